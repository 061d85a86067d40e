#!/usr/bin/env bash
# value_matches_diamax.sh on generated seasons: one team, a short season, a full league of 15
# teams, and a few shapes in between.
#   value_generated_seasons.sh DIAMAX DIAMAX_SITE VALUE_CHECK SEASON_GENERATOR
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
for shape in "4 200 6 7" "2 120 3 11" "6 400 8 1993" "1 40 1 5" "15 900 12 31" "10 600 20 8"; do
  folder=$work/season-${shape// /-}
  # shellcheck disable=SC2086
  "$4" "$folder" $shape 1 >/dev/null || { echo "--- generator failed: $shape"; exit 1; }
  echo "== season $shape"
  bash "$here/value_matches_diamax.sh" "$1" "$2" "$3" "$folder" league.dat || fail=1
done
exit $fail
