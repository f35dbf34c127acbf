#!/usr/bin/env bash
# Builds Bullet, SDL2, SQLite and zlib for WebAssembly from Debian's source packages, once, into
# DIR/prefix (default build/web/deps), and links the header-only libraries the game uses from
# Debian's -dev packages into DIR/prefix/include (only those: /usr/include itself holds glibc's
# headers, which must not reach Emscripten's compiler).
set -euo pipefail
cd "$(dirname "$0")/../.."
deps=$(realpath -m "${1:-build/web/deps}")
jobs=${BAYLINE_JOBS:-$(nproc)}
prefix="$deps/prefix"
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"

fetch() {  # fetch PACKAGE: its orig tarball unpacked under src/PACKAGE
  local pkg=$1
  [ -d "$deps/src/$pkg" ] && return
  (cd "$deps/src" && apt-get source --download-only -q "$pkg" >/dev/null)
  local orig
  orig=$(ls "$deps/src/${pkg}"_*.orig.tar.* | grep -v -- '-www' | head -1)
  mkdir -p "$deps/src/$pkg.tmp"
  tar -xf "$orig" -C "$deps/src/$pkg.tmp" --strip-components=1
  mv "$deps/src/$pkg.tmp" "$deps/src/$pkg"
}

if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  fetch bullet
  emcmake cmake -S "$deps/src/bullet" -B "$deps/build/bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON >"$deps/bullet.log"
  emmake make -C "$deps/build/bullet" -j "$jobs" BulletDynamics BulletCollision LinearMath >>"$deps/bullet.log"
  mkdir -p "$prefix/include/bullet"
  (cd "$deps/src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build/bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
fi

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  fetch libsdl2
  emcmake cmake -S "$deps/src/libsdl2" -B "$deps/build/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF >"$deps/sdl2.log"
  emmake make -C "$deps/build/sdl2" -j "$jobs" install >>"$deps/sdl2.log"
fi

if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  fetch sqlite3
  # The amalgamation is made by the source tree's own tools (tclsh, a host compiler).
  mkdir -p "$deps/build/sqlite3"
  (cd "$deps/build/sqlite3" && "$deps/src/sqlite3/configure" >"$deps/sqlite3.log" && make sqlite3.c >>"$deps/sqlite3.log")
  # One page, one connection: exclusive locking keeps the write-ahead log's index in memory
  # (there is no shared memory to map in the browser).
  emcc -O2 -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_DEFAULT_LOCKING_MODE=1
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libz.a" ]; then
  fetch zlib
  mkdir -p "$deps/build/zlib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DZ_HAVE_UNISTD_H -c "$deps/src/zlib/$c.c" -o "$deps/build/zlib/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$deps/build/zlib"/*.o
  cp "$deps/src/zlib/zlib.h" "$deps/src/zlib/zconf.h" "$prefix/include/"
fi

# Header-only libraries, as Debian ships them.
for d in glm nlohmann tweeny stb fmt; do
  [ -e "$prefix/include/$d" ] || ln -s "/usr/include/$d" "$prefix/include/$d"
done
