// uimenu.cpp - the menu engine: items and their string pools, layout and
// drawing, mouse and key handling, the menu stack and the menu UI handler.
#include "emu/uimenu.h"

#include "emu/cheat.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/render.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/uiinput.h"
#include "emu/uimenus.h"
#include "lib/util/bitmap.h"
#include "lib/util/options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Linked through parent, with the menu being shown first and the one it was opened from next.
ui_menu *menu_stack;
// Popped menus wait here, also linked through parent, until clear_free_list. A menu can pop itself
// inside its own handler and still be read afterwards, so popping must not release it at once.
ui_menu *menu_free;
bitmap_t *hilight_bitmap;
render_texture *hilight_texture;
render_texture *arrow_texture;

const char *const separator = "---";

// Null text counts as selectable. The separator is compared by content because ui_menu_item_append
// copies each text into the menu's pool, so the pointers would not match.
bool item_is_selectable(const ui_menu_item &item)
{
	return (item.flags & (MENU_FLAG_MULTILINE | MENU_FLAG_DISABLE)) == 0 &&
	       (item.text == nullptr || std::strcmp(item.text, separator) != 0);
}

// False for an empty menu and for the -1 that ui_menu_set_selection leaves when no item matches.
bool selection_valid(const ui_menu *menu)
{
	return menu->selected >= 0 && menu->selected < menu->numitems;
}

// Clamps the index first, then steps in the direction of scandir past separators, disabled and
// multiline items, wrapping at the ends. With a separator at 2, scandir 1 ends on 3 and scandir -1
// on 1. An index far out of range is clamped, not wrapped, and the page keys rely on this.
void validate_selection(ui_menu *menu, int scandir)
{
	if (menu->numitems == 0)
	{
		menu->selected = 0;
		return;
	}
	if (menu->selected >= menu->numitems)
		menu->selected = menu->numitems - 1;
	else if (menu->selected < 0)
		menu->selected = 0;
	// The final item is always selectable, so this ends.
	while (!item_is_selectable(menu->item[menu->selected]))
		menu->selected = (menu->selected + scandir + menu->numitems) % menu->numitems;
}

void clear_free_list(running_machine *)
{
	while (menu_free != nullptr)
	{
		// The link is read before the menu is released, since it lives inside it.
		ui_menu *menu = menu_free;
		menu_free = menu->parent;
		ui_menu_free(menu);
	}
}

// A white triangle pointing up, its tip at the top row.
void menu_render_triangle(bitmap_t *dest, const bitmap_t *, const rectangle *, void *)
{
	const int width = dest->width;
	const int height = dest->height;
	const int halfwidth = width / 2;
	bitmap_fill_rect(dest, nullptr, 0);
	for (int y = 0; y < height; y++)
	{
		// Coverage of the row in 1/255ths of a pixel, so slanted edges can be smoothed by alpha.
		// For a bitmap 32 wide and 16 high, row 0 gives 8 * 510 / 16 = 255, one full pixel, and
		// row 15 gives 233 * 510 / 16 = 7426, about 29 pixels.
		int linewidth = (y * (halfwidth - 1) + (height / 2)) * 255 * 2 / height;
		uint32_t *target = bitmap_addr32(dest, y, halfwidth);

		if (height < 12)
		{
			// Small arrows use whole pixels only. The count is rounded up and then made odd, so
			// that the row stays symmetric about its centre: 300 becomes 2 pixels, then 3.
			int pixels = (linewidth + 254) / 255;
			if (pixels % 2 == 0)
				pixels++;
			linewidth = pixels * 255;
		}

		// The centre pixel takes up to 255 first. The loop then spends up to 0x1fe, twice 255, per
		// step and gives half to each side.
		int dalpha = std::min(255, linewidth);
		target[0] = (uint32_t(dalpha) << 24) | 0xffffff;
		linewidth -= dalpha;
		for (int x = 1; linewidth > 0; x++)
		{
			dalpha = std::min(0x1fe, linewidth);
			linewidth -= dalpha;
			// Each side is checked on its own because an even width has one more column left of
			// the centre than right of it. At width 32, x = 16 is column 0 on the left but falls
			// outside on the right.
			if (halfwidth + x < width)
				target[x] = (uint32_t(dalpha / 2) << 24) | 0xffffff;
			if (halfwidth - x >= 0)
				target[-x] = (uint32_t(dalpha / 2) << 24) | 0xffffff;
		}
	}
}

void hilight_quad(render_container *container, float x0, float y0, float x1, float y1, uint32_t color)
{
	render_container_add_quad(container, x0, y0, x1, y1, color, hilight_texture,
	                          prim_flag_blend(BLEND_ALPHA) | PRIM_TEXTURE_WRAP);
}

// One upward triangle serves all four directions: ORIENT_FLIP_Y points it down, ORIENT_270 left
// and ORIENT_90 right.
void arrow_quad(render_container *container, float x0, float y0, float x1, float y1, uint32_t color, int orient)
{
	render_container_add_quad(container, x0, y0, x1, y1, color, arrow_texture,
	                          prim_flag_blend(BLEND_ALPHA) | prim_flag_orientation(orient));
}

// Shows item 0 as wrapped text with item 1 as the highlighted line below it. Both must exist;
// ui_menu_process comes here only with more than one item and MENU_FLAG_MULTILINE on the first.
void draw_text_box(ui_menu *menu)
{
	const char *text = menu->item[0].text;
	const char *backtext = menu->item[1].text;
	const float line_height = ui_get_line_height();
	const float lr_arrow_width = 0.4f * line_height * render_get_ui_aspect();
	const float gutter_width = lr_arrow_width;
	float target_width, target_height, prior_width;
	float target_x, target_y;

	// DRAW_NONE only measures: the wrapped size is needed to place the box, and the box has to be
	// drawn before its text.
	ui_draw_text_full(menu->container, text, 0, 0, 1.0f - 2.0f * UI_BOX_LR_BORDER - 2.0f * gutter_width,
	                  JUSTIFY_LEFT, WRAP_WORD, DRAW_NONE, ARGB_WHITE, ARGB_BLACK, &target_width, &target_height);
	// Two more lines: a blank one and the one for the back text. A box too tall for the screen is
	// cut to a whole number of lines.
	target_height += 2.0f * line_height;
	if (target_height > 1.0f - 2.0f * UI_BOX_TB_BORDER)
		target_height = std::floor((1.0f - 2.0f * UI_BOX_TB_BORDER) / line_height) * line_height;

	prior_width = ui_get_string_width(backtext) + 2.0f * gutter_width;
	target_width = std::max(target_width, prior_width);

	target_x = 0.5f - 0.5f * target_width;
	target_y = 0.5f - 0.5f * target_height;
	if (target_x < UI_BOX_LR_BORDER + gutter_width)
		target_x = UI_BOX_LR_BORDER + gutter_width;
	if (target_x + target_width + gutter_width + UI_BOX_LR_BORDER > 1.0f)
		target_x = 1.0f - UI_BOX_LR_BORDER - gutter_width - target_width;
	if (target_y < UI_BOX_TB_BORDER)
		target_y = UI_BOX_TB_BORDER;
	if (target_y + target_height + UI_BOX_TB_BORDER > 1.0f)
		target_y = 1.0f - UI_BOX_TB_BORDER - target_height;

	ui_draw_outlined_box(menu->container, target_x - UI_BOX_LR_BORDER - gutter_width, target_y - UI_BOX_TB_BORDER,
	                     target_x + target_width + gutter_width + UI_BOX_LR_BORDER,
	                     target_y + target_height + UI_BOX_TB_BORDER,
	                     (menu->item[0].flags & MENU_FLAG_REDTEXT) ? UI_RED_COLOR : UI_FILLCOLOR);
	ui_draw_text_full(menu->container, text, target_x, target_y, target_width, JUSTIFY_LEFT, WRAP_WORD, DRAW_NORMAL,
	                  UI_TEXT_COLOR, UI_TEXT_BG_COLOR, nullptr, nullptr);

	hilight_quad(menu->container, target_x + 0.001f, target_y + target_height - line_height,
	             target_x + target_width - 0.001f, target_y + target_height, UI_SELECTED_BG_COLOR);
	ui_draw_text_full(menu->container, backtext, target_x, target_y + target_height - line_height, target_width,
	                  JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NORMAL, UI_SELECTED_COLOR, UI_SELECTED_BG_COLOR, nullptr,
	                  nullptr);

	// A double-click anywhere acts on the last item.
	menu->hover = menu->numitems - 1;
}

// Besides drawing, this sets hover and visitems, which the event and key handling of the same
// ui_menu_process call use. With customonly the box and the items are skipped, but the layout and
// the custom callback still run.
void draw_menu(ui_menu *menu, bool customonly)
{
	render_container *container = menu->container;
	const float line_height = ui_get_line_height();
	const float lr_arrow_width = 0.4f * line_height * render_get_ui_aspect();
	const float ud_arrow_width = line_height * render_get_ui_aspect();
	const float gutter_width = lr_arrow_width * 1.3f;

	float visible_width = 0.0f;
	for (int itemnum = 0; itemnum < menu->numitems; itemnum++)
	{
		const ui_menu_item &item = menu->item[itemnum];
		float total_width = gutter_width + ui_get_string_width(item.text != nullptr ? item.text : "") + gutter_width;
		// The subtext needs two more gutters, the gap that keeps it apart from the item text.
		if (item.subtext != nullptr)
			total_width += 2.0f * gutter_width + ui_get_string_width(item.subtext);
		visible_width = std::max(visible_width, total_width);
	}
	visible_width += UI_BOX_LR_BORDER;
	if (menu->numitems == 0)
		visible_width = UI_BOX_LR_BORDER;

	// The border in this sum also gives the division below some slack, so float rounding cannot
	// lose the last line when everything fits.
	float visible_main_menu_height = float(menu->numitems) * line_height + UI_BOX_TB_BORDER;
	const float visible_extra_menu_height = menu->customtop + menu->custombottom;

	if (visible_width + 2.0f * UI_BOX_LR_BORDER > 1.0f)
		visible_width = 1.0f - 2.0f * UI_BOX_LR_BORDER;
	if (visible_main_menu_height + visible_extra_menu_height + 2.0f * UI_BOX_TB_BORDER > 1.0f)
		visible_main_menu_height = 1.0f - 2.0f * UI_BOX_TB_BORDER - visible_extra_menu_height;

	const int visible_lines = int(std::floor(visible_main_menu_height / line_height));
	visible_main_menu_height = float(visible_lines) * line_height;

	const float visible_left = (1.0f - visible_width) * 0.5f;
	const float visible_top =
		(1.0f - (visible_main_menu_height + visible_extra_menu_height)) * 0.5f + menu->customtop;

	const float x1 = visible_left - UI_BOX_LR_BORDER;
	const float y1 = visible_top - UI_BOX_TB_BORDER;
	const float x2 = visible_left + visible_width + UI_BOX_LR_BORDER;
	const float y2 = visible_top + visible_main_menu_height + UI_BOX_TB_BORDER;
	if (!customonly)
		ui_draw_outlined_box(container, x1, y1, x2, y2, UI_FILLCOLOR);

	// Keeps the selection in the middle where possible, then clamps to the ends of the list. With
	// 30 items and 11 lines, selection 28 gives 23, which becomes 19, and selection 3 gives -2,
	// which becomes 0.
	int top_line = menu->selected - visible_lines / 2;
	if (top_line < 0)
		top_line = 0;
	if (top_line + visible_lines >= menu->numitems)
		top_line = menu->numitems - visible_lines;
	// Needed again because fewer items than lines makes the previous step negative.
	if (top_line < 0)
		top_line = 0;

	const float effective_width = visible_width - 2.0f * gutter_width;
	const float effective_left = visible_left + gutter_width;

	// A value that is neither an item nor one of the arrow codes -1 and -2, so a click away from
	// the list does nothing. Resetting it at each draw drops the last frame's target.
	menu->hover = menu->numitems + 1;
	bool selected_subitem_too_big = false;
	if (!customonly)
	{
		int32_t mouse_target_x = -1, mouse_target_y = -1, mouse_button = 0;
		float mouse_x = -1.0f, mouse_y = -1.0f;
		bool mouse_hit = false;
		// The mouse is known in the target's pixels and must be mapped to the container's
		// coordinates before it can be compared with the lines. If the mapping fails the mouse
		// counts as absent.
		render_target *mouse_target = ui_input_find_mouse(menu->machine, &mouse_target_x, &mouse_target_y, &mouse_button);
		if (mouse_target != nullptr &&
		    render_target_map_point_container(mouse_target, container, mouse_target_x, mouse_target_y, &mouse_x,
		                                      &mouse_y))
			mouse_hit = true;

		for (int linenum = 0; linenum < visible_lines; linenum++)
		{
			const float line_y = visible_top + float(linenum) * line_height;
			const int itemnum = top_line + linenum;
			if (itemnum < 0 || itemnum >= menu->numitems)
				continue;
			const ui_menu_item &item = menu->item[itemnum];
			const char *itemtext = item.text != nullptr ? item.text : "";
			uint32_t fgcolor = UI_TEXT_COLOR;
			uint32_t bgcolor = UI_TEXT_BG_COLOR;
			// The subtext has its own colour so that MENU_FLAG_INVERT can dim it without dimming
			// the item text.
			uint32_t fgcolor2 = UI_TEXT_COLOR;

			if (mouse_hit && mouse_x >= x1 + 0.001f && mouse_x < x2 - 0.001f && mouse_y >= line_y &&
			    mouse_y < line_y + line_height && item_is_selectable(item))
				menu->hover = itemnum;

			// The selection is tested before the hover, so the selected line keeps its colours
			// under the mouse.
			if (itemnum == menu->selected)
			{
				fgcolor = fgcolor2 = UI_SELECTED_COLOR;
				bgcolor = UI_SELECTED_BG_COLOR;
			}
			else if (itemnum == menu->hover)
			{
				fgcolor = fgcolor2 = UI_MOUSEOVER_COLOR;
				bgcolor = UI_MOUSEOVER_BG_COLOR;
			}
			else if (item.flags & MENU_FLAG_INVERT)
				fgcolor2 = UI_UNAVAILABLE_COLOR;

			if (bgcolor != UI_TEXT_BG_COLOR)
				hilight_quad(container, x1 + 0.001f, line_y, x2 - 0.001f, line_y + line_height, bgcolor);

			// When the list is scrolled, an arrow takes the place of the item on the first line,
			// and likewise on the last line when more items follow. Hover then becomes -2 for page
			// up or -1 for page down instead of the hidden item's index.
			if (linenum == 0 && top_line != 0)
			{
				arrow_quad(container, 0.5f * (x1 + x2) - 0.5f * ud_arrow_width, line_y + 0.25f * line_height,
				           0.5f * (x1 + x2) + 0.5f * ud_arrow_width, line_y + 0.75f * line_height, fgcolor,
				           ORIENT_NONE);
				if (menu->hover == itemnum)
					menu->hover = -2;
			}
			else if (linenum == visible_lines - 1 && itemnum != menu->numitems - 1)
			{
				arrow_quad(container, 0.5f * (x1 + x2) - 0.5f * ud_arrow_width, line_y + 0.25f * line_height,
				           0.5f * (x1 + x2) + 0.5f * ud_arrow_width, line_y + 0.75f * line_height, fgcolor,
				           ORIENT_FLIP_Y);
				if (menu->hover == itemnum)
					menu->hover = -1;
			}
			else if (std::strcmp(itemtext, separator) == 0)
				render_container_add_line(container, visible_left, line_y + 0.5f * line_height,
				                          visible_left + visible_width, line_y + 0.5f * line_height, UI_LINE_WIDTH,
				                          UI_BORDER_COLOR, prim_flag_blend(BLEND_ALPHA));
			else if (item.subtext == nullptr)
				ui_draw_text_full(container, itemtext, effective_left, line_y, effective_width, JUSTIFY_CENTER,
				                  WRAP_TRUNCATE, DRAW_NORMAL, fgcolor, bgcolor, nullptr, nullptr);
			else
			{
				const char *subitem_text = item.subtext;
				float item_width, subitem_width;
				ui_draw_text_full(container, itemtext, effective_left, line_y, effective_width, JUSTIFY_LEFT,
				                  WRAP_TRUNCATE, DRAW_NORMAL, fgcolor, bgcolor, &item_width, nullptr);
				// The subtext gets what the item text and two gutters leave over. With an
				// effective width of 0.6, a text of 0.25 and gutters of 0.02, it must fit in 0.31
				// or is replaced by "...".
				item_width += 2.0f * gutter_width;
				if (ui_get_string_width(item.subtext) > effective_width - item_width)
				{
					subitem_text = "...";
					if (itemnum == menu->selected)
						selected_subitem_too_big = true;
				}
				ui_draw_text_full(container, subitem_text, effective_left + item_width, line_y,
				                  effective_width - item_width, JUSTIFY_RIGHT, WRAP_TRUNCATE, DRAW_NORMAL, fgcolor2,
				                  bgcolor, &subitem_width, nullptr);

				// The left arrow is placed from the drawn width of the subtext, so it sits just
				// before right-aligned text of any length.
				if (itemnum == menu->selected && (item.flags & MENU_FLAG_LEFT_ARROW))
					arrow_quad(container, effective_left + effective_width - subitem_width - gutter_width,
					           line_y + 0.1f * line_height,
					           effective_left + effective_width - subitem_width - gutter_width + lr_arrow_width,
					           line_y + 0.9f * line_height, fgcolor, ORIENT_270);
				if (itemnum == menu->selected && (item.flags & MENU_FLAG_RIGHT_ARROW))
					arrow_quad(container, effective_left + effective_width + gutter_width - lr_arrow_width,
					           line_y + 0.1f * line_height, effective_left + effective_width + gutter_width,
					           line_y + 0.9f * line_height, fgcolor, ORIENT_90);
			}
		}

		// The whole subtext of the selected item when its line shows "...".
		if (selected_subitem_too_big)
		{
			// Drawn after the loop so that the box covers the lines around it.
			const ui_menu_item &item = menu->item[menu->selected];
			float target_width, target_height;
			ui_draw_text_full(container, item.subtext, 0, 0, visible_width * 0.75f, JUSTIFY_RIGHT, WRAP_WORD,
			                  DRAW_NONE, 0, 0, &target_width, &target_height);
			const float target_x = visible_left + visible_width - target_width - UI_BOX_LR_BORDER;
			const float line_y = visible_top + float(menu->selected - top_line) * line_height;
			float target_y = line_y + line_height + UI_BOX_TB_BORDER;
			if (target_y + target_height + UI_BOX_TB_BORDER > visible_main_menu_height)
				target_y = line_y - target_height - UI_BOX_TB_BORDER;
			ui_draw_outlined_box(container, target_x - UI_BOX_LR_BORDER, target_y - UI_BOX_TB_BORDER,
			                     target_x + target_width + UI_BOX_LR_BORDER,
			                     target_y + target_height + UI_BOX_TB_BORDER,
			                     (item.flags & MENU_FLAG_INVERT) ? UI_SELECTED_BG_COLOR : UI_FILLCOLOR);
			ui_draw_text_full(container, item.subtext, target_x, target_y, target_width, JUSTIFY_RIGHT, WRAP_WORD,
			                  DRAW_NORMAL, UI_SELECTED_COLOR, UI_SELECTED_BG_COLOR, nullptr, nullptr);
		}
	}

	// The callback gets the bounds of the main box and the heights reserved above and below it, so
	// it can draw in those strips.
	if (menu->custom != nullptr)
		(*menu->custom)(menu->machine, menu, menu->state, ui_menu_get_selection(menu), menu->customtop,
		                menu->custombottom, x1, y1, x2, y2);

	// Lines given up to arrows do not count as items. With 30 items, 11 lines and top_line 10,
	// both arrows show and 9 items remain.
	menu->visitems = visible_lines - (top_line != 0 ? 1 : 0) - (top_line + visible_lines != menu->numitems ? 1 : 0);
}

// Mouse and character events; a double-click or a character records a key.
void handle_events(ui_menu *menu)
{
	ui_event event;
	// The loop ends early at an event that records a key. Later events stay in the ring for the
	// next update, so typed characters reach the menu's handler one at a time.
	while (ui_input_pop_event(menu->machine, &event))
	{
		switch (event.event_type)
		{
			case UI_EVENT_MOUSE_DOWN:
				if (menu->hover >= 0 && menu->hover < menu->numitems)
					menu->selected = menu->hover;
				else if (menu->hover == -2)
				{
					// Moves by one less than a page, so one item stays in view: 9 visible items
					// give a step of 8.
					menu->selected += 1 - menu->visitems;
					validate_selection(menu, 1);
				}
				else if (menu->hover == -1)
				{
					menu->selected += menu->visitems - 1;
					validate_selection(menu, 1);
				}
				break;

			case UI_EVENT_MOUSE_DOUBLE_CLICK:
				if (menu->hover >= 0 && menu->hover < menu->numitems)
				{
					menu->selected = menu->hover;
					if (menu->selected == menu->numitems - 1)
					{
						// Popping only moves the menu to the free list, so ui_menu_process can
						// still read its event and selection and report the cancel.
						menu->event.iptkey = IPT_UI_CANCEL;
						ui_menu_stack_pop(menu->machine);
					}
					else
						menu->event.iptkey = IPT_UI_SELECT;
					return;
				}
				break;

			case UI_EVENT_CHAR:
				menu->event.iptkey = IPT_SPECIAL;
				menu->event.unichar = event.ch;
				return;

			default:
				break;
		}
	}
}

// Records one key per update. The early return comes before the key test on purpose: testing would
// use up the press, while an untested key can still trigger at the next update.
bool input_pressed_safe(ui_menu *menu, int key, int speed)
{
	if (menu->event.iptkey != IPT_INVALID)
		return false;
	if (!ui_input_pressed_repeat(menu->machine, key, speed))
		return false;
	menu->event.iptkey = key;
	return true;
}

void handle_keys(ui_menu *menu, uint32_t flags)
{
	running_machine *machine = menu->machine;
	// The index arithmetic below divides by numitems.
	if (menu->numitems == 0)
		return;

	// The machine was paused by ui_menu_force_game_select, and the pause key must not resume it
	// behind the game selection.
	const bool ignorepause = ui_menu_is_force_game_select() != 0;

	if (ui_input_pressed(machine, IPT_UI_SELECT))
	{
		if (menu->selected == menu->numitems - 1)
		{
			menu->event.iptkey = IPT_UI_CANCEL;
			ui_menu_stack_pop(machine);
		}
		else
			menu->event.iptkey = IPT_UI_SELECT;
		return;
	}

	if (ui_input_pressed(machine, IPT_UI_CANCEL))
	{
		menu->event.iptkey = IPT_UI_CANCEL;
		ui_menu_stack_pop(machine);
		return;
	}

	validate_selection(menu, 1);
	const ui_menu_item &item = menu->item[menu->selected];
	const bool ignoreleft = !(item.flags & MENU_FLAG_LEFT_ARROW);
	const bool ignoreright = !(item.flags & MENU_FLAG_RIGHT_ARROW);
	// Speed 6 repeats first after 3 * 6 / 60 = 0.3 s and then every 0.1 s; speed 0 acts once per
	// press.
	const int lrspeed = (flags & UI_MENU_PROCESS_LR_REPEAT) ? 6 : 0;

	// Left and right change nothing here. The recorded key goes back to the menu's handler, which
	// changes the value.
	if (!ignoreleft && input_pressed_safe(menu, IPT_UI_LEFT, lrspeed))
		return;
	if (!ignoreright && input_pressed_safe(menu, IPT_UI_RIGHT, lrspeed))
		return;

	if (input_pressed_safe(menu, IPT_UI_UP, 6))
	{
		// Adding numitems - 1 steps back one without a negative operand: from 0 in a list of 10 it
		// gives 9. Scanning with -1 then skips separators in the direction of travel.
		menu->selected = (menu->selected + menu->numitems - 1) % menu->numitems;
		validate_selection(menu, -1);
	}
	if (input_pressed_safe(menu, IPT_UI_DOWN, 6))
	{
		menu->selected = (menu->selected + 1) % menu->numitems;
		validate_selection(menu, 1);
	}
	if (input_pressed_safe(menu, IPT_UI_PAGE_UP, 6))
	{
		// Going past the top gives a negative index, which is clamped to 0 and then scanned
		// downwards, so paging stops at the ends instead of wrapping.
		menu->selected += 1 - menu->visitems;
		validate_selection(menu, 1);
	}
	if (input_pressed_safe(menu, IPT_UI_PAGE_DOWN, 6))
	{
		menu->selected += menu->visitems - 1;
		validate_selection(menu, -1);
	}
	if (input_pressed_safe(menu, IPT_UI_HOME, 0))
	{
		// The first item may be a separator or disabled, so the scan runs down from it.
		menu->selected = 0;
		validate_selection(menu, 1);
	}
	if (input_pressed_safe(menu, IPT_UI_END, 0))
	{
		menu->selected = menu->numitems - 1;
		validate_selection(menu, -1);
	}
	if (!ignorepause && input_pressed_safe(menu, IPT_UI_PAUSE, 0))
		machine_set_pause(machine, !machine_is_paused(machine));

	// Tested without input_pressed_safe, so it works even when another key was recorded, and it
	// records no event itself.
	if (ui_input_pressed(machine, IPT_UI_TOGGLE_CHEAT))
		cheat_set_global_enable(machine, !cheat_get_global_enable(machine));

	// Any other UI action is handed to the menu's handler as it is.
	if (menu->event.iptkey == IPT_INVALID)
		for (int code = int(IPT_UI_FIRST); code <= int(IPT_UI_LAST); code++)
		{
			// IPT_UI_CONFIGURE is left out because ui_menu_ui_handler tests it after the handler,
			// and a test here would use up the press. The others are keys this item or this stack
			// ignores.
			if (code == IPT_UI_CONFIGURE || (code == IPT_UI_LEFT && ignoreleft) ||
			    (code == IPT_UI_RIGHT && ignoreright) || (code == IPT_UI_PAUSE && ignorepause))
				continue;
			if (input_pressed_safe(menu, code, 0))
				break;
		}
}

void append_final_item(ui_menu *menu)
{
	// The text depends on parent, which ui_menu_stack_push sets before it resets the menu.
	const char *text = "Return to System";
	if (menu->parent != nullptr && menu->parent->handler == menu_quit_game)
		text = "Exit";
	else if (menu->parent != nullptr)
		text = "Return to Prior Menu";
	ui_menu_item_append(menu, text, nullptr, 0, nullptr);
}

} // namespace

/* ----- start and end ----- */

void ui_menu_init(running_machine *machine)
{
	menu_stack = nullptr;
	menu_free = nullptr;

	hilight_bitmap = bitmap_create(256, 1, BITMAP_FORMAT_ARGB32);
	for (int x = 0; x < 256; x++)
	{
		// The alpha ramps over 25 pixels at each end, so highlight bars fade out at the sides: x =
		// 12 gives 122, x = 128 gives 255 and x = 255 gives 0.
		int alpha = 0xff;
		if (x < 25)
			alpha = 0xff * x / 25;
		if (x > 256 - 25)
			alpha = 0xff * (255 - x) / 25;
		*bitmap_addr32(hilight_bitmap, 0, x) = (uint32_t(alpha) << 24) | 0xffffff;
	}
	hilight_texture = render_texture_alloc(nullptr, nullptr);
	render_texture_set_bitmap(hilight_texture, hilight_bitmap, nullptr, TEXTURE_ARGB32, nullptr);
	arrow_texture = render_texture_alloc(menu_render_triangle, nullptr);

	add_exit_callback(machine, ui_menu_exit);
}

void ui_menu_exit(running_machine *machine)
{
	// The menus go to the free list first and are released from there. The textures go before the
	// bitmap, because the highlight texture refers to it.
	ui_menu_stack_reset(machine);
	clear_free_list(machine);
	if (hilight_texture != nullptr)
		render_texture_free(hilight_texture);
	if (arrow_texture != nullptr)
		render_texture_free(arrow_texture);
	if (hilight_bitmap != nullptr)
	{
		// Primitive lists may still refer to the bitmap, so they must let go of it before it is
		// destroyed.
		primitive_lists_drop_bitmap(hilight_bitmap);
		bitmap_destroy(hilight_bitmap);
	}
	hilight_texture = nullptr;
	arrow_texture = nullptr;
	hilight_bitmap = nullptr;
}

/* ----- menus ----- */

ui_menu *ui_menu_alloc(running_machine *machine, render_container *container, ui_menu_handler handler,
                       void *parameter)
{
	// The cleared memory matters: item, pool and state must start null. The machine has to be set
	// before the reset, which appends the final item and so allocates from it.
	ui_menu *menu = resource_pool_alloc_clear<ui_menu>(machine, __FILE__, __LINE__);
	menu->machine = machine;
	menu->container = container;
	menu->handler = handler;
	menu->parameter = parameter;
	ui_menu_reset(menu, UI_MENU_RESET_SELECT_FIRST);
	return menu;
}

void ui_menu_free(ui_menu *menu)
{
	// Kept in a local because the menu itself is released last.
	running_machine *machine = menu->machine;
	while (menu->pool != nullptr)
	{
		ui_menu_pool *pool = menu->pool;
		menu->pool = pool->next;
		resource_pool_remove(machine, pool);
	}
	if (menu->item != nullptr)
		resource_pool_remove(machine, menu->item);
	if (menu->state != nullptr)
	{
		// The callback runs while the state still exists, but the item array and the string pools
		// are already gone, so it must not use item texts.
		if (menu->destroy_state != nullptr)
			(*menu->destroy_state)(menu, menu->state);
		resource_pool_remove(machine, menu->state);
	}
	resource_pool_remove(machine, menu);
}

void ui_menu_reset(ui_menu *menu, ui_menu_reset_options options)
{
	menu->resetpos = 0;
	menu->resetref = nullptr;
	// The position or reference has to be taken before the items are cleared below.
	// ui_menu_item_append applies it again as the menu is refilled; if nothing matches, the
	// selection stays at 0.
	if (options == UI_MENU_RESET_REMEMBER_POSITION)
		menu->resetpos = menu->selected;
	else if (options == UI_MENU_RESET_REMEMBER_REF)
		menu->resetref = ui_menu_get_selection(menu);

	// The blocks are rewound, not released, and new strings overwrite the old ones. Every pointer
	// from ui_menu_pool_alloc is invalid after a reset.
	for (ui_menu_pool *pool = menu->pool; pool != nullptr; pool = pool->next)
		pool->top = reinterpret_cast<uint8_t *>(pool + 1);

	menu->numitems = 0;
	menu->visitems = 0;
	menu->selected = 0;
	append_final_item(menu);
}

int ui_menu_populated(ui_menu *menu)
{
	// The final item is there from the reset on, so only a second one means the menu was filled.
	return menu->numitems > 1;
}

void ui_menu_item_append(ui_menu *menu, const char *text, const char *subtext, uint32_t flags, void *ref)
{
	if (menu->numitems >= menu->allocitems)
	{
		const int olditems = menu->allocitems;
		// Grows by 256 items at a time. The array moves, so pointers to items do not survive an
		// append.
		menu->allocitems += 256;
		ui_menu_item *newitems =
			resource_pool_alloc_array_clear<ui_menu_item>(menu->machine, uint32_t(menu->allocitems), __FILE__, __LINE__);
		if (olditems > 0)
		{
			std::memcpy(newitems, menu->item, sizeof(ui_menu_item) * size_t(olditems));
			resource_pool_remove(menu->machine, menu->item);
		}
		menu->item = newitems;
	}
	const int index = menu->numitems++;
	int slot = index;
	if (index > 0)
	{
		// The final item moves up one place and the new item takes its old slot, so the final item
		// stays last. Appending A to [Return] gives [A, Return].
		menu->item[index] = menu->item[index - 1];
		slot = index - 1;
	}

	ui_menu_item &item = menu->item[slot];
	// Texts are copied, so the caller may pass a temporary buffer; ref is stored as the bare
	// pointer.
	item.text = text != nullptr ? ui_menu_pool_strdup(menu, text) : nullptr;
	item.subtext = subtext != nullptr ? ui_menu_pool_strdup(menu, subtext) : nullptr;
	item.flags = flags;
	item.ref = ref;

	if (menu->resetpos == slot || (menu->resetref != nullptr && menu->resetref == ref))
		menu->selected = slot;
	// Covers a remembered position on the final item, which sits one place after the slot just
	// filled.
	if (menu->resetpos == menu->numitems - 1)
		menu->selected = menu->numitems - 1;
}

const ui_menu_event *ui_menu_process(running_machine *, ui_menu *menu, uint32_t flags)
{
	// The returned event lives in the menu and is cleared by the next call, so callers must use it
	// at once.
	menu->event.iptkey = IPT_INVALID;
	validate_selection(menu, 1);

	if (menu->numitems > 1 && (menu->item[0].flags & MENU_FLAG_MULTILINE))
		draw_text_box(menu);
	else
		draw_menu(menu, (flags & UI_MENU_PROCESS_CUSTOM_ONLY) != 0);

	if (!(flags & UI_MENU_PROCESS_NOKEYS))
	{
		handle_events(menu);
		// An update acts either on an event or on keys. When an event was taken, postponing keeps
		// a key pressed at the same time waiting for the next update.
		if (menu->event.iptkey == IPT_INVALID)
			handle_keys(menu, flags);
		else
			ui_input_postpone_keys(menu->machine);
	}

	if (menu->event.iptkey != IPT_INVALID && selection_valid(menu))
	{
		menu->event.itemref = menu->item[menu->selected].ref;
		return &menu->event;
	}
	return nullptr;
}

void ui_menu_set_custom_render(ui_menu *menu, ui_menu_custom_render custom, float top, float bottom)
{
	menu->custom = custom;
	menu->customtop = top;
	menu->custombottom = bottom;
}

void *ui_menu_alloc_state(ui_menu *menu, size_t size, ui_menu_destroy_state_func destroy_state)
{
	// A menu has one state block. An older one is destroyed and released first, so pointers to it
	// become invalid.
	if (menu->state != nullptr)
	{
		if (menu->destroy_state != nullptr)
			(*menu->destroy_state)(menu, menu->state);
		resource_pool_remove(menu->machine, menu->state);
	}
	menu->state = resource_pool_alloc_array_clear<uint8_t>(menu->machine, uint32_t(size), __FILE__, __LINE__);
	menu->destroy_state = destroy_state;
	return menu->state;
}

void *ui_menu_pool_alloc(ui_menu *menu, size_t size)
{
	// Keep every block's allocations pointer-aligned.
	size = (size + alignof(void *) - 1) & ~(alignof(void *) - 1);
	// Without this check the loop below would add blocks for ever, since none could hold the
	// request.
	if (size > UI_MENU_POOL_SIZE)
		throw emu_fatalerror("Menu pool request of %u bytes is too large", unsigned(size));
	for (;;)
	{
		for (ui_menu_pool *pool = menu->pool; pool != nullptr; pool = pool->next)
			if (size_t(pool->end - pool->top) >= size)
			{
				void *result = pool->top;
				pool->top += size;
				return result;
			}
		// Header and data share one allocation, which is why ui_menu_reset finds the start of the
		// data at pool + 1. The new block goes to the head of the list, and the next pass takes
		// from it.
		uint8_t *block = resource_pool_alloc_array_clear<uint8_t>(
			menu->machine, uint32_t(sizeof(ui_menu_pool) + UI_MENU_POOL_SIZE), __FILE__, __LINE__);
		ui_menu_pool *pool = reinterpret_cast<ui_menu_pool *>(block);
		pool->top = block + sizeof(ui_menu_pool);
		pool->end = pool->top + UI_MENU_POOL_SIZE;
		pool->next = menu->pool;
		menu->pool = pool;
	}
}

const char *ui_menu_pool_strdup(ui_menu *menu, const char *string)
{
	const size_t length = std::strlen(string) + 1;
	char *copy = static_cast<char *>(ui_menu_pool_alloc(menu, length));
	std::memcpy(copy, string, length);
	return copy;
}

void *ui_menu_get_selection(ui_menu *menu)
{
	// Null can mean no valid selection or an item whose ref is null.
	return selection_valid(menu) ? menu->item[menu->selected].ref : nullptr;
}

void ui_menu_set_selection(ui_menu *menu, void *selected_itemref)
{
	// Without a match this stays -1 until ui_menu_process validates it to the first selectable
	// item. With duplicate references the first one wins.
	menu->selected = -1;
	for (int itemnum = 0; itemnum < menu->numitems; itemnum++)
		if (menu->item[itemnum].ref == selected_itemref)
		{
			menu->selected = itemnum;
			break;
		}
}

/* ----- the stack ----- */

void ui_menu_stack_push(ui_menu *menu)
{
	// The parent must be set before the reset, because the reset builds the final item and its
	// text names where the menu returns to.
	menu->parent = menu_stack;
	menu_stack = menu;
	ui_menu_reset(menu, UI_MENU_RESET_SELECT_FIRST);
	// The key that opened the menu is still down; after this it must be released before it can act
	// in the new one.
	ui_input_reset(menu->machine);
}

void ui_menu_stack_pop(running_machine *machine)
{
	if (menu_stack == nullptr)
		return;
	ui_menu *menu = menu_stack;
	// The parent is read before the next line reuses the field as the free list's link.
	menu_stack = menu->parent;
	menu->parent = menu_free;
	menu_free = menu;
	ui_input_reset(machine);
}

void ui_menu_stack_reset(running_machine *machine)
{
	while (menu_stack != nullptr)
		ui_menu_stack_pop(machine);
}

ui_menu *ui_menu_stack_top()
{
	return menu_stack;
}

int ui_menu_is_force_game_select()
{
	// Looks at the bottom of the stack, so the answer is the same however many submenus are open.
	// An empty stack gives 0.
	ui_menu *menu = menu_stack;
	while (menu != nullptr && menu->parent != nullptr)
		menu = menu->parent;
	return menu != nullptr && menu->handler == menu_quit_game;
}

int32_t ui_menu_ui_handler(running_machine *machine, render_container *container, int32_t)
{
	if (menu_stack == nullptr)
		ui_menu_stack_push(ui_menu_alloc(machine, container, menu_main, nullptr));

	// The handler may push or pop menus and so change menu_stack.
	ui_menu *top = menu_stack;
	(*top->handler)(machine, top, top->parameter, top->state);

	// Popped menus are released here, once the handler that may have popped its own menu has
	// returned.
	clear_free_list(machine);

	// Closing with the configure key leaves the stack as it is. An empty stack ends the handler
	// even when the game selection was at the bottom.
	if ((ui_input_pressed(machine, IPT_UI_CONFIGURE) && !ui_menu_is_force_game_select()) || menu_stack == nullptr)
		return -1;
	return 0;
}

void ui_menu_force_game_select(running_machine *machine, render_container *container)
{
	const char *gamename = options_get_string(get_core_options(), "<UNADORNED0>");
	ui_menu_stack_reset(machine);
	// The quit menu lies under the game selection, so backing out of the selection runs
	// menu_quit_game, which ends the machine.
	ui_menu_stack_push(ui_menu_alloc(machine, container, menu_quit_game, nullptr));
	ui_menu_stack_push(ui_menu_alloc(machine, container, menu_select_game,
	                                 const_cast<char *>(gamename != nullptr ? gamename : "")));
	ui_show_menu();
	machine_set_pause(machine, 1);
}

void menu_quit_game(running_machine *machine, ui_menu *, void *, void *)
{
	machine_schedule_exit(machine);
	// Puts this running menu on the free list too; ui_menu_ui_handler then finds the stack empty
	// and returns -1.
	ui_menu_stack_reset(machine);
}
