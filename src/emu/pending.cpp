// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "lib/util/palette.h"

#include <cstdarg>
#include <cstdio>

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

time_t input_port_init(running_machine *machine, const generic_token *)
{
	input_type_list_init(machine);
	return 0;
}

void inputx_init(running_machine *) {}

// No port has a value.
uint32_t input_port_read_direct(const input_port_config *)
{
	return 0;
}

void input_port_write_direct(const input_port_config *, uint32_t, uint32_t) {}

void input_port_frame(running_machine *) {}

const input_field_config *input_field_by_tag_and_mask(const tagged_list<input_port_config> *, const char *, uint32_t)
{
	return nullptr;
}

uint32_t input_port_read_by_tag_or_default(running_machine *, const char *, uint32_t defvalue)
{
	return defvalue;
}

bool input_port_crosshair_position(running_machine *, int, float *, float *)
{
	return false;
}

/* ----- palette, graphics and tilemaps ----- */

// The machine palette: every entry black until the palette subsystem sets
// colours, so that palettized screens have one to draw through.
static void palette_stand_in_exit(running_machine *machine)
{
	palette_release(machine->palette);
	machine->palette = nullptr;
}

void palette_init(running_machine *machine)
{
	const uint32_t colors = machine->config->total_colors;
	machine->palette = palette_create(colors != 0 ? colors : 1, 1);
	add_exit_callback(machine, palette_stand_in_exit);
}
void generic_video_init(running_machine *) {}
void gfx_init(running_machine *) {}
void gfx_element_free(gfx_element *) {}
void tilemap_init(running_machine *) {}

/* ----- snapshots, burn-in and movies ----- */

void video_screen_save_snapshot(running_machine *, running_device *, _voxa_file *) {}

bitmap_t *screen_create_burnin(running_device *)
{
	return nullptr;
}

void screen_update_burnin(running_device *) {}
void screen_save_burnin(running_device *) {}
void video_mng_begin_recording(running_machine *, const char *) {}
void video_mng_end_recording(running_machine *) {}
void video_mng_record_frame(running_machine *) {}
void video_avi_begin_recording(running_machine *, const char *) {}
void video_avi_end_recording(running_machine *) {}
void video_avi_record_frame(running_machine *) {}

/* ----- sound ----- */

void generic_sound_init(running_machine *) {}
void streams_init(running_machine *) {}
void sound_init(running_machine *) {}
void sound_mute(running_machine *, int) {}

/* ----- user interface ----- */

void ui_init(running_machine *) {}
void ui_set_startup_text(running_machine *, const char *, int) {}
void ui_display_startup_screens(running_machine *, int, int) {}
void ui_update_and_render(running_machine *, render_container *) {}

int ui_is_menu_active()
{
	return 0;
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

/* ----- image devices ----- */

void image_device_init(running_machine *) {}
void image_postdevice_init(running_machine *) {}

/* ----- debugger ----- */

void debugger_init(running_machine *) {}
void debug_cpu_start_hook(running_device *, attotime) {}
void debug_cpu_stop_hook(running_device *) {}
void debug_cpu_interrupt_hook(running_device *, int) {}
void debug_cpu_instruction_hook(running_device *, uint32_t) {}
void debug_cpu_flush_traces(running_machine *) {}
void debugger_builtin_frame_update(running_machine *) {}

int debugger_in_instruction_hook(running_machine *)
{
	return 0;
}
void debugger_watchpoint_read_check(address_space *, offs_t, uint64_t) {}
void debugger_watchpoint_write_check(address_space *, offs_t, uint64_t, uint64_t) {}

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *) {}
void cheat_init(running_machine *) {}
