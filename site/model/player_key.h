// The key of a player's page: the same player gives the same key on every page and in every week,
// whatever case his names are written in.
#pragma once

#include <string>
#include <string_view>

/// "b-" or "p-" for a batter or a pitcher, then his last name and his first name (or initials),
/// lower-cased and joined by "-". Bytes other than ASCII letters and digits are written as "_"
/// and two hexadecimal digits, so that the key can stand in an address as it is.
std::string player_page_key(std::string_view last, std::string_view first, bool pitcher);
