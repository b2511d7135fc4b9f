// uimenus.cpp - the main menu and the built-in menus behind it: input
// assignment, DIP switches and configuration settings, analog controls,
// bookkeeping, system information, video options, crosshairs, keyboard
// mode, memory cards and cheats.
#include "emu/uimenus.h"

#include "emu/cheat.h"
#include "emu/corehooks.h"
#include "emu/crsshair.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/machine/coinctr.h"
#include "emu/machine/generic.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/timer.h"
#include "emu/uiinput.h"
#include "emu/uislider.h"
#include "emu/fileio.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

/* ----- helpers ----- */

void push_submenu(running_machine *machine, ui_menu *menu, ui_menu_handler handler, void *parameter)
{
	// The submenu draws into the same container as its parent and goes on top of the stack, so the
	// parent stays below it and shows again once the submenu is popped.
	ui_menu_stack_push(ui_menu_alloc(machine, menu->container, handler, parameter));
}

// Lets a menu row carry the handler of the submenu it opens. menu_main casts the reference back to
// the handler type when the row is selected.
void *handler_ref(ui_menu_handler handler)
{
	return reinterpret_cast<void *>(handler);
}

// A sequence is empty when its first code is the end marker. A sequence that starts with
// SEQ_DEFAULT is not empty: it stands for the default of the input type.
bool seq_empty(const input_seq *seq)
{
	return seq->code[0] == SEQ_END;
}

// Assigned to a record when the user clears an input that had a sequence.
const input_seq empty_sequence = input_seq_make({});

// Tests the state of a key right now, outside the menu's own key events. The value menus use it
// for the shift modifier.
bool key_held(running_machine *machine, input_item_id id)
{
	return input_code_pressed(machine, input_code_from_item_id(machine, id));
}

// Visits the fields port by port in list order. Menus that append rows straight from the callback
// show them in this order. A return inside the callback just skips that field; it does not end the
// walk.
template<class F>
void for_each_field(running_machine *machine, F fn)
{
	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			fn(field);
}

/* ----- input menus ----- */

enum
{
	// The values index the name formats in menu_input_populate_and_sort. add_records computes the
	// analog kinds as INPUT_TYPE_ANALOG plus the sequence index, so their order must match the
	// order of the sequence types.
	INPUT_TYPE_DIGITAL = 0,
	INPUT_TYPE_ANALOG,
	INPUT_TYPE_ANALOG_INC,
	INPUT_TYPE_ANALOG_DEC
};

// One row of an input menu: a single sequence of a type or field. The records live in the menu's
// pool, so they and pointers to them last just until the next ui_menu_reset.
struct input_item_data
{
	input_item_data *next;
	// The input_type_desc in the general menu, the input_field_config in the specific one. It
	// outlives a reset, so together with seqtype it identifies the same row after a rebuild.
	const void *     ref;
	int              seqtype;
	// A working copy. menu_input_common changes it first and then writes it back to the type or
	// field.
	input_seq        seq;
	// Points at the default sequence owned by the type or field, used to mark changed rows and to
	// restore them.
	const input_seq *defseq;
	uint16_t         sortorder;
	const char *     name;
	uint8_t          type;
};

// Kept as the menu's state, so unlike the records it survives a reset. It starts zero-filled,
// which means that nothing is being polled.
struct input_menu_state
{
	// Sort key of the row that last gave an event, used to notice that the user has moved to
	// another row.
	uint16_t         last_sortorder;
	const void *     pollingref;
	int              pollingseq;   // the polled record's sequence index
	// Points into the pool, so it is stale after a reset until menu_input_populate_and_sort finds
	// the record again through pollingref and pollingseq.
	input_item_data *pollingitem;
	// Set after a sequence was recorded, so that selecting the same row again hands the present
	// sequence to the poller. Cancelling, clearing or an event on another row resets it.
	uint8_t          record_next;
	// The sequence the row had when polling began. It decides whether a cancel clears the input or
	// restores its default.
	input_seq        starting_seq;
};

// A field's name as the interface font can draw it, in the menu's pool.
const char *readable_field_name(ui_menu *menu, const input_field_config *field)
{
	// The buffer is scratch space for the conversion, and the result may point into it. The name
	// is therefore copied to the pool before the buffer is destroyed.
	dynstr out;
	dynstr_init(&out);
	const char *name = ui_menu_pool_strdup(menu, ui_readable_text(ui_get_font(), input_field_name(field), &out));
	dynstr_destroy(&out);
	return name;
}

// Records of a type or field: the standard sequence and, for analog kinds,
// the increment and decrement sequences.
template<class SeqOf, class DefOf>
input_item_data *add_records(ui_menu *menu, input_item_data *list, const void *ref, const char *name, bool analog,
                             uint16_t sortorder, int decrement_offset, int increment_offset, SeqOf seq_of,
                             DefOf def_of)
{
	// A digital input has just its standard sequence, index 0. An analog one gets a record for
	// each sequence type, and all of them share the same ref and name.
	const int count = analog ? SEQ_TYPE_TOTAL : 1;
	for (int seqtype = 0; seqtype < count; seqtype++)
	{
		input_item_data *item = static_cast<input_item_data *>(ui_menu_pool_alloc(menu, sizeof(input_item_data)));
		std::memset(item, 0, sizeof(*item));
		item->ref = ref;
		item->seqtype = seqtype;
		item->seq = *seq_of(seqtype);
		item->defseq = def_of(seqtype);
		// The offsets place the extra sequences right behind the standard one. Both callers pass 1
		// for decrement and 2 for increment, so a base key of 8 gives 8, 9 and 10 in the order
		// standard, decrement, increment. Base keys must therefore leave room for two more values.
		item->sortorder = uint16_t(sortorder + (seqtype == SEQ_TYPE_INCREMENT ? increment_offset
		                                        : seqtype == SEQ_TYPE_DECREMENT ? decrement_offset : 0));
		item->name = name;
		item->type = analog ? uint8_t(INPUT_TYPE_ANALOG + seqtype) : uint8_t(INPUT_TYPE_DIGITAL);
		// Prepending reverses the order of creation. It shows where sort keys are equal, because
		// the stable sort keeps the list order: the record created later comes first.
		item->next = list;
		list = item;
	}
	return list;
}

// Turns the list of records into menu rows ordered by sort key, and finds the record being polled
// again after a rebuild.
void menu_input_populate_and_sort(ui_menu *menu, input_item_data *itemlist, input_menu_state *menustate)
{
	static const char *const nameformat[] = { "%s", "%s Analog", "%s Analog Inc", "%s Analog Dec" };
	int numitems = 0;
	for (input_item_data *item = itemlist; item != nullptr; item = item->next)
		numitems++;
	// The array shares the lifetime of the records, so it is not freed here. The extra element
	// keeps the request above zero bytes when the list is empty.
	input_item_data **itemarray =
		static_cast<input_item_data **>(ui_menu_pool_alloc(menu, sizeof(input_item_data *) * size_t(numitems + 1)));
	int curitem = 0;
	for (input_item_data *item = itemlist; item != nullptr; item = item->next)
		itemarray[curitem++] = item;
	// Stability matters in the specific menu, where fields with the same type and player have
	// equal keys and must not change places between rebuilds.
	std::stable_sort(itemarray, itemarray + numitems,
	                 [](const input_item_data *a, const input_item_data *b) { return a->sortorder < b->sortorder; });

	dynstr subtext, text;
	dynstr_init(&subtext);
	dynstr_init(&text);
	// The old pointer refers to a record from before the reset. It stays null if the polled input
	// is no longer in the list, which also ends the polling state.
	menustate->pollingitem = nullptr;
	for (curitem = 0; curitem < numitems; curitem++)
	{
		input_item_data *item = itemarray[curitem];
		uint32_t flags = 0;
		// The ref alone is not enough, since the records of one analog input share it. The
		// sequence index tells them apart.
		if (menustate->pollingref != nullptr && item->ref == menustate->pollingref &&
		    item->seqtype == menustate->pollingseq)
		{
			menustate->pollingitem = item;
			// The polled row shows blanks between two arrows in place of its sequence, as a sign
			// that it waits for input.
			dynstr_copy_cstr(&subtext, "   ");
			flags |= MENU_FLAG_LEFT_ARROW | MENU_FLAG_RIGHT_ARROW;
		}
		else
		{
			input_seq_name(menu->machine, &subtext, &item->seq);
			// Inverted text marks a sequence that differs from its default.
			if (!input_seq_equal(&item->seq, item->defseq))
				flags |= MENU_FLAG_INVERT;
		}
		dynstr_printf(&text, nameformat[item->type], item->name);
		// Both buffers are overwritten for the next row. This works because the menu keeps the
		// texts in its own pool. The record itself becomes the row's reference.
		ui_menu_item_append(menu, dynstr_text(&text), dynstr_text(&subtext), flags, item);
	}
	dynstr_destroy(&subtext);
	dynstr_destroy(&text);
}

// Searches the type list for an exact match of type and player. Null is a normal result, and the
// caller then uses the field's own sequence as the default.
const input_type_desc *find_type_desc(running_machine *machine, uint32_t type, int player)
{
	for (const input_type_desc *desc = input_type_list(machine); desc != nullptr; desc = desc->next)
		if (desc->type == type && desc->player == player)
			return desc;
	return nullptr;
}

// Runs one frame of either input menu: rebuild the rows if needed, process the menu, then either
// continue a running recording or act on a key. Changes are written back at the end and followed
// by a reset, so the next frame rebuilds the rows from the stored settings.
void menu_input_common(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	input_menu_state *menustate = static_cast<input_menu_state *>(state);
	if (menustate == nullptr)
		menustate = static_cast<input_menu_state *>(ui_menu_alloc_state(menu, sizeof(input_menu_state), nullptr));
	// The handler tells the two menus apart. It decides where the records come from and what type
	// their ref has, so the test must agree with the casts used when writing back.
	const bool general = menu->handler == menu_input_general;

	if (!ui_menu_populated(menu))
	{
		input_item_data *itemlist = nullptr;
		if (general)
		{
			// Undoes the added one of menu_input_groups.
			const int group = int(reinterpret_cast<uintptr_t>(parameter)) - 1;
			int sortorder = 1;
			for (const input_type_desc *desc = input_type_list(machine); desc != nullptr; desc = desc->next)
				if (desc->group == group && desc->name != nullptr && desc->name[0] != 0)
				{
					// Types keep the order of the type list. The counter starts at 1 and rises
					// before use, so the first type gets key 2 * 4 = 8 and the next one 12, which
					// leaves the gap that the analog offsets need.
					sortorder++;
					itemlist = add_records(
						menu, itemlist, desc, desc->name, input_type_is_analog(desc->type), uint16_t(sortorder * 4), 1, 2,
						[&](int i) { return input_type_seq(machine, desc->type, desc->player, i); },
						[&](int i) { return &desc->seq[i]; });
				}
		}
		else
			for_each_field(machine, [&](input_field_config *field) {
				// Fields without a name, or whose condition does not hold at the moment, get no
				// row. The condition is tested at each rebuild, not each frame.
				const char *name = input_field_name(field);
				if (name == nullptr || !input_condition_true(machine, &field->condition))
					return;
				// Category 0 means that the field belongs to no category and is not filtered here.
				if (field->category != 0 && !input_category_active(machine, field->category))
					return;
				// IPT_OTHER is let through without asking for its group. Other types need a valid
				// input group to be assignable here.
				if (!(field->type == IPT_OTHER ||
				      input_type_group(machine, field->type, field->player) != INPUT_GROUP_INVALID))
					return;
				uint16_t sortorder;
				// The player goes into the top four bits and the type above the two bits left for
				// the offsets. For player 1, a type value of 0x50 in this range would give 0x1140,
				// with 0x1141 and 0x1142 for decrement and increment. Types outside the range get
				// 0xf000, which puts them behind the controls of the players.
				if (field->type >= IPT_START1 && field->type < IPT_ADJUSTER)
					sortorder = uint16_t((field->player << 12) | (field->type << 2));
				else
					sortorder = uint16_t(field->type | 0xf000);
				const input_type_desc *desc = find_type_desc(machine, field->type, field->player);
				itemlist = add_records(
					menu, itemlist, field, readable_field_name(menu, field), input_type_is_analog(field->type), sortorder, 1, 2,
					[&](int i) { return input_field_seq(field, i); },
					[&](int i) {
						// A leading SEQ_DEFAULT means that the field inherits the sequence of its
						// type. The type's sequence is then the one to compare with and to
						// restore.
						if (field->seq[i].code[0] == SEQ_DEFAULT && desc != nullptr)
							return &desc->seq[i];
						return static_cast<const input_seq *>(&field->seq[i]);
					});
			});
		menu_input_populate_and_sort(menu, itemlist, menustate);
	}

	// During recording the menu must not react to the keys being recorded, so key handling is
	// turned off. This relies on the rebuild above, which has already settled pollingitem for this
	// frame.
	const ui_menu_event *event =
		ui_menu_process(machine, menu, menustate->pollingitem != nullptr ? UI_MENU_PROCESS_NOKEYS : 0);
	input_item_data *seqchangeditem = nullptr;
	bool invalidate = false;

	if (menustate->pollingitem != nullptr)
	{
		input_item_data *item = menustate->pollingitem;
		// Cancel is tested before the poller, so a cancel key that has registered ends the
		// recording and is not taken as the new sequence.
		if (ui_input_pressed(machine, IPT_UI_CANCEL))
		{
			menustate->pollingitem = nullptr;
			menustate->record_next = 0;
			// Cancelling also changes the input: a row that had a sequence is cleared, and a row
			// that was empty gets its default. Cancelling a second time on the same row therefore
			// restores the default.
			item->seq = seq_empty(&menustate->starting_seq) ? *item->defseq : empty_sequence;
			seqchangeditem = item;
		}
		else
		{
			input_seq newseq;
			// The poller is asked once per frame until it reports a finished sequence. Until then
			// the frame changes nothing.
			if (input_seq_poll(machine, &newseq))
			{
				menustate->pollingitem = nullptr;
				menustate->record_next = 1;
				item->seq = newseq;
				seqchangeditem = item;
			}
		}
	}
	else if (event != nullptr && event->itemref != nullptr)
	{
		input_item_data *item = static_cast<input_item_data *>(event->itemref);
		if (event->iptkey == IPT_UI_SELECT)
		{
			// Starts the recording. The row keeps its old sequence until the poller delivers a new
			// one or the user cancels.
			menustate->pollingitem = item;
			menustate->last_sortorder = item->sortorder;
			menustate->starting_seq = item->seq;
			// The standard sequence of an analog input is recorded from absolute axes, while
			// digital inputs and the increment and decrement sequences are recorded from switches.
			// The present sequence is passed along only right after a recording on the same row.
			input_seq_poll_start(machine, item->type == INPUT_TYPE_ANALOG ? ITEM_CLASS_ABSOLUTE : ITEM_CLASS_SWITCH,
			                     menustate->record_next ? &item->seq : nullptr);
			// No setting has changed yet, but the row must be rebuilt to show its polling state.
			invalidate = true;
		}
		else if (event->iptkey == IPT_UI_CLEAR)
		{
			// Toggles like a cancel does, but looks at the present sequence: an empty one becomes
			// the default, any other becomes empty.
			item->seq = seq_empty(&item->seq) ? *item->defseq : empty_sequence;
			menustate->record_next = 0;
			seqchangeditem = item;
		}
		// An event on another row ends the chance to extend the sequence just recorded. Rows are
		// compared by sort key because record pointers change with each rebuild.
		if (item->sortorder != menustate->last_sortorder)
			menustate->record_next = 0;
		menustate->last_sortorder = item->sortorder;
	}

	if (seqchangeditem != nullptr)
	{
		if (general)
		{
			const input_type_desc *desc = static_cast<const input_type_desc *>(seqchangeditem->ref);
			input_type_set_seq(machine, desc->type, desc->player, seqchangeditem->seqtype, &seqchangeditem->seq);
		}
		else
		{
			const input_field_config *field = static_cast<const input_field_config *>(seqchangeditem->ref);
			input_field_user_settings settings;
			// The settings are read, changed in one sequence and written back whole, so the
			// field's value and its other sequences are kept.
			input_field_get_user_settings(field, &settings);
			settings.seq[seqchangeditem->seqtype] = seqchangeditem->seq;
			input_field_set_user_settings(field, &settings);
		}
		invalidate = true;
	}

	if (invalidate)
	{
		// Saves the identity of the polled record before the reset frees the pool it lives in.
		// Reading pollingitem after the reset would touch freed records.
		menustate->pollingref = menustate->pollingitem != nullptr ? menustate->pollingitem->ref : nullptr;
		menustate->pollingseq = menustate->pollingitem != nullptr ? menustate->pollingitem->seqtype : 0;
		// The selection is kept by position. The references are pool records that are created
		// anew, so remembering the reference would find no match.
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_POSITION);
	}
}

/* ----- settings menus ----- */

struct dip_descriptor
{
	dip_descriptor *next;
	const char *    name;
	// The switches that some field in the menu uses.
	uint32_t        mask;
	// The switches that are on, after any inversion of their location has been applied.
	uint32_t        state;
};

// Widths are multiplied by the interface's aspect ratio before use, so the switches keep their
// shape on targets of different proportions. Heights are used as they are.
#define SINGLE_TOGGLE_SWITCH_FIELD_WIDTH 0.025f
#define SINGLE_TOGGLE_SWITCH_WIDTH       0.020f
#define DIP_SWITCH_HEIGHT                0.05f
#define DIP_SWITCH_SPACING               0.01f

// Draws one bank: its name right-justified before the switches, then a framed cell per switch.
// Switches in selectedmask, those of the selected field, are drawn in the selection colour.
void menu_settings_custom_render_one(render_container *container, float x1, float y1, float x2, float y2,
                                     const dip_descriptor *dip, uint32_t selectedmask)
{
	const float switch_field_width = SINGLE_TOGGLE_SWITCH_FIELD_WIDTH * render_get_ui_aspect();
	const float switch_width = SINGLE_TOGGLE_SWITCH_WIDTH * render_get_ui_aspect();
	int numtoggles = 0;
	// Counts up to the highest used switch, not the number of used ones. A mask of 0x05 gives
	// three cells, the middle one drawn as unused.
	for (uint32_t mask = dip->mask; mask != 0; mask >>= 1)
		numtoggles++;

	// Centres the row of cells between x1 and x2. With an aspect of 1, a box from 0 to 1 and eight
	// switches, the row is 8 * 0.025 = 0.2 wide and starts at 0.4.
	const float x = x1 + ((x2 - x1) - switch_field_width * float(numtoggles)) * 0.5f;
	float width;
	// The first call draws nothing and just measures the name. The second places it by that width,
	// so that it ends one space before the first cell.
	ui_draw_text_full(container, dip->name, 0, y1 + (DIP_SWITCH_HEIGHT - UI_TARGET_FONT_HEIGHT) * 0.5f,
	                  x - ui_get_string_width(" "), JUSTIFY_RIGHT, WRAP_NEVER, DRAW_NONE, ARGB_WHITE, ARGB_BLACK,
	                  &width, nullptr);
	ui_draw_text_full(container, dip->name, x - ui_get_string_width(" ") - width, y1 + 0.005f, width, JUSTIFY_RIGHT,
	                  WRAP_NEVER, DRAW_NORMAL, ARGB_WHITE, ARGB_BLACK, nullptr, nullptr);
	(void)y2;

	float switchx = x;
	const uint32_t flags = prim_flag_blend(BLEND_ALPHA);
	for (int toggle = 0; toggle < numtoggles; toggle++)
	{
		ui_draw_outlined_box(container, switchx, y1, switchx + switch_field_width, y1 + DIP_SWITCH_HEIGHT,
		                     UI_FILLCOLOR);
		const float innerx1 = switchx + (switch_field_width - switch_width) * 0.5f;
		// A used switch shows a knob whose place gives its state: further down when the bit is
		// set, near the top when it is clear. An unused one is filled in grey over nearly the
		// whole cell.
		if (dip->mask & (1 << toggle))
		{
			const float innery1 = (dip->state & (1 << toggle)) ? y1 + 0.0275f : y1 + 0.0045f;
			render_container_add_quad(container, innerx1, innery1, innerx1 + switch_width, innery1 + 0.02f,
			                          (selectedmask & (1 << toggle)) ? UI_SELECTED_COLOR : ARGB_WHITE, nullptr, flags);
		}
		else
			render_container_add_quad(container, innerx1, y1 + 0.0045f, innerx1 + switch_width, y1 + 0.0475f,
			                          0xff404040, nullptr, flags);
		switchx += switch_field_width;
	}
}

// Draws the box with the banks below the menu. The menu engine calls it with the state and the
// height that menu_settings_common registered.
void menu_settings_custom_render(running_machine *, ui_menu *menu, void *state, void *selectedref, float,
                                 float bottom, float x1, float, float x2, float y2)
{
	const input_field_config *field = static_cast<const input_field_config *>(selectedref);
	// The state holds just the head of the list. It is set again at each rebuild, together with
	// the descriptors it points to.
	dip_descriptor *diplist = *static_cast<dip_descriptor **>(state);

	ui_draw_outlined_box(menu->container, x1, y2 + UI_BOX_TB_BORDER, x2, y2 + UI_BOX_TB_BORDER + bottom,
	                     UI_FILLCOLOR);
	// One border leads from the menu to the box and a second from the edge of the box to the first
	// bank.
	float y = y2 + 2.0f * UI_BOX_TB_BORDER;
	for (dip_descriptor *dip = diplist; dip != nullptr; dip = dip->next)
	{
		uint32_t selectedmask = 0;
		// The final item has no field, so nothing is highlighted while it is selected. Locations
		// outside 1 to 32 have no bit and are skipped, as they are when the bank is built.
		if (field != nullptr)
			for (const input_field_diplocation *loc = field->diploclist; loc != nullptr; loc = loc->next)
				if (loc->swname == dip->name && loc->swnum >= 1 && loc->swnum <= 32)
					selectedmask |= 1u << (loc->swnum - 1);
		menu_settings_custom_render_one(menu->container, x1, y, x2, y + DIP_SWITCH_HEIGHT, dip, selectedmask);
		y += DIP_SWITCH_SPACING + DIP_SWITCH_HEIGHT;
	}
}

// Shared by the DIP switch, configuration and category menus, which differ just in the field type
// they list. For DIP switches it also gathers the banks that the custom renderer draws.
void menu_settings_common(running_machine *machine, ui_menu *menu, void *state, uint32_t type)
{
	dip_descriptor **diplist_ptr = static_cast<dip_descriptor **>(state);
	if (diplist_ptr == nullptr)
		diplist_ptr = static_cast<dip_descriptor **>(ui_menu_alloc_state(menu, sizeof(dip_descriptor *), nullptr));

	if (!ui_menu_populated(menu))
	{
		// The descriptors of the last build went with the pool, so the list starts empty. The tail
		// pointer appends new banks at the end, which draws them in the order in which the fields
		// first name them.
		dip_descriptor **diplist_tailptr = diplist_ptr;
		*diplist_ptr = nullptr;
		int dipcount = 0;
		for_each_field(machine, [&](input_field_config *field) {
			if (field->type != type || !input_condition_true(machine, &field->condition))
				return;
			uint32_t flags = 0;
			// The arrows show in which directions the setting can still move.
			if (input_field_has_previous_setting(field))
				flags |= MENU_FLAG_LEFT_ARROW;
			if (input_field_has_next_setting(field))
				flags |= MENU_FLAG_RIGHT_ARROW;
			ui_menu_item_append(menu, readable_field_name(menu, field), input_field_setting_name(field), flags, field);

			if (type == IPT_DIPSWITCH && field->diploclist != nullptr)
			{
				input_field_user_settings settings;
				input_field_get_user_settings(field, &settings);
				uint32_t accummask = 0;
				for (const input_field_diplocation *loc = field->diploclist; loc != nullptr; loc = loc->next)
				{
					// Pairs each location with one bit of the field's mask, starting at the
					// lowest. The expression isolates the lowest bit not yet taken: a mask of 0x0c
					// gives 0x04 for the first location and 0x08 for the second. With more
					// locations than bits the rest get 0.
					const uint32_t remaining = field->mask & ~accummask;
					const uint32_t mask = remaining & (0u - remaining);
					accummask |= mask;
					dip_descriptor *dip;
					// Several fields can use the same bank, so an existing descriptor with that
					// name is extended before a new one is made.
					for (dip = *diplist_ptr; dip != nullptr; dip = dip->next)
						if (loc->swname == dip->name)
							break;
					if (dip == nullptr)
					{
						dip = static_cast<dip_descriptor *>(ui_menu_pool_alloc(menu, sizeof(*dip)));
						dip->next = nullptr;
						dip->name = ui_menu_pool_strdup(menu, loc->swname.c_str());
						dip->mask = dip->state = 0;
						*diplist_tailptr = dip;
						diplist_tailptr = &dip->next;
						dipcount++;
					}
					// The location is skipped only after its bit was taken, so the locations
					// behind it still match their own bits.
					if (loc->swnum < 1 || loc->swnum > 32)
						continue;
					dip->mask |= 1u << (loc->swnum - 1);
					// The switch is on when the bit is set, or when it is clear and the location
					// is inverted. With a value of 0x04, a mask of 0x04 and switch 3, state bit 2
					// is set; with invert it stays clear.
					if (((settings.value & mask) != 0 && !loc->invert) || ((settings.value & mask) == 0 && loc->invert))
						dip->state |= 1u << (loc->swnum - 1);
				}
			}
		});
		// Reserves room below the menu for the banks. Two banks need 2 * (0.05 + 0.01) + 0.01 =
		// 0.13, the last part being the space under the final one.
		if (dipcount > 0)
			ui_menu_set_custom_render(menu, menu_settings_custom_render, 0.0f,
			                          float(dipcount) * (DIP_SWITCH_HEIGHT + DIP_SWITCH_SPACING) + DIP_SWITCH_SPACING);
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event == nullptr || event->itemref == nullptr)
		return;
	const input_field_config *field = static_cast<const input_field_config *>(event->itemref);
	bool changed = false;
	switch (event->iptkey)
	{
		case IPT_UI_SELECT:
		{
			input_field_user_settings settings;
			input_field_get_user_settings(field, &settings);
			// Selecting a row puts the field back to its default value. The rest of the user
			// settings is written back as it was read.
			settings.value = field->defvalue;
			input_field_set_user_settings(field, &settings);
			changed = true;
			break;
		}
		case IPT_UI_LEFT:
			input_field_select_previous_setting(field);
			changed = true;
			break;
		case IPT_UI_RIGHT:
			input_field_select_next_setting(field);
			changed = true;
			break;
		default: break;
	}
	// The reference is the field, which outlives the rebuild. A changed setting can make other
	// fields appear or vanish through their conditions, so the position alone could end up on
	// another row.
	if (changed)
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
}

/* ----- analog controls ----- */

enum
{
	// The values index both the kinds and the values table in menu_analog, so a new entry needs a
	// row in each of them at the same place.
	ANALOG_ITEM_KEYSPEED = 0,
	ANALOG_ITEM_CENTERSPEED,
	ANALOG_ITEM_REVERSE,
	ANALOG_ITEM_SENSITIVITY
};

// One adjustable number of an analog field. It lives in the menu's pool and is the reference of
// its row. cur is a copy from the last rebuild, so a change must be followed by a reset.
struct analog_item_data
{
	const input_field_config *field;
	int                       type;
	int                       min, max;
	int                       cur;
	int                       defvalue;
};

// Tells whether a field gets a row for its autocenter speed. Positional controls have one just
// when they do not wrap around; types not listed here get none.
bool has_autocenter(const input_field_config *field)
{
	switch (field->type)
	{
		case IPT_PADDLE: case IPT_PADDLE_V: case IPT_AD_STICK_X: case IPT_AD_STICK_Y: case IPT_AD_STICK_Z:
		case IPT_PEDAL: case IPT_PEDAL2: case IPT_PEDAL3:
			return true;
		case IPT_POSITIONAL: case IPT_POSITIONAL_V:
			return !(field->flags & ANALOG_FLAG_WRAPS);
		default:
			return false;
	}
}

/* ----- crosshairs ----- */

enum
{
	CROSSHAIR_ITEM_VIS = 0,
	CROSSHAIR_ITEM_PIC,
	CROSSHAIR_ITEM_AUTO_TIME
};

// A row of the crosshair menu, used for all three kinds. Number rows use min to defvalue, while
// picture rows use the two names, which are the neighbours of the present picture in the
// directory.
struct crosshair_item_data
{
	uint8_t type;
	uint8_t player;
	uint8_t min, max;
	uint8_t cur;
	uint8_t defvalue;
	char    last_name[CROSSHAIR_PIC_NAME_LENGTH + 1];
	char    next_name[CROSSHAIR_PIC_NAME_LENGTH + 1];
};

// The picture name of a "*.png" file of 5 to 16 characters, else false.
bool crosshair_file_name(const char *file, char *name)
{
	// The shortest accepted name is "a.png", which gives "a". Sixteen characters give a name of
	// twelve, so the caller's buffer needs at least thirteen bytes. The extension is matched
	// without regard to case.
	const size_t length = std::strlen(file);
	if (length < 5 || length > 16 || strcasecmp(file + length - 4, ".png") != 0)
		return false;
	std::memcpy(name, file, length - 4);
	name[length - 4] = 0;
	return true;
}

} // namespace

/* ----- main menu ----- */

void menu_main(running_machine *machine, ui_menu *menu, void *, void *)
{
	// The rows depend on what the machine offers, which is looked up just when the menu is built.
	// The reference of a row is the handler of its submenu.
	if (!ui_menu_populated(menu))
	{
		bool has_dips = false, has_configs = false, has_categories = false, has_analog = false;
		for_each_field(machine, [&](input_field_config *field) {
			if (field->type == IPT_DIPSWITCH)
				has_dips = true;
			if (field->type == IPT_CONFIG)
				has_configs = true;
			if (field->category > 0)
				has_categories = true;
			if (input_type_is_analog(field->type))
				has_analog = true;
		});

		ui_menu_item_append(menu, "Input (general)", nullptr, 0, handler_ref(menu_input_groups));
		ui_menu_item_append(menu, "Input (this System)", nullptr, 0, handler_ref(menu_input_specific));
		if (has_dips)
			ui_menu_item_append(menu, "Dip Switches", nullptr, 0, handler_ref(menu_settings_dip_switches));
		if (has_configs)
			ui_menu_item_append(menu, "Driver Configuration", nullptr, 0, handler_ref(menu_settings_driver_config));
		if (has_categories)
			ui_menu_item_append(menu, "Categories", nullptr, 0, handler_ref(menu_settings_categories));
		if (has_analog)
			ui_menu_item_append(menu, "Analog Controls", nullptr, 0, handler_ref(menu_analog));

		ui_menu_item_append(menu, "Bookkeeping Info", nullptr, 0, handler_ref(menu_bookkeeping));
		ui_menu_item_append(menu, "System Information", nullptr, 0, handler_ref(menu_system_info));

		// Rows added by this hook are handled like the others: a non-null reference is taken for a
		// menu handler when the row is selected.
		if (corehooks.ui_drux_main_menu_populate != nullptr)
			corehooks.ui_drux_main_menu_populate(machine, menu);

		if (input_machine_has_keyboard(machine) && inputx_can_post(machine))
			ui_menu_item_append(menu, "Keyboard Mode", nullptr, 0, handler_ref(menu_keyboard_mode));

		ui_menu_item_append(menu, "Slider Controls", nullptr, 0, handler_ref(menu_sliders));
		// With a second render target the user picks the screen first. With one target the options
		// open at once, and their null parameter then means target 0.
		ui_menu_item_append(menu, "Video Options", nullptr, 0,
		                    handler_ref(render_target_get_indexed(1) != nullptr ? menu_video_targets
		                                                                         : menu_video_options));
		if (crosshair_get_usage())
			ui_menu_item_append(menu, "Crosshair Options", nullptr, 0, handler_ref(menu_crosshair));

		if (options_get_bool(get_core_options(), "cheat"))
		{
			const char *text, *subtext;
			uint32_t flags;
			// Asks for the first cheat entry just to learn whether there is one, so the row is
			// left out when the menu would be empty. The texts and flags are not used.
			if (cheat_get_next_menu_entry(machine, nullptr, &text, &subtext, &flags) != nullptr)
				ui_menu_item_append(menu, "Cheat", nullptr, 0, handler_ref(menu_cheat));
		}
		if (machine->config->memcard_handler != nullptr)
			ui_menu_item_append(menu, "Memory Card", nullptr, 0, handler_ref(menu_memory_card));

		ui_menu_item_append(menu, "Select New System", nullptr, 0, handler_ref(menu_select_game));
	}

	// The submenus get no parameter. Those that need one, such as the input groups, pass it on at
	// the next level.
	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->iptkey == IPT_UI_SELECT && event->itemref != nullptr)
		push_submenu(machine, menu, reinterpret_cast<ui_menu_handler>(event->itemref), nullptr);
}

/* ----- input menus ----- */

void menu_input_groups(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
	{
		// The reference is the group number plus one. A null reference is ignored below, so a
		// group numbered 0 could not be selected without the added one. menu_input_common
		// subtracts it again.
		ui_menu_item_append(menu, "User Interface", nullptr, 0, reinterpret_cast<void *>(uintptr_t(INPUT_GROUP_UI + 1)));
		// Computes the group from the player index, which needs the player groups to be numbered
		// in sequence.
		for (int player = 0; player < 8; player++)
		{
			char buffer[40];
			std::snprintf(buffer, sizeof(buffer), "Player %d Controls", player + 1);
			ui_menu_item_append(menu, buffer, nullptr, 0,
			                    reinterpret_cast<void *>(uintptr_t(INPUT_GROUP_PLAYER1 + player + 1)));
		}
		ui_menu_item_append(menu, "Other Controls", nullptr, 0,
		                    reinterpret_cast<void *>(uintptr_t(INPUT_GROUP_OTHER + 1)));
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->iptkey == IPT_UI_SELECT && event->itemref != nullptr)
		push_submenu(machine, menu, menu_input_general, event->itemref);
}

// Must stay a function of its own, although menu_input_specific has the same body:
// menu_input_common recognises the general menu by this address.
void menu_input_general(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	menu_input_common(machine, menu, parameter, state);
}

void menu_input_specific(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	menu_input_common(machine, menu, parameter, state);
}

/* ----- settings menus ----- */

void menu_settings_dip_switches(running_machine *machine, ui_menu *menu, void *, void *state)
{
	menu_settings_common(machine, menu, state, IPT_DIPSWITCH);
}

void menu_settings_driver_config(running_machine *machine, ui_menu *menu, void *, void *state)
{
	menu_settings_common(machine, menu, state, IPT_CONFIG);
}

// Works like the other two settings menus, but like the driver configuration it never shows switch
// banks.
void menu_settings_categories(running_machine *machine, ui_menu *menu, void *, void *state)
{
	menu_settings_common(machine, menu, state, IPT_CATEGORY);
}

/* ----- analog controls ----- */

void menu_analog(running_machine *machine, ui_menu *menu, void *, void *)
{
	// Each analog field gives up to four rows. All rows are built from the settings as they are
	// now, and a change leads to a new build.
	if (!ui_menu_populated(menu))
	{
		dynstr text, subtext;
		dynstr_init(&text);
		dynstr_init(&subtext);
		for_each_field(machine, [&](input_field_config *field) {
			if (!input_type_is_analog(field->type))
				return;
			input_field_user_settings settings;
			input_field_get_user_settings(field, &settings);
			for (int type = 0; type <= ANALOG_ITEM_SENSITIVITY; type++)
			{
				if (type == ANALOG_ITEM_CENTERSPEED && !has_autocenter(field))
					continue;
				// The record becomes the reference of its row, so it must come from the pool: a
				// local variable would be gone by the time a key event refers to it.
				analog_item_data *data = static_cast<analog_item_data *>(ui_menu_pool_alloc(menu, sizeof(*data)));
				data->field = field;
				data->type = type;
				static const struct
				{
					const char *format;
					int         min, max;
				} kinds[] = { { "%s Digital Speed", 0, 255 },
				              { "%s Autocenter Speed", 0, 255 },
				              { "%s Reverse", 0, 1 },
				              { "%s Sensitivity", 1, 255 } };
				// Holds the present and the default value for each kind, in the order of the
				// ANALOG_ITEM values.
				const int values[][2] = { { settings.delta, field->delta },
				                          { settings.centerdelta, field->centerdelta },
				                          { settings.reverse, (field->flags & ANALOG_FLAG_REVERSE) != 0 },
				                          { settings.sensitivity, int(field->sensitivity) } };
				data->min = kinds[type].min;
				data->max = kinds[type].max;
				data->cur = values[type][0];
				data->defvalue = values[type][1];
				dynstr_printf(&text, kinds[type].format, readable_field_name(menu, field));
				if (type == ANALOG_ITEM_REVERSE)
					dynstr_copy_cstr(&subtext, data->cur ? "On" : "Off");
				else
					dynstr_printf(&subtext, "%d", data->cur);
				uint32_t flags = 0;
				if (data->cur > data->min)
					flags |= MENU_FLAG_LEFT_ARROW;
				if (data->cur < data->max)
					flags |= MENU_FLAG_RIGHT_ARROW;
				ui_menu_item_append(menu, dynstr_text(&text), dynstr_text(&subtext), flags, data);
			}
		});
		dynstr_destroy(&text);
		dynstr_destroy(&subtext);
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, UI_MENU_PROCESS_LR_REPEAT);
	if (event == nullptr || event->itemref == nullptr)
		return;
	analog_item_data *data = static_cast<analog_item_data *>(event->itemref);
	int newval = data->cur;
	// Holding left shift changes the value in steps of ten.
	const int step = key_held(machine, ITEM_ID_LSHIFT) ? 10 : 1;
	switch (event->iptkey)
	{
		case IPT_UI_SELECT: newval = data->defvalue; break;
		case IPT_UI_LEFT: newval -= step; break;
		case IPT_UI_RIGHT: newval += step; break;
		// other keys leave a value outside the range as it is
		default: return;
	}
	// Brings the new value into range. From 250, a step of ten to the right gives 260 and is cut
	// to 255; a sensitivity of 5 going left by ten becomes 1.
	newval = std::max(data->min, std::min(data->max, newval));
	// At the end of the range a repeated key leaves the value alone, so neither the settings are
	// written nor the menu rebuilt.
	if (newval == data->cur)
		return;

	input_field_user_settings settings;
	input_field_get_user_settings(data->field, &settings);
	switch (data->type)
	{
		case ANALOG_ITEM_KEYSPEED: settings.delta = newval; break;
		case ANALOG_ITEM_CENTERSPEED: settings.centerdelta = newval; break;
		case ANALOG_ITEM_REVERSE: settings.reverse = uint8_t(newval); break;
		default: settings.sensitivity = newval; break;
	}
	input_field_set_user_settings(data->field, &settings);
	// The references are pool records that the rebuild replaces, so the row is remembered by its
	// position. The set of rows does not depend on these values, so the position still fits.
	ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_POSITION);
}

/* ----- bookkeeping and information ----- */

void menu_bookkeeping(running_machine *machine, ui_menu *menu, void *, void *state)
{
	// The time of the last build is kept in the state, because it has to survive the resets below.
	attotime *prevtime = static_cast<attotime *>(state);
	if (prevtime == nullptr)
		prevtime = static_cast<attotime *>(ui_menu_alloc_state(menu, sizeof(attotime), nullptr));

	const attotime curtime = timer_current_time(machine);
	// The text is rebuilt when the machine's time reaches another second, not in each frame.
	if (!ui_menu_populated(menu) || prevtime->seconds != curtime.seconds)
	{
		// The old text row must go first, or each second would append another one. The reset also
		// frees the old text in the pool.
		ui_menu_reset(menu, UI_MENU_RESET_SELECT_FIRST);
		*prevtime = curtime;

		dynstr text;
		dynstr_init(&text);
		const int seconds = int(curtime.seconds);
		// 3725 seconds are shown as 1:02:05 and 125 seconds as 2:05.
		if (seconds >= 60 * 60)
			dynstr_catprintf(&text, "Uptime: %d:%02d:%02d\n\n", seconds / 3600, (seconds / 60) % 60, seconds % 60);
		else
			dynstr_catprintf(&text, "Uptime: %d:%02d\n\n", (seconds / 60) % 60, seconds % 60);
		const int tickets = tickets_dispensed_count(machine);
		if (tickets > 0)
			dynstr_catprintf(&text, "Tickets dispensed: %d\n\n", tickets);
		for (int ctrnum = 0; ctrnum < COIN_COUNTERS; ctrnum++)
		{
			const int count = coin_counter_value(machine, ctrnum);
			dynstr_catprintf(&text, "Coin %c: ", 'A' + ctrnum);
			// A counter at zero is shown as NA, so the text does not tell an unused counter from
			// one without coins.
			if (count == 0)
				dynstr_catprintf(&text, "NA");
			else
				dynstr_catprintf(&text, "%d", count);
			if (coin_counter_is_locked_out(machine, ctrnum))
				dynstr_catprintf(&text, " (locked)");
			dynstr_catprintf(&text, "\n");
		}
		// The whole text is one multi-line row without a reference. There is nothing to select, so
		// the result of ui_menu_process is ignored below.
		ui_menu_item_append(menu, dynstr_text(&text), nullptr, MENU_FLAG_MULTILINE, nullptr);
		dynstr_destroy(&text);
	}
	ui_menu_process(machine, menu, 0);
}

// The text is built once and stays until the menu is reset, unlike the bookkeeping text, which
// follows the time.
void menu_system_info(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
	{
		dynstr text;
		dynstr_init(&text);
		ui_menu_item_append(menu, dynstr_text(ui_build_system_info_text(machine, &text)), nullptr, MENU_FLAG_MULTILINE,
		                    nullptr);
		dynstr_destroy(&text);
	}
	ui_menu_process(machine, menu, 0);
}

/* ----- video ----- */

#define VIDEO_ITEM_ROTATE 0x80000000u
// View n has the reference 0x80000001 + n, so view 2 is 0x80000003. The layer rows use their own
// bit as reference, which must lie below 0x80000000 for the tests in menu_video_options to tell
// them apart.
#define VIDEO_ITEM_VIEW   0x80000001u

void menu_video_targets(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
		for (int targetnum = 0;; targetnum++)
		{
			// Targets are numbered from 0 without gaps as far as this loop goes: the first null
			// ends it.
			render_target *target = render_target_get_indexed(targetnum);
			if (target == nullptr)
				break;
			char buffer[40];
			std::snprintf(buffer, sizeof(buffer), "Screen #%d", targetnum);
			ui_menu_item_append(menu, buffer, nullptr, 0, target);
		}

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->iptkey == IPT_UI_SELECT && event->itemref != nullptr)
		push_submenu(machine, menu, menu_video_options, event->itemref);
}

void menu_video_options(running_machine *machine, ui_menu *menu, void *parameter, void *)
{
	// menu_video_targets passes the chosen target. Opened straight from the main menu, the
	// parameter is null and the first target is used.
	render_target *target = parameter != nullptr ? static_cast<render_target *>(parameter)
	                                             : render_target_get_indexed(0);
	// Without a target there are no options, but the menu is still processed so that the user can
	// leave it through the final item.
	if (target == nullptr)
	{
		ui_menu_process(machine, menu, 0);
		return;
	}

	if (!ui_menu_populated(menu))
	{
		for (int viewnum = 0;; viewnum++)
		{
			const char *name = render_target_get_view_name(target, viewnum);
			if (name == nullptr)
				break;
			// The name is copied because its underscores are replaced for display; the target's
			// own string must not change.
			std::string text = name;
			std::replace(text.begin(), text.end(), '_', ' ');
			ui_menu_item_append(menu, text.c_str(), nullptr, 0,
			                    reinterpret_cast<void *>(uintptr_t(VIDEO_ITEM_VIEW + uint32_t(viewnum))));
		}
		// The separator has no reference, so events on it are ignored below.
		ui_menu_item_append(menu, "---", nullptr, 0, nullptr);

		const char *subtext = "";
		// Only the four plain rotations have a text. With any other orientation the subtext stays
		// empty, but the row can still be used.
		switch (render_target_get_orientation(target))
		{
			case ORIENT_NONE: subtext = "None"; break;
			case ORIENT_180: subtext = "180\xc2\xb0"; break;
			case ORIENT_90: subtext = "CW 90\xc2\xb0"; break;
			case ORIENT_270: subtext = "CCW 90\xc2\xb0"; break;
			default: break;
		}
		ui_menu_item_append(menu, "Rotate", subtext, MENU_FLAG_LEFT_ARROW | MENU_FLAG_RIGHT_ARROW,
		                    reinterpret_cast<void *>(uintptr_t(VIDEO_ITEM_ROTATE)));

		const int layer = render_target_get_layer_config(target);
		static const struct
		{
			int         bit;
			const char *name;
		} layers[] = { { LAYER_SHOW_BACKDROPS, "Backdrops" },
		               { LAYER_SHOW_OVERLAYS, "Overlays" },
		               { LAYER_SHOW_BEZELS, "Bezels" } };
		for (const auto &l : layers)
		{
			// The arrow points the way the switch can go, but the code below toggles the layer for
			// left and right alike.
			const bool on = (layer & l.bit) != 0;
			ui_menu_item_append(menu, l.name, on ? "Enabled" : "Disabled",
			                    on ? MENU_FLAG_LEFT_ARROW : MENU_FLAG_RIGHT_ARROW,
			                    reinterpret_cast<void *>(uintptr_t(l.bit)));
		}
		const bool zoom = (layer & LAYER_ZOOM_SCREENS) != 0;
		// The arrows are the other way round than for the layers: the set bit, "Cropped", shows
		// the right arrow.
		ui_menu_item_append(menu, "View", zoom ? "Cropped" : "Full", zoom ? MENU_FLAG_RIGHT_ARROW : MENU_FLAG_LEFT_ARROW,
		                    reinterpret_cast<void *>(uintptr_t(LAYER_ZOOM_SCREENS)));
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event == nullptr || event->itemref == nullptr)
		return;
	const uint32_t ref = uint32_t(reinterpret_cast<uintptr_t>(event->itemref));
	bool changed = false;

	if (ref == VIDEO_ITEM_ROTATE)
	{
		if (event->iptkey == IPT_UI_LEFT || event->iptkey == IPT_UI_RIGHT)
		{
			// Left adds a turn of 270 degrees to the present orientation, right one of 90.
			const int delta = event->iptkey == IPT_UI_LEFT ? ORIENT_270 : ORIENT_90;
			render_target_set_orientation(target, orient_combine(delta, render_target_get_orientation(target)));
			// The interface is drawn on this target too. Its container is turned the opposite way
			// by the same amount, so the menus keep their direction while the picture turns.
			if (target == render_get_ui_target())
			{
				render_container *ui = render_container_get_ui();
				render_container_user_settings settings;
				render_container_get_user_settings(ui, &settings);
				const int opposite = delta == ORIENT_90 ? ORIENT_270 : ORIENT_90;
				settings.orientation = orient_combine(opposite, settings.orientation);
				render_container_set_user_settings(ui, &settings);
			}
			changed = true;
		}
	}
	else if (ref >= VIDEO_ITEM_VIEW)
	{
		if (event->iptkey == IPT_UI_SELECT)
		{
			render_target_set_view(target, int(ref - VIDEO_ITEM_VIEW));
			changed = true;
		}
	}
	else if (event->iptkey == IPT_UI_LEFT || event->iptkey == IPT_UI_RIGHT)
	{
		// The reference is the layer's bit, so the exclusive or flips that layer and leaves the
		// others alone.
		render_target_set_layer_config(target, render_target_get_layer_config(target) ^ int(ref));
		changed = true;
	}

	// The references are plain numbers, the same after each rebuild, so the selection can follow
	// them.
	if (changed)
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
}

/* ----- crosshairs ----- */

void menu_crosshair(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
	{
		bool use_auto = false;
		crosshair_settings settings;
		for (int player = 0; player < 8; player++)
		{
			crosshair_get_settings(machine, player, &settings);
			if (!settings.used)
				continue;
			char temp[40];
			crosshair_item_data *data = static_cast<crosshair_item_data *>(ui_menu_pool_alloc(menu, sizeof(*data)));
			std::memset(data, 0, sizeof(*data));
			data->type = CROSSHAIR_ITEM_VIS;
			data->player = uint8_t(player);
			data->min = CROSSHAIR_VISIBILITY_OFF;
			data->max = CROSSHAIR_VISIBILITY_AUTO;
			data->defvalue = CROSSHAIR_VISIBILITY_AUTO;
			data->cur = settings.mode;
			// One player in automatic mode is enough for the delay row to be shown below.
			if (settings.mode == CROSSHAIR_VISIBILITY_AUTO)
				use_auto = true;
			static const char *const vis_text[] = { "Off", "On", "Auto" };
			uint32_t flags = 0;
			if (data->cur > data->min)
				flags |= MENU_FLAG_LEFT_ARROW;
			if (data->cur < data->max)
				flags |= MENU_FLAG_RIGHT_ARROW;
			std::snprintf(temp, sizeof(temp), "P%d Visibility", player + 1);
			// The cap keeps a mode above 2 from reading past the three texts.
			ui_menu_item_append(menu, temp, vis_text[std::min<int>(settings.mode, 2)], flags, data);

			// Without a readable picture directory the player keeps the visibility row but gets no
			// picture row.
			voxa_path *path = voxa_path_open(get_core_options(), "crosshairpath");
			if (path == nullptr)
				continue;
			data = static_cast<crosshair_item_data *>(ui_menu_pool_alloc(menu, sizeof(*data)));
			std::memset(data, 0, sizeof(*data));
			data->type = CROSSHAIR_ITEM_PIC;
			data->player = uint8_t(player);
			// Looks for the neighbours of the present picture in directory order. With a.png,
			// b.png and c.png and "b" in use, last_name becomes "a", b.png sets found and
			// next_name becomes "c", which ends the search. With the default picture, the first
			// file is the next one.
			bool finished = false, found = false;
			char name[CROSSHAIR_PIC_NAME_LENGTH + 1];
			for (const osd_directory_entry *dir = voxa_path_next(path); dir != nullptr && !finished;
			     dir = voxa_path_next(path))
			{
				if (!crosshair_file_name(dir->name, name))
					continue;
				if (settings.name[0] == 0 || found)
				{
					std::strcpy(data->next_name, name);
					finished = true;
				}
				else if (strcasecmp(name, settings.name) == 0)
					found = true;
				else
					std::strcpy(data->last_name, name);
			}
			voxa_path_close(path);
			if (settings.name[0] != 0 && !found)
				data->next_name[0] = 0;
			flags = 0;
			if (data->next_name[0] != 0)
				flags |= MENU_FLAG_RIGHT_ARROW;
			// A picture that was found can always go left. For the first one last_name is empty,
			// which leads back to the default picture.
			if (found)
				flags |= MENU_FLAG_LEFT_ARROW;
			std::snprintf(temp, sizeof(temp), "P%d Crosshair", player + 1);
			ui_menu_item_append(menu, temp, settings.name[0] != 0 ? settings.name : "DEFAULT", flags, data);
		}

		if (use_auto)
		{
			// The delay is read through player 0. The record's player stays 0 after the clearing,
			// so a change is written back the same way.
			crosshair_get_settings(machine, 0, &settings);
			crosshair_item_data *data = static_cast<crosshair_item_data *>(ui_menu_pool_alloc(menu, sizeof(*data)));
			std::memset(data, 0, sizeof(*data));
			data->type = CROSSHAIR_ITEM_AUTO_TIME;
			data->min = CROSSHAIR_VISIBILITY_AUTOTIME_MIN;
			data->max = CROSSHAIR_VISIBILITY_AUTOTIME_MAX;
			data->defvalue = CROSSHAIR_VISIBILITY_AUTOTIME_DEFAULT;
			data->cur = settings.auto_time;
			uint32_t flags = 0;
			if (data->cur > data->min)
				flags |= MENU_FLAG_LEFT_ARROW;
			if (data->cur < data->max)
				flags |= MENU_FLAG_RIGHT_ARROW;
			char temp[16];
			std::snprintf(temp, sizeof(temp), "%d", settings.auto_time);
			ui_menu_item_append(menu, "Visible Delay", temp, flags, data);
		}
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, UI_MENU_PROCESS_LR_REPEAT);
	if (event == nullptr || event->itemref == nullptr)
		return;
	crosshair_item_data *data = static_cast<crosshair_item_data *>(event->itemref);
	crosshair_settings settings;
	// Reads the settings again before changing one part of them, so the write below keeps the
	// rest.
	crosshair_get_settings(machine, data->player, &settings);
	bool changed = false;

	if (data->type == CROSSHAIR_ITEM_VIS || data->type == CROSSHAIR_ITEM_AUTO_TIME)
	{
		int newval = data->cur;
		const int step = key_held(machine, ITEM_ID_LSHIFT) ? 10 : 1;
		switch (event->iptkey)
		{
			case IPT_UI_SELECT: newval = data->defvalue; break;
			case IPT_UI_LEFT: newval -= step; break;
			case IPT_UI_RIGHT: newval += step; break;
			default: break;
		}
		// A shifted step of ten passes the whole range of the visibility modes, so the limits turn
		// it into a jump to the first or last mode.
		newval = std::max<int>(data->min, std::min<int>(data->max, newval));
		if (newval != data->cur)
		{
			if (data->type == CROSSHAIR_ITEM_VIS)
				settings.mode = uint8_t(newval);
			else
				settings.auto_time = uint8_t(newval);
			changed = true;
		}
	}
	else
	{
		switch (event->iptkey)
		{
			// An empty name stands for the default picture, which the row shows as DEFAULT.
			case IPT_UI_SELECT: settings.name[0] = 0; changed = true; break;
			case IPT_UI_LEFT:
				std::strcpy(settings.name, data->last_name);
				changed = true;
				break;
			case IPT_UI_RIGHT:
				std::strcpy(settings.name, data->next_name);
				changed = true;
				break;
			default: break;
		}
	}

	if (changed)
	{
		crosshair_set_settings(machine, data->player, &settings);
		// Rebuilding also searches the directory again, which gives the new picture its own
		// neighbours. The records are replaced, so the row is kept by position.
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_POSITION);
	}
}

/* ----- keyboard mode ----- */

void menu_keyboard_mode(running_machine *machine, ui_menu *menu, void *, void *)
{
	// Read before the menu is processed, so the toggle below works on the mode that the row was
	// built from or reset to.
	const int natural = ui_get_use_natural_keyboard(machine);
	if (!ui_menu_populated(menu))
		ui_menu_item_append(menu, "Keyboard Mode:", natural ? "Natural" : "Emulated",
		                    natural ? MENU_FLAG_LEFT_ARROW : MENU_FLAG_RIGHT_ARROW, reinterpret_cast<void *>(1));

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->itemref != nullptr &&
	    (event->iptkey == IPT_UI_LEFT || event->iptkey == IPT_UI_RIGHT))
	{
		// There are two modes, so left and right both switch to the other one.
		ui_set_use_natural_keyboard(machine, !natural);
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
	}
}

/* ----- memory cards ----- */

void menu_memory_card(running_machine *machine, ui_menu *menu, void *, void *state)
{
	// The values serve as row references and start at 1, because a null reference would be
	// ignored.
	enum
	{
		MEMCARD_ITEM_SELECT = 1,
		MEMCARD_ITEM_LOAD,
		MEMCARD_ITEM_EJECT,
		MEMCARD_ITEM_CREATE
	};
	// The chosen card number is the menu's state. It starts at 0 in the zero-filled block and
	// survives the resets that redraw the number.
	int *cardnum = static_cast<int *>(state);
	if (cardnum == nullptr)
		cardnum = static_cast<int *>(ui_menu_alloc_state(menu, sizeof(int), nullptr));

	if (!ui_menu_populated(menu))
	{
		char number[16];
		std::snprintf(number, sizeof(number), "%d", *cardnum);
		uint32_t flags = 0;
		if (*cardnum > 0)
			flags |= MENU_FLAG_LEFT_ARROW;
		if (*cardnum < 1000)
			flags |= MENU_FLAG_RIGHT_ARROW;
		ui_menu_item_append(menu, "Card Number:", number, flags, reinterpret_cast<void *>(MEMCARD_ITEM_SELECT));
		ui_menu_item_append(menu, "Load Selected Card", nullptr, 0, reinterpret_cast<void *>(MEMCARD_ITEM_LOAD));
		// An index of -1 means that no card is inserted. The test is made when the rows are built.
		if (memcard_inserted_index(machine) != -1)
			ui_menu_item_append(menu, "Eject Current Card", nullptr, 0, reinterpret_cast<void *>(MEMCARD_ITEM_EJECT));
		ui_menu_item_append(menu, "Create New Card", nullptr, 0, reinterpret_cast<void *>(MEMCARD_ITEM_CREATE));
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, UI_MENU_PROCESS_LR_REPEAT);
	if (event == nullptr || event->itemref == nullptr)
		return;
	const int item = int(reinterpret_cast<uintptr_t>(event->itemref));

	if (event->iptkey == IPT_UI_SELECT)
		switch (item)
		{
			case MEMCARD_ITEM_LOAD:
				// A result of 0 means success. The menus are then closed, and nothing after the
				// stack reset uses this menu or its state again.
				if (memcard_insert(machine, *cardnum) == 0)
				{
					popup_message("Memory card loaded");
					ui_menu_stack_reset(machine);
				}
				else
					popup_message("Error loading memory card");
				break;
			case MEMCARD_ITEM_EJECT:
				memcard_eject(machine);
				popup_message("Memory card ejected");
				break;
			case MEMCARD_ITEM_CREATE:
				if (memcard_create(machine, *cardnum, 0) == 0)
					popup_message("Memory card created");
				else
					popup_message("Error creating memory card\n(Card may already exist)");
				break;
			default: break;
		}
	else if (item == MEMCARD_ITEM_SELECT && (event->iptkey == IPT_UI_LEFT || event->iptkey == IPT_UI_RIGHT))
	{
		*cardnum += event->iptkey == IPT_UI_LEFT ? -1 : 1;
		// The row shows the number as text, so it has to be rebuilt. Its reference is a constant,
		// which lets the selection stay on it.
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
	}
}

/* ----- cheats ----- */

void menu_cheat(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
	{
		const char *text, *subtext;
		uint32_t flags;
		// Starting from null gives the first entry, and each entry leads to the next until null
		// comes back. The entry itself becomes the row's reference.
		for (_cheat_entry *cheat = cheat_get_next_menu_entry(machine, nullptr, &text, &subtext, &flags);
		     cheat != nullptr; cheat = cheat_get_next_menu_entry(machine, cheat, &text, &subtext, &flags))
			ui_menu_item_append(menu, text, subtext, flags, cheat);
		ui_menu_item_append(menu, "---", nullptr, 0, nullptr);
		// The two commands use small numbers that cannot be the address of a cheat entry. They are
		// tested below before the reference is cast to one.
		ui_menu_item_append(menu, "Reset All", nullptr, 0, reinterpret_cast<void *>(1));
		ui_menu_item_append(menu, "Reload All", nullptr, 0, reinterpret_cast<void *>(2));
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, UI_MENU_PROCESS_LR_REPEAT);
	if (event == nullptr || event->itemref == nullptr)
		return;
	// Called before the branches, so that it does not affect the messages they post.
	popup_message(nullptr);
	int changed = 0;
	const uintptr_t ref = reinterpret_cast<uintptr_t>(event->itemref);

	if (ref == 1)
	{
		if (event->iptkey == IPT_UI_SELECT)
		{
			const char *text, *subtext;
			uint32_t flags;
			// Collects the results of all entries, so a single rebuild follows if at least one of
			// them changed.
			for (_cheat_entry *cheat = cheat_get_next_menu_entry(machine, nullptr, &text, &subtext, &flags);
			     cheat != nullptr; cheat = cheat_get_next_menu_entry(machine, cheat, &text, &subtext, &flags))
				changed |= cheat_select_default_state(machine, cheat);
		}
	}
	else if (ref == 2)
	{
		if (event->iptkey == IPT_UI_SELECT)
		{
			cheat_reload(machine);
			// Forces a rebuild, because the rows still refer to the entries from before the
			// reload.
			changed = 1;
			popup_message("All cheats reloaded");
		}
	}
	else
	{
		_cheat_entry *cheat = static_cast<_cheat_entry *>(event->itemref);
		switch (event->iptkey)
		{
			// Moving the selection also gives an event, so the comment of a cheat appears as the
			// user reaches its row, or again on the comment key. This changes no cheat and needs
			// no rebuild.
			case IPT_UI_UP:
			case IPT_UI_DOWN:
			case IPT_UI_DISPLAY_COMMENT:
			{
				const dynstr *comment = cheat_get_comment(cheat);
				if (comment != nullptr && dynstr_len(comment) != 0)
					popup_message("Cheat Comment:\n%s", dynstr_text(comment));
				break;
			}
			case IPT_UI_LEFT: changed = cheat_select_previous_state(machine, cheat); break;
			case IPT_UI_RIGHT: changed = cheat_select_next_state(machine, cheat); break;
			case IPT_UI_SELECT: changed = cheat_activate(machine, cheat); break;
			case IPT_UI_CLEAR: changed = cheat_select_default_state(machine, cheat); break;
			default: break;
		}
	}
	// The texts and arrows come from the cheats' states, so a change needs new rows. The reference
	// keeps the selection on the same cheat or command.
	if (changed)
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
}
