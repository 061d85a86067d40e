#!/usr/bin/env bash
# matches_diamax.sh on small generated seasons with claims, releases, reserves, activations and
# slot moves inside the season: one team, a one-week season, and a few shapes in between.
#   generated_seasons.sh DIAMAX DIAMAX_SITE SEASON_GENERATOR
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
for shape in "4 200 6 7" "2 120 3 11" "6 400 8 1993" "1 40 1 5" "3 150 5 42"; do
  folder=$work/season-${shape// /-}
  # shellcheck disable=SC2086
  "$3" "$folder" $shape 1 >/dev/null || { echo "--- generator failed: $shape"; exit 1; }
  bash "$here/matches_diamax.sh" "$1" "$2" "$folder" league.dat || fail=1
done
exit $fail
