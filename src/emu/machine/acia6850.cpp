// acia6850.cpp - the MC6850 ACIA.
#include "acia6850.h"

#include "chipsave.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates a serial adapter one bit time at a time: a data write fills a one-byte holder, tx_bit
// shifts it out on the transmit line, and rx_bit samples the receive line and builds the byte that
// a data read returns. Bit times come from two timers when the interface gives a clock in Hz, or
// from outside ticks counted up to the divide. Both directions share the control and status bytes,
// from which update_irq works out the interrupt line. No bit moves until a control write whose low
// two bits are not 3 ends the reset state.
enum : uint8_t
{
	ST_RDRF = 0x01, ST_TDRE = 0x02, ST_DCD = 0x04, ST_CTS = 0x08, ST_FE = 0x10, ST_OVRN = 0x20, ST_PE = 0x40,
	ST_IRQ = 0x80
};

// Serial states of both directions.
enum : uint8_t { SER_IDLE, SER_DATA, SER_PARITY, SER_STOP };

// tdr_full is the flag that hands a byte from a data write to tx_bit; TDRE is its inverse as the
// processor sees it, so the two have to change together.
struct acia_t
{
	devcb_resolved_read_line  in_rx, in_cts, in_dcd;
	devcb_resolved_write_line out_tx, out_rts, out_irq;
	emu_timer *               tx_timer;
	emu_timer *               rx_timer;
	uint32_t                  tx_clock, rx_clock;

	// saved
	uint8_t ctrl, status, rdr, tdr, tdr_full, reset;
	uint8_t tx_state, tx_shift, tx_bits, tx_parity, tx_ticks, tx_line, tx_stop;
	uint8_t rx_state, rx_shift, rx_bits, rx_parity, rx_ticks;
	// An overrun waits in overrun_pending until the unread byte is taken. status_read notes a
	// status read since the last data read, which is needed to clear a shown overrun.
	uint8_t overrun_pending, status_read, irq_out;
};

acia_t *get_token(running_device *device) { return chip_token<acia_t>(device); }

int divide_of(const acia_t *a)
{
	static const int divide[4] = { 1, 16, 64, 1 };
	return divide[a->ctrl & 3];
}
int data_bits(const acia_t *a) { return (a->ctrl & 0x10) ? 8 : 7; }
// 0 none, 1 even, 2 odd.
int parity_of(const acia_t *a)
{
	// Control 0x15, for example, gives index 5: no parity here, 1 stop bit in stop_bits and, as
	// bit 4 is set, 8 data bits, with the clock divided by 16.
	static const uint8_t parity[8] = { 1, 2, 1, 2, 0, 0, 1, 2 };
	return parity[(a->ctrl >> 2) & 7];
}
int stop_bits(const acia_t *a)
{
	static const uint8_t stops[8] = { 2, 2, 1, 1, 2, 1, 1, 1 };
	return stops[(a->ctrl >> 2) & 7];
}

// Has to run after a change to the control bits or to RDRF, OVRN or TDRE. CTS is read live, so a
// status read calls this first to report an IRQ bit that fits the present level.
void update_irq(acia_t *a)
{
	const bool rx = (a->ctrl & 0x80) && (a->status & (ST_RDRF | ST_OVRN));
	// CTS high hides TDRE, and its interrupt with it
	const bool tx = (a->ctrl & 0x60) == 0x20 && (a->status & ST_TDRE) && !devcb_call_read_line(&a->in_cts);
	if (rx || tx)
		a->status |= ST_IRQ;
	else
		a->status &= uint8_t(~ST_IRQ);
	const uint8_t level = rx || tx;
	if (level != a->irq_out)
	{
		// The level is stored before the call, so a handler that comes back into the chip finds
		// the new level and does not send it twice.
		a->irq_out = level;
		devcb_call_write_line(&a->out_irq, level);
	}
}

void set_tx_line(acia_t *a, uint8_t level)
{
	if (level != a->tx_line)
	{
		a->tx_line = level;
		devcb_call_write_line(&a->out_tx, level);
	}
}

// One bit time of the transmitter.
void tx_bit(acia_t *a)
{
	if (a->reset)
		return;
	// With 8N1 a character takes ten calls: one start, eight data and one stop bit. The state is
	// then idle, and the next call can send a new start bit without a gap.
	switch (a->tx_state)
	{
		case SER_IDLE:
			// Break is tested only between characters, so one under way is finished first, and a
			// byte waiting in tdr stays there.
			if ((a->ctrl & 0x60) == 0x60)
			{
				set_tx_line(a, 0);   // break
				return;
			}
			if (!a->tdr_full || devcb_call_read_line(&a->in_cts))
			{
				set_tx_line(a, 1);
				return;
			}
			// the start bit; the data register is free again
			a->tx_shift = a->tdr;
			// tdr is already copied at this point, because update_irq may raise the transmit
			// interrupt and its handler may write the next byte at once.
			a->tdr_full = 0;
			a->status |= ST_TDRE;
			update_irq(a);
			a->tx_bits = 0;
			a->tx_parity = 0;
			a->tx_state = SER_DATA;
			set_tx_line(a, 0);
			break;
		case SER_DATA:
		{
			const uint8_t bit = a->tx_shift & 1;
			a->tx_shift >>= 1;
			a->tx_parity ^= bit;
			set_tx_line(a, bit);
			// the word length in force ends the character, even one changed meanwhile
			if (++a->tx_bits >= data_bits(a))
				a->tx_state = parity_of(a) ? SER_PARITY : SER_STOP;
			// Cleared on each data bit, so the stop count starts from 0 whether or not a parity
			// bit comes between.
			a->tx_stop = 0;
			break;
		}
		case SER_PARITY:
			// tx_parity is 1 after an odd number of ones. 0x41 in seven bits has two, which leaves
			// 0: even parity sends 0, odd parity sends 1.
			set_tx_line(a, parity_of(a) == 1 ? a->tx_parity : uint8_t(!a->tx_parity));
			a->tx_state = SER_STOP;
			break;
		default:
			set_tx_line(a, 1);
			if (++a->tx_stop >= stop_bits(a))
				a->tx_state = SER_IDLE;
			break;
	}
}

// One bit time of the receiver.
void rx_bit(acia_t *a)
{
	if (a->reset)
		return;
	const uint8_t line = a->in_rx.read != nullptr ? uint8_t(devcb_call_read_line(&a->in_rx) != 0) : 1;
	switch (a->rx_state)
	{
		case SER_IDLE:
			if (line == 0)
			{
				a->rx_state = SER_DATA;
				a->rx_bits = a->rx_shift = a->rx_parity = 0;
			}
			break;
		case SER_DATA:
			// The first bit lands in bit 0; with 7-bit words bit 7 of the byte stays 0.
			a->rx_shift |= uint8_t(line << a->rx_bits);
			a->rx_parity ^= line;
			if (++a->rx_bits >= data_bits(a))
				a->rx_state = parity_of(a) ? SER_PARITY : SER_STOP;
			break;
		case SER_PARITY:
			a->rx_parity ^= line;
			a->status &= uint8_t(~ST_PE);
			// With the parity bit folded in, the running XOR has to be 0 for even parity and 1 for
			// odd.
			if (a->rx_parity != (parity_of(a) == 1 ? 0 : 1))
				a->status |= ST_PE;
			a->rx_state = SER_STOP;
			break;
		default:
			// The receiver checks a single stop bit, even when stop_bits gives 2.
			a->rx_state = SER_IDLE;
			if (line == 0)
				a->status |= ST_FE;
			else
				a->status &= uint8_t(~ST_FE);
			// The unread byte in rdr is kept and the new one is dropped.
			if (a->status & ST_RDRF)
				a->overrun_pending = 1;   // shown once the older byte is read
			else
			{
				a->rdr = a->rx_shift;
				a->status |= ST_RDRF;
			}
			update_irq(a);
			break;
	}
}

void tx_tick(acia_t *a)
{
	// The test is >= because a control write can lower the divide in mid-bit: going from 64 to 16
	// with the count at 40, the next tick ends the bit.
	if (++a->tx_ticks >= divide_of(a))
	{
		a->tx_ticks = 0;
		tx_bit(a);
	}
}

void rx_tick(acia_t *a)
{
	if (++a->rx_ticks >= divide_of(a))
	{
		a->rx_ticks = 0;
		rx_bit(a);
	}
}

// The timers already run at the bit rate, so these bypass the tick counters.
void tx_callback(running_machine *, void *ptr, int32_t) { tx_bit(static_cast<acia_t *>(ptr)); }
void rx_callback(running_machine *, void *ptr, int32_t) { rx_bit(static_cast<acia_t *>(ptr)); }

// Timed clocks run at the bit rate.
void arm_clocks(acia_t *a)
{
	if (a->tx_clock != 0)
	{
		// One bit lasts as many clock periods as the divide: 153600 Hz with divide 16 gives 9600
		// bits a second.
		const attotime bit = attotime_multiply(attotime_in_hz(a->tx_clock), uint32_t(divide_of(a)));
		timer_arm(a->tx_timer, bit, 0, bit);
	}
	if (a->rx_clock != 0)
	{
		const attotime bit = attotime_multiply(attotime_in_hz(a->rx_clock), uint32_t(divide_of(a)));
		timer_arm(a->rx_timer, bit, 0, bit);
	}
}

// Leaves ctrl and the timers to its callers; reset stays 1 until acia6850_ctrl_w clears it.
void master_reset(acia_t *a)
{
	a->reset = 1;
	a->status = ST_TDRE;
	a->tdr_full = 0;
	a->tx_state = a->rx_state = SER_IDLE;
	a->overrun_pending = a->status_read = 0;
	a->tx_ticks = a->rx_ticks = 0;
	set_tx_line(a, 1);
	update_irq(a);
}

void acia_start(running_device *device)
{
	acia_t *a = get_token(device);
	if (const acia6850_interface *intf = chip_config<acia6850_interface>(device))
	{
		a->tx_clock = intf->tx_clock;
		a->rx_clock = intf->rx_clock;
		devcb_resolve_read_line(&a->in_rx, &intf->in_rx_func, device);
		devcb_resolve_write_line(&a->out_tx, &intf->out_tx_func, device);
		devcb_resolve_read_line(&a->in_cts, &intf->in_cts_func, device);
		devcb_resolve_write_line(&a->out_rts, &intf->out_rts_func, device);
		devcb_resolve_read_line(&a->in_dcd, &intf->in_dcd_func, device);
		devcb_resolve_write_line(&a->out_irq, &intf->out_irq_func, device);
	}
	a->tx_timer = timer_alloc(device->machine, tx_callback, a, __FILE__, __LINE__, "tx_callback");
	a->rx_timer = timer_alloc(device->machine, rx_callback, a, __FILE__, __LINE__, "rx_callback");
	const char *module = "acia6850";
	CHIP_SAVE(device, module, 0, a->ctrl);
	CHIP_SAVE(device, module, 0, a->status);
	CHIP_SAVE(device, module, 0, a->rdr);
	CHIP_SAVE(device, module, 0, a->tdr);
	CHIP_SAVE(device, module, 0, a->tdr_full);
	CHIP_SAVE(device, module, 0, a->reset);
	CHIP_SAVE(device, module, 0, a->tx_state);
	CHIP_SAVE(device, module, 0, a->tx_shift);
	CHIP_SAVE(device, module, 0, a->tx_bits);
	CHIP_SAVE(device, module, 0, a->tx_parity);
	CHIP_SAVE(device, module, 0, a->tx_ticks);
	CHIP_SAVE(device, module, 0, a->tx_line);
	CHIP_SAVE(device, module, 0, a->tx_stop);
	CHIP_SAVE(device, module, 0, a->rx_state);
	CHIP_SAVE(device, module, 0, a->rx_shift);
	CHIP_SAVE(device, module, 0, a->rx_bits);
	CHIP_SAVE(device, module, 0, a->rx_parity);
	CHIP_SAVE(device, module, 0, a->rx_ticks);
	CHIP_SAVE(device, module, 0, a->overrun_pending);
	CHIP_SAVE(device, module, 0, a->status_read);
	CHIP_SAVE(device, module, 0, a->irq_out);
	// the received bit count shifts the line into the byte
	state_require_range(device->machine, a->rx_bits, 0, 8, "the acia6850's received bit count");
}

void acia_reset(running_device *device)
{
	acia_t *a = get_token(device);
	a->ctrl = 0;
	// Makes the stored level differ from 1, so that set_tx_line in master_reset reports the idle
	// line even if it was high already.
	a->tx_line = 0;
	master_reset(a);
	timer_set_enabled(a->tx_timer, 0);
	timer_set_enabled(a->rx_timer, 0);
}

} // anonymous namespace

uint8_t acia6850_stat_r(running_device *device, uint32_t)
{
	acia_t *a = get_token(device);
	update_irq(a);
	uint8_t status = a->status & uint8_t(~(ST_DCD | ST_CTS));
	if (devcb_call_read_line(&a->in_dcd))
		status |= ST_DCD;
	// TDRE is hidden in the returned copy only; the stored flag shows again once CTS is low.
	if (devcb_call_read_line(&a->in_cts))
		status = uint8_t((status | ST_CTS) & ~ST_TDRE);
	a->status_read = 1;
	return status;
}

void acia6850_ctrl_w(running_device *device, uint32_t, uint8_t data)
{
	acia_t *a = get_token(device);
	a->ctrl = data;
	if ((data & 3) == 3)
	{
		// This path returns before the RTS write, so RTS keeps its last level through a master
		// reset.
		master_reset(a);
		timer_set_enabled(a->tx_timer, 0);
		timer_set_enabled(a->rx_timer, 0);
		return;
	}
	if (a->reset)
	{
		a->reset = 0;
		arm_clocks(a);
	}
	devcb_call_write_line(&a->out_rts, (data & 0x60) == 0x40);
	update_irq(a);
}

uint8_t acia6850_data_r(running_device *device, uint32_t)
{
	acia_t *a = get_token(device);
	a->status &= uint8_t(~(ST_RDRF | ST_PE));
	// A shown overrun is cleared before a pending one is set, so one read cannot lose the new one.
	// If B arrives while A is unread, reading A sets OVRN; a status read and then another data
	// read clear it.
	if (a->status_read && (a->status & ST_OVRN))
		a->status &= uint8_t(~ST_OVRN);
	if (a->overrun_pending)
	{
		a->overrun_pending = 0;
		a->status |= ST_OVRN;
	}
	a->status_read = 0;
	update_irq(a);
	return a->rdr;
}

void acia6850_data_w(running_device *device, uint32_t, uint8_t data)
{
	acia_t *a = get_token(device);
	a->tdr = data;
	// A second write before the start bit replaces the waiting byte.
	a->tdr_full = 1;
	a->status &= uint8_t(~ST_TDRE);
	update_irq(a);
}

void acia6850_transmit_clock(running_device *device) { tx_tick(get_token(device)); }
void acia6850_receive_clock(running_device *device) { rx_tick(get_token(device)); }
void acia6850_receive_bit(running_device *device) { rx_bit(get_token(device)); }
int acia6850_receive_divide(running_device *device) { return divide_of(get_token(device)); }

void acia6850_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(acia_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// Start and reset are passed as genf and have to be cast back to their own type before
		// they are called.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(acia_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(acia_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6850 ACIA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6850 ACIA"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/acia6850.cpp"); break;
	}
}
