// ti99_cart.h - the cartridge port of the TI-99 consoles: the multi-cartridge
// extender "ti99_multicart" with the slots "cartridge1"-"cartridge4" and the
// cartridge boards that decode the 8 KiB window 0x6000-0x7FFF.
//
// A slot takes an "rpk" package (a multicart naming its board and the
// sockets "grom_socket", "rom_socket", "rom2_socket", "ram_socket") or a
// single dump whose name ends in the letter of its place:
//
//   letter  contents              size     TI-99/8             other consoles
//   g       GROM                  40,960   "cons_grom"+0x6000  the same
//   c       ROM                   8,192    "maincpu"+0x8000    "maincpu"+0x2100
//   d       second ROM (bank 1)   8,192    +0xA000             +0x4100
//   m       RAM, battery-backed   4,096    +0x9000             +0x3100
//   b       RAM, battery-backed   1,024    +0x8C00             +0x2D00
//
// Boards (o = address - 0x6000):
//   "standard"   ROM
//   "paged"      ROM or second ROM; a write at o selects bank (o >> 1) & 1
//   "minimem"    ROM below 0x1000, RAM above
//   "super"      RAM in 8 KiB banks, CRU bits 1, 3, 5, 7 select banks 0-3
//   "mbx"        RAM at 0x0C00-0x0FFD, banked ROM; 0x0FFE/F selects the bank
//   "paged379i"  banked ROM; a write at o selects ((o >> 1) & 7 ^ 7) & mask
//   "pagedcru"   banked ROM, CRU bits 1-15 select banks 0-7
// A bank beyond the data present is taken modulo the banks present.
//
// Data stay in file order; word accesses read them big-endian.
#pragma once

#include "drux/devices/cartslot.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct ti99_multicart_config
{
	int byte_bus;   // 1: the TI-99/8 (byte routines and its legacy places)
};

void ti99_multicart_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TI99_MULTICART ti99_multicart_get_info

void ti99_cartridge_pcb_none(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_std(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_paged(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_minimem(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_super(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_mbx(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_paged379i(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_cartridge_pcb_pagedcru(const device_config *device, uint32_t state, deviceinfo *info);

int ti99_cartridge_load(running_device *image);
void ti99_cartridge_unload(running_device *image);

// The port of the given device (tag "ti99_multicart"):
// the cartridge GROMs (offset a from 0x9800: bit 1 the address port, the
// GROM base in bits 2-9), the window and CRU base 0x0800.
uint8_t ti99_multicart_grom_r(running_device *device, offs_t offset);
void ti99_multicart_grom_w(running_device *device, offs_t offset, uint8_t data);
uint16_t ti99_multicart_r(running_device *device, offs_t offset, uint16_t mem_mask);
void ti99_multicart_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
// The word access without the 4 cycles, for a bus that charged them.
uint16_t ti99_multicart_bus_r(running_device *device, offs_t offset, uint16_t mem_mask);
void ti99_multicart_bus_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t ti99_multicart8_r(running_device *device, offs_t offset);
void ti99_multicart8_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ti99_multicart_cru_r(running_device *device, offs_t offset);
void ti99_multicart_cru_w(running_device *device, offs_t offset, uint8_t data);

// The extender and its four slots. CARTSLOT (input port, 0 automatic,
// 1-4 a slot) is read at reset when present.
#define MCONFIG_TI99_CARTRIDGE_SLOT(tag) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rpk,bin") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(ti99_cartridge_load) \
	MCONFIG_CARTSLOT_UNLOAD(ti99_cartridge_unload) \
	MCONFIG_CARTSLOT_PCBTYPE(0, "none", ti99_cartridge_pcb_none) \
	MCONFIG_CARTSLOT_PCBTYPE(1, "standard", ti99_cartridge_pcb_std) \
	MCONFIG_CARTSLOT_PCBTYPE(2, "paged", ti99_cartridge_pcb_paged) \
	MCONFIG_CARTSLOT_PCBTYPE(3, "minimem", ti99_cartridge_pcb_minimem) \
	MCONFIG_CARTSLOT_PCBTYPE(4, "super", ti99_cartridge_pcb_super) \
	MCONFIG_CARTSLOT_PCBTYPE(5, "mbx", ti99_cartridge_pcb_mbx) \
	MCONFIG_CARTSLOT_PCBTYPE(6, "paged379i", ti99_cartridge_pcb_paged379i) \
	MCONFIG_CARTSLOT_PCBTYPE(7, "pagedcru", ti99_cartridge_pcb_pagedcru)

#define MCONFIG_TI99_MULTICART_ADD(config) \
	MCONFIG_DEVICE_ADD("ti99_multicart", TI99_MULTICART, 0) \
	MCONFIG_DEVICE_CONFIG(config) \
	MCONFIG_TI99_CARTRIDGE_SLOT("cartridge1") \
	MCONFIG_TI99_CARTRIDGE_SLOT("cartridge2") \
	MCONFIG_TI99_CARTRIDGE_SLOT("cartridge3") \
	MCONFIG_TI99_CARTRIDGE_SLOT("cartridge4")
