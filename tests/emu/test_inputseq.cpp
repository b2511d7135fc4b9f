// Input sequences: evaluation, text forms, validity and recording.
#include "emu/inputseq.h"

#include "faketicks.h"
#include "inputmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using inputmachine::fake_value;

class input_seq_test : public inputmachine::input_machine_test
{
protected:
	void start_with_devices()
	{
		set_option("mouse", "1");
		start();
		input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
		add_item(kbd, &a, ITEM_ID_A, "A");
		add_item(kbd, &b, ITEM_ID_B, "B");
		add_item(kbd, &f3, ITEM_ID_F3, "F3");
		add_item(kbd, &shift, ITEM_ID_LSHIFT, "LShift");
		input_device *mouse = add_device(DEVICE_CLASS_MOUSE);
		add_item(mouse, &mx, ITEM_ID_XAXIS, "X");
		add_item(mouse, &my, ITEM_ID_YAXIS, "Y");
		add_joystick(&jx, &jy);
	}

	input_seq seq(const char *text)
	{
		input_seq result;
		input_seq_from_tokens(machine, text, &result);
		return result;
	}
	std::string tokens(const input_seq &s)
	{
		return inputmachine::text_of([&](dynstr *str) { input_seq_to_tokens(machine, str, &s); });
	}
	std::string friendly(const input_seq &s)
	{
		return inputmachine::text_of([&](dynstr *str) { input_seq_name(machine, str, &s); });
	}
	void hold(std::initializer_list<fake_value *> keys)
	{
		for (fake_value *key : { &a, &b, &f3, &shift })
			key->value = 0;
		for (fake_value *key : keys)
			key->value = 1;
	}

	fake_value a, b, f3, shift, mx, my, jx, jy;
};

bool same(const input_seq &x, const input_seq &y)
{
	for (int i = 0; i < SEQ_MAX; i++)
		if (x.code[i] != y.code[i])
			return false;
	return true;
}

TEST_F(input_seq_test, GroupsAreAndedAlternativesOred)
{
	start_with_devices();
	// clang-format off
	const struct { const char *text; std::initializer_list<fake_value *> held; bool pressed; } cases[] = {
		{ "KEYCODE_A OR KEYCODE_B", {}, false },
		{ "KEYCODE_A OR KEYCODE_B", { &a }, true },
		{ "KEYCODE_A OR KEYCODE_B", { &b }, true },
		{ "KEYCODE_A KEYCODE_B", { &a }, false },
		{ "KEYCODE_A KEYCODE_B", { &a, &b }, true },
		{ "KEYCODE_F3 NOT KEYCODE_LSHIFT", { &f3 }, true },
		{ "KEYCODE_F3 NOT KEYCODE_LSHIFT", { &f3, &shift }, false },
		{ "NOT KEYCODE_A", {}, true },
		{ "NOT KEYCODE_A", { &a }, false },
		{ "KEYCODE_A NOT KEYCODE_B OR KEYCODE_F3", { &a, &b }, false },
		{ "KEYCODE_A NOT KEYCODE_B OR KEYCODE_F3", { &a, &b, &f3 }, true },
		{ "", { &a }, false },
		{ "DEFAULT", { &a }, false },
		{ "KEYCODE_A OR", { &a }, true },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		hold(c.held);
		const input_seq s = seq(c.text);
		EXPECT_EQ(input_seq_pressed(machine, &s), c.pressed) << c.text << " with " << c.held.size() << " held";
	}

	// a group already false reads none of its further codes
	hold({});
	const input_seq both = seq("KEYCODE_A KEYCODE_B");
	const int reads = b.reads;
	EXPECT_FALSE(input_seq_pressed(machine, &both));
	EXPECT_EQ(b.reads, reads);

	// sixteen codes without an end: the sixteenth counts too
	input_seq full;
	for (input_code &code : full.code)
		code = KEYCODE(ITEM_ID_A);
	full.code[SEQ_MAX - 1] = KEYCODE(ITEM_ID_B);
	hold({ &a });
	EXPECT_FALSE(input_seq_pressed(machine, &full));
	hold({ &a, &b });
	EXPECT_TRUE(input_seq_pressed(machine, &full));
}

TEST_F(input_seq_test, AxisValueTakesTheFirstMovingAxisOfAnEnabledGroup)
{
	start_with_devices();
	auto value = [this](const char *text, input_item_class *itemclass) {
		const input_seq s = seq(text);
		return input_seq_axis_value(machine, &s, itemclass);
	};
	input_item_class itemclass = ITEM_CLASS_INVALID;

	mx.value = 300;
	my.value = 20;
	EXPECT_EQ(value("KEYCODE_LSHIFT MOUSECODE_1_XAXIS", &itemclass), 0);
	EXPECT_EQ(itemclass, ITEM_CLASS_ABSOLUTE);
	shift.value = 1;
	EXPECT_EQ(value("KEYCODE_LSHIFT MOUSECODE_1_XAXIS", &itemclass), 300);
	EXPECT_EQ(itemclass, ITEM_CLASS_RELATIVE);
	EXPECT_EQ(value("NOT KEYCODE_LSHIFT MOUSECODE_1_XAXIS", &itemclass), 0);
	// a switch after the axis no longer stops it
	shift.value = 0;
	EXPECT_EQ(value("MOUSECODE_1_XAXIS KEYCODE_LSHIFT", &itemclass), 300);
	// relative values add up; the last moving absolute axis wins
	EXPECT_EQ(value("MOUSECODE_1_XAXIS MOUSECODE_1_YAXIS", &itemclass), 320);
	jx.value = 65536;
	jy.value = -65536;
	EXPECT_EQ(value("JOYCODE_1_XAXIS JOYCODE_1_YAXIS", &itemclass), -65536);
	EXPECT_EQ(itemclass, ITEM_CLASS_ABSOLUTE);
	// a group where nothing moves gives way to the next
	jx.value = 0;
	EXPECT_EQ(value("JOYCODE_1_XAXIS OR MOUSECODE_1_XAXIS", &itemclass), 300);
	EXPECT_EQ(itemclass, ITEM_CLASS_RELATIVE);
	jx.value = 40000;
	EXPECT_EQ(value("JOYCODE_1_XAXIS OR MOUSECODE_1_XAXIS", &itemclass), 39349);   // after the deadzone
	EXPECT_EQ(itemclass, ITEM_CLASS_ABSOLUTE);
	EXPECT_EQ(value("", &itemclass), 0);
	EXPECT_EQ(itemclass, ITEM_CLASS_ABSOLUTE);
	EXPECT_EQ(value("MOUSECODE_1_XAXIS", nullptr), 300);
}

TEST_F(input_seq_test, TextFormsRoundTrip)
{
	start_with_devices();
	const input_seq s = input_seq_make({ KEYCODE(ITEM_ID_A), SEQ_OR, SEQ_NOT, KEYCODE(ITEM_ID_B) });
	EXPECT_EQ(tokens(s), "KEYCODE_A OR NOT KEYCODE_B");
	EXPECT_TRUE(same(seq("KEYCODE_A OR NOT KEYCODE_B"), s));
	// words are upper-cased and split at any white space
	EXPECT_TRUE(same(seq(" keycode_a\tor\n keycode_b "), input_seq_make({ KEYCODE(ITEM_ID_A), SEQ_OR, KEYCODE(ITEM_ID_B) })));
	EXPECT_EQ(tokens(seq("default")), "DEFAULT");
	EXPECT_EQ(tokens(input_seq_make({})), "");
	EXPECT_EQ(tokens(seq("JOYCODE_1_XAXIS_LEFT_SWITCH OR MOUSECODE_1_BUTTON1")),
	          "JOYCODE_1_XAXIS_LEFT_SWITCH OR MOUSECODE_1_BUTTON1_SWITCH");   // the mouse has no button 1
}

TEST_F(input_seq_test, UnknownWordsAreCodeZeroAndLongTextIsCut)
{
	start_with_devices();
	input_seq s;
	EXPECT_TRUE(input_seq_from_tokens(machine, "KEYCODE_A NOT KEYCODE_B OR DEFAULT", &s));

	// a word that is no token here (an item of a joystick that is not
	// attached) stays in place as code 0; the text is still taken
	// clang-format off
	static const struct { const char *text; std::vector<input_code> codes; const char *name; } unknown[] = {
		{ "KEYCODE_A OR KEYCODE_NOSUCH", { KEYCODE(ITEM_ID_A), SEQ_OR, 0 }, "A" },
		{ "KEYCODE_A OR JOYCODE_2_NOSUCH OR KEYCODE_B", { KEYCODE(ITEM_ID_A), SEQ_OR, 0, SEQ_OR, KEYCODE(ITEM_ID_B) }, "A or B" },
		{ "KEYCODE_A NOT KEYCODE_NOSUCH", { KEYCODE(ITEM_ID_A), SEQ_NOT, 0 }, "A" },
		{ "BAD_CODE", { 0 }, "n/a" },
	};
	// clang-format on
	for (const auto &c : unknown)
	{
		input_seq expected = input_seq_make({});
		std::copy(c.codes.begin(), c.codes.end(), expected.code);
		EXPECT_TRUE(input_seq_from_tokens(machine, c.text, &s)) << c.text;
		EXPECT_TRUE(same(s, expected)) << c.text << ": " << tokens(s);
		EXPECT_EQ(friendly(s), c.name) << c.text;
	}
	// code 0 is never pressed: only the other alternative counts
	hold({ &b });
	EXPECT_FALSE(input_seq_pressed(machine, &s));
	EXPECT_TRUE(input_seq_from_tokens(machine, "KEYCODE_NOSUCH OR KEYCODE_B", &s));
	EXPECT_TRUE(input_seq_pressed(machine, &s));

	// sixteen words keep the first fifteen; a hundred write nothing past the sequence
	std::string text;
	for (int i = 0; i < 16; i++)
		text += i < 15 ? "KEYCODE_A " : "KEYCODE_B";
	EXPECT_TRUE(input_seq_from_tokens(machine, text.c_str(), &s));
	EXPECT_EQ(input_seq_length(&s), 15);
	EXPECT_EQ(s.code[14], KEYCODE(ITEM_ID_A));
	EXPECT_EQ(s.code[15], SEQ_END);

	struct guarded
	{
		input_seq seq;
		input_code after[4];
	} g;
	for (input_code &code : g.after)
		code = 0x12345678;
	text.clear();
	for (int i = 0; i < 100; i++)
		text += "KEYCODE_B OR ";
	EXPECT_TRUE(input_seq_from_tokens(machine, text.c_str(), &g.seq));
	EXPECT_EQ(input_seq_length(&g.seq), 15);
	for (input_code code : g.after)
		EXPECT_EQ(code, 0x12345678u);
}

TEST_F(input_seq_test, FriendlyTextLeavesOutWhatIsNotPresent)
{
	start_with_devices();
	// clang-format off
	const struct { const char *text; const char *name; } cases[] = {
		{ "", "None" },
		{ "KEYCODE_A OR NOT KEYCODE_B", "A or not B" },
		{ "KEYCODE_F3 NOT KEYCODE_LSHIFT", "F3 not LShift" },
		{ "KEYCODE_A OR JOYCODE_1_BUTTON1", "A" },     // the joystick has no button 1
		{ "JOYCODE_1_BUTTON1", "n/a" },
		{ "JOYCODE_2_XAXIS OR MOUSECODE_1_XAXIS", "Mouse X" },
		{ "JOYCODE_1_XAXIS_RIGHT_SWITCH", "Joy 1 Right" },
		{ "DEFAULT", "n/a" },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(friendly(seq(c.text)), c.name) << c.text;
}

TEST_F(input_seq_test, Validity)
{
	start_with_devices();
	// clang-format off
	const struct { const char *text; bool valid; } cases[] = {
		{ "KEYCODE_A", true },
		{ "KEYCODE_A OR KEYCODE_B", true },
		{ "KEYCODE_A NOT KEYCODE_B", true },
		{ "KEYCODE_A KEYCODE_B OR NOT KEYCODE_A KEYCODE_B", true },
		{ "", false },
		{ "OR KEYCODE_A", false },
		{ "NOT KEYCODE_A", false },                      // no positive code
		{ "KEYCODE_A OR NOT KEYCODE_B", false },
		{ "KEYCODE_A OR", false },
		{ "KEYCODE_A NOT", false },
		{ "KEYCODE_A NOT NOT KEYCODE_B", false },
		{ "KEYCODE_A NOT JOYCODE_1_XAXIS", false },       // NOT only before switches
		{ "KEYCODE_A OR OR KEYCODE_B", false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		const input_seq s = seq(c.text);
		EXPECT_EQ(input_seq_is_valid(&s), c.valid) << c.text;
	}
	const input_seq zero = input_seq_make({ KEYCODE(ITEM_ID_A), SEQ_OR, INPUT_CODE_INVALID });
	EXPECT_FALSE(input_seq_is_valid(&zero));
	input_seq noend;
	for (input_code &code : noend.code)
		code = KEYCODE(ITEM_ID_A);
	EXPECT_FALSE(input_seq_is_valid(&noend));
}

/* ----- recording ----- */

class input_seq_recording : public input_seq_test
{
protected:
	static constexpr osd_ticks_t RATE = 600000;
	static constexpr osd_ticks_t WAIT = RATE * 2 / 3;

	// One poll; the key states are whatever the test set.
	bool poll(input_seq *result) { return input_seq_poll(machine, result); }

	void press_again(fake_value &key, input_seq *result)
	{
		key.value = 0;
		EXPECT_FALSE(poll(result));
		key.value = 1;
		EXPECT_FALSE(poll(result));
	}

	fake_ticks clock{ RATE };
};

TEST_F(input_seq_recording, PressingTheSameKeyTogglesANot)
{
	start_with_devices();
	input_seq result = input_seq_make({ KEYCODE(ITEM_ID_Z) });
	const input_seq untouched = result;
	input_seq_poll_start(machine, ITEM_CLASS_SWITCH, nullptr);

	// nothing touched: the recording never ends
	for (int i = 0; i < 5; i++)
	{
		clock.advance(RATE);
		EXPECT_FALSE(poll(&result));
	}
	EXPECT_TRUE(same(result, untouched));

	a.value = 1;
	EXPECT_FALSE(poll(&result));
	press_again(a, &result);   // NOT A
	press_again(a, &result);   // A
	press_again(a, &result);   // NOT A
	b.value = 1;
	EXPECT_FALSE(poll(&result));   // NOT A B

	clock.advance(WAIT);
	EXPECT_FALSE(poll(&result));   // exactly two thirds of a second: not yet
	clock.advance(1);
	ASSERT_TRUE(poll(&result));
	EXPECT_EQ(tokens(result), "NOT KEYCODE_A KEYCODE_B");
}

TEST_F(input_seq_recording, StartSequenceGetsANewAlternative)
{
	start_with_devices();
	const input_seq start_a = input_seq_make({ KEYCODE(ITEM_ID_A) });
	input_seq result;

	input_seq_poll_start(machine, ITEM_CLASS_SWITCH, &start_a);
	b.value = 1;
	EXPECT_FALSE(poll(&result));
	clock.advance(WAIT + 1);
	ASSERT_TRUE(poll(&result));
	EXPECT_EQ(tokens(result), "KEYCODE_A OR KEYCODE_B");

	// B twice gives A OR NOT B, which is not valid: the result is empty
	b.value = 0;
	input_seq_poll_start(machine, ITEM_CLASS_SWITCH, &start_a);
	b.value = 1;
	EXPECT_FALSE(poll(&result));
	press_again(b, &result);
	clock.advance(WAIT + 1);
	ASSERT_TRUE(poll(&result));
	EXPECT_EQ(input_seq_length(&result), 0);
	EXPECT_EQ(friendly(result), "None");
}

TEST_F(input_seq_recording, ControlsActiveAtTheStartAreNotRecorded)
{
	start_with_devices();
	input_seq result;
	shift.value = 1;
	jx.value = 65536;   // its direction switch is active too
	input_seq_poll_start(machine, ITEM_CLASS_SWITCH, nullptr);
	EXPECT_FALSE(poll(&result));
	f3.value = 1;
	EXPECT_FALSE(poll(&result));
	clock.advance(WAIT + 1);
	ASSERT_TRUE(poll(&result));
	EXPECT_EQ(tokens(result), "KEYCODE_F3");

	// a start sequence of fifteen codes gets no OR, and new codes do not fit
	input_seq longseq = input_seq_make({});
	for (int i = 0; i < 15; i++)
		longseq.code[i] = KEYCODE(ITEM_ID_A);
	f3.value = 0;
	input_seq_poll_start(machine, ITEM_CLASS_SWITCH, &longseq);
	b.value = 1;
	EXPECT_FALSE(poll(&result));
	clock.advance(WAIT + 1);
	ASSERT_TRUE(poll(&result));
	EXPECT_TRUE(same(result, longseq));
}

TEST_F(input_seq_recording, MovingTheSameAxisCyclesItsHalves)
{
	start_with_devices();
	const input_code x = input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_XAXIS);
	// clang-format off
	const struct { input_code from, to; } cycle[] = {
		{ x, INPUT_CODE_SET_MODIFIER(x, ITEM_MODIFIER_POS) },
		{ INPUT_CODE_SET_MODIFIER(x, ITEM_MODIFIER_POS), INPUT_CODE_SET_MODIFIER(x, ITEM_MODIFIER_NEG) },
		{ INPUT_CODE_SET_MODIFIER(x, ITEM_MODIFIER_NEG), x },
	};
	// clang-format on
	for (const auto &c : cycle)
	{
		jx.value = 0;
		const input_seq from = input_seq_make({ c.from });
		input_seq result;
		input_seq_poll_start(machine, ITEM_CLASS_ABSOLUTE, &from);
		jx.value = 60000;
		EXPECT_FALSE(poll(&result));
		clock.advance(WAIT + 1);
		ASSERT_TRUE(poll(&result));
		EXPECT_TRUE(same(result, input_seq_make({ c.to }))) << tokens(result);
	}

	// from an absolute axis a relative one is not taken, and the other way round
	jx.value = 0;
	input_seq result;
	const input_seq from = input_seq_make({ x });
	input_seq_poll_start(machine, ITEM_CLASS_ABSOLUTE, &from);
	mx.value = 20000;
	EXPECT_FALSE(poll(&result));
	clock.advance(10 * RATE);
	EXPECT_FALSE(poll(&result));

	mx.value = 0;
	input_seq_poll_start(machine, ITEM_CLASS_RELATIVE, nullptr);
	mx.value = 20000;
	EXPECT_FALSE(poll(&result));
	jy.value = -65536;   // absolute after a relative axis: not taken
	EXPECT_FALSE(poll(&result));
	my.value = -20000;
	EXPECT_FALSE(poll(&result));
	clock.advance(WAIT + 1);
	ASSERT_TRUE(poll(&result));
	EXPECT_EQ(tokens(result), "MOUSECODE_1_XAXIS MOUSECODE_1_YAXIS");
}

} // namespace
