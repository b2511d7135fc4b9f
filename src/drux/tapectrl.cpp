// tapectrl.cpp - the tape control menu.
#include "drux/tapectrl.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstdint>

namespace {

// Rebuilds the cassette menu on each call, processes it, then acts on the event if there is one.
// Each command item carries its number in the item's reference pointer, so the event half knows
// what was chosen without looking at the text. The chosen cassette is kept in the menu's state as
// an index and a device pointer. Moving the index clears the pointer, and the next populate looks
// the device up again.
enum tapecontrol_ref
{
	TAPECMD_NULL = 0,
	TAPECMD_STOP,
	TAPECMD_PLAY,
	TAPECMD_RECORD,
	TAPECMD_REWIND,
	TAPECMD_FAST_FORWARD,
	TAPECMD_SLIDER,
	TAPECMD_SELECT
};

struct tapecontrol_menu_state
{
	// Counts cassette devices only, in device-list order from 0. This is the lasting choice; the
	// pointer below is derived from it, and null means a lookup is due.
	int             index;
	running_device *device;
};

void *ref(tapecontrol_ref command)
{
	return reinterpret_cast<void *>(uintptr_t(command));
}

int cassette_count(running_machine *machine)
{
	int count = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == CASSETTE)
			count++;
	return count;
}

// The type test comes first, so index goes down only on cassettes: with index 1 the first cassette
// lowers it to 0 and the second is returned. An index past the last cassette gives null.
running_device *nth_cassette(running_machine *machine, int index)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == CASSETTE && index-- == 0)
			return device;
	return nullptr;
}

tapecontrol_menu_state *get_state(ui_menu *menu, void *state)
{
	if (state == nullptr)
		state = menu->state;
	// Reached when the menu has no state yet. Neither field is set here, though populate reads
	// both straight after, so the code relies on the new block being zeroed: index 0, no device.
	if (state == nullptr)
		state = ui_menu_alloc_state(menu, sizeof(tapecontrol_menu_state), nullptr);
	return static_cast<tapecontrol_menu_state *>(state);
}

} // anonymous namespace

dynstr *tapecontrol_position_text(dynstr *text, running_device *cassette, int *curpos, int *endpos)
{
	const int length = int(cassette_get_length(cassette));
	// A length that comes to 0 in whole seconds gives position 0 without asking the device.
	const int position = length != 0 ? int(cassette_get_position(cassette)) : 0;
	dynstr_printf(text, "%04d/%04d", position, length);
	if (curpos != nullptr)
		*curpos = position;
	if (endpos != nullptr)
		*endpos = length;
	return text;
}

void tapecontrol_menu_populate(running_machine *machine, ui_menu *menu, void *statep)
{
	tapecontrol_menu_state *state = get_state(menu, statep);
	if (state->device == nullptr)
		state->device = nth_cassette(machine, state->index);
	ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_POSITION);

	const uint32_t device_arrows = state->index < cassette_count(machine) - 1 ? MENU_FLAG_RIGHT_ARROW : MENU_FLAG_LEFT_ARROW;
	running_device *device = state->device;
	if (device == nullptr || !image_is_mounted(device))
	{
		ui_menu_item_append(menu, "No Tape Image loaded", nullptr, device_arrows, nullptr);
		return;
	}

	ui_menu_item_append(menu, image_device_name(device), image_filename(device), device_arrows, ref(TAPECMD_SELECT));

	const int tape_state = cassette_get_state(device);
	// The motor and the play/record mode sit under separate masks, so a mode can be set while the
	// motor is not enabled; the parentheses mark that case.
	const bool running = (tape_state & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED;
	const char *text;
	switch (tape_state & CASSETTE_MASK_UISTATE)
	{
		case CASSETTE_PLAY:   text = running ? "playing" : "(playing)"; break;
		case CASSETTE_RECORD: text = running ? "recording" : "(recording)"; break;
		default:              text = "stopped"; break;
	}
	dynstr position;
	dynstr_init(&position);
	int curpos, endpos;
	tapecontrol_position_text(&position, device, &curpos, &endpos);
	uint32_t flags = 0;
	// The arrows show where the tape can still move: at 0 of 90 only right, at 45 both, at 90 only
	// left. A zero length gets neither.
	if (endpos != 0)
	{
		if (curpos > 0)
			flags |= MENU_FLAG_LEFT_ARROW;
		if (endpos > curpos)
			flags |= MENU_FLAG_RIGHT_ARROW;
	}
	ui_menu_item_append(menu, text, dynstr_text(&position), flags, ref(TAPECMD_SLIDER));
	dynstr_destroy(&position);

	ui_menu_item_append(menu, "Pause/Stop", nullptr, 0, ref(TAPECMD_STOP));
	ui_menu_item_append(menu, "Play", nullptr, 0, ref(TAPECMD_PLAY));
	ui_menu_item_append(menu, "Record", nullptr, 0, ref(TAPECMD_RECORD));
	ui_menu_item_append(menu, "Rewind", nullptr, 0, ref(TAPECMD_REWIND));
	ui_menu_item_append(menu, "Fast Forward", nullptr, 0, ref(TAPECMD_FAST_FORWARD));
}

void tapecontrol_menu_event(running_machine *machine, ui_menu *menu, void *statep, const ui_menu_event *event)
{
	tapecontrol_menu_state *state = get_state(menu, statep);
	const uintptr_t command = reinterpret_cast<uintptr_t>(event->itemref);
	running_device *device = state->device;

	if (command == TAPECMD_SELECT && (event->iptkey == IPT_UI_LEFT || event->iptkey == IPT_UI_RIGHT))
	{
		const int count = cassette_count(machine);
		// Adding count - 1 steps back without a negative operand for %: with three cassettes, left
		// from 0 gives (0 + 2) % 3 = 2, and right from 2 gives 0. The test keeps % from dividing
		// by zero.
		if (count > 0)
			state->index = (state->index + (event->iptkey == IPT_UI_LEFT ? count - 1 : 1)) % count;
		state->device = nullptr;
		return;
	}
	if (device == nullptr)
		return;
	if (event->iptkey == IPT_UI_SELECT)
		switch (command)
		{
			case TAPECMD_STOP:         cassette_change_state(device, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE); break;
			case TAPECMD_PLAY:         cassette_change_state(device, CASSETTE_PLAY, CASSETTE_MASK_UISTATE); break;
			case TAPECMD_RECORD:       cassette_change_state(device, CASSETTE_RECORD, CASSETTE_MASK_UISTATE); break;
			case TAPECMD_REWIND:       cassette_seek(device, -30, 1); break;
			case TAPECMD_FAST_FORWARD: cassette_seek(device, 30, 1); break;
			case TAPECMD_SLIDER:       cassette_seek(device, 0, 0); break;
		}
	else if (command == TAPECMD_SLIDER && event->iptkey == IPT_UI_LEFT)
		cassette_seek(device, -1, 1);
	else if (command == TAPECMD_SLIDER && event->iptkey == IPT_UI_RIGHT)
		cassette_seek(device, 1, 1);
}

void tapecontrol_menu(running_machine *machine, ui_menu *menu, void *, void *state)
{
	state = get_state(menu, state);
	// Populate must run first, since it fills in the device the event half acts on. A change made
	// by the event therefore shows only when the items are rebuilt on the next call.
	tapecontrol_menu_populate(machine, menu, state);
	const ui_menu_event *event = ui_menu_process(machine, menu, UI_MENU_PROCESS_LR_REPEAT);
	if (event != nullptr)
		tapecontrol_menu_event(machine, menu, state, event);
}
