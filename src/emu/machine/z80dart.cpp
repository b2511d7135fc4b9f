// z80dart.cpp - the Z80 DART.
#include "z80dart.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "z80chip.h"

#include <cstring>

namespace {

// The enumerators name channel A's three sources. request() and clear_request() add channel index
// * 3 to reach channel B's, so both channels must keep the same order of sources.
enum { INT_RX = Z80SERIAL_A_RX, INT_TX = Z80SERIAL_A_TX, INT_EXT = Z80SERIAL_A_EXT, INT_COUNT = Z80SERIAL_SOURCES };

// RR0 is put together afresh at each control read, while the RR1 bits are held in channel_t::rr1,
// where the error bits stay set until an error reset or a channel reset.
enum : uint8_t
{
	RR0_RX_AVAILABLE = 0x01, RR0_INT_PENDING = 0x02, RR0_TX_EMPTY = 0x04, RR0_DCD = 0x08, RR0_RI = 0x10,
	RR0_CTS = 0x20, RR0_BREAK = 0x80,
	RR1_ALL_SENT = 0x01, RR1_PARITY = 0x10, RR1_OVERRUN = 0x20, RR1_FRAMING = 0x40
};

struct dart_t;

// One serial channel. A written character waits in tx_data, moves as a whole frame into tx_shift
// and leaves a bit at a time through tx_bit(). Incoming bits gather in rx_shift through rx_bit()
// and end up in the FIFO. Both bit routines are driven either by clock_input() or by the timers.
struct channel_t
{
	// Set once in dart_start(). The timer callbacks get only a channel pointer and reach the
	// shared interrupt state through this.
	dart_t *                  dart;
	devcb_resolved_read_line  rxd;
	devcb_resolved_write_line txd, dtr, rts, wrdy;
	// Armed only when the interface gives a rate for this clock. Otherwise bits are paced by edges
	// on the clock pins.
	emu_timer *               rx_timer;
	emu_timer *               tx_timer;
	uint8_t                   index;
	// saved
	uint8_t                   wr[6];
	uint8_t                   rr1;
	// fifo[0] is the oldest character. read_data() shifts the others down, so fifo_count is also
	// the index of the next free slot.
	uint8_t                   fifo[3];
	uint8_t                   fifo_count;
	uint8_t                   tx_data, tx_full;
	uint16_t                  tx_shift;       // frame bits still to go, bit 0 first
	uint8_t                   tx_bits;        // 0: idle
	// Data bits from bit 0 up, with the parity bit just above them when parity is on.
	uint16_t                  rx_shift;
	uint8_t                   rx_bits;        // bits of the frame taken, 0: hunting a start bit
	// Clock edges seen since the last bit, compared with the clock-mode divisor in clock_edge().
	uint8_t                   rx_edges, tx_edges;
	uint8_t                   rx_clock, tx_clock;   // input levels
	uint8_t                   dcd, cts, ri;      // pin levels, active low
	// 1 while the next character counts as the first one for receive interrupt mode 1. Set by a
	// channel reset or command 4.
	uint8_t                   first_char;
	uint8_t                   wrdy_out;          // pin level, active low
};

// The chip as a whole: two channels that share one interrupt output and one set of source states.
struct dart_t
{
	devcb_resolved_write_line intr;
	running_device *          device;
	channel_t                 channel[2];
	// saved
	uint8_t                   int_state[INT_COUNT];
	// The level last sent to intr, kept so that the callback runs only on a change.
	uint8_t                   int_out;
};

dart_t *get_token(running_device *device) { return chip_token<dart_t>(device); }

/* ----- interrupts ----- */

void update_int(dart_t *dart)
{
	// The output is worked out from the states of both channels together, so every routine that
	// changes int_state has to call this afterwards.
	const uint8_t level = (z80chip_irq_state(dart->int_state, INT_COUNT) & DAISY_PENDING) != 0;
	if (level != dart->int_out)
	{
		dart->int_out = level;
		devcb_call_write_line(&dart->intr, level);
	}
}

void request(channel_t *c, int source)
{
	c->dart->int_state[c->index * 3 + source] |= DAISY_PENDING;
	update_int(c->dart);
}

// Drops only the pending bit, so a source already being serviced keeps its other state bits.
void clear_request(channel_t *c, int source)
{
	c->dart->int_state[c->index * 3 + source] &= uint8_t(~DAISY_PENDING);
	update_int(c->dart);
}

uint8_t vector_of(const dart_t *dart, int source)
{
	// The vector and the status-affects-vector bit are both taken from channel B, even when the
	// source belongs to channel A.
	const channel_t &b = dart->channel[1];
	return z80chip_serial_vector(b.wr[2], (b.wr[1] & 0x04) != 0, source);
}

// Wait/ready: active (low) while the receiver has a character or the
// transmit buffer is empty, as WR1 bit 5 chooses.
void update_wrdy(channel_t *c)
{
	// 1 is inactive and is also the level while WR1 bit 7 is clear. The two conditions below are
	// written so that they give 1 for an empty FIFO or a full transmit buffer.
	uint8_t level = 1;
	if (c->wr[1] & 0x80)
		level = (c->wr[1] & 0x20) ? c->fifo_count == 0 : c->tx_full;
	if (level != c->wrdy_out)
	{
		c->wrdy_out = level;
		devcb_call_write_line(&c->wrdy, level);
	}
}

/* ----- framing ----- */

// Bits of a character for WR3 bits 7-6 or WR5 bits 6-5.
int char_bits(uint8_t code)
{
	// The codes are not in order of size: 1 means seven bits and 2 means six.
	static const uint8_t bits[4] = { 5, 7, 6, 8 };
	return bits[code & 3];
}

// Gives the parity bit to send or expect. For 0x41 in seven bits there are two ones, so even
// parity gives 0 and odd parity gives 1.
int parity_of(uint8_t data, int bits, bool even)
{
	int ones = 0;
	for (int i = 0; i < bits; i++)
		ones += (data >> i) & 1;
	return (ones & 1) ^ (even ? 0 : 1);
}

// With auto enables on (WR3 bit 5) the active low DCD pin must also be 0.
bool rx_enabled(const channel_t *c) { return (c->wr[3] & 0x01) && (!(c->wr[3] & 0x20) || !c->dcd); }
// The auto enable bit is in WR3 for the transmitter too, though its own enable is in WR5.
bool tx_enabled(const channel_t *c) { return (c->wr[5] & 0x08) && (!(c->wr[3] & 0x20) || !c->cts); }

void push_char(channel_t *c, uint8_t data, uint8_t errors)
{
	// When the FIFO is full the new character replaces the newest one. The two older ones survive
	// and the overrun is recorded.
	if (c->fifo_count == 3)
	{
		c->fifo[2] = data;
		c->rr1 |= RR1_OVERRUN;
	}
	else
		c->fifo[c->fifo_count++] = data;
	// Errors are added to what RR1 already holds and are not tied to a FIFO position.
	c->rr1 |= errors;
	const int mode = (c->wr[1] >> 3) & 3;
	if (mode >= 2 || (mode == 1 && c->first_char))
		request(c, INT_RX);
	// Cleared in every interrupt mode, so after this character mode 1 stays quiet until command 4
	// or a channel reset.
	c->first_char = 0;
	update_wrdy(c);
}

// Moves the buffer into the shifter: start bit, data, parity, stop bits.
void load_shifter(channel_t *c)
{
	// Called after a data write, a WR5 write, a CTS change and the end of a frame. It does nothing
	// unless a character waits, the shifter is idle and the transmitter is on.
	if (!c->tx_full || c->tx_bits != 0 || !tx_enabled(c))
		return;
	const int bits = char_bits(c->wr[5] >> 5);
	// Bit 0 stays 0 as the start bit. For 0x41 with eight bits, no parity and one stop bit the
	// data gives 0x82, the stop bit adds 0x200, and the frame is 0x282 with n = 10. The longest
	// frame is 1 + 8 + 1 + 2 = 12 bits, which fits tx_shift.
	uint16_t frame = uint16_t((c->tx_data & ((1 << bits) - 1)) << 1);
	int n = 1 + bits;
	if (c->wr[4] & 0x01)
		frame |= uint16_t(parity_of(c->tx_data, bits, (c->wr[4] & 0x02) != 0) << n++);
	const int stops = ((c->wr[4] >> 2) & 3) >= 2 ? 2 : 1;
	for (int i = 0; i < stops; i++)
		frame |= uint16_t(1 << n++);
	c->tx_shift = frame;
	c->tx_bits = uint8_t(n);
	// The buffer is free as soon as the frame is built, so the next character can be written while
	// this one is still being sent. The transmit interrupt is requested here for that reason, not
	// at the end of the frame.
	c->tx_full = 0;
	c->rr1 &= uint8_t(~RR1_ALL_SENT);
	if (c->wr[1] & 0x02)
		request(c, INT_TX);
	update_wrdy(c);
}

void tx_bit(channel_t *c)
{
	if (c->tx_bits == 0)
		return;
	// A break holds the line low, but the shifter keeps moving, so a frame sent during a break is
	// used up.
	devcb_call_write_line(&c->txd, (c->wr[5] & 0x10) ? 0 : (c->tx_shift & 1));
	c->tx_shift >>= 1;
	if (--c->tx_bits == 0)
	{
		// Reloading right after the last stop bit puts the next start bit on the following bit
		// time, with no idle bit between. All sent is set only when nothing was waiting.
		load_shifter(c);
		if (c->tx_bits == 0)
			c->rr1 |= RR1_ALL_SENT;
	}
}

void rx_bit(channel_t *c)
{
	if (!rx_enabled(c))
	{
		// Turning the receiver off in mid-frame throws the partial character away.
		c->rx_bits = 0;
		return;
	}
	// An input with no handler reads as an idle line, so no start bit is ever found on it.
	const int level = c->rxd.read != nullptr ? devcb_call_read_line(&c->rxd) : 1;
	if (c->rx_bits == 0)
	{
		if (level == 0)
		{
			c->rx_bits = 1;   // the start bit
			c->rx_shift = 0;
		}
		return;
	}
	const int bits = char_bits(c->wr[3] >> 6);
	const bool parity = (c->wr[4] & 0x01) != 0;
	const int data_end = 1 + bits, parity_end = data_end + (parity ? 1 : 0);
	// With seven bits and parity, data_end is 8 and parity_end is 9: rx_bits 1 to 7 store data in
	// bits 0 to 6, rx_bits 8 stores parity in bit 7, and the call with rx_bits 9 sees the stop
	// bit. Only one stop bit is checked, and a second one looks like an idle line to the start bit
	// hunt.
	if (c->rx_bits < parity_end)
	{
		c->rx_shift |= uint16_t(level << (c->rx_bits - 1));
		c->rx_bits++;
		return;
	}
	// the stop bit
	const uint8_t data = uint8_t(c->rx_shift & ((1 << bits) - 1));
	uint8_t errors = level ? 0 : RR1_FRAMING;
	if (parity && ((c->rx_shift >> bits) & 1) != parity_of(data, bits, (c->wr[4] & 0x02) != 0))
		errors |= RR1_PARITY;
	c->rx_bits = 0;
	// The character is delivered even with a framing or parity error. The error is only flagged.
	push_char(c, data, errors);
}

// An edge on a clock input: every clock-mode edges one bit.
void clock_edge(channel_t *c, bool receive)
{
	uint8_t &edges = receive ? c->rx_edges : c->tx_edges;
	// Tested with less-than rather than equality, so a count already past a newly chosen smaller
	// divisor still ends the bit at the next edge.
	if (++edges < z80chip_clock_divisor(c->wr[4]))
		return;
	edges = 0;
	if (receive)
		rx_bit(c);
	else
		tx_bit(c);
}

void clock_input(channel_t *c, int state, bool rx, bool tx)
{
	const uint8_t level = state != 0;
	// the receive and transmit clocks of channel B are one pin
	uint8_t &old = rx ? c->rx_clock : c->tx_clock;
	// Repeated writes of the same level are not edges and must not be counted.
	if (level == old)
		return;
	// For channel B rx_clock is the copy that is compared, and tx_clock merely follows it.
	old = level;
	if (rx && tx)
		c->tx_clock = level;
	if (level && rx)
		clock_edge(c, true);
	if (!level && tx)
		clock_edge(c, false);
}

// The timer period already includes the clock-mode divisor, so the callbacks go straight to the
// bit routines and bypass clock_edge().
void rx_timer_cb(running_machine *, void *ptr, int32_t) { rx_bit(static_cast<channel_t *>(ptr)); }
void tx_timer_cb(running_machine *, void *ptr, int32_t) { tx_bit(static_cast<channel_t *>(ptr)); }

// A clock field of the interface: one bit per clock-mode cycles.
void arm_clocks(channel_t *c)
{
	const z80dart_interface *intf = chip_config<z80dart_interface>(c->dart->device);
	if (intf == nullptr)
		return;
	const int rx_hz = c->index == 0 ? intf->rx_clock_a : intf->rxtx_clock_b;
	const int tx_hz = c->index == 0 ? intf->tx_clock_a : intf->rxtx_clock_b;
	// The divisor comes from WR4, so this has to run again when the clock mode changes or a reset
	// clears it. A rate of 153600 Hz in x16 mode gives 9600 bits a second.
	const uint32_t divisor = z80chip_clock_divisor(c->wr[4]);
	if (rx_hz > 0)
	{
		const attotime bit = attotime_multiply(attotime_in_hz(rx_hz), divisor);
		timer_arm(c->rx_timer, bit, 0, bit);
	}
	if (tx_hz > 0)
	{
		const attotime bit = attotime_multiply(attotime_in_hz(tx_hz), divisor);
		timer_arm(c->tx_timer, bit, 0, bit);
	}
}

/* ----- registers ----- */

// DTR and RTS pins: low while their WR5 bit is set.
void set_output(devcb_resolved_write_line *line, uint8_t old, uint8_t now, uint8_t bit)
{
	// Tells a pin only when its bit changed. The pin is the inverse of the register bit.
	if ((old ^ now) & bit)
		devcb_call_write_line(line, (now & bit) == 0);
}

void reset_channel(channel_t *c)
{
	// This also clears the register pointer and, for channel B, the shared vector.
	std::memset(c->wr, 0, sizeof(c->wr));
	c->rr1 = RR1_ALL_SENT;
	c->fifo_count = 0;
	c->tx_full = c->tx_bits = 0;
	c->rx_bits = 0;
	c->rx_edges = c->tx_edges = 0;
	c->first_char = 1;
	for (int s = 0; s < 3; s++)
		c->dart->int_state[c->index * 3 + s] = 0;
	// The sources were cleared directly, including any in service, so the output has to be brought
	// up to date here.
	update_int(c->dart);
	// the pins go high, told at every reset
	devcb_call_write_line(&c->dtr, 1);
	devcb_call_write_line(&c->rts, 1);
	devcb_call_write_line(&c->txd, 1);
	update_wrdy(c);
	// WR4 is now 0, so timer-driven clocks restart with the divisor of clock mode 0.
	arm_clocks(c);
}

void write_control(dart_t *dart, int n, uint8_t data)
{
	channel_t *c = &dart->channel[n];
	const int reg = c->wr[0] & 7;
	if (reg != 0)
	{
		// The pointer serves one access only. It goes back to WR0 before the range check, so that
		// a write to the absent registers 6 and 7 is dropped without upsetting the next one.
		c->wr[0] &= uint8_t(~7);
		if (reg > 5)
			return;
		const uint8_t old = c->wr[reg];
		c->wr[reg] = data;
		switch (reg)
		{
			case 1:
				// Turning an interrupt off also withdraws a request that is still pending.
				if (!(data & 0x02)) clear_request(c, INT_TX);
				if (!(data & 0x18)) clear_request(c, INT_RX);
				update_wrdy(c);
				break;
			case 2:
				dart->channel[1].wr[2] = data;   // one vector, kept in channel B
				break;
			// Rearming restarts the bit period, so it is left out when only parity or stop bits
			// change.
			case 4:
				if ((old ^ data) & 0xc0)
					arm_clocks(c);
				break;
			case 5:
				set_output(&c->dtr, old, data, 0x80);
				set_output(&c->rts, old, data, 0x02);
				// A break acts on the line at once, without waiting for the next bit time.
				if ((old ^ data) & 0x10)
					devcb_call_write_line(&c->txd, (data & 0x10) ? 0 : 1);
				// This write may have turned the transmitter on while a character was waiting.
				load_shifter(c);
				break;
			default:
				break;
		}
		return;
	}
	// One WR0 byte carries both a command, carried out now, and the pointer for the next control
	// access. Command 3 clears that pointer again.
	c->wr[0] = data;
	switch ((data >> 3) & 7)
	{
		case 2: clear_request(c, INT_EXT); break;
		case 3: reset_channel(c); break;
		case 4: c->first_char = 1; break;
		case 5: clear_request(c, INT_TX); break;
		// Drops the latched errors but keeps the all sent state.
		case 6: c->rr1 &= RR1_ALL_SENT; break;
		case 7:
			if (n == 0)
			{
				// Has the same effect as dart_irq_reti(), for programs that end the interrupt by
				// command.
				z80chip_irq_reti(dart->int_state, INT_COUNT);
				update_int(dart);
			}
			break;
		default: break;
	}
}

uint8_t read_control(dart_t *dart, int n)
{
	channel_t *c = &dart->channel[n];
	const int reg = c->wr[0] & 7;
	c->wr[0] &= uint8_t(~7);
	switch (reg)
	{
		case 0:
		{
			// The modem pins are active low, so a stored 0 reads as a set bit.
			uint8_t data = uint8_t((c->fifo_count ? RR0_RX_AVAILABLE : 0) | (c->tx_full ? 0 : RR0_TX_EMPTY) |
			                       (c->dcd ? 0 : RR0_DCD) | (c->ri ? 0 : RR0_RI) | (c->cts ? 0 : RR0_CTS));
			if (n == 0 && (z80chip_irq_state(dart->int_state, INT_COUNT) & DAISY_PENDING))
				data |= RR0_INT_PENDING;
			return data;
		}
		case 1: return c->rr1;
		// Channel A reads back the plain vector, while channel B's read takes the first pending
		// source into account.
		case 2:
			if (n == 0)
				return dart->channel[1].wr[2];
			return vector_of(dart, z80chip_first_pending(dart->int_state, INT_COUNT));
		default: return 0;
	}
}

uint8_t read_data(dart_t *dart, int n)
{
	channel_t *c = &dart->channel[n];
	const uint8_t data = c->fifo[0];
	// Reading an empty FIFO leaves the count alone and returns whatever slot 0 holds.
	if (c->fifo_count != 0)
	{
		c->fifo[0] = c->fifo[1];
		c->fifo[1] = c->fifo[2];
		c->fifo_count--;
	}
	// With several characters waiting the request stays up until the last is read. In
	// first-character mode a single read withdraws it.
	if (c->fifo_count == 0 || ((c->wr[1] >> 3) & 3) == 1)
		clear_request(c, INT_RX);
	update_wrdy(c);
	return data;
}

void write_data(dart_t *dart, int n, uint8_t data)
{
	channel_t *c = &dart->channel[n];
	c->tx_data = data;
	c->tx_full = 1;
	// The old request has to go before load_shifter(). With an idle shifter that call empties the
	// buffer at once and raises a new request, which clearing afterwards would lose.
	clear_request(c, INT_TX);
	update_wrdy(c);
	load_shifter(c);
}

void set_modem(running_device *device, int n, int state, int which)
{
	channel_t *c = &get_token(device)->channel[n];
	uint8_t &line = which == 0 ? c->dcd : which == 1 ? c->cts : c->ri;
	const uint8_t level = state != 0;
	if (level == line)
		return;
	line = level;
	if (c->wr[1] & 0x01)
		request(c, INT_EXT);
	// With auto enables on, a change of CTS can release a character held in the buffer.
	if (which == 1)
		load_shifter(c);
}

/* ----- device ----- */

void dart_start(running_device *device)
{
	dart_t *dart = get_token(device);
	dart->device = device;
	const z80dart_interface *intf = chip_config<z80dart_interface>(device);
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&dart->intr, &intf->out_int, device);
		channel_t &a = dart->channel[0], &b = dart->channel[1];
		devcb_resolve_read_line(&a.rxd, &intf->in_rxda, device);
		devcb_resolve_write_line(&a.txd, &intf->out_txda, device);
		devcb_resolve_write_line(&a.dtr, &intf->out_dtra, device);
		devcb_resolve_write_line(&a.rts, &intf->out_rtsa, device);
		devcb_resolve_write_line(&a.wrdy, &intf->out_wrdya, device);
		devcb_resolve_read_line(&b.rxd, &intf->in_rxdb, device);
		devcb_resolve_write_line(&b.txd, &intf->out_txdb, device);
		devcb_resolve_write_line(&b.dtr, &intf->out_dtrb, device);
		devcb_resolve_write_line(&b.rts, &intf->out_rtsb, device);
		devcb_resolve_write_line(&b.wrdy, &intf->out_wrdyb, device);
	}
	const char *module = "z80dart";
	for (int n = 0; n < 2; n++)
	{
		channel_t *c = &dart->channel[n];
		c->dart = dart;
		c->index = uint8_t(n);
		c->rx_timer = timer_alloc(device->machine, rx_timer_cb, c, __FILE__, __LINE__, "rx_timer_cb");
		c->tx_timer = timer_alloc(device->machine, tx_timer_cb, c, __FILE__, __LINE__, "tx_timer_cb");
		// Pin levels are set here and not in reset_channel(), because a chip reset does not change
		// what drives the inputs.
		c->rx_clock = c->tx_clock = 1;
		c->dcd = c->cts = c->ri = 1;
		c->wrdy_out = 1;
		CHIP_SAVE(device, module, n, c->wr);
		CHIP_SAVE(device, module, n, c->rr1);
		CHIP_SAVE(device, module, n, c->fifo);
		CHIP_SAVE(device, module, n, c->fifo_count);
		CHIP_SAVE(device, module, n, c->tx_data);
		CHIP_SAVE(device, module, n, c->tx_full);
		CHIP_SAVE(device, module, n, c->tx_shift);
		CHIP_SAVE(device, module, n, c->tx_bits);
		CHIP_SAVE(device, module, n, c->rx_shift);
		CHIP_SAVE(device, module, n, c->rx_bits);
		CHIP_SAVE(device, module, n, c->rx_edges);
		CHIP_SAVE(device, module, n, c->tx_edges);
		CHIP_SAVE(device, module, n, c->rx_clock);
		CHIP_SAVE(device, module, n, c->tx_clock);
		CHIP_SAVE(device, module, n, c->dcd);
		CHIP_SAVE(device, module, n, c->cts);
		CHIP_SAVE(device, module, n, c->ri);
		CHIP_SAVE(device, module, n, c->first_char);
		CHIP_SAVE(device, module, n, c->wrdy_out);
		// push_char() uses the count as an index and tests for exactly 3, so a larger restored
		// value would write past the array.
		state_require_range(device->machine, c->fifo_count, 0, sizeof(c->fifo), "the z80dart's receive FIFO count");
	}
	CHIP_SAVE(device, module, 0, dart->int_state);
	CHIP_SAVE(device, module, 0, dart->int_out);
}

void dart_reset(running_device *device)
{
	dart_t *dart = get_token(device);
	reset_channel(&dart->channel[0]);
	reset_channel(&dart->channel[1]);
}

int dart_irq_state(running_device *device)
{
	dart_t *dart = get_token(device);
	return z80chip_irq_state(dart->int_state, INT_COUNT);
}

int dart_irq_ack(running_device *device)
{
	dart_t *dart = get_token(device);
	const int source = z80chip_irq_ack(dart->int_state, INT_COUNT);
	update_int(dart);
	if (source < 0)
		logerror("z80dart_irq_ack: failed to find an interrupt to ack!\n");
	// The acknowledged source is passed on rather than looked up again. With none found the
	// failure is logged and a vector is still returned.
	return vector_of(dart, source);
}

void dart_irq_reti(running_device *device)
{
	dart_t *dart = get_token(device);
	z80chip_irq_reti(dart->int_state, INT_COUNT);
	update_int(dart);
}

} // anonymous namespace

uint8_t z80dart_c_r(running_device *device, uint32_t channel) { return read_control(get_token(device), channel & 1); }
void z80dart_c_w(running_device *device, uint32_t channel, uint8_t data) { write_control(get_token(device), channel & 1, data); }
uint8_t z80dart_d_r(running_device *device, uint32_t channel) { return read_data(get_token(device), channel & 1); }
void z80dart_d_w(running_device *device, uint32_t channel, uint8_t data) { write_data(get_token(device), channel & 1, data); }

// The two layouts swap the address bits: offset 1 is channel A control here but channel B data in
// the cd_ba pair. Offsets 0 and 3 mean the same in both.
uint8_t z80dart_ba_cd_r(running_device *device, uint32_t offset) { return z80chip_read<z80dart_c_r, z80dart_d_r>(device, z80chip_ba_cd(offset)); }
void z80dart_ba_cd_w(running_device *device, uint32_t offset, uint8_t data) { z80chip_write<z80dart_c_w, z80dart_d_w>(device, z80chip_ba_cd(offset), data); }
uint8_t z80dart_cd_ba_r(running_device *device, uint32_t offset) { return z80chip_read<z80dart_c_r, z80dart_d_r>(device, z80chip_cd_ba(offset)); }
void z80dart_cd_ba_w(running_device *device, uint32_t offset, uint8_t data) { z80chip_write<z80dart_c_w, z80dart_d_w>(device, z80chip_cd_ba(offset), data); }

void z80dart_rx_clock_a_w(running_device *device, int state) { clock_input(&get_token(device)->channel[0], state, true, false); }
void z80dart_tx_clock_a_w(running_device *device, int state) { clock_input(&get_token(device)->channel[0], state, false, true); }
// Channel B has one clock pin, so a rising edge receives and a falling edge transmits.
void z80dart_rxtx_clock_b_w(running_device *device, int state) { clock_input(&get_token(device)->channel[1], state, true, true); }

void z80dart_dcdb_w(running_device *device, int state) { set_modem(device, 1, state, 0); }
void z80dart_ctsb_w(running_device *device, int state) { set_modem(device, 1, state, 1); }
void z80dart_ria_w(running_device *device, int state) { set_modem(device, 0, state, 2); }
void z80dart_rib_w(running_device *device, int state) { set_modem(device, 1, state, 2); }

void z80dart_receive_data(running_device *device, int channel, uint8_t data)
{
	channel_t *c = &get_token(device)->channel[channel & 1];
	// Skips the framing, so there are no parity or framing errors, but overrun and the interrupt
	// modes apply as for a character received bit by bit.
	if (rx_enabled(c))
		push_char(c, data, 0);
}

void z80dart_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(dart_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// The handlers go out as untyped function pointers, so a change to the parameters of one
		// is not caught by the compiler at this point.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(dart_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(dart_reset); break;
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(dart_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(dart_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(dart_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Zilog Z80 DART"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/z80dart.cpp"); break;
	}
}
