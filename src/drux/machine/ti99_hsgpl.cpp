// ti99_hsgpl.cpp - the HSGPL card.
#include "ti99_hsgpl.h"

#include "drux/drivers/ti99_4x.h"
#include "drux/machine/at29040.h"
#include "drux/machine/ti99_peb.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"

namespace {

// Emulates a card whose flash and RAM are reached through GROM ports with one auto-incrementing
// address, and through the cartridge space. A GROM access also latches its port number, and the
// cartridge handlers use that port together with their own bank to find a word. The CRU latch
// decides which RAM overlays the flash, whether writes are stored, and which DSR page shows. Init
// must bind the region before the memory handlers have anything to serve; reset then clears the
// latches and registers the card. Flash contents are loaded from and saved to one file.
constexpr const char *MEMCARD_NAME = "hsgpl.nv";
constexpr int CRU_BASE = 0x1b00;
// Chips in file order and their place in region "hsgpl".
constexpr int FILE_ORDER[4] = { 3, 0, 1, 2 };
// Indexed by chip number, not by file position. Chip 3 lies at 0, so FILE_ORDER walks the region
// upwards in 512 KiB steps.
constexpr uint32_t CHIP_OFFSET[4] = { 0x080000, 0x100000, 0x180000, 0x000000 };

// Bits 3-8 are not named here; together they form the DSR page in hsgpl_dsr_r.
enum
{
	CRU_GRAM = 1 << 1,
	CRU_BANK_MODE = 1 << 2,
	CRU_ACTIVE = 1 << 9,
	CRU_WRITE = 1 << 10,
	CRU_TOP_RAM = 1 << 14,
	CRU_RAM6 = 1 << 15
};

uint8_t *hsgpl_region;
uint8_t *hsgpl_gram;
uint8_t *hsgpl_ram6;

uint16_t hsgpl_grom_address;
// False means the next address byte is the high one. Using one direction clears the other's flag,
// and a data access clears both.
bool hsgpl_raddr_lsb, hsgpl_waddr_lsb;
// Set by GROM accesses, on the address port too, and read by the cartridge handlers.
int hsgpl_port;
int hsgpl_rom6_bank;
uint16_t hsgpl_cru;

void bind_chips()
{
	for (int chip = 0; chip < 4; chip++)
		at29040_set_memory(chip, hsgpl_region + CHIP_OFFSET[chip]);
}

// The port's memory for data accesses: a chip and its offset, or RAM.
struct port_target
{
	int chip;        // -1: RAM, -2: none
	uint32_t offset;
	uint8_t *ram;
};

port_target port_memory(int p, uint16_t a)
{
	// A port spans 64 KiB, so a flash chip holds eight ports. Port 9 at 0x1234 gives x = 0x91234,
	// which is chip 1 at 0x11234.
	const uint32_t x = uint32_t(p) * 0x10000 + a;
	if (p <= 1 && (hsgpl_cru & CRU_GRAM))
		return { -1, 0, hsgpl_gram + x };
	if (p <= 7)
		return { 0, x, nullptr };
	if (p <= 15)
		return { 1, x - 0x80000, nullptr };
	// Chip 3 comes before chip 2 here: ports 16-23 show the chip that also holds the DSR.
	if (p <= 23)
		return { 3, x - 0x100000, nullptr };
	if (p <= 31)
		return { 2, x - 0x180000, nullptr };
	// The same RAM that CRU_GRAM lays over ports 0-1, reachable here whatever the CRU bit says.
	if (p <= 33)
		return { -1, 0, hsgpl_gram + (x - 0x200000) };
	if (p == 48 || p == 49)
		return { -1, 0, hsgpl_ram6 + a };
	logerror("unknown GPL port\n");
	return { -2, 0, nullptr };
}

// The cartridge RAM word of port p, bank k, word w, or null for the flash.
uint8_t *rom6_ram(int p, int k, offs_t w)
{
	// A bank is 4096 words, or 8 KiB, and a port has four. Port 1, bank 2 starts at 6 x 8 KiB =
	// 0xC000.
	if (p <= 1 && (hsgpl_cru & CRU_RAM6))
		return hsgpl_ram6 + ((p * 4 + k) * 4096 + w) * 2;
	// Subtracting 128 (32 x 4) makes ports 32-33 address the same RAM as ports 0-1.
	if (p == 32 || p == 33)
		return hsgpl_ram6 + ((p * 4 - 128 + k) * 4096 + w) * 2;
	return nullptr;
}

bool rom6_port_known(int p)
{
	if (p <= 15 || p == 32 || p == 33)
		return true;
	logerror("unknown >6000 port\n");
	return false;
}

void advance()
{
	// Wraps from 0xFFFF to 0. Clearing both flags makes the next address access start with the
	// high byte.
	hsgpl_grom_address = uint16_t(hsgpl_grom_address + 1);
	hsgpl_raddr_lsb = hsgpl_waddr_lsb = false;
}

void hsgpl_exit(running_machine *machine)
{
	hsgpl_save_memcard(machine);
}

const ti99_peb_card_handlers hsgpl_handlers = { nullptr, hsgpl_cru_w, hsgpl_dsr_r, nullptr };

} // anonymous namespace

void hsgpl_init(running_machine *machine)
{
	hsgpl_region = memory_region_base(machine, "hsgpl");
	// 2 MiB of flash, 128 KiB of GROM RAM and 64 KiB of cartridge RAM add up to 0x230000.
	if (hsgpl_region == nullptr || memory_region_size(machine, "hsgpl") < 0x230000)
	{
		hsgpl_region = hsgpl_gram = hsgpl_ram6 = nullptr;
		return;
	}
	hsgpl_gram = hsgpl_region + 0x200000;
	hsgpl_ram6 = hsgpl_region + 0x220000;
	bind_chips();
	for (int chip = 0; chip < 4; chip++)
		at29040_init(machine, chip);
	add_exit_callback(machine, hsgpl_exit);
}

void hsgpl_reset(running_machine *)
{
	hsgpl_grom_address = 0;
	hsgpl_raddr_lsb = hsgpl_waddr_lsb = false;
	hsgpl_port = 0;
	hsgpl_rom6_bank = 0;
	hsgpl_cru = 0;
	// The card starts active although its CRU latch is 0; only a later write to bit 9 changes
	// this.
	ti99_console.hsgpl_active = true;
	// hsgpl_dsr_r has no null check of its own, so the card is registered only when the chips are
	// bound.
	if (hsgpl_region != nullptr)
		ti99_peb_set_card_handlers(CRU_BASE, &hsgpl_handlers);
}

void hsgpl_cru_w(running_machine *, int offset, int data)
{
	const uint16_t bit = uint16_t(1u << (offset & 15));
	if (data)
		hsgpl_cru |= bit;
	else
		hsgpl_cru &= uint16_t(~bit);
	if (bit == CRU_ACTIVE)
		ti99_console.hsgpl_active = data != 0;
}

uint8_t hsgpl_dsr_r(running_machine *, int offset)
{
	// Six latch bits select one of 64 pages, the whole of chip 3. A latch of 0x0028 gives page 5,
	// at 0xA000.
	return at29040_read(3, uint32_t((hsgpl_cru >> 3) & 0x3f) * 0x2000 + uint32_t(offset & 0x1fff));
}

uint16_t hsgpl_grom_r(running_machine *, offs_t offset)
{
	if (hsgpl_region == nullptr)
		return 0;
	hsgpl_port = int((offset >> 1) & 0xff);
	if (offset & 1)
	{
		hsgpl_waddr_lsb = false;
		// Address reads return the counter plus one, high byte first. At 0x12FF they give 0x13,
		// then 0x00; the counter itself does not move.
		const uint16_t next = uint16_t(hsgpl_grom_address + 1);
		uint8_t v;
		if (!hsgpl_raddr_lsb)
			v = uint8_t(next >> 8);
		else
			v = uint8_t(next);
		hsgpl_raddr_lsb = !hsgpl_raddr_lsb;
		return uint16_t(v << 8);
	}
	const port_target t = port_memory(hsgpl_port, hsgpl_grom_address);
	uint8_t v = 0;
	if (t.chip >= 0)
		v = at29040_read(t.chip, t.offset);
	else if (t.chip == -1)
		v = *t.ram;
	advance();
	return uint16_t(v << 8);
}

void hsgpl_grom_w(running_machine *, offs_t offset, uint16_t data)
{
	if (hsgpl_region == nullptr)
		return;
	hsgpl_port = int((offset >> 1) & 0xff);
	const uint8_t b = uint8_t(data >> 8);
	if (offset & 1)
	{
		hsgpl_raddr_lsb = false;
		// Each half goes straight into the counter: writing 0x60 and then 0x10 leaves 0x6010.
		if (!hsgpl_waddr_lsb)
			hsgpl_grom_address = uint16_t((b << 8) | (hsgpl_grom_address & 0xff));
		else
			hsgpl_grom_address = uint16_t((hsgpl_grom_address & 0xff00) | b);
		hsgpl_waddr_lsb = !hsgpl_waddr_lsb;
		return;
	}
	if (hsgpl_cru & CRU_WRITE)
	{
		const port_target t = port_memory(hsgpl_port, hsgpl_grom_address);
		if (t.chip >= 0)
			at29040_write(t.chip, t.offset, b);
		else if (t.chip == -1)
			*t.ram = b;
	}
	// The address moves on even when the write was disabled or the port unknown.
	advance();
}

uint16_t hsgpl_rom6_r(running_machine *, offs_t offset)
{
	if (hsgpl_region == nullptr)
		return 0;
	const offs_t w = offset & 0x7ff;
	if (!rom6_port_known(hsgpl_port))
		return 0;
	if (const uint8_t *ram = rom6_ram(hsgpl_port, hsgpl_rom6_bank, w))
		return uint16_t(ram[0] << 8 | ram[1]);
	// Cartridge words come from chip 2, even byte in the upper half. Port 15, bank 3 is the last 8
	// KiB, at 0x7E000.
	const uint32_t at = uint32_t((hsgpl_port * 4 + hsgpl_rom6_bank) * 4096 + w) * 2;
	return uint16_t(at29040_read(2, at) << 8 | at29040_read(2, at + 1));
}

void hsgpl_rom6_w(running_machine *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (hsgpl_region == nullptr)
		return;
	const offs_t w = offset & 0x7ff;
	// Without bank mode a write stores nothing: its address picks the bank and the data is
	// ignored. A write to 0x6002 is word 1 and selects bank 1.
	if (!(hsgpl_cru & CRU_BANK_MODE))
	{
		hsgpl_rom6_bank = int(w & 3);
		return;
	}
	// In bank mode the last word becomes a bank register, taken from the data's upper byte.
	if (w == 0x7ff && (hsgpl_cru & CRU_TOP_RAM) && (mem_mask & 0xff00))
	{
		hsgpl_rom6_bank = (data >> 8) & 3;
		return;
	}
	// These words accept writes even with CRU_WRITE off, provided the port maps to RAM.
	const bool top = (hsgpl_cru & CRU_TOP_RAM) && w >= 0x600 && w <= 0x7fe;
	if (!(hsgpl_cru & CRU_WRITE) && !top)
		return;
	if (!rom6_port_known(hsgpl_port))
		return;
	uint8_t *ram = rom6_ram(hsgpl_port, hsgpl_rom6_bank, w);
	if (ram == nullptr)
		return;   // the flash is not written here
	if (mem_mask & 0xff00)
		ram[0] = uint8_t(data >> 8);
	if (mem_mask & 0x00ff)
		ram[1] = uint8_t(data);
}

int hsgpl_load_memcard(running_machine *)
{
	if (hsgpl_region == nullptr)
		return 0;
	voxa_file *file = nullptr;
	if (voxa_file_open("memcard_directory", MEMCARD_NAME, FOPEN_READ, &file) != FILERR_NONE)
		return 0;
	int result = 0;
	uint8_t version = 0xff;
	if (voxa_file_read(file, &version, 1) != 1 || version != 0x00)
	{
		logerror("HSGPL: %s is not a memory card file\n", MEMCARD_NAME);
		result = 1;
	}
	else
	{
		bind_chips();
		// Loading stops at the first chip that fails; those later in the order are not attempted.
		for (int chip : FILE_ORDER)
			if (at29040_load(chip, file) != 0)
			{
				logerror("HSGPL: %s is short or corrupt at flash chip %d\n", MEMCARD_NAME, chip);
				result = 1;
				break;
			}
	}
	voxa_file_close(file);
	return result;
}

int hsgpl_save_memcard(running_machine *)
{
	if (hsgpl_region == nullptr)
		return 0;
	bool dirty = false;
	for (int chip = 0; chip < 4; chip++)
		dirty = dirty || at29040_is_dirty(chip);
	// With no changed chip the existing file is left alone.
	if (!dirty)
		return 0;
	voxa_file *file = nullptr;
	if (voxa_file_open("memcard_directory", MEMCARD_NAME, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE,
	                   &file) != FILERR_NONE)
	{
		logerror("HSGPL: cannot write %s\n", MEMCARD_NAME);
		return 1;
	}
	const uint8_t version = 0x00;
	bool ok = voxa_file_write(file, &version, 1) == 1;
	// Must keep the order used for loading. After one failure the remaining chips are skipped, and
	// the file is closed without a commit.
	for (int chip : FILE_ORDER)
		ok = ok && at29040_save(chip, file) == 0;
	if (!ok)
	{
		voxa_file_close(file);
		logerror("HSGPL: writing %s failed\n", MEMCARD_NAME);
		return 1;
	}
	return voxa_file_commit(file) == FILERR_NONE ? 0 : 1;
}
