// cheat.cpp - the cheat engine and its XML cheat files.
#include "emu/cheat.h"

#include "emu/corehooks.h"
#include "emu/debug/debugcpu.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/render.h"
#include "emu/ui.h"
#include "lib/util/corefile.h"
#include "lib/util/xmlfile.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

/* ----- status queries ----- */

int cheat_get_global_enable(running_machine *machine)
{
	const cheat_private *cheatinfo = machine->cheat_data;
	// Also 0 before cheat_init has created the private block.
	return cheatinfo != nullptr && !cheatinfo->disabled;
}

const dynstr *cheat_get_comment(const cheat_entry *cheat)
{
	// Points into the entry itself, so it is valid only until the cheat is freed, for example by a
	// reload.
	return &cheat->comment;
}

/* ----- symbols ----- */

static uint64_t cheat_symbol_get(void *, void *ref)
{
	// The reference is read as a full 64-bit value, so every variable registered with this getter
	// must be a uint64_t.
	return *static_cast<uint64_t *>(ref);
}

static void cheat_symbol_set(void *, void *ref, uint64_t value)
{
	*static_cast<uint64_t *>(ref) = value;
}

uint64_t cheat_frombcd(uint64_t value)
{
	uint64_t result = 0;
	uint64_t multiplier = 1;
	while (value != 0)
	{
		// Each group of four bits is one decimal digit, lowest first: 0x1234 gives 4 + 30 + 200 +
		// 1000 = 1234. Digits above 9 are not refused but keep their weight, so 0x1A gives 10 + 10
		// = 20.
		result += multiplier * (value & 0x0f);
		multiplier *= 10;
		value >>= 4;
	}
	return result;
}

uint64_t cheat_tobcd(uint64_t value)
{
	uint64_t result = 0;
	int shift = 0;
	// Sixteen digits fill the result. The shift test ends the loop there, because shifting a
	// 64-bit value by 64 is undefined; higher digits are dropped.
	while (value != 0 && shift < 64)
	{
		// For 1234 the digits 4, 3, 2 and 1 go to shifts 0, 4, 8 and 12, which gives 0x1234.
		result += (value % 10) << shift;
		value /= 10;
		shift += 4;
	}
	return result;
}

static uint64_t execute_frombcd(void *, void *, uint32_t, const uint64_t *params)
{
	return cheat_frombcd(params[0]);
}

static uint64_t execute_tobcd(void *, void *, uint32_t, const uint64_t *params)
{
	return cheat_tobcd(params[0]);
}

/* ----- cheat kinds ----- */

static inline bool is_text_only(const cheat_entry *cheat)
{
	// No parameter and no scripts: the entry is only a line in the menu, such as a heading or a
	// separator.
	return cheat->parameter == nullptr && cheat->script[SCRIPT_STATE_OFF] == nullptr &&
	       cheat->script[SCRIPT_STATE_ON] == nullptr && cheat->script[SCRIPT_STATE_RUN] == nullptr &&
	       cheat->script[SCRIPT_STATE_CHANGE] == nullptr;
}

static inline bool is_oneshot(const cheat_entry *cheat)
{
	// Only an "on" script: it is run by cheat_activate and has no lasting state, so the select
	// functions refuse it.
	return cheat->parameter == nullptr && cheat->script[SCRIPT_STATE_ON] != nullptr &&
	       cheat->script[SCRIPT_STATE_OFF] == nullptr && cheat->script[SCRIPT_STATE_RUN] == nullptr &&
	       cheat->script[SCRIPT_STATE_CHANGE] == nullptr;
}

static inline bool is_onoff(const cheat_entry *cheat)
{
	// Either a "run" script or both an "on" and an "off" script is needed. A cheat with no
	// parameter and nothing but an "off" or a "change" script fits none of these kinds, and the
	// menu shows no state for it.
	return cheat->parameter == nullptr &&
	       (cheat->script[SCRIPT_STATE_RUN] != nullptr ||
	        (cheat->script[SCRIPT_STATE_OFF] != nullptr && cheat->script[SCRIPT_STATE_ON] != nullptr));
}

static inline bool is_value_parameter(const cheat_entry *cheat)
{
	return cheat->parameter != nullptr && cheat->parameter->itemlist == nullptr;
}

static inline bool is_itemlist_parameter(const cheat_entry *cheat)
{
	return cheat->parameter != nullptr && cheat->parameter->itemlist != nullptr;
}

static inline bool is_oneshot_parameter(const cheat_entry *cheat)
{
	// Overlaps with the value and item list kinds, which describe the parameter, while this one
	// tells when the "change" script runs: on activation and not at each step. An "on" script may
	// be present too.
	return cheat->parameter != nullptr && cheat->script[SCRIPT_STATE_RUN] == nullptr &&
	       cheat->script[SCRIPT_STATE_OFF] == nullptr && cheat->script[SCRIPT_STATE_CHANGE] != nullptr;
}

/* ----- running scripts ----- */

static void cheat_run_script(cheat_private *cheatinfo, cheat_entry *cheat, int state)
{
	// The test of disabled decides the order of steps in cheat_set_global_enable. A state without
	// a script is normal and does nothing.
	if (cheatinfo->disabled || cheat->script[state] == nullptr)
		return;

	// Entries run in file order, and an error in one is reported without stopping the ones after
	// it.
	for (const _script_entry *entry = cheat->script[state]->entrylist; entry != nullptr; entry = entry->next)
	{
		if (entry->condition != nullptr)
		{
			uint64_t result = 0;
			const EXPRERR err = expr_execute(entry->condition, &result);
			if (err != EXPRERR_NONE)
			{
				channel_printf_warning("Error executing conditional expression \"%s\": %s\n",
				                       expr_source_text(entry->condition), expr_error_text(err));
				// A condition that cannot be evaluated counts as false, so its action or output is
				// skipped.
				continue;
			}
			if (result == 0)
				continue;
		}

		if (entry->expression != nullptr)
		{
			const EXPRERR err = expr_execute(entry->expression, nullptr);
			if (err != EXPRERR_NONE)
				channel_printf_warning("Error executing expression \"%s\": %s\n",
				                       expr_source_text(entry->expression), expr_error_text(err));
		}

		// An empty format marks an action, since cheat_parse_script_entry refuses an output tag
		// without one. Nothing is left to print.
		if (dynstr_len(&entry->format) == 0)
			continue;

		// Zeroed so that the arguments passed beyond those the format uses have a defined value.
		uint64_t params[CHEAT_MAX_ARGUMENTS] = {};
		int curarg = 0;
		// An argument with a count of 3 is evaluated three times with argindex at 0, 1 and 2, and
		// fills three values in a row, which lets one expression walk a table. argindex lives in
		// the cheat because the expression reads it through the symbol registered in read_cheat.
		for (const _output_argument *arg = entry->arglist; arg != nullptr; arg = arg->next)
			for (cheat->argindex = 0; cheat->argindex < arg->count && curarg < CHEAT_MAX_ARGUMENTS; cheat->argindex++)
			{
				const EXPRERR err = expr_execute(arg->expression, &params[curarg]);
				if (err != EXPRERR_NONE)
				{
					channel_printf_warning("Error executing argument expression \"%s\": %s\n",
					                       expr_source_text(arg->expression), expr_error_text(err));
					// A failed argument still takes its place as 0, so the values after it stay
					// matched to their conversions.
					params[curarg] = 0;
				}
				curarg++;
			}

		int row;
		if (entry->line == 0)
		{
			if (cheatinfo->lastline >= 0)
				row = cheatinfo->lastline++;
			else
				row = cheatinfo->numlines + --cheatinfo->lastline;
		}
		else if (entry->line > 0)
		{
			cheatinfo->lastline = entry->line;
			row = entry->line - 1;
		}
		else
		{
			cheatinfo->lastline = entry->line;
			row = cheatinfo->numlines + entry->line;
		}
		// Rows off the screen go to the nearest edge, where they replace the text already there.
		// The lower limit must come second: with numlines at 0 the first test gives -1, which
		// would index before the array.
		if (row > cheatinfo->numlines - 1)
			row = cheatinfo->numlines - 1;
		if (row < 0)
			row = 0;

		cheatinfo->justify[row] = entry->justify;
		// The call below names a[0] to a[31], so CHEAT_MAX_ARGUMENTS cannot be less than 32, and
		// raising it needs a longer call too. Each value is cut to its low 32 bits, the size that
		// the conversions in printformat expect.
		uint32_t a[CHEAT_MAX_ARGUMENTS];
		for (int i = 0; i < CHEAT_MAX_ARGUMENTS; i++)
			a[i] = uint32_t(params[i]);
		// the format was checked at load: only c, d, i, o, u, x and X
		// conversions, each taking one 32-bit value
		dynstr_printf(&cheatinfo->output[row], dynstr_text(&entry->printformat), a[0], a[1], a[2], a[3], a[4], a[5], a[6],
		              a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20],
		              a[21], a[22], a[23], a[24], a[25], a[26], a[27], a[28], a[29], a[30], a[31]);
	}
}

/* ----- freeing ----- */

static void free_script_entry(_script_entry *entry)
{
	// Also used on entries that are only half built, so each member must hold a valid empty value
	// from the moment the entry is created.
	while (entry->arglist != nullptr)
	{
		_output_argument *arg = entry->arglist;
		entry->arglist = arg->next;
		expr_free(arg->expression);
		delete arg;
	}
	expr_free(entry->condition);
	expr_free(entry->expression);
	dynstr_destroy(&entry->format);
	dynstr_destroy(&entry->printformat);
	delete entry;
}

static void free_script(_cheat_script *script)
{
	if (script == nullptr)
		return;
	while (script->entrylist != nullptr)
	{
		_script_entry *entry = script->entrylist;
		// The head moves on before the entry is freed, because the link to the next one is inside
		// it.
		script->entrylist = entry->next;
		free_script_entry(entry);
	}
	delete script;
}

// Frees one entry without unlinking it; the caller must have taken it off its list or be dropping
// the whole list. read_cheat calls it for cheats that failed partway, so members may still be
// unset.
void cheat_free_entry(running_machine *, cheat_entry *cheat)
{
	if (cheat == nullptr)
		return;
	// By reference, so that the slot in the entry itself is cleared.
	for (_cheat_script *&script : cheat->script)
	{
		free_script(script);
		script = nullptr;
	}
	if (cheat->parameter != nullptr)
	{
		while (cheat->parameter->itemlist != nullptr)
		{
			_parameter_item *item = cheat->parameter->itemlist;
			cheat->parameter->itemlist = item->next;
			dynstr_destroy(&item->text);
			dynstr_destroy(&item->curtext);
			delete item;
		}
		delete cheat->parameter;
	}
	symtable_destroy(cheat->symbols);
	dynstr_destroy(&cheat->description);
	dynstr_destroy(&cheat->comment);
	// The symbol table holds pointers into this array, so the table is destroyed first.
	delete[] cheat->tempvar;
	delete cheat;
}

static void free_cheat_list(running_machine *machine, cheat_entry *list)
{
	while (list != nullptr)
	{
		// Read before the call, which deletes the entry holding it.
		cheat_entry *next = list->next;
		cheat_free_entry(machine, list);
		list = next;
	}
}

/* ----- the engine ----- */

// The private block lives in the machine's pool; its strings are released
// by its destructor.
struct cheat_private_block : _cheat_private
{
	cheat_private_block()
	{
		cheatlist = nullptr;
		framecount = 0;
		// The strings must be initialized here, since the first cheat_frame copies into them and
		// the destructor releases them.
		for (dynstr &line : output)
			dynstr_init(&line);
		memset(justify, 0, sizeof(justify));
		numlines = 0;
		lastline = 0;
		disabled = 0;
	}
	~cheat_private_block()
	{
		for (dynstr &line : output)
			dynstr_destroy(&line);
	}
};

static void free_private(running_machine *machine)
{
	cheat_private *cheatinfo = machine->cheat_data;
	if (cheatinfo == nullptr)
		return;
	// The cheats go before the block, because their symbol tables point at its framecount.
	free_cheat_list(machine, cheatinfo->cheatlist);
	cheatinfo->cheatlist = nullptr;
	machine->cheat_data = nullptr;
	// Cast back to the type that was allocated, the one with the destructor that releases the
	// output strings.
	resource_pool_remove(machine, static_cast<cheat_private_block *>(cheatinfo));
}

void cheat_reload(running_machine *machine)
{
	free_private(machine);
	// The new block must be in place before any file is loaded: read_cheat registers the address
	// of its framecount as the symbol "frame".
	machine->cheat_data = resource_pool_alloc<cheat_private_block>(machine, __FILE__, __LINE__);

	cheatdx_collect_crcs(machine);
	char name[16];
	// The file is named after the first media CRC in eight hex digits: 0x1A2B gives 00001A2B, and
	// no mounted media gives 00000000.
	snprintf(name, sizeof(name), "%08X", cheatdx_first_crc());
	machine->cheat_data->cheatlist = cheat_load_file(machine, name);
	// What was loaded is written back out as output.xml on the cheat path; a load that gave no
	// cheats leaves that file alone.
	if (machine->cheat_data->cheatlist != nullptr)
		cheat_save_list("output", machine->cheat_data->cheatlist);
}

void cheat_exit(running_machine *machine)
{
	cheat_private *cheatinfo = machine->cheat_data;
	if (cheatinfo == nullptr)
		return;
	free_cheat_list(machine, cheatinfo->cheatlist);
	// The block itself stays with the machine's pool. The cleared pointer keeps a later
	// free_private from freeing the cheats twice.
	cheatinfo->cheatlist = nullptr;
}

// Expressions reach memory as the debugger's do (address translation, the
// CPU's own read and write routines, decrypted opcodes), so the debugger's
// CPU records are set up first when the debugger is off.
void cheat_init(running_machine *machine)
{
	// Registered here and not in cheat_reload, so that a reload does not add the callbacks a
	// second time.
	add_frame_callback(machine, cheat_frame);
	add_exit_callback(machine, cheat_exit);
	if (!(machine->debug_flags & DEBUG_FLAG_ENABLED))
		debug_cpu_setup(machine);
	cheat_reload(machine);
}

void cheat_frame(running_machine *machine)
{
	cheat_private *cheatinfo = machine->cheat_data;
	if (cheatinfo == nullptr)
		return;

	const float height = ui_get_line_height();
	// The number of text rows that fit a screen of height 1.0: a line height of 0.03 gives 33,
	// unless CHEAT_MAX_OUTPUT_LINES is lower. A height of 0 falls back to that maximum, which
	// avoids the division.
	const double lines = (height > 0) ? std::floor(1.0 / height) : double(CHEAT_MAX_OUTPUT_LINES);
	cheatinfo->numlines = uint8_t((lines < CHEAT_MAX_OUTPUT_LINES) ? lines : CHEAT_MAX_OUTPUT_LINES);
	// Automatic placement starts again from the top, and text from the last frame is dropped, so a
	// cheat that wants a lasting message has to print it every frame.
	cheatinfo->lastline = 0;
	for (dynstr &line : cheatinfo->output)
		dynstr_copy_cstr(&line, "");

	for (cheat_entry *cheat = cheatinfo->cheatlist; cheat != nullptr; cheat = cheat->next)
		if (cheat->state == SCRIPT_STATE_RUN)
			cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_RUN);
	// Counted after the scripts, so the first frame sees "frame" as 0. It advances even while
	// cheats are disabled.
	cheatinfo->framecount++;
}

void cheat_render_text(running_machine *machine, render_container *container)
{
	cheat_private *cheatinfo = machine->cheat_data;
	if (cheatinfo == nullptr)
		return;
	const float height = ui_get_line_height();
	// Goes over all rows, not just numlines. The unused ones are empty because cheat_frame clears
	// the whole array.
	for (int row = 0; row < CHEAT_MAX_OUTPUT_LINES; row++)
		if (dynstr_len(&cheatinfo->output[row]) != 0)
			ui_draw_text_full(container, dynstr_text(&cheatinfo->output[row]), 0.0f, float(row) * height, 1.0f,
			                  cheatinfo->justify[row], WRAP_NEVER, DRAW_OPAQUE, 0xffffffff, 0xff000000,
			                  nullptr, nullptr);
}

void cheat_set_global_enable(running_machine *machine, int enable)
{
	cheat_private *cheatinfo = machine->cheat_data;
	if (cheatinfo == nullptr)
		return;
	if (enable && cheatinfo->disabled)
	{
		// Must come before the loop, since cheat_run_script does nothing while disabled is set.
		// The states were left alone when cheats were disabled, so the ones that were running
		// resume.
		cheatinfo->disabled = 0;
		for (cheat_entry *cheat = cheatinfo->cheatlist; cheat != nullptr; cheat = cheat->next)
			if (cheat->state == SCRIPT_STATE_RUN)
				cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_ON);
		ui_popup_time(3, "Cheats Enabled");
	}
	else if (!enable && !cheatinfo->disabled)
	{
		for (cheat_entry *cheat = cheatinfo->cheatlist; cheat != nullptr; cheat = cheat->next)
			if (cheat->state == SCRIPT_STATE_RUN)
				cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_OFF);
		ui_popup_time(3, "Cheats Disabled");
		// Set after the loop, for the same reason: the "off" scripts would be skipped otherwise.
		// Cheats keep SCRIPT_STATE_RUN, which is how enabling finds them again.
		cheatinfo->disabled = 1;
	}
}

static const _parameter_item *item_holding(const _cheat_parameter *param)
{
	// When several items hold the same value the first one is returned. Null means that the
	// current value belongs to no item.
	for (const _parameter_item *item = param->itemlist; item != nullptr; item = item->next)
		if (item->value == param->value)
			return item;
	return nullptr;
}

cheat_entry *cheat_get_next_menu_entry(running_machine *machine, cheat_entry *previous, const char **description,
                                       const char **state, uint32_t *flags)
{
	cheat_private *cheatinfo = machine->cheat_data;
	// Works as an iterator: null starts at the head of the list, and each returned entry is passed
	// back in to get the next, until null.
	cheat_entry *cheat = (previous == nullptr) ? ((cheatinfo != nullptr) ? cheatinfo->cheatlist : nullptr)
	                                           : previous->next;
	if (cheat == nullptr)
		return nullptr;

	if (description != nullptr)
	{
		const char *text = dynstr_text(&cheat->description);
		if (is_text_only(cheat))
		{
			// Leading spaces of a heading are skipped, and one that is blank throughout is given
			// as "---".
			while (*text == ' ')
				text++;
			if (*text == 0)
				text = "---";
		}
		*description = text;
	}

	const char *statetext = nullptr;
	uint32_t itemflags = 0;
	_cheat_parameter *param = cheat->parameter;
	// The kinds are tested from the simplest up. The tests for no parameter come first, and the
	// switched-off case must come before the two parameter kinds, or an inactive cheat would show
	// a value.
	if (is_text_only(cheat))
		itemflags = 32;
	else if (is_oneshot(cheat))
		statetext = "Set";
	else if (is_onoff(cheat))
	{
		statetext = (cheat->state == SCRIPT_STATE_RUN) ? "On" : "Off";
		itemflags = (cheat->state == SCRIPT_STATE_RUN) ? 1 : 2;
	}
	else if (param != nullptr && cheat->state == SCRIPT_STATE_OFF)
	{
		statetext = is_oneshot_parameter(cheat) ? "Set" : "Off";
		itemflags = 2;
	}
	else if (is_value_parameter(cheat))
	{
		// Only the low 32 bits are shown, as a signed number, so 0xFFFFFFFF appears as -1. The
		// text is stored in the parameter, so the returned pointer lasts until the string is
		// rebuilt.
		snprintf(param->valuestring, sizeof(param->valuestring), "%d", int(uint32_t(param->value)));
		statetext = param->valuestring;
		// The flags are 3 while the value can still rise and 1 at the top, matching
		// cheat_select_next_state, which stops at maxval.
		itemflags = (param->value < param->maxval) ? 3 : 1;
	}
	else if (is_itemlist_parameter(cheat))
	{
		const _parameter_item *item = item_holding(param);
		if (item != nullptr)
		{
			// Kept in the first item, whichever item is current, because cheat_activate takes the
			// text for its popup from there.
			dynstr_copy(&param->itemlist->curtext, &item->text);
			statetext = dynstr_text(&item->text);
		}
		else
			statetext = "??Invalid??";
		itemflags = (item == nullptr || item->next != nullptr) ? 3 : 1;
	}

	if (state != nullptr)
		*state = statetext;
	if (flags != nullptr)
		*flags = itemflags;
	return cheat;
}

// After a parameter change: the "change" script, except for a one-shot
// parameter cheat, which runs it on activation.
static int parameter_changed(cheat_private *cheatinfo, cheat_entry *cheat)
{
	if (!is_oneshot_parameter(cheat))
		cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_CHANGE);
	// The result tells the caller that the state changed, so the select functions can return it
	// directly.
	return 1;
}

static int turn_off(cheat_private *cheatinfo, cheat_entry *cheat)
{
	// Keeps the "off" script from running twice for one switch-off, and tells the caller that
	// nothing changed.
	if (cheat->state == SCRIPT_STATE_OFF)
		return 0;
	// The state changes even while cheats are globally disabled, when the script is skipped. Such
	// a cheat is then left out when cheats are enabled again.
	cheat->state = SCRIPT_STATE_OFF;
	cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_OFF);
	return 1;
}

static void turn_on(cheat_private *cheatinfo, cheat_entry *cheat)
{
	cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_ON);
	// From here on cheat_frame runs the "run" script each frame. With cheats globally disabled the
	// "on" script is skipped now and run by cheat_set_global_enable later.
	cheat->state = SCRIPT_STATE_RUN;
}

int cheat_select_next_state(running_machine *machine, cheat_entry *cheat)
{
	cheat_private *cheatinfo = machine->cheat_data;
	_cheat_parameter *param = cheat->parameter;
	if (is_text_only(cheat) || is_oneshot(cheat))
		return 0;

	if (is_onoff(cheat))
	{
		// An on/off cheat has nothing beyond "on", so a second step is refused and the "on" script
		// does not run again.
		if (cheat->state != SCRIPT_STATE_OFF)
			return 0;
		turn_on(cheatinfo, cheat);
		return 1;
	}

	if (is_value_parameter(cheat))
	{
		if (cheat->state == SCRIPT_STATE_OFF)
		{
			turn_on(cheatinfo, cheat);
			// Switching on starts from the minimum, whatever value the parameter had before.
			param->value = param->minval;
		}
		else
		{
			if (param->value >= param->maxval)
				return 0;
			// The last step is shortened to end on the maximum. With a maximum of 10 and a step of
			// 4, a value of 5 goes to 9, while 8 is above 6 and goes to 10.
			param->value = (param->value > param->maxval - param->stepval) ? param->maxval
			                                                                : param->value + param->stepval;
		}
		return parameter_changed(cheatinfo, cheat);
	}

	if (is_itemlist_parameter(cheat))
	{
		if (cheat->state == SCRIPT_STATE_OFF)
		{
			turn_on(cheatinfo, cheat);
			// An item list starts at its first item, not at minval.
			param->value = param->itemlist->value;
		}
		else
		{
			const _parameter_item *item = item_holding(param);
			// Refused at the last item, and also when the value matches no item, as there is then
			// no place to step from.
			if (item == nullptr || item->next == nullptr)
				return 0;
			param->value = item->next->value;
		}
		return parameter_changed(cheatinfo, cheat);
	}
	return 0;
}

int cheat_select_previous_state(running_machine *machine, cheat_entry *cheat)
{
	cheat_private *cheatinfo = machine->cheat_data;
	_cheat_parameter *param = cheat->parameter;
	if (is_text_only(cheat) || is_oneshot(cheat))
		return 0;

	if (is_onoff(cheat))
		return turn_off(cheatinfo, cheat);

	if (is_value_parameter(cheat))
	{
		// Stepping down from the minimum switches the cheat off, so "off" lies just below the
		// lowest value, mirroring how cheat_select_next_state leaves it.
		if (param->value <= param->minval)
			return turn_off(cheatinfo, cheat);
		// The last step down is shortened as well. With a minimum of 2 and a step of 4, a value of
		// 5 is below 6 and goes to 2, while 7 goes to 3.
		param->value = (param->value < param->minval + param->stepval) ? param->minval
		                                                                : param->value - param->stepval;
		return parameter_changed(cheatinfo, cheat);
	}

	if (is_itemlist_parameter(cheat))
	{
		// The first item is the bottom of the list, so going back from it switches the cheat off.
		if (param->value == param->itemlist->value)
			return turn_off(cheatinfo, cheat);
		const _parameter_item *previous = nullptr;
		const _parameter_item *item = param->itemlist;
		for (; item != nullptr && item->value != param->value; item = item->next)
			previous = item;
		// with no item holding the value, previous is the last item
		if (cheat->state == SCRIPT_STATE_OFF)
			turn_on(cheatinfo, cheat);
		// previous cannot be null here: the first item's value was ruled out above, so the loop
		// moved on at least once.
		param->value = previous->value;
		return parameter_changed(cheatinfo, cheat);
	}
	return 0;
}

int cheat_select_default_state(running_machine *machine, cheat_entry *cheat)
{
	// A one-shot has no state to reset. For the other kinds the default is off; a cheat that is
	// already off reports no change.
	if (is_oneshot(cheat))
		return 0;
	return turn_off(machine->cheat_data, cheat);
}

int cheat_activate(running_machine *machine, cheat_entry *cheat)
{
	cheat_private *cheatinfo = machine->cheat_data;
	if (cheatinfo == nullptr || cheatinfo->disabled)
		return 0;

	// A one-shot runs its "on" script each time and keeps no state, so it can be activated again
	// at once.
	if (is_oneshot(cheat))
	{
		cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_ON);
		ui_popup_time(1, "Activated %s", dynstr_text(&cheat->description));
		return 1;
	}
	// The value must have been chosen first. While the cheat is off no value has been selected,
	// and activation is refused.
	if (is_oneshot_parameter(cheat) && cheat->state != SCRIPT_STATE_OFF)
	{
		const _cheat_parameter *param = cheat->parameter;
		// This is the run that parameter_changed leaves out for this kind of cheat.
		cheat_run_script(cheatinfo, cheat, SCRIPT_STATE_CHANGE);
		if (param->itemlist != nullptr)
			ui_popup_time(1, "Activated\n %s = %s", dynstr_text(&cheat->description),
			              dynstr_text(&param->itemlist->curtext));
		else
			ui_popup_time(1, "Activated\n %s = %d (0x%X)", dynstr_text(&cheat->description),
			              int(uint32_t(param->value)), uint32_t(param->value));
		return 1;
	}
	return 0;
}

/* ----- the media CRC list ----- */

static std::vector<uint32_t> media_crcs;
// 0 means that no media CRC has been found yet.
static uint32_t media_first_crc;

void cheatdx_free_crcs()
{
	media_crcs.clear();
	media_crcs.shrink_to_fit();
	media_first_crc = 0;
}

void cheatdx_collect_crcs(running_machine *machine)
{
	// Starts over, so that CRCs of media mounted at an earlier load do not linger.
	cheatdx_free_crcs();
	// The 0 placed here makes a device without a CRC look already known, so it is skipped below
	// and cannot become the first CRC.
	media_crcs.push_back(0);
	const core_hooks &media = corehooks;
	// Without the media hooks no device can be recognized as an image device. The list keeps its
	// single 0, and the first CRC stays 0.
	if (media.is_image_device == nullptr)
		return;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!media.is_image_device(device) || !media.image_slot_exists(device) || !media.image_is_mounted(device))
			continue;
		const uint32_t crc = media.image_crc(device);
		bool known = false;
		for (uint32_t seen : media_crcs)
			known = known || (seen == crc);
		if (known)
			continue;
		// Device order decides: the first mounted image with a CRC other than 0 names the cheat
		// file.
		if (media_first_crc == 0)
			media_first_crc = crc;
		media_crcs.push_back(crc);
	}
}

uint32_t cheatdx_first_crc()
{
	return media_first_crc;
}

/* ----- reading cheat files ----- */

namespace {

// Where an error was found, for the messages.
struct load_context
{
	// The expression parser gets it with the debugger's callbacks, which is how an expression
	// reaches memory.
	running_machine *machine;
	const char *     filename;
};

// The widest field and the longest precision a conversion may ask for. The
// text is built every frame: a width in the millions would ask megabytes of
// it each frame (and a longer run of digits overflows the count). One
// conversion this wide still fits the text formatter's stack buffer, and a
// line of 32 stays near 128 KB.
constexpr int CHEAT_MAX_FORMAT_WIDTH = 4095;

bool valid_format(const char *format, int *conversions)
{
	int count = 0;
	for (const char *p = format; *p != 0; p++)
	{
		// Plain text is skipped. "%02X of %5d" counts 2 conversions.
		if (*p != '%')
			continue;
		p++;
		int number = 0;
		// Passes over flags, width, precision and length modifiers. The test for 0 is needed
		// because strchr also finds the terminator of its string.
		for ( ; *p != 0 && strchr("lh0123456789.-+ #", *p) != nullptr; p++)
			if (*p >= '0' && *p <= '9')
			{
				// Checked after each digit, so number cannot overflow however long the run is.
				number = number * 10 + (*p - '0');
				if (number > CHEAT_MAX_FORMAT_WIDTH)
					return false;
			}
			else
				number = 0;
		// An unfinished conversion fails, and so do "%s", "%*d" and even "%%", because none of
		// them takes exactly one integer. A format with a percent sign as plain text is therefore
		// refused.
		if (*p == 0 || strchr("cdiouxX", *p) == nullptr)
			return false;
		count++;
	}
	*conversions = count;
	return true;
}

// Parses an expression of the cheat; false (with the error message) on failure.
bool parse_expression(const load_context &ctx, const char *text, int line, cheat_entry *cheat, parsed_expr **result)
{
	// Names are looked up in the cheat's own table, so the symbols an expression uses have to be
	// registered before it is parsed.
	const EXPRERR err = expr_parse(text, cheat->symbols, &debug_expr_callbacks, ctx.machine, result);
	if (err != EXPRERR_NONE)
	{
		channel_printf_error("%s.xml(%d): error parsing cheat expression \"%s\" (%s)\n", ctx.filename, line, text,
		                     expr_error_text(err));
		return false;
	}
	return true;
}

// The format as printed: conversions take 32-bit values, so length
// modifiers go.
void make_print_format(dynstr *out, const char *format)
{
	dynstr_copy_cstr(out, "");
	bool inspec = false;
	for (const char *p = format; *p != 0; p++)
	{
		// Only letters between a percent sign and its conversion are dropped: "Shell %08lX"
		// becomes "Shell %08X", with the word untouched.
		if (inspec && (*p == 'l' || *p == 'h'))
			continue;
		if (*p == '%')
			inspec = true;
		else if (strchr("cdiouxX", *p) != nullptr)
			inspec = false;
		dynstr_insert_bytes(out, -1, p, 1);
	}
}

} // namespace

static _script_entry *cheat_parse_script_entry(const load_context &ctx, xml_data_node *node, cheat_entry *cheat,
                                               bool isaction)
{
	// Value-initialized: null pointers and the two empty strings let every failure below hand the
	// entry to free_script_entry.
	_script_entry *entry = new _script_entry();
	dynstr_init(&entry->format);
	dynstr_init(&entry->printformat);

	const char *condition = xml_attribute_string(node, "condition", nullptr);
	// The condition is shared by both kinds of entry, so it is parsed before they part.
	if (condition != nullptr && !parse_expression(ctx, condition, node->line, cheat, &entry->condition))
	{
		free_script_entry(entry);
		return nullptr;
	}

	if (isaction)
	{
		const char *text = node->value;
		if (text == nullptr || text[0] == 0)
		{
			channel_printf_error("%s.xml(%d): missing expression in action tag\n", ctx.filename, node->line);
			free_script_entry(entry);
			return nullptr;
		}
		if (!parse_expression(ctx, text, node->line, cheat, &entry->expression))
		{
			free_script_entry(entry);
			return nullptr;
		}
		// The format of an action stays empty, and cheat_run_script and write_script both rely on
		// that to tell it from an output.
		return entry;
	}

	const char *format = xml_attribute_string(node, "format", nullptr);
	if (format == nullptr || format[0] == 0)
	{
		channel_printf_error("%s.xml(%d): missing format in output tag\n", ctx.filename, node->line);
		free_script_entry(entry);
		return nullptr;
	}
	dynstr_copy_cstr(&entry->format, format);

	// 0, the default, means the line next to the last output, and a negative number counts from
	// the bottom.
	entry->line = int8_t(xml_attribute_int(node, "line", 0));
	const char *align = xml_attribute_string(node, "align", "left");
	if (strcmp(align, "left") == 0)
		entry->justify = CHEAT_JUSTIFY_LEFT;
	else if (strcmp(align, "center") == 0)
		entry->justify = CHEAT_JUSTIFY_CENTER;
	else if (strcmp(align, "right") == 0)
		entry->justify = CHEAT_JUSTIFY_RIGHT;
	else
	{
		channel_printf_error("%s.xml(%d): invalid alignment '%s' specified\n", ctx.filename, node->line, align);
		free_script_entry(entry);
		return nullptr;
	}

	// counts are unsigned: a negative one is a total above the limit
	uint64_t totalargs = 0;
	_output_argument **tail = &entry->arglist;
	for (xml_data_node *argnode = xml_find_sibling(node->child, "argument"); argnode != nullptr;
	     argnode = xml_find_sibling(argnode->next, "argument"))
	{
		const uint64_t count = uint64_t(int64_t(xml_attribute_int(argnode, "count", 1)));
		totalargs += count;
		// Tested before the argument is added. Within this limit the evaluated values fit the
		// fixed arrays in cheat_run_script.
		if (totalargs > CHEAT_MAX_ARGUMENTS)
		{
			channel_printf_error("%s.xml(%d): too many arguments (found %d, max is %d)\n", ctx.filename, argnode->line,
			                     int(totalargs), CHEAT_MAX_ARGUMENTS);
			free_script_entry(entry);
			return nullptr;
		}
		const char *text = argnode->value;
		if (text == nullptr || text[0] == 0)
		{
			channel_printf_error("%s.xml(%d): missing expression in argument tag\n", ctx.filename, argnode->line);
			free_script_entry(entry);
			return nullptr;
		}
		_output_argument *arg = new _output_argument();
		arg->count = count;
		*tail = arg;
		// The argument is linked before its expression is parsed, so that on failure
		// free_script_entry finds and frees it with the rest.
		tail = &arg->next;
		if (!parse_expression(ctx, text, argnode->line, cheat, &arg->expression))
		{
			free_script_entry(entry);
			return nullptr;
		}
	}

	int conversions = 0;
	if (!valid_format(format, &conversions))
	{
		channel_printf_error("%s.xml(%d): invalid format specification \"%s\"\n", ctx.filename, node->line, format);
		free_script_entry(entry);
		return nullptr;
	}
	// The total and the number of conversions must agree exactly. "%d/%d" takes two arguments, or
	// one with a count of 2.
	if (totalargs > uint64_t(conversions))
	{
		channel_printf_error("%s.xml(%d): too many arguments provided (%d) for format \"%s\"\n", ctx.filename,
		                     node->line, int(totalargs), format);
		free_script_entry(entry);
		return nullptr;
	}
	if (totalargs < uint64_t(conversions))
	{
		channel_printf_error("%s.xml(%d): not enough arguments provided (%d) for format \"%s\"\n", ctx.filename,
		                     node->line, int(totalargs), format);
		free_script_entry(entry);
		return nullptr;
	}
	// Both forms are kept: printformat is what gets printed, while format is written back to the
	// file as it was read.
	make_print_format(&entry->printformat, format);
	return entry;
}

// Each temporary is a 64-bit value and a symbol of about a hundred bytes,
// and adding a symbol searches its hash chain: a count in the billions would
// ask hundreds of gigabytes, and the time to build the table grows with the
// square of the count. This many cost under 2 MB and a few hundredths of a
// second.
#define CHEAT_MAX_TEMPS 16384

static cheat_entry *read_cheat(const load_context &ctx, xml_data_node *cheatnode)
{
	const int tempcount = xml_attribute_int(cheatnode, "tempvariables", CHEAT_DEFAULT_TEMPS);
	// Checked before anything is allocated, so this return has nothing to free.
	if (tempcount <= 0 || tempcount > CHEAT_MAX_TEMPS)
	{
		channel_printf_error("%s.xml(%d): invalid tempvariables attribute (%d)\n", ctx.filename, cheatnode->line,
		                     tempcount);
		return nullptr;
	}

	cheat_entry *cheat = new cheat_entry();
	dynstr_init(&cheat->description);
	dynstr_init(&cheat->comment);
	cheat->numtemp = tempcount;
	// The parentheses zero the array, so each temporary starts at 0.
	cheat->tempvar = new uint64_t[size_t(tempcount)]();

	const char *description = xml_attribute_string(cheatnode, "desc", nullptr);
	if (description == nullptr || description[0] == 0)
	{
		channel_printf_error("%s.xml(%d): empty or missing desc attribute on cheat\n", ctx.filename, cheatnode->line);
		cheat_free_entry(ctx.machine, cheat);
		return nullptr;
	}
	dynstr_copy_cstr(&cheat->description, description);

	cheat->symbols = symtable_create(nullptr, ctx.machine);
	if (cheat->symbols == nullptr)
		throw std::bad_alloc();
	// "frame", "argindex" and "param" are registered without a setter; the temporaries have one.
	// The table keeps addresses, so the variables must stay where they are for as long as the
	// cheat lives.
	symtable_add_register(cheat->symbols, "frame", &ctx.machine->cheat_data->framecount, cheat_symbol_get, nullptr);
	symtable_add_register(cheat->symbols, "argindex", &cheat->argindex, cheat_symbol_get, nullptr);
	for (int i = 0; i < tempcount; i++)
	{
		char name[16];
		// A count of 10 gives temp0 to temp9. The longest name, temp16383, fits the buffer with
		// room to spare.
		snprintf(name, sizeof(name), "temp%d", i);
		symtable_add_register(cheat->symbols, name, &cheat->tempvar[i], cheat_symbol_get, cheat_symbol_set);
	}
	symtable_add_function(cheat->symbols, "frombcd", nullptr, 1, 1, execute_frombcd);
	symtable_add_function(cheat->symbols, "tobcd", nullptr, 1, 1, execute_tobcd);

	xml_data_node *comment = xml_find_sibling(cheatnode->child, "comment");
	if (comment != nullptr)
	{
		if (comment->value != nullptr && comment->value[0] != 0)
			dynstr_copy_cstr(&cheat->comment, comment->value);
		for (xml_data_node *extra = xml_find_sibling(comment->next, "comment"); extra != nullptr;
		     extra = xml_find_sibling(extra->next, "comment"))
			channel_printf_warning("%s.xml(%d): only one comment node is retained; ignoring additional nodes\n",
			                       ctx.filename, extra->line);
	}

	// Handled before the scripts, whatever the order in the file, so that their expressions can
	// use "param". A cheat without this node does not have that symbol.
	xml_data_node *paramnode = xml_find_sibling(cheatnode->child, "parameter");
	if (paramnode != nullptr)
	{
		_cheat_parameter *param = new _cheat_parameter();
		cheat->parameter = param;
		// Negative numbers are sign-extended: -1 becomes 0xFFFFFFFFFFFFFFFF, the largest value in
		// the unsigned comparisons used for stepping. The format beside each number records how it
		// was written, for saving it the same way.
		param->minval = uint64_t(int64_t(xml_attribute_int(paramnode, "min", 0)));
		param->minformat = xml_attribute_int_format(paramnode, "min");
		param->maxval = uint64_t(int64_t(xml_attribute_int(paramnode, "max", 0)));
		param->maxformat = xml_attribute_int_format(paramnode, "max");
		param->stepval = uint64_t(int64_t(xml_attribute_int(paramnode, "step", 1)));
		param->stepformat = xml_attribute_int_format(paramnode, "step");

		_parameter_item **tail = &param->itemlist;
		for (xml_data_node *itemnode = xml_find_sibling(paramnode->child, "item"); itemnode != nullptr;
		     itemnode = xml_find_sibling(itemnode->next, "item"))
		{
			if (itemnode->value == nullptr || itemnode->value[0] == 0)
			{
				channel_printf_error("%s.xml(%d): item is missing text\n", ctx.filename, itemnode->line);
				cheat_free_entry(ctx.machine, cheat);
				return nullptr;
			}
			if (xml_find_attribute(itemnode, "value") == nullptr)
			{
				channel_printf_error("%s.xml(%d): item is value\n", ctx.filename, itemnode->line);
				cheat_free_entry(ctx.machine, cheat);
				return nullptr;
			}
			_parameter_item *item = new _parameter_item();
			dynstr_init(&item->text);
			dynstr_init(&item->curtext);
			dynstr_copy_cstr(&item->text, itemnode->value);
			item->value = uint64_t(int64_t(xml_attribute_int(itemnode, "value", 0)));
			item->valformat = xml_attribute_int_format(itemnode, "value");
			// Raises the maximum to the largest item: with no max given, items 1, 5 and 3 leave it
			// at 5.
			if (item->value > param->maxval)
				param->maxval = item->value;
			*tail = item;
			// Appending through a tail pointer keeps file order, which is the order the menu steps
			// through. The item is linked before the next one is checked, so a later failure frees
			// it.
			tail = &item->next;
		}
		param->value = param->minval;
		symtable_add_register(cheat->symbols, "param", &param->value, cheat_symbol_get, nullptr);

		for (xml_data_node *extra = xml_find_sibling(paramnode->next, "parameter"); extra != nullptr;
		     extra = xml_find_sibling(extra->next, "parameter"))
			channel_printf_warning("%s.xml(%d): only one parameter node allowed; ignoring additional nodes\n",
			                       ctx.filename, extra->line);
	}

	for (xml_data_node *scriptnode = xml_find_sibling(cheatnode->child, "script"); scriptnode != nullptr;
	     scriptnode = xml_find_sibling(scriptnode->next, "script"))
	{
		static const char *const statenames[SCRIPT_STATE_COUNT] = { "off", "on", "run", "change" };
		// A script without a state attribute is a "run" script, executed each frame while the
		// cheat is on.
		const char *statename = xml_attribute_string(scriptnode, "state", "run");
		int state = -1;
		// The position in the table is the state number. write_script has the same table, and the
		// two must keep the same order, or a saved script would be read back under another state.
		for (int s = 0; s < SCRIPT_STATE_COUNT; s++)
			if (strcmp(statename, statenames[s]) == 0)
				state = s;
		if (state < 0)
		{
			channel_printf_error("%s.xml(%d): invalid script state '%s'\n", ctx.filename, scriptnode->line, statename);
			cheat_free_entry(ctx.machine, cheat);
			return nullptr;
		}

		_cheat_script *script = new _cheat_script();
		script->state = uint8_t(state);
		_script_entry **tail = &script->entrylist;
		for (xml_data_node *entrynode = scriptnode->child; entrynode != nullptr; entrynode = entrynode->next)
		{
			const bool isaction = strcmp(entrynode->name, "action") == 0;
			if (!isaction && strcmp(entrynode->name, "output") != 0)
			{
				channel_printf_warning("%s.xml(%d): unknown script item '%s' will be lost if saved\n", ctx.filename,
				                       entrynode->line, entrynode->name);
				continue;
			}
			_script_entry *entry = cheat_parse_script_entry(ctx, entrynode, cheat, isaction);
			if (entry == nullptr)
			{
				// The script is not attached to the cheat yet, so cheat_free_entry alone would
				// miss it.
				free_script(script);
				cheat_free_entry(ctx.machine, cheat);
				return nullptr;
			}
			*tail = entry;
			tail = &entry->next;
		}

		// The first script for a state is kept. A repeated one has been parsed in full by now, so
		// an error in it still rejects the cheat.
		if (cheat->script[state] != nullptr)
		{
			channel_printf_warning("%s.xml(%d): only one script per state allowed; ignoring additional scripts\n",
			                       ctx.filename, scriptnode->line);
			free_script(script);
		}
		else
			cheat->script[state] = script;
	}

	cheat->state = SCRIPT_STATE_OFF;
	return cheat;
}

cheat_entry *cheat_load_file(running_machine *machine, const char *filename)
{
	const std::string name = std::string(filename) + ".xml";
	const load_context ctx = { machine, filename };
	cheat_entry *cheatlist = nullptr;
	cheat_entry **tail = &cheatlist;

	voxa_file *file = nullptr;
	file_error filerr = voxa_file_open("cheatpath", name.c_str(), FOPEN_READ, &file);
	// Goes through each file of this name along the cheat path, one after another, and joins their
	// cheats into one list in the order found.
	while (filerr == FILERR_NONE && file != nullptr)
	{
		channel_printf_verbose("Loading cheats file from %s\n", voxa_file_shown_name(file).c_str());

		xml_parse_error parseerr = {};
		xml_parse_options options = {};
		options.error = &parseerr;
		corefile *core = voxa_file_core_file(file);
		xml_data_node *root = (core != nullptr) ? xml_file_read(core, &options) : nullptr;
		bool failed = false;
		if (root == nullptr)
		{
			channel_printf_error("%s.xml(%d): error parsing XML (%s)\n", filename, parseerr.error_line,
			                     (parseerr.error_message != nullptr) ? parseerr.error_message : "read error");
			failed = true;
		}
		else
		{
			xml_data_node *rootnode = xml_find_sibling(root->child, "voxacheat");
			if (rootnode == nullptr)
			{
				channel_printf_error("%s.xml: missing voxacheatnode node\n", filename);
				failed = true;
			}
			else if (xml_attribute_int(rootnode, "version", 0) != 1)
			{
				channel_printf_error("%s.xml(%d): Invalid cheat XML file: unsupported version\n", filename,
				                     rootnode->line);
				failed = true;
			}
			else
				for (xml_data_node *cheatnode = xml_find_sibling(rootnode->child, "cheat"); cheatnode != nullptr;
				     cheatnode = xml_find_sibling(cheatnode->next, "cheat"))
				{
					cheat_entry *cheat = read_cheat(ctx, cheatnode);
					if (cheat == nullptr)
					{
						// One bad cheat stops the load. The cheats read before it are freed below
						// with the whole list.
						failed = true;
						break;
					}
					*tail = cheat;
					tail = &cheat->next;
				}
			// The tree can go now, because read_cheat copied the descriptions, comments, item
			// names and formats it keeps.
			xml_file_free(root);
		}

		if (failed)
		{
			voxa_file_close(file);
			// Also drops the cheats from files that loaded without error: the result is either the
			// complete list or null. Null is returned as well when no file exists.
			free_cheat_list(machine, cheatlist);
			return nullptr;
		}
		filerr = voxa_file_open_next(&file, name.c_str(), FOPEN_READ);
	}
	if (file != nullptr)
		voxa_file_close(file);
	return cheatlist;
}

/* ----- writing cheat files ----- */

void cheat_quote_expression(dynstr *expression)
{
	// The row order matters. Rows for the two-character operators come before those for "&" and
	// "<"; otherwise "a && b" would be split into two "band" words. Within a row the form with
	// spaces on both sides comes first, so "a && b" becomes "a and b" without doubled spaces, and
	// "a&&b" gives the same. The words spare the expression from holding characters that XML
	// reserves.
	static const struct
	{
		const char *search[4];
		const char *replace;
	// clang-format off
	} words[] = {
		{ { " && ", " &&", "&& ", "&&" }, " and " },
		{ { " & ", " &", "& ", "&" }, " band " },
		{ { " <= ", " <=", "<= ", "<=" }, " le " },
		{ { " << ", " <<", "<< ", "<<" }, " lshift " },
		{ { " < ", " <", "< ", "<" }, " lt " },
	};
	// clang-format on
	for (const auto &word : words)
		for (const char *search : word.search)
			dynstr_replace(expression, 0, search, word.replace);
}

// Text for an attribute or element: the markup characters as entities, so
// that descriptions, item names and formats read back as written.
static std::string xml_text(const dynstr *text)
{
	std::string out;
	// Each source character is looked at once, so the ampersand that starts an inserted entity is
	// not escaped again.
	for (const char *c = dynstr_text(text); *c != 0; c++)
		switch (*c)
		{
			case '&': out += "&amp;"; break;
			case '<': out += "&lt;"; break;
			case '>': out += "&gt;"; break;
			case '"': out += "&quot;"; break;
			default: out += *c; break;
		}
	return out;
}

static const char *format_value(char *buffer, size_t size, uint64_t value, int format)
{
	// For 255 the four formats give 255, #255, $FF and 0xFF; an unknown format falls back to the
	// first. Only the low 32 bits are written, so a value sign-extended from -1 comes out as -1
	// again in the decimal forms.
	static const char *const patterns[] = { "%d", "#%d", "$%X", "0x%X" };
	snprintf(buffer, size, patterns[(format >= 0 && format <= 3) ? format : 0], uint32_t(value));
	// The text is in the caller's buffer, so it must be used before the next call with the same
	// buffer.
	return buffer;
}

static void write_quoted(voxa_file *file, const char *prefix, const parsed_expr *expr, const char *suffix)
{
	dynstr text;
	dynstr_init(&text);
	// Works on a copy, so the live expression keeps its own source text.
	dynstr_copy_cstr(&text, expr_source_text(expr));
	cheat_quote_expression(&text);
	voxa_file_printf(file, "%s%s%s", prefix, dynstr_text(&text), suffix);
	dynstr_destroy(&text);
}

static void write_script(voxa_file *file, const _cheat_script *script)
{
	static const char *const statenames[SCRIPT_STATE_COUNT] = { "off", "on", "run", "change" };
	voxa_file_printf(file, "\t\t<script state=\"%s\">\n", statenames[script->state]);
	for (const _script_entry *entry = script->entrylist; entry != nullptr; entry = entry->next)
	{
		// An entry without a format is an action, whose content is the expression.
		if (dynstr_len(&entry->format) == 0)
		{
			voxa_file_printf(file, "\t\t\t<action");
			if (entry->condition != nullptr)
				write_quoted(file, " condition=\"", entry->condition, "\"");
			write_quoted(file, ">", entry->expression, "</action>\n");
			continue;
		}
		voxa_file_printf(file, "\t\t\t<output format=\"%s\"", xml_text(&entry->format).c_str());
		if (entry->condition != nullptr)
			write_quoted(file, " condition=\"", entry->condition, "\"");
		if (entry->line != 0)
			voxa_file_printf(file, " line=\"%d\"", entry->line);
		if (entry->justify == CHEAT_JUSTIFY_CENTER)
			voxa_file_printf(file, " align=\"center\"");
		else if (entry->justify == CHEAT_JUSTIFY_RIGHT)
			voxa_file_printf(file, " align=\"right\"");
		// Without arguments the tag is closed in place, as there are no children to write.
		if (entry->arglist == nullptr)
		{
			voxa_file_printf(file, " />\n");
			continue;
		}
		voxa_file_printf(file, ">\n");
		for (const _output_argument *arg = entry->arglist; arg != nullptr; arg = arg->next)
		{
			voxa_file_printf(file, "\t\t\t\t<argument");
			if (arg->count != 1)
				voxa_file_printf(file, " count=\"%d\"", int(arg->count));
			write_quoted(file, ">", arg->expression, "</argument>\n");
		}
		voxa_file_printf(file, "\t\t\t</output>\n");
	}
	voxa_file_printf(file, "\t\t</script>\n");
}

void cheat_save_list(const char *filename, const cheat_entry *cheatlist)
{
	const std::string name = std::string(filename) + ".xml";
	voxa_file *file = nullptr;
	// A failure to open is silent; the cheats in memory are not affected.
	if (voxa_file_open("cheatpath", name.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE,
	                   &file) != FILERR_NONE)
		return;

	voxa_file_printf(file, "<?xml version=\"1.0\"?>\n");
	voxa_file_printf(file, "<!-- This file is autogenerated; comments and unknown tags will be stripped -->\n");
	voxa_file_printf(file, "<voxacheat version=\"%d\">\n", 1);

	char buffer[32];
	for (const cheat_entry *cheat = cheatlist; cheat != nullptr; cheat = cheat->next)
	{
		voxa_file_printf(file, "\t<cheat desc=\"%s\"", xml_text(&cheat->description).c_str());
		if (cheat->numtemp != CHEAT_DEFAULT_TEMPS)
			voxa_file_printf(file, " tempvariables=\"%d\"", cheat->numtemp);

		bool scripts = false;
		// With no comment, parameter or script the cheat is a bare menu line, written as a single
		// closed tag.
		for (const _cheat_script *script : cheat->script)
			scripts = scripts || (script != nullptr);
		if (dynstr_len(&cheat->comment) == 0 && cheat->parameter == nullptr && !scripts)
		{
			voxa_file_printf(file, " />\n");
			continue;
		}
		voxa_file_printf(file, ">\n");
		// The comment goes out as CDATA, so unlike the description it is not passed through
		// xml_text.
		if (dynstr_len(&cheat->comment) != 0)
			voxa_file_printf(file, "\t\t<comment><![CDATA[\n%s\n\t\t]]></comment>\n", dynstr_text(&cheat->comment));

		const _cheat_parameter *param = cheat->parameter;
		if (param != nullptr && param->itemlist != nullptr)
		{
			voxa_file_printf(file, "\t\t<parameter>\n");
			// For an item list only the items are written. read_cheat works the maximum out again
			// from their values.
			for (const _parameter_item *item = param->itemlist; item != nullptr; item = item->next)
				voxa_file_printf(file, "\t\t\t<item value=\"%s\">%s</item>\n",
				                 format_value(buffer, sizeof(buffer), item->value, item->valformat),
				                 xml_text(&item->text).c_str());
			voxa_file_printf(file, "\t\t</parameter>\n");
		}
		else if (param != nullptr)
		{
			voxa_file_printf(file, "\t\t<parameter");
			// The three conditions repeat the defaults of read_cheat, 0 for min and max and 1 for
			// step, so an attribute left out reads back as the same number.
			if (param->minval != 0)
				voxa_file_printf(file, " min=\"%s\"", format_value(buffer, sizeof(buffer), param->minval, param->minformat));
			if (param->maxval != 0)
				voxa_file_printf(file, " max=\"%s\"", format_value(buffer, sizeof(buffer), param->maxval, param->maxformat));
			if (param->stepval != 1)
				voxa_file_printf(file, " step=\"%s\"",
				                 format_value(buffer, sizeof(buffer), param->stepval, param->stepformat));
			voxa_file_printf(file, "/>\n");
		}

		for (const _cheat_script *script : cheat->script)
			if (script != nullptr)
				write_script(file, script);
		voxa_file_printf(file, "\t</cheat>\n");
	}
	voxa_file_printf(file, "</voxacheat>\n");
	// The last step, once the closing tag is written; the early return above does not reach it, as
	// no file was opened there.
	voxa_file_commit(file);
}
