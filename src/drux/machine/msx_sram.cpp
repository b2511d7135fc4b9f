// msx_sram.cpp - MSX cartridges with battery-backed RAM: the FM-PAC (with
// its YM2413), ASCII 8 KB and 16 KB mappers with SRAM, and Game Master 2.
// The SRAM goes to a file in the memory-card directory at unload and comes
// back from it at the next load.
#include "drux/machine/msx_cartpriv.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/fileio.h"
#include "emu/sound/2413intf.h"

#include <cstdio>
#include <cstring>

using namespace msxcart;

namespace {

// Each cartridge type here turns CPU writes into bank numbers kept in slot_state, and its map
// routine turns those numbers into pointers to ROM, SRAM or the empty page. Write routines store a
// register first and then remap the pages it affects, because the CPU reads straight from the
// mapped memory. Init must succeed before the other routines run, since it sets up the SRAM buffer
// they use. Load and save move that buffer through shared file helpers and return 0 for success.
// The descriptors at the end tie the routines to their slot types.
const char PAC_HEADER[] = "PAC2 BACKUP DATA";   // 16 bytes in the file
enum
{
	PAC_HEADER_SIZE = 16,
	// The last two bytes of the 8 KB, 0x1FFE and 0x1FFF, hold the unlock key and stay out of the
	// file, which is therefore 16 + 8190 = 8206 bytes long.
	PAC_SRAM_SAVED = 0x1FFE
};

// Only Game Master 2 comes here for a default name; the other types refuse to load and skip saving
// when no name is set.
const char *sram_name(const slot_state *s, const char *fallback)
{
	return s->sram_file != nullptr ? s->sram_file : fallback;
}

// Any open error becomes null, and on success the caller has to close the file.
voxa_file *open_for_reading(const char *name)
{
	voxa_file *file = nullptr;
	if (voxa_file_open("memcard_directory", name, FOPEN_READ, &file) != FILERR_NONE)
		return nullptr;
	return file;
}

// Creates the file when it is missing; the old contents stay until every
// write has gone through.
voxa_file *open_for_writing(const char *name)
{
	voxa_file *file = nullptr;
	if (voxa_file_open("memcard_directory", name, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE,
	                   &file) != FILERR_NONE)
		return nullptr;
	return file;
}

// Writes the parts and commits the file; false when anything failed.
bool write_and_commit(voxa_file *file, const void *a, uint32_t alen, const void *b, uint32_t blen)
{
	bool ok = voxa_file_write(file, a, alen) == alen;
	if (ok && b != nullptr)
		ok = voxa_file_write(file, b, blen) == blen;
	if (!ok)
	{
		voxa_file_close(file);
		return false;
	}
	return voxa_file_commit(file) == FILERR_NONE;
}

/* ----- FM-PAC ----- */

int fmpac_init(running_machine *machine, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_FMPAC;
	if (pow2_size("fmpac", s, mem, size, 0x4000, 0x400000, "4mb", "rom to ") != 0)
		return 1;
	auto &f = s->u.fmpac;
	// The signature in the ROM decides whether there is SRAM. Without it the pointer stays null,
	// and fmpac_write then never sets sram_active, so fmpac_map cannot map a null buffer.
	if (std::memcmp(mem + 0x18, "PAC2", 4) == 0)
	{
		f.sram_support = 1;
		// The buffer fills a whole 16 KB page although only its lower 8 KB is SRAM: fmpac_map
		// shows it in place of a ROM bank, and the upper half then reads 0xFF except for the two
		// register bytes.
		f.sram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
		std::memset(f.sram + 0x2000, 0xFF, 0x2000);
	}
	else
	{
		f.sram_support = 0;
		f.sram = nullptr;
	}
	return 0;
}

void fmpac_reset(running_machine *, slot_state *s)
{
	auto &f = s->u.fmpac;
	s->banks[0] = 0;
	f.sram_active = 0;
	f.opll_active = 0;
	msx_get_state()->opll_active = 0;
	// Reads of 0x7FF6 come straight from the mapped memory, so the register's value is kept at
	// offset 0x3FF6 of every ROM bank and of the SRAM page. Whichever is mapped, the CPU reads the
	// same value. This modifies the ROM image in place.
	for (int b = 0; b <= s->bank_mask; b++)
		bank16(s, b)[0x3FF6] = 0;
	if (f.sram != nullptr)
		f.sram[0x3FF6] = f.sram[0x3FF7] = 0;
}

void fmpac_map(running_machine *machine, slot_state *s, int page)
{
	if (page != 1)
	{
		empty_page(machine, page);
		return;
	}
	uint8_t *p = s->u.fmpac.sram_active ? s->u.fmpac.sram : bank16(s, s->banks[0]);
	set_page(machine, 1, p, p + 0x2000);
}

void fmpac_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	auto &f = s->u.fmpac;
	if (addr >= 0x4000 && addr <= 0x5FFF)
	{
		if (f.sram == nullptr)
			return;
		// The two key bytes accept writes even while the SRAM is locked, otherwise it could never
		// be unlocked. The other addresses store only while it is active.
		if (addr >= 0x5FFE || f.sram_active)
			f.sram[addr & 0x1FFF] = data;
		// Writing 'M' to 0x5FFE and 'i' to 0x5FFF brings the SRAM into page 1; changing either
		// byte brings the ROM back. The remap is needed only when this state flips.
		const int active = f.sram[0x1FFE] == 'M' && f.sram[0x1FFF] == 'i';
		if (active != f.sram_active)
		{
			f.sram_active = active;
			remap(machine, s, 1);
		}
		return;
	}
	switch (addr)
	{
	case 0x7FF4:
	case 0x7FF5:
		if (f.opll_active)
			ym2413_w(device(machine, "ym2413"), addr - 0x7FF4, data);
		break;
	case 0x7FF6:
	{
		// Only bits 0 and 4 are kept, so writing 0xFF reads back as 0x11. Bit 0 alone switches the
		// YM2413.
		const uint8_t v = data & 0x11;
		for (int b = 0; b <= s->bank_mask; b++)
			bank16(s, b)[0x3FF6] = v;
		if (f.sram != nullptr)
			f.sram[0x3FF6] = v;
		f.opll_active = data & 1;
		msx_driver_state *st = msx_get_state();
		if ((data & 1) != st->opll_active)
			logerror("FM-PAC: OPLL %sactivated\n", (data & 1) ? "" : "de");
		// The driver state carries a copy of the flag because msx_fmpac_w has no slot_state to
		// look at.
		st->opll_active = data & 1;
		break;
	}
	case 0x7FF7:
		// The mask wraps the number into the ROM: with four banks, 6 selects bank 2. While the
		// SRAM is active the new bank is only remembered, and it appears once the SRAM is locked
		// again.
		s->banks[0] = data & s->bank_mask;
		if (f.sram != nullptr)
			f.sram[0x3FF7] = uint8_t(s->banks[0]);
		remap(machine, s, 1);
		break;
	default:
		break;
	}
}

int fmpac_load_sram(running_machine *, slot_state *s)
{
	auto &f = s->u.fmpac;
	if (!f.sram_support)
	{
		logerror("Your fmpac.rom does not support sram\n");
		return 1;
	}
	if (s->sram_file == nullptr)
	{
		logerror("No sram filename provided\n");
		return 1;
	}
	voxa_file *file = open_for_reading(s->sram_file);
	if (file == nullptr)
	{
		logerror("fmpac: warning: could not open sram file\n");
		return 1;
	}
	char header[PAC_HEADER_SIZE];
	int result = 1;
	// The header is checked before anything is read into the SRAM, so a file of another format
	// leaves the buffer unchanged.
	if (voxa_file_read(file, header, PAC_HEADER_SIZE) == PAC_HEADER_SIZE &&
	    std::memcmp(header, PAC_HEADER, PAC_HEADER_SIZE) == 0 && voxa_file_read(file, f.sram, PAC_SRAM_SAVED) > 0)
	{
		logerror("fmpac: info: sram loaded\n");
		result = 0;
	}
	else
		logerror("fmpac: warning: failed to load sram\n");
	voxa_file_close(file);
	return result;
}

int fmpac_save_sram(running_machine *, slot_state *s)
{
	auto &f = s->u.fmpac;
	// Having nothing to save counts as success, unlike a missing name at load.
	if (!f.sram_support || s->sram_file == nullptr)
		return 0;
	voxa_file *file = open_for_writing(s->sram_file);
	if (file == nullptr)
	{
		logerror("fmpac: warning: could not open sram file for writing\n");
		return 1;
	}
	if (!write_and_commit(file, PAC_HEADER, PAC_HEADER_SIZE, f.sram, PAC_SRAM_SAVED))
	{
		logerror("fmpac: warning: sram save to file failed\n");
		return 1;
	}
	logerror("fmpac: info: sram saved\n");
	return 0;
}

/* ----- ASCII 8 KB and 16 KB with SRAM ----- */

void sram_banks(slot_state *s)
{
	const int banks = s->bank_mask + 1;
	s->u.sram.sram_select = banks;
	s->u.sram.sram_empty_mask = ~(banks | (banks - 1));
}

// The ASCII mappers with SRAM: ROM banks up to max, then the SRAM buffer.
int ascii_sram_init(running_machine *machine, slot_state *s, int type, const char *name, uint8_t *mem, int size,
                    int bank, int max, const char *maxname)
{
	s->type = type;
	if (pow2_size(name, s, mem, size, bank, max, maxname) != 0)
		return 1;
	sram_banks(s);
	// The SRAM is exactly one bank long, so it can stand in for a ROM bank in any window.
	s->u.sram.mem = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(bank), __FILE__, __LINE__);
	s->u.sram.sram_size = bank;
	return 0;
}

int ascii8_sram_init(running_machine *machine, slot_state *s, int, uint8_t *mem, int size)
{
	return ascii_sram_init(machine, s, SLOT_ASCII8_SRAM, "ascii8_sram", mem, size, 0x2000, 0x100000, "1mb");
}

int ascii16_sram_init(running_machine *machine, slot_state *s, int, uint8_t *mem, int size)
{
	return ascii_sram_init(machine, s, SLOT_ASCII16_SRAM, "ascii16_sram", mem, size, 0x4000, 0x200000, "2mb");
}

// What a bank value of an SRAM mapper shows: nothing, the SRAM or a ROM bank.
uint8_t *sram_window(running_machine *machine, slot_state *s, int v, int bank_size)
{
	// The empty test must come first: with 16 banks, 0x30 has the select bit set too, yet shows
	// the empty page.
	if (v & s->u.sram.sram_empty_mask)
		return msx_empty_page(machine);
	if (v & s->u.sram.sram_select)
		return s->u.sram.mem;
	return s->mem + size_t(v & s->bank_mask) * size_t(bank_size);
}

// Has to agree with sram_window, so that writes reach the SRAM only where the CPU also sees it.
bool selects_sram(const slot_state *s, int v)
{
	return !(v & s->u.sram.sram_empty_mask) && (v & s->u.sram.sram_select);
}

void ascii8_sram_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1 || page == 2)
	{
		// Registers 0 and 1 serve the two 8 KB windows of page 1, and registers 2 and 3 those of
		// page 2.
		const int n = (page - 1) * 2;
		set_page(machine, page, sram_window(machine, s, s->banks[n], 0x2000),
		         sram_window(machine, s, s->banks[n + 1], 0x2000));
	}
	else
		empty_page(machine, page);
}

void ascii8_sram_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr >= 0x6000 && addr <= 0x7FFF)
	{
		// Each register covers 2 KB of addresses: 0x6000 gives 0, 0x6800 gives 1, 0x7000 gives 2
		// and 0x7800 gives 3. The raw byte is stored, as sram_window needs the bits above the
		// ROM's bank range.
		s->banks[(addr >> 11) & 3] = data;
		remap(machine, s, addr < 0x7000 ? 1 : 2);
	}
	else if (addr >= 0x8000 && addr <= 0xBFFF)
	{
		// SRAM can be written only through page 2; in page 1 it can be shown but not changed.
		if (selects_sram(s, addr < 0xA000 ? s->banks[2] : s->banks[3]))
			s->u.sram.mem[addr & 0x1FFF] = data;
	}
}

void ascii16_sram_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1 || page == 2)
	{
		uint8_t *p = sram_window(machine, s, s->banks[page - 1], 0x4000);
		set_page(machine, page, p, p + 0x2000);
	}
	else
		empty_page(machine, page);
}

void ascii16_sram_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr >= 0x6000 && addr <= 0x67FF)
	{
		s->banks[0] = data;
		remap(machine, s, 1);
	}
	else if (addr >= 0x7000 && addr <= 0x77FF)
	{
		s->banks[1] = data;
		remap(machine, s, 2);
	}
	else if (addr >= 0x8000 && addr <= 0xBFFF && selects_sram(s, s->banks[1]))
	{
		// The 2 KB at the low eleven address bits repeat eight times across the 16 KB page. A
		// write to 0x8923 lands at 0x123, 0x923 and so on up to 0x3923, so every mirror reads the
		// same.
		for (int copy = 0; copy < 8; copy++)
			s->u.sram.mem[copy * 0x800 + (addr & 0x7FF)] = data;
	}
}

// Loads n bytes at the buffer's offset; false on a short read.
bool read_sram(const char *prefix, const char *name, uint8_t *dest, uint32_t n)
{
	voxa_file *file = open_for_reading(name);
	if (file == nullptr)
	{
		logerror("%s: warning: could not open sram file for reading\n", prefix);
		return false;
	}
	// one byte more tells a file of the wrong size
	const uint32_t got = voxa_file_read(file, dest, n);
	const bool longer = voxa_file_getc(file) != EOF;
	voxa_file_close(file);
	// A short read may already have overwritten part of dest, which is why the callers clear their
	// buffer when this fails.
	if (got != n)
	{
		logerror("%s: warning: could not read sram file\n", prefix);
		return false;
	}
	if (longer)
		logerror("%s: warning: sram file is longer than %u bytes, the rest is ignored\n", prefix, unsigned(n));
	return true;
}

int save_sram(const char *prefix, const char *name, const uint8_t *src, uint32_t n)
{
	voxa_file *file = open_for_writing(name);
	if (file == nullptr)
	{
		logerror("%s: warning: could not open sram file for saving\n", prefix);
		return 1;
	}
	if (!write_and_commit(file, src, n, nullptr, 0))
	{
		logerror("%s: warning: sram save to file failed\n", prefix);
		return 1;
	}
	logerror("%s: info: sram saved\n", prefix);
	return 0;
}

int ascii8_sram_load(running_machine *, slot_state *s)
{
	if (s->sram_file == nullptr)
	{
		logerror("ascii8_sram: error: no sram filename provided\n");
		return 1;
	}
	if (!read_sram("ascii8_sram", s->sram_file, s->u.sram.mem, 0x2000))
	{
		std::memset(s->u.sram.mem, 0, 0x2000);
		return 1;
	}
	logerror("ascii8_sram: info: sram loaded\n");
	return 0;
}

int ascii8_sram_save(running_machine *, slot_state *s)
{
	if (s->sram_file == nullptr)
		return 0;
	return save_sram("ascii8_sram", s->sram_file, s->u.sram.mem, 0x2000);
}

int ascii16_sram_load(running_machine *, slot_state *s)
{
	if (s->sram_file == nullptr)
	{
		logerror("ascii16_sram: error: no sram filename provided\n");
		return 1;
	}
	uint8_t *sram = s->u.sram.mem;
	if (!read_sram("ascii16_sram", s->sram_file, sram, 512))
	{
		std::memset(sram, 0, 0x4000);
		return 1;
	}
	for (int copy = 1; copy < 8; copy++)
		std::memcpy(sram + copy * 0x800, sram, 0x800);
	logerror("ascii16_sram: info: sram loaded\n");
	return 0;
}

int ascii16_sram_save(running_machine *, slot_state *s)
{
	if (s->sram_file == nullptr)
		return 0;
	return save_sram("ascii16_sram", s->sram_file, s->u.sram.mem, 512);
}

/* ----- Game Master 2 ----- */

int gamemaster2_init(running_machine *machine, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_GAMEMASTER2;
	// The exact size gives sixteen 8 KB banks, matching the ROM numbers 0 to 15 that gm2_bank can
	// return.
	if (size != 0x20000)
	{
		logerror("gmaster2: error: rom file should be 128kb\n");
		return 1;
	}
	s->size = size;
	s->mem = mem;
	s->u.sram.mem = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
	s->u.sram.sram_size = 0x4000;
	return 0;
}

// Numbers 0 to 15 are ROM banks; 0x10 and 0x11 are the two 8 KB halves of the SRAM buffer.
uint8_t *gm2_window(slot_state *s, int v)
{
	return v <= 15 ? bank8(s, v) : s->u.sram.mem + size_t(v - 16) * 0x2000;
}

void gamemaster2_map(running_machine *machine, slot_state *s, int page)
{
	// Pages 0 and 1 show the same contents, as do pages 2 and 3, so a register write has to remap
	// both pages of its pair. The first window of the lower pair is fixed to ROM bank 0.
	if (page < 2)
		set_page(machine, page, bank8(s, 0), gm2_window(s, s->banks[1]));
	else
		set_page(machine, page, gm2_window(s, s->banks[2]), gm2_window(s, s->banks[3]));
}

// Bit 4 chooses SRAM and bit 5 then picks its half: 0x10 gives 0x10 and 0x30 gives 0x11. Without
// bit 4, bit 5 is ignored, so 0x25 is ROM bank 5.
int gm2_bank(uint8_t v)
{
	if ((v & 0x30) == 0x30)
		return 0x11;
	if (v & 0x10)
		return 0x10;
	return v & 0x0F;
}

void gamemaster2_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr >= 0x6000 && addr <= 0x6FFF)
	{
		s->banks[1] = gm2_bank(data);
		remap(machine, s, 1);
		remap(machine, s, 0);
	}
	else if ((addr >= 0x8000 && addr <= 0x8FFF) || (addr >= 0xA000 && addr <= 0xAFFF))
	{
		s->banks[addr < 0xA000 ? 2 : 3] = gm2_bank(data);
		remap(machine, s, 2);
		remap(machine, s, 3);
	}
	else if (addr >= 0xB000 && addr <= 0xBFFF)
	{
		uint8_t *sram = s->u.sram.mem;
		const int a = addr & 0xFFF;
		// Each SRAM half is 4 KB shown twice in its 8 KB window, so both copies are written. With
		// bank 0x10, a write to 0xB123 goes to 0x123 and 0x1123. Only the register of the 0xA000
		// window counts here.
		if (s->banks[3] == 0x10)
			sram[a] = sram[0x1000 + a] = data;
		else if (s->banks[3] == 0x11)
			sram[0x2000 + a] = sram[0x3000 + a] = data;
	}
}

int gamemaster2_load(running_machine *, slot_state *s)
{
	uint8_t *sram = s->u.sram.mem;
	// The buffer holds block A twice and then block B twice. The middle 8 KB, from 0x1000, is thus
	// one copy of each in order, and this is what the file contains. The two copies below rebuild
	// the outer blocks.
	if (!read_sram("gmaster2", sram_name(s, "GameMaster2"), sram + 0x1000, 0x2000))
	{
		std::memset(sram, 0, 0x4000);
		return 1;
	}
	std::memcpy(sram, sram + 0x1000, 0x1000);
	std::memcpy(sram + 0x3000, sram + 0x2000, 0x1000);
	logerror("gmaster2: info: sram loaded\n");
	return 0;
}

int gamemaster2_save(running_machine *, slot_state *s)
{
	return save_sram("gmaster2", sram_name(s, "GameMaster2"), s->u.sram.mem + 0x1000, 0x2000);
}

} // anonymous namespace

void msx_fmpac_w(address_space *space, offs_t offset, uint8_t data)
{
	// The chip ignores these writes until bit 0 of 0x7FF6 has been set through fmpac_write. The
	// low offset bit picks one of the chip's two ports, as 0x7FF4 and 0x7FF5 do.
	if (msx_get_state()->opll_active)
		ym2413_w(device(space->machine, "ym2413"), offset & 1, data);
}

const msx_slot_type_info msx_slot_fmpac_type = { SLOT_FMPAC, MEMKIND_HANDLER, "SLOT_FMPAC", fmpac_init,
	                                             fmpac_reset, fmpac_map, fmpac_write, fmpac_load_sram,
	                                             fmpac_save_sram };
const msx_slot_type_info msx_slot_ascii8_sram_type = { SLOT_ASCII8_SRAM, MEMKIND_HANDLER, "SLOT_ASCII8_SRAM",
	                                                   ascii8_sram_init, reset_0123, ascii8_sram_map,
	                                                   ascii8_sram_write, ascii8_sram_load, ascii8_sram_save };
const msx_slot_type_info msx_slot_ascii16_sram_type = { SLOT_ASCII16_SRAM, MEMKIND_HANDLER, "SLOT_ASCII16_SRAM",
	                                                    ascii16_sram_init, reset_01, ascii16_sram_map,
	                                                    ascii16_sram_write, ascii16_sram_load, ascii16_sram_save };
const msx_slot_type_info msx_slot_gamemaster2_type = { SLOT_GAMEMASTER2, MEMKIND_HANDLER, "SLOT_GAMEMASTER2",
	                                                   gamemaster2_init, reset_0123, gamemaster2_map,
	                                                   gamemaster2_write, gamemaster2_load, gamemaster2_save };
