// The TO9 keyboard controller's logic: key codes with Shift, Control, caps
// lock and keypad mode, auto-repeat, parity, the mouse packets, overrun and
// the interrupt.
#include "drux/machine/thomson_to9.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr int A = 42, C = 31, CONTROL = 56, CAPS = 64, SHIFT = 72, KEYPAD_5 = 45, KEYPAD_ENTER = 54, KEYPAD_DOT = 38;

to9_kbd_inputs keys(std::initializer_list<int> down = {})
{
	to9_kbd_inputs in{};
	for (uint8_t &r : in.rows)
		r = 0xff;
	for (int k : down)
		in.rows[k >> 3] &= uint8_t(~(1 << (k & 7)));
	return in;
}

to9_kbd_state fresh()
{
	to9_kbd_state k{};
	k.parity = 2;
	k.reset();
	return k;
}

uint8_t read_data(to9_kbd_state &k)
{
	uint8_t d = 0;
	EXPECT_TRUE(k.read(1, d));
	return d;
}

// Scans (10 ms each) at which a held key is sent, over the first n scans.
std::vector<int> sends(to9_kbd_state &k, const to9_kbd_inputs &in, int n)
{
	std::vector<int> at;
	for (int scan = 0; scan < n; scan++)
	{
		EXPECT_EQ(k.tick(in), 10000u);
		if (k.status & 1)
		{
			at.push_back(scan);
			read_data(k);
		}
	}
	return at;
}

TEST(To9Kbd, HeldKeyRepeatsAfter800msThenEvery70ms)
{
	to9_kbd_state k = fresh();
	const std::vector<int> at = sends(k, keys({ A }), 95);
	EXPECT_EQ(at, (std::vector<int>{ 0, 80, 87, 94 }));
	EXPECT_EQ(k.in, 0x41);
	// a release and a new press send at once
	EXPECT_TRUE(sends(k, keys(), 3).empty());
	EXPECT_EQ(sends(k, keys({ A }), 2), (std::vector<int>{ 0 }));
}

TEST(To9Kbd, CodesByModifiers)
{
	struct Case
	{
		std::initializer_list<int> down;
		bool caps, pad;
		uint8_t code;
	};
	const Case cases[] = {
		{ { A }, true, false, 0x41 },
		{ { A }, false, false, 0x61 },
		{ { A, SHIFT }, false, false, 0x41 },
		{ { C, CONTROL }, true, false, 0x03 },
		{ { C, CONTROL }, false, false, 0x23 },
		{ { 1 }, true, false, 0x5f },            // "_ 6"
		{ { 1, SHIFT }, true, false, 0x36 },
		{ { KEYPAD_5 }, true, false, 0x35 },     // keypad off: digits
		{ { KEYPAD_5 }, true, true, 0x9f },      // keypad on: its own code
		{ { KEYPAD_DOT }, true, false, 0x2e },
		{ { KEYPAD_ENTER }, true, false, 0x0d },
		{ { KEYPAD_ENTER }, true, true, 0xa5 },
		{ { A, 79 }, true, false, 0x3e },        // the highest index wins
		{ { 22 }, true, false, 0x1d },           // "Delete Backspace"
		{ { 22, SHIFT }, true, false, 0x7f },
		{ { 40, SHIFT }, false, false, 0x40 },   // "# @"
		{ { 76, SHIFT }, true, false, 0x86 },    // ") °"
		{ { 0, SHIFT }, true, false, 0x96 },     // "F2 F7"
	};
	for (const Case &c : cases)
	{
		to9_kbd_state k = fresh();
		k.caps = c.caps;
		k.pad = c.pad;
		EXPECT_EQ(k.get_key(keys(c.down)), c.code) << "code " << int(c.code);
	}
	to9_kbd_state k = fresh();
	EXPECT_EQ(k.get_key(keys({ CONTROL, SHIFT })), 0);
	EXPECT_EQ(k.last_key, 0xff);
}

TEST(To9Kbd, CapsLockTogglesOncePerPress)
{
	to9_kbd_state k = fresh();
	ASSERT_EQ(k.caps, 1);
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(k.get_key(keys({ CAPS })), 0);
	EXPECT_EQ(k.caps, 0);
	EXPECT_EQ(k.led(), 1);
	k.get_key(keys());
	k.get_key(keys({ CAPS }));
	EXPECT_EQ(k.caps, 1);
	EXPECT_EQ(k.led(), 0);
}

TEST(To9Kbd, ParityFlagsTheOtherKindOfByte)
{
	to9_kbd_state k = fresh();
	k.control_w(0x04);  // parity 1
	ASSERT_EQ(k.parity, 1);
	k.tick(keys({ A }));
	EXPECT_EQ(k.status & 0x41, 0x41);
	EXPECT_EQ(read_data(k), 0x41);
	EXPECT_EQ(k.status & 0x41, 0);

	// peripheral mode with parity 0: the key byte is clean, mouse bytes flagged
	k = fresh();
	k.control_w(0x00);
	k.command_w(0xfd);
	const to9_kbd_inputs idle = keys();
	const unsigned delays[4] = { 300, 300, 300, 9100 };
	const uint8_t bytes[4] = { 0x00, 0xf8, 0xf8, 0x00 };
	const uint8_t flags[4] = { 0x01, 0x41, 0x41, 0x41 };
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(k.tick(idle), delays[i]) << i;
		EXPECT_EQ(k.status & 0x41, flags[i]) << i;
		EXPECT_EQ(read_data(k), bytes[i]) << i;
	}
	EXPECT_EQ(k.byte_count, 0);
}

TEST(To9Kbd, MousePacket)
{
	to9_kbd_state k = fresh();
	k.command_w(0xfd);
	to9_kbd_inputs in = keys();
	in.mouse_x = 5;
	in.mouse_y = 0x1fe;   // -2 in the low byte
	in.mouse_button = 3;
	const uint8_t expect[4] = { 0x00, uint8_t(5 - 8), uint8_t(0x0e - 8), 0x05 };
	for (uint8_t e : expect)
	{
		k.tick(in);
		EXPECT_EQ(read_data(k), e);
	}
	EXPECT_EQ(k.mouse_x, 5);
	EXPECT_EQ(k.mouse_y, 0x1fe);
	// command 0xF8 leaves peripheral mode
	EXPECT_TRUE(k.command_w(0xf8));
	EXPECT_EQ(k.periph, 0);
	EXPECT_EQ(k.tick(in), 10000u);
}

TEST(To9Kbd, OverrunDropsTheByteAndIsReportedAtTheRead)
{
	to9_kbd_state k = fresh();
	k.deliver(0x41, false);
	k.deliver(0x42, false);
	EXPECT_EQ(k.overrun, 1);
	EXPECT_EQ(read_data(k), 0x41);
	EXPECT_EQ(k.status & 0x21, 0x21);
	EXPECT_EQ(k.overrun, 0);
	read_data(k);
	EXPECT_EQ(k.status & 0x21, 0);
}

TEST(To9Kbd, InterruptAndMasterReset)
{
	to9_kbd_state k = fresh();
	k.control_w(0x80);  // receive interrupt
	EXPECT_FALSE(k.irq());
	k.deliver(0x41, false);
	EXPECT_TRUE(k.irq());
	k.control_w(0x03);
	EXPECT_FALSE(k.irq());
	EXPECT_EQ(k.status, 0x02);
	EXPECT_EQ(k.intr, 0);

	// transmit interrupt: ready for a command
	k.control_w(0x20);
	EXPECT_TRUE(k.irq());
	// a command clears it, and it comes back as the controller is ready again
	k.command_w(0xfa);
	EXPECT_TRUE(k.irq());
	k.control_w(0x03);
	k.control_w(0x00);
	k.command_w(0xfa);
	EXPECT_FALSE(k.irq());
	EXPECT_EQ(k.caps, 0);
}

TEST(To9Kbd, BadOffsetsAndCommands)
{
	to9_kbd_state k = fresh();
	uint8_t d = 0x55;
	EXPECT_FALSE(k.read(2, d));
	EXPECT_EQ(d, 0);
	EXPECT_FALSE(k.command_w(0x42));
	EXPECT_EQ(k.status, 0x02);
}

} // namespace
