// uimenu.h - the menu engine: menus of items rebuilt by their handlers,
// processed once per frame (layout, drawing, mouse and UI keys) and kept on
// a stack whose top menu the menu UI handler runs.
//
// A handler populates its menu when ui_menu_populated is false (only the
// final item is present) and after ui_menu_reset, whose option decides which
// item stays selected. Item texts live in the menu's string pool, emptied by
// each reset. Main thread only.
#pragma once

#include "emu/ui.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct _ui_menu;

// Item flags.
#define MENU_FLAG_LEFT_ARROW  (1 << 0)
#define MENU_FLAG_RIGHT_ARROW (1 << 1)
#define MENU_FLAG_INVERT      (1 << 2)
#define MENU_FLAG_MULTILINE   (1 << 3)
#define MENU_FLAG_REDTEXT     (1 << 4)
#define MENU_FLAG_DISABLE     (1 << 5)

// Process flags of ui_menu_process.
#define UI_MENU_PROCESS_NOKEYS     1
#define UI_MENU_PROCESS_LR_REPEAT  2
#define UI_MENU_PROCESS_CUSTOM_ONLY 4

// Reset options of ui_menu_reset.
enum ui_menu_reset_options
{
	UI_MENU_RESET_SELECT_FIRST = 0,
	UI_MENU_RESET_REMEMBER_POSITION,
	UI_MENU_RESET_REMEMBER_REF
};

// Colours of the items.
#define UI_SELECTED_COLOR    0xffffff00
#define UI_SELECTED_BG_COLOR 0xe0808000
#define UI_MOUSEOVER_COLOR   0xffffff80
#define UI_MOUSEOVER_BG_COLOR 0x70404000
#define UI_UNAVAILABLE_COLOR 0xff808080

// The event of a frame: the selected item's reference, the UI key (an input
// type, IPT_SPECIAL for a typed character) and the character.
struct ui_menu_event
{
	void *   itemref;
	int      iptkey;
	uint32_t unichar;
};

struct _ui_menu_item
{
	const char *text;      // null only for items never drawn
	const char *subtext;   // or null
	uint32_t    flags;
	void *      ref;
};
typedef _ui_menu_item ui_menu_item;

typedef _ui_menu ui_menu;

typedef void (*ui_menu_handler)(running_machine *machine, ui_menu *menu, void *parameter, void *state);
typedef void (*ui_menu_custom_render)(running_machine *machine, ui_menu *menu, void *state, void *selectedref,
                                      float top, float bottom, float x, float y, float x2, float y2);
typedef void (*ui_menu_destroy_state_func)(ui_menu *menu, void *state);

struct _ui_menu_pool
{
	_ui_menu_pool *next;
	uint8_t *      top;
	uint8_t *      end;
	// 65,536 bytes of storage follow
};
typedef _ui_menu_pool ui_menu_pool;

#define UI_MENU_POOL_SIZE 65536

struct _ui_menu
{
	running_machine *          machine;
	render_container *         container;
	ui_menu_handler            handler;
	void *                     parameter;
	ui_menu_event              event;
	_ui_menu *                 parent;         // below on the stack, or next on the free list
	void *                     state;
	ui_menu_destroy_state_func destroy_state;
	int                        resetpos;
	void *                     resetref;
	int                        selected;
	int                        hover;          // -2 up arrow, -1 down arrow, numitems + 1 nothing
	int                        visitems;
	int                        numitems;
	int                        allocitems;
	ui_menu_item *             item;
	ui_menu_custom_render      custom;
	float                      customtop;
	float                      custombottom;
	ui_menu_pool *             pool;
};

void ui_menu_init(running_machine *machine);
void ui_menu_exit(running_machine *machine);

// A zero-filled menu with the final item "Return to System".
ui_menu *ui_menu_alloc(running_machine *machine, render_container *container, ui_menu_handler handler,
                       void *parameter);
void ui_menu_free(ui_menu *menu);
void ui_menu_reset(ui_menu *menu, ui_menu_reset_options options);
// True when the menu has more than the final item.
int ui_menu_populated(ui_menu *menu);
// Appends an item before the final item.
void ui_menu_item_append(ui_menu *menu, const char *text, const char *subtext, uint32_t flags, void *ref);
// One frame: the event when a key or click selected something, else null.
const ui_menu_event *ui_menu_process(running_machine *machine, ui_menu *menu, uint32_t flags);
void ui_menu_set_custom_render(ui_menu *menu, ui_menu_custom_render custom, float top, float bottom);
// Replaces the menu's state with a zero-filled block.
void *ui_menu_alloc_state(ui_menu *menu, size_t size, ui_menu_destroy_state_func destroy_state);
// Bytes from the string pool, freed by the next reset; at most 65,536.
void *ui_menu_pool_alloc(ui_menu *menu, size_t size);
const char *ui_menu_pool_strdup(ui_menu *menu, const char *string);
// The selected item's reference; null when the selection is out of range.
void *ui_menu_get_selection(ui_menu *menu);
// The first item with that reference, else selection -1.
void ui_menu_set_selection(ui_menu *menu, void *selected_itemref);

void ui_menu_stack_push(ui_menu *menu);
void ui_menu_stack_pop(running_machine *machine);
void ui_menu_stack_reset(running_machine *machine);
// The top menu, or null.
ui_menu *ui_menu_stack_top();
// True when the bottom menu is the quit menu of system-selection mode.
int ui_menu_is_force_game_select();

int32_t ui_menu_ui_handler(running_machine *machine, render_container *container, int32_t state);
// System-selection mode: the quit menu with the selection menu above it.
void ui_menu_force_game_select(running_machine *machine, render_container *container);
void menu_quit_game(running_machine *machine, ui_menu *menu, void *parameter, void *state);
