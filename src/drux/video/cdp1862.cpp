// cdp1862.cpp - the RCA CDP1862 colour generator.
#include "drux/video/cdp1862.h"

#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/cdpdma.h"

#include <cstring>

namespace {

// Paints DMA bytes into a bitmap of its own at the beam position and copies that bitmap out when
// the screen is updated. Start resolves the colour inputs, finds the screen and makes the bitmap;
// the background and con inputs change two state words that the next DMA byte reads. The update
// wipes what it has copied, so a byte must arrive while the beam is where its pixels belong.
struct cdp1862_state
{
	devcb_resolved_read_line in_green_func, in_blue_func, in_red_func;
	running_device *         screen;
	bitmap_t *               bitmap;
	int32_t                  bgcolor;
	// Nonzero forces colour 7. Reset sets it, and once a low level has cleared it nothing but a
	// reset sets it again.
	int32_t                  con;
};

cdp1862_state *get_safe_token(running_device *device)
{
	return static_cast<cdp1862_state *>(device->token);
}

void cdp1862_device_start(running_device *device)
{
	cdp1862_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const cdp1862_interface *intf = static_cast<const cdp1862_interface *>(device->baseconfig->static_config);
	devcb_resolve_read_line(&chip->in_green_func, &intf->in_green_func, device);
	devcb_resolve_read_line(&chip->in_blue_func, &intf->in_blue_func, device);
	devcb_resolve_read_line(&chip->in_red_func, &intf->in_red_func, device);
	chip->screen = machine_find_device(machine, intf->screen_tag);
	if (chip->screen == nullptr)
		throw_fatalerror("%s: no screen '%s'", dynstr_text(&device->tag), intf->screen_tag);
	const screen_config *config = static_cast<const screen_config *>(chip->screen->baseconfig->inline_config);
	// Takes the screen's own size and format so that the update can copy it straight across; the
	// machine's pool owns it.
	chip->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(chip->screen),
	                                             video_screen_get_height(chip->screen), bitmap_format(config->format));
	cdp_set_weighted_palette(machine->palette, intf->chroma_red, intf->chroma_green, intf->chroma_blue, intf->chroma_bkg);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "cdp1862->bgcolor", &chip->bgcolor, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1862->con", &chip->con, 4, 1, __FILE__, __LINE__);
	// The pixels are saved too, since a state may be taken with the frame half drawn.
	state_register_bitmap(machine, module, tag, 0, "cdp1862->bitmap", chip->bitmap, __FILE__, __LINE__);
}

void cdp1862_device_reset(running_device *device)
{
	cdp1862_state *chip = get_safe_token(device);
	chip->bgcolor = 0;
	chip->con = 1;
}

} // anonymous namespace

void cdp1862_bkg_w(running_device *device, int)
{
	cdp1862_state *chip = get_safe_token(device);
	// Steps 0, 1, 2, 3 and back to 0.
	chip->bgcolor = chip->bgcolor >= 3 ? 0 : chip->bgcolor + 1;
}

void cdp1862_con_w(running_device *device, int level)
{
	if (!level)
		get_safe_token(device)->con = 0;
}

void cdp1862_dma_w(running_device *device, uint32_t, uint8_t data)
{
	cdp1862_state *chip = get_safe_token(device);
	uint16_t colour = 7;
	// The inputs are read afresh for every byte while con is clear: red and green high with blue
	// low give 4 + 1 = 5.
	if (!chip->con)
		colour = uint16_t((devcb_call_read_line(&chip->in_red_func) ? 4 : 0) |
		                  (devcb_call_read_line(&chip->in_blue_func) ? 2 : 0) |
		                  (devcb_call_read_line(&chip->in_green_func) ? 1 : 0));
	// The position is read from the screen at this moment, four pixels right of the beam, so a
	// late call draws in the wrong place.
	cdp_draw_dma_byte(chip->bitmap, video_screen_get_hpos(chip->screen) + 4, video_screen_get_vpos(chip->screen), data,
	                  colour, uint16_t(cdp_background_pen(chip->bgcolor)));
}

void cdp1862_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1862_state *chip = get_safe_token(device);
	bitmap_copy_flip_scroll(bitmap, chip->bitmap, 0, 0, 0, 0, cliprect);
	// Must follow the copy. Clearing just the clip keeps the rest of the picture for a later
	// partial update.
	bitmap_fill_rect(chip->bitmap, cliprect, cdp_background_pen(chip->bgcolor));
}

void cdp1862_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cdp1862_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cdp1862_device_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(cdp1862_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RCA CDP1862"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RCA CDP1800"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/cdp1862"); break;
	}
}
