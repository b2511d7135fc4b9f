// nes_mmc_irem.cpp - the Irem, Taito, Jaleco, Namco 34xx and Tengen boards:
// Irem G-101, H3001, Holy Diver and Kaiketsu; Taito TC0190FMC, X1-005
// (both wirings), X1-017 and 74161/161; Jaleco 74161/32 and SS88006;
// Namco 3425, 3433/3443, 3446 and 34xx; Tengen RAMBO-1 and its
// name-table variant.
//
// Banks switch only through the primitives of machine/nes, which mask
// every number by the image's size. The counters of the H3001, SS88006
// and RAMBO-1 run from the PPU's hblank hook, once a line, and count 114
// CPU cycles a line where they count cycles.
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

namespace {

inline running_machine *M(address_space *space) { return space->machine; }
inline nes_state *state_of(address_space *space) { return nes_get_state(space->machine); }

// Common exit of the counters below. HOLD_LINE keeps the line asserted until the CPU takes the
// interrupt, so no counter has to clear it.
void hold_irq(nes_state *state) { cpu_queue_input_line(state->maincpu, 0, HOLD_LINE); }

// A name-table page of CHR ROM, masked by the CHR ROM's 1 KB pages (an
// image without CHR ROM has the erased 8 KB region).
void nt_chr_rom_page(running_machine *machine, int table, int page)
{
	const nes_state *state = nes_get_state(machine);
	// Eight 1 KB pages to a chunk: 16 chunks give mask 127, so page 0x85 becomes 5. The mask form
	// relies on the chunk count being a power of two.
	const int mask = state->chr_chunks ? state->chr_chunks * 8 - 1 : 7;
	nt_map_page(machine, table, NT_SOURCE_CHR_ROM, page & mask, 0);
}

} // anonymous namespace

/* ----- Irem ----- */

void mapper32_w(address_space *s, offs_t offset, uint8_t data)
{
	// Address bits 12-14 pick the register, so each one repeats through its 4 KB block.
	nes_state *state = state_of(s);
	switch (offset & 0x7000)
	{
		// The mode bit from $9000 decides whether this bank lands at $8000 or at $C000.
		case 0x0000: prg_map_8k(M(s), state->mmc_cmd1 ? 2 : 0, data); break;
		case 0x1000:
			// Only remembered: it steers the next write to $8000-$8FFF and does not move a bank
			// already mapped.
			state->mmc_cmd1 = data & 2;
			// On other variants bit 0 is ignored and the mirroring stays as it was set elsewhere.
			if (state->board_variant == 0)
				nt_set_mirroring(M(s), (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
			break;
		case 0x2000: prg_map_8k(M(s), 1, data); break;
		case 0x3000: chr_map_1k(M(s), int(offset & 7), data, CHR_SOURCE_ROM); break;
		default:
			logerror("Uncaught mapper 32 write, addr: %04x value: %02x\n", unsigned(offset + 0x8000), unsigned(data));
			break;
	}
}

// The address is compared in full, so the gaps between registers do nothing. The CHR registers are
// tested first because their low three bits are the window number.
void mapper65_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const offs_t a = (offset & 0x7fff) + 0x8000;
	if (a >= 0xb000 && a <= 0xb007)
	{
		chr_map_1k(M(s), int(a & 7), data, CHR_SOURCE_ROM);
		return;
	}
	switch (a)
	{
		case 0x8000: prg_map_8k(M(s), 0, data); break;
		case 0x9001: nt_set_mirroring(M(s), (data & 0x80) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL); break;
		case 0x9003: state->IRQ_enable = data & 0x80; break;
		// The latch reaches the counter only here. Writing 0x12 to $9005 and 0x34 to $9006
		// prepares 0x1234 without disturbing a count in progress.
		case 0x9004: state->IRQ_count = state->IRQ_count_latch; break;
		case 0x9005: state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & 0x00ff) | (data << 8)); break;
		case 0x9006: state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & 0xff00) | data); break;
		case 0xa000: prg_map_8k(M(s), 1, data); break;
		case 0xc000: prg_map_8k(M(s), 2, data); break;
		default: break;
	}
}

// Counts CPU cycles down a line at a time; fires once at 114 or less and
// switches itself off.
void mapper65_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (state->IRQ_enable == 0)
		return;
	state->IRQ_count = uint16_t(state->IRQ_count - 114);
	// Tested after the subtraction, when no more than one line's worth of cycles is left. A count
	// of 300 goes to 186, then 72, and fires on the second line. Another IRQ needs a new write to
	// $9003.
	if (state->IRQ_count <= 114)
	{
		state->IRQ_enable = 0;
		hold_irq(state);
	}
}

// One register for the whole ROM range: bits 0-2 PRG, bit 3 mirroring, bits 4-7 CHR. 0x53 selects
// PRG bank 3 and CHR bank 5 with the mirroring bit clear.
void mapper78_w(address_space *s, offs_t, uint8_t data)
{
	nes_state *state = state_of(s);
	prg_map_16k_low(M(s), data & 7);
	chr_map_8k(M(s), (data >> 4) & 0x0f, CHR_SOURCE_ROM);
	const bool bit = (data & 0x08) != 0;
	// The same bit chooses between vertical and horizontal on variant 0, and between the two
	// single-screen pages on the others.
	if (state->board_variant == 0)
		nt_set_mirroring(M(s), bit ? NT_MIRROR_VERTICAL : NT_MIRROR_HORIZONTAL);
	else
		nt_set_mirroring(M(s), bit ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
}

// Only $8000-$BFFF is decoded. The switched bank goes to the upper 16 KB; the lower half is not
// touched here.
void mapper97_w(address_space *s, offs_t offset, uint8_t data)
{
	if (offset >= 0x4000)
		return;
	nt_set_mirroring(M(s), (data & 0x80) ? NT_MIRROR_VERTICAL : NT_MIRROR_HORIZONTAL);
	prg_map_16k_high(M(s), data & 0x0f);
}

/* ----- Taito and Jaleco ----- */

void mapper33_w(address_space *s, offs_t offset, uint8_t data)
{
	// Keeps address bits 0, 1, 13 and 14, so the registers repeat every four bytes within each 8
	// KB block.
	switch (offset & 0x6003)
	{
		case 0x0000:
			nt_set_mirroring(M(s), (data & 0x40) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
			// The mirroring bit is still in the number and falls to the primitive's mask: with 32
			// banks, 0x45 maps bank 5.
			prg_map_8k(M(s), 0, data);
			break;
		case 0x0001: prg_map_8k(M(s), 1, data); break;
		// The second argument counts 1 KB windows while the data counts 2 KB pages, hence 0 and 2
		// for the two registers.
		case 0x0002: chr_map_2k(M(s), 0, data, CHR_SOURCE_ROM); break;
		case 0x0003: chr_map_2k(M(s), 2, data, CHR_SOURCE_ROM); break;
		case 0x2000: case 0x2001: case 0x2002: case 0x2003:
			chr_map_1k(M(s), 4 + int(offset & 3), data, CHR_SOURCE_ROM);
			break;
		default: break;
	}
}

// The X1-005's PRG registers: 7EFAh-7EFFh in pairs, one 8 KB window each.
static bool x1005_prg(running_machine *machine, offs_t address, uint8_t data)
{
	if (address < 0x7efa || address > 0x7eff)
		return false;
	// Halving the distance folds each pair together: 7EFDh is 3 above the base and gives window 1.
	prg_map_8k(machine, int((address - 0x7efa) >> 1), data);
	return true;
}

// The shared PRG registers are tried first, and a true result ends the write. What remains are CHR
// registers, two of which also steer the name tables.
void mapper207_m_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const offs_t a = offset + 0x6000;
	if (x1005_prg(M(s), a, data))
		return;
	switch (a)
	{
		case 0x7ef0: case 0x7ef1:
		{
			// 7EF0h gives 0 and 7EF1h gives 2, used both as the CHR window and as the first of two
			// name tables. Writing 0x86 to 7EF1h maps 2 KB page 3 at window 2 and sets tables 2
			// and 3 to CIRAM page 1.
			const int first = int(a & 1) * 2;
			chr_map_2k(M(s), first, (data >> 1) & 0x3f, CHR_SOURCE_ROM);
			// Without CIRAM there is nothing to map the tables to, but the CHR bank above has
			// still been switched.
			if (state->ciram != nullptr)
			{
				nt_map_page(M(s), first, NT_SOURCE_CIRAM, data >> 7, 1);
				nt_map_page(M(s), first + 1, NT_SOURCE_CIRAM, data >> 7, 1);
			}
			break;
		}
		case 0x7ef2: case 0x7ef3: case 0x7ef4: case 0x7ef5:
			chr_map_1k(M(s), 4 + int(a - 0x7ef2), data, CHR_SOURCE_ROM);
			break;
		default:
			logerror("mapper207_m_w uncaught addr: %04x, value: %02x\n", unsigned(a), unsigned(data));
			break;
	}
}

// Bit 7 picks the single screen and bits 4-6 the PRG bank. The CHR call gets the whole byte and
// relies on the primitive's mask: with 16 banks, 0xA3 selects PRG bank 2 and CHR bank 3.
void mapper152_w(address_space *s, offs_t, uint8_t data)
{
	nt_set_mirroring(M(s), (data & 0x80) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
	prg_map_16k_low(M(s), (data >> 4) & 7);
	chr_map_8k(M(s), data, CHR_SOURCE_ROM);
}

// Jaleco 74161/32: bit 7 latches the PRG bank, bit 6 the CHR bank.
static void jaleco_74161_w(running_machine *machine, uint8_t data, bool prg_high)
{
	// Both banks share the low four bits, and the two top bits say which of them takes the value.
	// 0xC5 sets both to 5, while 0x05 changes neither.
	if (data & 0x80)
	{
		if (prg_high)
			prg_map_16k_high(machine, data & 0x0f);
		else
			prg_map_16k_low(machine, data & 0x0f);
	}
	if (data & 0x40)
		chr_map_8k(machine, data & 0x0f, CHR_SOURCE_ROM);
}

void mapper72_w(address_space *s, offs_t, uint8_t data) { jaleco_74161_w(M(s), data, false); }
void mapper92_w(address_space *s, offs_t, uint8_t data) { jaleco_74161_w(M(s), data, true); }

/* ----- Taito X1-005 and X1-017 ----- */

void mapper80_m_w(address_space *s, offs_t offset, uint8_t data)
{
	// Shares the PRG registers with mapper 207, but here the mirroring has its own register at
	// 7EF6h and bit 7 of the CHR data is dropped.
	const offs_t a = offset + 0x6000;
	if (x1005_prg(M(s), a, data))
		return;
	switch (a)
	{
		case 0x7ef0: chr_map_2k(M(s), 0, (data & 0x7f) >> 1, CHR_SOURCE_ROM); break;
		case 0x7ef1: chr_map_2k(M(s), 2, (data & 0x7f) >> 1, CHR_SOURCE_ROM); break;
		case 0x7ef2: case 0x7ef3: case 0x7ef4: case 0x7ef5:
			chr_map_1k(M(s), 4 + int(a - 0x7ef2), data, CHR_SOURCE_ROM);
			break;
		case 0x7ef6: nt_set_mirroring(M(s), (data & 1) ? NT_MIRROR_VERTICAL : NT_MIRROR_HORIZONTAL); break;
		default:
			logerror("mapper80_m_w uncaught addr: %04x, value: %02x\n", unsigned(a), unsigned(data));
			break;
	}
}

void mapper82_m_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	const offs_t a = offset + 0x6000;
	// Either 0 or 4, as 7EF6h left it. It exchanges the 2 KB and 1 KB halves of the pattern space
	// for the CHR writes that follow; banks already mapped stay where they are.
	const int i = state->mmc_cmd1;
	switch (a)
	{
		case 0x7ef0: chr_map_2k(M(s), i, data >> 1, CHR_SOURCE_ROM); break;
		case 0x7ef1: chr_map_2k(M(s), i + 2, data, CHR_SOURCE_ROM); break;
		case 0x7ef2: case 0x7ef3: case 0x7ef4: case 0x7ef5:
			// The exclusive-or swaps the halves: 7EF3h is window 5 when i is 0 and window 1 when
			// it is 4.
			chr_map_1k(M(s), i ^ (4 + int(a - 0x7ef2)), data, CHR_SOURCE_ROM);
			break;
		case 0x7ef6:
			nt_set_mirroring(M(s), (data & 1) ? NT_MIRROR_VERTICAL : NT_MIRROR_HORIZONTAL);
			// Moves bit 1 up to bit 2, so the stored value can be used directly as a window offset
			// of 0 or 4.
			state->mmc_cmd1 = uint8_t((data & 2) * 2);
			break;
		case 0x7efa: case 0x7efb: case 0x7efc:
			// The bank number sits in bits 2 and up: 0x14 selects bank 5.
			prg_map_8k(M(s), int(a - 0x7efa), data >> 2);
			break;
		default:
			logerror("mapper82_m_w uncaught addr: %04x, value: %02x\n", unsigned(a), unsigned(data));
			break;
	}
}

/* ----- Jaleco SS88006 ----- */

void mapper18_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	// Keeps the 4 KB block and the low two bits, so every register repeats every four bytes.
	const offs_t a = (offset & 0x7003) + 0x8000;
	const bool high = (a & 1) != 0;
	// Bank numbers arrive in halves: an even address loads the low four bits, an odd one the high
	// four, and the other half is kept. With 0x3C stored, writing 5 gives 0x35 at an even address
	// and 0x5C at an odd one.
	auto nibble = [high, data](uint8_t &r) {
		r = high ? uint8_t((r & 0x0f) | ((data << 4) & 0xf0)) : uint8_t((r & 0xf0) | (data & 0x0f));
	};
	if (a >= 0xa000 && a <= 0xd003)
	{
		// Two registers to each 4 KB block, told apart by address bit 1: $B002 is 2 * 1 + 1 = 3,
		// and $D003 is 7, the last window.
		const int r = 2 * int((a - 0xa000) >> 12) + int((a >> 1) & 1);
		nibble(state->vrom_bank[r]);
		chr_map_1k(M(s), r, state->vrom_bank[r], CHR_SOURCE_ROM);
		return;
	}
	switch (a)
	{
		case 0x8000: case 0x8001: case 0x8002: case 0x8003: case 0x9000: case 0x9001:
		{
			const int w = a >= 0x9000 ? 2 : int((a >> 1) & 1);
			nibble(state->prg_bank[w]);
			// Mapped after each half, so between the two writes the window shows a mix of the old
			// and new numbers.
			prg_map_8k(M(s), w, state->prg_bank[w]);
			break;
		}
		case 0xe000: case 0xe001: case 0xe002: case 0xe003:
		{
			// $E000-$E003 load the latch four bits at a time, lowest first, with shifts of 0, 4, 8
			// and 12. The running counter changes only at $F000.
			const int shift = 4 * int(a & 3);
			state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & ~(0x0f << shift)) | ((data & 0x0f) << shift));
			break;
		}
		case 0xf000: state->IRQ_count = state->IRQ_count_latch; break;
		case 0xf001:
			state->IRQ_enable = data & 1;
			state->IRQ_mode = data & 0x0e;
			break;
		case 0xf002:
		{
			static const int modes[4] = { NT_MIRROR_HORIZONTAL, NT_MIRROR_VERTICAL, NT_MIRROR_SINGLE_LOW,
				                          NT_MIRROR_SINGLE_HIGH };
			nt_set_mirroring(M(s), modes[data & 3]);
			break;
		}
		default:
			logerror("Mapper 18 uncaught addr: %04x value: %02x\n", unsigned(a), unsigned(data));
			break;
	}
}

// A down counter of CPU cycles, 4, 8, 12 or 16 bits wide by the mode; at
// 113 or less (every line at 4 bits) it fires and wraps down by 115, the
// bits above its width kept.
void mapper18_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (state->IRQ_enable == 0)
		return;
	const uint8_t mode = state->IRQ_mode;
	// The shortest width wins when several mode bits are set, so the order of these tests matters.
	const int width = (mode & 8) ? 4 : (mode & 4) ? 8 : (mode & 2) ? 12 : 16;
	const unsigned mask = (1u << width) - 1;
	const unsigned low = state->IRQ_count & mask;
	if (width != 4 && low > 113)
	{
		// The low part is at least 114 here, so the subtraction cannot borrow from the bits above
		// the counter's width.
		state->IRQ_count = uint16_t(state->IRQ_count - 114);
		return;
	}
	hold_irq(state);
	// The unsigned subtraction wraps within the width: at 8 bits, 50 becomes 191. The next line
	// takes that to 77, and the one after it fires again.
	state->IRQ_count = uint16_t((state->IRQ_count & ~mask) | ((low - 115) & mask));
}

/* ----- Namco 3425, 3433/3443, 3446 and 34xx ----- */

// The Namco 108 register pair: an even address selects the register that
// the next odd write loads. Registers 0-1 are 2 KB CHR banks at
// 0000h/0800h, 2-5 1 KB banks at 1000h-1C00h (with chr_high ORed in),
// 6-7 8 KB PRG banks at 8000h/A000h.
void namcot108_write(running_machine *machine, offs_t offset, uint8_t data, int chr_high)
{
	nes_state *state = nes_get_state(machine);
	if ((offset & 1) == 0)
	{
		state->mmc_cmd1 = data & 7;
		return;
	}
	const int r = state->mmc_cmd1 & 7;
	switch (r)
	{
		case 0: case 1: chr_map_2k(machine, r * 2, data >> 1, CHR_SOURCE_ROM); break;
		case 6: case 7: prg_map_8k(machine, r - 6, data); break;
		// Registers 2-5 go to 1 KB windows 4-7. The value ORed in can only raise the page number,
		// which lets a board keep these banks in a higher part of the CHR ROM.
		default: chr_map_1k(machine, r + 2, data | chr_high, CHR_SOURCE_ROM); break;
	}
}

// The 0x40 puts the 1 KB banks at page 64 or above, the second 64 KB. Registers 0 and 1 do not get
// it.
void mapper88_w(address_space *s, offs_t offset, uint8_t data) { namcot108_write(M(s), offset, data, 0x40); }

void mapper154_w(address_space *s, offs_t offset, uint8_t data)
{
	// An even write has two uses: bit 6 picks the screen, and the same byte must still go on to
	// select the register, which keeps only its low three bits.
	if ((offset & 1) == 0)
		nt_set_mirroring(M(s), (data & 0x40) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
	namcot108_write(M(s), offset, data, 0x40);
}

// Has its own copy of the register pair because bit 5 of the 1 KB bank data also chooses
// name-table pages.
void mapper95_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	if ((offset & 1) == 0)
	{
		// The whole byte is kept, since the data write below also tests bit 7.
		state->mmc_cmd1 = data;
		return;
	}
	const int r = state->mmc_cmd1 & 7;
	switch (r)
	{
		case 0: case 1:
			chr_map_2k(M(s), state->mmc_cmd1 ? 2 : 0, (data >> 1) & 0x1f, CHR_SOURCE_ROM);
			break;
		case 6: case 7: prg_map_8k(M(s), r - 6, data & 0x1f); break;
		default:
			chr_map_1k(M(s), r + 2, data & 0x1f, CHR_SOURCE_ROM);
			// Registers 2-5 serve tables 0-3. With bit 7 of the command clear, writing 0x25 to
			// register 3 maps CHR page 5 at window 5 and gives table 1 CIRAM page 1.
			state->namcot3425_nt[r - 2] = data & 0x20;
			if (state->mmc_cmd1 & 0x80)
				nt_set_mirroring(M(s), NT_MIRROR_HORIZONTAL);
			else
				for (int i = 0; i < 4; i++)
					nt_map_page(M(s), i, NT_SOURCE_CIRAM, state->namcot3425_nt[i] ? 1 : 0, 1);
			break;
	}
}

// Uses the same select-then-load pair, but registers 2-5 are all 2 KB banks and together cover the
// 8 KB of pattern space.
void mapper76_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = state_of(s);
	switch (offset & 0x7001)
	{
		case 0x0000: state->mmc_cmd1 = data; break;
		case 0x0001:
		{
			const int r = state->mmc_cmd1 & 7;
			switch (r)
			{
				// Registers 2, 3, 4 and 5 start at 1 KB windows 0, 2, 4 and 6.
				case 2: case 3: case 4: case 5: chr_map_2k(M(s), (r - 2) * 2, data, CHR_SOURCE_ROM); break;
				// Bit 6 of the stored command places this bank at $8000 or $C000, which is why the
				// select write keeps the whole byte.
				case 6: prg_map_8k(M(s), (state->mmc_cmd1 & 0x40) ? 2 : 0, data); break;
				case 7: prg_map_8k(M(s), 1, data); break;
				default:
					logerror("mapper76 unsupported command: %02x, data: %02x\n", unsigned(state->mmc_cmd1), unsigned(data));
					break;
			}
			break;
		}
		case 0x2000: nt_set_mirroring(M(s), (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL); break;
		default:
			logerror("mapper76 unmapped write, offset: %04x, data: %02x\n", unsigned(offset), unsigned(data));
			break;
	}
}

/* ----- Tengen RAMBO-1 ----- */

void mapper64_set_prg(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const bool mode = (state->mmc_cmd1 & 0x40) != 0;
	// With the mode bit set the three registers rotate by one window: $8000 shows entry 2, $A000
	// entry 0 and $C000 entry 1. The window at $E000 is not touched.
	prg_map_8k(machine, 0, state->prg_bank[mode ? 2 : 0]);
	prg_map_8k(machine, 1, state->prg_bank[mode ? 0 : 1]);
	prg_map_8k(machine, 2, state->prg_bank[mode ? 1 : 2]);
}

// Rebuilds all eight windows from the registers, so it can follow a change of either a bank or a
// mode bit.
void mapper64_set_chr(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const int i = (state->mmc_cmd1 & 0x80) ? 4 : 0;
	const uint8_t *r = state->vrom_bank;
	const bool one_k = (state->mmc_cmd1 & 0x20) != 0;
	// Without bit 5, registers 0 and 1 are 2 KB banks made of an even and odd page: 0x05 gives
	// pages 4 and 5. With it, each is a single 1 KB page, and registers 8 and 9 supply the second
	// of each pair.
	const int pages[8] = { one_k ? r[0] : r[0] & 0xfe, one_k ? r[8] : r[0] | 1,
		                   one_k ? r[1] : r[1] & 0xfe, one_k ? r[9] : r[1] | 1,
		                   r[2], r[3], r[4], r[5] };
	for (int w = 0; w < 8; w++)
		chr_map_1k(machine, i ^ w, pages[w], CHR_SOURCE_ROM);
}

// Mapper 158: the name tables read CHR ROM pages of the CHR registers.
static void mapper158_set_nt(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const uint8_t *r = state->vrom_bank;
	const bool inverted = (state->mmc_cmd1 & 0x80) != 0;
	// The tables follow the registers that fill the lower pattern windows: 0 and 1 twice each
	// normally, 2-5 when the halves are swapped.
	const int pages[4] = { inverted ? r[2] : r[0], inverted ? r[3] : r[0], inverted ? r[4] : r[1],
		                   inverted ? r[5] : r[1] };
	for (int t = 0; t < 4; t++)
		nt_chr_rom_page(machine, t, pages[t]);
}

// The command and data pair; true when the CHR registers changed.
static bool rambo1_write(running_machine *machine, offs_t offset, uint8_t data)
{
	nes_state *state = nes_get_state(machine);
	switch (offset & 0x6001)
	{
		case 0x0000:
		{
			// Taken before the command is overwritten, so only mode bits that really changed cause
			// remapping: bit 6 for PRG, bits 5 and 7 for CHR. Selecting another register leaves
			// the banks alone.
			const uint8_t changed = data ^ state->mmc_cmd1;
			state->mmc_cmd1 = data;
			if (changed & 0x40)
				mapper64_set_prg(machine);
			if (changed & 0xa0)
			{
				mapper64_set_chr(machine);
				return true;
			}
			return false;
		}
		case 0x0001:
		{
			const int r = state->mmc_cmd1 & 0x0f;
			if (r <= 5 || r == 8 || r == 9)
			{
				state->vrom_bank[r] = data;
				mapper64_set_chr(machine);
				return true;
			}
			// Entries 0, 1 and 2 of prg_bank belong to registers 6, 7 and 15. The result is false,
			// because no CHR register changed.
			if (r == 6 || r == 7 || r == 15)
			{
				state->prg_bank[r == 15 ? 2 : r - 6] = data;
				mapper64_set_prg(machine);
			}
			return false;
		}
		case 0x2000: nt_set_mirroring(machine, (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL); break;
		case 0x4000: state->IRQ_count_latch = data; break;
		case 0x4001:
			state->IRQ_mode = data & 1;
			// Only raises a request; mapper64_irq reloads the counter at the next line it counts
			// in scanline mode.
			state->IRQ_reset = 1;
			break;
		case 0x6000: state->IRQ_enable = 0; break;
		case 0x6001: state->IRQ_enable = 1; break;
		default: break;
	}
	return false;
}

void mapper64_w(address_space *s, offs_t offset, uint8_t data) { rambo1_write(M(s), offset, data); }

// The mirroring register is dropped, since applying it would replace the CHR ROM pages in the name
// tables. The tables are rebuilt only when rambo1_write reports a CHR change.
void mapper158_w(address_space *s, offs_t offset, uint8_t data)
{
	if ((offset & 0x6001) == 0x2000)
		return;
	if (rambo1_write(M(s), offset, data))
		mapper158_set_nt(M(s));
}

// Scanline mode counts lines 0-238 only; cycle mode counts 114 cycles on
// every line. Rendering off keeps the count going without an IRQ.
void mapper64_irq(running_device *device, int scanline, int, int blanked)
{
	nes_state *state = nes_get_state(device->machine);
	bool fire = false;
	if (state->IRQ_mode == 0)
	{
		if (scanline < 0 || scanline > 238)
			return;
		if (state->IRQ_reset)
		{
			// One more than the latch on a requested reload: with a latch of 5 this line loads 6,
			// and the sixth counted line after it fires.
			state->IRQ_count = uint16_t(state->IRQ_count_latch + 1);
			state->IRQ_reset = 0;
			return;
		}
		// The reload takes a line of its own and does not fire, so a nonzero latch N repeats every
		// N + 1 counted lines.
		if (state->IRQ_count == 0)
		{
			state->IRQ_count = state->IRQ_count_latch;
			return;
		}
		fire = --state->IRQ_count == 0;
	}
	else
	{
		// The line after firing only reloads, which keeps one expiry from firing twice. A latch of
		// 300 runs 300, 186, 72, fires at 72, and is back at 300 on the next line.
		if (state->IRQ_count <= 114)
		{
			state->IRQ_count = state->IRQ_count_latch;
			return;
		}
		state->IRQ_count = uint16_t(state->IRQ_count - 114);
		fire = state->IRQ_count <= 114;
	}
	// Tested last, after the counter has moved, so a disabled or blanked line loses its interrupt
	// but not its place in the count.
	if (fire && !blanked && state->IRQ_enable)
		hold_irq(state);
}
