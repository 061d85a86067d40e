#!/usr/bin/env bash
# Every free agent's value to every team in free-agent-values.js is the one value_check works out
# on its own from diamax's main report and free-agent list for the same data files, and his
# figures of the last 4, 2 and 1 weeks in free-agent-recent.js are his lines of diamax's lists
# now less those of the data files cut that many weeks before.
#   value_matches_diamax.sh DIAMAX DIAMAX_SITE VALUE_CHECK SEASON_FOLDER DATA_FILE
set -u
diamax=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
site=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
check=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$4"/. "$work"/
cd "$work" || exit 1
data=$5

"$site" -o SITE "$data" >/dev/null 2>&1 || { echo "--- diamax-site failed on $data"; exit 1; }
if grep -q '"' SITE/standings.csv; then echo "--- quoted names: this check reads plain CSV"; exit 1; fi
"$diamax" -f free.txt "$data" >report.txt 2>/dev/null
weeks=$(grep -c '^=' "$data")
spans=()
for k in 4 2 1; do
  if [ "$weeks" -gt "$k" ]; then
    awk -v week=$((weeks - k)) '/^=/ && ++n > week { exit } { print }' "$data" >cut.dat
    "$diamax" -f "free-$k.txt" cut.dat >/dev/null 2>&1
    spans+=("$k" "free-$k.txt")
  else
    spans+=("$k" -)
  fi
done
"$check" report.txt free.txt SITE/standings.csv SITE/free-agents.html SITE/free-agent-values.js \
  SITE/free-agent-recent.js "${spans[@]}"
