// ui.cpp - the user-interface state, text layout and boxes, the popup, the
// per-frame update, the message-box, in-game and position-prompt handlers,
// and the start-up screens with their texts.
#include "emu/ui.h"

#include "emu/cheat.h"
#include "emu/corehooks.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/rendfont.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/uigfx.h"
#include "emu/uiinput.h"
#include "emu/uimenu.h"
#include "emu/uislider.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "lib/util/unicode.h"
#include "osd/osdcore.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One instance serves the whole module. The message text and its background colour are shared by
// the message boxes, the start-up text and the popup, so whichever writes last decides what the
// others show.
struct ui_state
{
	running_machine *machine = nullptr;   // whose ui_init ran, until its exit
	render_font *font = nullptr;
	// Called once per frame by ui_update_and_render with handler_state. What it returns becomes
	// the new state, and -1 hands control back to handler_ingame.
	ui_handler   handler = handler_messagebox;
	int32_t      handler_state = 0;
	dynstr       messagebox_text{};
	uint32_t     messagebox_backcolor = UI_FILLCOLOR;
	// Tick time at which the popup stops being drawn; 0 means no popup.
	osd_ticks_t  popup_text_end = 0;
	int          popup_seconds = 0;
	int          showfps = 0;
	// End of a temporary speed display in ticks. Nonzero also counts as shown in ui_get_show_fps,
	// so ingame_keys sets it back to 0 once the time has passed.
	osd_ticks_t  showfps_end = 0;
	int          show_profiler = 0;
	// Set when a paused machine is let go for one step; the next ingame_keys call pauses it again
	// and clears this.
	int          single_step = 0;
	// Matters just for machines with a keyboard: while 0, ingame_keys ignores its keys other than
	// the toggle.
	int          ui_active = 0;
	int          use_natural_keyboard = 0;
	// Tells the next natural_keyboard call to discard the characters waiting in the queue.
	// ui_set_handler raises it on a change to handler_ingame.
	int          drop_queued_chars = 0;
	// One bit per entry of non_char_keys, rounded up to whole bytes: 39 keys need (39 + 7) / 8 = 5
	// bytes. A set bit means the key was already down at the last look.
	uint8_t      non_char_keys_down[(39 + 7) / 8] = {};
	ui_slider *  slider_list = nullptr;
	osd_ticks_t  last_startup_update = 0;
};

ui_state ui;

// The message text exists from the first use, machine or not.
dynstr *message()
{
	if (ui.messagebox_text.text == nullptr)
		dynstr_init(&ui.messagebox_text);
	return &ui.messagebox_text;
}

osd_ticks_t ticks_now()
{
	return osd_ticks_now();
}

osd_ticks_t ticks_per_second()
{
	osd_ticks_now();
	return osd_ticks_rate();
}

options_set *options()
{
	return get_core_options();
}

// Registered by ui_init. With machine cleared, ui_update_and_render returns at once, and the
// nulled font makes ui_get_line_height fall back to a height of 1 instead of reading freed memory.
void ui_exit(running_machine *)
{
	ui.machine = nullptr;
	if (ui.font != nullptr)
		render_font_free(ui.font);
	ui.font = nullptr;
}

// The keys the natural keyboard posts as codes rather than characters.
// clang-format off
const input_item_id non_char_keys[] = {
	ITEM_ID_ESC, ITEM_ID_F1, ITEM_ID_F2, ITEM_ID_F3, ITEM_ID_F4, ITEM_ID_F5, ITEM_ID_F6, ITEM_ID_F7, ITEM_ID_F8,
	ITEM_ID_F9, ITEM_ID_F10, ITEM_ID_F11, ITEM_ID_F12, ITEM_ID_NUMLOCK, ITEM_ID_0_PAD, ITEM_ID_1_PAD, ITEM_ID_2_PAD,
	ITEM_ID_3_PAD, ITEM_ID_4_PAD, ITEM_ID_5_PAD, ITEM_ID_6_PAD, ITEM_ID_7_PAD, ITEM_ID_8_PAD, ITEM_ID_9_PAD,
	ITEM_ID_DEL_PAD, ITEM_ID_PLUS_PAD, ITEM_ID_MINUS_PAD, ITEM_ID_INSERT, ITEM_ID_DEL, ITEM_ID_HOME, ITEM_ID_END,
	ITEM_ID_PGUP, ITEM_ID_PGDN, ITEM_ID_UP, ITEM_ID_DOWN, ITEM_ID_LEFT, ITEM_ID_RIGHT, ITEM_ID_PAUSE, ITEM_ID_CANCEL
};
// clang-format on
static_assert(sizeof(non_char_keys) / sizeof(non_char_keys[0]) == 39, "39 non-character keys");

// Level test: true for as long as the key is held, as needed for the shift keys; key_pressed_once
// is the variant for single presses.
bool key_pressed(running_machine *machine, input_item_id id)
{
	return input_code_pressed(machine, input_code_from_item_id(machine, id));
}

bool key_pressed_once(running_machine *machine, input_item_id id)
{
	return input_code_pressed_once(machine, input_code_from_item_id(machine, id));
}

// Characters after which a line may break.
bool breaks_after(unicode_char ch)
{
	// The hyphen, kana through the CJK ideographs, Hangul syllables and the compatibility
	// ideographs. A space is absent because ui_draw_text_full treats it apart: it breaks before a
	// space but after these.
	return ch == '-' || (ch >= 0x3040 && ch <= 0x9fff) || (ch >= 0xac00 && ch <= 0xd7af) ||
	       (ch >= 0xf900 && ch <= 0xfaff);
}

float char_width(unicode_char ch, float lineheight, float aspect)
{
	return render_font_get_char_width(ui.font, lineheight, aspect, ch);
}

// Decodes one character; -1 for an invalid sequence or the end.
int decode(unicode_char *ch, const char *s, const char *end)
{
	// Callers take any result of 0 or less as a stop, so running off the end and a bad sequence
	// need no separate handling.
	if (s >= end)
		return -1;
	return utf8_decode_char(ch, s, size_t(end - s));
}

// Posts the typed characters and the non-character keys to the emulated
// keyboard, leaving out what the interface took: the characters queued while
// another handler had the keys, those typed while a taken key is held, and
// the taken keys themselves.
void natural_keyboard(running_machine *machine)
{
	// Read once before the loop so that one decision covers the whole queue. The loop still pops
	// the events when dropping; left in the queue, they would be posted on a later frame.
	const bool drop = ui.drop_queued_chars || input_any_taken(machine);
	ui.drop_queued_chars = 0;
	ui_event event;
	while (ui_input_pop_event(machine, &event))
		if (event.event_type == UI_EVENT_CHAR && !drop)
			inputx_postc(machine, event.ch);

	for (size_t i = 0; i < sizeof(non_char_keys) / sizeof(non_char_keys[0]); i++)
	{
		const input_code code = input_code_from_item_id(machine, non_char_keys[i]);
		// Key 10 (F10), for example, is bit 2 (value 4) of byte 1.
		const uint8_t bit = uint8_t(1 << (i % 8));
		uint8_t &byte = ui.non_char_keys_down[i / 8];
		if (input_code_pressed(machine, code))
		{
			if (!(byte & bit))
			{
				// The bit is set even if the interface took the key. Otherwise a key still held
				// after it stopped being taken would look newly pressed and be posted late.
				byte |= bit;
				if (!input_code_taken(machine, code))
					inputx_postc(machine, unicode_char(0x100002 + code));
			}
		}
		else
			byte &= uint8_t(~bit);
	}
}

} // namespace

/* ----- start and end ----- */

int ui_init(running_machine *machine)
{
	// Sets up the state for one machine; the value returned is 0 on this one path. The first
	// handler is the plain message box, which stays up until something else sets another, as
	// ui_display_startup_screens does.
	add_exit_callback(machine, ui_exit);
	ui.machine = machine;
	ui.font = render_font_alloc("ui.bdf");
	ui_menu_init(machine);
	ui_gfx_init(machine);
	ui.single_step = 0;
	ui_set_handler(handler_messagebox, 0);
	ui.ui_active = 0;
	ui.showfps = 0;
	ui.showfps_end = 0;
	ui.show_profiler = 0;
	ui.popup_text_end = 0;
	ui.slider_list = nullptr;
	std::memset(ui.non_char_keys_down, 0, sizeof(ui.non_char_keys_down));
	ui.use_natural_keyboard = options_get_bool(options(), "natural");
	return 0;
}

render_font *ui_get_font()
{
	return ui.font;
}

// Replaces characters the font lacks with words or code points: without an arrow glyph 0x2192
// becomes "Right", and a missing 0x00E9 becomes "U+00E9". The result is either text itself or the
// buffer of out, so it lasts no longer than whichever of them it points into.
const char *ui_readable_text(const render_font *font, const char *text, dynstr *out)
{
	static const struct { unicode_char code; const char *name; } spelt[] = {
		{ 0x2190, "Left" }, { 0x2191, "Up" }, { 0x2192, "Right" }, { 0x2193, "Down" }, { 0x03c0, "Pi" },
	};
	// The validity test also guards the loop below, which advances by the decoded length and would
	// not move forward properly on a bad sequence.
	if (font == nullptr || !utf8_is_valid_string(text))
		return text;
	dynstr_copy_cstr(out, "");
	for (const char *ptr = text; *ptr != 0;)
	{
		unicode_char ch;
		const int length = utf8_decode_char(&ch, ptr, std::strlen(ptr));
		if (render_font_has_char(font, ch))
			dynstr_catprintf(out, "%.*s", length, ptr);
		else
		{
			const char *name = nullptr;
			for (const auto &s : spelt)
				if (s.code == ch)
					name = s.name;
			if (name != nullptr)
				dynstr_catprintf(out, "%s", name);
			else
				dynstr_catprintf(out, "U+%04X", unsigned(ch));
		}
		ptr += length;
	}
	return dynstr_text(out);
}

// Builds one frame of the interface: dimming, cheat text, the current handler, then the popup. It
// does nothing for a machine other than the one ui_init recorded.
void ui_update_and_render(running_machine *machine, render_container *container)
{
	if (container == nullptr || ui.machine != machine)
		return;
	render_container_empty(container);

	if (machine_get_phase(machine) > MACHINE_PHASE_INIT && (ui.single_step || machine_is_paused(machine)))
	{
		// Black at an opacity opposite to the brightness: 0.5 gives int(127.5) = 127, thus colour
		// 0x7f000000. A brightness well above 1 gives a negative alpha and no quad; one below 0
		// can pass 255 and is drawn as solid black.
		const int alpha = int((1.0f - options_get_float(options(), "pause_brightness")) * 255.0f);
		if (ui_menu_is_force_game_select() || alpha > 255)
			render_container_add_quad(container, 0.0f, 0.0f, 1.0f, 1.0f, ARGB_BLACK, nullptr,
			                          prim_flag_blend(BLEND_ALPHA));
		else if (alpha >= 0)
			render_container_add_quad(container, 0.0f, 0.0f, 1.0f, 1.0f, uint32_t(alpha) << 24, nullptr,
			                          prim_flag_blend(BLEND_ALPHA));
	}

	cheat_render_text(machine, container);

	// Until the final configuration pass the ports hold no settings: the
	// handlers that read them wait, and only the message box shows.
	const _input_port_private *ports = machine->input_port_data;
	// The returned state replaces handler_state even if the handler has just called
	// ui_set_handler, so a handler that switches must return the state it set. In the fallback the
	// result is dropped, leaving the waiting handler and its state as they were.
	if (ports != nullptr && ports->safe_to_read)
		ui.handler_state = (*ui.handler)(machine, container, ui.handler_state);
	else
		handler_messagebox(machine, container, 0);

	// Comes after the handler, so a popup that the handler raised shows in the same frame.
	if (ticks_now() < ui.popup_text_end)
		ui_draw_text_box(container, dynstr_text(message()), JUSTIFY_CENTER, 0.5f, 0.9f, ui.messagebox_backcolor);
	else
		ui.popup_text_end = 0;

	// A handler ends itself by returning -1. Going through ui_set_handler also discards the
	// characters typed while it ran.
	if (ui.handler_state == -1)
		ui_set_handler(handler_ingame, 0);
}

/* ----- messages ----- */

void ui_set_startup_text(running_machine *machine, const char *text, int force)
{
	// The text is stored before either early return, so a call that draws nothing still leaves it
	// for the next frame that shows the message.
	dynstr_copy_cstr(message(), text);
	ui.messagebox_backcolor = UI_FILLCOLOR;
	if (ui.machine != machine)
		return;

	const osd_ticks_t now = ticks_now();
	// Unforced calls redraw at most four times a second: at 1,000,000 ticks per second, one within
	// 250,000 ticks of the last redraw is skipped.
	if (!force && now - ui.last_startup_update < ticks_per_second() / 4)
		return;
	ui.last_startup_update = now;
	if (options_get_bool(options(), "disable_loading_patch"))
		video_frame_update(machine, 0);
	else
		video_frame_update_startup(machine, 0);
}

// Formats into the shared message text, so it also replaces the text of a message box that is up.
// With 0 seconds the end is the current tick and the popup does not show.
void ui_popup_time(int seconds, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	dynstr_vprintf(message(), format, args);
	va_end(args);
	ui.messagebox_backcolor = UI_FILLCOLOR;
	ui.popup_seconds = seconds;
	ui.popup_text_end = ticks_now() + osd_ticks_t(seconds) * ticks_per_second();
}

const char *ui_popup_text()
{
	return dynstr_text(message());
}

int ui_popup_seconds()
{
	return ui.popup_seconds;
}

dynstr *ui_message_text()
{
	return message();
}

void ui_show_fps_temp(double seconds)
{
	// Leaves a permanent display alone. Repeated calls move the end forward, which keeps the speed
	// visible while fast forward is held.
	if (!ui.showfps)
		ui.showfps_end = ticks_now() + osd_ticks_t(seconds * double(ticks_per_second()));
}

void ui_set_show_fps(int show)
{
	ui.showfps = show;
	if (!show)
	{
		ui.showfps = 0;
		ui.showfps_end = 0;
	}
}

// True for the temporary display too. The end time is cleared by ingame_keys, so while another
// handler runs this can stay true past that time.
int ui_get_show_fps()
{
	return ui.showfps || ui.showfps_end != 0;
}

void ui_set_show_profiler(int show)
{
	ui.show_profiler = show ? 1 : 0;
}

int ui_get_show_profiler()
{
	return ui.show_profiler;
}

/* ----- handlers ----- */

void ui_show_menu()
{
	ui_set_handler(ui_menu_ui_handler, 0);
}

int ui_is_menu_active()
{
	return ui.handler == ui_menu_ui_handler;
}

ui_handler ui_get_handler()
{
	return ui.handler;
}

int32_t ui_get_handler_state()
{
	return ui.handler_state;
}

// Takes effect at the next handler call. Setting handler_ingame while it is already current leaves
// the queued characters alone.
void ui_set_handler(ui_handler handler, int32_t state)
{
	// characters typed while another handler had the keys were the
	// interface's: the natural keyboard does not post them
	if (handler != ui.handler && handler == handler_ingame)
		ui.drop_queued_chars = 1;
	ui.handler = handler;
	ui.handler_state = state;
}

ui_slider *ui_get_slider_list()
{
	return ui.slider_list;
}

void ui_set_slider_list(ui_slider *list)
{
	ui.slider_list = list;
}

int ui_get_use_natural_keyboard(running_machine *)
{
	return ui.use_natural_keyboard;
}

void ui_set_use_natural_keyboard(running_machine *, int use_natural_keyboard)
{
	ui.use_natural_keyboard = use_natural_keyboard;
}

int ui_get_ui_active()
{
	return ui.ui_active;
}

// The clipboard text belongs to the caller and is released with free; a null result means there is
// nothing to paste.
void ui_paste(running_machine *machine)
{
	char *text = osd_get_clipboard_text();
	if (text != nullptr)
	{
		inputx_post_utf8(machine, text);
		std::free(text);
	}
}

// Returns its state unchanged, so it does not close by itself.
int32_t handler_messagebox(running_machine *, render_container *container, int32_t state)
{
	ui_draw_text_box(container, dynstr_text(message()), JUSTIFY_LEFT, 0.5f, 0.5f, ui.messagebox_backcolor);
	return state;
}

// Needs two steps on separate frames: state 0 waits for O or left, state 1 for K or right, and
// then -1 closes the box. Cancel instead schedules the machine's exit.
int32_t handler_messagebox_ok(running_machine *machine, render_container *container, int32_t state)
{
	ui_draw_text_box(container, dynstr_text(message()), JUSTIFY_LEFT, 0.5f, 0.5f, ui.messagebox_backcolor);
	if (state == 0)
	{
		if (key_pressed_once(machine, ITEM_ID_O) || ui_input_pressed(machine, IPT_UI_LEFT))
			return 1;
	}
	else if (state == 1)
	{
		if (key_pressed_once(machine, ITEM_ID_K) || ui_input_pressed(machine, IPT_UI_RIGHT))
			return -1;
	}
	if (ui_input_pressed(machine, IPT_UI_CANCEL))
	{
		machine_schedule_exit(machine);
		return -1;
	}
	return state;
}

int32_t handler_messagebox_anykey(running_machine *machine, render_container *container, int32_t state)
{
	ui_draw_text_box(container, dynstr_text(message()), JUSTIFY_LEFT, 0.5f, 0.5f, ui.messagebox_backcolor);
	// Tested before the poll below, because the cancel key is itself a switch and would otherwise
	// just close the box.
	if (ui_input_pressed(machine, IPT_UI_CANCEL))
	{
		machine_schedule_exit(machine);
		return -1;
	}
	if (input_code_poll_switches(machine, false) != INPUT_CODE_INVALID)
		return -1;
	return state;
}

// The image devices' status display, once per frame; none without a media core.
static void display_image_status(running_machine *machine)
{
	if (corehooks.image_display_status_all != nullptr)
		corehooks.image_display_status_all(machine);
}

static int32_t ingame_keys(running_machine *machine, render_container *container);

// The keys of the interface first, so that the natural keyboard leaves out
// what they took.
int32_t handler_ingame(running_machine *machine, render_container *container, int32_t)
{
	const int32_t result = ingame_keys(machine, container);
	if (ui.use_natural_keyboard && machine_get_phase(machine) == MACHINE_PHASE_RUNNING)
		natural_keyboard(machine);
	return result;
}

// Runs the interface keys for one frame. Where it switches to another handler it returns the same
// state it gave ui_set_handler, because ui_update_and_render overwrites the stored state with the
// return value.
static int32_t ingame_keys(running_machine *machine, render_container *container)
{
	const bool paused = machine_is_paused(machine);

	if (ui.showfps || ticks_now() < ui.showfps_end)
		ui_draw_text_full(container, video_get_speed_text(machine), 0.0f, 0.0f, 1.0f, JUSTIFY_RIGHT, WRAP_WORD,
		                  DRAW_OPAQUE, ARGB_WHITE, ARGB_BLACK, nullptr, nullptr);
	else
		ui.showfps_end = 0;

	// There is no profiler: its text is empty.
	if (ui.show_profiler)
		ui_draw_text_full(container, "", 0.0f, 0.0f, 1.0f, JUSTIFY_LEFT, WRAP_WORD, DRAW_OPAQUE, ARGB_WHITE,
		                  ARGB_BLACK, nullptr, nullptr);

	// The second half of a single step: the pause key released the machine on an earlier call, and
	// this stops it again.
	if (ui.single_step)
	{
		machine_set_pause(machine, 1);
		ui.single_step = 0;
	}

	const bool has_keyboard = input_machine_has_keyboard(machine);
	// Taken before the toggle key is read, so a toggle governs the other keys from the next frame
	// on. Machines without a keyboard are not affected by ui_active.
	const bool ui_disabled = has_keyboard && !ui.ui_active;

	if (has_keyboard && ui_input_pressed(machine, IPT_UI_TOGGLE_UI))
	{
		ui.ui_active = !ui.ui_active;
		ui_popup_time(2, "%s\n%s\n%s\n%s\n%s\n%s\n", "Keyboard Emulation Status", "-------------------------",
		              ui.ui_active ? "Mode: PARTIAL Emulation" : "Mode: FULL Emulation",
		              ui.ui_active ? "UI:   Enabled" : "UI:   Disabled", "-------------------------",
		              "**Use ScrLock to toggle**");
	}

	if (ui_disabled)
	{
		// Drawn here as well because this path returns before the call further down; each path
		// draws it once.
		display_image_status(machine);
		return 1;
	}

	if (ui_input_pressed(machine, IPT_UI_PASTE))
		ui_paste(machine);

	display_image_status(machine);

	// Exit is scheduled, not immediate, so the remaining keys are still handled in this frame.
	if (ui_input_pressed(machine, IPT_UI_CANCEL))
		machine_schedule_exit(machine);

	if (ui_input_pressed(machine, IPT_UI_CONFIGURE))
	{
		ui_set_handler(ui_menu_ui_handler, 0);
		return 0;
	}

	if (!(machine->debug_flags & DEBUG_FLAG_ENABLED) && ui_input_pressed(machine, IPT_UI_ON_SCREEN_DISPLAY))
	{
		ui_set_handler(ui_slider_ui_handler, 1);
		return 1;
	}

	if (ui_input_pressed(machine, IPT_UI_RESET_MACHINE))
		machine_schedule_hard_reset(machine);
	if (ui_input_pressed(machine, IPT_UI_SOFT_RESET))
		machine_schedule_soft_reset(machine);

	if (ui_input_pressed(machine, IPT_UI_SHOW_GFX))
	{
		if (!paused)
			machine_set_pause(machine, 1);
		// The state records whether the machine was already paused: 1 if it was, 0 if the pause
		// was made here.
		ui_set_handler(ui_gfx_ui_handler, paused ? 1 : 0);
		return paused ? 1 : 0;
	}

	// State 2 asks handler_load_save to save and state 1 to load. The machine is paused while the
	// prompt is up, and the prompt resumes it when it closes.
	if (ui_input_pressed(machine, IPT_UI_SAVE_STATE))
	{
		machine_set_pause(machine, 1);
		ui_set_handler(handler_load_save, 2);
		return 2;
	}
	if (ui_input_pressed(machine, IPT_UI_LOAD_STATE))
	{
		machine_set_pause(machine, 1);
		ui_set_handler(handler_load_save, 1);
		return 1;
	}

	if (ui_input_pressed(machine, IPT_UI_SNAPSHOT))
		video_save_active_screen_snapshots(machine);

	if (ui_input_pressed(machine, IPT_UI_PAUSE))
	{
		// Pause with a shift key on a paused machine lets it run until the next ingame_keys call;
		// without shift, or when running, pause simply toggles.
		if (paused && (key_pressed(machine, ITEM_ID_LSHIFT) || key_pressed(machine, ITEM_ID_RSHIFT)))
		{
			ui.single_step = 1;
			machine_set_pause(machine, 0);
		}
		else
			machine_set_pause(machine, !machine_is_paused(machine));
	}

	if (ui_input_pressed(machine, IPT_UI_TOGGLE_CHEAT))
		cheat_set_global_enable(machine, !cheat_get_global_enable(machine));

	if (ui_input_pressed(machine, IPT_UI_RECORD_MOVIE))
	{
		if (video_mng_is_movie_active(machine))
		{
			video_mng_end_recording(machine);
			popup_message("REC STOP");
		}
		else
		{
			video_mng_begin_recording(machine, nullptr);
			popup_message("REC START");
		}
	}

	if (ui_input_pressed(machine, IPT_UI_SHOW_PROFILER))
		ui_set_show_profiler(!ui_get_show_profiler());

	if (ui_input_pressed(machine, IPT_UI_SHOW_FPS))
	{
		// Either form of display counts as on, so one press hides a temporary display instead of
		// making it permanent.
		if (ui.showfps || ui.showfps_end != 0)
		{
			ui.showfps = 0;
			ui.showfps_end = 0;
		}
		else
			ui.showfps = 1;
	}

	// Steps through -1 to MAX_FRAMESKIP as a ring: one above the maximum wraps to -1, and the
	// decrease below wraps from -1 to the maximum.
	if (ui_input_pressed(machine, IPT_UI_FRAMESKIP_INC))
	{
		int newframeskip = video_get_frameskip() + 1;
		if (newframeskip > MAX_FRAMESKIP)
			newframeskip = -1;
		video_set_frameskip(newframeskip);
		ui_show_fps_temp(2.0);
	}
	if (ui_input_pressed(machine, IPT_UI_FRAMESKIP_DEC))
	{
		int newframeskip = video_get_frameskip() - 1;
		if (newframeskip < -1)
			newframeskip = MAX_FRAMESKIP;
		video_set_frameskip(newframeskip);
		ui_show_fps_temp(2.0);
	}

	if (ui_input_pressed(machine, IPT_UI_THROTTLE))
		video_set_throttle(!video_get_throttle());

	ui_input_look_at(machine, IPT_UI_FAST_FORWARD);
	// Tests whether the key is held, not newly pressed, and the setting is rewritten on each pass
	// that gets here, so letting go turns fast forward off.
	if (input_type_pressed(machine, IPT_UI_FAST_FORWARD, 0))
	{
		// Marks the held keys as taken so that natural_keyboard, which runs after this, does not
		// post them to the emulated machine.
		input_seq_take_pressed(machine, input_type_seq(machine, IPT_UI_FAST_FORWARD, 0, SEQ_TYPE_STANDARD));
		video_set_fastforward(1);
		ui_show_fps_temp(0.5);
	}
	else
		video_set_fastforward(0);

	return 0;
}

// State 1 loads, state 2 saves and 0 does nothing. It keeps its state until a slot key or cancel
// is pressed; both resume the machine and return -1.
int32_t handler_load_save(running_machine *machine, render_container *container, int32_t state)
{
	if (state == 0)
		return 0;

	ui_draw_text_box(container, state == 2 ? "Select position to save to" : "Select position to load from",
	                 JUSTIFY_LEFT, 0.5f, 0.5f, UI_FILLCOLOR);

	if (ui_input_pressed(machine, IPT_UI_CANCEL))
	{
		popup_message(state == 2 ? "Save cancelled" : "Load cancelled");
		machine_set_pause(machine, 0);
		return -1;
	}

	// the slot's key is the interface's: the system does not see it
	char file = 0;
	input_item_id slotkey = ITEM_ID_INVALID;
	// The search does not stop at the first hit, so the last key wins: A and C pressed in the same
	// frame choose 'c'. The arithmetic relies on the item ids from A to Z being consecutive, and
	// likewise for both digit ranges.
	for (int id = ITEM_ID_A; id <= ITEM_ID_Z; id++)
		if (key_pressed_once(machine, input_item_id(id)))
			file = char('a' + (id - ITEM_ID_A)), slotkey = input_item_id(id);
	if (file == 0)
		for (int id = ITEM_ID_0; id <= ITEM_ID_9; id++)
			if (key_pressed_once(machine, input_item_id(id)))
				file = char('0' + (id - ITEM_ID_0)), slotkey = input_item_id(id);
	// Keypad digits name the same slots as the main row: 7 on either gives '7'. They are looked at
	// when no letter or main-row digit was pressed.
	if (file == 0)
		for (int id = ITEM_ID_0_PAD; id <= ITEM_ID_9_PAD; id++)
			if (key_pressed_once(machine, input_item_id(id)))
				file = char('0' + (id - ITEM_ID_0_PAD)), slotkey = input_item_id(id);
	if (file == 0)
		return state;
	input_code_take(machine, input_code_from_item_id(machine, slotkey));

	const char filename[2] = { file, 0 };
	if (state == 2)
	{
		popup_message("Save to position %c", file);
		machine_schedule_save(machine, filename);
	}
	else
	{
		popup_message("Load from position %c", file);
		machine_schedule_load(machine, filename);
	}
	machine_set_pause(machine, 0);
	return -1;
}

/* ----- text and boxes ----- */

float ui_get_line_height()
{
	const int32_t raw_font_pixel_height = ui.font != nullptr ? ui.font->height : 1;
	int32_t target_pixel_height = 480;
	render_target *target = render_get_ui_target();
	if (target != nullptr)
		render_target_get_bounds(target, nullptr, &target_pixel_height, nullptr);
	// Keeps the divisions below from dividing by zero.
	if (target_pixel_height <= 0)
		target_pixel_height = 1;

	const float one_to_one_line_height = float(raw_font_pixel_height) / float(target_pixel_height);
	float scale_factor = UI_TARGET_FONT_HEIGHT / one_to_one_line_height;

	// Fonts of 24 pixels or more may scale freely, but the line is cut to whole pixels: if the
	// wanted height comes to 25.6 pixels, the line becomes 25.
	if (raw_font_pixel_height >= 24)
	{
		const float height = scale_factor * one_to_one_line_height * float(target_pixel_height);
		scale_factor = float(int(height)) / (one_to_one_line_height * float(target_pixel_height));
	}
	else if (scale_factor > 1.0f)
		scale_factor = std::floor(scale_factor);
	else if (one_to_one_line_height < UI_MAX_FONT_HEIGHT || raw_font_pixel_height < 12)
		scale_factor = 1.0f;

	// Smaller fonts enlarge by whole factors, so 2.7 becomes 2 and a 16-pixel font is drawn 32
	// high. They shrink just when the font has at least 12 pixels and its natural height reaches
	// UI_MAX_FONT_HEIGHT.
	return scale_factor * one_to_one_line_height;
}

float ui_get_char_width(uint32_t ch)
{
	return render_font_get_char_width(ui.font, ui_get_line_height(), render_get_ui_aspect(), ch);
}

float ui_get_string_width(const char *s)
{
	return render_font_get_utf8_string_width(ui.font, ui_get_line_height(), render_get_ui_aspect(), s);
}

void ui_draw_outlined_box(render_container *container, float x0, float y0, float x1, float y1, uint32_t backcolor)
{
	const uint32_t flags = prim_flag_blend(BLEND_ALPHA);
	// The fill goes into the container before the four border lines, which run round the box from
	// the top left corner.
	render_container_add_quad(container, x0, y0, x1, y1, backcolor, nullptr, flags);
	render_container_add_line(container, x0, y0, x1, y0, UI_LINE_WIDTH, UI_BORDER_COLOR, flags);
	render_container_add_line(container, x1, y0, x1, y1, UI_LINE_WIDTH, UI_BORDER_COLOR, flags);
	render_container_add_line(container, x1, y1, x0, y1, UI_LINE_WIDTH, UI_BORDER_COLOR, flags);
	render_container_add_line(container, x0, y1, x0, y0, UI_LINE_WIDTH, UI_BORDER_COLOR, flags);
}

void ui_draw_text(render_container *container, const char *buf, float x, float y)
{
	// Wraps at the right edge of the screen, where the coordinate is 1. At x of 1 or more no width
	// is left and nothing is drawn.
	ui_draw_text_full(container, buf, x, y, 1.0f - x, JUSTIFY_LEFT, WRAP_WORD, DRAW_NORMAL, UI_TEXT_COLOR,
	                  UI_TEXT_BG_COLOR, nullptr, nullptr);
}

// Lays out text line by line: measure until the width is exceeded, step back to a break, then draw
// from linestart to s. With DRAW_NONE it just measures, as ui_draw_text_box does in its first
// pass.
void ui_draw_text_full(render_container *container, const char *origs, float x, float y, float origwrapwidth,
                       int justify, int wrap, int draw, uint32_t fgcolor, uint32_t bgcolor, float *totalwidth,
                       float *totalheight)
{
	const float lineheight = ui_get_line_height();
	const float aspect = render_get_ui_aspect();
	const char *ends = origs + std::strlen(origs);
	float wrapwidth = origwrapwidth;
	const char *s = origs;
	float cury = y;
	float maxwidth = 0.0f;
	const uint32_t flags = prim_flag_blend(BLEND_ALPHA);

	// A width of 0 or less returns before the totals are written, so callers that read them must
	// initialise them first.
	if (wrap == WRAP_NEVER)
		wrapwidth = 1000000.0f;
	else if (wrapwidth <= 0.0f)
		return;

	while (*s != 0)
	{
		int line_justify = justify;
		unicode_char schar;

		int scharcount = decode(&schar, s, ends);
		if (scharcount <= 0)
			break;
		// A tab at the start of a line is dropped and centres that line alone; the next one goes
		// back to the caller's justification.
		if (schar == '\t')
		{
			s += scharcount;
			line_justify = JUSTIFY_CENTER;
		}

		const char *linestart = s;
		const char *lastbreak = nullptr;
		float lastbreak_width = 0.0f;
		float curwidth = 0.0f;

		// Ends with s behind the character that went over. With characters 0.25 wide and a width
		// of 1, "ab cd" reaches 1.25 after d, falls back to the space at width 0.5 and draws "ab";
		// "cd" forms the next line.
		while (*s != 0 && curwidth <= wrapwidth)
		{
			// A decoding error ends the line here and the layout at the next.
			scharcount = decode(&schar, s, ends);
			if (scharcount <= 0)
				break;
			if (schar == '\n')
				break;
			const float chwidth = char_width(schar, lineheight, aspect);
			if (schar == ' ')
			{
				// Recorded before the space's width is added, so trailing spaces do not count in
				// centring or right alignment at a wrap.
				lastbreak = s;
				lastbreak_width = curwidth;
			}
			curwidth += chwidth;
			s += scharcount;
			// The character stays on this line, so the break is valid just when it still fits.
			if (breaks_after(schar) && curwidth <= wrapwidth)
			{
				lastbreak = s;
				lastbreak_width = curwidth;
			}
		}

		const bool overflowed = curwidth > wrapwidth;
		if (overflowed)
		{
			if (wrap == WRAP_WORD)
			{
				if (lastbreak != nullptr)
				{
					s = lastbreak;
					curwidth = lastbreak_width;
				}
				else
				{
					// Give back the last character, but keep one per line
					// so that a width narrower than a character still ends.
					const char *prev = utf8_previous_char(s);
					if (prev > linestart)
					{
						decode(&schar, prev, ends);
						curwidth -= char_width(schar, lineheight, aspect);
						s = prev;
					}
				}
			}
			else if (wrap == WRAP_TRUNCATE)
			{
				// Makes room for three dots, then drops characters from the end. With characters
				// and dots 0.25 wide and a width of 2, overflow comes at 2.25, the dots make it 3,
				// and four characters go, leaving five and the dots. The width includes the dots,
				// so alignment and background cover them.
				curwidth += 3.0f * char_width('.', lineheight, aspect);
				while (curwidth > wrapwidth && s > linestart)
				{
					s = utf8_previous_char(s);
					decode(&schar, s, ends);
					curwidth -= char_width(schar, lineheight, aspect);
				}
			}
		}

		// Aligned within origwrapwidth, since wrapwidth is a huge stand-alone limit under
		// WRAP_NEVER and would throw the text far off screen.
		float curx = x;
		if (line_justify == JUSTIFY_CENTER)
			curx += (origwrapwidth - curwidth) * 0.5f;
		else if (line_justify == JUSTIFY_RIGHT)
			curx += origwrapwidth - curwidth;

		if (curwidth > maxwidth)
			maxwidth = curwidth;

		// The background is as wide as this line's text, not the full wrap width, and is added
		// before the characters so that they lie over it.
		if (draw == DRAW_OPAQUE)
			render_container_add_quad(container, curx, cury, curx + curwidth, cury + lineheight, bgcolor, nullptr,
			                          flags);

		for (const char *p = linestart; p < s;)
		{
			unicode_char linechar;
			const int count = decode(&linechar, p, ends);
			if (count <= 0)
				break;
			if (draw != DRAW_NONE)
				render_container_add_char(container, curx, cury, lineheight, aspect, fgcolor, ui.font,
				                          uint16_t(linechar));
			curx += char_width(linechar, lineheight, aspect);
			p += count;
		}

		// This mode and WRAP_NEVER stop after one line, before cury advances, so the reported
		// total height is 0 for both.
		if (wrap == WRAP_TRUNCATE)
		{
			if (overflowed && draw != DRAW_NONE)
				for (int i = 0; i < 3; i++)
				{
					render_container_add_char(container, curx, cury, lineheight, aspect, fgcolor, ui.font, '.');
					curx += char_width('.', lineheight, aspect);
				}
			break;
		}
		if (wrap == WRAP_NEVER)
			break;

		cury += lineheight;
		// After a newline exactly one character is skipped, which keeps blank lines; one at the
		// very end adds no line. After a wrap the whole run of white space goes, newlines
		// included. The cast is needed because isspace is undefined for negative char values.
		if (*s == '\n')
			s++;
		else
			while (*s != 0 && std::isspace(static_cast<unsigned char>(*s)))
				s++;
	}

	if (totalwidth != nullptr)
		*totalwidth = maxwidth;
	if (totalheight != nullptr)
		*totalheight = cury - y;
}

// Measures the text first, then places the box around it and draws the text again with the
// measured width as its wrap width, so justification is relative to the box. Empty text yields a
// box with borders and no text.
void ui_draw_text_box(render_container *container, const char *text, int justify, float xpos, float ypos,
                      uint32_t backcolor)
{
	const float lineheight = ui_get_line_height();
	float target_width = 0.0f, target_height = 0.0f;
	ui_draw_text_full(container, text, 0, 0, 1.0f - 2.0f * UI_BOX_LR_BORDER, justify, WRAP_WORD, DRAW_NONE, 0, 0,
	                  &target_width, &target_height);
	// Limits the box to whole lines: with 0.95 of room and lines of 0.1, the height becomes 0.9.
	if (target_height > 1.0f - 2.0f * UI_BOX_TB_BORDER)
		target_height = std::floor((1.0f - 2.0f * UI_BOX_TB_BORDER) / lineheight) * lineheight;

	float target_x = xpos - 0.5f * target_width;
	if (target_x < UI_BOX_LR_BORDER)
		target_x = UI_BOX_LR_BORDER;
	// Applied after the left limit. For a text no wider than the wrap width above, moving it left
	// here cannot push it past that limit again.
	if (target_x + target_width + UI_BOX_LR_BORDER > 1.0f)
		target_x = 1.0f - UI_BOX_LR_BORDER - target_width;
	float target_y = ypos - 0.5f * target_height;
	if (target_y < UI_BOX_TB_BORDER)
		target_y = UI_BOX_TB_BORDER;
	if (target_y + target_height + UI_BOX_TB_BORDER > 1.0f)
		target_y = 1.0f - UI_BOX_TB_BORDER - target_height;

	ui_draw_outlined_box(container, target_x - UI_BOX_LR_BORDER, target_y - UI_BOX_TB_BORDER,
	                     target_x + target_width + UI_BOX_LR_BORDER, target_y + target_height + UI_BOX_TB_BORDER,
	                     backcolor);
	ui_draw_text_full(container, text, target_x, target_y, target_width, justify, WRAP_WORD, DRAW_NORMAL,
	                  UI_TEXT_COLOR, UI_TEXT_BG_COLOR, nullptr, nullptr);
}

// Copies as much of src as fits with the terminator without splitting a character. With size 5, a
// one-byte letter followed by two two-byte ones copies 3 bytes, as the next character would need 5
// of the 4 available. The buffers must not overlap.
void ui_copy_whole_chars(char *dest, size_t size, const char *src)
{
	if (size == 0)
		return;
	size_t len = 0;
	const size_t srclen = std::strlen(src);
	while (len < srclen)
	{
		unicode_char ch;
		int count = utf8_decode_char(&ch, src + len, srclen - len);
		// An invalid byte counts as one and is copied unchanged, so the loop still moves forward.
		if (count <= 0)
			count = 1;
		if (len + size_t(count) > size - 1)
			break;
		len += size_t(count);
	}
	std::memcpy(dest, src, len);
	dest[len] = 0;
}

/* ----- start-up screens ----- */

namespace {

// The flags that bring up the known-problems text. Each has its own line in
// ui_build_warnings_text; a flag added here without one would show the heading with no reason
// under it.
#define WARNING_FLAGS (GAME_NOT_WORKING | GAME_UNEMULATED_PROTECTION | GAME_WRONG_COLORS | GAME_IMPERFECT_COLORS | \
                       GAME_NO_SOUND | GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS | GAME_NO_COCKTAIL |        \
                       GAME_REQUIRES_ARTWORK)

static_assert(WARNING_FLAGS == 0x47f8, "warning flags");

// A device's type for grouping: a CPU's core, a sound chip's type.
const void *group_type(running_device *device)
{
	// The pointers serve as identities to compare, not to read through. Two CPUs match when they
	// use the same core, whatever their device entries are.
	if (device->devclass == DEVICE_CLASS_CPU)
		return reinterpret_cast<const void *>(
			static_cast<const cpu_config *>(device->baseconfig->inline_config)->core_info);
	if (device->devclass == DEVICE_CLASS_SOUND_CHIP)
		return reinterpret_cast<const void *>(sound_get_type(device->baseconfig));
	return reinterpret_cast<const void *>(device->type);
}

uint32_t device_clock(running_device *device)
{
	return device->devclass == DEVICE_CLASS_CPU ? cpu_clock_rate(device) : device->clock;
}

// The devices of one class, consecutive equal ones counted once.
void append_device_groups(dynstr *str, running_machine *machine, uint32_t devclass)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (device->devclass != devclass)
			continue;
		const uint32_t clock = device_clock(device);
		int count = 1;
		running_device *next = device->next;
		// A run ends at the first device that differs in class, type or clock, so equal chips with
		// another device between them are listed separately. Moving device along makes the outer
		// loop continue behind the run.
		while (next != nullptr && next->devclass == devclass && group_type(next) == group_type(device) &&
		       device_clock(next) == clock)
		{
			count++;
			device = next;
			next = next->next;
		}
		if (count > 1)
			dynstr_catprintf(str, "%d\xc3\x97", count);
		dynstr_catprintf(str, "%s", running_device_name(device));
		// A sound chip without a clock gets its name alone, while a CPU at 0 falls through to
		// 0.000 kHz. Other examples: 3579545 prints as 3.579545 MHz and 894886 as 894.886 kHz.
		if (clock == 0 && devclass == DEVICE_CLASS_SOUND_CHIP)
			dynstr_catprintf(str, "\n");
		else if (clock >= 1000000)
			dynstr_catprintf(str, " %d.%06d\xc2\xa0MHz\n", int(clock / 1000000), int(clock % 1000000));
		else
			dynstr_catprintf(str, " %d.%03d\xc2\xa0kHz\n", int(clock / 1000), int(clock % 1000));
	}
}

bool has_devices(running_machine *machine, uint32_t devclass)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == devclass)
			return true;
	return false;
}

} // namespace

// Builds the text in the shared message, so the box can show it directly and any earlier message
// is lost. An empty result means there is nothing to warn about, which ui_display_startup_screens
// tests for.
const char *ui_build_warnings_text(running_machine *machine)
{
	dynstr *str = message();
	dynstr_copy_cstr(str, "");
	const int warnings = romload_warning_count(machine);
	const game_driver *drv = machine->gamedrv;
	const uint32_t flags = drv->flags;

	if (warnings == 0 && !(flags & WARNING_FLAGS))
		return dynstr_text(str);

	if (warnings > 0)
	{
		dynstr_catprintf(str, "One or more ROMs/CHDs for this game are incorrect. The system may not run correctly.\n");
		if (!(flags & WARNING_FLAGS))
		{
			dynstr_catprintf(str, "\n\nType OK or move the joystick left then right to continue");
			return dynstr_text(str);
		}
		dynstr_catprintf(str, "\n");
	}

	dynstr_catprintf(str, "There are known problems with this system\n\n");
	// Added just when there is a flagged problem; a keyboard alone brings up no warning. The
	// percent sign is doubled because this is a format, while the texts in the table go through %s
	// and keep a single one.
	if (input_machine_has_keyboard(machine))
		dynstr_catprintf(str, "The keyboard emulation may not be 100%% accurate.\n");
	static const struct
	{
		uint32_t    flag;
		const char *text;
	} lines[] = {
		{ GAME_IMPERFECT_COLORS, "The colors aren't 100% accurate.\n" },
		{ GAME_WRONG_COLORS, "The colors are completely wrong.\n" },
		{ GAME_IMPERFECT_GRAPHICS, "The video emulation isn't 100% accurate.\n" },
		{ GAME_IMPERFECT_SOUND, "The sound emulation isn't 100% accurate.\n" },
		{ GAME_NO_SOUND, "The game lacks sound.\n" },
		{ GAME_NO_COCKTAIL, "Screen flipping in cocktail mode is not supported.\n" },
		{ GAME_REQUIRES_ARTWORK, "The game requires external artwork files\n" },
		{ GAME_UNEMULATED_PROTECTION, "The game has protection which isn't fully emulated.\n" },
		{ GAME_NOT_WORKING,
		  "THIS SYSTEM DOESN'T WORK. The emulation for this game is not yet complete. There is nothing you can do to "
		  "fix this problem except wait for the developers to improve the emulation.\n" },
	};
	for (const auto &line : lines)
		if (flags & line.flag)
			dynstr_catprintf(str, "%s", line.text);

	if (flags & (GAME_NOT_WORKING | GAME_UNEMULATED_PROTECTION))
	{
		const game_driver *maindrv = driver_get_parent(drv);
		// Clones are gathered around the parent. A driver with no parent, or whose parent is a
		// BIOS root, stands as its own parent, so unrelated games sharing that root are not
		// offered.
		if (maindrv == nullptr || (maindrv->flags & GAME_IS_BIOS_ROOT))
			maindrv = drv;
		int foundworking = 0;
		const game_driver *const *list = corehooks_driver_list();
		for (int i = 0; list[i] != nullptr; i++)
		{
			const game_driver *candidate = list[i];
			// The parent itself is a candidate too, so a broken clone can point to a working
			// parent.
			if ((candidate == maindrv || driver_get_parent(candidate) == maindrv) &&
			    !(candidate->flags & (GAME_NOT_WORKING | GAME_UNEMULATED_PROTECTION)))
			{
				dynstr_catprintf(str, "%s%s", foundworking ? ", " : "\n\nThere are working clones of this game: ",
				                 candidate->name);
				foundworking = 1;
			}
		}
		if (foundworking)
			dynstr_catprintf(str, "\n");
	}

	dynstr_catprintf(str, "\n\nType OK or move the joystick left then right to continue");
	return dynstr_text(str);
}

dynstr *ui_build_system_info_text(running_machine *machine, dynstr *str)
{
	const game_driver *drv = machine->gamedrv;
	dynstr_printf(str, "%s\n%s %s\n\nCPU:\n", drv->description, drv->year, drv->manufacturer);
	append_device_groups(str, machine, DEVICE_CLASS_CPU);

	if (has_devices(machine, DEVICE_CLASS_SOUND_CHIP))
	{
		dynstr_catprintf(str, "\nSound:\n");
		append_device_groups(str, machine, DEVICE_CLASS_SOUND_CHIP);
	}

	dynstr_catprintf(str, "\nVideo:\n");
	int screens = 0;
	// Counted first because the screens are labelled with their tags just when there is more than
	// one.
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == DEVICE_CLASS_SCREEN)
			screens++;
	if (screens == 0)
	{
		dynstr_catprintf(str, "None\n");
		return str;
	}

	for (running_device *screen = machine->devicelist.head; screen != nullptr; screen = screen->next)
	{
		if (screen->devclass != DEVICE_CLASS_SCREEN)
			continue;
		const screen_config *config = static_cast<const screen_config *>(screen->baseconfig->inline_config);
		if (screens > 1)
			dynstr_catprintf(str, "Screen '%s': ", dynstr_text(&screen->tag));
		if (config->type == SCREEN_TYPE_VECTOR)
			dynstr_catprintf(str, "Vector\n");
		else
		{
			const rectangle *visarea = video_screen_get_visible_area(screen);
			const attotime period = video_screen_get_frame_period(screen);
			// The visible area's limits are inclusive: 0 to 319 is 320 pixels. The rate is the
			// inverse of the frame period, so a sixtieth of a second gives about 60 Hz; a period
			// of 0 prints 0 instead of dividing by it.
			dynstr_catprintf(str, "%d \xc3\x97 %d (%s) %f\xc2\xa0Hz\n", visarea->max_x + 1 - visarea->min_x,
			                 visarea->max_y + 1 - visarea->min_y, (drv->flags & ORIENT_SWAP_XY) ? "V" : "H",
			                 period.attoseconds != 0 ? double(ATTOSECONDS_PER_SECOND) / double(period.attoseconds)
			                                         : 0.0);
		}
	}
	return str;
}

// Goes through the disclaimer, warnings and system information in turn, each as a message box that
// must close before the next, and leaves handler_ingame set, or the menu if a game selection is
// forced. It returns 0.
int ui_display_startup_screens(running_machine *machine, int first_time, int show_disclaimer)
{
	const int maxstate = 3;
	const int str = options_get_int(options(), "seconds_to_run");
	int show_gameinfo = !options_get_bool(options(), "skip_gameinfo");
	int show_warnings = 1;

	// Timed runs of 1 to 299 seconds skip the screens, as do later starts, the empty driver and
	// debugging. A limit of 0, or of 300 and more, keeps them.
	if (!first_time || (str > 0 && str < 60 * 5) || machine->gamedrv == &empty_driver ||
	    (machine->debug_flags & DEBUG_FLAG_ENABLED) != 0)
		show_gameinfo = show_warnings = show_disclaimer = 0;

	ui_set_slider_list(slider_init(machine));
	ui_set_handler(handler_ingame, 0);

	// When this option is off no screen is set up and no frame is drawn here; the loop just drains
	// the input.
	const int shown = options_get_bool(options(), "disable_nagscreen_patch");
	for (int state = 0; state < maxstate && !machine_scheduled_event_pending(machine) && !ui_menu_is_force_game_select();
	     state++)
	{
		// Reset for each screen so that a warning colour does not carry over to the system
		// information.
		ui.messagebox_backcolor = UI_FILLCOLOR;
		switch (state)
		{
			case 0:
				if (shown && show_disclaimer)
				{
					dynstr_printf(message(),
					              "Usage of emulators in conjunction with ROMs you don't own is forbidden by copyright "
					              "law.\n\nIF YOU ARE NOT LEGALLY ENTITLED TO PLAY \"%s\" ON THIS EMULATOR, PRESS "
					              "ESC.\n\nOtherwise, type OK or move the joystick left then right to continue",
					              machine->gamedrv->description);
					ui_set_handler(handler_messagebox_ok, 0);
				}
				break;
			case 1:
				// The call both tests for warnings and fills the shared message that the box then
				// draws, so nothing may write that message in between.
				if (shown && show_warnings && ui_build_warnings_text(machine)[0] != 0)
				{
					ui_set_handler(handler_messagebox_ok, 0);
					if (machine->gamedrv->flags & (GAME_WRONG_COLORS | GAME_IMPERFECT_COLORS |
					                               GAME_REQUIRES_ARTWORK | GAME_IMPERFECT_GRAPHICS |
					                               GAME_IMPERFECT_SOUND | GAME_NO_SOUND))
						ui.messagebox_backcolor = UI_YELLOW_COLOR;
					// Tested second so that red wins over yellow when both groups of flags are
					// set. With cocktail or ROM warnings alone the box keeps the normal colour.
					if (machine->gamedrv->flags & (GAME_NOT_WORKING | GAME_UNEMULATED_PROTECTION))
						ui.messagebox_backcolor = UI_RED_COLOR;
				}
				break;
			case 2:
				if (shown && show_gameinfo && dynstr_len(ui_build_system_info_text(machine, message())) != 0)
					ui_set_handler(handler_messagebox_anykey, 0);
				break;
		}

		// Clears presses made before this screen, so the key that closed the previous one does not
		// also dismiss this one in handler_messagebox_anykey.
		input_code_poll_switches(machine, true);
		while (input_code_poll_switches(machine, false) != INPUT_CODE_INVALID)
		{
		}

		if (shown)
			while (ui.handler != handler_ingame && !machine_scheduled_event_pending(machine) &&
			       !ui_menu_is_force_game_select())
				video_frame_update(machine, 0);

		// Needed when the wait ended through a pending event or a forced selection, where the
		// box's handler would still be current.
		ui_set_handler(handler_ingame, 0);
		if (shown)
			video_frame_update(machine, 0);
	}

	if (ui_menu_is_force_game_select())
		ui_set_handler(ui_menu_ui_handler, 0);
	return 0;
}
