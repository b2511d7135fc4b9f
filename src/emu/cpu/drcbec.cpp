// drcbec.cpp - the portable back end.
#include "emu/cpu/drcbec.h"

#include "emu/cpu/drcbeut.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Turns blocks of UML instructions into records of 64-bit words and runs them as threaded code:
// the first word of a record is the address of its handler, and a handler ends by jumping to the
// handler of the next record. be_generate fuses common instruction sequences, picks specialised
// handlers where one exists and otherwise writes a generic record that is decoded while it runs.
// The drcbe_state made by be_alloc links both halves: generation stores pointers into it, and run
// works through them. Code must be generated for a handle before be_execute enters through it.
struct drcbe_state
{
	running_device *     device;
	address_space *      space[ADDRESS_SPACES];
	drcuml_state *       drcuml;
	drc_cache *          cache;
	// Records hold direct pointers to elements of r and f in here, so this struct must keep its
	// address for as long as code generated for it can run.
	drcuml_machine_state state;
	drchash_state *      hash;
	drcmap_state *       map;
	drclabel_list *      labels;
	// Subroutines whose code sets the flags before reading any.
	const void *         quiet_handles[64];
	// Used entries of quiet_handles. Once 64 are taken, further quiet subroutines are not noted;
	// calls to them then count as reading all flags, which costs speed but not correctness.
	uint32_t             quiet_count;
};

// Bits of a generic record's opcode word just above the ten opcode bits: W_SIZE8 for 8-byte
// operands, W_FORM for an instruction that has a condition or sets flags.
constexpr uint64_t W_SIZE8 = 0x400, W_FORM = 0x800;
// Immediate zeros of generic records point here instead of taking a word of their own. Nothing may
// write through such a pointer, because it would change the zero of every other record too.
uint64_t shared_zero[1] = { 0 };

/* ----- conditions ----- */

bool condition_holds(uint8_t cond, uint8_t f)
{
	// The flags value is split once so that the cases below read as plain logic.
	const bool c = f & DRCUML_FLAG_C, v = f & DRCUML_FLAG_V, z = f & DRCUML_FLAG_Z, s = f & DRCUML_FLAG_S,
	           u = f & DRCUML_FLAG_U;
	switch (cond)
	{
		case DRCUML_COND_Z: return z;
		case DRCUML_COND_NZ: return !z;
		case DRCUML_COND_S: return s;
		case DRCUML_COND_NS: return !s;
		case DRCUML_COND_C: return c;
		case DRCUML_COND_NC: return !c;
		case DRCUML_COND_V: return v;
		case DRCUML_COND_NV: return !v;
		case DRCUML_COND_U: return u;
		case DRCUML_COND_NU: return !u;
		// The unsigned tests take C as the borrow of a compare: after cmp 3, 5 C is set, so BE
		// holds and A does not.
		case DRCUML_COND_A: return !c && !z;
		case DRCUML_COND_BE: return c || z;
		// The signed tests compare S with V so that they stay right when the subtraction
		// overflows: a 32-bit cmp of 0x80000000 and 1 gives 0x7fffffff with S clear and V set, and
		// L holds.
		case DRCUML_COND_G: return !z && s == v;
		case DRCUML_COND_LE: return z || s != v;
		case DRCUML_COND_L: return s != v;
		case DRCUML_COND_GE: return s == v;
		default: return true;
	}
}

// Bit (condition & 15) set where the condition holds for the flags value.
struct condition_table
{
	// Indexed by a flags value, which must therefore stay below 32. The restore opcode masks what
	// it loads from memory for this reason.
	uint16_t holds[32];
	condition_table()
	{
		for (unsigned f = 0; f < 32; f++)
		{
			holds[f] = 0;
			// Conditions are rebuilt as 0x80 | k, so their low four bits are enough to pick a bit.
			// The value 0, no condition, is tested separately by the generic handler.
			for (unsigned k = 0; k < 16; k++)
				if (condition_holds(uint8_t(0x80 | k), uint8_t(f)))
					holds[f] |= uint16_t(1u << k);
		}
	}
};
// Built once at start-up; testing a condition while code runs is then one load and one and.
const condition_table conditions;

/* ----- generation ----- */

// The specialised handlers as (kind, opcode, size, form, variant); the
// variant of read and write is the bus (log2 of its bytes << 1 | big
// endian) << 2 | the access size. A flag-setting form is 1, or 2 where only
// S and Z are read later (the others are left clear). cmp and test, always
// flag-setting, name the compare fused with the conditional jmp after it by
// the form 0. flags_table is getflgs, load from a byte table and or (see
// flags_table_record): form 2 alone, form 3 after a cmp. move2 is two
// 32-bit movs.
#define DRCBEC_V2(X, K, OP, S, F) X(K, OP, S, F, 0) X(K, OP, S, F, 1)
// The four variants are the combinations of two immediate bits: 0 neither source immediate, 1 the
// first, 2 the second, 3 both.
#define DRCBEC_V4(X, K, OP, S, F) DRCBEC_V2(X, K, OP, S, F) X(K, OP, S, F, 2) X(K, OP, S, F, 3)
// Sixteen variants for load and store: two bits of element size and two bits of index scale.
#define DRCBEC_V16(X, K, OP, S)                                                                                       \
	DRCBEC_V4(X, K, OP, S, 0) X(K, OP, S, 0, 4) X(K, OP, S, 0, 5) X(K, OP, S, 0, 6) X(K, OP, S, 0, 7)                \
	X(K, OP, S, 0, 8) X(K, OP, S, 0, 9) X(K, OP, S, 0, 10) X(K, OP, S, 0, 11) X(K, OP, S, 0, 12) X(K, OP, S, 0, 13)  \
	X(K, OP, S, 0, 14) X(K, OP, S, 0, 15)
// Thirty-two variants for read and write: two bits of bus width, one of endianness and two of
// access size.
#define DRCBEC_V32(X, K, OP, S)                                                                                       \
	X(K, OP, S, 0, 0) X(K, OP, S, 0, 1) X(K, OP, S, 0, 2) X(K, OP, S, 0, 3) X(K, OP, S, 0, 4) X(K, OP, S, 0, 5) \
	X(K, OP, S, 0, 6) X(K, OP, S, 0, 7) X(K, OP, S, 0, 8) X(K, OP, S, 0, 9) X(K, OP, S, 0, 10) X(K, OP, S, 0, 11) \
	X(K, OP, S, 0, 12) X(K, OP, S, 0, 13) X(K, OP, S, 0, 14) X(K, OP, S, 0, 15) X(K, OP, S, 0, 16) X(K, OP, S, 0, 17) \
	X(K, OP, S, 0, 18) X(K, OP, S, 0, 19) X(K, OP, S, 0, 20) X(K, OP, S, 0, 21) X(K, OP, S, 0, 22) X(K, OP, S, 0, 23) \
	X(K, OP, S, 0, 24) X(K, OP, S, 0, 25) X(K, OP, S, 0, 26) X(K, OP, S, 0, 27) X(K, OP, S, 0, 28) X(K, OP, S, 0, 29) \
	X(K, OP, S, 0, 30) X(K, OP, S, 0, 31)
// Without and with flags, in both sizes, with four immediate combinations each: 16 handlers.
#define DRCBEC_FORMS4(X, K, OP) \
	DRCBEC_V4(X, K, OP, 4, 0) DRCBEC_V4(X, K, OP, 4, 1) DRCBEC_V4(X, K, OP, 8, 0) DRCBEC_V4(X, K, OP, 8, 1)
// The 16 handlers above and 8 more that leave only S and Z. Opcodes listed with DRCBEC_FORMS4 have
// no such form, and special_record gives them form 1 instead.
#define DRCBEC_FORMS6(X, K, OP) DRCBEC_FORMS4(X, K, OP) DRCBEC_V4(X, K, OP, 4, 2) DRCBEC_V4(X, K, OP, 8, 2)
#define DRCBEC_FORMS2(X, K, OP) \
	DRCBEC_V2(X, K, OP, 4, 0) DRCBEC_V2(X, K, OP, 4, 1) DRCBEC_V2(X, K, OP, 8, 0) DRCBEC_V2(X, K, OP, 8, 1)
// One handler for each size, with no flag form and no immediate variant.
#define DRCBEC_SIZES(X, K, OP) X(K, OP, 4, 0, 0) X(K, OP, 8, 0, 0)
// The order of this list fixes the handler numbers. handler_keys and the label table in run are
// both expanded from it, so an entry added or moved here stays consistent without further edits.
#define DRCBEC_HANDLERS(X)                                                                                            \
	DRCBEC_FORMS6(X, alu3, ADD) DRCBEC_FORMS6(X, alu3, ADDC) DRCBEC_FORMS6(X, alu3, SUB)                            \
	DRCBEC_FORMS6(X, alu3, SUBB) DRCBEC_FORMS6(X, alu3, AND) DRCBEC_FORMS6(X, alu3, OR)                             \
	DRCBEC_FORMS6(X, alu3, XOR) DRCBEC_FORMS4(X, alu3, SHL) DRCBEC_FORMS4(X, alu3, SHR)                             \
	DRCBEC_FORMS4(X, alu3, SAR) DRCBEC_FORMS4(X, alu3, ROL) DRCBEC_FORMS4(X, alu3, ROR)                             \
	DRCBEC_FORMS4(X, multiply, MULU) DRCBEC_FORMS4(X, multiply, MULS)                                               \
	DRCBEC_V4(X, compare, CMP, 4, 1) DRCBEC_V4(X, compare, CMP, 8, 1)                                               \
	DRCBEC_V4(X, compare, CMP, 4, 2) DRCBEC_V4(X, compare, CMP, 8, 2)                                               \
	DRCBEC_V4(X, compare, TEST, 4, 1) DRCBEC_V4(X, compare, TEST, 8, 1)                                             \
	DRCBEC_V4(X, compare_jump, CMP, 4, 0) DRCBEC_V4(X, compare_jump, CMP, 8, 0)                                     \
	DRCBEC_V4(X, compare_jump, TEST, 4, 0) DRCBEC_V4(X, compare_jump, TEST, 8, 0)                                   \
	DRCBEC_V2(X, move, MOV, 4, 0) DRCBEC_V2(X, move, MOV, 4, 1) DRCBEC_V2(X, move, MOV, 8, 0)                       \
	DRCBEC_V2(X, move, MOV, 8, 1) X(jump, JMP, 4, 0, 0) X(jump, JMP, 4, 1, 0)                                       \
	X(flags_table, GETFLGS, 4, 2, 0) DRCBEC_V4(X, flags_table, CMP, 4, 3)                                            \
	DRCBEC_V4(X, move2, MOV, 4, 2)                                                                                   \
	DRCBEC_FORMS2(X, bitfield, ROLAND) DRCBEC_FORMS2(X, bitfield, ROLINS)                                           \
	DRCBEC_V16(X, load, LOAD, 4) DRCBEC_V16(X, load, LOAD, 8) DRCBEC_V16(X, load, LOADS, 4)                         \
	DRCBEC_V16(X, load, LOADS, 8) DRCBEC_V16(X, store, STORE, 4) DRCBEC_V16(X, store, STORE, 8)                     \
	DRCBEC_SIZES(X, farith, FADD) DRCBEC_SIZES(X, farith, FSUB) DRCBEC_SIZES(X, farith, FMUL)                       \
	DRCBEC_SIZES(X, farith, FDIV) DRCBEC_SIZES(X, fmove, FMOV) DRCBEC_SIZES(X, fmemory, FLOAD)                      \
	DRCBEC_SIZES(X, fmemory, FSTORE) DRCBEC_V32(X, spaceio, READ, 4) DRCBEC_V32(X, spaceio, READ, 8)                \
	DRCBEC_V32(X, spaceio, WRITE, 4) DRCBEC_V32(X, spaceio, WRITE, 8)

// The control handlers, written out in the execute loop, as (opcode, form,
// variant): exh and callh with form 1 conditional, exh's variant 1 an
// immediate parameter; hashjmp's variant bits the immediate mode and pc,
// form 1 a constant target read from its hash entry; getflgs with an
// immediate mask; callc.
#define DRCBEC_CONTROL(X)                                                                                             \
	X(EXH, 0, 0) X(EXH, 0, 1) X(EXH, 1, 0) X(EXH, 1, 1) X(CALLH, 0, 0) X(CALLH, 1, 0) X(HASHJMP, 0, 0)               \
	X(HASHJMP, 0, 1) X(HASHJMP, 0, 2) X(HASHJMP, 0, 3) X(HASHJMP, 1, 0) X(GETEXP, 0, 0) X(GETFLGS, 0, 1)           \
	X(CALLC, 0, 0)

// Flag-setting handlers that fuse with a conditional exh after them, as in
// the handler list: the record of the handler, then handle, parameter
// pointer, condition and a slot for an immediate parameter.
#define DRCBEC_FUSED(X)                                                                                               \
	DRCBEC_V4(X, compare, CMP, 4, 1) DRCBEC_V4(X, compare, TEST, 4, 1) DRCBEC_V4(X, alu3, SUB, 4, 1)                \
	DRCBEC_V4(X, alu3, ADD, 4, 1)

// A 32-bit cmp or test (szjump) or cmp, test, sub or add (szexh) whose S and
// Z alone are read, fused with the jmp or exh after it on Z, NZ, S or NS,
// which tests the result itself: as (kind, opcode, 4, form, variant) with
// the form 1 where later code reads the flags too, the variant the
// immediate operands | the condition's index << 2. Numbered in this order
// (sz_number). Records: the operation's record (cmp and test a, b; sub and
// add dst, a, b), then the jmp's target, or the exh's handle, parameter
// pointer and a slot for an immediate parameter.
#define DRCBEC_SZ16(X, K, OP, F)                                                                                      \
	DRCBEC_V4(X, K, OP, 4, F) X(K, OP, 4, F, 4) X(K, OP, 4, F, 5) X(K, OP, 4, F, 6) X(K, OP, 4, F, 7)             \
	X(K, OP, 4, F, 8) X(K, OP, 4, F, 9) X(K, OP, 4, F, 10) X(K, OP, 4, F, 11) X(K, OP, 4, F, 12)                   \
	X(K, OP, 4, F, 13) X(K, OP, 4, F, 14) X(K, OP, 4, F, 15)
// Sixteen variants that drop the flags, then sixteen that keep them: 32 handlers for each
// operation.
#define DRCBEC_SZ32(X, K, OP) DRCBEC_SZ16(X, K, OP, 0) DRCBEC_SZ16(X, K, OP, 1)
// Six groups of 32, which is the 6 * 32 in HANDLER_COUNT. sz_number computes positions from this
// order, so the groups can't be rearranged without changing it as well.
#define DRCBEC_SZFUSED(X)                                                                                             \
	DRCBEC_SZ32(X, szjump, CMP) DRCBEC_SZ32(X, szjump, TEST) DRCBEC_SZ32(X, szexh, CMP)                             \
	DRCBEC_SZ32(X, szexh, TEST) DRCBEC_SZ32(X, szexh, SUB) DRCBEC_SZ32(X, szexh, ADD)

// Packs a handler's description into one table index: variant in bits 0-5, form in bits 6-7, size
// in bit 8, opcode from bit 9 on. Size 8, form 2, variant 3 gives opcode << 9 | 0x183. A variant
// above 63 or a form above 3 would run into the neighbouring field.
constexpr uint32_t handler_key(uint32_t opcode, unsigned size, unsigned form, unsigned variant)
{
	return (opcode << 9) | (size == 8 ? 0x100u : 0u) | (form << 6) | variant;
}

#define DRCBEC_KEY(K, OP, S, F, I) handler_key(DRCUML_OP_##OP, S, F, I),
#define DRCBEC_CONTROL_KEY(OP, F, I) handler_key(DRCUML_OP_##OP, 4, F, I),
// The leading 0 stands for the generic handler and keeps the index of a key equal to the index of
// its label in run.
const uint32_t handler_keys[] = { 0, DRCBEC_HANDLERS(DRCBEC_KEY) DRCBEC_CONTROL(DRCBEC_CONTROL_KEY) };
// A fused handler is described by the key of the plain handler it begins with.
const uint32_t fused_keys[] = { DRCBEC_FUSED(DRCBEC_KEY) };
#undef DRCBEC_CONTROL_KEY
#undef DRCBEC_KEY
// Handler numbers come in ranges: 0 generic, then the plain and control handlers up to
// PLAIN_COUNT, the fused ones up to SZ_FIRST, and the szjump and szexh ones up to HANDLER_COUNT.
constexpr size_t PLAIN_COUNT = sizeof(handler_keys) / sizeof(handler_keys[0]);
constexpr size_t SZ_FIRST = PLAIN_COUNT + sizeof(fused_keys) / sizeof(fused_keys[0]);
constexpr size_t HANDLER_COUNT = SZ_FIRST + 6 * 32;

// The number of an szjump (jump) or szexh handler: operation 0 cmp, 1 test,
// 2 sub, 3 add.
constexpr size_t sz_number(bool jump, unsigned operation, bool keep, unsigned variant)
{
	// The two szjump groups come first, which is why szexh operations start two groups later. For
	// szexh with sub, flags kept and variant 5 this gives SZ_FIRST + (2 + 2) * 32 + 16 + 5 =
	// SZ_FIRST + 149.
	return SZ_FIRST + ((jump ? 0 : 2) + operation) * 32 + (keep ? 16 : 0) + variant;
}

// Handler numbers by key; 0 (the generic handler) where none is specialised.
struct handler_index
{
	// One slot for each possible key, so that a look-up while generating is a single array access.
	uint16_t number[DRCUML_OP_MAX << 9];
	uint16_t fused[PLAIN_COUNT];    // by plain handler: its form fused with exh, or 0
	handler_index()
	{
		std::memset(number, 0, sizeof(number));
		std::memset(fused, 0, sizeof(fused));
		// Starts at 1 because number 0 has to keep meaning that no specialised handler exists.
		for (size_t i = 1; i < PLAIN_COUNT; i++)
			number[handler_keys[i]] = uint16_t(i);
		// Goes from the fused key to the plain handler's number and files the fused number there.
		// Each fused key must also be in the plain list: otherwise the inner look-up gives 0 and
		// the entry lands on the generic handler.
		for (size_t i = PLAIN_COUNT; i < SZ_FIRST; i++)
			fused[number[fused_keys[i - PLAIN_COUNT]]] = uint16_t(i);
	}
};
// Its constructor reads only the constant key tables defined above it, so those are ready when it
// runs.
const handler_index handlers;

// The handler addresses of the execute loop.
const void *const *handler_addresses();

// Stores a label's address in the record word that parameter points to. Jumps to labels further on
// in the block hand their target word over for this, so the word must not move after the request.
void label_fixup(void *parameter, drccodeptr labelcodeptr)
{
	*static_cast<uint64_t *>(parameter) = uint64_t(uintptr_t(labelcodeptr));
}

void *be_alloc(drcuml_state *drcuml, drc_cache *cache, running_device *device, uint32_t, int modes, int addrbits,
               int ignorebits)
{
	// The state comes from the far part of the code cache as raw memory, so the memset below is
	// what gives it zero registers, no quiet handles and null pointers.
	drcbe_state *be = static_cast<drcbe_state *>(drc_cache_alloc_far(cache, sizeof(drcbe_state)));
	if (be == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(be), 0, sizeof(*be));
	be->device = device;
	for (int s = 0; s < ADDRESS_SPACES; s++)
		be->space[s] = static_cast<address_space *>(device->space[s]);
	be->drcuml = drcuml;
	be->cache = cache;
	be->hash = drchash_alloc(cache, modes, addrbits, ignorebits);
	be->map = drcmap_alloc(cache);
	be->labels = drclabel_list_alloc(cache);
	// The tables are checked together; when one is missing, the null result reports the failure to
	// the caller.
	if (be->hash == nullptr || be->map == nullptr || be->labels == nullptr)
		return nullptr;
	// Entries without code read as null. The hashjmp handlers test for exactly that to decide
	// between jumping to the code and calling the handle.
	drchash_set_default_codeptr(be->hash, nullptr);
	return be;
}

// Nothing to release: the state and its tables were allocated from the drc cache handed to
// be_alloc.
void be_free(void *) {}

void be_reset(void *state)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	drchash_reset(be->hash);
	// Set again after the reset so that hashjmp keeps seeing null for code that does not exist.
	drchash_set_default_codeptr(be->hash, nullptr);
	// Each entry was judged from generated code that the reset discards. New code under the same
	// handle may read the flags, so the list is learned afresh.
	be->quiet_count = 0;
}

// The word of a register or memory operand, or an immediate's value; true
// for an immediate (a map variable reads as its value at this point).
bool operand_word(drcbe_state *be, const drcuml_parameter &param, uint64_t &word)
{
	switch (param.type)
	{
		// Handlers tell the two kinds of word apart by their variant, so the result has to be
		// carried into the handler choice: a value taken for a pointer would be followed as an
		// address.
		case DRCUML_PTYPE_IMMEDIATE: word = param.value; return true;
		case DRCUML_PTYPE_MAPVAR: word = drcmap_get_last_value(be->map, uint32_t(param.value)); return true;
		case DRCUML_PTYPE_INT_REGISTER:
		case DRCUML_PTYPE_FLOAT_REGISTER:
		{
			const unsigned index = unsigned(param.value & 0xff);
			// The number comes from the low byte of the operand and can exceed the register
			// arrays. Stopping here keeps a pointer past their end out of the generated code.
			if (index >= DRCUML_REG_COUNT)
				throw emu_fatalerror("Unexpected param->type");
			word = uint64_t(uintptr_t(param.type == DRCUML_PTYPE_INT_REGISTER ? &be->state.r[index] : &be->state.f[index]));
			return false;
		}
		case DRCUML_PTYPE_MEMORY: word = param.value; return false;
		default: throw emu_fatalerror("Unexpected param->type");
	}
}

bool handle_is_quiet(const drcbe_state *be, uint64_t handle)
{
	// A linear search is enough for at most 64 entries, and it runs only while code is generated.
	for (uint32_t k = 0; k < be->quiet_count; k++)
		if (be->quiet_handles[k] == reinterpret_cast<const void *>(uintptr_t(handle)))
			return true;
	return false;
}

// The index of the label instruction in the list, or count.
uint32_t label_index(const drcuml_instruction *list, uint32_t count, uint64_t label)
{
	for (uint32_t k = 0; k < count; k++)
		if (list[k].opcode == DRCUML_OP_LABEL && list[k].param[0].value == label)
			return k;
	// The count itself means that the label is not in this block. Callers then assume that the
	// code behind the jump reads all flags.
	return count;
}

// The flags that the code from instruction from on may read before a
// flag-setting instruction replaces them all: the flags a record must leave
// as the generic handler would. A path ends at an exit, ret or hashjmp; a
// call into a subroutine that is not quiet may read them all, as may paths
// past the jumps followed (depth) or the instructions looked at (steps);
// host code reads none.
uint8_t flags_read_later(const drcbe_state *be, const drcuml_instruction *list, uint32_t count, uint32_t from,
                         int depth, int &steps)
{
	// Collects reads along the path. Each way to give up returns all flags, so a wrong guess can
	// only make a record compute more flags than needed.
	uint8_t reads = 0;
	for (uint32_t i = from; i < count; i++)
	{
		// The budget is shared by reference with the recursive calls, so a block with many
		// branches can't multiply the work.
		if (--steps < 0)
			return DRCUML_FLAGS_ALL;
		const drcuml_instruction &inst = list[i];
		const drcuml_opcode_info *info = drcuml_get_opcode_info(inst.opcode);
		if (info == nullptr)
			continue;
		// Both the condition and the opcode's own inputs count, such as the C that addc adds in.
		reads |= drcuml_condition_flags(inst.condition) | drcuml_instruction_flags(&inst, info->inflags);
		const bool always = inst.condition == DRCUML_COND_ALWAYS;
		switch (inst.opcode)
		{
			// A conditional exit may fall through, so the scan goes on with the next instruction
			// in that case.
			case DRCUML_OP_EXIT: case DRCUML_OP_RET: case DRCUML_OP_HASHJMP: case DRCUML_OP_RESTORE:
				if (always)
					return reads;
				continue;
			case DRCUML_OP_JMP:
			{
				// on at the label, if the block has it
				const uint32_t target = label_index(list, count, inst.param[0].value);
				if (target == count || depth == 0)
					return DRCUML_FLAGS_ALL;
				// An unconditional jmp moves the scan to its label, and the loop's increment steps
				// past the label itself. A conditional one examines the target by recursion and
				// then continues with the fall-through. Both use up depth, which ends the search
				// in code that loops.
				if (always)
				{
					i = target;
					depth--;
				}
				else
					reads |= flags_read_later(be, list, count, target + 1, --depth, steps);
				continue;
			}
			case DRCUML_OP_CALLH: case DRCUML_OP_EXH:
				if (!handle_is_quiet(be, inst.param[0].value))
					return DRCUML_FLAGS_ALL;
				if (always)
					return reads;
				continue;
			case DRCUML_OP_CARRY:
				continue;   // sets C alone
			default:
				break;
		}
		// Only an instruction that runs in any case ends the search. A conditional one may be
		// skipped, which leaves the earlier flags visible to what follows.
		if (always && inst.flags != 0)
			return reads;
	}
	return reads;
}
uint8_t flags_read_later(const drcbe_state *be, const drcuml_instruction *list, uint32_t count, uint32_t from)
{
	// One query looks at no more than 512 instructions and follows up to eight jumps in a row.
	// Past either limit the answer is that all flags are read.
	int steps = 512;
	return flags_read_later(be, list, count, from, 8, steps);
}

// The form of a flag-setting handler for instruction i: 0 none, 2 where
// later code reads S and Z alone, 1 otherwise.
unsigned flag_form(const drcbe_state *be, const drcuml_instruction *list, uint32_t count, uint32_t i)
{
	constexpr uint8_t SZ = DRCUML_FLAG_S | DRCUML_FLAG_Z;
	const uint8_t flags = list[i].flags;
	// An instruction that was not asked for flags must leave the current ones alone, which form 0
	// does.
	if (flags == 0)
		return 0;
	// Form 2 needs both halves: the instruction itself is asked for nothing beyond S and Z, and no
	// later code reads another flag. A cmp asked for Z and followed by a reader of C gets form 1.
	return (flags & ~SZ) == 0 && (flags_read_later(be, list, count, i + 1) & ~SZ) == 0 ? 2 : 1;
}

// Writes the record of a control handler and returns its words, or -1.
int control_record(drcbe_state *be, const drcuml_instruction &inst, uint64_t *dst, const void *const *labels)
{
	// Operands are collected in w first and dst is written only on success. After a -1 the caller
	// can therefore write another kind of record at the same place.
	const unsigned np = inst.numparams;
	const bool cond = inst.condition != DRCUML_COND_ALWAYS;
	const uint64_t condbit = 1u << (inst.condition & 15);
	uint64_t w[5] = {};
	bool im[3] = {};
	unsigned form = 0, variant = 0, count = 0;
	switch (inst.opcode)
	{
		case DRCUML_OP_EXH:
		case DRCUML_OP_CALLH:
		{
			const bool exh = inst.opcode == DRCUML_OP_EXH;
			// The handle must be a plain pointer operand, since the handler takes the word as the
			// handle's address without decoding it.
			if (np != (exh ? 2u : 1u) || inst.param[0].type != DRCUML_PTYPE_MEMORY)
				return -1;
			w[0] = inst.param[0].value;
			count = 1;
			if (exh)
			{
				// operand_word's answer serves directly as the variant: 1 when the parameter word
				// is the value, 0 when it points to it.
				variant = operand_word(be, inst.param[1], w[1]);
				count = 2;
			}
			form = cond;
			// The condition bit goes last, where DRCBEC_CALL looks for it: word 3 of a conditional
			// exh, word 2 of a conditional callh.
			if (cond)
				w[count++] = condbit;
			break;
		}
		case DRCUML_OP_HASHJMP:
			if (np != 3 || cond || inst.param[2].type != DRCUML_PTYPE_MEMORY)
				return -1;
			im[0] = operand_word(be, inst.param[0], w[0]);
			im[1] = operand_word(be, inst.param[1], w[1]);
			w[2] = inst.param[2].value;
			// Bit 0 for an immediate mode, bit 1 for an immediate pc, matching the I & 1 and I & 2
			// tests in DRCBEC_HASHJMP.
			variant = im[0] | im[1] << 1;
			if (inst.param[0].type == DRCUML_PTYPE_IMMEDIATE && inst.param[1].type == DRCUML_PTYPE_IMMEDIATE &&
			    uint32_t(w[0]) < uint32_t(be->hash->modes))
			{
				// The block's start gave the target's entry a fixed place.
				drccodeptr *entry = drchash_entry(be->hash, uint32_t(w[0]), uint32_t(w[1]));
				// The mode is no longer needed once the entry is known, so its word holds the
				// entry's address. The pc stays in word 2 for the case that there is no code yet.
				w[0] = uint64_t(uintptr_t(entry));
				// The code the entry names now, possibly null. run compares the entry with this
				// word and refreshes it when the target has been generated since.
				w[3] = uint64_t(uintptr_t(*entry));
				form = 1;
				variant = 0;
				count = 4;
			}
			else
			{
				// A key with all bits set names a mode that is not below hash->modes. w[4], the
				// code found for the key, starts at 0; run updates both words in place.
				w[3] = ~uint64_t(0);   // no target seen yet
				count = 5;
			}
			break;
		case DRCUML_OP_GETEXP:
			// operand_word is true for an immediate, and an immediate can't be the destination.
			// The generic record takes what is turned away here.
			if (np != 1 || cond || operand_word(be, inst.param[0], w[0]))
				return -1;
			count = 1;
			break;
		case DRCUML_OP_GETFLGS:
			// Only the immediate mask has a handler of its own; a mask in a register or in memory
			// goes to the generic record.
			if (np != 2 || cond || operand_word(be, inst.param[0], w[0]) || !operand_word(be, inst.param[1], w[1]))
				return -1;
			variant = 1;
			count = 2;
			break;
		case DRCUML_OP_CALLC:
			// the routine and its parameter
			if (np != 2 || cond || inst.param[0].type != DRCUML_PTYPE_MEMORY ||
			    inst.param[1].type != DRCUML_PTYPE_MEMORY)
				return -1;
			w[0] = inst.param[0].value;
			w[1] = inst.param[1].value;
			count = 2;
			break;
		default:
			return -1;
	}
	const uint16_t number = handlers.number[handler_key(inst.opcode, 4, form, variant)];
	// A combination without a handler in the list falls back in the same way as an unsuitable
	// operand.
	if (number == 0)
		return -1;
	dst[0] = uint64_t(uintptr_t(labels[number]));
	for (unsigned k = 0; k < count; k++)
		dst[1 + k] = w[k];
	// The handler word is counted too, so the result is the distance to the next record.
	return int(1 + count);
}

// Writes the record of a specialised handler and returns its words, or -1
// when the instruction takes the generic record.
int special_record(drcbe_state *be, const drcuml_instruction &inst, unsigned flagform, uint64_t *dst,
                   const void *const *labels, uint16_t *numberout = nullptr)
{
	const unsigned np = inst.numparams;
	// mov is the one conditional instruction with a specialised form. Any other would run
	// regardless of its condition here, so it goes to the generic record, which tests it.
	if (np > 4 || (inst.condition != DRCUML_COND_ALWAYS && inst.opcode != DRCUML_OP_MOV))
		return -1;
	uint64_t w[4] = {};
	bool im[4] = {};
	for (unsigned p = 0; p < np; p++)
		im[p] = operand_word(be, inst.param[p], w[p]);
	// Sizes other than 8 are treated as 4, which keeps the key within the two sizes the handlers
	// come in.
	const unsigned size = inst.size == 8 ? 8 : 4;
	unsigned form = flagform, variant = 0, count = np;
	uint64_t words[6] = { w[0], w[1], w[2], w[3] };
	// An immediate operand without an immediate variant points at slot k.
	auto slot = [&](unsigned p, unsigned k) {
		if (im[p])
		{
			// The value moves to slot k and the operand word becomes the address of that slot in
			// the finished record. For a load with the immediate index 5, slot(2, 3) puts 5 in
			// dst[4] and the address of dst[4] in dst[3].
			words[k] = w[p];
			words[p] = uint64_t(uintptr_t(dst + 1 + k));
		}
	};

	switch (inst.opcode)
	{
		case DRCUML_OP_ADD: case DRCUML_OP_ADDC: case DRCUML_OP_SUB: case DRCUML_OP_SUBB:
		case DRCUML_OP_AND: case DRCUML_OP_OR: case DRCUML_OP_XOR: case DRCUML_OP_SHL: case DRCUML_OP_SHR:
		case DRCUML_OP_SAR: case DRCUML_OP_ROL: case DRCUML_OP_ROR:
			if (np != 3 || im[0])
				return -1;
			variant = im[1] | im[2] << 1;
			break;
		case DRCUML_OP_MULU: case DRCUML_OP_MULS:
			// Both results, low half and high half, are destinations and so can't be immediates.
			if (np != 4 || im[0] || im[1])
				return -1;
			variant = im[2] | im[3] << 1;
			break;
		case DRCUML_OP_ROLAND: case DRCUML_OP_ROLINS:
			// The handler takes shift and mask from the record itself, so both must be known while
			// generating.
			if (np != 4 || im[0] || !im[2] || !im[3])
				return -1;
			variant = im[1];
			break;
		case DRCUML_OP_CMP: case DRCUML_OP_TEST:
			if (np != 2)
				return -1;
			// Zero words is not a failure: the caller then writes no record at all for the
			// compare.
			if (!form)
				return 0;   // nobody reads the flags
			variant = im[0] | im[1] << 1;
			break;
		case DRCUML_OP_MOV:
			if (np != 2 || im[0])
				return -1;
			// For mov the form tells whether there is a condition rather than whether flags are
			// set.
			form = inst.condition != DRCUML_COND_ALWAYS;
			variant = im[1];
			if (form)
				words[count++] = 1u << (inst.condition & 15);
			break;
		case DRCUML_OP_LOAD: case DRCUML_OP_LOADS: case DRCUML_OP_STORE:
		{
			const bool st = inst.opcode == DRCUML_OP_STORE;
			// The size operand must be an immediate because it selects the handler. The base
			// pointer, and for a load the destination, can't be immediates.
			if (np != 4 || !im[3] || im[st ? 0 : 1] || (!st && im[0]))
				return -1;
			// Bits 0-1 are the element size as a power of two and bits 4-5 the index scale. 0x21
			// means 2-byte elements and an index times 4, which gives variant 1 | 2 << 2 = 9.
			const unsigned esize = w[3] & 3, scale = (w[3] >> 4) & 3;
			// An 8-byte element does not fit a 4-byte operand. The generic handler raises the
			// error for it if the instruction is ever run.
			if (esize == 3 && size == 4)
				return -1;
			form = 0;
			variant = esize | scale << 2;
			count = 3;
			slot(st ? 1 : 2, 3);
			if (st)
			{
				// A store may have an immediate index and an immediate value, so it keeps two
				// slots. Both are part of the record even when unused, because the handler
				// advances by a fixed six words.
				slot(2, 4);
				count = 5;
			}
			else
				count = 4;
			break;
		}
		case DRCUML_OP_READ: case DRCUML_OP_WRITE:
		{
			// The space's own accessors, inlined for its bus.
			const bool wr = inst.opcode == DRCUML_OP_WRITE;
			if (np != 3 || !im[2] || (!wr && im[0]))
				return -1;
			// The same packing as for load, with the address space's number in bits 4-5 instead of
			// the scale.
			const unsigned access = w[2] & 3;
			const address_space *space = be->space[(w[2] >> 4) & 3];
			if (space == nullptr || (access == 3 && size == 4))
				return -1;
			// The bus width becomes the power of two of its bytes: 8, 16, 32 and 64 bits give 0,
			// 1, 2 and 3.
			const unsigned buswidth = space->dbits == 8 ? 0 : space->dbits == 16 ? 1 : space->dbits == 32 ? 2 : 3;
			form = 0;
			// A 4-byte access on a 16-bit big-endian bus gives 1 << 3 | 4 | 2 = 14. The handler is
			// compiled for this bus, so code is tied to the space's layout at the time it was
			// generated.
			variant = (buswidth << 3) | (space->endianness == ENDIANNESS_BIG ? 4u : 0u) | access;
			// The packed size operand is used up by the handler choice, so its word carries the
			// space pointer instead.
			words[2] = uint64_t(uintptr_t(space));
			if (wr)
			{
				// Operand words 3 and 4 land in dst[4] and dst[5], which is where the pointers
				// below go for immediates. They are filled in any case and simply not used when an
				// operand is a register or memory.
				words[3] = w[0];
				words[4] = w[1];
				words[0] = im[0] ? uint64_t(uintptr_t(dst + 4)) : w[0];
				words[1] = im[1] ? uint64_t(uintptr_t(dst + 5)) : w[1];
				count = 5;
			}
			else
			{
				slot(1, 3);
				count = 4;
			}
			break;
		}
		case DRCUML_OP_FADD: case DRCUML_OP_FSUB: case DRCUML_OP_FMUL: case DRCUML_OP_FDIV:
			// The float handlers read their operands through pointers alone, so an immediate has
			// no form here.
			if (np != 3 || im[0] || im[1] || im[2])
				return -1;
			form = 0;
			break;
		case DRCUML_OP_FMOV:
			if (np != 2 || im[0] || im[1])
				return -1;
			form = 0;
			break;
		case DRCUML_OP_FLOAD: case DRCUML_OP_FSTORE:
		{
			const bool st = inst.opcode == DRCUML_OP_FSTORE;
			if (np != 3 || im[0] || im[st ? 2 : 1])
				return -1;
			form = 0;
			// Only the index can be immediate; fload has it as operand 2, fstore as operand 1.
			slot(st ? 1 : 2, 3);
			count = 4;
			break;
		}
		default:
			return -1;
	}
	uint16_t number = handlers.number[handler_key(inst.opcode, size, form, variant)];
	// Where no S-and-Z form exists, as for shifts, the full flag form does the same work and sets
	// more flags than anyone reads.
	if (number == 0 && form == 2)
		number = handlers.number[handler_key(inst.opcode, size, 1, variant)];
	if (number == 0)
		return -1;
	dst[0] = uint64_t(uintptr_t(labels[number]));
	for (unsigned k = 0; k < count; k++)
		dst[1 + k] = words[k];
	// The number lets be_generate look up whether this handler also exists fused with an exh.
	if (numberout != nullptr)
		*numberout = number;
	return int(1 + count);
}

// The record of a 32-bit cmp, test, sub or add at i whose S and Z alone are
// read and the jmp or exh at next that tests Z, NZ, S or NS, as one szjump
// or szexh record; its words, or 0.
int sz_record(const drcbe_state *be, const drcuml_instruction *list, uint32_t count, uint32_t i, uint32_t next,
              uint64_t *dst, const void *const *labels)
{
	const drcuml_instruction &inst = list[i], &transfer = list[next];
	static const uint32_t operations[4] = { DRCUML_OP_CMP, DRCUML_OP_TEST, DRCUML_OP_SUB, DRCUML_OP_ADD };
	unsigned operation = 0;
	// Ends at 4 when the opcode is none of the four, which the test below turns away.
	while (operation < 4 && operations[operation] != inst.opcode)
		operation++;
	const bool jump = transfer.opcode == DRCUML_OP_JMP;
	const unsigned np = operation < 2 ? 2 : 3;
	if (operation == 4 || inst.size != 4 || inst.condition != DRCUML_COND_ALWAYS || inst.numparams != np ||
	    transfer.condition < DRCUML_COND_Z || transfer.condition > DRCUML_COND_NS || (jump && operation >= 2) ||
	    (!jump && (transfer.opcode != DRCUML_OP_EXH || transfer.numparams != 2 ||
	               transfer.param[0].type != DRCUML_PTYPE_MEMORY)))
		return 0;
	uint64_t w[3];
	bool im[3];
	// operand_word wants a state it may change, but it only reads it and hands out register
	// addresses, so the const can be cast away.
	for (unsigned p = 0; p < np; p++)
		im[p] = operand_word(const_cast<drcbe_state *>(be), inst.param[p], w[p]);
	if (np == 3 && im[0])
		return 0;
	// The flags after the transfer, on either of its paths.
	uint8_t later = flags_read_later(be, list, count, next + 1);
	if (jump)
	{
		// A jmp can lead two ways, and a flag read on either has to keep the flag-setting form. A
		// target outside the block counts as reading everything.
		const uint32_t target = label_index(list, count, transfer.param[0].value);
		later |= target < count ? flags_read_later(be, list, count, target + 1) : DRCUML_FLAGS_ALL;
	}
	// The last two operands are the sources for all four operations. A cmp with a register and an
	// immediate, followed by jmp on NZ, gives 2 | 1 << 2 = 6.
	const unsigned variant = (im[np - 2] ? 1u : 0u) | (im[np - 1] ? 2u : 0u) | ((transfer.condition & 3u) << 2);
	dst[0] = uint64_t(uintptr_t(labels[sz_number(jump, operation, later != 0, variant)]));
	for (unsigned p = 0; p < np; p++)
		dst[1 + p] = w[p];
	uint64_t *tail = dst + 1 + np;
	if (jump)
	{
		// For a label further on, the address is filled in later by label_fixup through &tail[0].
		tail[0] = uint64_t(uintptr_t(drclabel_get_codeptr(be->labels, uint32_t(transfer.param[0].value), label_fixup,
		                                                   &tail[0])));
		return int(np + 2);
	}
	uint64_t param;
	const bool pim = operand_word(const_cast<drcbe_state *>(be), transfer.param[1], param);
	tail[0] = transfer.param[0].value;
	// The handler always reads the parameter through a pointer, so an immediate is kept in the
	// slot behind it.
	tail[1] = pim ? uint64_t(uintptr_t(tail + 2)) : param;
	tail[2] = pim ? param : 0;
	// Handler word, operands, handle, parameter pointer and slot. The slot is counted even when it
	// is unused, to match the fixed step in run.
	return int(np + 4);
}

// The first instruction from k on that is not a map variable, comment or nop.
uint32_t next_instruction(const drcuml_instruction *list, uint32_t count, uint32_t k)
{
	while (k < count && (list[k].opcode == DRCUML_OP_MAPVAR || list[k].opcode == DRCUML_OP_COMMENT ||
	                     list[k].opcode == DRCUML_OP_NOP))
		k++;
	return k;
}

inline bool same_operand(const drcuml_parameter &a, const drcuml_parameter &b)
{
	// Enough for registers and memory alike: equal type and value name the same place.
	return a.type == b.type && a.value == b.value;
}

// getflgs r, mask; load r, [table], r, byte; or d, r, x (x either side) from
// instruction i on, or the 32-bit cmp at i and these: one flags_table record.
// The index of the or, or 0.
uint32_t flags_table_record(drcbe_state *be, const drcuml_instruction *list, uint32_t count, uint32_t i,
                            uint64_t *dst, const void *const *labels, int &words)
{
	const bool cmp = list[i].opcode == DRCUML_OP_CMP;
	// Map variables, comments and nops between the instructions do not break the sequence, because
	// they generate no code of their own.
	const uint32_t g = cmp ? next_instruction(list, count, i + 1) : i;
	const uint32_t l = next_instruction(list, count, g + 1), o = next_instruction(list, count, l + 1);
	if (o >= count)
		return 0;
	const drcuml_instruction &get = list[g], &load = list[l], &orop = list[o];
	const drcuml_parameter &r = get.param[0];
	if (get.opcode != DRCUML_OP_GETFLGS || get.numparams != 2 || get.param[1].type != DRCUML_PTYPE_IMMEDIATE ||
	    r.type == DRCUML_PTYPE_IMMEDIATE || r.type == DRCUML_PTYPE_MAPVAR || get.condition != DRCUML_COND_ALWAYS)
		return 0;
	if (load.opcode != DRCUML_OP_LOAD || load.size != 4 || load.numparams != 4 || !same_operand(load.param[0], r) ||
	    load.param[1].type != DRCUML_PTYPE_MEMORY || !same_operand(load.param[2], r) ||
	    load.param[3].type != DRCUML_PTYPE_IMMEDIATE || load.param[3].value != DRCUML_SIZE_BYTE)
		return 0;
	if (orop.opcode != DRCUML_OP_OR || orop.size != 4 || orop.flags != 0 || orop.condition != DRCUML_COND_ALWAYS ||
	    orop.numparams != 3 || orop.param[0].type == DRCUML_PTYPE_IMMEDIATE ||
	    orop.param[0].type == DRCUML_PTYPE_MAPVAR ||
	    (!same_operand(orop.param[1], r) && !same_operand(orop.param[2], r)))
		return 0;
	// or is symmetric, so r may stand on either side and x is what remains. When both sides are r,
	// x is r as well.
	const drcuml_parameter &x = same_operand(orop.param[1], r) ? orop.param[2] : orop.param[1];
	unsigned variant = 0;
	if (cmp)
	{
		const drcuml_instruction &c = list[i];
		if (c.size != 4 || c.numparams != 2 || c.condition != DRCUML_COND_ALWAYS)
			return 0;
		variant = operand_word(be, c.param[0], dst[1]) | operand_word(be, c.param[1], dst[2]) << 1;
	}
	// Behind a cmp the common words start two later, since dst[1] and dst[2] hold its operands.
	// The handler makes the same shift before it reads them.
	uint64_t *q = cmp ? dst + 2 : dst;
	operand_word(be, r, q[1]);
	q[2] = get.param[1].value;
	q[3] = load.param[1].value;
	operand_word(be, orop.param[0], q[4]);
	uint64_t xword;
	if (operand_word(be, x, xword))
	{
		// x has no immediate variant: its value goes to the slot and its word points there.
		q[6] = xword;
		xword = uint64_t(uintptr_t(q + 6));
	}
	q[5] = xword;
	dst[0] = uint64_t(uintptr_t(labels[handlers.number[handler_key(list[i].opcode, 4, cmp ? 3 : 2, variant)]]));
	// Seven words alone, nine with a cmp in front.
	words = int(q + 7 - dst);
	return o;
}

void be_generate(void *state, drcuml_block *block, const drcuml_instruction *instlist, uint32_t numinst)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	// The hash, map and label tables each open the block before any record is written, since
	// marking a position and asking for a label both go through them.
	drchash_block_begin(be->hash, block, instlist, numinst);
	drcmap_block_begin(be->map, block);
	drclabel_block_begin(be->labels, block);

	// Room for the largest record per instruction, plus alignment.
	uint8_t **top = drc_cache_begin_codegen(be->cache, size_t(numinst) * DRCBEC_MAX_RECORD_WORDS * 8 + 8);
	// The abort must not return, since top is used right after it.
	if (top == nullptr)
		drcuml_block_abort(block);
	// Rounds up to a multiple of 8, for which the 8 extra bytes were asked: an address ending in 1
	// moves up by 7, an aligned one stays.
	uint64_t *dst = reinterpret_cast<uint64_t *>((uintptr_t(*top) + 7) & ~uintptr_t(7));
	const void *const *labels = handler_addresses();

	for (uint32_t i = 0; i < numinst; i++)
	{
		const drcuml_instruction &inst = instlist[i];
		// Handles, hashes, labels and map variables take the address of the next record to be
		// written, as they have no record themselves.
		drccodeptr here = reinterpret_cast<drccodeptr>(dst);
		switch (inst.opcode)
		{
			case DRCUML_OP_HANDLE:
				drcuml_handle_set_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(inst.param[0].value)), here);
				// Nothing reads the incoming flags from here on, so callers need not prepare them.
				// This helps only calls generated after the subroutine: an earlier one has already
				// counted it as reading all flags.
				if (flags_read_later(be, instlist, numinst, i + 1) == 0 && be->quiet_count < 64 &&
				    !handle_is_quiet(be, inst.param[0].value))
					be->quiet_handles[be->quiet_count++] = reinterpret_cast<const void *>(uintptr_t(inst.param[0].value));
				continue;
			case DRCUML_OP_HASH:
			case DRCUML_OP_LABEL:
			case DRCUML_OP_MAPVAR:
				drcbeut_mark_position(be->hash, be->map, be->labels, inst, here);
				continue;
			case DRCUML_OP_COMMENT:
			case DRCUML_OP_NOP:
				continue;
			default:
				break;
		}

		if (inst.opcode == DRCUML_OP_JMP)
		{
			const bool cond = inst.condition != DRCUML_COND_ALWAYS;
			dst[0] = uint64_t(uintptr_t(labels[handlers.number[handler_key(DRCUML_OP_JMP, 4, cond, 0)]]));
			// The target may still be unknown; label_fixup then fills dst[1] once the label has
			// its address.
			dst[1] = uint64_t(
			    uintptr_t(drclabel_get_codeptr(be->labels, uint32_t(inst.param[0].value), label_fixup, &dst[1])));
			if (cond)
				dst[2] = 1u << (inst.condition & 15);
			dst += cond ? 3 : 2;
			continue;
		}
		const unsigned flagform = inst.flags != 0 ? flag_form(be, instlist, numinst, i) : 0;
		// The instruction after this one, past map variables and comments;
		// fusing with it marks the map variables at the fused record.
		const uint32_t after = next_instruction(instlist, numinst, i + 1);
		auto fuse_to = [&](uint32_t last) {
			// Advances the i of the outer loop. It ends on the last fused instruction, and the
			// outer increment then moves past it.
			for (i++; i < last; i++)
				if (instlist[i].opcode == DRCUML_OP_MAPVAR)
					drcbeut_mark_position(be->hash, be->map, be->labels, instlist[i], here);
		};
		auto fuse_next = [&] { fuse_to(after); };
		if (inst.opcode == DRCUML_OP_MOV && after < numinst && instlist[after].opcode == DRCUML_OP_MOV)
		{
			const drcuml_instruction &second = instlist[after];
			// A mov that can go into a pair: 32 bits, unconditional, and with a destination that
			// can be written.
			auto plain = [](const drcuml_instruction &m) {
				return m.size == 4 && m.condition == DRCUML_COND_ALWAYS && m.numparams == 2 &&
				       m.param[0].type != DRCUML_PTYPE_IMMEDIATE && m.param[0].type != DRCUML_PTYPE_MAPVAR;
			};
			if (plain(inst) && plain(second))
			{
				// Two movs: one record.
				operand_word(be, inst.param[0], dst[1]);
				const bool im1 = operand_word(be, inst.param[1], dst[2]);
				operand_word(be, second.param[0], dst[3]);
				const bool im2 = operand_word(be, second.param[1], dst[4]);
				dst[0] = uint64_t(uintptr_t(labels[handlers.number[handler_key(DRCUML_OP_MOV, 4, 2, im1 | im2 << 1)]]));
				fuse_next();
				dst += 5;
				continue;
			}
		}
		// Fusions are tried from the longest and most specific to the simplest, so that a cmp
		// heading a table look-up is not used up by a shorter pair.
		if (inst.opcode == DRCUML_OP_GETFLGS || (inst.opcode == DRCUML_OP_CMP && flagform != 0))
		{
			int words = 0;
			if (const uint32_t last = flags_table_record(be, instlist, numinst, i, dst, labels, words))
			{
				fuse_to(last);
				dst += words;
				continue;
			}
		}
		// Form 2 is required because the szjump and szexh handlers compute nothing but the result,
		// S and Z.
		if (flagform == 2 && after < numinst)
		{
			const int words = sz_record(be, instlist, numinst, i, after, dst, labels);
			if (words > 0)
			{
				fuse_next();
				dst += words;
				continue;
			}
		}
		if ((inst.opcode == DRCUML_OP_CMP || inst.opcode == DRCUML_OP_TEST) && inst.flags != 0 && inst.numparams == 2 &&
		    inst.condition == DRCUML_COND_ALWAYS && after < numinst && instlist[after].opcode == DRCUML_OP_JMP &&
		    instlist[after].condition != DRCUML_COND_ALWAYS)
		{
			// A compare and the conditional jmp after it: one record.
			fuse_next();
			// fuse_next has moved i to the jmp, while inst still names the compare because the
			// reference was bound before.
			const drcuml_instruction &jump = instlist[i];
			uint64_t a, b;
			const bool ia = operand_word(be, inst.param[0], a), ib = operand_word(be, inst.param[1], b);
			const unsigned size = inst.size == 8 ? 8 : 4;
			// Form 0 of cmp and test names compare_jump, since a compare without flags would have
			// no use of its own.
			dst[0] = uint64_t(uintptr_t(labels[handlers.number[handler_key(inst.opcode, size, 0, ia | ib << 1)]]));
			dst[1] = a;
			dst[2] = b;
			dst[3] = uint64_t(
			    uintptr_t(drclabel_get_codeptr(be->labels, uint32_t(jump.param[0].value), label_fixup, &dst[3])));
			dst[4] = 1u << (jump.condition & 15);
			dst += 5;
			continue;
		}
		if (after < numinst && inst.flags != 0 && inst.condition == DRCUML_COND_ALWAYS)
		{
			// A flag-setting instruction and the conditional exh after it: one record.
			const drcuml_instruction &exh = instlist[after];
			uint16_t number = 0;
			if (exh.opcode == DRCUML_OP_EXH && exh.condition != DRCUML_COND_ALWAYS && exh.numparams == 2 &&
			    exh.param[0].type == DRCUML_PTYPE_MEMORY)
			{
				// Writes the plain record first. If it turns out to have no fused version, nothing
				// is lost: dst has not moved and the code below writes over it.
				const int words = special_record(be, inst, flagform, dst, labels, &number);
				if (words > 0 && handlers.fused[number] != 0)
				{
					// The plain record stays as it is and only its handler word changes. The fused
					// handler runs the plain body and then reads the four tail words.
					dst[0] = uint64_t(uintptr_t(labels[handlers.fused[number]]));
					uint64_t *tail = dst + words;
					uint64_t param;
					const bool im = operand_word(be, exh.param[1], param);
					tail[0] = exh.param[0].value;
					tail[1] = im ? uint64_t(uintptr_t(tail + 3)) : param;
					tail[2] = 1u << (exh.condition & 15);
					// The slot exists for register parameters too, because the handler moves on by
					// four tail words whatever the parameter is.
					tail[3] = im ? param : 0;
					dst = tail + 4;
					fuse_next();
					continue;
				}
			}
		}
		// Control records come first, then specialised ones; what neither accepts gets the generic
		// record.
		int words = control_record(be, inst, dst, labels);
		if (words < 0)
			words = special_record(be, inst, flagform, dst, labels);
		// Zero is accepted here as well: it stands for a compare whose flags nobody reads, and dst
		// stays where it is.
		if (words >= 0)
		{
			dst += words;
			continue;
		}

		// The generic record: the generic handler, then the opcode word.
		dst[0] = uint64_t(uintptr_t(labels[0]));
		dst++;
		const unsigned np = inst.numparams > 4 ? 4 : inst.numparams;
		// Counts the operands that need a copy behind the parameter words. The test must match the
		// one in the loop below, because the count tells run where the next record starts while
		// imm decides where it is written.
		unsigned nimm = 0;
		for (unsigned p = 0; p < np; p++)
			if ((inst.param[p].type == DRCUML_PTYPE_IMMEDIATE && inst.param[p].value != 0) ||
			    inst.param[p].type == DRCUML_PTYPE_MAPVAR)
				nimm++;

		// Opcode in bits 0-9, the two W_ bits above it, the condition in bits 16-23 and the number
		// of following words from bit 32 on.
		uint64_t word = inst.opcode & 0x3ff;
		if (inst.size == 8)
			word |= W_SIZE8;
		if (inst.condition != DRCUML_COND_ALWAYS || inst.flags != 0)
			word |= W_FORM;
		word |= uint64_t(inst.condition) << 16;
		// add r, s, 5 has three parameters and one copy, so the count is 4 and the whole record
		// takes six words.
		word |= uint64_t(np + nimm) << 32;
		dst[0] = word;

		uint64_t *imm = dst + 1 + np;
		for (unsigned p = 0; p < np; p++)
		{
			const drcuml_parameter &param = inst.param[p];
			uint64_t &slot = dst[1 + p];
			switch (param.type)
			{
				case DRCUML_PTYPE_IMMEDIATE:
				case DRCUML_PTYPE_MAPVAR:
				{
					// recover wants the variable's number and not its value, because it looks the
					// value up while running, at the place of the call.
					const uint64_t value = param.type == DRCUML_PTYPE_MAPVAR && inst.opcode != DRCUML_OP_RECOVER
					                           ? drcmap_get_last_value(be->map, uint32_t(param.value))
					                           : param.value;
					// Only a literal zero shares the common word. A map variable that happens to
					// be 0 was counted in nimm, so it must take its copy.
					if (value == 0 && param.type == DRCUML_PTYPE_IMMEDIATE)
						slot = uint64_t(uintptr_t(shared_zero));
					else
					{
						*imm = value;
						slot = uint64_t(uintptr_t(imm));
						imm++;
					}
					break;
				}
				case DRCUML_PTYPE_INT_REGISTER:
				case DRCUML_PTYPE_FLOAT_REGISTER:
				{
					const unsigned index = unsigned(param.value & 0xff);
					if (index >= DRCUML_REG_COUNT)
						throw emu_fatalerror("Unexpected param->type");
					slot = uint64_t(uintptr_t(param.type == DRCUML_PTYPE_INT_REGISTER ? &be->state.r[index]
					                                                                    : &be->state.f[index]));
					break;
				}
				case DRCUML_PTYPE_MEMORY:
					slot = param.value;
					break;
				default:
					throw emu_fatalerror("Unexpected param->type");
			}
		}
		// The copies end where the next record begins.
		dst = imm;
	}

	*top = reinterpret_cast<uint8_t *>(dst);
	// The cache takes the end of the generated code from *top, so this has to follow the store
	// above.
	drc_cache_end_codegen(be->cache);
	drchash_block_end(be->hash, block);
	drclabel_block_end(be->labels, block);
	drcmap_block_end(be->map, block);
}

int be_hash_exists(void *state, uint32_t mode, uint32_t pc)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	return drchash_code_exists(be->hash, mode, pc);
}

void be_get_info(void *, drcbe_info *info)
{
	// No UML register is kept in a host register; they live in drcbe_state, where the records
	// point.
	info->direct_iregs = 0;
	info->direct_fregs = 0;
}

/* ----- execution ----- */

inline uint64_t rd64(const uint64_t *p) { uint64_t v; std::memcpy(&v, p, 8); return v; }
inline uint32_t rd32(const uint64_t *p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void wr64(uint64_t *p, uint64_t v) { std::memcpy(p, &v, 8); }
// Writes four bytes only: the other half of a 64-bit register keeps what it held.
inline void wr32(uint64_t *p, uint32_t v) { std::memcpy(p, &v, 4); }
inline float rdf(const uint64_t *p) { float v; std::memcpy(&v, p, 4); return v; }
inline double rdd(const uint64_t *p) { double v; std::memcpy(&v, p, 8); return v; }
inline void wrf(uint64_t *p, float v) { std::memcpy(p, &v, 4); }
inline void wrd(uint64_t *p, double v) { std::memcpy(p, &v, 8); }

// Indexed by the UML rounding mode 0 to 3, which is why users mask the mode with 3 first.
const int host_rounding[4] = { FE_TOWARDZERO, FE_TONEAREST, FE_UPWARD, FE_DOWNWARD };

// Nearest with ties to even, independent of the host rounding mode.
double round_even(double x)
{
	const double f = std::floor(x);
	// The distance to the floor decides, and an exact half goes to the even neighbour: 2.5 has
	// floor 2 and gives 2, 3.5 has floor 3 and gives 4, and -2.5 has floor -3 and gives -2.
	const double diff = x - f;
	if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0))
		return f + 1.0;
	return f;
}

// The conversion of ftoint: NaN and values out of range give the most
// negative integer of the size.
int64_t float_to_int(double x, unsigned rounding, uint8_t fmod, bool qword)
{
	// The default choice is replaced by the mode in force, which setfmod or restore put in the
	// state.
	if (rounding == DRCUML_FMOD_DEFAULT)
		rounding = fmod & 3;
	double r;
	switch (rounding)
	{
		case DRCUML_FMOD_TRUNC: r = std::trunc(x); break;
		case DRCUML_FMOD_ROUND: r = round_even(x); break;
		case DRCUML_FMOD_CEIL: r = std::ceil(x); break;
		default: r = std::floor(x); break;
	}
	// Both limits are powers of two and exact as doubles. The test is written as a negated range
	// so that NaN, which fails every comparison, is caught too. For 32 bits -2147483648.0 passes
	// and 2147483648.0 does not.
	const double limit = qword ? 9223372036854775808.0 : 2147483648.0;
	if (!(r >= -limit && r < limit))
		return qword ? INT64_MIN : INT32_MIN;
	return int64_t(r);
}

// The four arithmetic operations with a defined NaN result: of a NaN
// operand the first one, quieted (as the native back end's SSE code gives),
// so the payload never depends on how the compiler ordered the operands.
template <typename F>
inline F farith_value(uint32_t op, F a, F b)
{
	if (std::isnan(a) || std::isnan(b))
	{
		// The first operand wins when both are NaN.
		F n = std::isnan(a) ? a : b;
		if constexpr (sizeof(F) == 8)
		{
			uint64_t bits;
			std::memcpy(&bits, &n, 8);
			bits |= 0x0008000000000000ULL;
			std::memcpy(&n, &bits, 8);
		}
		else
		{
			uint32_t bits;
			std::memcpy(&bits, &n, 4);
			// Sets the top mantissa bit, which marks a quiet NaN: 0x7f800001 becomes 0x7fc00001
			// and the rest of the payload is kept.
			bits |= 0x00400000u;
			std::memcpy(&n, &bits, 4);
		}
		return n;
	}
	switch (op)
	{
		case DRCUML_OP_FADD: return a + b;
		case DRCUML_OP_FSUB: return a - b;
		case DRCUML_OP_FMUL: return a * b;
		default:             return a / b;
	}
}

template <typename T> struct width;
template <> struct width<uint32_t> { typedef int32_t S; static constexpr unsigned N = 32; };
template <> struct width<uint64_t> { typedef int64_t S; static constexpr unsigned N = 64; };

template <typename T> inline uint8_t sz_flags(T r)
{
	// S is the top bit of the result in its own width, so 0x80000000 is negative as a 32-bit value
	// but not as a 64-bit one. C, V and U come out clear.
	return uint8_t((r == 0 ? DRCUML_FLAG_Z : 0) | ((r >> (width<T>::N - 1)) ? DRCUML_FLAG_S : 0));
}

// The integer opcodes in one width; true when handled.
template <typename T>
bool integer_op(drcbe_state *be, uint32_t opcode, bool form, uint64_t **p, uint8_t &flags)
{
	typedef typename width<T>::S S;
	constexpr unsigned N = width<T>::N;
	// Operands are read in the width of the instruction, so a 32-bit operation ignores the upper
	// half of a register.
	auto in = [&](int i) -> T { return N == 32 ? T(rd32(p[i])) : T(rd64(p[i])); };
	auto out = [&](int i, T v) { if (N == 32) wr32(p[i], uint32_t(v)); else wr64(p[i], uint64_t(v)); };
	// Count 0 is handled apart because the right shift would then be by the full width, which C++
	// leaves undefined.
	auto rotl = [](T v, unsigned n) -> T { n &= N - 1; return n == 0 ? v : T((v << n) | (v >> (N - n))); };

	switch (opcode)
	{
		case DRCUML_OP_CARRY:
		{
			// The bit number wraps at the width: 35 in the 32-bit form picks bit 3. C is bit 0 of
			// the flags, so the bit can be merged without shifting.
			const unsigned bit = unsigned(in(1)) & (N - 1);
			flags = uint8_t((flags & ~DRCUML_FLAG_C) | ((in(0) >> bit) & 1));
			return true;
		}
		case DRCUML_OP_SET:
			out(0, 1);   // only reached when the condition holds; see the caller
			return true;
		case DRCUML_OP_MOV: out(0, in(1)); return true;
		case DRCUML_OP_SEXT:
		{
			const T v = in(1);
			T r;
			switch (rd32(p[2]) & 3)
			{
				// The signed narrow type does the extension: 0x80 as a byte becomes 0xffffff80 in
				// 32 bits.
				case DRCUML_SIZE_BYTE: r = T(S(int8_t(v))); break;
				case DRCUML_SIZE_WORD: r = T(S(int16_t(v))); break;
				case DRCUML_SIZE_DWORD:
					// There is nothing to extend from 32 bits to 32 bits, so this combination is
					// refused.
					if (N == 32)
						throw emu_fatalerror("Unexpected opcode!");
					r = T(S(int32_t(v)));
					break;
				default: throw emu_fatalerror("Unexpected opcode!");
			}
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_ROLAND:
		{
			const T r = T(rotl(in(1), unsigned(in(2))) & in(3));
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_ROLINS:
		{
			const T mask = in(3);
			// Bits outside the mask come from the old destination, so it must be read before it is
			// written. With source 0x12, shift 8, mask 0xff00 and old value 0xabcd the result is
			// 0x12cd.
			const T r = T((rotl(in(1), unsigned(in(2))) & mask) | (in(0) & ~mask));
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_ADD:
		case DRCUML_OP_ADDC:
		case DRCUML_OP_SUB:
		case DRCUML_OP_SUBB:
		case DRCUML_OP_CMP:
		{
			const bool cmp = opcode == DRCUML_OP_CMP;
			// cmp has no destination, so its operands sit one place earlier than those of the
			// others.
			const T a = in(cmp ? 0 : 1), b = in(cmp ? 1 : 2);
			// Masking leaves 0 or 1, the very amount to add or subtract, because C is bit 0.
			const unsigned c = (opcode == DRCUML_OP_ADDC || opcode == DRCUML_OP_SUBB) ? (flags & DRCUML_FLAG_C) : 0;
			const bool add = opcode == DRCUML_OP_ADD || opcode == DRCUML_OP_ADDC;
			const T r = add ? T(a + b + c) : T(a - b - c);
			if (!cmp) out(0, r);
			if (form || cmp)
			{
				bool carry, over;
				if (add)
				{
					// The 128-bit sum can't wrap, so a carry is simply a sum above the largest T:
					// 0xffffffff + 1 in 32 bits gives result 0 with C and Z set.
					carry = (unsigned __int128)a + b + c > (unsigned __int128)T(~T(0));
					const __int128 exact = (__int128)S(a) + S(b) + c;
					over = exact > (__int128)std::numeric_limits<S>::max() || exact < (__int128)std::numeric_limits<S>::min();
				}
				else
				{
					// b + c is formed in 128 bits. In the operand's own width the largest b with a
					// borrow would wrap to 0 and hide the carry.
					carry = (unsigned __int128)a < (unsigned __int128)b + c;
					// V means that the exact signed result does not fit the width.
					const __int128 exact = (__int128)S(a) - S(b) - c;
					over = exact > (__int128)std::numeric_limits<S>::max() || exact < (__int128)std::numeric_limits<S>::min();
				}
				flags = uint8_t(sz_flags(r) | (carry ? DRCUML_FLAG_C : 0) | (over ? DRCUML_FLAG_V : 0));
			}
			return true;
		}
		case DRCUML_OP_MULU:
		case DRCUML_OP_MULS:
		case DRCUML_OP_DIVU:
		case DRCUML_OP_DIVS:
		{
			T lo = 0, hi = 0;
			uint8_t f = 0;
			// A false result means that neither destination may be changed; the flags in f apply
			// either way.
			const bool store = drcuml_muldiv<T>(opcode, in(2), in(3), lo, hi, f);
			if (store)
			{
				// The high half goes first, so that the low half is what remains when both
				// destinations are the same register.
				out(1, hi);
				out(0, lo);
			}
			if (form) flags = f;
			return true;
		}
		case DRCUML_OP_AND:
		case DRCUML_OP_OR:
		case DRCUML_OP_XOR:
		case DRCUML_OP_TEST:
		{
			const bool test = opcode == DRCUML_OP_TEST;
			const T a = in(test ? 0 : 1), b = in(test ? 1 : 2);
			const T r = opcode == DRCUML_OP_OR ? T(a | b) : opcode == DRCUML_OP_XOR ? T(a ^ b) : T(a & b);
			if (!test) out(0, r);
			if (form || test) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_LZCNT:
		{
			const T v = in(1);
			// The compiler's count is undefined for 0, so 0 gives the full width instead.
			const T r = v == 0 ? T(N) : T(N == 32 ? __builtin_clz(uint32_t(v)) : __builtin_clzll(uint64_t(v)));
			out(0, r);
			// The count is 0 only when the top bit was set, and it is far too small to be
			// negative, so Z is the one flag that can appear.
			if (form) flags = r == 0 ? DRCUML_FLAG_Z : 0;
			return true;
		}
		case DRCUML_OP_BSWAP:
		{
			const T v = in(1);
			const T r = N == 32 ? T(__builtin_bswap32(uint32_t(v))) : T(__builtin_bswap64(uint64_t(v)));
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_SHL:
		case DRCUML_OP_SHR:
		case DRCUML_OP_SAR:
		case DRCUML_OP_ROL:
		case DRCUML_OP_ROR:
		case DRCUML_OP_ROLC:
		case DRCUML_OP_RORC:
		{
			const T v = in(1);
			// Counts wrap at the width. A count of 0 leaves the value alone and, in the flag form,
			// clears C.
			const unsigned n = unsigned(in(2)) & (N - 1);
			const T cin = T(flags & DRCUML_FLAG_C);
			T r = v;
			unsigned c = 0;
			if (n != 0)
			{
				switch (opcode)
				{
					// C takes the last bit moved out: 0x80000001 shifted left by 1 gives 2 and C
					// set.
					case DRCUML_OP_SHL: r = T(v << n); c = unsigned(v >> (N - n)) & 1; break;
					case DRCUML_OP_SHR: r = T(v >> n); c = unsigned(v >> (n - 1)) & 1; break;
					case DRCUML_OP_SAR: r = T(S(v) >> n); c = unsigned(v >> (n - 1)) & 1; break;
					case DRCUML_OP_ROL: r = rotl(v, n); c = unsigned(r) & 1; break;
					// A right rotation by n is a left rotation by N - n; the last bit moved round
					// ends up on top, where C is read.
					case DRCUML_OP_ROR: r = rotl(v, N - n); c = unsigned(r >> (N - 1)) & 1; break;
					case DRCUML_OP_ROLC:
						// Rotates through C as one extra bit, which enters at position n - 1.
						// 0x80000000 by 1 with C set gives 1 and C set again. The bits coming
						// round need a count of at least 2, because for 1 the shift would be by
						// the full width.
						r = T(v << n) | T(cin << (n - 1));
						if (n >= 2) r |= T(v >> (N + 1 - n));
						c = unsigned(v >> (N - n)) & 1;
						break;
					default:
						// The mirror image: the old C enters at position N - n. 1 rotated right by
						// 1 with C set gives 0x80000000 and C set.
						r = T(v >> n) | T(cin << (N - n));
						if (n >= 2) r |= T(v << (N + 1 - n));
						c = unsigned(v >> (n - 1)) & 1;
						break;
				}
			}
			out(0, r);
			if (form) flags = uint8_t(sz_flags(r) | c);
			return true;
		}
		default:
			// The caller turns this into a fatal error.
			return false;
	}
}

// The float opcodes in one precision; true when handled.
template <typename F>
bool float_op(drcbe_state *be, uint32_t opcode, uint64_t **p, uint8_t &flags)
{
	constexpr bool dbl = sizeof(F) == 8;
	auto in = [&](int i) -> F { return dbl ? F(rdd(p[i])) : F(rdf(p[i])); };
	auto out = [&](int i, F v) { if (dbl) wrd(p[i], double(v)); else wrf(p[i], float(v)); };
	switch (opcode)
	{
		case DRCUML_OP_FLOAD:
		{
			F v;
			// The index counts elements, not bytes, and is unsigned. memcpy lets the address have
			// any alignment.
			std::memcpy(&v, reinterpret_cast<uint8_t *>(p[1]) + size_t(rd32(p[2])) * sizeof(F), sizeof(F));
			out(0, v);
			return true;
		}
		case DRCUML_OP_FSTORE:
		{
			const F v = in(2);
			std::memcpy(reinterpret_cast<uint8_t *>(p[0]) + size_t(rd32(p[1])) * sizeof(F), &v, sizeof(F));
			return true;
		}
		case DRCUML_OP_FREAD:
		{
			address_space *space = be->space[rd32(p[2]) & 3];
			// The value passes from space to register as an integer, so no float conversion can
			// alter its bits.
			if (dbl) wr64(p[0], space->accessors.read_qword(space, rd32(p[1])));
			else wr32(p[0], space->accessors.read_dword(space, rd32(p[1])));
			return true;
		}
		case DRCUML_OP_FWRITE:
		{
			address_space *space = be->space[rd32(p[2]) & 3];
			if (dbl) space->accessors.write_qword(space, rd32(p[0]), rd64(p[1]));
			else space->accessors.write_dword(space, rd32(p[0]), rd32(p[1]));
			return true;
		}
		case DRCUML_OP_FMOV:
			// Copied as an integer for the same reason: a signalling NaN arrives unchanged.
			if (dbl) wr64(p[0], rd64(p[1])); else wr32(p[0], rd32(p[1]));
			return true;
		case DRCUML_OP_FTOINT:
		{
			const bool qword = (rd32(p[2]) & 3) == DRCUML_SIZE_QWORD;
			// Operand 3 names the rounding, with the mode in the state as the fallback.
			const int64_t r = float_to_int(double(in(1)), rd32(p[3]), be->state.fmod, qword);
			if (qword) wr64(p[0], uint64_t(r)); else wr32(p[0], uint32_t(r));
			return true;
		}
		case DRCUML_OP_FFRINT:
			// Here the size operand describes the source, and the precision of the instruction
			// describes the result.
			if ((rd32(p[2]) & 3) == DRCUML_SIZE_QWORD) out(0, F(int64_t(rd64(p[1]))));
			else out(0, F(int32_t(rd32(p[1]))));
			return true;
		case DRCUML_OP_FFRFLT:
			if ((rd32(p[2]) & 3) == DRCUML_SIZE_QWORD) out(0, F(rdd(p[1])));
			else out(0, F(rdf(p[1])));
			return true;
		// Goes through float so that the value is rounded to single precision, then widens it
		// again to the size of the result.
		case DRCUML_OP_FRNDS: out(0, F(float(rdd(p[1])))); return true;
		case DRCUML_OP_FADD: case DRCUML_OP_FSUB: case DRCUML_OP_FMUL: case DRCUML_OP_FDIV:
			out(0, farith_value(opcode, in(1), in(2)));
			return true;
		case DRCUML_OP_FNEG: out(0, -in(1)); return true;
		case DRCUML_OP_FABS: out(0, std::fabs(in(1))); return true;
		case DRCUML_OP_FSQRT: out(0, std::sqrt(in(1))); return true;
		case DRCUML_OP_FRECIP: out(0, F(1) / in(1)); return true;
		case DRCUML_OP_FRSQRT: out(0, F(1) / std::sqrt(in(1))); return true;
		case DRCUML_OP_FCMP:
		{
			const F a = in(0), b = in(1);
			// With a NaN on either side only U is set. Otherwise C means less and Z equal, so the
			// unsigned conditions work after fcmp.
			if (std::isnan(a) || std::isnan(b))
				flags = DRCUML_FLAG_U;
			else
				flags = uint8_t((a < b ? DRCUML_FLAG_C : 0) | (a == b ? DRCUML_FLAG_Z : 0));
			return true;
		}
		default:
			return false;
	}
}

// Integer memory access through the device's spaces and host pointers.
template <typename T>
bool memory_op(drcbe_state *be, uint32_t opcode, uint64_t **p)
{
	constexpr bool q = sizeof(T) == 8;
	auto out = [&](int i, uint64_t v) { if (q) wr64(p[i], v); else wr32(p[i], uint32_t(v)); };
	auto in = [&](int i) -> uint64_t { return q ? rd64(p[i]) : rd32(p[i]); };
	switch (opcode)
	{
		case DRCUML_OP_LOAD:
		case DRCUML_OP_LOADS:
		case DRCUML_OP_STORE:
		{
			const bool store = opcode == DRCUML_OP_STORE;
			const uint32_t ss = rd32(p[3]);
			const unsigned size = ss & 3, scale = (ss >> 4) & 3;
			if (size == 3 && !q)
				throw emu_fatalerror("Unexpected opcode!");
			uint8_t *base = reinterpret_cast<uint8_t *>(p[store ? 0 : 1]);
			// The index is widened before it is scaled, so a large index does not lose its upper
			// bits.
			uint8_t *addr = base + (uint64_t(rd32(p[store ? 1 : 2])) << scale);
			if (store)
			{
				const uint64_t v = in(2);
				// Copies the first bytes of v, on a little-endian host its low ones, which cuts
				// the value to the element size.
				std::memcpy(addr, &v, size_t(1) << size);
				return true;
			}
			uint64_t v = 0;
			std::memcpy(&v, addr, size_t(1) << size);
			if (opcode == DRCUML_OP_LOADS && size < 3)
			{
				// Moves the element's sign bit to the top and shifts it back arithmetically: for a
				// byte the shift is 56, and 0x80 becomes 0xffffffffffffff80.
				const unsigned shift = 64 - (8u << size);
				v = uint64_t(int64_t(v << shift) >> shift);
			}
			out(0, v);
			return true;
		}
		case DRCUML_OP_READ:
		case DRCUML_OP_READM:
		{
			const bool m = opcode == DRCUML_OP_READM;
			// The masked forms have the mask as operand 2, which moves the size operand to place
			// 3.
			const uint32_t ss = rd32(p[m ? 3 : 2]);
			address_space *space = be->space[(ss >> 4) & 3];
			const uint32_t addr = rd32(p[1]);
			const space_accessors &a = space->accessors;
			uint64_t v;
			switch (ss & 3)
			{
				case 0:
					// A byte access has no narrower part to select, so a mask is refused.
					if (m) throw emu_fatalerror("Unexpected opcode!");
					v = a.read_byte(space, addr);
					break;
				case 1: v = m ? a.read_word_masked(space, addr, uint16_t(in(2))) : a.read_word(space, addr); break;
				case 2: v = m ? a.read_dword_masked(space, addr, uint32_t(in(2))) : a.read_dword(space, addr); break;
				default:
					if (!q) throw emu_fatalerror("Unexpected opcode!");
					v = m ? a.read_qword_masked(space, addr, in(2)) : a.read_qword(space, addr);
					break;
			}
			out(0, v);
			return true;
		}
		case DRCUML_OP_WRITE:
		case DRCUML_OP_WRITEM:
		{
			const bool m = opcode == DRCUML_OP_WRITEM;
			const uint32_t ss = rd32(p[m ? 3 : 2]);
			address_space *space = be->space[(ss >> 4) & 3];
			// For a write the address comes first and the value second, the reverse of a read.
			const uint32_t addr = rd32(p[0]);
			const uint64_t v = in(1);
			const space_accessors &a = space->accessors;
			switch (ss & 3)
			{
				case 0:
					if (m) throw emu_fatalerror("Unexpected opcode!");
					a.write_byte(space, addr, uint8_t(v));
					break;
				case 1:
					if (m) a.write_word_masked(space, addr, uint16_t(v), uint16_t(in(2)));
					else a.write_word(space, addr, uint16_t(v));
					break;
				case 2:
					if (m) a.write_dword_masked(space, addr, uint32_t(v), uint32_t(in(2)));
					else a.write_dword(space, addr, uint32_t(v));
					break;
				default:
					if (!q) throw emu_fatalerror("Unexpected opcode!");
					if (m) a.write_qword_masked(space, addr, v, in(2));
					else a.write_qword(space, addr, v);
					break;
			}
			return true;
		}
		default:
			return false;
	}
}

// Host rounding set to the UML mode while compiled code runs.
struct rounding_scope
{
	// The initialiser reads the host's mode before the body changes it.
	explicit rounding_scope(uint8_t fmod) : saved(std::fegetround()) { std::fesetround(host_rounding[fmod & 3]); }
	// Runs on each way out of run, a thrown fatal error included, so the host's code gets its own
	// rounding back.
	~rounding_scope() { std::fesetround(saved); }
	int saved;
};

/* ----- specialised handlers ----- */

// Each handler below has a fixed record: the handler word, then one word per
// operand. An operand word is a pointer, or the immediate value itself where
// the handler's immediate bits say so; operands without an immediate variant
// point at a slot behind the operand words when they are immediate. A
// conditional form ends with its condition bit (1 << the condition's index).

#define DRCBEC_INLINE inline DRUX_ALWAYS_INLINE

// Unsigned, signed and float type for an operand size in bytes.
template <unsigned S> struct sized;
template <> struct sized<4> { typedef uint32_t T; typedef int32_t ST; typedef float F; };
template <> struct sized<8> { typedef uint64_t T; typedef int64_t ST; typedef double F; };

// Element types by the power of two of their bytes, the numbering used in the size operand.
template <unsigned B> struct element;
template <> struct element<0> { typedef uint8_t U; typedef int8_t S; };
template <> struct element<1> { typedef uint16_t U; typedef int16_t S; };
template <> struct element<2> { typedef uint32_t U; typedef int32_t S; };
template <> struct element<3> { typedef uint64_t U; typedef int64_t S; };

template <typename T> DRCBEC_INLINE T get(uint64_t w)
{
	T v;
	std::memcpy(&v, reinterpret_cast<const void *>(uintptr_t(w)), sizeof(T));
	return v;
}
template <typename T> DRCBEC_INLINE void put(uint64_t w, T v)
{
	std::memcpy(reinterpret_cast<void *>(uintptr_t(w)), &v, sizeof(T));
}
// The choice is made while compiling, so an immediate costs no load. A 32-bit T takes the low half
// of the word.
template <typename T, bool IMM> DRCBEC_INLINE T arg(uint64_t w) { return IMM ? T(w) : get<T>(w); }

// condbit has the condition's bit already shifted into place by be_generate, so one and is the
// whole test.
DRCBEC_INLINE bool holds(uint8_t flags, uint64_t condbit) { return (conditions.holds[flags] & condbit) != 0; }

// dst, a, b; I bit 0: a immediate, bit 1: b immediate; F: flag-setting, 2
// for S and Z alone.
template <uint32_t OP, unsigned S, unsigned F, unsigned I>
DRCBEC_INLINE uint64_t *alu3(uint64_t *pc, uint8_t &flags)
{
	typedef typename sized<S>::T T;
	typedef typename sized<S>::ST ST;
	constexpr unsigned N = S * 8;
	const T a = arg<T, (I & 1) != 0>(pc[2]), b = arg<T, (I & 2) != 0>(pc[3]);
	T r;
	unsigned c = 0, v = 0;
	switch (OP)
	{
		case DRCUML_OP_ADD:
			r = T(a + b);
			// An unsigned sum that wrapped is smaller than either operand.
			c = r < a;
			// V is set when both operands differ in sign from the result: for 0x7fffffff + 1 the
			// two xors both have the top bit set.
			v = unsigned(T((a ^ r) & (b ^ r)) >> (N - 1));
			break;
		case DRCUML_OP_ADDC:
		{
			const T cin = T(flags & DRCUML_FLAG_C);
			r = T(a + b + cin);
			// With a carry coming in, an equal result has wrapped too: a + 0xffffffff + 1 gives a
			// again with a carry out.
			c = cin ? r <= a : r < a;
			v = unsigned(T((a ^ r) & (b ^ r)) >> (N - 1));
			break;
		}
		case DRCUML_OP_SUB:
			r = T(a - b);
			c = a < b;
			// A subtraction can overflow only when the operands differ in sign; it did if the
			// result's sign also differs from that of a.
			v = unsigned(T((a ^ b) & (a ^ r)) >> (N - 1));
			break;
		case DRCUML_OP_SUBB:
		{
			const T cin = T(flags & DRCUML_FLAG_C);
			r = T(a - b - cin);
			// With a borrow coming in, equal operands borrow as well: 5 - 5 - 1 gives 0xffffffff
			// and C set.
			c = cin ? a <= b : a < b;
			v = unsigned(T((a ^ b) & (a ^ r)) >> (N - 1));
			break;
		}
		case DRCUML_OP_AND: r = T(a & b); break;
		case DRCUML_OP_OR: r = T(a | b); break;
		case DRCUML_OP_XOR: r = T(a ^ b); break;
		default:
		{
			const unsigned n = unsigned(b) & (N - 1);
			r = a;
			// Count 0 stays out of the switch because the N - n shifts would be undefined; C then
			// remains 0.
			if (n != 0)
				switch (OP)
				{
					case DRCUML_OP_SHL: r = T(a << n); c = unsigned(a >> (N - n)) & 1; break;
					case DRCUML_OP_SHR: r = T(a >> n); c = unsigned(a >> (n - 1)) & 1; break;
					case DRCUML_OP_SAR: r = T(ST(a) >> n); c = unsigned(a >> (n - 1)) & 1; break;
					case DRCUML_OP_ROL: r = T((a << n) | (a >> (N - n))); c = unsigned(r) & 1; break;
					default: r = T((a >> n) | (a << (N - n))); c = unsigned(r >> (N - 1)) & 1; break;
				}
			break;
		}
	}
	// Both sources have been read by now, so the destination may be one of them.
	put<T>(pc[1], r);
	if (F == 2)
		flags = sz_flags(r);
	else if (F)
		flags = uint8_t(sz_flags(r) | c | (v ? DRCUML_FLAG_V : 0));
	return pc + 4;
}

// cmp or test a, b: always flag-setting; F 2: S and Z alone.
template <uint32_t OP, unsigned S, unsigned F, unsigned I>
DRCBEC_INLINE uint64_t *compare(uint64_t *pc, uint8_t &flags)
{
	typedef typename sized<S>::T T;
	constexpr unsigned N = S * 8;
	const T a = arg<T, (I & 1) != 0>(pc[1]), b = arg<T, (I & 2) != 0>(pc[2]);
	// The shortest form skips C and V, which flag_form found nobody to read.
	if (OP == DRCUML_OP_CMP && F == 2)
		flags = sz_flags(T(a - b));
	else if (OP == DRCUML_OP_CMP)
	{
		const T r = T(a - b);
		const unsigned v = unsigned(T((a ^ b) & (a ^ r)) >> (N - 1));
		flags = uint8_t(sz_flags(r) | (a < b ? DRCUML_FLAG_C : 0) | (v ? DRCUML_FLAG_V : 0));
	}
	else
		flags = sz_flags(T(a & b));
	return pc + 3;
}

// cmp or test a, b, then jmp target when the condition holds; F 3: S and Z
// alone.
template <uint32_t OP, unsigned S, unsigned F, unsigned I>
DRCBEC_INLINE uint64_t *compare_jump(uint64_t *pc, uint8_t &flags)
{
	// Used for its flags only. Its returned position is dropped because the target and the
	// condition bit still follow the operands.
	compare<OP, S, F == 3 ? 2 : 1, I>(pc, flags);
	return holds(flags, pc[4]) ? reinterpret_cast<uint64_t *>(uintptr_t(pc[3])) : pc + 5;
}

// getflgs r, mask; load r, [table], r, byte; or d, r, x: r, mask, table, d,
// x (a pointer), a slot; after a cmp a, b (form 3, I its immediates) too.
template <uint32_t OP, unsigned S, unsigned, unsigned I>
DRCBEC_INLINE uint64_t *flags_table(uint64_t *pc, uint8_t &flags)
{
	// compare returns the position behind its three words; one less makes the common operands
	// start at pc[1], as they do without a cmp.
	if (OP == DRCUML_OP_CMP)
		pc = compare<OP, S, 1, I>(pc, flags) - 1;
	// The masked flags are the index itself, so the table needs a byte for each value the mask
	// lets through.
	const uint32_t v = reinterpret_cast<const uint8_t *>(uintptr_t(pc[3]))[flags & pc[2]];
	// r is written before x is read. An or of r with itself thus sees the loaded byte, as it would
	// with separate instructions.
	put<uint32_t>(pc[1], v);
	put<uint32_t>(pc[4], v | get<uint32_t>(pc[5]));
	return pc + 7;
}

// dst, src, dst, src of two movs; I bit 0: the first src immediate, bit 1
// the second.
template <uint32_t, unsigned S, unsigned, unsigned I>
DRCBEC_INLINE uint64_t *move2(uint64_t *pc, uint8_t &)
{
	typedef typename sized<S>::T T;
	put<T>(pc[1], arg<T, (I & 1) != 0>(pc[2]));
	// The second source is read only after the first store, so a pair like mov a, b and mov c, a
	// gives c the new value.
	put<T>(pc[3], arg<T, (I & 2) != 0>(pc[4]));
	return pc + 5;
}

// dst, src [, condition]; I: src immediate; F: conditional.
template <uint32_t, unsigned S, unsigned F, unsigned I>
DRCBEC_INLINE uint64_t *move(uint64_t *pc, uint8_t &flags)
{
	typedef typename sized<S>::T T;
	// A failed condition skips the whole record and leaves the destination as it was.
	if (F && !holds(flags, pc[3]))
		return pc + 4;
	put<T>(pc[1], arg<T, I != 0>(pc[2]));
	return pc + (F ? 4 : 3);
}

// target [, condition]; F: conditional.
template <uint32_t, unsigned, unsigned F, unsigned>
DRCBEC_INLINE uint64_t *jump(uint64_t *pc, uint8_t &flags)
{
	if (F && !holds(flags, pc[2]))
		return pc + 3;
	return reinterpret_cast<uint64_t *>(uintptr_t(pc[1]));
}

// load/loads dst, base, index, slot; I: element size | scale << 2.
template <uint32_t OP, unsigned S, unsigned, unsigned I>
DRCBEC_INLINE uint64_t *load(uint64_t *pc, uint8_t &)
{
	typedef typename sized<S>::T T;
	typedef typename element<I & 3>::U E;
	typedef typename element<I & 3>::S SE;
	E v;
	// The scale is a constant of the handler, so the address is one shift and one addition. memcpy
	// again allows any alignment.
	std::memcpy(&v, reinterpret_cast<const uint8_t *>(uintptr_t(pc[2])) + (uint64_t(get<uint32_t>(pc[3])) << (I >> 2)),
	            sizeof(E));
	// loads goes through the element's signed type and then the operand's: the byte 0xff becomes
	// all ones, while load gives 0xff.
	put<T>(pc[1], OP == DRCUML_OP_LOADS ? T(typename sized<S>::ST(SE(v))) : T(v));
	return pc + 5;
}

// store base, index, value, slot, slot; I: element size | scale << 2.
template <uint32_t, unsigned S, unsigned, unsigned I>
DRCBEC_INLINE uint64_t *store(uint64_t *pc, uint8_t &)
{
	typedef typename sized<S>::T T;
	typedef typename element<I & 3>::U E;
	// Reads the value in the operand's width and then keeps the element's low bits.
	const E v = E(get<T>(pc[3]));
	std::memcpy(reinterpret_cast<uint8_t *>(uintptr_t(pc[1])) + (uint64_t(get<uint32_t>(pc[2])) << (I >> 2)), &v,
	            sizeof(E));
	return pc + 6;
}

// mulu/muls lo, hi, a, b; I bit 0: a immediate, bit 1: b immediate.
template <uint32_t OP, unsigned S, unsigned F, unsigned I>
DRCBEC_INLINE uint64_t *multiply(uint64_t *pc, uint8_t &flags)
{
	typedef typename sized<S>::T T;
	typedef typename sized<S>::ST ST;
	constexpr unsigned N = S * 8;
	// Types twice as wide as the operands, so the product is exact and both halves can be taken
	// from it.
	typedef typename std::conditional<S == 4, uint64_t, unsigned __int128>::type UW;
	typedef typename std::conditional<S == 4, int64_t, __int128>::type SW;
	const T a = arg<T, (I & 1) != 0>(pc[3]), b = arg<T, (I & 2) != 0>(pc[4]);
	T lo, hi;
	bool v, s, z;
	if (OP == DRCUML_OP_MULU)
	{
		const UW prod = UW(a) * UW(b);
		lo = T(prod);
		hi = T(prod >> N);
		// For the unsigned product V means that the low half alone does not hold it. 0x10000 *
		// 0x10000 in 32 bits has low half 0 and high half 1, so V is set and Z is not.
		v = hi != 0;
		z = prod == 0;
		s = (hi >> (N - 1)) != 0;
	}
	else
	{
		const SW prod = SW(ST(a)) * SW(ST(b));
		lo = T(prod);
		hi = T(UW(prod) >> N);
		// For the signed product V means that the product is not the sign extension of its low
		// half.
		v = prod != SW(ST(lo));
		z = prod == 0;
		s = prod < 0;
	}
	// High half first, as in integer_op, so that both ways of running the instruction agree when
	// the destinations coincide.
	put<T>(pc[2], hi);
	put<T>(pc[1], lo);
	if (F)
		flags = uint8_t((z ? DRCUML_FLAG_Z : 0) | (s ? DRCUML_FLAG_S : 0) | (v ? DRCUML_FLAG_V : 0));
	return pc + 5;
}

// roland/rolins dst, src, shift, mask with an immediate shift and mask; I:
// src immediate; F: flag-setting.
template <uint32_t OP, unsigned S, unsigned F, unsigned I>
DRCBEC_INLINE uint64_t *bitfield(uint64_t *pc, uint8_t &flags)
{
	typedef typename sized<S>::T T;
	constexpr unsigned N = S * 8;
	const T v = arg<T, I != 0>(pc[2]), mask = T(pc[4]);
	const unsigned n = unsigned(pc[3]) & (N - 1);
	// The rotation is skipped for a count of 0, where the right shift would be by the full width.
	T r = T(n == 0 ? v : T((v << n) | (v >> (N - n)))) & mask;
	if (OP == DRCUML_OP_ROLINS)
		r |= T(get<T>(pc[1]) & ~mask);
	put<T>(pc[1], r);
	if (F)
		flags = sz_flags(r);
	return pc + 5;
}

// fadd/fsub/fmul/fdiv dst, a, b.
template <uint32_t OP, unsigned S, unsigned, unsigned>
DRCBEC_INLINE uint64_t *farith(uint64_t *pc, uint8_t &)
{
	typedef typename sized<S>::F F;
	const F a = get<F>(pc[2]), b = get<F>(pc[3]);
	put<F>(pc[1], farith_value(OP, a, b));
	return pc + 4;
}

// fmov dst, src.
template <uint32_t, unsigned S, unsigned, unsigned>
DRCBEC_INLINE uint64_t *fmove(uint64_t *pc, uint8_t &)
{
	// Moves through the integer type of the same size so that the bits stay exactly as they are.
	put(pc[1], get<typename sized<S>::T>(pc[2]));
	return pc + 3;
}

// read dst, address, space, slot and write address, value, space, slot,
// slot; I: the bus << 2 | the access size (see the handler list).
template <uint32_t OP, unsigned S, unsigned, unsigned I>
DRCBEC_INLINE uint64_t *spaceio(uint64_t *pc, uint8_t &)
{
	typedef typename sized<S>::T T;
	typedef typename element<(I >> 3)>::U B;
	typedef typename element<(I & 3)>::U W;
	constexpr int BIG = (I >> 2) & 1;
	address_space *space = reinterpret_cast<address_space *>(uintptr_t(pc[3]));
	if (OP == DRCUML_OP_READ)
	{
		// A full access has all mask bits set. The outer cast undoes the widening to int that ~
		// causes for the narrow types.
		put<T>(pc[1], T(memory_detail::read<B, BIG, W>(space, get<uint32_t>(pc[2]), W(~W(0)))));
		return pc + 5;
	}
	memory_detail::write<B, BIG, W>(space, get<uint32_t>(pc[1]), W(get<T>(pc[2])), W(~W(0)));
	return pc + 6;
}

// fload dst, base, index, slot and fstore base, index, src, slot.
template <uint32_t OP, unsigned S, unsigned, unsigned>
DRCBEC_INLINE uint64_t *fmemory(uint64_t *pc, uint8_t &)
{
	typedef typename sized<S>::T T;
	// Both directions move raw bits through the integer type, and the index is scaled by the
	// operand size.
	if (OP == DRCUML_OP_FLOAD)
		put(pc[1], get<T>(pc[2] + uint64_t(get<uint32_t>(pc[3])) * S));
	else
		put(pc[1] + uint64_t(get<uint32_t>(pc[2])) * S, get<T>(pc[3]));
	return pc + 5;
}


// The operation of an szjump or szexh record and its words: cmp and test
// a, b; sub and add dst, a, b; I: a immediate | b immediate << 1.
template <uint32_t OP> constexpr unsigned sz_words()
{
	// Counts the handler word, so it is also the offset of the words behind the operation's
	// record.
	return OP == DRCUML_OP_CMP || OP == DRCUML_OP_TEST ? 3 : 4;
}
template <uint32_t OP, unsigned I> DRCBEC_INLINE uint32_t sz_operation(const uint64_t *pc)
{
	// The place of the first source: 1 for cmp and test, 2 for sub and add, whose destination
	// comes before it.
	constexpr unsigned A = sz_words<OP>() - 2;
	const uint32_t a = arg<uint32_t, (I & 1) != 0>(pc[A]), b = arg<uint32_t, (I & 2) != 0>(pc[A + 1]);
	const uint32_t r = OP == DRCUML_OP_ADD ? a + b : OP == DRCUML_OP_TEST ? a & b : a - b;
	// Only sub and add have a destination to store.
	if (A == 2)
		put<uint32_t>(pc[1], r);
	return r;
}
// DRCBEC_SZ_LABEL builds these names from the handler's kind, so they must keep the spelling of
// the kinds in the list.
constexpr bool szjump_is_jump = true, szexh_is_jump = false;

// The value, which the compiler may no longer take for another that equals
// it: a record's word stays the one a branch depends on.
DRCBEC_INLINE uint64_t opaque(uint64_t v)
{
	asm("" : "+r"(v));
	return v;
}
// Z, NZ, S, NS of a result.
template <unsigned C> DRCBEC_INLINE bool sz_holds(uint32_t r)
{
	// The numbering matches the low two bits of the four conditions, which sz_record puts in the
	// variant.
	return C == 0 ? r == 0 : C == 1 ? r != 0 : C == 2 ? int32_t(r) < 0 : int32_t(r) >= 0;
}

// Runs compiled code from pc; with table set, only hands out the handler
// addresses instead.
int run(drcbe_state *be, uint64_t *pc, const void *const **table)
{
#define DRCBEC_ADDRESS(K, OP, S, F, I) &&L_##K##_##OP##_##S##_##F##_##I,
#define DRCBEC_CONTROL_ADDRESS(OP, F, I) &&L_control_##OP##_##F##_##I,
#define DRCBEC_FUSED_ADDRESS(K, OP, S, F, I) &&L_fused_##K##_##OP##_##S##_##F##_##I,
	static const void *const labels[] = { &&L_generic, DRCBEC_HANDLERS(DRCBEC_ADDRESS)
		                                      DRCBEC_CONTROL(DRCBEC_CONTROL_ADDRESS) DRCBEC_FUSED(DRCBEC_FUSED_ADDRESS)
		                                          DRCBEC_SZFUSED(DRCBEC_ADDRESS) };
#undef DRCBEC_FUSED_ADDRESS
#undef DRCBEC_CONTROL_ADDRESS
#undef DRCBEC_ADDRESS
	// Catches a list that was extended without its share in the numbering. It checks the count,
	// not the order.
	static_assert(sizeof(labels) / sizeof(labels[0]) == HANDLER_COUNT, "one address per handler");
	// Label addresses can be taken only inside this function, so it hands out the table itself.
	// This comes before the first use of be and pc, which are null in such a call.
	if (table != nullptr)
	{
		*table = labels;
		return 0;
	}

	drcuml_machine_state &ms = be->state;
	// Return positions of the open callh and exh calls. The stack is local, so each run starts
	// with none.
	uint64_t *callstack[DRCBEC_CALL_DEPTH];
	unsigned depth = 0;
	// Kept in a local rather than in the state while code runs; save and restore copy it across.
	uint8_t flags = 0;
	rounding_scope rounding(ms.fmod);

	// callc: host code runs in the host's mode; no switch where the UML mode
	// is it.
	auto call_host = [&](uint64_t func, uint64_t param) {
		// The mode is looked up for each call because setfmod and restore can change it between
		// calls.
		const int mode = host_rounding[ms.fmod & 3];
		if (mode != rounding.saved)
			std::fesetround(rounding.saved);
		reinterpret_cast<void (*)(void *)>(uintptr_t(func))(reinterpret_cast<void *>(uintptr_t(param)));
		if (mode != rounding.saved)
			std::fesetround(mode);
	};
	auto push = [&](uint64_t *ret) {
		// Generated code can call itself without end, so the depth is checked before each store.
		if (depth >= DRCBEC_CALL_DEPTH)
			throw emu_fatalerror("call stack overflow");
		callstack[depth++] = ret;
	};

// Each handler ends with its own copy of this jump instead of returning to a common loop.
#define DRCBEC_DISPATCH() goto *reinterpret_cast<const void *>(uintptr_t(pc[0]))
	DRCBEC_DISPATCH();

#define DRCBEC_LABEL(K, OP, S, F, I)                                                                                  \
	L_##K##_##OP##_##S##_##F##_##I:                                                                                   \
	pc = K<DRCUML_OP_##OP, S, F, I>(pc, flags);                                                                       \
	DRCBEC_DISPATCH();
	// Expands to one label and one body for each plain handler. The body returns the position of
	// the next record.
	DRCBEC_HANDLERS(DRCBEC_LABEL)
#undef DRCBEC_LABEL

	// The control handlers (see DRCBEC_CONTROL): handle, [parameter,] [condition].
#define DRCBEC_CALL(F, WORDS, SETEXP)                                                                                 \
	if (F && !holds(flags, pc[WORDS - 1]))                                                                           \
	{                                                                                                                 \
		pc += WORDS;                                                                                                  \
		DRCBEC_DISPATCH();                                                                                            \
	}                                                                                                                 \
	SETEXP;                                                                                                           \
	push(pc + WORDS);                                                                                                 \
	pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(pc[1]))));   \
	DRCBEC_DISPATCH();
L_control_EXH_0_0: DRCBEC_CALL(false, 3, ms.exp = get<uint32_t>(pc[2]))
L_control_EXH_0_1: DRCBEC_CALL(false, 3, ms.exp = uint32_t(pc[2]))
L_control_EXH_1_0: DRCBEC_CALL(true, 4, ms.exp = get<uint32_t>(pc[2]))
L_control_EXH_1_1: DRCBEC_CALL(true, 4, ms.exp = uint32_t(pc[2]))
L_control_CALLH_0_0: DRCBEC_CALL(false, 2, (void)0)
L_control_CALLH_1_0: DRCBEC_CALL(true, 3, (void)0)
#undef DRCBEC_CALL

	// hashjmp mode, pc, handle: the code at (mode, pc), else the handle's with
	// pc in exp; a constant target reads its fixed hash entry (form 1). The
	// record keeps the code last found (after the (mode << 32 | pc) it was
	// found for, where these vary), and runs on with it while the hash entry
	// agrees: the next record then waits on one load, and the look-up runs
	// beside it.
	{
		// Shared by the five hashjmp handlers and the common ending at hashjmp_found, which they
		// reach with goto.
		uint32_t target;
		drccodeptr code;
		unsigned words;
#define DRCBEC_HASHJMP(I)                                                                                             \
	L_control_HASHJMP_0_##I:                                                                                          \
	{                                                                                                                 \
		const uint32_t mode = (I & 1) ? uint32_t(pc[1]) : get<uint32_t>(pc[1]);                                      \
		target = (I & 2) ? uint32_t(pc[2]) : get<uint32_t>(pc[2]);                                                    \
		code = mode < uint32_t(be->hash->modes) ? drchash_get_codeptr(be->hash, mode, target) : nullptr;             \
		const uint64_t key = uint64_t(mode) << 32 | target, cached = pc[5];                                           \
		depth = 0;                                                                                                    \
		if (key == pc[4] && uint64_t(uintptr_t(code)) == opaque(cached))                                             \
		{                                                                                                             \
			pc = reinterpret_cast<uint64_t *>(uintptr_t(cached));                                                    \
			DRCBEC_DISPATCH();                                                                                        \
		}                                                                                                             \
		if (code != nullptr)                                                                                          \
		{                                                                                                             \
			pc[4] = key;                                                                                              \
			pc[5] = uint64_t(uintptr_t(code));                                                                        \
		}                                                                                                             \
		words = 6;                                                                                                    \
		goto hashjmp_found;                                                                                           \
	}
		// Each of the four writes the key and code it found back into its own record. The stored
		// code is used only while key and look-up both agree, so a target that was generated anew
		// is picked up.
		DRCBEC_HASHJMP(0) DRCBEC_HASHJMP(1) DRCBEC_HASHJMP(2) DRCBEC_HASHJMP(3)
#undef DRCBEC_HASHJMP
	L_control_HASHJMP_1_0:
	{
		const uint64_t cached = pc[4];
		// The hash entry is read each time, since code for the target may have appeared or changed
		// after this record was written.
		code = *reinterpret_cast<drccodeptr *>(uintptr_t(pc[1]));
		// A hashjmp leaves all open subroutines behind, so their return positions are dropped.
		depth = 0;
		// Two nulls would also be equal, but they mean that there is no code yet, so that case
		// goes on to the handle.
		if (uint64_t(uintptr_t(code)) == opaque(cached) && cached != 0)
		{
			pc = reinterpret_cast<uint64_t *>(uintptr_t(cached));
			DRCBEC_DISPATCH();
		}
		pc[4] = uint64_t(uintptr_t(code));
		target = uint32_t(pc[2]);
		words = 5;
	}
	hashjmp_found:
		if (code != nullptr)
		{
			pc = reinterpret_cast<uint64_t *>(code);
			DRCBEC_DISPATCH();
		}
		// Without code the handle is called like an exh: it finds the wanted pc in exp and would
		// return to the record behind this one.
		ms.exp = target;
		push(pc + words);
		pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(pc[3]))));
		DRCBEC_DISPATCH();
	}
	// A fused handler: its own record, then handle, parameter, condition, slot.
#define DRCBEC_FUSED_LABEL(K, OP, S, F, I)                                                                            \
	L_fused_##K##_##OP##_##S##_##F##_##I:                                                                             \
	{                                                                                                                 \
		uint64_t *tail = K<DRCUML_OP_##OP, S, F, I>(pc, flags);                                                       \
		pc = tail + 4;                                                                                                \
		if (holds(flags, tail[2]))                                                                                    \
		{                                                                                                             \
			ms.exp = get<uint32_t>(tail[1]);                                                                          \
			push(pc);                                                                                                 \
			pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(tail[0])))); \
		}                                                                                                             \
		DRCBEC_DISPATCH();                                                                                            \
	}
	// Runs the plain body first, so the condition is tested on the flags it has just set, and
	// calls the handle if it holds.
	DRCBEC_FUSED(DRCBEC_FUSED_LABEL)
#undef DRCBEC_FUSED_LABEL

	// szjump and szexh (see DRCBEC_SZFUSED).
#define DRCBEC_SZ_LABEL(K, OP, S, F, I)                                                                               \
	L_##K##_##OP##_##S##_##F##_##I:                                                                                   \
	{                                                                                                                 \
		const uint32_t r = sz_operation<DRCUML_OP_##OP, I & 3>(pc);                                                   \
		if (F)                                                                                                        \
			flags = sz_flags(r);                                                                                      \
		uint64_t *tail = pc + sz_words<DRCUML_OP_##OP>();                                                             \
		if (K##_is_jump)                                                                                              \
			pc = sz_holds<(I >> 2)>(r) ? reinterpret_cast<uint64_t *>(uintptr_t(tail[0])) : tail + 1;               \
		else                                                                                                          \
		{                                                                                                             \
			pc = tail + 3;                                                                                            \
			if (sz_holds<(I >> 2)>(r))                                                                                \
			{                                                                                                         \
				ms.exp = get<uint32_t>(tail[1]);                                                                      \
				push(pc);                                                                                             \
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(tail[0])))); \
			}                                                                                                         \
		}                                                                                                             \
		DRCBEC_DISPATCH();                                                                                            \
	}
	DRCBEC_SZFUSED(DRCBEC_SZ_LABEL)
#undef DRCBEC_SZ_LABEL

L_control_CALLC_0_0:
	// The routine and its parameter are in the record as plain pointers, with no further operand
	// to decode.
	call_host(pc[1], pc[2]);
	pc += 3;
	DRCBEC_DISPATCH();
L_control_GETEXP_0_0:
	put<uint32_t>(pc[1], ms.exp);
	pc += 2;
	DRCBEC_DISPATCH();
L_control_GETFLGS_0_1:
	put<uint32_t>(pc[1], uint32_t(flags & pc[2]));
	pc += 3;
	DRCBEC_DISPATCH();

	// The generic handler: the handler word, the opcode word (see drcbec.h),
	// parameter words and immediate copies.
L_generic:
	{
		const uint64_t word = pc[1];
		uint64_t **p = reinterpret_cast<uint64_t **>(pc + 2);
		// The count from the opcode word covers parameter words and immediate copies, so the next
		// record is found without decoding the operands.
		uint64_t *next = pc + 2 + ((word >> 32) & 0xff);
		const uint8_t cond = uint8_t(word >> 16);
		// Condition 0 means always. Others are looked up by their low four bits.
		if (cond != 0 && !(conditions.holds[flags] & (1u << (cond & 15))))
		{
			// set stores 1 or 0 by its condition, so it has work to do even when the condition
			// fails. Other instructions are just skipped.
			if ((word & 0x3ff) == DRCUML_OP_SET)
			{
				if (word & W_SIZE8) wr64(p[0], 0); else wr32(p[0], 0);
			}
			pc = next;
			DRCBEC_DISPATCH();
		}
		const uint32_t opcode = uint32_t(word & 0x3ff);
		const bool form = word & W_FORM;
		switch (opcode)
		{
			case DRCUML_OP_DEBUG:
				// The flag is tested each time, so a debugger attached later is noticed without
				// generating the code again.
				if (be->device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
				{
					// The hook is host code and gets the host's rounding mode; the mode in the
					// state is put back after it.
					std::fesetround(rounding.saved);
					debug_cpu_instruction_hook(be->device, rd32(p[0]));
					std::fesetround(host_rounding[ms.fmod & 3]);
				}
				break;
			case DRCUML_OP_EXIT:
				// The operand is the result of be_execute. The rounding_scope restores the host's
				// mode on the way out.
				return int(rd32(p[0]));
			case DRCUML_OP_JMP:
				pc = reinterpret_cast<uint64_t *>(p[0]);
				DRCBEC_DISPATCH();
			case DRCUML_OP_CALLH:
				push(next);
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(p[0])));
				DRCBEC_DISPATCH();
			case DRCUML_OP_EXH:
				ms.exp = rd32(p[1]);
				push(next);
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(p[0])));
				DRCBEC_DISPATCH();
			case DRCUML_OP_RET:
				// A ret needs an open call. Since hashjmp empties the stack, a ret after one has
				// nowhere to go either.
				if (depth == 0)
					throw emu_fatalerror("call stack underflow");
				pc = callstack[--depth];
				DRCBEC_DISPATCH();
			case DRCUML_OP_HASHJMP:
			{
				// Empties the stack before the look-up, as in the specialised forms. This record
				// keeps no code from earlier runs and looks the target up each time.
				depth = 0;
				const uint32_t mode = rd32(p[0]), target = rd32(p[1]);
				drccodeptr code = uint32_t(mode) < uint32_t(be->hash->modes) ? drchash_get_codeptr(be->hash, mode, target)
				                                                               : nullptr;
				if (code != nullptr)
				{
					pc = reinterpret_cast<uint64_t *>(code);
					DRCBEC_DISPATCH();
				}
				ms.exp = target;
				push(next);
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(p[2])));
				DRCBEC_DISPATCH();
			}
			case DRCUML_OP_CALLC:
				call_host(uint64_t(uintptr_t(p[0])), uint64_t(uintptr_t(p[1])));
				break;
			// callstack[0] is the return position of the outermost open call. One byte less lies
			// within the calling record, which is where the map is asked for the value. Without an
			// open call the result is 0.
			case DRCUML_OP_RECOVER:
				// The value in force at the call itself, not one set right after it.
				wr32(p[0], depth == 0 ? 0
				                      : drcmap_get_value(be->map, reinterpret_cast<drccodeptr>(callstack[0]) - 1,
				                                         uint32_t(rd64(p[1]))));
				break;
			case DRCUML_OP_SETFMOD:
				ms.fmod = uint8_t(rd32(p[0]) & 3);
				// Float handlers compute in the host's current mode, so a new UML mode has to
				// reach the host at once.
				std::fesetround(host_rounding[ms.fmod]);
				break;
			case DRCUML_OP_GETFMOD: wr32(p[0], ms.fmod); break;
			case DRCUML_OP_GETEXP: wr32(p[0], ms.exp); break;
			case DRCUML_OP_GETFLGS: wr32(p[0], flags & rd32(p[1])); break;
			case DRCUML_OP_SAVE:
			{
				drcuml_machine_state *dst = reinterpret_cast<drcuml_machine_state *>(p[0]);
				*dst = ms;
				// The flags in ms are out of date while code runs, so the local value is stored
				// over the copied one.
				dst->flags = flags;
				break;
			}
			case DRCUML_OP_RESTORE:
			{
				const drcuml_machine_state *src = reinterpret_cast<const drcuml_machine_state *>(p[0]);
				ms = *src;
				// The record may come from outside generated code. Masking keeps fmod within
				// host_rounding and, below, the flags within the condition table.
				ms.fmod &= 3;
				flags = src->flags & DRCUML_FLAGS_ALL;
				// The restored mode may differ from the one in force, so the host is switched as
				// well.
				std::fesetround(host_rounding[ms.fmod]);
				break;
			}
			default:
			{
				// A copy, so that the flags of the loop stay in a register.
				uint8_t f = flags;
				bool done;
				// Relies on the numbering of the opcodes: the integer memory accesses from LOAD to
				// WRITEM, the float opcodes from FLOAD up, and the integer ones elsewhere.
				if (opcode >= DRCUML_OP_LOAD && opcode <= DRCUML_OP_WRITEM)
					done = word & W_SIZE8 ? memory_op<uint64_t>(be, opcode, p) : memory_op<uint32_t>(be, opcode, p);
				else if (opcode >= DRCUML_OP_FLOAD)
					done = word & W_SIZE8 ? float_op<double>(be, opcode, p, f) : float_op<float>(be, opcode, p, f);
				else
					done = word & W_SIZE8 ? integer_op<uint64_t>(be, opcode, form, p, f)
					                      : integer_op<uint32_t>(be, opcode, form, p, f);
				flags = f;
				// An opcode that its group does not know ends in the fatal error below.
				if (done)
					break;
				throw emu_fatalerror(opcode <= DRCUML_OP_MAPVAR ? "Unexpected opcode" : "Unexpected opcode!");
			}
		}
		pc = next;
		DRCBEC_DISPATCH();
	}
#undef DRCBEC_DISPATCH
}

const void *const *handler_addresses()
{
	// The static initialiser runs once, at the first block generated, and the table never changes
	// afterwards.
	static const void *const *table = [] {
		const void *const *t = nullptr;
		run(nullptr, nullptr, &t);
		return t;
	}();
	return table;
}

int be_execute(void *state, drcuml_codehandle *entry)
{
	// Reads the handle's code pointer at each call, so code generated again under the same handle
	// is entered without further steps.
	return run(static_cast<drcbe_state *>(state), static_cast<uint64_t *>(drcuml_handle_codeptr(entry)), nullptr);
}

} // namespace

// The initialisers go by position, so their order has to follow the members of drcbe_interface:
// execute comes before generate here.
const drcbe_interface drcbe_portable_be_interface = {
	be_alloc, be_free, be_reset, be_execute, be_generate, be_hash_exists, be_get_info,
};

drcuml_machine_state *drcbe_portable_machine_state(drcuml_state *drcuml)
{
	// The cast holds only for a drcuml_state created with this back end, whose bestate is the
	// drcbe_state from be_alloc.
	return &static_cast<drcbe_state *>(drcuml->bestate)->state;
}
