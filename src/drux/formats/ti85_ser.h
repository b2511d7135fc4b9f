// ti85_ser.h - the far end of the TI-85/TI-86 two-wire link: sends a mounted
// variable, group or backup file in the calculator's packet protocol, and
// receives variables, backups and screen dumps into new files in the current
// directory. It moves one step each time the calculator touches its port.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>
#include <string>
#include <vector>

void ti85serial_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ti86serial_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TI85SERIAL ti85serial_get_info
#define TI86SERIAL ti86serial_get_info

#define MCONFIG_TI85SERIAL_ADD(tag) MCONFIG_DEVICE_ADD(tag, TI85SERIAL, 0)
#define MCONFIG_TI86SERIAL_ADD(tag) MCONFIG_DEVICE_ADD(tag, TI86SERIAL, 0)

// The calculator's outputs: 1 pulls the wire low.
void ti85serial_red_out(running_device *device, uint8_t value);
void ti85serial_white_out(running_device *device, uint8_t value);
// The device's own drives: 1 released, 0 pulled low.
uint8_t ti85serial_red_in(running_device *device);
uint8_t ti85serial_white_in(running_device *device);
// One step of the transfer.
void ti85serial_update(running_device *device);

/* ----- the files ----- */

// One packet as its bit stream (one byte a bit, least significant first).
typedef std::vector<uint8_t> ti85_bits;

struct ti85_send_item
{
	ti85_bits header, ack, data;
};

struct ti85_send_list
{
	bool backup = false;
	std::vector<ti85_send_item> items;
	ti85_bits end;
};

// The send list of a file for the machine id (0x05 TI-85, 0x06 TI-86);
// false, with the reason in *error, when the file is refused.
bool ti85_file_to_send_list(const uint8_t *file, size_t length, uint8_t id, ti85_send_list *list, std::string *error);
ti85_bits ti85_packet_bits(const std::vector<uint8_t> &bytes);
// 16-bit sum of the bytes.
uint16_t ti85_sum(const uint8_t *data, size_t length);
// The 57-byte frame of a file written by the device (data length 0).
std::vector<uint8_t> ti85_file_frame();
// Inserts a variable entry before the checksum and mends the data length
// and checksum.
void ti85_group_append(std::vector<uint8_t> *file, uint8_t type, const uint8_t *name, uint8_t name_length,
                       const uint8_t *data, uint16_t data_length);
// The 1,081-byte screen file of 1,024 received screen bytes.
std::vector<uint8_t> ti85_screen_file(const uint8_t *screen);
// Mends the data length and checksum of a file whose data is complete.
void ti85_file_seal(std::vector<uint8_t> *file);
