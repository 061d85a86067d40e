#!/usr/bin/env bash
# Output that cannot be written is an error: standard output on a full device ends the run with
# status 1 and a message; a free-agent list or worksheet that opens but cannot be written
# completely is reported and gives status 1; one that cannot be opened at all is reported and the
# run still ends normally.
#   write_failures.sh path/to/diamax
set -u
# shellcheck source=tests/robustness/big_league.sh
source "$(dirname "$0")/big_league.sh"
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

# A one-team league whose every report is far smaller than a stream buffer, so each failure shows
# only when the stream is flushed or closed.
cat >SMALL.TXT <<'STATS'
From the Elias
Kansas City Royals
BATTERS AB H 2B 3B HR BB RBI SB CS
Doe J 120 31 6 1 4 12 15 2 1

PITCHERS INN ER BB H W L SV
Roe T 60.2 21 19 55 4 3 0

STATS
cat >SMALL.DAT <<'DATA'
league Write Test
team TIG Tigers
owner TIG Jones
slot C C
slot P P
add TIG DOE J C 25 a John Doe
add TIG ROE T P 10 b Tom Roe
= 4/12 SMALL.TXT
DATA

# A league of twelve full rosters and a thousand free agents, whose reports are many times larger
# than a stream buffer, so the writes fail long before the stream is closed.
big_league BIG.TXT BIG.DAT "Big Write Test"

# check NAME WANT_STATUS WANT_STDERR ARGS... : runs diamax with standard output in out.NAME.
check() {
  local name=$1 want_status=$2 want_stderr=$3
  shift 3
  "$bin" "$@" >"out.$name" 2>"err.$name"
  local status=$?
  printf '%s' "$want_stderr" >"want.$name"
  if ! cmp -s "want.$name" "err.$name"; then
    echo "--- $name: standard error differs:"
    diff -a "want.$name" "err.$name" | head -n 20
    fail=1
  fi
  if [ "$status" != "$want_status" ]; then
    echo "--- $name: exit status $status, expected $want_status"
    fail=1
  fi
}

# check_stdout NAME ARGS...: runs diamax with standard output on the full device.
check_stdout() {
  local name=$1
  shift
  "$bin" "$@" >/dev/full 2>"err.$name"
  local status=$?
  printf '\n!ERROR! Unable to write standard output because\n' >"want.$name"
  printf '!ERROR! main: No space left on device\n' >>"want.$name"
  if ! cmp -s "want.$name" "err.$name"; then
    echo "--- $name: standard error differs:"
    diff -a "want.$name" "err.$name" | head -n 20
    fail=1
  fi
  if [ "$status" != 1 ]; then
    echo "--- $name: exit status $status, expected 1"
    fail=1
  fi
}

# Expects that the main report of a run equals that of the plain run (the list or worksheet that
# failed takes nothing from standard output).
same_report() {
  local name=$1 plain=$2
  if ! cmp -s "out.$plain" "out.$name"; then
    echo "--- $name: the main report differs from that of the run without the failing file"
    fail=1
  fi
  if [ ! -s "out.$name" ]; then
    echo "--- $name: no main report"
    fail=1
  fi
}

free_full=$'freelist: can\'t write file "/dev/full"\n'
work_full=$'worksheet: can not write file "/dev/full"\n'
free_missing=$'freelist: can\'t open file "missing/FREE.TXT"\n'
work_missing=$'worksheet: can not open file "missing/WORK.TXT"\n'

for size in SMALL BIG; do
  check "plain-$size" 0 "" "$size.DAT"

  check_stdout "stdout-$size" "$size.DAT"

  check "freelist-full-$size" 1 "$free_full" -f /dev/full "$size.DAT"
  same_report "freelist-full-$size" "plain-$size"

  check "worksheet-full-$size" 1 "$work_full" -s /dev/full "$size.DAT"
  same_report "worksheet-full-$size" "plain-$size"

  # The free-agent list comes before the worksheet, and a failed list does not keep the worksheet
  # from being tried.
  check "both-full-$size" 1 "$free_full$work_full" -f/dev/full -s/dev/full "$size.DAT"

  # A file that cannot be opened is not a failed write: the run ends normally.
  check "freelist-no-folder-$size" 0 "$free_missing" -f missing/FREE.TXT "$size.DAT"
  same_report "freelist-no-folder-$size" "plain-$size"

  check "worksheet-no-folder-$size" 0 "$work_missing" -s missing/WORK.TXT "$size.DAT"
  same_report "worksheet-no-folder-$size" "plain-$size"

  # An unopenable list next to a worksheet on the full device: only the write failure counts.
  check "open-and-write-$size" 1 "$free_missing$work_full" -f missing/FREE.TXT -s /dev/full \
    "$size.DAT"
done

# The small reports really are smaller than a stream buffer (4096 bytes) and the big ones several
# times larger, so both the failure on close and the failure on write are covered.
"$bin" -f FREE.SMALL -s WORK.SMALL SMALL.DAT >/dev/null 2>&1
"$bin" -f FREE.BIG -s WORK.BIG BIG.DAT >/dev/null 2>&1
for f in out.plain-SMALL FREE.SMALL WORK.SMALL; do
  if [ "$(wc -c <"$f")" -ge 4096 ]; then
    echo "--- $f has $(wc -c <"$f") bytes, not less than a stream buffer"
    fail=1
  fi
done
for f in out.plain-BIG FREE.BIG WORK.BIG; do
  if [ "$(wc -c <"$f")" -lt 16384 ]; then
    echo "--- $f has $(wc -c <"$f") bytes, not several stream buffers"
    fail=1
  fi
done

exit $fail
