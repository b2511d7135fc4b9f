// duart68681.cpp - the MC68681 DUART's registers, channels, ports and timer.
#include "duart68681.h"

#include "chipsave.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Models a two-channel serial controller at the level of its registers. Accesses through
// duart68681_r and duart68681_w change one shared duart_t, and changes to interrupt sources or
// their mask end in update_irq, which reports the combined level. Received characters enter
// through rx_fifo_put and leave through receive, while sent ones go straight to the tx_callback
// without bit timing. The channels' interrupt bits are derived from sr by channel_isr, so code
// that changes sr has to call it afterwards. One timer serves the counter.
enum : uint8_t
{
	SR_RXRDY = 0x01,
	SR_FFULL = 0x02,
	SR_TXRDY = 0x04,
	SR_TXEMT = 0x08,
	SR_OVERRUN = 0x10,
	ISR_COUNTER = 0x08,
	ISR_INPUT = 0x80,
};

// fifo[0] is the oldest character and fifo_count runs from 0 to 3. SR_RXRDY goes with a count
// above 0 and SR_FFULL with a count of 3, so the count and the flags must change together.
struct channel_t
{
	uint8_t mr1, mr2, mr_ptr, csr, sr;
	uint8_t rx_enabled, tx_enabled;
	uint8_t fifo[3];
	uint8_t fifo_count;
};

// irq_state is the level last reported to the handler, last_ip the input port as last sampled, and
// opr the output bits before they are inverted for the pins.
struct duart_t
{
	const duart68681_config *config;
	emu_timer *counter_timer;
	channel_t ch[2];
	uint8_t acr, isr, imr, ivr, opcr, opr, ipcr, last_ip;
	uint8_t irq_state;
	uint16_t preload, counter_half;
	uint8_t counter_running;
};

duart_t *get_token(running_device *device) { return chip_token<duart_t>(device); }

// Channel 1 uses the same bits as channel 0, four places higher.
uint8_t isr_tx_bit(int c) { return c == 0 ? 0x01 : 0x10; }
uint8_t isr_rx_bit(int c) { return c == 0 ? 0x02 : 0x20; }

void update_irq(running_device *device)
{
	duart_t *d = get_token(device);
	const uint8_t state = (d->isr & d->imr) != 0;
	// The handler is called only when the level changes, with the vector as it is then. A later
	// write to ivr alone is not reported.
	if (state == d->irq_state)
		return;
	d->irq_state = state;
	if (d->config != nullptr && d->config->irq_handler != nullptr)
		d->config->irq_handler(device, state, d->ivr);
}

// Recomputes the channel's ISR bits from its status.
void channel_isr(running_device *device, int c)
{
	duart_t *d = get_token(device);
	channel_t &ch = d->ch[c];
	// Both bits are cleared and built again, so a status flag that has gone takes its interrupt
	// with it. The counter and input bits are left as they were.
	d->isr &= uint8_t(~(isr_tx_bit(c) | isr_rx_bit(c)));
	if (ch.sr & SR_TXRDY)
		d->isr |= isr_tx_bit(c);
	// MR1 bit 6 selects FFULL instead of RxRDY as the receive interrupt
	if (ch.sr & ((ch.mr1 & 0x40) ? SR_FFULL : SR_RXRDY))
		d->isr |= isr_rx_bit(c);
	update_irq(device);
}

void output_pins(running_device *device)
{
	duart_t *d = get_token(device);
	// The pins carry the complement of opr: a set bit drives its pin low, and after a reset they
	// read 0xFF.
	if (d->config != nullptr && d->config->output_port_write != nullptr)
		d->config->output_port_write(device, uint8_t(~d->opr));
}

uint8_t input_pins(running_device *device)
{
	duart_t *d = get_token(device);
	if (d->config != nullptr && d->config->input_port_read != nullptr)
		return d->config->input_port_read(device);
	return 0xff;
}

attotime counter_half_period(running_device *device, const duart_t *d)
{
	// A preload of 0 counts as 65,536. With a 3,686,400 Hz clock the count rate is 230,400 Hz, so
	// a preload of 1,152 lasts 5 ms. A clock below 16 Hz is taken as a rate of 1 Hz, so that the
	// rate is not 0.
	const uint32_t count = d->preload != 0 ? d->preload : 0x10000;
	return attotime_multiply(attotime_in_hz(device->clock / 16 != 0 ? device->clock / 16 : 1), count);
}

bool timer_mode(const duart_t *d) { return (d->acr & 0x40) != 0; }

void counter_start(running_device *device)
{
	duart_t *d = get_token(device);
	d->counter_running = 1;
	// The preload is read here, so a value written while the counter runs takes effect at the next
	// start.
	const attotime half = counter_half_period(device, d);
	timer_arm(d->counter_timer, half, 0, half);
}

TIMER_CALLBACK(counter_expired)
{
	running_device *device = static_cast<running_device *>(ptr);
	duart_t *d = get_token(device);
	// a timer counts on; a counter stops after one period
	d->counter_half ^= 1;
	// A counter sets its flag at each expiry. In timer mode counter_half has to return to 0, which
	// is every second expiry: with 5 ms halves, the flag comes every 10 ms.
	if (!timer_mode(d) || d->counter_half == 0)
		d->isr |= ISR_COUNTER;
	if (!timer_mode(d))
	{
		d->counter_running = 0;
		// The timer was armed to repeat, so one-shot counting needs this stop.
		timer_set_enabled(d->counter_timer, 0);
	}
	update_irq(device);
}

void channel_reset_rx(channel_t &ch)
{
	// The bytes stay in the array, but a count of 0 puts them out of reach. The caller still has
	// to run channel_isr.
	ch.fifo_count = 0;
	ch.sr &= uint8_t(~(SR_RXRDY | SR_FFULL | SR_OVERRUN));
	ch.rx_enabled = 0;
}

void channel_reset_tx(channel_t &ch)
{
	ch.sr &= uint8_t(~(SR_TXRDY | SR_TXEMT));
	ch.tx_enabled = 0;
}

void command(running_device *device, int c, uint8_t data)
{
	duart_t *d = get_token(device);
	channel_t &ch = d->ch[c];
	// One byte carries three fields, with the reset done first. 0x25 resets the receiver and then
	// enables both receiver and transmitter; in the other order the reset would undo the enable.
	switch ((data >> 4) & 7)
	{
		case 1: ch.mr_ptr = 0; break;
		case 2: channel_reset_rx(ch); break;
		case 3: channel_reset_tx(ch); break;
		case 4: ch.sr &= uint8_t(~SR_OVERRUN); break;
		default: break;
	}
	if ((data & 3) == 1)
		ch.rx_enabled = 1;
	else if ((data & 3) == 2)
		ch.rx_enabled = 0;
	if (((data >> 2) & 3) == 1)
	{
		ch.tx_enabled = 1;
		// An enabled transmitter is ready and empty at once, so its interrupt source appears with
		// the enable.
		ch.sr |= SR_TXRDY | SR_TXEMT;
	}
	else if (((data >> 2) & 3) == 2)
	{
		ch.tx_enabled = 0;
		ch.sr &= uint8_t(~(SR_TXRDY | SR_TXEMT));
	}
	channel_isr(device, c);
}

uint8_t receive(running_device *device, int c)
{
	duart_t *d = get_token(device);
	channel_t &ch = d->ch[c];
	// Reading an empty FIFO gives 0 and changes no flag.
	if (ch.fifo_count == 0)
		return 0;
	const uint8_t data = ch.fifo[0];
	ch.fifo[0] = ch.fifo[1];
	ch.fifo[1] = ch.fifo[2];
	ch.fifo_count--;
	// One character has just left, so the FIFO cannot be full any more. SR_RXRDY stays until the
	// last one is taken.
	ch.sr &= uint8_t(~SR_FFULL);
	if (ch.fifo_count == 0)
		ch.sr &= uint8_t(~SR_RXRDY);
	channel_isr(device, c);
	return data;
}

void transmit(running_device *device, int c, uint8_t data)
{
	duart_t *d = get_token(device);
	channel_t &ch = d->ch[c];
	// A character written while the transmitter is disabled is dropped without reaching the
	// callback.
	if (!ch.tx_enabled)
		return;
	if (d->config != nullptr && d->config->tx_callback != nullptr)
		d->config->tx_callback(device, c, data);
	// The callback has already taken the character, so the channel is ready for the next one
	// straight away.
	ch.sr |= SR_TXRDY | SR_TXEMT;
	channel_isr(device, c);
}

void duart_start(running_device *device)
{
	duart_t *d = get_token(device);
	// The configuration may be null, which is why its users test the pointer before looking at a
	// handler or clock.
	d->config = chip_config<duart68681_config>(device);
	d->counter_timer = timer_alloc(device->machine, counter_expired, device, __FILE__, __LINE__, "counter_expired");
	const char *module = "duart68681";
	for (int c = 0; c < 2; c++)
	{
		channel_t &ch = d->ch[c];
		CHIP_SAVE(device, module, c, ch.mr1);
		CHIP_SAVE(device, module, c, ch.mr2);
		CHIP_SAVE(device, module, c, ch.mr_ptr);
		CHIP_SAVE(device, module, c, ch.csr);
		CHIP_SAVE(device, module, c, ch.sr);
		CHIP_SAVE(device, module, c, ch.rx_enabled);
		CHIP_SAVE(device, module, c, ch.tx_enabled);
		CHIP_SAVE(device, module, c, ch.fifo);
		CHIP_SAVE(device, module, c, ch.fifo_count);
		// the count is where the next character goes in the three-byte FIFO
		state_require_range(device->machine, ch.fifo_count, 0, 3, "the duart68681's receive FIFO count");
	}
	CHIP_SAVE(device, module, 0, d->acr);
	CHIP_SAVE(device, module, 0, d->isr);
	CHIP_SAVE(device, module, 0, d->imr);
	CHIP_SAVE(device, module, 0, d->ivr);
	CHIP_SAVE(device, module, 0, d->opcr);
	CHIP_SAVE(device, module, 0, d->opr);
	CHIP_SAVE(device, module, 0, d->ipcr);
	CHIP_SAVE(device, module, 0, d->last_ip);
	CHIP_SAVE(device, module, 0, d->irq_state);
	CHIP_SAVE(device, module, 0, d->preload);
	CHIP_SAVE(device, module, 0, d->counter_half);
	CHIP_SAVE(device, module, 0, d->counter_running);
}

void duart_reset(running_device *device)
{
	duart_t *d = get_token(device);
	for (channel_t &ch : d->ch)
	{
		// This also sets mr_ptr to 0, so the next mode register access reaches MR1.
		std::memset(&ch, 0, sizeof(ch));
	}
	d->acr = d->isr = d->imr = d->opcr = d->opr = d->ipcr = 0;
	d->ivr = 0x0f;
	d->preload = 0;
	d->counter_half = 0;
	d->counter_running = 0;
	timer_set_enabled(d->counter_timer, 0);
	update_irq(device);   // with every source cleared, a high output goes low through the handler
	// the inputs' state at reset, the base of the change detectors
	d->last_ip = input_pins(device);
	output_pins(device);
}

} // anonymous namespace

uint8_t duart68681_r(running_device *device, uint32_t offset)
{
	duart_t *d = get_token(device);
	offset &= 0x0f;
	// Bit 3 of the offset picks the channel: 0x1 is channel 0's status and 0x9 channel 1's.
	const int c = offset >> 3;
	switch (offset)
	{
		case 0x0:
		case 0x8:
		{
			channel_t &ch = d->ch[c];
			// Reads and writes share this pointer. The first access of either kind uses MR1 and
			// the following ones MR2, until command 1 or a reset sets the pointer back.
			const uint8_t data = ch.mr_ptr ? ch.mr2 : ch.mr1;
			ch.mr_ptr = 1;
			return data;
		}
		case 0x1:
		case 0x9: return d->ch[c].sr;
		case 0x3:
		case 0xb: return receive(device, c);
		case 0x4:
		{
			// The value is taken before the change bits are cleared, so the reader sees them once,
			// and the read also withdraws the input interrupt.
			const uint8_t data = d->ipcr;
			d->ipcr &= 0x0f;
			d->isr &= uint8_t(~ISR_INPUT);
			update_irq(device);
			return data;
		}
		case 0x5: return d->isr;
		case 0x6:
		case 0x7:
		{
			uint16_t value = d->preload;
			if (d->counter_running)
			{
				const attotime left = timer_remaining(d->counter_timer);
				// The count is worked out from the time left: 2.5 ms at 230,400 Hz is 576, or
				// 0x0240, read as 0x02 and 0x40. A stopped counter reads as its preload.
				const double ticks = attotime_to_double(left) * double(device->clock / 16);
				value = uint16_t(ticks);
			}
			return offset == 6 ? uint8_t(value >> 8) : uint8_t(value);
		}
		case 0xc: return d->ivr;
		case 0xd:
		{
			// IP0-IP3 changes latch into the IPCR's upper nibble
			const uint8_t ip = input_pins(device);
			// The port is compared with its last sample. From 0x0F to 0x0D, changed is 0x02 and a
			// cleared IPCR becomes 0x2D; change bits pile up until the IPCR is read.
			const uint8_t changed = uint8_t((ip ^ d->last_ip) & 0x0f);
			d->last_ip = ip;
			d->ipcr = uint8_t((d->ipcr & 0xf0) | (changed << 4) | (ip & 0x0f));
			// The low four bits of the ACR choose which inputs may interrupt; the others are still
			// recorded in the IPCR.
			if (changed & d->acr & 0x0f)
			{
				d->isr |= ISR_INPUT;
				update_irq(device);
			}
			return ip;
		}
		case 0xe:
			// This read acts as the start command, and starting again begins a full period.
			counter_start(device);
			return 0xff;
		case 0xf:
			// The stop command clears the interrupt in both modes but halts only a counter; a
			// timer runs on.
			d->isr &= uint8_t(~ISR_COUNTER);
			if (!timer_mode(d))
			{
				d->counter_running = 0;
				timer_set_enabled(d->counter_timer, 0);
			}
			update_irq(device);
			return 0xff;
		default:
			logerror("68681 '%s': read of unknown register %x\n", dynstr_text(&device->tag), offset);
			return 0xff;
	}
}

void duart68681_w(running_device *device, uint32_t offset, uint8_t data)
{
	duart_t *d = get_token(device);
	offset &= 0x0f;
	const int c = offset >> 3;
	switch (offset)
	{
		case 0x0:
		case 0x8:
		{
			channel_t &ch = d->ch[c];
			if (ch.mr_ptr)
				ch.mr2 = data;
			else
				ch.mr1 = data;
			ch.mr_ptr = 1;
			break;
		}
		case 0x1:
		case 0x9: d->ch[c].csr = data; break;
		case 0x2:
		case 0xa: command(device, c, data); break;
		case 0x3:
		case 0xb: transmit(device, c, data); break;
		case 0x4:
			d->acr = data;
			break;
		case 0x5:
			d->imr = data;
			// A new mask can raise or drop the interrupt at once for sources that are already set.
			update_irq(device);
			break;
		// Each write replaces one half and keeps the other, so the two bytes may come in either
		// order.
		case 0x6: d->preload = uint16_t((d->preload & 0x00ff) | (data << 8)); break;
		case 0x7: d->preload = uint16_t((d->preload & 0xff00) | data); break;
		case 0xc: d->ivr = data; break;
		case 0xd: d->opcr = data; break;
		case 0xe:
			// Ones in the data set bits here and clear them at 0xF; zeros leave bits alone. With
			// opr at 0x05, writing 0x04 to 0xF leaves 0x01 and the pins at 0xFE.
			d->opr |= data;
			output_pins(device);
			break;
		case 0xf:
			d->opr &= uint8_t(~data);
			output_pins(device);
			break;
	}
}

namespace {

// A character into a channel's receive FIFO; with three waiting it sets
// overrun, logs the overflow and, when keep_newest, replaces the last one.
bool rx_fifo_put(running_device *device, int channel, uint8_t data, bool keep_newest)
{
	duart_t *d = get_token(device);
	channel_t &ch = d->ch[channel & 1];
	// A disabled receiver takes nothing, and the caller gets false.
	if (!ch.rx_enabled)
		return false;
	bool stored = true;
	if (ch.fifo_count == 3)
	{
		logerror("68681: FIFO overflow\n");
		ch.sr |= SR_OVERRUN;
		// On overflow the result tells whether the new character got in: true when it replaced the
		// third one, false when it was lost. Overrun is set either way.
		stored = keep_newest;
		if (keep_newest)
			ch.fifo[2] = data;
	}
	else
		ch.fifo[ch.fifo_count++] = data;
	ch.sr |= SR_RXRDY;
	if (ch.fifo_count == 3)
		ch.sr |= SR_FFULL;
	channel_isr(device, channel & 1);
	return stored;
}

} // anonymous namespace

void duart68681_rx_data(running_device *device, int channel, uint8_t data)
{
	// The result is dropped here because in this mode false can only mean a disabled receiver.
	rx_fifo_put(device, channel, data, true);
}

bool duart68681_rx_fifo_put(running_device *device, int channel, uint8_t data)
{
	// With a full FIFO the waiting characters are kept, and false tells the caller that this one
	// was not stored.
	return rx_fifo_put(device, channel, data, false);
}

uint32_t duart68681_input_clock(running_device *device, int pin)
{
	const duart68681_config *config = get_token(device)->config;
	// Without a configuration the answer is 0, the same as for a pin outside 3-6.
	if (config == nullptr)
		return 0;
	switch (pin)
	{
		case 3: return config->ip3_clock;
		case 4: return config->ip4_clock;
		case 5: return config->ip5_clock;
		case 6: return config->ip6_clock;
		default: return 0;
	}
}

void duart68681_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// This size must be that of the block get_token casts to, as the state lives in the
		// device's token.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(duart_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(duart_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(duart_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "DUART 68681"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "DUART"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/duart68681.cpp"); break;
	}
}
