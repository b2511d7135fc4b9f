// pc_fdc.h - the PC floppy glue around a uPD765: the digital output
// register, the interrupt and DMA gating and the terminal count.
//
// Offsets (of the PC's 3F0-3F7):
//   2 w  DOR: bits 0-1 drive, 2 not reset, 3 DMA and interrupt enable,
//        4-7 motors of drives 0-3
//   4 r  uPD765 main status    w data rate select (stored)
//   5 rw uPD765 data
//   7 r  DIR (0: no disk change)  w configuration control (stored)
// Other offsets read FF and ignore writes.
#pragma once

#include "drux/machine/upd765.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct pc_fdc_interface
{
	void (*pc_fdc_interrupt)(running_machine *machine, int state);
	void (*pc_fdc_dma_drq)(running_machine *machine, int state, int read_write);
	running_device *(*get_upd765)(running_machine *machine);
};

// The uPD765 interface of a controller behind the glue (drives "floppy0",
// "floppy1", ready pin connected).
extern const upd765_interface pc_fdc_upd765_connected_interface;

void pc_fdc_init(running_machine *machine, const pc_fdc_interface *intf);
uint8_t pc_fdc_r(running_machine *machine, offs_t offset);
void pc_fdc_w(running_machine *machine, offs_t offset, uint8_t data);
// Stored, and passed to the uPD765 while the DOR enables DMA and interrupts.
void pc_fdc_set_terminal_count(running_machine *machine, int state);
