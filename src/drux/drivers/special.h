// special.h - the Specialist family: the Specialist and its variants (an
// 8080 with a monitor at 0xC000, a bitmap of 48 or 64 byte columns read
// from RAM, one 8255 for the 12 x 6 keyboard, the tape and a one-bit
// sound), the Specialist MX (128 KB in two pages, three memory
// configurations, a colour register, a WD1793, an 8253 for the sound) and
// the Z80 Erik (192 KB, a page register over four areas, two colour planes).
//
// Its files:
//   records  src/drux/drivers/special.cpp
//   machine  src/drux/machine/special.cpp (keyboard, banking, disk ports)
//   video    src/drux/video/special.cpp
//   sound    src/drux/audio/special.cpp (the MX's PIT mixer)
//   tape     src/drux/formats/rk_cas.* ("rks"); disk src/drux/formats/smx_dsk.*
//   tests    tests/drux/drivers/test_special.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;
typedef struct _sound_stream sound_stream;

// One machine at a time.
struct special_state
{
	uint8_t port_a;             // PPI port A: keyboard columns 0-7, active low
	uint8_t port_c;             // PPI port C: columns 8-11, bit 5 sound, bit 7 tape out
	uint8_t mx_color;           // MX colour: high nibble the pen of 1 bits, low of 0 bits
	uint8_t *mx_colorram;       // MX: one colour byte per screen byte (0x3000)
	uint8_t mx_sound_input[3];  // MX: PIT outputs 0-2
	sound_stream *mx_sound_stream;
	uint8_t erik_rr;            // Erik page register
	uint8_t erik_rc;            // Erik colour register as written
	uint8_t erik_color_1, erik_color_2, erik_background;
};
extern special_state special;

extern uint8_t *special_video_ram;

/* ----- the Specialist ----- */

uint8_t special_ppi_port_a_r(running_device *device, uint32_t offset);
uint8_t special_ppi_port_b_r(running_device *device, uint32_t offset);
uint8_t special_ppi_port_c_r(running_device *device, uint32_t offset);
void special_ppi_port_a_w(running_device *device, uint32_t offset, uint8_t data);
void special_ppi_port_b_w(running_device *device, uint32_t offset, uint8_t data);
void special_ppi_port_c_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t specialist_keyboard_r(address_space *space, offs_t offset);
void specialist_keyboard_w(address_space *space, offs_t offset, uint8_t data);

void special_init(running_machine *machine);
void special_machine_reset(running_machine *machine);
void special_video_start(running_machine *machine);
uint32_t special_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t special_hires_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- the Specialist MX ----- */

void specimx_set_bank(running_machine *machine, int config, uint8_t data);
void specimx_select_bank(address_space *space, offs_t offset, uint8_t data);
void video_memory_w(address_space *space, offs_t offset, uint8_t data);
uint8_t specimx_video_color_r(address_space *space, offs_t offset);
void specimx_video_color_w(address_space *space, offs_t offset, uint8_t data);
uint8_t specimx_disk_ctrl_r(address_space *space, offs_t offset);
void specimx_disk_ctrl_w(address_space *space, offs_t offset, uint8_t data);
void specimx_machine_start(running_machine *machine);
void specimx_machine_reset(running_machine *machine);
void specimx_palette_init(running_machine *machine, const uint8_t *color_prom);
void specimx_video_start(running_machine *machine);
uint32_t specimx_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The MX's sound: the sum of +-3000 for each PIT output.
void specimx_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SPECIMX specimx_sound_get_info
void specimx_set_input(running_machine *machine, int counter, int level);

/* ----- the Erik ----- */

void erik_init(running_machine *machine);
void erik_set_bank(running_machine *machine);
uint8_t erik_rr_reg_r(address_space *space, offs_t offset);
void erik_rr_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t erik_rc_reg_r(address_space *space, offs_t offset);
void erik_rc_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t erik_disk_reg_r(address_space *space, offs_t offset);
void erik_disk_reg_w(address_space *space, offs_t offset, uint8_t data);
void erik_machine_reset(running_machine *machine);
void erik_palette_init(running_machine *machine, const uint8_t *color_prom);
uint32_t erik_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
