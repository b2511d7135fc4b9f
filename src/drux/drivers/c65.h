// c65.h - the Commodore 65 family: the machine's variables (one machine at a
// time, beside the C64 ones it shares), the I/O block, the DMA controller,
// the floppy register stub, the CIA and VIC-III glue and the system
// initialisation.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

/* ----- machine variables (src/drux/machine/c65.cpp) ----- */
extern uint8_t *c65_chargen;        // ROM 0x29000, 4 KB
extern uint8_t *c65_rom_c000;       // ROM 0x2C000, 4 KB
extern int32_t c65_dma_revision;    // 1 c64dx, 2 c65
extern int32_t c65_io_on, c65_cias_at_dc00, c65_charset_select, c65_reg30_last, c65_port_last;
extern uint8_t c65_key_select, c65_funct_column;
extern uint8_t c65_vic_irq_level;
extern int32_t c65_cpu_irq_level, c65_nmi_level;
extern uint8_t c65_dma_list[3];     // low, middle, bank
extern uint8_t c65_expansion_reg;

struct c65_fdc
{
	int32_t  state;
	uint8_t  reg[16];
	int32_t  track, sector, side;
	uint16_t status;
	attotime start_time;
	uint8_t  buffer[512];
	int32_t  cpu_pos;   // stays inside buffer
};
extern c65_fdc c65_fdc_state;

// I/O block 0xD000-0xD7FF and the CIAs at 0xDC00-0xDFFF
uint8_t c65_read_io(address_space *space, uint32_t offset);
void c65_write_io(address_space *space, uint32_t offset, uint8_t data);
uint8_t c65_read_io_dc00(address_space *space, uint32_t offset);
void c65_write_io_dc00(address_space *space, uint32_t offset, uint8_t data);

// CIA wiring
void c65_cia0_irq(running_device *device, int level);
uint8_t c65_cia0_pa_r(running_device *device, uint32_t offset);
uint8_t c65_cia0_pb_r(running_device *device, uint32_t offset);
void c65_cia0_pb_w(running_device *device, uint32_t offset, uint8_t data);
void c65_cia1_irq(running_device *device, int level);
uint8_t c65_cia1_pa_r(running_device *device, uint32_t offset);
void c65_cia1_pa_w(running_device *device, uint32_t offset, uint8_t data);

// VIC-III callbacks
int c65_lightpen_x_r(running_machine *machine);
int c65_lightpen_y_r(running_machine *machine);
int c65_lightpen_button_r(running_machine *machine);
int c65_vic_dma_r(running_machine *machine, int offset);
int c65_vic_color_r(running_machine *machine, int offset);
int c65_vic_ram_r(running_machine *machine, int address);
void c65_vic_irq(running_machine *machine, int level);
void c65_vic_port_changed(running_machine *machine, int value);

// CPU interrupts, machine start and system initialisation
void c65_frame_interrupt(running_device *device);
void c65_raster_interrupt(running_device *device);
void c65_machine_start(running_machine *machine);
void c65_ntsc_driver_init(running_machine *machine);
void c64dx_driver_init(running_machine *machine);
void c65_c64_bankswitch(running_machine *machine);

// quickload
void c65_set_basic_end(running_machine *machine, uint16_t end);
int c65_quickload(running_device *image, const char *file_type, int file_size);
