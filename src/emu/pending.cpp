// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/runloop.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

/* ----- configuration files ----- */

void config_init(running_machine *) {}

int config_load_settings(running_machine *)
{
	return 0;
}

void config_save_settings(running_machine *) {}

// No section is kept.
void config_register_section(running_machine *, const char *, config_callback_func, config_callback_func) {}

/* ----- input ports ----- */

time_t input_port_init(running_machine *, const generic_token *)
{
	return 0;
}

void inputx_init(running_machine *) {}

// No port has a value.
uint32_t input_port_read_direct(const input_port_config *)
{
	return 0;
}

void input_port_write_direct(const input_port_config *, uint32_t, uint32_t) {}

/* ----- video (screens, palette, rendering, graphics) ----- */

void palette_init(running_machine *) {}
void render_init(running_machine *) {}
void generic_video_init(running_machine *) {}
void gfx_init(running_machine *) {}
void video_init(running_machine *) {}
void tilemap_init(running_machine *) {}
void crosshair_init(running_machine *) {}
void video_frame_update(running_machine *, int) {}

render_container *render_container_get_ui()
{
	return nullptr;
}

void video_screen_register_vblank_callback(running_device *, vblank_state_changed_func, void *) {}

attotime video_screen_get_frame_period(running_device *)
{
	return attotime_make(0, ATTOSECONDS_PER_SECOND / 60);
}

int32_t video_screen_get_vpos(running_device *)
{
	return 0;
}

int32_t video_screen_get_height(running_device *)
{
	return 0;
}

attotime video_screen_get_time_until_pos(running_device *, int32_t, int32_t)
{
	return attotime_never;
}

static void video_screen_start(running_device *) {}

void video_screen_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(video_screen_start); break;
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(screen_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_SCREEN; break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Raster"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Video Screen"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video"); break;
	}
}

/* ----- sound ----- */

void generic_sound_init(running_machine *) {}
void streams_init(running_machine *) {}
void sound_init(running_machine *) {}
void sound_mute(running_machine *, int) {}

/* ----- user interface ----- */

void ui_init(running_machine *) {}
void ui_input_init(running_machine *) {}
void ui_set_startup_text(running_machine *, const char *, int) {}
void ui_display_startup_screens(running_machine *, int, int) {}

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

/* ----- watchdog ----- */

void watchdog_init(running_machine *) {}

// Nothing to restart.
void watchdog_reset(running_machine *) {}

/* ----- sample player ----- */

void samples_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Samples"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Sample player"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/samples"); break;
	}
}

/* ----- debugger ----- */

void debugger_init(running_machine *) {}
void debug_cpu_start_hook(running_device *, attotime) {}
void debug_cpu_stop_hook(running_device *) {}
void debug_cpu_interrupt_hook(running_device *, int) {}
void debug_cpu_flush_traces(running_machine *) {}
void debugger_watchpoint_read_check(address_space *, offs_t, uint64_t) {}
void debugger_watchpoint_write_check(address_space *, offs_t, uint64_t, uint64_t) {}

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *) {}
void cheat_init(running_machine *) {}
