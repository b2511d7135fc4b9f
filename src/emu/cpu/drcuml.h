// drcuml.h - the universal machine language of the recompilers.
//
// A recompiling core appends UML instructions to a block; closing the block
// runs one optimisation pass (the flags each instruction must produce, map
// variables folded to immediates, simplification of instructions whose flags
// nobody reads) and hands the result to the selected back end. The state
// also keeps named code handles, which survive cache flushes, and symbols
// naming host memory for the log.
//
// A back end that runs out of cache space calls drcuml_block_abort, which
// throws drcuml_block_abort_error to the caller of drcuml_block_end; the
// core then flushes with drcuml_reset and compiles again.
#pragma once

#include "emu/cpu/drccache.h"

#include <cstdint>
#include <exception>
#include <initializer_list>

class running_device;

/* ----- opcodes ----- */

enum drcuml_opcode : uint32_t
{
	DRCUML_OP_INVALID = 0,
	// compile-time
	DRCUML_OP_HANDLE, DRCUML_OP_HASH, DRCUML_OP_LABEL, DRCUML_OP_COMMENT, DRCUML_OP_MAPVAR,        // 0x01
	// control
	DRCUML_OP_NOP, DRCUML_OP_DEBUG, DRCUML_OP_EXIT, DRCUML_OP_HASHJMP, DRCUML_OP_JMP,              // 0x06
	DRCUML_OP_EXH, DRCUML_OP_CALLH, DRCUML_OP_RET, DRCUML_OP_CALLC, DRCUML_OP_RECOVER,             // 0x0b
	// machine state
	DRCUML_OP_SETFMOD, DRCUML_OP_GETFMOD, DRCUML_OP_GETEXP, DRCUML_OP_GETFLGS, DRCUML_OP_SAVE,     // 0x10
	DRCUML_OP_RESTORE,                                                                             // 0x15
	// integer
	DRCUML_OP_LOAD, DRCUML_OP_LOADS, DRCUML_OP_STORE, DRCUML_OP_READ, DRCUML_OP_READM,             // 0x16
	DRCUML_OP_WRITE, DRCUML_OP_WRITEM, DRCUML_OP_CARRY, DRCUML_OP_SET, DRCUML_OP_MOV,              // 0x1b
	DRCUML_OP_SEXT, DRCUML_OP_ROLAND, DRCUML_OP_ROLINS, DRCUML_OP_ADD, DRCUML_OP_ADDC,             // 0x20
	DRCUML_OP_SUB, DRCUML_OP_SUBB, DRCUML_OP_CMP, DRCUML_OP_MULU, DRCUML_OP_MULS,                  // 0x25
	DRCUML_OP_DIVU, DRCUML_OP_DIVS, DRCUML_OP_AND, DRCUML_OP_TEST, DRCUML_OP_OR,                   // 0x2a
	DRCUML_OP_XOR, DRCUML_OP_LZCNT, DRCUML_OP_BSWAP, DRCUML_OP_SHL, DRCUML_OP_SHR,                 // 0x2f
	DRCUML_OP_SAR, DRCUML_OP_ROL, DRCUML_OP_ROLC, DRCUML_OP_ROR, DRCUML_OP_RORC,                   // 0x34
	// float
	DRCUML_OP_FLOAD, DRCUML_OP_FSTORE, DRCUML_OP_FREAD, DRCUML_OP_FWRITE, DRCUML_OP_FMOV,          // 0x39
	DRCUML_OP_FTOINT, DRCUML_OP_FFRINT, DRCUML_OP_FFRFLT, DRCUML_OP_FRNDS, DRCUML_OP_FADD,         // 0x3e
	DRCUML_OP_FSUB, DRCUML_OP_FCMP, DRCUML_OP_FMUL, DRCUML_OP_FDIV, DRCUML_OP_FNEG,                // 0x43
	DRCUML_OP_FABS, DRCUML_OP_FSQRT, DRCUML_OP_FRECIP, DRCUML_OP_FRSQRT,                           // 0x48
	DRCUML_OP_MAX
};
static_assert(DRCUML_OP_RESTORE == 0x15 && DRCUML_OP_RORC == 0x38 && DRCUML_OP_FRSQRT == 0x4b, "opcode numbers");

/* ----- parameters ----- */

enum drcuml_ptype : uint32_t
{
	DRCUML_PTYPE_NONE = 0,
	DRCUML_PTYPE_IMMEDIATE,
	DRCUML_PTYPE_INT_REGISTER,
	DRCUML_PTYPE_FLOAT_REGISTER,
	DRCUML_PTYPE_MAPVAR,
	DRCUML_PTYPE_MEMORY,
	DRCUML_PTYPE_MAX
};

#define DRCUML_REG_I0   0x400
#define DRCUML_REG_F0   0x800
#define DRCUML_MAPVAR_M0 0xc00
#define DRCUML_REG_COUNT 10
#define DRCUML_MAPVAR_COUNT 10

// Condition flags.
enum : uint8_t
{
	DRCUML_FLAG_C = 0x01,
	DRCUML_FLAG_V = 0x02,
	DRCUML_FLAG_Z = 0x04,
	DRCUML_FLAG_S = 0x08,
	DRCUML_FLAG_U = 0x10,
	DRCUML_FLAGS_ALL = 0x1f
};

// Conditions: 0 is unconditional; the low four bits select the entry.
enum : uint8_t
{
	DRCUML_COND_ALWAYS = 0,
	DRCUML_COND_Z = 0x80, DRCUML_COND_NZ, DRCUML_COND_S, DRCUML_COND_NS,
	DRCUML_COND_C, DRCUML_COND_NC, DRCUML_COND_V, DRCUML_COND_NV,
	DRCUML_COND_U, DRCUML_COND_NU, DRCUML_COND_A, DRCUML_COND_BE,
	DRCUML_COND_G, DRCUML_COND_LE, DRCUML_COND_L, DRCUML_COND_GE
};
#define DRCUML_COND_E  DRCUML_COND_Z
#define DRCUML_COND_NE DRCUML_COND_NZ
#define DRCUML_COND_B  DRCUML_COND_C
#define DRCUML_COND_AE DRCUML_COND_NC

// Special immediates.
enum { DRCUML_SIZE_BYTE, DRCUML_SIZE_WORD, DRCUML_SIZE_DWORD, DRCUML_SIZE_QWORD };
enum { DRCUML_SPACE_PROGRAM, DRCUML_SPACE_DATA, DRCUML_SPACE_IO };
enum { DRCUML_FMOD_TRUNC, DRCUML_FMOD_ROUND, DRCUML_FMOD_CEIL, DRCUML_FMOD_FLOOR, DRCUML_FMOD_DEFAULT };

struct drcuml_parameter
{
	uint32_t type;
	uint64_t value;
};

struct drcuml_instruction
{
	uint32_t         opcode;
	uint8_t          condition;
	uint8_t          flags;       // flags later instructions need; set by drcuml_block_end
	uint8_t          size;        // 4 or 8
	uint8_t          numparams;
	drcuml_parameter param[4];
};
typedef drcuml_instruction _drcuml_instruction;

/* ----- opcode information ----- */

// Parameter directions.
enum { DRCUML_PARAM_UNUSED, DRCUML_PARAM_IN, DRCUML_PARAM_OUT, DRCUML_PARAM_INOUT };
// Parameter sizes past the fixed codes 0-3.
#define DRCUML_PSIZE_OP  0x80        // the instruction's size
#define DRCUML_PSIZE_P(n) (0x81 + (n)) // 1 << the low two bits of parameter n's value
// Kinds: bit (1 << type) per allowed type, a special kind in bits 12-15.
#define DRCUML_PKIND_SPECIAL(n) ((n) << 12)
enum
{
	DRCUML_SPECIAL_IMM_SIZE = 8, DRCUML_SPECIAL_IMM_SIZESCALE, DRCUML_SPECIAL_IMM_SPACE,
	DRCUML_SPECIAL_IMM_SPACESIZE, DRCUML_SPECIAL_IMM_ROUNDING, DRCUML_SPECIAL_IMM_LABEL
};
enum
{
	DRCUML_SPECIAL_MEM_POINTER = 1, DRCUML_SPECIAL_MEM_STATE, DRCUML_SPECIAL_MEM_STRING,
	DRCUML_SPECIAL_MEM_HOSTFUNC, DRCUML_SPECIAL_MEM_HANDLE
};
// A flags field with bit 7 set names parameter (low bits - 1), whose value's
// low five bits are the flags.
#define DRCUML_FLAGS_FROM_PARAM(n) (0x80 | ((n) + 1))

struct drcuml_parameter_info
{
	uint8_t  output;     // DRCUML_PARAM_*
	uint8_t  size;
	uint16_t typemask;
};

struct drcuml_opcode_info
{
	uint32_t              opcode;
	const char *          mnemonic;
	uint8_t               sizes;        // 4, 8 or 0x0c
	uint8_t               condition;    // 1 when it may be conditional
	uint8_t               inflags;      // flags read
	uint8_t               outflags;     // flags set with a defined value
	uint8_t               modflags;     // flags clobbered
	drcuml_parameter_info param[4];
};

// The row of an opcode, or null for one without a row.
const drcuml_opcode_info *drcuml_get_opcode_info(uint32_t opcode);
// The flags a condition reads (0 for unconditional).
uint8_t drcuml_condition_flags(uint8_t condition);
// The flags an instruction reads, sets or clobbers, with parameter-named
// entries resolved from the instruction.
uint8_t drcuml_instruction_flags(const drcuml_instruction *inst, uint8_t field);

/* ----- back ends ----- */

struct drcuml_state;
struct drcuml_block;
struct drcuml_codehandle;
typedef drcuml_block _drcuml_block;

struct drcbe_info
{
	uint8_t direct_iregs;   // integer registers kept in host registers
	uint8_t direct_fregs;
};

typedef void *(*drcbe_alloc_func)(drcuml_state *drcuml, drc_cache *cache, running_device *device, uint32_t flags,
                                  int modes, int addrbits, int ignorebits);
typedef void (*drcbe_free_func)(void *state);
typedef void (*drcbe_reset_func)(void *state);
typedef int (*drcbe_execute_func)(void *state, drcuml_codehandle *entry);
typedef void (*drcbe_generate_func)(void *state, drcuml_block *block, const drcuml_instruction *instlist,
                                    uint32_t numinst);
typedef int (*drcbe_hash_exists)(void *state, uint32_t mode, uint32_t pc);
typedef void (*drcbe_get_info)(void *state, drcbe_info *info);

struct drcbe_interface
{
	drcbe_alloc_func    be_alloc;
	drcbe_free_func     be_free;
	drcbe_reset_func    be_reset;
	drcbe_execute_func  be_execute;
	drcbe_generate_func be_generate;
	drcbe_hash_exists   be_hash_exists;
	drcbe_get_info      be_get_info;
};

/* ----- state, blocks, handles ----- */

// Options of drcuml_alloc.
#define DRCUML_OPTION_USE_C    0x01   // the portable back end
#define DRCUML_OPTION_LOG_UML  0x02   // the UML log "drcuml.asm"
#define DRCUML_OPTION_LOG_NATIVE 0x04 // the native back end's code log

struct drcuml_symbol
{
	drcuml_symbol *next;
	void *         base;
	uint32_t       length;
	char           name[1];   // the text, stored in the record
};

// Host routines a state can declare plain (drcuml_callc_plain).
#define DRCUML_MAX_PLAIN_CALLS 128

struct drcuml_state
{
	running_device *        device;
	drc_cache *             cache;
	drcuml_block *          blocklist;
	const drcbe_interface * beintf;
	void *                  bestate;
	drcuml_codehandle *     handlelist;
	void *                  umllog;
	drcuml_symbol *         symlist;
	drcuml_symbol **        symtailptr;
	const void *            plaincalls[DRCUML_MAX_PLAIN_CALLS]; // see drcuml_callc_plain
	uint32_t                plaincount;
};

struct drcuml_block
{
	drcuml_state *       drcuml;
	drcuml_block *       next;
	drcuml_instruction * inst;
	uint8_t              inuse;
	uint32_t             maxinst;
	uint32_t             nextinst;
};

struct drcuml_codehandle
{
	void *             code;
	const char *       string;
	drcuml_codehandle *next;
	drcuml_state *     drcuml;
};

// Thrown by drcuml_block_abort to the code that closes the block.
class drcuml_block_abort_error : public std::exception
{
public:
	explicit drcuml_block_abort_error(drcuml_block *block) : m_block(block) {}
	const char *what() const noexcept override { return "drcuml block aborted"; }
	drcuml_block *block() const { return m_block; }

private:
	drcuml_block *m_block;
};

// The back end the options and the cache select, or the forced one: the
// native one where the host runs it and the cache is executable, unless
// option 0x01 asks for the portable one (which also serves every other case).
// DRCUML_NATIVE_BY_DEFAULT 0 keeps the portable one as the default.
#define DRCUML_NATIVE_BY_DEFAULT 1
const drcbe_interface *drcuml_select_backend(uint32_t flags, const drc_cache *cache);

// For tests and benches only: every later drcuml_alloc uses this back end
// whatever its options; null selects by the options again.
void drcuml_force_backend(const drcbe_interface *backend);

// A state on the back end option 0x01 selects; null when the cache has no
// room, no back end is available or the back end fails.
drcuml_state *drcuml_alloc(running_device *device, drc_cache *cache, uint32_t flags, int modes, int addrbits,
                           int ignorebits);
// The same on the given back end.
drcuml_state *drcuml_alloc_backend(const drcbe_interface *backend, running_device *device, drc_cache *cache,
                                   uint32_t flags, int modes, int addrbits, int ignorebits);
void drcuml_free(drcuml_state *drcuml);
void drcuml_reset(drcuml_state *drcuml);
int drcuml_execute(drcuml_state *drcuml, drcuml_codehandle *entry);
int drcuml_hash_exists(drcuml_state *drcuml, uint32_t mode, uint32_t pc);
void drcuml_get_backend_info(drcuml_state *drcuml, drcbe_info *info);

drcuml_block *drcuml_block_begin(drcuml_state *drcuml, uint32_t maxinst);
void drcuml_block_append_0(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition);
void drcuml_block_append_1(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value);
void drcuml_block_append_2(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value, uint32_t p1type, uint64_t p1value);
void drcuml_block_append_3(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value, uint32_t p1type, uint64_t p1value, uint32_t p2type, uint64_t p2value);
void drcuml_block_append_4(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition, uint32_t p0type,
                           uint64_t p0value, uint32_t p1type, uint64_t p1value, uint32_t p2type, uint64_t p2value,
                           uint32_t p3type, uint64_t p3value);
// The same with the parameters as a list (at most four; more are a fault of
// the caller and are not appended).
void drcuml_block_append(drcuml_block *block, uint32_t op, uint8_t size, uint8_t condition,
                         std::initializer_list<drcuml_parameter> params);
// A comment formatted into 512 characters (longer text is cut), kept in
// temporary cache memory; dropped when the cache has none left.
void drcuml_add_comment(drcuml_block *block, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Optimises the block and hands it to the back end; passes on the back end's
// drcuml_block_abort_error.
void drcuml_block_end(drcuml_block *block);
// Marks the block unused and throws drcuml_block_abort_error.
[[noreturn]] void drcuml_block_abort(drcuml_block *block);

// The optimisation pass of drcuml_block_end alone.
void drcuml_optimize_block(drcuml_instruction *inst, uint32_t count);

drcuml_codehandle *drcuml_handle_alloc(drcuml_state *drcuml, const char *name);
inline void drcuml_handle_set_codeptr(drcuml_codehandle *handle, void *code) { handle->code = code; }
inline void *drcuml_handle_codeptr(const drcuml_codehandle *handle) { return handle->code; }
inline void **drcuml_handle_codeptr_addr(drcuml_codehandle *handle) { return &handle->code; }
inline const char *drcuml_handle_name(const drcuml_codehandle *handle) { return handle->string; }

// A callc routine declared plain never throws and leaves the floating-point
// environment alone: the native back end calls it straight, without the
// shim that catches exceptions and switches rounding modes. Past
// DRCUML_MAX_PLAIN_CALLS a declaration is dropped (the routine still works,
// through the shim).
void drcuml_callc_plain(drcuml_state *drcuml, const void *func);
bool drcuml_callc_is_plain(const drcuml_state *drcuml, const void *func);

void drcuml_symbol_add(drcuml_state *drcuml, void *base, uint32_t length, const char *name);
// With offset: the first symbol holding the address, and the offset into
// it; without: the first symbol holding it whose base is the address.
const char *drcuml_symbol_find(drcuml_state *drcuml, void *base, uint32_t *offset);
