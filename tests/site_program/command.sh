#!/usr/bin/env bash
# The diamax-site command: options, exit statuses, the folder written whole or not at all, the
# same messages as diamax, and hostile names that stay text and stay inside the folder.
#   command.sh DIAMAX DIAMAX_SITE SEASON_GENERATOR
set -u
diamax=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
site=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
generator=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
say() { echo "--- $*"; fail=1; }
status_is() { [ "$1" = "$2" ] || say "$3: exit status $1, expected $2"; }

"$generator" season 3 150 4 21 1 >/dev/null || exit 1
cd season || exit 1

# --help and --version answer on standard output and succeed.
"$site" --help >out 2>err; status_is $? 0 "--help"
grep -q '^Usage: diamax-site \[-o DIR\] \[-w N\] \[-v\] datafile' out || say "--help: no usage"
[ -s err ] && say "--help wrote to standard error"
"$site" --version >out 2>err; status_is $? 0 "--version"
grep -qx 'diamax-site 1.2' out || say "--version: $(cat out)"

# A bad option or no data file: the usage on standard error, status 2, nothing written.
for args in "-x league.dat" "-o" "" "-o OUT"; do
  # shellcheck disable=SC2086
  "$site" $args >out 2>err
  status_is $? 2 "'$args'"
  grep -q '^Usage: diamax-site' err || say "'$args': no usage on standard error"
  [ -e site ] || [ -e OUT ] && say "'$args': a folder was written"
done

# A run: the folder's path on standard output, diamax's own messages on standard error.
"$site" league.dat >out 2>err; status_is $? 0 "default folder"
grep -qx 'site' out || say "default folder: printed $(cat out)"
"$diamax" league.dat >/dev/null 2>want
cmp -s want err || say "the messages differ from diamax's"
for f in index.html free-agents.html moves.html standings.csv standings.json style.css; do
  [ -s "site/$f" ] || say "site/$f missing"
done
[ "$(find site/teams -name '*.html' | wc -l)" = 3 ] || say "not one page per team"

# -o DIR and -oDIR, a folder created with its parents.
"$site" -o deep/er/SITE league.dat >out 2>/dev/null; status_is $? 0 "-o deep/er/SITE"
[ -s deep/er/SITE/index.html ] || say "-o deep/er/SITE: no index"
"$site" -oSITE2 league.dat >/dev/null 2>&1; [ -s SITE2/index.html ] || say "-oSITE2: no index"

# A run diamax would stop exits 1 and leaves the old site whole.
# A page of a team the new site no longer has, listed in the marker as the run that wrote it would.
touch site/teams/GONE.html && echo teams/GONE.html >>site/.diamax-site
cp site/standings.csv old.csv
sed 's/^= \(.*\) week03.sta/= \1 missing.sta/' league.dat >broken.dat
"$site" broken.dat >out 2>/dev/null; status_is $? 1 "stopped run"
[ -s out ] && say "stopped run printed $(cat out)"
[ -e site/teams/GONE.html ] && cmp -s old.csv site/standings.csv ||
  say "stopped run touched the old site"
# A good run replaces it whole; no temporary folder stays behind.
"$site" league.dat >/dev/null 2>&1
[ -e site/teams/GONE.html ] && say "the old site was not replaced"
[ -z "$(find . -maxdepth 1 -name '.site.*')" ] || say "temporary folders left behind"

# -w N and -wN: a season of 31 weeks needs them, like diamax.
cd "$work" && "$generator" long 2 100 31 5 0 >/dev/null && cd long || exit 1
"$site" league.dat >/dev/null 2>&1; status_is $? 1 "31 weeks without -w"
"$site" -w 31 league.dat >/dev/null 2>&1; status_is $? 0 "-w 31"
"$site" -w31 -o S2 league.dat >/dev/null 2>&1; status_is $? 0 "-w31"
[ "$(grep -c '^ytd,31,' site/standings.csv)" = 2 ] || say "-w 31: week 31 missing"
# The 31 weeks read are the whole season of -w 31, its standings final; of -w 32 they are not.
grep -q '<h2>Final standings</h2>' site/index.html || say "-w 31: the standings are not final"
"$site" -w 32 -o S3 league.dat >/dev/null 2>&1; status_is $? 0 "-w 32"
grep -q '<h2>Final standings</h2>' S3/index.html && say "-w 32: final standings after week 31"

# Hostile names stay text, and team keywords never lead outside the folder.
cd "$work" && mkdir hostile && cd hostile || exit 1
cp ../season/week01.sta .
cat >league.dat <<'DATA'
league <script>alert(1)</script>
team .. "&' Dots
owner .. <script>alert(1)</script>
team a/b <b>Slash</b>
team CON Console
slot OF OF
slot P P
= 4/01 week01.sta
status NOBODY X <i>
DATA
"$site" -o OUT league.dat >/dev/null 2>&1; status_is $? 0 "hostile names"
if grep -rl --include='*.html' '<script>alert' OUT >/dev/null; then say "markup from the data file reached a page"; fi
grep -q '&lt;script&gt;alert(1)&lt;/script&gt;' OUT/index.html || say "the league name is not shown"
[ "$(find OUT/teams -type f | wc -l)" = 3 ] || say "not three team pages: $(find OUT -type f)"
# The pages of such names are known for the site's own when it is written again.
"$site" -o OUT league.dat >/dev/null 2>&1; status_is $? 0 "hostile names written again"
[ -z "$(find . -path ./OUT -prune -o -type f -newer league.dat -print | grep -v '^./OUT')" ] ||
  say "a file was written outside the folder"
exit $fail
