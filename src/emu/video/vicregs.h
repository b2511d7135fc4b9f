// vicregs.h - what the VIC-II and VIC-III share of their registers: the
// interrupt latch (register 0x19: flags 0-3, bit 7 the output; register
// 0x1A: the enables) and the reads of registers 0x11-0x1F.
#pragma once

#include <cstdint>

// Sets the flags of mask; the output rises when an enabled flag is new.
template <class Irq> inline void vic_raise_interrupt(uint8_t *reg, int mask, Irq irq)
{
	if (((reg[0x19] ^ mask) & reg[0x1a] & 0x0f) && !(reg[0x19] & 0x80))
	{
		reg[0x19] |= 0x80;
		irq(1);
	}
	reg[0x19] |= uint8_t(mask);
}

// Clears the flags of mask; the output falls when no enabled flag is left.
template <class Irq> inline void vic_clear_interrupt(uint8_t *reg, int mask, Irq irq)
{
	reg[0x19] &= uint8_t(~mask);
	if ((reg[0x19] & 0x80) && !(reg[0x19] & reg[0x1a] & 0x0f))
	{
		reg[0x19] &= 0x7f;
		irq(0);
	}
}

// A write of the enables: the output rises at once for a flag already set.
template <class Irq> inline void vic_write_enables(uint8_t *reg, uint8_t data, Irq irq)
{
	reg[0x1a] = data;
	if ((data & 0x0f & reg[0x19]) && !(reg[0x19] & 0x80))
	{
		reg[0x19] |= 0x80;
		irq(1);
	}
}

// Reads of 0x11-0x1A and the collision registers (cleared by the read);
// false for the other registers.
template <class Irq> inline bool vic_read_common(uint8_t *reg, uint32_t offset, int rasterline, uint8_t *value, Irq irq)
{
	switch (offset)
	{
		case 0x11: *value = uint8_t((reg[0x11] & 0x7f) | ((rasterline & 0x100) >> 1)); return true;
		case 0x12: *value = uint8_t(rasterline & 0xff); return true;
		case 0x16: *value = reg[0x16] | 0xc0; return true;
		case 0x18: *value = reg[0x18] | 0x01; return true;
		case 0x19: *value = reg[0x19] | 0x70; return true;
		case 0x1a: *value = reg[0x1a] | 0xf0; return true;
		case 0x1e: case 0x1f:
			*value = reg[offset];
			reg[offset] = 0;
			vic_clear_interrupt(reg, offset == 0x1e ? 4 : 2, irq);
			return true;
		default: return false;
	}
}
