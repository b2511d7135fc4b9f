// amigastub.cpp - the register writes of the Amiga core the DMA chips make,
// until the core itself is linked here: INTREQ, INTENA, DMACON and ADKCON
// set or clear, other registers are stored. The CIA's /FLAG input does
// nothing.
#include "drux/drivers/amiga.h"

void amiga_custom_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	amiga_state *state = amiga_get_state(space->machine);
	const int reg = int(offset & 0xff);
	switch (reg)
	{
		case REG_INTREQ:
		case REG_INTENA:
		case REG_DMACON:
		case REG_ADKCON:
			if (data & 0x8000)
				CUSTOM_REG(reg) |= data & 0x7fff;
			else
				CUSTOM_REG(reg) &= ~data;
			break;
		default:
			CUSTOM_REG(reg) = data;
			break;
	}
}

void mos6526_flag_w(running_device *, int) {}
