// n64_draw.cpp - the RDP's drawing commands, skipped, and the state defaults.
#include "drux/video/n64.h"

#include <cmath>
#include <cstring>

namespace N64 {
namespace RDP {

Processor::Processor()
{
	m_status = 0x88;
	m_one_color.c = 0xffffffff;
	m_zero_color.c = 0;
	for (int i = 0; i < 8; i++)
		m_tiles[i].num = i;
	// z_compare takes the low two bits of these bytes as the low coverage bits of a 16-bit pixel.
	std::memset(m_hidden_bits, 3, sizeof(m_hidden_bits));
	// The root is truncated before doubling, so entries are even: 255 gives 127, then 254.
	for (int i = 0; i < 256; i++)
		m_gamma_table[i] = 2 * uint32_t(std::sqrt(double(64 * i)));
	// The same curve with six more index bits: entry 64 * i equals m_gamma_table[i].
	for (int i = 0; i < 0x4000; i++)
		m_gamma_dither_table[i] = 2 * uint32_t(std::sqrt(double(i)));
	for (int x = 0; x < 0x10000; x++)
	{
		const uint32_t r5 = (x >> 11) & 31, g5 = (x >> 6) & 31, b5 = (x >> 1) & 31;
		// Repeating the top bits at the bottom spreads 0..31 over the full 0..255: 16 becomes 132
		// and 31 becomes 255.
		const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g5 << 3) | (g5 >> 2), b = (b5 << 3) | (b5 >> 2);
		m_rgba16_table[x] = (r << 24) | (g << 16) | (b << 8) | ((x & 1) ? 0xff : 0);
		// The high byte fills red, green and blue, the low byte alpha: 0x80FF becomes 0x808080FF.
		const uint32_t in = uint32_t(x) >> 8;
		m_ia16_table[x] = (in << 24) | (in << 16) | (in << 8) | (uint32_t(x) & 0xff);
	}
}

void Processor::triangle_command(bool, bool, bool) {}
void Processor::Triangle(uint32_t w1, uint32_t)
{
	// Opcode 0x0D leaves 5, which asks for shade and depth without texture.
	const int op = (w1 >> 24) & 7;
	triangle_command(op & 4, op & 2, op & 1);
}
void Processor::Texture_Rectangle(uint32_t, uint32_t) {}
void Processor::Texture_Rectangle_Flip(uint32_t, uint32_t) {}
void Processor::Fill_Rectangle(uint32_t, uint32_t) {}
void Processor::load_tile(uint32_t, uint32_t) {}
void Processor::load_block(uint32_t, uint32_t) {}
void Processor::LoadTLUT(uint32_t, uint32_t) {}
void Processor::SetCombinerInputs() {}
void Processor::SetBlenderInputs() {}
void Processor::wire_pipeline(running_machine *) {}

} // namespace RDP
} // namespace N64
