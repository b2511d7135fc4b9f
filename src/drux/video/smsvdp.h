// smsvdp.h - the video display processor of the Master System, the
// SG-1000 Mark III and the Game Gear: 16 KB of VRAM, 32 or 64 bytes of
// colour RAM, sixteen registers behind a two-byte control protocol, line
// and frame interrupts, Mode 4 tiles and sprites, the TMS9918 Graphic 1 and
// Graphic 2 modes, the Game Gear's 12-bit colours and its 160 x 144 window.
// One scanline is drawn per line, from a timer at horizontal position 5.
//
// Ports:
//   data read     the read-ahead byte; the next is fetched, addr advances
//   data write    code 0-2: VRAM[addr], code 3: CRAM[addr & cram_mask];
//                 addr advances, the byte becomes the read-ahead
//   control read  status | 0x1F; clears bits 7, 6, 5 and 1 and releases
//                 the interrupt
//   control write first byte: the low address byte; second byte: code
//                 (bits 7-6) and the high address byte; code 0 fetches the
//                 read-ahead, code 2 writes register (data & 0x0F)
//   Any data access or status read cancels a pending first byte.
//
// Registers (reset: 0 except R2 = 0x0E, R10 = 0xFF):
//   R0  1 M2, 2 M4, 3 sprites 8 left, 4 line IRQ, 5 blank left 8 pixels,
//       6 no H scroll on lines 0-15, 7 no V scroll in columns 24-31
//   R1  0 sprite zoom, 1 tall sprites, 3 M3, 4 M1, 5 frame IRQ, 6 display
//   R2  name table      R3 colour table (TMS)   R4 pattern table (TMS)
//   R5  sprite table    R6 sprite patterns      R7 backdrop (low nibble)
//   R8  H scroll        R9 V scroll             R10 line counter reload
//
// Status: bit 7 frame, 6 sprite overflow, 5 sprite collision, 1 line
// interrupt (internal; a read shows 0x1F in the low bits).
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// smsvdp_interface::model bits.
enum : uint32_t
{
	MODEL_SMS1 = 1,   // name-table address bit 10 ANDed with R2 bit 0
	MODEL_SMS2 = 2,   // offers the 224- and 240-line modes
	MODEL_GG = 4      // 64-byte CRAM, 12-bit colours, LCD persistence, 160 x 144
};

struct smsvdp_interface
{
	uint32_t model;
	void (*int_callback)(running_machine *machine, int state);   // 1 assert, 0 clear
	void (*pause_callback)(running_machine *machine);            // once a frame
};

void smsvdp_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SMSVDP smsvdp_get_info

// The device is found by this tag.
#define MCONFIG_SMSVDP_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, SMSVDP, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

// Z80 I/O handlers (AM_DEVREADWRITE("sms_vdp", ...)); the offset is unused.
uint8_t sms_vdp_data_r(running_device *device, offs_t offset);
void sms_vdp_data_w(running_device *device, offs_t offset, uint8_t data);
uint8_t sms_vdp_ctrl_r(running_device *device, offs_t offset);
void sms_vdp_ctrl_w(running_device *device, offs_t offset, uint8_t data);

// The V counter of the current line.
uint8_t sms_vdp_vcount_r(running_device *device);
// The latched H counter (0x40 after reset) and its latch.
uint8_t sms_vdp_hcount_latch_r(running_device *device);
void sms_vdp_set_hcounter(running_device *device, uint8_t value);
// The Game Gear's Master System mode: 32-byte CRAM, 6-bit colours, the
// 256 x 192 picture squeezed into the 160 x 144 window.
void sms_vdp_set_ggsmsmode(running_device *device, int mode);
// Brightness (0.299 R + 0.587 G + 0.114 B) of the drawn picture at the
// beam, or at (x, y) when the beam is near it; 0 outside columns 38-293.
int sms_vdp_check_lightgun(running_device *device, int x, int y, int x_range, int y_range);
// The screen update body: the drawn picture (on the Game Gear averaged
// with the previous frame) copied into the bitmap within the clip.
void sms_vdp_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);

// Machine palettes: 80 entries (64 Mode 4 colours, then the 16 TMS9918
// colours) and the Game Gear's 4096.
void sms_palette_init(running_machine *machine, const uint8_t *color_prom);
void gamegear_palette_init(running_machine *machine, const uint8_t *color_prom);

// For tests and the debugger: a register, the status byte (unmasked), the
// 16 KB VRAM and the 64-byte CRAM, to read (VRAM is written through the
// data port, which keeps the renderer's decoded rows).
uint8_t sms_vdp_reg(running_device *device, int index);
uint8_t sms_vdp_status(running_device *device);
uint8_t *sms_vdp_vram(running_device *device);
uint8_t *sms_vdp_cram(running_device *device);

// Timer callbacks (ptr is the device).
void smsvdp_set_status(running_machine *machine, void *ptr, int32_t param);
void smsvdp_check_hint(running_machine *machine, void *ptr, int32_t param);
void smsvdp_check_vint(running_machine *machine, void *ptr, int32_t param);
void smsvdp_display_callback(running_machine *machine, void *ptr, int32_t param);
