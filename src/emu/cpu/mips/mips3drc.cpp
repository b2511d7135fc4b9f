// mips3drc.cpp - MIPS III/IV recompiler: models, lifecycle, the block
// compiler, the fixed subroutines and the translation of instructions.
#include "emu/cpu/mips/mips3drc.h"

#include "emu/cpu/drcfe.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3fe.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Runs MIPS III/IV code by translating it to UML, which a back end turns into host code. Execution
// enters at a generated entry point, jumps through a hash of mode and PC, and returns to a C loop
// with an exit code when cycles run out or no code exists; in the second case the loop compiles a
// block and enters again. The CPU record and the recompiler's record are allocated from the code
// cache, and generated code addresses their fields directly. The fixed subroutines must exist
// before a block can run, so each cache flush generates them again.
constexpr int EXCEPTION_COUNT = 18;
// Values that generated code hands back through EXIT to the loop in mips3drc_execute. Running out
// of cycles is the one that ends the loop normally.
constexpr uint32_t EXIT_OUT_OF_CYCLES = 0, EXIT_MISSING_CODE = 1, EXIT_UNMAPPED = 2, EXIT_RESET_CACHE = 3;
constexpr uint32_t SR_EXL = 0x2, SR_KSU = 0x18, SR_FR = 0x04000000;

// A range of physical addresses, both ends included, that can be reached through a host pointer;
// base is the host address of start. The same record describes blocks of code words, where
// readonly stays 0.
struct fastram_entry
{
	uint32_t start, end;
	uint8_t  readonly;
	void *   base;
};

// Extra cycles for one instruction, charged when the word translated at pc is still this opcode. A
// pc of 0 marks a free slot.
struct hotspot_entry
{
	uint32_t pc, opcode, cycles;
};

// Bookkeeping while a block is translated: cycles not yet charged to icount, interrupt checks
// still owed after a COP0 write, and the next free local label. delay_slot_and_branch works on a
// copy, so the taken path settles its own cycles while the path not taken goes on counting.
struct compile_state
{
	uint32_t cycles;
	uint8_t  check_interrupts;
	uint8_t  check_soft_interrupts;
	uint32_t next_label;
};

// Allocated from the code cache and zeroed at init. The zeros matter: a null handle is allocated
// at first use, and a null fastram base marks an unused slot.
struct mips3drc_state
{
	drc_cache *        cache;
	drcuml_state *     drcuml;
	drcfe_state *      drcfe;
	uint32_t           options;
	uint8_t            cache_dirty;
	uint8_t            unimplemented_logged;
	// Target of a register jump, or the return address of ERET. It is held in memory because the
	// delay slot may overwrite the guest register and the scratch registers.
	uint32_t           jump_destination;
	uint64_t           numcycles;
	// Hash mode of the running code, kept in step with Status by update_mode. Generated code reads
	// it from here wherever the mode may have changed since the block was compiled.
	uint32_t           mode;
	// arg0 carries a COP0 register number or an opcode to a C helper, since a helper's one
	// parameter is the CPU record.
	uint32_t           arg0, arg1;
	uint64_t           cop0value;   // the value a COP0 move carries to or from its helper
	// The UML rounding mode for each value of the two low bits of FCR31.
	uint8_t            fpmode[4];
	// -2^63 in both precisions, the source value for which to_int accepts the minimum doubleword
	// as a true result.
	float              float_int64_min;
	double             double_int64_min;
	// Where each guest register lives: entry 0 is the constant 0, 32 is LO, 33 is HI, and the
	// others are a memory cell or a UML register. regmaplo gives the operand for 32-bit use. Entry
	// 0 is an immediate and cannot be a destination, so code that writes a register must test for
	// number 0 first.
	drcuml_parameter   regmap[34];
	drcuml_parameter   regmaplo[34];
	drcuml_codehandle *entry, *nocode, *out_of_cycles, *tlb_mismatch;
	// One accessor for each privilege: 0 kernel, 1 supervisor, 2 user.
	drcuml_codehandle *read8[3], *write8[3], *read16[3], *write16[3], *read32[3], *read32mask[3], *write32[3],
	    *write32mask[3], *read64[3], *read64mask[3], *write64[3], *write64mask[3];
	drcuml_codehandle *exception[EXCEPTION_COUNT];
	// The plain handlers find PC and cycles through the map variables of the faulting point. These
	// take them from the caller, PC in I0 and cycles in I1.
	drcuml_codehandle *exception_norecover[EXCEPTION_COUNT];
	uint32_t           fastram_select;
	fastram_entry      fastram[4];
	uint32_t           codewords_select;
	fastram_entry      codewords[2];
	uint32_t           hotspot_select;
	hotspot_entry      hotspot[16];
};

// Numbers up to 13 are the exception codes written to Cause. 16 and 17 are the TLB refills, which
// report codes 2 and 3 (the number less 14) but go to another vector.
enum
{
	EXC_INTERRUPT = 0, EXC_TLBMOD = 1, EXC_TLBLOAD = 2, EXC_TLBSTORE = 3, EXC_ADDRLOAD = 4, EXC_ADDRSTORE = 5,
	EXC_SYSCALL = 8, EXC_BREAK = 9, EXC_INVALIDOP = 10, EXC_BADCOP = 11, EXC_OVERFLOW = 12, EXC_TRAP = 13,
	EXC_TLBLOAD_FILL = 16, EXC_TLBSTORE_FILL = 17
};

/* ----- UML operands and appends ----- */

typedef drcuml_parameter P;
P IMM(uint64_t v) { return { DRCUML_PTYPE_IMMEDIATE, v }; }
P IREG(int n) { return { DRCUML_PTYPE_INT_REGISTER, uint64_t(DRCUML_REG_I0 + n) }; }
// Generated code gets the bare host address, so whatever p points at must stay in place as long as
// the code does.
P MEM(const void *p) { return { DRCUML_PTYPE_MEMORY, uint64_t(uintptr_t(p)) }; }
P MVAR(int n) { return { DRCUML_PTYPE_MAPVAR, uint64_t(DRCUML_MAPVAR_M0 + n) }; }
// I0 to I3 are scratch and carry arguments to the fixed subroutines. Guest registers mapped to UML
// registers start at I4, so the two sets do not meet.
const P I0 = IREG(0), I1 = IREG(1), I2 = IREG(2), I3 = IREG(3);

void emit(drcuml_block *block, uint32_t opcode, uint8_t size, std::initializer_list<P> params,
          uint8_t cond = DRCUML_COND_ALWAYS)
{
	drcuml_block_append(block, opcode, size, cond, params);
}
// 32- and 64-bit forms.
void e4(drcuml_block *b, uint32_t op, std::initializer_list<P> p, uint8_t c = 0) { emit(b, op, 4, p, c); }
void e8(drcuml_block *b, uint32_t op, std::initializer_list<P> p, uint8_t c = 0) { emit(b, op, 8, p, c); }
void label(drcuml_block *b, uint32_t l) { e4(b, DRCUML_OP_LABEL, { IMM(l) }); }
void jmp(drcuml_block *b, uint32_t l, uint8_t c = 0) { e4(b, DRCUML_OP_JMP, { IMM(l) }, c); }
P H(drcuml_codehandle *h) { return MEM(h); }

mips3drc_state *drc_of(mips3_state *mips) { return static_cast<mips3drc_state *>(mips->impstate); }
mips3_state *state_of(running_device *device) { return *static_cast<mips3_state **>(device->token); }

P R64(mips3_state *m, int n) { return drc_of(m)->regmap[n]; }
P R32(mips3_state *m, int n) { return drc_of(m)->regmaplo[n]; }
// These cells are 64 bits wide. The 32-bit operations used on them work on the low half, which
// comes first in memory on a little-endian host.
P STATUS(mips3_state *m) { return MEM(&m->cpr[0][COP0_Status]); }
P CAUSE(mips3_state *m) { return MEM(&m->cpr[0][COP0_Cause]); }

bool debugger_on(mips3_state *mips) { return (mips->device->machine->debug_flags & DEBUG_FLAG_ENABLED) != 0; }

// A filled slot is kept, so handles outlive a cache flush and only the code behind them is
// generated again.
void alloc_handle(drcuml_state *drcuml, drcuml_codehandle **slot, const char *name)
{
	if (*slot == nullptr)
		*slot = drcuml_handle_alloc(drcuml, name);
}

// 64-bit moves of the registers held in UML registers back to the state.
void save_mapped(drcuml_block *block, mips3_state *mips)
{
	// The UML register holds the current value of a mapped register, so this must come before C
	// code looks at r[]. When nothing is mapped it emits no code.
	for (int n = 1; n < 34; n++)
		if (R64(mips, n).type == DRCUML_PTYPE_INT_REGISTER)
			e8(block, DRCUML_OP_MOV, { MEM(&mips->r[n]), R64(mips, n) });
}
void load_mapped(drcuml_block *block, mips3_state *mips)
{
	for (int n = 1; n < 34; n++)
		if (R64(mips, n).type == DRCUML_PTYPE_INT_REGISTER)
			e8(block, DRCUML_OP_MOV, { R64(mips, n), MEM(&mips->r[n]) });
}

/* ----- C routines called from generated code ----- */

// An instruction the translator has no code for: logged once, and the
// generated code goes on to the reserved-instruction exception.
void cfunc_unimplemented_op(void *param)
{
	mips3_state *mips = static_cast<mips3_state *>(param);
	mips3drc_state *drc = drc_of(mips);
	if (drc->unimplemented_logged)
		return;
	drc->unimplemented_logged = 1;
	const uint32_t op = drc->arg0;
	logerror("PC=%08X: Unimplemented op %08X (%02X,%02X)\n", mips->pc, op, op >> 26, op & 0x3f);
}

// mode = (privilege << 1) | FR, privilege 0 while EXL or ERL is set.
void update_mode(mips3_state *mips)
{
	// KSU is in bits 3-4: a Status of 0x10 gives privilege 2 and mode 4, and mode 5 with FR set as
	// well. While EXL or ERL is set the privilege is 0 whatever KSU holds. The result runs from 0
	// to 7.
	const uint32_t sr = uint32_t(mips->cpr[0][COP0_Status]);
	const uint32_t priv = (sr & (SR_EXL | SR_ERL)) ? 0 : (sr & SR_KSU) >> 3;
	drc_of(mips)->mode = (priv << 1) | ((sr & SR_FR) ? 1 : 0);
}
void cfunc_update_mode(void *param) { update_mode(static_cast<mips3_state *>(param)); }

// A jump off a word: the fetch raises an address error, as the general
// vector's other exceptions do (BadVAddr and EPC the address, outside EXL).
void fetch_address_error(mips3_state *mips)
{
	// Done in C because an address off a word has no block that could raise the exception. No
	// cycles are charged here.
	uint64_t *cop0 = mips->cpr[0];
	const uint32_t pc = mips->pc;
	const auto set_low = [](uint64_t &reg, uint32_t value) { reg = (reg & ~uint64_t(0xffffffff)) | value; };
	if (!(cop0[COP0_Status] & SR_EXL))
	{
		set_low(cop0[COP0_BadVAddr], pc);
		cop0[COP0_EPC] = uint64_t(int64_t(int32_t(pc)));
	}
	// The mask clears the delay-slot bit and the old code; 4 << 2 then leaves 0x10 in the low
	// bits.
	set_low(cop0[COP0_Cause], (uint32_t(cop0[COP0_Cause]) & 0x7fffff00) | (EXC_ADDRLOAD << 2));
	cop0[COP0_Status] |= SR_EXL;
	update_mode(mips);
	// The vector is 0x80000180, or 0xbfc00380 while BEV is set. The loop in mips3drc_execute
	// enters there on its next turn.
	mips->pc = ((cop0[COP0_Status] & SR_BEV) ? 0xbfc00200 : 0x80000000) + 0x180;
}

// A loaded state brings its own Status: the hash mode follows it, and the
// code compiled before the load goes.
void postload(running_machine *, void *param)
{
	mips3_state *mips = static_cast<mips3_state *>(param);
	update_mode(mips);
	drc_of(mips)->cache_dirty = 1;
}

// COP0 register arg0 into cop0value.
void cfunc_mfc0(void *param)
{
	mips3_state *mips = static_cast<mips3_state *>(param);
	mips3drc_state *drc = drc_of(mips);
	const uint32_t reg = drc->arg0;
	drc->numcycles = cpu_cycles_total(mips->device);
	switch (reg)
	{
		// The cast cuts the 64-bit counter to the 32 bits of the Count register.
		case COP0_Count: drc->cop0value = uint32_t(mips3com_count(mips)); break;
		case COP0_Random: drc->cop0value = mips3com_random(mips); break;
		default: drc->cop0value = mips->cpr[0][reg]; break;
	}
}

// cop0value into COP0 register arg0, with its side effects.
void cfunc_mtc0(void *param)
{
	mips3_state *mips = static_cast<mips3_state *>(param);
	mips3drc_state *drc = drc_of(mips);
	const uint32_t reg = drc->arg0;
	const uint64_t value = drc->cop0value;
	switch (reg)
	{
		case COP0_Count:
			// Count is written by moving its zero point. With 1000 total cycles, a write of 100
			// gives 1000 - 200 = 800, and a read then yields (1000 - 800) / 2 = 100. The unsigned
			// difference may wrap, which the subtraction at the next read undoes.
			mips->count_zero_time = cpu_cycles_total(mips->device) - uint64_t(uint32_t(value)) * 2;
			mips3com_update_compare_timer(mips);
			break;
		case COP0_Compare:
			mips->compare_armed = 1;
			// Writing Compare acknowledges the timer interrupt, so its pending bit, Cause bit 15,
			// is dropped here.
			mips->cpr[0][COP0_Cause] &= ~uint64_t(0x8000);
			mips->cpr[0][reg] = uint32_t(value);
			mips3com_update_compare_timer(mips);
			break;
		case COP0_Status:
			mips->cpr[0][reg] = uint32_t(value);
			// The mode follows Status at once, while the running block was compiled for the old
			// one. The code after the write must therefore leave through a hash jump that reads
			// drc->mode.
			update_mode(mips);
			mips3com_update_compare_timer(mips);
			break;
		case COP0_Cause:
			// Of Cause only the two software interrupt bits, 8 and 9, can be written. The input
			// lines in bits 10-15 keep their state.
			mips->cpr[0][reg] = (mips->cpr[0][reg] & ~uint64_t(0x300)) | (value & 0x300);
			break;
		case COP0_EntryHi:
		{
			const uint64_t old = mips->cpr[0][reg];
			mips->cpr[0][reg] = value;
			// Only a change of the address-space number in the low eight bits calls for a reload
			// of the virtual TLB. A new page number alone is just stored.
			if ((old ^ value) & 0xff)
				mips3com_asid_changed(mips);
			break;
		}
		case COP0_Config:   // only the cache-coherency bits are writable
			mips->cpr[0][reg] = (mips->cpr[0][reg] & ~uint64_t(7)) | (value & 7);
			break;
		case COP0_Random: case COP0_BadVAddr: case COP0_PRId: break;
		default: mips->cpr[0][reg] = value; break;
	}
}

// ERET: the return address into jump_destination.
void cfunc_eret(void *param)
{
	mips3_state *mips = static_cast<mips3_state *>(param);
	mips3drc_state *drc = drc_of(mips);
	uint64_t &sr = mips->cpr[0][COP0_Status];
	// ERL goes before EXL: the error level returns through register 30 and clears its own bit
	// alone, so an EXL beneath it stays set and the mode stays kernel.
	if (sr & SR_ERL)
	{
		drc->jump_destination = uint32_t(mips->cpr[0][30]);
		sr &= ~uint64_t(SR_ERL);
	}
	else
	{
		drc->jump_destination = uint32_t(mips->cpr[0][COP0_EPC]);
		sr &= ~uint64_t(SR_EXL);
	}
	// Breaks a pending LL, so that an SC after the return stores nothing.
	mips->llbit = 0;
	update_mode(mips);
}

void cfunc_tlbr(void *param) { mips3com_tlb_read(static_cast<mips3_state *>(param)); }
void cfunc_tlbwi(void *param) { mips3com_tlb_write_indexed(static_cast<mips3_state *>(param)); }
void cfunc_tlbwr(void *param) { mips3com_tlb_write_random(static_cast<mips3_state *>(param)); }
void cfunc_tlbp(void *param) { mips3com_tlb_probe(static_cast<mips3_state *>(param)); }

void callc(drcuml_block *block, mips3_state *mips, void (*fn)(void *))
{
	e4(block, DRCUML_OP_CALLC, { MEM(reinterpret_cast<void *>(fn)), MEM(mips) });
}

/* ----- fixed subroutines ----- */

template <class F>
void generate(mips3_state *mips, uint32_t size, const char *what, F body)
{
	// Emits one fixed subroutine as a block of its own. compile_block answers an abort by flushing
	// and trying again, but these blocks are generated by the flush itself, so lack of room here
	// cannot be cured that way and is fatal.
	drcuml_block *block = drcuml_block_begin(drc_of(mips)->drcuml, size);
	try
	{
		body(block);
		drcuml_block_end(block);
	}
	catch (const drcuml_block_abort_error &)
	{
		fatal_error("Unrecoverable error in %s", what);
	}
}

// The prologue of each drcuml_execute: it sets the rounding mode, loads the mapped registers,
// takes an interrupt that became pending between two runs, and jumps to the code for the current
// mode and PC.
void static_generate_entry_point(mips3_state *mips)
{
	mips3drc_state *drc = drc_of(mips);
	alloc_handle(drc->drcuml, &drc->exception_norecover[EXC_INTERRUPT], "interrupt_norecover");
	alloc_handle(drc->drcuml, &drc->entry, "entry");
	generate(mips, 20, "static_generate_entry_point", [&](drcuml_block *b) {
		e4(b, DRCUML_OP_HANDLE, { H(drc->entry) });
		e4(b, DRCUML_OP_AND, { I0, MEM(&mips->ccr[1][31]), IMM(3) });
		// The two low bits of FCR31 index the fpmode table. The mode is set on each entry, so it
		// does not depend on what the host used in the meantime.
		e4(b, DRCUML_OP_LOAD, { I0, MEM(drc->fpmode), I0, IMM(DRCUML_SIZE_BYTE) });
		e4(b, DRCUML_OP_SETFMOD, { I0 });
		load_mapped(b, mips);
		e4(b, DRCUML_OP_AND, { I0, CAUSE(mips), STATUS(mips) });
		// An interrupt needs a line that is both pending and enabled in bits 10-15, IE (bit 0)
		// set, and EXL and ERL (bits 1 and 2) clear. Failing one of these, control goes to label 1
		// and the normal jump.
		e4(b, DRCUML_OP_AND, { I0, I0, IMM(0xfc00) });
		jmp(b, 1, DRCUML_COND_Z);
		e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(1) });
		jmp(b, 1, DRCUML_COND_Z);
		e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(6) });
		jmp(b, 1, DRCUML_COND_NZ);
		e4(b, DRCUML_OP_MOV, { I0, MEM(&mips->pc) });
		// The handler called here charges the cycles in I1; nothing has run yet, so that is 0.
		e4(b, DRCUML_OP_MOV, { I1, IMM(0) });
		e4(b, DRCUML_OP_CALLH, { H(drc->exception_norecover[EXC_INTERRUPT]) });
		label(b, 1);
		e4(b, DRCUML_OP_HASHJMP, { MEM(&drc->mode), MEM(&mips->pc), H(drc->nocode) });
	});
}

// nocode and out_of_cycles: the PC from the exception parameter, then exit.
void static_generate_exit(mips3_state *mips, drcuml_codehandle **slot, const char *name, uint32_t code,
                          const char *what)
{
	// The PC comes as the exception parameter, because the code that raises these exits does not
	// store mips->pc itself. The mapped registers must go back before the C loop sees the record.
	alloc_handle(drc_of(mips)->drcuml, slot, name);
	generate(mips, 10, what, [&](drcuml_block *b) {
		e4(b, DRCUML_OP_HANDLE, { H(*slot) });
		e4(b, DRCUML_OP_GETEXP, { I0 });
		e4(b, DRCUML_OP_MOV, { MEM(&mips->pc), I0 });
		save_mapped(b, mips);
		e4(b, DRCUML_OP_EXIT, { IMM(code) });
	});
}

// Reached when the mapping of a page differs from the one its code was compiled under, or when
// there was none then. If the page can be fetched from now, the exit asks for a new compile under
// the present mapping; otherwise a TLB load exception is raised.
void static_generate_tlb_mismatch(mips3_state *mips)
{
	mips3drc_state *drc = drc_of(mips);
	alloc_handle(drc->drcuml, &drc->exception[EXC_TLBLOAD], "exception_tlbload");
	alloc_handle(drc->drcuml, &drc->exception[EXC_TLBLOAD_FILL], "exception_tlbload_fill");
	alloc_handle(drc->drcuml, &drc->tlb_mismatch, "tlb_mismatch");
	generate(mips, 20, "static_generate_tlb_mismatch", [&](drcuml_block *b) {
		e4(b, DRCUML_OP_HANDLE, { H(drc->tlb_mismatch) });
		e4(b, DRCUML_OP_RECOVER, { I0, MVAR(0) });
		e4(b, DRCUML_OP_MOV, { MEM(&mips->pc), I0 });
		e4(b, DRCUML_OP_SHR, { I1, I0, IMM(12) });
		// The virtual TLB has one 32-bit entry for each 4 KB page, so PC 0x00401000 reads entry
		// 0x401.
		e4(b, DRCUML_OP_LOAD, { I1, MEM(vtlb_table(mips->vtlb)), I1, IMM(DRCUML_SIZE_DWORD | (DRCUML_SIZE_DWORD << 4)) });
		e4(b, DRCUML_OP_TEST, { I1, IMM(0x04) });
		jmp(b, 1, DRCUML_COND_Z);
		save_mapped(b, mips);
		e4(b, DRCUML_OP_EXIT, { IMM(EXIT_MISSING_CODE) });
		label(b, 1);
		e4(b, DRCUML_OP_TEST, { I1, IMM(0x80) });
		e4(b, DRCUML_OP_EXH, { H(drc->exception[EXC_TLBLOAD]), I0 }, DRCUML_COND_NZ);
		e4(b, DRCUML_OP_EXH, { H(drc->exception[EXC_TLBLOAD_FILL]), I0 });
	});
}

// Builds one exception handler: it fills in the COP0 registers, charges the cycles run so far and
// jumps to the vector. The refill numbers are folded here, 17 - 14 = 3, and get vector offset 0 in
// place of 0x180.
void static_generate_exception(mips3_state *mips, int exception, bool recover, const char *name)
{
	mips3drc_state *drc = drc_of(mips);
	drcuml_codehandle **slot = recover ? &drc->exception[exception] : &drc->exception_norecover[exception];
	const uint32_t code = (exception >= EXC_TLBLOAD_FILL) ? exception - 14 : exception;
	const uint32_t offset = (exception >= EXC_TLBLOAD_FILL) ? 0x000 : 0x180;
	alloc_handle(drc->drcuml, slot, name);
	generate(mips, 1024, "static_generate_exception", [&](drcuml_block *b) {
		e4(b, DRCUML_OP_HANDLE, { H(*slot) });
		// Codes 1 to 5 are faults on an address, and the exception parameter is that address. With
		// EXL already set, BadVAddr keeps the address of the first fault.
		if (code >= 1 && code <= 5)
		{
			e4(b, DRCUML_OP_GETEXP, { I0 });
			e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(SR_EXL) });
			e4(b, DRCUML_OP_MOV, { MEM(&mips->cpr[0][COP0_BadVAddr]), I0 }, DRCUML_COND_Z);
		}
		if (code == 2 || code == 3)
		{
			// Prepares the registers for a refill: EntryHi takes the page-pair number in bits
			// 13-31 and keeps its low bits. Rotating left by 23 equals shifting right by 9 here,
			// so address 0x00404000 puts 0x2020 into Context, the offset of pair 0x202 in a table
			// of 16-byte entries.
			e4(b, DRCUML_OP_ROLINS, { MEM(&mips->cpr[0][COP0_EntryHi]), I0, IMM(0), IMM(0xffffe000) });
			e4(b, DRCUML_OP_ROLINS, { MEM(&mips->cpr[0][COP0_Context]), I0, IMM(23), IMM(0x7ffff0) });
		}
		if (recover)
		{
			// RECOVER gives the map variables as they stood at the faulting point: M0 the PC, M1
			// the cycles not yet charged. It overwrites the fault address in I0, so the steps
			// above have to come first.
			e4(b, DRCUML_OP_RECOVER, { I0, MVAR(0) });
			e4(b, DRCUML_OP_RECOVER, { I1, MVAR(1) });
		}
		e4(b, DRCUML_OP_AND, { I2, CAUSE(mips), IMM(0x7fffff00) });
		// An odd PC marks a fault in a delay slot. With a branch at 0x80001000 the slot carries
		// 0x80001001: the low bit becomes Cause bit 31 and EPC gets 0x80001000, so that the return
		// runs the branch and its slot again.
		e4(b, DRCUML_OP_TEST, { I0, IMM(1) });
		jmp(b, 1, DRCUML_COND_Z);
		e4(b, DRCUML_OP_OR, { I2, I2, IMM(0x80000000) });
		e4(b, DRCUML_OP_SUB, { I0, I0, IMM(1) });
		label(b, 1);
		e4(b, DRCUML_OP_MOV, { I3, IMM(offset) });
		// An exception taken while EXL is set leaves EPC alone and goes to the general offset
		// 0x180, even when it is a refill.
		e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(SR_EXL) });
		jmp(b, 2, DRCUML_COND_NZ);
		e8(b, DRCUML_OP_SEXT, { MEM(&mips->cpr[0][COP0_EPC]), I0, IMM(DRCUML_SIZE_DWORD) });
		jmp(b, 3);
		label(b, 2);
		e4(b, DRCUML_OP_MOV, { I3, IMM(0x180) });
		label(b, 3);
		e4(b, DRCUML_OP_OR, { CAUSE(mips), I2, IMM(code << 2) });
		if (code == EXC_BADCOP)
		{
			// The parameter is the number of the coprocessor. Rotated left by 28, a 1 becomes
			// 0x10000000 and lands in Cause bits 28-29.
			e4(b, DRCUML_OP_GETEXP, { I0 });
			e4(b, DRCUML_OP_ROLINS, { CAUSE(mips), I0, IMM(28), IMM(0x30000000) });
		}
		e4(b, DRCUML_OP_OR, { STATUS(mips), STATUS(mips), IMM(SR_EXL) });
		// EXL is set just before, so the recomputed mode has kernel privilege and the jump below
		// looks up the handler's code in that mode.
		callc(b, mips, cfunc_update_mode);
		e4(b, DRCUML_OP_ADD, { I0, I3, IMM(0x80000000) });
		e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(SR_BEV) });
		e4(b, DRCUML_OP_ADD, { I0, I3, IMM(0xbfc00200) }, DRCUML_COND_NZ);
		// The cycles run before the fault are charged here. If that takes icount below zero, the
		// run ends with the vector as PC, and the handler starts in the next one.
		e4(b, DRCUML_OP_SUB, { MEM(&mips->icount), MEM(&mips->icount), I1 });
		e4(b, DRCUML_OP_EXH, { H(drc->out_of_cycles), I0 }, DRCUML_COND_S);
		e4(b, DRCUML_OP_HASHJMP, { MEM(&drc->mode), I0, H(drc->nocode) });
	});
}

// Builds a load or store subroutine. It takes the virtual address in I0, data in I1 and a mask in
// I2, and returns a loaded value in I0. I3 is scratch. A load must leave I1 alone, since the
// unaligned loads keep their shift count there across the call.
void static_generate_memory_accessor(mips3_state *mips, int mode, int size, bool iswrite, bool ismasked,
                                     const char *name, drcuml_codehandle **slot)
{
	mips3drc_state *drc = drc_of(mips);
	drcuml_codehandle *exc_addr = drc->exception[iswrite ? EXC_ADDRSTORE : EXC_ADDRLOAD];
	drcuml_codehandle *exc_tlb = drc->exception[iswrite ? EXC_TLBSTORE : EXC_TLBLOAD];
	drcuml_codehandle *exc_fill = drc->exception[iswrite ? EXC_TLBSTORE_FILL : EXC_TLBLOAD_FILL];
	// RAM is held as 32-bit words in host order. For a big-endian guest this turns the bytes round
	// within a word: a byte address is XORed with 3, a halfword address with 2, and the two words
	// of a doubleword are swapped by a rotation of 32. Byte address 1 is thus host byte 2.
	const uint32_t be3 = mips->bigendian ? 3 : 0, be2 = mips->bigendian ? 2 : 0, ror = mips->bigendian ? 32 : 0;
	const uint8_t usize = size == 1 ? DRCUML_SIZE_BYTE : size == 2 ? DRCUML_SIZE_WORD : size == 4 ? DRCUML_SIZE_DWORD
	                                                                                              : DRCUML_SIZE_QWORD;
	const uint8_t opsize = size == 8 ? 8 : 4;
	alloc_handle(drc->drcuml, slot, name);
	generate(mips, 1024, "static_generate_memory_accessor", [&](drcuml_block *b) {
		uint32_t next = 1;
		const uint32_t miss = next++;
		e4(b, DRCUML_OP_HANDLE, { H(*slot) });
		if (mode == 2)
		{
			// User mode reaches the lower 2 GB; an address above is an error before the TLB is
			// looked at.
			e4(b, DRCUML_OP_TEST, { I0, IMM(0x80000000) });
			e4(b, DRCUML_OP_EXH, { H(exc_addr), I0 }, DRCUML_COND_NZ);
		}
		else if (mode == 1)
		{
			const uint32_t ok = next++;
			// Supervisor mode reaches the lower 2 GB and the segment whose top three bits are 6,
			// 0xc0000000 to 0xdfffffff. Other addresses are errors.
			e4(b, DRCUML_OP_TEST, { I0, IMM(0x80000000) });
			jmp(b, ok, DRCUML_COND_Z);
			e4(b, DRCUML_OP_SHR, { I3, I0, IMM(29) });
			e4(b, DRCUML_OP_CMP, { I3, IMM(6) });
			e4(b, DRCUML_OP_EXH, { H(exc_addr), I0 }, DRCUML_COND_NE);
			label(b, ok);
		}
		e4(b, DRCUML_OP_SHR, { I3, I0, IMM(12) });
		e4(b, DRCUML_OP_LOAD, { I3, MEM(vtlb_table(mips->vtlb)), I3, IMM(DRCUML_SIZE_DWORD | (DRCUML_SIZE_DWORD << 4)) });
		e4(b, DRCUML_OP_TEST, { I3, IMM(iswrite ? 0x02 : 0x01) });
		// The jump comes before I0 is changed, so the fault code at miss still has the virtual
		// address to report.
		jmp(b, miss, DRCUML_COND_Z);
		// Puts the physical page in place and keeps the low 12 bits: 0x80012345 with an entry for
		// page 0x00012000 becomes 0x00012345.
		e4(b, DRCUML_OP_ROLINS, { I0, I3, IMM(0), IMM(0xfffff000) });

		// With the debugger enabled no direct paths are generated, and accesses go through the
		// memory system instead.
		if (!debugger_on(mips))
			for (const fastram_entry &fr : drc->fastram)
			{
				// A read-only range still serves loads; stores to it go on to the memory system
				// below.
				if (fr.base == nullptr || (iswrite && fr.readonly))
					continue;
				const uint32_t skip = next++;
				// A bound that cannot fail gets no compare: an end of 0xffffffff, or a start of 0
				// below.
				if (fr.end != 0xffffffff)
				{
					e4(b, DRCUML_OP_CMP, { I0, IMM(fr.end) });
					jmp(b, skip, DRCUML_COND_A);
				}
				if (fr.start != 0)
				{
					e4(b, DRCUML_OP_CMP, { I0, IMM(fr.start) });
					jmp(b, skip, DRCUML_COND_B);
				}
				// Taking start off the base lets the physical address serve as index without a
				// subtraction at run time: in a range that starts at 0x1000, address 0x1004
				// reaches base + 4.
				const P base = MEM(static_cast<uint8_t *>(fr.base) - fr.start);
				const uint64_t byte = DRCUML_SIZE_BYTE, word = DRCUML_SIZE_WORD, dword = DRCUML_SIZE_DWORD,
				               qword = DRCUML_SIZE_QWORD;
				if (!iswrite)
				{
					if (size == 1)
					{
						e4(b, DRCUML_OP_XOR, { I0, I0, IMM(be3) });
						e4(b, DRCUML_OP_LOAD, { I0, base, I0, IMM(byte) });
					}
					else if (size == 2)
					{
						e4(b, DRCUML_OP_XOR, { I0, I0, IMM(be2) });
						e4(b, DRCUML_OP_LOAD, { I0, base, I0, IMM(word) });
					}
					else if (size == 4)
						e4(b, DRCUML_OP_LOAD, { I0, base, I0, IMM(dword) });
					else
					{
						e8(b, DRCUML_OP_LOAD, { I0, base, I0, IMM(qword) });
						e8(b, DRCUML_OP_ROR, { I0, I0, IMM(ror) });
					}
				}
				else if (!ismasked)
				{
					if (size == 1)
					{
						e4(b, DRCUML_OP_XOR, { I0, I0, IMM(be3) });
						e4(b, DRCUML_OP_STORE, { base, I0, I1, IMM(byte) });
					}
					else if (size == 2)
					{
						e4(b, DRCUML_OP_XOR, { I0, I0, IMM(be2) });
						e4(b, DRCUML_OP_STORE, { base, I0, I1, IMM(word) });
					}
					else if (size == 4)
						e4(b, DRCUML_OP_STORE, { base, I0, I1, IMM(dword) });
					else
					{
						e8(b, DRCUML_OP_ROR, { I1, I1, IMM(ror) });
						e8(b, DRCUML_OP_STORE, { base, I0, I1, IMM(qword) });
					}
				}
				else if (size == 4)
				{
					// A masked store is a merge: load the old word, replace the bits where I2 has
					// ones with those of I1, and write it back.
					e4(b, DRCUML_OP_LOAD, { I3, base, I0, IMM(dword) });
					e4(b, DRCUML_OP_ROLINS, { I3, I1, IMM(0), I2 });
					e4(b, DRCUML_OP_STORE, { base, I0, I3, IMM(dword) });
				}
				else
				{
					// Data and mask are both brought into the word order of memory before the
					// merge, so the loaded doubleword itself needs no rotation.
					e8(b, DRCUML_OP_ROR, { I1, I1, IMM(ror) });
					e8(b, DRCUML_OP_ROR, { I2, I2, IMM(ror) });
					e8(b, DRCUML_OP_LOAD, { I3, base, I0, IMM(qword) });
					e8(b, DRCUML_OP_ROLINS, { I3, I1, IMM(0), I2 });
					e8(b, DRCUML_OP_STORE, { base, I0, I3, IMM(qword) });
				}
				e4(b, DRCUML_OP_RET, {});
				label(b, skip);
			}

		if (!iswrite)
		{
			if (!ismasked)
				emit(b, DRCUML_OP_READ, opsize, { I0, I0, IMM(usize) });
			else
				emit(b, DRCUML_OP_READM, opsize, { I0, I0, I2, IMM(usize) });
		}
		else if (!ismasked)
			emit(b, DRCUML_OP_WRITE, opsize, { I0, I1, IMM(usize) });
		else
			emit(b, DRCUML_OP_WRITEM, opsize, { I0, I1, I2, IMM(usize) });
		e4(b, DRCUML_OP_RET, {});

		label(b, miss);
		if (iswrite)
		{
			// A page that can be read but not written is a TLB modification fault, so this test
			// has to come before those for a missing mapping.
			e4(b, DRCUML_OP_TEST, { I3, IMM(0x01) });
			e4(b, DRCUML_OP_EXH, { H(drc->exception[EXC_TLBMOD]), I0 }, DRCUML_COND_NZ);
		}
		e4(b, DRCUML_OP_TEST, { I3, IMM(0x80) });
		e4(b, DRCUML_OP_EXH, { H(exc_tlb), I0 }, DRCUML_COND_NZ);
		e4(b, DRCUML_OP_EXH, { H(exc_fill), I0 });
	});
}

// Throws away the compiled code and generates the fixed subroutines again. It is called from C
// between two runs of generated code: by mips3drc_execute, and by compile_block when a block finds
// no room.
void flush_cache(mips3_state *mips)
{
	mips3drc_state *drc = drc_of(mips);
	drcuml_reset(drc->drcuml);
	alloc_handle(drc->drcuml, &drc->nocode, "nocode");
	alloc_handle(drc->drcuml, &drc->out_of_cycles, "out_of_cycles");
	static const struct
	{
		int         number;
		bool        recover;
		const char *name;
	} exceptions[] = {
		{ EXC_INTERRUPT, true, "exception_interrupt" }, { EXC_INTERRUPT, false, "exception_interrupt_norecover" },
		{ EXC_TLBMOD, true, "exception_tlbmod" },       { EXC_TLBLOAD, true, "exception_tlbload" },
		{ EXC_TLBSTORE, true, "exception_tlbstore" },   { EXC_TLBLOAD_FILL, true, "exception_tlbload_fill" },
		{ EXC_TLBSTORE_FILL, true, "exception_tlbstore_fill" }, { EXC_ADDRLOAD, true, "exception_addrload" },
		{ EXC_ADDRSTORE, true, "exception_addrstore" }, { EXC_SYSCALL, true, "exception_syscall" },
		{ EXC_BREAK, true, "exception_break" },         { EXC_INVALIDOP, true, "exception_invalidop" },
		{ EXC_BADCOP, true, "exception_badcop" },       { EXC_OVERFLOW, true, "exception_overflow" },
		{ EXC_TRAP, true, "exception_trap" },
	};
	// Every handle exists before any code refers to it.
	for (const auto &e : exceptions)
		alloc_handle(drc->drcuml, e.recover ? &drc->exception[e.number] : &drc->exception_norecover[e.number],
		             e.number == EXC_INTERRUPT && !e.recover ? "interrupt_norecover" : e.name);
	static_generate_entry_point(mips);
	static_generate_exit(mips, &drc->nocode, "nocode", EXIT_MISSING_CODE, "static_generate_nocode_handler");
	static_generate_exit(mips, &drc->out_of_cycles, "out_of_cycles", EXIT_OUT_OF_CYCLES,
	                     "static_generate_out_of_cycles");
	static_generate_tlb_mismatch(mips);
	for (const auto &e : exceptions)
		static_generate_exception(mips, e.number, e.recover, e.name);
	// The accessors have the exception handles and fastram ranges built into their code, so they
	// reflect what was registered at the time of this flush.
	for (int mode = 0; mode < 3; mode++)
	{
		static_generate_memory_accessor(mips, mode, 1, false, false, "read8", &drc->read8[mode]);
		static_generate_memory_accessor(mips, mode, 1, true, false, "write8", &drc->write8[mode]);
		static_generate_memory_accessor(mips, mode, 2, false, false, "read16", &drc->read16[mode]);
		static_generate_memory_accessor(mips, mode, 2, true, false, "write16", &drc->write16[mode]);
		static_generate_memory_accessor(mips, mode, 4, false, false, "read32", &drc->read32[mode]);
		static_generate_memory_accessor(mips, mode, 4, false, true, "read32mask", &drc->read32mask[mode]);
		static_generate_memory_accessor(mips, mode, 4, true, false, "write32", &drc->write32[mode]);
		static_generate_memory_accessor(mips, mode, 4, true, true, "write32mask", &drc->write32mask[mode]);
		static_generate_memory_accessor(mips, mode, 8, false, false, "read64", &drc->read64[mode]);
		static_generate_memory_accessor(mips, mode, 8, false, true, "read64mask", &drc->read64mask[mode]);
		static_generate_memory_accessor(mips, mode, 8, true, false, "write64", &drc->write64[mode]);
		static_generate_memory_accessor(mips, mode, 8, true, true, "write64mask", &drc->write64mask[mode]);
	}
}

/* ----- translation ----- */

struct translator
{
	// A translator is made for each attempt at a block. What changes during translation is kept in
	// compile_state, which the methods pass along.
	mips3_state *   mips;
	mips3drc_state *drc;
	drcuml_block *  b;
	int             mode;   // of the block

	P r64(int n) const { return R64(mips, n); }
	P r32(int n) const { return R32(mips, n); }
	// Privilege 3 is possible in the two-bit field although there are three sets of accessors; it
	// takes the user set.
	drcuml_codehandle *acc(drcuml_codehandle *const (&h)[3]) const { return h[(mode >> 1) > 2 ? 2 : mode >> 1]; }

	// Emits the settling of time up to pc: owed interrupt checks first, then the cycles taken off
	// icount. pc must be where execution is to resume if the code leaves here. With allow_exit
	// false, icount may drop below zero and the exit is left to a later update.
	void cycle_update(compile_state &cs, P pc, bool allow_exit)
	{
		if (cs.check_soft_interrupts)
		{
			cs.check_soft_interrupts = 0;
			const uint32_t skip = cs.next_label++;
			e4(b, DRCUML_OP_AND, { I0, CAUSE(mips), STATUS(mips) });
			e4(b, DRCUML_OP_AND, { I0, I0, IMM(0x300) });
			jmp(b, skip, DRCUML_COND_Z);
			e4(b, DRCUML_OP_MOV, { I0, pc });
			e4(b, DRCUML_OP_MOV, { I1, IMM(cs.cycles) });
			e4(b, DRCUML_OP_CALLH, { H(drc->exception_norecover[EXC_INTERRUPT]) });
			label(b, skip);
		}
		if (cs.check_interrupts)
		{
			cs.check_interrupts = 0;
			const uint32_t skip = cs.next_label++;
			// The same conditions as at the entry point: a line pending and enabled, IE set, EXL
			// and ERL clear.
			e4(b, DRCUML_OP_AND, { I0, CAUSE(mips), STATUS(mips) });
			e4(b, DRCUML_OP_AND, { I0, I0, IMM(0xfc00) });
			jmp(b, skip, DRCUML_COND_Z);
			e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(1) });
			jmp(b, skip, DRCUML_COND_Z);
			e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(6) });
			jmp(b, skip, DRCUML_COND_NZ);
			e4(b, DRCUML_OP_MOV, { I0, pc });
			// The handler charges these cycles itself, because the subtraction further down is not
			// reached when the interrupt is taken.
			e4(b, DRCUML_OP_MOV, { I1, IMM(cs.cycles) });
			e4(b, DRCUML_OP_CALLH, { H(drc->exception_norecover[EXC_INTERRUPT]) });
			label(b, skip);
		}
		if (cs.cycles != 0)
		{
			e4(b, DRCUML_OP_SUB, { MEM(&mips->icount), MEM(&mips->icount), MVAR(1) });
			// The cycles are now charged, so M1 goes back to 0; otherwise a fault later in the
			// block would charge them a second time.
			e4(b, DRCUML_OP_MAPVAR, { MVAR(1), IMM(0) });
			// A negative count ends the run, while a count of exactly 0 goes on.
			if (allow_exit)
				e4(b, DRCUML_OP_EXH, { H(drc->out_of_cycles), pc }, DRCUML_COND_S);
		}
		cs.cycles = 0;
	}

	// Emits the taken path of a branch: link, delay slot, settling of cycles, jump. It works on a
	// copy of cs because this path leaves. The caller's cs goes on as the path not taken, and of
	// the copy just the label counter is carried back, so that no label is defined twice.
	void delay_slot_and_branch(compile_state &cs, const opcode_desc *desc, int linkreg)
	{
		compile_state temp = cs;
		const bool dynamic = desc->targetpc == DRCFE_UNKNOWN_TARGET;
		// The target is saved before the link and the delay slot, as either may write the
		// register: a jalr whose rd equals rs must still jump to the old value.
		if (dynamic)
			e4(b, DRCUML_OP_MOV, { MEM(&drc->jump_destination), r32((desc->opptr.w[0] >> 21) & 31) });
		// The link is the address after the delay slot, sign-extended to 64 bits: a call at
		// 0x80001000 leaves 0xffffffff80001008.
		if (linkreg != 0)
			e8(b, DRCUML_OP_MOV, { r64(linkreg), IMM(uint64_t(int64_t(int32_t(desc->pc + 8)))) });
		if (desc->delay != nullptr)
			sequence_instruction(temp, desc->delay);
		if (dynamic)
		{
			cycle_update(temp, MEM(&drc->jump_destination), true);
			e4(b, DRCUML_OP_HASHJMP, { IMM(mode), MEM(&drc->jump_destination), H(drc->nocode) });
		}
		else
		{
			cycle_update(temp, IMM(desc->targetpc), true);
			// Labels for addresses have bit 31 set and local labels count up from 1, which keeps
			// the two apart. Target 0x00001000 becomes label 0x80001000.
			if (desc->flags & DESCFLAG_INTRABLOCK_BRANCH)
				jmp(b, desc->targetpc | 0x80000000);
			else
				e4(b, DRCUML_OP_HASHJMP, { IMM(mode), IMM(desc->targetpc), H(drc->nocode) });
		}
		cs.next_label = temp.next_label;
		// From here the code is the path not taken. A slot it skips still costs a cycle, and M1
		// has to be set again because the taken path brought it to 0.
		cs.cycles += desc->skipslots;
		e4(b, DRCUML_OP_MAPVAR, { MVAR(1), IMM(cs.cycles) });
	}

	// A compare already made; branch when cond holds.
	void conditional(compile_state &cs, const opcode_desc *desc, uint8_t skipcond, int linkreg = 0)
	{
		const uint32_t skip = cs.next_label++;
		// The condition given is the one for not branching: beq passes NZ. The flags come from the
		// caller's compare, so code emitted between the two must leave them alone.
		jmp(b, skip, skipcond);
		delay_slot_and_branch(cs, desc, linkreg);
		label(b, skip);
	}

	void after_access(compile_state &cs, const opcode_desc *desc)
	{
		// Cycles are settled after a memory access, except in a delay slot: there pc + 4 is not
		// where execution goes on, and the branch settles them with its own target.
		if (!(desc->flags & DESCFLAG_IN_DELAY_SLOT))
			cycle_update(cs, IMM(desc->pc + 4), true);
	}

	void exh(drcuml_codehandle *h, uint8_t cond = 0) { e4(b, DRCUML_OP_EXH, { H(h), IMM(0) }, cond); }

	void sext32(int rd, P src) { e8(b, DRCUML_OP_SEXT, { r64(rd), src, IMM(DRCUML_SIZE_DWORD) }); }

	void address(uint32_t op)
	{
		// The 16-bit offset is sign-extended and the sum wraps at 32 bits: 0xfffc stands for -4.
		e4(b, DRCUML_OP_ADD, { I0, r32((op >> 21) & 31), IMM(uint32_t(int32_t(int16_t(op)))) });
	}

	// Opcode 0. A false result means there is no translation, and sequence_instruction then emits
	// the logging call and a reserved-instruction exception. A destination of register 0 emits
	// nothing, unless the operation can raise an exception.
	bool special(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rs = (op >> 21) & 31, rt = (op >> 16) & 31, rd = (op >> 11) & 31, sa = (op >> 6) & 31;
		const bool ovf = (drc->options & MIPS3DRC_CHECK_OVERFLOW) != 0;
		auto shift32 = [&](uint32_t uop, P count) {
			if (rd == 0)
				return;
			// 32-bit results are kept sign-extended in the 64-bit registers: 1 shifted left by 31
			// is 0x80000000 in I0 and is stored as 0xffffffff80000000.
			e4(b, uop, { I0, r32(rt), count });
			sext32(rd, I0);
		};
		auto shift64 = [&](uint32_t uop, P count) {
			if (rd != 0)
				e8(b, uop, { r64(rd), r64(rt), count });
		};
		auto alu64 = [&](uint32_t uop) {
			if (rd != 0)
				e8(b, uop, { r64(rd), r64(rs), r64(rt) });
		};
		auto add32 = [&](uint32_t uop, bool check) {
			if (check)
			{
				// The sum goes to I0 first, so an overflow leaves before rd is changed. With rd =
				// 0 the addition is still made for the sake of its exception.
				e4(b, uop, { I0, r32(rs), r32(rt) });
				exh(drc->exception[EXC_OVERFLOW], DRCUML_COND_V);
				if (rd != 0)
					sext32(rd, I0);
			}
			else if (rd != 0)
			{
				e4(b, uop, { I0, r32(rs), r32(rt) });
				sext32(rd, I0);
			}
		};
		auto add64 = [&](uint32_t uop, bool check) {
			if (check)
			{
				e8(b, uop, { I0, r64(rs), r64(rt) });
				exh(drc->exception[EXC_OVERFLOW], DRCUML_COND_V);
				if (rd != 0)
					e8(b, DRCUML_OP_MOV, { r64(rd), I0 });
			}
			else if (rd != 0)
				e8(b, uop, { r64(rd), r64(rs), r64(rt) });
		};
		auto trap = [&](uint8_t cond) {
			e8(b, DRCUML_OP_CMP, { r64(rs), r64(rt) });
			exh(drc->exception[EXC_TRAP], cond);
		};
		switch (op & 63)
		{
			case 0: shift32(DRCUML_OP_SHL, IMM(sa)); return true;
			case 2: shift32(DRCUML_OP_SHR, IMM(sa)); return true;
			case 3: shift32(DRCUML_OP_SAR, IMM(sa)); return true;
			case 4: shift32(DRCUML_OP_SHL, r32(rs)); return true;
			case 6: shift32(DRCUML_OP_SHR, r32(rs)); return true;
			case 7: shift32(DRCUML_OP_SAR, r32(rs)); return true;
			case 20: shift64(DRCUML_OP_SHL, r64(rs)); return true;
			case 22: shift64(DRCUML_OP_SHR, r64(rs)); return true;
			case 23: shift64(DRCUML_OP_SAR, r64(rs)); return true;
			case 56: shift64(DRCUML_OP_SHL, IMM(sa)); return true;
			case 58: shift64(DRCUML_OP_SHR, IMM(sa)); return true;
			case 59: shift64(DRCUML_OP_SAR, IMM(sa)); return true;
			// The shift field reaches 31 at most; these three functions add 32 to cover counts 32
			// to 63.
			case 60: shift64(DRCUML_OP_SHL, IMM(sa + 32)); return true;
			case 62: shift64(DRCUML_OP_SHR, IMM(sa + 32)); return true;
			case 63: shift64(DRCUML_OP_SAR, IMM(sa + 32)); return true;
			case 1: // MOVF, MOVT
				if (rd != 0)
				{
					e4(b, DRCUML_OP_TEST, { FCR31(), IMM(1u << fcc_bit((op >> 18) & 7)) });
					e8(b, DRCUML_OP_MOV, { r64(rd), r64(rs) }, (op & 0x10000) ? DRCUML_COND_NZ : DRCUML_COND_Z);
				}
				return true;
			case 10: case 11: // MOVZ, MOVN
				if (rd != 0)
				{
					// The whole 64-bit register is tested. Bit 0 of the function separates the
					// two: set for MOVN, which moves when rt is not zero.
					e8(b, DRCUML_OP_CMP, { r64(rt), IMM(0) });
					e8(b, DRCUML_OP_MOV, { r64(rd), r64(rs) }, (op & 1) ? DRCUML_COND_NZ : DRCUML_COND_Z);
				}
				return true;
			case 8: delay_slot_and_branch(cs, desc, 0); return true;    // JR
			case 9: delay_slot_and_branch(cs, desc, rd); return true;   // JALR
			case 12: exh(drc->exception[EXC_SYSCALL]); return true;
			case 13: exh(drc->exception[EXC_BREAK]); return true;
			case 15: return true;                                        // SYNC
			case 16: if (rd != 0) e8(b, DRCUML_OP_MOV, { r64(rd), r64(33) }); return true;   // MFHI
			case 17: e8(b, DRCUML_OP_MOV, { r64(33), r64(rs) }); return true;                // MTHI
			case 18: if (rd != 0) e8(b, DRCUML_OP_MOV, { r64(rd), r64(32) }); return true;   // MFLO
			case 19: e8(b, DRCUML_OP_MOV, { r64(32), r64(rs) }); return true;                // MTLO
			case 24: case 25:
				// I0 receives the low half of the product and I1 the high half. Each is
				// sign-extended on its own into LO and HI.
				e4(b, (op & 1) ? DRCUML_OP_MULU : DRCUML_OP_MULS, { I0, I1, r32(rs), r32(rt) });
				sext32(32, I0);
				sext32(33, I1);
				return true;
			case 26: case 27:
			{
				// Division by zero leaves HI and LO as they were.
				const uint32_t skip = cs.next_label++;
				e4(b, DRCUML_OP_CMP, { r32(rt), IMM(0) });
				jmp(b, skip, DRCUML_COND_Z);
				e4(b, (op & 1) ? DRCUML_OP_DIVU : DRCUML_OP_DIVS, { I0, I1, r32(rs), r32(rt) });
				sext32(32, I0);
				sext32(33, I1);
				label(b, skip);
				return true;
			}
			case 28: case 29:
				e8(b, (op & 1) ? DRCUML_OP_MULU : DRCUML_OP_MULS, { r64(32), r64(33), r64(rs), r64(rt) });
				return true;
			case 30: case 31:
			{
				const uint32_t skip = cs.next_label++;
				e8(b, DRCUML_OP_CMP, { r64(rt), IMM(0) });
				jmp(b, skip, DRCUML_COND_Z);
				// I0 is the quotient, for LO, and I1 the remainder, for HI.
				e8(b, (op & 1) ? DRCUML_OP_DIVU : DRCUML_OP_DIVS, { I0, I1, r64(rs), r64(rt) });
				e8(b, DRCUML_OP_MOV, { r64(32), I0 });
				e8(b, DRCUML_OP_MOV, { r64(33), I1 });
				label(b, skip);
				return true;
			}
			case 32: add32(DRCUML_OP_ADD, ovf); return true;
			case 33: add32(DRCUML_OP_ADD, false); return true;
			case 34: add32(DRCUML_OP_SUB, ovf); return true;
			case 35: add32(DRCUML_OP_SUB, false); return true;
			case 44: add64(DRCUML_OP_ADD, ovf); return true;
			case 45: add64(DRCUML_OP_ADD, false); return true;
			case 46: add64(DRCUML_OP_SUB, ovf); return true;
			case 47: add64(DRCUML_OP_SUB, false); return true;
			case 36: alu64(DRCUML_OP_AND); return true;
			case 37: alu64(DRCUML_OP_OR); return true;
			case 38: alu64(DRCUML_OP_XOR); return true;
			case 39:
				if (rd != 0)
				{
					e8(b, DRCUML_OP_OR, { I0, r64(rs), r64(rt) });
					// NOR is made of an OR followed by an XOR with all ones.
					e8(b, DRCUML_OP_XOR, { r64(rd), I0, IMM(~uint64_t(0)) });
				}
				return true;
			case 42: case 43:
				if (rd != 0)
				{
					// Both compares look at all 64 bits; SLTU, the odd function, takes the
					// unsigned condition.
					e8(b, DRCUML_OP_CMP, { r64(rs), r64(rt) });
					e8(b, DRCUML_OP_SET, { r64(rd) }, (op & 1) ? DRCUML_COND_B : DRCUML_COND_L);
				}
				return true;
			case 48: trap(DRCUML_COND_GE); return true;
			case 49: trap(DRCUML_COND_AE); return true;
			case 50: trap(DRCUML_COND_L); return true;
			case 51: trap(DRCUML_COND_B); return true;
			case 52: trap(DRCUML_COND_E); return true;
			case 54: trap(DRCUML_COND_NE); return true;
		}
		return false;
	}

	bool regimm(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rs = (op >> 21) & 31, rt = (op >> 16) & 31;
		const P simm = IMM(uint64_t(int64_t(int16_t(op))));
		auto trap = [&](uint8_t cond) {
			e8(b, DRCUML_OP_CMP, { r64(rs), simm });
			exh(drc->exception[EXC_TRAP], cond);
		};
		switch (rt)
		{
			case 0: case 2: case 16: case 18: // BLTZ(AL)(L)
			case 1: case 3: case 17: case 19: // BGEZ(AL)(L)
			{
				// Bit 4 of rt asks for the link and bit 0 selects the test for not negative. Bit
				// 1, the likely form, needs nothing here, because the description's skipslots
				// already tells whether the path not taken skips the slot.
				const bool link = (rt & 16) != 0, gez = (rt & 1) != 0;
				// The link is written whether or not the branch is taken.
				if (rs == 0)
				{
					// Register 0 is never negative, so the test is settled while translating: BGEZ
					// becomes an unconditional branch, and BLTZ emits no jump at all.
					if (link)
						e8(b, DRCUML_OP_MOV, { r64(31), IMM(uint64_t(int64_t(int32_t(desc->pc + 8)))) });
					if (gez)
						delay_slot_and_branch(cs, desc, 0);
					return true;
				}
				// Compared before the link is written, so that a branch on register 31 tests its
				// old value. The flags have to last through that move to the jump in conditional.
				e8(b, DRCUML_OP_CMP, { r64(rs), IMM(0) });
				if (link)
					e8(b, DRCUML_OP_MOV, { r64(31), IMM(uint64_t(int64_t(int32_t(desc->pc + 8)))) });
				conditional(cs, desc, gez ? DRCUML_COND_L : DRCUML_COND_GE);
				return true;
			}
			case 8: trap(DRCUML_COND_GE); return true;
			case 9: trap(DRCUML_COND_AE); return true;
			case 10: trap(DRCUML_COND_L); return true;
			case 11: trap(DRCUML_COND_B); return true;
			case 12: trap(DRCUML_COND_E); return true;
			case 14: trap(DRCUML_COND_NE); return true;
		}
		return false;
	}

	bool cop0(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rt = (op >> 16) & 31, rd = (op >> 11) & 31;
		// Kernel code needs no test. At other privileges Status bit 28 must be set, or the
		// coprocessor-unusable exception is raised for coprocessor 0. The privilege is part of the
		// block's mode, so the choice can be made while translating.
		if ((mode >> 1) != 0)
		{
			e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(0x10000000) });
			e4(b, DRCUML_OP_EXH, { H(drc->exception[EXC_BADCOP]), IMM(0) }, DRCUML_COND_Z);
		}
		// Count and Random come from the total of cycles, Compare and Status
		// arm the Count/Compare timer from it: the cycles run so far are
		// charged first (a move in a delay slot cannot leave the block)
		const bool in_slot = (desc->flags & DESCFLAG_IN_DELAY_SLOT) != 0;
		switch ((op >> 21) & 31)
		{
			case 0: case 1: // MFC0, DMFC0
				// Charges without leaving, since the register has still to be read; a negative
				// icount is noticed at a later update.
				if (rd == COP0_Count || rd == COP0_Random)
					cycle_update(cs, IMM(desc->pc), false);
				e4(b, DRCUML_OP_MOV, { MEM(&drc->arg0), IMM(rd) });
				callc(b, mips, cfunc_mfc0);
				if (rt != 0)
				{
					// Bit 21 marks the doubleword move, which takes all 64 bits. The word move
					// sign-extends the low half.
					if (op & (1 << 21))
						e8(b, DRCUML_OP_MOV, { r64(rt), MEM(&drc->cop0value) });
					else
						sext32(rt, MEM(&drc->cop0value));
				}
				return true;
			case 4: case 5: // MTC0, DMTC0
				if (op & (1 << 21))
					e8(b, DRCUML_OP_MOV, { MEM(&drc->cop0value), r64(rt) });
				else
					e8(b, DRCUML_OP_SEXT, { MEM(&drc->cop0value), r32(rt), IMM(DRCUML_SIZE_DWORD) });
				// An exit here comes before the write and names this instruction as PC, so the
				// move is carried out when execution resumes.
				if (rd == COP0_Count || rd == COP0_Compare || rd == COP0_Status)
					cycle_update(cs, IMM(desc->pc), !in_slot);
				e4(b, DRCUML_OP_MOV, { MEM(&drc->arg0), IMM(rd) });
				callc(b, mips, cfunc_mtc0);
				if (rd == COP0_Status)
					cs.check_interrupts = 1;
				if (rd == COP0_Cause)
					cs.check_soft_interrupts = 1;
				// an interrupt the write lets through is taken before the next instruction
				if ((rd == COP0_Status || rd == COP0_Cause) && !in_slot)
					cycle_update(cs, IMM(desc->pc + 4), true);
				return true;
			case 2: // CFC0
				if (rt != 0)
					sext32(rt, MEM(&mips->ccr[0][rd]));
				return true;
			case 6: // CTC0
				e8(b, DRCUML_OP_SEXT, { MEM(&mips->ccr[0][rd]), r32(rt), IMM(DRCUML_SIZE_DWORD) });
				return true;
			case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23:
			case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
				switch (op & 63)
				{
					case 1: callc(b, mips, cfunc_tlbr); return true;
					case 2: callc(b, mips, cfunc_tlbwi); return true;
					case 6: callc(b, mips, cfunc_tlbwr); return true;
					case 8: callc(b, mips, cfunc_tlbp); return true;
					case 24: // ERET
						callc(b, mips, cfunc_eret);
						// The return may uncover an interrupt that EXL was holding back, so the
						// check is made with the return address as PC. The jump then reads the
						// mode from memory, as cfunc_eret may have changed it.
						cs.check_interrupts = 1;
						cycle_update(cs, MEM(&drc->jump_destination), true);
						e4(b, DRCUML_OP_HASHJMP, { MEM(&drc->mode), MEM(&drc->jump_destination), H(drc->nocode) });
						return true;
					case 32: return true;   // WAIT
				}
				return false;
		}
		return false;
	}

	// Coprocessor 2, which these models do not have: the loads and stores
	// move cpr[2] whatever CU2 says, and every other instruction is reserved.
	bool cop2(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rt = (op >> 16) & 31;
		const bool wide = (op >> 26) == 54 || (op >> 26) == 62;
		switch (op >> 26)
		{
			case 18:
				exh(drc->exception[EXC_INVALIDOP]);
				return true;
			case 50: case 54:   // LWC2, LDC2
				address(op);
				e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->read64 : drc->read32)) });
				// A word load clears the upper half of the register, while a doubleword load fills
				// it.
				if (wide)
					e8(b, DRCUML_OP_MOV, { MEM(&mips->cpr[2][rt]), I0 });
				else
					e8(b, DRCUML_OP_AND, { MEM(&mips->cpr[2][rt]), I0, IMM(0xffffffff) });
				after_access(cs, desc);
				return true;
			case 58: case 62:   // SWC2, SDC2
				address(op);
				emit(b, DRCUML_OP_MOV, wide ? 8 : 4, { I1, MEM(&mips->cpr[2][rt]) });
				e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->write64 : drc->write32)) });
				after_access(cs, desc);
				return true;
		}
		return false;
	}

	// Floating-point register operands for the block's FR bit.
	P fpr32(int n) const
	{
		// With FR clear the registers are packed two to a 64-bit cell: f3 is 32-bit word 3, the
		// upper half of cell 1 on a little-endian host, and the double f2 is the whole of cell 1.
		// With FR set each register has its own cell. FR is part of the mode, so blocks for the
		// two layouts stay apart.
		if (mode & 1)
			return MEM(&mips->cpr[1][n]);
		return MEM(reinterpret_cast<uint32_t *>(&mips->cpr[1][0]) + n);
	}
	P fpr64(int n) const { return MEM(&mips->cpr[1][(mode & 1) ? n : n >> 1]); }
	P fpr(int n, bool dbl) const { return dbl ? fpr64(n) : fpr32(n); }
	P FCR31() const { return MEM(&mips->ccr[1][31]); }
	// The FCR31 bit of a condition-code field: FCC0 is bit 23, FCC1-FCC7 bits
	// 25-31; the MIPS III models have FCC0 alone and ignore the field.
	uint32_t fcc_bit(uint32_t cc) const { return (cc == 0 || mips->flavor <= MIPS3_TYPE_R4700) ? 23 : 24 + cc; }

	void cop1_usable()
	{
		// Status bit 29 enables coprocessor 1, and the parameter 1 ends up as the coprocessor
		// number in Cause. Without the option no test is emitted, and these instructions run
		// whatever the bit says.
		if (drc->options & MIPS3DRC_CHECK_COP1_USABLE)
		{
			e4(b, DRCUML_OP_TEST, { STATUS(mips), IMM(0x20000000) });
			e4(b, DRCUML_OP_EXH, { H(drc->exception[EXC_BADCOP]), IMM(1) }, DRCUML_COND_Z);
		}
	}

	// A conversion to an integer; NaN and out-of-range sources give the
	// largest positive integer and raise the invalid-operation flag. The
	// doubleword conversion into I0 comes first, so that the source is still
	// there when the destination is the same register; a word result is
	// valid when that doubleword fits (a double just below -2^31 may round
	// up to it), a doubleword one when it is not the minimum, or the source
	// is exactly -2^63.
	void to_int(compile_state &cs, P dst, P src, bool dbl, bool qword, uint32_t rounding)
	{
		emit(b, DRCUML_OP_FTOINT, dbl ? 8 : 4, { I0, src, IMM(DRCUML_SIZE_QWORD), IMM(rounding) });
		const uint32_t valid = cs.next_label++, done = cs.next_label++;
		if (qword)
		{
			e8(b, DRCUML_OP_CMP, { I0, IMM(0x8000000000000000ull) });
			jmp(b, valid, DRCUML_COND_NE);
			emit(b, DRCUML_OP_FCMP, dbl ? 8 : 4,
			     { src, MEM(dbl ? static_cast<const void *>(&drc->double_int64_min) : &drc->float_int64_min) });
			jmp(b, valid, DRCUML_COND_Z);
		}
		else
		{
			// Adding 2^31 moves the signed 32-bit range to 0 up to 2^32 - 1, so one unsigned
			// compare tests both ends: -5 becomes 0x7ffffffb and passes, 0x80000000 becomes
			// 0x100000000 and does not.
			e8(b, DRCUML_OP_ADD, { I1, I0, IMM(0x80000000u) });
			e8(b, DRCUML_OP_CMP, { I1, IMM(0x100000000ull) });
			jmp(b, valid, DRCUML_COND_B);
		}
		emit(b, DRCUML_OP_MOV, qword ? 8 : 4, { dst, IMM(qword ? 0x7fffffffffffffffull : 0x7fffffffu) });
		// 0x10040 is the invalid-operation cause, bit 16 of FCR31, together with its sticky flag,
		// bit 6.
		e4(b, DRCUML_OP_OR, { FCR31(), FCR31(), IMM(0x10040) });
		jmp(b, done);
		label(b, valid);
		emit(b, DRCUML_OP_MOV, qword ? 8 : 4, { dst, I0 });
		label(b, done);
	}

	bool cop1(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rt = (op >> 16) & 31, fs = (op >> 11) & 31, fd = (op >> 6) & 31, ft = rt;
		const bool dbl = (op >> 21) & 1;
		cop1_usable();
		const int rs = (op >> 21) & 31;
		// Below 16, rs selects a register move or a branch. From 16 up it is the operand format,
		// whose low bit was taken into dbl above.
		if (rs < 16)
			switch (rs)
			{
				case 0: if (rt != 0) sext32(rt, fpr32(fs)); return true;
				case 1: if (rt != 0) e8(b, DRCUML_OP_MOV, { r64(rt), fpr64(fs) }); return true;
				case 2:
					if (rt != 0)
						sext32(rt, MEM(&mips->ccr[1][fs]));
					return true;
				case 4: e4(b, DRCUML_OP_MOV, { fpr32(fs), r32(rt) }); return true;
				case 5: e8(b, DRCUML_OP_MOV, { fpr64(fs), r64(rt) }); return true;
				case 6:
					if (fs == 31)
					{
						const uint32_t same = cs.next_label++;
						// The XOR must come before FCR31 is overwritten, as it shows which bits
						// change. The rounding mode is set again only when one of the two low bits
						// did.
						e4(b, DRCUML_OP_XOR, { I0, FCR31(), r32(rt) });
						e8(b, DRCUML_OP_SEXT, { FCR31(), r32(rt), IMM(DRCUML_SIZE_DWORD) });
						e4(b, DRCUML_OP_TEST, { I0, IMM(3) });
						jmp(b, same, DRCUML_COND_Z);
						e4(b, DRCUML_OP_AND, { I0, FCR31(), IMM(3) });
						e4(b, DRCUML_OP_LOAD, { I0, MEM(drc->fpmode), I0, IMM(DRCUML_SIZE_BYTE) });
						e4(b, DRCUML_OP_SETFMOD, { I0 });
						label(b, same);
					}
					else
						e8(b, DRCUML_OP_SEXT, { MEM(&mips->ccr[1][fs]), r32(rt), IMM(DRCUML_SIZE_DWORD) });
					return true;
				case 8:
				{
					e4(b, DRCUML_OP_TEST, { FCR31(), IMM(1u << fcc_bit((op >> 18) & 7)) });
					// Bit 16 asks for a branch on true, which is skipped when the condition bit is
					// clear, hence Z.
					conditional(cs, desc, (op & 0x10000) ? DRCUML_COND_Z : DRCUML_COND_NZ);
					return true;
				}
				default: return false;
			}
		const uint8_t sz = dbl ? 8 : 4;
		switch (op & 63)
		{
			case 0: emit(b, DRCUML_OP_FADD, sz, { fpr(fd, dbl), fpr(fs, dbl), fpr(ft, dbl) }); return true;
			case 1: emit(b, DRCUML_OP_FSUB, sz, { fpr(fd, dbl), fpr(fs, dbl), fpr(ft, dbl) }); return true;
			case 2: emit(b, DRCUML_OP_FMUL, sz, { fpr(fd, dbl), fpr(fs, dbl), fpr(ft, dbl) }); return true;
			case 3: emit(b, DRCUML_OP_FDIV, sz, { fpr(fd, dbl), fpr(fs, dbl), fpr(ft, dbl) }); return true;
			case 4: emit(b, DRCUML_OP_FSQRT, sz, { fpr(fd, dbl), fpr(fs, dbl) }); return true;
			case 5: emit(b, DRCUML_OP_FABS, sz, { fpr(fd, dbl), fpr(fs, dbl) }); return true;
			case 6: emit(b, DRCUML_OP_FMOV, sz, { fpr(fd, dbl), fpr(fs, dbl) }); return true;
			case 7: emit(b, DRCUML_OP_FNEG, sz, { fpr(fd, dbl), fpr(fs, dbl) }); return true;
			// RECIP and RSQRT, which only the MIPS IV models decode
			case 21: emit(b, DRCUML_OP_FRECIP, sz, { fpr(fd, dbl), fpr(fs, dbl) }); return true;
			case 22: emit(b, DRCUML_OP_FRSQRT, sz, { fpr(fd, dbl), fpr(fs, dbl) }); return true;
			case 8: case 9: case 10: case 11:
			case 12: case 13: case 14: case 15:
			{
				static const uint32_t roundings[4] = { DRCUML_FMOD_ROUND, DRCUML_FMOD_TRUNC, DRCUML_FMOD_CEIL,
					                                   DRCUML_FMOD_FLOOR };
				// Functions 8-11 give a doubleword and 12-15 a word, and the low two bits choose
				// the rounding: 14 has 2 there and rounds up to a word.
				const bool qword = (op & 63) < 12;
				to_int(cs, qword ? fpr64(fd) : fpr32(fd), fpr(fs, dbl), dbl, qword, roundings[op & 3]);
				return true;
			}
			case 36: to_int(cs, fpr32(fd), fpr(fs, dbl), dbl, false, DRCUML_FMOD_DEFAULT); return true;
			case 37: to_int(cs, fpr64(fd), fpr(fs, dbl), dbl, true, DRCUML_FMOD_DEFAULT); return true;
			case 32: case 33:
			{
				const bool todbl = (op & 63) == 33;
				// Bit 23 marks an integer source, a doubleword when dbl is set and a word
				// otherwise. Without it the conversion is between the two float sizes, and the
				// source has the size the result has not.
				if (op & (1 << 23))
					emit(b, DRCUML_OP_FFRINT, todbl ? 8 : 4,
					     { fpr(fd, todbl), dbl ? fpr64(fs) : fpr32(fs), IMM(dbl ? DRCUML_SIZE_QWORD : DRCUML_SIZE_DWORD) });
				else
					emit(b, DRCUML_OP_FFRFLT, todbl ? 8 : 4,
					     { fpr(fd, todbl), fpr(fs, !todbl), IMM(todbl ? DRCUML_SIZE_DWORD : DRCUML_SIZE_QWORD) });
				return true;
			}
			case 17:
				e4(b, DRCUML_OP_TEST, { FCR31(), IMM(1u << fcc_bit((op >> 18) & 7)) });
				emit(b, DRCUML_OP_FMOV, sz, { fpr(fd, dbl), fpr(fs, dbl) }, (op & 0x10000) ? DRCUML_COND_NZ : DRCUML_COND_Z);
				return true;
			case 18: case 19:
				e8(b, DRCUML_OP_CMP, { r64(rt), IMM(0) });
				emit(b, DRCUML_OP_FMOV, sz, { fpr(fd, dbl), fpr(fs, dbl) }, (op & 1) ? DRCUML_COND_NZ : DRCUML_COND_Z);
				return true;
			case 48: case 56:
				// These two conditions are false for all operands, so clearing the condition bit
				// is enough and no compare is made.
				e4(b, DRCUML_OP_AND, { FCR31(), FCR31(), IMM(~(1u << fcc_bit((op >> 8) & 7))) });
				return true;
		}
		if ((op & 63) > 48)
		{
			const uint32_t bit = fcc_bit((op >> 8) & 7);
			emit(b, DRCUML_OP_FCMP, sz, { fpr(fs, dbl), fpr(ft, dbl) });
			// Conditions 1 to 7 are built from one or two flag tests. The odd ones also hold for
			// unordered operands and join their tests with OR; the even ones demand ordered
			// operands and use AND. Condition 4, ordered less than, is C and NU; condition 5 is U
			// or C.
			static const uint8_t first[8] = { 0, DRCUML_COND_U, DRCUML_COND_Z, DRCUML_COND_U, DRCUML_COND_C,
				                              DRCUML_COND_U, DRCUML_COND_BE, DRCUML_COND_U };
			static const uint8_t second[8] = { 0, 0, DRCUML_COND_NU, DRCUML_COND_Z, DRCUML_COND_NU,
				                               DRCUML_COND_C, DRCUML_COND_NU, DRCUML_COND_BE };
			const int k = op & 7;
			e4(b, DRCUML_OP_SET, { I0 }, first[k]);
			if (second[k] != 0)
			{
				e4(b, DRCUML_OP_SET, { I1 }, second[k]);
				e4(b, (k & 1) ? DRCUML_OP_OR : DRCUML_OP_AND, { I0, I0, I1 });
			}
			// I0 is 0 or 1. Rotating it by bit moves it to its place in FCR31, and the one-bit
			// mask leaves the other conditions as they were.
			e4(b, DRCUML_OP_ROLINS, { FCR31(), I0, IMM(bit), IMM(1u << bit) });
			return true;
		}
		return false;
	}

	void fp_load(compile_state &cs, const opcode_desc *desc, bool wide)
	{
		const uint32_t op = desc->opptr.w[0];
		address(op);
		e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->read64 : drc->read32)) });
		// The register is written after the accessor has returned, so a load that faults changes
		// nothing.
		emit(b, DRCUML_OP_MOV, wide ? 8 : 4, { wide ? fpr64((op >> 16) & 31) : fpr32((op >> 16) & 31), I0 });
		after_access(cs, desc);
	}
	void fp_store(compile_state &cs, const opcode_desc *desc, bool wide)
	{
		const uint32_t op = desc->opptr.w[0];
		address(op);
		emit(b, DRCUML_OP_MOV, wide ? 8 : 4, { I1, wide ? fpr64((op >> 16) & 31) : fpr32((op >> 16) & 31) });
		e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->write64 : drc->write32)) });
		after_access(cs, desc);
	}

	bool cop1x(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rs = (op >> 21) & 31, rt = (op >> 16) & 31, fs = (op >> 11) & 31, fd = (op >> 6) & 31, fr = rs;
		const P F0 = { DRCUML_PTYPE_FLOAT_REGISTER, DRCUML_REG_F0 };
		cop1_usable();
		auto indexed = [&](bool store, bool wide) {
			// The address is the 32-bit sum of two registers, with no offset. Loads name their
			// register in fd and stores in fs.
			e4(b, DRCUML_OP_ADD, { I0, r32(rs), r32(rt) });
			if (store)
			{
				emit(b, DRCUML_OP_MOV, wide ? 8 : 4, { I1, wide ? fpr64(fs) : fpr32(fs) });
				e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->write64 : drc->write32)) });
			}
			else
			{
				e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->read64 : drc->read32)) });
				emit(b, DRCUML_OP_MOV, wide ? 8 : 4, { wide ? fpr64(fd) : fpr32(fd), I0 });
			}
			after_access(cs, desc);
		};
		const bool dbl = op & 1;
		const uint8_t sz = dbl ? 8 : 4;
		switch (op & 63)
		{
			case 0: indexed(false, false); return true;
			case 1: indexed(false, true); return true;
			case 8: indexed(true, false); return true;
			case 9: indexed(true, true); return true;
			case 15: return true;   // PREFX
			case 32: case 33: case 40: case 41: case 48: case 49: case 56: case 57:
				// The product goes to F0 first, so fd may be the same register as fr or one of the
				// factors.
				emit(b, DRCUML_OP_FMUL, sz, { F0, fpr(fs, dbl), fpr(rt, dbl) });
				switch ((op >> 3) & 7)
				{
					case 4: emit(b, DRCUML_OP_FADD, sz, { fpr(fd, dbl), F0, fpr(fr, dbl) }); break;
					case 5: emit(b, DRCUML_OP_FSUB, sz, { fpr(fd, dbl), F0, fpr(fr, dbl) }); break;
					case 6:
						// NMADD negates the whole sum. NMSUB, in the default case, needs no
						// negation: it subtracts the product from fr.
						emit(b, DRCUML_OP_FADD, sz, { F0, F0, fpr(fr, dbl) });
						emit(b, DRCUML_OP_FNEG, sz, { fpr(fd, dbl), F0 });
						break;
					default: emit(b, DRCUML_OP_FSUB, sz, { fpr(fd, dbl), fpr(fr, dbl), F0 }); break;
				}
				return true;
		}
		return false;
	}

	// IDT R4650 MAD, MADU and MUL.
	bool op28(const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rs = (op >> 21) & 31, rt = (op >> 16) & 31, rd = (op >> 11) & 31;
		// On other models the false result turns the opcode into a reserved instruction.
		if (mips->flavor != MIPS3_TYPE_R4650)
			return false;
		switch (op & 31)
		{
			case 0: case 1:
				// Register 0 as a factor adds nothing to HI and LO, so no code is emitted.
				if (rs != 0 && rt != 0)
				{
					e4(b, (op & 1) ? DRCUML_OP_MULU : DRCUML_OP_MULS, { I0, I1, r32(rs), r32(rt) });
					// HI and LO together form a 64-bit sum that is added in 32-bit halves. ADDC
					// must come straight after ADD to take its carry: adding 1 to a LO of
					// 0xffffffff gives 0 and carries 1 into HI.
					e4(b, DRCUML_OP_ADD, { I0, I0, r32(32) });
					e4(b, DRCUML_OP_ADDC, { I1, I1, r32(33) });
					sext32(32, I0);
					sext32(33, I1);
				}
				return true;
			case 2:
				if (rd != 0)
				{
					e4(b, DRCUML_OP_MULS, { I0, I0, r32(rs), r32(rt) });
					sext32(rd, I0);
				}
				return true;
		}
		return false;
	}

	bool opcode(compile_state &cs, const opcode_desc *desc)
	{
		const uint32_t op = desc->opptr.w[0];
		const int rs = (op >> 21) & 31, rt = (op >> 16) & 31;
		const uint64_t simm = uint64_t(int64_t(int16_t(op))), uimm = op & 0xffff;
		const bool ovf = (drc->options & MIPS3DRC_CHECK_OVERFLOW) != 0;
		auto load = [&](drcuml_codehandle *const (&h)[3], int kind) {
			address(op);
			e4(b, DRCUML_OP_CALLH, { H(acc(h)) });
			// With rt = 0 the access has been made all the same, for its faults and side effects;
			// just the result is dropped. The kinds 0-2 sign-extend a byte, halfword or word, 3-5
			// clear the bits above it, and 6 takes all 64.
			if (rt != 0)
			{
				switch (kind)
				{
					case 0: e8(b, DRCUML_OP_SEXT, { r64(rt), I0, IMM(DRCUML_SIZE_BYTE) }); break;
					case 1: e8(b, DRCUML_OP_SEXT, { r64(rt), I0, IMM(DRCUML_SIZE_WORD) }); break;
					case 2: sext32(rt, I0); break;
					case 3: e8(b, DRCUML_OP_AND, { r64(rt), I0, IMM(0xff) }); break;
					case 4: e8(b, DRCUML_OP_AND, { r64(rt), I0, IMM(0xffff) }); break;
					case 5: e8(b, DRCUML_OP_AND, { r64(rt), I0, IMM(0xffffffff) }); break;
					default: e8(b, DRCUML_OP_MOV, { r64(rt), I0 }); break;
				}
			}
			// LL and LLD set the link after the load has gone through. SC and SCD test it, and
			// ERET clears it.
			if ((op >> 26) == 48 || (op >> 26) == 52)
				e4(b, DRCUML_OP_MOV, { MEM(&mips->llbit), IMM(1) });
			after_access(cs, desc);
		};
		auto store = [&](drcuml_codehandle *const (&h)[3], bool wide) {
			address(op);
			if (wide)
				e8(b, DRCUML_OP_MOV, { I1, r64(rt) });
			else
				e4(b, DRCUML_OP_MOV, { I1, r32(rt) });
			e4(b, DRCUML_OP_CALLH, { H(acc(h)) });
			after_access(cs, desc);
		};
		// Reads part of an aligned word or doubleword and merges it into rt. I1 becomes eight
		// times the byte offset; I2 masks first the bytes to read, then the bits of rt to replace.
		// Big-endian LWL at offset 1: the shift is 8, the read mask 0x00ffffff, and the word is
		// rotated left by 8 and inserted under 0xffffff00, so the low byte of rt survives.
		auto unaligned_load = [&](bool left, bool wide) {
			const uint8_t s = wide ? 8 : 4;
			const uint64_t ones = wide ? ~uint64_t(0) : 0xffffffffu;
			address(op);
			e4(b, DRCUML_OP_SHL, { I1, I0, IMM(3) });
			e4(b, DRCUML_OP_AND, { I0, I0, IMM(wide ? 0xfffffff8 : 0xfffffffc) });
			// When side and byte order do not match, the shift is counted from the other end of
			// the word: XOR with 24 turns 8 into 16.
			if (left != bool(mips->bigendian))
				e4(b, DRCUML_OP_XOR, { I1, I1, IMM(wide ? 56 : 24) });
			if (wide)
				e4(b, DRCUML_OP_AND, { I1, I1, IMM(63) });
			emit(b, left ? DRCUML_OP_SHR : DRCUML_OP_SHL, s, { I2, IMM(ones), I1 });
			e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->read64mask : drc->read32mask)) });
			if (rt != 0)
			{
				emit(b, left ? DRCUML_OP_SHL : DRCUML_OP_SHR, s, { I2, IMM(ones), I1 });
				// The right-hand forms move the data down, but the insert rotates left, so the
				// count becomes the width less I1.
				if (!left)
					e4(b, DRCUML_OP_SUB, { I1, IMM(wide ? 64 : 32), I1 });
				if (wide)
					e8(b, DRCUML_OP_ROLINS, { r64(rt), I0, I1, I2 });
				else
				{
					// The word form merges in I3 and then extends again, because the upper half of
					// rt must follow the new bit 31.
					e4(b, DRCUML_OP_MOV, { I3, r32(rt) });
					e4(b, DRCUML_OP_ROLINS, { I3, I0, I1, I2 });
					sext32(rt, I3);
				}
			}
			after_access(cs, desc);
		};
		// The storing counterpart, with the shift in I3 because I1 has to carry the data.
		// Big-endian SWL at offset 1: the shift is 8, the mask 0x00ffffff and the data rt >> 8, so
		// the upper three bytes of rt go to bytes 1-3. The masked accessor leaves byte 0 as it
		// was.
		auto unaligned_store = [&](bool left, bool wide) {
			const uint8_t s = wide ? 8 : 4;
			const uint64_t ones = wide ? ~uint64_t(0) : 0xffffffffu;
			address(op);
			e4(b, DRCUML_OP_SHL, { I3, I0, IMM(3) });
			e4(b, DRCUML_OP_AND, { I0, I0, IMM(wide ? 0xfffffff8 : 0xfffffffc) });
			emit(b, DRCUML_OP_MOV, s, { I1, wide ? r64(rt) : r32(rt) });
			if (left != bool(mips->bigendian))
				e4(b, DRCUML_OP_XOR, { I3, I3, IMM(wide ? 56 : 24) });
			if (wide)
				e4(b, DRCUML_OP_AND, { I3, I3, IMM(63) });
			emit(b, left ? DRCUML_OP_SHR : DRCUML_OP_SHL, s, { I2, IMM(ones), I3 });
			emit(b, left ? DRCUML_OP_SHR : DRCUML_OP_SHL, s, { I1, I1, I3 });
			e4(b, DRCUML_OP_CALLH, { H(acc(wide ? drc->write64mask : drc->write32mask)) });
			after_access(cs, desc);
		};
		switch (op >> 26)
		{
			case 0: return special(cs, desc);
			case 1: return regimm(cs, desc);
			case 2: delay_slot_and_branch(cs, desc, 0); return true;
			case 3: delay_slot_and_branch(cs, desc, 31); return true;
			// Opcodes 20 to 23 are the likely forms of 4 to 7 and share their code; they differ in
			// the skipslots of the description.
			case 4: case 20:
				e8(b, DRCUML_OP_CMP, { r64(rs), r64(rt) });
				conditional(cs, desc, DRCUML_COND_NZ);
				return true;
			case 5: case 21:
				e8(b, DRCUML_OP_CMP, { r64(rs), r64(rt) });
				conditional(cs, desc, DRCUML_COND_Z);
				return true;
			case 6: case 22:
				e8(b, DRCUML_OP_CMP, { r64(rs), IMM(0) });
				conditional(cs, desc, DRCUML_COND_G);
				return true;
			case 7: case 23:
				e8(b, DRCUML_OP_CMP, { r64(rs), IMM(0) });
				conditional(cs, desc, DRCUML_COND_LE);
				return true;
			case 8: case 9: // ADDI, ADDIU
				// Without the overflow option ADDI is translated just like ADDIU. The checked form
				// runs even when rt is 0, because it may raise the exception.
				if ((op >> 26) == 8 && ovf)
				{
					e4(b, DRCUML_OP_ADD, { I0, r32(rs), IMM(simm) });
					exh(drc->exception[EXC_OVERFLOW], DRCUML_COND_V);
					if (rt != 0)
						sext32(rt, I0);
				}
				else if (rt != 0)
				{
					e4(b, DRCUML_OP_ADD, { I0, r32(rs), IMM(simm) });
					sext32(rt, I0);
				}
				return true;
			case 24: case 25: // DADDI, DADDIU
				if ((op >> 26) == 24 && ovf)
				{
					e8(b, DRCUML_OP_ADD, { I0, r64(rs), IMM(simm) });
					exh(drc->exception[EXC_OVERFLOW], DRCUML_COND_V);
					if (rt != 0)
						e8(b, DRCUML_OP_MOV, { r64(rt), I0 });
				}
				else if (rt != 0)
					e8(b, DRCUML_OP_ADD, { r64(rt), r64(rs), IMM(simm) });
				return true;
			case 10: case 11:
				if (rt != 0)
				{
					// The immediate is sign-extended for the unsigned compare too, so 0xffff
					// stands for 2^64 - 1 there.
					e8(b, DRCUML_OP_CMP, { r64(rs), IMM(simm) });
					e8(b, DRCUML_OP_SET, { r64(rt) }, (op >> 26) == 11 ? DRCUML_COND_B : DRCUML_COND_L);
				}
				return true;
			case 12: if (rt != 0) e8(b, DRCUML_OP_AND, { r64(rt), r64(rs), IMM(uimm) }); return true;
			case 13: if (rt != 0) e8(b, DRCUML_OP_OR, { r64(rt), r64(rs), IMM(uimm) }); return true;
			case 14: if (rt != 0) e8(b, DRCUML_OP_XOR, { r64(rt), r64(rs), IMM(uimm) }); return true;
			case 15:
				// The 32-bit constant is sign-extended while translating: an immediate of 0x8000
				// becomes 0xffffffff80000000.
				if (rt != 0)
					e8(b, DRCUML_OP_MOV, { r64(rt), IMM(uint64_t(int64_t(int32_t(uimm << 16)))) });
				return true;
			case 16: return cop0(cs, desc);
			case 17: return cop1(cs, desc);
			case 18: case 50: case 54: case 58: case 62: return cop2(cs, desc);
			case 19: return cop1x(cs, desc);
			case 28: return op28(desc);
			case 49: fp_load(cs, desc, false); return true;
			case 53: fp_load(cs, desc, true); return true;
			case 57: fp_store(cs, desc, false); return true;
			case 61: fp_store(cs, desc, true); return true;
			case 32: load(drc->read8, 0); return true;
			case 33: load(drc->read16, 1); return true;
			case 35: load(drc->read32, 2); return true;
			case 36: load(drc->read8, 3); return true;
			case 37: load(drc->read16, 4); return true;
			case 39: load(drc->read32, 5); return true;
			case 55: load(drc->read64, 6); return true;
			case 48: load(drc->read32, 2); return true;   // LL
			case 52: load(drc->read64, 6); return true;   // LLD
			case 40: store(drc->write8, false); return true;
			case 41: store(drc->write16, false); return true;
			case 43: store(drc->write32, false); return true;
			case 63: store(drc->write64, true); return true;
			case 56: case 60: // SC, SCD
			{
				const uint32_t skip = cs.next_label++;
				// Without a link the address is not even formed, so a store that fails this way
				// cannot fault. llbit, 1 or 0, then becomes the result in rt.
				e4(b, DRCUML_OP_CMP, { MEM(&mips->llbit), IMM(0) });
				jmp(b, skip, DRCUML_COND_Z);
				address(op);
				if ((op >> 26) == 60)
					e8(b, DRCUML_OP_MOV, { I1, r64(rt) });
				else
					e4(b, DRCUML_OP_MOV, { I1, r32(rt) });
				e4(b, DRCUML_OP_CALLH, { H(acc((op >> 26) == 60 ? drc->write64 : drc->write32)) });
				label(b, skip);
				if (rt != 0)
					e8(b, DRCUML_OP_SEXT, { r64(rt), MEM(&mips->llbit), IMM(DRCUML_SIZE_DWORD) });
				after_access(cs, desc);
				return true;
			}
			case 34: unaligned_load(true, false); return true;
			case 38: unaligned_load(false, false); return true;
			case 26: unaligned_load(true, true); return true;
			case 27: unaligned_load(false, true); return true;
			case 42: unaligned_store(true, false); return true;
			case 46: unaligned_store(false, false); return true;
			case 44: unaligned_store(true, true); return true;
			case 45: unaligned_store(false, true); return true;
			// No caches are modelled, so both do nothing, and their addresses are not looked up.
			case 47: case 51: return true;   // CACHE, PREF
		}
		return false;
	}

	void sequence_instruction(compile_state &cs, const opcode_desc *desc)
	{
		// A slot's address less 3 is the address of its branch plus 1, the odd value that
		// static_generate_exception takes apart.
		const uint32_t mpc = (desc->flags & DESCFLAG_IN_DELAY_SLOT) ? desc->pc - 3 : desc->pc;
		e4(b, DRCUML_OP_MAPVAR, { MVAR(0), IMM(mpc) });
		cs.cycles += desc->cycles;
		// Opcode and pc must both match, so other code later loaded at that address is not charged
		// extra. The first match ends the search.
		for (const hotspot_entry &h : drc->hotspot)
			if (h.pc != 0 && h.pc == desc->pc && h.opcode == desc->opptr.w[0])
			{
				cs.cycles += h.cycles;
				break;
			}
		// M1 takes in this instruction before its code is emitted, so a fault inside it charges it
		// as well.
		e4(b, DRCUML_OP_MAPVAR, { MVAR(1), IMM(cs.cycles) });
		if (debugger_on(mips))
		{
			// The debugger may look at the CPU record at each instruction, so PC and mapped
			// registers are stored first.
			e4(b, DRCUML_OP_MOV, { MEM(&mips->pc), IMM(desc->pc) });
			save_mapped(b, mips);
			e4(b, DRCUML_OP_DEBUG, { IMM(desc->pc) });
		}
		if (desc->flags & DESCFLAG_UNMAPPED)
		{
			e4(b, DRCUML_OP_MOV, { MEM(&mips->pc), IMM(desc->pc) });
			save_mapped(b, mips);
			e4(b, DRCUML_OP_EXIT, { IMM(EXIT_UNMAPPED) });
		}
		// The word could not be fetched when the code was described. tlb_mismatch decides at run
		// time whether the page is there by now or the fault is due.
		if (desc->flags & DESCFLAG_PAGE_FAULT)
			exh(drc->tlb_mismatch);
		else if ((desc->flags & DESCFLAG_VALIDATE_TRANSLATION) && (desc->pc < 0x80000000 || desc->pc >= 0xc0000000))
		{
			// Outside kseg0 and kseg1 a mapping can change while compiled code stays. The entry
			// seen now is built into the code and compared with the table at run time; a
			// difference goes to tlb_mismatch. A page that cannot be fetched from now goes there
			// without a compare.
			const vtlb_entry *table = vtlb_table(mips->vtlb);
			const vtlb_entry seen = table[desc->pc >> 12];
			if (seen & 0x04)
			{
				e4(b, DRCUML_OP_LOAD, { I0, MEM(&table[desc->pc >> 12]), IMM(0), IMM(DRCUML_SIZE_DWORD) });
				e4(b, DRCUML_OP_CMP, { I0, IMM(seen) });
				exh(drc->tlb_mismatch, DRCUML_COND_NE);
			}
			else
				exh(drc->tlb_mismatch);
		}
		if (desc->flags & DESCFLAG_INVALID_OPCODE)
		{
			exh(drc->exception[EXC_INVALIDOP]);
			return;
		}
		// Such an instruction costs its cycles and updates the map variables, but has no code of
		// its own.
		if (desc->flags & DESCFLAG_VIRTUAL_NOOP)
			return;
		if (!opcode(cs, desc))
		{
			e4(b, DRCUML_OP_MOV, { MEM(&mips->pc), IMM(desc->pc) });
			e4(b, DRCUML_OP_MOV, { MEM(&drc->arg0), IMM(desc->opptr.w[0]) });
			callc(b, mips, cfunc_unimplemented_op);
			exh(drc->exception[EXC_INVALIDOP]);
		}
	}
};

// Emits a guard at the head of a sequence that compares memory with the words the code was
// compiled from. On a difference it raises nocode with the address of the head, which leads back
// to the C loop and to a new compile of that address.
void compile_sequence_check(translator &t, const opcode_desc *head, const opcode_desc *last)
{
	mips3_state *mips = t.mips;
	drcuml_block *b = t.b;
	// The word in a block of words the memory map reaches through handlers.
	auto code_word = [&](uint32_t physpc) -> const uint8_t * {
		for (uint32_t i = 0; i < t.drc->codewords_select; i++)
		{
			const fastram_entry &w = t.drc->codewords[i];
			if (physpc >= w.start && physpc <= w.end)
				return static_cast<const uint8_t *>(w.base) + ((physpc - w.start) & ~3u);
		}
		return nullptr;
	};
	// The word behind a physical address: RAM, ROM or such a block; null
	// where there is none.
	auto word_ptr = [&](uint32_t physpc) -> const uint8_t * {
		const uint8_t *w = code_word(physpc);
		return w != nullptr ? w : static_cast<const uint8_t *>(memory_get_read_ptr(mips->program, physpc));
	};
	// code in ROM never changes
	if (memory_get_write_ptr(mips->program, head->physpc) == nullptr && code_word(head->physpc) == nullptr)
		return;
	const uint32_t param = (head->flags & DESCFLAG_IN_DELAY_SLOT) ? head->pc - 3 : head->pc;
	// Each word compared as it was compiled (a sum misses words that change
	// places); words with nothing behind them (register blocks) are left.
	// Two words side by side in memory are one 64-bit compare, their
	// differences gathered in I0 and tested once at the end.
	const uint8_t *pending = nullptr;
	uint32_t pending_word = 0;
	bool gathered = false;
	auto flush_single = [&] {
		if (pending != nullptr)
		{
			e4(b, DRCUML_OP_CMP, { MEM(pending), IMM(pending_word) });
			e4(b, DRCUML_OP_EXH, { H(t.drc->nocode), IMM(param) }, DRCUML_COND_NE);
		}
		pending = nullptr;
	};
	// A word waits as pending until the next one is known. Of three adjacent words the first two
	// make a 64-bit compare and the third a single one. A word that does not follow the pending
	// one in host memory flushes it and waits in its place.
	auto check = [&](const opcode_desc *d) {
		const uint8_t *ptr = word_ptr(d->physpc);
		if ((d->flags & DESCFLAG_VIRTUAL_NOOP) || ptr == nullptr)
			return;
		if (pending == nullptr || ptr != pending + 4)
		{
			flush_single();
			pending = ptr;
			pending_word = d->opptr.w[0];
			return;
		}
		// The copy keeps the two words in memory order, so the constant matches a 64-bit load from
		// the address of the first.
		const uint32_t pair[2] = { pending_word, d->opptr.w[0] };
		uint64_t both;
		std::memcpy(&both, pair, sizeof(both));
		// The first difference goes straight into I0, later ones through I1 and an OR. I0 must
		// then stay untouched until the final test, which holds because flush_single compares
		// memory without using a register.
		const P into = gathered ? I1 : I0;
		e8(b, DRCUML_OP_LOAD, { into, MEM(pending), IMM(0), IMM(DRCUML_SIZE_QWORD) });
		e8(b, DRCUML_OP_XOR, { into, into, IMM(both) });
		if (gathered)
			e8(b, DRCUML_OP_OR, { I0, I0, I1 });
		gathered = true;
		pending = nullptr;
	};
	// Without the option just the first word is compared, so a change further into the sequence is
	// not noticed here.
	if (!(t.drc->options & MIPS3DRC_VERIFY_ALL_INSTRUCTIONS))
		check(head);
	else
		// every word of the sequence, its branches' delay slots among them
		for (const opcode_desc *d = head; d != nullptr && d != last->next; d = d->next)
		{
			check(d);
			for (const opcode_desc *slot = d->delay; slot != nullptr; slot = slot->next)
				check(slot);
		}
	// A last word without a partner is still pending at this point.
	flush_single();
	if (gathered)
	{
		e8(b, DRCUML_OP_CMP, { I0, IMM(0) });
		e4(b, DRCUML_OP_EXH, { H(t.drc->nocode), IMM(param) }, DRCUML_COND_NE);
	}
}

// Compiles the code described from mips->pc under the current mode. The description is made once.
// If the cache fills up, the block is abandoned, the cache flushed, and the same list translated
// again with fresh state.
void compile_block(mips3_state *mips)
{
	mips3drc_state *drc = drc_of(mips);
	const uint32_t pc = mips->pc;
	const int mode = int(drc->mode);
	const opcode_desc *list = drcfe_describe_code(drc->drcfe, pc);
	for (;;)
	{
		drcuml_block *block = drcuml_block_begin(drc->drcuml, 4096);
		try
		{
			translator t{ mips, drc, block, mode };
			compile_state cs = {};
			cs.next_label = 1;
			bool override = false;
			for (const opcode_desc *head = list; head != nullptr;)
			{
				const opcode_desc *last = head;
				// A sequence ends at the first instruction flagged as its end, or with the list.
				while (!(last->flags & DESCFLAG_END_SEQUENCE) && last->next != nullptr)
					last = last->next;
				const opcode_desc *following = last->next;
				if (override || !drcuml_hash_exists(drc->drcuml, mode, head->pc))
					e4(block, DRCUML_OP_HASH, { IMM(mode), IMM(head->pc) });
				else if (head == list)
				{
					// Code for the block's own address exists already, yet a compile was asked
					// for, so that code is taken as out of date. From here on the sequences of
					// this block are hashed anew, even where they have code.
					override = true;
					e4(block, DRCUML_OP_HASH, { IMM(mode), IMM(head->pc) });
				}
				else
				{
					// This later sequence has code already and is not translated twice. The label
					// is still needed, as a branch inside the block may aim at it.
					label(block, head->pc | 0x80000000);
					e4(block, DRCUML_OP_HASHJMP, { IMM(mode), IMM(head->pc), H(drc->nocode) });
					head = following;
					continue;
				}
				// A branch inside the block lands before the check, so a loop
				// that rewrites its own code sees the new code.
				if (head->flags & DESCFLAG_BRANCH_TARGET)
					label(block, head->pc | 0x80000000);
				compile_sequence_check(t, head, last);
				for (const opcode_desc *d = head; d != following; d = d->next)
					t.sequence_instruction(cs, d);
				// A sequence ending in a branch at 0x1000 goes on at 0x1004 when skipslots is 0,
				// running the slot as ordinary code, and at 0x1008 when it is 1.
				const uint32_t nextpc = (last->flags & DESCFLAG_RETURN_TO_START) ? pc
				                                                                  : last->pc + 4 * (last->skipslots + 1);
				t.cycle_update(cs, IMM(nextpc), true);
				// After such an instruction the mode may differ from the block's, so the jump
				// reads it from memory. Otherwise a jump is needed only when the next sequence in
				// the list does not start at nextpc.
				if (last->flags & MIPS3_DESC_EXPOSES_INTERRUPT)
					e4(block, DRCUML_OP_HASHJMP, { MEM(&drc->mode), IMM(nextpc), H(drc->nocode) });
				else if (following == nullptr || following->pc != nextpc)
					e4(block, DRCUML_OP_HASHJMP, { IMM(mode), IMM(nextpc), H(drc->nocode) });
				head = following;
			}
			drcuml_block_end(block);
			return;
		}
		catch (const drcuml_block_abort_error &)
		{
			flush_cache(mips);
		}
	}
}

/* ----- lifecycle ----- */

void mips3drc_init(uint32_t flavor, int bigendian, running_device *device, cpu_irq_callback irqcallback)
{
	static const drcfe_config feconfig = { 128, 512, 64, mips3_describe };
	// The size has room for the CPU record too, which is allocated from the cache next.
	const size_t bytes = 32 * 1024 * 1024 + sizeof(mips3_state);
	drc_cache *cache = drc_cache_alloc(bytes);
	if (cache == nullptr)
		fatal_error("Unable to allocate cache of size %d", int(bytes));
	// Allocating the record near the code lets generated code address it cheaply. The device's
	// token holds just the pointer.
	mips3_state *mips = static_cast<mips3_state *>(drc_cache_alloc_near(cache, sizeof(mips3_state)));
	*static_cast<mips3_state **>(device->token) = mips;
	std::memset(static_cast<void *>(mips), 0, sizeof(*mips));
	mips3com_init(mips, flavor, bigendian, device, irqcallback);

	mips3drc_state *drc = static_cast<mips3drc_state *>(drc_cache_alloc_near(cache, sizeof(mips3drc_state)));
	std::memset(static_cast<void *>(drc), 0, sizeof(*drc));
	// drc_of works from here on, so nothing before this line may use it.
	mips->impstate = drc;
	drc->cache = cache;

	drc->drcuml = drcuml_alloc(device, cache, 0, 8, 32, 2);
	if (drc->drcuml == nullptr)
		fatal_error("Error initializing the UML");
	drcuml_symbol_add(drc->drcuml, &mips->pc, sizeof(mips->pc), "pc");
	drcuml_symbol_add(drc->drcuml, &mips->icount, sizeof(mips->icount), "icount");
	char name[16];
	for (int n = 0; n < 32; n++)
	{
		std::snprintf(name, sizeof(name), "r%d", n);
		drcuml_symbol_add(drc->drcuml, &mips->r[n], 8, name);
		std::snprintf(name, sizeof(name), "f%d", n);
		drcuml_symbol_add(drc->drcuml, &mips->cpr[1][n], 8, name);
	}
	drcuml_symbol_add(drc->drcuml, &mips->r[MIPS3_LO_INDEX], 8, "lo");
	drcuml_symbol_add(drc->drcuml, &mips->r[MIPS3_HI_INDEX], 8, "hi");
	static const struct
	{
		int         reg;
		const char *name;
	} cop0names[] = {
		{ 0, "Index" },     { 1, "Random" },    { 2, "EntryLo0" }, { 3, "EntryLo1" }, { 4, "Context" },
		{ 5, "PageMask" },  { 6, "Wired" },     { 8, "BadVAddr" }, { 9, "Count" },    { 10, "EntryHi" },
		{ 11, "Compare" },  { 12, "Status" },   { 13, "Cause" },   { 14, "EPC" },     { 15, "PRId" },
		{ 16, "Config" },   { 17, "LLAddr" },   { 20, "XContext" }, { 26, "ECC" },    { 27, "CacheErr" },
		{ 28, "TagLo" },    { 29, "TagHi" },    { 30, "ErrorPC" },
	};
	for (const auto &c : cop0names)
		drcuml_symbol_add(drc->drcuml, &mips->cpr[0][c.reg], 8, c.name);
	drcuml_symbol_add(drc->drcuml, &mips->ccr[1][31], 8, "fcr31");
	drcuml_symbol_add(drc->drcuml, &drc->mode, sizeof(drc->mode), "mode");
	drcuml_symbol_add(drc->drcuml, &drc->arg0, sizeof(drc->arg0), "arg0");
	drcuml_symbol_add(drc->drcuml, &drc->arg1, sizeof(drc->arg1), "arg1");
	drcuml_symbol_add(drc->drcuml, &drc->numcycles, sizeof(drc->numcycles), "numcycles");
	drcuml_symbol_add(drc->drcuml, drc->fpmode, sizeof(drc->fpmode), "fpmode");

	drc->drcfe = drcfe_init(device, &feconfig, mips);
	// Indexed by the rounding field of FCR31: 0 nearest, 1 toward zero, 2 up, 3 down.
	static const uint8_t fpmode_source[4] = { DRCUML_FMOD_ROUND, DRCUML_FMOD_TRUNC, DRCUML_FMOD_CEIL, DRCUML_FMOD_FLOOR };
	std::memcpy(drc->fpmode, fpmode_source, sizeof(fpmode_source));
	drc->float_int64_min = -9223372036854775808.0f;
	drc->double_int64_min = -9223372036854775808.0;

	drc->regmap[0] = drc->regmaplo[0] = IMM(0);
	// All registers start out as memory cells; the loop below moves up to three of them into UML
	// registers.
	for (int n = 1; n < 34; n++)
		drc->regmap[n] = drc->regmaplo[n] = MEM(&mips->r[n]);
	drcbe_info beinfo = {};
	drcuml_get_backend_info(drc->drcuml, &beinfo);
	// Guest registers 2 to 4 go to I4 to I6, as far as the back end has host registers for them.
	// With 6 direct registers, 2 and 3 are mapped (6 > 4 and 6 > 5), while 4 stays in memory
	// because 6 > 6 fails.
	for (int n = 2; n <= 4; n++)
		if (beinfo.direct_iregs > n + 2)
			drc->regmap[n] = drc->regmaplo[n] = IREG(n + 2);
	// Leaves the fixed subroutines to the first execute, so options and ranges added between init
	// and that run are taken into account.
	drc->cache_dirty = 1;
	state_register_postload_callback(device->machine, postload, mips);
}

void mips3drc_reset(running_device *device)
{
	mips3_state *mips = state_of(device);
	mips3com_reset(mips);
	// Mode 0 is kernel privilege with FR clear. The flush itself waits for the next execute.
	drc_of(mips)->mode = 0;
	drc_of(mips)->cache_dirty = 1;
}

void mips3drc_exit(running_device *device)
{
	mips3_state *mips = state_of(device);
	mips3drc_state *drc = drc_of(mips);
	// Both records lie in the cache, so its pointer is copied out first and the cache released
	// last, after the parts that still use them.
	drc_cache *cache = drc->cache;
	mips3com_exit(mips);
	drcfe_exit(drc->drcfe);
	drcuml_free(drc->drcuml);
	drc_cache_release(cache);
}

int32_t mips3drc_execute(running_device *device, int32_t cycles)
{
	mips3_state *mips = state_of(device);
	mips3drc_state *drc = drc_of(mips);
	// Init, reset and a loaded state merely set the flag. The flush is done here, before generated
	// code is entered.
	if (drc->cache_dirty)
		flush_cache(mips);
	drc->cache_dirty = 0;
	mips->icount = cycles;
	for (;;)
	{
		// Each turn enters generated code afresh at the entry point, which finds its way by
		// mips->pc and the mode. The exit code tells what has to be done before the next turn.
		const int code = drcuml_execute(drc->drcuml, drc->entry);
		if (code == int(EXIT_OUT_OF_CYCLES))
			break;
		if (code == int(EXIT_MISSING_CODE))
		{
			// An address off a word cannot be compiled. The address error moves PC to the vector,
			// and the next turn goes on there.
			if (mips->pc & 3)
				fetch_address_error(mips);
			else
				compile_block(mips);
		}
		else if (code == int(EXIT_UNMAPPED))
			fatal_error("Attempted to execute unmapped code at PC=%08X\n", mips->pc);
		else if (code == int(EXIT_RESET_CACHE))
			flush_cache(mips);
	}
	// A run may overshoot, as a block is charged in lumps: asked for 1000 cycles and ending with
	// icount at -3, it reports 1003.
	return cycles - mips->icount;
}

void mips3drc_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	mips3com_set_info(state_of(device), state, info);
}
uint32_t mips3drc_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	return mips3com_disassemble(state_of(device), buffer, pc, oprom);
}
int mips3drc_translate(running_device *device, int space, int intention, offs_t *address)
{
	return mips3com_translate(state_of(device), space, intention, address);
}

// Model and byte order are template constants, so that the plain function pointer given out as the
// init entry carries them.
template <uint32_t FLAVOR, int BIG>
void model_init(running_device *device, cpu_irq_callback irqcallback)
{
	mips3drc_init(FLAVOR, BIG, device, irqcallback);
}

template <uint32_t FLAVOR, int BIG>
void model_get_info(running_device *device, uint32_t state, cpuinfo *info, const char *name)
{
	switch (state)
	{
		// These answers depend on the template constants and the name alone, so they are given
		// before the device is looked at.
		case DEVICE_INFO_ENDIANNESS: info->i = BIG ? ENDIANNESS_BIG : ENDIANNESS_LITTLE; return;
		case DEVICE_INFO_NAME: std::strcpy(info->s, name); return;
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(model_init<FLAVOR, BIG>); return;
		default: break;
	}
	// Questions may come with no device, or before init has filled the token. The pointer is then
	// null, which mips3com_get_info accepts for its static answers.
	mips3_state *mips = (device != nullptr && device->token != nullptr) ? state_of(device) : nullptr;
	switch (state)
	{
		// The device's context is one pointer; the record it points to lives in the code cache.
		case CPUINFO_CONTEXT_SIZE: info->i = sizeof(mips3_state *); break;
		case CPUINFO_FCT_SET_INFO: info->f = reinterpret_cast<genf>(mips3drc_set_info); break;
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(mips3drc_reset); break;
		case CPUINFO_FCT_EXIT: info->f = reinterpret_cast<genf>(mips3drc_exit); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(mips3drc_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(mips3drc_disassemble); break;
		case CPUINFO_FCT_TRANSLATE: info->f = reinterpret_cast<genf>(mips3drc_translate); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/cpu/mips/mips3drc.cpp"); break;
		case CPUINFO_REGISTER + REG_GENPCBASE: break;
		default: mips3com_get_info(mips, state, info); break;
	}
}

} // namespace

mips3_state *mips3drc_state_of(running_device *device) { return state_of(device); }

void mips3drc_set_options(running_device *device, uint32_t options)
{
	// Replaces the whole set of options. They are read during translation, so blocks already
	// compiled keep the old choice until they are compiled again.
	drc_of(state_of(device))->options = options;
}

void mips3drc_add_fastram(running_device *device, uint32_t start, uint32_t end, uint8_t readonly, void *base)
{
	mips3drc_state *drc = drc_of(state_of(device));
	// Four ranges fit, and further calls are ignored. The ranges are built into the accessors at a
	// flush, so one added after the first execute waits for the next flush, which this function
	// does not ask for. Earlier ranges are tested first.
	if (drc->fastram_select < 4)
		drc->fastram[drc->fastram_select++] = { start, end, readonly, base };
}

void mips3drc_add_code_words(running_device *device, uint32_t start, uint32_t end, void *base)
{
	mips3drc_state *drc = drc_of(state_of(device));
	// Two blocks fit, and further calls are ignored. compile_sequence_check reads them to find the
	// host copy of a code word, and looks here before it asks the memory system.
	if (drc->codewords_select < 2)
		drc->codewords[drc->codewords_select++] = { start, end, 0, base };
}

void mips3drc_add_hotspot(running_device *device, uint32_t pc, uint32_t opcode, uint32_t cycles)
{
	mips3drc_state *drc = drc_of(state_of(device));
	// Sixteen entries fit, and further calls are ignored. They take effect as code is translated,
	// and a pc of 0 matches nothing, since it marks a free slot.
	if (drc->hotspot_select < 16)
		drc->hotspot[drc->hotspot_select++] = { pc, opcode, cycles };
}

// Each use defines one model's information function, binding model number, byte order and name to
// the shared template.
#define MIPS3_MODEL(fn, flavor, big, name) \
	void fn(const device_config *, running_device *device, uint32_t state, cpuinfo *info) \
	{ \
		model_get_info<flavor, big>(device, state, info, name); \
	}
// The VR4310 entries reuse the VR4300 model number and differ from it in name alone.
MIPS3_MODEL(vr4300be_get_info, MIPS3_TYPE_VR4300, 1, "VR4300 (big)")
MIPS3_MODEL(vr4300le_get_info, MIPS3_TYPE_VR4300, 0, "VR4300 (little)")
MIPS3_MODEL(vr4310be_get_info, MIPS3_TYPE_VR4300, 1, "VR4310 (big)")
MIPS3_MODEL(vr4310le_get_info, MIPS3_TYPE_VR4300, 0, "VR4310 (little)")
MIPS3_MODEL(r4600be_get_info, MIPS3_TYPE_R4600, 1, "R4600 (big)")
MIPS3_MODEL(r4600le_get_info, MIPS3_TYPE_R4600, 0, "R4600 (little)")
MIPS3_MODEL(r4650be_get_info, MIPS3_TYPE_R4650, 1, "IDT R4650 (big)")
MIPS3_MODEL(r4650le_get_info, MIPS3_TYPE_R4650, 0, "IDT R4650 (little)")
MIPS3_MODEL(r4700be_get_info, MIPS3_TYPE_R4700, 1, "R4700 (big)")
MIPS3_MODEL(r4700le_get_info, MIPS3_TYPE_R4700, 0, "R4700 (little)")
MIPS3_MODEL(r5000be_get_info, MIPS3_TYPE_R5000, 1, "R5000 (big)")
MIPS3_MODEL(r5000le_get_info, MIPS3_TYPE_R5000, 0, "R5000 (little)")
MIPS3_MODEL(qed5271be_get_info, MIPS3_TYPE_QED5271, 1, "QED5271 (big)")
MIPS3_MODEL(qed5271le_get_info, MIPS3_TYPE_QED5271, 0, "QED5271 (little)")
MIPS3_MODEL(rm7000be_get_info, MIPS3_TYPE_RM7000, 1, "RM7000 (big)")
MIPS3_MODEL(rm7000le_get_info, MIPS3_TYPE_RM7000, 0, "RM7000 (little)")
