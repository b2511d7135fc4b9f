// saturn.h - the Saturn: two SH-2s sharing one map, the 68000 sound CPU with
// the SCSP, work RAM-L and -H, the backup RAM, the MINIT/SINIT lines and the
// glue that ties the SCU, SMPC, VDP1, VDP2 and CD block together.
//
// SH-2 map (both CPUs, offsets of the handlers in 32-bit words):
//   0x00000000 BIOS      0x00100000 SMPC       0x00180000 backup RAM
//   0x00200000 work RAM-L (mirror 0x00300000)  0x01000000 MINIT  0x01800000 SINIT
//   0x02000000 cartridge 0x05800000 CD block   0x05A00000 sound RAM
//   0x05B00000 SCSP      0x05C00000 VDP1 VRAM  0x05C80000 VDP1 framebuffer
//   0x05D00000 VDP1 regs 0x05E00000 VDP2 VRAM  0x05F00000 VDP2 CRAM
//   0x05F80000 VDP2 regs 0x05FE0000 SCU        0x06000000 work RAM-H (mirrored)
//
// Machine state lives in one struct, cleared at driver initialisation, so
// machines built one after another in a process start alike.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

constexpr uint32_t SATURN_BACKUP_WORDS = 0x4000;     // 64 KB of storage, two bytes a word
constexpr uint32_t SATURN_NVRAM_OLD_BYTES = 0x4000;  // files of the older, shorter size
constexpr uint32_t SATURN_SOUND_RAM_BYTES = 0x80000;
constexpr uint32_t SATURN_SCSP_REG_WORDS = 2048;
constexpr uint32_t SATURN_CART_MAX = 0x400000;
constexpr uint32_t SATURN_STATUS_ADDRESS = 0x06000F00;  // our BIOS's status byte

struct saturn_state
{
	uint32_t *workram_l, *workram_h;  // 1 MB each, from the memory system
	uint16_t *sound_ram;              // 512 KB in the 68000's order
	uint32_t backup_ram[SATURN_BACKUP_WORDS];  // bytes at bits 16-23 and 0-7
	uint16_t scsp_regs[SATURN_SCSP_REG_WORDS];
	int32_t area_code;
	int32_t scsp_last_line;
	attotime minit_boost, sinit_boost;
	attotime minit_timeslice, sinit_timeslice;
	running_device *maincpu, *slave, *audiocpu, *scsp;
};

extern saturn_state saturn_machine;
saturn_state *saturn_get_state();

// Handlers on the SH-2 bus.
uint32_t stv_sh2_soundram_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_sh2_soundram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t stv_scsp_regs_r32(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_scsp_regs_w32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t satram_r(address_space *space, offs_t offset, uint32_t mem_mask);
void satram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void minit_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void sinit_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// 0x22400000-0x24FFFFFF: the cartridge repeated.
uint32_t saturn_cart_mirror_r(address_space *space, offs_t offset, uint32_t mem_mask);
// The slot's load routine: up to 0x400000 bytes at region offset 0x80000.
int saturn_cart_load(running_device *image);

// The SCSP's interrupt routine: drops everything until Sound ON.
void saturn_scsp_irq(running_device *device, int irq);

// Writes the whole backup array; reads a file of the whole array or of the
// older 0x4000 bytes; without a file formats the first 0x4000 bytes.
void saturn_nvram(running_machine *machine, _voxa_file *file, int read_or_write);
// The backup array's first 0x4000 bytes as a first start leaves them.
void saturn_backup_format(uint32_t *backup);

void saturn_machine_start(running_machine *machine);
void saturn_machine_reset(running_machine *machine);
void saturn_init_common(running_machine *machine, int32_t area_code);
void saturnus_init(running_machine *machine);
void saturnjp_init(running_machine *machine);
void saturneu_init(running_machine *machine);

// Video start and update: the VDP2 with the VDP1 beside it.
void saturn_video_start(running_machine *machine);
