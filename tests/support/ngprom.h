// ngprom.h - the Neo Geo Pocket stand-ins of the tests and the bench: a
// BIOS that starts the cartridge's code at 200040h, and cartridge images
// of our TLCS-900/H code (tlcs900emit.h; the tests hold it to 900dasm).
//
// BIOS: stack at 6C00h, jump to 200040h. NMI (vector at FFFF20h): one
// count at 4100h. INT4 (FFFF2Ch): one count at 4101h.
#pragma once

#include "tlcs900emit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr uint32_t NGP_CART_BASE = 0x200000;
constexpr uint32_t NGP_CART_ENTRY = 0x200040;
constexpr uint32_t NGP_NMI_COUNT = 0x4100;
constexpr uint32_t NGP_VBLANK_COUNT = 0x4101;

// The disassembly mismatches of the code, one a line, added to *out.
inline void ngp_note_mismatches(tlcs900_code &c, std::string *out)
{
	if (out != nullptr)
		for (const std::string &line : c.disassembly_mismatches())
			*out += line + "\n";
}

inline std::vector<uint8_t> ngp_bios(std::string *mismatches = nullptr)
{
	tlcs900_code c(0xff0000);
	c.ld32(TLCS900_SP_, 0x6c00).raw({ 0x1b, 0x40, 0x00, 0x20 }, "jp 0x200040");
	const auto counter = [&c](const char *name, uint32_t at) {
		c.label(name).load_r8(TLCS900_A_, at).raw({ 0xc9, 0x61 }, "inc 1,A").store_r8(at, TLCS900_A_).reti();
	};
	counter("nmi", NGP_NMI_COUNT);
	counter("int4", NGP_VBLANK_COUNT);
	ngp_note_mismatches(c, mismatches);
	std::vector<uint8_t> rom(0x10000, 0xff);
	c.place_into(rom, 0xff0000);
	const std::pair<uint32_t, uint32_t> vectors[] = { { 0x00, 0xff0000 },
		                                              { 0x20, c.address_of("nmi") },
		                                              { 0x2c, c.address_of("int4") } };
	for (const auto &v : vectors)
		for (int n = 0; n < 4; n++)
			rom[0xff00 + v.first + n] = uint8_t(v.second >> (8 * n));
	return rom;
}

// A cartridge of the size given (0xFF elsewhere): the body's code at
// 200040h, then a jump to itself.
inline std::vector<uint8_t> ngp_cart(const std::function<void(tlcs900_code &)> &body, size_t size = 0x80000,
                                     std::string *mismatches = nullptr)
{
	tlcs900_code c(NGP_CART_ENTRY);
	if (body)
		body(c);
	c.forever();
	ngp_note_mismatches(c, mismatches);
	std::vector<uint8_t> image(size, 0xff);
	c.place_into(image, NGP_CART_BASE);
	return image;
}

// The bench's main loop: a count in work RAM at 4000h.
inline void ngp_bench_loop(tlcs900_code &c)
{
	c.label("loop").load_r8(TLCS900_A_, 0x4000).raw({ 0xc9, 0x61 }, "inc 1,A").store_r8(0x4000, TLCS900_A_);
	c.jr(TLCS900_T_, "loop");
}

// The bench's cartridge: the vblank interrupt on, the Z80 counting in a
// loop, 64 sprites and both planes of characters on the colour screen, and
// the main CPU counting in work RAM.
inline std::vector<uint8_t> ngp_bench_cart(std::string *mismatches = nullptr)
{
	return ngp_cart(
	    [](tlcs900_code &c) {
		    // Z80: ld hl,0100h / inc (hl) / jr -3
		    const uint8_t z80[] = { 0x21, 0x00, 0x01, 0x34, 0x18, 0xfd };
		    for (uint32_t i = 0; i < sizeof(z80); i++)
			    c.store8(0x7000 + i, z80[i]);
		    c.store8(0xb9, 0x55);
		    for (int row = 0; row < 8; row++)
			    c.store16(0xa000 + 16 + 2 * row, uint16_t(0x1b6c ^ (row * 0x0101)));
		    for (int n = 0; n < 64; n++)
		    {
			    c.store16(0x8800 + 4 * n, uint16_t(0x1801));   // character 1, priority 3
			    c.store16(0x8802 + 4 * n, uint16_t(((n * 20) % 160) | (((n * 13) % 144) << 8)));
		    }
		    for (int cell = 0; cell < 32 * 19; cell += 3)
		    {
			    c.store16(0x9000 + 2 * cell, uint16_t(1 | ((cell & 15) << 9)));
			    c.store16(0x9800 + 2 * (cell + 1), uint16_t(1 | ((cell & 7) << 9)));
		    }
		    c.store8(0x8000, 0x80).store8(0x71, 0x01).ei(0);
		    ngp_bench_loop(c);
	    },
	    0x80000, mismatches);
}
