// The Glasgow family of chess computers: records and ROM sets, and 68000
// and 68020 programs of ours (binutils) that write the digits, light the
// square LEDs, read the board's sensors while squares are pressed (lifting
// and putting down pieces) and read the keys of both selections.
#include "chessrom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/output.h"

#include <gtest/gtest.h>

namespace {

TEST(Glasgow, RecordsAndRomSets)
{
	static const struct
	{
		const char *name, *parent, *description;
		uint32_t flags;
		size_t   files;
	} records[] = {
		{ "glasgow", "0", "Mephisto III S Glasgow", 0, 4 },
		{ "amsterd", "glasgow", "Mephisto Amsterdam", 0, 2 },
		{ "dallas", "glasgow", "Mephisto Dallas", 0, 4 },
		{ "roma", "glasgow", "Mephisto Roma", GAME_NOT_WORKING, 1 },
		{ "dallas32", "glasgow", "Mephisto Dallas 32 Bit", 0, 1 },
		{ "roma32", "glasgow", "Mephisto Roma 32 Bit", 0, 1 },
		{ "dallas16", "glasgow", "Mephisto Dallas 16 Bit", 0, 2 },
	};
	for (const auto &r : records)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, "1984");
		EXPECT_STREQ(driver->manufacturer, "Hegener & Glaser Muenchen");
		EXPECT_EQ(driver->flags, r.flags) << r.name;
		EXPECT_EQ(driver->driver_init, nullptr);
		EXPECT_EQ(sys_rom_set(driver).size(), r.files) << r.name;
	}
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(m.program(), a); }

// Gives a board square (a bit of a "LINE2"-"LINE9" port, which have no
// default key) a host key.
void bind_square(sys_machine &m, int row, int column, input_item_id key)
{
	const std::string tag = "LINE" + std::to_string(2 + row);
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag.c_str(), 0x80u >> column);
	ASSERT_NE(field, nullptr) << tag;
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	settings.seq[SEQ_TYPE_STANDARD] = input_seq_make({ KEYCODE(key) });
	input_field_set_user_settings(field, &settings);
}

// Empty squares of a row as the sensors read them (bit c for column c).
uint8_t sensors(sys_machine &m, int row) { return peek(m, 0x1c000 + row); }

void tap(sys_machine &m, input_item_id key)
{
	m.press(key);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	m.press(key, false);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
}

TEST(Glasgow, OurProgramDrivesTheDisplayLedsAndBoard)
{
	const std::vector<uint8_t> program = sys_assemble(ASM_M68000, glasgow_source());
	ASSERT_FALSE(program.empty());
	sys_setup how;
	how.roms = glasgow_rom_files("glasgow", program);
	sys_machine m("glasgow", how);
	m.run_seconds(1);
	EXPECT_EQ(output_read_value("digit3"), chess_digits[0]);
	EXPECT_EQ(output_read_value("digit2"), 0x3f) << "the write with the flag set moved the counter only";
	EXPECT_EQ(output_read_value("digit1"), chess_digits[2]);
	EXPECT_EQ(output_read_value("digit0"), chess_digits[3]);
	EXPECT_EQ(output_read_value("led7"), 1) << "row 0, column 0";
	EXPECT_EQ(output_read_value("led6"), 0);
	const uint32_t ticks = memory_read_dword_16be(m.program(), 0x1c200);
	EXPECT_NEAR(double(ticks), 50.0, 1.0);

	// the board loop: a read, then a board write, and the LED write turns
	// every square LED off
	memory_write_word_16be(m.program(), 0x1c100, 1);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(output_read_value("led7"), 0);
	static const uint8_t start_rows[8] = { 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0 };
	for (int row = 0; row < 8; row++)
		EXPECT_EQ(sensors(m, row), start_rows[row]) << row;
	// the piece outputs: "P" + 63 - field, field = 8 row + 7 - column
	EXPECT_EQ(output_read_value("P63"), 10) << "row 0, column 7";
	EXPECT_EQ(output_read_value("P4"), 6) << "row 7, column 3";

	bind_square(m, 1, 4, ITEM_ID_Q);   // a pawn
	bind_square(m, 3, 4, ITEM_ID_W);   // empty
	bind_square(m, 0, 4, ITEM_ID_E);   // the king
	bind_square(m, 0, 5, ITEM_ID_R);
	// a press lifts the pawn: its sensor reads empty
	tap(m, ITEM_ID_Q);
	EXPECT_EQ(sensors(m, 1), 0x10);
	EXPECT_EQ(output_read_value("P52"), 0);
	// an occupied square while a piece is in hand: nothing
	tap(m, ITEM_ID_E);
	EXPECT_EQ(sensors(m, 0), 0);
	// an empty square puts it down
	tap(m, ITEM_ID_W);
	EXPECT_EQ(sensors(m, 3), 0xef);
	EXPECT_EQ(output_read_value("P36"), 7);
	EXPECT_EQ(m.log().find("Position out of bound!"), std::string::npos);
	// two squares of one row together: the log line, no piece moves
	m.press(ITEM_ID_E);
	m.press(ITEM_ID_R);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_NE(m.log().find("Position out of bound!"), std::string::npos);
	EXPECT_EQ(sensors(m, 0), 0);
	// while that press is held the row is not looked at again: letting go
	// of one key leaves the king where it is
	m.press(ITEM_ID_R, false);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(sensors(m, 0), 0);
	// released, the next press lifts it
	m.press(ITEM_ID_E, false);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	tap(m, ITEM_ID_E);
	EXPECT_EQ(sensors(m, 0), 0x10);
}

// Dallas and Roma run on the Glasgow map without the board's ports: the
// key reads scan nothing.
TEST(Glasgow, DallasAndRomaRunTheBoardProgram)
{
	const std::vector<uint8_t> program = sys_assemble(ASM_M68000, glasgow_source());
	ASSERT_FALSE(program.empty());
	for (const char *system : { "dallas", "roma" })
	{
		SCOPED_TRACE(system);
		sys_setup how;
		how.roms = glasgow_rom_files(system, program);
		sys_machine m(system, how);
		memory_write_word_16be(m.program(), 0x1c100, 1);
		m.run_seconds(1);
		EXPECT_EQ(output_read_value("digit0"), chess_digits[3]);
		EXPECT_EQ(output_read_value("digit2"), 0x3f);
		EXPECT_EQ(sensors(m, 7), 0);
		EXPECT_EQ(sensors(m, 4), 0xff);
	}
}

TEST(Glasgow, AmsterdamAndDallas32ProgramsShowDigitsAndReadBothKeyLines)
{
	static const struct
	{
		const char *system;
		asm_target  cpu;
		bool        wide;
		offs_t      ram;
	} cases[] = {
		{ "amsterd", ASM_M68000, false, 0xffc000 },
		{ "dallas16", ASM_M68000, false, 0xffc000 },
		{ "dallas32", ASM_M68020, true, 0x10000 },
		{ "roma32", ASM_M68020, true, 0x10000 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		const std::vector<uint8_t> program = sys_assemble(c.cpu, amsterdam_source(c.wide));
		ASSERT_FALSE(program.empty());
		sys_setup how;
		how.roms = glasgow_rom_files(c.system, program);
		sys_machine m(c.system, how);
		// the key named "0" answers to host key 9, "9" to host key 0
		m.press(ITEM_ID_9);
		m.press(ITEM_ID_ENTER);
		m.run_seconds(1);
		for (int d = 0; d < 4; d++)
			EXPECT_EQ(output_read_value(("digit" + std::to_string(3 - d)).c_str()), chess_digits[d]) << d;
		auto word = [&](offs_t a) {
			return c.wide ? memory_read_word_32be(m.program(), a) : memory_read_word_16be(m.program(), a);
		};
		EXPECT_EQ(word(c.ram + 2), 0x4000) << "LINE0: \"0\", active high";
		EXPECT_EQ(word(c.ram), 0x2000) << "LINE1: \"ENT\"";
		const uint32_t ticks =
		    c.wide ? memory_read_dword_32be(m.program(), c.ram + 0x100) : memory_read_dword_16be(m.program(), c.ram + 0x100);
		EXPECT_NEAR(double(ticks), 50.0, 1.0);
		m.press(ITEM_ID_9, false);
		m.press(ITEM_ID_0);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		EXPECT_EQ(word(c.ram + 2), 0x8000) << "LINE0: \"9\"";
	}
}

} // namespace
