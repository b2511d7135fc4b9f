// msx_slot.h - the MSX slot and subslot model: the slot types' descriptors,
// the per-slot state, the machine layouts and the page mapping onto the
// Z80's eight 8 KB windows.
//
// A page (16 KB) shows one of 4 x 4 slot positions, chosen by the primary
// slot register (8255 port A) and the secondary register of that primary
// slot (0xFFFF, read back complemented). Every position holds a slot_state
// of some type; a type's map routine points the page's two CPU windows at
// its memory, and CPU writes reach the type through its memory kind.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;

/* ----- slot types ----- */

enum
{
	SLOT_EMPTY = 0,
	SLOT_MSXDOS2,
	SLOT_KONAMI_SCC,
	SLOT_KONAMI,
	SLOT_ASCII8,
	SLOT_ASCII16,
	SLOT_GAMEMASTER2,
	SLOT_ASCII8_SRAM,
	SLOT_ASCII16_SRAM,
	SLOT_RTYPE,
	SLOT_MAJUTSUSHI,
	SLOT_FMPAC,
	SLOT_SUPERLOADRUNNER,
	SLOT_SYNTHESIZER,
	SLOT_CROSS_BLAIM,
	SLOT_DISK_ROM,
	SLOT_KOREAN_80IN1,
	SLOT_KOREAN_126IN1,
	SLOT_KOREAN_90IN1,
	SLOT_SOUNDCARTRIDGE,
	SLOT_ROM,
	SLOT_RAM,
	SLOT_RAM_MM,
	SLOT_CARTRIDGE1,
	SLOT_CARTRIDGE2,
	SLOT_DISK_ROM2,
	SLOT_LAST_TYPE = SLOT_DISK_ROM2
};

enum
{
	MEMKIND_NONE = 0,      // writes ignored
	MEMKIND_RAM = 1,       // stored through the page's RAM pointer
	MEMKIND_HANDLER = 2    // passed to the type's write routine
};

// The state of one slot instance, zeroed when created.
struct slot_state
{
	int32_t type;
	int32_t start_page;   // the page the state was created for
	int32_t bank_mask;    // number of banks minus 1
	int32_t banks[4];     // the mapper's bank registers
	int32_t size;         // bytes of mem
	uint8_t *mem;         // ROM image or RAM
	const char *sram_file;   // base name of the battery-RAM file
	union
	{
		int32_t scc_active;
		struct
		{
			int32_t active;
			int32_t ram_mode;
			int32_t banks_saved[4];
			int32_t mode;
			uint8_t *ram;
			int32_t scc_active;
			int32_t sccp_active;
		} sound;
		struct
		{
			uint8_t *mem;
			int32_t sram_active;
			int32_t sram_select;
			int32_t sram_empty_mask;
			int32_t sram_size;
		} sram;
		struct
		{
			uint8_t *sram;
			int32_t sram_support;
			int32_t sram_active;
			int32_t opll_active;
			uint8_t sram_regs[2];
			uint8_t bank_regs[2];
		} fmpac;
		struct
		{
			int32_t active;
			uint8_t status;
			uint8_t side;
			uint8_t drive;
		} disk;
		uint8_t raw[64];
	} u;
};

typedef int (*msx_slot_init_func)(running_machine *machine, slot_state *state, int page, uint8_t *mem, int size);
typedef void (*msx_slot_reset_func)(running_machine *machine, slot_state *state);
typedef void (*msx_slot_map_func)(running_machine *machine, slot_state *state, int page);
typedef void (*msx_slot_write_func)(running_machine *machine, slot_state *state, uint16_t addr, uint8_t data);
typedef int (*msx_slot_sram_func)(running_machine *machine, slot_state *state);

// A slot type; msx_slot_list holds one per type number.
struct msx_slot_type_info
{
	int32_t slot_type;
	int32_t mem_kind;
	char name[32];
	msx_slot_init_func init;
	msx_slot_reset_func reset;
	msx_slot_map_func map;
	msx_slot_write_func write;        // null: none
	msx_slot_sram_func load_sram;     // null: none; 0 success
	msx_slot_sram_func save_sram;
};

// Indexed by type number: SLOT_LAST_TYPE + 1 entries.
extern const msx_slot_type_info *const msx_slot_list[SLOT_LAST_TYPE + 1];

// The built-in types (msx_slot.cpp).
extern const msx_slot_type_info msx_slot_empty_type;
extern const msx_slot_type_info msx_slot_rom_type;
extern const msx_slot_type_info msx_slot_ram_type;
extern const msx_slot_type_info msx_slot_ram_mm_type;
extern const msx_slot_type_info msx_slot_cartridge1_type;
extern const msx_slot_type_info msx_slot_cartridge2_type;

// The cartridge and disk types (msx_cart.cpp, msx_disk.cpp).
extern const msx_slot_type_info msx_slot_msxdos2_type;
extern const msx_slot_type_info msx_slot_konami_scc_type;
extern const msx_slot_type_info msx_slot_konami_type;
extern const msx_slot_type_info msx_slot_ascii8_type;
extern const msx_slot_type_info msx_slot_ascii16_type;
extern const msx_slot_type_info msx_slot_gamemaster2_type;
extern const msx_slot_type_info msx_slot_ascii8_sram_type;
extern const msx_slot_type_info msx_slot_ascii16_sram_type;
extern const msx_slot_type_info msx_slot_rtype_type;
extern const msx_slot_type_info msx_slot_majutsushi_type;
extern const msx_slot_type_info msx_slot_fmpac_type;
extern const msx_slot_type_info msx_slot_superloadrunner_type;
extern const msx_slot_type_info msx_slot_synthesizer_type;
extern const msx_slot_type_info msx_slot_cross_blaim_type;
extern const msx_slot_type_info msx_slot_disk_rom_type;
extern const msx_slot_type_info msx_slot_korean_80in1_type;
extern const msx_slot_type_info msx_slot_korean_126in1_type;
extern const msx_slot_type_info msx_slot_korean_90in1_type;
extern const msx_slot_type_info msx_slot_soundcartridge_type;
extern const msx_slot_type_info msx_slot_disk_rom2_type;

/* ----- layouts ----- */

enum
{
	MSX_LAYOUT_SLOT = 0,
	MSX_LAYOUT_KANJI = 1,
	MSX_LAYOUT_RAMIO_BITS = 2,
	MSX_LAYOUT_END = 3
};

struct msx_layout_entry
{
	int32_t kind;
	int32_t slot_type;
	int32_t primary;
	int32_t secondary;   // non-zero marks the primary slot expanded
	int32_t page;
	int32_t extent;      // pages filled from page on
	int32_t size;        // bytes given to the type's init
	int32_t option;      // ROM offset in "maincpu"; kanji offset; mapper read bits
};

struct msx_driver_entry
{
	char name[12];
	const msx_layout_entry *layout;
};

// Ended by an entry with an empty name (msx_layout.cpp).
extern const msx_driver_entry msx_driver_list[];

/* ----- the model ----- */

void msx_memory_init(running_machine *machine);
void msx_page_map(running_machine *machine, int page);
void msx_map_all_pages(running_machine *machine);
void msx_cpu_setbank(running_machine *machine, int window, uint8_t *mem);
void msx_slot_reset(running_machine *machine);

// Pages 0-3 that show this state now.
bool msx_slot_shown(running_machine *machine, const slot_state *state, int page);

// A cartridge of "cart1" (index 0) or "cart2" (1) loaded while the machine
// runs goes into the layout's placeholder positions; at unload the
// positions get the empty slot back. Both remap every page; the insert
// first puts the cartridge's registers to their power-on values.
void msx_slot_cart_insert(running_machine *machine, int index, slot_state *state);
void msx_slot_cart_remove(running_machine *machine, int index);

// The empty page: 16 KB of 0xFF.
uint8_t *msx_empty_page(running_machine *machine);

uint8_t msx_sec_slot_r(address_space *space, offs_t offset);
void msx_sec_slot_w(address_space *space, offs_t offset, uint8_t data);
uint8_t msx_ram_mapper_r(address_space *space, offs_t offset);
void msx_ram_mapper_w(address_space *space, offs_t offset, uint8_t data);

void msx_page0_w(address_space *space, offs_t offset, uint8_t data);
void msx_page0_1_w(address_space *space, offs_t offset, uint8_t data);
void msx_page1_w(address_space *space, offs_t offset, uint8_t data);
void msx_page1_1_w(address_space *space, offs_t offset, uint8_t data);
void msx_page1_2_w(address_space *space, offs_t offset, uint8_t data);
void msx_page2_w(address_space *space, offs_t offset, uint8_t data);
void msx_page2_1_w(address_space *space, offs_t offset, uint8_t data);
void msx_page2_2_w(address_space *space, offs_t offset, uint8_t data);
void msx_page2_3_w(address_space *space, offs_t offset, uint8_t data);
void msx_page3_w(address_space *space, offs_t offset, uint8_t data);
void msx_page3_1_w(address_space *space, offs_t offset, uint8_t data);
