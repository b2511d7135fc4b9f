// ppcdrcgen.cpp - the PowerPC instruction translators: integer, condition
// register, branch, system, load and store instructions into UML.
#include "emu/cpu/powerpc/ppcdrcint.h"
#include "emu/cpu/powerpc/ppcfe.h"

#include <array>

// Translates one decoded PowerPC instruction at a time into UML appended to the current block.
// generate_instruction wraps the block, compiler state and instruction description in a gen,
// switches on the primary opcode and hands opcodes 19, 31, 59 and 63 to their own group functions;
// false comes back for an instruction with no translator. Memory instructions put the address in
// i0 and store data in i1, then go through an accessor handle chosen for the current mode. Flags
// are turned into CR and XER fields straight after the arithmetic that set them, since later UML
// overwrites them. Cycles gather in the compiler state and are charged at branches, memory
// accesses and helpers that need an exact count.
#define U uml_emit

namespace {

constexpr uint8_t NZ = DRCUML_COND_NZ, Z = DRCUML_COND_Z;
// The MSR bits that give the mode: LE, IR/DR, PR.
constexpr uint32_t MODE_MSR_BITS = 0x4019;

// Register numbers sit in three 5-bit fields, at bits 21, 16 and 11. The D field is the target of
// loads and arithmetic but the source of stores and of the logical and shift instructions, whose
// result goes to the A field.
inline int fD(uint32_t op) { return (op >> 21) & 31; }
inline int fA(uint32_t op) { return (op >> 16) & 31; }
inline int fB(uint32_t op) { return (op >> 11) & 31; }
// Sign-extends the 16-bit immediate: 0xfffc becomes 0xfffffffc, so adding it in 32 bits subtracts
// 4.
inline uint32_t simm(uint32_t op) { return uint32_t(int32_t(int16_t(op & 0xffff))); }
inline uint32_t uimm16(uint32_t op) { return op & 0xffff; }

// The translation context of one instruction, built on the stack by generate_instruction and
// passed by reference. It owns nothing. Copying it is cheap, and generate_branch and the rfi
// translator do so to point a copy at a private compiler_state while emitting a path that leaves
// the block.
struct gen
{
	powerpc_state *   ppc;
	ppcdrc_state *    drc;
	drcuml_block *    block;
	compiler_state *  compiler;
	const opcode_desc *desc;
	uint32_t          op;

	// The place of a general register comes from regmap, so translators must not assume that it is
	// memory or a host register.
	uml_param R(int n) const { return drc->regmap[n]; }
	// In most address forms and in addi and addis, register number 0 means the constant zero and
	// not r0. Update forms and addic use R instead.
	uml_param R0(int n) const { return n == 0 ? uimm(0) : drc->regmap[n]; }
	// Each CR field is a word of its own holding four bits: 8 for less, 4 for greater, 2 for
	// equal, 1 for summary overflow. CR bit n is therefore bit 8 >> (n % 4) of cr[n / 4].
	uml_param CR(int n) const { return umem(&ppc->cr[n]); }
	uml_param SPR(int n) const { return umem(&ppc->spr[n]); }
	uml_param XER() const { return SPR(1); }
	// Summary overflow lives apart from the rest of XER as 0 or 1, so that it can be ORed directly
	// into a CR field. Code that moves the whole XER has to join or split the two, as mfspr, mtspr
	// and mcrxr do.
	uml_param SO() const { return umem(&ppc->xerso); }
	uml_param M(const void *p) const { return umem(p); }
	uml_param handle(drcuml_codehandle *h) const { return umem(h); }
	// Picks the accessor for the mode being compiled, so a block's memory calls are fixed to that
	// mode.
	uml_param memh(int kind) const { return umem(drc->mem[kind][drc->mode]); }
	uint32_t label() { return compiler->labelnum++; }

	void call(void (*f)(powerpc_state *)) const
	{
		// The helper gets the CPU state as its one argument; operands and results travel through
		// param0 and param1.
		U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(f)), umem(ppc) });
	}
	void exh(int number, uml_param param, uint8_t cond = DRCUML_COND_ALWAYS) const
	{
		U(block, DRCUML_OP_EXH, { handle(drc->exception[number]), param }, cond);
	}
	void update_cycles(uml_param param) { generate_update_cycles(ppc, block, compiler, param); }
	// rD = f(n) through param0/param1, with exact cycles for time-dependent state.
	void helper_read(uint32_t n, void (*f)(powerpc_state *), int rd)
	{
		// Charging comes before the helper so that it sees the exact count. If the cycles run out
		// here, the run resumes at this same instruction, which has done nothing yet.
		update_cycles(uimm(desc->pc));
		U(block, DRCUML_OP_MOV, { M(&ppc->param0), uimm(n) });
		call(f);
		U(block, DRCUML_OP_MOV, { R(rd), M(&ppc->param1) });
	}
	// f(n, rS); the write may raise or unmask an interrupt.
	void helper_write(uint32_t n, void (*f)(powerpc_state *), int rs)
	{
		update_cycles(uimm(desc->pc));
		U(block, DRCUML_OP_MOV, { M(&ppc->param0), uimm(n) });
		U(block, DRCUML_OP_MOV, { M(&ppc->param1), R(rs) });
		call(f);
		// Requests an interrupt test in the next update_cycles. The write is complete by then, so
		// the resume address is the following instruction; giving this one would perform the write
		// twice.
		compiler->checkints = 1;
		update_cycles(uimm(desc->pc + 4));
	}

	void trap(int to, uml_param a, uml_param b);

	// Tells whether the instruction description lists any part of CR0 as required. When it does
	// not, compute_flags leaves out the CR0 work.
	bool cr0_needed() const { return (desc->regreq[2] & 0xf0000000) != 0; }
	bool ca_needed() const { return (desc->regreq[3] & REGBIT_XER_CA) != 0; }

	void compute_flags(bool updatecr, uint32_t xermask, bool invertcarry);
	void cmp_into(int crf, const uint8_t *table, uint32_t flagmask);
	void compare(uml_param a, uml_param b, int crf, bool sgn);
};

// tw/twi: the program exception when a compared with b meets one of the
// conditions in TO (signed less, greater, equal, unsigned less, greater).
void gen::trap(int to, uml_param a, uml_param b)
{
	static const uint8_t conds[5] = { DRCUML_COND_L, DRCUML_COND_G, DRCUML_COND_Z, DRCUML_COND_B, DRCUML_COND_A };
	// Less, greater and equal together cover every outcome, signed (0x1c) or unsigned (0x07), so
	// the trap is unconditional and the comparison can be left out. TO = 31 is the usual example.
	if ((to & 0x1c) == 0x1c || (to & 0x7) == 0x7)
	{
		generate_exception_here(ppc, block, compiler, EXCEPTION_PROGRAM, desc->pc, 0x20000);
		return;
	}
	// With no condition chosen the trap can never be taken and nothing is emitted.
	if ((to & 0x1f) == 0)
		return;
	U(block, DRCUML_OP_CMP, { a, b });
	// One comparison serves all five tests, because the jumps between them leave the flags alone.
	// Bit 0x10 >> i of TO pairs with conds[i]: TO = 0x14 emits jumps on signed less and on equal.
	const uint32_t take = label(), skip = label();
	for (int i = 0; i < 5; i++)
		if (to & (0x10 >> i))
			U(block, DRCUML_OP_JMP, { uimm(take) }, conds[i]);
	U(block, DRCUML_OP_JMP, { uimm(skip) });
	U(block, DRCUML_OP_LABEL, { uimm(take) });
	generate_exception_here(ppc, block, compiler, EXCEPTION_PROGRAM, desc->pc, 0x20000);
	U(block, DRCUML_OP_LABEL, { uimm(skip) });
}

// CR0, CA and OV from the flags of the instruction just emitted.
void gen::compute_flags(bool updatecr, uint32_t xermask, bool invertcarry)
{
	if (!ca_needed())
		xermask &= ~0x20000000u;
	if (!cr0_needed())
		updatecr = false;
	if (!updatecr && xermask == 0)
		return;
	const bool ca = xermask & 0x20000000, ov = xermask & 0x40000000;
	// CR0 alone: zero and sign index a byte table that yields the field, and the current SO fills
	// its low bit.
	if (xermask == 0)
	{
		U(block, DRCUML_OP_GETFLGS, { ureg(0), uimm(DRCUML_FLAG_Z | DRCUML_FLAG_S) });
		U(block, DRCUML_OP_LOAD, { ureg(0), M(drc->sz_cr_table), ureg(0), uimm(DRCUML_SIZE_BYTE) });
		U(block, DRCUML_OP_OR, { CR(0), ureg(0), SO() });
		return;
	}
	if (updatecr)
	{
		// One GETFLGS fetches all that is wanted, since the flags may not survive the following
		// UML. The table is indexed with the raw flags, before the carry is inverted for XER.
		const uint32_t f = (ca ? DRCUML_FLAG_C : 0) | (ov ? DRCUML_FLAG_V : 0) | DRCUML_FLAG_Z | DRCUML_FLAG_S;
		U(block, DRCUML_OP_GETFLGS, { ureg(0), uimm(f) });
		U(block, DRCUML_OP_LOAD, { ureg(1), M(drc->sz_cr_table), ureg(0), uimm(DRCUML_SIZE_BYTE) });
		if (invertcarry && ca)
			U(block, DRCUML_OP_XOR, { ureg(0), ureg(0), uimm(1) });
		// Carry arrives in bit 0 and overflow in bit 1. Rotated left by 29 they land on bits 29
		// and 30, the places of CA and OV, and the mask leaves the rest of XER untouched.
		U(block, DRCUML_OP_ROLINS, { XER(), ureg(0), uimm(29), uimm(xermask) });
		if (ov)
		{
			// Rotating left by 31 moves overflow from bit 1 to bit 0. It is ORed into SO because
			// SO is sticky: a later instruction without overflow clears OV but not SO.
			U(block, DRCUML_OP_ROLAND, { ureg(0), ureg(0), uimm(31), uimm(1) });
			U(block, DRCUML_OP_OR, { SO(), SO(), ureg(0) });
		}
		// CR0 is written after SO, so an overflow raised by this very instruction already shows in
		// its low bit.
		U(block, DRCUML_OP_OR, { CR(0), ureg(1), SO() });
		return;
	}
	if (!ov)
	{
		// CA alone needs no flag word: SET turns the carry condition, or its opposite after a
		// subtraction, into 0 or 1.
		U(block, DRCUML_OP_SET, { ureg(0) }, invertcarry ? DRCUML_COND_NC : DRCUML_COND_C);
		U(block, DRCUML_OP_ROLINS, { XER(), ureg(0), uimm(29), uimm(0x20000000) });
		return;
	}
	U(block, DRCUML_OP_GETFLGS, { ureg(0), uimm((ca ? DRCUML_FLAG_C : 0) | DRCUML_FLAG_V) });
	if (invertcarry && ca)
		U(block, DRCUML_OP_XOR, { ureg(0), ureg(0), uimm(1) });
	U(block, DRCUML_OP_ROLINS, { XER(), ureg(0), uimm(29), uimm(xermask) });
	// Dropping bit 0 leaves just the overflow bit, which then accumulates in SO. The XER insert
	// has to come first, as it needs both bits.
	U(block, DRCUML_OP_SHR, { ureg(0), ureg(0), uimm(1) });
	U(block, DRCUML_OP_OR, { SO(), SO(), ureg(0) });
}

// Turns the flags of a comparison into CR field crf through a lookup table, with SO in the low
// bit. The flags named in flagmask must be those the table was laid out for.
void gen::cmp_into(int crf, const uint8_t *table, uint32_t flagmask)
{
	U(block, DRCUML_OP_GETFLGS, { ureg(0), uimm(flagmask) });
	U(block, DRCUML_OP_LOAD, { ureg(0), M(table), ureg(0), uimm(DRCUML_SIZE_BYTE) });
	U(block, DRCUML_OP_OR, { CR(crf), ureg(0), SO() });
}

// cmp, cmpl, cmpi, cmpli: CRn from a and b.
void gen::compare(uml_param a, uml_param b, int crf, bool sgn)
{
	U(block, DRCUML_OP_CMP, { a, b });
	// Signed order needs sign and overflow together: 0x80000000 compared with 1 subtracts to a
	// positive number, yet is less. Unsigned order needs just carry and zero.
	if (sgn)
		cmp_into(crf, drc->cmp_cr_table, DRCUML_FLAG_V | DRCUML_FLAG_Z | DRCUML_FLAG_S);
	else
		cmp_into(crf, drc->cmpl_cr_table, DRCUML_FLAG_C | DRCUML_FLAG_Z);
}

// Builds the mask of the rotate instructions from mb to me, counted from the most significant bit,
// both 0-31. When mb is greater than me the run wraps round the word: 24 and 31 give 0x000000ff,
// while 28 and 3 give 0x0000000f | 0xf0000000 = 0xf000000f.
uint32_t rot_mask(int mb, int me)
{
	const uint32_t a = 0xffffffffu >> mb, b = 0xffffffffu << (31 - me);
	return mb <= me ? (a & b) : (a | b);
}

/* ----- branches ----- */

void generate_branch(gen &g, int source, bool link)
{
	// Charging cycles on the taken path clears the count in the compiler state. A conditional
	// branch that falls through still owes those cycles, so the taken path works on a copy and the
	// original keeps its count and its pending interrupt test.
	compiler_state copy = *g.compiler;
	gen b = g;
	b.compiler = &copy;
	uml_param src = g.SPR(source);
	// LR and CTR name the target word: their two low bits are not the
	// address's (taken before a link replaces LR)
	if (source != 0)
	{
		U(g.block, DRCUML_OP_AND, { g.M(&g.drc->tempaddr), g.SPR(source), uimm(~3u) });
		src = g.M(&g.drc->tempaddr);
	}
	// The link register is set before the cycles are charged: an exit there resumes at the target,
	// so the branch itself must be finished.
	if (link)
		U(g.block, DRCUML_OP_MOV, { g.SPR(8), uimm(g.desc->pc + 4) });
	if (source == 0)
	{
		b.update_cycles(uimm(g.desc->targetpc));
		// A target sequence compiled elsewhere is a hashjmp there: go straight to it.
		const uint32_t target = g.desc->targetpc;
		// A target inside the block is reached by a plain jump to its label, which is the guest
		// address with the top bit set. Other targets go through the hash table of the current
		// mode, with nocode as the handler when no code is found.
		if ((g.desc->flags & DESCFLAG_INTRABLOCK_BRANCH) &&
		    !(g.compiler->stubs && target != g.compiler->startpc &&
		      drcuml_hash_exists(g.drc->drcuml, g.drc->mode, target)))
			U(g.block, DRCUML_OP_JMP, { uimm(target | 0x80000000) });
		else
			U(g.block, DRCUML_OP_HASHJMP, { uimm(g.drc->mode), uimm(target), g.handle(g.drc->nocode) });
	}
	else
	{
		b.update_cycles(src);
		U(g.block, DRCUML_OP_HASHJMP, { uimm(g.drc->mode), src, g.handle(g.drc->nocode) });
	}
	// Labels used up on the taken path must not be handed out again, so the counter is copied
	// back. Map variable 1 was set to 0 there as well, and is restored to the count that the
	// fall-through path still owes.
	g.compiler->labelnum = copy.labelnum;
	U(g.block, DRCUML_OP_MAPVAR, { umvar(1), uimm(g.compiler->cycles) });
}

// Wraps generate_branch in the tests of the BO field; both failing tests jump to the same skip
// label after it. BO = 20 makes no test, 12 branches when CR bit BI is set, and 16 decrements CTR
// and branches while it is not zero.
void generate_branch_bo(gen &g, int bo, int bi, int source, bool link)
{
	const uint32_t skip = g.label();
	// Bit 0x04 clear means decrement CTR. The decrement comes before the CR test, so it happens
	// even when that test then refuses the branch. Bit 0x02 chooses branching on zero instead of
	// nonzero, and the skip tests the opposite.
	if (!(bo & 0x04))
	{
		U(g.block, DRCUML_OP_SUB, { g.SPR(9), g.SPR(9), uimm(1) });
		U(g.block, DRCUML_OP_JMP, { uimm(skip) }, (bo & 0x02) ? NZ : Z);
	}
	// Bit 0x10 clear means test a CR bit, and bit 0x08 gives the value wanted. BI = 6 tests cr[1]
	// with mask 8 >> 2 = 2, the equal bit of field 1.
	if (!(bo & 0x10))
	{
		U(g.block, DRCUML_OP_TEST, { g.CR(bi / 4), uimm(8u >> (bi % 4)) });
		U(g.block, DRCUML_OP_JMP, { uimm(skip) }, (bo & 0x08) ? Z : NZ);
	}
	generate_branch(g, source, link);
	U(g.block, DRCUML_OP_LABEL, { uimm(skip) });
}

/* ----- loads and stores ----- */

// DSISR of an alignment exception for this instruction.
uint32_t dsisr_dform(uint32_t op)
{
	uint32_t v = ((op >> 17) & 0x3c00) | ((op >> 16) & 0x3e0);
	const uint32_t primary = op >> 26;
	if ((primary & 1) || primary == 47)
		v |= 0x4000 | uint32_t(fA(op));
	else if (primary == 46)
		v |= uint32_t(fA(op));
	return v;
}

// The indexed counterpart, built from the extended opcode: its two lowest bits go to bits 15-16,
// its bit 5 to bit 14 and its top four to bits 10-13. Opcode 23 with D = 3 gives 0x18000 | 0x60 =
// 0x18060. The A register is included for update forms.
uint32_t dsisr_xform(uint32_t op, bool update)
{
	uint32_t v = (((op >> 1) & 3) << 15) | ((op & 0x40) << 8) | ((op << 3) & 0x3c00) | ((op >> 16) & 0x3e0);
	if (update)
		v |= uint32_t(fA(op));
	return v;
}

// What is done to the value around an access: a load applies the step to the accessor's result, a
// store to the register before the call.
enum value_step { V_MOV, V_BYTE, V_HALF, V_SEXT16, V_BSWAP32, V_BSWAP16 };

// The access of the address in i0 through the mode's accessor, with the
// accessor's first fast RAM test and access inline for a plain 1, 2 or
// 4-byte access.
void access(gen &g, int kind)
{
	const bool iswrite = kind == MEM_WRITE8 || kind == MEM_WRITE16 || kind == MEM_WRITE32;
	const int size = (kind == MEM_READ8 || kind == MEM_WRITE8) ? 1 : (kind == MEM_READ16 || kind == MEM_WRITE16) ? 2 : 4;
	const bool plain = iswrite || kind == MEM_READ8 || kind == MEM_READ16 || kind == MEM_READ32;
	// Aligned and 64-bit kinds do not count as plain, so they go to the accessor even when a fast
	// RAM region exists.
	const ppc_fastram *f = plain ? fastram_first_region(g.ppc, g.drc, int(g.drc->mode), iswrite) : nullptr;
	// a handler of the bus sees the PC of the access
	const uml_param pc = uimm(g.desc->pc);
	if (f == nullptr)
	{
		U(g.block, DRCUML_OP_MOV, { g.M(&g.ppc->pc), pc });
		U(g.block, DRCUML_OP_CALLH, { g.memh(kind) });
		return;
	}
	const uint32_t slow = g.label(), done = g.label();
	if (size > 1)
	{
		// The inline path takes naturally aligned addresses: the masks are 1 for two bytes and 3
		// for four. Others go to the full accessor, which handles them by the rules of the mode.
		U(g.block, DRCUML_OP_TEST, { ureg(0), uimm(uint32_t(size - 1)) });
		U(g.block, DRCUML_OP_JMP, { uimm(slow) }, NZ);
	}
	generate_fastram_access(g.block, *f, size, iswrite, false, g.ppc->program->dbits == 64, slow);
	U(g.block, DRCUML_OP_JMP, { uimm(done) });
	U(g.block, DRCUML_OP_LABEL, { uimm(slow) });
	// The PC is stored on this path alone, sparing the inline fast RAM access the extra write.
	U(g.block, DRCUML_OP_MOV, { g.M(&g.ppc->pc), pc });
	U(g.block, DRCUML_OP_CALLH, { g.memh(kind) });
	U(g.block, DRCUML_OP_LABEL, { uimm(done) });
}

// Common form of the integer loads. i0 carries the address into the access and the value out of
// it, so the address an update form needs is put in memory first.
void load(gen &g, int kind, value_step step, bool indexed, bool update, uint32_t dsisr)
{
	const int d = fD(g.op), a = fA(g.op), b = fB(g.op);
	// Update forms use the A register as it is, even number 0, since it also receives the address.
	const uml_param base = update ? g.R(a) : g.R0(a);
	const uml_param offset = indexed ? g.R(b) : uimm(simm(g.op));
	U(g.block, DRCUML_OP_ADD, { ureg(0), base, offset });
	// rA takes the address, kept aside over the access.
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.M(&g.drc->updateaddr), ureg(0) });
	// Map variable 2 attaches the DSISR value to this point of the block, so the normal path
	// spends no instruction on it. It has to precede the access that may raise the exception.
	U(g.block, DRCUML_OP_MAPVAR, { umvar(2), uimm(dsisr) });
	access(g, kind);
	// The masks drop whatever the accessor leaves above the size read.
	switch (step)
	{
		case V_MOV: U(g.block, DRCUML_OP_MOV, { g.R(d), ureg(0) }); break;
		case V_BYTE: U(g.block, DRCUML_OP_AND, { g.R(d), ureg(0), uimm(0xff) }); break;
		case V_HALF: U(g.block, DRCUML_OP_AND, { g.R(d), ureg(0), uimm(0xffff) }); break;
		case V_SEXT16: U(g.block, DRCUML_OP_SEXT, { g.R(d), ureg(0), uimm(DRCUML_SIZE_WORD) }); break;
		case V_BSWAP32: U(g.block, DRCUML_OP_BSWAP, { g.R(d), ureg(0) }); break;
		case V_BSWAP16:
			// A 32-bit swap followed by a shift reverses the low halfword and discards the upper
			// one: 0xabcd1234 becomes 0x3412cdab, then 0x3412.
			U(g.block, DRCUML_OP_BSWAP, { ureg(0), ureg(0) });
			U(g.block, DRCUML_OP_SHR, { g.R(d), ureg(0), uimm(16) });
			break;
	}
	// The A register changes after the access, so an access that raises an exception leaves it as
	// it was and the instruction can be run again.
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.R(a), g.M(&g.drc->updateaddr) });
	// The access is done, so running out of cycles here resumes at the next instruction and does
	// not repeat the load.
	g.update_cycles(uimm(g.desc->pc + 4));
}

// Common form of the integer stores: address in i0, adjusted data in i1, then the access.
void store(gen &g, int kind, value_step step, bool indexed, bool update, uint32_t dsisr)
{
	const int s = fD(g.op), a = fA(g.op), b = fB(g.op);
	const uml_param base = update ? g.R(a) : g.R0(a);
	const uml_param offset = indexed ? g.R(b) : uimm(simm(g.op));
	U(g.block, DRCUML_OP_ADD, { ureg(0), base, offset });
	// The data is read before the A register is updated. When both are the same register, as in a
	// stack push with r1, memory receives the old value.
	switch (step)
	{
		case V_BYTE: U(g.block, DRCUML_OP_AND, { ureg(1), g.R(s), uimm(0xff) }); break;
		case V_HALF: U(g.block, DRCUML_OP_AND, { ureg(1), g.R(s), uimm(0xffff) }); break;
		case V_BSWAP32: U(g.block, DRCUML_OP_BSWAP, { ureg(1), g.R(s) }); break;
		case V_BSWAP16:
			U(g.block, DRCUML_OP_BSWAP, { ureg(1), g.R(s) });
			U(g.block, DRCUML_OP_SHR, { ureg(1), ureg(1), uimm(16) });
			break;
		default: U(g.block, DRCUML_OP_MOV, { ureg(1), g.R(s) }); break;
	}
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.M(&g.drc->updateaddr), ureg(0) });
	U(g.block, DRCUML_OP_MAPVAR, { umvar(2), uimm(dsisr) });
	access(g, kind);
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.R(a), g.M(&g.drc->updateaddr) });
	g.update_cycles(uimm(g.desc->pc + 4));
}

// The transfer is done by a subroutine chosen by direction, mode and first register. It takes its
// start address from updateaddr and its byte count from swcount, so both must be set before the
// call. The A register itself is not changed.
void string_op(gen &g, bool isstore, bool immediate)
{
	const int d = fD(g.op), a = fA(g.op), b = fB(g.op);
	const uml_param ua = g.M(&g.drc->updateaddr), sc = g.M(&g.drc->swcount);
	drcuml_codehandle *entry = isstore ? g.drc->stsw[g.drc->mode][d] : g.drc->lsw[g.drc->mode][d];
	U(g.block, DRCUML_OP_MAPVAR, { umvar(2), uimm(dsisr_xform(g.op, false)) });
	if (immediate)
	{
		U(g.block, DRCUML_OP_MOV, { ua, g.R0(a) });
		// A count field of 0 means 32 bytes, so the immediate form always moves something and
		// needs no test.
		U(g.block, DRCUML_OP_MOV, { sc, uimm(b == 0 ? 32 : uint32_t(b)) });
		U(g.block, DRCUML_OP_CALLH, { g.handle(entry) });
	}
	else
	{
		U(g.block, DRCUML_OP_ADD, { ua, g.R0(a), g.R(b) });
		U(g.block, DRCUML_OP_AND, { sc, g.XER(), uimm(0x7f) });
		// The length is known at run time only, so a cycle per byte is charged here directly,
		// outside the count kept at translation time.
		U(g.block, DRCUML_OP_SUB, { g.M(&g.ppc->icount), g.M(&g.ppc->icount), sc });
		// A length of zero makes no call. The test is separate because the flags at this point
		// describe the cycle subtraction and not the count.
		U(g.block, DRCUML_OP_TEST, { sc, uimm(0xffffffff) });
		U(g.block, DRCUML_OP_CALLH, { g.handle(entry) }, NZ);
	}
	g.update_cycles(uimm(g.desc->pc + 4));
}

/* ----- groups ----- */

bool generate_instruction_13(gen &g)
{
	const uint32_t op = g.op;
	const int d = fD(op), a = fA(op), b = fB(op);
	const uint32_t xo = (op >> 1) & 0x3ff;
	// Each operand bit is shifted left to weight 8 and combined there, with the other bits left as
	// junk. The insert rotates right by d % 4 and masks a single bit: for d = 6, a rotation of 30
	// brings weight 8 to weight 2 in cr[1].
	auto crlogic = [&](auto combine) {
		U(g.block, DRCUML_OP_SHL, { ureg(0), g.CR(a / 4), uimm(uint32_t(a % 4)) });
		U(g.block, DRCUML_OP_SHL, { ureg(1), g.CR(b / 4), uimm(uint32_t(b % 4)) });
		combine();
		U(g.block, DRCUML_OP_ROLINS, { g.CR(d / 4), ureg(0), uimm(uint32_t(32 - d % 4)), uimm(8u >> (d % 4)) });
		return true;
	};
	auto bin = [&](uint32_t uop, bool invert) {
		return [&g, uop, invert] {
			U(g.block, uop, { ureg(0), ureg(0), ureg(1) });
			if (invert)
				U(g.block, DRCUML_OP_XOR, { ureg(0), ureg(0), uimm(0xffffffff) });
		};
	};
	// Complements the second operand before combining, unlike bin, which can invert the result.
	auto notb = [&](uint32_t uop) {
		return [&g, uop] {
			U(g.block, DRCUML_OP_XOR, { ureg(1), ureg(1), uimm(0xffffffff) });
			U(g.block, uop, { ureg(0), ureg(0), ureg(1) });
		};
	};
	switch (xo)
	{
		case 0: U(g.block, DRCUML_OP_MOV, { g.CR(d >> 2), g.CR(a >> 2) }); return true;
		case 16: generate_branch_bo(g, d, a, 8, op & 1); return true;
		case 528: generate_branch_bo(g, d, a, 9, op & 1); return true;
		case 257: return crlogic(bin(DRCUML_OP_AND, false));
		case 449: return crlogic(bin(DRCUML_OP_OR, false));
		case 193: return crlogic(bin(DRCUML_OP_XOR, false));
		case 225: return crlogic(bin(DRCUML_OP_AND, true));
		case 33: return crlogic(bin(DRCUML_OP_OR, true));
		case 289: return crlogic(bin(DRCUML_OP_XOR, true));
		case 129: return crlogic(notb(DRCUML_OP_AND));
		case 417: return crlogic(notb(DRCUML_OP_OR));
		case 150: return true;   // isync
		case 50:   // rfi
		{
			// to the word SRR0 names
			const uml_param target = g.M(&g.drc->tempaddr);
			// The target is kept in memory because the mode update and the interrupt test that
			// follow both overwrite i0.
			U(g.block, DRCUML_OP_AND, { target, g.SPR(SPROEA_SRR0), uimm(~3u) });
			const uml_param msr = g.M(&g.ppc->msr);
			if ((g.ppc->caps & PPC_CAP_OEA) && (g.ppc->caps & PPC_CAP_603_MMU))
			{
				// Comparing the old and new MSR shows whether bit 0x20000 changed, and just then
				// the swap_tgpr subroutine is called. Swapping without a change would exchange the
				// registers wrongly.
				U(g.block, DRCUML_OP_MOV, { ureg(0), msr });
				U(g.block, DRCUML_OP_ROLINS, { msr, g.SPR(SPROEA_SRR1), uimm(0), uimm(0x87c2ffff) });
				U(g.block, DRCUML_OP_XOR, { ureg(0), ureg(0), msr });
				U(g.block, DRCUML_OP_TEST, { ureg(0), uimm(0x20000) });
				U(g.block, DRCUML_OP_CALLH, { g.handle(g.drc->swap_tgpr) }, NZ);
			}
			else if (g.ppc->caps & PPC_CAP_OEA)
				U(g.block, DRCUML_OP_ROLINS, { msr, g.SPR(SPROEA_SRR1), uimm(0), uimm(0x87c0ffff) });
			else
			{
				U(g.block, DRCUML_OP_MOV, { msr, g.SPR(SPROEA_SRR1) });
				// SRR1 as it stands during translation serves as a prediction. If it names mode 0,
				// a jump with a constant mode is emitted ahead of the general one; the run-time
				// test sends other modes to the general path, so a wrong prediction costs speed
				// and not correctness.
				if ((g.ppc->spr[SPROEA_SRR1] & MODE_MSR_BITS) == 0)
				{
					// SRR1 as it is now names mode 0 (supervisor, big-endian, no
					// relocation): checked at run time.
					compiler_state copy = *g.compiler;
					gen b = g;
					b.compiler = &copy;
					const uint32_t other = g.compiler->labelnum++;
					// The copy must start after the label just taken, otherwise its interrupt test
					// would reuse that number.
					copy.labelnum = g.compiler->labelnum;
					U(g.block, DRCUML_OP_TEST, { msr, uimm(MODE_MSR_BITS) });
					U(g.block, DRCUML_OP_JMP, { uimm(other) }, NZ);
					// The stored mode needs changing just when this block was compiled for a mode
					// other than 0.
					if (g.drc->mode != 0)
						U(g.block, DRCUML_OP_MOV, { g.M(&g.drc->mode), uimm(0) });
					copy.checkints = 1;
					b.update_cycles(target);
					U(g.block, DRCUML_OP_HASHJMP, { uimm(0), target, g.handle(g.drc->nocode) });
					g.compiler->labelnum = copy.labelnum;
					U(g.block, DRCUML_OP_LABEL, { uimm(other) });
					// The shortcut set map variable 1 to 0; the general path still owes its
					// cycles.
					U(g.block, DRCUML_OP_MAPVAR, { umvar(1), uimm(g.compiler->cycles) });
				}
			}
			// The stored mode must match the new MSR before the jump below, which looks the target
			// up under that mode at run time.
			generate_update_mode(g.ppc, g.block);
			// The restored MSR may enable interrupts again, so a pending one is taken before the
			// target runs, with the target as its return address.
			g.compiler->checkints = 1;
			g.update_cycles(target);
			U(g.block, DRCUML_OP_HASHJMP, { g.M(&g.drc->mode), target, g.handle(g.drc->nocode) });
			return true;
		}
		case 51:   // rfci, to the word SRR2 names
		{
			const uml_param target = g.M(&g.drc->tempaddr);
			U(g.block, DRCUML_OP_AND, { target, g.SPR(SPR4XX_SRR2), uimm(~3u) });
			// The whole MSR is replaced. This is the return that pairs with SRR2 and SRR3, leaving
			// SRR0 and SRR1 untouched.
			U(g.block, DRCUML_OP_MOV, { g.M(&g.ppc->msr), g.SPR(SPR4XX_SRR3) });
			generate_update_mode(g.ppc, g.block);
			g.compiler->checkints = 1;
			g.update_cycles(target);
			U(g.block, DRCUML_OP_HASHJMP, { g.M(&g.drc->mode), target, g.handle(g.drc->nocode) });
			return true;
		}
	}
	// An opcode without a case is reported as untranslated and left to the caller.
	return false;
}

/* ----- floating point ----- */

inline int fC(uint32_t op) { return (op >> 6) & 31; }

// Floating-point registers are used directly in the CPU state, with no register map as for the
// integer ones.
uml_param F(gen &g, int n) { return g.M(&g.ppc->f[n]); }

// FPRF from the class of frD.
void generate_fp_flags(gen &g, int d)
{
	// The helper receives the register number and not the value, so the result has to be in frD
	// before this is emitted.
	U(g.block, DRCUML_OP_MOV, { g.M(&g.ppc->param0), uimm(uint32_t(d)) });
	g.call(ppccom_fprf_update);
}

// The UML rounding mode from FPSCR RN, after a write that may change it.
void generate_fp_rounding(gen &g)
{
	U(g.block, DRCUML_OP_AND, { ureg(0), g.M(&g.ppc->fpscr), uimm(3) });
	// The low two FPSCR bits index a byte table that gives the back end's own rounding mode
	// number.
	U(g.block, DRCUML_OP_LOAD, { ureg(0), g.M(g.drc->fpmode), ureg(0), uimm(DRCUML_SIZE_BYTE) });
	U(g.block, DRCUML_OP_SETFMOD, { ureg(0) });
}

// lfs, lfd and their update and indexed forms.
void fload(gen &g, bool dbl, bool indexed, bool update, uint32_t dsisr)
{
	const int d = fD(g.op), a = fA(g.op), b = fB(g.op);
	const uml_param base = update ? g.R(a) : g.R0(a);
	const uml_param temp = g.M(&g.drc->tempdata);
	U(g.block, DRCUML_OP_ADD, { ureg(0), base, indexed ? g.R(b) : uimm(simm(g.op)) });
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.M(&g.drc->updateaddr), ureg(0) });
	U(g.block, DRCUML_OP_MAPVAR, { umvar(2), uimm(dsisr) });
	U(g.block, DRCUML_OP_CALLH, { g.memh(dbl ? MEM_READ64 : MEM_READ32) });
	if (dbl)
	{
		U(g.block, DRCUML_OP_MOV, { temp, ureg(0) }, DRCUML_COND_ALWAYS, 8);
		U(g.block, DRCUML_OP_FMOV, { F(g, d), temp }, DRCUML_COND_ALWAYS, 8);
	}
	else
	{
		U(g.block, DRCUML_OP_MOV, { temp, ureg(0) });
		U(g.block, DRCUML_OP_FFRFLT, { F(g, d), temp, uimm(DRCUML_SIZE_DWORD) }, DRCUML_COND_ALWAYS, 8);
	}
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.R(a), g.M(&g.drc->updateaddr) });
	g.update_cycles(uimm(g.desc->pc + 4));
}

// stfs, stfd, stfiwx (kind 2) and their update and indexed forms.
void fstore(gen &g, int kind, bool indexed, bool update, uint32_t dsisr)
{
	const int s = fD(g.op), a = fA(g.op), b = fB(g.op);
	const uml_param base = update ? g.R(a) : g.R0(a);
	const uml_param temp = g.M(&g.drc->tempdata);
	U(g.block, DRCUML_OP_ADD, { ureg(0), base, indexed ? g.R(b) : uimm(simm(g.op)) });
	if (kind == 0)
	{
		U(g.block, DRCUML_OP_FFRFLT, { temp, F(g, s), uimm(DRCUML_SIZE_QWORD) });
		U(g.block, DRCUML_OP_MOV, { ureg(1), temp });
	}
	else
	{
		U(g.block, DRCUML_OP_FMOV, { temp, F(g, s) }, DRCUML_COND_ALWAYS, 8);
		U(g.block, DRCUML_OP_MOV, { ureg(1), temp }, DRCUML_COND_ALWAYS, kind == 1 ? 8 : 4);
	}
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.M(&g.drc->updateaddr), ureg(0) });
	U(g.block, DRCUML_OP_MAPVAR, { umvar(2), uimm(dsisr) });
	U(g.block, DRCUML_OP_CALLH, { g.memh(kind == 1 ? MEM_WRITE64 : MEM_WRITE32) });
	if (update)
		U(g.block, DRCUML_OP_MOV, { g.R(a), g.M(&g.drc->updateaddr) });
	g.update_cycles(uimm(g.desc->pc + 4));
}

// The arithmetic of extended opcodes 18-31 into dst (frD, or f0 when the
// result is rounded to single after); false for values with none.
bool fp_arith(gen &g, uint32_t xo, uml_param dst)
{
	const int a = fA(g.op), b = fB(g.op), c = fC(g.op);
	drcuml_block *blk = g.block;
	const uml_param f0 = ufreg(0);
	auto D = [&](uint32_t opcode, std::initializer_list<uml_param> p) { U(blk, opcode, p, DRCUML_COND_ALWAYS, 8); };
	switch (xo)
	{
		case 18: D(DRCUML_OP_FDIV, { dst, F(g, a), F(g, b) }); return true;
		case 20: D(DRCUML_OP_FSUB, { dst, F(g, a), F(g, b) }); return true;
		case 21: D(DRCUML_OP_FADD, { dst, F(g, a), F(g, b) }); return true;
		case 22: D(DRCUML_OP_FSQRT, { dst, F(g, b) }); return true;
		// The multiplier of the multiply forms is the C field; B is the addend or subtrahend.
		case 25: D(DRCUML_OP_FMUL, { dst, F(g, a), F(g, c) }); return true;
		case 26: D(DRCUML_OP_FRSQRT, { dst, F(g, b) }); return true;
		case 28: D(DRCUML_OP_FMUL, { f0, F(g, a), F(g, c) }); D(DRCUML_OP_FSUB, { dst, f0, F(g, b) }); return true;
		case 29: D(DRCUML_OP_FMUL, { f0, F(g, a), F(g, c) }); D(DRCUML_OP_FADD, { dst, f0, F(g, b) }); return true;
		// Computes b - a * c by swapping the operands of the subtraction, so no separate negation
		// is needed.
		case 30: D(DRCUML_OP_FMUL, { f0, F(g, a), F(g, c) }); D(DRCUML_OP_FSUB, { dst, F(g, b), f0 }); return true;
		case 31:
			D(DRCUML_OP_FMUL, { f0, F(g, a), F(g, c) });
			D(DRCUML_OP_FADD, { f0, f0, F(g, b) });
			D(DRCUML_OP_FNEG, { dst, f0 });
			return true;
		default: return false;
	}
}

// Opcode 59: single precision.
bool generate_instruction_3b(gen &g)
{
	const uint32_t xo = (g.op >> 1) & 0x1f;
	const int d = fD(g.op), b = fB(g.op);
	const uml_param f0 = ufreg(0);
	// The reciprocal is taken in single precision: frB is narrowed, inverted and widened again
	// into frD.
	if (xo == 24)
	{
		// fres
		U(g.block, DRCUML_OP_FFRFLT, { f0, F(g, b), uimm(DRCUML_SIZE_QWORD) });
		U(g.block, DRCUML_OP_FRECIP, { f0, f0 });
		U(g.block, DRCUML_OP_FFRFLT, { F(g, d), f0, uimm(DRCUML_SIZE_DWORD) }, DRCUML_COND_ALWAYS, 8);
		generate_fp_flags(g, d);
		return true;
	}
	// These have no meaning under opcode 59. The test matters for 26 above all, since fp_arith
	// would accept it for opcode 63.
	if (xo == 19 || xo == 23 || xo == 26 || xo == 27)
		return false;
	// Without the option the result stays in frD at double precision. With it the result is formed
	// in f0 and rounded to single on the way to frD, one more instruction per operation.
	if (!(g.drc->drcoptions & PPCDRC_EXACT_SINGLES))
	{
		if (!fp_arith(g, xo, F(g, d)))
			return false;
	}
	else
	{
		if (!fp_arith(g, xo, f0))
			return false;
		U(g.block, DRCUML_OP_FRNDS, { F(g, d), f0 }, DRCUML_COND_ALWAYS, 8);
	}
	generate_fp_flags(g, d);
	return true;
}

// Opcode 63: double precision and the FPSCR moves.
bool generate_instruction_3f(gen &g)
{
	const uint32_t op = g.op;
	const int d = fD(op), a = fA(op), b = fB(op), c = fC(op);
	drcuml_block *blk = g.block;
	const uml_param fpscr = g.M(&g.ppc->fpscr), temp = g.M(&g.drc->tempdata), f0 = ufreg(0);
	auto D = [&](uint32_t opcode, std::initializer_list<uml_param> p, uint8_t cond = DRCUML_COND_ALWAYS) {
		U(blk, opcode, p, cond, 8);
	};
	// Bit 0x20 marks the forms whose extended opcode is five bits wide, the field above it being
	// the C register. It must be tested first, as those register bits would disturb a match on all
	// ten bits.
	if (op & 0x20)
	{
		const uint32_t xo = (op >> 1) & 0x1f;
		if (xo == 23)
		{
			// fsel: frC when frA >= 0, frB when it is less or a NaN.
			const uint32_t take_b = g.label(), done = g.label();
			D(DRCUML_OP_FCMP, { F(g, a), g.M(&g.drc->fp0) });
			// Less and unordered are separate flags, so each has its jump. Negative zero compares
			// equal to zero and selects frC.
			U(blk, DRCUML_OP_JMP, { uimm(take_b) }, DRCUML_COND_C);
			U(blk, DRCUML_OP_JMP, { uimm(take_b) }, DRCUML_COND_U);
			D(DRCUML_OP_FMOV, { F(g, d), F(g, c) });
			U(blk, DRCUML_OP_JMP, { uimm(done) });
			U(blk, DRCUML_OP_LABEL, { uimm(take_b) });
			D(DRCUML_OP_FMOV, { F(g, d), F(g, b) });
			U(blk, DRCUML_OP_LABEL, { uimm(done) });
			return true;
		}
		if (!fp_arith(g, xo, F(g, d)))
			return false;
		generate_fp_flags(g, d);
		return true;
	}
	const int crfd = (op >> 23) & 7, crfs = (op >> 18) & 7;
	switch ((op >> 1) & 0x3ff)
	{
		case 0: case 32:
			D(DRCUML_OP_FCMP, { F(g, a), F(g, b) });
			// The unordered flag takes part in the index and SO is not ORed in, because the low
			// bit of a floating-point compare result means unordered.
			U(blk, DRCUML_OP_GETFLGS, { ureg(0), uimm(DRCUML_FLAG_C | DRCUML_FLAG_Z | DRCUML_FLAG_U) });
			U(blk, DRCUML_OP_LOAD, { ureg(0), g.M(g.drc->fcmp_cr_table), ureg(0), uimm(DRCUML_SIZE_BYTE) });
			U(blk, DRCUML_OP_MOV, { g.CR(crfd), ureg(0) });
			return true;
		case 12:
			D(DRCUML_OP_FRNDS, { F(g, d), F(g, b) });
			generate_fp_flags(g, d);
			return true;
		case 14: case 15:
			U(blk, DRCUML_OP_FTOINT, { ureg(0), F(g, b), uimm(DRCUML_SIZE_DWORD),
			                           uimm(((op >> 1) & 0x3ff) == 15 ? DRCUML_FMOD_TRUNC : DRCUML_FMOD_DEFAULT) },
			   DRCUML_COND_ALWAYS, 8);
			// The 64-bit AND clears the upper half, so frD receives the integer in its low word
			// with zeros above. The second FMOV moves bits and converts nothing.
			D(DRCUML_OP_AND, { temp, ureg(0), uimm(0xffffffff) });
			D(DRCUML_OP_FMOV, { F(g, d), temp });
			return true;
		case 38:
			// FPSCR bits count from the most significant, so the rounding field is bits 30 and 31.
			// A write to either of them reloads the back end's rounding mode.
			U(blk, DRCUML_OP_OR, { fpscr, fpscr, uimm(0x80000000u >> d) });
			if (d >= 30)
				generate_fp_rounding(g);
			return true;
		case 40: D(DRCUML_OP_FNEG, { F(g, d), F(g, b) }); return true;
		case 64:
			// Rotating left by 4 * (crfs + 1) brings the field to the low nibble: field 0 takes 4,
			// and field 7 wraps to 0.
			U(blk, DRCUML_OP_ROLAND, { g.CR(crfd), fpscr, uimm(4u * uint32_t((crfs + 1) % 8)), uimm(0xf) });
			U(blk, DRCUML_OP_AND, { fpscr, fpscr, uimm(~(0xf0000000u >> (4 * crfs))) });
			if (crfs == 7)
				generate_fp_rounding(g);
			return true;
		case 70:
			U(blk, DRCUML_OP_AND, { fpscr, fpscr, uimm(~(0x80000000u >> d)) });
			if (d >= 30)
				generate_fp_rounding(g);
			return true;
		case 72: D(DRCUML_OP_FMOV, { F(g, d), F(g, b) }); return true;
		case 134:
			// The 4-bit immediate is rotated into place: field 0 needs 28, field 7 none. Field 7
			// holds the rounding bits.
			U(blk, DRCUML_OP_ROLINS, { fpscr, uimm((op >> 12) & 0xf), uimm(4u * uint32_t(7 - crfd)),
			                           uimm(0xf0000000u >> (4 * crfd)) });
			if (crfd == 7)
				generate_fp_rounding(g);
			return true;
		case 136:
			D(DRCUML_OP_FABS, { f0, F(g, b) });
			D(DRCUML_OP_FNEG, { F(g, d), f0 });
			return true;
		case 264: D(DRCUML_OP_FABS, { F(g, d), F(g, b) }); return true;
		case 583:
			U(blk, DRCUML_OP_MOV, { temp, fpscr });
			U(blk, DRCUML_OP_FMOV, { F(g, d), temp });
			return true;
		case 711:
		{
			const uint32_t fm = (op >> 17) & 0xff;
			uint32_t mask = 0;
			// Expands each bit of FM to a nibble, so 0x81 gives the mask 0xf000000f. Bit 0 covers
			// the nibble with the rounding field, hence the reload below.
			for (int i = 0; i < 8; i++)
				if (fm & (1u << i))
					mask |= 0xfu << (4 * i);
			D(DRCUML_OP_FMOV, { temp, F(g, b) });
			U(blk, DRCUML_OP_ROLINS, { fpscr, temp, uimm(0), uimm(mask) });
			if (fm & 1)
				generate_fp_rounding(g);
			return true;
		}
		default:
			return false;
	}
}

bool generate_instruction_1f(gen &g)
{
	const uint32_t op = g.op;
	const int d = fD(op), a = fA(op), b = fB(op);
	const bool rc = op & 1;
	// The overflow request is the top bit of the ten-bit extended opcode, so arithmetic opcodes
	// appear below in pairs 512 apart, such as 266 and 778.
	const uint32_t oe = (op & 0x400) ? 0x40000000 : 0;
	const uint32_t xo = (op >> 1) & 0x3ff;
	drcuml_block *blk = g.block;
	auto carry_in = [&](bool invert) {
		// CA set means that no borrow is owed, the reverse of the UML carry before a subtraction.
		// The inverted copy goes to i0 so that XER itself does not change.
		if (invert)
		{
			U(blk, DRCUML_OP_XOR, { ureg(0), g.XER(), uimm(0x20000000) });
			U(blk, DRCUML_OP_CARRY, { ureg(0), uimm(29) });
		}
		else
			U(blk, DRCUML_OP_CARRY, { g.XER(), uimm(29) });
	};
	// rD = x op y; carry 1 takes CA in, 2 its inverse (a borrow). The
	// subtractions' PowerPC carry is the inverted UML one.
	auto arith = [&](uint32_t uop, uml_param x, uml_param y, int carry, bool ca) {
		// The carry is loaded directly before the operation; UML placed between them could destroy
		// it.
		if (carry != 0)
			carry_in(carry == 2);
		U(blk, uop, { g.R(d), x, y });
		const bool sub = uop == DRCUML_OP_SUB || uop == DRCUML_OP_SUBB;
		g.compute_flags(rc, (ca ? 0x20000000u : 0u) | oe, sub);
		return true;
	};
	auto logic_rc = [&] {
		if (rc)
			g.compute_flags(true, 0, false);
	};

	switch (xo)
	{
		case 266: case 778: return arith(DRCUML_OP_ADD, g.R(a), g.R(b), 0, false);
		case 10: case 522: return arith(DRCUML_OP_ADD, g.R(a), g.R(b), 0, true);
		case 138: case 650: return arith(DRCUML_OP_ADDC, g.R(a), g.R(b), 1, true);
		// Add-to-zero and add-to-minus-one reuse ADDC with a constant, so carry and overflow come
		// out as for the two-register form.
		case 202: case 714: return arith(DRCUML_OP_ADDC, g.R(a), uimm(0), 1, true);
		case 234: case 746: return arith(DRCUML_OP_ADDC, g.R(a), uimm(0xffffffff), 1, true);
		case 40: case 552: return arith(DRCUML_OP_SUB, g.R(b), g.R(a), 0, false);
		case 8: case 520: return arith(DRCUML_OP_SUB, g.R(b), g.R(a), 0, true);
		// Subtract-from computes B - A, hence the swapped operands. With CA clear one more is
		// taken off: A = 3, B = 10 gives 6, and 7 with CA set.
		case 136: case 648: return arith(DRCUML_OP_SUBB, g.R(b), g.R(a), 2, true);
		case 200: case 712: return arith(DRCUML_OP_SUBB, uimm(0), g.R(a), 2, true);
		case 232: case 744: return arith(DRCUML_OP_SUBB, uimm(0xffffffff), g.R(a), 2, true);
		case 104: case 616: return arith(DRCUML_OP_SUB, uimm(0), g.R(a), 0, false);
		case 235: case 747:
			// The multiply's Z and S describe the 64-bit product: CR0 comes
			// from the low word.
			U(blk, DRCUML_OP_MULS, { g.R(d), g.R(d), g.R(a), g.R(b) });
			// Overflow is saved first, because the TEST for CR0 replaces the multiply's flags. CR0
			// then also picks up the new SO.
			g.compute_flags(false, oe, false);
			if (rc)
			{
				U(blk, DRCUML_OP_TEST, { g.R(d), uimm(0xffffffff) });
				g.compute_flags(true, 0, false);
			}
			return true;
		case 75: case 11:
			// The low half goes to scratch i0 and the high half to rD, the reverse interest of the
			// multiply above.
			U(blk, xo == 75 ? DRCUML_OP_MULS : DRCUML_OP_MULU, { ureg(0), g.R(d), g.R(a), g.R(b) });
			if (rc)
			{
				U(blk, DRCUML_OP_TEST, { g.R(d), uimm(0xffffffff) });
				g.compute_flags(true, 0, false);
			}
			return true;
		case 491: case 1003: case 459: case 971:
			U(blk, (xo == 491 || xo == 1003) ? DRCUML_OP_DIVS : DRCUML_OP_DIVU, { g.R(d), g.R(d), g.R(a), g.R(b) });
			g.compute_flags(rc, oe, false);
			return true;
		case 28: U(blk, DRCUML_OP_AND, { g.R(a), g.R(d), g.R(b) }); logic_rc(); return true;
		case 444: U(blk, DRCUML_OP_OR, { g.R(a), g.R(d), g.R(b) }); logic_rc(); return true;
		case 316: U(blk, DRCUML_OP_XOR, { g.R(a), g.R(d), g.R(b) }); logic_rc(); return true;
		case 60: case 412:
			U(blk, DRCUML_OP_XOR, { ureg(0), g.R(b), uimm(0xffffffff) });
			U(blk, xo == 60 ? DRCUML_OP_AND : DRCUML_OP_OR, { g.R(a), g.R(d), ureg(0) });
			logic_rc();
			return true;
		case 476: case 124: case 284:
			U(blk, xo == 476 ? DRCUML_OP_AND : xo == 124 ? DRCUML_OP_OR : DRCUML_OP_XOR, { ureg(0), g.R(d), g.R(b) });
			U(blk, DRCUML_OP_XOR, { g.R(a), ureg(0), uimm(0xffffffff) });
			logic_rc();
			return true;
		case 954: case 922:
			U(blk, DRCUML_OP_SEXT, { g.R(a), g.R(d), uimm(xo == 954 ? DRCUML_SIZE_BYTE : DRCUML_SIZE_WORD) });
			logic_rc();
			return true;
		case 26:
			U(blk, DRCUML_OP_LZCNT, { g.R(a), g.R(d) });
			if (rc)
			{
				U(blk, DRCUML_OP_TEST, { g.R(a), uimm(0xffffffff) });
				g.compute_flags(true, 0, false);
			}
			return true;
		case 24: case 536:
			U(blk, DRCUML_OP_MOV, { ureg(0), g.R(d) });
			// Bit 0x20 of the amount means a shift of 32-63, which must give zero. The source copy
			// in i0 is cleared for that case, and the shift itself then no longer matters.
			U(blk, DRCUML_OP_TEST, { g.R(b), uimm(0x20) });
			U(blk, DRCUML_OP_MOV, { ureg(0), uimm(0) }, NZ);
			U(blk, xo == 24 ? DRCUML_OP_SHL : DRCUML_OP_SHR, { g.R(a), ureg(0), g.R(b) });
			logic_rc();
			return true;
		case 792:
			// Amounts 32-63 shift every bit out: CA is the sign then.
			U(blk, DRCUML_OP_MOV, { ureg(2), g.R(b) });
			if (g.ca_needed())
			{
				// Builds a mask of the bits to be shifted out, all ones for amounts of 32 or more.
				// CA is set when the source is negative and one of those bits is 1: 0xfffffff5
				// shifted by 2 loses binary 01, so CA = 1 and the result is 0xfffffffd.
				U(blk, DRCUML_OP_SHL, { ureg(1), uimm(0xffffffff), ureg(2) });
				U(blk, DRCUML_OP_XOR, { ureg(1), ureg(1), uimm(0xffffffff) });
				U(blk, DRCUML_OP_TEST, { ureg(2), uimm(0x20) });
				U(blk, DRCUML_OP_MOV, { ureg(1), uimm(0xffffffff) }, NZ);
				U(blk, DRCUML_OP_AND, { ureg(0), g.R(d), ureg(1) });
				U(blk, DRCUML_OP_SAR, { ureg(1), g.R(d), uimm(31) });
				U(blk, DRCUML_OP_TEST, { ureg(0), ureg(1) });
				U(blk, DRCUML_OP_SET, { ureg(0) }, NZ);
				U(blk, DRCUML_OP_ROLINS, { g.XER(), ureg(0), uimm(29), uimm(0x20000000) });
			}
			U(blk, DRCUML_OP_TEST, { ureg(2), uimm(0x20) });
			// A shift by 31 already fills the word with the sign, so it stands in for the larger
			// amounts. The result is written after CA, as rA may be the source register.
			U(blk, DRCUML_OP_MOV, { ureg(2), uimm(31) }, NZ);
			U(blk, DRCUML_OP_SAR, { g.R(a), g.R(d), ureg(2) });
			logic_rc();
			return true;
		case 824:
			if (g.ca_needed())
			{
				// The amount is a constant here, so the mask is too. An amount of 0 gives an empty
				// mask and clears CA.
				U(blk, DRCUML_OP_AND, { ureg(0), g.R(d), uimm((1u << b) - 1) });
				U(blk, DRCUML_OP_SAR, { ureg(1), g.R(d), uimm(31) });
				U(blk, DRCUML_OP_TEST, { ureg(0), ureg(1) });
				U(blk, DRCUML_OP_SET, { ureg(0) }, NZ);
				U(blk, DRCUML_OP_ROLINS, { g.XER(), ureg(0), uimm(29), uimm(0x20000000) });
			}
			U(blk, DRCUML_OP_SAR, { g.R(a), g.R(d), uimm(uint32_t(b)) });
			logic_rc();
			return true;
		case 0: case 32:
			g.compare(g.R(a), g.R(b), d >> 2, xo == 0);
			return true;
		case 19:
			// Collects the eight separate fields into one word, field 0 at the top. The sum is
			// built in i0, and the last OR writes rD.
			U(blk, DRCUML_OP_SHL, { ureg(0), g.CR(0), uimm(28) });
			for (int n = 1; n < 8; n++)
			{
				U(blk, DRCUML_OP_ROLAND, { ureg(1), g.CR(n), uimm(uint32_t(28 - 4 * n)), uimm(0xfu << (28 - 4 * n)) });
				U(blk, DRCUML_OP_OR, { n < 7 ? ureg(0) : g.R(d), ureg(0), ureg(1) });
			}
			return true;
		case 144:
			U(blk, DRCUML_OP_MOV, { ureg(0), g.R(d) });
			for (int n = 0; n < 8; n++)
				if (op & (1u << (19 - n)))
					U(blk, DRCUML_OP_ROLAND, { g.CR(n), ureg(0), uimm(uint32_t((4 * n + 4) & 31)), uimm(0xf) });
			return true;
		case 512:
			// Rotating by 4 brings OV and CA to weights 4 and 2. The top bit of the stored XER is
			// kept clear, so SO is added from its own word at weight 8. Both places are then
			// cleared.
			U(blk, DRCUML_OP_ROLAND, { ureg(0), g.XER(), uimm(4), uimm(0xf) });
			U(blk, DRCUML_OP_SHL, { ureg(1), g.SO(), uimm(3) });
			U(blk, DRCUML_OP_OR, { g.CR(d >> 2), ureg(0), ureg(1) });
			U(blk, DRCUML_OP_AND, { g.XER(), g.XER(), uimm(0x0fffffff) });
			U(blk, DRCUML_OP_MOV, { g.SO(), uimm(0) });
			return true;

		// traps and system
		case 4: g.trap(d, g.R(a), g.R(b)); return true;
		case 83: U(blk, DRCUML_OP_MOV, { g.R(d), g.M(&g.ppc->msr) }); return true;
		case 146:
			// The old MSR is compared before it is overwritten. The swap test must also precede
			// the mode update, which reuses i0.
			if (g.ppc->caps & PPC_CAP_603_MMU)
				U(blk, DRCUML_OP_XOR, { ureg(0), g.M(&g.ppc->msr), g.R(d) });
			U(blk, DRCUML_OP_MOV, { g.M(&g.ppc->msr), g.R(d) });
			if (g.ppc->caps & PPC_CAP_603_MMU)
			{
				U(blk, DRCUML_OP_TEST, { ureg(0), uimm(0x20000) });
				U(blk, DRCUML_OP_CALLH, { g.handle(g.drc->swap_tgpr) }, NZ);
			}
			generate_update_mode(g.ppc, blk);
			return true;
		case 131:
			U(blk, DRCUML_OP_ROLINS, { g.M(&g.ppc->msr), g.R(d), uimm(0), uimm(0x8000) });
			// Setting bit 0x8000 can let in an interrupt that was already waiting, so the test is
			// made at once. The immediate form below skips it when clearing the bit.
			g.compiler->checkints = 1;
			g.update_cycles(uimm(g.desc->pc + 4));
			return true;
		case 163:
			if (op & 0x8000)
			{
				U(blk, DRCUML_OP_OR, { g.M(&g.ppc->msr), g.M(&g.ppc->msr), uimm(0x8000) });
				g.compiler->checkints = 1;
				g.update_cycles(uimm(g.desc->pc + 4));
			}
			else
				U(blk, DRCUML_OP_AND, { g.M(&g.ppc->msr), g.M(&g.ppc->msr), uimm(0xffff7fff) });
			return true;
		case 339:
		{
			// The instruction stores the two 5-bit halves of the SPR number swapped: 272 is
			// encoded with A = 16 and B = 8, giving (8 << 5) | 16. Plain registers are moved
			// directly, and the rest go through the helper with exact cycles.
			const int spr = (b << 5) | a;
			if (spr == 8 || spr == 9 || (spr >= 272 && spr <= 275) || ppccom_spr_is_plain(g.ppc, uint32_t(spr), false))
				U(blk, DRCUML_OP_MOV, { g.R(d), g.SPR(spr) });
			else if (spr == 1)
			{
				U(blk, DRCUML_OP_SHL, { ureg(0), g.SO(), uimm(31) });
				U(blk, DRCUML_OP_OR, { g.R(d), g.XER(), ureg(0) });
			}
			else if (spr == SPR_PVR)
				U(blk, DRCUML_OP_MOV, { g.R(d), uimm(g.ppc->model) });
			else
			{
				g.helper_read(uint32_t(spr), ppccom_mfspr, d);
			}
			return true;
		}
		case 467:
		{
			const int spr = (b << 5) | a;
			if (spr == 8 || spr == 9 || (spr >= 272 && spr <= 275) || ppccom_spr_is_plain(g.ppc, uint32_t(spr), true))
				U(blk, DRCUML_OP_MOV, { g.SPR(spr), g.R(d) });
			else if (spr == 1)
			{
				// Splits the value as the rest of the code expects: the top bit goes to the SO
				// word and stays clear in XER.
				U(blk, DRCUML_OP_AND, { g.XER(), g.R(d), uimm(0x7fffffff) });
				U(blk, DRCUML_OP_SHR, { g.SO(), g.R(d), uimm(31) });
			}
			else if (spr != SPR_PVR)
			{
				g.helper_write(uint32_t(spr), ppccom_mtspr, d);
			}
			return true;
		}
		case 371:
		{
			const int tbr = (b << 5) | a;
			// Other time base numbers are refused as untranslated.
			if (tbr != 268 && tbr != 269)
				return false;
			g.helper_read(uint32_t(tbr), ppccom_mftb, d);
			return true;
		}
		case 323:
			g.helper_read(uint32_t((b << 5) | a), ppccom_mfdcr, d);
			return true;
		case 451:
			g.helper_write(uint32_t((b << 5) | a), ppccom_mtdcr, d);
			return true;
		case 595: U(blk, DRCUML_OP_MOV, { g.R(d), g.M(&g.ppc->sr[a & 15]) }); return true;
		case 659:
			U(blk, DRCUML_OP_SHR, { ureg(0), g.R(b), uimm(28) });
			U(blk, DRCUML_OP_LOAD, { g.R(d), g.M(g.ppc->sr), ureg(0), uimm(DRCUML_SIZE_DWORD | 0x20) });
			return true;
		case 210:
			U(blk, DRCUML_OP_MOV, { g.M(&g.ppc->sr[a & 15]), g.R(d) });
			// Segment registers take part in address translation, so entries made with the old
			// value must be dropped.
			g.call(ppccom_tlb_flush);
			return true;
		case 242:
			U(blk, DRCUML_OP_SHR, { ureg(0), g.R(b), uimm(28) });
			U(blk, DRCUML_OP_STORE, { g.M(g.ppc->sr), ureg(0), g.R(d), uimm(DRCUML_SIZE_DWORD | 0x20) });
			g.call(ppccom_tlb_flush);
			return true;
		case 306:
			U(blk, DRCUML_OP_MOV, { g.M(&g.ppc->param0), g.R(b) });
			g.call(ppccom_tlbie);
			return true;
		case 370: g.call(ppccom_tlbia); return true;
		case 978: case 1010:
			U(blk, DRCUML_OP_MOV, { g.M(&g.ppc->param0), g.R(b) });
			U(blk, DRCUML_OP_MOV, { g.M(&g.ppc->param1), uimm(xo == 1010 ? 1 : 0) });
			g.call(ppccom_tlbl);
			return true;
		case 486: case 998: U(blk, DRCUML_OP_MOV, { g.R(d), uimm(0) }); return true;
		case 54: case 86: case 246: case 262: case 278: case 454: case 470: case 566: case 598: case 854:
		case 966: case 982: case 596: case 628:
		case 758:   // dcba: a hint, the block's contents being undefined after it
			return true;

		// loads and stores
		case 23: load(g, MEM_READ32, V_MOV, true, false, dsisr_xform(op, false)); return true;
		case 55: load(g, MEM_READ32, V_MOV, true, true, dsisr_xform(op, true)); return true;
		case 87: load(g, MEM_READ8, V_BYTE, true, false, dsisr_xform(op, false)); return true;
		case 119: load(g, MEM_READ8, V_BYTE, true, true, dsisr_xform(op, true)); return true;
		case 279: load(g, MEM_READ16, V_HALF, true, false, dsisr_xform(op, false)); return true;
		case 311: load(g, MEM_READ16, V_HALF, true, true, dsisr_xform(op, true)); return true;
		case 343: load(g, MEM_READ16, V_SEXT16, true, false, dsisr_xform(op, false)); return true;
		case 375: load(g, MEM_READ16, V_SEXT16, true, true, dsisr_xform(op, true)); return true;
		case 534: load(g, MEM_READ32ALIGN, V_BSWAP32, true, false, dsisr_xform(op, false)); return true;
		case 790: load(g, MEM_READ16, V_BSWAP16, true, false, dsisr_xform(op, false)); return true;
		case 535: fload(g, false, true, false, dsisr_xform(op, false)); return true;
		case 567: fload(g, false, true, true, dsisr_xform(op, true)); return true;
		case 599: fload(g, true, true, false, dsisr_xform(op, false)); return true;
		case 631: fload(g, true, true, true, dsisr_xform(op, true)); return true;
		case 663: fstore(g, 0, true, false, dsisr_xform(op, false)); return true;
		case 695: fstore(g, 0, true, true, dsisr_xform(op, true)); return true;
		case 727: fstore(g, 1, true, false, dsisr_xform(op, false)); return true;
		case 759: fstore(g, 1, true, true, dsisr_xform(op, true)); return true;
		case 983: fstore(g, 2, true, false, dsisr_xform(op, false)); return true;
		case 20: load(g, MEM_READ32ALIGN, V_MOV, true, false, dsisr_xform(op, false)); return true;
		case 310: case 438:
		{
			// eciwx, ecowx: with EAR's enable bit clear a DSI (DSISR bit 11);
			// else an aligned word access, the external device being the bus
			const bool isstore = xo == 438;
			const uint32_t enabled = g.label();
			U(blk, DRCUML_OP_TEST, { g.SPR(SPROEA_EAR), uimm(0x80000000) });
			U(blk, DRCUML_OP_JMP, { uimm(enabled) }, NZ);
			U(blk, DRCUML_OP_ADD, { g.SPR(SPROEA_DAR), g.R0(a), g.R(b) });
			U(blk, DRCUML_OP_MOV, { g.SPR(SPROEA_DSISR), uimm(isstore ? 0x02100000 : 0x00100000) });
			g.exh(EXCEPTION_DSI, uimm(0));
			U(blk, DRCUML_OP_LABEL, { uimm(enabled) });
			if (isstore)
				store(g, MEM_WRITE32ALIGN, V_MOV, true, false, dsisr_xform(op, false));
			else
				load(g, MEM_READ32ALIGN, V_MOV, true, false, dsisr_xform(op, false));
			return true;
		}
		case 151: store(g, MEM_WRITE32, V_MOV, true, false, dsisr_xform(op, false)); return true;
		case 183: store(g, MEM_WRITE32, V_MOV, true, true, dsisr_xform(op, true)); return true;
		case 215: store(g, MEM_WRITE8, V_BYTE, true, false, dsisr_xform(op, false)); return true;
		case 247: store(g, MEM_WRITE8, V_BYTE, true, true, dsisr_xform(op, true)); return true;
		case 407: store(g, MEM_WRITE16, V_HALF, true, false, dsisr_xform(op, false)); return true;
		case 439: store(g, MEM_WRITE16, V_HALF, true, true, dsisr_xform(op, true)); return true;
		case 662: store(g, MEM_WRITE32, V_BSWAP32, true, false, dsisr_xform(op, false)); return true;
		case 918: store(g, MEM_WRITE16, V_BSWAP16, true, false, dsisr_xform(op, false)); return true;
		case 150:   // stwcx.: always stores and reports success
			store(g, MEM_WRITE32ALIGN, V_MOV, true, false, dsisr_xform(op, false));
			U(blk, DRCUML_OP_CMP, { ureg(0), ureg(0) });
			g.cmp_into(0, g.drc->cmp_cr_table, DRCUML_FLAG_V | DRCUML_FLAG_Z | DRCUML_FLAG_S);
			return true;
		case 597: string_op(g, false, true); return true;
		case 725: string_op(g, true, true); return true;
		case 533: string_op(g, false, false); return true;
		case 661: string_op(g, true, false); return true;
		case 1014:
		{
			const uint32_t line = g.ppc->cache_line_bytes;
			U(blk, DRCUML_OP_ADD, { ureg(0), g.R0(a), g.R(b) });
			// Rounds the address down to the start of the cache line, then clears the line in
			// 8-byte writes: four of them for 32 bytes. The start is kept in memory, and i0 and i1
			// are loaded anew each time because the accessor may overwrite them.
			U(blk, DRCUML_OP_AND, { g.M(&g.drc->tempaddr), ureg(0), uimm(~(line - 1)) });
			for (uint32_t k = 0; 8 * k < line; k++)
			{
				U(blk, DRCUML_OP_ADD, { ureg(0), g.M(&g.drc->tempaddr), uimm(8 * k) });
				U(blk, DRCUML_OP_MOV, { ureg(1), uimm(0) }, 0, 8);
				U(blk, DRCUML_OP_CALLH, { g.memh(MEM_WRITE64) });
			}
			return true;
		}
	}
	// Reached by extended opcodes without a case above.
	return false;
}

} // anonymous namespace

namespace {

// The mode by MSR & MODE_MSR_BITS, for each model kind: bit 0 of the kind
// takes MSR bit 4 as the relocation bit, bit 1 MSR bit 3.
const uint8_t *mode_table(int kind)
{
	using table = std::array<uint8_t, MODE_MSR_BITS + 1>;
	// Built once, on first use, and shared by all CPUs. Each table is indexed directly by the
	// masked MSR, which spares the generated code any bit shuffling.
	static const std::array<table, 4> tables = [] {
		std::array<table, 4> t{};
		for (int k = 0; k < 4; k++)
			for (uint32_t msr = 0; msr <= MODE_MSR_BITS; msr++)
			{
				uint32_t mode = msr & 1;
				if (k & 1)
					mode |= (msr >> 3) & 2;
				if (k & 2)
					mode |= (msr >> 2) & 2;
				// Mode bit 0 is little-endian, bit 1 relocation and bit 2 problem state, the last
				// from MSR bit 14. With kind 1, MSR 0x4010 gives 2 | 4 = mode 6.
				t[k][msr] = uint8_t(mode | ((msr >> 12) & 4));
			}
		return t;
	}();
	return tables[kind].data();
}

} // anonymous namespace

// Must run before code is generated or a mode is asked for, since both use the table pointer, and
// generated blocks embed the table's address. The 403GCX gets both kind bits, so either relocation
// bit selects its relocated mode.
void ppcdrc_init_mode_table(powerpc_state *ppc)
{
	const int kind = (((ppc->caps & PPC_CAP_OEA) || ppc->model == 0x00201400) ? 1 : 0) |
	                 ((ppc->caps & PPC_CAP_4XX) ? 2 : 0);
	ppcdrc_get(ppc)->mode_table = mode_table(kind);
}

uint32_t ppcdrc_mode_of(powerpc_state *ppc) { return ppcdrc_get(ppc)->mode_table[ppc->msr & MODE_MSR_BITS]; }

// Emits the run-time counterpart of ppcdrc_mode_of. It overwrites i0, so callers keep nothing
// there across it.
void generate_update_mode(powerpc_state *ppc, drcuml_block *block)
{
	ppcdrc_state *drc = ppcdrc_get(ppc);
	U(block, DRCUML_OP_AND, { ureg(0), umem(&ppc->msr), uimm(MODE_MSR_BITS) });
	U(block, DRCUML_OP_LOAD, { umem(&drc->mode), umem(drc->mode_table), ureg(0), uimm(DRCUML_SIZE_BYTE) });
}

// Raises an exception known at translation time. On OEA and 4XX models the entry sequence is
// emitted inline, with the PC and the owed cycles as constants. Otherwise the PC goes into map
// variable 0 and the shared handler is entered.
void generate_exception_here(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler, int number,
                             uint32_t pc, uint32_t param)
{
	if (ppc->caps & (PPC_CAP_OEA | PPC_CAP_4XX))
	{
		generate_exception_entry(ppc, block, number, uimm(pc), uimm(compiler->cycles), &param, compiler->labelnum++);
		return;
	}
	U(block, DRCUML_OP_MAPVAR, { umvar(0), uimm(pc) });
	U(block, DRCUML_OP_EXH, { umem(ppcdrc_get(ppc)->exception[number]), uimm(param) });
}

void generate_exception_mode(powerpc_state *ppc, drcuml_block *block)
{
	// Every entry clears PR and, but for the 403GCX's DR, the relocation bits.
	if (ppc->model == 0x00201400)
		generate_update_mode(ppc, block);
	else
		U(block, DRCUML_OP_AND, { umem(&ppcdrc_get(ppc)->mode), umem(&ppc->msr), uimm(1) });
}

// Charges the cycles gathered so far, after an interrupt test if one was requested. param is the
// address to resume at if the run stops here, so it must match what has been completed. The
// emitted code changes the flags and may change i0 and i1.
void generate_update_cycles(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler, uml_param param)
{
	ppcdrc_state *drc = ppcdrc_get(ppc);
	if (compiler->checkints)
	{
		compiler->checkints = 0;
		const uint32_t skip = compiler->labelnum++;
		// An interrupt is taken when one is pending and MSR bit 0x8000 allows it. The handler is
		// called with the resume address in i0 and the cycles not yet charged in i1.
		U(block, DRCUML_OP_TEST, { umem(&ppc->irq_pending), uimm(0xffffffff) });
		U(block, DRCUML_OP_JMP, { uimm(skip) }, Z);
		U(block, DRCUML_OP_TEST, { umem(&ppc->msr), uimm(0x8000) });
		U(block, DRCUML_OP_JMP, { uimm(skip) }, Z);
		U(block, DRCUML_OP_MOV, { ureg(0), param });
		U(block, DRCUML_OP_MOV, { ureg(1), uimm(compiler->cycles) });
		U(block, DRCUML_OP_CALLH, { umem(drc->exception_norecover[EXCEPTION_EI]) });
		U(block, DRCUML_OP_LABEL, { uimm(skip) });
	}
	if (compiler->cycles != 0)
	{
		// The subtraction uses map variable 1, which the block keeps equal to the compiler's
		// count, and the exit tests the sign it leaves. The variable is cleared so that code after
		// this point does not charge the same cycles again.
		U(block, DRCUML_OP_SUB, { umem(&ppc->icount), umem(&ppc->icount), umvar(1) });
		U(block, DRCUML_OP_MAPVAR, { umvar(1), uimm(0) });
		U(block, DRCUML_OP_EXH, { umem(drc->out_of_cycles), param }, DRCUML_COND_S);
	}
	compiler->cycles = 0;
}

// Entry point for one instruction. The translators append to the block as they go and may advance
// labels, cycles and the interrupt request in the compiler state.
bool generate_instruction(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler,
                          const opcode_desc *desc)
{
	gen g = { ppc, ppcdrc_get(ppc), block, compiler, desc, desc->opptr.w[0] };
	const uint32_t op = g.op;
	const int d = fD(op), a = fA(op), b = fB(op);
	const bool rc = op & 1;
	switch (op >> 26)
	{
		case 14: U(block, DRCUML_OP_ADD, { g.R(d), g.R0(a), uimm(simm(op)) }); return true;
		case 15: U(block, DRCUML_OP_ADD, { g.R(d), g.R0(a), uimm(simm(op) << 16) }); return true;
		case 12: case 13:
			U(block, DRCUML_OP_ADD, { g.R(d), g.R(a), uimm(simm(op)) });
			// Opcode 13 is the recording twin of 12, so CR0 depends on the primary opcode and not
			// on bit 0, which belongs to the immediate.
			g.compute_flags((op >> 26) == 13, 0x20000000, false);
			return true;
		case 8:
			// Immediate minus register, so the UML borrow is inverted to give CA.
			U(block, DRCUML_OP_SUB, { g.R(d), uimm(simm(op)), g.R(a) });
			g.compute_flags(false, 0x20000000, true);
			return true;
		case 7: U(block, DRCUML_OP_MULS, { g.R(d), g.R(d), g.R(a), uimm(simm(op)) }); return true;
		case 28: case 29:
			U(block, DRCUML_OP_AND, { g.R(a), g.R(d), uimm((op >> 26) == 28 ? uimm16(op) : uimm16(op) << 16) });
			// The AND-immediate forms always record in CR0; the OR and XOR forms never do.
			g.compute_flags(true, 0, false);
			return true;
		case 24: U(block, DRCUML_OP_OR, { g.R(a), g.R(d), uimm(uimm16(op)) }); return true;
		case 25: U(block, DRCUML_OP_OR, { g.R(a), g.R(d), uimm(uimm16(op) << 16) }); return true;
		case 26: U(block, DRCUML_OP_XOR, { g.R(a), g.R(d), uimm(uimm16(op)) }); return true;
		case 27: U(block, DRCUML_OP_XOR, { g.R(a), g.R(d), uimm(uimm16(op) << 16) }); return true;
		case 20: case 21: case 23:
		{
			const uint32_t mask = rot_mask((op >> 6) & 31, (op >> 1) & 31);
			const uint32_t primary = op >> 26;
			// Opcode 20 inserts the rotated source into rA under the mask and keeps the other
			// bits; the other two clear them. Opcode 23 takes the amount from a register instead
			// of the instruction.
			if (primary == 20)
				U(block, DRCUML_OP_ROLINS, { g.R(a), g.R(d), uimm(uint32_t(b)), uimm(mask) });
			else
				U(block, DRCUML_OP_ROLAND, { g.R(a), g.R(d), primary == 21 ? uimm(uint32_t(b)) : g.R(b), uimm(mask) });
			if (rc)
				g.compute_flags(true, 0, false);
			return true;
		}
		case 11: g.compare(g.R(a), uimm(simm(op)), d >> 2, true); return true;
		case 10: g.compare(g.R(a), uimm(uimm16(op)), d >> 2, false); return true;
		case 3: g.trap(d, g.R(a), uimm(simm(op))); return true;
		case 16: generate_branch_bo(g, d, a, 0, op & 1); return true;
		case 18: generate_branch(g, 0, op & 1); return true;
		case 17:
			// The saved address is that of the next instruction, so the return from the system
			// call does not execute it again.
			generate_exception_here(ppc, block, compiler, EXCEPTION_SYSCALL, desc->pc + 4, 0);
			return true;
		case 19: return generate_instruction_13(g);
		case 31: return generate_instruction_1f(g);
		case 59: return generate_instruction_3b(g);
		case 63: return generate_instruction_3f(g);
		case 48: fload(g, false, false, false, dsisr_dform(op)); return true;
		case 49: fload(g, false, false, true, dsisr_dform(op)); return true;
		case 50: fload(g, true, false, false, dsisr_dform(op)); return true;
		case 51: fload(g, true, false, true, dsisr_dform(op)); return true;
		case 52: fstore(g, 0, false, false, dsisr_dform(op)); return true;
		case 53: fstore(g, 0, false, true, dsisr_dform(op)); return true;
		case 54: fstore(g, 1, false, false, dsisr_dform(op)); return true;
		case 55: fstore(g, 1, false, true, dsisr_dform(op)); return true;

		case 32: load(g, MEM_READ32, V_MOV, false, false, dsisr_dform(op)); return true;
		case 33: load(g, MEM_READ32, V_MOV, false, true, dsisr_dform(op)); return true;
		case 34: load(g, MEM_READ8, V_BYTE, false, false, dsisr_dform(op)); return true;
		case 35: load(g, MEM_READ8, V_BYTE, false, true, dsisr_dform(op)); return true;
		case 40: load(g, MEM_READ16, V_HALF, false, false, dsisr_dform(op)); return true;
		case 41: load(g, MEM_READ16, V_HALF, false, true, dsisr_dform(op)); return true;
		case 42: load(g, MEM_READ16, V_SEXT16, false, false, dsisr_dform(op)); return true;
		case 43: load(g, MEM_READ16, V_SEXT16, false, true, dsisr_dform(op)); return true;
		case 36: store(g, MEM_WRITE32, V_MOV, false, false, dsisr_dform(op)); return true;
		case 37: store(g, MEM_WRITE32, V_MOV, false, true, dsisr_dform(op)); return true;
		case 38: store(g, MEM_WRITE8, V_BYTE, false, false, dsisr_dform(op)); return true;
		case 39: store(g, MEM_WRITE8, V_BYTE, false, true, dsisr_dform(op)); return true;
		case 44: store(g, MEM_WRITE16, V_HALF, false, false, dsisr_dform(op)); return true;
		case 45: store(g, MEM_WRITE16, V_HALF, false, true, dsisr_dform(op)); return true;
		case 46: case 47:
		{
			const bool st = (op >> 26) == 47;
			const uml_param ta = g.M(&g.drc->tempaddr);
			U(block, DRCUML_OP_MAPVAR, { umvar(2), uimm(dsisr_dform(op)) });
			// The base is copied first: the accessor overwrites i0, and a multiple load may
			// replace the A register on the way.
			U(block, DRCUML_OP_MOV, { ta, g.R0(a) });
			// Unrolled at translation time into one aligned access per register, from the D
			// register up to r31. Starting at r29 there are three, at offsets 0, 4 and 8 from the
			// immediate.
			for (int r = d, k = 0; r < 32; r++, k++)
			{
				U(block, DRCUML_OP_ADD, { ureg(0), ta, uimm(simm(op) + 4u * uint32_t(k)) });
				if (st)
				{
					U(block, DRCUML_OP_MOV, { ureg(1), g.R(r) });
					U(block, DRCUML_OP_CALLH, { g.memh(MEM_WRITE32ALIGN) });
				}
				else
				{
					U(block, DRCUML_OP_CALLH, { g.memh(MEM_READ32ALIGN) });
					U(block, DRCUML_OP_MOV, { g.R(r), ureg(0) });
				}
			}
			g.update_cycles(uimm(desc->pc + 4));
			return true;
		}
	}
	return false;
}
