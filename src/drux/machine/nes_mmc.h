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
// The UNIF multicarts of nes_multicart.cpp: set-up codes and handler sets.
enum { U_64IN1NR = 360, U_190IN1, U_A65AS, U_GS20XX, U_T262, U_WS };
enum { U_OWN_64IN1NR = 1300, U_OWN_190IN1, U_OWN_A65AS, U_OWN_GS2004, U_OWN_GS2013, U_OWN_T262, U_OWN_WS };
enum { U_AX5705 = 340 };
enum { U_OWN_AX5705 = 1040 };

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
// The MMC3 registers at reset: banks $FE, $FF, $FE, $FF, no outer bank.
void mmc3_reset(running_machine *machine);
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
// MMC3 derivatives: multicarts, relatives, CHR-RAM, outer-bank and
// rearranged boards (nes_mmc3x)
enum { U_SUPER24 = 320, U_8237 };
enum { U_OWN_SUPER24 = 1020, U_OWN_8237, U_OWN_KOF97 };
void mapper37_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper45_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper47_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper49_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper52_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper134_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper205_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper217_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper217_w(address_space *space, offs_t offset, uint8_t data);
void super24_l_w(address_space *space, offs_t offset, uint8_t data);
void super24_w(address_space *space, offs_t offset, uint8_t data);
void mapper206_w(address_space *space, offs_t offset, uint8_t data);
void mapper250_w(address_space *space, offs_t offset, uint8_t data);
void mapper196_w(address_space *space, offs_t offset, uint8_t data);
void kof97_w(address_space *space, offs_t offset, uint8_t data);
void mapper189_lm_w(address_space *space, offs_t offset, uint8_t data);
void mapper189_w(address_space *space, offs_t offset, uint8_t data);
void mapper208_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper91_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper48_w(address_space *space, offs_t offset, uint8_t data);
void mapper182_w(address_space *space, offs_t offset, uint8_t data);
void mapper74_w(address_space *space, offs_t offset, uint8_t data);
void mapper118_w(address_space *space, offs_t offset, uint8_t data);
void mapper119_w(address_space *space, offs_t offset, uint8_t data);
void mapper191_w(address_space *space, offs_t offset, uint8_t data);
void mapper192_w(address_space *space, offs_t offset, uint8_t data);
void mapper194_w(address_space *space, offs_t offset, uint8_t data);
void mapper195_w(address_space *space, offs_t offset, uint8_t data);
void mapper198_w(address_space *space, offs_t offset, uint8_t data);
void mapper199_w(address_space *space, offs_t offset, uint8_t data);
void mapper245_w(address_space *space, offs_t offset, uint8_t data);
void mapper12_l_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mapper12_l_r(address_space *space, offs_t offset);
void mapper12_w(address_space *space, offs_t offset, uint8_t data);
void mapper14_w(address_space *space, offs_t offset, uint8_t data);
void mapper44_w(address_space *space, offs_t offset, uint8_t data);
void mapper115_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper115_w(address_space *space, offs_t offset, uint8_t data);
void mapper197_w(address_space *space, offs_t offset, uint8_t data);
void mapper114_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper114_w(address_space *space, offs_t offset, uint8_t data);
void mapper121_w(address_space *space, offs_t offset, uint8_t data);
void mapper187_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper187_w(address_space *space, offs_t offset, uint8_t data);
void mapper215_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper215_w(address_space *space, offs_t offset, uint8_t data);
void unl8237_l_w(address_space *space, offs_t offset, uint8_t data);
void unl8237_w(address_space *space, offs_t offset, uint8_t data);
// The handler sets of the UNIF boards of their own (U_OWN_SUPER24 ...).
const nes_mmc *mmc3x_unif_own(int code);
// The boards' reset: 0, or 2 for a number that is not theirs.
int mmc3x_initial_banking(running_machine *machine, int mapper);
// Clears the board-private registers and registers them for save states.
void mmc3x_start(running_machine *machine);
// Multicarts and single-register bootleg boards
void mapper41_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper41_w(address_space *space, offs_t offset, uint8_t data);
void mapper46_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper46_w(address_space *space, offs_t offset, uint8_t data);
void mapper54_w(address_space *space, offs_t offset, uint8_t data);
void mapper201_w(address_space *space, offs_t offset, uint8_t data);
void mapper213_w(address_space *space, offs_t offset, uint8_t data);
void mapper216_w(address_space *space, offs_t offset, uint8_t data);
void bmc_gs2004_w(address_space *space, offs_t offset, uint8_t data);
void bmc_gs2013_w(address_space *space, offs_t offset, uint8_t data);
void mapper112_w(address_space *space, offs_t offset, uint8_t data);
void mapper156_w(address_space *space, offs_t offset, uint8_t data);
void mapper164_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper164_w(address_space *space, offs_t offset, uint8_t data);
void mapper171_w(address_space *space, offs_t offset, uint8_t data);
void mapper176_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper177_w(address_space *space, offs_t offset, uint8_t data);
void mapper178_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper179_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper179_w(address_space *space, offs_t offset, uint8_t data);
void mapper242_w(address_space *space, offs_t offset, uint8_t data);
void mapper43_w(address_space *space, offs_t offset, uint8_t data);
void mapper58_w(address_space *space, offs_t offset, uint8_t data);
void mapper61_w(address_space *space, offs_t offset, uint8_t data);
void mapper62_w(address_space *space, offs_t offset, uint8_t data);
void mapper200_w(address_space *space, offs_t offset, uint8_t data);
void mapper202_w(address_space *space, offs_t offset, uint8_t data);
void mapper204_w(address_space *space, offs_t offset, uint8_t data);
void mapper212_w(address_space *space, offs_t offset, uint8_t data);
void mapper214_w(address_space *space, offs_t offset, uint8_t data);
void mapper225_w(address_space *space, offs_t offset, uint8_t data);
void mapper227_w(address_space *space, offs_t offset, uint8_t data);
void mapper228_w(address_space *space, offs_t offset, uint8_t data);
void mapper229_w(address_space *space, offs_t offset, uint8_t data);
void mapper231_w(address_space *space, offs_t offset, uint8_t data);
void mapper255_w(address_space *space, offs_t offset, uint8_t data);
void mapper15_w(address_space *space, offs_t offset, uint8_t data);
void mapper51_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper51_w(address_space *space, offs_t offset, uint8_t data);
void mapper57_w(address_space *space, offs_t offset, uint8_t data);
void mapper166_w(address_space *space, offs_t offset, uint8_t data);
void mapper167_w(address_space *space, offs_t offset, uint8_t data);
void mapper203_w(address_space *space, offs_t offset, uint8_t data);
void mapper221_w(address_space *space, offs_t offset, uint8_t data);
void mapper226_w(address_space *space, offs_t offset, uint8_t data);
void mapper230_w(address_space *space, offs_t offset, uint8_t data);
void mapper232_w(address_space *space, offs_t offset, uint8_t data);
void bmc_190in1_w(address_space *space, offs_t offset, uint8_t data);
void bmc_a65as_w(address_space *space, offs_t offset, uint8_t data);
void bmc_64in1nr_l_w(address_space *space, offs_t offset, uint8_t data);
void bmc_t262_w(address_space *space, offs_t offset, uint8_t data);
void bmc_ws_m_w(address_space *space, offs_t offset, uint8_t data);
// The initial banking of mappers 51, 166, 167 and 232 (2 for any other).
int multicart_initial_banking(running_machine *machine, int mapper);
// The set-up of a U_64IN1NR .. U_WS board (2 for any other code).
int multicart_unif_setup(running_machine *machine, int code);
// The handler set of a U_OWN_64IN1NR .. U_OWN_WS board.
const nes_mmc *multicart_unif_handlers(int code);
// Points mapper 43's cartridge-RAM windows again after a state load.
void multicart_restore_windows(running_machine *machine);
// Sachen, TXC and Hacker boards
void mapper133_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper133_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper145_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper148_w(address_space *space, offs_t offset, uint8_t data);
void mapper149_w(address_space *space, offs_t offset, uint8_t data);
void mapper136_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper147_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper147_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper147_w(address_space *space, offs_t offset, uint8_t data);
void mapper113_l_w(address_space *space, offs_t offset, uint8_t data);
void txc_l_w(address_space *space, offs_t offset, uint8_t data);
void txc_22211_w(address_space *space, offs_t offset, uint8_t data);
void mapper172_w(address_space *space, offs_t offset, uint8_t data);
void mapper150_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper150_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper243_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper137_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper137_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper138_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper138_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper139_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper139_m_w(address_space *space, offs_t offset, uint8_t data);
void mapper141_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper141_m_w(address_space *space, offs_t offset, uint8_t data);
int sachen_initial_banking(running_machine *machine, int mapper);
// Registers the TXC and 8259 registers for save states (at machine start).
void sachen_boards_start(running_machine *machine);
// Bootleg boards: the CPU-cycle IRQ conversions and the 8 KB boards with
// scanline counters
// The FFE boards' mirroring and IRQ registers at $42FE-$4503 (CPU
// address); false for any other address.
bool ffe_l_w(address_space *space, offs_t address, uint8_t data);
void mapper17_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper40_w(address_space *space, offs_t offset, uint8_t data);
void mapper40_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper42_w(address_space *space, offs_t offset, uint8_t data);
void nes_mapper50_add_w(address_space *space, offs_t offset, uint8_t data);
void mapper50_l_w(address_space *space, offs_t offset, uint8_t data);
void mapper50_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper106_w(address_space *space, offs_t offset, uint8_t data);
void mapper106_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper35_w(address_space *space, offs_t offset, uint8_t data);
void mapper35_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper117_w(address_space *space, offs_t offset, uint8_t data);
void mapper117_irq(running_device *device, int scanline, int vblank, int blanked);
void mapper222_w(address_space *space, offs_t offset, uint8_t data);
void mapper222_irq(running_device *device, int scanline, int vblank, int blanked);
void unl_ax5705_w(address_space *space, offs_t offset, uint8_t data);
void mapper83_w(address_space *space, offs_t offset, uint8_t data);
void mapper83_l_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mapper83_l_r(address_space *space, offs_t offset);
int bootleg_initial_banking(running_machine *machine, int mapper);
void bootleg_boards_reset(running_machine *machine);
const nes_mmc *unl_ax5705_handlers();
// Registers the boards' own registers for save states and installs the
// $4020 register of mapper 50 (at machine start).
void bootleg_boards_start(running_machine *machine);
