// primo.h - the Primo family: the handlers, start-up routines, picture and
// image loaders of machine/primo.cpp that the records in drivers/primo.cpp
// name.
#pragma once

#include "emu/driver.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// A "pss" snapshot: "PS01", the registers, then 0x4000-0xFFFF.
const int PRIMO_PSS_SIZE = 38 + 0xc000;

// I/O ports: 0x00-0x3F keys and outputs, 0x40-0x7F the serial bus (B and
// C models), 0xFD the memory configuration.
uint8_t primo_be_1_r(address_space *space, offs_t offset);
void primo_ki_1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t primo_be_2_r(address_space *space, offs_t offset);
void primo_ki_2_w(address_space *space, offs_t offset, uint8_t data);
void primo_FD_w(address_space *space, offs_t offset, uint8_t data);

void primo32_driver_init(running_machine *machine);
void primo48_driver_init(running_machine *machine);
void primo64_driver_init(running_machine *machine);
void primo_machine_start(running_machine *machine);
void primo_machine_reset(running_machine *machine);
void primo_vblank_interrupt(running_device *device);
uint32_t primo_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *clip);

int primo_snapshot_load(running_device *image, const char *file_type, int file_size);
int primo_quickload_load(running_device *image, const char *file_type, int file_size);
