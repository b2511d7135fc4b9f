// trs80.h - the TRS-80 Model I (Level I and II), its compatibles (Radionic,
// System-80, HT-1080Z series, LNW-80), the Model III, 4 and 4P: the state
// shared by the driver, the machine handlers and the screen routines.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// mode_byte
constexpr uint8_t TRS80_MODE_32COL = 0x01;    // double-width characters
constexpr uint8_t TRS80_MODE_LEVEL2 = 0x02;   // codes 00-1F shown as 40-5F
constexpr uint8_t TRS80_MODE_80X24 = 0x04;
constexpr uint8_t TRS80_MODE_INVERSE = 0x08;
constexpr uint8_t TRS80_MODE_ALTCHR = 0x20;
constexpr uint8_t TRS80_MODE_GFXRAM = 0x40;   // LNW-80 graphics RAM at 0000-3FFF
constexpr uint8_t TRS80_MODE_PAGE2 = 0x80;

// model_flags
constexpr uint8_t TRS80_FLAG_NOPAGE = 0x01;   // memory mode 2: video RAM without page offset
constexpr uint8_t TRS80_FLAG_MODEL3 = 0x02;
constexpr uint8_t TRS80_FLAG_MODEL4P = 0x04;
constexpr uint8_t TRS80_FLAG_BOOTROM = 0x08;

constexpr uint32_t TRS80_VIDEORAM_SIZE = 0x800;
constexpr uint32_t LNW80_GFX2_SIZE = 0x4400;   // 16 KB graphics RAM, then the 1 KB text RAM
constexpr uint32_t LNW80_TEXTRAM = 0x4000;

struct trs80_state
{
	DRIVER_STATE_ALLOC(trs80_state)

	running_device *centronics, *uart, *cassette, *speaker, *fdc;

	uint8_t *rom;        // "maincpu"
	uint8_t *videoram;
	uint8_t *gfxram;     // LNW-80 "gfx2"
	const uint8_t *chargen;   // "gfx1"
	uint32_t chargen_size;

	uint8_t mode_byte, model_flags;
	uint8_t irq_latch, irq_enable, nmi_latch, nmi_enable;
	uint8_t cassette_latch, port_ec_bits, uart_enabled, drive_head;
	double cassette_level;
	uint8_t crtc_index;
	uint16_t crtc_start;
	uint16_t cached_mode;   // mode bits that last set the visible area
};

inline trs80_state *trs80_state_of(running_machine *machine) { return static_cast<trs80_state *>(machine->driver_data); }

/* ----- machine (machine/trs80.cpp) ----- */

void trs80_init_level1(running_machine *machine);
void trs80_init_level2(running_machine *machine);
void trs80_init_model4(running_machine *machine);
void trs80_init_model4p(running_machine *machine);
void trs80_init_lnw80(running_machine *machine);

void trs80_machine_start(running_machine *machine);
void trs80_machine_reset(running_machine *machine);
void trs80m4_machine_reset(running_machine *machine);
void lnw80_machine_reset(running_machine *machine);

// -1 when the cassette input falls through -0.2, +1 when it rises through
// it, 0 otherwise (touching the threshold is no crossing).
int trs80_cassette_edge(double previous, double level);

void trs80_rtc_interrupt(running_device *cpu);
void trs80_fdc_intrq_w(running_device *device, int state);

uint8_t trs80_keyboard_r(address_space *space, offs_t offset);
uint8_t trs80_irq_status_r(address_space *space, offs_t offset);
void trs80_motor_w(address_space *space, offs_t offset, uint8_t data);
void trs80_cassunit_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80_printer_r(address_space *space, offs_t offset);
void trs80_printer_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80_wd179x_r(address_space *space, offs_t offset);
uint8_t trs80_ff_r(address_space *space, offs_t offset);
void trs80_ff_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80_videoram_r(address_space *space, offs_t offset);
void trs80_videoram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80_gfxram_r(address_space *space, offs_t offset);
void trs80_gfxram_w(address_space *space, offs_t offset, uint8_t data);

uint8_t sys80_f9_r(address_space *space, offs_t offset);
void sys80_f8_w(address_space *space, offs_t offset, uint8_t data);
void sys80_fe_w(address_space *space, offs_t offset, uint8_t data);
uint8_t lnw80_fe_r(address_space *space, offs_t offset);
void lnw80_fe_w(address_space *space, offs_t offset, uint8_t data);

uint8_t trs80m4_e0_r(address_space *space, offs_t offset);
void trs80m4_e0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80m4_e4_r(address_space *space, offs_t offset);
void trs80m4_e4_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80m4_e8_r(address_space *space, offs_t offset);
void trs80m4_e8_w(address_space *space, offs_t offset, uint8_t data);
void trs80m4_e9_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80m4_ea_r(address_space *space, offs_t offset);
void trs80m4_ea_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80m4_eb_r(address_space *space, offs_t offset);
void trs80m4_eb_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80m4_ec_r(address_space *space, offs_t offset);
void trs80m4_ec_w(address_space *space, offs_t offset, uint8_t data);
void trs80m4_f4_w(address_space *space, offs_t offset, uint8_t data);
uint8_t trs80m4_ff_r(address_space *space, offs_t offset);
void trs80m4_ff_w(address_space *space, offs_t offset, uint8_t data);
void trs80m4_84_w(address_space *space, offs_t offset, uint8_t data);
void trs80m4_90_w(address_space *space, offs_t offset, uint8_t data);
void trs80m4p_9c_w(address_space *space, offs_t offset, uint8_t data);

// The /CMD quickload; always 0: a file with a block outside writable
// memory is refused (logged, a popup) with nothing loaded, and the machine
// runs on.
int trs80_cmd_load(running_device *image, const char *file_type, int file_size);

/* ----- screens (video/trs80.cpp) ----- */

extern const uint32_t lnw80_palette[8];

void trs80_video_start(running_machine *machine);
void lnw80_palette_init(running_machine *machine, const uint8_t *color_prom);
void trs80m4_88_w(address_space *space, offs_t offset, uint8_t data);

uint32_t trs80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t ht1080z_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t radionic_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t trs80m4_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t lnw80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
