// a2600tiastub.cpp - stand-ins for the TIA video until the device lands:
// reads give the bus bits, writes reach the sound registers only.
#include "emu/video/tia.h"

#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/sound/tiaintf.h"

// Keeps one static state that tia_init resets and fills with the machine and callbacks, which
// reads then use. Video updates draw nothing, and writes outside a small register range are
// dropped.
static tia_video_state stub_state;

tia_video_state *tia_get_state() { return &stub_state; }

void tia_init(running_machine *machine, const tia_callbacks *callbacks)
{
	// Clearing first means that a null callbacks pointer leaves no handler from an earlier start.
	stub_state = tia_video_state();
	stub_state.machine = machine;
	if (callbacks != nullptr)
		stub_state.callbacks = *callbacks;
}

void tia_reset_state(running_machine *) {}

uint8_t tia_r(address_space *space, offs_t offset)
{
	// With no bus handler the low byte of the offset is used; either way bits 6 and 7 read as 0.
	const uint8_t bus = stub_state.callbacks.bus_read != nullptr ? stub_state.callbacks.bus_read(space, offset)
	                                                             : uint8_t(offset);
	return bus & 0x3f;
}

void tia_w(address_space *space, offs_t offset, uint8_t data)
{
	// Registers repeat every 0x40, so 0x55 acts as 0x15.
	offset &= 0x3f;
	if (offset >= 0x15 && offset <= 0x1a)
		tia_sound_w(machine_find_device(space->machine, "tia"), offset, data);
}

void tia_video_start(running_machine *) {}
uint32_t tia_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
int tia_current_line(address_space *) { return 0; }
uint8_t tia_paddle_r(address_space *, int) { return 0x80; }
void tia_palette_ntsc_init(running_machine *, const uint8_t *) {}
void tia_palette_pal_init(running_machine *, const uint8_t *) {}
void tia_palette_blend_extend(running_machine *) {}
void tia_render_to(int, int) {}
void tia_player_copies_setup() {}
