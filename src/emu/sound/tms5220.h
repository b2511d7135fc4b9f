// tms5220.h - the TMS5220 family of LPC speech synthesisers: TMS5220,
// TMS5200, TMC0285 and TMS5220C.
//
// The chip reads speech frames (energy, pitch, ten reflection coefficients)
// from a speech ROM through the configuration's routines, or from a 16-byte
// FIFO the host fills (speak external), interpolates the parameters across
// each frame and runs a ten-stage lattice filter excited by a chirp (voiced)
// or noise (unvoiced). One sample per 80 clocks: 8 kHz at 640 kHz.
//
//   port     dir   meaning
//   data     W     a command, or a FIFO byte while speaking external
//   status   R     bit 7 TS talk status, bit 6 BL buffer low (8 or fewer
//                  bytes), bit 5 BE buffer empty; reads clear a pending
//                  interrupt. After a read-byte command the next read
//                  returns that byte instead and leaves the interrupt.
//                  After reset: 0x60.
//   INT      out   active low: raised when BL or BE becomes set, and when
//                  talking ends on a stop frame or an empty FIFO
//   READY    out   tms5220_ready_line_r: 1 (not ready) while the FIFO is
//                  full in speak external or a strobed cycle runs
//
//   command (bits 6-4)                       operand (bits 3-0)
//   0, 2  set rate (TMS5220C only)           rate; bit 2 adds a 2-bit rate
//                                            field before each frame
//   1     read byte (not while talking)      -
//   3     read and branch (not talking)      -
//   4     load address (not talking)         one address nibble
//   5     speak from the ROM                 -
//   6     speak external (not talking)       -; talking starts at the 9th byte
//   7     reset                              -
//
// Frame bits (FIFO bytes least significant bit first, ROM bits most
// significant first): [rate 2] energy 4 (0 silent, 15 stop), repeat 1,
// pitch 6 (0 unvoiced), k0-k3 5,5,4,4 (not after a repeat), k4-k9
// 4,4,4,3,3,3 (voiced only). A frame lasts 200 samples (TMS5220C rates 1-3:
// 150, 100, 50). Idle, the chip outputs -1.
//
// Strobe mode: once a driver drives the write or read strobe lines itself,
// the data and status handlers only touch latches and the work happens 16
// clocks after a strobe becomes active. Both strobes active resets a
// TMS5220C.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct tms5220_interface
{
	devcb_write_line irq;                                  // receives the INT level (0 = pending)
	int (*read)(running_device *device, int count);        // speech ROM bits, first in the MSB
	void (*load_address)(running_device *device, int data);
	void (*read_and_branch)(running_device *device);
};

void tms5220_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void tms5200_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void tmc0285_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void tms5220c_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_TMS5220  tms5220_get_info
#define SOUND_TMS5200  tms5200_get_info
#define SOUND_TMC0285  tmc0285_get_info
#define SOUND_TMS5220C tms5220c_get_info

// Handlers; the offset is ignored.
void tms5220_data_w(running_device *device, offs_t offset, uint8_t data);
uint8_t tms5220_status_r(running_device *device, offs_t offset);
int tms5220_ready_line_r(running_device *device);
// Seconds until READY: 0 while ready.
double tms5220_time_until_ready(running_device *device);
// 1 while no interrupt is pending.
int tms5220_int_line_r(running_device *device);
// Levels of the active-low strobe inputs.
void tms5220_write_strobe_w(running_device *device, int state);
void tms5220_read_strobe_w(running_device *device, int state);
void tms5220_set_clock(running_device *device, int clock);
// 4 TMS5220C, 5 TMS5200, 6 TMS5220; any other code is fatal.
void tms5220_set_variant(running_device *device, int variant);
