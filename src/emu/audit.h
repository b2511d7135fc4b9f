// audit.h - checking a system's ROM and sample sets without running it.
#pragma once

#include "emu/hash.h"

#include <cstdint>

struct options_set;
class device_config;
struct game_driver;
struct rom_module_entry;

enum { AUDIT_KIND_ROM = 0, AUDIT_KIND_DISK, AUDIT_KIND_SAMPLE };
enum { AUDIT_GOOD = 0, AUDIT_FOUND_INVALID, AUDIT_NOT_FOUND, AUDIT_ERROR };
enum
{
	AUDIT_SUB_GOOD = 0,
	AUDIT_SUB_NEEDS_REDUMP,
	AUDIT_SUB_FOUND_NODUMP,
	AUDIT_SUB_BAD_CHECKSUM,
	AUDIT_SUB_WRONG_LENGTH,
	AUDIT_SUB_NOT_FOUND,
	AUDIT_SUB_NOT_FOUND_NODUMP,
	AUDIT_SUB_NOT_FOUND_OPTIONAL,
	AUDIT_SUB_NOT_FOUND_PARENT,
	AUDIT_SUB_NOT_FOUND_BIOS,
	AUDIT_SUB_ERROR = 100
};
enum
{
	AUDIT_VERDICT_CORRECT = 0,
	AUDIT_VERDICT_BEST_AVAILABLE,
	AUDIT_VERDICT_INCORRECT,
	AUDIT_VERDICT_NOT_FOUND
};

struct audit_record
{
	uint8_t          type;              // AUDIT_KIND_*
	uint8_t          status;            // AUDIT_GOOD ...
	uint8_t          substatus;         // AUDIT_SUB_*
	const char *     name;              // not copied
	uint32_t         explength;
	uint32_t         length;
	const char *     exphash;
	hash_data_string hash;
};

// One record per ROM and disk entry of the system and its devices, in an
// array registered in global_resource_pool (null with a count of 0). ROMs
// are looked up as "<system>\<name>" along "rompath" (directories and
// archives, by CRC where one is expected) up the parent chain; functions
// selects the checksums computed (HASHFN_*). Disk images are opened and
// judged by the checksums their headers record. A set none of whose own
// required files was found gives no records.
int audit_rom_set(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit);
// The same, with the records kept when none of the set's own files was found
// (to name every missing file).
int audit_rom_set_whole(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit);
// True when the system starts without any ROM or disk file: every entry of
// the system and its devices is optional, an alternative its default does not
// select, or a file of a peripheral the machine runs without.
bool audit_needs_no_files(const game_driver *gamedrv);
// One record per sample name of the system's sample players, found as
// "<system>\<name>" along "samplepath", or in the shared set the list names.
int audit_sample_set(options_set *options, const game_driver *gamedrv, audit_record **audit);
// The sample names of a sound device whose chip type (the first word of its
// inline configuration) is the sample player; null for other devices.
const char *const *audit_sample_names(const device_config *device);
// Verdict over the records, printing each imperfect one with output set.
int audit_summary(const game_driver *gamedrv, int count, const audit_record *records, int output);
// True when an ancestor's own table lists a ROM with the same checksums.
bool audit_rom_in_ancestor(const game_driver *gamedrv, const rom_module_entry *rom, const game_driver **ancestor);
