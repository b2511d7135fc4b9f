// audit.cpp - ROM and sample set audits.
#include "audit.h"

#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound/samples.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"
#include "lib/util/unzip.h"
#include "osd/osdcore.h"

#include <cstdlib>
#include <cstring>
#include <string>

#define AUDIT_SOURCE_FILE "src/emu/audit"

static _machine_config *audit_config_build(const game_driver *gamedrv)
{
	return gamedrv->machine_config != nullptr ? machine_config_build(gamedrv->machine_config) : nullptr;
}

static void audit_config_free(_machine_config *config)
{
	if (config != nullptr)
		global_pool_free_object(config);
}

// The zero-filled record array of an audit, handed back through audit; for
// a count of 0 none: the configuration is freed and the result is null.
static audit_record *audit_alloc_records(_machine_config *config, int count, audit_record **audit)
{
	*audit = nullptr;
	if (count == 0)
	{
		audit_config_free(config);
		return nullptr;
	}
	try
	{
		*audit = resource_pool_alloc_array_common<audit_record>(&global_resource_pool, uint32_t(count), true, AUDIT_SOURCE_FILE, __LINE__);
	}
	catch (...)
	{
		audit_config_free(config);
		throw;
	}
	return *audit;
}

// Reads a whole plain file; false when it does not open or is empty.
static bool load_plain_file(const std::string &path, void **data, uint32_t *length)
{
	osd_file *file;
	uint64_t size;
	if (osd_file_open(path.c_str(), FOPEN_READ, &file, &size) != FILERR_NONE)
		return false;
	bool ok = false;
	if (size > 0 && size <= UINT32_MAX)
	{
		void *buffer = std::malloc(size_t(size));
		uint32_t actual = 0;
		if (buffer != nullptr && osd_file_read(file, buffer, 0, uint32_t(size), &actual) == FILERR_NONE && actual == size)
		{
			*data = buffer;
			*length = actual;
			ok = true;
		}
		else
			std::free(buffer);
	}
	osd_file_close(file);
	return ok;
}

// A member of <dir>/<set>.zip by name, or by CRC when one is expected.
static bool load_zip_member(const std::string &zippath, const char *name, bool bycrc, uint32_t crc,
                            unsigned functions, char *hash, uint32_t *length)
{
	zip_file *zip;
	if (zip_file_open(zippath.c_str(), &zip) != ZIPERR_NONE)
		return false;
	bool found = false;
	for (const zip_file_header *header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
	{
		if (header->uncompressed_length == 0)
			continue;
		if (!(bycrc && header->crc == crc) && str_cmp_nocase(header->filename, name) != 0)
			continue;
		if (functions == HASHFN_CRC32)
		{
			uint8_t bytes[4] = { uint8_t(header->crc >> 24), uint8_t(header->crc >> 16), uint8_t(header->crc >> 8), uint8_t(header->crc) };
			hash_data_reset(hash);
			hash_data_put_bytes(hash, HASHFN_CRC32, bytes);
			*length = header->uncompressed_length;
			found = true;
			break;
		}
		void *buffer = (zip_file_check_entry(zip) == ZIPERR_NONE) ? std::malloc(header->uncompressed_length) : nullptr;
		if (buffer != nullptr && zip_file_decompress(zip, buffer, header->uncompressed_length) == ZIPERR_NONE)
		{
			hash_data_compute(hash, buffer, header->uncompressed_length, functions);
			*length = header->uncompressed_length;
			found = true;
		}
		std::free(buffer);
		break;
	}
	zip_file_close(zip);
	return found;
}

// Looks <location>\<name> up along "rompath": directories first, then ZIPs.
static bool audit_find_file(options_set *options, const char *location, const char *name, const char *exphash,
                            unsigned functions, char *hash, uint32_t *length)
{
	uint8_t crcbytes[4];
	bool bycrc = hash_data_get_bytes(exphash, HASHFN_CRC32, crcbytes) == 1;
	uint32_t crc = (uint32_t(crcbytes[0]) << 24) | (uint32_t(crcbytes[1]) << 16) | (uint32_t(crcbytes[2]) << 8) | crcbytes[3];

	const char *path = options_get_string(options, "rompath");
	if (path == nullptr)
		path = "";
	for (const char *dir = path; ; )
	{
		const char *end = std::strchr(dir, ';');
		std::string base(dir, end != nullptr ? size_t(end - dir) : std::strlen(dir));
		if (base.empty())
			base = ".";

		void *data = nullptr;
		if (load_plain_file(base + "/" + location + "/" + name, &data, length))
		{
			hash_data_compute(hash, data, *length, functions);
			std::free(data);
			return true;
		}
		if (load_zip_member(base + "/" + location + ".zip", name, bycrc, crc, functions, hash, length))
			return true;

		if (end == nullptr)
			break;
		dir = end + 1;
	}
	return false;
}

bool audit_rom_in_ancestor(const game_driver *gamedrv, const rom_module_entry *rom, const game_driver **ancestor)
{
	for (const game_driver *drv = driver_get_parent(gamedrv); drv != nullptr; drv = driver_get_parent(drv))
		for (const rom_entry *region = romrgn_first(drv, nullptr); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *file = romfile_first(region); file != nullptr; file = romfile_next(file))
				if (hash_data_compare(ROM_GETHASHDATA(file), ROM_GETHASHDATA(rom), HASHFN_ALL) != 0)
				{
					if (ancestor != nullptr)
						*ancestor = drv;
					return true;
				}
	return false;
}

static void audit_one_rom(options_set *options, const game_driver *gamedrv, unsigned functions,
                          const rom_entry *region, const rom_entry *rom, audit_record *record)
{
	record->type = AUDIT_KIND_ROM;
	record->name = ROM_GETNAME(rom);
	record->exphash = ROM_GETHASHDATA(rom);
	record->length = 0;
	record->explength = romfile_total_length(rom);

	for (const game_driver *drv = gamedrv; drv != nullptr && record->length == 0; drv = driver_get_parent(drv))
		if (!audit_find_file(options, drv->name, record->name, record->exphash, functions, record->hash, &record->length))
			record->length = 0;
	if (record->length == 0 && ROMREGION_ISLOADBYNAME(region))
		if (!audit_find_file(options, ROMREGION_GETTAG(region), record->name, record->exphash, functions, record->hash, &record->length))
			record->length = 0;

	const bool nodump = hash_data_has_flag(record->exphash, HASHFLAG_NO_DUMP) != 0;
	if (record->length != 0)
	{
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

	hash_data_reset(record->hash);
	const game_driver *ancestor = nullptr;
	record->status = AUDIT_NOT_FOUND;
	if (nodump)
		record->substatus = AUDIT_SUB_NOT_FOUND_NODUMP;
	else if (ROM_ISOPTIONAL(rom))
		record->substatus = AUDIT_SUB_NOT_FOUND_OPTIONAL;
	else if (audit_rom_in_ancestor(gamedrv, rom, &ancestor))
		record->substatus = (ancestor->flags & GAME_IS_BIOS_ROOT) ? AUDIT_SUB_NOT_FOUND_BIOS : AUDIT_SUB_NOT_FOUND_PARENT;
	else
		record->substatus = AUDIT_SUB_NOT_FOUND;
}

// Disk images cannot be opened yet, so every disk is reported missing.
static void audit_one_disk(const rom_entry *rom, audit_record *record)
{
	record->type = AUDIT_KIND_DISK;
	record->name = ROM_GETNAME(rom);
	record->exphash = ROM_GETHASHDATA(rom);
	record->status = AUDIT_NOT_FOUND;
	if (hash_data_has_flag(record->exphash, HASHFLAG_NO_DUMP))
		record->substatus = AUDIT_SUB_NOT_FOUND_NODUMP;
	else if (ROM_ISOPTIONAL(rom))
		record->substatus = AUDIT_SUB_NOT_FOUND_OPTIONAL;
	else
		record->substatus = AUDIT_SUB_NOT_FOUND;
}

int audit_rom_set(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit)
{
	_machine_config *config = audit_config_build(gamedrv);
	int count = 0;
	bool anyrequired = false, allshared = true, foundany = false;

	for (const rom_source *source = romsrc_first(gamedrv, config); source != nullptr; source = romsrc_next(gamedrv, config, source))
	{
		const bool own = romsrc_is_driver(gamedrv, source);
		for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
			{
				count++;
				if (!own)
					continue;
				if (!ROM_ISOPTIONAL(rom) && !hash_data_has_flag(ROM_GETHASHDATA(rom), HASHFLAG_NO_DUMP))
					anyrequired = true;
				if (allshared && !audit_rom_in_ancestor(gamedrv, rom, nullptr))
					allshared = false;
			}
	}

	audit_record *records = audit_alloc_records(config, count, audit);
	if (records == nullptr)
		return 0;

	audit_record *record = records;
	for (const rom_source *source = romsrc_first(gamedrv, config); source != nullptr; source = romsrc_next(gamedrv, config, source))
	{
		const bool own = romsrc_is_driver(gamedrv, source);
		for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom), record++)
			{
				if (ROMREGION_ISDISKDATA(region))
					audit_one_disk(rom, record);
				else
					audit_one_rom(options, gamedrv, functions, region, rom, record);
				if (own && record->status != AUDIT_NOT_FOUND && (allshared || !audit_rom_in_ancestor(gamedrv, rom, nullptr)))
					foundany = true;
			}
	}

	if (anyrequired && !foundany)
	{
		global_pool_free_object(records);
		*audit = nullptr;
		count = 0;
	}
	audit_config_free(config);
	return count;
}

// The sample-name list of each sample player of the configuration, in order.
template<class F>
static void for_each_sample_list(const _machine_config *config, F f)
{
	if (config == nullptr)
		return;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (const char *const *names = samples_config_names(device))
			f(names);
}

static bool audit_open_sample(options_set *options, const char *set, const char *name)
{
	const std::string path = std::string(set) + "\\" + name;
	voxa_file *file;
	if (voxa_file_open_options(options, "samplepath", path.c_str(), FOPEN_READ | FOPEN_DEFER_ARCHIVE, &file) != FILERR_NONE)
		return false;
	voxa_file_close(file);
	return true;
}

int audit_sample_set(options_set *options, const game_driver *gamedrv, audit_record **audit)
{
	_machine_config *config = audit_config_build(gamedrv);
	int count = 0;
	for_each_sample_list(config, [&](const char *const *names) {
		for (int i = 0; names[i] != nullptr; i++)
			if (names[i][0] != '*' && names[i][0] != 0)
				count++;
	});
	audit_record *records = audit_alloc_records(config, count, audit);
	if (records == nullptr)
		return 0;
	audit_record *record = records;
	for_each_sample_list(config, [&](const char *const *names) {
		const char *shared = nullptr;
		for (int i = 0; names[i] != nullptr; i++)
		{
			if (names[i][0] == '*')
			{
				shared = names[i] + 1;
				continue;
			}
			// an empty name only keeps its slot: there is no file to find
			if (names[i][0] == 0)
				continue;
			record->type = AUDIT_KIND_SAMPLE;
			record->name = names[i];
			if (audit_open_sample(options, gamedrv->name, names[i]) ||
			    (shared != nullptr && audit_open_sample(options, shared, names[i])))
				record->status = AUDIT_GOOD, record->substatus = AUDIT_SUB_GOOD;
			else
				record->status = AUDIT_NOT_FOUND, record->substatus = AUDIT_SUB_NOT_FOUND;
			record++;
		}
	});
	audit_config_free(config);
	return count;
}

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
		case AUDIT_SUB_NOT_FOUND_NODUMP:
		case AUDIT_SUB_NOT_FOUND_OPTIONAL:  return AUDIT_VERDICT_BEST_AVAILABLE;
		default:                            return AUDIT_VERDICT_INCORRECT;
	}
}

int audit_summary(const game_driver *gamedrv, int count, const audit_record *records, int output)
{
	if (records == nullptr && count == 0)
		return AUDIT_VERDICT_NOT_FOUND;
	if (count <= 0 || records == nullptr)
		return AUDIT_VERDICT_CORRECT;

	int verdict = AUDIT_VERDICT_CORRECT;
	for (int i = 0; i < count; i++)
	{
		const audit_record *record = &records[i];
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
					if (record->substatus < sizeof(substatus_text) / sizeof(substatus_text[0]))
						channel_printf_info("%s", substatus_text[record->substatus]);
					break;
			}
		}
		int level = substatus_level(record->substatus);
		if (level > verdict)
			verdict = level;
	}
	return verdict;
}
