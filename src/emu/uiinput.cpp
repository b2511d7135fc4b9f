// uiinput.cpp - the UI actions' pressed states, key repeat, the mouse state
// and the event ring.
#include "emu/uiinput.h"

#include "emu/input.h"
#include "emu/inputseq.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "osd/osdcore.h"

#include <atomic>
#include <mutex>

// Pressed states of the actions.
enum : uint8_t
{
	SEQ_RELEASED = 0,
	SEQ_PRESSED = 1,
	SEQ_HELD_SINCE_RESET = 2   // counts as released until seen released once
};

struct _ui_input_private
{
	osd_ticks_t next_repeat[IPT_COUNT];   // 0 = not armed
	uint8_t     seqpressed[IPT_COUNT];
	uint32_t    updates;                // frame updates since the start
	uint32_t    looked_at[IPT_COUNT];   // updates + 1 when the interface last tested it; 0 never
	uint32_t    postponed;              // updates + 1 when a menu last left its keys; 0 never

	// The mouse, written by the poster and read by the emulation thread.
	std::mutex     mouse_lock;
	render_target *mouse_target = nullptr;
	int32_t        mouse_x = -1;
	int32_t        mouse_y = -1;
	int32_t        mouse_button = 0;

	// The poster writes a slot, then publishes it by advancing the end; the
	// taker reads a slot, then frees it by advancing the start.
	ui_event             events[UI_EVENT_QUEUE_SIZE];
	std::atomic<int32_t> events_start{ 0 };
	std::atomic<int32_t> events_end{ 0 };
};

static int32_t ring_next(int32_t index)
{
	return (index + 1) % UI_EVENT_QUEUE_SIZE;
}

void ui_input_init(running_machine *machine)
{
	machine->ui_input_data = resource_pool_alloc_clear<_ui_input_private>(machine, __FILE__, __LINE__);
	add_frame_callback(machine, ui_input_frame_update);
}

void ui_input_frame_update(running_machine *machine)
{
	_ui_input_private *uidata = machine->ui_input_data;
	for (uint32_t type = IPT_UI_FIRST; type <= IPT_UI_LAST; type++)
	{
		const bool pressed = input_seq_pressed(machine, input_type_seq(machine, type, 0, SEQ_TYPE_STANDARD));
		if (!pressed || uidata->seqpressed[type] != SEQ_HELD_SINCE_RESET)
			uidata->seqpressed[type] = pressed ? SEQ_PRESSED : SEQ_RELEASED;
	}
	uidata->updates++;
}

bool ui_input_seq_awaited(running_machine *machine, const input_seq *seq)
{
	_ui_input_private *uidata = machine->ui_input_data;
	if (uidata == nullptr)
		return false;
	for (uint32_t type = IPT_UI_FIRST; type <= IPT_UI_LAST; type++)
	{
		// not tested since the update before the last: not acted on
		if (uidata->looked_at[type] == 0 || uidata->looked_at[type] < uidata->updates)
			continue;
		const input_seq *action = input_type_seq(machine, type, 0, SEQ_TYPE_STANDARD);
		if (input_seq_pressed(machine, action) && input_seq_any_plain_code(seq, [&](input_code code) {
			    return input_code_pressed(machine, code) &&
			           input_seq_any_plain_code(action, [code](input_code other) { return other == code; });
		    }))
			return true;
	}
	return false;
}

uint32_t ui_input_update_count(running_machine *machine)
{
	const _ui_input_private *uidata = machine->ui_input_data;
	return uidata != nullptr ? uidata->updates : 0;
}

void ui_input_look_at(running_machine *machine, int type)
{
	_ui_input_private *uidata = machine->ui_input_data;
	if (uidata != nullptr && type >= 0 && type < int(IPT_COUNT))
		uidata->looked_at[type] = uidata->updates + 1;
}

void ui_input_postpone_keys(running_machine *machine)
{
	_ui_input_private *uidata = machine->ui_input_data;
	if (uidata == nullptr)
		return;
	uidata->postponed = uidata->updates + 1;
	for (uint32_t type = IPT_UI_FIRST; type <= IPT_UI_LAST; type++)
		uidata->looked_at[type] = uidata->updates + 1;
}

bool ui_input_keys_postponed(running_machine *machine)
{
	const _ui_input_private *uidata = machine->ui_input_data;
	return uidata != nullptr && uidata->postponed != 0 && uidata->postponed >= uidata->updates;
}

/* ----- events ----- */

bool ui_input_push_event(running_machine *machine, ui_event event)
{
	_ui_input_private *uidata = machine->ui_input_data;
	if (uidata == nullptr)
		return false;

	{
		std::lock_guard<std::mutex> hold(uidata->mouse_lock);
		switch (event.event_type)
		{
			case UI_EVENT_MOUSE_MOVE:
				uidata->mouse_target = event.target;
				uidata->mouse_x = event.mouse_x;
				uidata->mouse_y = event.mouse_y;
				break;
			case UI_EVENT_MOUSE_LEAVE:
				if (uidata->mouse_target == event.target)
				{
					uidata->mouse_target = nullptr;
					uidata->mouse_x = -1;
					uidata->mouse_y = -1;
				}
				break;
			case UI_EVENT_MOUSE_DOWN: uidata->mouse_button = 1; break;
			case UI_EVENT_MOUSE_UP: uidata->mouse_button = 0; break;
			default: break;
		}
	}

	const int32_t end = uidata->events_end.load(std::memory_order_relaxed);
	if (ring_next(end) == uidata->events_start.load(std::memory_order_acquire))
		return false;
	uidata->events[end] = event;
	uidata->events_end.store(ring_next(end), std::memory_order_release);
	return true;
}

bool ui_input_pop_event(running_machine *machine, ui_event *event)
{
	_ui_input_private *uidata = machine->ui_input_data;
	const int32_t start = uidata->events_start.load(std::memory_order_relaxed);
	if (start == uidata->events_end.load(std::memory_order_acquire))
	{
		*event = ui_event{};
		return false;
	}
	*event = uidata->events[start];
	uidata->events_start.store(ring_next(start), std::memory_order_release);
	return true;
}

void ui_input_reset(running_machine *machine)
{
	_ui_input_private *uidata = machine->ui_input_data;
	// Emptied from the taker's side, so that a poster on another thread
	// never sees its end index moved under it.
	uidata->events_start.store(uidata->events_end.load(std::memory_order_acquire), std::memory_order_release);
	for (uint32_t type = IPT_UI_FIRST; type <= IPT_UI_LAST; type++)
	{
		uidata->seqpressed[type] = SEQ_HELD_SINCE_RESET;
		uidata->next_repeat[type] = 0;
	}
}

render_target *ui_input_find_mouse(running_machine *machine, int32_t *x, int32_t *y, int32_t *button)
{
	_ui_input_private *uidata = machine->ui_input_data;
	std::lock_guard<std::mutex> hold(uidata->mouse_lock);
	if (x != nullptr)
		*x = uidata->mouse_x;
	if (y != nullptr)
		*y = uidata->mouse_y;
	if (button != nullptr)
		*button = uidata->mouse_button;
	return uidata->mouse_target;
}

/* ----- action tests ----- */

bool ui_input_pressed(running_machine *machine, int type)
{
	return ui_input_pressed_repeat(machine, type, 0);
}

bool (*ui_input_pressed_hook)(running_machine *, int, int);

bool ui_input_pressed_repeat(running_machine *machine, int type, int speed)
{
	ui_input_look_at(machine, type);
	if (ui_input_pressed_hook != nullptr)
		return ui_input_pressed_hook(machine, type, speed);
	if (type < 0 || type >= int(IPT_COUNT))
		return false;
	_ui_input_private *uidata = machine->ui_input_data;
	if (uidata->seqpressed[type] != SEQ_PRESSED)
	{
		uidata->next_repeat[type] = 0;
		return false;
	}

	const osd_ticks_t now = osd_ticks_now();
	const osd_ticks_t ticks = speed > 0 ? osd_ticks_t(speed) * osd_ticks_rate() : 0;
	if (uidata->next_repeat[type] == 0)
	{
		uidata->next_repeat[type] = now + 3 * ticks / 60;
		// the keys of an action the interface takes are not the system's
		input_seq_take_pressed(machine, input_type_seq(machine, type, 0, SEQ_TYPE_STANDARD));
		return true;
	}
	// each repeat counts from the last one, not from now
	if (speed > 0 && now >= uidata->next_repeat[type])
	{
		uidata->next_repeat[type] += ticks / 60;
		return true;
	}
	return false;
}
