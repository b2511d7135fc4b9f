// at.h - the PC/AT family: the driver state of the AT records, the AT
// machine glue (src/drux/machine/at.cpp) and the routines the records of
// src/drux/drivers/at.cpp name.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

// Connects the AT driver records with the machine glue through one shared per-machine struct and a
// set of plain callback functions. A routine that has a running_machine reaches the struct through
// at_get_state, which reads it from driver_data. The callbacks differ in signature by the slot
// they fill: bus handlers take an address space and an offset, while chip lines take the device
// and a level or data value. Fixed-disk registers have a read-only accessor of their own, apart
// from at_state.
struct kbdc8042_interface;

// These are plain pointers with no destructor here, so the struct refers to the devices without
// owning them.
struct at_state
{
	DRIVER_STATE_ALLOC(at_state)

	running_device *maincpu;
	running_device *pic8259_master;
	// On an AT the slave's output feeds the master's IRQ2 input, so IRQ 8-15 pass through both
	// controllers.
	running_device *pic8259_slave;
	running_device *dma8237_1;
	// By the AT's design this controller serves the 16-bit channels 5-7, and its channel 4
	// cascades the first one.
	running_device *dma8237_2;
	running_device *pit8254;
};

// The machine is dereferenced, so it must not be null, while a null driver_data comes back as
// null.
inline at_state *at_get_state(running_machine *machine)
{
	// The cast makes no run-time check, so this is valid only on a machine whose driver_data holds
	// an at_state.
	return static_cast<at_state *>(machine->driver_data);
}

/* ----- machine glue: src/drux/machine/at.cpp ----- */

void at_irq_line_w(running_machine *machine, int irq, int state);
void at_keyb_irq1_w(running_machine *machine, int state);
void at_set_gate_a20(running_machine *machine, int a20);
void at_kbdc_irq1_w(running_machine *machine, int state);
int at_get_out2(running_machine *machine);

// The keyboard controller interface is an extra argument, so this lacks the machine-only signature
// that the driver_init routines below share.
void at_common_init(running_machine *machine, const kbdc8042_interface *kbdc);
void ibm5170_driver_init(running_machine *machine);
void atcga_driver_init(running_machine *machine);
void atvga_driver_init(running_machine *machine);
void ps2m30_driver_init(running_machine *machine);
void at386_driver_init(running_machine *machine);

void at_machine_start(running_machine *machine);
void at_machine_reset(running_machine *machine);
int32_t at_irq_acknowledge(running_device *device, int32_t irqline);

// Host ports 0x60-0x6F: 0 and 4 the 8042's data and status/command, 1 the
// system control port, 2 the timer-2 output.
uint8_t at_kbdc8042_r(address_space *space, offs_t offset);
void at_kbdc8042_w(address_space *space, offs_t offset, uint8_t data);
// On a little-endian 32-bit bus, port 0x61 sits in bits 8-15 of the dword at 0x60, and port 0x64
// in bits 0-7 of the next.
uint32_t at_kbdc8042_32le_r(address_space *space, offs_t offset, uint32_t mem_mask);
void at_kbdc8042_32le_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint8_t at_page8_r(address_space *space, offs_t offset);
void at_page8_w(address_space *space, offs_t offset, uint8_t data);
uint8_t at_dma8237_1_r(address_space *space, offs_t offset);
void at_dma8237_1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t at_mfm_0_r(address_space *space, offs_t offset);
void at_mfm_0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t at16_388_r(address_space *space, offs_t offset);
void at16_388_w(address_space *space, offs_t offset, uint8_t data);
uint8_t at_fdc_r(address_space *space, offs_t offset);
void at_fdc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t at_vga_dipswitch_r(address_space *space, offs_t offset);

// The 8042's own I/O space.
uint8_t at_kbdc8042_p1_r(address_space *space, offs_t offset);
uint8_t at_kbdc8042_p2_r(address_space *space, offs_t offset);
void at_kbdc8042_p2_w(address_space *space, offs_t offset, uint8_t data);
uint8_t at_kbdc8042_t0_r(address_space *space, offs_t offset);
uint8_t at_kbdc8042_t1_r(address_space *space, offs_t offset);
void at_kbd_clock_w(const address_space *space, offs_t offset, uint8_t data);
void at_kbd_data_w(const address_space *space, offs_t offset, uint8_t data);

// Chip lines.
void at_dma_hrq_w(running_device *device, int state);
void at_dma_eop_w(running_device *device, int state);
uint8_t at_dma_mem_r(const address_space *space, offs_t offset);
void at_dma_mem_w(const address_space *space, offs_t offset, uint8_t data);
uint8_t at_dma_fdc_r(running_device *device, uint32_t offset);
void at_dma_fdc_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t at_dma_hdc_r(running_device *device, uint32_t offset);
void at_dma_hdc_w(running_device *device, uint32_t offset, uint8_t data);
// The callback carries no channel number, hence one function for each acknowledge line.
void at_dack0_line_w(running_device *device, int state);
void at_dack1_line_w(running_device *device, int state);
void at_dack2_line_w(running_device *device, int state);
void at_dack3_line_w(running_device *device, int state);
void at_pit_out0_w(running_device *device, int state);
void at_pit_out2_w(running_device *device, int state);
void at_pic_master_int_w(running_device *device, int state);
void at_pic_slave_int_w(running_device *device, int state);
void at_com_irq4_w(running_device *device, int state);
void at_com_irq3_w(running_device *device, int state);
void at_com1_handshake_w(running_device *device, int data);
void at_com2_handshake_w(running_device *device, int data);
void at_com3_handshake_w(running_device *device, int data);
void at_com4_handshake_w(running_device *device, int data);

// The fixed-disk register file's drive d (0 or 1), for the debugger and tests.
struct at_mfm_drive
{
	uint8_t  lba;
	uint16_t cylinder;
	uint8_t  head;
	// Needs 32 bits because an LBA address does not fit the 16 bits that suffice for a cylinder.
	uint32_t sector;       // sector number, or the LBA address
	uint8_t  count;
	uint8_t  error, status;
	// A transfer of 256 sectors of 512 bytes is 131072 bytes, too many for 16 bits.
	uint32_t bytes_left;
	uint32_t data;         // data pointer: offset into the drive's buffer
};
const at_mfm_drive *at_mfm_drive_state(int drive);

