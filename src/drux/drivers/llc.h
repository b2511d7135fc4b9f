// llc.h - the LLC-1 and LLC-2: what the driver, machine and video files share.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// LLC-1: the base of 1C00-1FFF; LLC-2: RAM + 0xC000.
extern uint8_t *llc_video_ram;
// LLC-1: the last key code of the scan (0: none) and the handshake's step (0-2).
extern uint8_t llc1_key_code;
extern uint8_t llc1_key_phase;

// PIO inputs.
uint8_t llc1_port_a_r(running_device *device, uint32_t offset);
uint8_t llc1_port_b_r(running_device *device, uint32_t offset);
uint8_t llc2_port_a_r(running_device *device, uint32_t offset);
uint8_t llc2_port_b_r(running_device *device, uint32_t offset);

// LLC-2 banking: any write to E0-E3 turns the whole space into RAM; bit 1
// of a write to EC puts the BASIC ROM at 4000-5FFF (clear: RAM again).
void llc2_rom_disable_w(address_space *space, offs_t offset, uint8_t data);
void llc2_basic_enable_w(address_space *space, offs_t offset, uint8_t data);

void llc1_keyboard_callback(running_machine *machine, void *ptr, int32_t param);
void machine_start_llc1(running_machine *machine);
void machine_reset_llc1(running_machine *machine);
void driver_init_llc1(running_machine *machine);
void driver_init_llc2(running_machine *machine);
void machine_reset_llc2(running_machine *machine);

void video_start_llc1(running_machine *machine);
void video_start_llc2(running_machine *machine);
uint32_t video_update_llc1(running_device *screen, bitmap_t *bitmap, const rectangle *clip);
uint32_t video_update_llc2(running_device *screen, bitmap_t *bitmap, const rectangle *clip);
