// drcuml.cpp - the universal machine language: opcode table, state, blocks,
// handles, symbols and the block-end optimiser.
#include "emu/cpu/drcuml.h"

#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcumldasm.h"

#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

/* ----- opcode table ----- */

namespace {

// Forms the layer between a recompiler core and the back end that turns its instructions into host
// code. A core takes a block, appends instructions and ends it; ending runs the optimiser, the log
// and the back end's generator in that order and frees the block for reuse. A constant table gives
// the parameters of an opcode and the flags it reads, sets and clobbers, from which the optimiser
// decides what it may fold. The state, the code handles and their names live in the cache, while
// blocks and symbols come from the machine's pool.
constexpr uint16_t K_IMM = 1 << DRCUML_PTYPE_IMMEDIATE;
constexpr uint16_t K_IREG = 1 << DRCUML_PTYPE_INT_REGISTER;
constexpr uint16_t K_FREG = 1 << DRCUML_PTYPE_FLOAT_REGISTER;
constexpr uint16_t K_MVAR = 1 << DRCUML_PTYPE_MAPVAR;
constexpr uint16_t K_MEM = 1 << DRCUML_PTYPE_MEMORY;
// Float registers are left out, so an integer operand cannot name one; the float descriptors below
// combine K_FREG with memory and take no immediates.
constexpr uint16_t K_ANY = K_IMM | K_IREG | K_MVAR | K_MEM;

constexpr uint16_t imm_special(int n) { return uint16_t(K_IMM | DRCUML_PKIND_SPECIAL(n)); }
constexpr uint16_t mem_special(int n) { return uint16_t(K_MEM | DRCUML_PKIND_SPECIAL(n)); }

constexpr uint8_t OP = DRCUML_PSIZE_OP;
constexpr uint8_t P2 = DRCUML_PSIZE_P(2);
constexpr uint8_t D4 = DRCUML_SIZE_DWORD;

// Parameter descriptors by role.
constexpr drcuml_parameter_info NONE = { DRCUML_PARAM_UNUSED, 0, 0 };
constexpr drcuml_parameter_info IANY = { DRCUML_PARAM_IN, OP, K_ANY };
// Fixed at four bytes whatever the operation's size: an 8-byte load or read still takes this
// operand as a dword.
constexpr drcuml_parameter_info IANY4 = { DRCUML_PARAM_IN, D4, K_ANY };
// The size comes from parameter 2, counted from 0: in sext, that is the operand giving the width
// to extend from.
constexpr drcuml_parameter_info IANYP2 = { DRCUML_PARAM_IN, P2, K_ANY };
constexpr drcuml_parameter_info IRIM = { DRCUML_PARAM_IN, OP, uint16_t(K_IMM | K_MVAR) };
constexpr drcuml_parameter_info IOUT = { DRCUML_PARAM_OUT, OP, uint16_t(K_IREG | K_MEM) };
constexpr drcuml_parameter_info IOUTP2 = { DRCUML_PARAM_OUT, P2, uint16_t(K_IREG | K_MEM) };
constexpr drcuml_parameter_info IINOUT = { DRCUML_PARAM_INOUT, OP, uint16_t(K_IREG | K_MEM) };
constexpr drcuml_parameter_info FIN = { DRCUML_PARAM_IN, OP, uint16_t(K_FREG | K_MEM) };
constexpr drcuml_parameter_info FINP2 = { DRCUML_PARAM_IN, P2, uint16_t(K_FREG | K_MEM) };
constexpr drcuml_parameter_info FOUT = { DRCUML_PARAM_OUT, OP, uint16_t(K_FREG | K_MEM) };
constexpr drcuml_parameter_info MVOUT = { DRCUML_PARAM_OUT, OP, K_MVAR };
constexpr drcuml_parameter_info MVIN = { DRCUML_PARAM_IN, OP, K_MVAR };
constexpr drcuml_parameter_info HANDLE = { DRCUML_PARAM_IN, OP, mem_special(DRCUML_SPECIAL_MEM_HANDLE) };
constexpr drcuml_parameter_info LABEL = { DRCUML_PARAM_IN, OP, imm_special(DRCUML_SPECIAL_IMM_LABEL) };
constexpr drcuml_parameter_info STRING = { DRCUML_PARAM_IN, OP, mem_special(DRCUML_SPECIAL_MEM_STRING) };
constexpr drcuml_parameter_info HOSTFN = { DRCUML_PARAM_IN, OP, mem_special(DRCUML_SPECIAL_MEM_HOSTFUNC) };
constexpr drcuml_parameter_info PTR = { DRCUML_PARAM_IN, OP, mem_special(DRCUML_SPECIAL_MEM_POINTER) };
constexpr drcuml_parameter_info STATEOUT = { DRCUML_PARAM_OUT, OP, mem_special(DRCUML_SPECIAL_MEM_STATE) };
constexpr drcuml_parameter_info STATEIN = { DRCUML_PARAM_IN, OP, mem_special(DRCUML_SPECIAL_MEM_STATE) };
constexpr drcuml_parameter_info SIZE = { DRCUML_PARAM_IN, OP, imm_special(DRCUML_SPECIAL_IMM_SIZE) };
constexpr drcuml_parameter_info SCSIZE = { DRCUML_PARAM_IN, OP, imm_special(DRCUML_SPECIAL_IMM_SIZESCALE) };
constexpr drcuml_parameter_info SPACE = { DRCUML_PARAM_IN, OP, imm_special(DRCUML_SPECIAL_IMM_SPACE) };
constexpr drcuml_parameter_info SPSIZE = { DRCUML_PARAM_IN, OP, imm_special(DRCUML_SPECIAL_IMM_SPACESIZE) };
constexpr drcuml_parameter_info ROUND = { DRCUML_PARAM_IN, OP, imm_special(DRCUML_SPECIAL_IMM_ROUNDING) };

constexpr uint8_t C = DRCUML_FLAG_C, V = DRCUML_FLAG_V, Z = DRCUML_FLAG_Z, S = DRCUML_FLAG_S, U = DRCUML_FLAG_U;
constexpr uint8_t ALL = DRCUML_FLAGS_ALL;
// For getflgs, which reads the flags its parameter 1 names; drcuml_instruction_flags takes them
// from the instruction itself.
constexpr uint8_t FROM_P1 = DRCUML_FLAGS_FROM_PARAM(1);

#define OPINFO(op, name, sizes, cond, in, out, mod, p0, p1, p2, p3) \
	{ DRCUML_OP_##op, name, sizes, cond, in, out, mod, { p0, p1, p2, p3 } }

//   opcode   template     sizes cond reads  sets     clobbers  parameters
const drcuml_opcode_info opcode_info_source[] = {
	OPINFO(HANDLE,  "handle",   4,    0, 0,    0,       0,    HANDLE, NONE,  NONE,  NONE),
	OPINFO(HASH,    "hash",     4,    0, 0,    0,       0,    IRIM,   IRIM,  NONE,  NONE),
	OPINFO(LABEL,   "label",    4,    0, 0,    0,       0,    LABEL,  NONE,  NONE,  NONE),
	OPINFO(COMMENT, "comment",  4,    0, 0,    0,       0,    STRING, NONE,  NONE,  NONE),
	OPINFO(MAPVAR,  "mapvar",   4,    0, 0,    0,       0,    MVOUT,  IRIM,  NONE,  NONE),
	OPINFO(NOP,     "nop",      4,    0, 0,    0,       0,    NONE,   NONE,  NONE,  NONE),
	OPINFO(DEBUG,   "debug",    4,    0, 0,    0,       ALL,  IANY,   NONE,  NONE,  NONE),
	OPINFO(EXIT,    "exit",     4,    1, 0,    0,       ALL,  IANY,   NONE,  NONE,  NONE),
	OPINFO(HASHJMP, "hashjmp",  4,    0, 0,    0,       ALL,  IANY,   IANY,  HANDLE, NONE),
	OPINFO(JMP,     "jmp",      4,    1, 0,    0,       0,    LABEL,  NONE,  NONE,  NONE),
	OPINFO(EXH,     "exh",      4,    1, 0,    0,       ALL,  HANDLE, IANY,  NONE,  NONE),
	OPINFO(CALLH,   "callh",    4,    1, 0,    0,       ALL,  HANDLE, NONE,  NONE,  NONE),
	OPINFO(RET,     "ret",      4,    1, 0,    0,       ALL,  NONE,   NONE,  NONE,  NONE),
	OPINFO(CALLC,   "callc",    4,    1, 0,    0,       ALL,  HOSTFN, PTR,   NONE,  NONE),
	OPINFO(RECOVER, "recover",  4,    0, 0,    0,       ALL,  IOUT,   MVIN,  NONE,  NONE),
	OPINFO(SETFMOD, "setfmod",  4,    0, 0,    0,       ALL,  IANY,   NONE,  NONE,  NONE),
	OPINFO(GETFMOD, "getfmod",  4,    0, 0,    0,       ALL,  IOUT,   NONE,  NONE,  NONE),
	OPINFO(GETEXP,  "getexp",   4,    0, 0,    0,       ALL,  IOUT,   NONE,  NONE,  NONE),
	OPINFO(GETFLGS, "getflgs",  4,    0, FROM_P1, 0,    ALL,  IOUT,   IRIM,  NONE,  NONE),
	OPINFO(SAVE,    "save",     4,    0, ALL,  0,       ALL,  STATEOUT, NONE, NONE, NONE),
	OPINFO(RESTORE, "restore",  4,    0, 0,    ALL,     ALL,  STATEIN, NONE, NONE,  NONE),
	OPINFO(LOAD,    "!load",    0x0c, 0, 0,    0,       ALL,  IOUT,   PTR,   IANY4, SCSIZE),
	OPINFO(LOADS,   "!loads",   0x0c, 0, 0,    0,       ALL,  IOUT,   PTR,   IANY4, SCSIZE),
	OPINFO(STORE,   "!store",   0x0c, 0, 0,    0,       ALL,  PTR,    IANY4, IANY,  SCSIZE),
	OPINFO(READ,    "!read",    0x0c, 0, 0,    0,       ALL,  IOUT,   IANY4, SPSIZE, NONE),
	OPINFO(READM,   "!readm",   0x0c, 0, 0,    0,       ALL,  IOUT,   IANY4, IANY,  SPSIZE),
	OPINFO(WRITE,   "!write",   0x0c, 0, 0,    0,       ALL,  IANY4,  IANY,  SPSIZE, NONE),
	OPINFO(WRITEM,  "!writem",  0x0c, 0, 0,    0,       ALL,  IANY4,  IANY,  IANY,  SPSIZE),
	OPINFO(CARRY,   "!carry",   0x0c, 0, 0,    C,       ALL,  IANY,   IANY,  NONE,  NONE),
	OPINFO(SET,     "!set",     0x0c, 1, 0,    0,       ALL,  IOUT,   NONE,  NONE,  NONE),
	OPINFO(MOV,     "!mov",     0x0c, 1, 0,    0,       0,    IOUT,   IANY,  NONE,  NONE),
	OPINFO(SEXT,    "!sext",    0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANYP2, SIZE, NONE),
	OPINFO(ROLAND,  "!roland",  0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANY,  IANY,  IANY),
	OPINFO(ROLINS,  "!rolins",  0x0c, 0, 0,    S|Z,     ALL,  IINOUT, IANY,  IANY,  IANY),
	OPINFO(ADD,     "!add",     0x0c, 0, 0,    S|Z|V|C, ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(ADDC,    "!addc",    0x0c, 0, C,    S|Z|V|C, ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(SUB,     "!sub",     0x0c, 0, 0,    S|Z|V|C, ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(SUBB,    "!subb",    0x0c, 0, C,    S|Z|V|C, ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(CMP,     "!cmp",     0x0c, 0, 0,    S|Z|V|C, ALL,  IANY,   IANY,  NONE,  NONE),
	OPINFO(MULU,    "!mulu",    0x0c, 0, 0,    S|Z|V,   ALL,  IOUT,   IOUT,  IANY,  IANY),
	OPINFO(MULS,    "!muls",    0x0c, 0, 0,    S|Z|V,   ALL,  IOUT,   IOUT,  IANY,  IANY),
	OPINFO(DIVU,    "!divu",    0x0c, 0, 0,    S|Z|V,   ALL,  IOUT,   IOUT,  IANY,  IANY),
	OPINFO(DIVS,    "!divs",    0x0c, 0, 0,    S|Z|V,   ALL,  IOUT,   IOUT,  IANY,  IANY),
	OPINFO(AND,     "!and",     0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(TEST,    "!test",    0x0c, 0, 0,    S|Z,     ALL,  IANY,   IANY,  NONE,  NONE),
	OPINFO(OR,      "!or",      0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(XOR,     "!xor",     0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(LZCNT,   "!lzcnt",   0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANY,  NONE,  NONE),
	OPINFO(BSWAP,   "!bswap",   0x0c, 0, 0,    S|Z,     ALL,  IOUT,   IANY,  NONE,  NONE),
	OPINFO(SHL,     "!shl",     0x0c, 0, 0,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(SHR,     "!shr",     0x0c, 0, 0,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(SAR,     "!sar",     0x0c, 0, 0,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(ROL,     "!rol",     0x0c, 0, 0,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(ROLC,    "!rolc",    0x0c, 0, C,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(ROR,     "!ror",     0x0c, 0, 0,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(RORC,    "!rorc",    0x0c, 0, C,    S|Z|C,   ALL,  IOUT,   IANY,  IANY,  NONE),
	OPINFO(FLOAD,   "f#load",   0x0c, 0, 0,    0,       ALL,  FOUT,   PTR,   IANY4, NONE),
	OPINFO(FSTORE,  "f#store",  0x0c, 0, 0,    0,       ALL,  PTR,    IANY4, FIN,   NONE),
	OPINFO(FREAD,   "f#read",   0x0c, 0, 0,    0,       ALL,  FOUT,   IANY4, SPACE, NONE),
	OPINFO(FWRITE,  "f#write",  0x0c, 0, 0,    0,       ALL,  IANY4,  FIN,   SPACE, NONE),
	OPINFO(FMOV,    "f#mov",    0x0c, 1, 0,    0,       0,    FOUT,   FIN,   NONE,  NONE),
	OPINFO(FTOINT,  "f#toint",  0x0c, 0, 0,    0,       ALL,  IOUTP2, FIN,   SIZE,  ROUND),
	OPINFO(FFRINT,  "f#frint",  0x0c, 0, 0,    0,       ALL,  FOUT,   IANYP2, SIZE, NONE),
	OPINFO(FFRFLT,  "f#frflt",  0x0c, 0, 0,    0,       ALL,  FOUT,   FINP2, SIZE,  NONE),
	OPINFO(FRNDS,   "f#rnds",   8,    0, 0,    0,       ALL,  FOUT,   FINP2, NONE,  NONE),
	OPINFO(FADD,    "f#add",    0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   FIN,   NONE),
	OPINFO(FSUB,    "f#sub",    0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   FIN,   NONE),
	OPINFO(FCMP,    "f#cmp",    0x0c, 0, 0,    U|Z|C,   ALL,  FIN,    FIN,   NONE,  NONE),
	OPINFO(FMUL,    "f#mul",    0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   FIN,   NONE),
	OPINFO(FDIV,    "f#div",    0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   FIN,   NONE),
	OPINFO(FNEG,    "f#neg",    0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   NONE,  NONE),
	OPINFO(FABS,    "f#abs",    0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   NONE,  NONE),
	OPINFO(FSQRT,   "f#sqrt",   0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   NONE,  NONE),
	OPINFO(FRECIP,  "f#recip",  0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   NONE,  NONE),
	OPINFO(FRSQRT,  "f#rsqrt",  0x0c, 0, 0,    0,       ALL,  FOUT,   FIN,   NONE,  NONE),
};
#undef OPINFO
// The rows must also stay in opcode order starting at opcode 1, because drcuml_get_opcode_info
// falls back on row opcode - 1 while the index is empty.
static_assert(sizeof(opcode_info_source) / sizeof(opcode_info_source[0]) == 75, "one row per opcode");

// Rows by opcode number; filled by every drcuml_alloc with the same values.
const drcuml_opcode_info *opcode_info_table[DRCUML_OP_MAX];

void fill_opcode_index()
{
	for (const drcuml_opcode_info &row : opcode_info_source)
		opcode_info_table[row.opcode] = &row;
}

//                                 z  nz s  ns c  nc v  nv u  nu a    be   g      le     l    ge
const uint8_t condition_flags[16] = { Z, Z, S, S, C, C, V, V, U, U, C|Z, C|Z, S|V|Z, S|V|Z, S|V, S|V };

} // namespace

const drcuml_opcode_info *drcuml_get_opcode_info(uint32_t opcode)
{
	if (opcode == 0 || opcode >= DRCUML_OP_MAX)
		return nullptr;
	// Also answers before the first drcuml_alloc.
	const drcuml_opcode_info *row = opcode_info_table[opcode];
	return row != nullptr ? row : &opcode_info_source[opcode - 1];
}

uint8_t drcuml_condition_flags(uint8_t condition)
{
	// Conditions come in pairs that test the same flags, a condition and its negation, so z and nz
	// both give Z. The mask drops the higher bits of the code and leaves the table index.
	return condition == 0 ? 0 : condition_flags[condition & 0x0f];
}

uint8_t drcuml_instruction_flags(const drcuml_instruction *inst, uint8_t field)
{
	if ((field & 0x80) == 0)
		return field;
	// With bit 0x80 set the low bits are a parameter number plus one: 0x82 names param[1]. A bare
	// 0x80 gives 0 - 1, which wraps to a large unsigned value and fails the range test.
	const unsigned index = (field & 0x7f) - 1;
	if (index >= 4)
		return 0;
	// The value is taken without looking at the parameter's type, so a map variable that has not
	// been replaced yet would give its own number as the mask.
	return uint8_t(inst->param[index].value & DRCUML_FLAGS_ALL);
}

/* ----- state ----- */

namespace {

resource_pool *state_pool(const drcuml_state *drcuml) { return drcuml->device->machine; }

} // namespace

namespace {

// Overrides even DRCUML_OPTION_USE_C and the host test in drcuml_select_backend for as long as it
// is set; null restores the normal choice.
const drcbe_interface *forced_backend = nullptr;

} // namespace

const drcbe_interface *drcuml_select_backend(uint32_t flags, const drc_cache *cache)
{
	if (forced_backend != nullptr)
		return forced_backend;
	// Native code is chosen only when the cache can run it: drc_cache_alloc may have fallen back
	// on ordinary memory, and then the portable back end is used.
	if (DRCUML_NATIVE_BY_DEFAULT && !(flags & DRCUML_OPTION_USE_C) && drcbe_x64_host_supported() && cache != nullptr &&
	    cache->executable)
		return &drcbe_x64_be_interface;
	return &drcbe_portable_be_interface;
}

void drcuml_force_backend(const drcbe_interface *backend) { forced_backend = backend; }

drcuml_state *drcuml_alloc(running_device *device, drc_cache *cache, uint32_t flags, int modes, int addrbits,
                           int ignorebits)
{
	const drcbe_interface *backend = drcuml_select_backend(flags, cache);
	if (backend == nullptr)
		return nullptr;
	return drcuml_alloc_backend(backend, device, cache, flags, modes, addrbits, ignorebits);
}

drcuml_state *drcuml_alloc_backend(const drcbe_interface *backend, running_device *device, drc_cache *cache,
                                   uint32_t flags, int modes, int addrbits, int ignorebits)
{
	// The state lives in far memory and drcuml_free does not give it back: it goes when the cache
	// is released.
	drcuml_state *drcuml = static_cast<drcuml_state *>(drc_cache_alloc_far(cache, sizeof(drcuml_state)));
	if (drcuml == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(drcuml), 0, sizeof(*drcuml));
	drcuml->device = device;
	drcuml->cache = cache;
	drcuml->beintf = backend;
	// An empty list's tail points at its head, so the first drcuml_symbol_add fills symlist
	// without a special case.
	drcuml->symtailptr = &drcuml->symlist;

	drcuml->bestate = backend->be_alloc(drcuml, cache, device, flags, modes, addrbits, ignorebits);
	if (drcuml->bestate == nullptr)
	{
		drcuml_free(drcuml);
		return nullptr;
	}
	fill_opcode_index();
	if (flags & DRCUML_OPTION_LOG_UML)
		drcuml->umllog = std::fopen("drcuml.asm", "w");
	return drcuml;
}

void drcuml_free(drcuml_state *drcuml)
{
	if (drcuml->bestate != nullptr)
		drcuml->beintf->be_free(drcuml->bestate);
	drcuml->bestate = nullptr;
	if (drcuml->umllog != nullptr)
		std::fclose(static_cast<FILE *>(drcuml->umllog));
	drcuml->umllog = nullptr;

	while (drcuml_block *block = drcuml->blocklist)
	{
		drcuml->blocklist = block->next;
		resource_pool_remove(state_pool(drcuml), block->inst);
		resource_pool_remove(state_pool(drcuml), block);
	}
	while (drcuml_symbol *symbol = drcuml->symlist)
	{
		drcuml->symlist = symbol->next;
		resource_pool_remove(state_pool(drcuml), symbol);
	}
	drcuml->symtailptr = &drcuml->symlist;
}

void drcuml_reset(drcuml_state *drcuml)
{
	// The order matters: the code area is emptied and the handles lose their pointers into it
	// before be_reset runs, so the back end does not start with stale addresses in them. The
	// handles themselves stay valid, as they are in near memory.
	drc_cache_flush(drcuml->cache);
	for (drcuml_codehandle *handle = drcuml->handlelist; handle != nullptr; handle = handle->next)
		handle->code = nullptr;
	drcuml->beintf->be_reset(drcuml->bestate);
}

int drcuml_execute(drcuml_state *drcuml, drcuml_codehandle *entry)
{
	return drcuml->beintf->be_execute(drcuml->bestate, entry);
}

int drcuml_hash_exists(drcuml_state *drcuml, uint32_t mode, uint32_t pc)
{
	return drcuml->beintf->be_hash_exists(drcuml->bestate, mode, pc);
}

void drcuml_get_backend_info(drcuml_state *drcuml, drcbe_info *info)
{
	drcuml->beintf->be_get_info(drcuml->bestate, info);
}

/* ----- blocks ----- */

drcuml_block *drcuml_block_begin(drcuml_state *drcuml, uint32_t maxinst)
{
	// The smallest free block that holds the request.
	drcuml_block *best = nullptr;
	// With free blocks of 300 and 150 instructions, a request for 100 takes the 150, which leaves
	// the large one for a larger request.
	for (drcuml_block *block = drcuml->blocklist; block != nullptr; block = block->next)
		if (!block->inuse && block->maxinst >= maxinst && (best == nullptr || block->maxinst < best->maxinst))
			best = block;

	if (best == nullptr)
	{
		// Half as much again is allocated, so 100 becomes 150 and the block can serve somewhat
		// larger requests later. The larger count becomes the block's limit.
		const uint32_t count = maxinst * 3 / 2;
		best = resource_pool_alloc_clear<drcuml_block>(state_pool(drcuml), __FILE__, __LINE__);
		try
		{
			best->inst = resource_pool_alloc_array<drcuml_instruction>(state_pool(drcuml), count, __FILE__, __LINE__);
		}
		catch (...)
		{
			resource_pool_remove(state_pool(drcuml), best);
			throw;
		}
		best->drcuml = drcuml;
		best->maxinst = count;
		best->next = drcuml->blocklist;
		drcuml->blocklist = best;
	}

	best->inuse = 1;
	// Old instructions are not cleared: append rewrites each entry as it is taken.
	best->nextinst = 0;
	return best;
}

namespace {

drcuml_instruction *append(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint8_t numparams)
{
	// The count is raised before the test, so a block of 150 takes 150 appends and the next one
	// throws; the new entry is therefore at nextinst - 1.
	if (++block->nextinst > block->maxinst)
		throw_fatalerror("Overran maxinst in drcuml_block_append");
	drcuml_instruction *inst = &block->inst[block->nextinst - 1];
	inst->opcode = op;
	inst->condition = condition;
	inst->flags = 0;
	inst->size = size;
	inst->numparams = numparams;
	// All parameters are reset because the array is reused, and those beyond numparams must not
	// keep values of an earlier block.
	for (drcuml_parameter &param : inst->param)
		param = drcuml_parameter{ DRCUML_PTYPE_NONE, 0 };
	return inst;
}

} // namespace

void drcuml_block_append_0(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition)
{
	append(block, op, size, condition, 0);
}

void drcuml_block_append_1(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value)
{
	drcuml_instruction *inst = append(block, op, size, condition, 1);
	inst->param[0] = { p0type, p0value };
}

void drcuml_block_append_2(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value, uint32_t p1type, uint64_t p1value)
{
	drcuml_instruction *inst = append(block, op, size, condition, 2);
	inst->param[0] = { p0type, p0value };
	inst->param[1] = { p1type, p1value };
}

void drcuml_block_append_3(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value, uint32_t p1type, uint64_t p1value, uint32_t p2type, uint64_t p2value)
{
	drcuml_instruction *inst = append(block, op, size, condition, 3);
	inst->param[0] = { p0type, p0value };
	inst->param[1] = { p1type, p1value };
	inst->param[2] = { p2type, p2value };
}

void drcuml_block_append_4(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value, uint32_t p1type, uint64_t p1value, uint32_t p2type, uint64_t p2value,
                           uint32_t p3type, uint64_t p3value)
{
	drcuml_instruction *inst = append(block, op, size, condition, 4);
	inst->param[0] = { p0type, p0value };
	inst->param[1] = { p1type, p1value };
	inst->param[2] = { p2type, p2value };
	inst->param[3] = { p3type, p3value };
}

void drcuml_block_append(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition,
                         std::initializer_list<drcuml_parameter> params)
{
	const int count = params.size() > 4 ? 4 : int(params.size());
	drcuml_instruction *inst = append(block, op, size, condition, count);
	int n = 0;
	for (const drcuml_parameter &p : params)
		if (n < count)
			inst->param[n++] = p;
}

void drcuml_add_comment(drcuml_block *block, const char *format, ...)
{
	char buffer[512];
	va_list args;
	va_start(args, format);
	// Text beyond 511 characters is cut; vsnprintf ends it with a null in any case.
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);

	const size_t length = std::strlen(buffer) + 1;
	// The text must outlast this call, as the instruction keeps only its address; temporary memory
	// holds it until the next flush. In a full cache the comment is left out and the block goes on
	// without it.
	char *copy = static_cast<char *>(drc_cache_alloc_temp(block->drcuml->cache, length));
	if (copy == nullptr)
		return;
	std::memcpy(copy, buffer, length);
	drcuml_block_append_1(block, DRCUML_OP_COMMENT, 4, DRCUML_COND_ALWAYS, DRCUML_PTYPE_MEMORY,
	                      uint64_t(uintptr_t(copy)));
}

void drcuml_block_end(drcuml_block *block)
{
	drcuml_state *drcuml = block->drcuml;
	// Optimising comes first so that both the log and the back end see the final instructions and
	// their flags fields, which the optimiser computes.
	drcuml_optimize_block(block->inst, block->nextinst);
	drcuml_log_block(drcuml, block->inst, block->nextinst);
	drcuml->beintf->be_generate(drcuml->bestate, block, block->inst, block->nextinst);
	block->inuse = 0;
}

void drcuml_block_abort(drcuml_block *block)
{
	// Cleared before the throw, because drcuml_block_end does not reach its own clearing when
	// generation aborts. The block named in the exception may therefore be handed out again by the
	// next drcuml_block_begin.
	block->inuse = 0;
	throw drcuml_block_abort_error(block);
}

/* ----- handles ----- */

drcuml_codehandle *drcuml_handle_alloc(drcuml_state *drcuml, const char *name)
{
	const size_t length = std::strlen(name) + 1;
	// The name is copied, so the caller's string need not last. Far memory keeps it across
	// flushes, as near memory does the handle.
	char *string = static_cast<char *>(drc_cache_alloc_far(drcuml->cache, length));
	if (string == nullptr)
		return nullptr;
	std::memcpy(string, name, length);

	drcuml_codehandle *handle =
		static_cast<drcuml_codehandle *>(drc_cache_alloc_near(drcuml->cache, sizeof(drcuml_codehandle)));
	if (handle == nullptr)
	{
		drc_cache_free(drcuml->cache, string, length);
		return nullptr;
	}
	handle->code = nullptr;
	handle->string = string;
	handle->drcuml = drcuml;
	handle->next = drcuml->handlelist;
	drcuml->handlelist = handle;
	return handle;
}

/* ----- plain host routines ----- */

void drcuml_callc_plain(drcuml_state *drcuml, const void *func)
{
	// A routine already listed is not added twice. Once the table is full, further ones are
	// ignored and drcuml_callc_is_plain answers false for them.
	if (!drcuml_callc_is_plain(drcuml, func) && drcuml->plaincount < DRCUML_MAX_PLAIN_CALLS)
		drcuml->plaincalls[drcuml->plaincount++] = func;
}

bool drcuml_callc_is_plain(const drcuml_state *drcuml, const void *func)
{
	for (uint32_t k = 0; k < drcuml->plaincount; k++)
		if (drcuml->plaincalls[k] == func)
			return true;
	return false;
}

/* ----- symbols ----- */

void drcuml_symbol_add(drcuml_state *drcuml, void *base, uint32_t length, const char *name)
{
	const size_t namelength = std::strlen(name);
	// Record and name share one allocation, so drcuml_free removes both with one call.
	uint8_t *memory = resource_pool_alloc_array_clear<uint8_t>(
		state_pool(drcuml), uint32_t(sizeof(drcuml_symbol) + namelength), __FILE__, __LINE__);
	drcuml_symbol *symbol = reinterpret_cast<drcuml_symbol *>(memory);
	symbol->next = nullptr;
	symbol->base = base;
	symbol->length = length;
	std::memcpy(symbol->name, name, namelength + 1);
	*drcuml->symtailptr = symbol;
	// Appending at the tail keeps symbols in the order they were added, which decides the winner
	// where ranges overlap.
	drcuml->symtailptr = &symbol->next;
}

const char *drcuml_symbol_find(drcuml_state *drcuml, void *base, uint32_t *offset)
{
	const uint8_t *search = static_cast<const uint8_t *>(base);
	for (const drcuml_symbol *symbol = drcuml->symlist; symbol != nullptr; symbol = symbol->next)
	{
		const uint8_t *start = static_cast<const uint8_t *>(symbol->base);
		if (search < start || search >= start + symbol->length)
			continue;
		// A caller that passes offset accepts any address in the range: 0x1010 in a symbol at
		// 0x1000 of length 0x20 gives 0x10. Without it only the exact start matches, so the search
		// goes on past a symbol that merely contains the address.
		if (offset != nullptr)
		{
			*offset = uint32_t(search - start);
			return symbol->name;
		}
		if (search == start)
			return symbol->name;
	}
	return nullptr;
}

/* ----- block-end optimiser ----- */

namespace {

inline bool is_imm(const drcuml_parameter &p) { return p.type == DRCUML_PTYPE_IMMEDIATE; }
// Compares all 64 bits, so a 4-byte all-ones operand matches size_mask only when stored as
// 0xffffffff, not sign-extended; otherwise the rule just does not apply.
inline bool is_imm_value(const drcuml_parameter &p, uint64_t value) { return is_imm(p) && p.value == value; }
inline bool same_param(const drcuml_parameter &a, const drcuml_parameter &b)
{
	return a.type == b.type && a.value == b.value;
}

inline uint64_t size_mask(const drcuml_instruction *inst) { return inst->size == 4 ? 0xffffffffull : ~0ull; }

// A count of 0 is answered apart because shifting a 32-bit value by 32 is undefined in C++.
// rotl32(0x80000001, 4) gives 0x00000018.
inline uint32_t rotl32(uint32_t v, unsigned n) { n &= 31; return n == 0 ? v : (v << n) | (v >> (32 - n)); }
inline uint64_t rotl64(uint64_t v, unsigned n) { n &= 63; return n == 0 ? v : (v << n) | (v >> (64 - n)); }
inline uint32_t rotr32(uint32_t v, unsigned n) { n &= 31; return n == 0 ? v : (v >> n) | (v << (32 - n)); }
inline uint64_t rotr64(uint64_t v, unsigned n) { n &= 63; return n == 0 ? v : (v >> n) | (v << (64 - n)); }

inline uint64_t sext32(uint32_t v) { return uint64_t(int64_t(int32_t(v))); }

void make_mov_param(drcuml_instruction *inst, const drcuml_parameter &source)
{
	// The source is often one of this instruction's own parameters, such as param[2], which is
	// cleared below; the copy makes the order of the writes irrelevant. param[0] and the size are
	// kept, so the destination does not change.
	const drcuml_parameter copy = source;
	inst->opcode = DRCUML_OP_MOV;
	inst->condition = DRCUML_COND_ALWAYS;
	inst->numparams = 2;
	inst->param[1] = copy;
	inst->param[2] = drcuml_parameter{ DRCUML_PTYPE_NONE, 0 };
	inst->param[3] = drcuml_parameter{ DRCUML_PTYPE_NONE, 0 };
}

void make_mov_imm(drcuml_instruction *inst, uint64_t value)
{
	make_mov_param(inst, drcuml_parameter{ DRCUML_PTYPE_IMMEDIATE, value });
}

void make_nop(drcuml_instruction *inst)
{
	inst->opcode = DRCUML_OP_NOP;
	// The opcode table allows nop in size 4 only, so an 8-byte instruction must change size as
	// well.
	inst->size = 4;
	inst->condition = DRCUML_COND_ALWAYS;
	inst->numparams = 0;
	for (drcuml_parameter &param : inst->param)
		param = drcuml_parameter{ DRCUML_PTYPE_NONE, 0 };
}

// Keeps parameters a, b, c (indices) as the new first three.
void make_three(drcuml_instruction *inst, uint32_t opcode, int a, int b, int c)
{
	// Copied out first, since an index may name an entry that is overwritten below; turning readm
	// into read, for example, moves parameter 3 into place 2.
	const drcuml_parameter p[3] = { inst->param[a], inst->param[b], inst->param[c] };
	inst->opcode = opcode;
	inst->numparams = 3;
	inst->param[0] = p[0];
	inst->param[1] = p[1];
	inst->param[2] = p[2];
	inst->param[3] = drcuml_parameter{ DRCUML_PTYPE_NONE, 0 };
}

uint64_t access_mask(uint64_t spacesize)
{
	// The low two bits of the operand give the access width, 1, 2, 4 or 8 bytes, and higher bits
	// are ignored. A value ending in binary 10 gives 0xffffffff.
	static const uint64_t masks[4] = { 0xff, 0xffff, 0xffffffff, ~0ull };
	return masks[spacesize & 3];
}

unsigned leading_zeros(uint64_t value, unsigned bits)
{
	// Zero yields the full width. With 32 bits, 0x00010000 has bits 31 to 17 clear and gives 15.
	unsigned count = 0;
	for (int bit = int(bits) - 1; bit >= 0 && ((value >> bit) & 1) == 0; bit--)
		count++;
	return count;
}

uint64_t byte_swap(uint64_t value, unsigned bytes)
{
	// Takes the lowest byte first and shifts it up, so 0x11223344 over 4 bytes becomes 0x44332211;
	// bytes above the count are dropped.
	uint64_t result = 0;
	for (unsigned i = 0; i < bytes; i++)
		result = (result << 8) | ((value >> (8 * i)) & 0xff);
	return result;
}

// One simplification step; false when no rule applies.
bool simplify_once(drcuml_instruction *inst)
{
	// Called only when no later instruction needs this one's flags, which the rules rely on: mov
	// and nop set none. Returning true asks for another round, so a rule must leave a simpler form
	// or the caller's loop would not end.
	drcuml_parameter *p = inst->param;
	const uint64_t M = size_mask(inst);
	const bool size4 = inst->size == 4;

	switch (inst->opcode)
	{
		case DRCUML_OP_READM:
			// A mask as wide as the access selects everything, for instance 0xff on a byte, so the
			// unmasked opcode does the same with one operand less.
			if (is_imm(p[2]) && is_imm(p[3]) && p[2].value == access_mask(p[3].value))
				return make_three(inst, DRCUML_OP_READ, 0, 1, 3), true;
			return false;

		case DRCUML_OP_WRITEM:
			if (is_imm(p[2]) && is_imm(p[3]) && p[2].value == access_mask(p[3].value))
				return make_three(inst, DRCUML_OP_WRITE, 0, 1, 3), true;
			return false;

		case DRCUML_OP_SET:
			if (inst->condition == DRCUML_COND_ALWAYS)
				return make_mov_imm(inst, 1), true;
			return false;

		case DRCUML_OP_MOV:
		case DRCUML_OP_FMOV:
			if (same_param(p[0], p[1]))
				return make_nop(inst), true;
			return false;

		case DRCUML_OP_SEXT:
			if (is_imm(p[1]))
			{
				// A byte operand of 0x80 becomes 0xffffffffffffff80. Words and dwords are extended
				// the same way, and another size leaves the value as it is.
				uint64_t value = p[1].value;
				switch (p[2].value)
				{
					case DRCUML_SIZE_BYTE:  value = uint64_t(int64_t(int8_t(value))); break;
					case DRCUML_SIZE_WORD:  value = uint64_t(int64_t(int16_t(value))); break;
					case DRCUML_SIZE_DWORD: value = uint64_t(int64_t(int32_t(value))); break;
					default: break;
				}
				return make_mov_imm(inst, value), true;
			}
			return false;

		case DRCUML_OP_ROLAND:
			if (is_imm(p[1]) && is_imm(p[2]) && is_imm(p[3]))
			{
				// roland rotates left, then masks: in 4 bytes 0x12345678 rotated by 8 is
				// 0x34567812, and with mask 0xff the result is 0x12.
				const uint64_t rotated =
					size4 ? rotl32(uint32_t(p[1].value), unsigned(p[2].value)) : rotl64(p[1].value, unsigned(p[2].value));
				return make_mov_imm(inst, rotated & p[3].value), true;
			}
			if (is_imm_value(p[2], 0))
				return make_three(inst, DRCUML_OP_AND, 0, 1, 3), true;
			if (is_imm_value(p[3], M))
				return make_three(inst, DRCUML_OP_ROL, 0, 1, 2), true;
			if (is_imm(p[2]) && is_imm(p[3]))
			{
				// the rotation counts modulo the size, as shl does
				const uint64_t bits = size4 ? 32 : 64;
				// In 4 bytes, rotation 8 with mask 0xffffff00 clears exactly the bits that wrapped
				// round, which is shl by 8.
				if (p[3].value == ((~0ull << (p[2].value & (bits - 1))) & M))
					return make_three(inst, DRCUML_OP_SHL, 0, 1, 2), true;
				// The mirrored case: in 4 bytes, rotation 24 with mask 0x00ffffff is shr by 32 -
				// 24 = 8. Rotation 0 was dealt with above, which matters in 8 bytes, where
				// shifting M by 64 would be undefined.
				if (p[2].value < bits && p[3].value == (M >> (bits - p[2].value)))
				{
					make_three(inst, DRCUML_OP_SHR, 0, 1, 2);
					inst->param[2].value = bits - inst->param[2].value;
					return true;
				}
			}
			return false;

		case DRCUML_OP_ROLINS:
			// A full mask replaces every bit of the destination, so its old value no longer
			// matters. The parameters have the same order in roland, whose rules get their turn in
			// the next round.
			if (is_imm_value(p[3], M))
				return inst->opcode = DRCUML_OP_ROLAND, true;
			return false;

		case DRCUML_OP_ADD:
			if (is_imm(p[1]) && is_imm(p[2]))
				return make_mov_imm(inst, p[1].value + p[2].value), true;
			if (!is_imm(p[1]) && is_imm_value(p[2], 0))
				return make_mov_param(inst, p[1]), true;
			if (is_imm_value(p[1], 0))
				return make_mov_param(inst, p[2]), true;
			return false;

		case DRCUML_OP_SUB:
			if (is_imm(p[1]) && is_imm(p[2]))
				return make_mov_imm(inst, p[1].value - p[2].value), true;
			// Only a zero on the right reduces to a mov; 0 - x is a negation and stays a sub.
			if (!is_imm(p[1]) && is_imm_value(p[2], 0))
				return make_mov_param(inst, p[1]), true;
			return false;

		case DRCUML_OP_CMP:
		case DRCUML_OP_TEST:
			// Flags are all these two produce, and none is needed here.
			return make_nop(inst), true;

		case DRCUML_OP_MULU:
		case DRCUML_OP_MULS:
			// A mov writes one destination, so the rules below hold only where both result
			// parameters are the same; the value kept is then the low half.
			if (!same_param(p[0], p[1]))
				return false;
			if (is_imm_value(p[2], 0) || is_imm_value(p[3], 0))
				return make_mov_imm(inst, 0), true;
			if (is_imm(p[2]) && is_imm(p[3]))
			{
				// The low half is the same for signed and unsigned factors; only the widening
				// differs. In 4 bytes 0xffffffff times 2 gives 0xfffffffe for mulu and
				// 0xfffffffffffffffe for muls.
				const uint64_t product = p[2].value * p[3].value;
				uint64_t value = product;
				if (size4)
					value = inst->opcode == DRCUML_OP_MULU ? uint32_t(product) : sext32(uint32_t(product));
				return make_mov_imm(inst, value), true;
			}
			return false;

		case DRCUML_OP_DIVU:
		case DRCUML_OP_DIVS:
		{
			if (!same_param(p[0], p[1]) || is_imm_value(p[3], 0))
				return false;
			if (is_imm_value(p[2], 0))
				return make_mov_imm(inst, 0), true;
			if (!is_imm(p[2]) || !is_imm(p[3]))
				return false;
			// A divisor that is zero in the operation's size is left to run.
			if ((p[3].value & M) == 0)
				return false;
			uint64_t value;
			if (inst->opcode == DRCUML_OP_DIVU)
				value = size4 ? uint64_t(uint32_t(p[2].value) / uint32_t(p[3].value)) : p[2].value / p[3].value;
			else if (size4)
			{
				// C++ leaves INT32_MIN / -1 undefined, and on x86 the division traps, so the
				// optimiser must not carry it out itself. Other quotients round toward zero: -7 /
				// 2 gives -3.
				const int32_t dividend = int32_t(p[2].value), divisor = int32_t(p[3].value);
				// The most negative value over -1 gives the dividend back.
				const int32_t quotient = (dividend == INT32_MIN && divisor == -1) ? dividend : dividend / divisor;
				value = uint64_t(int64_t(quotient));
			}
			else
			{
				const int64_t dividend = int64_t(p[2].value), divisor = int64_t(p[3].value);
				value = (dividend == INT64_MIN && divisor == -1) ? uint64_t(dividend) : uint64_t(dividend / divisor);
			}
			return make_mov_imm(inst, value), true;
		}

		case DRCUML_OP_AND:
			// A zero decides the result even when the other operand is a register, so this does
			// not wait for two constants.
			if (is_imm_value(p[1], 0) || is_imm_value(p[2], 0))
				return make_mov_imm(inst, 0), true;
			if (is_imm(p[1]) && is_imm(p[2]))
				return make_mov_imm(inst, p[1].value & p[2].value), true;
			if (is_imm_value(p[1], M))
				return make_mov_param(inst, p[2]), true;
			if (is_imm_value(p[2], M))
				return make_mov_param(inst, p[1]), true;
			return false;

		case DRCUML_OP_OR:
			if (is_imm_value(p[1], M) || is_imm_value(p[2], M))
				return make_mov_imm(inst, M), true;
			if (is_imm(p[1]) && is_imm(p[2]))
				return make_mov_imm(inst, p[1].value | p[2].value), true;
			if (is_imm_value(p[1], 0))
				return make_mov_param(inst, p[2]), true;
			if (is_imm_value(p[2], 0))
				return make_mov_param(inst, p[1]), true;
			return false;

		case DRCUML_OP_XOR:
			if (is_imm(p[1]) && is_imm(p[2]))
				return make_mov_imm(inst, p[1].value ^ p[2].value), true;
			if (is_imm_value(p[1], 0))
				return make_mov_param(inst, p[2]), true;
			if (!is_imm(p[1]) && is_imm_value(p[2], 0))
				return make_mov_param(inst, p[1]), true;
			return false;

		case DRCUML_OP_LZCNT:
			if (is_imm(p[1]))
				return make_mov_imm(inst, leading_zeros(p[1].value & M, size4 ? 32 : 64)), true;
			return false;

		case DRCUML_OP_BSWAP:
			if (is_imm(p[1]))
				return make_mov_imm(inst, byte_swap(p[1].value, size4 ? 4 : 8)), true;
			return false;

		case DRCUML_OP_SHL:
		case DRCUML_OP_SHR:
		case DRCUML_OP_SAR:
		case DRCUML_OP_ROL:
		case DRCUML_OP_ROR:
		{
			// A zero count leaves the value alone in all five operations. Only a literal 0 is
			// recognised: a register shifted by 32 in 4 bytes stays as written.
			if (!is_imm(p[1]) && is_imm_value(p[2], 0))
				return make_mov_param(inst, p[1]), true;
			if (!is_imm(p[1]) || !is_imm(p[2]))
				return false;
			const uint64_t v = p[1].value;
			// Counts are taken modulo the width, so 33 in 4 bytes shifts by 1; this also keeps the
			// C++ shifts below within their defined range.
			const unsigned n32 = unsigned(p[2].value & 31), n64 = unsigned(p[2].value & 63);
			uint64_t value = 0;
			switch (inst->opcode)
			{
				case DRCUML_OP_SHL: value = size4 ? uint32_t(uint32_t(v) << n32) : v << n64; break;
				case DRCUML_OP_SHR: value = size4 ? uint32_t(v) >> n32 : v >> n64; break;
				case DRCUML_OP_SAR:
					// The shift works on the signed 32-bit value and the result is widened:
					// 0x80000000 by 4 gives 0xf8000000, stored as 0xfffffffff8000000.
					value = size4 ? sext32(uint32_t(int32_t(uint32_t(v)) >> n32)) : uint64_t(int64_t(v) >> n64);
					break;
				case DRCUML_OP_ROL: value = size4 ? rotl32(uint32_t(v), n32) : rotl64(v, n64); break;
				default:            value = size4 ? rotr32(uint32_t(v), n32) : rotr64(v, n64); break;
			}
			return make_mov_imm(inst, value), true;
		}

		// addc, subb, rolc and rorc have no rule, as their results depend on a carry that is not
		// known here.
		default:
			return false;
	}
}

} // namespace

void drcuml_optimize_block(drcuml_instruction *inst, uint32_t count)
{
	// Map variables first: their values at each point depend only on the
	// mapvar instructions before it, and the flags scan below then sees the
	// immediates (getflgs may name its flags through one).
	uint32_t mapvar[DRCUML_MAPVAR_COUNT] = {};
	for (uint32_t i = 0; i < count; i++)
	{
		drcuml_instruction &cur = inst[i];
		if (cur.opcode == DRCUML_OP_MAPVAR)
		{
			// The subtraction is unsigned: a number below DRCUML_MAPVAR_M0 wraps to a huge index,
			// so one comparison checks both ends.
			const uint64_t index = cur.param[0].value - DRCUML_MAPVAR_M0;
			if (cur.param[0].type == DRCUML_PTYPE_MAPVAR && index < DRCUML_MAPVAR_COUNT)
				mapvar[index] = uint32_t(cur.param[1].value);
			continue;
		}
		// The second parameter of recover must stay a map variable, the only type its table row
		// accepts, so nothing is replaced in it.
		if (cur.opcode == DRCUML_OP_RECOVER)
			continue;
		for (unsigned pnum = 0; pnum < cur.numparams && pnum < 4; pnum++)
		{
			drcuml_parameter &param = cur.param[pnum];
			const uint64_t index = param.value - DRCUML_MAPVAR_M0;
			// The value is the one set last in list order: after m0 = 0x1000 and then m0 = 0x1004,
			// the uses between the two get 0x1000 and later ones 0x1004. A variable not yet set
			// reads as 0.
			if (param.type == DRCUML_PTYPE_MAPVAR && index < DRCUML_MAPVAR_COUNT)
				param = drcuml_parameter{ DRCUML_PTYPE_IMMEDIATE, mapvar[index] };
		}
	}
	for (uint32_t i = 0; i < count; i++)
	{
		drcuml_instruction &cur = inst[i];
		cur.flags = 0;
		const drcuml_opcode_info *info = drcuml_get_opcode_info(cur.opcode);
		if (info == nullptr)
			continue;

		uint8_t remaining = drcuml_instruction_flags(&cur, info->outflags);
		if (remaining != 0)
		{
			uint8_t needed = 0;
			// Walks forward until the flags this instruction sets have all been overwritten or the
			// block ends. Flags still unread at the end of the block count as not needed.
			for (uint32_t later = i + 1; later < count && remaining != 0; later++)
			{
				const drcuml_instruction &next = inst[later];
				const drcuml_opcode_info *nextinfo = drcuml_get_opcode_info(next.opcode);
				if (nextinfo == nullptr)
					continue;
				needed |= drcuml_instruction_flags(&next, nextinfo->inflags);
				needed |= drcuml_condition_flags(next.condition);
				// A conditional instruction may not run, so it cannot be counted on to overwrite
				// flags. Reads are collected before this, as an instruction such as addc both
				// reads and clobbers the carry.
				if (next.condition == DRCUML_COND_ALWAYS)
					remaining &= ~drcuml_instruction_flags(&next, nextinfo->modflags);
			}
			cur.flags = needed;
		}

		// For a cmp followed directly by an unconditional add, the add reads no flags and clobbers
		// them all, so flags is 0 and the cmp turns into a nop. A roland may take several rounds,
		// by way of and to mov.
		if (cur.flags == 0)
			while (simplify_once(&cur))
			{
			}
	}
}
