// The Elektor boards on the stand-in ROMs of bkerom.h: the EC-65's CRTC
// picture with its solid cursor, the EC-65K's 65C816 and its blank video
// RAM, the Junior's digits, keypad rows and save state, the SC/MP board's
// digits and the TV Games Computer's 2650.
#include "bkerom.h"
#include "systest.h"

#include "emu/cpu/s2650/s2650dasm.h"
#include "emu/cpu/scmp/scmpdasm.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/render.h"
#include "emu/video/mc6845.h"

#include <gtest/gtest.h>

namespace {

// Runs five Elektor systems on small test programs and checks what each shows or stores. A setup
// function or initializer supplies the ROM bytes, the machine runs for some frames, milliseconds
// or cycles, and the results are read back through byte, the named digit outputs or the frame.
// Most programs leave a marker or counter in RAM, which is checked so that a wrong picture can be
// told from a program that never ran. Reads go through the CPU's program map, so address mirrors
// and unmapped areas behave as they do for the program.
uint8_t byte(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

// The source must fill F000-FFFF to the last byte, vectors included, as nothing is padded here. A
// wrong size is reported but the image is still returned.
std::vector<uint8_t> ec65_rom(asm_target target, const std::string &source)
{
	std::vector<uint8_t> rom = sys_assemble(target, source, 0xf000);
	EXPECT_EQ(rom.size(), 0x1000u);
	return rom;
}

// The EC-65 picture: the font over the video RAM, the cell at cursor solid.
sys_picture ec65_picture(const std::function<uint8_t(int)> &code, int cursor)
{
	const std::vector<uint8_t> font = ec65_chargen();
	return sys_computed_picture(640, 200, [&](int x, int y) {
		// A cell is 8 x 8 pixels with 80 to a row, so cursor 85 is row 1, column 5: x 40-47, y
		// 8-15.
		const int cell = (y / 8) * 80 + x / 8;
		// Characters are 16 bytes apart in the font, of which the first eight are shown. The
		// cursor cell becomes FF whatever its code, which makes it solid.
		const uint8_t pattern = cell == cursor ? 0xff : font[size_t(code(cell) * 16 + y % 8)];
		return ((pattern >> (7 - x % 8)) & 1) ? 0xffffffu : 0u;
	});
}

TEST(Elektor, Records)
{
	struct row
	{
		const char *name, *parent, *description, *year, *maker;
		uint32_t    flags;
	};
	// The parent field ties ec65k to ec65; "0" marks a system that has none.
	const row rows[] = {
		{ "ec65", "0", "EC-65", "1985", "Elektor Electronics", GAME_NOT_WORKING | GAME_NO_SOUND },
		{ "ec65k", "ec65", "EC-65K", "1985", "Elektor Electronics", GAME_NOT_WORKING | GAME_NO_SOUND },
		{ "junior", "0", "Junior Computer", "1980", "Elektor Electronics", GAME_NO_SOUND | GAME_SUPPORTS_SAVE },
		{ "elekscmp", "0", "Elektor SC/MP", "1977", "Elektor Electronics", GAME_NOT_WORKING | GAME_NO_SOUND },
		{ "elektor", "0", "Elektor TV Games Computer", "1979", "Elektor", GAME_NOT_WORKING | GAME_NO_SOUND },
	};
	for (const row &r : rows)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent) << r.name;
		EXPECT_STREQ(driver->description, r.description) << r.name;
		EXPECT_STREQ(driver->year, r.year) << r.name;
		EXPECT_STREQ(driver->manufacturer, r.maker) << r.name;
		EXPECT_EQ(driver->flags, r.flags) << r.name;
	}
	// The choice of BIOS is not among the record's fields checked above, so it is looked up in the
	// XML listing.
	const std::string xml = sys_listxml("junior");
	for (const char *bios : { "name=\"orig\"", "name=\"mod-orig\"", "name=\"2732\"", "Just monitor (2732) " })
		EXPECT_NE(xml.find(bios), std::string::npos) << bios;
}

TEST(Elektor, Ec65DrawsTheVideoRamWithASolidCursor)
{
	sys_setup how;
	how.roms = { { "ec65.ic6", ec65_rom(ASM_6502, ec65_rom_source()) }, { "chargen.ic19", ec65_chargen() } };
	sys_machine m("ec65", how);
	m.run_frames(3);
	// The program writes A5 when it is done; a fatal check here avoids comparing a half-drawn
	// screen.
	ASSERT_EQ(byte(m, 0x0200), 0xa5) << "the stand-in did not finish";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ec65_picture(ec65_video_code, 85)), "");
	EXPECT_EQ(byte(m, 0xe000), 0x00) << "the PIA";
	EXPECT_EQ(byte(m, 0xe120), 0xff) << "unmapped";
}

// The EC-65K reaches no CRTC: the test programs it, and the row routine
// draws from the blank video RAM (code 0 everywhere) with the cursor.
TEST(Elektor, Ec65kDrawsABlankVideoRam)
{
	// CLC and XCE leave the 6502 emulation mode for native mode. The accumulator stays eight bits
	// wide after that switch, so LDA takes a one-byte operand and STA writes just 0200. The .res
	// fills up to FFFA and the three vector words complete the 4 KB.
	const std::string source = "\t.org $f000\n"
	                           "reset:\tsei\n\tclc\n\txce\n\tlda #$5a\n\tsta $0200\n"
	                           "loop:\tinc $0201\n\tjmp loop\n"
	                           "\t.res $fffa - *, $ff\n\t.word reset, reset, reset\n";
	sys_setup how;
	how.roms = { { "ec65k.ic19", ec65_rom(ASM_65816, source) }, { "chargen.ic19", ec65_chargen() } };
	sys_machine m("ec65k", how);
	m.run_frames(1);
	EXPECT_EQ(byte(m, 0x0200), 0x5a);
	// Remembered so that the later read can show the CPU kept looping while the test set up the
	// CRTC.
	const uint8_t count = byte(m, 0x0201);
	running_device *crtc = machine_find_device(m, "mc6845");
	ASSERT_NE(crtc, nullptr);
	const std::vector<uint8_t> regs = ec65_crtc_registers();
	for (size_t r = 0; r < regs.size(); r++)
	{
		// The address register selects which register the next write reaches, so it goes first on
		// each pass.
		mc6845_address_w(crtc, 0, uint8_t(r));
		mc6845_register_w(crtc, 0, regs[r]);
	}
	m.run_frames(2);
	EXPECT_NE(byte(m, 0x0201), count) << "the 65C816 runs on";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ec65_picture([](int) { return 0; }, 85)), "");
	// The value comes from the CPU's side of the map, which explains why the loop above had to
	// call the CRTC device directly.
	EXPECT_EQ(byte(m, 0xe140), 0x00) << "RAM, no CRTC";
}

// With multiplexed false the program stops refreshing its digits, so they can be seen to fade;
// with true it keeps them lit from timer interrupts.
sys_setup junior_setup(bool multiplexed)
{
	sys_setup how;
	how.roms = { { "ess503.ic2", sys_assemble(ASM_6502, junior_rom_source(multiplexed), 0x1c00) } };
	return how;
}

void run_ms(sys_machine &m, int ms)
{
	// The seconds part is 0, so ms has to stay below 1000; the longest run here is 160.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms));
}

TEST(Elektor, JuniorDigitsFadeAndTheRowsRead)
{
	sys_machine m("junior", junior_setup(false));
	run_ms(m, 20);
	ASSERT_EQ(byte(m, 0x0300), 1) << "the stand-in did not write its digits";
	// Segments are driven low, so the output is the pattern with its low seven bits inverted: 40
	// would show as 3F.
	const std::vector<uint8_t> pattern = junior_patterns();
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(output_read_indexed_value("digit", n), pattern[size_t(n)] ^ 0x7f) << "digit" << n;
	// held from here: 0 (row 0), 8 (row 1), F (row 2), and ST of "LINE3"
	for (input_item_id key : { ITEM_ID_0, ITEM_ID_8, ITEM_ID_F, ITEM_ID_F7 })
		m.press(key);
	// This brings the machine to 180 ms, where the digits must still be lit; another 100 ms later
	// they must be dark. The two checks bracket the fade time.
	run_ms(m, 160);
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(output_read_indexed_value("digit", n), pattern[size_t(n)] ^ 0x7f) << "still lit: digit" << n;
	// Keys read active low: 0 clears bit 6 of row 0, and 8 and F clear bit 5 of rows 1 and 2. ST
	// is held as well but must not show in any of the sixteen rows.
	const uint8_t want[16] = { 0xbf, 0xdf, 0xdf, 0xff, 0xff, 0xff, 0xff, 0xff,
		                       0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff };
	for (int row = 0; row < 16; row++)
		EXPECT_EQ(byte(m, offs_t(0x0200 + row)), want[row]) << "row " << row;
	run_ms(m, 100);
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(output_read_indexed_value("digit", n), 0) << "dark 10 ticks after the last refresh: digit" << n;
	// FFFF masked with 1FFF is 1FFF, so the CPU finds its vectors at the top of the ROM at 1C00.
	EXPECT_EQ(byte(m, 0x1fff), byte(m, 0xffff)) << "the 8 KB mask";
	// RST resets the CPU when pressed: the stand-in lights the digits again
	m.press(ITEM_ID_F3);
	// The digits were dark just before, so light now can only come from the program starting over.
	run_ms(m, 60);
	EXPECT_EQ(output_read_indexed_value("digit", 0), pattern[0] ^ 0x7f) << "after RST";
}

TEST(Elektor, JuniorStateRoundTrip)
{
	sys_machine m("junior", junior_setup(true));
	m.run_frames(20);
	// The interrupt count spans two bytes; they are combined because either one alone may be zero
	// at this moment.
	ASSERT_NE(byte(m, 0x0303) | byte(m, 0x0302), 0) << "no timer interrupts";
	// The lambda is the view of the machine that the round trip compares: the first 1 KB of
	// memory, then the six digit outputs, which are not part of that memory.
	expect_state_round_trip(m, 100, [&m]() {
		std::vector<uint8_t> ram;
		for (offs_t a = 0; a < 0x400; a++)
			ram.push_back(byte(m, a));
		for (int n = 0; n < 6; n++)
			ram.push_back(uint8_t(output_read_indexed_value("digit", n)));
		return ram;
	});
	// every digit stays lit with one of the table's patterns
	const std::vector<uint8_t> pattern = junior_patterns();
	for (int n = 0; n < 6; n++)
	{
		// The moment within the refresh cycle is not fixed, so any pattern of the table is
		// accepted for a digit.
		const int32_t shown = output_read_indexed_value("digit", n);
		bool found = false;
		for (uint8_t p : pattern)
			found = found || shown == (p ^ 0x7f);
		EXPECT_TRUE(found) << "digit" << n << ": " << shown;
	}
}

// The digit boards' artwork parses and offers its view.
TEST(Elektor, DigitBoardsShowTheirArtwork)
{
	const struct
	{
		const char *system, *rom, *view;
		size_t      length;
	} rows[] = { { "junior", "ess503.ic2", "Standard", 0x400 }, { "elekscmp", "elbug.001", "Simple LCD", 0x200 } };
	for (const auto &r : rows)
	{
		// The ROM needs only the right name and length here: the loop runs no frames, so its FF
		// contents play no part.
		sys_machine m(r.system, sys_setup{ {}, {}, { { r.rom, std::vector<uint8_t>(r.length, 0xff) } } });
		render_target *target = render_target_alloc(m, nullptr, 0);
		ASSERT_NE(target, nullptr);
		bool found = false;
		// View names are numbered from 0 and a null pointer ends the list.
		for (int index = 0; render_target_get_view_name(target, index) != nullptr; index++)
			found = found || std::string(render_target_get_view_name(target, index)) == r.view;
		// A non-fatal check, so the target is freed even when the view is not found.
		EXPECT_TRUE(found) << r.system << ": view " << r.view;
		render_target_free(target);
	}
}

TEST(Elektor, ScmpBoardWritesItsDigits)
{
	const std::vector<hand_line> program = elekscmp_program();
	// Holds the hand-written bytes against the disassembler before they are run, so a slip in the
	// listing is not mistaken for a fault of the machine.
	hand_check(program, scmp_disassemble);
	sys_machine m("elekscmp", sys_setup{ {}, {}, { { "elbug.001", hand_image(program, 0x200) } } });
	m.run_frames(2);
	EXPECT_EQ(output_read_indexed_value("digit", 7), 0x3f) << "offset 0 drives the last digit";
	EXPECT_EQ(output_read_indexed_value("digit", 0), 0x06);
	EXPECT_EQ(output_read_indexed_value("digit", 4), 0x5b);
	EXPECT_EQ(byte(m, 0x800), 0x00) << "the keyboard reads 0";
	EXPECT_EQ(byte(m, 0x801), 0xaa);
	// 1801 masked with 0FFF is 0801, the RAM byte just read.
	EXPECT_EQ(byte(m, 0x1801), 0xaa) << "the 4 KB mask";
}

TEST(Elektor, TvGamesComputerRunsThe2650)
{
	const std::vector<hand_line> program = elektor_program();
	hand_check(program, s2650_disassemble);
	sys_machine m("elektor", sys_setup{ {}, {}, { { "elektor.rom", hand_image(program, 0x800) } } });
	m.run_frames(2);
	EXPECT_EQ(byte(m, 0x0800), 0x5a);
	// The program copies byte 0 of its ROM to RAM, so 04 here shows that a data read of the ROM
	// works as well as the fetch.
	EXPECT_EQ(byte(m, 0x0801), 0x04) << "the ROM's first byte";
	const uint8_t count = byte(m, 0x0802);
	// A further run has to move the counter at 0802; the marker alone would also pass if the CPU
	// had stopped after storing it.
	m.run_cycles(1001);
	EXPECT_NE(byte(m, 0x0802), count);
	// The write must leave the byte at 04, the same value the program copied earlier.
	memory_write_byte_8le(m.program(), 0x0000, 0x00);
	EXPECT_EQ(byte(m, 0x0000), 0x04) << "ROM";
	const sys_picture black = sys_computed_picture(640, 480, [](int, int) { return 0u; });
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black), "");
}

} // namespace
