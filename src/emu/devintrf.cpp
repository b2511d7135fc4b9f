// devintrf.cpp - device configurations, running devices and the device list.
#include "emu/devintrf.h"

#include "emu/machine.h"
#include "emu/mconfig.h"

#include <cstring>

// Goes to the resource pool as the source of an allocation and doubles as the default answer for a
// type that names no source file, so changing it also changes text that callers receive.
#define DEVINTRF_SOURCE "src/emu/devintrf"

namespace {

const char *const default_credits = "Copyright the DRUX developers";

// Rotating string answers shared by configurations and running devices.
char string_buffers[16][DEVICE_INFO_STRING_SIZE];
// Unsigned overflow wraps to 0 and 16 divides the range, so the rotation continues without a skip.
unsigned string_counter;

// Requests 0 and 16 share a buffer. The first byte is cleared so that a routine which ignores the
// question leaves empty text, not the remains of an earlier answer.
char *next_string_buffer()
{
	char *buffer = string_buffers[string_counter++ % 16];
	buffer[0] = 0;
	return buffer;
}

// Ties a dynstr to a scope, so the subdevice and subregion lookups release it on return and also
// when an exception passes through.
struct scoped_dynstr
{
	scoped_dynstr() { dynstr_init(&str); }
	~scoped_dynstr() { dynstr_destroy(&str); }
	dynstr str;
};

deviceinfo ask_config(const device_config *config, uint32_t state)
{
	deviceinfo info;
	// Set before the call so that a type which leaves the record alone answers 0.
	info.i = 0;
	(*config->type)(config, state, &info);
	return info;
}

deviceinfo ask_device(running_device *device, uint32_t state)
{
	fatal_check(device->get_runtime_info != nullptr, "device has no run-time information routine");
	deviceinfo info;
	// Clears the union through its 64-bit member, which overlays p as well, so an unanswered code
	// reads as 0 in device_get_info_int and as null in device_get_info_ptr.
	info.i = 0;
	(*device->get_runtime_info)(device, state, &info);
	return info;
}

} // anonymous namespace

/* ----- device configurations ----- */

device_config::device_config(const device_config *owner, device_type type, const char *tag, uint32_t clock)
	: next(nullptr), owner(owner), type(type), devclass(0), clock(clock),
	  address_map{ nullptr, nullptr, nullptr, nullptr }, static_config(nullptr), inline_config(nullptr)
{
	// A derived clock: multiplier in bits 12-23, divisor in bits 0-11, both
	// applied to the owner's clock in 32-bit arithmetic.
	if ((clock & 0xff000000) == 0xff000000)
	{
		// For example, 0xff001003 unpacks to multiplier 1 and divisor 3, so an owner at 12000000
		// gives 4000000. A plain clock therefore has to stay below 0xff000000.
		const uint32_t multiplier = (clock >> 12) & 0xfff;
		const uint32_t divisor = clock & 0xfff;
		if (owner == nullptr)
			fatal_error("Device %s derives its clock without an owner\n", tag);
		if (divisor == 0)
			fatal_error("Device %s derives its clock with a divisor of 0\n", tag);
		// The owner's constructor has already resolved its own clock, so derived clocks chain:
		// 4000000 taken from a 12000000 owner gives 2000000 to a child at 1/2. The parameter hides
		// the member, hence this->.
		this->clock = uint32_t(multiplier * owner->clock) / divisor;
	}

	dynstr_init(&this->tag);
	try
	{
		// The tag is filled before the type is asked anything, because the routine receives this
		// half-built object. During the two questions below, inline_config is still null.
		dynstr_copy_cstr(&this->tag, tag);
		devclass = uint32_t(device_config_get_info_int(this, DEVICE_INFO_CLASS));

		const uint32_t inline_bytes = uint32_t(device_config_get_info_int(this, DEVICE_INFO_INLINE_CONFIG_BYTES));
		if (inline_bytes != 0)
			inline_config = resource_pool_alloc_array_clear<uint8_t>(&global_resource_pool, inline_bytes, DEVINTRF_SOURCE, __LINE__);
	}
	catch (...)
	{
		// The destructor does not run for an object whose constructor throws, so the tag has to be
		// released here.
		dynstr_destroy(&this->tag);
		throw;
	}
}

device_config::~device_config()
{
	// The custom routine gets its closing call first, while the inline configuration block and the
	// tag can still be read.
	const device_custom_config_func custom =
		reinterpret_cast<device_custom_config_func>(device_config_get_info_fct(this, DEVICE_INFO_CUSTOM_CONFIG));
	if (custom != nullptr)
		(*custom)(this, MACHINE_TOKEN_DEVICE_CUSTOM_LAST, nullptr);
	resource_pool_remove(&global_resource_pool, inline_config);
	dynstr_destroy(&tag);
}

uint32_t device_config::endianness() const
{
	return uint32_t(device_config_get_info_int(this, DEVICE_INFO_ENDIANNESS));
}

uint8_t device_config::data_width(int spacenum) const
{
	// Codes for the four spaces are consecutive, so space 2 asks 0x00006. spacenum must be 0 to 3:
	// a 4 would ask 0x00008, the address width of space 0.
	return uint8_t(device_config_get_info_int(this, DEVICE_INFO_DATABUS_WIDTH + spacenum));
}

uint8_t device_config::address_width(int spacenum) const
{
	return uint8_t(device_config_get_info_int(this, DEVICE_INFO_ADDRBUS_WIDTH + spacenum));
}

int8_t device_config::address_shift(int spacenum) const
{
	// The cast keeps the sign, so an answer of -1 comes back as -1.
	return int8_t(device_config_get_info_int(this, DEVICE_INFO_ADDRBUS_SHIFT + spacenum));
}

const rom_module_entry *device_config::rom_entries() const
{
	return static_cast<const rom_module_entry *>(device_config_get_info_ptr(this, DEVICE_INFO_ROM_REGION));
}

const machine_config_token *device_config::machine_config_tokens() const
{
	return static_cast<const machine_config_token *>(device_config_get_info_ptr(this, DEVICE_INFO_MACHINE_CONFIG));
}

const addrmap_token *device_config::internal_address_map(int spacenum) const
{
	// The same numbering holds for the maps: space 3 asks 0x10005, and the next code already
	// belongs to the default map of space 0.
	return static_cast<const addrmap_token *>(device_config_get_info_ptr(this, DEVICE_INFO_INTERNAL_MAP + spacenum));
}

const addrmap_token *device_config::default_address_map(int spacenum) const
{
	return static_cast<const addrmap_token *>(device_config_get_info_ptr(this, DEVICE_INFO_DEFAULT_MAP + spacenum));
}

const char *device_config::name() const { return device_config_get_info_string(this, DEVICE_INFO_NAME); }
const char *device_config::family() const { return device_config_get_info_string(this, DEVICE_INFO_FAMILY); }
const char *device_config::version() const { return device_config_get_info_string(this, DEVICE_INFO_VERSION); }
const char *device_config::source_file() const { return device_config_get_info_string(this, DEVICE_INFO_SOURCE_FILE); }
const char *device_config::credits() const { return device_config_get_info_string(this, DEVICE_INFO_CREDITS); }

int64_t device_config_get_info_int(const device_config *config, uint32_t state)
{
	return ask_config(config, state).i;
}

void *device_config_get_info_ptr(const device_config *config, uint32_t state)
{
	deviceinfo info;
	// A type that does not answer yields null, which the callers take to mean that the item does
	// not exist.
	info.p = nullptr;
	(*config->type)(config, state, &info);
	return info.p;
}

genf device_config_get_info_fct(const device_config *config, uint32_t state)
{
	deviceinfo info;
	info.f = nullptr;
	(*config->type)(config, state, &info);
	return info.f;
}

const char *device_config_get_info_string(const device_config *config, uint32_t state)
{
	deviceinfo info;
	info.s = next_string_buffer();
	(*config->type)(config, state, &info);
	// A type may write into the buffer, point s elsewhere or leave it alone. Null, an empty string
	// and an untouched buffer are treated alike.
	const char *text = (info.s != nullptr) ? info.s : "";
	// Codes without a case here, such as class-specific strings, fall through and return the empty
	// text itself.
	if (text[0] == 0)
		switch (state)
		{
			case DEVICE_INFO_NAME:        return "Custom";
			case DEVICE_INFO_FAMILY:      return "Custom";
			case DEVICE_INFO_VERSION:     return "1.0";
			case DEVICE_INFO_SOURCE_FILE: return DEVINTRF_SOURCE;
			case DEVICE_INFO_CREDITS:     return default_credits;
		}
	return text;
}

dynstr *device_config_build_sibling_tag(const device_config *config, dynstr *string, const char *name)
{
	// The sibling shares the owner's prefix and the tag of config itself is not used: for a config
	// owned by "board", the name "cpu" gives "board:cpu".
	if (config != nullptr && config->owner != nullptr)
	{
		dynstr_copy(string, &config->owner->tag);
		dynstr_catprintf(string, ":%s", name);
	}
	else
		dynstr_copy_cstr(string, name);
	return string;
}

/* ----- running devices ----- */

running_device::running_device(running_machine *machine, const device_config *config)
	: baseconfig(config), space{ nullptr, nullptr, nullptr, nullptr }, machine(machine), next(nullptr), owner(nullptr),
	  type(config->type), devclass(config->devclass), clock(config->clock), started(0), token(nullptr), tokenbytes(0),
	  region(nullptr), execute(nullptr), get_runtime_info(nullptr)
{
	// An owner precedes the devices it added, so it is already imported.
	if (config->owner != nullptr)
		owner = machine_find_device(machine, dynstr_text(&config->owner->tag));

	// The size is checked before the tag is set up, so a type that reports 0 is refused before
	// there is anything to release.
	tokenbytes = uint32_t(device_config_get_info_int(config, DEVICE_INFO_TOKEN_BYTES));
	if (tokenbytes == 0)
		fatal_error("Device %s specifies a 0 token length!\n", dynstr_text(&config->tag));

	dynstr_init(&tag);
	try
	{
		dynstr_copy(&tag, &config->tag);
		// The state block belongs to the machine's pool, while device_list_import puts the device
		// itself in the global pool. The two are released separately.
		token = resource_pool_alloc_array_clear<uint8_t>(machine, tokenbytes, DEVINTRF_SOURCE, __LINE__);
	}
	catch (...)
	{
		dynstr_destroy(&tag);
		throw;
	}

	// These two routines are looked up once and kept, null if the type has none. Start, stop and
	// reset are asked for again at each call.
	execute = reinterpret_cast<device_execute_func>(device_config_get_info_fct(config, DEVICE_INFO_EXECUTE));
	get_runtime_info = reinterpret_cast<device_runtime_info_func>(device_config_get_info_fct(config, DEVICE_INFO_RUNTIME_INFO));
}

running_device::~running_device()
{
	// Uses the machine's pool, so the device has to be destroyed while its machine still exists.
	resource_pool_remove(machine, token);
	dynstr_destroy(&tag);
}

int64_t device_get_info_int(running_device *device, uint32_t state)
{
	return ask_device(device, state).i;
}

void *device_get_info_ptr(running_device *device, uint32_t state)
{
	return ask_device(device, state).p;
}

const char *device_get_info_string(running_device *device, uint32_t state)
{
	// Strings need their own path because s must point at a buffer before the call, whereas
	// ask_device starts from a cleared record.
	fatal_check(device->get_runtime_info != nullptr, "device has no run-time information routine");
	deviceinfo info;
	info.s = next_string_buffer();
	(*device->get_runtime_info)(device, state, &info);
	return (info.s != nullptr) ? info.s : "";
}

bool running_device_absent(const running_device *device)
{
	// Climbs from the device to its outermost owner, so leaving out a board also marks the chips
	// on it as absent. A null device counts as present.
	for ( ; device != nullptr; device = device->owner)
		if (device->absent)
			return true;
	return false;
}

const char *running_device_name(const running_device *device)
{
	return device->baseconfig->name();
}

void running_device_set_address_space(running_device *device, int spacenum, void *space)
{
	device->space[spacenum] = space;
}

void device_change_clock(running_device *device, uint32_t clock)
{
	// Changes this device alone. The configuration keeps its clock, and clocks derived from it
	// were fixed when the configurations were built.
	device->clock = clock;
}

void device_run_start(running_device *device)
{
	// Looked up before the start routine runs, so that routine can already read region, which is
	// null when no region has the device's tag.
	device->region = tagged_list_find(device->machine->regionlist, dynstr_text(&device->tag));
	const device_start_func start =
		reinterpret_cast<device_start_func>(device_config_get_info_fct(device->baseconfig, DEVICE_INFO_START));
	// A start routine is compulsory, unlike the reset and stop routines, which may be null.
	fatal_check(start != nullptr, "device type has no start routine");
	(*start)(device);
	// Reached only if the start routine returned. When it throws, started stays 0 and
	// device_list_start calls it again from the top, so whatever it did before throwing is
	// repeated.
	device->started = 1;
}

void device_call_reset(running_device *device)
{
	const device_reset_func reset =
		reinterpret_cast<device_reset_func>(device_config_get_info_fct(device->baseconfig, DEVICE_INFO_RESET));
	if (reset != nullptr)
		(*reset)(device);
}

void device_call_stop(running_device *device)
{
	const device_stop_func stop =
		reinterpret_cast<device_stop_func>(device_config_get_info_fct(device->baseconfig, DEVICE_INFO_STOP));
	if (stop != nullptr)
		(*stop)(device);
}

running_device *device_find_subdevice(running_device *device, const char *name)
{
	if (device == nullptr)
		return nullptr;
	// For a device tagged "board", the name "cpu" looks for "board:cpu".
	scoped_dynstr fulltag;
	if (device->baseconfig != nullptr)
		device_config_build_child_tag(device->baseconfig, &fulltag.str, name);
	else
		dynstr_copy_cstr(&fulltag.str, name);
	return tagged_list_find(device->machine->devicelist, dynstr_text(&fulltag.str));
}

region_info *device_find_subregion(running_device *device, const char *name)
{
	if (device == nullptr)
		return nullptr;
	scoped_dynstr fulltag;
	if (device->baseconfig != nullptr)
		device_config_build_child_tag(device->baseconfig, &fulltag.str, name);
	else
		dynstr_copy_cstr(&fulltag.str, name);
	// Devices and regions live in separate lists, so a region may carry the same tag as a device.
	return tagged_list_find(device->machine->regionlist, dynstr_text(&fulltag.str));
}

/* ----- the device list ----- */

void device_list_import(device_list *list, const tagged_device_list<device_config> *configlist, running_machine *machine)
{
	list->machine = machine;
	// Building and appending alternate, because the constructor finds a device's owner through the
	// machine's list. That requires list to be the machine's own devicelist.
	for (const device_config *config = configlist->head; config != nullptr; config = config->next)
	{
		running_device *device = resource_pool_alloc<running_device>(&global_resource_pool, __FILE__, __LINE__, machine, config);
		try
		{
			tagged_list_append(*list, dynstr_text(&config->tag), device);
		}
		catch (...)
		{
			// A device that could not be appended is in no list, so it is freed here before the
			// error goes on.
			global_pool_free_object(device);
			throw;
		}
	}
}

void device_list_start(device_list *list)
{
	// Registered before the empty check, so a machine without devices gets the callbacks too.
	add_reset_callback(list->machine, device_list_reset_callback);
	add_exit_callback(list->machine, device_list_stop_callback);
	// Without this return an empty list would make no progress in its first pass and be reported
	// as a circular dependency.
	if (list->head == nullptr)
		return;

	int total = 0;
	for (running_device *device = list->head; device != nullptr; device = device->next)
		total++;

	int started = 0;
	// If A needs B and B needs C, with the list in that order, pass one starts C, pass two B and
	// pass three A. Each pass must start at least one device, so there are at most as many passes
	// as devices.
	for (;;)
	{
		const int before = started;
		for (running_device *device = list->head; device != nullptr; device = device->next)
			if (!device->started)
			{
				// The try surrounds a single device, so one that has to wait does not stop the
				// rest of the pass. Other exceptions leave the loop.
				try
				{
					device_run_start(device);
					started++;
				}
				catch (device_missing_dependencies &)
				{
					// tried again in the next pass
				}
			}
		// If two of five devices wait for each other, the other three start, the next pass adds
		// none and the message says 2/5.
		if (started == before)
			fatal_error("Circular dependency in device startup; unable to start %d/%d devices\n", total - started, total);
		if (started == total)
			break;
	}
}

void device_list_reset(device_list *list)
{
	for (running_device *device = list->head; device != nullptr; device = device->next)
		device_call_reset(device);
}

void device_list_stop(device_list *list)
{
	for (running_device *device = list->head; device != nullptr; device = device->next)
		device_call_stop(device);
}

void device_list_reset_callback(running_machine *machine)
{
	// The callback is given just the machine, so it reaches the devices through
	// machine->devicelist. The list passed to device_list_start has to be that one.
	device_list_reset(&machine->devicelist);
}

void device_list_stop_callback(running_machine *machine)
{
	device_list_stop(&machine->devicelist);
}

running_device *machine_find_device(running_machine *machine, const char *tag)
{
	return tagged_list_find(machine->devicelist, tag);
}
