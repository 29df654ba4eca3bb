#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the web build compiles, through a
# private apt configuration (its own deb-src list, lists and cache under DEPS), so that the
# machine's own apt setup is left as it was. Usage: fetch_sources.sh DEPS PACKAGE...
set -euo pipefail
deps="$(mkdir -p "$1" && cd "$1" && pwd)"; shift
here="$(cd "$(dirname "$0")" && pwd)"
apt_dir="$deps/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$deps/src"
python3 "$here/source_list.py" "$apt_dir/sources.list.d/web-src.sources"
touch "$apt_dir/empty.list"
APT=(-o Dir::Etc::SourceList="$apt_dir/empty.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
     -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
     -o Dir::Cache::Archives="$apt_dir/archives" -o APT::Sandbox::User=root)
mkdir -p "$apt_dir/cache"
if [ ! -f "$apt_dir/.updated" ]; then
  apt-get "${APT[@]}" update -qq
  touch "$apt_dir/.updated"
fi
cd "$deps/src"
for pkg in "$@"; do
  if ls -d "$pkg"-*/ >/dev/null 2>&1 || [ -f ".$pkg.fetched" ]; then continue; fi
  echo "web: fetching the source of $pkg"
  apt-get "${APT[@]}" source -qq "$pkg" >/dev/null
  touch ".$pkg.fetched"
done
