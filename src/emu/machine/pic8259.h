// pic8259.h - the Intel 8259A programmable interrupt controller ("PIC8259").
//
//   offset  read                         write
//   0       IRR or ISR (OCW3), or the    ICW1 (bit 4 set), OCW3 (bits 4-3 = 01),
//           poll word after a poll        OCW2 (bits 4-3 = 00)
//   1       IMR                          ICW2-ICW4 while initialising, else OCW1 (IMR)
// Offsets are taken AND 1.
//
// ICW1: bit 0 ICW4 follows, bit 1 single (no ICW3), bit 2 call interval 4,
// bit 3 level triggered, bits 7-5 address bits A7-A5 (8080 mode). ICW2:
// vector base (x86) or address bits A15-A8 (8080). ICW4: bit 0 x86 mode,
// bit 1 automatic end of interrupt. OCW2: bits 7-5 R, SL, EOI (001
// non-specific EOI, 011 specific, 101 rotate on non-specific, 111 rotate on
// specific, 110 set priority, 100/000 rotate in AEOI on/off), bits 2-0 the
// level. OCW3: bits 1-0 read IRR (10) or ISR (11), bit 2 poll, bits 6-5
// special mask (11 on, 10 off).
//
// Edge-triggered inputs request on a rising edge and drop their request when
// they fall; level-triggered ones request while high. INT is high while an
// unmasked request outranks every level in service.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct pic8259_interface
{
	devcb_write_line out_int_func;
};

void pic8259_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PIC8259 pic8259_get_info

uint8_t pic8259_r(running_device *device, uint32_t offset);
void pic8259_w(running_device *device, uint32_t offset, uint8_t data);

// The interrupt acknowledge: the highest unmasked request goes in service
// (not with automatic EOI) and its vector comes back: in x86 mode the
// vector byte, in 8080 mode 0xCD0000 | the CALL address. 0 when none.
int pic8259_acknowledge(running_device *device);
// The acknowledge of a master with a slave: when the master, initialised
// for cascading, takes the level its ICW3 gives to a slave and the slave's
// ICW3 names that level, the slave's acknowledge gives the vector (its IR7
// when its request has gone); otherwise the master's.
int pic8259_acknowledge_cascade(running_device *master, running_device *slave);

// Request inputs IR0-IR7.
void pic8259_ir0_w(running_device *device, int state);
void pic8259_ir1_w(running_device *device, int state);
void pic8259_ir2_w(running_device *device, int state);
void pic8259_ir3_w(running_device *device, int state);
void pic8259_ir4_w(running_device *device, int state);
void pic8259_ir5_w(running_device *device, int state);
void pic8259_ir6_w(running_device *device, int state);
void pic8259_ir7_w(running_device *device, int state);
