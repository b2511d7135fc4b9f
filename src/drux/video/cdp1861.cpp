// cdp1861.cpp - the RCA CDP1861 video display controller.
#include "drux/video/cdp1861.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/cdpdma.h"

#include <cstring>

namespace {

// INT on lines 78-79, EFx on 76-79 and 204-207, DMA on lines 80-207.
constexpr cdp_frame_lines FRAME = { 78, 80, { 76, 80, 204, 208 }, 80, 207 };

// Per-device state, reached through the device's token and sized by DEVICE_INFO_TOKEN_BYTES.
struct cdp1861_state
{
	devcb_resolved_write_line out_int_func, out_dmao_func, out_efx_func;
	running_device *          screen;
	bitmap_t *                bitmap;
	// Whether the picture is on. The frame timing holds a pointer to this field, and
	// cdp1861_update picks the picture or black by it.
	int32_t                   disp;
	// Last levels seen on the display-on and display-off inputs, kept to detect rising edges.
	int32_t                   dispon;
	int32_t                   dispoff;
	int32_t                   dmaout;
	emu_timer *               int_timer, *efx_timer, *dma_timer;
	running_device *          cpu;
	// Holds pointers to other fields of this same struct, so the state must not be moved or copied
	// once started.
	cdp_frame_timing          timing;
};

cdp1861_state *get_safe_token(running_device *device)
{
	return static_cast<cdp1861_state *>(device->token);
}

void cdp1861_device_start(running_device *device)
{
	cdp1861_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	// The configuration must supply a cdp1861_interface as its static config; the tags and output
	// lines all come from it.
	const cdp1861_interface *intf = static_cast<const cdp1861_interface *>(device->baseconfig->static_config);
	devcb_resolve_write_line(&chip->out_int_func, &intf->out_int_func, device);
	devcb_resolve_write_line(&chip->out_dmao_func, &intf->out_dmao_func, device);
	devcb_resolve_write_line(&chip->out_efx_func, &intf->out_efx_func, device);
	chip->cpu = machine_find_device(machine, intf->cpu_tag);
	chip->screen = machine_find_device(machine, intf->screen_tag);
	// Both devices are required, and this must precede the bitmap allocation, which reads the
	// screen's size. If both are missing, the message names the screen.
	if (chip->screen == nullptr || chip->cpu == nullptr)
		throw_fatalerror("%s: no %s '%s'", dynstr_text(&device->tag), chip->screen == nullptr ? "screen" : "CPU",
		                 chip->screen == nullptr ? intf->screen_tag : intf->cpu_tag);
	const screen_config *config = static_cast<const screen_config *>(chip->screen->baseconfig->inline_config);
	// DMA bytes collect in this private bitmap between updates. It takes the screen's size and
	// format so that cdp1861_update can copy it straight across, and the machine's resource pool
	// owns it.
	chip->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(chip->screen),
	                                             video_screen_get_height(chip->screen), bitmap_format(config->format));
	// Each timer carries the device as its pointer, from which the tick functions below find the
	// chip again.
	chip->int_timer = timer_alloc(machine, cdp1861_int_tick, device, __FILE__, __LINE__, "cdp1861_int_tick");
	chip->efx_timer = timer_alloc(machine, cdp1861_efx_tick, device, __FILE__, __LINE__, "cdp1861_efx_tick");
	chip->dma_timer = timer_alloc(machine, cdp1861_dma_tick, device, __FILE__, __LINE__, "cdp1861_dma_tick");
	chip->timing = { &FRAME, chip->screen, chip->cpu, chip->int_timer, chip->efx_timer, chip->dma_timer,
	                 &chip->out_int_func, &chip->out_dmao_func, &chip->out_efx_func, &chip->disp, &chip->dmaout };
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The input levels are saved with the rest because the next edge is judged against them. The
	// timing struct is left out: it holds only pointers, which start sets up anew.
	state_register_entry(machine, module, tag, 0, "cdp1861->disp", &chip->disp, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1861->dispon", &chip->dispon, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1861->dispoff", &chip->dispoff, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1861->dmaout", &chip->dmaout, 4, 1, __FILE__, __LINE__);
	state_register_bitmap(machine, module, tag, 0, "cdp1861->bitmap", chip->bitmap, __FILE__, __LINE__);
}

// The input levels are kept. If display-on is held high through a reset, the picture stays off
// until that line drops and rises again.
void cdp1861_device_reset(running_device *device)
{
	cdp1861_state *chip = get_safe_token(device);
	chip->disp = 0;
	chip->dmaout = 0;
	cdp_frame_reset(chip->timing);
}

} // anonymous namespace

void cdp1861_int_tick(running_machine *, void *ptr, int32_t)
{
	cdp_int_tick(get_safe_token(static_cast<running_device *>(ptr))->timing);
}

void cdp1861_efx_tick(running_machine *, void *ptr, int32_t)
{
	cdp_efx_tick(get_safe_token(static_cast<running_device *>(ptr))->timing);
}

void cdp1861_dma_tick(running_machine *, void *ptr, int32_t)
{
	cdp_dma_tick(get_safe_token(static_cast<running_device *>(ptr))->timing);
}

void cdp1861_dispon_w(running_device *device, int level)
{
	cdp1861_state *chip = get_safe_token(device);
	// Only a rising edge turns the picture on, so repeating a high level after a switch-off has no
	// effect.
	if (!chip->dispon && level)
		chip->disp = 1;
	chip->dispon = level;
}

void cdp1861_display_off_w(running_device *device, int level)
{
	cdp1861_state *chip = get_safe_token(device);
	// Display-on has priority: a rising edge here is ignored while dispon is high. It is not
	// remembered either, so dropping dispon later leaves the picture on until display-off rises
	// again.
	if (!chip->dispon && level && !chip->dispoff)
		chip->disp = 0;
	chip->dispoff = level;
	// Both output lines are released on every call, whatever the level.
	devcb_call_write_line(&chip->out_int_func, 0);
	devcb_call_write_line(&chip->out_dmao_func, 0);
}

// The byte's place comes from the beam position at the moment of the call, so this must run during
// the DMA cycle itself. The offset is unused, and the byte is drawn even while the picture is off.
void cdp1861_dma_w(running_device *device, uint32_t, uint8_t data)
{
	cdp1861_state *chip = get_safe_token(device);
	cdp_draw_dma_byte(chip->bitmap, video_screen_get_hpos(chip->screen) + 4, video_screen_get_vpos(chip->screen), data,
	                  1, 0);
}

void cdp1861_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1861_state *chip = get_safe_token(device);
	// The flag is read once per update and applies to the whole cliprect. Switching off shows
	// black but leaves the collected bitmap intact.
	if (chip->disp)
		bitmap_copy_flip_scroll(bitmap, chip->bitmap, 0, 0, 0, 0, cliprect);
	else
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
}

// Answers the device core's queries, one member of info per kind of answer. An unlisted state
// leaves info unchanged.
void cdp1861_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cdp1861_state); break;
		// No inline configuration is needed, as start reads everything from the static config.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cdp1861_device_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(cdp1861_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RCA CDP1861"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RCA CDP1800"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/cdp1861"); break;
	}
}
