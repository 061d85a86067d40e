// The owner's pages of moves: his team with a link per possible move, a move's confirmation
// form showing the exact line it makes, the submission, the list of moves and each receipt.
#pragma once

#include <string>

#include "serve/http/http_types.h"
#include "serve/web/app.h"

namespace serve {

/// GET /app/: the owner's roster and player search; the commissioner's queue.
Response show_home(App& app, const Visit& visit);
/// GET /app/move?kind&player&slot
Response show_move(App& app, const Visit& visit);
/// POST /app/move
Response submit_move(App& app, const Visit& visit);
/// GET /app/moves: the team's moves (the commissioner's: all), newest first.
Response show_moves(App& app, const Visit& visit);
/// GET /app/moves/N
Response show_receipt(App& app, const Visit& visit);

/// The paragraph every form shows on the week's deadline.
std::string deadline_paragraph(App& app, const Visit& visit);

}  // namespace serve
