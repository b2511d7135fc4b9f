// The ZX Spectrum 128 and +2: port 0x7FFD paging and its lock, the ROM's
// protection, the floating bus, the AY-3-8912's ports, tone and levels,
// start-up with the free ROMs, a BASIC tape, save states, the records.
#include "soundtest.h"
#include "specmachine.h"
#include "zilogtest.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/zx128.h"
#include "emu/inputx.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace spectest;

namespace {

// Runs the emulated machine as a black box: tests write I/O ports or load small Z80 programs, let
// emulated time pass, then compare memory, samples, pictures or save states with worked-out
// values. Most of them look at RAM twice, through the CPU's address space and through direct page
// pointers, so a mapping error shows as a difference between the two. Markers have to be planted
// before the paging checks and again after a reset. Tests that need real ROM contents share a
// fixture which supplies the two images named here; the others depend only on paging, hand-written
// code or driver records.
const std::vector<std::string> spec128_files = { "zx128_0.rom", "zx128_1.rom" };

// Points straight into the RAM device, so a page can be read or changed whether or not it is
// mapped. Page 7, for example, starts at 7 * 0x4000 = 0x1C000. The index is not checked and must
// be 0 to 7.
uint8_t *ram_page(spectrum_machine &m, int page)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)) + page * 0x4000;
}

// Markers: ROM n starts with 0xA0 + n, RAM page n with 0xB0 + n.
void mark_pages(spectrum_machine &m)
{
	uint8_t *rom = memory_region_base(m, "maincpu");
	// The two 16K ROM images sit in the region above the first 64K, so ROM n begins at 0x10000 + n
	// * 0x4000.
	rom[0x10000] = 0xa0;
	rom[0x14000] = 0xa1;
	for (int page = 0; page < 8; page++)
		ram_page(m, page)[0] = uint8_t(0xb0 + page);
}

// Finds the displayed page by comparing pointers, so it needs no marker and still works after RAM
// has been cleared. It returns -1 when the screen pointer is not at the start of a page.
int screen_page(spectrum_machine &m)
{
	for (int page = 0; page < 8; page++)
		if (m.state()->screen_location == ram_page(m, page))
			return page;
	return -1;
}

// Each write in turn, from reset: the ROM at 0x0000, the page at 0xC000, the screen.
TEST(Spec128Paging, Port7ffdMapsRomPageAndScreen)
{
	spectrum_machine m("spec128", false);
	mark_pages(m);
	EXPECT_EQ(m.peek(0x0000), 0xa0) << "ROM 0 after reset";
	// Pages 5 and 2 appear at 0x4000 and 0x8000 from the start; only the window at 0xC000 is
	// selected by the port's low three bits.
	EXPECT_EQ(m.peek(0x4000), 0xb5);
	EXPECT_EQ(m.peek(0x8000), 0xb2);
	EXPECT_EQ(m.peek(0xc000), 0xb0);
	EXPECT_EQ(screen_page(m), 5);
	// clang-format off
	const struct { uint16_t port; uint8_t data; uint8_t rom, c000; int screen; } cases[] = {
		{ 0x7ffd, 0x10, 0xa1, 0xb0, 5 },   // ROM 1, page 0 kept
		{ 0x7ffd, 0x08, 0xa0, 0xb0, 7 },   // screen page 7, page 0 kept
		{ 0x7ffd, 0x0f, 0xa0, 0xb7, 7 },   // page 7 at 0xC000 as well
		{ 0x7ffe, 0x03, 0xa0, 0xb7, 7 },   // even: the ULA, not paging
		{ 0xbffd, 0x03, 0xa0, 0xb7, 7 },   // A15 set: the AY
		{ 0x4001, 0x13, 0xa1, 0xb3, 5 },   // a mirror of 0x7FFD
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The cast makes the byte print as a number; a uint8_t would be streamed as a character.
		SCOPED_TRACE(testing::Message() << std::hex << c.port << " " << int(c.data));
		// State carries over from row to row, so a port that must not page is expected to leave
		// the previous row's mapping. In the last row 0x13 splits into bit 4 (ROM 1), bit 3 clear
		// (screen page 5) and low bits 3 (page 3).
		m.out(c.port, c.data);
		EXPECT_EQ(m.peek(0x0000), c.rom);
		EXPECT_EQ(m.peek(0xc000), c.c000);
		EXPECT_EQ(screen_page(m), c.screen);
	}
	// with page 7 at 0xC000 and on screen, writes there are on screen
	m.out(0x7ffd, 0x0f);
	// Address 0xC123 is offset 0x123 of whatever page is at 0xC000, hence the same offset from the
	// screen pointer below.
	memory_write_byte_8le(m.program(), 0xc123, 0x5a);
	EXPECT_EQ(m.state()->screen_location[0x123], 0x5a);
}

TEST(Spec128Paging, LockHoldsUntilReset)
{
	spectrum_machine m("spec128", false);
	mark_pages(m);
	// 0x21 is bit 5, the lock, plus page 1. The write that sets the lock still takes effect
	// itself; only later ones are dropped.
	m.out(0x7ffd, 0x21);   // page 1 and the lock
	m.out(0x7ffd, 0x07);
	EXPECT_EQ(m.peek(0xc000), 0xb1);
	EXPECT_EQ(m.state()->port_7ffd_data, 0x21);
	soft_reset(m, nullptr, 0);
	EXPECT_EQ(m.state()->port_7ffd_data, 0);
	// -1 lies outside the range of a byte, so it cannot be confused with a value written to the
	// port.
	EXPECT_EQ(m.state()->port_1ffd_data, -1);
	EXPECT_EQ(ram_page(m, 1)[0], 0) << "reset clears the RAM";
	m.out(0x7ffd, 0x07);
	// The reset wiped the marker, so it is planted again. Doing this after paging works because
	// the window shows the page itself, not a copy.
	ram_page(m, 7)[0] = 0xb7;
	EXPECT_EQ(m.peek(0xc000), 0xb7);
}

// Writes to 0x0000-0x3FFF go nowhere, whichever ROM is paged in.
TEST(Spec128Memory, RomWritesAreIgnored)
{
	spectrum_machine m("spec128", false);
	mark_pages(m);
	// 0x18000 bytes cover the first 64K of the region and both 16K ROMs, so a write that strays
	// into the ROM not paged in is caught too. The copy must be taken after the markers are set.
	const std::vector<uint8_t> before(memory_region_base(m, "maincpu"), memory_region_base(m, "maincpu") + 0x18000);
	for (uint8_t rom : { 0x00, 0x10 })
	{
		m.out(0x7ffd, rom);
		for (uint16_t a : { 0x0000, 0x1234, 0x3fff })
			memory_write_byte_8le(m.program(), a, 0x77);
	}
	EXPECT_TRUE(std::equal(before.begin(), before.end(), memory_region_base(m, "maincpu")));
	// The loop ended with 0x10 written, so ROM 1 and its marker are still mapped.
	EXPECT_EQ(m.peek(0x0000), 0xa1);
}

TEST(Spec128Ports, FloatingBusReadsTheAttributeOfTheLine)
{
	spectrum_machine m("spec128", false);
	m.run_frames(2);
	const attotime line = video_screen_get_scan_period(m->primary_screen);
	// line 100: the attribute row of lines 96-103
	ram_page(m, 5)[0x1800 | ((100 & 0xf8) << 2)] = 0x47;
	// The offset is 0x1800 | (96 << 2) = 0x1980, the first attribute of character row 12. Page 7
	// gets a different value from page 5 so that the reads below tell which screen they came from.
	ram_page(m, 7)[0x1800 | ((100 & 0xf8) << 2)] = 0x38;
	for (int i = 0; i < 400 && video_screen_get_vpos(m->primary_screen) != 100; i++)
		m.run_for(line);
	ASSERT_EQ(video_screen_get_vpos(m->primary_screen), 100);
	EXPECT_EQ(m.in(0x40ff), 0x47);
	m.out(0x7ffd, 0x08);
	EXPECT_EQ(m.in(0x40ff), 0x38) << "the shown screen's attribute";
	EXPECT_EQ(m.in(0x7ffd), 0x38) << "0x7FFD reads the floating bus";
	m.run_for(attotime_multiply(line, 100));
	EXPECT_EQ(m.in(0x40ff), 0xff) << "below the picture";
}

TEST(Spec128Ports, AyRegistersThroughFffdAndBffd)
{
	spectrum_machine m("spec128", false);
	// clang-format off
	const struct { uint8_t reg, value, read; } cases[] = {
		{ 0, 0x5a, 0x5a }, { 7, 0x3e, 0x3e }, { 8, 0x0f, 0x0f }, { 11, 0x34, 0x34 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		m.out(0xfffd, c.reg);
		m.out(0xbffd, c.value);
	}
	// Reading back only after all the writes proves that the values are held per register; a
	// single shared latch would return the last one, 0x34, every time.
	for (const auto &c : cases)
	{
		m.out(0xfffd, c.reg);
		EXPECT_EQ(m.in(0xfffd), c.read) << int(c.reg);
	}
	// Register 0 holds 0x5A from the table, so a read of 0xBFFD that wrongly returned the selected
	// register would give that value.
	m.out(0xfffd, 0);
	EXPECT_EQ(m.in(0xbffd), m.in(0x40ff)) << "0xBFFD reads the floating bus";
}

/* ----- the AY's sound ----- */

// Program code at 0x8000 with PC set there.
void load_program(spectrum_machine &m, const zilogtest::assembled &code, uint16_t org = 0x8000)
{
	// Goes through the address space, so org must lie in RAM: bytes aimed below 0x4000 would be
	// dropped. The default 0x8000 is in page 2, which stays there whatever is paged in at 0xC000.
	for (size_t i = 0; i < code.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(org + i), code.bytes[i]);
	// Only PC is set, so the program has to disable interrupts and set up its own stack.
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, org);
}

// Channel A alone at full volume with tone period P: its fundamental is
// 1,773,400 / (16 P) Hz.
std::string ay_tone_program(int period)
{
	// The loop selects register E through 0xFFFD, then changes B to 0xBF to send the next table
	// byte to 0xBFFD, for registers 0 to 8. The period is split into low and high bytes: 253 gives
	// 253,0. The mixer value 0x3E has only bit 0 clear, and a clear bit enables, so tone A sounds
	// without noise or the other channels.
	return "di\n"
	       "ld sp,0xbff0\n"
	       "ld hl,regs\n"
	       "ld e,0\n"
	       "next: ld bc,0xfffd\n"
	       "out (c),e\n"
	       "ld b,0xbf\n"
	       "ld a,(hl)\n"
	       "out (c),a\n"
	       "inc hl\n"
	       "inc e\n"
	       "ld a,e\n"
	       "cp 9\n"
	       "jr nz,next\n"
	       "spin: jr spin\n"
	       "regs: db " + std::to_string(period & 0xff) + "," + std::to_string(period >> 8) +
	       ",0,0,0,0,0,0x3e,0x0f\n";
}

TEST(Spec128Sound, AyToneAtItsFrequencyInTheRecording)
{
	for (int period : { 100, 253 })
	{
		SCOPED_TRACE(period);
		zilogtest::assembled code;
		if (!zilogtest::assemble(ay_tone_program(period), 0x8000, code))
			return;
		sys_setup how;
		how.record = true;
		spectrum_machine m("spec128", how);
		load_program(m, code);
		m.run_seconds(2);
		const int rate = m.sample_rate();
		const std::vector<int16_t> samples = sys_channel(m.samples(), 0);
		ASSERT_GT(rate, 0);
		const double measured = sys_tone_frequency(samples, rate, size_t(rate) / 2);
		// Period 100 should give about 1,108 Hz and period 253 about 438 Hz, so the 1% tolerance
		// is roughly 11 Hz and 4 Hz.
		const double expected = double(SPEC128_AY_CLOCK) / (16.0 * period);
		EXPECT_NEAR(measured, expected, expected * 0.01);
	}
}

// Legacy output into 1,000-ohm loads: a channel swings from -4,095 (off)
// to 12,287 (volume 15).
TEST(Spec128Sound, LegacyOutputSpan)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble(ay_tone_program(10), 0x8000, code))
		return;
	spectrum_machine m("spec128", false);
	load_program(m, code);
	// Gives the program time to set the registers before samples are collected.
	m.run_frames(1);
	running_device *ay = machine_find_device(m, "ay8912");
	std::vector<int> samples;
	for (int i = 0; i < 40 && samples.size() < 2000; i++)
	{
		// A period of 10 is about 11 kHz, so each millisecond holds some 11 full cycles and both
		// output levels turn up.
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
		const std::vector<int> more = new_samples(ay, 0, 0);
		samples.insert(samples.end(), more.begin(), more.end());
	}
	// Also protects the next two lines, since dereferencing the minimum or maximum of an empty
	// vector is undefined.
	ASSERT_GE(samples.size(), 100u);
	EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -4095);
	EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 12287);
}

/* ----- with the free ROMs ----- */

class Spec128Rom : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NEED_FREE_128K_ROMS();
		how.roms = free_128k_roms(spec128_files);
	}
	// GoogleTest builds a new fixture for each test, so an option added by one, such as the tape,
	// does not reach the next.
	sys_setup how;
};

TEST_F(Spec128Rom, BootsOpenSeThroughTheStub)
{
	spectrum_machine m("spec128", how);
	m.run_seconds(3);
	// 0x10 also means page 0 at 0xC000, screen page 5 and paging left unlocked.
	EXPECT_EQ(m.state()->port_7ffd_data, 0x10) << "the stub pages ROM 1 in";
	const std::vector<std::string> rows = screen_text(m);
	EXPECT_NE(rows[23].find("1981 Nine Tiles Networks Ltd"), std::string::npos) << joined(rows);
	EXPECT_NE(m.output().find("NO GOOD DUMP KNOWN"), std::string::npos) << m.output();
}

TEST_F(Spec128Rom, ZmakebasTapeLoadsAndRuns)
{
	REQUIRE_OUTSIDE_TOOL("command -v zmakebas", "zmakebas");
	temp_dir work;
	ASSERT_TRUE(work.write("prog.bas", "10 PRINT \"HELLO FROM TAPE\"\n20 PRINT 6*7\n"));
	int status = 0;
	const std::string out = outside_tool_output("cd '" + work.path() + "' && zmakebas -a 10 -n prog -o prog.tap prog.bas 2>&1",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	how.options.push_back({ "cassette", work.path() + "/prog.tap" });
	spectrum_machine m("spec128", how);
	m.run_seconds(3);
	// Eight characters at a tenth of a second each take 0.8 seconds, so the command is complete
	// before the tape starts two seconds later. Starting the tape first could lose its header.
	inputx_post_utf8_rate(m, "load \"\"\r", attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	m.run_seconds(2);
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_seconds(15);
	const std::string text = joined(screen_text(m));
	EXPECT_NE(text.find("HELLO FROM TAPE"), std::string::npos) << text;
	EXPECT_NE(text.find("\n42 "), std::string::npos) << text;
}

TEST_F(Spec128Rom, FinalSnapshotShowsTheStartUpText)
{
	REQUIRE_OUTSIDE_TOOL("python3 -c 'import zlib, struct'", "python3");
	temp_dir dir;
	write_128k_roms(dir, "roms/spec128", spec128_files);
	ASSERT_TRUE(dir.write("cells.py", png_cells_script));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "spec128 -rompath roms "
	                                            "-video none -nosound -nothrottle -seconds_to_run 5", &status);
	ASSERT_EQ(status, 0) << out;
	const std::string png = dir.path() + "/snap/spec128/final.png";
	ASSERT_GT(read_bytes(png).size(), 0u) << out;
	const std::string cells = outside_tool_output("python3 '" + dir.path() + "/cells.py' '" + png + "' '" +
	                                              free_rom_path() + "' 2>&1", &status);
	ASSERT_EQ(status, 0) << cells;
	EXPECT_NE(cells.find("1981 Nine Tiles Networks Ltd"), std::string::npos) << cells;
}

/* ----- save states ----- */

// Pages, screens, AY registers and the border change all the time; nothing
// depends on the ROM.
const char *const busy_program = "di\n"
                                 "ld sp,0xbff0\n"
                                 "ld d,0\n"
                                 "loop: inc d\n"
                                 "ld a,d\n"
                                 "and 0x0f\n"
                                 "ld bc,0x7ffd\n"
                                 "out (c),a\n"
                                 "ld h,0xc0\n"
                                 "ld l,d\n"
                                 "ld (hl),d\n"
                                 "ld bc,0xfffd\n"
                                 "and 7\n"
                                 "out (c),a\n"
                                 "ld b,0xbf\n"
                                 "out (c),d\n"
                                 "out (0xfe),a\n"
                                 "ld hl,(0xa000)\n"
                                 "inc hl\n"
                                 "ld (0xa000),hl\n"
                                 "jr loop\n";

TEST(Spec128State, SaveRunLoadRunRepeats)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble(busy_program, 0x8000, code))
		return;
	spectrum_machine m("spec128", false);
	load_program(m, code);
	m.run_frames(7);
	ASSERT_TRUE(save_state(m, "busy.sta"));
	m.run_frames(100);
	const machine_picture first = picture(m);
	ASSERT_TRUE(load_state(m, "busy.sta"));
	m.run_frames(100);
	const machine_picture second = picture(m);
	// The counter at 0xA000 is 0x2000 into page 2, which begins at 0x8000 in the RAM device. Both
	// bytes are combined because the low one alone is zero once in every 256 counts.
	EXPECT_GT(first.ram[0x8000 + 0x2000] | first.ram[0x8000 + 0x2001], 0) << "the program ran";
	EXPECT_EQ(first.regs, second.regs);
	EXPECT_EQ(first.port_7ffd, second.port_7ffd);
	EXPECT_EQ(first.ay, second.ay);
	EXPECT_TRUE(first.frame == second.frame) << "the picture";
	// The separate checks above name the part that differs; this one compares the whole snapshot.
	EXPECT_TRUE(first == second);
	// Compares the CPU's view with the page the restored port value selects. Restoring the value
	// without remapping the window would fail here.
	EXPECT_EQ(m.peek(0xc000), ram_page(m, m.state()->port_7ffd_data & 7)[0]) << "the loaded paging is applied";
}

/* ----- the records ----- */

TEST(Spec128Drivers, Records)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *maker, *year; uint32_t flags; } cases[] = {
		{ "spec128",  "0",       "ZX Spectrum 128", "Sinclair Research", "1986", 0 },
		{ "specpls2", "spec128", "ZX Spectrum +2",  "Amstrad plc",       "1986", 0 },
		{ "hc128",    "spec128", "HC-128",          "ICE-Felix",         "1991", 0 },
		{ "hc2000",   "spec128", "HC-2000",         "ICE-Felix",         "1992", GAME_NOT_WORKING },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		const game_driver *driver = driver_find_by_name(c.name);
		// Stops the test before the null pointer is used by the checks that follow.
		ASSERT_NE(driver, nullptr) << c.name;
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->manufacturer, c.maker);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_EQ(driver->flags, c.flags) << c.name;
		// Compares pointers: the four systems must share one input table, not just equal ones.
		EXPECT_EQ(driver->ipt, INPUT_PORTS_NAME(spec_plus)) << c.name;
		EXPECT_EQ(driver->driver_init, nullptr) << c.name;
	}
}

// -validate passes and every record's -listxml is well-formed, with its
// ROMs, chips, slots and input.
TEST(Spec128Drivers, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	int status = 0;
	std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	temp_dir dir;
	// clang-format off
	const struct { const char *name, *rom, *chip; } cases[] = {
		{ "spec128",  "zx128_1.rom",  "AY-3-8912A" },
		{ "specpls2", "pl2namco.rom", "AY-3-8912A" },
		{ "hc128",    "hc128.rom",    "Z80" },
		{ "hc2000",   "hc2000.v2",    "Z80" },
		{ "specpl2a", "p2a41_3.rom",  "AY-3-8912A" },
		{ "specpls3", "p3_23_cm.rom", "AY-3-8912A" },
		{ "specpl3e", "romb-es.rom",  "AY-3-8912A" },
		{ "sp3e8bit", "3e8bites.rom", "Z80" },
		{ "sp3eata",  "3ezxaes.rom",  "Z80" },
		{ "sp3ezcf",  "3ezcfen.rom",  "Z80" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string xml = dir.path() + "/" + c.name + ".xml";
		// Error output goes into the same file, so a stray message makes the XML malformed and
		// xmllint reports it.
		out = outside_tool_output("'" DRUX_PROGRAM "' -listxml " + std::string(c.name) + " > '" + xml + "' 2>&1",
		                          &status);
		ASSERT_EQ(status, 0) << out;
		out = outside_tool_output("xmllint --noout '" + xml + "' 2>&1", &status);
		EXPECT_EQ(status, 0) << out;
		const std::string text = read_file(xml);
		EXPECT_NE(text.find("name=\"" + std::string(c.rom) + "\""), std::string::npos);
		EXPECT_NE(text.find(c.chip), std::string::npos);
		EXPECT_NE(text.find("<input "), std::string::npos);
		EXPECT_NE(text.find("cartridge"), std::string::npos) << "the cartridge slot";
	}
}

} // namespace
