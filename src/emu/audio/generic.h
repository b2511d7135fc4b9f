// generic.h - the sound latches: four per machine, through which a main CPU
// passes commands to a sound CPU.
//
// A write does not store at once: it is deferred through a zero-delay timer,
// so the value lands when the scheduler next services timers, not in the
// middle of the writing CPU's timeslice. Reads return the latched value and
// mark the latch read; overwriting an unread latch with a different value is
// logged. The clear handlers store the cleared value (0 unless set at init).
// The offset argument of every handler is ignored; 8-bit reads return the
// low byte.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;

// Once per machine, before the devices start.
void generic_audio_init(running_machine *machine);
// Only while the machine is in its init phase.
void soundlatch_setclearedvalue(running_machine *machine, int value);

uint8_t soundlatch_r(address_space *space, offs_t offset);
uint8_t soundlatch2_r(address_space *space, offs_t offset);
uint8_t soundlatch3_r(address_space *space, offs_t offset);
uint8_t soundlatch4_r(address_space *space, offs_t offset);
uint16_t soundlatch_word_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t soundlatch2_word_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t soundlatch3_word_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t soundlatch4_word_r(address_space *space, offs_t offset, uint16_t mem_mask);

void soundlatch_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch2_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch3_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch4_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void soundlatch2_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void soundlatch3_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void soundlatch4_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

void soundlatch_clear_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch2_clear_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch3_clear_w(address_space *space, offs_t offset, uint8_t data);
void soundlatch4_clear_w(address_space *space, offs_t offset, uint8_t data);
