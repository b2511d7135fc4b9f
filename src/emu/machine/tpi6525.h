// tpi6525.h - the MOS 6525 tri-port interface ("tpi6525").
//
//   reg  contents
//   0-2  ports A, B, C (PRA, PRB, PRC)
//   3-5  their data-direction registers; in interrupt mode register 5 is the
//        interrupt mask (bit n enables input In)
//   6    control: bit 0 interrupt mode, bit 1 priority, bit 2 the edge of I3
//        (1 rising, 0 falling), bit 3 the edge of I4; in interrupt mode bit 5
//        set drives CA from bit 4 and bit 7 set drives CB from bit 6
//   7    active-interrupt register: the latched inputs the mask lets through;
//        a read returns and clears them (with priority only the highest of
//        I4..I0), a write clears them all
//
// Ports read (PR AND DDR) OR (input AND NOT DDR); outputs are sent as (PR
// AND DDR) OR NOT DDR when a PR or DDR is written. In interrupt mode port C
// reads its latch in bits 0-4, the inverted interrupt output in bit 5 and
// CA, CB in bits 6-7, and its writes reach no pin. I0-I2 latch on a falling
// edge. The interrupt output is asserted while the active-interrupt
// register is not zero.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct tpi6525_interface
{
	devcb_read8      in_a_func;
	devcb_read8      in_b_func;
	devcb_read8      in_c_func;
	devcb_write8     out_a_func;
	devcb_write8     out_b_func;
	devcb_write8     out_c_func;
	devcb_write_line ca_func;
	devcb_write_line cb_func;
	devcb_write_line irq_func;
};

void tpi6525_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TPI6525 tpi6525_get_info

uint8_t tpi6525_r(running_device *device, uint32_t offset);
void tpi6525_w(running_device *device, uint32_t offset, uint8_t data);

// The levels of the interrupt inputs I0-I4.
void tpi6525_i0_w(running_device *device, int level);
void tpi6525_i1_w(running_device *device, int level);
void tpi6525_i2_w(running_device *device, int level);
void tpi6525_i3_w(running_device *device, int level);
void tpi6525_i4_w(running_device *device, int level);

// The data-direction registers A, B and C (0-2).
uint8_t tpi6525_get_ddr(running_device *device, int port);
int tpi6525_get_irq(running_device *device);
