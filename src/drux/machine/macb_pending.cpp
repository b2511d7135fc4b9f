// macb_pending.cpp - stand-ins for the Macintosh core's routines that the
// ADB, video and ASC files call, until the core lands.
#include "drux/drivers/mac.h"

__attribute__((weak)) void mac_slot_interrupt(running_machine *machine, int slot, int state)
{
	mac_state *mac = mac_get_state(machine);
	const uint8_t bit = uint8_t(1 << (slot - 9));
	mac->slot_irqs = uint8_t(state ? mac->slot_irqs & ~bit : mac->slot_irqs | bit);
}
