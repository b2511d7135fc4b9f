#!/usr/bin/env bash
# Builds the expression engine's libFuzzer target with clang and runs it for
# a fixed number of inputs from a fixed seed: any sanitizer report or trap
# of the target fails the run.
#
#   tools/ci-fuzz-express.sh [build-dir] [runs]   (default: build-fuzz, 200000)
#
# Installs clang and libFuzzer with apt-get when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/ci-install.sh
ROOT=$PWD

BUILD=${1:-build-fuzz}
BUILD=${BUILD%/}
RUNS=${2:-200000}

need=""
command -v clang++ >/dev/null 2>&1 || need="$need clang"
dpkg-query -W -f='${Status}' libfuzzer-14-dev 2>/dev/null | grep -q "install ok installed" || need="$need libfuzzer-14-dev"
ci_install_missing "$need"

mkdir -p "$BUILD"
clang++ -std=c++17 -O1 -g -Isrc \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  tests/emu/debug/fuzz/fuzz_express.cpp src/emu/debug/express.cpp src/osd/host/hostmem.cpp \
  -o "$BUILD/fuzz_express"

# A fresh corpus from a few seeds, so every run walks the same inputs.
corpus="$BUILD/express-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
printf '%s' 'a = b = 3'                     > "$corpus/assign"
printf '%s' 'rom.mb@100 + dw@10 = r0++'      > "$corpus/memory"
printf '%s' 'f(1,g(2,3),h(1,2,3)) - -1'      > "$corpus/calls"
printf '%s' "\"str\" , 'ab' << #64 / (0)"    > "$corpus/quotes"

log="$BUILD/fuzz_express.log"
if ! (cd "$BUILD" && ./fuzz_express -runs="$RUNS" -seed=1 -max_len=512 \
        -dict="$ROOT/tests/emu/debug/fuzz/express.dict" "express-corpus") >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "ci-fuzz-express: the fuzz target reported a fault" >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$log"
echo "ci-fuzz-express: no findings"
