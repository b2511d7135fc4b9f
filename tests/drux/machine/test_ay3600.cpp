// The AY-3600 keyboard encoder on small machines of its own: the //e, ][ and
// ][+ key matrices (a few keys each), polled every 1/60 s, with host keys
// pressed through the input system. The encoder's state record belongs to
// the machine, as on the Bondwell, whose driver state is no Apple's.
#include "systest.h"

#include "drux/machine/ay3600.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/output.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The driver state for the keyboard machines. The encoder's record lives inside it and is handed
// over by pointer at machine start, so it lasts as long as the machine does.
struct kbd_state
{
	DRIVER_STATE_ALLOC(kbd_state)
	ay3600_state kbd;
	// Counted up by each machine reset. The tests compare it with an earlier reading, as starting
	// the machine may count too.
	int resets;
};

kbd_state *get_state(running_machine *machine)
{
	return static_cast<kbd_state *>(machine->driver_data);
}

void kbd_machine_start(running_machine *machine)
{
	ay3600_init(machine, &get_state(machine)->kbd);
}

void kbd_machine_reset(running_machine *machine)
{
	get_state(machine)->resets++;
}

uint32_t kbd_video_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

MCONFIG_START(kbd_config)
	MCONFIG_DRIVER_DATA(kbd_state::alloc)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1021800)
	MCONFIG_MACHINE_START(kbd_machine_start)
	MCONFIG_MACHINE_RESET(kbd_machine_reset)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(280, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 279, 0, 191)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_VIDEO_UPDATE(kbd_video_update)
MCONFIG_END

#define KEY(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
// Return, 2, A-H, the modifiers and RESET.
INPUT_PORTS_START(matrix)
	PORT_START("keyb_0") KEY(0x20, ENTER)
	PORT_START("keyb_1")
	PORT_START("keyb_2") KEY(0x01, 2)
	PORT_START("keyb_3") KEY(0x40, A) KEY(0x80, B)
	PORT_START("keyb_4") KEY(0x01, C) KEY(0x02, D) KEY(0x04, E) KEY(0x08, F) KEY(0x10, G) KEY(0x20, H)
	PORT_START("keyb_5")
	PORT_START("keyb_6")
	PORT_START("keyb_special")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_TOGGLE PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK))
	KEY(0x02, LSHIFT) KEY(0x04, RSHIFT) KEY(0x08, LCONTROL) KEY(0x80, F12)
INPUT_PORTS_END

INPUT_PORTS_START(iie_ports)
	PORT_INCLUDE(matrix)
INPUT_PORTS_END

INPUT_PORTS_START(ii_ports)
	PORT_INCLUDE(matrix)
	PORT_START("keyb_repeat") KEY(0x01, F1)
INPUT_PORTS_END

INPUT_PORTS_START(iiplus_ports)
	PORT_INCLUDE(ii_ports)
	PORT_START("reset_dip")
	PORT_DIPNAME(0x01, 0x01, "Reset")
	PORT_DIPSETTING(0x01, "CTRL-RESET")
	PORT_DIPSETTING(0x00, "RESET")
INPUT_PORTS_END

INPUT_PORTS_START(iiplus_reset_ports)
	PORT_INCLUDE(ii_ports)
	PORT_START("reset_dip")
	PORT_DIPNAME(0x01, 0x00, "Reset")
	PORT_DIPSETTING(0x01, "CTRL-RESET")
	PORT_DIPSETTING(0x00, "RESET")
INPUT_PORTS_END
// clang-format on

#define KBD_DRIVER(id, ports) \
	const game_driver id = { "src/drux/drivers/testsys", "0", #id, #id, "2024", "Test", \
		                     kbd_config, INPUT_PORTS_NAME(ports), nullptr, nullptr, nullptr, 0 };
KBD_DRIVER(kbd_iie, iie_ports)
KBD_DRIVER(kbd_ii, ii_ports)
KBD_DRIVER(kbd_iiplus, iiplus_ports)
KBD_DRIVER(kbd_iiplus_reset, iiplus_reset_ports)

const int KEY_RETURN = 5, KEY_2 = 16, KEY_A = 30, KEY_B = 31;

// Wraps a running machine and steps it one poll at a time. Keys are named by their index into the
// encoder's counters, which is row times 8 plus bit: A is bit 6 of keyb_3, so 3 x 8 + 6 = 30, and
// Return is bit 5 of keyb_0, so 5.
struct kbd_machine
{
	explicit kbd_machine(const game_driver *driver) : m(new sys_machine(driver, sys_setup()))
	{
		kbd = &get_state(*m)->kbd;
		// the polls fall halfway through each step of poll()
		m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 120));
	}
	// One poll.
	void poll() { m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 60)); }
	// Polls until the key is new (its hold counter at 1); false after ten.
	bool poll_until_new(int key)
	{
		// A host key may take more than one poll to reach the ports, so the tests wait for the
		// counter instead of assuming a fixed delay. The return is in the very poll that found the
		// key, before the counter moves on to 2.
		for (int i = 0; i < 10; i++)
		{
			poll();
			if (kbd->counters[key] == 1)
				return true;
		}
		return false;
	}
	// Presses the keys (together) and polls until the first is new.
	bool press(std::initializer_list<input_item_id> items, int key)
	{
		// The host keys all go down before any time passes, so they can become new in the same
		// poll. The key waited for is the one named by the second argument, whatever its place in
		// the list.
		for (input_item_id item : items)
			m->press(item);
		return poll_until_new(key);
	}
	void release_all()
	{
		m->release_all();
		// Three polls give the encoder time to see the keys up, so that a later press of the same
		// key counts as new.
		for (int i = 0; i < 3; i++)
			poll();
	}
	// The code latched, and whether it was emitted since the last read.
	int read()
	{
		// The latch has to be read before the strobe is cleared, as clearing takes bit 7 away. A
		// result of 0xc1 is therefore a fresh A, and 0x41 is the same A already read.
		const uint8_t data = ay3600_keydata_r(kbd);
		ay3600_anykey_clear(kbd);
		return data;
	}
	bool in_reset() { return cpu_has_suspend_reasons((*m)->firstcpu, SUSPEND_BY_RESET) != 0; }

	std::unique_ptr<sys_machine> m;
	ay3600_state *kbd;
};

TEST(Ay3600, ANewKeyIsEmittedInItsPollAndRepeatsAfter79MorePollsThenEveryPoll)
{
	kbd_machine k(&kbd_iie);
	EXPECT_EQ(ay3600_keydata_r(k.kbd), 0x00);
	ASSERT_TRUE(k.press({ ITEM_ID_A }, KEY_A));
	// The key code flag is set just for the poll that emitted a code; the loop below finds it
	// clear again.
	EXPECT_EQ(ay3600_keymod_r(k.kbd) & AY3600_MOD_KEYCODE, AY3600_MOD_KEYCODE);
	EXPECT_EQ(ay3600_keydata_r(k.kbd), 0x80 | 0x41);
	// Bit 7 means something else in this result: a key is down. It is set here although the same
	// call clears the strobe, and the next keydata read shows 0x41.
	EXPECT_EQ(ay3600_anykey_clear(k.kbd), 0x80 | 0x41);   // any key down, strobe now clear
	EXPECT_EQ(ay3600_keydata_r(k.kbd), 0x41);
	// The press was the first poll, and these are polls 1 to 78 after it, all silent. The 79th,
	// just after the loop, brings the first repeat.
	for (int i = 1; i < 79; i++)
	{
		k.poll();
		ASSERT_EQ(ay3600_keydata_r(k.kbd), 0x41) << "poll " << i;
		ASSERT_EQ(ay3600_keymod_r(k.kbd) & AY3600_MOD_KEYCODE, 0);
	}
	k.poll();
	EXPECT_EQ(k.read(), 0x80 | 0x41) << "79 polls later";
	for (int i = 0; i < 3; i++)
	{
		k.poll();
		EXPECT_EQ(k.read(), 0x80 | 0x41) << "then every poll";
	}
	k.release_all();
	// The last code stays latched with no key held, so only bit 7 tells this from the result while
	// A was down.
	EXPECT_EQ(ay3600_anykey_clear(k.kbd), 0x41);   // no key down
}

TEST(Ay3600, TheIIRepeatsOnlyWhileReptIsHeld)
{
	kbd_machine k(&kbd_ii);
	ASSERT_TRUE(k.press({ ITEM_ID_B }, KEY_B));
	EXPECT_EQ(k.read(), 0x80 | 0x42);
	// 150 polls go well past the 79 after which the //e starts to repeat. Each read also clears
	// the strobe, so a repeat in any poll would show as 0xc2.
	for (int i = 0; i < 150; i++)
	{
		k.poll();
		ASSERT_EQ(k.read(), 0x42) << "poll " << i;
	}
	k.m->press(ITEM_ID_F1);
	// Two polls let REPT reach the encoder before repeats are demanded. What they emit is not
	// checked.
	k.poll();
	k.poll();
	for (int i = 0; i < 3; i++)
	{
		k.poll();
		EXPECT_EQ(k.read(), 0x80 | 0x42) << "REPT poll " << i;
	}
	k.m->press(ITEM_ID_F1, false);
	k.poll();
	k.poll();
	// Drops a strobe left by a repeat during the two polls before it, so that bit 7 after the next
	// poll could only come from a new one.
	k.read();
	k.poll();
	EXPECT_EQ(k.read(), 0x42);
}

TEST(Ay3600, OfKeysNewInOnePollTheLaterInRowAndBitOrderWins)
{
	// Counter indexes rise in scan order, and the higher one wins: B (31) over A (30), A over
	// Return (5), and H (37) over 2 (16).
	const struct
	{
		input_item_id first, second;
		int key;
		int code;
	} cases[] = {
		{ ITEM_ID_A, ITEM_ID_B, KEY_A, 0x42 },        // keyb_3 bits 6 and 7
		{ ITEM_ID_A, ITEM_ID_ENTER, KEY_A, 0x41 },    // keyb_3 after keyb_0
		{ ITEM_ID_2, ITEM_ID_H, KEY_2, 0x48 },        // keyb_4 after keyb_2
	};
	for (const auto &c : cases)
	{
		kbd_machine k(&kbd_iie);
		// The keys are pressed in the reverse of the order listed, so that the order of host
		// presses cannot be what decides the winner.
		ASSERT_TRUE(k.press({ c.second, c.first }, c.key));
		EXPECT_EQ(k.read(), 0x80 | c.code) << std::hex << c.code;
	}
	// a key pressed while another is held is new: it wins
	kbd_machine k(&kbd_iie);
	ASSERT_TRUE(k.press({ ITEM_ID_B }, KEY_B));
	k.read();
	// Return is in the first row and would lose to B if both were new. B's counter is already past
	// 1, so Return alone is new and its 0x0d replaces B's code.
	ASSERT_TRUE(k.press({ ITEM_ID_ENTER }, KEY_RETURN));
	EXPECT_EQ(k.read(), 0x80 | 0x0d);
}

TEST(Ay3600, CapsLockAndShiftChooseTheLetterCase)
{
	kbd_machine k(&kbd_iie);
	// The caps lock port has a default of 1, so the machine starts with caps lock on and its LED
	// lit.
	EXPECT_EQ(output_read_indexed_value("led", 1), 1);
	// A letter is upper case when exactly one of caps lock and shift is on: both together give
	// 0x61, the same as neither. Control gives 0x01 for A whatever shift says.
	const struct
	{
		bool caps, shift, control;
		int code;
	} cases[] = {
		{ true, false, false, 0x41 },  { true, true, false, 0x61 },  { false, false, false, 0x61 },
		{ false, true, false, 0x41 },  { false, false, true, 0x01 }, { false, true, true, 0x01 },
	};
	// Follows the toggle's position in the machine, which outlives release_all. The cases are
	// ordered so that one flip, before the third, is enough.
	bool caps = true;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.caps ? "caps" : "") + (c.shift ? " shift" : "") + (c.control ? " control" : ""));
		if (c.caps != caps)
		{
			// the toggle flips on a press
			k.m->press(ITEM_ID_CAPSLOCK);
			k.poll();
			k.m->press(ITEM_ID_CAPSLOCK, false);
			k.poll();
			caps = c.caps;
		}
		if (c.shift)
			k.m->press(ITEM_ID_LSHIFT);
		if (c.control)
			k.m->press(ITEM_ID_LCONTROL);
		// The modifiers get a poll of their own ahead of the letter, so they are in place when A's
		// code is chosen.
		k.poll();
		ASSERT_TRUE(k.press({ ITEM_ID_A }, KEY_A));
		EXPECT_EQ(k.read(), 0x80 | c.code);
		EXPECT_EQ((ay3600_keymod_r(k.kbd) & AY3600_MOD_CAPSLOCK) != 0, c.caps);
		EXPECT_EQ((ay3600_keymod_r(k.kbd) & AY3600_MOD_SHIFT) != 0, c.shift);
		EXPECT_EQ((ay3600_keymod_r(k.kbd) & AY3600_MOD_CONTROL) != 0, c.control);
		EXPECT_EQ(output_read_indexed_value("led", 1), c.caps ? 1 : 0);
		k.release_all();
	}
}

TEST(Ay3600, TheIITableHasUpperCaseOnly)
{
	kbd_machine k(&kbd_ii);
	ASSERT_TRUE(k.press({ ITEM_ID_LSHIFT, ITEM_ID_2 }, KEY_2));
	EXPECT_EQ(k.read(), 0x80 | 0x22);   // its own shifted 2
	k.release_all();
	// One press and release turns the toggle off. On the //e that would make A lower case; here
	// the code stays 0x41 and the modifier word shows no caps lock.
	k.m->press(ITEM_ID_CAPSLOCK);   // caps lock off changes nothing
	k.poll();
	k.m->press(ITEM_ID_CAPSLOCK, false);
	ASSERT_TRUE(k.press({ ITEM_ID_A }, KEY_A));
	EXPECT_EQ(k.read(), 0x80 | 0x41);
	EXPECT_EQ(ay3600_keymod_r(k.kbd) & AY3600_MOD_CAPSLOCK, 0);
	k.release_all();
	ASSERT_TRUE(k.press({ ITEM_ID_LSHIFT, ITEM_ID_A }, KEY_A));
	EXPECT_EQ(k.read(), 0x80 | 0x41);
}

TEST(Ay3600, ResetNeedsControlOnTheIIeAndWithTheIIPlusDip)
{
	const struct
	{
		const char *name;
		const game_driver *driver;
		// Whether RESET without Control already holds the CPU in reset.
		bool alone_acts;
	} cases[] = {
		{ "//e", &kbd_iie, false },
		{ "][+ CTRL-RESET", &kbd_iiplus, false },
		{ "][+ RESET", &kbd_iiplus_reset, true },
		{ "][", &kbd_ii, true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		kbd_machine k(c.driver);
		// Taken before the key is touched, so that just the resets caused by RESET are measured.
		const int resets = get_state(*k.m)->resets;
		k.m->press(ITEM_ID_F12);
		k.poll();
		k.poll();
		// The CPU is held for as long as the key is down, and Control is added only after this
		// look. Where RESET acts alone, the second check shows that Control does not end the hold.
		EXPECT_EQ(k.in_reset(), c.alone_acts);
		k.m->press(ITEM_ID_LCONTROL);
		k.poll();
		k.poll();
		EXPECT_TRUE(k.in_reset()) << "with Control";
		// Holding the key suspends the CPU but runs no machine reset. That comes once, on the
		// release checked below.
		EXPECT_EQ(get_state(*k.m)->resets, resets);
		// released: the CPU runs again after a soft reset
		k.m->press(ITEM_ID_F12, false);
		k.poll();
		k.poll();
		EXPECT_FALSE(k.in_reset());
		EXPECT_EQ(get_state(*k.m)->resets, resets + 1);
	}
}

TEST(Ay3600, NaturalKeyboardTypesOneCharacterPerStrobe)
{
	kbd_machine k(&kbd_iie);
	ASSERT_TRUE(inputx_can_post(*k.m));
	// The tilde has no key in this matrix, and a lower case letter arrives although caps lock
	// starts on, so posted characters reach the latch as they are, not through key positions.
	inputx_post_utf8(*k.m, "a~");
	inputx_postc(*k.m, UCHAR_KEY(LEFT));
	for (int i = 0; i < 3; i++)
		k.poll();
	// A plain read of the latch leaves the strobe set. The next character must then wait through
	// another poll, until read() clears it.
	EXPECT_EQ(ay3600_keydata_r(k.kbd), 0x80 | 'a');
	k.poll();
	EXPECT_EQ(k.read(), 0x80 | 'a') << "refused while the strobe is set";
	// Each pass starts with a clear strobe and ends by clearing it again, which lets the next
	// posted character in. The left arrow arrives as 0x08.
	for (int want : { int('~'), 0x08 })
	{
		for (int i = 0; i < 3; i++)
			k.poll();
		EXPECT_EQ(k.read(), 0x80 | want);
	}
}

TEST(Ay3600, ASaveStateHoldsTheLatchAndTheRepeat)
{
	kbd_machine k(&kbd_iie);
	ASSERT_TRUE(k.press({ ITEM_ID_A }, KEY_A));
	// The strobe is left set through these polls so that the state holds an unread code. They also
	// stop well short of the first repeat.
	for (int i = 0; i < 40; i++)
		k.poll();
	ASSERT_TRUE(save_state(*k.m, "kbd.sta"));
	// then read and released
	k.read();
	// Clears the strobe and the key's hold, so the values checked after the load can only have
	// come from the file.
	k.release_all();
	ASSERT_TRUE(load_state(*k.m, "kbd.sta"));
	EXPECT_EQ(ay3600_keydata_r(k.kbd), 0x80 | 0x41);
	// One for the poll that found the key new, plus the 40 after it.
	EXPECT_EQ(k.kbd->counters[KEY_A], 41u);
	EXPECT_EQ(k.kbd->repeat, 39u);   // 79 after the first poll, then 40 more
	EXPECT_EQ(ay3600_anykey_clear(k.kbd), 0x80 | 0x41);
}

/* ----- the bare encoder, on the test's X lines ----- */

struct enc_state
{
	// The driver state for the bare encoder: the input lines that a test sets, beside a log of
	// what the encoder reported through its callbacks.
	DRIVER_STATE_ALLOC(enc_state)
	ay3600_state kbd;
	// One word per X line, with bit Y set while the key at that crossing is down.
	uint32_t x[9];
	int shift, control;
	int max_x;                 // highest X line read
	// A drop is logged as -1, which no code can be, so one list shows rises and drops in order.
	std::vector<int> ready;    // data-ready levels, with the code as read at a rise
	std::vector<int> any;      // any-key levels
};

enc_state *get_enc(running_machine *machine)
{
	return static_cast<enc_state *>(machine->driver_data);
}

uint32_t enc_x_r(running_machine *machine, int x)
{
	enc_state *s = get_enc(machine);
	s->max_x = std::max(s->max_x, x);
	return s->x[x];
}

int enc_shift_r(running_machine *machine)
{
	return get_enc(machine)->shift;
}

int enc_control_r(running_machine *machine)
{
	return get_enc(machine)->control;
}

void enc_data_ready_w(running_machine *machine, int level)
{
	enc_state *s = get_enc(machine);
	// The code is fetched inside the callback, so the encoder must have stored it before it raises
	// data-ready. A code stored later would be logged as the previous key's.
	s->ready.push_back(level ? ay3600_b_r(&s->kbd) : -1);
}

void enc_any_key_w(running_machine *machine, int level)
{
	get_enc(machine)->any.push_back(level);
}

const ay3600_interface enc_intf = { enc_x_r, enc_shift_r, enc_control_r, enc_data_ready_w, enc_any_key_w };

void enc_machine_start(running_machine *machine)
{
	enc_state *s = get_enc(machine);
	s->max_x = -1;
	// Here the encoder gets callbacks for its lines, where the keyboard machines above call
	// ay3600_init and use input ports.
	ay3600_start(machine, &s->kbd, &enc_intf);
}

// Has to replace the reset handler of the included configuration, which would treat this machine's
// driver data as a kbd_state and count in it.
void enc_machine_reset(running_machine *)
{
}

MCONFIG_START(enc_config)
	MCONFIG_INCLUDE(kbd_config)
	MCONFIG_DRIVER_DATA(enc_state::alloc)
	MCONFIG_MACHINE_START(enc_machine_start)
	MCONFIG_MACHINE_RESET(enc_machine_reset)
MCONFIG_END

const game_driver kbd_encoder = { "src/drux/drivers/testsys", "0", "kbd_encoder", "kbd_encoder", "2024", "Test",
	                              enc_config, nullptr, nullptr, nullptr, nullptr, 0 };

// The counterpart of kbd_machine for the bare encoder: keys are set as matrix crossings, with no
// host input between, so one scan is enough to see a change.
struct enc_machine
{
	enc_machine() : m(new sys_machine(&kbd_encoder, sys_setup())), s(get_enc(*m))
	{
		// Half a scan period, so each later scan() step has one scan in its middle and none at its
		// edges.
		m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 120));
	}
	void scan() { m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 60)); }
	void set(int x, int y, bool down)
	{
		s->x[x] = down ? s->x[x] | (1u << y) : s->x[x] & ~(1u << y);
	}
	std::unique_ptr<sys_machine> m;
	enc_state *s;
};

// The code of each key: X x 10 + Y, control in bit 7, shift in bit 8, raised
// once per key and dropped with any-key at the release.
TEST(Ay3600, EncoderCodeIsTheKeysPositionWithControlAndShift)
{
	// For example X 4, Y 8 with control is 48 + 0x80, and X 1, Y 1 with both modifiers is 11 +
	// 0x180.
	const struct
	{
		int x, y, shift, control, code;
	} cases[] = {
		{ 0, 0, 0, 0, 0x000 }, { 7, 2, 0, 0, 72 },    { 8, 9, 0, 0, 89 },
		{ 4, 8, 0, 1, 0x80 | 48 }, { 6, 3, 1, 0, 0x100 | 63 }, { 1, 1, 1, 1, 0x180 | 11 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.code);
		enc_machine e;
		e.s->shift = c.shift;
		e.s->control = c.control;
		e.set(c.x, c.y, true);
		// Three scans with the key held must leave a single entry in each log; a second entry
		// would mean that the encoder strobes again for a held key.
		for (int i = 0; i < 3; i++)
			e.scan();
		EXPECT_EQ(e.s->ready, std::vector<int>({ c.code })) << "raised once while held";
		EXPECT_EQ(ay3600_b_r(&e.s->kbd), c.code);
		EXPECT_EQ(e.s->any, std::vector<int>({ 1 }));
		e.set(c.x, c.y, false);
		e.scan();
		EXPECT_EQ(e.s->ready, std::vector<int>({ c.code, -1 }));
		EXPECT_EQ(e.s->any, std::vector<int>({ 1, 0 }));
		EXPECT_EQ(ay3600_b_r(&e.s->kbd), c.code) << "the code stays after the release";
		EXPECT_EQ(e.s->max_x, 8) << "X lines 0-8 are scanned";
	}
}

// Of keys held together the first in X, then Y order gives the code; when
// it goes up, the next one held strobes its code at once. Shift taken at the
// strobe is kept while the key is held.
TEST(Ay3600, EncoderFirstKeyDownWinsAndANewFirstKeyStrobesAgain)
{
	// These crossings have codes 35, 19 and 14. They are set in falling order, so the result
	// depends on the scan and not on the order of setting.
	enc_machine e;
	e.set(3, 5, true);
	e.set(1, 9, true);
	e.set(1, 4, true);
	e.scan();
	EXPECT_EQ(e.s->ready, std::vector<int>({ 14 }));
	// Shift goes on after 14 was strobed. It must leave that code alone but show in the codes
	// strobed from now on, 0x100 + 19 and 0x100 + 35.
	e.s->shift = 1;
	e.scan();
	EXPECT_EQ(ay3600_b_r(&e.s->kbd), 14) << "no new strobe for the same key";
	e.set(1, 4, false);
	e.scan();
	e.set(1, 9, false);
	e.scan();
	EXPECT_EQ(e.s->ready, std::vector<int>({ 14, 0x100 | 19, 0x100 | 35 })) << "no drop between keys";
	// Any-key is reported with every strobe, not just on a change. No 0 appears because at least
	// one key is down throughout.
	EXPECT_EQ(e.s->any, std::vector<int>({ 1, 1, 1 }));
}

TEST(Ay3600, EncoderSaveStateHoldsTheCodeAndTheKeyDown)
{
	enc_machine e;
	e.set(2, 7, true);
	e.scan();
	ASSERT_TRUE(save_state(*e.m, "enc.sta"));
	// Moves the encoder on to another key, code 1, so that finding 27 after the load proves the
	// code was restored.
	e.set(2, 7, false);
	e.set(0, 1, true);
	e.scan();
	ASSERT_EQ(ay3600_b_r(&e.s->kbd), 1);
	ASSERT_TRUE(load_state(*e.m, "enc.sta"));
	EXPECT_EQ(ay3600_b_r(&e.s->kbd), 27);
	// Drops what was logged before the load, leaving room for the coming scan alone.
	e.s->ready.clear();
	e.set(0, 1, false);
	// The test sets its lines back to match the save. Had the encoder not restored which key was
	// down, it would take this one as new and strobe 27 again.
	e.set(2, 7, true);
	e.scan();
	EXPECT_TRUE(e.s->ready.empty()) << "the key held at the save is not new";
}

} // namespace
