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

#include <cstdint>
#include <ctime>

class running_machine;
class running_device;
struct corefile;
struct options_set;
struct game_driver;
struct render_container;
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

// The base time of an input recording; 0 with nothing played back.
time_t input_port_init(running_machine *machine, const generic_token *ipt);
void inputx_init(running_machine *machine);
uint32_t input_port_read_direct(const input_port_config *port);
void input_port_write_direct(const input_port_config *port, uint32_t data, uint32_t mask);

/* ----- video (screens, palette, rendering, graphics) ----- */

typedef void (*vblank_state_changed_func)(running_device *screen, void *param, int vblank_state);

void palette_init(running_machine *machine);
void render_init(running_machine *machine);
void generic_video_init(running_machine *machine);
void gfx_init(running_machine *machine);
void video_init(running_machine *machine);
void tilemap_init(running_machine *machine);
void crosshair_init(running_machine *machine);
void video_frame_update(running_machine *machine, int debug);
render_container *render_container_get_ui();

// There are no screens: frames last 1/60 s, no VBLANK comes, and no beam
// position is ever reached.
void video_screen_register_vblank_callback(running_device *screen, vblank_state_changed_func vblank_callback,
                                           void *param);
attotime video_screen_get_frame_period(running_device *screen);
int32_t video_screen_get_vpos(running_device *screen);
int32_t video_screen_get_height(running_device *screen);
attotime video_screen_get_time_until_pos(running_device *screen, int32_t vpos, int32_t hpos);

// The screen device type and its inline configuration as the screens will
// have them; the machine description reads them. The type answers its
// class, its configuration size and its name, and starts nothing.
enum
{
	SCREEN_TYPE_INVALID = 0,
	SCREEN_TYPE_RASTER,
	SCREEN_TYPE_VECTOR,
	SCREEN_TYPE_LCD
};

struct screen_config
{
	int32_t       type;
	int32_t       width, height;
	rectangle     visarea;
	uint8_t       oldstyle_vblank_supplied;
	attoseconds_t refresh;
	attoseconds_t vblank;
	bitmap_format format;
	float         xoffset, yoffset;
	float         xscale, yscale;
};

void video_screen_get_info(const device_config *device, uint32_t state, deviceinfo *info);

/* ----- sound ----- */

void generic_sound_init(running_machine *machine);
void streams_init(running_machine *machine);
void sound_init(running_machine *machine);
void sound_mute(running_machine *machine, int mute);

/* ----- user interface ----- */

void ui_init(running_machine *machine);
void ui_input_init(running_machine *machine);
void ui_set_startup_text(running_machine *machine, const char *text, int force);
void ui_display_startup_screens(running_machine *machine, int first_time, int show_disclaimer);
// Without the menu the run ends with a message.
void ui_menu_force_game_select(running_machine *machine, render_container *container);

// The popup; ui_popup_text and ui_popup_seconds give what it would show.
void ui_popup_time(int seconds, const char *format, ...) __attribute__((format(printf, 2, 3)));
const char *ui_popup_text();
int ui_popup_seconds();

/* ----- watchdog ----- */

void watchdog_init(running_machine *machine);
void watchdog_reset(running_machine *machine);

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

/* ----- debugger ----- */

// The watchpoint checks (emu/memdebug.h) are defined with these.
void debugger_init(running_machine *machine);
void debug_cpu_start_hook(running_device *device, attotime endtime);
void debug_cpu_stop_hook(running_device *device);
void debug_cpu_interrupt_hook(running_device *device, int irqline);
// No trace files exist to flush.
void debug_cpu_flush_traces(running_machine *machine);

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *machine);
void cheat_init(running_machine *machine);
