// amigastub.cpp - least stand-ins for the Amiga parts built alongside the
// core (video, blitter, audio, floppy), each removed as its part lands.
#include "drux/drivers/amiga.h"

#include "emu/video.h"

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

/* ----- blitter, audio, keyboard, floppy ----- */

void amiga_blitter_start(address_space *) {}
TIMER_CALLBACK(amiga_blitter_proc) {}
void amiga_audio_stream_sync(running_device *) {}
void amiga_audio_data_written(running_device *, int) {}
void amiga_fdc_init(running_machine *) {}
void amiga_fdc_control_w(running_machine *, uint8_t) {}
uint8_t amiga_fdc_status_bits(running_machine *) { return 0x3f; }
void amiga_fdc_setup_dma(running_machine *) {}
uint16_t amiga_fdc_dskbytr(running_machine *) { return 0; }
