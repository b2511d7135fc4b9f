// ibmpc.h - the PC clock card: 24 byte registers at I/O 0x240-0x257, of
// which a one-second timer advances the time of day.
//
//   register  meaning (binary)
//   2         seconds 0-59
//   3         minutes 0-59
//   4         hours 0-23
//   5         day of week 1-7
//   6         day of month
//   7         month 1-12
//   9         year of the century 0-99
//   others    storage
//
// Every register takes any byte; all are 0 when the machine is created, and
// only the machines that run pc_rtc_init have the timer.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;

// Zeroes the registers; pc_common_init runs it for every PC machine.
void pc_rtc_clear();
// Zeroes the registers and starts the one-second tick.
void pc_rtc_init(running_machine *machine);

uint8_t pc_rtc_r(address_space *space, offs_t offset);
void pc_rtc_w(address_space *space, offs_t offset, uint8_t data);
// Low lane register 2 x offset, high lane 2 x offset + 1.
uint16_t pc16le_rtc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_rtc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
