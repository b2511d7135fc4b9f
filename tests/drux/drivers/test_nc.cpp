// The Amstrad NC100, NC150 and NC200 and the PenPad PDA 600: the window
// banking, interrupts, keyboard timer, On button, UART clock, tone channels,
// memory cards, the RAM file and the LCD, run with ROMs of ours (pasmo).
#include "systest.h"
#include "inputfields.h"
#include "naturalkeys.h"

#include "drux/drivers/nc.h"
#include "drux/image.h"
#include "emu/machine/tc8521.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/timer.h"
#include "tempdir.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Window 3 = RAM block 3, the LCD from RAM C000 filled from ROM 1000; the
// status byte at FF00 (running: 80, DE B0 61) then reads 0. The NMI routine counts at FF10.
// The status byte at FF00 reads 80 with DE B0 61 after it while running.
const char *const status_running = R"(
	ld hl, 0ff00h
	ld (hl), 80h
	inc hl
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
)";

const std::string nc_source = R"(
	org 0
	di
	ld a, 43h
	out (13h), a
	ld sp, 0ff00h
)" + std::string(status_running) + R"(	xor a
	ld (0ff10h), a
	ld a, 0c0h
	out (00h), a
	ld hl, 1000h
	ld de, 0c000h
	ld bc, 1000h
	ldir
	xor a
	ld (0ff00h), a
idle:	jr idle
	ds 66h - $
	push af
	ld a, (0ff10h)
	inc a
	ld (0ff10h), a
	pop af
	retn
)";

// Block n of the ROM holds n + 1 past its first 4 KB; the LCD picture at 1000.
std::vector<uint8_t> nc_rom(size_t length)
{
	std::vector<uint8_t> code = sys_assemble(ASM_Z80, nc_source);
	if (code.empty())
		return code;
	std::vector<uint8_t> rom(length, 0);
	for (size_t o = 0; o < length; o++)
		rom[o] = uint8_t(o / 0x4000 + 1);
	for (uint32_t o = 0x1000; o < 0x2000; o++)
		rom[o] = uint8_t(o * 37 + (o >> 6) * 11);
	std::copy(code.begin(), code.end(), rom.begin());
	return rom;
}

const char *rom_file(const char *system)
{
	return std::string(system) == "nc200" ? "nc200.rom" : std::string(system) == "nc150" ? "nc150_fr_b2.rom" : "nc100a.rom";
}

size_t rom_length(const char *system) { return std::string(system) == "nc100" ? 0x40000 : 0x80000; }

sys_setup nc_setup(const char *system, const std::vector<uint8_t> &rom, const std::string &memcard)
{
	sys_setup how;
	how.roms = { { rom_file(system), rom } };
	how.options = { { "memcard_directory", memcard } };
	return how;
}

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
uint8_t *ram(sys_machine &m) { return nc_ram(m); }
attotime ms(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); }

const uint32_t grey = 0x606060, green_grey = 0x80a060, black = 0x000000;

sys_picture rgb(sys_picture p)
{
	for (uint32_t &px : p.pixels)
		px &= 0xffffff;
	return p;
}

// The LCD: 64-byte rows from the display start, 60 bytes shown, bit 7 left.
sys_picture nc_picture(const uint8_t *memory, uint32_t start, uint32_t mask, int width, int height, int rows,
                       uint32_t off, uint32_t on, const sys_picture &outside)
{
	return rgb(sys_computed_picture(width, height, [&](int x, int y) -> uint32_t {
		if (x >= 480 || y >= rows)
			return outside.at(x, y) & 0xffffff;
		const uint8_t byte = memory[(start + uint32_t(y) * 64 + uint32_t(x / 8)) & mask];
		return ((byte >> (7 - x % 8)) & 1) ? on : off;
	}));
}

#define BOOT_NC(m, system)                                                 \
	const std::vector<uint8_t> rom_ = nc_rom(rom_length(system));          \
	if (rom_.empty())                                                      \
		FAIL() << "our Z80 program did not assemble";                      \
	temp_dir memcard_;                                                     \
	sys_machine m(system, nc_setup(system, rom_, memcard_.path()))

TEST(NC, Records)
{
	const struct
	{
		const char *name, *parent, *description, *year;
		uint32_t flags;
	} cases[] = { { "nc100", "0", "NC100", "1992", 0 }, { "nc150", "nc100", "NC150", "1992", 0 },
		          { "nc200", "0", "NC200", "1993", 0 }, { "pda600", "0", "PenPad PDA 600", "1993", 0x208 } };
	for (const auto &c : cases)
	{
		const game_driver *d = driver_find_by_name(c.name);
		ASSERT_NE(d, nullptr) << c.name;
		EXPECT_STREQ(d->parent, c.parent) << c.name;
		EXPECT_STREQ(d->description, c.description) << c.name;
		EXPECT_STREQ(d->year, c.year) << c.name;
		EXPECT_STREQ(d->manufacturer, "Amstrad plc") << c.name;
		EXPECT_EQ(d->flags, c.flags) << c.name;
	}
}

// Both configurations schedule with a quantum of 1/60 s.
TEST(NC, QuantumIsASixtiethOfASecond)
{
	for (const char *system : { "nc100", "nc200" })
	{
		SCOPED_TRACE(system);
		BOOT_NC(m, system);
		// the configuration keeps femtoseconds
		EXPECT_EQ(m->config->minimum_quantum.seconds, 0);
		EXPECT_NEAR(double(m->config->minimum_quantum.attoseconds), 1e18 / 60, 1000);
	}
}

// Typed text reaches the keys, the On button and, on the NC200, the digit
// keys in their own rows.
TEST(NC, NaturalKeyboard)
{
	const sys_key_map none;
	const uint32_t f1 = UCHAR_KEY(F1), up = UCHAR_KEY(UP);
	{
		BOOT_NC(m, "nc100");
		sys_expect_typed_keys(m, { { 'a', { { "LINE4", 0x10 } } },
		                           { 'A', { { "LINE0", 0x01 }, { "LINE4", 0x10 } } },
		                           { 0xa3, { { "LINE0", 0x01 }, { "LINE3", 0x01 } } },
		                           { '5', { { "LINE1", 0x40 } } },
		                           { '@', { { "LINE0", 0x01 }, { "LINE8", 0x10 } } },
		                           { '\r', { { "LINE0", 0x10 } } },
		                           { 8, { { "LINE9", 0x04 } } },
		                           { up, { { "LINE7", 0x08 } } },
		                           { f1, { { "EXTRA", 0x01 } } } });
	}
	{
		BOOT_NC(m, "nc200");
		sys_expect_typed_keys(m, { { '9', { { "LINE1", 0x80 } } },
		                           { '(', { { "LINE0", 0x01 }, { "LINE1", 0x80 } } },
		                           { '4', { { "LINE0", 0x04 } } },
		                           { 'g', { { "LINE5", 0x80 } } } });
	}
}

// Only the keys the keyboard names carry a name; the menu spells the others
// out from the characters they type.
TEST(NC, KeysAreNamedOnlyWhereTheKeyboardNamesThem)
{
	const named_keys named = {
		{ { "LINE0", 0x01 }, "Shift (Left)" },       { { "LINE0", 0x02 }, "Shift (Right)" },
		{ { "LINE0", 0x08 }, "Cursor Left (Red)" },  { { "LINE0", 0x10 }, "Return" },
		{ { "LINE1", 0x01 }, "Function (Yellow)" },  { { "LINE1", 0x02 }, "Control" },
		{ { "LINE1", 0x04 }, "Stop" },               { { "LINE2", 0x01 }, "Caps Lock" },
		{ { "LINE2", 0x02 }, "Symbol" },             { { "LINE6", 0x02 }, "Cursor Down (Blue)" },
		{ { "LINE6", 0x04 }, "Del>" },               { { "LINE6", 0x08 }, "Cursor Right (Green)" },
		{ { "LINE7", 0x10 }, "Menu" },               { { "LINE9", 0x04 }, "Del<" },
		{ { "EXTRA", 0x01 }, "On Button" },
	};
	for (const char *system : { "nc100", "nc150", "nc200" })
		expect_key_names(system, named);
	BOOT_NC(m, "nc100");
	for (const auto &c : { std::make_tuple("LINE3", 0x04u, "q  Q"), std::make_tuple("LINE3", 0x01u, "3  \xc2\xa3"),
	                       std::make_tuple("LINE8", 0x10u, "'  @") })
	{
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, std::get<0>(c), std::get<1>(c));
		ASSERT_NE(field, nullptr) << std::get<0>(c);
		EXPECT_STREQ(input_field_name(field), std::get<2>(c));
	}
}

// Port E0 of the NC200 is the uPD765's status, read only: a command byte
// written there is not taken.
TEST(NC, Nc200PortE0IsReadOnly)
{
	BOOT_NC(m, "nc200");
	m.run_frames(2);
	const uint8_t idle = in(m, 0xe0);
	EXPECT_EQ(idle & 0x10, 0x00);
	out(m, 0xe0, 0x03);   // SPECIFY
	EXPECT_EQ(in(m, 0xe0), idle);
	out(m, 0xe1, 0x03);
	EXPECT_EQ(in(m, 0xe0) & 0x10, 0x10) << "through the data register it starts a command";
}

// The PDA 600 runs its ROM on the Z180 and draws nothing.
TEST(NC, Pda600RunsItsRomOnTheZ180)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, "org 0\n nop\n nop\nhere: jr here\n");
	ASSERT_FALSE(code.empty());
	sys_setup how;
	how.roms = { { "pdarom.bin", code } };
	sys_machine m("pda600", how);
	EXPECT_EQ(m.cpu()->clock, 14318180u);
	m.run_frames(3);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC), 2);
	EXPECT_EQ(in(m, 0x3f), 0xff);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.width, 240);
	EXPECT_EQ(frame.height, 320);
	EXPECT_EQ(std::count(frame.pixels.begin(), frame.pixels.end(), frame.pixels[0]), 240 * 320) << "nothing drawn";
}

TEST(NC, WindowBanking)
{
	const struct
	{
		const char *system;
		uint8_t value;
		uint32_t ram_offset;   // where window 1 lands in RAM
	} ram_cases[] = { { "nc100", 0x41, 0x4000 }, { "nc100", 0x45, 0x4000 }, { "nc200", 0x45, 0x14000 } };
	for (const auto &c : ram_cases)
	{
		SCOPED_TRACE(c.system);
		BOOT_NC(m, c.system);
		m.run_frames(2);
		ASSERT_EQ(peek(m, 0xff00), 0);
		out(m, 0x11, c.value);
		EXPECT_EQ(in(m, 0x11), c.value);
		poke(m, 0x4123, 0x5a);
		EXPECT_EQ(ram(m)[c.ram_offset + 0x123], 0x5a);
	}
	const struct
	{
		const char *system;
		uint8_t value;
		uint8_t block;   // the ROM block shown
	} rom_cases[] = { { "nc100", 0x05, 5 }, { "nc100", 0x15, 5 }, { "nc100", 0xc7, 7 },
		              { "nc150", 0x15, 5 }, { "nc150", 0x1f, 15 }, { "nc200", 0x15, 21 } };
	for (const auto &c : rom_cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.value));
		BOOT_NC(m, c.system);
		m.run_frames(2);
		out(m, 0x12, c.value);
		EXPECT_EQ(peek(m, 0x8000), c.block + 1);
		poke(m, 0x8000, 0xee);
		EXPECT_EQ(peek(m, 0x8000), c.block + 1) << "ROM is not written";
	}
}

TEST(NC, PortsTheNc100LeavesUnmapped)
{
	BOOT_NC(m, "nc100");
	m.run_frames(1);
	EXPECT_EQ(in(m, 0x80), 0xff);
	EXPECT_EQ(in(m, 0xe0), 0xff);
	// card and battery status: no card, write switch on
	EXPECT_EQ(in(m, 0xa0) & 0xfc, 0xb0);
	sys_set_field(m, "EXTRA", 0x02, 0x00);
	EXPECT_EQ(in(m, 0xa0) & 0xfc, 0xf0);
}

// Row 9 acknowledges the keyboard, whose next interrupt is 10 ms later; a 0
// written to the status clears that bit only.
TEST(NC, KeyboardInterruptAndStatus)
{
	{
		BOOT_NC(m, "nc100");
		m.run_for(ms(15));
		EXPECT_EQ(in(m, 0x90), 0xf7);
		EXPECT_EQ(in(m, 0x95), 0xf7);
		in(m, 0xb9);
		EXPECT_EQ(in(m, 0x90), 0xff);
		m.run_for(ms(9));
		EXPECT_EQ(in(m, 0x90), 0xff);
		m.run_for(ms(2));
		EXPECT_EQ(in(m, 0x90), 0xf7);
		// once only until the next acknowledge
		m.run_for(ms(50));
		out(m, 0x90, 0xf7);
		EXPECT_EQ(in(m, 0x90), 0xff);
		m.run_for(ms(50));
		EXPECT_EQ(in(m, 0x90), 0xff);
		// with the mask open the Z80 takes it
		m.press(ITEM_ID_A);
		m.run_frames(1);
		EXPECT_EQ(in(m, 0xb4) & 0x10, 0x10);
	}
	{
		BOOT_NC(m, "nc200");
		m.run_frames(2);
		m.press(ITEM_ID_END);
		m.run_frames(3);
		EXPECT_EQ(in(m, 0x90), 0xe7) << "keyboard and On";
		out(m, 0x90, 0xf7);
		EXPECT_EQ(in(m, 0x90), 0xef);
		// an acknowledge of bit 3 restarts the timer on the NC200
		m.run_for(ms(11));
		EXPECT_EQ(in(m, 0x90), 0xe7);
	}
}

TEST(NC, OnButton)
{
	BOOT_NC(m, "nc100");
	m.run_frames(2);
	ASSERT_EQ(peek(m, 0xff10), 0);
	m.press(ITEM_ID_END);
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0xff10), 1) << "held: one NMI";
	m.press(ITEM_ID_END, false);
	m.run_frames(3);
	m.press(ITEM_ID_END);
	m.run_frames(3);
	EXPECT_EQ(peek(m, 0xff10), 2);
}

TEST(NC, UartBitClock)
{
	BOOT_NC(m, "nc100");
	m.run_frames(1);
	for (const auto &c : { std::make_pair(0x06, 9600), std::make_pair(0x00, 150), std::make_pair(0x07, 19200) })
	{
		out(m, 0x30, uint8_t(c.first));
		m.run_for(ms(1));
		const emu_timer *t = nc_get_state()->serial_timer;
		const attotime period = attotime_subtract(timer_get_expire_time(t), timer_get_start_time(t));
		EXPECT_EQ(period.attoseconds, ATTOSECONDS_PER_SECOND / c.second) << c.first;
	}
}

// Channel n at value v: 1,000,000 / (2v x 1.6276f) Hz, truncated; bit 15 off; 0x0000
// and 0x8000 silent.
TEST(NC, ToneChannels)
{
	const struct
	{
		uint16_t value;
		int hz;
	} cases[] = { { 0x0100, 1200 }, { 0x0040, 4800 }, { 0x0000, 0 }, { 0x8000, 0 }, { 0x8100, 1200 } };
	for (const auto &c : cases)
		EXPECT_EQ(nc_sound_frequency(c.value), c.hz) << c.value;

	const std::vector<uint8_t> rom = nc_rom(0x40000);
	ASSERT_FALSE(rom.empty());
	temp_dir memcard;
	sys_setup how = nc_setup("nc100", rom, memcard.path());
	how.record = true;
	sys_machine m("nc100", how);
	m.run_frames(2);
	const size_t quiet = m.samples().size();
	// a division by zero once: silence
	out(m, 0x50, 0x00);
	out(m, 0x51, 0x00);
	m.run_frames(10);
	std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_LT(sys_tone_level(left, quiet / 2), 100.0);
	const struct
	{
		offs_t port;
		uint16_t value;
	} channels[] = { { 0x50, 0x0100 }, { 0x52, 0x0040 } };
	for (const auto &c : channels)
	{
		out(m, 0x50, 0xff); out(m, 0x51, 0xff); out(m, 0x52, 0xff); out(m, 0x53, 0xff);
		m.run_frames(2);
		const size_t first = m.samples().size() / 2;
		out(m, c.port, uint8_t(c.value));
		out(m, c.port + 1, uint8_t(c.value >> 8));
		m.run_seconds(1);
		left = sys_channel(m.samples(), 0);
		const double want = nc_sound_frequency(c.value);
		EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), first + 4800), want, want * 0.02) << c.port;
		EXPECT_GT(sys_tone_level(left, first + 4800), 1000.0);
	}
}

std::string card_bytes(size_t n)
{
	std::string s(n, '\0');
	for (size_t i = 0; i < n; i++)
		s[i] = char(i * 13 + i / 0x4000);
	return s;
}

TEST(NC, CardMasks)
{
	const struct
	{
		size_t size;
		uint8_t mask;
	} cases[] = { { 0x800, 1 }, { 0x3fff, 1 }, { 0x4000, 3 }, { 0x10000, 15 }, { 0x100000, 63 }, { 0x500000, 63 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		BOOT_NC(m, "nc100");
		temp_dir cards;
		ASSERT_TRUE(cards.write("a.crd", card_bytes(c.size)));
		running_device *slot = machine_find_device(m, "cart");
		ASSERT_EQ(image_load_existing(slot, (cards / "a.crd").c_str()), 0);
		EXPECT_EQ(nc_get_state()->card_mask, c.mask);
		EXPECT_EQ(in(m, 0xa0) & 0x80, 0);
		// the highest block the mask reaches: image data or FF past its end
		out(m, 0x12, uint8_t(0x80 | c.mask));
		const size_t last = size_t(c.mask) * 0x4000;
		EXPECT_EQ(peek(m, 0x8000), last < c.size ? uint8_t(card_bytes(last + 1)[last]) : 0xff);
		poke(m, 0xbfff, 0x42);
		EXPECT_EQ(peek(m, 0xbfff), 0x42);
		image_unload(slot);
		EXPECT_EQ(cards.read("a.crd").size(), c.size) << "written back at its own length";
	}
}

TEST(NC, CardWindowsAndWriteBack)
{
	BOOT_NC(m, "nc100");
	m.run_frames(1);
	// no card: the unmapped value, writes lost
	out(m, 0x12, 0x80);
	const uint8_t unmapped = uint8_t(m.program()->unmap);
	poke(m, 0x8000, uint8_t(~unmapped));
	EXPECT_EQ(peek(m, 0x8000), unmapped);

	temp_dir cards;
	const std::string image = card_bytes(0x8000);
	ASSERT_TRUE(cards.write("c.card", image));
	running_device *slot = machine_find_device(m, "cart");
	ASSERT_EQ(image_load_existing(slot, (cards / "c.card").c_str()), 0);
	out(m, 0x12, 0x81);
	EXPECT_EQ(peek(m, 0x8010), uint8_t(image[0x4010]));
	// the switch off: reads the card, writes ignored; on again within 1/50 s
	sys_set_field(m, "EXTRA", 0x02, 0x00);
	m.run_frames(2);
	poke(m, 0x8010, 0x99);
	EXPECT_EQ(peek(m, 0x8010), uint8_t(image[0x4010]));
	sys_set_field(m, "EXTRA", 0x02, 0x02);
	m.run_frames(2);
	poke(m, 0x8010, 0x99);
	EXPECT_EQ(peek(m, 0x8010), 0x99);
	image_unload(slot);
	std::string want = image;
	want[0x4010] = char(0x99);
	EXPECT_EQ(cards.read("c.card"), want);
	EXPECT_NE(m.log().find("write succeeded!"), std::string::npos);
	// read back at the next mount
	ASSERT_EQ(image_load_existing(slot, (cards / "c.card").c_str()), 0);
	EXPECT_EQ(peek(m, 0x8010), 0x99);
}

TEST(NC, BadCardImages)
{
	BOOT_NC(m, "nc100");
	temp_dir cards;
	ASSERT_TRUE(cards.write("empty.crd", ""));
	running_device *slot = machine_find_device(m, "cart");
	EXPECT_NE(image_load_existing(slot, (cards / "empty.crd").c_str()), 0);
	EXPECT_NE(m.log().find("nc card: empty image"), std::string::npos);
	EXPECT_EQ(in(m, 0xa0) & 0x80, 0x80) << "no card";
}

// A card whose file cannot be replaced says so and claims no success.
TEST(NC, CardWriteBackFailureIsReported)
{
	BOOT_NC(m, "nc100");
	temp_dir cards;
	ASSERT_TRUE(cards.write("c.crd", card_bytes(0x4000)));
	running_device *slot = machine_find_device(m, "cart");
	ASSERT_EQ(image_load_existing(slot, (cards / "c.crd").c_str()), 0);
	out(m, 0x12, 0x80);
	poke(m, 0x8000, 0x77);
	// a non-empty directory in the file's place: nothing can replace it
	ASSERT_EQ(std::rename((cards / "c.crd").c_str(), (cards / "c.old").c_str()), 0);
	ASSERT_TRUE(cards.write("c.crd/keep", "x"));
	image_unload(slot);
	EXPECT_EQ(cards.read("c.crd/keep"), "x");
	EXPECT_NE(m.log().find("card save failed"), std::string::npos);
	EXPECT_EQ(m.log().find("write succeeded!"), std::string::npos);
}

std::string le32(uint32_t v)
{
	return std::string({ char(v), char(v >> 8), char(v >> 16), char(v >> 24) });
}

std::string pattern(size_t n, int seed)
{
	std::string s(n, '\0');
	for (size_t i = 0; i < n; i++)
		s[i] = char(i * 7 + seed + (i >> 9));
	return s;
}

// The RAM file: the clock's 72 bytes, the RAM size, the RAM.
TEST(NC, RamFileAtReset)
{
	const std::vector<uint8_t> rom = nc_rom(0x40000);
	ASSERT_FALSE(rom.empty());
	std::string clock(TC8521_FILE_BYTES, '\0');
	clock[13] = 0x08;   // counting, page 0
	const struct
	{
		const char *what;
		std::string file;
		size_t filled;   // RAM bytes taken from the file
	} cases[] = {
		{ "whole", clock + le32(0x10000) + pattern(0x10000, 1), 0x10000 },
		{ "larger", clock + le32(0x20000) + pattern(0x20000, 2), 0x10000 },
		{ "smaller", clock + le32(0x100) + pattern(0x100, 3), 0x100 },
		{ "cut in the RAM", clock + le32(0x10000) + pattern(0x300, 4), 0x300 },
		{ "size 0", clock + le32(0), 0 },
		{ "size 4 GB", clock + le32(0xffffffff) + pattern(0x1000, 5), 0x1000 },
		{ "cut in the clock", clock.substr(0, 40), 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir memcard;
		ASSERT_TRUE(memcard.write("nc100.nv", c.file));
		sys_machine m("nc100", nc_setup("nc100", rom, memcard.path()));
		const uint8_t *r = ram(m);
		const std::string body = c.file.size() > 76 ? c.file.substr(76) : std::string();
		size_t matched = 0;
		while (matched < 0x8000 && matched < body.size() && r[matched] == uint8_t(body[matched]))
			matched++;
		EXPECT_EQ(matched, std::min<size_t>(c.filled, 0x8000));
		if (c.filled < 0x8000)
		{
			EXPECT_EQ(r[c.filled], 0xcd) << "the rest as the RAM starts";
		}
	}
}

TEST(NC, RamFileAtExit)
{
	const std::vector<uint8_t> rom = nc_rom(0x40000);
	ASSERT_FALSE(rom.empty());
	temp_dir memcard;
	{
		// no file yet: the first exit makes it
		sys_machine m("nc100", nc_setup("nc100", rom, memcard.path()));
		m.run_frames(2);
		ram(m)[0x1234] = 0xa5;
		out(m, 0xdd, 0x0a);   // page 2, counting
		out(m, 0xd3, 0x06);
	}
	const std::string file = memcard.read("nc100.nv");
	ASSERT_EQ(file.size(), 72u + 4 + 0x10000);
	EXPECT_EQ(file.substr(72, 4), le32(0x10000));
	EXPECT_EQ(uint8_t(file[76 + 0x1234]), 0xa5);
	EXPECT_EQ(file[2 * 16 + 3], 0x06) << "the clock's RAM page";
	{
		sys_machine m("nc100", nc_setup("nc100", rom, memcard.path()));
		EXPECT_EQ(ram(m)[0x1234], 0xa5);
		out(m, 0xdd, 0x0a);
		EXPECT_EQ(in(m, 0xd3), 0x06);
	}
}

// The TC8521 through the NC100's ports: pages, the count, the year's end,
// the alarm's NMI.
TEST(NC, Tc8521Clock)
{
	BOOT_NC(m, "nc100");
	m.run_frames(2);
	auto set_time = [&](int year, int month, int day, int hour, int minute, int second, int leap) {
		out(m, 0xdd, 0x00);   // page 0, stopped
		const int values[13] = { second % 10, second / 10, minute % 10, minute / 10, hour % 10, hour / 10, 3,
			                     day % 10, day / 10, month % 10, month / 10, year % 10, year / 10 };
		for (int r = 0; r < 13; r++)
			out(m, 0xd0 + r, uint8_t(values[r]));
		out(m, 0xdd, 0x01);
		out(m, 0xdb, uint8_t(leap));
		out(m, 0xdf, 0x02);
		out(m, 0xdd, 0x08);
	};
	auto get2 = [&](int units) { return in(m, 0xd0 + units + 1) * 10 + in(m, 0xd0 + units); };
	set_time(99, 12, 31, 23, 59, 59, 3);
	m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(get2(0), 0);
	EXPECT_EQ(get2(2), 0);
	EXPECT_EQ(get2(4), 0);
	EXPECT_EQ(get2(7), 1);
	EXPECT_EQ(get2(9), 1);
	EXPECT_EQ(get2(11), 0);
	EXPECT_EQ(in(m, 0xd6), 4) << "day of the week";
	// 28 February of a leap year (leap counter 0) runs to the 29th
	set_time(4, 2, 28, 23, 59, 59, 0);
	m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(get2(7), 29);
	set_time(5, 2, 28, 23, 59, 59, 1);
	m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(get2(7), 1);
	EXPECT_EQ(get2(9), 3);
	// alarm at 10:31: one NMI at the minute, cleared through register F
	set_time(20, 6, 15, 10, 30, 58, 0);
	out(m, 0xdd, 0x09);
	out(m, 0xd2, 1); out(m, 0xd3, 3); out(m, 0xd4, 0); out(m, 0xd5, 1);
	out(m, 0xdd, 0x0c);
	const uint8_t nmis = peek(m, 0xff10);
	m.run_seconds(3);
	EXPECT_EQ(peek(m, 0xff10), nmis + 1);
	out(m, 0xdf, 0x01);
	m.run_seconds(1);
	EXPECT_EQ(peek(m, 0xff10), nmis + 1);
}

TEST(NC, Screen)
{
	for (const char *system : { "nc100", "nc200" })
	{
		SCOPED_TRACE(system);
		BOOT_NC(m, system);
		m.run_frames(3);
		ASSERT_EQ(peek(m, 0xff00), 0);
		const sys_picture got = rgb(sys_frame(m));
		const bool nc200 = std::string(system) == "nc200";
		EXPECT_EQ(got.width, nc200 ? 480 : 640);
		EXPECT_EQ(got.height, nc200 ? 128 : 480);
		const uint32_t mask = nc_ram_size(m) - 1;
		const uint32_t off = nc200 ? grey : green_grey;
		EXPECT_EQ(sys_picture_difference(got, nc_picture(ram(m), 0xc000, mask, got.width, got.height,
		                                                 nc200 ? 128 : 64, off, black, got)), "");
		for (int x = 0; x < 480 && !nc200; x += 8)
			ASSERT_EQ(got.at(x, 0), ((ram(m)[0xc000 + x / 8] & 0x80) ? black : green_grey)) << x;
	}
	// the NC200 from F000: rows up to 10FFB; the backlight's pens
	BOOT_NC(m, "nc200");
	m.run_frames(2);
	for (uint32_t o = 0xf000; o < 0x11000; o++)
		ram(m)[o] = uint8_t(o * 5 + (o >> 6));
	out(m, 0x00, 0xf0);
	out(m, 0x70, 0x00);
	m.run_frames(1);
	sys_picture got = rgb(sys_frame(m));
	EXPECT_EQ(sys_picture_difference(got, nc_picture(ram(m), 0xf000, 0x1ffff, 480, 128, 128, green_grey, black, got)), "");
	out(m, 0x70, 0x04);
	m.run_frames(1);
	got = rgb(sys_frame(m));
	EXPECT_EQ(sys_picture_difference(got, nc_picture(ram(m), 0xf000, 0x1ffff, 480, 128, 128, grey, black, got)), "");
}

TEST(NC, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = nc_rom(0x40000);
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("nc100/nc100a.rom", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "nc100 -rompath . -status ff00 -png final.png"));
	const sys_picture got = rgb(sys_png_picture(dir.path() + "/final.png"));
	std::vector<uint8_t> lcd(0x10000, 0);
	std::copy(rom.begin() + 0x1000, rom.begin() + 0x2000, lcd.begin() + 0xc000);
	EXPECT_EQ(sys_picture_difference(got, nc_picture(lcd.data(), 0xc000, 0xffff, 640, 480, 64, green_grey, black, got)),
	          "");
}

} // namespace

namespace {

// Each channel alone, heard in the -wavwrite recording of drux nc100.
TEST(NC, ToneChannelsByWavwrite)
{
	const struct
	{
		int port;
		uint16_t value;
	} cases[] = { { 0x50, 0x0100 }, { 0x52, 0x0060 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.port);
		char source[256];
		std::snprintf(source, sizeof(source),
		              "\torg 0\n\tdi\n\tld a, %d\n\tout (%d), a\n\tld a, %d\n\tout (%d), a\nidle:\tjr idle\n",
		              c.value & 0xff, c.port, c.value >> 8, c.port + 1);
		const std::vector<uint8_t> code = sys_assemble(ASM_Z80, source);
		ASSERT_FALSE(code.empty());
		temp_dir dir;
		ASSERT_TRUE(dir.write("nc100/nc100a.rom", std::string(code.begin(), code.end())));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "nc100 -rompath . "
		                                            "-video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
		                                            "-wavwrite out.wav", &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> left = sys_channel(sys_wav_samples(dir.read("out.wav")), 0);
		ASSERT_GT(left.size(), 48000u) << out;
		const double want = nc_sound_frequency(c.value);
		EXPECT_NEAR(sys_tone_frequency(left, 48000, 24000), want, want * 0.02);
		EXPECT_GT(sys_tone_level(left, 24000), 1000.0);
	}
}

} // namespace

namespace {

// A text file sent through the serial image reaches the 8251 at 9,600 baud;
// an empty one sends nothing and says so.
TEST(NC, SerialImageToTheUart)
{
	for (const std::string &text : { std::string("NC"), std::string() })
	{
		SCOPED_TRACE(text.size());
		const std::vector<uint8_t> rom = nc_rom(0x40000);
		ASSERT_FALSE(rom.empty());
		temp_dir memcard;
		sys_machine m("nc100", nc_setup("nc100", rom, memcard.path()));
		m.run_frames(2);
		out(m, 0x30, 0x06);   // 9,600 Hz, UART on
		out(m, 0xc1, 0x4d);   // x1, 8 bits, 1 stop
		out(m, 0xc1, 0x05);   // receive and transmit on
		// the file starts sending as it mounts
		ASSERT_TRUE(memcard.write("in.txt", text));
		ASSERT_EQ(image_load_existing(machine_find_device(m, "serial"), (memcard / "in.txt").c_str()), 0);
		std::string got;
		for (int i = 0; i < 100 && got.size() < text.size() + 1; i++)
		{
			m.run_for(ms(1));
			if (in(m, 0xc1) & 0x02)
				got += char(in(m, 0xc0));
		}
		EXPECT_EQ(got, text);
		if (text.empty())
		{
			EXPECT_NE(m.log().find("is empty, nothing to send"), std::string::npos);
		}
	}
}

} // namespace

namespace {

// The NC200's uPD765 at E0-E1: SPECIFY (no DMA), SENSE INTERRUPT until none
// is left, RECALIBRATE, READ DATA of
// cylinder 0 head 0 sector 1 (the last, EOT 1) into RAM C000 by polling;
// results at C400,
// FF00 the status byte.
const std::string nc200_disk_source = R"(
	org 0
	di
	ld a, 43h
	out (13h), a
	ld sp, 0fe00h
)" + std::string(status_running) + R"(	ld ix, 0c400h
	ld hl, c_specify
	call command
drain:	ld hl, c_sense
	call command
	call wait_rqm
	in a, (0e1h)
	cp 80h
	jr z, drained
	call wait_rqm
	in a, (0e1h)
	jr drain
drained:
	ld hl, c_recal
	call command
	call wait_int
	ld hl, c_read
	call command
	ld de, 0c000h
	ld bc, 512
	call read_exec
	call results
	xor a
	ld (0ff00h), a
done:	jr done
wait_rqm:
	in a, (0e0h)
	bit 7, a
	jr z, wait_rqm
	ret
command:
	ld e, (hl)
	inc hl
cm1:	call wait_rqm
	ld a, (hl)
	inc hl
	out (0e1h), a
	dec e
	jr nz, cm1
	ret
results:
	call wait_rqm
	and 50h
	cp 50h
	ret nz
	in a, (0e1h)
	ld (ix+0), a
	inc ix
	jr results
read_exec:
	call wait_rqm
	bit 5, a
	ret z
	in a, (0e1h)
	ld (de), a
	inc de
	dec bc
	ld a, b
	or c
	jr nz, read_exec
	ret
wait_int:
	ld hl, c_sense
	call command
	call wait_rqm
	in a, (0e1h)
	cp 80h
	jr z, wait_int
	ld (ix+0), a
	inc ix
	call wait_rqm
	in a, (0e1h)
	ld (ix+0), a
	inc ix
	ret
c_specify: db 3, 03h, 0cfh, 03h
c_recal:   db 2, 07h, 00h
c_sense:   db 1, 08h
c_read:    db 9, 46h, 00h, 0, 0, 1, 2, 1, 2ah, 0ffh
)";

TEST(NC, Nc200ReadsASectorFromItsFloppy)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, nc200_disk_source);
	ASSERT_FALSE(code.empty());
	std::string disk(737280, '\0');
	for (size_t i = 0; i < 512; i++)
		disk[i] = char(i * 3 + 1);
	temp_dir memcard;
	sys_setup how = nc_setup("nc200", code, memcard.path());
	how.media = { { "floppydisk", "disk.img", disk } };
	sys_machine m("nc200", how);
	m.run_seconds(2);
	ASSERT_EQ(peek(m, 0xff00), 0) << "the program did not finish";
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(ram(m) + 0xc000), 512), disk.substr(0, 512));
	EXPECT_EQ(ram(m)[0xc400] & 0xf8, 0x20) << "seek end";
	// without a terminal count the read ends at EOT: end of cylinder
	EXPECT_EQ(ram(m)[0xc402] & 0xc0, 0x40);
	EXPECT_EQ(ram(m)[0xc403], 0x80) << "ST1";
}

} // namespace

namespace {

TEST(NC, Nc200RefusesADiskCutShort)
{
	const std::vector<uint8_t> rom = nc_rom(0x80000);
	ASSERT_FALSE(rom.empty());
	temp_dir memcard;
	sys_machine m("nc200", nc_setup("nc200", rom, memcard.path()));
	ASSERT_TRUE(memcard.write("cut.img", std::string(1000, '\x5a')));
	running_device *drive = machine_find_device(m, "floppy0");
	EXPECT_NE(image_load_existing(drive, (memcard / "cut.img").c_str()), 0);
	EXPECT_FALSE(image_is_mounted(drive));
	EXPECT_STRNE(image_error(drive), "");
}

} // namespace
