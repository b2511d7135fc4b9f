// z80chip.h - the daisy-chain side that the Z80 peripheral chips share:
// interrupt sources in priority order, each pending and/or in service
// (DAISY_PENDING, DAISY_IN_SERVICE). A source in service masks the sources
// behind it.
#pragma once

#include "emu/cpu/z80/z80daisy.h"

#include <cstdint>

class running_device;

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

// The two-channel serial chips (SIO, DART): interrupt sources in priority
// order, source n of channel c being c * 3 + n.
enum { Z80SERIAL_A_RX, Z80SERIAL_A_TX, Z80SERIAL_A_EXT, Z80SERIAL_B_RX, Z80SERIAL_B_TX, Z80SERIAL_B_EXT,
       Z80SERIAL_SOURCES };

// The vector of a source (-1: none pending) from the base of WR2; with
// status affecting it, the cause goes in bits 3-1 (B transmit 0, B
// external 1, B receive 2, nothing pending 3, A transmit 4, A external 5,
// A receive 6).
inline uint8_t z80chip_serial_vector(uint8_t base, bool status_affects, int source)
{
	static const uint8_t cause[Z80SERIAL_SOURCES] = { 6, 4, 5, 2, 0, 1 };
	if (!status_affects)
		return base;
	return uint8_t((base & 0xf1) | ((source < 0 ? 3 : cause[source]) << 1));
}

// The first pending source, or -1.
inline int z80chip_first_pending(const uint8_t *source, int count)
{
	for (int i = 0; i < count; i++)
		if (source[i] & DAISY_PENDING)
			return i;
	return -1;
}

// The clock divisor of WR4 bits 7-6: x1, x16, x32, x64.
inline uint32_t z80chip_clock_divisor(uint8_t wr4)
{
	static const uint32_t divisor[4] = { 1, 16, 32, 64 };
	return divisor[wr4 >> 6];
}

// The register an offset reaches in the two address orders of the Z80 chips:
// ba_cd has the port or channel in bit 1 and control/data in bit 0, cd_ba the
// reverse.
struct z80chip_reg
{
	uint32_t port;
	bool     control;
};
inline z80chip_reg z80chip_ba_cd(uint32_t offset) { return { (offset >> 1) & 1, (offset & 1) != 0 }; }
inline z80chip_reg z80chip_cd_ba(uint32_t offset) { return { offset & 1, (offset & 2) != 0 }; }

// A register access through the chip's control and data handlers.
template <uint8_t (*control_r)(running_device *, uint32_t), uint8_t (*data_r)(running_device *, uint32_t)>
inline uint8_t z80chip_read(running_device *device, z80chip_reg r)
{
	return r.control ? control_r(device, r.port) : data_r(device, r.port);
}

template <void (*control_w)(running_device *, uint32_t, uint8_t), void (*data_w)(running_device *, uint32_t, uint8_t)>
inline void z80chip_write(running_device *device, z80chip_reg r, uint8_t data)
{
	(r.control ? control_w : data_w)(device, r.port, data);
}
