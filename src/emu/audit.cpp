// audit.cpp - ROM and sample set audits.
#include "audit.h"

#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound/samples.h"
#include "emu/video.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"
#include "lib/util/chd.h"

#include <cstring>

// Checks the ROM, disk and sample files of a system against what its driver declares, without
// starting the machine. The audits build a temporary machine configuration to reach the devices,
// and it has to be freed on every way out. Records are made in two passes over the same lists, one
// to count and one to fill, so both passes must accept the same entries. Each record gets a status
// and a finer substatus, and audit_summary turns the substatus values into one verdict. The
// records point at the driver's own names and expected hashes, not at copies.
#define AUDIT_SOURCE_FILE "src/emu/audit"

static _machine_config *audit_config_build(const game_driver *gamedrv)
{
	// A driver without a machine configuration gives null, which the callers and audit_config_free
	// accept.
	return gamedrv->machine_config != nullptr ? machine_config_build(gamedrv->machine_config) : nullptr;
}

static void audit_config_free(_machine_config *config)
{
	if (config != nullptr)
		global_pool_free_object(config);
}

// The zero-filled record array of a set; the configuration is freed when
// the allocation fails.
static audit_record *audit_alloc_records(int count, _machine_config *config)
{
	try
	{
		// The zero fill matters to audit_sample_set, which leaves explength alone: audit_summary
		// prints a size only when it is not 0.
		return resource_pool_alloc_array_common<audit_record>(&global_resource_pool, uint32_t(count), true, AUDIT_SOURCE_FILE, __LINE__);
	}
	catch (...)
	{
		audit_config_free(config);
		throw;
	}
}

// Looks <location>\<name> up along "rompath" (directories and archives),
// by the expected CRC where there is one. The hash holds the functions asked
// for. True when a file opened, whatever its length: an empty one stops the
// search as it stops the loader's, and is then classified as not found.
static bool audit_find_file(options_set *options, const char *location, const char *name, const char *exphash,
                            unsigned functions, char *hash, uint32_t *length)
{
	uint8_t crcbytes[4];
	const bool bycrc = hash_data_get_bytes(exphash, HASHFN_CRC32, crcbytes) == 1;
	// The first byte is the most significant: 12 34 56 78 becomes 0x12345678.
	const uint32_t crc = (uint32_t(crcbytes[0]) << 24) | (uint32_t(crcbytes[1]) << 16) | (uint32_t(crcbytes[2]) << 8) | crcbytes[3];

	dynstr fname;
	dynstr_init(&fname);
	dynstr_printf(&fname, "%s/%s", location, name);
	voxa_file *file;
	const uint32_t flags = FOPEN_READ | FOPEN_DEFER_ARCHIVE;
	const file_error err = bycrc ? voxa_file_open_options_crc(options, "rompath", dynstr_text(&fname), crc, flags, &file)
	                             : voxa_file_open_options(options, "rompath", dynstr_text(&fname), flags, &file);
	// Released before the result is tested, so both returns below leave nothing behind.
	dynstr_destroy(&fname);
	if (err != FILERR_NONE)
		return false;
	// A size beyond 32 bits is held at UINT32_MAX. Plain truncation would turn 4 GB plus 1 byte
	// into a length of 1.
	const uint64_t size = voxa_file_size(file);
	*length = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
	const char *filehash = voxa_file_hash(file, functions);
	// Copied before the close, because the string was obtained from the open file. No hash at all
	// is stored as an empty one.
	hash_data_assign(hash, filehash != nullptr ? filehash : "");
	voxa_file_close(file);
	return true;
}

bool audit_rom_in_ancestor(const game_driver *gamedrv, const rom_module_entry *rom, const game_driver **ancestor)
{
	// The search starts at the parent, so the system's own table does not count, and the nearest
	// ancestor with a match wins.
	for (const game_driver *drv = driver_get_parent(gamedrv); drv != nullptr; drv = driver_get_parent(drv))
		for (const rom_entry *region = romrgn_first(drv, nullptr); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *file = romfile_first(region); file != nullptr; file = romfile_next(file))
				if (hash_data_compare(ROM_GETHASHDATA(file), ROM_GETHASHDATA(rom), HASHFN_ALL) != 0)
				{
					// Written only on a match; on false the caller's variable keeps its old value.
					if (ancestor != nullptr)
						*ancestor = drv;
					return true;
				}
	return false;
}

// may_be_absent: an alternative the run does not select, or a file of a
// peripheral the machine runs without.
static void audit_one_rom(options_set *options, const game_driver *gamedrv, unsigned functions,
                          const rom_entry *region, const rom_entry *rom, bool may_be_absent, audit_record *record)
{
	record->type = AUDIT_KIND_ROM;
	record->name = ROM_GETNAME(rom);
	record->exphash = ROM_GETHASHDATA(rom);
	// A length of 0 stands for "not found" in the tests below, so it must be set before the
	// search.
	record->length = 0;
	record->explength = romfile_total_length(rom);

	// The first file that opens is the one the loader takes, empty or not.
	bool opened = false;
	// The system's own name is tried first, then each parent in turn, for example clone, parent,
	// BIOS root.
	for (const game_driver *drv = gamedrv; drv != nullptr && !opened; drv = driver_get_parent(drv))
		opened = audit_find_file(options, drv->name, record->name, record->exphash, functions, record->hash, &record->length);
	// Some regions are also looked up under their own tag. An empty file found above has set
	// opened, so it rules this second search out.
	if (!opened && ROMREGION_ISLOADBYNAME(region))
		audit_find_file(options, ROMREGION_GETTAG(region), record->name, record->exphash, functions, record->hash, &record->length);

	const bool nodump = hash_data_has_flag(record->exphash, HASHFLAG_NO_DUMP) != 0;
	if (record->length != 0)
	{
		// The order of these tests decides the result. Length comes first, so 0x4000 bytes where
		// 0x8000 are expected is a wrong length even for an entry with no good dump. The no-dump
		// test must precede the checksum test, as such an entry has nothing to match. A match
		// against a known bad dump still counts as good, but is marked as needing a redump.
		if (record->length != record->explength)
			record->status = AUDIT_FOUND_INVALID, record->substatus = AUDIT_SUB_WRONG_LENGTH;
		else if (nodump)
			record->status = AUDIT_GOOD, record->substatus = AUDIT_SUB_FOUND_NODUMP;
		else if (hash_data_compare(record->exphash, record->hash, HASHFN_ALL) == 0)
			record->status = AUDIT_FOUND_INVALID, record->substatus = AUDIT_SUB_BAD_CHECKSUM;
		else if (hash_data_has_flag(record->exphash, HASHFLAG_BAD_DUMP))
			record->status = AUDIT_GOOD, record->substatus = AUDIT_SUB_NEEDS_REDUMP;
		else
			record->status = AUDIT_GOOD, record->substatus = AUDIT_SUB_GOOD;
		return;
	}

	// An empty file may have left its hash here, and a record classed as not found must not carry
	// one.
	hash_data_reset(record->hash);
	const game_driver *ancestor = nullptr;
	record->status = AUDIT_NOT_FOUND;
	// The first reason that fits is kept, from the most harmless down: a file that may be absent
	// is reported as optional even when an ancestor lists it too.
	if (ROM_ISOPTIONAL(rom) || may_be_absent)
		record->substatus = AUDIT_SUB_NOT_FOUND_OPTIONAL;
	else if (nodump)
		record->substatus = AUDIT_SUB_NOT_FOUND_NODUMP;
	else if (audit_rom_in_ancestor(gamedrv, rom, &ancestor))
		record->substatus = (ancestor->flags & GAME_IS_BIOS_ROOT) ? AUDIT_SUB_NOT_FOUND_BIOS : AUDIT_SUB_NOT_FOUND_PARENT;
	else
		record->substatus = AUDIT_SUB_NOT_FOUND;
}

static void audit_one_disk(options_set *options, const game_driver *gamedrv, const rom_entry *rom, audit_record *record)
{
	record->type = AUDIT_KIND_DISK;
	record->name = ROM_GETNAME(rom);
	record->exphash = ROM_GETHASHDATA(rom);
	hash_data_reset(record->hash);

	const bool nodump = hash_data_has_flag(record->exphash, HASHFLAG_NO_DUMP) != 0;
	voxa_file *file;
	chd_file *chd;
	const chd_error err = romload_open_chd_options(options, gamedrv, rom, &file, &chd);
	if (err == CHDERR_NONE)
	{
		// A digest of all zeros means that the header records none. Leaving it out of the hash
		// string keeps it from being compared with the expected one. The array has the length of a
		// SHA-1, which also covers the shorter MD5.
		static const uint8_t nothing[CHD_SHA1_BYTES] = { 0 };
		const chd_header *header = chd_get_header(chd);
		if (std::memcmp(header->md5, nothing, sizeof(header->md5)) != 0)
			hash_data_put_bytes(record->hash, HASHFN_MD5, header->md5);
		if (std::memcmp(header->sha1, nothing, sizeof(header->sha1)) != 0)
			hash_data_put_bytes(record->hash, HASHFN_SHA1, header->sha1);
		if (nodump)
			record->status = AUDIT_GOOD, record->substatus = AUDIT_SUB_FOUND_NODUMP;
		else if (hash_data_compare(record->exphash, record->hash, HASHFN_ALL) != 0)
		{
			record->status = AUDIT_GOOD;
			record->substatus = hash_data_has_flag(record->exphash, HASHFLAG_BAD_DUMP) ? AUDIT_SUB_NEEDS_REDUMP : AUDIT_SUB_GOOD;
		}
		else
			record->status = AUDIT_FOUND_INVALID, record->substatus = AUDIT_SUB_BAD_CHECKSUM;
		// The image is closed before the file that it reads from.
		chd_close(chd);
		voxa_file_close(file);
		return;
	}

	// Only running out of memory is reported as an error; any other failure to open counts as not
	// found.
	if (err == CHDERR_OUT_OF_MEMORY)
		record->status = AUDIT_ERROR, record->substatus = AUDIT_SUB_ERROR;
	else
	{
		record->status = AUDIT_NOT_FOUND;
		if (ROM_ISOPTIONAL(rom))
			record->substatus = AUDIT_SUB_NOT_FOUND_OPTIONAL;
		else if (nodump)
			record->substatus = AUDIT_SUB_NOT_FOUND_NODUMP;
		else
			record->substatus = AUDIT_SUB_NOT_FOUND;
	}
}

static bool source_is_peripheral(const game_driver *gamedrv, const rom_source *source);

static int audit_rom_records(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit,
                             bool whole)
{
	// Without a configuration only the driver itself can be a source.
	_machine_config *config = audit_config_build(gamedrv);
	int count = 0;
	bool anyrequired = false, allshared = true, foundany = false;

	for (const rom_source *source = romsrc_first(gamedrv, config); source != nullptr; source = romsrc_next(gamedrv, config, source))
	{
		const bool own = romsrc_is_driver(gamedrv, source);
		for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
			{
				// Entries of the devices are counted as well, but the three flags judge the
				// system's own entries alone.
				count++;
				if (!own)
					continue;
				if (!ROM_ISOPTIONAL(rom))
					anyrequired = true;
				// Stays true only while every own entry is also listed by an ancestor. Once it is
				// false the costly ancestor search is skipped.
				if (allshared && !audit_rom_in_ancestor(gamedrv, rom, nullptr))
					allshared = false;
			}
	}

	// The null array with a count of 0 makes audit_summary answer AUDIT_VERDICT_NOT_FOUND.
	if (count == 0)
	{
		*audit = nullptr;
		audit_config_free(config);
		return 0;
	}

	// The configuration goes along so that it is freed if the allocation throws.
	audit_record *records = audit_alloc_records(count, config);
	*audit = records;

	audit_record *record = records;
	// Same nesting and order as the counting pass, with record moving once per entry; a filter
	// added to one pass alone would overrun the array or leave blank records.
	for (const rom_source *source = romsrc_first(gamedrv, config); source != nullptr; source = romsrc_next(gamedrv, config, source))
	{
		const bool own = romsrc_is_driver(gamedrv, source);
		const uint32_t bios = uint32_t(romload_source_bios(gamedrv, source, options_get_string(options, "bios")));
		const bool peripheral = source_is_peripheral(gamedrv, source);
		for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom), record++)
			{
				const uint32_t entrybios = ROM_GETBIOSFLAGS(rom);
				// BIOS flags of 0 mean that the file belongs to every BIOS choice. With BIOS 2
				// selected, an entry flagged 1 may be missing, while one flagged 0 or 2 may not.
				const bool may_be_absent = peripheral || (entrybios != 0 && entrybios != bios);
				if (ROMREGION_ISDISKDATA(region))
					audit_one_disk(options, gamedrv, rom, record);
				else
					audit_one_rom(options, gamedrv, functions, region, rom, may_be_absent, record);
				// A file shared with an ancestor does not show that this set is present, since it
				// may have been found under the parent's name. It counts only when the set has no
				// files but shared ones. A file with a wrong checksum still counts as found.
				if (own && record->status != AUDIT_NOT_FOUND && (allshared || !audit_rom_in_ancestor(gamedrv, rom, nullptr)))
					foundany = true;
			}
	}

	// Drops the records of a set that is simply not there, unless the caller wants the missing
	// files listed.
	if (anyrequired && !foundany && !whole)
	{
		global_pool_free_object(records);
		*audit = nullptr;
		count = 0;
	}
	audit_config_free(config);
	return count;
}

int audit_rom_set(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit)
{
	return audit_rom_records(options, gamedrv, functions, audit, false);
}

int audit_rom_set_whole(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit)
{
	return audit_rom_records(options, gamedrv, functions, audit, true);
}

static bool source_is_peripheral(const game_driver *gamedrv, const rom_source *source)
{
	// The system's own table is never a peripheral, whatever flags its regions carry.
	if (romsrc_is_driver(gamedrv, source))
		return false;
	// One flagged region is enough to make the whole source a peripheral.
	for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
		if (ROMREGION_GETFLAGS(region) & ROMREGION_PERIPHERAL)
			return true;
	return false;
}

static bool source_needs_files(const game_driver *gamedrv, const rom_source *source)
{
	if (source_is_peripheral(gamedrv, source))
		return false;
	const uint32_t bios = uint32_t(romload_source_bios(gamedrv, source, ""));
	for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
		for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
		{
			const uint32_t entrybios = ROM_GETBIOSFLAGS(rom);
			// An entry is needed when it is not optional and belongs either to every BIOS or to
			// the one chosen above.
			if (!ROM_ISOPTIONAL(rom) && (entrybios == 0 || entrybios == bios))
				return true;
		}
	return false;
}

bool audit_needs_no_files(const game_driver *gamedrv)
{
	// the driver's own table first: most systems need a file of their own
	if (gamedrv->rom != nullptr && source_needs_files(gamedrv, gamedrv))
		return false;
	// The configuration is built only when the driver's own table has not settled the answer. The
	// loop then visits the driver again, which does no harm.
	_machine_config *config = audit_config_build(gamedrv);
	bool needs = false;
	for (const rom_source *source = romsrc_first(gamedrv, config); source != nullptr && !needs;
	     source = romsrc_next(gamedrv, config, source))
		needs = source_needs_files(gamedrv, source);
	audit_config_free(config);
	return !needs;
}

const char *const *audit_sample_names(const device_config *device)
{
	if (device->devclass != DEVICE_CLASS_SOUND_CHIP || device->inline_config == nullptr || device->static_config == nullptr)
		return nullptr;
	device_type chip;
	// The inline configuration is raw storage, so the chip type is copied out instead of being
	// read through a cast pointer.
	std::memcpy(&chip, device->inline_config, sizeof(chip));
	if (chip != SOUND_SAMPLES)
		return nullptr;
	return static_cast<const samples_interface *>(device->static_config)->samplenames;
}

static bool audit_find_sample(options_set *options, const char *set, const char *name)
{
	dynstr fname;
	dynstr_init(&fname);
	dynstr_printf(&fname, "%s/%s", set, name);
	voxa_file *file;
	const file_error err = voxa_file_open_options(options, "samplepath", dynstr_text(&fname), FOPEN_READ | FOPEN_DEFER_ARCHIVE, &file);
	dynstr_destroy(&fname);
	if (err != FILERR_NONE)
		return false;
	voxa_file_close(file);
	return true;
}

int audit_sample_set(options_set *options, const game_driver *gamedrv, audit_record **audit)
{
	*audit = nullptr;
	_machine_config *config = audit_config_build(gamedrv);
	// No configuration means no devices, and so no sample players.
	if (config == nullptr)
		return 0;

	int count = 0;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		const char *const *names = audit_sample_names(device);
		// an empty name only holds a slot in the player's numbering
		for (int i = 0; names != nullptr && names[i] != nullptr; i++)
			if (names[i][0] != '*' && names[i][0] != 0)
				count++;
	}
	// Names beginning with an asterisk and empty names were not counted, so a list made up of
	// those alone also ends here.
	if (count == 0)
	{
		audit_config_free(config);
		return 0;
	}

	audit_record *records = audit_alloc_records(count, config);
	*audit = records;

	// Must skip exactly the names the counting loop skipped, or record would run past the array.
	audit_record *record = records;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		const char *const *names = audit_sample_names(device);
		// Reset for each device, so one player's shared set does not carry over to the next.
		const char *shared = nullptr;
		for (int i = 0; names != nullptr && names[i] != nullptr; i++)
		{
			if (names[i][0] == '*')
			{
				// The set applies to the names after it. In the list "*common", "shot", the second
				// name is looked up as <system>/shot and then as common/shot.
				shared = names[i] + 1;
				continue;
			}
			if (names[i][0] == 0)
				continue;
			record->type = AUDIT_KIND_SAMPLE;
			record->name = names[i];
			const bool found = audit_find_sample(options, gamedrv->name, names[i]) ||
			                   (shared != nullptr && audit_find_sample(options, shared, names[i]));
			record->status = found ? AUDIT_GOOD : AUDIT_NOT_FOUND;
			record->substatus = found ? AUDIT_SUB_GOOD : AUDIT_SUB_NOT_FOUND;
			record++;
		}
	}
	audit_config_free(config);
	return count;
}

// Indexed by AUDIT_SUB_* value, so the order must follow that enum. The checksum and length texts
// are printed by audit_summary itself, with their details.
static const char *const substatus_text[] =
{
	nullptr,
	"NEEDS REDUMP\n",
	"NO GOOD DUMP KNOWN\n",
	"INCORRECT CHECKSUM:\n",
	"INCORRECT LENGTH: %d bytes\n",
	"NOT FOUND\n",
	"NOT FOUND - NO GOOD DUMP KNOWN\n",
	"NOT FOUND BUT OPTIONAL\n",
	"NOT FOUND (shared with parent)\n",
	"NOT FOUND (BIOS)\n"
};

static int substatus_level(int substatus)
{
	switch (substatus)
	{
		case AUDIT_SUB_GOOD:                return AUDIT_VERDICT_CORRECT;
		case AUDIT_SUB_NEEDS_REDUMP:
		case AUDIT_SUB_FOUND_NODUMP:
		case AUDIT_SUB_NOT_FOUND_OPTIONAL:  return AUDIT_VERDICT_BEST_AVAILABLE;
		// Everything else ranks as incorrect, including a missing file for which no good dump is
		// known.
		default:                            return AUDIT_VERDICT_INCORRECT;
	}
}

int audit_summary(const game_driver *gamedrv, int count, const audit_record *records, int output)
{
	// Null with a count of 0 is how the audits report a set with nothing found; a count of 0 with
	// an array is treated as correct.
	if (records == nullptr && count == 0)
		return AUDIT_VERDICT_NOT_FOUND;
	if (count <= 0 || records == nullptr)
		return AUDIT_VERDICT_CORRECT;

	int verdict = AUDIT_VERDICT_CORRECT;
	for (int i = 0; i < count; i++)
	{
		const audit_record *record = &records[i];
		// Good records neither print nor affect the verdict.
		if (record->substatus == AUDIT_SUB_GOOD)
			continue;
		if (output)
		{
			channel_printf_info("%-8s: %s", gamedrv->name, record->name);
			if (record->explength != 0)
				channel_printf_info(" (%d bytes)", int(record->explength));
			channel_printf_info(" - ");
			switch (record->substatus)
			{
				case AUDIT_SUB_BAD_CHECKSUM:
				{
					char expected[HASH_BUF_SIZE * 2], found[HASH_BUF_SIZE * 2];
					hash_data_describe(record->exphash, HASHFN_ALL, expected);
					hash_data_describe(record->hash, HASHFN_ALL, found);
					channel_printf_info("INCORRECT CHECKSUM:\n");
					channel_printf_info("EXPECTED: %s\n", expected);
					channel_printf_info("   FOUND: %s\n", found);
					break;
				}
				case AUDIT_SUB_WRONG_LENGTH:
					channel_printf_info("INCORRECT LENGTH: %d bytes\n", int(record->length));
					break;
				default:
					// AUDIT_SUB_ERROR is 100, far past the end of the table, so it gets no text
					// here.
					if (record->substatus < sizeof(substatus_text) / sizeof(substatus_text[0]))
						channel_printf_info("%s", substatus_text[record->substatus]);
					break;
			}
		}
		int level = substatus_level(record->substatus);
		// The verdict values rise with severity, so the largest one wins: levels 0, 1 and 2 give
		// 2, an incorrect set.
		if (level > verdict)
			verdict = level;
	}
	return verdict;
}
