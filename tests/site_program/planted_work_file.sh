#!/usr/bin/env bash
# A neighbour who may write a site (written under umask 000) plants a work file in it that names
# the site and, as the old site a killed run left, a backup copy of its owner's beside it: the
# owner's next run must not take the file for its own, and the backup stays. Needs root, to run
# the neighbour as another user with setpriv; skipped elsewhere.
#   planted_work_file.sh DIAMAX_SITE SEASON_GENERATOR
set -u
site=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
  echo "skipped: needs root and setpriv to run a second user"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
"$generator" "$work/league" 3 400 4 21 1 >/dev/null || exit 1
mkdir -m 777 "$work/shared"
cd "$work/league" || exit 1
(umask 000 && "$site" -o "$work/shared/site" league.dat >/dev/null 2>&1) || exit 1
cp -a "$work/shared/site" "$work/shared/.site.backup"
line='This folder is a site diamax-site is writing; its next run beside it finishes or removes it.'
cd "$work/shared" || exit 1
# shellcheck disable=SC2016
setpriv --reuid=65534 --regid=65534 --clear-groups sh -c '
  printf "%s\nfolder %s\nold %s backup\n" "$1" "$(stat -c "%d %i" site)" \
    "$(stat -c "%d %i" .site.backup)" >site/.diamax-site-work' neighbour "$line" || exit 1
cd "$work/league" || exit 1
"$site" -o "$work/shared/site" league.dat >/dev/null 2>&1
[ -s "$work/shared/.site.backup/index.html" ] || { echo "the backup beside the site was removed"; exit 1; }
