// pc_standins.h - least stand-ins for the PC records' boards and cards that
// are not built yet: each video fragment a screen that draws nothing, each
// port handler reading 0xFF and ignoring writes, each routine doing only
// what the machine needs to start (src/drux/machine/pc_standins.cpp).
#pragma once

#include "drux/drivers/pc.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine/ppi8255.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

struct _voxa_file;


/* ----- PC1512 video ----- */
extern const machine_config_token pcvideo_pc1512[];
void pc1512_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1512_16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1512_16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

/* ----- Amstrad AGA ----- */
extern const machine_config_token pcvideo_aga[];
extern const machine_config_token pcvideo_pc200[];
uint8_t pc_aga_videoram_r(address_space *space, offs_t offset);
void pc_aga_videoram_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc200_videoram16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc200_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// The adapter's modes, which the EuroPC's controller chooses.
enum { AGA_OFF, AGA_COLOR, AGA_MONO };
void pc_aga_set_mode(running_machine *machine, int mode);
