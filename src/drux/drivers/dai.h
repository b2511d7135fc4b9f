// dai.h - the DAI Personal Computer: a 2 MHz 8080 with 48 KB of RAM, 8 KB
// of ROM at C000 and four 4 KB ROM pages at E000, a picture built each frame
// from a display list read downward from BFFF, three 8253 squares and a
// noise source with 4-bit volumes, and a TMS5501 for the keyboard, the
// interval timers and the interrupts (RST vectors). The CPU starts at C000.
//
//   F000-F7FF  write: one rising edge on the TMS5501's sensor input
//   F800-F8FF  RAM
//   FB00-FBFF  arithmetic chip (reads FF, writes logged)
//   FC00-FCFF  8253            FE00-FEFF  8255 (ports unconnected)
//   FD00-FDFF  discrete port: FD00 reads IN8, bit 3 set, bit 6 random, bit 7
//              the tape; FD04/FD05 write the volumes; FD06 bit 0 the tape
//              output (1 = -1.0), bit 4 the motor (0 = run), bits 6-7 the
//              ROM page
//   FF00-FFFF  TMS5501
//
// Its files:
//   machine  src/drux/machine/dai.cpp (ports, keyboard, start and reset)
//   video    src/drux/video/dai.cpp (palette, display list)
//   sound    src/drux/audio/dai.cpp
//   tests    tests/drux/drivers/test_dai.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/streams.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// Driver state, one machine at a time; none of it is saved.
extern uint8_t dai_keyboard_scan_mask;      // rows IN0-IN7 the parallel input ORs
extern uint8_t dai_osc_volume[3];           // 0-15, FD04 and FD05 low nibble
extern uint8_t dai_noise_volume;            // 0-15, FD05 high nibble
extern uint16_t dai_four_colour_palette[4];   // the colour registers of the display list

uint8_t dai_io_discrete_devices_r(address_space *space, offs_t offset);
void dai_io_discrete_devices_w(address_space *space, offs_t offset, uint8_t data);
void dai_stack_interrupt_circuit_w(address_space *space, offs_t offset, uint8_t data);
uint8_t dai_amd9511_r(address_space *space, offs_t offset);
void dai_amd9511_w(address_space *space, offs_t offset, uint8_t data);

// The TMS5501's callbacks.
uint8_t dai_keyboard_read(running_device *device);
void dai_keyboard_w(running_device *device, uint8_t data);
void dai_interrupt_callback(running_device *device, int intreq, uint8_t vector);

// The 8253's outputs, to the sound device's inputs 0-2.
void dai_pit_out0(running_device *device, int state);
void dai_pit_out1(running_device *device, int state);
void dai_pit_out2(running_device *device, int state);

void machine_start_dai(running_machine *machine);
void machine_reset_dai(running_machine *machine);

void palette_init_dai(running_machine *machine, const uint8_t *color_prom);
void video_start_dai(running_machine *machine);
uint32_t video_update_dai(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The sound device: output 0 the three squares and the noise, output 1 silence.
void dai_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_DAI dai_sound_get_info
void dai_set_input(running_machine *machine, int index, int state);
void dai_sound_update(running_device *device, void *param, stream_sample_t **inputs, stream_sample_t **outputs,
                      int samples);
