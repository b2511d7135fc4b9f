// psx.cpp - the PlayStation GPU.
#include "drux/video/psx.h"

uint32_t psx_gpu_r(address_space *, offs_t, uint32_t) { return 0; }
void psx_gpu_w(address_space *, offs_t, uint32_t, uint32_t) {}
void psx_gpu_dma_write(running_machine *, uint32_t *, int32_t) {}
void psx_gpu_dma_read(running_machine *, uint32_t *, int32_t) {}
void psx_gpu_reset(running_machine *) {}
void psx_gpu_vblank(running_device *) {}
void psx_gpu_start_type2(running_machine *) {}
void psx_gpu_start(running_machine *) {}
void psx_gpu_palette_init(running_machine *, const uint8_t *) {}
void psx_gpu_update_screen(running_machine *) {}
uint32_t psx_gpu_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
void psx_gpu_verboselog(running_machine *, int, const char *, ...) {}
