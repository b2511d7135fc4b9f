// debugcheat.h - the debugger's cheat search.
//
// A search finds the location of a game value by elimination: "cheatinit"
// records every writable location of an area (or of every RAM entry of the
// program space's map, memory shared by name once) with its value, each
// "cheatnext" drops the locations whose value did not behave as stated,
// "cheatundo" brings back those dropped by the last comparison, and
// "cheatlist" shows the survivors or writes them as cheat-file entries. One
// search exists at a time, on one CPU's program space; the CPU is
// remembered by its whole tag.
//
// Bounds: an area of any size is searched; a table the pool cannot hold is
// refused, and so is an area of length 0. Undo keeps the last
// CHEAT_MAX_UNDO comparisons: beyond that the oldest one's drops become
// final.
#pragma once

#include "emu/memory.h"

#include <cstdint>
#include <string>

class running_machine;
class running_device;

#define CHEAT_MAX_UNDO    127

// One location, in table order.
struct _cheat_map
{
	uint64_t offset;           // byte address
	uint64_t first_value;      // read by "cheatinit" or "cheatrange"
	uint64_t previous_value;   // read by the last comparison
	uint8_t  state;            // bit 0: candidate; bits 1-7: undo level of the drop
};

// The search state, process-wide.
struct _cheat_system
{
	running_machine *machine;    // owner of the table; null: no search
	std::string      cpu;        // tag of the CPU searched
	uint8_t          width;      // 1, 2, 4 or 8 bytes
	uint8_t          signed_cheat;
	uint8_t          swapped_cheat;
	uint64_t         length;     // entries
	_cheat_map *     cheatmap;   // in the machine's pool
	uint8_t          undo;       // comparisons that can be undone
};

// Conditions of "cheatnext" and "cheatnextf".
enum
{
	CHEAT_ALL = 0,
	CHEAT_EQUAL,
	CHEAT_NOTEQUAL,
	CHEAT_EQUALTO,
	CHEAT_NOTEQUALTO,
	CHEAT_DECREASE,
	CHEAT_INCREASE,
	CHEAT_DECREASE_OR_EQUAL,
	CHEAT_INCREASE_OR_EQUAL,
	CHEAT_DECREASEOF,
	CHEAT_INCREASEOF,
	CHEAT_SMALLEROF,
	CHEAT_GREATEROF
};

// The search, or null while none was started on this machine.
const _cheat_system *debug_cheat_search(running_machine *machine);
// Ends the search and frees its table; a search also ends with its machine.
void debug_cheat_release(running_machine *machine);

// The operations behind the commands, on parameters already evaluated.
// Each prints its outcome or its refusal to the console; a refusal changes
// nothing.
//
// Starts a search on cpu's program space. sizespec is "<s|u><b|w|d|q>[s]"
// or null (unsigned bytes); range is address and length in the space's
// units, or null for every RAM entry of the space's map.
void debug_cheat_init(running_machine *machine, running_device *cpu, const char *sizespec, const uint64_t *range);
// Adds an area to the search, on the CPU it was started on.
void debug_cheat_range(running_machine *machine, uint64_t address, uint64_t length);
// A comparison against the previous values (first = false) or the first
// ones; given is null without a comparison value.
void debug_cheat_next(running_machine *machine, bool first, const char *condition, const uint64_t *given);
// The candidates, on the console or (with a file name) as cheat entries.
void debug_cheat_list(running_machine *machine, const char *filename);
void debug_cheat_undo(running_machine *machine);
