// drcbex64.cpp - the native x86-64 back end (see drcbex64.h).
#include "emu/cpu/drcbex64.h"

#if defined(__x86_64__)

#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbeut.h"
#include "emu/cpu/drcumldasm.h"
#include "emu/cpu/x86log.h"
#include "emu/cpu/x64emit.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cassert>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <vector>
#include <xmmintrin.h>

using namespace x64;

namespace {

// Runtime faults, raised by drcuml_execute after the exit point.
enum : uint32_t { ERR_NONE, ERR_OVERFLOW, ERR_UNDERFLOW, ERR_OPCODE, ERR_EXCEPTION, ERR_COUNT };
const char *const error_text[ERR_COUNT] = { "", "call stack overflow", "call stack underflow", "Unexpected opcode!", "" };

const uint8_t mapped_reg[6] = { RBX, RBP, R12, R13, R14, R15 };
// The host condition of each UML one (low four bits).
const cond host_cond[16] = { CC_E, CC_NE, CC_S, CC_NS, CC_B, CC_AE, CC_O, CC_NO,
                             CC_P, CC_NP, CC_A, CC_BE, CC_G, CC_LE, CC_L, CC_GE };
constexpr unsigned MAPPED = 6;
constexpr uint32_t CALL_DEPTH_BYTES = DRCBEC_CALL_DEPTH * 16;

struct drcbe_state
{
	running_device *     device;
	drcuml_state *       drcuml;
	drc_cache *          cache;
	address_space *      space[ADDRESS_SPACES];
	drchash_state *      hash;
	drcmap_state *       map;
	drclabel_list *      labels;
	x86log_context *     log;

	// Touched by generated code.
	drcuml_machine_state state;         // flags: the UML flags byte
	uint64_t             framebase;      // rsp of top-level code
	uint64_t             stacklimit;     // rsp at which a call passes the call depth
	uint32_t             error;
	uint32_t             mxcsr[4];       // MXCSR by fmod
	uint64_t             result_lo, result_hi;
	double               one_d;
	float                one_f;
	uint8_t              flag_table[256];   // lahf image -> C, Z, S
	uint8_t              fcmp_table[256];   // lahf image after ucomis -> C, Z or U

	// Fixed code.
	uint8_t *            entry;             // int entry(void *code)
	uint8_t *            exit;              // eax: the result
	uint8_t *            nocode;            // esi: PC, rdx: the handle's code slot
	uint8_t *            hashmiss;          // an empty hash slot: jmp rdx
	uint8_t *            save_regs;         // mapped registers to the machine state
	uint8_t *            restore_regs;      // and back
	uint8_t *            error_stub[ERR_COUNT];
	size_t               fixed_bytes;
	bool                 fixed_logged;

	// Subroutines whose code sets the flags before anything reads them: a
	// caller's flags are dead at a callh to one of them.
	const void *         quiet_handles[64];
	uint32_t             quiet_count;

	std::exception_ptr   pending;           // thrown by a host routine
	int                  saved_rounding;
	int                  x87_rounding;      // the host mode last set for generated code
};

size_t max_instruction_bytes = 0;

const int host_rounding[4] = { FE_TOWARDZERO, FE_TONEAREST, FE_UPWARD, FE_DOWNWARD };
// MXCSR RC field by UML rounding mode: trunc, round, ceil, floor.
const uint32_t mxcsr_rc[4] = { 0x6000, 0x0000, 0x4000, 0x2000 };

/* ----- host routines called from generated code ----- */

// A noexcept step between generated code and host code that may throw. Host
// code runs in the host's rounding mode; generated code keeps the SSE mode
// at the UML one and x87_rounding says the x87 one, so where both already
// are the host's nothing is switched.
int callc_shim(drcbe_state *be, void (*func)(void *), void *param) noexcept
{
	const int mode = host_rounding[be->state.fmod & 3];
	const bool switched = mode != be->saved_rounding || be->x87_rounding != be->saved_rounding;
	if (switched)
		std::fesetround(be->saved_rounding);
	try
	{
		func(param);
	}
	catch (...)
	{
		be->pending = std::current_exception();
		return 1;
	}
	if (switched)
	{
		std::fesetround(mode);
		be->x87_rounding = mode;
	}
	return 0;
}

int debug_shim(drcbe_state *be, uint32_t pc) noexcept
{
	std::fesetround(be->saved_rounding);
	try
	{
		debug_cpu_instruction_hook(be->device, pc);
	}
	catch (...)
	{
		be->pending = std::current_exception();
		return 1;
	}
	be->x87_rounding = host_rounding[be->state.fmod & 3];
	std::fesetround(be->x87_rounding);
	return 0;
}

void save_helper(drcbe_state *be, drcuml_machine_state *dst) { *dst = be->state; }

void restore_helper(drcbe_state *be, const drcuml_machine_state *src)
{
	be->state = *src;
	be->state.fmod &= 3;
	be->state.flags &= DRCUML_FLAGS_ALL;
}

uint32_t recover_helper(drcbe_state *be, uint8_t *retaddr, uint32_t mapvar)
{
	return drcmap_get_value(be->map, retaddr - 1, mapvar);
}


// Multiply and divide, out of line. kind: bit 0 signed, bit 1 64-bit, bit 2
// flag-setting, bit 3 divide. Returns 0 when nothing is to be stored (a
// divide by 0).
int muldiv_helper(drcbe_state *be, uint64_t a, uint64_t b, uint32_t kind)
{
	const uint32_t opcode = (kind & 8) ? ((kind & 1) ? DRCUML_OP_DIVS : DRCUML_OP_DIVU)
	                                   : ((kind & 1) ? DRCUML_OP_MULS : DRCUML_OP_MULU);
	uint8_t flags = 0;
	bool store;
	if (kind & 2)
	{
		uint64_t lo = 0, hi = 0;
		store = drcuml_muldiv<uint64_t>(opcode, a, b, lo, hi, flags);
		be->result_lo = lo;
		be->result_hi = hi;
	}
	else
	{
		uint32_t lo = 0, hi = 0;
		store = drcuml_muldiv<uint32_t>(opcode, uint32_t(a), uint32_t(b), lo, hi, flags);
		be->result_lo = lo;
		be->result_hi = hi;
	}
	if (kind & 4)
		be->state.flags = flags;
	return store ? 1 : 0;
}

/* ----- generation ----- */

// A resolved operand: an immediate, a host register or host memory.
struct operand
{
	enum kind_t { IMM, REG, MEM, XMM } kind;
	uint64_t    imm;
	uint8_t     reg;
	const void *addr;
	bool same(const operand &o) const
	{
		return kind == o.kind && (kind == REG || kind == XMM ? reg == o.reg : kind == MEM ? addr == o.addr : imm == o.imm);
	}
};

struct generator
{
	drcbe_state *be;
	uint8_t *    p;
	bool         hostflags;      // the host flags hold the UML flags of the previous instruction
	bool         flagsstale;     // ... and the flags byte does not (the producer was fused)
	bool         stalebefore;    // flagsstale as the current instruction found it
	uint16_t     fheld;          // float registers held in xmm (fxmm) within this block
	uint16_t     fwritten;       // ... of them, those the block writes
	// Where the last host-pointer access ended, and what it left in rcx (a
	// mapped register, zero-extended) and r11 (a base address): an access
	// that follows it straight on reuses them.
	uint8_t *    access_end;
	uint8_t      rcx_index;
	uint64_t     r11_base;

	operand resolve(const drcuml_parameter &param) const
	{
		operand o = { operand::IMM, 0, 0, nullptr };
		switch (param.type)
		{
			case DRCUML_PTYPE_IMMEDIATE: o.imm = param.value; break;
			case DRCUML_PTYPE_MAPVAR: o.imm = drcmap_get_last_value(be->map, uint32_t(param.value)); break;
			case DRCUML_PTYPE_INT_REGISTER:
			{
				const unsigned index = unsigned(param.value & 0xff);
				if (index >= DRCUML_REG_COUNT)
					throw emu_fatalerror("Unexpected parameter type");
				if (index < MAPPED)
				{
					o.kind = operand::REG;
					o.reg = mapped_reg[index];
				}
				else
				{
					o.kind = operand::MEM;
					o.addr = &be->state.r[index];
				}
				break;
			}
			case DRCUML_PTYPE_FLOAT_REGISTER:
			{
				const unsigned index = unsigned(param.value & 0xff);
				if (index >= DRCUML_REG_COUNT)
					throw emu_fatalerror("Unexpected parameter type");
				o.kind = operand::MEM;
				o.addr = &be->state.f[index];
				if (fheld & (1u << index))
				{
					o.kind = operand::XMM;
					o.reg = fxmm(index);
				}
				break;
			}
			case DRCUML_PTYPE_MEMORY:
				o.kind = operand::MEM;
				o.addr = reinterpret_cast<const void *>(uintptr_t(param.value));
				break;
			default:
				throw emu_fatalerror("Unexpected parameter type");
		}
		return o;
	}

	// A memory reference to a host address: rip-relative when it reaches,
	// else through scratch.
	rm at(const void *addr, uint8_t scratch)
	{
		if (rip_reachable(p, addr))
			return RIP(addr);
		mov_r_imm64(p, scratch, uint64_t(uintptr_t(addr)));
		return M(scratch);
	}
	// An operand as r/m (an immediate goes through scratch).
	rm as_rm(const operand &o, bool q, uint8_t scratch)
	{
		switch (o.kind)
		{
			case operand::REG: return R(o.reg);
			case operand::MEM: return at(o.addr, scratch);
			case operand::XMM: load(scratch, q, o); return R(scratch);
			default: load_imm(scratch, q, o.imm); return R(scratch);
		}
	}
	// A constant into a register without touching the flags.
	void load_imm(uint8_t r, bool q, uint64_t v)
	{
		if (!q) v = uint32_t(v);
		if (v != 0)
		{
			mov_ri(p, q, r, v);
			return;
		}
		if (r & 8) b(p, 0x41);
		b(p, uint8_t(0xb8 | (r & 7)));
		d32(p, 0);
	}
	void load(uint8_t r, bool q, const operand &o)
	{
		switch (o.kind)
		{
			case operand::IMM: load_imm(r, q, o.imm); break;
			case operand::REG: mov_rr(p, q, r, o.reg); break;
			case operand::MEM: mov_load(p, q, r, at(o.addr, r)); break;
			case operand::XMM: op_rm(p, E_66 | W(q), 0x0f7e, o.reg, R(r)); break;   // movd/movq r, xmm
		}
	}
	void store(const operand &o, bool q, uint8_t r)
	{
		if (o.kind == operand::REG)
			mov_rr(p, q, o.reg, r);
		else if (o.kind == operand::XMM)
		{
			// A single leaves the upper word of the register as it was.
			op_rm(p, E_66 | W(q), 0x0f6e, q ? o.reg : uint8_t(XSCRATCH), R(r));   // movd/movq xmm, r
			if (!q)
				movs_rr(false, o.reg, XSCRATCH);
		}
		else if (o.kind == operand::MEM)
			mov_store(p, q, at(o.addr, R11), r);
		else
			throw emu_fatalerror("Unexpected parameter type");
	}

	rm flags_rm() { return RIP(&be->state.flags); }

	// dst = src, without touching the flags.
	void move(const operand &dst, bool q, const operand &src)
	{
		if (dst.kind == operand::REG && src.kind == operand::IMM)
			load_imm(dst.reg, q, src.imm);
		else if (dst.kind == operand::MEM && src.kind == operand::IMM && (!q || fits32(int64_t(src.imm))))
			mov_mi(p, q, at(dst.addr, R11), uint32_t(src.imm));
		else if (dst.kind == operand::REG)
			load(dst.reg, q, src);
		else if (src.kind == operand::REG)
			store(dst, q, src.reg);
		else
		{
			load(RAX, q, src);
			store(dst, q, RAX);
		}
	}
	// The UML flags of mask from the host flags into eax.
	void host_flags_value(uint32_t mask)
	{
		static const struct { uint8_t flag, reg; cond c; } bits[4] = {
			{ DRCUML_FLAG_C, RAX, CC_B }, { DRCUML_FLAG_V, RCX, CC_O }, { DRCUML_FLAG_Z, RDX, CC_E }, { DRCUML_FLAG_S, R8, CC_S },
		};
		load_imm(RAX, false, 0);
		for (const auto &bit : bits)
			if ((mask & bit.flag) != 0 && bit.reg != RAX)
				load_imm(bit.reg, false, 0);
		for (const auto &bit : bits)
			if ((mask & bit.flag) != 0)
				setcc(p, bit.c, R(bit.reg));
		for (const auto &bit : bits)
			if ((mask & bit.flag) != 0 && bit.reg != RAX)
				lea(p, false, RAX, MX(RAX, bit.reg, bit.flag));
	}

	// Float registers held in xmm6-15 within a block: loaded where code
	// enters the block, stored where it leaves and around every host call
	// (which clobbers xmm and may read or change the machine state).
	static constexpr uint8_t XSCRATCH = 5;
	static uint8_t fxmm(unsigned index) { return uint8_t(6 + index); }
	void movs_rr(bool dbl, uint8_t dst, uint8_t src)
	{
		if (dst == src)
			return;
		if (dbl)
			op_rm(p, 0, 0x0f28, dst, R(src));   // movaps
		else
			movs_load(p, false, dst, R(src));   // movss merges the low word
	}
	void fspill()
	{
		for (unsigned n = 0; n < DRCUML_REG_COUNT; n++)
			if (fwritten & (1u << n))
				movs_store(p, true, at(&be->state.f[n], R11), fxmm(n));
	}
	void freload()
	{
		for (unsigned n = 0; n < DRCUML_REG_COUNT; n++)
			if (fheld & (1u << n))
				movs_load(p, true, fxmm(n), at(&be->state.f[n], R11));
	}
	// A float result in xmm src to its operand.
	void fresult(const operand &dst, bool dbl, uint8_t src)
	{
		if (dst.kind == operand::XMM)
			movs_rr(dbl, dst.reg, src);
		else if (dst.kind == operand::MEM)
			movs_store(p, dbl, at(dst.addr, R11), src);
		else
			throw emu_fatalerror("Unexpected parameter type");
	}

	// The UML flags byte from the host flags (C, V, Z, S; or fcmp's U, C, Z).
	// Keeps the host flags; changes rax, rcx and rdx.
	void store_flags(const uint8_t *table)
	{
		lahf(p);
		setcc(p, CC_O, R(RAX));
		b(p, 0x0f); b(p, 0xb6); b(p, 0xcc);           // movzx ecx, ah
		lea(p, true, RDX, RIP(table));
		movzx8(p, RCX, MX(RDX, RCX, 1));
		movzx8(p, RAX, R(RAX));
		lea(p, false, RAX, MX(RCX, RAX, 2));
		mov_store8(p, flags_rm(), RAX);
	}

	// A jump taken when the condition is (when_true) or is not met; the
	// returned displacement is aimed with patch_rel32.
	uint8_t *cond_jump(uint8_t condition, bool when_true)
	{
		static const uint8_t single[10] = { DRCUML_FLAG_Z, DRCUML_FLAG_Z, DRCUML_FLAG_S, DRCUML_FLAG_S, DRCUML_FLAG_C,
		                                    DRCUML_FLAG_C, DRCUML_FLAG_V, DRCUML_FLAG_V, DRCUML_FLAG_U, DRCUML_FLAG_U };
		const unsigned k = condition & 15;
		if (hostflags && k != 8 && k != 9)
		{
			const cond c = host_cond[k];
			return jcc32(p, when_true ? c : cond(c ^ 1));
		}
		if (k < 10)
		{
			test_mi8(p, flags_rm(), single[k]);
			const bool set_means_true = (k & 1) == 0;
			return jcc32(p, (set_means_true == when_true) ? CC_NE : CC_E);
		}
		mov_ri(p, false, RAX, condition_mask(condition));
		movzx8(p, RCX, flags_rm());
		bt_mr(p, false, R(RAX), RCX);
		return jcc32(p, when_true ? CC_B : CC_AE);
	}
	// The condition as 0 or 1 in eax.
	void cond_value(uint8_t condition)
	{
		uint8_t *skip = cond_jump(condition, false);
		mov_ri(p, false, RAX, 1);
		uint8_t *over = jmp32(p);
		patch_rel32(skip, p);
		load_imm(RAX, false, 0);
		patch_rel32(over, p);
	}
	static uint32_t condition_mask(uint8_t condition);

	void error_exit(uint32_t code) { uint8_t *j = jmp32(p); patch_rel32(j, be->error_stub[code]); }
	// jmp [rax] with rdx = the miss path after it, whose displacement is
	// returned: an empty hash slot holds hashmiss, which jumps to rdx.
	uint8_t *jump_hashed()
	{
		lea(p, true, RDX, RIP(p));
		uint8_t *back = p - 4;
		jmp_m(p, R(RAX));
		return back;
	}
	// Calls a host routine at an absolute address.
	void call_host(const void *func)
	{
		fspill();
		call_host_raw(func);
		freload();
	}
	void call_host_raw(const void *func)
	{
		const uint8_t *f = static_cast<const uint8_t *>(func);
		const int64_t d = f - (p + 5);
		if (fits32(d))
			call(p, f);
		else
		{
			mov_r_imm64(p, RAX, uint64_t(uintptr_t(func)));
			call_m(p, R(RAX));
		}
	}
	void call_through(void *const *slot)
	{
		fspill();
		call_m(p, at(slot, RAX));
		freload();
	}
	void check_depth()
	{
		op_rm(p, E_W, 0x3b, RSP, RIP(&be->stacklimit));    // cmp rsp, [stacklimit]
		uint8_t *j = jcc32(p, CC_BE);
		patch_rel32(j, be->error_stub[ERR_OVERFLOW]);
	}
	void set_mxcsr_from_fmod()
	{
		movzx8(p, RDX, RIP(&be->state.fmod));
		lea(p, true, RCX, RIP(be->mxcsr));
		ldmxcsr(p, MX(RCX, RDX, 4));
	}

	void generate(const drcuml_instruction *list, uint32_t count, uint32_t i, uint32_t &consumed);
	void gen_alu(const drcuml_instruction &inst, bool fused_ok);
	void gen_shift(const drcuml_instruction &inst);
	void gen_muldiv(const drcuml_instruction &inst);
	void gen_memory(const drcuml_instruction &inst);
	void gen_float(const drcuml_instruction &inst);
	void gen_control(const drcuml_instruction &inst);
};

uint32_t generator::condition_mask(uint8_t condition)
{
	uint32_t mask = 0;
	for (unsigned f = 0; f < 32; f++)
	{
		const bool c = f & DRCUML_FLAG_C, v = f & DRCUML_FLAG_V, z = f & DRCUML_FLAG_Z, s = f & DRCUML_FLAG_S;
		bool holds;
		switch (condition)
		{
			case DRCUML_COND_A: holds = !c && !z; break;
			case DRCUML_COND_BE: holds = c || z; break;
			case DRCUML_COND_G: holds = !z && s == v; break;
			case DRCUML_COND_LE: holds = z || s != v; break;
			case DRCUML_COND_L: holds = s != v; break;
			default: holds = s == v; break;
		}
		if (holds)
			mask |= 1u << f;
	}
	return mask;
}

// The portable back end sets the flags of a conditional instruction that
// runs, needed or not; so does this one.
inline bool flag_form(const drcuml_instruction &inst)
{
	return inst.flags != 0 || inst.condition != DRCUML_COND_ALWAYS;
}

// True when an instruction's host flags equal its UML flags.
bool host_flags_exact(uint32_t opcode)
{
	switch (opcode)
	{
		case DRCUML_OP_ADD: case DRCUML_OP_ADDC: case DRCUML_OP_SUB: case DRCUML_OP_SUBB: case DRCUML_OP_CMP:
		case DRCUML_OP_AND: case DRCUML_OP_OR: case DRCUML_OP_XOR: case DRCUML_OP_TEST:
			return true;
		default:
			return false;
	}
}

// True when an instruction can consume the host flags of the one before it.
bool takes_host_flags(const drcuml_instruction &inst)
{
	if (inst.opcode == DRCUML_OP_GETFLGS)
		return inst.condition == DRCUML_COND_ALWAYS && inst.param[1].type == DRCUML_PTYPE_IMMEDIATE;
	if (inst.condition == DRCUML_COND_ALWAYS || (inst.condition & 15) == 8 || (inst.condition & 15) == 9)
		return false;
	switch (inst.opcode)
	{
		case DRCUML_OP_JMP: case DRCUML_OP_MOV: case DRCUML_OP_SET: case DRCUML_OP_EXIT: case DRCUML_OP_EXH:
			return true;
		default:
			return false;
	}
}

// True when something after the instruction at from may read the flags
// it leaves (conservative at any join or transfer of control).
bool handle_is_quiet(const drcbe_state *be, uint64_t handle)
{
	for (uint32_t k = 0; k < be->quiet_count; k++)
		if (be->quiet_handles[k] == reinterpret_cast<const void *>(uintptr_t(handle)))
			return true;
	return false;
}

bool flags_read_after(const drcbe_state *be, const drcuml_instruction *list, uint32_t count, uint32_t from)
{
	int jumps = 0;
	for (uint32_t i = from; i < count; i++)
	{
		const drcuml_instruction &inst = list[i];
		if (inst.condition != DRCUML_COND_ALWAYS)
			return true;
		if (inst.opcode == DRCUML_OP_JMP && jumps++ < 8)
		{
			// on at the label, if the block has it
			uint32_t target = count;
			for (uint32_t k = 0; k < count && target == count; k++)
				if (list[k].opcode == DRCUML_OP_LABEL && list[k].param[0].value == inst.param[0].value)
					target = k;
			if (target == count)
				return true;
			i = target;
			continue;
		}
		if ((inst.opcode == DRCUML_OP_CALLH || inst.opcode == DRCUML_OP_EXH) && handle_is_quiet(be, inst.param[0].value))
			return false;
		switch (inst.opcode)
		{
			// A callh leaves the flags undefined: its caller reads none that
			// the subroutine leaves at its return. A hashjmp clobbers them.
			case DRCUML_OP_EXIT: case DRCUML_OP_RET: case DRCUML_OP_HASHJMP: return false;
			// Other paths into a label or hash point bring their own flags;
			// this path's flags run on past it.
			case DRCUML_OP_COMMENT: case DRCUML_OP_MAPVAR: case DRCUML_OP_NOP: case DRCUML_OP_LABEL:
			case DRCUML_OP_HASH: continue;
			case DRCUML_OP_HANDLE: case DRCUML_OP_JMP:
			case DRCUML_OP_CALLH: case DRCUML_OP_EXH:
			case DRCUML_OP_CALLC: case DRCUML_OP_DEBUG: case DRCUML_OP_SAVE: case DRCUML_OP_GETFLGS:
			case DRCUML_OP_CARRY:
				return true;
			default:
				break;
		}
		if (drcuml_instruction_flags(&inst, 0) != 0)
			return true;
		const drcuml_opcode_info *info = drcuml_get_opcode_info(inst.opcode);
		if (info != nullptr && info->inflags != 0)
			return true;
		if (inst.flags != 0 || inst.opcode == DRCUML_OP_RESTORE)
			return false;
	}
	return true;
}

// True when the code before instruction i may run into it.
bool falls_through(const drcuml_instruction *list, uint32_t i)
{
	while (i-- > 0)
	{
		const drcuml_instruction &inst = list[i];
		switch (inst.opcode)
		{
			case DRCUML_OP_COMMENT: case DRCUML_OP_MAPVAR: case DRCUML_OP_NOP:
				continue;
			case DRCUML_OP_JMP: case DRCUML_OP_EXIT: case DRCUML_OP_RET: case DRCUML_OP_HASHJMP:
				return inst.condition != DRCUML_COND_ALWAYS;
			default:
				return true;
		}
	}
	return false;
}

void label_fixup(void *parameter, drccodeptr labelcodeptr)
{
	patch_rel32(static_cast<uint8_t *>(parameter), labelcodeptr);
}

/* ----- integer operations ----- */

void generator::gen_alu(const drcuml_instruction &inst, bool fuse)
{
	const bool q = inst.size == 8;
	const uint32_t op = inst.opcode;
	const bool compare = op == DRCUML_OP_CMP || op == DRCUML_OP_TEST;
	const operand dst = compare ? operand{ operand::IMM, 0, 0, nullptr } : resolve(inst.param[0]);
	const operand a = resolve(inst.param[compare ? 0 : 1]);
	const operand bop = resolve(inst.param[compare ? 1 : 2]);
	alu k;
	switch (op)
	{
		case DRCUML_OP_ADD: k = ALU_ADD; break;
		case DRCUML_OP_ADDC: k = ALU_ADC; break;
		case DRCUML_OP_SUB: case DRCUML_OP_CMP: k = ALU_SUB; break;
		case DRCUML_OP_SUBB: k = ALU_SBB; break;
		case DRCUML_OP_AND: case DRCUML_OP_TEST: k = ALU_AND; break;
		case DRCUML_OP_OR: k = ALU_OR; break;
		default: k = ALU_XOR; break;
	}
	if (op == DRCUML_OP_CMP) k = ALU_CMP;
	const bool carry_in = op == DRCUML_OP_ADDC || op == DRCUML_OP_SUBB;
	const bool form = flag_form(inst) || compare;
	if (compare && !flag_form(inst))
		return;
	if (!form && (op == DRCUML_OP_OR || op == DRCUML_OP_AND) && a.same(bop))
	{
		move(dst, q, a);
		return;
	}

	// The operation in place when the destination is the first source.
	// A compare reads its first operand where it is.
	const bool inplace = (!compare && dst.same(a) && dst.kind != operand::IMM) || (compare && a.kind != operand::IMM);
	rm target = R(RAX);
	if (inplace && a.kind == operand::REG)
		target = R(a.reg);
	else if (inplace && bop.kind != operand::MEM)
		target = at(a.addr, R11);
	else if (!compare && dst.kind == operand::REG && !dst.same(bop))
	{
		// Straight into a host register destination.
		load(dst.reg, q, a);
		target = R(dst.reg);
	}
	else
		load(RAX, q, a);

	// The second operand: an immediate that fits, a register or memory.
	const bool imm = bop.kind == operand::IMM && (!q || fits32(int64_t(bop.imm)));
	rm src = R(RCX);
	if (!imm)
	{
		if (bop.kind == operand::REG)
			src = R(bop.reg);
		else if (bop.kind == operand::MEM)
			src = at(bop.addr, R10);
		else
			load_imm(RCX, q, bop.imm);
	}
	if (carry_in)
		bt_mi(p, false, flags_rm(), 0);
	if (op == DRCUML_OP_TEST)
	{
		if (imm)
			test_mi(p, q, target, uint32_t(bop.imm));
		else if (!src.mem)
			test_mr(p, q, target, src.reg);
		else
			test_mr(p, q, src, target.reg);
	}
	else if (imm)
		alu_mi(p, k, q, target, int32_t(bop.imm));
	else if (!src.mem)
		alu_mr(p, k, q, target, src.reg);
	else
		alu_rm(p, k, q, target.reg, src);   // target is a register when the source is memory
	if (!compare && !target.mem && target.reg == RAX)
		store(dst, q, RAX);
	if (form)
	{
		if (!fuse)
			store_flags(be->flag_table);
		hostflags = true;
		flagsstale = fuse;
	}
}

void generator::gen_shift(const drcuml_instruction &inst)
{
	const bool q = inst.size == 8;
	const unsigned N = q ? 64 : 32;
	const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]), cnt = resolve(inst.param[2]);
	const bool form = flag_form(inst);
	shift k;
	switch (inst.opcode)
	{
		case DRCUML_OP_SHL: k = SH_SHL; break;
		case DRCUML_OP_SHR: k = SH_SHR; break;
		case DRCUML_OP_SAR: k = SH_SAR; break;
		case DRCUML_OP_ROL: k = SH_ROL; break;
		case DRCUML_OP_ROR: k = SH_ROR; break;
		case DRCUML_OP_ROLC: k = SH_RCL; break;
		default: k = SH_RCR; break;
	}
	const bool through = k == SH_RCL || k == SH_RCR;
	if (!form && dst.same(src) && dst.kind != operand::IMM && (cnt.kind == operand::IMM || !dst.same(cnt)))
	{
		// In place.
		if (cnt.kind != operand::IMM)
			load(RCX, false, cnt);
		const rm target = dst.kind == operand::REG ? R(dst.reg) : at(dst.addr, R11);
		if (through)
			bt_mi(p, false, flags_rm(), 0);
		if (cnt.kind != operand::IMM)
			shift_cl(p, k, q, target);
		else if ((unsigned(cnt.imm) & (N - 1)) != 0)
			shift_i(p, k, q, target, uint8_t(unsigned(cnt.imm) & (N - 1)));
		return;
	}
	// Worked in a host register destination, else in rax.
	const uint8_t w = dst.kind == operand::REG ? dst.reg : uint8_t(RAX);
	if (cnt.kind != operand::IMM)
		load(RCX, false, cnt);
	load(w, q, src);
	if (cnt.kind == operand::IMM)
	{
		const unsigned n = unsigned(cnt.imm) & (N - 1);
		if (n != 0)
		{
			if (through)
				bt_mi(p, false, flags_rm(), 0);
			shift_i(p, k, q, R(w), uint8_t(n));
			if (form)
				setcc(p, CC_B, R(R8));
		}
		else if (form)
			load_imm(R8, false, 0);
	}
	else
	{
		if (through)
			bt_mi(p, false, flags_rm(), 0);
		else if (form)
			clc(p);
		shift_cl(p, k, q, R(w));
		if (form)
		{
			setcc(p, CC_B, R(R8));
			if (through)
			{
				// A count of 0 leaves C clear.
				test_mi(p, false, R(RCX), N - 1);
				setcc(p, CC_NE, R(R9));
				op_rm(p, E_BYTE, 0x20, R9, R(R8));   // and r8b, r9b
			}
		}
	}
	if (w == RAX)
		store(dst, q, RAX);
	if (form)
	{
		test_mr(p, q, R(w), w);
		store_flags(be->flag_table);
		op_rm(p, E_BYTE, 0x08, R8, flags_rm());   // or [flags], r8b
	}
}

void generator::gen_muldiv(const drcuml_instruction &inst)
{
	const bool q = inst.size == 8;
	const bool divide = inst.opcode == DRCUML_OP_DIVU || inst.opcode == DRCUML_OP_DIVS;
	const bool sgn = inst.opcode == DRCUML_OP_MULS || inst.opcode == DRCUML_OP_DIVS;
	const operand lo = resolve(inst.param[0]), hi = resolve(inst.param[1]);
	const operand a = resolve(inst.param[2]), bop = resolve(inst.param[3]);
	const bool form = flag_form(inst);
	if (!divide && !form && hi.same(lo))
	{
		// Only the low half, the same signed or unsigned.
		const uint8_t w = lo.kind == operand::REG && !lo.same(bop) ? lo.reg : uint8_t(RAX);
		if (bop.kind == operand::IMM && (!q || fits32(int64_t(bop.imm))))
		{
			op_rm(p, W(q), 0x69, w, as_rm(a, q, RCX), 4);   // imul w, a, imm32
			d32(p, uint32_t(bop.imm));
		}
		else
		{
			load(w, q, a);
			imul_rm(p, q, w, as_rm(bop, q, RCX));
		}
		if (w == RAX)
			store(lo, q, RAX);
		return;
	}
	if (!divide && !form)
	{
		if (!q)
		{
			// The exact product in 64 bits.
			if (sgn)
			{
				load(RAX, false, a);
				movsxd(p, RAX, R(RAX));
				load(RCX, false, bop);
				movsxd(p, RCX, R(RCX));
			}
			else
			{
				load(RAX, false, a);
				load(RCX, false, bop);
			}
			imul_rm(p, true, RAX, R(RCX));
			mov_rr(p, true, RDX, RAX);
			shift_i(p, SH_SHR, true, R(RDX), 32);
		}
		else
		{
			load(RAX, true, a);
			load(RCX, true, bop);
			grp3(p, true, sgn ? 5 : 4, R(RCX));
		}
		if (!hi.same(lo))
			store(hi, q, RDX);
		store(lo, q, RAX);
		return;
	}
	load(RSI, q, a);
	load(RDX, q, bop);
	mov_r_imm64(p, RDI, uint64_t(uintptr_t(be)));
	mov_ri(p, false, RCX, (sgn ? 1u : 0u) | (q ? 2u : 0u) | (form ? 4u : 0u) | (divide ? 8u : 0u));
	call_host(reinterpret_cast<const void *>(&muldiv_helper));
	uint8_t *skip = nullptr;
	if (divide)
	{
		test_mr(p, false, R(RAX), RAX);
		skip = jcc32(p, CC_E);
	}
	if (!hi.same(lo))
	{
		mov_load(p, true, RAX, RIP(&be->result_hi));
		store(hi, q, RAX);
	}
	mov_load(p, true, RAX, RIP(&be->result_lo));
	store(lo, q, RAX);
	if (skip != nullptr)
		patch_rel32(skip, p);
}

/* ----- memory ----- */

void generator::gen_memory(const drcuml_instruction &inst)
{
	const bool q = inst.size == 8;
	const uint32_t op = inst.opcode;
	switch (op)
	{
		case DRCUML_OP_LOAD:
		case DRCUML_OP_LOADS:
		case DRCUML_OP_STORE:
		case DRCUML_OP_FLOAD:
		case DRCUML_OP_FSTORE:
		{
			const bool st = op == DRCUML_OP_STORE || op == DRCUML_OP_FSTORE;
			const bool fl = op == DRCUML_OP_FLOAD || op == DRCUML_OP_FSTORE;
			const drcuml_parameter &bp = inst.param[st ? 0 : 1];
			const operand index = resolve(inst.param[st ? 1 : 2]);
			unsigned esize, scale;
			if (fl)
			{
				esize = q ? 3 : 2;
				scale = esize;
			}
			else
			{
				const uint32_t ss = uint32_t(inst.param[3].value);
				esize = ss & 3;
				scale = (ss >> 4) & 3;
			}
			if (bp.type != DRCUML_PTYPE_MEMORY || (esize == 3 && !q))
			{
				error_exit(ERR_OPCODE);
				return;
			}
			uint8_t *base = reinterpret_cast<uint8_t *>(uintptr_t(bp.value));
			if (p != access_end)
			{
				rcx_index = NOREG;
				r11_base = 0;
			}
			const bool xmmvalue = fl && resolve(inst.param[st ? 2 : 0]).kind == operand::XMM;
			// The value stored: a host register where it is one, else rax.
			uint8_t value = RAX;
			if (st && !xmmvalue)
			{
				const operand v = resolve(inst.param[2]);
				if (v.kind == operand::REG)
					value = v.reg;
				else
					load(RAX, q, v);
			}
			rm ref;
			if (index.kind == operand::IMM)
			{
				ref = at(base + (uint64_t(uint32_t(index.imm)) << scale), R11);
				r11_base = 0;
			}
			else
			{
				if (index.kind != operand::REG || index.reg != rcx_index)
				{
					load(RCX, false, index);
					rcx_index = index.kind == operand::REG ? index.reg : uint8_t(NOREG);
				}
				if (fits32(int64_t(uintptr_t(base))))
					ref = MX(NOREG, RCX, uint8_t(1u << scale), int32_t(uintptr_t(base)));
				else
				{
					if (r11_base != uint64_t(uintptr_t(base)))
						mov_r_imm64(p, R11, uint64_t(uintptr_t(base)));
					r11_base = uint64_t(uintptr_t(base));
					ref = MX(R11, RCX, uint8_t(1u << scale));
				}
			}
			if (xmmvalue)
			{
				const operand v = resolve(inst.param[st ? 2 : 0]);
				if (st)
					movs_store(p, q, ref, v.reg);
				else if (q)
					movs_load(p, true, v.reg, ref);
				else
				{
					movs_load(p, false, XSCRATCH, ref);
					movs_rr(false, v.reg, XSCRATCH);
				}
				access_end = p;
				return;
			}
			if (st)
			{
				switch (esize)
				{
					case 0: mov_store8(p, ref, value); break;
					case 1: mov_store16(p, ref, value); break;
					default: mov_store(p, esize == 3, ref, value); break;
				}
				access_end = p;
				return;
			}
			const bool sx = op == DRCUML_OP_LOADS;
			const operand dst = resolve(inst.param[0]);
			const uint8_t r = dst.kind == operand::REG ? dst.reg : uint8_t(RAX);
			switch (esize)
			{
				case 0: if (sx) movsx8(p, q, r, ref); else movzx8(p, r, ref); break;
				case 1: if (sx) movsx16(p, q, r, ref); else movzx16(p, r, ref); break;
				case 2: if (sx && q) movsxd(p, r, ref); else mov_load(p, false, r, ref); break;
				default: mov_load(p, true, r, ref); break;
			}
			if (r == RAX)
			{
				store(dst, q, RAX);
				r11_base = 0;
			}
			else if (r == rcx_index)
				rcx_index = NOREG;
			access_end = p;
			return;
		}
		case DRCUML_OP_READ:
		case DRCUML_OP_READM:
		case DRCUML_OP_WRITE:
		case DRCUML_OP_WRITEM:
		case DRCUML_OP_FREAD:
		case DRCUML_OP_FWRITE:
		{
			const bool wr = op == DRCUML_OP_WRITE || op == DRCUML_OP_WRITEM || op == DRCUML_OP_FWRITE;
			const bool masked = op == DRCUML_OP_READM || op == DRCUML_OP_WRITEM;
			const bool fl = op == DRCUML_OP_FREAD || op == DRCUML_OP_FWRITE;
			const uint32_t ss = uint32_t(inst.param[masked ? 3 : 2].value);
			const unsigned access = fl ? (q ? 3u : 2u) : (ss & 3);
			address_space *space = be->space[fl ? (ss & 3) : ((ss >> 4) & 3)];
			if (space == nullptr || (access == 3 && !q) || (masked && access == 0))
			{
				error_exit(ERR_OPCODE);
				return;
			}
			const space_accessors &acc = space->accessors;
			void *const *slot;
			if (!wr)
			{
				static const size_t plain[4] = { offsetof(space_accessors, read_byte), offsetof(space_accessors, read_word),
				                                 offsetof(space_accessors, read_dword), offsetof(space_accessors, read_qword) };
				static const size_t mask[4] = { 0, offsetof(space_accessors, read_word_masked),
				                                offsetof(space_accessors, read_dword_masked),
				                                offsetof(space_accessors, read_qword_masked) };
				slot = reinterpret_cast<void *const *>(reinterpret_cast<const uint8_t *>(&acc) +
				                                       (masked ? mask[access] : plain[access]));
				if (masked)
					load(RDX, access == 3, resolve(inst.param[2]));
				load(RSI, false, resolve(inst.param[1]));
				mov_r_imm64(p, RDI, uint64_t(uintptr_t(space)));
				call_through(slot);
				switch (access)
				{
					case 0: movzx8(p, RAX, R(RAX)); break;
					case 1: movzx16(p, RAX, R(RAX)); break;
					case 2: mov_rr(p, false, RAX, RAX); break;
					default: break;
				}
				store(resolve(inst.param[0]), q, RAX);
				return;
			}
			static const size_t plain[4] = { offsetof(space_accessors, write_byte), offsetof(space_accessors, write_word),
			                                 offsetof(space_accessors, write_dword), offsetof(space_accessors, write_qword) };
			static const size_t mask[4] = { 0, offsetof(space_accessors, write_word_masked),
			                                offsetof(space_accessors, write_dword_masked),
			                                offsetof(space_accessors, write_qword_masked) };
			slot = reinterpret_cast<void *const *>(reinterpret_cast<const uint8_t *>(&acc) +
			                                       (masked ? mask[access] : plain[access]));
			if (masked)
				load(RCX, access == 3, resolve(inst.param[2]));
			load(RDX, q, resolve(inst.param[1]));
			load(RSI, false, resolve(inst.param[0]));
			mov_r_imm64(p, RDI, uint64_t(uintptr_t(space)));
			call_through(slot);
			return;
		}
		default:
			break;
	}
}

/* ----- float ----- */

void generator::gen_float(const drcuml_instruction &inst)
{
	const bool dbl = inst.size == 8;
	const uint32_t op = inst.opcode;
	auto fref = [&](const drcuml_parameter &param, uint8_t scratch) -> rm {
		const operand o = resolve(param);
		if (o.kind == operand::XMM)
			return R(o.reg);
		if (o.kind != operand::MEM)
		{
			// A float operand held elsewhere: through memory of its own.
			load(RAX, true, o);
			mov_store(p, true, RIP(&be->result_lo), RAX);
			return RIP(&be->result_lo);
		}
		return at(o.addr, scratch);
	};
	// xmm0 from a float operand.
	auto fload0 = [&](const drcuml_parameter &param) {
		const rm src = fref(param, R10);
		if (src.mem)
			movs_load(p, dbl, 0, src);
		else
			op_rm(p, 0, 0x0f28, 0, src);   // movaps xmm0, src
	};
	switch (op)
	{
		case DRCUML_OP_FMOV:
		{
			const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]);
			if (src.kind == operand::XMM)
				fresult(dst, dbl, src.reg);
			else if (dst.kind == operand::XMM && src.kind == operand::MEM && dbl)
				movs_load(p, true, dst.reg, at(src.addr, R10));
			else
			{
				load(RAX, dbl, src);
				store(dst, dbl, RAX);
			}
			return;
		}
		case DRCUML_OP_FADD: case DRCUML_OP_FSUB: case DRCUML_OP_FMUL: case DRCUML_OP_FDIV:
		{
			// Of a NaN operand the result is the first one, quieted, as on
			// the portable back end: the first operand is the SSE destination.
			const sse k = op == DRCUML_OP_FADD ? SSE_ADD : op == DRCUML_OP_FSUB ? SSE_SUB : op == DRCUML_OP_FMUL ? SSE_MUL : SSE_DIV;
			const operand dst = resolve(inst.param[0]);
			if (dst.kind == operand::XMM && dst.same(resolve(inst.param[1])))
			{
				sse_op(p, k, dbl, dst.reg, fref(inst.param[2], R10));
				return;
			}
			fload0(inst.param[1]);
			sse_op(p, k, dbl, 0, fref(inst.param[2], R10));
			fresult(dst, dbl, 0);
			return;
		}
		case DRCUML_OP_FSQRT:
		{
			// Scalar results merge into the destination's upper bits.
			const operand dst = resolve(inst.param[0]);
			const uint8_t x = dst.kind == operand::XMM ? dst.reg : 0;
			sse_op(p, SSE_SQRT, dbl, x, fref(inst.param[1], R10));
			fresult(dst, dbl, x);
			return;
		}
		case DRCUML_OP_FRECIP:
		case DRCUML_OP_FRSQRT:
		{
			if (op == DRCUML_OP_FRSQRT)
			{
				sse_op(p, SSE_SQRT, dbl, 1, fref(inst.param[1], R10));
				movs_load(p, dbl, 0, dbl ? RIP(&be->one_d) : RIP(&be->one_f));
				sse_op(p, SSE_DIV, dbl, 0, R(1));
			}
			else
			{
				movs_load(p, dbl, 0, dbl ? RIP(&be->one_d) : RIP(&be->one_f));
				sse_op(p, SSE_DIV, dbl, 0, fref(inst.param[1], R10));
			}
			fresult(resolve(inst.param[0]), dbl, 0);
			return;
		}
		case DRCUML_OP_FNEG:
		case DRCUML_OP_FABS:
		{
			load(RAX, dbl, resolve(inst.param[1]));
			op_rm(p, W(dbl), 0x0fba, op == DRCUML_OP_FNEG ? 7 : 6, R(RAX), 1);   // btc/btr rax, sign
			b(p, dbl ? 63 : 31);
			store(resolve(inst.param[0]), dbl, RAX);
			return;
		}
		case DRCUML_OP_FCMP:
		{
			const rm a = fref(inst.param[0], R10);
			uint8_t x = a.reg;
			if (a.mem)
			{
				movs_load(p, dbl, 0, a);
				x = 0;
			}
			ucomis(p, dbl, x, fref(inst.param[1], R10));
			store_flags(be->fcmp_table);
			return;
		}
		case DRCUML_OP_FTOINT:
		{
			const bool qword = (inst.param[2].value & 3) == DRCUML_SIZE_QWORD;
			const unsigned rounding = unsigned(inst.param[3].value);
			const rm src = fref(inst.param[1], R10);
			if (rounding == DRCUML_FMOD_TRUNC)
				cvts2si(p, dbl, qword, true, RAX, src);
			else if (rounding == DRCUML_FMOD_DEFAULT)
				cvts2si(p, dbl, qword, false, RAX, src);
			else
			{
				ldmxcsr(p, RIP(&be->mxcsr[rounding & 3]));
				cvts2si(p, dbl, qword, false, RAX, src);
				set_mxcsr_from_fmod();
			}
			store(resolve(inst.param[0]), qword, RAX);
			return;
		}
		case DRCUML_OP_FFRINT:
		{
			const bool qword = (inst.param[2].value & 3) == DRCUML_SIZE_QWORD;
			load(RAX, qword, resolve(inst.param[1]));
			xorps(p, 0, R(0));
			cvtsi2s(p, dbl, qword, 0, R(RAX));
			fresult(resolve(inst.param[0]), dbl, 0);
			return;
		}
		case DRCUML_OP_FFRFLT:
		case DRCUML_OP_FRNDS:
		{
			const bool fromdbl = op == DRCUML_OP_FRNDS || (inst.param[2].value & 3) == DRCUML_SIZE_QWORD;
			if (op == DRCUML_OP_FFRFLT && fromdbl == dbl)
			{
				load(RAX, dbl, resolve(inst.param[1]));
				store(resolve(inst.param[0]), dbl, RAX);
				return;
			}
			if (fromdbl)
			{
				xorps(p, 0, R(0));
				cvts2s(p, true, 0, fref(inst.param[1], R10));
				if (dbl)
					cvts2s(p, false, 0, R(0));
			}
			else
			{
				xorps(p, 0, R(0));
				cvts2s(p, false, 0, fref(inst.param[1], R10));
			}
			fresult(resolve(inst.param[0]), dbl, 0);
			return;
		}
		default:
			gen_memory(inst);
			return;
	}
}

/* ----- control and machine state ----- */

void generator::gen_control(const drcuml_instruction &inst)
{
	switch (inst.opcode)
	{
		case DRCUML_OP_DEBUG:
		{
			// without the debugger at generation time the hook is never called
			if ((be->device->machine->debug_flags & DEBUG_FLAG_ENABLED) == 0)
				return;
			rm flags = at(&be->device->machine->debug_flags, RAX);
			test_mi(p, false, flags, DEBUG_FLAG_CALL_HOOK);
			uint8_t *skip = jcc32(p, CC_E);
			load(RSI, false, resolve(inst.param[0]));
			mov_r_imm64(p, RDI, uint64_t(uintptr_t(be)));
			call_host(reinterpret_cast<const void *>(&debug_shim));
			test_mr(p, false, R(RAX), RAX);
			patch_rel32(jcc32(p, CC_NE), be->error_stub[ERR_EXCEPTION]);
			patch_rel32(skip, p);
			return;
		}
		case DRCUML_OP_EXIT:
			load(RAX, false, resolve(inst.param[0]));
			fspill();
			patch_rel32(jmp32(p), be->exit);
			return;
		case DRCUML_OP_HASHJMP:
		{
			const operand mode = resolve(inst.param[0]), pc = resolve(inst.param[1]);
			drcuml_codehandle *handle = reinterpret_cast<drcuml_codehandle *>(uintptr_t(inst.param[2].value));
			drchash_state *h = be->hash;
			fspill();
			mov_load(p, true, RSP, RIP(&be->framebase));
			load(RSI, false, pc);
			uint8_t *miss[2] = { nullptr, nullptr };
			if (inst.param[0].type == DRCUML_PTYPE_IMMEDIATE && inst.param[1].type == DRCUML_PTYPE_IMMEDIATE &&
			    uint32_t(mode.imm) < uint32_t(h->modes))
			{
				// The block's start gave a constant target's entry a fixed place.
				mov_load(p, true, RAX, at(drchash_entry(h, uint32_t(mode.imm), uint32_t(pc.imm)), RAX));
				miss[1] = jump_hashed();
			}
			else if (mode.kind == operand::IMM)
			{
				if (uint32_t(mode.imm) >= uint32_t(h->modes))
					miss[0] = jmp32(p);
				else
					mov_load(p, true, RAX, at(&h->base[uint32_t(mode.imm)], RAX));
			}
			else
			{
				load(RDI, false, mode);
				alu_mi(p, ALU_CMP, false, R(RDI), h->modes);
				miss[0] = jcc32(p, CC_AE);
				mov_r_imm64(p, RAX, uint64_t(uintptr_t(&h->base[0])));
				mov_load(p, true, RAX, MX(RAX, RDI, 8));
			}
			if (miss[1] == nullptr && (miss[0] == nullptr || mode.kind != operand::IMM))
			{
				// Each level's entry: ((pc >> shift) & mask) * 8, as pc masked in
				// place and scaled where the shift is at most 3; no mask where the
				// shift leaves only the level's bits.
				const struct { uint8_t shift, bits; uint32_t mask; } levels[2] = {
					{ h->l1shift, h->l1bits, h->l1mask }, { h->l2shift, h->l2bits, h->l2mask } };
				for (const auto &l : levels)
				{
					mov_rr(p, false, RCX, RSI);
					if (l.shift <= 3)
					{
						alu_mi(p, ALU_AND, false, R(RCX), int32_t(l.mask << l.shift));
						mov_load(p, true, RAX, MX(RAX, RCX, uint8_t(8 >> l.shift)));
						continue;
					}
					shift_i(p, SH_SHR, false, R(RCX), l.shift);
					if (l.shift + l.bits < 32)
						alu_mi(p, ALU_AND, false, R(RCX), int32_t(l.mask));
					mov_load(p, true, RAX, MX(RAX, RCX, 8));
				}
				miss[1] = jump_hashed();
			}
			for (uint8_t *m : miss)
				if (m != nullptr)
					patch_rel32(m, p);
			mov_r_imm64(p, RDX, uint64_t(uintptr_t(drcuml_handle_codeptr_addr(handle))));
			call(p, be->nocode);
			freload();
			return;
		}
		case DRCUML_OP_EXH:
		case DRCUML_OP_CALLH:
		{
			drcuml_codehandle *handle = reinterpret_cast<drcuml_codehandle *>(uintptr_t(inst.param[0].value));
			// A fused producer left its flags in the host only: the handler
			// gets them in the flags byte.
			if (stalebefore)
				store_flags(be->flag_table);
			check_depth();
			if (inst.opcode == DRCUML_OP_EXH)
			{
				load(RAX, false, resolve(inst.param[1]));
				mov_store(p, false, RIP(&be->state.exp), RAX);
			}
			call_through(drcuml_handle_codeptr_addr(handle));
			return;
		}
		case DRCUML_OP_RET:
			fspill();
			op_rm(p, E_W, 0x3b, RSP, RIP(&be->framebase));    // cmp rsp, [framebase]
			patch_rel32(jcc32(p, CC_E), be->error_stub[ERR_UNDERFLOW]);
			lea(p, true, RSP, M(RSP, 8));
			ret(p);
			return;
		case DRCUML_OP_CALLC:
			if (drcuml_callc_is_plain(be->drcuml, reinterpret_cast<const void *>(uintptr_t(inst.param[0].value))))
			{
				// nothing to catch and no mode to switch: the routine itself
				mov_r_imm64(p, RDI, inst.param[1].value);
				call_host(reinterpret_cast<const void *>(uintptr_t(inst.param[0].value)));
				return;
			}
			mov_r_imm64(p, RDX, inst.param[1].value);
			mov_r_imm64(p, RSI, inst.param[0].value);
			mov_r_imm64(p, RDI, uint64_t(uintptr_t(be)));
			call_host(reinterpret_cast<const void *>(&callc_shim));
			test_mr(p, false, R(RAX), RAX);
			patch_rel32(jcc32(p, CC_NE), be->error_stub[ERR_EXCEPTION]);
			return;
		case DRCUML_OP_RECOVER:
		{
			mov_load(p, true, RAX, RIP(&be->framebase));
			load_imm(RCX, false, 0);
			op_rm(p, E_W, 0x3b, RSP, R(RAX));                 // cmp rsp, rax
			uint8_t *top = jcc32(p, CC_E);
			mov_load(p, true, RSI, M(RAX, -8));
			mov_r_imm64(p, RDI, uint64_t(uintptr_t(be)));
			mov_ri(p, false, RDX, uint32_t(inst.param[1].value));
			call_host(reinterpret_cast<const void *>(&recover_helper));
			mov_rr(p, false, RCX, RAX);
			patch_rel32(top, p);
			store(resolve(inst.param[0]), false, RCX);
			return;
		}
		case DRCUML_OP_SETFMOD:
			load(RAX, false, resolve(inst.param[0]));
			alu_mi(p, ALU_AND, false, R(RAX), 3);
			mov_store8(p, RIP(&be->state.fmod), RAX);
			lea(p, true, RCX, RIP(be->mxcsr));
			ldmxcsr(p, MX(RCX, RAX, 4));
			return;
		case DRCUML_OP_GETFMOD:
			movzx8(p, RAX, RIP(&be->state.fmod));
			store(resolve(inst.param[0]), false, RAX);
			return;
		case DRCUML_OP_GETEXP:
		{
			const operand dst = resolve(inst.param[0]);
			const uint8_t r = dst.kind == operand::REG ? dst.reg : uint8_t(RAX);
			mov_load(p, false, r, RIP(&be->state.exp));
			if (r == RAX)
				store(dst, false, RAX);
			return;
		}
		case DRCUML_OP_GETFLGS:
		{
			const operand mask = resolve(inst.param[1]);
			if (stalebefore && mask.kind == operand::IMM)
			{
				// The producer left its flags in the host only.
				host_flags_value(uint32_t(mask.imm));
				store(resolve(inst.param[0]), false, RAX);
				return;
			}
			movzx8(p, RAX, flags_rm());
			if (mask.kind == operand::IMM)
				alu_mi(p, ALU_AND, false, R(RAX), int32_t(uint32_t(mask.imm)));
			else
				alu_rm(p, ALU_AND, false, RAX, as_rm(mask, false, RCX));
			store(resolve(inst.param[0]), false, RAX);
			return;
		}
		case DRCUML_OP_SAVE:
		case DRCUML_OP_RESTORE:
		{
			const operand m = resolve(inst.param[0]);
			if (m.kind != operand::MEM)
			{
				error_exit(ERR_OPCODE);
				return;
			}
			const bool save = inst.opcode == DRCUML_OP_SAVE;
			if (save)
				call(p, be->save_regs);
			mov_r_imm64(p, RSI, uint64_t(uintptr_t(m.addr)));
			mov_r_imm64(p, RDI, uint64_t(uintptr_t(be)));
			call_host(save ? reinterpret_cast<const void *>(&save_helper) : reinterpret_cast<const void *>(&restore_helper));
			if (!save)
			{
				call(p, be->restore_regs);
				set_mxcsr_from_fmod();
			}
			return;
		}
		default:
			error_exit(ERR_OPCODE);
			return;
	}
}

void generator::generate(const drcuml_instruction *list, uint32_t count, uint32_t i, uint32_t &consumed)
{
	const drcuml_instruction &inst = list[i];
	consumed = 1;
	const bool q = inst.size == 8;
	switch (inst.opcode)
	{
		case DRCUML_OP_LOAD: case DRCUML_OP_LOADS: case DRCUML_OP_STORE: case DRCUML_OP_FLOAD: case DRCUML_OP_FSTORE:
		case DRCUML_OP_COMMENT: case DRCUML_OP_NOP: case DRCUML_OP_MAPVAR:
			if (inst.condition == DRCUML_COND_ALWAYS)
				break;
			[[fallthrough]];
		default:
			access_end = nullptr;   // a label or other code may come between
			break;
	}
	const bool was_host = hostflags;
	stalebefore = flagsstale;
	hostflags = false;
	flagsstale = false;

	switch (inst.opcode)
	{
		case DRCUML_OP_HANDLE:
		{
			// Code running into a handle stays at its own call level.
			uint8_t *over = falls_through(list, i) ? jmp32(p) : nullptr;
			drcuml_handle_set_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(inst.param[0].value)), p);
			if (!flags_read_after(be, list, count, i + 1) && be->quiet_count < 64 &&
			    !handle_is_quiet(be, inst.param[0].value))
				be->quiet_handles[be->quiet_count++] = reinterpret_cast<const void *>(uintptr_t(inst.param[0].value));
			lea(p, true, RSP, M(RSP, -8));
			freload();
			if (over != nullptr)
				patch_rel32(over, p);
			return;
		}
		case DRCUML_OP_HASH:
		{
			// Code running into a hash point keeps its held registers.
			uint8_t *over = fheld != 0 && falls_through(list, i) ? jmp32(p) : nullptr;
			drcbeut_mark_position(be->hash, be->map, be->labels, inst, p);
			freload();
			if (over != nullptr)
				patch_rel32(over, p);
			return;
		}
		case DRCUML_OP_LABEL:
			drcbeut_mark_position(be->hash, be->map, be->labels, inst, p);
			return;
		case DRCUML_OP_MAPVAR:
			// no code: the host flags stay
			drcbeut_mark_position(be->hash, be->map, be->labels, inst, p);
			hostflags = was_host;
			flagsstale = stalebefore;
			return;
		case DRCUML_OP_COMMENT:
		case DRCUML_OP_NOP:
			hostflags = was_host;
			flagsstale = stalebefore;
			return;
		case DRCUML_OP_JMP:
		{
			hostflags = was_host;
			const uint32_t label = uint32_t(inst.param[0].value);
			drccodeptr target = drclabel_get_codeptr(be->labels, label, nullptr, nullptr);
			if (inst.condition == DRCUML_COND_ALWAYS)
			{
				if (target != nullptr)
					x64::jmp(p, target);
				else
				{
					uint8_t *at = jmp32(p);
					drclabel_get_codeptr(be->labels, label, label_fixup, at);
				}
			}
			else
			{
				uint8_t *at = cond_jump(inst.condition, true);
				if (target != nullptr)
					patch_rel32(at, target);
				else
					drclabel_get_codeptr(be->labels, label, label_fixup, at);
				// A test of the flags byte changed the host flags.
				hostflags = was_host && (inst.condition & 15) != 8 && (inst.condition & 15) != 9;
			}
			return;
		}
		case DRCUML_OP_SET:
		{
			hostflags = was_host;
			if (inst.condition == DRCUML_COND_ALWAYS)
				mov_ri(p, false, RAX, 1);
			else
				cond_value(inst.condition);
			hostflags = false;
			store(resolve(inst.param[0]), q, RAX);
			return;
		}
		default:
			break;
	}

	// A move on a condition the host flags hold: cmov, no branch. The value
	// goes through rcx; a 32-bit register destination keeps its upper half
	// when the condition fails, as when the move is jumped over.
	if (inst.opcode == DRCUML_OP_MOV && inst.condition != DRCUML_COND_ALWAYS && was_host &&
	    (inst.condition & 15) != 8 && (inst.condition & 15) != 9)
	{
		const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]);
		if (dst.kind == operand::REG || dst.kind == operand::MEM)
		{
			load(RCX, q, src);
			const uint8_t r = dst.kind == operand::REG ? dst.reg : uint8_t(RAX);
			if (r == RAX)
				load(RAX, q, dst);
			cmovcc(p, host_cond[inst.condition & 15], q || r != RAX, r, R(RCX));
			if (r == RAX)
				store(dst, q, RAX);
			hostflags = true;
			flagsstale = stalebefore;
			return;
		}
	}

	// Everything else may be conditional: skipped when the condition fails.
	uint8_t *skip = nullptr;
	if (inst.condition != DRCUML_COND_ALWAYS)
	{
		hostflags = was_host;
		skip = cond_jump(inst.condition, false);
		hostflags = false;
	}

	// A flag producer whose host flags the next instruction can test.
	// Map variables and comments between the two emit no code.
	uint32_t next = i + 1;
	while (next < count && (list[next].opcode == DRCUML_OP_MAPVAR || list[next].opcode == DRCUML_OP_COMMENT ||
	                        list[next].opcode == DRCUML_OP_NOP))
		next++;
	bool fuse = false;
	if (inst.condition == DRCUML_COND_ALWAYS && host_flags_exact(inst.opcode) && next < count &&
	    takes_host_flags(list[next]) && !flags_read_after(be, list, count, next + 1))
	{
		fuse = true;
		if (list[next].opcode == DRCUML_OP_JMP)
		{
			// The flags must be dead where the jump lands too.
			uint32_t target = count;
			for (uint32_t k = 0; k < count; k++)
				if (list[k].opcode == DRCUML_OP_LABEL && list[k].param[0].value == list[next].param[0].value)
					target = k;
			fuse = target < count && !flags_read_after(be, list, count, target + 1);
		}
	}

	switch (inst.opcode)
	{
		case DRCUML_OP_ADD: case DRCUML_OP_ADDC: case DRCUML_OP_SUB: case DRCUML_OP_SUBB: case DRCUML_OP_CMP:
		case DRCUML_OP_AND: case DRCUML_OP_OR: case DRCUML_OP_XOR: case DRCUML_OP_TEST:
			gen_alu(inst, fuse);
			if (skip != nullptr)
				hostflags = false;
			break;
		case DRCUML_OP_SHL: case DRCUML_OP_SHR: case DRCUML_OP_SAR: case DRCUML_OP_ROL: case DRCUML_OP_ROR:
		case DRCUML_OP_ROLC: case DRCUML_OP_RORC:
			gen_shift(inst);
			break;
		case DRCUML_OP_MULU: case DRCUML_OP_MULS: case DRCUML_OP_DIVU: case DRCUML_OP_DIVS:
			gen_muldiv(inst);
			break;
		case DRCUML_OP_MOV:
			move(resolve(inst.param[0]), q, resolve(inst.param[1]));
			break;
		case DRCUML_OP_CARRY:
		{
			const operand src = resolve(inst.param[0]), bit = resolve(inst.param[1]);
			load(RAX, q, src);
			if (bit.kind == operand::IMM)
				bt_mi(p, q, R(RAX), uint8_t(bit.imm & (q ? 63 : 31)));
			else
			{
				load(RCX, false, bit);
				bt_mr(p, q, R(RAX), RCX);
			}
			setcc(p, CC_B, R(RCX));
			alu_mi8(p, ALU_AND, flags_rm(), 0xfe);
			op_rm(p, E_BYTE, 0x08, RCX, flags_rm());   // or [flags], cl
			break;
		}
		case DRCUML_OP_SEXT:
		{
			const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]);
			const unsigned size = unsigned(inst.param[2].value & 3);
			if (size == DRCUML_SIZE_QWORD || (size == DRCUML_SIZE_DWORD && !q))
			{
				error_exit(ERR_OPCODE);
				break;
			}
			const rm s = as_rm(src, true, RAX);
			if (size == DRCUML_SIZE_BYTE) movsx8(p, q, RAX, s);
			else if (size == DRCUML_SIZE_WORD) movsx16(p, q, RAX, s);
			else movsxd(p, RAX, s);
			store(dst, q, RAX);
			if (flag_form(inst))
			{
				test_mr(p, q, R(RAX), RAX);
				store_flags(be->flag_table);
			}
			break;
		}
		case DRCUML_OP_ROLAND:
		case DRCUML_OP_ROLINS:
		{
			const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]);
			const operand cnt = resolve(inst.param[2]), mask = resolve(inst.param[3]);
			const bool ins = inst.opcode == DRCUML_OP_ROLINS;
			// A mask that fits an immediate (its complement too, for rolins)
			// goes into the and; a register destination is worked in place.
			const uint64_t inverse = q ? ~mask.imm : uint64_t(uint32_t(~mask.imm));
			const bool immmask = mask.kind == operand::IMM &&
			                     (!q || (fits32(int64_t(mask.imm)) && (!ins || fits32(int64_t(inverse)))));
			const uint8_t w = dst.kind == operand::REG ? dst.reg : uint8_t(RAX);
			if (ins)
				load(R8, q, dst);
			if (!immmask)
				load(RDX, q, mask);
			if (cnt.kind != operand::IMM)
				load(RCX, false, cnt);
			load(w, q, src);
			if (cnt.kind == operand::IMM)
			{
				const unsigned n = unsigned(cnt.imm) & (q ? 63 : 31);
				if (n != 0)
					shift_i(p, SH_ROL, q, R(w), uint8_t(n));
			}
			else
				shift_cl(p, SH_ROL, q, R(w));
			if (immmask)
			{
				alu_mi(p, ALU_AND, q, R(w), int32_t(mask.imm));
				if (ins)
				{
					alu_mi(p, ALU_AND, q, R(R8), int32_t(inverse));
					alu_mr(p, ALU_OR, q, R(w), R8);
				}
			}
			else
			{
				alu_mr(p, ALU_AND, q, R(w), RDX);
				if (ins)
				{
					grp3(p, q, 2, R(RDX));
					alu_mr(p, ALU_AND, q, R(RDX), R8);
					alu_mr(p, ALU_OR, q, R(w), RDX);
				}
			}
			if (w == RAX)
				store(dst, q, RAX);
			if (flag_form(inst))
			{
				test_mr(p, q, R(w), w);
				store_flags(be->flag_table);
			}
			break;
		}
		case DRCUML_OP_LZCNT:
		{
			const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]);
			mov_ri(p, false, RDX, q ? 127 : 63);
			bsr(p, q, RAX, as_rm(src, q, RCX));
			cmovcc(p, CC_E, false, RAX, R(RDX));
			alu_mi(p, ALU_XOR, false, R(RAX), q ? 63 : 31);
			store(dst, q, RAX);
			if (flag_form(inst))
			{
				test_mr(p, q, R(RAX), RAX);
				store_flags(be->flag_table);
			}
			break;
		}
		case DRCUML_OP_BSWAP:
		{
			const operand dst = resolve(inst.param[0]), src = resolve(inst.param[1]);
			load(RAX, q, src);
			bswap(p, q, RAX);
			store(dst, q, RAX);
			if (flag_form(inst))
			{
				test_mr(p, q, R(RAX), RAX);
				store_flags(be->flag_table);
			}
			break;
		}
		case DRCUML_OP_LOAD: case DRCUML_OP_LOADS: case DRCUML_OP_STORE: case DRCUML_OP_READ:
		case DRCUML_OP_READM: case DRCUML_OP_WRITE: case DRCUML_OP_WRITEM:
			gen_memory(inst);
			break;
		default:
			if (inst.opcode >= DRCUML_OP_FLOAD && inst.opcode < DRCUML_OP_MAX)
				gen_float(inst);
			else
				gen_control(inst);
			break;
	}
	if (skip != nullptr)
	{
		patch_rel32(skip, p);
		hostflags = false;
		access_end = nullptr;
	}
}

// The float registers a block uses more than once stay in xmm while its
// code runs; written, the ones stored where it leaves.
void hold_float_registers(const drcuml_instruction *list, uint32_t count, uint16_t &held, uint16_t &written)
{
	uint8_t uses[DRCUML_REG_COUNT] = {};
	uint16_t out = 0;
	for (uint32_t i = 0; i < count; i++)
	{
		const drcuml_opcode_info *info = drcuml_get_opcode_info(list[i].opcode);
		for (unsigned k = 0; k < list[i].numparams && k < 4; k++)
		{
			const drcuml_parameter &param = list[i].param[k];
			const unsigned index = unsigned(param.value & 0xff);
			if (param.type != DRCUML_PTYPE_FLOAT_REGISTER || index >= DRCUML_REG_COUNT)
				continue;
			if (uses[index] < 2)
				uses[index]++;
			if (info == nullptr || (info->param[k].output & DRCUML_PARAM_OUT) != 0)
				out = uint16_t(out | (1u << index));
		}
	}
	held = 0;
	for (unsigned n = 0; n < DRCUML_REG_COUNT; n++)
		if (uses[n] >= 2)
			held = uint16_t(held | (1u << n));
	written = uint16_t(held & out);
}

/* ----- fixed code ----- */

// Writes the fixed code at the cache top; false when it does not fit.
bool generate_fixed_code(drcbe_state *be)
{
	uint8_t **top = drc_cache_begin_codegen(be->cache, DRCBEX64_FIXED_CODE_RESERVE);
	if (top == nullptr)
		return false;
	uint8_t *start = *top;
	uint8_t *p = start;
	generator g = { be, p, false };
	auto mapped_to_state = [&](bool load) {
		for (unsigned n = 0; n < MAPPED; n++)
			if (load)
				mov_load(g.p, true, mapped_reg[n], RIP(&be->state.r[n]));
			else
				mov_store(g.p, true, RIP(&be->state.r[n]), mapped_reg[n]);
	};

	// entry(rdi = code): save the callee-saved registers, note the frame
	// base, load the mapped registers and jump in.
	be->entry = g.p;
	for (unsigned n = 0; n < MAPPED; n++)
		push(g.p, mapped_reg[n]);
	lea(g.p, true, RAX, M(RSP, -8));
	mov_store(g.p, true, RIP(&be->framebase), RAX);
	lea(g.p, true, RCX, M(RAX, -int32_t(CALL_DEPTH_BYTES)));
	mov_store(g.p, true, RIP(&be->stacklimit), RCX);
	mapped_to_state(true);
	jmp_m(g.p, R(RDI));

	// exit(eax = result).
	be->exit = g.p;
	mapped_to_state(false);
	mov_load(g.p, true, RSP, RIP(&be->framebase));
	lea(g.p, true, RSP, M(RSP, 8));
	for (unsigned n = MAPPED; n-- > 0;)
		pop(g.p, mapped_reg[n]);
	ret(g.p);

	// The error stubs: note the fault and leave.
	for (uint32_t code = ERR_OVERFLOW; code < ERR_COUNT; code++)
	{
		be->error_stub[code] = g.p;
		mov_mi(g.p, false, RIP(&be->error), code);
		patch_rel32(jmp32(g.p), be->exit);
	}

	// nocode(esi = PC, rdx = the handle's code slot), called by hashjmp.
	be->nocode = g.p;
	mov_store(g.p, false, RIP(&be->state.exp), RSI);
	jmp_m(g.p, M(RDX));

	be->hashmiss = g.p;
	jmp_m(g.p, R(RDX));

	be->save_regs = g.p;
	mapped_to_state(false);
	ret(g.p);
	be->restore_regs = g.p;
	mapped_to_state(true);
	ret(g.p);

	be->fixed_bytes = size_t(g.p - start);
	assert(be->fixed_bytes <= DRCBEX64_FIXED_CODE_RESERVE);
	*top = g.p;
	drc_cache_end_codegen(be->cache);
	if (be->log != nullptr)
	{
		x86log_write(be->log, "\n\n===========\nCACHE RESET\n===========\n\n");
		if (!be->fixed_logged)
		{
			x86log_code_range_disassemble(be->log, "entry_point", be->entry, be->exit);
			x86log_code_range_disassemble(be->log, "exit_point", be->exit, be->nocode);
			x86log_code_range_disassemble(be->log, "nocode", be->nocode, be->hashmiss);
			x86log_code_range_disassemble(be->log, "hashmiss", be->hashmiss, be->save_regs);
			x86log_code_range_disassemble(be->log, "save", be->save_regs, be->restore_regs);
			x86log_code_range_disassemble(be->log, "restore", be->restore_regs, g.p);
			be->fixed_logged = true;
		}
	}
	return true;
}

/* ----- interface ----- */

void *be_alloc(drcuml_state *drcuml, drc_cache *cache, running_device *device, uint32_t flags, int modes,
               int addrbits, int ignorebits)
{
	drcbe_state *be = static_cast<drcbe_state *>(drc_cache_alloc_far(cache, sizeof(drcbe_state)));
	if (be == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(be), 0, sizeof(*be));
	new (&be->pending) std::exception_ptr();
	be->device = device;
	be->drcuml = drcuml;
	be->cache = cache;
	for (int s = 0; s < ADDRESS_SPACES; s++)
		be->space[s] = static_cast<address_space *>(device->space[s]);
	be->hash = drchash_alloc(cache, modes, addrbits, ignorebits);
	be->map = drcmap_alloc(cache);
	be->labels = drclabel_list_alloc(cache);
	if (be->hash == nullptr || be->map == nullptr || be->labels == nullptr)
		return nullptr;
	be->one_d = 1.0;
	be->one_f = 1.0f;
	for (unsigned a = 0; a < 256; a++)
	{
		// lahf: SF 7, ZF 6, PF 2, CF 0.
		be->flag_table[a] = uint8_t(((a & 0x01) ? DRCUML_FLAG_C : 0) | ((a & 0x40) ? DRCUML_FLAG_Z : 0) |
		                            ((a & 0x80) ? DRCUML_FLAG_S : 0));
		be->fcmp_table[a] = (a & 0x04) ? DRCUML_FLAG_U
		                               : uint8_t(((a & 0x01) ? DRCUML_FLAG_C : 0) | ((a & 0x40) ? DRCUML_FLAG_Z : 0));
	}
	if (flags & DRCUML_OPTION_LOG_NATIVE)
		be->log = x86log_context_create("drcbex86.asm");
	if (!generate_fixed_code(be))
	{
		be->pending.~exception_ptr();
		if (be->log != nullptr)
			x86log_context_free(be->log);
		return nullptr;
	}
	drchash_set_default_codeptr(be->hash, be->hashmiss);
	return be;
}

void be_free(void *state)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	if (be->log != nullptr)
		x86log_context_free(be->log);
	be->log = nullptr;
	be->pending.~exception_ptr();
}

void be_reset(void *state)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	be->quiet_count = 0;
	drchash_reset(be->hash);
	if (!generate_fixed_code(be))
		throw emu_fatalerror("Out of cache space after a reset!");
	drchash_set_default_codeptr(be->hash, be->hashmiss);
}

void be_generate(void *state, drcuml_block *block, const drcuml_instruction *instlist, uint32_t numinst)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	drchash_block_begin(be->hash, block, instlist, numinst);
	drcmap_block_begin(be->map, block);
	drclabel_block_begin(be->labels, block);

	// blocks start on 64-byte boundaries: the padding is part of the reserve
	const size_t reserve = size_t(numinst) * DRCBEX64_MAX_INST_BYTES + 16;
	uint8_t **top = drc_cache_begin_codegen(be->cache, reserve + 63);
	if (top == nullptr)
		drcuml_block_abort(block);
	uint8_t *start = reinterpret_cast<uint8_t *>((uintptr_t(*top) + 63) & ~uintptr_t(63));
	generator g = { be, start, false };
	hold_float_registers(instlist, numinst, g.fheld, g.fwritten);
	for (uint32_t i = 0; i < numinst;)
	{
		uint8_t *before = g.p;
		uint32_t used = 1;
		g.generate(instlist, numinst, i, used);
		const size_t bytes = size_t(g.p - before);
		assert(bytes <= DRCBEX64_MAX_INST_BYTES);
		if (bytes > max_instruction_bytes)
			max_instruction_bytes = bytes;
		if (size_t(g.p - start) > reserve)
			throw emu_fatalerror("drcbex64: block overran its reserve");
		if (be->log != nullptr)
			for (uint32_t k = 0; k < used; k++)
			{
				char text[512];
				drcuml_disasm(&instlist[i + k], text, sizeof(text), be->drcuml);
				x86log_comment_add(be->log, before, "%s", text);
			}
		i += used;
	}
	*top = g.p;
	drc_cache_end_codegen(be->cache);
	drccodeptr code = start;
	if (be->log != nullptr)
	{
		char label[64] = "Unknown block";
		const char *name = label;
		for (uint32_t i = 0; i < numinst; i++)
		{
			if (instlist[i].opcode == DRCUML_OP_HANDLE)
			{
				name = drcuml_handle_name(reinterpret_cast<drcuml_codehandle *>(uintptr_t(instlist[i].param[0].value)));
				break;
			}
			if (instlist[i].opcode == DRCUML_OP_HASH)
			{
				std::snprintf(label, sizeof(label), "Code: mode=%d PC=%08X", int(instlist[i].param[0].value),
				              uint32_t(instlist[i].param[1].value));
				break;
			}
		}
		x86log_code_range_disassemble(be->log, name, code, g.p);
	}
	drchash_block_end(be->hash, block);
	drclabel_block_end(be->labels, block);
	drcmap_block_end(be->map, block);
}

int be_execute(void *state, drcuml_codehandle *entry)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	be->saved_rounding = std::fegetround();
	be->x87_rounding = host_rounding[be->state.fmod & 3];
	std::fesetround(be->x87_rounding);
	const uint32_t csr = _mm_getcsr() & ~0x6000u;
	for (unsigned m = 0; m < 4; m++)
		be->mxcsr[m] = csr | mxcsr_rc[m];
	be->error = ERR_NONE;
	typedef int (*entry_func)(void *);
	const int result = reinterpret_cast<entry_func>(be->entry)(drcuml_handle_codeptr(entry));
	std::fesetround(be->saved_rounding);
	const uint32_t error = be->error;
	if (error == ERR_EXCEPTION)
	{
		std::exception_ptr pending = be->pending;
		be->pending = nullptr;
		std::rethrow_exception(pending);
	}
	if (error != ERR_NONE)
		throw emu_fatalerror("%s", error_text[error]);
	return result;
}

int be_hash_exists(void *state, uint32_t mode, uint32_t pc)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	return drchash_code_exists(be->hash, mode, pc);
}

void be_get_info(void *, drcbe_info *info)
{
	info->direct_iregs = MAPPED;
	info->direct_fregs = 0;
}

} // namespace

const drcbe_interface drcbe_x64_be_interface = {
	be_alloc, be_free, be_reset, be_execute, be_generate, be_hash_exists, be_get_info,
};

bool drcbe_x64_host_supported() { return true; }

size_t drcbe_x64_fixed_code_bytes(drcuml_state *drcuml)
{
	return static_cast<drcbe_state *>(drcuml->bestate)->fixed_bytes;
}

size_t drcbe_x64_max_instruction_bytes() { return max_instruction_bytes; }

drcuml_machine_state *drcbe_x64_machine_state(drcuml_state *drcuml)
{
	return &static_cast<drcbe_state *>(drcuml->bestate)->state;
}

#else // not x86-64: the interface exists, alloc always refuses

namespace {
void *be_alloc(drcuml_state *, drc_cache *, running_device *, uint32_t, int, int, int) { return nullptr; }
void be_free(void *) {}
void be_reset(void *) {}
int be_execute(void *, drcuml_codehandle *) { return 0; }
void be_generate(void *, drcuml_block *, const drcuml_instruction *, uint32_t) {}
int be_hash_exists(void *, uint32_t, uint32_t) { return 0; }
void be_get_info(void *, drcbe_info *info) { info->direct_iregs = info->direct_fregs = 0; }
} // namespace

const drcbe_interface drcbe_x64_be_interface = {
	be_alloc, be_free, be_reset, be_execute, be_generate, be_hash_exists, be_get_info,
};
bool drcbe_x64_host_supported() { return false; }
size_t drcbe_x64_fixed_code_bytes(drcuml_state *) { return 0; }
size_t drcbe_x64_max_instruction_bytes() { return 0; }
drcuml_machine_state *drcbe_x64_machine_state(drcuml_state *) { return nullptr; }

#endif
