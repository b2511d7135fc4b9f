// The KC-85 family and the Tandy 200 booted from 8085 programs of ours
// (kc85rom.h): the LCD frames against what the programs wrote, the clocks
// read back, the clock ticks on RST 7.5, the keyboard scan, the banked
// memory and the buzzer.
#include "kc85rom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "emu/inputx.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

constexpr offs_t RESULTS = 0xf800;
constexpr uint32_t PEN0 = 0x8a9294, PEN1 = 0x5c5358;

std::vector<uint8_t> i8085(const std::string &source) { return sys_assemble(ASM_8080, source); }

struct record
{
	const char *system, *rom;
	int stb_port, stb_bit;
};

const record family[] = {
	{ "kc85", "kc85rom.bin", 0xe0, 2 },       { "m10", "m10rom.m12", 0xe0, 2 },
	{ "trsm100", "m100rom.m12", 0xe0, 2 },    { "tandy102", "m102rom.m12", 0xe0, 2 },
	{ "pc8201a", "pc8201rom.rom0", 0x90, 4 },
};

sys_setup setup_with(const std::string &rom, const std::vector<uint8_t> &code, const char *ramsize = nullptr)
{
	sys_setup how;
	how.roms[rom] = code;
	if (ramsize != nullptr)
		how.options.push_back({ "ramsize", ramsize });
	return how;
}

address_space *space(sys_machine &m, int which) { return device_get_space(machine_find_device(m, "m19"), which); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(space(m, ADDRESS_SPACE_PROGRAM), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(space(m, ADDRESS_SPACE_PROGRAM), a, d); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(space(m, ADDRESS_SPACE_IO), port); }
void out(sys_machine &m, offs_t port, uint8_t d) { memory_write_byte_8le(space(m, ADDRESS_SPACE_IO), port, d); }
uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }
int tick_count(sys_machine &m) { return peek(m, RESULTS + 8) | peek(m, RESULTS + 9) << 8; }
void run_ms(sys_machine &m, int ms) { m.run_for(attotime_make(ms / 1000, ATTOSECONDS_PER_SECOND / 1000 * (ms % 1000))); }

void boot_to_results(sys_machine &m)
{
	for (int i = 0; i < 20 && peek(m, RESULTS) != 0x5a; i++)
		run_ms(m, 50);
	ASSERT_EQ(peek(m, RESULTS), 0x5a) << "our program did not finish";
}

// Ten HD44102s, five across and two down, each 50 columns of four 8-dot
// pages, bit 0 at the top; our program wrote chip after chip, page after
// page, column after column.
uint32_t kc85_expected_pixel(int x, int y)
{
	const int chip = (y / 32) * 5 + x / 50, column = x % 50, line = y % 32;
	const uint8_t byte = kc85_rom_pattern(chip * 200 + (line / 8) * 50 + column);
	return (byte >> (line % 8)) & 1 ? PEN1 : PEN0;
}

// The time our program read back into the results, then the RST 7.5
// interrupts it counts over the next second.
void expect_time_and_ticks(sys_machine &m, const uint8_t *time, int length, int ticks)
{
	for (int i = 0; i < length; i++)
		EXPECT_EQ(peek(m, RESULTS + 1 + offs_t(i)), time[i]) << "time byte " << i;
	const int before = tick_count(m);
	run_ms(m, 1000);
	EXPECT_NEAR(tick_count(m) - before, ticks, 1) << "RST 7.5 in a second";
}

TEST(Kyocera, FamilyDrawsItsLcdAndReadsBackTheClock)
{
	for (const record &r : family)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, setup_with(r.rom, i8085(kc85_rom_source(r.stb_port, r.stb_bit))));
		boot_to_results(m);
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(240, 64, kc85_expected_pixel)), "");
		expect_time_and_ticks(m, kc85_rom_time, 5, 64);   // the uPD1990A's TP at 64 Hz
	}
}

TEST(Kyocera, Tandy200DrawsItsLcdAndReadsBackTheClock)
{
	sys_machine m("tandy200", setup_with("t200rom.bin", i8085(tandy200_rom_source())));
	boot_to_results(m);
	m.run_frames(2);
	address_space *lcd = device_get_space(machine_find_device(m, "hd61830"), 0);
	for (int a = 0; a < 3840; a++)
		ASSERT_EQ(memory_read_byte_8le(lcd, offs_t(a)), kc85_rom_pattern(a)) << a;
	// 30 bytes a line, bit 0 at the left, the lower half's lines following
	const sys_picture want = sys_computed_picture(240, 128, [&](int x, int y) {
		return (memory_read_byte_8le(lcd, offs_t(y * 30 + x / 8)) >> (x % 8)) & 1 ? PEN1 : PEN0;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	// input line 3 changes every 1/300 s: 150 rising edges a second
	expect_time_and_ticks(m, tandy200_rom_time, 7, 150);
}

// 8155 port A is the latch's bits 0-7, port B bit 0 its bit 8; a row is
// read where its bit is 0. Shift is KEY8 bit 0, Z KEY0 bit 0.
TEST(Kyocera, KeyLatchSelectsTheRows)
{
	for (const char *system : { "kc85", "tandy200" })
	{
		SCOPED_TRACE(system);
		const bool t200 = std::string(system) == "tandy200";
		sys_machine m(system, setup_with(t200 ? "t200rom.bin" : "kc85rom.bin",
		                                 i8085(t200 ? tandy200_rom_source() : kc85_rom_source())));
		boot_to_results(m);
		auto scan = [&](uint16_t latch) {
			out(m, 0xb1, uint8_t(latch));
			out(m, 0xb2, uint8_t(latch >> 8));
			return in(m, 0xe0);
		};
		inputx_post_utf8(m, "Z");
		bool seen = false;
		for (int f = 0; f < 30 && !seen; f++)
		{
			m.run_frames(1);
			if (scan(0x1fe) != 0xfe)
				continue;
			seen = true;
			EXPECT_EQ(scan(0x0ff), 0xfe) << "KEY8 alone: shift";
			EXPECT_EQ(scan(0x1fd), 0xff) << "KEY1 alone";
			EXPECT_EQ(scan(0x1ff), 0xff) << "no row";
			EXPECT_EQ(scan(0x000), 0xfe) << "every row";
		}
		EXPECT_TRUE(seen) << "Z never reached KEY0";
	}
}

TEST(Kyocera, RamSizesAndBanksMapTheirRanges)
{
	const std::vector<uint8_t> rom = i8085(kc85_rom_source());
	{
		SCOPED_TRACE("trsm100 8K");
		sys_machine m("trsm100", setup_with("m100rom.m12", rom, "8K"));
		EXPECT_EQ(peek(m, 0xd000), 0xff);
		poke(m, 0xe000, 0x42);
		EXPECT_EQ(ram(m)[0], 0x42);
		EXPECT_EQ(peek(m, 0x0000), 0xf3) << "the system ROM (DI)";
		poke(m, 0x0000, 0x00);
		EXPECT_EQ(peek(m, 0x0000), 0xf3) << "ROM drops writes";
	}
	for (const char *size : { "16K", "24K", "32K" })
	{
		SCOPED_TRACE(std::string("trsm100 ") + size);
		sys_machine m("trsm100", setup_with("m100rom.m12", rom, size));
		const uint32_t bytes = druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG));
		const offs_t bottom = offs_t(0x10000 - bytes);
		poke(m, bottom, 0x5c);
		EXPECT_EQ(ram(m)[0], 0x5c) << "the RAM ends at FFFF";
		if (bottom > 0x8000)
		{
			EXPECT_EQ(peek(m, bottom - 1), 0xff);
		}
	}
	struct pc8201_case
	{
		const char *ramsize;
		uint8_t     bank;
		offs_t      address;
		int         ram_offset;   // -1: unmapped
	};
	const pc8201_case pc8201[] = {
		{ "96K", 0x0c, 0x8000, 0x10000 }, { "64K", 0x0c, 0x8000, -1 },     { "64K", 0x08, 0x8000, 0x8000 },
		{ "16K", 0x04, 0x8000, -1 },      { "16K", 0x00, 0xc000, 0 },      { "96K", 0x03, 0x0000, 0x10000 },
		{ "64K", 0x03, 0x0000, -1 },      { "16K", 0x02, 0x0000, -1 },     { "32K", 0x00, 0x8000, 0 },
	};
	for (const pc8201_case &c : pc8201)
	{
		SCOPED_TRACE(std::string("pc8201a ") + c.ramsize + " bank " + std::to_string(c.bank));
		sys_machine m("pc8201a", setup_with("pc8201rom.rom0", rom, c.ramsize));
		if (c.ram_offset >= 0)
			ram(m)[c.ram_offset] = 0x77;
		out(m, 0xa0, c.bank);
		EXPECT_EQ(peek(m, c.address), c.ram_offset >= 0 ? 0x77 : 0xff);
		poke(m, c.address, 0x11);
		if (c.ram_offset >= 0)
		{
			EXPECT_EQ(ram(m)[c.ram_offset], 0x11);
		}
	}
	{
		sys_machine m("pc8201a", setup_with("pc8201rom.rom0", rom));
		out(m, 0x90, 0xa0);
		out(m, 0xa0, 0x06);
		EXPECT_EQ(in(m, 0xa0), 0xa6);
	}
}

TEST(Kyocera, Tandy200BankPortMapsRomAndRam)
{
	const std::vector<uint8_t> rom = i8085(tandy200_rom_source());
	sys_machine m("tandy200", setup_with("t200rom.bin", rom, "48K"));
	ram(m)[0x6000] = 0x66;
	out(m, 0xd0, 0xf3);
	EXPECT_EQ(in(m, 0xd0), 0x03) << "the low four bits";
	EXPECT_EQ(peek(m, 0x0000), 0xff) << "0000-7FFF unmapped";
	out(m, 0xd0, 0x04);
	EXPECT_EQ(peek(m, 0x0000), 0xf3) << "the system ROM again";
	EXPECT_EQ(peek(m, 0xa000), 0x66) << "RAM bank 1 at A000";
	out(m, 0xd0, 0x08);
	EXPECT_EQ(peek(m, 0xa000), 0xff) << "no RAM bank 2 with 48 KB";
	poke(m, 0xa000, 0x12);
	EXPECT_EQ(ram(m)[0], 0xcd) << "nor writes";
}

// Port B 0x24 drives the speaker high at once; 0x20 hands it to the 8155
// timer, here a square wave of 2,048 input clocks (1,200 Hz).
TEST(Kyocera, BuzzerFollowsPortBOrTheTimer)
{
	const std::string source = R"(
        org 0
        ld sp,0xfff0
        ld a,0x00
        out (0xb4),a
        ld a,0x48       ; continuous square wave, count 0x0800
        out (0xb5),a
        ld a,0xc3       ; start the timer; ports A and B out
        out (0xb0),a
        ld a,0x24
        out (0xb2),a
        ld hl,20000     ; about 0.2 s
wait:   dec hl
        ld a,h
        or l
        jp nz,wait
        ld a,0x20
        out (0xb2),a
        jp $
)";
	sys_setup how = setup_with("m100rom.m12", i8085(source));
	how.record = true;
	sys_machine m("trsm100", how);
	run_ms(m, 150);
	const std::vector<int16_t> high = sys_channel(m.samples(), 0);
	ASSERT_GT(high.size(), 4800u);
	EXPECT_GT(high.back(), 1000) << "the speaker held high";
	EXPECT_LT(sys_tone_level(high, high.size() - 2400), 50) << "and still";
	run_ms(m, 500);
	const std::vector<int16_t> all = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(all, 48000, all.size() - 14400), 1200.0, 12.0);
}


// Port E0 bit 0 on the KC-85 family and port D0 bits 0-1 on the Tandy 200
// choose the ROM at 0000: the system ROM, the Tandy's second ROM or the
// option ROM from the cartridge slot.
TEST(Kyocera, RomSelectionReachesTheOptionRom)
{
	const struct
	{
		const char *system, *rom;
		offs_t      port;
		uint8_t     select, want;
	} cases[] = {
		{ "trsm100", "m100rom.m12", 0xe0, 0x00, 0xf3 }, { "trsm100", "m100rom.m12", 0xe0, 0x01, 0xa5 },
		{ "pc8201a", "pc8201rom.rom0", 0xa0, 0x01, 0xa5 }, { "tandy200", "t200rom.bin", 0xd0, 0x01, 0x5b },
		{ "tandy200", "t200rom.bin", 0xd0, 0x02, 0xa5 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.select));
		std::vector<uint8_t> rom = i8085(kc85_rom_source());
		rom.resize(0x12000, 0);
		rom[0xa000] = 0x5b;   // the Tandy 200's second ROM, at 0x10000 of its region
		sys_setup how = setup_with(c.rom, rom);
		how.media.push_back({ "cart", "option.rom", std::string(1, '\xa5') + std::string(0x7fff, '\0') });
		sys_machine m(c.system, how);
		out(m, c.port, c.select);
		EXPECT_EQ(peek(m, 0x0000), c.want);
	}
}

// SID reads the tape above 0 while port E0 bit 3 runs the motor: a
// program of ours counts the rising edges of a 1 kHz square for 0.5 s.
TEST(Kyocera, SidReadsTheTapeWhileTheMotorRuns)
{
	std::vector<int16_t> square(44100);
	for (size_t i = 0; i < square.size(); i++)
		square[i] = (i / 22) % 2 ? -20000 : 20000;
	for (const int motor : { 0x08, 0x00 })
	{
		SCOPED_TRACE(motor);
		const std::string source = R"(
        org 0
        ld sp,0xfff0
        ld a,)" + std::to_string(motor) + R"(
        out (0xe0),a
        ld hl,0
        ld (0xf810),hl
        ld b,0
loop:   db 0x20         ; RIM: SID in bit 7
        and 0x80
        cp b
        jp z,loop
        ld b,a
        or a
        jp z,loop
        inc hl
        ld (0xf810),hl
        jp loop
)";
		sys_setup how = setup_with("m100rom.m12", i8085(source));
		how.media.push_back({ "cass", "square.wav", sys_wav_file(square, 44100) });
		sys_machine m("trsm100", how);
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		run_ms(m, 500);
		const int edges = peek(m, 0xf810) | peek(m, 0xf811) << 8;
		if (motor)
			EXPECT_NEAR(edges, 500, 10);
		else
			EXPECT_LE(edges, 1) << "the tape stands still";
	}
}

// The Tandy 200's printer: 8155 port A is the data, port E0 bit 0 the
// STROBE, port C bits 1 and 2 NOT BUSY and BUSY.
TEST(Kyocera, Tandy200PrintsThePortAByte)
{
	sys_setup how = setup_with("t200rom.bin", i8085(tandy200_rom_source()));
	how.media = { { "prin", "out.prn", "" } };
	sys_machine m("tandy200", how);
	boot_to_results(m);
	EXPECT_EQ(in(m, 0xb3) & 0x07, 0x03) << "online, not busy";
	out(m, 0xb1, 'T');
	out(m, 0xe0, 0x01);
	out(m, 0xe0, 0x00);
	EXPECT_EQ(in(m, 0xb3) & 0x07, 0x05) << "busy after the strobe";
	run_ms(m, 1);
	EXPECT_EQ(in(m, 0xb3) & 0x07, 0x03);
	m.exit();
	EXPECT_EQ(m.scratch().read("out.prn"), "T");
}

} // namespace
