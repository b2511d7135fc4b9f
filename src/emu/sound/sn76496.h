// sn76496.h - the sample generator of the SN76496-family PSGs: three
// square-wave tones and a noise shift register stepped once every
// ClockDivider output samples, mixed from their flip-flops and volumes.
// One implementation serves eight chip types, which differ in the noise
// register's length and taps, the clock divider, the output polarity and
// the Game Gear's stereo mask.
#pragma once

#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"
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
	log_once said;             // the unusual noise-register write, once; not saved
};

// Stream callback: param is the state; writes output 0, and output 1 when
// the chip is stereo.
void sn76496_update(running_device *device, void *param, stream_sample_t **inputs, stream_sample_t **outputs,
                    int samples);

void sn76496_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sn76489a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sn76494_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sn76489_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sn94624_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ncr7496_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void smsiii_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void gamegear_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SN76496  sn76496_get_info
#define SOUND_SN76489A sn76489a_get_info
#define SOUND_SN76494  sn76494_get_info
#define SOUND_SN76489  sn76489_get_info
#define SOUND_SN94624  sn94624_get_info
#define SOUND_NCR7496  ncr7496_get_info
#define SOUND_SMSIII   smsiii_get_info
#define SOUND_GAMEGEAR gamegear_get_info

// The register file's part of a latch/data byte, shared with the T6W28: a
// latch byte selects register bits 4-6 and sets its bits 0-3; a data byte
// sets bits 4-9 of a tone period and bits 0-3 of the others. Answers the
// register written and the value it held before.
struct sn76496_register_write
{
	int     r;
	bool    latch;
	int32_t previous;
};
sn76496_register_write sn76496_write_register_file(int32_t *regs, int32_t *last_register, uint8_t data);

// The latch/data byte port; the offset is not used.
void sn76496_w(running_device *device, offs_t offset, uint8_t data);
// The Game Gear's stereo mask; fatal on the other types.
void sn76496_stereo_w(running_device *device, offs_t offset, uint8_t data);
// 1 while READY is active: two chip steps after the last write.
int sn76496_ready_r(running_device *device);
