// megadriv_32x.cpp - the 32X add-on's driver initialisation.
#include "drux/machine/megadriv.h"

void megadriv_init_32x(running_machine *machine)
{
	megadriv_console.colours_from_cram = 1;
	megadriv_console.force_vint = 0;
	megadriv_console.reset_tweaks = 1;
	megadriv_init_common(machine);
	megadriv_console.default_export_region = 1;
	megadriv_console.default_pal_region = 0;
	megadriv_console.default_frames_per_second = 60;
}
