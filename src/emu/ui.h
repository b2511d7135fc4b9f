// ui.h - the user interface drawn by the core: the UI font, the current UI
// handler, the message box and the popup, the speed display, the in-game UI
// keys, and the text and box primitives every menu and screen draws with.
//
// All positions and sizes are fractions of the UI target (0..1 both ways);
// colours are 32-bit ARGB. The state is one instance for the process, reset
// by ui_init; everything runs on the main thread inside the frame update.
#pragma once

#include "lib/util/dynstr.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct _render_container;
typedef _render_container render_container;
struct _render_font;
struct ui_slider;

// A UI handler: (machine, container, state) returning the new state; -1
// makes the in-game handler current again with state 0.
typedef int32_t (*ui_handler)(running_machine *machine, render_container *container, int32_t state);

/* ----- colours and sizes ----- */

#define ARGB_WHITE           0xffffffff
#define ARGB_BLACK           0xff000000
#define UI_BORDER_COLOR      0xffffffff
#define UI_TEXT_COLOR        0xffffffff
#define UI_TEXT_BG_COLOR     0xe0000000
#define UI_FILLCOLOR         0xe0101030
#define UI_YELLOW_COLOR      0xe0606010
#define UI_RED_COLOR         0xf0601010
#define UI_LINE_WIDTH        0.002f
#define UI_BOX_LR_BORDER     0.01f
#define UI_BOX_TB_BORDER     0.01f
#define UI_TARGET_FONT_ROWS  25
#define UI_TARGET_FONT_HEIGHT (1.0f / float(UI_TARGET_FONT_ROWS))
#define UI_MAX_FONT_HEIGHT   (1.0f / 15.0f)

// Justification, wrapping and draw modes of ui_draw_text_full.
enum
{
	JUSTIFY_LEFT = 0,
	JUSTIFY_CENTER,
	JUSTIFY_RIGHT
};

enum
{
	WRAP_NEVER = 0,
	WRAP_TRUNCATE,
	WRAP_WORD
};

enum
{
	DRAW_NONE = 0,
	DRAW_NORMAL,
	DRAW_OPAQUE
};

/* ----- start, end and the frame ----- */

// Loads the font, starts the menus and the graphics viewer; the message-box
// handler shows start-up texts until the start-up screens run. Returns 0.
int ui_init(running_machine *machine);
_render_font *ui_get_font();
// The text as the font can draw it, in out: each character the font has no
// glyph for spelt out (the arrows as Up, Down, Left and Right, pi as Pi, any
// other as U+XXXX); the text itself without a font or an invalid sequence.
const char *ui_readable_text(const _render_font *font, const char *text, dynstr *out);
// The per-frame work: dimming while paused, the cheat text, the handler,
// the popup.
void ui_update_and_render(running_machine *machine, render_container *container);

/* ----- messages ----- */

// Shows the text in a box while the machine starts; unless forced, at most
// one frame per quarter second is drawn for it.
void ui_set_startup_text(running_machine *machine, const char *text, int force);
// A popup for the given number of seconds.
void ui_popup_time(int seconds, const char *format, ...) __attribute__((format(printf, 2, 3)));
// What the popup shows and the seconds it was given.
const char *ui_popup_text();
int ui_popup_seconds();
// The text of the message box and the popup.
dynstr *ui_message_text();

void ui_show_fps_temp(double seconds);
void ui_set_show_fps(int show);
int ui_get_show_fps();
void ui_set_show_profiler(int show);
int ui_get_show_profiler();

/* ----- handlers ----- */

void ui_show_menu();
int ui_is_menu_active();
// The current handler and its state.
ui_handler ui_get_handler();
int32_t ui_get_handler_state();
void ui_set_handler(ui_handler handler, int32_t state);

int32_t handler_messagebox(running_machine *machine, render_container *container, int32_t state);
int32_t handler_messagebox_ok(running_machine *machine, render_container *container, int32_t state);
int32_t handler_messagebox_anykey(running_machine *machine, render_container *container, int32_t state);
int32_t handler_ingame(running_machine *machine, render_container *container, int32_t state);
int32_t handler_load_save(running_machine *machine, render_container *container, int32_t state);

ui_slider *ui_get_slider_list();
void ui_set_slider_list(ui_slider *list);
int ui_get_use_natural_keyboard(running_machine *machine);
void ui_set_use_natural_keyboard(running_machine *machine, int use_natural_keyboard);
// Partial keyboard emulation: the UI keys work on a system with a keyboard.
int ui_get_ui_active();
// Posts the clipboard text to the emulated keyboard.
void ui_paste(running_machine *machine);

/* ----- text and boxes ----- */

float ui_get_line_height();
float ui_get_char_width(uint32_t ch);
float ui_get_string_width(const char *s);
// A filled quad with a white outline.
void ui_draw_outlined_box(render_container *container, float x0, float y0, float x1, float y1, uint32_t backcolor);
// Left-justified, word-wrapped white text on the standard background.
void ui_draw_text(render_container *container, const char *buf, float x, float y);
// Lays out and (unless DRAW_NONE) draws UTF-8 text; the size it took through
// the outputs that are not null. A wrap width of 0 or less with wrapping on
// draws nothing and writes no output.
void ui_draw_text_full(render_container *container, const char *origs, float x, float y, float origwrapwidth,
                       int justify, int wrap, int draw, uint32_t fgcolor, uint32_t bgcolor, float *totalwidth,
                       float *totalheight);
// A boxed block of word-wrapped text centred at (xpos, ypos), kept on screen.
void ui_draw_text_box(render_container *container, const char *text, int justify, float xpos, float ypos,
                      uint32_t backcolor);

/* ----- start-up screens ----- */

// Builds the slider list, then shows the disclaimer, warnings and
// information screens that apply. Returns 0.
int ui_display_startup_screens(running_machine *machine, int first_time, int show_disclaimer);
// The warnings about imperfect emulation in the message text (empty when
// there is nothing to warn about).
const char *ui_build_warnings_text(running_machine *machine);
dynstr *ui_build_system_info_text(running_machine *machine, dynstr *str);

// Copies at most size - 1 bytes of UTF-8 text, cut before a character that
// would not fit whole; always terminated.
void ui_copy_whole_chars(char *dest, size_t size, const char *src);
