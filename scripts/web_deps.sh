#!/usr/bin/env bash
# Builds the third-party libraries of the web build (Bullet, Recast/Detour) with emscripten from
# Debian's own source packages, fetched with apt, and installs them with the header-only
# libraries into one prefix. The built libraries are cached: a second run only refreshes the
# headers.
#
#   scripts/web_deps.sh OUT     (OUT/prefix receives include/, lib/ and share/)
#
# apt runs on a private configuration under OUT/apt (source lines only), so the machine's own
# package sources stay as they are. Bookworm's archive lacks Recast's source, so it comes from
# the next release; its .dsc is not served either, so each package is unpacked from its two
# archives (whose checksums apt has checked against the signed index) with its Debian patches.
set -euo pipefail

OUT=$(realpath -m "${1:?usage: web_deps.sh OUT}")
PREFIX=$OUT/prefix
STAMP=$PREFIX/.built-2

JOBS=${JOBS:-3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's JS tools need Debian's acorn

for tool in emcmake emmake apt-get patch; do
  command -v "$tool" >/dev/null || { echo "web_deps: $tool is missing (run scripts/bootstrap.sh)" >&2; exit 1; }
done

APT=$OUT/apt
APT_OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/parts"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache"
          -o "APT::Sandbox::User=root" -qq)

# fetch PACKAGE/SUITE DIR: the upstream and Debian archives of PACKAGE, unpacked with the
# Debian patches applied, into OUT/src/DIR.
fetch() {
  local pkg=$1 dir=$2 work=$OUT/src/download-${2}
  rm -rf "$work" "$OUT/src/$dir"
  mkdir -p "$work"
  (cd "$work" && apt-get "${APT_OPTS[@]}" source --download-only --tar-only "$pkg" &&
     apt-get "${APT_OPTS[@]}" source --download-only --diff-only "$pkg") >/dev/null
  mkdir -p "$OUT/src/$dir"
  tar -xf "$work"/*.orig.tar.* -C "$OUT/src/$dir" --strip-components=1
  tar -xf "$work"/*.debian.tar.* -C "$OUT/src/$dir"
  if [ -f "$OUT/src/$dir/debian/patches/series" ]; then
    grep -v '^\s*\(#\|$\)' "$OUT/src/$dir/debian/patches/series" | while read -r p _; do
      patch -d "$OUT/src/$dir" -p1 -s <"$OUT/src/$dir/debian/patches/$p"
    done
  fi
}

# build DIR CMAKE-OPTIONS...: configure, build and install one library into the prefix.
build() {
  local dir=$1
  shift
  echo "web_deps: building $dir for the web"
  local log=$OUT/build-$dir.log
  if ! { emcmake cmake -S "$OUT/src/$dir" -B "$OUT/build-$dir" -G Ninja \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" &&
         cmake --build "$OUT/build-$dir" -j "$JOBS" &&
         cmake --install "$OUT/build-$dir"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "web_deps: building $dir failed (log: $log)" >&2
    exit 1
  fi
}

# batch DIR: compiles the library whose sources DIR/CMakeLists.txt lists in its SET(..._SRCS)
# block through batch_N.cpp files in DIR, each including 16 of those sources in their order.
batch() {
  awk -v dir="$1" '
    /^SET\([A-Za-z0-9]+_SRCS[ \t]*$/ { sources = 1; print; next }
    sources && /^[ \t]*[^# \t][^ \t]*\.cpp[ \t]*$/ {
      if (n % 16 == 0) { file = "batch_" int(n / 16) ".cpp"; print "\t" file }
      print "#include \"" $1 "\"" > (dir "/" file)
      n++
      next
    }
    sources && /^\)/ { sources = 0 }
    { print }' "$1/CMakeLists.txt" >"$1/CMakeLists.txt.batched"
  mv "$1/CMakeLists.txt.batched" "$1/CMakeLists.txt"
}

if [ ! -f "$STAMP" ]; then
  echo "web_deps: fetching the source packages"
  mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/parts" "$OUT/src"
  KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$APT/sources.list" <<EOF
deb-src [signed-by=$KEYRING] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$KEYRING] http://deb.debian.org/debian forky main
EOF
  apt-get "${APT_OPTS[@]}" update
  fetch bullet/bookworm bullet
  fetch recastnavigation/forky recast

  # The page uses Bullet's rigid bodies and their collision alone: its soft bodies, inverse
  # dynamics, Bullet 3, multi-bodies, LCP solvers, vehicles, character controller and GImpact
  # meshes are not built (their headers stay, as Bullet's common headers name some of them).
  sed -i -E '/^SUBDIRS\(/s/ (BulletInverseDynamics|BulletSoftBody|Bullet3Common)\b//g' "$OUT/src/bullet/src/CMakeLists.txt"
  sed -i -E '/^\s*(Character|Vehicle|Featherstone|MLCPSolvers)\/\S*\.cpp\s*$/d' \
    "$OUT/src/bullet/src/BulletDynamics/CMakeLists.txt"
  sed -i -E '/^\s*Gimpact\/\S*\.cpp\s*$/d' "$OUT/src/bullet/src/BulletCollision/CMakeLists.txt"
  # Bullet is compiled in batches of 16 sources: most of its compile was the compiler's start
  # and the same headers read again for each of its small sources. Its sources build that way
  # as they are: no name clashes within a library, and their file-level macros are either
  # defined alike wherever they are used or only switch off SIMD paths the web has not.
  for lib in LinearMath BulletCollision BulletDynamics; do batch "$OUT/src/bullet/src/$lib"; done
  build bullet -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
  sed -i 's/ -lBulletSoftBody//' "$PREFIX/lib/pkgconfig/bullet.pc"
  # Recast, Detour and the crowd alone: the debug drawing and the tile cache are not used.
  # (Recast's own sources share helper names, so they are compiled one by one.)
  sed -i -E '/^add_subdirectory\((DebugUtils|DetourTileCache)\)/d' "$OUT/src/recast/CMakeLists.txt"
  build recast -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
  touch "$STAMP"
fi

# The header-only libraries: Debian's installed copies serve both builds. The JSON library's
# CMake package finds its headers relative to itself, so it is copied along.
mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
for headers in nlohmann glm stb; do
  if [ -d "/usr/include/$headers" ]; then cp -r "/usr/include/$headers" "$PREFIX/include/"; fi
done
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
cp /usr/include/tiny_gltf.h "$PREFIX/include/"

# OpenGL ES 3.0 and EGL come with emscripten itself (WebGL2 underneath): their pkg-config
# entries only say so, for the build's package checks.
mkdir -p "$PREFIX/lib/pkgconfig"
for pc in glesv2 egl; do
  printf 'Name: %s\nDescription: provided by emscripten\nVersion: 3.0\nLibs:\nCflags:\n' "$pc" \
    >"$PREFIX/lib/pkgconfig/$pc.pc"
done
echo "web_deps: ready in $PREFIX"
