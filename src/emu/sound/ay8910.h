// ay8910.h - the AY-3-8910 family PSG: three tone generators, one noise
// generator and one envelope shared by the channels, a mixer per channel and
// two 8-bit ports. The output levels come from a resistor-network model of
// the output stage, evaluated into tables at start (the AY-3-8910 model for
// the AY-3-8910A and AY8930 types, the YM2149 model for every other type).
//
// The SSG routines run the same generator on a bare context, for the Yamaha
// FM chips that contain one.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/streams.h"

#include <cstdint>

constexpr int AY8910_LEGACY_OUTPUT = 1; // normalised levels
constexpr int AY8910_SINGLE_OUTPUT = 2; // one mixed output instead of three

struct ay8910_interface
{
	int flags;
	int res_load[3]; // ohms, channels A, B, C
	devcb_read8 port_a_read;
	devcb_read8 port_b_read;
	devcb_write8 port_a_write;
	devcb_write8 port_b_write;
};

struct ay_output_network
{
	double r_up;
	double r_down;
	int res_count;
	double res[32];
};

extern const ay_output_network ay8910_network;
extern const ay_output_network ym2149_network;
extern const ay_output_network ym2149_env_network;

struct ay8910_context
{
	running_device *device;
	int streams;
	sound_stream *channel;
	ay8910_interface intf;
	int32_t register_latch;
	uint8_t regs[16];
	int32_t last_enable;
	int32_t count[3];
	uint8_t output[3];
	uint8_t output_noise;
	int32_t count_noise;
	int32_t count_env;
	int8_t env_step;
	int32_t env_volume;
	uint8_t hold;
	uint8_t alternate;
	uint8_t attack;
	uint8_t holding;
	int32_t rng;
	uint8_t env_step_mask;
	int32_t step;
	uint8_t vol_enabled[3];
	ay_output_network par, par_env;
	int32_t vol_table[3][16];
	int32_t env_table[3][32];
	int32_t vol3d_table[8 * 32 * 32 * 32];
	devcb_resolved_read8 port_a_read, port_b_read;
	devcb_resolved_write8 port_a_write, port_b_write;
	log_once said;   // AY8910_SAID_* + port: the port warnings given; not saved
};

void ay8910a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ay8912a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ay8913a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ay8930_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ym2149_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ym3439_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ymz284_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ymz294_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_AY8910 ay8910a_get_info
#define SOUND_AY8912 ay8912a_get_info
#define SOUND_AY8913 ay8913a_get_info
#define SOUND_AY8930 ay8930_get_info
#define SOUND_YM2149 ym2149_get_info
#define SOUND_YM3439 ym3439_get_info
#define SOUND_YMZ284 ymz284_get_info
#define SOUND_YMZ294 ymz294_get_info

// Handlers for system drivers.
void ay8910_address_w(running_device *device, offs_t offset, uint8_t data);
void ay8910_data_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ay8910_r(running_device *device, offs_t offset);
void ay8910_address_data_w(running_device *device, offs_t offset, uint8_t data); // bit 0 set: data
void ay8910_data_address_w(running_device *device, offs_t offset, uint8_t data); // bit 0 set: address
// Volume in percent of one output (channel 0-2), or of all (-1).
void ay8910_set_volume(running_device *device, int channel, int volume);

// The SSG interface. chip_type is the owner's device type; the clock is
// not used (the owner sets the rate with ay8910_ssg_set_clock).
ay8910_context *ay8910_ssg_start(ay8910_context *context, device_type chip_type, running_device *device, int clock,
                                 const ay8910_interface *intf);
void ay8910_ssg_stop(ay8910_context *context);
void ay8910_ssg_reset(ay8910_context *context);
void ay8910_ssg_write(ay8910_context *context, int addr, int data);
int ay8910_ssg_read(ay8910_context *context);
void ay8910_ssg_set_clock(ay8910_context *context, int clock);

// The register write with its side effects, without the stream update.
void ay8910_write_register(ay8910_context *context, int r, int v);
