// image.cpp - the image device core and the image start-up steps.
#include "image.h"

#include "druxopts.h"
#include "hashfile.h"
#include "softlist.h"
#include "utils.h"
#include "zippath.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/hash.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "emu/runloop.h"
#include "emu/timer.h"
#include "lib/util/corefile.h"
#include "lib/util/pool.h"
#include "osd/osdcore.h"

#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

/* ----- slots ----- */

struct image_slot
{
	// Holds the slot's texts and what devices get from image_malloc. Emptying the slot leaves the
	// pool in place; it goes at the end of the run.
	object_pool *              pool;
	running_device *           device;
	image_device_info          info;
	const option_guide *       create_option_guide;
	// Linked list in the order the device lists its formats, held in the machine's pool.
	image_device_format *      formats;
	device_image_load_func     load;
	device_image_create_func   create;
	device_image_unload_func   unload;

	// Outcome of the latest load; it outlives the emptying of the slot so that image_error can
	// still report it.
	image_error_code           error;
	char *                     error_message;
	// Null for an empty slot and also for a software-list item that was loaded into memory
	// regions.
	corefile *                 file;
	// Path of the mounted image; a non-empty name is what image_is_mounted tests.
	dynstr *                   name;
	// Computed on first demand by check_hash; non-null also means that the catalogue lookup has
	// been done.
	char *                     hash;
	char *                     basename_noext;
	uint8_t                    is_writeable : 1;
	uint8_t                    is_created : 1;
	// Set from the start of image_load until image_finish_load has run the device's routine, which
	// may be much later for a deferred load.
	uint8_t                    is_loading : 1;

	char *                     full_software_name;
	software_info *            software_entry;
	software_part *            software_part_ptr;

	// These six come from a hash file, or the first three from the software list; they stay null
	// when nothing is known.
	char *                     longname;
	char *                     manufacturer;
	char *                     year;
	char *                     playable;
	char *                     pcb;
	char *                     extrainfo;

	dynstr *                   working_directory;
	// Kept with create_args from image_load for the create routine, which may run later;
	// image_finish_load resets both.
	int                        create_format;
	option_resolution *        create_args;
	// False for one load after image_defer_finish; image_finish_load sets it back to true.
	bool                       finish_immediately;
};

// Registered in the machine's pool after its slot array, so that it goes
// first: a run that ends before image_unload_all (a start-up failure) still
// frees what the slots hold, without calling the devices.
struct _images_private
{
	~_images_private();

	int         count;
	image_slot *slots;
};

_images_private::~_images_private()
{
	// After a regular image_unload_all the slots hold nulls here, so nothing is released twice.
	for (int i = 0; i < count; i++)
	{
		image_slot *slot = &slots[i];
		if (slot->file != nullptr)
			corefile_close(slot->file);
		if (slot->pool != nullptr)
			pool_free(slot->pool);
		if (slot->name != nullptr)
			dynstr_free(slot->name);
		if (slot->working_directory != nullptr)
			dynstr_free(slot->working_directory);
	}
}

namespace {

// Long and short names of each type; either is accepted by device_typeid and both serve as default
// instance names.
const struct { int type; const char *name; const char *shortname; } device_info_array[] =
{
	{ IO_CARTSLOT,  "cartridge",  "cart" },
	{ IO_FLOPPY,    "floppydisk", "flop" },
	{ IO_HARDDISK,  "harddisk",   "hard" },
	{ IO_CYLINDER,  "cylinder",   "cyln" },
	{ IO_CASSETTE,  "cassette",   "cass" },
	{ IO_PUNCHCARD, "punchcard",  "pcrd" },
	{ IO_PUNCHTAPE, "punchtape",  "ptap" },
	{ IO_PRINTER,   "printer",    "prin" },
	{ IO_SERIAL,    "serial",     "serl" },
	{ IO_PARALLEL,  "parallel",   "parl" },
	{ IO_SNAPSHOT,  "snapshot",   "dump" },
	{ IO_QUICKLOAD, "quickload",  "quik" },
	{ IO_MEMCARD,   "memcard",    "memc" },
	{ IO_CDROM,     "cdrom",      "cdrm" },
	{ IO_MAGTAPE,   "magtape",    "magt" },
};

// Indexed by image_error_code, so the order must follow that enumeration. The null entry stands
// for success, which has no text.
const char *const image_error_text[] =
{
	nullptr,
	"Internal error",
	"Unsupported operation",
	"Out of memory",
	"File not found",
	"Invalid image",
	"File already open",
	"Unspecified error"
};

// Failure routine given to the slot pools: running out of memory there ends the run with the
// pool's message.
void image_pool_fail(const char *message)
{
	fatal_error("%s", message);
}

// A copy in the machine's pool.
char *machine_copy_string(running_machine *machine, const char *text)
{
	const size_t length = std::strlen(text);
	char *copy = resource_pool_alloc_array<char>(machine, uint32_t(length + 1), __FILE__, __LINE__);
	std::memcpy(copy, text, length + 1);
	return copy;
}

// Linear search by device; null for a device without a slot, or when the slot table does not exist
// or is already gone.
image_slot *find_slot(running_device *image)
{
	_images_private *images = image->machine->images_data;
	if (images != nullptr)
		for (int i = 0; i < images->count; i++)
			if (images->slots[i].device == image)
				return &images->slots[i];
	return nullptr;
}

// For callers that need a slot: a device without one ends the run instead of yielding null.
image_slot *get_slot(running_device *image)
{
	image_slot *slot = find_slot(image);
	fatal_check(slot != nullptr, "Not an image device of the running machine");
	return slot;
}

char *slot_strdup(image_slot *slot, const char *text)
{
	return text != nullptr ? pool_strdup(slot->pool, text, __FILE__, __LINE__) : nullptr;
}

// Takes the pointer by reference and nulls it, so a repeated call is harmless.
void slot_free(image_slot *slot, char *&text)
{
	if (text != nullptr)
		pool_object_remove(slot->pool, text, 1);
	text = nullptr;
}

// Guards the file access routines; a software-list item without a file is refused here as well.
corefile *need_file(image_slot *slot)
{
	fatal_check(slot->file != nullptr, "Illegal operation on unmounted image");
	return slot->file;
}

// The device's own name for the code, else the type's name; either is
// numbered when the configuration holds more than one image device of that
// name (two drives of one type with a fixed name) or of the type.
void build_instance_name(char *dst, size_t size, const _machine_config *config, const device_config *device,
                         uint32_t code, const char *(*type_name)(int))
{
	const char *own = device_config_get_info_string(device, code);
	if (own != nullptr && own[0] != 0)
	{
		// Kept as a copy because more info strings are fetched before the name is written out.
		const std::string name = own;
		int count = 0, position = 0;
		for (const device_config *other = config != nullptr ? config->devicelist.head : nullptr; other != nullptr;
		     other = other->next)
		{
			if (!is_image_device_config(other))
				continue;
			const char *theirs = other == device ? own : device_config_get_info_string(other, code);
			if (theirs != nullptr && name == theirs)
			{
				// Positions count from 1 in device list order: two devices both named "disk"
				// become "disk1" and "disk2", while a single one stays "disk".
				count++;
				if (other == device)
					position = count;
			}
		}
		if (count > 1)
			std::snprintf(dst, size, "%s%d", name.c_str(), position);
		else
			copy_text_bounded(dst, name.c_str(), size);
		return;
	}
	// Without a name of its own the device is numbered among those of its type: one floppy drive
	// is "floppydisk", two are "floppydisk1" and "floppydisk2". With a null config nothing is
	// counted and the name stays plain.
	const int type = int(device_config_get_info_int(device, IMAGE_INFO_TYPE));
	const char *name = type_name(type);
	int count = 0, position = 0;
	for (const device_config *other = config != nullptr ? config->devicelist.head : nullptr; other != nullptr; other = other->next)
		if (is_image_device_config(other) && int(device_config_get_info_int(other, IMAGE_INFO_TYPE)) == type)
		{
			count++;
			if (other == device)
				position = count;
		}
	if (name == nullptr)
		name = "";
	if (count > 1)
		std::snprintf(dst, size, "%s%d", name, position);
	else
		copy_text_bounded(dst, name, size);
}

// Empties the slot; with call_unload the device's unload routine runs first
// for a slot that holds a file or a software entry.
void clear_slot(image_slot *slot, bool call_unload)
{
	if (slot->file != nullptr || slot->software_entry != nullptr)
	{
		// Runs before the file is closed and the name is cleared, so the device's routine can
		// still read and write its image.
		if (call_unload && slot->unload != nullptr)
			(*slot->unload)(slot->device);
		if (slot->file != nullptr)
			corefile_close(slot->file);
		slot->file = nullptr;
	}
	// From here on the slot counts as unmounted. The error and its message are left alone, because
	// a failed load must still report them.
	dynstr_copy_cstr(slot->name, "");
	slot->is_writeable = 0;
	slot->is_created = 0;
	slot->is_loading = 0;
	slot_free(slot, slot->hash);
	slot_free(slot, slot->basename_noext);
	slot_free(slot, slot->longname);
	slot_free(slot, slot->manufacturer);
	slot_free(slot, slot->year);
	slot_free(slot, slot->playable);
	slot_free(slot, slot->pcb);
	slot_free(slot, slot->extrainfo);
	// These three are just dropped; nothing is freed for them here.
	slot->full_software_name = nullptr;
	slot->software_entry = nullptr;
	slot->software_part_ptr = nullptr;
}

// A file this load made for a routine that then failed is not left behind.
void discard_created_file(image_slot *slot)
{
	if (!slot->is_created || slot->file == nullptr)
		return;
	// Closed before deletion, as some hosts refuse to delete an open file. Clearing the pointer
	// keeps clear_slot from closing it again.
	corefile_close(slot->file);
	slot->file = nullptr;
	osd_file_delete(dynstr_text(slot->name));
}

// Full reset for an unload or a fresh load: the device is told, and the last error is forgotten
// too.
void image_clear(image_slot *slot)
{
	clear_slot(slot, true);
	slot->error = IMAGE_ERROR_SUCCESS;
	slot_free(slot, slot->error_message);
}

// A mounted image set aside while another load into its slot is tried: a
// load that fails puts it back, so a refused file never costs the running
// program its medium.
struct held_image
{
	bool           present = false;
	// Decides how a failed load is undone: if still false, the device kept its state and swapping
	// the fields back is enough.
	bool           unloaded = false;   // the device's unload routine has run
	corefile *     file = nullptr;
	std::string    name;
	bool           is_writeable = false;
	bool           is_created = false;
	char *         hash = nullptr;
	char *         basename_noext = nullptr;
	char *         longname = nullptr;
	char *         manufacturer = nullptr;
	char *         year = nullptr;
	char *         playable = nullptr;
	char *         pcb = nullptr;
	char *         extrainfo = nullptr;
	char *         full_software_name = nullptr;
	software_info *software_entry = nullptr;
	software_part *software_part_ptr = nullptr;
};

// Exchanges what the slot holds of its mounted image with the held one.
void swap_mount(image_slot *slot, held_image *held)
{
	std::swap(slot->file, held->file);
	std::string name = dynstr_text(slot->name);
	dynstr_copy_cstr(slot->name, held->name.c_str());
	held->name.swap(name);
	// The flags are bit-fields, which cannot bind to the references std::swap takes, so they go
	// through a temporary.
	bool flag = slot->is_writeable;
	slot->is_writeable = held->is_writeable;
	held->is_writeable = flag;
	flag = slot->is_created;
	slot->is_created = held->is_created;
	held->is_created = flag;
	std::swap(slot->hash, held->hash);
	std::swap(slot->basename_noext, held->basename_noext);
	std::swap(slot->longname, held->longname);
	std::swap(slot->manufacturer, held->manufacturer);
	std::swap(slot->year, held->year);
	std::swap(slot->playable, held->playable);
	std::swap(slot->pcb, held->pcb);
	std::swap(slot->extrainfo, held->extrainfo);
	std::swap(slot->full_software_name, held->full_software_name);
	std::swap(slot->software_entry, held->software_entry);
	std::swap(slot->software_part_ptr, held->software_part_ptr);
}

// Runs the device's unload routine for the held image, the new file still
// set aside: the device sees the image it is losing.
void unload_held(image_slot *slot, held_image *held)
{
	if (!held->present || held->unloaded)
		return;
	// Marked before the call so that the routine runs at most once for this image.
	held->unloaded = true;
	// The slot shows the old image during the device's routine, so calls such as image_file_write
	// reach the old file; the second swap brings the new one back.
	swap_mount(slot, held);
	if (slot->unload != nullptr)
		(*slot->unload)(slot->device);
	swap_mount(slot, held);
}

// After a successful load: the held image's file and texts go.
void release_held(image_slot *slot, held_image *held)
{
	if (!held->present)
		return;
	if (held->file != nullptr)
		corefile_close(held->file);
	held->file = nullptr;
	// The texts belong to the slot's pool, which outlives the image, so they must be freed one by
	// one or they would pile up with each load.
	for (char **text : { &held->hash, &held->basename_noext, &held->longname, &held->manufacturer, &held->year,
	                     &held->playable, &held->pcb, &held->extrainfo })
		slot_free(slot, *text);
	held->present = false;
}

// After a failed load (the slot emptied, the error set): the held image back
// in the slot. When the device had already let it go, its load routine runs
// on it again (a software-list item's areas reloaded first where the failed
// load replaced them), silently and with no reset; should that fail too,
// the slot stays empty. The failed load's error is what remains.
void restore_held(image_slot *slot, held_image *held, bool areas_replaced)
{
	if (!held->present)
		return;
	held->present = false;
	// The slot was emptied beforehand, so the held structure receives nothing that needs
	// releasing.
	swap_mount(slot, held);
	// The device never let this image go, so it still works with it and needs no second load.
	if (!held->unloaded)
		return;

	const image_error_code error = slot->error;
	// The failed load's message is taken out of the slot, since the reload below may set one of
	// its own, and is put back at the end.
	char *message = slot->error_message;
	slot->error_message = nullptr;
	slot->error = IMAGE_ERROR_SUCCESS;
	bool back = true;
	if (slot->software_entry != nullptr && areas_replaced)
	{
		char *full_name = nullptr;
		// The failed load was a software-list item, so the memory regions may hold its data; the
		// old item is fetched again by name.
		back = softlist_load_software(slot->device, dynstr_text(slot->name), &slot->software_entry,
		                              &slot->software_part_ptr, &full_name);
		slot->full_software_name = full_name;
	}
	// The device read or moved through this file before, while a load routine expects to start at
	// the beginning.
	if (back && slot->file != nullptr)
		corefile_seek(slot->file, 0, SEEK_SET);
	if (back && slot->load != nullptr && (*slot->load)(slot->device) != 0)
		back = false;
	// The unload routine is not called: it has already run for this image, and the reload did not
	// succeed.
	if (!back)
		clear_slot(slot, false);
	// Drops whatever message the reload left, so that the caller sees why the requested image
	// failed.
	slot_free(slot, slot->error_message);
	slot->error = error;
	slot->error_message = message;
}

// The open flags tried in order for a load or a create; 0 ends the plan.
void build_open_plan(const image_slot *slot, bool is_create, uint32_t plan[4])
{
	int n = 0;
	const bool rw_creatable = slot->info.writeable && slot->info.creatable;
	if (!is_create)
	{
		if (slot->info.readable && slot->info.writeable)
		{
			// Read and write comes first; a read-only file is refused with access denied and then
			// opened by the next entry.
			plan[n++] = FOPEN_READ | FOPEN_WRITE;
			plan[n++] = FOPEN_READ;
		}
		else if (slot->info.writeable)
			plan[n++] = FOPEN_WRITE;
		else if (slot->info.readable)
			plan[n++] = FOPEN_READ;
	}
	// The longest plan is a load on a device that is readable, writeable and creatable: two opens,
	// this create and the closing 0 fill the four entries. For a create it is the only entry, and
	// a device that cannot create gets an empty plan.
	if (rw_creatable)
		plan[n++] = FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE;
	plan[n] = 0;
}

// The image error of a file error, and whether the plan goes on.
image_error_code map_file_error(file_error err, bool *go_on)
{
	*go_on = false;
	switch (err)
	{
		case FILERR_NONE:          return IMAGE_ERROR_SUCCESS;
		case FILERR_OUT_OF_MEMORY: return IMAGE_ERROR_OUTOFMEMORY;
		case FILERR_NOT_FOUND:
		// The only errors worth another attempt: different flags may open a write-protected file
		// or create a missing one. Others would just repeat.
		case FILERR_ACCESS_DENIED: *go_on = true; return IMAGE_ERROR_FILENOTFOUND;
		case FILERR_ALREADY_OPEN:  return IMAGE_ERROR_ALREADYOPEN;
		default:                   return IMAGE_ERROR_INTERNAL;
	}
}

// Why a path that names something could not be opened as an image; null
// when it names nothing (the plain "File not found").
const char *unopened_reason(const char *path, file_error err)
{
	// The entry is the caller's to free, and free accepts the null of a path that does not exist.
	osd_directory_entry *entry = osd_stat(path);
	const bool directory = entry != nullptr && entry->type == ENTTYPE_DIR;
	free(entry);
	if (directory)
		return "Is a directory";
	// A directory is reported as such first, whatever error the open gave.
	return err == FILERR_ACCESS_DENIED ? "Permission denied" : nullptr;
}

void set_working_directory_parent(image_slot *slot, const char *path)
{
	zippath_parent(slot->working_directory, path);
}

// Copies the strings of a hash-file entry into the slot.
void take_hash_info(image_slot *slot, const hash_info *info)
{
	// Copies, because the entry's strings belong to the hash file, which check_hash closes
	// straight afterwards.
	slot->longname = slot_strdup(slot, info->longname);
	slot->manufacturer = slot_strdup(slot, info->manufacturer);
	slot->year = slot_strdup(slot, info->year);
	slot->playable = slot_strdup(slot, info->playable);
	slot->pcb = slot_strdup(slot, info->pcb);
	slot->extrainfo = slot_strdup(slot, info->extrainfo);
}

void compute_hash(image_slot *slot)
{
	corefile *file = need_file(slot);
	const uint64_t size = corefile_size(file);
	// corefile_read takes a 32-bit length, so an image of 4 GB or more is hashed over its first
	// 4,294,967,295 bytes.
	const uint32_t length = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
	corefile_seek(file, 0, SEEK_SET);
	// An empty file still gets one byte, so that a null result can only mean lack of memory.
	uint8_t *buffer = static_cast<uint8_t *>(tracked_malloc(length > 0 ? length : 1, __FILE__, __LINE__));
	if (buffer == nullptr)
		throw std::bad_alloc();
	const uint32_t actual = corefile_read(file, buffer, length);
	hash_data_string hash;
	const device_image_partialhash_func partialhash =
		reinterpret_cast<device_image_partialhash_func>(device_config_get_info_fct(slot->device->baseconfig, IMAGE_INFO_PARTIAL_HASH));
	// A device may hash just a part of its image, for instance to leave out a header; it then
	// replaces the plain hash over the whole buffer.
	if (partialhash != nullptr)
	{
		hash_data_reset(hash);
		(*partialhash)(hash, buffer, actual, HASHFN_ALL);
	}
	else
		hash_data_compute(hash, buffer, actual, HASHFN_ALL);
	tracked_free(buffer, __FILE__, __LINE__);
	// Back to the start, because the hash can be asked for before the device's load routine reads
	// the file. Reading the hash therefore moves the position of an image in use.
	corefile_seek(file, 0, SEEK_SET);
	slot->hash = slot_strdup(slot, hash);
}

// Computes the hash once and looks it up in the hash files of the system
// and its parents.
void check_hash(image_slot *slot)
{
	// Skips images that can still change, for which a stored hash would go stale, and those with
	// no file to read. Software-list items already have their texts from the list.
	if (slot->hash != nullptr || slot->is_writeable || slot->is_created || slot->info.type == IO_CDROM ||
	    slot->software_entry != nullptr || slot->file == nullptr)
		return;
	compute_hash(slot);

	// Goes from the system to its parent and stops at the first match, so a system's own catalogue
	// takes precedence.
	for (const game_driver *drv = slot->device->machine->gamedrv; drv != nullptr; drv = driver_get_parent_or_compatible(drv))
	{
		// Opened without preloading, as a single lookup needs just one pass, and without an error
		// routine, so problems in the file stay silent.
		hash_file *hashfile = hashfile_open(drv->name, 0, nullptr);
		if (hashfile == nullptr)
			continue;
		const hash_info *info = hashfile_lookup(hashfile, slot->hash);
		if (info != nullptr)
			take_hash_info(slot, info);
		hashfile_close(hashfile);
		if (info != nullptr)
			break;
	}
}

// The pointer to member lets one routine serve the hash and the catalogue texts; asking for any of
// them triggers the hashing of the file.
const char *check_hash_and_get(running_device *image, char *image_slot::*field)
{
	image_slot *slot = get_slot(image);
	check_hash(slot);
	return slot->*field;
}

// Descends from the working directory into the subdirectory of that name
// (any case); false when there is none.
bool try_change_working_directory(image_slot *slot, const char *subdir)
{
	// The working directory is replaced only on success, so a failed attempt leaves the caller
	// where it was.
	zippath_directory *directory;
	if (zippath_opendir(dynstr_text(slot->working_directory), &directory) != FILERR_NONE)
		return false;
	// joined with the entry's own spelling, which case-sensitive hosts need
	dynstr found;
	dynstr_init(&found);
	const osd_directory_entry *entry;
	// A non-empty name doubles as the found flag and ends the scan at the first match.
	while (dynstr_len(&found) == 0 && (entry = zippath_readdir(directory)) != nullptr)
		if (str_cmp_nocase(subdir, entry->name) == 0 && entry->type == ENTTYPE_DIR)
			dynstr_copy_cstr(&found, entry->name);
	zippath_closedir(directory);
	const bool success = dynstr_len(&found) > 0;
	if (success)
	{
		dynstr joined;
		dynstr_init(&joined);
		// Built in a separate string because the working directory is itself an input of the join.
		zippath_combine(&joined, dynstr_text(slot->working_directory), dynstr_text(&found));
		dynstr_copy(slot->working_directory, &joined);
		dynstr_destroy(&joined);
	}
	dynstr_destroy(&found);
	return success;
}

// Default for an image without a directory yet: the current directory, then its "software" folder,
// then a folder named after the system or the nearest parent that has one. From /emu this can give
// /emu/software/zx81; levels that do not exist are left out.
void setup_working_directory(image_slot *slot)
{
	char *full = nullptr;
	if (osd_get_full_path(&full, ".") == FILERR_NONE)
		dynstr_copy_cstr(slot->working_directory, full);
	osd_heap_free(full);
	if (try_change_working_directory(slot, "software"))
		for (const game_driver *drv = slot->device->machine->gamedrv; drv != nullptr; drv = driver_get_parent_or_compatible(drv))
			if (try_change_working_directory(slot, drv->name))
				break;
}

// "<system>/<image base name without extension>.nv"
dynstr *battery_name(dynstr *name, running_device *image)
{
	// The extension goes so that the battery file keeps its name when the same program is mounted
	// under another one: game.bin gives game.nv in the system's folder.
	char *stripped = strip_extension(image_basename(image));
	if (stripped == nullptr)
		fatal_check_failed("FILERR_OUT_OF_MEMORY", __FILE__, __LINE__);
	dynstr_printf(name, "%s/%s.nv", image->machine->basename, stripped);
	tracked_free(stripped, __FILE__, __LINE__);
	return name;
}

// The text after the last '\', '/' or ':'.
const char *file_name_part(const char *path)
{
	// For "C:\tapes\chess.p" the result is "chess.p"; a path without separators is returned as it
	// is. The result points into the argument.
	const char *base = path;
	for (const char *p = path; *p != 0; p++)
		if (*p == '\\' || *p == '/' || *p == ':')
			base = p + 1;
	return base;
}

// Unloads everything and ends the run with the load failure of a device.
[[noreturn]] void fail_startup_load(running_device *image, const char *path)
{
	running_machine *machine = image->machine;
	const image_device_info info = image_device_getinfo(image);
	const char *error = image_error(image);
	// Both texts may live in the slot, which image_unload_all destroys, so they are copied to the
	// machine's pool before it runs.
	const char *errorcopy = machine_copy_string(machine, error != nullptr ? error : "");
	const char *filecopy = machine_copy_string(machine, file_name_part(path));
	image_unload_all(machine);
	fatal_error_code(machine, 4, "Device %s load (%s) failed: %s", info.name, filecopy, errorcopy);
}

// During a run the problem appears on screen; before that it goes to the error channel.
void report_failure(running_device *image, const char *action, const char *path, bool running)
{
	const char *error = image_error(image);
	if (running)
		popup_message("Error: Unable to %s image '%s': %s\n", action, path, error);
	else
		channel_printf_error("Error: Unable to %s image '%s': %s\n", action, path, error);
}

} // anonymous namespace

/* ----- types and descriptions ----- */

const char *device_typename(int type)
{
	for (const auto &entry : device_info_array)
		if (entry.type == type)
			return entry.name;
	return nullptr;
}

const char *device_brieftypename(int type)
{
	for (const auto &entry : device_info_array)
		if (entry.type == type)
			return entry.shortname;
	return nullptr;
}

// Accepts long and short names in any case, so "cart" and "Cartridge" both give IO_CARTSLOT.
// IO_COUNT means unknown, and hashfile.cpp depends on that.
int device_typeid(const char *name)
{
	for (const auto &entry : device_info_array)
		if (str_cmp_nocase(name, entry.name) == 0 || str_cmp_nocase(name, entry.shortname) == 0)
			return entry.type;
	return IO_COUNT;
}

bool is_image_device_config(const device_config *device)
{
	// This is the test that decides which devices get a slot. image_init, the counting and the
	// name numbering must all use it, or slot counts and instance numbers would disagree.
	return device_config_get_info_int(device, IMAGE_INFO_READABLE) != 0 ||
	       device_config_get_info_int(device, IMAGE_INFO_WRITEABLE) != 0;
}

bool is_image_device(const running_device *device)
{
	return is_image_device_config(device->baseconfig);
}

image_device_info image_device_getinfo_from_config(const _machine_config *config, const device_config *device)
{
	image_device_info info;
	// The zeros matter beyond defaults: they supply the second NUL that ends the extension list.
	std::memset(&info, 0, sizeof(info));
	info.type = uint8_t(device_config_get_info_int(device, IMAGE_INFO_TYPE));
	info.readable = device_config_get_info_int(device, IMAGE_INFO_READABLE) != 0;
	info.writeable = device_config_get_info_int(device, IMAGE_INFO_WRITEABLE) != 0;
	info.creatable = device_config_get_info_int(device, IMAGE_INFO_CREATABLE) != 0;
	info.must_be_loaded = device_config_get_info_int(device, IMAGE_INFO_MUST_BE_LOADED) != 0;
	info.reset_on_load = device_config_get_info_int(device, IMAGE_INFO_RESET_ON_LOAD) != 0;
	info.has_partial_hash = device_config_get_info_fct(device, IMAGE_INFO_PARTIAL_HASH) != nullptr;

	copy_text_bounded(info.name, device_config_get_info_string(device, DEVICE_INFO_NAME), sizeof(info.name));

	// the comma list becomes a NUL-separated one, the empty end entry kept
	copy_text_bounded(info.file_extensions, device_config_get_info_string(device, IMAGE_INFO_FILE_EXTENSIONS),
	                  sizeof(info.file_extensions) - 1);
	// The step after a replaced comma moves past the new NUL, so the loop runs to the original
	// end: "p,81" becomes "p", NUL, "81", NUL, NUL.
	for (char *p = info.file_extensions; *p != 0; p++)
		if (*p == ',')
			*p = 0;

	build_instance_name(info.instance_name, sizeof(info.instance_name), config, device, IMAGE_INFO_INSTANCE_NAME, device_typename);
	build_instance_name(info.brief_instance_name, sizeof(info.brief_instance_name), config, device,
	                    IMAGE_INFO_BRIEF_INSTANCE_NAME, device_brieftypename);
	copy_text_bounded(info.interface_name, device_config_get_info_string(device, IMAGE_INFO_INTERFACE), sizeof(info.interface_name));
	return info;
}

// Instance names depend on the other devices, so the whole machine configuration goes in. The
// structure is rebuilt on each call and returned by value.
image_device_info image_device_getinfo(running_device *device)
{
	return image_device_getinfo_from_config(device->machine->config, device->baseconfig);
}

int image_validity_check(const game_driver *driver, const _machine_config *config)
{
	// every long and brief name of each image device, with the device's tag
	std::vector<std::pair<std::string, std::string>> names;
	int error = 0;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device_config(device))
			continue;
		const image_device_info info = image_device_getinfo_from_config(config, device);
		const char *tag = dynstr_text(&device->tag);
		for (const char *name : { info.instance_name, info.brief_instance_name })
		{
			// A device without such a name cannot clash with another.
			if (name[0] == 0)
				continue;
			for (const auto &earlier : names)
				if (earlier.first == name)
				{
					channel_printf_error("%s: %s has two media named '%s' (devices '%s' and '%s'): the second cannot be "
					                     "given an image\n",
					                     driver->source_file, driver->name, name, earlier.second.c_str(), tag);
					error = 1;
					break;
				}
		}
		// Added after the comparison, so a device whose long and brief names are equal does not
		// clash with itself.
		for (const char *name : { info.instance_name, info.brief_instance_name })
			names.push_back({ name, tag });
	}
	return error;
}

int image_device_count(const _machine_config *config)
{
	int count = 0;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device_config(device))
			count++;
	return count;
}

bool image_device_config_uses_file_extension(const device_config *device, const char *file_extension)
{
	// A leading dot is optional: ".p" and "p" ask for the same extension.
	if (file_extension[0] == '.')
		file_extension++;
	const char *list = device_config_get_info_string(device, IMAGE_INFO_FILE_EXTENSIONS);
	for (const char *p = list; *p != 0; )
	{
		const size_t length = std::strcspn(p, ",");
		// The lengths must agree before the text is compared, so "8" does not match the entry
		// "81". Case is ignored.
		if (length == std::strlen(file_extension) && compare_nocase_n(p, file_extension, length) == 0)
			return true;
		p += length;
		if (*p == ',')
			p++;
	}
	return false;
}

bool image_device_uses_file_extension(running_device *device, const char *file_extension)
{
	return image_device_config_uses_file_extension(device->baseconfig, file_extension);
}

/* ----- the slot table ----- */

void image_init(running_machine *machine)
{
	// Must run before any other image call, since they find their slot through images_data. Slots
	// follow the order of the device list, which also fixes the absolute index.
	const int count = image_device_count(machine->config);
	image_slot *slots = resource_pool_alloc_array_clear<image_slot>(machine, uint32_t(count > 0 ? count : 1), __FILE__, __LINE__);
	_images_private *images = resource_pool_alloc_clear<_images_private>(machine, __FILE__, __LINE__);
	// The slots are already zeroed, so the destructor can cope with a start-up that fails while
	// the loop below is still filling them.
	images->slots = slots;
	images->count = count;
	machine->images_data = images;

	int index = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr && index < count; device = device->next)
	{
		if (!is_image_device(device))
			continue;
		const device_config *config = device->baseconfig;
		image_slot *slot = &images->slots[index++];
		// Default for loads made while the machine runs; start-up switches it off for each load
		// through image_defer_finish.
		slot->finish_immediately = true;
		slot->pool = pool_create(image_pool_fail);
		if (slot->pool == nullptr)
			throw std::bad_alloc();
		slot->name = dynstr_new();
		slot->working_directory = dynstr_new();
		slot->device = device;
		slot->info = image_device_getinfo(device);
		slot->load = reinterpret_cast<device_image_load_func>(device_config_get_info_fct(config, IMAGE_INFO_LOAD));
		slot->create = reinterpret_cast<device_image_create_func>(device_config_get_info_fct(config, IMAGE_INFO_CREATE));
		slot->unload = reinterpret_cast<device_image_unload_func>(device_config_get_info_fct(config, IMAGE_INFO_UNLOAD));
		slot->create_option_guide = static_cast<const option_guide *>(device_config_get_info_ptr(config, IMAGE_INFO_CREATE_OPTGUIDE));

		int formats = int(device_config_get_info_int(config, IMAGE_INFO_CREATE_OPTCOUNT));
		// The option codes are a block of IMAGE_CREATE_FORMATS entries per kind, so a larger index
		// would reach into the codes of another kind.
		if (formats > IMAGE_CREATE_FORMATS)
			formats = IMAGE_CREATE_FORMATS;
		// Points at the link to fill next, which appends without a special case for the first
		// format.
		image_device_format **tail = &slot->formats;
		int format_index = 0;
		for (int i = 0; i < formats; i++)
		{
			const char *optspec = static_cast<const char *>(device_config_get_info_ptr(config, IMAGE_INFO_CREATE_OPTSPEC + i));
			if (optspec == nullptr)
				continue;
			image_device_format *format = resource_pool_alloc_clear<image_device_format>(machine, __FILE__, __LINE__);
			// Numbered over the formats kept, so skipped ones leave no gap: if the second of three
			// has no option text, the others get 0 and 1. This is the number the create routine
			// receives.
			format->index = format_index++;
			format->name = machine_copy_string(machine, device_config_get_info_string(config, IMAGE_INFO_CREATE_OPTNAME + i));
			format->description = machine_copy_string(machine, device_config_get_info_string(config, IMAGE_INFO_CREATE_OPTDESC + i));
			format->extensions = machine_copy_string(machine, device_config_get_info_string(config, IMAGE_INFO_CREATE_OPTEXTS + i));
			format->optspec = optspec;
			*tail = format;
			tail = &format->next;
		}
	}
}

bool image_slot_exists(running_device *)
{
	return true;
}

int image_absolute_index(running_device *image)
{
	// Position of the slot in the table, the inverse of image_from_absolute_index.
	return int(get_slot(image) - image->machine->images_data->slots);
}

running_device *image_from_absolute_index(running_machine *machine, int absolute_index)
{
	// The index is not checked; it must lie between 0 and image_device_count - 1.
	return machine->images_data->slots[absolute_index].device;
}

const char *image_device_name(running_device *device)
{
	// Shared by all devices: the next call overwrites the text, so copy it to keep it.
	static char buffer[64];
	copy_text_bounded(buffer, device_config_get_info_string(device->baseconfig, DEVICE_INFO_NAME), sizeof(buffer));
	return buffer;
}

const option_guide *image_device_get_create_option_guide(running_device *image)
{
	return get_slot(image)->create_option_guide;
}

const image_device_format *image_device_get_formats(running_device *image)
{
	return get_slot(image)->formats;
}

const image_device_format *image_device_get_indexed_format(running_device *image, int index)
{
	const image_device_format *format = image_device_get_formats(image);
	// Index 0 gives the first format; one past the end gives null.
	while (format != nullptr && index-- > 0)
		format = format->next;
	return format;
}

const image_device_format *image_device_find_format(running_device *image, const char *format_name)
{
	for (const image_device_format *format = image_device_get_formats(image); format != nullptr; format = format->next)
		if (std::strcmp(format_name, format->name) == 0)
			return format;
	return nullptr;
}

/* ----- mounting ----- */

int image_load(running_device *image, const char *path, int is_create, int create_format, option_resolution *create_args)
{
	image_slot *slot = get_slot(image);
	fatal_check(path != nullptr, "image_load(): path is NULL");

	// a mounted image stays until the new one is open, and comes back when
	// the device refuses the new one
	held_image held;
	// A slot still loading holds an image the device has not accepted yet, so there is nothing
	// worth holding and it is cleared instead.
	if (!slot->is_loading && (slot->file != nullptr || slot->software_entry != nullptr))
	{
		held.present = true;
		swap_mount(slot, &held);
		slot->error = IMAGE_ERROR_SUCCESS;
		slot_free(slot, slot->error_message);
	}
	else
		image_clear(slot);
	slot->is_loading = 1;
	// Set before opening, so that the failure path and a software-list load have a name; a
	// successful open replaces it with the revised path.
	dynstr_copy_cstr(slot->name, path);
	set_working_directory_parent(slot, path);

	// All zeros is an empty plan, which is what a software-list item keeps.
	uint32_t plan[4] = { 0 };
	bool stopped = false;
	file_error last_fileerr = FILERR_NOT_FOUND;
	if (!is_create)
	{
		char *full_name = nullptr;
		// The software list is asked first; only a path it does not take is opened as a file. A
		// create skips the list.
		if (softlist_load_software(image, path, &slot->software_entry, &slot->software_part_ptr, &full_name))
			slot->full_software_name = full_name;
		else
			build_open_plan(slot, false, plan);
	}
	else
		build_open_plan(slot, true, plan);

	if (slot->software_entry == nullptr)
	{
		dynstr revised;
		dynstr_init(&revised);
		// Tries the plan until a file opens or an error shows that going on is pointless. A
		// write-protected tape on a read and write device fails once and then opens with
		// FOPEN_READ.
		for (int i = 0; plan[i] != 0 && slot->file == nullptr && !stopped; i++)
		{
			bool go_on;
			const file_error fileerr = zippath_fopen(path, plan[i], &slot->file, &revised);
			last_fileerr = fileerr;
			slot->error = map_file_error(fileerr, &go_on);
			if (fileerr == FILERR_NONE)
			{
				// The flags that worked decide, not what the device could do: after the read-only
				// fallback the image counts as read-only.
				slot->is_writeable = (plan[i] & FOPEN_WRITE) != 0;
				slot->is_created = (plan[i] & FOPEN_CREATE) != 0;
				dynstr_copy(slot->name, &revised);
				set_working_directory_parent(slot, dynstr_text(&revised));
			}
			else if (!go_on)
				stopped = true;
		}
		dynstr_destroy(&revised);
	}

	// When the plan was stopped, the error from map_file_error stands and the device's routine is
	// not run.
	if (!stopped)
	{
		if (slot->software_entry != nullptr)
		{
			slot->longname = slot_strdup(slot, slot->software_entry->description);
			slot->manufacturer = slot_strdup(slot, slot->software_entry->publisher);
			slot->year = slot_strdup(slot, slot->software_entry->year);
		}
		// The plan ran out, or was empty from the start, without a file; the detailed reason is
		// added when the path does name something.
		if (slot->file == nullptr && slot->software_entry == nullptr)
		{
			slot->error = IMAGE_ERROR_FILENOTFOUND;
			if (const char *why = unopened_reason(path, last_fileerr))
				slot->error_message = slot_strdup(slot, why);
		}
		else
		{
			// Clears what earlier attempts of the plan left behind; the device's routine may set
			// an error again below.
			slot->error = IMAGE_ERROR_SUCCESS;
			slot->create_format = create_format;
			slot->create_args = create_args;
			// Only now, with the new image open, does the device lose the old one. It must come
			// before the new load routine, which expects an empty device.
			unload_held(slot, &held);
			// A deferred load stops here with is_loading still set; the result then says just that
			// the image could be opened.
			if (slot->finish_immediately)
				image_finish_load(image);
		}
	}

	running_machine *machine = image->machine;
	const bool running = machine_get_phase(machine) == MACHINE_PHASE_RUNNING;
	// Tests the slot's error instead of a return value, since image_finish_load records a failing
	// routine there.
	if (slot->error == IMAGE_ERROR_SUCCESS)
	{
		release_held(slot, &held);
		// At time zero the machine is still starting and will see the image anyway, so no reset is
		// scheduled. When one is, the success message is left out.
		if (attotime_compare(timer_current_time(machine), attotime_zero) > 0 && slot->info.reset_on_load)
			machine_schedule_hard_reset(machine);
		else if (slot->finish_immediately)
		{
			const char *action = is_create ? "created" : "loaded";
			if (running)
				popup_message("Image '%s' was successfully %s.", path, action);
			else
				channel_printf_info("Image '%s' was successfully %s.\n", path, action);
		}
		return 0;
	}

	// back to what the slot held before; the error stays for image_error
	const bool report = slot->finish_immediately;
	// Read before clear_slot wipes software_entry; restore_held uses it to decide whether the
	// memory regions must be filled again.
	const bool areas_replaced = slot->software_entry != nullptr;
	// Without the unload routine: the device did not accept this image, so it has nothing to let
	// go.
	clear_slot(slot, false);
	restore_held(slot, &held, areas_replaced);
	if (report)
		report_failure(image, is_create ? "create" : "load", path, running);
	return 1;
}

int image_load_existing(running_device *image, const char *path)
{
	return image_load(image, path, 0, 0, nullptr);
}

int image_create(running_device *image, const char *path, const image_device_format *create_format,
                 option_resolution *create_args)
{
	// Without a chosen format the create routine gets number 0, the same as for the first format.
	return image_load(image, path, 1, create_format != nullptr ? create_format->index : 0, create_args);
}

// Second half of a load: runs the device's routine on the opened image. Without a load in progress
// it calls no routine and returns 0, so start-up can call it for every image device.
int image_finish_load(running_device *image)
{
	image_slot *slot = get_slot(image);
	int result = 0;
	if (slot->is_loading)
	{
		// A newly created file goes to the create routine; a device without one gets its load
		// routine on the empty file.
		if (slot->is_created && slot->create != nullptr)
			result = (*slot->create)(image, slot->create_format, slot->create_args);
		else if (slot->load != nullptr)
			result = (*slot->load)(image);
		// A routine may fail without giving a reason; an error must still be set, because
		// image_load looks at nothing else.
		if (result != 0 && slot->error == IMAGE_ERROR_SUCCESS)
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, nullptr);
		if (result != 0)
			discard_created_file(slot);
	}
	// Reset after failure as well, so that the next load starts as an ordinary immediate one.
	slot->is_loading = 0;
	slot->create_format = 0;
	slot->create_args = nullptr;
	slot->finish_immediately = true;
	return result;
}

// Affects the next load of this device; call it before image_load, then image_finish_load when the
// device is ready.
void image_defer_finish(running_device *image)
{
	get_slot(image)->finish_immediately = false;
}

void image_unload(running_device *image)
{
	image_clear(get_slot(image));
}

// For a caller that finished a deferred load itself and got a failure. At start-up this does not
// return.
void image_report_load_failure(running_device *image, bool at_startup)
{
	image_slot *slot = get_slot(image);
	if (slot->error == IMAGE_ERROR_SUCCESS)
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, nullptr);
	const char *path = dynstr_text(slot->name);
	if (at_startup)
		fail_startup_load(image, path);
	report_failure(image, "load", path, true);
}

void image_unload_all(running_machine *machine)
{
	_images_private *images = machine->images_data;
	if (images == nullptr)
		return;
	// Runs while the slots still hold their image names, which the clearing below removes.
	druxopts_save_device_options(machine);
	for (int i = 0; i < images->count; i++)
	{
		image_slot *slot = &images->slots[i];
		if (slot->pool == nullptr)
			continue;
		// Needs the pool and the name string, so it must come before they are freed; the device's
		// unload routine can still use its image_malloc blocks.
		image_clear(slot);
		pool_free(slot->pool);
		slot->pool = nullptr;
		dynstr_free(slot->name);
		dynstr_free(slot->working_directory);
		slot->name = slot->working_directory = nullptr;
	}
	// A second call returns early, and find_slot gives null from here on.
	machine->images_data = nullptr;
}

/* ----- state ----- */

bool image_is_mounted(running_device *image)
{
	// True from the moment image_load sets the name, so a device's load routine already sees its
	// image as mounted.
	return dynstr_len(get_slot(image)->name) > 0;
}

const char *image_filename(running_device *image)
{
	image_slot *slot = get_slot(image);
	return dynstr_len(slot->name) > 0 ? dynstr_text(slot->name) : nullptr;
}

const char *image_basename(running_device *image)
{
	const char *name = image_filename(image);
	return name != nullptr ? file_name_part(name) : nullptr;
}

const char *image_basename_noext(running_device *image)
{
	image_slot *slot = get_slot(image);
	// Built once and kept until the slot is cleared; swap_mount carries it along with its image.
	if (slot->basename_noext == nullptr)
	{
		const char *base = image_basename(image);
		if (base == nullptr)
			return nullptr;
		slot->basename_noext = slot_strdup(slot, base);
		// Cuts at the last dot: "chess.v2.p" gives "chess.v2".
		char *dot = std::strrchr(slot->basename_noext, '.');
		if (dot != nullptr)
			*dot = 0;
	}
	return slot->basename_noext;
}

const char *image_filetype(running_device *image)
{
	const char *name = image_filename(image);
	if (name == nullptr)
		return nullptr;
	const char *dot = std::strrchr(name, '.');
	return dot != nullptr ? dot + 1 : nullptr;
}

bool image_is_writable(running_device *image)
{
	return get_slot(image)->is_writeable;
}

bool image_is_created(running_device *image)
{
	return get_slot(image)->is_created;
}

void image_make_readonly(running_device *image)
{
	// Changes the flag but not how the file was opened. It also makes the image eligible for
	// hashing, which check_hash refuses for writeable ones.
	get_slot(image)->is_writeable = 0;
}

corefile *image_core_file(running_device *image)
{
	// The file still belongs to the slot, which closes it; null when no file is open.
	return get_slot(image)->file;
}

const software_info *image_software_entry(running_device *image)
{
	return get_slot(image)->software_entry;
}

const char *image_get_feature(running_device *image)
{
	image_slot *slot = get_slot(image);
	fatal_check(slot->software_part_ptr != nullptr, "image_get_feature() called without a software part");
	return slot->software_part_ptr->feature;
}

// Regions of software parts are named after the device and the part's area: device tag "cart" and
// area "rom" give "cart:rom".
uint32_t image_software_region_length(running_device *image, const char *tag)
{
	dynstr name;
	dynstr_init(&name);
	dynstr_printf(&name, "%s:%s", dynstr_text(&image->tag), tag);
	const uint32_t length = memory_region_size(image->machine, dynstr_text(&name));
	dynstr_destroy(&name);
	return length;
}

uint8_t *image_software_region_base(running_device *image, const char *tag)
{
	image_slot *slot = get_slot(image);
	// Without a software item there is no region to offer, even if the machine has one of that
	// name.
	if (slot->software_entry == nullptr || slot->software_part_ptr == nullptr)
		return nullptr;
	dynstr name;
	dynstr_init(&name);
	dynstr_printf(&name, "%s:%s", dynstr_text(&image->tag), tag);
	uint8_t *base = memory_region_base(image->machine, dynstr_text(&name));
	dynstr_destroy(&name);
	return base;
}

/* ----- file access ----- */

uint32_t image_file_read(running_device *image, void *buffer, uint32_t length)
{
	return corefile_read(need_file(get_slot(image)), buffer, length);
}

uint32_t image_file_write(running_device *image, const void *buffer, uint32_t length)
{
	return corefile_write(need_file(get_slot(image)), buffer, length);
}

int image_file_seek(running_device *image, int64_t offset, int whence)
{
	return corefile_seek(need_file(get_slot(image)), offset, whence);
}

uint64_t image_file_tell(running_device *image)
{
	return corefile_tell(need_file(get_slot(image)));
}

uint64_t image_file_length(running_device *image)
{
	return corefile_size(need_file(get_slot(image)));
}

int image_file_eof(running_device *image)
{
	return corefile_eof(need_file(get_slot(image)));
}

char *image_file_gets(running_device *image, char *buffer, int length)
{
	return corefile_gets(buffer, length, need_file(get_slot(image)));
}

int image_file_getc(running_device *image)
{
	char ch;
	if (image_file_read(image, &ch, 1) != 1)
		return 0;
	return ch;
}

const void *image_file_buffer(running_device *image)
{
	return corefile_buffer(need_file(get_slot(image)));
}

/* ----- memory ----- */

void *image_malloc(running_device *image, size_t size)
{
	// The block stays until image_free or the end of the run; unloading the image does not release
	// it, so a device that allocates on each load must free on unload.
	return pool_malloc(get_slot(image)->pool, size, __FILE__, __LINE__);
}

char *image_strdup(running_device *image, const char *src)
{
	return pool_strdup(get_slot(image)->pool, src, __FILE__, __LINE__);
}

void *image_realloc(running_device *image, void *ptr, size_t size)
{
	return pool_realloc(get_slot(image)->pool, ptr, size, __FILE__, __LINE__);
}

void image_free(running_device *image, void *ptr)
{
	// For blocks from image_malloc, image_strdup or image_realloc of the same device, as the pools
	// are separate per slot.
	pool_object_remove(get_slot(image)->pool, ptr, 1);
}

/* ----- errors ----- */

void image_set_error(running_device *image, image_error_code err, const char *message)
{
	image_slot *slot = get_slot(image);
	slot->error = IMAGE_ERROR_SUCCESS;
	// The old message is freed before the new one is copied, so the argument must not be the
	// slot's own message.
	slot_free(slot, slot->error_message);
	slot->error = err;
	if (message != nullptr)
		slot->error_message = slot_strdup(slot, message);
}

// For a device that finds its image unusable during start-up: it records the reason and ends the
// run without returning.
void image_refuse_at_start(running_device *image, image_error_code err, const char *message)
{
	image_set_error(image, err, message);
	const char *path = image_filename(image);
	fail_startup_load(image, path != nullptr ? path : "");
}

// Returns 0 when the length fits, both bounds included, or when there is no plain file to measure.
// Otherwise it sets the error and returns 1, which a load routine can pass on. With bounds of
// 1,024 and 8,192, a file of 1,023 bytes is refused and one of 8,192 passes.
int image_check_length(running_device *image, uint64_t min_length, uint64_t max_length)
{
	if (image_software_entry(image) != nullptr || image_core_file(image) == nullptr)
		return 0;
	const uint64_t length = image_file_length(image);
	char message[120];
	if (length == 0 && min_length > 0)
		std::snprintf(message, sizeof(message), "The file is empty");
	else if (length < min_length)
		std::snprintf(message, sizeof(message), "The file is %llu %s long; the smallest image is %llu bytes",
		              static_cast<unsigned long long>(length), length == 1 ? "byte" : "bytes",
		              static_cast<unsigned long long>(min_length));
	else if (length > max_length)
		std::snprintf(message, sizeof(message), "The file is %llu bytes long; the slot holds at most %llu bytes",
		              static_cast<unsigned long long>(length), static_cast<unsigned long long>(max_length));
	else
		return 0;
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

const char *image_error(running_device *image)
{
	image_slot *slot = get_slot(image);
	// A specific message takes precedence over the general text of the code.
	if (slot->error_message != nullptr)
		return slot->error_message;
	if (unsigned(slot->error) < sizeof(image_error_text) / sizeof(image_error_text[0]))
		return image_error_text[slot->error];
	return nullptr;
}

/* ----- hash ----- */

const char *image_hash(running_device *image)      { return check_hash_and_get(image, &image_slot::hash); }
const char *image_longname(running_device *image)  { return check_hash_and_get(image, &image_slot::longname); }
const char *image_manufacturer(running_device *image) { return check_hash_and_get(image, &image_slot::manufacturer); }
const char *image_year(running_device *image)      { return check_hash_and_get(image, &image_slot::year); }
const char *image_playable(running_device *image)  { return check_hash_and_get(image, &image_slot::playable); }
const char *image_pcb(running_device *image)       { return check_hash_and_get(image, &image_slot::pcb); }
const char *image_extrainfo(running_device *image) { return check_hash_and_get(image, &image_slot::extrainfo); }

uint32_t image_crc(running_device *image)
{
	const char *hash = image_hash(image);
	uint8_t bytes[4];
	// 0 also stands for an image without a hash, such as a writeable one.
	if (hash == nullptr || hash_data_get_bytes(hash, HASHFN_CRC32, bytes) != 1)
		return 0;
	// The first byte is the most significant: 12 34 56 78 in hexadecimal gives 0x12345678.
	return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

/* ----- working directory ----- */

const char *image_working_directory(running_device *image)
{
	image_slot *slot = get_slot(image);
	// Worked out on the first request; loading an image sets it to that image's folder before
	// then.
	if (dynstr_len(slot->working_directory) == 0)
		setup_working_directory(slot);
	return dynstr_text(slot->working_directory);
}

void image_set_working_directory(running_device *image, const char *working_directory)
{
	// An empty or null directory brings back the default at the next request.
	dynstr_copy_cstr(get_slot(image)->working_directory, working_directory != nullptr ? working_directory : "");
}

/* ----- battery data ----- */

void image_battery_load_by_name(const char *filename, void *buffer, int length, int fill)
{
	fatal_check(buffer != nullptr && length > 0, "Must specify sensical buffer/length");
	uint32_t bytes_read = 0;
	voxa_file *file;
	if (voxa_file_open("nvram_directory", filename, FOPEN_READ, &file) == FILERR_NONE)
	{
		const uint64_t size = voxa_file_size(file);
		if (size != uint64_t(length))
			logerror("battery file %s: %u bytes for %d bytes of battery RAM, %s\n", filename, unsigned(size), length,
			         size < uint64_t(length) ? "the rest filled" : "the rest ignored");
		// Reads at most the buffer's length, so a longer file is cut off.
		bytes_read = voxa_file_read(file, buffer, uint32_t(length));
		voxa_file_close(file);
	}
	// Covers a missing file and a short one alike: 2,048 bytes read for an 8,192-byte buffer leave
	// 6,144 to fill, no file leaves all of them.
	std::memset(static_cast<uint8_t *>(buffer) + bytes_read, fill, size_t(length) - bytes_read);
}

void image_battery_save_by_name(const char *filename, const void *buffer, int length)
{
	fatal_check(buffer != nullptr && length > 0, "Must specify sensical buffer/length");
	voxa_file *file;
	if (voxa_file_open("nvram_directory", filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, &file) ==
	    FILERR_NONE)
	{
		// the old contents stay unless every byte was written
		if (voxa_file_write(file, buffer, uint32_t(length)) == uint32_t(length))
			voxa_file_commit(file);
		else
			voxa_file_close(file);
	}
}

void image_battery_load(running_device *image, void *buffer, int length, int fill)
{
	fatal_check(buffer != nullptr && length > 0, "Must specify sensical buffer/length");
	dynstr name;
	dynstr_init(&name);
	// The file is named after the mounted image, so the image must be in the slot when this is
	// called.
	battery_name(&name, image);
	image_battery_load_by_name(dynstr_text(&name), buffer, length, fill);
	dynstr_destroy(&name);
}

// Call it while the image is still mounted, for instance from the unload routine, which runs
// before clear_slot empties the name.
void image_battery_save(running_device *image, const void *buffer, int length)
{
	fatal_check(buffer != nullptr && length > 0, "Must specify sensical buffer/length");
	dynstr name;
	dynstr_init(&name);
	battery_name(&name, image);
	image_battery_save_by_name(dynstr_text(&name), buffer, length);
	dynstr_destroy(&name);
}

void image_message(running_device *image, const char *format, ...)
{
	char text[256];
	va_list args;
	va_start(args, format);
	// Longer texts are cut to 255 characters.
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	const char *base = image_basename(image);
	ui_popup_time(5, "%s: %s", base != nullptr ? base : "", text);
}

/* ----- start-up ----- */

void image_device_init(running_machine *machine)
{
	// First start-up step: creates the slots, then opens the images named in the options. The
	// devices' load routines wait for image_postdevice_init.
	image_init(machine);
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device(device))
			continue;
		const image_device_info info = image_device_getinfo(device);
		const char *image_name = druxopts_get_device_image(&info);
		if (image_name != nullptr && image_name[0] != 0)
		{
			// Must be repeated for each device, as the setting belongs to its slot and lasts for
			// one load.
			image_defer_finish(device);
			if (image_load_existing(device, image_name) != 0)
				fail_startup_load(device, image_name);
		}
		else if (info.must_be_loaded)
			fatal_error_code(machine, 4, "Driver requires that device \"%s\" must have an image to load", info.instance_name);

		// Runs whether or not an image was named, so the routine must cope with an empty slot.
		const device_start_postload_func postload =
			reinterpret_cast<device_start_postload_func>(device_config_get_info_fct(device->baseconfig, IMAGE_INFO_START_POSTLOAD));
		if (postload != nullptr)
			(*postload)(device);
	}
}

void image_postdevice_init(running_machine *machine)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		// The slot is looked up first because get_slot would end the run for a device without one.
		if (!is_image_device(device) || find_slot(device) == nullptr)
			continue;
		if (image_finish_load(device) != 0)
			fail_startup_load(device, dynstr_text(get_slot(device)->name));
	}
	// Registered once all images are in place; a failure before this point goes through
	// fail_startup_load, which unloads them itself.
	add_exit_callback(machine, image_unload_all);
}
