// es5503.h - the Ensoniq ES5503: 32 wavetable oscillators stepping through
// 8-bit tables in up to 128 KB of wave memory, mixed into two outputs.
//
// Registers: 0x00-0xDF are eight groups of 32, one per oscillator
// (offset & 0x1F), group offset & 0xE0:
//
//   group  r/w  meaning
//   0x00   rw   frequency, low byte: added to the accumulator per frame
//   0x20   rw   frequency, high byte
//   0x40   rw   volume 0..255
//   0x60   r    the last wave byte read
//   0x80   rw   table base, bits 8-15 (a write clears the bank bit)
//   0xA0   rw   control: bit 0 halted; bits 1-2 mode (0 free run, 1 one
//               shot, 2 sync/AM, 3 swap: at its end the oscillator starts
//               its partner, number ^ 1); bit 3 interrupt enable; bit 4
//               set: output 0, clear: output 1
//   0xC0   rw   bit 6 bank (table base bit 16); bits 3-5 table size
//               (256 << n bytes); bits 0-2 resolution
//
//   0xE0   r    interrupt: acknowledges the lowest oscillator with an
//               interrupt pending and answers its number << 1 with bit 7
//               clear; with none pending, the last answer with bit 7 set
//               (0x80 at start)
//   0xE1   rw   oscillators enabled - 1, << 1 (bits 1-5); the frame rate is
//               (clock / 8) / (enabled + 1); clock / 272 at start
//   0xE2   r    the A/D converter (the configured read routine, else 0)
//
// The wave position is accumulator >> (9 + resolution - table size). A wave
// byte 0 halts the oscillator; the end of its table wraps a free-running
// one and halts the others; either raises the interrupt when enabled. Every
// register access brings the stream up to date first.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct es5503_interface
{
	void (*irq_callback)(running_device *device, int state);   // may be null
	device_read8_handler adc_read;                             // may be null
	uint8_t *wave_memory;   // 128 KB; null: all zero
};

void es5503_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_ES5503 es5503_get_info

// Points the chip at another 128 KB wave memory (the stream is brought up
// to date first).
void es5503_set_base(running_device *device, uint8_t *wave_memory);

uint8_t es5503_r(running_device *device, offs_t offset);
void es5503_w(running_device *device, offs_t offset, uint8_t data);
