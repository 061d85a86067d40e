#!/usr/bin/env bash
# Running out of memory for player records ends the run through the allocation failure message
# and exit status 1, never through a crash, an uncaught exception or another message. Each run
# gets an address space of what diamax uses at its start plus 20 to 64 MiB: with a season of 32767
# weeks every player record holds 32767 interval records and a few thousand players cannot fit;
# with one week the records are small and hundreds of thousands of players run out.
#   memory_exhaustion.sh path/to/diamax
# Exits with 77 (skipped) for a build with AddressSanitizer, whose shadow memory needs far more
# address space than any such limit allows.
set -u
bin=$1
if grep -q __asan_init "$bin"; then
  echo "built with AddressSanitizer: an address-space limit cannot be used"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

# Address space of diamax at its start, in KiB: the program waits in the open of its data file,
# a named pipe, until something writes to it.
mkfifo START.DAT
"$bin" -w 32767 START.DAT >/dev/null 2>&1 &
pid=$!
start_kib=
for _ in $(seq 100); do
  if grep -q '^State:.*S (sleeping)' "/proc/$pid/status" 2>/dev/null; then
    start_kib=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
    break
  fi
  sleep 0.05
done
: >START.DAT
wait "$pid"
if [ -z "$start_kib" ]; then
  echo "--- could not measure the address space of diamax at its start"
  exit 1
fi
echo "address space at start: $start_kib KiB"

# Three thousand batters in one statistics file.
awk 'BEGIN {
  print "From the Elias"; print "Kansas City Royals"; print "BATTERS AB H 2B 3B HR BB RBI SB CS"
  for (i = 0; i < 3000; i++) printf "BATTER%04d J 120 31 6 1 4 12 15 2 1\n", i
  print ""
}' >MANY.TXT
echo "= 4/12 MANY.TXT" >MANY.DAT
# Three thousand players made by the create command.
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "create MADE%04d K OF\n", i }' >CREATE.DAT
# Four hundred thousand batters, for records of one interval: the small records run out together
# with the storage that grows with the number of players.
awk 'BEGIN {
  print "From the Elias"; print "Kansas City Royals"; print "BATTERS AB H 2B 3B HR BB RBI SB CS"
  for (i = 0; i < 400000; i++) printf "B%07d J 1 1 0 0 0 0 0 0 0\n", i
  print ""
}' >SMALL.TXT
echo "= 4/12 SMALL.TXT" >SMALL.DAT

fatal_message='^2: pd_mknode: Error allocating ([0-9]+) bytes for player stat node\.$'

# run_out NAME WEEKS EXTRA_MIB DATA: runs diamax for WEEKS weeks on DATA with EXTRA_MIB MiB of
# address space beyond its start.
run_out() {
  local name=$1 weeks=$2 extra_mib=$3 data=$4
  (
    ulimit -v $((start_kib + extra_mib * 1024))
    exec "$bin" -w "$weeks" "$data"
  ) >"out.$name" 2>"err.$name"
  local status=$?
  if [ "$status" != 1 ]; then
    echo "--- $name: exit status $status, expected 1"
    fail=1
  fi
  if [ -s "out.$name" ]; then
    echo "--- $name: a report was written after the allocation failure"
    fail=1
  fi
  local last
  last=$(tail -n 1 "err.$name")
  if [ "$(tail -c 1 "err.$name" | od -An -c | tr -d ' ')" != '\n' ] ||
    ! [[ $last =~ $fatal_message ]]; then
    echo "--- $name: standard error does not end with the allocation failure message:"
    tail -c 500 "err.$name"
    echo
    fail=1
    return
  fi
  # The block holds the record and its interval records of at least 19 bytes each.
  local size=${BASH_REMATCH[1]}
  if [ "$size" -lt $((weeks * 19)) ]; then
    echo "--- $name: allocation of $size bytes is smaller than one player record"
    fail=1
  fi
}

run_out statistics-lines 32767 64 MANY.DAT
run_out create-lines 32767 64 CREATE.DAT
# With these limits memory runs out just as the storage that indexes the players grows (it doubles
# at 131072 and 262144 players): a player that cannot be indexed is a record that cannot be made.
run_out small-records-20 1 20 SMALL.DAT
run_out small-records-41 1 41 SMALL.DAT

exit $fail
