// m68kmmu.cpp - the paged memory management unit: PMOVE of TC, SRP, CRP and
// MMUSR (its other instructions only log) and the three-level table walk
// that the translating accessor set and the debugger use.
#include "emu/cpu/m68000/m68kfpu.h"
#include "emu/cpu/m68000/m68kea.h"
#include "emu/machine.h"

#include <cstdint>

using namespace m68k_ea;

namespace {

// `width` bits of the address after the top `skip` bits; no bits give index 0.
uint32_t index_bits(uint32_t address, uint32_t skip, uint32_t width)
{
	if (width == 0 || skip >= 32)
		return 0;
	// The 64-bit shift and mask drop the skipped top bits: address 0x12345678 with skip 8 and
	// width 4 gives 0x34567800 >> 28 = 3.
	return uint32_t(((uint64_t(address) << skip) & 0xffffffffull) >> (32 - (width > 32 ? 32 : width)));
}

// The low bits of the address below the first `used` bits.
uint32_t offset_bits(uint32_t address, uint32_t used)
{
	// The 64-bit one keeps the shift valid when no bits are used, where the mask covers all 32
	// bits; 20 used bits leave the low 12.
	return used >= 32 ? 0 : uint32_t(address & ((uint64_t(1) << (32 - used)) - 1));
}

// One descriptor of a table: its type and its address.
void read_descriptor(m68k_state *m, uint32_t table, uint32_t type, uint32_t index, uint32_t &out_type,
                     uint32_t &out_address)
{
	// Type 2 tables hold one long per descriptor, address and type together; the other type the
	// walk passes, 3, holds two longs, type in the first and address in the second.
	if (type == 2)
	{
		out_address = memory_read_dword_32be(m->program_space, table + 4 * index);
		out_type = out_address & 3;
	}
	else
	{
		out_type = memory_read_dword_32be(m->program_space, table + 8 * index) & 3;
		out_address = memory_read_dword_32be(m->program_space, table + 8 * index + 4);
	}
}

} // anonymous namespace

// Walks from the root through at most three tables, each indexed by the next address bits.
// physical is written only when the result is true.
bool m68k_pmmu_translate(m68k_state *m, uint32_t logical, uint32_t &physical)
{
	const uint32_t tc = m->pmmu_tc;
	// The supervisor root needs both TC bit 25 and supervisor state; otherwise CRP serves
	// supervisor accesses too.
	const bool supervisor_root = (tc & 0x02000000) && m->s_flag;
	const uint32_t root_type = (supervisor_root ? m->pmmu_srp_limit : m->pmmu_crp_limit) & 3;
	uint32_t table = (supervisor_root ? m->pmmu_srp_aptr : m->pmmu_crp_aptr) & ~3u;
	if (root_type < 2)
		return false;
	const uint32_t is = (tc >> 16) & 15;
	const uint32_t widths[3] = { (tc >> 12) & 15, (tc >> 8) & 15, (tc >> 4) & 15 };
	uint32_t type = root_type, used = is;
	for (int level = 0; level < 3; level++)
	{
		uint32_t next_type, address;
		read_descriptor(m, table, type, index_bits(logical, used, widths[level]), next_type, address);
		used += widths[level];
		// A page descriptor may end the walk early, and index bits not yet used then stay in the
		// offset: after 8 used bits the offset is 24 bits wide.
		if (next_type == 1)
		{
			physical = (address & ~0xffu) + offset_bits(logical, used);
			return true;
		}
		if (next_type == 0)
			return false;
		type = next_type;
		table = address & ~15u;
	}
	// The third level still pointed to a table, so there is no translation.
	return false;
}

void m68k_pmmu_set_enabled(m68k_state *m, uint32_t enabled)
{
	m->pmmu_enabled = enabled;
	if (m->has_pmmu)
		m->direct_words = enabled ? 0 : 1;
}

void m68k_pmmu_instruction(m68k_state *m)
{
	// PBcc is recognised from the opcode alone, before an extension word is fetched.
	if ((m->ir & 0xffc0) == 0xf080 || (m->ir & 0xffc0) == 0xf0c0)
	{
		logerror("680x0: unhandled PBcc\n");
		return;
	}
	const uint32_t w = fetch_imm_16(m);
	if ((w & 0xfde0) == 0x2000)
		logerror("680x0: unhandled PLOAD\n");
	else if ((w & 0xe200) == 0x2000)
		logerror("680x0: unhandled PFLUSH PC=%x\n", m->pc);
	else if (w == 0xa000)
		logerror("680x0: unhandled PFLUSHR\n");
	else if (w == 0x2800)
		logerror("680x0: unhandled PVALID1\n");
	else if ((w & 0xfff8) == 0x2c00)
		logerror("680x0: unhandled PVALID2\n");
	else if ((w & 0xe000) == 0x8000)
		logerror("680x0: unhandled PTEST\n");
	else
	{
		const int ea = m->ir & 0x3f;
		const bool to_memory = (w & 0x0200) != 0;
		const uint32_t form = w >> 13, reg = (w >> 10) & 7;
		if (form == 0 || form == 2)
		{
			uint32_t *limit = reg == 2 ? &m->pmmu_srp_limit : &m->pmmu_crp_limit;
			uint32_t *table = reg == 2 ? &m->pmmu_srp_aptr : &m->pmmu_crp_aptr;
			if (reg == 0)
			{
				if (to_memory)
					m68k_fpu_write_ea_32(m, ea, m->pmmu_tc);
				else
				{
					m->pmmu_tc = m68k_fpu_read_ea_32(m, ea);
					// TC bit 31 is the enable, applied once the operand has been read.
					m68k_pmmu_set_enabled(m, m->pmmu_tc >> 31);
				}
			}
			else if (reg == 2 || reg == 3)
			{
				// The limit travels in the high long and the table address in the low long, in
				// both directions.
				if (to_memory)
					m68k_fpu_write_ea_64(m, ea, (uint64_t(*limit) << 32) | *table);
				else
				{
					const uint64_t v = m68k_fpu_read_ea_64(m, ea);
					*limit = uint32_t(v >> 32);
					*table = uint32_t(v);
				}
			}
			else if (to_memory)
				logerror("680x0: PMOVE from unknown MMU register %x, PC %x\n", reg, m->pc);
			else
				logerror("680x0: PMOVE to unknown MMU register %x, PC %x\n", reg, m->pc);
		}
		else if (form == 3)
		{
			if (to_memory)
				m68k_fpu_write_ea_32(m, ea, m->pmmu_sr & 0xffff);
			else
				m->pmmu_sr = m68k_fpu_read_ea_32(m, ea) & 0xffff;
		}
		else
			logerror("680x0: unknown PMOVE mode %x (modes %04x) (PC %x)\n", form, w, m->pc);
	}
}
