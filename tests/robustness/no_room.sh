#!/usr/bin/env bash
# Outputs in a folder with no room, on small file systems mounted for the test: no free inodes,
# no free blocks, read-only. The file that was there stays whole in each. Needs the right to
# mount (as root, in a mount namespace of its own when unshare is there); skipped otherwise.
#   no_room.sh path/to/diamax
set -u
# shellcheck source=tests/robustness/checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=tests/robustness/big_league.sh
source "$(dirname "$0")/big_league.sh"
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

# The mounts stay private to this test: it runs again in a mount namespace of its own.
if [ -z "${NO_ROOM_PRIVATE:-}" ] && command -v unshare >/dev/null &&
  unshare -m true 2>/dev/null; then
  NO_ROOM_PRIVATE=1 exec unshare -m --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
room=$work/room
mkdir "$room"
trap 'umount "$room" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0


# mount_room OPTIONS: a new small tmpfs on the folder room.
mount_room() {
  umount "$room" 2>/dev/null
  mount -t tmpfs -o "$1" diamax-test "$room"
}

if ! mount_room size=64k 2>/dev/null; then
  echo "skipped: this test may not mount a tmpfs (it needs root and a mount namespace)"
  exit 77
fi

big_league WEEK.TXT LEAGUE.DAT "No Room"
"$bin" -f FREE.NEW -s WORK.NEW LEAGUE.DAT >/dev/null 2>&1
printf 'last week'"'"'s list\n' >FREE.OLD
printf 'last week'"'"'s worksheet\n' >WORK.OLD

# put_old: the old list and worksheet in the room.
put_old() {
  cp FREE.OLD "$room/FREE.TXT"
  cp WORK.OLD "$room/WORK.TXT"
}

# kept LABEL: the room holds the old files and nothing else.
kept() {
  same "$room/FREE.TXT" FREE.OLD "$1"
  same "$room/WORK.TXT" WORK.OLD "$1"
  local entries
  entries=$(ls -A "$room" | tr '\n' ' ')
  [ "$entries" = "FREE.TXT WORK.TXT " ] || say "$1: the room holds $entries"
}

free_open=$'freelist: can\'t open file "room/FREE.TXT"\n'
work_open=$'worksheet: can not open file "room/WORK.TXT"\n'
new_open=$'freelist: can\'t open file "room/NEW.TXT"\n'
no_inode=' (No space left on device); it is left as it was.'

# case_is LABEL STATUS STDERR ARGS...: runs diamax and compares its standard error and status.
case_is() {
  local label=$1 status=$2 want=$3
  shift 3
  "$bin" "$@" >/dev/null 2>ERR
  status_is $? "$status" "$label"
  printf '%s' "$want" >WANT
  same ERR WANT "$label, standard error"
}

# No free inode: the old files stay whole and the run says why, with status 1; a new name
# cannot be opened, which only is reported.
mount_room size=1m,nr_inodes=3
put_old
case_is "no inodes" 1 \
  "${free_open}freelist: no temporary file can be made beside \"room/FREE.TXT\"$no_inode
${work_open}worksheet: no temporary file can be made beside \"room/WORK.TXT\"$no_inode
" -f room/FREE.TXT -s room/WORK.TXT LEAGUE.DAT
kept "no inodes"
case_is "no inodes, new name" 0 "$new_open" -f room/NEW.TXT LEAGUE.DAT
kept "no inodes, new name"

# No free block: the writes fail part-way, the temporary files go, the old files stay.
mount_room size=16k
put_old
case_is "no space" 1 $'freelist: can\'t write file "room/FREE.TXT"\nworksheet: can not write file "room/WORK.TXT"\n' \
  -f room/FREE.TXT -s room/WORK.TXT LEAGUE.DAT
kept "no space"

# Read-only: the old files cannot be opened for writing, which only is reported.
mount_room size=1m
put_old
mount -o remount,ro "$room"
case_is "read-only" 0 "$free_open$work_open" -f room/FREE.TXT -s room/WORK.TXT LEAGUE.DAT
kept "read-only"

# With room again, the new files replace the old ones.
mount_room size=1m
put_old
case_is "room" 0 "" -f room/FREE.TXT -s room/WORK.TXT LEAGUE.DAT
same "$room/FREE.TXT" FREE.NEW "room"
same "$room/WORK.TXT" WORK.NEW "room"

exit $fail
