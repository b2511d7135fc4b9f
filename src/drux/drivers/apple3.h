// apple3.h - the Apple ///: the driver state shared by the system record
// (drivers/apple3.cpp), the banking, extended addressing and I/O page
// (machine/apple3.cpp) and the video (video/apple3.cpp). The AY-3600
// keyboard encoder and the 16-colour palette are the Apple ][ family's.
#pragma once

#include "drux/drivers/apple2.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// environment register bits
#define A3_ENV_1MHZ     0x80
#define A3_ENV_IOPAGE   0x40
#define A3_ENV_WPROTECT 0x08
#define A3_ENV_STACK1   0x04
#define A3_ENV_ROM      0x01

struct apple3_state : apple2_common_state
{
	uint8_t via_0_a;          // environment register
	uint8_t via_0_b;          // zero-page register
	uint8_t via_1_a;          // bank register
	uint8_t via_1_b;
	uint8_t softswitches;     // bits 0-3 from C050-C057, 4-7 from C0D0-C0D7
	int enable_mask;          // last mask the disk controller gave
	int drive_enable;         // the value handed to the drives
	int via_1_irq;
	uint32_t irq_edges;       // interrupts given to the CPU
	uint32_t rebuilds;        // map rebuilds
	offs_t zpa;               // last zero-page address
	uint8_t last_n;           // last extension byte logged
	uint32_t ram_mask;        // ram_size - 1 when a power of two, else 0

	uint8_t *char_mem;        // 2048 bytes, loaded by C0DB
	uint16_t *hgr_map;        // 192 line addresses
	running_device *via0, *via1, *fdc, *acia, *screen;

	DRIVER_STATE_ALLOC(apple3_state)
};

inline apple3_state *apple3_get_state(running_machine *machine)
{
	return static_cast<apple3_state *>(machine->driver_data);
}

/* ----- machine/apple3.cpp ----- */

void apple3_driver_init(running_machine *machine);
void apple3_machine_reset(running_machine *machine);
void apple3_interrupt(running_device *device);
void apple3_update_memory(running_machine *machine);
uint8_t *apple3_bankaddr(running_machine *machine, uint16_t bank, offs_t offset);
uint8_t apple3_00xx_r(address_space *space, offs_t offset);
void apple3_00xx_w(address_space *space, offs_t offset, uint8_t data);
uint8_t apple3_indexed_r(address_space *space, offs_t address);
void apple3_indexed_w(address_space *space, offs_t address, uint8_t data);
uint8_t apple3_c0xx_r(address_space *space, offs_t offset);
void apple3_c0xx_w(address_space *space, offs_t offset, uint8_t data);
void apple3_via0_port_a_w(running_device *device, uint32_t offset, uint8_t data);
void apple3_via0_port_b_w(running_device *device, uint32_t offset, uint8_t data);
void apple3_via1_port_a_w(running_device *device, uint32_t offset, uint8_t data);
void apple3_via1_port_b_w(running_device *device, uint32_t offset, uint8_t data);
void apple3_via1_irq_w(running_device *device, int state);
extern const applefdc_interface apple3_fdc_interface;
extern const via6522_interface apple3_via_0_intf, apple3_via_1_intf;

/* ----- video/apple3.cpp ----- */

void apple3_video_start(running_machine *machine);
uint32_t apple3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void apple3_load_charset(running_machine *machine);
