// Keys through the whole program on the free ROMs: the program (keyrun.cpp)
// gets its keys through SDL's event queue as a keyboard gives them, and
// prints the emulated system's screen memory at a frame of the run. The
// interface's keys must leave the emulated keyboard alone in every
// keyboard mode; the natural keyboard types every character a key prints.
#include "c64test.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "lib/util/unicode.h"
#include "inputfields.h"
#include "outside_tool.h"
#include "specmachine.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct keyed_system
{
	const char *name;
	const char *end;         // KEYRUN_END: the frame and the screen memory printed
	int         first_key;   // a frame well past the prompt
	bool        cursor_bit;  // bit 7 of a screen byte is the blinking cursor
};

const keyed_system spectrum = { "spectrum", "300:maincpu:0x4000:0x1b00", 150, false };
const keyed_system c64 = { "c64", "500:maincpu:0x0400:1000", 300, true };

// The free ROMs in dir/roms, false when their packages are missing.
bool write_free_roms(const temp_dir &dir, const keyed_system &system)
{
	if (std::string(system.name) == "spectrum")
		return file_exists(spectest::free_rom_path()) &&
		       dir.write("roms/spectrum/spectrum.rom", read_file(spectest::free_rom_path()));
	return c64_write_rom_path([&](const std::string &name, const std::string &bytes) { return dir.write("roms/" + name, bytes); },
	                          "c64");
}

struct key_run
{
	std::string screen;   // hex, empty when the run printed none
	std::string output;
	int status = -1;
};

key_run run_keys(const temp_dir &dir, const keyed_system &system, const std::string &keys, const std::string &args = "")
{
	int status;
	key_run run;
	run.output = outside_tool_output("cd '" + dir.path() + "' && unset DISPLAY WAYLAND_DISPLAY && SDL_VIDEODRIVER=offscreen "
	                                 "SDL_AUDIODRIVER=dummy KEYRUN_KEYS='" + keys + "' KEYRUN_END='" + system.end +
	                                 "' timeout -s KILL 120 '" DRUX_KEYRUN "' " + system.name +
	                                 " -rompath roms -video ddraw -nothrottle -nosound " + args + " 2>&1",
	                                 &status);
	run.status = status;
	const size_t at = run.output.find("keyrun: ");
	if (at != std::string::npos)
		run.screen = run.output.substr(at + 8, run.output.find('\n', at) - at - 8);
	if (system.cursor_bit)
		for (size_t i = 0; i < run.screen.size(); i += 2)
			run.screen[i] = "01234567"[std::stoi(run.screen.substr(i, 1), nullptr, 16) & 7];
	return run;
}

// The text of a C64 screen from its screen codes (reverse video left out).
std::string c64_screen_text(const std::string &hex)
{
	static const char *const low[32] = { "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
		                                 "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
		                                 "V", "W", "X", "Y", "Z", "[", "\xc2\xa3", "]", "\xe2\x86\x91", "\xe2\x86\x90" };
	std::string text;
	for (size_t i = 0; i + 1 < hex.size(); i += 2)
	{
		const int code = std::stoi(hex.substr(i, 2), nullptr, 16) & 0x7f;
		text += code < 32 ? low[code] : code < 64 ? std::string(1, char(code)) : std::string("#");
		if ((i / 2) % 40 == 39)
			text += "\n";
	}
	return text;
}

#define NEED_FREE_ROMS(dir, system)                                                                            \
	do                                                                                                         \
	{                                                                                                          \
		if (!write_free_roms(dir, system))                                                                     \
		{                                                                                                      \
			if (outside_tool_required())                                                                       \
				FAIL() << "the free ROMs (opense-basic, open-roms) are not installed";                         \
			GTEST_SKIP() << "the free ROMs (opense-basic, open-roms) are not installed";                      \
		}                                                                                                      \
	} while (0)

// Scroll Lock gives the interface its keys; P pauses and P again goes on,
// backquote opens the sliders and closes them: the screen is the one of a
// run without keys. P typed with the interface's keys off shows that the
// screen would tell.
TEST(InterfaceKeys, DoNotReachTheEmulatedKeyboardInAnyMode)
{
	for (const keyed_system *system : { &spectrum, &c64 })
		for (const char *mode : { "", "-natural" })
		{
			SCOPED_TRACE(std::string(system->name) + " " + mode);
			temp_dir dir;
			NEED_FREE_ROMS(dir, *system);
			int at = system->first_key;
			const key_run quiet = run_keys(dir, *system, "", mode);
			ASSERT_FALSE(quiet.screen.empty()) << quiet.output;
			const key_run typed = run_keys(dir, *system, std::to_string(at) + ":key:P", mode);
			EXPECT_NE(typed.screen, quiet.screen) << "P did not reach the system with the interface's keys off";

			std::string keys = std::to_string(at) + ":key:ScrollLock";
			for (const char *key : { "P", "P", "`", "`" })
				keys += " " + std::to_string(at += 30) + ":key:" + key;
			const key_run interface = run_keys(dir, *system, keys, mode);
			EXPECT_EQ(interface.status, 0) << interface.output;
			EXPECT_TRUE(interface.screen == quiet.screen)
			    << (system->cursor_bit ? c64_screen_text(interface.screen) : std::string("the screen changed"));
		}
}

// Every character a key of the C64 prints (but the pound sign, which has no
// natural-keyboard character), typed and pasted through the natural
// keyboard, is on the screen after READY.
TEST(NaturalKeyboard, C64TypesEveryPrintedCharacter)
{
	temp_dir dir;
	NEED_FREE_ROMS(dir, c64);
	const std::string line = "10A=B*2+C-D/4:@\xe2\x86\x90\xe2\x86\x91";
	const key_run run = run_keys(dir, c64, "300:text:" + line, "-natural");
	const std::string text = c64_screen_text(run.screen);
	EXPECT_NE(text.find("READY."), std::string::npos) << run.output;
	EXPECT_NE(text.find("\n" + line), std::string::npos) << text;
}

// A key labelled with one printed character types it on the natural
// keyboard: the keyboard fields of every Commodore record named by one
// character carry it (a letter in either case); keys that type a key of
// the host's (the cursor keys' arrows) are not characters, and the C64
// matrix's pound key and Swedish letters type nothing (KeyFields rows).
TEST(NaturalKeyboard, EveryCommodoreKeyLabelledWithACharacterTypesIt)
{
	std::string missing;
	int keys = 0;
	for (int i = 0; driver_list[i] != nullptr; i++)
	{
		const std::string source = driver_list[i]->source_file;
		const std::string file = source.substr(source.rfind('/') + 1);
		if (driver_list[i]->ipt == nullptr ||
		    !(file == "c64.cpp" || file == "c128.cpp" || file == "c65.cpp" || file == "vic20.cpp" ||
		      file == "c16.cpp" || file == "cbmb.cpp" || file == "pet.cpp"))
			continue;
		tagged_list<input_port_config> ports;
		input_port_list_init(ports, driver_list[i]->ipt, nullptr, 0);
		for (const input_port_config *port = ports.head; port != nullptr; port = port->next)
			for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			{
				if (field->type != IPT_KEYBOARD || field->name == nullptr || field->name[0] == 0)
					continue;
				unicode_char label;
				const int length = utf8_decode_char(&label, field->name, std::strlen(field->name));
				if (length <= 0 || field->name[length] != 0 || label <= ' ' || field->chars[0] >= UCHAR_KEYCODE_BASE)
					continue;
				if ((file == "c64.cpp" || file == "c128.cpp" || file == "c65.cpp") &&
				    (label == 0xa3 || label == 0xe5 || label == 0xe4 || label == 0xf6))
					continue;
				keys++;
				bool types = false;
				for (uint32_t ch : field->chars)
					types |= ch == label || (label < 128 && std::isalpha(int(label)) && ch < 128 &&
					                         std::toupper(int(ch)) == std::toupper(int(label)));
				if (!types)
					missing += std::string(driver_list[i]->name) + " \"" + field->name + "\"\n";
			}
	}
	EXPECT_GT(keys, 0) << "no Commodore keyboard found";
	EXPECT_EQ(missing, "");
}

// The input ports of a record, parsed as the machine would parse them.
struct record_ports
{
	explicit record_ports(const char *system)
	{
		for (int i = 0; driver_list[i] != nullptr; i++)
			if (std::strcmp(driver_list[i]->name, system) == 0 && driver_list[i]->ipt != nullptr)
				input_port_list_init(ports, driver_list[i]->ipt, errors, sizeof(errors));
	}
	const input_port_config *port(const char *tag) const
	{
		for (const input_port_config *p = ports.head; p != nullptr; p = p->next)
			if (std::strcmp(p->tag, tag) == 0)
				return p;
		return nullptr;
	}
	const input_field_config *field(const char *tag, uint32_t mask) const
	{
		const input_port_config *p = port(tag);
		for (const input_field_config *f = p != nullptr ? p->fieldlist : nullptr; f != nullptr; f = f->next)
			if (f->mask == mask)
				return f;
		return nullptr;
	}
	std::vector<std::string> tags() const
	{
		std::vector<std::string> list;
		for (const input_port_config *p = ports.head; p != nullptr; p = p->next)
			list.push_back(p->tag);
		return list;
	}
	tagged_list<input_port_config> ports;
	char errors[1024] = {};
};

input_code joy_switch(int modifier, int axis)
{
	return INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, modifier, axis);
}

// A key of a record's keyboard: its name, the characters it types on the
// natural keyboard (unshifted, with the first and the second shift key), and
// whether it latches (-1: not looked at).
struct key_row
{
	const char *system;
	const char *port;
	uint32_t mask;
	const char *name;
	uint32_t chars[3];
	int toggle;
};

const key_row key_rows[] = {
	// the Lisa's keypad keys type their own host keys
	{ "lisa", "LINE2", 0x0002, "Keypad /", { UCHAR_KEY(SLASH_PAD) }, 0 },
	{ "lisa", "LINE2", 0x0010, "Keypad 7", { UCHAR_KEY(7_PAD) }, 0 },
	{ "lisa", "LINE2", 0x8000, "Keypad Enter", { UCHAR_KEY(ENTER_PAD) }, 0 },
	{ "macxl", "LINE4", 0x0200, "Keypad 0", { UCHAR_KEY(0_PAD) }, 0 },
	{ "lisa2", "LINE4", 0x2000, "Keypad 1", { UCHAR_KEY(1_PAD) }, 0 },
	{ "lisa", "LINE4", 0x0100, "Return", { 13 }, 0 },
	{ "lisa", "LINE7", 0x2000, "Alpha Lock", {}, 1 },
	// the C16 and Plus/4's "= Pi <-" key types all three
	{ "c16", "ROW6", 0x20, "=  Pi  \xe2\x86\x90", { '=', 0x03c0, 0x2190 }, 0 },
	{ "plus4", "ROW6", 0x20, "=  Pi  \xe2\x86\x90", { '=', 0x03c0, 0x2190 }, 0 },
	// the pound key and the Swedish letters type nothing
	{ "c64", "ROW6", 0x01, "\xc2\xa3", {}, 0 },
	{ "c128", "ROW6", 0x01, "\xc2\xa3", {}, 0 },
	{ "c65", "ROW6", 0x01, "\xc2\xa3", {}, 0 },
	{ "c64swe", "ROW5", 0x40, "\xc3\xa5", {}, 0 },
	{ "c64swe", "ROW6", 0x20, "\xc3\xa4", {}, 0 },
	{ "c64swe", "ROW6", 0x04, "\xc3\xb6", {}, 0 },
	// the C65's Shift Lock types Caps Lock
	{ "c65", "SPECIAL", 0x40, "Shift Lock (switch)", { UCHAR_KEY(CAPSLOCK) }, 1 },
	{ "c64dx", "SPECIAL", 0x40, "Shift Lock (switch)", { UCHAR_KEY(CAPSLOCK) }, 1 },
	{ "c65", "SPECIAL", 0x80, "Restore", {}, 0 },
	{ "c64", "SPECIAL", 0x40, "Shift Lock (switch)", {}, 1 },
	// the Ace's letters are capitals unshifted
	{ "jupiter", "KEY0", 0x04, "z  Z  :", { 'Z', 'z', ':' }, 0 },
	{ "jupiter", "KEY2", 0x01, "q  Q", { 'Q', 'q' }, 0 },
	{ "jupiter", "KEY5", 0x01, "p  P  \"", { 'P', 'p', '"' }, 0 },
	{ "jupiter", "KEY6", 0x10, "h  H  \xe2\x86\x91", { 'H', 'h', 0x2191 }, 0 },
	{ "jupiter", "KEY3", 0x02, "2  @", { '2', '@' }, 0 },
	// the Hector's "2" key
	{ "hector1", "KEY1", 0x01, "2 \"", { '2', '"' }, 0 },
	{ "interact", "KEY1", 0x02, "1 >", { '1', '>' }, 0 },
	// every Pegasus key types its legend
	{ "pegasus", "X0", 0x01, "= +", { '=', '+' }, 0 },
	{ "pegasus", "X0", 0x04, "BackSpace", { 8 }, 0 },
	{ "pegasus", "X1", 0x04, "[ ]", { '[', ']' }, 0 },
	{ "pegasus", "X1", 0x20, "I", { 'i', 'I' }, 0 },
	{ "pegasus", "X3", 0x10, "ShiftR", { UCHAR_SHIFT_1 }, 0 },
	{ "pegasus", "X4", 0x04, "2 @", { '2', '@' }, 0 },
	{ "pegasusm", "X4", 0x08, "3 #", { '3', '#' }, 0 },
	{ "pegasus", "X5", 0x10, "LineFeed", { 10 }, 0 },
	{ "pegasus", "X6", 0x20, "Return", { 13 }, 0 },
	{ "pegasus", "X6", 0x10, "Space", { ' ' }, 0 },
	{ "pegasus", "X7", 0x08, "CTRL", { UCHAR_SHIFT_2 }, 0 },
	{ "pegasus", "X7", 0x80, "{ }", { '{', '}' }, 0 },
	// the Korean MSX keyboards' won key: the won sign named, the fullwidth
	// won typed
	{ "dpc100", "KEY0", 0x1000, "\xe2\x82\xa9 |", { 0xffe6, '|' }, -1 },
	{ "cpc400s", "KEY0", 0x1000, "\xe2\x82\xa9 |", { 0xffe6, '|' }, -1 },
	// the GRIP keyboard's up arrow types cursor up
	{ "prof80g21", "ROW6", 0x04, "\xe2\x86\x91", { UCHAR_KEY(UP) }, -1 },
	// the MTX's AlphaLock does not latch
	{ "mtx512", "ROW4", 0x001, "AlphaLock", {}, 0 },
	{ "rs128", "ROW4", 0x001, "AlphaLock", {}, 0 },
	// the CPC's two-symbol legends: one space on the English keyboard,
	// three on the French one
	{ "cpc464", "keyboard_row_3", 0x01, "\xe2\x86\x91 \xc2\xa3", { '^', 0xa3 }, -1 },
	{ "cpc6128", "keyboard_row_3", 0x04, "@ \xc2\xa6", { '@', '|' }, -1 },
	{ "kccomp", "keyboard_row_3", 0x04, "@ \xc2\xa6", { '@', '|' }, -1 },
	{ "cpc6128f", "keyboard_row_3", 0x04, "^   \xc2\xa6", { '^', '|' }, -1 },
	{ "cpc6128f", "keyboard_row_3", 0x10, "\xc3\xb9   %", { 0xf9, '%' }, -1 },
	{ "cpc6128f", "keyboard_row_4", 0x01, "\xc3\xa0   0", { 0xe0, '0' }, -1 },
	{ "cpc6128f", "keyboard_row_4", 0x02, "\xc3\xa7   9", { 0xe7, '9' }, -1 },
	{ "cpc6128f", "keyboard_row_5", 0x02, "\xc3\xa9   7", { 0xe8, '7' }, -1 },
	{ "cpc6128f", "keyboard_row_8", 0x02, "\xc3\xa9   2   ~", { 0xe9, '2', '~' }, -1 },
};

TEST(KeyFields, CarryTheirNamesAndCharacters)
{
	for (const key_row &row : key_rows)
	{
		SCOPED_TRACE(std::string(row.system) + " " + row.port + " " + std::to_string(row.mask));
		const record_ports ports(row.system);
		const input_field_config *field = ports.field(row.port, row.mask);
		ASSERT_NE(field, nullptr) << ports.errors;
		EXPECT_EQ(field->type, uint32_t(IPT_KEYBOARD));
		EXPECT_STREQ(field->name, row.name);
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(field->chars[i], row.chars[i]) << "character " << i;
		if (row.toggle >= 0)
		{
			EXPECT_EQ((field->flags & FIELD_FLAG_TOGGLE) != 0, row.toggle != 0);
		}
	}
}

// The keys outside the C64 matrix (the C65's eight, the C128's keypad rows)
// come between the rows and the Restore port, the game ports after them.
TEST(KeyFields, ExtraKeyPortsSitBetweenTheRowsAndSpecial)
{
	const std::vector<std::string> rows = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	const struct
	{
		const char *system;
		std::vector<std::string> then;
	} cases[] = {
		{ "c65", { "FUNCT", "SPECIAL", "CTRLSEL" } },
		{ "c64dx", { "FUNCT", "SPECIAL", "CTRLSEL" } },
		{ "c128", { "KP0", "KP1", "KP2", "SPECIAL", "CTRLSEL" } },
		{ "c128ger", { "KP0", "KP1", "KP2", "SPECIAL", "CTRLSEL" } },
		{ "c128d81", { "KP0", "KP1", "KP2", "SPECIAL", "CTRLSEL" } },
	};
	for (const auto &c : cases)
	{
		std::vector<std::string> first = rows;
		first.insert(first.end(), c.then.begin(), c.then.end());
		const std::vector<std::string> tags = record_ports(c.system).tags();
		ASSERT_GE(tags.size(), first.size()) << c.system;
		EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + first.size()), first) << c.system;
	}
}

// The ABC 800 family's rows are the ABC 80's, field for field.
TEST(KeyFields, Abc800RowsAreTheAbc80s)
{
	const record_ports abc80("abc80");
	for (const char *system : { "abc800m", "abc800c", "abc802", "abc806" })
	{
		const record_ports ports(system);
		for (const char *tag : { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" })
		{
			SCOPED_TRACE(std::string(system) + " " + tag);
			const input_port_config *mine = ports.port(tag), *theirs = abc80.port(tag);
			ASSERT_NE(mine, nullptr);
			ASSERT_NE(theirs, nullptr);
			const input_field_config *a = mine->fieldlist, *b = theirs->fieldlist;
			for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
			{
				SCOPED_TRACE(b->name != nullptr ? b->name : "unnamed");
				EXPECT_EQ(a->mask, b->mask);
				EXPECT_EQ(a->type, b->type);
				EXPECT_STREQ(a->name, b->name);
				EXPECT_EQ(field_codes(a), field_codes(b));
				EXPECT_EQ(std::vector<uint32_t>(a->chars, a->chars + 3), std::vector<uint32_t>(b->chars, b->chars + 3));
				EXPECT_EQ(a->flags & FIELD_FLAG_TOGGLE, b->flags & FIELD_FLAG_TOGGLE);
			}
			EXPECT_TRUE(a == nullptr && b == nullptr) << "a different number of keys";
		}
	}
	// the two keys that once sat on each other's host keys, and the two that typed nothing
	EXPECT_EQ(field_codes(abc80.field("ROW1", 0x10)), std::vector<input_code>{ KEYCODE(ITEM_ID_BACKSLASH2) });
	EXPECT_EQ(field_codes(abc80.field("ROW4", 0x20)), std::vector<input_code>{ KEYCODE(ITEM_ID_BACKSLASH) });
	EXPECT_EQ(abc80.field("ROW7", 0x02)->chars[0], uint32_t(UCHAR_SHIFT_1));
	EXPECT_NE(abc80.field("ROW6", 0x02)->chars[0], 0u);
}

// The Enterprise's cursor keys and its joystick port answer the first
// joystick as well as their host keys.
TEST(KeyFields, EnterpriseCursorKeysAndJoystickAnswerTheFirstJoystick)
{
	struct joy_key
	{
		const char *port;
		uint32_t mask;
		input_code key, joy;
	};
	const input_code fire = INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1);
	const joy_key keys[] = {
		{ "LINE7", 0x02, KEYCODE(ITEM_ID_DOWN), joy_switch(ITEM_MODIFIER_DOWN, ITEM_ID_YAXIS) },
		{ "LINE7", 0x04, KEYCODE(ITEM_ID_RIGHT), joy_switch(ITEM_MODIFIER_RIGHT, ITEM_ID_XAXIS) },
		{ "LINE7", 0x08, KEYCODE(ITEM_ID_UP), joy_switch(ITEM_MODIFIER_UP, ITEM_ID_YAXIS) },
		{ "LINE7", 0x20, KEYCODE(ITEM_ID_LEFT), joy_switch(ITEM_MODIFIER_LEFT, ITEM_ID_XAXIS) },
		{ "JOY1", 0x01, KEYCODE(ITEM_ID_RIGHT), joy_switch(ITEM_MODIFIER_RIGHT, ITEM_ID_XAXIS) },
		{ "JOY1", 0x02, KEYCODE(ITEM_ID_LEFT), joy_switch(ITEM_MODIFIER_LEFT, ITEM_ID_XAXIS) },
		{ "JOY1", 0x04, KEYCODE(ITEM_ID_DOWN), joy_switch(ITEM_MODIFIER_DOWN, ITEM_ID_YAXIS) },
		{ "JOY1", 0x08, KEYCODE(ITEM_ID_UP), joy_switch(ITEM_MODIFIER_UP, ITEM_ID_YAXIS) },
		{ "JOY1", 0x10, KEYCODE(ITEM_ID_SPACE), fire },
	};
	for (const char *system : { "ep64", "ep128", "phc64" })
	{
		const record_ports ports(system);
		for (const joy_key &k : keys)
		{
			SCOPED_TRACE(std::string(system) + " " + k.port + " " + std::to_string(k.mask));
			const input_field_config *field = ports.field(k.port, k.mask);
			ASSERT_NE(field, nullptr);
			EXPECT_EQ(field_codes(field), (std::vector<input_code>{ k.key, k.joy }));
		}
	}
}

// The Tandy 2000's twelve rows hold eight unnamed keys each, up when high.
TEST(KeyFields, Tandy2000RowsHoldEightActiveLowKeys)
{
	for (const char *system : { "tandy2k", "tandy2khd" })
	{
		const record_ports ports(system);
		for (int row = 0; row < 12; row++)
		{
			const std::string tag = "ROW" + std::to_string(row);
			SCOPED_TRACE(std::string(system) + " " + tag);
			const input_port_config *port = ports.port(tag.c_str());
			ASSERT_NE(port, nullptr);
			uint32_t masks = 0;
			for (const input_field_config *f = port->fieldlist; f != nullptr; f = f->next)
			{
				EXPECT_EQ(f->type, uint32_t(IPT_KEYBOARD));
				EXPECT_EQ(f->defvalue, f->mask);
				EXPECT_EQ(f->name, nullptr);
				EXPECT_EQ(__builtin_popcount(f->mask), 1);
				masks |= f->mask;
			}
			EXPECT_EQ(masks, 0xffu);
		}
	}
}

} // namespace
