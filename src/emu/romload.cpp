// romload.cpp - walking ROM definition tables, and loading them at machine
// start: regions, files, layouts, checksums, disk images and the report.
#include "romload.h"

#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/hash.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "lib/util/corefile.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

// A source is either the driver or a device configuration, told apart by comparing the pointer
// with drv. Null also stands for the driver, which romload_open_chd_options relies on when it
// walks parent systems.
static const rom_entry *source_table(const game_driver *drv, const rom_source *source)
{
	if (source == nullptr || source == drv)
		return drv->rom;
	return static_cast<const device_config *>(source)->rom_entries();
}

// The search begins with the device passed in, so romsrc_next hands over the one after the
// previous source; passing the previous source itself would return it again without end.
static const rom_source *first_device_source(const device_config *device)
{
	for ( ; device != nullptr; device = device->next)
		if (device->rom_entries() != nullptr)
			return device;
	return nullptr;
}

const rom_source *romsrc_first(const game_driver *drv, const _machine_config *config)
{
	if (drv->rom != nullptr)
		return drv;
	return config != nullptr ? first_device_source(config->devicelist.head) : nullptr;
}

// Goes from the driver to the first device with a table, then along the device list. With a null
// config the driver is the only source. The walk keeps no state but the previous pointer, so it
// can be repeated freely.
const rom_source *romsrc_next(const game_driver *drv, const _machine_config *config, const rom_source *previous)
{
	if (config == nullptr || previous == nullptr)
		return nullptr;
	if (previous == drv)
		return first_device_source(config->devicelist.head);
	return first_device_source(static_cast<const device_config *>(previous)->next);
}

bool romsrc_is_driver(const game_driver *drv, const rom_source *source)
{
	return source == drv;
}

const rom_entry *romrgn_first(const game_driver *drv, const rom_source *source)
{
	const rom_entry *romp = source_table(drv, source);
	if (romp == nullptr)
		return nullptr;
	// Entries before the first region are passed over; a table without a region stops at its end
	// entry and yields null.
	while (!ROMENTRY_ISREGION(romp) && !ROMENTRY_ISEND(romp))
		romp++;
	return ROMENTRY_ISREGION(romp) ? romp : nullptr;
}

const rom_entry *romrgn_next(const rom_entry *romp)
{
	// The step comes first, because romp stands on a region header that would otherwise stop the
	// walk at once. The test stops at the next header as well as at the table's end, and the end
	// becomes null.
	romp++;
	while (!ROMENTRY_ISREGIONEND(romp))
		romp++;
	return ROMENTRY_ISEND(romp) ? nullptr : romp;
}

// Steps past the current entry before testing, so the same walk serves from a region header and
// from a file entry; romfile_next depends on that. A region without files gives null.
const rom_entry *romfile_first(const rom_entry *romp)
{
	romp++;
	while (!ROMENTRY_ISFILE(romp) && !ROMENTRY_ISREGIONEND(romp))
		romp++;
	return ROMENTRY_ISREGIONEND(romp) ? nullptr : romp;
}

const rom_entry *romfile_next(const rom_entry *romp)
{
	return romfile_first(romp);
}

// Sums the entry and the continue and ignore entries right behind it: a load of 0x8000 with a
// continue of 0x8000 gives 0x10000. A reload ends the run, as it reads the same file from the
// start again.
uint32_t romfile_total_length(const rom_entry *romp)
{
	uint32_t total = 0;
	do
	{
		total += ROM_GETLENGTH(romp);
		romp++;
	} while (ROMENTRY_GETTYPE(romp) == ROMTYPE_CONTINUE || ROMENTRY_GETTYPE(romp) == ROMTYPE_IGNORE);
	return total;
}

// Builds the name the region's memory goes by. The driver's regions keep their bare tag; a device
// "cart" with a region "rom" gives "cart:rom", so two devices can use the same region tag.
// process_region_list and post_process_all both build it here and so meet the same region.
dynstr *romrgn_tag(dynstr *result, const game_driver *drv, const rom_source *source, const rom_entry *romp)
{
	if (source == nullptr || romsrc_is_driver(drv, source))
		dynstr_copy_cstr(result, ROMREGION_GETTAG(romp));
	else
		dynstr_printf(result, "%s:%s", dynstr_text(&static_cast<const device_config *>(source)->tag), ROMREGION_GETTAG(romp));
	return result;
}

/***************************************************************************
    Loading
***************************************************************************/

struct open_chd
{
	open_chd *  next;
	// The name romload_find_chd compares with. The pointer is kept, not a copy, so the text must
	// live as long as the record is in use.
	const char *region;
	chd_file *  origchd;
	voxa_file * origfile;
	// The difference image has origchd as its parent; it and its file are null when the disk is
	// read-only or was attached from outside.
	chd_file *  diffchd;
	voxa_file * difffile;
};

struct _romload_private
{
	// Sets up just the strings. The other members have no initialiser and depend on romload_start
	// using resource_pool_alloc_clear, which zero-fills the memory first; a plain allocation would
	// leave counters and pointers undefined.
	_romload_private()
	{
		dynstr_init(&errorstring);
		dynstr_init(&peripheralmissing);
		dynstr_init(&searched);
		dynstr_init(&optionalmissing);
	}
	~_romload_private()
	{
		dynstr_destroy(&errorstring);
		dynstr_destroy(&peripheralmissing);
		dynstr_destroy(&searched);
		dynstr_destroy(&optionalmissing);
	}

	running_machine *machine;
	int32_t          system_bios;     // the driver's choice; 0 = none
	int32_t          source_bios;     // the choice of the source being loaded
	bool             peripheral;      // the source is a device the machine can do without
	dynstr           peripheralmissing; // its required files that did not open
	dynstr           searched;        // locations of missing files, "\n"-separated
	dynstr           optionalmissing; // optional files that did not open, "\n"-separated
	int32_t          warnings;
	// Nonzero makes display_rom_load_results release the regions and raise a fatal error; warnings
	// are just printed.
	int32_t          errors;
	uint32_t         optionalsaid;    // length of optionalmissing already reported
	int32_t          romsloaded;
	int32_t          romstotal;
	uint32_t         romsloadedsize;
	uint32_t         romstotalsize;
	voxa_file *      file;            // open while one file's entries are read
	open_chd *       chd_list;
	// Address of the link that receives the next disk: chd_list itself while the list is empty,
	// then the last record's next. Disks stay in load order without a walk to the end.
	open_chd **      chd_list_tailptr;
	// Where read_rom_data, fill_rom_data and copy_rom_data write; it must be set before
	// process_rom_entries runs.
	region_info *    region;
	dynstr           errorstring;
};
typedef _romload_private romload_private;

static const char *const fileerr_prefix = "Error in RomModule definition: ";

static bool entry_in_bios(const romload_private *romdata, const rom_entry *romp)
{
	// Flag 0 marks an entry that belongs to every BIOS choice. Other values must equal
	// source_bios, so select_source_bios has to run before a source's entries are filtered.
	const uint32_t bios = ROM_GETBIOSFLAGS(romp);
	return bios == 0 || bios == uint32_t(romdata->source_bios);
}

/* ----- BIOS choice and counts ----- */

int romload_selected_bios(const rom_entry *table, const char *specbios, bool *invalid)
{
	if (invalid != nullptr)
		*invalid = false;
	if (table == nullptr)
		return 0;
	if (specbios == nullptr)
		specbios = "";

	// The default is looked up in a pass of its own, since its entry may stand behind the BIOS
	// entry it names. With several default entries the last one counts.
	const char *defaultname = nullptr;
	for (const rom_entry *romp = table; !ROMENTRY_ISEND(romp); romp++)
		if (ROMENTRY_GETTYPE(romp) == ROMTYPE_DEFAULT_BIOS)
			defaultname = ROM_GETNAME(romp);

	// BIOS numbers start at 1 here, and 0 means that nothing is selected. Without a default entry
	// the choice falls back to number 1.
	int selected = 0, default_no = 1, bios_count = 0;
	for (const rom_entry *romp = table; !ROMENTRY_ISEND(romp); romp++)
		if (ROMENTRY_GETTYPE(romp) == ROMTYPE_SYSTEM_BIOS)
		{
			const char *biosname = ROM_GETNAME(romp);
			const int bios_flags = int(ROM_GETBIOSFLAGS(romp));
			char bios_number[16];
			// The option may hold a name or a number counted from 0: for the entry with flags 2
			// the text made here is "1", so "1" and the entry's name both select 2.
			std::snprintf(bios_number, sizeof(bios_number), "%d", bios_flags - 1);
			if (std::strcmp(bios_number, specbios) == 0 || std::strcmp(specbios, biosname) == 0)
				selected = bios_flags;
			if (defaultname != nullptr && std::strcmp(biosname, defaultname) == 0)
				default_no = bios_flags;
			bios_count++;
		}

	// Reached with alternatives in the table but no match. Empty text and "default" ask for the
	// default and are not reported; other text sets invalid, and the default is used all the same.
	if (bios_count > 0 && selected == 0)
	{
		if (invalid != nullptr && specbios[0] != 0 && std::strcmp(specbios, "default") != 0)
			*invalid = true;
		selected = default_no;
	}
	return selected;
}

int romload_source_bios(const game_driver *drv, const rom_source *source, const char *specbios)
{
	// a device with alternatives of its own takes its default; the entries of
	// one without follow the driver's choice
	int selected = 0;
	// Empty text asks for the device's default. A device table without BIOS entries gives 0, and
	// the driver's choice then takes over.
	if (!romsrc_is_driver(drv, source))
		selected = romload_selected_bios(source_table(drv, source), "", nullptr);
	return selected != 0 ? selected : romload_selected_bios(drv->rom, specbios, nullptr);
}

static void determine_bios_rom(romload_private *romdata)
{
	const char *specbios = options_get_string(get_core_options(), "bios");
	bool invalid;
	romdata->system_bios = romload_selected_bios(romdata->machine->gamedrv->rom, specbios, &invalid);
	romdata->source_bios = romdata->system_bios;
	// The text can be printed here: a null or empty option is not reported as invalid. Loading
	// goes on with the default BIOS.
	if (invalid)
	{
		dynstr_catprintf(&romdata->errorstring, "%s: invalid bios\n", specbios);
		romdata->warnings++;
	}
}

// The BIOS choice for the entries of a source.
static void select_source_bios(romload_private *romdata, const rom_source *source)
{
	const game_driver *drv = romdata->machine->gamedrv;
	// The driver's choice is reused from determine_bios_rom, which must therefore run first; a
	// device's choice is worked out on each call.
	romdata->source_bios = romsrc_is_driver(drv, source)
	                           ? romdata->system_bios
	                           : romload_source_bios(drv, source, options_get_string(get_core_options(), "bios"));
}

static void count_roms(romload_private *romdata)
{
	running_machine *machine = romdata->machine;
	const game_driver *drv = machine->gamedrv;
	romdata->romstotal = 0;
	romdata->romstotalsize = 0;
	for (const rom_source *source = romsrc_first(drv, machine->config); source != nullptr;
	     source = romsrc_next(drv, machine->config, source))
	{
		select_source_bios(romdata, source);
		for (const rom_entry *region = romrgn_first(drv, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *romp = romfile_first(region); romp != nullptr; romp = romfile_next(romp))
				if (entry_in_bios(romdata, romp))
				{
					// Uses the same BIOS filter as process_rom_entries. Counting files that are
					// not going to be opened would hold the displayed percentage too low.
					romdata->romstotal++;
					romdata->romstotalsize += romfile_total_length(romp);
				}
	}
	// The loop ends with the choice of the last source, so the driver's is put back.
	romdata->source_bios = romdata->system_bios;
}

/* ----- messages ----- */

// Notes a set whose file did not open, once: the driver and its parents,
// and the region's own name for a region loaded by name.
// Whether a "\n"-separated list holds the name.
static bool list_holds(const dynstr *list, const char *name)
{
	// The newline behind the match is tested too, so "abc" does not match the entry "abcd". Every
	// entry must end in a newline, the last one included, because the step to the next entry
	// starts from the one strchr finds.
	const size_t length = std::strlen(name);
	for (const char *at = dynstr_text(list); *at != 0; at = std::strchr(at, '\n') + 1)
		if (std::strncmp(at, name, length) == 0 && at[length] == '\n')
			return true;
	return false;
}

static void note_searched_set(romload_private *romdata, const char *set)
{
	if (!list_holds(&romdata->searched, set))
		dynstr_catprintf(&romdata->searched, "%s\n", set);
}

// Notes the places that open_rom_file tries: the driver, its parents, then the extra directory if
// there is one. Keep the two functions in step, or the "Searched:" line names the wrong places.
static void note_searched(romload_private *romdata, const char *regiontag)
{
	for (const game_driver *drv = romdata->machine->gamedrv; drv != nullptr; drv = driver_get_parent(drv))
		if (drv->name != nullptr && drv->name[0] != 0)
			note_searched_set(romdata, drv->name);
	if (regiontag != nullptr)
		note_searched_set(romdata, regiontag);
}

static void handle_missing_file(romload_private *romdata, const char *regiontag, const rom_entry *romp)
{
	// the machine runs without it: one line, and its space keeps the region's
	// fill (the driver or the hardware sees no chip there)
	if (ROM_ISOPTIONAL(romp))
	{
		// Entries are added to this list and not taken out: romload_optional_absent and
		// romload_require_optional look names up in it after the start.
		dynstr_catprintf(&romdata->optionalmissing, "%s\n", ROM_GETNAME(romp));
		return;
	}
	// Not counted as an error. The names are gathered until the device's last region is done, and
	// process_region_list then leaves the device out.
	if (romdata->peripheral)
	{
		dynstr_catprintf(&romdata->peripheralmissing, "%s%s", dynstr_len(&romdata->peripheralmissing) != 0 ? ", " : "",
		                 ROM_GETNAME(romp));
		return;
	}
	// a file without a known dump is still needed: the system cannot run on
	// what a missing file leaves in its place
	if (hash_data_has_flag(ROM_GETHASHDATA(romp), HASHFLAG_NO_DUMP))
		dynstr_catprintf(&romdata->errorstring, "%s NOT FOUND (NO GOOD DUMP KNOWN)\n", ROM_GETNAME(romp));
	else
		dynstr_catprintf(&romdata->errorstring, "%s NOT FOUND\n", ROM_GETNAME(romp));
	// Loading goes on after the count, so the final report can name further missing files as well.
	romdata->errors++;
	note_searched(romdata, regiontag);
}

// "Searched: <dir>/<set>/, <dir>/<set>.zip, ..." over the ROM path and
// the sets noted, "\" of the set names shown as "/".
static void append_searched_line(romload_private *romdata)
{
	if (dynstr_len(&romdata->searched) == 0)
		return;
	const char *rompath = options_get_string(get_core_options(), "rompath");
	if (rompath == nullptr)
		rompath = "";
	dynstr line, dir, set;
	dynstr_init(&line);
	dynstr_init(&dir);
	dynstr_init(&set);
	dynstr_copy_cstr(&line, "Searched:");
	bool first = true;
	// Without a loop condition an empty path is still handled once, as ".". With the path "roms;"
	// and the set "foo", the first pass adds " roms/foo/, roms/foo.zip" and the second, for the
	// empty part after the semicolon, ", ./foo/, ./foo.zip".
	for (const char *d = rompath;;)
	{
		const char *end = std::strchr(d, ';');
		const size_t dirlength = end != nullptr ? size_t(end - d) : std::strlen(d);
		dynstr_copy_bytes(&dir, d, int(dirlength));
		if (dirlength == 0)
			dynstr_copy_cstr(&dir, ".");
		for (const char *s = dynstr_text(&romdata->searched); *s != 0; s = std::strchr(s, '\n') + 1)
		{
			dynstr_copy_bytes(&set, s, int(std::strchr(s, '\n') - s));
			dynstr_replacechr(&set, '\\', '/');
			dynstr_catprintf(&line, "%s %s/%s/, %s/%s.zip", first ? "" : ",", dynstr_text(&dir), dynstr_text(&set),
			                 dynstr_text(&dir), dynstr_text(&set));
			first = false;
		}
		if (end == nullptr)
			break;
		d = end + 1;
	}
	dynstr_catprintf(&romdata->errorstring, "%s\n", dynstr_text(&line));
	dynstr_destroy(&line);
	dynstr_destroy(&dir);
	dynstr_destroy(&set);
}

static void dump_wrong_and_correct_checksums(romload_private *romdata, const char *hash, const char *acthash)
{
	// Restricts both lines to the kinds of checksum that both sides have, so they can be compared
	// item by item.
	const unsigned common = hash_data_function_mask(hash) & hash_data_function_mask(acthash);
	char text[HASH_BUF_SIZE];

	hash_data_describe(hash, common, text);
	dynstr_catprintf(&romdata->errorstring, "    EXPECTED: %s\n", text);
	hash_data_describe(acthash, common, text);
	dynstr_catprintf(&romdata->errorstring, "       FOUND: %s\n", text);

	static const unsigned functions[] = { HASHFN_CRC32, HASHFN_SHA1, HASHFN_MD5 };
	for (unsigned function : functions)
	{
		char digits[HASH_BUF_SIZE];
		if (hash_data_get_digits(hash, function, digits) == 2)
		{
			dynstr_catprintf(&romdata->errorstring, "\tInvalid %s checksum treated as 0 (check leading zeros)\n",
			                 hash_function_text(function));
			// Comes on top of the warning that the caller counts for the mismatch itself.
			romdata->warnings++;
		}
	}
}

static void verify_length_and_hash(romload_private *romdata, const char *name, uint32_t explength, const char *hash)
{
	// There is no open file for another BIOS's entry or for a missing file, and
	// handle_missing_file has dealt with the latter.
	if (romdata->file == nullptr)
		return;

	const uint64_t actlength = voxa_file_size(romdata->file);
	// A wrong length does not end the check, so a cut-off file can give two warnings, one for its
	// length and one for its checksums.
	if (explength != actlength)
	{
		dynstr_catprintf(&romdata->errorstring, "%s WRONG LENGTH (expected: %08x found: %08x)\n", name, explength,
		                 uint32_t(actlength));
		romdata->warnings++;
	}

	// an entry without a hash (an optional file of unknown contents) has no
	// checksum to be wrong
	if (hash == nullptr || hash[0] == 0)
		return;
	const char *acthash = voxa_file_hash(romdata->file, hash_data_function_mask(hash));
	// Tested before the comparison, because without a good dump there is no checksum to hold the
	// file against.
	if (hash_data_has_flag(hash, HASHFLAG_NO_DUMP))
	{
		dynstr_catprintf(&romdata->errorstring, "%s NO GOOD DUMP KNOWN\n", name);
		romdata->warnings++;
	}
	else if (hash_data_compare(hash, acthash, 0) == 0)
	{
		dynstr_catprintf(&romdata->errorstring, "%s WRONG CHECKSUMS:\n", name);
		dump_wrong_and_correct_checksums(romdata, hash, acthash);
		romdata->warnings++;
	}
	else if (hash_data_has_flag(hash, HASHFLAG_BAD_DUMP))
	{
		dynstr_catprintf(&romdata->errorstring, "%s ROM NEEDS REDUMP\n", name);
		romdata->warnings++;
	}
}

static void display_loading_rom_message(romload_private *romdata, const char *name)
{
	char buffer[200];
	// The product is taken in 64 bits, since 32 bits would overflow beyond about 42.9 million
	// bytes loaded. The message appears before the file's own size is added, so three files of
	// equal size show 0%, 33% and 66%.
	if (name != nullptr && romdata->romstotalsize != 0)
		std::snprintf(buffer, sizeof(buffer), "Loading (%d%%)",
		              int(uint64_t(romdata->romsloadedsize) * 100 / romdata->romstotalsize));
	else
		std::snprintf(buffer, sizeof(buffer), "Loading Complete");
	ui_set_startup_text(romdata->machine, buffer, 0);
}

static void release_all_regions(running_machine *machine)
{
	dynstr name;
	dynstr_init(&name);
	// Asks for the first region again after each release, because the one just released can no
	// longer serve as the starting point. The tag is copied so that the name does not depend on
	// the region being taken down.
	for (const char *tag = memory_region_next(machine, nullptr); tag != nullptr;
	     tag = memory_region_next(machine, nullptr))
	{
		dynstr_copy_cstr(&name, tag);
		memory_region_release(machine, dynstr_text(&name));
	}
	dynstr_destroy(&name);
}

// "OPTIONAL a, b NOT FOUND": the optional files not found since the last
// report, one line before the other messages (they are not warnings: the
// machine runs as without them).
static void say_optional_missing(romload_private *romdata)
{
	// optionalsaid is an offset into the list, so a later software load reports just the names
	// added since. For "a.bin" and "b.bin" the line reads "OPTIONAL a.bin, b.bin NOT FOUND".
	const char *names = dynstr_text(&romdata->optionalmissing) + romdata->optionalsaid;
	if (*names == 0)
		return;
	dynstr line;
	dynstr_init(&line);
	dynstr_copy_cstr(&line, "OPTIONAL ");
	for (const char *at = names; *at != 0; at = std::strchr(at, '\n') + 1)
	{
		if (at != names)
			dynstr_catprintf(&line, ", ");
		dynstr_catprintf(&line, "%.*s", int(std::strchr(at, '\n') - at), at);
	}
	// Appends the older messages to the new line and copies the whole back, which puts the
	// optional files in front.
	dynstr_catprintf(&line, " NOT FOUND\n%s", dynstr_text(&romdata->errorstring));
	dynstr_copy(&romdata->errorstring, &line);
	dynstr_destroy(&line);
	romdata->optionalsaid = uint32_t(dynstr_len(&romdata->optionalmissing));
}

static void display_rom_load_results(romload_private *romdata)
{
	ui_set_startup_text(romdata->machine, "Loading Complete", 0);
	// Must be read before say_optional_missing moves the mark; afterwards the two lengths are
	// equal and the last branch below could not be taken.
	const bool optional = uint32_t(dynstr_len(&romdata->optionalmissing)) != romdata->optionalsaid;
	say_optional_missing(romdata);

	// Errors come before warnings: the text printed here also holds the warnings collected so far.
	if (romdata->errors != 0)
	{
		release_all_regions(romdata->machine);
		append_searched_line(romdata);
		channel_printf_error("%s", dynstr_text(&romdata->errorstring));
		fatal_error_code(romdata->machine, 2, "ERROR: required files are missing, the system cannot be run.");
	}
	if (romdata->warnings != 0)
	{
		dynstr_catprintf(&romdata->errorstring, "WARNING: the system might not run correctly.");
		channel_printf_warning("%s\n", dynstr_text(&romdata->errorstring));
	}
	else if (optional)
		channel_printf_warning("%s", dynstr_text(&romdata->errorstring));
}

/* ----- region set-up and post-processing ----- */

static uint32_t romload_cpu_region_flags(running_device *device, uint32_t flags)
{
	// The CPU's own bus replaces the width and byte order given in the table, because
	// region_post_process swaps by these bits. Widths round up to the next size, so a 24-bit bus
	// gets ROMREGION_32BIT.
	const int64_t buswidth = device_get_info_int(device, DEVICE_INFO_DATABUS_WIDTH_0);
	const int64_t endianness = device_get_info_int(device, DEVICE_INFO_ENDIANNESS);

	flags &= ~(ROMREGION_WIDTHMASK | ROMREGION_BE);
	if (buswidth <= 8)
		flags |= ROMREGION_8BIT;
	else if (buswidth <= 16)
		flags |= ROMREGION_16BIT;
	else if (buswidth <= 32)
		flags |= ROMREGION_32BIT;
	else
		flags |= ROMREGION_64BIT;
	if (endianness != 0)
		flags |= ROMREGION_BE;
	return flags;
}

static uint32_t adjusted_region_flags(running_machine *machine, const char *tag, uint32_t flags)
{
	// only CPUs answer at run time; a region may share its tag with a device
	// that has no bus (a sound chip, an image device) and keeps its flags
	running_device *device = machine_find_device(machine, tag);
	if (device != nullptr && device->get_runtime_info != nullptr &&
	    device_get_info_int(device, DEVICE_INFO_DATABUS_WIDTH_0) != 0)
		flags = romload_cpu_region_flags(device, flags);
	return flags;
}

// A large region is cleared too: left as the allocation found it, the
// bytes a short file does not reach were the host's old heap, and a run
// differed with it from the same run after a load.
static void clear_new_region(region_info *region, uint32_t flags)
{
	// The fill byte sits in the flags from bit 16 upwards; without ROMREGION_ERASE the region is
	// filled with 0.
	const int value = (flags & ROMREGION_ERASE) ? int((flags & ROMREGION_ERASEVALMASK) >> 16) : 0;
	std::memset(region->base, value, region->length);
}

// Reverses the bytes of every whole word of width bytes (2, 4 or 8), eight
// bytes at a time (a 68000's region is 16 MB); a tail shorter than a word
// stays as it is.
template<uint32_t width>
static void swap_words(uint8_t *base, uint32_t length)
{
	uint32_t i = 0;
	for (; i + 8 <= length; i += 8)
	{
		uint64_t x;
		std::memcpy(&x, base + i, 8);
		if constexpr (width == 2)
			x = ((x & 0x00ff00ff00ff00ffull) << 8) | ((x >> 8) & 0x00ff00ff00ff00ffull);
		else
		{
			// The 64-bit swap reverses the bytes and with them the order of the two 32-bit words,
			// so for width 4 the halves are exchanged back: 01 02 03 04 05 06 07 08 becomes 04 03
			// 02 01 08 07 06 05.
			x = __builtin_bswap64(x);
			if constexpr (width == 4)
				x = (x << 32) | (x >> 32);
		}
		std::memcpy(base + i, &x, 8);
	}
	// Handles whole words left after the last eight bytes. With width 4 and length 14, the loop
	// above does 8 bytes, this one does 4, and the last 2 stay.
	for (; i + width <= length; i += width)
		for (uint32_t j = 0; j < width / 2; j++)
			std::swap(base[i + j], base[i + width - 1 - j]);
}

// Changes the region in place, and both steps undo themselves when repeated, so it must run
// exactly once after a region is loaded. A tag without memory is ignored.
static void region_post_process(running_machine *machine, const char *tag)
{
	uint8_t *base = memory_region_base(machine, tag);
	if (base == nullptr)
		return;
	const uint32_t length = memory_region_size(machine, tag);
	const uint32_t flags = memory_region_flags(machine, tag);

	if (flags & ROMREGION_INVERT)
		for (uint32_t i = 0; i < length; i++)
			base[i] ^= 0xff;

	// The host is little-endian: big-endian words are swapped into host order.
	if (!(flags & ROMREGION_BE))
		return;
	// Single bytes have no order to change, so 8-bit regions fall to the default.
	switch (flags & ROMREGION_WIDTHMASK)
	{
		case ROMREGION_16BIT: swap_words<2>(base, length); break;
		case ROMREGION_32BIT: swap_words<4>(base, length); break;
		case ROMREGION_64BIT: swap_words<8>(base, length); break;
		default: break;
	}
}

/* ----- reading data ----- */

// Reads from the current file, or without one fills with random bytes:
// a missing ROM leaves random data in its place.
static uint32_t rom_fread(romload_private *romdata, uint8_t *buffer, uint32_t length)
{
	if (romdata->file != nullptr)
		return voxa_file_read(romdata->file, buffer, length);
	// Reached for required files, as process_rom_entries does not read for a missing optional one.
	// Returning the full length makes read_rom_data place the bytes like those of a real file.
	for (uint32_t i = 0; i < length; i++)
		buffer[i] = uint8_t(random_next(romdata->machine));
	return length;
}

static void read_rom_data(romload_private *romdata, const rom_entry *romp)
{
	const uint32_t flags = ROM_GETFLAGS(romp);
	// The flags pack the layout: group size less one in bits 8 to 11, bytes skipped between groups
	// in 12 to 15, data bits per byte in 16 to 19 with 0 meaning 8, and their shift in 20 to 23. A
	// width of 4 with a shift of 4 gives the mask 0xf0.
	const uint32_t datashift = (flags >> 20) & 15;
	uint32_t datawidth = (flags >> 16) & 15;
	if (datawidth == 0)
		datawidth = 8;
	const uint32_t datamask = ((1u << datawidth) - 1) << datashift;
	const uint32_t groupsize = ((flags >> 8) & 15) + 1;
	const uint32_t skip = (flags >> 12) & 15;
	const bool reversed = (flags & ROM_REVERSE) != 0;
	uint32_t numbytes = ROM_GETLENGTH(romp);
	const int64_t numgroups = (int64_t(numbytes) + groupsize - 1) / groupsize;
	region_info *region = romdata->region;
	uint8_t *base = region->base + ROM_GETOFFSET(romp);

	if (numbytes % groupsize != 0)
		fatal_error("%s%s length not an even multiple of group size\n", fileerr_prefix, ROM_GETNAME(romp));
	// Tests the last byte written, with no skip after the last group: four groups of 1 byte with a
	// skip of 1 take 4 + 3 = 7 bytes. The sum is made in 64 bits so that large table values cannot
	// wrap past the test.
	if (int64_t(ROM_GETOFFSET(romp)) + numgroups * groupsize + (numgroups - 1) * skip > int64_t(region->length))
		fatal_error("%s%s out of memory region space\n", fileerr_prefix, ROM_GETNAME(romp));
	if (numbytes == 0)
		fatal_error("%s%s has an invalid length\n", fileerr_prefix, ROM_GETNAME(romp));

	// Plain layouts go straight into the region; a short file is not noticed.
	if (datamask == 0xff && (groupsize == 1 || !reversed) && skip == 0)
	{
		// Reversing a group of one byte changes nothing, which is why the condition lets such
		// entries through.
		rom_fread(romdata, base, numbytes);
		return;
	}

	const uint32_t tempbufsize = numbytes < 0x40000000u ? numbytes : 0x40000000u;
	std::unique_ptr<uint8_t[]> tempbuf(new uint8_t[tempbufsize]);
	const uint32_t stride = groupsize + skip;
	// Rounds the buffer down to whole groups, so no group is split between two passes and base
	// stands at the start of a group in each. With groups of 3, a pass takes 1073741823 of the
	// buffer's 1073741824 bytes.
	const uint32_t evengroupcount = (tempbufsize / groupsize) * groupsize;

	while (numbytes > 0)
	{
		uint32_t bytesleft = numbytes < evengroupcount ? numbytes : evengroupcount;
		const uint8_t *bufptr = tempbuf.get();
		numbytes -= bytesleft;
		// A short read ends the entry before any byte of this pass is placed, so the region keeps
		// its earlier contents there.
		if (rom_fread(romdata, tempbuf.get(), bytesleft) != bytesleft)
			return;

		if (datamask == 0xff)
		{
			// Each group moves base by the group size plus the skip. File bytes A B C with groups
			// of 1 and a skip of 1 go to offsets 0, 2 and 4, leaving the odd ones to another file.
			// Reversed groups of 2 store A B as B A.
			if (groupsize == 1)
				for ( ; bytesleft > 0; bytesleft--, base += stride)
					*base = *bufptr++;
			else if (!reversed)
				for ( ; bytesleft > 0; base += stride)
					for (uint32_t i = 0; i < groupsize && bytesleft > 0; i++, bytesleft--)
						base[i] = *bufptr++;
			else
				for ( ; bytesleft > 0; base += stride)
					for (int i = int(groupsize) - 1; i >= 0 && bytesleft > 0; i--, bytesleft--)
						base[i] = *bufptr++;
		}
		else
		{
			// Bits outside the mask survive, so two files can each supply half of a byte. With the
			// mask 0xf0 and a shift of 4, a file byte 0x05 turns an existing 0x0a into 0x5a.
			const uint8_t keep = uint8_t(~datamask);
			if (groupsize == 1)
				for ( ; bytesleft > 0; bytesleft--, base += stride)
					*base = uint8_t((*base & keep) | ((*bufptr++ << datashift) & datamask));
			else if (!reversed)
				for ( ; bytesleft > 0; base += stride)
					for (uint32_t i = 0; i < groupsize && bytesleft > 0; i++, bytesleft--)
						base[i] = uint8_t((base[i] & keep) | ((*bufptr++ << datashift) & datamask));
			else
				for ( ; bytesleft > 0; base += stride)
					for (int i = int(groupsize) - 1; i >= 0 && bytesleft > 0; i--, bytesleft--)
						base[i] = uint8_t((base[i] & keep) | ((*bufptr++ << datashift) & datamask));
		}
	}
}

static void fill_rom_data(romload_private *romdata, const rom_entry *romp)
{
	region_info *region = romdata->region;
	const uint32_t offset = ROM_GETOFFSET(romp);
	const uint32_t length = ROM_GETLENGTH(romp);

	// Added in 64 bits, because a 32-bit sum of offset and length could wrap and pass the test.
	if (uint64_t(offset) + length > region->length)
		fatal_error("%sFILL out of memory region space\n", fileerr_prefix);
	if (length == 0)
		fatal_error("%sFILL has an invalid length\n", fileerr_prefix);
	// In a fill entry the hash field carries no checksum but the fill value, of which the low byte
	// is used.
	std::memset(region->base + offset, int(reinterpret_cast<uintptr_t>(ROM_GETHASHDATA(romp)) & 0xff), length);
}

static void copy_rom_data(romload_private *romdata, const rom_entry *romp)
{
	region_info *region = romdata->region;
	const char *srcrgntag = ROM_GETNAME(romp);
	const uint32_t offset = ROM_GETOFFSET(romp);
	const uint32_t length = ROM_GETLENGTH(romp);
	// A copy entry uses its fields differently: the name is the tag of the source region and the
	// hash field is the offset within it.
	const uint32_t srcoffs = uint32_t(reinterpret_cast<uintptr_t>(ROM_GETHASHDATA(romp)));

	if (uint64_t(offset) + length > region->length)
		fatal_error("%sCOPY out of target memory region space\n", fileerr_prefix);
	if (length == 0)
		fatal_error("%sCOPY has an invalid length\n", fileerr_prefix);
	// The tag is looked up as written, so a device's region needs its full "device:region" form,
	// and the source region must have been allocated earlier in the load.
	const uint8_t *srcbase = memory_region_base(romdata->machine, srcrgntag);
	if (srcbase == nullptr)
		fatal_error("%sCOPY from an invalid region\n", fileerr_prefix);
	if (uint64_t(srcoffs) + length > memory_region_size(romdata->machine, srcrgntag))
		fatal_error("%sCOPY out of source memory region space\n", fileerr_prefix);
	// Source and target may be the same region and overlap, which memcpy would not allow.
	std::memmove(region->base + offset, srcbase + srcoffs, length);
}

/* ----- ROM files ----- */

static void open_one_rom(romload_private *romdata, const char *dir, const char *name, bool has_crc, uint32_t crc)
{
	dynstr fname;
	dynstr_init(&fname);
	dynstr_printf(&fname, "%s/%s", dir, name);
	if (has_crc)
		voxa_file_open_crc("rompath", dynstr_text(&fname), crc, FOPEN_READ, &romdata->file);
	else
		voxa_file_open("rompath", dynstr_text(&fname), FOPEN_READ, &romdata->file);
	dynstr_destroy(&fname);
}

static bool open_rom_file(romload_private *romdata, const char *regiontag, const rom_entry *romp)
{
	display_loading_rom_message(romdata, ROM_GETNAME(romp));

	uint8_t crcbytes[4] = { 0, 0, 0, 0 };
	const char *hash = ROM_GETHASHDATA(romp);
	const bool has_crc = hash != nullptr && hash_data_get_bytes(hash, HASHFN_CRC32, crcbytes) != 0;
	// The checksum's bytes come highest first: 12 34 56 78 gives 0x12345678.
	const uint32_t crc = (uint32_t(crcbytes[0]) << 24) | (uint32_t(crcbytes[1]) << 16) |
	                     (uint32_t(crcbytes[2]) << 8) | crcbytes[3];

	romdata->file = nullptr;
	// Stops at the first file that opens, so a system's own file is preferred to its parent's. The
	// extra directory, a region loaded by name or a software item, is tried last.
	for (const game_driver *drv = romdata->machine->gamedrv; romdata->file == nullptr && drv != nullptr;
	     drv = driver_get_parent(drv))
		if (drv->name != nullptr && drv->name[0] != 0)
			open_one_rom(romdata, drv->name, ROM_GETNAME(romp), has_crc, crc);

	if (romdata->file == nullptr && regiontag != nullptr)
		open_one_rom(romdata, regiontag, ROM_GETNAME(romp), has_crc, crc);

	// Counted whether or not the file opened, because count_roms counted it without knowing.
	romdata->romsloaded++;
	romdata->romsloadedsize += romfile_total_length(romp);
	return romdata->file != nullptr;
}

static void close_rom_file(romload_private *romdata)
{
	if (romdata->file != nullptr)
	{
		voxa_file_close(romdata->file);
		// Lets the function be called again without harm, as romload_stop does after a load that
		// was broken off.
		romdata->file = nullptr;
	}
}

static void process_rom_entries(romload_private *romdata, const char *regiontag, const rom_entry *romp)
{
	// Kept across the files of the region: an entry that inherits flags takes them from the last
	// entry that had its own.
	uint32_t lastflags = 0;

	while (!ROMENTRY_ISREGIONEND(romp))
	{
		switch (ROMENTRY_GETTYPE(romp))
		{
			// A load takes in the continue, ignore and reload entries behind it, so one met here
			// has no load in front of it and the table is wrong.
			case ROMTYPE_RELOAD:
				fatal_error("%sROM_RELOAD not preceded by ROM_LOAD\n", fileerr_prefix);
			case ROMTYPE_CONTINUE:
				fatal_error("%sROM_CONTINUE not preceded by ROM_LOAD\n", fileerr_prefix);
			case ROMTYPE_IGNORE:
				fatal_error("%sROM_IGNORE not preceded by ROM_LOAD\n", fileerr_prefix);

			case ROMTYPE_FILL:
				fill_rom_data(romdata, romp++);
				continue;
			case ROMTYPE_COPY:
				copy_rom_data(romdata, romp++);
				continue;

			case ROMTYPE_LOAD:
				break;

			default:
				romp++;
				continue;
		}

		// romp moves on while the file is read, but the checks afterwards need the name and hash
		// of this first entry.
		const rom_entry *baserom = romp;
		// another BIOS's file, or an optional one not found: nothing is read
		bool unread = !entry_in_bios(romdata, romp);
		// The BIOS test comes first so that files of other choices are neither opened nor counted
		// as progress. A required file that is missing leaves unread false, and its space then
		// gets random bytes.
		if (!unread && !open_rom_file(romdata, regiontag, romp))
		{
			handle_missing_file(romdata, regiontag, romp);
			unread = ROM_ISOPTIONAL(romp);
		}

		// The file's groups: the entry with its continues and ignores, then
		// each reload with its own.
		uint32_t explength = 0;
		bool reloading = false;
		// Runs even when nothing is read, since romp must pass the followers. For a load of
		// 0x4000, a continue of 0x4000 and a reload of 0x8000, the first round covers the first
		// two and checks a length of 0x8000; the second round reads the same file again from its
		// start.
		do
		{
			if (ROMENTRY_GETTYPE(romp) == ROMTYPE_RELOAD)
				explength = 0;
			do
			{
				// Works on a copy, because inherited flags are merged in and the table itself is
				// constant.
				rom_entry modified = *romp++;
				if (modified._flags & ROM_INHERITFLAGS)
					modified._flags = (modified._flags & ~ROM_INHERITEDFLAGS) | lastflags;
				else
					lastflags = modified._flags;
				// Ignored stretches count as well: they are part of the file, so its expected
				// length must include them although nothing is stored.
				explength += ROM_GETLENGTH(&modified);

				if (ROMENTRY_GETTYPE(&modified) != ROMTYPE_IGNORE && !unread)
					read_rom_data(romdata, &modified);
			} while (ROMENTRY_GETTYPE(romp) == ROMTYPE_CONTINUE || ROMENTRY_GETTYPE(romp) == ROMTYPE_IGNORE);

			// Checked for the first group alone; reloads use the same file and would only repeat
			// the messages.
			if (!reloading)
				verify_length_and_hash(romdata, ROM_GETNAME(baserom), explength, ROM_GETHASHDATA(baserom));
			// Rewinds, so that a reload gets the file's first bytes and not what follows the last
			// read.
			if (romdata->file != nullptr)
				voxa_file_seek(romdata->file, 0, SEEK_SET);
			reloading = true;
		} while (ROMENTRY_GETTYPE(romp) == ROMTYPE_RELOAD);

		// Must happen before the next load, because open_rom_file sets the pointer to null without
		// closing what it held.
		close_rom_file(romdata);
	}
}

/* ----- disks ----- */

static void process_disk_entries(romload_private *romdata, const char *regiontag, const rom_entry *romp,
                                 const char *locationtag);

/* ----- regions ----- */

// A peripheral whose files are missing stays in the machine without running:
// its CPUs are held (see running_device_absent), and the start says so once.
static void leave_out_peripheral(romload_private *romdata, const device_config *config)
{
	running_device *device = machine_find_device(romdata->machine, dynstr_text(&config->tag));
	if (device != nullptr)
		device->absent = true;
	channel_printf_warning("%s NOT FOUND: starting without the %s (%s)\n", dynstr_text(&romdata->peripheralmissing),
	                       device != nullptr ? running_device_name(device) : "device", dynstr_text(&config->tag));
	// Empties the list so that the next peripheral does not report these files as its own.
	dynstr_copy_cstr(&romdata->peripheralmissing, "");
}

static void process_region_list(romload_private *romdata)
{
	running_machine *machine = romdata->machine;
	const game_driver *drv = machine->gamedrv;
	dynstr regiontag;
	dynstr_init(&regiontag);

	for (const rom_source *source = romsrc_first(drv, machine->config); source != nullptr;
	     source = romsrc_next(drv, machine->config, source))
	{
		select_source_bios(romdata, source);
		romdata->peripheral = false;
		// One flagged region makes the whole device a peripheral. This is settled before anything
		// is loaded, because a file may be missing from a region that stands before the flagged
		// one. The driver itself is not considered.
		if (!romsrc_is_driver(drv, source))
			for (const rom_entry *region = romrgn_first(drv, source); region != nullptr; region = romrgn_next(region))
				if (ROMREGION_GETFLAGS(region) & ROMREGION_PERIPHERAL)
					romdata->peripheral = true;

		for (const rom_entry *region = romrgn_first(drv, source); region != nullptr; region = romrgn_next(region))
		{
			if (ROMREGION_ISDISKDATA(region))
			{
				// Disk regions get no memory. Their images are registered under the bare region
				// tag, without the device's prefix, and romload_find_chd must be asked for that.
				process_disk_entries(romdata, ROMREGION_GETTAG(region), region + 1, nullptr);
				continue;
			}

			romrgn_tag(&regiontag, drv, source, region);
			const uint32_t flags = adjusted_region_flags(machine, dynstr_text(&regiontag), ROMREGION_GETFLAGS(region));
			romdata->region = memory_region_alloc(machine, dynstr_text(&regiontag), ROMREGION_GETLENGTH(region), flags);
			// Has to come before the entries are processed, as gaps between files and missing
			// optional files keep this fill.
			clear_new_region(romdata->region, flags);
			// Passes the region's own tag as an extra directory to search, for regions marked as
			// loaded by name.
			process_rom_entries(romdata, ROMREGION_ISLOADBYNAME(region) ? ROMREGION_GETTAG(region) : nullptr, region + 1);
		}

		if (romdata->peripheral && dynstr_len(&romdata->peripheralmissing) != 0)
			leave_out_peripheral(romdata, static_cast<const device_config *>(source));
		romdata->peripheral = false;
	}
	romdata->source_bios = romdata->system_bios;

	dynstr_destroy(&regiontag);
}

// A pass of its own after the last region is loaded, because copy entries read other regions and
// must see their bytes in file order, not yet inverted or swapped.
static void post_process_all(romload_private *romdata)
{
	running_machine *machine = romdata->machine;
	const game_driver *drv = machine->gamedrv;
	dynstr regiontag;
	dynstr_init(&regiontag);
	for (const rom_source *source = romsrc_first(drv, machine->config); source != nullptr;
	     source = romsrc_next(drv, machine->config, source))
		for (const rom_entry *region = romrgn_first(drv, source); region != nullptr; region = romrgn_next(region))
			if (!ROMREGION_ISDISKDATA(region))
				region_post_process(machine, dynstr_text(romrgn_tag(&regiontag, drv, source, region)));
	dynstr_destroy(&regiontag);
}

/* ----- start and stop ----- */

static void close_disks(romload_private *romdata);

static void romload_stop(running_machine *machine)
{
	romload_private *romdata = machine->romload_data;
	// The regions are released even when romload_data is null, since they are reached through the
	// machine and not through the loader's record.
	release_all_regions(machine);
	if (romdata == nullptr)
		return;
	// A fatal error in the middle of a file's entries leaves it open.
	close_rom_file(romdata);
	close_disks(romdata);
}

void romload_start(running_machine *machine)
{
	// The record is stored in the machine and the exit callback added before any loading, so that
	// a fatal error on the way still leads to romload_stop. Should that happen before the disk
	// list is set up, the zero fill makes it an empty list.
	romload_private *romdata = resource_pool_alloc_clear<romload_private>(machine, __FILE__, __LINE__);
	machine->romload_data = romdata;
	add_exit_callback(machine, romload_stop);
	romdata->machine = machine;

	determine_bios_rom(romdata);
	// Needs the BIOS choice from the line before, and must come before the regions, whose progress
	// message divides by the total.
	count_roms(romdata);

	romdata->chd_list = nullptr;
	romdata->chd_list_tailptr = &romdata->chd_list;
	process_region_list(romdata);
	post_process_all(romdata);
	display_rom_load_results(romdata);
}

bool romload_require_optional(running_machine *machine, const char *name, const char *needed_by)
{
	romload_private *romdata = machine->romload_data;
	// True means that nothing stands in the way: the name is not on the list of optional files
	// that failed to open. The name has to match the table's exactly.
	if (romdata == nullptr || !list_holds(&romdata->optionalmissing, name))
		return true;
	dynstr_printf(&romdata->errorstring, "%s NOT FOUND (needed by %s)\n", name, needed_by);
	// Drops what earlier loads noted, so the line names the places for this file alone: the driver
	// and its parents.
	dynstr_copy_cstr(&romdata->searched, "");
	note_searched(romdata, nullptr);
	append_searched_line(romdata);
	channel_printf_error("%s", dynstr_text(&romdata->errorstring));
	dynstr_copy_cstr(&romdata->errorstring, "");
	// During initialisation the missing file stops the machine; in later phases the caller gets
	// false and has to do without the file.
	if (machine_get_phase(machine) == MACHINE_PHASE_INIT)
		fatal_error_code(machine, 2, "ERROR: required files are missing, the system cannot be run.");
	return false;
}

bool romload_optional_absent(running_machine *machine, const char *name)
{
	// True just for files that were tried and did not open. One that belongs to another BIOS
	// choice was not tried and is not reported as absent.
	const romload_private *romdata = machine->romload_data;
	return romdata != nullptr && list_holds(&romdata->optionalmissing, name);
}

int romload_warning_count(running_machine *machine)
{
	return machine->romload_data != nullptr ? machine->romload_data->warnings : 0;
}

/* ----- disks ----- */

// Tries "<system>\<name>.chd" up the parent chain from drv, then the bare
// name, on the empty search path; then opens the image on the file found.
static chd_error open_chd_by_name(options_set *opts, const game_driver *drv, const char *name, voxa_file **file,
                                  chd_file **chd, bool *fileopened)
{
	dynstr fname;
	dynstr_init(&fname);
	*file = nullptr;
	// The nearest system wins, so a system's own image hides one of the same name in its parent.
	for (const game_driver *d = drv; d != nullptr && *file == nullptr; d = driver_get_parent(d))
	{
		dynstr_printf(&fname, "%s/%s.chd", d->name, name);
		voxa_file_open_options(opts, nullptr, dynstr_text(&fname), FOPEN_READ, file);
	}
	if (*file == nullptr)
	{
		dynstr_printf(&fname, "%s.chd", name);
		voxa_file_open_options(opts, nullptr, dynstr_text(&fname), FOPEN_READ, file);
	}
	dynstr_destroy(&fname);

	*fileopened = *file != nullptr;
	if (*file == nullptr)
		return CHDERR_FILE_NOT_FOUND;
	chd_error err = chd_open_file(voxa_file_core_file(*file), CHD_OPEN_READ, nullptr, chd);
	// On failure the file is closed and both results are null, so the caller has nothing to
	// release. fileopened stays true, which tells a bad image from one that does not exist.
	if (err != CHDERR_NONE)
	{
		voxa_file_close(*file);
		*file = nullptr;
		*chd = nullptr;
	}
	return err;
}

chd_error romload_open_chd_options(options_set *opts, const game_driver *drv, const rom_entry *romp, voxa_file **file,
                                   chd_file **chd)
{
	*file = nullptr;
	*chd = nullptr;
	bool opened;
	chd_error err = open_chd_by_name(opts, drv, ROM_GETNAME(romp), file, chd, &opened);
	if (err == CHDERR_NONE)
		return err;

	// An image with the same checksums under another name, in any system of
	// the chain.
	for (const game_driver *d = drv; d != nullptr; d = driver_get_parent(d))
		for (const rom_entry *region = romrgn_first(d, nullptr); region != nullptr; region = romrgn_next(region))
			if (ROMREGION_ISDISKDATA(region))
				for (const rom_entry *other = romfile_first(region); other != nullptr; other = romfile_next(other))
					if (std::strcmp(ROM_GETNAME(other), ROM_GETNAME(romp)) != 0 &&
					    hash_data_compare(ROM_GETHASHDATA(romp), ROM_GETHASHDATA(other), 0) != 0)
					{
						// Searches from d, the system whose table names this image, and its
						// parents. On success the file and the image pass to the caller.
						const chd_error othererr = open_chd_by_name(opts, d, ROM_GETNAME(other), file, chd, &opened);
						if (othererr == CHDERR_NONE)
							return othererr;
						// An alternative that was found but could not be used replaces the error;
						// one that does not exist leaves it, so the report keeps the more telling
						// cause.
						if (opened)
							err = othererr;
					}
	return err;
}

chd_error romload_open_chd(const game_driver *drv, const rom_entry *romp, voxa_file **file, chd_file **chd)
{
	return romload_open_chd_options(get_core_options(), drv, romp, file, chd);
}

// Opens or creates "<name>.dif" on the difference directory, with the
// original as its parent.
static chd_error open_disk_diff(options_set *opts, const rom_entry *romp, chd_file *origchd, voxa_file **diff_file,
                                chd_file **diff_chd)
{
	dynstr fname;
	dynstr_init(&fname);
	dynstr_printf(&fname, "%s.dif", ROM_GETNAME(romp));
	chd_error err = CHDERR_NONE;

	// An existing difference file is tried first, so that changes written in earlier runs are
	// kept; a new one is created only if that fails.
	file_error filerr = voxa_file_open_options(opts, "diff_directory", dynstr_text(&fname), FOPEN_READ | FOPEN_WRITE,
	                                           diff_file);
	if (filerr != FILERR_NONE)
	{
		filerr = voxa_file_open_options(opts, "diff_directory", dynstr_text(&fname),
		                                FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS, diff_file);
		if (filerr == FILERR_NONE)
		{
			const chd_header *header = chd_get_header(origchd);
			// Takes its sizes from the original, so that the hunks of the two images correspond.
			// The new image is then opened below in the same way as an existing one.
			err = chd_create_file(voxa_file_core_file(*diff_file), header->logicalbytes, header->hunkbytes, 0, origchd);
		}
	}
	dynstr_destroy(&fname);

	if (filerr != FILERR_NONE)
		err = CHDERR_FILE_NOT_FOUND;
	if (err == CHDERR_NONE)
		err = chd_open_file(voxa_file_core_file(*diff_file), CHD_OPEN_READWRITE, origchd, diff_chd);
	if (err != CHDERR_NONE)
	{
		if (*diff_file != nullptr)
			voxa_file_close(*diff_file);
		*diff_file = nullptr;
		*diff_chd = nullptr;
	}
	return err;
}

static void register_chd(romload_private *romdata, const char *regiontag, voxa_file *origfile, chd_file *origchd,
                         voxa_file *difffile, chd_file *diffchd)
{
	running_machine *machine = romdata->machine;
	// The record belongs to the machine's pool, so close_disks closes its handles but does not
	// free it. The zero fill also supplies the null next that ends the list.
	open_chd *disk = resource_pool_alloc_clear<open_chd>(machine, __FILE__, __LINE__);
	disk->region = regiontag;
	disk->origfile = origfile;
	disk->origchd = origchd;
	disk->difffile = difffile;
	disk->diffchd = diffchd;
	*romdata->chd_list_tailptr = disk;
	romdata->chd_list_tailptr = &disk->next;
}

// A copy of the text that lives as long as the machine.
static const char *machine_strdup(running_machine *machine, const char *text)
{
	const uint32_t length = uint32_t(std::strlen(text)) + 1;
	char *copy = resource_pool_alloc_array<char>(machine, length, __FILE__, __LINE__);
	std::memcpy(copy, text, length);
	return copy;
}

static void process_disk_entries(romload_private *romdata, const char *regiontag, const rom_entry *romp,
                                 const char *locationtag)
{
	running_machine *machine = romdata->machine;
	dynstr filename;
	dynstr_init(&filename);

	// Stops at the next region header or the table's end; entries that are not files are passed
	// over.
	for ( ; !ROMENTRY_ISREGIONEND(romp); romp++)
	{
		if (!ROMENTRY_ISFILE(romp))
			continue;

		dynstr_printf(&filename, "%s.chd", ROM_GETNAME(romp));
		const char *fname = dynstr_text(&filename);
		const bool minor = ROM_ISOPTIONAL(romp);

		voxa_file *origfile = nullptr;
		chd_file *origchd = nullptr;
		chd_error err = romload_open_chd(machine->gamedrv, romp, &origfile, &origchd);
		if (err != CHDERR_NONE)
		{
			if (err == CHDERR_FILE_NOT_FOUND)
				dynstr_catprintf(&romdata->errorstring, "%s NOT FOUND\n", fname);
			else
				dynstr_catprintf(&romdata->errorstring, "%s CHD ERROR: %s\n", fname, chd_error_string(err));
			// An optional disk that fails is a warning here and is not put on the list of missing
			// optional files, so romload_optional_absent does not know it.
			if (minor)
				romdata->warnings++;
			else
				romdata->errors++;
			continue;
		}

		hash_data_string acthash;
		hash_data_reset(acthash);
		// The checksum is the one stored in the image's header; the data is not read through to
		// compute it.
		hash_data_put_bytes(acthash, HASHFN_SHA1, chd_get_header(origchd)->sha1);
		if (hash_data_compare(ROM_GETHASHDATA(romp), acthash, 0) == 0)
		{
			dynstr_catprintf(&romdata->errorstring, "%s WRONG CHECKSUMS:\n", fname);
			dump_wrong_and_correct_checksums(romdata, ROM_GETHASHDATA(romp), acthash);
			// A mismatch is no reason to leave the disk out: the image is still registered below.
			romdata->warnings++;
		}
		else if (hash_data_has_flag(ROM_GETHASHDATA(romp), HASHFLAG_BAD_DUMP))
		{
			dynstr_catprintf(&romdata->errorstring, "%s CHD NEEDS REDUMP\n", fname);
			romdata->warnings++;
		}

		voxa_file *difffile = nullptr;
		chd_file *diffchd = nullptr;
		// The original is opened for reading only, so a writable disk needs a difference file to
		// take its changes; failing to get one is an error even for an optional disk.
		if (!(ROM_GETFLAGS(romp) & DISK_READONLY))
		{
			err = open_disk_diff(get_core_options(), romp, origchd, &difffile, &diffchd);
			if (err != CHDERR_NONE)
			{
				dynstr_catprintf(&romdata->errorstring, "%s DIFF CHD ERROR: %s\n", fname, chd_error_string(err));
				romdata->errors++;
				// Not registered, so nothing else would close it.
				chd_close(origchd);
				voxa_file_close(origfile);
				continue;
			}
		}

		// A software item's disk goes by its location, a machine's disk by its region tag. The
		// copy is needed because romload_software_regions destroys the location text before it
		// returns.
		const char *name = machine_strdup(machine, locationtag != nullptr ? locationtag : regiontag);
		register_chd(romdata, name, origfile, origchd, difffile, diffchd);
	}
	dynstr_destroy(&filename);
}

static void close_disks(romload_private *romdata)
{
	for (open_chd *disk = romdata->chd_list; disk != nullptr; disk = disk->next)
	{
		// Closed from the most dependent to the least: the difference image uses the original as
		// its parent, and each image reads through its file.
		if (disk->diffchd != nullptr)
			chd_close(disk->diffchd);
		if (disk->difffile != nullptr)
			voxa_file_close(disk->difffile);
		if (disk->origchd != nullptr)
			chd_close(disk->origchd);
		if (disk->origfile != nullptr)
			voxa_file_close(disk->origfile);
		// Cleared so that another call does not close them again.
		disk->diffchd = disk->origchd = nullptr;
		disk->difffile = disk->origfile = nullptr;
	}
}

chd_file *romload_find_chd(running_machine *machine, const char *region)
{
	if (machine->romload_data == nullptr)
		return nullptr;
	// The first disk registered under the name is returned. The difference image is preferred when
	// there is one, since it takes the writes and has the original as its parent.
	for (open_chd *disk = machine->romload_data->chd_list; disk != nullptr; disk = disk->next)
		if (std::strcmp(disk->region, region) == 0)
			return disk->diffchd != nullptr ? disk->diffchd : disk->origchd;
	return nullptr;
}

void romload_attach_chd(running_machine *machine, const char *region, voxa_file *file, chd_file *chd)
{
	romload_private *romdata = machine->romload_data;
	// The tail is null until romload_start sets it, and register_chd writes through it.
	if (romdata->chd_list_tailptr == nullptr)
		romdata->chd_list_tailptr = &romdata->chd_list;
	// Passes ownership to the loader: close_disks closes the file and the image. The region text
	// is not copied and must stay valid that long. Without a difference image, romload_find_chd
	// returns this image itself.
	register_chd(romdata, region, file, chd, nullptr, nullptr);
}

/* ----- software-list parts ----- */

void romload_software_regions(running_device *device, const char *swlist, const char *swname,
                              const rom_entry *start_region)
{
	running_machine *machine = device->machine;
	romload_private *romdata = machine->romload_data;
	dynstr locationtag, regiontag;
	dynstr_init(&locationtag);
	dynstr_init(&regiontag);

	dynstr_printf(&locationtag, "%s/%s", swlist, swname);
	// Starts with empty messages, so that the report at the end does not repeat those of the
	// machine's start or of an earlier load.
	dynstr_copy_cstr(&romdata->errorstring, "");
	dynstr_copy_cstr(&romdata->searched, "");

	for (const rom_entry *region = start_region; region != nullptr; region = romrgn_next(region))
	{
		dynstr_printf(&regiontag, "%s:%s", dynstr_text(&device->tag), ROMREGION_GETTAG(region));
		const char *tag = dynstr_text(&regiontag);
		const uint32_t flags = adjusted_region_flags(machine, tag, ROMREGION_GETFLAGS(region));
		// The same device may have held other software before; its region is released before one
		// with the same tag is allocated.
		if (memory_region_base(machine, tag) != nullptr)
			memory_region_release(machine, tag);
		romdata->region = memory_region_alloc(machine, tag, ROMREGION_GETLENGTH(region), flags);
		clear_new_region(romdata->region, flags);

		// Disk regions get memory too here, unlike in process_region_list. Both branches receive
		// "list/name": for disks it is the name to register, for files the directory tried after
		// the driver and its parents.
		if (ROMREGION_ISDISKDATA(region))
			process_disk_entries(romdata, ROMREGION_GETTAG(region), region + 1, dynstr_text(&locationtag));
		else
			process_rom_entries(romdata, dynstr_text(&locationtag), region + 1);
	}

	// A second pass, so that copy entries among these regions see bytes that are not yet inverted
	// or swapped.
	for (const rom_entry *region = start_region; region != nullptr; region = romrgn_next(region))
	{
		dynstr_printf(&regiontag, "%s:%s", dynstr_text(&device->tag), ROMREGION_GETTAG(region));
		region_post_process(machine, dynstr_text(&regiontag));
	}

	dynstr_destroy(&locationtag);
	dynstr_destroy(&regiontag);
	display_rom_load_results(romdata);
}
