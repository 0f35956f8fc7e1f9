// The frame delays a GIF stores, in hundredths of a second, one per frame.
// The toolkit's reader rewrites a stored 0 as its own default, while a stored
// 0 must count as 50 ms here, so the stored values are read directly.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ui {

// Nothing when the data is not a well-formed GIF.
std::optional<std::vector<int>> gifFrameDelays(std::string_view gif);

} // namespace ui
