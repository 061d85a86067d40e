// Every player of the season for his page: his names, club, positions and status, his season to
// date week by week, and his stints with the fantasy teams with what each team counts of him.
#pragma once

#include <vector>

#include "league/season.h"
#include "site/model/site_model.h"

/// The players of the season as of its current week, by last name, then first name (letters
/// compared as the player database compares them), the pitcher before the batter of one name:
/// one for each record of the player database, and one for each player a roster entry names that
/// no record has. A stint belongs to the player whose figures its team counts (entry_page_key()
/// gives his key); its moves are those append_entry_moves() gives, with model.teams in the order
/// of the league's teams.
std::vector<SitePlayer> season_players(const Season& season);
