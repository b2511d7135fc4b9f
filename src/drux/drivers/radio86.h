// radio86.h - what the Radio-86RK family shares (src/drux/machine/radio86.cpp,
// with the keyboard and tape PPI of radio86kb.h): the monitor shown at 0x0000
// for 10 microseconds after reset, the ROM and RAM disk, the I/O-to-memory
// mirror, the CPU halted while the 8257 holds the bus, the 8275's drawing
// callbacks and the three-grey palette. One machine of the family runs at
// a time: the state is file-level.
#pragma once

#include "drux/machine/radio86kb.h"
#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// Family driver initialisation: the first 4 KB of "maincpu" cleared, "bank1"
// entry 0 the RAM image at 0, entry 1 the monitor at 0xF800.
void radio86_init(running_machine *machine);
// radio86_init, then the 128 KB RAM disk, zeroed.
void radioram_init(running_machine *machine);
// The 128 KB RAM disk of radioram; null on the other systems.
uint8_t *radio86_ram_disk();
// The monitor at 0x0000 until the "radio86_reset" timer fires 10 us later.
void radio86_machine_reset(running_machine *machine);

// The Mikrosha's font half (port B of its second PPI).
void mikrosha_8255_font_page_w(running_device *device, uint32_t offset, uint8_t data);
// The disk PPI: data read (A), address low (B) and high (C) latches.
uint8_t radio86_romdisk_porta_r(running_device *device, uint32_t offset);
void radio86_romdisk_portb_w(running_device *device, uint32_t offset, uint8_t data);
void radio86_romdisk_portc_w(running_device *device, uint32_t offset, uint8_t data);
void radio86_pagesel(address_space *space, uint32_t offset, uint8_t data);

// Port p reads and writes program memory p x 0x101.
uint8_t radio_io_r(address_space *space, uint32_t offset);
void radio_io_w(address_space *space, uint32_t offset, uint8_t data);
// The 8080's STATUS byte of the current machine cycle.
uint8_t radio_cpu_state_r(address_space *space, uint32_t offset);

// HRQ: the CPU's HALT line and the 8257's HLDA follow it.
void radio86_dma_hrq_changed(running_device *device, int state);
// The 8257's memory side: the "maincpu" program space.
uint8_t radio86_dma_read_byte(const address_space *space, uint32_t offset);
void radio86_dma_write_byte(const address_space *space, uint32_t offset, uint8_t data);

// The 8275 drawing callbacks: font base 0, GPA's page (Apogee), the
// Mikrosha's font page; pixels 0/1, or 0/2 highlighted.
void radio86_display_pixels(running_device *device, int x, int y, uint8_t linecount, uint8_t charcode,
                            uint8_t lineattr, uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t gpa, uint8_t hlgt);
void apogee_display_pixels(running_device *device, int x, int y, uint8_t linecount, uint8_t charcode,
                           uint8_t lineattr, uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t gpa, uint8_t hlgt);
void mikrosha_display_pixels(running_device *device, int x, int y, uint8_t linecount, uint8_t charcode,
                             uint8_t lineattr, uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t gpa, uint8_t hlgt);
// The pixel byte of a cell's line: 0xFF under LTEN, else 0 under VSP, else
// the font byte's complement; RVV complements it.
uint8_t radio86_pixel_byte(uint8_t font, uint8_t lten, uint8_t rvv, uint8_t vsp);
// Six pixels of the pixel byte of "gfx1"[base + code x 8 + line count AND 7],
// bits 5..0 at x..x+5 of row y of the temporary bitmap, each times scale.
void radio86_draw_char(int x, int y, uint8_t linecount, uint8_t charcode, uint8_t lten, uint8_t rvv, uint8_t vsp,
                       uint32_t base, uint16_t scale);

// Black, grey A0, white.
void palette_init_radio86(running_machine *machine, const uint8_t *color_prom);
// Allocates the temporary bitmap the drawing callbacks fill; keeps "gfx1".
void video_start_radio86(running_machine *machine);
// Runs the 8275's update into the temporary bitmap and copies it out.
uint32_t video_update_radio86(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The 468 x 300 screen at 50 Hz with the three greys, drawn through the
// 8275, and the speaker with the tape's sound.
#define RADIO86_SCREEN_AND_SOUND(gfx) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(78 * 6, 30 * 10) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 78 * 6 - 1, 0, 30 * 10 - 1) \
	MCONFIG_GFXDECODE(gfx) \
	MCONFIG_PALETTE_LENGTH(3) \
	MCONFIG_PALETTE_INIT(palette_init_radio86) \
	MCONFIG_VIDEO_START(video_start_radio86) \
	MCONFIG_VIDEO_UPDATE(video_update_radio86) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
