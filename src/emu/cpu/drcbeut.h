// drcbeut.h - utilities the recompiler back ends share.
//
// drchash_state: a two-level table from (mode, PC) to a code position.
//   The low ignored bits and the bits above the address width take no part.
//   Every mode starts on one shared empty first-level table whose entries
//   are one shared empty second-level table full of the missing-code value;
//   private copies are made on the first store into a range, so memory grows
//   only with the address ranges that have code. The tables live in the code
//   area and go with a flush: drchash_reset builds them anew.
// drclabel_list: the labels of the block being generated, with fix-ups for
//   jumps to labels not yet defined, run at drc_cache_end_codegen.
// drcmap_state: the values of map variables m0-m9 along the generated code,
//   written as a table behind each block and read back by recover.
//   Map table (32-bit words after the 8-byte aligned cookie):
//     cookie (64 bits) | offset back to the first record's position |
//     number of records | mask of the variables the block sets (bits 0-9) |
//     records: distance from the first record's position, then the values
//     in force from there of the variables of the mask, lowest first
//   Records are all one size, so a position's record is found by binary
//   search. A directory over the code area gives, for every DRCMAP_CHUNK
//   bytes, the first table at or after their start: a table is found in
//   constant time, the next one past a position by at most a chunk's scan.
//   The last position's record is kept for the next look-up.
#pragma once

#include "emu/cpu/drccache.h"
#include "emu/cpu/drcuml.h"

#include <cstdint>
#include <limits>
#include <type_traits>

typedef uint8_t *drccodeptr;

/* ----- shared semantics ----- */

// mulu, muls, divu and divs at the width of T (uint32_t or uint64_t): the
// low product or quotient, the high product or remainder, and the flags of
// the flag-setting form. A quotient that does not fit (the most negative
// value / -1) is the dividend with remainder 0 and V. False for a divide by
// 0, which stores nothing and reports V alone.
template <typename T>
bool drcuml_muldiv(uint32_t opcode, T a, T b, T &lo, T &hi, uint8_t &flags)
{
	typedef typename std::make_signed<T>::type S;
	constexpr unsigned N = sizeof(T) * 8;
	auto sz = [](T r) {
		return uint8_t((r == 0 ? DRCUML_FLAG_Z : 0) | ((r >> (N - 1)) ? DRCUML_FLAG_S : 0));
	};
	switch (opcode)
	{
		case DRCUML_OP_MULU:
		{
			const unsigned __int128 prod = (unsigned __int128)a * b;
			lo = T(prod);
			hi = T(prod >> N);
			flags = uint8_t((prod == 0 ? DRCUML_FLAG_Z : 0) | ((hi >> (N - 1)) ? DRCUML_FLAG_S : 0) |
			                (hi != 0 ? DRCUML_FLAG_V : 0));
			return true;
		}
		case DRCUML_OP_MULS:
		{
			const __int128 prod = (__int128)S(a) * S(b);
			lo = T(prod);
			hi = T((unsigned __int128)prod >> N);
			flags = uint8_t((prod == 0 ? DRCUML_FLAG_Z : 0) | (prod < 0 ? DRCUML_FLAG_S : 0) |
			                (prod != (__int128)S(lo) ? DRCUML_FLAG_V : 0));
			return true;
		}
		default:
			break;
	}
	if (b == 0)
	{
		flags = DRCUML_FLAG_V;
		return false;
	}
	bool v = false;
	if (opcode == DRCUML_OP_DIVU)
	{
		lo = T(a / b);
		hi = T(a % b);
	}
	else if (S(a) == std::numeric_limits<S>::min() && S(b) == -1)
	{
		lo = a;
		hi = 0;
		v = true;
	}
	else
	{
		lo = T(S(a) / S(b));
		hi = T(S(a) % S(b));
	}
	flags = uint8_t(sz(lo) | (v ? DRCUML_FLAG_V : 0));
	return true;
}

/* ----- hash table ----- */

struct drchash_state
{
	drc_cache *  cache;
	int32_t      modes;
	drccodeptr   nocodeptr;     // what an entry holds without code
	uint8_t      l1bits, l1shift;
	uint32_t     l1mask;
	uint8_t      l2bits, l2shift;
	uint32_t     l2mask;
	drccodeptr **emptyl1;
	drccodeptr * emptyl2;
	drccodeptr **base[1];       // one first-level table per mode
};

// Null when the cache has no room for the state or its empty tables.
drchash_state *drchash_alloc(drc_cache *cache, int modes, int addrbits, int ignorebits);
// New empty tables for every mode; false when the cache is full.
bool drchash_reset(drchash_state *drchash);
void drchash_set_default_codeptr(drchash_state *drchash, drccodeptr nocodeptr);
bool drchash_set_codeptr(drchash_state *drchash, uint32_t mode, uint32_t pc, drccodeptr code);
// Gives every hash entry of the block a fixed place; aborts the block when
// the cache cannot supply a table.
void drchash_block_begin(drchash_state *drchash, drcuml_block *block, const drcuml_instruction *instlist,
                         uint32_t numinst);
void drchash_block_end(drchash_state *drchash, drcuml_block *block);

inline drccodeptr *drchash_entry(drchash_state *drchash, uint32_t mode, uint32_t pc)
{
	return &drchash->base[mode][(pc >> drchash->l1shift) & drchash->l1mask][(pc >> drchash->l2shift) & drchash->l2mask];
}
inline drccodeptr drchash_get_codeptr(drchash_state *drchash, uint32_t mode, uint32_t pc)
{
	return *drchash_entry(drchash, mode, pc);
}
inline bool drchash_code_exists(drchash_state *drchash, uint32_t mode, uint32_t pc)
{
	return drchash_get_codeptr(drchash, mode, pc) != drchash->nocodeptr;
}

/* ----- labels ----- */

typedef void (*drclabel_fixup_func)(void *parameter, drccodeptr labelcodeptr);

struct drclabel
{
	drclabel * next;
	uint32_t   label;
	drccodeptr codeptr;
};

struct drclabel_list
{
	drc_cache *   cache;
	drclabel *    head;
	drcuml_block *block;      // the block being generated
};

drclabel_list *drclabel_list_alloc(drc_cache *cache);
void drclabel_block_begin(drclabel_list *list, drcuml_block *block);
// Fatal "Label %08X never defined!" for a label used but not defined.
void drclabel_block_end(drclabel_list *list, drcuml_block *block);
// The label's position; while it is still unknown and a fix-up is given, the
// fix-up gets it at drc_cache_end_codegen. Aborts the block when the cache
// has no room for a record.
drccodeptr drclabel_get_codeptr(drclabel_list *list, uint32_t label, drclabel_fixup_func fixup, void *param);
void drclabel_set_codeptr(drclabel_list *list, uint32_t label, drccodeptr codeptr);

/* ----- map variables ----- */

// Marks a map table behind generated code.
#define DRCMAP_COOKIE 0x8d3a5e17c2f06b49ull

struct drcmap_entry
{
	drcmap_entry *next;
	drccodeptr    codeptr;
	uint32_t      mapvar;    // 0-9
	uint32_t      newval;
};

// Bytes of code area per directory entry.
#define DRCMAP_CHUNK 256

struct drcmap_state
{
	drc_cache *    cache;
	uint64_t       uniquevalue;     // the table cookie
	drcmap_entry * head;
	drcmap_entry **tailptr;
	uint32_t       numvalues;
	uint32_t       mapvalue[DRCUML_MAPVAR_COUNT];
	drcuml_block * block;          // the block being generated
	drccodeptr     area;           // the start of the code area
	uint32_t *     directory;      // per chunk: the first table's cookie, as an offset from area
	uint32_t       chunks;         // entries of the directory
	uint32_t       filled;         // entries set since the cache's last flush
	uint32_t       flushes;        // the cache's flush count they belong to
	// The last position looked up, its record and its table's mask: a
	// handler recovers several variables at one position.
	drccodeptr      lastpos;
	const uint32_t *lastrecord;     // null: no record there
	uint32_t        lastmask;
	uint32_t        lastflushes;
};

// Null when the cache has no room for the state or its directory.
drcmap_state *drcmap_alloc(drc_cache *cache);
void drcmap_block_begin(drcmap_state *drcmap, drcuml_block *block);
// Writes the map table behind the block's code; aborts the block when the
// cache has no room for it.
void drcmap_block_end(drcmap_state *drcmap, drcuml_block *block);
// mapvar is the parameter value (DRCUML_MAPVAR_M0 + n). Aborts the block
// when the cache has no room for the entry.
void drcmap_set_value(drcmap_state *drcmap, drccodeptr codebase, uint32_t mapvar, uint32_t newvalue);
uint32_t drcmap_get_last_value(drcmap_state *drcmap, uint32_t mapvar);
// The value in force at a position of generated code; 0 without a table.
uint32_t drcmap_get_value(drcmap_state *drcmap, drccodeptr codebase, uint32_t mapvar);

/* ----- positions ----- */

// Records the code position of a hash, label or mapvar instruction in the
// hash table, the label list or the map; false for any other opcode.
bool drcbeut_mark_position(drchash_state *hash, drcmap_state *map, drclabel_list *labels,
                           const drcuml_instruction &inst, drccodeptr here);
