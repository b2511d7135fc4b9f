// megadriv.h - the Mega Drive / Genesis console: the state shared by the
// machine, the video chip, the sound Z80 side, the controller ports and the
// add-ons; the machine configurations every Genesis-family record imports;
// the start-up, reset and scanline clock; the sound Z80's map and the
// 68000's access to it.
//
// One console runs at a time: its state lives in `megadriv_console`, cleared
// at every driver initialisation so that a machine built after another one
// starts from zeros.
//
// 68000 map (16-bit; ranges inclusive):
//   000000-3FFFFF  cartridge ROM (region "maincpu")
//   A00000-A01FFF  Z80 RAM, with the bus (writes also at A02000-A03FFF)
//   A04000-A04003  YM2612 ports, with the bus
//   A06000-A06001  Z80 bank register (bit 0 of the data word)
//   A10000-A1001F  I/O ports (version, controllers)
//   A11100-A11101  Z80 bus request (w) / bus status (r)
//   A11200-A11201  Z80 reset (w; 0 holds the Z80 in reset)
//   C00000-C0001F  video chip ports (mirrored at D00000)
//   E00000-E0FFFF  work RAM, mirrored through FFFFFF
//
// Z80 map (8-bit):
//   0000-1FFF      Z80 RAM ("bank1"), mirrored at 2000-3FFF
//   4000-4003      YM2612 ports
//   6000-6001      bank register (w): a nine-bit shift register of
//                  68000 address bits 15-23
//   6100-7EFF      reads 0xFF
//   7F00-7FFF      PSG at offsets 11h, 13h, 15h, 17h (w)
//   8000-FFFF      32 KB window into the 68000 space at the bank address
#pragma once

#include "emu/addrmap.h"
#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

/* ----- the state ----- */

// The Z80's bus and reset as the 68000 drives them.
struct megadriv_z80_bus_state
{
	int32_t  z80_held_in_reset;   // 1: held in reset by the 68000
	int32_t  z80_owns_bus;        // 1: the Z80 has its bus; 0: the 68000 took it
	uint32_t z80_bank_addr;       // 68000 address shown at Z80 8000h (bits 15-23)
	uint8_t *z80_ram;             // 8 KB
};

// Controller-port routines (port 0-2), replaceable by the records and add-ons.
typedef uint8_t (*megadriv_io_read_func)(running_machine *machine, int port);
typedef void (*megadriv_io_write_func)(running_machine *machine, int port, uint8_t data);
// Video DMA source reader: 24-bit byte address in, 16-bit word out.
typedef uint16_t (*megadriv_dma_read_func)(running_machine *machine, uint32_t address);

struct megadriv_console_state
{
	// region
	int32_t export_region;          // 0 domestic (Japan), 1 export
	int32_t pal_region;             // 0 NTSC, 1 PAL
	int32_t frames_per_second;      // 60 or 50
	int32_t default_export_region;
	int32_t default_pal_region;
	int32_t default_frames_per_second;

	// driver flags
	int32_t colours_from_cram;      // CRAM writes update the palette
	int32_t force_vint;             // level 6 even with V-interrupts disabled
	int32_t reset_tweaks;           // reset scales the 68000 clock by 0.995 and clears work RAM

	// line timing
	int32_t lines_per_frame;
	int32_t visible_lines;
	int32_t current_line;           // -1 between the frame end and line 0
	int32_t vint_line;
	int32_t z80_int_line;
	int32_t interlace_mode;         // video register 0Ch bits 1-2
	int32_t hint_counter;
	int32_t hpos_scale;             // 480

	// interrupts
	int32_t hint_pending;
	int32_t vint_pending;
	int32_t in_vblank;
	int32_t odd_frame;

	// devices
	running_device *maincpu;
	running_device *z80;            // "genesis_snd_z80", or null (Pico)
	running_device *master_sh2;     // "32x_master_sh2"
	running_device *slave_sh2;      // "32x_slave_sh2"
	running_device *segacd_68k;     // "segacd_68k"
	running_device *svp;            // "svp"
	int32_t         has_32x;        // both SH-2s present
	running_device *ymsnd;
	running_device *snsnd;

	// timer devices, found at reset
	running_device *frame_timer;
	running_device *scanline_timer;
	running_device *render_timer;
	running_device *irq6_timer;
	running_device *irq4_timer;

	// memories
	const uint16_t *rom;            // region "maincpu" as 68000 words
	uint32_t        rom_size;       // its length in bytes
	uint16_t *work_ram;             // 64 KB as 32 K words, 68000 order
	megadriv_z80_bus_state z80bus;

	// cartridge battery RAM, set by the cartridge code
	uint16_t *backup_ram;
	uint32_t  backup_ram_length;

	// replaceable routines
	megadriv_io_read_func  io_read;
	megadriv_io_write_func io_write;
	megadriv_dma_read_func dma_read;
};

extern megadriv_console_state megadriv_console;

// Version byte of the I/O area's offset 0: 0x21 | export << 7 | pal << 6.
uint8_t megadriv_version_byte(void);

/* ----- machine configurations ----- */

extern const machine_config_token megadriv_console_ntsc[];
extern const machine_config_token megadriv_console_pal[];
extern const machine_config_token megadriv_console_svp[];   // NTSC console with the SVP
extern const machine_config_token megadriv_console_32x[];   // NTSC console with the 32X's two SH-2s

// 68000 and Z80 maps of the console, for configurations that modify it.
extern const addrmap_token megadriv_68k_map[];
extern const addrmap_token megadriv_z80_map[];
extern const addrmap_token megadriv_z80_io_map[];

/* ----- driver initialisation, start and reset ----- */

void megadriv_init_common(running_machine *machine);
void megadriv_init_usa(running_machine *machine);
void megadriv_init_japan(running_machine *machine);
void megadriv_init_europe(running_machine *machine);

void megadriv_machine_start(running_machine *machine);
void megadriv_machine_reset(running_machine *machine);

// Add-on set-ups (the 32X's driver initialisation; the SVP's step of the
// common initialisation), in machine/megadriv_32x.cpp and megadriv_svp.cpp.
void megadriv_init_32x(running_machine *machine);
void megadriv_svp_setup(running_machine *machine);

/* ----- frame and line clock ----- */

void megadriv_frame_end(running_machine *machine);
void megadriv_frame_tick(running_device *timer, void *ptr, int32_t param);
void megadriv_scanline_tick(running_device *timer, void *ptr, int32_t param);
void megadriv_irq6_tick(running_device *timer, void *ptr, int32_t param);
void megadriv_irq4_tick(running_device *timer, void *ptr, int32_t param);

// 68000 interrupt acknowledge: clears the level's pending flag, returns 24 + level.
int32_t megadriv_irq_acknowledge(running_device *device, int32_t irqline);
// TAS write-back hook: always 0, so TAS never writes its result back.
int megadriv_tas_writeback(running_device *device);

/* ----- video ----- */

void megadriv_video_start(running_machine *machine);
uint32_t megadriv_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Default DMA source reader: ROM below 400000h, work RAM at E00000h-FFFFFFh.
uint16_t megadriv_dma_source_read(running_machine *machine, uint32_t address);

/* ----- sound Z80 side ----- */

uint16_t megadriv_68k_read_z80_ram(address_space *space, offs_t offset, uint16_t mem_mask);
void megadriv_68k_write_z80_ram(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t megadriv_68k_YM2612_read(running_device *device, offs_t offset);
void megadriv_68k_YM2612_write(running_device *device, offs_t offset, uint8_t data);
void megadriv_68k_z80_bank_write(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t megadriv_68k_check_z80_bus(address_space *space, offs_t offset, uint16_t mem_mask);
void megadriv_68k_req_z80_bus(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void megadriv_68k_req_z80_reset(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Applies the Z80's run state from the bus and reset bits (timer callback).
void megadriv_z80_run_state(running_machine *machine, void *ptr, int32_t param);
// 1 when the 68000 holds the Z80's bus (bus taken and Z80 out of reset).
int megadriv_68k_has_z80_bus(void);

void megadriv_z80_z80_bank_w(address_space *space, offs_t offset, uint8_t data);
uint8_t megadriv_z80_unmapped_read(address_space *space, offs_t offset);
uint8_t megadriv_z80_vdp_read(address_space *space, offs_t offset);
void megadriv_z80_vdp_write(address_space *space, offs_t offset, uint8_t data);
uint8_t z80_read_68k_banked_data(address_space *space, offs_t offset);
void z80_write_68k_banked_data(address_space *space, offs_t offset, uint8_t data);
