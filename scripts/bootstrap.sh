#!/usr/bin/env bash
# Installs the Debian packages a make target needs, and for the browser test its npm package
# (into build/npm). Safe to run again: it installs only what is missing.
#
#   scripts/bootstrap.sh [play] [dev] [web]     (no set: all three)
#
#   play  what `make run` needs: the release build (with its benchmarks) and the game
#   dev   play, and the tests, sanitizers, fuzzers and formatter (debug and asan builds), and
#         the Vorbis encoder scripts/make_sounds.py uses
#   web   the browser build and its test: emscripten, chromium, node and npm, python3-fonttools
#
# Packages are installed as root, or through sudo. Without either, or on a machine without apt,
# it names what is missing and how to install it, and fails. VENUE_SKIP_BOOTSTRAP=1 skips it
# all (a machine set up by other means).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${VENUE_SKIP_BOOTSTRAP:-}" = 1 ] && exit 0

PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbenchmark-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglm-dev libstb-dev libtinygltf-dev
  libimgui-dev
  fonts-dejavu-core
)
DEV_PACKAGES=(
  clang-14 libclang-rt-14-dev clang-format clang-tidy-14
  libgtest-dev libgmock-dev
  python3 python3-jsonschema
  desktop-file-utils appstream dpkg-dev lintian
  vorbis-tools
)
WEB_PACKAGES=(emscripten chromium nodejs npm python3-fonttools)
# npm packages, pinned, for the browser test (it drives Debian's chromium; no browser download).
NPM_PACKAGES=(playwright-core@1.66.1)
NPM_DIR=build/npm

sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(play dev web)
packages=()
web=no
for set in "${sets[@]}"; do
  case "$set" in
    play) packages+=("${PLAY_PACKAGES[@]}") ;;
    dev) packages+=("${PLAY_PACKAGES[@]}" "${DEV_PACKAGES[@]}") ;;
    web) packages+=("${WEB_PACKAGES[@]}"); web=yes ;;
    *) echo "bootstrap: unknown set \"$set\" (expected play, dev or web)" >&2; exit 2 ;;
  esac
done

# Says what is missing and how to get it, then fails.
cannot_install() {
  echo "bootstrap: $1" >&2
  echo "bootstrap: missing Debian packages: ${missing[*]}" >&2
  echo "bootstrap: $2" >&2
  exit 1
}

missing=()
if command -v dpkg-query >/dev/null; then
  for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
else
  missing=($(printf '%s\n' "${packages[@]}" | sort -u))
fi
# A Node.js from elsewhere may carry its own npm; then Debian's npm is not needed.
if [ "$web" = yes ] && [ ${#missing[@]} -gt 0 ] && command -v npm >/dev/null; then
  kept=()
  for p in "${missing[@]}"; do [ "$p" = npm ] || kept+=("$p"); done
  missing=("${kept[@]+"${kept[@]}"}")
fi

if [ ${#missing[@]} -gt 0 ]; then
  if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    cannot_install "this machine has no apt-get or dpkg (the build is set up for Debian 12)" \
      "install them, or your system's packages of the same libraries, by hand; then run make with VENUE_SKIP_BOOTSTRAP=1"
  fi
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      cannot_install "installing needs root, and there is no sudo here" \
        "as root, run: apt-get install ${missing[*]}  (or install sudo and run make again)"
    SUDO=(sudo)
  fi
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$web" = yes ] || exit 0
npm_missing=()
for p in "${NPM_PACKAGES[@]}"; do
  name=${p%@*} version=${p##*@}
  installed=$(node -p "require('./$NPM_DIR/node_modules/$name/package.json').version" 2>/dev/null || true)
  [ "$installed" = "$version" ] || npm_missing+=("$p")
done
if [ ${#npm_missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${npm_missing[*]} into $NPM_DIR"
  mkdir -p "$NPM_DIR"
  npm install --prefix "$NPM_DIR" --no-save --no-audit --no-fund "${npm_missing[@]}" >/dev/null
fi
