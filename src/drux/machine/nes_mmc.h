// nes_mmc.h - the NES cartridge boards: the mapper table (iNES numbers),
// the UNIF board table (names), the reset-time board setup and the boards
// built so far: NROM, MMC1, MMC3, MMC2/MMC4, the Konami VRC boards and the
// discrete-logic boards.
//
// An entry that is not built stands in the tables by name; images that
// ask for it are refused at load.
#pragma once

#include "emu/memory.h"
#include "emu/video/ppu2c0x.h"

#include <cstdint>

class running_machine;

struct nes_mmc
{
	int                  iNesMapper;
	const char *         desc;
	bool                 built;
	space_write8_handler mmc_write_low;
	space_read8_handler  mmc_read_low;
	space_write8_handler mmc_write_mid;
	space_write8_handler mmc_write;
	ppu_latch_func       ppu_latch;
	ppu2c0x_scanline_cb  mmc_scanline;
	ppu2c0x_scanline_cb  mmc_hblank;
};

// Set-up codes of the UNIF boards beyond "as mapper n" (0-255).
enum
{
	U_NONE = -1,          // common steps only
	U_BF9097 = 300,       // board_variant $F0, then as mapper 71
	U_DREAMTECH01,
	U_CC21,
	U_OTHER               // a board of its own, not built
};
// Handler sets of the UNIF boards beyond "those of mapper n".
enum { U_OWN = 1000, U_OWN_DREAMTECH01, U_OWN_CC21 };
enum { U_OWN_T230 = 1010 };

struct unif_board
{
	const char *name;
	int         setup;        // mapper number or U_ code
	int         handlers;     // mapper number or U_OWN code
	int         prg_chunks;   // 16 KB units
	int         chr_chunks;   // 8 KB units, 0 = CHR RAM
	int         battery;
};

const nes_mmc *nes_mapper_lookup(int mapper);
const unif_board *nes_unif_board_lookup(const char *name);
// The handler set of a UNIF board: a mapper's, or a record of its own.
const nes_mmc *nes_unif_handlers(const unif_board *board);
int nes_mapper_table_size();
int nes_unif_table_size();
const nes_mmc *nes_mapper_entry(int index);

void nes_mapper_setup(running_machine *machine, int mapper);
int nes_unif_board_setup(running_machine *machine, const char *board);
int nes_mapper_initial_banking(running_machine *machine, int mapper);

// MMC1
void mmc1_w(address_space *space, offs_t offset, uint8_t data);
void mmc1_set_prg(running_machine *machine);
void mmc1_set_chr(running_machine *machine);
// MMC3
void mapper4_w(address_space *space, offs_t offset, uint8_t data);
void mmc3_set_prg(running_machine *machine, int base, int mask);
void mmc3_set_chr(running_machine *machine, int source, int base, int mask);
void mmc3_irq(running_device *device, int scanline, int vblank, int blanked);
// MMC5
void mmc5_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mmc5_r(address_space *space, offs_t offset);
void mmc5_mid_w(address_space *space, offs_t offset, uint8_t data);
void mmc5_hi_w(address_space *space, offs_t offset, uint8_t data);
void mmc5_irq(running_device *device, int scanline, int vblank, int blanked);
void mmc5_reset(running_machine *machine);
// Points the RAM-mapped windows back at their pages after a state load.
void mmc5_restore_windows(running_machine *machine);
// Irem, Taito, Jaleco, Namco 34xx and Tengen boards
void mapper32_w(address_space *space, offs_t offset, uint8_t data);
void mapper65_w(address_space *space, offs_t offset, uint8_t data);
void mapper65_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper78_w(address_space *space, offs_t offset, uint8_t data);
void mapper97_w(address_space *space, offs_t offset, uint8_t data);
void mapper33_w(address_space *space, offs_t offset, uint8_t data);
void mapper207_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper152_w(address_space *space, offs_t offset, uint8_t data);
void mapper72_w(address_space *space, offs_t offset, uint8_t data);
void mapper92_w(address_space *space, offs_t offset, uint8_t data);
void mapper80_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper82_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper18_w(address_space *space, offs_t offset, uint8_t data);
void mapper18_irq(running_device *device, int scanline, int vblank, int blanked);
// The Namco 108 command/data pair (even address: command, odd: data);
// chr_high is ORed into the 1 KB CHR banks.
void namcot108_write(running_machine *machine, offs_t offset, uint8_t data, int chr_high);
void mapper88_w(address_space *space, offs_t offset, uint8_t data);
void mapper154_w(address_space *space, offs_t offset, uint8_t data);
void mapper95_w(address_space *space, offs_t offset, uint8_t data);
void mapper76_w(address_space *space, offs_t offset, uint8_t data);
void mapper64_set_prg(running_machine *machine);
void mapper64_set_chr(running_machine *machine);
void mapper64_w(address_space *space, offs_t offset, uint8_t data);
void mapper158_w(address_space *space, offs_t offset, uint8_t data);
void mapper64_irq(running_device *device, int scanline, int vblank, int blanked);
// Bandai FCG and LZ93D50
void mapper16_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper16_w(address_space *space, offs_t offset, uint8_t data);
void mapper153_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper153_w(address_space *space, offs_t offset, uint8_t data);
void mapper153_set_prg(running_machine *machine);
void bandai_irq(running_device *device, int scanline, int vblank, int blanked);
// Connects the serial EEPROM of the boards that carry one (at machine start).
void bandai_eeprom_start(running_machine *machine);
// Sunsoft
void mapper184_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper89_w(address_space *space, offs_t offset, uint8_t data);
void mapper93_w(address_space *space, offs_t offset, uint8_t data);
void mapper67_w(address_space *space, offs_t offset, uint8_t data);
void mapper67_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper68_w(address_space *space, offs_t offset, uint8_t data);
void mapper68_reset(running_machine *machine);
void mapper69_w(address_space *space, offs_t offset, uint8_t data);
void mapper69_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper69_reset(running_machine *machine);
void fme7_map_mid(running_machine *machine, uint8_t data);
// Namco 163
void mapper19_l_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mapper19_l_r(address_space *space, offs_t offset);
void mapper19_w(address_space *space, offs_t offset, uint8_t data);
void namcot_irq(running_device *device, int scanline, int vblank, int blanked);
