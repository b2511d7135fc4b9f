// nes.h - the NES and Famicom machine: the driver state, controller ports,
// sprite DMA, cartridge images (iNES, UNIF, software lists), disk images,
// the cartridge banking primitives and the dispatch of CPU writes to the
// board's handlers.
//
// CPU windows: "bank10" $0000-$07FF (mirrored to $1FFF), "bank5" $6000-$7FFF,
// "bank1".."bank4" $8000-$FFFF in 8 KB steps; program data starts at
// offset $10000 of "maincpu". PPU space: $0000-$1FFF eight 1 KB CHR windows,
// $2000-$3EFF four 1 KB name tables (mirrored from $3000).
//
// $4016 r   bit 0 the next serial bit of port 1 (players 1 and 3), bit 6
//           set; Zapper: bit 3 no light seen, bit 4 trigger
// $4016 w   bit 0 clear latches the controllers
// $4017 r   port 2 (players 2 and 4), Zapper or paddle
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "emu/video/ppu2c0x.h"

#include <cstdint>
#include <string>

class i2cmem_chip;

enum { CHR_SOURCE_ROM = 0, CHR_SOURCE_RAM = 1 };
enum
{
	NT_SOURCE_CIRAM = 0, NT_SOURCE_CHR_ROM, NT_SOURCE_EXRAM, NT_SOURCE_FILL, NT_SOURCE_CART_RAM
};
enum
{
	NT_MIRROR_NONE = 0, NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_HIGH, NT_MIRROR_SINGLE_LOW,
	NT_MIRROR_FOUR_SCREEN
};

struct chr_bank
{
	int32_t  source;
	int32_t  origin;
	uint8_t *access;
};

struct nt_bank
{
	int32_t  source;
	int32_t  origin;
	int32_t  writable;
	uint8_t *access;
};

struct nes_input
{
	int32_t read_count;
	int32_t serial_bits;
	int32_t gun_x;
	int32_t gun_y;
};

#define FDS_SIDE_BYTES 65500

struct nes_state
{
	DRIVER_STATE_ALLOC(nes_state)

	// cartridge mapping
	chr_bank chr_map[8];
	nt_bank  nt_page[4];
	// the pages the PPU fetches from directly: chr_map[].access and
	// nt_page[].access (mmc5_fill for a fill page)
	uint8_t *chr_read[8];
	uint8_t *nt_read[4];
	int32_t  MMC5_floodtile;
	int32_t  MMC5_floodattr;
	uint8_t  mmc5_vram[0x400];
	int32_t  mmc5_vram_control;
	// MMC5: the PRG and CHR modes, the extended-RAM unlock bits, the
	// cartridge RAM page at $6000-$7FFF, and per program window 0 for ROM
	// or 1 + the RAM page it shows
	uint8_t  mmc5_prg_mode;
	uint8_t  mmc5_chr_mode;
	uint8_t  mmc5_ram_unlock;
	uint8_t  mmc5_wram_page;
	uint8_t  mmc5_prg_ram[4];
	// the fill page as the PPU fetches it: the tile, then the attributes
	uint8_t  mmc5_fill[0x400];
	uint8_t *extended_ntram;

	// machine
	nes_input ctrl_port[4];
	int32_t   nes_vram_sprite[8];
	int32_t   last_frame_flip;
	double    scanlines_per_frame;

	space_write8_handler mmc_write_low;
	space_read8_handler  mmc_read_low;
	space_write8_handler mmc_write_mid;
	space_write8_handler mmc_write;
	emu_timer *          irq_timer;
	emu_timer *          lightgun_timer;
	running_device *     maincpu;
	running_device *     ppu;
	running_device *     sound;
	running_device *     cart;

	uint8_t *rom;
	uint8_t *vrom;
	uint8_t *vram;
	uint8_t *wram;
	uint8_t *ciram;
	uint8_t  mid_ram_enable;
	uint8_t *mid_ram;
	uint8_t  battery_data[0x2000];
	// the serial EEPROM of the boards that have one, and the last value
	// of its control register
	i2cmem_chip *eeprom;
	uint8_t  eeprom_ctrl;

	int32_t  IRQ_enable;
	int32_t  IRQ_enable_latch;
	uint16_t IRQ_count;
	uint16_t IRQ_count_latch;
	uint8_t  IRQ_toggle;
	uint8_t  IRQ_reset;
	uint8_t  IRQ_status;
	uint8_t  IRQ_mode;
	int32_t  mult1, mult2;

	uint8_t  mmc_chr_source;
	uint8_t  mmc_cmd1, mmc_cmd2;
	uint8_t  mmc_count;
	int32_t  mmc_prg_base, mmc_prg_mask;
	int32_t  mmc_chr_base, mmc_chr_mask;
	uint8_t  prg_bank[4];
	uint8_t  vrom_bank[16];
	uint8_t  extra_bank[16];
	// the program windows' offsets in "maincpu", and the PPU windows as
	// the save state keeps them
	int32_t  prg_offset[4];
	int32_t  map_save[28];
	// the MMC1's control, chr0, chr1 and prg registers
	uint8_t  mmc1_reg[4];
	// the MMC2/MMC4 CHR banks for latch FDh and FEh, $0000 half then $1000
	uint8_t  mmc2_bank[4];
	// the Namco 3425's name-table bits of CHR registers 2-5
	uint8_t  namcot3425_nt[4];

	// image
	uint8_t  trainer;
	uint8_t  battery;
	uint16_t prg_chunks;
	uint16_t chr_chunks;
	uint8_t  format;
	uint16_t mapper;
	std::string board;
	uint8_t  four_screen_vram;
	uint8_t  hard_mirroring;
	uint8_t  board_variant;
	const struct nes_mmc *   board_entry;   // handler set of the loaded image
	const struct unif_board *unif_entry;

	// disk system
	uint8_t *fds_data;
	uint8_t  fds_sides;
	uint8_t  fds_motor_on;
	uint8_t  fds_door_closed;
	uint8_t  fds_current_side;
	int32_t  fds_head_position;
	uint8_t  fds_status0;
	uint8_t  fds_read_mode;
	uint8_t  fds_write_reg;
	int32_t  fds_last_side;
	int32_t  fds_count;
	uint8_t *fds_ram;
};

inline nes_state *nes_get_state(running_machine *machine) { return static_cast<nes_state *>(machine->driver_data); }

/* ----- banking primitives ----- */

void prg_map_8k(running_machine *machine, int window, int bank);
void prg_map_16k_low(running_machine *machine, int bank);
void prg_map_16k_high(running_machine *machine, int bank);
void prg_map_32k(running_machine *machine, int bank);
void chr_map_8k(running_machine *machine, int bank, int source);
void chr_map_4k(running_machine *machine, int half, int bank, int source);
void chr_map_2k(running_machine *machine, int first_window, int bank, int source);
void chr_map_1k(running_machine *machine, int window, int bank, int source);
void nt_map_page(running_machine *machine, int page, int source, int bank, int writable);
void nt_set_mirroring(running_machine *machine, int mode);

// PPU space accessors.
uint8_t nes_chr_r(address_space *space, offs_t offset);
void nes_chr_w(address_space *space, offs_t offset, uint8_t data);
uint8_t nes_nt_r(address_space *space, offs_t offset);
void nes_nt_w(address_space *space, offs_t offset, uint8_t data);

// CPU dispatch.
uint8_t nes_low_mapper_r(address_space *space, offs_t offset);
void nes_low_mapper_w(address_space *space, offs_t offset, uint8_t data);
void nes_mid_mapper_w(address_space *space, offs_t offset, uint8_t data);
void nes_mapper_w(address_space *space, offs_t offset, uint8_t data);

/* ----- machine ----- */

uint8_t nes_IN0_r(address_space *space, offs_t offset);
uint8_t nes_IN1_r(address_space *space, offs_t offset);
void nes_IN0_w(address_space *space, offs_t offset, uint8_t data);
void nes_vh_sprite_dma_w(address_space *space, offs_t offset, uint8_t data);
uint8_t psg_4015_r(running_device *device, offs_t offset);
void psg_4015_w(running_device *device, offs_t offset, uint8_t data);
void psg_4017_w(running_device *device, offs_t offset, uint8_t data);
uint8_t nes_fds_r(address_space *space, offs_t offset);
void nes_fds_w(address_space *space, offs_t offset, uint8_t data);
void nes_fds_irq(running_device *device, int scanline, int vblank, int blanked);

void nes_ppu_nmi_hook(running_device *device, int *regs);
void nes_start_machine(running_machine *machine);
void nes_reset_machine(running_machine *machine);
void init_famicom_disk(running_machine *machine);
void nes_palette_setup(running_machine *machine, const uint8_t *);
void nes_video_start_ntsc(running_machine *machine);
void nes_video_start_pal(running_machine *machine);
uint32_t nes_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// Images: 0 on success, 1 on failure.
int nes_cart_load(running_device *image);
void nes_cart_partial_hash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions);

// The disk images' floppy format list.
extern const struct floppy_format floppyoptions_fds_dsk[];
// The disk side selection of one frame (the screen update runs it).
void nes_disk_side_select(running_machine *machine);
