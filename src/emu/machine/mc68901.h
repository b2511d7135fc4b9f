// mc68901.h - the Motorola MC68901 multi-function peripheral ("MC68901 MFP"):
// eight general-purpose I/O lines with edge interrupts, four timers, a
// serial port and a sixteen-source vectored interrupt controller.
//
//   reg  name   reg  name   reg  name   reg  name
//   0    GPIP   6    IPRB   12   TACR   18   TDDR
//   1    AER    7    ISRA   13   TBCR   19   SCR
//   2    DDR    8    ISRB   14   TCDCR  20   UCR
//   3    IERA   9    IMRA   15   TADR   21   RSR
//   4    IERB   10   IMRB   16   TBDR   22   TSR
//   5    IPRA   11   VR     17   TCDR   23   UDR
//
// Interrupt channels by priority, 15 highest: GPIP 7, GPIP 6, timer A,
// receive buffer full, receive error, transmit buffer empty, transmit error,
// timer B, GPIP 5, GPIP 4, timer C, timer D, GPIP 3 to GPIP 0. A channel
// becomes pending only while enabled; the interrupt output is high while a
// pending unmasked channel is above every channel in service. The vector is
// (VR & 0xF0) | channel; with VR bit 3 (S) the acknowledge puts the channel
// in service until software clears its ISR bit.
//
// Timers A and B: control 0 stop, 1-7 delay with the prescale 4, 10, 16, 50,
// 64, 100, 200 of the timer clock, 8 event count on the active edge of
// their inputs (AER bit 4 for TAI, bit 3 for TBI: 1 rising, 0 falling), 9-15
// pulse-width (counting as delay mode while the input is active). Timers C
// and D: delay mode only. A data register of 0 counts 256. Each timeout
// toggles the timer's output and reloads the counter.
//
// The serial port sends and receives one frame of start bit, 5-8 data bits
// (least significant first), optional parity and stop bits, a bit per 16
// clocks (UCR bit 7) or per clock, on the edges given to mc68901_tx_clock_w
// and mc68901_rc_w (or from the interface's clocks when not 0).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct mc68901_interface
{
	uint32_t         chip_clock;
	uint32_t         timer_clock;   // Hz
	uint32_t         rx_clock;      // Hz, 0: mc68901_rc_w
	uint32_t         tx_clock;      // Hz, 0: mc68901_tx_clock_w
	devcb_read8      in_gpio_func;
	devcb_write8     out_gpio_func;
	devcb_read_line  in_si_func;
	devcb_write_line out_so_func;
	devcb_write_line out_tao_func;
	devcb_write_line out_tbo_func;
	devcb_write_line out_tco_func;
	devcb_write_line out_tdo_func;
	devcb_write_line out_irq_func;
};

void mc68901_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC68901 mc68901_get_info

#define MCONFIG_MC68901_ADD(tag, clock, intf) \
	MCONFIG_DEVICE_ADD(tag, MC68901, clock)    \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t mc68901_register_r(running_device *device, uint32_t offset);
void mc68901_register_w(running_device *device, uint32_t offset, uint8_t data);

// The acknowledge: the vector of the highest pending unmasked channel (its
// pending bit cleared), or 0x18 (spurious) when there is none.
int mc68901_get_vector(running_device *device);

// Timer inputs, serial clocks (a step on each rising edge).
void mc68901_tai_w(running_device *device, int state);
void mc68901_timer_b_in_w(running_device *device, int state);
void mc68901_tx_clock_w(running_device *device, int state);
void mc68901_rc_w(running_device *device, int state);

// The GPIP inputs are read again now; a transition on an input line in the
// direction its AER bit selects raises that line's interrupt.
void mc68901_gpip_update(running_device *device);
