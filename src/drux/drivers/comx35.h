// comx35.h - the COMX 35: what the records (drivers/comx35.cpp), the
// expansion cards and quickload (machine/comx35.cpp) and the screens
// (video/comx35.cpp) share.
#pragma once

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// Card types of the "EXPANSION" and "SLOT1"-"SLOT4" settings.
enum
{
	COMX35_CARD_NONE = 0, COMX35_CARD_DOS, COMX35_CARD_PRINTER, COMX35_CARD_PRINTER_FM, COMX35_CARD_RS232,
	COMX35_CARD_THERMAL, COMX35_CARD_JOYCARD, COMX35_CARD_80COLUMN, COMX35_CARD_RAM
};

struct comx35_state
{
	DRIVER_STATE_ALLOC(comx35_state)

	int32_t cdp1802_mode;
	int32_t cdp1802_q;
	int32_t cdp1802_ef4;
	int32_t iden;
	int32_t slot;
	int32_t bank;
	int32_t rambank;
	int32_t dma;
	int32_t pal_ntsc;
	int32_t cdp1869_prd;
	uint8_t *pageram;
	uint8_t *charram;
	uint8_t *videoram;
	int32_t cdp1871_efxa;
	int32_t cdp1871_efxb;
	int32_t fdc_addr;
	int32_t fdc_irq;
	int32_t fdc_drq_enable;
	int32_t fdc_drq;   // the WD1770's DRQ level, for EF4 when its card enables it
	emu_timer *reset_timer;
	running_device *cassette;

	// devices and regions found at machine start
	running_device *cpu;
	running_device *vis;
	running_device *crtc;
	running_device *fdc;
	running_device *printer;
	running_device *ram;
	uint8_t *rom;
	uint8_t *fdc_rom;
	bool expansion_box;
};

inline comx35_state *comx35_get_state(running_machine *machine)
{
	return static_cast<comx35_state *>(machine->driver_data);
}

// The expansion slot (machine/comx35.cpp).
void comx35_bank_select_w(address_space *space, offs_t offset, uint8_t data);
uint8_t comx35_io_r(address_space *space, offs_t offset);
void comx35_io_w(address_space *space, offs_t offset, uint8_t data);
uint8_t comx35_io2_r(address_space *space, offs_t offset);
void comx35_set_active_bank(running_machine *machine);
offs_t comx35_direct_update_handler(address_space *space, offs_t address, direct_access_data *direct);
uint8_t comx35_videoram_r(address_space *space, offs_t offset);
void comx35_videoram_w(address_space *space, offs_t offset, uint8_t data);
void comx35_fdc_intrq_w(running_device *device, int level);
void comx35_fdc_drq_w(running_device *device, int level);
void comx35_hsync_w(running_device *device, int level);
// The "bank1" entries of the cards, entry 0 selected.
void comx35_configure_cards(running_machine *machine);
int comx35_quickload(running_device *image, const char *file_type, int file_size);

// The screens (video/comx35.cpp).
void comx35_video_start(running_machine *machine);
uint32_t comx35_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void comx35_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
