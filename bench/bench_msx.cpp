// bench_msx.cpp - the MSX1's and MSX2's emulation speed.
//
//   bench_msx [seconds]
//
// Runs `drux msx` and `drux msx2 -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on C-BIOS (Debian cbios) with a
// cartridge of ours (tests/support/msxcart.h, assembled here with pasmo)
// that keeps the VDP and the PSG busy: it rewrites the name table through
// port 98h and sweeps the PSG's tone periods, with C-BIOS's interrupt
// routine running every frame. Each prints the program's "Average speed"
// line, the fastest of three rounds that alternate with the baseline
// (systembench.h): the bare Z80 at 3.58 MHz running the same loop with a
// 60 Hz interrupt for the same emulated time. Goals: msx 40 times real time
// (the Z80 with the M1 wait state, a 256 x 192 TMS9928A frame, the AY),
// msx2 25 times (the V9938 drawing line by line at up to 512 pixels).
#include "assembler.h"
#include "barez80.h"
#include "msxcart.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The busy loop: VRAM from 0 (the name table of C-BIOS's screen), then
// the three PSG tone periods.
const char kBusyBody[] = R"(
        ei
loop:   xor a
        out (99h), a
        ld a, 40h
        out (99h), a
        ld b, 0
        ld c, 98h
fill:   ld a, b
        out (c), a
        djnz fill
        ld hl, period
        inc (hl)
        ld e, (hl)
        ld d, 0
psg:    ld a, d
        out (0a0h), a
        ld a, e
        out (0a1h), a
        inc d
        ld a, d
        cp 6
        jr nz, psg
        ld a, 7
        out (0a0h), a
        ld a, 38h
        out (0a1h), a
        ld a, 8
        out (0a0h), a
        ld a, 12
        out (0a1h), a
        jr loop
period  equ 0e100h
)";

std::vector<uint8_t> memory_image(0x10000, 0);

void frame_interrupt(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

MCONFIG_START(bare_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
	MCONFIG_CPU_PERIODIC_INT(frame_interrupt, 1000000000000000LL / 60)
MCONFIG_END

double bare_cpu_percent(int seconds) { return barez80_percent(bare_config, memory_image.data(), seconds); }

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !msx_cbios_present())
	{
		std::fprintf(stderr, "bench_msx: needs at least 7 seconds (a shorter run prints no average speed) and C-BIOS (apt-get install cbios)\n");
		return 1;
	}
	const asm_outcome cart = asm_assemble(ASM_Z80, msx_cart_source(kBusyBody), 0x4000);
	if (cart.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_msx: %s\n", cart.message.c_str());
		return 1;
	}
	// the bare Z80: the cartridge at 4000h, IM 1's routine at 38h
	std::copy(cart.program.bytes.begin(), cart.program.bytes.end(), memory_image.begin() + 0x4000);
	memory_image[0x00] = 0xed;   // IM 1, JP 4010h
	memory_image[0x01] = 0x56;
	memory_image[0x02] = 0xc3;
	memory_image[0x03] = 0x10;
	memory_image[0x04] = 0x40;
	memory_image[0x38] = 0xfb;   // EI, RET
	memory_image[0x39] = 0xc9;

	temp_dir dir("bench_msx");
	bool ran = dir.write("game.rom", std::string(cart.program.bytes.begin(), cart.program.bytes.end()));
	for (const char *system : { "msx", "msx2" })
		ran = ran && msx_write_cbios(dir, system);
	const systembench_row rows[] = {
		{ "msx", dir.path(), "msx", "-rompath . -cart1 game.rom", "bare Z80 on the same loop", bare_cpu_percent, 4000.0 },
		{ "msx2", dir.path(), "msx2", "-rompath . -cart1 game.rom", "bare Z80 on the same loop", bare_cpu_percent, 2500.0 },
	};
	for (const systembench_row &row : rows)
		ran = ran && systembench_run(row, seconds);
	return ran ? 0 : 1;
}
