// test_pokemini.cpp - the Pokemon Mini: a stand-in BIOS and cartridges of
// hand-encoded Minx code that set up the picture processor, the timers and
// the interrupt priorities and report through a status byte in work RAM;
// the registers' quirks driven over the bus; the cartridge sizes; the
// EEPROM kept across runs.
#include "i2cmaster.h"
#include "pokeminirom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/pokemini.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/minx/minxd.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint16_t STATUS = 0x1f80;   // DE B0 61 after it

sys_setup pm_setup(const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.roms["bios.min"] = pokemini_bios();
	how.media.push_back({ "cart", "cart.min", std::string(cart.begin(), cart.end()) });
	return how;
}

// The main program's start: the status block marked running.
minx_program probe_start()
{
	minx_program p(POKEMINI_MAIN);
	p.poke(STATUS + 1, 0xde);
	p.poke(STATUS + 2, 0xb0);
	p.poke(STATUS + 3, 0x61);
	p.poke(STATUS, 0x80);
	return p;
}

// A cartridge whose main program only loops.
std::vector<uint8_t> idle_cart()
{
	minx_program p(POKEMINI_MAIN);
	p.forever();
	return pokemini_cart({ pokemini_slots({}), p });
}

uint8_t peek(sys_machine &m, offs_t a) { return sys_peek(m, a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { sys_poke(m, a, v); }

attotime cycles(uint64_t n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 4000000 * attoseconds_t(n)); }

/* ----- the interrupt priorities, by a program ----- */

// Timer 1 runs in 16-bit mode from counts 0 (every tick underflows) and
// the picture processor copies frames; with both pending at once the
// program unmasks. Vector 3 (the copy, priority 3) must come before vector
// 7 (timer 1's high underflow, priority 2): handler 3 notes what handler 7
// had left at 1F01 (nothing yet) in 1F02.
std::vector<minx_program> priority_programs()
{
	const uint32_t h3 = 0x2200, h7 = 0x2240;
	minx_program main = probe_start();
	main.poke(0x2032, 0x00);
	main.poke(0x2033, 0x00);
	main.poke(0x2030, 0x82);   // 16-bit, low count from the preset
	main.poke(0x2031, 0x02);   // high count from the preset
	main.poke(0x2019, 0x20);   // oscillator of select 0 on
	main.poke(0x2018, 0x0f);   // low half on, prescaler 7
	main.poke(0x2030, 0x84);   // 16-bit, run
	main.poke(0x2080, 0x08);   // copy frames
	main.poke(0x2020, 0xc8);   // picture processor 3, timer 1 2
	main.poke(0x2023, 0x88);
	main.wait_bits(0x2027, 0x88);
	main.mov_f(0x00);
	main.wait_bits(0x1f03, 0x01);   // both handlers ran
	main.load_a(0x1f02);
	main.store_a(STATUS);   // 0: vector 3 first
	main.forever();

	minx_program a(h3);
	a.load_a(0x1f01);
	a.store_a(0x1f02);
	a.poke(0x1f00, 3);
	a.poke(0x2023, 0x08);   // only timer 1 from now on
	a.poke(0x2027, 0x80);
	a.reti();

	minx_program b(h7);
	b.poke(0x1f01, 7);
	b.poke(0x2023, 0x00);
	b.poke(0x2027, 0x08);
	b.poke(0x1f03, 0x01);
	b.reti();
	return { pokemini_slots({ { 3, h3 }, { 7, h7 } }), main, a, b };
}

// The sprite test's program: map tile 1 at column 1 of page 0, sprite
// entry 0 at X byte 05, Y byte 10 with tile 0, and the frame copied.
constexpr uint32_t MAP_TILES = 0x2300, SPRITE_TILES = 0x2400;

std::vector<minx_program> sprite_programs()
{
	minx_program p(POKEMINI_MAIN);
	p.poke(0x2082, uint8_t(MAP_TILES));
	p.poke(0x2083, uint8_t(MAP_TILES >> 8));
	p.poke(0x2084, 0x00);
	p.poke(0x2087, uint8_t(SPRITE_TILES));
	p.poke(0x2088, uint8_t(SPRITE_TILES >> 8));
	p.poke(0x2089, 0x00);
	p.poke(0x1361, 0x01);
	p.poke(0x1300, 0x05);
	p.poke(0x1301, 0x10);
	p.poke(0x1302, 0x00);
	p.poke(0x1303, 0x08);
	p.poke(0x2080, 0x0e);   // map, sprites, copy
	p.forever();
	return { pokemini_slots({}), p };
}

// Sprite column k: drawn where its mask bit is 0, the data one bit a row.
uint16_t sprite_mask(int k) { return k == 12 ? 0x00ff : 0x0000; }
uint16_t sprite_data(int k) { return uint16_t(0x8001 << (k & 7) | k << 4); }

std::vector<uint8_t> sprite_tile()
{
	std::vector<uint8_t> t(64);
	for (int k = 0; k < 16; k++)
	{
		const int q = k & 7, h = k >= 8 ? 32 : 0;
		t[size_t(h + q)] = uint8_t(sprite_mask(k));
		t[size_t(h + 8 + q)] = uint8_t(sprite_mask(k) >> 8);
		t[size_t(h + 16 + q)] = uint8_t(sprite_data(k));
		t[size_t(h + 24 + q)] = uint8_t(sprite_data(k) >> 8);
	}
	return t;
}

const std::vector<uint8_t> map_tile_1 = { 0x01, 0x03, 0x07, 0x0f, 0x1f, 0x3f, 0x7f, 0xff };

// Writes two bytes to the EEPROM at 0123 by bit-banging 0x2060/0x2061
// (SDA bit 2, SCL bit 3), one line changing at a time; the byte being
// sent is shifted out of [N+00] = 1F00.
constexpr uint32_t I2C_SEND = 0x2400;

std::vector<minx_program> eeprom_programs()
{
	minx_program main = probe_start();
	main.mov_n(0x1f);
	main.poke(0x2060, 0x0c);
	main.poke(0x2061, 0x0c);
	main.poke(0x2061, 0x08);   // start: SDA falls, SCL high
	main.poke(0x2061, 0x00);
	for (uint8_t b : { 0xa0, 0x01, 0x23, 0x5a, 0xc3 })
	{
		main.poke(0x1f00, b);
		main.call(I2C_SEND);
	}
	main.poke(0x2061, 0x00);
	main.poke(0x2061, 0x08);
	main.poke(0x2061, 0x0c);   // stop: SDA rises, SCL high
	main.poke(STATUS, 0x00);
	main.forever();

	minx_program send(I2C_SEND);
	send.mov_b(8);
	const uint32_t bit = send.here();
	send.shl_nn(0x00);
	send.mov_a(0x00);
	const uint32_t out = send.here() + 4;
	send.jnc(out);
	send.mov_a(0x04);
	send.store_a(0x2061);   // the bit, SCL low
	send.or_a(0x08);
	send.store_a(0x2061);
	send.and_a(0x04);
	send.store_a(0x2061);
	send.jdbnz(bit);
	send.poke(0x2061, 0x04);   // the acknowledge clock, SDA released
	send.poke(0x2061, 0x0c);
	send.poke(0x2061, 0x04);
	send.ret();
	return { pokemini_slots({}), main, send };
}

TEST(PokeminiProgram, EncodingsMatchTheDisassembler)
{
	std::vector<minx_program> all = priority_programs();
	for (const std::vector<minx_program> &more : { sprite_programs(), eeprom_programs() })
		all.insert(all.end(), more.begin(), more.end());
	all.push_back(pokemini_bios_code());
	for (const minx_program &p : all)
		for (const minx_line &l : p.lines())
		{
			uint8_t bytes[MINX_DASM_MAX_BYTES] = {};
			std::copy(l.bytes.begin(), l.bytes.end(), bytes);
			char text[DASM_BUFFER_SIZE];
			const uint32_t length = minx_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
			EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
			EXPECT_EQ(length, l.bytes.size()) << l.text;
		}
}

/* ----- the record ----- */

TEST(PokeminiRecord, FlagsRomSetAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	sys_expect_record("pokemini", "0", 0x08, { "Pokemon Mini", "Nintendo", "2001", "bios.min", "aed3c14d" });
	const std::vector<sys_rom_file> roms = sys_rom_set(driver_find_by_name("pokemini"));
	ASSERT_EQ(roms.size(), 1u);
	EXPECT_EQ(roms[0].region, "maincpu");
	EXPECT_EQ(roms[0].length, 0x1000u);
}

/* ----- registers ----- */

TEST(PokeminiRegisters, SecondsCounterAndItsClearBit)
{
	minx_program p(POKEMINI_MAIN);
	p.poke(0x2008, 0x01);
	p.forever();
	sys_machine m("pokemini", pm_setup(pokemini_cart({ pokemini_slots({}), p })));
	m.run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(peek(m, 0x2009), 2) << "the ticks at 1 s and 2 s";
	poke(m, 0x2009, 0x55);
	EXPECT_EQ(peek(m, 0x2009), 2) << "read-only";
	poke(m, 0x2008, 0x02);
	EXPECT_EQ(peek(m, 0x2008), 0x00);
	EXPECT_EQ(sys_program_bytes(m, 0x2009, 0x200b), (std::vector<uint8_t>{ 0, 0, 0 }));
}

TEST(PokeminiRegisters, ActiveFlagsClearOnlyTheBitsWritten)
{
	sys_machine m("pokemini", pm_setup(idle_cart()));
	pokemini_state &st = pokemini_get_state(m);
	for (int reg : { 0x27, 0x28, 0x29, 0x2a })
		st.pm_reg[reg] = 0xff;
	poke(m, 0x2027, 0x0c);
	EXPECT_EQ(peek(m, 0x2027), 0xf3);
	poke(m, 0x2029, 0x81);
	EXPECT_EQ(peek(m, 0x2029), 0x7e);
	EXPECT_EQ(peek(m, 0x2028), 0xff);
}

// An unknown register takes every write and is said once, at its first.
TEST(PokeminiRegisters, UnknownRegistersStoreAndAreLoggedOnce)
{
	sys_machine m("pokemini", pm_setup(idle_cart()));
	for (uint8_t v : { 0x11, 0x22, 0x33 })
	{
		poke(m, 0x2010, v);
		poke(m, 0x2034, uint8_t(v + 1));
	}
	EXPECT_EQ(peek(m, 0x2010), 0x33);
	EXPECT_EQ(peek(m, 0x2034), 0x34);
	const std::string log = m.log();
	std::vector<std::string> lines;
	for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
		if (log.find("unknown hardware address", at) < end)
			lines.push_back(log.substr(log.find("Write", at), end - log.find("Write", at)));
	EXPECT_EQ(lines, (std::vector<std::string>{ "Write to unknown hardware address: 10, 11",
	                                            "Write to unknown hardware address: 34, 12" }));
}

/* ----- interrupts ----- */

TEST(PokeminiInterrupts, PriorityThreeWinsOverTimer1AtTwo)
{
	const std::vector<uint8_t> cart = pokemini_cart(priority_programs());
	sys_machine m("pokemini", pm_setup(cart));
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 2)) << int(peek(m, STATUS));
	EXPECT_EQ(peek(m, 0x1f00), 3);
	EXPECT_EQ(peek(m, 0x1f01), 7);

	temp_dir dir;
	const std::vector<uint8_t> bios = pokemini_bios();
	dir.write("pokemini/bios.min", std::string(bios.begin(), bios.end()));
	dir.write("c.min", std::string(cart.begin(), cart.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pokemini -rompath . -cart c.min -status 1f80"));
}

/* ----- timers ----- */

// Timer 1 in 16-bit mode, prescaler 1 of oscillator 0 (8 cycles a tick,
// the first at once): from counts 0/0 the first tick underflows both, from
// 00/01 the 257th.
TEST(PokeminiTimers, Timer1SixteenBitUnderflow)
{
	struct underflow_case
	{
		uint8_t high;
		int tick;
	};
	for (const underflow_case &c : { underflow_case{ 0x00, 1 }, underflow_case{ 0x01, 257 } })
	{
		SCOPED_TRACE(c.tick);
		sys_machine m("pokemini", pm_setup(idle_cart()));
		m.run_frames(1);
		poke(m, 0x2032, 0x00);
		poke(m, 0x2033, c.high);
		poke(m, 0x2030, 0x82);
		poke(m, 0x2031, 0x02);
		EXPECT_EQ(sys_program_bytes(m, 0x2036, 0x2037), (std::vector<uint8_t>{ 0x00, c.high }));
		poke(m, 0x2019, 0x20);
		poke(m, 0x2018, 0x09);
		poke(m, 0x2030, 0x84);
		const uint64_t due = uint64_t(c.tick - 1) * 8;
		if (due > 0)
		{
			m.run_for(cycles(due - 4));
			EXPECT_EQ(peek(m, 0x2027) & 0x08, 0) << "before the tick";
			m.run_for(cycles(8));
		}
		else
			m.run_for(cycles(4));
		EXPECT_EQ(peek(m, 0x2027) & 0x0c, 0x08) << "the 16-bit flag, not the 8-bit one";
		EXPECT_EQ(sys_program_bytes(m, 0x2036, 0x2037), (std::vector<uint8_t>{ 0x00, c.high })) << "reloaded";
	}
}

/* ----- the picture processor ----- */

TEST(PokeminiPicture, RateEightDrawsEverySecondFrameCycle)
{
	sys_machine m("pokemini", pm_setup(idle_cart()));
	poke(m, 0x2081, 0x08);
	poke(m, 0x2080, 0x08);
	std::vector<bool> drawn;
	std::set<int> counts;
	for (int i = 0; i < 12; i++)
	{
		m.run_for(cycles(66 * 856));
		drawn.push_back(peek(m, 0x2027) & 0x80);
		poke(m, 0x2027, 0x80);
		const uint8_t v = peek(m, 0x2081);
		EXPECT_EQ(v & 0x0f, 0x08);
		counts.insert(v >> 4);
	}
	for (size_t i = 2; i < drawn.size(); i++)
		EXPECT_NE(drawn[i], drawn[i - 1]) << "cycle " << i;
	EXPECT_EQ(counts, (std::set<int>{ 1, 2 })) << "the frame count in bits 7-4";
}

TEST(PokeminiPicture, MapAndASpriteElevenPixelsLeftOfTheScreen)
{
	const std::vector<uint8_t> cart =
	    pokemini_cart(sprite_programs(), { { MAP_TILES + 8, map_tile_1 }, { SPRITE_TILES, sprite_tile() },
	                                       { MAP_TILES, std::vector<uint8_t>(8, 0) } });
	sys_machine m("pokemini", pm_setup(cart));
	m.run_frames(10);
	const uint32_t on = 0x4e4e4e, off = 0xfffb87;
	const sys_picture want = sys_computed_picture(96, 64, [&](int x, int y) -> uint32_t {
		if (x < 5 && y < 16)
		{
			// column 11 + x of the sprite: its mask, else the map (empty there)
			const int k = 11 + x;
			if (!((sprite_mask(k) >> y) & 1))
				return ((sprite_data(k) >> y) & 1) ? on : off;
			return off;
		}
		if (x >= 8 && x < 16 && y < 8)
			return ((map_tile_1[size_t(x - 8)] >> y) & 1) ? on : off;
		return off;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

/* ----- cartridges ----- */

TEST(PokeminiCartridge, SizesRefusedAndTaken)
{
	struct size_case
	{
		size_t size;
		const char *refused;
	};
	for (const size_case &c : { size_case{ 0x2100, "Invalid ROM image: ROM image is too small" },
	                            size_case{ 0x200000, "Invalid ROM image: ROM image is too big" },
	                            size_case{ 0, "Invalid ROM image: ROM image is too small" },
	                            size_case{ 0x2101, nullptr }, size_case{ 0x1fffff, nullptr } })
	{
		SCOPED_TRACE(c.size);
		std::vector<uint8_t> cart(c.size, 0x3c);
		if (c.refused == nullptr)
		{
			sys_machine m("pokemini", pm_setup(cart));
			EXPECT_EQ(memory_region_base(m, "maincpu")[0x2100], 0x3c);
			EXPECT_EQ(memory_region_base(m, "maincpu")[c.size - 1], 0x3c);
			EXPECT_EQ(memory_region_base(m, "maincpu")[0x20ff], 0x00) << "the image's first 0x2100 bytes unused";
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("pokemini", pm_setup(cart)), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(c.refused), std::string::npos) << printed;
	}
}

// Software-list regions: one shorter than the part of an image that is
// never used is refused, not copied with a negative length; a longer one
// lands at 0x2100 from its own offset 0x2100.
TEST(PokeminiCartridge, SoftwareListRegions)
{
	struct region_case
	{
		size_t size;
		bool loads;
	};
	for (const region_case &c : { region_case{ 0x2000, false }, region_case{ 0x3000, true } })
	{
		SCOPED_TRACE(c.size);
		temp_dir dir;
		std::string rom(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			rom[i] = char(i >> 4);
		char crc[16];
		std::snprintf(crc, sizeof(crc), "%08x",
		              unsigned(crc32(0, reinterpret_cast<const Bytef *>(rom.data()), unsigned(rom.size()))));
		const std::vector<uint8_t> bios = pokemini_bios();
		dir.write("pokemini/bios.min", std::string(bios.begin(), bios.end()));
		dir.write("pokemini/game/game.min", rom);
		dir.write("hash/pokemini.xml",
		          "<?xml version=\"1.0\"?>\n<softwarelist name=\"pokemini\" description=\"Pokemon Mini\">\n"
		          "<software name=\"game\"><description>Game</description><year>2001</year><publisher>Us</publisher>\n"
		          "<part name=\"cart\" interface=\"pokemini_cart\"><dataarea name=\"rom\" size=\"" +
		              std::to_string(c.size) + "\">\n<rom name=\"game.min\" size=\"" + std::to_string(c.size) +
		              "\" crc=\"" + crc + "\" sha1=\"" + std::string(40, '0') + "\" offset=\"0\"/>\n</dataarea></part></software>\n</softwarelist>\n");
		sys_setup how;
		how.options = { { "rompath", dir.path() }, { "hashpath", dir.path() + "/hash" }, { "cart", "game" } };
		if (c.loads)
		{
			sys_machine m("pokemini", how);
			EXPECT_EQ(memory_region_base(m, "maincpu")[0x2100], 0x10);
			EXPECT_EQ(memory_region_base(m, "maincpu")[c.size - 1], uint8_t((c.size - 1) >> 4));
			EXPECT_EQ(memory_region_base(m, "maincpu")[c.size], 0x00);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("pokemini", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Invalid ROM image: ROM image is too small"), std::string::npos) << printed;
	}
}

/* ----- the EEPROM ----- */

// The I2C lines through 0x2060 (directions) and 0x2061 (levels): SDA bit 2,
// SCL bit 3; SDA read back with its direction bit clear. The register sets
// SDA before SCL, so a master lowers SCL on its own first.
i2c_master eeprom_bus(sys_machine &m)
{
	auto levels = std::make_shared<uint8_t>(0x0c);
	return i2c_master(
	    [&m, levels](int scl, int sda) {
		    poke(m, 0x2060, 0x0c);
		    if (!scl)
			    poke(m, 0x2061, *levels &= uint8_t(~0x08));
		    *levels = uint8_t((sda ? 0x04 : 0) | (scl ? 0x08 : 0));
		    poke(m, 0x2061, *levels);
	    },
	    [&m]() {
		    poke(m, 0x2060, 0x08);
		    return (peek(m, 0x2061) >> 2) & 1;
	    });
}

// Written to the NVRAM file as the run loop does at the exit, and read
// back by the next machine's start.
TEST(PokeminiEeprom, WrittenAtExitAndReadBack)
{
	temp_dir nv;
	sys_setup how = pm_setup(idle_cart());
	how.options.push_back({ "nvram_directory", nv.path() });
	{
		sys_machine m("pokemini", how);
		i2c_master bus = eeprom_bus(m);
		ASSERT_TRUE(bus.address16(0x1ff0));
		for (uint8_t b : { 0x12, 0x34, 0x56 })
			EXPECT_TRUE(bus.put(b));
		bus.stop();
		nvram_save(m);
	}
	const std::string file = nv.read("pokemini.nv");
	ASSERT_EQ(file.size(), 0x2000u);
	EXPECT_EQ(file.substr(0x1ff0, 3), "\x12\x34\x56");
	EXPECT_EQ(uint8_t(file[0]), 0xff) << "a blank chip elsewhere";

	sys_machine again("pokemini", how);
	nvram_load(again);
	i2c_master bus = eeprom_bus(again);
	EXPECT_EQ(bus.read16(0x1ff0, 3), (std::vector<uint8_t>{ 0x12, 0x34, 0x56 }));
}

// A guest that sends only the high address byte, then a repeated start and
// a read, reads from that byte's address wrapped at the 8 KB: FF00 is 1F00.
TEST(PokeminiEeprom, AReadAfterTheHighAddressByteStaysInsideTheChip)
{
	sys_machine m("pokemini", pm_setup(idle_cart()));
	i2c_master bus = eeprom_bus(m);
	ASSERT_TRUE(bus.address16(0x1f00));
	for (uint8_t b : { 0x5a, 0xa5 })
		EXPECT_TRUE(bus.put(b));
	bus.stop();
	bus.start();
	ASSERT_TRUE(bus.put(0xa0));
	ASSERT_TRUE(bus.put(0xff));
	bus.start();
	ASSERT_TRUE(bus.put(0xa1));
	const uint8_t first = bus.get(true);
	const uint8_t second = bus.get(false);
	bus.stop();
	EXPECT_EQ(first, 0x5a);
	EXPECT_EQ(second, 0xa5);
}

// The program as a user runs it: a cartridge that writes the EEPROM, then
// one that does not; the bytes are in the NVRAM file after each exit.
TEST(PokeminiEeprom, AProgramsBytesOutliveTheRun)
{
	temp_dir dir;
	const std::vector<uint8_t> bios = pokemini_bios();
	const std::vector<uint8_t> writer = pokemini_cart(eeprom_programs()), idle = idle_cart();
	dir.write("pokemini/bios.min", std::string(bios.begin(), bios.end()));
	dir.write("w.min", std::string(writer.begin(), writer.end()));
	dir.write("i.min", std::string(idle.begin(), idle.end()));
	for (const char *cart : { "w.min", "i.min" })
	{
		SCOPED_TRACE(cart);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("pokemini -rompath . -nvram_directory nv -cart ") + cart +
		                                                  " -video none -nosound -nothrottle -seconds_to_run 1",
		                                 &status);
		EXPECT_EQ(status, 0) << out;
		const std::string file = dir.read("nv/pokemini.nv");
		ASSERT_EQ(file.size(), 0x2000u);
		EXPECT_EQ(file.substr(0x0123, 2), "\x5a\xc3");
		EXPECT_EQ(file.substr(0x0122, 1), "\xff");
	}
}

} // namespace
