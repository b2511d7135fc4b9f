// amigastub.cpp - the register writes the video tests need until the
// custom-chip core is linked in.
#include "drux/drivers/amiga.h"

// Carries out one custom register write for the video tests: some registers act at once and
// return, others are clamped or trigger sprite and colour work before the value is stored.
void amiga_custom_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_machine *machine = space->machine;
	amiga_state *state = amiga_get_state(machine);
	const int reg = int(offset & 0xff);
	switch (reg)
	{
		case REG_COPJMP1: amiga_copper_jump(machine, amiga_reg_long(state, REG_COP1LCH)); return;
		case REG_COPJMP2: amiga_copper_jump(machine, amiga_reg_long(state, REG_COP2LCH)); return;
		case REG_DDFSTRT: data &= 0xfe; if (data < 0x18) data = 0x18; break;
		case REG_DDFSTOP: data &= 0xfe; if (data > 0xd8) data = 0xd8; break;
		// Bit 15 picks the direction: 0x8020 sets bit 0x0020, a plain 0x0020 clears it, and the
		// other bits keep their state.
		case REG_DMACON:
			CUSTOM_REG(reg) = (data & 0x8000) ? uint16_t(CUSTOM_REG(reg) | (data & 0x1fff))
			                                  : uint16_t(CUSTOM_REG(reg) & ~(data & 0x1fff));
			return;
		default: break;
	}
	if (reg >= REG_SPR0PTH && reg < REG_SPR0PTH + 16 && (reg & 1))
		amiga_sprite_dma_restart(machine, (reg - REG_SPR0PTL) / 2);
	if (reg >= REG_SPR0POS && reg < REG_SPR0POS + 32)
	{
		if ((reg & 3) == 1)
			amiga_sprite_arm(machine, (reg - REG_SPR0POS) / 4, false);
		else if ((reg & 3) == 2)
			amiga_sprite_arm(machine, (reg - REG_SPR0POS) / 4, true);
	}
	if (reg >= REG_COLOR00 && reg < REG_COLOR00 + 32)
	{
		data &= 0x0fff;
		// The half-bright copy. The mask drops bits shifted in from the neighbouring component:
		// 0x123 gives 0x091, then 0x011.
		CUSTOM_REG(reg + 0x20) = uint16_t((data >> 1) & 0x777);
	}
	// Keeps direct writes off the half-bright copies, which start at 0xe0.
	if (reg < 0xe0)
		CUSTOM_REG(reg) = data;
}
