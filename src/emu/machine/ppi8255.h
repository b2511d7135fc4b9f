// ppi8255.h - the older form of the 8255 PPI device ("ppi8255"): the same
// chip (i8255a.h) under its earlier names, with the handshake inputs pushed
// as one byte on the port C pins.
#pragma once

#include "emu/machine/i8255a.h"

typedef i8255a_interface ppi8255_interface;

void ppi8255_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PPI8255 ppi8255_get_info

uint8_t ppi8255_r(running_device *device, uint32_t offset);
void ppi8255_w(running_device *device, uint32_t offset, uint8_t data);

// The port C input pins: ACK A (bit 6), STB A (bit 4) and port B's STB/ACK
// (bit 2) act as the handshake inputs of modes 1 and 2; port C is passed on
// to its write routine when a flag changed.
void ppi8255_set_port_c(running_device *device, uint8_t data);
