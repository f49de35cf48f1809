#!/usr/bin/env bash
# A developer's check of the contract suite: plants each fault of faults/*.patch (or the ones
# named) in a scratch copy of the sources, builds what its backends need there, runs the suite
# against those programs for each backend the patch names, and prints "caught" (the behaviours
# that failed) or "missed". Not a test of the build: it takes minutes per fault.
#   tests/contract/plant_faults.sh [PATCH...]
# A patch file starts with a line "Backends: NAME..." and a line saying what the fault is, and may
# name in a line "Tests: REGEX" the ctest tests that catch it where no contract behaviour can see
# it (they run in the planted main build, reported the same way); the rest is a diff against the
# sources (patch -p1). QUORVEL_JOBS sets the build's parallel jobs (6).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${QUORVEL_JOBS:-6}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-faults.XXXXXX")
wine_prefix=
cleanup() {
  [[ -n $wine_prefix ]] && WINEPREFIX=$wine_prefix wineserver -k >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT

patches=("$@")
((${#patches[@]})) || patches=("$here"/faults/*.patch)

# build BACKEND SRC BUILD: the programs the backend's adapter runs.
build() {
  local src=$2 out=$3
  case $1 in
    x11 | wayland)
      cmake -S "$src" -B "$out/main" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WIN32_DIR= \
        -DQUORVEL_BUILD_BENCH=OFF >/dev/null &&
        cmake --build "$out/main" -j "$jobs" --target quorvel quorvel-test-window \
          quorvel-test-x-probe quorvel_virtual_pointer >/dev/null
      ;;
    win32)
      cmake -S "$src" -B "$out/win32" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" >/dev/null &&
        cmake --build "$out/win32" -j "$jobs" --target quorvel >/dev/null &&
        cmake -S "$src" -B "$out/main" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WIN32_DIR= \
          -DQUORVEL_BUILD_BENCH=OFF >/dev/null &&
        cmake --build "$out/main" -j "$jobs" --target quorvel-test-x-probe >/dev/null
      ;;
    web) QUORVEL_BUILD_DIR=$out QUORVEL_JOBS=$jobs "$src/scripts/web" >/dev/null ;;
  esac
}

# suite BACKEND BUILD: the contract suite of this tree against the programs in BUILD.
suite() {
  local b=$2
  local env=(QUORVEL_LIB="$root/tests/integration/lib.sh")
  case $1 in
    x11)
      env+=(QUORVEL="$b/main/platform/linux/quorvel"
        QUORVEL_TEST_WINDOW="$b/main/tests/programs/x11/quorvel-test-window"
        QUORVEL_TEST_X_PROBE="$b/main/tests/programs/x11/quorvel-test-x-probe"
        QUORVEL_X11_LIB="$root/tests/integration/x11/x11_lib.sh")
      ;;
    wayland)
      env+=(QUORVEL="$b/main/platform/linux/quorvel"
        QUORVEL_VIRTUAL_POINTER="$b/main/tests/integration/wayland/quorvel_virtual_pointer"
        QUORVEL_WAYLAND_LIB="$root/tests/integration/wayland/wayland_lib.sh")
      ;;
    win32)
      if [[ -z $wine_prefix ]]; then
        wine_prefix=$scratch/wineprefix
        QUORVEL_WINEPREFIX=$wine_prefix bash "$root/tests/integration/win32/prefix_setup.sh" ||
          return 2
      fi
      env+=(QUORVEL_WINEPREFIX="$wine_prefix" QUORVEL_SCR="$b/win32/platform/win32/quorvel.scr"
        QUORVEL_TEST_X_PROBE="$b/main/tests/programs/x11/quorvel-test-x-probe"
        QUORVEL_WINE_LIB="$root/tests/integration/win32/wine_lib.sh")
      ;;
    web) env+=(QUORVEL_WEB_SITE="$b/web") ;;
  esac
  env "${env[@]}" bash "$here/contract.sh" "$1"
}

for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  read -ra backends <<<"$(sed -n '1s/^Backends: //p' "$patch")"
  echo "== $name: $(sed -n 2p "$patch")"
  src=$scratch/$name
  mkdir -p "$src"
  # The sources as they stand in this tree, committed or not.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --ignore-failed-read 2>/dev/null) | tar -xf - -C "$src"
  if ! patch -s -p1 -d "$src" <"$patch"; then
    echo "$name: the patch no longer applies"
    continue
  fi
  for backend in "${backends[@]}"; do
    if ! build "$backend" "$src" "$src/build"; then
      echo "$name on $backend: the planted build failed"
      continue
    fi
    suite "$backend" "$src/build" >"$scratch/$name-$backend.log" 2>&1
    status=$?
    if ((status == 77)); then
      echo "$name on $backend: not run: $(tail -n 1 "$scratch/$name-$backend.log")"
      continue
    fi
    failed=$(sed -n 's/^[a-z0-9]* *\([a-z_]*\) *FAILS.*/\1/p' "$scratch/$name-$backend.log" | tr '\n' ' ')
    if [[ -n $failed ]]; then
      echo "$name on $backend: caught by ${failed% }"
      grep -h '^ *FAIL:' "$scratch/$name-$backend.log" | sed 's/^ */    /'
    else
      echo "$name on $backend: MISSED"
      sed 's/^/    /' "$scratch/$name-$backend.log"
    fi
  done
  tests=$(sed -n '3s/^Tests: //p' "$patch")
  if [[ -n $tests ]]; then
    cmake -S "$src" -B "$src/build/main" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WIN32_DIR= \
      -DQUORVEL_BUILD_BENCH=OFF >/dev/null &&
      cmake --build "$src/build/main" -j "$jobs" >/dev/null ||
      echo "$name in ctest: the planted build failed"
    ctest --test-dir "$src/build/main" -R "$tests" -j "$jobs" >"$scratch/$name-ctest.log" 2>&1
    failed=$(sed -n '/tests FAILED/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' \
      "$scratch/$name-ctest.log" | tr '\n' ' ')
    if [[ -n $failed ]]; then
      echo "$name in ctest -R '$tests': caught by ${failed% }"
    else
      echo "$name in ctest -R '$tests': MISSED"
      sed 's/^/    /' "$scratch/$name-ctest.log"
    fi
  fi
  rm -rf "$src"
done
