# drux build entry points: make, make test, make test-asan, make run
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
JOBS       ?= $(shell nproc 2>/dev/null || echo 4)
ARGS       ?=

# Debian packages that building and running drux needs (`make run`): the
# compiler and build tools, zlib, expat, SDL2 and OpenGL, the compiler cache
# and the free replacement 48K ZX Spectrum ROM that `make run` boots.
RUN_PACKAGES = g++ cmake ninja-build pkg-config zlib1g-dev libexpat1-dev libsdl2-dev libgl-dev ccache opense-basic

# Everything the tests and benchmarks need besides (`make test`).
PACKAGES = $(RUN_PACKAGES) libgtest-dev

# The JSON reader of the per-instruction test suites.
PACKAGES += nlohmann-json3-dev

# libFuzzer for the expression engine's fuzz target (tools/ci-fuzz-express.sh).
PACKAGES += libfuzzer-14-dev

# Outside programs the tests check the library against.
PACKAGES += python3 zip

# Assemblers and disassemblers the CPU tests build and check code with.
PACKAGES += binutils-z80 pasmo
# the TI-85/86 link tests write and read their files with libtifiles
PACKAGES += libtifiles-dev
PACKAGES += capstone-tool
PACKAGES += cc65
PACKAGES += crasm dasm
# the Game Boy tests: sdasgb, sdldgb and makebin
PACKAGES += sdcc
PACKAGES += d52
PACKAGES += as31
PACKAGES += binutils-h8300-hms
PACKAGES += binutils-avr
# the AVR8 tests: avra and avr-gcc/avr-libc build their programs
PACKAGES += avra gcc-avr avr-libc

# Assemblers of the test programs for the cores Debian has binutils for.
PACKAGES += binutils-m68k-linux-gnu binutils-arm-none-eabi binutils-sh4-linux-gnu
PACKAGES += binutils-mips-linux-gnu binutils-powerpc-linux-gnu
# The C compiler of the ARM7 test programs.
PACKAGES += gcc-arm-none-eabi
# C for the 68040, checked against the host's x87
PACKAGES += gcc-m68k-linux-gnu
# C for the SH-4 and the SH-2 recompiler
PACKAGES += gcc-sh4-linux-gnu
# C for the PowerPC recompiler
PACKAGES += gcc-powerpc-linux-gnu
# C for the MIPS III recompiler (o32 in both byte orders, n32)
PACKAGES += gcc-mips-linux-gnu gcc-mipsel-linux-gnu gcc-mips64-linux-gnuabi64

# A virtual display and Mesa's software OpenGL for the window and renderer tests.
PACKAGES += xvfb libgl1-mesa-dri libgl-dev

# Reference disassemblers of the 680x0, x86 and ARM tests.
PACKAGES += binutils-multiarch nasm capstone-tool

# The floating-point library's quad square root and remainder reference.
PACKAGES += libmpfr-dev

# Xlib for the window tests that act as the window manager (user resizes, the close button).
PACKAGES += libx11-dev xauth

# xmllint checks the NES systems' -listxml output.
PACKAGES += libxml2-utils

# sox measures the pitch of the PSGs' tones.
PACKAGES += sox

# C-BIOS, the free MSX BIOS that the MSX tests and bench boot.
PACKAGES += cbios
# zmakebas turns BASIC text into the TAP file the Spectrum 128 test loads.
PACKAGES += zmakebas

# The free C64 BASIC, KERNAL and character ROMs the C64 tests boot, and the
# tools that write their disk and P00 images.
PACKAGES += open-roms cc1541 cbmconvert
# genisoimage makes the data track of the FM Towns CD-ROM tests.
PACKAGES += genisoimage
# cpmtools writes the CP/M disks the Kaypro, Visual 1050 and Xerox 820 tests read.
PACKAGES += cpmtools

# Real Kermit and XModem peers of the serial transfer device tests.
PACKAGES += gkermit lrzsz

SPECTRUM_ROM = /usr/share/spectrum-roms/opense.rom

.PHONY: all deps deps-run configure build test test-asan test-tsan run clean

all: build

# install_missing LIST: installs the packages of LIST that are missing with
# apt-get as root; otherwise prints the command and fails.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    echo "Missing packages. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

# Without the test packages the configuration leaves the tests and benchmarks
# out; `make test` configures again once they are installed.
$(BUILD)/build.ninja: | deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

configure: deps-run $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRUX_REQUIRE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --no-tests=error

$(BUILD_ASAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRUX_SANITIZE=ON -DDRUX_BENCH=OFF -DDRUX_REQUIRE_TESTS=ON

test-asan: deps $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(BUILD_ASAN) -j $(JOBS) --output-on-failure --no-tests=error

$(BUILD_TSAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRUX_TSAN=ON -DDRUX_BENCH=OFF

# The discrete sound device's worker threads under ThreadSanitizer: its
# tests, the task ones 50 times over.
test-tsan: deps $(BUILD_TSAN)/build.ninja
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target test_emu_sound
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(BUILD_TSAN)/tests/emu/sound/test_emu_sound --gtest_filter='discrete*'
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(BUILD_TSAN)/tests/emu/sound/test_emu_sound --gtest_filter='discrete*Task*' --gtest_repeat=50 --gtest_brief=1

# Builds the emulator alone (not the tests and benches) and runs it with
# ARGS, the ZX Spectrum without them. The ROM path is the `roms` directory
# and the build directory's, where the free Spectrum ROM goes as
# "spectrum.rom".
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target drux
	@mkdir -p $(BUILD)/roms/spectrum
	@test -f $(BUILD)/roms/spectrum/spectrum.rom || cp $(SPECTRUM_ROM) $(BUILD)/roms/spectrum/spectrum.rom
	./$(BUILD)/drux -rompath "roms;$(BUILD)/roms" $(if $(ARGS),$(ARGS),spectrum)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN)
