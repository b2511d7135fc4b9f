// psx.h - the PlayStation SPU: 24 voices of 4-bit block ADPCM from a 512 KB
// sound RAM, mixed into a stereo stream at 44,100 Hz.
//
// Register block: 128 32-bit words (I/O address 0xC00 + offset x 4). Pairs
// store their low half when the mask touches bits 0-15 and their high half
// when it touches bits 16-31; 32-bit registers merge under the mask.
//
//   word     low half / 32-bit           high half
//   v x 4+0  volume left                 volume right   (voice v = 0..23)
//   v x 4+1  pitch (4.12)                start address (8-byte units)
//   v x 4+2  attack/decay/sustain        sustain/release
//   v x 4+3  envelope volume             repeat address
//   96       main volume left            main volume right
//   97       reverberation depth left    ... right
//   98, 99   voice on, voice off (data & mask, each set bit acts)
//   100-103  modulation, noise, reverb mode, channel on/off
//   104      -                           reverb work area start
//   105      interrupt address (8-byte)  transfer address (x 4, in words)
//   106      data (written to RAM)       control (bit 6: address interrupt)
//   107      status (& 0xF800FFFF)
//   108, 109 CD volume, external volume (left / right)
//   112-127  reverb registers
//
// Blocks are 8 words: a header (shift bits 0-3, filter 4-7, flags 8-15: bit
// 0 end, 1 repeat, 2 loop start) and 28 nibbles. Only the voice volumes,
// pitch and block flags shape the output; the other settings are stored.
// The sound RAM and DMA channel 4 wrap every index to the 0x40000 words.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

typedef void (*psx_dma_read_handler)(running_machine *machine, uint32_t address, int32_t size);
typedef void (*psx_dma_write_handler)(running_machine *machine, uint32_t address, int32_t size);

struct psx_spu_interface
{
	uint32_t **p_psxram;                                        // read once at start
	uint32_t  *p_psxram_size;                                   // its size in bytes, read once at start
	void     (*irq_set)(running_device *device, uint32_t bits);  // 0x200: the address interrupt
	void     (*install_read_handler)(int channel, psx_dma_read_handler handler);
	void     (*install_write_handler)(int channel, psx_dma_write_handler handler);
};

void psx_spu_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_PSXSPU psx_spu_get_info

uint32_t psx_spu_r(running_device *device, offs_t offset, uint32_t mem_mask);
void psx_spu_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);
// The process-wide delay/size register.
uint32_t psx_spu_delay_r(running_device *device, offs_t offset, uint32_t mem_mask);
void psx_spu_delay_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);

// DMA channel 4 of the chip tagged "psxspu" (or "spu"): size 32-bit words at a main-RAM
// byte address, to (write) or from (read) the sound RAM.
void spu_write(running_machine *machine, uint32_t address, int32_t size);
void spu_read(running_machine *machine, uint32_t address, int32_t size);
