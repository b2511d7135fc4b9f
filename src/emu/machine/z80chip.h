// z80chip.h - the daisy-chain side that the Z80 peripheral chips share:
// interrupt sources in priority order, each pending and/or in service
// (DAISY_PENDING, DAISY_IN_SERVICE). A source in service masks the sources
// behind it.
#pragma once

#include "emu/cpu/z80/z80daisy.h"

#include <cstdint>

// The chip's state for the daisy chain.
inline int z80chip_irq_state(const uint8_t *source, int count)
{
	int state = 0;
	for (int i = 0; i < count; i++)
	{
		if (source[i] & DAISY_IN_SERVICE)
			return state | DAISY_IN_SERVICE;
		if (source[i] & DAISY_PENDING)
			state |= DAISY_PENDING;
	}
	return state;
}

// Takes the first pending source not masked by one in service into
// service; its index, or -1.
inline int z80chip_irq_ack(uint8_t *source, int count)
{
	for (int i = 0; i < count; i++)
	{
		if (source[i] & DAISY_IN_SERVICE)
			return -1;
		if (source[i] & DAISY_PENDING)
		{
			source[i] = DAISY_IN_SERVICE;
			return i;
		}
	}
	return -1;
}

// Ends the service of the first source in service; its index, or -1.
inline int z80chip_irq_reti(uint8_t *source, int count)
{
	for (int i = 0; i < count; i++)
		if (source[i] & DAISY_IN_SERVICE)
		{
			source[i] &= uint8_t(~DAISY_IN_SERVICE);
			return i;
		}
	return -1;
}
