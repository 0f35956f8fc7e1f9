// A copy outlives the program: on X11 a copied text lives in the program that
// copied it, and goes when it ends unless someone takes it over.
#pragma once

#include <string>
#include <vector>

namespace qtui {

// Called once the message loop has ended, while the toolkit still runs. When
// this program owns the clipboard, starts the keeper (a small detached
// process) with the clipboard's text through a pipe and returns once it has
// taken the clipboard, or after at most two seconds. Where a clipboard
// manager runs, the keeper declines and the toolkit hands the text to the
// manager as it shuts down. Does nothing off X11.
void keepClipboardAfterExit();

// Where the keeper is looked for, in order: next to the program (the build
// tree), then where it is installed.
std::vector<std::string> keeperCandidates();

} // namespace qtui
