// z80bin.h - the Z80 binary quickload: a header, a file name ended by 0x1A,
// then little-endian execute, start and end addresses and the data, which
// goes into the program space of "maincpu".
#pragma once

#include "snapquik.h"

class running_machine;

// autorun is bit 0 of the input port "CONFIG" (1 without such a port).
typedef void (*z80bin_execute_func)(running_machine *machine, int start_address, int end_address,
                                    int execute_address, int autorun);

struct z80bin_config
{
	snapquik_config     base;
	z80bin_execute_func execute;
};

void z80bin_quickload_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80BIN z80bin_quickload_get_info

int z80bin_load(running_device *image, const char *file_type, int file_size);

// The smallest file, for MCONFIG_SNAPQUIK_MIN_LENGTHS: the 7-byte header,
// the name's 0x1A, the three addresses and one byte of data.
#define Z80BIN_QUICKLOAD_MIN_LENGTHS "bin=15"

#define MCONFIG_Z80BIN_QUICKLOAD_ADD(tag, exec, delay) \
	MCONFIG_DEVICE_ADD(tag, Z80BIN, 0) \
	MCONFIG_SNAPQUIK_CONFIG(nullptr, "bin", int32_t(delay), int64_t(((delay) - int32_t(delay)) * 1e18)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(z80bin_config, execute), static_cast<z80bin_execute_func>(exec))
