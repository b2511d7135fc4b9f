// ins8154.h - the National INS8154 RAM-I/O chip: two 8-bit ports with
// output definition registers and single-bit access. Its 128 bytes of RAM
// are mapped by the board (the chip's RAM select), not held here.
//
//   offset     read                          write
//   00         port A                        port A output latch
//   01         port B                        port B output latch
//   02         output definition A           output definition A (1 = output)
//   03         output definition B           output definition B
//   04         mode definition               mode definition (kept, no handshake)
//   10-17      bit n of port A in bit 7      clears bit n of the port A latch
//   18-1F      bit n of port B in bit 7      clears bit n of the port B latch
//   30-37      as 10-17                      sets bit n of the port A latch
//   38-3F      as 18-1F                      sets bit n of the port B latch
//   others     0                             ignored
// Offsets are taken AND 0x7F. Reset: latches and definitions 0 (every pin
// an input), mode 0.
//
// A port reads (latch AND definition) OR (input AND NOT definition), the
// input from its read routine (0xFF without one). Every change of a latch
// or a definition sends (latch AND definition) OR NOT definition to the
// port's write routine: pins that are inputs float high.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct ins8154_interface
{
	devcb_read8  in_a_func;
	devcb_write8 out_a_func;
	devcb_read8  in_b_func;
	devcb_write8 out_b_func;
	devcb_write_line out_irq_func;   // not driven: no handshake mode is emulated
};

void ins8154_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define INS8154 ins8154_get_info

uint8_t ins8154_r(running_device *device, uint32_t offset);
void ins8154_w(running_device *device, uint32_t offset, uint8_t data);
