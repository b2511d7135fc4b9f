// h6280.h - the HuC6280: a 65C02 with eight mapping registers into a 21-bit
// space, a switchable clock, a 7-bit timer, a three-source interrupt
// controller and block transfers. Device type "HuC6280".
//
// Spaces: program (0), 8-bit little-endian, 21 address bits, 16 logical;
// I/O (2), 8-bit, 2 address bits, written only by ST0 (0), ST1 (2), ST2 (3).
// Translation: physical = mmr[logical >> 13] << 13 | (logical & 1FFF); the
// zero page and the stack always sit in mmr[1]'s segment (offsets 000-0FF,
// 100-1FF). A data access (not a fetch, zero page or stack access) landing
// in the video window 1FE000-1FE7FF costs one more cycle.
//
// Every charge of n cycles takes n x clocks_per_cycle (4 low speed, 1 high)
// off both the cycle counter and the timer counter.
//
// Input lines: 0 IRQ1, 1 IRQ2, 2 timer, 32 NMI (latched, held off by I).
// Registers, by index:
//
//   idx     register   read / write
//   1       PC         16 bits
//   2       S          low byte of sp
//   3-6     P A X Y    bytes
//   7       IM         irq_mask, all 8 bits; a write arms the interrupt check
//   8       TMR        timer_status (no reload)
//   9       NMI        nmi_state; a write acts as input line 32
//   10-12   IRQ1 IRQ2 IRQT   the lines' states; a write acts as lines 0-2
//   13-20   M1-M8      mmr[0..7]
//
// On-chip registers, installed by the system in the CPU's program map:
//
//   handler              offset  r/w  meaning
//   h6280_timer_r/w      any/0   r    (counter / 1024) & 7F | io_buffer & 80
//                        0       w    reload = counter = (data & 7F) + 1) x 1024
//                        1       w    bit 0 starts (reloading when stopped) / stops
//   h6280_irq_status_r/w 2       r/w  irq mask (bit 0 IRQ2, 1 IRQ1, 2 timer; set = off);
//                                     a write stores bits 0-2 only
//                        3       r    line states (1 IRQ2, 2 IRQ1, 4 timer) | io_buffer & F8
//                        3       w    acknowledges the timer interrupt
//   every write latches the byte in io_buffer, which unused bits read back.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	H6280_PC = 1, H6280_S, H6280_P, H6280_A, H6280_X, H6280_Y, H6280_IRQ_MASK, H6280_TIMER_STATE,
	H6280_NMI_STATE, H6280_IRQ1_STATE, H6280_IRQ2_STATE, H6280_IRQT_STATE,
	H6280_M1, H6280_M2, H6280_M3, H6280_M4, H6280_M5, H6280_M6, H6280_M7, H6280_M8
};

enum
{
	H6280_IRQ1_LINE = 0,
	H6280_IRQ2_LINE = 1,
	H6280_TIMER_LINE = 2
};

// Status bits as on the 6502, bit 5 being T: the next instruction's memory form.
constexpr uint8_t H6280_TF = 0x20;

// A 16-bit register in a 32-bit word: the whole value, its words and bytes.
union h6280_pair
{
	uint32_t d;
	struct { uint16_t l, h; } w;
	struct { uint8_t l, h, h2, h3; } b;
};

struct h6280_state;
typedef void (*h6280_op_func)(h6280_state *m);

struct h6280_state
{
	int32_t          icount;
	h6280_pair       ppc;
	h6280_pair       pc;
	h6280_pair       sp;              // 01S
	h6280_pair       zp;
	h6280_pair       ea;
	uint8_t          a, x, y, p;
	uint8_t          mmr[8];
	uint8_t          irq_mask;
	uint8_t          timer_status;
	uint8_t          timer_ack;
	uint8_t          clocks_per_cycle;
	int32_t          timer_value;     // in device clocks
	int32_t          timer_load;
	uint8_t          nmi_state;
	uint8_t          irq_state[3];    // IRQ1, IRQ2, timer
	uint8_t          irq_pending;     // 0 idle, 2 armed, 1 due
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	uint8_t          io_buffer;
	uint8_t          t_in;            // T as the running instruction began (the loop clears it in p)
	uint32_t         set_logged;      // 1 + the address of the SET last logged; 0 when none
	uint32_t         set_repeats;     // its executions since that line
	uint8_t          line_view[4];    // the line states as the register table shows them: NMI, IRQ1, IRQ2, timer
	uint16_t         ppc_view;        // the previous PC as the register table shows it; a write stops here
	cpu_state_table  state_table;
};

void h6280_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

uint8_t h6280_irq_status_r(address_space *space, offs_t offset);
void h6280_irq_status_w(address_space *space, offs_t offset, uint8_t data);
uint8_t h6280_timer_r(address_space *space, offs_t offset);
void h6280_timer_w(address_space *space, offs_t offset, uint8_t data);

// The internal I/O bus's last byte, for the sound chip and the joypad port.
uint8_t h6280_get_io_buffer(running_device *device);
void h6280_set_io_buffer(running_device *device, uint8_t data);
