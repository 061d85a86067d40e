/*
 * Makes the names of team and week pages, and the links to team pages. A team keyword is encoded,
 * cut to length and given a numbered suffix if its name is taken; the result is the base name of
 * the file. A link needs url_of on top, because the percent signs in a base name are part of the
 * name itself. is_week_page_name recognises what week_file writes, and both rest on the same
 * prefix and suffix.
 */
#include "site/pages/file_names.h"

#include <algorithm>
#include <unordered_set>

#include "base/text.h"

namespace site {

namespace {

// The parts of a week page's name around its number.
constexpr std::string_view kWeekPrefix = "week-";
constexpr std::string_view kWeekSuffix = ".html";

bool kept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(fold_ascii(c));
  return result;
}

// Windows opens a device for these names, whatever extension follows.
bool device_name(std::string_view code) {
  const std::string name = upper_case(code);
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
         name[3] >= '0' && name[3] <= '9';
}

void append_percent(std::string& out, char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  // Taken as unsigned, since a negative char would give a negative index.
  const auto byte = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// File systems take names of 255 bytes; the longest name used is this, "~N" and ".html".
constexpr size_t kLongestBase = 200;

// `name` cut to kLongestBase bytes, never inside a %XX triple.
std::string shortened(std::string name) {
  if (name.size() <= kLongestBase) return name;
  size_t cut = kLongestBase;
  // Here a '%' always starts a triple, so only the last two bytes kept can begin a broken one.
  // With '%' at index 198 the name is cut to 198 bytes.
  if (name[cut - 1] == '%') {
    cut -= 1;
  } else if (name[cut - 2] == '%') {
    cut -= 2;
  }
  name.resize(cut);
  return name;
}

}  // namespace

std::string encode_code(std::string_view code) {
  if (code.empty()) return "~";
  std::string name;
  name.reserve(code.size());
  const bool device = device_name(code);
  for (size_t i = 0; i < code.size(); ++i) {
    // Encoding one letter is enough to break the match with a device: "con" becomes "%63on".
    if (kept(code[i]) && !(device && i == 0)) {
      name += code[i];
    } else {
      append_percent(name, code[i]);
    }
  }
  return name;
}

std::vector<std::string> team_file_names(const std::vector<std::string>& codes) {
  std::vector<std::string> names;
  names.reserve(codes.size());
  std::unordered_set<std::string> taken;  // upper-cased
  for (const std::string& code : codes) {
    const std::string base = shortened(encode_code(code));
    std::string name = base;
    // The upper-cased set makes "ab" and "AB" collide, so they become "ab" and "AB~2". The loop
    // goes on until a suffix is free.
    for (int suffix = 2; taken.count(upper_case(name)) > 0; ++suffix) {
      name = base + "~" + std::to_string(suffix);
    }
    taken.insert(upper_case(name));
    names.push_back(name);
  }
  return names;
}

bool could_be_team_file_name(std::string_view base) {
  if (base.empty()) return false;
  for (char c : base) {
    if (!kept(c) && c != '%' && c != '~') return false;
  }
  return true;
}

std::string url_of(std::string_view file_name) {
  std::string url;
  url.reserve(file_name.size());
  for (char c : file_name) {
    if (c == '%') {
      url += "%25";
    } else {
      url += c;
    }
  }
  return url;
}

std::string team_page_url(std::string_view base) {
  return "teams/" + url_of(base) + ".html";
}

std::vector<std::string> team_page_urls(const std::vector<std::string>& bases) {
  std::vector<std::string> urls;
  urls.reserve(bases.size());
  for (const std::string& base : bases) urls.push_back(team_page_url(base));
  return urls;
}

std::string week_file(int week) {
  std::string name(kWeekPrefix);
  name += std::to_string(week);
  name += kWeekSuffix;
  return name;
}

bool is_week_page_name(std::string_view name) {
  // The prefix holds no '.', so prefix and suffix cannot overlap and the length worked out below
  // cannot wrap around.
  if (!name.starts_with(kWeekPrefix) || !name.ends_with(kWeekSuffix)) return false;
  const std::string_view number =
      name.substr(kWeekPrefix.size(), name.size() - kWeekPrefix.size() - kWeekSuffix.size());
  // The empty check must come before number[0] is read. At most five digits pass.
  return !number.empty() && number.size() <= 5 && number[0] != '0' &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace site
