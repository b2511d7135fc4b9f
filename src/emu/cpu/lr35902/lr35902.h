// lr35902.h - the Sharp LR35902 CPU core (the Game Boy's CPU).
//
// One 16-bit program space (0); an I/O space (2) is declared and never used.
// Five interrupt lines, line n being bit n of IE and IF, vectored to
// 40h + 8n, line 0 first. The core keeps IE and IF; the machine maps them
// (and the speed switch) at its addresses through these register indexes:
//
//   idx  register                  read                       write
//   1-6  PC SP AF BC DE HL         the value                  the low 16 bits
//   7    IME                       text "IRQ:%X" only         -
//   8    IE                        IE                         the low 8 bits
//   9    IF                        IF                         the low 8 bits
//   10   speed switch              pending | 7Eh | (double << 7)   pending = bit 0
//
// F holds Z (bit 7), N, H and C (bit 4). Each instruction runs in two
// passes of the execute loop: a fetch pass (interrupts, HALT, the opcode
// and its base cycles) and an execute pass; a slice may end between them.
// HALT can model the double fetch of the byte after it; STOP is the
// one-byte speed switch; in double speed every charge costs half.
//
// The machine's timer callback hears the cycles in order, at the full count:
// at the end of each instruction, halted step and interrupt entry, or up to
// the machine cycle of an access when the handler of that access calls
// lr35902_timer_sync first (the rest follows at the instruction's end). Each
// access is made at its own machine cycle, the opcode fetch at the first;
// where the core takes a word's bytes in the other order than the chip (a
// 16-bit read takes its high byte first, a push its low byte), both are made
// at the later of the two cycles.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

// Told of the cycles that passed since it was last told, at the full count.
typedef void (*lr35902_timer_func)(running_device *device, int cycles);

enum
{
	LR35902_FEATURE_HALT_BUG = 0x01   // the byte after HALT is fetched twice when IME is clear
};

// The device's static configuration, read at every reset.
struct lr35902_config
{
	const uint16_t *   regs;            // AF, BC, DE, HL, SP, PC at reset, or null for zeros
	uint8_t            features;
	lr35902_timer_func timer_callback;
};

enum
{
	LR35902_PC = 1, LR35902_SP, LR35902_AF, LR35902_BC, LR35902_DE, LR35902_HL,
	LR35902_IRQ_STATE, LR35902_IE, LR35902_IF, LR35902_SPEED
};

// Bits of enable.
enum
{
	LR35902_IME = 0x01,
	LR35902_HALTED = 0x02
};

struct lr35902_state
{
	uint16_t AF, BC, DE, HL;
	uint16_t SP, PC;
	uint8_t  IE, IF;
	int      ei_delay;             // the next fetch pass skips the interrupt check once
	cpu_irq_callback irq_callback;
	running_device *device;
	address_space * program;
	int32_t  icount;
	lr35902_timer_func timer_callback;
	int32_t  timer_due;            // the running instruction's cycles charged so far, kept here between slices
	int32_t  timer_told;           // of them, those told through lr35902_timer_sync
	int32_t  access_at;            // of them, those up to the access a handler runs for, or 0
	int      execution_state;      // 0: the next pass fetches, 1: it executes op
	uint8_t  op;
	int      speed;                // 1 normal, 2 double
	int      speed_change_pending;
	int      enable;               // LR35902_IME | LR35902_HALTED
	int      halt_refetch;         // the next fetch leaves PC on its byte
	uint8_t  features;
	const lr35902_config *config;
	cpu_handler_view<5> view;      // the registers memory handlers were shown (lr35902.cpp)
};

// The core's get-info routine (MCONFIG_CPU_ADD(tag, lr35902_get_info, clock)).
void lr35902_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
// Tells the timer callback the cycles up to the machine cycle of the access
// a memory handler runs for; a handler that reads or changes the timer calls
// it first. Called outside an access, it tells nothing.
void lr35902_timer_sync(running_device *device);
