// memory.h - address spaces, their two-level lookup tables and the accessors.
//
// Every device that declares an address bus gets one _address_space per
// declared space. A byte address is resolved in two byte loads: the level-1
// table (2^18 entries, one per 16 KB block) either names the entry directly
// or names one of up to 64 level-2 subtables (2^14 entries each) stored
// behind it in the same array. An entry of 1-122 is host memory reached
// through its bank slot; everything above 122 is a handler call.
//
//   entry    meaning
//   0        invalid (never installed)
//   1-122    bank / RAM / ROM memory, read and written directly
//   123,124  reserved (RAM, ROM)
//   125      no-op: reads answer the unmapped value, writes vanish
//   126      unmapped: as 125, and logged when enabled
//   127      watchpoint
//   128-191  handler routines, handed out per table
//   192-255  subtable 0-63 (level 1 only)
//
// The accessors are templates over bus width and byte order, so a core that
// knows its bus may call memory_read_byte_8le and friends inline; the same
// instantiations fill each space's table of 14 routines. Host memory holds
// bus words in host byte order.
//
// The accessors' fast path. Resolving a bank entry the full way takes
// the handler record (bytestart, bytemask), the record's bankbaseptr and
// the slot it names: eight loads, four of them in one dependent chain,
// where a plain array read takes one. What pays is a shortcut per entry and
// side: fastbase holds host address minus byte address for every bank entry
// whose record maps the whole space linearly (no mirror, no mask narrower
// than the space) and whose bank has memory, and 0 otherwise (always 0 for
// handlers and for the subtable numbers 192-255). An access is then mask,
// level-1 byte, fastbase, one test, data; everything else (level-2
// subtables, handlers, mirrored or masked banks, banks without memory) goes
// the full way behind that one test, and the handler calls are out of
// line, so that a core inlines only the shortcut.
//
// How it is measured: bench/memory and bench/memdirect, built with the
// libraries' flags, run every loop once per round, alternate the loops and
// report the median of 7 rounds (a best-of-N figure and loops aligned by
// extra compiler flags had hidden half of the cost). Independent byte reads
// at scattered addresses, summed in a register, against the same loop over
// a plain array. What was found and tried:
// - The level-1 walk tested for a subtable number before it looked at
//   fastbase: one more compare and branch on every access (19 instructions
//   a read in the benchmark's loop, 17 now; the routine 12, now 10).
//   Testing fastbase first took the inline accessor from about 2.3-2.5 to
//   2.0-2.2 times the array and the routine table from about 4.0-4.4 to
//   3.2-3.4 on a loaded machine (the figures move with the load); reads
//   inside a level-2 subtable pay for it, about 4 to 5 times.
// - The loop reloads bytemask and the table pointer every read, because the
//   out-of-line path may change them; a core sees the same, so they stay.
// - A routine-table read costs an indirect call and return: the same call
//   to a routine that only reads the array costs 3.8-4.5 times the array
//   here, about what the routine table costs in all.
// - A bank switch (memory_set_bank with a cached tag) was about 112
//   instructions (callgrind, self cost per call) and "bank switch + fetch
//   from elsewhere" 4.4-7 times the plain walk. It is about 40 now:
//   - the switch saves no registers: the cache miss, the refusals, a stale
//     plan and a direct range showing the bank are out-of-line tail calls.
//     The registers a caller keeps its values in were pushed and popped
//     before, which put the walk's own chain through memory at every
//     switch;
//   - only tags in the program's read-only data (the literals drivers
//     pass) are cached, and their address alone confirms them; any other
//     is looked up by its text each time (a caller's buffer may hold
//     another tag by now). Confirming cached text byte by byte cost about
//     25 instructions a switch;
//   - each bank keeps a switch plan at its front: the two shortcut slots
//     of its entry in the one space that maps it (base minus start goes
//     into each, a slot not in use points at a dummy) and that space's
//     direct-range entry. It is rebuilt at the first switch after a bank
//     record, a bank reference or a direct-update hook changed
//     (memory_detail::bank_plans_stale); a bank in more spaces, or in one
//     with a hook, goes the full way. bank_ptr, bankd_ptr and curentry are
//     still stored at every switch.
//   The walk is a chain of dependent loads and keeps its speed when the
//   host is busy; the switch is a run of independent work and slows when
//   another thread shares the core, so the figure is about 2.3 on a quiet
//   core and 2.8-3.1 beside a busy one.
// The price of the shortcut: whatever changes a bank base or a bank record
// refreshes the shortcut of the entry in every space that maps the bank
// (memory.cpp does, in one place per change; a record or reference change
// also marks every switch plan stale); bank_ptr stays the truth that the
// full way, the direct regions and the debugger read.
#pragma once

#include "emu/addrmap.h"
#include "emu/devintrf.h"
#include "emu/forceinline.h"
#include "emu/logonce.h"

#include <cstdint>
#include <cstring>

class running_machine;
class running_device;
struct tagmap;
struct memory_block;
struct memory_bank;

typedef uint32_t offs_t;

/* ----- space numbers ----- */

enum
{
	ADDRESS_SPACE_PROGRAM = 0,
	ADDRESS_SPACE_DATA    = 1,
	ADDRESS_SPACE_IO      = 2
};

/* ----- lookup entries ----- */

typedef uint8_t lookup_entry;

enum
{
	LOOKUP_INVALID        = 0,
	LOOKUP_BANK_FIRST     = 1,
	LOOKUP_BANK_LAST      = 122,
	LOOKUP_RAM            = 123,
	LOOKUP_ROM            = 124,
	LOOKUP_NOP            = 125,
	LOOKUP_UNMAP          = 126,
	LOOKUP_WATCHPOINT     = 127,
	LOOKUP_HANDLER_FIRST  = 128,
	LOOKUP_HANDLER_LAST   = 191,
	LOOKUP_SUBTABLE_FIRST = 192,
	LOOKUP_SUBTABLE_LAST  = 255
};

#define LEVEL1_BITS      18
#define LEVEL2_BITS      14
#define LEVEL1_SIZE      (1u << LEVEL1_BITS)
#define LEVEL2_SIZE      (1u << LEVEL2_BITS)
#define LEVEL2_MASK      (LEVEL2_SIZE - 1)
#define SUBTABLE_COUNT   64
#define SUBTABLE_ALLOC   8

static_assert(LEVEL1_BITS + LEVEL2_BITS == 32, "a 32-bit byte address resolves fully");

/* ----- handler signatures ----- */

struct _address_space;
typedef struct _address_space address_space;

typedef uint8_t  (*space_read8_handler)(address_space *space, offs_t offset);
typedef void     (*space_write8_handler)(address_space *space, offs_t offset, uint8_t data);
typedef uint16_t (*space_read16_handler)(address_space *space, offs_t offset, uint16_t mem_mask);
typedef void     (*space_write16_handler)(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
typedef uint32_t (*space_read32_handler)(address_space *space, offs_t offset, uint32_t mem_mask);
typedef void     (*space_write32_handler)(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
typedef uint64_t (*space_read64_handler)(address_space *space, offs_t offset, uint64_t mem_mask);
typedef void     (*space_write64_handler)(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

typedef uint8_t  (*device_read8_handler)(running_device *device, offs_t offset);
typedef void     (*device_write8_handler)(running_device *device, offs_t offset, uint8_t data);
typedef uint16_t (*device_read16_handler)(running_device *device, offs_t offset, uint16_t mem_mask);
typedef void     (*device_write16_handler)(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
typedef uint32_t (*device_read32_handler)(running_device *device, offs_t offset, uint32_t mem_mask);
typedef void     (*device_write32_handler)(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);
typedef uint64_t (*device_read64_handler)(running_device *device, offs_t offset, uint64_t mem_mask);
typedef void     (*device_write64_handler)(running_device *device, offs_t offset, uint64_t data, uint64_t mem_mask);

// How a record's routine is called: the type of its first argument. A
// routine is always called through its own type.
enum handler_kind : uint8_t
{
	HANDLER_SPACE  = 0,   // space handler: address_space *
	HANDLER_DEVICE = 1,   // device handler: running_device *
	HANDLER_OBJECT = 2    // the memory system's own routines: void *
};

/* ----- the 14 access routines of a space ----- */

struct space_accessors
{
	uint8_t  (*read_byte)(address_space *space, offs_t byteaddress);
	uint16_t (*read_word)(address_space *space, offs_t byteaddress);
	uint16_t (*read_word_masked)(address_space *space, offs_t byteaddress, uint16_t mask);
	uint32_t (*read_dword)(address_space *space, offs_t byteaddress);
	uint32_t (*read_dword_masked)(address_space *space, offs_t byteaddress, uint32_t mask);
	uint64_t (*read_qword)(address_space *space, offs_t byteaddress);
	uint64_t (*read_qword_masked)(address_space *space, offs_t byteaddress, uint64_t mask);
	void     (*write_byte)(address_space *space, offs_t byteaddress, uint8_t data);
	void     (*write_word)(address_space *space, offs_t byteaddress, uint16_t data);
	void     (*write_word_masked)(address_space *space, offs_t byteaddress, uint16_t data, uint16_t mask);
	void     (*write_dword)(address_space *space, offs_t byteaddress, uint32_t data);
	void     (*write_dword_masked)(address_space *space, offs_t byteaddress, uint32_t data, uint32_t mask);
	void     (*write_qword)(address_space *space, offs_t byteaddress, uint64_t data);
	void     (*write_qword_masked)(address_space *space, offs_t byteaddress, uint64_t data, uint64_t mask);
};

// 8le, 8be, 16le, 16be, 32le, 32be, 64le, 64be
extern const space_accessors memory_accessors[8];

/* ----- handler records and tables ----- */

struct _handler_data
{
	genf        handler;       // routine for entries above 122
	void *      object;        // its first argument
	const char *name;          // debugger text, may be null
	genf        subhandler;    // narrower routine behind a lane stub
	void *      subobject;
	uint8_t     kind;          // handler_kind of handler
	uint8_t     subkind;       // handler_kind of subhandler
	uint8_t     subunits;      // lanes the stub serves
	uint8_t     subshift[8];   // bit position of each served lane, in unit order
	offs_t      bytestart;
	offs_t      byteend;
	offs_t      bytemask;
	uint8_t **  bankbaseptr;   // bank entries: the slot in bank_ptr
};
typedef struct _handler_data handler_data;

struct _subtable_data
{
	uint8_t  checksum_valid;
	uint32_t checksum;         // sum of the subtable's 4,096 32-bit words
	uint32_t usecount;         // level-1 slots naming it; 0 = free
};
typedef struct _subtable_data subtable_data;

struct address_table
{
	uint8_t *          table;              // level 1, then the subtables
	uint8_t            subtable_capacity;
	subtable_data *    subtable;           // SUBTABLE_COUNT records
	handler_data *     handlers[256];      // handlers[n] is records + n
	running_machine *  machine;
	// Kept in the table, so that an accessor reaches the record of an entry
	// by address arithmetic instead of a load.
	handler_data       records[256];
	// The accessors' shortcut, by entry: for a bank entry whose record maps
	// the whole space linearly (no mirror, no narrower mask) and whose bank
	// has memory, its host address minus its byte address; otherwise 0, and
	// the access goes the full way. Kept up to date by everything that
	// changes a bank base or a bank record.
	uintptr_t          fastbase[256];
};

/* ----- direct (opcode-fetch) region ----- */

struct _direct_range
{
	_direct_range *next;
	offs_t         bytestart;
	offs_t         byteend;
};
typedef struct _direct_range direct_range;

struct direct_access_data
{
	uint8_t *      raw;
	uint8_t *      decrypted;
	offs_t         bytemask;
	offs_t         bytestart;        // start 1 and end 0: empty
	offs_t         byteend;
	uint8_t        entry;
	uint32_t       generation;       // changes whenever the range or the memory behind it does
	direct_range * rangelist[256];   // per lookup entry, most recent first
	direct_range * freerangelist;
};

typedef offs_t (*direct_update_func)(address_space *space, offs_t byteaddress, direct_access_data *direct);

/* ----- the address space ----- */

struct _address_space
{
	address_space *      next;
	running_machine *    machine;
	running_device *     device;
	address_map *        map;
	const char *         name;           // null for the fourth space
	uint8_t *            readlookup;     // own read table, or the watchpoint table
	uint8_t *            writelookup;
	uint8_t *const *     bankbase;       // the machine's bank_ptr, for the accessors
	space_accessors      accessors;
	direct_access_data   direct;
	direct_update_func   directupdate;
	uint64_t             unmap;          // value of unmapped and no-op reads
	offs_t               addrmask;
	offs_t               bytemask;
	offs_t               logaddrmask;
	offs_t               logbytemask;
	uint8_t              spacenum;
	uint8_t              endianness;
	int8_t               ashift;
	uint8_t              abits;
	uint8_t              dbits;
	uint8_t              addrchars;
	uint8_t              logaddrchars;
	uint8_t              debugger_access;
	uint8_t              log_unmap;
	uint8_t              unmap_range_shift;   // log2 of the bytes of one logged range
	uint64_t *           unmap_logged;        // a bit per range and direction logged, null before the first line
	address_table        read;
	address_table        write;
};

/* ----- banks ----- */

#define BANK_MAX_ENTRIES  4096
#define BANK_ENTRY_NONE   4096   // curentry before any entry is selected

struct _bank_reference
{
	_bank_reference * next;
	address_space *   space;
};
typedef struct _bank_reference bank_reference;

// A shortcut a switch rewrites: the slot of address_table::fastbase and
// the byte address its record starts at.
struct bank_fast_slot
{
	uintptr_t * slot;
	offs_t      bytestart;
};
#define BANK_FAST_SLOTS     2      // a read and a write record in one space
#define BANK_PLAN_READY     0      // plan: fast and direct hold
#define BANK_PLAN_STALE     1      // ... rebuilt at the next switch
#define BANK_PLAN_FULL      2      // ... too much for a plan: every switch goes the full way

// One per bank, in one cleared allocation with its tag and name behind it.
// Anonymous banks (RAM and ROM ranges) have tags starting with "~". What a
// switch reads and writes comes first: the switch plan, for the usual bank
// mapped in one space, is the shortcuts to rewrite (a slot not in use
// points at unused) and the direct range to empty, so that a switch is
// a few straight stores and touches few lines.
struct memory_bank
{
	memory_bank *    next;            // next in banklist (newest first)
	uint8_t          index;           // lookup entry 1..122
	uint8_t          read;            // some space maps it for reading
	uint8_t          write;           // ... for writing
	uint8_t          plan;            // BANK_PLAN_READY, _STALE or _FULL
	bank_fast_slot   fast[BANK_FAST_SLOTS];   // the linear shortcuts of the bank's entry
	direct_access_data *direct;       // the direct range of the space
	uintptr_t        unused;          // where a slot not in use points; 0, never an entry
	uint16_t         curentry;        // BANK_ENTRY_NONE until selected
	uintptr_t        handler;         // the entry number, as its mappings install it
	bank_reference * references;      // spaces that map it, in first-mapping order
	offs_t           bytestart;       // range of the mapping that created it
	offs_t           byteend;
	void *           entry[BANK_MAX_ENTRIES];    // raw bases
	void *           entryd[BANK_MAX_ENTRIES];   // decrypted bases
	const char *     name;            // "Bank '%s'" or "Internal bank #%d"
	const char *     tag;
	log_once         unconfigured;    // causes 0 and 1: read or written before it had memory
};

/* ----- backing memory ----- */

// One per piece of backing memory; allocated data follows the record.
struct memory_block
{
	memory_block *  next;            // next in memory_block_list (newest first)
	address_space * space;
	uint8_t         isallocated;
	offs_t          bytestart;
	offs_t          byteend;
	uint8_t *       data;
};

/* ----- per-machine data ----- */

// Banks by the address of the tag text callers pass, so that a driver
// switching a bank does not hash its tag every time. Only tags in the
// program's read-only data (the literals drivers pass) are kept, since
// their text cannot change: the address alone confirms them. Any other
// tag (a caller's buffer may hold another tag by now) is looked up by its
// text every time.
#define BANK_TAG_CACHE_SIZE  16

struct bank_tag_cache_entry
{
	const char *  tag;
	memory_bank * bank;
};

struct _memory_private
{
	_memory_private();
	~_memory_private();

	uint8_t         initialized;
	address_space * spacelist;
	uint8_t *       bank_ptr[128];     // raw bases, by lookup entry
	uint8_t *       bankd_ptr[128];    // decrypted bases; null = raw
	memory_block *  memory_block_list;
	tagmap *        bankmap;
	memory_bank *   banklist;
	uint8_t         banknext;
	tagmap *        sharemap;          // share tag -> memory; all ones = none yet
	uint8_t *       wptable;           // all LOOKUP_WATCHPOINT
	bank_tag_cache_entry banktagcache[BANK_TAG_CACHE_SIZE];
};
typedef struct _memory_private memory_private;

/* ----- start and exit ----- */

void memory_init(running_machine *machine);
void memory_exit(running_machine *machine);

// The space of a device, or null.
inline address_space *device_get_space(running_device *device, int spacenum)
{
	return static_cast<address_space *>(device->space[spacenum]);
}

/* ----- address conversions ----- */

inline offs_t memory_address_to_byte(const address_space *space, offs_t address)
{
	return space->ashift < 0 ? address << -space->ashift : address >> space->ashift;
}
// As a range end: the last byte of the last unit is included.
inline offs_t memory_address_to_byte_end(const address_space *space, offs_t address)
{
	return space->ashift < 0 ? (address << -space->ashift) | ((offs_t(1) << -space->ashift) - 1)
	                         : address >> space->ashift;
}
inline offs_t memory_byte_to_address(const address_space *space, offs_t byteaddress)
{
	return space->ashift < 0 ? byteaddress >> -space->ashift : byteaddress << space->ashift;
}

/* ----- filling the tables ----- */

// The direction arguments of the table operations.
enum memory_direction
{
	MEMORY_READ  = 0,
	MEMORY_WRITE = 1
};

// Installs one range (space units) on one side (a memory_direction).
// handler is either a lookup entry number 0..127 (cast to genf) or a
// routine; object and name are kept for routines. The routine is a space
// handler when object is the space, a device handler otherwise.
void space_map_range(address_space *space, int direction, int handlerbits, int handlerunitmask, offs_t addrstart,
                     offs_t addrend, offs_t addrmask, offs_t addrmirror, genf handler, void *object,
                     const char *name);
inline genf memory_static_handler(uint32_t entry)
{
	return reinterpret_cast<genf>(uintptr_t(entry));
}

// The entry of a byte address and the widest run around it with the same
// entry within one mirror copy of the entry's record.
uint8_t table_find_range(const address_table *tabledata, offs_t byteaddress, offs_t *outstart, offs_t *outend);

/* ----- installing handlers ----- */

// A null routine leaves that side alone. They return the host memory behind
// the range, or null.
void *memory_install_handler8(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask,
                              offs_t addrmirror, space_read8_handler rhandler, const char *rname,
                              space_write8_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_handler16(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask,
                               offs_t addrmirror, space_read16_handler rhandler, const char *rname,
                               space_write16_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_handler32(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask,
                               offs_t addrmirror, space_read32_handler rhandler, const char *rname,
                               space_write32_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_handler64(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask,
                               offs_t addrmirror, space_read64_handler rhandler, const char *rname,
                               space_write64_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_device_handler8(address_space *space, running_device *device, offs_t addrstart,
                                     offs_t addrend, offs_t addrmask, offs_t addrmirror,
                                     device_read8_handler rhandler, const char *rname,
                                     device_write8_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_device_handler16(address_space *space, running_device *device, offs_t addrstart,
                                      offs_t addrend, offs_t addrmask, offs_t addrmirror,
                                      device_read16_handler rhandler, const char *rname,
                                      device_write16_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_device_handler32(address_space *space, running_device *device, offs_t addrstart,
                                      offs_t addrend, offs_t addrmask, offs_t addrmirror,
                                      device_read32_handler rhandler, const char *rname,
                                      device_write32_handler whandler, const char *wname, int handlerunitmask);
void *memory_install_device_handler64(address_space *space, running_device *device, offs_t addrstart,
                                      offs_t addrend, offs_t addrmask, offs_t addrmirror,
                                      device_read64_handler rhandler, const char *rname,
                                      device_write64_handler whandler, const char *wname, int handlerunitmask);
// Static entries 1..127 at the data width; 0 leaves that side alone.
void *memory_install_handler(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask,
                             offs_t addrmirror, uint32_t rentry, uint32_t wentry);
void memory_unmap_range(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                        int read, int write, int quiet);

/* ----- RAM, banks and ports ----- */

// RAM on the flagged sides through an anonymous bank; with a base pointer
// the bank points there, otherwise at the memory already behind the range.
void *memory_install_ram(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                         int read, int write, void *baseptr);
// Banks by tag, created on first use; a null tag leaves that side alone.
void memory_install_bank(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                         const char *rtag, const char *wtag);
// Input ports by tag: every address of the range answers the port's value.
void memory_install_port(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                         const char *rtag, const char *wtag);

/* ----- driver operations on banks ----- */

// Entries first .. first + count - 1 get base, base + stride, ...
void memory_configure_bank(running_machine *machine, const char *tag, int startentry, int numentries, void *base,
                           offs_t stride);
void memory_configure_bank_decrypted(running_machine *machine, const char *tag, int startentry, int numentries,
                                     void *base, offs_t stride);
// Selects an entry; every space mapping the bank sees it at once.
void memory_set_bank(running_machine *machine, const char *tag, int entrynum);
int memory_get_bank(running_machine *machine, const char *tag);
// Points the bank at base directly, without an entry.
void memory_set_bankptr(running_machine *machine, const char *tag, void *base);

/* ----- accessors ----- */

namespace memory_detail {

// Handler routines by first argument type A and bus word type T.
template<class A, class T> struct handler_types
{
	typedef T (*read)(A *object, offs_t offset, T mem_mask);
	typedef void (*write)(A *object, offs_t offset, T data, T mem_mask);
};
template<class A> struct handler_types<A, uint8_t>
{
	typedef uint8_t (*read)(A *object, offs_t offset);
	typedef void (*write)(A *object, offs_t offset, uint8_t data);
};

template<class A, class T>
inline T call_read_as(genf routine, void *object, offs_t offset, T mem_mask)
{
	const auto f = reinterpret_cast<typename handler_types<A, T>::read>(routine);
	if constexpr (sizeof(T) == 1)
	{
		(void)mem_mask;
		return f(static_cast<A *>(object), offset);
	}
	else
		return f(static_cast<A *>(object), offset, mem_mask);
}

template<class A, class T>
inline void call_write_as(genf routine, void *object, offs_t offset, T data, T mem_mask)
{
	const auto f = reinterpret_cast<typename handler_types<A, T>::write>(routine);
	if constexpr (sizeof(T) == 1)
	{
		(void)mem_mask;
		f(static_cast<A *>(object), offset, data);
	}
	else
		f(static_cast<A *>(object), offset, data, mem_mask);
}

// Calls a routine of a handler_kind through its own type.
template<class T>
inline T call_read(uint8_t kind, genf routine, void *object, offs_t offset, T mem_mask)
{
	if (kind == HANDLER_SPACE)
		return call_read_as<address_space, T>(routine, object, offset, mem_mask);
	if (kind == HANDLER_DEVICE)
		return call_read_as<running_device, T>(routine, object, offset, mem_mask);
	return call_read_as<void, T>(routine, object, offset, mem_mask);
}

template<class T>
inline void call_write(uint8_t kind, genf routine, void *object, offs_t offset, T data, T mem_mask)
{
	if (kind == HANDLER_SPACE)
		call_write_as<address_space, T>(routine, object, offset, data, mem_mask);
	else if (kind == HANDLER_DEVICE)
		call_write_as<running_device, T>(routine, object, offset, data, mem_mask);
	else
		call_write_as<void, T>(routine, object, offset, data, mem_mask);
}

template<class T> constexpr int bus_shift() { return sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3; }

inline size_t lookup(const uint8_t *table, offs_t byteaddress)
{
	size_t entry = table[byteaddress >> LEVEL2_BITS];
	if (__builtin_expect(entry >= LOOKUP_SUBTABLE_FIRST, 0))
		entry = table[LEVEL1_SIZE + ((entry - LOOKUP_SUBTABLE_FIRST) << LEVEL2_BITS) + (byteaddress & LEVEL2_MASK)];
	return entry;
}

// An access to a bank entry whose bank has no memory yet: logged once a bank
// and direction; the read answers the space's unmapped value, the write is
// dropped.
__attribute__((cold, noinline)) void unconfigured_bank(const address_space *space, int direction, unsigned entry);
// Every bank's switch plan is rebuilt at its next switch (after a bank
// record, a bank reference or a direct-update hook changed).
void bank_plans_stale(running_machine *machine);

// Stores data under mem_mask into the host bus word at where.
template<class T>
inline void host_store(uint8_t *where, T data, T mem_mask)
{
	if (mem_mask != T(~T(0)))
	{
		T old;
		std::memcpy(&old, where, sizeof(T));
		data = T((old & ~mem_mask) | (data & mem_mask));
	}
	std::memcpy(where, &data, sizeof(T));
}

// A bank entry the shortcut does not serve: mirrored or masked ranges, and
// banks without memory. The base is the entry's slot of bank_ptr (the one
// its record's bankbaseptr names).
template<class T>
inline T bank_read(address_space *space, unsigned entry, offs_t byteaddress)
{
	const handler_data *h = &space->read.records[entry];
	const uint8_t *base = space->bankbase[entry];
	if (__builtin_expect(base == nullptr, 0))
	{
		unconfigured_bank(space, 0, entry);
		return T(space->unmap);
	}
	const offs_t offset = (byteaddress - h->bytestart) & h->bytemask;
	T value;
	std::memcpy(&value, base + (offset & ~offs_t(sizeof(T) - 1)), sizeof(T));
	return value;
}

template<class T>
inline void bank_write(address_space *space, unsigned entry, offs_t byteaddress, T data, T mem_mask)
{
	const handler_data *h = &space->write.records[entry];
	uint8_t *base = space->bankbase[entry];
	if (__builtin_expect(base == nullptr, 0))
	{
		unconfigured_bank(space, 1, entry);
		return;
	}
	const offs_t offset = (byteaddress - h->bytestart) & h->bytemask;
	host_store<T>(base + (offset & ~offs_t(sizeof(T) - 1)), data, mem_mask);
}

// The access of a bus word whose entry has no shortcut: other bank entries
// and handlers (with the offset in bus units and the mask). Out of line:
// the accessors inline only their shortcut.
template<class T>
__attribute__((noinline)) T entry_read(address_space *space, size_t entry, offs_t byteaddress, T mem_mask)
{
	if (entry <= LOOKUP_BANK_LAST)
		return bank_read<T>(space, entry, byteaddress);
	const handler_data *h = &space->read.records[entry];
	const offs_t offset = ((byteaddress - h->bytestart) & h->bytemask) >> bus_shift<T>();
	return call_read<T>(h->kind, h->handler, h->object, offset, mem_mask);
}

template<class T>
__attribute__((noinline)) void entry_write(address_space *space, size_t entry, offs_t byteaddress, T data,
                                           T mem_mask)
{
	if (entry <= LOOKUP_BANK_LAST)
		return bank_write<T>(space, entry, byteaddress, data, mem_mask);
	const handler_data *h = &space->write.records[entry];
	const offs_t offset = ((byteaddress - h->bytestart) & h->bytemask) >> bus_shift<T>();
	call_write<T>(h->kind, h->handler, h->object, offset, data, mem_mask);
}

// Host address of byte address a (masked, aligned as the access needs) of
// a shortcut entry.
DRUX_ALWAYS_INLINE inline uint8_t *fast_host(uintptr_t fastbase, offs_t a)
{
	return reinterpret_cast<uint8_t *>(fastbase + a);
}

// The masked byte address, its entry in a lookup table and the entry's
// shortcut (0 for none) on one side.
struct resolved
{
	offs_t    byteaddress;
	size_t    entry;
	uintptr_t fastbase;
};

// The shortcut of the level-1 entry comes first: a subtable number has
// none, so the level-2 step waits behind the one test the fast path makes.
// Always inline: in a CPU core's large execute routine the compiler stopped
// inlining it into some accesses, which then called it for the shortcut.
DRUX_ALWAYS_INLINE inline resolved resolve(const address_space *space, const uint8_t *table,
                                                      const address_table &side, offs_t byteaddress)
{
	byteaddress &= space->bytemask;
	size_t entry = table[byteaddress >> LEVEL2_BITS];
	uintptr_t fastbase = side.fastbase[entry];
	if (__builtin_expect(fastbase == 0, 0) && entry >= LOOKUP_SUBTABLE_FIRST)
	{
		entry = table[LEVEL1_SIZE + ((entry - LOOKUP_SUBTABLE_FIRST) << LEVEL2_BITS) + (byteaddress & LEVEL2_MASK)];
		fastbase = side.fastbase[entry];
	}
	return { byteaddress, entry, fastbase };
}

// One bus-width read through a level-1 table and a handler set. A bank
// entry with a shortcut (fastbase, host address minus byte address) is one
// add and one load away; everything else goes the full way.
template<class T>
inline T bus_read(address_space *space, const uint8_t *table, offs_t byteaddress, T mem_mask)
{
	const resolved r = resolve(space, table, space->read, byteaddress);
	if (__builtin_expect(r.fastbase != 0, 1))
	{
		T value;
		std::memcpy(&value, fast_host(r.fastbase, r.byteaddress & ~offs_t(sizeof(T) - 1)), sizeof(T));
		return value;
	}
	return entry_read<T>(space, r.entry, r.byteaddress, mem_mask);
}

template<class T>
inline void bus_write(address_space *space, const uint8_t *table, offs_t byteaddress, T data, T mem_mask)
{
	const resolved r = resolve(space, table, space->write, byteaddress);
	if (__builtin_expect(r.fastbase != 0, 1))
		host_store<T>(fast_host(r.fastbase, r.byteaddress & ~offs_t(sizeof(T) - 1)), data, mem_mask);
	else
		entry_write<T>(space, r.entry, r.byteaddress, data, mem_mask);
}

// Host words hold bus words in host byte order: on a little-endian host
// the lane of a W-wide access inside a B-wide bus word is W bytes of host
// memory of their own, which the shortcut reads and writes directly.
constexpr bool host_little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

template<class B, int Big, class W>
inline offs_t lane_host_offset(offs_t a)
{
	return (a & ~offs_t(sizeof(W) - 1)) ^ offs_t(Big ? sizeof(B) - sizeof(W) : 0);
}

template<class B, int Big, class W>
inline int lane_shift(offs_t address)
{
	const offs_t lane = address & (sizeof(B) - 1) & ~offs_t(sizeof(W) - 1);
	return 8 * int(Big ? sizeof(B) - sizeof(W) - lane : lane);
}

template<class B, int Big, class W>
inline W lane_read(address_space *space, offs_t address, W mask)
{
	const int shift = lane_shift<B, Big, W>(address);
	if constexpr (host_little_endian)
	{
		const resolved r = resolve(space, space->readlookup, space->read, address);
		if (__builtin_expect(r.fastbase != 0, 1))
		{
			W value;
			std::memcpy(&value, fast_host(r.fastbase, lane_host_offset<B, Big, W>(r.byteaddress)), sizeof(W));
			return value;
		}
		return W(entry_read<B>(space, r.entry, r.byteaddress, B(B(mask) << shift)) >> shift);
	}
	else
		return W(bus_read<B>(space, space->readlookup, address, B(B(mask) << shift)) >> shift);
}

template<class B, int Big, class W>
inline void lane_write(address_space *space, offs_t address, W data, W mask)
{
	const int shift = lane_shift<B, Big, W>(address);
	if constexpr (host_little_endian)
	{
		const resolved r = resolve(space, space->writelookup, space->write, address);
		if (__builtin_expect(r.fastbase != 0, 1))
			host_store<W>(fast_host(r.fastbase, lane_host_offset<B, Big, W>(r.byteaddress)), data, mask);
		else
			entry_write<B>(space, r.entry, r.byteaddress, B(B(data) << shift), B(B(mask) << shift));
	}
	else
		bus_write<B>(space, space->writelookup, address, B(B(data) << shift), B(B(mask) << shift));
}

// An access of width W on a bus of type B: native, lane or parts.
template<class B, int Big, class W>
inline W read(address_space *space, offs_t address, W mask)
{
	if constexpr (sizeof(W) == sizeof(B))
		return bus_read<B>(space, space->readlookup, address, mask);
	else if constexpr (sizeof(W) < sizeof(B))
		return lane_read<B, Big, W>(space, address, mask);
	else
	{
		// the table is read again for each part: a handler of an earlier
		// part may have remapped and moved it
		constexpr int parts = sizeof(W) / sizeof(B);
		W result = 0;
		for (int i = 0; i < parts; i++)
		{
			const int shift = 8 * int(sizeof(B)) * (Big ? parts - 1 - i : i);
			const B partmask = B(mask >> shift);
			if (partmask != 0)
				result |= W(bus_read<B>(space, space->readlookup, address + offs_t(i * sizeof(B)), partmask)) << shift;
		}
		return result;
	}
}

template<class B, int Big, class W>
inline void write(address_space *space, offs_t address, W data, W mask)
{
	if constexpr (sizeof(W) == sizeof(B))
		bus_write<B>(space, space->writelookup, address, data, mask);
	else if constexpr (sizeof(W) < sizeof(B))
		lane_write<B, Big, W>(space, address, data, mask);
	else
	{
		constexpr int parts = sizeof(W) / sizeof(B);
		for (int i = 0; i < parts; i++)
		{
			const int shift = 8 * int(sizeof(B)) * (Big ? parts - 1 - i : i);
			const B partmask = B(mask >> shift);
			if (partmask != 0)
			{
				// an 8-bit bus has no mask: a touched byte is written whole
				const B partbusmask = sizeof(B) == 1 ? B(~B(0)) : partmask;
				bus_write<B>(space, space->writelookup, address + offs_t(i * sizeof(B)), B(data >> shift), partbusmask);
			}
		}
	}
}

} // namespace memory_detail

#define MEMORY_DEFINE_ACCESSORS(bits, suffix, B, Big) \
	inline uint8_t memory_read_byte_##bits##suffix(address_space *s, offs_t a) \
	{ return memory_detail::read<B, Big, uint8_t>(s, a, 0xff); } \
	inline uint16_t memory_read_word_##bits##suffix(address_space *s, offs_t a) \
	{ return memory_detail::read<B, Big, uint16_t>(s, a, 0xffff); } \
	inline uint16_t memory_read_word_masked_##bits##suffix(address_space *s, offs_t a, uint16_t m) \
	{ return memory_detail::read<B, Big, uint16_t>(s, a, m); } \
	inline uint32_t memory_read_dword_##bits##suffix(address_space *s, offs_t a) \
	{ return memory_detail::read<B, Big, uint32_t>(s, a, 0xffffffffu); } \
	inline uint32_t memory_read_dword_masked_##bits##suffix(address_space *s, offs_t a, uint32_t m) \
	{ return memory_detail::read<B, Big, uint32_t>(s, a, m); } \
	inline uint64_t memory_read_qword_##bits##suffix(address_space *s, offs_t a) \
	{ return memory_detail::read<B, Big, uint64_t>(s, a, ~uint64_t(0)); } \
	inline uint64_t memory_read_qword_masked_##bits##suffix(address_space *s, offs_t a, uint64_t m) \
	{ return memory_detail::read<B, Big, uint64_t>(s, a, m); } \
	inline void memory_write_byte_##bits##suffix(address_space *s, offs_t a, uint8_t d) \
	{ memory_detail::write<B, Big, uint8_t>(s, a, d, 0xff); } \
	inline void memory_write_word_##bits##suffix(address_space *s, offs_t a, uint16_t d) \
	{ memory_detail::write<B, Big, uint16_t>(s, a, d, 0xffff); } \
	inline void memory_write_word_masked_##bits##suffix(address_space *s, offs_t a, uint16_t d, uint16_t m) \
	{ memory_detail::write<B, Big, uint16_t>(s, a, d, m); } \
	inline void memory_write_dword_##bits##suffix(address_space *s, offs_t a, uint32_t d) \
	{ memory_detail::write<B, Big, uint32_t>(s, a, d, 0xffffffffu); } \
	inline void memory_write_dword_masked_##bits##suffix(address_space *s, offs_t a, uint32_t d, uint32_t m) \
	{ memory_detail::write<B, Big, uint32_t>(s, a, d, m); } \
	inline void memory_write_qword_##bits##suffix(address_space *s, offs_t a, uint64_t d) \
	{ memory_detail::write<B, Big, uint64_t>(s, a, d, ~uint64_t(0)); } \
	inline void memory_write_qword_masked_##bits##suffix(address_space *s, offs_t a, uint64_t d, uint64_t m) \
	{ memory_detail::write<B, Big, uint64_t>(s, a, d, m); }

MEMORY_DEFINE_ACCESSORS(8, le, uint8_t, 0)
MEMORY_DEFINE_ACCESSORS(8, be, uint8_t, 1)
MEMORY_DEFINE_ACCESSORS(16, le, uint16_t, 0)
MEMORY_DEFINE_ACCESSORS(16, be, uint16_t, 1)
MEMORY_DEFINE_ACCESSORS(32, le, uint32_t, 0)
MEMORY_DEFINE_ACCESSORS(32, be, uint32_t, 1)
MEMORY_DEFINE_ACCESSORS(64, le, uint64_t, 0)
MEMORY_DEFINE_ACCESSORS(64, be, uint64_t, 1)

#undef MEMORY_DEFINE_ACCESSORS
