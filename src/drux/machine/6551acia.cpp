// 6551acia.cpp - the MOS 6551 ACIA.
#include "6551acia.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates a serial chip at the level of single bits: a timer runs at 16 times the baud rate, and
// each acia_tick samples the receive line and moves the transmit line on. The CPU side,
// acia_6551_r and acia_6551_w, works on the same acia6551_state in the device's token; a control
// write re-times the timer, a command write changes the lines at once. Bytes pass between the two
// sides in rx_data and tx_data, with STS_RDRF and STS_TDRE as the handshake. acia6551_start has to
// run before the reset, since it allocates the timer that the reset sets.
enum : uint8_t
{
	STS_PE = 0x01, STS_FE = 0x02, STS_OVERRUN = 0x04, STS_RDRF = 0x08,
	STS_TDRE = 0x10, STS_DCD = 0x20, STS_DSR = 0x40, STS_IRQ = 0x80
};

// The 16 rates of the internal generator, in hundredths of a baud.
constexpr uint32_t BAUD_CENTI[16] = { 0,      5000,   7500,   10992,  13458,  15000,  30000,  60000,
	                                  120000, 180000, 240000, 360000, 480000, 720000, 960000, 1920000 };

// Transmission is double buffered: tx_frame holds the frame being shifted out while tx_data can
// hold the next byte, and a clear STS_TDRE marks that byte as waiting.
struct acia6551_state
{
	serial_connection connection;
	serial_receiver   rx;
	uint8_t  status;
	uint8_t  command;
	uint8_t  control;
	uint8_t  rx_data;
	uint8_t  tx_data;
	int32_t  tx_busy;
	uint32_t tx_frame;
	int32_t  tx_bits;
	int32_t  tx_clocks;
	emu_timer *timer;
};

acia6551_state *get_token(running_device *device)
{
	return static_cast<acia6551_state *>(device->token);
}

int data_bits(const acia6551_state *acia)
{
	// Counts down from 8: control 0x60 gives 3 in bits 5-6 and so 5 data bits.
	return 8 - ((acia->control >> 5) & 3);
}

int stop_bits(const acia6551_state *acia)
{
	return (acia->control & 0x80) ? 2 : 1;
}

// Mark and space parity send a fixed bit and check none.
int parity_code(const acia6551_state *acia)
{
	switch (acia->command >> 5)
	{
		case 1:  return SERIAL_PARITY_ODD;
		case 3:  return SERIAL_PARITY_EVEN;
		case 5:  return SERIAL_PARITY_MARK;
		case 7:  return SERIAL_PARITY_SPACE;
		default: return SERIAL_PARITY_NONE;
	}
}

// Echo mode (command bit 4 with the transmitter bits 00): the receiver's
// line goes straight out again.
bool echoing(const acia6551_state *acia)
{
	// The mask spans bits 2 to 4, so bit 4 counts as echo only while both transmitter bits are 0;
	// command 0x15 is not echo.
	return (acia->command & 0x1c) == 0x10;
}

bool enabled(const acia6551_state *acia)
{
	return (acia->command & 0x01) != 0;
}

bool transmitter_on(const acia6551_state *acia)
{
	return enabled(acia) && (acia->command & 0x0c) != 0;
}

// Only raises STS_IRQ and never drops it; the bit goes away on a status read or a device reset. A
// condition that still holds raises it again at the next call.
void update_irq(acia6551_state *acia)
{
	const bool rx_irq = (acia->status & STS_RDRF) && !(acia->command & 0x02);
	const bool tx_irq = (acia->status & STS_TDRE) && (acia->command & 0x0c) == 0x04;
	if (enabled(acia) && (rx_irq || tx_irq))
		acia->status |= STS_IRQ;
}

void set_lines(running_device *device, acia6551_state *acia)
{
	uint32_t state = acia->connection.State & SERIAL_STATE_TX_DATA;
	if (enabled(acia))
		state |= SERIAL_STATE_DTR;
	if ((acia->command & 0x0c) != 0)
		state |= SERIAL_STATE_RTS;
	// Break waits until the frame being sent has ended; pulling the line low earlier would corrupt
	// its bits.
	if ((acia->command & 0x0c) == 0x0c && !acia->tx_busy)
		state &= ~uint32_t(SERIAL_STATE_TX_DATA);   // break
	if (state != acia->connection.State)
	{
		acia->connection.State = state;
		serial_connection_out(device->machine, &acia->connection);
	}
}

void set_tx_line(running_device *device, acia6551_state *acia, int level)
{
	const uint32_t old = acia->connection.State;
	acia->connection.State = level ? (old | SERIAL_STATE_TX_DATA) : (old & ~uint32_t(SERIAL_STATE_TX_DATA));
	if (acia->connection.State != old)
		serial_connection_out(device->machine, &acia->connection);
}

// Moves tx_data into the frame and sets STS_TDRE at once, so the CPU can queue a second byte while
// the first is still going out.
void load_transmitter(acia6551_state *acia)
{
	acia->tx_frame = serial_make_frame(acia->tx_data, data_bits(acia), parity_code(acia), stop_bits(acia),
	                                   &acia->tx_bits);
	acia->tx_busy = 1;
	acia->tx_clocks = 0;
	acia->status |= STS_TDRE;
	update_irq(acia);
}

void update_timer(running_device *device, acia6551_state *acia)
{
	const uint32_t centi = BAUD_CENTI[acia->control & 0x0f];
	// Rate 0 stops the timer, and with it acia_tick, so neither the receiver nor the transmitter
	// moves until another rate is chosen.
	if (centi == 0)
	{
		timer_set_enabled(acia->timer, 0);
		return;
	}
	// the crystal's rates: 1.8432 MHz divided; the clock runs 16 times a bit
	const uint32_t clock = device->clock != 0 ? device->clock : 1843200;
	// Control 0x0e picks 960000, or 9600 baud, which at 1843200 Hz gives 153600 ticks a second;
	// another device clock scales the rates in proportion.
	const double hz = double(centi) / 100.0 * 16.0 * double(clock) / 1843200.0;
	const attotime period = attotime_make(0, attoseconds_t(double(ATTOSECONDS_PER_SECOND) / hz));
	timer_arm(acia->timer, period, 0, period);
}

void acia_tick(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	acia6551_state *acia = get_token(device);
	if (!enabled(acia))
		return;

	// the receiver
	const int level = (acia->connection.input_state & SERIAL_STATE_RX_DATA) ? 1 : 0;
	if (echoing(acia))
		set_tx_line(device, acia, level);
	uint8_t data;
	int errors;
	if (serial_receiver_clock(&acia->rx, level, 16, data_bits(acia), parity_code(acia), &data, &errors))
	{
		// An unread byte wins: the new one is dropped along with its errors, and rx_data, STS_PE
		// and STS_FE still describe the older byte.
		if (acia->status & STS_RDRF)
			acia->status |= STS_OVERRUN;
		else
		{
			acia->rx_data = data;
			acia->status = uint8_t((acia->status & ~(STS_PE | STS_FE)) | STS_RDRF |
			                       ((errors & SERIAL_RX_PARITY_ERROR) ? STS_PE : 0) |
			                       ((errors & SERIAL_RX_FRAMING_ERROR) ? STS_FE : 0));
		}
		update_irq(acia);
	}

	// the transmitter: a bit every 16 clocks
	if (!acia->tx_busy || !transmitter_on(acia))
		return;
	// Clock 0 is the edge at which a new bit goes on the line; the other 15 clocks only hold it.
	if (acia->tx_clocks == 0)
	{
		if (acia->tx_bits == 0)
		{
			// The frame is used up. Busy is cleared first so that the test below can tell whether
			// a waiting byte has started a new frame.
			acia->tx_busy = 0;
			if (!(acia->status & STS_TDRE))
				load_transmitter(acia);
			if (!acia->tx_busy)
			{
				// With nothing waiting the line returns to mark, and set_lines then pulls it low
				// if the command asks for break. tx_clocks stays 0, so a later frame starts on a
				// bit edge.
				set_tx_line(device, acia, 1);
				set_lines(device, acia);
				return;
			}
		}
		set_tx_line(device, acia, acia->tx_frame & 1);
		acia->tx_frame >>= 1;
		acia->tx_bits--;
	}
	acia->tx_clocks = (acia->tx_clocks + 1) & 15;
}

void acia6551_start(running_device *device)
{
	acia6551_state *acia = get_token(device);
	serial_connection_init(device->machine, &acia->connection);
	// An idle line rests at mark; starting from 0 would look like a start bit to the other end.
	acia->connection.State = SERIAL_STATE_TX_DATA;
	acia->timer = timer_alloc(device->machine, acia_tick, device, __FILE__, __LINE__, "acia_tick");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "acia6551->status", &acia->status, 1 },     { "acia6551->command", &acia->command, 1 },
		{ "acia6551->control", &acia->control, 1 },   { "acia6551->rx_data", &acia->rx_data, 1 },
		{ "acia6551->tx_data", &acia->tx_data, 1 },   { "acia6551->tx_busy", &acia->tx_busy, 4 },
		{ "acia6551->tx_frame", &acia->tx_frame, 4 }, { "acia6551->tx_bits", &acia->tx_bits, 4 },
		{ "acia6551->tx_clocks", &acia->tx_clocks, 4 }, { "acia6551->rx.active", &acia->rx.active, 4 },
		{ "acia6551->rx.clocks", &acia->rx.clocks, 4 }, { "acia6551->rx.bit", &acia->rx.bit, 4 },
		{ "acia6551->rx.shift", &acia->rx.shift, 4 },   { "acia6551->State", &acia->connection.State, 4 },
		{ "acia6551->input_state", &acia->connection.input_state, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// a frame is at most 12 bits (start, 8 data, parity, 2 stop) sent 16
	// clocks a bit; the receiver takes up to 10 bits, 16 clocks apart
	running_machine *machine = device->machine;
	state_require_range(machine, acia->tx_bits, 0, 12, "the 6551 ACIA's transmit bit count");
	state_require_range(machine, acia->tx_clocks, 0, 15, "the 6551 ACIA's transmit clock");
	state_require_range(machine, acia->rx.clocks, 0, 16, "the 6551 ACIA's receive clock");
	state_require_range(machine, acia->rx.bit, 0, 10, "the 6551 ACIA's receive bit");
}

// Hardware reset: control 0, command 0x02, transmitter empty.
void acia6551_reset(running_device *device)
{
	acia6551_state *acia = get_token(device);
	acia->control = 0;
	acia->command = 0x02;
	acia->status = STS_TDRE;
	acia->tx_busy = 0;
	acia->rx.active = 0;
	// Control is 0 by now, so this stops the timer until the CPU picks a rate.
	update_timer(device, acia);
	set_tx_line(device, acia, 1);
	set_lines(device, acia);
}

} // anonymous namespace

uint8_t acia_6551_r(running_device *device, uint32_t offset)
{
	acia6551_state *acia = get_token(device);
	uint8_t data;
	switch (offset & 3)
	{
		case 0:
			data = acia->rx_data;
			acia->status &= uint8_t(~(STS_RDRF | STS_OVERRUN | STS_PE | STS_FE));
			break;
		case 1:
		{
			const uint32_t in = acia->connection.input_state;
			// the line carries no carrier detect: DCD reads as detected
			data = uint8_t((acia->status & ~(STS_DCD | STS_DSR)) | ((in & SERIAL_STATE_DSR) ? 0 : STS_DSR));
			// The copy in data was made first, so the CPU still sees the IRQ bit that this read
			// clears.
			acia->status &= uint8_t(~STS_IRQ);
			break;
		}
		case 2:
			data = acia->command;
			break;
		default:
			data = acia->control;
			break;
	}
	logerror("6551 R %04x %02x\n", offset & 3, data);
	return data;
}

void acia_6551_w(running_device *device, uint32_t offset, uint8_t data)
{
	acia6551_state *acia = get_token(device);
	logerror("6551 W %04x %02x\n", offset & 3, data);
	switch (offset & 3)
	{
		case 0:
			acia->tx_data = data;
			acia->status &= uint8_t(~STS_TDRE);
			// An idle transmitter takes the byte at once and STS_TDRE is set again before the
			// write returns; otherwise it stays clear until acia_tick finishes the frame.
			if (!acia->tx_busy)
				load_transmitter(acia);
			break;
		case 1:
			// programmed reset: command bits 0-4 and the overrun flag clear
			acia->command &= 0xe0;
			acia->status &= uint8_t(~STS_OVERRUN);
			set_lines(device, acia);
			break;
		case 2:
			acia->command = data;
			// Leaving echo can strand the line at the last received level; it goes back to mark
			// unless a frame is on its way.
			if (!echoing(acia) && !acia->tx_busy)
				set_tx_line(device, acia, 1);
			set_lines(device, acia);
			update_irq(acia);
			break;
		default:
			acia->control = data;
			update_timer(device, acia);
			break;
	}
}

serial_connection *acia_6551_get_serial_connection(running_device *device)
{
	return &get_token(device)->connection;
}

void acia_6551_connect_to_serial_device(running_device *device, running_device *image)
{
	serial_device_connect(image, &get_token(device)->connection);
}

void acia6551_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(acia6551_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(acia6551_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(acia6551_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6551 ACIA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6551 ACIA"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/6551acia.cpp"); break;
	}
}
