// osborne1.h - the Osborne-1's glue: bank switching of the low 16 KB, the
// memory-mapped I/O page, the screen's scanline drawing, the PIA outputs,
// the interrupt daisy device whose acknowledge enters ROM mode, and the
// disk formats whose size chooses the controller's density.
#pragma once

#include "drux/formats/flopimg.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

struct osborne1_globals_t
{
	uint8_t  rom_mode;
	uint8_t  attr_plane_selected;
	uint8_t *f000_window;
	uint8_t *blank_page;
	int32_t  pia0_irq;
	int32_t  pia1_irq;
	uint8_t  scroll_x;
	uint8_t  scroll_y;
	void *   line_timer;
	const uint8_t *char_rom;
	uint8_t  char_scanline;
	uint8_t  text_row;
	uint8_t  last_bank_port;
	uint8_t  irq_rom_active;
	uint8_t  beep_enable;
};
extern osborne1_globals_t osborne1_globals;

void osborne1_driver_init(running_machine *machine);
void osborne1_machine_reset(running_machine *machine);
void osborne1_palette_init(running_machine *machine, const uint8_t *color_prom);

void osborne1_0000_w(address_space *space, offs_t offset, uint8_t data);
void osborne1_1000_w(address_space *space, offs_t offset, uint8_t data);
void osborne1_3000_w(address_space *space, offs_t offset, uint8_t data);
uint8_t osborne1_2000_r(address_space *space, offs_t offset);
void osborne1_2000_w(address_space *space, offs_t offset, uint8_t data);
void osborne1_videoram_w(address_space *space, offs_t offset, uint8_t data);
void osborne1_bankswitch_w(address_space *space, offs_t offset, uint8_t data);

void osborne1_video_pia_port_a_w(running_device *device, uint32_t offset, uint8_t data);
void osborne1_video_pia_port_b_w(running_device *device, uint32_t offset, uint8_t data);
void osborne1_video_pia_cb2_w(running_device *device, int state);
void osborne1_pia0_irq_a(running_device *device, int state);
void osborne1_pia1_irq_a(running_device *device, int state);

// The daisy-chain device "osborne1_daisy".
void osborne1_daisy_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define OSBORNE1_DAISY osborne1_daisy_get_info

// Raw disks of the five sizes that set the density, any other size read
// as far as the image goes, then the default formats.
FLOPPY_OPTIONS_EXTERN(osborne1);
