// inputseq.cpp - evaluating, printing, parsing and recording input sequences.
#include "emu/inputseq.h"

#include "osd/osdcore.h"

#include <cctype>
#include <string>

/* ----- helpers ----- */

int input_seq_length(const input_seq *seq)
{
	int length = 0;
	while (length < SEQ_MAX && seq->code[length] != SEQ_END)
		length++;
	return length;
}

// An empty sequence yields SEQ_END, a marker, so callers can compare the result or test it with
// input_seq_is_marker without checking the length first.
static input_code seq_last(const input_seq *seq)
{
	const int length = input_seq_length(seq);
	return length > 0 ? seq->code[length - 1] : SEQ_END;
}

// Into the first SEQ_END among slots 0 to 14; dropped when there is none.
static bool seq_append(input_seq *seq, input_code code)
{
	// The search stops at slot 14 so that index + 1 still lies in the array. With 15 codes stored,
	// slots 0 to 14 are taken, slot 15 keeps the terminator and the new code is refused.
	for (int index = 0; index < SEQ_MAX - 1; index++)
		if (seq->code[index] == SEQ_END)
		{
			seq->code[index] = code;
			seq->code[index + 1] = SEQ_END;
			return true;
		}
	return false;
}

static void seq_backspace(input_seq *seq)
{
	const int length = input_seq_length(seq);
	if (length > 0)
		seq->code[length - 1] = SEQ_END;
}

static void seq_clear(input_seq *seq)
{
	for (input_code &code : seq->code)
		code = SEQ_END;
}

/* ----- evaluation ----- */

bool input_seq_pressed(running_machine *machine, const input_seq *seq)
{
	return input_seq_pressed_by(seq, [machine](input_code code) { return input_code_pressed(machine, code); });
}

void input_seq_take_pressed(running_machine *machine, const input_seq *seq)
{
	// The visitor returns false so that the walk goes on to the end; returning true would stop
	// after the first pressed code. Codes behind a NOT are not visited and so are not taken.
	input_seq_any_plain_code(seq, [&](input_code code) {
		if (input_code_pressed(machine, code))
			input_code_take(machine, code);
		return false;
	});
}

bool input_seq_taken(running_machine *machine, const input_seq *seq)
{
	return input_seq_any_plain_code(seq, [&](input_code code) { return input_code_taken(machine, code); });
}

// Walks the groups from left to right. A switch gates what follows it in its group, so an enable
// has to stand before its axis. For S X OR Y with S up, enabled turns false, X is skipped, OR
// resets the state and Y is read.
int32_t input_seq_axis_value(running_machine *machine, const input_seq *seq, input_item_class *itemclass_out)
{
	int32_t result = 0;
	input_item_class itemclass = ITEM_CLASS_INVALID;
	bool enabled = true;
	bool invert = false;
	for (input_code code : seq->code)
	{
		if (code == SEQ_NOT)
			invert = true;
		else if (code == SEQ_OR || code == SEQ_END)
		{
			// A valid itemclass means that an axis of this group gave a non-zero value, so this
			// group wins and later alternatives are not read.
			if (itemclass != ITEM_CLASS_INVALID || code == SEQ_END)
				break;
			result = 0;
			invert = false;
			enabled = true;
		}
		else if (enabled)
		{
			if (INPUT_CODE_ITEMCLASS(code) == ITEM_CLASS_SWITCH)
				enabled = input_code_pressed(machine, code) != invert;
			else
			{
				const int32_t value = input_code_value(machine, code);
				// Zero readings leave itemclass invalid, which lets a resting axis pass the choice
				// on to the next group. An absolute value replaces the group's result, while
				// relative ones add up: 3 and -1 give 2.
				if (value != 0 && INPUT_CODE_ITEMCLASS(code) == ITEM_CLASS_ABSOLUTE)
				{
					itemclass = ITEM_CLASS_ABSOLUTE;
					result = value;
				}
				else if (value != 0 && INPUT_CODE_ITEMCLASS(code) == ITEM_CLASS_RELATIVE)
				{
					itemclass = ITEM_CLASS_RELATIVE;
					result += value;
				}
			}
			invert = false;
		}
	}
	// A zero result is reported as absolute, so the caller does not get ITEM_CLASS_INVALID when
	// nothing moved or when relative movements cancelled out, as 2 and -2 do.
	if (itemclass_out != nullptr)
		*itemclass_out = result == 0 ? ITEM_CLASS_ABSOLUTE : itemclass;
	return result;
}

/* ----- text ----- */

dynstr *input_seq_to_tokens(running_machine *machine, dynstr *str, const input_seq *seq)
{
	// Scratch text that is refilled for each code; it has to be destroyed before returning,
	// whereas str belongs to the caller.
	dynstr code_text;
	dynstr_init(&code_text);
	dynstr_copy_cstr(str, "");
	const int length = input_seq_length(seq);
	for (int index = 0; index < length; index++)
	{
		const input_code code = seq->code[index];
		if (index != 0)
			dynstr_catprintf(str, " ");
		if (code == SEQ_OR)
			dynstr_catprintf(str, "OR");
		else if (code == SEQ_NOT)
			dynstr_catprintf(str, "NOT");
		else if (code == SEQ_DEFAULT)
			dynstr_catprintf(str, "DEFAULT");
		else
			dynstr_catprintf(str, "%s", dynstr_text(input_code_to_token(machine, &code_text, code)));
	}
	dynstr_destroy(&code_text);
	return str;
}

// Every word counts: one that is no token here becomes the invalid code 0
// (never pressed, named "n/a"), codes past the fifteenth are dropped.
bool input_seq_from_tokens(running_machine *machine, const char *text, input_seq *seq)
{
	seq_clear(seq);
	const char *scan = text;
	while (true)
	{
		// The cast matters because isspace and toupper are undefined for negative values other
		// than EOF, which a plain char above 0x7F can be.
		while (*scan != 0 && std::isspace(static_cast<unsigned char>(*scan)))
			scan++;
		if (*scan == 0)
			break;
		std::string word;
		while (*scan != 0 && !std::isspace(static_cast<unsigned char>(*scan)))
			word += char(std::toupper(static_cast<unsigned char>(*scan++)));

		if (word == "OR")
			seq_append(seq, SEQ_OR);
		else if (word == "NOT")
			seq_append(seq, SEQ_NOT);
		else if (word == "DEFAULT")
			seq_append(seq, SEQ_DEFAULT);
		else
			seq_append(seq, input_code_from_token(machine, word.c_str()));
	}
	return true;
}

dynstr *input_seq_name(running_machine *machine, dynstr *str, const input_seq *seq)
{
	dynstr name;
	dynstr_init(&name);

	// drop the codes whose device or item is not present, and the markers they end
	input_code clean[SEQ_MAX];
	// Counts the entries kept in clean. It cannot pass length, as each code adds at most one
	// entry. With B absent, A OR B first stores A and OR, then B removes the OR again and A is
	// left. With A absent, the OR finds count at 0 and is not stored.
	int count = 0;
	const int length = input_seq_length(seq);
	for (int index = 0; index < length; index++)
	{
		const input_code code = seq->code[index];
		if (input_seq_is_marker(code))
		{
			if (count > 0)
				clean[count++] = code;
		}
		else if (dynstr_len(input_code_name(machine, &name, code)) != 0)
			clean[count++] = code;
		else
			while (count > 0 && input_seq_is_marker(clean[count - 1]))
				count--;
	}

	dynstr_copy_cstr(str, "");
	if (count == 0)
		dynstr_copy_cstr(str, length == 0 ? "None" : "n/a");
	for (int index = 0; index < count; index++)
	{
		// The text may point into name, which the next input_code_name call refills, so it has to
		// be appended to str before the loop goes on.
		const input_code code = clean[index];
		const char *text = code == SEQ_OR    ? "or"
		                   : code == SEQ_NOT ? "not"
		                   : input_seq_is_marker(code)
		                       ? ""
		                       : dynstr_text(input_code_name(machine, &name, code));
		dynstr_catprintf(str, index != 0 ? " %s" : "%s", text);
	}
	dynstr_destroy(&name);
	return str;
}

bool input_seq_equal(const input_seq *a, const input_seq *b)
{
	for (int index = 0; index < SEQ_MAX; index++)
	{
		// Comparing before testing for the end makes sequences of different length differ at the
		// slot where the shorter one stops.
		if (a->code[index] != b->code[index])
			return false;
		if (a->code[index] == SEQ_END)
			return true;
	}
	return true;
}

bool input_seq_is_valid(const input_seq *seq)
{
	// SEQ_END stands for "nothing before", and being a marker it also makes an empty sequence or a
	// leading OR fail.
	input_code lastcode = SEQ_END;
	bool positive = false;
	for (int index = 0; index < SEQ_MAX; index++)
	{
		const input_code code = seq->code[index];
		if (code == INPUT_CODE_INVALID)
			return false;
		if (code == SEQ_OR || code == SEQ_END)
		{
			// the first code, and the one before each OR and the end, are real codes
			if (!positive || input_seq_is_marker(lastcode))
				return false;
			if (code == SEQ_END)
				return true;
			// Each group has to earn its own positive code. In A OR NOT B the second group holds
			// just a negated switch, so positive is still false at the end and the sequence is
			// rejected.
			positive = false;
		}
		else if (code == SEQ_NOT)
		{
			if (lastcode == SEQ_NOT)
				return false;
		}
		else if (lastcode == SEQ_NOT)
		{
			// A negated code does not set positive. NOT A B passes thanks to B, while NOT in front
			// of an axis fails here.
			if (INPUT_CODE_ITEMCLASS(code) != ITEM_CLASS_SWITCH)
				return false;
		}
		else
			positive = true;
		lastcode = code;
	}
	// Reached when none of the 16 slots holds SEQ_END; an unterminated sequence is not valid.
	return false;
}

/* ----- recording ----- */

static struct
{
	// The sequence being built. It lives here between calls of input_seq_poll, which edits it in
	// place.
	input_seq        seq;
	input_item_class itemclass;
	osd_ticks_t      last_ticks;   // of the last accepted code; 0 for none yet
} poll_state;

void input_seq_poll_start(running_machine *machine, input_item_class itemclass, const input_seq *startseq)
{
	// Zero keeps input_seq_poll from finishing before the user has entered something, even when a
	// start sequence is already present.
	poll_state.last_ticks = 0;
	poll_state.itemclass = itemclass;
	if (startseq != nullptr)
		poll_state.seq = *startseq;
	else
		seq_clear(&poll_state.seq);

	// what the user enters now becomes a further alternative
	const int length = input_seq_length(&poll_state.seq);
	// An empty sequence gets no OR, since a leading OR would make the result invalid.
	if (length >= 1 && length <= SEQ_MAX - 2)
		seq_append(&poll_state.seq, SEQ_OR);

	// Whatever is pressed or moving now counts as seen. Each control is
	// reported once, so the drain ends; the bound only matters when more
	// switches are held than the pressed-once memory can remember.
	auto poll = itemclass == ITEM_CLASS_SWITCH ? input_code_poll_switches : input_code_poll_axes;
	input_code code = poll(machine, true);
	for (int guard = 0; code != INPUT_CODE_INVALID && guard < 65536; guard++)
		code = poll(machine, false);
}

bool input_seq_poll(running_machine *machine, input_seq *finalseq)
{
	input_seq *seq = &poll_state.seq;
	input_code lastcode = seq_last(seq);
	input_code newcode;

	if (poll_state.itemclass == ITEM_CLASS_SWITCH)
	{
		newcode = input_code_poll_switches(machine, false);
		if (newcode != INPUT_CODE_INVALID)
		{
			// the same control again toggles a NOT in front of it
			if (newcode == lastcode)
			{
				// Starting from A, the second press removes A and appends NOT and A. The third
				// press removes A, finds the NOT, removes it too and appends A alone. A different
				// switch skips this block and joins the group.
				seq_backspace(seq);
				if (seq_last(seq) == SEQ_NOT)
					seq_backspace(seq);
				else
					seq_append(seq, SEQ_NOT);
			}
			seq_append(seq, newcode);
		}
	}
	else
	{
		// After a start sequence the last code is the OR added by input_seq_poll_start. Looking
		// past it lets the same axis carry on the cycle of the start sequence instead of adding an
		// alternative.
		const bool across_or = lastcode == SEQ_OR;
		if (across_or)
		{
			const int length = input_seq_length(seq);
			lastcode = length >= 2 ? seq->code[length - 2] : SEQ_END;
		}

		newcode = input_code_poll_axes(machine, false);
		// Once an absolute or relative axis is recorded, axes of the other class are turned into
		// the invalid code, so they are not appended and do not extend the wait. A marker as last
		// code sets no such limit.
		const int lastclass = input_seq_is_marker(lastcode) ? ITEM_CLASS_INVALID : int(INPUT_CODE_ITEMCLASS(lastcode));
		if ((lastclass == ITEM_CLASS_ABSOLUTE || lastclass == ITEM_CLASS_RELATIVE) &&
		    int(INPUT_CODE_ITEMCLASS(newcode)) != lastclass)
			newcode = INPUT_CODE_INVALID;

		if (newcode != INPUT_CODE_INVALID)
		{
			// the same absolute axis again cycles none, POS, NEG
			if (input_seq_length(seq) != 0 && INPUT_CODE_ITEMCLASS(newcode) == ITEM_CLASS_ABSOLUTE &&
			    newcode == INPUT_CODE_SET_MODIFIER(lastcode, ITEM_MODIFIER_NONE))
			{
				const int lastmod = INPUT_CODE_MODIFIER(lastcode);
				const int newmod = lastmod == ITEM_MODIFIER_NONE ? ITEM_MODIFIER_POS
				                   : lastmod == ITEM_MODIFIER_POS ? ITEM_MODIFIER_NEG
				                                                  : ITEM_MODIFIER_NONE;
				newcode = INPUT_CODE_SET_MODIFIER(newcode, newmod);
				// The old form of the axis is replaced, not followed. For X OR, the first step
				// removes the OR and the second removes X, and then X with its new modifier is
				// appended.
				seq_backspace(seq);
				if (across_or && input_seq_length(seq) != 0)
					seq_backspace(seq);
			}
			seq_append(seq, newcode);
		}
	}

	// Each accepted code restarts the wait.
	if (newcode != INPUT_CODE_INVALID)
		poll_state.last_ticks = osd_ticks_now();
	// Nothing has been accepted yet, so there is no time limit on the first code.
	if (poll_state.last_ticks == 0)
		return false;

	// finished two thirds of a second after the last new code
	const osd_ticks_t wait = osd_ticks_rate() * 2 / 3;
	if (osd_ticks_now() <= poll_state.last_ticks + wait)
		return false;
	// A recording that was toggled to just NOT A, for example, has no positive code and ends up
	// empty.
	if (!input_seq_is_valid(seq))
		seq_clear(seq);
	*finalseq = *seq;
	return true;
}
