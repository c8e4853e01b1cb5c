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

# Another package manager holding apt's lock (a fresh machine's first-boot
# updates): the install waits for it, saying so on the terminal, and goes on
# once it is free; a lock that stays taken stops the install after the bound,
# with a message. This apt-get stand-in answers as apt does while the lock is
# taken, for as many calls of each step (update, install) as the file
# "locked-<step>" says, in the machine's language (German here) unless
# LC_ALL=C chooses apt's own English.
cat > "$scratch/bin/apt-get" <<STANDIN
#!/bin/sh
echo "apt-get \$*" >> "$scratch/calls"
left=\$(cat "$scratch/locked-\$1")
if [ "\$left" -gt 0 ]; then
  echo \$((left - 1)) > "$scratch/locked-\$1"
  if [ "\$LC_ALL" = C ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  else
    echo "E: Sperre /var/lib/dpkg/lock-frontend konnte nicht erlangt werden. Sie wird von Prozess 4242 (unattended-upgr) gehalten." >&2
  fi
  exit 100
fi
STANDIN
printf '#!/bin/sh\necho "sudo $*" >> "%s/calls"\nexec "$@"\n' "$scratch" > "$scratch/bin/sudo"
apt_lock_retry_seconds=1
apt_lock_wait_seconds=30
unset LC_ALL

for locked_step in update install; do
  rm -f "$scratch/calls"
  echo 0 > "$scratch/locked-update"
  echo 0 > "$scratch/locked-install"
  echo 3 > "$scratch/locked-$locked_step"
  # Only what reaches the terminal counts: the set-up silences apt-get's own output.
  out=$(install_packages "$scratch/one-missing.txt" 2>&1) ||
    fail "it gave up while the $locked_step step's lock was only briefly taken: $out"
  grep -q "another package manager is using apt (held by process 4242 (unattended-upgr)); waiting" <<< "$out" ||
    fail "it did not say that it waits for the lock at the $locked_step step: $out"
  (($(grep -c "^apt-get $locked_step" "$scratch/calls") == 4)) ||
    fail "the $locked_step step was not tried again until the lock was free"
  grep -q "install .* velmora-no-such-package$" "$scratch/calls" ||
    fail "the package was not installed once the $locked_step step's lock was free"
  grep -q "Could not get lock" <<< "$out" && fail "apt's lock message was shown although the wait succeeded: $out"
done

apt_lock_wait_seconds=2
echo 1000 > "$scratch/locked-update"
if out=$(install_packages "$scratch/one-missing.txt" 2>&1); then
  fail "it reported success although the lock was never freed: $out"
fi
grep -q "still holds apt's lock after 2 s" <<< "$out" || fail "it stopped on a held lock without saying why: $out"

# Any other failure of apt-get stops at once with apt's own message.
printf '#!/bin/sh\necho "apt-get $*" >> "%s/calls"\necho "E: Unable to locate package velmora-no-such-package" >&2\nexit 100\n' \
  "$scratch" > "$scratch/bin/apt-get"
rm -f "$scratch/calls"
if out=$(install_packages "$scratch/one-missing.txt" 2>&1); then
  fail "a failed install was reported as success"
fi
grep -q "Unable to locate package" <<< "$out" || fail "apt's own message was not shown: $out"
(($(grep -c "^apt-get update" "$scratch/calls") == 1)) || fail "a failure that was no lock was tried again"

echo "a held lock is waited for at every step with a bound, and said; other failures stop at once with apt's message"
