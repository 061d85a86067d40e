#!/usr/bin/env bash
# Builds the fuzz targets and runs each of them for SECONDS, all at once. Every run starts from a
# scratch copy of its seed corpus and regression inputs in fuzz/corpus-run/; what a run finds
# (crash-*, leak-*, timeout-*, oom-*) lands in fuzz/artifacts/<target>/. Exits non-zero when a
# target found anything or did not run.
#   fuzz/run.sh SECONDS [TARGET...]
# Environment: FUZZ_BUILD_DIR (default build-fuzz), CXX (default clang++), FUZZ_FLAGS (more
# libFuzzer flags, for example -fork=1 -ignore_crashes=1 to go on past a finding),
# FUZZ_KEEP_CORPUS=1 (go on from the corpus the last run left in corpus-run/).
set -u

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$fuzz_dir/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(fuzz_data_file fuzz_stats_reader fuzz_position_reader fuzz_plain_line fuzz_site
           fuzz_serve_request fuzz_move_line)
fi

cmake -S "$fuzz_dir" -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" >/dev/null || exit 1
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" >/dev/null || exit 1

pids=()
for target in "${targets[@]}"; do
  corpus=$fuzz_dir/corpus-run/$target
  artifacts=$fuzz_dir/artifacts/$target
  [[ ${FUZZ_KEEP_CORPUS:-0} == 1 ]] || rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  cp "$fuzz_dir/corpus/$target/"* "$corpus/" 2>/dev/null
  cp "$fuzz_dir/regressions/$target/"* "$corpus/" 2>/dev/null
  dict=()
  [[ -f $fuzz_dir/$target.dict ]] && dict=(-dict="$fuzz_dir/$target.dict")
  # shellcheck disable=SC2086
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" ${FUZZ_FLAGS:-} \
    "$corpus" >"$fuzz_dir/artifacts/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  wait "${pids[$i]}"
  code=$?
  log=$fuzz_dir/artifacts/$target.log
  findings=$(find "$fuzz_dir/artifacts/$target" -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "$target: exit $code, $findings finding(s); $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
  grep -E '^stat::number_of_executed_units' "$log"
  if [[ $code -ne 0 || $findings -ne 0 ]]; then
    status=1
    grep -E -A 30 '^==[0-9]+==ERROR|runtime error|^==[0-9]+== ERROR|SUMMARY' "$log" | head -n 60
    echo "full log: $log"
  fi
done
exit $status
