// uislider.cpp - the slider list, the update routine of each setting, the
// slider menu with its bar, and the on-screen slider handler.
#include "emu/uislider.h"

#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/laserdsc.h"
#include "emu/render.h"
#include "emu/respool.h"
#include "emu/sound.h"
#include "emu/uiinput.h"
#include "emu/video.h"
#include "emu/video/vector.h"
#include "lib/util/options.h"

#include <cmath>
#include <cstring>

namespace {

// Converts a real setting to the thousandths most sliders count in. Using floor after adding a
// half rounds negatives to the nearest step too: -0.0126 gives -12.1 and then -13, where a plain
// cast of -12.1 would give -12.
int32_t rounded(double value)
{
	return int32_t(std::floor(value * 1000.0 + 0.5));
}

// Shows the contract all the update routines share: SLIDER_NOCHANGE only queries, any other value
// is applied first, and a null string skips the formatting. The text and the result are read back
// after the change, so they show what the sound core holds rather than what was asked for.
int32_t slider_volume(running_machine *machine, void *, dynstr *string, int32_t newval)
{
	if (newval != SLIDER_NOCHANGE)
		sound_set_attenuation(machine, newval);
	if (string != nullptr)
		dynstr_printf(string, "%3ddB", sound_get_attenuation(machine));
	return sound_get_attenuation(machine);
}

int32_t slider_mixervol(running_machine *machine, void *arg, dynstr *string, int32_t newval)
{
	// The pointer itself carries the mixer input index, packed by slider_init. Input 0 therefore
	// arrives as a null pointer, which is valid here because arg is never dereferenced.
	const int which = int(reinterpret_cast<uintptr_t>(arg));
	if (newval != SLIDER_NOCHANGE)
		sound_input_set_volume(machine, which, float(newval) * 0.001f);
	const float volume = sound_input_get_volume(machine, which);
	if (string != nullptr)
		dynstr_printf(string, "%4.2f", double(volume));
	// Inverse of the 0.001 factor above. Rounding matters because a float a hair below its step
	// would otherwise read back one lower and make the slider drift.
	return rounded(volume);
}

int32_t slider_adjuster(running_machine *, void *arg, dynstr *string, int32_t newval)
{
	const input_field_config *field = static_cast<const input_field_config *>(arg);
	input_field_user_settings settings;
	// The current settings are fetched even for a change, so that only value is replaced and the
	// other members go back as they were.
	input_field_get_user_settings(field, &settings);
	if (newval != SLIDER_NOCHANGE)
	{
		settings.value = uint32_t(newval);
		input_field_set_user_settings(field, &settings);
	}
	if (string != nullptr)
		dynstr_printf(string, "%d%%", int(settings.value));
	return int32_t(settings.value);
}

// Works in thousandths of the normal clock but displays whole percent: a value of 1255 sets a
// scale of 1.255 and shows 126%.
int32_t slider_overclock(running_machine *, void *arg, dynstr *string, int32_t newval)
{
	running_device *cpu = static_cast<running_device *>(arg);
	if (newval != SLIDER_NOCHANGE)
		cpu_change_clock_scale(cpu, double(newval) * 0.001);
	if (string != nullptr)
		dynstr_printf(string, "%3.0f%%", std::floor(cpu_clock_scale(cpu) * 100.0 + 0.5));
	return rounded(cpu_clock_scale(cpu));
}

// The cast holds only for screen devices, so callers must check the device class first.
const screen_config *screen_conf(running_device *screen)
{
	return static_cast<const screen_config *>(screen->baseconfig->inline_config);
}

// Turns a frame period into frames per second. A period of zero yields a rate of 0 instead of a
// division by zero.
double rate_of(attoseconds_t period)
{
	return period != 0 ? double(ATTOSECONDS_PER_SECOND) / double(period) : 0.0;
}

// The slider value is an offset in thousandths of a frame per second from the configured rate, not
// the rate itself. With a 60 fps default, -1000 asks for 59 fps, and reading that back returns
// -1000 again.
int32_t slider_refresh(running_machine *, void *arg, dynstr *string, int32_t newval)
{
	running_device *screen = static_cast<running_device *>(arg);
	const double defrefresh = rate_of(screen_conf(screen)->refresh);
	if (newval != SLIDER_NOCHANGE)
	{
		const double refresh = defrefresh + double(newval) * 0.001;
		// A slow screen can have an offset larger than its own rate: 5 fps with -10000 would give
		// -5. Such a request is dropped, and the code below reports the rate still in force.
		if (refresh > 0.0)
			video_screen_configure(screen, video_screen_get_width(screen), video_screen_get_height(screen),
			                       video_screen_get_visible_area(screen),
			                       attoseconds_t(double(ATTOSECONDS_PER_SECOND) / refresh));
	}
	// Read from the live frame period rather than from newval, so the result is right for a plain
	// query and for a dropped request as well.
	const double current = rate_of(video_screen_get_frame_period(screen).attoseconds);
	if (string != nullptr)
		dynstr_printf(string, "%.3ffps", current);
	return int32_t(std::floor((current - defrefresh) * 1000.0 + 0.5));
}

// The screen container settings, one routine per field.
template<float render_container_user_settings::*Field>
int32_t slider_screen_setting(running_machine *, void *arg, dynstr *string, int32_t newval)
{
	render_container *container = render_container_get_screen(static_cast<running_device *>(arg));
	render_container_user_settings settings;
	// The setter takes the whole structure, so it is filled with the current values first;
	// otherwise changing one field would overwrite the others with garbage.
	render_container_get_user_settings(container, &settings);
	if (newval != SLIDER_NOCHANGE)
	{
		settings.*Field = float(newval) * 0.001f;
		render_container_set_user_settings(container, &settings);
	}
	if (string != nullptr)
		dynstr_printf(string, "%.3f", double(settings.*Field));
	return rounded(settings.*Field);
}

// The laserdisc overlay settings, one routine per field.
template<float laserdisc_config::*Field>
int32_t slider_overlay_setting(running_machine *, void *arg, dynstr *string, int32_t newval)
{
	running_device *laserdisc = static_cast<running_device *>(arg);
	laserdisc_config settings;
	// Same read, modify and write cycle as for the screen container: the complete configuration is
	// fetched so the fields other than Field survive the write.
	laserdisc_get_config(laserdisc, &settings);
	if (newval != SLIDER_NOCHANGE)
	{
		settings.*Field = float(newval) * 0.001f;
		laserdisc_set_config(laserdisc, &settings);
	}
	if (string != nullptr)
		dynstr_printf(string, "%.3f", double(settings.*Field));
	return rounded(settings.*Field);
}

// Counts in tenths, unlike the thousandths used elsewhere, so 10 means a flicker of 1.0 and the
// slider's top of 1000 means 100.0. The factors for writing and reading must stay inverse to each
// other.
int32_t slider_flicker(running_machine *, void *, dynstr *string, int32_t newval)
{
	if (newval != SLIDER_NOCHANGE)
		vector_set_flicker(float(newval) * 0.1f);
	if (string != nullptr)
		dynstr_printf(string, "%1.2f", double(vector_get_flicker()));
	return int32_t(std::floor(double(vector_get_flicker()) * 10.0 + 0.5));
}

// Counts in hundredths: the default of 100 is a beam width of 1.0, and the range of 10 to 1000
// covers 0.1 to 10.0.
int32_t slider_beam(running_machine *, void *, dynstr *string, int32_t newval)
{
	if (newval != SLIDER_NOCHANGE)
		vector_set_beam(float(newval) * 0.01f);
	if (string != nullptr)
		dynstr_printf(string, "%1.2f", double(vector_get_beam()));
	return int32_t(std::floor(double(vector_get_beam()) * 100.0 + 0.5));
}

// Treats a configured scale of zero as unset and gives it the neutral 1000. Without this the
// default would be 0, below the stretch sliders' minimum of 500. A scale of 0.9 gives 900.
int32_t scale_default(float scale)
{
	return scale == 0.0f ? 1000 : rounded(scale);
}

// Appends sliders in call order without walking the list. The caller must set machine, initialize
// name before the first add, and destroy name at the end.
struct slider_list_builder
{
	running_machine *machine;
	ui_slider *      head = nullptr;
	// Points at the link the next slider goes into: head while the list is empty, then the next
	// member of the last slider. Because it starts inside this object, a copy of the builder would
	// still write to the first one's head.
	ui_slider **     tail = &head;
	dynstr           name;

	void add(int32_t minval, int32_t defval, int32_t maxval, int32_t incval, slider_update update, void *arg)
	{
		*tail = slider_alloc(machine, dynstr_text(&name), minval, defval, maxval, incval, update, arg);
		tail = &(*tail)->next;
	}
};

// Tells slider_init whether device names need a tag to be distinguishable.
int count_class(running_machine *machine, uint32_t devclass)
{
	int count = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == devclass)
			count++;
	return count;
}

bool key_held(running_machine *machine, input_item_id a, input_item_id b)
{
	return input_code_pressed(machine, input_code_from_item_id(machine, a)) ||
	       input_code_pressed(machine, input_code_from_item_id(machine, b));
}

// The change of one step left (-1) or right (+1) with the modifiers held.
int32_t slider_step(running_machine *machine, const ui_slider *slider, int direction)
{
	int32_t step;
	// The modifiers are tested in order, so Alt wins over Shift and Shift over Control. With an
	// increment of 20, Alt steps by 1, Shift by 2, Control by 200 and no modifier by 20. Shift
	// never falls below 1, since an increment of 10 or less would otherwise divide down to 1 or 0.
	if (key_held(machine, ITEM_ID_LALT, ITEM_ID_RALT))
		step = 1;
	else if (key_held(machine, ITEM_ID_LSHIFT, ITEM_ID_RSHIFT))
		step = slider->incval > 10 ? slider->incval / 10 : 1;
	else if (key_held(machine, ITEM_ID_LCONTROL, ITEM_ID_RCONTROL))
		step = 10 * slider->incval;
	else
		step = slider->incval;
	return direction * step;
}

} // namespace

ui_slider *slider_alloc(running_machine *machine, const char *title, int32_t minval, int32_t defval, int32_t maxval,
                        int32_t incval, slider_update update, void *arg)
{
	// The title is stored in the same block, behind the fixed members, so the size grows with its
	// length; the extra 32 bytes cover the terminator.
	const size_t size = sizeof(ui_slider) + std::strlen(title) + 32;
	// The memory belongs to the machine's resource pool, so nothing here frees it. It comes
	// cleared, which leaves next null and ends the list until another slider is linked on.
	ui_slider *slider = reinterpret_cast<ui_slider *>(
		resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(size), __FILE__, __LINE__));
	slider->minval = minval;
	slider->defval = defval;
	slider->maxval = maxval;
	slider->incval = incval;
	slider->update = update;
	slider->arg = arg;
	// Copying the text is what lets slider_init reuse one name buffer for every slider.
	std::strcpy(slider->description, title);
	return slider;
}

// Builds the list in the order the menu shows it. The ranges given here must use the same units as
// the update routine they are paired with.
ui_slider *slider_init(running_machine *machine)
{
	slider_list_builder list;
	list.machine = machine;
	dynstr_init(&list.name);

	// Must stay the first slider added, because the on-screen mode of menu_sliders shows just the
	// head of the list. It also means the list is never empty.
	dynstr_copy_cstr(&list.name, "Master Volume");
	list.add(-32, 0, 0, 1, slider_volume, nullptr);

	for (int item = 0; item < sound_input_count(machine); item++)
	{
		const int32_t defval = int32_t(sound_input_get_default_volume(machine, item) * 1000.0f + 0.5f);
		// Leaves room above an unusually loud default: 1500 gets a maximum of 3000, while anything
		// up to 1000 gets 2000.
		const int32_t maxval = defval > 1000 ? 2 * defval : 2000;
		dynstr_printf(&list.name, "%s Volume", sound_input_get_name(machine, item));
		list.add(0, defval, maxval, 20, slider_mixervol, reinterpret_cast<void *>(uintptr_t(item)));
	}

	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			if (field->type == IPT_ADJUSTER)
			{
				dynstr_copy_cstr(&list.name, input_field_name(field));
				list.add(0, int32_t(field->defvalue), 100, 1, slider_adjuster, field);
			}

	// Changing the CPU clock or the refresh rate alters how the game runs, so both kinds of slider
	// depend on this option.
	const bool cheat = options_get_bool(get_core_options(), "cheat") != 0;
	if (cheat)
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (device->devclass == DEVICE_CLASS_CPU)
			{
				dynstr_printf(&list.name, "Overclock CPU %s", dynstr_text(&device->tag));
				list.add(10, 1000, 2000, 1, slider_overclock, device);
			}

	const int screens = count_class(machine, DEVICE_CLASS_SCREEN);
	for (running_device *screen = machine->devicelist.head; screen != nullptr; screen = screen->next)
	{
		if (screen->devclass != DEVICE_CLASS_SCREEN)
			continue;
		const screen_config *config = screen_conf(screen);
		dynstr prefix;
		dynstr_init(&prefix);
		if (screens > 1)
			dynstr_printf(&prefix, "Screen '%s'", dynstr_text(&screen->tag));
		else
			dynstr_copy_cstr(&prefix, "Screen");
		// Points into prefix, so prefix must stay unchanged and alive until the last name for this
		// screen has been formatted.
		const char *n = dynstr_text(&prefix);

		if (cheat)
		{
			dynstr_printf(&list.name, "%s Refresh Rate", n);
			list.add(-10000, 0, 10000, 1000, slider_refresh, screen);
		}
		dynstr_printf(&list.name, "%s Brightness", n);
		list.add(100, 1000, 2000, 10, slider_screen_setting<&render_container_user_settings::brightness>, screen);
		dynstr_printf(&list.name, "%s Contrast", n);
		list.add(100, 1000, 2000, 50, slider_screen_setting<&render_container_user_settings::contrast>, screen);
		dynstr_printf(&list.name, "%s Gamma", n);
		list.add(100, 1000, 3000, 50, slider_screen_setting<&render_container_user_settings::gamma>, screen);
		dynstr_printf(&list.name, "%s Horiz Stretch", n);
		list.add(500, scale_default(config->xscale), 1500, 2,
		         slider_screen_setting<&render_container_user_settings::xscale>, screen);
		dynstr_printf(&list.name, "%s Horiz Position", n);
		list.add(-500, rounded(config->xoffset), 500, 2,
		         slider_screen_setting<&render_container_user_settings::xoffset>, screen);
		dynstr_printf(&list.name, "%s Vert Stretch", n);
		list.add(500, scale_default(config->yscale), 1500, 2,
		         slider_screen_setting<&render_container_user_settings::yscale>, screen);
		dynstr_printf(&list.name, "%s Vert Position", n);
		list.add(-500, rounded(config->yoffset), 500, 2,
		         slider_screen_setting<&render_container_user_settings::yoffset>, screen);
		dynstr_destroy(&prefix);
	}

	int laserdiscs = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device_is_laserdisc(device))
			laserdiscs++;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!device_is_laserdisc(device))
			continue;
		laserdisc_config config;
		laserdisc_get_config(device, &config);
		// Without an overlay there is nothing to stretch or move, so the player gets no sliders.
		// It was still counted above, so it can cause tags to appear in the other players' names.
		if (!config.overlay)
			continue;
		dynstr prefix;
		dynstr_init(&prefix);
		if (laserdiscs > 1)
			dynstr_printf(&prefix, "Laserdisc '%s'", dynstr_text(&device->tag));
		else
			dynstr_copy_cstr(&prefix, "Laserdisc");
		const char *n = dynstr_text(&prefix);
		dynstr_printf(&list.name, "%s Horiz Stretch", n);
		list.add(500, scale_default(config.overscalex), 1500, 2, slider_overlay_setting<&laserdisc_config::overscalex>,
		         device);
		dynstr_printf(&list.name, "%s Horiz Position", n);
		list.add(-500, rounded(config.overposx), 500, 2, slider_overlay_setting<&laserdisc_config::overposx>, device);
		dynstr_printf(&list.name, "%s Vert Stretch", n);
		list.add(500, scale_default(config.overscaley), 1500, 2, slider_overlay_setting<&laserdisc_config::overscaley>,
		         device);
		dynstr_printf(&list.name, "%s Vert Position", n);
		list.add(-500, rounded(config.overposy), 500, 2, slider_overlay_setting<&laserdisc_config::overposy>, device);
		dynstr_destroy(&prefix);
	}

	// one pair for the first vector screen, wherever it stands
	for (running_device *screen = machine->devicelist.head; screen != nullptr; screen = screen->next)
		if (screen->devclass == DEVICE_CLASS_SCREEN && screen_conf(screen)->type == SCREEN_TYPE_VECTOR)
		{
			dynstr_copy_cstr(&list.name, "Vector Flicker");
			// Both vector routines act on global vector settings and ignore arg, which is why a
			// single pair serves the machine and the loop stops here.
			list.add(0, 0, 1000, 10, slider_flicker, nullptr);
			dynstr_copy_cstr(&list.name, "Beam Width");
			list.add(10, 100, 1000, 10, slider_beam, nullptr);
			break;
		}

	dynstr_destroy(&list.name);
	return list.head;
}

/* ----- the slider menu ----- */

void menu_sliders(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	// A non-null parameter is purely a flag for the on-screen mode; its target is never read.
	const bool menuless_mode = parameter != nullptr;
	// One byte of per-menu state tells whether the item list is hidden and only the bar is drawn.
	// It is allocated when no state exists yet, and it has to outlive this call because the
	// display key toggles it.
	uint8_t *hidden = static_cast<uint8_t *>(state);
	if (hidden == nullptr)
		hidden = static_cast<uint8_t *>(ui_menu_alloc_state(menu, 1, nullptr));
	if (menuless_mode)
		*hidden = 1;

	if (!ui_menu_populated(menu))
	{
		dynstr text;
		dynstr_init(&text);
		// the on-screen slider offers only the first (the master volume)
		for (ui_slider *slider = ui_get_slider_list(); slider != nullptr;
		     slider = menuless_mode ? nullptr : slider->next)
		{
			// A pure query: it fills text with the formatted value and returns the number that
			// decides which arrows appear. At the minimum there is no left arrow, at the maximum
			// no right one.
			const int32_t curval = (*slider->update)(machine, slider->arg, &text, SLIDER_NOCHANGE);
			uint32_t flags = 0;
			if (curval > slider->minval)
				flags |= MENU_FLAG_LEFT_ARROW;
			if (curval < slider->maxval)
				flags |= MENU_FLAG_RIGHT_ARROW;
			ui_menu_item_append(menu, slider->description, dynstr_text(&text), flags, slider);
		}
		dynstr_destroy(&text);
		// Reserves space below the menu for two text lines and two borders, matching the bar line
		// and the caption line the render callback draws.
		ui_menu_set_custom_render(menu, menu_sliders_custom_render, 0.0f,
		                          2.0f * ui_get_line_height() + 2.0f * UI_BOX_TB_BORDER);
	}

	const ui_menu_event *event =
		ui_menu_process(machine, menu, UI_MENU_PROCESS_LR_REPEAT | (*hidden ? UI_MENU_PROCESS_CUSTOM_ONLY : 0));
	if (event == nullptr)
		return;

	if (event->itemref != nullptr)
	{
		ui_slider *slider = static_cast<ui_slider *>(event->itemref);
		const int32_t curvalue = (*slider->update)(machine, slider->arg, nullptr, SLIDER_NOCHANGE);
		int32_t increment = 0;
		switch (event->iptkey)
		{
			case IPT_UI_ON_SCREEN_DISPLAY:
				// In on-screen mode the key closes this menu; otherwise it shows or hides the item
				// list. The immediate return matters, as menu must not be used after the pop.
				if (menuless_mode)
					ui_menu_stack_pop(machine);
				else
					*hidden = !*hidden;
				return;
			case IPT_UI_LEFT: increment = slider_step(machine, slider, -1); break;
			case IPT_UI_RIGHT: increment = slider_step(machine, slider, 1); break;
			// Expressing the return to default as an increment sends it through the same clamping
			// as the arrows, and a slider already at its default gives 0 and is left alone.
			case IPT_UI_SELECT: increment = slider->defval - curvalue; break;
			default: break;
		}
		if (increment != 0)
		{
			// The sum may overshoot, so it is clamped before the update: a mixer volume at 1990
			// with a step of 20 reaches 2010 and is set to 2000.
			int32_t newval = curvalue + increment;
			if (newval < slider->minval)
				newval = slider->minval;
			if (newval > slider->maxval)
				newval = slider->maxval;
			(*slider->update)(machine, slider->arg, nullptr, newval);
			// Forces the items to be rebuilt on a later call so their text and arrows match the
			// new value. Remembering the reference keeps the selection on the same slider.
			ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
		}
	}
	else if (*hidden)
	{
		// The hidden display never rests on the final item.
		if (event->iptkey == IPT_UI_UP || event->iptkey == IPT_UI_PAGE_UP)
			menu->selected = (menu->selected + menu->numitems - 1) % menu->numitems;
		// Moves one further in the direction of travel, wrapping at the ends. With five items and
		// the last (4) selected, down gives 5 % 5 = 0 and up gives 8 % 5 = 3.
		if (event->iptkey == IPT_UI_DOWN || event->iptkey == IPT_UI_PAGE_DOWN)
			menu->selected = (menu->selected + 1) % menu->numitems;
	}
}

void menu_sliders_custom_render(running_machine *machine, ui_menu *menu, void *, void *selectedref, float,
                                float bottom, float, float, float, float)
{
	const ui_slider *slider = static_cast<const ui_slider *>(selectedref);
	// An item without a slider behind it has no value to draw.
	if (slider == nullptr)
		return;
	render_container *container = menu->container;
	const float line_height = ui_get_line_height();

	dynstr text;
	dynstr_init(&text);
	dynstr_printf(&text, "%s ", slider->description);
	dynstr tempstring;
	dynstr_init(&tempstring);
	const int32_t curval = (*slider->update)(machine, slider->arg, &tempstring, SLIDER_NOCHANGE);
	dynstr_catprintf(&text, "%s", dynstr_text(&tempstring));
	dynstr_destroy(&tempstring);

	const float range = float(slider->maxval - slider->minval);
	// Position within the range from 0 to 1: a volume of -8 in -32 to 0 gives 24 / 32 = 0.75. The
	// test for an empty range avoids dividing by zero.
	const float percentage = range != 0.0f ? float(curval - slider->minval) / range : 0.0f;
	const float default_percentage = range != 0.0f ? float(slider->defval - slider->minval) / range : 0.0f;

	const float x1 = UI_BOX_LR_BORDER;
	// The box is anchored to the bottom of the screen and grows upward by the height reserved in
	// menu_sliders.
	const float y1 = 1.0f - UI_BOX_TB_BORDER - bottom;
	const float x2 = 1.0f - UI_BOX_LR_BORDER;
	const float y2 = 1.0f - UI_BOX_TB_BORDER;
	ui_draw_outlined_box(container, x1, y1, x2, y2, UI_FILLCOLOR);

	const float line_x = x1 + UI_BOX_LR_BORDER;
	const float line_y = y1 + UI_BOX_TB_BORDER;
	const float bar_width = x2 - UI_BOX_LR_BORDER - line_x;
	const float bar_left = line_x;
	const float bar_area_top = line_y;
	// The bar fills the middle three quarters of its line. The eighth left free above and below
	// holds the two ticks that mark the default value.
	const float bar_top = bar_area_top + 0.125f * line_height;
	const float bar_bottom = bar_area_top + 0.875f * line_height;
	const float bar_area_height = line_height;
	const float default_x = bar_left + bar_width * default_percentage;
	const float current_x = bar_left + bar_width * percentage;
	const uint32_t flags = prim_flag_blend(BLEND_ALPHA);

	// The filled part ends at the current value, while the two outline lines that follow run the
	// full width to show the whole range.
	render_container_add_quad(container, bar_left, bar_top, current_x, bar_bottom, UI_BORDER_COLOR, nullptr, flags);
	render_container_add_line(container, bar_left, bar_top, bar_left + bar_width, bar_top, UI_LINE_WIDTH,
	                          UI_BORDER_COLOR, flags);
	render_container_add_line(container, bar_left, bar_bottom, bar_left + bar_width, bar_bottom, UI_LINE_WIDTH,
	                          UI_BORDER_COLOR, flags);
	render_container_add_line(container, default_x, bar_area_top, default_x, bar_top, UI_LINE_WIDTH, UI_BORDER_COLOR,
	                          flags);
	render_container_add_line(container, default_x, bar_bottom, default_x, bar_area_top + bar_area_height,
	                          UI_LINE_WIDTH, UI_BORDER_COLOR, flags);

	ui_draw_text_full(container, dynstr_text(&text), bar_left, line_y + line_height, bar_width, JUSTIFY_CENTER,
	                  WRAP_TRUNCATE, DRAW_NORMAL, UI_TEXT_COLOR, UI_TEXT_BG_COLOR, nullptr, nullptr);
	dynstr_destroy(&text);
}

// Returns 0 while the on-screen slider should keep receiving calls and -1 once it is finished. A
// nonzero state marks the opening call, which pushes the menu before it is processed so that it is
// handled in that same call.
int32_t ui_slider_ui_handler(running_machine *machine, render_container *container, int32_t state)
{
	// The parameter only marks the menu-less mode.
	static int menuless_marker;
	if (state != 0)
		ui_menu_stack_push(ui_menu_alloc(machine, container, menu_sliders, &menuless_marker));

	// A result of -1 means the menu was cancelled. The stack is checked first because the menu's
	// own handler may already have popped it on the display key.
	if (ui_menu_ui_handler(machine, container, 0) == -1 && ui_menu_stack_top() != nullptr)
		ui_menu_stack_pop(machine);

	ui_menu *top = ui_menu_stack_top();
	// Looks at the stack after any pop. The parameter test separates the on-screen slider from the
	// ordinary slider menu, which uses the same handler.
	if (top != nullptr && top->handler == menu_sliders && top->parameter != nullptr)
		return 0;
	return -1;
}
