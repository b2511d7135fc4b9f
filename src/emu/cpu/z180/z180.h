// z180.h - the Zilog Z180 CPU core: a Z80 with an MMU, 64 internal I/O
// registers, two programmable reload timers and two DMA channels.
//
// Spaces: program (0) is 20-bit physical, I/O (2) 16-bit. Lines: INT0 (0,
// answered by a daisy chain when one is configured), INT1 (1), INT2 (2) and
// the NMI (32).
//
// MMU: the logical space is sixteen 4 KiB pages. With BA = CBAR & 0x0F and
// CA = CBAR >> 4, page p < BA is common area 0 (untranslated), p >= CA is
// common area 1 (+ CBR x 4 KiB), the pages between are the bank area
// (+ BBR x 4 KiB). Every program access of the CPU is translated; DMA
// addresses are physical.
//
// Internal registers: ports whose high byte is 0 and whose bits 7-6 equal
// IOCR's bits 7-6. The external port is read or written too.
//
//   reg   name     reset  read                       write
//   00-01 CNTLA0/1 10     stored                     all
//   02-03 CNTLB0/1 07     stored                     all
//   04    STAT0    00     stored | 0x02              0x09
//   05    STAT1    00     stored                     0x0D
//   06-09 TDR/RDR  00     stored                     all
//   0A    CNTR     07     stored                     0x7F
//   0B    TRDR     00     stored                     all
//   0C-0D TMDR0L/H 00     timer 0 count (latched)    count byte
//   0E-0F RLDR0L/H FF     stored                     all
//   10    TCR      00     stored | TIF0<<6 | TIF1<<7 0x3F; the read clears TIFs
//   12-13 ASEXT0/1 00     stored                     0xFD
//   14-15 TMDR1L/H 00     timer 1 count (latched)    count byte
//   16-17 RLDR1L/H 00     stored                     all
//   18    FRC      00     stored (does not count)    all
//   1E    CMR      7F     stored & 0x80              0x80
//   22,25 SAR0B,DAR0B 00  stored & 0x0F              0x0F
//   2A,2D MAR1B,IAR1B 00  stored & 0x0F              0x0F
//   30    DSTAT    30     stored & 0xFD              0xCC; DE1 with !DWE1 or DE0 with !DWE0 sets DME
//   31    DMODE    00     stored & 0x3E              0x3E
//   33    IL       00     stored & 0xE0              0xE0
//   34    ITC      01     stored & 0xC7              0x87
//   36    RCR      C0     stored & 0xC3              0xC3
//   38-3A CBR BBR CBAR 00 00 F0  stored              all; the MMU is rebuilt
//   3F    IOCR     00     stored                     all; moves the window
//   other          00     stored                     all
//
// Timers count down once every 20 clocks while TDEn is set, reload from
// RLDRn and set TIFn on reaching 0. DMA channel 0 moves memory and I/O in
// burst or cycle-steal mode (DMODE), channel 1 one byte per instruction on
// DREQ1 (DCNTL). Interrupt sources, in priority order: NMI, INT0, INT1,
// INT2, timer 0, timer 1, DMA 0; the last ones vector through I and IL.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct _z80_daisy_state;

// Register indexes of the state table.
enum
{
	Z180_PC = 0x00, Z180_SP, Z180_AF, Z180_BC, Z180_DE, Z180_HL, Z180_IX, Z180_IY,
	Z180_A, Z180_B, Z180_C, Z180_D, Z180_E, Z180_H, Z180_L,
	Z180_AF2, Z180_BC2, Z180_DE2, Z180_HL2,
	Z180_R, Z180_I, Z180_IM, Z180_IFF1, Z180_IFF2, Z180_HALT,
	Z180_IOREGS = 0x1d,                 // + internal register number (0x00-0x3F)
	Z180_CBR = Z180_IOREGS + 0x38, Z180_BBR, Z180_CBAR,
	Z180_IOLINES = 0x5d
};

// Internal register numbers.
enum
{
	Z180_CNTLA0 = 0x00, Z180_CNTLA1, Z180_CNTLB0, Z180_CNTLB1, Z180_STAT0, Z180_STAT1, Z180_TDR0, Z180_TDR1,
	Z180_RDR0, Z180_RDR1, Z180_CNTR, Z180_TRDR, Z180_TMDR0L, Z180_TMDR0H, Z180_RLDR0L, Z180_RLDR0H,
	Z180_TCR, Z180_IO11, Z180_ASEXT0, Z180_ASEXT1, Z180_TMDR1L, Z180_TMDR1H, Z180_RLDR1L, Z180_RLDR1H,
	Z180_FRC, Z180_IO19, Z180_ASTC0L, Z180_ASTC0H, Z180_ASTC1L, Z180_ASTC1H, Z180_CMR, Z180_CCR,
	Z180_SAR0L, Z180_SAR0H, Z180_SAR0B, Z180_DAR0L, Z180_DAR0H, Z180_DAR0B, Z180_BCR0L, Z180_BCR0H,
	Z180_MAR1L, Z180_MAR1H, Z180_MAR1B, Z180_IAR1L, Z180_IAR1H, Z180_IAR1B, Z180_BCR1L, Z180_BCR1H,
	Z180_DSTAT, Z180_DMODE, Z180_DCNTL, Z180_IL, Z180_ITC, Z180_IO35, Z180_RCR, Z180_IO37,
	Z180_CBR_REG, Z180_BBR_REG, Z180_CBAR_REG, Z180_IO3B, Z180_IO3C, Z180_IO3D, Z180_OMCR, Z180_IOCR
};

// Bits of IOLINES the core reads (DREQ) and drives (TEND).
enum
{
	Z180_DREQ0 = 1u << 11,
	Z180_DREQ1 = 1u << 12,
	Z180_TEND0 = 1u << 17,
	Z180_TEND1 = 1u << 18
};

struct z180_state
{
	uint32_t   prvpc;                  // instruction being executed; ~0 while accepting an interrupt
	uint16_t   PC, SP;
	uint16_t   AF, BC, DE, HL;
	uint16_t   IX, IY;
	uint16_t   AF2, BC2, DE2, HL2;
	uint8_t    R;                      // counts every opcode fetch, all 8 bits
	uint8_t    R2;                     // bit 7 of R as last loaded
	uint8_t    IFF1, IFF2;
	uint8_t    HALT;                   // 1 in HALT (PC on the opcode), 2 after SLP
	uint8_t    IM;
	uint8_t    I;
	uint8_t    prt_latched;            // bit n: timer n's high byte is latched
	uint8_t    prt_read_toggle[2];
	uint32_t   IOLINES;
	uint8_t    io_regs[64];
	uint32_t   mmu_page[16];           // physical base of each logical page
	uint8_t    prt_high_latch[2];
	uint16_t   prt_count[2];
	uint8_t    prt_tif[2];
	uint8_t    nmi_state;
	uint8_t    nmi_pending;            // an NMI edge waits
	uint8_t    irq_state[3];           // INT0 (or the daisy chain's summary), INT1, INT2
	uint8_t    after_EI;               // the next interrupt check is skipped
	uint32_t   ea;                     // effective address of the last memory operand
	_z80_daisy_state *daisy;
	cpu_irq_callback irq_callback;
	running_device *device;
	address_space *program;
	address_space *io;
	cpu_state_table state_table;
	cpu_handler_view<9> view;          // the registers memory handlers were shown (z180.cpp)
	uint8_t    r_export;
	uint32_t   iolines_export;
	int32_t    icount;
	const uint8_t *cycles_op;
	const uint8_t *cycles_cb;
	const uint8_t *cycles_ed;
	const uint8_t *cycles_xy;
	const uint8_t *cycles_xycb;
	const uint8_t *cycles_ex;
	uint8_t *  flags_add;              // this CPU's add and subtract flag tables
	uint8_t *  flags_sub;
};

// Codes of the six cycle-table pointers (read and set through get/set-info).
enum
{
	CPUINFO_PTR_Z180_CYCLE_TABLE = 0x18000   // + 0 op, 1 cb, 2 ed, 3 xy, 4 xycb, 5 ex
};

// The core's get-info routine (MCONFIG_CPU_ADD(tag, z180_get_info, clock)).
void z180_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Test seam: the execute routine with the debugger hook compiled out; it
// never reads the debug flags (tests/runners/z80cpm -hookcheck times it).
int32_t z180_execute_unhooked(running_device *device, int32_t cycles);
