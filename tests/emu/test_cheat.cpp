// The cheat engine and its files: cheats of every kind run on a small test
// system at their times (one-shots on activation, scripts on their frames),
// the menu texts and flags, output lines, the global switch and the status
// queries, every load error and warning, cheat files in directories and ZIP
// archives, the writer and its quoting, and memory reached as the debugger
// reaches it (translation, the CPU's own read routine, wrapping).
#include "emu/cheat.h"

#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "emu/inptport.h"
#include "emu/ui.h"
#include "emu/uimenu.h"
#include "emu/uiinput.h"
#include "emu/uimenus.h"
#include "fakekeys.h"
#include "framemachine.h"
#include "testcpu.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

MCONFIG_START(cheat_config) FRAME_TEST_SYSTEM MCONFIG_END

const game_driver cheat_driver = make_test_driver("cheatsys", cheat_config);

std::string cheat_file(const std::string &cheats)
{
	return "<?xml version=\"1.0\"?>\n<voxacheat version=\"1\">\n" + cheats + "</voxacheat>\n";
}

// Tests call start() or build m themselves before using the helpers, which all go through m. The
// directory is declared before the machine, so it is destroyed after it and the cheat files
// outlive the machine that uses them.
struct cheat_test : ::testing::Test
{
	temp_dir dir{ "drux_cheat" };
	std::unique_ptr<frame_machine> m;

	// An empty xml writes no file, for tests that lay out their own files first. The ASSERT leaves
	// only this helper, so after a failed write the test goes on without a new machine.
	void start(const std::string &xml, const char *path = nullptr)
	{
		if (!xml.empty())
		{
			ASSERT_TRUE(dir.write("00000000.xml", xml));
		}
		const std::string cheatpath = (path != nullptr) ? path : dir.path();
		m = std::make_unique<frame_machine>(
			&cheat_driver, frame_machine::option_list{ { "cheat", "1" }, { "verbose", "1" }, { "cheatpath", cheatpath } },
			cheat_init);
	}

	// Fetched anew on each call because several tests replace m halfway through.
	running_machine *machine() const { return m->get(); }
	cheat_private *cheats() const { return machine()->cheat_data; }
	address_space *space() const { return device_get_space(machine()->firstcpu, ADDRESS_SPACE_PROGRAM); }
	// Reads through the accessors of the program space directly, not through a cheat expression.
	// The address is therefore a physical one, which the translation test relies on when it looks
	// at 0xa0.
	uint8_t peek(offs_t a) const { return space()->accessors.read_byte(space(), a); }
	void poke(offs_t a, uint8_t v) const { space()->accessors.write_byte(space(), a, v); }

	// The first cheat with this exact description wins. A miss records a non-fatal failure and
	// hands back null, so tests that want to stop there assert on the result.
	cheat_entry *find(const char *description) const
	{
		for (cheat_entry *c = cheats()->cheatlist; c != nullptr; c = c->next)
			if (dynstr_cmp_cstr(&c->description, description) == 0)
				return c;
		ADD_FAILURE() << "no cheat " << description;
		return nullptr;
	}
	int count() const
	{
		int n = 0;
		for (cheat_entry *c = cheats()->cheatlist; c != nullptr; c = c->next)
			n++;
		return n;
	}
	// Runs the machine through n frames of its 50 Hz screen.
	void frames(int n)
	{
		// One frame lasts 1/50 second, so n has to stay below 50 for the fraction to remain under
		// a whole second. The check on framecount makes sure the cheat engine saw exactly n
		// frames, since later expectations count script runs.
		const uint64_t before = cheats()->framecount;
		m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50 * n));
		ASSERT_EQ(before + uint64_t(n), cheats()->framecount);
	}
	// The menu call returns the entry after the one it is given, so the walk looks for the
	// predecessor; for the first cheat that stays null, which asks for the head of the list. The
	// cheat must be in the list, as the walk ends only on reaching it.
	std::string menu_state(cheat_entry *cheat, uint32_t *flags)
	{
		const char *description = nullptr, *state = nullptr;
		cheat_entry *previous = nullptr;
		for (cheat_entry *c = cheats()->cheatlist; c != cheat; c = c->next)
			previous = c;
		EXPECT_EQ(cheat, cheat_get_next_menu_entry(machine(), previous, &description, &state, flags));
		// A null state turns into a marker text, which keeps it apart from a state that is an
		// empty string.
		return (state != nullptr) ? state : "(none)";
	}
};

// The scripts decide the kind of each cheat. "Fill lives" has only an "on" script and "Stage" a
// parameter with only a "change" script, which makes both one-shots; the others have "run"
// scripts, a script without a state counting as one. Addresses in the expressions are hexadecimal,
// so b@20 is what peek(0x20) reads, while "#10" is decimal ten.
const char *const game_cheats = R"(
	<cheat desc="  " />
	<cheat desc="Fill lives">
		<script state="on"><action>b@20 = 9</action></script>
	</cheat>
	<cheat desc="Infinite energy">
		<comment>Keeps the energy full</comment>
		<script state="on"><action>temp0 = b@30</action></script>
		<script state="run"><action condition="b@31 == 0">b@30 = 0x63</action></script>
		<script state="off"><action>b@30 = temp0</action></script>
	</cheat>
	<cheat desc="Level">
		<parameter min="0" max="#10" step="3" />
		<script state="change"><action>b@40 = param</action></script>
		<script state="run"><action>b@43 = param</action></script>
	</cheat>
	<cheat desc="Weapon">
		<parameter>
			<item value="1">Gun</item>
			<item value="5">Laser</item>
			<item value="3">Bomb</item>
		</parameter>
		<script><action>b@41 = param</action></script>
	</cheat>
	<cheat desc="Stage">
		<parameter min="1" max="4" />
		<script state="change"><action>b@42 = param</action></script>
	</cheat>
)";

TEST_F(cheat_test, CheatsOfEveryKindRunAtTheirTimes)
{
	// One machine serves the whole test, and each cheat writes to addresses of its own, so the
	// blocks do not disturb each other even though cheats switched on earlier keep running.
	start(cheat_file(game_cheats));
	ASSERT_EQ(6, count());
	EXPECT_TRUE(cheat_get_global_enable(machine()));
	EXPECT_NE(std::string::npos, m->output().find("Loading cheats file from ")) << m->output();

	// one-shot: the "on" script runs on activation only
	cheat_entry *lives = find("Fill lives");
	// A one-shot has no on state to step to, so the call reports no change and memory stays as it
	// was.
	EXPECT_EQ(0, cheat_select_next_state(machine(), lives));
	EXPECT_EQ(0, peek(0x20));
	EXPECT_EQ(1, cheat_activate(machine(), lives));
	EXPECT_EQ(9, peek(0x20));
	EXPECT_STREQ("Activated Fill lives", ui_popup_text());

	// on/off: "on" once, "run" every frame while its condition holds, "off" once
	cheat_entry *energy = find("Infinite energy");
	// Has to come before the cheat is switched on: its "on" script saves this byte in temp0, and
	// the "off" script writes it back later.
	poke(0x30, 0x12);
	EXPECT_EQ(1, cheat_select_next_state(machine(), energy));
	EXPECT_EQ(0, cheat_select_next_state(machine(), energy));
	EXPECT_EQ(0x12, peek(0x30));   // nothing runs before the next frame
	frames(1);
	EXPECT_EQ(0x63, peek(0x30));
	// With b@31 at 1 the condition "b@31 == 0" is false, so the 0x05 put in next survives two
	// frames instead of being overwritten with 0x63.
	poke(0x31, 1);
	poke(0x30, 0x05);
	frames(2);
	EXPECT_EQ(0x05, peek(0x30));   // the condition fails
	poke(0x31, 0);
	frames(1);
	EXPECT_EQ(0x63, peek(0x30));
	EXPECT_EQ(1, cheat_select_previous_state(machine(), energy));
	EXPECT_EQ(0x12, peek(0x30));   // restored from temp0
	EXPECT_EQ(0, cheat_select_previous_state(machine(), energy));
	// b@31 is 0 again, so a "run" script still active would write 0x63 in this frame. The byte
	// staying at 0x12 shows that the cheat is really off.
	frames(1);
	EXPECT_EQ(0x12, peek(0x30));

	// value parameter: 0, 3, 6, 9, 10, then stops; back 7, 4, 1, 0, off
	cheat_entry *level = find("Level");
	std::vector<int> seen;
	// The call returns zero once there is nowhere left to go, which ends the loop. The first step
	// only switches the cheat on at its minimum 0; the last one would reach 9 + 3 = 12 and is held
	// at the maximum 10.
	while (cheat_select_next_state(machine(), level))
		seen.push_back(int(level->parameter->value));
	EXPECT_EQ((std::vector<int>{ 0, 3, 6, 9, 10 }), seen);
	// No frame has run since the steps, so this value comes from the "change" script, which runs
	// during the step itself.
	EXPECT_EQ(10, peek(0x40));
	seen.clear();
	// Stepping down subtracts from 10 rather than retracing the way up, hence 7, 4, 1. The step
	// from 1 stops at the minimum 0 instead of going below it, and one more turns the cheat off,
	// recorded as -1.
	while (cheat_select_previous_state(machine(), level))
		seen.push_back(level->state == SCRIPT_STATE_OFF ? -1 : int(level->parameter->value));
	EXPECT_EQ((std::vector<int>{ 7, 4, 1, 0, -1 }), seen);

	// item list: maximum raised to 5, value starts at the minimum 0
	cheat_entry *weapon = find("Weapon");
	// The parameter gives no limits of its own. The largest item value, 5, becomes the maximum,
	// although it belongs to the middle item of the list.
	EXPECT_EQ(5u, weapon->parameter->maxval);
	EXPECT_EQ(0u, weapon->parameter->value);
	EXPECT_EQ(1, cheat_select_next_state(machine(), weapon));
	// Switching on moves the value from 0, which no item holds, to the first item.
	EXPECT_EQ(1u, weapon->parameter->value);
	EXPECT_EQ(1, cheat_select_next_state(machine(), weapon));
	EXPECT_EQ(1, cheat_select_next_state(machine(), weapon));
	EXPECT_EQ(3u, weapon->parameter->value);
	// Steps follow the order of the list, 1, 5, 3, and not the size of the values. Bomb is the
	// last item, so there is no next state even though 3 is below the maximum 5.
	EXPECT_EQ(0, cheat_select_next_state(machine(), weapon));
	frames(1);
	EXPECT_EQ(3, peek(0x41));
	EXPECT_EQ(1, cheat_select_previous_state(machine(), weapon));
	EXPECT_EQ(5u, weapon->parameter->value);

	// one-shot parameter: stepping does not run "change"; activation does
	cheat_entry *stage = find("Stage");
	// While the cheat is off, activation is refused and reports no change. It first has to be
	// stepped on, at its minimum 1, and then to 2.
	EXPECT_EQ(0, cheat_activate(machine(), stage));   // off
	EXPECT_EQ(1, cheat_select_next_state(machine(), stage));
	EXPECT_EQ(1, cheat_select_next_state(machine(), stage));
	EXPECT_EQ(0, peek(0x42));
	EXPECT_EQ(1, cheat_activate(machine(), stage));
	EXPECT_EQ(2, peek(0x42));
	EXPECT_STREQ("Activated\n Stage = 2 (0x2)", ui_popup_text());

	// the default state turns everything off, one-shots excepted
	EXPECT_EQ(0, cheat_select_default_state(machine(), lives));
	// Returns 1 because the weapon cheat was on; the repeat returns 0, as it is off by then.
	EXPECT_EQ(1, cheat_select_default_state(machine(), weapon));
	EXPECT_EQ(0, cheat_select_default_state(machine(), weapon));
	EXPECT_EQ(SCRIPT_STATE_OFF, weapon->state);
	// The search text lacks its first letter so that it matches both "Error" and "error".
	EXPECT_EQ(std::string::npos, m->output().find("rror")) << m->output();
}

TEST_F(cheat_test, MenuTextsAndFlags)
{
	// A description of blanks only is shown as "---" and has no state text, so the menu can use it
	// as a separator.
	start(cheat_file(game_cheats));
	const char *description = nullptr, *state = nullptr;
	uint32_t flags = 0;
	cheat_entry *first = cheat_get_next_menu_entry(machine(), nullptr, &description, &state, &flags);
	EXPECT_STREQ("---", description);
	EXPECT_EQ(nullptr, state);
	EXPECT_EQ(32u, flags);

	cheat_entry *weapon = find("Weapon"), *level = find("Level"), *stage = find("Stage");
	cheat_entry *energy = find("Infinite energy"), *lives = find("Fill lives");
	// Value 2 in the flags goes with a next state to step to and value 1 with a previous one. A
	// cheat that is off can only go forward and gives 2, "Fill lives" can do neither and gives 0,
	// and a value in the middle of its range gives 3.
	const struct { cheat_entry *cheat; const char *state; uint32_t flags; } off_states[] = {
		{ lives, "Set", 0 }, { energy, "Off", 2 }, { level, "Off", 2 }, { weapon, "Off", 2 }, { stage, "Set", 2 },
	};
	for (const auto &c : off_states)
	{
		EXPECT_EQ(c.state, menu_state(c.cheat, &flags)) << dynstr_text(&c.cheat->description);
		EXPECT_EQ(c.flags, flags) << dynstr_text(&c.cheat->description);
	}

	cheat_select_next_state(machine(), energy);
	EXPECT_EQ("On", menu_state(energy, &flags));
	EXPECT_EQ(1u, flags);
	cheat_select_next_state(machine(), level);
	cheat_select_next_state(machine(), level);
	EXPECT_EQ("3", menu_state(level, &flags));
	EXPECT_EQ(3u, flags);
	// Set directly to reach the end of the range without stepping. At the maximum only the way
	// back is left, so the flags drop from 3 to 1.
	level->parameter->value = 10;
	EXPECT_EQ("10", menu_state(level, &flags));
	EXPECT_EQ(1u, flags);
	cheat_select_next_state(machine(), weapon);
	EXPECT_EQ("Gun", menu_state(weapon, &flags));
	EXPECT_EQ(3u, flags);
	EXPECT_STREQ("Gun", dynstr_text(&weapon->parameter->itemlist->curtext));
	// Bomb is last in the list, so only the previous direction is offered, although its value is
	// not the largest.
	weapon->parameter->value = 3;
	EXPECT_EQ("Bomb", menu_state(weapon, &flags));
	EXPECT_EQ(1u, flags);
	// 4 lies within the range 0 to 5 but belongs to no item. The menu shows a marker text and
	// offers both directions, so the user can step back onto a real item.
	weapon->parameter->value = 4;
	EXPECT_EQ("??Invalid??", menu_state(weapon, &flags));
	EXPECT_EQ(3u, flags);
	EXPECT_EQ(1, cheat_select_previous_state(machine(), weapon));   // no item holds 4: the last one
	EXPECT_EQ(3u, weapon->parameter->value);

	// Stage is the last cheat, so nothing follows it. The call also accepts null for the three
	// results when the caller does not want them.
	EXPECT_EQ(nullptr, cheat_get_next_menu_entry(machine(), stage, nullptr, nullptr, nullptr));
	EXPECT_STREQ("Keeps the energy full", dynstr_text(cheat_get_comment(energy)));
	EXPECT_EQ(0, dynstr_len(cheat_get_comment(first)));
}

TEST_F(cheat_test, GlobalSwitchSuspendsScriptsAndKeepsStates)
{
	// Each script counts its own runs in a separate byte: b@50 for "on", b@51 for "run" and b@52
	// for "off". This shows which scripts the switch sets off and how often.
	start(cheat_file(R"(
	<cheat desc="Counter">
		<script state="on"><action>b@50 = b@50 + 1</action></script>
		<script state="run"><action>b@51 = b@51 + 1</action></script>
		<script state="off"><action>b@52 = b@52 + 1</action></script>
	</cheat>)"));
	cheat_entry *counter = find("Counter");
	cheat_select_next_state(machine(), counter);
	frames(2);
	EXPECT_EQ(2, peek(0x51));

	// Disabling runs the "off" script of the active cheat once, taking b@52 to 1. Disabling again
	// finds the switch already off and must not run it a second time.
	cheat_set_global_enable(machine(), 0);
	EXPECT_FALSE(cheat_get_global_enable(machine()));
	EXPECT_STREQ("Cheats Disabled", ui_popup_text());
	EXPECT_EQ(1, peek(0x52));
	cheat_set_global_enable(machine(), 0);
	EXPECT_EQ(1, peek(0x52));
	// The helper also checks that framecount keeps advancing by 3 while cheats are disabled; only
	// the scripts stand still, so b@51 remains 2.
	frames(3);
	EXPECT_EQ(2, peek(0x51));
	// The cheat keeps its state through the pause, which is how enabling knows to start it again.
	EXPECT_EQ(SCRIPT_STATE_RUN, counter->state);

	cheat_set_global_enable(machine(), !cheat_get_global_enable(machine()));
	EXPECT_STREQ("Cheats Enabled", ui_popup_text());
	// The "on" script has now run twice, once when the cheat was selected and once when the global
	// switch came back on.
	EXPECT_EQ(2, peek(0x50));
	frames(1);
	EXPECT_EQ(3, peek(0x51));

	// a reload starts everything afresh
	cheat_reload(machine());
	// The frame count restarts at 0, and the cheat is looked up by name again instead of through
	// the pointer taken before the reload.
	EXPECT_EQ(0u, cheats()->framecount);
	EXPECT_EQ(SCRIPT_STATE_OFF, find("Counter")->state);
}

TEST_F(cheat_test, NoCheatDataMeansDisabled)
{
	// as "-cheat" off leaves it
	m = std::make_unique<frame_machine>(&cheat_driver, frame_machine::option_list{}, nullptr);
	// No init callback was given, so cheat_init never ran. The switch reads as off, and the
	// attempt to turn it on below has no effect.
	EXPECT_FALSE(cheat_get_global_enable(machine()));
	cheat_set_global_enable(machine(), !cheat_get_global_enable(machine()));
	EXPECT_FALSE(cheat_get_global_enable(machine()));
	EXPECT_EQ(nullptr, cheat_get_next_menu_entry(machine(), nullptr, nullptr, nullptr, nullptr));
}

TEST_F(cheat_test, OutputLinesAndArguments)
{
	start(cheat_file(R"(
	<cheat desc="Lines">
		<script>
			<output format="a" />
			<output format="b" />
			<output format="c" align="right" />
			<output format="last" line="-1" />
			<output format="above" />
			<output format="far" line="120" />
			<output format="top" line="1" align="center" />
			<output format="%d %d %d|%02X" condition="frame ge 1">
				<argument count="3">argindex * #10 + frame</argument>
				<argument>frombcd(0x1234) + tobcd(#1234)</argument>
			</output>
		</script>
	</cheat>)"));
	cheat_select_next_state(machine(), find("Lines"));
	frames(1);
	const cheat_private *c = cheats();
	const int n = c->numlines;
	EXPECT_EQ(25, n);   // 1 / 0.04
	EXPECT_STREQ("top", dynstr_text(&c->output[0]));
	EXPECT_EQ(CHEAT_JUSTIFY_CENTER, c->justify[0]);
	// Still "b": the conditional output comes after "top" and would overwrite this row, but its
	// condition needs frame 1 or later.
	EXPECT_STREQ("b", dynstr_text(&c->output[1]));
	EXPECT_STREQ("c", dynstr_text(&c->output[2]));
	EXPECT_EQ(CHEAT_JUSTIFY_RIGHT, c->justify[2]);
	EXPECT_STREQ("above", dynstr_text(&c->output[n - 2]));
	EXPECT_STREQ("far", dynstr_text(&c->output[n - 1]));   // beyond the lines: the last row
	EXPECT_EQ(0, dynstr_len(&c->output[3]));               // the condition failed in frame 0

	// The argument with count 3 is evaluated three times with argindex 0, 1 and 2, giving 1, 11
	// and 21 in frame 1. The other one gives 1234 + 4660 = 5894, which is 0x1706.
	frames(1);
	// frame 1 now; "top" moved the cursor to 1, so the output goes on row 1
	EXPECT_STREQ("1 11 21|1706", dynstr_text(&c->output[1]));   // 1234 + 0x1234
	EXPECT_EQ(1234u, cheat_frombcd(0x1234));
	EXPECT_EQ(0x1234u, cheat_tobcd(1234));
}

TEST_F(cheat_test, RuntimeErrorsAreWarnings)
{
	// temp1 is never set and reads as 0, so each element divides by zero. All three messages
	// appear in one frame, which shows that an error does not stop the entries after it.
	start(cheat_file(R"(
	<cheat desc="Broken">
		<script>
			<action condition="1 / temp1">temp2 = 1</action>
			<action>temp3 = 5 / temp1</action>
			<output format="%d"><argument>temp4 % temp1</argument></output>
		</script>
	</cheat>)"));
	cheat_select_next_state(machine(), find("Broken"));
	frames(1);
	EXPECT_NE(std::string::npos,
	          m->output().find("Error executing conditional expression \"1 / temp1\": divide by zero\n"));
	EXPECT_NE(std::string::npos, m->output().find("Error executing expression \"temp3 = 5 / temp1\": divide by zero\n"));
	EXPECT_NE(std::string::npos,
	          m->output().find("Error executing argument expression \"temp4 % temp1\": divide by zero\n"));
	// The line is still drawn; the argument that failed is printed as 0.
	EXPECT_STREQ("0", dynstr_text(&cheats()->output[0]));
}

// Expressions reach memory as the debugger's do: addresses wrap within the
// space, an unknown memory name is a parse error.
TEST_F(cheat_test, MemoryIsReachedAsTheDebuggerReachesIt)
{
	// The %s is only a marker that the test replaces by hand, once with a bad action and once with
	// nothing. It is not a printf format.
	const std::string wide = R"(
	<cheat desc="Wide">
		<script>
			<action>b@110 = 0x77</action>
			<action>temp0 = b@1234</action>
			<action>MainCPU.b@12 = 0x44</action>
			%s
		</script>
	</cheat>)";
	start(cheat_file(std::string(wide).replace(wide.find("%s"), 2, "<action>nosuchregion.mb@0 = 1</action>")));
	EXPECT_EQ(nullptr, cheats()->cheatlist);
	EXPECT_NE(std::string::npos, m->output().find("error parsing cheat expression \"nosuchregion.mb@0 = 1\" "
	                                              "(invalid memory name)"))
		<< m->output();

	// Assigning a new machine would build it before the old one is destroyed; resetting first
	// means the two never exist together.
	m.reset();
	start(cheat_file(std::string(wide).replace(wide.find("%s"), 2, "")));
	cheat_entry *cheat = find("Wide");
	// This is where b@1234 ends up after wrapping, as 0x1234 cut to eight bits is 0x34. In the
	// same way b@110 writes to 0x10.
	poke(0x34, 0x5a);
	cheat_select_next_state(machine(), cheat);
	frames(1);
	EXPECT_EQ(0x77, peek(0x10));
	EXPECT_EQ(0x44, peek(0x12));
	EXPECT_EQ(0x5au, cheat->tempvar[0]);
}

// A CPU whose logical program addresses sit 0x80 above the physical ones,
// and whose own read routine answers 0xA5 for physical 0x33.
int xlat_translate(running_device *, int space, int, offs_t *address)
{
	// Logical 0x20 becomes 0xa0, and logical 0xb3 becomes 0x133, which the mask cuts to 0x33.
	// Addresses in other spaces pass through unchanged.
	if (space == ADDRESS_SPACE_PROGRAM)
		*address = (*address + 0x80) & 0xff;
	return 1;
}

// Answers only a one-byte read of program offset 0x33. For everything else it returns 0 and leaves
// the value unset. The offset it sees is already translated, since the test reaches it through
// b@b3.
int xlat_read(running_device *, int space, uint32_t offset, int size, uint64_t *value)
{
	if (space != ADDRESS_SPACE_PROGRAM || offset != 0x33 || size != 1)
		return 0;
	*value = 0xa5;
	return 1;
}

void xlat_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	// The two routines are put in front of the ordinary test CPU. These cases return at once so
	// that the call below cannot replace their answers; other requests fall through to it.
	switch (state)
	{
		case CPUINFO_FCT_TRANSLATE: info->f = reinterpret_cast<genf>(xlat_translate); return;
		case CPUINFO_FCT_READ:      info->f = reinterpret_cast<genf>(xlat_read); return;
	}
	testcpu_get_info(device, running, state, info);
}

MCONFIG_START(xlat_config) FRAME_TEST_SYSTEM_WITH(xlat_get_info) MCONFIG_END

const game_driver xlat_driver = make_test_driver("cheatxlat", xlat_config);

TEST_F(cheat_test, ExpressionsUseTheCpusTranslationAndReadRoutine)
{
	// Written by hand rather than through start(), which always uses cheat_driver and so would run
	// a CPU without the translation.
	ASSERT_TRUE(dir.write("00000000.xml", cheat_file(R"(
	<cheat desc="Translated">
		<script state="on">
			<action>b@20 = 9</action>
			<action>temp0 = ppb@20</action>
			<action>temp1 = b@b3</action>
		</script>
	</cheat>)")));
	m = std::make_unique<frame_machine>(
		&xlat_driver, frame_machine::option_list{ { "cheat", "1" }, { "verbose", "1" }, { "cheatpath", dir.path() } },
		cheat_init);
	// Marks physical 0x20. The cheat's write to logical 0x20 must go to 0xa0 and leave this byte
	// alone, and the ppb read must find it without translation.
	poke(0x20, 0x3c);
	cheat_entry *cheat = find("Translated");
	ASSERT_NE(nullptr, cheat);
	EXPECT_EQ(1, cheat_activate(machine(), cheat));
	EXPECT_EQ(9, peek(0xa0));
	EXPECT_EQ(0x3c, peek(0x20));
	EXPECT_EQ(0x3cu, cheat->tempvar[0]);   // physical: not translated
	EXPECT_EQ(0xa5u, cheat->tempvar[1]);   // logical B3 is physical 33
}

// Used in two ways: the table of cases fills the cheat and leaves the file empty, while the list
// that is run holds complete files and a null cheat.
struct load_error
{
	const char *cheat;
	const char *message;
	std::string file;
};

TEST_F(cheat_test, LoadErrorsDropEveryCheat)
{
	const std::string good = "<cheat desc=\"Good\"><script><action>temp0 = 1</action></script></cheat>\n";
	// clang-format off
	const load_error cases[] = {
		{ "<cheat desc=\"T\" tempvariables=\"0\" />", "00000000.xml(4): invalid tempvariables attribute (0)\n" },
		{ "<cheat desc=\"T\" tempvariables=\"100000000\" />",
		  "00000000.xml(4): invalid tempvariables attribute (100000000)\n" },
		{ "<cheat />", "00000000.xml(4): empty or missing desc attribute on cheat\n" },
		{ "<cheat desc=\"\" />", "00000000.xml(4): empty or missing desc attribute on cheat\n" },
		{ "<cheat desc=\"P\">\n<parameter><item value=\"1\"></item></parameter></cheat>",
		  "00000000.xml(5): item is missing text\n" },
		{ "<cheat desc=\"P\">\n<parameter><item>One</item></parameter></cheat>", "00000000.xml(5): item is value\n" },
		{ "<cheat desc=\"S\"><script state=\"always\" /></cheat>", "00000000.xml(4): invalid script state 'always'\n" },
		{ "<cheat desc=\"S\"><script><action>1 +* (</action></script></cheat>",
		  "00000000.xml(4): error parsing cheat expression \"1 +* (\" (" },
		{ "<cheat desc=\"S\"><script><action condition=\"zz@1\">1</action></script></cheat>",
		  "00000000.xml(4): error parsing cheat expression \"zz@1\" (invalid memory space (p/d/i/o/r/m expected))\n" },
		{ "<cheat desc=\"S\"><script><action /></script></cheat>", "00000000.xml(4): missing expression in action tag\n" },
		{ "<cheat desc=\"S\"><script><output /></script></cheat>", "00000000.xml(4): missing format in output tag\n" },
		{ "<cheat desc=\"S\"><script><output format=\"x\" align=\"middle\" /></script></cheat>",
		  "00000000.xml(4): invalid alignment 'middle' specified\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%d\">\n<argument count=\"30\">1</argument>\n"
		  "<argument count=\"3\">1</argument></output></script></cheat>",
		  "00000000.xml(6): too many arguments (found 33, max is 32)\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%d\"><argument count=\"-1\">1</argument></output></script></cheat>",
		  "00000000.xml(4): too many arguments (found -1, max is 32)\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%d\"><argument /></output></script></cheat>",
		  "00000000.xml(4): missing expression in argument tag\n" },
		// a field or precision of millions would ask megabytes of text every frame
		{ "<cheat desc=\"S\"><script><output format=\"%99999999999999999999d\"><argument>1</argument></output>"
		  "</script></cheat>",
		  "00000000.xml(4): invalid format specification \"%99999999999999999999d\"\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%8.4096x\"><argument>1</argument></output></script></cheat>",
		  "00000000.xml(4): invalid format specification \"%8.4096x\"\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%-04096X\"><argument>1</argument></output></script></cheat>",
		  "00000000.xml(4): invalid format specification \"%-04096X\"\n" },
		{ "<cheat desc=\"S\"><script><output format=\"100%%\" /></script></cheat>",
		  "00000000.xml(4): invalid format specification \"100%%\"\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%d%\"><argument>1</argument></output></script></cheat>",
		  "00000000.xml(4): invalid format specification \"%d%\"\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%d %d\"><argument count=\"3\">1</argument></output>"
		  "</script></cheat>",
		  "00000000.xml(4): too many arguments provided (3) for format \"%d %d\"\n" },
		{ "<cheat desc=\"S\"><script><output format=\"%d %d\"><argument>1</argument></output></script></cheat>",
		  "00000000.xml(4): not enough arguments provided (1) for format \"%d %d\"\n" },
	};
	// clang-format on
	std::vector<load_error> files;
	for (const load_error &c : cases)
		files.push_back({ nullptr, c.message, cheat_file(good + c.cheat + "\n") });
	files.push_back({ nullptr, "00000000.xml(1): error parsing XML (", "<voxacheat version=\"1\"><cheat></voxacheat>" });
	files.push_back({ nullptr, "00000000.xml: missing voxacheatnode node\n", "<othercheat version=\"1\" />" });
	files.push_back({ nullptr, "00000000.xml(1): Invalid cheat XML file: unsupported version\n",
	                  "<voxacheat version=\"2\" />" });
	// A root element without a version is refused with the same message as one with a version that
	// is not supported.
	files.push_back({ nullptr, "00000000.xml(1): Invalid cheat XML file: unsupported version\n", "<voxacheat />" });
	for (const load_error &c : files)
	{
		SCOPED_TRACE(c.file);
		start(c.file);
		EXPECT_EQ(nullptr, cheats()->cheatlist);
		// Only part of the output has to match. Some expected messages therefore stop at an
		// opening bracket, after which the parser's own wording follows.
		EXPECT_NE(std::string::npos, m->output().find(c.message)) << m->output();
		m.reset();
	}

}

TEST_F(cheat_test, WideFormatsAndManyTemporariesLoad)
{
	// temp1999 is the highest index that 2000 variables allow. The width and precision of 4095 are
	// one below the 4096 that the load error cases see refused.
	start(cheat_file(R"(
	<cheat desc="Wide" tempvariables="2000">
		<script state="on"><action>temp1999 = 7</action></script>
		<script>
			<output format="%80d|%-4095.4095u"><argument>temp1999</argument><argument>1</argument></output>
		</script>
	</cheat>)"));
	cheat_entry *cheat = find("Wide");
	ASSERT_NE(nullptr, cheat) << m->output();
	EXPECT_EQ(2000, cheat->numtemp);
	cheat_select_next_state(machine(), cheat);
	EXPECT_EQ(7u, cheat->tempvar[1999]);
	frames(1);
	const std::string text = dynstr_text(&cheats()->output[0]);
	ASSERT_EQ(80u + 1 + 4095, text.size());
	// The first field is 7 padded with 79 blanks to a width of 80. The precision pads the second
	// with 4094 zeros before its 1, so its left alignment has nothing left to fill.
	EXPECT_EQ(std::string(79, ' ') + "7|" + std::string(4094, '0') + "1", text);
}

TEST_F(cheat_test, WarningsDropOnlyTheElement)
{
	start(cheat_file(R"(<cheat desc="W">
		<comment>first</comment>
		<comment>second</comment>
		<parameter min="2" />
		<parameter min="5" />
		<script state="run"><action>temp0 = 1</action><poke>1</poke></script>
		<script state="run"><action>temp0 = 2</action></script>
	</cheat>
)"));
	cheat_entry *w = find("W");
	ASSERT_NE(nullptr, w);
	EXPECT_STREQ("first", dynstr_text(&w->comment));
	EXPECT_EQ(2u, w->parameter->minval);
	ASSERT_NE(nullptr, w->script[SCRIPT_STATE_RUN]);
	// A single entry is left: the unknown item was dropped without its script, and the second
	// "run" script was not appended to the first.
	EXPECT_EQ(nullptr, w->script[SCRIPT_STATE_RUN]->entrylist->next);
	const char *const expected[] = {
		"00000000.xml(5): only one comment node is retained; ignoring additional nodes\n",
		"00000000.xml(7): only one parameter node allowed; ignoring additional nodes\n",
		"00000000.xml(8): unknown script item 'poke' will be lost if saved\n",
		"00000000.xml(9): only one script per state allowed; ignoring additional scripts\n",
	};
	for (const char *text : expected)
		EXPECT_NE(std::string::npos, m->output().find(text)) << text << m->output();
}

TEST_F(cheat_test, EveryFileOnThePathInOrderAlsoInArchives)
{
	temp_dir second{ "drux_cheat2" };
	temp_dir third{ "drux_cheat3" };
	ASSERT_TRUE(dir.write("00000000.xml", cheat_file("<cheat desc=\"One\" />\n")));
	ASSERT_TRUE(second.write("00000000.xml", cheat_file("<cheat desc=\"Two\" />\n<cheat desc=\"Three\" />\n")));
	// "<dir>/cheat" found as the archive "<dir>/cheat.zip"
	ASSERT_TRUE(write_zip_of_texts(third.path() + "/cheat.zip",
	                               { { "00000000.xml", cheat_file("<cheat desc=\"Zipped\" />\n") } }));
	// Semicolons separate the places to search, and the order of the cheats in the list follows
	// the order given here.
	const std::string path = dir.path() + ";" + second.path() + ";" + third.path() + "/cheat";
	start("", path.c_str());
	std::vector<std::string> names;
	for (cheat_entry *c = cheats()->cheatlist; c != nullptr; c = c->next)
		names.push_back(dynstr_text(&c->description));
	EXPECT_EQ((std::vector<std::string>{ "One", "Two", "Three", "Zipped" }), names);

	// a bad cheat in the last file drops the cheats of the first as well
	m.reset();
	ASSERT_TRUE(second.write("00000000.xml", cheat_file("<cheat desc=\"Bad\" tempvariables=\"0\" />\n")));
	start("", path.c_str());
	// Neither "One", read before the bad file, nor "Zipped", which comes after it on the path, is
	// left.
	EXPECT_EQ(nullptr, cheats()->cheatlist);
}

TEST_F(cheat_test, SavedListReadsBackTheSame)
{
	const std::string cheats_text = R"(
	<cheat desc="Plain" />
	<cheat desc="Full" tempvariables="3">
		<comment>Two
lines</comment>
		<parameter min="$10" max="0x20" step="#2" />
		<script state="change"><action condition="temp0 &amp;&amp; temp1 &lt; 5">temp2 = param &lt;&lt; 1</action></script>
		<script state="off"><action>temp0 = 0</action></script>
		<script state="run">
			<output format="%d" line="-2" align="center"><argument count="1">temp2 &amp; 3</argument></output>
			<output format="Hi" align="right" />
		</script>
	</cheat>
	<cheat desc="List &quot;A&amp;B&quot;">
		<parameter><item value="$A">Ten &lt;x&gt;</item><item value="#11">Eleven</item></parameter>
		<script state="on"><action>temp0 &lt;= 1</action></script>
	</cheat>
)";
	start(cheat_file(cheats_text));
	ASSERT_EQ(3, count());
	// Nothing but loading has happened so far: starting the machine already writes the list back
	// as output.xml in the cheat directory.
	const std::string saved = dir.read("output.xml");
	// The writer puts the scripts in its own order, off, run, change, whatever the source had.
	// Numbers keep their notation ($10, 0x20, #2), a count of 1 is left out, operators become
	// words, and line breaks become CR LF, also inside the comment.
	EXPECT_EQ("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n"
	          "<!-- This file is autogenerated; comments and unknown tags will be stripped -->\r\n"
	          "<voxacheat version=\"1\">\r\n"
	          "\t<cheat desc=\"Plain\" />\r\n"
	          "\t<cheat desc=\"Full\" tempvariables=\"3\">\r\n"
	          "\t\t<comment><![CDATA[\r\nTwo\r\nlines\r\n\t\t]]></comment>\r\n"
	          "\t\t<parameter min=\"$10\" max=\"0x20\" step=\"#2\"/>\r\n"
	          "\t\t<script state=\"off\">\r\n"
	          "\t\t\t<action>temp0 = 0</action>\r\n"
	          "\t\t</script>\r\n"
	          "\t\t<script state=\"run\">\r\n"
	          "\t\t\t<output format=\"%d\" line=\"-2\" align=\"center\">\r\n"
	          "\t\t\t\t<argument>temp2 band 3</argument>\r\n"
	          "\t\t\t</output>\r\n"
	          "\t\t\t<output format=\"Hi\" align=\"right\" />\r\n"
	          "\t\t</script>\r\n"
	          "\t\t<script state=\"change\">\r\n"
	          "\t\t\t<action condition=\"temp0 and temp1 lt 5\">temp2 = param lshift 1</action>\r\n"
	          "\t\t</script>\r\n"
	          "\t</cheat>\r\n"
	          "\t<cheat desc=\"List &quot;A&amp;B&quot;\">\r\n"
	          "\t\t<parameter>\r\n"
	          "\t\t\t<item value=\"$A\">Ten &lt;x&gt;</item>\r\n"
	          "\t\t\t<item value=\"#11\">Eleven</item>\r\n"
	          "\t\t</parameter>\r\n"
	          "\t\t<script state=\"on\">\r\n"
	          "\t\t\t<action>temp0 le 1</action>\r\n"
	          "\t\t</script>\r\n"
	          "\t</cheat>\r\n"
	          "</voxacheat>\r\n",
	          saved);

	// the written file loads to the same cheats and writes itself again
	cheat_entry *list = cheat_load_file(machine(), "output");
	ASSERT_NE(nullptr, list);
	// The second file must equal the first byte for byte. That holds because words such as "band"
	// are read as operators and written unchanged.
	cheat_save_list("again", list);
	EXPECT_EQ(saved, dir.read("again.xml"));
	for (cheat_entry *c = list; c != nullptr;)
	{
		// The link has to be read before the entry is freed. This list was loaded by the test
		// itself, so the test also releases it.
		cheat_entry *next = c->next;
		cheat_free_entry(machine(), c);
		c = next;
	}
}

// The cheat menu of the UI lists the cheats with their states and turns
// them on and off with the UI keys.
TEST_F(cheat_test, CheatMenuListsAndTogglesCheats)
{
	// Built without start() because the menu needs the input types and the UI, which the callback
	// below sets up before the cheats.
	ASSERT_TRUE(dir.write("00000000.xml", cheat_file(game_cheats)));
	m = std::make_unique<frame_machine>(
		&cheat_driver, frame_machine::option_list{ { "cheat", "1" }, { "cheatpath", dir.path() } },
		[](running_machine *machine) {
			input_type_list_init(machine);
			ui_input_init(machine);
			ui_init(machine);
			cheat_init(machine);
		});
	render_container *container = render_container_get_ui();
	ui_menu *menu = ui_menu_alloc(machine(), container, menu_cheat, nullptr);
	ui_menu_stack_push(menu);
	fakekeys::pressing keys;
	auto menu_frame = [&](std::set<int> keys) {
		// Keys are held for one pass of the handler and released afterwards, so the next pass sees
		// a new press. The container is emptied first so that drawings do not pile up from pass to
		// pass.
		fakekeys::down = keys;
		render_container_empty(container);
		ui_menu_ui_handler(machine(), container, 0);
		fakekeys::down.clear();
	};

	menu_frame({});
	ASSERT_EQ(6 + 4, menu->numitems);   // the cheats, "---", "Reset All", "Reload All", "Return to System"
	EXPECT_STREQ("---", menu->item[0].text);
	EXPECT_STREQ("Infinite energy", menu->item[2].text);
	EXPECT_STREQ("Off", menu->item[2].subtext);
	EXPECT_EQ(uint32_t(MENU_FLAG_RIGHT_ARROW), menu->item[2].flags);
	EXPECT_STREQ("Reload All", menu->item[8].text);

	cheat_entry *energy = find("Infinite energy");
	while (menu->selected != 2)
		menu_frame({ IPT_UI_DOWN });
	EXPECT_STREQ("Cheat Comment:\nKeeps the energy full", ui_popup_text());
	menu_frame({ IPT_UI_RIGHT });
	EXPECT_EQ(SCRIPT_STATE_RUN, energy->state);
	// The item texts are rebuilt by a pass of the menu, so one without keys is needed before the
	// new state can be read.
	menu_frame({});
	EXPECT_STREQ("On", menu->item[2].subtext);
	menu_frame({ IPT_UI_LEFT });
	EXPECT_EQ(SCRIPT_STATE_OFF, energy->state);

	// "Reset All" turns every cheat off
	menu_frame({ IPT_UI_RIGHT });
	cheat_select_next_state(machine(), find("Weapon"));
	// Items 0 to 5 are the cheats and 6 is the separator, so 7 is "Reset All".
	while (menu->selected != 7)
		menu_frame({ IPT_UI_DOWN });
	menu_frame({ IPT_UI_SELECT });
	EXPECT_EQ(SCRIPT_STATE_OFF, energy->state);
	EXPECT_EQ(SCRIPT_STATE_OFF, find("Weapon")->state);
}

// The longest operator is taken first, so "&&" becomes "and" and not "band" twice. Blanks are
// added around a word only where the text has none, which turns "a&&b&c" into "a and b band c".
TEST(cheat_quote, OperatorsBecomeWords)
{
	// clang-format off
	const struct { const char *in, *out; } cases[] = {
		{ "temp0 && temp1 < 5", "temp0 and temp1 lt 5" },
		{ "a&b", "a band b" },
		{ "a <=b<<2", "a le b lshift 2" },
		{ "a&&b&c", "a and b band c" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		dynstr text;
		dynstr_init(&text);
		dynstr_copy_cstr(&text, c.in);
		// Rewrites the text in place, so every case starts from a fresh string.
		cheat_quote_expression(&text);
		EXPECT_STREQ(c.out, dynstr_text(&text)) << c.in;
		dynstr_destroy(&text);
	}
}

} // namespace
