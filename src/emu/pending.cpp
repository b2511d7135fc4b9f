// pending.cpp - stand-ins for subsystems that are not built yet.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/runloop.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

/* ----- start routines of subsystems not built yet: nothing to start ----- */

void config_init(running_machine *) {}
void palette_init(running_machine *) {}
void render_init(running_machine *) {}
void ui_init(running_machine *) {}
void generic_video_init(running_machine *) {}
void generic_sound_init(running_machine *) {}
void ui_input_init(running_machine *) {}
void streams_init(running_machine *) {}
void watchdog_init(running_machine *) {}
void gfx_init(running_machine *) {}
void inputx_init(running_machine *) {}
void image_device_init(running_machine *) {}
void ui_set_startup_text(running_machine *, const char *, int) {}
void image_postdevice_init(running_machine *) {}
void video_init(running_machine *) {}
void tilemap_init(running_machine *) {}
void crosshair_init(running_machine *) {}
void sound_init(running_machine *) {}
void debugger_init(running_machine *) {}
void hiscore_init(running_machine *) {}
void cheat_init(running_machine *) {}

__attribute__((weak)) void osd_init(running_machine *) {}
__attribute__((weak)) void osd_watchdog_ping() {}

// No input ports, so no recording to take a base time from.
time_t input_port_init(running_machine *, const generic_token *)
{
	return 0;
}

/* ----- services ----- */

// No configuration files yet: no settings found.
int config_load_settings(running_machine *)
{
	return 0;
}

void config_save_settings(running_machine *) {}
void sound_mute(running_machine *, int) {}
void ui_display_startup_screens(running_machine *, int, int) {}
void video_frame_update(running_machine *, int) {}

render_container *render_container_get_ui()
{
	return nullptr;
}

// There is no menu to show: say so and end the run instead of idling.
void ui_menu_force_game_select(running_machine *machine, render_container *)
{
	channel_printf_error("No system to run: the system-selection menu is not available yet.\n"
	                     "Name a system on the command line (-listfull lists them).\n");
	machine_schedule_exit(machine);
}

static char popup_text[1024];
static int popup_seconds;

void ui_popup_time(int seconds, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vsnprintf(popup_text, sizeof(popup_text), format, args);
	va_end(args);
	popup_seconds = seconds;
}

const char *ui_popup_text()
{
	return popup_text;
}

int ui_popup_seconds()
{
	return popup_seconds;
}
