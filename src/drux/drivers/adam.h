// adam.h - the Adam's machine code (machine/adam.cpp) as its records use it.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;

// Region offsets of the "maincpu" region.
#define ADAM_INTERNAL_RAM 0x00000
#define ADAM_EXPANSION_RAM 0x10000
#define ADAM_WP_ROM 0x20000
#define ADAM_CART 0x28000
#define ADAM_OS7_ROM 0x30000
#define ADAM_EOS_BANK 0x32000   // the EOS ROM at its top 8K, 0x38000
#define ADAM_WRITE_SINK 0x3a000
#define ADAM_REGION_SIZE 0x42000

uint8_t adamnet_r(address_space *space, offs_t offset);
void adamnet_w(address_space *space, offs_t offset, uint8_t data);
uint8_t adam_memory_map_controller_r(address_space *space, offs_t offset);
void adam_memory_map_controller_w(address_space *space, offs_t offset, uint8_t data);
void adam_common_writes_w(address_space *space, offs_t offset, uint8_t data);
uint8_t adam_video_r(address_space *space, offs_t offset);
void adam_video_w(address_space *space, offs_t offset, uint8_t data);
void adam_paddle_toggle_off(address_space *space, offs_t offset, uint8_t data);
void adam_paddle_toggle_on(address_space *space, offs_t offset, uint8_t data);
uint8_t adam_paddle_r(address_space *space, offs_t offset);

void adam_machine_start(running_machine *machine);
void adam_machine_reset(running_machine *machine);
void adam_interrupt(running_device *device);
