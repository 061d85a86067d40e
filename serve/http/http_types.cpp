/*
 * Parses the parts of a request: looks up header fields, decodes percent escapes and splits a
 * target into path, query and authority. A target not starting with '/' must first pass
 * http_parts; the remainder is cut at '?' and decoded last, so an escaped %3F stays in the path.
 * No call changes shared state; results go into strings the caller supplies.
 */
#include "serve/http/http_types.h"

#include <algorithm>

namespace serve {

const std::string& Request::header(const std::string& name) const {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  for (const auto& field : headers) {
    if (field.first == name) return field.second;
  }
  return kNone;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool percent_decode(std::string_view text, NulEscape nul, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    // An escape cut short by the end of the text, such as "%4", yields -1 here and is refused.
    const int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
    if (high < 0 || low < 0 || (nul == NulEscape::kRefused && high == 0 && low == 0)) {
      return false;
    }
    // "%2F" gives 2 * 16 + 15 = 47, the byte '/'.
    out->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

namespace {

// Of an absolute-form target with scheme http or https, the authority and what follows it
// (the path and query); false for any other target, or an authority without a host or with
// user information, which HTTP does not allow.
bool http_parts(std::string_view target, std::string_view* authority, std::string_view* rest) {
  const std::size_t colon = target.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = target.substr(0, colon);
  if (!equal_ignoring_case(scheme, "http") && !equal_ignoring_case(scheme, "https")) return false;
  const std::string_view after = target.substr(colon + 3);
  const std::size_t end = after.find_first_of("/?");
  *authority = after.substr(0, end);
  *rest = end == std::string_view::npos ? std::string_view() : after.substr(end);
  return !authority->empty() && authority->front() != ':' &&
         authority->find('@') == std::string_view::npos;
}

}  // namespace

bool split_target(const std::string& target, std::string* path, std::string* query,
                  std::string* authority) {
  std::string_view rest = target;
  std::string_view named;
  if ((rest.empty() || rest.front() != '/') && !http_parts(target, &named, &rest)) {
    path->clear();
    query->clear();
    if (authority) authority->clear();
    return false;
  }
  const std::size_t mark = rest.find('?');
  std::string_view part = rest.substr(0, mark);
  *query = mark == std::string_view::npos ? std::string() : std::string(rest.substr(mark + 1));
  if (authority) *authority = named;
  if (part.empty()) part = "/";  // "http://host" or "http://host?q"
  // A failed decode leaves a partial path behind, so it is cleared; the split itself still
  // succeeds.
  if (!percent_decode(part, NulEscape::kRefused, path)) path->clear();
  return true;
}

}  // namespace serve
