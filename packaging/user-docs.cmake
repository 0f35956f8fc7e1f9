# The documents every package carries beside README.md, in a docs/ folder next
# to it, so that the links of an installed README and of the Chinese guide
# still open: the guide, the pictures the two show, and where the platforms'
# decoders differ. Paths from the source folder; the Debian package and the
# Windows installer and zip all take them from here.
set(ZEMBROLT_USER_DOCS
    docs/使用说明.md
    docs/charsets-by-platform.md
    docs/screenshot.png
    docs/screenshots/page-desktop.png
    docs/screenshots/web-code.png
    docs/screenshots/forum-code.png)
