// pia6821.h - the Motorola MC6821 peripheral interface adapter ("6821 PIA").
//
//   offset  CRx bit 2 = 0      CRx bit 2 = 1
//   0       DDR A              port A (read clears IRQA1 and IRQA2)
//   1       CRA                CRA
//   2       DDR B              port B (read clears IRQB1 and IRQB2)
//   3       CRB                CRB
// pia6821_r/w take offsets AND 3; the alternate order maps 0-3 to port A,
// port B, CRA, CRB.
//
// Control register: bit 0 C1 interrupt enable, bit 1 C1 active edge (1
// rising), bit 2 data/direction select, bits 5-3 C2 control (bit 5 clear: C2
// an input, bit 3 its interrupt enable, bit 4 its active edge; 100 handshake,
// 101 pulse, 11x C2 = bit 3), bit 6 IRQx2 flag, bit 7 IRQx1 flag (both read
// only). Port A handshakes on a data read, port B on a data write; the next
// active C1 edge ends a handshake. Reset: all registers 0.
//
// Port A pins read (output AND DDR) OR (input AND NOT DDR), port B the
// output register for output bits and the pins for the others. Input comes
// from the read routine, else from the value pushed by porta_w /
// set_input_a / set_input_b (pushing while a read routine is connected is
// fatal), else 0 (with one warning in the log).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct pia6821_interface
{
	devcb_read8      in_a_func;
	devcb_read8      in_b_func;
	devcb_read_line  in_ca1_func;
	devcb_read_line  in_cb1_func;
	devcb_read_line  in_ca2_func;
	devcb_read_line  in_cb2_func;
	devcb_write8     out_a_func;
	devcb_write8     out_b_func;
	devcb_write_line out_ca2_func;
	devcb_write_line out_cb2_func;
	devcb_write_line irq_a_func;
	devcb_write_line irq_b_func;
};

void pia6821_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PIA6821 pia6821_get_info

uint8_t pia6821_r(running_device *device, uint32_t offset);
void pia6821_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pia6821_alt_r(running_device *device, uint32_t offset);
void pia6821_alt_w(running_device *device, uint32_t offset, uint8_t data);

// Control-line inputs, as 8-bit device handlers (bit 0) or line routines.
void pia6821_ca1_w(running_device *device, uint32_t offset, uint8_t level);
void pia6821_cb1_w(running_device *device, uint32_t offset, uint8_t level);
void pia6821_ca2_w(running_device *device, uint32_t offset, uint8_t level);
void pia6821_cb2_w(running_device *device, uint32_t offset, uint8_t level);
void pia6821_ca1_w(running_device *device, int level);
void pia6821_cb1_w(running_device *device, int level);
void pia6821_ca2_w(running_device *device, int level);
void pia6821_cb2_w(running_device *device, int level);

// Input pins pushed by the system; mask bits read as 1.
void pia6821_porta_w(running_device *device, uint32_t offset, uint8_t data);
void pia6821_porta_w(running_device *device, uint8_t data);
void pia6821_set_input_a(running_device *device, uint8_t data, uint8_t z_mask);
void pia6821_set_input_b(running_device *device, uint8_t data);
void pia_set_input_b(running_device *device, uint8_t data, uint8_t z_mask);

// Outputs and state as the pins see them.
uint8_t pia6821_get_output_b(running_device *device);
uint8_t pia6821_get_port_a_value(running_device *device);
uint8_t pia6821_get_port_b_z_mask(running_device *device);
int pia6821_get_output_ca2(running_device *device);
int pia6821_get_output_cb2(running_device *device);
int pia6821_get_irq_a(running_device *device);
int pia6821_get_irq_b(running_device *device);
