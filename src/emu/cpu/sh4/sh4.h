// sh4.h - the Hitachi SH-4 (SH7750) interpreter: integer unit, FPU,
// exceptions and interrupts, and the on-chip register file.
//
// Spaces: program (0), 64 bits wide, 32 address bits, little-endian; I/O (2),
// 64 bits wide, 8 address bits. Data accesses fold P0-P3 to 29 physical bits,
// pass the rest of P4 unchanged and send 0xFE000000 and up to the on-chip
// registers. Opcode fetch always uses the 29 physical bits.
//
// Registers, by index: 1 PC, 2 SR, 3 PR, 4 GBR, 5 VBR, 6 DBR, 7 MACH, 8 MACL,
// 9-24 R0-R15, 25 EA (integer and text); text only: 26-33 bank 0 R0-R7,
// 34-41 bank 1 R0-R7, 42 SPC, 43 SSR, 44 SGR, 45 FPSCR, 46 FPUL, 47-62
// FR0-FR15, 63-78 XF0-XF15.
//
// Input lines: 0-3 the IRL pins (independent mode), 4 the encoded IRL level
// (sh4_set_irl_level), 32 NMI.
//
// On-chip registers (a 64 KB file indexed by ((A >> 17) & 0xFF) * 64 +
// ((A >> 2) & 0x3F)); the ones with side effects:
//   0xFF000010 MMUCR   AT (bit 0) turns the store-queue translation on
//   0xFF000020 TRA     written by TRAPA
//   0xFF000024 EXPEVT  written by TRAPA (0x160)
//   0xFF000028 INTEVT  written on interrupt acceptance
//   0xFF000038 QACR0, 0xFF00003C QACR1  store-queue area bits
//   0xFFD00000 ICR     NMIL 15, NMIB 9, NMIE 8, IRLM 7
//   0xFFD00004/08/0C IPRA/IPRB/IPRC  interrupt levels of the peripherals
//   0xFFD80004 TSTR, 0xFFD80008 + 12n TCORn/TCNTn/TCRn  timer unit channels
//     0-2 on scheduler timers: TCNT read from the time left to underflow,
//     UNF set and TUNIn requested (UNIE) at underflow, TPSC 4/16/64/256/1024
//     of the peripheral clock
//   0xFFA00000 + 16n SARn/DARn/DMATCRn/CHCRn, 0xFFA00040 DMAOR  DMA channels
//     0-3: a transfer (RS 4-6, DE and DME) takes 2 cycles a unit and 1 more,
//     run in slices on emulated time (the first slice's units move at the
//     start); TE is set and DMTEn requested (IE) 2 x count + 1 cycles on
//   0xFF80001C-28 RTCSR/RTCNT/RTCOR/RFCR  refresh counter of the bus clock
//   0xFF80002C/30 PCTRA/PDTRA, 0xFF800040/44 PCTRB/PDTRB  ports A and B, on
//     I/O addresses 0 and 8 while BCR2 bit 0 is set
//   0xFFC80000-1C R64CNT..RYRCNT, 0xFFC80038/3C RCR1/RCR2  real-time clock
//     (BCD calendar, 128 Hz tick)
//   0xFFE80010 SCFSR2  reads 0x60
// Writes to any other register are stored and logged.
#pragma once

#include "emu/cpu/sh4/sh4dasm.h"
#include "emu/cpu/shdma.h"
#include "emu/cpuintrf.h"
#include "emu/devjob.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

// A hook on FTCSR reads that a system may install (the SH-4 never calls it).
typedef void (*sh4_ftcsr_hook)(uint32_t value);

enum
{
	SH4_PC = 1, SH4_SR, SH4_PR, SH4_GBR, SH4_VBR, SH4_DBR, SH4_MACH, SH4_MACL,
	SH4_R0, SH4_R15 = SH4_R0 + 15, SH4_EA,
	SH4_R0_BK0, SH4_R0_BK1 = SH4_R0_BK0 + 8,
	SH4_SPC = SH4_R0_BK1 + 8, SH4_SSR, SH4_SGR, SH4_FPSCR, SH4_FPUL,
	SH4_FR0, SH4_XF0 = SH4_FR0 + 16, SH4_XF15 = SH4_XF0 + 15
};

enum
{
	SH4_IRL0 = 0, SH4_IRL1, SH4_IRL2, SH4_IRL3, SH4_IRLn = 4
};

// SR bits.
enum : uint32_t
{
	SH4_SR_T = 0x1, SH4_SR_S = 0x2, SH4_SR_IMASK = 0xF0, SH4_SR_Q = 0x100, SH4_SR_M = 0x200,
	SH4_SR_FD = 0x8000, SH4_SR_BL = 0x10000000, SH4_SR_RB = 0x20000000, SH4_SR_MD = 0x40000000
};

// Exception sources (index into the priority and request tables).
enum
{
	SH4_INTC_NMI = 23, SH4_INTC_IRLn0 = 24, SH4_INTC_IRL0 = 39, SH4_INTC_HUDI = 43, SH4_INTC_GPOI = 44,
	SH4_INTC_DMTE0 = 45, SH4_INTC_DMAE = 53, SH4_INTC_TUNI0 = 56, SH4_INTC_TICPI2 = 59, SH4_INTC_ATI = 60,
	SH4_INTC_SCI1ERI = 63, SH4_INTC_SCIFERI = 67, SH4_INTC_ITI = 71, SH4_INTC_RCMI = 72, SH4_INTC_ROVI = 73,
	SH4_INTC_SOURCES = 74
};

constexpr uint32_t SH4_ONCHIP_WORDS = 16384;

struct sh4_state;

// A DMA channel's transfer in slices on emulated time.
using sh4_dma_channel = sh_dma_channel<sh4_state>;

// On-chip register index of an address at or above 0xFE000000.
constexpr uint32_t sh4_onchip_index(uint32_t a) { return ((a >> 17) & 0xFF) * 64 + ((a >> 2) & 0x3F); }

struct sh4_state
{
	uint32_t prev_pc, pc, spc, pr, sr, ssr, gbr, vbr, mach, macl;
	uint32_t r[16];
	uint32_t r_bank[2][8];
	uint32_t sgr;
	uint32_t fr[16], xf[16];
	uint32_t ea;
	uint32_t delay_slot_pc;
	int32_t  pending_count;
	uint32_t check_irq;
	uint32_t fpscr, fpul, dbr;
	int32_t  exception_priority[128];
	uint32_t exception_requesting[128];
	int8_t   irl_state[4];
	cpu_irq_callback irq_ack_callback;
	sh4_ftcsr_hook   ftcsr_read_hook;   // kept across reset
	running_device * device;
	address_space *  internal_space;
	address_space *  program;
	address_space *  io;
	int8_t   nmi_state;
	uint8_t  sleep_state;
	int32_t  irl_level;
	int32_t  icount;
	uint32_t fpscr_sz, fpscr_pr;
	uint32_t utlb_address[64], utlb_data[64];
	uint8_t  mmu_on;
	uint8_t  mmu_notice_shown;
	uint32_t port_a_output_mask, port_b_output_mask;
	int32_t  capture_input;   // level last set on the input-capture pin
	log_once unmapped_said[4];   // the register blocks whose unmapped writes were logged since the reset, 64 to an entry
	// Kept across reset, with the timers.
	uint32_t slave_mode, cpu_clock_hz, bus_clock_hz, peripheral_clock_hz;
	emu_timer *tmu_timer[3];
	sh4_dma_channel dma[4];
	log_once   dma_said;
	emu_timer *refresh_timer;
	emu_timer *rtc_timer;
	uint32_t refresh_base;
	// The transfer under way on each channel: where it has got to, the
	// units left, the CHCR it started with and whether it ends with TE.
	uint32_t dma_source[4], dma_destination[4], dma_left[4], dma_chcr[4];
	uint8_t  dma_ends[4];
	uint32_t onchip_regs[SH4_ONCHIP_WORDS];
};

// Static configuration: words 0-2 the clock-mode pins MD2, MD1, MD0, word 7
// the master/slave pin (0: slave), word 9 the input clock in Hz.
struct sh4_config
{
	uint32_t md2, md1, md0, md3, md4, md5, md6, md7, md8;
	uint32_t clock;
};

// A transfer a system asks for. mode < 0: between memory and buffer
// (size 4: 32-bit words; size 32: length x 4 64-bit words). mode >= 0: through
// the channel's registers (bit 0 source = SAR, bit 1 SAR = source, bit 2
// destination = DAR, bit 3 DAR = destination, bits 5-4 the increment mode of
// the memory side).
struct sh4_ddt_request
{
	uint32_t source, length, size, destination;
	void *   buffer;
	int      direction;   // 0: towards the buffer/destination by memory reads
	int      channel;
	int      mode;
};

void sh4_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Encoded IRL level 0-15 (15: no request); pulses input line 4.
void sh4_set_irl_level(running_device *device, int value);

// The input-capture pin: 0 clear, 1 asserted, 3 a pulse (1, then 0). The
// level is only recorded.
void sh4_set_capture_input(running_device *device, int level);
// Stores the FTCSR read hook.
void sh4_set_ftcsr_read_hook(running_device *device, sh4_ftcsr_hook hook);

// Data accesses with the core's routing (used by the instructions).
uint8_t  sh4_read8(sh4_state *s, uint32_t a);
uint16_t sh4_read16(sh4_state *s, uint32_t a);
uint32_t sh4_read32(sh4_state *s, uint32_t a);
void     sh4_write8(sh4_state *s, uint32_t a, uint8_t v);
void     sh4_write16(sh4_state *s, uint32_t a, uint16_t v);
void     sh4_write32(sh4_state *s, uint32_t a, uint32_t v);

// Interrupt controller.
void sh4_request_exception(sh4_state *s, int index);
void sh4_withdraw_exception(sh4_state *s, int index);
void sh4_recompute_check_irq(sh4_state *s);
void sh4_set_irq_line(sh4_state *s, int line, int level);
void sh4_take_exception(sh4_state *s, const char *tag, int index);

// Starts a transfer a system asks for; a register transfer takes the
// channel for its time (2 cycles a unit and 1), without TE or DMTE.
void sh4_dma_data_transfer(running_device *device, sh4_ddt_request *request);
// A channel's transfer is under way (its time still passing).
inline bool sh4_dma_busy(const sh4_state *s, int n) { return devjob_busy(&s->dma[n & 3].job); }
// Emulated time until channel n's transfer ends, all of its units moved
// (zero when none).
attotime sh4_dma_remaining(running_device *device, int n);

// The core's own map of the program space: 4 KB of RAM at 0x1C000000 and at
// 0x1E000000 (each mirrored over 32 MB), the store queues' 64 bytes at
// 0xE0000000 (mirrored to 0xE3FFFFFF) and the UTLB address and data arrays
// at 0xF6000000 and 0xF7000000 (sh4_tlb_r/sh4_tlb_w).
extern const addrmap_token sh4_internal_map[];
uint64_t sh4_tlb_r(address_space *space, offs_t offset, uint64_t mask);
void     sh4_tlb_w(address_space *space, offs_t offset, uint64_t data, uint64_t mask);

// On-chip peripherals (sh4comn.cpp).
void sh4_onchip_init(sh4_state *s);
void sh4_configure_clocks(sh4_state *s, const sh4_config *config);
void sh4_onchip_reset(sh4_state *s);
// Around a saved state: the live counts into the register file, and back
// onto freshly armed timers.
void sh4_onchip_presave(sh4_state *s);
void sh4_onchip_postload(sh4_state *s);
void sh4_dma_cancel_on_nmi(sh4_state *s);
// Advances the clock by a second (mode 0) or a minute (mode 1).
void sh4_rtc_advance(sh4_state *s, int mode);

// On-chip register file, by index and 32-bit lane mask.
uint32_t sh4_internal_r(sh4_state *s, uint32_t index, uint32_t mask);
void     sh4_internal_w(sh4_state *s, uint32_t index, uint32_t data, uint32_t mask);
