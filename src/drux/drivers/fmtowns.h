// fmtowns.h - the FM Towns family: the driver state shared by the machine
// (memory map, system ports, DMA, input) and by the video, sprite and
// CD-ROM code, and the handlers each half offers the other.
//
// Regions: "user" (32-bit little-endian) holds the DOS ROM at 0x000000, a
// second ROM at 0x080000, the dictionary at 0x100000, the font ROM at
// 0x180000 (16 x 16 kanji; the 8 x 16 ANK set at 0x1BD800) and the system
// ROM at 0x200000-0x23FFFF (its last 32 KB at 0x238000 are the boot code
// seen at F8000). "serial" (optional, 32 bytes) is the serial ROM.
//
// Interrupts: IRQ 0 PIT counter 0, 1 keyboard, 6 floppy, 7 the slave 8259;
// on the slave IR1 (IRQ 9) CD-ROM, IR3 (IRQ 11) VBLANK, IR5 (IRQ 13) sound.
// DMA: "dma_1" channel 0 is the floppy controller, channel 3 the CD-ROM.
#pragma once

#include "emu/deadlines.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct emu_timer;
struct bitmap_t;
struct rectangle;

#define FMTOWNS_USER_ANK_FONT   0x1bd800
#define FMTOWNS_USER_KANJI_FONT 0x180000
#define FMTOWNS_USER_BOOT       0x238000

struct fmtowns_layer_rect
{
	int32_t x1, x2, y1, y2;
};

struct fmtowns_state
{
	DRIVER_STATE_ALLOC(fmtowns_state)

	// devices and memory
	running_device *maincpu;
	running_device *pit;
	running_device *pic_master;
	running_device *pic_slave;
	running_device *fdc;
	running_device *dma_1;
	running_device *dma_2;
	running_device *fm;
	running_device *pcm;
	running_device *cdda;
	running_device *cdrom;
	running_device *screen;
	uint8_t *user;        // region "user"
	uint32_t user_size;
	uint8_t *ram;         // the RAM-size device's memory
	uint32_t ram_size;

	// machine and system ports
	uint8_t *towns_cmos_ram;          // 8 KB
	uint8_t *towns_serial_rom;        // 32 bytes
	uint16_t towns_machine_id;
	uint32_t towns_serial_rom_bit;
	uint8_t towns_serial_rom_clk, towns_serial_rom_reset;
	uint8_t towns_free_counter;
	uint8_t towns_port28;
	uint8_t towns_pit_irq_mask;
	uint32_t towns_ram_mode;          // port 404 bit 7: C0000-CFFFF show RAM
	uint8_t towns_f8000_select;       // port 480: bit 1 RAM instead of boot ROM
	uint32_t towns_ank_rom_enable;    // CFF99 bit 0: ANK font at CB000
	uint8_t towns_fdc_irq_enable;
	uint32_t towns_fdc_selected;      // 0 none, 1-4 drive 0-3
	uint8_t towns_port5ec;
	uint8_t towns_pcm_irq_mask;
	uint8_t towns_fm_irq_flag, towns_pcm_irq_flag;
	uint8_t towns_pcm_irq_channels;
	uint8_t towns_rtc_latch, towns_rtc_index;
	uint8_t towns_rtc_digits[16];
	emu_timer *rtc_timer;
	emu_timer *kb_timer;
	emu_timer *mouse_timer;

	// keyboard, pads and mouse
	uint8_t towns_kb_status;
	uint8_t towns_kb_irq_enable;
	uint8_t towns_kb_data;
	uint8_t towns_kb_pending;
	uint32_t towns_kb_previous[4];
	uint8_t towns_pad_mask;
	uint8_t towns_pad_mask_previous;
	uint8_t towns_mouse_state;
	uint8_t towns_mouse_dx, towns_mouse_dy;
	uint8_t towns_mouse_last_x, towns_mouse_last_y;

	// CD-ROM controller
	uint8_t towns_cd_command;
	uint8_t towns_cd_master_status;
	uint8_t towns_cd_status_bytes[4];
	uint8_t towns_cd_status_index;
	uint8_t towns_cd_extra_status;
	uint8_t towns_cd_params[8];
	uint8_t towns_cd_irq_enable;
	uint8_t towns_cd_dma_irq_enable;
	uint8_t towns_cd_buffer[2048];
	int32_t towns_cd_buffer_pos;      // -1: no transfer running
	uint32_t towns_cd_lba_current;
	uint32_t towns_cd_lba_last;
	uint32_t towns_cdda_start;
	uint32_t towns_cdda_length;
	emu_timer *towns_cd_read_timer;
	emu_timer *towns_cd_status_timer;
	deadline_queue<16> towns_cd_status_due;   // packets posted while one is on its way

	// video memory and registers
	uint8_t *towns_vram;              // 512 KB
	uint8_t *towns_sprite_ram;        // 128 KB
	uint8_t towns_crtc_select;
	uint16_t towns_crtc_regs[32];
	uint8_t towns_video_select;
	uint8_t towns_video_regs[2];
	uint8_t towns_sprite_select;
	uint8_t towns_sprite_regs[8];
	uint8_t towns_palette_index;
	uint8_t towns_palette_red[256], towns_palette_green[256], towns_palette_blue[256];
	uint8_t towns_digital_palette[8];
	uint8_t towns_digital_palette_changed;
	uint8_t towns_layer_output;
	uint8_t towns_vblank;
	uint8_t towns_tvram_written;
	uint8_t towns_write_plane_mask;
	uint8_t towns_read_plane;
	uint8_t towns_cff80_reg0;
	uint8_t towns_cff82_bits;
	uint8_t towns_display_page;
	uint8_t towns_access_page;
	uint8_t towns_kanji_code_high, towns_kanji_code_low;
	uint16_t towns_kanji_offset;
	fmtowns_layer_rect towns_layer_rect[2];
	emu_timer *towns_vblank_timer;

	// storage behind the pointers above, zero at start
	uint8_t cmos_store[0x2000];
	uint8_t serial_store[32];
	uint8_t vram_store[0x80000];
	uint8_t sprite_store[0x20000];
};

inline fmtowns_state *fmtowns_get_state(running_machine *machine)
{
	return static_cast<fmtowns_state *>(machine->driver_data);
}

/* ----- the machine (drivers/fmtowns.cpp) ----- */

// Recomputes banks 6/7 (CB000) and 11/12 (F8000) from RAM mode, port 480
// and the ANK font bit; call after changing any of them.
void towns_update_banks(running_machine *machine);

/* ----- CD-ROM controller ----- */

uint8_t towns_cdrom_r(address_space *space, offs_t offset);
void towns_cdrom_w(address_space *space, offs_t offset, uint8_t data);
// The channel 3 read callback of "dma_1": the next sector-buffer byte.
uint16_t towns_cd_dma_byte_r(running_machine *machine);
uint32_t towns_cd_lba_to_msf(uint32_t frame);
// Allocates the controller's timer (driver initialisation) and resets it
// (machine reset: master status 0x01, buffer position -1).
void towns_cdrom_init(running_machine *machine);
void towns_cdrom_reset(running_machine *machine);

/* ----- video memory, registers and display ----- */

uint8_t towns_gfx_r(address_space *space, offs_t offset);
void towns_gfx_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_gfx_high_r(address_space *space, offs_t offset);
void towns_gfx_high_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_spriteram_low_r(address_space *space, offs_t offset);
void towns_spriteram_low_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_spriteram_r(address_space *space, offs_t offset);
void towns_spriteram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_video_cff80_mem_r(address_space *space, offs_t offset);
void towns_video_cff80_mem_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_video_cff80_r(address_space *space, offs_t offset);
void towns_video_cff80_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_video_440_r(address_space *space, offs_t offset);
void towns_video_440_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_video_5c8_r(address_space *space, offs_t offset);
void towns_video_5c8_w(address_space *space, offs_t offset, uint8_t data);
uint8_t towns_video_fd90_r(address_space *space, offs_t offset);
void towns_video_fd90_w(address_space *space, offs_t offset, uint8_t data);

void fmtowns_video_start(running_machine *machine);
uint32_t fmtowns_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void fmtowns_vsync_irq(running_device *device);
