// inputseq.h - input sequences: groups of codes that must all be pressed,
// separated by OR, each code optionally negated by NOT.
//
// A sequence is 16 codes ending at the first SEQ_END; sequences built here
// hold at most 15 codes with SEQ_END in every slot after them. Read as an
// analog source, a sequence gives the value of the first axis of a group
// that moves, the group's switches acting as enables.
#pragma once

#include "emu/input.h"

#include <initializer_list>

#define SEQ_MAX 16

// Markers: the codes with bit 31 set.
#define SEQ_END     0x80000000u
#define SEQ_DEFAULT 0x80000001u   // the input type's default sequence; never pressed
#define SEQ_NOT     0x80000002u   // the next code counts when it is not pressed
#define SEQ_OR      0x80000003u   // ends a group

struct input_seq
{
	input_code code[SEQ_MAX];
};

// A sequence of the codes given, padded with SEQ_END; the 16th and later are dropped.
constexpr input_seq input_seq_make(std::initializer_list<input_code> codes)
{
	input_seq seq{};
	int index = 0;
	for (input_code code : codes)
		if (index < SEQ_MAX - 1)
			seq.code[index++] = code;
	while (index < SEQ_MAX)
		seq.code[index++] = SEQ_END;
	return seq;
}

constexpr bool input_seq_is_marker(input_code code)
{
	return (code & 0x80000000u) != 0;
}

// Number of codes before the first SEQ_END (16 when there is none).
int input_seq_length(const input_seq *seq);

bool input_seq_pressed(running_machine *machine, const input_seq *seq);

// The pressed rule with down(code) telling whether a code is down: NOT
// inverts the next code, a group needs all its codes (one already false
// reads no further codes), OR separates groups, SEQ_END ends.
template <class Down> bool input_seq_pressed_by(const input_seq *seq, Down down)
{
	bool result = false;
	bool invert = false;
	bool first = true;
	for (input_code code : seq->code)
	{
		if (code == SEQ_NOT)
			invert = true;
		else if (code == SEQ_OR || code == SEQ_END)
		{
			if (result || code == SEQ_END)
				return result;
			invert = false;
			first = true;
		}
		else
		{
			if (first || result)
				result = down(code) != invert;
			invert = false;
			first = false;
		}
	}
	return result;
}

// Calls visit(code) for each code of the sequence that is not a marker and
// not negated by NOT, in order, until one returns true; whether one did.
template <class Visit> bool input_seq_any_plain_code(const input_seq *seq, Visit visit)
{
	bool invert = false;
	for (input_code code : seq->code)
	{
		if (code == SEQ_END)
			return false;
		if (code == SEQ_NOT)
			invert = true;
		else
		{
			if (code != SEQ_OR && !invert && visit(code))
				return true;
			invert = false;
		}
	}
	return false;
}

// Takes every switch of the sequence that is pressed (see input_code_take).
void input_seq_take_pressed(running_machine *machine, const input_seq *seq);
// Whether any code of the sequence is taken.
bool input_seq_taken(running_machine *machine, const input_seq *seq);
// The analog value; stores its item class (absolute or relative) when itemclass is not null.
int32_t input_seq_axis_value(running_machine *machine, const input_seq *seq, input_item_class *itemclass);

// Configuration text ("KEYCODE_A OR NOT KEYCODE_B") into str.
dynstr *input_seq_to_tokens(running_machine *machine, dynstr *str, const input_seq *seq);
// Configuration text to a sequence: words are upper-cased, a word that is no
// token becomes the invalid code 0, words past the fifteenth are dropped.
// Always true.
bool input_seq_from_tokens(running_machine *machine, const char *text, input_seq *seq);
// Friendly text: "None" when empty, "n/a" when none of its codes is present.
dynstr *input_seq_name(running_machine *machine, dynstr *str, const input_seq *seq);

// The rule a recorded sequence must meet (each group has a positive code,
// NOT only before switches, no marker ends a group).
bool input_seq_is_valid(const input_seq *seq);
// The same codes up to the first SEQ_END.
bool input_seq_equal(const input_seq *a, const input_seq *b);

// Recording a sequence, one at a time for the whole process. itemclass is
// ITEM_CLASS_SWITCH for switches, absolute or relative for axes; with a start
// sequence the new codes become a further alternative. Poll once a frame:
// true, with the result in finalseq, once two thirds of a second pass
// without a new code; an invalid result becomes the empty sequence.
void input_seq_poll_start(running_machine *machine, input_item_class itemclass, const input_seq *startseq);
bool input_seq_poll(running_machine *machine, input_seq *finalseq);
