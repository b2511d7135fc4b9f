// sh2.h - the Hitachi SH-1/SH-2 core: state record, on-chip peripherals
// (interrupt controller, division unit, free-running timer, DMA) and the
// register area 0xFFFFFE00-0xFFFFFFFF, mirrored through 0xE0000000 and up.
//
// Program space (0): 32 address bits, 32 data bits, big-endian. The device's
// token holds a pointer to the sh2_state.
//
// Input lines 0-16 (level n = line n), 32 the NMI (edge on any change to a
// non-zero level).
#pragma once

#include "emu/cpu/drcuml.h"
#include "emu/cpu/shdma.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_device;
struct drc_cache;
struct drcfe_state;

// Static configuration: the slave flag (BCR1 bit 15) and the DMA data hook.
typedef uint32_t (*sh2_dma_hook)(uint32_t src, uint32_t dst, uint32_t data, int size);
typedef void (*sh2_ftcsr_hook)(uint32_t value);

struct sh2_config
{
	int          is_slave;
	sh2_dma_hook dma_hook;
};

constexpr int SH2_NMI_LINE = 32;
constexpr uint32_t SH2_ONCHIP_WORDS = 128;

struct sh2_state;
using sh2_dma_channel = sh_dma_channel<sh2_state>;

struct sh2_state
{
	uint32_t prev_pc, pc, pr, sr, gbr, vbr, mach, macl;
	uint32_t r[16];
	uint32_t ea;
	uint32_t pending_lines;
	uint32_t nmi_pending;
	int32_t  fast_irq_level;
	uint32_t exception_target;
	uint32_t exception_sr;
	uint32_t jump_destination;
	int32_t  pcflush_count;
	uint32_t pcflush[16];
	int8_t   line_state[17];
	cpu_irq_callback irq_ack_callback;
	running_device * device;
	address_space *  program;
	address_space *  internal_space;
	uint32_t *       onchip_regs;
	int8_t   nmi_state;
	uint16_t frc, ocra, ocrb, icr;
	uint64_t frc_sync_cycles;
	int32_t  capture_input;
	int32_t  onchip_irq_level;
	int32_t  onchip_irq_vector;
	emu_timer *frt_timer;
	sh2_dma_channel dma[2];
	// the transfer under way on each channel: its addresses, the units still
	// to move and its CHCR
	uint32_t dma_source[2], dma_destination[2], dma_left[2], dma_chcr[2];
	log_once said;                // the FRT's and DMA's log lines
	int32_t  slave_mode;
	int32_t  cpu_model;           // 1 SH-2, 0 SH-1
	sh2_dma_hook   dma_data_hook;
	sh2_ftcsr_hook ftcsr_read_hook;
	// recompiler
	drc_cache *     cache;
	drcuml_state *  drcuml;
	drcfe_state *   drcfe;
	uint32_t        options;
	int32_t         icount;
	int32_t         cache_dirty;
	uint32_t        helper_opcode;
	drcuml_parameter regmap[18];  // where R0-R15, SR and GBR live in the block being compiled
	int32_t         block_iregs;  // UML registers a block may keep guest registers in
	int32_t         skip_by_move; // BT/BF over one instruction as moves on T (see sh2drcgen.cpp)
	uint32_t        block_room;   // UML instructions a block is given (tests give less to reach the cut)
	drcuml_codehandle *entry, *nocode, *out_of_cycles;
	drcuml_codehandle *read8, *write8, *read16, *write16, *read32, *write32;   // write32: also the interrupt entry's pushes
	uint32_t        illegal_logged;   // bit 0: a general illegal instruction logged, bit 1: one in a slot
	log_once        unmapped_said[2]; // the on-chip words whose unmapped writes were logged since the reset, 64 to an entry
};

inline sh2_state *sh2_get_state(running_device *device)
{
	return *static_cast<sh2_state **>(cpu_get_context(device));
}

// Timers, register file, configuration and save items; once per device.
void sh2_onchip_init(sh2_state *s, running_device *device, cpu_irq_callback irq_ack_callback);
// What a reset clears: registers, interrupt inputs, FRT and DMA state and the
// register file; the FRT timer is disarmed and a transfer under way dropped.
// SR = 0xF0.
void sh2_onchip_reset(sh2_state *s);
// After a state load: re-arms the FRT from its registers (a transfer under
// way goes on from its own saved job).
void sh2_onchip_postload(sh2_state *s);
// A DMA channel (0 or 1) is transferring or its end is still to come.
inline bool sh2_dma_busy(const sh2_state *s, int n) { return devjob_busy(&s->dma[n & 1].job); }

void sh2_set_irq_line(sh2_state *s, int line, int level);
// Level 0-15, or 16 for the NMI; sets exception_target and exception_sr
// when taken, leaves them otherwise.
void sh2_enter_exception(sh2_state *s, const char *tag, int level);
// The interrupt check: exception_target stays 0xFFFFFFFF when nothing is
// taken (lines 0-15 and the on-chip sources).
void sh2_check_irqs(sh2_state *s);
void sh2_recalc_onchip_irq(sh2_state *s);

// The register area by word offset (modulo 128) and 32-bit lane mask.
uint32_t sh2_onchip_read(sh2_state *s, uint32_t offset, uint32_t mask);
void     sh2_onchip_write(sh2_state *s, uint32_t offset, uint32_t data, uint32_t mask);
// The same as space handlers (the state from the space's device).
uint32_t sh2_internal_r(address_space *space, offs_t offset, uint32_t mask);
void     sh2_internal_w(address_space *space, offs_t offset, uint32_t data, uint32_t mask);
uint32_t sh2_internal_a5(address_space *space, offs_t offset, uint32_t mask);
// 0x40000000-0xBFFFFFFF reads 0xA5A5A5A5; 0xE0000000 and up the register area.
extern const addrmap_token sh2_internal_map[];

void sh2_set_frt_capture_input(running_device *device, int level);
void sh2_set_ftcsr_read_hook(running_device *device, sh2_ftcsr_hook hook);

// An instruction word: from the opcode-fetch region (host storage of the
// 32-bit big-endian bus, so the word sits at address ^ 2), else through the
// memory system.
uint16_t sh2_fetch_word(sh2_state *s, uint32_t address);

// Reads of the C helpers and translation-time constants: 0xE0000000 and up
// the register area, 0xC0000000-0xDFFFFFFF unchanged, below that the
// address with bits 27-29 cleared.
uint16_t sh2_c_read16(sh2_state *s, uint32_t address);
uint32_t sh2_c_read32(sh2_state *s, uint32_t address);

// Helpers generated code calls with the state; each decodes n (bits 11-8)
// and m (bits 7-4) of helper_opcode.
void cfunc_DIV1(void *param);
void cfunc_ADDV(void *param);
void cfunc_SUBV(void *param);
void cfunc_MAC_W(void *param);
void cfunc_MAC_L(void *param);
// The interrupt check of SLEEP; the check of generated code's chosen level.
void cfunc_checkirqs(void *param);
void cfunc_fastirq(void *param);
// Logs an illegal instruction, once for each kind: pc is its address,
// helper_opcode its word with the vector (4 general, 6 in a delay slot) in
// bits 16-23.
namespace sh2drc { void cfunc_illegal(void *param); }

// Recompiler entries.
void sh2drc_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void sh1drc_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void sh2drc_set_options(running_device *device, uint32_t options);
void sh2drc_add_pcflush(running_device *device, uint32_t address);

enum : uint32_t
{
	SH2DRC_VERIFY_ALL = 0x01, SH2DRC_FLUSH_PC = 0x02, SH2DRC_STRICT_PCREL = 0x04,
	SH2DRC_SATURN = SH2DRC_VERIFY_ALL | SH2DRC_STRICT_PCREL,
	SH2DRC_32X = SH2DRC_VERIFY_ALL | SH2DRC_FLUSH_PC | SH2DRC_STRICT_PCREL
};
