// rspdrc.cpp - the RSP recompiling core: the device interface and execute
// loop, the fixed code of the cache (entry, missing-code and out-of-cycles
// handlers, the data-memory accessors) and the block compiler.
//
// The state record and its recompiler side record live in the near region
// of the core's code cache, so generated code reaches their fields with
// short addressing; the device's token holds the state's address. Scalar
// registers stay in the state record: nothing is loaded or saved around
// calls, exits or debugger stops. Every vector instruction, vector load and
// store is a call of a C routine that decodes the op word from the state's
// op field, every COP0 move one that takes arg0 and arg1; before each call
// of a routine that can log or fail the generated code stores the
// instruction's address in ppc, so that what it reports names the
// instruction. The routines that never report, throw or use
// floating point are declared plain to the UML, so the native back end
// calls them without its shim.
//
// Scalar loads and stores of bytes and of aligned halfwords and words go to
// DMEM in line. Unaligned halfword and word accesses call an accessor,
// which reads and writes the two DMEM words they touch with two 32-bit
// accesses, the second at (address + 4) AND 0xFFC, so an access at
// 0xFFD-0xFFF takes its trailing bytes from the start of DMEM and never
// reaches past it.
#include "emu/cpu/rsp/rspdrc.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/drccache.h"
#include "emu/cpu/drcfe.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/rsp/rspcore.h"
#include "emu/cpu/rsp/rspdasm.h"
#include "emu/cpu/rsp/rspfe.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

/* ----- UML operands and appending ----- */

typedef drcuml_parameter P;
inline P IMM(uint64_t v) { return { DRCUML_PTYPE_IMMEDIATE, v }; }
inline P IREG(int n) { return { DRCUML_PTYPE_INT_REGISTER, uint64_t(DRCUML_REG_I0 + n) }; }
inline P MEM(const void *p) { return { DRCUML_PTYPE_MEMORY, uint64_t(uintptr_t(p)) }; }
inline P MVAR(int n) { return { DRCUML_PTYPE_MAPVAR, uint64_t(DRCUML_MAPVAR_M0 + n) }; }
inline P H(drcuml_codehandle *h) { return MEM(h); }
inline P CFUNC(rsp_cfunc f) { return MEM(reinterpret_cast<const void *>(f)); }

// A 32-bit instruction.
inline void U(drcuml_block *block, uint32_t op, std::initializer_list<P> params, uint8_t cond = DRCUML_COND_ALWAYS)
{
	drcuml_block_append(block, op, 4, cond, params);
}
// A 64-bit one.
inline void D(drcuml_block *block, uint32_t op, std::initializer_list<P> params)
{
	drcuml_block_append(block, op, 8, DRCUML_COND_ALWAYS, params);
}

// The byte-indexed access size of load and store (scale 1).
constexpr uint64_t BYTE = DRCUML_SIZE_BYTE, WORD = DRCUML_SIZE_WORD, DWORD = DRCUML_SIZE_DWORD;

constexpr uint32_t EXIT_OUT_OF_CYCLES = 0, EXIT_MISSING_CODE = 1, EXIT_UNMAPPED = 2, EXIT_RESET_CACHE = 3;

// 32 MiB of code and room for the state record.
constexpr size_t CACHE_SIZE = 33555224;

// Labels of RSP addresses; numbered labels count up from 0 below them.
constexpr uint32_t PC_LABEL = 0x80000000;

struct compiler_state
{
	uint32_t cycles;   // counted, not yet deducted from icount
	uint32_t spare;
	uint32_t labelnum; // next free numbered label
};

rsp_state *state_of(running_device *device) { return *static_cast<rsp_state **>(cpu_get_context(device)); }

inline P R(const rsp_state *rsp, uint32_t n) { return rsp->drc->regmap[n & 31]; }

bool debugger_enabled(const rsp_state *rsp)
{
	return (rsp->device->machine->debug_flags & DEBUG_FLAG_ENABLED) != 0;
}

/* ----- C routines of generated code ----- */

// Registers 16-31 do not exist: a move to one is logged and writes nothing,
// a move from one is logged and leaves its destination as it was.
void set_cop0_reg(rsp_state *rsp)
{
	const uint32_t reg = rsp->drc->arg0, data = rsp->drc->arg1;
	if (reg < 8)
		rsp->config->sp_reg_w(rsp->device, int(reg), data, 0);
	else if (reg < 16)
		rsp->config->dp_reg_w(rsp->device, int(reg - 8), data, 0);
	else
		rsp_log_once(rsp, "RSP: set_cop0_reg: %u, %08X\n", reg, data);
}

void cfunc_get_cop0_reg(rsp_state *rsp)
{
	const uint32_t reg = rsp->drc->arg0, dest = rsp->drc->arg1;
	if (reg < 8)
	{
		if (dest != 0)
			rsp->r[dest] = rsp->config->sp_reg_r(rsp->device, int(reg), 0);
	}
	else if (reg < 16)
	{
		if (dest != 0)
			rsp->r[dest] = rsp->config->dp_reg_r(rsp->device, int(reg - 8), 0);
	}
	else
		rsp_log_once(rsp, "RSP: cfunc_get_cop0_reg: %u\n", reg);
}

void cfunc_sp_set_status(rsp_state *rsp) { rsp->config->sp_set_status(rsp->device, rsp->drc->arg0); }

/* ----- fixed code ----- */

drcuml_codehandle *alloc_handle(rsp_state *rsp, drcuml_codehandle **slot, const char *name)
{
	if (*slot == nullptr)
		*slot = drcuml_handle_alloc(rsp->drc->drcuml, name);
	return *slot;
}

// One piece in a block of its own; a full cache is fatal here.
template<class F>
void static_block(rsp_state *rsp, uint32_t size, const char *generator, F body)
{
	drcuml_block *block = drcuml_block_begin(rsp->drc->drcuml, size);
	try
	{
		body(block);
		drcuml_block_end(block);
	}
	catch (const drcuml_block_abort_error &)
	{
		throw emu_fatalerror("Unrecoverable error in %s", generator);
	}
}

void static_generate_entry_point(rsp_state *rsp)
{
	rsp_drc_state *drc = rsp->drc;
	alloc_handle(rsp, &drc->nocode, "nocode");
	alloc_handle(rsp, &drc->entry, "entry");
	static_block(rsp, 20, "static_generate_entry_point", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(drc->entry) });
		// no floating point here: the host's own rounding mode, so that the
		// back end need not switch modes around each call of a C routine
		U(block, DRCUML_OP_SETFMOD, { IMM(DRCUML_FMOD_ROUND) });
		U(block, DRCUML_OP_HASHJMP, { IMM(0), MEM(&rsp->pc), H(drc->nocode) });
	});
}

// getexp is the PC at which execution resumes.
void static_generate_exit(rsp_state *rsp, drcuml_codehandle **slot, const char *name, uint32_t code,
                          const char *generator)
{
	alloc_handle(rsp, slot, name);
	static_block(rsp, 10, generator, [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(*slot) });
		U(block, DRCUML_OP_GETEXP, { IREG(0) });
		U(block, DRCUML_OP_MOV, { MEM(&rsp->pc), IREG(0) });
		U(block, DRCUML_OP_EXIT, { IMM(code) });
	});
}

// i0 <- the 64 bits of the DMEM word at aligned address i0 (low half) and
// of the next word, wrapped at 4 KB (high half); the next word's address
// is left in addr1. Clobbers temp.
void emit_load_word_pair(drcuml_block *block, uint8_t *dmem, int dest, int addr0, int addr1, int temp)
{
	D(block, DRCUML_OP_ADD, { IREG(addr1), IREG(addr0), IMM(4) });
	D(block, DRCUML_OP_AND, { IREG(addr1), IREG(addr1), IMM(0xffc) });
	D(block, DRCUML_OP_LOAD, { IREG(temp), MEM(dmem), IREG(addr1), IMM(DWORD) });
	D(block, DRCUML_OP_LOAD, { IREG(dest), MEM(dmem), IREG(addr0), IMM(DWORD) });
	D(block, DRCUML_OP_SHL, { IREG(temp), IREG(temp), IMM(32) });
	D(block, DRCUML_OP_OR, { IREG(dest), IREG(dest), IREG(temp) });
}

// shift <- (i0 AND 3) x 8 + bias, modulo 64; i0 <- i0 AND 0xFFC.
void emit_unaligned_split(drcuml_block *block, int shift, uint64_t bias)
{
	D(block, DRCUML_OP_AND, { IREG(shift), IREG(0), IMM(3) });
	D(block, DRCUML_OP_SHL, { IREG(shift), IREG(shift), IMM(3) });
	if (bias != 0)
	{
		D(block, DRCUML_OP_ADD, { IREG(shift), IREG(shift), IMM(bias) });
		D(block, DRCUML_OP_AND, { IREG(shift), IREG(shift), IMM(63) });
	}
	D(block, DRCUML_OP_AND, { IREG(0), IREG(0), IMM(0xffc) });
}

// The access at RSP byte address i0 (a written value in i1, a read one left
// in i0) where it is a byte or aligned; a halfword or word at another
// alignment jumps to label unaligned instead.
void emit_aligned_access(drcuml_block *block, uint8_t *dmem, int size, bool iswrite, uint32_t unaligned)
{
	if (size != 1)
	{
		U(block, DRCUML_OP_TEST, { IREG(0), IMM(size == 2 ? 1 : 3) });
		U(block, DRCUML_OP_JMP, { IMM(unaligned) }, DRCUML_COND_NZ);
	}
	if (size != 4)
		U(block, DRCUML_OP_XOR, { IREG(0), IREG(0), IMM(size == 1 ? 3 : 2) });
	U(block, DRCUML_OP_AND, { IREG(0), IREG(0), IMM(0xfff) });
	const uint64_t esize = size == 1 ? BYTE : size == 2 ? WORD : DWORD;
	if (iswrite)
		U(block, DRCUML_OP_STORE, { MEM(dmem), IREG(0), IREG(1), IMM(esize) });
	else
		U(block, DRCUML_OP_LOAD, { IREG(0), MEM(dmem), IREG(0), IMM(esize) });
}

// The accessors: the RSP byte address in i0, a written value in i1; reads
// return in i0. Halfwords and words at other alignments go through the two
// words they touch (the rotates as 64-bit values, big-endian data).
void static_generate_memory_accessor(rsp_state *rsp, int size, bool iswrite, const char *name,
                                     drcuml_codehandle **slot)
{
	uint8_t *const dmem = rsp->drc->codedmem;
	alloc_handle(rsp, slot, name);
	static_block(rsp, 1024, "static_generate_exception", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(*slot) });
		emit_aligned_access(block, dmem, size, iswrite, 1);
		U(block, DRCUML_OP_RET, {});
		if (size == 1)
			return;
		// unaligned
		U(block, DRCUML_OP_LABEL, { IMM(1) });
		const uint64_t bias = size == 2 ? 48 : 0;
		if (!iswrite)
		{
			emit_unaligned_split(block, 1, bias);
			emit_load_word_pair(block, dmem, 0, 0, 2, 3);
			if (size == 2)
				D(block, DRCUML_OP_ROLAND, { IREG(0), IREG(0), IREG(1), IMM(0xffff) });
			else
				D(block, DRCUML_OP_ROL, { IREG(0), IREG(0), IREG(1) });
		}
		else
		{
			emit_unaligned_split(block, 2, bias);
			emit_load_word_pair(block, dmem, 3, 0, 4, 5);
			D(block, DRCUML_OP_AND, { IREG(1), IREG(1), IMM(size == 2 ? 0xffff : 0xffffffff) });
			D(block, DRCUML_OP_ROLAND,
			  { IREG(3), IREG(3), IREG(2), IMM(size == 2 ? 0xffffffffffff0000ull : 0xffffffff00000000ull) });
			D(block, DRCUML_OP_OR, { IREG(1), IREG(1), IREG(3) });
			D(block, DRCUML_OP_ROR, { IREG(1), IREG(1), IREG(2) });
			U(block, DRCUML_OP_STORE, { MEM(dmem), IREG(0), IREG(1), IMM(DWORD) });
			D(block, DRCUML_OP_SHR, { IREG(1), IREG(1), IMM(32) });
			U(block, DRCUML_OP_STORE, { MEM(dmem), IREG(4), IREG(1), IMM(DWORD) });
		}
		U(block, DRCUML_OP_RET, {});
	});
}

// Empties the cache and generates the fixed code again.
void code_flush_cache(rsp_state *rsp)
{
	rsp_drc_state *drc = rsp->drc;
	drcuml_reset(drc->drcuml);
	std::memset(drc->compiled, 0, sizeof(drc->compiled));
	drc->codedmem = drc->dmem;
	static_generate_entry_point(rsp);
	static_generate_exit(rsp, &drc->nocode, "nocode", EXIT_MISSING_CODE, "static_generate_nocode_handler");
	static_generate_exit(rsp, &drc->out_of_cycles, "out_of_cycles", EXIT_OUT_OF_CYCLES,
	                     "static_generate_out_of_cycles");
	static_generate_memory_accessor(rsp, 1, false, "read8", &drc->read8);
	static_generate_memory_accessor(rsp, 1, true, "write8", &drc->write8);
	static_generate_memory_accessor(rsp, 2, false, "read16", &drc->read16);
	static_generate_memory_accessor(rsp, 2, true, "write16", &drc->write16);
	static_generate_memory_accessor(rsp, 4, false, "read32", &drc->read32);
	static_generate_memory_accessor(rsp, 4, true, "write32", &drc->write32);
}

/* ----- instruction generation ----- */

void generate_sequence_instruction(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc);

inline uint32_t simm(uint32_t op) { return uint32_t(int32_t(int16_t(op & 0xffff))); }

// ppc names the instruction for a routine that may report it (and for the
// debugger), then op <- the op word and the call.
void emit_call(rsp_state *rsp, drcuml_block *block, const opcode_desc *desc, rsp_cfunc f)
{
	if (rsp_cfunc_reports(f) || debugger_enabled(rsp))
		U(block, DRCUML_OP_MOV, { MEM(&rsp->ppc), IMM(desc->pc) });
	U(block, DRCUML_OP_MOV, { MEM(&rsp->op), IMM(desc->opptr.w[0]) });
	U(block, DRCUML_OP_CALLC, { CFUNC(f), MEM(rsp) });
}

void generate_update_cycles(rsp_state *rsp, drcuml_block *block, compiler_state *cs, P resume)
{
	if (cs->cycles != 0)
	{
		U(block, DRCUML_OP_SUB, { MEM(&rsp->icount), MEM(&rsp->icount), MVAR(1) });
		U(block, DRCUML_OP_MAPVAR, { MVAR(1), IMM(0) });
		U(block, DRCUML_OP_EXH, { H(rsp->drc->out_of_cycles), resume }, DRCUML_COND_S);
	}
	cs->cycles = 0;
}

// A register jump's target is taken before the delay slot, which may change
// the register; the link is written before it too. The slot is generated on
// a copy of the compiler state, so the fall-through path counts it again
// where it follows as the next instruction.
void generate_delay_slot_and_branch(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc,
                                    uint32_t linkreg)
{
	rsp_drc_state *drc = rsp->drc;
	compiler_state slot = *cs;
	const uint32_t op = desc->opptr.w[0];
	const P target = MEM(&drc->jump_target);
	if (desc->targetpc == DRCFE_UNKNOWN_TARGET)
	{
		U(block, DRCUML_OP_AND, { target, R(rsp, op >> 21), IMM(0xfff) });
		U(block, DRCUML_OP_OR, { target, target, IMM(0x1000) });
	}
	if (linkreg != 0)
		U(block, DRCUML_OP_MOV, { R(rsp, linkreg), IMM(desc->pc + 8) });
	if (desc->delay != nullptr)
		generate_sequence_instruction(rsp, block, &slot, desc->delay);
	if (desc->targetpc != DRCFE_UNKNOWN_TARGET)
	{
		generate_update_cycles(rsp, block, &slot, IMM(desc->targetpc));
		if (desc->flags & DESCFLAG_INTRABLOCK_BRANCH)
			U(block, DRCUML_OP_JMP, { IMM(desc->targetpc | PC_LABEL) });
		else
			U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(desc->targetpc), H(drc->nocode) });
	}
	else
	{
		generate_update_cycles(rsp, block, &slot, target);
		U(block, DRCUML_OP_HASHJMP, { IMM(0), target, H(drc->nocode) });
	}
	cs->labelnum = slot.labelnum;
	cs->cycles += desc->skipslots;
	U(block, DRCUML_OP_MAPVAR, { MVAR(1), IMM(cs->cycles) });
}

// cmp a, b; jmp cond (the inverse test) past the branch.
void generate_conditional_branch(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc,
                                 P a, P b, uint8_t skip_cond, uint32_t linkreg)
{
	const uint32_t skip = cs->labelnum++;
	U(block, DRCUML_OP_CMP, { a, b });
	U(block, DRCUML_OP_JMP, { IMM(skip) }, skip_cond);
	generate_delay_slot_and_branch(rsp, block, cs, desc, linkreg);
	U(block, DRCUML_OP_LABEL, { IMM(skip) });
}

bool generate_special(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc)
{
	const uint32_t op = desc->opptr.w[0];
	const uint32_t rs = (op >> 21) & 31, rt = (op >> 16) & 31, rd = (op >> 11) & 31, sa = (op >> 6) & 31;
	const P Rs = R(rsp, rs), Rt = R(rsp, rt), Rd = R(rsp, rd);
	auto alu = [&](uint32_t uml, P a, P b) {
		if (rd != 0)
			U(block, uml, { Rd, a, b });
		return true;
	};
	switch (op & 63)
	{
		case 0: return alu(DRCUML_OP_SHL, Rt, IMM(sa));   // SLL
		case 2: return alu(DRCUML_OP_SHR, Rt, IMM(sa));   // SRL
		case 3: return alu(DRCUML_OP_SAR, Rt, IMM(sa));   // SRA
		case 4: return alu(DRCUML_OP_SHL, Rt, Rs);        // SLLV
		case 6: return alu(DRCUML_OP_SHR, Rt, Rs);        // SRLV
		case 7: return alu(DRCUML_OP_SAR, Rt, Rs);        // SRAV
		case 8:                                           // JR
			generate_delay_slot_and_branch(rsp, block, cs, desc, 0);
			return true;
		case 9:                                           // JALR
			generate_delay_slot_and_branch(rsp, block, cs, desc, rd);
			return true;
		case 13:                                          // BREAK
			U(block, DRCUML_OP_MOV, { MEM(&rsp->ppc), IMM(desc->pc) });
			U(block, DRCUML_OP_MOV, { MEM(&rsp->drc->arg0), IMM(3) });
			U(block, DRCUML_OP_CALLC, { CFUNC(cfunc_sp_set_status), MEM(rsp) });
			U(block, DRCUML_OP_MOV, { MEM(&rsp->icount), IMM(0) });
			U(block, DRCUML_OP_EXIT, { IMM(EXIT_OUT_OF_CYCLES) });
			return true;
		case 32: case 33: return alu(DRCUML_OP_ADD, Rs, Rt);   // ADD ADDU
		case 34: case 35: return alu(DRCUML_OP_SUB, Rs, Rt);   // SUB SUBU
		case 36: return alu(DRCUML_OP_AND, Rs, Rt);
		case 37: return alu(DRCUML_OP_OR, Rs, Rt);
		case 38: return alu(DRCUML_OP_XOR, Rs, Rt);
		case 39:                                          // NOR
			if (rd != 0)
			{
				U(block, DRCUML_OP_OR, { IREG(0), Rs, Rt });
				U(block, DRCUML_OP_XOR, { Rd, IREG(0), IMM(0xffffffff) });
			}
			return true;
		case 42: case 43:                                 // SLT SLTU
			if (rd != 0)
			{
				U(block, DRCUML_OP_CMP, { Rs, Rt });
				U(block, DRCUML_OP_SET, { Rd }, (op & 63) == 42 ? DRCUML_COND_L : DRCUML_COND_C);
			}
			return true;
		default: return false;
	}
}

bool generate_regimm(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc)
{
	const uint32_t op = desc->opptr.w[0];
	const uint32_t rs = (op >> 21) & 31, rt = (op >> 16) & 31;
	const uint32_t link = (rt & 16) ? 31 : 0;
	switch (rt)
	{
		case 0: case 16:                                  // BLTZ BLTZAL
			if (rs != 0)
				generate_conditional_branch(rsp, block, cs, desc, R(rsp, rs), IMM(0), DRCUML_COND_GE, link);
			return true;
		case 1: case 17:                                  // BGEZ BGEZAL
			if (rs == 0)
				generate_delay_slot_and_branch(rsp, block, cs, desc, link);
			else
				generate_conditional_branch(rsp, block, cs, desc, R(rsp, rs), IMM(0), DRCUML_COND_L, link);
			return true;
		default: return false;
	}
}

bool generate_cop2(rsp_state *rsp, drcuml_block *block, const opcode_desc *desc)
{
	const uint32_t op = desc->opptr.w[0];
	const uint32_t rs = (op >> 21) & 31, rt = (op >> 16) & 31;
	if (rs >= 16)
	{
		// vector functions without an instruction log once and go on
		emit_call(rsp, block, desc, rsp_vector_function(int(op & 63)));
		return true;
	}
	switch (rs)
	{
		case 0:                                           // MFC2
			if (rt != 0)
				emit_call(rsp, block, desc, cfunc_mfc2);
			return true;
		case 2:                                           // CFC2
			if (rt != 0)
				emit_call(rsp, block, desc, cfunc_cfc2);
			return true;
		case 4: emit_call(rsp, block, desc, cfunc_mtc2); return true;
		case 6: emit_call(rsp, block, desc, cfunc_ctc2); return true;
		default: return false;
	}
}

// The effective address (base plus the sign-extended offset) into i0, the
// value to store into i1, and the access: a byte, or an aligned halfword or
// word, in line as the accessor does it; other alignments through the
// accessor.
void generate_scalar_access(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc,
                            drcuml_codehandle *accessor, int size, bool store)
{
	uint8_t *const dmem = rsp->drc->codedmem;
	const uint32_t op = desc->opptr.w[0];
	U(block, DRCUML_OP_ADD, { IREG(0), R(rsp, op >> 21), IMM(simm(op)) });
	if (store)
		U(block, DRCUML_OP_MOV, { IREG(1), R(rsp, op >> 16) });
	if (size == 1)
	{
		emit_aligned_access(block, dmem, size, store, 0);
		return;
	}
	const uint32_t unaligned = cs->labelnum++, done = cs->labelnum++;
	emit_aligned_access(block, dmem, size, store, unaligned);
	U(block, DRCUML_OP_JMP, { IMM(done) });
	U(block, DRCUML_OP_LABEL, { IMM(unaligned) });
	U(block, DRCUML_OP_CALLH, { H(accessor) });
	U(block, DRCUML_OP_LABEL, { IMM(done) });
}

bool generate_opcode(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc)
{
	rsp_drc_state *drc = rsp->drc;
	const uint32_t op = desc->opptr.w[0];
	const uint32_t opcode = op >> 26, rs = (op >> 21) & 31, rt = (op >> 16) & 31;
	const P Rs = R(rsp, rs), Rt = R(rsp, rt);
	const bool in_slot = (desc->flags & DESCFLAG_IN_DELAY_SLOT) != 0;
	auto imm_alu = [&](uint32_t uml, uint32_t value) {
		if (rt != 0)
			U(block, uml, { Rt, Rs, IMM(value) });
		return true;
	};
	auto load = [&](drcuml_codehandle *accessor, int size, auto finish) {
		generate_scalar_access(rsp, block, cs, desc, accessor, size, false);
		if (rt != 0)
			finish();
		if (!in_slot)
			generate_update_cycles(rsp, block, cs, IMM(desc->pc + 4));
		return true;
	};
	auto store = [&](drcuml_codehandle *accessor, int size) {
		generate_scalar_access(rsp, block, cs, desc, accessor, size, true);
		if (!in_slot)
			generate_update_cycles(rsp, block, cs, IMM(desc->pc + 4));
		return true;
	};
	switch (opcode)
	{
		case 0: return generate_special(rsp, block, cs, desc);
		case 1: return generate_regimm(rsp, block, cs, desc);
		case 2:                                           // J
			generate_delay_slot_and_branch(rsp, block, cs, desc, 0);
			return true;
		case 3:                                           // JAL
			generate_delay_slot_and_branch(rsp, block, cs, desc, 31);
			return true;
		case 4:                                           // BEQ
			generate_conditional_branch(rsp, block, cs, desc, Rs, Rt, DRCUML_COND_NZ, 0);
			return true;
		case 5:                                           // BNE
			generate_conditional_branch(rsp, block, cs, desc, Rs, Rt, DRCUML_COND_Z, 0);
			return true;
		case 6:                                           // BLEZ
			if (rs == 0)
				generate_delay_slot_and_branch(rsp, block, cs, desc, 0);
			else
				generate_conditional_branch(rsp, block, cs, desc, Rs, IMM(0), DRCUML_COND_G, 0);
			return true;
		case 7:                                           // BGTZ: never taken on R0
			generate_conditional_branch(rsp, block, cs, desc, Rs, IMM(0), DRCUML_COND_LE, 0);
			return true;
		case 8: case 9: return imm_alu(DRCUML_OP_ADD, simm(op));   // ADDI ADDIU
		case 10: case 11:                                 // SLTI SLTIU
			if (rt != 0)
			{
				U(block, DRCUML_OP_CMP, { Rs, IMM(simm(op)) });
				U(block, DRCUML_OP_SET, { Rt }, opcode == 10 ? DRCUML_COND_L : DRCUML_COND_C);
			}
			return true;
		case 12: return imm_alu(DRCUML_OP_AND, op & 0xffff);   // ANDI
		case 13: return imm_alu(DRCUML_OP_OR, op & 0xffff);    // ORI
		case 14: return imm_alu(DRCUML_OP_XOR, op & 0xffff);   // XORI
		case 15:                                          // LUI
			if (rt != 0)
				U(block, DRCUML_OP_MOV, { Rt, IMM((op & 0xffff) << 16) });
			return true;
		case 16:                                          // COP0
			if (rs == 0)                                  // MFC0
			{
				if (rt != 0)
				{
					U(block, DRCUML_OP_MOV, { MEM(&rsp->ppc), IMM(desc->pc) });
					U(block, DRCUML_OP_MOV, { MEM(&drc->arg0), IMM((op >> 11) & 31) });
					U(block, DRCUML_OP_MOV, { MEM(&drc->arg1), IMM(rt) });
					U(block, DRCUML_OP_CALLC, { CFUNC(cfunc_get_cop0_reg), MEM(rsp) });
				}
				return true;
			}
			if (rs == 4)                                  // MTC0
			{
				U(block, DRCUML_OP_MOV, { MEM(&rsp->ppc), IMM(desc->pc) });
				U(block, DRCUML_OP_MOV, { MEM(&drc->arg0), IMM((op >> 11) & 31) });
				U(block, DRCUML_OP_MOV, { MEM(&drc->arg1), Rt });
				U(block, DRCUML_OP_CALLC, { CFUNC(set_cop0_reg), MEM(rsp) });
				return true;
			}
			return false;
		case 18: return generate_cop2(rsp, block, desc);
		case 32:                                          // LB
			return load(drc->read8, 1, [&] { U(block, DRCUML_OP_SEXT, { Rt, IREG(0), IMM(DRCUML_SIZE_BYTE) }); });
		case 33:                                          // LH
			return load(drc->read16, 2, [&] { U(block, DRCUML_OP_SEXT, { Rt, IREG(0), IMM(DRCUML_SIZE_WORD) }); });
		case 35:                                          // LW: R0 still reads
			return load(drc->read32, 4, [&] { U(block, DRCUML_OP_MOV, { Rt, IREG(0) }); });
		case 36:                                          // LBU
			return load(drc->read8, 1, [&] { U(block, DRCUML_OP_AND, { Rt, IREG(0), IMM(0xff) }); });
		case 37:                                          // LHU
			return load(drc->read16, 2, [&] { U(block, DRCUML_OP_AND, { Rt, IREG(0), IMM(0xffff) }); });
		case 40: return store(drc->write8, 1);               // SB
		case 41: return store(drc->write16, 2);              // SH
		case 43: return store(drc->write32, 4);              // SW
		case 50:                                          // LWC2
		{
			const rsp_cfunc f = rsp_lwc2_function(int((op >> 11) & 31));
			if (f == nullptr)
				return false;
			emit_call(rsp, block, desc, f);
			return true;
		}
		case 58:                                          // SWC2: 12-31 log once and store nothing
		{
			const rsp_cfunc f = rsp_swc2_function(int((op >> 11) & 31));
			emit_call(rsp, block, desc, f != nullptr ? f : cfunc_unknown_swc2);
			return true;
		}
		default: return false;
	}
}

void generate_sequence_instruction(rsp_state *rsp, drcuml_block *block, compiler_state *cs, const opcode_desc *desc)
{
	const uint32_t pc = desc->pc;
	U(block, DRCUML_OP_MAPVAR, { MVAR(0), IMM((desc->flags & DESCFLAG_IN_DELAY_SLOT) ? pc - 3 : pc) });
	cs->cycles += desc->cycles;
	U(block, DRCUML_OP_MAPVAR, { MVAR(1), IMM(cs->cycles) });
	if (debugger_enabled(rsp))
	{
		U(block, DRCUML_OP_MOV, { MEM(&rsp->pc), IMM(pc) });
		U(block, DRCUML_OP_DEBUG, { IMM(pc) });
	}
	if (desc->flags & DESCFLAG_VIRTUAL_NOOP)
		return;
	// the chip has no exception for a word it does not know: logged, it does nothing
	if (!generate_opcode(rsp, block, cs, desc))
		emit_call(rsp, block, desc, cfunc_unimplemented);
}

/* ----- block compiler ----- */

// The host address of the instruction word at a physical PC inside the
// program space's opcode-fetch region, or null where there is none.
const uint32_t *opcode_pointer(rsp_state *rsp, uint32_t physpc)
{
	address_space *space = rsp->program;
	const offs_t a = (physpc | 0x1000) & ~3u;
	if (!memdirect_detail::covers<uint32_t>(space->direct, a))
	{
		offs_t b = a;
		if (!memory_set_direct_region(space, &b) || b != a || !memdirect_detail::covers<uint32_t>(space->direct, a))
			return nullptr;
	}
	if (space->direct.decrypted == nullptr)
		return nullptr;
	return reinterpret_cast<const uint32_t *>(space->direct.decrypted + (a & space->direct.bytemask));
}

// The word into register r from host memory, or through the program space
// where there is no direct region.
void load_opcode(rsp_state *rsp, drcuml_block *block, int r, const opcode_desc *desc)
{
	const uint32_t *p = opcode_pointer(rsp, desc->physpc);
	if (p != nullptr)
		U(block, DRCUML_OP_LOAD, { IREG(r), MEM(p), IMM(0), IMM(DWORD) });
	else
		U(block, DRCUML_OP_READ,
		  { IREG(r), IMM(desc->physpc | 0x1000), IMM((DRCUML_SPACE_PROGRAM << 4) | DRCUML_SIZE_DWORD) });
}

// Code in writable memory is checked before it runs: the first word, or with
// strict verification the sum of every word of the sequence.
void generate_checksum_block(rsp_state *rsp, drcuml_block *block, const opcode_desc *head, const opcode_desc *last)
{
	const uint32_t epc = ((head->flags & DESCFLAG_IN_DELAY_SLOT) ? head->pc - 3 : head->pc) | 0x1000;
	if ((rsp->drc->options & RSPDRC_STRICT_VERIFY) && head != last && head->next != nullptr)
	{
		uint32_t sum = head->opptr.w[0];
		load_opcode(rsp, block, 0, head);
		for (const opcode_desc *d = head->next; d != nullptr; d = d->next)
		{
			if (!(d->flags & DESCFLAG_VIRTUAL_NOOP))
			{
				load_opcode(rsp, block, 1, d);
				U(block, DRCUML_OP_ADD, { IREG(0), IREG(0), IREG(1) });
				sum += d->opptr.w[0];
			}
			if (d == last)
				break;
		}
		U(block, DRCUML_OP_CMP, { IREG(0), IMM(sum) });
	}
	else
	{
		if (head->flags & DESCFLAG_VIRTUAL_NOOP)
			return;
		load_opcode(rsp, block, 0, head);
		U(block, DRCUML_OP_CMP, { IREG(0), IMM(head->opptr.w[0]) });
	}
	U(block, DRCUML_OP_EXH, { H(rsp->drc->nocode), IMM(epc) }, DRCUML_COND_NZ);
}

// A restart after a full cache begins again with fresh compiler state and
// the same descriptions.
void code_compile_block(rsp_state *rsp, uint32_t pc)
{
	rsp_drc_state *drc = rsp->drc;
	const opcode_desc *desclist = drcfe_describe_code(drc->drcfe, pc);
	for (;;)
	{
		// the words this code is made from (and each one after, for delay slots)
		for (const opcode_desc *d = desclist; d != nullptr; d = d->next)
			for (uint32_t w = d->physpc >> 2; w <= (d->physpc >> 2) + 1; w++)
				drc->compiled[(w >> 5) & 31] |= 1u << (w & 31);
		compiler_state cs = {};
		drcuml_block *block = drcuml_block_begin(drc->drcuml, 8192);
		try
		{
			bool override = false;
			for (const opcode_desc *head = desclist; head != nullptr;)
			{
				const opcode_desc *last = head;
				while (last->next != nullptr && !(last->flags & DESCFLAG_END_SEQUENCE))
					last = last->next;
				if (override || !drcuml_hash_exists(drc->drcuml, 0, head->pc))
					U(block, DRCUML_OP_HASH, { IMM(0), IMM(head->pc) });
				else if (head == desclist)
				{
					// compiled again: every later sequence gets a fresh entry too
					override = true;
					U(block, DRCUML_OP_HASH, { IMM(0), IMM(head->pc) });
				}
				else
				{
					U(block, DRCUML_OP_LABEL, { IMM(head->pc | PC_LABEL) });
					U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(head->pc), H(drc->nocode) });
					head = last->next;
					continue;
				}
				if (memory_get_write_ptr(rsp->program, head->physpc) != nullptr)
					generate_checksum_block(rsp, block, head, last);
				if (head->flags & DESCFLAG_BRANCH_TARGET)
					U(block, DRCUML_OP_LABEL, { IMM(head->pc | PC_LABEL) });
				for (const opcode_desc *d = head;; d = d->next)
				{
					generate_sequence_instruction(rsp, block, &cs, d);
					if (d == last)
						break;
				}
				const uint32_t nextpc =
					(last->flags & DESCFLAG_RETURN_TO_START) ? pc : last->pc + 4 * (last->skipslots + 1);
				generate_update_cycles(rsp, block, &cs, IMM(nextpc));
				if (last->next == nullptr || last->next->pc != nextpc)
					U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(nextpc), H(drc->nocode) });
				head = last->next;
			}
			drcuml_block_end(block);
			return;
		}
		catch (const drcuml_block_abort_error &)
		{
			code_flush_cache(rsp);
		}
	}
}

/* ----- device interface ----- */

uint32_t *register_field(rsp_state *rsp, uint32_t index)
{
	switch (index)
	{
		case RSP_PC: return &rsp->pc;
		case RSP_SR: return &rsp->sr;
		case RSP_NEXTPC: return &rsp->nextpc;
		case RSP_STEPCNT: return &rsp->step_count;
		default: return (index >= RSP_R0 && index <= RSP_R31) ? &rsp->r[index - RSP_R0] : nullptr;
	}
}

void rsp_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	rsp_state *rsp = state_of(device);
	if (state >= CPUINFO_REGISTER + RSP_PC && state <= CPUINFO_REGISTER + RSP_STEPCNT)
		*register_field(rsp, state - CPUINFO_REGISTER) = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENPC)
		rsp->pc = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENSP)
		rsp->r[31] = uint32_t(info->i);
}

void rsp_init(running_device *device, cpu_irq_callback irqcallback)
{
	if (!rsp_vector_host_supported())
		throw emu_fatalerror("RSP: the vector unit needs a host processor with SSE4.1");
	drc_cache *cache = drc_cache_alloc(CACHE_SIZE);
	if (cache == nullptr)
		throw emu_fatalerror("Unable to allocate cache of size %d", int(CACHE_SIZE));
	// the near region is 8-byte aligned: the state's vector registers want 16
	void *raw = drc_cache_alloc_near(cache, sizeof(rsp_state) + alignof(rsp_state));
	rsp_state *rsp = raw == nullptr ? nullptr
	                                : reinterpret_cast<rsp_state *>((uintptr_t(raw) + alignof(rsp_state) - 1) &
	                                                                ~uintptr_t(alignof(rsp_state) - 1));
	rsp_drc_state *drc = static_cast<rsp_drc_state *>(drc_cache_alloc_near(cache, sizeof(rsp_drc_state)));
	if (rsp == nullptr || drc == nullptr)
	{
		drc_cache_release(cache);
		throw emu_fatalerror("Unable to allocate cache of size %d", int(CACHE_SIZE));
	}
	std::memset(static_cast<void *>(drc), 0, sizeof(*drc));
	*static_cast<rsp_state **>(cpu_get_context(device)) = rsp;
	rsp_init_state(rsp, static_cast<const rsp_config *>(device->baseconfig->static_config), device,
	               device_get_space(device, ADDRESS_SPACE_PROGRAM), drc);
	rsp->irq_callback = irqcallback;
	drc->cache = cache;

	drc->drcuml = drcuml_alloc(device, cache, 0, 8, 32, 2);
	if (drc->drcuml == nullptr)
		throw emu_fatalerror("Error initializing the UML");
	drcuml_symbol_add(drc->drcuml, &rsp->pc, 4, "pc");
	drcuml_symbol_add(drc->drcuml, &rsp->icount, 4, "icount");
	for (int i = 0; i < 32; i++)
	{
		char name[8];
		std::snprintf(name, sizeof(name), "r%d", i);
		drcuml_symbol_add(drc->drcuml, &rsp->r[i], 4, name);
	}
	drcuml_symbol_add(drc->drcuml, &rsp->op, 4, "op");
	drcuml_symbol_add(drc->drcuml, &drc->arg0, 4, "arg0");
	drcuml_symbol_add(drc->drcuml, &drc->arg1, 4, "arg1");
	drcuml_symbol_add(drc->drcuml, &drc->arg64, 4, "arg64");
	drcuml_symbol_add(drc->drcuml, &drc->numcycles, 8, "numcycles");
	// the plain routines go straight from generated code
	const auto declare = [&](rsp_cfunc f) {
		if (f != nullptr && rsp_cfunc_plain(f))
			drcuml_callc_plain(drc->drcuml, reinterpret_cast<const void *>(f));
	};
	for (int function = 0; function < 64; function++)
		declare(rsp_vector_function(function));
	for (int subop = 0; subop < 12; subop++)
	{
		declare(rsp_lwc2_function(subop));
		declare(rsp_swc2_function(subop));
	}
	for (rsp_cfunc f : { cfunc_mfc2, cfunc_cfc2, cfunc_mtc2, cfunc_ctc2 })
		declare(f);

	const drcfe_config fe = { RSP_FE_WINDOW_START, RSP_FE_WINDOW_END, RSP_FE_MAX_SEQUENCE, rsp_describe };
	drc->drcfe = drcfe_init(device, &fe, rsp);

	drc->regmap[0] = IMM(0);
	for (int n = 1; n < 34; n++)
		drc->regmap[n] = MEM(&rsp->r[n]);
	drc->flush_pending = 1;
}

void rsp_reset(running_device *device) { state_of(device)->nextpc = 0xffffffff; }

void rsp_exit(running_device *device)
{
	rsp_state *rsp = state_of(device);
	rsp_drc_state *drc = rsp->drc;
	drc_cache *cache = drc->cache;
	if (drc->drcfe != nullptr)
		drcfe_exit(drc->drcfe);
	if (drc->drcuml != nullptr)
		drcuml_free(drc->drcuml);
	drc_cache_release(cache);
	*static_cast<rsp_state **>(cpu_get_context(device)) = nullptr;
}

int32_t rsp_execute(running_device *device, int32_t cycles)
{
	rsp_state *rsp = state_of(device);
	rsp_drc_state *drc = rsp->drc;
	if (drc->flush_pending)
	{
		drc->flush_pending = 0;
		code_flush_cache(rsp);
	}
	rsp->icount = cycles;
	for (;;)
	{
		if (rsp->sr & 3)
		{
			if (rsp->icount > 0)
				rsp->icount = 0;
			return cycles - rsp->icount;
		}
		drc->executing = 1;
		const int result = drcuml_execute(drc->drcuml, drc->entry);
		drc->executing = 0;
		if (drc->flush_pending)
		{
			// the code changed IMEM under itself: the rest of the slice runs
			// on code compiled afresh
			drc->flush_pending = 0;
			code_flush_cache(rsp);
			rsp->icount += drc->icount_stash;
			drc->icount_stash = 0;
			if (rsp->icount <= 0)
				return cycles - rsp->icount;
			continue;
		}
		if (result == int(EXIT_OUT_OF_CYCLES))
			return cycles - rsp->icount;
		if (result == int(EXIT_MISSING_CODE))
			code_compile_block(rsp, rsp->pc);
		else if (result == int(EXIT_UNMAPPED))
			throw emu_fatalerror("Attempted to execute unmapped code at PC=%08X\n", rsp->pc);
		else if (result == int(EXIT_RESET_CACHE))
			code_flush_cache(rsp);
	}
}

void register_text(const rsp_state *rsp, uint32_t index, char *out)
{
	switch (index)
	{
		case RSP_PC: std::snprintf(out, DEVICE_INFO_STRING_SIZE, "PC: %08X", rsp->pc); break;
		case RSP_SR: std::snprintf(out, DEVICE_INFO_STRING_SIZE, "SR: %08X", rsp->sr); break;
		case RSP_NEXTPC: std::snprintf(out, DEVICE_INFO_STRING_SIZE, "NPC: %08X", rsp->nextpc); break;
		case RSP_STEPCNT: std::snprintf(out, DEVICE_INFO_STRING_SIZE, "STEP: %d", int(rsp->step_count)); break;
		default:
			if (index >= RSP_R0 && index <= RSP_R31)
				std::snprintf(out, DEVICE_INFO_STRING_SIZE, "R%d: %08X", int(index - RSP_R0), rsp->r[index - RSP_R0]);
			break;
	}
}

// The context holds only the state's address (the state lives in the code
// cache's near region), so its size is a pointer's.
constexpr cpu_core_facts rsp_facts = { ENDIANNESS_LITTLE, { { 32, 32, 0 }, {}, {} }, sizeof(rsp_state *), 1, 0, 1, 1,
	                                   4, 4, 1, 1, "RSP", "RSP", "1.0", "src/emu/cpu/rsp/rspdrc.cpp",
	                                   "The N64 signal processor recompiler" };

} // anonymous namespace

void rsp_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	rsp_state *rsp = (running != nullptr && running->token != nullptr) ? state_of(running) : nullptr;
	if (state >= CPUINFO_REGISTER + RSP_PC && state <= CPUINFO_REGISTER + RSP_STEPCNT)
	{
		if (rsp != nullptr)
			info->i = *register_field(rsp, state - CPUINFO_REGISTER);
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + RSP_PC && state <= CPUINFO_STR_REGISTER + RSP_STEPCNT)
	{
		if (rsp != nullptr)
			register_text(rsp, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	switch (state)
	{
		// the spaces: a 32-bit program space, no data or I/O space
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = 32; break;
		case DEVICE_INFO_DATABUS_WIDTH_1: case DEVICE_INFO_DATABUS_WIDTH_2: info->i = 0; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = 32; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_1: case DEVICE_INFO_ADDRBUS_WIDTH_2: info->i = 0; break;
		case DEVICE_INFO_ADDRBUS_SHIFT_0: case DEVICE_INFO_ADDRBUS_SHIFT_1: case DEVICE_INFO_ADDRBUS_SHIFT_2:
			info->i = 0;
			break;
		case DEVICE_INFO_DATABUS_WIDTH_3: case DEVICE_INFO_ADDRBUS_WIDTH_3: case DEVICE_INFO_ADDRBUS_SHIFT_3: break;
		case CPUINFO_INPUT_STATE: if (rsp != nullptr) info->i = 0; break;
		case CPUINFO_REGISTER + REG_GENPC: if (rsp != nullptr) info->i = rsp->pc; break;
		case CPUINFO_REGISTER + REG_GENSP: if (rsp != nullptr) info->i = rsp->r[31]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (rsp != nullptr) info->i = rsp->ppc; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (rsp != nullptr) info->p = &rsp->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(rsp_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(rsp_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(rsp_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(rsp_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(rsp_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(rsp_disassemble); break;
		case CPUINFO_STR_FLAGS:       cpu_core_copy_text(info, " "); break;
		default: cpu_core_default_info(rsp_facts, state, info); break;
	}
}

rsp_state *rspdrc_get_state(running_device *device) { return state_of(device); }

void rspdrc_set_options(running_device *device, uint32_t options) { state_of(device)->drc->options = options; }

void rspdrc_set_imem(running_device *device, uint8_t *imem) { state_of(device)->drc->imem = imem; }

void rspdrc_set_dmem(running_device *device, uint8_t *dmem) { state_of(device)->drc->dmem = dmem; }

void rspdrc_flush_cache(running_device *device) { state_of(device)->drc->flush_pending = 1; }

void rspdrc_invalidate_imem(running_device *device, uint32_t first, uint32_t length)
{
	rsp_state *rsp = state_of(device);
	rsp_drc_state *drc = rsp->drc;
	if (length == 0)
		return;
	bool stale = false;
	for (uint32_t w = (first & 0xfff) >> 2, n = (std::min<uint32_t>(length, 0x1000) + 3) >> 2; n != 0 && !stale;
	     w = (w + 1) & 0x3ff, n--)
		stale = (drc->compiled[w >> 5] >> (w & 31)) & 1;
	if (!stale)
		return;
	drc->flush_pending = 1;
	if (drc->executing)
	{
		// leave the generated code at its next cycle check, keeping the
		// slice's remaining cycles
		drc->icount_stash += rsp->icount;
		rsp->icount = 0;
	}
}
