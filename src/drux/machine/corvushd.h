// corvushd.h - a Corvus flat-cable hard-disk controller with one drive, the
// hard-disk image "harddisk1".
//
// The host writes a command packet to the data register byte by byte and
// reads back a response whose first byte is a status code:
//   0x00 success, 0x87 no such drive or a disk error, 0x8F illegal command,
//   0x93 unimplemented command, 0x12 the host stopped sending for 4 seconds.
// Status register: bit 7 busy, bit 6 direction (1 = controller to host).
//
// Logical sector L of the user area is physical 512-byte sector
// sectors x (2 x heads + 7) + L; physical sector 1 holds the disk
// parameter block, 3 the Constellation parameter block, 7 the semaphore
// table (32 names of 8 bytes), 25 + n boot block n.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
struct harddisk_file;

// The packet buffer: the longest command received, the longest response sent.
constexpr int CORVUS_RECV_MAX = 517;
constexpr int CORVUS_XMIT_MAX = 516;

// 1 when "harddisk1" exists with a mounted image, else 0 (and nothing else
// is set up).
int corvus_hdc_init(running_machine *machine);

uint8_t corvus_hdc_status_r(address_space *space, offs_t offset);
uint8_t corvus_hdc_data_r(address_space *space, offs_t offset);
void corvus_hdc_data_w(address_space *space, offs_t offset, uint8_t data);

// Timer functions: 1 response ready, 2 end of response, 3 clear busy,
// 4 host timeout.
void corvus_hdc_callback(running_machine *machine, void *ptr, int32_t function);

// Sector access of drive index 0; returns a status code.
uint8_t corvus_read_sector(running_machine *machine, int drv, uint32_t sector, uint8_t *buffer, int length);
uint8_t corvus_write_sector(running_machine *machine, int drv, uint32_t sector, const uint8_t *buffer, int length);
// By the packet's address bytes 1-3 (drive in bits 0-3 of the first, 1-based).
uint8_t corvus_read_logical_sector(running_machine *machine, const uint8_t *address, uint8_t *buffer, int length);
uint8_t corvus_write_logical_sector(running_machine *machine, const uint8_t *address, const uint8_t *buffer,
                                    int length);
// The image of "harddisk1" for index 0, null otherwise or when none is open.
harddisk_file *corvus_hdc_file(running_machine *machine, int drv);
