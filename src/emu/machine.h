// machine.h - the running machine and its services.
//
// One running_machine stands for the emulated machine of a run-loop pass. It
// is itself a resource pool (its first base): everything per-machine is
// registered in it and freed, newest first, when the machine is destroyed.
// Subsystems hang their private blocks off it; callbacks may be added only
// while the machine is in the init phase.
//
// The output channels and their printf routines are process-wide and outlive
// machines; each channel gets its default writer at its first use.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/respool.h"
#include "emu/tagged_list.h"
#include "lib/util/dynstr.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct options_set;
struct corefile;
struct game_driver;
struct bitmap_t;
struct palette_obj;
struct gfx_element;
struct emu_timer;
class running_machine;
struct _machine_config;
struct input_port_config;

/* ----- phases ----- */

enum machine_phase
{
	MACHINE_PHASE_PREINIT = 0,
	MACHINE_PHASE_INIT    = 1,   // only now may callbacks be added
	MACHINE_PHASE_RESET   = 2,
	MACHINE_PHASE_RUNNING = 3,
	MACHINE_PHASE_EXIT    = 4
};

/* ----- output channels ----- */

enum output_channel
{
	OUTPUT_CHANNEL_ERROR = 0,
	OUTPUT_CHANNEL_WARNING,
	OUTPUT_CHANNEL_INFO,
	OUTPUT_CHANNEL_DEBUG,
	OUTPUT_CHANNEL_VERBOSE,
	OUTPUT_CHANNEL_COUNT
};

typedef void (*output_callback)(void *param, const char *format, va_list argptr);

// Installs a writer on a channel; the previous writer and parameter are
// stored where asked (either pointer may be null).
void machine_set_output_channel(output_channel channel, output_callback callback, void *param,
                                output_callback *prevcb, void **prevparam);

void output_file_writer(void *param, const char *format, va_list argptr);   // param is a FILE *
void output_null_writer(void *param, const char *format, va_list argptr);

void channel_printf_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
void channel_printf_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
void channel_printf_info(const char *format, ...) __attribute__((format(printf, 1, 2)));
void channel_printf_debug(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes only while an option set exists and its "verbose" option is on.
void channel_printf_verbose(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* ----- callbacks ----- */

typedef void (*machine_callback_func)(running_machine *machine);
typedef void (*machine_pause_callback_func)(running_machine *machine, int paused);
typedef void (*machine_logerror_callback_func)(running_machine *machine, const char *text);

struct _callback_item
{
	_callback_item *next;
	union
	{
		machine_callback_func          cb;
		machine_pause_callback_func    pause;
		machine_logerror_callback_func log;
	} func;
};
typedef struct _callback_item callback_item;

// The pending state save or load, run from the main loop.
typedef void (*machine_saveload_func)(running_machine *machine);

/* ----- the core data block ----- */

// Zero-filled at construction, in the machine's pool.
struct _voxa_private
{
	int32_t               phase;                 // machine_phase
	uint8_t               paused;
	uint8_t               hard_reset_pending;
	uint8_t               exit_pending;
	const game_driver *   new_driver_pending;    // null when none
	dynstr                saveload_pending_file; // empty when nothing is pending
	const char *          saveload_searchpath;   // "state_directory" or null
	emu_timer *           soft_reset_timer;
	corefile *            logfile;
	callback_item *       frame_callback_list;
	callback_item *       reset_callback_list;
	callback_item *       pause_callback_list;
	callback_item *       exit_callback_list;
	callback_item *       logerror_callback_list;
	machine_saveload_func saveload_schedule_callback;
	attotime              saveload_schedule_time;
	uint32_t              rand_seed;
	int32_t               base_time;             // seconds since 1970
	uint8_t               output_failed;         // a recording or end-of-run file was not written
};
typedef struct _voxa_private voxa_private;

/* ----- private blocks of the subsystems ----- */

struct _cpuexec_private;
struct _timer_private;
struct _state_private;
struct _memory_private;
struct _palette_private;
struct _tilemap_private;
struct _streams_private;
struct _romload_private;
struct _sound_private;
struct _input_private;
struct _input_port_private;
struct _ui_input_private;
struct _cheat_private;
struct _debugcpu_private;
struct _debugvw_private;
struct _generic_machine_private;
struct _generic_video_private;
struct _generic_audio_private;
struct _images_private;

/* ----- memory regions ----- */

struct region_info
{
	region_info(running_machine *machine, const char *tag, uint32_t length, uint32_t flags);
	~region_info();

	running_machine *machine;
	region_info *    next;
	dynstr           name;     // the tag
	uint8_t *        base;     // array in the machine's pool; not cleared
	uint32_t         length;
	uint32_t         flags;    // the ROM loader's flags
};

/* ----- generic pointers shared by drivers and the generic services ----- */

struct generic_pointers
{
	void *     nvram;
	size_t     nvram_size;
	void *     videoram;
	size_t     videoram_size;
	void *     spriteram;
	size_t     spriteram_size;
	void *     spriteram2;
	size_t     spriteram2_size;
	void *     buffered_spriteram;
	void *     buffered_spriteram2;
	void *     paletteram;
	void *     paletteram2;
	bitmap_t * tmpbitmap;
};

/* ----- calendar time ----- */

struct system_time_tm
{
	uint8_t second;
	uint8_t minute;
	uint8_t hour;
	uint8_t mday;
	uint8_t month;      // 0-11
	int32_t year;       // full year
	uint8_t weekday;    // 0-6
	uint16_t day;       // 0-365
	uint8_t is_dst;
};

struct system_time
{
	int64_t        time;        // seconds since 1970
	system_time_tm local_time;
	system_time_tm utc_time;
};

/* ----- the machine ----- */

#define MAX_CPU 8
#define MAX_GFX_ELEMENTS 32

class running_machine : public resource_pool
{
public:
	explicit running_machine(const game_driver *driver);
	~running_machine() noexcept(false);

	running_machine(const running_machine &) = delete;
	running_machine &operator=(const running_machine &) = delete;

	tagged_list<region_info>       regionlist;
	device_list                    devicelist;
	_machine_config *              config;
	tagged_list<input_port_config> portlist;

	running_device *    cpu[MAX_CPU];       // the first eight CPUs; null past the last
	running_device *    firstcpu;
	const game_driver * gamedrv;
	const char *        basename;           // the driver's short name
	gfx_element *       gfx[MAX_GFX_ELEMENTS];
	running_device *    primary_screen;
	palette_obj *       palette;
	int32_t             redraw;
	uint32_t *          pens;
	void *              colortable;
	uint32_t *          shadow_table;
	bitmap_t *          priority_bitmap;
	int32_t             sample_rate;
	uint32_t            debug_flags;
	generic_pointers    generic;

	voxa_private *                   voxa_data;
	_cpuexec_private *               cpuexec_data;
	_timer_private *                 timer_data;
	_state_private *                 state_data;
	_memory_private *                memory_data;
	_palette_private *               palette_data;
	_tilemap_private *               tilemap_data;
	_streams_private *               streams_data;
	_romload_private *               romload_data;
	_sound_private *                 sound_data;
	_input_private *                 input_data;
	_input_port_private *            input_port_data;
	_ui_input_private *              ui_input_data;
	_cheat_private *                 cheat_data;
	_debugcpu_private *              debugcpu_data;
	_debugvw_private *               debugvw_data;
	_generic_machine_private *       generic_machine_data;
	_generic_video_private *         generic_video_data;
	_generic_audio_private *         generic_audio_data;
	_images_private *                images_data;

	double              speed;
	void *              driver_data;

private:
	void release();
};

// Debug flag bits.
#define DEBUG_FLAG_ENABLED      0x00000001
#define DEBUG_FLAG_CALL_HOOK    0x00000002
#define DEBUG_FLAG_OSD_ENABLED  0x00001000

/* ----- process-wide state ----- */

extern running_machine *global_machine;

// The process's option set; null between run-loop passes.
options_set *get_core_options();
// Set by the run loop at the start of a pass, cleared after the machine is freed.
void set_core_options(options_set *opts);

/* ----- queries and state ----- */

int machine_get_phase(running_machine *machine);
bool machine_is_valid(const void *machine);
bool machine_scheduled_event_pending(running_machine *machine);
void machine_set_pause(running_machine *machine, int pause);
bool machine_is_paused(running_machine *machine);
uint32_t random_next(running_machine *machine);
void machine_get_base_datetime(running_machine *machine, system_time *systime);
void machine_get_current_datetime(running_machine *machine, system_time *systime);

/* ----- callbacks ----- */

void add_frame_callback(running_machine *machine, machine_callback_func callback);
void add_reset_callback(running_machine *machine, machine_callback_func callback);
void add_pause_callback(running_machine *machine, machine_pause_callback_func callback);
void add_exit_callback(running_machine *machine, machine_callback_func callback);
void add_logerror_callback(running_machine *machine, machine_logerror_callback_func callback);

void machine_call_frame_callbacks(running_machine *machine);

/* ----- memory regions ----- */

region_info *memory_region_alloc(running_machine *machine, const char *name, uint32_t length, uint32_t flags);
void memory_region_release(running_machine *machine, const char *name);
uint8_t *memory_region_base(running_machine *machine, const char *name);
uint32_t memory_region_size(running_machine *machine, const char *name);
uint32_t memory_region_flags(running_machine *machine, const char *name);
const char *memory_region_next(running_machine *machine, const char *name);

/* ----- text ----- */

// Hands the text to every logerror callback of global_machine; silent
// without a machine or without callbacks.
void logerror(const char *format, ...) __attribute__((format(printf, 1, 2)));
void vlogerror(const char *format, va_list args);

// Whether logerror would hand text to anyone: lets a hot path skip building
// the arguments of a message nobody reads.
inline bool logerror_listening()
{
	const running_machine *machine = global_machine;
	return machine != nullptr && machine->voxa_data != nullptr && machine->voxa_data->logerror_callback_list != nullptr;
}

// A popup for (length / 40) + 2 seconds; a null format clears the popup.
void popup_message(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* ----- driver state ----- */

// The configuration's driver-data allocator (driver_data_alloc_func of the
// machine configuration) is a state class's alloc routine.

// A zero-filled, constructed T registered in the machine's pool; the site
// is the state class's own. Throws std::bad_alloc when memory runs out and
// passes on what T's constructor throws, leaving nothing registered.
template<class T>
T *driver_state_alloc(running_machine *machine, const char *file, int line)
{
	return resource_pool_alloc_clear<T>(machine, file, line);
}

// Declares a state class's allocation routine, inside the class.
#define DRIVER_STATE_ALLOC(T) \
	static void *alloc(running_machine *machine) { return driver_state_alloc<T>(machine, __FILE__, __LINE__); }
