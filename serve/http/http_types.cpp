#include "serve/http/http_types.h"

namespace serve {

const std::string& Request::header(const std::string& name) const {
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
    const int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
    if (high < 0 || low < 0 || (nul == NulEscape::kRefused && high == 0 && low == 0)) {
      return false;
    }
    out->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

void split_target(const std::string& target, std::string* path, std::string* query) {
  const std::size_t mark = target.find('?');
  const std::size_t end = mark == std::string::npos ? target.size() : mark;
  *query = mark == std::string::npos ? std::string() : target.substr(mark + 1);
  if (!percent_decode(std::string_view(target).substr(0, end), NulEscape::kRefused, path)) {
    path->clear();
  }
}

}  // namespace serve
