# Sourced by tools/web: builds the game's C and C++ libraries for the browser from Debian's own sources,
# once. Each library lands in $WEB_PREFIX, keyed by its Debian source version and the compiler's
# version, so a later run (or another clone on the same machine) reuses it.
#
# Nothing here downloads from anywhere but the Debian archive: the compiler's own "ports" fetch from the
# internet and are never used.

web_sudo() {
  if [[ "$(id -u)" -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo for: $*" >&2; exit 1; }
    sudo "$@"
  else
    "$@"
  fi
}

# The deb-src twin of the machine's first Debian "deb" entry (same archive, same suites), written once.
ensure_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then return 0; fi
  local uris suites
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    uris=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    suites=$(awk '/^Suites:/ {$1=""; print substr($0, 2); exit}' /etc/apt/sources.list.d/debian.sources)
  else
    read -r uris suites < <(awk '$1 == "deb" && $2 !~ /security/ {print $2, $3; exit}' /etc/apt/sources.list)
  fi
  [[ -n "$uris" && -n "$suites" ]] || { echo "error: no Debian archive found in apt's sources" >&2; exit 1; }
  echo "Adding a deb-src entry for $uris ($suites)" >&2
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$suites" | web_sudo tee /etc/apt/sources.list.d/gobble-web-src.sources >/dev/null
  web_sudo apt-get update -qq
}

src_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

# fetch_source PKG: unpacks the Debian source of PKG (with Debian's patches) under $WEB_CACHE/src and
# prints the tree's path.
fetch_source() {
  local pkg="$1" version dir
  version=$(src_version "$pkg")
  dir="$WEB_CACHE/src/$pkg-$version"
  if [[ ! -d "$dir" ]]; then
    local tmp="$WEB_CACHE/src/.fetch-$pkg"
    rm -rf "$tmp" && mkdir -p "$tmp"
    # Quiet: apt warns that it fetches as root when the folder is not the _apt user's.
    (cd "$tmp" && apt-get source -qq "$pkg=$version" >/dev/null 2>&1) ||
      (cd "$tmp" && apt-get source "$pkg=$version" >&2)
    local tree
    tree=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$tree" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

# stamp NAME VERSION: true when the library was built from this source version already.
have_lib() { [[ -f "$WEB_PREFIX/.built-$1-$2" ]]; }
mark_lib() { touch "$WEB_PREFIX/.built-$1-$2"; }


build_sdl2() {
  local v src b
  v=$(src_version libsdl2)
  have_lib sdl2 "$v" && return 0
  src=$(fetch_source libsdl2)
  b="$WEB_CACHE/build/sdl2"
  rm -rf "$b"
  echo "== SDL2 $v for the browser" >&2
  # The browser backends (video, audio, events) live in SDL's own tree; threads stay off, as the
  # page runs the game on its main thread.
  emcmake cmake -S "$src" -B "$b" "${EM_CMAKE_COMMON[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  cmake --build "$b" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  mark_lib sdl2 "$v"
}

build_sdl2_mixer() {
  local v src b
  v=$(src_version libsdl2-mixer)
  have_lib sdl2_mixer "$v" && return 0
  src=$(fetch_source libsdl2-mixer)
  b="$WEB_CACHE/build/sdl2_mixer"
  rm -rf "$b"
  echo "== SDL2_mixer $v for the browser" >&2
  # The game mixes its own PCM clips: no decoder beyond WAV is needed.
  emcmake cmake -S "$src" -B "$b" "${EM_CMAKE_COMMON[@]}" -DSDL2_DIR="$WEB_PREFIX/lib/cmake/SDL2" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  cmake --build "$b" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  mark_lib sdl2_mixer "$v"
}

build_bullet() {
  local v src b
  v=$(src_version bullet)
  have_lib bullet "$v" && return 0
  src=$(fetch_source bullet)
  b="$WEB_CACHE/build/bullet"
  rm -rf "$b"
  echo "== Bullet $v for the browser" >&2
  emcmake cmake -S "$src" -B "$b" "${EM_CMAKE_COMMON[@]}" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  cmake --build "$b" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  mark_lib bullet "$v"
}

build_freetype() {
  local v src b
  v=$(src_version freetype)
  have_lib freetype "$v" && return 0
  src=$(fetch_source freetype)
  b="$WEB_CACHE/build/freetype"
  rm -rf "$b"
  echo "== FreeType $v for the browser" >&2
  emcmake cmake -S "$src" -B "$b" "${EM_CMAKE_COMMON[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  cmake --build "$b" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  mark_lib freetype "$v"
}

build_sqlite() {
  local v src b
  v=$(src_version sqlite3)
  have_lib sqlite "$v" && return 0
  src=$(fetch_source sqlite3)
  b="$WEB_CACHE/build/sqlite"
  rm -rf "$b" && mkdir -p "$b"
  echo "== SQLite $v for the browser" >&2
  # The single-file form is generated by the source tree's own host tools (a C compiler and tclsh);
  # then it is one emcc call. No threads, no extension loading: the page has neither.
  (cd "$b" && "$src/configure" --disable-tcl >"$b.log" 2>&1 && make sqlite3.c >>"$b.log" 2>&1) ||
    { tail -30 "$b.log" >&2; return 1; }
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
  rm -f "$WEB_PREFIX/lib/libsqlite3.a"
  emar rcs "$WEB_PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$WEB_PREFIX/include/"
  mark_lib sqlite "$v"
}

build_web_libs() {
  mkdir -p "$WEB_PREFIX" "$WEB_CACHE/build" "$WEB_CACHE/src"
  EM_CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX"
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2)
  build_sdl2
  build_sdl2_mixer
  build_bullet
  build_freetype
  build_sqlite
}
