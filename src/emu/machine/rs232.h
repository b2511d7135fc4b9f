// rs232.h - an RS-232 line ("RS-232 line"): the host side's outputs (TD,
// RTS, DTR) as last set, and the lines the far end drives (RD, DCD, CTS,
// RI). With nothing connected the far end holds RD at the idle level 1 and
// its control lines at 0; rs232_peer_* sets them, and rs232_get_td and the
// others read back what the host drives.
#pragma once

#include "emu/devintrf.h"

void rs232_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define RS232 rs232_get_info

int rs232_get_rd(running_device *device);
int rs232_get_dcd(running_device *device);
int rs232_get_cts(running_device *device);
int rs232_get_ri(running_device *device);
void rs232_set_rts(running_device *device, int state);
void rs232_set_dtr(running_device *device, int state);
void rs232_set_td(running_device *device, int state);

// The far end.
enum rs232_line { RS232_RD, RS232_DCD, RS232_CTS, RS232_RI, RS232_TD, RS232_RTS, RS232_DTR };
void rs232_peer_set(running_device *device, rs232_line line, int state);
int rs232_line_level(running_device *device, rs232_line line);
