// nes_bootleg.cpp - bootleg and conversion boards with 8 KB PRG banking:
// the CPU-cycle IRQ conversions (mappers 17, 40, 42, 50, 106), and the
// scanline-counter boards SC-127 (35), Future Media (117), Dragonninja
// (222), AX5705 and Cony (83).
//
// Every IRQ holds the CPU's line until the CPU takes it; no write lowers it.
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// The 8 KB PRG bank at $6000-$7FFF of mappers 40, 42 and 50 (-1: the
// cartridge RAM), and the Cony board's mode, CHR and scratch registers.
int32_t mid_prg_bank = -1;
// Bits 0-5 pick the 16 KB bank at $8000; bits 4-5 also pick the fixed high half and the top two
// CHR bank bits, so a new value calls for both cony_set_prg and cony_set_chr.
uint8_t cony_mode;
uint8_t cony_chr[8];
uint8_t cony_scratch[4];

inline running_machine *M(address_space *space) { return space->machine; }
inline nes_state *state_of(address_space *space) { return nes_get_state(space->machine); }

void hold_irq(nes_state *state) { cpu_queue_input_line(state->maincpu, 0, HOLD_LINE); }

// Points "bank5" at what mid_prg_bank says without changing it, so a state load can call it too.
// Bank 6, for example, starts at offset $10000 + 6 * $2000 = $1C000 of the program region.
void show_mid_bank(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	memory_set_bankptr(machine, "bank5",
	                   mid_prg_bank < 0 ? state->wram : state->rom + 0x10000 + uint32_t(mid_prg_bank) * 0x2000);
}

// $6000-$7FFF shows 8 KB PRG bank 'bank', masked by the image's size.
void map_mid_prg(running_machine *machine, int bank)
{
	// prg_chunks counts 16 KB units, hence the doubling: 8 chunks give the mask 15, and bank 18
	// shows bank 2.
	mid_prg_bank = bank & (2 * nes_get_state(machine)->prg_chunks - 1);
	show_mid_bank(machine);
}

void mirror_hv(running_machine *machine, bool horizontal)
{
	nt_set_mirroring(machine, horizontal ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
}

// The board scrambles the bank number: bit 3 stays, bit 0 moves to bit 2, and bits 2-1 drop to
// bits 1-0. Data $0B gives 8 + 4 + 1 = bank 13 at $C000.
void mapper50_prg(running_machine *machine, uint8_t data)
{
	prg_map_8k(machine, 2, (data & 8) | ((data & 1) << 2) | ((data & 6) >> 1));
}

// The high half is the last 16 KB bank of the 16-bank group that mode bits 4-5 select. Mode $25
// puts bank $25 at $8000 and bank $2F at $C000.
void cony_set_prg(running_machine *machine)
{
	prg_map_16k_low(machine, cony_mode & 0x3f);
	prg_map_16k_high(machine, (cony_mode & 0x30) | 0x0f);
}

void cony_set_chr(running_machine *machine)
{
	// Mode bits 4-5 become bank bits 8-9: with mode $25 the block is $200, so a register holding
	// $34 shows 1 KB bank $234.
	const int block = ((cony_mode >> 4) & 3) << 8;
	for (int i = 0; i < 8; i++)
		chr_map_1k(machine, i, cony_chr[i] | block, CHR_SOURCE_ROM);
}

// Replaces one nibble of the slot's bank number and maps the result at once, so between the two
// writes of a pair the slot shows a mix of the old and new nibbles.
void ax5705_chr(running_machine *machine, int slot, bool high, uint8_t data)
{
	uint8_t &r = nes_get_state(machine)->vrom_bank[slot];
	if (high)
	{
		// The high nibble arrives with its middle bits swapped: data bit 1 becomes bank bit 6 and
		// data bit 2 becomes bit 5, while bits 0 and 3 go to 4 and 7. Data $0A gives $C0.
		const int nibble = ((data & 1) << 4) | ((data & 8) << 4) | ((data & 4) << 3) | ((data & 2) << 5);
		r = uint8_t((r & 0x0f) | nibble);
	}
	else
		r = uint8_t((r & 0xf0) | (data & 0x0f));
	chr_map_1k(machine, slot, r, CHR_SOURCE_ROM);
}

// Recognises the boards by their handlers, not by a mapper number; an image without a board entry
// counts as not using the window.
bool uses_mid_prg(const nes_state *state)
{
	const nes_mmc *e = state->board_entry;
	return e != nullptr && (e->mmc_write == mapper40_w || e->mmc_write == mapper42_w || e->mmc_write_low == mapper50_l_w);
}

// The saved item is the bank number, not the pointer behind "bank5", so the pointer is rebuilt
// after a load. Other boards are skipped because mid_prg_bank is not theirs, and -1 would put
// cartridge RAM over whatever they mapped.
void bootleg_postload(running_machine *machine, void *)
{
	nes_state *state = nes_get_state(machine);
	if (uses_mid_prg(state))
		show_mid_bank(machine);
}

} // anonymous namespace

/* ----- FFE F8xxx (17) ----- */

void mapper17_l_w(address_space *s, offs_t offset, uint8_t data)
{
	const offs_t address = offset + 0x4100;
	// The shared FFE registers get the first look; a nonzero result means the write was taken and
	// must not be decoded again below.
	if (ffe_l_w(s, address, data))
		return;
	if (address >= 0x4504 && address <= 0x4507)
		prg_map_8k(M(s), int(address & 3), data);
	else if (address >= 0x4510 && address <= 0x4517)
		chr_map_1k(M(s), int(address & 7), data, CHR_SOURCE_ROM);
}

/* ----- SMB2 JPN bootleg (40) ----- */

void mapper40_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	switch ((offset + 0x8000) & 0xe000)
	{
		case 0x8000:
			// This is the one write that rewinds the counter. $A000 just resumes it from where it
			// stands, so a full interval needs $8000 first and then $A000.
			state->IRQ_enable = 0;
			state->IRQ_count = 0;
			break;
		case 0xa000: state->IRQ_enable = 1; break;
		case 0xe000: prg_map_8k(M(s), 2, data); break; // $C000-$DFFF
		default: break;
	}
}

// A 12-bit up counter of CPU cycles, 114 a line; it stops after firing.
void mapper40_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (!state->IRQ_enable)
		return;
	// From 0, 35 lines bring the count to 3990 and the 36th fires, leaving 3991. Enabling again
	// without a $8000 write would therefore fire on the very next line.
	if (0xfff - state->IRQ_count <= 114)
	{
		state->IRQ_count = uint16_t((state->IRQ_count + 1) & 0xfff);
		state->IRQ_enable = 0;
		hold_irq(state);
	}
	else
		state->IRQ_count = uint16_t(state->IRQ_count + 114);
}

/* ----- Mario Baby (42) ----- */

void mapper42_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	// The registers answer at $F000-$FFFF, selected by the low two address bits; lower writes are
	// ignored.
	if (offset + 0x8000 < 0xf000)
		return;
	switch (offset & 3)
	{
		case 0: map_mid_prg(M(s), data); break;
		case 1: mirror_hv(M(s), (data & 0x08) != 0); break;
		case 2:
			if (!(data & 0x02))
			{
				// The flag must drop along with the timer, because the branch below arms the timer
				// only while the flag is clear.
				state->IRQ_enable = 0;
				timer_set_enabled(state->irq_timer, 0);
			}
			else if (!state->IRQ_enable)
			{
				// one shot; a running timer is not restarted
				state->IRQ_enable = 1;
				timer_arm_once(state->irq_timer, cpu_cycles_to_attotime(state->maincpu, 0x6000), 0);
			}
			break;
		default: break;
	}
}

/* ----- SMB2 JPN bootleg 2 (50) ----- */

void nes_mapper50_add_w(address_space *s, offs_t, uint8_t data) { mapper50_prg(M(s), data); }

void mapper50_l_w(address_space *s, offs_t offset, uint8_t data)
{
	// Address bits 8, 6 and 5 alone are decoded, so $4220 reaches the PRG register and $4120 the
	// IRQ enable, each with many mirrors.
	switch ((offset + 0x4100) & 0x160)
	{
		case 0x020: mapper50_prg(M(s), data); break;
		case 0x120: state_of(s)->IRQ_enable = data & 1; break;
		default: break;
	}
}

// Counts up to $1000 and then raises the IRQ on every line until the
// enable is cleared; nothing resets the count.
void mapper50_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (!state->IRQ_enable)
		return;
	// From 0, 35 enabled lines bring the count to 3990; the next finds 106 cycles left and holds
	// the line. The count stays at 3990, which is why later lines fire as well.
	if (0x1000 - state->IRQ_count > 114)
		state->IRQ_count = uint16_t(state->IRQ_count + 114);
	else
		hold_irq(state);
}

/* ----- SMB3 bootleg (106) ----- */

void mapper106_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const int r = int(offset & 0x0f);
	switch (r)
	{
		// Bit 0 is forced by the register number, so writing the same value to registers 0 and 1
		// gives a 2 KB pair: $15 shows banks $14 and $15.
		case 0: case 2: chr_map_1k(M(s), r, data & 0xfe, CHR_SOURCE_ROM); break;
		case 1: case 3: chr_map_1k(M(s), r, data | 1, CHR_SOURCE_ROM); break;
		case 4: case 5: case 6: case 7: chr_map_1k(M(s), r, data, CHR_SOURCE_ROM); break;
		// Bit 4 is forced on for the first and last windows: data $03 maps bank $13. Registers 9
		// and 10 pass their data unchanged.
		case 8: prg_map_8k(M(s), 0, data | 0x10); break;
		case 9: case 10: prg_map_8k(M(s), r - 8, data); break;
		case 11: prg_map_8k(M(s), 3, data | 0x10); break;
		case 12: mirror_hv(M(s), (data & 1) != 0); break;
		case 13:
			state->IRQ_count = 0;
			state->IRQ_enable = 0;
			break;
		case 14: state->IRQ_count = uint16_t((state->IRQ_count & 0xff00) | data); break;
		case 15:
			state->IRQ_count = uint16_t((state->IRQ_count & 0x00ff) | (data << 8));
			// The high byte arms the counter, so the low byte has to be written first for the
			// interval to start from the full value.
			state->IRQ_enable = 1;
			break;
	}
}

void mapper106_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (!state->IRQ_enable)
		return;
	// True exactly when adding 114 would wrap 16 bits: 65422 is the lowest count that fires.
	if (0xffff - state->IRQ_count <= 113)
	{
		hold_irq(state);
		state->IRQ_enable = 0;
	}
	// The addition also runs on the firing line, so the count wraps instead of stopping: 65500
	// becomes 78.
	state->IRQ_count = uint16_t(state->IRQ_count + 114);
}

/* ----- SC-127 (35) ----- */

void mapper35_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const offs_t address = offset + 0x8000;
	// Addresses are matched in full, without mirrors. Windows 0-2 are switchable here; no register
	// of this handler moves the one at $E000.
	if (address <= 0x8002)
		prg_map_8k(M(s), int(address & 3), data);
	else if (address >= 0x9000 && address <= 0x9007)
		chr_map_1k(M(s), int(address & 7), data, CHR_SOURCE_ROM);
	else if (address == 0xc002)
		state->IRQ_enable = 0;
	else if (address == 0xc003)
		state->IRQ_enable = 1;
	else if (address == 0xc005)
		state->IRQ_count = data;
	else if (address == 0xd001)
		mirror_hv(M(s), (data & 1) != 0);
}

// Visible lines count down; with rendering on, reaching 0 fires once.
void mapper35_irq(running_device *device, int scanline, int, int blanked)
{
	if (scanline < 0 || scanline > 238)
		return;
	nes_state *state = nes_get_state(device->machine);
	if (!state->IRQ_enable)
		return;
	// Blanked lines are counted too, though they cannot fire. With rendering on, a written 10
	// fires on the tenth visible line after enabling.
	state->IRQ_count = uint16_t(state->IRQ_count - 1);
	if (!blanked && state->IRQ_count == 0)
	{
		hold_irq(state);
		state->IRQ_enable = 0;
	}
}

/* ----- Future Media (117) ----- */

void mapper117_w(address_space *s, offs_t offset, uint8_t data)
{
	// $C001 sets just the latch; the running count changes when $C003 copies it, whatever data
	// that write carries.
	nes_state *state = state_of(s);
	const offs_t address = offset + 0x8000;
	if (address <= 0x8003)
		prg_map_8k(M(s), int(address & 3), data);
	else if (address >= 0xa000 && address <= 0xa007)
		chr_map_1k(M(s), int(address & 7), data, CHR_SOURCE_ROM);
	else if (address == 0xc001)
		state->IRQ_count_latch = data;
	else if (address == 0xc003)
		state->IRQ_count = state->IRQ_count_latch;
	else if (address == 0xd000)
		mirror_hv(M(s), (data & 1) != 0);
	else if (address == 0xe000)
		state->IRQ_enable = data & 1;
}

// Counts down to 0 and stops there until reloaded.
void mapper117_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (!state->IRQ_enable || state->IRQ_count == 0)
		return;
	// The enable stays set after firing, so a $C003 reload alone starts the next interval.
	if (--state->IRQ_count == 0)
		hold_irq(state);
}

/* ----- Dragonninja bootleg (222) ----- */

void mapper222_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	// Keeps the 4 KB block and the low two address bits, so each register repeats throughout its
	// block.
	const offs_t r = offset & 0x7003;
	switch (r)
	{
		case 0x0000: prg_map_8k(M(s), 0, data); break;
		case 0x1000: mirror_hv(M(s), (data & 1) != 0); break;
		case 0x2000: prg_map_8k(M(s), 1, data); break;
		// For $C002, r is $4002 and the slot is 2 * (4 - 3) + 1 = 3.
		case 0x3000: case 0x3002: case 0x4000: case 0x4002: case 0x5000: case 0x5002: case 0x6000: case 0x6002:
			// $x000 the even 1 KB slot of the pair, $x002 the odd one
			chr_map_1k(M(s), int(2 * ((r >> 12) - 3) + ((r >> 1) & 1)), data, CHR_SOURCE_ROM);
			break;
		case 0x7000: state->IRQ_count = data; break;
		default: break;
	}
}

// Counts visible lines up from the written value; past 239 it fires and
// stops at 0.
void mapper222_irq(running_device *device, int scanline, int, int)
{
	if (scanline < 0 || scanline > 238)
		return;
	nes_state *state = nes_get_state(device->machine);
	// The count doubles as the enable: 0 means stopped, and writing 0 cancels a pending interrupt.
	// A written 200 fires on the 40th visible line.
	if (state->IRQ_count == 0)
		return;
	if (++state->IRQ_count >= 240)
	{
		state->IRQ_count = 0;
		hold_irq(state);
	}
}

/* ----- AX5705 ----- */

void unl_ax5705_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	// Data bits 1 and 3 trade places while bits 0 and 2 stay: $02 selects bank 8, and $07 selects
	// bank 13.
	const uint8_t p = uint8_t(((data & 2) << 2) | ((data & 8) >> 2) | (data & 5));
	const offs_t r = offset & 0x700f;
	switch (r)
	{
		case 0x0000: case 0x2000:
			// Both windows are mapped again from prg_bank, so both entries must hold valid banks
			// even before the program has written each register.
			state->prg_bank[r == 0 ? 0 : 1] = p;
			prg_map_8k(M(s), 0, state->prg_bank[0]);
			prg_map_8k(M(s), 1, state->prg_bank[1]);
			return;
		case 0x0008: mirror_hv(M(s), (data & 1) != 0); return;
		default: break;
	}
	// the CHR registers: low nibble at the even address, high at the odd
	static const struct { offs_t at; int slot; } chr_regs[] = {
		{ 0x2008, 0 }, { 0x200a, 1 }, { 0x4000, 2 }, { 0x4002, 3 },
		{ 0x4008, 4 }, { 0x400a, 5 }, { 0x6000, 6 }, { 0x6002, 7 },
	};
	// Dropping bit 0 finds the slot, and bit 0 then picks the nibble: $C003 masks to $4003 and
	// sets the high nibble of slot 3. Addresses not in the table do nothing.
	for (const auto &c : chr_regs)
		if ((r & ~offs_t(1)) == c.at)
		{
			ax5705_chr(M(s), c.slot, (r & 1) != 0, data);
			return;
		}
}

/* ----- Cony (83) ----- */

void mapper83_w(address_space *s, offs_t offset, uint8_t data)
{
	const offs_t address = offset + 0x8000;
	switch (address)
	{
		case 0x8000: case 0xb000: case 0xb0ff: case 0xb1ff:
			cony_mode = data;
			cony_set_prg(M(s));
			cony_set_chr(M(s));
			return;
		case 0x8100:
		{
			static const int modes[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW,
				                          NT_MIRROR_SINGLE_HIGH };
			nt_set_mirroring(M(s), modes[data & 3]);
			return;
		}
		// These 8 KB mappings override the 16 KB layout until a mode write or $8318 lays it out
		// again from cony_mode.
		case 0x8300: case 0x8301: case 0x8302: prg_map_8k(M(s), int(address & 3), data); return;
		case 0x8318: cony_set_prg(M(s)); return;
		default: break;
	}
	if (address >= 0x8310 && address <= 0x8317)
	{
		cony_chr[address & 7] = data;
		// Remaps all eight slots from the stored registers, which adds the block bits of the
		// current mode to the new value.
		cony_set_chr(M(s));
	}
}

void mapper83_l_w(address_space *, offs_t offset, uint8_t data) { cony_scratch[offset & 3] = data; }
uint8_t mapper83_l_r(address_space *, offs_t offset) { return cony_scratch[offset & 3]; }

/* ----- reset and save states ----- */

int bootleg_initial_banking(running_machine *machine, int mapper)
{
	nes_state *state = nes_get_state(machine);
	// The number of the last 8 KB bank: an image of 4 chunks gives 7, so mapper 40 starts with
	// bank 6 at $6000.
	const int last8 = 2 * state->prg_chunks - 1;
	switch (mapper)
	{
		case 40:
			map_mid_prg(machine, last8 & 0xfe);
			for (int w = 0; w < 4; w++)
				prg_map_8k(machine, w, 252 + w);
			break;
		case 50:
			map_mid_prg(machine, last8 & 0x0f);
			prg_map_8k(machine, 0, 8);
			prg_map_8k(machine, 1, 9);
			prg_map_8k(machine, 2, 0);
			prg_map_8k(machine, 3, 11);
			break;
		case 83:
			// Sets the mode without applying it: the two windows at $C000 get banks 30 and 31, the
			// halves of 16 KB bank 15 that this mode would put there, and the windows at $8000 are
			// left alone.
			cony_mode = 0x0f; // the CHR and scratch registers keep their values
			prg_map_8k(machine, 2, 30);
			prg_map_8k(machine, 3, 31);
			break;
		// Any number other than 40, 50 or 83 lands here, so a new board needs its own case.
		default: // the AX5705
			// The registers are set along with the windows because a later write to either one
			// remaps both from this array.
			state->prg_bank[0] = 0;
			state->prg_bank[1] = 1;
			prg_map_8k(machine, 0, 0);
			prg_map_8k(machine, 1, 1);
			prg_map_8k(machine, 2, 254);
			prg_map_8k(machine, 3, 255);
			break;
	}
	return 0;
}

// $6000-$7FFF shows the cartridge RAM until a board maps a bank there.
void bootleg_boards_reset(running_machine *) { mid_prg_bank = -1; }

const nes_mmc *unl_ax5705_handlers()
{
	static const nes_mmc entry = { -1, "UNL-AX5705", true, nullptr, nullptr, nullptr, unl_ax5705_w, nullptr, nullptr,
		                           nullptr };
	return &entry;
}

void bootleg_boards_start(running_machine *machine)
{
	mid_prg_bank = -1;
	cony_mode = 0;
	std::memset(cony_chr, 0, sizeof(cony_chr));
	std::memset(cony_scratch, 0, sizeof(cony_scratch));
	state_register_entry(machine, "globals", nullptr, 0, "mid_prg_bank", &mid_prg_bank, 4, 1, __FILE__, __LINE__);
	// the $6000 window shows one of the image's 8K program banks, or the RAM (-1)
	const int64_t prg_banks = 2 * int64_t(nes_get_state(machine)->prg_chunks);
	// The loaded number becomes a pointer in show_mid_bank, so it has to stay inside the image: 8
	// chunks allow -1 to 15.
	state_require_range(machine, mid_prg_bank, -1, prg_banks - 1, "the nes's $6000 program bank");
	state_register_entry(machine, "globals", nullptr, 0, "cony_mode", &cony_mode, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "cony_chr", cony_chr, 1, sizeof(cony_chr), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "cony_scratch", cony_scratch, 1, sizeof(cony_scratch),
	                     __FILE__, __LINE__);
	state_register_postload_callback(machine, bootleg_postload, nullptr);
	// mapper50_l_w counts its offsets from $4100, so the mirrors of the PRG register below that
	// address need handlers of their own. Both ranges have address bit 5 set and bits 6 and 8
	// clear, the same pattern that function decodes.
	if (nes_get_state(machine)->format == 1 && nes_get_state(machine)->mapper == 50)
	{
		address_space *cpu = device_get_space(nes_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
		memory_install_handler8(cpu, 0x4020, 0x403f, 0, 0, nullptr, nullptr, nes_mapper50_add_w, "nes_mapper50_add_w", 0);
		memory_install_handler8(cpu, 0x40a0, 0x40bf, 0, 0, nullptr, nullptr, nes_mapper50_add_w, "nes_mapper50_add_w", 0);
	}
}
