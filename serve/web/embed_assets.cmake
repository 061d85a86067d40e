# Writes a C++ source holding the server's style sheets and script as string literals.
# Run as: cmake -DASSETS=serve/web/assets -DOUTPUT=... -P this file.
set(delimiter "serve_asset")

function(literal result name)
  file(READ "${ASSETS}/${name}" content)
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the literal's closing delimiter )${delimiter}\"")
  endif()
  set(${result} "R\"${delimiter}(${content})${delimiter}\"" PARENT_SCOPE)
endfunction()

literal(style serve.css)
literal(overlay overlay.js)
literal(overlay_style overlay.css)
file(WRITE "${OUTPUT}" "// Written by embed_assets.cmake from serve/web/assets/; edit those files instead.
#include \"serve/web/server_assets.h\"

namespace serve {

const std::string_view kServeStyleSheet = ${style};

const std::string_view kOverlayScript = ${overlay};

const std::string_view kOverlayStyleSheet = ${overlay_style};

}  // namespace serve
")
