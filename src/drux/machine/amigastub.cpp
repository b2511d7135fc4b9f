// amigastub.cpp - least stand-ins for the Amiga parts built alongside the
// core (CIA, clock, video, keyboard), each removed
// as its part lands.
#include "drux/drivers/amiga.h"

#include "emu/devcb.h"
#include "emu/emupal.h"
#include "emu/machine/mos6526.h"
#include "emu/machine/msm6242.h"
#include "emu/video.h"

#include <cstring>

/* ----- a CIA with its ports and nothing else ----- */

namespace {
// Holds the register file and the resolved port callbacks of one CIA. Registers 0 and 1 are the
// port latches, and 2 and 3 are their direction registers, where a 1 bit means output; the port
// code relies on that distance of two. The rest simply keep what was last written.
struct cia_stub
{
	uint8_t regs[16];
	devcb_resolved_write8 out_pa, out_pb;
	devcb_resolved_read8 in_pa, in_pb;
};
// The token is the block the core allocates per device, sized by DEVICE_INFO_TOKEN_BYTES below.
cia_stub *cia(running_device *device) { return static_cast<cia_stub *>(device->token); }
void cia_send(cia_stub *c, int port)
{
	// Pins set as inputs go out as 1, as if pulled up. Latch 0x01 with direction 0x03 sends 0x01 |
	// 0xFC = 0xFD.
	const uint8_t value = uint8_t((c->regs[port] & c->regs[port + 2]) | ~c->regs[port + 2]);
	devcb_call_write8(port ? &c->out_pb : &c->out_pa, 0, value);
}
}

static void mos6526_start(running_device *device)
{
	cia_stub *c = cia(device);
	// The device needs a static config: its address is used here without a null test.
	const mos6526_interface *intf = static_cast<const mos6526_interface *>(device->baseconfig->static_config);
	devcb_resolve_write8(&c->out_pa, &intf->out_pa_func, device);
	devcb_resolve_write8(&c->out_pb, &intf->out_pb_func, device);
	devcb_resolve_read8(&c->in_pa, &intf->in_pa_func, device);
	devcb_resolve_read8(&c->in_pb, &intf->in_pb_func, device);
}

static void mos6526_reset(running_device *device)
{
	// Zero direction registers turn all port pins into inputs. The resolved callbacks lie outside
	// regs and survive the reset.
	std::memset(cia(device)->regs, 0, sizeof(cia(device)->regs));
}

void mos6526_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Numbers go into i, functions into f and text into s. A query not listed leaves info
	// untouched.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cia_stub); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mos6526_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mos6526_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6526 CIA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MOS6526"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/amigastub.cpp"); break;
	}
}

uint8_t mos6526_r(running_device *device, uint32_t offset)
{
	cia_stub *c = cia(device);
	// Only four address bits count, so the registers repeat every 16 offsets.
	offset &= 15;
	if (offset < 2)
	{
		const uint8_t in = devcb_call_read8(offset ? &c->in_pb : &c->in_pa, 0);
		// Output bits come from the latch, input bits from the callback. Latch 0x02, direction
		// 0x03 and input 0xF5 read as 0x02 | 0xF4 = 0xF6.
		return uint8_t((c->regs[offset] & c->regs[offset + 2]) | (in & ~c->regs[offset + 2]));
	}
	return c->regs[offset];
}

void mos6526_w(running_device *device, uint32_t offset, uint8_t data)
{
	cia_stub *c = cia(device);
	offset &= 15;
	c->regs[offset] = data;
	// A direction write changes the pins just as a latch write does, so both resend the port:
	// offsets 0 and 2 give port A, 1 and 3 port B. The register is stored first because cia_send
	// reads it back.
	if (offset < 4)
		cia_send(c, offset & 1);
}

// With empty line inputs, serial bits, flag edges and clock ticks change no register, and the
// interrupt line below stays at 0.
void mos6526_cnt_w(running_device *, int) {}
void mos6526_sp_w(running_device *, int) {}
void mos6526_flag_w(running_device *, int) {}
void mos6526_tod_w(running_device *, int) {}
int mos6526_get_irq(running_device *) { return 0; }

/* ----- a clock that reads 0 ----- */

static void msm6242_start(running_device *) {}

void msm6242_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(msm6242_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MSM6242 RTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MSM6242"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/amigastub.cpp"); break;
	}
}

// Every register reads 0 whatever was written, so a flag polled through it is always clear.
uint8_t msm6242_r(running_device *, uint32_t) { return 0; }
void msm6242_w(running_device *, uint32_t, uint8_t) {}

/* ----- video: no picture, the beam from the screen ----- */

void amiga_ocs_video_start(running_machine *) {}
void amiga_ocs_palette_init(running_machine *) {}
uint32_t amiga_ocs_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
void amiga_render_scanline_ocs(running_machine *, bitmap_t *, int) {}
uint32_t amiga_ocs_beam_position(running_machine *machine)
{
	running_device *screen = amiga_get_state(machine)->screen;
	return (uint32_t(video_screen_get_vpos(screen)) << 8) | (uint32_t(video_screen_get_hpos(screen)) >> 2);
}
void amiga_copper_jump(running_machine *, uint32_t) {}
void amiga_sprite_dma_restart(running_machine *, int) {}
void amiga_sprite_arm(running_machine *, int, bool) {}
void amiga_set_genlock_color(running_machine *, uint16_t) {}

/* ----- keyboard ----- */

void amiga_keyboard_init(running_machine *) {}
