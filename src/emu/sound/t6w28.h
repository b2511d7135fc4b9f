// t6w28.h - the sample generator of the T6W28: two register sets whose
// outputs carry set 1's three tones and set 0's noise, weighted by set 1's
// volumes on output 0 and set 0's on output 1. Channel 4s+k is tone k
// (k = 0..2) or the noise (k = 3) of set s; counters run in 1/65536 of an
// output sample, and each sample integrates how long each source is at 1.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/streams.h"

#include <cstdint>

struct t6w28_state
{
	sound_stream *stream;
	int32_t  sample_rate;
	int32_t  vol_table[16];
	int32_t  Register[16];
	int32_t  LastRegister[2];
	int32_t  Volume[8];
	uint32_t RNG[2];
	int32_t  NoiseMode[2];     // 1: white noise
	uint32_t FeedbackMask;
	uint32_t WhitenoiseTaps;
	int32_t  WhitenoiseInvert;
	int32_t  Period[8];
	int32_t  Count[8];
	int32_t  Output[8];
};

// Stream callback: param is the state; writes outputs 0 and 1.
void t6w28_update(running_device *device, void *param, stream_sample_t **inputs, stream_sample_t **outputs,
                  int samples);

void t6w28_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_T6W28 t6w28_get_info

// Offset bit 0 selects the register set.
void t6w28_w(running_device *device, offs_t offset, uint8_t data);
