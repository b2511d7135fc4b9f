// pc_fdc.h - the PC floppy glue around a uPD765: the digital output
// register, the data-rate register, the interrupt, DMA request and terminal
// count gating, and the PCjr's output register with its watchdog. One glue
// per machine.
//
// Offsets (of the PC's 3F0-3F7):
//   0, 1 r  DOR                      w ignored
//   2    rw DOR: bits 0-1 drive, 2 controller enabled (0 = held in reset),
//           3 DMA and interrupt enable, 4-7 motors of drives 0-3
//   3    r  FF                       w ignored
//   4    r  uPD765 main status       w data rate; bit 7 resets the controller
//   5    rw uPD765 data
//   6    r  FF                       w ignored
//   7    r  digital input (7F)       w ignored
// Higher offsets read FF and ignore writes.
// PCjr DOR (port F2): bit 0 motor of drive 0, 3 DMA and interrupt enable,
// 5 watchdog enable, 6 watchdog trigger, 7 controller enabled.
//
// With DOR bit 3 clear the controller's interrupt and DMA request are kept
// but not passed on; setting the bit delivers the levels held.
#pragma once

#include "drux/machine/upd765.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct pc_fdc_interface
{
	void (*pc_fdc_interrupt)(running_machine *machine, int state);
	void (*pc_fdc_dma_drq)(running_machine *machine, int state, int read_write);
	// The drive of a unit; null: "floppy0".."floppy3".
	running_device *(*get_image)(running_machine *machine, int floppy_index);
	running_device *(*get_upd765)(running_machine *machine);
};

// uPD765 records for a controller behind the glue: ready pin not connected,
// drives "floppy0" and "floppy1" (the PC and AT systems); connected, two
// drives; connected, "floppy0" only.
extern const upd765_interface pc_fdc_upd765_interface;
extern const upd765_interface pc_fdc_upd765_ready_interface;
extern const upd765_interface pc_fdc_upd765_ready_1drive_interface;

// Copies the interface, allocates the watchdog, DOR 0, data rate 2, and
// holds the controller in reset.
void pc_fdc_init(running_machine *machine, const pc_fdc_interface *intf);
uint8_t pc_fdc_r(address_space *space, offs_t offset);
void pc_fdc_w(address_space *space, offs_t offset, uint8_t data);
// The PCjr's: offset 2 is its DOR, other offsets as pc_fdc_w.
void pcjr_fdc_w(address_space *space, offs_t offset, uint8_t data);

// DMA channel data while DOR bit 3 is set (FF and nothing otherwise).
uint8_t pc_fdc_dma_r(running_machine *machine);
void pc_fdc_dma_w(running_machine *machine, uint8_t data);
// Terminal count: stored, passed on while DOR bit 3 is set.
void pc_fdc_tc_w(running_machine *machine, int state);

// The controller's outputs and its drive routine (in the records above).
void pc_fdc_upd765_int_w(running_device *device, int state);
void pc_fdc_upd765_drq_w(running_device *device, int state, int read_write);
running_device *pc_fdc_get_drive(running_device *device, int floppy_index);

// The data-rate register as last written, bit 7 removed.
uint8_t pc_fdc_data_rate(running_machine *machine);
