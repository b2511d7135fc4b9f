// z80sio.cpp - the Z80 SIO.
#include "z80sio.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "z80chip.h"

#include <cstring>

namespace {

// Emulates a two-channel serial chip at the level of whole characters, with timers standing in for
// the shifting of bits. Control writes go through a register pointer in WR0 and set up timers,
// modem outputs and interrupt enables. A data write arms a one-shot timer whose callback hands the
// character out, while a periodic timer polls for received ones. Both callbacks and modem input
// changes mark sources in the shared int_state, where channel B's sources lie three above channel
// A's, and update_int drives the interrupt callback from it.
enum
{
	INT_A_RX = Z80SERIAL_A_RX, INT_A_TX = Z80SERIAL_A_TX, INT_A_EXT = Z80SERIAL_A_EXT, INT_COUNT = Z80SERIAL_SOURCES
};

struct sio_t;

struct channel_t
{
	// Back pointer for the timer callbacks, which are given just the channel.
	sio_t *    sio;
	emu_timer *tx_timer;
	emu_timer *rx_timer;
	uint8_t    index;
	// saved
	uint8_t    wr[8];
	// tx_busy and tx_empty are set as opposites: a data write makes the channel busy, the timer
	// callback or a reset makes it empty.
	uint8_t    rx_data, rx_full, tx_data, tx_busy, tx_empty;
	// first_char is 1 while the next received character counts as the first, for the interrupt
	// mode that reports that one alone.
	uint8_t    dcd, cts, first_char;
};

struct sio_t
{
	const z80sio_interface *intf;
	running_device *        device;
	channel_t               channel[2];
	// saved
	uint8_t                 int_state[INT_COUNT];
	uint8_t                 int_out;
};

sio_t *get_token(running_device *device) { return chip_token<sio_t>(device); }

// Reports changes of the combined level, so several pending sources give one rising call and the
// line falls when the last is gone.
void update_int(sio_t *sio)
{
	const uint8_t level = (z80chip_irq_state(sio->int_state, INT_COUNT) & DAISY_PENDING) != 0;
	if (level != sio->int_out)
	{
		sio->int_out = level;
		if (sio->intf != nullptr && sio->intf->irq_cb != nullptr)
			sio->intf->irq_cb(sio->device, level);
	}
}

void request(sio_t *sio, int source)
{
	sio->int_state[source] |= DAISY_PENDING;
	update_int(sio);
}

void clear_request(sio_t *sio, int source)
{
	sio->int_state[source] &= uint8_t(~DAISY_PENDING);
	update_int(sio);
}

// Time for one character: ten bit times of the WR4 clock divisor each. With a divisor of 16 that
// is 160 clock periods. A device clock of 0 is taken as 1 Hz, as 0 has no period.
attotime char_time(const channel_t *c)
{
	const uint32_t clock = c->sio->device->clock != 0 ? c->sio->device->clock : 1;
	return attotime_multiply(attotime_in_hz(clock), 10 * z80chip_clock_divisor(c->wr[4]));
}

void notify(channel_t *c, void (*sio_interface_cb)(running_device *, int, int), int state)
{
	if (sio_interface_cb != nullptr)
		sio_interface_cb(c->sio->device, c->index, state);
}

void tx_callback(running_machine *, void *ptr, int32_t)
{
	channel_t *c = static_cast<channel_t *>(ptr);
	sio_t *sio = c->sio;
	if (sio->intf != nullptr && sio->intf->transmit_cb != nullptr)
		sio->intf->transmit_cb(sio->device, c->index, c->tx_data);
	c->tx_busy = 0;
	c->tx_empty = 1;
	// WR1 bit 1 enables the transmit interrupt; tx_empty is set either way, so polling RR0 also
	// works.
	if (c->wr[1] & 0x02)
		request(sio, c->index * 3 + INT_A_TX);
}

void rx_callback(running_machine *, void *ptr, int32_t)
{
	channel_t *c = static_cast<channel_t *>(ptr);
	sio_t *sio = c->sio;
	// Tested again here as well as in arm_receiver, so no character is fetched while WR3 bit 0 has
	// the receiver off.
	if (!(c->wr[3] & 0x01) || sio->intf == nullptr || sio->intf->receive_poll_cb == nullptr)
		return;
	const int data = sio->intf->receive_poll_cb(sio->device, c->index);
	// A negative result means no character has come; the periodic timer asks again one character
	// time later.
	if (data < 0)
		return;
	c->rx_data = uint8_t(data);
	c->rx_full = 1;
	// WR1 bits 4-3: 0 no receive interrupt, 1 on the first character, 2 and 3 on every character.
	const int mode = (c->wr[1] >> 3) & 3;
	if (mode >= 2 || (mode == 1 && c->first_char))
		request(sio, c->index * 3 + INT_A_RX);
	c->first_char = 0;
}

void arm_receiver(channel_t *c)
{
	if ((c->wr[3] & 0x01) && c->sio->intf != nullptr && c->sio->intf->receive_poll_cb != nullptr)
	{
		const attotime t = char_time(c);
		// The period equals the first delay, so polling goes on until the timer is disabled.
		timer_arm(c->rx_timer, t, 0, t);
	}
	else
		timer_set_enabled(c->rx_timer, 0);
}

void reset_channel(channel_t *c)
{
	// Read before the registers are cleared, as it tells which modem outputs were on and must be
	// reported as dropped.
	const uint8_t old_wr5 = c->wr[5];
	std::memset(c->wr, 0, sizeof(c->wr));
	c->rx_full = c->tx_busy = 0;
	c->tx_empty = 1;
	c->first_char = 1;
	timer_set_enabled(c->tx_timer, 0);
	timer_set_enabled(c->rx_timer, 0);
	// Clears this channel's three sources and leaves the other channel's pending interrupts alone.
	for (int s = 0; s < 3; s++)
		c->sio->int_state[c->index * 3 + s] = 0;
	update_int(c->sio);
	if (c->sio->intf != nullptr)
	{
		if (old_wr5 & 0x80) notify(c, c->sio->intf->dtr_changed_cb, 0);
		if (old_wr5 & 0x02) notify(c, c->sio->intf->rts_changed_cb, 0);
		if (old_wr5 & 0x10) notify(c, c->sio->intf->break_changed_cb, 0);
	}
}

void write_control(sio_t *sio, int n, uint8_t data)
{
	channel_t *c = &sio->channel[n];
	// WR0 bits 2-0 name the register for the next access. The pointer falls back to 0 after one
	// use, so a register write takes two bytes: 05 then 82 puts 82 in WR5.
	const int reg = c->wr[0] & 7;
	if (reg != 0)
	{
		const uint8_t old = c->wr[reg];
		c->wr[reg] = data;
		c->wr[0] &= uint8_t(~7);
		if (reg == 2)
			sio->channel[1].wr[2] = data;   // one vector, kept in channel B
		// WR3 holds the receiver enable and WR4 the clock divisor, so either one can change the
		// polling.
		if (reg == 3 || reg == 4)
			arm_receiver(c);
		if (reg == 5 && sio->intf != nullptr)
		{
			// Callbacks are made for changed bits alone. Going from 00 to 82 reports DTR and RTS
			// as 1 and says nothing about break.
			const uint8_t changed = old ^ data;
			if (changed & 0x80) notify(c, sio->intf->dtr_changed_cb, (data >> 7) & 1);
			if (changed & 0x02) notify(c, sio->intf->rts_changed_cb, (data >> 1) & 1);
			if (changed & 0x10) notify(c, sio->intf->break_changed_cb, (data >> 4) & 1);
		}
		if (reg == 1)
		{
			// Turning an interrupt type off also withdraws its pending request, which could
			// otherwise still reach the CPU.
			if (!(data & 0x02)) clear_request(sio, n * 3 + INT_A_TX);
			if (!(data & 0x18)) clear_request(sio, n * 3 + INT_A_RX);
		}
		return;
	}
	// The byte may carry a command in bits 5-3 and a register number in bits 2-0 together: 15
	// clears the external request and points at register 5.
	c->wr[0] = data;
	switch ((data >> 3) & 7)
	{
		case 2: clear_request(sio, n * 3 + INT_A_EXT); break;
		// This clears WR0 too, so a register number sent in the same byte is lost.
		case 3: reset_channel(c); break;
		case 4: c->first_char = 1; break;
		case 5: clear_request(sio, n * 3 + INT_A_TX); break;
		case 7:
			// Return from interrupt is accepted through channel A alone, and does the same as a
			// RETI seen by the daisy chain.
			if (n == 0)
			{
				z80chip_irq_reti(sio->int_state, INT_COUNT);
				update_int(sio);
			}
			break;
		default: break;
	}
}

// The vector with the cause of the highest pending interrupt.
uint8_t vector_of(const sio_t *sio, int source)
{
	// Both the vector and the status-affects-vector bit (WR1 bit 2) come from channel B, whichever
	// channel interrupts.
	return z80chip_serial_vector(sio->channel[1].wr[2], (sio->channel[1].wr[1] & 0x04) != 0, source);
}

uint8_t read_control(sio_t *sio, int n)
{
	channel_t *c = &sio->channel[n];
	const int reg = c->wr[0] & 7;
	// Reads use up the pointer as well, so the next control access is to register 0 again.
	c->wr[0] &= uint8_t(~7);
	switch (reg)
	{
		case 0:
		{
			// Bit 0 character received, bit 2 transmitter empty, bit 3 DCD, bit 5 CTS. An idle
			// channel with CTS on reads 24.
			uint8_t data = uint8_t(c->rx_full | (c->tx_empty << 2) | (c->dcd << 3) | (c->cts << 5));
			// Bit 1 covers the pending sources of both channels, but shows in channel A's status
			// alone.
			if (n == 0 && (z80chip_irq_state(sio->int_state, INT_COUNT) & DAISY_PENDING))
				data |= 0x02;
			return data;
		}
		case 1: return c->tx_busy ? 0 : 1;
		case 2:
		{
			if (n == 0)
				return sio->channel[1].wr[2];
			// Channel B reads the vector as adjusted for the highest pending source, so a program
			// can find the cause by polling.
			return vector_of(sio, z80chip_first_pending(sio->int_state, INT_COUNT));
		}
		default: return 0;
	}
}

uint8_t read_data(sio_t *sio, int n)
{
	channel_t *c = &sio->channel[n];
	c->rx_full = 0;
	// The request goes with the character; left pending, it would interrupt for a byte already
	// read.
	clear_request(sio, n * 3 + INT_A_RX);
	return c->rx_data;
}

void write_data(sio_t *sio, int n, uint8_t data)
{
	channel_t *c = &sio->channel[n];
	c->tx_data = data;
	c->tx_empty = 0;
	c->tx_busy = 1;
	clear_request(sio, n * 3 + INT_A_TX);
	// The character leaves when this timer fires, not at the write; until then RR1 reads 0 and RR0
	// shows the transmitter as not empty.
	timer_arm_once(c->tx_timer, char_time(c), 0);
}

void set_modem(running_device *device, int n, int state, bool dcd)
{
	sio_t *sio = get_token(device);
	channel_t *c = &sio->channel[n & 1];
	uint8_t &line = dcd ? c->dcd : c->cts;
	const uint8_t level = state != 0;
	if (level == line)
		return;
	line = level;
	// The new level is stored even with WR1 bit 0 clear, so RR0 shows it without an interrupt.
	if (c->wr[1] & 0x01)
		request(sio, c->index * 3 + INT_A_EXT);
}

void sio_start(running_device *device)
{
	sio_t *sio = get_token(device);
	sio->device = device;
	sio->intf = chip_config<z80sio_interface>(device);
	const char *module = "z80sio";
	for (int n = 0; n < 2; n++)
	{
		channel_t *c = &sio->channel[n];
		// Set before the timers are allocated, since their callbacks reach the device and the
		// interrupt sources through these two fields.
		c->sio = sio;
		c->index = uint8_t(n);
		c->tx_timer = timer_alloc(device->machine, tx_callback, c, __FILE__, __LINE__, "tx_callback");
		c->rx_timer = timer_alloc(device->machine, rx_callback, c, __FILE__, __LINE__, "rx_callback");
		CHIP_SAVE(device, module, n, c->wr);
		CHIP_SAVE(device, module, n, c->rx_data);
		CHIP_SAVE(device, module, n, c->rx_full);
		CHIP_SAVE(device, module, n, c->tx_data);
		CHIP_SAVE(device, module, n, c->tx_busy);
		CHIP_SAVE(device, module, n, c->tx_empty);
		CHIP_SAVE(device, module, n, c->dcd);
		CHIP_SAVE(device, module, n, c->cts);
		CHIP_SAVE(device, module, n, c->first_char);
	}
	CHIP_SAVE(device, module, 0, sio->int_state);
	CHIP_SAVE(device, module, 0, sio->int_out);
}

void sio_reset(running_device *device)
{
	sio_t *sio = get_token(device);
	// Needs the timers from sio_start. The DCD and CTS levels stay as they were, since they are
	// driven from outside.
	reset_channel(&sio->channel[0]);
	reset_channel(&sio->channel[1]);
}

int sio_irq_state(running_device *device)
{
	sio_t *sio = get_token(device);
	return z80chip_irq_state(sio->int_state, INT_COUNT);
}

int sio_irq_ack(running_device *device)
{
	sio_t *sio = get_token(device);
	const int source = z80chip_irq_ack(sio->int_state, INT_COUNT);
	update_int(sio);
	if (source < 0)
		logerror("z80sio_irq_ack: failed to find an interrupt to ack!\n");
	// With nothing pending the negative source is passed on, and a vector is still returned.
	return vector_of(sio, source);
}

void sio_irq_reti(running_device *device)
{
	sio_t *sio = get_token(device);
	z80chip_irq_reti(sio->int_state, INT_COUNT);
	update_int(sio);
}

} // anonymous namespace

uint8_t z80sio_c_r(running_device *device, uint32_t channel) { return read_control(get_token(device), channel & 1); }
void z80sio_c_w(running_device *device, uint32_t channel, uint8_t data) { write_control(get_token(device), channel & 1, data); }
uint8_t z80sio_d_r(running_device *device, uint32_t channel) { return read_data(get_token(device), channel & 1); }
void z80sio_d_w(running_device *device, uint32_t channel, uint8_t data) { write_data(get_token(device), channel & 1, data); }


uint8_t z80sio_ba_cd_r(running_device *device, uint32_t offset) { return z80chip_read<z80sio_c_r, z80sio_d_r>(device, z80chip_ba_cd(offset)); }
void z80sio_ba_cd_w(running_device *device, uint32_t offset, uint8_t data) { z80chip_write<z80sio_c_w, z80sio_d_w>(device, z80chip_ba_cd(offset), data); }
uint8_t z80sio_cd_ba_r(running_device *device, uint32_t offset) { return z80chip_read<z80sio_c_r, z80sio_d_r>(device, z80chip_cd_ba(offset)); }
void z80sio_cd_ba_w(running_device *device, uint32_t offset, uint8_t data) { z80chip_write<z80sio_c_w, z80sio_d_w>(device, z80chip_cd_ba(offset), data); }

// The channel number is reduced to its lowest bit in set_modem, so 2 addresses channel A again.
void z80sio_set_dcd(running_device *device, int channel, int state) { set_modem(device, channel, state, true); }
void z80sio_set_cts(running_device *device, int channel, int state) { set_modem(device, channel, state, false); }

void z80sio_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(sio_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(sio_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(sio_reset); break;
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(sio_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(sio_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(sio_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Zilog Z80 SIO"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/z80sio.cpp"); break;
	}
}
