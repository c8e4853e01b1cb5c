#!/usr/bin/env bash
# The start commands install only what is missing: when every listed package
# is installed they call neither apt-get nor sudo (no network, no root); when
# one is missing they say which and install that one alone.
# apt-get and sudo are stand-ins here that only record how they were called.
set -euo pipefail

repo=${1:?usage: install_packages_test.sh <repository>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; [[ -f $scratch/calls ]] && { echo "--- calls ---"; cat "$scratch/calls"; }; exit 1; }

mkdir "$scratch/bin"
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$scratch" > "$scratch/bin/$tool"
  chmod +x "$scratch/bin/$tool"
done
export PATH=$scratch/bin:$PATH

source "$repo/tools/common.sh"

# Packages every Debian system has, listed the way tools/packages-*.txt are.
printf '# comment\nbash\n\ncoreutils  # trailing comment\ndpkg\n' > "$scratch/installed.txt"
out=$(install_packages "$scratch/installed.txt")
[[ ! -e $scratch/calls ]] || fail "with everything installed it still called apt-get or sudo"
grep -q "every package it needs is installed" <<< "$out" || fail "it did not say that nothing was missing: $out"

printf 'bash\nvelmora-no-such-package\n' > "$scratch/one-missing.txt"
out=$(install_packages "$scratch/one-missing.txt")
grep -qx "== installing missing packages: velmora-no-such-package" <<< "$out" || fail "it did not name the missing package: $out"
grep -q "install .* velmora-no-such-package$" "$scratch/calls" || fail "the missing package was not installed"
grep -qw bash "$scratch/calls" && fail "an installed package was installed again"

echo "nothing installed when nothing is missing; one missing package named and installed alone"
