// The site's file names: those of the week pages, and those made from team keywords, which may
// hold any bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace site {

/// `code` as a file name: letters, digits, '-' and '_' stay, every other byte becomes %XX (upper
/// case hex), and so does the first letter of a name that systems reserve for devices (CON, NUL,
/// COM1 ...). Percent-decoding gives the code back; the result never holds '.', '/' or '\\'.
/// The empty code becomes "~".
std::string encode_code(std::string_view code);

/// The base names (without ".html") of the team pages, one per code in the same order. They are
/// distinct even where letter case is ignored: a name met before gets "~2", "~3" ..., which no
/// encoded code contains. Names past 200 bytes are cut there first, so every file name fits.
std::vector<std::string> team_file_names(const std::vector<std::string>& codes);

/// True when `base` (a name without ".html") is made only of the bytes team_file_names uses:
/// letters, digits, '-', '_', '%' and '~'. Every name it gives passes.
bool could_be_team_file_name(std::string_view base);

/// A file name as a relative URL: its '%' signs written as %25, so the browser finds the file.
std::string url_of(std::string_view file_name);

/// The link to a team page (`base` as team_file_names gives it) from a page at the site's top.
std::string team_page_url(std::string_view base);

/// team_page_url of every base name of `bases`, in the same order.
std::vector<std::string> team_page_urls(const std::vector<std::string>& bases);

/// The file name of the page of week `week`'s standings (1 for the first): "week-3.html".
std::string week_file(int week);

/// True for the name of a week's standings page as week_file gives it, "week-N.html" with N a
/// week number (1 or more, no leading zero): write_site writes one for each week.
bool is_week_page_name(std::string_view name);

}  // namespace site
