// The commissioner's pages: the queue of pending moves with their decisions, the accounts and
// invitations, the settings; and the audit log, which an owner sees for his own account.
#pragma once

#include "serve/http/http_types.h"
#include "serve/web/app.h"

namespace serve {

Response show_queue(App& app, const Visit& visit);
Response approve_move(App& app, const Visit& visit);
Response refuse_move(App& app, const Visit& visit);
Response show_accounts(App& app, const Visit& visit);
Response revoke_account(App& app, const Visit& visit);
Response invite(App& app, const Visit& visit);
Response show_settings(App& app, const Visit& visit);
Response save_settings(App& app, const Visit& visit);
Response show_audit(App& app, const Visit& visit);

}  // namespace serve
