// The TX-0 systems: programs of ours (words assembled by hand, read back
// through our disassembler) read in from paper tapes written here, the
// console keys and toggle switches, the typewriter keyboard and printer,
// the point display and the I/O timings, the punch and typewriter logs,
// tapes that end early, and the screen: console lamps, paper and CRT.
#include "systest.h"
#include "tx0tape.h"

#include "drux/drivers/tx0.h"
#include "drux/image.h"
#include "emu/cpu/tx0/tx0.h"
#include "emu/cpu/tx0/tx0dasm.h"
#include "emu/emupal.h"
#include "emu/video/crt.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace tx0prog;

std::string disassemble(uint32_t w)
{
	const uint8_t bytes[4] = { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
	char text[DASM_BUFFER_SIZE];
	tx0_64kw_dasm(nullptr, text, 0, bytes, bytes, 0);
	return text;
}

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t reg(sys_machine &m, int r) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r)); }
void set_reg(sys_machine &m, int r, uint32_t v) { cpu_write_register(m.cpu(), CPUINFO_REGISTER + r, v); }
uint32_t word(sys_machine &m, uint32_t w) { return memory_read_dword_32be(m.program(), offs_t(w) << 2); }
void put(sys_machine &m, uint32_t w, uint32_t v) { memory_write_dword_32be(m.program(), offs_t(w) << 2, v); }
tx0_driver_state *state(sys_machine &m) { return tx0_get_state(m); }
attotime seconds(double s) { return attotime_make(0, attoseconds_t(s * 1e18)); }

// The words at 0100 and the machine started there, without tape.
void start_at(sys_machine &m, const std::vector<uint32_t> &words, uint32_t at = 0100)
{
	for (size_t i = 0; i < words.size(); i++)
		put(m, at + uint32_t(i), words[i]);
	set_reg(m, TX0_PC, at);
	set_reg(m, TX0_RUN, 1);
}

sys_setup with_tape(const std::string &tape)
{
	sys_setup how;
	how.media = { { "punchtape1", "prog.tap", tape } };
	return how;
}

// Host keys held for two frames and released for two.
void tap(sys_machine &m, std::initializer_list<input_item_id> keys)
{
	for (input_item_id key : keys)
		m.press(key);
	m.run_frames(2);
	for (input_item_id key : keys)
		m.press(key, false);
	m.run_frames(2);
}

uint16_t paper(sys_machine &m, int x, int y) { return *bitmap_addr16(state(m)->typewriter_bitmap, y, x); }

// The ink of a glyph of the console font at (x, y) of the paper: each pixel
// black (pen 78) where the font row has it.
bool inked(sys_machine &m, char c, int x, int y = 152)
{
	const uint8_t *font = memory_region_base(m, "gfx1") + 8 * (c - 32);
	for (int row = 0; row < 8; row++)
		for (int col = 0; col < 6; col++)
			if (((font[row] >> (7 - col)) & 1) != (paper(m, x + col, y + row) == 78))
				return false;
	return true;
}

bool blank_paper(sys_machine &m, int x0, int x1, int y0, int y1)
{
	for (int y = y0; y <= y1; y++)
		for (int x = x0; x <= x1; x++)
			if (paper(m, x, y) != 70)
				return false;
	return true;
}

sys_picture crop(const sys_picture &p, int x0, int y0, int w, int h)
{
	return sys_computed_picture(w, h, [&](int x, int y) { return p.at(x0 + x, y0 + y); });
}

/* ----- records ----- */

TEST(Tx0Record, BothRecordsTheirMemoryAndImageDevices)
{
	struct row { const char *name, *parent, *description, *year; uint32_t last_word, ram_bytes; };
	const row rows[] = {
		{ "tx0_64kw", "0", "TX-0 original demonstrator (64 kWords of RAM)", "1956", 0xffff, 0x40000 },
		{ "tx0_8kw", "tx0_64kw", "TX-0 upgraded system (8 kWords of RAM)", "1962", 0x1fff, 0x8000 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "MIT");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND));
		sys_listxml(r.name);

		sys_machine m(r.name);
		EXPECT_EQ(m.cpu()->clock, 166667u);
		EXPECT_STREQ(device_get_info_string(m.cpu(), DEVICE_INFO_NAME), "TX-0");
		EXPECT_EQ(memory_region_size(m, "maincpu"), r.ram_bytes);
		EXPECT_EQ(memory_region_size(m, "gfx1"), 0x400u);
		EXPECT_EQ(word(m, r.last_word) & 0x3ffff, 0x3ffffu) << "RAM starts as all ones";
		put(m, r.last_word, 0123456);
		EXPECT_EQ(word(m, r.last_word), 0123456u);
		struct image { const char *tag, *name; int readable, writeable, creatable; } images[] = {
			{ "reader", "TX-0 Tape Reader", 1, 0, 0 },
			{ "punch", "TX-0 Tape Puncher", 0, 1, 1 },
			{ "typewriter", "TX-0 Typewriter Output", 0, 1, 1 },
		};
		for (const image &i : images)
		{
			running_device *device = machine_find_device(m, i.tag);
			ASSERT_NE(device, nullptr) << i.tag;
			EXPECT_EQ(device_config_get_info_int(device->baseconfig, IMAGE_INFO_READABLE), i.readable) << i.tag;
			EXPECT_EQ(device_config_get_info_int(device->baseconfig, IMAGE_INFO_WRITEABLE), i.writeable) << i.tag;
			EXPECT_EQ(device_config_get_info_int(device->baseconfig, IMAGE_INFO_CREATABLE), i.creatable) << i.tag;
			EXPECT_STREQ(device_config_get_info_string(device->baseconfig, DEVICE_INFO_NAME), i.name);
		}
	}
}

TEST(Tx0Program, HandAssembledWordsReadBackThroughTheDisassembler)
{
	EXPECT_EQ(disassemble(sto(0200)), "sto 0000200");
	EXPECT_EQ(disassemble(add(0201)), "add 0000201");
	EXPECT_EQ(disassemble(trn(0100)), "trn 0000100");
	EXPECT_EQ(disassemble(opr(CLA | COM)), "opr 0140040");
	EXPECT_EQ(disassemble(opr(DIS)), "opr 0002000");
	EXPECT_EQ(disassemble(opr(R3L)), "opr 0003000");
}

/* ----- paper tape ----- */

// Read in through the console (control panel key with "read in"), as an
// operator does; the program reads one line and then three more lines.
TEST(Tx0Tape, ReadInLoadsAndStartsAProgramThatReadsOneAndThreeLines)
{
	const std::vector<uint32_t> program = {
		opr(CLA), opr(R1L), sto(0200), opr(CLA), opr(R3L), sto(0201), opr(HLT),
	};
	// the program's own tape follows, with blank lines the reader passes by
	const std::string data = std::string("\x00\x41\x00", 3) + lines(0543210).substr(0, 2) + std::string(1, '\0') +
	                         lines(0543210).substr(2);
	sys_machine m("tx0_64kw", with_tape(read_in_tape(0100, program, 0100) + data));
	m.run_frames(1);
	EXPECT_EQ(reg(m, TX0_RIM), 1u) << "a tape at power-on is read in";

	// the operator's way: stop, then read in again from the tape's start;
	// the 8 kWord system runs the same words (its CPU is the 64 kWord one)
	for (const char *system : { "tx0_64kw", "tx0_8kw" })
	{
		SCOPED_TRACE(system);
		sys_machine op(system, with_tape(read_in_tape(0100, program, 0100) + data));
		running_device *reader = machine_find_device(op, "reader");
		tap(op, { ITEM_ID_LCONTROL, ITEM_ID_P });
		EXPECT_EQ(reg(op, TX0_RIM), 0u);
		image_file_seek(reader, 0, SEEK_SET);
		tap(op, { ITEM_ID_LCONTROL, ITEM_ID_ENTER });
		op.run_seconds(1);
		for (size_t i = 0; i < program.size(); i++)
			EXPECT_EQ(word(op, 0100 + uint32_t(i)), program[i]) << i;
		EXPECT_EQ(word(op, 0200), 0x20000u) << "one line: bit 0 to AC bit 17";
		EXPECT_EQ(word(op, 0201), 0543210u) << "three lines";
		EXPECT_EQ(reg(op, TX0_PC), 0107u);
		EXPECT_EQ(image_file_tell(reader), image_file_length(reader));
	}
}

// A tape that ends inside a word: the reader stops with the request
// pending, nothing is stored from the partial word, and the CPU waits.
TEST(Tx0Tape, ATapeEndingMidWordLeavesTheReadPending)
{
	const std::string whole = std::string(4, '\0') + lines(sto(0300)) + lines(0777000) + lines(sto(0301)) +
	                          lines(0123456);
	for (size_t cut : { whole.size() - 1, whole.size() - 2, whole.size() - 3, whole.size() - 5, size_t(5) })
	{
		SCOPED_TRACE(cut);
		sys_machine m("tx0_64kw", with_tape(whole.substr(0, cut)));
		m.run_seconds(1);
		EXPECT_EQ(reg(m, TX0_RIM), 1u);
		EXPECT_EQ(state(m)->reader_active, 1);
		EXPECT_EQ(state(m)->reader_motor_on, 0);
		EXPECT_EQ(word(m, 0300), cut >= 4 + 6 ? 0777000u : 0xffffffffu);
		EXPECT_EQ(word(m, 0301), 0xffffffffu);
		running_device *reader = machine_find_device(m, "reader");
		EXPECT_EQ(image_file_tell(reader), cut);
		m.run_seconds(1);
		EXPECT_EQ(image_file_tell(reader), cut);
	}
	// without any tape a read waits the same way, until a tape is mounted
	sys_machine bare("tx0_64kw");
	start_at(bare, { opr(CLA), opr(R3L), sto(0200), opr(HLT) });
	bare.run_frames(10);
	EXPECT_EQ(reg(bare, TX0_IOH), 1u);
	EXPECT_EQ(word(bare, 0200), 0xffffffffu);
	ASSERT_TRUE(bare.scratch().write("late.tap", lines(0246135)));
	ASSERT_EQ(image_load(machine_find_device(bare, "reader"), bare.path("late.tap").c_str(), 0, 0, nullptr), 0);
	bare.run_frames(2);
	EXPECT_EQ(word(bare, 0200), 0246135u);
}

TEST(Tx0Tape, PunchAndTypewriterLogsGetOneBytePerCommand)
{
	sys_machine m("tx0_64kw");
	ASSERT_EQ(image_create(machine_find_device(m, "punch"), m.path("out.tap").c_str(), nullptr, nullptr), 0);
	ASSERT_EQ(image_create(machine_find_device(m, "typewriter"), m.path("out.typ").c_str(), nullptr, nullptr), 0);
	start_at(m, { opr(CLA), add(0200), opr(P6H), opr(P7H), opr(PRT), opr(CLA), add(0201), opr(PRT), opr(HLT) });
	put(m, 0200, code_ac(06));
	put(m, 0201, code_ac(051));
	m.run_seconds(1);
	m.exit();
	EXPECT_EQ(read_file(m.path("out.tap")), std::string("\x06\x46", 2));
	EXPECT_EQ(read_file(m.path("out.typ")), std::string("\x06\x29", 2));
}

/* ----- I/O commands ----- */

TEST(Tx0Io, CommandsCompleteAfterTheirTimes)
{
	struct row { uint32_t order; emu_timer *tx0_driver_state::*timer; double seconds; };
	const row rows[] = {
		{ DIS, &tx0_driver_state::display_timer, 50e-6 },
		{ PRT, &tx0_driver_state::print_timer, 0.1 },
		{ P6H, &tx0_driver_state::punch_timer, 0.0158 },
		{ P7H, &tx0_driver_state::punch_timer, 0.0158 },
	};
	const double cycle = 1.0 / 166667;
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.order);
		sys_machine m("tx0_64kw");
		start_at(m, { opr(CLA), opr(r.order), opr(HLT) });
		int cycles = 0;
		while (reg(m, TX0_IOH) == 0 && cycles++ < 100)
			m.run_cycles(1);
		ASSERT_EQ(reg(m, TX0_PC), 0102u);
		const double left = attotime_to_double(timer_remaining(state(m)->*r.timer));
		EXPECT_NEAR(left, r.seconds, 2 * cycle);
		m.run_for(seconds(left - 2 * cycle));
		EXPECT_EQ(reg(m, TX0_IOH), 1u) << "still waiting";
		m.run_for(seconds(4 * cycle));
		EXPECT_EQ(reg(m, TX0_PC), 0103u) << "went on to the halt";
	}
}

TEST(Tx0Io, DisplayedPointsScaleToTheWindow)
{
	struct row { uint32_t ac; int column, line; };   // line counted from the top; -1: dropped
	const row rows[] = {
		{ 0, 0, 511 },
		{ 0777777, -1, -1 },
		{ point(255, 511), 255, -1 },
		{ point(510, 1), 510, 510 },
		{ point(256, 256), 256, 511 - 256 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.ac);
		sys_machine m("tx0_64kw");
		// adding 0777777 gives +0: minus zero is made by complementing
		if (r.ac == 0777777)
			start_at(m, { opr(CLA | COM), opr(DIS), opr(HLT) });
		else
			start_at(m, { opr(CLA), add(0200), opr(DIS), opr(HLT) });
		put(m, 0200, r.ac);
		m.run_cycles(20);
		ASSERT_EQ(reg(m, TX0_IOH), 1u);
		int lit = 0;
		for (int line = 0; line < 512; line++)
			lit += crt_line_length(line);
		if (r.line < 0)
			EXPECT_EQ(lit, 0);
		else
		{
			EXPECT_EQ(lit, 1);
			EXPECT_NE(crt_point_intensity(r.column, r.line), -1);
		}
	}
}

/* ----- console and keyboard ----- */

TEST(Tx0Console, EditingWrapsAndSelectsTheToggleRegister)
{
	sys_machine m("tx0_64kw");
	m.press(ITEM_ID_LCONTROL);
	tap(m, { ITEM_ID_UP });
	EXPECT_EQ(state(m)->tsr_index, 17);
	tap(m, { ITEM_ID_DOWN });
	EXPECT_EQ(state(m)->tsr_index, 0);

	// CM and LR switches do nothing for TBR and TAC
	tap(m, { ITEM_ID_A, ITEM_ID_SLASH });
	tap(m, { ITEM_ID_DOWN });
	tap(m, { ITEM_ID_A, ITEM_ID_SLASH });
	EXPECT_EQ(reg(m, TX0_CM_SEL), 0u);
	EXPECT_EQ(reg(m, TX0_LR_SEL), 0u);

	// index 5 is TSS03: switch 0 inverts bit 17 on the press only
	for (int i = 0; i < 4; i++)
		tap(m, { ITEM_ID_DOWN });
	ASSERT_EQ(state(m)->tsr_index, 5);
	m.press(ITEM_ID_S);
	m.run_frames(2);
	EXPECT_EQ(reg(m, TX0_TSS00 + 3), 0x20000u);
	m.press(ITEM_ID_S, false);
	m.run_frames(2);
	EXPECT_EQ(reg(m, TX0_TSS00 + 3), 0x20000u);
	tap(m, { ITEM_ID_S, ITEM_ID_STOP });   // switches 0 and 17
	EXPECT_EQ(reg(m, TX0_TSS00 + 3), 1u);
	tap(m, { ITEM_ID_A, ITEM_ID_SLASH });
	EXPECT_EQ(reg(m, TX0_CM_SEL), 8u);
	EXPECT_EQ(reg(m, TX0_LR_SEL), 8u);

	// stop-on-cycle and CM select flip; restart runs
	tap(m, { ITEM_ID_Q, ITEM_ID_W, ITEM_ID_E });
	EXPECT_EQ(reg(m, TX0_STOP_CYC0), 1u);
	EXPECT_EQ(reg(m, TX0_STOP_CYC1), 1u);
	EXPECT_EQ(reg(m, TX0_GBL_CM_SEL), 0u);
	put(m, 0, opr(HLT));
	tap(m, { ITEM_ID_O });
	EXPECT_EQ(reg(m, TX0_RUN), 0u) << "stopped at once by the cycle switches";
	EXPECT_EQ(reg(m, TX0_PC), 1u);
}

TEST(Tx0Keyboard, AKeyLoadsLiveRegisterAndEchoesLowerCase)
{
	sys_machine m("tx0_64kw");
	tap(m, { ITEM_ID_A });
	EXPECT_EQ(reg(m, TX0_LR), 0x20048u);
	EXPECT_TRUE(inked(m, 'a', 1));
	EXPECT_EQ(state(m)->typewriter_column, 1);

	// two keys in one frame: the lower port's; the other needs a new press
	m.press(ITEM_ID_T);   // TWR2 bit 0: code 040
	m.press(ITEM_ID_E);   // TWR0 bit 2: code 02
	m.run_frames(2);
	EXPECT_EQ(reg(m, TX0_LR), 0x20000u | 0x08u) << "E";
	EXPECT_EQ(state(m)->typewriter_column, 2);
	m.run_frames(2);
	EXPECT_EQ(state(m)->typewriter_column, 2) << "T lost while held";
	m.release_all();
	m.run_frames(2);
	tap(m, { ITEM_ID_T });
	EXPECT_EQ(reg(m, TX0_LR), 0x20000u | 0x8000u) << "T";

	// with the control panel key held the keyboard is not read
	tap(m, { ITEM_ID_LCONTROL, ITEM_ID_Y });
	EXPECT_EQ(state(m)->typewriter_column, 3);
}

/* ----- the screen ----- */

TEST(Tx0Screen, TypewriterColumnsScrollTabsAndCase)
{
	sys_machine m("tx0_64kw");
	tx0_driver_state *s = state(m);
	for (int i = 0; i < 80; i++)
		tx0_typewriter_drawchar(m, 076);   // "0"
	EXPECT_TRUE(inked(m, '0', 8 * 79 + 1));
	tx0_typewriter_drawchar(m, 06);   // "a": scrolls first
	EXPECT_EQ(s->typewriter_column, 1);
	EXPECT_TRUE(inked(m, 'a', 1));
	EXPECT_TRUE(blank_paper(m, 8, 639, 152, 159));
	EXPECT_TRUE(inked(m, '0', 8 * 79 + 1, 144)) << "the full line moved up a row";

	s->typewriter_column = 78;
	tx0_typewriter_drawchar(m, 045);
	EXPECT_EQ(s->typewriter_column, 80);
	tx0_typewriter_drawchar(m, 076);   // scrolls first
	EXPECT_EQ(s->typewriter_column, 1);
	EXPECT_TRUE(inked(m, '0', 1));
	EXPECT_TRUE(inked(m, 'a', 1, 144));
	s->typewriter_column = 80;
	tx0_typewriter_drawchar(m, 045);
	EXPECT_EQ(s->typewriter_column, 88);
	tx0_typewriter_drawchar(m, 051);   // return: column 0, a line feed
	EXPECT_EQ(s->typewriter_column, 0);
	EXPECT_TRUE(blank_paper(m, 0, 639, 152, 159));

	// backspace overprints: both inks stay
	tx0_typewriter_drawchar(m, 05);   // "|"
	tx0_typewriter_drawchar(m, 043);
	tx0_typewriter_drawchar(m, 071);  // upper case
	tx0_typewriter_drawchar(m, 05);   // "_"
	EXPECT_EQ(paper(m, 1 + 2, 152), 78) << "bar";
	for (int x = 1; x < 7; x++)
		EXPECT_EQ(paper(m, x, 159), 78) << "underscore";
	tx0_typewriter_drawchar(m, 03);   // upper-case 03: blank
	EXPECT_EQ(s->typewriter_column, 2);
	EXPECT_TRUE(blank_paper(m, 9, 16, 152, 159));
	for (int code : { 020, 061, 077 })
		tx0_typewriter_drawchar(m, code);
	tx0_typewriter_drawchar(m, 075);  // lower case
	tx0_typewriter_drawchar(m, 076);
	EXPECT_EQ(s->typewriter_column, 3);
	EXPECT_TRUE(inked(m, '0', 17));
}

TEST(Tx0Screen, ConsoleLampsAndSwitchesFollowTheRegisters)
{
	sys_machine m("tx0_64kw");
	set_reg(m, TX0_MBR, 0x20001);
	set_reg(m, TX0_CM_SEL, 8);
	set_reg(m, TX0_TSS00 + 3, 0x20000);
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 896);
	const uint32_t on = 0xff00ff00u, off = 0xff004000u, white = 0xffffffffu, black = 0xff000000u;
	auto lamp_at = [&](int x, int y) { return frame.at(TX0_PANEL_X + x + 3, y + 3); };
	EXPECT_EQ(lamp_at(24, 40), on) << "MBR bit 17";
	EXPECT_EQ(lamp_at(32, 40), off);
	EXPECT_EQ(lamp_at(160, 40), on) << "MBR bit 0";
	EXPECT_EQ(frame.at(TX0_PANEL_X + 24, 40), black) << "the lamp's ring";
	// an up switch has white in its top row, a down one in its bottom row
	auto up = [&](int x, int y) { return frame.at(TX0_PANEL_X + x + 3, y) == white && frame.at(TX0_PANEL_X + x + 3, y + 7) == black; };
	auto down = [&](int x, int y) { return frame.at(TX0_PANEL_X + x + 3, y) == black && frame.at(TX0_PANEL_X + x + 3, y + 7) == white; };
	EXPECT_TRUE(up(16, 160)) << "CMSEL bit 3";
	EXPECT_TRUE(down(16, 152));
	EXPECT_TRUE(up(24, 160)) << "TSS03 switch 0";
	EXPECT_TRUE(down(32, 160));
	EXPECT_TRUE(up(192, 24)) << "GBLCMSEL after reset";
	EXPECT_EQ(frame.at(TX0_PANEL_X + 188, 8), white);
	EXPECT_EQ(frame.at(TX0_PANEL_X + 188, 256), black);
}

TEST(Tx0Screen, AFreshPointFadesThroughThePhosphorToBlack)
{
	sys_machine m("tx0_64kw");
	colortable_t *table = static_cast<colortable_t *>(m->colortable);
	struct level { int pen; uint32_t rgb; };
	for (const level &l : { level{ 68, 0xccccffu }, level{ 67, 0xbdbdcdu }, level{ 64, 0x98986du }, level{ 60, 0x747431u },
	                        level{ 50, 0x40400bu }, level{ 34, 0x191903u }, level{ 10, 0x060601u }, level{ 2, 0x040400u },
	                        level{ 1, 0x040400u }, level{ 0, 0u } })
		EXPECT_EQ(colortable_palette_get_color(table, uint32_t(l.pen)) & 0xffffffu, l.rgb) << l.pen;

	start_at(m, { opr(CLA), add(0200), opr(DIS), opr(HLT) });
	put(m, 0200, point(100, 100));
	const int x = 100 * 512 / 511, y = 511 - 100 * 512 / 511;
	m.run_frames(1);
	EXPECT_EQ(sys_frame(m).at(x, y), 0xffccccffu);
	for (int pen = 67; pen >= 0; pen--)
	{
		m.run_frames(1);
		ASSERT_EQ(*bitmap_addr16(state(m)->crt_bitmap, y, x), pen);
	}
	EXPECT_EQ(sys_frame(m).at(x, y), 0xff000000u);
	EXPECT_EQ(crt_point_intensity(x, y), -1);
}

// A display program of ours read in from tape by the program as a user runs
// it: the last frame's CRT window and paper equal the pictures computed here.
TEST(Tx0Screen, ADisplayProgramsLastFrameIsThePictureComputed)
{
	const std::vector<std::pair<int, int>> points = { { 0, 0 }, { 10, 20 }, { 300, 100 }, { 510, 510 } };
	const std::vector<int> codes = { 076, 05, 071, 05 };   // "0", "|", upper case, "_"
	temp_dir dir;
	ASSERT_TRUE(dir.write("disp.tap", read_in_tape(0100, display_program(0100, points, codes), 0100)));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "tx0_64kw -punchtape1 disp.tap -video none -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture frame = sys_png_picture(dir.path() + "/snap/tx0_64kw/final.png");
	ASSERT_EQ(frame.width, 896);

	const sys_picture crt = sys_computed_picture(512, 512, [&](int x, int y) {
		for (const auto &p : points)
			if (x == p.first * 512 / 511 && y == 511 - p.second * 512 / 511)
				return 0xccccffu;
		return 0u;
	});
	EXPECT_EQ(sys_picture_difference(crop(frame, 0, 0, 512, 512), crt), "");

	static const uint8_t zero[8] = { 0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70, 0x00 };
	const sys_picture sheet = sys_computed_picture(640, 160, [&](int x, int y) {
		if (y < 152)
			return 0xffffffu;
		const int row = y - 152, col = x - 1;
		const bool ink = (col >= 0 && col < 6 && ((zero[row] >> (7 - col)) & 1)) ||   // "0"
		                 (x == 8 + 3 && true) ||                                     // "|" in all rows
		                 (y == 159 && x >= 17 && x < 23);                            // "_"
		return ink ? 0u : 0xffffffu;
	});
	EXPECT_EQ(sys_picture_difference(crop(frame, 0, TX0_PAPER_Y, 640, 160), sheet), "");
}

TEST(Tx0State, SaveStateRoundTrip)
{
	sys_machine m("tx0_64kw", with_tape(read_in_tape(0100, display_program(0100, { { 5, 5 } }), 0100)));
	m.run_frames(10);
	expect_state_round_trip(m, 3);
}

} // namespace
