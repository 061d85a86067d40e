# Writes a C++ source that holds the site's style sheet and script as string literals, so the
# program needs no data files. Run as: cmake -DSTYLE=... -DSCRIPT=... -DOUTPUT=... -P this file.
set(delimiter "diamax_asset")

function(literal path result)
  file(READ "${path}" content)
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} holds the literal's closing delimiter )${delimiter}\"")
  endif()
  set(${result} "R\"${delimiter}(${content})${delimiter}\"" PARENT_SCOPE)
endfunction()

literal("${STYLE}" style)
literal("${SCRIPT}" script)
literal("${RACE_SCRIPT}" race_script)
literal("${MOVES_SCRIPT}" moves_script)
set(text "// Written by embed_assets.cmake from site/assets/; edit those files instead.
#include \"site/assets.h\"

namespace site {

const std::string_view kStyleSheet = ${style};

const std::string_view kFreeAgentScriptText = ${script};

const std::string_view kRaceScriptText = ${race_script};

const std::string_view kMovesScriptText = ${moves_script};

}  // namespace site
")
file(WRITE "${OUTPUT}" "${text}")
