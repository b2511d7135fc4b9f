// The Acorn Atom and the Atom with its EPROM box: records and ROM sets,
// the keyboard through the 8255, the cassette output's 2400 Hz tone, the
// "atm" quickload and "tap" tapes (with their refusals), the EPROM box,
// the cartridges, the MC6847's text and graphics modes and a sector read
// through the 8271. No Acorn ROM is free: the machines boot ROMs of ours
// (tests/support/atomos.h), assembled here with ca65.
#include "systest.h"
#include "atomos.h"
#include "imddisc.h"

#include "drux/drivers/atom.h"
#include "drux/formats/atom_tap.h"
#include "emu/cpuintrf.h"
#include "../formats/memio.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Keyed by ROM file name. An empty map stands for a failed assembly, which the tests check before
// they boot anything.
typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// Our "abasic.ic20" and "afloat.ic21"; empty without an assembler.
rom_files atom_roms(const std::string &high = atomos::high_source(0xf0, 0x00))
{
	std::vector<uint8_t> low = sys_assemble(ASM_65C02, atomos::low_source, 0xc000);
	std::vector<uint8_t> top = sys_assemble(ASM_65C02, high, 0xf000);
	std::vector<uint8_t> flt = sys_assemble(ASM_65C02, atomos::float_source, 0xd000);
	// One program that fails to assemble empties the whole set, so no test boots with a ROM half
	// in place.
	if (low.empty() || top.empty() || flt.empty())
		return {};
	// The low half, assembled for C000, and the top half, assembled for F000, share one image:
	// offset 0x2b2 shows at C2B2 and offset 0x1ffc at FFFC.
	return { { "abasic.ic20", atomos::abasic_image(low, top) }, { "afloat.ic21", flt } };
}

// Declares roms_, how_ and the machine in the caller's scope, so it can stand once per scope.
// FAIL() returns from the function, so the caller must return void. The extra arguments are
// statements that run after the ROMs are set and before the machine is built, which is the only
// point where media can still be added. Being variadic, they may hold the commas of a braced list.
#define BOOT_ATOM(m, system, rom_set, ...)                          \
	const rom_files roms_ = rom_set;                             \
	if (roms_.empty())                                           \
		FAIL() << "our 6502 program did not assemble";           \
	sys_setup how_;                                              \
	how_.roms = roms_;                                           \
	__VA_ARGS__;                                                 \
	sys_machine m(system, how_)

// Goes through the CPU's program space, so an address such as B001 reaches the device there and
// not just memory.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
atom_state *state(sys_machine &m) { return atom_get_state(m); }

std::string atm_file(uint16_t start, uint16_t run, uint16_t size, const std::string &data)
{
	// The length has to be given: without it the string would end at the first NUL, 8 bytes in,
	// and the header would be too short.
	std::string header("ATOMTEST\0\0\0\0\0\0\0\0", 16);
	// Three words, low byte first: 2900 becomes 00 29. With the 16 name bytes that makes the
	// 22-byte header. The size is written as passed and not taken from data, so a test can make
	// the two disagree.
	for (uint16_t v : { start, run, size })
	{
		header += char(v);
		header += char(v >> 8);
	}
	return header + data;
}

/* ----- records ----- */

TEST(AtomRecords, TwoSystemsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description; std::vector<std::string> files; } cases[] = {
		{ "atom",   "0",    "Atom",                { "abasic.ic20", "afloat.ic21", "dosrom.u15" } },
		{ "atomeb", "atom", "Atom with Eprom Box", { "abasic.ic20", "afloat.ic21", "dosrom.u15" } },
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
		EXPECT_STREQ(driver->manufacturer, "Acorn");
		EXPECT_EQ(driver->flags, 0u);
		std::vector<std::string> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files.push_back(f.name);
		// Compares count and order too, not just the names.
		EXPECT_EQ(files, c.files);
	}
	// abasic's halves at C000 and F000, afloat at D000
	BOOT_ATOM(m, "atom", atom_roms());
	const std::vector<uint8_t> &abasic = roms_.at("abasic.ic20");
	// C2B2 lies in the first 4K of the image, FFFC in the second: FFFC - F000 + 1000 = 1FFC.
	EXPECT_EQ(peek(m, 0xc2b2), abasic[0x2b2]);
	EXPECT_EQ(peek(m, 0xfffc), abasic[0x1ffc]);
	EXPECT_EQ(peek(m, 0xd000), roms_.at("afloat.ic21")[0]);
}

/* ----- the 8255 ----- */

TEST(AtomPpi, KeyboardRowsAndModifiers)
{
	BOOT_ATOM(m, "atom", atom_roms());
	m.press(ITEM_ID_X);
	// The key has to be seen by a frame's input update before the port is read.
	m.run_frames(2);
	// clang-format off
	const struct { uint8_t row; uint8_t port_b; } rows[] = {
		{ 3, 0xdf },    // X is row 3 bit 5
		{ 2, 0xff },
		{ 12, 0xff },   // rows 10-15 read Ctrl and Shift alone
	};
	// clang-format on
	for (const auto &row : rows)
	{
		// The row goes out through port A at B000 and its keys come back at B001, a pressed key as
		// a 0 bit: bit 5 clear in FF gives DF.
		poke(m, 0xb000, row.row);
		EXPECT_EQ(peek(m, 0xb001), row.port_b) << int(row.row);
	}
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	poke(m, 0xb000, 12);
	// Shift clears bit 7 whatever the row, so row 12 gives 7F. X is still held, so row 3 below
	// loses bits 5 and 7: FF - 20 - 80 = 5F.
	EXPECT_EQ(peek(m, 0xb001), 0x7f);
	poke(m, 0xb000, 3);
	EXPECT_EQ(peek(m, 0xb001), 0x5f);
}

TEST(AtomPpi, BreakHoldsTheCpuInReset)
{
	BOOT_ATOM(m, "atom", atom_roms());
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x70), 0x00);
	// The ROM program puts 80 here when it starts and 00 when it is done. 55 is neither, so it
	// lasts only as long as the CPU stands still.
	poke(m, 0x70, 0x55);
	m.press(ITEM_ID_ESC);
	m.run_frames(3);
	EXPECT_EQ(peek(m, 0x70), 0x55) << "the CPU ran while BREAK was down";
	m.release_all();
	// One frame is enough to see the 80 of a fresh start but not yet the 00 of its end, which the
	// ten frames below allow for.
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x70), 0x80) << "no restart after BREAK";
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x70), 0x00);
}

TEST(AtomPpi, CassetteOutputLevelsAndTone)
{
	BOOT_ATOM(m, "atom", atom_roms());
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x70), 0x00);
	// clang-format off
	const struct { uint8_t port_c; double low, high, tone; } rows[] = {
		{ 0x01, 1.0, 1.0, 0 },          // enabled, the tone not selected: steady high
		{ 0x03, -1.0, 1.0, 1201.5 },    // the 2403 Hz flip-flop halved
		{ 0x02, -1.0, -1.0, 0 },        // not enabled
	};
	// clang-format on
	const int rate = 48000;
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.port_c));
		poke(m, 0xb002, row.port_c);
		std::vector<int16_t> levels;
		// Both start outside the range -1 to 1, so the first sample replaces them.
		double low = 2, high = -2;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));   // the next tick takes the new setting
		// A quarter of a second, 12000 samples, holds about 300 cycles of the 1201.5 Hz tone.
		for (int i = 0; i < rate / 4; i++)
		{
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / rate));
			const double level = state(m)->cassette_level;
			low = std::min(low, level);
			high = std::max(high, level);
			// Scaled to fit 16 bits: a level of 1.0 becomes 10000.
			levels.push_back(int16_t(level * 10000));
		}
		// Exact comparison works because the output jumps between fixed levels and has no slopes
		// between them.
		EXPECT_EQ(low, row.low);
		EXPECT_EQ(high, row.high);
		if (row.tone != 0)
		{
			// Half a percent is about 6 Hz here, far too little to let the unhalved 2403 Hz pass.
			EXPECT_NEAR(sys_tone_frequency(levels, rate), row.tone, row.tone * 0.005);
		}
	}
}

/* ----- quickload ----- */

TEST(AtomQuickload, AtmFileFillsMemoryAndStartsAtItsRunAddress)
{
	std::string data(256, '\0');
	for (size_t i = 0; i < data.size(); i++)
		data[i] = char(i ^ 0x5a);
	// The run address lies in our ROM and not in the loaded data, so the start is tested apart
	// from the copy.
	BOOT_ATOM(m, "atom", atom_roms(), how_.media = { { "quickload", "prog.atm", atm_file(0x2900, 0xc2b2, 0x100, data) } });
	m.run_frames(2);
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(peek(m, offs_t(0x2900 + i)), uint8_t(data[size_t(i)])) << i;
	// The neighbours of 2900-29FF must stay clear, which catches a copy that is one byte too long
	// or starts one too early.
	EXPECT_EQ(peek(m, 0x28ff), 0x00);
	EXPECT_EQ(peek(m, 0x2a00), 0x00);
	EXPECT_EQ(peek(m, 0x74), 0x5a) << "the program did not start at C2B2";
	const std::string log = m.log();
	// The name is logged without its NUL padding, and the numbers as four lower-case hex digits.
	for (const char *line : { "ATM filename: ATOMTEST\n", "ATM start address: 2900\n", "ATM run address: c2b2\n",
	                          "ATM size: 0100\n" })
		EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

// Bad files: each is refused with its line, nothing is written and the
// program fails with the image error (AddressSanitizer: nothing read past
// the file).
TEST(AtomQuickload, BadMediaAreRefused)
{
	// Assembled once and written out again for each case. Most sizes sit just past a limit: 21
	// bytes of a 22-byte header, FF of 100 data bytes, 1001 bytes for a 1000-byte cartridge. FF80
	// + 100 = 10080 is past the address space.
	const rom_files roms = atom_roms();
	if (roms.empty())
		FAIL() << "our 6502 program did not assemble";
	// clang-format off
	const struct { const char *what, *system, *option, *file; std::string bytes, message; } cases[] = {
		{ "a short header", "atom", "-quik", "short.atm", std::string(21, 'a'), "a header needs 22 bytes" },
		{ "data past the file", "atom", "-quik", "cut.atm", atm_file(0x2900, 0x2900, 0x100, std::string(0xff, 'x')),
		  "the header gives 0100 bytes, the file holds 00ff" },
		{ "a start that wraps", "atom", "-quik", "wrap.atm", atm_file(0xff80, 0xff80, 0x100, std::string(0x100, 'x')),
		  "0100 bytes from ff80 run past FFFF" },
		{ "an empty cartridge", "atom", "-cart", "empty.rom", "", "a cartridge of 0 bytes" },
		{ "an oversized cartridge", "atom", "-cart", "big.rom", std::string(0x1001, 'c'), "a cartridge of 4097 bytes" },
		{ "an oversized EPROM", "atomeb", "-cart4", "big.rom", std::string(0x2000, 'c'), "a cartridge of 8192 bytes" },
		{ "an empty tap tape", "atom", "-cass", "empty.tap", "", "atom tap: the image is empty" },
		{ "an overlong tap tape", "atom", "-cass", "long.tap", std::string(100000, 'U'),
		  "100000 bytes make more tape than a cassette holds" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// A new directory per case, so an error.log left by one refusal can't satisfy the next.
		temp_dir dir;
		for (const auto &rom : roms)
			ASSERT_TRUE(dir.write(std::string(c.system) + "/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(c.system) +
		                                                " -rompath . -log " + c.option + " " + c.file +
		                                                " -video none -nosound -nothrottle -seconds_to_run 1",
		                                            &status);
		EXPECT_NE(status, 0) << out;
		// The message may be in the program's output or in error.log, so both are searched as one
		// string.
		EXPECT_NE((out + dir.read("error.log")).find(c.message), std::string::npos) << out << dir.read("error.log");
	}
}

/* ----- tapes ----- */

TEST(AtomTape, TapBytesBecomeCyclesOfTheirTones)
{
	// Bit 0 is set and the other seven are clear, so one byte gives both kinds of data bit.
	const std::vector<uint8_t> image = { 0x01 };
	mem_file file(image);
	cassette_image *cas = nullptr;
	ASSERT_EQ(cassette_open_formats(nullptr, &file, &mem_file_procs, "tap", atom_cassette_formats, CASSETTE_FLAG_READONLY, &cas),
	          CASSETTE_ERROR_SUCCESS);
	cassette_info info;
	cassette_get_info(cas, &info);
	const double seconds = double(info.sample_count) / info.sample_frequency;
	// The start bit and eight data bits last four 1200 Hz cycles each, since eight cycles at 2400
	// Hz take the same time. That is 30 ms, and the 16 stop cycles add 6.7 ms.
	EXPECT_NEAR(seconds, 9 * 4 / 1200.0 + 16 / 2400.0, 0.0005);
	// rising zero crossings: the start bit's four 1200 Hz cycles, bit 0's
	// eight 2400 Hz cycles, seven zeros of four each, sixteen stop cycles
	std::vector<int16_t> s(info.sample_count);
	ASSERT_EQ(cassette_get_samples(cas, 0, 0.0, seconds, s.size(), 2, s.data(), CASSETTE_WAVEFORM_16BIT), CASSETTE_ERROR_SUCCESS);
	std::vector<double> starts;
	for (size_t i = 1; i < s.size(); i++)
		if (s[i - 1] < 0 && s[i] >= 0)
			starts.push_back(double(i) / info.sample_frequency);
	// The first cycle begins with the tape, where no earlier sample exists to show a crossing.
	starts.insert(starts.begin(), 0.0);
	ASSERT_EQ(starts.size(), size_t(4 + 8 + 7 * 4 + 16));
	// The last cycle has no crossing after it, so the end of the tape closes it.
	auto period = [&](size_t cycle) { return (cycle + 1 < starts.size() ? starts[cycle + 1] : seconds) - starts[cycle]; };
	EXPECT_NEAR(period(0), 1 / 1200.0, 1e-4);
	EXPECT_NEAR(period(4), 1 / 2400.0, 1e-4);
	// The first cycle of bit 1: 4 start cycles and 8 of bit 0 come before it. Cycle 40 below is
	// the first stop cycle, 12 + 7 * 4.
	EXPECT_NEAR(period(12), 1 / 1200.0, 1e-4);
	EXPECT_NEAR(period(40), 1 / 2400.0, 1e-4);
	cassette_close(cas);
}

/* ----- the EPROM box ----- */

// The slots' options are cartridge1-cartridge18 (cart1-cart18): a0-af, e0, e1.
TEST(AtomEpromBox, SlotWrittenToBfffShowsAtA000)
{
	std::string five(0x1000, '\0'), zero(0x800, '\0');
	for (size_t i = 0; i < five.size(); i++)
		five[i] = char(i * 3 + 1);
	for (size_t i = 0; i < zero.size(); i++)
		zero[i] = char(i * 7 + 2);
	// Options count from 1 and slots from 0: cart6 is slot 5, and cart18 is the second of the E
	// slots, at 0x1000 in its region.
	BOOT_ATOM(m, "atomeb", atom_roms(),
	          how_.media = { { "cart6", "five.rom", five }, { "cart1", "zero.rom", zero }, { "cart18", "e1.rom", "\x42" } });
	EXPECT_EQ(peek(m, 0xa000), uint8_t(zero[0])) << "slot 0 after start";
	EXPECT_EQ(peek(m, 0xa900), 0xff) << "past a short image";
	// Only 05 of the 25 comes back, so the upper digit is dropped and slot 5 is chosen.
	poke(m, 0xbfff, 0x25);
	EXPECT_EQ(peek(m, 0xbfff), 0x05);
	EXPECT_EQ(std::memcmp(memory_region_base(m, "a000") + 0x5000, five.data(), five.size()), 0);
	for (offs_t a : { 0xa000u, 0xa123u, 0xafffu })
		EXPECT_EQ(peek(m, a), uint8_t(five[a - 0xa000])) << std::hex << a;
	// The image holds 6A here (0x123 * 3 + 1, cut to a byte), so a 00 that got through would show.
	poke(m, 0xa123, 0x00);
	EXPECT_EQ(peek(m, 0xa123), uint8_t(five[0x123])) << "read only";
	EXPECT_EQ(memory_region_base(m, "e000")[0x1000], 0x42);
}

TEST(AtomCartridge, ImageShowsAtA000)
{
	BOOT_ATOM(m, "atom", atom_roms(), how_.media = { { "cart", "c.rom", std::string("\x11\x22\x33", 3) } });
	EXPECT_EQ(peek(m, 0xa000), 0x11);
	EXPECT_EQ(peek(m, 0xa002), 0x33);
	EXPECT_EQ(peek(m, 0xa003), 0xff);
}

/* ----- video ----- */

// The frame's active area (256 x 192 from x 32 and line 25; the snapshot
// starts at line 1) and its border.
bool in_picture(int x, int y) { return x >= 32 && x < 288 && y + 1 >= 25 && y + 1 < 25 + 192; }

// The final.png of `drux atom -video none` on our ROMs.
sys_picture atom_final_picture(const rom_files &roms)
{
	// The checks here are EXPECT and not ASSERT, because ASSERT can't be used in a function that
	// returns a value.
	temp_dir dir;
	for (const auto &rom : roms)
		EXPECT_TRUE(dir.write("atom/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "atom -rompath . "
	                                                "-video none -nosound -nothrottle -seconds_to_run 1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	return sys_png_picture(dir.path() + "/snap/atom/final.png");
}

TEST(AtomVideo, GraphicsModeShowsVideoRam)
{
	const rom_files roms = atom_roms(atomos::high_source(0xf0, 0x00));   // 256 x 192, two colours
	if (roms.empty())
		FAIL() << "our 6502 program did not assemble";
	const sys_picture got = atom_final_picture(roms);
	ASSERT_EQ(got.width, 320);
	ASSERT_EQ(got.height, 239);
	// The border's colour is taken from the frame itself, so the test demands an even border but
	// no particular colour.
	const uint32_t border = got.at(0, 0);
	const sys_picture want = sys_computed_picture(320, 239, [&](int x, int y) {
		if (!in_picture(x, y))
			return border;
		const int row = y + 1 - 25, column = x - 32;
		// 32 bytes make a row. Row 1, column 8 is address 8021, whose byte is 21 + 80 = A1; its
		// top bit is the leftmost pixel, lit green.
		const uint32_t a = 0x8000 + uint32_t(row * 32 + column / 8);
		const uint8_t b = uint8_t((a & 0xff) + (a >> 8));
		return ((b >> (7 - column % 8)) & 1) ? 0x00ff00u : 0x000000u;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

// Spaces, with an inverse space and a byte of six lit blocks first.
const char *const text_screen = R"(
	ldx #0
text:
	lda #$20
	sta $8000,x
	sta $8100,x
	inx
	bne text
	lda #$a0
	sta $8000
	lda #$7f
	sta $8001
)";

TEST(AtomVideo, TextModeTakesInverseAndSemigraphicsFromEachByte)
{
	// The loop in text_screen fills 8000-81FF with spaces, 32 x 16 cells, then changes the first
	// two.
	const rom_files roms = atom_roms(atomos::high_source(0x00, 0x00, text_screen));
	if (roms.empty())
		FAIL() << "our 6502 program did not assemble";
	const sys_picture got = atom_final_picture(roms);
	ASSERT_EQ(got.width, 320);
	// one colour over each cell: 8 x 12 pixels from (32 + 8 x column, 24)
	auto cell_colour = [&](int column) {
		// Gives the cell's colour, or 0 if its pixels differ. A solid black cell gives 0 as well,
		// so the checks against 0 below turn down both.
		const uint32_t first = got.at(32 + 8 * column, 24);
		for (int y = 24; y < 36; y++)
			for (int x = 32 + 8 * column; x < 40 + 8 * column; x++)
				if (got.at(x, y) != first)
					return uint32_t(0);
		return first;
	};
	// Cells 0, 1 and 2 hold A0, 7F and 20. The test asks only that their colours are solid and
	// differ from one another.
	const uint32_t inverse = cell_colour(0), blocks = cell_colour(1), space = cell_colour(2);
	EXPECT_NE(inverse, 0u) << "the inverse space is not one colour";
	EXPECT_NE(blocks, 0u) << "the lit blocks are not one colour";
	EXPECT_NE(space, 0u);
	EXPECT_NE(inverse, space);
	EXPECT_NE(blocks, space);
	EXPECT_NE(blocks, inverse);
}

/* ----- disc ----- */

TEST(AtomDisc, SectorReadThroughThe8271)
{
	BOOT_ATOM(m, "atom", atom_roms(atomos::high_source(0xf0, 0x00, atomos::disc_commands)),
	          how_.media = { { "floppydisk1", "disc.imd", imd_disc() } });
	m.run_seconds(2);
	// Checked before the data: with the command still running, a wrong buffer would say nothing
	// about the sector read.
	ASSERT_EQ(peek(m, 0x70), 0x00) << "the command never ended";
	EXPECT_EQ(peek(m, 0x84), 0x00) << "the result";
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(peek(m, offs_t(0x400 + i)), disc_byte(5, 3, i)) << i;
}

/* ----- the runner ----- */

TEST(AtomProgram, SysrunRunsTheQuickloadToItsStatusByte)
{
	const rom_files roms = atom_roms();
	if (roms.empty())
		FAIL() << "our 6502 program did not assemble";
	temp_dir dir;
	for (const auto &rom : roms)
		ASSERT_TRUE(dir.write("atom/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	// the quickload's run address is the routine that reports done; its data lands on the status byte
	ASSERT_TRUE(dir.write("prog.atm", atm_file(0x0070, 0xc2b2, 4, std::string("\x80\xde\xb0\x61", 4))));
	int status = 0;
	sys_complete_rom_path(dir.path(), "atom -rompath .");
	// The command runs inside the directory because the ROM path and prog.atm are relative to it;
	// 2>&1 brings the error output into the searched text.
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' atom -rompath . -quik prog.atm "
	                                                "-status 70 -png final.png 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
}

} // namespace
