// nes_mmc3x.cpp - the boards built on the MMC3 core: multicarts with an
// outer bank, relatives with registers of their own (Namco 108 and the
// clones), CHR-RAM and name-table boards, outer-bank boards with extra
// registers, and boards with rearranged registers.
//
// Each board computes the MMC3's outer fields (or maps through the
// primitives) and reuses mapper4_w, mmc3_set_prg and mmc3_set_chr; the
// scanline counter is mmc3_irq. The board-private registers live in one
// block that goes into the save state.
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Every member is a byte or an array of bytes, so the struct has no padding. mmc3x_start saves it
// as one run of sizeof(regs) bytes and a reset clears it with memset, so new members should stay
// plain bytes. Adding or moving one changes the layout of the saved block.
struct mmc3x_regs
{
	// The write position of the ring is not kept here but in nes_state's mmc_count, which is why
	// the reset for mapper 45 zeroes that field separately.
	uint8_t m45[4];          // the four-byte ring
	uint8_t m52_lock;
	uint8_t m217[3];         // mode, outer bank, scramble enable
	// Set by a scrambled command write and cleared by the data write that follows it, so a second
	// data write without a new command is dropped.
	uint8_t m217_cmd_written;
	uint8_t super24[3];
	uint8_t m12_chr_hi;
	uint8_t m115_override;
	uint8_t m14_mode;        // bit 1: MMC3 mode
	uint8_t m14_vrc_mirror;
	uint8_t m114_override;
	// Zero means no override, so page 0 cannot be forced through either byte.
	uint8_t m121_ovr_c, m121_ovr_e;
	uint8_t m187_override;
	uint8_t m215[3];         // reg0, reg1, reg7
	uint8_t u8237[2];
	uint8_t cmd_written;     // the one-data-write flag of 114, 187, 215, UNL-8237
};

mmc3x_regs regs;

inline nes_state *S(running_machine *m) { return nes_get_state(m); }
inline running_machine *M(address_space *s) { return s->machine; }

// A board's PRG or CHR remap routine. Passing one to core_command, core_data or core_w lets the
// boards share the register decoding while each keeps its own way of turning registers into pages.
typedef void (*update_fn)(running_machine *);

void prg_update(running_machine *m)
{
	nes_state *s = S(m);
	mmc3_set_prg(m, s->mmc_prg_base, s->mmc_prg_mask);
}

void chr_update(running_machine *m)
{
	nes_state *s = S(m);
	mmc3_set_chr(m, s->mmc_chr_source, s->mmc_chr_base, s->mmc_chr_mask);
}

// Stores a new outer block and remaps both sides at once. PRG values count 8 KB pages and CHR
// values 1 KB pages; the mask limits the page the game selects inside the block, so base 16 with
// mask 15 covers PRG pages 16 to 31.
void outer(running_machine *m, int prg_base, int prg_mask, int chr_base, int chr_mask)
{
	nes_state *s = S(m);
	s->mmc_prg_base = prg_base;
	s->mmc_prg_mask = prg_mask;
	s->mmc_chr_base = chr_base;
	s->mmc_chr_mask = chr_mask;
	prg_update(m);
	chr_update(m);
}

// The MMC3's $8000 write with the board's routines (lazy on unchanged bits).
void core_command(running_machine *m, uint8_t data, update_fn prg, update_fn chr)
{
	nes_state *s = S(m);
	// Bit 6 swaps PRG windows and bit 7 swaps the CHR halves, so nothing is remapped unless one of
	// them flips. Going from 0x00 to 0x46 runs prg alone; going on to 0x47 runs neither and just
	// selects another register.
	const uint8_t changed = data ^ s->mmc_cmd1;
	s->mmc_cmd1 = data;
	if (changed & 0x40)
		prg(m);
	if (changed & 0x80)
		chr(m);
}

// The MMC3's $8001 write with the board's routines.
void core_data(running_machine *m, uint8_t data, update_fn prg, update_fn chr)
{
	nes_state *s = S(m);
	// The last command picks the target: 0 to 5 are CHR registers, 6 and 7 the two switchable PRG
	// banks. After command 0x47, r is 7 and the byte lands in prg_bank[1].
	const int r = s->mmc_cmd1 & 7;
	if (r >= 6)
	{
		s->prg_bank[r - 6] = data;
		prg(m);
	}
	else
	{
		s->vrom_bank[r] = data;
		chr(m);
	}
}

// $8000/$8001 through the board's routines, everything else to mapper4_w.
void core_w(address_space *space, offs_t offset, uint8_t data, update_fn prg, update_fn chr)
{
	// Offsets count from $8000, and bits 14, 13 and 0 tell the eight MMC3 registers apart. Other
	// address bits are ignored, so the registers repeat through each 8 KB range.
	switch (offset & 0x6001)
	{
		case 0x0000: core_command(M(space), data, prg, chr); break;
		case 0x0001: core_data(M(space), data, prg, chr); break;
		default: mapper4_w(space, offset, data); break;
	}
}

// Turns a scrambled command into a real MMC3 one: the two swap bits stay, the low three bits go
// through the board's table and bits 3 to 5 are dropped. With table114, 0x82 looks up entry 2,
// which is 1, and becomes 0x81.
uint8_t translate(uint8_t data, const uint8_t table[8]) { return uint8_t((data & 0xc0) | table[data & 7]); }

void mirror_hv(running_machine *m, bool horizontal)
{
	nt_set_mirroring(m, horizontal ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
}

/* ----- multicarts ----- */

void mapper52_prg_chr(running_machine *m, uint8_t data)
{
	// Bit 3 chooses a 16-page block instead of a 32-page one. 0x0b gives base 48 and mask 15; 0x02
	// gives base 32 and mask 31. The larger block leaves bit 0 out of the base so that it stays
	// aligned to 32 pages.
	const int prg_base = (data & 8) ? (data & 7) * 16 : (data & 6) * 16;
	const int prg_mask = (data & 8) ? 15 : 31;
	int chr_base = ((data & 4) << 6) | ((data & 0x20) << 4);
	int chr_mask = 0xff;
	// Bit 6 halves the CHR block to 128 pages, and bit 4 then says which half. 0x54 gives base
	// 0x100 + 0x80 = 0x180 with mask 0x7f, so pages 0x180 to 0x1ff.
	if (data & 0x40)
	{
		chr_base |= (data & 0x10) << 3;
		chr_mask = 0x7f;
	}
	outer(m, prg_base, prg_mask, chr_base, chr_mask);
}

void m217_prg(running_machine *m)
{
	nes_state *s = S(m);
	const uint8_t r1 = regs.m217[1];
	// Bits 0-1 pick a 32-page block. With bit 3 clear, bit 4 picks one 16-page half of it: 0x12
	// gives 64 + 16 = 80 with mask 15, so pages 80 to 95. With bit 3 set, bit 4 is ignored and the
	// whole block is open.
	s->mmc_prg_base = ((r1 & 8) ? 0 : (r1 & 0x10)) | ((r1 & 3) << 5);
	s->mmc_prg_mask = (r1 & 8) ? 31 : 15;
	prg_update(m);
}

void m217_chr(running_machine *m)
{
	nes_state *s = S(m);
	const uint8_t r1 = regs.m217[1];
	// The same block choice as for PRG, scaled to 1 KB pages: 0x12 gives 512 + 128 = 640 with mask
	// 0x7f. The base is worked out on each call and is not stored in mmc_chr_base.
	const int base = ((r1 & 3) << 8) | ((r1 & 8) ? 0 : (r1 & 0x10) << 3);
	mmc3_set_chr(m, s->mmc_chr_source, base, (r1 & 8) ? 0xff : 0x7f);
}

void super24_prg(running_machine *m)
{
	// The low three bits of register 0 set the size of the PRG block, and register 1 gives its
	// start in 16 KB units, hence the doubling. Register 0 = 2 and register 1 = 4 give base 8 and
	// mask 15.
	static const uint8_t masks[8] = { 63, 31, 15, 1, 3, 0, 0, 0 };
	mmc3_set_prg(m, regs.super24[1] * 2, masks[regs.super24[0] & 7]);
}

void super24_chr(running_machine *m)
{
	// The shift and mask keep bits 5 to 7 of register 2 and turn them into steps of 256 pages, so
	// 0x60 gives base 0x300.
	mmc3_set_chr(m, (regs.super24[0] & 0x20) ? CHR_SOURCE_RAM : CHR_SOURCE_ROM, (regs.super24[2] << 3) & 0xf00, 0xff);
}

/* ----- CHR-RAM and name-table boards ----- */

// The MMC3 CHR layout with a per-register choice of CHR RAM.
void waixing_set_chr(running_machine *m, bool (*ram)(uint8_t))
{
	nes_state *s = S(m);
	const int chr_page = (s->mmc_cmd1 & 0x80) ? 4 : 0;
	const int base = s->mmc_chr_base, mask = s->mmc_chr_mask;
	const uint8_t *v = s->vrom_bank;
	// The first two registers each cover a 2 KB pair, so their low bit is forced to 0 for the
	// first page and 1 for the second; the other four cover 1 KB each.
	const int pages[8] = { base | (v[0] & 0xfe & mask), base | ((v[0] | 1) & mask), base | (v[1] & 0xfe & mask),
		                   base | ((v[1] | 1) & mask),  base | (v[2] & mask),        base | (v[3] & mask),
		                   base | (v[4] & mask),        base | (v[5] & mask) };
	// The RAM test gets the raw register value, before mask and base are applied. The outer bank
	// therefore cannot change the answer, and both pages of a 2 KB pair come from the same memory.
	const uint8_t feeds[8] = { v[0], v[0], v[1], v[1], v[2], v[3], v[4], v[5] };
	// XOR with chr_page swaps the two 4 KB halves: with command bit 7 set, entry 0 goes to slot 4
	// and entry 4 to slot 0.
	for (int i = 0; i < 8; i++)
		chr_map_1k(m, chr_page ^ i, pages[i], ram(feeds[i]) ? CHR_SOURCE_RAM : CHR_SOURCE_ROM);
}

bool ram74(uint8_t v) { return v == 8 || v == 9; }
bool ram191(uint8_t v) { return (v & 0x80) != 0; }
bool ram192(uint8_t v) { return v >= 8 && v <= 11; }
bool ram194(uint8_t v) { return v <= 1; }
bool ram195(uint8_t v) { return v <= 3; }
// These wrappers fix the RAM test, so that the result fits update_fn, which takes nothing but the
// machine.
void chr74(running_machine *m) { waixing_set_chr(m, ram74); }
void chr191(running_machine *m) { waixing_set_chr(m, ram191); }
void chr192(running_machine *m) { waixing_set_chr(m, ram192); }
void chr194(running_machine *m) { waixing_set_chr(m, ram194); }
void chr195(running_machine *m) { waixing_set_chr(m, ram195); }

void txsrom_set_nt(running_machine *m)
{
	nes_state *s = S(m);
	for (int i = 0; i < 4; i++)
	{
		// Bit 7 of a CHR register chooses the CIRAM page. The registers consulted are those
		// feeding the lower 4 KB of pattern memory: the two 2 KB ones, each covering two name
		// tables, or the four 1 KB ones when the halves are swapped. Register 0 = 0x80 and
		// register 1 = 0x00 give pages 1, 1, 0, 0.
		const uint8_t v = (s->mmc_cmd1 & 0x80) ? s->vrom_bank[2 + i] : s->vrom_bank[i >> 1];
		nt_map_page(m, i, NT_SOURCE_CIRAM, v >> 7, 1);
	}
}

// The name tables come from the CHR registers and the swap bit, so both must be refreshed
// together. Using chr_update alone after a register write would leave the name tables on their old
// pages.
void chr118(running_machine *m)
{
	chr_update(m);
	txsrom_set_nt(m);
}

void tqrom_set_chr(running_machine *m)
{
	nes_state *s = S(m);
	const int chr_page = (s->mmc_cmd1 & 0x80) ? 4 : 0;
	const uint8_t *v = s->vrom_bank;
	const uint8_t feeds[8] = { uint8_t(v[0] & 0xfe), uint8_t(v[0] | 1), uint8_t(v[1] & 0xfe), uint8_t(v[1] | 1),
		                       v[2], v[3], v[4], v[5] };
	for (int i = 0; i < 8; i++)
	{
		// Bit 6 of each bank number selects RAM, which has eight 1 KB pages; ROM uses the low six
		// bits. 0x45 is RAM page 5, while 0x25 is ROM page 37.
		const bool ram = (feeds[i] & 0x40) != 0;
		chr_map_1k(m, chr_page ^ i, feeds[i] & (ram ? 7 : 0x3f), ram ? CHR_SOURCE_RAM : CHR_SOURCE_ROM);
	}
}

void mapper199_set_chr(running_machine *m)
{
	nes_state *s = S(m);
	const int chr_page = (s->mmc_cmd1 & 0x80) ? 4 : 0;
	const uint8_t *v = s->vrom_bank;
	// Here all eight slots have a register of their own. Entries 6 and 7 of vrom_bank hold the
	// second half of what are 2 KB pairs on a plain MMC3, which explains the interleaved order.
	const uint8_t feeds[8] = { v[0], v[6], v[1], v[7], v[2], v[3], v[4], v[5] };
	for (int i = 0; i < 8; i++)
		chr_map_1k(m, chr_page ^ i, s->mmc_chr_base | (feeds[i] & s->mmc_chr_mask),
		           feeds[i] < 8 ? CHR_SOURCE_RAM : CHR_SOURCE_ROM);
}

void mapper245_chr(running_machine *m)
{
	nes_state *s = S(m);
	// Without CHR ROM the CHR registers do not bank anything: the 8 KB of RAM is mapped straight
	// through, although register 0 still steers PRG in mapper245_w.
	if (s->chr_chunks)
		mmc3_set_chr(m, CHR_SOURCE_ROM, s->mmc_chr_base, s->mmc_chr_mask);
	else
	{
		chr_map_4k(m, 0, 0, CHR_SOURCE_RAM);
		chr_map_4k(m, 1, 1, CHR_SOURCE_RAM);
	}
}

/* ----- outer-bank boards ----- */

void mapper12_set_chr(running_machine *m)
{
	nes_state *s = S(m);
	const int chr_page = (s->mmc_cmd1 & 0x80) ? 4 : 0;
	// Bit 0 supplies the ninth page bit for registers 0 and 1, bit 4 the one for registers 2 to 5.
	// With 0x10, a value of 5 in register 2 means page 0x105, while register 0 stays below 0x100.
	// The bits belong to the registers and move with them when the halves are swapped.
	const int lo = (regs.m12_chr_hi & 1) << 8, hi = (regs.m12_chr_hi & 0x10) << 4;
	const uint8_t *v = s->vrom_bank;
	const int pages[8] = { lo | (v[0] & 0xfe), lo | (v[0] | 1), lo | (v[1] & 0xfe), lo | (v[1] | 1),
		                   hi | v[2],          hi | v[3],       hi | v[4],          hi | v[5] };
	for (int i = 0; i < 8; i++)
		chr_map_1k(m, chr_page ^ i, pages[i], CHR_SOURCE_ROM);
}

void mapper115_prg(running_machine *m)
{
	// While bit 7 is set, every PRG remap lands here again and puts the 32 KB page back. Bank
	// writes are still stored in prg_bank, so they show up once the override is cleared.
	if (regs.m115_override & 0x80)
		prg_map_32k(m, regs.m115_override >> 1);
	else
		prg_update(m);
}

void mapper197_set_chr(running_machine *m)
{
	nes_state *s = S(m);
	const int base = s->mmc_chr_base, mask = s->mmc_chr_mask;
	// Three registers cover the whole 8 KB as 4 + 2 + 2 KB, and command bit 7 has no say in the
	// layout. The first value is halved to get a 4 KB page, so 6 selects page 3.
	chr_map_4k(m, 0, base | ((s->vrom_bank[0] >> 1) & mask), s->mmc_chr_source);
	chr_map_2k(m, 4, base | (s->vrom_bank[1] & mask), s->mmc_chr_source);
	chr_map_2k(m, 6, base | (s->vrom_bank[2] & mask), s->mmc_chr_source);
}

// The board holds two register sets side by side, and this bit says which one is mapped: prg_bank
// and vrom_bank in MMC3 mode, extra_bank otherwise (entries 0-3 for PRG, 4-11 for CHR). Switching
// modes leaves the other set's values in place.
bool sl1632_mmc3(void) { return (regs.m14_mode & 2) != 0; }

void sl1632_set_prg(running_machine *m)
{
	nes_state *s = S(m);
	if (sl1632_mmc3())
		prg_update(m);
	else
		for (int w = 0; w < 4; w++)
			prg_map_8k(m, w, s->extra_bank[w]);
}

void sl1632_set_chr(running_machine *m)
{
	nes_state *s = S(m);
	const int chr_page = (s->mmc_cmd1 & 0x80) ? 4 : 0;
	const uint8_t *v = sl1632_mmc3() ? s->vrom_bank : s->extra_bank + 4;
	for (int i = 0; i < 8; i++)
		chr_map_1k(m, chr_page ^ i, s->mmc_chr_base | (v[i] & s->mmc_chr_mask), s->mmc_chr_source);
}

/* ----- rearranged boards ----- */

const uint8_t table114[8] = { 0, 3, 1, 5, 6, 7, 2, 4 };
const uint8_t table215[8] = { 0, 2, 5, 3, 6, 1, 7, 4 };
const uint8_t table8237[8] = { 0, 2, 6, 1, 7, 3, 4, 5 };

void mapper121_set_prg(running_machine *m)
{
	nes_state *s = S(m);
	const bool swap = (s->mmc_cmd1 & 0x40) != 0;
	const int base = s->mmc_prg_base, mask = s->mmc_prg_mask;
	// An override belongs to the window, not to a register: c goes to window 2 whichever way the
	// PRG swap bit points. It still passes through mask and base like an ordinary bank number.
	const int c = regs.m121_ovr_c ? regs.m121_ovr_c : s->prg_bank[swap ? 0 : 2];
	const int e = regs.m121_ovr_e ? regs.m121_ovr_e : s->prg_bank[3];
	prg_map_8k(m, 0, base | (s->prg_bank[swap ? 2 : 0] & mask));
	prg_map_8k(m, 1, base | (s->prg_bank[1] & mask));
	prg_map_8k(m, 2, base | (c & mask));
	prg_map_8k(m, 3, base | (e & mask));
}

void mapper187_set_prg(running_machine *m)
{
	// Does nothing while the override is on, so the pages mapped by mapper187_l_w stay put.
	// core_data has already stored the bank by then, and the write that ends the override maps it.
	if (!(regs.m187_override & 0x80))
		prg_update(m);
}

void mapper215_set_prg(running_machine *m)
{
	nes_state *s = S(m);
	const uint8_t r0 = regs.m215[0], r1 = regs.m215[1];
	if (r0 & 0x80)
	{
		// direct mode: the 16 KB bank inside the outer block reg1 selects
		const int bank = (r1 & 8) ? 0x10 | (r0 & 0x0f) : ((r1 & 0x10) >> 1) | (r0 & 0x07);
		// Both 16 KB halves show the same bank. With reg1 = 0xff and reg0 = 0x85 it is 0x10 + 5 =
		// 21; with reg1 = 0x10 it is 8 + 5 = 13. Returning here leaves the MMC3 base and mask as
		// they were.
		prg_map_16k_low(m, bank);
		prg_map_16k_high(m, bank);
		return;
	}
	// The same outer block as in direct mode, counted in 8 KB pages: base 0x20 here is 16 KB bank
	// 0x10 there.
	s->mmc_prg_base = (r1 & 8) ? 0x20 : (r1 & 0x10);
	s->mmc_prg_mask = (r1 & 8) ? 0x1f : 0x0f;
	prg_update(m);
}

void mapper215_set_chr(running_machine *m)
{
	nes_state *s = S(m);
	const uint8_t r1 = regs.m215[1];
	// Bit 2 opens the 256 pages from 0x100. Without it, bit 4 picks one of two 128-page blocks, at
	// 0 or 0x80.
	s->mmc_chr_base = (r1 & 4) ? 0x100 : (r1 & 0x10) << 3;
	s->mmc_chr_mask = (r1 & 4) ? 0xff : 0x7f;
	chr_update(m);
}

void unl8237_set_prg(running_machine *m)
{
	if (!(regs.u8237[0] & 0x80))
		prg_update(m);
}

void unl8237_set_chr(running_machine *m) { mmc3_set_chr(m, CHR_SOURCE_ROM, 0, 0xff); }

} // anonymous namespace

/* ----- multicarts ----- */

void mapper37_m_w(address_space *space, offs_t, uint8_t data)
{
	// Bits 1-2 pick the block. Block 2 is the larger one, with base 16 and mask 15; the others
	// have eight PRG pages each, so block 3 starts at 24 with mask 7.
	const int b = (data >> 1) & 3;
	outer(M(space), b * 8, b == 2 ? 15 : 7, b * 64, 0x7f);
}

void mapper47_m_w(address_space *space, offs_t, uint8_t data)
{
	outer(M(space), (data & 1) * 16, 15, (data & 1) * 128, 0x7f);
}

void mapper45_m_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *s = S(M(space));
	// Bit 6 of the fourth byte locks the outer registers. From the next write on, this range
	// behaves as work RAM until a reset clears the ring.
	if (regs.m45[3] & 0x40)
	{
		s->wram[offset & 0x1fff] = data;
		return;
	}
	regs.m45[s->mmc_count & 3] = data;
	s->mmc_count = (s->mmc_count + 1) & 3;
	// The block changes after every fourth write, when all four bytes are in; until then the old
	// mapping stays in force.
	if (s->mmc_count != 0)
		return;
	const uint8_t *r = regs.m45;
	// The fourth byte holds the PRG mask inverted: 0x30 gives mask 0x0f. The third byte holds the
	// CHR base in its high nibble and the CHR size in its low one: 0x1e gives a base of 0x100 plus
	// the first byte, and 0xff >> 1 = 0x7f as mask.
	outer(M(space), r[1], ~r[3] & 0x3f, ((r[2] & 0xf0) << 4) + r[0], 0xff >> (~r[2] & 0x0f));
}

void mapper205_m_w(address_space *space, offs_t offset, uint8_t data)
{
	if (!(offset & 0x800))
		return;
	const int b = data & 3;
	const bool small = (data & 2) != 0;
	outer(M(space), b * 16, small ? 15 : 31, b * 128, small ? 0x7f : 0xff);
}

void mapper134_m_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 0x1fff) != 1)
		return;
	outer(M(space), (data & 2) ? 32 : 0, 31, (data & 0x20) ? 256 : 0, 0xff);
}

void mapper52_m_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *s = S(M(space));
	// The bank register takes one write after a reset, and then only if bit 7 of mmc_cmd2 is set.
	// All other writes go to work RAM, including those after the lock is set.
	if (!(s->mmc_cmd2 & 0x80) || regs.m52_lock)
	{
		s->wram[offset & 0x1fff] = data;
		return;
	}
	mapper52_prg_chr(M(space), data);
	regs.m52_lock = 1;
}

void mapper49_m_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	if (!(s->mmc_cmd2 & 0x80))
		return;
	// Bit 0 chooses between MMC3 banking in a 16-page block and a plain 32 KB page. 0x41 gives PRG
	// base 16 and CHR base 128; 0x30 maps 32 KB page 3. The CHR block is set either way.
	if (data & 1)
	{
		s->mmc_prg_base = (data & 0xc0) >> 2;
		s->mmc_prg_mask = 15;
		prg_update(m);
	}
	else
		prg_map_32k(m, (data >> 4) & 3);
	s->mmc_chr_base = (data & 0xc0) * 2;
	s->mmc_chr_mask = 0x7f;
	chr_update(m);
}

void mapper217_l_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	switch (offset)
	{
		case 0x0f00:
			regs.m217[0] = data;
			if (data & 0x80)
			{
				// The low four bits come from this write and the next two from the outer register:
				// 0x85 with an outer value of 2 gives 5 + 32 = bank 37, shown in both halves.
				const int bank = (data & 0x0f) | ((regs.m217[1] & 3) << 4);
				prg_map_16k_low(m, bank);
				prg_map_16k_high(m, bank);
			}
			else
				m217_prg(m);
			break;
		case 0x0f01:
			regs.m217[1] = data;
			m217_prg(m);
			break;
		case 0x0f07: regs.m217[2] = data; break;
		default: break;
	}
}

void mapper217_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	static const uint8_t table[8] = { 0, 6, 3, 7, 5, 2, 4, 1 };
	// Zero in the third register means the plain MMC3 layout. Otherwise the addresses trade
	// places: commands arrive at offset 0x0001, their data at 0x2000, mirroring at 0x2001 and the
	// IRQ latch at 0x0000. A reset stores 3 there, so the board starts scrambled.
	if (!regs.m217[2])
	{
		core_w(space, offset, data, m217_prg, m217_chr);
		return;
	}
	switch (offset & 0x6001)
	{
		case 0x0000: mapper4_w(space, 0x4000, data); break;
		case 0x0001:
			core_command(m, translate(data, table), m217_prg, m217_chr);
			regs.m217_cmd_written = 1;
			break;
		case 0x2000:
			if (regs.m217_cmd_written)
			{
				regs.m217_cmd_written = 0;
				core_data(m, data, m217_prg, m217_chr);
			}
			break;
		case 0x2001: mirror_hv(m, data & 1); break;
		default: mapper4_w(space, offset, data); break;
	}
}

void super24_l_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	switch (offset)
	{
		case 0x1ef0:
			regs.super24[0] = data;
			super24_prg(m);
			super24_chr(m);
			break;
		case 0x1ef1:
			regs.super24[1] = data;
			super24_prg(m);
			break;
		case 0x1ef2:
			regs.super24[2] = data;
			super24_chr(m);
			break;
		default: break;
	}
}

void super24_w(address_space *space, offs_t offset, uint8_t data) { core_w(space, offset, data, super24_prg, super24_chr); }

/* ----- MMC3 relatives ----- */

void mapper206_w(address_space *space, offs_t offset, uint8_t data)
{
	// the Namco 108 has no mirroring register
	if ((offset & 0x6001) != 0x2000)
		mapper4_w(space, offset, data);
}

void mapper250_w(address_space *space, offs_t offset, uint8_t data)
{
	(void)data;
	// The register data travels on the address lines: bit 10 stands in for A0 and the low eight
	// bits are the value. A write to offset 0x2401 becomes value 0x01 at 0x2001, whatever the CPU
	// put on the data bus.
	mapper4_w(space, ((offset >> 10) & 1) | (offset & 0x6000), uint8_t(offset & 0xff));
}

void mapper196_w(address_space *space, offs_t offset, uint8_t data)
{
	// Address bit 2 takes the place of A0, so offset 0x0004 is the data register 0x0001.
	mapper4_w(space, ((offset >> 2) & 1) | (offset & 0x6000), data);
}

void kof97_w(address_space *space, offs_t offset, uint8_t data)
{
	// Undoes the board's data line wiring. Bits 7, 6, 4 and 3 stay; bit 1 moves to 0, bit 5 to 1,
	// bit 0 to 2 and bit 2 to 5. A written 0x02 thus arrives as 0x01, and 0x01 as 0x04.
	const uint8_t d = uint8_t((data & 0xd8) | ((data >> 1) & 1) | ((data >> 4) & 2) | ((data << 2) & 4) |
	                          ((data << 3) & 0x20));
	switch (offset)
	{
		case 0x1000: offset = 0x0001; break;
		case 0x2000: offset = 0x0000; break;
		case 0x5000: offset = 0x4001; break;
		case 0x7000: offset = 0x6001; break;
		default: break;
	}
	mapper4_w(space, offset, d);
}

// The high nibble is ORed onto the low one, so the page can be written in either: 0x10 becomes
// 0x11. The high bits are passed on as well.
void mapper189_lm_w(address_space *space, offs_t, uint8_t data) { prg_map_32k(M(space), data | (data >> 4)); }

void mapper189_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	// PRG belongs to mapper189_lm_w, so the swap bit and bank registers 6 and 7 are ignored.
	// Sending these writes through core_w would replace the 32 KB page with MMC3 banks.
	switch (offset & 0x6001)
	{
		case 0x0000:
		{
			const uint8_t changed = data ^ s->mmc_cmd1;
			s->mmc_cmd1 = data;
			if (changed & 0x80)
				chr_update(m);
			break;
		}
		case 0x0001:
			if ((s->mmc_cmd1 & 7) < 6)
			{
				s->vrom_bank[s->mmc_cmd1 & 7] = data;
				chr_update(m);
			}
			break;
		default: mapper4_w(space, offset, data); break;
	}
}

void mapper208_l_w(address_space *space, offs_t offset, uint8_t data)
{
	// Bits 4 and 0 form the page number, so 0x11 selects 32 KB page 3.
	if (offset >= 0x0700 && offset < 0x0f00)
		prg_map_32k(M(space), ((data >> 3) & 2) | (data & 1));
}

void mapper91_m_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	if ((offset & 0x1fff) < 0x1000)
	{
		chr_map_2k(m, (offset & 3) * 2, data, CHR_SOURCE_ROM);
		return;
	}
	switch (offset & 3)
	{
		case 0: prg_map_8k(m, 0, data); break;
		case 1: prg_map_8k(m, 1, data); break;
		case 2: s->IRQ_enable = 0; s->IRQ_count = 0; break;
		// Each write here loads the counter with 7 again, so repeating it restarts the wait.
		case 3: s->IRQ_enable = 1; s->IRQ_count = 7; break;
	}
}

void mapper48_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	switch (offset & 0x6003)
	{
		case 0x0000: prg_map_8k(m, 0, data); break;
		case 0x0001: prg_map_8k(m, 1, data); break;
		case 0x0002: chr_map_2k(m, 0, data, CHR_SOURCE_ROM); break;
		case 0x0003: chr_map_2k(m, 2, data, CHR_SOURCE_ROM); break;
		case 0x2000: case 0x2001: case 0x2002: case 0x2003:
			chr_map_1k(m, 4 + (offset & 3), data, CHR_SOURCE_ROM);
			break;
		// The game writes the count negated: 0xf0 latches 16. The mask makes 0 latch 0 rather than
		// 256. Loading the counter and enabling it are separate writes.
		case 0x4000: s->IRQ_count_latch = uint16_t((256 - data) & 0xff); break;
		case 0x4001: s->IRQ_count = s->IRQ_count_latch; break;
		case 0x4002: s->IRQ_enable = 1; break;
		case 0x4003: s->IRQ_enable = 0; break;
		case 0x6000: mirror_hv(m, data & 0x40); break;
		default: break;
	}
}

void mapper182_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	switch (offset & 0x7003)
	{
		case 0x0001: mirror_hv(m, data & 1); break;
		case 0x2000: s->mmc_cmd1 = data; break;
		case 0x4000:
			// The whole command byte is compared, so values above 7 make the data write a no-op.
			// The 2 KB slots halve the value because the game numbers 1 KB pages.
			switch (s->mmc_cmd1)
			{
				case 0: chr_map_2k(m, 0, data >> 1, CHR_SOURCE_ROM); break;
				case 1: chr_map_1k(m, 5, data, CHR_SOURCE_ROM); break;
				case 2: chr_map_2k(m, 2, data >> 1, CHR_SOURCE_ROM); break;
				case 3: chr_map_1k(m, 7, data, CHR_SOURCE_ROM); break;
				case 4: prg_map_8k(m, 0, data); break;
				case 5: prg_map_8k(m, 1, data); break;
				case 6: chr_map_1k(m, 4, data, CHR_SOURCE_ROM); break;
				case 7: chr_map_1k(m, 6, data, CHR_SOURCE_ROM); break;
				default: break;
			}
			break;
		case 0x6003:
			// A non-zero byte both loads and enables the counter; zero disables it and leaves the
			// count alone.
			if (data)
			{
				s->IRQ_count = data;
				s->IRQ_enable = 1;
			}
			else
				s->IRQ_enable = 0;
			break;
		default: break;
	}
}

/* ----- CHR-RAM and name-table boards ----- */

void mapper74_w(address_space *space, offs_t offset, uint8_t data)
{
	static const int modes[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW, NT_MIRROR_SINGLE_HIGH };
	switch (offset & 0x6001)
	{
		case 0x0000: case 0x0001: core_w(space, offset, data, prg_update, chr74); break;
		case 0x2000:
			// Values of 4 and above leave the mirroring unchanged instead of being masked down to
			// two bits.
			if (data < 4)
				nt_set_mirroring(M(space), modes[data]);
			break;
		case 0x2001: break;
		default: mapper4_w(space, offset, data); break;
	}
}

// The Waixing boards that differ from mapper 74 only in their CHR RAM test.
static void waixing_w(address_space *space, offs_t offset, uint8_t data, update_fn chr)
{
	// Command and data writes must stay out of mapper74_w, which would map CHR with its own RAM
	// test. Mirroring and the higher registers are the same on these boards.
	if ((offset & 0x6000) == 0)
		core_w(space, offset, data, prg_update, chr);
	else
		mapper74_w(space, offset, data);
}

void mapper191_w(address_space *space, offs_t offset, uint8_t data) { waixing_w(space, offset, data, chr191); }
void mapper192_w(address_space *space, offs_t offset, uint8_t data) { waixing_w(space, offset, data, chr192); }
void mapper194_w(address_space *space, offs_t offset, uint8_t data) { waixing_w(space, offset, data, chr194); }
void mapper195_w(address_space *space, offs_t offset, uint8_t data) { waixing_w(space, offset, data, chr195); }

void mapper198_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *s = S(M(space));
	if ((offset & 0x6001) == 0x0001 && (s->mmc_cmd1 & 7) >= 6)
	{
		// Values below 0x40 pass unchanged; above that bits 4 and 5 are dropped, so 0x5e becomes
		// 0x4e, in line with the fixed banks 0x4e and 0x4f set at reset.
		s->prg_bank[(s->mmc_cmd1 & 7) - 6] = data & (data < 0x40 ? 0x3f : 0x4f);
		prg_update(M(space));
	}
	else if ((offset & 0x6000) == 0)
		core_w(space, offset, data, prg_update, chr_update);
	else
		mapper74_w(space, offset, data);
}

void mapper199_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	if ((offset & 0x6001) != 0x0001)
	{
		if ((offset & 0x6001) == 0x0000)
			core_command(m, data, prg_update, mapper199_set_chr);
		else
			mapper4_w(space, offset, data);
		return;
	}
	// The register number has four bits here. 8 and 9 reach prg_bank[2] and [3], which are fixed
	// on a plain MMC3, and 10 and 11 fill the two extra CHR entries; 12 to 15 are ignored.
	const int r = s->mmc_cmd1 & 0x0f;
	if (r <= 5)
	{
		s->vrom_bank[r] = data;
		mapper199_set_chr(m);
	}
	else if (r <= 9)
	{
		s->prg_bank[r - 6] = data;
		prg_update(m);
	}
	else if (r <= 11)
	{
		s->vrom_bank[r - 4] = data;
		mapper199_set_chr(m);
	}
}

void mapper245_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	switch (offset & 0x6001)
	{
		case 0x0001:
		{
			const int r = s->mmc_cmd1 & 0x0f;
			if (r >= 8)
				break;
			if (r >= 6)
			{
				s->prg_bank[r - 6] = data;
				prg_update(m);
				break;
			}
			if (r == 0)
			{
				// Bit 1 of CHR register 0 selects the upper 64 PRG pages: 0x02 << 5 = 0x40. The
				// bank registers themselves are untouched, so PRG has to be remapped for the new
				// base to show.
				s->mmc_prg_base = (data << 5) & 0x40;
				s->mmc_prg_mask = 0x3f;
				prg_update(m);
			}
			s->vrom_bank[r] = data;
			mapper245_chr(m);
			break;
		}
		case 0x2001: break;
		default: mapper4_w(space, offset, data); break;
	}
}

void mapper118_w(address_space *space, offs_t offset, uint8_t data)
{
	// Mirroring writes are dropped, because chr118 derives the name tables from the CHR registers
	// and a write here would overrule them.
	if ((offset & 0x6001) != 0x2000)
		core_w(space, offset, data, prg_update, chr118);
}

void mapper119_w(address_space *space, offs_t offset, uint8_t data) { core_w(space, offset, data, prg_update, tqrom_set_chr); }

/* ----- outer-bank boards ----- */

void mapper12_l_w(address_space *, offs_t, uint8_t data) { regs.m12_chr_hi = data; }
uint8_t mapper12_l_r(address_space *, offs_t) { return 1; }
void mapper12_w(address_space *space, offs_t offset, uint8_t data) { core_w(space, offset, data, prg_update, mapper12_set_chr); }

void mapper44_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 0x6001) != 0x2001)
	{
		mapper4_w(space, offset, data);
		return;
	}
	// The register at 0x2001 selects the outer block here and never reaches mapper4_w. Blocks 0 to
	// 5 have 16 PRG and 128 CHR pages, so block 5 starts at 80 and 640; 6 and 7 both mean the
	// double-sized last block.
	const int b = data & 7;
	if (b >= 6)
		outer(M(space), 96, 0x1f, 768, 0xff);
	else
		outer(M(space), b * 16, 0x0f, b * 128, 0x7f);
}

void mapper115_m_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	if (offset & 1)
	{
		s->mmc_chr_base = (data & 1) << 8;
		chr_update(m);
		return;
	}
	regs.m115_override = data;
	mapper115_prg(m);
}

void mapper115_w(address_space *space, offs_t offset, uint8_t data) { core_w(space, offset, data, mapper115_prg, chr_update); }

void mapper197_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	switch (offset & 0x6001)
	{
		case 0x0000: core_command(m, data, prg_update, mapper197_set_chr); break;
		case 0x0001:
		{
			// Just the even numbers 0, 2 and 4 are CHR registers, packed into vrom_bank[0] to [2]
			// as mapper197_set_chr expects. Other numbers except 6 and 7 are ignored.
			const int r = s->mmc_cmd1 & 0x0f;
			if (r == 0 || r == 2 || r == 4)
			{
				s->vrom_bank[r / 2] = data;
				mapper197_set_chr(m);
			}
			else if (r == 6 || r == 7)
			{
				s->prg_bank[r - 6] = data;
				prg_update(m);
			}
			break;
		}
		default: mapper4_w(space, offset, data); break;
	}
}

void mapper14_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	// Both sides are remapped from the set the new mode uses. When that mode is MMC3, control goes
	// on into the decode below, where this same offset also counts as a write to 0x2001.
	if (offset == 0x2131)
	{
		regs.m14_mode = data;
		sl1632_set_prg(m);
		sl1632_set_chr(m);
		if (!sl1632_mmc3())
		{
			mirror_hv(m, regs.m14_vrc_mirror & 1);
			return;
		}
	}
	if (sl1632_mmc3())
	{
		switch (offset & 0x6001)
		{
			case 0x0000: core_command(m, data, sl1632_set_prg, sl1632_set_chr); break;
			case 0x0001:
			{
				// vrom_bank holds eight 1 KB entries on this board, so registers 0 and 1 fill
				// entries 0 to 3 and registers 2 to 5 move up by two.
				const int r = s->mmc_cmd1 & 7;
				if (r <= 1)
					s->vrom_bank[2 * r] = s->vrom_bank[2 * r + 1] = data;
				else if (r <= 5)
					s->vrom_bank[r + 2] = data;
				else
				{
					s->prg_bank[r - 6] = data;
					sl1632_set_prg(m);
					break;
				}
				sl1632_set_chr(m);
				break;
			}
			case 0x2000: mirror_hv(m, !(regs.m14_vrc_mirror & 1)); break;
			default: mapper4_w(space, offset, data); break;
		}
		return;
	}
	const offs_t address = offset + 0x8000;
	if (address < 0xb000 || address > 0xe003)
	{
		switch (offset & 0x7003)
		{
			case 0x0000: s->extra_bank[0] = data; sl1632_set_prg(m); break;
			case 0x2000: s->extra_bank[1] = data; sl1632_set_prg(m); break;
			case 0x1000:
				regs.m14_vrc_mirror = data;
				mirror_hv(m, data & 1);
				break;
			default: break;
		}
		return;
	}
	// Numbers the CHR registers from 0 at $B000 to 7 at $E002. For $C000 the shift gives 24, plus
	// 2 is 26, and the low three bits leave 2; address bit 1 adds one for the second register of
	// each 4 KB range.
	const int n = ((((address >> 11) | ((address >> 1) & 1)) + 2) & 7);
	uint8_t &reg = s->extra_bank[4 + n];
	// A register is written in two halves, the low nibble at even addresses and the high nibble at
	// odd ones. Each write keeps the other half and remaps at once.
	reg = (address & 1) ? uint8_t((reg & 0x0f) | (data << 4)) : uint8_t((reg & 0xf0) | (data & 0x0f));
	sl1632_set_chr(m);
}

/* ----- rearranged boards ----- */

void mapper114_m_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *m = M(space);
	regs.m114_override = data;
	if (data & 0x80)
	{
		prg_map_16k_low(m, data & 0x1f);
		prg_map_16k_high(m, data & 0x1f);
	}
	else
		prg_update(m);
}

void mapper114_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset & 0x6000)
	{
		case 0x0000: mirror_hv(M(space), data & 1); break;
		case 0x2000:
			regs.cmd_written = 1;
			mapper4_w(space, 0x0000, translate(data, table114));
			break;
		case 0x4000:
			// While the 16 KB override is on, data writes are dropped without using up the flag,
			// so the pending command can still take its data after the override ends.
			if (regs.cmd_written && !(regs.m114_override & 0x80))
			{
				regs.cmd_written = 0;
				mapper4_w(space, 0x0001, data);
			}
			break;
		case 0x6000:
			if ((offset & 3) == 2)
				mapper4_w(space, 0x6000, data);
			else if ((offset & 3) == 3)
			{
				// One write stands for three on a plain MMC3: enable the IRQ, set the latch and
				// request a reload, all with the same byte.
				mapper4_w(space, 0x6001, data);
				mapper4_w(space, 0x4000, data);
				mapper4_w(space, 0x4001, data);
			}
			break;
	}
}

void mapper121_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	if (offset < 0x2000 && (offset & 3) == 3)
	{
		// Each listed value changes one of the two overrides and leaves the other in force; any
		// other value cancels both.
		switch (data)
		{
			case 0x20: regs.m121_ovr_e = 0x13; break;
			case 0x26: regs.m121_ovr_e = 0x08; break;
			case 0x28: regs.m121_ovr_c = 0x0c; break;
			case 0x29: regs.m121_ovr_e = 0x1b; break;
			case 0xab: regs.m121_ovr_e = 0x07; break;
			case 0xec: case 0xef: regs.m121_ovr_e = 0x0d; break;
			case 0xff: regs.m121_ovr_e = 0x09; break;
			default: regs.m121_ovr_c = regs.m121_ovr_e = 0; break;
		}
	}
	else
		core_w(space, offset, data, mapper121_set_prg, chr_update);
	// Runs after every write so that a changed override shows at once. After a core write that has
	// already remapped PRG it just gives the same result again.
	mapper121_set_prg(m);
}

void mapper187_l_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	if (offset < 0x0f01)
		return;
	regs.m187_override = data;
	if (!(data & 0x80))
		prg_update(m);
	else if (data & 0x20)
		prg_map_32k(m, (data & 0x1f) >> 2);
	else
	{
		prg_map_16k_low(m, data & 0x1f);
		prg_map_16k_high(m, data & 0x1f);
	}
}

void mapper187_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	switch (offset & 0x6003)
	{
		case 0x0000:
			regs.cmd_written = 1;
			core_command(m, data, mapper187_set_prg, chr_update);
			break;
		case 0x0001:
			// The data write does not clear the flag, so several may follow one command. A write
			// to offset 3 closes the data register until the next command.
			if (regs.cmd_written)
				core_data(m, data, mapper187_set_prg, chr_update);
			break;
		case 0x0002: break;
		case 0x0003:
			regs.cmd_written = 0;
			// These pages go straight to the windows and are not stored in prg_bank, so the next
			// PRG remap replaces them.
			if (data == 0x28)
				prg_map_8k(m, 2, 0x17);
			else if (data == 0x2a)
				prg_map_8k(m, 1, 0x0f);
			break;
		default: mapper4_w(space, offset, data); break;
	}
}

void mapper215_l_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	switch (offset)
	{
		case 0x0f00: regs.m215[0] = data; mapper215_set_prg(m); break;
		case 0x0f01: regs.m215[1] = data; mapper215_set_chr(m); break;
		case 0x0f07:
			// The command is cleared before the remaps, so they run with neither PRG nor CHR
			// swapped.
			S(m)->mmc_cmd1 = 0;
			regs.m215[2] = data;
			mapper215_set_prg(m);
			mapper215_set_chr(m);
			break;
		default: break;
	}
}

void mapper215_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	nes_state *s = S(m);
	if (!regs.m215[2])
	{
		core_w(space, offset, data, mapper215_set_prg, mapper215_set_chr);
		return;
	}
	switch (offset & 0x6001)
	{
		case 0x0000: break;
		case 0x0001:
		{
			const int r = s->mmc_cmd1 & 7;
			// In direct mode writes to PRG registers 6 and 7 are refused and the flag stays set,
			// while CHR registers still take their data.
			if (regs.cmd_written && (r <= 5 || !(regs.m215[0] & 0x80)))
			{
				regs.cmd_written = 0;
				core_data(m, data, mapper215_set_prg, mapper215_set_chr);
			}
			break;
		}
		case 0x2000:
			core_command(m, translate(data, table215), mapper215_set_prg, mapper215_set_chr);
			regs.cmd_written = 1;
			break;
		// Either bit 0 or bit 7 is enough to select horizontal mirroring.
		case 0x4000: mirror_hv(m, data & 0x81); break;
		case 0x4001: mapper4_w(space, 0x6001, data); break;
		case 0x6001:
			mapper4_w(space, 0x4000, data);
			mapper4_w(space, 0x4001, data);
			break;
		default: mapper4_w(space, offset, data); break;
	}
}

void unl8237_l_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	switch (offset)
	{
		case 0x0f00:
			regs.u8237[0] = data;
			// Bit 7 takes PRG away from the MMC3 registers and bit 5 chooses the size: 0xa6 maps
			// 32 KB page 3, 0x85 shows 16 KB bank 5 in both halves. Clearing bit 7 brings the
			// stored MMC3 banks back.
			if (!(data & 0x80))
				unl8237_set_prg(m);
			else if (data & 0x20)
				prg_map_32k(m, (data & 0x0f) >> 1);
			else
			{
				prg_map_16k_low(m, data & 0x1f);
				prg_map_16k_high(m, data & 0x1f);
			}
			break;
		case 0x0f01:
			regs.u8237[1] = data;
			unl8237_set_chr(m);
			break;
		default: break;
	}
}

void unl8237_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *m = M(space);
	switch (offset & 0x7000)
	{
		case 0x0000: case 0x1000: mirror_hv(m, data & 0x81); break;
		case 0x2000: case 0x3000:
			core_command(m, translate(data, table8237), unl8237_set_prg, unl8237_set_chr);
			regs.cmd_written = 1;
			break;
		case 0x4000: case 0x5000:
			if (regs.cmd_written)
			{
				regs.cmd_written = 0;
				core_data(m, data, unl8237_set_prg, unl8237_set_chr);
			}
			break;
		case 0x6000: break;
		case 0x7000:
			mapper4_w(space, 0x6001, data);
			mapper4_w(space, 0x4000, data);
			mapper4_w(space, 0x4001, data);
			break;
	}
}

/* ----- set-up and save states ----- */

const nes_mmc *mmc3x_unif_own(int code)
{
	// Static, so the returned pointers stay valid after the call. These boards have no iNES
	// number, hence -1, and mmc3_irq sits in the last slot, mmc_hblank.
	static const nes_mmc own[] = {
		{ -1, "BMC-SUPER24IN1SC03", true, super24_l_w, nullptr, nullptr, super24_w, nullptr, nullptr, mmc3_irq },
		{ -1, "UNL-8237", true, unl8237_l_w, nullptr, nullptr, unl8237_w, nullptr, nullptr, mmc3_irq },
		{ -1, "UNL-KOF97", true, nullptr, nullptr, nullptr, kof97_w, nullptr, nullptr, mmc3_irq },
	};
	switch (code)
	{
		case U_OWN_SUPER24: return &own[0];
		case U_OWN_8237:    return &own[1];
		case U_OWN_KOF97:   return &own[2];
		default:            return nullptr;
	}
}

// The order matters: the private registers are cleared, mmc3_reset sets the common defaults, the
// switch changes what differs for the board, and the chosen routines then map the result. Returns
// 0 for a listed number and 2 for any other, by which time the first two steps have already been
// done.
int mmc3x_initial_banking(running_machine *machine, int mapper)
{
	nes_state *s = S(machine);
	// a reset clears the boards' own registers but mapper 12's CHR bits
	const uint8_t m12_chr_hi = regs.m12_chr_hi;
	std::memset(&regs, 0, sizeof(regs));
	regs.m12_chr_hi = m12_chr_hi;
	mmc3_reset(machine);
	update_fn prg = prg_update, chr = chr_update;
	switch (mapper)
	{
		case 12: case 74: case 118: case 119: case 191: case 192: case 194: case 195: case 196: case 245: case 250:
		case 115: case 121: case 114: case 208:
			break;
		case 14:
			// In VRC mode these two feed the upper PRG windows, and no register write changes
			// them, so they must be set here.
			s->extra_bank[2] = 0xfe;
			s->extra_bank[3] = 0xff;
			prg = sl1632_set_prg;
			chr = sl1632_set_chr;
			break;
		case 187: prg = mapper187_set_prg; break;
		case 197: chr = mapper197_set_chr; break;
		case 249: break;
		case 217:
			// With 0xff the outer block starts at PRG page 96 with mask 31 and at CHR page 0x300.
			regs.m217[1] = 0xff;
			regs.m217[2] = 3;
			prg = m217_prg;
			chr = m217_chr;
			break;
		case 37:
			s->mmc_prg_mask = 7;
			s->mmc_chr_mask = 0x7f;
			break;
		case 44: case 47: case 49:
			s->mmc_prg_mask = 0x0f;
			s->mmc_chr_mask = 0x7f;
			break;
		case 45:
			s->mmc_count = 0;
			s->mmc_prg_base = 0x30;
			s->mmc_prg_mask = 0x3f;
			s->mmc_chr_mask = 0x7f;
			// The board's write handler stores into s->wram directly, so the bank has to point at
			// the same memory.
			memory_set_bankptr(machine, "bank5", s->wram);
			break;
		case 52:
			s->mmc_prg_mask = 0x1f;
			memory_set_bankptr(machine, "bank5", s->wram);
			break;
		case 134: s->mmc_prg_mask = 0x1f; break;
		case 205:
			s->mmc_prg_base = 0x10;
			s->mmc_prg_mask = 0x1f;
			break;
		case 198:
			// All four banks are set, as this board's upper pair is a fixed 0x4e and 0x4f.
			s->prg_bank[0] = 0, s->prg_bank[1] = 1, s->prg_bank[2] = 0x4e, s->prg_bank[3] = 0x4f;
			break;
		case 199:
			s->prg_bank[0] = 0, s->prg_bank[1] = 1, s->prg_bank[2] = 0x3e, s->prg_bank[3] = 0x3f;
			chr = mapper199_set_chr;
			break;
		case 215:
			s->prg_bank[0] = 0, s->prg_bank[1] = 1;
			s->mmc_prg_mask = 0x1f;
			// mapper215_set_prg derives base and mask from this register, so the first remap gives
			// base 0x20 and mask 0x1f.
			regs.m215[1] = 0xff;
			regs.m215[2] = 4;
			prg = mapper215_set_prg;
			chr = mapper215_set_chr;
			break;
		case 189:
			// Returns early because prg_update would replace this 32 KB page with the MMC3's
			// banks.
			prg_map_32k(machine, 0);
			chr_update(machine);
			return 0;
		case U_SUPER24:
			prg = super24_prg;
			chr = super24_chr;
			break;
		case U_8237:
			s->prg_bank[0] = 0, s->prg_bank[1] = 1;
			prg = unl8237_set_prg;
			chr = unl8237_set_chr;
			break;
		default: return 2;
	}
	prg(machine);
	chr(machine);
	return 0;
}

void mmc3x_start(running_machine *machine)
{
	// Unlike a reset, machine start clears mapper 12's CHR bits too. The block is registered as
	// single bytes under one name, so a state load restores the registers but maps nothing by
	// itself.
	std::memset(&regs, 0, sizeof(regs));
	state_register_entry(machine, "globals", nullptr, 0, "mmc3x_regs", &regs, 1, sizeof(regs), __FILE__, __LINE__);
}
