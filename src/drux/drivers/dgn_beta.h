// dgn_beta.h - the Dragon Beta: what the record (drivers/dgn_beta.cpp), the
// paging, PIAs, keyboard and floppy glue (machine/dgn_beta.cpp) and the
// CRTC-clocked screen (video/dgn_beta.cpp) share. Its state is plain driver
// variables, not saved in save states.
#pragma once

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

enum
{
	DGNBETA_TASKS = 17,          // tasks 0-15 and the no-paging task
	DGNBETA_PAGES = 17,          // fifteen 4 KB windows, F000-FBFF and FF00-FFFF
	DGNBETA_NO_PAGING_TASK = 16,
	DGNBETA_KEY_ROWS = 10
};

struct dgnbeta_page_entry
{
	uint8_t  page;     // the page number last written
	uint8_t *memory;   // what the window shows
};

struct dgnbeta_globals
{
	dgnbeta_page_entry page_table[DGNBETA_TASKS][DGNBETA_PAGES];
	int current_task;    // 0-16
	int selected_task;   // 0-15
	int paging_enabled;
	int log_dat_writes;
	uint8_t *rom;
	uint8_t *ram;
	uint32_t ram_kb;
	int wd2797_written;
	int dma_nmi_bit;     // pia_2 port A bit 7 as last seen
	int dma_halt_bit;    // pia_1 port A bit 7
	int main_halt_bit;   // pia_1 port B bit 1

	// keyboard
	uint8_t key_rows[DGNBETA_KEY_ROWS];
	int row_select;      // 10-bit shift register
	int key_shift;       // 7-bit data shift register
	int key_data_bit;
	int key_pressed;
	int last_key_port_b;
	int last_key_cb2;

	// video
	int video_control;
	uint8_t colour_ram[4];
	int hsync, vsync, display_enable, row_address;
	int beam_x, beam_y;
	int interlace_state;
	int interlace_field;
	int frame_count;
	int flash_phase;
	int clock_limit;
	int crtc_register;
	int log_crtc_writes;
	int console_flag;    // "beta_vid", drawn by nothing
	int min_x, max_x, min_y, max_y, min_address, max_address, hsync_min, vsync_min, display_enable_clocks;
	bitmap_t *last_bitmap;
};

extern dgnbeta_globals dgnbeta;

// machine/dgn_beta.cpp
void dgnbeta_machine_start(running_machine *machine);
void dgnbeta_machine_reset(running_machine *machine);
uint8_t dgn_beta_page_r(address_space *space, offs_t offset);
void dgn_beta_page_w(address_space *space, offs_t offset, uint8_t data);
uint8_t dgnbeta_wd2797_r(address_space *space, offs_t offset);
void dgnbeta_wd2797_w(address_space *space, offs_t offset, uint8_t data);
// Windows first..last (0-16) from the current task's entries.
void dgnbeta_update_banks(running_machine *machine, int first, int last);
extern const struct pia6821_interface dgnbeta_pia_intf[3];
extern const struct wd17xx_interface dgnbeta_wd17xx_intf;

// video/dgn_beta.cpp
void dgnbeta_video_start(running_machine *machine);
void dgnbeta_video_reset(running_machine *machine);
uint32_t dgnbeta_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void dgnbeta_palette_init(running_machine *machine, const uint8_t *colorprom);
uint8_t dgnbeta_6845_r(address_space *space, offs_t offset);
void dgnbeta_6845_w(address_space *space, offs_t offset, uint8_t data);
void dgnbeta_colour_ram_w(address_space *space, offs_t offset, uint8_t data);
// pia_2 port B: the video control latch.
void dgnbeta_video_control_w(running_device *device, uint32_t offset, uint8_t data);
