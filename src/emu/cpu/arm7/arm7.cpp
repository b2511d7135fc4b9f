// arm7.cpp - the ARM7 family's frame: device types, the register file and its
// banking, information answers, init, reset, input lines, the exception
// entry, the memory accessors with the MMU's table walk, the coprocessor
// registers and the execute loop. The instruction sets are in arm7core.h.
//
// Speed. The loop is built four times (MMU on or off, debugger hook or not)
// and picked per slice; with the MMU off an opcode comes from the direct
// region and data through the memory system's inline 32-bit accessors, with
// one predictable test of the control register in each data accessor. ARM
// instructions dispatch through a 4096-entry table on bits 27-20 and 7-4,
// whose entries are handlers specialised at compile time on those bits (the
// data-processing opcode, S, the operand form and shift type, the transfer
// bits), so that a handler body is straight code. Registers stay in the
// state record: every handler may reach a memory handler, which then sees
// the current registers.
//
// Measured with bench/bench_arm7 400 (a bitwise CRC-32 over 4 KB against the
// Z80 core on zexdoc, the fastest of five runs each, on a shared machine):
// 5.9 to 6.3 ns an emulated ARM instruction against 4.2 for the Z80, a ratio
// of 1.4 to 1.5, 160 to 170 MIPS, while a handler answered whether it wrote
// R15 and the loop read a branch's target back from the state. Handlers that
// advanced R15 themselves had made every fetch wait on a store and a load of
// R15 (6.9 ns). An ARM handler now takes the PC and answers the next one, so
// that a branch's target goes from register to register: 4.9 ns, a ratio of
// about 1.1, 200 MIPS. The six pending flags are tested as one word, which
// also carries the MMU switch (instead of a test of the control register per
// instruction) and the switch into Thumb state; an AL condition skips the
// condition table, and a conditional data-processing instruction takes its
// result by a mask (the CRC's EORCS is a coin toss for the host's predictor).
//
// Polling loops. A machine that names its quiet reads (arm7_set_quiet_reads:
// no side effect, a value that holds for the slice) has its short polling
// loops skipped: at a short backward conditional branch the loop's words are
// decoded once (register operations and loads only), and where a pass left
// the registers it wrote and the CPSR as the last pass found them, within
// one slice and with no exception between, the passes left in the slice are
// charged at once, up to the last one whose instruction before the branch
// ends with cycles left, so the loop leaves at the same cycle in the same
// state as run pass by pass. On bench_gba's VBlank wait (LDRH of VCOUNT,
// CMP, BNE) that took the host instructions of 3 emulated seconds from 3.18
// to 1.80 billion. Halfword transfers decode their kind (bits 6-5) at
// compile time and inline into their table entries: about 80 host
// instructions for a load from an I/O handler instead of 104.
#include "emu/cpu/arm7/arm7.h"

#include "emu/cpu/arm7/arm7dasm.h"
#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

// clang-format off
const uint8_t arm7_register_bank_map[16][18] = {
	/*        R0 .. R7                  R8 .. R12           R13 R14 R15 CPSR SPSR */
	/* 0 USR */ { 0, 1, 2, 3, 4, 5, 6, 7,  8,  9, 10, 11, 12, 13, 14, 15, 16,  0 },
	/* 1 FIQ */ { 0, 1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21, 22, 23, 15, 16, 24 },
	/* 2 IRQ */ { 0, 1, 2, 3, 4, 5, 6, 7,  8,  9, 10, 11, 12, 25, 26, 15, 16, 27 },
	/* 3 SVC */ { 0, 1, 2, 3, 4, 5, 6, 7,  8,  9, 10, 11, 12, 28, 29, 15, 16, 30 },
	/* 4 */     { 0 }, /* 5 */ { 0 }, /* 6 */ { 0 },
	/* 7 ABT */ { 0, 1, 2, 3, 4, 5, 6, 7,  8,  9, 10, 11, 12, 31, 32, 15, 16, 33 },
	/* 8 */     { 0 }, /* 9 */ { 0 }, /* A */ { 0 },
	/* B UND */ { 0, 1, 2, 3, 4, 5, 6, 7,  8,  9, 10, 11, 12, 34, 35, 15, 16, 36 },
	/* C */     { 0 }, /* D */ { 0 }, /* E */ { 0 },
	/* F SYS */ { 0, 1, 2, 3, 4, 5, 6, 7,  8,  9, 10, 11, 12, 13, 14, 15, 16,  0 },
};
// clang-format on

namespace {

void coproc_op_nothing(running_device *, uint32_t, uint32_t, uint32_t) {}
void coproc_dt_read_nothing(arm7_state *, uint32_t, uint32_t *, arm7_mem_read_func) {}
void coproc_dt_write_nothing(arm7_state *, uint32_t, uint32_t *, arm7_mem_write_func) {}

inline arm7_state *get_safe_token(running_device *device)
{
	return static_cast<arm7_state *>(cpu_get_context(device));
}

} // anonymous namespace

arm7_coproc_op_func   arm7_coproc_op_hook = coproc_op_nothing;
arm7_coproc_rt_r_func arm7_coproc_rt_read_hook = arm7_rt_r_callback;
arm7_coproc_rt_w_func arm7_coproc_rt_write_hook = arm7_rt_w_callback;
arm7_coproc_dt_r_func arm7_coproc_dt_read_hook = coproc_dt_read_nothing;
arm7_coproc_dt_w_func arm7_coproc_dt_write_hook = coproc_dt_write_nothing;

/* ----- the table walk and the memory accessors ----- */

uint32_t arm7_table_walk(arm7_state *cpustate, uint32_t va)
{
	address_space *program = cpustate->program;
	const uint32_t d1 = memory_read_dword_32le(program, (cpustate->tlb_base & 0xffffc000) | ((va >> 20) << 2));
	switch (d1 & 3)
	{
		case 2:   // section
			return (d1 & 0xfff00000) | (va & 0x000fffff);
		case 1:   // coarse table: 256 entries of 4 KB
		case 3:   // fine table: 1024 entries of 1 KB
		{
			const uint32_t d2 = (d1 & 3) == 1
			                        ? memory_read_dword_32le(program, (d1 & 0xfffffc00) | (((va >> 12) & 0xff) << 2))
			                        : memory_read_dword_32le(program, (d1 & 0xfffff000) | (((va >> 10) & 0x3ff) << 2));
			switch (d2 & 3)
			{
				case 1: return (d2 & 0xffff0000) | (va & 0xffff);
				case 2: return (d2 & 0xfffff000) | (va & 0xfff);
				case 3:
					if ((d1 & 3) == 1)
						logerror("ARM7: It would appear that we're looking up a tiny page from a coarse TLB lookup.  "
						         "This is bad. vaddr = %08x\n", va);
					return (d2 & 0xfffffc00) | (va & 0x3ff);
				default:
					logerror("ARM7: Not Yet Implemented: Translation fault on unmapped virtual address, vaddr = %08x\n",
					         va);
					return va;
			}
		}
		default:
			logerror("ARM7: Not Yet Implemented: Translation fault on unmapped virtual address, PC = %08x, "
			         "vaddr = %08x\n", cpustate->sArmRegister[15], va);
			return va;
	}
}

#include "emu/cpu/arm7/arm7core.h"

uint32_t arm7_mem_read32(arm7_state *cpustate, uint32_t address) { return arm7_core::rd32(cpustate, address); }
uint16_t arm7_mem_read16(arm7_state *cpustate, uint32_t address) { return arm7_core::rd16(cpustate, address); }
uint8_t arm7_mem_read8(arm7_state *cpustate, uint32_t address) { return arm7_core::rd8(cpustate, address); }
void arm7_mem_write32(arm7_state *cpustate, uint32_t address, uint32_t data) { arm7_core::wr32(cpustate, address, data); }
void arm7_mem_write16(arm7_state *cpustate, uint32_t address, uint16_t data) { arm7_core::wr16(cpustate, address, data); }
void arm7_mem_write8(arm7_state *cpustate, uint32_t address, uint8_t data) { arm7_core::wr8(cpustate, address, data); }

void arm7_check_exceptions(arm7_state *cpustate) { arm7_core::check_exceptions(cpustate); }

void arm7_set_quiet_reads(running_device *cpu, arm7_quiet_read_func quiet)
{
	arm7_state *m = get_safe_token(cpu);
	m->quiet_read = quiet;
	m->poll.branch = ~0u;
	m->poll.armed = 0;
}

/* ----- the coprocessor registers ----- */

uint32_t arm7_rt_r_callback(running_device *device, uint32_t insn, uint32_t)
{
	arm7_state *cpustate = get_safe_token(device);
	const uint32_t cp = (insn >> 8) & 15, crn = (insn >> 16) & 15, op2 = (insn >> 5) & 7;
	if (cp != 15)
	{
		if ((cpustate->arch_flags & ARM7_ARCH_XSCALE) != 0 && cp == 14)
			return crn == 1 ? uint32_t(cpu_cycles_total(device)) : 0;
		cpustate->cp_undefined = 1;
		return 0;
	}
	switch (crn)
	{
		case 0:
			logerror("arm7_rt_r_callback, ID\n");
			if (op2 == 1)
				return 0x0f0d2112;
			if (op2 != 0)
				return 0;
			switch (cpustate->arch_rev)
			{
				case 3: return 0x41;
				case 4: return (cpustate->arch_flags & ARM7_ARCH_STRONGARM) ? 0x1b179 : 0x807041;
				case 5:
				{
					const uint8_t f = cpustate->arch_flags;
					if (!(f & ARM7_ARCH_THUMB))
						return 0x9041;
					if (!(f & ARM7_ARCH_DSP))
						return 0x49041;
					return (f & ARM7_ARCH_JAZELLE) ? 0x69041 : 0x59041;
				}
				case 6: return 0x7a041;
				default: return 0;
			}
		case 1: return cpustate->control | 0x70;
		case 2: return cpustate->tlb_base;
		case 3: logerror("arm7_rt_r_callback, Domain Access Control\n"); return 0;
		case 5: logerror("arm7_rt_r_callback, Fault Status\n"); return 0;
		case 6: logerror("arm7_rt_r_callback, Fault Address\n"); return 0;
		case 13: logerror("arm7_rt_r_callback, Read PID\n"); return 0;
		case 14: logerror("arm7_rt_r_callback, Read Breakpoint\n"); return 0;
		case 15: logerror("arm7_rt_r_callback, Test / Clock / Idle \n"); return 0;
		default: logerror("arm7_rt_r_callback CR%d, RESERVED\n", int(crn)); return 0;
	}
}

void arm7_rt_w_callback(running_device *device, uint32_t insn, uint32_t data, uint32_t)
{
	arm7_state *cpustate = get_safe_token(device);
	const uint32_t cp = (insn >> 8) & 15, crn = (insn >> 16) & 15, op2 = (insn >> 5) & 7, crm = insn & 15;
	if (cp == 14)
	{
		logerror("arm7_rt_w_callback: write %x to XScale CP14 reg %d\n", data, int(crn));
		return;
	}
	if (cp != 15)
	{
		cpustate->cp_undefined = 1;
		return;
	}
	static const char *const logged[16] = {
		nullptr, nullptr, nullptr, "Domain Access Control", nullptr, "Fault Status", "Fault Address", nullptr,
		"TLB Ops", "Read Buffer Ops", nullptr, nullptr, nullptr, "Write PID", "Write Breakpoint", "Test / Clock / Idle",
	};
	switch (crn)
	{
		case 1:
			logerror("arm7_rt_w_callback Control = %08x (%d) (%d)\n", data, int(op2), int(crm));
			logerror("    MMU:%d, Address Fault:%d, Data Cache:%d, Write Buffer:%d\n", int(data & 1),
			         int((data >> 1) & 1), int((data >> 2) & 1), int((data >> 3) & 1));
			logerror("    Endianness:%d, System:%d, ROM:%d, Instruction Cache:%d\n", int((data >> 7) & 1),
			         int((data >> 8) & 1), int((data >> 9) & 1), int((data >> 12) & 1));
			logerror("    Int Vector Adjust:%d\n", int((data >> 13) & 1));
			cpustate->mmu_switched |= uint8_t(((cpustate->control ^ data) & 1) != 0);
			cpustate->control = data & 0x338f;
			break;
		case 2:
			logerror("arm7_rt_w_callback TLB Base = %08x (%d) (%d)\n", data, int(op2), int(crm));
			cpustate->tlb_base = data;
			break;
		case 7: break;
		case 0: case 4: case 10: case 11: case 12:
			logerror("arm7_rt_w_callback CR%d, RESERVED = %08x\n", int(crn), data);
			break;
		default:
			logerror("arm7_rt_w_callback %s = %08x (%d) (%d)\n", logged[crn], data, int(op2), int(crm));
			break;
	}
}

/* ----- execution ----- */

namespace {

using namespace arm7_core;

// One slice in the loop of the MMU state it started in; a write of the
// control register ends it so that the other loop takes over. An input line
// that changes during an instruction is looked at after it. The PC lives
// in a local: R15 is stored before each instruction (its handler sees its
// own address there); an ARM handler answers the next address, a Thumb one
// whether it wrote R15. The state bit lives in a local too, read again
// where a Thumb handler wrote R15 and after entered (an ARM handler that
// entered Thumb state, or an exception entry).
template<bool Mmu, bool Hooked>
__attribute__((noinline)) void execute_loop(arm7_state *m)
{
	uint32_t *const r = m->sArmRegister;
	address_space *const program = m->program;
	uint32_t pc = r[15];
	bool thumb = (r[16] & ARM7_CPSR_T) != 0;
	m->entered = 0;   // entries before the slice are in R15 already
	m->in_loop = 1;
	do
	{
		if (Hooked)
		{
			r[15] = pc;
			debug_cpu_instruction_hook(m->device, pc);
			pc = r[15];
			thumb = (r[16] & ARM7_CPSR_T) != 0;
		}
		r[15] = pc;
		if (__builtin_expect(thumb, 0))
		{
			const uint32_t address = Mmu ? arm7_table_walk(m, pc & ~1u) : pc & ~1u;
			const uint32_t op = direct_read_decrypted_word(program, address);
			m->icount -= 3 - thumb_cycles[op >> 8];
			if (__builtin_expect(thumb_execute(m, op), 0))
			{
				pc = r[15];
				thumb = (r[16] & ARM7_CPSR_T) != 0;
			}
			else
			{
				pc += 2;
				thumb = true;   // not held across the call
			}
		}
		else
		{
			const uint32_t address = Mmu ? arm7_table_walk(m, pc) : pc;
			const uint32_t insn = direct_read_decrypted_dword(program, address);
			const uint32_t index = ((insn >> 16) & 0xff0) | ((insn >> 4) & 0xf);
			if (__builtin_expect((insn >> 28) == 14, 1))
				pc = arm_table[index](m, insn, pc);
			else if (__builtin_expect((insn >> 28) != 15, 1))
				pc = arm_conditional_table[index](m, insn, pc);
			else
				pc = arm_unconditional(m, insn, pc);
		}
		m->icount -= 3;
		if (__builtin_expect(exception_waiting(m), 0))
		{
			// an entry during the instruction (an input line a handler
			// changed) holds R15 at its vector
			if (m->entered)
				pc = r[15];
			r[15] = pc;
			check_exceptions(m);
			pc = r[15];
			thumb = (r[16] & ARM7_CPSR_T) != 0;
			m->entered = 0;
			if (m->mmu_switched)
			{
				m->mmu_switched = 0;
				if ((m->control & 1) != uint32_t(Mmu))
				{
					m->in_loop = 0;
					return;
				}
			}
		}
	} while (m->icount > 0);
	r[15] = pc;
	m->in_loop = 0;
}

int32_t arm7_execute(running_device *device, int32_t cycles)
{
	arm7_state *m = get_safe_token(device);
	const bool hooked = (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0;
	m->icount = cycles;
	mode_changed(m);   // a CPSR written from outside since the last call
	do
	{
		const bool mmu = (m->control & 1) != 0;
		m->poll_enabled = uint8_t(m->quiet_read != nullptr && !hooked && !mmu);
		m->poll.armed = 0;
		if (hooked)
			mmu ? execute_loop<true, true>(m) : execute_loop<false, true>(m);
		else
			mmu ? execute_loop<true, false>(m) : execute_loop<false, false>(m);
	} while (m->icount > 0);
	return cycles - m->icount;
}

/* ----- life cycle ----- */

void arm7_init(running_device *device, cpu_irq_callback irqcallback)
{
	arm7_state *m = get_safe_token(device);
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
#define ARM7_SAVE(name, field, size, count) { name, offsetof(arm7_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		ARM7_SAVE("cpustate->sArmRegister", sArmRegister, 4, 37),
		ARM7_SAVE("cpustate->pendingIrq", pendingIrq, 1, 1), ARM7_SAVE("cpustate->pendingFiq", pendingFiq, 1, 1),
		ARM7_SAVE("cpustate->pendingAbtD", pendingAbtD, 1, 1), ARM7_SAVE("cpustate->pendingAbtP", pendingAbtP, 1, 1),
		ARM7_SAVE("cpustate->pendingUnd", pendingUnd, 1, 1), ARM7_SAVE("cpustate->pendingSwi", pendingSwi, 1, 1),
		// the MMU's state: without it a loaded state runs with the MMU off
		ARM7_SAVE("cpustate->control", control, 4, 1), ARM7_SAVE("cpustate->tlb_base", tlb_base, 4, 1),
	};
	// clang-format on
#undef ARM7_SAVE
	cpu_core_register_save(device, m, rows);
	arm7_coproc_op_hook = coproc_op_nothing;
	arm7_coproc_rt_read_hook = arm7_rt_r_callback;
	arm7_coproc_rt_write_hook = arm7_rt_w_callback;
	arm7_coproc_dt_read_hook = coproc_dt_read_nothing;
	arm7_coproc_dt_write_hook = coproc_dt_write_nothing;
}

template<uint8_t Rev, uint8_t Flags>
void arm7_reset(running_device *device)
{
	arm7_state *m = get_safe_token(device);
	const cpu_irq_callback callback = m->irq_callback;
	const arm7_quiet_read_func quiet = m->quiet_read;
	std::memset(static_cast<void *>(m), 0, sizeof(*m));
	m->irq_callback = callback;
	m->quiet_read = quiet;
	m->poll.branch = ~0u;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->arch_rev = Rev;
	m->arch_flags = Flags;
	m->sArmRegister[16] = 0xd3;
	arm7_core::mode_changed(m);
}

void arm7_exit(running_device *) {}

void set_irq_line(arm7_state *m, int line, int state)
{
	const uint8_t level = uint8_t(state & 1);
	switch (line)
	{
		case ARM7_LINE_IRQ: m->pendingIrq = level; break;
		case ARM7_LINE_FIQ: m->pendingFiq = level; break;
		case ARM7_LINE_DATA_ABORT: m->pendingAbtD = level; break;
		case ARM7_LINE_PREFETCH_ABORT: m->pendingAbtP = level; break;
		case ARM7_LINE_UNDEFINED: m->pendingUnd = level; break;
		default: break;
	}
	// from a memory handler inside an instruction: the check after it enters
	if (!m->in_loop)
		check_exceptions(m);
}

// The register-file slot of an index of the register table; -1 for none.
int index_slot(uint32_t index)
{
	if (index == ARM7_PC)
		return 15;
	if (index <= ARM7_R15)
		return int(index - ARM7_R0);
	if (index <= ARM7_FR14)
		return int(index);
	switch (index)
	{
		case ARM7_IR13: return 25;
		case ARM7_IR14: return 26;
		case ARM7_SR13: return 28;
		case ARM7_SR14: return 29;
		case ARM7_FSPSR: return 24;
		case ARM7_ISPSR: return 27;
		case ARM7_SSPSR: return 30;
		case ARM7_CPSR: return 16;
		case ARM7_AR13: return 31;
		case ARM7_AR14: return 32;
		case ARM7_ASPSR: return 33;
		case ARM7_UR13: return 34;
		case ARM7_UR14: return 35;
		case ARM7_USPSR: return 36;
		default: return -1;
	}
}

const char *const register_names[38] = {
	"PC  ", "R0  ", "R1  ", "R2  ", "R3  ", "R4  ", "R5  ", "R6  ", "R7  ", "R8  ", "R9  ", "R10 ", "R11 ", "R12 ",
	"R13 ", "R14 ", "R15 ", "FR8 ", "FR9 ", "FR10", "FR11", "FR12", "FR13", "FR14", "IR13", "IR14", "SR13", "SR14",
	"FR16", "IR16", "SR16", nullptr, "AR13", "AR14", "AR16", "UR13", "UR14", "UR16",
};

uint32_t &current_sp(arm7_state *m)
{
	return m->sArmRegister[arm7_register_bank_map[m->sArmRegister[16] & 15][13]];
}

void arm7_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	arm7_state *m = get_safe_token(device);
	if (state >= CPUINFO_INPUT_STATE + ARM7_LINE_IRQ && state <= CPUINFO_INPUT_STATE + ARM7_LINE_UNDEFINED)
	{
		set_irq_line(m, int(state - CPUINFO_INPUT_STATE), int(info->i));
		return;
	}
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + ARM7_USPSR)
	{
		m->sArmRegister[index_slot(state - CPUINFO_REGISTER)] = uint32_t(info->i);
		arm7_core::mode_changed(m);
		m->mmu_switched |= m->in_loop;   // from a handler: the loop rereads the CPSR after the instruction
		return;
	}
	if (state == CPUINFO_REGISTER + REG_GENPC)
		m->sArmRegister[15] = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENSP)
		current_sp(m) = uint32_t(info->i);
}

int arm7_translate(running_device *device, int space, int, offs_t *address)
{
	arm7_state *m = get_safe_token(device);
	if (space == ADDRESS_SPACE_PROGRAM && (m->control & 1) != 0)
		*address = arm7_table_walk(m, *address);
	return 1;
}

uint32_t arm7_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                          const uint8_t *opram, int options)
{
	const arm7_state *m = get_safe_token(device);
	if (m->sArmRegister[16] & ARM7_CPSR_T)
		return arm7_disassemble_thumb(device, buffer, pc, oprom, opram, options);
	return arm7_disassemble_arm(device, buffer, pc, oprom, opram, options);
}

void flags_text(uint32_t cpsr, char *s)
{
	static const char *const modes[16] = { "USER", "FIRQ", "IRQ", "SVC", "ILL1", "ILL2", "ILL3", "ABT",
		                                   "ILL4", "ILL5", "ILL6", "UND", "ILL7", "ILL8", "ILL9", "SYS" };
	std::snprintf(s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c%c%c%c %s", (cpsr & ARM7_CPSR_N) ? 'N' : '-',
	              (cpsr & ARM7_CPSR_Z) ? 'Z' : '-', (cpsr & ARM7_CPSR_C) ? 'C' : '-', (cpsr & ARM7_CPSR_V) ? 'V' : '-',
	              (cpsr & ARM7_CPSR_Q) ? 'Q' : '-', (cpsr & ARM7_CPSR_I) ? 'I' : '-', (cpsr & ARM7_CPSR_F) ? 'F' : '-',
	              (cpsr & ARM7_CPSR_T) ? 'T' : '-', modes[cpsr & 15]);
}

// clang-format off
constexpr cpu_core_facts arm7_facts = {
	ENDIANNESS_LITTLE,
	{ { 32, 32, 0 }, {}, {}, {} },
	sizeof(arm7_state),
	5, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	2, 4, 3, 4,         // instruction bytes, cycles
	"ARM7", "Acorn Risc Machine", "2.0", "src/emu/cpu/arm7/arm7.cpp",
	"ARM7 core of the drux project, written from the published instruction set",
};
// clang-format on

void family_get_info(running_device *running, uint32_t state, cpuinfo *info, genf reset)
{
	arm7_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + ARM7_USPSR)
	{
		if (m != nullptr && state != CPUINFO_REGISTER + ARM7_CPSR)
			info->i = m->sArmRegister[index_slot(state - CPUINFO_REGISTER)];
		return;
	}
	if (state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + ARM7_USPSR)
	{
		const uint32_t index = state - CPUINFO_STR_REGISTER;
		if (m != nullptr && index != ARM7_CPSR)
			std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s:%08x", register_names[index],
			              m->sArmRegister[index_slot(index)]);
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + ARM7_LINE_IRQ:            if (m != nullptr) info->i = m->pendingIrq; break;
		case CPUINFO_INPUT_STATE + ARM7_LINE_FIQ:            if (m != nullptr) info->i = m->pendingFiq; break;
		case CPUINFO_INPUT_STATE + ARM7_LINE_DATA_ABORT:     if (m != nullptr) info->i = m->pendingAbtD; break;
		case CPUINFO_INPUT_STATE + ARM7_LINE_PREFETCH_ABORT: if (m != nullptr) info->i = m->pendingAbtP; break;
		case CPUINFO_INPUT_STATE + ARM7_LINE_UNDEFINED:      if (m != nullptr) info->i = m->pendingUnd; break;
		case CPUINFO_REGISTER + REG_GENSP:     if (m != nullptr) info->i = current_sp(m); break;
		case CPUINFO_REGISTER + REG_GENPC:     if (m != nullptr) info->i = m->sArmRegister[15]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: info->i = 0; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (m != nullptr) info->p = &m->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(arm7_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(arm7_init); break;
		case CPUINFO_FCT_RESET:       info->f = reset; break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(arm7_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(arm7_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(arm7_disassemble); break;
		case CPUINFO_FCT_TRANSLATE:   info->f = reinterpret_cast<genf>(arm7_translate); break;
		case CPUINFO_STR_FLAGS:       if (m != nullptr) flags_text(m->sArmRegister[16], info->s); break;
		default: cpu_core_default_info(arm7_facts, state, info); break;
	}
}

} // anonymous namespace

void arm7_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	family_get_info(running, state, info, reinterpret_cast<genf>(arm7_reset<4, ARM7_ARCH_THUMB>));
}

void arm9_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "ARM9");
	else
		family_get_info(running, state, info, reinterpret_cast<genf>(arm7_reset<5, ARM7_ARCH_THUMB | ARM7_ARCH_DSP>));
}

void pxa255_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "PXA255");
	else
		family_get_info(running, state, info,
		                reinterpret_cast<genf>(arm7_reset<5, ARM7_ARCH_THUMB | ARM7_ARCH_DSP | ARM7_ARCH_XSCALE>));
}

void sa1110_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "SA1110");
	else
		family_get_info(running, state, info, reinterpret_cast<genf>(arm7_reset<4, ARM7_ARCH_STRONGARM>));
}
