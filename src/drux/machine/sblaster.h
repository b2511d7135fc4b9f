// sblaster.h - the Sound Blaster DSP ports at I/O 0x220-0x22F: card
// detection, the DSP version, the speaker flag and direct 8-bit samples on
// the machine's DAC "dac". No DMA, interrupt or FM part.
//
//   offset  R/W  register
//   0x06    W    reset: ignored (the DSP is always ready)
//   0x0A    R    read data: 0xAA when idle, else the pending answer
//   0x0C    R    write-buffer status: 0x00 (always ready)
//           W    command or data: 0x10 sample, 0x40 time constant,
//                0xD1/0xD3 speaker on/off, 0xD8 speaker status, 0xE1
//                version; other commands are ignored
//   0x0E    R    read-buffer status: 0x80 (data always available)
//   other   R    0x00
// The speaker flag is reported only: samples reach the DAC either way.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct soundblaster_config
{
	int     dma;          // not read by the ports
	int     irq;          // not read by the ports
	uint8_t version[2];   // DSP version, major first
};

// Copies the record and returns the DSP to idle; a machine's init calls it.
void soundblaster_config_set(const soundblaster_config *config);

uint8_t soundblaster_r(address_space *space, offs_t offset);
void soundblaster_w(address_space *space, offs_t offset, uint8_t data);
