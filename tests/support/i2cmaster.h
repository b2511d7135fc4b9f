// i2cmaster.h - a bus master for the tests of I2C memories: start, stop,
// bytes out and in with their acknowledges, random and sequential reads with
// one- and two-byte word addresses.
#pragma once

#include "emu/machine/i2cmem.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A bit-banging master: SDA as it drives it, the chip pulling it low; the
// chip reached directly, by its number in a machine, or through the lines
// a system gives it.
struct i2c_master
{
	std::function<void(int scl, int sda)> drive;
	std::function<int()> chip_sda;
	int sda = 1;

	i2c_master(std::function<void(int scl, int sda)> d, std::function<int()> in)
		: drive(std::move(d)), chip_sda(std::move(in))
	{
	}
	explicit i2c_master(i2cmem_chip &chip)
		: drive([&chip](int c, int d) { chip.lines(c, d); }), chip_sda([&chip]() { return chip.sda(); })
	{
	}
	i2c_master(running_machine *machine, int chip)
		: drive([machine, chip](int c, int d) {
			  // one line at a time, SCL first when it falls
			  if (!c)
				  i2cmem_write(machine, chip, I2CMEM_SCL, c);
			  i2cmem_write(machine, chip, I2CMEM_SDA, d);
			  i2cmem_write(machine, chip, I2CMEM_SCL, c);
		  }),
		  chip_sda([machine, chip]() { return i2cmem_read(machine, chip, I2CMEM_SDA); })
	{
	}

	void lines(int scl, int d)
	{
		sda = d;
		drive(scl, d);
	}
	void start()
	{
		lines(1, 1);
		lines(1, 0);
		lines(0, 0);
	}
	void stop()
	{
		lines(0, 0);
		lines(1, 0);
		lines(1, 1);
	}
	// a byte out; true when the chip acknowledged it
	bool put(uint8_t byte)
	{
		for (int b = 7; b >= 0; b--)
		{
			lines(0, (byte >> b) & 1);
			lines(1, (byte >> b) & 1);
			lines(0, (byte >> b) & 1);
		}
		lines(0, 1);
		lines(1, 1);
		const bool ack = chip_sda() == 0;
		lines(0, 1);
		return ack;
	}
	uint8_t get(bool ack)
	{
		uint8_t byte = 0;
		for (int b = 0; b < 8; b++)
		{
			lines(0, 1);
			lines(1, 1);
			byte = uint8_t(byte << 1 | (chip_sda() & 1));
		}
		lines(0, ack ? 0 : 1);
		lines(1, ack ? 0 : 1);
		lines(0, ack ? 0 : 1);
		return byte;
	}
	// device byte with the block bits of address, then the word address
	bool address(uint32_t at)
	{
		start();
		return put(uint8_t(0xa0 | ((at >> 7) & 0x0e))) && put(uint8_t(at));
	}
	std::vector<uint8_t> read(uint32_t at, size_t n)
	{
		std::vector<uint8_t> out;
		if (!address(at))
			return out;
		start();
		if (!put(uint8_t(0xa1 | ((at >> 7) & 0x0e))))
			return out;
		for (size_t i = 0; i < n; i++)
			out.push_back(get(i + 1 < n));
		stop();
		return out;
	}
	// the two-byte word address of the larger chips
	bool address16(uint32_t at)
	{
		start();
		return put(0xa0) && put(uint8_t(at >> 8)) && put(uint8_t(at));
	}
	std::vector<uint8_t> read16(uint32_t at, size_t n)
	{
		std::vector<uint8_t> out;
		if (!address16(at))
			return out;
		start();
		if (!put(0xa1))
			return out;
		for (size_t i = 0; i < n; i++)
			out.push_back(get(i + 1 < n));
		stop();
		return out;
	}
};
