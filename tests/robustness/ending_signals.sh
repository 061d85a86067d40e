#!/usr/bin/env bash
# SIGHUP, SIGINT, SIGPIPE and SIGTERM at random moments of runs on a large season: each run ends
# by the signal (or completes first), leaves no temporary file behind, and each output holds
# either the old file or the complete new one. Then every other ending signal, sent while an
# output is written, ends the run by that signal with the same care.
#   ending_signals.sh path/to/diamax path/to/season_generator
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

say() { echo "--- $*"; fail=1; }

# A season of 30,000 players: a free-agent list of about 2 MB, written for some milliseconds.
"$generator" . 12 30000 3 4242 1 >/dev/null || { echo "the season generator failed"; exit 1; }
"$bin" -f FREE.NEW -s WORK.NEW league.dat >/dev/null 2>&1
printf 'last week'"'"'s list\n' >FREE.OLD
printf 'last week'"'"'s worksheet\n' >WORK.OLD
start=$(date +%s%N)
"$bin" -f FREE.TXT -s WORK.TXT league.dat >/dev/null 2>&1
run_ms=$((($(date +%s%N) - start) / 1000000 + 1))

# Every file a run may leave; a temporary file is none of them.
known=$(mktemp)
trap 'rm -rf "$work" "$known"' EXIT
ls -A >"$known"

seed=${ENDING_SIGNALS_SEED:-$$}
RANDOM=$seed
# A background run of a script starts with SIGINT ignored, and a program keeps an ignored signal
# ignored; env gives it back its default action where env can.
if env --default-signal=INT,PIPE true 2>/dev/null; then
  launch=(env --default-signal=INT,PIPE)
  signals=(HUP INT PIPE TERM)
else
  echo "--- env cannot reset SIGINT here: SIGHUP, SIGPIPE and SIGTERM only"
  launch=()
  signals=(HUP PIPE TERM)
fi

# one_of FILE A B LABEL: FILE holds exactly the bytes of A or of B.
one_of() {
  cmp -s "$1" "$2" || cmp -s "$1" "$3" || say "$4: $1 is neither the old file nor the new one"
}

# check_run PID SIGNAL LABEL: waits for the run and checks how it ended and what it left.
check_run() {
  wait "$1" 2>/dev/null
  local status=$? want=$((128 + $(kill -l "$2")))
  [ "$status" = 0 ] || [ "$status" = "$want" ] ||
    say "$3: exit status $status, expected $want (or 0 for a run that ended first)"
  ended_by_signal=$((status == want))
  local left
  left=$(ls -A | grep -vxF -f "$known" | head -n 5)
  [ -z "$left" ] || say "$3: files left: $left"
  one_of FREE.TXT FREE.OLD FREE.NEW "$3"
  one_of WORK.TXT WORK.OLD WORK.NEW "$3"
}

start_run() {
  cp FREE.OLD FREE.TXT
  cp WORK.OLD WORK.TXT
  "${launch[@]}" "$bin" -f FREE.TXT -s WORK.TXT league.dat >/dev/null 2>&1 &
  pid=$!
}

# Any moment of the run, from its start to a little after its usual end.
for i in $(seq 1 32); do
  signal=${signals[i % ${#signals[@]}]}
  delay_ms=$((RANDOM % (run_ms + run_ms / 5)))
  start_run
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -s "$signal" "$pid" 2>/dev/null
  check_run "$pid" "$signal" "SIG$signal after $delay_ms ms (seed $seed)"
done

# The moment a hidden file (the temporary one) shows: the signal arrives while an output is being written.
caught=0
for i in $(seq 1 12); do
  signal=${signals[i % ${#signals[@]}]}
  start_run
  while kill -0 "$pid" 2>/dev/null && ! compgen -G '.[!.]*' >/dev/null; do :; done
  kill -s "$signal" "$pid" 2>/dev/null
  check_run "$pid" "$signal" "SIG$signal while writing"
  caught=$((caught + ended_by_signal))
done
[ "$caught" -gt 0 ] || say "no signal arrived while an output was written"

# The other ending signals. Each run is stopped (SIGSTOP) at a moment its temporary file is
# there, sent the signal and let go on: it must end by that signal, remove its temporary file and
# leave the output it was writing as it was. SIGQUIT and SIGXCPU would dump core, which is no
# file of the run's.
ulimit -c 0
# A shell starts background jobs with SIGINT and SIGQUIT ignored; env gives every signal back its
# default action where env can.
if env --default-signal true 2>/dev/null; then
  launch=(env --default-signal)
  others=(QUIT USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMIN+1 RTMAX)
else
  echo "--- env cannot reset SIGQUIT here: it is left out"
  others=(USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMIN+1 RTMAX)
fi
# The state letter of a process (T: stopped, Z: ended), nothing once it is gone.
state() { local rest; read -r _ _ rest <"/proc/$1/stat" 2>/dev/null && echo "${rest%% *}"; }
# Starts a run and stops it while a temporary file of its is there. A run that gets past that
# point before it is stopped is let go and tried again.
stop_while_writing() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8; do
    start_run
    while kill -0 "$pid" 2>/dev/null && ! compgen -G '.dmx*' >/dev/null; do :; done
    kill -s STOP "$pid" 2>/dev/null
    while [ -n "$(state "$pid")" ] && [[ $(state "$pid") != [TZ] ]]; do :; done
    [ "$(state "$pid")" = T ] && compgen -G '.dmx*' >/dev/null && return 0
    kill -s CONT "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  return 1
}
for signal in "${others[@]}"; do
  label="SIG$signal while writing"
  stop_while_writing || { say "$label: no run could be stopped while it wrote an output"; continue; }
  kill -s "$signal" "$pid"
  kill -s CONT "$pid"
  wait "$pid" 2>/dev/null
  status=$?
  want=$((128 + $(kill -l "$signal")))
  [ "$status" = "$want" ] || say "$label: exit status $status, expected $want"
  left=$(ls -A | grep -vxF -f "$known" | head -n 5)
  [ -z "$left" ] || say "$label: files left: $left"
  one_of FREE.TXT FREE.OLD FREE.NEW "$label"
  one_of WORK.TXT WORK.OLD WORK.NEW "$label"
  cmp -s FREE.TXT FREE.NEW && cmp -s WORK.TXT WORK.NEW && say "$label: both outputs are new"
  # A file left behind is reported; the next run must not take it for its own.
  rm -f .dmx??????
done

exit $fail
