// sh2drc.cpp - the SH-1/SH-2 recompiling core's frame: the two model entries,
// options and PC-flush registration, initialisation, reset, exit, the
// information answers, the execute loop, the fixed subroutines and the block
// compiler. The state record lives in the near region of the core's code
// cache; the device's token holds a pointer to it. The instructions
// themselves are translated in sh2drcgen.cpp.
//
// Between blocks every register is in the state. A block keeps its busiest
// ones (general registers, SR, GBR; a use inside a loop of the block counts
// four times) in the UML registers the back end holds in host registers:
// every entry is a stub after the code that loads them, and they are stored
// before each call and memory access (so a handler sees and may change
// them) and each way out. On the CRC-32 loop of bench_sh2 this took
// the native code from 21.0 to 13.1 million host instructions (callgrind,
// 10 repeats); the exits' stores sit after the block so that the common
// path falls through.
#include "emu/cpu/sh2/sh2.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/drccache.h"
#include "emu/cpu/drcfe.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/sh2/sh2dasm.h"
#include "emu/cpu/sh2/sh2drcint.h"
#include "emu/cpu/sh2/sh2fe.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>


namespace sh2drc {

// The state field behind regmap entry n.
static uint32_t *mapped_field(sh2_state *s, int n)
{
	return n < 16 ? &s->r[n] : n == MAP_SR ? &s->sr : &s->gbr;
}

bool debugging(const sh2_state *s) { return (s->device->machine->debug_flags & DEBUG_FLAG_ENABLED) != 0; }

// Every register in its state field: the map of the fixed subroutines.
static void map_to_state(sh2_state *s)
{
	for (int n = 0; n < MAP_COUNT; n++)
		s->regmap[n] = MEM(mapped_field(s, n));
}

// Kept out of interprocedural analysis: g++ 12 at -O2 (ipa-modref with
// ipa-pure-const) drops these calls from the fixed subroutines' blocks, so
// nocode, out_of_cycles and the entry never moved the mapped registers.
#if defined(__GNUC__) && !defined(__clang__)
#define SH2DRC_NOIPA [[gnu::noipa]]
#else
#define SH2DRC_NOIPA
#endif
SH2DRC_NOIPA void emit_load_fast_registers(sh2_state *s, drcuml_block *block)
{
	for (int n = 0; n < MAP_COUNT; n++)
		if (s->regmap[n].type == DRCUML_PTYPE_INT_REGISTER)
			U(block, DRCUML_OP_MOV, { s->regmap[n], MEM(mapped_field(s, n)) });
}

SH2DRC_NOIPA void emit_save_fast_registers(sh2_state *s, drcuml_block *block)
{
	for (int n = 0; n < MAP_COUNT; n++)
		if (s->regmap[n].type == DRCUML_PTYPE_INT_REGISTER)
			U(block, DRCUML_OP_MOV, { MEM(mapped_field(s, n)), s->regmap[n] });
}

void emit_call_out(sh2_state *s, drcuml_block *block, uint32_t op, std::initializer_list<P> params)
{
	emit_save_fast_registers(s, block);
	U(block, op, params);
	emit_load_fast_registers(s, block);
}

// Labels: base + 0 the code after the check, + 1 to + 4 inside it.
void emit_interrupt_check(sh2_state *s, drcuml_block *block, uint32_t base, P resume, bool in_entry)
{
	const uint32_t l_none = base, l_irq = base + 1, l_onchip = base + 2, l_enter = base + 3, l_take = base + 4;
	const P level = MEM(&s->fast_irq_level), target = MEM(&s->exception_target);
	U(block, DRCUML_OP_MOV, { level, IMM(0xFFFFFFFF) });
	U(block, DRCUML_OP_CMP, { MEM(&s->nmi_pending), IMM(0) });
	U(block, DRCUML_OP_JMP, { IMM(l_irq) }, DRCUML_COND_Z);
	U(block, DRCUML_OP_MOV, { MEM(&s->nmi_pending), IMM(0) });
	U(block, DRCUML_OP_JMP, { IMM(l_take) });
	U(block, DRCUML_OP_LABEL, { IMM(l_irq) });
	U(block, DRCUML_OP_MOV, { target, IMM(0xFFFFFFFF) });
	U(block, DRCUML_OP_LZCNT, { IREG(1), MEM(&s->pending_lines) });
	U(block, DRCUML_OP_CMP, { IREG(1), IMM(32) });
	U(block, DRCUML_OP_JMP, { IMM(l_onchip) }, DRCUML_COND_Z);
	U(block, DRCUML_OP_SUB, { level, IMM(31), IREG(1) });
	U(block, DRCUML_OP_LABEL, { IMM(l_onchip) });
	U(block, DRCUML_OP_CMP, { MEM(&s->onchip_irq_level), IMM(0xFFFFFFFF) });
	U(block, DRCUML_OP_JMP, { IMM(l_enter) }, DRCUML_COND_Z);
	U(block, DRCUML_OP_CMP, { MEM(&s->onchip_irq_level), level });
	U(block, DRCUML_OP_JMP, { IMM(l_enter) }, DRCUML_COND_LE);
	U(block, DRCUML_OP_MOV, { level, MEM(&s->onchip_irq_level) });
	U(block, DRCUML_OP_LABEL, { IMM(l_enter) });
	U(block, DRCUML_OP_CMP, { level, IMM(0xFFFFFFFF) });
	U(block, DRCUML_OP_JMP, { IMM(l_take) }, DRCUML_COND_Z);
	emit_call_out(s, block, DRCUML_OP_CALLC, { HOSTFN(cfunc_fastirq), MEM(s) });
	U(block, DRCUML_OP_LABEL, { IMM(l_take) });
	U(block, DRCUML_OP_CMP, { target, IMM(0xFFFFFFFF) });
	U(block, DRCUML_OP_JMP, { IMM(l_none) }, DRCUML_COND_Z);
	const P r15 = R(s, 15);
	U(block, DRCUML_OP_SUB, { r15, r15, IMM(4) });
	U(block, DRCUML_OP_MOV, { IREG(0), r15 });
	U(block, DRCUML_OP_MOV, { IREG(1), MEM(&s->exception_sr) });
	emit_call_out(s, block, DRCUML_OP_CALLH, { H(s->write32) });
	U(block, DRCUML_OP_SUB, { r15, r15, IMM(4) });
	U(block, DRCUML_OP_MOV, { IREG(0), r15 });
	U(block, DRCUML_OP_MOV, { IREG(1), resume });
	emit_call_out(s, block, DRCUML_OP_CALLH, { H(s->write32) });
	if (in_entry)
		U(block, DRCUML_OP_MOV, { MEM(&s->pc), target });
	else
	{
		emit_save_fast_registers(s, block);
		U(block, DRCUML_OP_HASHJMP, { IMM(0), target, H(s->nocode) });
	}
	U(block, DRCUML_OP_LABEL, { IMM(l_none) });
}

// Below 0x40000000 the cache-through bits 27-29 are dropped; every other
// address reaches the program space, whose internal map answers the rest.
void emit_memory_access(sh2_state *s, drcuml_block *block, uint32_t label, int size, bool iswrite)
{
	const uint32_t sz = size == 1 ? DRCUML_SIZE_BYTE : size == 2 ? DRCUML_SIZE_WORD : DRCUML_SIZE_DWORD;
	U(block, DRCUML_OP_CMP, { IREG(0), IMM(0x40000000) });
	U(block, DRCUML_OP_JMP, { IMM(label) }, DRCUML_COND_NC);
	U(block, DRCUML_OP_AND, { IREG(0), IREG(0), IMM(0xC7FFFFFF) });
	U(block, DRCUML_OP_LABEL, { IMM(label) });
	const uint32_t spsize = (DRCUML_SPACE_PROGRAM << 4) | sz;
	if (iswrite)
		U(block, DRCUML_OP_WRITE, { IREG(0), IREG(1), IMM(spsize) });
	else
		U(block, DRCUML_OP_READ, { IREG(0), IREG(0), IMM(spsize) });
}

static void emit_cold_exit(sh2_state *s, drcuml_block *block, compile_state *cs, uint8_t cond,
                           drcuml_codehandle *handler, P param)
{
	const uint32_t label = cs->next_label++;
	cs->cold->push_back({ label, cs->pc, handler, param });
	U(block, DRCUML_OP_JMP, { IMM(label) }, cond);
}

void emit_cycle_update(sh2_state *s, drcuml_block *block, compile_state *cs, P resume, bool saved, const P *amount)
{
	if (cs->check_interrupts)
	{
		cs->check_interrupts = 0;
		emit_interrupt_check(s, block, cs->next_label, resume, false);
		cs->next_label += 5;
	}
	if (cs->cycles != 0 || amount != nullptr)
	{
		U(block, DRCUML_OP_SUB, { MEM(&s->icount), MEM(&s->icount), amount != nullptr ? *amount : MVAR(1) });
		U(block, DRCUML_OP_MAPVAR, { MVAR(1), IMM(0) });
		if (saved || !any_mapped(s))
			U(block, DRCUML_OP_EXH, { H(s->out_of_cycles), resume }, DRCUML_COND_S);
		else
			emit_cold_exit(s, block, cs, DRCUML_COND_S, s->out_of_cycles, resume);
	}
	cs->cycles = 0;
}

void emit_delay_slot(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *branch)
{
	compile_state slot = *cs;
	if (branch->delay != nullptr)
		emit_sequence_instruction(s, block, &slot, branch->delay);
	cs->next_label = slot.next_label;
}

void emit_sequence_instruction(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *desc)
{
	if (desc == cs->skipped)
		return;
	const uint32_t pc = desc->pc;
	cs->pc = (desc->flags & DESCFLAG_IN_DELAY_SLOT) ? pc - 1 : pc;
	U(block, DRCUML_OP_MAPVAR, { MVAR(0), IMM(cs->pc) });
	cs->cycles += desc->cycles;
	U(block, DRCUML_OP_MAPVAR, { MVAR(1), IMM(cs->cycles) });
	if (debugging(s))
	{
		U(block, DRCUML_OP_MOV, { MEM(&s->pc), IMM(pc) });
		emit_save_fast_registers(s, block);
		U(block, DRCUML_OP_DEBUG, { IMM(pc) });
		emit_load_fast_registers(s, block);
	}
	else if (s->options & SH2DRC_FLUSH_PC)
		U(block, DRCUML_OP_MOV, { MEM(&s->pc), IMM(pc) });
	else
		for (int i = 0; i < s->pcflush_count; i++)
			if (s->pcflush[i] == pc)
				U(block, DRCUML_OP_MOV, { MEM(&s->pc), IMM(pc) });
	if (desc->flags & DESCFLAG_UNMAPPED)
	{
		U(block, DRCUML_OP_MOV, { MEM(&s->pc), IMM(pc) });
		emit_save_fast_registers(s, block);
		U(block, DRCUML_OP_EXIT, { IMM(EXIT_UNMAPPED) });
	}
	if (desc->flags & DESCFLAG_VIRTUAL_NOOP)
		return;
	// A word the describer refused, or a branch in a delay slot: the chip
	// takes the (slot) illegal instruction.
	if ((desc->flags & DESCFLAG_INVALID_OPCODE) ||
	    ((desc->flags & DESCFLAG_IN_DELAY_SLOT) && (desc->flags & DESCFLAG_IS_BRANCH)))
		return emit_illegal(s, block, cs, desc);
	if (!debugging(s) && sets_t_for_next_branch(s, desc))
	{
		cs->held = desc;
		return;
	}
	if (!emit_opcode(s, block, cs, desc))
		emit_illegal(s, block, cs, desc);
}

} // namespace sh2drc

namespace {

using namespace sh2drc;

constexpr size_t CACHE_SIZE = 32 * 1024 * 1024;

enum
{
	SH2_PC = 1, SH2_SR, SH2_PR, SH2_GBR, SH2_VBR, SH2_MACH, SH2_MACL, SH2_R0, SH2_R15 = SH2_R0 + 15, SH2_EA
};

uint32_t *register_field(sh2_state *s, int i)
{
	switch (i)
	{
		case SH2_PC:   return &s->pc;
		case SH2_SR:   return &s->sr;
		case SH2_PR:   return &s->pr;
		case SH2_GBR:  return &s->gbr;
		case SH2_VBR:  return &s->vbr;
		case SH2_MACH: return &s->mach;
		case SH2_MACL: return &s->macl;
		case SH2_EA:   return &s->ea;
		default:       return (i >= SH2_R0 && i <= SH2_R15) ? &s->r[i - SH2_R0] : nullptr;
	}
}

void register_text(sh2_state *s, int i, char *out)
{
	static const char *const labels[] = { nullptr, "PC", "SR", "PR", "GBR", "VBR", "MACH", "MACL" };
	char label[8];
	if (i >= SH2_R0 && i <= SH2_R15)
		std::snprintf(label, sizeof(label), "R%d", i - SH2_R0);
	else if (i == SH2_EA)
		std::snprintf(label, sizeof(label), "EA");
	else if (i >= SH2_PC && i <= SH2_MACL)
		std::snprintf(label, sizeof(label), "%s", labels[i]);
	else
		return;
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%-4s:%08X", label, *register_field(s, i));
}

sh2_state *state_of(running_device *device) { return sh2_get_state(device); }

/* ----- fixed subroutines ----- */

drcuml_codehandle *alloc_handle(sh2_state *s, drcuml_codehandle **slot, const char *name)
{
	if (*slot == nullptr)
		*slot = drcuml_handle_alloc(s->drcuml, name);
	return *slot;
}

// One fixed subroutine in a block of its own; a full cache is fatal here.
template <class F> void static_block(sh2_state *s, uint32_t size, const char *name, F body)
{
	drcuml_block *block = drcuml_block_begin(s->drcuml, size);
	try
	{
		body(block);
		drcuml_block_end(block);
	}
	catch (const drcuml_block_abort_error &)
	{
		throw emu_fatalerror("Unrecoverable error in %s", name);
	}
}

void static_generate_exit(sh2_state *s, drcuml_codehandle **slot, const char *name, uint32_t code,
                          const char *generator)
{
	alloc_handle(s, slot, name);
	static_block(s, 10 + 16, generator, [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(*slot) });
		U(block, DRCUML_OP_GETEXP, { IREG(0) });
		U(block, DRCUML_OP_MOV, { MEM(&s->pc), IREG(0) });
		emit_save_fast_registers(s, block);
		U(block, DRCUML_OP_EXIT, { IMM(code) });
	});
}

void static_generate_entry_point(sh2_state *s)
{
	alloc_handle(s, &s->nocode, "nocode");
	alloc_handle(s, &s->write32, "write32");
	alloc_handle(s, &s->entry, "entry");
	static_block(s, 200, "static_generate_entry_point", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(s->entry) });
		emit_load_fast_registers(s, block);
		emit_interrupt_check(s, block, 1, MEM(&s->pc), true);
		U(block, DRCUML_OP_HASHJMP, { IMM(0), MEM(&s->pc), H(s->nocode) });
	});
}

// One memory accessor: i0 = address, i1 = the value written; a read leaves
// its result in i0. Blocks make their accesses in line; the interrupt entry
// stores through write32.
void static_generate_memory_accessor(sh2_state *s, int size, bool iswrite, const char *name,
                                     drcuml_codehandle **slot)
{
	alloc_handle(s, slot, name);
	static_block(s, 1024, "static_generate_memory_accessor", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(*slot) });
		emit_memory_access(s, block, 1, size, iswrite);
		U(block, DRCUML_OP_RET, {});
	});
}

void sh2drc_flush_cache(sh2_state *s)
{
	map_to_state(s);
	drcuml_reset(s->drcuml);
	static_generate_exit(s, &s->nocode, "nocode", EXIT_MISSING_CODE, "static_generate_nocode_handler");
	static_generate_exit(s, &s->out_of_cycles, "out_of_cycles", EXIT_OUT_OF_CYCLES, "static_generate_out_of_cycles");
	static_generate_entry_point(s);
	static_generate_memory_accessor(s, 1, false, "read8", &s->read8);
	static_generate_memory_accessor(s, 1, true, "write8", &s->write8);
	static_generate_memory_accessor(s, 2, false, "read16", &s->read16);
	static_generate_memory_accessor(s, 2, true, "write16", &s->write16);
	static_generate_memory_accessor(s, 4, false, "read32", &s->read32);
	static_generate_memory_accessor(s, 4, true, "write32", &s->write32);
	s->cache_dirty = 0;
}

/* ----- block compiler ----- */

// The host address of the instruction word at a physical PC inside the
// opcode-fetch region, or null where there is none.
const uint16_t *opcode_pointer(sh2_state *s, uint32_t physpc)
{
	address_space *space = s->program;
	offs_t a = physpc & ~1u;
	if (!memdirect_detail::covers<uint32_t>(space->direct, a & ~3u))
	{
		offs_t b = a;
		if (!memory_set_direct_region(space, &b) || !memdirect_detail::covers<uint32_t>(space->direct, b & ~3u) ||
		    b != a)
			return nullptr;
	}
	if (space->direct.decrypted == nullptr)
		return nullptr;
	return reinterpret_cast<const uint16_t *>(space->direct.decrypted + ((a ^ 2) & space->direct.bytemask));
}

// The word into register r: from host memory, or through the memory system
// where the code has no direct region.
void load_opcode(sh2_state *s, drcuml_block *block, int r, const opcode_desc *desc)
{
	const uint16_t *p = opcode_pointer(s, desc->physpc);
	if (p != nullptr)
		U(block, DRCUML_OP_LOAD, { IREG(r), MEM(p), IMM(0), IMM(DRCUML_SIZE_WORD) });
	else
		U(block, DRCUML_OP_READ, { IREG(r), IMM(desc->physpc), IMM((DRCUML_SPACE_PROGRAM << 4) | DRCUML_SIZE_WORD) });
}

void emit_sequence_check(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *head,
                         const opcode_desc *last)
{
	const uint32_t where = (head->flags & DESCFLAG_IN_DELAY_SLOT) ? head->pc - 1 : head->pc;
	if ((s->options & SH2DRC_VERIFY_ALL) && head->next != nullptr)
	{
		uint32_t sum = head->opptr.w[0] & 0xFFFF;
		load_opcode(s, block, 0, head);
		for (const opcode_desc *d = head->next; d != nullptr; d = d->next)
		{
			if (!(d->flags & DESCFLAG_VIRTUAL_NOOP))
			{
				load_opcode(s, block, 1, d);
				U(block, DRCUML_OP_ADD, { IREG(0), IREG(0), IREG(1) });
				sum += d->opptr.w[0] & 0xFFFF;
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
		load_opcode(s, block, 0, head);
		U(block, DRCUML_OP_CMP, { IREG(0), IMM(head->opptr.w[0] & 0xFFFF) });
	}
	if (!any_mapped(s))
	{
		U(block, DRCUML_OP_EXH, { H(s->nocode), IMM(where) }, DRCUML_COND_NZ);
		return;
	}
	emit_cold_exit(s, block, cs, DRCUML_COND_NZ, s->nocode, IMM(where));
}

// Keeps the most used registers of the block in UML registers i2 up, as
// many as the back end holds in host registers. A use inside a loop (up to a
// backward branch within the block) weighs four times one outside it.
void map_block_registers(sh2_state *s, const opcode_desc *list)
{
	map_to_state(s);
	if (s->block_iregs <= 0)
		return;
	const opcode_desc *loops[32];
	int nloops = 0;
	for (const opcode_desc *d = list; d != nullptr && nloops < 32; d = d->next)
		if ((d->flags & DESCFLAG_INTRABLOCK_BRANCH) && d->targetpc <= d->pc)
			loops[nloops++] = d;
	uint64_t weight[MAP_COUNT] = {};
	for (const opcode_desc *d = list; d != nullptr; d = d->next)
	{
		uint64_t w = 1;
		for (int i = 0; i < nloops; i++)
			if (d->pc >= loops[i]->targetpc && d->pc <= loops[i]->pc && w < (uint64_t(1) << 40))
				w *= 4;
		for (const opcode_desc *x = d; x != nullptr; x = x == d ? d->delay : nullptr)
		{
			const uint32_t gpr = x->regin[0] | x->regout[0], ctrl = x->regin[1] | x->regout[1];
			for (int n = 0; n < 16; n++)
				if (gpr & (1u << n))
					weight[n] += w;
			if (ctrl & SH2_REGMASK_SR)
				weight[MAP_SR] += w;
			if (ctrl & SH2_REGMASK_GBR)
				weight[MAP_GBR] += w;
		}
	}
	for (int k = 0; k < s->block_iregs; k++)
	{
		int best = -1;
		for (int n = 0; n < MAP_COUNT; n++)
			if (s->regmap[n].type != DRCUML_PTYPE_INT_REGISTER && weight[n] > 1 &&
			    (best < 0 || weight[n] > weight[best]))
				best = n;
		if (best < 0)
			break;
		s->regmap[best] = IREG(2 + k);
	}
}

// Room a block keeps for one more instruction with its delay slot (about 300
// at most, RTE with a slot illegal instruction and the debugger hook; random
// code stays under 130), beyond what is still to come after the code: a stub
// for each entry, a cold exit's code for each exit and a jump for each
// sequence left out. With the description one level deep, a block of real
// code stays well inside its room; the cut is the guard that it does.
constexpr uint32_t INSTRUCTION_ROOM = 1024, STUB_ROOM = 8, COLD_ROOM = 10;

bool block_has_room(const drcuml_block *block, size_t entries, size_t cold, size_t left)
{
	const uint64_t need =
	    uint64_t(block->nextinst) + INSTRUCTION_ROOM + STUB_ROOM * (entries + left) + COLD_ROOM * cold;
	return need <= block->maxinst;
}

void sh2drc_compile_block(sh2_state *s)
{
	const uint32_t pc = s->pc;
	std::vector<cold_exit> cold;
	compile_state cs = {};
	const opcode_desc *desclist = drcfe_describe_code(s->drcfe, pc);
	for (;;)
	{
		cs.cold = &cold;
		cold.clear();
		map_block_registers(s, desclist);
		// With registers mapped, every entry is a stub after the code that
		// loads them and jumps to its sequence.
		const bool stubs = any_mapped(s);
		std::vector<uint32_t> entries;
		// Room for the loads and stores of mapped registers: up to about 50
		// instructions for each of the 160 words the front end describes.
		drcuml_block *block = drcuml_block_begin(s->drcuml, s->block_room);
		size_t left = 0;   // descriptions not yet translated
		for (const opcode_desc *d = desclist; d != nullptr; d = d->next)
			left++;
		// Once the block is full, the sequences left jump to blocks of
		// their own (a branch inside the block may land on any of them).
		bool full = false;
		try
		{
			bool override = false;
			for (const opcode_desc *head = desclist; head != nullptr;)
			{
				const opcode_desc *last = head;
				while (last->next != nullptr && !(last->flags & DESCFLAG_END_SEQUENCE))
					last = last->next;
				if (!full && head != desclist)
					full = !block_has_room(block, entries.size(), cold.size(), left);
				if (full)
				{
					U(block, DRCUML_OP_LABEL, { IMM(head->pc | 0x80000000) });
					emit_save_fast_registers(s, block);
					U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(head->pc), H(s->nocode) });
					head = last->next;
					continue;
				}
				const bool hashed = override || !drcuml_hash_exists(s->drcuml, 0, head->pc);
				if (!hashed && head == desclist)
					override = true;
				if (hashed || head == desclist)
				{
					if (!stubs)
						U(block, DRCUML_OP_HASH, { IMM(0), IMM(head->pc) });
					else
						entries.push_back(head->pc);
				}
				else
				{
					U(block, DRCUML_OP_LABEL, { IMM(head->pc | 0x80000000) });
					emit_save_fast_registers(s, block);
					U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(head->pc), H(s->nocode) });
					head = last->next;
					continue;
				}
				// A branch inside the block lands before the check, so a loop
				// that rewrites its own code sees the new code.
				if ((head->flags & DESCFLAG_BRANCH_TARGET) || stubs)
					U(block, DRCUML_OP_LABEL, { IMM(head->pc | 0x80000000) });
				if (memory_get_write_ptr(s->program, head->physpc) != nullptr)
					emit_sequence_check(s, block, &cs, head, last);
				const opcode_desc *d = head;
				for (;; d = d->next)
				{
					// Cut where nothing is carried over to the instruction;
					// it has no hash entry here, so a block of its own follows.
					if (d != head && cs.held == nullptr && cs.skipped != d &&
					    !block_has_room(block, entries.size(), cold.size(), left))
					{
						full = true;
						break;
					}
					left--;
					emit_sequence_instruction(s, block, &cs, d);
					if (d == last)
						break;
				}
				if (full)
				{
					emit_save_fast_registers(s, block);
					emit_cycle_update(s, block, &cs, IMM(d->pc), true);
					U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(d->pc), H(s->nocode) });
					head = last->next;
					continue;
				}
				const uint32_t nextpc =
				    (last->flags & DESCFLAG_RETURN_TO_START) ? pc : last->pc + 2 * (last->skipslots + 1);
				if (last->next == nullptr || last->next->pc != nextpc)
				{
					emit_save_fast_registers(s, block);
					emit_cycle_update(s, block, &cs, IMM(nextpc), true);
					U(block, DRCUML_OP_HASHJMP, { IMM(0), IMM(nextpc), H(s->nocode) });
				}
				else
					emit_cycle_update(s, block, &cs, IMM(nextpc));
				head = last->next;
			}
			for (const uint32_t entry : entries)
			{
				U(block, DRCUML_OP_HASH, { IMM(0), IMM(entry) });
				emit_load_fast_registers(s, block);
				U(block, DRCUML_OP_JMP, { IMM(entry | 0x80000000) });
			}
			for (const cold_exit &x : cold)
			{
				U(block, DRCUML_OP_LABEL, { IMM(x.label) });
				U(block, DRCUML_OP_MAPVAR, { MVAR(0), IMM(x.pc) });
				U(block, DRCUML_OP_MAPVAR, { MVAR(1), IMM(0) });
				emit_save_fast_registers(s, block);
				U(block, DRCUML_OP_EXH, { H(x.handler), x.param });
			}
			drcuml_block_end(block);
			map_to_state(s);
			return;
		}
		catch (const drcuml_block_abort_error &)
		{
			sh2drc_flush_cache(s);
			cs = {};
		}
	}
}

void sh2drc_init(running_device *device, cpu_irq_callback irqcallback)
{
	const size_t bytes = CACHE_SIZE + sizeof(sh2_state);
	drc_cache *cache = drc_cache_alloc(bytes);
	if (cache == nullptr)
		throw emu_fatalerror("Unable to allocate cache of size %d", int(bytes));
	sh2_state *s = static_cast<sh2_state *>(drc_cache_alloc_near(cache, sizeof(sh2_state)));
	if (s == nullptr)
	{
		drc_cache_release(cache);
		throw emu_fatalerror("Unable to allocate cache of size %d", int(bytes));
	}
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	*static_cast<sh2_state **>(cpu_get_context(device)) = s;
	sh2_onchip_init(s, device, irqcallback);
	s->cache = cache;
	s->pcflush_count = 0;
	s->drcuml = drcuml_alloc(device, cache, 0, 1, 32, 1);
	if (s->drcuml == nullptr)
		throw emu_fatalerror("Error initializing the UML");
	drcuml_symbol_add(s->drcuml, &s->pc, 4, "pc");
	drcuml_symbol_add(s->drcuml, &s->icount, 4, "icount");
	for (int i = 0; i < 16; i++)
	{
		char name[8];
		std::snprintf(name, sizeof(name), "r%d", i);
		drcuml_symbol_add(s->drcuml, &s->r[i], 4, name);
	}
	drcuml_symbol_add(s->drcuml, &s->pr, 4, "pr");
	drcuml_symbol_add(s->drcuml, &s->sr, 4, "sr");
	drcuml_symbol_add(s->drcuml, &s->gbr, 4, "gbr");
	drcuml_symbol_add(s->drcuml, &s->vbr, 4, "vbr");
	drcuml_symbol_add(s->drcuml, &s->macl, 4, "macl");
	drcuml_symbol_add(s->drcuml, &s->mach, 4, "mach");
	const drcfe_config fe = { 64, 256, 64, sh2_describe };
	s->drcfe = drcfe_init(device, &fe, s);
	map_to_state(s);
	drcbe_info be = {};
	drcuml_get_backend_info(s->drcuml, &be);
	// Blocks keep registers in i2-i6 as far as the back end holds them in
	// host registers: i0 and i1 carry the memory accesses' operands and most
	// temporaries, i7 up the rest.
	s->block_iregs = std::max<int32_t>(std::min<int32_t>(int32_t(be.direct_iregs), 7) - 2, 0);
	// A back end with host registers makes a move on a condition a cmov and
	// pays for a mispredicted branch; the portable one pays per instruction.
	s->skip_by_move = be.direct_iregs != 0;
	s->block_room = 16384;
	s->cache_dirty = 1;
}

void sh2drc_reset(running_device *device)
{
	sh2_state *s = state_of(device);
	s->device = device;
	sh2_onchip_reset(s);
	s->pc = memory_read_dword_32be(s->program, 0);
	s->r[15] = memory_read_dword_32be(s->program, 4);
	s->sr = 0x000000F0;
	s->onchip_irq_level = -1;
	s->cache_dirty = 1;
	s->cpu_model = 1;
}

void sh1drc_reset(running_device *device)
{
	sh2drc_reset(device);
	state_of(device)->cpu_model = 0;
}

void sh2drc_exit(running_device *device)
{
	sh2_state *s = state_of(device);
	drc_cache *cache = s->cache;
	if (s->drcfe != nullptr)
		drcfe_exit(s->drcfe);
	if (s->drcuml != nullptr)
		drcuml_free(s->drcuml);
	drc_cache_release(cache);
}

int32_t sh2drc_execute(running_device *device, int32_t cycles)
{
	sh2_state *s = state_of(device);
	if (s->cache_dirty)
		sh2drc_flush_cache(s);
	s->icount = cycles;
	for (;;)
	{
		const int result = drcuml_execute(s->drcuml, s->entry);
		if (result == int(EXIT_OUT_OF_CYCLES))
			break;
		if (result == int(EXIT_MISSING_CODE))
			sh2drc_compile_block(s);
		else if (result == int(EXIT_UNMAPPED))
			throw emu_fatalerror("Attempted to execute unmapped code at PC=%08X\n", s->pc);
		else if (result == int(EXIT_RESET_CACHE))
			sh2drc_flush_cache(s);
	}
	return cycles - s->icount;
}

void sh2drc_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	sh2_state *s = state_of(device);
	if (state >= CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + 16)
		sh2_set_irq_line(s, int(state - CPUINFO_INPUT_STATE), int(info->i));
	else if (state == CPUINFO_INPUT_STATE + SH2_NMI_LINE)
		sh2_set_irq_line(s, SH2_NMI_LINE, int(info->i));
	else if (state >= CPUINFO_REGISTER + SH2_PC && state <= CPUINFO_REGISTER + SH2_EA)
		*register_field(s, int(state - CPUINFO_REGISTER)) = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENPC)
		s->pc = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENSP)
		s->r[15] = uint32_t(info->i);
}

constexpr cpu_core_facts sh2_facts = { ENDIANNESS_BIG, { { 32, 32, 0 }, {}, {} }, sizeof(sh2_state *), 16, 0, 1, 1,
	                                   2, 2, 1, 4, "SH-2", "Hitachi SuperH RISC", "2.0", "src/emu/cpu/sh2/sh2drc.cpp",
	                                   "The SH-2 recompiling core" };

} // namespace

void sh2drc_set_options(running_device *device, uint32_t options) { state_of(device)->options = options; }

void sh2drc_add_pcflush(running_device *device, uint32_t address)
{
	sh2_state *s = state_of(device);
	if (s->pcflush_count < 16)
		s->pcflush[s->pcflush_count++] = address;
}

void sh2drc_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	sh2_state *s = (running != nullptr && running->token != nullptr) ? state_of(running) : nullptr;
	if (state >= CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + 16)
	{
		if (s != nullptr)
			info->i = s->line_state[state - CPUINFO_INPUT_STATE];
		return;
	}
	if (state >= CPUINFO_REGISTER + SH2_PC && state <= CPUINFO_REGISTER + SH2_EA)
	{
		if (s != nullptr)
		{
			const uint32_t v = *register_field(s, int(state - CPUINFO_REGISTER));
			info->i = state == CPUINFO_REGISTER + SH2_PC ? (v & 0xC7FFFFFF) : v;
		}
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + SH2_PC && state <= CPUINFO_STR_REGISTER + SH2_EA)
	{
		if (s != nullptr)
			register_text(s, int(state - CPUINFO_STR_REGISTER), info->s);
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + SH2_NMI_LINE: if (s != nullptr) info->i = s->nmi_state; break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->r[15]; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->pc & 0xC7FFFFFF; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->prev_pc; break;
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(sh2_internal_map); break;
		case DEVICE_INFO_INTERNAL_MAP_1: case DEVICE_INFO_INTERNAL_MAP_2: info->p = nullptr; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(sh2drc_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(sh2drc_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(sh2drc_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(sh2drc_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(sh2drc_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(sh2_disassemble); break;
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%d%c%c", (s->sr & 0x200) ? 'M' : '.',
				              (s->sr & 0x100) ? 'Q' : '.', int((s->sr >> 4) & 15), (s->sr & 2) ? 'S' : '.',
				              (s->sr & 1) ? 'T' : '.');
			break;
		default: cpu_core_default_info(sh2_facts, state, info); break;
	}
}

void sh1drc_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(sh1drc_reset); break;
		case DEVICE_INFO_NAME:  cpu_core_copy_text(info, "SH-1"); break;
		default: sh2drc_get_info(device, running, state, info); break;
	}
}
