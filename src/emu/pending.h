// pending.h - stand-ins for the routines of subsystems that are not built
// yet, grouped by the subsystem that replaces them.
//
// Each routine does what is true of a machine without its subsystem:
// starting it does nothing, loading finds nothing, saving writes nothing,
// hooks are not taken. They are plain definitions in pending.cpp, so that a
// subsystem built without deleting its stand-ins fails to link.
#pragma once

#include "emu/attotime.h"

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

// Passes handed to every section's callbacks.
enum
{
	CONFIG_PASS_INIT = 0,     // before any file; no node
	CONFIG_PASS_CONTROLLER,   // the controller file
	CONFIG_PASS_DEFAULT,      // "default.cfg"
	CONFIG_PASS_SYSTEM,       // the system's own file
	CONFIG_PASS_FINAL         // after every file; no node
};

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
// A port's bit field, as far as the render core and the crosshairs read it.
struct _input_field_config
{
	_input_field_config *next;
	uint32_t             mask;
	uint32_t             defvalue;
	uint8_t              player;      // 0 = player 1
	uint8_t              crossaxis;   // 0 none, 1 X, 2 Y
};
typedef _input_field_config input_field_config;

struct input_port_config
{
	input_port_config * next;
	input_field_config *fieldlist;
};

template<class T>
class tagged_list;

// Builds the machine's input-type list (emu/inptport.h). The base time of
// an input recording; 0 with nothing played back.
time_t input_port_init(running_machine *machine, const generic_token *ipt);
void inputx_init(running_machine *machine);
uint32_t input_port_read_direct(const input_port_config *port);
void input_port_write_direct(const input_port_config *port, uint32_t data, uint32_t mask);
// The per-frame update of the ports (analog inputs, playback).
void input_port_frame(running_machine *machine);
// The first field of the tagged port whose mask shares a bit with mask; null
// without ports.
const input_field_config *input_field_by_tag_and_mask(const tagged_list<input_port_config> *portlist,
                                                      const char *tag, uint32_t mask);
// The port's value, or the default without the port.
uint32_t input_port_read_by_tag_or_default(running_machine *machine, const char *tag, uint32_t defvalue);
// The player's crosshair position in the screen's normalised coordinates;
// false, and x and y left alone, without crosshair fields.
bool input_port_crosshair_position(running_machine *machine, int player, float *x, float *y);

/* ----- palette, graphics and tilemaps ----- */

struct gfx_element;

void palette_init(running_machine *machine);
void generic_video_init(running_machine *machine);
void gfx_init(running_machine *machine);
// Accepts an empty slot.
void gfx_element_free(gfx_element *gfx);
void tilemap_init(running_machine *machine);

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

/* ----- sound ----- */

void generic_sound_init(running_machine *machine);
void streams_init(running_machine *machine);
void sound_init(running_machine *machine);
void sound_mute(running_machine *machine, int mute);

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

/* ----- image devices ----- */

void image_device_init(running_machine *machine);
void image_postdevice_init(running_machine *machine);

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
