#!/usr/bin/env bash
# Signals that come while the site is written. One ignored from the start (SIGHUP under nohup,
# SIGINT in a background job of a script) stays ignored, and so does SIGPIPE, which diamax-site
# ignores itself: the run completes, status 0, the new site in place. Every other ending signal
# leaves the old site whole and no temporary folder, and ends the run by that signal.
#   ending_signals.sh DIAMAX_SITE SEASON_GENERATOR
set -u
site=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
say() { echo "--- $*"; fail=1; }
export HOME=$work/home
mkdir -p "$HOME"
# SIGQUIT and SIGXCPU would dump core, which is no file of the run's.
ulimit -c 0

# A season large enough that the site is written for some milliseconds, and the site of its first
# weeks as the old site; a build with AddressSanitizer gets a smaller one.
players=20000
grep -q __asan_init "$site" && players=2500
"$generator" "$work/big" 15 "$players" 30 7 1 >/dev/null || exit 1
cd "$work/big" || exit 1
awk '/^= /{n++} n<4' league.dat >early.dat
"$site" -o ../new league.dat >/dev/null 2>&1 && "$site" -o site early.dat >/dev/null 2>&1 ||
  { echo "--- no first sites"; exit 1; }
# The files below a folder, with their contents.
contents() { (cd "$1" && find . -printf '%p %y\n' | sort && find . -type f -exec sha256sum {} + | sort); }
old_site=$(contents site)
new_site=$(contents ../new)

# The state letter of a process (T: stopped, Z: ended), nothing once it is gone.
state() { local rest; read -r _ _ rest <"/proc/$1/stat" 2>/dev/null && echo "${rest%% *}"; }
# stop_while_writing [IGNORED]: starts a run over the old site with every signal at its default
# action but those of the list IGNORED (HUP,INT), which it ignores from the start, as nohup or a
# shell would leave them, and stops it (SIGSTOP) while its temporary folder is there and the old
# site still in place. A run that gets past that point first is let go and tried again.
stop_while_writing() {
  local attempt old_folder
  for attempt in 1 2 3 4 5 6 7 8; do
    old_folder=$(stat -c %i site)
    env --default-signal ${1:+--ignore-signal="$1"} "$site" -o site league.dat >/dev/null 2>"$work/err" &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && ! compgen -G '.site.*' >/dev/null; do :; done
    kill -s STOP "$pid" 2>/dev/null
    while [ -n "$(state "$pid")" ] && [[ $(state "$pid") != [TZ] ]]; do :; done
    [ "$(state "$pid")" = T ] && compgen -G '.site.*' >/dev/null &&
      [ "$(stat -c %i site)" = "$old_folder" ] && return 0
    kill -s CONT "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    "$site" -o site early.dat >/dev/null 2>&1
  done
  return 1
}
# finish SIGNAL: sends SIGNAL to the stopped run, lets it go on and sets `status` to how it ended.
finish() {
  kill -s "$1" "$pid"
  kill -s CONT "$pid"
  { wait "$pid"; } 2>/dev/null
  status=$?
}
# after LABEL WANTED: the site is the WANTED one (old_site or new_site) and no temporary folder is
# left; then the old site is put back for the next case.
after() {
  [ "$(contents site)" = "${!2}" ] || say "$1: the site is not the ${2%_site} one"
  if compgen -G '.site.*' >/dev/null; then
    say "$1: left behind: $(echo .site.*)"
    rm -rf .site.*
  fi
  "$site" -o site early.dat >/dev/null 2>&1 || say "$1: the old site could not be put back"
}

# Ignored signals: SIGHUP and SIGINT ignored from the start; SIGPIPE, ignored by diamax-site.
for case in HUP:HUP INT:INT :PIPE; do
  ignored=${case%%:*} sig=${case#*:}
  label="SIG$sig ${ignored:+ignored from the start }while writing"
  stop_while_writing "$ignored" || { say "$label: no run could be stopped while it wrote"; continue; }
  finish "$sig"
  [ "$status" = 0 ] || say "$label: exit status $status: $(tail -n 1 "$work/err")"
  after "$label" new_site
done

# The ending signals, SIGHUP and SIGINT among them when they are not ignored.
for sig in HUP INT QUIT TERM USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMAX; do
  label="SIG$sig while writing"
  stop_while_writing || { say "$label: no run could be stopped while it wrote"; continue; }
  finish "$sig"
  [ "$status" = $((128 + $(kill -l "$sig"))) ] || say "$label: exit status $status"
  after "$label" old_site
done
exit $fail
