// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "emu/sound/ym2413.h"
#include "lib/util/palette.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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
void video_avi_add_sound(running_machine *, const int16_t *, int) {}


/* ----- user interface ----- */

void ui_init(running_machine *) {}
void ui_set_startup_text(running_machine *, const char *, int) {}
void ui_display_startup_screens(running_machine *, int, int) {}
void ui_update_and_render(running_machine *, render_container *) {}

int ui_is_menu_active()
{
	return 0;
}

int ui_get_use_natural_keyboard(running_machine *)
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

/* ----- cassette images ----- */

int cassette_get_state(running_device *)
{
	return 0;
}

cassette_image *cassette_get_image(running_device *)
{
	return nullptr;
}

double cassette_get_position(running_device *)
{
	return 0.0;
}

int cassette_get_samples(cassette_image *, int, double, double, size_t, size_t, void *, int)
{
	return 2;
}

/* ----- image devices' working directories ----- */

void image_dirs_config_init(running_machine *) {}


/* ----- debugger ----- */

void debugger_init(running_machine *) {}
void debug_cpu_start_hook(running_device *, attotime) {}
void debug_cpu_stop_hook(running_device *) {}
void debug_cpu_interrupt_hook(running_device *, int) {}
void debug_cpu_instruction_hook(running_device *, uint32_t) {}
void debug_cpu_flush_traces(running_machine *) {}
void debugger_builtin_frame_update(running_machine *) {}
void debug_console_register_command(running_machine *, const char *, uint32_t, int, int, int, debug_command_func) {}
void debug_console_printf(running_machine *, const char *, ...) {}

int debugger_in_instruction_hook(running_machine *)
{
	return 0;
}
void debugger_watchpoint_read_check(address_space *, offs_t, uint64_t) {}
void debugger_watchpoint_write_check(address_space *, offs_t, uint64_t, uint64_t) {}

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *) {}
void cheat_init(running_machine *) {}

/* ----- Sega consoles ----- */

uint32_t *saturn_intc_regs = nullptr;

/* ----- Yamaha FM synthesis sound chips ----- */

void ym2612_request_update(void *) {}
void ym2612_write_mode(void *, int, int) {}
void ym2612_write_reg(void *, int, int) {}

void ym2413_write(YM2413 *chip, int offset, int value)
{
	if (!(offset & 1))
	{
		chip->address = uint8_t(value);
		return;
	}
	if (chip->UpdateHandler != nullptr)
		chip->UpdateHandler(chip->UpdateParam, 0);
	ym2413_write_reg(chip, chip->address, value);
}

void ym2413_write_reg(YM2413 *, int, int) {}
