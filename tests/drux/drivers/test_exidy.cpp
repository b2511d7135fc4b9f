// The Exidy Sorcerer: records and ROM sets, the system ROM at 0000 for 10 us,
// the memory maps of both models, the screen of character ROM and RAM
// glyphs, the keyboard lines and the blank on port FE, the parallel port's
// printer modes, the cassette interface (input edges to the UART, output
// tones, a byte through the UART to tape and back through the other deck),
// the "snp" snapshot and the Z80-binary quickload with their refusals. No
// Sorcerer ROM is free: the machines boot a ROM of ours
// (tests/support/exidyrom.h), assembled here with pasmo.
#include "systest.h"
#include "exidyrom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/exidy.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/machine/ay31015.h"
#include "emu/timer.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// Our system ROM, split into the set's two halves, and the character ROM.
rom_files exidy_roms(exidyrom::rom_mode mode, uint8_t byte = 0)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, exidyrom::rom_source(mode, byte), 0xe000);
	if (rom.empty())
		return {};
	rom.resize(0x1000, 0xff);
	return { { "exmo1-1.dat", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x800) },
		     { "exmo1-2.dat", std::vector<uint8_t>(rom.begin() + 0x800, rom.end()) },
		     { "exchr-1.dat", exidyrom::char_rom() } };
}

sys_setup exidy_setup(exidyrom::rom_mode mode = exidyrom::MODE_FRAMES, uint8_t byte = 0)
{
	sys_setup how;
	how.roms = exidy_roms(mode, byte);
	EXPECT_FALSE(how.roms.empty()) << "our Z80 program did not assemble";
	return how;
}

// A system ROM that only waits (jp E003; jr $), for tests that drive the ports.
sys_setup idle_setup()
{
	sys_setup how = exidy_setup();
	how.roms["exmo1-1.dat"] = { 0xc3, 0x03, 0xe0, 0x18, 0xfe };
	return how;
}

// Every file of the system's ROM set in dir/system, ours where given.
void write_rom_set(temp_dir &dir, const std::string &system, const rom_files &roms)
{
	ASSERT_FALSE(roms.empty()) << "our Z80 program did not assemble";
	for (const sys_rom_file &file : sys_rom_set(driver_find_by_name(system.c_str())))
	{
		std::string bytes(file.length, '\0');
		const auto own = roms.find(file.name);
		if (own != roms.end())
			bytes.replace(0, own->second.size(), reinterpret_cast<const char *>(own->second.data()), own->second.size());
		ASSERT_TRUE(dir.write(system + "/" + file.name, bytes));
	}
}

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
uint16_t peek16(sys_machine &m, offs_t a) { return uint16_t(peek(m, a) | (peek(m, a + 1) << 8)); }
uint32_t reg(sys_machine &m, int index) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + index)); }
attotime usec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }
const attoseconds_t kTickAttos = 52083333333333LL;   // 1/19,200 s

// Runs until our ROM's status byte is below 80h; false after the seconds given.
bool run_to_status(sys_machine &m, double seconds)
{
	for (int i = 0; i < int(seconds * 50); i++)
	{
		if (peek(m, exidyrom::kStatus) < 0x80)
			return true;
		m.run_frames(1);
	}
	return peek(m, exidyrom::kStatus) < 0x80;
}

/* ----- records ----- */

TEST(ExidyRecords, TwoModelsWithTheirSetsAndMedia)
{
	// clang-format off
	const struct { const char *name, *parent, *description; bool disk; } cases[] = {
		{ "exidy",  "0",     "Sorcerer",                 true },
		{ "exidyd", "exidy", "Sorcerer (Cassette only)", false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, "1979");
		EXPECT_STREQ(driver->manufacturer, "Exidy Inc");
		EXPECT_EQ(driver->flags, 0u);
		std::map<std::string, uint32_t> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files[f.name] = f.length;
		EXPECT_EQ(files["exmo1-1.dat"], 0x800u);
		EXPECT_EQ(files["exmo1-2.dat"], 0x800u);
		EXPECT_EQ(files["exchr-1.dat"], 0x400u);
		EXPECT_EQ(files.count("diskboot.dat"), c.disk ? 1u : 0u);

		const std::string xml = sys_listxml(c.name);
		for (const char *tag : { "cassette1", "cassette2", "snapshot", "quickload", "cart" })
			EXPECT_NE(xml.find(std::string("tag=\"") + tag + "\""), std::string::npos) << tag;
		EXPECT_EQ(xml.find("tag=\"floppy0\"") != std::string::npos, c.disk);
		EXPECT_EQ(xml.find("tag=\"floppy3\"") != std::string::npos, c.disk);
		EXPECT_NE(xml.find("Printer (7-bit)"), std::string::npos);
		EXPECT_NE(xml.find("Autorun on Quickload"), std::string::npos);
	}
}

/* ----- reset and maps ----- */

// Both models start in the system ROM's copy at 0000; writes there land in
// the region's E000 half; 10 us later 0000 is RAM again.
TEST(ExidyReset, SystemRomAtZeroForTenMicroseconds)
{
	for (const char *system : { "exidy", "exidyd" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, exidy_setup());
		const uint8_t *region = memory_region_base(m, "maincpu");
		EXPECT_EQ(peek(m, 0x0000), 0xc3) << "the ROM's jump";
		EXPECT_EQ(peek16(m, 0x0001), 0xe003);
		m.run_for(usec(5));
		EXPECT_EQ(peek(m, 0x0000), 0xc3);
		poke(m, 0x0123, 0x5a);
		EXPECT_EQ(region[0xe123], 0x5a) << "the write went to the E000 copy";
		m.run_for(usec(6));
		EXPECT_EQ(peek(m, 0x0000), region[0x0000]) << "RAM";
		EXPECT_NE(peek(m, 0x0000), 0xc3);
		m.harness().reset();
		EXPECT_EQ(peek(m, 0x0000), 0xc3) << "a reset overlays the ROM again";
	}
}

TEST(ExidyMaps, DiskAreaOnTheFullModelRamOnTheCassetteModel)
{
	{
		// one machine at a time
		sys_machine full("exidy", exidy_setup());
		const uint8_t boot = memory_region_base(full, "maincpu")[0xbc10];
		poke(full, 0xbc10, uint8_t(~boot));
		EXPECT_EQ(peek(full, 0xbc10), boot) << "BC00 is the disk boot ROM";
		poke(full, 0xbd20, 0x12);
		EXPECT_EQ(peek(full, 0xbd20), 0xff);
		EXPECT_EQ(peek(full, 0xbfff), 0xff);
	}

	sys_machine tape("exidyd", exidy_setup());
	for (offs_t a : { 0xbc10u, 0xbd20u, 0xbe01u, 0xbfffu })
	{
		poke(tape, a, uint8_t(a));
		EXPECT_EQ(peek(tape, a), uint8_t(a)) << std::hex << a;
	}
	poke(tape, 0xe900, 0x00);
	EXPECT_EQ(peek(tape, 0xe900), 0xff) << "E000 is ROM";
}

/* ----- screen, blank and keyboard ----- */

// The screen our ROM wrote, drawn from our character ROM and the glyph it
// put in the character RAM for code 81h.
sys_picture expected_screen()
{
	return sys_computed_picture(512, 240, [](int x, int y) {
		const int row = y / 8, col = x / 8, line = y % 8;
		int code = ' ';
		if (row == 0 && col < 8)
			code = exidyrom::kText[col];
		else if (row == 2 && col == 5)
			code = 0x81;
		const uint8_t glyph = code >= 0x80 ? exidyrom::kGlyph81[line] : exidyrom::char_row(code, line);
		return (glyph >> (7 - x % 8)) & 1 ? 0xffffffu : 0u;
	});
}

TEST(ExidyVideo, TextFromTheCharacterRomAndUserGlyphsFromRam)
{
	sys_machine m("exidy", exidy_setup());
	m.run_frames(5);
	EXPECT_EQ(peek(m, exidyrom::kStatus), 0x80);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen()), "");
	// a new glyph for 81h in RAM shows at the next frame
	poke(m, 0xfc08, 0x00);
	m.run_frames(1);
	EXPECT_EQ(sys_frame(m).at(5 * 8, 2 * 8), 0xff000000u);
}

// Port FE bit 5 is 0 only in the 200 us blank, bits 6-7 always 1; our ROM
// counts one blank a frame.
TEST(ExidyPorts, BlankOnPortFeBitFive)
{
	sys_machine m("exidy", exidy_setup());
	m.run_frames(3);
	int blank = 0;
	for (int i = 0; i < 1000; i++)   // one frame in steps of 20 us
	{
		const uint8_t fe = in(m, 0xfe);
		EXPECT_EQ(fe & 0xc0, 0xc0);
		blank += (fe & 0x20) ? 0 : 1;
		m.run_for(usec(20));
	}
	EXPECT_GE(blank, 9);
	EXPECT_LE(blank, 11);
	const uint16_t frames = peek16(m, exidyrom::kFrames);
	m.run_frames(10);
	EXPECT_NEAR(peek16(m, exidyrom::kFrames) - frames, 10, 1);
}

TEST(ExidyKeyboard, LinesReadByOurRom)
{
	// clang-format off
	const struct { input_item_id key; int line; uint8_t bits; } cases[] = {
		{ ITEM_ID_INVALID, 0,  0x1f },
		{ ITEM_ID_Q,       2,  0x17 },
		{ ITEM_ID_LSHIFT,  0,  0x0f },
		{ ITEM_ID_ENTER,   11, 0x1d },
		{ ITEM_ID_UP,      13, 0x17 },
		{ ITEM_ID_3_PAD,   15, 0x0f },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		sys_machine m("exidy", exidy_setup());
		if (c.key != ITEM_ID_INVALID)
			m.press(c.key);
		m.run_frames(4);
		for (int line = 0; line < 16; line++)
			EXPECT_EQ(peek(m, offs_t(exidyrom::kKeys + line)), line == c.line ? c.bits : 0x1f) << "line " << line;
	}
}

// The keyboard line alone changes when port FE bits 4-7 stay.
TEST(ExidyPorts, KeyboardLineAloneLeavesTheCassettes)
{
	sys_machine m("exidyd", idle_setup());
	m.run_frames(2);
	out(m, 0xfe, 0x10);
	running_device *cass1 = machine_find_device(m, "cassette1");
	EXPECT_EQ(cassette_get_state(cass1) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED);
	EXPECT_TRUE(timer_is_enabled(exidy_cassette_timer));
	out(m, 0xfe, 0x1b);
	EXPECT_EQ(exidy_keyboard_line, 0x0b);
	EXPECT_EQ(exidy_fe, 0x1b);
	EXPECT_EQ(cassette_get_state(cass1) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED);
	EXPECT_TRUE(timer_is_enabled(exidy_cassette_timer));
	// bit 7: one last tick, which does nothing, then the timer is idle
	out(m, 0xfe, 0x90);
	const int32_t count = exidy_cass_count;
	m.run_for(usec(500));
	EXPECT_FALSE(timer_is_enabled(exidy_cassette_timer));
	EXPECT_EQ(exidy_cass_count, count);
}

/* ----- parallel port ----- */

TEST(ExidyPrinter, SevenAndEightBitModesAndBusy)
{
	// clang-format off
	const struct { uint32_t mode; std::vector<uint8_t> writes; std::string printed; } cases[] = {
		{ 0x02, { 0x41, 0xc1 }, "A" },
		{ 0x02, { 0x41, 0x42 }, "" },        // STROBE never falls
		{ 0x04, { 0xc1 }, "\xc1" },
		{ 0x00, { 0x41, 0xc1 }, "" },        // the speaker
		{ 0x06, { 0x41, 0xc1 }, "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.mode);
		sys_setup how = idle_setup();
		how.media = { { "prin", "out.prn", "" } };
		sys_machine m("exidy", how);
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x06, c.mode));
		EXPECT_EQ(in(m, 0xff), 0x7f) << "not busy";
		for (uint8_t w : c.writes)
			out(m, 0xff, w);
		if (!c.printed.empty())
		{
			EXPECT_EQ(in(m, 0xff), 0xff) << "busy after the strobe";
		}
		m.run_for(usec(40));
		EXPECT_EQ(in(m, 0xff), 0x7f);
		m.exit();
		EXPECT_EQ(m.scratch().read("out.prn"), c.printed);
	}
}

/* ----- cassette interface ----- */

// A tape at 38,400 Hz, two samples a tick, of square edges n ticks apart,
// each half a tick before the tick that sees it. The ticks count from the
// one at the reset, so the first edge is also n ticks after the count began.
std::string edge_tape(int ticks, double seconds)
{
	std::vector<int16_t> samples;
	for (int j = 0; j < int(seconds * 38400); j++)
		samples.push_back(int16_t(((j + 1 + 4) / (2 * ticks)) % 2 ? 20000 : -20000));
	return sys_wav_file(samples, 38400);
}

// Edges n ticks apart drive the UART's serial input: at 300 baud 1 for
// n <= 5 or n >= 33, else 0; at 1,200 baud 1 for n <= 9, else 0, and 0
// after 10 ticks without an edge. A 0 held on the input is a character of
// zeros with a framing error; a 1 is no character.
TEST(ExidyCassette, InputEdgesToTheSerialInput)
{
	// clang-format off
	const struct { uint8_t fe; int ticks; bool zero; } cases[] = {
		{ 0x10, 5,  false }, { 0x10, 6,  true }, { 0x10, 32, true }, { 0x10, 33, false },
		{ 0x50, 8,  false }, { 0x50, 9,  false }, { 0x50, 10, true }, { 0x50, 32, true },
		{ 0x50, 4000, true },   // no edge at all
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.fe) + " " + std::to_string(c.ticks));
		sys_setup how = idle_setup();
		how.media = { { "cass1", "edges.wav", edge_tape(c.ticks, 0.2) } };
		sys_machine m("exidyd", how);
		m.run_for(usec(20));
		out(m, 0xfd, 0x13);
		out(m, 0xfe, c.fe);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		const uint8_t status = in(m, 0xfd);
		EXPECT_EQ((status >> 1) & 1, c.zero ? 1 : 0) << "data available";
		if (c.zero)
		{
			EXPECT_EQ((status >> 3) & 1, 1) << "framing error";
			EXPECT_EQ(in(m, 0xfc), 0x00);
			EXPECT_EQ((in(m, 0xfd) >> 1) & 1, 0) << "the read clears data available";
		}
	}
}

// With no tape a deck in record mode holds what it was last given: the
// ticks between its changes are the output tone's half periods.
std::vector<int> output_half_periods(sys_machine &m, running_device *deck, int ticks)
{
	std::vector<int> halves;
	double level = cassette_input(deck);
	int since = 0;
	const attotime start = m.now();
	for (int k = 1; k <= ticks; k++)
	{
		m.harness().run_until(attotime_add(start, attotime_make(0, kTickAttos * k + kTickAttos / 2)));
		since++;
		const double now = cassette_input(deck);
		if (now != level)
		{
			halves.push_back(since);
			level = now;
			since = 0;
		}
	}
	return halves;
}

TEST(ExidyCassette, OutputTonesOfTheSerialOutput)
{
	sys_machine m("exidyd", idle_setup());
	running_device *deck2 = machine_find_device(m, "cassette2");
	cassette_change_state(deck2, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	m.run_for(usec(20));
	out(m, 0xfd, 0x13);
	out(m, 0xfe, 0x20);   // deck 2, 300 baud, the serial output idle at 1
	std::vector<int> halves = output_half_periods(m, deck2, 400);
	ASSERT_GT(halves.size(), 20u);
	for (size_t i = 10; i < halves.size(); i++)
		EXPECT_EQ(halves[i], 4) << "2,400 Hz at " << i;
	EXPECT_EQ(cassette_input(deck2) == 1.0 || cassette_input(deck2) == -1.0, true);

	// a character of zeros: start and 8 data bits at 0, 1,200 Hz inside it
	ay31015_set_transmit_data(exidy_uart, 0x00);
	halves = output_half_periods(m, deck2, 64 * 9);
	int eights = 0;
	halves.erase(halves.begin(), halves.begin() + 2);   // the 2,400 Hz half periods before the switch
	for (int h : halves)
	{
		EXPECT_TRUE(h == 4 || h == 8) << h;
		eights += h == 8 ? 1 : 0;
	}
	EXPECT_GE(eights, 60) << "about 8 x 64 ticks at 1,200 Hz";
}

// Our ROM sends a byte to deck 1 at 300 baud; the tape, played on deck 2 of
// another machine, gives our receiving ROM the byte back.
TEST(ExidyCassette, ByteThroughTheUartToTapeAndBackThroughTheOtherDeck)
{
	for (uint8_t byte : { uint8_t(0xa5), uint8_t(0x3c) })
	{
		SCOPED_TRACE(int(byte));
		const std::string tape = sys_recorded_tape("exidy", exidy_setup(exidyrom::MODE_SEND, byte), "cass1", "cassette1",
		                                            [](sys_machine &m) { return run_to_status(m, 2); });
		ASSERT_GT(tape.size(), 1000u) << "the sending ROM never finished";
		sys_setup how = exidy_setup(exidyrom::MODE_RECEIVE);
		how.media = { { "cass2", "sent.wav", tape } };
		sys_machine m("exidy", how);
		ASSERT_TRUE(run_to_status(m, 2)) << "the receiving ROM never got a byte";
		EXPECT_EQ(peek(m, exidyrom::kResult), byte);
		EXPECT_EQ(peek(m, exidyrom::kStatusAfter) & 0x1e, 0x00) << "no error, data available cleared";
	}
}

// sysrun ends on our sending ROM's status byte.
TEST(ExidySysrun, StopsOnOurStatusByte)
{
	for (const char *system : { "exidy", "exidyd" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		write_rom_set(dir, system, exidy_roms(exidyrom::MODE_SEND, 0x55));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status 1000 -limit 5"));
	}
}

/* ----- snapshot ----- */

std::string snapshot_file(uint8_t iff_byte)
{
	std::string snp(65564, '\0');
	auto put16 = [&](size_t at, uint16_t v) {
		snp[at] = char(v);
		snp[at + 1] = char(v >> 8);
	};
	snp[0] = char(0x3f);          // I
	put16(1, 0x1122);             // HL'
	put16(3, 0x3344);             // DE'
	put16(5, 0x5566);             // BC'
	put16(7, 0x7788);             // AF'
	put16(9, 0x9aab);             // HL
	put16(11, 0xbccd);            // DE
	put16(13, 0xdeef);            // BC
	put16(15, 0x1357);            // IY
	put16(17, 0x2468);            // IX
	snp[19] = char(iff_byte);
	snp[20] = char(0x11);         // R
	put16(21, 0xa5c3);            // AF
	put16(23, 0x8000);            // SP
	snp[25] = char(1);            // IM
	put16(26, 0x2000);            // PC
	// at 2000: store HL, DE, BC and A at 3000, then wait
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, R"(
	org 2000h
	ld (3000h), hl
	ld (3002h), de
	ld (3004h), bc
	ld (3006h), a
	jr $
)", 0x2000);
	std::memcpy(&snp[28 + 0x2000], code.data(), code.size());
	snp[28 + 0xf080] = 'Z';       // the screen too
	return snp;
}

TEST(ExidySnapshot, RegistersAndAllMemory)
{
	for (uint8_t iff : { uint8_t(0x06), uint8_t(0x04), uint8_t(0x02), uint8_t(0xf9) })
	{
		SCOPED_TRACE(int(iff));
		sys_setup how = exidy_setup();
		how.media = { { "dump", "state.snp", snapshot_file(iff) } };
		sys_machine m("exidyd", how);
		m.run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 10));
		EXPECT_EQ(peek16(m, 0x3000), 0x9aab);
		EXPECT_EQ(peek16(m, 0x3002), 0xbccd);
		EXPECT_EQ(peek16(m, 0x3004), 0xdeef);
		EXPECT_EQ(peek(m, 0x3006), 0xa5);
		EXPECT_EQ(peek(m, 0xf080), 'Z');
		EXPECT_EQ(peek(m, 0xe000), 0x00) << "the ROM area is overwritten too";
		EXPECT_EQ(reg(m, Z80_IFF1), uint32_t((iff >> 1) & 1));
		EXPECT_EQ(reg(m, Z80_IFF2), uint32_t((iff >> 2) & 1));
		EXPECT_EQ(reg(m, Z80_I), 0x3fu);
		EXPECT_EQ(reg(m, Z80_IM), 1u);
		EXPECT_EQ(reg(m, Z80_HL2), 0x1122u);
		EXPECT_EQ(reg(m, Z80_AF2), 0x7788u);
		EXPECT_EQ(reg(m, Z80_IX), 0x2468u);
		EXPECT_EQ(reg(m, Z80_IY), 0x1357u);
		EXPECT_EQ(reg(m, Z80_SP), 0x8000u);
	}
}

// A snapshot of the wrong size is refused with the message; memory and
// registers are untouched.
TEST(ExidySnapshot, WrongSizeIsRefused)
{
	for (size_t size : { size_t(65563), size_t(65565), size_t(0), size_t(28) })
	{
		SCOPED_TRACE(size);
		sys_machine m("exidyd", exidy_setup());
		m.run_frames(2);
		running_device *snap = machine_find_device(m, "snapshot");
		ASSERT_NE(snap, nullptr);
		const uint8_t e000 = peek(m, 0xe000);
		const uint32_t pc = reg(m, Z80_PC);
		EXPECT_EQ(snapshot_load_exidy(snap, "snp", int(size)), 1);
		EXPECT_STREQ(image_error(snap), "Snapshot must be 65564 bytes");
		EXPECT_EQ(peek(m, 0xe000), e000);
		EXPECT_EQ(reg(m, Z80_PC), pc);
	}
}

/* ----- quickload ----- */

// The execute step after a Z80 binary is in memory: the autorun stub at
// F01F and its words, or a plain start.
TEST(ExidyQuickload, ExecuteStubCases)
{
	// clang-format off
	const struct { const char *what; int start, end, exec, autorun; uint8_t dffa; bool stub; uint16_t jump, b7; uint32_t pc; } cases[] = {
		{ "C858 with autorun",       0x0100, 0x1234, 0xc858, 1, 0xc3, true,  0xc689, 0x1234, 0xf01f },
		{ "01D5, 0300 with autorun", 0x01d5, 0x0400, 0x0300, 1, 0xff, true,  0x0300, 0x0400, 0xf01f },
		{ "01D5 without autorun",    0x01d5, 0x0400, 0x0300, 0, 0xff, true,  0xc3dd, 0x0400, 0xf01f },
		{ "C858 without autorun",    0x0100, 0x2000, 0xc858, 0, 0xc3, true,  0xc3dd, 0x2000, 0xf01f },
		{ "E000 without autorun",    0x0100, 0x0200, 0xe000, 0, 0xff, false, 0,      0,      0 },
		{ "E000 with autorun",       0x0100, 0x0200, 0xe000, 1, 0xff, false, 0,      0,      0xe000 },
		{ "ROM PAC without its mark", 0x01d5, 0x0400, 0xc858, 1, 0x00, false, 0,     0,      0 },
		{ "ROM PAC with its mark",   0x0100, 0x0200, 0xc100, 1, 0xc3, false, 0,      0,      0xc100 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		sys_machine m("exidyd", exidy_setup());
		m.run_frames(1);
		memory_region_base(m, "maincpu")[0xdffa] = c.dffa;
		const uint32_t pc = reg(m, Z80_PC);
		quickload_execute_exidy(m, c.start, c.end, c.exec, c.autorun);
		if (c.stub)
		{
			const uint8_t stub[9] = { 0xcd, 0x26, 0xc4, 0x21, 0xd4, 0x01, 0x36, 0x00, 0xc3 };
			for (int i = 0; i < 9; i++)
				EXPECT_EQ(peek(m, offs_t(0xf01f + i)), stub[i]) << i;
			EXPECT_EQ(peek16(m, 0xf028), c.jump);
			EXPECT_EQ(peek16(m, 0x01b7), c.b7);
		}
		else
			EXPECT_NE(peek(m, 0xf01f), 0xcd) << "no stub";
		EXPECT_EQ(reg(m, Z80_PC), c.pc != 0 ? c.pc : pc);
	}
}

std::string z80bin_file(uint16_t exec, uint16_t start, const std::vector<uint8_t> &code)
{
	std::string bin = std::string(7, '\0') + "PROG\x1a";
	for (uint16_t v : { exec, start, uint16_t(start + code.size() - 1) })
		bin += std::string{ char(v), char(v >> 8) };
	return bin + std::string(code.begin(), code.end());
}

TEST(ExidyQuickload, BinaryRunsWithAutorunOnly)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, R"(
	org 3000h
	ld a, 5Ah
	ld (3100h), a
	jr $
)", 0x3000);
	ASSERT_FALSE(code.empty());
	for (int autorun : { 0, 1 })
	{
		SCOPED_TRACE(autorun);
		sys_setup how = exidy_setup();
		how.media = { { "quik", "prog.bin", z80bin_file(0x3000, 0x3000, code) } };
		sys_machine m("exidy", how);
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x01, uint32_t(autorun)));
		m.run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 5));
		EXPECT_EQ(peek(m, 0x3000), 0x3e) << "loaded";
		EXPECT_EQ(peek(m, 0x3100), autorun ? 0x5a : 0xff) << "started only with autorun";
	}
}

/* ----- bad media ----- */

// Each bad file is refused with its message and a non-zero exit, and
// nothing is read past its end (AddressSanitizer).
TEST(ExidyMedia, BadFilesAreRefused)
{
	std::string no_size = std::string(7, '\0') + "PROGRAM\x1a" + std::string("\x00\x30", 2);
	std::string short_data = z80bin_file(0x3000, 0x3000, std::vector<uint8_t>(16, 0x76));
	short_data.resize(short_data.size() - 4);
	// clang-format off
	const struct { const char *what, *option, *file; std::string bytes; const char *message; } cases[] = {
		{ "a short snapshot",       "-dump",  "short.snp", std::string(65563, 's'), "the smallest image is 65564 bytes" },
		{ "a long snapshot",        "-dump",  "long.snp",  std::string(65565, 's'), "Snapshot must be 65564 bytes" },
		{ "an empty snapshot",      "-dump",  "empty.snp", "",                      "The file is empty" },
		{ "a name without its end", "-quik",  "name.bin",  std::string(7, '\0') + "PROGRAM", "Unexpected EOF while getting file name" },
		{ "no addresses",           "-quik",  "size.bin",  no_size,                 "Unexpected EOF while getting file size" },
		{ "data cut short",         "-quik",  "cut.bin",   short_data,              "Unexpected EOF while writing byte to" },
		{ "an empty quickload",     "-quik",  "empty.bin", "",                      "The file is empty" },
		{ "a disk one byte short",  "-flop1", "short.dsk", std::string(332639, 'd'), "load (short.dsk) failed" },
		{ "an empty disk",          "-flop1", "empty.dsk", "",                      "load (empty.dsk) failed" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		write_rom_set(dir, "exidy", exidy_roms(exidyrom::MODE_FRAMES));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("exidy -rompath . -log ") + c.option + " " + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 4",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE((out + dir.read("error.log")).find(c.message), std::string::npos) << out;
	}
}

} // namespace
