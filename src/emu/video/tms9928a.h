// tms9928a.h - the TMS99xx-family video display processor, one per system.
//
// Ports (bit 0 of the offset is the driver's to decode):
//   data read     VRAM read-ahead latch, then the next byte is fetched
//   data write    VRAM[Addr] = data (also the read-ahead), Addr advances
//   control read  status: bit 7 F (frame), 6 5S (fifth sprite), 5 C
//                 (coincidence), 4-0 the fifth-sprite number; reading
//                 sets it to 0x1F and drops the interrupt
//   control write two bytes: value then 10000rrr writes register r, or the
//                 low address byte then 00hhhhhh (read set-up, fetches the
//                 read-ahead) or 01hhhhhh (write set-up)
//   Any data access or status read breaks a pending two-byte sequence.
//
// Registers (masks applied on write; all 0 after reset):
//   R0 0x03  bit 1 M3 (graphics II addressing)
//   R1 0xFB  bit 6 display on, 5 interrupt enable, 4 M1, 3 M2,
//            1 16x16 sprites, 0 magnified sprites
//   R2 0x0F  name table (x 0x400)      R3 0xFF  colour table (x 0x40)
//   R4 0x07  pattern table (x 0x800)   R5 0x7F  sprite attributes (x 0x80)
//   R6 0x07  sprite patterns (x 0x800) R7 0xFF  text colour / backdrop
#pragma once

#include "emu/memory.h"
#include "emu/mconfig.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct TMS9928A_interface
{
	int model;        // 1: 60 Hz, 2: 50 Hz, 3: 60 Hz with M3, 4: 50 Hz with M3
	int vram_size;    // 4096, 8192 or 16384
	int border_x;     // border pixels shown left and right (at most 15)
	int border_y;     // border lines shown above and below
	void (*interrupt_callback)(running_machine *machine, int state);
};

// Keeps a copy of the record for the video start; call before it.
void TMS9928A_configure(const TMS9928A_interface *intf);

uint8_t TMS9928A_vram_r(address_space *space, offs_t offset);
void TMS9928A_vram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t TMS9928A_register_r(address_space *space, offs_t offset);
void TMS9928A_register_w(address_space *space, offs_t offset, uint8_t data);

// Once per frame at VBLANK; returns the interrupt output (0 or 1).
int TMS9928A_interrupt(running_machine *machine);
// Sprites past the fourth on a line are hidden when set (the default).
void TMS9928A_enable_sprite_limit(int enable);
// The visible area the video start computed.
const rectangle *TMS9928A_get_visible_area();
// Registers, status, bases and latches cleared; an interrupt output that
// was high goes low through the callback.
void TMS9928A_reset();
// After a state load: the registers written again, the interrupt re-sent.
void TMS9928A_post_load(running_machine *machine, void *param);

void TMS9928A_palette_init(running_machine *machine, const uint8_t *color_prom);
void TMS9928A_video_start(running_machine *machine);
uint32_t TMS9928A_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The screen "screen" (286 x 243, no refresh rate: the driver sets it),
// the 16-entry palette, the video start and update.
extern const machine_config_token tms9928a_config[];
