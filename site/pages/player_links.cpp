/*
 * Links a player's name to player.html with his key percent-encoded in the address's fragment, so
 * that one page can serve any player and the key needs no further escaping inside the href.
 */
#include "site/pages/player_links.h"

#include "site/pages/html.h"

namespace site {

const char* const kPlayerPage = "player.html";

std::string player_page_url(std::string_view root, std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url(root);
  url += kPlayerPage;
  url += "#p=";
  for (const char c : key) {
    // Unsigned, so that both halves index kHex from 0 to 15: the byte 0xE9 becomes "%E9", where a
    // negative char would give an index before the table.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '_') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    }
  }
  return url;
}

void append_player_element(std::string& out, std::string_view tag, std::string_view name,
                           std::string_view key, std::string_view root,
                           std::string_view attributes) {
  if (key.empty()) {
    append_element(out, tag, name, attributes);
    return;
  }
  out += '<';
  out += tag;
  if (!attributes.empty()) {
    out += ' ';
    out += attributes;
  }
  out += "><a href=\"";
  out += player_page_url(root, key);
  out += "\">";
  append_escaped(out, name);
  out += "</a></";
  out += tag;
  out += '>';
}

}  // namespace site
