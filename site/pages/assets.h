// The site's style sheet and scripts, built into the program from site/assets/.
#pragma once

#include <string_view>

namespace site {

extern const std::string_view kStyleSheet;           // style.css
extern const std::string_view kFreeAgentScriptText;  // free-agents.js
extern const std::string_view kSearchScriptText;     // search.js
extern const std::string_view kRaceScriptText;       // race.js, the race chart's on index.html
extern const std::string_view kMovesScriptText;      // moves.js, the team filter of moves.html
extern const std::string_view kPageScriptText;       // page.js, every page's skip link and cues
extern const std::string_view kMovesScriptText;      // moves.js, the filters of moves.html
extern const std::string_view kPlayerScriptText;     // player.js, player.html's player

}  // namespace site
