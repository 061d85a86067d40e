// What the site shows of one roster entry beside its figures: the player it names (the key of
// his page and his name) and the moves that made and changed it.
#pragma once

#include <string>
#include <vector>

#include "league/season.h"
#include "site/model/site_model.h"

/// The name of slot `slot` of the league's table; "" for none.
std::string slot_name(const Season& season, int slot);

/// The slot kind the team counts an entry's figures as: that of its slot at the end of `week`.
bool counted_as_pitcher(const Season& season, const RosterEntry& entry, int16_t week);

/// The key of the page of the player an entry names: that of the record its names find as
/// `pitcher` or not (the record whose figures the team counts), by the record's own names; the
/// entry's names when no record has them. A key without a first name thus becomes the found
/// player's, the same on every page.
std::string entry_page_key(const Season& season, const RosterEntry& entry, bool pitcher);

/// The name the site shows for that player: initials_name() of the found record's names, the
/// entry's full name when no record has them.
std::string entry_player_name(const Season& season, const RosterEntry& entry, bool pitcher);

/// Appends the moves of one entry of model.teams[team] in the order they were entered: the one
/// that made it, then each later change but an activation (which shows as the new stint it
/// starts). Each names the player as entry_player_name() and entry_page_key() do for the kind
/// of the entry's slot at the end of `week`.
void append_entry_moves(const Season& season, const RosterEntry& entry, int team, int16_t week,
                        std::vector<SiteMove>& moves);
