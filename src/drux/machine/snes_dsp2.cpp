// snes_dsp2.cpp - the DSP-2: 4-bit packed pixels to planar tiles, overlay
// with a transparent colour, mirroring, scaling a row of pixels and a 16 x 16
// multiply. Pixels are two to a byte, the left one in the high nibble.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_dsp2.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

dsp2_regs dsp2_state;

namespace {

bool scale_warned;

uint8_t swap_nibbles(uint8_t b) { return uint8_t(b << 4 | b >> 4); }

// 0x01: rows of four bytes to four bit-planes, planes 0-1 interleaved in
// bytes 0-15 and planes 2-3 in bytes 16-31.
void convert_tile(dsp2_regs &s)
{
	for (int r = 0; r < 8; r++)
		for (int plane = 0; plane < 4; plane++)
		{
			uint8_t bits = 0;
			for (int i = 0; i < 4; i++)
			{
				const uint8_t p = s.parameters[4 * r + i];
				bits = uint8_t(bits << 2 | ((p >> (plane + 4)) & 1) << 1 | ((p >> plane) & 1));
			}
			s.output[(plane >> 1) * 16 + 2 * r + (plane & 1)] = bits;
		}
	s.out_count = 32;
}

void overlay(dsp2_regs &s)
{
	const uint32_t len = s.op05len;
	const uint8_t t = s.op05transparent & 0x0f;
	s.out_count = len;
	for (uint32_t i = 0; i < len; i++)
	{
		const uint8_t a = s.parameters[i], f = s.parameters[len + i];
		const uint8_t hi = (f >> 4) == t ? (a & 0xf0) : (f & 0xf0);
		const uint8_t lo = (f & 0x0f) == t ? (a & 0x0f) : (f & 0x0f);
		s.output[i] = uint8_t(hi | lo);
	}
}

void mirror(dsp2_regs &s)
{
	const uint32_t len = s.op06len;
	s.out_count = len;
	for (uint32_t i = 0; i < len; i++)
		s.output[len - 1 - i] = swap_nibbles(s.parameters[i]);
}

// 0x0D: 2 x outlen pixels sampled at 16.16 steps from the inlen input
// pixels. The steps can pass the bytes collected; such pixels are 0.
void scale(dsp2_regs &s)
{
	const uint32_t outlen = s.op0doutlen, inlen = s.op0dinlen;
	const uint32_t pixels = 2 * s.in_count;
	int32_t step = 0x10000;
	if (outlen < inlen)
		step = int32_t(inlen << 17) / int32_t(2 * outlen + 1);
	bool missing = false;
	auto pixel = [&](uint32_t n) -> uint8_t {
		if (n >= pixels)
		{
			missing = true;
			return 0;
		}
		const uint8_t b = s.parameters[n >> 1];
		return (n & 1) ? (b & 0x0f) : (b >> 4);
	};
	s.out_count = outlen;
	for (uint32_t i = 0; i < outlen; i++)
	{
		const uint32_t j = 2 * i;
		const uint8_t left = pixel(uint32_t(int64_t(j) * step) >> 16);
		const uint8_t right = pixel(uint32_t(int64_t(j + 1) * step) >> 16);
		s.output[i] = uint8_t(left << 4 | right);
	}
	if (missing && !scale_warned)
	{
		scale_warned = true;
		logerror("DSP-2: scale of %u pixels to %u samples past the %u pixels given, taken as 0\n", unsigned(inlen),
		         unsigned(2 * outlen), unsigned(pixels));
	}
}

// 0x05 and 0x06: first the length, after which that many pixel bytes (two
// per output byte for the overlay) follow; then the operation.
void two_phase(dsp2_regs &s, uint32_t &haslen, uint32_t &len, uint32_t bytes_each, void (*operation)(dsp2_regs &))
{
	if (haslen)
	{
		haslen = 0;
		operation(s);
		return;
	}
	len = s.parameters[0];
	haslen = 1;
	s.in_count = bytes_each * len;
	s.in_index = 0;
	if (len != 0)
		s.waiting_for_command = 0;
}

void execute(dsp2_regs &s)
{
	s.waiting_for_command = 1;
	s.out_index = 0;
	switch (s.command)
	{
		case 0x01:
			convert_tile(s);
			break;
		case 0x03:
			s.op05transparent = s.parameters[0];
			break;
		case 0x05:
			two_phase(s, s.op05haslen, s.op05len, 2, overlay);
			break;
		case 0x06:
			two_phase(s, s.op06haslen, s.op06len, 1, mirror);
			break;
		case 0x09:
		{
			s.op09word1 = uint16_t(s.parameters[0] | s.parameters[1] << 8);
			s.op09word2 = uint16_t(s.parameters[2] | s.parameters[3] << 8);
			const uint32_t product = uint32_t(s.op09word1) * s.op09word2;
			for (int i = 0; i < 4; i++)
				s.output[i] = uint8_t(product >> (8 * i));
			s.out_count = 4;
			break;
		}
		case 0x0d:
			if (!s.op0dhaslen)
			{
				s.op0dinlen = s.parameters[0];
				s.op0doutlen = s.parameters[1];
				s.op0dhaslen = 1;
				s.in_index = 0;
				s.in_count = (s.op0dinlen + 1) >> 1;
				if (s.parameters[1] != 0)
					s.waiting_for_command = 0;
			}
			else
			{
				s.op0dhaslen = 0;
				scale(s);
			}
			break;
		default:
			break;
	}
}

} // anonymous namespace

void dsp2_reset()
{
	dsp2_regs &s = dsp2_state;
	std::memset(s.parameters, 0, sizeof(s.parameters));
	std::memset(s.output, 0, sizeof(s.output));
	s.waiting_for_command = 1;
	s.in_count = s.in_index = s.out_count = s.out_index = 0;
	s.op05transparent = 0;
	s.op05haslen = s.op05len = s.op06haslen = s.op06len = 0;
	s.op09word1 = s.op09word2 = 0;
	s.op0dhaslen = s.op0doutlen = s.op0dinlen = 0;
	scale_warned = false;
}

void dsp2_port_write(uint8_t data)
{
	dsp2_regs &s = dsp2_state;
	if (s.waiting_for_command)
	{
		s.command = data;
		s.in_index = 0;
		s.waiting_for_command = 0;
		switch (data)
		{
			case 0x01: s.in_count = 32; break;
			case 0x03: case 0x05: case 0x06: s.in_count = 1; break;
			case 0x09: s.in_count = 4; break;
			case 0x0d: s.in_count = 2; break;
			case 0x0f: s.in_count = 0; break;
			default: break;
		}
	}
	else
	{
		s.parameters[s.in_index & 0x1ff] = data;
		s.in_index = (s.in_index + 1) & 0x1ff;
	}
	if (s.in_count == s.in_index)
		execute(s);
}

uint8_t dsp2_port_read()
{
	dsp2_regs &s = dsp2_state;
	if (s.out_count == 0)
		return 0xff;
	const uint8_t value = s.output[s.out_index & 0x1ff];
	s.out_index = (s.out_index + 1) & 0x1ff;
	if (s.out_index == s.out_count)
		s.out_count = 0;
	return value;
}

void dsp2_register_state(running_machine *machine)
{
	dsp2_regs &s = dsp2_state;
#define DSP2_ITEM(field, size, count) \
	state_register_entry(machine, "globals", nullptr, 0, "dsp2_state." #field, &s.field, size, count, __FILE__, __LINE__)
	DSP2_ITEM(waiting_for_command, 4, 1);
	DSP2_ITEM(command, 4, 1);
	DSP2_ITEM(in_count, 4, 1);
	DSP2_ITEM(in_index, 4, 1);
	DSP2_ITEM(out_count, 4, 1);
	DSP2_ITEM(out_index, 4, 1);
	DSP2_ITEM(parameters, 1, 512);
	DSP2_ITEM(output, 1, 512);
	DSP2_ITEM(op05transparent, 1, 1);
	DSP2_ITEM(op05haslen, 4, 1);
	DSP2_ITEM(op05len, 4, 1);
	DSP2_ITEM(op06haslen, 4, 1);
	DSP2_ITEM(op06len, 4, 1);
	DSP2_ITEM(op09word1, 2, 1);
	DSP2_ITEM(op09word2, 2, 1);
	DSP2_ITEM(op0dhaslen, 4, 1);
	DSP2_ITEM(op0doutlen, 4, 1);
	DSP2_ITEM(op0dinlen, 4, 1);
#undef DSP2_ITEM
	// the lengths are parameter bytes, and index the 512-byte buffers (the
	// overlay reads twice its length); the count is a position in them
	state_require_range(machine, s.op05len, 0, 255, "the DSP-2's overlay length");
	state_require_range(machine, s.op06len, 0, 255, "the DSP-2's mirror length");
	state_require_range(machine, s.op0doutlen, 0, 255, "the DSP-2's scale output length");
	state_require_range(machine, s.op0dinlen, 0, 255, "the DSP-2's scale input length");
	state_require_index(machine, s.in_count, 512, "the DSP-2's parameter count");
}
