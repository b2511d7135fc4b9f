// c1551.h - the 1551 parallel disk drive of the C16 and Plus/4: a 6510T at
// 2 MHz ("u2") with 2 KB of RAM and 16 KB of DOS ROM, the disk-side TPI
// ("u3") and the host-side TPI ("ci_u2"), which the drive maps into the
// host CPU's space (0xFEF0 for device 8, 0xFEC0 for 9). The head is the
// 1541's GCR bit stream; byte-ready is a latch the ROM polls on the CPU
// port's bit 7 and clears by reading port B of "u3". The host and the drive
// exchange bytes over port A with DAV (host port C bit 6) and ACK (drive
// port C bit 3); the drive's status (its port C bits 0-1) shows on the
// host's port B. An IRQ pulse reaches the drive CPU 120 times a second.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

struct c1551_config
{
	const char *cpu_tag;   // the host CPU whose space gets the host-side TPI
	int32_t     address;   // the device number, 8 or 9
};

void c1551_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define C1551 c1551_get_info

#define MCONFIG_C1551_ADD(tag, cpu, number) \
	MCONFIG_DEVICE_ADD(tag, C1551, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(c1551_config, cpu_tag), static_cast<const char *>(cpu)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(c1551_config, address), number)
