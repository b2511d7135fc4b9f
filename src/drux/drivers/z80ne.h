// z80ne.h - the Nuova Elettronica Z80NE family: what the records
// (drivers/z80ne.cpp) and the machine (machine/z80ne.cpp) share.
//
// One machine at a time: the state is module-wide.
#pragma once

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"
#include "emu/timer.h"

#include <cstdint>

struct z80ne_state_t
{
	// saved, module "z80ne"
	uint8_t  lx383_scan_counter;   // keypad scan position 0..15
	uint32_t lx383_downsampler;    // scan ticks to the next keypad sampling
	uint8_t  lx383_key[16];        // the keypad entry of each position
	uint32_t nmi_delay_counter;    // opcode-region changes to the single-step NMI

	uint32_t reset_delay_counter;  // opcode-region changes to the end of the boot overlay
	uint8_t  lx390_drive_select;   // low four bits of the last drive-control byte
	uint8_t  lx390_side;

	// LX.385 cassette interface
	uint8_t  lx385_ctrl;
	int32_t  lx385_baud;
	int32_t  lx385_bit_threshold;
	int32_t  lx385_one_half_period;
	int32_t  lx385_zero_half_period;
	int32_t  lx385_half_period;
	int32_t  lx385_out_countdown;
	int32_t  lx385_out_phase;
	int32_t  lx385_edge_ticks;
	int32_t  lx385_in_high;

	emu_timer *kbd_scan_timer;
	emu_timer *cassette_timer;
	running_device *cpu, *uart, *cassa, *cassb, *kr2376, *mc6847, *fdc;
};

extern z80ne_state_t z80ne_state;

void z80ne_driver_init(running_machine *machine);
void z80netf_driver_init(running_machine *machine);
void z80netb_driver_init(running_machine *machine);
void z80ne_machine_start(running_machine *machine);
void z80ne_machine_reset(running_machine *machine);
void z80net_machine_reset(running_machine *machine);
void z80netb_machine_reset(running_machine *machine);
void z80netf_machine_reset(running_machine *machine);

uint8_t lx383_r(address_space *space, offs_t offset);
void lx383_w(address_space *space, offs_t offset, uint8_t data);
uint8_t lx385_data_r(address_space *space, offs_t offset);
void lx385_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t lx385_ctrl_r(address_space *space, offs_t offset);
void lx385_ctrl_w(address_space *space, offs_t offset, uint8_t data);
uint8_t lx388_data_r(address_space *space, offs_t offset);
uint8_t lx388_read_field_sync(address_space *space, offs_t offset);
uint8_t lx390_fdc_r(running_device *device, uint32_t offset);
void lx390_fdc_w(running_device *device, uint32_t offset, uint8_t data);

uint8_t lx388_mc6847_videoram_r(running_device *device, uint32_t offset);
uint32_t z80ne_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

void z80ne_reset_key_changed(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval);
void z80ne_break_key_changed(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval);
