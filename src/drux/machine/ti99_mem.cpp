// ti99_mem.cpp - the memory expansions of the TI-99/4 and 4A.
#include "ti99_mem.h"

#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"

namespace {

// Maps two CPU ranges, 8 KiB low and 24 KiB high, onto one shared area of words. Reset picks the
// card kind, installs the matching pair of handlers and registers any CRU control. Plain accesses
// use a fixed layout, Super AMS ones go through page registers, and banked ones add a bank offset
// that CRU writes change. Reset must have supplied the area before a RAM handler runs.
constexpr uint32_t XRAM_WORDS = 0x80000;

uint16_t *xram_base;
bool sams_map_mode;
uint32_t sams_reg[16];          // word offsets (page x 0x800)
uint32_t xram_bank;             // word offset
// Limits the bank to the size of the installed card.
uint32_t xram_bank_mask;

inline void charge(address_space *space)
{
	if (space->device != nullptr)
		cpu_adjust_remaining_cycles(space->device, -4);
}

inline void merge(uint16_t &word, uint16_t data, uint16_t mem_mask)
{
	// Only lanes set in the mask change: 0x1234 with data 0xAB00 and mask 0xFF00 becomes 0xAB34.
	word = uint16_t((word & ~mem_mask) | (data & mem_mask));
}

// Super AMS: CPU address to expansion word.
inline uint32_t sams_word(offs_t address)
{
	// The top four address bits pick the register, the rest is the place within the 4 KiB page. If
	// register 2 holds page 5, address 0x2004 gives word 0x2802.
	if (sams_map_mode)
		return sams_reg[address >> 12] + ((address & 0xfff) >> 1);
	return address >> 1;
}

void sams_cru_w(running_machine *, int offset, int data)
{
	if ((offset & 0x7f) == 1)
		sams_map_mode = data != 0;
}

uint8_t sams_mem_r(running_machine *, int offset)
{
	// The shift turns the stored word offset back into a page number. Both bytes of a word reach
	// the same register, and the sixteen repeat every 32 bytes.
	return uint8_t(sams_reg[(offset >> 1) & 0xf] >> 11);
}

void sams_mem_w(running_machine *, int offset, uint8_t data)
{
	// An 8-bit page times 0x800 words ends at word 0x7FFFF, just inside the area.
	sams_reg[(offset >> 1) & 0xf] = uint32_t(data) << 11;
}

const ti99_peb_card_handlers sams_card = { nullptr, sams_cru_w, sams_mem_r, sams_mem_w };

uint8_t myarc_cru_r(running_machine *, int)
{
	return uint8_t(xram_bank >> 14);
}

void myarc_cru_w(running_machine *, int offset, int data)
{
	const int bit = offset & 7;
	if (bit == 0)
		return;
	uint32_t bank = xram_bank;
	// CRU bit 1 is worth 0x4000 words, one 32 KiB bank, and each further bit doubles that. Bits 1
	// and 3 give 0x14000, bank 5.
	if (data)
		bank |= 1u << (bit + 13);
	else
		bank &= ~(1u << (bit + 13));
	// Bits beyond the card's size are dropped, so a 128 KiB card answers only to CRU bits 1 and 2.
	xram_bank = bank & xram_bank_mask;
}

const ti99_peb_card_handlers myarc_card = { myarc_cru_r, myarc_cru_w, nullptr, nullptr };

void install(address_space *program, space_read16_handler lr, const char *lrn, space_write16_handler lw, const char *lwn,
             space_read16_handler hr, const char *hrn, space_write16_handler hw, const char *hwn)
{
	memory_install_handler16(program, 0x2000, 0x3fff, 0, 0, lr, lrn, lw, lwn, 0);
	memory_install_handler16(program, 0xa000, 0xffff, 0, 0, hr, hrn, hw, hwn, 0);
}

} // anonymous namespace

void ti99_mem_reset(address_space *program, int kind, uint16_t *xram)
{
	xram_base = xram;
	switch (kind)
	{
		case TI99_XRAM_TI32K:
			install(program, ti99_TIxramlow_r, "ti99_TIxramlow_r", ti99_TIxramlow_w, "ti99_TIxramlow_w",
			        ti99_TIxramhigh_r, "ti99_TIxramhigh_r", ti99_TIxramhigh_w, "ti99_TIxramhigh_w");
			break;
		case TI99_XRAM_SUPERAMS:
			sams_map_mode = false;
			// Page i in register i matches the unmapped layout, so turning mapping on changes
			// nothing until a register is written.
			for (int i = 0; i < 16; i++)
				sams_reg[i] = uint32_t(i) << 11;
			install(program, ti99_sAMSxramlow_r, "ti99_sAMSxramlow_r", ti99_sAMSxramlow_w, "ti99_sAMSxramlow_w",
			        ti99_sAMSxramhigh_r, "ti99_sAMSxramhigh_r", ti99_sAMSxramhigh_w, "ti99_sAMSxramhigh_w");
			ti99_peb_set_card_handlers(0x1e00, &sams_card);
			break;
		case TI99_XRAM_FOUNDATION128:
		case TI99_XRAM_FOUNDATION512:
		case TI99_XRAM_MYARC128:
		case TI99_XRAM_MYARC512:
			xram_bank = 0;
			// The masks leave two bank bits (4 x 32 KiB) or four (16 x 32 KiB).
			xram_bank_mask = (kind == TI99_XRAM_FOUNDATION128 || kind == TI99_XRAM_MYARC128) ? 0xc000 : 0x3c000;
			install(program, ti99_myarcxramlow_r, "ti99_myarcxramlow_r", ti99_myarcxramlow_w, "ti99_myarcxramlow_w",
			        ti99_myarcxramhigh_r, "ti99_myarcxramhigh_r", ti99_myarcxramhigh_w, "ti99_myarcxramhigh_w");
			// Relies on both Foundation kinds being numbered below the Myarc ones.
			if (kind <= TI99_XRAM_FOUNDATION512)
				ti99_peb_set_card_handlers(0x1e00, &myarc_card);
			else
			{
				ti99_peb_set_card_handlers(0x1000, &myarc_card);
				ti99_peb_set_card_handlers(0x1900, &myarc_card);
			}
			break;
		default:
			install(program, ti99_nop_8_r, "ti99_nop_8_r", ti99_nop_8_w, "ti99_nop_8_w", ti99_nop_8_r, "ti99_nop_8_r",
			        ti99_nop_8_w, "ti99_nop_8_w");
			break;
	}
}

uint16_t ti99_TIxramlow_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space);
	return xram_base[offset & 0xfff];
}

void ti99_TIxramlow_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space);
	merge(xram_base[offset & 0xfff], data, mem_mask);
}

uint16_t ti99_TIxramhigh_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space);
	// The high range follows the 0x1000 low words. The remainder keeps any offset within its
	// 0x3000 words, so the area's first 32 KiB suffices.
	return xram_base[0x1000 + (offset & 0x3fff) % 0x3000];
}

void ti99_TIxramhigh_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space);
	merge(xram_base[0x1000 + (offset & 0x3fff) % 0x3000], data, mem_mask);
}

uint16_t ti99_sAMSxramlow_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space);
	// The CPU address is rebuilt because sams_word selects by its top bits: offset 0x800 becomes
	// 0x3000 and uses register 3.
	return xram_base[sams_word(0x2000 + ((offset & 0xfff) << 1)) % XRAM_WORDS];
}

void ti99_sAMSxramlow_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space);
	merge(xram_base[sams_word(0x2000 + ((offset & 0xfff) << 1)) % XRAM_WORDS], data, mem_mask);
}

uint16_t ti99_sAMSxramhigh_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space);
	// Offset 0x1000 becomes 0xC000 and uses register 12.
	return xram_base[sams_word(0xa000 + ((offset % 0x3000) << 1)) % XRAM_WORDS];
}

void ti99_sAMSxramhigh_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space);
	merge(xram_base[sams_word(0xa000 + ((offset % 0x3000) << 1)) % XRAM_WORDS], data, mem_mask);
}

uint16_t ti99_myarcxramlow_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space);
	// The low range takes the first 0x1000 words of the bank and the high range the other 0x3000,
	// so a bank switch changes both.
	return xram_base[xram_bank + (offset & 0xfff)];
}

void ti99_myarcxramlow_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space);
	merge(xram_base[xram_bank + (offset & 0xfff)], data, mem_mask);
}

uint16_t ti99_myarcxramhigh_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space);
	return xram_base[xram_bank + 0x1000 + offset % 0x3000];
}

void ti99_myarcxramhigh_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space);
	merge(xram_base[xram_bank + 0x1000 + offset % 0x3000], data, mem_mask);
}
