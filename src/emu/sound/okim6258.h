// okim6258.h - the OKI MSM6258: one ADPCM voice fed a byte (two codes, low
// nibble first) at a time by the host, usually by DMA.
//
//   handler   dir  bits  meaning
//   status    r    7     0 while playing, else 1 (0x00 / 0x80)
//   data      w    7-0   the next two codes; decoding restarts at the low
//                        nibble. A byte that is not replaced is decoded
//                        again and again.
//   control   w    0     stop (playing and recording clear; nothing else)
//                  1     play: on a stopped chip starts with a reset
//                        decoder; clear: stops
//                  2     record (logged, otherwise without effect)
//
// The sample rate is the clock divided by 1024, 768 or 512 (divider index
// 0, 1, 2; 3 is 512 too). The signal saturates at the output precision (10
// or 12 bits); the output is signal x 16.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	FOSC_DIV_BY_1024 = 0,
	FOSC_DIV_BY_768  = 1,
	FOSC_DIV_BY_512  = 2
};

enum
{
	TYPE_3BITS = 0,
	TYPE_4BITS = 1
};

enum
{
	OUTPUT_10BITS = 0,
	OUTPUT_12BITS = 1
};

struct okim6258_interface
{
	int divider;         // index 0..3
	int adpcm_type;      // kept only: decoding always takes 4-bit codes
	int output_12bits;   // 0: 10-bit output
};

void okim6258_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_OKIM6258 okim6258_get_info

uint8_t okim6258_status_r(running_device *device, offs_t offset);
void okim6258_data_w(running_device *device, offs_t offset, uint8_t data);
void okim6258_ctrl_w(running_device *device, offs_t offset, uint8_t data);

// The divider index counts modulo 4.
void okim6258_set_divider(running_device *device, int index);
void okim6258_set_clock(running_device *device, int clock);
// The sample rate: clock / divider.
int okim6258_get_vclk(running_device *device);
