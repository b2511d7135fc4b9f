// rspcore.h - the RSP's state record and the routines of its vector unit.
//
// Vector registers hold eight 16-bit elements; element 0 is the most
// significant, the one at the lowest DMEM address when a register is loaded
// whole. Byte b of a register is the high byte of element b/2 for even b.
// The 16 bytes are kept in reverse order (byte b at storage position 15 - b),
// so that on this little-endian host element i is h[7 - i] and word w is
// w[3 - w].
//
// The accumulator is kept in register order too (lane j is element 7 - j),
// in two slices: accum_hm holds a lane's bits 16-47 (ACCUM_H:ACCUM_M) as one
// 32-bit word, accum_l its bits 0-15 (ACCUM_L).
//
// DMEM is 4096 bytes kept as 1024 native 32-bit words of big-endian data:
// RSP byte a lives at storage byte (a AND 0xFFF) XOR 3.
//
// The vector routines take the state and decode the op word from its op
// field, right beside the registers. A guest program can reach every form:
// the few forms the chip leaves undefined do nothing, or what the chip
// does, and are logged once per address.
#pragma once

#include "emu/cpu/drcuml.h"

#include <cstdint>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the RSP register layout assumes a little-endian host"
#endif

class running_device;
struct _address_space;
typedef struct _address_space address_space;

union rsp_vreg
{
	uint8_t b[16];
	uint16_t h[8];
	uint32_t w[4];
	uint64_t d[2];
};

struct rsp_config
{
	uint32_t (*dp_reg_r)(running_device *device, int reg, uint32_t mask);
	void (*dp_reg_w)(running_device *device, int reg, uint32_t data, uint32_t mask);
	uint32_t (*sp_reg_r)(running_device *device, int reg, uint32_t mask);
	void (*sp_reg_w)(running_device *device, int reg, uint32_t data, uint32_t mask);
	void (*sp_set_status)(running_device *device, uint32_t status);
};

struct drcfe_state;

struct rsp_drc_state
{
	drc_cache *cache;      // the code cache
	drcuml_state *drcuml;  // the UML state
	drcfe_state *drcfe;    // the front end
	uint32_t options;      // bit 0: strict code verification
	uint8_t flush_pending; // rebuild the code cache at the next execute
	uint8_t executing;     // inside generated code
	int32_t icount_stash;  // the slice's cycles set aside while the code exits for a flush
	uint32_t compiled[32]; // a bit for each IMEM word that compiled code was made from
	uint32_t jump_target;  // a register jump's destination, taken before its delay slot
	uint64_t numcycles;
	uint32_t arg0; // the arguments of the COP0 and fallback routines
	uint32_t arg1;
	uint64_t arg64;
	drcuml_parameter regmap[34]; // scalar register operands: 0 the immediate 0, then r[1..33]
	drcuml_codehandle *entry, *nocode, *out_of_cycles;
	drcuml_codehandle *read8, *write8, *read16, *write16, *read32, *write32;
	uint8_t *dmem;
	uint8_t *codedmem; // dmem as the code cache was last rebuilt: generated code uses it
	uint8_t *imem; // recorded only: instructions come through the program space
};

struct rsp_state
{
	const rsp_config *config;
	uint32_t pc;
	uint32_t op; // the op word of the vector routine being called
	uint32_t r[35];
	alignas(16) rsp_vreg v[32];
	uint16_t flag[4];
	uint32_t sr;
	uint32_t step_count;
	alignas(16) int32_t accum_hm[8];
	alignas(16) uint16_t accum_l[8];
	uint32_t rsq_result;
	uint32_t rsq_high;
	uint32_t rcp_result;
	uint32_t rcp_high;
	uint32_t ppc;
	uint32_t nextpc;
	int (*irq_callback)(running_device *device, int line);
	running_device *device;
	address_space *program;
	int32_t icount;
	rsp_drc_state *drc;
	uint32_t logged[32]; // instruction addresses (word index) already logged
};

// element_select[e][i]: the element of vt that lane i reads under selector e.
extern const uint8_t rsp_element_select[16][8];

// Clears the record, records the links and sets sr to 1 (halted).
void rsp_init_state(rsp_state *rsp, const rsp_config *config, running_device *device, address_space *program,
                    rsp_drc_state *drc);

/* ----- register and DMEM layout ----- */

inline uint16_t rsp_elem(const rsp_state *rsp, int reg, int i)
{
	return rsp->v[reg].h[7 - i];
}
inline void rsp_set_elem(rsp_state *rsp, int reg, int i, uint16_t value)
{
	rsp->v[reg].h[7 - i] = value;
}
inline uint8_t rsp_byte(const rsp_state *rsp, int reg, int b)
{
	return rsp->v[reg].b[15 - b];
}
inline void rsp_set_byte(rsp_state *rsp, int reg, int b, uint8_t value)
{
	rsp->v[reg].b[15 - b] = value;
}
inline uint8_t rsp_dmem_r8(const rsp_state *rsp, uint32_t a)
{
	return rsp->drc->dmem[(a & 0xfff) ^ 3];
}
inline void rsp_dmem_w8(rsp_state *rsp, uint32_t a, uint8_t value)
{
	rsp->drc->dmem[(a & 0xfff) ^ 3] = value;
}
// The accumulator slices of a lane, and the whole of it sign-extended.
inline uint16_t rsp_accum_h(const rsp_state *rsp, int i)
{
	return uint16_t(uint32_t(rsp->accum_hm[7 - i]) >> 16);
}
inline uint16_t rsp_accum_m(const rsp_state *rsp, int i)
{
	return uint16_t(rsp->accum_hm[7 - i]);
}
inline uint16_t rsp_accum_l(const rsp_state *rsp, int i)
{
	return rsp->accum_l[7 - i];
}
inline int64_t rsp_accum(const rsp_state *rsp, int i)
{
	return int64_t(rsp->accum_hm[7 - i]) * 65536 + rsp->accum_l[7 - i];
}
// Bits 0-47 of value.
inline void rsp_set_accum(rsp_state *rsp, int i, int64_t value)
{
	rsp->accum_hm[7 - i] = int32_t(uint32_t(uint64_t(value) >> 16));
	rsp->accum_l[7 - i] = uint16_t(value);
}

typedef void (*rsp_cfunc)(rsp_state *rsp);

/* ----- vector loads and stores (LWC2 and SWC2 sub-opcodes 0-11) ----- */

void cfunc_lbv(rsp_state *rsp);
void cfunc_lsv(rsp_state *rsp);
void cfunc_llv(rsp_state *rsp);
void cfunc_ldv(rsp_state *rsp);
void cfunc_lqv(rsp_state *rsp);
void cfunc_lrv(rsp_state *rsp);
void cfunc_lpv(rsp_state *rsp);
void cfunc_luv(rsp_state *rsp);
void cfunc_lhv(rsp_state *rsp);
void cfunc_lfv(rsp_state *rsp);
void cfunc_lwv(rsp_state *rsp);
void cfunc_ltv(rsp_state *rsp);
void cfunc_sbv(rsp_state *rsp);
void cfunc_ssv(rsp_state *rsp);
void cfunc_slv(rsp_state *rsp);
void cfunc_sdv(rsp_state *rsp);
void cfunc_sqv(rsp_state *rsp);
void cfunc_srv(rsp_state *rsp);
void cfunc_spv(rsp_state *rsp);
void cfunc_suv(rsp_state *rsp);
void cfunc_shv(rsp_state *rsp);
void cfunc_sfv(rsp_state *rsp);
void cfunc_swv(rsp_state *rsp);
void cfunc_stv(rsp_state *rsp);

/* ----- moves and the reciprocal unit ----- */

void cfunc_mfc2(rsp_state *rsp);
void cfunc_mtc2(rsp_state *rsp);
void cfunc_cfc2(rsp_state *rsp);
void cfunc_ctc2(rsp_state *rsp);
void cfunc_vmov(rsp_state *rsp);
void cfunc_vrcp(rsp_state *rsp);
void cfunc_vrcpl(rsp_state *rsp);
void cfunc_vrcph(rsp_state *rsp);
void cfunc_vrsql(rsp_state *rsp);
void cfunc_vrsqh(rsp_state *rsp);
void cfunc_vsaw(rsp_state *rsp);

/* ----- multiplies, add and subtract, compares and clips, logic ----- */

void cfunc_vmulf(rsp_state *rsp);
void cfunc_vmulu(rsp_state *rsp);
void cfunc_vmudl(rsp_state *rsp);
void cfunc_vmudm(rsp_state *rsp);
void cfunc_vmudn(rsp_state *rsp);
void cfunc_vmudh(rsp_state *rsp);
void cfunc_vmacf(rsp_state *rsp);
void cfunc_vmacu(rsp_state *rsp);
void cfunc_vmadl(rsp_state *rsp);
void cfunc_vmadm(rsp_state *rsp);
void cfunc_vmadn(rsp_state *rsp);
void cfunc_vmadh(rsp_state *rsp);
void cfunc_vadd(rsp_state *rsp);
void cfunc_vsub(rsp_state *rsp);
void cfunc_vabs(rsp_state *rsp);
void cfunc_vaddc(rsp_state *rsp);
void cfunc_vsubc(rsp_state *rsp);
void cfunc_vlt(rsp_state *rsp);
void cfunc_veq(rsp_state *rsp);
void cfunc_vne(rsp_state *rsp);
void cfunc_vge(rsp_state *rsp);
void cfunc_vcl(rsp_state *rsp);
void cfunc_vch(rsp_state *rsp);
void cfunc_vcr(rsp_state *rsp);
void cfunc_vmrg(rsp_state *rsp);
void cfunc_vand(rsp_state *rsp);
void cfunc_vnand(rsp_state *rsp);
void cfunc_vor(rsp_state *rsp);
void cfunc_vnor(rsp_state *rsp);
void cfunc_vxor(rsp_state *rsp);
void cfunc_vnxor(rsp_state *rsp);

// A COP2 function without an instruction: logged once per address, and
// nothing changes.
void cfunc_unknown_opcode(rsp_state *rsp);
// SWC2 sub-opcodes 12-31: the same, and nothing is stored.
void cfunc_unknown_swc2(rsp_state *rsp);
// Any other word without an instruction (LWC2 12-31 among them): logged
// once per address as "PC=%08X: Unimplemented op %08X (%02X,%02X)\n", and
// nothing changes.
void cfunc_unimplemented(rsp_state *rsp);

// The text, formatted, goes to the error log the first time the instruction
// at ppc reaches it.
void rsp_log_once(rsp_state *rsp, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Whether a routine can log or fail, and so reads ppc to name the
// instruction: the arithmetic, the moves and most loads and stores never do.
bool rsp_cfunc_reports(rsp_cfunc f);
// Whether a routine is plain: it never reports or throws and uses no
// floating point (all of the quiet ones but vrsql).
bool rsp_cfunc_plain(rsp_cfunc f);

// Whether this host runs the vector routines (they need SSE4.1).
bool rsp_vector_host_supported();

// The routine of a COP2 vector function code (0-63) and of an LWC2 or SWC2
// sub-opcode (0-31); unknown ones give cfunc_unknown_opcode, or null for
// loads and stores past 11.
rsp_cfunc rsp_vector_function(int function);
rsp_cfunc rsp_lwc2_function(int subop);
rsp_cfunc rsp_swc2_function(int subop);
