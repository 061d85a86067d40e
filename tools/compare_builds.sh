#!/usr/bin/env bash
# compare_builds.sh: runs two builds of diamax over the same generated seasons, sound and faulty,
# and checks that they agree byte for byte: standard output, standard error, exit status and the
# free-agent list and worksheet (FREE.TXT, WORK.TXT: present or absent, and their bytes).
#
#   tools/compare_builds.sh [--base REF] [--candidate REF | --candidate-dir DIR] [--seasons N]
#                           [--jobs J] [--keep] [--expect-differ PATTERN]...
#
#   --base REF              the build to compare against: any git ref (default e60ee28)
#   --candidate REF         the build under test: any git ref (default: the working tree as it is,
#                           uncommitted edits included)
#   --candidate-dir DIR     take the diamax already built in DIR as the build under test
#   --seasons N             how many seasons to generate (default 60; the first ones are the
#                           extremes: 1 team, 1 week, 52 weeks, 10,000 to 30,000 players)
#   --jobs J                seasons handled at once (default: nproc)
#   --keep                  keep the seasons and every output for inspection
#   --expect-differ PATTERN runs whose name matches the shell glob PATTERN may differ (a deliberate
#                           change of behaviour): reported, but they do not fail; repeatable
#
# Each ref is exported with git archive (the working tree and the repository's worktrees are never
# touched) and built in Release, diamax only (and season_generator for the base), under
# ${TMPDIR:-/tmp}/diamax-compare/builds/COMMIT; such a build is kept and reused by later runs. The
# working tree is copied to the same place and rebuilt incrementally. Every season comes from the
# base build's generator, so both sides read the same bytes. Each season is run as generated, then
# with a few variants: options (-i, -v1..-v6, -w values, bad options) and faults made in a copy of
# it (cut, empty, junk or missing statistics files, headers missing a column, non-digit fields,
# CRLF line ends, garbage, over-long lines and unknown commands in league.dat, extra slot lines, a
# directory or a missing file as data file, league.dat split in two). A run is named
# SEASON/VARIANT, for example s03-t4-p400-w52-r77977-x1-terse/opt-slash: 4 RotoTeams, 400 players,
# 52 weeks, generator seed 77977, transactions on, the terse shape of the weekly files (every other
# season, when the base build's generator has it; the others are padded). Runs on faulty seasons may fail; both sides must
# fail alike. The free memory that -v3 and above print ("Coreleft:") is the only output not
# compared, since it changes from one run to the next.
#
# Prints one line per differing run (which outputs differ, then the first lines of each diff) and
# "N runs, M differ". Exit status: 0 all runs agree (or differ only as expected), 1 some differ,
# 2 a usage, build or harness error. Remove ${TMPDIR:-/tmp}/diamax-compare to drop the cache.

# The awk programs are written in single quotes, their $ fields are awk's own.
# shellcheck disable=SC2016
# The season jobs are started through spawn, which shellcheck does not follow.
# shellcheck disable=SC2317
# shellcheck source=tools/compare_common.sh
. "$(dirname "${BASH_SOURCE[0]}")/compare_common.sh"

base_ref=e60ee28
candidate_ref=
candidate_dir=
seasons=60
jobs=$(nproc 2>/dev/null || echo 2)
keep=0
expect=()
need_value() { [ $# -ge 2 ] || die "$1 needs a value (see --help)"; }
while [ $# -gt 0 ]; do
  case $1 in
    --base) need_value "$@"; base_ref=$2; shift 2 ;;
    --candidate) need_value "$@"; candidate_ref=$2; shift 2 ;;
    --candidate-dir) need_value "$@"; candidate_dir=$2; shift 2 ;;
    --seasons) need_value "$@"; seasons=$2; shift 2 ;;
    --jobs) need_value "$@"; jobs=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --expect-differ) need_value "$@"; expect+=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) die "unknown argument: $1 (see --help)" ;;
  esac
done
case $seasons in ''|*[!0-9]*|0) die "--seasons needs a number from 1 to 999" ;; esac
[ "$seasons" -le 999 ] || die "--seasons needs a number from 1 to 999"
case $jobs in ''|*[!0-9]*|0) die "--jobs needs a positive number" ;; esac
[ -z "$candidate_ref" ] || [ -z "$candidate_dir" ] ||
  die "--candidate and --candidate-dir exclude each other"
need_tools cmake git tar timeout diff cmp

start_work diamax-compare
run_timeout=120  # seconds for one run of diamax; a hang shows as status 124

start=$SECONDS
build_sides diamax
mkdir -p "$work/seasons" "$work/results" "$work/logs"

# ---------------------------------------------------------------------------------------------
# Seasons

# The seasons: "TEAMS PLAYERS WEEKS TRANSACTIONS", the extremes first, then drawn from a fixed
# sequence so that every run of the script makes the same ones.
fixed_seasons=(
  "2 80 3 1" "1 40 1 0" "15 12000 30 1" "4 400 52 1" "12 600 1 1" "6 300 31 0"
  "10 10000 20 0" "3 200 40 1" "15 30000 4 1" "8 11000 26 1" "1 60 30 1" "15 600 2 0")
# The terse shape (one blank between fields, only the columns read, position files in some
# weeks): a generator that has it names it in the header of its league.dat.
terse_ok=0
probe=$(mktemp -d)
if "$gen" "$probe/s" 1 40 1 1 0 terse >/dev/null 2>&1 && grep -q ' terse$' "$probe/s/league.dat"; then
  terse_ok=1
fi
rm -rf "$probe"
plan=()
lcg=20240601
draw() {  # next number of the sequence, into $r
  lcg=$(((lcg * 1103515245 + 12345) % 2147483648))
  r=$((lcg / 16))
}
for ((i = 0; i < seasons; i++)); do
  draw
  seed=$((r % 100000))
  if ((i < ${#fixed_seasons[@]})); then
    read -r t p w x <<<"${fixed_seasons[i]}"
  else
    draw; t=$((1 + r % 15))
    draw
    if ((r % 10 < 7)); then p=$((40 * t + r / 10 % 1500)); else p=$((40 * t + r / 10 % 5000)); fi
    draw
    if ((r % 7 == 0)); then w=$((31 + r / 7 % 22)); elif ((r % 11 == 0)); then w=1
    else w=$((1 + r / 7 % 30)); fi
    draw; x=$((r % 2))
  fi
  # Every other season in the terse shape, when the generator has it.
  shape=padded
  if ((terse_ok && i % 2 == 1)); then shape=terse; fi
  plan+=("$(printf 's%02d-t%d-p%d-w%d-r%d-x%d-%s' "$i" "$t" "$p" "$w" "$seed" "$x" "$shape") $t $p $w $seed $x $shape")
done

# The variants; each season runs as generated ("plain") and in per_season of these, taken in a
# stride through the list so that each one meets seasons of every shape.
kinds=(
  opt-i opt-v1 opt-v2 opt-v3 opt-v4 opt-v5 opt-v6 opt-w0 opt-wless opt-wmore opt-wjunk opt-wneg
  opt-wbig opt-wsep opt-twice opt-slash opt-bad opt-V opt-noarg opt-nodata
  stats-cut stats-empty stats-junk stats-junk-mid stats-missing stats-dir pos-missing
  oposf-missing bhdr-missing phdr-missing poshdr-missing nondigit nondigit-last short-lines
  dat-garbage dat-long dat-commands dat-dir dat-missing dat-twice two-files slot-extra
  crlf-dat crlf-all out-unwritable early-moves mid-season fa-names stats-quoted stats-wide
  stats-case)
per_season=4
# The stride below walks the whole list only while its length is not a multiple of 7.
[ $((${#kinds[@]} % 7)) -ne 0 ] || die "the number of variants must not be a multiple of 7"

# rewrite FILE CMD...: replaces FILE by the output of CMD reading it. The result is a new file:
# a variant's folder shares the generated files through hard links, which must stay intact.
rewrite() {
  local f=$1
  shift
  "$@" <"$f" >"$f.new"
  mv "$f.new" "$f"
}
# splice FILE LINE: puts standard input into FILE before line LINE (past the end: appends).
splice() {
  { head -n "$(($2 - 1))" "$1"; cat; tail -n "+$2" "$1"; } >"$1.new"
  mv "$1.new" "$1"
}

# junk COUNT SEED: COUNT lines of random bytes (any but the newline, NUL now and then), of 0 to
# 300 bytes, with the separators, quotes and backslashes of the data files more often.
junk() {
  local n=$1 s=$2 i j len b fmt hex seps=$' ,:"\\\t;#\''
  for ((i = 0; i < n; i++)); do
    s=$(((s * 1103515245 + 12345) % 2147483648)); len=$((s / 8 % 301))
    fmt=
    for ((j = 0; j < len; j++)); do
      s=$(((s * 1103515245 + 12345) % 2147483648)); b=$((s / 65536 % 320))
      if ((b >= 256)); then printf -v b '%d' "'${seps:b % ${#seps}:1}"; fi
      ((b != 10)) || b=32
      ((b != 0 || s % 7 == 0)) || b=46
      if ((b == 37)); then fmt+=%%; else printf -v hex '\\x%02x' "$b"; fmt+=$hex; fi
    done
    # shellcheck disable=SC2059  # the format is built of escapes on purpose
    printf "$fmt\n"
  done
}

# field LEAGUE AWK: the first output of an awk program over the data file.
field() { awk "$2" "$1/league.dat"; }
# week_file DIR WEEK COLUMN: the file named in column 3 (statistics) or 4 (positions) of the
# WEEK-th "=" line; when that line names none (terse seasons have position files in some weeks
# only), the one of the nearest earlier "=" line that does, else of the first later one.
week_file() {
  awk -v m="$2" -v c="$3" '$1 == "=" { ++n; if ($c != "") { if (n <= m || f == "") f = $c
                                                             if (n >= m) exit } }
                           END { print f }' "$1/league.dat"
}

# prepare KIND DIR: makes the variant's faults in DIR (a copy of the season) and sets args,
# diamax's command line. Uses the season's t, p, w, seed of the caller.
prepare() {
  local kind=$1 d=$2 wopt=() m f col cols n team pkey pkey2 ppkey long
  ((w <= 30)) || wopt=("-w$w")
  args=("${wopt[@]}" -f FREE.TXT -s WORK.TXT league.dat)
  m=$((1 + seed % w))  # the week whose files get the fault
  team=$(field "$d" '$1 == "team" { print $2; exit }')
  pkey=$(field "$d" '$1 == "add" { print $3, $4; exit }')
  pkey2=$(field "$d" '$1 == "add" && ++n == 5 { print $3, $4; exit }')
  ppkey=$(field "$d" '$1 == "add" && $5 == "P" { print $3, $4; exit }')
  case $kind in
    plain) ;;
    opt-i) args=(-i "${args[@]}") ;;
    opt-v[1-6]) args=("-${kind#opt-}" "${args[@]}") ;;
    opt-w0) args=(-w0 -f FREE.TXT -s WORK.TXT league.dat) ;;
    opt-wless) args=("-w$((w - 1))" -f FREE.TXT -s WORK.TXT league.dat) ;;
    opt-wmore) args=(-w52 -f FREE.TXT -s WORK.TXT league.dat) ;;
    opt-wjunk) args=(-wxyz -f FREE.TXT -s WORK.TXT league.dat) ;;
    opt-wneg) args=(-w-3 -f FREE.TXT -s WORK.TXT league.dat) ;;
    opt-wbig) args=(-w65588 -f FREE.TXT -s WORK.TXT league.dat) ;;  # 52 in 16 bits
    opt-wsep) args=(-w "$((w > 30 ? w : 35))" -f FREE.TXT -s WORK.TXT league.dat) ;;
    opt-twice) args=(-w5 "-w$((w > 30 ? w : 30))" -i -i -f OTHER.TXT -f FREE.TXT -s WORK.TXT
                     league.dat) ;;
    opt-slash) args=(/i /v2 /w52 /f FREE.TXT /sWORK.TXT league.dat) ;;
    opt-bad) args=(-q "${args[@]}") ;;
    opt-V) args=(-V "${args[@]}") ;;
    opt-noarg) args=(-i "${wopt[@]}" -f) ;;
    opt-nodata) args=(-i "${wopt[@]}" -f FREE.TXT -s WORK.TXT) ;;
    stats-cut)
      f=$d/$(week_file "$d" "$m" 3)
      n=$(($(wc -c <"$f") * (15 + seed % 70) / 100))
      ((n > 0)) || n=1
      # Back off until the last byte kept is not a newline: the file ends inside a line.
      while ((n > 1)) && [ -z "$(head -c "$n" "$f" | tail -c 1)" ]; do n=$((n - 1)); done
      rewrite "$f" head -c "$n" ;;
    stats-empty) f=$d/$(week_file "$d" "$m" 3); rm "$f"; : >"$f" ;;
    stats-junk)
      f=$d/$(week_file "$d" "$m" 3)
      { head -n 40 "$f" | tr 'A-Za-z0-9' 'N-ZA-Mn-za-m3-90-2'; junk 40 "$seed"; } >"$f.new"
      mv "$f.new" "$f" ;;
    stats-junk-mid)
      f=$d/$(week_file "$d" "$m" 3)
      junk 12 "$seed" | splice "$f" "$((4 + seed % 30))" ;;
    stats-missing) rm "$d/$(week_file "$d" "$m" 3)" ;;
    stats-dir) f=$d/$(week_file "$d" "$m" 3); rm "$f"; mkdir "$f" ;;
    pos-missing) rm "$d/$(week_file "$d" "$m" 4)" ;;
    oposf-missing) rm "$d/$(field "$d" 'tolower($1) == "oposf" { print $2; exit }')" ;;
    bhdr-missing)
      # The first team's batting header loses a column.
      cols=(AB H 2B 3B HR BB RBI SB CS); col=${cols[seed % ${#cols[@]}]}
      f=$d/$(week_file "$d" "$m" 3)
      rewrite "$f" sed -E "0,/^BATTERS/ s/^(BATTERS.*) +$col( |\$)/\\1\\2/" ;;
    phdr-missing)
      # Every pitching header of the last week loses a column.
      cols=(INN ER BB H W L SV); col=${cols[seed % ${#cols[@]}]}
      f=$d/$(week_file "$d" "$w" 3)
      rewrite "$f" sed -E "s/^(PITCHERS.*) +$col( |\$)/\\1\\2/" ;;
    poshdr-missing)
      cols=(C 1B 2B 3B SS OF DH); col=${cols[seed % ${#cols[@]}]}
      f=$d/$(week_file "$d" "$m" 4)
      rewrite "$f" sed -E "s/^(PLAYER.*) +$col( |\$)/\\1\\2/" ;;
    nondigit)
      # Non-digits in a few counted fields (counted from the end of the line, since a batter
      # may lack his first name) of one week's statistics and position files: RBI or W, 2B or
      # INN, SB or L, and DH.
      f=$d/$(week_file "$d" "$m" 3)
      rewrite "$f" awk '/[0-9]/ && NF >= 10 && $1 != "From" && $1 != "BATTERS" && $1 != "PITCHERS" {
                          if (NR % 23 == 5) $(NF - 3) = $(NF - 3) "x";
                          else if (NR % 23 == 11 && $(NF - 7) ~ /\./) sub(/\.[0-9]/, ".y", $(NF - 7));
                          else if (NR % 23 == 11) $(NF - 7) = "-" $(NF - 7);
                          else if (NR % 23 == 17) $(NF - 2) = "O" substr($(NF - 2), 2) }
                        { print }'
      f=$d/$(week_file "$d" "$m" 4)
      rewrite "$f" awk 'NR % 19 == 7 && $1 != "PLAYER" { sub(/[0-9]+$/, "1O") } { print }' ;;
    nondigit-last)
      # A letter in the saves of the file's last data line, a pitcher's, which rejects the file.
      f=$d/$(week_file "$d" "$m" 3)
      awk 'FNR == NR { if (/[0-9]/ && $1 != "From") last = FNR; next }
           FNR == last && NF >= 3 { $(NF - 1) = $(NF - 1) "z" } { print }' "$f" "$f" >"$f.new"
      mv "$f.new" "$f" ;;
    short-lines)
      # Data lines without their last three fields, with the name alone, or cut after five.
      f=$d/$(week_file "$d" "$m" 3)
      rewrite "$f" awk '/[0-9]/ && NF >= 10 && $1 != "From" && $1 != "BATTERS" && $1 != "PITCHERS" {
                          if (NR % 29 == 7) NF -= 3;
                          else if (NR % 29 == 19) $0 = $1 " " $2;
                          else if (NR % 29 == 23) NF = 5 }
                        { print }' ;;
    dat-garbage)
      n=$(grep -n -m 1 '^=' "$d/league.dat" | cut -d: -f1)
      junk 15 "$seed" | splice "$d/league.dat" "$n"
      { junk 25 "$((seed + 1))"; printf ',,,::: \t ,\n"\n\\\n'"'"'x y'"'"' "z\nrelease %s W' \
          "$team $pkey"; } | splice "$d/league.dat" 999999999 ;;
    dat-long)
      long=$(printf 'x%.0s' {1..150})
      n=$(grep -n -m 1 '^=' "$d/league.dat" | cut -d: -f1)
      {
        echo "league $long"
        echo "owner $team $(printf 'Name%d ' {1..40})"
        printf '%97s team LATE Past the cut\n' ''
        printf 'team LONG %s\n' "$(printf 'Word%d ' {1..25})"
        echo "# $(printf 'c%.0s' {1..5000})"
      } | splice "$d/league.dat" "$n"
      {
        echo "add $team $pkey UT 50 a $(printf 'W%d ' {1..30})"
        echo "status $pkey $(printf '%090d' 0) INJ 05/05"
        echo "hide $(printf 'Q%.0s' {1..100000}) X"
        echo "claim,$team:${pkey2// /,},,OF"
        echo "release $team $pkey W extra words here"
        printf '%s\t%s\t\t%s\n' status "$pkey2" DTD
      } | splice "$d/league.dat" 999999999 ;;
    dat-commands)
      # Unknown, ambiguous, abbreviated and short commands before the last week, where their
      # effects still show.
      n=$(grep -n '^=' "$d/league.dat" | tail -n 1 | cut -d: -f1)
      cat <<EOF | splice "$d/league.dat" "$n"
frobnicate $team now
a
c $team
m $pkey
re $team $pkey
s
o $team
t
xyzzy plugh
ad $team
cl $team $pkey
release
activate $team
status
sl
LEAGUE Extra Words Added
TEA NEWT Late Team
OWN NEWT Late Owner
team LONGKEY Team With A Long Key
HID $pkey
hide NOSUCH X
status $pkey DL
status $pkey INJURED 12/31/93
status $pkey2
move $team $pkey ZZ
move $team $pkey UT
reserve $team $pkey
activate $team $pkey
activate $team $pkey2
reserve $team $ppkey
release $team NOSUCH X W
claim $team NOSUCH X P Nobody Known
claim NOTM $pkey P
create ROOKIE R 1B OF
create ROOKIE R 1B
create NEWPITCH P P
create BADPOS Q QQ
claim $team ROOKIE R OF Rookie Called Up
\$ 25
trade $team $pkey OTHER 10
expand $team $pkey P
minors $team $pkey Somebody
bstats AB H
pstats IP
salunit 5
oposf nosuch.pos 5
=
EOF
      ;;
    dat-dir) mkdir "$d/league.d"; args=("${wopt[@]}" -f FREE.TXT -s WORK.TXT league.d) ;;
    dat-missing) args=("${wopt[@]}" -f FREE.TXT -s WORK.TXT league.dat nosuch.dat) ;;
    dat-twice) args=("${wopt[@]}" -f FREE.TXT -s WORK.TXT league.dat league.dat) ;;
    two-files)
      n=$(($(wc -l <"$d/league.dat") / 2))
      head -n "$n" "$d/league.dat" >"$d/part1.dat"
      tail -n "+$((n + 1))" "$d/league.dat" >"$d/part2.dat"
      args=("${wopt[@]}" -f FREE.TXT -s WORK.TXT part1.dat part2.dat) ;;
    slot-extra)
      n=$(grep -n '^slot' "$d/league.dat" | tail -n 1 | cut -d: -f1)
      {
        printf 'slot C C\nslot XYZW 1B\nslot BN ZZ\nslot Px P\nslot p 1B\nslot DH DH\nslot\n'
        for ((f = 1; f <= 40; f++)); do printf 'slot S%02d OF DH\n' "$f"; done
      } | splice "$d/league.dat" "$((n + 1))"
      printf 'slot LAT OF\nmove %s %s LAT\n' "$team" "$pkey" | splice "$d/league.dat" 999999999 ;;
    stats-quoted)
      # Data lines that the plain line path must leave to the general one: quoted and escaped
      # names, an apostrophe, a backslash at the end, commas and tabs between fields, a lone CR.
      f=$d/$(week_file "$d" "$m" 3)
      rewrite "$f" awk '/[0-9]/ && NF >= 9 && $1 != "From" && $1 != "BATTERS" && $1 != "PITCHERS" {
                          k = NR % 17
                          if (k == 1) $1 = "\"" $1 "\""
                          else if (k == 3) $1 = "\"" $1 " " $2 "\""
                          else if (k == 5) $1 = substr($1, 1, 2) "\\" substr($1, 3)
                          else if (k == 7) $1 = "O'"'"'" $1
                          else if (k == 9) $NF = $NF "\\"
                          else if (k == 11) { $0 = $0; gsub(/ /, ","); }
                          else if (k == 13) { gsub(/ /, "\t"); }
                          else if (k == 15) $2 = $2 "\r"
                          else if (k == 16) $3 = "\"" $3 "\"" }
                        { print }' ;;
    stats-wide)
      # Lines near and past 199 characters and of 50 words and more, in statistics and
      # position files; the last line of the statistics file without its line feed.
      f=$d/$(week_file "$d" "$m" 3)
      rewrite "$f" awk '/[0-9]/ && NF >= 9 && $1 != "From" && $1 != "BATTERS" && $1 != "PITCHERS" {
                          k = NR % 13
                          if (k == 2) { pad = sprintf("%" (150 + NR % 60) "s", ""); $0 = $1 pad " " substr($0, length($1) + 2) }
                          else if (k == 4) { for (i = 0; i < 40 + NR % 15; i++) $0 = $0 " 1" }
                          else if (k == 6) { $0 = $0 sprintf("%" (190 - length($0) + NR % 20) "s", "") "9" }
                          else if (k == 8) { for (i = 0; i < 38 + NR % 6; i++) $0 = $0 ",7" } }
                        { print }'
      rewrite "$f" awk '{ if (NR > 1) printf "\n"; printf "%s", $0 }'
      f=$d/$(week_file "$d" "$m" 4)
      if [ -f "$f" ]; then
        rewrite "$f" awk 'NR % 11 == 3 && $1 != "PLAYER" { for (i = 0; i < 45; i++) $0 = $0 " 2" }
                          NR % 11 == 6 && $1 != "PLAYER" { $0 = "\"" $1 "\" " substr($0, length($1) + 2) }
                          { print }'
      fi ;;
    stats-case)
      # One week lists some players twice (once in another case, once as written), others in
      # another case only, some without a first name; CR LF ends the lines of the statistics
      # file of the next week.
      f=$d/$(week_file "$d" "$m" 3)
      rewrite "$f" awk '/[0-9]/ && NF >= 9 && $1 != "From" && $1 != "BATTERS" && $1 != "PITCHERS" {
                          k = NR % 19
                          if (k == 2) { print; $1 = toupper($1); $2 = tolower($2) }
                          else if (k == 5) { $1 = tolower($1) }
                          else if (k == 8) { print }
                          else if (k == 12) { $2 = "" ; $0 = $0 }
                          else if (k == 14) { $2 = "." } }
                        { print }'
      if ((m < w)); then
        f=$d/$(week_file "$d" "$((m + 1))" 3)
        rewrite "$f" sed 's/$/\r/'
      fi ;;
    crlf-dat) rewrite "$d/league.dat" sed 's/$/\r/' ;;
    crlf-all) for f in "$d"/*; do rewrite "$f" sed 's/$/\r/'; done ;;
    out-unwritable) args=("${wopt[@]}" -f nodir/FREE.TXT -s nodir/WORK.TXT league.dat) ;;
    early-moves)
      # Moves before the first week: stints that end at week 0, a slot change, a claim.
      n=$(grep -n '^=' "$d/league.dat" | head -n 1 | cut -d: -f1)
      printf 'reserve %s %s
release %s %s W
move %s %s OF
claim %s %s OF Early Claim
' \
        "$team" "$pkey" "$team" "$pkey2" "$team" "$ppkey" "$team" "$pkey2" |
        splice "$d/league.dat" "$n" ;;
    mid-season)
      # After week m: a new team, a player on two rosters, a batter moved to a pitcher's slot.
      n=$(grep -n '^=' "$d/league.dat" | sed -n "${m}p" | cut -d: -f1)
      printf 'team LATE Late Comers
owner LATE Late Owner
add LATE %s OF 10 a Late Add
move %s %s P
reserve %s %s
' \
        "$pkey" "$team" "$pkey2" "$team" "$ppkey" | splice "$d/league.dat" "$((n + 1))" ;;
    fa-names)
      # Players the free-agent list meets in odd shapes: without a first name (made before the
      # first week, so that players of the same last name join them later), of either kind;
      # pitchers with batting positions, named like a batter or like nobody; names in other
      # letter cases; waivers in the last week.
      f=$d/$(week_file "$d" 1 3)
      n=$(grep -n -m 1 '^=' "$d/league.dat" | cut -d: -f1)
      awk -v team="$team" '$1 == "BATTERS" { kind = "b"; next } $1 == "PITCHERS" { kind = "p"; next }
           NF < 8 || $1 == "From" || kind == "" { next }
           { ++seen[kind] }
           kind == "b" && seen[kind] % 5 == 1 && b++ < 8 {
             print "create " $1 " \"\" " (b % 2 ? "OF" : "C 1B")
             if (b == 3) print "add " team " " $1 " \"\" UT 10 a Nameless " $1 }
           kind == "p" && seen[kind] % 4 == 2 && p++ < 6 {
             print "create " $1 " \"\" " (p % 2 ? "P" : "OF DH") }' "$f" |
        splice "$d/league.dat" "$n"
      awk -v team="$team" '$1 == "BATTERS" { kind = "b"; next } $1 == "PITCHERS" { kind = "p"; next }
           NF < 8 || $1 == "From" || kind == "" { next }
           { ++seen[kind] }
           kind == "b" && seen[kind] % 6 == 3 && b++ < 5 {
             print "create " $1 " " $2 " P " (b % 2 ? "OF" : "C SS")
             print "create " tolower($1) " " tolower($2) " 2B" }
           kind == "p" && seen[kind] % 5 == 1 && p++ < 5 {
             print "create " $1 " " $2 " P C 3B"
             print "create " $1 " \"\" P DH" }
           END {
             print "create NOBODYHERE Q P 1B DH"
             print "create NOBODYHERE \"\" OF" }' "$f" >>"$d/league.dat"
      printf 'release %s %s W\nrelease %s %s W\n' "$team" "$pkey" "$team" "$ppkey" \
        >>"$d/league.dat" ;;
    *) echo "unknown variant $kind" >&2; return 1 ;;
  esac
}

# run_side SIDE DIR OUT: runs that side's diamax in DIR with args; keeps its standard output and
# error, exit status and every file it made in DIR (moved to OUT/files).
run_side() {
  local side=$1 d=$2 out=$3/$1 status=0 before f
  mkdir -p "$out/files"
  before=$(ls -A "$d")
  (cd "$d" && PATH="$work/bin-$side:$PATH" timeout -k 5 "$run_timeout" diamax "${args[@]}" \
      </dev/null >"$out/stdout" 2>"$out/stderr") || status=$?
  echo "$status" >"$out/status"
  while IFS= read -r f; do
    [ -z "$f" ] || mv "$d/$f" "$out/files/"
  done < <(comm -13 <(printf '%s\n' "$before") <(ls -A "$d"))
}

# excerpt A B: the first hunk of the diff of two files, at most four lines of each side, control
# bytes made visible.
excerpt() {
  diff -a "$1" "$2" | cat -v | awk '
    /^[0-9]/ { if (hunks++) exit; print; next }
    /^</ { if (old++ < 4) print; else if (old == 5) print "< ..."; next }
    /^>/ { if (new++ < 4) print; else if (new == 5) print "> ..."; next }
    { print }' | cut -c 1-150 | sed 's/^/      /' || true
}

# compare OUT: compares OUT/base with OUT/cand; prints the differing outputs on the first line
# and then the excerpts; prints nothing when they agree.
compare() {
  local b=$1/base c=$1/cand items=() details f
  details=$1/details
  : >"$details"
  if ! cmp -s "$b/stdout" "$c/stdout"; then
    items+=(stdout)
    { echo "    stdout (< base, > candidate):"; excerpt "$b/stdout" "$c/stdout"; } >>"$details"
  fi
  # The free memory of "Coreleft:" lines changes from run to run; the line itself is compared.
  sed -E 's/^Coreleft: -?[0-9]+\.$/Coreleft: N./' "$b/stderr" >"$b/stderr.cmp"
  sed -E 's/^Coreleft: -?[0-9]+\.$/Coreleft: N./' "$c/stderr" >"$c/stderr.cmp"
  if ! cmp -s "$b/stderr.cmp" "$c/stderr.cmp"; then
    items+=(stderr)
    { echo "    stderr (< base, > candidate):"; excerpt "$b/stderr.cmp" "$c/stderr.cmp"; } >>"$details"
  fi
  if ! cmp -s "$b/status" "$c/status"; then
    items+=(status)
    echo "    status: base $(cat "$b/status"), candidate $(cat "$c/status")" >>"$details"
  fi
  while IFS= read -r f; do
    if [ -e "$b/files/$f" ] && [ -e "$c/files/$f" ]; then
      if [ -d "$b/files/$f" ] || [ -d "$c/files/$f" ]; then
        diff -rq "$b/files/$f" "$c/files/$f" >/dev/null 2>&1 && continue
        items+=("$f")
        echo "    $f: the folders differ" >>"$details"
      elif ! cmp -s "$b/files/$f" "$c/files/$f"; then
        items+=("$f")
        { echo "    $f (< base, > candidate):"; excerpt "$b/files/$f" "$c/files/$f"; } >>"$details"
      fi
    elif [ -e "$b/files/$f" ]; then
      items+=("$f")
      echo "    $f: written by the base only" >>"$details"
    elif [ -e "$c/files/$f" ]; then
      items+=("$f")
      echo "    $f: written by the candidate only" >>"$details"
    fi
  done < <({ printf 'FREE.TXT\nWORK.TXT\n'; ls -A "$b/files"; ls -A "$c/files"; } | sort -u)
  if [ ${#items[@]} -gt 0 ]; then
    local IFS=' '
    echo "${items[*]}"
    cat "$details"
  fi
}

# season_job INDEX NAME TEAMS PLAYERS WEEKS SEED TRANSACTIONS: generates the season, runs it and
# its variants on both sides and writes one result file per run. Runs in the background; any
# failure ends it, and the missing "done" mark tells the main loop.
season_job() {
  local index=$1 name=$2 t=$3 p=$4 w=$5 seed=$6 x=$7 shape=${8:-padded} j k kind d out res diffs
  local s=$work/seasons/$name
  mkdir -p "$s"
  # (An older generator knows no shape argument; padded is its only shape.)
  local shape_arg=()
  [ "$shape" = padded ] || shape_arg=("$shape")
  "$gen" "$s/data" "$t" "$p" "$w" "$seed" "$x" "${shape_arg[@]}"
  for ((j = 0; j <= per_season; j++)); do
    if ((j == 0)); then
      kind=plain
    else
      k=$((index * per_season + j - 1))
      kind=${kinds[k * 7 % ${#kinds[@]}]}
    fi
    d=$s/data
    case $kind in
      plain|opt-*|dat-missing|dat-twice|out-unwritable) ;;
      *) d=$s/v-$kind; cp -al "$s/data" "$d" ;;
    esac
    args=()
    prepare "$kind" "$d"
    out=$s/out/$kind
    run_side base "$d" "$out"
    run_side cand "$d" "$out"
    res=$work/results/$(printf '%03d-%d' "$index" "$j")
    diffs=$(compare "$out")
    {
      echo "$name/$kind"
      echo "diamax ${args[*]}"
      printf '%s\n' "$diffs"
    } >"$res"
    [ "$keep" = 1 ] || [ "$d" = "$s/data" ] || rm -rf "$d"
  done
  [ "$keep" = 1 ] || rm -rf "$s"
  : >"$work/results/$(printf '%03d' "$index").done"
}

# ---------------------------------------------------------------------------------------------
# Runs, the largest seasons first so that none is left alone at the end.

echo "== $seasons seasons, $jobs at a time, in $work"
order=()
while read -r _ i; do order+=("$i"); done < <(
  for i in "${!plan[@]}"; do
    read -r _ t p w _ <<<"${plan[i]}"
    echo "$((p * w)) $i"
  done | sort -k1,1nr -k2,2n)
for i in "${order[@]}"; do
  read -r name t p w seed x shape <<<"${plan[i]}"
  spawn "$work/logs/$name.log" season_job "$i" "$name" "$t" "$p" "$w" "$seed" "$x" "$shape"
done
spawn_wait

# ---------------------------------------------------------------------------------------------
# Report

runs=0
differ=0
expected=0
for i in "${!plan[@]}"; do
  read -r name _ <<<"${plan[i]}"
  if [ ! -e "$work/results/$(printf '%03d' "$i").done" ]; then
    harness_error=1
    echo "ERROR $name: the season did not finish; see $work/logs/$name.log:"
    tail -n 5 "$work/logs/$name.log" | sed 's/^/    /'
  fi
done
for res in "$work"/results/*-*; do
  [ -e "$res" ] || continue
  runs=$((runs + 1))
  {
    IFS= read -r run
    IFS= read -r cmd
    IFS= read -r items || true
  } <"$res"
  [ -n "$items" ] || continue
  differ=$((differ + 1))
  tag=DIFFER
  for pattern in "${expect[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    if [[ $run == $pattern ]]; then tag=EXPECTED; expected=$((expected + 1)); break; fi
  done
  echo "$tag $run ($cmd): $items"
  tail -n +4 "$res"
done
for pattern in "${expect[@]}"; do
  matched=0
  for res in "$work"/results/*-*; do
    [ -e "$res" ] || continue
    IFS= read -r run <"$res"
    # shellcheck disable=SC2053
    if [[ $run == $pattern ]]; then matched=1; break; fi
  done
  [ $matched = 1 ] || echo "note: --expect-differ '$pattern' names no run"
done

echo "base: $base_ref (${base_hash:0:12}); candidate: $cand_label"
if [ "$expected" -gt 0 ]; then
  echo "$runs runs, $differ differ ($expected of them expected)"
else
  echo "$runs runs, $differ differ"
fi
echo "time: $((SECONDS - start)) s"
[ "$keep" = 0 ] || echo "kept: $work"
if [ "$harness_error" = 1 ]; then
  echo "kept for inspection: $work"
  exit 2
fi
[ $((differ - expected)) -eq 0 ]  || exit 1
exit 0
