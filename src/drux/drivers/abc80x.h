// abc80x.h - the ABC 800 family (ABC 800 M and C, ABC 802, ABC 806): the
// driver states shared by drivers/abc80x.cpp (records, configurations, maps,
// keyboard, memory switching) and the displays video/abc800.cpp,
// video/abc802.cpp and video/abc806.cpp.
//
// Its files:
//   chips   src/emu/machine/z80ctc.*, z80sio.*, z80dart.*, e0516.*,
//           src/emu/video/mc6845.*, src/emu/sound/discrete.*,
//           src/drux/machine/abcbus.*
//   tests   tests/drux/drivers/test_abc800.cpp, tests/support/abc800rom.h
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct mc6845_interface;

// The devices all four systems share, looked up at machine start.
struct abc80x_devices
{
	running_device *z80ctc, *z80dart, *z80sio, *abc77, *crtc, *cassette;
};

struct abc800_state
{
	DRIVER_STATE_ALLOC(abc800_state)

	uint32_t fetch_charram;       // 1 while executing in 0x7800-0x7FFF
	uint8_t *videoram;            // screen memory at 0x7800 (M) or 0x7C00 (C)
	uint8_t *hrmem;               // 0x0000-0x3FFF
	const uint8_t *char_rom;
	const uint8_t *fgctl_prom;
	uint8_t hrs;
	uint8_t fgctl;
	uint32_t pling;
	abc80x_devices dev;
};

struct abc802_state
{
	DRIVER_STATE_ALLOC(abc802_state)

	uint32_t lrs;                 // 1: ROM and the character-RAM window
	uint8_t *charram;             // 2 KB
	const uint8_t *char_rom;      // 8 KB
	uint32_t flshclk_ctr;
	uint32_t flshclk;
	uint32_t mux80_40;            // 1: 80 columns
	uint32_t pling;
	abc80x_devices dev;
};

struct abc806_state
{
	DRIVER_STATE_ALLOC(abc806_state)

	uint32_t keydtr;              // 1: the page map is on
	uint32_t eme;                 // 1: map entries with bit 7 reach video memory
	uint32_t fetch_charram;
	uint8_t map[16];
	uint8_t *charram;             // 2 KB each
	uint8_t *colorram;
	uint8_t *videoram;
	uint32_t videoram_size;       // 128 or 512 KB
	const uint8_t *rad_prom;
	const uint8_t *hru2_prom;
	const uint8_t *char_rom;      // 4 KB

	uint32_t txoff;
	uint32_t _40;
	uint32_t flshclk_ctr;
	uint32_t flshclk;
	uint8_t attr_data;
	uint8_t hrs;
	uint8_t hrc[16];
	uint8_t sync;
	uint8_t v50_addr;
	uint32_t hru2_a8;
	uint32_t vsync_shift;
	uint32_t vsync;
	uint32_t d_vsync;

	running_device *e0516;
	abc80x_devices dev;
};

template <typename T>
inline T *abc80x_get_state(running_machine *machine)
{
	return static_cast<T *>(machine->driver_data);
}

/* ----- video/abc800.cpp ----- */

extern const mc6845_interface abc800m_crtc_intf;
void abc800_hrs_w(address_space *space, offs_t offset, uint8_t data);
void abc800_hrc_w(address_space *space, offs_t offset, uint8_t data);
void abc800m_palette_init(running_machine *machine, const uint8_t *color_prom);
void abc800c_palette_init(running_machine *machine, const uint8_t *color_prom);
void abc800m_video_start(running_machine *machine);
void abc800c_video_start(running_machine *machine);
uint32_t abc800m_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t abc800c_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- video/abc802.cpp ----- */

extern const mc6845_interface abc802_crtc_intf;
void abc802_palette_init(running_machine *machine, const uint8_t *color_prom);
void abc802_video_start(running_machine *machine);
uint32_t abc802_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- video/abc806.cpp ----- */

extern const mc6845_interface abc806_crtc_intf;
void abc806_hrs_w(address_space *space, offs_t offset, uint8_t data);
void abc806_hrc_w(address_space *space, offs_t offset, uint8_t data);
void abc806_palette_init(running_machine *machine, const uint8_t *color_prom);
void abc806_video_start(running_machine *machine);
uint32_t abc806_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- what the displays share ----- */

// The visible area the family's screen updates ask for, 768 x 312, within
// the screen's present size (the 6845 sizes the screen from its registers).
void abc80x_set_visarea(running_device *screen);

// Driver-state fields saved in "globals" as "state->field".
#define ABC80X_SAVE(machine, state, field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &(state)->field, sizeof((state)->field), 1, \
	                     __FILE__, __LINE__)
#define ABC80X_SAVE_BLOCK(machine, state, name, pointer, count) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" name, pointer, 1, count, __FILE__, __LINE__)
