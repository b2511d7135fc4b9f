// uiinput.h - user-interface input: the pressed state of the UI actions,
// edge-triggered and auto-repeating tests on it, the mouse as the OS layer
// last reported it, and a ring of the OS layer's mouse and character events.
//
// Events are posted from the thread that owns the windows (the emulation
// thread, or the window thread) and taken on the emulation thread: the ring
// is single-producer single-consumer, its indices atomic, so it neither
// loses nor repeats events across the two. Everything else here runs on the
// emulation thread.
#pragma once

#include <cstdint>

class running_machine;
struct input_seq;
struct render_target;

enum ui_event_type
{
	UI_EVENT_NONE = 0,
	UI_EVENT_MOUSE_MOVE,
	UI_EVENT_MOUSE_LEAVE,
	UI_EVENT_MOUSE_DOWN,
	UI_EVENT_MOUSE_UP,
	UI_EVENT_MOUSE_DOUBLE_CLICK,
	UI_EVENT_CHAR
};

struct ui_event
{
	uint32_t       event_type;   // ui_event_type
	render_target *target;
	int32_t        mouse_x;
	int32_t        mouse_y;
	uint32_t       key;          // posters set 0; nobody reads it
	uint32_t       ch;           // code point of a character event
};

// Events the ring holds at most: one slot always stays free.
#define UI_EVENT_QUEUE_SIZE 128

// Starts UI input: the machine's state and the frame callback.
void ui_input_init(running_machine *machine);
// The frame callback: evaluates the sequence of every UI action.
void ui_input_frame_update(running_machine *machine);

// Posts an event and updates the mouse state by it (even when the ring is
// full). False when the ring is full or UI input is not started.
bool ui_input_push_event(running_machine *machine, ui_event event);
// Takes the oldest event; false, with the event cleared, when there is none.
bool ui_input_pop_event(running_machine *machine, ui_event *event);
// Empties the ring; every action must then be released before it triggers again.
void ui_input_reset(running_machine *machine);

// The target under the mouse (null for none); x, y and button through the
// pointers that are not null.
render_target *ui_input_find_mouse(running_machine *machine, int32_t *x, int32_t *y, int32_t *button);

// True once when the action becomes pressed.
bool ui_input_pressed(running_machine *machine, int type);
// True when it becomes pressed, again after 3 x speed / 60 s and then every
// speed / 60 s while held; speed 0 never repeats.
bool ui_input_pressed_repeat(running_machine *machine, int type, int speed);
// A UI action's keys that the interface acts on never reach the emulated
// system. The ports read the keys at every input poll (twice a frame); the
// interface sees an action at its first update after the frame update that
// found it pressed (ui_input_frame_update), and then takes the keys of an
// action it acted on (input_code_take). So a key just pressed waits for two
// frame updates when this says so: one of the sequence's pressed switches
// is a key of a pressed action that the interface looked at lately (tested
// it, or said ui_input_look_at). The interface acts first; a key it does
// not take reaches the system at most a frame late, and keys of actions the
// interface does not look at (its keys off, a menu's keys in game) at once.
bool ui_input_seq_awaited(running_machine *machine, const input_seq *seq);
// The frame updates counted since the start (ui_input_frame_update).
uint32_t ui_input_update_count(running_machine *machine);
// The interface looks at the action without the two tests above (a key it
// acts on while held).
void ui_input_look_at(running_machine *machine, int type);
// A menu that spent its update on an event (a typed character) leaves its
// keys to the next one: every action counts as looked at, and a key that
// waits for the interface waits that update longer.
void ui_input_postpone_keys(running_machine *machine);
// True when the keys were postponed at the last update or this one.
bool ui_input_keys_postponed(running_machine *machine);
// Tests: while set, answers both tests above in place of the UI's keys.
extern bool (*ui_input_pressed_hook)(running_machine *machine, int type, int speed);
