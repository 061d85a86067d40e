#!/usr/bin/env bash
# No output destroys an input or another output: runs that need the shell (standard output
# redirected onto a file, a file size limit, closed standard descriptors, links and modes, a data
# file of 32,771 slot lines).
#   safe_outputs.sh path/to/diamax
set -u
# shellcheck source=tests/robustness/checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=tests/robustness/big_league.sh
source "$(dirname "$0")/big_league.sh"
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0


# A league of twelve full rosters and a thousand free agents: a worksheet of many kilobytes.
big_league WEEK.TXT LEAGUE.DAT "Safe Outputs"
cp LEAGUE.DAT LEAGUE.ORIG
cp WEEK.TXT WEEK.ORIG

# The outputs of a plain run, to compare with.
"$bin" -f FREE.PLAIN -s WORK.PLAIN LEAGUE.DAT >REPORT.PLAIN 2>ERR.PLAIN
status_is $? 0 plain
[ -s ERR.PLAIN ] && say "plain: unexpected standard error"
[ "$(wc -c <WORK.PLAIN)" -gt 4096 ] || say "plain: the worksheet is too small for the size limit"

# -f naming the file standard output is written to: the main report stays whole in it.
"$bin" -f OUT.TXT LEAGUE.DAT >OUT.TXT 2>ERR.1
status_is $? 0 "-f OUT.TXT > OUT.TXT"
same OUT.TXT REPORT.PLAIN "-f OUT.TXT > OUT.TXT"
printf '%s\n' "freelist: can't open file \"OUT.TXT\"" \
  'freelist: "OUT.TXT" is the standard output of this run; it is left as it was.' >WANT.1
same ERR.1 WANT.1 "-f OUT.TXT > OUT.TXT, standard error"

# Standard output appended to a file the run reads: nothing is written and the run stops.
for input in LEAGUE.DAT WEEK.TXT; do
  "$bin" -V -f FREE.TXT LEAGUE.DAT >>"$input" 2>ERR.2
  status_is $? 1 ">> $input"
  same LEAGUE.DAT LEAGUE.ORIG ">> $input"
  same WEEK.TXT WEEK.ORIG ">> $input"
  printf '\n!ERROR! Standard output is %s, a file this run reads: no report is written.\n' \
    "$input" >WANT.2
  same ERR.2 WANT.2 ">> $input, standard error"
  [ -e FREE.TXT ] && say ">> $input: the free-agent list was written"
done

# A worksheet cut short by the file size limit leaves the previous one as it was.
printf 'last week'"'"'s worksheet\n' >WORK.TXT
cp WORK.TXT WORK.OLD
(ulimit -f 2 && exec "$bin" -s WORK.TXT LEAGUE.DAT >/dev/null 2>ERR.3)
status_is $? 1 "size limit"
same WORK.TXT WORK.OLD "size limit"
printf '%s\n' 'worksheet: can not write file "WORK.TXT"' >WANT.3
same ERR.3 WANT.3 "size limit, standard error"
no_leftovers . "size limit"

# A complete worksheet replaces the old one.
"$bin" -s WORK.TXT LEAGUE.DAT >/dev/null 2>&1
same WORK.TXT WORK.PLAIN "replace"

# With standard error closed, error lines never land in an output file.
cp LEAGUE.DAT NOISY.DAT
printf 'bogus command\nadd NOBODY X Y C 1 a No One\n' >>NOISY.DAT
"$bin" -s WORK.NOISY NOISY.DAT >/dev/null 2>&-
same WORK.NOISY WORK.PLAIN "2>&-"
"$bin" -f FREE.NOISY NOISY.DAT >&- 2>&-
same FREE.NOISY FREE.PLAIN ">&- 2>&-"
"$bin" -f FREE.IN NOISY.DAT <&- >/dev/null 2>/dev/null
same FREE.IN FREE.PLAIN "<&-"

# A symbolic link keeps pointing where it pointed, even when its file does not exist yet.
mkdir real
printf 'old\n' >real/WORK.TXT
ln -s real/WORK.TXT LINK.TXT
ln -s real/NEW.TXT DANGLING.TXT
"$bin" -s LINK.TXT -f DANGLING.TXT LEAGUE.DAT >/dev/null 2>&1
status_is $? 0 links
[ -L LINK.TXT ] || say "links: LINK.TXT is no longer a link"
[ -L DANGLING.TXT ] || say "links: DANGLING.TXT is no longer a link"
same real/WORK.TXT WORK.PLAIN links
same real/NEW.TXT FREE.PLAIN links
no_leftovers . links

# A replaced file keeps its permission bits; a new one gets what the umask allows.
printf 'old\n' >MODE.TXT
chmod 604 MODE.TXT
(umask 027 && exec "$bin" -s MODE.TXT -f NEWMODE.TXT LEAGUE.DAT >/dev/null 2>&1)
[ "$(stat -c %a MODE.TXT)" = 604 ] || say "modes: MODE.TXT is $(stat -c %a MODE.TXT), not 604"
[ "$(stat -c %a NEWMODE.TXT)" = 640 ] || say "modes: NEWMODE.TXT is $(stat -c %a NEWMODE.TXT)"
same MODE.TXT WORK.PLAIN modes

# A file that cannot be opened for writing is not replaced (root may write any file).
if [ "$(id -u)" != 0 ]; then
  printf 'old\n' >LOCKED.TXT
  cp LOCKED.TXT LOCKED.OLD
  chmod 444 LOCKED.TXT
  "$bin" -s LOCKED.TXT LEAGUE.DAT >/dev/null 2>ERR.4
  status_is $? 0 "read-only"
  same LOCKED.TXT LOCKED.OLD "read-only"
  printf '%s\n' 'worksheet: can not open file "LOCKED.TXT"' >WANT.4
  same ERR.4 WANT.4 "read-only, standard error"
fi

# Targets that are not regular files are written in place.
"$bin" -f /dev/stdout LEAGUE.DAT 2>/dev/null | tail -c +"$(($(wc -c <REPORT.PLAIN) + 1))" >FREE.DEV
same FREE.DEV FREE.PLAIN "/dev/stdout"
mkfifo FIFO
timeout 20 cat FIFO >FREE.FIFO &
timeout 20 "$bin" -f FIFO LEAGUE.DAT >/dev/null 2>&1
wait
same FREE.FIFO FREE.PLAIN fifo

# 32,771 slot lines: the first 128 make slots, every later one is refused with an error line (line
# numbers are kept in 16 bits), and the run ends normally.
awk 'BEGIN {
  digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
  for (i = 0; i < 32771; i++) {
    printf "slot %s%s%s OF\n", substr(digits, int(i / 1296) % 36 + 1, 1),
           substr(digits, int(i / 36) % 36 + 1, 1), substr(digits, i % 36 + 1, 1)
  }
}' >SLOTS.DAT
awk 'BEGIN {
  for (line = 129; line <= 32771; line++) {
    printf "!ERROR!File SLOTS.DAT, Line %d: Can'"'"'t allocate slots table. \n",
           (line > 32767 ? line - 65536 : line)
  }
}' >WANT.5
"$bin" SLOTS.DAT >/dev/null 2>ERR.5
status_is $? 0 "32,771 slots"
same ERR.5 WANT.5 "32,771 slots, standard error"

exit $fail
