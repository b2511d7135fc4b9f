#!/usr/bin/env bash
# Builds the comment-file loader's libFuzzer target with clang and runs it
# for a fixed number of inputs from a fixed seed: any sanitizer report or
# trap of the target fails the run.
#
#   tools/ci-fuzz-comments.sh [build-dir] [runs]   (default: build-fuzz-comments, 50000)
#
# Installs clang and libFuzzer with apt-get when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/ci-install.sh
ROOT=$PWD

BUILD=${1:-build-fuzz-comments}
BUILD=${BUILD%/}
RUNS=${2:-50000}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 4)}

need=""
command -v clang++ >/dev/null 2>&1 || need="$need clang"
dpkg-query -W -f='${Status}' libfuzzer-14-dev 2>/dev/null | grep -q "install ok installed" || need="$need libfuzzer-14-dev"
ci_install_missing "$need"

# clang warns where g++ does not: warnings stay warnings in this build. The
# target instruments its own sources (tests/emu/debug/fuzz/CMakeLists.txt).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DDRUX_WERROR=OFF -DDRUX_BENCH=OFF -DDRUX_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_comments

# A fresh corpus from a few seeds, so every run walks the same inputs.
corpus="$BUILD/comments-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cat > "$corpus/file" <<'XML'
<?xml version="1.0"?>
<voxacommentfile version="1">
    <system name="testsys">
        <cpu tag="maincpu">
            <comment address="16" color="16711680" crc="0000ABCD">Check this</comment>
            <comment address="-1" color="0" crc="FFFFFFFF">a &lt;b&gt; &amp; &quot;c&quot;</comment>
        </cpu>
        <cpu tag="sub">
            <comment address="32" color="255" crc="12345678">sub</comment>
        </cpu>
    </system>
</voxacommentfile>
XML
printf '%s' '<voxacommentfile version="1"><system name="testsys"><cpu tag="sub"><comment address="1" crc="1">x</comment><comment address="0" crc="2">y</comment></cpu></system></voxacommentfile>' > "$corpus/unsorted"
printf '%s' '<voxacommentfile version="2"><system name="testsys"/></voxacommentfile>' > "$corpus/version"

log="$BUILD/fuzz_comments.log"
if ! (cd "$BUILD" && tests/emu/debug/fuzz/fuzz_comments -runs="$RUNS" -seed=1 -max_len=4096 \
        -dict="$ROOT/tests/emu/debug/fuzz/comments.dict" "comments-corpus") >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "ci-fuzz-comments: the fuzz target reported a fault" >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$log"
echo "ci-fuzz-comments: no findings"
