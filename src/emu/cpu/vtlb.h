// vtlb.h - the virtual TLB: a flat table of one 32-bit entry per virtual
// page of one address space, read directly by generated code.
//
// Entry: 0 when nothing is known; else the physical page address in the
// bits above the page offset (bits 12-31 with 4 KB pages) and flags in the
// low byte:
//   0x01 read   0x02 write   0x04 fetch   (1 << intention 0, 1, 2)
//   0x08 valid (set on every filled entry)
//   0x10 0x20 0x40 the same three in user mode (intentions 4, 5, 6)
//   0x80 fixed entry
// Dynamic slots are filled on demand through the CPU's translate routine
// and recycled round-robin; fixed slots are loaded by the core and each map
// a run of pages. The live slots, the table and the fixed page counts are
// saved with the machine.
#pragma once

#include <cstdint>

class running_device;

#define VTLB_FLAGS_MASK       0xff
#define VTLB_READ_ALLOWED     0x01
#define VTLB_WRITE_ALLOWED    0x02
#define VTLB_FETCH_ALLOWED    0x04
#define VTLB_FLAG_VALID       0x08
#define VTLB_USER_READ_ALLOWED  0x10
#define VTLB_USER_WRITE_ALLOWED 0x20
#define VTLB_USER_FETCH_ALLOWED 0x40
#define VTLB_FLAG_FIXED       0x80

typedef uint32_t vtlb_entry;
typedef int (*vtlb_translate_func)(running_device *device, int space, int intention, uint32_t *address);

struct vtlb_state
{
	running_device *    device;
	int                 space;
	int                 dynamic;      // dynamic slots
	int                 fixed;        // fixed slots
	int                 dynindex;     // next dynamic slot to recycle
	int                 pageshift;
	int                 addrwidth;
	vtlb_entry *        live;         // per slot: 1 + the page it maps, or 0
	int32_t *           fixedpages;   // pages of each fixed slot
	vtlb_entry *        table;        // 1 << (addrwidth - pageshift) entries
	vtlb_translate_func translate;
};
typedef vtlb_state _vtlb_state;

// In the machine's pool, registered for save states as items of the device
// (index = space).
vtlb_state *vtlb_alloc(running_device *device, int space, int fixed_entries, int dynamic_entries);
void vtlb_free(vtlb_state *vtlb);

// Nonzero when the table now allows the access.
int vtlb_fill(vtlb_state *vtlb, uint32_t address, int intention);
// Maps count pages from the page of address through fixed slot entry;
// value is the first page's physical address with its flag bits.
void vtlb_load_fixed(vtlb_state *vtlb, int entry, int count, uint32_t address, vtlb_entry value);
void vtlb_flush_dynamic(vtlb_state *vtlb);
// Every slot and page emptied, for a core that loads them all again.
void vtlb_clear(vtlb_state *vtlb);
void vtlb_flush_address(vtlb_state *vtlb, uint32_t address);
inline const vtlb_entry *vtlb_table(const vtlb_state *vtlb) { return vtlb->table; }
