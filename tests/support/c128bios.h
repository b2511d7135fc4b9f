// c128bios.h - the C128 stand-ins that the tests and bench_c128 share: the
// Z80 BIOS (pasmo source), which copies the 8502 stub "lda #$00; sta $ff00;
// jmp ($fffc)" to 0x1100 and hands over with MCR = 0x31, and a 1571 DOS of
// ours that only idles (interrupts off, a loop at 8000h, every vector there).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

inline const char *c128_z80_bios_source()
{
	return R"(
        di
        ld   sp, 0xfff0
        ld   hl, stub
        ld   de, 0x1100
        ld   bc, stubend - stub
        ldir
        ld   bc, 0xd505
        ld   a, 0x31
        out  (c), a
spin:   jr   spin
stub:   db   0xa9, 0x00, 0x8d, 0x00, 0xff, 0x6c, 0xfc, 0xff
stubend:
)";
}

// The 32 KB the 1571 maps at 8000h-FFFFh.
inline std::vector<uint8_t> c128_idle_1571_dos()
{
	std::vector<uint8_t> dos(0x8000, 0);
	const uint8_t loop[] = { 0x78, 0x4c, 0x01, 0x80 };   // sei; jmp 8001
	std::copy(loop, loop + sizeof(loop), dos.begin());
	for (std::size_t v = 0x7ffa; v < 0x8000; v += 2)
		dos[v + 1] = 0x80;
	return dos;
}

// The 1571 set's file names, each to hold the idle DOS.
inline std::vector<const char *> c128_1571_dos_files() { return { "310654-03.u2", "310654-05.u2", "jiffydos 1571.u2" }; }
