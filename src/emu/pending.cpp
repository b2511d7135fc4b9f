// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "drux/formats/flopimg.h"
#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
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

/* ----- FDI, Teledisk, ImageDisk, CopyQM, CPC DSK and D88 images ----- */

floppy_error fdi_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error fdi_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error td0_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error td0_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error imd_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error imd_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error cqm_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error cqm_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error dsk_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dsk_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error d88_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error d88_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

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
