#!/usr/bin/env bash
# A waiver mark shows only in the week of the release once the free-agent list is written: a
# player on two rosters, reserved by one team and released on waivers by the other, shows the
# expired mark on the reserve line of the main report and of a worksheet written alone, but not
# on the worksheet written after the free-agent list (the date stays).
#   waiver_mark_after_free_agent_list.sh path/to/diamax
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
cat >W.TXT <<'STATS'
From the Elias
Kansas City Royals
BATTERS AB H 2B 3B HR BB RBI SB CS
Able A 10 3 1 0 1 2 4 1 0
Baker B 12 4 0 0 2 1 3 0 0

PITCHERS INN ER BB H W L SV
Roth R 6.1 2 2 5 1 0 0

STATS
cat >L.DAT <<'DATA'
league Waivers
slot OF OF
slot P P
team AAA Alphas
team BBB Betas
add AAA ABLE A OF 10 a Al Able
add BBB ABLE A OF 10 a Al Able
add BBB BAKER B OF 10 a Bo Baker
= 4/01 W.TXT
reserve AAA ABLE A
release BBB ABLE A W
= 4/08 W.TXT
DATA
"$bin" -s ALONE.TXT L.DAT >REPORT.TXT 2>ERR.1 || { echo "--- run without -f failed"; fail=1; }
"$bin" -f FREE.TXT -s AFTER.TXT L.DAT >/dev/null 2>ERR.2 || { echo "--- run with -f failed"; fail=1; }
line='Al Able            OF  KC  $1.00A  10    3   1   4   1 .300|'
grep -qxF "$line WAIV on  4/01" REPORT.TXT || { echo "--- main report: no waiver mark"; fail=1; }
grep -qxF "$line WAIV on  4/01" ALONE.TXT || { echo "--- worksheet alone: no waiver mark"; fail=1; }
grep -qxF "$line      on  4/01" AFTER.TXT || { echo "--- worksheet after -f: mark not gone"; fail=1; }
# Nothing else differs between the two worksheets.
diff <(grep -vF "$line" ALONE.TXT) <(grep -vF "$line" AFTER.TXT) >/dev/null ||
  { echo "--- the worksheets differ beyond the reserve line"; fail=1; }
# The free-agent list shows the player without the expired mark.
grep -q '^ABLE, A ' FREE.TXT && ! grep -q 'WAIV' FREE.TXT ||
  { echo "--- free-agent list: player missing or mark shown"; fail=1; }
[ -s ERR.1 ] || [ -s ERR.2 ] && { echo "--- unexpected messages"; cat ERR.1 ERR.2; fail=1; }
exit $fail
