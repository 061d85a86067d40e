#!/usr/bin/env bash
# The sample season in examples/ runs to the end, in ASCII and with box frames: exit status 0,
# only the error lines its data provokes on purpose (listed at the top of league.dat), the three
# outputs written, and the worksheet equal to the team pages of the main report.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$examples"/. "$work"/
cd "$work" || exit 1
fail=0
for frame in "" "-i"; do
  # shellcheck disable=SC2086
  "$bin" $frame -f free_agents.txt -s worksheet.txt league.dat >report.txt 2>errors.txt
  status=$?
  [ "$status" = 0 ] || { echo "exit status $status with '$frame'"; fail=1; }
  cmp -s errors.txt "$here/expected.stderr" || {
    echo "standard error differs with '$frame':"; diff "$here/expected.stderr" errors.txt | head -20; fail=1; }
  for f in report.txt free_agents.txt worksheet.txt; do
    [ -s "$f" ] || { echo "$f is empty with '$frame'"; fail=1; }
  done
  # The main report begins with the very pages of the worksheet, then the standings.
  size=$(wc -c <worksheet.txt)
  head -c "$size" report.txt | cmp -s - worksheet.txt || {
    echo "worksheet differs from the report's pages with '$frame'"; fail=1; }
  [ "$(tail -c +"$((size + 1))" report.txt | head -c 25)" = $'\n\n                   ====' ] || {
    echo "standings do not follow the pages with '$frame'"; fail=1; }
done
exit $fail
