// The Apple I: the record and memory map, the keyboard's strobe on CA1, the
// display handshake, the terminal on the screen and the snapshot loader.
// No Apple ROM is free: the machine boots a small monitor of ours, assembled
// here with ca65, that sets up the PIA, echoes keys and runs a program the
// test places at 0300 once it starts with a JMP.
#include "outside_tool.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/apple1.h"
#include "drux/image.h"
#include "emu/machine/pia6821.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// FF00: jmp reset; FF03: echo A on the display.
const char *const monitor_source = R"(
	.setcpu "6502"
	.org $ff00
	jmp reset
echo:
	bit $d012
	bmi echo
	sta $d012
	rts
reset:
	cld
	ldx #$ff
	txs
	lda #$7f
	sta $d012          ; DDR B: PB7 in
	lda #$27           ; C1 rising edge, C2 handshake on write, data selected
	sta $d011
	sta $d013
	lda #0
	sta $0201
loop:
	lda $0300
	cmp #$4c
	bne nojmp
	jmp $0300
nojmp:
	lda $d011
	bpl loop
	lda $d010
	and #$7f
	sta $0200
	inc $0201
	jsr echo
	jmp loop
	.res $fffa - *, $ea
	.word reset, reset, reset
)";

const uint16_t kEcho = 0xff03;

// A character ROM whose glyphs differ: line y of glyph c is a mix of both.
std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x200);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 37 + (i >> 3) * 11 + 1);
	return rom;
}

// The monitor split into the two nibble files, the cassette ROM likewise.
std::map<std::string, std::vector<uint8_t>> apple1_roms(const std::vector<uint8_t> &monitor)
{
	std::vector<uint8_t> high(0x100), low(0x100), chigh(0x100), clow(0x100);
	for (size_t i = 0; i < 0x100; i++)
	{
		high[i] = monitor[i] >> 4;
		low[i] = monitor[i] & 0x0f;
		const uint8_t cassette = uint8_t(i ^ 0x5a);
		chigh[i] = cassette >> 4;
		clow[i] = cassette & 0x0f;
	}
	return { { "apple-a2.a2", high }, { "apple-a1.a1", low }, { "apple-a3.3", chigh }, { "apple-a4.4", clow },
		     { "s2513.d2", char_rom() } };
}

#define BOOT_APPLE1(m, ...)                                                 \
	const std::vector<uint8_t> monitor_ = sys_assemble(ASM_6502, monitor_source, 0xff00); \
	if (monitor_.size() != 0x100)                                          \
		FAIL() << "the monitor is " << monitor_.size() << " bytes, not 256"; \
	sys_setup how_;                                                        \
	how_.roms = apple1_roms(monitor_);                                     \
	how_.options = { __VA_ARGS__ };                                        \
	sys_machine m("apple1", how_)

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

// Runs a program at 0303 by way of the monitor's loop.
void run_program(sys_machine &m, const std::string &source)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, "\t.setcpu \"6502\"\n\t.org $0303\n" + source, 0x0303);
	ASSERT_FALSE(code.empty());
	for (size_t i = 0; i < code.size(); i++)
		poke(m, offs_t(0x0303 + i), code[i]);
	poke(m, 0x0301, 0x03);
	poke(m, 0x0302, 0x03);
	poke(m, 0x0300, 0x4c);
}

// A program printing the bytes given, then setting 0202 to 1.
std::string print_program(const std::vector<uint8_t> &text)
{
	std::string s = "\tldx #0\nl:\tlda text,x\n\tjsr $ff03\n\tinx\n\tcpx #" + std::to_string(text.size()) +
	                "\n\tbne l\n\tlda #1\n\tsta $0202\nh:\tjmp h\ntext:\n";
	for (uint8_t b : text)
		s += "\t.byte " + std::to_string(b) + "\n";
	return s;
}

/* ----- record and memory map ----- */

TEST(Apple1, RecordAndMemoryMap)
{
	BOOT_APPLE1(m, { "ramsize", "8K" });
	const game_driver *d = m->gamedrv;
	ASSERT_NE(d, nullptr);
	EXPECT_STREQ(d->description, "Apple I");
	EXPECT_STREQ(d->year, "1976");
	EXPECT_STREQ(d->manufacturer, "Apple Computer");
	EXPECT_EQ(d->flags, 0x200u);
	// the nibble files make the monitor and the cassette ROM
	EXPECT_EQ(peek(m, 0xff00), 0x4c);
	EXPECT_EQ(peek(m, 0xfffc), monitor_[0xfc]);
	EXPECT_EQ(peek(m, 0xc123), 0x23 ^ 0x5a);
	// 8K of RAM at 0000, RAM at E000, nothing past the RAM
	poke(m, 0x1fff, 0x12);
	poke(m, 0x2000, 0x34);
	poke(m, 0xe800, 0x56);
	EXPECT_EQ(peek(m, 0x1fff), 0x12);
	EXPECT_NE(peek(m, 0x2000), 0x34);
	EXPECT_EQ(peek(m, 0xe800), 0x56);
	// the PIA wherever bit 4 is set in D000-DFFF: its CRA reads back everywhere
	m.run_frames(2);
	for (offs_t a : { 0xd011u, 0xd031u, 0xdff1u, 0xd0f5u })
		EXPECT_EQ(peek(m, a) & 0x3f, 0x27) << std::hex << a;
	EXPECT_NE(peek(m, 0xd001) & 0x3f, 0x27);
}

/* ----- keyboard ----- */

TEST(Apple1, KeyPressStrobesCa1AndTheMonitorEchoesIt)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	apple1_state *s = apple1_get_state(m);
	// shift and control sections, then the later of two new keys wins
	m.press(ITEM_ID_A);
	m.run_frames(2);
	m.press(ITEM_ID_A, false);
	EXPECT_EQ(peek(m, 0x0200), 0x41);
	EXPECT_EQ(peek(m, 0x0201), 1);
	m.press(ITEM_ID_LCONTROL);
	m.press(ITEM_ID_C);
	m.run_frames(2);
	m.release_all();
	EXPECT_EQ(peek(m, 0x0200), 0x03);
	m.press(ITEM_ID_LSHIFT);
	m.press(ITEM_ID_1);
	m.run_frames(2);
	m.release_all();
	EXPECT_EQ(peek(m, 0x0200), 0x21);
	m.run_frames(2);
	m.press(ITEM_ID_B);
	m.press(ITEM_ID_Z);
	m.run_frames(2);
	m.release_all();
	EXPECT_EQ(peek(m, 0x0200), 0x5a);
	EXPECT_EQ(peek(m, 0x0201), 4);
	(void)s;
}

TEST(Apple1, KeyStrobeLastsTenMicroseconds)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	// hold the monitor off the PIA, and take CA1's falling edge
	run_program(m, "h:\tjmp h\n");
	m.run_frames(1);
	running_device *pia = machine_find_device(m, "pia");
	pia6821_w(pia, 1, 0x05);    // CA1 falling edge
	pia6821_r(pia, 0);
	// find the poll that sees the key: the flag rises 10 us after it
	m.press(ITEM_ID_Q);
	const attotime step = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000);
	attotime rose = attotime_never, fell = attotime_never;
	apple1_state *s = apple1_get_state(m);
	for (int i = 0; i < 20000 && attotime_is_never(fell); i++)
	{
		m.run_for(step);
		if (attotime_is_never(rose) && s->key_data == 0x51)
			rose = m.now();
		if (!attotime_is_never(rose) && (pia6821_r(pia, 1) & 0x80))
			fell = m.now();
	}
	ASSERT_FALSE(attotime_is_never(fell));
	const double us = attotime_to_double(attotime_subtract(fell, rose)) * 1e6;
	EXPECT_NEAR(us, 10.0, 1.5);
}

/* ----- display handshake ----- */

TEST(Apple1, DisplayWriteIsBusyUntilTheBeamReachesTheCursorRow)
{
	for (int row : { 0, 5, 23 })
	{
		SCOPED_TRACE(row);
		BOOT_APPLE1(m);
		m.run_frames(2);
		run_program(m, "h:\tjmp h\n");
		m.run_frames(1);
		running_device *pia = machine_find_device(m, "pia");
		running_device *screen = machine_find_device(m, "screen");
		for (int i = 0; i < row; i++)
			pia6821_w(pia, 2, 0x0d);
		m.run_frames(2);
		ASSERT_EQ(apple1_get_state(m)->terminal.cursor, row * 40);
		pia6821_r(pia, 2);    // clear IRQB1
		const attotime ready = video_screen_get_time_until_pos(screen, row * 8, 0);
		pia6821_w(pia, 2, 'A');
		EXPECT_EQ(pia6821_r(pia, 2) & 0x80, 0x80);
		auto at = [&](double us) {
			const attotime d = attotime_make(0, attoseconds_t((us < 0 ? -us : us) * 1e12));
			return us < 0 ? attotime_subtract(ready, d) : attotime_add(ready, d);
		};
		const attotime start = m.now();
		auto run_to = [&](attotime t) { m.run_for(attotime_subtract(t, attotime_subtract(m.now(), start))); };
		run_to(at(-2));
		EXPECT_EQ(pia6821_r(pia, 3) & 0x80, 0) << "CB1 not yet pulsed";
		EXPECT_EQ(pia6821_r(pia, 2) & 0x80, 0x80);
		run_to(at(3));
		EXPECT_EQ(pia6821_r(pia, 3) & 0x80, 0) << "CB1 still low";
		EXPECT_EQ(pia6821_get_output_cb2(pia), 0);
		run_to(at(4));
		EXPECT_EQ(pia6821_r(pia, 3) & 0x80, 0x80) << "CB1 rose";
		EXPECT_EQ(pia6821_r(pia, 2) & 0x80, 0);
	}
}

/* ----- terminal ----- */

// The picture of the cells given (cursor glyph 0 at the cursor when shown).
sys_picture terminal_picture(const std::vector<uint8_t> &cells, int cursor)
{
	const std::vector<uint8_t> rom = char_rom();
	static const int bits[7] = { 4, 3, 2, 1, 0, 7, 7 };
	return sys_computed_picture(280, 192, [&](int x, int y) -> uint32_t {
		const int cell = (y / 8) * 40 + x / 7;
		const int code = (cell == cursor ? 0 : cells[size_t(cell)]) & 0x3f;
		const bool lit = (rom[size_t(code * 8 + y % 8)] >> bits[x % 7]) & 1;
		return lit ? 0xffffffu : 0;
	});
}

TEST(Apple1, TerminalPrintsFoldsWrapsAndScrolls)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	// "ab@" lower case and the at sign; then 41 characters wrap; CRs up to
	// the last row, and a wrap there scrolls
	std::vector<uint8_t> text = { 'a' | 0x80, 'b', '@', 0x07, 0x8d };
	for (int i = 0; i < 41; i++)
		text.push_back(uint8_t('0' + i % 10));
	for (int i = 0; i < 21; i++)
		text.push_back(0x0d);
	for (int i = 0; i < 41; i++)
		text.push_back(uint8_t('A' + i % 26));
	run_program(m, print_program(text));
	for (int i = 0; i < 300 && peek(m, 0x0202) != 1; i++)
		m.run_frames(1);
	ASSERT_EQ(peek(m, 0x0202), 1);

	// what the rows hold after one scroll: the first line went off the top
	std::vector<uint8_t> cells(960, 0x20);
	for (int i = 0; i < 40; i++)
		cells[size_t(i)] = uint8_t('0' + i % 10);   // first 40 digits (row 1, scrolled to 0)
	cells[40] = '0';                                 // the 41st wrapped
	for (int i = 0; i < 40; i++)
		cells[size_t(22 * 40 + i)] = uint8_t(('A' + i % 26) & 0x1f);
	cells[23 * 40] = uint8_t(('A' + 40 % 26) & 0x1f);
	const apple1_terminal &t = apple1_get_state(m)->terminal;
	EXPECT_EQ(t.cursor, 23 * 40 + 1);
	for (int i = 0; i < 960; i++)
		ASSERT_EQ(t.cells[i], cells[size_t(i)]) << "cell " << i;

	// the same before the scroll, from a fresh line: a, b, @ fold
	// to 01, 02, 00 - checked on the screen with the cursor shown
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	const double now = attotime_to_double(m.now());
	const bool shown = int64_t(now / (0.52 / 3)) % 3 != 2;
	sys_picture got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, terminal_picture(cells, shown ? t.cursor : -1)), "");
}

TEST(Apple1, LowerCaseAndAtSign)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	run_program(m, print_program({ 'a', 'z' | 0x80, '@', '[', ' ', '?', 0x01 }));
	for (int i = 0; i < 60 && peek(m, 0x0202) != 1; i++)
		m.run_frames(1);
	const apple1_terminal &t = apple1_get_state(m)->terminal;
	const uint16_t want[] = { 0x01, 0x1a, 0x00, 0x1b, 0x20, 0x3f, 0x20 };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(t.cells[i], want[i]) << i;
	EXPECT_EQ(t.cursor, 6);
}

TEST(Apple1, CursorShowsTwoThirdsOfAHalfSecondCycle)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	std::vector<uint8_t> cells(960, 0x20);
	// sample frames through two cycles: glyph 0 at the cursor two thirds of the time
	int shown = 0, frames = 0;
	while (attotime_to_double(m.now()) < 1.2)
	{
		m.run_frames(1);
		const double now = attotime_to_double(m.now());
		const sys_picture got = sys_frame(m);
		const bool on = got == terminal_picture(cells, 0);
		const bool off = got == terminal_picture(cells, -1);
		ASSERT_TRUE(on || off) << now;
		shown += on;
		frames++;
		const double phase = std::fmod(now, 0.52);
		if (phase > 0.36 && phase < 0.50)
		{
			EXPECT_TRUE(off) << now;
		}
		if (phase > 0.02 && phase < 0.33)
		{
			EXPECT_TRUE(on) << now;
		}
	}
	EXPECT_NEAR(double(shown) / frames, 2.0 / 3.0, 0.05);
}

// From outside: a snapshot given on the command line prints through the
// monitor, and the program's final snapshot shows the terminal.
TEST(Apple1, FinalPictureFromTheCommandLine)
{
	const std::vector<uint8_t> monitor = sys_assemble(ASM_6502, monitor_source, 0xff00);
	if (monitor.size() != 0x100)
		FAIL() << "the monitor is " << monitor.size() << " bytes, not 256";
	const std::vector<uint8_t> code = sys_assemble(
	    ASM_6502, "\t.setcpu \"6502\"\n\t.org $0300\n\tjmp $0303\n" + print_program({ 'h', 'i', '@', 0x8d, '1' }),
	    0x0300);
	ASSERT_FALSE(code.empty());
	temp_dir dir;
	for (const auto &rom : apple1_roms(monitor))
		ASSERT_TRUE(dir.write("apple1/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(dir.write("prog.snp", std::string("LOAD:\x03\x00" "DATA:", 12) + std::string(code.begin(), code.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "apple1 -rompath . "
	                                                "-snapshot prog.snp -video none -nothrottle -seconds_to_run 2",
	                                            &status);
	ASSERT_EQ(WEXITSTATUS(status), 0) << out;
	std::vector<uint8_t> cells(960, 0x20);
	cells[0] = 0x08;   // h, i and @ fold to 08, 09 and 00
	cells[1] = 0x09;
	cells[2] = 0x00;
	cells[40] = '1';
	const sys_picture got = sys_png_picture(dir.path() + "/snap/apple1/final.png");
	// the cursor (glyph 0) after the 1, shown or not by the blink's phase
	const bool on = sys_picture_difference(got, terminal_picture(cells, 41)).empty();
	const bool off = sys_picture_difference(got, terminal_picture(cells, -1)).empty();
	EXPECT_TRUE(on || off) << sys_picture_difference(got, terminal_picture(cells, -1));
}

/* ----- snapshots ----- */

std::string snp(uint16_t load, size_t length, uint8_t fill = 0x77)
{
	std::string file = "LOAD:";
	file += char(load >> 8);
	file += char(load & 0xff);
	file += "DATA:";
	file += std::string(length, char(fill));
	return file;
}

struct snapshot_case
{
	const char *what;
	std::string file;
	int result;
	const char *message;   // in the log, or null
};

TEST(Apple1, SnapshotLoaderChecksBeforeWriting)
{
	BOOT_APPLE1(m, { "ramsize", "8K" });
	m.run_frames(2);
	const char *fit = "apple1 - Snapshot won't fit in this memory configuration;\nneeds memory from $";
	const char *header = "apple1 - Snapshot Header is in incorrect format - needs to be LOAD:xxyyDATA:\n";
	std::string wrong = snp(0x0300, 4);
	wrong[7] = 'd';
	const snapshot_case cases[] = {
		{ "empty at 0300", snp(0x0300, 0), 0, nullptr },
		{ "empty at 0000 wraps to FFFF", snp(0x0000, 0), 1, "needs memory from $0000 to $FFFF.\n" },
		{ "truncated", std::string("LOAD:\x03\x00" "DATA", 11), 1, header },
		{ "wrong header", wrong, 1, header },
		{ "64K at 0300 wraps in 16 bits", snp(0x0300, 0x10000), 1, "needs memory from $0300 to $FFFF.\n" },
		{ "past the 8K", snp(0x1ff0, 0x20), 1, fit },
		{ "below E000 ending inside E000-EFFF", snp(0x1000, 0xd000), 1, fit },
		{ "reaching F000", snp(0xe000, 0x1001), 1, "needs memory from $E000 to $F000.\n" },
	};
	for (const snapshot_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		for (offs_t a = 0; a < 0x2000; a++)
			poke(m, a, 0);
		for (offs_t a = 0xe000; a < 0xf000; a++)
			poke(m, a, 0);
		std::ofstream(m.path("s.snp"), std::ios::binary) << c.file;
		running_device *image = machine_find_device(m, "snapshot");
		ASSERT_EQ(image_load_existing(image, m.path("s.snp").c_str()), 0) << image_error(image);
		m.clear_log();
		EXPECT_EQ(apple1_snapshot_load(image, "snp", int(c.file.size())), c.result);
		if (c.message != nullptr)
		{
			EXPECT_NE(m.log().find(c.message), std::string::npos) << m.log();
			EXPECT_NE(std::string(image_error(image)).find(c.message), std::string::npos) << image_error(image);
		}
		image_unload(image);
		size_t written = 0;
		for (offs_t a = 0; a < 0x2000; a++)
			written += peek(m, a) != 0;
		for (offs_t a = 0xe000; a < 0xf000; a++)
			written += peek(m, a) != 0;
		EXPECT_EQ(written, 0u);
	}
}

TEST(Apple1, SnapshotLoadsIntoRamAndAtE000)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	const struct { uint16_t load; size_t length; } cases[] = { { 0x0280, 0x20 }, { 0xbff0, 0x10 }, { 0xe000, 0x1000 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.load);
		std::string file = snp(c.load, c.length);
		for (size_t i = 0; i < c.length; i++)
			file[12 + i] = char(i * 7 + 3);
		std::ofstream(m.path("s.snp"), std::ios::binary) << file;
		running_device *image = machine_find_device(m, "snapshot");
		ASSERT_EQ(image_load_existing(image, m.path("s.snp").c_str()), 0);
		m.run_frames(1);
		for (size_t i = 0; i < c.length; i++)
			ASSERT_EQ(peek(m, offs_t(c.load + i)), uint8_t(i * 7 + 3)) << i;
	}
}

/* ----- cassette card ----- */

TEST(Apple1, CassetteCardTogglesAndReadsItsRom)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	apple1_state *s = apple1_get_state(m);
	const int before = s->flipflop;
	EXPECT_EQ(peek(m, 0xc010), 0x10 ^ 0x5a);
	EXPECT_EQ(s->flipflop, before ^ 1);
	poke(m, 0xc000, 0);
	EXPECT_EQ(s->flipflop, before);
	// no tape: the input is not above 0, so bit 0 stays
	EXPECT_EQ(peek(m, 0xc081), 0x81 ^ 0x5a);
}

} // namespace

namespace {

TEST(Apple1, SaveStateRestoresTheTerminalAndRam)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	run_program(m, print_program({ 'H', 'I', 0x0d, 'X' }));
	m.run_frames(5);
	ASSERT_EQ(peek(m, 0x0202), 1);
	const apple1_terminal &t = apple1_get_state(m)->terminal;
	const std::vector<uint16_t> cells(t.cells, t.cells + 960);
	const int cursor = t.cursor;
	const std::vector<uint8_t> ram = sys_main_ram(m);
	ASSERT_TRUE(save_state(m, "a1"));
	m.press(ITEM_ID_F2);    // Clear
	m.run_frames(3);
	m.release_all();
	poke(m, 0x0202, 0);
	EXPECT_EQ(apple1_get_state(m)->terminal.cursor, 0);
	ASSERT_TRUE(load_state(m, "a1"));
	EXPECT_EQ(std::vector<uint16_t>(t.cells, t.cells + 960), cells);
	EXPECT_EQ(t.cursor, cursor);
	EXPECT_EQ(sys_main_ram(m), ram);
}

} // namespace

namespace {

TEST(Apple1, ResetAndClearKeys)
{
	BOOT_APPLE1(m);
	m.run_frames(2);
	run_program(m, "h:\tjmp h\n");
	m.run_frames(1);
	running_device *pia = machine_find_device(m, "pia");
	const apple1_terminal &t = apple1_get_state(m)->terminal;
	pia6821_w(pia, 2, 'A');
	EXPECT_EQ(t.cells[0], 0x01);
	// Clear empties the screen and, while held, drops display output
	m.press(ITEM_ID_F2);
	m.run_frames(2);
	EXPECT_EQ(t.cells[0], 0x20);
	EXPECT_EQ(t.cursor, 0);
	pia6821_w(pia, 2, 'B');
	EXPECT_EQ(t.cells[0], 0x20);
	m.release_all();
	m.run_frames(2);
	// Reset resets the PIA and holds the 6502 until released
	poke(m, 0x0300, 0);
	m.press(ITEM_ID_F12);
	m.run_frames(2);
	EXPECT_EQ(pia6821_r(pia, 1) & 0x3f, 0);
	m.run_frames(2);
	EXPECT_EQ(pia6821_r(pia, 1) & 0x3f, 0) << "the 6502 is held in reset";
	m.release_all();
	m.run_frames(2);
	EXPECT_EQ(pia6821_r(pia, 1) & 0x3f, 0x27) << "the monitor ran again";
}

} // namespace
