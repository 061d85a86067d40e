// The checks of the site fuzz target: every file of the site of a model, made in memory, is
// checked for what text from the data files must never do to it. Each check names the first fault
// it finds ("" when there is none), so that a replay can print it.
//
// The pages: the site's writers write a fixed vocabulary of markup, with every text of the input
// escaped. So a page is read by a tokenizer stricter than any browser, and is sound when
//  - it starts with "<!DOCTYPE html>\n", is valid UTF-8 and holds no control character but line
//    feeds: no other byte below 0x20, no DEL, and no C1 control (U+0080 to U+009F), which the
//    escaper turns into U+FFFD as it does the others;
//  - every '<' opens a tag: "</" name ">" or "<" name (" " attribute)* ["/"] ">", each name one of
//    kPageTags or kPageAttributes (exact case), no attribute twice in a tag, an attribute's value
//    always in double quotes; text and values hold no '>', and '&' only in &amp; &lt; &gt; &quot;
//    and &#39;; no comment and no other "<!";
//  - elements nest: each end tag closes the element open last, and none is left open; void
//    elements (meta, link, input) have no end tag, and "/>" closes an SVG element in its tag;
//  - ids are distinct; every href and src stays in the site: no scheme (':'), no leading '/',
//    and the part before '#', percent-decoded and taken from the page's folder, names a file of
//    the site;
//  - a <script> with src has an empty body; one without is the free-agent data
//    (type="application/json"), JSON whose text holds none of < > & ' nor U+2028 and U+2029, so
//    it can neither end the element nor open a comment, and no control character (which the
//    script strings turn into U+FFFD); no body holds "</script" or "<!--".
// An input text that becomes markup shows as an unknown name, a stray quote, '<' or '>', an
// unbalanced element or a bad reference; none of these appears in a page the writers made right.
//
// The data files: players.js is its fixed first line, "window.diamaxPlayers = ", JSON as above
// and ";\n", its teams' links naming the team pages; the free-agent page's data files a comment
// line, "window.NAME = JSON.parse('", JSON as above in a string literal and "');\n", with one row
// per player of each table; each data file of player.html its fixed text around JSON as above,
// each of its players in the file his key's hash names; standings.json parses, and its texts are
// the model's, as utf8_text gives them; standings.csv and reach.csv are RFC 4180 records, each
// with the header's field count, whose team fields are the model's. The file names are plain
// relative names, distinct even where case is ignored, and team pages are teams/NAME.html with
// NAME made of the bytes site/file_names.h promises.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/harness.h"
#include "site/model/season_model.h"
#include "site/model/site_model.h"
#include "site/pages/file_names.h"
#include "site/pages/free_agent_scripts.h"
#include "site/pages/player_data.h"
#include "site/pages/search_field.h"
#include "site/pages/site_files.h"
#include "site/pages/utf8.h"

namespace diamax_fuzz {

/// Every element name the page writers write.
constexpr std::string_view kPageTags =
    " a body button caption details div figcaption figure footer g h1 h2 head header html input "
    "label li line link main meta nav noscript option p path polyline pre script section select "
    "span strong summary svg table tbody td text tfoot th thead title tr ul ";

/// Every attribute name the page writers write.
constexpr std::string_view kPageAttributes =
    " aria-controls aria-current aria-describedby aria-hidden aria-label aria-labelledby aria-live "
    "aria-pressed autocomplete charset class colspan content d data-col data-first data-index "
    "data-kind data-label data-pos data-qualify data-reach data-team data-week data-x data-y defer "
    "dominant-baseline fill for height hidden href http-equiv id lang name placeholder points rel "
    "role scope spellcheck src stroke stroke-dasharray tabindex text-anchor title transform type "
    "value viewBox width x x1 x2 y y1 y2 ";

/// The elements that have no end tag, and those an SVG drawing may close in their tag.
constexpr std::string_view kVoidTags = " input link meta ";
constexpr std::string_view kSvgTags = " g line path polyline svg text ";

/// The character references the escaper writes.
constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};

/// The text of players.js around its JSON.
constexpr std::string_view kPlayersPrefix =
    "// The league's players, for the search field of every page. Written by diamax-site.\n"
    "window.diamaxPlayers = ";
constexpr std::string_view kPlayersSuffix = ";\n";

/// Whether `name` is one of `names`, a list of names each between blanks.
inline bool one_of(std::string_view names, std::string_view name) {
  return !name.empty() && names.find(" " + std::string(name) + " ") != std::string_view::npos;
}

/// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong form,
/// no surrogate, nothing past U+10FFFF.
inline bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    unsigned code = lead;
    if (lead >= 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

/// Whether `text` (valid UTF-8) holds a C1 control character, U+0080 to U+009F.
inline bool holds_c1_control(std::string_view text) {
  for (std::size_t at = text.find('\xC2'); at != std::string_view::npos;
       at = text.find('\xC2', at + 1)) {
    if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F) return true;
  }
  return false;
}

/// `text` with every %XX decoded; false when a '%' is not followed by two hex digits.
inline bool percent_decoded(std::string_view text, std::string& decoded) {
  decoded.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      return false;
    }
    decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return true;
}

/// `text` in lower case, ASCII letters alone.
inline std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

/// The fault of a script's JSON: a byte that could end a <script> element or open a comment or
/// end a line of an old script engine, or JSON that does not parse. Fills `parsed`.
inline std::string script_json_fault(std::string_view json, nlohmann::json& parsed) {
  const std::size_t markup = json.find_first_of("<>&'");
  if (markup != std::string_view::npos) {
    return std::string("a raw '") + json[markup] + "' in script data";
  }
  if (json.find("\xE2\x80\xA8") != std::string_view::npos ||
      json.find("\xE2\x80\xA9") != std::string_view::npos) {
    return "a raw line separator in script data";
  }
  if (holds_c1_control(json)) return "a C1 control character in script data";
  parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return "script data that is not JSON";
  return "";
}

/// Reads one page by the rules at the top of this file.
class PageCheck {
 public:
  /// `page` is the file `path` of a site whose files are `files`.
  PageCheck(std::string_view page, std::string_view path, const std::set<std::string>& files)
      : page_(page), folder_(path.substr(0, path.rfind('/') + 1)), files_(files) {}

  std::string fault() {
    constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
    if (!page_.starts_with(kDoctype)) return "no doctype";
    if (!valid_utf8(page_)) return "text that is not UTF-8";
    for (char c : page_) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return "a control byte";
      if (c == 0x7F) return "a control byte";
    }
    if (holds_c1_control(page_)) return "a C1 control character";
    at_ = kDoctype.size();
    while (fault_.empty() && at_ < page_.size()) {
      const std::size_t tag = page_.find('<', at_);
      text(page_.substr(at_, std::min(tag, page_.size()) - at_));
      if (tag == std::string_view::npos || !fault_.empty()) break;
      at_ = tag + 1;
      if (at_ < page_.size() && page_[at_] == '/') {
        ++at_;
        end_tag();
      } else {
        start_tag();
      }
    }
    if (fault_.empty() && !open_.empty()) fault_ = "<" + open_.back() + "> left open";
    return fault_;
  }

 private:
  void fail(const std::string& what) {
    if (fault_.empty()) fault_ = what + " at byte " + std::to_string(at_);
  }

  // Text between tags, or an attribute's value: no '<' or '>', references only as written.
  void text(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '<' || text[i] == '>') return fail(std::string("a raw '") + text[i] + "'");
      if (text[i] != '&') continue;
      const std::string_view rest = text.substr(i);
      if (std::none_of(std::begin(kReferences), std::end(kReferences),
                       [&](std::string_view ref) { return rest.starts_with(ref); })) {
        return fail("a raw '&'");
      }
    }
  }

  std::string_view name() {
    const std::size_t start = at_;
    while (at_ < page_.size() &&
           (std::isalnum(static_cast<unsigned char>(page_[at_])) != 0 || page_[at_] == '-')) {
      ++at_;
    }
    return page_.substr(start, at_ - start);
  }

  void end_tag() {
    const std::string_view tag = name();
    if (at_ >= page_.size() || page_[at_] != '>') return fail("a malformed end tag");
    ++at_;
    if (open_.empty() || open_.back() != tag) {
      return fail("</" + std::string(tag) + "> closing " +
                  (open_.empty() ? std::string("nothing") : "<" + open_.back() + ">"));
    }
    open_.pop_back();
  }

  void start_tag() {
    const std::string_view tag = name();
    if (tag.empty()) return fail("a '<' that opens no tag");
    if (!one_of(kPageTags, tag)) return fail("an unknown tag <" + std::string(tag) + ">");
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    while (at_ < page_.size() && page_[at_] == ' ') {
      ++at_;
      const std::string_view attribute = name();
      if (!one_of(kPageAttributes, attribute)) {
        return fail("an unknown attribute " + std::string(attribute) + " in <" + std::string(tag) +
                    ">");
      }
      for (const auto& [seen, value] : attributes) {
        if (seen == attribute) return fail("attribute " + std::string(attribute) + " twice");
      }
      std::string_view value;
      if (page_.substr(at_).starts_with("=")) {
        if (!page_.substr(at_).starts_with("=\"")) return fail("an unquoted value");
        const std::size_t end = page_.find('"', at_ + 2);
        if (end == std::string_view::npos) return fail("an unended value");
        value = page_.substr(at_ + 2, end - at_ - 2);
        text(value);
        if (!fault_.empty()) return;
        at_ = end + 1;
      }
      attributes.emplace_back(attribute, value);
    }
    bool closed = false;
    if (page_.substr(at_).starts_with("/>") && one_of(kSvgTags, tag)) {
      closed = true;
      ++at_;
    }
    if (at_ >= page_.size() || page_[at_] != '>')
      return fail("a malformed tag <" + std::string(tag));
    ++at_;
    for (const auto& [attribute, value] : attributes) {
      if (attribute == "id" && !ids_.insert(std::string(value)).second) {
        return fail("id " + std::string(value) + " twice");
      }
      if (attribute == "href" || attribute == "src") link(value);
    }
    if (!fault_.empty() || closed || one_of(kVoidTags, tag)) return;
    if (tag == "script") return script(attributes);
    open_.emplace_back(tag);
  }

  // A link must name a file of the site; its fragment is the page's own business.
  void link(std::string_view url) {
    if (url.find(':') != std::string_view::npos || url.starts_with("/") ||
        url.find('\\') != std::string_view::npos) {
      return fail("a link out of the site: " + std::string(url));
    }
    const std::string_view file = url.substr(0, url.find('#'));
    if (file.empty()) return;
    std::string decoded;
    if (!percent_decoded(file, decoded))
      return fail("a link with a bad escape: " + std::string(url));
    // The page's folder, then the link's parts: ".." goes up a folder, and never above the site.
    std::vector<std::string_view> parts;
    if (!folder_.empty()) parts.push_back(folder_.substr(0, folder_.size() - 1));
    for (std::string_view rest = decoded;;) {
      const std::size_t slash = rest.find('/');
      const std::string_view part = rest.substr(0, slash);
      if (part == "..") {
        if (parts.empty()) return fail("a link above the site: " + std::string(url));
        parts.pop_back();
      } else {
        parts.push_back(part);
      }
      if (slash == std::string_view::npos) break;
      rest = rest.substr(slash + 1);
    }
    std::string path;
    for (std::string_view part : parts) path += (path.empty() ? "" : "/") + std::string(part);
    if (files_.count(path) == 0) return fail("a link to no file of the site: " + std::string(url));
  }

  void script(const std::vector<std::pair<std::string_view, std::string_view>>& attributes) {
    std::size_t end = at_;
    while ((end = page_.find("</", end)) != std::string_view::npos &&
           lower_ascii(page_.substr(end + 2, 6)) != "script") {
      ++end;
    }
    if (end == std::string_view::npos) return fail("an unended <script>");
    const std::string_view body = page_.substr(at_, end - at_);
    const std::string lower = lower_ascii(body);
    if (lower.find("<!--") != std::string::npos || lower.find("<script") != std::string::npos) {
      return fail("a script body that opens a comment or a script");
    }
    const bool has_src = std::any_of(attributes.begin(), attributes.end(),
                                     [](const auto& a) { return a.first == "src"; });
    const bool json = std::any_of(attributes.begin(), attributes.end(), [](const auto& a) {
      return a.first == "type" && a.second == "application/json";
    });
    if (has_src && !body.empty()) return fail("a body in a <script src>");
    if (!has_src) {
      if (!json) return fail("an inline script that is not data");
      nlohmann::json parsed;
      if (std::string what = script_json_fault(body, parsed); !what.empty()) return fail(what);
    }
    at_ = end + 2;
    open_.emplace_back("script");
    end_tag();
  }

  std::string_view page_;
  std::string_view folder_;  // "" or "teams/"
  const std::set<std::string>& files_;
  std::size_t at_ = 0;
  std::vector<std::string> open_;
  std::set<std::string> ids_;
  std::string fault_;
};

/// Splits an RFC 4180 text into records of fields: records end in "\r\n"; a field holding
/// none of , " CR LF stands as it is, any other in double quotes with its quotes doubled.
/// False when the text is not so made.
inline bool csv_records(std::string_view text, std::vector<std::vector<std::string>>& records) {
  records.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string>& fields = records.emplace_back();
    for (;;) {
      std::string& field = fields.emplace_back();
      if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
          if (at >= text.size()) return false;
          if (text[at] != '"') {
            field += text[at];
          } else if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            ++at;
          } else {
            break;
          }
        }
        ++at;
      } else {
        while (at < text.size() &&
               std::string_view(",\"\r\n").find(text[at]) == std::string::npos) {
          field += text[at++];
        }
      }
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      if (text.substr(at, 2) != "\r\n") return false;
      at += 2;
      break;
    }
  }
  return true;
}

/// The fault of standings.csv or reach.csv: not RFC 4180, a record whose field count is not the
/// header's, or a team field (at `team_field`) that is no team's code as utf8_text gives it.
inline std::string csv_fault(std::string_view text, std::size_t team_field,
                             const std::set<std::string>& codes) {
  if (!valid_utf8(text)) return "text that is not UTF-8";
  std::vector<std::vector<std::string>> records;
  if (!csv_records(text, records)) return "text that is not RFC 4180 CSV";
  if (records.empty()) return "no header";
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (records[r].size() != records[0].size()) {
      return "record " + std::to_string(r) + " has " + std::to_string(records[r].size()) +
             " fields, the header " + std::to_string(records[0].size());
    }
    if (codes.count(records[r][team_field]) == 0) {
      return "record " + std::to_string(r) + " names no team: " + records[r][team_field];
    }
  }
  return "";
}

/// The fault of standings.json: not JSON, or texts that are not the model's.
inline std::string standings_json_fault(std::string_view text, const SiteModel& model) {
  // Not const: a member that is missing reads as null, which no text equals.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return "standings.json is not JSON";
  if (!json.is_object() || !json["teams"].is_array() || !json["weeks"].is_array() ||
      !json["rows"].is_array()) {
    return "standings.json lacks its lists";
  }
  if (json["league"] != site::utf8_text(model.league_name)) return "another league name";
  if (json["teams"].size() != model.teams.size() || json["weeks"].size() != model.weeks.size()) {
    return "other teams or weeks in standings.json";
  }
  for (std::size_t t = 0; t < model.teams.size(); ++t) {
    nlohmann::json& team = json["teams"][t];
    const SiteTeam& expected = model.teams[t];
    if (team["team"] != site::utf8_text(expected.code) ||
        team["team_name"] != site::utf8_text(expected.name) ||
        team["owner"] != site::utf8_text(expected.owner)) {
      return "team " + std::to_string(t) + " changed in standings.json";
    }
  }
  for (std::size_t w = 0; w < model.weeks.size(); ++w) {
    if (json["weeks"][w]["date"] != site::utf8_text(model.weeks[w].date)) {
      return "week " + std::to_string(w + 1) + "'s date changed in standings.json";
    }
  }
  return "";
}

/// The fault of players.js: not its fixed text around JSON, or team links to no team page.
inline std::string players_script_fault(std::string_view text, const SiteModel& model,
                                        const std::set<std::string>& files) {
  if (!text.starts_with(kPlayersPrefix) || !text.ends_with(kPlayersSuffix)) {
    return "players.js is not its fixed text around the data";
  }
  const std::string_view json = text.substr(
      kPlayersPrefix.size(), text.size() - kPlayersPrefix.size() - kPlayersSuffix.size());
  nlohmann::json parsed;
  if (std::string what = script_json_fault(json, parsed); !what.empty()) return what;
  if (!parsed.is_object() || !parsed["teams"].is_array() ||
      parsed["teams"].size() != model.teams.size()) {
    return "players.js lacks its teams";
  }
  for (const nlohmann::json& team : parsed["teams"]) {
    std::string file;
    if (!team.is_array() || team.size() != 3 || !team[2].is_string() ||
        !percent_decoded(team[2].get<std::string>(), file) || files.count(file) == 0) {
      return "players.js links a team to no page: " + team.dump();
    }
  }
  return "";
}

/// The fault of a data file of player.html: not its fixed text around JSON, a player in the
/// file his key's hash does not name, or a stint of a team that does not exist.
inline std::string player_data_fault(std::string_view text, std::size_t file,
                                     const SiteModel& model) {
  const std::string head =
      "(window.diamaxPlayerData = window.diamaxPlayerData || {})[" + std::to_string(file) + "] = ";
  const std::size_t start = text.find('\n') + 1;
  if (start == 0 || !text.substr(start).starts_with(head) || !text.ends_with(kPlayersSuffix)) {
    return "a player data file is not its fixed text around the data";
  }
  const std::string_view json =
      text.substr(start + head.size(), text.size() - start - head.size() - kPlayersSuffix.size());
  nlohmann::json parsed;
  if (std::string what = script_json_fault(json, parsed); !what.empty()) return what;
  const std::size_t files = site::player_file_count(model.players.size());
  const nlohmann::json& players = parsed["players"];
  if (!players.is_array() || players.size() % 2 != 0) return "a player data file lacks its players";
  for (std::size_t i = 0; i < players.size(); i += 2) {
    if (!players[i].is_string() ||
        site::player_file_of(players[i].get<std::string>(), files) != file) {
      return "a player in the data file his key does not name: " + players[i].dump();
    }
    for (const nlohmann::json& stint : players[i + 1].at(6)) {
      if (stint.at(0).get<std::size_t>() >= model.teams.size()) {
        return "a stint of a team that does not exist: " + stint.dump();
      }
    }
  }
  return "";
}

/// The fault of a data file of the free-agent page (free_agent_scripts.h): not one comment line
/// and "window.GLOBAL = JSON.parse('" around a string literal and "');\n", a literal that holds
/// a raw quote or line end or an escape other than a doubled backslash and \n, JSON in it as
/// above, or rows other than the page's, batters and pitchers.
inline std::string free_agent_script_fault(std::string_view text, std::string_view global,
                                           const SiteModel& model) {
  const std::string prefix = "window." + std::string(global) + " = JSON.parse('";
  const std::size_t line = text.find('\n');
  if (!text.starts_with("// ") || line == std::string_view::npos ||
      text.substr(line + 1, prefix.size()) != prefix || !text.ends_with("');\n")) {
    return "not its fixed text around the data";
  }
  const std::string_view literal =
      text.substr(line + 1 + prefix.size(), text.size() - line - 1 - prefix.size() - 4);
  std::string json;
  for (std::size_t at = 0; at < literal.size(); ++at) {
    const char c = literal[at];
    if (c == '\'' || c == '\n' || c == '\r') return "a raw quote or line end in the literal";
    if (c != '\\') {
      json += c;
      continue;
    }
    if (++at == literal.size() || (literal[at] != '\\' && literal[at] != 'n')) {
      return "an escape other than \\\\ or \\n in the literal";
    }
    json += literal[at] == 'n' ? '\n' : '\\';
  }
  nlohmann::json parsed;
  if (std::string what = script_json_fault(json, parsed); !what.empty()) return what;
  if (!parsed.is_object()) return "data that is not an object";
  std::size_t batters = 0;
  for (const SiteFreeAgent& player : model.free_agents) batters += player.pitcher ? 0 : 1;
  const std::size_t rows[] = {batters, model.free_agents.size() - batters};
  // Each table's lists, one row per player: directly, or in a list per team or per span.
  for (int table = 0; table < 2; ++table) {
    const nlohmann::json& lists = parsed[table == 0 ? "batters" : "pitchers"];
    std::vector<const nlohmann::json*> each;
    if (global == "diamaxFreeAgentLinks") {
      each.push_back(&lists);
    } else if (lists.is_array()) {
      for (const nlohmann::json& list : lists) {
        if (list.is_object()) {
          for (const auto& column : list.items()) each.push_back(&column.value());
        } else {
          each.push_back(&list);
        }
      }
    } else {
      return "no list of each table";
    }
    for (const nlohmann::json* list : each) {
      if (!list->is_array() || list->size() != rows[table]) return "a list of other rows";
    }
  }
  return "";
}

/// The fault of the site's file names: a name that is not plain and relative, two names alike
/// where case is ignored, a team page not made of the promised bytes, or a top file of no
/// known kind.
inline std::string file_names_fault(const std::vector<SiteFile>& files, const SiteModel& model) {
  std::set<std::string> seen;
  const std::vector<std::string_view> top = site_file_names();
  std::size_t team_pages = 0;
  const std::string teams = std::string(kTeamFolder) + "/";
  for (const SiteFile& file : files) {
    const std::string& path = file.path;
    if (path.empty() || path.starts_with("/") || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos || path.find("..") != std::string::npos ||
        path.find("//") != std::string::npos || path.ends_with("/")) {
      return "a file name that is not plain: " + path;
    }
    if (!seen.insert(lower_ascii(path)).second) return "a file name twice: " + path;
    if (path.starts_with(teams)) {
      const std::string base = path.substr(teams.size());
      if (!base.ends_with(".html") ||
          !site::could_be_team_file_name(base.substr(0, base.size() - 5)) || base.size() > 255) {
        return "a team page of other bytes: " + path;
      }
      ++team_pages;
    } else if (path.find('/') != std::string::npos ||
               (std::find(top.begin(), top.end(), path) == top.end() &&
                !site::is_week_page_name(path) && !site::is_player_data_name(path))) {
      return "a file of no known kind: " + path;
    }
  }
  if (team_pages != model.teams.size()) return "not one team page per team";
  // The team pages come first, in team order.
  for (std::size_t t = 0; t < model.teams.size(); ++t) {
    const std::string& path = files[t].path;
    if (!path.starts_with(teams)) return "team " + std::to_string(t) + " has no page";
    const std::string_view base =
        std::string_view(path).substr(teams.size(), path.size() - teams.size() - 5);
    if (!std::all_of(base.begin(), base.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
                 c == '%' || c == '~';
        })) {
      return "a team page of other bytes: " + path;
    }
    // Windows opens a device for these names, whatever extension follows.
    const std::string folded = lower_ascii(base);
    if (folded == "con" || folded == "prn" || folded == "aux" || folded == "nul" ||
        (folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt")) &&
         std::isdigit(static_cast<unsigned char>(folded[3])) != 0)) {
      return "a team page named like a device: " + path;
    }
    // Without the "~N" of a name met before, the name decodes to the code ("~" for none), or to
    // its start when the name was cut at 198 to 200 bytes.
    std::string_view name = base;
    const std::size_t tilde = base.rfind('~');
    if (tilde != std::string_view::npos && tilde > 0 && tilde + 1 < base.size() &&
        std::all_of(base.begin() + static_cast<std::ptrdiff_t>(tilde) + 1, base.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      name = base.substr(0, tilde);
    }
    const std::string& code = model.teams[t].code;
    std::string decoded;
    const bool decodes = percent_decoded(name, decoded) &&
                         (decoded == code || (name.size() >= 198 && code.starts_with(decoded)));
    if (code.empty() ? name != "~" : !decodes) {
      return "the page of team " + std::to_string(t) + " is named for another code: " + path;
    }
  }
  return "";
}

/// The first fault of the files of a site, or "".
inline std::string files_fault(const std::vector<SiteFile>& files, const SiteModel& model) {
  if (std::string what = file_names_fault(files, model); !what.empty()) return what;
  std::set<std::string> names;
  for (const SiteFile& file : files) names.insert(file.path);
  std::set<std::string> codes;
  for (const SiteTeam& team : model.teams) codes.insert(site::utf8_text(team.code));
  for (const SiteFile& file : files) {
    const std::string content = file.make();
    std::string what;
    if (file.path.ends_with(".html")) {
      what = PageCheck(content, file.path, names).fault();
    } else if (file.path == site::kPlayersScript) {
      what = players_script_fault(content, model, names);
    } else if (file.path == site::kFreeAgentValuesScript) {
      what = free_agent_script_fault(content, "diamaxFreeAgentValues", model);
    } else if (file.path == site::kFreeAgentRecentScript) {
      what = free_agent_script_fault(content, "diamaxFreeAgentRecent", model);
    } else if (file.path == site::kFreeAgentLinksScript) {
      what = free_agent_script_fault(content, "diamaxFreeAgentLinks", model);
    } else if (site::is_player_data_name(file.path)) {
      what = player_data_fault(content, std::stoul(file.path.substr(12)), model);
    } else if (file.path == "standings.json") {
      what = standings_json_fault(content, model);
    } else if (file.path == "standings.csv") {
      what = csv_fault(content, 3, codes);
    } else if (file.path == "reach.csv") {
      what = csv_fault(content, 1, codes);
    }
    if (!what.empty()) return file.path + ": " + what;
  }
  return "";
}

/// The first fault of the site of `model`, or "": a model validate_model refuses is one.
inline std::string site_fault(const SiteModel& model) {
  if (std::string why = validate_model(model); !why.empty()) return "a model refused: " + why;
  try {
    return files_fault(site_files(model), model);
  } catch (const nlohmann::json::exception& e) {
    // A data file of another shape than its writer's.
    return std::string("unexpected JSON: ") + e.what();
  }
}

/// The most teams times weeks a site run checks. Each team and week costs a few milliseconds
/// (the figures within reach search their amounts one by one), and larger leagues reach no code
/// that smaller ones do not.
constexpr std::size_t kLargestLeague = 24;

/// What a site run of an input came to: read_season's result, whether the season was small
/// enough to be checked, and the first fault of its site.
struct SiteRun {
  int read = -1;
  bool checked = false;
  std::string fault;
};

/// Reads the input as diamax-site's one data file (parts after "@@" lines as in run_data_file),
/// and when the season is read and no larger than kLargestLeague, makes its model and every file
/// of its site in memory, and checks them.
inline SiteRun run_site(const uint8_t* data, std::size_t size, std::FILE* messages) {
  SiteRun run;
  run.read = read_season(data, size, messages, [&](const Season& season) {
    const std::size_t weeks = std::max<std::size_t>(1, season.calendar.dates.size());
    if (season.league.teams.size() * weeks > kLargestLeague) return;
    run.checked = true;
    run.fault = site_fault(season_model(season));
  });
  return run;
}

}  // namespace diamax_fuzz
