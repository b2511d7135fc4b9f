// state.h - save states: the registry of a machine's state variables and the
// state file.
//
// Components register their variables (pointer, value size, count) while the
// machine starts, under a key "module/tag/INDEX/name" ("module/INDEX/name"
// without a tag); entries are kept in key order. A state file is a 32-byte
// header followed by a zlib stream of every entry's bytes in key order:
//
//   offset size  field
//   0      8     "DRUXSAVE" (no terminator)
//   8      1     version, 2
//   9      1     flags: written 0; bit 1 on reading: values are big-endian
//   10     18    system short name, zero-padded (unterminated at 18)
//   28     4     signature: CRC-32 over keys, counts and sizes, little-endian
//   32     rest  zlib stream (level 6) of the entries' data
//
// Main thread only; the file operations run between timeslices.
#pragma once

#include <cstdint>
#include <type_traits>

#include "osd/osdcore.h"

class running_machine;
struct bitmap_t;
struct _voxa_file;

#define STATE_HEADER_SIZE   32
#define STATE_VERSION       2
#define STATE_FLAG_BIGENDIAN 0x02

enum state_result
{
	STATERR_NONE = 0,
	STATERR_ILLEGAL_REGISTRATIONS = 1,
	STATERR_INVALID_HEADER = 2,
	STATERR_READ_ERROR = 3,
	STATERR_WRITE_ERROR = 4,
	STATERR_REFUSED = 5             // a field out of its range: state_refusal() says which
};

typedef void (*state_callback_func)(running_machine *machine, void *param);
typedef void (*state_message_func)(const char *format, ...);

/* ----- machine start ----- */

// Creates the machine's registry; registration is closed.
void state_machine_init(running_machine *machine);
void state_set_registration_allowed(running_machine *machine, int allowed);
// 0 also for a machine without a registry.
int state_save_registration_allowed(running_machine *machine);

/* ----- registration ----- */

// After closing: logged and counted (no later save or load succeeds), or
// fatal for systems that declare save-state support. A duplicate key is
// fatal. The value size is kept in 8 bits.
void state_register_entry(running_machine *machine, const char *module, const char *tag, uint32_t index,
                          const char *name, void *data, uint32_t valsize, uint32_t valcount, const char *file,
                          int line);
// A plain field of a module's record, its value size and count taken from
// its type (an array registers its elements).
template<typename T>
inline void state_register_field(running_machine *machine, const char *module, const char *name, T &field,
                                 const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
	using element = std::remove_all_extents_t<T>;
	static_assert(std::is_arithmetic<element>::value, "a number or an array of numbers");
	state_register_entry(machine, module, nullptr, 0, name, &field, uint32_t(sizeof(element)),
	                     uint32_t(sizeof(T) / sizeof(element)), file, line);
}
/* ----- what a loaded field may hold ----- */

// A field (or array) already registered, whole or as part of an entry, can
// carry the values it must hold. A load checks them on the staged payload
// before anything is written and refuses the whole state with one line,
// "State not loaded: WHAT is out of range" (WHAT null: named from the
// entry's key, "the MODULE's NAME (TAG)"). Fatal for a field that no
// registered entry holds.
enum
{
	STATE_REQUIRE_RANGE   = 0x01,   // min <= value <= max
	STATE_REQUIRE_NONZERO = 0x02,
	STATE_REQUIRE_FINITE  = 0x04,   // a float that is not NaN or infinite
	STATE_REQUIRE_MATCH   = 0x08    // the configuration decides it: equal to the running machine's value
};
enum state_value_kind
{
	STATE_VALUE_UNSIGNED,
	STATE_VALUE_SIGNED,
	STATE_VALUE_FLOAT
};
void state_require_entry(running_machine *machine, const void *field, uint32_t valsize, uint32_t valcount,
                         state_value_kind kind, uint32_t checks, int64_t min, int64_t max, const char *what);

template<typename T>
inline void state_require(running_machine *machine, T &field, uint32_t checks, int64_t min, int64_t max,
                          const char *what)
{
	using element = std::remove_cv_t<std::remove_all_extents_t<T>>;
	static_assert(std::is_arithmetic<element>::value, "a number or an array of numbers");
	const state_value_kind kind = std::is_floating_point<element>::value ? STATE_VALUE_FLOAT
	                              : std::is_signed<element>::value        ? STATE_VALUE_SIGNED
	                                                                      : STATE_VALUE_UNSIGNED;
	state_require_entry(machine, &field, uint32_t(sizeof(element)), uint32_t(sizeof(T) / sizeof(element)), kind,
	                    checks, min, max, what);
}
// min..max (a float: also finite).
template<typename T>
inline void state_require_range(running_machine *machine, T &field, int64_t min, int64_t max,
                                const char *what = nullptr)
{
	using element = std::remove_all_extents_t<T>;
	state_require(machine, field, STATE_REQUIRE_RANGE | (std::is_floating_point<element>::value ? STATE_REQUIRE_FINITE : 0),
	              min, max, what);
}
// An index into a table of size entries: 0..size-1.
template<typename T>
inline void state_require_index(running_machine *machine, T &field, int64_t size, const char *what = nullptr)
{
	state_require(machine, field, STATE_REQUIRE_RANGE, 0, size - 1, what);
}
// 0 or 1; not 0; a float that is finite; the running machine's own value.
#define STATE_REQUIRE_ONE(name, checks, max) \
	template<typename T> \
	inline void name(running_machine *machine, T &field, const char *what = nullptr) \
	{ state_require(machine, field, checks, 0, max, what); }
STATE_REQUIRE_ONE(state_require_bool, STATE_REQUIRE_RANGE, 1)
STATE_REQUIRE_ONE(state_require_nonzero, STATE_REQUIRE_NONZERO, 0)
STATE_REQUIRE_ONE(state_require_finite, STATE_REQUIRE_FINITE, 0)
STATE_REQUIRE_ONE(state_require_match, STATE_REQUIRE_MATCH, 0)
#undef STATE_REQUIRE_ONE

// A check of the loaded state as a whole (values that bound each other, an
// entry that must be configured): check callbacks run after the loaded
// bytes are stored and before any post-load callback, may only read, and
// refuse with state_refuse. A refusal there puts every entry's bytes back
// and runs no post-load callback, so that nothing derived has changed.
// Registered like the post-load callbacks.
void state_register_check_callback(running_machine *machine, state_callback_func func, void *param);

// Called by a check or post-load callback that finds a loaded value it
// cannot take (a check callback is the place for it where there is one):
// the load is refused with "State not loaded: WHAT is out of range", every
// registered entry gets back the bytes it had before the load, and every
// post-load callback runs again on them. A callback checks before it acts,
// so that a refused value never reaches a table, an allocation or a
// division; the callbacks after a refusing one do not run. Ignored outside
// a load's first pass of callbacks.
void state_refuse(running_machine *machine, const char *what);
// 1 while the post-load callbacks run on the machine's own state again
// after a refusal.
int state_restoring(running_machine *machine);
// The line of the last refused load ("" before any).
const char *state_refusal(running_machine *machine);

// The bitmap's pixels: bits per pixel / 8 bytes each, row pixels x height.
void state_register_bitmap(running_machine *machine, const char *module, const char *tag, uint32_t index,
                           const char *name, bitmap_t *bitmap, const char *file, int line);
// Appended to their list; after closing, or twice with the same function
// and parameter, fatal.
void state_register_presave_callback(running_machine *machine, state_callback_func func, void *param);
void state_register_postload_callback(running_machine *machine, state_callback_func func, void *param);

/* ----- queries ----- */

int state_save_get_reg_count(running_machine *machine);
// The key of the index-th entry in key order, filling the outputs that are
// not null; null past the end.
const char *state_get_indexed_entry(running_machine *machine, int index, void **data, uint32_t *valsize,
                                    uint32_t *valcount);

/* ----- files ----- */

// The deflate level of the states the machine writes from now on: 1 to 9,
// or 0 for the default (6). The file is the same format at every level; a
// caller that saves after each of thousands of loads takes 1.
void state_set_compress_level(running_machine *machine, int level);
// Writes the header and the compressed state at offset 0, and ends the
// stream so that a failed final flush is reported.
state_result state_write_file(running_machine *machine, _voxa_file *file);
// Reads the whole payload into a scratch buffer before anything is stored:
// a short or damaged file leaves every variable as it was. The fields'
// requirements are checked on it; then the presave callbacks run and every
// entry's bytes are kept aside, the loaded bytes are stored and the
// postload callbacks run. STATERR_REFUSED (a requirement failed or a
// postload callback refused) leaves the machine as it was; the caller shows
// state_refusal().
state_result state_read_file(running_machine *machine, _voxa_file *file);

// Saves to filename on the search path through a temporary beside it, which
// takes the file's place only when the whole state was written; a failed
// save leaves an earlier file untouched. *openerr gets the result of opening
// the temporary (nothing is written when it is not FILERR_NONE).
state_result state_save_file(running_machine *machine, const char *searchpath, const char *filename,
                             file_error *openerr);

// Header checks without loading: 0, 2 (invalid) or 3 (header unreadable).
// With a null machine the signature is not checked.
int state_check_file(running_machine *machine, _voxa_file *file, const char *gamename, state_message_func errormsg);
// The checks shared by reading and checking: 0 or 2. A null name or a zero
// signature skips that check; each message starts with the prefix.
int state_validate_header(const uint8_t *header, const char *gamename, uint32_t signature,
                          state_message_func errormsg, const char *error_prefix);
