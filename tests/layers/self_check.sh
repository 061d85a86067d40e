#!/usr/bin/env bash
# The layer checks catch what they are for: an include that reaches upward (the tree including a
# player-database header, a page including the publishing code, the listener including the
# server's database) and a library with a mutable global.
#   self_check.sh SOURCE_ROOT COMPILER
set -u
root=$1
compiler=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

mkdir -p "$work/src"
cp -R "$root/base" "$root/tree" "$root/playerdb" "$work/src/"
mkdir -p "$work/src/site"
cp -R "$root/site/pages" "$root/site/publish" "$root/site/model" "$work/src/site/"
mkdir -p "$work/src/serve"
cp -R "$root/serve/http" "$root/serve/state" "$work/src/serve/"
bash "$here/include_check.sh" "$work/src" >/dev/null || { echo "--- a clean copy fails"; fail=1; }
sed -i '1a #include "playerdb/player_db.h"' "$work/src/tree/avl.cpp"
out=$(bash "$here/include_check.sh" "$work/src")
if [ $? -eq 0 ] || [[ $out != *"tree/avl.cpp includes playerdb/player_db.h"* ]]; then
  echo "--- the tree including the player database was not caught: $out"
  fail=1
fi

sed -i '1a #include "site/publish/site_target.h"' "$work/src/site/pages/html.cpp"
out=$(bash "$here/include_check.sh" "$work/src")
if [ $? -eq 0 ] || [[ $out != *"site/pages/html.cpp includes site/publish/site_target.h"* ]]; then
  echo "--- a page including the publishing code was not caught: $out"
  fail=1
fi

sed -i '1a #include "serve/state/store.h"' "$work/src/serve/http/static_files.h"
out=$(bash "$here/include_check.sh" "$work/src")
if [ $? -eq 0 ] || [[ $out != *"serve/http/static_files.h includes serve/state/store.h"* ]]; then
  echo "--- the listener including the server's database was not caught: $out"
  fail=1
fi

printf 'int counter = 1;\nstatic int calls;\nint next() { return ++calls + counter; }\n' >"$work/g.cpp"
"$compiler" -c -fPIC -o "$work/g.o" "$work/g.cpp" && ar rcs "$work/libg.a" "$work/g.o"
out=$(bash "$here/writable_data.sh" "$work/libg.a")
if [ $? -eq 0 ] || [[ $out != *counter* ]] || [[ $out != *calls* ]]; then
  echo "--- a library with mutable globals was not caught: $out"
  fail=1
fi
exit $fail
