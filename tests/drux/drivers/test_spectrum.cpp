// The ZX Spectrum 48K: start-up with the free ROM, BASIC typed through the
// natural keyboard, the ULA's ports, the frame interrupt, the RAM sizes and
// the system records.
#include "specmachine.h"
#include "zilogtest.h"

#include "drux/eventlst.h"
#include "emu/inputx.h"

#include <gtest/gtest.h>

using namespace spectest;

namespace {

#define NEED_FREE_ROM() \
	do { \
		if (!have_free_rom()) \
		{ \
			if (outside_tool_required()) \
				FAIL() << "the opense-basic package is not installed"; \
			GTEST_SKIP() << "the opense-basic package is not installed"; \
		} \
	} while (0)

/* ----- with the free ROM ----- */

TEST(SpectrumBasic, StartsUpWithTheRomsText)
{
	NEED_FREE_ROM();
	spectrum_machine m("spectrum", true);
	m.run_seconds(3);
	const std::vector<std::string> rows = screen_text(m);
	// the copyright line at the foot of the screen
	EXPECT_NE(rows[23].find("1981 Nine Tiles Networks Ltd"), std::string::npos) << joined(rows);
	EXPECT_EQ(m.state()->port_fe_data & 7, 7) << "white border";
}

TEST(SpectrumBasic, TypedCommandAndProgramRunAndPrint)
{
	NEED_FREE_ROM();
	spectrum_machine m("spectrum", true);
	m.run_seconds(3);
	// this ROM takes keywords letter by letter
	inputx_post_utf8(m, "print 6*7\r");
	m.run_seconds(3);
	std::vector<std::string> rows = screen_text(m);
	EXPECT_EQ(rows[0].substr(0, 3), "42 ") << joined(rows);

	inputx_post_utf8(m, "10 print \"SUM\";2+3\r");
	m.run_seconds(3);
	inputx_post_utf8(m, "run\r");
	m.run_seconds(3);
	rows = screen_text(m);
	EXPECT_EQ(rows[0].substr(0, 5), "SUM5 ") << joined(rows);
}

/* ----- ports, on a clone whose ROM region stays empty ----- */

TEST(SpectrumPorts, KeyboardHalfRowsAndEar)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(1);
	EXPECT_EQ(m.in(0x00fe), 0xff) << "Issue 2, silent tape";
	m.set_field("CONFIG", 0x80, 0x80);
	EXPECT_EQ(m.in(0x00fe), 0xbf) << "Issue 3 inverts EAR";
	m.set_field("CONFIG", 0x80, 0x00);

	m.press(ITEM_ID_Z);
	m.press(ITEM_ID_ENTER);
	m.run_frames(1);
	const struct
	{
		uint16_t port;
		uint8_t  value;
	} cases[] = {
		{ 0xfefe, 0xfd },   // LINE0: Z
		{ 0xbffe, 0xfe },   // LINE6: ENTER
		{ 0x7ffe, 0xff },   // LINE7: nothing
		{ 0x00fe, 0xfc },   // every half-row at once
	};
	for (const auto &c : cases)
		EXPECT_EQ(m.in(c.port), c.value) << std::hex << c.port;
}

TEST(SpectrumPorts, PlusKeysReadAsTheirKeyAndAShift)
{
	spectrum_machine m("inves", false);
	m.press(ITEM_ID_LEFT);   // Cursor Left: CAPS SHIFT + 5
	m.run_frames(1);
	EXPECT_EQ(m.in(0xfefe), 0xfe);
	EXPECT_EQ(m.in(0xf7fe), 0xef);
	m.release_all();
	m.press(ITEM_ID_STOP);   // ".": SYMBOL SHIFT + M
	m.run_frames(1);
	EXPECT_EQ(m.in(0xfefe), 0xff);
	EXPECT_EQ(m.in(0x7ffe), 0xf9);
}

TEST(SpectrumPorts, Joysticks)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(1);
	EXPECT_EQ(m.in(0x001f), 0x00);
	EXPECT_EQ(m.in(0x007f), 0xff);
	EXPECT_EQ(m.in(0x00df), 0xff);
	m.joystick(ITEM_ID_XAXIS, 65536);   // right
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(1);
	EXPECT_EQ(m.in(0x001f), 0x11);
	EXPECT_EQ(m.in(0x007f), 0x77);   // Fuller: right bit 3, fire bit 7
	EXPECT_EQ(m.in(0x00df), 0xeb);   // Mikrogen: right bit 2, fire bit 4
}

TEST(SpectrumPorts, BorderEventsOnlyForColourChanges)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(1);
	m.out(0x00fe, 0x02);
	m.out(0x12fe, 0x02);   // same colour again
	m.out(0x00fe, 0x12);   // speaker only
	EXPECT_EQ(event_list_get_count(), 1);
	EXPECT_EQ(event_list_get_list()[0].Event_Data, 2);
	EXPECT_EQ(m.state()->port_fe_data, 0x12);
	m.out(0x00ff, 0x05);   // odd ports are not the ULA's
	EXPECT_EQ(event_list_get_count(), 1);
}

TEST(SpectrumPorts, FloatingBusReadsTheScreenByteOfTheLine)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(2);   // at the start of a frame's VBLANK
	const attotime line = video_screen_get_scan_period(m->primary_screen);
	memory_write_byte_8le(m.program(), 0x4000 + (96 << 2), 0x5a);
	m.run_for(attotime_multiply(line, 100));
	ASSERT_EQ(video_screen_get_vpos(m->primary_screen), 100);
	EXPECT_EQ(m.in(0x40ff), 0x5a);
	m.run_for(attotime_multiply(line, 150));
	EXPECT_EQ(m.in(0x40ff), 0xff) << "below the picture";
}

TEST(SpectrumMemory, RamSizes)
{
	for (const char *size : { "48K", "16K" })
	{
		spectrum_machine m("tk90x", false, { { "ramsize", size } });
		address_space *space = m.program();
		const uint8_t rom = m.peek(0x3000);
		memory_write_byte_8le(space, 0x3000, uint8_t(~rom));
		memory_write_byte_8le(space, 0x5b00, 0x22);
		memory_write_byte_8le(space, 0x8000, 0x33);
		memory_write_byte_8le(space, 0xffff, 0x44);
		EXPECT_EQ(m.peek(0x3000), rom) << size;
		EXPECT_EQ(m.peek(0x5b00), 0x22) << size;
		const bool big = std::string(size) == "48K";
		EXPECT_EQ(m.peek(0x8000) == 0x33, big) << size;
		EXPECT_EQ(m.peek(0xffff) == 0x44, big) << size;
	}
}

// The frame interrupt stays pending while interrupts are disabled and is
// taken once they are enabled; it is not taken twice.
TEST(SpectrumInterrupt, HeldUntilAcknowledged)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("di\n"
	                         "ld sp,0xff00\n"
	                         "im 1\n"
	                         "ld hl,5000\n"              // 130,000 cycles with interrupts off
	                         "wait: dec hl\n"
	                         "ld a,h\n"
	                         "or l\n"
	                         "jr nz,wait\n"
	                         "ei\n"
	                         "nop\n"
	                         "nop\n"
	                         "ld a,(0x9000)\n"
	                         "ld (0x9001),a\n"          // the count right after EI
	                         "spin: jr spin\n",
	                         0x8000, code))
		return;
	spectrum_machine m("tk90x", false);
	uint8_t *rom = memory_region_base(m, "maincpu");
	// at 0x38: count the interrupts in 0x9000
	const uint8_t isr[] = { 0xf5, 0x3a, 0x00, 0x90, 0x3c, 0x32, 0x00, 0x90, 0xf1, 0xfb, 0xc9 };
	std::copy(std::begin(isr), std::end(isr), rom + 0x38);
	for (size_t i = 0; i < code.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), code.bytes[i]);
	memory_write_byte_8le(m.program(), 0x9000, 0);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_frames(5);
	EXPECT_EQ(m.peek(0x9001), 1) << "the interrupt of the disabled stretch, taken once";
	EXPECT_GE(m.peek(0x9000), 3);
	EXPECT_LE(m.peek(0x9000), 4);
}

/* ----- the system records ----- */

TEST(SpectrumDrivers, RecordsOfTheFamily)
{
	int count = 0;
	for (int i = 0; driver_list[i] != nullptr; i++)
		if (std::string(driver_list[i]->source_file) == "src/drux/drivers/spectrum.c")
			count++;
	EXPECT_EQ(count, 31);
	const struct
	{
		const char *name, *parent, *description, *maker;
		uint32_t    flags;
		bool        plus_keys;
	} cases[] = {
		{ "spectrum", "0", "ZX Spectrum", "Sinclair Research", 0, false },
		{ "spec80k", "spectrum", "ZX Spectrum 80K", "<unknown>", 0x8000, false },
		{ "inves", "spectrum", "Inves Spectrum 48K+", "Investronica", 0, true },
		{ "hc88", "spectrum", "HC-88", "ICE-Felix", GAME_NOT_WORKING, false },
		{ "orizon", "spectrum", "Orizon-Micro", "<unknown>", 0, false },
		{ "didakm93", "spectrum", "Didaktik M 93", "Didaktik Skalica", 0, true },
	};
	for (const auto &c : cases)
	{
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr) << c.name;
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->manufacturer, c.maker);
		EXPECT_EQ(driver->flags, c.flags) << c.name;
		EXPECT_EQ(driver->ipt == INPUT_PORTS_NAME(spec_plus), c.plus_keys) << c.name;
	}
	EXPECT_STREQ(driver_find_by_name("orizon")->year, "199?");
}

TEST(SpectrumDrivers, BiosChoicesAndHeldRom)
{
	NEED_FREE_ROM();
	// the first choice is the default; the free ROM stands in for it
	spectrum_machine m("spectrum", true);
	const std::vector<uint8_t> rom = read_bytes(free_rom_path());
	EXPECT_TRUE(std::equal(rom.begin(), rom.end(), memory_region_base(m, "maincpu")));
	EXPECT_NE(m.output().find("spectrum.rom WRONG CHECKSUMS"), std::string::npos) << m.output();
}

} // namespace
