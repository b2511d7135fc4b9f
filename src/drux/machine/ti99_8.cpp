// ti99_8.cpp - the TI-99/8 memory map and its mapper.
#include "drux/machine/ti99_8.h"

#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_cart.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/tms5220.h"
#include "emu/video/tms9928a.h"

namespace {

// Serves the CPU's memory accesses on the TI-99/8. With the fixed map on, 0000-1FFF and 8000-9FFF
// decode directly to ROM, static RAM and the console ports; 2000-7FFF and A000-FFFF, and the whole
// space with the fixed map off, go through the mapper to a physical address. Both paths share one
// static state. ti99_8_init_map must run before the first access, since it sets the memory
// pointers; ti99_8_reset then looks up the devices.
struct ti99_8_state
{
	uint8_t *rom;    // region "maincpu"
	uint8_t *sram;   // + 0xC000, 2 KiB
	uint8_t *dram;   // + 0xC800, 64 KiB
	bool     fixed_map;
	uint32_t mapper[16];   // physical base of each 4 KiB page (low 24 bits)
	running_device *sound, *speech, *multicart;
};
ti99_8_state st;

inline void charge(address_space *space, int cycles)
{
	if (space->device != nullptr)
		cpu_adjust_remaining_cycles(space->device, -cycles);
}

uint8_t unmapped_read(offs_t offset)
{
	logerror("unmapped read offs=%d\n", int(offset));
	return 0;
}

void unmapped_write(offs_t offset, uint8_t data)
{
	logerror("unmapped write offs=%d data=%d\n", int(offset), int(data));
}

// File F of static RAM (64 bytes at 64F) to or from the sixteen registers,
// most significant byte first.
void mapper_file(uint8_t data)
{
	// Bits 1-2 pick the file and bit 0 the direction: 1 loads the registers, 0 stores them. Data 5
	// loads file 2, which starts at byte 128 of static RAM.
	uint8_t *file = st.sram + 64 * ((data >> 1) & 3);
	for (int i = 0; i < 16; i++)
	{
		uint8_t *p = file + 4 * i;
		if (data & 1)
			st.mapper[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
		else
		{
			p[0] = uint8_t(st.mapper[i] >> 24);
			p[1] = uint8_t(st.mapper[i] >> 16);
			p[2] = uint8_t(st.mapper[i] >> 8);
			p[3] = uint8_t(st.mapper[i]);
		}
	}
}

inline uint32_t physical(offs_t offset)
{
	// The base is added, not merged, so it need not be page-aligned, and the top byte of a
	// register drops out. With mapper[10] = FF4000, logical A123 becomes FF4123.
	return ((offset & 0xfff) + st.mapper[(offset >> 12) & 15]) & 0xffffff;
}

uint8_t mapped_read(address_space *space, offs_t offset)
{
	const uint32_t p = physical(offset);
	if (p < 0x010000)
		return st.dram[p];
	if (p < 0xff0000)
		return 0;
	// The top 64 KiB divide into eight 8 KiB pages: FFA000 gives page 5, the ROM at region offset
	// 2000.
	const uint32_t off = p & 0x1fff;
	switch ((p >> 13) & 7)
	{
		case 2: return ti99_8_peb_r(space, off);
		case 3:   // the cartridge port takes its own wait states
			if (st.multicart != nullptr)
				return ti99_multicart8_r(st.multicart, off);
			charge(space, 4);
			return 0;
		case 5: return st.rom[0x2000 + off];
		case 6: return st.rom[0x6000 + off];
		default:
			logerror("unmapped read page=%d offs=%d\n", int((offset >> 12) & 15), int(p));
			return 0;
	}
}

void mapped_write(address_space *space, offs_t offset, uint8_t data)
{
	const uint32_t p = physical(offset);
	if (p < 0x010000)
	{
		st.dram[p] = data;
		return;
	}
	if (p < 0xff0000)
	{
		logerror("unmapped write page=%d offs=%d\n", int((offset >> 12) & 15), int(p));
		return;
	}
	const uint32_t off = p & 0x1fff;
	switch ((p >> 13) & 7)
	{
		case 2: ti99_8_peb_w(space, off, data); break;
		case 3:
			if (st.multicart != nullptr)
				ti99_multicart8_w(st.multicart, off, data);
			else
				charge(space, 4);
			break;
		default: break;
	}
}

void speech_write(address_space *space, uint8_t data)
{
	// The base cost is due even without a speech chip.
	charge(space, 192);
	if (st.speech == nullptr)
		return;
	const int cycles = ti99_speech_busy_cycles(space->machine, st.speech);
	// The wait is rounded up to a multiple of four, so 5 busy cycles cost 8. It is charged before
	// the byte goes to the chip.
	charge(space, (cycles + 3) & ~3);
	tms5220_data_w(st.speech, 0, data);
}

uint8_t internal_dsr_r(running_machine *, int offset) { return st.rom[0x4000 + (offset & 0x1fff)]; }
void internal_dsr_cru_w(running_machine *, int, int) {}
const ti99_peb_card_handlers internal_dsr = { nullptr, internal_dsr_cru_w, internal_dsr_r, nullptr };

} // anonymous namespace

uint8_t ti99_8_r(address_space *space, offs_t offset)
{
	if (!st.fixed_map || (offset >= 0x2000 && offset < 0x8000) || offset >= 0xa000)
		return mapped_read(space, offset);
	if (offset < 0x2000)
		return st.rom[offset];
	// The sound port at 8400-840F hides static RAM bytes 400-40F. The mapper files lie at
	// 8000-80FF, so the CPU can prepare them here before a mapper command.
	if (offset < 0x8400 || (offset >= 0x8410 && offset < 0x8800))
		return st.sram[offset & 0x1fff];
	if (offset < 0x8410)
		return 0;
	if (offset < 0x8810)
	{
		// Only even addresses answer; bit 1 separates the VDP's status register from video memory.
		if (offset & 1)
			return 0;
		return (offset & 2) ? TMS9928A_register_r(space, 0) : TMS9928A_vram_r(space, 0);
	}
	if (offset < 0x8c00)
		return 0;
	if (offset < 0x9000)
		return unmapped_read(offset);
	if (offset < 0x9400)
	{
		if (offset & 1)
			return 0;
		charge(space, 64);
		return st.speech != nullptr ? tms5220_status_r(st.speech, 0) : 0;
	}
	if (offset < 0x9800)
		return unmapped_read(offset);
	if (offset < 0x9c00)
	{
		if (offset & 1)
			return 0;
		charge(space, 4);
		return ti99_grom_port_read(space->machine, offset & 0x3ff);
	}
	return unmapped_read(offset);
}

void ti99_8_w(address_space *space, offs_t offset, uint8_t data)
{
	if (!st.fixed_map || (offset >= 0x2000 && offset < 0x8000) || offset >= 0xa000)
	{
		mapped_write(space, offset, data);
		return;
	}
	if (offset < 0x2000)
		return;
	if (offset < 0x8400 || (offset >= 0x8410 && offset < 0x8800))
		st.sram[offset & 0x1fff] = data;
	else if (offset < 0x8410)
	{
		if (st.sound != nullptr)
			sn76496_w(st.sound, 0, data);
	}
	else if (offset < 0x8810)
		return;
	else if (offset < 0x8c00)
		mapper_file(data);
	else if (offset < 0x9000)
	{
		if (offset & 1)
			return;
		if (offset & 2)
			TMS9928A_register_w(space, 0, data);
		else
			TMS9928A_vram_w(space, 0, data);
	}
	else if (offset < 0x9400)
		unmapped_write(offset, data);
	else if (offset < 0x9800)
	{
		if (!(offset & 1))
			speech_write(space, data);
	}
	else if (offset < 0x9c00)
		unmapped_write(offset, data);
	else if (!(offset & 1))
	{
		charge(space, 4);
		ti99_grom_port_write(space->machine, offset & 0x3ff, data);
	}
}

void ti99_8_crus_w(running_device *, offs_t, uint8_t data) { st.fixed_map = data != 0; }

void ti99_8_init_map(running_machine *machine)
{
	// This clears the mapper registers too, so until a file is loaded every page points at
	// physical 000000.
	st = ti99_8_state{};
	st.rom = memory_region_base(machine, "maincpu");
	st.sram = st.rom + 0xc000;
	st.dram = st.rom + 0xc800;
	st.fixed_map = true;
}

void ti99_8_reset(running_machine *machine)
{
	st.fixed_map = true;
	// Before these lookups the pointers are null, and they stay null for an absent device: sound
	// writes are then dropped and speech reads give 0.
	st.sound = machine_find_device(machine, "sn76496");
	st.speech = machine_find_device(machine, "tms5220");
	st.multicart = machine_find_device(machine, "ti99_multicart");
	ti99_peb_set_card_handlers(0x2700, &internal_dsr);
}
