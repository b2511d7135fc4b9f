// hd63450.h - the Hitachi HD63450 four-channel DMA controller.
//
// Register file, in 16-bit words (offset = word index); channel n at words
// 0x20n-0x20n+0x1F, byte registers in the half named:
//   word  high byte / low byte        notes
//   0x00  CSR / CER                   CSR: 7 COC, 6 BTC, 5 NDT, 4 ERR, 3 ACT (read
//                                       only), 1 PCT, 0 PCS; writing 1 clears bits
//                                       7-4 and 1. CER read only: error code
//   0x02  DCR / OCR                   DCR 7-6 XRM (00 burst); OCR 7 DIR (1 device
//                                       to memory), 5-4 size (00 byte, 01 word,
//                                       10 long, 11 byte), 3-2 chain (00 none)
//   0x03  SCR / CCR                   SCR 3-2 MAC, 1-0 DAC (01 up, 10 down);
//                                       CCR 7 STR, 6 CNT, 5 HLT, 4 SAB, 3 INT
//   0x05  MTC                         memory transfer count (units)
//   0x06  MAR high, 0x07 MAR low      memory address
//   0x0A  DAR high, 0x0B DAR low      device address
//   0x0D  BTC                         base count, loaded into MTC by CNT
//   0x0E  BAR high, 0x0F BAR low      base address, loaded into MAR by CNT
//   0x12  - / NIV                     normal interrupt vector (reset 0x0F)
//   0x13  - / EIV                     error interrupt vector (reset 0x0F)
//   0x14  - / MFC, 0x16 - / CPR, 0x18 - / DFC, 0x1C - / BFC   stored only
//   0x1F  - / GCR (channel 3 only)    stored only
//
// A started channel moves one unit per period of its clock (the burst period
// when DCR selects burst mode, else the normal period) between memory at MAR
// in the CPU's program space and the device: the channel's callbacks when it
// has them, else the program space at DAR. When MTC reaches 0 the channel
// continues from BAR/BTC (setting BTC) if CNT was set, else it stops with COC
// and, when CCR INT is set, calls the transfer-end callback. Starting an
// active channel (operation timing, CER 0x02), with MTC 0 (count, 0x0D) or
// with a chain mode (configuration, 0x01: chaining is not modelled), and a
// software abort (0x11) stop the channel with COC and ERR and, with INT set,
// call the error callback.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"

#include <cstdint>

// Transfer end and error: state 1 when raised.
typedef void (*hd63450_irq_func)(running_device *device, int channel, int state);
// Device side of a channel; offset is the channel's device address.
typedef uint8_t (*hd63450_read_func)(running_device *device, uint32_t offset);
typedef void (*hd63450_write_func)(running_device *device, uint32_t offset, uint8_t data);

struct hd63450_interface
{
	const char *cputag;                    // CPU whose program space the transfers use
	attoseconds_t clock[4];                // normal period of each channel
	attoseconds_t burst_clock[4];          // period in burst mode
	hd63450_irq_func dma_end;              // may be null
	hd63450_irq_func dma_error;            // may be null
	hd63450_read_func dma_read[4];         // may be null
	hd63450_write_func dma_write[4];       // may be null
};

void hd63450_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define HD63450 hd63450_get_info

uint16_t hd63450_r(running_device *device, uint32_t offset, uint16_t mem_mask);
void hd63450_w(running_device *device, uint32_t offset, uint16_t data, uint16_t mem_mask);
// The channel's NIV and EIV registers.
int hd63450_get_vector(running_device *device, int channel);
int hd63450_get_error_vector(running_device *device, int channel);
// The channel's normal period; an active channel is re-armed at once.
void hd63450_set_timer(running_device *device, int channel, attotime period);
