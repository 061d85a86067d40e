#!/usr/bin/env bash
# The manual pages render without a roff warning. Skipped (77) where groff is not installed.
command -v groff >/dev/null || exit 77
fail=0
for page in "$(dirname "$0")"/../../diamax.1 "$(dirname "$0")"/../../diamax-site.1 \
  "$(dirname "$0")"/../../diamax-serve.1; do
  out=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$out" ] || { echo "$page: $out"; fail=1; }
done
exit $fail
