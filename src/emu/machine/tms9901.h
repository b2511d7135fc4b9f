// tms9901.h - the TMS9901 programmable systems interface ("TMS9901"): the
// interrupt controller, interval timer and parallel I/O of the TMS9900
// family, reached only through the CRU.
//
// CRU bits (32, repeating):
//   0      control: 1 clock mode, 0 interrupt mode
//   1-14   interrupt mode: mask bits of INT1-INT14 (writing bit 3 also
//          acknowledges the timer); clock mode: interval bits 0-13
//   15     interrupt mode: mask of INT15; clock mode: writing 0 is a soft
//          reset (pins to input, mask cleared)
//   16-31  P0-P15: a write makes the pin an output and latches its level;
//          any access here leaves clock mode
// Reads: interrupt mode bits 1-15 read 0 while a wired input is asserted
// (active low); clock mode bits 1-14 read the count latched on entering
// clock mode and bit 15 reads INTREQ inverted. P7-P15 share their pins with
// INT15-INT7: an output pin reads back its latch and cannot interrupt.
// While an interval is loaded the decrementer takes over INT3. The
// interrupt callback runs at every evaluation with the lowest pending
// enabled level, or (0, 15) when nothing is pending.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct tms9901_interface
{
	int wired_ints;                             // bit n: INTn is connected
	device_read8_handler read_handlers[4];      // CRU byte k: the bits the chip does not drive
	device_write8_handler write_handlers[16];   // (device, n, level) on a write of Pn
	void (*int_callback)(running_device *device, int intreq, int level);
	double clock_rate;                          // Hz
};

void tms9901_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TMS9901 tms9901_get_info

// Offsets: reads by CRU byte (bits 0-1 of the offset), writes by CRU bit
// (bits 0-4) with the level in data bit 0.
uint8_t tms9901_cru_r(running_device *device, offs_t offset);
void tms9901_cru_w(running_device *device, offs_t offset, uint8_t data);

// Sets (state non-zero) or clears input INTn, then evaluates INTREQ.
void tms9901_set_int_line(running_device *device, int n, int state);
