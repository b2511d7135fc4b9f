// cdp1864.cpp - the RCA CDP1864 video and tone chip.
#include "emu/sound/cdp1864.h"

#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/squaretone.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/cdpdma.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// INT on lines 58-59, EFx on 56-59 and 248-251, DMA on lines 60-251.
constexpr cdp_frame_lines FRAME = { 58, 60, { 56, 60, 248, 252 }, 60, 251 };

// Per-device state, found through the device token. The register handlers change it, the stream
// callback turns the latch into sound, and DMA bytes collect in a private bitmap until the screen
// update shows them. The frame timers reach part of it by address through timing, so it must stay
// at one place in memory once started.
struct cdp1864_state
{
	devcb_resolved_read_line  in_colour[3];
	devcb_resolved_write_line out_int, out_dma, out_efx;
	running_device *          screen;
	bitmap_t *                bitmap;
	sound_stream *            stream;
	int32_t                   disp;
	int32_t                   dmaout;
	int32_t                   bgcolor;
	// 1 draws DMA bytes in colour 7; 0 takes their colour from the three in_colour lines.
	int32_t                   con;
	int32_t                   aoe;
	// Kept at 0-255; the tone divides by latch + 1, so 0 is a valid value.
	int32_t                   latch;
	// signal and incr go to square_tone_fill on each update and are saved with the machine state.
	int16_t                   signal;
	int32_t                   incr;
	emu_timer *               int_timer, *efx_timer, *dma_timer;
	running_device *          cpu;
	cdp_frame_timing          timing;
};

cdp1864_state *get_safe_token(running_device *device)
{
	return static_cast<cdp1864_state *>(device->token);
}

// Start, the DMA writer and the update share this, so the cleared bitmap and the background behind
// drawn bytes use one pen.
uint32_t background_pen(const cdp1864_state *chip)
{
	return cdp_background_pen(chip->bgcolor);
}

void cdp1864_stream_update(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs,
                           int samples)
{
	cdp1864_state *chip = static_cast<cdp1864_state *>(param);
	stream_sample_t *buffer = outputs[0];
	// A missing CPU gives silence, since the pitch is derived from its clock.
	if (chip->aoe == 0 || chip->cpu == nullptr)
	{
		std::memset(buffer, 0, sizeof(*buffer) * size_t(samples));
		return;
	}
	// Both divisions truncate. With a 1,750,000 Hz CPU clock and latch 0x35 (53): 1750000 / 64 =
	// 27343, then 27343 / 54 = 506 Hz.
	const uint32_t frequency = (chip->cpu->clock / 64) / uint32_t(chip->latch + 1);
	square_tone_fill(buffer, samples, frequency, device->machine->sample_rate / 2, 32767, chip->incr, chip->signal);
}

// Resolves the callbacks and devices, then builds the bitmap, the stream, the timers and the save
// entries. The screen must be found before the bitmap is sized from it, and timing must be filled
// in before reset hands it to cdp_frame_reset.
void cdp1864_start(running_device *device)
{
	cdp1864_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const cdp1864_interface *intf = static_cast<const cdp1864_interface *>(device->baseconfig->static_config);
	for (int i = 0; i < 3; i++)
		devcb_resolve_read_line(&chip->in_colour[i], &intf->in_colour[i], device);
	devcb_resolve_write_line(&chip->out_int, &intf->out_int, device);
	devcb_resolve_write_line(&chip->out_dma, &intf->out_dma, device);
	devcb_resolve_write_line(&chip->out_efx, &intf->out_efx, device);
	// May stay null: only the tone uses it, and the stream callback tests for that. The screen is
	// required, as its configuration is read next.
	chip->cpu = machine_find_device(machine, intf->cpu_tag);
	chip->screen = machine_find_device(machine, intf->screen_tag);
	if (chip->screen == nullptr)
		throw_fatalerror("%s: no screen '%s'", dynstr_text(&device->tag), intf->screen_tag != nullptr ? intf->screen_tag : "");

	// The private bitmap takes the screen's size and format because the update copies it across
	// without scaling or scrolling.
	const screen_config *config = static_cast<const screen_config *>(chip->screen->baseconfig->inline_config);
	chip->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(chip->screen),
	                                             video_screen_get_height(chip->screen), bitmap_format(config->format));
	bitmap_fill_rect(chip->bitmap, nullptr, background_pen(chip));
	cdp_set_weighted_palette(machine->palette, intf->res_r, intf->res_g, intf->res_b, intf->res_bkg);
	chip->stream = stream_create(device, 0, 1, machine->sample_rate, chip, cdp1864_stream_update);
	chip->int_timer = timer_alloc(machine, cdp1864_int_tick, device, __FILE__, __LINE__, "cdp1864_int_tick");
	chip->efx_timer = timer_alloc(machine, cdp1864_efx_tick, device, __FILE__, __LINE__, "cdp1864_efx_tick");
	chip->dma_timer = timer_alloc(machine, cdp1864_dma_tick, device, __FILE__, __LINE__, "cdp1864_dma_tick");
	// Holds the addresses of disp, dmaout and the output lines, so the frame code works on the
	// chip's own fields. The CPU given here is the machine's first one, not the one named by
	// cpu_tag.
	chip->timing = { &FRAME, chip->screen, machine->firstcpu, chip->int_timer, chip->efx_timer, chip->dma_timer,
	                 &chip->out_int, &chip->out_dma, &chip->out_efx, &chip->disp, &chip->dmaout };

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The sizes are written by hand and must match the fields: 2 for the 16-bit signal, 4 for the
	// others.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "cdp1864->disp", &chip->disp, 4 }, { "cdp1864->dmaout", &chip->dmaout, 4 },
		{ "cdp1864->bgcolor", &chip->bgcolor, 4 }, { "cdp1864->con", &chip->con, 4 },
		{ "cdp1864->aoe", &chip->aoe, 4 }, { "cdp1864->latch", &chip->latch, 4 },
		{ "cdp1864->signal", &chip->signal, 2 }, { "cdp1864->incr", &chip->incr, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// The bitmap is saved too, because it can hold bytes already received but not yet shown.
	state_register_bitmap(machine, module, tag, 0, "cdp1864->bitmap", chip->bitmap, __FILE__, __LINE__);
	// the byte written to the tone latch divides the clock
	state_require_range(machine, chip->latch, 0, 0xff, "the cdp1864's tone latch");
}

// After a reset the display is off, the tone is gated and DMA bytes draw in colour 7. The bitmap,
// signal and incr keep their contents.
void cdp1864_reset(running_device *device)
{
	cdp1864_state *chip = get_safe_token(device);
	cdp_frame_reset(chip->timing);
	chip->disp = 0;
	chip->dmaout = 0;
	chip->bgcolor = 0;
	chip->con = 1;
	chip->latch = 0x35;
	chip->aoe = 0;
}

} // anonymous namespace

// The timers were allocated with the device as their pointer, so each tick finds its own chip's
// timing from it.
void cdp1864_int_tick(running_machine *, void *ptr, int32_t)
{
	cdp_int_tick(get_safe_token(static_cast<running_device *>(ptr))->timing);
}

void cdp1864_efx_tick(running_machine *, void *ptr, int32_t)
{
	cdp_efx_tick(get_safe_token(static_cast<running_device *>(ptr))->timing);
}

void cdp1864_dma_tick(running_machine *, void *ptr, int32_t)
{
	cdp_dma_tick(get_safe_token(static_cast<running_device *>(ptr))->timing);
}

uint8_t cdp1864_dispon_r(running_device *device, uint32_t)
{
	get_safe_token(device)->disp = 1;
	return 0xff;
}

// Lowers INT and DMA at once instead of leaving that to a timer tick; EFX is left as it is.
uint8_t cdp1864_dispoff_r(running_device *device, uint32_t)
{
	cdp1864_state *chip = get_safe_token(device);
	chip->disp = 0;
	devcb_call_write_line(&chip->out_int, 0);
	devcb_call_write_line(&chip->out_dma, 0);
	return 0xff;
}

// The written byte is ignored: the access itself steps the colour 0, 1, 2, 3, 0 and also switches
// the display on.
void cdp1864_step_bgcolor_w(running_device *device, uint32_t, uint8_t)
{
	cdp1864_state *chip = get_safe_token(device);
	chip->disp = 1;
	chip->bgcolor = chip->bgcolor >= 3 ? 0 : chip->bgcolor + 1;
}

void cdp1864_con_w(running_device *device, int level)
{
	if (level == 0)
		get_safe_token(device)->con = 0;
}

// A divider written before the level goes to 0 is lost; one written after that is kept and sounds
// once the level is non-zero.
void cdp1864_aoe_w(running_device *device, int level)
{
	cdp1864_state *chip = get_safe_token(device);
	chip->aoe = level;
	if (level == 0)
		chip->latch = 0x35;
}

void cdp1864_tone_latch_w(running_device *device, uint32_t, uint8_t data)
{
	get_safe_token(device)->latch = data;
}

// Position and colour are both sampled at the moment of the call, so the byte must be written
// while the beam is where it belongs.
void cdp1864_dma_byte_w(running_device *device, uint32_t, uint8_t data)
{
	cdp1864_state *chip = get_safe_token(device);
	const int x = video_screen_get_hpos(chip->screen) + 4;
	const int y = video_screen_get_vpos(chip->screen);
	uint32_t colour = 7;
	// The lines are read for each byte, so colour can change from one group of eight pixels to the
	// next. Lines reading 1, 0, 1 give 1 + 4 = colour 5.
	if (!chip->con)
		colour = uint32_t(devcb_call_read_line(&chip->in_colour[0]) != 0) |
		         uint32_t(devcb_call_read_line(&chip->in_colour[1]) != 0) << 1 |
		         uint32_t(devcb_call_read_line(&chip->in_colour[2]) != 0) << 2;
	cdp_draw_dma_byte(chip->bitmap, x, y, data, uint16_t(colour), uint16_t(background_pen(chip)));
}

void cdp1864_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1864_state *chip = get_safe_token(device);
	if (chip->disp)
	{
		// Copy first, then clear: the other order would wipe the frame before it is shown. Both
		// use cliprect, so a partial update clears just the part it has shown. With the display
		// off the private bitmap is not touched.
		bitmap_copy_flip_scroll(bitmap, chip->bitmap, 0, 0, 0, 0, cliprect);
		bitmap_fill_rect(chip->bitmap, cliprect, background_pen(chip));
	}
	else
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
}

// The token size reported here covers the whole state structure; states not listed leave info
// unchanged.
void cdp1864_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cdp1864_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cdp1864_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(cdp1864_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RCA CDP1864"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RCA CDP1800"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/sound/cdp1864"); break;
	}
}
