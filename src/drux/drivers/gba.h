// gba.h - the Game Boy Advance: the driver state shared by its files and
// the routines that cross them.
//
// Its files:
//   record, map, input   src/drux/drivers/gba.cpp
//   machine              src/drux/machine/gba.cpp (timing, interrupts, I/O
//                        registers, DMA, timers, direct sound, save states)
//   cartridge            src/drux/machine/gbacart.cpp (loading, SRAM, Flash,
//                        EEPROM, battery files)
//   video                src/drux/video/gba.cpp (compositor, layer renderers)
//
// Line pixels (renderers and compositor): 0x80000000 transparent; a
// background pixel is colour | 0x01000000 | priority << 25, a sprite pixel
// colour | priority << 25 | mode << 16; the smaller top byte is in front.
#pragma once

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

#define GBA_CPU_CLOCK 16777216
#define GBA_LINE_CYCLES 1232
#define GBA_LINES 228

// Interrupt request bits of IE and IF.
enum : uint16_t
{
	GBA_INT_VBL = 0x0001,
	GBA_INT_HBL = 0x0002,
	GBA_INT_VCNT = 0x0004,
	GBA_INT_TM0 = 0x0008,
	GBA_INT_DMA0 = 0x0100
};

// Backup types (nvtype).
enum : uint8_t
{
	GBA_BACKUP_NONE = 0,
	GBA_BACKUP_SRAM,
	GBA_BACKUP_EEPROM,
	GBA_BACKUP_FLASH
};

// Backup memory sizes.
#define GBA_SRAM_SIZE 0x10000
#define GBA_EEPROM_SIZE 0x2000
#define GBA_FLASH_SIZE 0x20000

// The driver-state fields a save state carries are listed once here.
struct gba_state
{
	DRIVER_STATE_ALLOC(gba_state)

	// the I/O register traces given: bit n of the set is halfword n (0-511)
	// read, 512 + n written
	log_once io_said[16];

	// display status: bits 0-2 flags, 3-5 IRQ enables, 8-15 VCount setting
	uint32_t DISPSTAT;
	// affine reference points as written (20.8 in bits 0-27)
	uint32_t BG2X, BG2Y, BG3X, BG3Y;

	uint16_t DISPCNT, GRNSWAP;
	uint16_t BG0CNT, BG1CNT, BG2CNT, BG3CNT;
	uint16_t BG0HOFS, BG0VOFS, BG1HOFS, BG1VOFS, BG2HOFS, BG2VOFS, BG3HOFS, BG3VOFS;
	uint16_t BG2PA, BG2PB, BG2PC, BG2PD, BG3PA, BG3PB, BG3PC, BG3PD;
	uint16_t WIN0H, WIN1H, WIN0V, WIN1V, WININ, WINOUT;
	uint16_t MOSAIC, BLDCNT, BLDALPHA, BLDY;

	uint8_t SOUNDCNT_X;
	uint16_t SOUNDCNT_H, SOUNDBIAS;

	uint16_t SIOMULTI0, SIOMULTI1, SIOMULTI2, SIOMULTI3, SIOCNT, SIODATA8;
	uint16_t KEYCNT, RCNT, JOYCNT;
	uint32_t JOY_RECV, JOY_TRANS;
	uint16_t JOYSTAT, IR;

	uint16_t IE, IF, IME, WAITCNT;
	uint8_t POSTFLG, HALTCNT;

	// renderer flags: windows or effects in use, reference points written
	// since the last drawn line (bit 0 X, bit 1 Y), internal reference points
	uint8_t windowOn, fxOn, gfxBG2Changed, gfxBG3Changed;
	int32_t gfxBG2X, gfxBG2Y, gfxBG3X, gfxBG3Y;

	// palette RAM, video RAM and OAM (set by the address map)
	uint32_t *gba_pram, *gba_vram, *gba_oam;

	// DMA: SAD, DAD, CNT per channel, then the working state
	uint32_t dma_regs[12];
	uint32_t dma_src[4], dma_dst[4], dma_cnt[4], dma_srcadd[4], dma_dstadd[4];

	// timers: bits 0-15 counter field, 16-31 control; reload values
	uint32_t timer_regs[4];
	uint16_t timer_reload[4];

	// backup memory
	uint8_t gba_sram[GBA_SRAM_SIZE];
	uint8_t gba_eeprom[GBA_EEPROM_SIZE];
	uint8_t gba_flash[GBA_FLASH_SIZE];
	uint32_t flash_size;
	uint8_t flash_state;
	uint8_t flash_page;
	uint16_t flash_id;
	uint32_t eeprom_state, eeprom_command, eeprom_count, eeprom_addr, eeprom_bits;
	uint8_t eep_data;
	uint8_t *nvptr;
	uint32_t nvsize;
	running_device *nvimage;

	// core timers
	emu_timer *dma_timer[4], *tmr_timer[4], *irq_timer, *scan_timer, *hbl_timer;
	double timer_hz[4];

	// direct-sound FIFOs: read and write indices (17 = slot 0), 17 slots used
	uint32_t fifo_a_ptr, fifo_b_ptr, fifo_a_in, fifo_b_in;
	uint8_t fifo_a[20], fifo_b[20];

	// --- beyond the register file ---

	// timers: the time each started (overflows fall at start + k x period),
	// the period in attoseconds, and whether its core timer is armed (a timer
	// that feeds no FIFO, interrupt or cascade is counted from the time)
	attotime timer_start[4];
	int64_t timer_period[4];
	uint8_t timer_armed[4];

	// which backup the cartridge carries (nvptr is rebuilt from it)
	uint8_t nvtype;
	// the BIOS window shows the zero half while code runs outside the BIOS
	uint8_t bios_hidden;
	// the current line, taken at the start of each line (VCOUNT reads it)
	uint32_t vcount;

	// devices, found at machine start
	running_device *maincpu, *screen, *dac[4];
	address_space *program;

	// what has been logged once (GBA_SAID_*)
	log_once said;
};

enum { GBA_SAID_INVALID_MODE, GBA_SAID_DMA3_SPECIAL, GBA_SAID_BAD_SRCADD, GBA_SAID_OBJ_SHAPE3 };

extern const machine_config_token gba_machine_config[];

inline gba_state *gba_get_state(running_machine *machine)
{
	return static_cast<gba_state *>(machine->driver_data);
}

// machine/gba.cpp
void gba_driver_init(running_machine *machine);
void gba_machine_start(running_machine *machine);
void gba_machine_reset(running_machine *machine);
void gba_palette_init(running_machine *machine, const uint8_t *color_prom);
uint32_t gba_io_r(address_space *space, offs_t offset, uint32_t mem_mask);
void gba_io_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void gba_pram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void gba_vram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void gba_oam_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void gba_request_irq(running_machine *machine, uint32_t bit);
void gba_verbose_log(running_machine *machine, int level, const char *format, ...)
	__attribute__((format(printf, 3, 4)));

// machine/gbacart.cpp
int gba_cart_load(running_device *image);
void gba_machine_stop(running_machine *machine);
// points nvptr at the backup image of nvtype again (after a state load)
void gba_backup_reattach(running_machine *machine);

// video/gba.cpp: draws visible line y (0-159) into the generic bitmap
void gba_draw_scanline(running_machine *machine, int y);
