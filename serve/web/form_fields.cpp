/*
 * Splits a form body or query into decoded name and value pairs, looks them up, and prepares text
 * for URLs and for storage. parse() replaces the former fields and clears them again on failure,
 * so a caller never sees half a form.
 */
#include "serve/web/form_fields.h"

#include <algorithm>

#include "serve/http/http_types.h"

namespace serve {

namespace {

// A form's '+' is a blank. It is turned before the %-escapes are decoded, so that "%2B" stays
// the '+' it stands for.
bool decode(std::string_view text, std::string* out) {
  std::string blanks(text);
  std::replace(blanks.begin(), blanks.end(), '+', ' ');
  return percent_decode(blanks, NulEscape::kAllowed, out);
}

}  // namespace

bool FormFields::parse(std::string_view text, std::string* error) {
  fields_.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty()) {
      // Empty parts, as in "a=1&&b=2", are skipped and do not count towards the limit. The break
      // ends an empty text or one with a trailing '&'.
      if (end == text.size()) break;
      continue;
    }
    if (fields_.size() == kMaxFormFields) {
      fields_.clear();
      *error = "too many fields";
      return false;
    }
    std::size_t equals = part.find('=');
    std::string name;
    std::string value;
    // Without a '=' the whole part is the name and the value stays empty.
    if (!decode(part.substr(0, equals), &name) ||
        (equals != std::string_view::npos && !decode(part.substr(equals + 1), &value))) {
      fields_.clear();
      *error = "a field that cannot be decoded";
      return false;
    }
    // Names are compared after decoding, so "a=1&%61=2" is refused as a repeat.
    if (has(name)) {
      fields_.clear();
      *error = "a field given twice";
      return false;
    }
    fields_.emplace_back(std::move(name), std::move(value));
  }
  return true;
}

const std::string& FormFields::get(const std::string& name) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  for (const auto& [key, value] : fields_) {
    if (key == name) return value;
  }
  return kNone;
}

bool FormFields::has(const std::string& name) const {
  for (const auto& field : fields_) {
    if (field.first == name) return true;
  }
  return false;
}

std::string url_encoded(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Unsigned, so that bytes above 0x7F give table indexes from 0 to 15: 0xC3 becomes "%C3".
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
        u == '_' || u == '.' || u == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

std::string cut_text(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  // Back over the continuation bytes (10xxxxxx) of a character the cut would split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace serve
