#!/usr/bin/env bash
# The manual page renders without a roff warning. Skipped (77) where groff is not installed.
page=$(dirname "$0")/../../diamax.1
command -v groff >/dev/null || exit 77
out=$(groff -man -ww -z "$page" 2>&1)
[ -z "$out" ] || { echo "$out"; exit 1; }
