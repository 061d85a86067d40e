#!/usr/bin/env bash
# compare_site_builds.sh: runs two builds of diamax-site over the same seasons and checks that they
# agree byte for byte: standard output, standard error, exit status and the whole site folder
# (every file's bytes, the names, kinds and permissions of everything in it).
#
#   tools/compare_site_builds.sh [--base REF] [--candidate REF] [--jobs J] [--quick] [--keep]
#
#   --base REF       the build to compare against: any git ref (default HEAD)
#   --candidate REF  the build under test: any git ref (default: the working tree as it is,
#                    uncommitted edits included)
#   --jobs J         seasons handled at once (default 4)
#   --quick          leave out the 20,000-player seasons
#   --keep           keep the seasons and every output for inspection
#
# Each ref is exported with git archive (the working tree is never touched) and built in Release,
# diamax-site only (and season_generator for the base), under
# ${TMPDIR:-/tmp}/diamax-site-compare/builds/COMMIT, and kept for later runs; the working tree is
# copied there and rebuilt incrementally. The seasons are the sample season of examples/ and
# seasons from the base build's generator, padded and terse, from 1 team and 1 week to 15 teams,
# 20,000 players and 52 weeks. Some run as generated, some with names made hostile in every file
# (bytes 0x80 to 0x9F, valid and broken UTF-8, & < > " ' and controls, commas and quotes in team
# names), some with a fault (a missing statistics file, a missing data file, a bad option) and one
# over an old site, which the new one replaces.
#
# Prints one line per differing run with the first lines of the difference, then "N runs, M
# differ". Exit status: 0 all agree, 1 some differ, 2 a usage, build or harness error.

# The season jobs are started through spawn, which shellcheck does not follow.
# shellcheck disable=SC2317
# shellcheck source=tools/compare_common.sh
. "$(dirname "${BASH_SOURCE[0]}")/compare_common.sh"

base_ref=HEAD
candidate_ref=
jobs=4
quick=0
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --base) [ $# -ge 2 ] || die "--base needs a ref"; base_ref=$2; shift 2 ;;
    --candidate) [ $# -ge 2 ] || die "--candidate needs a ref"; candidate_ref=$2; shift 2 ;;
    --jobs) [ $# -ge 2 ] || die "--jobs needs a number"; jobs=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) die "unknown argument: $1 (see --help)" ;;
  esac
done
case $jobs in ''|*[!0-9]*|0) die "--jobs needs a positive number" ;; esac
need_tools cmake git tar timeout diff cmp find

start_work diamax-site-compare
start=$SECONDS
build_sides diamax-site
mkdir -p "$work/results"

# The seasons: NAME TEAMS PLAYERS WEEKS SEED TRANSACTIONS SHAPE VARIANT ("sample" for the one of
# examples/). The variants: plain, hostile (names with odd bytes), nostats (a statistics file
# missing), nodata (a data file that does not exist), badopt (an unknown option), oldsite (an
# old site in the target folder).
plan=(
  "sample - - - - - - plain"
  "sample-hostile - - - - - - hostile"
  "g1 1 40 1 5 1 padded plain"
  "g2 2 80 3 11 1 terse plain"
  "g3 4 400 12 7 1 terse hostile"
  "g4 6 300 31 9 0 padded plain"
  "g5 8 1000 52 3 1 terse plain"
  "g6 12 600 1 21 1 padded hostile"
  "g7 15 2500 30 1993 1 padded plain"
  "g8 15 2500 30 1993 1 terse hostile"
  "g9 10 5000 20 42 0 terse plain"
  "g10 15 3000 10 77 1 padded nostats"
  "g11 3 200 5 13 1 terse nodata"
  "g12 3 200 5 13 1 padded badopt"
  "g13 5 500 8 17 1 terse oldsite"
)
if [ "$quick" = 0 ]; then
  plan+=("big-padded 15 20000 30 1993 1 padded plain" "big-terse 15 20000 30 1993 1 terse plain"
         "big-terse-hostile 15 20000 30 31 1 terse hostile")
fi

# hostile DIR: gives names odd bytes in every file of the season alike, so that the same players
# keep them week after week: Windows-1252 bytes, UTF-8 (valid and cut short), Latin-1, markup
# and quoting characters, controls; commas and quotes in the league's and teams' names.
hostile() {
  local f names=(
    's/\(^\| \)Ab/\1A\x93b\x94/g' 's/\(^\| \)Ba/\1B\xC3\xA9a/g' 's/\(^\| \)Ca/\1C\xFFa/g'
    's/\(^\| \)Da/\1D\&amp;a/g' 's/\(^\| \)Ea/\1E<i>a/g' 's/\(^\| \)Fa/\1F"a/g'
    "s/\\(^\\| \\)Ga/\\1G'a/g" 's/\(^\| \)Ha/\1H\x7Fa\x01/g' 's/\(^\| \)Ja/\1J\x80\x9F\xE2\x82\xACa/g'
    's/\(^\| \)Ka/\1K\xE2\x82a\xC3/g' 's/\(^\| \)Ma/\1M,a\r/g')
  # In the weekly files only the players' lines (they hold figures), not the teams' headings.
  for f in "$1"/*.sta "$1"/*.pos; do sed -i "${names[@]/#/-e/[0-9]/}" "$f"; done
  sed -i "${names[@]/#/-e}" "$1/league.dat"
  sed -i -e 's/^\(team [^ ]*\) \(.*\)$/\1 \2, "the \x80 \xE9 \xC3\xA9" <b>\&/' \
    -e 's/^\(owner [^ ]*\) \(.*\)$/\1 \2 \x85 \xF0\x9F\x98\x80 '"'"'x'"'"'/' \
    -e 's/^\(league .*\)$/\1 "\x96" \& <script>/' "$1/league.dat"
}

# run_side SIDE DIR ARGS...: runs that side's diamax-site in DIR; keeps standard output and
# error, exit status, the folder SITE it made, and a listing of that folder's entries.
run_side() {
  local side=$1 d=$2 out=$work/results/$name/$1 status=0
  shift 2
  mkdir -p "$out"
  [ "$variant" != oldsite ] || { rm -rf "$d/SITE"; cp -a "$d/old-site" "$d/SITE"; }
  (cd "$d" && PATH="$work/bin-$side:$PATH" timeout -k 5 300 diamax-site "$@" \
      </dev/null >"$out/stdout" 2>"$out/stderr") || status=$?
  echo "$status" >"$out/status"
  if [ -e "$d/SITE" ]; then
    mv "$d/SITE" "$out/SITE"
    (cd "$out/SITE" && find . -printf '%P %y %m\n' | sort) >"$out/listing"
  else
    : >"$out/listing"
  fi
  # Nothing but SITE may be left beside the data (no temporary folders).
  (cd "$d" && ls -A) >"$out/left"
}

# excerpt A B: the first lines of the difference of two files, control bytes made visible.
excerpt() { diff -a "$1" "$2" | cat -v | head -n 8 | cut -c 1-150 | sed 's/^/      /' || true; }

season_job() {
  local name=$1 t=$2 p=$3 w=$4 seed=$5 x=$6 shape=$7 variant=$8 d args f
  d=$work/seasons/$name
  mkdir -p "$work/seasons"
  if [ "$t" = - ]; then
    mkdir -p "$d"
    cp "$repo"/examples/league.dat "$repo"/examples/*.sta "$repo"/examples/*.pos "$d/"
  else
    "$gen" "$d" "$t" "$p" "$w" "$seed" "$x" "$shape" >/dev/null
  fi
  args=(-o SITE league.dat)
  [ "$w" = - ] || [ "$w" -le 30 ] || args=(-w "$w" -o SITE league.dat)
  case $variant in
    plain) ;;
    hostile) hostile "$d" ;;
    nostats) rm -f "$d/week05.sta" ;;
    nodata) args=(-o SITE league.dat nosuch.dat) ;;
    badopt) args=(-q -o SITE league.dat) ;;
    oldsite) mkdir -p "$d/old-site/teams"; echo old >"$d/old-site/index.html"
             echo old >"$d/old-site/teams/OLD.html" ;;
  esac
  run_side base "$d" "${args[@]}"
  run_side cand "$d" "${args[@]}"
  local b=$work/results/$name/base c=$work/results/$name/cand items=()
  for f in stdout stderr status listing left; do
    if ! cmp -s "$b/$f" "$c/$f"; then
      items+=("$f")
      { echo "    $f (< base, > candidate):"; excerpt "$b/$f" "$c/$f"; } >>"$work/results/$name/details"
    fi
  done
  if [ -d "$b/SITE" ] && [ -d "$c/SITE" ] && ! diff -r -q "$b/SITE" "$c/SITE" >/dev/null 2>&1; then
    items+=(files)
    # (diff exits 1 on a difference, which is what is looked for here.)
    { diff -r -q "$b/SITE" "$c/SITE" 2>&1 || true; } | head -n 5 | sed 's/^/    /' \
      >>"$work/results/$name/details"
    while read -r f; do
      { echo "    $f:"; excerpt "$b/SITE/$f" "$c/SITE/$f"; } >>"$work/results/$name/details"
    done < <({ diff -r -q "$b/SITE" "$c/SITE" 2>/dev/null || true; } |
             awk -v n=$((${#b} + 7)) '/^Files / { print substr($2, n) }' | head -n 3)
  fi
  local IFS=' '
  echo "$name ($variant, $(cat "$b/status")): ${items[*]}" >"$work/results/$name/verdict"
  [ "$keep" = 1 ] || rm -rf "$d"
}

echo "== ${#plan[@]} seasons, $jobs at a time, in $work"
for entry in "${plan[@]}"; do
  read -r name t p w seed x shape variant <<<"$entry"
  mkdir -p "$work/results/$name"
  spawn "$work/results/$name/log" season_job "$name" "$t" "$p" "$w" "$seed" "$x" "$shape" "$variant"
done
spawn_wait

runs=0 differ=0 broken=0
for entry in "${plan[@]}"; do
  read -r name _ <<<"$entry"
  runs=$((runs + 1))
  if [ ! -e "$work/results/$name/verdict" ]; then
    broken=1
    echo "ERROR $name did not finish:"
    tail -n 5 "$work/results/$name/log" | sed 's/^/    /'
    continue
  fi
  verdict=$(cat "$work/results/$name/verdict")
  if [ -n "${verdict##*: }" ]; then
    differ=$((differ + 1))
    echo "DIFFER $verdict"
    cat "$work/results/$name/details"
  else
    echo "same   ${verdict%: }"
  fi
done
echo "base: $base_ref (${base_hash:0:12}); candidate: $cand_label"
echo "$runs runs, $differ differ; time: $((SECONDS - start)) s"
if [ "$broken" = 1 ]; then harness_error=1; echo "kept for inspection: $work"; exit 2; fi
[ "$keep" = 0 ] || echo "kept: $work"
[ "$differ" = 0 ]
