// audit.h - checking a system's ROM and sample sets without running it.
#pragma once

#include "emu/hash.h"

#include <cstdint>

struct options_set;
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
// array registered in global_resource_pool (null with a count of 0).
// Files are looked up as <rompath dir>/<system>/<name> up the parent chain,
// then in <rompath dir>/<system>.zip; functions selects the checksums
// computed (HASHFN_*). Disk images are not opened yet: they are not found.
int audit_rom_set(options_set *options, const game_driver *gamedrv, unsigned functions, audit_record **audit);
// One record per sample name of the system's sample players (not the "*"
// entries nor the empty ones), found as <system>\<name> or <shared set>\<name> on "samplepath";
// null with a count of 0 when there are none.
int audit_sample_set(options_set *options, const game_driver *gamedrv, audit_record **audit);
// Verdict over the records, printing each imperfect one with output set.
int audit_summary(const game_driver *gamedrv, int count, const audit_record *records, int output);
// True when an ancestor's own table lists a ROM with the same checksums.
bool audit_rom_in_ancestor(const game_driver *gamedrv, const rom_module_entry *rom, const game_driver **ancestor);
