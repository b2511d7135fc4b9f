// matsucd.h - the CDTV's Matsushita CD-ROM drive: a byte-serial command
// interface with a status byte and response buffers, sector reads fetched
// by the DMAC, CD audio through a "cdda" device and a 75 Hz subcode signal.
//
// The host drives two lines, enable and command, active low; the drive
// drives status-enable and data-ready (active low from the getters) and a
// subcode-ready strobe, each also reported through its callback. One drive
// serves the running machine.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

typedef void (*matsucd_line_func)(running_machine *machine, int level);

// The CD-ROM image device and the tag of the CD audio device.
void matsucd_init(running_device *cdrom_device, const char *cdda_tag);
void matsucd_set_data_ready_callback(matsucd_line_func func);
void matsucd_set_status_changed_callback(matsucd_line_func func);
void matsucd_set_subcode_ready_callback(matsucd_line_func func);

// Active when the state is 0.
void matsucd_enable_w(int state);
void matsucd_cmd_w(int state);
void matsucd_command_w(running_machine *machine, uint8_t data);
uint8_t matsucd_response_r(running_machine *machine);

// The output lines, active low.
int matsucd_get_status_enabled();
int matsucd_get_data_ready();
int matsucd_get_subcode_ready();

// The next byte of the current sector into out: 0, or -1 when the sector
// has been read.
int matsucd_get_next_byte(uint8_t *out);
// Reads the next sector of the read command, when sectors are left.
void matsucd_read_next_block();
