#!/usr/bin/env bash
# Builds drux with clang and -fsanitize=function and boots the Spectrum
# headless for two seconds: a handler called through a pointer of another
# type than its definition's is reported and fails the run.
#
#   tools/ci-clang-function.sh [build-dir]      (default: build-clang-function)
#
# Installs clang and the free Spectrum ROM with apt-get when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/ci-install.sh

BUILD=${1:-build-clang-function}
BUILD=${BUILD%/}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 4)}
ROM=/usr/share/spectrum-roms/opense.rom

need=""
command -v clang++ >/dev/null 2>&1 || need="$need clang"
[ -f "$ROM" ] || need="$need opense-basic"
ci_install_missing "$need"

# clang warns where g++ does not: warnings stay warnings in this build.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DDRUX_WERROR=OFF -DDRUX_TESTS=OFF -DDRUX_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=function -fno-sanitize-recover=function" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=function"
cmake --build "$BUILD" -j "$JOBS" --target drux

mkdir -p "$BUILD/roms/spectrum"
cp "$ROM" "$BUILD/roms/spectrum/spectrum.rom"

# Run inside the build directory: the configuration and snapshot files the
# run writes stay there.
log="$PWD/$BUILD/ubsan-function.log"
rm -f "$log".*
status=0
(cd "$BUILD" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path="$log" \
  ./drux spectrum -rompath roms -video none -nosound -seconds_to_run 2) || status=$?

if ls "$log".* >/dev/null 2>&1; then
  cat "$log".*
  echo "ci-clang-function: UndefinedBehaviorSanitizer reported a fault" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "ci-clang-function: drux ended with status $status" >&2
  exit 1
fi
echo "ci-clang-function: no reports"
