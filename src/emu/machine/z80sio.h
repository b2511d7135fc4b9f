// z80sio.h - the Zilog Z80 SIO serial input/output ("Zilog Z80 SIO").
//
// Two channels (0 A, 1 B), each a control and a data register:
//   z80sio_c_r/w, z80sio_d_r/w     (device, channel AND 1[, data])
//   z80sio_ba_cd_r/w               offset bit 1 channel B (1) or A, bit 0 control (1) or data
//   z80sio_cd_ba_r/w               offset bit 1 control (1) or data, bit 0 channel B (1) or A
//
// Control writes go to the register WR0 points at (WR0 bits 2-0), then back
// to WR0. WR0 commands (bits 5-3): 2 reset external/status interrupts, 3
// channel reset, 4 interrupt on the next received character, 5 reset the
// transmit interrupt, 6 error reset, 7 return from interrupt (channel A).
// WR1: bit 0 external/status interrupts, bit 1 transmit interrupts, bit 2
// status affects vector (channel B), bits 4-3 receive interrupts (0 none, 1
// first character, 2-3 every character). WR2 (channel B): the vector. WR3
// bit 0 receiver on; WR4 bits 7-6 clock mode (x1, x16, x32, x64); WR5 bit 1
// RTS, bit 3 transmitter on, bit 4 break, bit 7 DTR.
// Reads: RR0 bit 0 character received, bit 1 interrupt pending (A), bit 2
// transmit buffer empty, bit 3 DCD, bit 5 CTS; RR1 bit 0 all sent; RR2
// (channel B) the vector, with the cause in bits 3-1 when status affects it
// (B transmit 0, B external 1, B receive 2, A transmit 4, A external 5, A
// receive 6).
//
// A character takes 10 bits at the device clock over the clock mode: a
// written character is handed to the transmit routine after that time, and
// the receive poll is asked once per character time while the receiver is
// on (-1: nothing). Interrupt priority: A receive, A transmit, A external,
// then the same for B. A member of a Z80 daisy chain.
#pragma once

#include "emu/devintrf.h"

struct z80sio_interface
{
	void (*irq_cb)(running_device *device, int state);
	void (*dtr_changed_cb)(running_device *device, int channel, int state);
	void (*rts_changed_cb)(running_device *device, int channel, int state);
	void (*break_changed_cb)(running_device *device, int channel, int state);
	void (*transmit_cb)(running_device *device, int channel, uint8_t data);
	int (*receive_poll_cb)(running_device *device, int channel);
};

void z80sio_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80SIO z80sio_get_info

uint8_t z80sio_c_r(running_device *device, uint32_t channel);
void z80sio_c_w(running_device *device, uint32_t channel, uint8_t data);
uint8_t z80sio_d_r(running_device *device, uint32_t channel);
void z80sio_d_w(running_device *device, uint32_t channel, uint8_t data);
uint8_t z80sio_ba_cd_r(running_device *device, uint32_t offset);
void z80sio_ba_cd_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t z80sio_cd_ba_r(running_device *device, uint32_t offset);
void z80sio_cd_ba_w(running_device *device, uint32_t offset, uint8_t data);

// Modem inputs, taken at the current time (an external/status interrupt
// when enabled and the level changed).
void z80sio_set_dcd(running_device *device, int channel, int state);
void z80sio_set_cts(running_device *device, int channel, int state);
