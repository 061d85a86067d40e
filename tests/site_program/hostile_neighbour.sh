#!/usr/bin/env bash
# Another local user who may write the folder beside the site (umask 000, a shared folder) keeps
# planting links to a file of the run's owner in every temporary folder he sees, while runs
# replace the site again and again: no run writes through a link, and each ends with a whole
# site; a run fails only for links he put in the old site once it was in place. Needs root, to run the neighbour as another user with setpriv; skipped elsewhere.
#   hostile_neighbour.sh DIAMAX_SITE SEASON_GENERATOR
set -u
site=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
  echo "skipped: needs root and setpriv to run a second user"
  exit 0
fi
work=$(mktemp -d)
neighbour=
cleanup() {
  [ -n "$neighbour" ] && kill "$neighbour" 2>/dev/null && wait "$neighbour" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
say() { echo "--- $*"; fail=1; }

chmod 755 "$work"
"$generator" "$work/league" 3 400 4 21 1 >/dev/null || exit 1
mkdir -m 777 "$work/shared"
printf 'secret\n' >"$work/victim.txt"
chmod 600 "$work/victim.txt"
victim=$(sha256sum <"$work/victim.txt")

# The neighbour, as nobody: a link to the victim under every name a run writes, in every
# temporary folder and its team folder, as fast as he can.
# shellcheck disable=SC2016
setpriv --reuid=65534 --regid=65534 --clear-groups bash -c '
  cd "$1" || exit 1
  while :; do
    for d in .site.*; do
      for name in players.js index.html teams/A.html .diamax-site; do
        ln -s ../victim.txt "$d/$name" 2>/dev/null
      done
    done
  done' neighbour "$work/shared" &
neighbour=$!

cd "$work/league" || exit 1
for round in $(seq 1 20); do
  (umask 000 && "$site" -o "$work/shared/site" league.dat >/dev/null 2>"$work/err")
  status=$?
  # Under umask 000 a finished site is his to write too: links he plants in the old one once it
  # is in place keep it from being removed whole (status 3), which is all they can do.
  [ "$status" = 0 ] || { [ "$status" = 3 ] && grep -q 'it holds files diamax-site does not write$' "$work/err"; } ||
    say "round $round: exit status $status: $(tail -n 1 "$work/err")"
  [ "$(sha256sum <"$work/victim.txt")" = "$victim" ] && [ "$(stat -c %s "$work/victim.txt")" = 7 ] ||
    say "round $round: the victim was written"
  [ -s "$work/shared/site/index.html" ] && [ ! -L "$work/shared/site/players.js" ] ||
    say "round $round: no whole site"
done
exit $fail
