// nes_mmc.cpp - the NES cartridge boards: tables, reset-time setup, and
// the boards built so far (NROM, MMC1, MMC3, MMC2/MMC4, Konami VRC,
// discrete logic).
//
// Every board switches banks only through the primitives of machine/nes;
// those mask the bank numbers by the image's size.
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <cstring>
#include <strings.h>

namespace {

// Turns CPU writes to NES cartridge space into PRG, CHR and mirroring changes, and drives the
// boards' IRQ counters. A board is found by iNES number or UNIF name in static tables whose rows
// hold its handler pointers. Setup then points the CHR windows at the image, installs the PPU
// hooks, clears shared registers and maps the first banks, in that order. From then on the write
// handlers keep their registers in the machine's one nes_state, and the IRQ hooks advance the
// counters the handlers load. Boards reuse the same fields, such as mmc_cmd1 and IRQ_count, with
// different meanings, so a handler relies on its own board's setup having run first.
inline nes_state *state_of(address_space *space) { return nes_get_state(space->machine); }

} // anonymous namespace

/* ----- MMC1 ----- */

enum { MMC1_CONTROL = 0, MMC1_CHR0, MMC1_CHR1, MMC1_PRG };

// Rebuilds both PRG windows from the stored registers rather than from the write in hand. The
// result depends on control, CHR0 and PRG together, so mmc1_w calls this after a change to any of
// the three.
void mmc1_set_prg(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// Bit 4 of the first CHR register adds 16 to the 16 KB bank numbers, which selects the second
	// 256 KB of a large image. This is why a CHR0 write also has to redo the PRG mapping.
	const int outer = state->mmc1_reg[MMC1_CHR0] & 0x10;
	const int prg = state->mmc1_reg[MMC1_PRG];
	switch (state->mmc1_reg[MMC1_CONTROL] & 0x0c)
	{
		case 0x00:
		case 0x04:
			// In the 32 KB modes the shift drops bit 0 of the bank number: PRG register 5 with
			// outer 0 gives 32 KB bank 2, which is 16 KB banks 4 and 5.
			prg_map_32k(machine, (outer + prg) >> 1);
			break;
		case 0x08:
			// This mode pins the first bank of the outer block at 8000h and switches C000h.
			prg_map_16k_low(machine, outer);
			prg_map_16k_high(machine, outer + prg);
			break;
		case 0x0c:
			// Here 8000h switches and C000h stays on the outer block's sixteenth bank. With CHR0
			// bit 4 set and PRG register 3, the windows get banks 19 and 31.
			prg_map_16k_low(machine, outer + prg);
			prg_map_16k_high(machine, outer + 15);
			break;
	}
}

// Rebuilds the CHR windows from the stored registers. It reads mmc_chr_source, so initial banking
// has to choose ROM or RAM before the first call.
void mmc1_set_chr(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// Control bit 4 splits CHR into two independent 4 KB banks. When it is clear, CHR0 alone picks
	// an 8 KB bank with its bit 0 dropped, so value 5 maps 8 KB bank 2 and CHR1 has no effect.
	if (state->mmc1_reg[MMC1_CONTROL] & 0x10)
	{
		chr_map_4k(machine, 0, state->mmc1_reg[MMC1_CHR0] & 0x1f, state->mmc_chr_source);
		chr_map_4k(machine, 1, state->mmc1_reg[MMC1_CHR1] & 0x1f, state->mmc_chr_source);
	}
	else
		chr_map_8k(machine, (state->mmc1_reg[MMC1_CHR0] >> 1) & 0x0f, state->mmc_chr_source);
}

// The registers are loaded serially: five writes deliver one bit each through data bit 0, lowest
// bit first, and the address of the fifth write alone decides which register receives the value.
void mmc1_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = state_of(space);
	// A write with bit 7 set abandons a half-finished load, so the next write counts as the first
	// bit again.
	if (data & 0x80)
	{
		state->mmc_count = 0;
		state->mmc_cmd1 = 0;
		// OR-ing 0ch forces the mode that fixes the last bank at C000h while the mirroring and CHR
		// mode bits keep their values.
		state->mmc1_reg[MMC1_CONTROL] |= 0x0c;
		mmc1_set_prg(machine);
		return;
	}
	if (state->mmc_count <= 4)
	{
		// The first bit starts from zero because mmc_cmd1 still holds the previous value after a
		// finished load. Each new bit enters at bit 4 and moves down: the writes 1, 0, 1, 0, 0
		// give 10h, 08h, 14h, 0ah and finally 05h.
		const uint8_t start = state->mmc_count == 0 ? 0 : uint8_t(state->mmc_cmd1 >> 1);
		state->mmc_cmd1 = uint8_t(start | ((data & 1) << 4));
		state->mmc_count++;
	}
	if (state->mmc_count < 5)
		return;
	const uint8_t v = state->mmc_cmd1;
	// The count returns to zero before the register is stored, so the next write begins a fresh
	// load.
	state->mmc_count = 0;
	// The offset is relative to 8000h, so the cases stand for 8000h, A000h, C000h and E000h, and
	// the lower address bits are ignored.
	switch (offset & 0x6000)
	{
		case 0x0000:
		{
			static const int modes[4] = { NT_MIRROR_SINGLE_LOW, NT_MIRROR_SINGLE_HIGH, NT_MIRROR_VERTICAL,
				                          NT_MIRROR_HORIZONTAL };
			// The control value has to be stored before the two set functions run, since both read
			// their mode bits from the register.
			state->mmc1_reg[MMC1_CONTROL] = v;
			nt_set_mirroring(machine, modes[v & 3]);
			mmc1_set_chr(machine);
			mmc1_set_prg(machine);
			break;
		}
		case 0x2000:
			state->mmc1_reg[MMC1_CHR0] = v;
			mmc1_set_chr(machine);
			mmc1_set_prg(machine);
			break;
		case 0x4000:
			state->mmc1_reg[MMC1_CHR1] = v;
			mmc1_set_chr(machine);
			break;
		case 0x6000:
			state->mmc1_reg[MMC1_PRG] = v;
			mmc1_set_prg(machine);
			break;
	}
}

/* ----- MMC3 ----- */

void mmc3_set_prg(running_machine *machine, int base, int mask)
{
	// Maps the four 8 KB slots from the PRG registers. The mask limits the register and base is
	// OR-ed in afterwards, which confines a game to one block of a larger image: with base 20h and
	// mask 1fh, register feh becomes bank 3eh. Base should have no bits inside the mask, or the
	// two would mix.
	nes_state *state = nes_get_state(machine);
	// Command bit 6 exchanges slots 0 and 2, so the bank in prg_bank[0] moves between 8000h and
	// C000h while prg_bank[2] fills the other. Slots 1 and 3 are the same in both modes.
	const bool swap = (state->mmc_cmd1 & 0x40) != 0;
	prg_map_8k(machine, 0, base | (state->prg_bank[swap ? 2 : 0] & mask));
	prg_map_8k(machine, 1, base | (state->prg_bank[1] & mask));
	prg_map_8k(machine, 2, base | (state->prg_bank[swap ? 0 : 2] & mask));
	prg_map_8k(machine, 3, base | (state->prg_bank[3] & mask));
}

// Maps the eight 1 KB CHR slots from six registers, with base and mask applied as in mmc3_set_prg.
// The source is passed in, so a caller can choose ROM or RAM for the whole set.
void mmc3_set_chr(running_machine *machine, int source, int base, int mask)
{
	nes_state *state = nes_get_state(machine);
	const int chr_page = (state->mmc_cmd1 & 0x80) ? 4 : 0;
	// The first two registers stand for 2 KB pairs, so their bit 0 is replaced by 0 and then 1: a
	// register value of 5 yields pages 4 and 5. The other four registers select one page each.
	const int pages[8] = {
		base | (state->vrom_bank[0] & 0xfe & mask), base | ((state->vrom_bank[0] | 1) & mask),
		base | (state->vrom_bank[1] & 0xfe & mask), base | ((state->vrom_bank[1] | 1) & mask),
		base | (state->vrom_bank[2] & mask),        base | (state->vrom_bank[3] & mask),
		base | (state->vrom_bank[4] & mask),        base | (state->vrom_bank[5] & mask),
	};
	// XOR with 4 exchanges the two 4 KB halves when command bit 7 is set: page 0 then goes to slot
	// 4, and page 4 to slot 0.
	for (int i = 0; i < 8; i++)
		chr_map_1k(machine, chr_page ^ i, pages[i], source);
}

// Remaps PRG through the base and mask held in state. mmc3_reset opens them to 0 and ffh, and a
// board that narrows them gets its outer bank applied on the next update without a handler of its
// own.
static void mmc3_prg_update(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	mmc3_set_prg(machine, state->mmc_prg_base, state->mmc_prg_mask);
}

// The CHR counterpart: source, base and mask come from state, so they must be set before this
// runs.
static void mmc3_chr_update(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	mmc3_set_chr(machine, state->mmc_chr_source, state->mmc_chr_base, state->mmc_chr_mask);
}

// Decodes eight registers from address bits 14, 13 and 0. An even address in the 8000h row selects
// a bank register and the layout, and the odd address next to it writes the selected register.
void mapper4_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = state_of(space);
	switch (offset & 0x6001)
	{
		case 0x0000:
		{
			// The difference from the old command shows which layout bits flipped. Programs
			// rewrite the command before nearly every bank write, so PRG or CHR is remapped only
			// when its own bit changed.
			const uint8_t changed = data ^ state->mmc_cmd1;
			// The new command is stored first because the update functions read the layout bits
			// back from it.
			state->mmc_cmd1 = data;
			if (changed & 0x40)
				mmc3_prg_update(machine);
			if (changed & 0x80)
				mmc3_chr_update(machine);
			break;
		}
		case 0x0001:
		{
			// Numbers 0 to 5 are CHR registers and 6 and 7 are PRG registers, kept in prg_bank[0]
			// and prg_bank[1]. This handler does not write prg_bank[2] and prg_bank[3], so they
			// keep the feh and ffh from mmc3_reset.
			const int r = state->mmc_cmd1 & 7;
			if (r >= 6)
			{
				state->prg_bank[r - 6] = data;
				mmc3_prg_update(machine);
			}
			else
			{
				state->vrom_bank[r] = data;
				mmc3_chr_update(machine);
			}
			break;
		}
		case 0x2000:
			nt_set_mirroring(machine, (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
			break;
		case 0x2001:
			state->mmc_cmd2 = data;
			state->mid_ram_enable = data;
			break;
		case 0x4000:
			// The latch does not touch the running counter; mmc3_irq picks it up when it next
			// finds the counter at zero.
			state->IRQ_count_latch = data;
			break;
		case 0x4001:
			// Zeroing the counter makes the next mmc3_irq call load the latch. No interrupt comes
			// from that, since mmc3_irq requires the old value to be nonzero.
			state->IRQ_count = 0;
			break;
		case 0x6000:
			// Disabling clears the flag only; the counter keeps running, so enabling it later
			// resumes in mid-count.
			state->IRQ_enable = 0;
			break;
		case 0x6001:
			state->IRQ_enable = 1;
			break;
	}
}

// PPU hook that steps the counter once for each call with a scanline from 0 to 238. The counter
// moves even with the screen blanked or the IRQ disabled; those two conditions only suppress the
// interrupt.
void mmc3_irq(running_device *device, int scanline, int, int blanked)
{
	if (scanline < 0 || scanline > 238)
		return;
	nes_state *state = nes_get_state(device->machine);
	const uint16_t old = state->IRQ_count;
	state->IRQ_count = old == 0 ? state->IRQ_count_latch : uint16_t(old - 1);
	// The line is raised on the step from 1 to 0 and not on a reload. With a latch of 3 the
	// counter reads 3, 2, 1, 0 and fires on the fourth call. A latch of 0 reloads zero every time
	// and so never fires.
	if (!blanked && state->IRQ_enable && state->IRQ_count == 0 && old != 0)
		cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
}

/* ----- discrete-logic and single-register boards ----- */

bool ffe_l_w(address_space *space, offs_t address, uint8_t data)
{
	// Handles the registers the FFE boards share in the low area. It takes a full CPU address, not
	// an offset, and returns false for an address it does not decode so that a caller can try its
	// own registers.
	nes_state *state = state_of(space);
	running_machine *machine = space->machine;
	switch (address)
	{
		case 0x42fe: nt_set_mirroring(machine, (data & 0x10) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW); break;
		case 0x42ff: nt_set_mirroring(machine, (data & 0x10) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL); break;
		case 0x4501: state->IRQ_enable = data & 1; break;
		case 0x4502: state->IRQ_count = uint16_t((state->IRQ_count & 0xff00) | data); break;
		// Writing the high byte also enables the counter, so a program loads the low byte through
		// 4502h first. The values 34h and then 12h give a count of 1234h.
		case 0x4503:
			state->IRQ_enable = 1;
			state->IRQ_count = uint16_t((state->IRQ_count & 0x00ff) | (data << 8));
			break;
		default: return false;
	}
	return true;
}

namespace {

// Short form for the handlers below. A macro of the same name replaces it from the table macros
// on, so code that needs this function has to stay above them.
inline running_machine *M(address_space *space) { return space->machine; }

// The 8000h window is switched alone; C000h keeps the last bank that initial banking put there.
void mapper2_w(address_space *s, offs_t, uint8_t data) { prg_map_16k_low(M(s), data); }
// The bank number sits in bits 2 to 7, so a write of 14h selects bank 5.
void mapper94_w(address_space *s, offs_t, uint8_t data) { prg_map_16k_low(M(s), (data >> 2) & 0x3f); }
// The reverse of the usual arrangement: C000h switches and 8000h stays on bank 0 from initial
// banking.
void mapper180_w(address_space *s, offs_t, uint8_t data) { prg_map_16k_high(M(s), data & 7); }
// Bits 4 to 6 select PRG. The CHR call gets the whole byte and leans on the primitive's size mask
// to strip the PRG bits.
void mapper70_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_16k_low(M(s), (data >> 4) & 7);
	chr_map_8k(M(s), data, CHR_SOURCE_ROM);
}
// Bit 3 of the written value is inverted, so writing 0 selects bank 8. Initial banking applies the
// same XOR to the bank it fixes at C000h.
void mapper188_w(address_space *s, offs_t, uint8_t data) { prg_map_16k_low(M(s), data ^ 8); }
// One latch holds both numbers: a write of 1ah gives CHR bank 2 from the low three bits and PRG
// bank 3 from the five above.
void mapper8_w(address_space *s, offs_t, uint8_t data)
{
	chr_map_8k(M(s), data & 7, CHR_SOURCE_ROM);
	prg_map_16k_low(M(s), (data >> 3) & 0x1f);
}

// Low-area offsets start at 4100h, so the base is added back before decoding. Bit 7 of a write to
// 42feh is kept as the mode for mapper6_w, and the same write then goes on to ffe_l_w for its
// mirroring bit.
void mapper6_l_w(address_space *s, offs_t offset, uint8_t data)
{
	if (offset + 0x4100 == 0x42fe)
		state_of(s)->mmc_cmd1 = data & 0x80;
	ffe_l_w(s, offset + 0x4100, data);
}

// The mode from 42feh decides what a write means. With it set, the whole byte is a CHR bank; with
// it clear, 1dh splits into PRG bank 7 and CHR bank 1. Boards with CHR RAM skip the CHR call in
// both modes, which keeps the RAM windows in place.
void mapper6_w(address_space *s, offs_t, uint8_t data)
{
	nes_state *state = state_of(s);
	const bool chr_rom = state->mmc_chr_source == CHR_SOURCE_ROM;
	if (state->mmc_cmd1)
	{
		if (chr_rom)
			chr_map_8k(M(s), data, CHR_SOURCE_ROM);
	}
	else
	{
		prg_map_16k_low(M(s), data >> 2);
		if (chr_rom)
			chr_map_8k(M(s), data & 3, CHR_SOURCE_ROM);
	}
}

void ffe_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (!state->IRQ_enable)
		return;
	if (0xffff - state->IRQ_count <= 113)
	{
		cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
		// The interrupt is one-shot: it clears its own enable, and the program has to write 4501h
		// or 4503h to arm it again.
		state->IRQ_enable = 0;
		state->IRQ_count = 0xff8d;
	}
	else
		state->IRQ_count = uint16_t(state->IRQ_count - 114);
}

void mapper71_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	// Writes to 8000h-9FFFh set mirroring only on the variant board, which the UNIF setup marks by
	// a nonzero board_variant. Elsewhere they are ignored, as A000h-BFFFh is on both, and C000h
	// and up select the bank.
	if (offset < 0x2000)
	{
		if (state->board_variant)
			nt_set_mirroring(M(s), (data & 0x10) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
	}
	else if (offset >= 0x4000)
		prg_map_16k_low(M(s), data);
}

// Banks are chosen in two levels held in one register: bits 4 to 6 pick a block of sixteen, the
// low nibble a bank inside it. Each write replaces its own part and keeps the other.
void mapper104_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	if (offset >= 0x4000)
	{
		// The block bits survive this write, so a game can change banks freely without leaving its
		// block.
		state->prg_bank[0] = uint8_t((data & 0x0f) | (state->prg_bank[0] & 0x70));
		prg_map_16k_low(M(s), state->prg_bank[0]);
	}
	else if (data & 0x08)
	{
		// The block changes only when data bit 3 is set. Writing 0ah selects block 2: the low
		// window moves to 20h plus the old inner bank, and the high window to 2fh, the block's
		// last bank.
		state->prg_bank[0] = uint8_t(((data << 4) & 0x70) | (state->prg_bank[0] & 0x0f));
		prg_map_16k_low(M(s), state->prg_bank[0]);
		prg_map_16k_high(M(s), ((data & 7) << 4) | 0x0f);
	}
}

// The CHR values count 1 KB pages, so the shift depends on the size of the window. A write of 8
// becomes 4 KB bank 2 or 2 KB bank 4, and both begin at 2000h in CHR.
void mapper193_m_w(address_space *s, offs_t offset, uint8_t data)
{
	switch (offset & 3)
	{
		case 0: chr_map_4k(M(s), 0, data >> 2, CHR_SOURCE_ROM); break;
		case 1: chr_map_2k(M(s), 4, data >> 1, CHR_SOURCE_ROM); break;
		case 2: chr_map_2k(M(s), 6, data >> 1, CHR_SOURCE_ROM); break;
		case 3: prg_map_8k(M(s), 0, data); break;
	}
}

// The board decodes the single address 5020h. The C000h window stays on the bank
// nes_unif_board_setup fixed there.
void dreamtech01_l_w(address_space *s, offs_t offset, uint8_t data)
{
	if (offset + 0x4100 == 0x5020)
		prg_map_16k_low(M(s), data);
}

void mapper3_w(address_space *s, offs_t, uint8_t data) { chr_map_8k(M(s), data, CHR_SOURCE_ROM); }
// The whole byte goes to the PRG call although bit 4 is the mirroring bit; on images of up to
// sixteen 32 KB banks the size mask removes it.
void mapper7_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data);
	nt_set_mirroring(M(s), (data & 0x10) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
}
// A write of 21h selects PRG bank 1 and CHR bank 2. The CHR source comes from state because
// initial banking decides between ROM and RAM from the image.
void mapper11_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data & 0x0f);
	chr_map_8k(M(s), data >> 4, state_of(s)->mmc_chr_source);
}
// Only the upper 4 KB of pattern space switches, and it switches RAM. The lower half stays on RAM
// bank 0 from initial banking.
void mapper13_w(address_space *s, offs_t, uint8_t data) { chr_map_4k(M(s), 1, data, CHR_SOURCE_RAM); }
// Two boards share this mapper number, told apart by board_variant. Variant 0 has its latch at
// 8000h and uses this handler; the others use the registers of mapper34_m_w, and each handler
// ignores the other's boards.
void mapper34_w(address_space *s, offs_t, uint8_t data)
{
	if (state_of(s)->board_variant == 0)
		prg_map_32k(M(s), data);
}
void mapper34_m_w(address_space *s, offs_t offset, uint8_t data)
{
	if (state_of(s)->board_variant == 0)
		return;
	// The base 6000h is added so the cases read as CPU addresses. Three neighbouring bytes at the
	// top of the area are registers; other addresses change no bank.
	switch (offset + 0x6000)
	{
		case 0x7ffd: prg_map_32k(M(s), data); break;
		case 0x7ffe: chr_map_4k(M(s), 0, data, CHR_SOURCE_ROM); break;
		case 0x7fff: chr_map_4k(M(s), 1, data, CHR_SOURCE_ROM); break;
		default: break;
	}
}
void mapper36_w(address_space *s, offs_t offset, uint8_t data)
{
	// Writes below 8400h and the one at FFFFh are ignored; the rest reach the latch.
	if (offset < 0x0400 || offset > 0x7ffe)
		return;
	prg_map_32k(M(s), data >> 4);
	chr_map_8k(M(s), data & 0x0f, CHR_SOURCE_ROM);
}
void mapper38_m_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data);
	chr_map_8k(M(s), data >> 4, CHR_SOURCE_ROM);
}
void mapper39_w(address_space *s, offs_t, uint8_t data) { prg_map_32k(M(s), data); }
// Two bits select each bank: 21h gives PRG bank 2 and CHR bank 1.
void mapper66_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), (data >> 4) & 3);
	chr_map_8k(M(s), data & 3, CHR_SOURCE_ROM);
}
// Only the first 2 KB of CHR follows the latch. Slots 2 to 7 keep what initial banking mapped.
void mapper77_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data & 0x0f);
	chr_map_2k(M(s), 0, data >> 4, CHR_SOURCE_ROM);
}
void mapper79_l_w(address_space *s, offs_t offset, uint8_t data)
{
	// The board listens where address bit 8 is set. The test needs the full address, because the
	// 4100h base itself contributes that bit: offset 0 is accepted, offset 100h is not.
	if (!((offset + 0x4100) & 0x100))
		return;
	prg_map_32k(M(s), data >> 3);
	chr_map_8k(M(s), data, CHR_SOURCE_ROM);
}
void mapper86_m_w(address_space *s, offs_t offset, uint8_t data)
{
	if (offset != 0)
		return;
	prg_map_32k(M(s), (data >> 4) & 3);
	// Data bit 6 becomes bit 2 of the CHR bank, above the two low bits. A write of 52h therefore
	// selects PRG bank 1 and CHR bank 6.
	chr_map_8k(M(s), ((data >> 4) & 4) | (data & 3), CHR_SOURCE_ROM);
}
// The two bank bits are wired crosswise: writing 1 selects bank 2 and writing 2 selects bank 1,
// while 0 and 3 stay as they are.
void mapper87_m_w(address_space *s, offs_t, uint8_t data)
{
	chr_map_8k(M(s), ((data & 1) << 1) | ((data >> 1) & 1), CHR_SOURCE_ROM);
}
void mapper101_m_w(address_space *s, offs_t, uint8_t data) { chr_map_8k(M(s), data, CHR_SOURCE_ROM); }
// Writes to ROM space have no effect on this board; its banks change through mapper101_m_w.
void mapper101_w(address_space *, offs_t, uint8_t) {}
// The fields overlap, with PRG taken from the bits above bit 0 and CHR from the whole byte: a
// write of 5 selects PRG bank 2 and CHR bank 5.
void mapper107_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data >> 1);
	chr_map_8k(M(s), data, CHR_SOURCE_ROM);
}
void mapper140_m_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), (data >> 4) & 3);
	chr_map_8k(M(s), data & 0x0f, CHR_SOURCE_ROM);
}
// The bus conflict: the byte the ROM holds at the written address ANDs
// into nothing here; bit 0 comes from that ROM byte.
void mapper144_w(address_space *s, offs_t offset, uint8_t data)
{
	if (offset == 0)
		return;
	// The ROM byte must be read before PRG is remapped, or it would come from the new bank instead
	// of the one the CPU wrote over.
	const uint8_t rom = memory_read_byte_8le(s, 0x8000 + offset);
	const int v = data | (rom & 1);
	prg_map_32k(M(s), v & 7);
	chr_map_8k(M(s), v >> 4, CHR_SOURCE_ROM);
}
void mapper240_l_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data >> 4);
	chr_map_8k(M(s), data & 0x0f, CHR_SOURCE_ROM);
}
// The bank is encoded in the address and the data is ignored. A write to 8068h selects PRG bank 3,
// since 68h minus 65h is 3, and one to 80a7h selects CHR bank 2. Offsets outside both ranges do
// nothing.
void mapper244_w(address_space *s, offs_t offset, uint8_t)
{
	if (offset >= 0x65 && offset <= 0xa4)
		prg_map_32k(M(s), int((offset - 0x65) & 3));
	else if (offset >= 0xa5 && offset <= 0xe4)
		chr_map_8k(M(s), int((offset - 0xa5) & 7), CHR_SOURCE_ROM);
}
void mapper246_m_w(address_space *s, offs_t offset, uint8_t data)
{
	// The area is shared: 6000h-67FFh holds eight registers repeated every 8 bytes, and work RAM
	// begins at 6800h. The RAM bytes have to be stored here because the handler receives those
	// writes too.
	if (offset >= 0x0800)
	{
		state_of(s)->wram[offset] = data;
		return;
	}
	// Registers 0 to 3 are the four PRG slots. Registers 4 to 7 are 2 KB CHR windows, doubled
	// because CHR slots count 1 KB, so register 6 maps slot 4.
	const int r = offset & 7;
	if (r < 4)
		prg_map_8k(M(s), r, data);
	else
		chr_map_2k(M(s), (r - 4) * 2, data, CHR_SOURCE_ROM);
}
// The mirroring comes from data bit 1, but the CHR bank is address bit 0. PRG stays on the 32 KB
// bank set up with the board.
void unl_cc21_w(address_space *s, offs_t offset, uint8_t data)
{
	nt_set_mirroring(M(s), (data & 2) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
	chr_map_8k(M(s), int(offset & 1), CHR_SOURCE_ROM);
}

/* ----- MMC2 and MMC4 ----- */

void mmc2_w(address_space *s, offs_t offset, uint8_t data)
{
	// Address bits 12 to 14 select the register. The MMC4 handler passes all but its PRG row
	// through here, so a change to the CHR or mirroring rows affects both boards.
	nes_state *state = state_of(s);
	switch ((offset >> 12) & 7)
	{
		case 2: prg_map_8k(M(s), 0, data); break;
		case 3: case 4: case 5: case 6:
		{
			// B000h/C000h: the 0000h half's FDh/FEh banks; D000h/E000h the 1000h half's
			const int r = ((offset >> 12) & 7) - 3, half = r >> 1;
			// The bank is stored even when it is not in view, because mmc2_latch will need it when
			// the tile latch flips. It is mapped at once only if that half's latch matches: a
			// D000h write updates bank 2 and shows only while mmc_cmd2 is fdh.
			state->mmc2_bank[r] = data;
			if ((half ? state->mmc_cmd2 : state->mmc_cmd1) == ((r & 1) ? 0xfe : 0xfd))
				chr_map_4k(M(s), half, data, CHR_SOURCE_ROM);
			break;
		}
		case 7: nt_set_mirroring(M(s), (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL); break;
		default: break;
	}
}

// Differs from the MMC2 only in the A000h row, which switches 16 KB at 8000h instead of 8 KB.
void mmc4_w(address_space *s, offs_t offset, uint8_t data)
{
	if (((offset >> 12) & 7) == 2)
		prg_map_16k_low(M(s), data);
	else
		mmc2_w(s, offset, data);
}

// Tiles FDh and FEh of either pattern half flip that half's latch.
void mmc2_latch(running_device *device, offs_t address)
{
	running_machine *machine = device->machine;
	nes_state *state = nes_get_state(machine);
	// The low four bits, the row within a tile and its bit plane, are dropped. The comparison
	// below also ignores bit 12, so one test serves both halves, but it keeps bit 13, so nametable
	// addresses do not match.
	const offs_t a = address & 0x3ff0;
	if ((a & 0x2fff) != 0x0fd0 && (a & 0x2fff) != 0x0fe0)
		return;
	const int half = (a >> 12) & 1;
	// For address 1fe8h the half is 1 and the latch feh, so the 4 KB at 1000h gets mmc2_bank[3].
	// The latch is kept for mmc2_w, which uses it to see whether a newly written bank is visible.
	const uint8_t latch = (a & 0x0ff0) == 0x0fd0 ? 0xfd : 0xfe;
	(half ? state->mmc_cmd2 : state->mmc_cmd1) = latch;
	chr_map_4k(machine, half, state->mmc2_bank[half * 2 + (latch == 0xfe ? 1 : 0)], CHR_SOURCE_ROM);
}

/* ----- Konami VRC boards ----- */

// The scanline counter: counts up while enabled; at 100h it reloads,
// re-arms from the enable latch and holds the IRQ line.
void konami_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (state->IRQ_enable == 0)
		return;
	// The counter field is wider than a byte, so it can reach 100h. A latch of f0h gives an
	// interrupt after 16 calls, one of 0 after 256.
	if (++state->IRQ_count == 0x100)
	{
		state->IRQ_count = state->IRQ_count_latch;
		// If the enable latch is zero, the counter stops after this one interrupt until a new
		// control write or acknowledge starts it.
		state->IRQ_enable = state->IRQ_enable_latch;
		cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
	}
}

// The latch is written a nibble at a time and each write preserves the other half: 3 to the low
// and fh to the high nibble give f3h. The running count does not change until the next reload.
void konami_latch_low(nes_state *state, uint8_t data)
{
	state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & 0xf0) | (data & 0x0f));
}

void konami_latch_high(nes_state *state, uint8_t data)
{
	state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & 0x0f) | ((data << 4) & 0xf0));
}

// Bit 1 starts or stops the counter and bit 0 is what the enable becomes after an interrupt or
// acknowledge. Callers whose board has no mode bit pass false, which leaves IRQ_mode as it was.
void konami_control(nes_state *state, uint8_t data, bool with_mode = true)
{
	if (with_mode)
		state->IRQ_mode = data & 4;
	state->IRQ_enable = data & 2;
	state->IRQ_enable_latch = data & 1;
	// Starting the counter reloads it from the latch, so the latch should be written before the
	// control register. Stopping it leaves the count where it stood.
	if (data & 2)
		state->IRQ_count = state->IRQ_count_latch;
}

// Restores the enable from its latch without reloading, so a counter already running carries on
// from its current value.
void konami_ack(nes_state *state) { state->IRQ_enable = state->IRQ_enable_latch; }

// Indexed by the two mirroring bits of a VRC write. The order differs from the MMC1 table, so the
// two cannot be shared.
const int vrc_mirroring[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW, NT_MIRROR_SINGLE_HIGH };

// One nibble of a 1 KB CHR register, the slot remapped at once; the
// mapped bank is the register shifted right by `shift`.
void vrc_chr_nibble(running_machine *machine, int slot, bool high, uint8_t data, int source, int shift = 0)
{
	nes_state *state = nes_get_state(machine);
	// The slot's register is updated in place, so the nibble not written survives until its own
	// write. With 25h stored, a low-nibble write of ah gives 2ah; a shift of 1 would map page 15h.
	uint8_t &r = state->vrom_bank[slot];
	r = high ? uint8_t((r & 0x0f) | (data << 4)) : uint8_t((r & 0xf0) | (data & 0x0f));
	chr_map_1k(machine, slot, r >> shift, source);
}

void vrc4_set_prg(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// The chunks are 16 KB, so twice their number counts 8 KB banks. With 8 chunks this is 15 with
	// bit 0 cleared, or 14, the second-last bank.
	const int second_last = (2 * state->prg_chunks - 1) & 0xfe;
	// Swap mode exchanges the switchable bank and the second-last one between 8000h and C000h.
	// Slots 1 and 3 are not touched, so E000h keeps the last bank from initial banking.
	const bool swap = (state->mmc_cmd1 & 2) != 0;
	prg_map_8k(machine, 0, swap ? second_last : state->prg_bank[0]);
	prg_map_8k(machine, 2, swap ? state->prg_bank[0] : second_last);
}

// The VRC4 registers after the board's address decode: reg is the
// register row (0-7 for 8000h-F000h), sub 0-3 the chip's two lines.
void vrc4_write(running_machine *machine, int reg, int sub, uint8_t data)
{
	nes_state *state = nes_get_state(machine);
	switch (reg)
	{
		case 0:
			state->prg_bank[0] = data;
			vrc4_set_prg(machine);
			break;
		case 1:
			// The 9000h row holds two registers: sub 0 and 1 set mirroring, 2 and 3 the PRG swap
			// mode. A new mode remaps at once, using the bank stored by the last 8000h write.
			if (sub < 2)
				nt_set_mirroring(machine, vrc_mirroring[data & 3]);
			else
			{
				state->mmc_cmd1 = data & 2;
				vrc4_set_prg(machine);
			}
			break;
		case 2: prg_map_8k(machine, 1, data); break;
		case 7:
			switch (sub)
			{
				case 0: konami_latch_low(state, data); break;
				case 1: konami_latch_high(state, data); break;
				case 2: konami_control(state, data); break;
				case 3: konami_ack(state); break;
			}
			break;
		// Rows 3 to 6 cover the eight CHR slots, two to a row. Row 5 with sub 3 is the high nibble
		// of slot 5.
		default:
			// sub 0/1: low/high nibble of slot 2n, 2/3 of slot 2n+1
			vrc_chr_nibble(machine, 2 * (reg - 3) + (sub >> 1), (sub & 1) != 0, data, CHR_SOURCE_ROM);
			break;
	}
}

// Exact offsets within a row: -1 where the board does not decode it.
int vrc4a_sub(offs_t low)
{
	switch (low)
	{
		case 0x000: return 0;
		case 0x002: case 0x040: return 1;
		case 0x004: case 0x080: return 2;
		case 0x006: case 0x0c0: return 3;
		default: return -1;
	}
}

int vrc4b_sub(offs_t low)
{
	switch (low)
	{
		case 0x000: return 0;
		case 0x002: case 0x008: return 1;
		case 0x001: case 0x004: return 2;
		case 0x003: case 0x00c: return 3;
		default: return -1;
	}
}

// Splits the offset into row and sub for vrc4_write, with the board's wiring passed in as a
// function. Writes the board does not decode are dropped silently.
void vrc4_decode(address_space *s, offs_t offset, uint8_t data, int (*sub_of)(offs_t))
{
	offset &= 0x7fff;
	const int sub = sub_of(offset & 0x0fff);
	if (sub >= 0)
		vrc4_write(M(s), int(offset >> 12), sub, data);
}

void konami_vrc4a_w(address_space *s, offs_t offset, uint8_t data) { vrc4_decode(s, offset, data, vrc4a_sub); }
void konami_vrc4b_w(address_space *s, offs_t offset, uint8_t data) { vrc4_decode(s, offset, data, vrc4b_sub); }

// Address bit 0 picks the slot of a pair and bit 1 the nibble, the reverse of the sub order in
// vrc4_write. The mapped page is the register shifted right by one, so both nibbles still have to
// be stored unshifted.
void konami_vrc2a_w(address_space *s, offs_t offset, uint8_t data)
{
	const int reg = int((offset & 0x7000) >> 12);
	switch (reg)
	{
		case 0: prg_map_8k(M(s), 0, data); break;
		case 1: nt_set_mirroring(M(s), vrc_mirroring[data & 3]); break;
		case 2: prg_map_8k(M(s), 1, data); break;
		case 7: break;
		default:
			vrc_chr_nibble(M(s), 2 * (reg - 3) + int(offset & 1), (offset & 2) != 0, data, CHR_SOURCE_ROM, 1);
			break;
	}
}

void konami_vrc2b_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const offs_t r = offset < 0x3000 ? (offset & 0x3000) : ((offset & 0x7003) | ((offset >> 2) & 3));
	if (r == 0x0000)
		prg_map_8k(M(s), 0, data);
	else if (r == 0x1000)
		nt_set_mirroring(M(s), vrc_mirroring[data & 3]);
	else if (r == 0x2000)
		prg_map_8k(M(s), 1, data);
	else if (r >= 0x3000 && r <= 0x6003)
		vrc_chr_nibble(M(s), 2 * int((r >> 12) - 3) + int((r >> 1) & 1), (r & 1) != 0, data, state->mmc_chr_source);
	else if (r == 0x7000)
		konami_latch_low(state, data);
	else if (r == 0x7001)
		konami_latch_high(state, data);
	else if (r == 0x7002)
		konami_control(state, data);
	else
		logerror("konami_vrc2b_w uncaught offset: %04x value: %02x\n", unsigned(offset), unsigned(data));
}

// A variant of the VRC2b board whose PRG switches 16 KB at a time. The PRG rows are caught here
// and the rest goes to konami_vrc2b_w.
void unl_t230_w(address_space *s, offs_t offset, uint8_t data)
{
	switch (offset & 0x7007)
	{
		case 0x0000: break;
		case 0x2000:
		{
			// The value counts 16 KB banks, so it is doubled for the 8 KB slots: a write of 3 maps
			// banks 6 and 7 at 8000h and A000h.
			const int bank = (data * 2) & 0x1f;
			prg_map_8k(M(s), 0, bank);
			prg_map_8k(M(s), 1, bank | 1);
			break;
		}
		default: konami_vrc2b_w(s, offset, data); break;
	}
}

void mapper252_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const int reg = int((offset & 0x7000) >> 12);
	switch (reg)
	{
		case 0: prg_map_8k(M(s), 0, data); break;
		case 1: break;
		case 2: prg_map_8k(M(s), 1, data); break;
		case 7:
			switch (offset & 0x0c)
			{
				case 0x0: konami_latch_low(state, data); break;
				case 0x4: konami_latch_high(state, data); break;
				case 0x8: konami_control(state, data, false); break;
				case 0xc: konami_ack(state); break;
			}
			break;
		default:
			vrc_chr_nibble(M(s), 2 * (reg - 3) + int((offset >> 3) & 1), (offset & 4) != 0, data, CHR_SOURCE_ROM);
			break;
	}
}

// VRC6a and VRC6b: the same registers, with A0 and A1 swapped on the b.
void vrc6_write(address_space *s, offs_t offset, uint8_t data, bool swapped)
{
	nes_state *state = state_of(s);
	int sub = int(offset & 3);
	// Exchanging the two bits lets one decoder serve both boards: sub 1 becomes 2 and 2 becomes 1,
	// while 0 and 3 do not change.
	if (swapped)
		sub = ((sub & 1) << 1) | (sub >> 1);
	// Handled writes return from inside the switch. A break means nothing was decoded and leads to
	// the log line at the end.
	switch ((offset & 0x7000) >> 12)
	{
		case 0: prg_map_16k_low(M(s), data); return;
		case 3:
			if (sub == 3)
			{
				static const int modes[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW,
					                          NT_MIRROR_SINGLE_HIGH };
				// The mirroring field is in data bits 2 and 3, unlike the other VRC boards here,
				// which use bits 0 and 1.
				nt_set_mirroring(M(s), modes[(data >> 2) & 3]);
				return;
			}
			break;
		case 4: prg_map_8k(M(s), 2, data); return;
		case 5: chr_map_1k(M(s), sub, data, CHR_SOURCE_ROM); return;
		case 6: chr_map_1k(M(s), 4 + sub, data, CHR_SOURCE_ROM); return;
		case 7:
			if (sub == 0)
			{
				// This board loads the whole latch in one write, so the nibble helpers are not
				// needed.
				state->IRQ_count_latch = data;
				return;
			}
			if (sub == 1)
			{
				konami_control(state, data);
				return;
			}
			if (sub == 2)
			{
				konami_ack(state);
				return;
			}
			break;
		default: break;
	}
	logerror("konami_vrc6_w uncaught addr: %04x value: %02x\n", unsigned(offset + 0x8000), unsigned(data));
}

void konami_vrc6a_w(address_space *s, offs_t offset, uint8_t data) { vrc6_write(s, offset, data, false); }
void konami_vrc6b_w(address_space *s, offs_t offset, uint8_t data) { vrc6_write(s, offset, data, true); }

void konami_vrc7_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const offs_t a = offset & 0x7018;
	const int reg = int(a >> 12);
	const bool second = (a & 0x18) != 0;
	switch (reg)
	{
		case 0: prg_map_8k(M(s), second ? 1 : 0, data); return;
		case 1:
			if (!second)
			{
				prg_map_8k(M(s), 2, data);
				return;
			}
			break;
		case 2: case 3: case 4: case 5:
			// Rows 2 to 5 hold two CHR slots each: offset 3008h is row 3 with the second register,
			// so slot 3.
			chr_map_1k(M(s), 2 * (reg - 2) + (second ? 1 : 0), data, state->mmc_chr_source);
			return;
		case 6:
			if (second)
				state->IRQ_count_latch = data;
			else
				nt_set_mirroring(M(s), vrc_mirroring[data & 3]);
			return;
		case 7:
			if (second)
				konami_ack(state);
			else
				konami_control(state, data);
			return;
	}
	logerror("konami_vrc7_w uncaught addr: %04x value: %02x\n", unsigned(offset + 0x8000), unsigned(data));
}

void konami_vrc1_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	switch ((offset >> 12) & 7)
	{
		case 0: prg_map_8k(M(s), 0, data); break;
		case 1:
			nt_set_mirroring(M(s), (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
			// A 4 KB CHR number has five bits written in two places. This row supplies bit 4, from
			// data bit 1 for the lower half and bit 2 for the upper, and the two last rows supply
			// the low nibble. Each write keeps the other part: with 05h stored, a set data bit 1
			// makes it 15h.
			state->vrom_bank[0] = uint8_t((state->vrom_bank[0] & 0x0f) | ((data & 2) << 3));
			state->vrom_bank[1] = uint8_t((state->vrom_bank[1] & 0x0f) | ((data & 4) << 2));
			chr_map_4k(M(s), 0, state->vrom_bank[0], CHR_SOURCE_ROM);
			chr_map_4k(M(s), 1, state->vrom_bank[1], CHR_SOURCE_ROM);
			break;
		case 2: prg_map_8k(M(s), 1, data); break;
		case 4: prg_map_8k(M(s), 2, data); break;
		case 6:
			state->vrom_bank[0] = uint8_t((data & 0x0f) | (state->vrom_bank[0] & 0x10));
			chr_map_4k(M(s), 0, state->vrom_bank[0], CHR_SOURCE_ROM);
			break;
		case 7:
			state->vrom_bank[1] = uint8_t((data & 0x0f) | (state->vrom_bank[1] & 0x10));
			chr_map_4k(M(s), 1, state->vrom_bank[1], CHR_SOURCE_ROM);
			break;
		default: break;
	}
}

void mapper73_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	switch (offset & 0x7000)
	{
		case 0x0000: case 0x1000:
			state->IRQ_count_latch = data;
			state->IRQ_enable_latch = data;
			break;
		case 0x2000: state->IRQ_enable = data; break;
		// The counter itself is loaded a nibble at a time, without passing through the latch. Each
		// write leaves the other bits of the count alone.
		case 0x3000: state->IRQ_count = uint16_t((state->IRQ_count & 0xfff0) | (data & 0x0f)); break;
		case 0x4000: state->IRQ_count = uint16_t((state->IRQ_count & 0xff0f) | ((data & 0x0f) << 4)); break;
		// The mask picks the right bank when the number of 16 KB chunks is a power of two.
		case 0x7000: prg_map_16k_low(M(s), data & (state->prg_chunks - 1)); break;
		default:
			logerror("mapper73_w uncaught, offset %04x, data: %02x\n", unsigned(offset), unsigned(data));
			break;
	}
}

// These macros fill a row's seven handler pointers in field order: low write, low read, mid write,
// high write, then three PPU callbacks, with the IRQ hook in the last place. A wrong count or
// order would still compile in many rows but attach a handler to the wrong event.
#define NONE nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
#define H(h) nullptr, nullptr, nullptr, h, nullptr, nullptr, nullptr
#define HI(h, irq) nullptr, nullptr, nullptr, h, nullptr, nullptr, irq
#define LHI(l, h, irq) l, nullptr, nullptr, h, nullptr, nullptr, irq
#define L(l) l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
// Takes over the name of the inline function used by the handlers above, until the #undef after
// the tables.
#define M(m) nullptr, nullptr, m, nullptr, nullptr, nullptr, nullptr
#define MH(m, h) nullptr, nullptr, m, h, nullptr, nullptr, nullptr

// clang-format off
const nes_mmc mmc_list[] = {
	{   0, "No Mapper", true, NONE },
	{   1, "MMC1", true, H(mmc1_w) },
	{   2, "Ux-ROM", true, H(mapper2_w) },
	{   3, "Cx-ROM", true, H(mapper3_w) },
	{   4, "MMC3", true, HI(mapper4_w, mmc3_irq) },
	{   5, "MMC5", true, mmc5_w, mmc5_r, mmc5_mid_w, mmc5_hi_w, nullptr, nullptr, mmc5_irq },
	{   6, "FFE F4xxxx", true, LHI(mapper6_l_w, mapper6_w, ffe_irq) },
	{   7, "Ax-ROM", true, H(mapper7_w) },
	{   8, "FFE F3xxxx", true, H(mapper8_w) },
	{   9, "MMC2", true, nullptr, nullptr, nullptr, mmc2_w, mmc2_latch, nullptr, nullptr },
	{  10, "MMC4", true, nullptr, nullptr, nullptr, mmc4_w, mmc2_latch, nullptr, nullptr },
	{  11, "Color Dreams", true, H(mapper11_w) },
	{  12, "Rex Soft DBZ5", true, mapper12_l_w, mapper12_l_r, nullptr, mapper12_w, nullptr, nullptr, mmc3_irq },
	{  13, "CP-ROM", true, H(mapper13_w) },
	{  14, "Rex Soft SL1632", true, nullptr, nullptr, nullptr, mapper14_w, nullptr, nullptr, mmc3_irq },
	{  15, "100-in-1", true, H(mapper15_w) },
	{  16, "Bandai LZ93D50 - 24C02", true, nullptr, nullptr, mapper16_m_w, mapper16_w, nullptr, nullptr, bandai_irq },
	{  17, "FFE F8xxx", true, LHI(mapper17_l_w, nullptr, ffe_irq) },
	{  18, "Jaleco SS88006", true, HI(mapper18_w, mapper18_irq) },
	{  19, "Namcot 106 + N106", true, mapper19_l_w, mapper19_l_r, nullptr, mapper19_w, nullptr, nullptr, namcot_irq },
	{  20, "Famicom Disk System", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nes_fds_irq },
	{  21, "Konami VRC 4a", true, HI(konami_vrc4a_w, konami_irq) },
	{  22, "Konami VRC 2a", true, H(konami_vrc2a_w) },
	{  23, "Konami VRC 2b", true, HI(konami_vrc2b_w, konami_irq) },
	{  24, "Konami VRC 6a", true, HI(konami_vrc6a_w, konami_irq) },
	{  25, "Konami VRC 4b", true, HI(konami_vrc4b_w, konami_irq) },
	{  26, "Konami VRC 6b", true, HI(konami_vrc6b_w, konami_irq) },
	{  32, "Irem G-101", true, H(mapper32_w) },
	{  33, "Taito TC0190FMC", true, H(mapper33_w) },
	{  34, "Nina-001", true, MH(mapper34_m_w, mapper34_w) },
	{  35, "SC-127", true, HI(mapper35_w, mapper35_irq) },
	{  36, "TXC Policeman", true, H(mapper36_w) },
	{  37, "ZZ Board", true, nullptr, nullptr, mapper37_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{  38, "Crime Buster", true, M(mapper38_m_w) },
	{  39, "Subor Study n Game", true, H(mapper39_w) },
	{  40, "SMB2 JPN (bootleg)", true, HI(mapper40_w, mapper40_irq) },
	{  41, "Caltron 6-in-1", true, MH(mapper41_m_w, mapper41_w) },
	{  42, "Mario Baby", true, H(mapper42_w) },
	{  43, "150-in-1", true, H(mapper43_w) },
	{  44, "SuperBig 7-in-1", true, nullptr, nullptr, nullptr, mapper44_w, nullptr, nullptr, mmc3_irq },
	{  45, "X-in-1 MMC3", true, nullptr, nullptr, mapper45_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{  46, "Rumblestation", true, MH(mapper46_m_w, mapper46_w) },
	{  47, "QJ Board", true, nullptr, nullptr, mapper47_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{  48, "Taito TC0190FMC PAL16R4", true, nullptr, nullptr, nullptr, mapper48_w, nullptr, nullptr, mmc3_irq },
	{  49, "Super HIK 4-in-1", true, nullptr, nullptr, mapper49_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{  50, "SMB2 JPN (bootleg 2)", true, LHI(mapper50_l_w, nullptr, mapper50_irq) },
	{  51, "Ballgames 11-in-1", true, MH(mapper51_m_w, mapper51_w) },
	{  52, "Mario 7-in-1", true, nullptr, nullptr, mapper52_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{  54, "Novel Diamond X-in-1", true, H(mapper54_w) },
	{  57, "GKA 6-in-1", true, H(mapper57_w) },
	{  58, "GKB X-in-1", true, H(mapper58_w) },
	{  61, "Tetris Family 20-in-1", true, H(mapper61_w) },
	{  62, "Super 700-in-1", true, H(mapper62_w) },
	{  64, "Tengen 800032", true, HI(mapper64_w, mapper64_irq) },
	{  65, "Irem H3001", true, HI(mapper65_w, mapper65_irq) },
	{  66, "Gx-ROM", true, H(mapper66_w) },
	{  67, "SunSoft 3", true, HI(mapper67_w, mapper67_irq) },
	{  68, "SunSoft 4", true, H(mapper68_w) },
	{  69, "SunSoft FME", true, HI(mapper69_w, mapper69_irq) },
	{  70, "74161/32 Bandai", true, H(mapper70_w) },
	{  71, "Camerica", true, H(mapper71_w) },
	{  72, "74161/32 Jaleco", true, H(mapper72_w) },
	{  73, "Konami VRC 3", true, HI(mapper73_w, konami_irq) },
	{  74, "Waixing Type A", true, nullptr, nullptr, nullptr, mapper74_w, nullptr, nullptr, mmc3_irq },
	{  75, "Konami VRC 1", true, H(konami_vrc1_w) },
	{  76, "Namco 3446", true, H(mapper76_w) },
	{  77, "Irem LROG017", true, H(mapper77_w) },
	{  78, "Irem Holy Diver", true, H(mapper78_w) },
	{  79, "Nina-03", true, L(mapper79_l_w) },
	{  80, "Taito X1-005 Ver. A", true, M(mapper80_m_w) },
	{  82, "Taito X1-017", true, M(mapper82_m_w) },
	{  83, "Cony", true, mapper83_l_w, mapper83_l_r, nullptr, mapper83_w, nullptr, nullptr, nullptr },
	{  84, "Pasofami hacked images?", true, NONE },
	{  85, "Konami VRC 7", true, HI(konami_vrc7_w, konami_irq) },
	{  86, "Jaleco JF13", true, M(mapper86_m_w) },
	{  87, "74139/74", true, M(mapper87_m_w) },
	{  88, "Namcot 34x3", true, H(mapper88_w) },
	{  89, "Sunsoft 2b", true, H(mapper89_w) },
	{  91, "HK-SF3 (bootleg)", true, nullptr, nullptr, mapper91_m_w, nullptr, nullptr, nullptr, mmc3_irq },
	{  92, "Jaleco JF19 / JF21", true, H(mapper92_w) },
	{  93, "Sunsoft 2A", true, H(mapper93_w) },
	{  94, "Capcom LS161", true, H(mapper94_w) },
	{  95, "Namcot 3425", true, H(mapper95_w) },
	{  96, "Bandai OekaKids", true, H(mapper39_w) },
	{  97, "Irem Kaiketsu", true, H(mapper97_w) },
	{ 101, "Jaleco?? LS161", true, MH(mapper101_m_w, mapper101_w) },
	{ 104, "Golden Five", true, H(mapper104_w) },
	{ 106, "SMB3 (bootleg)", true, HI(mapper106_w, mapper106_irq) },
	{ 107, "Magic Dragon", true, H(mapper107_w) },
	{ 112, "Asder", true, H(mapper112_w) },
	{ 113, "Sachen/Hacker/Nina", true, L(mapper113_l_w) },
	{ 114, "The Lion King", true, nullptr, nullptr, mapper114_m_w, mapper114_w, nullptr, nullptr, mmc3_irq },
	{ 115, "Kasing", true, nullptr, nullptr, mapper115_m_w, mapper115_w, nullptr, nullptr, mmc3_irq },
	{ 117, "Future Media", true, HI(mapper117_w, mapper117_irq) },
	{ 118, "TKS-ROM / TLS-ROM", true, nullptr, nullptr, nullptr, mapper118_w, nullptr, nullptr, mmc3_irq },
	{ 119, "TQ-ROM", true, nullptr, nullptr, nullptr, mapper119_w, nullptr, nullptr, mmc3_irq },
	{ 121, "K - Panda Prince", true, nullptr, nullptr, nullptr, mapper121_w, nullptr, nullptr, mmc3_irq },
	{ 132, "TXC T22211A", true, LHI(txc_l_w, txc_22211_w, nullptr) },
	{ 133, "Sachen SA72008", true, mapper133_l_w, nullptr, mapper133_m_w, nullptr, nullptr, nullptr, nullptr },
	{ 134, "Family 4646B", true, nullptr, nullptr, mapper134_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{ 136, "Sachen TCU02", true, L(mapper136_l_w) },
	{ 137, "Sachen 8259D", true, mapper137_l_w, nullptr, mapper137_m_w, nullptr, nullptr, nullptr, nullptr },
	{ 138, "Sachen 8259B", true, mapper138_l_w, nullptr, mapper138_m_w, nullptr, nullptr, nullptr, nullptr },
	{ 139, "Sachen 8259C", true, mapper139_l_w, nullptr, mapper139_m_w, nullptr, nullptr, nullptr, nullptr },
	{ 140, "Jaleco JF11", true, M(mapper140_m_w) },
	{ 141, "Sachen 8259A", true, mapper141_l_w, nullptr, mapper141_m_w, nullptr, nullptr, nullptr, nullptr },
	{ 143, "Sachen TCA01", true, NONE },   // the banking set at reset only
	{ 144, "AGCI 50282", true, H(mapper144_w) },
	{ 145, "Sachen SA72007", true, L(mapper145_l_w) },
	{ 146, "Sachen SA-016-1M", true, L(mapper79_l_w) },
	{ 147, "Sachen TCU01", true, mapper147_l_w, nullptr, mapper147_m_w, mapper147_w, nullptr, nullptr, nullptr },
	{ 148, "Sachen SA0037", true, H(mapper148_w) },
	{ 149, "Sachen SA0036", true, H(mapper149_w) },
	{ 150, "Sachen 74LS374B", true, mapper150_l_w, nullptr, mapper150_m_w, nullptr, nullptr, nullptr, nullptr },
	{ 152, "Taito 74161/161", true, H(mapper152_w) },
	{ 153, "Bandai LZ93D50", true, nullptr, nullptr, mapper153_m_w, mapper153_w, nullptr, nullptr, bandai_irq },
	{ 154, "Namcot 34xx", true, H(mapper154_w) },
	{ 155, "SK-ROM", true, H(mmc1_w) },
	{ 156, "Open Corp. DAOU36", true, H(mapper156_w) },
	{ 157, "Bandai Datach Board", true, nullptr, nullptr, mapper16_m_w, mapper16_w, nullptr, nullptr, bandai_irq },
	{ 158, "Tengen T800037", true, HI(mapper158_w, mapper64_irq) },
	{ 159, "Bandai LZ93D50 - 24C01", true, nullptr, nullptr, mapper16_m_w, mapper16_w, nullptr, nullptr, bandai_irq },
	{ 164, "Final Fantasy V", true, LHI(mapper164_l_w, mapper164_w, nullptr) },
	{ 166, "Subor Board Type 1", true, H(mapper166_w) },
	{ 167, "Subor Board Type 2", true, H(mapper167_w) },
	{ 171, "Kaiser KS7058", true, H(mapper171_w) },
	{ 172, "TXC T22211B", true, LHI(txc_l_w, mapper172_w, nullptr) },
	{ 173, "TXC T22211C", true, LHI(txc_l_w, txc_22211_w, nullptr) },
	{ 176, "Zhi Li Xiao Zhuan Yuan", true, L(mapper176_l_w) },
	{ 177, "Henggedianzi Board", true, H(mapper177_w) },
	{ 178, "San Guo Zhong Lie Zhuan", true, L(mapper178_l_w) },
	{ 179, "Xing He Zhan Shi", true, LHI(mapper179_l_w, mapper179_w, nullptr) },
	{ 180, "Nihon Bussan UN-ROM", true, H(mapper180_w) },
	{ 182, "Hosenkan", true, nullptr, nullptr, nullptr, mapper182_w, nullptr, nullptr, mmc3_irq },
	{ 184, "Sunsoft 1", true, M(mapper184_m_w) },
	{ 185, "CN-ROM", true, H(mapper3_w) },
	{ 187, "King of Fighters 96", true, mapper187_l_w, nullptr, nullptr, mapper187_w, nullptr, nullptr, mmc3_irq },
	{ 188, "Bandai Karaoke", true, H(mapper188_w) },
	{ 189, "TXC TW Board", true, mapper189_lm_w, nullptr, mapper189_lm_w, mapper189_w, nullptr, nullptr, mmc3_irq },
	{ 191, "Waixing Type B", true, nullptr, nullptr, nullptr, mapper191_w, nullptr, nullptr, mmc3_irq },
	{ 192, "Waixing Type C", true, nullptr, nullptr, nullptr, mapper192_w, nullptr, nullptr, mmc3_irq },
	{ 193, "Fighting Hero", true, M(mapper193_m_w) },
	{ 194, "Waixing Type D", true, nullptr, nullptr, nullptr, mapper194_w, nullptr, nullptr, mmc3_irq },
	{ 195, "Waixing Type E", true, nullptr, nullptr, nullptr, mapper195_w, nullptr, nullptr, mmc3_irq },
	{ 196, "Super Mario Bros. 11", true, nullptr, nullptr, nullptr, mapper196_w, nullptr, nullptr, mmc3_irq },
	{ 197, "Super Fighter 3", true, nullptr, nullptr, nullptr, mapper197_w, nullptr, nullptr, mmc3_irq },
	{ 198, "Waixing Type F", true, nullptr, nullptr, nullptr, mapper198_w, nullptr, nullptr, mmc3_irq },
	{ 199, "Waixing Type G", true, nullptr, nullptr, nullptr, mapper199_w, nullptr, nullptr, mmc3_irq },
	{ 200, "36-in-1", true, H(mapper200_w) },
	{ 201, "21-in-1", true, H(mapper201_w) },
	{ 202, "150-in-1", true, H(mapper202_w) },
	{ 203, "35-in-1", true, H(mapper203_w) },
	{ 204, "64-in-1", true, H(mapper204_w) },
	{ 205, "15-in-1", true, nullptr, nullptr, mapper205_m_w, mapper4_w, nullptr, nullptr, mmc3_irq },
	{ 206, "MIMIC-1", true, nullptr, nullptr, nullptr, mapper206_w, nullptr, nullptr, mmc3_irq },
	{ 207, "Taito X1-005 Ver. B", true, M(mapper207_m_w) },
	{ 208, "Gouder G3717", true, mapper208_l_w, nullptr, nullptr, mapper189_w, nullptr, nullptr, mmc3_irq },
	{ 212, "Super HIK 300-in-1", true, H(mapper212_w) },
	{ 213, "9999999-in-1", true, H(mapper213_w) },
	{ 214, "Super Gun 20-in-1", true, H(mapper214_w) },
	{ 215, "Super Game Boogerman", true, mapper215_l_w, nullptr, nullptr, mapper215_w, nullptr, nullptr, mmc3_irq },
	{ 216, "RCM GS2015", true, H(mapper216_w) },
	{ 217, "Golden Card 6-in-1", true, mapper217_l_w, nullptr, nullptr, mapper217_w, nullptr, nullptr, mmc3_irq },
	{ 221, "X-in-1 (N625092)", true, H(mapper221_w) },
	{ 222, "Dragonninja Bootleg", true, HI(mapper222_w, mapper222_irq) },
	{ 225, "72-in-1 bootleg", true, H(mapper225_w) },
	{ 226, "76-in-1 bootleg", true, H(mapper226_w) },
	{ 227, "1200-in-1 bootleg", true, H(mapper227_w) },
	{ 228, "Action 52", true, H(mapper228_w) },
	{ 229, "31-in-1", true, H(mapper229_w) },
	{ 230, "22-in-1", true, H(mapper230_w) },
	{ 231, "20-in-1", true, H(mapper231_w) },
	{ 232, "Quattro", true, MH(mapper232_w, mapper232_w) },
	{ 240, "Jing Ke Xin Zhuan", true, L(mapper240_l_w) },
	{ 241, "Education 18-in-1", true, H(mapper39_w) },
	{ 242, "Wai Xing Zhan Shi", true, H(mapper242_w) },
	{ 243, "Sachen 74LS374A", true, L(mapper243_l_w) },
	{ 244, "Decathlon", true, H(mapper244_w) },
	{ 245, "Waixing Type H", true, nullptr, nullptr, nullptr, mapper245_w, nullptr, nullptr, mmc3_irq },
	{ 246, "Fong Shen Bang", true, M(mapper246_m_w) },
	{ 249, "Waixing Security Board", true, nullptr, nullptr, nullptr, mapper4_w, nullptr, nullptr, mmc3_irq },
	{ 250, "Time Diver Avenger", true, nullptr, nullptr, nullptr, mapper250_w, nullptr, nullptr, mmc3_irq },
	{ 252, "Waixing San Guo Zhi", true, HI(mapper252_w, konami_irq) },
	{ 255, "110-in-1", true, H(mapper255_w) },
};

// nes_unif_handlers addresses these rows by index, so their order has to match its cases. The
// number is -1 because the boards have no iNES mapper, and the nameless third row answers U_OWN
// with no handlers at all.
const nes_mmc unif_own[] = {
	{ -1, "DREAMTECH01", true, L(dreamtech01_l_w) },
	{ -1, "UNL-CC-21", true, H(unl_cc21_w) },
	{ -1, "", false, NONE },
	{ -1, "UNL-T-230", true, HI(unl_t230_w, konami_irq) },
};
// clang-format on
#undef NONE
#undef H
#undef HI
#undef LHI
#undef L
#undef M
#undef MH

// Stops the build when a row is added or lost without the count being changed on purpose.
static_assert(sizeof(mmc_list) / sizeof(mmc_list[0]) == 184, "the mapper table has 184 entries");

// clang-format off
const unif_board unif_list[] = {
	{ "BANDAI-NROM-128", 0, 0, 1, 1, 0 },
	{ "BANDAI-NROM-256", 0, 0, 2, 1, 0 },
	{ "CAMERICA-GAMEGENIE", 0, 0, 2, 1, 0 },
	{ "HVC-FAMILYBASIC", 0, 0, 2, 1, 0 },
	{ "HVC-HROM", 0, 0, 2, 1, 0 },
	{ "HVC-NROM", 0, 0, 2, 1, 0 },
	{ "HVC-NROM-128", 0, 0, 1, 1, 0 },
	{ "HVC-NROM-256", 0, 0, 2, 1, 0 },
	{ "HVC-RROM", 0, 0, 2, 1, 0 },
	{ "HVC-RROM-128", 0, 0, 1, 1, 0 },
	{ "HVC-SROM", 0, 0, 2, 1, 0 },
	{ "HVC-STROM", 0, 0, 2, 1, 0 },
	{ "IREM-NROM-128", 0, 0, 1, 1, 0 },
	{ "IREM-NROM-256", 0, 0, 2, 1, 0 },
	{ "JALECO-JF-01", 0, 0, 2, 1, 0 },
	{ "JALECO-JF-02", 0, 0, 2, 1, 0 },
	{ "JALECO-JF-03", 0, 0, 2, 1, 0 },
	{ "JALECO-JF-04", 0, 0, 2, 1, 0 },
	{ "KONAMI-NROM-128", 0, 0, 1, 1, 0 },
	{ "NAMCOT-3301", 0, 0, 2, 1, 0 },
	{ "NAMCOT-3302", 0, 0, 2, 1, 0 },
	{ "NAMCOT-3303", 0, 0, 2, 1, 0 },
	{ "NAMCOT-3305", 0, 0, 2, 1, 0 },
	{ "NAMCOT-3311", 0, 0, 2, 1, 0 },
	{ "NAMCOT-3411", 0, 0, 2, 1, 0 },
	{ "NES-HROM", 0, 0, 2, 1, 0 },
	{ "NES-NROM", 0, 0, 2, 1, 0 },
	{ "NES-NROM-128", 0, 0, 1, 1, 0 },
	{ "NES-NROM-256", 0, 0, 2, 1, 0 },
	{ "NES-RROM", 0, 0, 2, 1, 0 },
	{ "NES-RROM-128", 0, 0, 1, 1, 0 },
	{ "NES-SROM", 0, 0, 2, 1, 0 },
	{ "NES-STROM", 0, 0, 2, 1, 0 },
	{ "SETA-NROM-128", 0, 0, 1, 1, 0 },
	{ "SUNSOFT-NROM-256", 0, 0, 2, 1, 0 },
	{ "TAITO-NROM-128", 0, 0, 1, 1, 0 },
	{ "TAITO-NROM-256", 0, 0, 2, 1, 0 },
	{ "TENGEN-800003", 0, 0, 2, 1, 0 },
	{ "HVC-SAROM", 1, 1, 16, 16, 1 },
	{ "HVC-SBROM", 1, 1, 16, 16, 0 },
	{ "HVC-SC1ROM", 1, 1, 16, 16, 0 },
	{ "HVC-SCROM", 1, 1, 16, 16, 0 },
	{ "HVC-SEROM", 1, 1, 16, 16, 0 },
	{ "HVC-SF1ROM", 1, 1, 16, 16, 0 },
	{ "HVC-SFROM", 1, 1, 16, 16, 0 },
	{ "HVC-SGROM", 1, 1, 16, 16, 0 },
	{ "HVC-SH1ROM", 1, 1, 16, 16, 0 },
	{ "HVC-SHROM", 1, 1, 16, 16, 0 },
	{ "HVC-SJROM", 1, 1, 16, 16, 1 },
	{ "HVC-SKROM", 1, 1, 16, 16, 1 },
	{ "HVC-SL1ROM", 1, 1, 16, 16, 0 },
	{ "HVC-SL2ROM", 1, 1, 16, 16, 0 },
	{ "HVC-SL3ROM", 1, 1, 16, 16, 0 },
	{ "HVC-SLROM", 1, 1, 16, 16, 0 },
	{ "HVC-SLRROM", 1, 1, 16, 16, 0 },
	{ "HVC-SNROM", 1, 1, 16, 16, 1 },
	{ "HVC-SOROM", 1, 1, 16, 16, 1 },
	{ "HVC-SUROM", 1, 1, 32, 16, 1 },
	{ "HVC-SXROM", 1, 1, 32, 16, 1 },
	{ "KONAMI-SLROM", 1, 1, 16, 16, 0 },
	{ "NES-SAROM", 1, 1, 16, 16, 1 },
	{ "NES-SBROM", 1, 1, 16, 16, 0 },
	{ "NES-SC1ROM", 1, 1, 16, 16, 0 },
	{ "NES-SCROM", 1, 1, 16, 16, 0 },
	{ "NES-SEROM", 1, 1, 16, 16, 0 },
	{ "NES-SF1ROM", 1, 1, 16, 16, 0 },
	{ "NES-SFROM", 1, 1, 16, 16, 0 },
	{ "NES-SGROM", 1, 1, 16, 16, 0 },
	{ "NES-SH1ROM", 1, 1, 16, 16, 0 },
	{ "NES-SHROM", 1, 1, 16, 16, 0 },
	{ "NES-SJROM", 1, 1, 16, 16, 1 },
	{ "NES-SKROM", 1, 1, 16, 16, 1 },
	{ "NES-SL1ROM", 1, 1, 16, 16, 0 },
	{ "NES-SL2ROM", 1, 1, 16, 16, 0 },
	{ "NES-SL3ROM", 1, 1, 16, 16, 0 },
	{ "NES-SLROM", 1, 1, 16, 16, 0 },
	{ "NES-SLRROM", 1, 1, 16, 16, 0 },
	{ "NES-SNROM", 1, 1, 16, 16, 1 },
	{ "NES-SOROM", 1, 1, 16, 16, 1 },
	{ "NES-SUROM", 1, 1, 32, 16, 1 },
	{ "NES-SXROM", 1, 1, 32, 16, 1 },
	{ "VIRGIN-SNROM", 1, 1, 16, 16, 1 },
	{ "HVC-UNROM", 2, 2, 8, 0, 0 },
	{ "HVC-UOROM", 2, 2, 16, 0, 0 },
	{ "IREM-UNROM", 2, 2, 8, 0, 0 },
	{ "JALECO-JF-15", 2, 2, 8, 0, 0 },
	{ "JALECO-JF-18", 2, 2, 8, 0, 0 },
	{ "JALECO-JF-39", 2, 2, 8, 0, 0 },
	{ "KONAMI-UNROM", 2, 2, 8, 0, 0 },
	{ "NES-UNROM", 2, 2, 8, 0, 0 },
	{ "NES-UOROM", 2, 2, 16, 0, 0 },
	{ "TAITO-UNROM", 2, 2, 8, 0, 0 },
	{ "AVE-74*161", 3, 3, 2, 4, 0 },
	{ "BANDAI-CNROM", 3, 3, 2, 4, 0 },
	{ "BANDAI-PT-554", 3, 3, 2, 4, 0 },
	{ "HVC-CNROM", 3, 3, 2, 4, 0 },
	{ "KONAMI-CNROM", 3, 3, 2, 4, 0 },
	{ "NES-CNROM", 3, 3, 2, 4, 0 },
	{ "NTDEC-N715062", 3, 3, 2, 4, 0 },
	{ "SACHEN-CNROM", 3, 3, 2, 4, 0 },
	{ "TAITO-CNROM", 3, 3, 2, 4, 0 },
	{ "TENGEN-800008", 3, 3, 2, 4, 0 },
	{ "ACCLAIM-MC-ACC", 4, 4, 32, 32, 0 },
	{ "ACCLAIM-TLROM", 4, 4, 32, 32, 0 },
	{ "HVC-HKROM", 4, 4, 32, 32, 1 },
	{ "HVC-TBROM", 4, 4, 32, 32, 0 },
	{ "HVC-TEROM", 4, 4, 32, 32, 0 },
	{ "HVC-TFROM", 4, 4, 32, 32, 0 },
	{ "HVC-TGROM", 4, 4, 32, 32, 0 },
	{ "HVC-TKROM", 4, 4, 32, 32, 1 },
	{ "HVC-TL1ROM", 4, 4, 32, 32, 0 },
	{ "HVC-TL2ROM", 4, 4, 32, 32, 0 },
	{ "HVC-TLROM", 4, 4, 32, 32, 0 },
	{ "HVC-TNROM", 4, 4, 32, 32, 0 },
	{ "HVC-TR1ROM", 4, 4, 32, 32, 0 },
	{ "HVC-TSROM", 4, 4, 32, 32, 0 },
	{ "HVC-TVROM", 4, 4, 32, 32, 0 },
	{ "KONAMI-TLROM", 4, 4, 32, 32, 0 },
	{ "NES-B4", 4, 4, 32, 32, 0 },
	{ "NES-HKROM", 4, 4, 32, 32, 1 },
	{ "NES-TBROM", 4, 4, 32, 32, 0 },
	{ "NES-TEROM", 4, 4, 32, 32, 0 },
	{ "NES-TFROM", 4, 4, 32, 32, 0 },
	{ "NES-TGROM", 4, 4, 32, 32, 0 },
	{ "NES-TKROM", 4, 4, 32, 32, 1 },
	{ "NES-TL1ROM", 4, 4, 32, 32, 0 },
	{ "NES-TL2ROM", 4, 4, 32, 32, 0 },
	{ "NES-TLROM", 4, 4, 32, 32, 0 },
	{ "NES-TNROM", 4, 4, 32, 32, 0 },
	{ "NES-TR1ROM", 4, 4, 32, 32, 0 },
	{ "NES-TSROM", 4, 4, 32, 32, 0 },
	{ "NES-TVROM", 4, 4, 32, 32, 0 },
	{ "UNL-KOF97", 4, U_OWN_KOF97, 32, 32, 0 },
	{ "HVC-EKROM", 5, 5, 32, 32, 1 },
	{ "HVC-ELROM", 5, 5, 32, 32, 0 },
	{ "HVC-ETROM", 5, 5, 32, 32, 1 },
	{ "HVC-EWROM", 5, 5, 32, 32, 1 },
	{ "NES-EKROM", 5, 5, 32, 32, 1 },
	{ "NES-ELROM", 5, 5, 32, 32, 0 },
	{ "NES-ETROM", 5, 5, 32, 32, 1 },
	{ "NES-EWROM", 5, 5, 32, 32, 1 },
	{ "ACCLAIM-AOROM", 7, 7, 8, 0, 0 },
	{ "HVC-AMROM", 7, 7, 8, 0, 0 },
	{ "HVC-AN1ROM", 7, 7, 8, 0, 0 },
	{ "HVC-ANROM", 7, 7, 8, 0, 0 },
	{ "HVC-AOROM", 7, 7, 8, 0, 0 },
	{ "NES-AMROM", 7, 7, 8, 0, 0 },
	{ "NES-AN1ROM", 7, 7, 8, 0, 0 },
	{ "NES-ANROM", 7, 7, 8, 0, 0 },
	{ "NES-AOROM", 7, 7, 8, 0, 0 },
	{ "HVC-FJROM", 10, 10, 32, 32, 0 },
	{ "HVC-FKROM", 10, 10, 32, 32, 1 },
	{ "NES-FJROM", 10, 10, 32, 32, 0 },
	{ "NES-FKROM", 10, 10, 32, 32, 1 },
	{ "AGCI-47516", 11, 11, 8, 16, 0 },
	{ "AVE-NINA-07", 11, 11, 8, 16, 0 },
	{ "COLORDREAMS-74*377", 11, 11, 8, 16, 0 },
	{ "UNL-SL1632", 14, 14, 32, 32, 0 },
	{ "BANDAI-LZ93D50+24C01", 16, 16, 32, 32, 0 },
	{ "BANDAI-LZ93D50+24C02", 16, 16, 32, 32, 0 },
	{ "JALECO-JF-23", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-24", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-25", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-27", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-29", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-30", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-31", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-32", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-33", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-34", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-35", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-36", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-37", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-38", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-40", 18, 18, 32, 32, 0 },
	{ "JALECO-JF-41", 18, 18, 32, 32, 0 },
	{ "NAMCOT-163", 19, 19, 32, 32, 0 },
	{ "KONAMI-VRC-4", 21, 21, 32, 32, 0 },
	{ "KONAMI-VRC-2", 22, 22, 32, 32, 0 },
	{ "KONAMI-VRC-6", 24, 24, 32, 32, 0 },
	{ "IREM-G101", 32, 32, 32, 32, 0 },
	{ "IREM-G101-A", 32, 32, 32, 32, 0 },
	{ "IREM-G101-B", 32, 32, 32, 32, 0 },
	{ "TAITO-TC0190FMC", 33, 33, 32, 32, 0 },
	{ "AVE-NINA-01", 34, 34, 8, 0, 0 },
	{ "AVE-NINA-02", 34, 34, 8, 0, 0 },
	{ "HVC-BNROM", 34, 34, 8, 0, 0 },
	{ "IREM-BNROM", 34, 34, 8, 0, 0 },
	{ "NES-BNROM", 34, 34, 8, 0, 0 },
	{ "UNL-SC-127", 35, 35, 32, 32, 0 },
	{ "PAL-ZZ", 37, 37, 32, 32, 0 },
	{ "MLT-CALTRON6IN1", 41, 41, 32, 32, 0 },
	{ "UNL-SMB2J", 43, 43, 32, 32, 0 },
	{ "NES-QJ", 47, 47, 32, 32, 0 },
	{ "TAITO-TC0190FMC+PAL16R4", 48, 48, 32, 32, 0 },
	{ "BMC-NOVELDIAMOND9999999IN1", 54, 54, 32, 32, 0 },
	{ "TENGEN-800032", 64, 64, 32, 32, 0 },
	{ "BANDAI-GNROM", 66, 66, 8, 4, 0 },
	{ "HVC-GNROM", 66, 66, 8, 4, 0 },
	{ "HVC-MHROM", 66, 66, 8, 4, 0 },
	{ "NES-GNROM", 66, 66, 8, 4, 0 },
	{ "NES-MHROM", 66, 66, 8, 4, 0 },
	{ "PAL-MH", 66, 66, 8, 4, 0 },
	{ "SUNSOFT-3", 67, 67, 32, 32, 0 },
	{ "HVC-NTBROM", 68, 68, 32, 32, 0 },
	{ "NES-NTBROM", 68, 68, 32, 32, 0 },
	{ "SUNSOFT-4", 68, 68, 32, 32, 0 },
	{ "TENGEN-800042", 68, 68, 32, 32, 0 },
	{ "HVC-JLROM", 69, 69, 32, 32, 0 },
	{ "HVC-JSROM", 69, 69, 32, 32, 1 },
	{ "NES-BTR", 69, 69, 32, 32, 0 },
	{ "NES-JLROM", 69, 69, 32, 32, 0 },
	{ "NES-JSROM", 69, 69, 32, 32, 1 },
	{ "SUNSOFT-5B", 69, 69, 32, 32, 0 },
	{ "SUNSOFT-FME-7", 69, 69, 32, 32, 0 },
	{ "BANDAI-74*161/161/32", 70, 70, 8, 16, 0 },
	{ "TAITO-74*161/161/32", 70, 70, 8, 16, 0 },
	{ "CAMERICA-ALGN", 71, 71, 16, 0, 0 },
	{ "CAMERICA-BF9093", 71, 71, 16, 0, 0 },
	{ "JALECO-JF-17", 72, 72, 32, 32, 0 },
	{ "JALECO-JF-26", 72, 72, 32, 32, 0 },
	{ "JALECO-JF-28", 72, 72, 32, 32, 0 },
	{ "KONAMI-VRC-3", 73, 73, 32, 32, 0 },
	{ "JALECO-JF-20", 75, 75, 32, 32, 0 },
	{ "JALECO-JF-22", 75, 75, 32, 32, 0 },
	{ "KONAMI-VRC-1", 75, 75, 32, 32, 0 },
	{ "NAMCOT-3446", 76, 76, 32, 32, 0 },
	{ "IREM-74*161/161/21/138", 77, 77, 32, 32, 0 },
	{ "IREM-HOLYDIVER", 78, 78, 32, 32, 0 },
	{ "JALECO-JF-16", 78, 78, 32, 32, 0 },
	{ "AVE-MB-91", 79, 79, 32, 32, 0 },
	{ "AVE-NINA-03", 79, 79, 32, 32, 0 },
	{ "AVE-NINA-06", 79, 79, 32, 32, 0 },
	{ "TAITO-X1-005", 80, 80, 32, 32, 0 },
	{ "TAITO-X1-017", 82, 82, 32, 32, 0 },
	{ "KONAMI-VRC-7", 85, 85, 32, 32, 0 },
	{ "JALECO-JF-13", 86, 86, 32, 32, 0 },
	{ "JALECO-JF-05", 87, 87, 2, 4, 0 },
	{ "JALECO-JF-06", 87, 87, 2, 4, 0 },
	{ "JALECO-JF-07", 87, 87, 2, 4, 0 },
	{ "JALECO-JF-08", 87, 87, 2, 4, 0 },
	{ "JALECO-JF-09", 87, 87, 2, 4, 0 },
	{ "JALECO-JF-10", 87, 87, 2, 4, 0 },
	{ "KONAMI-74*139/74", 87, 87, 2, 4, 0 },
	{ "TAITO-74*139/74", 87, 87, 2, 4, 0 },
	{ "NAMCOT-3433", 88, 88, 32, 32, 0 },
	{ "NAMCOT-3443", 88, 88, 32, 32, 0 },
	{ "SUNSOFT-2", 89, 89, 32, 32, 0 },
	{ "JALECO-JF-19", 92, 92, 32, 32, 0 },
	{ "JALECO-JF-21", 92, 92, 32, 32, 0 },
	{ "HVC-UN1ROM", 94, 94, 8, 0, 0 },
	{ "NES-UN1ROM", 94, 94, 8, 0, 0 },
	{ "NAMCOT-3425", 95, 95, 32, 32, 0 },
	{ "HVC-TKSROM", 118, 118, 32, 32, 1 },
	{ "HVC-TLSROM", 118, 118, 32, 32, 0 },
	{ "NES-TKSROM", 118, 118, 32, 32, 1 },
	{ "NES-TLSROM", 118, 118, 32, 32, 0 },
	{ "HVC-TQROM", 119, 119, 32, 32, 0 },
	{ "NES-TQROM", 119, 119, 32, 32, 0 },
	{ "UNL-22211", 132, 132, 32, 32, 0 },
	{ "UNL-SA-72008", 133, 133, 32, 32, 0 },
	{ "UNL-SA-002", 136, 136, 32, 32, 0 },
	{ "SACHEN-8259D", 137, 137, 32, 32, 0 },
	{ "UNL-SACHEN-8259D", 137, 137, 32, 32, 0 },
	{ "SACHEN-8259B", 138, 138, 32, 32, 0 },
	{ "UNL-SACHEN-8259B", 138, 138, 32, 32, 0 },
	{ "SACHEN-8259C", 139, 139, 32, 32, 0 },
	{ "UNL-SACHEN-8259C", 139, 139, 32, 32, 0 },
	{ "JALECO-JF-11", 140, 140, 32, 32, 0 },
	{ "JALECO-JF-12", 140, 140, 32, 32, 0 },
	{ "JALECO-JF-14", 140, 140, 32, 32, 0 },
	{ "SACHEN-8259A", 141, 141, 32, 32, 0 },
	{ "UNL-SACHEN-8259A", 141, 141, 32, 32, 0 },
	{ "UNL-SA-NROM", 143, 143, 32, 32, 0 },
	{ "AGCI-50282", 144, 144, 32, 32, 0 },
	{ "UNL-SA-72007", 145, 145, 32, 32, 0 },
	{ "UNL-SA-016-1M", 146, 146, 32, 32, 0 },
	{ "UNL-TC-U01-1.5M", 147, 147, 32, 32, 0 },
	{ "UNL-SA-0037", 148, 148, 32, 32, 0 },
	{ "UNL-SA-0036", 149, 149, 32, 32, 0 },
	{ "UNL-SACHEN-74LS374N", 150, 150, 32, 32, 0 },
	{ "BANDAI-FCG-1", 153, 153, 32, 32, 0 },
	{ "BANDAI-FCG-2", 153, 153, 32, 32, 0 },
	{ "BANDAI-JUMP2", 153, 153, 32, 32, 0 },
	{ "TENGEN-800037", 158, 158, 32, 32, 0 },
	{ "SUNSOFT-1", 184, 184, 32, 32, 0 },
	{ "HVC-DE1ROM", 206, 206, 32, 32, 0 },
	{ "HVC-DEROM", 206, 206, 32, 32, 0 },
	{ "HVC-DRROM", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3401", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3405", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3406", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3407", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3413", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3414", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3415", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3416", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3417", 206, 206, 32, 32, 0 },
	{ "NAMCOT-3451", 206, 206, 32, 32, 0 },
	{ "NES-DE1ROM", 206, 206, 32, 32, 0 },
	{ "NES-DEROM", 206, 206, 32, 32, 0 },
	{ "NES-DRROM", 206, 206, 32, 32, 0 },
	{ "TENGEN-800002", 206, 206, 32, 32, 0 },
	{ "TENGEN-800004", 206, 206, 32, 32, 0 },
	{ "TENGEN-800030", 206, 206, 32, 32, 0 },
	{ "UNL-N625092", 221, 221, 32, 32, 0 },
	{ "MLT-ACTION52", 228, 228, 32, 32, 0 },
	{ "CAMERICA-ALGQ", 232, 232, 32, 32, 0 },
	{ "CAMERICA-BF9096", 232, 232, 32, 32, 0 },
	{ "HVC-PEEOROM", 9, 9, 32, 32, 0 },
	{ "NES-PEEOROM", 9, 9, 32, 32, 0 },
	{ "HVC-PNROM", 9, 9, 32, 32, 0 },
	{ "NES-PNROM", 9, 9, 32, 32, 0 },
	{ "NES-WH", U_NONE, 1, 8, 0, 0 },
	{ "HVC-CPROM", U_NONE, 13, 2, 0, 0 },
	{ "NES-CPROM", U_NONE, 13, 2, 0, 0 },
	{ "BMC-SUPERHIK8IN1", 45, 45, 32, 32, 0 },
	{ "CAMERICA-BF9097", U_BF9097, 71, 16, 0, 0 },
	{ "DREAMTECH01", U_DREAMTECH01, U_OWN_DREAMTECH01, 16, 0, 0 },
	{ "BMC-64IN1NOREPEAT", U_64IN1NR, U_OWN_64IN1NR, 32, 32, 0 },
	{ "BMC-190IN1", U_190IN1, U_OWN_190IN1, 32, 32, 0 },
	{ "BMC-A65AS", U_A65AS, U_OWN_A65AS, 32, 32, 0 },
	{ "BMC-GS-2004", U_GS20XX, U_OWN_GS2004, 32, 32, 0 },
	{ "BMC-GS-2013", U_GS20XX, U_OWN_GS2013, 32, 32, 0 },
	{ "BMC-SUPER24IN1SC03", U_SUPER24, U_OWN_SUPER24, 32, 32, 0 },
	{ "BMC-T-262", U_T262, U_OWN_T262, 32, 32, 0 },
	{ "BMC-WS", U_WS, U_OWN_WS, 32, 32, 0 },
	{ "UNL-8237", U_8237, U_OWN_8237, 32, 32, 0 },
	{ "UNL-CC-21", U_CC21, U_OWN_CC21, 2, 2, 0 },
	{ "UNL-AX5705", U_AX5705, U_OWN_AX5705, 32, 32, 0 },
	{ "UNL-T-230", 23, U_OWN_T230, 32, 32, 0 },
};
// clang-format on

static_assert(sizeof(unif_list) / sizeof(unif_list[0]) == 331, "the UNIF board table has 331 entries");

} // anonymous namespace

/* ----- tables ----- */

const nes_mmc *nes_mapper_lookup(int mapper)
{
	// Mapper 0 is answered without a search, so its row has to remain first. Other numbers are
	// searched in order from the second row, and the first match wins.
	if (mapper == 0)
		return &mmc_list[0];
	for (size_t i = 1; i < sizeof(mmc_list) / sizeof(mmc_list[0]); i++)
		if (mmc_list[i].iNesMapper == mapper)
			return &mmc_list[i];
	return nullptr;
}

// Compares names without regard to case and returns null for a null or unlisted name. The name
// must match in full; no prefix is accepted.
const unif_board *nes_unif_board_lookup(const char *name)
{
	if (name == nullptr)
		return nullptr;
	for (const unif_board &board : unif_list)
		if (strcasecmp(board.name, name) == 0)
			return &board;
	return nullptr;
}

// A UNIF row has separate setup and handlers columns, so a board can borrow a mapper's initial
// banking but use its own handlers. UNL-T-230, for example, starts as mapper 23 and takes its
// handlers from unif_own.
const nes_mmc *nes_unif_handlers(const unif_board *board)
{
	if (board == nullptr)
		return nullptr;
	switch (board->handlers)
	{
		case U_OWN_DREAMTECH01: return &unif_own[0];
		case U_OWN_CC21:        return &unif_own[1];
		case U_OWN:             return &unif_own[2];
		case U_OWN_T230:        return &unif_own[3];
		case U_OWN_SUPER24: case U_OWN_8237: case U_OWN_KOF97: return mmc3x_unif_own(board->handlers);
		case U_OWN_64IN1NR: case U_OWN_190IN1: case U_OWN_A65AS: case U_OWN_GS2004: case U_OWN_GS2013:
		case U_OWN_T262: case U_OWN_WS:
			return multicart_unif_handlers(board->handlers);
		case U_OWN_AX5705:      return unl_ax5705_handlers();
		// Any other value is taken as an iNES mapper number, so the result is null if that number
		// is not in the table.
		default:                return nes_mapper_lookup(board->handlers);
	}
}

int nes_mapper_table_size() { return int(sizeof(mmc_list) / sizeof(mmc_list[0])); }
int nes_unif_table_size() { return int(sizeof(unif_list) / sizeof(unif_list[0])); }
// Takes a position in the table, not a mapper number: index 27 is the row for mapper 32. An index
// outside the table gives null, so a caller can walk it with nes_mapper_table_size.
const nes_mmc *nes_mapper_entry(int index)
{
	return index >= 0 && index < nes_mapper_table_size() ? &mmc_list[index] : nullptr;
}

/* ----- board setup ----- */

static void chr_windows_from_image(running_machine *machine)
{
	// Gives the eight 1 KB CHR windows a linear view of the first 8 KB, so window 3 begins at
	// c00h. An image without CHR chunks gets RAM. Many boards map no CHR in their initial banking
	// and depend on this.
	nes_state *state = nes_get_state(machine);
	for (int i = 0; i < 8; i++)
	{
		const bool ram = state->chr_chunks == 0;
		state->chr_map[i].source = ram ? CHR_SOURCE_RAM : CHR_SOURCE_ROM;
		state->chr_map[i].origin = i * 0x400;
		state->chr_map[i].access = (ram ? state->vram : state->vrom) + i * 0x400;
		// The read pointer repeats the window's access pointer, so the two must be changed
		// together.
		state->chr_read[i] = state->chr_map[i].access;
	}
}

// Copies both hook pointers of a table row to the PPU, null ones included.
static void set_hooks(running_machine *machine, const nes_mmc *entry)
{
	nes_state *state = nes_get_state(machine);
	ppu2c0x_set_scanline_hook(state->ppu, entry->mmc_scanline);
	ppu2c0x_set_hblank_hook(state->ppu, entry->mmc_hblank);
}

// The bank and counter registers every board starts from, whether the
// board comes by mapper number or by UNIF name.
static void clear_board_registers(nes_state *state)
{
	// Runs before initial banking, which puts nonzero values into some of these fields. Fields
	// such as mmc_cmd1 and mmc_count are not cleared here; the boards that need them at a known
	// value set them in their own case.
	std::memset(state->prg_bank, 0, sizeof(state->prg_bank));
	std::memset(state->vrom_bank, 0, sizeof(state->vrom_bank));
	std::memset(state->extra_bank, 0, sizeof(state->extra_bank));
	std::memset(state->namcot3425_nt, 0, sizeof(state->namcot3425_nt));
	state->IRQ_enable_latch = state->IRQ_enable = 0;
	state->IRQ_count_latch = state->IRQ_count = 0;
	state->IRQ_toggle = 0;
}

// Prepares a board chosen by iNES number. The default CHR windows come first and the board's own
// banking last, so a board can override the windows and find its registers cleared.
void nes_mapper_setup(running_machine *machine, int mapper)
{
	nes_state *state = nes_get_state(machine);
	chr_windows_from_image(machine);
	const nes_mmc *entry = nes_mapper_lookup(mapper);
	// An unlisted mapper stops the start with an error rather than running with arbitrary banks.
	if (entry == nullptr)
		throw emu_fatalerror("Unimplemented Mapper %d", mapper);
	set_hooks(machine, entry);
	state->mmc5_vram_control = 0;
	// Mapper 20, the disk system, is left out, so this function does not change its bank5. The
	// others see the cartridge's work RAM there.
	if (mapper != 20)
		memory_set_bankptr(machine, "bank5", state->wram);
	bootleg_boards_reset(machine);
	timer_set_enabled(state->irq_timer, 0);
	clear_board_registers(state);
	nes_mapper_initial_banking(machine, mapper);
}

// Prepares a board chosen by UNIF name, in the same order as nes_mapper_setup. It returns 0 when
// the board was set up here and 2 when it has no setup of its own; otherwise the result is that of
// the function it hands over to.
int nes_unif_board_setup(running_machine *machine, const char *board)
{
	nes_state *state = nes_get_state(machine);
	chr_windows_from_image(machine);
	const unif_board *entry = nes_unif_board_lookup(board);
	if (entry == nullptr)
		throw emu_fatalerror("Unimplemented UNIF Board");
	const nes_mmc *handlers = nes_unif_handlers(entry);
	// A board may have no handler row, in which case the PPU hooks are left alone.
	if (handlers != nullptr)
		set_hooks(machine, handlers);
	memory_set_bankptr(machine, "bank5", state->wram);
	clear_board_registers(state);
	// The setup column holds either one of the special codes below or a plain mapper number, which
	// the default case passes on.
	switch (entry->setup)
	{
		case U_BF9097:
			// The value only has to be nonzero: it makes mapper71_w accept mirroring writes. It is
			// set before the banking call so the board is complete when that returns.
			state->board_variant = 0xf0;
			return nes_mapper_initial_banking(machine, 71);
		case U_DREAMTECH01:
			prg_map_16k_low(machine, 0);
			// C000h gets its fixed bank here, because dreamtech01_l_w switches 8000h only.
			prg_map_16k_high(machine, 8);
			chr_map_8k(machine, 0, CHR_SOURCE_RAM);
			return 0;
		case U_CC21:
			prg_map_32k(machine, 0);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			return 0;
		case U_64IN1NR: case U_190IN1: case U_A65AS: case U_GS20XX: case U_T262: case U_WS:
			return multicart_unif_setup(machine, entry->setup);
		case U_AX5705:
			return bootleg_initial_banking(machine, -1);
		case U_NONE:
		case U_OTHER:
			return 2;
		default:
			return nes_mapper_initial_banking(machine, entry->setup);
	}
}

// Sets the registers but maps nothing, so a caller has to run the PRG and CHR updates afterwards,
// as the case for mapper 4 does.
void mmc3_reset(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	state->prg_bank[0] = 0xfe;
	state->prg_bank[1] = 0xff;
	// These two entries are the fixed banks. Being near 255, they fall on the last two 8 KB banks
	// once masked to the image size: with 32 banks, feh and ffh become 30 and 31.
	state->prg_bank[2] = 0xfe;
	state->prg_bank[3] = 0xff;
	state->mmc_cmd1 = 0;
	state->mmc_cmd2 = 0x80;
	state->mmc_chr_source = state->chr_chunks == 0 ? CHR_SOURCE_RAM : CHR_SOURCE_ROM;
	// A zero base and a full mask pass the registers through unchanged, which is the plain board
	// without an outer bank.
	state->mmc_prg_base = state->mmc_chr_base = 0;
	state->mmc_prg_mask = state->mmc_chr_mask = 0xff;
}

static void four_screen(running_machine *machine)
{
	// Does nothing unless the cartridge is flagged as four-screen and its memory exists. Otherwise
	// each of the four nametables gets a page of its own, so none mirrors another.
	nes_state *state = nes_get_state(machine);
	if (!state->four_screen_vram)
		return;
	// the machine start allocated and registered the 8 KB
	if (state->extended_ntram == nullptr)
		return;
	for (int page = 0; page < 4; page++)
		nt_map_page(machine, page, NT_SOURCE_CART_RAM, page, 1);
}

// Maps the banks a board shows at reset, with a case or a delegate for each supported mapper. It
// expects the CHR windows and cleared registers from its caller. The result is 0 when the banks
// were mapped here, 2 for a number with no case, or the delegate's own result.
int nes_mapper_initial_banking(running_machine *machine, int mapper)
{
	nes_state *state = nes_get_state(machine);
	// PRG is counted in 16 KB chunks, so 8 KB bank numbers in this function are built from twice
	// this value: the last one is 2n - 1.
	const int n = state->prg_chunks;
	const int last = n - 1;
	const uint8_t src = state->chr_chunks == 0 ? CHR_SOURCE_RAM : CHR_SOURCE_ROM;
	// Sets the two 16 KB windows at 8000h and C000h. Most handlers above switch only one of them,
	// so the other keeps the bank given here.
	auto p16 = [machine](int lo, int hi) {
		prg_map_16k_low(machine, lo);
		prg_map_16k_high(machine, hi);
	};
	// Sets the four 8 KB slots in address order from 8000h to E000h.
	auto p8 = [machine](int a, int b, int c, int d) {
		prg_map_8k(machine, 0, a);
		prg_map_8k(machine, 1, b);
		prg_map_8k(machine, 2, c);
		prg_map_8k(machine, 3, d);
	};
	switch (mapper)
	{
		// These boards start on the first 32 KB and keep the CHR windows the setup function made.
		case 0: case 3: case 8: case 34: case 36: case 38: case 39: case 61: case 62: case 66: case 86: case 96:
		case 107: case 113: case 140: case 144: case 177: case 179: case 184: case 185: case 225: case 240:
		case 241: case 242: case 244:
			prg_map_32k(machine, 0);
			break;
		case 11:
			// The handler reads the source from state, so it is recorded here even though no CHR
			// bank is mapped yet.
			state->mmc_chr_source = src;
			prg_map_32k(machine, 0);
			break;
		case 41: case 136: case 178:
			state->mmc_cmd1 = 0;
			prg_map_32k(machine, 0);
			break;
		case 226:
			state->mmc_cmd1 = state->mmc_cmd2 = 0;
			prg_map_32k(machine, 0);
			break;
		case 43:
			state->latch_reg[0] = 0;
			prg_map_32k(machine, 0);
			std::memset(state->wram, 0, 255);
			break;
		case 51: case 166: case 167: case 232:
			return multicart_initial_banking(machine, mapper);
		case 46: case 58: case 133: case 145: case 147: case 148: case 149: case 171: case 201: case 213:
		case 228:
			prg_map_32k(machine, 0);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			break;
		case 54:
			prg_map_32k(machine, 0);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			break;
		case 15:
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			prg_map_32k(machine, 0);
			break;
		case 79: case 146:
			nt_set_mirroring(machine, NT_MIRROR_HORIZONTAL);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			prg_map_32k(machine, 0);
			break;
		case 216:
			state->mmc_chr_source = src;
			prg_map_32k(machine, 0);
			chr_map_8k(machine, 0, state->mmc_chr_source);
			break;
		case 13:
			// This half is not switched by mapper13_w, so it has to be mapped here.
			chr_map_4k(machine, 0, 0, CHR_SOURCE_RAM);
			prg_map_32k(machine, 0);
			break;
		case 77:
			prg_map_32k(machine, 0);
			chr_map_2k(machine, 2, 0, CHR_SOURCE_ROM);
			chr_map_2k(machine, 4, 1, CHR_SOURCE_ROM);
			chr_map_2k(machine, 6, 2, CHR_SOURCE_ROM);
			break;
		case 35: case 246:
			// 255 stands for the last bank and depends on the size mask: with eight 32 KB banks it
			// becomes 7.
			prg_map_32k(machine, 255);
			break;
		case 164:
			prg_map_32k(machine, 255);
			state->mid_ram_enable = 1;
			break;
		case 212:
			chr_map_8k(machine, 255, CHR_SOURCE_ROM);
			prg_map_32k(machine, 255);
			break;
		case 42: case 176: case 182:
			// This hands a 16 KB number to a 32 KB call and lets the mask fit it: with 8 chunks, 7
			// masked to four 32 KB banks is 3, the last one.
			prg_map_32k(machine, last);
			break;
		case 193:
			prg_map_32k(machine, last);
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			break;
		case 2:
			state->chr_chunks = 0;
			p16(0, last);
			break;
		case 65: case 67: case 72: case 78: case 92: case 93: case 94: case 95: case 101:
			p16(0, last);
			break;
		case 188:
			// The XOR repeats the bit inversion in mapper188_w, so both windows number their banks
			// the same way.
			p16(0, last ^ 8);
			break;
		case 76:
			prg_map_8k(machine, 0, 0);
			prg_map_8k(machine, 1, 1);
			prg_map_16k_high(machine, last);
			// Slots are in 1 KB units but the last three banks are in 2 KB units, so these calls
			// together show the first 8 KB of CHR in order.
			chr_map_1k(machine, 0, 0, CHR_SOURCE_ROM);
			chr_map_1k(machine, 1, 1, CHR_SOURCE_ROM);
			chr_map_2k(machine, 2, 1, CHR_SOURCE_ROM);
			chr_map_2k(machine, 4, 2, CHR_SOURCE_ROM);
			chr_map_2k(machine, 6, 3, CHR_SOURCE_ROM);
			state->mmc_cmd1 = 0;
			break;
		case 69:
			p16(0, last);
			mapper69_reset(machine);
			break;
		case 68:
			mapper68_reset(machine);
			p16(0, last);
			break;
		case 153:
			state->mmc_cmd1 = 0;
			p16(0, last);
			state->mmc_chr_source = src;
			std::memset(state->vrom_bank, 0, 8);
			state->extra_bank[0] = 0;
			// The variant board replaces the banks just mapped; its registers were zeroed above,
			// so the result does not depend on an earlier run.
			if (state->board_variant)
				mapper153_set_prg(machine);
			break;
		case 231:
			p16(0, last);
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			break;
		case 71:
			nt_set_mirroring(machine, NT_MIRROR_HORIZONTAL);
			p16(0, last);
			break;
		case 7:
			nt_set_mirroring(machine, NT_MIRROR_SINGLE_LOW);
			p16(0, last);
			break;
		case 112:
			state->mmc_cmd1 = 0;
			p16(0, last);
			break;
		case 152:
			p16(0, last);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			break;
		case 89:
			p16(0, last);
			nt_set_mirroring(machine, NT_MIRROR_SINGLE_LOW);
			break;
		case 16: case 17: case 18: case 157: case 159:
			state->mmc_cmd1 = 0;
			p16(0, last);
			state->mmc_chr_source = src;
			break;
		case 19:
			state->mmc_cmd1 = 0;
			p16(0, last);
			state->mmc_chr_source = src;
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			break;
		case 21: case 22: case 23: case 24: case 25: case 26: case 33: case 48: case 73: case 75: case 80:
		case 82: case 85: case 87: case 117: case 207: case 222: case 252:
			state->mmc_chr_source = src;
			p16(0, last);
			break;
		case 32:
			state->mmc_cmd1 = 0;
			p16(0, last);
			if (state->board_variant)
				nt_set_mirroring(machine, NT_MIRROR_SINGLE_HIGH);
			break;
		case 70: case 154:
			// The last two chunks in order, so the CPU sees the final 32 KB as one piece.
			p16(n - 2, last);
			break;
		case 156:
			p16(n - 2, last);
			nt_set_mirroring(machine, NT_MIRROR_SINGLE_LOW);
			break;
		case 64: case 158:
			state->mmc_cmd1 = 0;
			// Both windows show the last chunk, so the same code appears at 8000h and at C000h.
			p16(last, last);
			break;
		case 91:
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			p16(last, last);
			break;
		case 97: case 200:
			p16(last, last);
			break;
		case 57:
			state->mmc_cmd1 = state->mmc_cmd2 = 0;
			p16(0, 0);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			break;
		case 180: case 227:
			p16(0, 0);
			break;
		case 202: case 203: case 204: case 214:
			p16(0, 0);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			break;
		case 221:
			state->mmc_cmd1 = state->mmc_cmd2 = 0;
			p16(0, 0);
			break;
		case 6:
			state->mmc_cmd1 = 0;
			state->mmc_chr_source = src;
			p16(0, 7);
			break;
		case 104:
			// Bank 15 is the last bank of block 0, which agrees with the cleared block bits that
			// mapper104_w starts from.
			p16(0, 15);
			break;
		case 230:
			p16(0, 7);
			break;
		case 229: case 255:
			p16(0, 1);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			break;
		case 143:
			p16(0, 1);
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			break;
		case 88:
			// The last four of sixteen 8 KB banks, which is the end of a 128 KB image.
			p8(12, 13, 14, 15);
			break;
		case 106:
			p8(2 * n - 1, 0, 0, 2 * n - 1);
			break;
		case 1: case 155:
			state->mmc_cmd1 = state->mmc_count = 0;
			// The value 0fh means 16 KB PRG banks with the last one fixed at C000h, 8 KB CHR, and
			// mirroring code 3. Code 3 is horizontal in mmc1_w, so the call below matches the
			// register.
			state->mmc1_reg[0] = 0x0f;
			state->mmc1_reg[1] = state->mmc1_reg[2] = state->mmc1_reg[3] = 0;
			nt_set_mirroring(machine, NT_MIRROR_HORIZONTAL);
			// The source has to be in place before mmc1_set_chr, which passes it to the mapping
			// calls.
			state->mmc_chr_source = src;
			mmc1_set_chr(machine);
			mmc1_set_prg(machine);
			break;
		case 4: case 206:
			four_screen(machine);
			// The reset fills the registers, base and masks that the two updates then read, so
			// this order has to stay.
			mmc3_reset(machine);
			mmc3_prg_update(machine);
			mmc3_chr_update(machine);
			break;
		// Besides mapper numbers, this list has two UNIF setup codes, which come in through the
		// default case of nes_unif_board_setup.
		case 12: case 14: case 37: case 44: case 45: case 47: case 49: case 52: case 74: case 114: case 115: case 118:
		case 119: case 121: case 134: case 187: case 189: case 191: case 192: case 194: case 195: case 196: case 197:
		case 198: case 199: case 205: case 208: case 215: case 217: case 245: case 249: case 250: case U_SUPER24:
		case U_8237:
			return mmc3x_initial_banking(machine, mapper);
		case 9: case 10:
			std::memset(state->mmc2_bank, 0, sizeof(state->mmc2_bank));
			// Both tile latches start at feh, so until the PPU fetches a latch tile, mmc2_w shows
			// writes to the FEh banks at once and only stores those to the FDh banks.
			state->mmc_cmd1 = state->mmc_cmd2 = 0xfe;
			// The MMC2 switches only the first 8 KB slot, so the other three get the last three
			// banks: with 8 chunks, 13, 14 and 15. The MMC4 switches 16 KB and needs just the last
			// chunk fixed.
			if (mapper == 9)
				p8(0, 2 * n - 3, 2 * n - 2, 2 * n - 1);
			else
				p16(0, last);
			break;
		case 5:
			mmc5_reset(machine);
			break;
		case 20:
			// No PRG is mapped for the disk system here; this case puts the drive back to a known
			// state, on side 1 with the motor off and the head at the start.
			state->fds_current_side = 1;
			state->fds_last_side = state->fds_count = 0;
			state->fds_motor_on = state->fds_door_closed = 0;
			state->fds_head_position = 0;
			state->fds_status0 = state->fds_write_reg = state->fds_read_mode = 0;
			break;
		case 132: case 172: case 173: case 137: case 138: case 139: case 141: case 150: case 243:
			return sachen_initial_banking(machine, mapper);
		case 40: case 50: case 83:
			return bootleg_initial_banking(machine, mapper);
		default:
			// the boards not built yet never get here: their images are refused
			return 2;
	}
	return 0;
}
