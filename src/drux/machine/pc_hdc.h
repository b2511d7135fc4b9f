// pc_hdc.h - the PC/XT fixed-disk adapter in its command-block form: two
// controllers of two drives each (controller 0 at 320-323 with "harddisk1"
// and "harddisk2", controller 1 at 324-327 with "harddisk3" and
// "harddisk4"), sector data by DMA channel 3 or through the data port.
//
// Offsets of a controller:
//   0 r  next result or data byte (FF when none)   w command bytes
//   1 r  status                                    w controller reset
//   2 r  switches (FF; bit 6: interrupt 5, else 2) w controller select
//   3 r  FF                                        w control: bit 0 DMA, bit 1 interrupt
// A command is 6 bytes (14 for initialise drive characteristics) and runs
// 1 ms after its last byte; it answers with a completion byte (bit 5 the
// drive, bit 1 an error) after any data and sense bytes. Sector n of a
// track is image sector (cylinder x heads + head) x sectors + n, by the
// image's own geometry; transfers continue on the next head and cylinder.
// A transfer that would touch a sector outside the image, an image whose
// sectors are not 512 bytes, or a port-mode transfer larger than the buffer
// is refused with the error completion (sense: position valid, and drive
// not ready for the image cases).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct harddisk_file;

typedef void (*pc_hdc_irq_func)(running_machine *machine, int irq, int state);

// Buffer, command timers and defaults; irq is the system's interrupt line.
void pc_hdc_init(running_machine *machine, pc_hdc_irq_func irq);
// The 8237 whose DREQ3 the controllers drive (none on the PCjr).
void pc_hdc_set_dma8237(running_device *device);

// DMA channel 3 data (also the port-mode transfers).
uint8_t pc_hdc_dma_r(running_machine *machine);
void pc_hdc_dma_w(running_machine *machine, uint8_t data);

uint8_t pc_HDC1_r(address_space *space, offs_t offset);
void pc_HDC1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc_HDC2_r(address_space *space, offs_t offset);
void pc_HDC2_w(address_space *space, offs_t offset, uint8_t data);
// Byte lane i of word (dword) offset n is register 2n + i (4n + i); lanes
// outside the mask are neither read nor written and read 0.
uint16_t pc16le_HDC1_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_HDC1_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc16le_HDC2_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_HDC2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t pc32le_HDC1_r(address_space *space, offs_t offset, uint32_t mem_mask);
void pc32le_HDC1_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t pc32le_HDC2_r(address_space *space, offs_t offset, uint32_t mem_mask);
void pc32le_HDC2_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// The command timer's callback; param is the controller.
void pc_hdc_command(running_machine *machine, void *ptr, int32_t param);

// The hard disk of slot 0-3 ("harddisk1".."harddisk4") when mounted, else null.
harddisk_file *pc_hdc_file(running_machine *machine, int slot);
