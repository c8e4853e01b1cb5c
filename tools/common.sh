# Shared by tools/run-velmora and tools/run-tests. Not meant to be run itself.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORA_BUILD_DIR:-$repo_root/build}

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "error: installing packages needs root; run this command as root or install sudo" >&2
    exit 1
  fi
}

# Installs the Debian packages listed in the given tools/packages-*.txt files.
install_packages() {
  local lists=("$@") packages
  packages=$(cat "${lists[@]}" | sed -e 's/#.*//' | tr -s ' \n' '\n' | sed '/^$/d' | sort -u)
  echo "== installing packages: $(echo $packages)"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $packages >/dev/null
}

# The package lists every build needs: the program's own and the ones its
# build-time tools add (fonts and the like).
build_package_lists() {
  local list
  for list in "$repo_root"/tools/packages-run.txt "$repo_root"/tools/packages-build*.txt; do
    [[ -f $list ]] && echo "$list"
  done
}

configure_and_build() {
  echo "== building in $build_dir"
  cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build_dir" -j"$(nproc)"
}
