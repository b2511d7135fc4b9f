// sn76496.h - the sample generator of the SN76496-family PSGs: three
// square-wave tones and a noise shift register stepped once every
// ClockDivider output samples, mixed from their flip-flops and volumes.
// The state record (field order and save names as the chips register them)
// is filled by the chip's start routine and register writes.
#pragma once

#include "emu/streams.h"

#include <cstdint>

struct sn76496_state
{
	sound_stream *stream;
	int32_t  VolTable[16];
	int32_t  Register[8];      // bit 2 of Register[6]: white noise
	int32_t  LastRegister;
	int32_t  Volume[4];
	uint32_t RNG;
	int32_t  ClockDivider;
	int32_t  CurrentClock;
	uint32_t FeedbackMask;
	uint32_t WhitenoiseTap1;
	uint32_t WhitenoiseTap2;
	int32_t  Negate;
	int32_t  Stereo;
	int32_t  StereoMask;       // bit 4+i: channel i on output 0; bit i: on output 1
	int32_t  Period[4];
	int32_t  Count[4];
	int32_t  Output[4];
	int32_t  CyclestoREADY;
};

// Stream callback: param is the state; writes output 0, and output 1 when
// the chip is stereo.
void sn76496_update(running_device *device, void *param, stream_sample_t **inputs, stream_sample_t **outputs,
                    int samples);
