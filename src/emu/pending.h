// pending.h - stand-ins for the start routines and services of subsystems
// that are not built yet.
//
// Each routine here does what is true of a machine without that subsystem:
// starting it does nothing, loading finds nothing, saving writes nothing. A
// subsystem's own component replaces its routines here when it is built.
#pragma once

#include "emu/attotime.h"
#include "emu/fileio.h"
#include "emu/input.h"
#include "emu/output.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/validity.h"

#include <cstdint>
#include <ctime>

class running_machine;
class running_device;
struct corefile;
struct options_set;
struct game_driver;
struct render_container;
union generic_token;

/* ----- input ports ----- */

// The machine's port list stays empty until the input system builds ports.
struct input_port_config
{
	input_port_config *next;
};

/* ----- start routines, in run-loop order ----- */

void config_init(running_machine *machine);
void palette_init(running_machine *machine);
void render_init(running_machine *machine);
void ui_init(running_machine *machine);
void generic_video_init(running_machine *machine);
void generic_sound_init(running_machine *machine);
// The OS layer's machine start; the program's OS layer defines it. This
// weak default (no OS layer) serves programs that link none.
void osd_init(running_machine *machine);
time_t input_port_init(running_machine *machine, const generic_token *ipt);
void ui_input_init(running_machine *machine);
void streams_init(running_machine *machine);
void watchdog_init(running_machine *machine);
void gfx_init(running_machine *machine);
void inputx_init(running_machine *machine);
void image_device_init(running_machine *machine);
void ui_set_startup_text(running_machine *machine, const char *text, int force);
void image_postdevice_init(running_machine *machine);
void video_init(running_machine *machine);
void tilemap_init(running_machine *machine);
void crosshair_init(running_machine *machine);
void sound_init(running_machine *machine);
void debugger_init(running_machine *machine);
void hiscore_init(running_machine *machine);
void cheat_init(running_machine *machine);

/* ----- services the run loop calls ----- */

int config_load_settings(running_machine *machine);
void config_save_settings(running_machine *machine);
void sound_mute(running_machine *machine, int mute);
void ui_display_startup_screens(running_machine *machine, int first_time, int show_disclaimer);
void video_frame_update(running_machine *machine, int debug);
// Re-arms the OS layer's host watchdog; the main loop calls it once a pass,
// so that a running machine keeps it quiet. Weak default as for osd_init.
void osd_watchdog_ping();
render_container *render_container_get_ui();
void ui_menu_force_game_select(running_machine *machine, render_container *container);

// The popup; ui_popup_text and ui_popup_seconds give what it shows.
void ui_popup_time(int seconds, const char *format, ...) __attribute__((format(printf, 2, 3)));
const char *ui_popup_text();
int ui_popup_seconds();

/* ----- timers and scheduler ----- */

#include "emu/timer.h"
#include "emu/cpuexec.h"
