// The Z80 graphing calculators: the machine table (keypad, status, timer,
// power, paging), NVRAM, snapshots, the LCD controller and its picture.
#include "systest.h"

#include "drux/drivers/ti85.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/machine/generic.h"
#include "drux/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct rom_file
{
	const char *name;
	uint32_t length;
};

// A name not listed here gets the TI-83 Plus image, so a new system needs its own row before
// ti_setup can serve it.
rom_file rom_of(const std::string &system)
{
	if (system == "ti81") return { "ti81v18.bin", 0x8000 };
	if (system == "ti82") return { "ti82v19.bin", 0x20000 };
	if (system == "ti83") return { "ti83v110.bin", 0x40000 };
	if (system == "ti85") return { "ti85v100.bin", 0x20000 };
	if (system == "ti86") return { "ti86v16.bin", 0x40000 };
	return { "ti83pv116.bin", 0x80000 };
}

// The code at 0 and, in every 16 KB page, the byte A0h + page at 2000h.
sys_setup ti_setup(const std::string &system, const std::string &code)
{
	const rom_file rom = rom_of(system);
	std::vector<uint8_t> bytes = sys_assemble(ASM_Z80, code, 0);
	// The marks are stamped over the assembled code, so the code has to end below 2000h. A 512 KB
	// image has 80000h / 4000h = 32 pages, marked A0h to BFh; reading 6000h then tells which page
	// is mapped at 4000h.
	bytes.resize(rom.length, 0);
	for (uint32_t page = 0; page < rom.length / 0x4000; page++)
		bytes[page * 0x4000 + 0x2000] = uint8_t(0xa0 + page);
	sys_setup how;
	how.roms = { { rom.name, bytes } };
	return how;
}

// With interrupts off the CPU sits in the halt and touches no port, so the tests alone drive the
// hardware through sys_in and sys_out.
const char *const kIdle = " org 0\n di\n halt\n jr 1\n";

// Counts its interrupts in the word at 8000h (the TI-86 and 83 Plus have
// RAM at C000h: the count sits there for them).
std::string counting_rom(uint16_t counter)
{
	// The handler reads port 3 because that read clears the pending tick, then adds one to the
	// word. The address is printed twice, for the load and for the store, and the stack at FFF0h
	// needs RAM there too.
	char text[400];
	std::snprintf(text, sizeof(text),
	              " org 0\n di\n ld sp,0fff0h\n im 1\n ei\nidle: halt\n jr idle\n"
	              " org 38h\n push af\n push hl\n in a,(3)\n ld hl,(%u)\n inc hl\n ld (%u),hl\n pop hl\n pop af\n"
	              " ei\n ret\n",
	              unsigned(counter), unsigned(counter));
	return text;
}

ti8x_calc_state *state(sys_machine &m) { return ti8x_state(m); }

// Low byte first, as the Z80 stores a word.
uint16_t word(sys_machine &m, offs_t a) { return uint16_t(sys_peek(m, a) | (sys_peek(m, a + 1) << 8)); }

// ON pressed for a tick with the ON interrupt enabled and the LCD on.
void power_on(sys_machine &m)
{
	// The write comes before the key, since the press is to be met with the ON interrupt already
	// enabled and bit 3 already set. The second frame lets the release be seen, so port 3 shows ON
	// up again afterwards.
	sys_out(m, 3, 0x0b);
	m.press(ITEM_ID_Q);
	m.run_frames(1);
	m.press(ITEM_ID_Q, false);
	m.run_frames(1);
}

TEST(Ti8x, Records)
{
	struct row
	{
		const char *name, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	};
	// A parent of "0" marks a set that stands alone; ti81v2 is the one clone here.
	const row rows[] = {
		{ "ti81", "0", 0x200, { "TI-81", "name=\"v18\"", "ti81v18.bin" } },
		{ "ti81v2", "ti81", 0x200, { "TI-81 v2.0", "name=\"v20\"" } },
		{ "ti82", "0", 0x200, { "TI-82", "name=\"v19\"" } },
		{ "ti83", "0", 0x200, { "TI-83", "name=\"v110-2\"", "Battery Status" } },
		{ "ti83p", "0", 0x200, { "TI-83 Plus", "name=\"v116\"", "name=\"v103m2\"" } },
		{ "ti83pse", "0", 0x208, { "TI-83 Plus Silver Edition", "name=\"v116\"" } },
		{ "ti84pse", "0", 0x208, { "TI-84 Plus Silver Edition", "name=\"v241\"" } },
		{ "ti73", "0", 0x208, { "TI-73", "name=\"v16\"" } },
		{ "ti85", "0", 0x200, { "TI-85", "name=\"v30a\"", "name=\"v100\"", "extension name=\"85g\"", "extension name=\"sav\"" } },
		{ "ti86", "0", 0x200, { "TI-86", "name=\"v12\"", "extension name=\"86g\"", "extension name=\"sav\"" } },
	};
	for (const row &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, r.words);
}

TEST(Ti8x, Keypad)
{
	sys_machine m("ti85", ti_setup("ti85", kIdle));
	// A zero bit in the mask selects a row, and a zero bit in the value read is a column with a
	// key down. Mask 7Eh selects row 0, so Left, in column 1, reads FDh.
	struct key_case
	{
		uint8_t mask;
		std::vector<input_item_id> keys;
		uint8_t reads;
	};
	// Down: row 0 of column 0; ENTER: row 1 of column 0; Left: row 0 of column 1
	const key_case cases[] = {
		{ 0x7f, { ITEM_ID_DOWN }, 0xff },
		{ 0x7e, { ITEM_ID_DOWN }, 0xfe },
		{ 0x7e, { ITEM_ID_LEFT }, 0xfd },
		{ 0x7d, { ITEM_ID_DOWN }, 0xff },
		{ 0x7c, { ITEM_ID_DOWN, ITEM_ID_ENTER }, 0xff },
		{ 0x7c, { ITEM_ID_DOWN, ITEM_ID_LEFT }, 0xfc },
		{ 0x00, {}, 0xff },
	};
	for (const key_case &c : cases)
	{
		// Keys from the case before would otherwise still be down and change the value read.
		m.release_all();
		for (input_item_id k : c.keys)
			m.press(k);
		m.run_frames(1);
		sys_out(m, 1, c.mask);
		EXPECT_EQ(sys_in(m, 1), c.reads) << "mask " << int(c.mask);
	}
}

TEST(Ti8x, StatusTimerAndPower)
{
	sys_machine m("ti85", ti_setup("ti85", kIdle));
	m.run_frames(1);
	// Bit 3 is the ON key, active low, and bit 2 the timer tick, so 08h means ON is up and no tick
	// is pending.
	EXPECT_EQ(sys_in(m, 3) & 0x0c, 0x08) << "no key, powered off: no tick";
	power_on(m);
	ASSERT_EQ(state(m)->power, 1);
	// This read throws away ticks left from power_on, so the one seen next belongs to the 10 ms
	// that follow, two periods at 200 Hz.
	sys_in(m, 3);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_EQ(sys_in(m, 3) & 0x0c, 0x0c) << "a tick sets bit 2";
	EXPECT_EQ(sys_in(m, 3) & 0x04, 0x00) << "the read clears it";
	m.press(ITEM_ID_Q);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 3) & 0x08, 0x00) << "ON down";
	m.press(ITEM_ID_Q, false);
	m.run_frames(1);

	sys_out(m, 3, 0x01);   // LCD was on, bit 3 clear: off
	EXPECT_EQ(state(m)->power, 0);
	m.run_frames(2);
	// A tick from before the power went off could still be pending. Clearing it here means that
	// bit 2 could only be set by a tick made while off.
	sys_in(m, 3);
	m.run_frames(2);
	EXPECT_EQ(sys_in(m, 3) & 0x04, 0) << "no ticks while off";
	// The last write to port 3 was 01h, which leaves the ON interrupt enabled, and so the key can
	// bring the power back.
	m.press(ITEM_ID_Q);
	m.run_frames(1);
	EXPECT_EQ(state(m)->power, 1) << "ON powers up";
}

TEST(Ti8x, TimerTicksAt200Hz)
{
	sys_machine m("ti85", ti_setup("ti85", counting_rom(0x8000)));
	power_on(m);
	// The count is taken after power_on, so interrupts raised during the key press stay out of the
	// difference.
	const uint16_t start = word(m, 0x8000);
	m.run_for(attotime_make(1, 0));
	const int ticks = word(m, 0x8000) - start;
	// One second at 200 Hz is 200 ticks; one either way allows for where the second starts and
	// ends between two ticks.
	EXPECT_GE(ticks, 199);
	EXPECT_LE(ticks, 201);
}

TEST(Ti8x, Paging)
{
	{
		sys_machine m("ti86", ti_setup("ti86", kIdle));
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x6000), 0xa1) << "page 1 at reset";
		// On the TI-86 bit 6 of the page number picks RAM instead of ROM: 41h is RAM page 1, which
		// starts at 1 * 4000h in the RAM block.
		sys_out(m, 5, 0x41);
		sys_poke(m, 0x4000, 0x5a);
		EXPECT_EQ(state(m)->ram[0x4000], 0x5a) << "RAM page 1: block offset 16 KB, writable";
		sys_out(m, 5, 0x0f);
		EXPECT_EQ(sys_peek(m, 0x6000), 0xaf);
		sys_poke(m, 0x6000, 0x00);
		EXPECT_EQ(sys_peek(m, 0x6000), 0xaf) << "ROM pages are read-only";
		// Bit 7 is not kept, so 8Fh reads back as 0Fh.
		sys_out(m, 5, 0x8f);
		EXPECT_EQ(sys_in(m, 5), 0x0f);
		sys_out(m, 6, 0x47);
		EXPECT_EQ(sys_in(m, 6), 0x47);
		// Port 6 does for 8000h what port 5 does for 4000h: 47h maps RAM page 7 there.
		sys_poke(m, 0x8000, 0x33);
		EXPECT_EQ(state(m)->ram[7 * 0x4000], 0x33);
	}
	{
		sys_machine m("ti83p", ti_setup("ti83p", kIdle));
		m.run_frames(1);
		// Mode 1 is entered and left again, and the pages checked are those that hold once mode 0
		// is back. Page A is then 1Fh, the last of the 32 ROM pages, whose mark is A0h + 1Fh =
		// BFh.
		sys_out(m, 4, 1);
		sys_out(m, 4, 0);
		EXPECT_EQ(sys_in(m, 7), 0x40) << "page B: RAM offset 0";
		EXPECT_EQ(sys_in(m, 6), 0x1f);
		EXPECT_EQ(sys_peek(m, 0x6000), 0xbf);
	}
	// pages past the image wrap round it
	struct wrap
	{
		const char *system;
		offs_t port;
		uint8_t page, reads;
	};
	// The TI-81 image has 2 pages, so page FFh lands on page 1. The TI-85 image has 8, so 8Bh =
	// 139 leaves 3 and reads A3h.
	for (const wrap &w : { wrap{ "ti81", 5, 2, 0xa0 }, wrap{ "ti81", 5, 0xff, 0xa1 }, wrap{ "ti85", 5, 8, 0xa0 },
	                       wrap{ "ti85", 5, 0x8b, 0xa3 } })
	{
		sys_machine m(w.system, ti_setup(w.system, kIdle));
		m.run_frames(1);
		sys_out(m, w.port, w.page);
		EXPECT_EQ(sys_peek(m, 0x6000), w.reads) << w.system << " page " << int(w.page);
	}
}

// Returns the bytes of the .nv file written after one frame. An empty file string means that no
// .nv file is provided at all, and a poke_at of 0 means that nothing is stored.
std::string nvram_after(const char *system, const std::string &file, offs_t poke_at)
{
	sys_setup how = ti_setup(system, kIdle);
	if (!file.empty())
		how.files = { { std::string(system) + ".nv", file } };
	// The load runs from the setup's hook, so the test need not call it on the machine itself.
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m(system, how);
	m.run_frames(1);
	if (poke_at != 0)
		sys_poke(m, poke_at, 0x77);
	nvram_save(m);
	std::ifstream in(m.path(std::string(system) + ".nv"), std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Ti8x, NvramRoundTrip)
{
	struct row
	{
		const char *system;
		size_t size;
		offs_t poke;
	};
	for (const row &r : { row{ "ti86", 0x20000, 0xc123 }, row{ "ti83p", 0x8000, 0xc123 }, row{ "ti85", 0x8000, 0x8123 } })
	{
		SCOPED_TRACE(r.system);
		std::string image(r.size, '\0');
		// As 7 is odd, any 256 bytes in a row are all different, so a shifted or partly loaded
		// image does not compare equal.
		for (size_t i = 0; i < r.size; i++)
			image[i] = char(i * 7 + 1);
		const std::string back = nvram_after(r.system, image, 0);
		EXPECT_EQ(back, image) << "loaded and saved unchanged";
		const std::string poked = nvram_after(r.system, "", r.poke);
		ASSERT_EQ(poked.size(), r.size);
		// The mask gives the offset in the 16 KB page. C123h and 8123h both come to 0123h, because
		// the RAM mapped at either address is the first page of the saved image.
		EXPECT_EQ(uint8_t(poked[r.poke & 0x3fff]), 0x77) << "no file: zeros, then what the program stored";
		// a short file: the rest is zero
		const std::string shortfile = nvram_after(r.system, std::string(100, '\x11'), 0);
		ASSERT_EQ(shortfile.size(), r.size);
		EXPECT_EQ(shortfile.substr(0, 100), std::string(100, '\x11'));
		EXPECT_EQ(shortfile.find_first_not_of('\0', 100), std::string::npos);
	}
}

// A TI-85 snapshot: registers from 64, RAM from 148, the trailer after it.
std::string ti85_snapshot()
{
	// The length is exact: 148 bytes of header and registers, 32768 of RAM and 60 of trailer make
	// 32976.
	std::string s(32976, '\0');
	// Stores the low 16 bits, low byte first. Fields that are four bytes wide keep their upper
	// half zero from the fill.
	auto put = [&](size_t at, uint32_t v) { s[at] = char(v); s[at + 1] = char(v >> 8); };
	const uint32_t regs[12] = { 0x1234, 0x2345, 0x3456, 0x4567, 0x5678, 0x6789, 0x8100, 0xf000, 0x1111, 0x2222, 0x3333, 0x4444 };
	for (int i = 0; i < 12; i++)
		put(64 + 4 * size_t(i), regs[i]);
	s[124] = 1;           // IM
	s[128] = char(0x3f);  // I
	// Each RAM byte is the low byte of its own address, so 8005h must read 05h and FFFFh must read
	// FFh.
	for (size_t i = 0; i < 0x8000; i++)
		s[148 + i] = char(i & 0xff);
	// PC is set to 8100h, and a jump to itself there keeps it at that address while frames run, so
	// the test can still find it.
	s[148 + 0x100] = char(0x18);   // jr $ at 8100h
	s[148 + 0x101] = char(0xfe);
	const size_t b = 148 + 0x8000;
	// The values are chosen to show what the loader changes. The mask BEh loses its top bit and
	// arrives as 3Eh, and the LCD address FC00h becomes the base 3Ch. The two zero flags are
	// inverted: LCD on arrives as 8 and powered as 1.
	s[b] = char(0xbe);        // keypad mask
	s[b + 8] = 3;             // page A
	s[b + 20] = 0x55;         // port 6
	put(b + 40, 0xfc00);      // LCD address
	s[b + 44] = 0;            // LCD on
	s[b + 48] = 17;           // contrast
	s[b + 56] = 0;            // powered
	return s;
}

TEST(Ti8x, Snapshot)
{
	{
		sys_setup how = ti_setup("ti85", kIdle);
		how.media = { { "snapshot", "good.sav", ti85_snapshot() } };
		sys_machine m("ti85", how);
		m.run_frames(2);
		running_device *cpu = m.cpu();
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_PC), 0x8100);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_BC), 0x2345);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_IY), 0x6789);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_HL2), 0x4444);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_I), 0x3f);
		EXPECT_EQ(sys_peek(m, 0x8005), 0x05);
		EXPECT_EQ(sys_peek(m, 0xffff), 0xff);
		ti8x_calc_state *s = state(m);
		EXPECT_EQ(s->keypad_mask, 0x3e);
		EXPECT_EQ(sys_peek(m, 0x6000), 0xa3) << "page A 3";
		EXPECT_EQ(sys_in(m, 6), 0x55);
		EXPECT_EQ(s->lcd_base, 0x3c);
		EXPECT_EQ(s->lcd_enabled, 8);
		EXPECT_EQ(s->contrast, 17);
		EXPECT_EQ(s->power, 1);
	}
	// One byte short, one byte long and empty: the length has to match exactly before any state is
	// taken from the file.
	for (size_t length : { size_t(32975), size_t(32977), size_t(0) })
	{
		SCOPED_TRACE(length);
		std::string file = ti85_snapshot();
		file.resize(length, '\0');
		sys_setup how = ti_setup("ti85", kIdle);
		how.files = { { "bad.sav", file } };
		sys_machine m("ti85", how);
		m.run_frames(1);
		running_device *snapshot = machine_find_device(m, "snapshot");
		const int result = image_load_existing(snapshot, m.path("bad.sav").c_str());
		// The snapshot is applied while the machine runs, not by the load call, so the log and the
		// state are read after these frames.
		m.run_frames(2);
		if (length == 0)
		{
			// refused when it is mounted, before the loader runs
			EXPECT_EQ(result, 1);
			EXPECT_STREQ(image_error(snapshot), "The file is empty");
		}
		else
			EXPECT_NE(m.log().find("Incomplete snapshot file\n"), std::string::npos) << m.log();
		EXPECT_EQ(state(m)->power, 0) << "the machine is unchanged";
		EXPECT_EQ(state(m)->keypad_mask, 0);
	}
}

/* ----- LCD ----- */

void command(sys_machine &m, uint8_t v) { sys_out(m, 0x10, v); }
// Each data transfer, write or read, also moves the row or column pointer the way the last mode
// command asked.
void data(sys_machine &m, uint8_t v) { sys_out(m, 0x11, v); }

TEST(Ti8x, LcdController)
{
	sys_machine m("ti82", ti_setup("ti82", kIdle));
	m.run_frames(1);
	ti8x_calc_state *s = state(m);
	// Command 01h selects 8-bit words, 05h steps the row upwards after each transfer, 80h + n sets
	// the row and 20h + n the column. The three bytes thus go down column 2, into rows 10, 11 and
	// 12 of 12 bytes each.
	command(m, 0x01);
	command(m, 0x05);
	command(m, 0x80 + 10);
	command(m, 0x20 + 2);
	for (uint8_t v : { 0x11, 0x22, 0x33 })
		data(m, v);
	EXPECT_EQ(s->lcd_ram[10 * 12 + 2], 0x11);
	EXPECT_EQ(s->lcd_ram[11 * 12 + 2], 0x22);
	EXPECT_EQ(s->lcd_ram[12 * 12 + 2], 0x33);

	// reads lag one step behind the pointer
	command(m, 0x07);
	command(m, 0x80 + 10);
	command(m, 0x20 + 3);
	EXPECT_EQ(sys_in(m, 0x11), 0x11) << "the byte at column - 1";
	EXPECT_EQ(s->lcd_column, 4);

	// 6-bit: 0x3F at column 1 is pixels 6-11
	std::memset(s->lcd_ram, 0, sizeof(s->lcd_ram));
	command(m, 0x00);
	command(m, 0x80);
	command(m, 0x21);
	// Six-bit column 1 straddles two bytes: pixels 6 and 7 are the low two bits of byte 0, and
	// pixels 8 to 11 the high four bits of byte 1.
	data(m, 0x3f);
	EXPECT_EQ(s->lcd_ram[0], 0x03);
	EXPECT_EQ(s->lcd_ram[1], 0xf0);
	command(m, 0x07);
	// The row is still 0, because mode 07h moved only the column. Column 2 is set so that the
	// lagging read falls on column 1.
	command(m, 0x22);
	EXPECT_EQ(sys_in(m, 0x11), 0x3f) << "6-bit read at column 1";

	// Contrast commands count from D8h, so F8h gives F8h - D8h = 32.
	command(m, 0xf8);
	EXPECT_EQ(s->contrast, 32);
	EXPECT_EQ(sys_in(m, 0x10), 0);
}

TEST(Ti8x, LcdTransfersStayInsideTheRam)
{
	sys_machine m("ti82", ti_setup("ti82", kIdle));
	m.run_frames(1);
	ti8x_calc_state *s = state(m);
	std::memset(s->lcd_ram, 0, sizeof(s->lcd_ram));
	struct edge
	{
		uint8_t word, mode, row, column;
	};
	// 8-bit columns 12-16, row 63, 6-bit column 16, and reads stepping to
	// column -1, row -1 and row 64
	const edge edges[] = { { 1, 7, 5, 12 }, { 1, 7, 63, 16 }, { 1, 5, 63, 13 }, { 0, 7, 63, 16 },
		                   { 1, 7, 0, 0 }, { 1, 5, 0, 4 }, { 1, 4, 63, 4 }, { 0, 6, 63, 15 } };
	for (const edge &e : edges)
	{
		command(m, e.word);
		command(m, e.mode);
		command(m, uint8_t(0x80 + e.row));
		command(m, uint8_t(0x20 + e.column));
		// Writes are made only where the column lies past the end of the row, so the whole RAM
		// must still be zero after the loop.
		if ((e.word == 1 && e.column >= 12) || (e.word == 0 && e.column == 16))
			data(m, 0xff);
		// The write may have moved the pointer, so the position is set again for the read to start
		// at the edge too. With mode 7 and column 0 it steps back to column -1, and with mode 4
		// and row 63 to row 64.
		command(m, uint8_t(0x20 + e.column));
		command(m, uint8_t(0x80 + e.row));
		sys_in(m, 0x11);
		EXPECT_LT(s->lcd_column, 16 + 1);
		EXPECT_LT(s->lcd_row, 64);
	}
	// writes past the row change nothing; 6-bit column 15 fills the row's end
	for (int i = 0; i < 768; i++)
	{
		EXPECT_EQ(s->lcd_ram[i], 0) << i;
	}
	// Six-bit column 15 is pixels 90 to 95, the low six bits of byte 11, and in row 63 that is 63
	// * 12 + 11 = 767, the last byte of the RAM.
	command(m, 0x00);
	command(m, 0x80 + 63);
	command(m, 0x20 + 15);
	data(m, 0x3f);
	EXPECT_EQ(s->lcd_ram[767], 0x3f);
}

// The palette's telling rows.
TEST(Ti8x, Palette)
{
	struct row
	{
		int contrast;
		uint32_t light, dark;
	};
	// Each contrast owns seven colours, from index contrast * 7 for a pixel that is off to + 6 for
	// one fully on. In the rows up to 12 the dark end deepens while the light end holds; in the
	// last two the light end darkens instead.
	const row rows[] = { { 0, 0xaecdb0, 0x98b5a7 }, { 6, 0xaecdb0, 0x759298 }, { 12, 0xaecdb0, 0x536f8a },
		                 { 20, 0x89a7a0, 0x536f8a }, { 31, 0x57748c, 0x536f8a } };
	for (const row &r : rows)
	{
		EXPECT_EQ(ti85_palette_rgb(r.contrast * 7), r.light) << r.contrast;
		EXPECT_EQ(ti85_palette_rgb(r.contrast * 7 + 6), r.dark) << r.contrast;
	}
}

// The shade of a pixel set in n of the last six frames, at contrast 20.
uint32_t shade20(int n)
{
	// The ends are the Palette row for contrast 20, and the division drops the remainder. For n =
	// 2 the red part is (137 * 4 + 83 * 2) / 6 = 119 and the green 890 / 6 = 148.
	const int light[3] = { 0x89, 0xa7, 0xa0 }, dark[3] = { 0x53, 0x6f, 0x8a };
	uint32_t rgb = 0;
	for (int c = 0; c < 3; c++)
		rgb = (rgb << 8) | uint32_t((light[c] * (6 - n) + dark[c] * n) / 6);
	return rgb;
}

TEST(Ti8x, PicturePersistsSixFrames)
{
	sys_machine m("ti82", ti_setup("ti82", kIdle));
	m.run_frames(1);
	ti8x_calc_state *s = state(m);
	power_on(m);
	command(m, 0xd8 + 20);
	// pattern A: the left half of every row; B: every other row
	auto pattern = [](int which, int x, int y) { return which == 0 ? x < 48 : (y & 1) == 0; };
	// Writes the pattern straight into the display RAM, leaving the controller's pointer alone.
	// The leftmost pixel of a byte is its top bit.
	auto fill = [&](int which) {
		for (int y = 0; y < 64; y++)
			for (int b = 0; b < 12; b++)
			{
				uint8_t v = 0;
				for (int bit = 0; bit < 8; bit++)
					if (pattern(which, b * 8 + bit, y))
						v |= uint8_t(0x80 >> bit);
				s->lcd_ram[y * 12 + b] = v;
			}
	};
	fill(0);
	// Eight frames are more than the six kept, so the history holds nothing but pattern A. Two
	// frames of B then leave four of A and two of B: a pixel set in A alone gets shade 4, in B
	// alone 2, in both 6.
	m.run_frames(8);
	fill(1);
	m.run_frames(2);
	const sys_picture want = sys_computed_picture(96, 64, [&](int x, int y) {
		return shade20(4 * pattern(0, x, y) + 2 * pattern(1, x, y));
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");

	// disabled: the darkest shade, and the history frozen
	command(m, 0xd8 + 20);
	sys_out(m, 3, 0x03);   // LCD off (and power off with it)
	m.run_frames(3);
	const sys_picture dark = sys_computed_picture(96, 64, [&](int, int) { return shade20(6); });
	EXPECT_EQ(sys_picture_difference(sys_frame(m), dark), "");
	// The history is six frames of 96 * 64 / 8 = 768 bytes. It is copied after the LCD has gone
	// off, and further frames must not add to it.
	std::vector<uint8_t> before(s->history, s->history + 6 * 768);
	m.run_frames(2);
	EXPECT_TRUE(std::equal(before.begin(), before.end(), s->history));
}

} // namespace
