// How the site names a player: the key of his page, the same on every page and in every week
// whatever case his names are written in, and the name shown where no roster gives his full name.
#pragma once

#include <string>
#include <string_view>

/// "b-" or "p-" for a batter or a pitcher, then his last name and his first name (or initials),
/// lower-cased and joined by "-". Bytes other than ASCII letters and digits are written as "_"
/// and two hexadecimal digits, so that the key can stand in an address as it is.
std::string player_page_key(std::string_view last, std::string_view first, bool pitcher);

/// A name from the player database as the rosters write it: each letter of the first name (his
/// initials) as a capital followed by a point, a blank and the last name ("Tp", "McCrocuze":
/// "T.P. McCrocuze"). A letter of several bytes (UTF-8) stays whole; any other byte but a point is
/// a letter of its own. The last name alone when the first name has no letter.
std::string initials_name(std::string_view last, std::string_view first);
