// test_a2600.cpp - the Atari 2600 on its records: cartridges of our own for
// every bank-switching scheme and its detection, DPC, the Supercharger and
// its "a26" tapes, the controllers, the bus bits of TIA reads, sound, and
// bad images, through programs assembled with ca65 at test time.
#include "a2600cart.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "drux/formats/a26_cas.h"
#include "drux/machine/a2600.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/video/tia.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef std::vector<a2600_step> steps_t;

sys_setup cart_setup(const std::string &image, const std::string &file = "cart.bin")
{
	sys_setup how;
	how.media.push_back({ "cart", file, image });
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

// Runs the probe to its verdict; the failing step's number when it fails.
void expect_probe_passes(sys_machine &m)
{
	m.run_frames(5);
	EXPECT_EQ(peek(m, A2600_STATUS), 0) << "failed at step " << (peek(m, A2600_FAILED_STEP) | (peek(m, 0xf7) << 8));
}

steps_t shows_4k(int bank)
{
	steps_t s;
	for (int i = 0; i < 4; i++)
		a2600_append(s, a2600_shows(uint16_t(0x1000 + i * 0x400), bank * 4 + i));
	return s;
}

steps_t then(steps_t a, const steps_t &b)
{
	a2600_append(a, b);
	return a;
}

std::vector<uint8_t> bytes(std::initializer_list<int> list)
{
	std::vector<uint8_t> v;
	for (int b : list)
		v.push_back(uint8_t(b));
	return v;
}

/* ----- schemes: each switches as it should, read back from every window ----- */

struct scheme_case
{
	const char *name;
	uint8_t scheme;
	uint32_t size;
	std::vector<uint32_t> code;
	std::vector<a2600_patch> extra;
	steps_t steps;
};

std::vector<scheme_case> scheme_cases()
{
	std::vector<scheme_case> cases;
	cases.push_back({ "2K", A2600_2K, 2048, { 0x400 }, {},
	                  then(then(a2600_shows(0x1000, 0), a2600_shows(0x1400, 1)),
	                       then(a2600_shows(0x1800, 0), a2600_shows(0x1c00, 1))) });
	cases.push_back({ "4K", A2600_4K, 4096, { 0xc00 }, {}, shows_4k(0) });
	{
		steps_t s = shows_4k(1);   // an F8 image starts in its second bank
		s.push_back(a2600_read(0x1ff8));
		a2600_append(s, shows_4k(0));
		s.push_back(a2600_read(0x1ff9));
		a2600_append(s, shows_4k(1));
		s.push_back(a2600_write(0x1ff8, 0));
		a2600_append(s, shows_4k(0));
		cases.push_back({ "F8", A2600_F8, 8192, a2600_every_bank(8192), {}, s });
	}
	// the reset vector bytes 10 D0 FF FF of the second bank start it in the first
	cases.push_back({ "F8 from bank 0", A2600_F8, 8192, a2600_every_bank(8192),
	                  { { 0x1ffc, bytes({ 0x10, 0xd0, 0xff, 0xff }) } }, shows_4k(0) });
	{
		steps_t s = shows_4k(2);
		for (int b = 0; b < 3; b++)
		{
			s.push_back(a2600_read(uint16_t(0x1ff8 + b)));
			a2600_append(s, shows_4k(b));
		}
		// 256 bytes of RAM: written at 0x1000, read at 0x1100
		s.push_back(a2600_write(0x1000, 0x5a));
		s.push_back(a2600_write(0x10ff, 0xa5));
		s.push_back(a2600_check(0x1100, 0x5a));
		s.push_back(a2600_check(0x11ff, 0xa5));
		cases.push_back({ "FA", A2600_FA, 12288, a2600_every_bank(12288), {}, s });
	}
	{
		steps_t s = shows_4k(0);
		for (int b : { 3, 1, 2, 0 })
		{
			s.push_back(a2600_read(uint16_t(0x1ff6 + b)));
			a2600_append(s, shows_4k(b));
		}
		cases.push_back({ "F6", A2600_F6, 16384, a2600_every_bank(16384), {}, s });
	}
	{
		steps_t s = shows_4k(7);
		for (int b : { 0, 5, 2, 7, 3 })
		{
			s.push_back(a2600_read(uint16_t(0x1ff4 + b)));
			a2600_append(s, shows_4k(b));
		}
		cases.push_back({ "F4", A2600_F4, 32768, a2600_every_bank(32768), {}, s });
	}
	{
		// all four segments start on the last 1 KB; 0x1FF8 re-points the fourth
		steps_t s;
		for (int i = 0; i < 4; i++)
			a2600_append(s, a2600_shows(uint16_t(0x1000 + i * 0x400), 7));
		const int picks[3] = { 2, 5, 6 };
		for (int seg = 0; seg < 3; seg++)
		{
			s.push_back(a2600_read(uint16_t(0x1fe0 + seg * 8 + picks[seg])));
			a2600_append(s, a2600_shows(uint16_t(0x1000 + seg * 0x400), picks[seg]));
		}
		s.push_back(a2600_read(0x1ff8));
		a2600_append(s, a2600_shows(0x1c00, 0));
		a2600_append(s, a2600_shows(0x1000, 2));
		cases.push_back({ "E0", A2600_E0, 8192, { 0x0000, 0x1c00 }, { { 0x100, bytes({ 0x8d, 0xe0, 0x1f }) } }, s });
	}
	{
		// 2 KB banks below the fixed last 2 KB, by writes to 0x00-0x3F
		steps_t s = then(then(a2600_shows(0x1000, 6), a2600_shows(0x1800, 6)), a2600_shows(0x1c00, 7));
		s.push_back(a2600_write(0x003f, 0));
		a2600_append(s, then(a2600_shows(0x1000, 0), a2600_shows(0x1400, 1)));
		s.push_back(a2600_write(0x003f, 6));   // masked to the four banks
		a2600_append(s, then(a2600_shows(0x1000, 4), a2600_shows(0x1400, 5)));
		s.push_back(a2600_write(0x002d, 1));
		a2600_append(s, then(a2600_shows(0x1000, 2), a2600_shows(0x1800, 6)));
		cases.push_back({ "3F", A2600_3F, 8192, { 0x1c00 },
		                  { { 0x100, bytes({ 0xa9, 0x01, 0x85, 0x3f }) }, { 0x200, bytes({ 0xa9, 0x02, 0x85, 0x3f }) } },
		                  s });
	}
	{
		// 512 KB is 3F by its size: 256 banks, the marker's high byte seen
		steps_t s = a2600_shows(0x1c00, 511);
		s.push_back(a2600_write(0x003f, 0xff));
		a2600_append(s, a2600_shows(0x1000, 510));
		s.push_back(a2600_write(0x003f, 0x81));
		a2600_append(s, a2600_shows(0x1400, 259));
		cases.push_back({ "3F 512K", A2600_3F, 524288, { 524288 - 0x400 }, {}, s });
	}
	{
		steps_t s = shows_4k(1);
		s.push_back(a2600_read(0x0220));
		a2600_append(s, shows_4k(0));
		s.push_back(a2600_read(0x0240));
		a2600_append(s, shows_4k(1));
		cases.push_back({ "UA", A2600_UA, 8192, a2600_every_bank(8192), { { 0x100, bytes({ 0x8d, 0x40, 0x02 }) } }, s });
	}
	{
		steps_t s = then(then(a2600_shows(0x1000, 14), a2600_shows(0x1400, 15)), a2600_shows(0x1c00, 15));
		// no RAM page until the first select: 0x1800 is the fixed bank's ROM
		s.push_back(a2600_check(0x1800, 0x20 + 14));
		s.push_back(a2600_write(0x1800, 0x77));
		s.push_back(a2600_check(0x1800, 0x20 + 14));
		s.push_back(a2600_read(0x1fe3));
		a2600_append(s, then(a2600_shows(0x1000, 6), a2600_shows(0x1400, 7)));
		s.push_back(a2600_read(0x1fe8));   // RAM page 0 over 0x1800-0x18FF
		s.push_back(a2600_write(0x1800, 0x77));
		s.push_back(a2600_check(0x1800, 0x77));
		s.push_back(a2600_read(0x1fe9));
		s.push_back(a2600_check(0x1800, 0x00));
		s.push_back(a2600_read(0x1fe8));
		s.push_back(a2600_check(0x1800, 0x77));
		cases.push_back({ "E7", A2600_E7, 16384, { 0x3c00 }, { { 0x100, bytes({ 0xad, 0xe5, 0xff }) } }, s });
	}
	{
		steps_t s = shows_4k(0);
		for (int i = 0; i < 3; i++)
			s.push_back(a2600_read(0x1ff0));
		s.push_back(a2600_check(0x1fec, 3));
		a2600_append(s, shows_4k(3));
		for (int i = 0; i < 13; i++)   // wraps after the sixteenth
			s.push_back(a2600_read(0x1ff0));
		s.push_back(a2600_check(0x1fec, 0));
		a2600_append(s, shows_4k(0));
		cases.push_back({ "DC", A2600_DC, 65536, a2600_every_bank(65536), { { 0x100, bytes({ 0x8d, 0xf0, 0xff }) } }, s });
	}
	{
		// 1 KB of RAM: written at 0x1400-0x17FF, read at 0x1000-0x13FF
		steps_t s = then(a2600_shows(0x1800, 0), a2600_shows(0x1c00, 1));
		s.push_back(a2600_write(0x1400, 0x33));
		s.push_back(a2600_write(0x17ff, 0xcc));
		s.push_back(a2600_check(0x1000, 0x33));
		s.push_back(a2600_check(0x13ff, 0xcc));
		cases.push_back({ "CV", A2600_CV, 2048, { 0x400 }, { { 0x100, bytes({ 0x9d, 0xff, 0xf3 }) } }, s });
	}
	{
		steps_t s = then(a2600_shows(0x1000, 2), a2600_shows(0x1c00, 3));
		s.push_back(a2600_write(0x003f, 0));
		a2600_append(s, then(a2600_shows(0x1000, 0), a2600_shows(0x1400, 1)));
		s.push_back(a2600_write(0x003e, 1));   // RAM page 1 in the lower window
		s.push_back(a2600_write(0x1400, 0x44));
		s.push_back(a2600_write(0x15ff, 0x55));
		s.push_back(a2600_check(0x1000, 0x44));
		s.push_back(a2600_check(0x11ff, 0x55));
		s.push_back(a2600_write(0x003e, 2));
		s.push_back(a2600_check(0x1000, 0x00));
		s.push_back(a2600_write(0x003f, 1));   // ROM again: the RAM writes stop
		s.push_back(a2600_write(0x1400, 0x99));
		a2600_append(s, a2600_shows(0x1000, 2));
		s.push_back(a2600_write(0x003e, 1));
		s.push_back(a2600_check(0x1000, 0x44));
		cases.push_back({ "3E", A2600_3E, 4096, { 0xc00 }, { { 0x100, bytes({ 0x84, 0x3e, 0x9d }) } }, s });
	}
	{
		// one switch, only from code in 0x1Fxx: a routine of the image at 0x1F80
		const std::vector<uint8_t> routine = bytes({ 0xad, 0xd0, 0x1f, 0x60 });   // LDA $1FD0; RTS
		steps_t s = shows_4k(0);
		s.push_back(a2600_read(0x1fd0));   // from the probe at 0xFCxx: nothing
		a2600_append(s, shows_4k(0));
		s.push_back(a2600_call(0xff80));
		a2600_append(s, shows_4k(1));
		s.push_back(a2600_call(0xff80));
		a2600_append(s, shows_4k(1));
		cases.push_back({ "FV", A2600_FV, 8192, a2600_every_bank(8192),
		                  { { 0x100, bytes({ 0x2c, 0xd0, 0xff }) }, { 0x0f80, routine }, { 0x1f80, routine } }, s });
	}
	{
		steps_t s = shows_4k(0);
		s.push_back(a2600_read(0x0fa0));
		a2600_append(s, shows_4k(1));
		s.push_back(a2600_read(0x0fc0));
		a2600_append(s, shows_4k(0));
		s.push_back(a2600_write(0x0fb0, 0x12));   // no toggle; the RAM byte at 0xB0
		a2600_append(s, shows_4k(0));
		s.push_back(a2600_check(0x00b0, 0x12));
		cases.push_back({ "JVP", A2600_JVP, 8192, a2600_every_bank(8192),
		                  { { 0x100, bytes({ 0x2c, 0xc0, 0xef, 0x60 }) } }, s });
	}
	{
		// an F8 image whose banks begin alike carries 128 bytes of RAM
		steps_t s = shows_4k(1);
		s.push_back(a2600_write(0x1000, 0x66));
		s.push_back(a2600_write(0x107f, 0x67));
		s.push_back(a2600_check(0x1080, 0x66));
		s.push_back(a2600_check(0x10ff, 0x67));
		cases.push_back({ "F8 with RAM", A2600_F8, 8192, a2600_every_bank(8192),
		                  { { 0x1000, std::vector<uint8_t>(256, 0x20) } }, s });
	}
	return cases;
}

TEST(A2600Schemes, EveryWindowShowsWhatEachSwitchSelects)
{
	for (const scheme_case &c : scheme_cases())
	{
		SCOPED_TRACE(c.name);
		const std::string image = a2600_image(c.size, c.code, c.steps, c.extra);
		ASSERT_FALSE(image.empty());
		sys_machine m("a2600", cart_setup(image));
		EXPECT_EQ(a2600_scheme_name(a2600_banking_mode()), std::string(a2600_scheme_name(c.scheme)));
		EXPECT_EQ(a2600_banking_mode(), c.scheme);
		expect_probe_passes(m);
	}
}

/* ----- detection ----- */

struct detect_case
{
	const char *name;
	uint32_t size;
	std::vector<a2600_patch> extra;
	uint8_t scheme;
	uint32_t cut;    // cart size after loading
	int mirror_of;   // the image is its first half repeated
};

TEST(A2600Schemes, DetectionFollowsSignaturesThenSize)
{
	const std::vector<detect_case> cases = {
		{ "16K of equal halves is cut to 8K", 16384, {}, A2600_F8, 8192, 8192 },
		{ "unless it holds 8D F6 FF", 16384, { { 0x200, bytes({ 0x8d, 0xf6, 0xff }) } }, A2600_F6, 16384, 8192 },
		{ "4K of equal halves becomes 2K", 4096, {}, A2600_2K, 2048, 2048 },
		{ "E0 before FV", 8192, { { 0x100, bytes({ 0x8d, 0xe0, 0x1f }) }, { 0x200, bytes({ 0x2c, 0xd0, 0xff }) } },
		  A2600_E0, 8192, 0 },
		{ "3F needs both stores", 8192, { { 0x100, bytes({ 0xa9, 0x01, 0x85, 0x3f }) } }, A2600_F8, 8192, 0 },
		{ "64K without 8D F0 FF is 32in1", 65536, {}, A2600_32IN1, 65536, 0 },
		{ "3F by two A9 0E 85 3F in 32K", 32768,
		  { { 0x100, bytes({ 0xa9, 0x0e, 0x85, 0x3f }) }, { 0x300, bytes({ 0xa9, 0x0e, 0x85, 0x3f }) } }, A2600_3F, 32768, 0 },
		{ "one A9 0E 85 3F leaves F4", 32768, { { 0x100, bytes({ 0xa9, 0x0e, 0x85, 0x3f }) } }, A2600_F4, 32768, 0 },
		{ "FE by its call", 8192, { { 0x100, bytes({ 0x20, 0x00, 0xd0, 0xc6, 0xc5 }) } }, A2600_FE, 8192, 0 },
		{ "SS by its boot code", 2048, { { 0x100, bytes({ 0xbd, 0xe5, 0xff, 0x95, 0x81 }) } }, A2600_SS, 2048, 0 },
		{ "DPC by its size", 10495, {}, A2600_DPC, 10495, 0 },
		{ "E7 by AD E5 FF", 16384, { { 0x100, bytes({ 0xad, 0xe5, 0xff }) } }, A2600_E7, 16384, 0 },
	};
	for (const detect_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::string image;
		if (c.mirror_of != 0)
		{
			const std::string half = a2600_image(c.mirror_of, a2600_every_bank(c.mirror_of), {});
			while (image.size() < c.size)
				image += half;
		}
		else
			image = a2600_image(c.size, a2600_every_bank(c.size), {});
		for (const a2600_patch &p : c.extra)
			image.replace(p.offset, p.bytes.size(), std::string(p.bytes.begin(), p.bytes.end()));
		sys_machine m("a2600", cart_setup(image));
		EXPECT_EQ(a2600_banking_mode(), c.scheme);
		EXPECT_EQ(a2600_cart_size(), c.cut);
	}
}

TEST(A2600Schemes, ThirtyTwoGamesTakeTurnsAtEachReset)
{
	// 32 games of 2 KB, the probe at the top of each
	const std::string image = a2600_image(65536, a2600_every_bank(65536, 0x800), {});
	sys_machine m("a2600", cart_setup(image));
	ASSERT_EQ(a2600_banking_mode(), A2600_32IN1);
	for (int reset = 0; reset <= 32; reset++)
	{
		SCOPED_TRACE(reset);
		EXPECT_EQ(peek(m, 0x1000 + A2600_MARKER), uint8_t(2 * (reset % 32)));
		EXPECT_EQ(peek(m, 0x1c00 + A2600_MARKER), uint8_t(2 * (reset % 32) + 1));
		expect_probe_passes(m);
		soft_reset(m, nullptr, 0);
	}
}

TEST(A2600Schemes, FeSwitchesOnTheCallAndTheReturn)
{
	// bank 0 at 0xF000 calls 0xD000 with the stack at 0x01FF: the call's
	// target runs in bank 1, the return in bank 0
	const std::vector<uint8_t> bank0 = sys_assemble(ASM_6502,
	                                                "        .org $f000\nstart:  sei\n        cld\n        ldx #$ff\n"
	                                                "        txs\n" +
	                                                    a2600_status_start() +
	                                                    "        jsr $d000\n        lda $13c0\n        sta $e9\n"
	                                                    "        lda #0\n        sta $f0\ndone:   jmp done\n",
	                                                0xf000);
	const std::vector<uint8_t> bank1 =
	    sys_assemble(ASM_6502, "        .org $d000\n        lda $13c0\n        sta $e8\n        rts\n", 0xd000);
	ASSERT_FALSE(bank0.empty());
	ASSERT_FALSE(bank1.empty());
	std::string image = a2600_image(8192, {}, {});
	image.replace(0, bank0.size(), std::string(bank0.begin(), bank0.end()));
	image.replace(0x1000, bank1.size(), std::string(bank1.begin(), bank1.end()));
	image.replace(0x0ffc, 4, std::string("\x00\xf0\x00\xf0", 4));
	image.replace(0x200, 5, std::string("\x20\x00\xd0\xc6\xc5", 5));
	sys_machine m("a2600", cart_setup(image));
	ASSERT_EQ(a2600_banking_mode(), A2600_FE);
	m.run_frames(2);
	EXPECT_EQ(peek(m, A2600_STATUS), 0);
	EXPECT_EQ(peek(m, 0xe8), 4);   // the first 1 KB of bank 1
	EXPECT_EQ(peek(m, 0xe9), 0);
}

// An F6 cartridge's fetch that leaves the direct region at a hotspot (or
// its mirror) switches before the fetch is read; other addresses do not.
TEST(A2600Schemes, F6FetchAtAHotspotSwitchesTheBank)
{
	const std::string image = a2600_image(16384, a2600_every_bank(16384), shows_4k(0));
	sys_machine m("a2600", cart_setup(image));
	ASSERT_EQ(a2600_banking_mode(), A2600_F6);
	address_space *space = m.program();
	struct fetch_case
	{
		offs_t address;
		int bank;   // shown at 0x1000 after the fetch
	};
	for (const fetch_case c : { fetch_case{ 0x1ff8, 2 }, fetch_case{ 0xfff7, 1 }, fetch_case{ 0x1ff5, 1 },
	                            fetch_case{ 0x0ff9, 1 }, fetch_case{ 0x3ff9, 3 }, fetch_case{ 0x1ff6, 0 } })
	{
		SCOPED_TRACE(c.address);
		offs_t address = c.address;
		memory_set_direct_region(space, &address);
		EXPECT_EQ(peek(m, 0x1000 + A2600_MARKER), uint8_t(4 * c.bank));
	}
}

TEST(A2600Schemes, HashFileNameChoosesTheScheme)
{
	// a 16 KB image that the signatures take for F6, named "e7" in the hash file
	steps_t s = then(a2600_shows(0x1000, 14), a2600_shows(0x1c00, 15));
	s.push_back(a2600_read(0x1fe3));
	a2600_append(s, a2600_shows(0x1000, 6));
	const std::string image = a2600_image(16384, { 0x3c00 }, s);
	char crc[16];
	std::snprintf(crc, sizeof(crc), "%08x",
	              unsigned(crc32(0, reinterpret_cast<const Bytef *>(image.data()), unsigned(image.size()))));
	temp_dir hash("a2600hash");
	hash.write("a2600.hsi", std::string("<hashfile>\n <hash name=\"Test\" crc32=\"") + crc +
	                            "\"><extrainfo>e7</extrainfo></hash>\n</hashfile>\n");
	sys_setup how = cart_setup(image);
	how.options.push_back({ "hashpath", hash.path() });
	sys_machine m("a2600", how);
	EXPECT_EQ(a2600_banking_mode(), A2600_E7);
	expect_probe_passes(m);
}

TEST(A2600Schemes, SixteenKilobyteJvpHoldsTwoGames)
{
	std::string image = a2600_image(16384, a2600_every_bank(16384), {});
	image.replace(0x100, 4, std::string("\x2c\xc0\xef\x60", 4));
	sys_machine m("a2600", cart_setup(image));
	ASSERT_EQ(a2600_banking_mode(), A2600_JVP);
	for (int reset = 0; reset < 3; reset++)
	{
		SCOPED_TRACE(reset);
		const int game = reset % 2;
		EXPECT_EQ(peek(m, 0x1000 + A2600_MARKER), 8 * game);
		peek(m, 0x0fa0);   // the game's other bank
		EXPECT_EQ(peek(m, 0x1000 + A2600_MARKER), 8 * game + 4);
		expect_probe_passes(m);
		soft_reset(m, nullptr, 0);
	}
}

// A program that writes a JVP address the scheme does not serve, again and
// again, logs it once and prints nothing.
TEST(A2600Schemes, JvpWritesToAnUnknownAddressAreLoggedOnce)
{
	steps_t s;
	for (int i = 0; i < 40; i++)
		s.push_back(a2600_write(0x0fa5, uint8_t(i)));
	std::string image = a2600_image(16384, a2600_every_bank(16384), s);
	image.replace(0x100, 4, std::string("\x2c\xc0\xef\x60", 4));
	testing::internal::CaptureStdout();
	std::string printed;
	{
		sys_machine m("a2600", cart_setup(image));
		EXPECT_EQ(a2600_banking_mode(), A2600_JVP);
		expect_probe_passes(m);
		const std::string log = m.log();
		const size_t at = log.find("write to unknown mapper address FA5\n");
		EXPECT_NE(at, std::string::npos) << log;
		EXPECT_EQ(log.find("write to unknown mapper address", at + 1), std::string::npos) << log;
		printed = testing::internal::GetCapturedStdout();
	}
	EXPECT_EQ(printed.find("unknown mapper address"), std::string::npos) << printed;
}

/* ----- DPC ----- */

std::string dpc_image(const steps_t &steps)
{
	std::vector<a2600_patch> gfx = { { 0x2000 + 0x6ff, bytes({ 0x5a }) }, { 0x2000 + 0x700, bytes({ 0xc3 }) } };
	return a2600_image(10496, a2600_every_bank(8192), steps, gfx);
}

TEST(A2600Dpc, FetchersFlagsAndTheMusicSum)
{
	steps_t s = shows_4k(0);
	// fetcher 3: top meets low and sets the flag; bottom meeting it clears it
	s.push_back(a2600_write(0x1053, 0x10));
	s.push_back(a2600_write(0x104b, 0x20));
	s.push_back(a2600_write(0x1043, 0x10));
	s.push_back(a2600_check(0x103b, 0xff));   // flag set (the read steps low to 0x0F)
	s.push_back(a2600_write(0x1053, 0x10));
	s.push_back(a2600_write(0x104b, 0x10));
	s.push_back(a2600_check(0x103b, 0x00));
	// fetcher 2 at high 1, low 0: graphics byte 0x6FF, then the borrow gives 0x700
	s.push_back(a2600_write(0x1052, 0x00));
	s.push_back(a2600_write(0x105a, 0x01));
	s.push_back(a2600_check(0x100a, 0x5a));
	s.push_back(a2600_check(0x100a, 0xc3));
	// the sum: 0xF0 + 0x20 overflows and shows the high nibble, leaving 0x10
	s.push_back(a2600_write(0x1054, 0xf0));
	s.push_back(a2600_write(0x1044, 0x20));
	s.push_back(a2600_write(0x1060, 0xa5));
	s.push_back(a2600_check(0x1004, 0xa0));
	s.push_back(a2600_check(0x1004, 0x00));   // 0x10 + 0x20: no overflow
	// the F8 hotspots
	s.push_back(a2600_read(0x1ff9));
	a2600_append(s, shows_4k(1));
	sys_machine m("a2600", cart_setup(dpc_image(s)));
	ASSERT_EQ(a2600_banking_mode(), A2600_DPC);
	expect_probe_passes(m);
	EXPECT_EQ(a2600_dpc()->sum, 0x30);
}

TEST(A2600Dpc, MusicFetcherWrapsToItsTopAndTheTimerRuns)
{
	sys_machine m("a2600", cart_setup(dpc_image({})));
	ASSERT_EQ(a2600_banking_mode(), A2600_DPC);
	m.run_frames(1);
	address_space *space = m.program();
	// fetcher 5: top 3, music mode with its oscillator
	modeDPC_w(space, 0x05, 3);
	modeDPC_w(space, 0x0d, 0);
	modeDPC_w(space, 0x15, 0xff);
	modeDPC_w(space, 0x1d, 0x30);
	a2600_dpc_fetcher &f = a2600_dpc()->fetcher[5];
	ASSERT_EQ(f.low, 3);
	for (int tick = 0; tick < 3; tick++)
		modeDPC_timer_tick();
	EXPECT_EQ(f.low, 0);
	modeDPC_timer_tick();
	EXPECT_EQ(f.low, 3);
	EXPECT_EQ(f.flag, 1);
	// its reads do not step it while the oscillator runs
	modeDPC_r(space, 0x0d);
	EXPECT_EQ(f.low, 3);
	// the oscillator runs at 42 kHz: a frame of 1/60 s takes 700 ticks,
	// which with top 3 leaves the counter where it began
	const uint8_t high = f.high;
	m.run_frames(1);
	EXPECT_NE(f.high, high);
}

/* ----- Supercharger ----- */

// A boot image of 2 KB at 0x1800-0x1FFF (0xF800 here) with our code.
std::string ss_image(const std::string &body)
{
	const std::string source = "        .org $f800\n"
	                           "start:  sei\n        cld\n        ldx #$ef\n        txs\n" +
	                           a2600_status_start() + body +
	                           "        .byte $bd, $e5, $ff, $95, $81\n"   // the boot code's signature
	                           "        .res $fffc - *, $ff\n        .word start, start\n";
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, source, 0xf800);
	return std::string(code.begin(), code.end());
}

TEST(A2600Supercharger, ReadsWriteTheLatchedByteFiveCyclesOn)
{
	const std::string body = "        lda $1002\n        lda $1ff8\n"   // writes on, page 3 low, ROM high
	                         "        lda #$34\n        sta $e0\n        lda #$12\n        sta $e1\n"
	                         "        ldy #0\n"
	                         "        lda $10c5\n        lda ($e0),y\n"   // 5 cycles: 0xC5 to 0x1234
	                         "        lda #$35\n        sta $e2\n        lda #$12\n        sta $e3\n        ldx #0\n"
	                         "        lda $10c6\n        lda ($e2,x)\n"   // 6 cycles: nothing
	                         "        lda $1234\n        sta $e8\n        lda $1235\n        sta $e9\n"
	                         "        lda #0\n        sta $f0\n"
	                         "done:   jmp done\n";
	sys_machine m("a2600", cart_setup(ss_image(body)));
	ASSERT_EQ(a2600_banking_mode(), A2600_SS);
	m.run_frames(2);
	EXPECT_EQ(peek(m, A2600_STATUS), 0);
	EXPECT_EQ(peek(m, 0xe8), 0xc5);
	EXPECT_EQ(peek(m, 0xe9), 0x00);
	EXPECT_EQ(a2600_ss_ram(m)[0x1000 + 0x234], 0xc5);   // page 3
}

TEST(A2600Supercharger, ConfigurationChoosesTheWindows)
{
	// run from RIOT RAM: LDA $1019; LDA $1FF8; JMP $0086
	const std::string body = "        ldx #0\n"
	                         "copy:   lda code,x\n        sta $80,x\n        inx\n        cpx #9\n        bne copy\n"
	                         "        lda #0\n        sta $f0\n        jmp $0080\n"
	                         "code:   .byte $ad, $19, $10, $ad, $f8, $1f, $4c, $86, $00\n";
	sys_machine m("a2600", cart_setup(ss_image(body)));
	uint8_t *ram = a2600_ss_ram(m);
	ram[0x0000] = 0x01;   // the first byte of each page
	ram[0x0800] = 0x02;
	ram[0x1000] = 0x03;
	m.run_frames(2);
	ASSERT_EQ(peek(m, A2600_STATUS), 0);
	EXPECT_EQ(a2600_ss_byte(), 0x19);
	EXPECT_EQ(peek(m, 0x1000), 0x03);   // page 3 low
	EXPECT_EQ(peek(m, 0x1800), 0x02);   // page 2 high
}

TEST(A2600Supercharger, CodeRunsOnInTheWindowJustMapped)
{
	// at 0xFA00 of the boot ROM: configuration 0x0C puts page 3 in the upper
	// window, so the fetch after LDA $1FF8 comes from page 3 offset 0x206
	const std::string body = "        jmp $fa00\n        .res $fa00 - *, $ea\n"
	                         "        lda $100c\n        lda $1ff8\n"
	                         "        lda #$11\n        sta $e8\n        lda #0\n        sta $f0\nrom:    jmp rom\n";
	sys_machine m("a2600", cart_setup(ss_image(body)));
	const std::vector<uint8_t> page_code = bytes({ 0xa9, 0x77, 0x85, 0xe8, 0xa9, 0x00, 0x85, 0xf0, 0x4c, 0x0e, 0xfa });
	std::copy(page_code.begin(), page_code.end(), a2600_ss_ram(m) + 0x1000 + 0x206);
	m.run_frames(2);
	EXPECT_EQ(peek(m, A2600_STATUS), 0);
	EXPECT_EQ(peek(m, 0xe8), 0x77);
}

// A loader of ours: it times the low half of each wave on 0x1FF9 (10
// polls for a 0 bit, 17 for a 1), finds the leader's closing pair of 0
// bits, reads the header and each page after its two page bytes, stores
// the pages from 0x1000 up through the write latch, and runs 0x1000.
const char ss_loader[] = "        lda $1002\n        lda $1ff8\n"   // writes on, page 3 low
                         "        lda #1\n        sta $e0\n"
                         "sync:   jsr getbit\n        lda #0\n        rol a\n        tay\n        ora $e0\n"
                         "        beq synced\n        sty $e0\n        jmp sync\n"
                         "synced: ldx #0\n"
                         "hdr:    jsr getbyte\n        sta $c0,x\n        inx\n        cpx #8\n        bne hdr\n"
                         "        lda #$00\n        sta $e2\n        lda #$10\n        sta $e3\n"
                         "page:   lda $c3\n        beq run\n        jsr getbyte\n        jsr getbyte\n"
                         "        ldy #0\n"
                         "pb:     jsr getbyte\n        tax\n        lda $1000,x\n        lda ($e2),y\n"
                         "        iny\n        bne pb\n        inc $e3\n        dec $c3\n        jmp page\n"
                         "run:    lda $1000\n        lda $1ff8\n        jmp $1000\n"
                         "getbit: lda $1ff9\n        lsr a\n        bcs getbit\n        ldx #0\n"
                         "low:    inx\n        lda $1ff9\n        lsr a\n        bcc low\n        cpx #13\n        rts\n"
                         "getbyte: stx $e6\n        lda #1\n        sta $e1\n"
                         "gb:     jsr getbit\n        rol $e1\n        bcc gb\n        ldx $e6\n        lda $e1\n        rts\n";

TEST(A2600Supercharger, GameLoadsFromATape)
{
	const std::vector<uint8_t> game = sys_assemble(ASM_6502,
	                                               "        .org $1000\n        lda #$5a\n        sta $e8\n"
	                                               "        lda #0\n        sta $f0\nloop:   jmp loop\n",
	                                               0x1000);
	ASSERT_FALSE(game.empty());
	std::string tape(A26_TAPE_SIZE, '\0');
	tape.replace(0, game.size(), std::string(game.begin(), game.end()));
	tape[0x2000] = char(0xa5);   // header bytes of ours, then the page count
	tape[0x2003] = 1;
	sys_setup how = cart_setup(ss_image(ss_loader));
	how.media.push_back({ "cassette", "game.a26", tape });
	sys_machine m("a2600", how);
	ASSERT_EQ(a2600_banking_mode(), A2600_SS);
	m.run_seconds(4);
	EXPECT_EQ(peek(m, 0xc0), 0xa5);
	EXPECT_EQ(peek(m, 0xc3), 0);   // all pages read
	EXPECT_EQ(peek(m, 0xe8), 0x5a);
	EXPECT_EQ(peek(m, A2600_STATUS), 0);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(a2600_ss_ram(m) + 0x1000), game.size()),
	          std::string(game.begin(), game.end()));
}

/* ----- tapes ----- */

TEST(A2600Tapes, SampleCountsFollowTheBytes)
{
	std::vector<uint8_t> image(A26_TAPE_SIZE, 0);
	EXPECT_EQ(a26_tape_generate(nullptr, image.data()), 182530);
	std::vector<int16_t> wave(182530);
	ASSERT_EQ(a26_tape_generate(wave.data(), image.data()), 182530);
	for (int i = 0; i < 44100; i++)
		ASSERT_EQ(wave[i], 0) << i;
	EXPECT_NE(wave[44100], 0);
	EXPECT_EQ(wave.back(), 0);
	image[0x2000] = 0xff;   // 120 samples in place of 80
	EXPECT_EQ(a26_tape_generate(nullptr, image.data()), 182570);
	image[0x2003] = 1;      // a page of zeros and its two bytes
	EXPECT_EQ(a26_tape_generate(nullptr, image.data()), 182570 + 5 + 258 * 80);   // 0x01 has one 1 bit
}

TEST(A2600Tapes, MountedTapeHasItsLengthAndBadOnesAreRefused)
{
	const std::string cart = a2600_image(4096, { 0xc00 }, {});
	std::string tape(A26_TAPE_SIZE, '\0');
	{
		sys_setup how = cart_setup(cart);
		how.media.push_back({ "cassette", "tape.a26", tape });
		sys_machine m("a2600", how);
		running_device *cassette = machine_find_device(m, "cassette");
		ASSERT_NE(cassette, nullptr);
		EXPECT_NEAR(cassette_get_length(cassette) * 44100, 182530, 1);
	}
	temp_dir dir;
	dir.write("c.bin", cart);
	dir.write("short.a26", std::string(A26_TAPE_SIZE - 1, '\0'));
	tape[0x2003] = 200;
	dir.write("pages.a26", tape);
	dir.write("long.a26", std::string(A26_TAPE_SIZE + 1, '\0'));
	for (const char *file : { "short.a26", "long.a26", "pages.a26" })
	{
		SCOPED_TRACE(file);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("a2600 -cart c.bin -cassette ") + file +
		                                                 " -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("failed"), std::string::npos) << out;
	}
}

/* ----- bad cartridges ----- */

TEST(A2600Images, WrongLengthsFailWithTheirMessage)
{
	temp_dir dir;
	for (size_t size : { size_t(0), size_t(3000), size_t(600000) })
	{
		SCOPED_TRACE(size);
		dir.write("bad.bin", std::string(size, '\x55'));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "a2600 -cart bad.bin -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("Invalid rom file size"), std::string::npos) << out;
	}
}

TEST(A2600Images, RunFromTheCommandLineWritesTheFinalPicture)
{
	temp_dir dir;
	dir.write("c.bin", a2600_image(8192, a2600_every_bank(8192), shows_4k(1)));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "a2600 -cart c.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_FALSE(sys_png_picture(dir / "snap/a2600/final.png").pixels.empty());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "a2600 -cart c.bin -status f0"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "a2600p -cart c.bin -status f0"));
}

/* ----- the system: controllers and the bus ----- */

TEST(A2600System, JoysticksKeypadsAndWheelsOnThePorts)
{
	sys_machine m("a2600", cart_setup(a2600_image(4096, { 0xc00 }, {})));
	m.run_frames(1);
	address_space *space = m.program();
	EXPECT_EQ(peek(m, 0x280), 0xff);
	m.press(ITEM_ID_UP);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x280), 0xef);
	m.press(ITEM_ID_UP, false);
	m.press(ITEM_ID_R);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x280), 0xfe);
	m.press(ITEM_ID_R, false);

	// a left keypad: row 0 by 0xE0 on port A, "left 1" held
	ASSERT_TRUE(sys_set_field(m, "CONTROLLERS", 0xf0, 0x30));
	const space_read16_handler port_read = tia_get_state()->callbacks.port_read;
	ASSERT_NE(port_read, nullptr);
	memory_write_byte_8le(space, 0x281, 0xff);
	memory_write_byte_8le(space, 0x280, 0xe0);
	m.press(ITEM_ID_7_PAD);
	m.run_frames(1);
	EXPECT_EQ(port_read(space, 0, 0xffff), 0xffff);
	EXPECT_EQ(port_read(space, 4, 0xffff), 0xff);   // column 2 of row 0 is not held
	memory_write_byte_8le(space, 0x280, 0xf0);      // no row
	EXPECT_EQ(port_read(space, 0, 0xffff), 0);
	EXPECT_EQ(port_read(space, 4, 0xffff), 0xff);
	m.press(ITEM_ID_7_PAD, false);
	memory_write_byte_8le(space, 0x281, 0x00);

	// paddles on the left: their positions on ports 0 and 1, buttons on port A
	ASSERT_TRUE(sys_set_field(m, "CONTROLLERS", 0xf0, 0x10));
	m.run_frames(1);
	EXPECT_EQ(port_read(space, 0, 0xffff), 0x80);
	EXPECT_EQ(port_read(space, 1, 0xffff), 0x80);
	EXPECT_EQ(peek(m, 0x280), 0xff);

	// a driving controller on the left
	ASSERT_TRUE(sys_set_field(m, "CONTROLLERS", 0xf0, 0x20));
	m.run_frames(1);
	for (int frame = 0; frame < 200 && ((input_port_read(m, "WHEEL_L") >> 3) & 3) != 1; frame++)
	{
		m.press(ITEM_ID_RIGHT);
		m.run_frames(1);
		m.press(ITEM_ID_RIGHT, false);
		m.run_frames(1);
	}
	ASSERT_EQ((input_port_read(m, "WHEEL_L") >> 3) & 3, 1u);
	EXPECT_EQ(peek(m, 0x280) >> 4, 0xe);
}

TEST(A2600System, TiaReadsCarryTheBusBits)
{
	// LDA ($80),Y on a pointer 0x2A0E (a TIA mirror): the pointer's high
	// byte shows; LDA $90,X on the TIA: the operand 0x90 shows
	const std::string body = "        lda #$0e\n        sta $80\n        lda #$2a\n        sta $81\n        ldy #0\n"
	                         "        lda ($80),y\n        sta $e8\n"
	                         "        ldx #$7e\n        lda $90,x\n        sta $e9\n"
	                         "        lda #0\n        sta $f0\ndone:   jmp done\n";
	const std::string source = "        .org $f000\nstart:  sei\n        cld\n        ldx #$ef\n        txs\n" +
	                           a2600_status_start() + body + "        .res $fffc - *, $ff\n        .word start, start\n";
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, source, 0xf000);
	ASSERT_EQ(code.size(), 4096u);
	sys_machine m("a2600", cart_setup(std::string(code.begin(), code.end())));
	m.run_frames(1);
	ASSERT_EQ(peek(m, A2600_STATUS), 0);
	EXPECT_EQ(peek(m, 0xe8) & 0x3f, 0x2a);
	EXPECT_EQ(peek(m, 0xe9) & 0x3f, 0x90 & 0x3f);
}

TEST(A2600System, PalRecordDiffersOnlyInTiming)
{
	const game_driver *ntsc = driver_find_by_name("a2600");
	const game_driver *pal = driver_find_by_name("a2600p");
	ASSERT_NE(ntsc, nullptr);
	ASSERT_NE(pal, nullptr);
	EXPECT_EQ(ntsc->flags, 0u);
	EXPECT_EQ(pal->flags, 0u);
	EXPECT_STREQ(pal->parent, "a2600");
	EXPECT_EQ(ntsc->ipt, pal->ipt);
	sys_machine m("a2600p", cart_setup(a2600_image(4096, { 0xc00 }, {})));
	EXPECT_EQ(m.cpu()->clock, 1182298u);
}

/* ----- sound ----- */

TEST(A2600Sound, PureToneAtTheDividedClock)
{
	for (int f : { 9, 20 })
	{
		SCOPED_TRACE(f);
		char body[256];
		std::snprintf(body, sizeof(body),
		              "        lda #15\n        sta $19\n        lda #4\n        sta $15\n        lda #%d\n"
		              "        sta $17\n        lda #0\n        sta $f0\ndone:   jmp done\n",
		              f);
		const std::string source = "        .org $f000\nstart:  sei\n        cld\n        ldx #$ef\n        txs\n" +
		                           a2600_status_start() + body + "        .res $fffc - *, $ff\n        .word start, start\n";
		const std::vector<uint8_t> code = sys_assemble(ASM_6502, source, 0xf000);
		temp_dir dir;
		dir.write("tone.bin", std::string(code.begin(), code.end()));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "a2600 -cart tone.bin -video none -seconds_to_run 2 -wavwrite tone.wav",
		                                 &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> wav = sys_wav_samples(dir.read("tone.wav"));
		ASSERT_GT(wav.size(), 48000u);
		const double want = 31399.0 / (2 * (f + 1));
		EXPECT_NEAR(sys_tone_frequency(sys_channel(wav, 0), 48000, 4800), want, want * 0.01);
	}
}

} // namespace
