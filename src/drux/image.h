// image.h - the image device core: one slot per image device of the
// running machine, mounting files and software-list items into it, creating
// new images, unloading, file access on the mounted image, its error state,
// its hash and hash-file information, battery data beside it and the
// working directory the file manager starts from; with the two start-up
// steps that mount the images named in the options.
//
// An image device is an ordinary device whose get-info routine also answers
// the image codes below. Its own code never opens files: it is called to
// load, create or unload and then reads and writes through image_file_*.
// Slots are found by a linear search of the machine's slot table.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/dynstr.h"

#include <cstdint>

class running_machine;
class running_device;
struct game_driver;
struct _machine_config;
struct corefile;
struct object_pool;
struct option_guide;
struct option_resolution;
struct _software_info;
struct _software_part;

/* ----- device types ----- */

enum image_device_type
{
	IO_CARTSLOT = 1,
	IO_FLOPPY,
	IO_HARDDISK,
	IO_CYLINDER,
	IO_CASSETTE,
	IO_PUNCHCARD,
	IO_PUNCHTAPE,
	IO_PRINTER,
	IO_SERIAL,
	IO_PARALLEL,
	IO_SNAPSHOT,
	IO_QUICKLOAD,
	IO_MEMCARD,
	IO_CDROM,
	IO_MAGTAPE,
	IO_COUNT
};

// "cartridge", "floppydisk" ... and "cart", "flop" ...; null for other values.
const char *device_typename(int type);
const char *device_brieftypename(int type);
// The type named by its instance or brief name (any case), or IO_COUNT.
int device_typeid(const char *name);

/* ----- information codes ----- */

#define IMAGE_CREATE_FORMATS 32

enum image_info_code
{
	IMAGE_INFO_TYPE              = DEVICE_INFO_FIRST_INT + 0x7001,
	IMAGE_INFO_READABLE          = DEVICE_INFO_FIRST_INT + 0x7002,
	IMAGE_INFO_WRITEABLE         = DEVICE_INFO_FIRST_INT + 0x7003,
	IMAGE_INFO_CREATABLE         = DEVICE_INFO_FIRST_INT + 0x7004,
	IMAGE_INFO_MUST_BE_LOADED    = DEVICE_INFO_FIRST_INT + 0x7005,
	IMAGE_INFO_RESET_ON_LOAD     = DEVICE_INFO_FIRST_INT + 0x7006,
	IMAGE_INFO_CREATE_OPTCOUNT   = DEVICE_INFO_FIRST_INT + 0x7007,

	IMAGE_INFO_CREATE_OPTGUIDE   = DEVICE_INFO_FIRST_PTR + 0x7001,
	IMAGE_INFO_CREATE_OPTSPEC    = DEVICE_INFO_FIRST_PTR + 0x7002,   // + format

	IMAGE_INFO_LOAD              = DEVICE_INFO_FIRST_FCT + 0x7001,
	IMAGE_INFO_CREATE            = DEVICE_INFO_FIRST_FCT + 0x7002,
	IMAGE_INFO_UNLOAD            = DEVICE_INFO_FIRST_FCT + 0x7003,
	IMAGE_INFO_DISPLAY           = DEVICE_INFO_FIRST_FCT + 0x7004,
	IMAGE_INFO_PARTIAL_HASH      = DEVICE_INFO_FIRST_FCT + 0x7005,
	IMAGE_INFO_START_POSTLOAD    = DEVICE_INFO_FIRST_FCT + 0x7006,

	IMAGE_INFO_FILE_EXTENSIONS   = DEVICE_INFO_FIRST_STR + 0x7001,   // comma-separated, no dots
	IMAGE_INFO_INSTANCE_NAME     = DEVICE_INFO_FIRST_STR + 0x7002,
	IMAGE_INFO_BRIEF_INSTANCE_NAME = DEVICE_INFO_FIRST_STR + 0x7003,
	IMAGE_INFO_CREATE_OPTNAME    = DEVICE_INFO_FIRST_STR + 0x7004,   // + format
	IMAGE_INFO_CREATE_OPTDESC    = DEVICE_INFO_FIRST_STR + 0x7024,   // + format
	IMAGE_INFO_CREATE_OPTEXTS    = DEVICE_INFO_FIRST_STR + 0x7044,   // + format
	// the same number as the extensions of creation format 1
	IMAGE_INFO_INTERFACE         = DEVICE_INFO_FIRST_STR + 0x7045
};

typedef int (*device_image_load_func)(running_device *image);
typedef int (*device_image_create_func)(running_device *image, int format_type, option_resolution *format_options);
typedef void (*device_image_unload_func)(running_device *image);
typedef void (*device_display_func)(running_device *image);
typedef void (*device_image_partialhash_func)(char *dest, const unsigned char *data, unsigned long length, unsigned int functions);
typedef void (*device_start_postload_func)(running_device *image);

/* ----- errors ----- */

enum image_error_code
{
	IMAGE_ERROR_SUCCESS = 0,
	IMAGE_ERROR_INTERNAL,
	IMAGE_ERROR_UNSUPPORTED,
	IMAGE_ERROR_OUTOFMEMORY,
	IMAGE_ERROR_FILENOTFOUND,
	IMAGE_ERROR_INVALIDIMAGE,
	IMAGE_ERROR_ALREADYOPEN,
	IMAGE_ERROR_UNSPECIFIED
};

/* ----- device description ----- */

struct image_device_info
{
	uint8_t type;
	uint8_t readable : 1;
	uint8_t writeable : 1;
	uint8_t creatable : 1;
	uint8_t must_be_loaded : 1;
	uint8_t reset_on_load : 1;
	uint8_t has_partial_hash : 1;
	char    name[62];
	char    file_extensions[256];     // NUL-separated, ended by an empty one
	char    instance_name[32];
	char    brief_instance_name[16];
	char    interface_name[64];
};

struct _image_device_format
{
	_image_device_format *next;
	int                   index;
	const char *          name;          // in the machine's pool
	const char *          description;
	const char *          extensions;
	const char *          optspec;       // not copied
};
typedef _image_device_format image_device_format;

bool is_image_device(const running_device *device);
bool is_image_device_config(const device_config *device);
image_device_info image_device_getinfo(running_device *device);
image_device_info image_device_getinfo_from_config(const _machine_config *config, const device_config *device);
int image_device_count(const _machine_config *config);
// -validate's check of a record's image devices: no two share a long or brief
// name (one option could reach only one of them); 0 when they pass, else 1
// after a message for each pair.
int image_validity_check(const game_driver *driver, const _machine_config *config);

bool image_device_config_uses_file_extension(const device_config *device, const char *file_extension);
bool image_device_uses_file_extension(running_device *device, const char *file_extension);

/* ----- the slot table ----- */

// Builds the slots of the machine's image devices (run by image_device_init).
void image_init(running_machine *machine);
bool image_slot_exists(running_device *image);
int image_absolute_index(running_device *image);
running_device *image_from_absolute_index(running_machine *machine, int absolute_index);
// The device's name in one static buffer of 64 characters.
const char *image_device_name(running_device *device);
const option_guide *image_device_get_create_option_guide(running_device *image);
const image_device_format *image_device_get_formats(running_device *image);
const image_device_format *image_device_get_indexed_format(running_device *image, int index);
const image_device_format *image_device_find_format(running_device *image, const char *format_name);

/* ----- mounting ----- */

// 0 on success, 1 on failure (the reason stays in the slot, and so does the
// image it held: one the device had already let go is loaded again). A path
// that is no software-list item is opened as a file, through archives where
// it leads into one; a missing file is created on a creatable device.
int image_load_existing(running_device *image, const char *path);
int image_create(running_device *image, const char *path, const image_device_format *create_format,
                 option_resolution *create_args);
int image_load(running_device *image, const char *path, int is_create, int create_format, option_resolution *create_args);
// Runs a load or create routine left pending by a start-up load. When the
// routine fails, a file the load created for it is removed again.
int image_finish_load(running_device *image);
// The next load leaves the device's routine pending and prints nothing.
void image_defer_finish(running_device *image);
void image_unload(running_device *image);
// Reports a load that failed after image_load returned (a device that
// processes its image later): during start-up it ends the run as a failed
// start-up load does, while running it is the popup of a failed load.
void image_report_load_failure(running_device *image, bool at_startup);
// At exit: the file names go into the options, every image is unloaded and
// the slot table goes.
void image_unload_all(running_machine *machine);

/* ----- state ----- */

bool image_is_mounted(running_device *image);
const char *image_filename(running_device *image);
const char *image_basename(running_device *image);
const char *image_basename_noext(running_device *image);
const char *image_filetype(running_device *image);
bool image_is_writable(running_device *image);
bool image_is_created(running_device *image);
void image_make_readonly(running_device *image);
corefile *image_core_file(running_device *image);
const _software_info *image_software_entry(running_device *image);
const char *image_get_feature(running_device *image);
uint32_t image_software_region_length(running_device *image, const char *tag);
uint8_t *image_software_region_base(running_device *image, const char *tag);

/* ----- file access (fatal without a mounted file) ----- */

uint32_t image_file_read(running_device *image, void *buffer, uint32_t length);
uint32_t image_file_write(running_device *image, const void *buffer, uint32_t length);
int image_file_seek(running_device *image, int64_t offset, int whence);
uint64_t image_file_tell(running_device *image);
uint64_t image_file_length(running_device *image);
int image_file_eof(running_device *image);
char *image_file_gets(running_device *image, char *buffer, int length);
int image_file_getc(running_device *image);
const void *image_file_buffer(running_device *image);

/* ----- memory that lives with the slot (until image_unload_all) ----- */

void *image_malloc(running_device *image, size_t size);
char *image_strdup(running_device *image, const char *src);
void *image_realloc(running_device *image, void *ptr, size_t size);
void image_free(running_device *image, void *ptr);

/* ----- errors ----- */

void image_set_error(running_device *image, image_error_code err, const char *message);
const char *image_error(running_device *image);
// For a load routine: a mounted file of fewer than min_length bytes or more
// than max_length is refused ("The file is empty", else its length and the
// bound it misses, as an invalid image) and 1 returned; 0 for a file that
// fits and for a software-list item (its areas are checked by the list).
int image_check_length(running_device *image, uint64_t min_length, uint64_t max_length);
// For a start-up check of a mounted file outside its load: sets the error
// and ends the run as a failed start-up load does (exit code 4).
[[noreturn]] void image_refuse_at_start(running_device *image, image_error_code err, const char *message);

/* ----- hash and hash-file information (looked up on first use) ----- */

const char *image_hash(running_device *image);
uint32_t image_crc(running_device *image);
const char *image_longname(running_device *image);
const char *image_manufacturer(running_device *image);
const char *image_year(running_device *image);
const char *image_playable(running_device *image);
const char *image_pcb(running_device *image);
const char *image_extrainfo(running_device *image);

/* ----- working directory ----- */

const char *image_working_directory(running_device *image);
void image_set_working_directory(running_device *image, const char *working_directory);

/* ----- battery data: <system>\<image base name>.nv under "nvram_directory" ----- */

void image_battery_load(running_device *image, void *buffer, int length, int fill);
void image_battery_save(running_device *image, const void *buffer, int length);
// The same for a battery file name of the caller's ("<system>/<file>").
void image_battery_load_by_name(const char *filename, void *buffer, int length, int fill);
void image_battery_save_by_name(const char *filename, const void *buffer, int length);

// "<base name>: <text>" as a popup for 5 seconds.
void image_message(running_device *image, const char *format, ...) __attribute__((format(printf, 2, 3)));

/* ----- start-up ----- */

// Before the devices start: builds the slots and mounts the images the
// options name, leaving the devices' routines pending.
void image_device_init(running_machine *machine);
// After the devices and the driver have started: runs the pending routines
// and registers the exit step.
void image_postdevice_init(running_machine *machine);
