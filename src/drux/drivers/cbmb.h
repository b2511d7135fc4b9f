// cbmb.h - the CBM-II family (B / 600 / 700 and the P500): the driver state,
// the machine variables and the routines the chips call.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct cbmb_state
{
	DRIVER_STATE_ALLOC(cbmb_state)

	int32_t p500, cbm700, cbm_ntsc;   // reported on port C of "tpi6525_1"
};

inline cbmb_state *cbmb_get_state(running_machine *machine)
{
	return static_cast<cbmb_state *>(machine->driver_data);
}

/* ----- machine variables (src/drux/machine/cbmb.cpp) ----- */
extern uint8_t cbmb_keyline_a, cbmb_keyline_b, cbmb_keyline_c;
extern int32_t cbmb_font;          // the CRTC screen's character set, 0 or 1
extern int32_t cbmb_irq_level;     // the last IRQ level given to the CPU
extern int32_t cbmb_frame_level;
extern uint8_t *cbmb_chargen;      // "maincpu" + 0x100000: the P500 characters
extern uint8_t *cbmb_videoram;     // 0xFD000
extern uint8_t *cbmb_colorram;     // P500: 0xFD400

// TPI "tpi6525_0": the IEEE-488 control lines, the font and the IRQ
uint8_t cbmb_tpi0_pa_r(running_device *device, uint32_t offset);
void cbmb_tpi0_pa_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t cbmb_tpi0_pb_r(running_device *device, uint32_t offset);
void cbmb_tpi0_pb_w(running_device *device, uint32_t offset, uint8_t data);
void cbmb_tpi0_ca_w(running_device *device, int level);
void cbmb_tpi0_irq(running_device *device, int level);
// TPI "tpi6525_1": the keyboard
uint8_t cbmb_tpi1_pa_r(running_device *device, uint32_t offset);
uint8_t cbmb_tpi1_pb_r(running_device *device, uint32_t offset);
uint8_t cbmb_tpi1_pc_r(running_device *device, uint32_t offset);
void cbmb_keyboard_line_a(running_device *device, uint32_t offset, uint8_t data);
void cbmb_keyboard_line_b(running_device *device, uint32_t offset, uint8_t data);
void cbmb_keyboard_line_c(running_device *device, uint32_t offset, uint8_t data);
void cbmb_cia_irq(running_device *device, int level);

void cbmb_colorram_w(address_space *space, offs_t offset, uint8_t data);
int p500_dma_read(running_machine *machine, int address);
int p500_dma_read_color(running_machine *machine, int address);

int cbmb_cart_load(running_device *image);
int cbmb_quickload(running_device *image, const char *file_type, int file_size);
int p500_quickload(running_device *image, const char *file_type, int file_size);

void cbm600_init(running_machine *machine);
void cbm600_ntsc_init(running_machine *machine);
void cbm600_plain_init(running_machine *machine);
void cbm700_init(running_machine *machine);
void p500_init(running_machine *machine);
