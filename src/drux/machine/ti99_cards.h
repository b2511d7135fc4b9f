// ti99_cards.h - what the TI-99/4 and 4A consoles reach through their port
// hooks: the expansion box with the memory expansion and the disk card
// that the settings choose, and the cartridge port.
#pragma once

#include "drux/drivers/ti99_4x.h"
#include "drux/machine/ti99_cart.h"
#include "drux/machine/ti99_dsk.h"

// Fills the hooks; the driver init calls it before machine start.
void ti99_cards_set_hooks(ti99_port_hooks *hooks);
// HSGPL card reset and its memory card file when the card is enabled; a
// file that does not load stops the run.
void ti99_cards_reset_hsgpl(running_machine *machine);
