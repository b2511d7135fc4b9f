// Saturn VDP2 screen update: back screen, planes by priority, sprite layer.
#include "drux/video/saturn_vdp2_update.h"

const stv_vdp2_sprite_type stv_vdp2_sprite_types[16] = {};

uint32_t stv_vdp2_screen_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

void stv_vdp2_fill_back_screen(running_machine *, bitmap_t *, const rectangle *)
{
}

void stv_vdp2_mix_sprites(running_machine *, bitmap_t *, const rectangle *, int)
{
}
