#!/usr/bin/env bash
# The season-scale benchmark of diamax. See bench/README.md.
#
#   bench/run.sh [--runs N] [--seed S] [--no-scaling] [--shape padded|terse|both] [BUILD_DIR]
#
# Builds diamax and the season generator in Release (BUILD_DIR, default build-bench at the top of
# the repository), generates 30-week seasons of 15 RotoTeams with weekly transactions into
# bench/work/, in the padded shape (aligned columns, unused columns, a position file every week)
# and the terse one (one blank between fields, only the columns diamax reads, a position file
# every fourth week), and runs diamax -f FREE.TXT -s WORK.TXT league.dat N times (default 15)
# next to wc -w over the same input files. It does this at 2,500, 5,000, 10,000 and 20,000
# players (only 20,000 with --no-scaling), prints a table per shape and ends with the targets.
# Exits 0 whether the targets hold or not; non-zero only when the benchmark could not run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)

runs=15
seed=1993
scaling=1
shape_option=both
build=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=${2-}; shift 2 || shift ;;
    --seed) seed=${2-}; shift 2 || shift ;;
    --no-scaling) scaling=0; shift ;;
    --shape) shape_option=${2-}; shift 2 || shift ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
case $runs in ''|*[!0-9]*|0) echo "run.sh: --runs needs a positive number" >&2; exit 2 ;; esac
case $seed in ''|*[!0-9]*) echo "run.sh: --seed needs an unsigned number" >&2; exit 2 ;; esac
case $shape_option in
  padded|terse) shapes=$shape_option ;;
  both) shapes="padded terse" ;;
  *) echo "run.sh: --shape needs padded, terse or both" >&2; exit 2 ;;
esac
[ -n "$build" ] || build=$repo/build-bench
mkdir -p "$build"
build=$(cd "$build" && pwd)

teams=15
weeks=30
main_players=20000
small_players=2500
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
# record_size (bench/CMakeLists.txt) links the layer libraries of the interpreter and below.
build_step cmake --build "$build" -j4 --target diamax season_generator diamax_app diamax_league \
  diamax_playerdb diamax_tree diamax_base
build_step cmake -S "$here" -B "$build/bench-tools" -DCMAKE_BUILD_TYPE=Release \
  -DDIAMAX_BUILD_DIR="$build"
build_step cmake --build "$build/bench-tools" -j4
diamax=$build/diamax
generator=$build/tools/season_generator
runner=$build/bench-tools/runner
record_size=$build/bench-tools/record_size

# ---- The second program: diamax-site ------------------------------------------------------
# When the build has a diamax-site target it is built, and when $build/diamax-site then exists,
# every season also times
#     diamax-site -o SITE league.dat
# in turn with diamax and the floor (SITE is removed before each run, outside the timing). The
# tables then gain its median, its ratio to diamax's median and the median of the ratios of the
# runs made side by side (the run of each program in the same turn), and the targets its limit.
# Without the program nothing about it is printed. Its runs must exit 0 like the others.
site=
# (The target list is read whole first: grep -q stops reading early, which pipefail would count
# as a failure of cmake.)
targets=$(cmake --build "$build" --target help 2>/dev/null || true)
if grep -qw 'diamax-site' <<<"$targets"; then
  if ! cmake --build "$build" -j4 --target diamax-site >>"$log" 2>&1; then
    echo "run.sh: diamax-site did not build (see $log); timing diamax alone" >&2
    rm -f "$build/diamax-site"
  fi
fi
[ -x "$build/diamax-site" ] && site=$build/diamax-site
# --------------------------------------------------------------------------------------------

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
# a digit but the blurb lines (whose date has digits); team and header lines have none. Prints
# their count and their average length with the line end.
stat_lines() {
  awk 'NF > 0 && $1 != "From" && toupper($1) != "BATTERS" && toupper($1) != "PITCHERS" &&
       /[0-9]/ { n++; b += length($0) + 1 }
       END { printf "%d %.1f\n", n, n ? b / n : 0 }' "$@"
}

# wall_range FILE: fastest/slowest wall time of a .runs file.
wall_range() {
  awk '{ print $1 }' "$1" | sort -g | sed -n '1p;$p' | paste -sd/
}

# The seasons of a shape are timed together, a round at a time: every round runs each season in
# turn (the smaller ones proportionally more often), so that a slow spell of the machine hits all
# sizes alike and the time per line of one size can be held against another's.

# prepare_size SHAPE PLAYERS: generates the season, lists its input files (files.list), counts
# its statistics lines (lines.txt) and runs each command once untimed: the files are then in the
# page cache for all of them.
prepare_size() {
  local shape=$1 players=$2
  local season=$work/$shape-$players
  rm -rf "$season"
  "$generator" "$season" $teams "$players" $weeks "$seed" 1 "$shape"
  cd "$season"
  local f stats=()
  input_files >files.list
  while IFS= read -r f; do
    [ -f "$f" ] || { echo "run.sh: league.dat names $f, which the generator did not write" >&2; exit 1; }
  done <files.list
  while IFS= read -r f; do stats+=("$f"); done < <(awk '$1 == "=" && NF >= 3 { print $3 }' league.dat)
  stat_lines "${stats[@]}" >lines.txt
  run_size "$shape" "$players" 1 warm-up
  : >diamax.runs
  : >floor.runs
  : >site.runs
  cd - >/dev/null
}

# run_size SHAPE PLAYERS N [warm-up]: N timed runs of each command on the season, alternated
# (appended to its .runs files; a warm-up run is not kept).
run_size() {
  local shape=$1 players=$2 n=$3 keep=${4:-keep}
  local season=$work/$shape-$players files=() f i
  cd "$season"
  while IFS= read -r f; do files+=("$f"); done <files.list
  local dcmd=("$diamax" -f FREE.TXT -s WORK.TXT league.dat)
  local fcmd=(env "LC_ALL=$floor_locale" wc -w "${files[@]}")
  local scmd=("$site" -o SITE league.dat)
  local dout=diamax.runs fout=floor.runs sout=site.runs
  if [ "$keep" = warm-up ]; then dout=/dev/null fout=/dev/null sout=/dev/null; fi
  for ((i = 0; i < n; i++)); do
    "$runner" -o report.txt -e diamax.err -- "${dcmd[@]}" >>"$dout"
    "$runner" -o wc.out -- "${fcmd[@]}" >>"$fout"
    if [ -n "$site" ]; then
      rm -rf SITE
      "$runner" -o site.out -e site.err -- "${scmd[@]}" >>"$sout"
    fi
  done
  cd - >/dev/null
}

# collect_size SHAPE PLAYERS: sets the figures of the season from its runs: d_wall f_wall s_wall
# s_pair d_cpu d_rss f_rss lines line_bytes nfiles bytes sums errs, and the ranges d_range f_range
# s_range. s_pair is the median of diamax-site's wall time / diamax's in the same turn (line i of
# site.runs was run right after line i of diamax.runs).
collect_size() {
  local shape=$1 players=$2
  local season=$work/$shape-$players files=() f
  cd "$season"
  while IFS= read -r f; do files+=("$f"); done <files.list
  nfiles=${#files[@]}
  bytes=$(cat "${files[@]}" | wc -c)
  read -r lines line_bytes <lines.txt
  if awk '$4 != 0 { bad = 1 } END { exit !bad }' diamax.runs floor.runs site.runs; then
    echo "run.sh: a run did not exit 0 (see the .runs and .err files in $season)" >&2
    exit 1
  fi
  d_wall=$(awk '{ print $1 }' diamax.runs | median)
  f_wall=$(awk '{ print $1 }' floor.runs | median)
  d_cpu=$(awk '{ print $3 }' diamax.runs | median)
  d_rss=$(awk '{ print $2 }' diamax.runs | sort -n | tail -n 1)
  f_rss=$(awk '{ print $2 }' floor.runs | sort -n | tail -n 1)
  d_range=$(wall_range diamax.runs)
  f_range=$(wall_range floor.runs)
  s_wall='' s_range='' s_pair=''
  if [ -n "$site" ]; then
    s_wall=$(awk '{ print $1 }' site.runs | median)
    s_range=$(wall_range site.runs)
    s_pair=$(paste -d' ' diamax.runs site.runs | awk '{ print $5 / $1 }' | median)
  fi
  errs=$(wc -l <diamax.err)
  sums=$(sha256sum report.txt FREE.TXT WORK.TXT)
  cd - >/dev/null
}

# prepare_empty SHAPE / run_empty SHAPE N: a data file with nothing in it, run with the same
# options as the seasons. That time is the least any run takes: starting the program, writing the
# (empty) reports and replacing the two output files; the seasons' rounds time it with them.
prepare_empty() {
  local folder=$work/$1-empty
  rm -rf "$folder"
  mkdir -p "$folder"
  : >"$folder/league.dat"
  run_empty "$1" 1 warm-up
  : >"$folder/diamax.runs"
}
run_empty() {
  local folder=$work/$1-empty n=$2 keep=${3:-keep} i out
  out=$folder/diamax.runs
  if [ "$keep" = warm-up ]; then out=/dev/null; fi
  cd "$folder"
  for ((i = 0; i < n; i++)); do
    "$runner" -o report.txt -e diamax.err -- "$diamax" -f FREE.TXT -s WORK.TXT league.dat >>"$out"
  done
  cd - >/dev/null
}

mkdir -p "$work"
printf '== seasons of %d RotoTeams, %d weeks, weekly transactions, seed %s; shapes: %s\n' \
  $teams $weeks "$seed" "$shapes"
printf '   diamax:  diamax -f FREE.TXT -s WORK.TXT league.dat  (in the season folder)\n'
printf '   floor:   LC_ALL=%s wc -w league.dat + every file it names\n' "$floor_locale"
if [ -n "$site" ]; then printf '   site:    diamax-site -o SITE league.dat\n'; fi
printf '   machine load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"

# The figures of each shape, by shape: the table rows, and those of the largest season.
declare -A table spread m_wall m_floor m_site m_pair m_cpu m_rss m_frss m_sums m_files m_bytes
declare -A r_players r_avg r_total worst_ratio worst_at empty_wall fixed_part
for shape in $shapes; do
  prev_lines='' prev_wall='' rows='' ratios=''
  # The smaller seasons run more often, so that each size gets about the same time to settle.
  declare -A per_round=()
  for players in $sizes; do
    per_round[$players]=1
    if [ "$players" -lt $main_players ]; then per_round[$players]=$((main_players / players)); fi
    echo "== $shape season of $players players: generating, then $((runs * per_round[$players])) runs of each command"
    prepare_size "$shape" "$players"
  done
  prepare_empty "$shape"
  echo "== $shape: $runs rounds over the seasons"
  for ((round = 0; round < runs; round++)); do
    for players in $sizes; do run_size "$shape" "$players" "${per_round[$players]}"; done
    run_empty "$shape" $((main_players / small_players))
  done
  if awk '$4 != 0 { bad = 1 } END { exit !bad }' "$work/$shape-empty/diamax.runs"; then
    echo "run.sh: a run on the empty data file did not exit 0 (see $work/$shape-empty)" >&2
    exit 1
  fi
  empty_wall[$shape]=$(awk '{ print $1 }' "$work/$shape-empty/diamax.runs" | median)
  for players in $sizes; do
    n=$((runs * per_round[$players]))
    collect_size "$shape" "$players"
    row=$(awk -v p="$players" -v n="$n" -v l="$lines" -v d="$d_wall" -v f="$f_wall" -v r="$d_rss" \
      -v pl="$prev_lines" -v pd="$prev_wall" -v s="$s_wall" -v sp="$s_pair" -v b="$bytes" 'BEGIN {
      printf "%8d %5d %11d %7.1f %10.4f %10.4f %6.2f %10.1f %10.1f", p, n, l, b / l, d, f, d / f,
             d / l * 1e9, f / l * 1e9
      if (pl != "") printf " %10.1f", (d - pd) / (l - pl) * 1e9; else printf " %10s", "-"
      printf " %9.1f", r / 1024
      if (s != "") printf " %10.4f %11.3f %8.3f", s, s / d, sp }')
    rows+="$row"$'\n'
    ratios+="$players $(awk -v d="$d_wall" -v f="$f_wall" 'BEGIN { printf "%.6f", d / f }')"$'\n'
    prev_lines=$lines prev_wall=$d_wall
    printf '   %d input files, %.1f MB, %d statistics lines of %s bytes on average\n' \
      "$nfiles" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$lines" "$line_bytes"
    printf '   diamax wrote %d message lines\n' "$errs"
    printf '   wall time min/max: diamax %s s, floor %s s' "$d_range" "$f_range"
    if [ -n "$site" ]; then printf ', diamax-site %s s' "$s_range"; fi
    printf '\n'
    if [ "$players" = $main_players ]; then
      m_wall[$shape]=$d_wall m_floor[$shape]=$f_wall m_site[$shape]=$s_wall m_pair[$shape]=$s_pair
      m_cpu[$shape]=$d_cpu
      m_rss[$shape]=$d_rss m_frss[$shape]=$f_rss m_sums[$shape]=$sums
      m_files[$shape]=$nfiles m_bytes[$shape]=$bytes
    fi
  done
  table[$shape]=$rows
  spread[$shape]=$(printf '%s' "$rows" | awk '{ v = $8; if (NR == 1 || v < lo) lo = v;
    if (NR == 1 || v > hi) hi = v } END { if (NR > 1) printf "%.3f", hi / lo }')
  # The smallest season's time less its lines at the marginal cost of the next size.
  fixed_part[$shape]=$(printf '%s' "$rows" | awk 'NR == 1 { d = $5; l = $3 }
    NR == 2 { printf "%.4f", d - l * $10 / 1e9 }')
  read -r at worst < <(printf '%s' "$ratios" |
    awk '{ if (NR == 1 || $2 > w) { p = $1; w = $2 } } END { print p, w }')
  worst_at[$shape]=$at worst_ratio[$shape]=$worst

  season=$work/$shape-$main_players
  echo "== records of the $shape $main_players-player season (record_size)"
  "$record_size" "$season" league.dat $weeks 2>/dev/null >"$season/record_size.out"
  rec() { awk -v k="$1" '$1 == k { print $2 }' "$season/record_size.out"; }
  r_players[$shape]=$(rec players)
  r_avg[$shape]=$(rec block_bytes_average)
  r_total[$shape]=$(rec total_bytes)
  printf '   block = %s (record) + %s x %s (interval records) + names: %s bytes on average\n' \
    "$(rec record_bytes)" "$(rec intervals)" "$(rec interval_bytes)" "${r_avg[$shape]}"
done

for shape in $shapes; do
  echo
  echo "== $shape: time per statistics line (median wall time / batting and pitching data lines)"
  printf '%8s %5s %11s %7s %10s %10s %6s %10s %10s %10s %9s' players runs "stat lines" \
    "B/line" "diamax s" "floor s" ratio "ns/line" "floor ns" "marginal" "peak MiB"
  if [ -n "$site" ]; then printf ' %10s %11s %8s' "site s" "site/diamax" "paired"; fi
  printf '\n%s' "${table[$shape]}"
  if [ -n "${spread[$shape]}" ]; then
    printf '   spread of diamax ns/line: largest / smallest = %.2f\n' "${spread[$shape]}"
    printf '   part of a run that does not grow with the players: about %.1f ms (the smallest\n' \
      "$(awk -v f="${fixed_part[$shape]}" 'BEGIN { print f * 1e3 }')"
    printf '   season less its lines at the next size'"'"'s marginal cost)\n'
  fi
  printf '   a run on an empty data file, with -f and -s: %.1f ms (median of %d)\n' \
    "$(awk -v e="${empty_wall[$shape]}" 'BEGIN { print e * 1e3 }')" \
    "$(wc -l <"$work/$shape-empty/diamax.runs")"
done
echo "   (B/line: input bytes of all files diamax reads per statistics line; ns/line: median wall"
echo "   time / statistics lines; marginal: the extra time per extra line over the next smaller"
echo "   season, free of the costs that do not grow with the players)"
if [ -n "$site" ]; then
  echo "   (site s: diamax-site's median wall time; site/diamax: site s / diamax s; paired: the"
  echo "   median of diamax-site's wall time / diamax's over the runs made in the same turn)"
fi

echo
echo "== outputs of the last $main_players-player run (compare them before and after a change)"
for shape in $shapes; do
  echo "   $shape:"
  printf '%s\n' "${m_sums[$shape]}" | sed 's/^/     /'
  printf '     diamax median CPU time (user + system): %.4f s\n' "${m_cpu[$shape]}"
  printf '     wc -w peak resident memory: %.1f MiB\n' \
    "$(awk -v r="${m_frss[$shape]}" 'BEGIN { print r / 1024 }')"
done
# Both shapes carry the same season, and the last position file holds every position, so
# diamax must write the same reports from either.
if [ "$shapes" = "padded terse" ]; then
  if [ "${m_sums[padded]}" = "${m_sums[terse]}" ]; then
    echo "   the two shapes give the same outputs"
  else
    echo "   the two shapes give DIFFERENT outputs (they carry the same season)"
  fi
fi

for shape in $shapes; do
  echo
  printf '== %s, %d players, %d weeks: %d input files, %d bytes; medians of %d runs\n' "$shape" \
    $main_players $weeks "${m_files[$shape]}" "${m_bytes[$shape]}" "$runs"
  awk -v d="${m_wall[$shape]}" -v f="${m_floor[$shape]}" -v rss="${m_rss[$shape]}" \
    -v n="${r_players[$shape]}" -v avg="${r_avg[$shape]}" -v total="${r_total[$shape]}" \
    -v s="${m_site[$shape]}" -v sp="${m_pair[$shape]}" 'BEGIN {
    mib = 1024 * 1024
    printf "%-31s %.4f s\n", "diamax median wall time:", d
    printf "%-31s %.4f s\n", "floor (wc -w) median wall time:", f
    printf "%-31s %.3f\n", "ratio diamax / floor:", d / f
    if (s != "") {
      printf "%-31s %.4f s (%.3f x diamax)\n", "diamax-site median wall time:", s, s / d
      printf "%-31s %.3f\n", "diamax-site / diamax, paired:", sp
    }
    printf "%-31s %.2f MiB (%d KiB, getrusage of the child)\n", "diamax peak resident memory:",
           rss * 1024 / mib, rss
    printf "%-31s %.2f MiB (%d players x %.2f bytes = %d bytes)\n", "player records:",
           total / mib, n, avg, total
  }'
done

# The targets: the ratio on the terse 20,000-player season and on every padded season, the
# peak memory of each shape's 20,000-player season, and the time per line from 2,500 to 20,000
# players on each shape.
echo
echo "== targets"
verdict() { if [ "$1" = 1 ]; then echo HOLDS; else echo MISSED; fi; }
for shape in $shapes; do
  if [ "$shape" = terse ]; then
    ok=$(awk -v d="${m_wall[terse]}" -v f="${m_floor[terse]}" 'BEGIN { print d / f <= 1.0 }')
    printf '   %-7s ratio <= 1.0 at %d players: %.3f: %s\n' terse $main_players \
      "$(awk -v d="${m_wall[terse]}" -v f="${m_floor[terse]}" 'BEGIN { print d / f }')" \
      "$(verdict "$ok")"
  else
    ok=$(awk -v w="${worst_ratio[padded]}" 'BEGIN { print w <= 0.7 }')
    printf '   %-7s ratio <= 0.7 at every size: largest %.2f (%d players): %s\n' padded \
      "${worst_ratio[padded]}" "${worst_at[padded]}" "$(verdict "$ok")"
  fi
done
for shape in $shapes; do
  awk -v sh="$shape" -v p=$main_players -v rss="${m_rss[$shape]}" -v total="${r_total[$shape]}" \
    'BEGIN { mib = 1024 * 1024; peak = rss * 1024; limit = 1.5 * total + 8 * mib
    printf "   %-7s peak memory <= 1.5 x records + 8 MiB = %.2f MiB at %d players: %.2f MiB: %s\n",
           sh, limit / mib, p, peak / mib, peak <= limit ? "HOLDS" : "MISSED" }'
done
# diamax-site's whole run against diamax's on the same files, run by run.
if [ -n "$site" ]; then
  for shape in $shapes; do
    ok=$(awk -v r="${m_pair[$shape]}" 'BEGIN { print r <= 1.5 }')
    printf '   %-7s diamax-site <= 1.5 x diamax at %d players: %.3f paired (%.3f of the medians): %s\n' \
      "$shape" $main_players "${m_pair[$shape]}" \
      "$(awk -v s="${m_site[$shape]}" -v d="${m_wall[$shape]}" 'BEGIN { print s / d }')" \
      "$(verdict "$ok")"
  done
fi
for shape in $shapes; do
  if [ -n "${spread[$shape]}" ]; then
    ok=$(awk -v s="${spread[$shape]}" 'BEGIN { print s <= 1.25 }')
    printf '   %-7s ns/line flat within 25%% from %d to %d players: largest / smallest %.2f: %s\n' \
      "$shape" $small_players $main_players "${spread[$shape]}" "$(verdict "$ok")"
  else
    printf '   %-7s ns/line flat within 25%%: not measured (--no-scaling)\n' "$shape"
  fi
done
