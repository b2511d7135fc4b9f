// mos6526.h - the MOS 6526 complex interface adapter ("MOS6526 rev1") and
// the 8520 ("MOS8520"), whose TOD is a 24-bit binary counter in registers
// 8-10 (reading 10 latches, reading 8 ends the latch; writing 10 stops it,
// writing 8 starts it; register 11 reads 0xFF) advanced by every pulse.
//
//   reg  read                              write
//   0-1  port A, port B                    PRA, PRB (an access of PRB pulses /PC)
//   2-3  DDRA, DDRB                        DDRA, DDRB
//   4-5  timer A counter low, high         latch low; latch high: loads the counter
//                                          when stopped, loads and starts it in one-shot
//   6-7  timer B counter low, high         the same for timer B
//   8    TOD tenths (ends the latch)       TOD or alarm tenths (restarts the TOD)
//   9-10 TOD seconds, minutes (BCD)        TOD or alarm seconds, minutes
//   11   TOD hours: bit 7 PM, BCD 1-12     TOD or alarm hours (the TOD stops
//        (latches the four registers)       until the tenths are written)
//   12   serial data register              serial data (sent when SP is an output)
//   13   ICR: bit 0 timer A, 1 timer B,    mask: bit 7 set sets the bits given,
//        2 alarm, 3 serial, 4 /FLAG,        clear clears them
//        7 an unmasked flag (the read
//        clears every flag)
//   14   CRA                               bit 0 start, 1 timer A on PB6, 2 toggle (else
//                                          pulse), 3 one-shot, 4 force load (strobe),
//                                          5 count CNT rising edges, 6 SP output,
//                                          7 TOD 50 Hz (else 60)
//   15   CRB                               bits 0-4 as CRA for timer B and PB7;
//                                          bits 6-5 count phi2, CNT edges, timer A
//                                          underflows, underflows while CNT is high;
//                                          bit 7 TOD writes set the alarm
// Registers are taken AND 0x0F.
//
// A timer with latch N underflows N + 1 counts after its load. Ports read
// (PR AND DDR) OR (input AND NOT DDR), the input from the read routine or
// all ones without one; every PR or DDR write sends (PR AND DDR) OR NOT
// DDR, with PB6/PB7 taken by the timers where CRA/CRB bit 1 says. The
// serial port sends MSB first, one bit per two timer A underflows (CNT low
// with the bit on SP, then CNT high), and takes a bit from SP at every rising
// CNT edge when an input. The TOD counts one tenth per 5 or 6 TOD pulses:
// with a rate of 50 or 60 the chip's own pulses at that rate (its pin then
// ignores mos6526_tod_w), with any other rate one tenth per own pulse
// (10 gives tenths of seconds), with a rate of 0 those of mos6526_tod_w. Reset: registers 0, latches and counters 0xFFFF, the
// TOD running from 0. A clock of 0 takes the first CPU's clock at start.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct mos6526_interface
{
	int              tod_clock;   // 50 or 60 Hz: the chip's own TOD pulses; 0: mos6526_tod_w's
	devcb_write_line out_irq_func;   // 1 while an unmasked flag is set
	devcb_write_line out_pc_func;    // /PC: 0 then 1 after each PRB access
	devcb_write_line out_cnt_func;
	devcb_write_line out_sp_func;
	devcb_read8      in_pa_func;
	devcb_write8     out_pa_func;
	devcb_read8      in_pb_func;
	devcb_write8     out_pb_func;
};

void mos6526_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MOS6526 mos6526_get_info
void mos8520_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MOS8520 mos8520_get_info

uint8_t mos6526_r(running_device *device, uint32_t offset);
void mos6526_w(running_device *device, uint32_t offset, uint8_t data);
// A new clock from now on: the timers keep their counts and go on at its rate.
void mos6526_set_clock(running_device *device, uint32_t clock);

// Input lines; CNT and SP are the serial clock and data.
void mos6526_cnt_w(running_device *device, int level);
void mos6526_sp_w(running_device *device, int level);
// /FLAG: a falling edge sets ICR bit 4.
void mos6526_flag_w(running_device *device, int level);
// One TOD pulse for each call with a non-zero level, on a chip of rate 0.
void mos6526_tod_w(running_device *device, int level);

// The interrupt output: 1 while asserted.
int mos6526_get_irq(running_device *device);

// The port lines as driven: PR bits where DDR is 1, 1 elsewhere.
uint8_t mos6526_get_port_a_output(running_device *device);
uint8_t mos6526_get_port_b_output(running_device *device);
// From now on a read of port 0 (A) or 1 (B) is ANDed with the mask.
void mos6526_set_port_mask_value(running_device *device, int port, uint8_t mask);
