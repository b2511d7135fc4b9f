// serial.cpp - serial connections and the serial image device.
#include "serial.h"

#include "drux/image.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>
#include <new>

// Models serial lines at the level of single bits. A connection holds its own output lines and a
// crossed copy of its peer's, and every change is pushed to the peer through its callback. The
// image device loads a whole file into memory, and a timer running at the baud rate turns each
// byte into a frame and shifts it out on the TX line while transmission is on. The receiver does
// the opposite for any caller that clocks it, rebuilding characters from sampled levels.
uint32_t serial_connection_cross(uint32_t state)
{
	// The lower line of each pair moves up one bit and the upper one down. RTS with TX, 0x21,
	// gives 0x02 | 0x10 = 0x12, which is CTS with RX.
	return ((state & 0x15) << 1) | ((state & 0x2a) >> 1);
}

uint32_t serial_make_frame(uint32_t data, int data_bits, int parity, int stop_bits, int32_t *bits)
{
	// Stray high bits would land in the parity and stop positions, so they are masked off first.
	// For 0x41 with 8 data bits, even parity and 1 stop bit, the data gives 0x82, the two ones
	// give parity 0 at bit 9, and the stop bit sets bit 10: the frame is 0x482, 11 bits long.
	data &= (1u << data_bits) - 1;
	uint32_t frame = data << 1;   // the start bit is 0
	int n = 1 + data_bits;
	if (parity != SERIAL_PARITY_NONE)
	{
		const int ones = __builtin_popcount(data);
		uint32_t bit;
		switch (parity)
		{
			// Even parity adds a 1 when the data has an odd number of ones, making the total even;
			// odd parity does the reverse.
			case SERIAL_PARITY_EVEN: bit = ones & 1; break;
			case SERIAL_PARITY_ODD:  bit = !(ones & 1); break;
			default:                 bit = parity == SERIAL_PARITY_MARK; break;
		}
		frame |= bit << n++;
	}
	for (int s = 0; s < stop_bits; s++)
		frame |= 1u << n++;
	*bits = n;
	return frame;
}

// The caller keeps rx between calls and passes the same format throughout a character. *data and
// *errors are written only when the result is true. The level must be 0 or 1, since it is shifted
// into place as it is.
bool serial_receiver_clock(serial_receiver *rx, int level, int factor, int data_bits, int parity, uint8_t *data,
                           int *errors)
{
	if (!rx->active)
	{
		if (level)
			return false;
		rx->active = 1;
		rx->bit = 0;
		rx->shift = 0;
		// Half a bit leads to the middle of the start bit, and whole bits from there stay in the
		// middle. With factor 16 the start bit is sampled 8 clocks on, then a bit every 16. With
		// factor 1 the half is 0, so this same clock falls through and takes the sample.
		rx->clocks = factor / 2;
		if (rx->clocks != 0)
			return false;
	}
	else if (--rx->clocks > 0)
		return false;
	rx->clocks = factor;
	const int parity_bits = (parity != SERIAL_PARITY_NONE) ? 1 : 0;
	if (rx->bit == 0)
	{
		if (level)   // a glitch, not a start bit
			rx->active = 0;
		else
			rx->bit++;
		return false;
	}
	// Samples 1 to data_bits are the data, lowest bit first, and a parity bit follows them at
	// shift bit data_bits. The next sample is the first stop bit and ends the character; a second
	// stop bit just looks like an idle line.
	if (rx->bit <= data_bits + parity_bits)
	{
		rx->shift |= uint32_t(level) << (rx->bit - 1);
		rx->bit++;
		return false;
	}
	// the stop bit
	rx->active = 0;
	*data = uint8_t(rx->shift & ((1u << data_bits) - 1));
	*errors = 0;
	if (parity == SERIAL_PARITY_ODD || parity == SERIAL_PARITY_EVEN)
	{
		// The count covers the data and the parity bit together, so the total must be even for
		// even parity and odd for odd.
		const int ones = __builtin_popcount(rx->shift & ((1u << (data_bits + 1)) - 1));
		if ((ones & 1) != (parity == SERIAL_PARITY_EVEN ? 0 : 1))
			*errors |= SERIAL_RX_PARITY_ERROR;
	}
	// A low stop bit flags the character but still delivers it.
	if (!level)
		*errors |= SERIAL_RX_FRAMING_ERROR;
	return true;
}

void serial_connection_init(running_machine *, serial_connection *connection)
{
	// This also drops the peer and the callback, so set the callback and link only after
	// initialising.
	std::memset(connection, 0, sizeof(*connection));
	// an input with nothing on it idles at mark, not at a break
	connection->input_state = SERIAL_STATE_RX_DATA;
}

void serial_connection_set_in_callback(running_machine *, serial_connection *connection,
                                       serial_connection_in_func in_callback)
{
	connection->in_callback = in_callback;
}

void serial_connection_out(running_machine *machine, serial_connection *connection)
{
	serial_connection *peer = connection->peer;
	// Without a peer nothing is lost: State keeps the lines, and linking passes them on later.
	if (peer == nullptr)
		return;
	// The copy is stored before the callback runs, so a callback that reads the connection sees
	// the new lines.
	peer->input_state = serial_connection_cross(connection->State);
	if (peer->in_callback != nullptr)
		peer->in_callback(machine, peer->id, peer->input_state);
}

void serial_connection_link(running_machine *machine, serial_connection *a, serial_connection *b)
{
	// Both pointers must be set before either end is passed on, because the output goes through
	// peer and a callback may answer at once.
	a->peer = b;
	b->peer = a;
	serial_connection_out(machine, a);
	serial_connection_out(machine, b);
}

/* ----- the serial image device ----- */

namespace {

// The device's token. It owns the data buffer, which is null when nothing is loaded; frame_bits at
// 0 means that the next tick fetches a new byte.
struct serial_device_state
{
	std::vector<uint8_t> *data;   // the image being sent
	uint32_t   position;          // next byte
	int32_t    transmit_on;
	int32_t    baud_rate;
	int32_t    data_bits;
	int32_t    stop_bits;
	int32_t    parity;
	uint32_t   frame;             // the current byte's bits, next in bit 0
	int32_t    frame_bits;        // bits of it still to send
	emu_timer *timer;
	serial_connection connection;
};

serial_device_state *get_token(running_device *image)
{
	return static_cast<serial_device_state *>(image->token);
}

void set_tx(running_device *image, serial_device_state *serial, int level)
{
	const uint32_t old = serial->connection.State;
	serial->connection.State = level ? (old | SERIAL_STATE_TX_DATA) : (old & ~uint32_t(SERIAL_STATE_TX_DATA));
	// The peer hears only of changes, so equal bits in a row cause a single callback.
	if (serial->connection.State != old)
		serial_connection_out(image->machine, &serial->connection);
}

void serial_device_bit_tick(running_machine *, void *ptr, int32_t)
{
	running_device *image = static_cast<running_device *>(ptr);
	serial_device_state *serial = get_token(image);
	// Switching off freezes the line and the frame where they are, and switching on again carries
	// on with the next bit.
	if (!serial->transmit_on)
		return;
	// A new frame's start bit goes out on the same tick, so bytes follow without a gap: 8 data
	// bits, no parity and 1 stop bit take 10 ticks a byte.
	if (serial->frame_bits == 0)
	{
		if (serial->data == nullptr || serial->position >= serial->data->size())
		{
			set_tx(image, serial, 1);
			return;
		}
		serial->frame = serial_make_frame((*serial->data)[serial->position++], serial->data_bits, serial->parity,
		                                  serial->stop_bits, &serial->frame_bits);
	}
	set_tx(image, serial, serial->frame & 1);
	serial->frame >>= 1;
	serial->frame_bits--;
}

void rearm(serial_device_state *serial)
{
	// The first tick comes one bit time from now and then repeats; a rate of 0 or below stops the
	// timer instead.
	if (serial->baud_rate > 0)
		timer_arm(serial->timer, attotime_in_hz(uint32_t(serial->baud_rate)), 0,
		          attotime_in_hz(uint32_t(serial->baud_rate)));
	else
		timer_set_enabled(serial->timer, 0);
}

void serial_device_start(running_device *image)
{
	serial_device_state *serial = get_token(image);
	serial_connection_init(image->machine, &serial->connection);
	// Set directly rather than through set_tx, as no peer can be linked yet.
	serial->connection.State = SERIAL_STATE_TX_DATA;   // mark
	serial->data_bits = 8;
	serial->stop_bits = 1;
	serial->timer = timer_alloc(image->machine, serial_device_bit_tick, image, __FILE__, __LINE__,
	                            "serial_device_bit_tick");
	const char *module = running_device_name(image);
	const char *tag = dynstr_text(&image->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "serial->position", &serial->position, 4 },       { "serial->transmit_on", &serial->transmit_on, 4 },
		{ "serial->baud_rate", &serial->baud_rate, 4 },     { "serial->data_bits", &serial->data_bits, 4 },
		{ "serial->stop_bits", &serial->stop_bits, 4 },     { "serial->parity", &serial->parity, 4 },
		{ "serial->frame", &serial->frame, 4 },             { "serial->frame_bits", &serial->frame_bits, 4 },
		{ "serial->State", &serial->connection.State, 4 },
	};
	// The image data is not among the entries; only the position in it is.
	for (const auto &e : entries)
		state_register_entry(image->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the frame the next byte is made into, and the bits left of the last
	running_machine *machine = image->machine;
	// These limits match what setup lets through, and the longest frame is 1 start, 8 data, 1
	// parity and 2 stop bits, or 12.
	state_require_range(machine, serial->data_bits, 5, 8, "the serial port's data bits");
	state_require_range(machine, serial->stop_bits, 1, 2, "the serial port's stop bits");
	state_require_range(machine, serial->parity, SERIAL_PARITY_NONE, SERIAL_PARITY_EVEN, "the serial port's parity");
	state_require_range(machine, serial->frame_bits, 0, 1 + 8 + 1 + 2, "the serial port's frame bits");
}

void serial_device_stop(running_device *image)
{
	serial_device_state *serial = get_token(image);
	delete serial->data;
	serial->data = nullptr;
}

void serial_device_reset(running_device *image)
{
	serial_device_state *serial = get_token(image);
	// The data stays loaded, so sending starts over from the first byte. A half-sent frame is
	// dropped and the line returns to mark.
	serial->position = 0;
	serial->frame_bits = 0;
	set_tx(image, serial, 1);
}

void serial_device_unload(running_device *image)
{
	serial_device_state *serial = get_token(image);
	delete serial->data;
	// Cleared so that the tick sees no data and a later stop deletes nothing twice.
	serial->data = nullptr;
	serial->position = 0;
	serial->frame_bits = 0;
	set_tx(image, serial, 1);
}

} // anonymous namespace

int serial_device_load(running_device *image)
{
	serial_device_state *serial = get_token(image);
	const uint64_t length = image_file_length(image);
	// 0x10000000 bytes is 256 MB, which also keeps the length within the 32-bit count given to the
	// read.
	if (length > 0x10000000)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "The file is over 256 MB");
		return 1;
	}
	std::vector<uint8_t> *data = new (std::nothrow) std::vector<uint8_t>(size_t(length));
	if (data == nullptr)
	{
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, data->data(), uint32_t(length)) != length)
	{
		delete data;
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	// The old data is replaced only once the new file has been read in full, so a failed read
	// leaves the previous data and position alone.
	delete serial->data;
	serial->data = data;
	serial->position = 0;
	serial->frame_bits = 0;
	return 0;
}

void serial_device_setup(running_device *image, int baud_rate, int num_data_bits, int stop_bit_count,
                         int parity_code)
{
	serial_device_state *serial = get_token(image);
	serial->baud_rate = baud_rate;
	// Values out of range fall back to 8 data bits, 1 stop bit and no parity; mark and space
	// parity count as out of range here. A frame already under way keeps its old format, but its
	// remaining bits go out at the new rate.
	serial->data_bits = (num_data_bits >= 5 && num_data_bits <= 8) ? num_data_bits : 8;
	serial->stop_bits = (stop_bit_count >= 1 && stop_bit_count <= 2) ? stop_bit_count : 1;
	serial->parity = (parity_code >= SERIAL_PARITY_NONE && parity_code <= SERIAL_PARITY_EVEN) ? parity_code
	                                                                                         : SERIAL_PARITY_NONE;
	rearm(serial);
}

void serial_device_set_transmit_state(running_device *image, int state)
{
	get_token(image)->transmit_on = state ? 1 : 0;
}

void serial_device_connect(running_device *image, serial_connection *connection)
{
	serial_connection_link(image->machine, &get_token(image)->connection, connection);
}

void serial_device_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(serial_device_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_SERIAL; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		// The device only sends, so the image is never written.
		case IMAGE_INFO_WRITEABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(serial_device_start); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(serial_device_stop); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(serial_device_reset); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(serial_device_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(serial_device_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Serial port"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Serial port"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/serial.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "txt"); break;
	}
}
