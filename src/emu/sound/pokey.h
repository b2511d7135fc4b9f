// pokey.h - the POKEY: four sound channels (frequency dividers gated and
// shaped by 4-, 5-, 9- and 17-bit polynomial counters, joined in pairs for
// 16 bits, usable as high-pass filters), three interval timers, eight pot
// converters, the serial port, keyboard scanning, the random register and
// the interrupt status/enable registers.
//
//  offset  write    read     notes
//  0       AUDF1    POT0     AUDFn: channel divider
//  1       AUDC1    POT1     AUDCn: 0x0f volume, 0x10 volume only, 0x20 pure
//  2       AUDF2    POT2            tone, 0x40 4-bit poly, 0x80 no 5-bit gate
//  3       AUDC2    POT3     POTn: counting while ALLPOT bit n is set
//  4       AUDF3    POT4
//  5       AUDC3    POT5
//  6       AUDF4    POT6
//  7       AUDC4    POT7
//  8       AUDCTL   ALLPOT   0x80 9-bit poly, 0x40/0x20 ch1/ch3 at the chip
//                            clock, 0x10/0x08 join 1+2/3+4, 0x04/0x02 high-pass
//                            1 by 3 / 2 by 4, 0x01 15 kHz base (reset 0)
//  9       STIMER   KBCODE   restarts the channels and timers (KBCODE reset 9)
//  10      SKRES    RANDOM   clears SKSTAT 0xe0; RANDOM 0xff while SKCTL&3 = 0
//  11      POTGO    -        starts the pot scan
//  12      -        -
//  13      SEROUT   SERIN
//  14      IRQEN    IRQST    IRQST reads inverted; writing IRQEN acknowledges
//  15      SKCTL    SKSTAT   SKSTAT reads inverted; SKCTL reset 3, 0x04 fast pots
//
// The stream runs at the chip clock: one sample per clock.
#pragma once

#include "emu/attotime.h"
#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstdint>

struct pokey_interface
{
	devcb_read8 pot_r[8];
	devcb_read8 allpot_r;
	devcb_read8 serin_r;
	devcb_write8 serout_w;
	void (*interrupt_cb)(running_device *device, int mask); // mask = the bits just raised
};

struct pokey_state
{
	int32_t counter[4]; // clocks to the channel's next event; 0x7fffffff = never
	int32_t divisor[4];
	uint32_t volume[4];
	uint8_t output[4];
	uint8_t audible[4];
	uint32_t samplerate_24_8;
	uint32_t samplepos_fract;
	uint32_t samplepos_whole; // clocks to the next output sample
	uint32_t polyadjust;      // clocks since the poly positions moved
	uint32_t p4, p5, p9, p17;
	uint32_t r9, r17;
	uint32_t clockmult; // 28 (64 kHz base) or 114 (15 kHz base)
	running_device *device;
	sound_stream *channel;
	emu_timer *timer[3]; // timers 1, 2, 4
	attotime timer_period[3];
	int32_t timer_param[3];
	emu_timer *rtimer; // RANDOM stopwatch
	emu_timer *ptimer[8];
	attotime serout_ready_at, serout_complete_at;   // not saved: see pokey.cpp
	uint8_t serout_pending;
	devcb_resolved_read8 pot_r[8];
	devcb_resolved_read8 allpot_r;
	devcb_resolved_read8 serin_r;
	devcb_resolved_write8 serout_w;
	void (*interrupt_cb)(running_device *device, int mask);
	uint8_t AUDF[4];
	uint8_t AUDC[4];
	uint8_t POTx[8];
	uint8_t AUDCTL;
	uint8_t ALLPOT;
	uint8_t KBCODE;
	uint8_t RANDOM;
	uint8_t SERIN;
	uint8_t SEROUT;
	uint8_t IRQST;
	uint8_t IRQEN;
	uint8_t SKSTAT;
	uint8_t SKCTL;
	pokey_interface intf;
	attotime clock_period;
	attotime ad_time_fast, ad_time_slow;
	uint8_t poly4[0xf];
	uint8_t poly5[0x1f];
	uint8_t poly9[0x1ff];
	uint8_t poly17[0x1ffff];
	uint8_t rand9[0x1ff];
	uint8_t rand17[0x1ffff];
	log_once said;   // bit n: the read of pot n without a callback logged; not saved
};

void pokey_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_POKEY pokey_get_info

pokey_state *pokey_get_state(running_device *device);

// Register handlers (offset & 15).
uint8_t pokey_r(running_device *device, offs_t offset);
void pokey_w(running_device *device, offs_t offset, uint8_t data);

// Four chips "pokey1".."pokey4" at once: offsets 0x00-0x1f reach registers
// 0-7 of chips 1-4 in blocks of eight, 0x20-0x3f registers 8-15. A missing
// chip is logged and the access ignored (reads give 0).
uint8_t pokey_multi_r(const address_space *space, offs_t offset);
void pokey_multi_w(const address_space *space, offs_t offset, uint8_t data);

// Driver entry points: a key went down (make) or up, bit 0x40 of kbcode is
// shift; the break key; a serial byte is ready after the given chip clocks.
void pokey_keyboard_event(running_device *device, int kbcode, int make);
void pokey_break_pressed(running_device *device, int shift);
void pokey_serin_schedule(running_device *device, int after);
// The same entry points under the names the Atari 8-bit drivers use.
inline void pokey_key_input(running_device *device, int kbcode, int pressed) { pokey_keyboard_event(device, kbcode, pressed); }
inline void pokey_break_input(running_device *device, int shift) { pokey_break_pressed(device, shift); }
inline void pokey_arm_serial_in(running_device *device, int after) { pokey_serin_schedule(device, after); }
