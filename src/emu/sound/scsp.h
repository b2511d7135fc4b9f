// scsp.h - the SCSP: 32 slots of 8- or 16-bit PCM from a 512 KB sound RAM,
// with envelopes, pitch and amplitude LFOs, frequency modulation from a ring
// of recent slot outputs, direct and effect-DSP sends, three timers, a
// sound-CPU interrupt controller, a MIDI input queue, DMA between sound RAM
// and registers, and a main-CPU interrupt trigger. Stereo at 44,100 Hz.
//
// Registers (byte address = word offset x 2, 16 bits wide):
//
//   0x000-0x3FF  slot n at n x 0x20, words:
//     0  b12 KEYONEX (apply every slot's KEYONB), b11 KEYONB, b9-10 SBCTL
//        (invert low 15 bits / sign), b7-8 SSCTL (non-zero: silent,
//        frozen), b5-6 LPCTL (off, normal, reverse, alternating), b4 PCM8B,
//        b0-3 SA bits 16-19
//     1  SA bits 0-15 (bytes)        2  LSA (samples)     3  LEA (samples)
//     4  D2R b11-15, D1R b6-10, EGHOLD b5, AR b0-4
//     5  LPSLNK b14, KRS b10-13 (15 off), DL b5-9, RR b0-4
//     6  STWINH b9 (no ring write), SDIR b8 (no envelope), TL b0-7
//     7  MDL b12-15, MDXSL b6-11, MDYSL b0-5
//     8  OCT b11-14 (signed), FNS b0-9
//     9  LFORE b15, LFOF b10-14, PLFOWS b8-9, PLFOS b5-7, ALFOWS b3-4, ALFOS b0-2
//     10 ISEL b3-6, IMXL b0-2     11 DISDL b13-15, DIPAN b8-12, EFSDL b5-7, EFPAN b0-4
//   0x400  MEM4MB/DAC18B/MVOL (stored)   0x402  RBL b7-8, RBP b0-5
//   0x404  MIDI in (read pops)           0x406  MIDI out (feeds the "scsp" queue)
//   0x408  MSLC b11-15; reads CA b7-10, SGC b5-6, EG b0-4
//   0x412/0x414/0x416  DMA: DMEA, DRGA, DGATE b14, DDIR b13, DEXE b12, DTLG
//   0x418/0x41A/0x41C  timers A, B, C: prescale b8-10, count b0-7
//   0x41E SCIEB  0x420 SCIPD  0x422 SCIRE  0x424-0x428 SCILV0-2
//   0x42A MCIEB (a write may raise the main CPU's line 9)  0x42C/E MCIPD/MCIRE
//   0x600-0x6FF  the modulation ring (64 words, mirrored)     0x700-0x77F COEF   0x780-0x7BF MADRS
//   0x800-0xBFF  MPRO (0xBF0 starts the DSP); reads of 0x700 and above give 0
//
// Interrupt sources: bit 3 MIDI, 4 DMA end, 6 timer A, 7 timer B, 8 timer C.
// Every register access brings the stream up to date. Sample fetches are
// wrapped to the sound RAM, whatever its size.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct scsp_interface
{
	int   ram_offset;                                   // into the device's region
	void (*irq_handler)(running_device *device, int irq);
};

void scsp_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SCSP scsp_get_info

uint16_t scsp_r(running_device *device, offs_t offset, uint16_t mem_mask);
void scsp_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
// An outside 512 KB sound RAM in place of the region.
void scsp_set_ram_base(running_device *device, void *base);
void scsp_midi_in(running_device *device, offs_t offset, uint8_t data);
uint8_t scsp_midi_out_r(running_device *device);

