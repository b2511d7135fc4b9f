// z80ctc.h - the Zilog Z80 CTC counter/timer circuit ("Zilog Z80 CTC").
//
// Four channels at offsets 0-3 (AND 3). A write with bit 0 set is a channel
// control word: bit 7 interrupt enable, bit 6 counter mode, bit 5 prescaler
// 256 (else 16), bit 4 rising trigger edge, bit 3 timer started by a trigger
// edge (else by the time constant), bit 2 a time constant follows, bit 1
// software reset. With bit 0 clear, a write to channel 0 is the vector base
// (bits 7-3; channel n answers base | n << 1). A read gives the channel's
// down counter.
//
// A timer counts the device clock through its prescaler; a counter counts
// trigger edges. At zero the channel reloads its time constant (0 = 256),
// pulses its ZC/TO output (channels 0-2) and requests an interrupt when
// enabled. Channel 0 has the highest priority. A member of a Z80 daisy chain.
#pragma once

#include "emu/attotime.h"
#include "emu/devcb.h"
#include "emu/devintrf.h"

struct z80ctc_interface
{
	int              notimer;   // bit n: channel n runs no timer
	devcb_write_line intr;
	devcb_write_line zc0;
	devcb_write_line zc1;
	devcb_write_line zc2;
};

void z80ctc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80CTC z80ctc_get_info

uint8_t z80ctc_r(running_device *device, uint32_t offset);
void z80ctc_w(running_device *device, uint32_t offset, uint8_t data);

// Trigger inputs, as line routines or 8-bit device handlers (bit 0).
void z80ctc_trigger(running_device *device, int channel, int level);
void z80ctc_trg0_w(running_device *device, int state);
void z80ctc_trg1_w(running_device *device, int state);
void z80ctc_trg2_w(running_device *device, int state);
void z80ctc_trg3_w(running_device *device, int state);
void z80ctc_trg0_w(running_device *device, uint32_t offset, uint8_t data);
void z80ctc_trg1_w(running_device *device, uint32_t offset, uint8_t data);
void z80ctc_trg2_w(running_device *device, uint32_t offset, uint8_t data);
void z80ctc_trg3_w(running_device *device, uint32_t offset, uint8_t data);

// A free-running clock of the given period on a channel's trigger input,
// counted from elapsed time rather than delivered as edges: a counter
// reaches zero every time constant of pulses and reads the pulses left; a
// timer started by a trigger starts at the next pulse. The input's edges are
// then ignored; a period of 0 takes the clock away.
void z80ctc_set_trigger_clock(running_device *device, int channel, attoseconds_t period);
