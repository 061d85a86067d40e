# Writes a C++ source that holds the site's style sheet and scripts as string literals, so the
# program needs no data files. Run as: cmake -DASSETS=site/assets -DOUTPUT=... -P this file.
# The style sheet is style.css followed by the sheets of the free-agent page, the search, the
# player page and the moves.
set(delimiter "diamax_asset")

function(literal result)
  set(content "")
  foreach(name ${ARGN})
    file(READ "${ASSETS}/${name}" part)
    string(APPEND content "${part}")
  endforeach()
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${ARGN} hold the literal's closing delimiter )${delimiter}\"")
  endif()
  set(${result} "R\"${delimiter}(${content})${delimiter}\"" PARENT_SCOPE)
endfunction()

literal(style style.css free-agents.css search.css player.css moves.css)
literal(free_agents free-agents.js)
literal(search search.js)
literal(race race.js)
literal(moves moves.js)
literal(page page.js)
literal(player player.js)
set(text "// Written by embed_assets.cmake from site/assets/; edit those files instead.
#include \"site/pages/assets.h\"

namespace site {

const std::string_view kStyleSheet = ${style};

const std::string_view kFreeAgentScriptText = ${free_agents};

const std::string_view kSearchScriptText = ${search};

const std::string_view kRaceScriptText = ${race};

const std::string_view kMovesScriptText = ${moves};

const std::string_view kPageScriptText = ${page};
const std::string_view kPlayerScriptText = ${player};

}  // namespace site
")
file(WRITE "${OUTPUT}" "${text}")
