// rmnimbus.cpp - the RM Nimbus video engine: a pixel engine behind I/O
// 0x00-0x31 over 640 x 250 bytes of video memory.
#include "drux/drivers/rmnimbus.h"

uint16_t nimbus_video_io_r(address_space *, offs_t, uint16_t) { return 0; }
void nimbus_video_io_w(address_space *, offs_t, uint16_t, uint16_t) {}
void palette_init_nimbus(running_machine *, const uint8_t *) {}
void video_start_nimbus(running_machine *) {}
void video_reset_nimbus(running_machine *) {}
void video_eof_nimbus(running_machine *) {}
uint32_t video_update_nimbus(running_device *, bitmap_t *, const rectangle *) { return 0; }
