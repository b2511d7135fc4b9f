// Saturn VDP1 memory, framebuffers, registers, command list and pixels.
#include "drux/video/saturn_vdp1.h"

stv_vdp1_state stv_vdp1;

void stv_vdp1_state_reset(stv_vdp1_state *) {}
void stv_vdp1_write_vram(stv_vdp1_state *, offs_t, uint32_t, uint32_t) {}
uint32_t stv_vdp1_read_framebuffer(const stv_vdp1_state *, offs_t) { return 0; }
void stv_vdp1_write_framebuffer(stv_vdp1_state *, offs_t, uint32_t, uint32_t) {}
void stv_vdp1_write_regs(stv_vdp1_state *, offs_t, uint32_t, uint32_t, bool) {}
uint32_t stv_vdp1_vram_r(address_space *, offs_t, uint32_t) { return 0; }
void stv_vdp1_vram_w(address_space *, offs_t, uint32_t, uint32_t) {}
uint32_t stv_vdp1_framebuffer0_r(address_space *, offs_t, uint32_t) { return 0; }
void stv_vdp1_framebuffer0_w(address_space *, offs_t, uint32_t, uint32_t) {}
uint32_t stv_vdp1_regs_r(address_space *, offs_t, uint32_t) { return 0; }
void stv_vdp1_regs_w(address_space *, offs_t, uint32_t, uint32_t) {}
void vdp1_framebuffer_config(stv_vdp1_state *) {}
void vdp1_framebuffer_clear(stv_vdp1_state *, int) {}
void vdp1_frame_step(stv_vdp1_state *) {}
void vdp1_frame_step(running_machine *) {}
void vdp1_run_list(stv_vdp1_state *) {}
void vdp1_run_list(running_machine *) {}
void vdp1_quad_fill(stv_vdp1_state *, const vdp1_clip &, uint32_t, int32_t, const vdp1_quad &) {}
void vdp1_shading_setup(stv_vdp1_state *, const vdp1_quad &, const vdp1_clip &) {}
void vdp1_start(running_machine *) {}
void vdp1_postload(running_machine *, void *) {}
void vdp1_rebuild(stv_vdp1_state *) {}
