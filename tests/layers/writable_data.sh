#!/usr/bin/env bash
# No layer library holds writable data: every piece of state lives in objects that are passed to
# whoever uses it. Lists the data symbols of each library with their sections; a symbol in a
# section that stays writable at run time (.data, .bss, thread-local ones; not .data.rel.ro, which
# is read-only once relocated) fails the test. What the compiler adds of its own does not count:
# exception-handling references (DW.ref.*) and the sanitizers' bookkeeping (__odr_asan.* ...).
#   writable_data.sh LIBRARY...
set -u
fail=0
for lib in "$@"; do
  found=$(nm -f sysv "$lib" 2>/dev/null | awk -F'|' '
    { gsub(/ /, "", $3); gsub(/ /, "", $7); name = $1; sub(/ +$/, "", name) }
    $3 ~ /^[DdBbVv]$/ && $7 ~ /^\.(data|bss|tdata|tbss)/ && $7 !~ /^\.data\.rel\.ro/ &&
      name !~ /^(DW\.ref\.|__odr_asan|__asan_|__ubsan_|__sancov_)/ { print name " (" $7 ")" }')
  if [ -n "$found" ]; then
    echo "--- $(basename "$lib") holds writable data:"
    echo "$found" | c++filt
    fail=1
  fi
done
exit $fail
