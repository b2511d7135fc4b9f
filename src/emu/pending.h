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

/* ----- configuration files ----- */

typedef void (*config_callback_func)(running_machine *machine, int config_type, xml_data_node *parentnode);

void config_init(running_machine *machine);
// 0: no settings were found.
int config_load_settings(running_machine *machine);
void config_save_settings(running_machine *machine);
void config_register_section(running_machine *machine, const char *nodename, config_callback_func load,
                             config_callback_func save);

/* ----- input ports ----- */

// The machine's port list stays empty until the input ports are built. The
// type is complete here because port lists (tagged_list) and tests hold
// ports by value; it grows its real fields with the input ports.
struct input_port_config
{
	input_port_config *next;
};

// Builds the machine's input-type list (emu/inptport.h). The base time of
// an input recording; 0 with nothing played back.
time_t input_port_init(running_machine *machine, const generic_token *ipt);
void inputx_init(running_machine *machine);
uint32_t input_port_read_direct(const input_port_config *port);
void input_port_write_direct(const input_port_config *port, uint32_t data, uint32_t mask);
// The per-frame update of the ports (analog inputs, playback).
void input_port_frame(running_machine *machine);

/* ----- render targets' views and crosshairs ----- */

// No layouts: a target has no selectable views; every screen still counts
// as shown, as the OS windows will show it, and drivers draw every frame.
struct render_target;

// Null and 0 past the last selectable view.
const char *render_target_get_view_name(render_target *target, int viewindex);
uint32_t render_target_get_view_screens(render_target *target, int viewindex);
void render_target_set_view(render_target *target, int viewindex);
int render_target_get_layer_config(render_target *target);
void render_target_set_layer_config(render_target *target, int layerconfig);
// The display refresh rate; 0 while unknown.
float render_get_max_update_rate();
int render_is_live_screen(running_device *screen);
void crosshair_init(running_machine *machine);
void crosshair_draw_screen(running_device *screen);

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

/* ----- render targets (layouts and views) ----- */

// A target without layout files or views: 640 x 480, its three lists empty.
render_target *render_target_alloc(running_machine *machine, const char *layoutfile, uint32_t flags);
void render_target_free(render_target *target);
// Without views every screen container covers the whole target, and the
// user-interface container lies over them; items are not clipped.
primitive_list *render_target_get_primitives(render_target *target);


/* ----- user interface ----- */

void ui_init(running_machine *machine);
void ui_set_startup_text(running_machine *machine, const char *text, int force);
void ui_update_and_render(running_machine *machine, render_container *container);
int ui_is_menu_active();
void ui_display_startup_screens(running_machine *machine, int first_time, int show_disclaimer);
// Without the menu the run ends with a message.
void ui_menu_force_game_select(running_machine *machine, render_container *container);

// The popup; ui_popup_text and ui_popup_seconds give what it would show.
void ui_popup_time(int seconds, const char *format, ...) __attribute__((format(printf, 2, 3)));
const char *ui_popup_text();
int ui_popup_seconds();

/* ----- sample player ----- */

// The sample player's sound-chip type and static configuration as the
// sample player will have them; the machine description and the audit read
// the sample names. The type answers its name only.
struct samples_interface
{
	int32_t             channels;
	const char *const * samplenames;   // null-terminated; "*set" first names a shared set
	void              (*start)(running_device *device);
};

void samples_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SAMPLES samples_get_info

/* ----- cassette images ----- */

// A cassette is stopped with no tape, and reading samples from a tape is an
// unsupported operation (2).
struct cassette_image;
int cassette_get_state(running_device *cassette);
cassette_image *cassette_get_image(running_device *cassette);
double cassette_get_position(running_device *cassette);
int cassette_get_samples(cassette_image *image, int channel, double time_index, double sample_period,
                         size_t sample_count, size_t sample_bytes, void *samples, int waveform_flags);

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
int debugger_in_instruction_hook(running_machine *machine);

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *machine);
void cheat_init(running_machine *machine);
