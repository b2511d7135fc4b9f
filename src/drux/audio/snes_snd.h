// snes_snd.h - the SNES sound unit (device "spc700"): 64 KB audio RAM, the
// 64-byte boot ROM window at $FFC0-$FFFF, the SPC700's I/O registers at
// $F0-$FF, three sound timers, the four ports to the 5A22 and the S-DSP,
// which makes a 32 kHz stereo stream (output 0 left, 1 right).
//
// SPC700 map (all handlers of the "spc700" device):
//   $0000-$00EF spc_ram_r / spc_ram_w      $00F0-$00FF spc_io_r / spc_io_w
//   $0100-$FFBF spc_ram_100_r / _w         $FFC0-$FFFF spc_ipl_r / spc_ram_100_w
// The 5A22 reaches the ports at $2140-$217F (offset AND 3) through
// spc_cpu_port_read / spc_cpu_port_write.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstdint>

// One S-DSP voice. The names are those of the save state.
struct spc_voice
{
	uint16_t mem_ptr;     // read address of the next BRR byte
	int32_t end;          // header bits 0-1 of the current block: 1 end, 2 loop
	int32_t envcnt;       // envelope rate counter
	int32_t envstate;     // SPC_ATTACK .. SPC_RELEASE
	int32_t envx;         // envelope level 0-0x7FF
	int32_t filter;       // BRR filter 0-3
	int32_t half;         // which nibble is next
	int32_t header_cnt;   // bytes left in the block, 8 to 0
	int32_t mixfrac;      // pitch accumulator, 0x1000 = one source sample
	int32_t on_cnt;       // key-on delay
	int32_t pitch;        // effective pitch of the sample
	int32_t range;        // BRR shift 0-15
	uint32_t samp_id;     // directory entry taken at key-on
	int32_t sampptr;      // ring position 0-3
	int32_t smp1, smp2;   // last two decoded samples, doubled
	int16_t sampbuf[4];   // ring of decoded samples
};

enum { SPC_ATTACK = 0, SPC_DECAY = 1, SPC_SUSTAIN = 2, SPC_RELEASE = 3 };

// The device's state record (its token).
struct spc_unit_state
{
	uint8_t *ram;              // 64 KB audio RAM
	sound_stream *stream;
	uint8_t dsp_regs[256];     // $00-$7F the S-DSP register file
	uint8_t ipl_region[64];    // what reads at $FFC0-$FFFF see

	uint32_t keyed_on, keys;
	spc_voice voice_state[8];
	int32_t noise_cnt, noise_lev;
	int16_t fir_lbuf[8], fir_rbuf[8];
	int32_t fir_ptr, echo_ptr;

	emu_timer *timer[3];
	uint8_t enabled[3];
	uint16_t counter[3];
	uint8_t port_in[4];        // written by the 5A22, read at $F4-$F7
	uint8_t port_out[4];       // written at $F4-$F7, read by the 5A22
	bool sound_test_warned;    // the $F0 warning is printed once a machine

	running_device *device;
	running_machine *machine;
};

void spc_unit_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SNES spc_unit_get_info

// SPC700 side.
uint8_t spc_ram_r(running_device *device, offs_t offset);
void spc_ram_w(running_device *device, offs_t offset, uint8_t data);
uint8_t spc_ram_100_r(running_device *device, offs_t offset);
void spc_ram_100_w(running_device *device, offs_t offset, uint8_t data);
uint8_t spc_ipl_r(running_device *device, offs_t offset);
uint8_t spc_io_r(running_device *device, offs_t offset);
void spc_io_w(running_device *device, offs_t offset, uint8_t data);

// 5A22 side: offset 0-3.
uint8_t spc_cpu_port_read(running_device *device, offs_t offset);
void spc_cpu_port_write(running_device *device, offs_t offset, uint8_t data);

// The audio RAM, for the SPC700's direct-update handler.
uint8_t *spc_ram_pointer(running_device *device);

// The state record, for tests and the save-state round trip.
spc_unit_state *spc_unit_get_state(running_device *device);

// Sound timer n's tick; the timers call it, tests may too.
void snes_spc_timer(running_machine *machine, void *state, int32_t n);

// Generates samples into outputs[0] (left) and outputs[1] (right).
void spc_dsp_render(running_device *device, void *state, stream_sample_t **inputs,
                    stream_sample_t **outputs, int samples);
