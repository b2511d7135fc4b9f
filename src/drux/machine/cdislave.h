// cdislave.h - the CD-i slave microcontroller at its byte protocol: four
// channels at 0x310000 + 2n (the byte in the low lane) for the pointer, the
// front panel, the audio mute and system queries; replies are announced on
// interrupt input 2 (vector 26).
//
//   channel 0  pointer: 0xC0-0xFF x y sets the pointer; polled reports
//   channel 1  front-panel data: the sixteen LCD bytes after 0xF0 on 2
//   channel 2  0x82 mute, 0x83 unmute, 0xF0 front panel; system replies
//   channel 3  0xB0 disc status, 0xB1 disc base, 0xF0 revision, 0xF3
//              pointer type, 0xF6 NTSC/PAL, 0xF7 polling, 0xFA X-Bus
//
// The words past channel 3 address no channel: they read 0xFF and ignore
// writes. A command ended on another channel than its own never stores
// past the 17-byte input buffer: a front-panel command ended on channel 2
// waits for its sixteen bytes again, every other such ending drops it.
#pragma once

#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct running_machine;
struct _input_field_config;
typedef _input_field_config input_field_config;

struct slave_channel
{
	uint8_t out_buf[4];
	uint8_t out_index;
	uint8_t out_count;
	uint8_t out_cmd;
};

struct slave_regs
{
	slave_channel channel[4];
	emu_timer *interrupt_timer;       // "slave_trigger_readback_int", not saved
	uint8_t in_buf[17];               // one command buffer shared by all channels
	uint8_t in_index;                 // 0: no command open
	uint8_t in_count;
	uint8_t polling_active;
	uint8_t xbus_interrupt_enable;
	uint8_t lcd_state[16];            // eight segment words, high byte first
	uint16_t real_mouse_x;            // 0xFFFF: no host position yet
	uint16_t real_mouse_y;
	uint16_t fake_mouse_x;            // the pointer the CD-i sees, 0-1023
	uint16_t fake_mouse_y;
};

uint16_t slave_r(address_space *space, offs_t offset, uint16_t mem_mask);
void slave_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void slave_trigger_readback_int(running_machine *machine, void *ptr, int32_t param);

// The change callback of "MOUSEX", "MOUSEY" and "MOUSEBTN".
void mouse_update(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval);

void slave_reset(slave_regs *regs);
void slave_register_globals(running_machine *machine, slave_regs *regs);
