// rs232.cpp - the RS-232 line.
#include "rs232.h"

#include "chipsave.h"

#include <cstring>

namespace {

// Keeps one level per RS-232 line in the device's token; the public getters and setters are thin
// wrappers that pick a line and go through rs232_line_level or set. Both ends share the one array,
// so what the host puts on TD, RTS or DTR can be read back by line number, and what rs232_peer_set
// stores is what the host's getters return. Nothing is signalled on a change, so a reader has to
// poll.
struct line_t
{
	uint8_t level[7];   // by rs232_line
};

line_t *get_token(running_device *device) { return chip_token<line_t>(device); }

void line_start(running_device *device)
{
	line_t *l = get_token(device);
	std::memset(l->level, 0, sizeof(l->level));
	// Both data lines rest at 1, so these two writes must follow the memset that puts the control
	// lines at 0.
	l->level[RS232_RD] = 1;
	l->level[RS232_TD] = 1;
	CHIP_SAVE(device, "RS-232 line", 0, l->level);
}

// A non-zero state is stored as 1: 0x80 reads back as 1. The line indexes the array unchecked, so
// it must be an rs232_line value.
void set(running_device *device, rs232_line line, int state) { get_token(device)->level[line] = state ? 1 : 0; }

} // anonymous namespace

int rs232_line_level(running_device *device, rs232_line line) { return get_token(device)->level[line]; }
int rs232_get_rd(running_device *device) { return rs232_line_level(device, RS232_RD); }
int rs232_get_dcd(running_device *device) { return rs232_line_level(device, RS232_DCD); }
int rs232_get_cts(running_device *device) { return rs232_line_level(device, RS232_CTS); }
int rs232_get_ri(running_device *device) { return rs232_line_level(device, RS232_RI); }
void rs232_set_rts(running_device *device, int state) { set(device, RS232_RTS, state); }
void rs232_set_dtr(running_device *device, int state) { set(device, RS232_DTR, state); }
void rs232_set_td(running_device *device, int state) { set(device, RS232_TD, state); }
void rs232_peer_set(running_device *device, rs232_line line, int state) { set(device, line, state); }

void rs232_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(line_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(line_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RS-232 line"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RS-232 line"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/rs232.cpp"); break;
	}
}
