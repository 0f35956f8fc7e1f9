// The application font's family as fontconfig resolves it.
//
// The toolkit's default font names a generic family ("Sans Serif") that no
// installed font carries. For every script it lays out, the toolkit then has
// fontconfig sort every installed font against that name and walks the list
// against its own: about a millisecond each, on the way to the window's first
// captions. Named by the family fontconfig picks for that name, the font is
// found directly, and only scripts the family lacks (the Chinese captions)
// are looked up, as before.
#pragma once

#include <QString>

namespace qtui {

// The name the toolkit's font carries when no desktop theme names another.
inline constexpr const char* kToolkitDefaultFamily = "Sans Serif";

// The installed family fontconfig picks for a family name, generic or not;
// empty when fontconfig finds none. Safe on any thread, with or without an
// application object.
QString matchedFontFamily(const QString& name);

// Names the application font's family by the installed family it stands for.
// `matchedDefault` is matchedFontFamily(kToolkitDefaultFamily), found ahead
// of time; any other name is looked up here. Call before the first widget.
void nameApplicationFontFamily(const QString& matchedDefault);

} // namespace qtui
