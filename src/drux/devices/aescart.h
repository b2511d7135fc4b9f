// aescart.h - the AES cartridge handler: one slot, "cartridge1", taking a
// cartridge from the software list "aes" (areas "maincpu", "fixed",
// "audiocpu", "ymsnd", optionally "ymsnd.deltat", and "sprites", each
// replacing the machine's region of that name) or a multicart whose PCB is
// "standard" (or "none"), whose resources are copied into the machine's
// regions:
//   p1-p4    "maincpu", one after another from 0
//   m1       "audiocpu" at 0 and again at 0x10000
//   v11-v18  "ymsnd", one after another;  v21-v28 "ymsnd.deltat"
//   s1       "fixed" at 0
//   c1+c2 ... c7+c8   "sprites", each pair byte-interleaved (odd, even),
//                     the pairs one after another
// A resource longer than the room left in its region is cut to fit.
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"

class running_machine;

void aes_multicart_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void aes_standard_pcb_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void aes_empty_pcb_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define AES_MULTICART aes_multicart_get_info
#define AES_STANDARD_PCB aes_standard_pcb_get_info
#define AES_EMPTY_PCB aes_empty_pcb_get_info

#define MCONFIG_AES_MULTICART_ADD(tag) MCONFIG_DEVICE_ADD(tag, AES_MULTICART, 0)

// True once a software-list cartridge has installed the read bank
// "cart_rom" over 0x000080-0x0FFFFF (machine start points it).
bool aes_cartridge_rom_installed(running_machine *machine);
