// a2600.h - the Atari 2600's cartridges: image loading, the choice of a
// bank-switching scheme (hash-file name, else signatures, else size), the
// schemes' hotspots and RAM, the DPC chip and the Supercharger.
//
// The image lives in region "user1"; cartridge RAM in "user2" (0x8600
// bytes). The window 0x1000-0x1FFF shows banks "bank1".."bank4"; RAM
// windows are "bank9".
//
//   scheme  hotspots                         scheme  hotspots
//   F8      1FF8-1FF9 (4 KB banks)           DC      1FF0 steps, 1FEC reads the bank
//   FA      1FF8-1FFA, 256 bytes RAM         CV      1 KB RAM, writes 1400, reads 1000
//   F6      1FF6-1FF9                        3E      3F ROM banks, 3E 512-byte RAM pages
//   F4      1FF4-1FFB                        SS      Supercharger: RAM written by reads
//   FE      01FE, then the next call/return  FV      1FD0 once, from code in 1Fxx
//   E0      1FE0-1FF8, four 1 KB segments    DPC     F8 plus fetchers, music, random
//   3F      writes 0000-003F, 2 KB banks     32in1   one 2 KB game per reset
//   UA      0200-027F                        JVP     0FA0/0FC0 toggle
//   E7      1FE0-1FE7 ROM, 1FE8-1FEB RAM
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
struct running_device;

enum a2600_scheme : uint8_t
{
	A2600_2K, A2600_4K, A2600_F8, A2600_FA, A2600_F6, A2600_F4, A2600_FE, A2600_E0, A2600_3F, A2600_UA,
	A2600_E7, A2600_DC, A2600_CV, A2600_3E, A2600_SS, A2600_FV, A2600_DPC, A2600_32IN1, A2600_JVP,
	A2600_UNKNOWN = 0xff
};

// The cartridge slot's start, load and the machine reset that picks and
// installs the scheme.
void a2600_cart_start(running_device *device);
int a2600_cart_load(running_device *image);
void a2600_machine_reset(running_machine *machine);
// Called by the machine start: the cartridge RAM and the DPC timer.
void a2600_cart_machine_start(running_machine *machine);

// The scheme in use (tests and the debugger); its name, "" for 2K and 4K.
uint8_t a2600_banking_mode();
const char *a2600_scheme_name(uint8_t scheme);
uint32_t a2600_cart_size();

// The DPC's data fetchers and sums, as the chip holds them.
struct a2600_dpc_fetcher
{
	uint8_t top, bottom, low, high, flag, music_mode, osc_clk;
};
struct a2600_dpc_state
{
	a2600_dpc_fetcher fetcher[8];
	uint8_t shift_reg, high_nibble, sum_latch, sum;
};
a2600_dpc_state *a2600_dpc();
uint8_t modeDPC_r(address_space *space, offs_t offset);
void modeDPC_w(address_space *space, offs_t offset, uint8_t data);
void modeDPC_timer_tick();

// The Supercharger's latched byte and the base of its three RAM pages.
uint8_t a2600_ss_byte();
uint8_t *a2600_ss_ram(running_machine *machine);

// The multi-game counter: 0xFF before the first reset, one more at each.
extern uint32_t a2600_multicart_game;
