#!/usr/bin/env bash
# Runs the diamax binary on one end-to-end case folder and compares what it wrote.
#   args             one command-line argument per line (may be absent: no arguments)
#   argv0            optional: the program name passed as argument 0 (default "diamax")
#   expected.stdout  expected standard output (absent: empty)
#   expected.stderr  expected standard error (absent: empty)
#   expected.status  expected exit status (absent: 0)
#   expected.files/  files the run must leave in its working folder, compared byte for byte
# Every other file of the folder is an input; the run happens in a scratch copy of the folder.
set -u
bin=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$case_dir"/. "$work"/
rm -rf "$work"/expected.*
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done <"$case_dir/args"
fi
argv0=diamax
[ -f "$case_dir/argv0" ] && argv0=$(cat "$case_dir/argv0")
(cd "$work" && exec -a "$argv0" "$bin" "${args[@]}" >"$work/.stdout" 2>"$work/.stderr" </dev/null)
status=$?
fail=0
expect() { # expected-file actual-file label
  if [ -f "$1" ]; then
    cmp -s "$1" "$2" || { echo "--- $3 differs:"; diff -a "$1" "$2" | head -n 40; fail=1; }
  elif [ -s "$2" ]; then
    echo "--- unexpected $3:"; head -c 2000 "$2"; echo; fail=1
  fi
}
expect "$case_dir/expected.stdout" "$work/.stdout" stdout
expect "$case_dir/expected.stderr" "$work/.stderr" stderr
want=0
[ -f "$case_dir/expected.status" ] && want=$(tr -d ' \n' <"$case_dir/expected.status")
[ "$status" = "$want" ] || { echo "--- exit status $status, expected $want"; fail=1; }
if [ -d "$case_dir/expected.files" ]; then
  for f in "$case_dir"/expected.files/*; do
    name=$(basename "$f")
    if [ -f "$work/$name" ]; then
      cmp -s "$f" "$work/$name" || { echo "--- file $name differs:"; diff -a "$f" "$work/$name" | head -n 40; fail=1; }
    else
      echo "--- file $name was not written"; fail=1
    fi
  done
fi
exit $fail
