// msm8251.cpp - the MSM8251 USART.
#include "msm8251.h"

#include "emu/state.h"

#include <cstring>

namespace {

// Emulates the serial chip one clock call at a time: control writes set the frame format or drive
// the modem lines, data writes fill the transmit buffer, and the two clock functions move bits
// between the line and the registers. The status byte in the per-device state is the hub: the
// data, control and clock functions change it, and update_outputs turns it into pin levels and
// callbacks. After a reset the first control write is taken as the mode word, and both clocks do
// nothing until a command enables them.
enum : uint8_t
{
	STS_TXRDY = 0x01, STS_RXRDY = 0x02, STS_TXEMPTY = 0x04, STS_PE = 0x08,
	STS_OE = 0x10, STS_FE = 0x20, STS_SYNDET = 0x40, STS_DSR = 0x80
};

enum : uint8_t
{
	CMD_TXEN = 0x01, CMD_DTR = 0x02, CMD_RXE = 0x04, CMD_SBRK = 0x08,
	CMD_ER = 0x10, CMD_RTS = 0x20, CMD_IR = 0x40, CMD_EH = 0x80
};

struct msm8251_state
{
	const msm8251_interface *intf;
	serial_connection connection;
	uint8_t  status;
	// Bits 0-1 pick the baud factor, 2-3 the character length, 4-5 the parity and 6-7 the stop
	// bits. For example 0x4E means 16 clocks a bit, 8 data bits, no parity and 1 stop bit, a frame
	// of 10 bits.
	uint8_t  mode_byte;
	uint8_t  command;
	uint8_t  flags;            // bit 0: the next control write is a mode word
	uint8_t  sync_bytes;       // sync characters still expected after a synchronous mode word
	uint8_t  data;             // received character
	uint8_t  tx_buffer;        // written, not yet in the shift register
	int32_t  tx_busy;          // a character is being shifted out
	uint32_t tx_frame;
	int32_t  tx_bits;
	int32_t  tx_clocks;        // clock cycles into the current bit
	serial_receiver rx;
	int32_t  tx_ready_out, tx_empty_out, rx_ready_out;
};

msm8251_state *get_token(running_device *device)
{
	return static_cast<msm8251_state *>(device->token);
}

int baud_factor(const msm8251_state *uart)
{
	switch (uart->mode_byte & 3)
	{
		case 2:  return 16;
		case 3:  return 64;
		default: return 1;
	}
}

int char_bits(const msm8251_state *uart)
{
	return 5 + ((uart->mode_byte >> 2) & 3);
}

bool parity_enabled(const msm8251_state *uart)
{
	return (uart->mode_byte & 0x10) != 0;
}

bool even_parity(const msm8251_state *uart)
{
	return (uart->mode_byte & 0x20) != 0;
}

int parity_code(const msm8251_state *uart)
{
	if (!parity_enabled(uart))
		return SERIAL_PARITY_NONE;
	return even_parity(uart) ? SERIAL_PARITY_EVEN : SERIAL_PARITY_ODD;
}

int stop_bits(const msm8251_state *uart)
{
	return ((uart->mode_byte >> 6) & 3) == 3 ? 2 : 1;   // 1.5 stop bits sent as 1
}

// Calls back just for pins whose level changed, so callers can run it after a status or command
// change without repeating a report. CTS is sampled here.
void update_outputs(running_device *device, msm8251_state *uart)
{
	// the TxRDY pin also needs CTS and TxEN
	const int cts = (uart->connection.input_state & SERIAL_STATE_CTS) != 0;
	const int tx_ready = (uart->status & STS_TXRDY) && cts && (uart->command & CMD_TXEN);
	const int tx_empty = (uart->status & STS_TXEMPTY) ? 1 : 0;
	const int rx_ready = (uart->status & STS_RXRDY) ? 1 : 0;
	const msm8251_interface *intf = uart->intf;
	if (tx_ready != uart->tx_ready_out)
	{
		uart->tx_ready_out = tx_ready;
		if (intf != nullptr && intf->tx_ready_callback != nullptr)
			intf->tx_ready_callback(device, tx_ready);
	}
	if (tx_empty != uart->tx_empty_out)
	{
		uart->tx_empty_out = tx_empty;
		if (intf != nullptr && intf->tx_empty_callback != nullptr)
			intf->tx_empty_callback(device, tx_empty);
	}
	if (rx_ready != uart->rx_ready_out)
	{
		uart->rx_ready_out = rx_ready;
		if (intf != nullptr && intf->rx_ready_callback != nullptr)
			intf->rx_ready_callback(device, rx_ready);
	}
}

// Clears first and then sets, so a bit in both masks ends up set. The connection is notified when
// the word really changed.
void set_lines(running_device *device, msm8251_state *uart, uint32_t set, uint32_t clear)
{
	const uint32_t old = uart->connection.State;
	uart->connection.State = (old & ~clear) | set;
	if (uart->connection.State != old)
		serial_connection_out(device->machine, &uart->connection);
}

void set_tx_line(running_device *device, msm8251_state *uart, int level)
{
	if (level)
		set_lines(device, uart, SERIAL_STATE_TX_DATA, 0);
	else
		set_lines(device, uart, 0, SERIAL_STATE_TX_DATA);
}

// Serves both the device reset and the command word's internal reset. It drops a frame in
// progress, leaves the line idle high with RTS and DTR off, and returns the status to 0x05 (TxRDY
// and TxEMPTY), which also clears the error bits. mode_byte keeps its value, but flags makes the
// next control write replace it.
void internal_reset(running_device *device, msm8251_state *uart)
{
	uart->flags = 1;
	uart->sync_bytes = 0;
	uart->command = 0;
	uart->status = STS_TXRDY | STS_TXEMPTY;
	uart->tx_busy = 0;
	uart->tx_bits = 0;
	uart->rx.active = 0;
	set_lines(device, uart, SERIAL_STATE_TX_DATA, SERIAL_STATE_RTS | SERIAL_STATE_DTR);
	update_outputs(device, uart);
}

// Moves the buffered character into the shift register.
void load_transmitter(msm8251_state *uart)
{
	const int parity = parity_code(uart);
	int32_t n = 0;
	const uint32_t frame = serial_make_frame(uart->tx_buffer, char_bits(uart), parity, stop_bits(uart), &n);
	uart->tx_frame = frame;
	uart->tx_bits = n;
	uart->tx_busy = 1;
	uart->tx_clocks = 0;
	// The buffer is free once its character is in the shift register, so TxRDY comes back while
	// TxEMPTY stays off until the frame has gone out.
	uart->status |= STS_TXRDY;
	uart->status &= uint8_t(~STS_TXEMPTY);
}

void serial_in(running_machine *, int, uint32_t)
{
	// the USART samples its receive line on its clock; modem lines are read when used
}

void msm8251_start(running_device *device)
{
	msm8251_state *uart = get_token(device);
	uart->intf = static_cast<const msm8251_interface *>(device->baseconfig->static_config);
	serial_connection_init(device->machine, &uart->connection);
	serial_connection_set_in_callback(device->machine, &uart->connection, serial_in);
	uart->connection.State = SERIAL_STATE_TX_DATA;
	// No real level is -1, so the first update_outputs reports all three pins to the callbacks.
	uart->tx_ready_out = uart->tx_empty_out = uart->rx_ready_out = -1;

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "msm8251->status", &uart->status, 1 },       { "msm8251->mode_byte", &uart->mode_byte, 1 },
		{ "msm8251->command", &uart->command, 1 },     { "msm8251->flags", &uart->flags, 1 },
		{ "msm8251->sync_bytes", &uart->sync_bytes, 1 }, { "msm8251->data", &uart->data, 1 },
		{ "msm8251->tx_buffer", &uart->tx_buffer, 1 }, { "msm8251->tx_busy", &uart->tx_busy, 4 },
		{ "msm8251->tx_frame", &uart->tx_frame, 4 },   { "msm8251->tx_bits", &uart->tx_bits, 4 },
		{ "msm8251->tx_clocks", &uart->tx_clocks, 4 }, { "msm8251->rx.active", &uart->rx.active, 4 },
		{ "msm8251->rx.clocks", &uart->rx.clocks, 4 }, { "msm8251->rx.bit", &uart->rx.bit, 4 },
		{ "msm8251->rx.shift", &uart->rx.shift, 4 },   { "msm8251->State", &uart->connection.State, 4 },
		{ "msm8251->input_state", &uart->connection.input_state, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// a frame has at most 12 bits (start, 8 data, parity, 2 stop), a bit at most 64 clocks;
	// the received bit is a shift count
	running_machine *machine = device->machine;
	state_require_range(machine, uart->tx_bits, 0, 12, "the msm8251's transmit bit count");
	state_require_index(machine, uart->tx_clocks, 64, "the msm8251's transmit clock");
	state_require_range(machine, uart->rx.clocks, 0, 64, "the msm8251's receive clock");
	state_require_range(machine, uart->rx.bit, 0, 10, "the msm8251's receive bit");
}

void msm8251_reset(running_device *device)
{
	internal_reset(device, get_token(device));
}

} // anonymous namespace

// Reading drops RxRDY, which keeps the next character from counting as an overrun; the data itself
// stays, so a second read returns the same character.
uint8_t msm8251_data_r(running_device *device, uint32_t)
{
	msm8251_state *uart = get_token(device);
	uart->status &= uint8_t(~STS_RXRDY);
	update_outputs(device, uart);
	return uart->data;
}

void msm8251_data_w(running_device *device, uint32_t, uint8_t data)
{
	msm8251_state *uart = get_token(device);
	uart->tx_buffer = data;
	// Both bits drop first. When the shift register is idle, load_transmitter takes the character
	// at once and sets TxRDY again, so a second character can be written while the first is
	// shifted out.
	uart->status &= uint8_t(~(STS_TXRDY | STS_TXEMPTY));
	if (!uart->tx_busy)
		load_transmitter(uart);
	update_outputs(device, uart);
}

uint8_t msm8251_status_r(running_device *device, uint32_t)
{
	msm8251_state *uart = get_token(device);
	uint8_t status = uart->status & uint8_t(~STS_DSR);
	if (uart->connection.input_state & SERIAL_STATE_DSR)
		status |= STS_DSR;
	return status;
}

void msm8251_control_w(running_device *device, uint32_t, uint8_t data)
{
	msm8251_state *uart = get_token(device);
	if (uart->flags & 1)
	{
		// the mode word; a synchronous one (baud bits 00) is followed by one
		// or two sync characters
		uart->mode_byte = data;
		uart->flags = 0;
		// Until these are counted down, further control writes are swallowed as sync characters,
		// not taken as commands.
		if ((data & 3) == 0)
			uart->sync_bytes = (data & 0x80) ? 1 : 2;
		return;
	}
	if (uart->sync_bytes != 0)
	{
		uart->sync_bytes--;
		return;
	}
	// Internal reset wins over the other bits of the same word: none of them takes effect, and the
	// next write is a mode word.
	if (data & CMD_IR)
	{
		internal_reset(device, uart);
		return;
	}
	uart->command = data;
	if (data & CMD_ER)
		uart->status &= uint8_t(~(STS_PE | STS_OE | STS_FE));
	uint32_t set = 0, clear = 0;
	((data & CMD_DTR) ? set : clear) |= SERIAL_STATE_DTR;
	((data & CMD_RTS) ? set : clear) |= SERIAL_STATE_RTS;
	set_lines(device, uart, set, clear);
	// Break holds the line low. When it ends during a frame, the line is left for the transmit
	// clock to drive at the next bit; otherwise it returns to idle here.
	if (data & CMD_SBRK)
		set_tx_line(device, uart, 0);
	else if (!uart->tx_busy)
		set_tx_line(device, uart, 1);
	update_outputs(device, uart);
}

// Advances by one TxC cycle. With TxEN off nothing moves, so a frame in progress is held and goes
// on from the same bit once a command enables it again. A 10-bit frame at factor 16 takes 160
// calls, and the 161st puts the first bit of the next frame on the line if a character is waiting.
void msm8251_transmit_clock(running_device *device)
{
	msm8251_state *uart = get_token(device);
	if (!uart->tx_busy || !(uart->command & CMD_TXEN))
		return;
	// a bit goes on the line at the start of its period of factor clocks
	if (uart->tx_clocks == 0)
	{
		if (uart->tx_bits == 0)
		{
			// the frame is out: the next character, or the line idles
			uart->tx_busy = 0;
			// TxRDY off means tx_buffer still holds an unsent character; loading it here lets its
			// first bit go out in this same call, with no gap between frames.
			if (!(uart->status & STS_TXRDY))
				load_transmitter(uart);
			else
				uart->status |= STS_TXEMPTY;
			update_outputs(device, uart);
			if (!uart->tx_busy)
			{
				if (!(uart->command & CMD_SBRK))
					set_tx_line(device, uart, 1);
				return;
			}
		}
		// During a break the frame still shifts and counts down, though its bits don't reach the
		// line.
		if (!(uart->command & CMD_SBRK))
			set_tx_line(device, uart, uart->tx_frame & 1);
		uart->tx_frame >>= 1;
		uart->tx_bits--;
	}
	uart->tx_clocks = (uart->tx_clocks + 1) % baud_factor(uart);
}

// Samples the line once per RxC cycle and lets the receiver assemble a character in the mode's
// format. Nothing is delivered until serial_receiver_clock reports a complete one.
void msm8251_receive_clock(running_device *device)
{
	msm8251_state *uart = get_token(device);
	if (!(uart->command & CMD_RXE))
		return;
	const int level = (uart->connection.input_state & SERIAL_STATE_RX_DATA) ? 1 : 0;
	const int parity = parity_code(uart);
	uint8_t data;
	int errors;
	if (!serial_receiver_clock(&uart->rx, level, baud_factor(uart), char_bits(uart), parity, &data, &errors))
		return;
	// Error bits stay in the status until a command with the error reset bit, or a reset, clears
	// them.
	if (errors & SERIAL_RX_PARITY_ERROR)
		uart->status |= STS_PE;
	if (errors & SERIAL_RX_FRAMING_ERROR)
		uart->status |= STS_FE;
	msm8251_receive_character(device, data);
}

void msm8251_receive_character(running_device *device, uint8_t ch)
{
	msm8251_state *uart = get_token(device);
	if (uart->status & STS_RXRDY)
		uart->status |= STS_OE;
	uart->data = ch;
	uart->status |= STS_RXRDY;
	update_outputs(device, uart);
}

serial_connection *msm8251_get_serial_connection(running_device *device)
{
	return &get_token(device)->connection;
}

void msm8251_connect(running_device *device, serial_connection *connection)
{
	serial_connection_link(device->machine, &get_token(device)->connection, connection);
}

void msm8251_connect_to_serial_device(running_device *device, running_device *image)
{
	serial_device_connect(image, &get_token(device)->connection);
}

void msm8251_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(msm8251_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(msm8251_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(msm8251_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MSM8251"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MSM8251"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/msm8251.cpp"); break;
	}
}
