#!/usr/bin/env bash
# Runs that end early: SIGINT, SIGTERM and SIGHUP at random moments and while the site is being
# written, SIGKILL, a file size limit, a full disk and a full standard output leave the old site
# or the new one whole, and no temporary folder; two runs into one folder take turns. Every case
# checks that the data files and a neighbour's files are still there byte for byte.
#   failed_runs.sh DIAMAX_SITE SEASON_GENERATOR
set -u
site=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$work" "$logs"' EXIT
fail=0
say() { echo "--- $*"; fail=1; }
export HOME=$work/home
mkdir -p "$HOME"

# A large season, and the site of its first weeks as the old site. A run lasts a few tenths of a
# second, so that signals at random moments fall in every stage of it; a build with
# AddressSanitizer runs twenty times slower and gets a season an eighth of the size.
players=20000
grep -q __asan_init "$site" && players=2500
"$generator" "$work/big" 15 "$players" 30 7 1 >/dev/null || exit 1
cd "$work/big" || exit 1
mkdir neighbour && printf 'keep me\n' >neighbour/file.txt
awk '/^= /{n++} n<4' league.dat >early.dat
"$site" -o ../new league.dat >/dev/null 2>&1 && "$site" -o site early.dat >/dev/null 2>&1 ||
  { echo "--- no first sites"; exit 1; }
# The files below a folder, with their contents.
contents() { (cd "$1" && find . -printf '%p %y\n' | sort && find . -type f -exec sha256sum {} + | sort); }
old_site=$(contents site)
new_site=$(contents ../new)
# Everything beside the site: the data files, early.dat and the neighbour's folder. Each check
# compares the files' sizes, times and inodes, which any write changes; the contents are compared
# once, at the end of the large season's cases.
others() {
  local skip=(\( -path ./site -o -name '.site.*' \) -prune -o)
  (cd "$work/big" &&
    find . "${skip[@]}" -type f -printf '%p f %s %T@ %i\n' -o -printf '%p %y\n' | sort)
}
hashes() {
  local skip=(\( -path ./site -o -name '.site.*' \) -prune -o)
  (cd "$work/big" && find . "${skip[@]}" -type f -exec sha256sum {} + | sort)
}
data=$(others)
data_hashes=$(hashes)
check() {
  local now
  now=$(contents site)
  [ "$now" = "$old_site" ] || [ "$now" = "$new_site" ] || say "$1: the site is neither old nor new"
  [ -z "$(find . -maxdepth 1 -name '.site*')" ] || say "$1: left behind: $(ls -d .site*)"
  [ "$data" = "$(others)" ] || say "$1: other files changed"
}
# Starts a run in the background with the three signals at their default action (a shell
# starts background jobs with SIGINT ignored).
start() { env --default-signal=INT,TERM,HUP "$site" "$@" >"$logs/out" 2>"$logs/err" & }
number() { kill -l "$1"; }

# Signals at random moments of a run.
signals=(INT TERM HUP)
for round in $(seq 1 12); do
  sig=${signals[round % 3]}
  start -o site league.dat
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 250)))"
  kill -s "$sig" "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null
  status=$?
  [ "$status" = 0 ] || [ "$status" = $((128 + $(number "$sig"))) ] ||
    say "SIG$sig at random: exit status $status"
  check "SIG$sig at random"
  # Back to the old site, so that the next round replaces it again.
  "$site" -o site early.dat >/dev/null 2>&1
done

# Starts a run over the old site and stops it (SIGSTOP) while its temporary folder is there and
# the old site still in place. On a busy machine a run may get past that point before it is
# stopped: it is let go and tried again.
stop_while_writing() {
  local attempt old_folder
  for attempt in 1 2 3 4 5 6 7 8; do
    old_folder=$(stat -c %i site)
    start -o site league.dat
    pid=$!
    until [ -n "$(find . -maxdepth 1 -name '.site.*')" ] || ! kill -0 "$pid" 2>/dev/null; do :; done
    kill -s STOP "$pid" 2>/dev/null
    [ -n "$(find . -maxdepth 1 -name '.site.*')" ] && [ "$(stat -c %i site)" = "$old_folder" ] &&
      return 0
    kill -s CONT "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    "$site" -o site early.dat >/dev/null 2>&1
  done
  say "no run could be stopped while it wrote the site"
  return 1
}

# A signal while the temporary folder is there: the run is stopped at that moment, the signal
# sent, and the run let go on. The old site stays as it was.
for sig in INT TERM HUP; do
  stop_while_writing
  kill -s "$sig" "$pid" 2>/dev/null
  kill -s CONT "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null
  status=$?
  [ "$status" = $((128 + $(number "$sig"))) ] || say "SIG$sig while writing: exit status $status"
  check "SIG$sig while writing"
  [ "$(contents site)" = "$old_site" ] || say "SIG$sig while writing: the old site changed"
done

# SIGKILL leaves a temporary folder; the next run removes it, but not a folder of that shape that
# holds something else.
mkdir .site.Abc123 && printf 'mine\n' >.site.Abc123/notes.txt
for round in 1 2; do
  start -o site league.dat
  pid=$!
  until [ "$(find . -maxdepth 1 -name '.site.*' | wc -l)" -gt 1 ] || ! kill -0 "$pid" 2>/dev/null; do :; done
  kill -s KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
[ "$(find . -maxdepth 1 -name '.site.*' | wc -l)" -gt 1 ] || say "SIGKILL: nothing left to remove"
"$site" -o site early.dat >/dev/null 2>&1 || say "the run after SIGKILL failed"
[ -f .site.Abc123/notes.txt ] || say "a folder diamax-site did not write was removed"
rm -r .site.Abc123
check "after SIGKILL"
[ "$(contents site)" = "$old_site" ] || say "after SIGKILL: not the old site"

# A file put into the old site (or its team folder) while the new one is written stays, with the
# folders that hold it and nothing else, and the status says so; so does one named like a page.
for added in added.txt teams/added.txt teams/notes.html; do
  "$site" -o site early.dat >/dev/null 2>&1
  stop_while_writing
  printf 'added meanwhile\n' >"site/$added"
  kill -s CONT "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  [ "$status" = 3 ] || say "$added added meanwhile: exit status $status"
  left=$(find . -maxdepth 1 -name '.site.*')
  grep -qx "diamax-site: site is the new site, but the old one is left in $PWD/${left#./}: it holds files diamax-site does not write" \
    "$logs/err" || say "$added added meanwhile: $(tail -n 1 "$logs/err")"
  [ "$(cat "$left/$added" 2>/dev/null)" = "added meanwhile" ] || say "$added added meanwhile is lost"
  want=$([ "$added" = added.txt ] && echo added.txt || printf 'teams\n%s' "$added")
  [ "$(cd "$left" && find . -mindepth 1 -printf '%P\n' | sort)" = "$want" ] ||
    say "left of the old site: $(cd "$left" && find . -mindepth 1 -printf '%P ')"
  rm -r "$left"
  check "$added added meanwhile"
  [ "$(contents site)" = "$new_site" ] || say "$added added meanwhile: not the new site"
done
"$site" -o site early.dat >/dev/null 2>&1

# A file size limit makes a write fail: reported, status 1, the old site whole.
(ulimit -f 64 && "$site" -o site league.dat >"$logs/out" 2>"$logs/err")
status=$?
[ "$status" = 1 ] || say "size limit: exit status $status"
grep -q '^diamax-site: cannot write site: .*: File too large$' "$logs/err" ||
  say "size limit: $(tail -n 1 "$logs/err")"
[ -s "$logs/out" ] && say "size limit: printed $(cat "$logs/out")"
check "size limit"
[ "$(contents site)" = "$old_site" ] || say "size limit: not the old site"

# A full standard output: the new site is in place, and the status says that the line is lost.
"$site" -o site league.dat >/dev/full 2>"$logs/err"
status=$?
[ "$status" = 3 ] || say ">/dev/full: exit status $status"
grep -qx 'diamax-site: site is the new site, but standard output failed: No space left on device' \
  "$logs/err" || say ">/dev/full: $(tail -n 1 "$logs/err")"
check ">/dev/full"
[ "$(contents site)" = "$new_site" ] || say ">/dev/full: not the new site"

# A full disk keeps the old site, on a small file system of its own.
if unshare -m true 2>/dev/null; then
  # Room for the old site and half the new one beside it.
  mkdir "$work/disk"
  "$site" -o "$work/early-site" early.dat >/dev/null 2>&1
  room=$(($(du -sk "$work/early-site" | cut -f1) + $(du -sk site | cut -f1) / 2))
  # shellcheck disable=SC2016
  unshare -m bash -c 'mount -t tmpfs -o size='"$room"'k none "$2" &&
    "$0" -o "$2/site" early.dat >/dev/null 2>&1 && cp -r "$2/site" "$1/before" &&
    "$0" -o "$2/site" league.dat >/dev/null 2>"$1/err"; echo $? >"$1/status"
    diff -r "$1/before" "$2/site" >/dev/null || echo "the old site changed" >>"$1/status"
    ls -A "$2" >"$1/left"' "$site" "$logs" "$work/disk"
  [ "$(cat "$logs/status")" = 1 ] || say "disk full: $(cat "$logs/status")"
  grep -q 'No space left on device$' "$logs/err" || say "disk full: $(tail -n 1 "$logs/err")"
  [ "$(cat "$logs/left")" = site ] || say "disk full: left $(cat "$logs/left")"
  check "disk full"
else
  echo "skipped: no mount namespace here for a full disk"
fi

[ "$data_hashes" = "$(hashes)" ] || say "the contents of other files changed"

# Two first runs into one new folder, and two runs into one old site, both end well.
cd "$work" && "$generator" small 3 150 4 21 1 >/dev/null && cd small || exit 1
small_data=$(contents .)
for round in $(seq 1 20); do
  rm -rf new
  [ $((round % 2)) = 0 ] && "$site" -o new/site league.dat >/dev/null 2>&1
  "$site" -o new/site league.dat >"$logs/out1" 2>"$logs/err1" &
  first=$!
  "$site" -o new/site league.dat >"$logs/out2" 2>"$logs/err2" &
  second=$!
  wait "$first"
  status1=$?
  wait "$second"
  status2=$?
  [ "$status1$status2" = 00 ] ||
    say "two runs: statuses $status1 $status2: $(tail -qn 1 "$logs/err1" "$logs/err2")"
  [ "$(ls -A new)" = site ] || say "two runs: left $(ls -A new)"
  [ -s new/site/index.html ] || say "two runs: no whole site"
done
# A run that finds the folder taken waits and says so; a signal while it waits ends it unchanged.
if command -v flock >/dev/null; then
  # Holds the folder's lock for $1 seconds, and returns once it is held.
  hold() {
    flock new sleep "$1" &
    holder=$!
    while flock -n new true; do sleep 0.02; done
  }
  before=$(contents new/site)
  hold 1
  "$site" -o new/site league.dat >/dev/null 2>"$logs/err"
  status=$?
  [ "$status" = 0 ] || say "waiting: exit status $status"
  grep -qx 'diamax-site: waiting for another run writing a site beside new/site' "$logs/err" ||
    say "waiting: no notice"
  wait "$holder"
  hold 3
  rm "$logs/err"
  start -o new/site league.dat
  pid=$!
  until grep -qs waiting "$logs/err" || ! kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
  kill -s INT "$pid"
  wait "$pid"
  status=$?
  [ "$status" = 130 ] || say "SIGINT while waiting: exit status $status"
  [ "$(contents new/site)" = "$before" ] || say "SIGINT while waiting: the site changed"
  wait "$holder"
else
  echo "skipped: no flock command here to hold a folder"
fi
rm -r new
[ "$(contents .)" = "$small_data" ] || say "two runs: other files changed"
exit $fail
