// pc8401a.cpp - the PC-8401A and PC-8500 video: the PC-8500's SED1330 LCD
// on 16 KB of video RAM and the MC6845 of the external CRT unit, whose rows
// draw nothing; the PC-8401A draws nothing.
#include "drux/drivers/pc8401a.h"

#include "drux/video/sed1330.h"
#include "emu/emupal.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video/mc6845.h"

namespace {

// Video start allocates the display RAM, and on the PC-8500 also looks up the LCD controller, the
// CRTC and the LCD screen. The update routine uses those saved pointers to send a screen to its
// controller, and the LCD controller reaches the RAM through the two byte callbacks. Start must
// therefore run before an update or a callback.
constexpr uint32_t PC8401A_VIDEORAM = 0x2000;
// Must stay a power of two, because the callbacks use the size minus one as an address mask.
constexpr uint32_t PC8500_VIDEORAM = 0x4000;

// The block is zeroed and belongs to the machine's resource pool, so nothing here frees it. Its
// full size is registered for save states.
void register_video_ram(running_machine *machine, uint32_t size)
{
	pc8401a_state *s = pc8401a_state_of(machine);
	s->video_ram = resource_pool_alloc_array_clear<uint8_t>(machine, size, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->video_ram", s->video_ram, 1, size, __FILE__,
	                     __LINE__);
}

} // anonymous namespace

void pc8401a_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u | (0x27u << 16) | (0x6cu << 8) | 0x33u);
	palette_set_entry_color(machine->palette, 1, 0xff000000u | (0x10u << 16) | (0x25u << 8) | 0x54u);
}

void pc8401a_video_start(running_machine *machine) { register_video_ram(machine, PC8401A_VIDEORAM); }

uint32_t pc8401a_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

void pc8500_video_start(running_machine *machine)
{
	pc8401a_state *s = pc8401a_state_of(machine);
	s->sed1330 = machine_find_device(machine, "sed1330");
	s->mc6845 = machine_find_device(machine, "mc6845");
	s->lcd = machine_find_device(machine, "screen");
	register_video_ram(machine, PC8500_VIDEORAM);
}

uint32_t pc8500_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	pc8401a_state *s = pc8401a_state_of(screen->machine);
	// One update routine serves both screens, so the device pointer saved at start tells them
	// apart.
	if (screen == s->lcd)
		sed1330_update(s->sed1330, bitmap, cliprect);
	else
		mc6845_update(s->mc6845, bitmap, cliprect);
	return 0;
}

uint8_t pc8500_sed1330_vd_r(running_device *device, uint32_t offset)
{
	// Addresses wrap at 16 KB: offset 0x4005 reads byte 5.
	return pc8401a_state_of(device->machine)->video_ram[offset & (PC8500_VIDEORAM - 1)];
}

void pc8500_sed1330_vd_w(running_device *device, uint32_t offset, uint8_t data)
{
	pc8401a_state_of(device->machine)->video_ram[offset & (PC8500_VIDEORAM - 1)] = data;
}

void pc8500_mc6845_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                              int8_t, void *)
{
}
