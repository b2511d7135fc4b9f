// thomson_mo6.cpp - the MO6 and Prodest PC 128 (and, with a few changes, the
// MO5 NR): the MO5 memory map with the TO8 gate-array registers, 128K of RAM
// in eight 16K pages and two internal BASICs.
#include "drux/machine/thomson_mo6.h"

mo6_cart_window mo6_cart_decision(uint8_t porta, uint8_t reg_sys1, uint8_t reg_cart, uint8_t reg_mo5_cart,
                                  uint8_t reg_sys2, uint8_t cart_bank, uint8_t nb_banks)
{
	const int b = (porta >> 5) & 1;
	mo6_cart_window w{ 0, MO6_WRITE_NONE, -1, false, b };
	if ((reg_sys1 & 0x40) && (reg_cart & 0x20))
	{
		// a RAM page
		w.cart_vpage = reg_cart & 7;
		w.entry = 8 + w.cart_vpage;
		if (reg_cart & 0x40)
			w.write = w.cart_vpage <= 4 ? MO6_WRITE_VCART : MO6_WRITE_RAM;
	}
	else if (!(reg_sys1 & 0x40) && (reg_mo5_cart & 0x04))
	{
		// the MO5 memory extension
		if (nb_banks == 4)
			w.entry = reg_mo5_cart & 3;
		else
		{
			w.cart_vpage = 4 + (reg_mo5_cart & 3);
			w.entry = 8 + w.cart_vpage;
			if (reg_mo5_cart & 0x08)
				w.write = MO6_WRITE_RAM;
		}
	}
	else if (reg_sys2 & 0x20)
		w.entry = ((reg_sys2 & 0x10) ? 6 : 4) + b;   // the internal BASICs
	else
	{
		w.write = MO6_WRITE_CART;
		if (nb_banks)
		{
			w.entry = cart_bank % nb_banks;
			w.cart_read = true;
		}
	}
	return w;
}

namespace {

uint8_t scan_row(uint8_t row, uint8_t v) { return (row >> ((v >> 4) & 7)) & 1 ? 0x80 : 0; }

} // namespace

uint8_t mo6_kbd_scan(uint8_t porta, uint8_t v, const uint8_t rows[9])
{
	return scan_row(rows[(porta & 0x08) ? (v >> 1) & 7 : 8], v);
}

uint8_t mo5nr_kbd_scan(uint8_t v, const uint8_t rows[9]) { return scan_row(rows[(v >> 1) & 7], v); }
