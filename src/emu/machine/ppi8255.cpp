// ppi8255.cpp - the older "ppi8255" form of the 8255 PPI.
#include "ppi8255.h"

#include <cstring>

// Forwards the older calls to the i8255a device, which does the chip's work; only the name and
// source file are answered here.
uint8_t ppi8255_r(running_device *device, uint32_t offset) { return i8255a_r(device, offset); }
void ppi8255_w(running_device *device, uint32_t offset, uint8_t data) { i8255a_w(device, offset, data); }

void ppi8255_set_port_c(running_device *device, uint8_t data)
{
	// Handed on in this order, one bit each as 0 or 1: 0x50 gives ACK A 1, STB A 1, PC2 0.
	i8255a_ack_a_w(device, (data >> 6) & 1);
	i8255a_stb_a_w(device, (data >> 4) & 1);
	i8255a_pc2_w(device, (data >> 2) & 1);
}

void ppi8255_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "8255 PPI"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/machine/ppi8255.cpp"); break;
		default:                      i8255a_get_info(device, state, info); break;
	}
}
