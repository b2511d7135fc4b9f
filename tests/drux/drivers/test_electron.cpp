// The Acorn Electron: its record and ROM set, the ULA's status, paging,
// keyboard, interrupts, tone and cassette receiver, and the screen modes.
// No Acorn ROM is free: the machine boots small operating systems of ours
// (tests/support/electronos.h), assembled here with ca65.
#include "systest.h"
#include "electronos.h"

#include "drux/drivers/electron.h"
#include "outside_tool.h"
#include "statepatch.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Boots an emulated Electron on small 6502 programs and checks the machine from outside. Most
// tests build it in the process with BOOT_OS, step it by frames, lines or seconds, then compare
// memory reads and electron_state fields with worked values; the picture, tone and runner tests
// start a separate program and judge its PNG, WAV or exit status. The tape tests feed UEF images
// put together from chunk, carrier and gap. An image shorter than 16 KB is padded with FF to fill
// C000-FFFF, and an empty vector is passed on as the sign that assembly failed, so callers test
// for it first.
std::vector<uint8_t> assemble_os(const std::string &source)
{
	std::vector<uint8_t> os = sys_assemble(ASM_6502, source, 0xc000);
	if (!os.empty())
		os.resize(0x4000, 0xff);
	return os;
}

// A macro and not a function, because FAIL() has to return from the test body itself. The extra
// arguments are statements run after the ROM set is filled and before the machine is built, so
// they can add to how_, such as a tape or a BASIC ROM. It declares os_, how_ and the machine in
// the caller's scope, so use it once per scope; in a loop each pass gets a new machine.
#define BOOT_OS(m, source, ...)                                   \
	const std::vector<uint8_t> os_ = assemble_os(source);         \
	if (os_.empty())                                              \
		FAIL() << "our 6502 program did not assemble";            \
	sys_setup how_;                                               \
	how_.roms = { { "os.rom", os_ } };                            \
	__VA_ARGS__;                                                  \
	sys_machine m("electron", how_)

// Goes through the CPU's memory map, so a read has the same side effects as one by the program:
// reading FE00 clears the power-on bit, for instance.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
electron_state *state(sys_machine &m) { return electron_get_state(m); }

attotime lines(double count)
{
	// The constant is the time of ELECTRON_LINES lines, so the quotient is one line, and fractions
	// of a line are allowed. The seconds part is fixed at 0, so the result must stay under one
	// second; the longest wait asked for here is 312 lines.
	return attotime_make(0, attoseconds_t(count * double(19968051118210864LL / ELECTRON_LINES)));
}

// A UEF image of the chunks given.
std::string uef(const std::string &chunks) { return std::string("UEF File!\0\x0a\x00", 12) + chunks; }
// A chunk is a 16-bit type, a 32-bit body length and the body, numbers low byte first. Type 0100
// with six data bytes starts 00 01 06 00 00 00.
std::string chunk(uint16_t type, const std::string &body)
{
	std::string out;
	out += char(type);
	out += char(type >> 8);
	for (int i = 0; i < 4; i++)
		out += char(body.size() >> (8 * i));
	return out + body;
}
// The body is the cycle count, low byte first, so 1200 is stored as B0 04 and counts above 65535
// do not fit.
std::string carrier(int cycles) { return chunk(0x0110, std::string{ char(cycles), char(cycles >> 8) }); }
// The length 2 is passed because the body begins with a zero byte, at which a plain C string would
// end.
std::string gap() { return chunk(0x0112, std::string("\x00\x02", 2)); }

/* ----- record ----- */

TEST(ElectronRecord, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("electron");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->parent, "0");
	EXPECT_STREQ(driver->description, "Acorn Electron");
	EXPECT_STREQ(driver->year, "1983");
	EXPECT_STREQ(driver->manufacturer, "Acorn");
	EXPECT_EQ(driver->flags, 0x480u);
	std::vector<std::string> files;
	for (const sys_rom_file &f : sys_rom_set(driver))
		files.push_back(f.name);
	EXPECT_EQ(files, (std::vector<std::string>{ "os.rom", "basic.rom" }));

	// Neighbouring bytes of this pattern differ, and it is not the FF fill of the OS image, so a
	// region left unfilled or shifted by a byte fails the compare.
	std::vector<uint8_t> basic(0x4000);
	for (size_t i = 0; i < basic.size(); i++)
		basic[i] = uint8_t(i * 5 + 3);
	BOOT_OS(m, electronos::idle_source(), how_.roms["basic.rom"] = basic);
	// Each sideways page takes 4000 bytes of the region: page 10 starts at A x 4000 = 28000, page
	// 11 at 2C000, and the OS follows the sixteen pages at 40000.
	const uint8_t *user1 = memory_region_base(m, "user1");
	EXPECT_EQ(std::memcmp(user1 + 0x28000, basic.data(), basic.size()), 0);
	EXPECT_EQ(std::memcmp(user1 + 0x2c000, basic.data(), basic.size()), 0) << "page 11 is a copy of page 10";
	EXPECT_EQ(std::memcmp(user1 + 0x40000, os_.data(), os_.size()), 0);
	// FExx reads the OS's own bytes where the ULA has no register
	EXPECT_EQ(peek(m, 0xfe01), os_[0x3e01]);
	// The OS image starts at C000, so address FE31 is its byte 3E31.
	EXPECT_EQ(peek(m, 0xfe31), os_[0x3e31]);
	// FFFC and FFFD hold the reset vector, low byte first: C000, the start of the assembled
	// program.
	EXPECT_EQ(peek(m, 0xfffc), 0x00);
	EXPECT_EQ(peek(m, 0xfffd), 0xc0);
	EXPECT_EQ(peek(m, 0xfc00), 0xff);
	EXPECT_EQ(peek(m, 0xfd80), 0xff);
}

/* ----- the ULA ----- */

TEST(ElectronUla, PowerOnStatusPagingAndKeyboard)
{
	BOOT_OS(m, electronos::idle_source());
	// The order of these two reads matters: the first takes 82 and clears bit 1, so the second
	// sees 80.
	EXPECT_EQ(peek(m, 0xfe00), 0x82);
	EXPECT_EQ(peek(m, 0xfe00), 0x80) << "the read clears the power-on bit";

	uint8_t *user1 = memory_region_base(m, "user1");
	// Paged ROM appears at 8000, so offset 2FFF of a page is read at AFFF. Page n is marked A0 + n
	// there, which lets a single read tell which page is in; it also leaves address bit 12 as the
	// one clear line select for the keyboard case.
	for (int page = 0; page < 16; page++)
		user1[0x4000 * page + 0x2fff] = uint8_t(0xa0 + page);
	m.press(ITEM_ID_A);
	// The key is given a frame to reach the input ports before the matrix is read.
	m.run_frames(1);
	// clang-format off
	const struct { uint8_t write; int page; uint8_t at_afff; } rows[] = {
		{ 12,   12, 0xac },
		{ 3,    3,  0xa3 },   // from a page outside 8-11 any page goes
		{ 9,    8,  0x04 },   // the keyboard: A is LINE12 bit 2, address bit 12 clear
		{ 3,    8,  0x04 },   // no effect from the keyboard without bit 3
		{ 0x0b, 11, 0xab },
		{ 2,    11, 0xab },   // nor from page 11
		{ 0x0e, 14, 0xae },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		// The rows form a chain: each write acts on the page left by the row before, so reordering
		// them changes what is tested. The write of 3 works from page 12 but is ignored from pages
		// 8 and 11.
		poke(m, 0xfe05, row.write);
		EXPECT_EQ(state(m)->rompage, row.page) << int(row.write);
		EXPECT_EQ(peek(m, 0xafff), row.at_afff) << int(row.write);
	}
	// Returns from page 14 to the keyboard. A line is selected by a low address bit, so BFFF, with
	// bits 0-13 all set, selects none, while 8000 has them all clear and merges the lines, leaving
	// just bit 2 of the held A.
	poke(m, 0xfe05, 0x08);
	EXPECT_EQ(peek(m, 0xbfff), 0x00) << "no line selected";
	EXPECT_EQ(peek(m, 0x8000), 0x0f & 0x04) << "every line selected";
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xafff), 0x00);
}

TEST(ElectronUla, ClockAndDisplayEndComeAtTheirLinesAndRaiseTheIrq)
{
	BOOT_OS(m, electronos::idle_source());
	electron_state *s = state(m);
	const struct { double at; uint8_t bits; } rows[] = {
		{ 42.5, 0x00 }, { 43.5, 0x08 }, { 198.5, 0x08 }, { 199.5, 0x0c },
	};
	attotime done = attotime_zero;
	for (const auto &row : rows)
	{
		// The times in the table count from power-on, so only the difference from the previous row
		// is run.
		m.run_for(attotime_subtract(lines(row.at), done));
		done = lines(row.at);
		EXPECT_EQ(s->interrupt_status & 0x0c, row.bits) << row.at;
	}
	EXPECT_EQ(s->interrupt_status & 0x01, 0) << "no interrupt enabled";
	// Bits 4 and 5 of FE05 acknowledge the two pending requests, giving the part below a clean
	// start.
	poke(m, 0xfe05, 0x30);
	EXPECT_EQ(s->interrupt_status & 0x0c, 0);
	// enabled, each frame's clock interrupt reaches the IRQ handler once
	poke(m, 0xfe00, 0x08);
	m.run_frames(10);
	// The handler counts in zero page 80. Ten frames should give ten interrupts; one either way is
	// allowed for where the run starts and ends within a frame.
	EXPECT_GE(peek(m, 0x80), 9);
	EXPECT_LE(peek(m, 0x80), 11);
	// the enable alone raises the master bit of a pending interrupt
	poke(m, 0xfe00, 0x00);
	// With all interrupts masked this is long enough for the display end to become pending again.
	// The enable that follows must set the master bit by itself, as the machine is not run between
	// the write and the check.
	m.run_for(lines(312));
	EXPECT_EQ(s->interrupt_status & 0x01, 0);
	poke(m, 0xfe00, 0x04);
	EXPECT_EQ(s->interrupt_status & 0x01, 0x01);
}

TEST(ElectronUla, PaletteRegistersSetTheirEntries)
{
	BOOT_OS(m, electronos::screen_source(2, 0x3000));
	m.run_frames(20);
	// The program stores 00 at 70 when it has finished, so the palette is not judged half written.
	ASSERT_EQ(peek(m, 0x70), 0x00);
	for (int entry = 0; entry < 16; entry++)
		EXPECT_EQ(state(m)->palette[entry], electronos::palette_pen(entry)) << entry;
	// one register changes only its own bits of its four entries
	poke(m, 0xfe09, 0x00);
	// FE09 reaches entries 0, 2, 8 and 10, and the masks show the bits that survive. Entry 8 goes
	// from 7 to 6, entry 10 from 5 to 4 and entry 2 from 2 to 0; entry 0 was 0 already.
	const uint8_t want[16] = { 0, 1, 2 & 4, 3, 4, 5, 6, 7, 7 & 6, 6, 5 & 6, 4, 3, 2, 1, 0 };
	for (int entry = 0; entry < 16; entry++)
		EXPECT_EQ(state(m)->palette[entry], want[entry]) << entry;
}

TEST(ElectronUla, HighToneNeedsMoreThanTenBits)
{
	// clang-format off
	const struct { int cycles; uint8_t bit6; } rows[] = {
		{ 18, 0x00 },   // nine bits
		{ 22, 0x40 },   // eleven
		{ 400, 0x40 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.cycles);
		BOOT_OS(m, electronos::idle_source(), how_.media = { { "cassette", "tone.uef", uef(carrier(row.cycles) + gap()) } });
		// Starts the cassette motor in input mode; the test does the work of the OS here, as the
		// idle program leaves the tape alone.
		poke(m, 0xfe07, 0x40);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
		EXPECT_EQ(state(m)->interrupt_status & 0x40, row.bit6);
	}
}

TEST(ElectronUla, OsLoadsAUefTapeThroughTheReceiver)
{
	// The length is explicit because the data holds a zero byte. With 00 and FF among them, bytes
	// of eight equal bits are received too.
	const std::string bytes("\x2a\x00\xff\x55\xc3\x81", 6);
	BOOT_OS(m, electronos::tape_source(int(bytes.size())),
	        how_.media = { { "cassette", "load.uef", uef(carrier(1200) + chunk(0x0100, bytes) + carrier(1200)) } });
	// Each carrier of 1200 cycles takes half a second at 2400 Hz, so the whole tape fits in two
	// seconds.
	m.run_seconds(2);
	ASSERT_EQ(peek(m, 0x70), 0x00) << "the bytes never all came";
	for (size_t i = 0; i < bytes.size(); i++)
		EXPECT_EQ(peek(m, offs_t(0x400 + i)), uint8_t(bytes[i])) << i;
	// The tape has a carrier on both sides of the data, yet the count stays at one because the
	// program has stopped listening by the second.
	EXPECT_EQ(peek(m, 0x85), 1) << "the carrier raises the high tone once";
	EXPECT_EQ(state(m)->tape_running, 0) << "the OS left cassette input";
}

/* ----- video ----- */

const uint32_t pens[8] = { 0xffffff, 0x00ffff, 0xff00ff, 0x0000ff, 0xffff00, 0x00ff00, 0xff0000, 0x000000 };

// The picture of screen_source's RAM in a mode, from the character-cell
// layout: cell rows of 640 or 320 bytes, eight bytes a cell, one a line.
sys_picture expected_picture(int mode, uint16_t screen_start)
{
	// Start of screen memory for each mode; it ends at 8000, so the size is what lies between,
	// 2800 bytes for mode 4.
	static const uint16_t bases[8] = { 0x3000, 0x3000, 0x3000, 0x4000, 0x5800, 0x5800, 0x6000, 0x5800 };
	const uint32_t base = bases[mode], size = 0x8000 - base;
	const bool wide = mode <= 3, spaced = mode == 3 || mode == 6;
	const int row_bytes = wide ? 640 : 320, cell_width = wide ? 8 : 16, row_lines = spaced ? 10 : 8;
	return sys_computed_picture(640, 256, [&](int x, int y) {
		const int line = y % row_lines;
		if (line >= 8 || (spaced && y >= 250))
			return pens[7];
		const uint32_t offset = uint32_t(screen_start - base) + uint32_t(y / row_lines * row_bytes + x / cell_width * 8 + line);
		const uint32_t a = base + offset % size;
		// The test program fills each byte with the sum of its address bytes, so 3278 holds 78 +
		// 32 = AA and the picture can be worked out without reading the machine.
		const uint8_t b = uint8_t((a & 0xff) + (a >> 8));
		const int within = x % cell_width;
		int entry;
		if (mode == 2)
		{
			// Mode 2 packs two pixels of four interleaved bits: the left one uses bits 7, 5, 3, 1
			// and the right one bits 6, 4, 2, 0. A byte of AA gives entry 15, then entry 0.
			const int shift = within < 4 ? 1 : 0;
			entry = ((b >> (6 + shift)) & 1) * 8 + ((b >> (4 + shift)) & 1) * 4 + ((b >> (2 + shift)) & 1) * 2 + ((b >> shift) & 1);
		}
		else
			entry = ((b >> (7 - within * 8 / cell_width)) & 1) * 8;
		// In the one-bit modes a pixel is entry 0 or 8. The narrow modes stretch a bit over two
		// screen pixels, so position 5 in a 16-pixel cell reads bit 5.
		return pens[electronos::palette_pen(entry)];
	});
}

TEST(ElectronVideo, FinalPictureOfEachModeIsDrawnFromRam)
{
	// clang-format off
	const struct { int mode; uint16_t start; } rows[] = {
		{ 0, 0x3000 },   // line 0 shows 3000, 3008 ... 3278, line 8 starts at 3280
		{ 2, 0x3000 },
		{ 4, 0x7f00 },   // wraps from 7FFF to 5800
		{ 6, 0x7000 },   // 25 rows of 8 lines, 2 black between, 250-255 black
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.mode);
		const std::vector<uint8_t> os = assemble_os(electronos::screen_source(row.mode, row.start));
		if (os.empty())
			FAIL() << "our 6502 program did not assemble";
		temp_dir dir;
		// The ROM is laid out as electron/os.rom under the working directory, where -rompath .
		// looks for it.
		ASSERT_TRUE(dir.write("electron/os.rom", std::string(os.begin(), os.end())));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "electron -rompath . "
		                                                "-video none -nosound -nothrottle -seconds_to_run 1",
		                                            &status);
		ASSERT_EQ(status, 0) << out;
		const sys_picture got = sys_png_picture(dir.path() + "/snap/electron/final.png");
		EXPECT_EQ(sys_picture_difference(got, expected_picture(row.mode, row.start)), "");
	}
}

/* ----- save states ----- */

// A state of the Electron with one of the core's fields out of what it can
// hold is refused with its line; the machine's next frame, RAM and saved
// state are those of a run that never tried.
TEST(ElectronState, OutOfRangeFieldsAreRefusedAndTheMachineRunsOnUnchanged)
{
	BOOT_OS(m, electronos::screen_source(6, 0x7000));
	m.run_frames(10);
	ASSERT_TRUE(save_state(m, "good.sta"));
	const std::string good = state_file_bytes(m, "good.sta");
	// One frame past the save gives the reference picture, RAM and state. Loading the good state
	// again rewinds to the same point, so the later frame can be compared with this one.
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	const std::vector<uint8_t> ram = sys_main_ram(m);
	const std::string next = state_payload(state_file_bytes(m, "next.sta"));
	ASSERT_TRUE(load_state(m, "good.sta"));

	const uint32_t wide = 100000;
	// NaN answers false to both a below and an above comparison, so this case passes through a
	// range check written only as those two tests.
	const float nan = std::nanf("");
	const struct
	{
		std::string file;
		const char *line;
	} cases[] = {
		{ state_patched_value(m, good, "state->width", wide), "State not loaded: the screen screen's size is out of range" },
		{ state_patched_value(m, good, "state->visarea.max_x", int32_t(2000)),
		  "State not loaded: the screen screen's visible area is out of range" },
		{ state_patched_value(m, good, "state->frame_period", int64_t(0)),
		  "State not loaded: the screen screen's refresh is out of range" },
		{ state_patched_value(m, good, "cpustate->carried", INT32_MAX),
		  "State not loaded: the M6502's carried cycles (maincpu) is out of range" },
		{ state_patched_value(m, good, "global->exec.basetime.seconds", int32_t(-1)),
		  "State not loaded: the scheduler's time is out of range" },
		{ state_patched_value(m, good, "palette->save_bright", nan), "State not loaded: the palette's contrast is out of range" },
		{ state_patched_value(m, good, "stream->sample_rate", uint32_t(0)),
		  "State not loaded: the beep's sample rate (stream 0) is out of range" },
	};
	// The refused loads follow each other with no frame run between them, so a change leaked by
	// any one of them shows up in the comparison after the loop.
	for (const auto &c : cases)
		expect_refused_load(m, c.file, c.line);

	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), frame), "");
	EXPECT_TRUE(sys_main_ram(m) == ram);
	EXPECT_TRUE(state_payload(state_file_bytes(m, "after.sta")) == next) << "the next saved state";
}

/* ----- sound ----- */

TEST(ElectronSound, ToneOfCommunicationModeOne)
{
	for (uint8_t value : { uint8_t(0x3f), uint8_t(0x80) })
	{
		SCOPED_TRACE(int(value));
		const std::vector<uint8_t> os = assemble_os(electronos::tone_source(value));
		if (os.empty())
			FAIL() << "our 6502 program did not assemble";
		temp_dir dir;
		ASSERT_TRUE(dir.write("electron/os.rom", std::string(os.begin(), os.end())));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "electron -rompath . "
		                                                "-video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
		                                                "-wavwrite tone.wav",
		                                            &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> samples = sys_wav_samples(dir.read("tone.wav"));
		ASSERT_FALSE(samples.empty());
		// The divider is the value plus one: 3F gives 1000000 / (64 x 16) = 976.6 Hz and 80 gives
		// 484.5 Hz. Without the plus one, 3F would give 992.1 Hz, outside the one percent allowed.
		const double expected = 1000000.0 / ((value + 1) * 16.0);
		EXPECT_NEAR(sys_tone_frequency(sys_channel(samples, 0), 48000, 48000 / 2), expected, expected * 0.01);
	}
}

/* ----- the runner ----- */

TEST(ElectronProgram, SysrunLoadsTheTapeAndStopsOnTheStatusByte)
{
	const std::string bytes("\x11\x22\x33", 3);
	const std::vector<uint8_t> os = assemble_os(electronos::tape_source(int(bytes.size())));
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	temp_dir dir;
	ASSERT_TRUE(dir.write("electron/os.rom", std::string(os.begin(), os.end())));
	ASSERT_TRUE(dir.write("load.uef", uef(carrier(600) + chunk(0x0100, bytes) + carrier(600))));
	int status = 0;
	sys_complete_rom_path(dir.path(), "electron -rompath .");
	// The shell moves into the directory so the relative ROM, tape and picture paths resolve, and
	// 2>&1 adds the error stream to the text searched below. The status address is in hex, the
	// same byte 70 the program clears.
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' electron -rompath . -cass load.uef "
	                                                "-status 70 -png final.png 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
}

} // namespace
