// z80pio.h - the Zilog Z80 PIO parallel input/output ("Z8420").
//
// Two ports, each with a data and a control register:
//   z80pio_ba_cd_r/w   offset bit 1 port B (1) or A, bit 0 control (1) or data
//   z80pio_cd_ba_r/w   offset bit 1 control (1) or data, bit 0 port B (1) or A
//   z80pio_c_r/w, z80pio_d_r/w take the port (0 A, 1 B).
//
// Control words: bit 0 clear: the interrupt vector; low nibble 0xF: mode in
// bits 7-6 (0 output, 1 input, 2 bidirectional (port A), 3 bit control,
// followed by the I/O direction word, 1 = input); low nibble 0x7: interrupt
// control, bit 7 enable, bit 6 AND (else OR), bit 5 active high, bit 4 a
// mask word follows (1 = not monitored); low nibble 0x3: bit 7 sets the
// interrupt enable alone. The control registers read 0.
//
// Output mode: a data write latches, outputs and raises RDY; the strobe's
// rising edge lowers RDY and requests an interrupt. Input mode: the strobe's
// low level latches the port's input (read routine, else the pins pushed by
// pa_w/pb_w); a data read raises RDY, the strobe's rising edge lowers it and
// requests an interrupt. Bidirectional mode: ASTB for output, BSTB for
// input, both interrupting through port A. Bit control: the monitored input
// bits interrupt when their condition becomes true. Port A outranks port B.
// A member of a Z80 daisy chain.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct z80pio_interface
{
	devcb_write_line intr;
	devcb_read8      in_pa_func;
	devcb_write8     out_pa_func;
	devcb_write_line out_ardy_func;
	devcb_read8      in_pb_func;
	devcb_write8     out_pb_func;
	devcb_write_line out_brdy_func;
};

void z80pio_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80PIO z80pio_get_info

uint8_t z80pio_c_r(running_device *device, uint32_t port);
void z80pio_c_w(running_device *device, uint32_t port, uint8_t data);
uint8_t z80pio_d_r(running_device *device, uint32_t port);
void z80pio_d_w(running_device *device, uint32_t port, uint8_t data);
uint8_t z80pio_ba_cd_r(running_device *device, uint32_t offset);
void z80pio_ba_cd_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t z80pio_cd_ba_r(running_device *device, uint32_t offset);
void z80pio_cd_ba_w(running_device *device, uint32_t offset, uint8_t data);

// Strobes (low active) and the input pins.
void z80pio_astb_w(running_device *device, int state);
void z80pio_bstb_w(running_device *device, int state);
void z80pio_pa_w(running_device *device, uint32_t offset, uint8_t data);
void z80pio_pb_w(running_device *device, uint32_t offset, uint8_t data);
void z80pio_pa_w(running_device *device, uint8_t data);
void z80pio_pb_w(running_device *device, uint8_t data);

int z80pio_ardy_r(running_device *device);
