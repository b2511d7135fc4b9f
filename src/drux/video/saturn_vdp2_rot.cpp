// Saturn VDP2 rotation plane: parameter table, picture cache and sampling.
#include "drux/video/saturn_vdp2_update.h"

void stv_vdp2_read_rotation_params(const stv_vdp2_state *, int, stv_vdp2_rotation_params *p)
{
	*p = stv_vdp2_rotation_params{};
}

void stv_vdp2_rotate_plane(running_machine *, bitmap_t *, const rectangle *, int)
{
}
