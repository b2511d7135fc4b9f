// z80dma.h - the Zilog Z80 DMA direct memory access controller ("Z8410").
//
// One port (z80dma_r/z80dma_w, offset ignored). A write is either the base
// byte of a write register or one of the bytes its base byte announced:
//
//   reg  base byte               announced bytes, in order
//   WR0  0 x x x x D 1/0 1/0      D3 port A address low, D4 high, D5 block
//        (bits 1-0 != 00)         length low, D6 high. Bits 1-0: 01 transfer,
//                                 10 search, 11 search and transfer; D2
//                                 1 = port A to port B, 0 = B to A
//   WR1  0 T M M I 1 0 0          D6 port A timing. D3 port A is I/O (else
//                                 memory); D5-D4 00 decrement, 01 increment,
//                                 1x fixed address
//   WR2  0 T M M I 0 0 0          the same for port B
//   WR3  1 E I m M S 0 0          D3 mask, D4 match byte. D2 stop on match,
//                                 D5 interrupt enable, D6 DMA enable
//   WR4  1 m m I H L 0 1          D2 port B address low, D3 high, D4 the
//                                 interrupt control byte, then (its D3) the
//                                 pulse control byte and (its D4) the vector.
//                                 D6-D5 00 byte, 01 continuous, 10 burst
//   WR5  1 0 A W R 0 1 0          D3 RDY active high, D5 auto restart
//   WR6  1 c c c c c 1 1          a command (below)
//
// Interrupt control byte: D0 on match, D1 at end of block, D5 status
// affects the vector (bits 2-1: 00 RDY, 01 match, 10 end of block, 11 both),
// D6 on RDY becoming active.
//
// Commands: C3 reset, C7/CB reset port A/B timing, CF load (both address
// counters from the starting addresses, byte counter 0), D3 continue (byte
// counter 0, addresses kept), AF/AB disable/enable interrupts, A3 reset and
// disable interrupts, B7 enable after RETI, BF read status byte, 8B
// reinitialise the status byte, A7 initiate the read sequence, B3 force
// ready, 87 enable DMA, 83 disable DMA, BB the read mask follows.
//
// Reads follow the read mask (bit n = RRn): RR0 status, RR1-RR2 byte
// counter, RR3-RR4 port A address, RR5-RR6 port B address. Status: D0 a
// byte has moved, D1 RDY active, D3 0 = interrupt pending, D4 0 = match
// found, D5 0 = end of block.
//
// While enabled and ready (RDY at its active level, or forced) the DMA
// raises its bus request and moves one byte every (port A + port B cycle
// length) clocks; a cycle is 3 clocks for memory and 4 for I/O unless the
// timing byte sets 4, 3 or 2. A block length of N moves N + 1 bytes. Byte
// mode gives the bus back after every byte, burst mode when RDY falls;
// continuous mode keeps it until the end of the block. BAO follows the BAI
// input while the bus is not requested. A member of a Z80 daisy chain.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct z80dma_interface
{
	devcb_write_line out_busreq_func;
	devcb_write_line out_int_func;
	devcb_write_line out_bao_func;
	devcb_read8      in_mreq_func;    // memory read
	devcb_write8     out_mreq_func;   // memory write
	devcb_read8      in_iorq_func;    // I/O read
	devcb_write8     out_iorq_func;   // I/O write
};

void z80dma_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80DMA z80dma_get_info

uint8_t z80dma_r(running_device *device, uint32_t offset);
void z80dma_w(running_device *device, uint32_t offset, uint8_t data);

// The RDY input (its active level set by WR5) and the bus acknowledge in.
void z80dma_rdy_w(running_device *device, int state);
void z80dma_bai_w(running_device *device, int state);
