// A league made up from a seed, with figures that look like a season: for tests that need a whole
// site to look at rather than a few chosen numbers.
#pragma once

#include "site/model/site_model.h"

/// `teams` RotoTeams over `weeks` weeks (of a 26-week season at least), with rosters, reserve
/// lists, departed players, free agents and moves. The last team joins in week `last_joins`; its
/// rows before then are zero. The standings' rank points follow from the category values as a
/// league ranks them: n points to the best of the n teams of the week, ties share.
SiteModel generated_model(int teams, int weeks, unsigned seed, int last_joins = 1);
