// i8255a.h - the Intel 8255A programmable peripheral interface.
//
//   offset  read                          write
//   0       port A                        port A output latch
//   1       port B                        port B output latch
//   2       port C                        port C output latch
//   3       the last mode word            bit 7 = 1: mode word; bit 7 = 0: set (bit 0)
//                                          or reset port C bit (bits 3-1)
// Offsets are taken AND 3.
//
// Mode word: bit 7 1, bits 6-5 group A mode (0, 1, 2 or 3 = 2), bit 4 port A
// input, bit 3 port C upper input, bit 2 group B mode, bit 1 port B input,
// bit 0 port C lower input. A mode word clears the output latches, the
// buffer flags and the interrupt enables. Reset: every port an input, mode 0.
//
// Handshake bits of port C (modes 1 and 2): port A input INTR PC3, STB PC4
// (input), IBF PC5, INTE = PC4 bit; port A output INTR PC3, ACK PC6 (input),
// OBF PC7 (low active), INTE = PC6 bit; mode 2 uses both. Port B: INTR PC0,
// IBF/OBF PC1, STB/ACK PC2 (input), INTE = PC2 bit. The port C write routine
// gets the whole byte, with the handshake bits in place, whenever it changes.
// Unconnected inputs read 0; writes to unconnected outputs go nowhere.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct i8255a_interface
{
	devcb_read8  in_pa_func;
	devcb_read8  in_pb_func;
	devcb_read8  in_pc_func;
	devcb_write8 out_pa_func;
	devcb_write8 out_pb_func;
	devcb_write8 out_pc_func;
};

void i8255a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8255A i8255a_get_info

uint8_t i8255a_r(running_device *device, uint32_t offset);
void i8255a_w(running_device *device, uint32_t offset, uint8_t data);

// The port A and port B output latches; port A reads 0xFF while an input.
uint8_t i8255a_pa_out_r(running_device *device);
uint8_t i8255a_pb_r(running_device *device);

// Handshake inputs (low active). Port A strobe (PC4): on a low level in a
// strobed input mode port A is read into its latch and IBF set. Port A
// acknowledge (PC6): on a low level in a strobed output mode OBF is cleared.
// PC2 is port B's strobe or acknowledge by its direction. The rising edge
// sets INTR where its enable is set.
void i8255a_stb_a_w(running_device *device, int state);
void i8255a_ack_a_w(running_device *device, int state);
void i8255a_pc2_w(running_device *device, int state);
void i8255a_pc4_w(running_device *device, int state);
void i8255a_pc6_w(running_device *device, int state);
