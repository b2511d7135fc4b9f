// x68k.cpp - the X68000's CRTC and display timing, text and graphic VRAM, the
// video controller with its palettes, sprites and BG, and the composition.
#include "drux/drivers/x68k.h"

uint16_t x68k_crtc_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void x68k_crtc_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

void x68k_crtc_refresh_mode(running_machine *)
{
}

void x68k_crtc_vblank_irq(running_machine *, void *, int32_t)
{
}

void x68k_crtc_raster_irq(running_machine *, void *, int32_t)
{
}

void x68k_crtc_raster_end(running_machine *, void *, int32_t)
{
}

void x68k_crtc_operation_end(running_machine *, void *, int32_t)
{
}

void x68k_hsync(running_machine *, void *, int32_t)
{
}

uint16_t x68k_tvram_r(address_space *space, offs_t offset, uint16_t)
{
	return x68k_get_state(space->machine)->tvram[offset & (X68K_TVRAM_WORDS - 1)];
}

void x68k_tvram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint16_t &word = x68k_get_state(space->machine)->tvram[offset & (X68K_TVRAM_WORDS - 1)];
	word = uint16_t((word & ~mem_mask) | (data & mem_mask));
}

uint32_t x68k_tvram32_r(address_space *, offs_t, uint32_t)
{
	return 0;
}

void x68k_tvram32_w(address_space *, offs_t, uint32_t, uint32_t)
{
}

uint16_t x68k_gvram_r(address_space *space, offs_t offset, uint16_t)
{
	return x68k_get_state(space->machine)->gvram[offset & (X68K_GVRAM_WORDS - 1)];
}

void x68k_gvram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint16_t &word = x68k_get_state(space->machine)->gvram[offset & (X68K_GVRAM_WORDS - 1)];
	word = uint16_t((word & ~mem_mask) | (data & mem_mask));
}

uint32_t x68k_gvram32_r(address_space *, offs_t, uint32_t)
{
	return 0;
}

void x68k_gvram32_w(address_space *, offs_t, uint32_t, uint32_t)
{
}

uint16_t x68k_vid_r(address_space *, offs_t, uint16_t)
{
	return 0xff;
}

void x68k_vid_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

uint16_t x68k_spritereg_r(address_space *, offs_t, uint16_t)
{
	return 0;
}

void x68k_spritereg_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

uint16_t x68k_spriteram_r(address_space *, offs_t, uint16_t)
{
	return 0;
}

void x68k_spriteram_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

void x68k_palette_init(running_machine *, const uint8_t *)
{
}

void x68k_video_start(running_machine *)
{
}

uint32_t x68k_video_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}
