// c64crt.h - CRT cartridge images of the C64 written by the tests: a header
// with the hardware type and the EXROM/GAME lines, then CHIP packets.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// An 8 KB chip (or size bytes) whose every byte says its bank and 4 KB half.
inline std::vector<uint8_t> c64crt_chip_data(int bank, size_t size = 0x2000)
{
	std::vector<uint8_t> data(size);
	for (size_t i = 0; i < size; i++)
		data[i] = uint8_t(bank * 16 + (i >> 12));
	return data;
}

inline std::vector<uint8_t> c64crt_header(uint16_t type, uint8_t exrom, uint8_t game)
{
	std::vector<uint8_t> h(0x40, 0);
	std::memcpy(h.data(), "C64 CARTRIDGE   ", 16);
	h[0x13] = 0x40;
	h[0x14] = 1;
	h[0x16] = uint8_t(type >> 8);
	h[0x17] = uint8_t(type);
	h[0x18] = exrom;
	h[0x19] = game;
	return h;
}

// Appends a CHIP packet; its length field is 16 + the data unless given.
inline void c64crt_add_chip(std::vector<uint8_t> &crt, uint16_t bank, uint16_t addr, const std::vector<uint8_t> &data,
                            uint32_t packet = 0)
{
	if (packet == 0)
		packet = uint32_t(16 + data.size());
	const uint16_t size = uint16_t(data.size());
	const uint8_t h[16] = { 'C', 'H', 'I', 'P', uint8_t(packet >> 24), uint8_t(packet >> 16), uint8_t(packet >> 8),
		                    uint8_t(packet), 0, 0, uint8_t(bank >> 8), uint8_t(bank), uint8_t(addr >> 8),
		                    uint8_t(addr), uint8_t(size >> 8), uint8_t(size) };
	crt.insert(crt.end(), h, h + 16);
	crt.insert(crt.end(), data.begin(), data.end());
}

// A CRT of banks 8 KB chips at addr, bank n holding c64crt_chip_data(n).
inline std::vector<uint8_t> c64crt_of(uint16_t type, uint8_t exrom, uint8_t game, int banks, uint16_t addr = 0x8000)
{
	std::vector<uint8_t> crt = c64crt_header(type, exrom, game);
	for (int n = 0; n < banks; n++)
		c64crt_add_chip(crt, uint16_t(n), addr, c64crt_chip_data(n));
	return crt;
}
