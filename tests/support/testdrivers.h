// testdrivers.h - the systems of the test programs' driver list.
//
//   parentsys  parent, ROMs, devices of every class (listdevices clocks)
//   clonea     clone of parentsys, same source; shares par1.bin, adds clone1.bin
//   cloneb     clone of parentsys, same source; no ROMs
//   biosroot   BIOS root (0x1000), own source
//   biosgame   child of biosroot, same source as biosroot
//   nvramsys   NVRAM handler, no ROMs
//   hiddensys  flag 0x2000
//   loopa      compatible with loopb, own source (flag 0x2000, as the two below)
//   loopb      compatible with loopc
//   loopc      compatible with loopb: a loop that does not come back to loopa
//   mediasys   image devices (two cartridge slots, a quickload), RAM options,
//              two software lists, a screen, samples, BIOS choices, a disk
//   auditpar   parent of auditsys: one ROM (pattern 37), never present
//   auditsys   one ROM or disk for each audit result, and samples
//   auditroot  BIOS root: bios.bin (pattern 41)
//   auditbios  child of auditroot: bios.bin shared with it, game.bin its own
#pragma once

#include "emu/driver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern const game_driver driver_parentsys;
extern const game_driver driver_clonea;
extern const game_driver driver_cloneb;
extern const game_driver driver_biosroot;
extern const game_driver driver_biosgame;
extern const game_driver driver_nvramsys;
extern const game_driver driver_hiddensys;
extern const game_driver driver_loopa;
extern const game_driver driver_loopb;
extern const game_driver driver_loopc;

extern const game_driver driver_mediasys;
extern const game_driver driver_auditpar;
extern const game_driver driver_auditsys;
extern const game_driver driver_auditroot;
extern const game_driver driver_auditbios;

// The SHA-1 the header of auditsys's disk "good.chd" records (20 x 0x11).
#define TESTDISK_SHA1 "1111111111111111111111111111111111111111"

// Bytes (i * seed + seed * 3) & 0xff, the contents the audit systems' ROM
// entries describe for their seeds.
std::vector<uint8_t> testrom_pattern(int seed, size_t length = 256);

// Contents of the ROM files the test ROM tables describe (1,024 bytes each).
std::vector<uint8_t> testrom_par1();
std::vector<uint8_t> testrom_clone1();
