#!/usr/bin/env bash
# The sample season under valgrind: no memory error and nothing lost (the league's records stay
# reachable to the end by design). Skipped (77) where valgrind is not installed.
set -u
bin=$1
command -v valgrind >/dev/null || exit 77
# A binary built with AddressSanitizer cannot run under valgrind.
grep -q __asan_init "$bin" && exit 77
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$examples"/. "$work"/
cd "$work" || exit 1
valgrind --leak-check=full --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=9 \
  "$bin" -f free_agents.txt -s worksheet.txt league.dat >/dev/null 2>valgrind.txt
status=$?
[ "$status" = 0 ] || { grep -E '==[0-9]+==' valgrind.txt | head -40; exit 1; }
