// fmtowns_pending.cpp - least stand-ins for the FM Towns video, sprite and
// CD-ROM code: open bus, no picture, no disc. The real code replaces this
// file.
#include "drux/drivers/fmtowns.h"

#include "emu/memory.h"

// Answers FM Towns CD-ROM, video and sprite accesses without keeping anything: writes are dropped,
// the picture side reads as 0xff, and the CD-ROM reads and conversions give 0. The CD-ROM reset is
// the one function here that changes driver state. No read depends on an earlier write.
uint8_t towns_cdrom_r(address_space *, offs_t) { return 0; }
void towns_cdrom_w(address_space *, offs_t, uint8_t) {}
uint16_t towns_cd_dma_byte_r(running_machine *) { return 0; }
uint32_t towns_cd_lba_to_msf(uint32_t) { return 0; }
void towns_cdrom_init(running_machine *) {}
// Puts both fields back on every reset; towns_cdrom_init leaves them alone, so a reset has to run
// before they can be relied on.
void towns_cdrom_reset(running_machine *machine)
{
	fmtowns_state *s = fmtowns_get_state(machine);
	s->towns_cd_master_status = 0x01;
	// -1 is no index into a buffer, so code that indexes with this position has to test it first.
	s->towns_cd_buffer_pos = -1;
}

uint8_t towns_gfx_r(address_space *, offs_t) { return 0xff; }
void towns_gfx_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_gfx_high_r(address_space *, offs_t) { return 0xff; }
void towns_gfx_high_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_spriteram_low_r(address_space *, offs_t) { return 0xff; }
void towns_spriteram_low_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_spriteram_r(address_space *, offs_t) { return 0xff; }
void towns_spriteram_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_video_cff80_mem_r(address_space *, offs_t) { return 0xff; }
void towns_video_cff80_mem_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_video_cff80_r(address_space *, offs_t) { return 0xff; }
void towns_video_cff80_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_video_440_r(address_space *, offs_t) { return 0xff; }
void towns_video_440_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_video_5c8_r(address_space *, offs_t) { return 0xff; }
void towns_video_5c8_w(address_space *, offs_t, uint8_t) {}
uint8_t towns_video_fd90_r(address_space *, offs_t) { return 0xff; }
void towns_video_fd90_w(address_space *, offs_t, uint8_t) {}

void fmtowns_video_start(running_machine *) {}
// The bitmap is not touched, so it keeps whatever it held before.
uint32_t fmtowns_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
void fmtowns_vsync_irq(running_device *) {}
