// The natural keyboard: text typed into a keyboard matrix with its timing,
// the driver's own character queue, alternates, the debugger commands.
#include "emu/inputx.h"

#include "emu/cpuexec.h"
#include "emu/timer.h"
#include "portmachine.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using portmachine::port_machine_test;

// An active-low keyboard matrix row; the shift key types the capitals.
// clang-format off
INPUT_PORTS_START(keyboard_ports)
	PORT_START("ROW0")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_CHAR('a') PORT_CHAR('A')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_CHAR('e') PORT_CHAR('E')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_CHAR('h') PORT_CHAR('H')
	PORT_BIT(0x40, 0x40, KEYBOARD) PORT_CHAR(13)
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_CHAR(UCHAR_SHIFT_1)
INPUT_PORTS_END
// clang-format on

// Keys with capitals alone.
// clang-format off
INPUT_PORTS_START(capital_ports)
	PORT_START("ROW0")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_CHAR('E')
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_CHAR(13)
INPUT_PORTS_END
// clang-format on

INPUT_PORTS_START(no_keyboard_ports)
	PORT_START("IN")
	PORT_BIT(0x01, 0x00, BUTTON1)
INPUT_PORTS_END

std::u32string queued;
bool refuse = false;
int queue_chars(const unicode_char *text, size_t count)
{
	if (refuse)
		return 0;
	queued.append(text, text + count);
	return 1;
}

class natural_keyboard : public port_machine_test
{
protected:
	void boot(const input_port_token *tokens)
	{
		start(tokens);
		tm->start_scheduler();
		stop = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "natural_keyboard_stop");
		inputx_init(machine);
		ready();
		queued.clear();
		refuse = false;
	}
	// Runs to the time (seconds) and updates the ports there.
	void run_to(double seconds)
	{
		tm->run_until(attotime_make(0, attoseconds_t(seconds * 1e6) * 1000000000000ll), stop);
		frame();
	}
	uint32_t row_at(double seconds)
	{
		run_to(seconds);
		return read("ROW0");
	}
	emu_timer *stop = nullptr;
};

TEST_F(natural_keyboard, TextTypesIntoTheMatrixWithItsDelays)
{
	boot(INPUT_PORTS_NAME(keyboard_ports));
	ASSERT_TRUE(inputx_can_post(machine));
	inputx_post_utf8(machine, "He\r");
	EXPECT_TRUE(inputx_is_posting(machine));
	// each key is released for one delay and held for the next: 0.05 s, 0.2 s for Enter
	std::vector<uint32_t> held;
	for (double t = 0.025; t < 0.65; t += 0.05)
		held.push_back(~row_at(t) & 0xc7);
	const std::vector<uint32_t> expected = { 0, 0x84, 0, 0x02, 0, 0, 0, 0, 0x40, 0x40, 0x40, 0x40, 0 };
	EXPECT_EQ(held, expected);
	EXPECT_FALSE(inputx_is_posting(machine));
}

TEST_F(natural_keyboard, AlternatesAreTypedOnlyWhenTheyCanBe)
{
	boot(INPUT_PORTS_NAME(capital_ports));
	// e types E through its alternate; the e with an acute accent (alternate "e",
	// itself not a key) and the smiling face (no alternate) are dropped
	inputx_post_utf8(machine, "\xc3\xa9\xe2\x98\xba" "e");
	EXPECT_EQ(row_at(0.025), 0x00u);
	EXPECT_EQ(row_at(0.075), 0x01u);
	EXPECT_EQ(row_at(0.125), 0x00u);
	EXPECT_FALSE(inputx_is_posting(machine));
}

TEST_F(natural_keyboard, TheDriversQueueTakesWhatItAccepts)
{
	boot(INPUT_PORTS_NAME(keyboard_ports));
	inputx_setup_natural_keyboard(queue_chars, nullptr, nullptr);
	// a CR LF pair is one CR, a lone LF becomes a CR
	inputx_post_utf8(machine, "a\r\nb\n\nc");
	row_at(0.009);
	EXPECT_EQ(queued, U"");
	row_at(0.011);
	EXPECT_EQ(queued, U"a\rb\r\rc");

	// a refused character ends the tick and is offered again 0.01 s later
	queued.clear();
	refuse = true;
	inputx_post_utf8(machine, "xy");
	row_at(0.021);
	EXPECT_EQ(queued, U"");
	refuse = false;
	row_at(0.031);
	EXPECT_EQ(queued, U"xy");

	// with a rate one character goes out per tick
	queued.clear();
	inputx_post_utf8_rate(machine, "123", attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	row_at(0.135);
	EXPECT_EQ(queued, U"1");
	row_at(0.235);
	EXPECT_EQ(queued, U"12");
}

TEST_F(natural_keyboard, TheBufferHolds4095Characters)
{
	boot(INPUT_PORTS_NAME(keyboard_ports));
	inputx_setup_natural_keyboard(queue_chars, nullptr, nullptr);
	inputx_post_utf8(machine, std::string(5000, 'a').c_str());
	row_at(0.02);
	EXPECT_EQ(queued.size(), 4095u);
}

TEST_F(natural_keyboard, TheInputCommandNamesKeysInBraces)
{
	boot(INPUT_PORTS_NAME(keyboard_ports));
	inputx_setup_natural_keyboard(queue_chars, nullptr, nullptr);
	const char *text = "a{ENTER}{enter}{F1}{";
	inputx_debug_input(machine, 0, 1, &text);
	row_at(0.02);
	EXPECT_EQ(queued, std::u32string(U"a\r{enter}") + char32_t(UCHAR_KEY(F1)) + U"{");
}

TEST_F(natural_keyboard, DumpkbdListsTheCodeTable)
{
	boot(INPUT_PORTS_NAME(keyboard_ports));
	const std::string path = dir.path() + "/keys.txt";
	const char *param = path.c_str();
	inputx_debug_dumpkbd(machine, 0, 1, &param);
	const std::string dump = read_file(path);
	EXPECT_EQ(dump.substr(0, dump.find('\n', dump.find('\n') + 1) + 1),
	          "00000061 (a)            'a  A'\n00000065 (e)            'e  E'\n");
	EXPECT_NE(dump.find("0000000D (\\r)           'Enter'\n"), std::string::npos);
	EXPECT_NE(dump.find("00000041 (A)            'Shift', 'a  A'\n"), std::string::npos);
}

TEST_F(natural_keyboard, ASystemWithoutKeyboardFieldsTakesNothing)
{
	boot(INPUT_PORTS_NAME(no_keyboard_ports));
	EXPECT_FALSE(inputx_can_post(machine));
	inputx_post_utf8(machine, "text");
	EXPECT_FALSE(inputx_is_posting(machine));
	// a driver queue without KEYBOARD fields has no buffer to type from
	inputx_setup_natural_keyboard(queue_chars, nullptr, nullptr);
	inputx_post_utf8(machine, "text");
	run_to(0.1);
	EXPECT_EQ(queued, U"");
}

TEST(inputx, TheCharacterTableIsSorted)
{
	EXPECT_FALSE(inputx_validity_check());
	EXPECT_STREQ(inputx_key_name(UCHAR_SHIFT_2), "Ctrl");
	EXPECT_STREQ(inputx_key_name(UCHAR_KEY(PGDN)), "Page Down");
	EXPECT_STREQ(inputx_key_name(0x1a), "Esc");
	EXPECT_EQ(inputx_key_name('a'), nullptr);
}

} // namespace
