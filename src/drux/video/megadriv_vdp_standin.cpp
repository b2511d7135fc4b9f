// megadriv_vdp_standin.cpp - weak stand-ins for the video chip's entry points,
// so that the console links before the chip and its renderer are in the tree;
// the chip's own definitions take their place.
#include "drux/video/megadriv_vdp.h"

#include "emu/machine.h"

#define STANDIN __attribute__((weak))

STANDIN megadriv_vdp_state megadriv_vdp;
STANDIN void megadriv_vdp_init() { megadriv_vdp = megadriv_vdp_state(); }
STANDIN void megadriv_vdp_video_start(running_machine *, int, int) {}
STANDIN uint16_t megadriv_vdp_r(address_space *, offs_t, uint16_t) { return 0; }
STANDIN void megadriv_vdp_w(address_space *, offs_t, uint16_t, uint16_t) {}
STANDIN void megadriv_vdp_render_line(running_device *, void *, int32_t) {}
