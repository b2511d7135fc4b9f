// ppcdrcint.h - private state of the PowerPC recompiler, shared by the
// frame (ppcdrc.cpp) and the instruction translators (ppcdrcgen.cpp).
#pragma once

#include "emu/cpu/drcfe.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/powerpc/ppccom.h"

#include <cstdint>
#include <initializer_list>

#define PPCDRC_STRICT_VERIFY  0x01
#define PPCDRC_EXACT_SINGLES  0x04

// Results of a run of generated code.
enum
{
	EXECUTE_OUT_OF_CYCLES = 0,
	EXECUTE_MISSING_CODE = 1,
	EXECUTE_UNMAPPED_CODE = 2,
	EXECUTE_RESET_CACHE = 3
};

// Exception numbers (vector = number x 0x100).
enum
{
	EXCEPTION_RESET = 1, EXCEPTION_MACHCHECK, EXCEPTION_DSI, EXCEPTION_ISI, EXCEPTION_EI, EXCEPTION_ALIGN,
	EXCEPTION_PROGRAM, EXCEPTION_NOFPU, EXCEPTION_DECREMENT, EXCEPTION_SYSCALL = 12, EXCEPTION_TRACE,
	EXCEPTION_FPASSIST, EXCEPTION_ITLBMISS = 16, EXCEPTION_DTLBMISSL, EXCEPTION_DTLBMISSS, EXCEPTION_COUNT
};

// A UML operand.
typedef drcuml_parameter uml_param;
inline uml_param uimm(uint64_t v) { return { DRCUML_PTYPE_IMMEDIATE, v }; }
inline uml_param ureg(int n) { return { DRCUML_PTYPE_INT_REGISTER, uint64_t(DRCUML_REG_I0 + n) }; }
inline uml_param ufreg(int n) { return { DRCUML_PTYPE_FLOAT_REGISTER, uint64_t(DRCUML_REG_F0 + n) }; }
inline uml_param umem(const void *p) { return { DRCUML_PTYPE_MEMORY, uint64_t(uintptr_t(p)) }; }
inline uml_param umvar(int n) { return { DRCUML_PTYPE_MAPVAR, uint64_t(DRCUML_MAPVAR_M0 + n) }; }

// Appends one instruction (4-byte form unless size is 8).
void uml_emit(drcuml_block *block, uint32_t op, std::initializer_list<uml_param> params,
              uint8_t cond = DRCUML_COND_ALWAYS, uint8_t size = 4);

struct ppc_fastram
{
	uint32_t start;
	uint32_t end;
	uint8_t  readonly;
	void *   base;
};

struct ppc_hotspot
{
	uint32_t pc;
	uint32_t opcode;
	uint32_t cycles;
};

enum { MEM_READ8, MEM_WRITE8, MEM_READ16MASK, MEM_READ16, MEM_WRITE16MASK, MEM_WRITE16, MEM_READ32MASK,
       MEM_READ32ALIGN, MEM_READ32, MEM_WRITE32MASK, MEM_WRITE32ALIGN, MEM_WRITE32, MEM_READ64MASK, MEM_READ64,
       MEM_WRITE64MASK, MEM_WRITE64, MEM_COUNT };

struct ppcdrc_state;

// True when the debugger hooks every instruction.
bool ppcdrc_debugging(const powerpc_state *ppc);
// The access of the address in i0 to a fast RAM region: a read into i0, a
// write of i1 (masked: of i1 under the mask in i2, through i3); on to label
// skip, with i0 as it was, when the address is outside the region.
void generate_fastram_access(drcuml_block *block, const ppc_fastram &f, int size, bool iswrite, bool ismasked,
                             bool bus64, uint32_t skip);
// The region a mode's aligned access of this direction tries first, where
// the accessor tries it before anything else changes the address (no
// translation, byte swizzle or 4xx address mask); null where there is none.
const ppc_fastram *fastram_first_region(const powerpc_state *ppc, const ppcdrc_state *drc, int mode, bool iswrite);

// Code cache size of each core started from now on (tests make it small).
extern size_t ppcdrc_cache_bytes;

struct ppcdrc_state
{
	drc_cache *     cache;
	drcuml_state *  drcuml;
	drcfe_state *   drcfe;
	uint32_t        drcoptions;
	uint32_t        mode;
	uint32_t        arg0;
	uint32_t        arg1;
	uint32_t        updateaddr;
	uint32_t        swcount;
	uint32_t        tempaddr;
	uint64_t        tempdata;
	double          fp0;
	uint8_t         fpmode[4];
	uint8_t         sz_cr_table[32];
	uint8_t         cmp_cr_table[32];
	uint8_t         cmpl_cr_table[32];
	uint8_t         fcmp_cr_table[32];
	const uint8_t * mode_table;      // the mode by MSR bits 0, 3, 4 and 14
	uint8_t         cache_dirty;
	uint32_t        isi_status;      // SRR1 status bits of the next ISI
	uml_param       regmap[32];

	drcuml_codehandle *entry;
	drcuml_codehandle *nocode;
	drcuml_codehandle *out_of_cycles;
	drcuml_codehandle *tlb_mismatch;
	drcuml_codehandle *swap_tgpr;
	drcuml_codehandle *lsw[8][32];
	drcuml_codehandle *stsw[8][32];
	drcuml_codehandle *mem[MEM_COUNT][8];
	drcuml_codehandle *exception[EXCEPTION_COUNT];
	drcuml_codehandle *exception_norecover[EXCEPTION_COUNT];

	uint32_t        fastram_select;
	ppc_fastram     fastram[4];
	uint32_t        hotspot_select;
	ppc_hotspot     hotspot[16];
};

struct compiler_state
{
	uint32_t cycles;
	uint8_t  checkints;
	uint32_t labelnum;
	// Sequences of the block compiled elsewhere already become a hashjmp
	// there (unless the block replaces its own first sequence's code).
	bool     stubs;
	uint32_t startpc;
};

inline ppcdrc_state *ppcdrc_get(powerpc_state *ppc) { return static_cast<ppcdrc_state *>(ppc->drcdata); }

// Generators shared by the frame and the translators.
// Chooses the model's table of modes by MSR, and the code that recomputes
// the mode from the MSR.
void ppcdrc_init_mode_table(powerpc_state *ppc);
uint32_t ppcdrc_mode_of(powerpc_state *ppc);   // the mode the MSR gives
void generate_update_mode(powerpc_state *ppc, drcuml_block *block);
// The same right after an exception entry has written the MSR.
void generate_exception_mode(powerpc_state *ppc, drcuml_block *block);
void generate_update_cycles(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler, uml_param param);
// An exception the instruction always raises where it stands (program or
// system call): the return pc and the cycles so far go in directly, so the
// entry needs no look-up of the map variables. The param is GETEXP's.
void generate_exception_here(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler, int number,
                             uint32_t pc, uint32_t param);
// The exception entry with the return pc and the cycles as given; status is
// the program exception's status word, or null to take it from GETEXP. A
// guess_label other than NO_GUESS lets the 4xx jump straight to the vector
// that EVPR and the MSR give at compile time, the label taking the others.
constexpr uint32_t NO_GUESS = 0xffffffff;
void generate_exception_entry(powerpc_state *ppc, drcuml_block *block, int number, uml_param pc, uml_param cycles,
                              const uint32_t *status, uint32_t guess_label);
bool generate_instruction(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler,
                          const opcode_desc *desc);
void cfunc_unimplemented(void *param);
