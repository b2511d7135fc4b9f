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

// The devices behind the hooks, for a console's configuration.
#define MCONFIG_TI99_CARDS(multicart_config) \
	MCONFIG_TI99_MULTICART_ADD(multicart_config) \
	MCONFIG_WD17XX_ADD("wd179x", WD179X, ti99_wd17xx_interface) \
	MCONFIG_DEVICE_ADD("smc92x4", SMC92X4, 0) \
	MCONFIG_DEVICE_CONFIG(ti99_smc92x4_interface) \
	MCONFIG_DEVICE_ADD("mm58274c_floppy", MM58274C, 0) \
	MCONFIG_DEVICE_CONFIG(ti99_floppy_mm58274c_interface)
