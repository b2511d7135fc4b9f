// nes_multicart.cpp - the NES multi-game cartridges and single-register
// bootleg boards: latches written through the address or the data, outer
// blocks and locks, and the UNIF multicarts with handler sets of their own.
//
// Every write maps at once through the banking primitives, which mask the
// bank numbers by the image's size. Registers beyond the nes_state fields
// the boards share live in latch_reg (saved with the machine).
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

namespace {

inline running_machine *M(address_space *space) { return space->machine; }
inline nes_state *S(address_space *space) { return nes_get_state(space->machine); }

inline void mirror_hv(running_machine *machine, bool horizontal)
{
	nt_set_mirroring(machine, horizontal ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
}

// The numbers count 16 KB banks, lo for 8000h and hi for C000h. Passing n and n + 1 with n even
// shows the same bytes as the 32 KB bank n / 2.
inline void both_halves(running_machine *machine, int lo, int hi)
{
	prg_map_16k_low(machine, lo);
	prg_map_16k_high(machine, hi);
}

inline void chr_rom(running_machine *machine, int bank) { chr_map_8k(machine, bank, CHR_SOURCE_ROM); }

// The boards with two data registers in mmc_cmd1 and mmc_cmd2.
inline void write_cmd(nes_state *state, bool second, uint8_t data) { (second ? state->mmc_cmd2 : state->mmc_cmd1) = data; }

/* ----- mapper 43: windows that show the cartridge RAM ----- */

// latch_reg[0] bit w set: CPU window w shows the start of wram.
void m43_wram_windows(running_machine *machine, int first, int count)
{
	// The window numbers follow this order, so window 0 is the 8 KB at 8000h and window 3 the one
	// at E000h.
	static const char *const banks[4] = { "bank1", "bank2", "bank3", "bank4" };
	nes_state *state = nes_get_state(machine);
	for (int w = first; w < first + count; w++)
	{
		// The bit is the only record that the window shows RAM; multicart_restore_windows reads it
		// after a load.
		state->latch_reg[0] |= uint8_t(1 << w);
		memory_set_bankptr(machine, banks[w], state->wram);
	}
}

// Clears the marks only and moves no pointer, so each caller maps a PRG bank over the same windows
// straight after.
inline void m43_rom_windows(nes_state *state, int first, int count)
{
	for (int w = first; w < first + count; w++)
		state->latch_reg[0] &= uint8_t(~(1 << w));
}

} // anonymous namespace

/* ----- multicarts without MMC3 ----- */

void mapper41_m_w(address_space *s, offs_t offset, uint8_t data)
{
	// The low address byte is kept for mapper41_w, which takes its gate (bit 2) and the upper CHR
	// bits (bits 3-4) from it.
	S(s)->mmc_cmd1 = uint8_t(offset & 0xff);
	mirror_hv(M(s), data & 0x20);
	prg_map_32k(M(s), int(offset & 7));
}

void mapper41_w(address_space *s, offs_t, uint8_t data)
{
	nes_state *state = S(s);
	// The inner CHR write counts only while bit 2 of the latched address is set. With 1Ch latched,
	// data 2 gives (18h >> 1) | 2 = bank 14.
	if (state->mmc_cmd1 & 4)
		chr_rom(M(s), ((state->mmc_cmd1 & 0x18) >> 1) | (data & 3));
}

// Both write handlers end here, because each changes only its own bits of the two bank numbers and
// the combined value has to be mapped.
static void mapper46_map(address_space *s)
{
	prg_map_32k(M(s), S(s)->prg_bank[0]);
	chr_rom(M(s), S(s)->vrom_bank[0]);
}

void mapper46_w(address_space *s, offs_t, uint8_t data)
{
	nes_state *state = S(s);
	// The inner register owns PRG bit 0 and CHR bits 0-2; the masks keep the outer bits that
	// mapper46_m_w stored.
	state->prg_bank[0] = uint8_t((state->prg_bank[0] & ~0x01) | (data & 0x01));
	state->vrom_bank[0] = uint8_t((state->vrom_bank[0] & ~0x07) | ((data >> 4) & 0x07));
	mapper46_map(s);
}

void mapper46_m_w(address_space *s, offs_t, uint8_t data)
{
	nes_state *state = S(s);
	// The outer register supplies PRG bits 1-4 and CHR bits 3-6. Data 21h gives PRG 2 or 3 and CHR
	// 16 to 23, the rest being chosen by the inner register.
	state->prg_bank[0] = uint8_t((state->prg_bank[0] & 0x01) | ((data & 0x0f) << 1));
	state->vrom_bank[0] = uint8_t((state->vrom_bank[0] & 0x07) | ((data & 0xf0) >> 1));
	mapper46_map(s);
}

void mapper54_w(address_space *s, offs_t offset, uint8_t)
{
	prg_map_32k(M(s), int(offset & 3));
	chr_rom(M(s), int(offset & 7));
}

void mapper201_w(address_space *s, offs_t offset, uint8_t)
{
	prg_map_32k(M(s), int(offset & 3));
	chr_rom(M(s), int(offset & 3));
}

void mapper213_w(address_space *s, offs_t offset, uint8_t)
{
	prg_map_32k(M(s), int(offset >> 1));
	chr_rom(M(s), int(offset >> 3));
}

void mapper216_w(address_space *s, offs_t offset, uint8_t)
{
	// The whole offset goes in as the bank number, and the primitive's masking drops the bits
	// beyond the image.
	prg_map_32k(M(s), int(offset));
	chr_map_8k(M(s), int(offset >> 1), S(s)->mmc_chr_source);
}

void bmc_gs2004_w(address_space *s, offs_t, uint8_t data) { prg_map_32k(M(s), data); }

// With bit 3 set only bit 0 still counts, so the bank is 8 or 9; otherwise bits 0-2 give 0 to 7.
// Data 0Eh gives 8, data 06h gives 6.
void bmc_gs2013_w(address_space *s, offs_t, uint8_t data) { prg_map_32k(M(s), (data & 8) ? (data & 9) : (data & 7)); }

/* ----- single-register bootleg boards ----- */

void mapper112_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	// The offset is compared in full, so only writes to exactly 8000h, A000h and E000h do
	// something. The first selects a register and the second supplies its value.
	switch (offset)
	{
		case 0x0000: state->mmc_cmd1 = data & 7; break;
		case 0x2000:
			switch (state->mmc_cmd1)
			{
				case 0: case 1: prg_map_8k(M(s), state->mmc_cmd1, data); break;
				// The slot is counted in 1 KB steps, so commands 2 and 3 fill slots 0 and 2. The
				// data is a 1 KB bank number, halved here for the 2 KB primitive.
				case 2: case 3: chr_map_2k(M(s), (state->mmc_cmd1 - 2) * 2, data >> 1, CHR_SOURCE_ROM); break;
				// Commands 4 to 7 equal the 1 KB slot they set, so the command serves as the slot
				// number unchanged.
				default: chr_map_1k(M(s), state->mmc_cmd1, data, CHR_SOURCE_ROM); break;
			}
			break;
		case 0x6000: mirror_hv(M(s), data & 1); break;
		default: break;
	}
}

void mapper156_w(address_space *s, offs_t offset, uint8_t data)
{
	// The slots sit in two groups of four addresses with a gap between them: C002h sets slot 2 and
	// C00Ah sets slot 6.
	const offs_t a = offset + 0x8000;
	if (a >= 0xc000 && a <= 0xc003)
		chr_map_1k(M(s), int(a - 0xc000), data, CHR_SOURCE_ROM);
	else if (a >= 0xc008 && a <= 0xc00b)
		chr_map_1k(M(s), int(a - 0xc008) + 4, data, CHR_SOURCE_ROM);
	else if (a == 0xc010)
		prg_map_16k_low(M(s), data);
}

void mapper164_w(address_space *s, offs_t offset, uint8_t data)
{
	// The mask ignores bits 10-11 and the low byte but needs bits 8-9 clear: D000h and D4FFh
	// match, D100h does not.
	if (((offset + 0x8000) & 0xf300) == 0xd000)
		prg_map_32k(M(s), data);
}

void mapper164_l_w(address_space *s, offs_t offset, uint8_t data)
{
	// The low area's offsets start at 4100h, so the base is added back before the address is
	// decoded.
	if (((offset + 0x4100) & 0x7300) == 0x5000)
		prg_map_32k(M(s), data);
}

void mapper171_w(address_space *s, offs_t offset, uint8_t data)
{
	// Address bit 7 chooses which 4 KB half of the pattern tables is set; bits 0-6 and 8-11 are
	// ignored.
	switch ((offset + 0x8000) & 0xf080)
	{
		case 0xf000: chr_map_4k(M(s), 0, data, CHR_SOURCE_ROM); break;
		case 0xf080: chr_map_4k(M(s), 1, data, CHR_SOURCE_ROM); break;
		default: break;
	}
}

void mapper176_l_w(address_space *s, offs_t offset, uint8_t data)
{
	switch (offset + 0x4100)
	{
		case 0x5ff1: prg_map_32k(M(s), data >> 1); break;
		case 0x5ff2: chr_rom(M(s), data); break;
		default: break;
	}
}

void mapper177_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), data);
	mirror_hv(M(s), data & 0x20);
}

void mapper178_l_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	switch (offset + 0x4100)
	{
		case 0x4800: mirror_hv(M(s), data & 1); break;
		case 0x4801:
			// Replaces the low two bits and maps. After 1 at 4802h, data 6 here gives 4 | 3 = bank
			// 7.
			state->mmc_cmd1 = uint8_t((state->mmc_cmd1 & 0x0c) | ((data >> 1) & 3));
			prg_map_32k(M(s), state->mmc_cmd1);
			break;
		// Stores bits 2-3 of the bank without mapping; they reach the PRG windows with the next
		// write to 4801h.
		case 0x4802: state->mmc_cmd1 = uint8_t(((data << 2) & 0x0c) | (state->mmc_cmd1 & 3)); break;
		default: break;
	}
}

void mapper179_l_w(address_space *s, offs_t, uint8_t data) { prg_map_32k(M(s), data >> 1); }
void mapper179_w(address_space *s, offs_t, uint8_t data) { mirror_hv(M(s), data & 1); }

void mapper242_w(address_space *s, offs_t offset, uint8_t data)
{
	static const int modes[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW,
		                          NT_MIRROR_SINGLE_HIGH };
	// The bank comes from the address and the mirroring from the data, so one write sets both.
	// Other board variants leave the mirroring alone.
	prg_map_32k(M(s), int(offset >> 3));
	if (S(s)->board_variant == 0)
		nt_set_mirroring(M(s), modes[data & 3]);
}

/* ----- multicarts latched by address (A = the offset from 8000h) ----- */

void mapper43_w(address_space *s, offs_t offset, uint8_t)
{
	nes_state *state = S(s);
	const int a = int(offset);
	mirror_hv(M(s), a & 0x2000);
	// n is a 32 KB bank: address bits 8-9 become bits 5-6 above the low five. Address 0103h gives
	// 20h | 3 = 35.
	const int n = ((a >> 3) & 0x60) | (a & 0x1f);
	// prg_chunks counts 16 KB banks, hence the doubling. A bank past the end of the ROM is not
	// wrapped here: its windows show the cartridge RAM instead.
	const bool inside = 2 * n < state->prg_chunks;
	// A11 clear switches all 32 KB. With A11 set only one 16 KB half changes, A12 choosing C000h
	// or 8000h, and the other half keeps its ROM or RAM.
	if (!(a & 0x0800))
	{
		if (inside)
		{
			m43_rom_windows(state, 0, 4);
			prg_map_32k(M(s), n);
		}
		else
			m43_wram_windows(M(s), 0, 4);
	}
	else if (a & 0x1000)
	{
		if (inside)
		{
			m43_rom_windows(state, 2, 2);
			// The upper half takes the odd 16 KB bank of n and the lower half the even one, just
			// as a 32 KB switch would place them.
			prg_map_16k_high(M(s), 2 * n + 1);
		}
		else
			m43_wram_windows(M(s), 2, 2);
	}
	else
	{
		if (inside)
		{
			m43_rom_windows(state, 0, 2);
			prg_map_16k_low(M(s), 2 * n);
		}
		else
			m43_wram_windows(M(s), 0, 2);
	}
}

void mapper58_w(address_space *s, offs_t offset, uint8_t data)
{
	// With A6 clear, m = 1 rounds the bank down and up to a pair: address 5 maps banks 4 and 5.
	// With A6 set, m = 0 and both halves show the same bank.
	const int a = int(offset), m = (a & 0x40) ? 0 : 1;
	both_halves(M(s), a & ~m, a | m);
	chr_rom(M(s), a >> 3);
	mirror_hv(M(s), data & 0x80);
}

void mapper61_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	// A4 and A5 equal means a 32 KB bank. If they differ, one 16 KB bank fills both halves:
	// address 13h gives bank 6, address 23h gives bank 7.
	if ((a & 0x30) == 0x00 || (a & 0x30) == 0x30)
		prg_map_32k(M(s), a & 0x0f);
	else
	{
		// A5 picks the half of the 32 KB bank
		const int n = ((a & 0x0f) << 1) | ((a & 0x20) >> 5);
		both_halves(M(s), n, n);
	}
	mirror_hv(M(s), data & 0x80);
}

// The 16 KB bank n in both halves, or the 32 KB bank n >> 1.
static void prg_16_or_32(running_machine *machine, bool sixteen, int n)
{
	if (sixteen)
		both_halves(machine, n, n);
	else
		prg_map_32k(machine, n >> 1);
}

void mapper62_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	// n always counts 16 KB banks, even in 32 KB mode, where the helper halves it. A8-A13 form the
	// low six bits and A6 bit 6.
	prg_16_or_32(M(s), a & 0x20, ((a >> 8) & 0x3f) | (a & 0x40));
	chr_rom(M(s), ((a & 0x1f) << 2) | (data & 3));
	mirror_hv(M(s), data & 0x80);
}

void mapper200_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	both_halves(M(s), a & 7, a & 7);
	chr_rom(M(s), a & 7);
	mirror_hv(M(s), data & 0x08);
}

void mapper202_w(address_space *s, offs_t offset, uint8_t data)
{
	const int c = int(offset >> 1) & 7;
	both_halves(M(s), c, c >= 6 ? c + 1 : c);
	chr_rom(M(s), c);
	mirror_hv(M(s), data & 0x01);
}

void mapper204_w(address_space *s, offs_t offset, uint8_t data)
{
	// A1 and A2 both set ask for a 32 KB pair: address 6 maps PRG 6 and 7 with CHR 6. Otherwise c
	// is 0, and address 5 maps PRG 5 twice with CHR 5.
	const int a = int(offset), c = (a & 6) == 6 ? 1 : 0;
	both_halves(M(s), a & ~c, a | c);
	chr_rom(M(s), a & ~c);
	mirror_hv(M(s), data & 0x10);
}

void mapper212_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	// A14 selects 32 KB mode, in which the 16 KB number is halved. The unmasked upper bits of a
	// are left to the primitives.
	if (a & 0x4000)
		prg_map_32k(M(s), a >> 1);
	else
		both_halves(M(s), a, a);
	chr_rom(M(s), a);
	mirror_hv(M(s), data & 0x08);
}

void mapper214_w(address_space *s, offs_t offset, uint8_t)
{
	const int a = int(offset);
	both_halves(M(s), a >> 2, a >> 2);
	chr_rom(M(s), a);
}

void mapper225_w(address_space *s, offs_t offset, uint8_t)
{
	const int a = int(offset);
	chr_rom(M(s), a);
	mirror_hv(M(s), a & 0x2000);
	// Both modes read the same bank field; A6 counts only in 16 KB mode, where it picks the half.
	// Address 1140h puts bank 5 in both halves, while 0140h maps 32 KB bank 2, which is banks 4
	// and 5.
	if (a & 0x1000)
		both_halves(M(s), (a >> 6) & 0x3f, (a >> 6) & 0x3f);
	else
		prg_map_32k(M(s), (a >> 7) & 0x1f);
}

void mapper227_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	// n is a 32 KB bank number made of A3-A6 as bits 0-3 and A8 as bit 4.
	const int n = ((a & 0x100) >> 4) | ((a & 0x78) >> 3);
	if (a & 1)
		prg_map_32k(M(s), n);
	else
	{
		// In 16 KB mode A2 picks the half of bank n, which is then shown twice.
		const int k = 2 * n + ((a >> 2) & 1);
		both_halves(M(s), k, k);
	}
	// C000h shows the first or the last bank of n's 128 KB block
	if (!(a & 0x80))
		prg_map_16k_high(M(s), ((2 * n) & 0x38) | ((a & 0x200) ? 7 : 0));
	mirror_hv(M(s), data & 0x02);
}

void mapper228_w(address_space *s, offs_t offset, uint8_t data)
{
	static const int chip_bits[4] = { 0x00, 0x10, 0x00, 0x20 };
	const int a = int(offset);
	prg_16_or_32(M(s), a & 0x20, ((a >> 6) & 0x1f) | chip_bits[(a >> 11) & 3]);
	// The address gives the upper four bits of the CHR bank and the data the lower two: address
	// bits 3 with data 1 give bank 13.
	chr_rom(M(s), ((a & 0x0f) << 2) | (data & 3));
	mirror_hv(M(s), a & 0x2000);
}

void mapper229_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	// A1-A4 all zero is the special case: addresses 0 and 1 both map banks 0 and 1 as a 32 KB
	// pair. Any other value puts one bank in both halves.
	if ((a >> 1) & 0x0f)
		both_halves(M(s), a & 0x1f, a & 0x1f);
	else
		both_halves(M(s), 0, 1);
	chr_rom(M(s), a);
	mirror_hv(M(s), data & 0x20);
}

void mapper231_w(address_space *s, offs_t offset, uint8_t data)
{
	const int a = int(offset);
	// 8000h gets an even bank, and A5 decides whether C000h repeats it or shows the odd one after
	// it. Address 04h gives 4 and 4, 24h gives 4 and 5.
	both_halves(M(s), a & 0x1e, (a & 0x1e) | ((a >> 5) & 1));
	mirror_hv(M(s), data & 0x80);
}

void mapper255_w(address_space *s, offs_t offset, uint8_t)
{
	const int a = int(offset);
	const int n = ((a >> 6) & 0x3f) | ((a >> 8) & 0x40), m = a < 0x1000 ? 1 : 0;
	both_halves(M(s), n & ~m, n | m);
	// A14 becomes bit 6 of the CHR bank here and of the PRG bank above, so both move to the upper
	// half of their ROM together.
	chr_rom(M(s), (a & 0x3f) | ((a >> 8) & 0x40));
	mirror_hv(M(s), a & 0x2000);
}

/* ----- multicarts with data registers ----- */

void mapper15_w(address_space *s, offs_t offset, uint8_t data)
{
	running_machine *machine = M(s);
	mirror_hv(machine, data & 0x40);
	// The banks here are 8 KB ones. p is the even bank of the 16 KB pair, and data bit 7 (sw)
	// exchanges the two 8 KB halves.
	const int p = (data << 1) & 0xff, sw = data >> 7, b = p | sw;
	int w[4];
	switch (offset & 0x0fff)
	{
		// Data 03h gives banks 6, 7, 8, 9, and data 83h gives 7, 6, 9, 8: the swap stays inside
		// each 16 KB half.
		case 0: w[0] = b; w[1] = (p + 1) ^ sw; w[2] = b + 2; w[3] = (p + 3) ^ sw; break;
		case 1: w[0] = b; w[1] = w[2] = w[3] = b + 1; break;
		case 2: w[0] = w[1] = w[2] = w[3] = b; break;
		case 3: w[0] = w[2] = b; w[1] = w[3] = b + 1; break;
		// Other low address bits leave the PRG banks as they are; the mirroring has already been
		// set by then.
		default: return;
	}
	for (int i = 0; i < 4; i++)
		prg_map_8k(machine, i, w[i]);
}

// latch_reg[0] the mode, [1] the bank
void mapper51_map(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const int mode = state->latch_reg[0], bank = state->latch_reg[1];
	// Mode 3 is the only one with horizontal mirroring, so it is worked out again whenever either
	// register changes.
	mirror_hv(machine, mode == 3);
	if (mode & 1)
		prg_map_32k(machine, bank);
	else
		both_halves(machine, (mode >> 1) | (bank * 2), (bank * 2) | 7);
}

void mapper51_m_w(address_space *s, offs_t, uint8_t data)
{
	// Data bit 4 becomes mode bit 1 and data bit 1 becomes mode bit 0, which selects 32 KB banks.
	S(s)->latch_reg[0] = uint8_t((((data >> 4) & 1) << 1) | ((data >> 1) & 1));
	mapper51_map(M(s));
}

void mapper51_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	state->latch_reg[1] = data & 0x0f;
	// Writes to C000h-DFFFh also replace mode bit 1 from data bit 4; mode bit 0 can only be
	// changed through mapper51_m_w.
	if (offset >= 0x4000 && offset < 0x6000)
		state->latch_reg[0] = uint8_t((state->latch_reg[0] & 1) | ((data >> 3) & 2));
	mapper51_map(M(s));
}

void mapper57_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	// A11 picks the register, but the banks depend on both, so everything is computed again from
	// the stored pair.
	write_cmd(state, offset & 0x0800, data);
	const int v = state->mmc_cmd2;
	if (v & 0x80)
		prg_map_32k(M(s), ((v >> 6) & 3) | 2);
	else
		both_halves(M(s), (v >> 5) & 3, (state->mmc_cmd2 >> 5) & 3);
	mirror_hv(M(s), state->mmc_cmd2 & 0x08);
	// The low bits of the two registers are ORed, not added, and bit 4 of the second becomes bank
	// bit 3: mmc_cmd2 = 14h and mmc_cmd1 = 1 give 4 | 1 | 8 = 13.
	chr_rom(M(s), (state->mmc_cmd2 & 7) | (state->mmc_cmd1 & 3) | ((state->mmc_cmd2 & 0x10) >> 1));
}

// latch_reg[0..3] r0-r3; the two boards differ in their fixed banks
static void subor_w(address_space *s, offs_t offset, uint8_t data, bool type2)
{
	nes_state *state = S(s);
	uint8_t *r = state->latch_reg;
	// Address bits 13-14 pick the register, one for each 8 KB of 8000h-FFFFh.
	r[(offset >> 13) & 3] = data;
	// The bank comes from the XOR of register pairs, so a write to any of the four can move it.
	// With r0 = 0, r1 = 10h, r2 = 3 and r3 = 5, e is 32 and f is 32 | 6 = 38.
	int e = ((r[1] ^ r[0]) << 1) & 0x20;
	if (r[1] & 0x08)
	{
		e |= (r[3] ^ r[2]) & 0x1e;
		// 32 KB mode: bit 0 of the XOR is masked off, and the second board shows the two 16 KB
		// halves in reverse order.
		both_halves(M(s), type2 ? e | 1 : e, type2 ? e : e | 1);
		return;
	}
	const int f = e | ((r[3] ^ r[2]) & 0x1f);
	if (r[1] & 0x04)
		both_halves(M(s), 31, f);
	else
		both_halves(M(s), f, type2 ? 32 : 7);
}

void mapper166_w(address_space *s, offs_t offset, uint8_t data) { subor_w(s, offset, data, false); }
void mapper167_w(address_space *s, offs_t offset, uint8_t data) { subor_w(s, offset, data, true); }

void mapper203_w(address_space *s, offs_t, uint8_t data)
{
	both_halves(M(s), (data >> 2) & 3, (data >> 2) & 3);
	chr_rom(M(s), data & 3);
}

void mapper221_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	// C000h and up sets the inner bank, below it the outer block and mode. Both values come from
	// the address; data matters only for the mirroring.
	if (offset >= 0x4000)
	{
		const uint8_t v = uint8_t(offset & 7);
		if (v == state->mmc_cmd2)
			return;
		state->mmc_cmd2 = v;
	}
	else
	{
		mirror_hv(M(s), data & 1);
		const uint8_t v = uint8_t((offset >> 1) & 0xff);
		// An unchanged register needs no new mapping. The mirroring is set before this test
		// because it can change while the address bits stay the same.
		if (v == state->mmc_cmd1)
			return;
		state->mmc_cmd1 = v;
	}
	// Without mode bit 0, one bank fills both halves. With it, bit 7 chooses between a fixed bank
	// 7 at C000h and an even and odd pair. For mmc_cmd1 = 11h and mmc_cmd2 = 5 the banks are 12
	// and 13; for 91h they are 13 and 15.
	int d = state->mmc_cmd2, e = d;
	if (state->mmc_cmd1 & 1)
	{
		e = 7;
		if (!(state->mmc_cmd1 & 0x80))
		{
			d &= 6;
			e = d + 1;
		}
	}
	const int f = ((state->mmc_cmd1 >> 4) & 7) * 8;
	both_halves(M(s), d | f, e | f);
}

void mapper226_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	write_cmd(state, offset & 1, data);
	const int c1 = state->mmc_cmd1;
	mirror_hv(M(s), c1 & 0x40);
	// e is a 32 KB bank gathered from both registers: bits 1-4 of the first, then its bit 7, then
	// bit 0 of the second. In 16 KB mode bit 0 of the first picks the half, so 25h gives bank 5
	// twice and 05h gives 32 KB bank 2.
	const int e = ((c1 >> 7) << 4) | ((c1 >> 1) & 0x0f) | ((state->mmc_cmd2 << 5) & 0x20);
	if (c1 & 0x20)
		both_halves(M(s), 2 * e + (c1 & 1), 2 * e + (c1 & 1));
	else
		prg_map_32k(M(s), e);
}

void mapper230_w(address_space *s, offs_t, uint8_t data) { prg_map_16k_low(M(s), data & 7); }

static void mapper232_map(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// Blocks are four 16 KB banks long. Bits 3-4 shifted down give 0, 4, 8 or 12, and C000h is
	// held at the last bank of the block: 10h with inner bank 1 gives 9 and 11.
	const int block = (state->mmc_cmd1 & 0x18) >> 1;
	both_halves(machine, block | (state->mmc_cmd2 & 3), block | 3);
}

void mapper232_w(address_space *s, offs_t offset, uint8_t data)
{
	// the mid area's offsets are all below 2000h
	write_cmd(S(s), offset >= 0x2000, data);
	mapper232_map(M(s));
}

void bmc_190in1_w(address_space *s, offs_t, uint8_t data)
{
	mirror_hv(M(s), data & 1);
	both_halves(M(s), (data >> 2) & 0x3f, (data >> 2) & 0x3f);
	chr_rom(M(s), (data >> 2) & 0x3f);
}

void bmc_a65as_w(address_space *s, offs_t, uint8_t data)
{
	// Bit 7 selects a single screen, with bit 5 choosing the page. Otherwise bit 3 chooses
	// horizontal or vertical.
	if (data & 0x80)
		nt_set_mirroring(M(s), (data & 0x20) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
	else
		mirror_hv(M(s), data & 0x08);
	if (data & 0x40)
		prg_map_32k(M(s), (data >> 1) & 0x7f);
	else
		both_halves(M(s), (((data >> 4) << 3) & 0x1f) | (data & 7), (((data >> 4) & 3) * 8) | 7);
}

// latch_reg[0..2] r0-r2
static void bmc_64in1nr_map(running_machine *machine)
{
	const uint8_t *r = nes_get_state(machine)->latch_reg;
	// d is the 16 KB form of the bank: r1 bits 0-4 are the 32 KB number and bit 6 the half. The
	// 43h set at start gives 7.
	const int d = ((r[1] << 1) & 0x3f) | ((r[1] >> 6) & 1);
	// With r0 bit 7 clear only C000h is switched, and 8000h keeps the bank it last had.
	if (!(r[0] & 0x80))
		prg_map_16k_high(machine, d);
	else if (r[1] & 0x80)
		prg_map_32k(machine, r[1] & 0x1f);
	else
		both_halves(machine, d, d);
	chr_rom(machine, ((r[0] >> 1) & 3) | (r[2] << 2));
}

void bmc_64in1nr_l_w(address_space *s, offs_t offset, uint8_t data)
{
	const offs_t a = offset + 0x4100;
	if (a < 0x5000 || a > 0x5003)
		return;
	// 5003h has no register behind it; a write there just maps the stored values again.
	if (a != 0x5003)
		S(s)->latch_reg[a & 3] = data;
	if (a == 0x5000)
		mirror_hv(M(s), data & 0x20);
	bmc_64in1nr_map(M(s));
}

void bmc_t262_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	const int a = int(offset);
	// The first write away from 8000h sets the outer block and locks it through mmc_cmd2. Later
	// writes, and writes to 8000h before the lock, change just the low three bank bits.
	if (a != 0 && state->mmc_cmd2 == 0)
	{
		state->mmc_cmd2 = 1;
		mirror_hv(M(s), data & 0x02);
		// A5, A6 and A8 become bits 3, 4 and 5 of the bank. Address 0140h gives block 48, with its
		// last bank, 55, at C000h.
		const int c = ((a >> 2) & 0x18) | ((a >> 3) & 0x20);
		state->mmc_cmd1 = uint8_t((state->mmc_cmd1 & 7) | c);
		prg_map_16k_low(M(s), state->mmc_cmd1);
		prg_map_16k_high(M(s), c | 7);
	}
	else
	{
		state->mmc_cmd1 = uint8_t((data & 7) | (state->mmc_cmd1 & 0x38));
		prg_map_16k_low(M(s), state->mmc_cmd1);
	}
}

void bmc_ws_m_w(address_space *s, offs_t offset, uint8_t data)
{
	nes_state *state = S(s);
	// A nonzero mmc_cmd1 is the lock: once data bit 5 has been written to an even address, the PRG
	// and CHR registers are both ignored until multicart_unif_setup clears it.
	if (offset >= 0x1000 || state->mmc_cmd1 != 0)
		return;
	if (offset & 1)
	{
		chr_rom(M(s), data);
		return;
	}
	state->mmc_cmd1 = data & 0x20;
	mirror_hv(M(s), data & 0x10);
	// Bit 3 set shows one 16 KB bank twice; clear, it rounds to a pair, so data 05h gives banks 4
	// and 5.
	if (data & 0x08)
		both_halves(M(s), data, data);
	else
		both_halves(M(s), data & 0xfe, data | 1);
}

/* ----- set-up, handler sets and save states ----- */

int multicart_initial_banking(running_machine *machine, int mapper)
{
	nes_state *state = nes_get_state(machine);
	switch (mapper)
	{
		case 51:
			state->latch_reg[0] = 1;
			state->latch_reg[1] = 0;
			mapper51_map(machine);
			return 0;
		case 166: case 167:
			for (int i = 0; i < 4; i++)
				state->latch_reg[i] = 0;
			// These are the banks subor_w would map with four zero registers, so the start agrees
			// with the cleared latch_reg.
			both_halves(machine, 0, mapper == 166 ? 7 : 32);
			return 0;
		case 232:
			state->mmc_cmd1 = 0x18;
			state->mmc_cmd2 = 0;
			mapper232_map(machine);
			return 0;
		default:
			return 2;
	}
}

int multicart_unif_setup(running_machine *machine, int code)
{
	nes_state *state = nes_get_state(machine);
	switch (code)
	{
		case U_64IN1NR:
			state->latch_reg[0] = 0x80;
			state->latch_reg[1] = 0x43;
			state->latch_reg[2] = 0;
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			bmc_64in1nr_map(machine);
			return 0;
		case U_190IN1:
			both_halves(machine, 0, 0);
			chr_rom(machine, 0);
			return 0;
		case U_A65AS:
			both_halves(machine, 0, 7);
			nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
			return 0;
		case U_GS20XX:
			// prg_chunks counts 16 KB banks, so this is the last 32 KB bank: 16 chunks give bank
			// 7.
			prg_map_32k(machine, state->prg_chunks / 2 - 1);
			chr_map_8k(machine, 0, CHR_SOURCE_RAM);
			return 0;
		case U_T262:
			// Clearing mmc_cmd2 opens the outer block lock again for bmc_t262_w.
			state->mmc_cmd1 = state->mmc_cmd2 = 0;
			both_halves(machine, 0, 7);
			return 0;
		case U_WS:
			state->mmc_cmd1 = 0;
			prg_map_32k(machine, 0);
			return 0;
		default:
			return 2;
	}
}

#define LATCH_BOARD(name, low, mid, high) { -1, name, true, low, nullptr, mid, high, nullptr, nullptr, nullptr }

const nes_mmc *multicart_unif_handlers(int code)
{
	// The position in the table is the code minus U_OWN_64IN1NR, so the entries must stay in the
	// order of those codes. The table is static, so the returned pointer stays valid.
	static const nes_mmc boards[] = {
		LATCH_BOARD("BMC-64IN1NOREPEAT", bmc_64in1nr_l_w, nullptr, nullptr),
		LATCH_BOARD("BMC-190IN1", nullptr, nullptr, bmc_190in1_w),
		LATCH_BOARD("BMC-A65AS", nullptr, nullptr, bmc_a65as_w),
		LATCH_BOARD("BMC-GS-2004", nullptr, nullptr, bmc_gs2004_w),
		LATCH_BOARD("BMC-GS-2013", nullptr, nullptr, bmc_gs2013_w),
		LATCH_BOARD("BMC-T-262", nullptr, nullptr, bmc_t262_w),
		LATCH_BOARD("BMC-WS", nullptr, bmc_ws_m_w, nullptr),
	};
	const int i = code - U_OWN_64IN1NR;
	return i >= 0 && i < int(sizeof(boards) / sizeof(boards[0])) ? &boards[i] : nullptr;
}

#undef LATCH_BOARD

// Mapper 43's RAM windows are not in prg_offset: point them again.
void multicart_restore_windows(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// latch_reg[0] is a window mask only for mapper 43 and a mode or data register on other
	// boards, so the write handler is checked before the bits are used.
	if (state->board_entry == nullptr || state->board_entry->mmc_write != mapper43_w)
		return;
	const uint8_t windows = state->latch_reg[0];
	for (int w = 0; w < 4; w++)
		if (windows & (1 << w))
			m43_wram_windows(machine, w, 1);
}
