// cdi070.h - the SCC68070's on-chip peripherals as the CD-i sees them: the
// register block at 0x80000000-0x8000807F of the program space.
//
//   word    address     register                       notes
//   0x0800  0x80001000  LIR, 16-bit                    bits 4-6: MCD212 level
//   0x1000  0x80002000  I2C data/address/status/       low lane, stored only
//   ..1004              control/clock control
//   0x1008  0x80002010  UART mode/status/clock select/ low lane; reads OR
//   ..100D              command/transmit/receive       0x20/0x07/0x08/0x80;
//                                                      sent bytes go to standard
//                                                      output, nothing is received
//   0x1010  0x80002020  timer status (hi) / control    status: write 1 clears
//   0x1011  0x80002022  timer reload
//   0x1012  0x80002024  timer 0 (counts at 156,250 Hz to 0x10000)
//   0x1013  0x80002026  timer 1, 0x1014 timer 2       stored, traced
//   0x1022  0x80002044  PICR1 (low lane)               bits 0-2: timer level
//   0x1023  0x80002046  PICR2 (low lane)               stored only
//   0x2000  0x80004000  DMA channel n (+0x20 n words): status/error,
//   ..202B              device/operation control, sequence/channel control,
//                       transfer counter (channel 0), memory and device
//                       address counters (high and low words)
//   0x4000  0x80008000  MMU status (no low lane) / control (low lane)
//   0x4020  0x80008040  MMU descriptor d (+4 d words): attr, length,
//   ..403F              segment (low lane), base; stored, never translate
#pragma once

#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct running_machine;

struct scc68070_i2c_regs
{
	uint8_t data_register;
	uint8_t address_register;
	uint8_t status_register;
	uint8_t control_register;
	uint8_t clock_control_register;
};

struct scc68070_uart_regs
{
	uint8_t mode_register;
	uint8_t status_register;
	uint8_t clock_select;
	uint8_t command_register;
	uint8_t transmit_holding_register;
	uint8_t receive_holding_register;
};

struct scc68070_timer_regs
{
	uint8_t timer_status_register;    // bit 7: timer 0 overflowed
	uint8_t timer_control_register;
	uint16_t reload_register;
	uint16_t timer0;
	uint16_t timer1;
	uint16_t timer2;
	emu_timer *timer0_timer;          // not saved
};

struct scc68070_dma_channel
{
	uint8_t channel_status;           // bit 7: operation complete
	uint8_t channel_error;
	uint8_t device_control;
	uint8_t operation_control;        // bit 7: CDIC RAM to memory
	uint8_t sequence_control;
	uint8_t channel_control;
	uint16_t transfer_counter;        // 16-bit words
	uint32_t memory_address_counter;  // byte address
	uint32_t device_address_counter;
};

struct scc68070_dma_regs
{
	scc68070_dma_channel channel[2];
};

struct scc68070_mmu_desc
{
	uint16_t attr;
	uint16_t length;
	uint8_t segment;
	uint16_t base;
};

struct scc68070_mmu_regs
{
	uint8_t status;
	uint8_t control;
	scc68070_mmu_desc desc[8];
};

struct scc68070_regs
{
	uint16_t lir;
	uint8_t picr1;
	uint8_t picr2;
	scc68070_i2c_regs i2c;
	scc68070_uart_regs uart;
	scc68070_timer_regs timers;
	scc68070_dma_regs dma;
	scc68070_mmu_regs mmu;
};

// 16-bit handlers of the block (word offsets from 0x80000000).
uint16_t scc68070_periphs_r(address_space *space, offs_t offset, uint16_t mem_mask);
void scc68070_periphs_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Timer 0's overflow: reload, flag, interrupt at level PICR1 bits 0-2.
void scc68070_timer0_callback(running_machine *machine, void *ptr, int32_t param);

// Reset clears every register (the timer keeps running if armed); the save
// items go under "globals" as "scc68070->" and the field path.
void scc68070_reset(scc68070_regs *regs);
void scc68070_register_globals(running_machine *machine, scc68070_regs *regs);
