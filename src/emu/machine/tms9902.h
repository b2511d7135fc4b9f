// tms9902.h - the TMS9902 asynchronous communication controller
// ("TMS9902"): the UART with interval timer of the TMS9900 family, reached
// only through the CRU.
//
// Whole characters move at once: a character written by the CPU reaches the
// transmit callback straight away and the system pushes received characters
// in. The data-rate registers are stored but pace nothing; parity and stop
// bits are not modelled.
//
// CRU reads (by byte): 0 RBR; 1 bits 9 and 11 ROVER; 2 the four interrupt
// sources (16 RBRL&RIENB, 17 XBRE&XBIENB, 19 TIMELP&TIENB, 20 DSCH&DSCENB),
// 21 RBRL, 22 XBRE, 23 XSRE; 3 24 TIMERR, 25 TIMELP, 26 RTS, 27 DSR,
// 28 CTS, 29 DSCH, 30 any load flag, 31 INT.
// CRU writes (by bit): 0-10 load the register the load flags select
// (control, interval, data rates, then the transmit buffer); 11-14 the load
// flags LXDR, LRDR, LDIR, LDCTRL; 16 RTSON; 17 BRKON; 18 RIENB (and
// acknowledges the received character); 19 XBIENB; 20 TIENB (clears the
// timer flags); 21 DSCENB (clears DSCH); 31 resets the chip.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct tms9902_interface
{
	double clock_rate;                                          // Hz
	void (*int_callback)(running_device *device, int state);    // INT changed
	void (*rts_callback)(running_device *device, int state);    // RTS changed
	void (*brk_callback)(running_device *device, int state);    // break changed
	void (*xmit_callback)(running_device *device, int data);    // one character sent
};

void tms9902_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TMS9902 tms9902_get_info

// Offsets: reads by CRU byte (bits 0-1 of the offset), writes by CRU bit
// (bits 0-4) with the level in data bit 0.
uint8_t tms9902_cru_r(running_device *device, offs_t offset);
void tms9902_cru_w(running_device *device, offs_t offset, uint8_t data);

// One received character.
void tms9902_receive_byte(running_device *device, int data);
// The CTS and DSR inputs (any non-zero state is 1).
void tms9902_set_cts(running_device *device, int state);
void tms9902_set_dsr(running_device *device, int state);
