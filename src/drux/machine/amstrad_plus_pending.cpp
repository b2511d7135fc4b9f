// amstrad_plus_pending.cpp - least stand-ins for the Plus ASIC, the
// cartridge and snapshot loaders and the Multiface Two until they land.
#include "drux/drivers/amstrad.h"

#include "emu/machine.h"

// Gives the Plus hooks the behaviour of the plain CPC: sync changes, interrupt acknowledge and row
// drawing pass to the amstrad_cpc_ functions with arguments and results unchanged. Reset puts the
// ASIC in its locked, disabled state with the unlock sequence at its start, and nothing else here
// acts on that state. Lower-ROM paging is the one hook that moves memory. The two loaders report 1
// without touching the image, and the multiface functions change nothing.
void amstrad_plus_asic_reset(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	s->asic.locked = 1;
	s->asic.enabled = 0;
	s->asic.seqptr = 0;
}

void amstrad_plus_set_lower_rom(running_machine *machine)
{
	// Bit 2 of mode_rom disables the lower ROM: 0x89 has it clear and maps ROM, 0x8D has it set
	// and maps RAM.
	amstrad_state *s = amstrad_get_state(machine);
	if (!(s->mode_rom & 0x04))
	{
		// The ROM comes from the start of the region whatever asic.rmr2 holds.
		memory_set_bankptr(machine, "bank1", s->maincpu_region);
		memory_set_bankptr(machine, "bank2", s->maincpu_region + 0x2000);
	}
	else
	{
		// The pointer in w[0] is read at call time, so a change of w[0] reaches these banks only
		// through another call.
		memory_set_bankptr(machine, "bank1", s->w[0]);
		memory_set_bankptr(machine, "bank2", s->w[0] + 0x2000);
	}
}

// Stores the byte and repages nothing.
void amstrad_plus_rmr2_w(running_machine *machine, uint8_t data) { amstrad_get_state(machine)->asic.rmr2 = data; }
void amstrad_plus_seqcheck(running_machine *, uint8_t) {}
void amstrad_plus_hsync_changed(running_device *device, int state) { amstrad_cpc_hsync_changed(device, state); }
int32_t amstrad_plus_irq_ack(running_device *device, int32_t line) { return amstrad_cpc_irq_ack(device, line); }

void amstrad_plus_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                             uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	amstrad_cpc_update_row(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void amstrad_plus_update_row_mode0(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	amstrad_cpc_update_row_mode0(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void amstrad_plus_update_row_mode1(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	amstrad_cpc_update_row_mode1(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void amstrad_plus_update_row_mode2(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	amstrad_cpc_update_row_mode2(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void amstrad_plus_update_row_mode3(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	amstrad_cpc_update_row_mode3(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

int amstrad_plus_cart_load(running_device *) { return 1; }
int amstrad_sna_load(running_device *, const char *, int) { return 1; }
void multiface_rethink_memory(running_machine *) {}
void multiface_io_write(running_machine *, offs_t, uint8_t) {}
void multiface_stop(running_machine *) {}
