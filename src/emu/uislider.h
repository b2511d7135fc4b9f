// uislider.h - sliders: live adjustments of sound, input, CPU, screen,
// laserdisc and vector settings, shown in the slider menu and, without a
// menu, as the on-screen slider.
//
// A slider keeps no value of its own: its update routine reads, optionally
// changes and formats the setting it controls, so changes made elsewhere
// show at once. The list is built once per machine, in its pool.
#pragma once

#include "emu/uimenu.h"
#include "lib/util/dynstr.h"

#include <cstdint>

class running_machine;

// The new value that changes nothing.
#define SLIDER_NOCHANGE 0x12345678

// Applies newval unless it is SLIDER_NOCHANGE, formats the current value
// into string when given, and returns the current value.
typedef int32_t (*slider_update)(running_machine *machine, void *arg, dynstr *string, int32_t newval);

struct ui_slider
{
	ui_slider *   next;
	slider_update update;
	void *        arg;
	int32_t       minval;
	int32_t       defval;
	int32_t       maxval;
	int32_t       incval;
	char          description[1];   // stored inline, as long as it needs
};

// A zero-filled slider registered in the machine's pool.
ui_slider *slider_alloc(running_machine *machine, const char *title, int32_t minval, int32_t defval, int32_t maxval,
                        int32_t incval, slider_update update, void *arg);
// The sliders of the machine, in menu order: master volume, each sound
// input's volume, the adjusters, with -cheat each CPU's overclock, each
// screen's (with -cheat its refresh rate first) brightness, contrast, gamma,
// stretches and positions, each overlaid laserdisc's stretches and positions,
// and for a vector screen the flicker and beam width.
ui_slider *slider_init(running_machine *machine);

// The slider menu; a non-null parameter is the menu-less on-screen slider.
void menu_sliders(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_sliders_custom_render(running_machine *machine, ui_menu *menu, void *state, void *selectedref, float top,
                                float bottom, float x1, float y1, float x2, float y2);
int32_t ui_slider_ui_handler(running_machine *machine, render_container *container, int32_t state);

