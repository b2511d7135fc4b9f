// devintrf.h - the device model: device types, configurations, running
// devices and the lists that hold them.
//
// A device type is one get-info routine answering numbered questions
// (device_info_code): integers from 0, pointers from 0x10000, routines from
// 0x20000, strings from 0x30000. A device_config is a device as the machine
// configuration describes it; a running_device is made from each one at
// machine start, and the device list starts them in passes: a start routine
// that throws device_missing_dependencies is retried in the next pass.
//
// Tagged lists find objects by tag hash alone; appending refuses a tag whose
// hash is already present ("Error adding object named '%s'").
#pragma once

#include "emu/emucore.h"
#include "emu/respool.h"
#include "emu/tagged_list.h"
#include "emu/tokenize.h"
#include "lib/util/dynstr.h"
#include "lib/util/tagmap.h"

#include <cstdint>

class device_config;
class running_device;
class running_machine;
struct region_info;
struct game_driver;
struct rom_module_entry;
struct _voxa_file;

#define ADDRESS_SPACES 4

enum
{
	ENDIANNESS_LITTLE = 0,
	ENDIANNESS_BIG    = 1
};

/* ----- device classes (DEVICE_INFO_CLASS) ----- */

enum device_class
{
	DEVICE_CLASS_NONE       = 0,
	DEVICE_CLASS_PERIPHERAL = 1,
	DEVICE_CLASS_SPEAKER    = 2,
	DEVICE_CLASS_SCREEN     = 3,
	DEVICE_CLASS_CPU        = 4,
	DEVICE_CLASS_SOUND_CHIP = 5,
	DEVICE_CLASS_TIMER      = 6
};

/* ----- get-info codes ----- */

enum device_info_code
{
	// integers
	DEVICE_INFO_FIRST_INT           = 0x00000,
	DEVICE_INFO_TOKEN_BYTES         = 0x00000,   // state block size; never 0
	DEVICE_INFO_INLINE_CONFIG_BYTES = 0x00001,   // inline configuration size; 0 = none
	DEVICE_INFO_CLASS               = 0x00002,
	DEVICE_INFO_ENDIANNESS          = 0x00003,
	DEVICE_INFO_DATABUS_WIDTH       = 0x00004,   // + space
	DEVICE_INFO_DATABUS_WIDTH_0     = 0x00004,
	DEVICE_INFO_DATABUS_WIDTH_1     = 0x00005,
	DEVICE_INFO_DATABUS_WIDTH_2     = 0x00006,
	DEVICE_INFO_DATABUS_WIDTH_3     = 0x00007,
	DEVICE_INFO_ADDRBUS_WIDTH       = 0x00008,   // + space
	DEVICE_INFO_ADDRBUS_WIDTH_0     = 0x00008,
	DEVICE_INFO_ADDRBUS_WIDTH_1     = 0x00009,
	DEVICE_INFO_ADDRBUS_WIDTH_2     = 0x0000a,
	DEVICE_INFO_ADDRBUS_WIDTH_3     = 0x0000b,
	DEVICE_INFO_ADDRBUS_SHIFT       = 0x0000c,   // + space; signed
	DEVICE_INFO_ADDRBUS_SHIFT_0     = 0x0000c,
	DEVICE_INFO_ADDRBUS_SHIFT_1     = 0x0000d,
	DEVICE_INFO_ADDRBUS_SHIFT_2     = 0x0000e,
	DEVICE_INFO_ADDRBUS_SHIFT_3     = 0x0000f,
	DEVICE_INFO_CLASS_SPECIFIC      = 0x04000,
	DEVICE_INFO_DEVICE_SPECIFIC     = 0x08000,
	DEVICE_INFO_LAST_INT            = 0x0ffff,

	// pointers
	DEVICE_INFO_FIRST_PTR           = 0x10000,
	DEVICE_INFO_ROM_REGION          = 0x10000,
	DEVICE_INFO_MACHINE_CONFIG      = 0x10001,
	DEVICE_INFO_INTERNAL_MAP        = 0x10002,   // + space
	DEVICE_INFO_INTERNAL_MAP_0      = 0x10002,
	DEVICE_INFO_INTERNAL_MAP_1      = 0x10003,
	DEVICE_INFO_INTERNAL_MAP_2      = 0x10004,
	DEVICE_INFO_INTERNAL_MAP_3      = 0x10005,
	DEVICE_INFO_DEFAULT_MAP         = 0x10006,   // + space
	DEVICE_INFO_DEFAULT_MAP_0       = 0x10006,
	DEVICE_INFO_DEFAULT_MAP_1       = 0x10007,
	DEVICE_INFO_DEFAULT_MAP_2       = 0x10008,
	DEVICE_INFO_DEFAULT_MAP_3       = 0x10009,
	DEVICE_INFO_CLASS_SPECIFIC_PTR  = 0x14000,
	DEVICE_INFO_DEVICE_SPECIFIC_PTR = 0x18000,
	DEVICE_INFO_LAST_PTR            = 0x1ffff,

	// routines
	DEVICE_INFO_FIRST_FCT           = 0x20000,
	DEVICE_INFO_START               = 0x20000,
	DEVICE_INFO_STOP                = 0x20001,
	DEVICE_INFO_RESET               = 0x20002,
	DEVICE_INFO_EXECUTE             = 0x20003,
	DEVICE_INFO_VALIDITY_CHECK      = 0x20004,
	DEVICE_INFO_NVRAM               = 0x20005,
	DEVICE_INFO_CUSTOM_CONFIG       = 0x20006,
	DEVICE_INFO_RUNTIME_INFO        = 0x20007,
	DEVICE_INFO_CLASS_SPECIFIC_FCT  = 0x24000,
	DEVICE_INFO_DEVICE_SPECIFIC_FCT = 0x28000,
	DEVICE_INFO_LAST_FCT            = 0x2ffff,

	// strings
	DEVICE_INFO_FIRST_STR           = 0x30000,
	DEVICE_INFO_NAME                = 0x30000,
	DEVICE_INFO_FAMILY              = 0x30001,
	DEVICE_INFO_VERSION             = 0x30002,
	DEVICE_INFO_SOURCE_FILE         = 0x30003,   // the defining file from the tree root
	DEVICE_INFO_CREDITS             = 0x30004,
	DEVICE_INFO_CLASS_SPECIFIC_STR  = 0x34000,
	DEVICE_INFO_DEVICE_SPECIFIC_STR = 0x38000,
	DEVICE_INFO_LAST_STR            = 0x3ffff
};

/* ----- routine types ----- */

typedef void (*genf)();

// The answer record. Strings arrive pointing at a 256-byte caller buffer:
// copy the text there or point s at text of your own.
union deviceinfo
{
	int64_t i;
	void *  p;
	genf    f;
	char *  s;
};

#define DEVICE_INFO_STRING_SIZE 256

typedef void (*device_get_info_func)(const device_config *device, uint32_t state, deviceinfo *info);
typedef device_get_info_func device_type;

typedef void (*device_start_func)(running_device *device);
typedef void (*device_stop_func)(running_device *device);
typedef void (*device_reset_func)(running_device *device);
typedef int32_t (*device_execute_func)(running_device *device, int32_t clocks);
typedef int (*device_validity_check_func)(const game_driver *driver, const device_config *device);
typedef void (*device_nvram_func)(running_device *device, _voxa_file *file, int read_or_write);
// Reads the operands after a custom token and returns the next token; the
// token type is entrytype, and the type word is tokens[-1]. Called with type
// MACHINE_TOKEN_DEVICE_CUSTOM_LAST and null tokens when the configuration is
// destroyed.
typedef const machine_config_token *(*device_custom_config_func)(const device_config *device, uint32_t entrytype,
                                                                  const machine_config_token *tokens);
typedef void (*device_runtime_info_func)(running_device *device, uint32_t state, deviceinfo *info);

// A derived clock: (multiplier x owner's clock) / divisor.
#define DERIVED_CLOCK(multiplier, divisor) \
	(0xff000000u | ((uint32_t(multiplier) & 0xfff) << 12) | (uint32_t(divisor) & 0xfff))

/* ----- device configurations ----- */

class device_config
{
public:
	// Derives a clock from the owner when the top byte is 0xff, and allocates
	// the zero-filled inline configuration block in global_resource_pool.
	device_config(const device_config *owner, device_type type, const char *tag, uint32_t clock);
	virtual ~device_config();

	device_config(const device_config &) = delete;
	device_config &operator=(const device_config &) = delete;

	virtual uint32_t endianness() const;
	virtual uint8_t data_width(int spacenum) const;
	virtual uint8_t address_width(int spacenum) const;
	virtual int8_t address_shift(int spacenum) const;
	virtual const rom_module_entry *rom_entries() const;
	virtual const machine_config_token *machine_config_tokens() const;
	virtual const addrmap_token *internal_address_map(int spacenum) const;
	virtual const addrmap_token *default_address_map(int spacenum) const;
	virtual const char *name() const;
	virtual const char *family() const;
	virtual const char *version() const;
	virtual const char *source_file() const;
	virtual const char *credits() const;

	device_config *       next;
	const device_config * owner;
	device_type           type;
	uint32_t              devclass;
	uint32_t              clock;
	const addrmap_token * address_map[ADDRESS_SPACES];
	const void *          static_config;
	void *                inline_config;
	dynstr                tag;               // full tag
};

int64_t device_config_get_info_int(const device_config *config, uint32_t state);
void *device_config_get_info_ptr(const device_config *config, uint32_t state);
genf device_config_get_info_fct(const device_config *config, uint32_t state);
// Text in one of 16 rotating buffers shared with device_get_info_string;
// valid until 16 further string requests. Empty answers to the name, family,
// version, source file and credits get their defaults.
const char *device_config_get_info_string(const device_config *config, uint32_t state);

// owner:name, or name alone when config is null or has no owner.
dynstr *device_config_build_sibling_tag(const device_config *config, dynstr *string, const char *name);

/* ----- running devices ----- */

class running_device
{
public:
	// Allocates the zero-filled state block in the machine's pool.
	running_device(running_machine *machine, const device_config *config);
	virtual ~running_device();

	running_device(const running_device &) = delete;
	running_device &operator=(const running_device &) = delete;

	const device_config *    baseconfig;
	void *                   space[ADDRESS_SPACES];   // address spaces, set by the memory system
	running_machine *        machine;
	running_device *         next;
	running_device *         owner;
	device_type              type;
	uint32_t                 devclass;
	uint32_t                 clock;
	uint8_t                  started;
	void *                   token;        // state block
	uint32_t                 tokenbytes;
	region_info *            region;       // region tagged like the device, or null
	device_execute_func      execute;
	device_runtime_info_func get_runtime_info;
	dynstr                   tag;
	bool                     absent = false;   // left out at start: its ROM files are missing
};

// Whether the device or one of its owners was left out at start.
bool running_device_absent(const running_device *device);

// Through the run-time get-info routine; strings get no defaults.
int64_t device_get_info_int(running_device *device, uint32_t state);
void *device_get_info_ptr(running_device *device, uint32_t state);
const char *device_get_info_string(running_device *device, uint32_t state);

const char *running_device_name(const running_device *device);

void running_device_set_address_space(running_device *device, int spacenum, void *space);
inline void device_set_address_space(running_device *device, int spacenum, void *space)
{
	running_device_set_address_space(device, spacenum, space);
}

void device_change_clock(running_device *device, uint32_t clock);

void device_run_start(running_device *device);
void device_call_reset(running_device *device);
void device_call_stop(running_device *device);

// tag:name (name alone without a configuration) in the machine; null for a
// null device or no match.
running_device *device_find_subdevice(running_device *device, const char *name);
region_info *device_find_subregion(running_device *device, const char *name);

/* ----- tagged lists ----- */

// Appends an object registered in global_resource_pool; a tag whose hash is
// already present is fatal.
template<class T>
T *tagged_list_append(tagged_list<T> &list, const char *tag, T *object)
{
	const tagmap_error err = tagmap_add_unique_hash(&list.map, tag, object, 0);
	if (err == TMERR_DUPLICATE)
		fatal_error("Error adding object named '%s'", tag);
	if (err == TMERR_OUT_OF_MEMORY)
		throw std::bad_alloc();
	object->next = nullptr;
	*list.tail_ptr = object;
	list.tail_ptr = &object->next;
	return object;
}

// By tag hash alone.
template<class T>
T *tagged_list_find(const tagged_list<T> &list, const char *tag)
{
	return static_cast<T *>(tagmap_find_hash_only(&list.map, tag));
}

// Unlinks the object, unmaps it and destroys it through global_resource_pool;
// an object not in the list is left alone.
template<class T>
void tagged_list_remove(tagged_list<T> &list, T *object)
{
	for (T **link = &list.head; *link != nullptr; link = &(*link)->next)
		if (*link == object)
		{
			*link = object->next;
			if (list.tail_ptr == &object->next)
				list.tail_ptr = link;
			tagmap_remove_object(&list.map, object);
			resource_pool_remove(&global_resource_pool, object);
			return;
		}
}

template<class T>
T *tagged_device_list_first(const tagged_device_list<T> &list, device_type type)
{
	for (T *object = list.head; object != nullptr; object = object->next)
		if (object->type == type)
			return object;
	return nullptr;
}

template<class T>
T *tagged_device_list_next(const T *object, device_type type)
{
	for (T *cur = object->next; cur != nullptr; cur = cur->next)
		if (cur->type == type)
			return cur;
	return nullptr;
}

template<class T>
int tagged_device_list_count(const tagged_device_list<T> &list, device_type type)
{
	int count = 0;
	for (const T *object = list.head; object != nullptr; object = object->next)
		if (object->type == type)
			count++;
	return count;
}

/* ----- the machine's device list ----- */

class device_list : public tagged_device_list<running_device>
{
public:
	device_list() : machine(nullptr) {}

	running_machine *machine;
};

// A running device for each configuration, in list order.
void device_list_import(device_list *list, const tagged_device_list<device_config> *configlist,
                        running_machine *machine);
// Registers the reset and exit callbacks and starts every device in passes.
void device_list_start(device_list *list);
void device_list_reset(device_list *list);
void device_list_stop(device_list *list);
void device_list_reset_callback(running_machine *machine);
void device_list_stop_callback(running_machine *machine);

// The machine's running device with that tag (by hash), or null.
running_device *machine_find_device(running_machine *machine, const char *tag);
