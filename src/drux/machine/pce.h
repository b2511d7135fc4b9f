// pce.h - the PC Engine family's joypad port, HuCard loader and the
// CD-ROM interface's entry points (pce_cd.cpp).
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct running_machine;
struct running_device;
struct _voxa_file;
struct _software_info;

/* ----- joypad and HuCard (pce.cpp) ----- */

// ORed into every joypad read: 70h (PC Engine, SuperGrafx) or 30h (TurboGrafx 16).
extern uint8_t pce_joystick_region;
// Set by the loader when the card is a system card 3.
extern uint8_t pce_sys3_card;

void pce_init(running_machine *machine);
void tg16_init(running_machine *machine);

uint8_t pce_joystick_r(address_space *space, offs_t offset);
void pce_joystick_w(address_space *space, offs_t offset, uint8_t data);
void pce_cartridge_ram_w(address_space *space, offs_t offset, uint8_t data);
void pce_sf2_banking_w(address_space *space, offs_t offset, uint8_t data);

int pce_cart_load(running_device *image);
void pce_partial_hash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions);

/* ----- CD-ROM interface (pce_cd.cpp) ----- */

// 1FF800-1FFBFF
uint8_t pce_cd_intf_r(address_space *space, offs_t offset);
void pce_cd_intf_w(address_space *space, offs_t offset, uint8_t data);
// 1EE000-1EE7FF, read through bank "bank10"
void pce_cd_bram_w(address_space *space, offs_t offset, uint8_t data);
void pce_machine_start(running_machine *machine);
void pce_bram_nvram(running_machine *machine, _voxa_file *file, int read_or_write);
void pce_adpcm_vclk(running_device *device);
