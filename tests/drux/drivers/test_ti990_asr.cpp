// The 733 ASR on the TI-990/4: printing through CRU bits 0-7 with the mode
// bits, the column and the paper's scroll, the keyboard's codes in the
// three states and the interrupt on level 6.
#include "systest.h"
#include "ti990rom.h"

#include "drux/machine/ti990_733asr.h"
#include "emu/devintrf.h"
#include "emu/runloop.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

namespace {

using namespace ti990rom;

sys_setup idle_setup()
{
	emitter e = ti990_program({}, [](emitter &e) {
		e.label("idle");
		e("jmp", "idle");
	});
	sys_setup how;
	how.roms = ti990_4_roms(e);
	return how;
}

attotime ms(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); }

// The character on CRU bits 0-7 as a program's LDCR writes it.
void send(sys_machine &m, uint8_t c)
{
	for (offs_t bit = 0; bit < 8; bit++)
		sys_out(m, bit, (c >> bit) & 1);
}

bool inked(const bitmap_t *paper, int column, int line)
{
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
			if (*bitmap_addr16(paper, 8 * line + y, 8 * column + x) != 0)
				return true;
	return false;
}

TEST(Ti990Asr, StatusAfterReset)
{
	sys_machine m("ti990_4", idle_setup());
	m.run_for(ms(1));
	EXPECT_EQ(sys_in(m, 1), 0x48);
	EXPECT_EQ(asr733_state_view(0).mode, 0);
	sys_out(m, 9, 1);
	sys_out(m, 14, 1);
	EXPECT_EQ(asr733_state_view(0).mode, 0x42);
	machine_schedule_soft_reset(m);
	m.run_for(ms(1));
	EXPECT_EQ(sys_in(m, 1), 0x48);
	EXPECT_EQ(asr733_state_view(0).mode, 0);
}

// The column and printer ready after the characters, with printing on or off.
TEST(Ti990Asr, ColumnAndPrinterReady)
{
	const struct
	{
		const char *name;
		bool        on;
		std::string text;
		int         column;
		bool        ready;
	} rows[] = {
		{ "mode bits off: nothing", false, "A", 0, false },
		{ "two letters", true, "AB", 2, true },
		{ "backspace at column 0", true, "\b", 0, true },
		{ "backspace", true, "AB\b", 1, true },
		{ "carriage return", true, "ABC\r", 0, true },
		{ "bell prints nothing", true, "A\a", 1, true },
		{ "DEL prints nothing", true, "A\x7f", 1, true },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_machine m("ti990_4", idle_setup());
		m.run_for(ms(1));
		if (row.on)
		{
			sys_out(m, 9, 1);
			sys_out(m, 10, 1);
		}
		else
			sys_out(m, 9, 1);   // one of the two is not enough
		for (char c : row.text)
		{
			sys_out(m, 11, 0);   // clears printer ready whatever the value
			EXPECT_EQ(sys_in(m, 1) & ASR733_PRINTER_READY, 0);
			send(m, uint8_t(c));
		}
		EXPECT_EQ(asr733_state_view(0).x, row.column);
		EXPECT_EQ((sys_in(m, 1) & ASR733_PRINTER_READY) != 0, row.ready);
		EXPECT_EQ(inked(asr733_state_view(0).paper, 0, 59), row.on && row.text != "\b");
	}
}

// A program prints 81 characters: the 81st scrolls the paper and lands in
// column 0 of the new bottom line.
TEST(Ti990Asr, EightyFirstCharacterStartsALine)
{
	emitter e = ti990_program({}, [](emitter &e) {
		e("bl", SYM("asron"));
		e("li", 3, 81);
		e.label("line");
		e("li", 1, 0x4100);
		e("bl", SYM("putc"));
		e("dec", R(3));
		e("jne", "line");
		e.label("done");
		e("jmp", "done");
		emit_asr_routines(e);
	});
	sys_setup how;
	how.roms = ti990_4_roms(e);
	sys_machine m("ti990_4", how);
	m.run_for(ms(150));
	const bitmap_t *paper = asr733_state_view(0).paper;
	for (int column = 0; column < 80; column++)
		EXPECT_TRUE(inked(paper, column, 58)) << column;
	EXPECT_TRUE(inked(paper, 0, 59));
	EXPECT_FALSE(inked(paper, 1, 59));
	EXPECT_FALSE(inked(paper, 0, 57));
	EXPECT_EQ(asr733_state_view(0).x, 1);
	// the glyph starts one pixel in: the first pixel column stays white
	for (int y = 472; y < 480; y++)
		EXPECT_EQ(*bitmap_addr16(paper, y, 0), 0);
	// the screen shows the paper
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 640);
	EXPECT_EQ(frame.at(0, 0), 0xffffffffu);
	bool black = false;
	for (int x = 0; x < 8; x++)
		for (int y = 472; y < 480; y++)
			black = black || frame.at(x, y) == 0xff000000u;
	EXPECT_TRUE(black);
}

// Keys in the normal, shift and control states, each delivered once with
// key data ready until CRU bit 12 clears it.
TEST(Ti990Asr, KeyCodes)
{
	const struct
	{
		input_item_id key, modifier;
		uint8_t       code;
	} rows[] = {
		{ ITEM_ID_A, ITEM_ID_INVALID, 'A' },   { ITEM_ID_K, ITEM_ID_LSHIFT, '0' },
		{ ITEM_ID_A, ITEM_ID_LCONTROL, 0x01 }, { ITEM_ID_2, ITEM_ID_RSHIFT, '"' },
		{ ITEM_ID_O, ITEM_ID_LSHIFT, '_' },    { ITEM_ID_M, ITEM_ID_LSHIFT, '|' },
		{ ITEM_ID_0, ITEM_ID_LSHIFT, ' ' },    { ITEM_ID_BACKSPACE, ITEM_ID_INVALID, 0x08 },
		{ ITEM_ID_SLASH, ITEM_ID_INVALID, '/' }, { ITEM_ID_SPACE, ITEM_ID_LCONTROL, ' ' },
	};
	sys_machine m("ti990_4", idle_setup());
	m.run_frames(2);
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.code);
		if (row.modifier != ITEM_ID_INVALID)
			m.press(row.modifier);
		m.press(row.key);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, 0), row.code);
		EXPECT_NE(sys_in(m, 1) & ASR733_KEY_READY, 0);
		m.release_all();
		m.run_frames(2);
		sys_out(m, 12, 1);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, 1) & ASR733_KEY_READY, 0) << "delivered once";
	}
}

// A key waits with the interrupt disabled; enabling it (CRU bit 14) raises
// level 6, bit 13 lowers it. REPEAT delivers the key again after the
// acknowledge.
TEST(Ti990Asr, InterruptAndRepeat)
{
	sys_machine m("ti990_4", idle_setup());
	m.run_frames(2);
	m.press(ITEM_ID_A);
	m.run_frames(2);
	EXPECT_EQ(sys_in(m, 1) & ASR733_INT_PENDING, 0);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + 0), 0);
	sys_out(m, 14, 1);
	m.run_for(ms(1));
	EXPECT_NE(sys_in(m, 1) & ASR733_INT_PENDING, 0);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + 0), 1);
	sys_out(m, 13, 1);
	m.run_for(ms(1));
	EXPECT_EQ(sys_in(m, 1) & ASR733_INT_PENDING, 0);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + 0), 0);

	// held without REPEAT: not delivered again
	sys_out(m, 12, 1);
	m.run_frames(6);
	EXPECT_EQ(sys_in(m, 1) & ASR733_KEY_READY, 0);
	m.press(ITEM_ID_RALT);   // REPEAT
	m.run_frames(3);         // six scans
	EXPECT_NE(sys_in(m, 1) & ASR733_KEY_READY, 0);
	EXPECT_EQ(sys_in(m, 0), 'A');
}

} // namespace
