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

void split_target(const std::string& target, std::string* path, std::string* query) {
  const std::size_t mark = target.find('?');
  const std::size_t end = mark == std::string::npos ? target.size() : mark;
  *query = mark == std::string::npos ? std::string() : target.substr(mark + 1);
  path->clear();
  path->reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    if (target[i] != '%') {
      path->push_back(target[i]);
      continue;
    }
    const int high = i + 1 < end ? hex_value(target[i + 1]) : -1;
    const int low = i + 2 < end ? hex_value(target[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0)) {
      path->clear();
      return;
    }
    path->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
}

}  // namespace serve
