// nes_sachen.cpp - the Sachen, TXC and Hacker/Nina boards: simple latches,
// the TXC 22211 chips, the Sachen 74LS374 boards and the Sachen 8259
// family. Their registers sit in $4100-$7FFF, mostly at the addresses
// with bit 8 set; none has an IRQ.
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <cstring>

namespace {

// The TXC 22211 registers ($4100-$4103) and the 8259 registers 0-7.
uint8_t txc_reg[4];
// Both arrays are file statics shared by the handlers, not part of nes_state, so
// sachen_initial_banking has to clear them and sachen_boards_start has to register them.
uint8_t sachen_reg[8];

inline running_machine *M(address_space *space) { return space->machine; }
inline nes_state *state_of(address_space *space) { return nes_get_state(space->machine); }
// Expects the full CPU address. The handlers therefore add their area's base first: offset 0 of
// the low area is $4100, where bit 8 is already set.
inline bool bit8(offs_t address) { return (address & 0x100) != 0; }

void sachen_set_mirroring(running_machine *machine, int v)
{
	switch (v & 3)
	{
		case 0: nt_set_mirroring(machine, NT_MIRROR_VERTICAL); break;
		case 1: nt_set_mirroring(machine, NT_MIRROR_HORIZONTAL); break;
		case 2:
			// Mode 2 is uneven: name table 0 has console page 0 to itself and the other three
			// share page 1, so no standard mirroring constant fits.
			for (int page = 0; page < 4; page++)
				nt_map_page(machine, page, NT_SOURCE_CIRAM, page == 0 ? 0 : 1, 1);
			break;
		case 3: nt_set_mirroring(machine, NT_MIRROR_SINGLE_LOW); break;
	}
}

// The register pair of the 74LS374 and 8259 boards at bit-8 addresses: an
// even address selects the register, an odd one writes it. The register
// written, or -1.
int sachen_reg_write(running_machine *machine, offs_t address, uint8_t data)
{
	nes_state *state = nes_get_state(machine);
	if (!bit8(address))
		return -1;
	if (!(address & 1))
	{
		state->mmc_cmd1 = data & 7;
		return -1;
	}
	// Only the number is returned; the data is not stored here. The 74LS374 handlers act on it
	// directly, while sachen8259_write keeps it in sachen_reg.
	return state->mmc_cmd1 & 7;
}

/* ----- 74LS374 boards (150, 243) ----- */

void ls374_set_chr_bits(running_machine *machine, int mask, int bits)
{
	nes_state *state = nes_get_state(machine);
	// Several registers each own a few bits of one CHR bank, so just the masked bits are replaced.
	// Bank 0Bh with mask 04h and bits 04h becomes 0Fh.
	state->vrom_bank[0] = uint8_t((state->vrom_bank[0] & ~mask) | (bits & mask));
	chr_map_8k(machine, state->vrom_bank[0], CHR_SOURCE_ROM);
}

void mapper150_write(running_machine *machine, offs_t address, uint8_t data)
{
	switch (sachen_reg_write(machine, address, data))
	{
		case 2:
			// Register 2 moves both ROMs: its bit 0 is CHR bank bit 3 and also the 32 KB PRG bank.
			// A later write to register 5 replaces the PRG part.
			ls374_set_chr_bits(machine, 0x08, (data & 1) << 3);
			prg_map_32k(machine, data & 1);
			break;
		case 4: ls374_set_chr_bits(machine, 0x04, (data & 1) << 2); break;
		case 5: prg_map_32k(machine, data & 7); break;
		case 6: ls374_set_chr_bits(machine, 0x03, data & 3); break;
		case 7: sachen_set_mirroring(machine, (data >> 1) & 3); break;
		default: break;
	}
}

void mapper243_write(running_machine *machine, offs_t address, uint8_t data)
{
	switch (sachen_reg_write(machine, address, data))
	{
		case 0:
			prg_map_32k(machine, 0);
			chr_map_8k(machine, 3, CHR_SOURCE_ROM);
			break;
		// The CHR bank is spread over three registers: 4 holds bit 0, 6 holds bits 1-2 and 2 holds
		// bit 3. Values 1, 2 and 1 in that order give 1 | 4 | 8 = 13.
		case 2: ls374_set_chr_bits(machine, 0x08, (data & 1) << 3); break;
		case 4: ls374_set_chr_bits(machine, 0x01, data & 1); break;
		case 5: prg_map_32k(machine, data & 1); break;
		case 6: ls374_set_chr_bits(machine, 0x06, (data & 3) << 1); break;
		case 7: nt_set_mirroring(machine, (data & 1) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL); break;
		default: break;
	}
}

/* ----- 8259 family (137, 138, 139, 141) ----- */

void sachen8259_set_chr(running_machine *machine, int mapper)
{
	const bool simple = (sachen_reg[7] & 1) != 0;
	if (mapper == 137)
	{
		// Mapper 137 switches 1 KB slots 0-3 only; slots 4-7 keep the last 8 KB bank mapped by
		// sachen_initial_banking. Bits 0, 1 and 2 of register 4 are bank bit 4 for slots 1, 2 and
		// 3, and slot 3 also gets bit 3 from register 6.
		chr_map_1k(machine, 0, sachen_reg[0] & 7, CHR_SOURCE_ROM);
		chr_map_1k(machine, 1, ((sachen_reg[4] << 4) & 0x10) | (sachen_reg[1] & 7), CHR_SOURCE_ROM);
		chr_map_1k(machine, 2, ((sachen_reg[4] << 3) & 0x10) | (sachen_reg[2] & 7), CHR_SOURCE_ROM);
		chr_map_1k(machine, 3, ((sachen_reg[4] << 2) & 0x10) | ((sachen_reg[6] << 3) & 8) | (sachen_reg[3] & 7),
		           CHR_SOURCE_ROM);
		return;
	}
	// Register 4 gives bits 3-5 of the number for all four 2 KB pairs.
	const int h = (sachen_reg[4] & 7) << 3;
	for (int pair = 0; pair < 4; pair++)
	{
		// In simple mode register 0 serves every pair, otherwise each pair has its own register.
		const int reg = ((simple ? sachen_reg[0] : sachen_reg[pair]) & 7) | h;
		int bank;
		// The boards differ in how many bits of the pair number enter the bank. For reg = 10 and
		// pair 3, mapper 138 uses bank 10, mapper 139 bank 43 and mapper 141 bank 21.
		switch (mapper)
		{
			case 138: bank = reg; break;
			case 139: bank = (reg << 2) | pair; break;
			default:  bank = (reg << 1) | (pair & 1); break;
		}
		chr_map_2k(machine, pair * 2, bank, CHR_SOURCE_ROM);
	}
}

void sachen8259_write(address_space *s, offs_t address, uint8_t data, int mapper)
{
	const int r = sachen_reg_write(M(s), address, data);
	if (r < 0)
		return;
	// The value is stored before the switch because sachen8259_set_chr works from the array, not
	// from data.
	sachen_reg[r] = data;
	switch (r)
	{
		case 5: prg_map_32k(M(s), data); break;
		// Bit 0, the simple mode flag, forces mode 0 (vertical) whatever bits 1-2 say.
		case 7: sachen_set_mirroring(M(s), (data & 1) ? 0 : (data >> 1) & 3); break;
		default:
			// With CHR RAM there are no banks to choose, and the mapping made at reset stays.
			if (state_of(s)->mmc_chr_source == CHR_SOURCE_ROM)
				sachen8259_set_chr(M(s), mapper);
			break;
	}
}

void tc_u01_write(address_space *s, offs_t address, uint8_t data)
{
	// Only addresses with bit 8 set and the low two bits equal to 2 reach the register, for
	// example $4102.
	if (!bit8(address) || (address & 3) != 2)
		return;
	// The PRG bank takes its bit 0 from data bit 2 and its bit 1 from data bit 7. Data 8Ch gives
	// PRG bank 3 and CHR bank 17.
	prg_map_32k(M(s), ((data >> 2) & 1) | ((data >> 6) & 2));
	chr_map_8k(M(s), (data >> 3) & 0x1f, CHR_SOURCE_ROM);
}

void txc_high_write(address_space *s, uint8_t data, bool xor_chr)
{
	// The PRG bank comes from txc_reg[2], latched earlier through txc_l_w; the written data never
	// supplies it.
	prg_map_32k(M(s), txc_reg[2] >> 2);
	if (xor_chr)
	{
		// Bits 5 and 4 of the XOR become CHR bits 0 and 1, in reversed order. Data 30h with 10h
		// latched leaves 20h, which is CHR bank 1.
		const int x = data ^ txc_reg[2];
		chr_map_8k(M(s), ((x >> 5) & 1) | ((x >> 3) & 2), CHR_SOURCE_ROM);
	}
	else
		chr_map_8k(M(s), txc_reg[2], CHR_SOURCE_ROM);
}

} // anonymous namespace

/* ----- simple latches ----- */

void mapper133_l_w(address_space *s, offs_t, uint8_t data)
{
	// One value serves both ROMs: the bits above the two lowest pick the PRG bank, and the CHR
	// number is cut to the image's size by the primitive.
	prg_map_32k(M(s), data >> 2);
	chr_map_8k(M(s), data, CHR_SOURCE_ROM);
}
void mapper133_m_w(address_space *s, offs_t offset, uint8_t data) { mapper133_l_w(s, offset, data); }

void mapper145_l_w(address_space *s, offs_t offset, uint8_t data)
{
	if (bit8(offset + 0x4100))
		chr_map_8k(M(s), data >> 7, CHR_SOURCE_ROM);
}

void mapper148_w(address_space *s, offs_t, uint8_t data)
{
	prg_map_32k(M(s), (data >> 3) & 1);
	chr_map_8k(M(s), data & 7, CHR_SOURCE_ROM);
}

void mapper149_w(address_space *s, offs_t, uint8_t data) { chr_map_8k(M(s), data >> 7, CHR_SOURCE_ROM); }

void mapper136_l_w(address_space *s, offs_t offset, uint8_t data)
{
	const offs_t address = offset + 0x4100;
	if (!bit8(address) || (address & 3) != 2)
		return;
	// 3 is added to the low four bits alone and the carry is dropped, so bits 4-5 pass unchanged:
	// 2Eh becomes 21h.
	const uint8_t c = uint8_t(((data + 3) & 0x0f) | (data & 0x30));
	state_of(s)->mmc_cmd1 = c;
	chr_map_8k(M(s), c, CHR_SOURCE_ROM);
}

void mapper147_l_w(address_space *s, offs_t offset, uint8_t data) { tc_u01_write(s, offset + 0x4100, data); }
void mapper147_m_w(address_space *s, offs_t offset, uint8_t data) { tc_u01_write(s, offset + 0x6000, data); }
void mapper147_w(address_space *s, offs_t offset, uint8_t data) { tc_u01_write(s, offset + 0x8000, data); }

void mapper113_l_w(address_space *s, offs_t offset, uint8_t data)
{
	if (!bit8(offset + 0x4100))
		return;
	prg_map_32k(M(s), (data >> 3) & 7);
	// Data bit 6 becomes CHR bit 3, past the PRG field in bits 3-5. Data 4Ah gives PRG bank 1 and
	// CHR bank 10.
	chr_map_8k(M(s), ((data >> 3) & 8) | (data & 7), CHR_SOURCE_ROM);
	if (state_of(s)->board_variant)
		nt_set_mirroring(M(s), (data & 0x80) ? NT_MIRROR_VERTICAL : NT_MIRROR_HORIZONTAL);
}

/* ----- TXC 22211 ----- */

void txc_l_w(address_space *, offs_t offset, uint8_t data)
{
	// Latches $4100-$4103 and maps nothing; the values take effect with the next write to the high
	// area.
	if (offset < 4)
		txc_reg[offset] = data;
}
void txc_22211_w(address_space *s, offs_t, uint8_t data) { txc_high_write(s, data, false); }
void mapper172_w(address_space *s, offs_t, uint8_t data) { txc_high_write(s, data, true); }

/* ----- 74LS374 and 8259 ----- */

void mapper150_l_w(address_space *s, offs_t offset, uint8_t data) { mapper150_write(M(s), offset + 0x4100, data); }
void mapper150_m_w(address_space *s, offs_t offset, uint8_t data) { mapper150_write(M(s), offset + 0x6000, data); }
void mapper243_l_w(address_space *s, offs_t offset, uint8_t data) { mapper243_write(M(s), offset + 0x4100, data); }

void mapper137_l_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x4100, data, 137); }
void mapper137_m_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x6000, data, 137); }
void mapper138_l_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x4100, data, 138); }
void mapper138_m_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x6000, data, 138); }
void mapper139_l_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x4100, data, 139); }
void mapper139_m_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x6000, data, 139); }
void mapper141_l_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x4100, data, 141); }
void mapper141_m_w(address_space *s, offs_t offset, uint8_t data) { sachen8259_write(s, offset + 0x6000, data, 141); }

/* ----- reset and save states ----- */

int sachen_initial_banking(running_machine *machine, int mapper)
{
	nes_state *state = nes_get_state(machine);
	prg_map_32k(machine, 0);
	// mmc_cmd1 holds the selected register on the 74LS374 and 8259 boards, so an odd write before
	// any select goes to register 0.
	state->mmc_cmd1 = 0;
	switch (mapper)
	{
		case 132: case 172: case 173:
			std::memset(txc_reg, 0, sizeof(txc_reg));
			// The TXC boards return here and keep the mirroring they already have; the others go
			// on to the vertical setting below.
			return 0;
		case 150:
			chr_map_8k(machine, 0, CHR_SOURCE_ROM);
			break;
		case 243:
			// vrom_bank[0] is set along with the mapping because ls374_set_chr_bits builds the
			// next bank from it.
			state->vrom_bank[0] = 3;
			chr_map_8k(machine, 3, CHR_SOURCE_ROM);
			break;
		case 137:
			std::memset(sachen_reg, 0, sizeof(sachen_reg));
			chr_map_8k(machine, state->chr_chunks - 1, CHR_SOURCE_ROM);
			break;
		default: // 138, 139, 141
			std::memset(sachen_reg, 0, sizeof(sachen_reg));
			// A cartridge without CHR ROM uses RAM, and sachen8259_write then leaves the CHR
			// mapping alone.
			state->mmc_chr_source = state->chr_chunks == 0 ? CHR_SOURCE_RAM : CHR_SOURCE_ROM;
			chr_map_8k(machine, 0, state->mmc_chr_source);
			break;
	}
	nt_set_mirroring(machine, NT_MIRROR_VERTICAL);
	return 0;
}

void sachen_boards_start(running_machine *machine)
{
	// Both arrays are registered as single bytes, so sizeof is also the element count.
	state_register_entry(machine, "globals", nullptr, 0, "txc_reg", txc_reg, 1, sizeof(txc_reg), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "sachen_reg", sachen_reg, 1, sizeof(sachen_reg), __FILE__,
	                     __LINE__);
}
