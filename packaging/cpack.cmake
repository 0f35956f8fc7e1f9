# The Debian package: `make package`, or cpack in the build folder. It holds
# exactly what the install rules install, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zembrolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ZEMBROLT_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${ZEMBROLT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "badge snippets for Taobao Wangwang accounts, and a GBK text converter")
set(CPACK_PACKAGE_DESCRIPTION [[
Zembrolt writes ready-to-paste HTML and BBCode snippets that show the live
online or offline badge of a Taobao Wangwang account; a click on the badge
opens a chat with the account. Type the account, pick a badge style and copy
the snippet from a small window, or make the snippets for a whole file of
accounts with zembrolt-cli, which also converts text between GBK (code page
936), UTF-8 and UTF-16, simplified and traditional Chinese, percent codecs
and Base64. Zembrolt is free software under the MIT license.

生成显示淘宝旺旺在线状态的网页代码（HTML）和论坛代码（BBCode）。]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# A package depends on the libraries of the Debian release it is built on
# (libicu72 on Debian 12, libicu76 on 13), so its revision names that release,
# 0.1.0-1+deb12 or 0.1.0-1+deb13: a user picks the file for theirs, and the
# newer release's package sorts as the newer version.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZEMBROLT_DEB_RELEASE})
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_id REGEX "^ID=")
  file(STRINGS /etc/os-release os_version REGEX "^VERSION_ID=")
  if(os_id STREQUAL "ID=debian" AND os_version MATCHES "^VERSION_ID=\"?([0-9]+)\"?$")
    string(APPEND CPACK_DEBIAN_PACKAGE_RELEASE "+deb${CMAKE_MATCH_1}")
  endif()
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEMBROLT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZEMBROLT_HOMEPAGE}")
# The libraries the binaries really link (Qt, ...), as dpkg-shlibdeps finds
# them, plus what the window needs at run time but does not link: the
# toolkit's platform plugins and a font for its Chinese captions. ICU and
# OpenCC are loaded only when the converter first needs them (dlopen), so the
# packages that hold their libraries are named here by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
function(zembrolt_package_of out library soname)
  get_filename_component(file ${library} REALPATH)
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:, ]+)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    # Debian's rule for naming a library's package: libopencc.so.1.1 is in libopencc1.1.
    string(REGEX REPLACE "\\.so\\." "" package ${soname})
    set(${out} ${package} PARENT_SCOPE)
  endif()
endfunction()
zembrolt_package_of(opencc_package ${ZEMBROLT_OPENCC_LIBRARY} ${ZEMBROLT_OPENCC_SONAME})
zembrolt_package_of(icu_package ${ZEMBROLT_ICU_UC_LIBRARY} ${ZEMBROLT_ICU_UC_SONAME})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, ${icu_package}, ${opencc_package}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
