// via6522.h - the MOS/Rockwell 6522 versatile interface adapter ("6522 VIA").
//
//   reg  read                          write
//   0    port B (clears CB1/CB2 flags)  ORB (clears CB1/CB2 flags; CB2 handshake)
//   1    port A (clears CA1/CA2 flags;  ORA (the same; CA2 handshake)
//        CA2 handshake)
//   2-3  DDRB, DDRA                    DDRB, DDRA
//   4-5  T1 counter low (clears T1     T1 latch low; T1 latch high, counter loaded,
//        flag), high                    T1 flag cleared, T1 started
//   6-7  T1 latch low, high            T1 latch low; latch high (clears T1 flag)
//   8-9  T2 counter low (clears T2     T2 latch low; counter high: loaded, T2 flag
//        flag), high                    cleared, T2 started
//   10   shift register (starts a shift; clears the SR flag)
//   11   ACR: bit 7 PB7 T1 output, bit 6 T1 free run, bit 5 T2 counts PB6,
//        bits 4-2 shift mode, bit 1 latch port B, bit 0 latch port A
//   12   PCR: bit 0 CA1 edge (1 rising), bits 3-1 CA2, bit 4 CB1 edge, bits 7-5
//        CB2 (000/010 input falling/rising edge, 001/011 the same without the
//        clearing by port access, 100 handshake, 101 pulse, 110 low, 111 high)
//   13   IFR: bit 0 CA2, 1 CA1, 2 SR, 3 CB2, 4 CB1, 5 T2, 6 T1, 7 any enabled;
//        writing 1s clears flags
//   14   IER (reads with bit 7 set): bit 7 of a write sets or clears the others
//   15   port A without handshake
// Registers are taken AND 0x0F.
//
// Port outputs are (OR AND DDR) OR NOT DDR, sent when an OR is written
// while some bit is an output or when the DDR changes. Reads give (OR AND
// DDR) OR (input AND NOT DDR), the input from the read routine (else the
// pushed port A pins, else 0) or from the latch of the C1 edge. T1 fires
// N + 1.5 cycles after its start and then every N + 2 in free run; T2 once
// after N + 1.5. The shift register moves one bit per 2 cycles (phi2) or
// per 2 x (T2 latch low + 2) cycles (T2), pulsing CB1 low and high for each
// bit with the bit on CB2; with the external clock CB1 shifts. The VIA never
// drives CA1. A clock of 0 takes the first CPU's clock at start.
// Unimplemented: T2 counting PB6 pulses (the counter then stands).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct via6522_interface
{
	devcb_read8      in_a_func;
	devcb_read8      in_b_func;
	devcb_read_line  in_ca1_func;
	devcb_read_line  in_cb1_func;
	devcb_read_line  in_ca2_func;
	devcb_read_line  in_cb2_func;
	devcb_write8     out_a_func;
	devcb_write8     out_b_func;
	devcb_write_line out_ca1_func;
	devcb_write_line out_cb1_func;
	devcb_write_line out_ca2_func;
	devcb_write_line out_cb2_func;
	devcb_write_line irq_func;
};

void via6522_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define VIA6522 via6522_get_info

uint8_t via_r(running_device *device, uint32_t offset);
void via_w(running_device *device, uint32_t offset, uint8_t data);

// A new clock from now on: the timers keep their counts and go on at its rate.
void via_set_clock(running_device *device, uint32_t clock);

// Control-line inputs.
void via_ca1_w(running_device *device, int level);
void via_ca2_w(running_device *device, int level);
void via_cb1_w(running_device *device, int level);
void via_cb2_w(running_device *device, int level);
void via_ca1_w(running_device *device, uint32_t offset, uint8_t level);
void via_ca2_w(running_device *device, uint32_t offset, uint8_t level);
void via_cb1_w(running_device *device, uint32_t offset, uint8_t level);
void via_cb2_w(running_device *device, uint32_t offset, uint8_t level);

// The PB6 input level; T2 counts its falling edges in the pulse mode.
void via_pb6_w(running_device *device, int level);

// The port A input pins, for a port A without a read routine.
void via_porta_w(running_device *device, uint32_t offset, uint8_t data);

// The stored port B input value, read while port B input latching is on.
void via_portb_w(running_device *device, uint32_t offset, uint8_t data);
