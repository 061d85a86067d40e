#!/usr/bin/env bash
# A free-agent list or worksheet that cannot be written completely leaves the file it would have
# replaced whole: past the file size limit (which is a failed write, for standard output too),
# with a name of 250 characters, and in a folder that cannot be written.
#   kept_outputs.sh path/to/diamax
set -u
# shellcheck source=tests/robustness/checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=tests/robustness/big_league.sh
source "$(dirname "$0")/big_league.sh"
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0


# Reports of some tens of kilobytes each, several times the size limit below.
big_league WEEK.TXT LEAGUE.DAT "Kept Outputs"
"$bin" -f FREE.NEW -s WORK.NEW LEAGUE.DAT >REPORT.NEW 2>/dev/null
status_is $? 0 plain
printf 'last week'"'"'s list\n' >FREE.OLD
printf 'last week'"'"'s worksheet\n' >WORK.OLD

# ulimit -f counts blocks of 1024 bytes; SIGXFSZ keeps its default action in the shell.
limit=8

# Past the size limit every output fails: the main report keeps what was written before the
# limit and is reported, the two files stay as they were, and the run ends with status 1 instead
# of being killed.
cp FREE.OLD FREE.TXT
cp WORK.OLD WORK.TXT
(ulimit -f $limit && exec "$bin" -f FREE.TXT -s WORK.TXT LEAGUE.DAT >REPORT.TXT 2>ERR.1)
status_is $? 1 "size limit"
printf '%s\n' '' '!ERROR! Unable to write standard output because' '!ERROR! main: File too large' \
  'freelist: can'"'"'t write file "FREE.TXT"' 'worksheet: can not write file "WORK.TXT"' >WANT.1
same ERR.1 WANT.1 "size limit, standard error"
head -c $((limit * 1024)) REPORT.NEW >REPORT.CUT
same REPORT.TXT REPORT.CUT "size limit, standard output"
same FREE.TXT FREE.OLD "size limit"
same WORK.TXT WORK.OLD "size limit"
no_leftovers . "size limit"

# A name of 250 characters, too long to take a prefix and a suffix within the 255 a folder entry
# may have: a cut list leaves the old one whole, a complete one replaces it.
long=$(printf 'F%.0s' $(seq 250))
cp REPORT.NEW "$long"
(ulimit -f $limit && exec "$bin" -f "$long" LEAGUE.DAT >/dev/null 2>ERR.3)
status_is $? 1 "long name, size limit"
printf 'freelist: can'"'"'t write file "%s"\n' "$long" >WANT.3
same ERR.3 WANT.3 "long name, size limit, standard error"
same "$long" REPORT.NEW "long name, size limit"
no_leftovers . "long name, size limit"
"$bin" -f "$long" LEAGUE.DAT >/dev/null 2>ERR.4
status_is $? 0 "long name"
same "$long" FREE.NEW "long name"
no_leftovers . "long name"
rm -f "$long"

# A folder that cannot be written, holding a list that can: the list is not cut and rewritten in
# place but left whole, with a line saying why, and the run ends with status 1; a new name there
# cannot be opened, which only is reported. Root writes into any folder, so as root the run is
# made as the user nobody.
as_user=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  else
    as_user=(skip)
  fi
fi
if [ "${as_user[0]:-}" = skip ]; then
  echo "--- skipped the folder that cannot be written: running as root without setpriv"
else
  chmod 755 "$work"
  mkdir locked
  cp FREE.OLD locked/FREE.TXT
  chmod 666 locked/FREE.TXT
  chmod 555 locked
  "${as_user[@]}" "$bin" -f locked/FREE.TXT -s locked/WORK.TXT LEAGUE.DAT >/dev/null 2>ERR.5
  status_is $? 1 "locked folder"
  printf '%s\n' 'freelist: can'"'"'t open file "locked/FREE.TXT"' \
    'freelist: no temporary file can be made beside "locked/FREE.TXT" (Permission denied); it is left as it was.' \
    'worksheet: can not open file "locked/WORK.TXT"' >WANT.5
  same ERR.5 WANT.5 "locked folder, standard error"
  same locked/FREE.TXT FREE.OLD "locked folder"
  [ -e locked/WORK.TXT ] && say "locked folder: WORK.TXT was made"
  "${as_user[@]}" "$bin" -s locked/WORK.TXT LEAGUE.DAT >/dev/null 2>ERR.6
  status_is $? 0 "locked folder, new name"
  printf '%s\n' 'worksheet: can not open file "locked/WORK.TXT"' >WANT.6
  same ERR.6 WANT.6 "locked folder, new name, standard error"
  chmod 755 locked
  no_leftovers . "locked folder"
fi

exit $fail
