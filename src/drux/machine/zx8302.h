// zx8302.h - the Sinclair ZX8302 peripheral controller of the QL: a clock
// counting seconds, a serial transmitter shared by the two serial ports and
// the network, the microdrive interface for up to eight drives, an interrupt
// register, and the one-wire handshake (COMDATA/COMCTL) with the IPC.
//
// Registers (the driver maps them at 0x18000-0x18023 of the 68008):
//   rtc_r 0-3       R   clock, seconds since 1 January 1961, bits 31-24 first
//   rtc_w           W   ignored
//   control_w       W   transmit control: bits 0-2 baud (19,200 >> n), bits
//                       3-4 output (00 ser1, 01 ser2, 11 network, 10 none)
//   ipc_command_w   W   a command byte for the IPC, taken 480 ns later; 0x01
//                       is ignored
//   status_r        R   bit 7 COMDATA, 6 link busy, 5 ser1 CTS, 4 ser2 DTR,
//                       3 microdrive gap, 2 microdrive byte ready, 1 transmit
//                       buffer full; steps the selected drive's sector
//   mdv_control_w   W   bit 0 select data, 1 select clock, 2 read/write
//                       (low writes), 3 erase
//   irq_status_r    R   bit 0 microdrive gap, 2 transmit done, 3 frame
//   irq_acknowledge_w W clears the bits written; the output drops at 0
//   mdv_track_r     R   the selected drive's next track byte
//   data_w          W   transmit data
//
// A track is 255 sectors of 686 bytes (12-byte preamble, 16 header bytes,
// 12-byte preamble, data to byte 566, 120-byte gap). The buffers hold the
// mounted .mdv image (at most one track), zeros after it.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

#define ZX8302_TRACK_BYTES  174930   // 255 x 686
#define ZX8302_DRIVES       8
// Seconds from 1 January 1961 to 1 January 1970.
#define ZX8302_EPOCH_OFFSET 283996800

struct zx8302_interface
{
	int              rtc_clock;        // crystal, Hz (32,768)
	const char *     mdv1_tag;         // image devices of drives 0 and 1, or null
	const char *     mdv2_tag;
	devcb_write_line out_ipl1l_func;   // interrupt
	devcb_write_line out_baudx4_func;
	devcb_write_line out_comdata_func;
};

void zx8302_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ZX8302 zx8302_device_info

// The host's calendar time (seconds since 1970) read at start; by default
// the machine's base time. Tests set their own clock; null restores it.
typedef int64_t (*zx8302_host_clock_func)(running_machine *machine);
void zx8302_set_host_clock(zx8302_host_clock_func func);

uint8_t zx8302_rtc_r(running_device *device, offs_t offset);
void zx8302_rtc_w(running_device *device, offs_t offset, uint8_t data);
void zx8302_control_w(running_device *device, offs_t offset, uint8_t data);
void zx8302_ipc_command_w(running_device *device, offs_t offset, uint8_t data);
uint8_t zx8302_status_r(running_device *device, offs_t offset);
void zx8302_mdv_control_w(running_device *device, offs_t offset, uint8_t data);
uint8_t zx8302_irq_status_r(running_device *device, offs_t offset);
void zx8302_irq_acknowledge_w(running_device *device, offs_t offset, uint8_t data);
uint8_t zx8302_mdv_track_r(running_device *device, offs_t offset);
void zx8302_data_w(running_device *device, offs_t offset, uint8_t data);

// Line inputs: the frame pulse of the ZX8301, a COMCTL pulse of the IPC.
void zx8302_vsync_w(running_device *device, int state);
void zx8302_comctl_w(running_device *device, int state);
// The IPC's COMDATA bit, from the driver's IPC port 2 write.
void zx8302_comdata_w(running_device *device, int state);

// Copies the drive's mounted image into its track buffer (zeros after the
// image, zeros without one); returns the bytes copied. Run at start and
// whenever a drive whose image changed is selected.
uint32_t zx8302_mdv_load(running_device *device, int drive);
// The drive's track buffer (ZX8302_TRACK_BYTES), for the debugger and tests.
const uint8_t *zx8302_mdv_track(running_device *device, int drive);

// Timer callbacks.
void zx8302_txd_tick(running_machine *machine, void *ptr, int32_t param);
void zx8302_ipc_tick(running_machine *machine, void *ptr, int32_t param);
void zx8302_rtc_tick(running_machine *machine, void *ptr, int32_t param);
void zx8302_gap_tick(running_machine *machine, void *ptr, int32_t param);
void zx8302_delayed_ipc_command(running_machine *machine, void *ptr, int32_t param);
