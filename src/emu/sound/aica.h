// aica.h - the AICA: the 64-slot successor of the SCSP (scsp.h), with 16-bit,
// 8-bit and 4-bit ADPCM slots, no modulation ring, a wider DSP (aicadsp.h)
// and an ARM-side interrupt level register. Stereo at 44,100 Hz.
//
// Registers (byte address = word offset x 2, 16 bits wide):
//
//   0x0000-0x1FFF  slot n at n x 0x80, offsets:
//     0x00  b15 KEYONEX, b14 KEYONB, b10 SSCTL, b9 LPCTL (loop), b7-8 PCMS
//           (16-bit, 8-bit, ADPCM, ADPCM without restore at the loop),
//           b0-6 SA bits 16-22
//     0x04 SA bits 0-15   0x08 LSA   0x0C LEA
//     0x10 D2R b11-15, D1R b6-10, AR b0-4
//     0x14 LPSLNK b14, KRS b10-13, DL b5-9, RR b0-4
//     0x18 OCT b11-14, FNS b0-9   0x1C LFORE, LFOF, PLFOWS, PLFOS, ALFOWS, ALFOS
//     0x20 IMXL b4-7, ISEL b0-3   0x24 DISDL b8-11, DIPAN b0-4   0x28 TL b8-15
//   0x2000-0x2044  DSP output i at 0x2000 + 4i: EFSDL b8-11, EFPAN b0-4
//   0x2800-0x28BD  common: 0x04 RBL b13-14, RBP b0-11; 0x08 MIDI (read pops,
//                  write feeds this chip's queue); 0x0C MSLC b8-13, monitor
//                  off b14; 0x10 LP b15 (read clears), SGC b13-14, EG b3-12;
//                  0x14 CA; 0x90/0x94/0x98 timers A, B, C; 0x9C SCIEB;
//                  0xA0 SCIPD; 0xA4 SCIRE; 0xA8/0xAC/0xB0 SCILV0-2
//   0x2045-0x27FF  reads give the common register at address & 0xFF
//   0x2D00 IRQL    0x2D04 IRQR (non-zero clears the interrupt)
//   0x3000-0x31FF COEF   0x3200-0x32FF MADRS   0x3400-0x3BFF MPRO (0x3BFE
//   starts the DSP)
//
// Register accesses do not bring the stream up to date. Sample and ADPCM
// fetches are wrapped to the sound RAM, whatever its size.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct aica_interface
{
	int   is_master;    // non-zero: this chip runs the timers and levels
	int   ram_offset;   // into the device's region
	void (*irq_handler)(running_device *device, int irq);
};

void aica_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_AICA aica_get_info

uint16_t aica_r(running_device *device, offs_t offset, uint16_t mem_mask);
void aica_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
void aica_set_ram_base(running_device *device, void *base, int length);
void aica_midi_in(running_device *device, offs_t offset, uint8_t data);
uint8_t aica_midi_out_r(running_device *device);
