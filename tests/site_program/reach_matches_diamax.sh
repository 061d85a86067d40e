#!/usr/bin/env bash
# Every row of reach.csv is the figure reach_check works out on its own from diamax's main report
# for the same data files cut just before the next week's "=" line; so are the figures that count
# ties in standings.json's reach rows, and the values and places of each week's page.
#   reach_matches_diamax.sh DIAMAX DIAMAX_SITE REACH_CHECK SEASON_FOLDER DATA_FILE
set -u
diamax=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
site=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
check=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$4"/. "$work"/
cd "$work" || exit 1
data=$5
fail=0

"$site" -o SITE "$data" >/dev/null 2>&1 || { echo "--- diamax-site failed on $data"; exit 1; }
if grep -q '"' SITE/standings.csv; then echo "--- quoted names: this check reads plain CSV"; exit 1; fi
header='week,team,category,value,ahead,teams_ahead,need,gain_points,behind,teams_behind,cushion,points_at_risk'
if [ "$(head -n 1 SITE/reach.csv | tr -d '\r')" != "$header" ]; then
  echo "--- reach.csv: wrong header"; exit 1
fi
weeks=$(grep -c '^=' "$data")
rows=$(($(wc -l <SITE/reach.csv) - 1))
for week in $(seq 1 "$weeks"); do
  awk -v week="$week" '/^=/ && ++n > week { exit } { print }' "$data" >cut.dat
  "$diamax" cut.dat >report.txt 2>/dev/null
  "$check" report.txt "$week" SITE/standings.csv SITE/reach.csv SITE/standings.json \
    "SITE/week-$week.html" || fail=1
done
# Nothing beyond the weeks checked.
checked=$(awk -F, -v weeks="$weeks" 'NR > 1 && $1 >= 1 && $1 <= weeks' SITE/reach.csv | wc -l)
if [ "$checked" -ne "$rows" ]; then echo "--- reach.csv holds rows of other weeks"; fail=1; fi
exit $fail
