// inputx.cpp - the natural keyboard.
#include "emu/inputx.h"

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/pending.h"
#include "emu/respool.h"
#include "emu/timer.h"
#include "lib/util/dynstr.h"
#include "lib/util/unicode.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ----- the character table ----- */

struct char_info
{
	// The search key. It has to rise strictly from row to row, because find_charinfo halves the
	// table.
	unicode_char ch;
	const char *   name;        // or null
	const char *   alternate;   // UTF-8 text typed instead, or null
};

// Has to be changed together with the rows added in build_charinfo; the static_assert below
// compares the two.
constexpr int CHAR_INFO_ROWS = 290;

// The ASCII characters 0x20-0x7E as one-character texts.
struct ascii_texts
{
	char text[95][2];
};
constexpr ascii_texts build_ascii()
{
	// Zero-filling supplies the terminator in the second byte of each text.
	ascii_texts t{};
	for (int c = 0x20; c < 0x7f; c++)
		t.text[c - 0x20][0] = char(c);
	return t;
}
// Static storage lets the character table hold pointers into these texts as compile-time
// constants.
constexpr ascii_texts ascii = build_ascii();
constexpr const char *ascii_text(int c)
{
	// Valid for 0x20 to 0x7E; other values index outside the array.
	return ascii.text[c - 0x20];
}

// Accent-free forms of 0xC0-0xFF (0xDE, 0xF7 and 0xFE have none).
// clang-format off
constexpr const char *latin1_alternate[64] = {
	"A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",        // C0-CF
	"D", "N", "O", "O", "O", "O", "O", "X", "O", "U", "U", "U", "U", "Y", nullptr, "SS",   // D0-DF
	"a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",        // E0-EF
	"d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", nullptr, "y", // F0-FF
};
// clang-format on

struct named_key
{
	// The rows are appended to the character table in this order, so they have to be listed by
	// rising key code.
	int         itemid;
	const char *name;
	const char *alternate;
};

// clang-format off
constexpr named_key named_keys[] = {
	{ ITEM_ID_F1, "F1", nullptr }, { ITEM_ID_F2, "F2", nullptr }, { ITEM_ID_F3, "F3", nullptr },
	{ ITEM_ID_F4, "F4", nullptr }, { ITEM_ID_F5, "F5", nullptr }, { ITEM_ID_F6, "F6", nullptr },
	{ ITEM_ID_F7, "F7", nullptr }, { ITEM_ID_F8, "F8", nullptr }, { ITEM_ID_F9, "F9", nullptr },
	{ ITEM_ID_F10, "F10", nullptr }, { ITEM_ID_F11, "F11", nullptr }, { ITEM_ID_F12, "F12", nullptr },
	{ ITEM_ID_F13, "F13", nullptr }, { ITEM_ID_F14, "F14", nullptr }, { ITEM_ID_F15, "F15", nullptr },
	{ ITEM_ID_ESC, "Esc", "\x1b" }, { ITEM_ID_INSERT, "Insert", nullptr }, { ITEM_ID_DEL, "Delete", "\x08" },
	{ ITEM_ID_HOME, "Home", "\x0c" }, { ITEM_ID_END, "End", nullptr }, { ITEM_ID_PGUP, "Page Up", nullptr },
	{ ITEM_ID_PGDN, "Page Down", nullptr }, { ITEM_ID_LEFT, "Cursor Left", nullptr },
	{ ITEM_ID_RIGHT, "Cursor Right", nullptr }, { ITEM_ID_UP, "Cursor Up", nullptr },
	{ ITEM_ID_DOWN, "Cursor Down", nullptr }, { ITEM_ID_0_PAD, "Keypad 0", nullptr },
	{ ITEM_ID_1_PAD, "Keypad 1", nullptr }, { ITEM_ID_2_PAD, "Keypad 2", nullptr },
	{ ITEM_ID_3_PAD, "Keypad 3", nullptr }, { ITEM_ID_4_PAD, "Keypad 4", nullptr },
	{ ITEM_ID_5_PAD, "Keypad 5", nullptr }, { ITEM_ID_6_PAD, "Keypad 6", nullptr },
	{ ITEM_ID_7_PAD, "Keypad 7", nullptr }, { ITEM_ID_8_PAD, "Keypad 8", nullptr },
	{ ITEM_ID_9_PAD, "Keypad 9", nullptr }, { ITEM_ID_SLASH_PAD, "Keypad /", nullptr },
	{ ITEM_ID_ASTERISK, "Keypad *", nullptr }, { ITEM_ID_MINUS_PAD, "Keypad -", nullptr },
	{ ITEM_ID_PLUS_PAD, "Keypad +", nullptr }, { ITEM_ID_DEL_PAD, "Keypad .", nullptr },
	{ ITEM_ID_ENTER_PAD, "Keypad Enter", nullptr }, { ITEM_ID_PRTSCR, "Print Screen", nullptr },
	{ ITEM_ID_PAUSE, "Pause", nullptr }, { ITEM_ID_LSHIFT, "Left Shift", nullptr },
	{ ITEM_ID_RSHIFT, "Right Shift", nullptr }, { ITEM_ID_LCONTROL, "Left Ctrl", nullptr },
	{ ITEM_ID_RCONTROL, "Right Ctrl", nullptr }, { ITEM_ID_LALT, "Left Alt", nullptr },
	{ ITEM_ID_RALT, "Right Alt", nullptr }, { ITEM_ID_SCRLOCK, "Scroll Lock", nullptr },
	{ ITEM_ID_NUMLOCK, "Num Lock", nullptr }, { ITEM_ID_CAPSLOCK, "Caps Lock", nullptr },
	{ ITEM_ID_LWIN, "Left Win", nullptr }, { ITEM_ID_RWIN, "Right Win", nullptr },
	{ ITEM_ID_MENU, "Menu", nullptr }, { ITEM_ID_CANCEL, "Break", nullptr },
};
// clang-format on

constexpr std::array<char_info, CHAR_INFO_ROWS> build_charinfo(int *count_out = nullptr)
{
	// Rows are added in rising order of ch, and a new one has to go in at its sorted place. The
	// alternates are UTF-8 and are decoded when they are needed, so one character may expand to
	// several.
	std::array<char_info, CHAR_INFO_ROWS> table{};
	int n = 0;
	auto add = [&](unicode_char ch, const char *name, const char *alternate) {
		if (n < CHAR_INFO_ROWS)
			table[size_t(n)] = char_info{ ch, name, alternate };
		// Counts rows even when the table is full, so that a surplus shows up in charinfo_count
		// instead of being written outside the array.
		n++;
	};

	add(0x08, "Backspace", nullptr);
	// A keyboard without a tab character gets four spaces instead.
	add(0x09, "Tab", "    ");
	add(0x0c, "Clear", nullptr);
	add(0x0d, "Enter", nullptr);
	add(0x1a, "Esc", nullptr);
	add(0x20, "Space", " ");
	for (int c = 'a'; c <= 'z'; c++)
		add(unicode_char(c), nullptr, ascii_text(c - 'a' + 'A'));

	add(0xa0, nullptr, " ");
	add(0xa1, nullptr, "!");
	add(0xa6, nullptr, "|");
	add(0xa9, nullptr, "(c)");
	add(0xab, nullptr, "<<");
	add(0xae, nullptr, "(r)");
	add(0xbb, nullptr, ">>");
	add(0xbc, nullptr, "1/4");
	add(0xbd, nullptr, "1/2");
	add(0xbe, nullptr, "3/4");
	add(0xbf, nullptr, "?");
	// The three null entries add no row, so this range gives 61 rows for its 64 characters.
	for (int c = 0xc0; c <= 0xff; c++)
		if (latin1_alternate[c - 0xc0] != nullptr)
			add(unicode_char(c), nullptr, latin1_alternate[c - 0xc0]);

	for (int c = 0x2010; c <= 0x2015; c++)
		add(unicode_char(c), nullptr, "-");
	for (int c = 0x2018; c <= 0x201b; c++)
		add(unicode_char(c), nullptr, "'");
	for (int c = 0x201c; c <= 0x201f; c++)
		add(unicode_char(c), nullptr, "\"");
	add(0x2024, nullptr, ".");
	add(0x2025, nullptr, "..");
	add(0x2026, nullptr, "...");
	add(0x2047, nullptr, "??");
	add(0x2048, nullptr, "?!");
	add(0x2049, nullptr, "!?");

	// the full-width forms of ASCII
	for (int c = 0xff01; c <= 0xff5e; c++)
		add(unicode_char(c), nullptr, ascii_text(c - 0xff01 + 0x21));
	add(0xff5f, nullptr, "((");
	add(0xff60, nullptr, "))");
	add(0xffe0, nullptr, "\xc2\xa2");
	add(0xffe1, nullptr, "\xc2\xa3");
	add(0xffe4, nullptr, "\xc2\xa4");
	add(0xffe5, nullptr, "\xc2\xa5");
	add(0xffe6, nullptr, "\xe2\x82\xa9");
	add(0xffe9, nullptr, "\xe2\x86\x90");
	add(0xffea, nullptr, "\xe2\x86\x91");
	add(0xffeb, nullptr, "\xe2\x86\x92");
	add(0xffec, nullptr, "\xe2\x86\x93");
	add(0xffed, nullptr, "\xe2\x96\xaa");
	add(0xffee, nullptr, "\xe2\x97\xa6");

	add(UCHAR_SHIFT_1, "Shift", nullptr);
	add(UCHAR_SHIFT_2, "Ctrl", nullptr);
	for (const named_key &key : named_keys)
		add(UCHAR_KEYCODE_BASE + KEYCODE(key.itemid), key.name, key.alternate);

	if (count_out != nullptr)
		*count_out = n;
	return table;
}

constexpr int charinfo_count()
{
	int count = 0;
	build_charinfo(&count);
	return count;
}
// With too few rows the table would end in zeroed entries that break the rising order; with too
// many, the last ones would be lost.
static_assert(charinfo_count() == CHAR_INFO_ROWS, "the character table has 290 rows");

constexpr std::array<char_info, CHAR_INFO_ROWS> charinfo = build_charinfo();

// Binary search in which high is exclusive. With 290 rows the first probe is row 145; a smaller
// target sets high to 145 and the next probe is row 72. Null means that the character has no row.
const char_info *find_charinfo(unicode_char target)
{
	size_t low = 0, high = charinfo.size();
	while (high > low)
	{
		const size_t middle = (high + low) / 2;
		const unicode_char ch = charinfo[middle].ch;
		if (ch < target)
			low = middle + 1;
		else if (ch > target)
			high = middle;
		else
			return &charinfo[middle];
	}
	return nullptr;
}

/* ----- state ----- */

struct inputx_code
{
	// Zero marks the end of the table, so no real entry may carry it.
	unicode_char            ch;
	const input_field_config *field[2];   // the shift key first; the second is empty unshifted
};

struct key_buffer
{
	// Index of the character being typed. It equals end when the buffer is empty, and both wrap at
	// KEY_BUFFER_SIZE.
	int32_t        begin;
	int32_t        end;
	// Set while the character at begin is held down, and used when characters are typed through
	// port fields. The character leaves the buffer on release, not on press.
	uint8_t        status_keydown;
	unicode_char buffer[KEY_BUFFER_SIZE];
};

// When set, characters are handed to this callback and the code table is not used for typing.
inputx_queue_chars_func     queue_chars;
inputx_accept_char_func     accept_char;
// A return value of 0 means that characters are still waiting on the callback's side.
inputx_charqueue_empty_func charqueue_empty;
// Ends at the entry with ch 0; null when the machine has no keyboard fields that give characters.
inputx_code *               codes;
emu_timer *                 inputx_timer;
key_buffer *                keybuffer;
// Delay asked for by the latest post; zero leaves the choice to choose_delay.
attotime                    current_rate;

/* ----- the code table ----- */

// A field's character at a shift level; negative 8-bit characters count as their low 8 bits.
unicode_char field_char(const input_field_config *field, int level)
{
	unicode_char ch = field->chars[level];
	// A char such as 0xE9 stored as a negative number arrives as 0xFFFFFFE9 and is brought back to
	// 0xE9.
	if (ch >= 0xffffff80u)
		ch &= 0xff;
	return ch;
}

// Collects the characters reachable at one shift level. The first pass runs at level 0 without a
// shift key; each shift key it meets starts a nested pass over all ports at that key's level, with
// its field as shiftkey. Nested passes start no others, so the recursion is one deep.
void scan_keys(running_machine *machine, std::vector<inputx_code> &table, const input_field_config *shiftkey,
               int level)
{
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (field->type != IPT_KEYBOARD)
				continue;
			const unicode_char ch = field_char(field, level);
			// The field gives no character at this level. Storing a zero would also end the
			// finished table early.
			if (ch == 0)
				continue;
			if (ch == UCHAR_SHIFT_1 || ch == UCHAR_SHIFT_2)
			{
				// a shift key's shifted form is not followed further
				if (level == 0)
					scan_keys(machine, table, field, int(ch - UCHAR_SHIFT_1) + 1);
				continue;
			}
			// Zeroing leaves field[1] null for an unshifted key, which the readers of the table
			// test for.
			inputx_code code = {};
			code.ch = ch;
			if (shiftkey != nullptr)
			{
				code.field[0] = shiftkey;
				code.field[1] = field;
			}
			else
				code.field[0] = field;
			table.push_back(code);
		}
}

// The first match wins, so when several keys give the same character, the one that scan_keys
// stored first is typed.
const inputx_code *find_code(unicode_char ch)
{
	if (codes == nullptr)
		return nullptr;
	for (const inputx_code *code = codes; code->ch != 0; code++)
		if (code->ch == ch)
			return code;
	return nullptr;
}

/* ----- posting ----- */

bool buffer_full()
{
	// One slot stays unused, because begin equal to end already means empty. If the size were 8,
	// begin 0 and end 7 would count as full with 7 characters waiting. The buffer has to exist.
	return (keybuffer->end + 1) % KEY_BUFFER_SIZE == keybuffer->begin;
}

// A rate given by the caller comes first. Otherwise the callback path waits 10 ms, and the port
// path waits 200 ms for Enter and 50 ms for other keys. The port path spends this delay twice per
// character, once before the press and once before the release, so a letter takes about 100 ms.
attotime choose_delay(unicode_char ch)
{
	if (attotime_compare(current_rate, attotime_zero) != 0)
		return current_rate;
	if (queue_chars != nullptr)
		return attotime_make(0, ATTOSECONDS_PER_SECOND / 100);
	return ch == '\r' ? attotime_make(0, ATTOSECONDS_PER_SECOND / 5) : attotime_make(0, ATTOSECONDS_PER_SECOND / 20);
}

// Callers have to check buffer_full first: adding to a full buffer would make end equal to begin,
// and the whole content would look empty.
void internal_post_key(unicode_char ch)
{
	// The timer rearms itself while characters remain, so it needs starting just for the first
	// one. Clearing status_keydown makes its first firing a press.
	if (keybuffer->begin == keybuffer->end)
	{
		timer_arm_once(inputx_timer, choose_delay(ch), 0);
		keybuffer->status_keydown = 0;
	}
	keybuffer->buffer[keybuffer->end] = ch;
	keybuffer->end = (keybuffer->end + 1) % KEY_BUFFER_SIZE;
}

bool can_post_key_directly(unicode_char ch)
{
	// Without an accept_char callback, the queueing callback is taken to accept any character.
	if (queue_chars != nullptr)
		return accept_char == nullptr || (*accept_char)(ch) != 0;
	const inputx_code *code = find_code(ch);
	return code != nullptr && code->field[0] != nullptr;
}

// Decodes UTF-8 text into characters; false on a byte that starts no character.
bool decode_text(const char *text, std::vector<unicode_char> &chars)
{
	size_t length = std::strlen(text);
	while (length > 0)
	{
		unicode_char ch;
		const int used = utf8_decode_char(&ch, text, length);
		if (used <= 0)
			return false;
		chars.push_back(ch);
		text += used;
		length -= size_t(used);
	}
	return true;
}

// All or nothing: each character of the alternate must be typeable, so "1/4" is not left half
// typed. Alternates are not chained. An accented e becomes "e", but on a keyboard with just
// capitals it is not followed further to "E".
const char *postable_alternate(unicode_char ch)
{
	const char_info *info = find_charinfo(ch);
	if (info == nullptr || info->alternate == nullptr)
		return nullptr;
	std::vector<unicode_char> chars;
	if (!decode_text(info->alternate, chars))
		return nullptr;
	for (unicode_char alt : chars)
		if (!can_post_key_directly(alt))
			return nullptr;
	return info->alternate;
}

TIMER_CALLBACK(inputx_timerproc)
{
	(void)machine;
	(void)ptr;
	(void)param;
	// inputx_exit clears the pointer, and a later firing then has nothing to do.
	if (keybuffer == nullptr)
		return;
	if (queue_chars != nullptr)
	{
		while (keybuffer->begin != keybuffer->end)
		{
			const unicode_char ch = keybuffer->buffer[keybuffer->begin];
			// A refused character stays at begin and is offered again at the next firing.
			if ((*queue_chars)(&ch, 1) == 0)
				break;
			keybuffer->begin = (keybuffer->begin + 1) % KEY_BUFFER_SIZE;
			// With an explicit rate one character goes out per firing; without one, the loop hands
			// over as many as the callback takes.
			if (attotime_compare(current_rate, attotime_zero) != 0)
				break;
		}
	}
	else if (keybuffer->status_keydown)
	{
		// The release step. begin moves on here and not at the press, because inputx_port_keys
		// looks up the character at begin for as long as the key is down.
		keybuffer->status_keydown = 0;
		keybuffer->begin = (keybuffer->begin + 1) % KEY_BUFFER_SIZE;
	}
	else
		keybuffer->status_keydown = 1;

	// With an empty buffer the timer stays idle until internal_post_key arms it again.
	if (keybuffer->begin != keybuffer->end)
		timer_arm_once(inputx_timer, choose_delay(keybuffer->buffer[keybuffer->begin]), 0);
}

void inputx_exit(running_machine *)
{
	// The table and the buffer were allocated from the machine's resource pool, so the pointers
	// are just dropped here. The null checks in the posting and reading functions then take
	// effect.
	keybuffer = nullptr;
	queue_chars = nullptr;
	accept_char = nullptr;
	charqueue_empty = nullptr;
	codes = nullptr;
	inputx_timer = nullptr;
}

} // namespace

void inputx_init(running_machine *machine)
{
	// These variables outlive a machine, so values from an earlier one must not survive, above all
	// when the function returns early below.
	queue_chars = nullptr;
	accept_char = nullptr;
	charqueue_empty = nullptr;
	codes = nullptr;
	inputx_timer = nullptr;
	keybuffer = nullptr;

	// Registered before the keyboard test, so the commands exist on machines without a keyboard
	// too.
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		debug_console_register_command(machine, "input", 0, 0, 1, 1, inputx_debug_input);
		debug_console_register_command(machine, "dumpkbd", 0, 0, 0, 1, inputx_debug_dumpkbd);
	}

	if (!input_machine_has_keyboard(machine))
		return;

	std::vector<inputx_code> table;
	scan_keys(machine, table, nullptr, 0);
	if (!table.empty())
	{
		// One entry more than the table needs: the cleared extra entry has ch 0 and ends the
		// searches.
		codes = resource_pool_alloc_array_clear<inputx_code>(machine, uint32_t(table.size() + 1), __FILE__, __LINE__);
		std::memcpy(static_cast<void *>(codes), table.data(), table.size() * sizeof(inputx_code));
	}
	inputx_timer = timer_alloc(machine, inputx_timerproc, nullptr, __FILE__, __LINE__, "inputx_timerproc");
	keybuffer = resource_pool_alloc_clear<key_buffer>(machine, __FILE__, __LINE__);
	add_exit_callback(machine, inputx_exit);
}

// Has to be called after inputx_init, which resets these three callbacks.
void inputx_setup_natural_keyboard(inputx_queue_chars_func queue, inputx_accept_char_func accept,
                                   inputx_charqueue_empty_func empty)
{
	queue_chars = queue;
	accept_char = accept;
	charqueue_empty = empty;
}

bool inputx_can_post(running_machine *)
{
	return queue_chars != nullptr || codes != nullptr;
}

bool inputx_is_posting(running_machine *)
{
	// Text can wait in two places, in the buffer here or behind the callback, and either one
	// counts as posting.
	return (keybuffer != nullptr && keybuffer->begin != keybuffer->end) ||
	       (charqueue_empty != nullptr && (*charqueue_empty)() == 0);
}

void inputx_postn_rate(running_machine *machine, const unicode_char *text, size_t count, attotime rate)
{
	// Takes effect for characters already waiting as well, since the delay is chosen anew each
	// time the timer is armed.
	current_rate = rate;
	// without KEYBOARD fields there is no buffer to type from
	if (!inputx_can_post(machine) || keybuffer == nullptr)
		return;

	unicode_char last = 0;
	for (size_t index = 0; index < count; index++)
	{
		if (buffer_full())
			break;
		unicode_char ch = text[index];
		const unicode_char original = ch;
		if (ch == '\n')
		{
			// A line feed right after a carriage return is skipped, so "\r\n" types one Enter.
			// Recording the line feed in last means that "\r\n\n" still types two.
			if (last == '\r')
			{
				last = original;
				continue;
			}
			ch = '\r';
		}
		last = original;

		// A character that has neither a key nor a typeable alternate is left out, and the text
		// goes on with the next one.
		if (can_post_key_directly(ch))
			internal_post_key(ch);
		else if (const char *alternate = postable_alternate(ch))
		{
			std::vector<unicode_char> chars;
			// The result needs no check, because postable_alternate has already decoded the same
			// text successfully.
			decode_text(alternate, chars);
			for (unicode_char alt : chars)
				if (!buffer_full())
					internal_post_key(alt);
		}
	}
}

void inputx_postn_utf8_rate(running_machine *machine, const char *utf8, size_t length, attotime rate)
{
	unicode_char buffer[256];
	size_t count = 0;
	while (length > 0)
	{
		// Emptied before the next character is decoded, so the store below has room. A text of
		// exactly 256 characters goes out in the final call instead.
		if (count == sizeof(buffer) / sizeof(buffer[0]))
		{
			inputx_postn_rate(machine, buffer, count, attotime_zero);
			count = 0;
		}
		unicode_char ch;
		int used = utf8_decode_char(&ch, utf8, length);
		if (used <= 0)
		{
			// Stepping over a single byte keeps the loop moving on malformed input, and a question
			// mark takes its place.
			ch = '?';
			used = 1;
		}
		buffer[count++] = ch;
		utf8 += used;
		length -= size_t(used);
	}
	inputx_postn_rate(machine, buffer, count, rate);
}

void inputx_post_utf8_rate(running_machine *machine, const char *text, attotime rate)
{
	inputx_postn_utf8_rate(machine, text, std::strlen(text), rate);
}

void inputx_post_utf8(running_machine *machine, const char *text)
{
	inputx_post_utf8_rate(machine, text, attotime_zero);
}

void inputx_postc(running_machine *machine, unicode_char ch)
{
	inputx_postn_rate(machine, &ch, 1, attotime_zero);
}

// Gives the bits that the typed character holds down on this port. Shift key and letter may sit on
// different ports, where each port reports its own bit; on the same port, masks 0x01 and 0x10
// combine to 0x11. The result is 0 between presses.
uint32_t inputx_port_keys(running_machine *, const input_port_config *port)
{
	if (codes == nullptr || keybuffer == nullptr || !keybuffer->status_keydown || keybuffer->begin == keybuffer->end)
		return 0;
	const inputx_code *code = find_code(keybuffer->buffer[keybuffer->begin]);
	if (code == nullptr)
		return 0;
	uint32_t mask = 0;
	for (const input_field_config *field : code->field)
		if (field != nullptr && field->port == port)
			mask |= field->mask;
	return mask;
}

const char *inputx_key_name(unicode_char ch)
{
	const char_info *info = find_charinfo(ch);
	// Null can also mean a row without a name, as for the lower-case letters.
	return info != nullptr ? info->name : nullptr;
}

// Returns true when something is wrong, not when the table is valid.
bool inputx_validity_check()
{
	bool error = false;
	for (size_t index = 0; index < charinfo.size(); index++)
	{
		// Equal neighbours are reported as well, since the search could return just one of them.
		if (index > 0 && charinfo[index].ch <= charinfo[index - 1].ch)
		{
			channel_printf_error("inputx: charinfo is out of order; 0x%08x should be higher than 0x%08x\n",
			                     unsigned(charinfo[index].ch), unsigned(charinfo[index - 1].ch));
			error = true;
		}
		if (find_charinfo(charinfo[index].ch) != &charinfo[index])
		{
			channel_printf_error("inputx: expected find_charinfo(0x%08x) to work properly\n",
			                     unsigned(charinfo[index].ch));
			error = true;
		}
	}
	return error;
}

/* ----- debugger commands ----- */

namespace {

struct escape_name
{
	// Compared with exact case, without the braces.
	const char *   name;
	unicode_char ch;
};

const escape_name escape_names[] = {
	{ "BACKSPACE", 0x08 },
	{ "BS", 0x08 },
	{ "BKSP", 0x08 },
	{ "DEL", UCHAR_KEY(DEL) },
	{ "DELETE", UCHAR_KEY(DEL) },
	{ "END", UCHAR_KEY(END) },
	{ "ENTER", 0x0d },
	{ "ESC", 0x1b },
	{ "HOME", UCHAR_KEY(HOME) },
	{ "INS", UCHAR_KEY(INSERT) },
	{ "INSERT", UCHAR_KEY(INSERT) },
	{ "PGDN", UCHAR_KEY(PGDN) },
	{ "PGUP", UCHAR_KEY(PGUP) },
	{ "SPACE", 0x20 },
	{ "TAB", 0x09 },
	{ "F1", UCHAR_KEY(F1) },
	{ "F2", UCHAR_KEY(F2) },
	{ "F3", UCHAR_KEY(F3) },
	{ "F4", UCHAR_KEY(F4) },
	{ "F5", UCHAR_KEY(F5) },
	{ "F6", UCHAR_KEY(F6) },
	{ "F7", UCHAR_KEY(F7) },
	{ "F8", UCHAR_KEY(F8) },
	{ "F9", UCHAR_KEY(F9) },
	{ "F10", UCHAR_KEY(F10) },
	{ "F11", UCHAR_KEY(F11) },
	{ "F12", UCHAR_KEY(F12) },
	{ "QUOTE", 0x22 },
};

// The short text of a character in the key dump.
std::string short_text(running_machine *machine, unicode_char ch)
{
	char text[32];
	switch (ch)
	{
		case 9: return "\\t";
		case 10: return "\\n";
		case 13: return "\\r";
		default: break;
	}
	if (ch >= 32 && ch <= 127)
	{
		text[0] = char(ch);
		text[1] = 0;
	}
	else if (ch >= UCHAR_KEYCODE_BASE)
	{
		dynstr name;
		dynstr_init(&name);
		input_code_name(machine, &name, ch - UCHAR_KEYCODE_BASE);
		std::snprintf(text, sizeof(text), "%s", dynstr_text(&name));
		dynstr_destroy(&name);
		// Keys for which no name is available fall back to the number.
		if (text[0] == 0)
			std::snprintf(text, sizeof(text), "U+%04X", unsigned(ch));
	}
	else
		std::snprintf(text, sizeof(text), "U+%04X", unsigned(ch));
	// Cuts long key names to 15 characters; for shorter texts this byte lies behind the terminator
	// and changes nothing.
	text[15] = 0;
	return text;
}

} // namespace

void inputx_debug_input(running_machine *machine, int, int params, const char **param)
{
	if (params < 1 || param[0] == nullptr)
		return;
	const char *text = param[0];
	while (*text != 0)
	{
		unicode_char ch = unicode_char(int32_t(int8_t(*text)));
		// Stays 1 for a brace that starts no known name, so the brace is typed as itself and the
		// rest follows character by character.
		size_t skip = 1;
		if (*text == '{')
			for (const escape_name &escape : escape_names)
			{
				const size_t length = std::strlen(escape.name);
				// Requiring the closing brace right after the name keeps "{F10}" from matching F1
				// and "{DELETE}" from matching DEL, whatever the order of the list.
				if (std::strncmp(text + 1, escape.name, length) == 0 && text[1 + length] == '}')
				{
					ch = escape.ch;
					// The name plus its two braces: "{F1}" moves on by 4.
					skip = length + 2;
					break;
				}
			}
		inputx_postc(machine, ch);
		text += skip;
	}
}

void inputx_debug_dumpkbd(running_machine *machine, int, int params, const char **param)
{
	// Stays null without a file name, and the lines then go to the debugger console.
	FILE *file = nullptr;
	if (params > 0 && param[0] != nullptr)
	{
		file = std::fopen(param[0], "w");
		if (file == nullptr)
		{
			debug_console_printf(machine, "Cannot open \"%s\"\n", param[0]);
			return;
		}
	}
	if (codes == nullptr)
		debug_console_printf(machine, "No natural keyboard support\n");
	else
		for (const inputx_code *code = codes; code->ch != 0; code++)
		{
			char head[64];
			std::snprintf(head, sizeof(head), "%08X (%s) ", unsigned(code->ch), short_text(machine, code->ch).c_str());
			std::string line = head;
			// Aligns the key names in one column. The head "00000041 (A) " has 13 characters and
			// gets 11 blanks; a head of 24 or more is left as it is.
			if (line.size() < 24)
				line.append(24 - line.size(), ' ');
			const char *separator = "";
			// The shift key comes first in the entry, so it is also printed first, and the empty
			// slot of an unshifted key is skipped.
			for (const input_field_config *field : code->field)
				if (field != nullptr)
				{
					line += separator;
					line += "'";
					line += input_field_name(field);
					line += "'";
					separator = ", ";
				}
			if (file != nullptr)
				std::fprintf(file, "%s\n", line.c_str());
			else
				debug_console_printf(machine, "%s\n", line.c_str());
		}
	if (file != nullptr)
		std::fclose(file);
}
