// Links to a player's page from every page that names him: player.html#p=KEY at the site's top.
#pragma once

#include <string>
#include <string_view>

namespace site {

/// The page that shows any player, at the site's top.
extern const char* const kPlayerPage;

/// The address of the page of the player of `key` from a page whose way to the site's top is
/// `root` ("" or "../"): ROOT player.html#p=KEY, the key's bytes other than ASCII letters,
/// digits, '-' and '_' percent-encoded (player_page_key() writes none).
std::string player_page_url(std::string_view root, std::string_view key);

/// Appends <tag attributes>NAME</tag>, NAME a link to the player's page; the name alone, escaped,
/// when `key` is empty.
void append_player_element(std::string& out, std::string_view tag, std::string_view name,
                           std::string_view key, std::string_view root,
                           std::string_view attributes);

}  // namespace site
