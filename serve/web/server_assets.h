// The server's own style sheet, and the script (with its style) it adds to the site's pages, built into the
// program from serve/web/assets/.
#pragma once

#include <string_view>

namespace serve {

extern const std::string_view kServeStyleSheet;
extern const std::string_view kOverlayScript;
/// The style of what the script adds to the site's pages.
extern const std::string_view kOverlayStyleSheet;

}  // namespace serve
