// msx_cart.cpp - MSX cartridges: loading a ROM file and telling its mapper,
// and the ROM mapper types that switch 8 KB or 16 KB banks.
#include "drux/machine/msx_cartpriv.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/dac.h"
#include "emu/sound/k051649.h"
#include "emu/devintrf.h"
#include "lib/util/dynstr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace msxcart;

namespace msxcart {

// Turns a ROM file into a mapped cartridge. msx_cart_load reads the image into a padded buffer,
// picks a mapper from the hash file's information or by counting bank writes in the code, and
// hands the buffer and a fresh slot state to that mapper's init. From then on the mapper works
// through its msx_slot_type_info: reset sets the starting banks, map shows the current banks in
// one 16 KB page, and a write stores a bank number and calls remap for the affected pages. Bank
// numbers are cut down to the image size before map uses them.
running_device *device(running_machine *machine, const char *tag)
{
	return machine_find_device(machine, tag);
}

address_space *program(running_machine *machine)
{
	return device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
}

void install_read(running_machine *machine, offs_t start, offs_t end, uint8_t (*handler)(address_space *, offs_t),
                  const char *name)
{
	memory_install_handler8(program(machine), start, end, 0, 0, handler, name, nullptr, nullptr, 0);
}

// Checks the size and fills in size, mem and bank_mask; returns 1 without touching the state when
// the size is unusable. The bank count must be a power of two because writes reduce a bank number
// with AND: 0x20000 bytes in 0x2000 banks make 16 banks and mask 15, while 12 banks fail (12 & 11
// is 8).
int pow2_size(const char *name, slot_state *s, uint8_t *mem, int size, int bank, int max, const char *maxname,
              const char *cut)
{
	if (size > max)
	{
		logerror("%s: warning: truncating %s%s\n", name, cut, maxname);
		size = max;
	}
	const int banks = size / bank;
	if (size < bank || size % bank != 0 || (banks & (banks - 1)) != 0)
	{
		logerror("%s: error: must be a 2 power of %dkb\n", name, bank / 1024);
		return 1;
	}
	s->size = size;
	s->mem = mem;
	s->bank_mask = banks - 1;
	return 0;
}

void reset_0123(running_machine *, slot_state *s)
{
	for (int i = 0; i < 4; i++)
		s->banks[i] = i;
}

void reset_01(running_machine *, slot_state *s)
{
	s->banks[0] = 0;
	s->banks[1] = 1;
}

} // namespace msxcart

namespace {

void show16(running_machine *machine, int page, uint8_t *p) { set_page(machine, page, p, p + 0x2000); }

// The default want2 of -1 matches no size, so callers with one valid size leave it out. bank_mask
// isn't set here; the mappers that use this function limit the bank number themselves.
int exact_size(const char *message, slot_state *s, uint8_t *mem, int size, int want, int want2 = -1)
{
	if (size != want && size != want2)
	{
		logerror("%s", message);
		return 1;
	}
	s->size = size;
	s->mem = mem;
	return 0;
}

/* ----- Konami ----- */

int konami_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_KONAMI;
	return pow2_size("konami", s, mem, size, 0x2000, 0x200000, "2mb");
}

// The first 8 KB of the ROM stay fixed at 0x4000; the other three banks switch. Page 0 shows the
// same as page 1 and page 3 the same as page 2.
void konami_map(running_machine *machine, slot_state *s, int page)
{
	if (page < 2)
		set_page(machine, page, bank8(s, 0), bank8(s, s->banks[1]));
	else
		set_page(machine, page, bank8(s, s->banks[2]), bank8(s, s->banks[3]));
}

// Decodes three exact addresses. A bank is visible in a page and its mirror, so both are remapped:
// a new bank in page 2 also shows in page 3.
void konami_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	const int v = data & s->bank_mask;
	switch (addr)
	{
	case 0x6000:
		s->banks[1] = v;
		remap(machine, s, 1);
		remap(machine, s, 0);
		break;
	case 0x8000:
	case 0xA000:
		s->banks[addr == 0x8000 ? 2 : 3] = v;
		remap(machine, s, 2);
		remap(machine, s, 3);
		break;
	default:
		break;
	}
}

/* ----- Konami with the SCC ----- */

uint8_t konami_scc_bank5(address_space *space, offs_t offset)
{
	// Read handler for 0x9800-0x9FFF while the sound chip is switched in. The area repeats every
	// 256 bytes: the lower 128 come from the wave memory, the upper 128 read 0xFF, so 0x9905 gives
	// wave byte 5 and 0x9985 gives 0xFF.
	offset &= 0x7FF;
	if (offset & 0x80)
		return 0xFF;
	return k051649_read_wave(device(space->machine, "k051649"), offset & 0x7F);
}

int konami_scc_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_KONAMI_SCC;
	return pow2_size("konami_scc", s, mem, size, 0x2000, 0x200000, "2mb");
}

void konami_scc_reset(running_machine *machine, slot_state *s)
{
	reset_0123(machine, s);
	s->u.scc_active = 0;
}

// Page 0 mirrors page 2 and page 3 mirrors page 1, unlike the plain Konami mapper.
void konami_scc_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 0 || page == 2)
		set_page(machine, page, bank8(s, s->banks[2]), bank8(s, s->banks[3]));
	else
		set_page(machine, page, bank8(s, s->banks[0]), bank8(s, s->banks[1]));
	// Has to follow set_page so that the handler ends up over the ROM mapped there.
	if (page == 2 && s->u.scc_active)
		install_read(machine, 0x9800, 0x9FFF, konami_scc_bank5, "konami_scc_bank5");
}

void konami_scc_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	const int v = data & s->bank_mask;
	if (addr >= 0x5000 && addr <= 0x57FF)
	{
		s->banks[0] = v;
		remap(machine, s, 1);
		remap(machine, s, 3);
	}
	else if (addr >= 0x7000 && addr <= 0x77FF)
	{
		s->banks[1] = v;
		remap(machine, s, 1);
		remap(machine, s, 3);
	}
	else if (addr >= 0x9000 && addr <= 0x97FF)
	{
		s->banks[2] = v;
		// Tests the unmasked data, since the mask would lose the value on a small ROM: with 16
		// banks, 0x3F selects bank 15 and also switches the sound chip in.
		s->u.scc_active = (data & 0x3F) == 0x3F;
		remap(machine, s, 2);
		remap(machine, s, 0);
	}
	else if (addr >= 0x9800 && addr <= 0x9FFF)
	{
		if (s->u.scc_active)
			scc_write(machine, addr & 0xFF, data);
	}
	else if (addr >= 0xB000 && addr <= 0xB7FF)
	{
		s->banks[3] = v;
		remap(machine, s, 2);
		remap(machine, s, 0);
	}
}

/* ----- ASCII 8 KB and 16 KB ----- */

int ascii8_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_ASCII8;
	return pow2_size("ascii8", s, mem, size, 0x2000, 0x200000, "2mb");
}

void ascii8_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1)
		set_page(machine, 1, bank8(s, s->banks[0]), bank8(s, s->banks[1]));
	else if (page == 2)
		set_page(machine, 2, bank8(s, s->banks[2]), bank8(s, s->banks[3]));
	else
		empty_page(machine, page);
}

void ascii8_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr < 0x6000 || addr > 0x7FFF)
		return;
	// Address bits 11-12 number the bank register: 0x6000 gives 0, 0x6800 gives 1, 0x7000 gives 2
	// and 0x7800 gives 3. Registers 0 and 1 belong to page 1, 2 and 3 to page 2.
	s->banks[(addr >> 11) & 3] = data & s->bank_mask;
	remap(machine, s, addr < 0x7000 ? 1 : 2);
}

int ascii16_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_ASCII16;
	return pow2_size("ascii16", s, mem, size, 0x4000, 0x400000, "4mb");
}

void ascii16_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1 || page == 2)
		show16(machine, page, bank16(s, s->banks[page - 1]));
	else
		empty_page(machine, page);
}

// Addresses 0x6800-0x6FFF and 0x7800-0x7FFF are ignored, which is the difference detect_type uses
// to tell this mapper from the 8 KB one.
void ascii16_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr >= 0x6000 && addr <= 0x67FF)
	{
		s->banks[0] = data & s->bank_mask;
		remap(machine, s, 1);
	}
	else if (addr >= 0x7000 && addr <= 0x77FF)
	{
		s->banks[1] = data & s->bank_mask;
		remap(machine, s, 2);
	}
}

/* ----- R-Type ----- */

int rtype_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_RTYPE;
	// 0x80000 is accepted because msx_cart_load passes the buffer size, and a 384 KB file sits in
	// a 512 KB buffer.
	return exact_size("rtype: error: rom file should be exactly 384kb\n", s, mem, size, 0x80000, 0x60000);
}

void rtype_reset(running_machine *, slot_state *s) { s->banks[0] = 15; }

void rtype_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1)
		show16(machine, 1, bank16(s, 15));
	else if (page == 2)
		show16(machine, 2, bank16(s, s->banks[0]));
	else
		empty_page(machine, page);
}

void rtype_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr < 0x7000 || addr > 0x7FFF)
		return;
	// at most bank 23: inside a 384 KB image
	s->banks[0] = (data & 0x10) ? 0x10 | (data & 7) : data & 0x0F;
	remap(machine, s, 2);
}

/* ----- Majutsushi: Konami banking with a DAC ----- */

int majutsushi_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_MAJUTSUSHI;
	s->bank_mask = 15;
	return exact_size("majutsushi: error: rom file must be 128kb\n", s, mem, size, 0x20000);
}

void majutsushi_map(running_machine *machine, slot_state *s, int page)
{
	if (page < 2)
		set_page(machine, page, bank8(s, s->banks[0]), bank8(s, s->banks[1]));
	else
		set_page(machine, page, bank8(s, s->banks[2]), bank8(s, s->banks[3]));
}

// Writes to 0x5000-0x5FFF are sound samples. Above that the address picks one of three 8 KB
// registers; banks[0] has none and stays at its reset value 0. A change is remapped in the page
// and its mirror: 1 and 0, or 2 and 3.
void majutsushi_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr >= 0x5000 && addr <= 0x5FFF)
		dac_data_w(device(machine, "dac"), data);
	else if (addr >= 0x6000 && addr <= 0xBFFF)
	{
		const int n = addr < 0x8000 ? 1 : addr < 0xA000 ? 2 : 3;
		s->banks[n] = data & 0x0F;
		remap(machine, s, n == 1 ? 1 : 2);
		remap(machine, s, n == 1 ? 0 : 3);
	}
}

/* ----- Cross Blaim ----- */

int cross_blaim_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_CROSS_BLAIM;
	return exact_size("crossblaim: error: rom file should be exactly 64kb\n", s, mem, size, 0x10000);
}

void cross_blaim_reset(running_machine *, slot_state *s) { s->banks[0] = 1; }

// Page 1 stays on bank 0. Page 2 shows the selected bank, and pages 0 and 3 mirror it just for
// bank 1; with bank 2 or 3 they are empty.
void cross_blaim_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1)
		show16(machine, 1, bank16(s, 0));
	else if (page == 2 || s->banks[0] < 2)
		show16(machine, page, bank16(s, s->banks[0]));
	else
		empty_page(machine, page);
}

void cross_blaim_write(running_machine *machine, slot_state *s, uint16_t, uint8_t data)
{
	// 0 selects bank 1, so the stored value runs from 1 to 3. The address plays no part.
	s->banks[0] = (data & 3) ? data & 3 : 1;
	remap(machine, s, 0);
	remap(machine, s, 2);
	remap(machine, s, 3);
}

/* ----- MSX-DOS 2 ----- */

int msxdos2_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_MSXDOS2;
	return exact_size("msxdos2: error: rom file must be 64kb\n", s, mem, size, 0x10000);
}

void msxdos2_reset(running_machine *, slot_state *s) { s->banks[0] = 0; }

void msxdos2_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1)
		show16(machine, 1, bank16(s, s->banks[0]));
	else
		empty_page(machine, page);
}

void msxdos2_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr == 0x6000)
	{
		// Four banks of 16 KB make up the 64 KB that init insists on, so two bits are enough.
		s->banks[0] = data & 3;
		remap(machine, s, 1);
	}
}

/* ----- Super Load Runner: the bank is written to 0x0000 of any slot ----- */

int superloadrunner_init(running_machine *, slot_state *s, int page, uint8_t *mem, int size)
{
	s->type = SLOT_SUPERLOADRUNNER;
	s->bank_mask = 7;
	s->start_page = page;
	return exact_size("superloadrunner: error: rom file should be exactly 128kb\n", s, mem, size, 0x20000);
}

// The bank is kept in the driver state, not in the slot, because the write that changes it can go
// to any slot; this mapper therefore has no write handler.
void superloadrunner_reset(running_machine *, slot_state *) { msx_get_state()->superloadrunner_bank = 0; }

void superloadrunner_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 2)
		show16(machine, 2, bank16(s, msx_get_state()->superloadrunner_bank & s->bank_mask));
	else
		empty_page(machine, page);
}

/* ----- the synthesizer: 32 KB of ROM and a DAC ----- */

int synthesizer_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_SYNTHESIZER;
	return exact_size("synthesizer: error: rom file must be 32kb\n", s, mem, size, 0x8000);
}

void nothing_reset(running_machine *, slot_state *) {}

void synthesizer_map(running_machine *machine, slot_state *s, int page)
{
	if (page == 1 || page == 2)
		show16(machine, page, bank16(s, page - 1));
	else
		empty_page(machine, page);
}

void synthesizer_write(running_machine *machine, slot_state *, uint16_t addr, uint8_t data)
{
	// Address bit 4 must be 0: 0x4000 reaches the DAC, 0x4010 doesn't.
	if (addr >= 0x4000 && addr <= 0x7FFF && !(addr & 0x10))
		dac_data_w(device(machine, "dac"), data);
}

/* ----- the Korean multi-game cartridges ----- */

int korean_80in1_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_KOREAN_80IN1;
	return pow2_size("korean-80in1", s, mem, size, 0x2000, 0x200000, "2mb");
}

void korean_80in1_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr < 0x4000 || addr > 0x4003)
		return;
	// The low two address bits are the register number, and registers 2 and 3 belong to page 2, so
	// ascii8_map can serve this cartridge too.
	s->banks[addr & 3] = data & s->bank_mask;
	remap(machine, s, (addr & 2) ? 2 : 1);
}

int korean_126in1_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_KOREAN_126IN1;
	return pow2_size("korean-126in1", s, mem, size, 0x4000, 0x400000, "4mb");
}

void korean_126in1_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr == 0x4000)
	{
		s->banks[0] = data & s->bank_mask;
		remap(machine, s, 1);
	}
	else if (addr == 0x4001)
	{
		s->banks[1] = data & s->bank_mask;
		remap(machine, s, 2);
	}
}

int korean_90in1_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	s->type = SLOT_KOREAN_90IN1;
	return pow2_size("korean-90in1", s, mem, size, 0x4000, 0x100000, "1mb");
}

void korean_90in1_reset(running_machine *, slot_state *) { msx_get_state()->korean90in1_bank = 0; }

void korean_90in1_map(running_machine *machine, slot_state *s, int page)
{
	const int v = msx_get_state()->korean90in1_bank;
	// The top two bits choose the layout and the low six the bank. Mode 0x80 gives 32 KB from an
	// even bank on: 0x85 shows bank 4 in page 1 and bank 5 in page 2. Mode 0xC0 repeats the bank
	// in page 2 with its 8 KB halves swapped; the other two modes repeat it unchanged.
	const int mode = v & 0xC0;
	const int bank = v & (mode == 0x80 ? 0x3E : 0x3F) & s->bank_mask;
	uint8_t *base = bank16(s, bank);
	if (page == 1)
		set_page(machine, 1, base, base + 0x2000);
	else if (page == 2)
	{
		if (mode == 0x80)
		{
			// the next bank, kept inside the image
			uint8_t *next = bank16(s, (bank + 1) & s->bank_mask);
			set_page(machine, 2, next, next + 0x2000);
		}
		else if (mode == 0xC0)
			set_page(machine, 2, base + 0x2000, base);
		else
			set_page(machine, 2, base, base + 0x2000);
	}
	else
		empty_page(machine, page);
}

} // anonymous namespace

void msx_90in1_w(address_space *space, offs_t, uint8_t data)
{
	msx_driver_state *st = msx_get_state();
	st->korean90in1_bank = data;
	// The bank is shared by the whole machine, so the change reaches pages 1 and 2 just where this
	// cartridge type is the selected slot; a null slot is skipped.
	for (int page = 1; page <= 2; page++)
		if (st->slot[page] != nullptr && st->slot[page]->slot_type == SLOT_KOREAN_90IN1)
			st->slot[page]->map(space->machine, st->state[page], page);
}

// The tables are positional: type, memory kind, name, init, reset, map and write, then two entries
// left null here.
const msx_slot_type_info msx_slot_msxdos2_type = { SLOT_MSXDOS2, MEMKIND_HANDLER, "SLOT_MSXDOS2", msxdos2_init,
	                                               msxdos2_reset, msxdos2_map, msxdos2_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_konami_scc_type = { SLOT_KONAMI_SCC, MEMKIND_HANDLER, "SLOT_KONAMI_SCC",
	                                                  konami_scc_init, konami_scc_reset, konami_scc_map,
	                                                  konami_scc_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_konami_type = { SLOT_KONAMI, MEMKIND_HANDLER, "SLOT_KONAMI", konami_init,
	                                              reset_0123, konami_map, konami_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_ascii8_type = { SLOT_ASCII8, MEMKIND_HANDLER, "SLOT_ASCII8", ascii8_init,
	                                              reset_0123, ascii8_map, ascii8_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_ascii16_type = { SLOT_ASCII16, MEMKIND_HANDLER, "SLOT_ASCII16", ascii16_init,
	                                               reset_01, ascii16_map, ascii16_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_rtype_type = { SLOT_RTYPE, MEMKIND_HANDLER, "SLOT_RTYPE", rtype_init,
	                                             rtype_reset, rtype_map, rtype_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_majutsushi_type = { SLOT_MAJUTSUSHI, MEMKIND_HANDLER, "SLOT_MAJUTSUSHI",
	                                                  majutsushi_init, reset_0123, majutsushi_map,
	                                                  majutsushi_write, nullptr, nullptr };
// No write handler and MEMKIND_NONE: the bank arrives through the driver state.
const msx_slot_type_info msx_slot_superloadrunner_type = { SLOT_SUPERLOADRUNNER, MEMKIND_NONE,
	                                                       "SLOT_SUPERLOADRUNNER", superloadrunner_init,
	                                                       superloadrunner_reset, superloadrunner_map, nullptr,
	                                                       nullptr, nullptr };
const msx_slot_type_info msx_slot_synthesizer_type = { SLOT_SYNTHESIZER, MEMKIND_HANDLER, "SLOT_SYNTHESIZER",
	                                                   synthesizer_init, nothing_reset, synthesizer_map,
	                                                   synthesizer_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_cross_blaim_type = { SLOT_CROSS_BLAIM, MEMKIND_HANDLER, "SLOT_CROSS_BLAIM",
	                                                   cross_blaim_init, cross_blaim_reset, cross_blaim_map,
	                                                   cross_blaim_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_korean_80in1_type = { SLOT_KOREAN_80IN1, MEMKIND_HANDLER, "SLOT_KOREAN_80IN1",
	                                                    korean_80in1_init, reset_0123, ascii8_map,
	                                                    korean_80in1_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_korean_126in1_type = { SLOT_KOREAN_126IN1, MEMKIND_HANDLER,
	                                                     "SLOT_KOREAN_126IN1", korean_126in1_init, reset_01,
	                                                     ascii16_map, korean_126in1_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_korean_90in1_type = { SLOT_KOREAN_90IN1, MEMKIND_NONE, "SLOT_KOREAN_90IN1",
	                                                    korean_90in1_init, korean_90in1_reset, korean_90in1_map,
	                                                    nullptr, nullptr, nullptr };

/* ----- loading a cartridge ----- */

namespace {

enum
{
	MAX_CART_SIZE = 0x400000
};

// The result is also the index into cart_state; an unknown tag gives -1, which makes loading fail
// and unloading do nothing.
int cart_index(running_device *image)
{
	const char *tag = dynstr_text(&image->tag);
	if (std::strcmp(tag, "cart1") == 0)
		return 0;
	if (std::strcmp(tag, "cart2") == 0)
		return 1;
	return -1;
}

// The slot type the hash file's extra information names, or -1.
int type_from_info(int id, const char *info)
{
	if (info == nullptr || info[0] == '\0')
	{
		logerror("cart #%d: warning: no information in crc file\n", id);
		return -1;
	}
	char *end = nullptr;
	const long type = std::strtol(info, &end, 10);
	// strtol stops at the first character that isn't part of the number, so text after it is
	// accepted. The range check bounds the index into msx_slot_list used below.
	if (end == info || type < 0 || type > 18)
	{
		logerror("cart #%d: warning: information in crc file not valid\n", id);
		return -1;
	}
	logerror("cart #%d: info: cart extra info: '%s' = %s\n", id, info, msx_slot_list[type]->name);
	return int(type);
}

// Counts the LD (hh00h),A instructions by their high byte.
int detect_type(const uint8_t *rom, int size)
{
	// Up to 64 KB a ROM fits without a mapper; SLOT_EMPTY stands for that case, which
	// msx_cart_load turns into SLOT_ROM.
	if (size <= 0x10000)
		return SLOT_EMPTY;
	if (rom[0x10] == 'Y' && rom[0x11] == 'Z' && size > 0x18000)
		return SLOT_GAMEMASTER2;
	int kon4 = 0, kon5 = 0, asc8 = 0, asc16 = 0;
	for (int i = 0; i <= size - 4; i++)
	{
		if (rom[i] != 0x32 || rom[i + 1] != 0x00)
			continue;
		// Votes for the mappers that have a register at that address; 0x6800 and 0x7800 count
		// against the 16 KB type. Single writes to 0x6000, 0x6800, 0x7000 and 0x7800 give asc8 4,
		// asc16 0 and 1 for each Konami type, so ASCII8 wins.
		switch (rom[i + 2])
		{
		case 0x50: kon5++; break;
		case 0x60: kon4++; asc8++; asc16++; break;
		case 0x68: asc8++; asc16--; break;
		case 0x70: kon5++; asc8++; asc16++; break;
		case 0x78: asc8++; asc16--; break;
		case 0x80: kon4++; break;
		case 0x90: kon5++; break;
		case 0xA0: kon4++; break;
		case 0xB0: kon5++; break;
		default: break;
		}
	}
	// Ties go to the ASCII side, then to plain Konami or to ASCII16, so a ROM without a single hit
	// is taken as ASCII16.
	if (std::max(kon4, kon5) > std::max(asc8, asc16))
		return kon5 > kon4 ? SLOT_KONAMI_SCC : SLOT_KONAMI;
	return asc8 > asc16 ? SLOT_ASCII8 : SLOT_ASCII16;
}

// The page a mapperless ROM starts in: from the first non-zero address of
// its "AB" header, else 1.
int start_page(const uint8_t *rom)
{
	if (rom[0] != 'A' || rom[1] != 'B')
		return 1;
	for (int offset = 2; offset <= 8; offset += 2)
	{
		// Little-endian address whose top two bits are the page: 0x4010 gives 1, 0x8000 gives 2.
		const int address = rom[offset] | (rom[offset + 1] << 8);
		if (address != 0)
			return (address >> 14) & 3;
	}
	return 1;
}

// Lays a mapperless ROM out in its 64 KB buffer.
void place_rom(int id, uint8_t *mem, int size, int page)
{
	if (size > 0x4000)
	{
		if (page == 0)
		{
			logerror("cart #%d: info: rom duplicted in all pages\n", id);
			return;
		}
		// Shifts the image up by one page, to start at 0x4000. Source and target overlap, which
		// calls for memmove.
		std::memmove(mem + 0x4000, mem, 0xC000);
		std::memset(mem, 0xFF, 0x4000);
		logerror("cart #%d: info: rom in page %d\n", id, 1);
	}
	else if (page == 1 || page == 2)
	{
		// Copies a full page even for an 8 KB ROM, whose second half is the 0xFF padding.
		std::memcpy(mem + 0x4000 * page, mem, 0x4000);
		std::memset(mem, 0xFF, 0x4000);
		logerror("cart #%d: info: rom in page %d\n", id, page);
	}
	else
	{
		for (int p = 1; p < 4; p++)
			std::memcpy(mem + 0x4000 * p, mem, 0x4000);
		logerror("cart #%d: info: rom in page %d\n", id, -1);
	}
}

} // anonymous namespace

int msx_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const int id = cart_index(image);
	if (id < 0)
		return 1;

	// The limits come first, so the length fits an int and the header bytes read later exist.
	const uint64_t length = image_file_length(image);
	if (length < 0x2000)
	{
		logerror("cart #%d: error: file is smaller than 2kb, too small to be true!\n", id);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "smaller than 8 KB, too small for a cartridge");
		return 1;
	}
	if (length > MAX_CART_SIZE)
	{
		logerror("cart #%d: error: file is larger than 4mb, too large for a cartridge\n", id);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "larger than 4 MB, too large for a cartridge");
		return 1;
	}
	int size = int(length);
	int buffer_size = 0x2000;
	// Rounds up to a power of two, which pow2_size needs: a 96 KB file gets a 128 KB buffer, the
	// rest filled with 0xFF.
	while (buffer_size < size)
		buffer_size <<= 1;
	// The memory belongs to the image, so the error returns below don't free it.
	uint8_t *mem = static_cast<uint8_t *>(image_malloc(image, size_t(buffer_size)));
	if (mem == nullptr)
	{
		logerror("cart #%d: error: failed to allocate memory for cartridge\n", id);
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	if (size < buffer_size)
		std::memset(mem, 0xFF, size_t(buffer_size));
	if (image_file_read(image, mem, uint32_t(size)) != uint32_t(size))
	{
		logerror("cart #%d: %s: can't read full %d bytes\n", id, image_filename(image), size);
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}

	int type = type_from_info(id, image_extrainfo(image));
	if (type < 0)
	{
		type = detect_type(mem, size);
		if (mem[0] != 'A' || mem[1] != 'B')
			logerror("cart #%d: %s: May not be a valid ROM file\n", id, image_filename(image));
		logerror("cart #%d: Probed cartridge mapper %d/%s\n", id, type, msx_slot_list[type]->name);
	}

	if (type == SLOT_EMPTY)
	{
		// A mapperless ROM gets a buffer of exactly 64 KB, one byte for each CPU address. This
		// also shrinks a larger file's buffer when the hash file names this type, which keeps the
		// first 64 KB.
		if (buffer_size != 0x10000)
		{
			uint8_t *resized = static_cast<uint8_t *>(image_realloc(image, mem, 0x10000));
			if (resized == nullptr)
			{
				logerror("cart #%d: error: cannot allocate memory\n", id);
				image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
				return 1;
			}
			mem = resized;
		}
		// Follows the resize, since growing leaves the new part undefined.
		if (size < 0x10000)
			std::memset(mem + size, 0xFF, size_t(0x10000 - size));
		if (size > 0x10000)
		{
			logerror("cart #%d: warning: rom truncated to 64kb due to mapperless type (possibly detected)\n", id);
			size = 0x10000;
		}
		buffer_size = 0x10000;
		place_rom(id, mem, size, start_page(mem));
		type = SLOT_ROM;
	}

	slot_state *state = static_cast<slot_state *>(image_malloc(image, sizeof(slot_state)));
	if (state == nullptr)
	{
		logerror("cart #%d: error: cannot allocate memory for cartridge state\n", id);
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	// Cleared before init, which sets just some of the fields; the rest start at 0.
	std::memset(state, 0, sizeof *state);
	state->type = type;
	const char *base = image_basename_noext(image);
	state->sram_file = base != nullptr ? image_strdup(image, base) : nullptr;

	const msx_slot_type_info *info = msx_slot_list[type];
	// Gets the buffer size, not the file size, so that padded files pass the size checks.
	if (info->init(machine, state, 0, mem, buffer_size) != 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the size does not fit the cartridge type");
		return 1;
	}
	// Comes after init so that the state is filled in by then.
	if (info->load_sram != nullptr)
		info->load_sram(machine, state);

	// Stored after the checks above have passed, so a failed load puts nothing here.
	msx_get_state()->cart_state[id] = state;
	msx_slot_cart_insert(machine, id, state);
	return 0;
}

void msx_cart_unload(running_device *image)
{
	const int id = cart_index(image);
	if (id < 0)
		return;
	msx_driver_state *st = msx_get_state();
	slot_state *state = st->cart_state[id];
	// Saving has to come before the state pointer is dropped and the slot emptied.
	if (state != nullptr && msx_slot_list[state->type]->save_sram != nullptr)
		msx_slot_list[state->type]->save_sram(image->machine, state);
	// the state and its memory end with the image: the slot gets the empty
	// state back
	st->cart_state[id] = nullptr;
	msx_slot_cart_remove(image->machine, id);
}
