// pcvideoprog.h - pieces of the PC video tests' programs, for nasm: a byte
// written to a port, and a stretch of memory filled from a xorshift series
// that the tests repeat to build their pictures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string pc_port_out(unsigned port, unsigned value)
{
	char text[80];
	std::snprintf(text, sizeof(text), "\tmov dx, 0x%x\n\tmov al, 0x%x\n\tout dx, al\n", port, value);
	return text;
}

// count bytes from segment:0 of the series of the seed (x ^= x << 7,
// x ^= x >> 9, x ^= x << 8 on 16 bits; the low byte each step); ES is 0 after.
inline std::string pc_fill_program(unsigned segment, unsigned count, unsigned seed)
{
	char text[512];
	std::snprintf(text, sizeof(text), R"(
	mov ax, 0x%x
	mov es, ax
	xor di, di
	mov bx, 0x%x
	mov si, 0x%x
.fill:
	mov ax, bx
	mov cl, 7
	shl ax, cl
	xor bx, ax
	mov ax, bx
	mov cl, 9
	shr ax, cl
	xor bx, ax
	mov ax, bx
	mov cl, 8
	shl ax, cl
	xor bx, ax
	mov al, bl
	stosb
	dec si
	jnz .fill
	xor ax, ax
	mov es, ax
)", segment, seed, count);
	return text;
}

// The bytes pc_fill_program writes.
inline std::vector<uint8_t> pc_fill_bytes(unsigned count, uint16_t x)
{
	std::vector<uint8_t> bytes;
	for (unsigned i = 0; i < count; i++)
	{
		x ^= uint16_t(x << 7);
		x ^= uint16_t(x >> 9);
		x ^= uint16_t(x << 8);
		bytes.push_back(uint8_t(x));
	}
	return bytes;
}
