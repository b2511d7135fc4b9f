// sp0256.h - the SP0256 speech processor.
//
// The host writes an 8-bit command address; the microsequencer runs the
// program whose entry is at ROM byte 0x1000 + 2 x address. Instructions
// (read least significant bit first from the bit-reversed 64 KB ROM, or
// from a 64-word FIFO of 10-bit words once a program jumps to byte 0x1800)
// load sixteen parameter registers and a repeat count; a 12-pole filter
// excited by pitch pulses or noise then speaks that many pitch periods.
// One sample per 336 clocks: 10 kHz at 3.36 MHz.
//
//   instruction: immediate i (4 bits), opcode o (4 bits), fields
//   o = 0    i != 0: set the jump page; i = 0: return (halt when no caller)
//   o = 1    set mode: data formats (bits 1-2), the next repeat's high bits
//   o = 13   call, 14 jump: 8 more bits of target
//   others   parameter loads and deltas; repeat = i | mode bits 4-5
//   15       pause: all registers clear, period 64
//
//   line     meaning
//   LRQ      1 while the chip takes a new address, 0 while one is pending
//   SBY      1 while the chip is idle
//
// An address written while one is pending is lost, as is a FIFO word
// written to a full FIFO. The write handlers do not bring the stream up to
// date: a command takes effect at the next stream update.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct sp0256_interface
{
	devcb_write_line lrq;
	devcb_write_line sby;
};

void sp0256_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SP0256 sp0256_get_info

// The offset is ignored. sp0256_ald_w is the same routine (the ALD input).
void sp0256_address_w(running_device *device, offs_t offset, uint8_t data);
constexpr auto sp0256_ald_w = sp0256_address_w;
// Offset 0: the address (low 8 bits); offset 1: a FIFO word (10 bits), or
// with bit 10 set a reset.
void sp0256_buffer_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
