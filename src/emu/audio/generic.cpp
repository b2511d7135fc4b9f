// generic.cpp - the sound latches.
#include "emu/audio/generic.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

// Holds four 16-bit sound latches per machine, with the handlers that read, write and clear them.
// Each handler picks a latch number and passes it to one of three shared helpers. Writes go
// through a zero-delay timer to latch_callback, while reads and clears touch the state at once.
// generic_audio_init has to run before the rest, because they reach the state through the
// machine's generic_audio_data pointer.
constexpr int LATCH_COUNT = 4;

struct _generic_audio_private
{
	// Not registered for saving: it can be set only during init, so it does not change while the
	// machine runs.
	uint16_t cleared_value;
	uint16_t latched_value[LATCH_COUNT];
	// 0 from a store until the next read, then 1.
	uint8_t  latch_read[LATCH_COUNT];
};

namespace {

// The deferred store: latch number in bits 0-7, the value above.
TIMER_CALLBACK(latch_callback)
{
	(void)ptr;
	_generic_audio_private *state = machine->generic_audio_data;
	const int which = param & 0xff;
	// Value 0xABCD for latch 2 arrives as 0xABCD02: the low byte gives 2 and the shift gives
	// 0xABCD.
	const uint16_t value = uint16_t(uint32_t(param) >> 8);

	// Repeating the value already held is not reported, since the reader loses nothing by it.
	if (state->latch_read[which] == 0 && state->latched_value[which] != value)
		logerror("Warning: sound latch %d written before being read. Previous: %02x, new: %02x\n", which,
		         state->latched_value[which], value);
	state->latched_value[which] = value;
	state->latch_read[which] = 0;
}

uint16_t latch_read(address_space *space, int which)
{
	_generic_audio_private *state = space->machine->generic_audio_data;
	state->latch_read[which] = 1;
	return state->latched_value[which];
}

void latch_write(address_space *space, int which, uint16_t value)
{
	// The value and latch number fill 24 bits at most, so the packed parameter does not turn
	// negative.
	timer_call_once(space->machine, attotime_zero, nullptr, int32_t((uint32_t(value) << 8) | uint32_t(which)),
	                latch_callback, __FILE__, __LINE__, "latch_callback");
}

void latch_clear(address_space *space, int which)
{
	_generic_audio_private *state = space->machine->generic_audio_data;
	// Takes effect at once, without the timer, and leaves the read mark as it was.
	state->latched_value[which] = state->cleared_value;
}

} // anonymous namespace

void generic_audio_init(running_machine *machine)
{
	// Zero-filled, so the latches and the cleared value start at 0.
	_generic_audio_private *state = resource_pool_alloc_clear<_generic_audio_private>(machine, __FILE__, __LINE__);
	machine->generic_audio_data = state;
	state_register_entry(machine, "globals", nullptr, 0, "state->latched_value", state->latched_value,
	                     sizeof(state->latched_value[0]), LATCH_COUNT, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->latch_read", state->latch_read,
	                     sizeof(state->latch_read[0]), LATCH_COUNT, __FILE__, __LINE__);
}

void soundlatch_setclearedvalue(running_machine *machine, int value)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call soundlatch_setclearedvalue at init time!");
	machine->generic_audio_data->cleared_value = uint16_t(value);
}

// Byte and word handlers share the same latches: after a word write of 0x1234 lands, this returns
// 0x34.
uint8_t soundlatch_r(address_space *space, offs_t) { return uint8_t(latch_read(space, 0)); }
uint8_t soundlatch2_r(address_space *space, offs_t) { return uint8_t(latch_read(space, 1)); }
uint8_t soundlatch3_r(address_space *space, offs_t) { return uint8_t(latch_read(space, 2)); }
uint8_t soundlatch4_r(address_space *space, offs_t) { return uint8_t(latch_read(space, 3)); }
uint16_t soundlatch_word_r(address_space *space, offs_t, uint16_t) { return latch_read(space, 0); }
uint16_t soundlatch2_word_r(address_space *space, offs_t, uint16_t) { return latch_read(space, 1); }
uint16_t soundlatch3_word_r(address_space *space, offs_t, uint16_t) { return latch_read(space, 2); }
uint16_t soundlatch4_word_r(address_space *space, offs_t, uint16_t) { return latch_read(space, 3); }

// The byte is widened to 16 bits, so a byte write also zeroes the latch's upper half.
void soundlatch_w(address_space *space, offs_t, uint8_t data) { latch_write(space, 0, data); }
void soundlatch2_w(address_space *space, offs_t, uint8_t data) { latch_write(space, 1, data); }
void soundlatch3_w(address_space *space, offs_t, uint8_t data) { latch_write(space, 2, data); }
void soundlatch4_w(address_space *space, offs_t, uint8_t data) { latch_write(space, 3, data); }
// The mask is ignored: the whole 16-bit value is replaced.
void soundlatch_word_w(address_space *space, offs_t, uint16_t data, uint16_t) { latch_write(space, 0, data); }
void soundlatch2_word_w(address_space *space, offs_t, uint16_t data, uint16_t) { latch_write(space, 1, data); }
void soundlatch3_word_w(address_space *space, offs_t, uint16_t data, uint16_t) { latch_write(space, 2, data); }
void soundlatch4_word_w(address_space *space, offs_t, uint16_t data, uint16_t) { latch_write(space, 3, data); }

void soundlatch_clear_w(address_space *space, offs_t, uint8_t) { latch_clear(space, 0); }
void soundlatch2_clear_w(address_space *space, offs_t, uint8_t) { latch_clear(space, 1); }
void soundlatch3_clear_w(address_space *space, offs_t, uint8_t) { latch_clear(space, 2); }
void soundlatch4_clear_w(address_space *space, offs_t, uint8_t) { latch_clear(space, 3); }
