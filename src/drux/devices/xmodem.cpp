// xmodem.cpp - the XModem serial transfer device.
#include "xmodem.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>

namespace {

// Moves an image file to or from the emulated machine in numbered 128-byte blocks, one serial byte
// at a time. While idle it sends a periodic NAK to invite a sender; a NAK from the machine starts
// sending the image, and a SOH starts receiving into it. Bytes from the machine drive the state
// changes through xmodem_receive_byte, while xmodem_byte_transmitted feeds out the rest of a block
// after its first byte. Both directions share one block buffer, position and block counter.
enum : uint8_t { SOH = 0x01, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18 };

enum : uint8_t { XMODEM_NOIMAGE = 0, XMODEM_IDLE = 1, XMODEM_SENDING = 2, XMODEM_RECEIVING = 3 };

struct xmodem_state
{
	uint8_t  block[132];   // SOH, number, 255 - number, 128 data bytes, checksum
	uint32_t id;           // sending: number of the block in block; receiving: blocks stored
	uint16_t pos;          // next byte to send, or bytes received
	uint8_t  state;
	running_device *      image;
	emu_timer *           nak_timer;
	running_machine *     machine;
	const xmodem_config * conf;
};

xmodem_state *get_token(running_device *device)
{
	return static_cast<xmodem_state *>(device->token);
}

void xmodem_send_byte(xmodem_state *x, uint8_t data)
{
	if (x->conf != nullptr && x->conf->send != nullptr)
		x->conf->send(x->machine, data);
}

uint8_t xmodem_checksum(const uint8_t *data)
{
	uint8_t s = 0;
	for (int i = 0; i < 128; i++)
		s = uint8_t(s + data[i]);
	return s;
}

void xmodem_to_idle(xmodem_state *x)
{
	x->state = XMODEM_IDLE;
	x->id = 0;
	x->pos = 0;
	// Arming again restarts the two-second period, so the first NAK comes two seconds after the
	// device becomes idle. The timer keeps running during transfers, where its callback does
	// nothing.
	timer_arm(x->nak_timer, attotime_make(2, 0), 0, attotime_make(2, 0));
}

TIMER_CALLBACK(xmodem_nak_cb)
{
	xmodem_state *x = static_cast<xmodem_state *>(ptr);
	if (x->state == XMODEM_IDLE)
		xmodem_send_byte(x, NAK);
}

int xmodem_make_block(xmodem_state *x)
{
	if (x->image == nullptr)
		return -1;
	// Clearing first pads a short last block with zeros: of a 200-byte image, block 2 holds 72
	// bytes and 56 zeros. Block numbers start at 1, so block 2 is read from offset 128.
	std::memset(x->block + 3, 0, 128);
	if (image_file_seek(x->image, int64_t(x->id - 1) * 128, SEEK_SET) != 0)
		return -1;
	if (image_file_read(x->image, x->block + 3, 128) == 0)
		return -1;
	x->block[0] = SOH;
	x->block[1] = uint8_t(x->id);
	// The complement of the low byte equals 255 minus it: block 5 is sent as 5 and 250.
	x->block[2] = uint8_t(~x->id);
	x->block[131] = xmodem_checksum(x->block + 3);
	return 0;
}

void xmodem_send_block_start(xmodem_state *x)
{
	// The position is set before the byte goes out, so a send callback that reports the byte as
	// transmitted at once continues with byte 1.
	x->pos = 1;
	xmodem_send_byte(x, x->block[0]);
}

bool xmodem_block_is_good(xmodem_state *x)
{
	const uint8_t *b = x->block;
	// The write comes last, so a block that fails an earlier test leaves the file alone. Only the
	// block after the last one stored is accepted, compared modulo 256: after 255 blocks the
	// number expected is 0.
	return x->image != nullptr && image_is_writable(x->image) && b[0] == SOH && b[1] == uint8_t(255 - b[2])
	    && b[131] == xmodem_checksum(b + 3) && b[1] == uint8_t(x->id + 1)
	    && image_file_seek(x->image, int64_t(x->id) * 128, SEEK_SET) == 0
	    && image_file_write(x->image, b + 3, 128) == 128;
}

void xmodem_start(running_device *device)
{
	xmodem_state *x = get_token(device);
	x->state = XMODEM_NOIMAGE;
	x->image = nullptr;
	x->conf = static_cast<const xmodem_config *>(device->baseconfig->static_config);
	x->machine = device->machine;
	x->nak_timer = timer_alloc(device->machine, xmodem_nak_cb, x, __FILE__, __LINE__, "xmodem_nak_cb");
}

void xmodem_device_reset(running_device *device)
{
	xmodem_state *x = get_token(device);
	// Without an image the device must stay in its no-image state, where it ignores received bytes
	// and sends no NAK.
	if (x->state != XMODEM_NOIMAGE)
		xmodem_to_idle(x);
}

int xmodem_load(running_device *device)
{
	xmodem_state *x = get_token(device);
	x->image = device;
	xmodem_to_idle(x);
	return 0;
}

int xmodem_create(running_device *device, int, option_resolution *)
{
	return xmodem_load(device);
}

void xmodem_unload(running_device *device)
{
	xmodem_state *x = get_token(device);
	x->state = XMODEM_NOIMAGE;
	x->image = nullptr;
}

} // anonymous namespace

void xmodem_receive_byte(running_device *device, uint8_t data)
{
	xmodem_state *x = get_token(device);
	switch (x->state)
	{
		case XMODEM_IDLE:
			if (data == NAK)
			{
				x->id = 1;
				if (xmodem_make_block(x) != 0)
				{
					xmodem_send_byte(x, NAK);
					xmodem_to_idle(x);
				}
				else
				{
					x->state = XMODEM_SENDING;
					xmodem_send_block_start(x);
				}
			}
			else if (data == SOH)
			{
				x->state = XMODEM_RECEIVING;
				x->block[0] = SOH;
				x->pos = 1;
				x->id = 0;
			}
			break;

		case XMODEM_SENDING:
			if (data == ACK)
			{
				x->id++;
				if (xmodem_make_block(x) != 0)
				{
					// There is no further block to read, so the transfer is over. Being idle
					// already, the device ignores the ACK that answers the EOT.
					xmodem_to_idle(x);
					xmodem_send_byte(x, EOT);
				}
				else
					xmodem_send_block_start(x);
			}
			else if (data == NAK)
				xmodem_send_block_start(x);
			else
			{
				xmodem_to_idle(x);
				xmodem_send_byte(x, CAN);
			}
			break;

		case XMODEM_RECEIVING:
			// The position is below 132 here, because a full block sets it back to 0. An EOT
			// counts as the end only as the first byte of a block; later it is ordinary data.
			x->block[x->pos++] = data;
			if (x->pos == 1 && data == EOT)
			{
				xmodem_to_idle(x);
				xmodem_send_byte(x, ACK);
			}
			else if (x->pos == 132)
			{
				x->pos = 0;
				if (xmodem_block_is_good(x))
				{
					x->id++;
					xmodem_send_byte(x, ACK);
				}
				else
					xmodem_send_byte(x, NAK);
			}
			break;

		default:
			break;
	}
}

void xmodem_byte_transmitted(running_device *device)
{
	xmodem_state *x = get_token(device);
	// After the checksum the position is 132 and nothing more goes out until the machine answers
	// with ACK or NAK.
	if (x->state == XMODEM_SENDING && x->pos <= 131)
		xmodem_send_byte(x, x->block[x->pos++]);
}

void xmodem_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(xmodem_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_SERIAL; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(xmodem_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(xmodem_device_reset); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(xmodem_load); break;
		case IMAGE_INFO_CREATE:               info->f = reinterpret_cast<genf>(xmodem_create); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(xmodem_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "xmodem"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "serial protocol"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/xmodem.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, ""); break;
		case IMAGE_INFO_INSTANCE_NAME:        std::strcpy(info->s, "xmodem"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME:  std::strcpy(info->s, "x"); break;
	}
}
