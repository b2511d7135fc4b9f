// psxsio.cpp - the PlayStation serial ports and controller pads.
#include "drux/machine/psxsio.h"

#include "emu/attotime.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "drux/machine/psx.h"

#include <cstddef>
#include <cstring>

// Shifts bytes through two serial ports one bit per timer tick and plays the two controller pads
// at the bit level. A data write clears the transmit status bits and arms a one-shot timer;
// sio_clock then sends a bit through the port's handler, samples the reply and arms the next tick.
// psx_pads_sio0 has the handler's form: driven by port 0, the pads answer through psx_sio_input
// inside the handler call, so their bit is in place when the same tick samples it. They
// acknowledge a byte later, from a timer of their own.
psx_sio_state psx_sio;
psx_pad_state psx_pads[2];

namespace {

constexpr uint32_t SIO_STATUS_TX_READY = 0x0001;
constexpr uint32_t SIO_STATUS_RX_READY = 0x0002;
constexpr uint32_t SIO_STATUS_TX_EMPTY = 0x0004;
constexpr uint32_t SIO_STATUS_OVERRUN = 0x0010;
constexpr uint32_t SIO_STATUS_DSR = 0x0080;
constexpr uint32_t SIO_STATUS_IRQ = 0x0200;

constexpr uint32_t SIO_CONTROL_TX_ENA = 0x0001;
constexpr uint32_t SIO_CONTROL_IACK = 0x0010;
constexpr uint32_t SIO_CONTROL_RESET = 0x0040;
constexpr uint32_t SIO_CONTROL_TX_IENA = 0x0400;
constexpr uint32_t SIO_CONTROL_RX_IENA = 0x0800;
constexpr uint32_t SIO_CONTROL_DSR_IENA = 0x1000;
constexpr uint32_t SIO_CONTROL_DTR = 0x2000;

constexpr uint32_t sio_irq_bit(int port) { return port == 0 ? 0x0080 : 0x0100; }

constexpr uint32_t SIO_CLOCK_HZ = 33868800;

// The pad's acknowledge: DSR low 10 us after a byte, high 2 us later.
constexpr attotime PAD_ACK_DELAY = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 10);
constexpr attotime PAD_ACK_WIDTH = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 2);

void disarm(int port)
{
	if (psx_sio.timer[port] != nullptr)
		timer_arm_once(psx_sio.timer[port], attotime_never, port);
}

// Clearing ack first makes the callback start with the low phase of the pulse; it raises the line
// in a second call.
void pad_start_ack(running_machine *machine, int pad)
{
	psx_pads[pad].ack = 0;
	timer_call_once(machine, PAD_ACK_DELAY, nullptr, pad,
	                psx_pad_ack, __FILE__, __LINE__, "psx_pad_ack");
}

} // namespace

// The records are cleared before the timers are allocated, or their pointers would be lost. This
// also clears the handlers, so psx_sio_set_handler must come afterwards.
void psx_sio_init(running_machine *machine)
{
	std::memset(&psx_sio, 0, sizeof(psx_sio));
	std::memset(psx_pads, 0, sizeof(psx_pads));
	for (int n = 0; n < 2; n++)
		psx_sio.timer[n] = timer_alloc(machine, sio_clock, nullptr, __FILE__, __LINE__, "sio_clock");
}

// The timers stay allocated. A tick still due finds nothing to send and disarms its timer through
// sio_timer_adjust.
void psx_sio_reset(running_machine *)
{
	// the saved fields lead the record
	std::memset(&psx_sio, 0, offsetof(psx_sio_state, timer));
	for (uint32_t &status : psx_sio.m_p_n_sio_status)
		status = SIO_STATUS_TX_READY | SIO_STATUS_TX_EMPTY;
}

void psx_sio_state_register(running_machine *machine)
{
	struct entry { const char *name; uint32_t *data; };
	const entry entries[] = {
		{ "m_p_n_sio_status", psx_sio.m_p_n_sio_status },
		{ "m_p_n_sio_mode", psx_sio.m_p_n_sio_mode },
		{ "m_p_n_sio_control", psx_sio.m_p_n_sio_control },
		{ "m_p_n_sio_baud", psx_sio.m_p_n_sio_baud },
		{ "m_p_n_sio_tx", psx_sio.m_p_n_sio_tx },
		{ "m_p_n_sio_rx", psx_sio.m_p_n_sio_rx },
		{ "m_p_n_sio_tx_prev", psx_sio.m_p_n_sio_tx_prev },
		{ "m_p_n_sio_rx_prev", psx_sio.m_p_n_sio_rx_prev },
		{ "m_p_n_sio_rx_data", psx_sio.m_p_n_sio_rx_data },
		{ "m_p_n_sio_tx_data", psx_sio.m_p_n_sio_tx_data },
		{ "m_p_n_sio_rx_shift", psx_sio.m_p_n_sio_rx_shift },
		{ "m_p_n_sio_tx_shift", psx_sio.m_p_n_sio_tx_shift },
		{ "m_p_n_sio_rx_bits", psx_sio.m_p_n_sio_rx_bits },
		{ "m_p_n_sio_tx_bits", psx_sio.m_p_n_sio_tx_bits },
	};
	for (const entry &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.data, 4, 2, __FILE__, __LINE__);
}

void psx_sio_postload(running_machine *machine)
{
	sio_timer_adjust(machine, 0);
	sio_timer_adjust(machine, 1);
}

uint32_t psx_sio_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const int n = int(offset / 4) & 1;
	uint32_t data = 0;
	switch (offset % 4)
	{
	case 0:
		data = psx_sio.m_p_n_sio_rx_data[n];
		psx_sio.m_p_n_sio_status[n] &= ~SIO_STATUS_RX_READY;
		// Reading consumes the byte: a second read gives 0xff until another one arrives.
		psx_sio.m_p_n_sio_rx_data[n] = 0xff;
		break;
	case 1:
		data = psx_sio.m_p_n_sio_status[n];
		if (mem_mask & 0xffff0000)
			psx_log(space->machine, 0, "psx_sio_r( %08x, %08x ) %08x\n", offset, mem_mask, data);
		break;
	case 2:
		data = psx_sio.m_p_n_sio_mode[n] | (psx_sio.m_p_n_sio_control[n] << 16);
		break;
	case 3:
		data = psx_sio.m_p_n_sio_baud[n] << 16;
		if (mem_mask & 0x0000ffff)
			psx_log(space->machine, 0, "psx_sio_r( %08x, %08x ) %08x\n", offset, mem_mask, data);
		break;
	}
	return data;
}

void psx_sio_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	const int n = int(offset / 4) & 1;
	switch (offset % 4)
	{
	case 0:
		// A further write before sio_clock has loaded this value replaces it. Only the low eight
		// bits are sent.
		psx_sio.m_p_n_sio_tx_data[n] = data;
		psx_sio.m_p_n_sio_status[n] &= ~(SIO_STATUS_TX_READY | SIO_STATUS_TX_EMPTY);
		sio_timer_adjust(machine, n);
		break;
	case 1:
		psx_log(machine, 0, "psx_sio_w( %08x, %08x, %08x )\n", offset, data, mem_mask);
		break;
	case 2:
		if (mem_mask & 0x0000ffff)
			psx_sio.m_p_n_sio_mode[n] = data & 0xffff;
		if (mem_mask & 0xffff0000)
		{
			uint32_t &control = psx_sio.m_p_n_sio_control[n];
			uint32_t &status = psx_sio.m_p_n_sio_status[n];
			control = data >> 16;
			if (control & SIO_CONTROL_RESET)
				status = (status | SIO_STATUS_TX_READY | SIO_STATUS_TX_EMPTY) &
				         ~(SIO_STATUS_IRQ | SIO_STATUS_OVERRUN | SIO_STATUS_RX_READY);
			if (control & SIO_CONTROL_IACK)
			{
				status &= ~SIO_STATUS_IRQ;
				// The acknowledge bit is dropped from the stored control, so it acts once and does
				// not read back as set.
				control &= ~SIO_CONTROL_IACK;
			}
			uint32_t &tx = psx_sio.m_p_n_sio_tx[n];
			tx = (tx & ~uint32_t(PSX_SIO_OUT_DTR)) | ((control & SIO_CONTROL_DTR) ? PSX_SIO_OUT_DTR : 0);
			// The handler hears of a control write only when DTR changes. Clock and data edges
			// reach it from sio_clock.
			if (((tx ^ psx_sio.m_p_n_sio_tx_prev[n]) & PSX_SIO_OUT_DTR) && psx_sio.handler[n] != nullptr)
				psx_sio.handler[n](machine, int(tx));
			psx_sio.m_p_n_sio_tx_prev[n] = tx;
		}
		break;
	case 3:
		if (mem_mask & 0x0000ffff)
			psx_log(machine, 0, "psx_sio_w( %08x, %08x, %08x )\n", offset, data, mem_mask);
		if (mem_mask & 0xffff0000)
			psx_sio.m_p_n_sio_baud[n] = data >> 16;
		break;
	}
}

void psx_sio_set_handler(int port, psx_sio_handler_fn handler)
{
	psx_sio.handler[port & 1] = handler;
}

// Only the lines in mask change, so a pad can drive data and DSR separately. DSR interrupts on its
// rise alone: rx_prev holds the former level, and repeating a high level does nothing.
void psx_sio_input(running_machine *machine, int port, int mask, int data)
{
	uint32_t &rx = psx_sio.m_p_n_sio_rx[port];
	rx = (rx & ~uint32_t(mask)) | (uint32_t(data) & uint32_t(mask));
	if (rx & PSX_SIO_IN_DSR)
	{
		psx_sio.m_p_n_sio_status[port] |= SIO_STATUS_DSR;
		if (!(psx_sio.m_p_n_sio_rx_prev[port] & PSX_SIO_IN_DSR) &&
		    (psx_sio.m_p_n_sio_control[port] & SIO_CONTROL_DSR_IENA))
			sio_interrupt(machine, port);
	}
	else
		psx_sio.m_p_n_sio_status[port] &= ~SIO_STATUS_DSR;
	psx_sio.m_p_n_sio_rx_prev[port] = rx;
}

void sio_timer_adjust(running_machine *machine, int n)
{
	// TX_EMPTY is set as soon as a byte moves into the shift register, so the bit count must be
	// tested too, or the timer would stop with eight bits unsent.
	if ((psx_sio.m_p_n_sio_status[n] & SIO_STATUS_TX_EMPTY) && psx_sio.m_p_n_sio_tx_bits[n] == 0)
	{
		disarm(n);
		return;
	}
	static constexpr uint32_t prescalers[4] = { 0, 1, 16, 64 };
	const uint32_t prescaler = prescalers[psx_sio.m_p_n_sio_mode[n] & 3];
	const uint32_t baud = psx_sio.m_p_n_sio_baud[n];
	// One bit lasts prescaler x baud clocks: mode bits of 1 and a baud value of 136 give about 4
	// microseconds. Mode and rate are read afresh for each tick, so a change takes hold at the
	// next arming.
	if (prescaler != 0 && baud != 0)
		timer_arm_once(psx_sio.timer[n], attotime_multiply(attotime_in_hz(SIO_CLOCK_HZ), prescaler * baud), n);
	else
	{
		psx_log(machine, 0, "sio_timer_adjust( %d ) invalid baud rate ( %d x %d )\n", n, int(prescaler), int(baud));
		disarm(n);
	}
}

TIMER_CALLBACK(sio_clock)
{
	const int n = param & 1;
	uint32_t &status = psx_sio.m_p_n_sio_status[n];
	const uint32_t control = psx_sio.m_p_n_sio_control[n];

	bool sending = psx_sio.m_p_n_sio_tx_bits[n] != 0;
	if (!sending && (control & SIO_CONTROL_TX_ENA) && !(status & SIO_STATUS_TX_EMPTY))
	{
		psx_sio.m_p_n_sio_tx_shift[n] = psx_sio.m_p_n_sio_tx_data[n];
		psx_sio.m_p_n_sio_tx_bits[n] = 8;
		// Both bits are set at loading, not after the last bit, so the program can queue the next
		// byte while this one is shifting.
		status |= SIO_STATUS_TX_READY | SIO_STATUS_TX_EMPTY;
		// Port 0 receives in step with sending: each byte sent clocks one in.
		if (n == 0)
		{
			psx_sio.m_p_n_sio_rx_bits[n] = 8;
			psx_sio.m_p_n_sio_rx_shift[n] = 0;
		}
		sending = true;
	}

	if (sending)
	{
		uint32_t &tx = psx_sio.m_p_n_sio_tx[n];
		tx = (tx & ~uint32_t(PSX_SIO_OUT_DATA)) | (psx_sio.m_p_n_sio_tx_shift[n] & 1);
		psx_sio.m_p_n_sio_tx_shift[n] >>= 1;
		psx_sio.m_p_n_sio_tx_bits[n]--;
		if (psx_sio.handler[n] != nullptr)
		{
			// Port 0 makes two calls per bit, clock low and then high. A pad puts out its bit on
			// the first and samples the sent bit on the second.
			if (n == 0)
			{
				tx &= ~uint32_t(PSX_SIO_OUT_CLOCK);
				psx_sio.handler[n](machine, int(tx));
				tx |= PSX_SIO_OUT_CLOCK;
			}
			psx_sio.handler[n](machine, int(tx));
		}
		if (psx_sio.m_p_n_sio_tx_bits[n] == 0 && (control & SIO_CONTROL_TX_IENA))
			sio_interrupt(machine, n);
	}

	if (psx_sio.m_p_n_sio_rx_bits[n] != 0)
	{
		psx_sio.m_p_n_sio_rx_bits[n]--;
		psx_sio.m_p_n_sio_rx_shift[n] =
			(psx_sio.m_p_n_sio_rx_shift[n] >> 1) | ((psx_sio.m_p_n_sio_rx[n] & PSX_SIO_IN_DATA) << 7);
		if (psx_sio.m_p_n_sio_rx_bits[n] == 0)
		{
			// An unread byte is kept and the new one dropped, with the overrun bit set.
			if (status & SIO_STATUS_RX_READY)
				status |= SIO_STATUS_OVERRUN;
			else
			{
				psx_sio.m_p_n_sio_rx_data[n] = psx_sio.m_p_n_sio_rx_shift[n];
				status |= SIO_STATUS_RX_READY;
			}
			if (control & SIO_CONTROL_RX_IENA)
			{
				status |= SIO_STATUS_IRQ;
				psx_irq_set(machine, sio_irq_bit(n));
			}
		}
	}

	// With transmission disabled, a waiting byte keeps the timer ticking until it can be loaded.
	sio_timer_adjust(machine, n);
}

void sio_interrupt(running_machine *machine, int port)
{
	psx_sio.m_p_n_sio_status[port] |= SIO_STATUS_IRQ;
	psx_irq_set(machine, sio_irq_bit(port));
}

// The pads see opposite levels of DTR, so only one can be selected at a time.
void psx_pads_sio0(running_machine *machine, int lines)
{
	psx_pad_line(machine, 0, lines);
	psx_pad_line(machine, 1, lines ^ PSX_SIO_OUT_DTR);
}

void psx_pad_line(running_machine *machine, int pad, int lines)
{
	psx_pad_state &p = psx_pads[pad & 1];
	// Deselecting drops the exchange in any state, and the next selection starts again from the
	// address byte.
	if (lines & PSX_SIO_OUT_DTR)
	{
		p.state = PSX_PAD_IDLE;
		return;
	}

	const uint32_t clock = (lines & PSX_SIO_OUT_CLOCK) ? 1 : 0;
	bool completed = false;
	if (p.state == PSX_PAD_LISTENING || p.state == PSX_PAD_ACTIVE || p.state == PSX_PAD_READING)
	{
		if (p.last_clock && !clock)
		{
			psx_sio_input(machine, 0, PSX_SIO_IN_DATA, int(p.shift_out & 1));
			p.shift_out >>= 1;
		}
		else if (!p.last_clock && clock)
		{
			p.shift_in = (p.shift_in >> 1) | (uint32_t(lines & PSX_SIO_OUT_DATA) << 7);
			if (++p.bit_count == 8)
			{
				p.bit_count = 0;
				completed = true;
			}
		}
	}
	p.last_clock = clock;

	if (completed)
	{
		// A reply loaded here goes out during the next byte, low bit first. Sending 0x01, 0x42 and
		// three more bytes therefore returns 0xff, 0x41, 0x5a and the two input ports of the pad.
		const uint32_t byte = p.shift_in & 0xff;
		switch (p.state)
		{
		case PSX_PAD_LISTENING:
			if (byte == 0x01)
			{
				p.state = PSX_PAD_ACTIVE;
				p.shift_out = 0x41;   // a standard pad, one data word
				pad_start_ack(machine, pad);
			}
			else
				p.state = PSX_PAD_IGNORING;
			break;
		case PSX_PAD_ACTIVE:
			if (byte == 0x42)
			{
				p.state = PSX_PAD_READING;
				p.shift_out = 0x5a;
				p.byte_index = 0;
				pad_start_ack(machine, pad);
			}
			else
			{
				logerror("unknown pad command %02x\n", byte);
				p.state = PSX_PAD_IGNORING;
			}
			break;
		case PSX_PAD_READING:
			// Indexes 0 and 1 load the two ports. The byte that completes after them gets no
			// acknowledge, which marks the end of the exchange.
			if (p.byte_index <= 1)
			{
				static const char *const tags[2][2] = { { "IN0", "IN1" }, { "IN2", "IN3" } };
				p.shift_out = input_port_read_by_tag(machine, tags[pad & 1][p.byte_index]);
				p.byte_index++;
				pad_start_ack(machine, pad);
			}
			else
				p.state = PSX_PAD_LISTENING;
			break;
		}
	}

	if (p.state == PSX_PAD_IDLE)
	{
		// selected: the undriven data line reads high until the first bit
		p.state = PSX_PAD_LISTENING;
		p.shift_out = 0xff;
		p.bit_count = 0;
		psx_sio_input(machine, 0, PSX_SIO_IN_DATA, PSX_SIO_IN_DATA);
	}
}

// Runs twice per acknowledge. The first call drives DSR low and schedules the second, which raises
// it; that rise is the edge psx_sio_input can interrupt on. A pad deselected meanwhile leaves the
// line alone.
TIMER_CALLBACK(psx_pad_ack)
{
	psx_pad_state &p = psx_pads[param & 1];
	if (p.state != PSX_PAD_IDLE)
		psx_sio_input(machine, 0, PSX_SIO_IN_DSR, int(p.ack * PSX_SIO_IN_DSR));
	if (p.ack == 0)
	{
		p.ack = 1;
		timer_call_once(machine, PAD_ACK_WIDTH, nullptr, param,
		                psx_pad_ack, __FILE__, __LINE__, "psx_pad_ack");
	}
}
