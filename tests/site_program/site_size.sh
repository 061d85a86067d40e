#!/usr/bin/env bash
# The site of a large league stays small enough to serve and to open: on a generated season of 15
# teams, 20,000 players and 30 weeks no file is over 2.5 MB and the whole site is at most 25 MB.
# Prints the largest files and the total.
#   site_size.sh DIAMAX_SITE SEASON_GENERATOR
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$2" "$work/season" 15 20000 30 1993 1 >/dev/null || { echo "--- generator failed"; exit 1; }
(cd "$work/season" && "$1" -o site league.dat >/dev/null 2>"$work/site.err") ||
  { echo "--- diamax-site failed:"; cat "$work/site.err"; exit 1; }
site=$work/season/site
most_file=2500000
most_site=25000000
fail=0
echo "largest files:"
find "$site" -type f -printf '%s %P\n' | sort -rn | head -5 | sed 's/^/  /'
total=$(find "$site" -type f -printf '%s\n' | awk '{ t += $1 } END { print t + 0 }')
echo "files: $(find "$site" -type f | wc -l), total: $total bytes"
while read -r size name; do
  echo "--- $name: $size bytes, over $most_file"
  fail=1
done < <(find "$site" -type f -size +"${most_file}"c -printf '%s %P\n')
if [ "$total" -gt $most_site ]; then
  echo "--- the site: $total bytes, over $most_site"
  fail=1
fi
exit $fail
