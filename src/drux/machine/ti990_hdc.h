// ti990_hdc.h - the TI-990/10 hard-disk controller: eight 16-bit registers
// at 1FF800h-1FF80Fh, four drives "harddisk1" to "harddisk4", commands that
// complete within the write that starts them, data moved by DMA on the
// CPU's program space (21-bit byte addresses).
//
//   reg  bits
//   w0   0-3 attention mask (writable), 4-7 attention flags (bit 7-n drive n),
//        8-15 error bits: 0400 cylinder, 0800 head, 1100 not restored,
//        2000 write-protected, C000 not ready / transfer failed
//   w1   0-5 head, 8-10 command, 11 no memory transfer, 14-15 extended
//   w2   0-7 sector       w3 cylinder       w4 byte count (bit 0 ignored)
//   w5   address 0-15     w6 0-4 address 16-20, 8-11 drive (0800h drive 0)
//   w7   15 idle, 14 complete, 13 error, 12 interrupt on completion,
//        8 no drive, 0-2 detail (0001 drive, 0004 data/address); bit 11
//        read-only. Writing bit 15 = 0 while idle starts w1's command.
//
// The drives take a hunk-data hard-disk image or a raw file: a 16-byte
// header of big-endian words (cylinders, heads, sectors per track, bytes per
// sector) and then the sectors in linear order.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

typedef void (*ti990_hdc_int_callback)(running_machine *machine, int state);

// Machine start: the drives without an image empty.
void ti990_hdc_init(running_machine *machine);
// Machine reset: registers cleared, idle; the interrupt goes to callback.
void ti990_hdc_reset(running_machine *machine, ti990_hdc_int_callback callback);

uint16_t ti990_hdc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti990_hdc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// The drive device: the hard-disk image device that also mounts raw files.
void ti990_hd_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TI990_HARDDISK ti990_hd_device_get_info
#define MCONFIG_TI990_HARDDISK_ADD(tag) MCONFIG_DEVICE_ADD(tag, TI990_HARDDISK, 0)
