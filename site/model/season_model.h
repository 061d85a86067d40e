// The site's model filled from a season: the standings of every week, the pages of the current
// week, the free agents and the season's roster moves.
#pragma once

#include "league/season.h"
#include "site/model/site_model.h"

/// Everything the site shows of the season as it stands after its data files. Reports nothing:
/// the figures are those of the main report, computed without its messages.
SiteModel season_model(const Season& season);
