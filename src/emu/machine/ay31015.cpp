// ay31015.cpp - the AY-3-1015 UART.
//
// The processes run by bit, not by clock: the receiver's timer fires in the
// middle of each bit (8 clocks after the start edge, then every 16) and the
// transmitter's every half bit (8 clocks), so that 1.5 stop bits are three
// steps. Both timers are idle while there is nothing to do.
#include "ay31015.h"
#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Runs a serial receiver and transmitter from two timers that share one state block.
// ay31015_set_input_pin stores pin levels, and a falling SI seen in RX_IDLE starts rx_tick's
// sampling, which ends by storing the character and raising DAV. ay31015_set_transmit_data fills
// tx_buffer; tx_run moves it into a frame through tx_load, and tx_tick sends that frame on SO.
// Both directions read the same latched control word. A stopped clock leaves its side's state in
// place, and the clock setters take it up again.
enum { RX_IDLE = 0, RX_WAIT_MARK, RX_BUSY };

// A field added below the "saved" mark also needs its own CHIP_SAVE line in ay31015_start.
struct ay31015_t
{
	devcb_resolved_write_line out_so;
	devcb_resolved_write_line out_dav;
	emu_timer *               rx_timer;
	emu_timer *               tx_timer;
	double                    rx_clock, tx_clock;

	// saved
	uint8_t type;
	uint8_t swe, rdav, si, xr, ds, cs;
	uint8_t np, tsb, nb1, nb2, eps;      // pins 35-39 as last set
	uint8_t bits, parity, even, stops2;  // the latched control word
	uint8_t pe, fe, ovr, dav, tbmt, eoc, so;
	uint8_t rx_state, rx_bit;            // bit: 0 start, 1.. data, parity, stop
	uint16_t rx_shift;
	uint8_t rx_data;
	uint8_t tx_buffer;
	uint16_t tx_frame;                   // the bits to send, bit 0 first
	uint8_t tx_halves, tx_step;          // half bits in the frame, sent
};

ay31015_t *get_token(running_device *device) { return chip_token<ay31015_t>(device); }

// hz must be above 0 because the cycle length is a division by it; the callers test for a stopped
// clock first. At 153,600 Hz, 8 clocks are about 52 microseconds.
attotime clocks(double hz, int n) { return attotime_make(0, chip_cycle_attos(hz) * n); }

void set_so(ay31015_t *c, uint8_t level)
{
	// The handler hears of changes only, and the level is stored before the call, so a handler
	// that reads pin 25 gets the new one.
	if (level != c->so)
	{
		c->so = level;
		devcb_call_write_line(&c->out_so, level);
	}
}

void set_dav(ay31015_t *c, uint8_t level)
{
	if (level != c->dav)
	{
		c->dav = level;
		devcb_call_write_line(&c->out_dav, level);
	}
}

void latch_control(ay31015_t *c)
{
	// NB1 = 0 and NB2 = 1 give 5 + 0 + 2 = 7 bits; both 1 give 8.
	c->bits = uint8_t(5 + c->nb1 + 2 * c->nb2);
	c->parity = c->np ? 0 : 1;
	c->even = c->eps;
	c->stops2 = c->tsb;
}

uint8_t parity_bit(const ay31015_t *c, uint16_t data)
{
	// XOR over the word leaves 1 for an odd number of ones. 0x41 has two, so even parity sends 0
	// and odd parity 1. Bits above the word length are left out.
	uint8_t ones = 0;
	for (int i = 0; i < c->bits; i++)
		ones ^= uint8_t((data >> i) & 1);
	return c->even ? ones : uint8_t(ones ^ 1);
}

/* ----- receiver ----- */

void rx_start(ay31015_t *c)
{
	c->rx_state = RX_BUSY;
	c->rx_bit = 0;
	c->rx_shift = 0;
	// With the clock stopped the state is still RX_BUSY, which is how ay31015_set_receiver_clock
	// knows to arm the timer later.
	if (c->rx_clock > 0)
		timer_arm(c->rx_timer, clocks(c->rx_clock, 8), 0, clocks(c->rx_clock, 16));
}

void rx_tick(running_machine *, void *ptr, int32_t)
{
	ay31015_t *c = static_cast<ay31015_t *>(ptr);
	// With 8 bits and no parity, tick 0 checks the start bit, ticks 1-8 take data and tick 9 is
	// the stop bit.
	const int bit = c->rx_bit++;
	if (bit == 0)
	{
		if (c->si)
		{
			// a glitch, not a start bit
			timer_set_enabled(c->rx_timer, 0);
			c->rx_state = RX_IDLE;
		}
		return;
	}
	if (bit <= c->bits)
	{
		// The first data bit arrives at tick 1 and lands in bit 0, so the word builds up from its
		// low end.
		c->rx_shift |= uint16_t(c->si << (bit - 1));
		return;
	}
	if (c->parity && bit == c->bits + 1)
	{
		c->pe = parity_bit(c, c->rx_shift) != c->si;
		return;
	}
	if (!c->parity)
		c->pe = 0;
	// the first stop bit
	timer_set_enabled(c->rx_timer, 0);
	// The order matters: ovr must copy DAV before set_dav raises it, and rx_data must be stored
	// before the DAV handler can ask for it. The new character replaces an unread one.
	c->fe = c->si ? 0 : 1;
	c->ovr = c->dav;
	c->rx_data = uint8_t(c->rx_shift);
	set_dav(c, 1);
	// A stop bit of 0 leaves the line at space, so the receiver waits for SI to rise before it
	// accepts another start edge.
	c->rx_state = c->si ? RX_IDLE : RX_WAIT_MARK;
}

/* ----- transmitter ----- */

void tx_load(ay31015_t *c)
{
	// For 0x41 with 8 bits and no parity the frame is 0x82 and n ends at 9, so one stop bit gives
	// 2 * 9 + 2 = 20 halves.
	uint16_t frame = 0;   // bit 0: the start bit, 0
	int n = 1;
	for (int i = 0; i < c->bits; i++)
		frame |= uint16_t(((c->tx_buffer >> i) & 1) << n++);
	if (c->parity)
		frame |= uint16_t(parity_bit(c, c->tx_buffer) << n++);
	c->tx_frame = frame;
	// each bit two halves; stop bits: 2, 3 (1.5) or 4 halves of mark
	c->tx_halves = uint8_t(2 * n + (c->stops2 ? (c->bits == 5 ? 3 : 4) : 2));
	c->tx_step = 0;
	// The frame now holds its own copy, so the buffer can take the next character while this one
	// is being sent.
	c->tbmt = 1;
	c->eoc = 0;
	set_so(c, 0);
}

void tx_run(ay31015_t *c)
{
	if (c->tx_clock <= 0)
		return;
	// A character loads only when the last frame is done. A timer already running is not armed
	// again, so a write in the middle of a frame does not disturb its timing.
	if (c->eoc && !c->tbmt)
		tx_load(c);
	if (!c->eoc && !timer_is_enabled(c->tx_timer))
		timer_arm(c->tx_timer, clocks(c->tx_clock, 8), 0, clocks(c->tx_clock, 8));
}

void tx_tick(running_machine *, void *ptr, int32_t)
{
	ay31015_t *c = static_cast<ay31015_t *>(ptr);
	// Step 0 was the start bit's first half, put out by tx_load, so the first tick is step 1 and
	// still belongs to bit 0.
	const int step = ++c->tx_step;
	if (step < c->tx_halves)
	{
		const int bit = step / 2;
		const int data_halves = c->tx_halves - (c->stops2 ? (c->bits == 5 ? 3 : 4) : 2);
		set_so(c, step < data_halves ? uint8_t((c->tx_frame >> bit) & 1) : 1);
		return;
	}
	// A waiting character is loaded with the timer still running, so its start bit follows the
	// last stop bit without a gap.
	c->eoc = 1;
	if (!c->tbmt)
		tx_load(c);
	else
		timer_set_enabled(c->tx_timer, 0);
}

void reset_chip(ay31015_t *c)
{
	// A character waiting in the buffer is dropped by setting TBMT; the control word and rx_data
	// are kept.
	c->pe = c->fe = c->ovr = 0;
	set_dav(c, 0);
	c->tbmt = 1;
	c->eoc = 1;
	set_so(c, 1);
	c->rx_state = c->si ? RX_IDLE : RX_WAIT_MARK;
	timer_set_enabled(c->rx_timer, 0);
	timer_set_enabled(c->tx_timer, 0);
}

void ay31015_start(running_device *device)
{
	ay31015_t *c = get_token(device);
	std::memset(c, 0, sizeof(*c));
	c->type = AY_3_1015;
	if (const ay31015_config *cfg = chip_config<ay31015_config>(device))
	{
		devcb_resolve_write_line(&c->out_so, &cfg->write_so, device);
		devcb_resolve_write_line(&c->out_dav, &cfg->write_dav, device);
		c->type = uint8_t(cfg->type);
		c->rx_clock = cfg->receiver_clock;
		c->tx_clock = cfg->transmitter_clock;
	}
	c->rx_timer = timer_alloc(device->machine, rx_tick, c, __FILE__, __LINE__, "ay31015_rx_tick");
	c->tx_timer = timer_alloc(device->machine, tx_tick, c, __FILE__, __LINE__, "ay31015_tx_tick");
	// SWE starts at 1, so the status pins read 0 until pin 16 is driven low.
	c->swe = c->rdav = c->si = c->ds = 1;
	c->np = c->nb1 = c->nb2 = 1;
	// This must follow the pin defaults above, since it turns them into the control word used
	// until CS is raised.
	latch_control(c);
	c->tbmt = c->eoc = c->so = 1;

	const char *module = "ay31015";
	// The item's name is the text of the field argument, so renaming a field also renames its
	// saved item.
	CHIP_SAVE(device, module, 0, c->swe);
	CHIP_SAVE(device, module, 0, c->rdav);
	CHIP_SAVE(device, module, 0, c->si);
	CHIP_SAVE(device, module, 0, c->xr);
	CHIP_SAVE(device, module, 0, c->ds);
	CHIP_SAVE(device, module, 0, c->cs);
	CHIP_SAVE(device, module, 0, c->np);
	CHIP_SAVE(device, module, 0, c->tsb);
	CHIP_SAVE(device, module, 0, c->nb1);
	CHIP_SAVE(device, module, 0, c->nb2);
	CHIP_SAVE(device, module, 0, c->eps);
	CHIP_SAVE(device, module, 0, c->bits);
	CHIP_SAVE(device, module, 0, c->parity);
	CHIP_SAVE(device, module, 0, c->even);
	CHIP_SAVE(device, module, 0, c->stops2);
	CHIP_SAVE(device, module, 0, c->pe);
	CHIP_SAVE(device, module, 0, c->fe);
	CHIP_SAVE(device, module, 0, c->ovr);
	CHIP_SAVE(device, module, 0, c->dav);
	CHIP_SAVE(device, module, 0, c->tbmt);
	CHIP_SAVE(device, module, 0, c->eoc);
	CHIP_SAVE(device, module, 0, c->so);
	CHIP_SAVE(device, module, 0, c->rx_state);
	CHIP_SAVE(device, module, 0, c->rx_bit);
	CHIP_SAVE(device, module, 0, c->rx_shift);
	CHIP_SAVE(device, module, 0, c->rx_data);
	CHIP_SAVE(device, module, 0, c->tx_buffer);
	CHIP_SAVE(device, module, 0, c->tx_frame);
	CHIP_SAVE(device, module, 0, c->tx_halves);
	CHIP_SAVE(device, module, 0, c->tx_step);
	// the word length counts the data bits shifted in and out; the frame's
	// halves index its bits (start, 8 data, parity: 10 bits, 2 stop bits)
	state_require_range(device->machine, c->bits, 5, 8, "the ay31015's word length");
	state_require_range(device->machine, c->tx_halves, 0, 2 * 10 + 4, "the ay31015's frame length");
}

} // anonymous namespace

void ay31015_set_input_pin(running_device *device, int pin, int level)
{
	ay31015_t *c = get_token(device);
	// Levels are reduced to 0 or 1 because they are later shifted, added and compared as single
	// bits.
	const uint8_t l = level ? 1 : 0;
	switch (pin)
	{
		case 16: c->swe = l; break;
		case 18:
			c->rdav = l;
			if (!l)
				set_dav(c, 0);
			break;
		case 20:
		{
			const uint8_t old = c->si;
			c->si = l;
			if (c->rx_state == RX_WAIT_MARK && l)
				c->rx_state = RX_IDLE;
			else if (c->rx_state == RX_IDLE && old && !l)
				rx_start(c);
			break;
		}
		case 21:
			// Only the rising edge resets; holding XR at 1 does not repeat it.
			if (l && !c->xr)
				reset_chip(c);
			c->xr = l;
			break;
		case 23: c->ds = l; break;
		case 34: c->cs = l; break;
		case 35: c->np = l; break;
		case 36: c->tsb = l; break;
		case 37: c->nb1 = l; break;
		case 38: c->nb2 = l; break;
		case 39: c->eps = l; break;
		default: return;
	}
	// CS is itself pin 34, so raising it latches the pins as they stand, and later changes pass
	// straight through while it is 1.
	if (c->cs && pin >= 34)
		latch_control(c);
}

int ay31015_get_output_pin(running_device *device, int pin)
{
	const ay31015_t *c = get_token(device);
	// SO is answered before the SWE test, as it is not one of the gated status pins.
	if (pin == 25)
		return c->so;
	if (c->swe)
		return 0;
	switch (pin)
	{
		case 13: return c->pe;
		case 14: return c->fe;
		case 15: return c->ovr;
		case 19: return c->dav;
		case 22: return c->tbmt;
		case 24: return c->eoc;
		default: return 0;
	}
}

// Reading leaves DAV set; it takes a 0 on pin 18 to clear it.
uint8_t ay31015_get_received_data(running_device *device) { return get_token(device)->rx_data; }

void ay31015_set_transmit_data(running_device *device, uint8_t data)
{
	ay31015_t *c = get_token(device);
	// From idle with the clock running, the first character moves into the frame at once and a
	// second can wait in the buffer. A third is dropped until TBMT returns to 1.
	if (!c->tbmt)
		return;
	c->tx_buffer = data;
	c->tbmt = 0;
	tx_run(c);
}

void ay31015_set_receiver_clock(running_device *device, double hz)
{
	ay31015_t *c = get_token(device);
	// Setting the same rate again returns here, so the current bit's timing is not restarted.
	if (hz == c->rx_clock)
		return;
	c->rx_clock = hz;
	if (c->rx_state != RX_BUSY)
		return;
	if (hz <= 0)
		timer_set_enabled(c->rx_timer, 0);
	else
		timer_arm(c->rx_timer, clocks(hz, c->rx_bit == 0 ? 8 : 16), 0, clocks(hz, 16));
}

void ay31015_set_transmitter_clock(running_device *device, double hz)
{
	ay31015_t *c = get_token(device);
	if (hz == c->tx_clock)
		return;
	c->tx_clock = hz;
	// Without this stop, tx_run would find the timer enabled and leave it at the old rate.
	timer_set_enabled(c->tx_timer, 0);
	tx_run(c);
}

void ay31015_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ay31015_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ay31015_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "AY-3-1015"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "UART"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/ay31015.cpp"); break;
	}
}
