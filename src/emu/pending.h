// pending.h - stand-ins for the routines of subsystems that are not built
// yet, grouped by the subsystem that replaces them.
//
// Each routine does what is true of a machine without its subsystem:
// starting it does nothing, loading finds nothing, saving writes nothing,
// hooks are not taken. They are plain definitions in pending.cpp, so that a
// subsystem built without deleting its stand-ins fails to link.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

class running_machine;
class running_device;
struct corefile;
struct options_set;
struct game_driver;
struct _render_container;
typedef _render_container render_container;
struct primitive_list;
struct bitmap_t;
struct render_target;
struct xml_data_node;
union generic_token;

/* ----- snapshots, burn-in and movies ----- */

struct _voxa_file;

// Writes a PNG of the screen (null: the whole snapshot target) into the file.
void video_screen_save_snapshot(running_machine *machine, running_device *screen, _voxa_file *file);
// Null: no burn-in bitmap.
bitmap_t *screen_create_burnin(running_device *screen);
void screen_update_burnin(running_device *screen);
void screen_save_burnin(running_device *screen);
void video_mng_begin_recording(running_machine *machine, const char *name);
void video_mng_end_recording(running_machine *machine);
void video_mng_record_frame(running_machine *machine);
void video_avi_begin_recording(running_machine *machine, const char *name);
void video_avi_end_recording(running_machine *machine);
void video_avi_record_frame(running_machine *machine);
// No movie is being recorded: the sound goes nowhere.
void video_avi_add_sound(running_machine *machine, const int16_t *sound, int numsamples);

/* ----- user interface ----- */

void ui_init(running_machine *machine);
void ui_set_startup_text(running_machine *machine, const char *text, int force);
void ui_update_and_render(running_machine *machine, render_container *container);
int ui_is_menu_active();
// Keyboard input is posted as characters rather than emulated keys.
int ui_get_use_natural_keyboard(running_machine *machine);
void ui_display_startup_screens(running_machine *machine, int first_time, int show_disclaimer);
// Without the menu the run ends with a message.
void ui_menu_force_game_select(running_machine *machine, render_container *container);

// The popup; ui_popup_text and ui_popup_seconds give what it would show.
void ui_popup_time(int seconds, const char *format, ...) __attribute__((format(printf, 2, 3)));
const char *ui_popup_text();
int ui_popup_seconds();

/* ----- cassette images ----- */

// A cassette is stopped with no tape, and reading samples from a tape is an
// unsupported operation (2).
struct cassette_image;
int cassette_get_state(running_device *cassette);
cassette_image *cassette_get_image(running_device *cassette);
double cassette_get_position(running_device *cassette);
int cassette_get_samples(cassette_image *image, int channel, double time_index, double sample_period,
                         size_t sample_count, size_t sample_bytes, void *samples, int waveform_flags);

/* ----- image devices' working directories ----- */

// Registers the image devices' working directories as a configuration section.
void image_dirs_config_init(running_machine *machine);


/* ----- debugger ----- */

// The watchpoint checks (emu/memdebug.h) are defined with these.
void debugger_init(running_machine *machine);
void debug_cpu_start_hook(running_device *device, attotime endtime);
void debug_cpu_stop_hook(running_device *device);
void debug_cpu_interrupt_hook(running_device *device, int irqline);
// Called before each instruction while the debugger asks for the hook.
void debug_cpu_instruction_hook(running_device *device, uint32_t curpc);
// No trace files exist to flush.
void debug_cpu_flush_traces(running_machine *machine);
void debugger_builtin_frame_update(running_machine *machine);
typedef void (*debug_command_func)(running_machine *machine, int ref, int params, const char **param);
void debug_console_register_command(running_machine *machine, const char *command, uint32_t flags, int ref,
                                    int minparams, int maxparams, debug_command_func handler);
void debug_console_printf(running_machine *machine, const char *format, ...) __attribute__((format(printf, 2, 3)));
int debugger_in_instruction_hook(running_machine *machine);

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *machine);
void cheat_init(running_machine *machine);

/* ----- Sega consoles ----- */

// The Saturn's interrupt-controller register block, which the SCSP reads
// on a 0x42A write; null while no system provides it.
extern uint32_t *saturn_intc_regs;

/* ----- Yamaha FM synthesis sound chips ----- */

struct YM2413;
// The YM2612 device's update request (brings its stream up to date) and
// the FM engine's mode and register writes; without the engine nothing
// sounds and the writes change nothing.
void ym2612_request_update(void *param);
void ym2612_write_mode(void *opn, int reg, int value);
void ym2612_write_reg(void *opn, int reg, int value);
// The OPLL core's port write: an even offset latches the register number;
// an odd one calls the update handler, then the register write (which does
// nothing without the core).
void ym2413_write(YM2413 *chip, int offset, int value);
void ym2413_write_reg(YM2413 *chip, int reg, int value);
