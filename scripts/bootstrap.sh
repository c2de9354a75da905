#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need, and the npm packages
# of the browser test (into build/npm). Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglm-dev libstb-dev
  fonts-dejavu-core
  python3 python3-fonttools
  emscripten chromium nodejs
)
# npm packages, pinned, for the browser test (it drives Debian's chromium; no browser download).
NPM_PACKAGES=(playwright-core@1.66.1)
NPM_DIR=build/npm

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A Node.js from elsewhere may carry its own npm; Debian's comes as a package of its own.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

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
