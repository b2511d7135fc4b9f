// machine.cpp - the running machine, its callback lists, regions, log,
// output channels and popups.
#include "emu/machine.h"

#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/inptport.h"
#include "emu/ui.h"
#include "emu/timer.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"

#include <cstring>
#include <ctime>

// Builds the emulated machine from a driver, tears it down again and carries the services that
// hang on it. The constructor opens the machine's own resource pool, builds the configuration and
// devices, then picks out CPUs and the first screen; release() undoes this for the destructor and
// for a constructor that fails. Callback lists live in the core data block and accept entries only
// in the init phase. The log takes no machine argument and finds its listeners through
// global_machine, while the output channels work without any machine.
running_machine *global_machine;

// Borrowed: the setter stores only the pointer, and nothing here copies or frees the set.
static options_set *global_options;

// Shared by logerror and popup_message; main thread only.
static char giant_string_buffer[65536];

struct output_channel_entry
{
	output_callback callback;
	void *          param;
};

// Zero-filled before any code runs; a null callback marks a channel that has not been written to
// yet.
static output_channel_entry output_channels[OUTPUT_CHANNEL_COUNT];

/* ----- options ----- */

options_set *get_core_options()
{
	return global_options;
}

void set_core_options(options_set *opts)
{
	global_options = opts;
}

/* ----- construction ----- */

region_info::region_info(running_machine *machine, const char *tag, uint32_t length, uint32_t flags)
	: machine(machine), next(nullptr), base(nullptr), length(length), flags(flags)
{
	dynstr_init(&name);
	dynstr_copy_cstr(&name, tag);
	try
	{
		base = resource_pool_alloc_array<uint8_t>(machine, length, __FILE__, __LINE__);
	}
	catch (...)
	{
		// A constructor that throws gets no destructor call, so the name has to be freed by hand
		// here.
		dynstr_destroy(&name);
		throw;
	}
}

region_info::~region_info()
{
	// The object itself comes from the global pool, but its array is registered in the machine's
	// pool, so that pool must still be working when a region is destroyed.
	resource_pool_remove(machine, base);
	dynstr_destroy(&name);
}

running_machine::running_machine(const game_driver *driver)
{
	// Every field starts at zero or null.
	resource_pool *pool = this;
	// Only the pool base is wiped as a block. The lists have been constructed by now, and
	// memory_region_alloc writes through regionlist.tail_ptr even for the first region, so zeroing
	// the whole object would break them.
	std::memset(static_cast<void *>(pool), 0, sizeof(*pool));
	std::memset(cpu, 0, sizeof(cpu));
	firstcpu = nullptr;
	gamedrv = driver;
	basename = nullptr;
	std::memset(gfx, 0, sizeof(gfx));
	primary_screen = nullptr;
	palette = nullptr;
	redraw = 0;
	pens = nullptr;
	colortable = nullptr;
	shadow_table = nullptr;
	priority_bitmap = nullptr;
	sample_rate = 0;
	debug_flags = 0;
	std::memset(&generic, 0, sizeof(generic));
	voxa_data = nullptr;
	cpuexec_data = nullptr;
	timer_data = nullptr;
	state_data = nullptr;
	memory_data = nullptr;
	palette_data = nullptr;
	tilemap_data = nullptr;
	streams_data = nullptr;
	romload_data = nullptr;
	sound_data = nullptr;
	input_data = nullptr;
	input_port_data = nullptr;
	ui_input_data = nullptr;
	cheat_data = nullptr;
	debugcpu_data = nullptr;
	debugvw_data = nullptr;
	generic_machine_data = nullptr;
	generic_video_data = nullptr;
	generic_audio_data = nullptr;
	images_data = nullptr;
	speed = 0;
	driver_data = nullptr;
	config = nullptr;

	// The pool has to work before the first allocation below. After this call a failure must pass
	// through release(), because the destructor does not run for a machine whose constructor
	// throws.
	resource_pool_construct(this);
	try
	{
		voxa_data = resource_pool_alloc_clear<voxa_private>(this, __FILE__, __LINE__);
		dynstr_init(&voxa_data->saveload_pending_file);

		const size_t namelen = std::strlen(driver->name) + 1;
		// Held outside the pool, so release() frees it explicitly.
		char *name = static_cast<char *>(tracked_malloc(namelen, __FILE__, __LINE__));
		if (name == nullptr)
			throw std::bad_alloc();
		std::memcpy(name, driver->name, namelen);
		basename = name;

		config = machine_config_build(driver->machine_config);
		device_list_import(&devicelist, &config->devicelist, this);

		// The allocator can already search devicelist, but firstcpu, cpu[] and primary_screen are
		// still null and sample_rate is still 0 when it runs.
		if (config->driver_data_alloc != nullptr)
			driver_data = (*config->driver_data_alloc)(this);

		// The CPUs in list order, then the first screen.
		for (running_device *device = devicelist.head; device != nullptr; device = device->next)
			if (device->devclass == DEVICE_CLASS_CPU)
			{
				firstcpu = device;
				break;
			}
		// Other devices between CPUs are skipped without using up an index: a list of CPU, screen,
		// CPU fills cpu[0] and cpu[1]. CPUs past MAX_CPU stay reachable through devicelist only.
		int cpunum = 0;
		for (running_device *device = firstcpu; device != nullptr && cpunum < MAX_CPU; device = device->next)
			if (device->devclass == DEVICE_CLASS_CPU)
				cpu[cpunum++] = device;
		for (running_device *device = devicelist.head; device != nullptr; device = device->next)
			if (device->devclass == DEVICE_CLASS_SCREEN)
			{
				primary_screen = device;
				break;
			}

		options_set *opts = get_core_options();
		// Without an option set the sample rate stays 0 and the debug flags stay clear.
		if (opts != nullptr)
		{
			sample_rate = options_get_int(opts, "samplerate");
			if (options_get_bool(opts, "debug"))
			{
				debug_flags = DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK;
				if (!options_get_bool(opts, "debug_internal"))
					debug_flags |= DEBUG_FLAG_OSD_ENABLED;
			}
		}
	}
	catch (...)
	{
		release();
		throw;
	}
}

running_machine::~running_machine() noexcept(false)
{
	release();
}

// Frees what the machine owns; also the tail of a failed construction.
void running_machine::release()
{
	// May meet a half-built machine, hence the null checks on config and voxa_data.
	if (config != nullptr)
		global_pool_free_object(config);
	config = nullptr;
	tracked_free(const_cast<char *>(basename), __FILE__, __LINE__);
	basename = nullptr;
	// A machine that failed in its constructor need not be the global one, so another machine's
	// pointer is left alone. Once this is cleared, logerror is silent for the rest of the
	// teardown.
	if (global_machine == this)
		global_machine = nullptr;

	// The lists are emptied before the pool is destroyed, since a region's destructor hands its
	// array back to that pool.
	portlist.reset();
	devicelist.reset();
	regionlist.reset();

	// The string is destroyed by hand while the block holding it still exists; the next call frees
	// that block with the pool.
	if (voxa_data != nullptr)
		dynstr_destroy(&voxa_data->saveload_pending_file);
	resource_pool_destruct(this);
	voxa_data = nullptr;
	driver_data = nullptr;
}

/* ----- queries and state ----- */

int machine_get_phase(running_machine *machine)
{
	return machine->voxa_data->phase;
}

bool machine_is_valid(const void *machine)
{
	// Compares addresses and never reads through the pointer, so it can be asked about a machine
	// that is already gone.
	return machine != nullptr && machine == global_machine;
}

bool machine_scheduled_event_pending(running_machine *machine)
{
	// Counts only an exit or a hard reset; a scheduled state save or load does not make this true.
	return machine->voxa_data->exit_pending || machine->voxa_data->hard_reset_pending;
}

void machine_set_pause(running_machine *machine, int pause)
{
	voxa_private *core = machine->voxa_data;
	// Reduced to 0 or 1 so that any nonzero argument compares equal to a stored pause, and
	// callbacks run only on a real change.
	const uint8_t flag = pause ? 1 : 0;
	if (core->paused == flag)
		return;
	// Stored before the callbacks run, so one that asks machine_is_paused sees the new state.
	core->paused = flag;
	for (callback_item *cb = core->pause_callback_list; cb != nullptr; cb = cb->next)
		(*cb->func.pause)(machine, flag);
}

bool machine_is_paused(running_machine *machine)
{
	// Every phase but running counts as paused, whatever the flag says.
	return machine->voxa_data->phase != MACHINE_PHASE_RUNNING || machine->voxa_data->paused;
}

uint32_t random_next(running_machine *machine)
{
	// A linear congruential step modulo 2^32. The low bits of such a sequence repeat soonest, so
	// the halves are swapped on return while the unswapped value is kept as the seed. From seed 0
	// the state becomes 0x3C6EF35F and the result is 0xF35F3C6E.
	uint32_t seed = machine->voxa_data->rand_seed * 1664525u + 1013904223u;
	machine->voxa_data->rand_seed = seed;
	return (seed >> 16) | (seed << 16);
}

static void fill_tm(system_time_tm *out, const struct tm *t)
{
	out->second = uint8_t(t->tm_sec);
	out->minute = uint8_t(t->tm_min);
	out->hour = uint8_t(t->tm_hour);
	out->mday = uint8_t(t->tm_mday);
	out->month = uint8_t(t->tm_mon);
	out->year = t->tm_year + 1900;
	out->weekday = uint8_t(t->tm_wday);
	out->day = uint16_t(t->tm_yday);
	// The C library gives a negative value when daylight saving is unknown; that is stored as 0
	// too.
	out->is_dst = uint8_t(t->tm_isdst > 0 ? 1 : 0);
}

static void fill_system_time(system_time *systime, int64_t seconds)
{
	// If a conversion below fails, its calendar fields stay zero.
	std::memset(systime, 0, sizeof(*systime));
	systime->time = seconds;
	const time_t t = time_t(seconds);
	struct tm parts;
	if (localtime_r(&t, &parts) != nullptr)
		fill_tm(&systime->local_time, &parts);
	if (gmtime_r(&t, &parts) != nullptr)
		fill_tm(&systime->utc_time, &parts);
}

void machine_get_base_datetime(running_machine *machine, system_time *systime)
{
	fill_system_time(systime, machine->voxa_data->base_time);
}

void machine_get_current_datetime(running_machine *machine, system_time *systime)
{
	// Follows emulated time rather than the host clock: the base time plus the seconds the machine
	// has run. The sum is widened to 64 bits first, so it can pass the 32-bit range of base_time.
	fill_system_time(systime, int64_t(machine->voxa_data->base_time) + timer_current_time(machine).seconds);
}

/* ----- callbacks ----- */

static callback_item *new_callback_item(running_machine *machine)
{
	callback_item *cb = resource_pool_alloc_clear<callback_item>(machine, __FILE__, __LINE__);
	cb->next = nullptr;
	return cb;
}

static void append_callback(callback_item **list, callback_item *cb)
{
	// Walks the links rather than the items, so an empty list needs no special case and entries
	// keep the order they were added in.
	while (*list != nullptr)
		list = &(*list)->next;
	*list = cb;
}

void add_frame_callback(running_machine *machine, machine_callback_func callback)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call add_frame_callback at init time!");
	callback_item *cb = new_callback_item(machine);
	cb->func.cb = callback;
	append_callback(&machine->voxa_data->frame_callback_list, cb);
}

void add_reset_callback(running_machine *machine, machine_callback_func callback)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call add_reset_callback at init time!");
	callback_item *cb = new_callback_item(machine);
	cb->func.cb = callback;
	append_callback(&machine->voxa_data->reset_callback_list, cb);
}

void add_pause_callback(running_machine *machine, machine_pause_callback_func callback)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call add_pause_callback at init time!");
	callback_item *cb = new_callback_item(machine);
	cb->func.pause = callback;
	append_callback(&machine->voxa_data->pause_callback_list, cb);
}

void add_exit_callback(running_machine *machine, machine_callback_func callback)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call add_exit_callback at init time!");
	callback_item *cb = new_callback_item(machine);
	cb->func.cb = callback;
	// Put at the head, unlike the other lists, so a walk from the head meets the newest exit
	// callback first.
	cb->next = machine->voxa_data->exit_callback_list;
	machine->voxa_data->exit_callback_list = cb;
}

void add_logerror_callback(running_machine *machine, machine_logerror_callback_func callback)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call add_logerror_callback at init time!");
	callback_item *cb = new_callback_item(machine);
	cb->func.log = callback;
	append_callback(&machine->voxa_data->logerror_callback_list, cb);
}

void machine_call_frame_callbacks(running_machine *machine)
{
	for (callback_item *cb = machine->voxa_data->frame_callback_list; cb != nullptr; cb = cb->next)
		(*cb->func.cb)(machine);
}

/* ----- memory regions ----- */

static region_info *region_find(running_machine *machine, const char *name)
{
	// A null name finds nothing, so the base, size and flags queries answer null or 0 for it.
	if (name == nullptr)
		return nullptr;
	return static_cast<region_info *>(tagmap_find(&machine->regionlist.map, name));
}

region_info *memory_region_alloc(running_machine *machine, const char *name, uint32_t length, uint32_t flags)
{
	if (region_find(machine, name) != nullptr)
		fatal_error("memory_region_alloc called with duplicate region name \"%s\"\n", name);

	region_info *info = resource_pool_alloc<region_info>(&global_resource_pool, __FILE__, __LINE__, machine, name, length, flags);
	if (tagmap_add(&machine->regionlist.map, name, info, 0) != TMERR_NONE)
	{
		// The region is not in the linked list yet, so freeing it here leaves no dangling link.
		global_pool_free_object(info);
		fatal_error("Error adding object named '%s'", name);
	}
	*machine->regionlist.tail_ptr = info;
	// The list keeps creation order for memory_region_next, while the map serves lookups by name;
	// both must be updated together.
	machine->regionlist.tail_ptr = &info->next;
	return info;
}

void memory_region_release(running_machine *machine, const char *name)
{
	region_info **link = &machine->regionlist.head;
	for (region_info *info = *link; info != nullptr; link = &info->next, info = *link)
		if (std::strcmp(dynstr_text(&info->name), name) == 0)
		{
			*link = info->next;
			// When the last region goes, tail_ptr points into the object about to be freed; it
			// moves back to the link before it, or to head if the list is now empty.
			if (machine->regionlist.tail_ptr == &info->next)
				machine->regionlist.tail_ptr = link;
			// Done before the free because name may be the region's own text, as
			// memory_region_next returns it.
			tagmap_remove(&machine->regionlist.map, name);
			global_pool_free_object(info);
			return;
		}
}

uint8_t *memory_region_base(running_machine *machine, const char *name)
{
	region_info *info = region_find(machine, name);
	return (info != nullptr) ? info->base : nullptr;
}

uint32_t memory_region_size(running_machine *machine, const char *name)
{
	region_info *info = region_find(machine, name);
	return (info != nullptr) ? info->length : 0;
}

uint32_t memory_region_flags(running_machine *machine, const char *name)
{
	region_info *info = region_find(machine, name);
	return (info != nullptr) ? info->flags : 0;
}

const char *memory_region_next(running_machine *machine, const char *name)
{
	region_info *info;
	// Null starts the walk and an unknown name ends it. To release regions while walking, fetch
	// the next name first, as a released name is no longer found.
	if (name == nullptr)
		info = machine->regionlist.head;
	else
	{
		info = region_find(machine, name);
		if (info != nullptr)
			info = info->next;
	}
	return (info != nullptr) ? dynstr_text(&info->name) : nullptr;
}

/* ----- output channels ----- */

void machine_set_output_channel(output_channel channel, output_callback callback, void *param,
                                output_callback *prevcb, void **prevparam)
{
	// A channel not yet written to hands back null here. Installing null is allowed and brings the
	// default writer back at the next print.
	if (prevcb != nullptr)
		*prevcb = output_channels[channel].callback;
	if (prevparam != nullptr)
		*prevparam = output_channels[channel].param;
	output_channels[channel].callback = callback;
	output_channels[channel].param = param;
}

void output_file_writer(void *param, const char *format, va_list argptr)
{
	vfprintf(static_cast<FILE *>(param), format, argptr);
}

void output_null_writer(void *, const char *, va_list)
{
}

static void channel_vprintf(output_channel channel, output_callback defcb, void *defparam, const char *format, va_list args)
{
	// The default is installed for good at first use, callback and parameter together, so later
	// calls go straight to the stored pair.
	if (output_channels[channel].callback == nullptr)
	{
		output_channels[channel].callback = defcb;
		output_channels[channel].param = defparam;
	}
	(*output_channels[channel].callback)(output_channels[channel].param, format, args);
}

void channel_printf_error(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	channel_vprintf(OUTPUT_CHANNEL_ERROR, output_file_writer, stderr, format, args);
	va_end(args);
}

void channel_printf_warning(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	channel_vprintf(OUTPUT_CHANNEL_WARNING, output_file_writer, stderr, format, args);
	va_end(args);
}

// The file layer's warnings (names it cannot use) join the warning channel
// from the start of the program.
static void osd_warning_to_channel(const char *text)
{
	channel_printf_warning("%s", text);
}
// The comma expression installs the writer as a side effect of initialising this constant. The
// channel table is zero-filled earlier still, so a warning that comes this soon falls back to
// stderr.
[[maybe_unused]] static const bool osd_warnings_routed = (osd_set_warning_writer(osd_warning_to_channel), true);

void channel_printf_info(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	channel_vprintf(OUTPUT_CHANNEL_INFO, output_file_writer, stdout, format, args);
	va_end(args);
}

void channel_printf_debug(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	// Text is discarded until a writer is installed on this channel.
	channel_vprintf(OUTPUT_CHANNEL_DEBUG, output_null_writer, nullptr, format, args);
	va_end(args);
}

void channel_printf_verbose(const char *format, ...)
{
	options_set *opts = get_core_options();
	if (opts == nullptr || !options_get_bool(opts, "verbose"))
		return;
	va_list args;
	va_start(args, format);
	channel_vprintf(OUTPUT_CHANNEL_VERBOSE, output_file_writer, stdout, format, args);
	va_end(args);
}

/* ----- log and popups ----- */

void vlogerror(const char *format, va_list args)
{
	running_machine *machine = global_machine;
	if (machine == nullptr || machine->voxa_data == nullptr || machine->voxa_data->logerror_callback_list == nullptr)
		return;
	// vsnprintf cuts to the buffer, keeping the terminator.
	vsnprintf(giant_string_buffer, sizeof(giant_string_buffer), format, args);
	// Each callback gets the shared buffer itself, so one that needs the text after returning must
	// copy it.
	for (callback_item *cb = machine->voxa_data->logerror_callback_list; cb != nullptr; cb = cb->next)
		(*cb->func.log)(machine, giant_string_buffer);
}

void logerror(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vlogerror(format, args);
	va_end(args);
}

void popup_message(const char *format, ...)
{
	if (format == nullptr)
	{
		ui_popup_time(0, " ");
		return;
	}
	va_list args;
	va_start(args, format);
	vsnprintf(giant_string_buffer, sizeof(giant_string_buffer), format, args);
	va_end(args);
	// Longer messages stay up longer: 100 characters give 100 / 40 + 2 = 4 seconds. The text goes
	// through "%s" so that percent signs in it are not read as a format again.
	ui_popup_time(int(std::strlen(giant_string_buffer) / 40) + 2, "%s", giant_string_buffer);
}
