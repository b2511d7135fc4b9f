// ti99_rs232.cpp - the TI-99 RS232/PIO card.
#include "ti99_rs232.h"

#include "drux/image.h"
#include "drux/machine/ti99_peb.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/machine/tms9902.h"
#include "emu/mconfig.h"

#include <cstring>

namespace {

// Models the card as a device that owns two serial controllers, two serial port images and a
// parallel port image, and offers it to the expansion box through four plain functions.
// rs232_start fills the state and publishes it in the global card pointer, which those functions
// use because the box passes them no device. ti99_rs232_plug registers them and does nothing until
// the card has started. Characters sent by a controller go to the port image of the same index,
// and mounting or removing that image drives the controller's input lines. A parallel byte is
// first latched through the DSR window and then moved by the handshake bit.
constexpr int CRU_BASE = 0x1300;
constexpr offs_t ROM_OFFSET = 0x1a800, ROM_LENGTH = 0x1000;

// The device's token, zeroed by rs232_start. The child devices find it through their owner.
struct rs232_card
{
	running_device *uart[2];
	running_device *port[2];
	running_device *pio;
	const uint8_t *rom;

	// The direction bit: 1 makes the window read pio_in_latch instead of pio_out_latch and stops
	// handshakes from writing to the image.
	int pio_input;
	int pio_hsk_out;
	int pio_hsk_in;
	int pio_spare_out;
	int pio_spare_in;
	int pio_flags;        // CRU bits 4-7 in bits 0-3
	uint8_t pio_out_latch;
	uint8_t pio_in_latch;
	int pio_readable;     // the image is a source of bytes
	int pio_writable;     // the image was created here: a sink of bytes
	int pio_output_mode;
};

// The card of the running machine; the box's routines carry no device.
rs232_card *card;

rs232_card *get_token(running_device *device) { return chip_token<rs232_card>(device); }

// The handshake input an attached image leaves the port with.
void pio_attached(rs232_card *c)
{
	// An image that is writable but was not created here is neither source nor sink, so existing
	// contents are not overwritten.
	c->pio_readable = !image_is_writable(c->pio);
	c->pio_writable = image_is_created(c->pio);
	// The program reads 0 here when a sink is waiting in output mode, and 1 otherwise.
	c->pio_hsk_in = (c->pio_output_mode && c->pio_writable) ? 0 : 1;
}

void pio_handshake(rs232_card *c, int v)
{
	// Acts on changes of level, so writing the same value twice cannot send a byte twice.
	if (v == c->pio_hsk_out)
		return;
	// The level is recorded before the image is checked, so edges stay in step even with nothing
	// attached.
	c->pio_hsk_out = v;
	if (c->pio_output_mode)
	{
		if (!c->pio_writable || c->pio_input)
			return;
		// One byte goes out per 1-to-0 change: latch 0x41, set the bit, clear it, and 0x41 is
		// appended. pio_hsk_in drops on the rise and returns to 1 only if the write succeeded, so
		// a failed write leaves the program seeing 0.
		if (v)
			c->pio_hsk_in = 0;
		else if (image_file_write(c->pio, &c->pio_out_latch, 1) == 1)
			c->pio_hsk_in = 1;
		return;
	}
	if (!c->pio_readable)
		return;
	if (v)
		c->pio_hsk_in = 1;
	else
	{
		uint8_t byte;
		if (image_file_read(c->pio, &byte, 1) == 1)
			c->pio_in_latch = byte;
		c->pio_hsk_in = 0;
	}
}

/* ----- the box's routines ----- */

uint8_t card_cru_r(running_machine *, int offset)
{
	if (card == nullptr)
		return 0;
	// CRU bits 0-7 in one byte, bit 0 reading as 0. With pio_hsk_in 1 and pio_flags 5 the result
	// is 0x54.
	if (offset == 0)
		return uint8_t((card->pio_input << 1) | (card->pio_hsk_in << 2) | (card->pio_spare_in << 3) |
		               (card->pio_flags << 4));
	// Each controller has 32 CRU bits, which is four read offsets: 4-7 for the first and 8-11 for
	// the second. Offset 9 is byte 1 of the second.
	if (offset >= 4 && offset < 12)
		return tms9902_cru_r(card->uart[(offset - 4) >> 2], offs_t(offset & 3));
	return 0;
}

void card_cru_w(running_machine *, int offset, int data)
{
	if (card == nullptr)
		return;
	const int v = data & 1;
	// Writes count single bits, so the same areas are 32-63 and 64-95 here; offset 70 belongs to
	// the second controller.
	if (offset >= 32 && offset < 96)
	{
		tms9902_cru_w(card->uart[(offset - 32) >> 5], offs_t(offset), uint8_t(v));
		return;
	}
	switch (offset)
	{
		case 1: card->pio_input = v; break;
		case 2: pio_handshake(card, v); break;
		case 3: card->pio_spare_out = v; break;
		case 4: case 5: case 6: case 7:
			// Bit 6 of the card changes bit 2 of pio_flags and leaves the others alone.
			card->pio_flags = v ? (card->pio_flags | 1 << (offset - 4)) : (card->pio_flags & ~(1 << (offset - 4)));
			break;
		default: break;   // 0 is the box's card select
	}
}

uint8_t card_mem_r(running_machine *, int offset)
{
	if (card == nullptr)
		return 0;
	// The ROM pointer stays null when the region is absent or too short, and the ROM half then
	// reads as 0.
	if (offset < 0x1000)
		return card->rom != nullptr ? card->rom[offset] : 0;
	return card->pio_input ? card->pio_in_latch : card->pio_out_latch;
}

void card_mem_w(running_machine *, int offset, uint8_t data)
{
	// Nothing reaches the image yet; the handshake sends what the latch holds at that moment.
	// Writes to the ROM half are ignored.
	if (card != nullptr && offset >= 0x1000)
		card->pio_out_latch = data;
}

const ti99_peb_card_handlers rs232_handlers = { card_cru_r, card_cru_w, card_mem_r, card_mem_w };

/* ----- the controllers ----- */

int uart_index(rs232_card *c, running_device *uart) { return uart == c->uart[1] ? 1 : 0; }

void uart_int(running_device *uart, int state)
{
	rs232_card *c = get_token(uart->owner);
	// Both controllers share INTA under separate bits, so one can drop its request while the other
	// still holds the line.
	ti99_peb_set_ila_bit(uart->machine, uart_index(c, uart) == 0 ? 7 : 6, state);
}

void uart_xmit(running_device *uart, int data)
{
	rs232_card *c = get_token(uart->owner);
	running_device *port = c->port[uart_index(c, uart)];
	// With no image mounted the character is dropped.
	if (port == nullptr || !image_is_mounted(port))
		return;
	const uint8_t byte = uint8_t(data);
	image_file_write(port, &byte, 1);
}

const tms9902_interface uart_interface = { 3000000.0, uart_int, nullptr, nullptr, uart_xmit };

/* ----- the port images ----- */

void port_lines(running_device *port, int state)
{
	rs232_card *c = get_token(port->owner);
	// Pairs port and controller by index; a port other than port1 counts as the first.
	running_device *uart = c->uart[port == c->port[1] ? 1 : 0];
	tms9902_set_cts(uart, state);
	tms9902_set_dsr(uart, state);
}

int port_load(running_device *port)
{
	port_lines(port, 1);
	return 0;
}

void port_unload(running_device *port) { port_lines(port, 0); }

int pio_load(running_device *pio)
{
	pio_attached(get_token(pio->owner));
	return 0;
}

void pio_unload(running_device *pio)
{
	rs232_card *c = get_token(pio->owner);
	// With no sink left, handshakes write nothing, and pio_hsk_in rests at 1 until an image is
	// attached or the card is reset.
	c->pio_writable = 0;
	c->pio_spare_in = 0;
	c->pio_hsk_in = 1;
}

// The ports keep their state in the card's token, so there is nothing to set up.
void port_start(running_device *) {}

// The answers common to serial and parallel ports, which differ in type and name. The two public
// routines handle load and unload themselves and pass the rest here.
void image_info(uint32_t state, deviceinfo *info, int type, const char *name)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = type; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(port_start); break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, name); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, name); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ti99_rs232.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, ""); break;
	}
}

/* ----- the card ----- */

MCONFIG_START(ti99_rs232_devices)
	MCONFIG_DEVICE_ADD("tms9902_0", TMS9902, 3000000)
	MCONFIG_DEVICE_CONFIG(uart_interface)
	MCONFIG_DEVICE_ADD("tms9902_1", TMS9902, 3000000)
	MCONFIG_DEVICE_CONFIG(uart_interface)
	MCONFIG_DEVICE_ADD("port0", ti99_rs232_port_get_info, 0)
	MCONFIG_DEVICE_ADD("port1", ti99_rs232_port_get_info, 0)
	MCONFIG_DEVICE_ADD("pio", ti99_pio_port_get_info, 0)
MCONFIG_END

void rs232_start(running_device *device)
{
	rs232_card *c = get_token(device);
	std::memset(static_cast<void *>(c), 0, sizeof(*c));
	for (int i = 0; i < 2; i++)
	{
		c->uart[i] = device_find_subdevice(device, i == 0 ? "tms9902_0" : "tms9902_1");
		c->port[i] = device_find_subdevice(device, i == 0 ? "port0" : "port1");
	}
	c->pio = device_find_subdevice(device, "pio");
	uint8_t *dsr = memory_region_base(device->machine, "dsr");
	// The whole ROM must fit in the region, since card_mem_r indexes it without a further check.
	if (dsr != nullptr && memory_region_size(device->machine, "dsr") >= ROM_OFFSET + ROM_LENGTH)
		c->rom = dsr + ROM_OFFSET;
	c->pio_output_mode = 1;
	c->pio_hsk_in = 0;
	// From here on the box's functions work on this card; a card started later takes its place.
	card = c;
}

// The latches and lines are cleared, the port in output mode; an image
// already on the PIO stays its source or sink.
void rs232_reset(running_device *device)
{
	rs232_card *c = get_token(device);
	c->pio_input = c->pio_hsk_out = c->pio_spare_out = c->pio_spare_in = c->pio_flags = 0;
	c->pio_out_latch = c->pio_in_latch = 0;
	c->pio_readable = c->pio_writable = c->pio_hsk_in = 0;
	c->pio_output_mode = 1;
	// The flags were just cleared, so they are worked out again from an image that is already
	// mounted.
	if (c->pio != nullptr && image_is_mounted(c->pio))
		pio_attached(c);
}

void rs232_stop(running_device *device)
{
	// Leaves the pointer alone if another card has taken it. Once it is null, the registered
	// functions return 0 and ignore writes.
	if (card == get_token(device))
		card = nullptr;
}

} // anonymous namespace

void ti99_rs232_port_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_LOAD:   info->f = reinterpret_cast<genf>(port_load); break;
		case IMAGE_INFO_UNLOAD: info->f = reinterpret_cast<genf>(port_unload); break;
		default:                image_info(state, info, IO_SERIAL, "TI99 RS232 port"); break;
	}
}

void ti99_pio_port_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_LOAD:   info->f = reinterpret_cast<genf>(pio_load); break;
		case IMAGE_INFO_UNLOAD: info->f = reinterpret_cast<genf>(pio_unload); break;
		default:                image_info(state, info, IO_PARALLEL, "TI99 PIO port"); break;
	}
}

void ti99_rs232_plug(running_machine *)
{
	if (card != nullptr)
		ti99_peb_set_card_handlers(CRU_BASE, &rs232_handlers);
}

void ti99_rs232_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(rs232_card); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// Adds the child devices that rs232_start looks up by tag.
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(ti99_rs232_devices); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rs232_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(rs232_reset); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(rs232_stop); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TI99 RS232 card"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TI99 RS232 card"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ti99_rs232.cpp"); break;
	}
}
