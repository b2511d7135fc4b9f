// serial.h - serial lines: a connection is one end of a line, and the
// serial image device sends a file over one.
//
// A linked pair of connections sees each other's output lines with the
// pairs crossed: RTS <-> CTS, DSR <-> DTR, RX <-> TX. A data line at 1 is
// mark (idle).
#pragma once

#include "emu/devintrf.h"

#include <vector>

enum : uint32_t
{
	SERIAL_STATE_RTS     = 0x0001,
	SERIAL_STATE_CTS     = 0x0002,
	SERIAL_STATE_DSR     = 0x0004,
	SERIAL_STATE_DTR     = 0x0008,
	SERIAL_STATE_RX_DATA = 0x0010,
	SERIAL_STATE_TX_DATA = 0x0020
};

// Mark and space send a parity bit of 1 or 0 that the receiver takes but
// does not check.
enum { SERIAL_PARITY_NONE = 0, SERIAL_PARITY_ODD = 1, SERIAL_PARITY_EVEN = 2, SERIAL_PARITY_MARK = 3, SERIAL_PARITY_SPACE = 4 };

typedef void (*serial_connection_in_func)(running_machine *machine, int id, uint32_t state);

struct serial_connection
{
	int                       id;
	uint32_t                  State;         // this end's output lines
	uint32_t                  input_state;   // the other end's lines, crossed
	serial_connection *       peer;
	serial_connection_in_func in_callback;
};

// Clears the connection: no peer, no input routine, all lines 0.
void serial_connection_init(running_machine *machine, serial_connection *connection);
void serial_connection_set_in_callback(running_machine *machine, serial_connection *connection,
                                       serial_connection_in_func in_callback);
// Passes this end's output lines to the linked end.
void serial_connection_out(running_machine *machine, serial_connection *connection);
// Links the two ends and gives each the other's current lines.
void serial_connection_link(running_machine *machine, serial_connection *a, serial_connection *b);
// The pairs crossed.
uint32_t serial_connection_cross(uint32_t state);
// An asynchronous frame, first bit in bit 0: start bit, data bits from
// bit 0, parity (SERIAL_PARITY_*), stop bits; *bits receives its length.
uint32_t serial_make_frame(uint32_t data, int data_bits, int parity, int stop_bits, int32_t *bits);

// A receiver sampling its line factor times a bit: a falling edge starts a
// character, each bit is sampled in its middle.
struct serial_receiver
{
	int32_t  active;
	int32_t  clocks;    // until the next sample
	int32_t  bit;       // samples taken (0 = the start bit)
	uint32_t shift;
};
enum { SERIAL_RX_PARITY_ERROR = 1, SERIAL_RX_FRAMING_ERROR = 2 };
// One receive clock with the line at level; true when a character is
// complete, with it in *data and SERIAL_RX_* flags in *errors.
bool serial_receiver_clock(serial_receiver *rx, int level, int factor, int data_bits, int parity, uint8_t *data,
                           int *errors);

/* ----- the serial image device ----- */

void serial_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SERIAL_DEVICE serial_device_get_info

#define MCONFIG_SERIAL_DEVICE_ADD(tag) MCONFIG_DEVICE_ADD(tag, SERIAL_DEVICE, 0)

// Reads the whole image for sending; non-zero on failure.
int serial_device_load(running_device *image);
void serial_device_setup(running_device *image, int baud_rate, int num_data_bits, int stop_bit_count,
                         int parity_code);
// Sending runs while on.
void serial_device_set_transmit_state(running_device *image, int state);
void serial_device_connect(running_device *image, serial_connection *connection);
