// i8237.h - the Intel 8237 DMA controller.
//
//   offset (AND 0x0F)   read                          write
//   0, 2, 4, 6          channel n current address     base and current address
//   1, 3, 5, 7          channel n current count       base and current count
//                       (each a low then a high byte through the byte flip-flop)
//   8                   status: bits 3-0 terminal     command: bit 2 controller
//                       count (cleared by the read),   disabled, bit 4 rotating
//                       bits 7-4 requests              priority
//   9                   -                             request: bits 1-0 channel, bit 2 set
//   10                  -                             mask: bits 1-0 channel, bit 2 set
//   11                  -                             mode: bits 1-0 channel, bits 3-2
//                                                      verify/write/read, bit 4 auto-
//                                                      initialise, bit 5 decrement,
//                                                      bits 7-6 demand/single/block/cascade
//   12                  -                             clear the byte flip-flop
//   13                  temporary register            master clear
//   14                  -                             clear all masks
//   15                  -                             all masks (bits 3-0)
//
// An unmasked channel with DREQ (or a software request) raises HRQ while the
// controller is enabled; while HLDA is high the highest channel (0 first, or
// rotating) transfers one byte every 4 clocks: write transfers read the
// channel's I/O routine and write memory, read transfers the reverse, with
// its DACK output low. After the byte at count 0 the channel reaches
// terminal count: its status bit, EOP low for that transfer, then
// auto-initialise or mask. Single mode gives the bus back after each byte.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct i8237_interface
{
	devcb_write_line out_hrq_func;
	devcb_write_line out_eop_func;
	devcb_read8      in_memr_func;
	devcb_write8     out_memw_func;
	devcb_read8      in_ior_func[4];
	devcb_write8     out_iow_func[4];
	devcb_write_line out_dack_func[4];
};

void i8237_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8237 i8237_get_info

uint8_t i8237_r(running_device *device, uint32_t offset);
void i8237_w(running_device *device, uint32_t offset, uint8_t data);

void i8237_dreq0_w(running_device *device, int state);
void i8237_dreq1_w(running_device *device, int state);
void i8237_dreq2_w(running_device *device, int state);
void i8237_dreq3_w(running_device *device, int state);
void i8237_hlda_w(running_device *device, int state);
