// saturn_scu.h - the Saturn system control unit: its register file, the
// three DMA levels, the interrupt controller and the beam timers 0 and 1.
//
// Registers (32-bit words at 0x05FE0000, offset = word x 4); every write
// stores under the mask first, then acts:
//   0x00/0x20/0x40  level 0/1/2 source address (AND 0x07FFFFFF)
//   0x04/0x24/0x44  destination address; indirect: the table address
//   0x08/0x28/0x48  count in bytes (level 0 20 bits, levels 1/2 13 bits; 0 = all)
//   0x0C/0x2C/0x4C  add: bit 8 source 4 (else 1), bits 0-2 destination 2 << n
//   0x10/0x30/0x50  enable: bit 8 enable, bit 0 start (runs with factor 7 only)
//   0x14/0x34/0x54  mode: bit 24 indirect, 16 read update, 8 write update, 0-2 factor
//   0x7C            DMA status: busy bits 4, 8, 12
//   0x80-0x8C       DSP ports, saturn_scudsp.h (0x80 reads 0x00100000, and EX
//                   while a run is under way)
//   0x90            timer-0 compare (10 bits)   0x94 timer-1 set value (9 bits)
//   0x98            timer-1 mode: bit 0 enable, bit 7 compare line only
//   0xA0            interrupt mask (1 = masked; bit 7 inverted)
//   0xA4            interrupt status (reads the complement of the enables)
//   0xC8            version: reads 0 and logs
//
// With a machine, a started level copies on the bus's time (a 16-bit write
// every two SCU clocks, 14,318,180 Hz) in slices of 64 KB: a transfer of up
// to 64 KB is done when the start write returns, a longer one when its time
// has passed; the busy bit clears and the end interrupt comes 300 us after
// the start or at the transfer's end, whichever is later. Without one (the
// SCU on a test's bus alone) the copy is done inside the write and the host's
// dma_end one-shot signals its end.
//
// The state lives in one struct, cleared by saturn_scu_init, so machines
// built one after another in a process start alike. The machine reaches the
// CPUs, timers, screen and bus through a host record; saturn_scu_core_host
// gives the one wired to the core's services.
#pragma once

#include "emu/devjob.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct running_machine;
struct running_device;

// Interrupt sources by their mask/status bit.
enum saturn_scu_irq
{
	SCU_IRQ_VBLANK_IN = 0,
	SCU_IRQ_VBLANK_OUT = 1,
	SCU_IRQ_HBLANK_IN = 2,
	SCU_IRQ_TIMER_0 = 3,
	SCU_IRQ_TIMER_1 = 4,
	SCU_IRQ_DSP_END = 5,
	SCU_IRQ_SOUND_REQUEST = 6,
	SCU_IRQ_SMPC = 7,
	SCU_IRQ_PAD = 8,
	SCU_IRQ_DMA_LV2 = 9,
	SCU_IRQ_DMA_LV1 = 10,
	SCU_IRQ_DMA_LV0 = 11,
	SCU_IRQ_DMA_ILLEGAL = 12,
	SCU_IRQ_SPRITE_END = 13,
	SCU_IRQ_ABUS = 15,
	SCU_IRQ_SOURCES = 16
};

// Beam timers the SCU arms.
enum saturn_scu_timer
{
	SCU_SCAN_TIMER = 0,   // "scan_timer", hblank_in_tick
	SCU_T1_TIMER = 1,     // "t1_timer", timer1_tick
	SCU_VBOUT_TIMER = 2,  // "vbout_timer", vblank_out_tick
	SCU_VDP1_IRQ = 3      // one-shot vdp1_irq
};

struct saturn_scu_dma
{
	uint32_t src, dst, size;      // working addresses and count
	uint32_t src_add, dst_add;
	uint32_t index;               // indirect table pointer
	uint32_t saved_size, saved_src, saved_dst;
};

// A level's transfer under way: the block being copied (an indirect
// table's current entry), where it stands, and its end.
struct saturn_scu_transfer
{
	devjob job;
	address_space *space;         // of the CPU that started it
	saturn_scu_dma block;
	uint32_t mode;                // the mode word at the start
	uint32_t entries, bytes;      // indirect: the table read so far
	uint8_t indirect, block_open, last_entry;
	attotime earliest_end;        // the start + 300 us
	emu_timer *end_timer;
};

struct saturn_scu_state
{
	uint32_t stv_scu[64];             // register file (saved as "stv_scu")
	uint8_t irq_enable[SCU_IRQ_SOURCES];  // 1 = source enabled
	saturn_scu_dma dma[3];
	uint32_t saved_add;               // bit 31 valid, 8-16 destination add (to 256), 0-7 source add
	uint8_t indirect_cut_logged;      // a table without its end was logged
	uint8_t sound_dma;
	int32_t visible_width, visible_height;
	int32_t current_line;
	uint32_t timer_0, timer_1;        // saved
	running_machine *machine;         // null: transfers run inside the write
	saturn_scu_transfer transfer[3];
};

// What the SCU needs of the machine. Unset entries use the core services.
struct saturn_scu_host
{
	void *param;
	// DMA bus: 16-bit accesses and table reads on the writing CPU's space.
	uint16_t (*read16)(void *param, address_space *space, uint32_t address);
	void (*write16)(void *param, address_space *space, uint32_t address, uint16_t data);
	uint32_t (*read32)(void *param, address_space *space, uint32_t address);
	// Master SH-2 input line (states as the core's queued input lines).
	void (*irq)(void *param, int line, int state, int vector);
	// Without a machine: the end of a level's transfer, due 300 microseconds
	// ahead (dma_lvN_ended); with one the SCU times the end itself.
	void (*dma_end)(void *param, int level);
	// Arms a beam timer for (vpos, hpos) with its parameter.
	void (*arm_beam)(void *param, saturn_scu_timer timer, int vpos, int hpos, int32_t parameter);
	// Visible width and height of the primary screen.
	void (*visible)(void *param, int32_t *width, int32_t *height);
	// Program counter of the CPU owning a space, for log lines.
	uint32_t (*pc)(void *param, address_space *space);
	void (*log)(void *param, const char *text);
	// DSP DMA: 32-bit writes on the writing CPU's space.
	void (*write32)(void *param, address_space *space, uint32_t address, uint32_t data);
};

// Clears the state (the DSP's too) and installs the host; a null host uses
// the core host.
void saturn_scu_init(running_machine *machine, const saturn_scu_host *host);
saturn_scu_state *saturn_scu_get_state();
saturn_scu_host saturn_scu_core_host(running_machine *machine);
// Machine reset: word 31 and both timer counters 0, transfers and the DSP
// stopped, vbout and scan timers armed.
void saturn_scu_reset();
// Registers "stv_scu", "timer_0" and "timer_1" under module "globals".
void saturn_scu_register_state(running_machine *machine);

uint32_t stv_scu_r32(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_scu_w32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Raises a source: HOLD with its vector when enabled, else CLEAR.
void saturn_scu_raise(saturn_scu_irq source);

void saturn_vblank_in_irq(running_device *device);
void hblank_in_tick(running_device *timer, void *ptr, int32_t param);
void timer1_tick(running_device *timer, void *ptr, int32_t param);
void vblank_out_tick(running_device *timer, void *ptr, int32_t param);
TIMER_CALLBACK(vdp1_irq);
TIMER_CALLBACK(dma_lv0_ended);
TIMER_CALLBACK(dma_lv1_ended);
TIMER_CALLBACK(dma_lv2_ended);

// The host record in use, for the DSP's bus, interrupt and log.
const saturn_scu_host *saturn_scu_get_host();
