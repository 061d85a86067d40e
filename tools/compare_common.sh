# compare_common.sh: what tools/compare_builds.sh and tools/compare_site_builds.sh share. Each
# sources it first; it is not run on its own. It gives the strict mode, the repository (repo),
# the error exit (die, naming the sourcing script) and --help (usage: the script's header
# comment), and then, called by the script once its options are read:
#   start_work NAME        the cache of builds ${TMPDIR:-/tmp}/NAME/builds and a run's own folder
#                          (work) beside it, removed at the exit unless kept
#   build_sides PROGRAM    builds the base and the candidate and copies their PROGRAM into
#                          work/bin-base and work/bin-cand; gen is the base's season generator
#   spawn LOG COMMAND...   runs COMMAND in the background, at most jobs at a time; spawn_wait
#                          waits for the last ones
# The script sets jobs, keep (1: keep the run's folder), base_ref, candidate_ref and, for a build
# already made, candidate_dir; it sets harness_error=1 when a job did not finish, which keeps the
# run's folder too.

# shellcheck shell=bash
# Variables set here are read by the sourcing script, and it sets those read here.
# shellcheck disable=SC2034,SC2154
set -euo pipefail
shopt -s inherit_errexit
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel 2>/dev/null) || {
  echo "${0##*/}: $here is not inside a git repository" >&2
  exit 2
}

die() {
  printf '%s: %s\n' "${0##*/}" "$*" >&2
  exit 2
}
# The header comment of the script: its comment lines from the second to the first line that is
# no comment (the blank line after the header).
usage() {
  awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$0"
}
need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || die "$tool is needed"
  done
}

start_work() {
  scratch=${TMPDIR:-/tmp}/$1
  cache=$scratch/builds
  mkdir -p "$cache"
  work=$(mktemp -d "$scratch/run.XXXXXX")
  held_locks=()
  harness_error=0
  trap cleanup EXIT
  # An interrupted run ends its jobs too.
  # shellcheck disable=SC2046
  trap 'kill $(jobs -p) 2>/dev/null; exit 2' INT TERM
}
# Removes the locks this run holds and the run's own folder (made by mktemp in start_work).
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() {
  local l
  for l in "${held_locks[@]}"; do [ -z "$l" ] || rm -rf "$l"; done
  if [ "$keep" = 0 ] && [ "$harness_error" = 0 ]; then rm -rf "$work"; fi
}

# ---------------------------------------------------------------------------------------------
# Builds

# lock DIR: waits until no other run of these scripts builds into DIR, then holds it until
# unlock (or the exit). A lock whose owner is gone is taken over.
lock() {
  local l=$1.lock owner
  until mkdir "$l" 2>/dev/null; do
    owner=$(cat "$l/pid" 2>/dev/null || true)
    if [ -n "$owner" ] && ! kill -0 "$owner" 2>/dev/null; then
      rm -rf "$l"
      continue
    fi
    sleep 1
  done
  echo $$ >"$l/pid"
  held_locks+=("$l")
}
unlock() {
  rm -rf "$1.lock"
  held_locks=("${held_locks[@]/"$1.lock"/}")
}

# build_tree SRC BUILD TARGET...: configures SRC in Release into BUILD and builds the targets.
build_tree() {
  local src=$1 build=$2
  shift 2
  mkdir -p "$build"
  local log=$build/compare-build.log
  if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDIAMAX_TESTS=OFF &&
         cmake --build "$build" -j "$jobs" --target "$@"; } >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    die "the build of $src failed, see $log"
  fi
}

# build_commit HASH TARGET...: exports the commit into the cache and builds the targets there,
# once; later runs reuse the build, adding the targets it lacks. Each target built leaves a mark
# built-TARGET; "built" marks a build that has season_generator and the program (the one mark an
# older run of these scripts reads). A folder without marks is an export or build that did not
# end, made by an earlier run: it is removed and made again, under the lock.
build_commit() {
  local hash=$1 dir=$cache/$1 t todo=()
  shift
  [[ $hash =~ ^[0-9a-f]+$ ]] || die "not a commit hash: $hash"
  lock "$dir"
  for t; do
    [ -e "$dir/built" ] || [ -e "$dir/built-$t" ] || todo+=("$t")
  done
  if [ ${#todo[@]} -gt 0 ]; then
    if compgen -G "$dir/built*" >/dev/null; then
      echo "   building ${todo[*]} of $hash in $dir"
    else
      echo "   building $hash in $dir"
      rm -rf "$dir"
      mkdir -p "$dir/src"
      git -C "$repo" archive "$hash" | tar -x -C "$dir/src" || die "cannot export $hash"
    fi
    build_tree "$dir/src" "$dir/build" "${todo[@]}"
    for t in "${todo[@]}"; do : >"$dir/built-$t"; done
    for t; do
      [ "$t" != season_generator ] || : >"$dir/built"
    done
  fi
  unlock "$dir"
}

# build_working_tree DIR TARGET...: copies the working tree's files (tracked and untracked, not
# ignored) into DIR/src, rewriting only those whose bytes changed so that the build stays
# incremental, and builds the targets from it. The copy keeps the build away from edits made
# while it runs.
build_working_tree() {
  local dir=$1 f
  local src=$dir/src
  shift
  lock "$dir"
  mkdir -p "$src"
  declare -A listed=()
  while IFS= read -r -d '' f; do
    [ -f "$repo/$f" ] || continue  # deleted but not yet committed
    listed[$f]=1
    if ! cmp -s "$repo/$f" "$src/$f"; then
      mkdir -p "$(dirname "$src/$f")"
      cp "$repo/$f" "$src/$f"
    fi
  done < <(git -C "$repo" ls-files -z -c -o --exclude-standard)
  while IFS= read -r -d '' f; do
    [ -n "${listed[$f]:-}" ] || rm -f "$src/$f"
  done < <(cd "$src" && find . -type f -printf '%P\0')
  build_tree "$src" "$dir/build" "$@"
  unlock "$dir"
}

resolve() {
  git -C "$repo" rev-parse --verify --quiet "$1^{commit}" || die "not a commit: $1"
}

# build_sides PROGRAM: builds the base (PROGRAM and season_generator) and the candidate (PROGRAM
# only: the seasons all come from the base's generator, so that both sides read the same bytes).
# Sets base_hash, gen and cand_label.
build_sides() {
  local program=$1 base_bin cand_bin cand_hash tree_dir
  base_hash=$(resolve "$base_ref")
  echo "== base $base_ref (${base_hash:0:12})"
  build_commit "$base_hash" "$program" season_generator
  base_bin=$cache/$base_hash/build/$program
  gen=$cache/$base_hash/build/tools/season_generator
  [ -x "$gen" ] || die "the base build has no season generator ($gen)"

  if [ -n "${candidate_dir:-}" ]; then
    local folder
    folder=$(cd "$candidate_dir" 2>/dev/null && pwd) || die "no such folder: $candidate_dir"
    cand_bin=$folder/$program
    [ -x "$cand_bin" ] || die "no $program in $folder"
    cand_label="build folder $folder"
  elif [ -n "$candidate_ref" ]; then
    cand_hash=$(resolve "$candidate_ref")
    cand_label="$candidate_ref (${cand_hash:0:12})"
    echo "== candidate $cand_label"
    build_commit "$cand_hash" "$program"
    cand_bin=$cache/$cand_hash/build/$program
  else
    tree_dir=$cache/tree-$(printf '%s' "$repo" | cksum | cut -d' ' -f1)
    cand_label="working tree of $repo"
    echo "== candidate $cand_label: building in $tree_dir"
    build_working_tree "$tree_dir" "$program"
    cand_bin=$tree_dir/build/$program
  fi

  # Both programs run under the same name, found through PATH: they name themselves in their
  # option errors as they were called. They are copied so that a rebuild during the run changes
  # nothing.
  mkdir -p "$work/bin-base" "$work/bin-cand"
  cp "$base_bin" "$work/bin-base/$program"
  cp "$cand_bin" "$work/bin-cand/$program"
}

# ---------------------------------------------------------------------------------------------
# Jobs

running=0
# spawn LOG COMMAND...: runs COMMAND in the background with its output in LOG; when jobs of them
# run, waits for one to end. A job that fails shows by the results it did not leave.
spawn() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
}
spawn_wait() {
  wait || true
  running=0
}
