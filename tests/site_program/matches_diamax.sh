#!/usr/bin/env bash
# The figures of every week in standings.csv are those diamax prints for the same data files cut
# just before the next week's "=" line: for each week, diamax runs on the cut file and its
# year-to-date and single-week standings (values, points, totals) are read off its report and
# compared with the site's rows of that week, place included.
#   matches_diamax.sh DIAMAX DIAMAX_SITE SEASON_FOLDER DATA_FILE
set -u
diamax=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
site=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$3"/. "$work"/
cd "$work" || exit 1
data=$4
fail=0

"$site" -o SITE "$data" >/dev/null 2>&1 || { echo "--- diamax-site failed on $data"; exit 1; }
if grep -q '"' SITE/standings.csv; then echo "--- quoted names: this check reads plain CSV"; exit 1; fi
weeks=$(grep -c '^=' "$data")

# The rows of diamax's report for one week: scope,week,name,8 values,8 points,total,place.
report_rows() { # REPORT WEEK
  awk -v week="$2" '
    function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
    function name_of(line, n,   s, i) {  # the line without its last n fields
      s = line
      for (i = 0; i < n; i++) sub(/ +[^ ]+ *$/, "", s)
      return trim(s)
    }
    /------>> Week: / { scope = "ytd"; part = ""; next }
    /Single Week Standings:/ { scope = "week"; part = ""; next }
    scope == "" { next }
    /^ +TEAM +Avg\./ { part = "bat"; next }
    /^ +TEAM +Wins/ { part = "pitch"; next }
    /^$/ { if (part != "") part = "done"; next }
    /\f/ { if (scope == "week" && part == "done") scope = "over"; next }
    scope == "over" { next }
    part == "" && /^               / {
      total[scope, trim(substr($0, 16, 25))] = $NF; next
    }
    part == "bat" {
      n = name_of($0, 8); names[scope, n] = 1
      v[scope, n, 1] = $(NF-7); p[scope, n, 1] = $(NF-6); v[scope, n, 2] = $(NF-5)
      p[scope, n, 2] = $(NF-4); v[scope, n, 3] = $(NF-3); p[scope, n, 3] = $(NF-2)
      v[scope, n, 4] = $(NF-1); p[scope, n, 4] = $NF; next
    }
    part == "pitch" {
      n = name_of($0, 8)
      v[scope, n, 5] = $(NF-7); p[scope, n, 5] = $(NF-6); v[scope, n, 6] = $(NF-5)
      p[scope, n, 6] = $(NF-4); v[scope, n, 7] = $(NF-3); p[scope, n, 7] = $(NF-2)
      v[scope, n, 8] = $(NF-1); p[scope, n, 8] = $NF; next
    }
    END {
      for (key in names) {
        split(key, k, SUBSEP); s = k[1]; n = k[2]
        t = total[s, substr(n, 1, 25)] + 0
        place = 1
        for (other in names) {
          split(other, o, SUBSEP)
          if (o[1] == s && total[s, substr(o[2], 1, 25)] + 0 > t) place++
        }
        line = s "," week "," n
        for (c = 1; c <= 8; c++) line = line "," v[s, n, c]
        for (c = 1; c <= 8; c++) line = line "," p[s, n, c]
        printf "%s,%.1f,%d\n", line, t, place
      }
    }' "$1"
}

for week in $(seq 1 "$weeks"); do
  awk -v week="$week" '/^=/ && ++n > week { exit } { print }' "$data" >cut.dat
  "$diamax" cut.dat >report.txt 2>/dev/null
  report_rows report.txt "$week" | sort >want.txt
  awk -F, -v week="$week" 'NR > 1 && $2 == week {
      line = $1 "," $2 "," $5
      for (c = 6; c <= 23; c++) line = line "," $c
      print line }' SITE/standings.csv | tr -d '\r' | sort >got.txt
  if [ ! -s want.txt ] || ! cmp -s want.txt got.txt; then
    echo "--- $data, week $week: the site's standings differ from diamax's"
    diff want.txt got.txt | head -n 10
    fail=1
  fi
done
exit $fail
