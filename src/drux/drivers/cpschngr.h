// cpschngr.h - the CPS Changer: a 68000 with a Z80 sound CPU (YM2151 and
// MSM6295, or Q-Sound with a serial EEPROM), the CPS-A and CPS-B video
// chips, graphics RAM at 900000-92FFFF.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

#define CPS_GFXRAM_WORDS 0x18000
#define CPS_OBJ_WORDS 0x400

// One range of tile codes: types (bit 0 sprites, bit 1-3 scroll 1-3),
// first and last code, graphics bank.
struct cps1_gfx_range
{
	int types, first, last, bank;
};

// Where a game's CPS-B registers lie and how its graphics ROM is banked.
struct cps1_game_config
{
	const char *name;
	int layer_control;
	int priority[4];
	int palette_control;
	int layer_enable_mask[5];
	int bank_sizes[4];
	cps1_gfx_range ranges[2];   // ends with types 0
	int in2_addr, in3_addr, out2_addr;
	int bootleg_kludge;
};

struct cpschngr_state
{
	DRIVER_STATE_ALLOC(cpschngr_state)

	running_device *maincpu, *audiocpu, *oki, *eeprom;

	// video
	const cps1_game_config *game;
	uint16_t gfxram[CPS_GFXRAM_WORDS];
	uint16_t cps_a[32], cps_b[32];
	uint16_t buffered_obj[CPS_OBJ_WORDS];
	const uint8_t *gfx;
	uint32_t gfx_length;
	const uint8_t *stars;
	uint32_t scroll_base[3], obj_base, other_base;
	uint32_t last_scroll_base[3];
	int scroll_x[3], scroll_y[3], stars_x[2], stars_y[2];
	int layer_enabled[5];
	int row_scroll2[1024];
	uint8_t priority[256][512];
	uint32_t frame;
	struct _tilemap_t *tilemaps[3];   // scroll 1-3, for the graphics viewer

	// Q-sound shared RAM (Z80 C000-CFFF, F000-FFFF)
	uint8_t qram1[0x1000], qram2[0x1000];
};

inline cpschngr_state *cpschngr_get_state(running_machine *machine)
{
	return static_cast<cpschngr_state *>(machine->driver_data);
}

// Graphics sets 0-3 of region "gfx": 8 x 8 (the even and the odd half of
// each row), 16 x 16 and 32 x 32 tiles of packed 4-bit pixels.
extern const struct gfx_decode_entry cpschngr_gfxdecode[];

// Reorders four bit planes into packed 4-bit pixels, in place, four bytes
// at a time: bit 7 - j of bytes 0-3 becomes nibble j (from the low end).
void cpschngr_gfx_decode(uint8_t *gfx, uint32_t length);

// The graphics ROM index of a tile code of a type (0 sprites, 1-3 scroll
// 1-3), or -1 where no range holds it.
int cpschngr_gfx_bank_map(const cps1_game_config *game, int type, int code);

// The Q-Sound Z80's bank offset for a bank-switch value on a region.
uint32_t cpschngr_qsound_bank_offset(uint8_t data, uint32_t region_length);

// video
uint16_t cps1_gfxram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void cps1_gfxram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void cps1_cps_a_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void cps1_cps_b_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cps1_cps_b_r(address_space *space, offs_t offset, uint16_t mem_mask);
void cpschngr_video_start(running_machine *machine);
void cpschngr_video_eof(running_machine *machine);
uint32_t cpschngr_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The last sprite entry's word index in the buffer (the entry before the
// first end marker; 1020 without one).
int cpschngr_last_sprite(const cpschngr_state *s);
