// driver.h - the system records, the driver list and name lookup.
//
// Every emulated system is one game_driver record; the driver list holds them
// in a fixed order ending with a null pointer. The core reads the list the
// program registers (corehooks_set_driver_list, emu/corehooks.h). Lookups by
// short name go through a ten-entry cache of recent finds shared by every
// caller.
#pragma once

#include "emu/tokenize.h"

#include <cstdint>

class running_machine;
struct rom_module_entry;

// Flags the core and the front end read.
#define ORIENTATION_MASK        0x00000007  // the screens' orientation (ORIENT_* of render.h)
#define GAME_NOT_WORKING        0x00000008
#define GAME_UNEMULATED_PROTECTION 0x00000010
#define GAME_WRONG_COLORS       0x00000020
#define GAME_IMPERFECT_COLORS   0x00000040
#define GAME_IMPERFECT_GRAPHICS 0x00000080
#define GAME_NO_COCKTAIL        0x00000100
#define GAME_NO_SOUND           0x00000200
#define GAME_IMPERFECT_SOUND    0x00000400
#define GAME_SUPPORTS_SAVE      0x00000800  // save states, autosave and state popups
#define GAME_IS_BIOS_ROOT       0x00001000  // not reported as a parent by listclones/listbrothers
#define GAME_NO_STANDALONE      0x00002000  // left out of listfull, approximate matches, random picks
#define GAME_REQUIRES_ARTWORK   0x00004000

struct game_driver
{
	const char *                 source_file;      // defining file from the tree root: "src/drux/drivers/x.cpp"
	const char *                 parent;           // parent's short name; "0" or null for none
	const char *                 name;             // short name, unique, case-insensitive
	const char *                 description;      // full name
	const char *                 year;
	const char *                 manufacturer;
	const machine_config_token * machine_config;   // machine-configuration tokens
	const input_port_token *     ipt;              // input-port tokens, or null
	void                       (*driver_init)(running_machine *machine);
	const rom_module_entry *     rom;              // ROM definitions, or null
	const char *                 compatible_with;  // system whose software this accepts; "0" or null
	uint32_t                     flags;
};

// The built-in systems, null-terminated. The system-selection system is not
// in it. Defined by the systems' library (or a test program's own list); the
// core reads it only once the program has registered it.
extern const game_driver *const driver_list[];

#define DRIVER_LOOKUP_CACHE_SIZE 10

// Record with that short name (case-insensitive), or null.
const game_driver *driver_find_by_name(const char *name);
// Parent's record, or null for none ("0"/null) or an unknown parent.
const game_driver *driver_get_parent(const game_driver *driver);
// The parent, else the system named as compatible, else null.
const game_driver *driver_get_parent_or_compatible(const game_driver *driver);
// Fills matches[0..count-1] with the best matches for name, best first
// (unfilled slots null), or with random systems for a null or empty name.
void driver_list_get_approx_matches(const game_driver *const list[], const char *name, int count, const game_driver **matches);
// Number of entries before the null terminator.
int driver_list_get_count(const game_driver *const list[]);

// Gap count of pattern against target: 0 exact, 1 prefix, more per break.
int driver_penalty_compare(const char *pattern, const char *target);

// The lookup cache (indices into the registered list, most recent first), for tests.
const int *driver_lookup_cache();
void driver_lookup_cache_reset();
