// pc8801.cpp - the PC-8801 display: a stand-in until the text and plane
// drawing is in. It keeps the video state the machine resets and shows a
// black screen.
#include "drux/drivers/pc8801.h"

#include "emu/emupal.h"
#include "emu/video.h"

void pc8801_palette_init(running_machine *machine, const uint8_t *)
{
	for (int pen = 0; pen < 32; pen++)
		palette_set_entry_color(machine->palette, pen, 0xff000000u);
}

void pc8801_video_start(running_machine *) {}

uint32_t pc8801_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, 0);
	return 0;
}

void pc8801_video_reset(running_machine *machine, int sr_mode)
{
	pc88_video_state &v = pc88_get_state(machine)->video;
	v.display_on = 0;
	v.text_visible = 1;
	v.sr_mode = sr_mode;
	v.dma_flipflop = 0;
	v.dma_status = v.dma_mode = 0;
	for (int i = 0; i < 3; i++)
		v.dma_count[i] = v.dma_address[i] = 0;
	v.vram_select = 0;
	v.alu_access = 0;
	v.analog_palette = 0;
	if (v.text_width == 0)
	{
		v.text_width = 40;
		v.blink_rate = 24;
		v.text_rows = 20;
	}
}

int pc88_gvram_map(running_machine *) { return 0; }

void pc88_set_graphics_mode(running_machine *, uint8_t) {}

void pc88_set_access_modes(running_machine *, uint8_t) {}

void pc88sr_alu(address_space *, offs_t, uint8_t) {}

uint8_t pc88_crtc_r(address_space *, offs_t) { return 0xff; }

void pc88_crtc_w(address_space *, offs_t, uint8_t) {}

void pc88_palette_w(address_space *, offs_t, uint8_t) {}

uint8_t pc88_vramtest_r(address_space *, offs_t) { return 0xff; }

void pc88_vramsel_w(address_space *, offs_t, uint8_t) {}
