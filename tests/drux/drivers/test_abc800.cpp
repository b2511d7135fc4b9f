// The ABC 800 family: records and ROM sets; the ABC 800's HR memory under
// the ROM, pling, keyboard on the DART, "SB" chaining and cassette motor;
// the ABC 802's ROM/RAM switch and reset-time switches; the ABC 806's page
// map, control port and clock; and the four displays against pictures
// built here from the same memory, font and PROMs. No ABC ROM is free: the
// machines boot ROMs of ours (tests/support/abc800rom.h), assembled here
// with pasmo, with test-made character generators and PROMs.
#include "systest.h"
#include "abc800rom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/abc80x.h"
#include "emu/driver.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dart.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// The 802's generator: codes 1-4 (in both halves) are attribute cells on
// every row: 1 flash on, 2 forced row on, 3 forced row off, 4 alternate set.
std::vector<uint8_t> chargen802()
{
	std::vector<uint8_t> g = abc800rom::chargen(0x2000);
	static const uint8_t attr[5] = { 0, 0xc1, 0xc2, 0x82, 0xc0 };
	for (size_t i = 0; i < g.size(); i++)
	{
		// Each code has 16 rows, so bits 4-10 of the offset are the code: offset 25 is row 5 of
		// code 2 and becomes C2. The mask drops the bits above, so the same cells repeat in every
		// 800-byte block and codes 81-84 are attributes as well. Bit 7 of the byte marks an
		// attribute, bit 6 is its value and the low two bits pick which one.
		const size_t code = (i >> 4) & 0x7f;
		if (code >= 1 && code <= 4)
			g[i] = attr[code];
	}
	return g;
}

// Assembles the boot program for the system, cuts the image into its ROM files, then puts the
// generator and PROM contents we build ourselves over the entries of those names. pling is used
// only for the ABC 800 sets and ram_switch only for the 802; elsewhere they are ignored.
rom_files roms_for(const std::string &system, bool pling = false, bool ram_switch = false)
{
	using namespace abc800rom;
	rom_files files;
	if (system == "abc802")
	{
		files = split(sys_assemble(ASM_Z80, abc802_source(ram_switch)), abc802_files());
		files["abc t2-11.3g"] = chargen802();
	}
	else if (system == "abc806")
	{
		files = split(sys_assemble(ASM_Z80, abc806_source()), abc806_files());
		files["abc t6-11.7c"] = chargen(0x1000);
		files["fgctl.bin"] = prom();
	}
	else
	{
		files = split(sys_assemble(ASM_Z80, abc800_source(system == "abc800c", pling)), abc800_files());
		files["vu m-se.7c"] = chargen(0x800);
		files["fgctl.bin"] = prom();
	}
	return files;
}

// Declares how_ and m in the caller's scope, so it can be used once per block and not as the body
// of an unbraced if. FAIL() returns from the enclosing function, which must therefore return void.
// The machine is declared after how_ and so is destroyed before it.
#define BOOT_ABC(m, system, ...)                          \
	sys_setup how_;                                        \
	how_.roms = roms_for(system, ##__VA_ARGS__);           \
	if (how_.roms.begin()->second.empty())                 \
		FAIL() << "our Z80 program did not assemble";      \
	sys_machine m(system, how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
// Port accesses go through the I/O space as the CPU's do, so a read has its side effects: reading
// port 05 toggles pling.
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
uint8_t *region(sys_machine &m, const char *name) { return memory_region_base(m, name); }
running_device *device(sys_machine &m, const char *tag) { return machine_find_device(m, tag); }
template <typename T> T *state(sys_machine &m) { return abc80x_get_state<T>(m); }
// Whole seconds are split off so that the attosecond part stays below one second: 1500 gives 1 s
// and 500 thousandths.
attotime msec(int n) { return attotime_make(n / 1000, ATTOSECONDS_PER_SECOND / 1000 * (n % 1000)); }
// There is no split into seconds here, so n must stay below 1,000,000.
attotime usec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }

// The status block: 0 passed.
bool passed(sys_machine &m) { return sys_run_to_status(m, abc800rom::kStatus); }

// RR0 of a DART channel (the pointer is at 0 between accesses).
uint8_t dart_rr0(sys_machine &m, int channel) { return z80dart_c_r(device(m, "z80dart"), uint32_t(channel)); }

uint32_t rgb(int r, int g, int b) { return 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

/* ----- records ----- */

TEST(Abc800Records, FourRecordsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; size_t files; const char *ram; } cases[] = {
		{ "abc800m", "0",       "ABC 800 M/HR", "1981", GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND, 13, "16384" },
		{ "abc800c", "abc800m", "ABC 800 C/HR", "1981", GAME_NOT_WORKING,                                13, "16384" },
		{ "abc802",  "0",       "ABC 802",      "1983", GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND, 11, "65536" },
		{ "abc806",  "0",       "ABC 806",      "1983", GAME_IMPERFECT_GRAPHICS | GAME_NO_SOUND | GAME_IMPERFECT_SOUND,
		  23, "163840" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		// The lines below dereference the driver, so a missing record has to end the test here.
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_STREQ(driver->manufacturer, "Luxor Datorer AB");
		EXPECT_EQ(driver->flags, c.flags);
		EXPECT_EQ(sys_rom_set(driver).size(), c.files);
		const std::string xml = sys_listxml(c.name);
		EXPECT_NE(xml.find(std::string("<ramoption default=\"1\">") + c.ram + "</ramoption>"), std::string::npos);
	}
	const std::string abc806 = sys_listxml("abc806");
	// Each string carries on from the opening of the name attribute, quotes included, so name,
	// description and the default mark of v19 have to stand next to each other in the XML.
	for (const char *bios : { "v19\" description=\"UDF-DOS v.19\" default=\"yes\"", "v20\" description=\"UDF-DOS v.20\"",
	                          "mica\" description=\"MICA DOS v.20\"", "catnet\" description=\"CAT-NET\"" })
		EXPECT_NE(abc806.find(std::string("<biosset name=\"") + bios), std::string::npos) << bios;
	EXPECT_NE(sys_listxml("abc802").find("<biosset name=\"mica\" description=\"MICA DOS v6.20\"/>"), std::string::npos);
	EXPECT_NE(sys_listxml("abc800m").find("<ramoption>32768</ramoption>"), std::string::npos);
	EXPECT_NE(abc806.find("<ramoption>557056</ramoption>"), std::string::npos);
}

/* ----- ABC 800 ----- */

TEST(Abc800, HrMemoryLiesUnderTheRom)
{
	for (const char *system : { "abc800m", "abc800c" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, roms_for(system));
		// The same ROMs run twice: from a set on disk through the command line, then in this
		// process, where the memory behind the map can be looked at.
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status F000"));

		BOOT_ABC(m, system);
		ASSERT_TRUE(passed(m));
		EXPECT_EQ(peek(m, abc800rom::kResult), 0xa7) << "the ROM byte read outside 7800-7FFF";
		EXPECT_EQ(peek(m, abc800rom::kResult + 1), 0x55) << "the HR byte read from 7800";
		// The byte is at the same offset in the HR memory as in the address space. The peek of
		// 1234 below gives the ROM's A7, so both exist at one address and where the code runs from
		// decides which is read.
		EXPECT_EQ(state<abc800_state>(m)->hrmem[0x1234], 0x55);
		EXPECT_EQ(peek(m, 0x1234), 0xa7) << "the test reads as code outside 7800 does";
	}
}

TEST(Abc800, PlingTogglesOnEachReadOfPort05)
{
	{
		// The inner block ends this machine before the recording one is built.
		BOOT_ABC(m, "abc800m");
		m.run_frames(1);
		abc800_state *s = state<abc800_state>(m);
		// The level at this point is not assumed; only its change with each read is checked.
		const uint32_t before = s->pling;
		EXPECT_EQ(in(m, 0x05), 0xff);
		EXPECT_EQ(s->pling, !before);
		// 15 is 05 with bit 4 set. The decoder ignores bits 3 and 4, so this is a second read of
		// the same port and brings the level back.
		EXPECT_EQ(in(m, 0x15), 0xff) << "mirror 0x18";
		EXPECT_EQ(s->pling, before);
	}
	// Set up by hand and not with BOOT_ABC, because recording has to be asked for before the
	// machine is built.
	sys_setup how;
	how.roms = roms_for("abc800m", true);
	how.record = true;
	sys_machine m("abc800m", how);
	m.run_frames(30);
	// One read gives half a wave, so a full period is two reads, 2,650 cycles. Frequency and level
	// are taken from the middle of the recording on, which leaves out the start-up.
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	// a read every 1,325 cycles of 3 MHz: 1,132 Hz
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 2), 3000000.0 / 2650.0, 15.0);
	// The level is checked too, since a frequency alone would not show that the tone can be heard.
	EXPECT_GT(sys_tone_level(left, left.size() / 2), 1000.0);
}

TEST(Abc800, KeysArriveOnDartBWithDcd)
{
	BOOT_ABC(m, "abc800m");
	ASSERT_TRUE(passed(m));
	// The ROM's log has two bytes for each key: the code, then the RR0 it read with it. The pair
	// is the code and whether bit 3 (DCD) was set. Entry n means something only once the count has
	// passed n, hence the ASSERTs on count().
	auto key = [&](int n) { return std::make_pair(peek(m, offs_t(abc800rom::kKeys + 2 * n)),
		                                          (peek(m, offs_t(abc800rom::kKeys + 2 * n + 1)) & 0x08) != 0); };
	auto count = [&]() { return peek(m, abc800rom::kKeyCount); };
	m.press(ITEM_ID_A);
	m.run_for(msec(50));
	ASSERT_EQ(count(), 1) << "a held key is sent once";
	EXPECT_EQ(key(0), std::make_pair(uint8_t(0x61), true)) << "DCD B low (RR0 bit 3) with the code";
	// A is still held, so this also checks that a second key is noticed while the first one is
	// down.
	m.press(ITEM_ID_B);
	m.run_for(msec(20));
	ASSERT_EQ(count(), 2);
	EXPECT_EQ(key(1).first, 0x62) << "B comes after A in scan order";
	m.release_all();
	m.run_for(msec(20));
	ASSERT_EQ(count(), 3);
	EXPECT_EQ(key(2), std::make_pair(uint8_t(0x00), false)) << "all released: 0 and DCD B high";
	m.press(ITEM_ID_LSHIFT);
	m.press(ITEM_ID_LCONTROL);
	// All three go down before the machine runs again, so one scan sees them together and the
	// count rises by one, from 3 to 4.
	m.press(ITEM_ID_1);
	m.run_for(msec(20));
	ASSERT_EQ(count(), 4);
	EXPECT_EQ(key(3).first, 0x21) << "shift and control: modifier 3";
}

TEST(Abc800, SerialSwitchChainsZcToIntoChannel3)
{
	// clang-format off
	const struct { uint8_t sb; bool from0, from1; } cases[] = {
		{ 0xaa, false, false }, { 0x2e, true, false }, { 0x50, false, true }, { 0x8b, false, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.sb));
		// Each case gets a new machine, so no counter carries over from the case before, and the
		// switch is set before any channel is started.
		BOOT_ABC(m, "abc800m");
		ASSERT_TRUE(sys_set_field(m, "SB", 0xff, c.sb));
		for (int ch = 0; ch < 2; ch++)
		{
			// counter mode on the 1.5 MHz trigger clock, 150 pulses: zero every 100 us
			out(m, 0x60 + ch, 0x45);
			// The two constants differ so that the count tells which channel is connected: 150
			// pulses of 1.5 MHz take 100 us, 250 take 166.7 us.
			out(m, 0x60 + ch, ch == 0 ? 150 : 250);
		}
		// 45 is a control word (bit 0) for counter mode (bit 6) with a time constant to follow
		// (bit 2), so the next write to the port is the constant.
		out(m, 0x63, 0x45);   // channel 3 counts ZC/TO edges
		out(m, 0x63, 200);
		m.run_for(msec(2));
		// The channel counts down from 200, so 20 edges leave 180. 200 is far above the largest
		// expected count, so the channel does not reload and the subtraction holds.
		const int counted = 200 - in(m, 0x63);
		const int expected = c.from0 ? 20 : c.from1 ? 12 : 0;   // 2 ms / 100 us, 2 ms / 166.7 us
		EXPECT_NEAR(counted, expected, 1);
	}
}

TEST(Abc800, CtcTriggerClockIsCountedFromTime)
{
	BOOT_ABC(m, "abc800m");
	m.run_frames(1);
	out(m, 0x61, 0x45);   // channel 1: counter, constant 240 pulses = 160 us
	out(m, 0x61, 240);
	m.run_for(usec(40));
	EXPECT_NEAR(in(m, 0x61), 180, 1) << "60 pulses in 40 us";
	m.run_for(usec(100));
	EXPECT_NEAR(in(m, 0x61), 30, 1);
	// 180 us in all is 270 pulses: 240 bring the counter to zero, and the other 30 count down from
	// the reloaded 240 to 210.
	m.run_for(usec(40));
	EXPECT_NEAR(in(m, 0x61), 210, 1) << "reloaded at zero";
}

TEST(Abc800, CassetteMotorFollowsSioChannelBDtrOnly)
{
	BOOT_ABC(m, "abc800m");
	m.run_frames(1);
	running_device *cassette = device(m, "cassette");
	auto motor_on = [&]() { return (cassette_get_state(cassette) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED; };
	// An SIO register takes two writes to the control port: the register number, then the data,
	// after which the pointer is back at 0. Bit 7 of WR5 is DTR. Port 42 is channel A's control
	// port and 43 is channel B's.
	auto wr5 = [&](int channel, uint8_t data) {
		out(m, 0x42 + channel, 5);
		out(m, 0x42 + channel, data);
	};
	const bool before = motor_on();
	wr5(0, 0x80);
	EXPECT_EQ(motor_on(), before) << "SIO A's DTR";
	wr5(1, 0x80);
	EXPECT_TRUE(motor_on());
	// Channel A is tried with the motor on as well, so that its DTR is shown neither to start nor
	// to stop it.
	wr5(0, 0x00);
	EXPECT_TRUE(motor_on());
	wr5(1, 0x00);
	EXPECT_FALSE(motor_on());
}

/* ----- the ABC 800 displays ----- */

sys_picture abc800m_picture(sys_machine &m)
{
	const abc800_state *s = state<abc800_state>(m);
	const uint8_t *font = region(m, "chargen");
	const uint8_t *fgctl = region(m, "fgctl");
	return sys_computed_picture(768, 312, [&](int x, int y) {
		int pen = 0;
		// The scroll register moves the HR picture down. With hrs 50 (80 lines) it starts at y
		// 109, and only 203 of its 240 lines fit into the 312.
		const int l = y - s->hrs - 29;
		if (l >= 0 && l < 240 && x >= 115 && x < 627)
		{
			const int px = (x - 115) / 2;
			// Two bits a pixel, leftmost in the top bits, 64 bytes a line, each pixel two screen
			// pixels wide. At x = 121, px is 3: byte 0 of the line, shift 0.
			const int p = (s->hrmem[l * 64 + px / 4] >> (6 - 2 * (px & 3))) & 3;
			// The low seven bits of fgctl pick a group of four PROM entries and the pixel value
			// picks one of them. On this screen any colour other than 0 is simply lit.
			pen = (fgctl[((s->fgctl & 0x7f) << 2) | p] & 7) != 0;
		}
		const int ty = y - 29;
		// Bit 7 of fgctl turns the text off. Text is worked out after HR and only ever lights a
		// pixel, so HR shows through the unlit dots of a character.
		if (!(s->fgctl & 0x80) && ty >= 0 && ty < 240 && x >= 115 && x < 115 + 480)
		{
			const int k = (x - 115) / 6, ra = ty % 10, at = (ty / 10) * 80 + k;
			// The mask drops bit 7 of the character code, so codes 80-FF look like 00-7F.
			uint8_t pattern = font[((s->videoram[at & 0x7ff] << 4) | ra) & 0x7ff];
			if (at == abc800rom::kCursorAddr && ra >= abc800rom::kCursorFirst && ra <= abc800rom::kCursorLast)
				pattern = 0x3f;
			if ((pattern >> (5 - (x - 115) % 6)) & 1)
				pen = 1;
		}
		return pen ? rgb(255, 255, 0) : rgb(0, 0, 0);
	});
}

TEST(Abc800Display, MonochromeTextOverHr)
{
	BOOT_ABC(m, "abc800m");
	ASSERT_TRUE(passed(m));
	// clang-format off
	const struct { uint8_t fgctl, hrs; } cases[] = { { 0x00, 0x00 }, { 0x80, 0x00 }, { 0x01, 0x10 }, { 0x02, 0x50 } };
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "fgctl " << int(c.fgctl) << " hrs " << int(c.hrs));
		out(m, 0x07, c.fgctl);
		out(m, 0x06, c.hrs);
		// Two frames, so that the frame taken was drawn from top to bottom with the new register
		// values.
		m.run_frames(2);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, abc800m_picture(m)), "");
		if (c.fgctl & 0x80)
		{
			// no cursor block: text is off
			const int y = 29 + 10 + abc800rom::kCursorFirst, x = 115 + 6 * 5;
			EXPECT_EQ(frame.at(x, y), abc800m_picture(m).at(x, y));
		}
	}
	// the cursor cell, 6 pixels on each cursor line
	const sys_picture frame = sys_frame(m);
	// The cursor is text row 1, column 5. It is solid whatever HR holds beneath it, so the last
	// case's registers can stay as they are.
	for (int ra = abc800rom::kCursorFirst; ra <= abc800rom::kCursorLast; ra++)
		for (int b = 0; b < 6; b++)
			EXPECT_EQ(frame.at(115 + 6 * 5 + b, 29 + 10 + ra), rgb(255, 255, 0)) << ra << " " << b;
}

TEST(Abc800Display, AScreenSmallerThan768x312KeepsItsOwnSize)
{
	BOOT_ABC(m, "abc800m");
	ASSERT_TRUE(passed(m));
	out(m, 0x38, 0);
	// Port 38 selects the register and 39 writes it. The register holds one less than the number
	// of characters, so 99 gives 100 of 6 pixels each.
	out(m, 0x39, 99);   // 100 characters: 600 pixels a line
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.width, 600);
	EXPECT_EQ(frame.height, 312);
}

TEST(Abc800Display, ColourHrFromThePromPage)
{
	BOOT_ABC(m, "abc800c");
	ASSERT_TRUE(passed(m));
	// The test writes page 3 of the loaded PROM itself, so the expected colours do not depend on
	// what the PROM file held.
	uint8_t *fgctl = region(m, "fgctl");
	const uint8_t page[4] = { 0, 3, 5, 7 };
	for (int i = 0; i < 4; i++)
		fgctl[3 * 4 + i] = page[i];
	abc800_state *s = state<abc800_state>(m);
	for (int i = 0; i < 64 * 240; i++)
		s->hrmem[i] = uint8_t(i & 1 ? 0x1b : i);   // 0x1b: pixels 0, 1, 2, 3
	out(m, 0x07, 3);
	out(m, 0x06, 5);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	// Here bit 0 of a colour is blue, bit 1 red and bit 2 green; the 806's pens have red in bit 0
	// and blue in bit 2.
	static const uint32_t colours[8] = { rgb(0, 0, 0),     rgb(0, 0, 255),   rgb(255, 0, 0),   rgb(255, 0, 255),
		                                 rgb(0, 255, 0),   rgb(0, 255, 255), rgb(255, 255, 0), rgb(255, 255, 255) };
	const sys_picture want = sys_computed_picture(frame.width, frame.height, [&](int x, int y) {
		const int l = y - 5;
		if (l < 0 || l >= 240 || x >= 256)
			return colours[0];
		const int p = (s->hrmem[l * 64 + x / 4] >> (6 - 2 * (x & 3))) & 3;
		return colours[fgctl[12 | p] & 7];
	});
	EXPECT_EQ(sys_picture_difference(frame, want), "");
	// black, magenta, cyan, white across one byte
	const uint32_t expected[4] = { colours[0], colours[3], colours[5], colours[7] };
	// Byte 1 of the first line is 1B, pixels 4-7, and that line is at y 5 because of the scroll.
	for (int p = 0; p < 4; p++)
		EXPECT_EQ(frame.at(4 + p, 5), expected[p]) << p;
}

/* ----- ABC 802 ----- */

TEST(Abc802, CharacterRamWindowOverTheRom)
{
	temp_dir dir;
	sys_write_rom_set(dir, "abc802", roms_for("abc802"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "abc802 -rompath . -status F000"));
	BOOT_ABC(m, "abc802");
	ASSERT_TRUE(passed(m));
	EXPECT_EQ(peek(m, 0x7805), 0x05) << "character RAM at 7800";
	EXPECT_EQ(state<abc802_state>(m)->charram[5], 0x05);
	// Data reads at 7800 give character RAM, yet code there is fetched from the ROM, so one
	// address serves both.
	EXPECT_EQ(peek(m, abc800rom::kResult + 1), 0x5a) << "the ROM routine at 7800 ran";
	EXPECT_EQ(state<abc802_state>(m)->lrs, 1u);
}

TEST(Abc802, DtrBLowRunsFromTheRamDevice)
{
	BOOT_ABC(m, "abc802", false, true);
	uint8_t *ram = druxram_get_ptr(device(m, RAM_DEFAULT_TAG));
	// at 0400 (after the ROM's switch): read 1234 into F011, jump to 9000
	const uint8_t code[] = { 0x3a, 0x34, 0x12, 0x32, 0x11, 0xf0, 0xc3, 0x00, 0x90 };
	// Both routines must be in the RAM device before the machine runs, because the CPU goes on at
	// 0400 as soon as the ROM is switched out.
	std::copy(code, code + sizeof(code), ram + abc800rom::kSwitchAt);
	ram[0x1234] = 0x6c;
	// at 9000 in the RAM device: read 9000 into F012 and stop
	const uint8_t code9000[] = { 0x3a, 0x00, 0x90, 0x32, 0x12, 0xf0, 0x76 };
	std::copy(code9000, code9000 + sizeof(code9000), ram + 0x9000);
	m.run_frames(1);
	// This has to come before the routine at 9000 reads the address. The RAM device holds 3A
	// there, the routine's first opcode, and the map's RAM now holds 3E, so F012 shows which of
	// the two the data read reached.
	poke(m, 0x9000, 0x3e);   // the map's own RAM at 9000
	ASSERT_TRUE(passed(m));
	// Time after the status for both routines to store their results.
	m.run_frames(5);
	EXPECT_EQ(state<abc802_state>(m)->lrs, 0u);
	EXPECT_EQ(peek(m, 0xf011), 0x6c) << "0000-7FFF read the RAM device";
	EXPECT_EQ(peek(m, 0xf012), 0x3e) << "code from the RAM device, data from the map's RAM";
	poke(m, 0x2000, 0x99);
	EXPECT_EQ(ram[0x2000], 0x99) << "writes too";
}

TEST(Abc802, ConfigSwitchesAreReadAtResetOnly)
{
	BOOT_ABC(m, "abc802");
	m.run_frames(2);
	const uint8_t before = dart_rr0(m, 0) & 0x10;
	EXPECT_EQ(before, 0x10) << "40 characters: RI A low";
	ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x04, 0x04));
	// The machine must run with the new setting before the check, or a driver that reads the
	// switch at any time would pass too.
	m.run_frames(2);
	EXPECT_EQ(dart_rr0(m, 0) & 0x10, before) << "not before a reset";
	// The reset is only scheduled here and happens when the machine runs on, so RR0 is read two
	// frames later.
	machine_schedule_soft_reset(m);
	m.run_frames(2);
	EXPECT_EQ(dart_rr0(m, 0) & 0x10, 0) << "80 characters after the reset";
}

// The row routine's picture over the previous frame (cells that draw
// nothing keep it).
sys_picture abc802_picture(sys_machine &m, const sys_picture &previous)
{
	const abc802_state *s = state<abc802_state>(m);
	const uint8_t *font = region(m, "chargen");
	sys_picture want = previous;
	for (int y = 0; y < 240; y++)
	{
		const int ra = y % 10, ma = (y / 10) * 80;
		// The attributes start afresh on every scan line and work from left to right, so an
		// attribute cell affects only the cells after it in its own row.
		int flash = 0, forced = 0, alternate = 0;
		for (int k = 0; k < 80;)
		{
			const uint8_t c = s->charram[(ma + k) & 0x7ff];
			int r = ra;
			if (ma + k == abc800rom::kCursorAddr && ra >= abc800rom::kCursorFirst && ra <= abc800rom::kCursorLast)
				r = 15;
			// This comes after the cursor test, so row 14 wins over the cursor's row 15. The
			// display test needs that order: its flash begins at column 1 of row 1, where the
			// cursor is.
			if ((flash && s->flshclk) || forced)
				r = 14;
			// The alternate set is reached by OR-ing 800 into the address: code 41, row 3 is at
			// 413 and in the alternate set at C13. An inverted code already has that bit from its
			// bit 7, so the switch makes no difference to it.
			const uint8_t b = font[(((c << 4) | (alternate ? 0x800 : 0)) + r) & 0x1fff];
			if (b & 0x80)
			{
				// C1 gives v = 1 and selects flash, so flash goes on; 82 gives v = 0 and selects
				// the forced row, so that goes off.
				const int v = (b >> 6) & 1;
				if ((b & 3) == 0) alternate = v;
				if ((b & 3) == 1) flash = v;
				if ((b & 3) == 2) forced = v;
				// An attribute cell takes one column even with 40 columns, so the characters after
				// it are then taken from odd offsets.
				k++;
				continue;
			}
			const int width = s->mux80_40 ? 1 : 2;
			for (int j = 0; j < 6 * width; j++)
			{
				// Bit 7 of the code inverts the dots.
				const int on = ((b >> (5 - j / width)) & 1) ^ (c >> 7);
				want.pixels[size_t(y + 29) * size_t(want.width) + size_t(139 + 6 * k + j)] =
					on ? rgb(0xf7, 0xaa, 0x00) : rgb(0, 0, 0);
			}
			k += s->mux80_40 ? 1 : 2;
		}
	}
	return want;
}

TEST(Abc802Display, InverseFlashForcedRowCursorAnd40Columns)
{
	BOOT_ABC(m, "abc802");
	ASSERT_TRUE(passed(m));
	abc802_state *s = state<abc802_state>(m);
	// The fill uses codes 40-6F, none of them an attribute, so the only attribute cells are those
	// placed below.
	for (int i = 0; i < 0x800; i++)
		s->charram[i] = uint8_t(0x40 + i % 0x30);
	for (int i = 0; i < 20; i++)
		s->charram[i] = uint8_t(0xc0 + i);        // row 0: inverted
	s->charram[80] = 0x01;                       // row 1: flash from column 1
	s->charram[160 + 10] = 0x02;                 // row 2: forced row 14 in columns 11-29
	s->charram[160 + 30] = 0x03;
	s->charram[240 + 4] = 0x04;                  // row 3: the alternate set
	for (int phase = 0; phase < 2; phase++)
	{
		// The flash phase must be the same in both frames taken, so the test waits for the phase,
		// lets one frame be drawn in it, and compares the next.
		while (int(s->flshclk) != phase)
			m.run_frames(1);
		m.run_frames(1);
		const sys_picture previous = sys_frame(m);
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), abc802_picture(m, previous)), "") << "flash phase " << phase;
	}
	// 40 columns: RTS B asserted (its pin low)
	out(m, 0x23, 5);
	// 62 sets RTS (bit 1) but leaves DTR (bit 7) clear. DTR B asserted would switch the ROM out
	// for the RAM device.
	out(m, 0x23, 0x62);
	EXPECT_EQ(s->mux80_40, 0u);
	m.run_frames(1);
	const sys_picture previous = sys_frame(m);
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, abc802_picture(m, previous)), "");
	// row 4 shows the bytes at even offsets, each 12 pixels wide
	const uint8_t *font = region(m, "chargen");
	// Offset 322 holds 62 from the fill, so row 3 is at 623 in the font. It is the row's second
	// character, starting at 139 + 12; the extra pixel checked is the second half of its first
	// dot, bit 5.
	const uint8_t c = s->charram[320 + 2];
	EXPECT_EQ(frame.at(139 + 12 + 1, 29 + 40 + 3) == rgb(0xf7, 0xaa, 0), ((font[(c << 4) + 3] >> 5) & 1) != 0);
}

/* ----- ABC 806 ----- */

TEST(Abc806, PageMapOverRomAndVideoMemory)
{
	temp_dir dir;
	sys_write_rom_set(dir, "abc806", roms_for("abc806"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "abc806 -rompath . -status F000"));
	BOOT_ABC(m, "abc806");
	ASSERT_TRUE(passed(m));
	abc806_state *s = state<abc806_state>(m);
	EXPECT_EQ(s->keydtr, 1u) << "DTR B high after the DART's reset";
	EXPECT_EQ(peek(m, abc800rom::kResult + 2), 0xa7) << "entry 85 without EME: 5000 still ROM";
	EXPECT_EQ(s->videoram[0x1000], 0x42) << "map[3] = 81: 3000 is video memory 1000";
	// In an entry, bit 7 selects video memory and the rest is the 4 KB page: A1 is page 21,
	// address 21000, and 128 KB leaves 01000, where 42 was written through entry 81.
	EXPECT_EQ(peek(m, abc800rom::kResult + 3), 0x42) << "entry A1 wraps to 01000 in 128 KB";
	EXPECT_EQ(s->videoram[0x2800], 0x33) << "page 8 as video memory 2000";
	EXPECT_EQ(s->charram[0], 0x00) << "the character RAM kept";
	EXPECT_EQ(s->charram[0x12], 0x12);
	EXPECT_EQ(s->colorram[0x12], abc800rom::kAttrs[0x12 % 8]) << "characters and attributes move together";
	const uint8_t *hru2 = region(m, "hru2");
	// 12A is the port's high byte, 2A, with hru2_a8 as address bit 8. Only the low four bits are
	// compared.
	EXPECT_EQ(peek(m, abc800rom::kResult + 1) & 0x0f, hru2[0x12a] & 0x0f) << "port 2A37 with hru2_a8";
	EXPECT_EQ(s->eme, 0u);
	// entries read back through port 34's high byte
	out(m, 0x6634, 0x9c);
	EXPECT_EQ(in(m, 0x6634), 0x9c);
	EXPECT_EQ(s->map[6], 0x9c);
	out(m, 0x6634, 0x00);
}

TEST(Abc806, ControlPortAndTheClock)
{
	BOOT_ABC(m, "abc806");
	ASSERT_TRUE(passed(m));
	abc806_state *s = state<abc806_state>(m);
	out(m, 0x36, 0x80);
	EXPECT_EQ(s->eme, 1u);
	out(m, 0x36, 0x00);
	EXPECT_EQ(s->eme, 0u);
	// The low bits of the value pick the latch and bit 7 is what goes into it: 80 and 00 write
	// latch 0 (eme), 84 and 04 write latch 4 (txoff).
	out(m, 0x36, 0x84);
	EXPECT_EQ(s->txoff, 1u);
	out(m, 0x36, 0x04);
	EXPECT_EQ(s->txoff, 0u);
	EXPECT_EQ(in(m, 0x36), 0x7f);
	out(m, 0x36, 0x05);
	EXPECT_EQ(in(m, 0x37) & 0x80, 0x80) << "deselected, the data output is high";
	// what our ROM read of the clock is the time it started from
	system_time now;
	machine_get_base_datetime(m, &now);
	// The month counts from 0 here and from 1 in the clock, and the clock keeps two digits of the
	// year. Seconds are only held to the BCD limit, as time passes before the ROM reads them.
	const system_time_tm &t = now.local_time;
	auto bcd = [](int v) { return uint8_t(((v / 10) << 4) | (v % 10)); };
	EXPECT_EQ(peek(m, abc800rom::kClock + 1), bcd(t.minute));
	EXPECT_EQ(peek(m, abc800rom::kClock + 2), bcd(t.hour));
	EXPECT_EQ(peek(m, abc800rom::kClock + 4), bcd(t.mday));
	EXPECT_EQ(peek(m, abc800rom::kClock + 5), bcd(t.month + 1));
	EXPECT_EQ(peek(m, abc800rom::kClock + 6), bcd(t.year % 100));
	EXPECT_LE(peek(m, abc800rom::kClock), 0x59);
}

// The text rows and the HR page under them.
sys_picture abc806_picture(sys_machine &m)
{
	const abc806_state *s = state<abc806_state>(m);
	const uint8_t *font = region(m, "chargen");
	std::vector<uint8_t> pens(768 * 312, 0);
	if (!s->txoff)
		for (int y = 0; y < 240; y++)
		{
			const int ra = y % 10, ma = (y / 10) * 80;
			// Each row starts white on black, in the width _40 gives.
			int fg = 7, bg = 0, wa = s->_40, wb = wa;
			for (int k = 0; k < 80;)
			{
				// Different foreground and background set the colours: 0A is 2 on 1, green on red.
				// When they are equal the top two bits decide: 2 blanks, 3 sets the width, and 0
				// or 1 leave everything as it was.
				const uint8_t a = s->colorram[(ma + k) & 0x7ff], c = s->charram[(ma + k) & 0x7ff];
				if ((a & 7) != ((a >> 3) & 7))
				{
					fg = a & 7;
					bg = (a >> 3) & 7;
					wa = wb = s->_40;
				}
				else if ((a >> 6) == 2)
					fg = bg = 0;
				else if ((a >> 6) == 3)
				{
					wb = a & 1;
					wa = (a >> 1) & 1;
					// A double-width cell steps over the next one, whose attribute would go
					// unread, so the colours are taken from there now. Zero keeps the current
					// ones.
					const uint8_t next = s->colorram[(ma + k + 1) & 0x7ff];
					if (next)
					{
						fg = next & 7;
						bg = (next >> 3) & 7;
					}
				}
				const bool cursor = ma + k == abc800rom::kCursorAddr && ra >= abc800rom::kCursorFirst &&
				                    ra <= abc800rom::kCursorLast;
				const uint8_t pattern = font[((c << 4) | (cursor ? 15 : ra)) & 0xfff];
				const int width = (wa || wb) ? 2 : 1;
				for (int j = 0; j < 6 * width; j++)
					pens[size_t(y + 27 + s->sync) * 768 + size_t(133 + 6 * k + j)] =
						uint8_t(((pattern >> (5 - j / width)) & 1) ? fg : bg);
				k += width;
			}
		}
	const uint32_t page = (s->hrs & 0x0f) * 0x8000u, vmask = s->videoram_size - 1;
	// A line is 128 bytes. The second condition matters once sync is above 45, when the last lines
	// would run past the 312 of the picture.
	for (int l = 0; l < 240 && s->sync + 27 + l < 312; l++)
		for (int m4 = 0; m4 < 128; m4++)
		{
			const uint8_t data = s->videoram[(page + 128u * uint32_t(l) + uint32_t(m4)) & vmask];
			// Each half of the byte looks up one table entry, and each half of an entry is a
			// pixel: three colour bits and a priority bit. With 9A in entry 2 and 0F in entry 4,
			// byte 24 gives 1 and 2 over the text, 0 only where the pen is 0, and 7 over the text.
			const uint8_t h = s->hrc[data >> 4], g = s->hrc[data & 0x0f];
			const uint8_t colour[4] = { uint8_t((h >> 4) & 7), uint8_t(h & 7), uint8_t((g >> 4) & 7), uint8_t(g & 7) };
			const bool priority[4] = { (h & 0x80) != 0, (h & 0x08) != 0, (g & 0x80) != 0, (g & 0x08) != 0 };
			for (int p = 0; p < 4; p++)
			{
				uint8_t &pen = pens[size_t(s->sync + 27 + l) * 768 + size_t(117 + 4 * m4 + p)];
				// A priority pixel of colour 0 also replaces the text, with black.
				if (priority[p] || pen == 0)
					pen = colour[p];
			}
		}
	return sys_computed_picture(768, 312, [&](int x, int y) {
		const int pen = pens[size_t(y) * 768 + size_t(x)];
		return rgb(pen & 1 ? 255 : 0, pen & 2 ? 255 : 0, pen & 4 ? 255 : 0);
	});
}

void hr_colour_table(sys_machine &m, const uint8_t (&table)[16])
{
	// The entry number goes in the port's high byte: entry 2 is written at port 0207.
	for (int i = 0; i < 16; i++)
		out(m, offs_t(i << 8 | 0x07), table[i]);
}

TEST(Abc806Display, ColourTextAttributesOverHr)
{
	BOOT_ABC(m, "abc806");
	ASSERT_TRUE(passed(m));
	abc806_state *s = state<abc806_state>(m);
	// i >> 7 is the line number. Without it, lines two apart would be the same, since 256 * 7 is a
	// multiple of 256, and some wrong line addresses would not show.
	for (uint32_t i = 0; i < 0x8000; i++)
		s->videoram[0x8000 + i] = uint8_t(i * 7 + (i >> 7));
	const uint8_t table[16] = { 0x00, 0x12, 0x9a, 0x34, 0x0f, 0xf0, 0x77, 0x88,
		                        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xff, 0x80 };
	hr_colour_table(m, table);
	EXPECT_EQ(s->hrc[2], 0x9a) << "the entry from the port's high byte";
	out(m, 0x06, 0x01);   // HR page 1
	for (uint8_t txoff : { 0x04, 0x84 })
	{
		SCOPED_TRACE(int(txoff));
		out(m, 0x36, txoff);
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), abc806_picture(m)), "");
	}
	out(m, 0x36, 0x04);
	// attribute 0A at character 0: green on red
	const uint8_t hrc_off[16] = {};
	// A table of zeros gives colour 0 without priority everywhere, so HR changes nothing and the
	// text can be checked by itself.
	hr_colour_table(m, hrc_off);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	const int y0 = 27 + s->sync;
	for (int x = 133; x < 139; x++)
		EXPECT_TRUE(frame.at(x, y0 + 1) == rgb(0, 255, 0) || frame.at(x, y0 + 1) == rgb(255, 0, 0)) << x;
	// attribute 80 at character 4 blanks it until the colour attribute of character 6
	for (int x = 133 + 6 * 4; x < 133 + 6 * 6; x++)
		EXPECT_EQ(frame.at(x, y0 + 3), rgb(0, 0, 0)) << x;
	EXPECT_EQ(sys_picture_difference(frame, abc806_picture(m)), "");
}

TEST(Abc806Display, HrPageWrapsWithinTheVideoMemory)
{
	BOOT_ABC(m, "abc806");
	ASSERT_TRUE(passed(m));
	abc806_state *s = state<abc806_state>(m);
	ASSERT_EQ(s->videoram_size, 0x20000u);
	for (uint32_t i = 0; i < 0x8000; i++)
		s->videoram[0x18000 + i] = uint8_t(i ^ (i >> 8));
	const uint8_t table[16] = { 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
		                        0x80, 0x91, 0xa2, 0xb3, 0xc4, 0xd5, 0xe6, 0xf7 };
	hr_colour_table(m, table);
	// 78000 within 20000 bytes is 18000, the part filled above.
	out(m, 0x06, 0x0f);   // page 15: 78000, past 128 KB
	out(m, 0x36, 0x84);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, abc806_picture(m)), "") << "page 15 shows page 3 (18000)";
}

TEST(Abc806Display, SyncDelaysTheRingIndicator)
{
	BOOT_ABC(m, "abc806");
	ASSERT_TRUE(passed(m));
	abc806_state *s = state<abc806_state>(m);
	// 128 periods of 2 MHz, 64 us: one scan line, the step in which the delay is measured.
	const attotime line = attotime_make(0, ATTOSECONDS_PER_SECOND / 2000000 * 128);
	auto delay = [&](uint8_t sync) {
		out(m, 0x37, sync);
		m.run_frames(2);
		// Waiting first for vsync to end and then for it to begin puts the start of the count
		// within one line of the edge, wherever in the frame the machine was.
		while (s->vsync)
			m.run_for(line);
		while (!s->vsync)
			m.run_for(line);
		const uint8_t ri = dart_rr0(m, 1) & 0x10;
		int lines = 0;
		// The limit of 100 lines makes an indicator that never changes a failed comparison and not
		// an endless loop.
		while ((dart_rr0(m, 1) & 0x10) == ri && lines < 100)
		{
			m.run_for(line);
			lines++;
		}
		return lines;
	};
	const int d10 = delay(10), d20 = delay(20), d0 = delay(0);
	// The differences cancel any fixed offset in the measurement; the last check then holds that
	// offset to one line at most.
	EXPECT_EQ(d20 - d10, 10);
	EXPECT_EQ(d10 - d0, 10);
	EXPECT_LE(d0, 1);
}

} // namespace
