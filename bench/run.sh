#!/usr/bin/env bash
# The season-scale benchmark of diamax. See bench/README.md.
#
#   bench/run.sh [--runs N] [--seed S] [--no-scaling] [BUILD_DIR]
#
# Builds diamax and the season generator in Release (BUILD_DIR, default build-bench at the top of
# the repository), generates a 30-week season of 15 RotoTeams with weekly transactions into
# bench/work/, and runs diamax -f FREE.TXT -s WORK.TXT league.dat N times (default 15) next to
# wc -w over the same input files. It does this at 2,500, 5,000, 10,000 and 20,000 players (only
# 20,000 with --no-scaling) and ends with the figures of the 20,000-player season and its targets.
# Exits 0 whether the targets hold or not; non-zero only when the benchmark could not run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)

runs=15
seed=1993
scaling=1
build=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --no-scaling) scaling=0; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
case $runs in ''|*[!0-9]*|0) echo "run.sh: --runs needs a positive number" >&2; exit 2 ;; esac
[ -n "$build" ] || build=$repo/build-bench
mkdir -p "$build"
build=$(cd "$build" && pwd)

teams=15
weeks=30
main_players=20000
if [ $scaling = 1 ]; then sizes="2500 5000 10000 20000"; else sizes=$main_players; fi
work=$here/work
floor_locale=C
locale -a 2>/dev/null | grep -qix 'c\.utf-\?8' && floor_locale=C.UTF-8

echo "== build (Release) in $build"
log=$build/bench-build.log
build_step() {
  "$@" >>"$log" 2>&1 || { tail -n 30 "$log" >&2; echo "run.sh: build failed, see $log" >&2; exit 1; }
}
: >"$log"
build_step cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDIAMAX_TESTS=OFF
build_step cmake --build "$build" -j4 --target diamax season_generator diamax_core
build_step cmake -S "$here" -B "$build/bench-tools" -DCMAKE_BUILD_TYPE=Release \
  -DDIAMAX_BUILD_DIR="$build"
build_step cmake --build "$build/bench-tools" -j4
diamax=$build/diamax
generator=$build/tools/season_generator
runner=$build/bench-tools/runner
record_size=$build/bench-tools/record_size

# median: the middle of the numbers on standard input (the mean of the two middle ones for an
# even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                      else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# input_files: the data file and every file it names for diamax to read: the statistics and
# position files of its "=" lines and last year's position file of its oposf line.
input_files() {
  echo league.dat
  awk '$1 == "=" { if (NF >= 3) print $3; if (NF >= 4) print $4 }
       tolower($1) == "oposf" && NF >= 2 { print $2 }' league.dat
}

# stat_lines FILES...: batting and pitching data lines of the statistics files: every line with
# a digit but the blurb lines (whose date has digits); team and header lines have none.
stat_lines() {
  awk 'NF > 0 && $1 != "From" && toupper($1) != "BATTERS" && toupper($1) != "PITCHERS" &&
       /[0-9]/ { n++ } END { print n + 0 }' "$@"
}

# One size: generates the season, runs diamax and the floor, and sets the figures of the size:
# d_wall f_wall d_cpu d_rss f_rss lines nfiles bytes sums errs.
bench_size() {
  local players=$1 n=$2
  local season=$work/season-$players
  rm -rf "$season"
  "$generator" "$season" $teams "$players" $weeks "$seed" 1
  cd "$season"
  local files=() f
  while IFS= read -r f; do files+=("$f"); done < <(input_files)
  for f in "${files[@]}"; do
    [ -f "$f" ] || { echo "run.sh: league.dat names $f, which the generator did not write" >&2; exit 1; }
  done
  nfiles=${#files[@]}
  bytes=$(cat "${files[@]}" | wc -c)
  local stats=()
  while IFS= read -r f; do stats+=("$f"); done < <(awk '$1 == "=" && NF >= 3 { print $3 }' league.dat)
  lines=$(stat_lines "${stats[@]}")

  local dcmd=("$diamax" -f FREE.TXT -s WORK.TXT league.dat)
  local fcmd=(env "LC_ALL=$floor_locale" wc -w "${files[@]}")
  # One run of each first, untimed: the files are then in the page cache for both.
  "$runner" -o report.txt -e diamax.err -- "${dcmd[@]}" >/dev/null
  "$runner" -o wc.out -- "${fcmd[@]}" >/dev/null
  : >diamax.runs
  : >floor.runs
  local i
  for ((i = 0; i < n; i++)); do  # alternated, so that a slow spell of the machine hits both
    "$runner" -o report.txt -e diamax.err -- "${dcmd[@]}" >>diamax.runs
    "$runner" -o wc.out -- "${fcmd[@]}" >>floor.runs
  done
  if awk '$4 != 0 { bad = 1 } END { exit !bad }' diamax.runs floor.runs; then
    echo "run.sh: a run did not exit 0 (see $season/diamax.runs, floor.runs, diamax.err)" >&2
    exit 1
  fi
  d_wall=$(awk '{ print $1 }' diamax.runs | median)
  f_wall=$(awk '{ print $1 }' floor.runs | median)
  d_cpu=$(awk '{ print $3 }' diamax.runs | median)
  d_rss=$(awk '{ print $2 }' diamax.runs | sort -n | tail -n 1)
  f_rss=$(awk '{ print $2 }' floor.runs | sort -n | tail -n 1)
  d_range=$(awk '{ print $1 }' diamax.runs | sort -g | sed -n '1p;$p' | paste -sd/)
  f_range=$(awk '{ print $1 }' floor.runs | sort -g | sed -n '1p;$p' | paste -sd/)
  errs=$(wc -l <diamax.err)
  sums=$(sha256sum report.txt FREE.TXT WORK.TXT)
  cd - >/dev/null
}

mkdir -p "$work"
printf '== seasons of %d RotoTeams, %d weeks, weekly transactions, seed %s\n' $teams $weeks "$seed"
printf '   diamax:  diamax -f FREE.TXT -s WORK.TXT league.dat  (in the season folder)\n'
printf '   floor:   LC_ALL=%s wc -w league.dat + every file it names\n' "$floor_locale"
table=
printf '   machine load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
prev_lines='' prev_wall=''
for players in $sizes; do
  # The smaller seasons run more often, so that each size gets about the same time to settle.
  n=$runs
  [ "$players" -lt $main_players ] && n=$((runs * main_players / players))
  echo "== season of $players players: generating, then $n runs of each command"
  bench_size "$players" "$n"
  row=$(awk -v p="$players" -v n="$n" -v l="$lines" -v d="$d_wall" -v f="$f_wall" -v r="$d_rss" \
    -v pl="$prev_lines" -v pd="$prev_wall" 'BEGIN {
    printf "%8d %5d %11d %10.4f %10.4f %6.2f %10.1f %10.1f", p, n, l, d, f, d / f,
           d / l * 1e9, f / l * 1e9
    if (pl != "") printf " %10.1f", (d - pd) / (l - pl) * 1e9; else printf " %10s", "-"
    printf " %9.1f", r / 1024 }')
  table+="$row"$'\n'
  prev_lines=$lines prev_wall=$d_wall
  printf '   %d input files, %.1f MB, %d statistics lines; diamax wrote %d message lines\n' \
    "$nfiles" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$lines" "$errs"
  printf '   wall time min/max: diamax %s s, floor %s s\n' "$d_range" "$f_range"
  if [ "$players" = $main_players ]; then
    m_wall=$d_wall m_floor=$f_wall m_cpu=$d_cpu m_rss=$d_rss m_frss=$f_rss m_sums=$sums
    m_files=$nfiles m_bytes=$bytes m_season=$work/season-$players
  fi
done

echo "== records of the $main_players-player season (record_size)"
"$record_size" "$m_season" league.dat $weeks 2>/dev/null >"$m_season/record_size.out"
rec() { awk -v k="$1" '$1 == k { print $2 }' "$m_season/record_size.out"; }
r_players=$(rec players)
r_avg=$(rec block_bytes_average)
r_total=$(rec total_bytes)
printf '   block = %s (record) + %s x %s (interval records) + names: %s bytes on average\n' \
  "$(rec record_bytes)" "$(rec intervals)" "$(rec interval_bytes)" "$r_avg"

echo
echo "== scaling: time per statistics line (median wall time / batting and pitching data lines)"
printf '%8s %5s %11s %10s %10s %6s %10s %10s %10s %9s\n' players runs "stat lines" \
  "diamax s" "floor s" ratio "ns/line" "floor ns" "marginal" "peak MiB"
printf '%s' "$table"
printf '%s' "$table" | awk '{ v = $7; if (NR == 1 || v < lo) lo = v; if (NR == 1 || v > hi) hi = v }
  END { if (NR > 1) printf "   spread of diamax ns/line: largest / smallest = %.2f\n", hi / lo }'
echo "   (ns/line: median wall time / statistics lines; marginal: the extra time per extra line"
echo "   over the next smaller season, free of the costs that do not grow with the players)"

echo
echo "== outputs of the last $main_players-player run (compare them before and after a change)"
printf '%s\n' "$m_sums" | sed 's/^/   /'
printf '   diamax median CPU time (user + system): %.4f s; wc -w peak resident memory: %.1f MiB\n' \
  "$m_cpu" "$(awk -v r="$m_frss" 'BEGIN { print r / 1024 }')"

echo
echo "== $main_players players, $weeks weeks: $m_files input files, $m_bytes bytes; medians of $runs runs"
awk -v d="$m_wall" -v f="$m_floor" -v rss="$m_rss" -v n="$r_players" -v avg="$r_avg" \
  -v total="$r_total" 'BEGIN {
  mib = 1024 * 1024
  ratio = d / f
  peak = rss * 1024
  limit = 1.5 * total + 8 * mib
  printf "%-31s %.4f s\n", "diamax median wall time:", d
  printf "%-31s %.4f s\n", "floor (wc -w) median wall time:", f
  printf "%-31s %.3f\n", "ratio diamax / floor:", ratio
  printf "%-31s %.2f MiB (%d KiB, getrusage of the child)\n", "diamax peak resident memory:",
         peak / mib, rss
  printf "%-31s %.2f MiB (%d players x %.2f bytes = %d bytes)\n", "player records:",
         total / mib, n, avg, total
  printf "%-31s peak <= 1.5 x records + 8 MiB = %.2f MiB: %s\n", "memory target:",
         limit / mib, peak <= limit ? "HOLDS" : "MISSED"
  printf "%-31s ratio <= 1.0: %s\n", "ratio target:", ratio <= 1.0 ? "HOLDS" : "MISSED"
}'
