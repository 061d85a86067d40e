#!/usr/bin/env bash
# Where -o leads: a folder diamax-site did not write, a folder that holds the data, the current
# folder or the home folder is refused with nothing changed; an empty folder, a site it wrote, a
# name with a trailing slash and a symbolic link to a folder are written. Every case checks that
# everything else in the scratch folder is still there byte for byte.
#   target_folder.sh DIAMAX_SITE SEASON_GENERATOR
set -u
site=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
logs=$(mktemp -d)
cleanup() {
  chattr -R -i "$work" 2>/dev/null
  rm -rf "$work" "$logs"
}
trap cleanup EXIT
fail=0
say() { echo "--- $*"; fail=1; }

# The scratch folder: a home folder with the league and a folder of someone's documents in it.
export HOME=$work/home
mkdir -p "$HOME/Documents" "$work/elsewhere"
printf 'letter\n' >"$HOME/Documents/letter.txt"
printf 'plans\n' >"$HOME/Documents/plans.odt"
"$generator" "$HOME/league" 3 150 4 21 1 >/dev/null || exit 1
league=$HOME/league
mkdir "$league/sub"
printf 'notes\n' >"$league/sub/notes.txt"
# The same league read from league/sub, through names that lead up.
sed -E '/^(=|oposf)/s#([a-z0-9]+\.(sta|pos))#../\1#g' "$league/league.dat" >"$league/sub/up.dat"
cd "$league" || exit 1
"$site" -o site league.dat >/dev/null 2>&1 || { echo "--- no first site"; exit 1; }
grep -qx 'This folder is a web site written by diamax-site, which replaces it whole on its next run.' \
  site/.diamax-site || say "the site has no marker: $(ls -a site)"

# Every file and folder below the scratch folder but the path $1 (relative to it), with its type,
# mode, link target and contents.
snapshot() {
  (cd "$work" && find . -path "./$1" -prune -o -printf '%p %y %m %l\n' | sort &&
    find . -path "./$1" -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
}
# No temporary folder or lock is left beside the folder $1.
no_leftovers() {
  local left
  left=$(find "$(dirname "$1")" -maxdepth 1 -name ".$(basename "$1").*")
  [ -z "$left" ] || say "$2: left behind: $left"
}

# Refused: status 1, a message naming the target and why, nothing changed anywhere.
#   refused WHERE REASON -o ARGUMENT ... (run in the folder WHERE)
refused() {
  local where=$1 reason=$2 target=$4
  shift 2
  local before
  before=$(snapshot nothing)
  (cd "$where" && "$site" "$@" >"$logs/out" 2>"$logs/err")
  local status=$?
  [ "$status" = 1 ] || say "-o $target: exit status $status, expected 1"
  [ -s "$logs/out" ] && say "-o $target: printed $(cat "$logs/out")"
  grep -qF "diamax-site: cannot write $target: it $reason" "$logs/err" ||
    say "-o $target: expected '$reason', got: $(tail -n 1 "$logs/err")"
  [ "$before" = "$(snapshot nothing)" ] || say "-o $target: something changed"
}

reads=", a file this run reads"
refused "$league" "holds league.dat$reads" -o "$league" league.dat
refused "$league" "holds league.dat$reads" -o . league.dat
refused "$league" "holds league.dat$reads" -o ./ league.dat
refused "$league" "holds league.dat$reads" -o .. league.dat
refused "$league" "holds league.dat$reads" -o ../league league.dat
refused "$league" "holds league.dat$reads" -o "$work" league.dat
refused "$league" "is a mount point" -o / league.dat
refused "$league" "holds league.dat$reads" -o ~ league.dat
refused "$league" "holds league.dat$reads" -o sub/.. league.dat
refused "$league/sub" "holds up.dat$reads" -o ../../league up.dat
refused "$league/sub" "holds up.dat$reads" -o .. up.dat
# The same league in another folder, and read from anywhere through absolute names.
cp "$league"/*.sta "$league"/*.pos "$league/league.dat" "$work/elsewhere/"
sed -E "/^(=|oposf)/s#([a-z0-9]+\.(sta|pos))#$work/elsewhere/\1#g" "$league/league.dat" \
  >"$work/elsewhere/absolute.dat"
ln -s "$league" "$work/elsewhere/to-league"
refused "$work/elsewhere" "holds $league/league.dat$reads" -o to-league "$league/league.dat"
refused "$work/elsewhere" "holds $league/league.dat$reads" -o to-league/ "$league/league.dat"
# Read through a symbolic link, the data file's own folder is kept as well as the link's.
ln -s "$league/league.dat" "$work/elsewhere/linked.dat"
refused "$work/elsewhere" "holds linked.dat$reads" -o "$league" linked.dat
# The home folder and the current folder, whatever they hold.
refused "$work/elsewhere" "is the home folder" -o "$HOME" league.dat
refused "$work/elsewhere" "is the home folder" -o "$HOME/" league.dat
mkdir -p "$work/other/home"
HOME=$work/other/home refused "$work/elsewhere" "is the home folder" -o ../other/home league.dat
HOME=$work/other/home refused "$work/elsewhere" "holds the home folder" -o ../other league.dat
mkdir -p "$work/empty/inner"
refused "$work/empty/inner" "is the current folder" -o . "$work/elsewhere/absolute.dat"
refused "$work/empty/inner" "holds the current folder" -o .. "$work/elsewhere/absolute.dat"
# Folders diamax-site did not write.
refused "$league" "holds letter.txt, which diamax-site does not write" -o ~/Documents league.dat
refused "$league" "holds notes.txt, which diamax-site does not write" -o sub/ league.dat
ln -s "$HOME/Documents" docs-link
refused "$league" "holds letter.txt, which diamax-site does not write" -o docs-link league.dat
cp -r site copy && rm copy/.diamax-site
refused "$league" "holds free-agent-links.js but no .diamax-site file" -o copy league.dat
printf 'mine\n' >copy/.diamax-site
refused "$league" "holds .diamax-site, which diamax-site does not write" -o copy league.dat
rm -r copy
printf 'draft\n' >site/draft.txt
refused "$league" "holds draft.txt, which diamax-site does not write" -o site league.dat
rm site/draft.txt
# Named like the site's pages, but not among the files its marker lists.
for name in teams/notes.html week-99.html; do
  printf 'mine\n' >"site/$name"
  refused "$league" "holds $name, which diamax-site does not write" -o site league.dat
  rm "site/$name"
done
printf 'roster\n' >site/teams/roster.pdf
refused "$league" "holds teams/roster.pdf, which diamax-site does not write" -o site league.dat
rm site/teams/roster.pdf
ln -s ../../league.dat site/teams/LINK.html
refused "$league" "holds teams/LINK.html, which diamax-site does not write" -o site league.dat
rm site/teams/LINK.html
mkdir site/index.html.d site/teams/SUB.html
refused "$league" "holds index.html.d, which diamax-site does not write" -o site league.dat
rmdir site/index.html.d
refused "$league" "holds teams/SUB.html, which diamax-site does not write" -o site league.dat
rmdir site/teams/SUB.html
# A site that holds the data file is kept for it, though it holds nothing but site files.
cp league.dat site/teams/DATA.html
refused "$league" "holds site/teams/DATA.html$reads" -o site site/teams/DATA.html
rm site/teams/DATA.html
# A marker that lists no files covers none: a folder of one's own with the marker's first line
# alone is not taken for a site, whatever its files are named.
mkdir -p mine/teams && sed -n 1p site/.diamax-site >mine/.diamax-site
printf 'mine\n' >mine/index.html && printf 'me\n' >mine/teams/ME.html
refused "$league" "holds index.html, which diamax-site does not write" -o mine league.dat
rm -r mine
refused "$league" "exists and is not a folder" -o league.dat league.dat
refused "$league" "exists and is not a folder" -o league.dat/ league.dat
ln -s nowhere dangling
refused "$league" "is a symbolic link that leads nowhere" -o dangling league.dat
rm dangling

# A site that cannot be removed whole is refused before anything is touched.
page=$(find site/teams -name '*.html' | head -n 1)
if chattr +i "$page" 2>/dev/null; then
  refused "$league" "holds ${page#site/}, which cannot be removed: Operation not permitted" \
    -o site league.dat
  chattr -i "$page"
  chattr +i site
  refused "$league" "holds .diamax-site, which cannot be removed: Operation not permitted" \
    -o site league.dat
  chattr -i site
else
  echo "skipped: chattr +i does not work here"
fi
# A read-only mount inside the site, and a folder that is a mount point.
if unshare -m true 2>/dev/null; then
  # shellcheck disable=SC2016
  unshare -m bash -c 'mount --bind site/teams site/teams && mount -o remount,bind,ro site/teams &&
    "$0" -o site league.dat' "$site" >/dev/null 2>"$logs/err"
  status=$?
  [ "$status" = 1 ] || say "read-only teams: exit status $status"
  grep -qF "cannot write site: it holds teams, which cannot be removed" "$logs/err" ||
    say "read-only teams: $(tail -n 1 "$logs/err")"
  # A file mounted over one of the site's pages cannot be removed: refused before anything moves.
  printf 'mounted\n' >"$logs/mounted"
  # shellcheck disable=SC2016
  unshare -m bash -c 'mount --bind "$1" site/index.html && "$0" -o site league.dat' "$site" \
    "$logs/mounted" >/dev/null 2>"$logs/err"
  status=$?
  [ "$status" = 1 ] || say "a mounted page: exit status $status"
  grep -qF "cannot write site: it holds index.html, which cannot be removed: Device or resource busy" \
    "$logs/err" || say "a mounted page: $(tail -n 1 "$logs/err")"
  no_leftovers "$league/site" "a mounted page"
  # shellcheck disable=SC2016
  unshare -m bash -c 'mount -t tmpfs none site && "$0" -o site league.dat' "$site" \
    >/dev/null 2>"$logs/err"
  status=$?
  [ "$status" = 1 ] || say "mount point: exit status $status"
  grep -qF "cannot write site: it is a mount point" "$logs/err" ||
    say "mount point: $(tail -n 1 "$logs/err")"
  [ -s site/index.html ] || say "the site under the mounts is gone"
else
  echo "skipped: no mount namespace here for the read-only and mount point cases"
fi

# Written: status 0, the name as given on standard output, a whole site, nothing else changed.
#   written TARGET_FROM_WORK -o ARGUMENT ...
written() {
  local folder=$1 target=$3
  shift
  local before
  before=$(snapshot "$folder")
  "$site" "$@" >"$logs/out" 2>/dev/null
  local status=$?
  [ "$status" = 0 ] || say "-o $target: exit status $status, expected 0"
  [ "$(cat "$logs/out")" = "$target" ] || say "-o $target: printed $(cat "$logs/out")"
  [ -s "$work/$folder/index.html" ] && [ -s "$work/$folder/.diamax-site" ] &&
    [ -d "$work/$folder/teams" ] || say "-o $target: no whole site in $folder"
  [ "$before" = "$(snapshot "$folder")" ] || say "-o $target: something else changed"
  no_leftovers "$work/$folder" "-o $target"
}

written home/league/site -o site league.dat
written home/league/new -o new/ league.dat
mkdir deep
written home/league/deep/er -o deep//er// league.dat
mkdir "$league/empty"
written home/league/empty -o empty league.dat
ln -s site to-site
written home/league/site -o to-site league.dat
[ -L to-site ] || say "the symbolic link to the site was replaced"
written home/league/site -o to-site/ league.dat
mkdir -p "$work/elsewhere/real"
ln -s "$work/elsewhere/real" to-real
written elsewhere/real -o to-real league.dat
[ -L to-real ] || say "the symbolic link to an empty folder was replaced"
no_leftovers "$league/to-real" "-o to-real"
# Copies and other sites named like the temporary folders stay, whatever they hold: a copy of the
# site, the site moved aside, and a site written there.
cp -a site .site.backup
"$site" -o .site.keep01 league.dat >/dev/null 2>&1 || say "no site in .site.keep01"
mv site .site.before
"$site" -o site league.dat >/dev/null 2>&1 || say "no new site beside the copies"
for kept in .site.backup .site.before .site.keep01; do
  [ -s "$kept/index.html" ] && [ -s "$kept/.diamax-site" ] || say "$kept was removed"
done
rm -rf .site.backup .site.before .site.keep01
# An old team page goes with the old site (listed in the marker, as by the run that wrote it).
touch site/teams/GONE.html && echo teams/GONE.html >>site/.diamax-site
written home/league/site -o site league.dat
[ -e site/teams/GONE.html ] && say "a page of the old site stayed"
exit $fail
