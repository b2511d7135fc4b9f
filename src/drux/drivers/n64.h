// n64.h - the Nintendo 64 record's cartridge load and frame interrupt.
#pragma once

#include <cstdint>

class running_device;

// Copies the cartridge into "user2" as host-order 32-bit words: an image
// starting 37 80 has its 16-bit halves exchanged, one starting 40 12 37 80
// is taken as it is, any other has each 4-byte group reversed. Files and list entries are cut at 64 MB.
int n64_cart_load(running_device *image);
// The byte-order step of the load, over length bytes (whole groups, so the
// last group may reach past length).
void n64_cart_swap(uint8_t *dst, uint32_t length);
// Raises the VI interrupt once a frame.
void n64_vblank_interrupt(running_device *device);
