#!/usr/bin/env bash
# Every script takes its number of parallel jobs from tools/common.sh:
# VELMORA_JOBS when set (a bad value stops the script with a message), else
# one per core, fewer when the memory would not hold them.
set -euo pipefail

repo=${1:?usage: build_jobs_test.sh <repository>}
fail() { echo "FAIL: $*"; exit 1; }

jobs_with() { env "$@" bash -c 'source "$0/tools/common.sh" && echo "$parallel_jobs"' "$repo"; }

[[ $(jobs_with VELMORA_JOBS=3) == 3 ]] || fail "VELMORA_JOBS=3 did not give 3 jobs"

default=$(jobs_with -u VELMORA_JOBS)
((default >= 1 && default <= $(nproc))) || fail "the default, $default, is not between 1 and the $(nproc) cores"

for bad in 0 -2 two 1.5; do
  if out=$(jobs_with VELMORA_JOBS="$bad" 2>&1); then
    fail "VELMORA_JOBS='$bad' was accepted (gave '$out')"
  fi
  grep -q "VELMORA_JOBS must be a whole number" <<<"$out" || fail "VELMORA_JOBS='$bad' stopped without saying why: $out"
done

echo "VELMORA_JOBS is taken when valid, refused with a message when not; the default is $default of $(nproc) cores"
