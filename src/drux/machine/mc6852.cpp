// mc6852.cpp - the MC6852 SSDA.
#include "mc6852.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Sends bytes written by the host as a serial bit stream, one bit per timer tick. Register writes
// fill a small FIFO; when the shifter runs dry, tx_tick loads it with the oldest byte through
// load_shift, which adds parity, and drives the output through set_tx. The status byte is not
// stored whole: status_of works it out from a few latches, the FIFO count, the CTS level and the
// control registers. Code that changes one of these must call update_irq afterwards, or the
// interrupt output keeps its old level.
enum : uint8_t
{
	S_RDA = 0x01, S_TDRA = 0x02, S_DCD = 0x04, S_CTS = 0x08, S_TUF = 0x10, S_OVRN = 0x20, S_PE = 0x40, S_IRQ = 0x80
};
enum : uint8_t
{
	C1_RX_RESET = 0x01, C1_TX_RESET = 0x02, C1_TIE = 0x10, C1_RIE = 0x20
};
enum : uint8_t
{
	C2_TWO_BYTES = 0x04, C2_TX_SYNC = 0x40, C2_EIE = 0x80
};
enum : uint8_t
{
	C3_CLEAR_CTS = 0x04, C3_CLEAR_TUF = 0x08
};
constexpr int FIFO_SIZE = 3;

struct mc6852_t
{
	devcb_resolved_write_line out_tx_data;
	devcb_resolved_write_line out_irq;
	emu_timer *timer;
	uint8_t    cr1, cr2, cr3, sync;
	uint8_t    status;      // TUF, DCD and CTS latches; the rest is computed
	uint8_t    fifo[FIFO_SIZE];
	int32_t    fifo_count;
	uint32_t   shift;       // bits still to send, least significant first
	int32_t    shift_bits;
	int32_t    dcd, cts;    // the input levels
	int32_t    tx_level, irq_level;
};

mc6852_t *get_token(running_device *device)
{
	return static_cast<mc6852_t *>(device->token);
}

int data_bits(const mc6852_t *s)
{
	// Indexed by control 2 bits 3-5, as is the table in parity, so the two must stay in step: 0x20
	// gives index 4, 7 bits here and even parity there.
	static const uint8_t bits[8] = { 6, 6, 7, 8, 7, 7, 8, 8 };
	return bits[(s->cr2 >> 3) & 7];
}

// 0 none, 1 even, 2 odd.
int parity(const mc6852_t *s)
{
	static const uint8_t kind[8] = { 1, 2, 0, 0, 1, 2, 1, 2 };
	return kind[(s->cr2 >> 3) & 7];
}

bool tdra(const mc6852_t *s)
{
	// No room is reported while CTS is high or the transmitter is in reset, however empty the FIFO
	// is. Two-byte mode needs two free places: with 2 of 3 bytes queued the result is false there,
	// but true in one-byte mode.
	if (s->cts || (s->cr1 & C1_TX_RESET))
		return false;
	const int free = FIFO_SIZE - s->fifo_count;
	return free >= ((s->cr2 & C2_TWO_BYTES) ? 2 : 1);
}

uint8_t status_of(const mc6852_t *s)
{
	uint8_t st = uint8_t(s->status & (S_DCD | S_CTS | S_TUF));
	if (tdra(s))
		st |= S_TDRA;
	// Computed afresh and not latched: a TDRA interrupt lasts until the FIFO has too little room,
	// CTS rises, or its enable or the transmitter is turned off.
	const bool irq = ((s->cr1 & C1_TIE) && (st & S_TDRA)) || ((s->cr2 & C2_EIE) && (st & (S_TUF | S_DCD)));
	return irq ? uint8_t(st | S_IRQ) : st;
}

void update_irq(mc6852_t *s)
{
	const int level = (status_of(s) & S_IRQ) ? 1 : 0;
	if (level != s->irq_level)
	{
		s->irq_level = level;
		devcb_call_write_line(&s->out_irq, level);
	}
}

void set_tx(mc6852_t *s, int level)
{
	if (level != s->tx_level)
	{
		s->tx_level = level;
		devcb_call_write_line(&s->out_tx_data, level);
	}
}

// With 7 bits and even parity, 0x43 has three ones, so the parity bit is 1 and goes above the data
// as bit 7, giving a word of 0xC3 and a count of 8. Bits of the byte beyond the word length are
// dropped and do not count towards parity.
void load_shift(mc6852_t *s, uint8_t byte)
{
	const int bits = data_bits(s);
	uint32_t word = byte & ((1u << bits) - 1);
	int count = bits;
	if (parity(s) != 0)
	{
		int ones = 0;
		for (int i = 0; i < bits; i++)
			ones += (word >> i) & 1;
		const int bit = (parity(s) == 1) ? (ones & 1) : !(ones & 1);
		word |= uint32_t(bit) << bits;
		count++;
	}
	s->shift = word;
	s->shift_bits = count;
}

TIMER_CALLBACK(tx_tick)
{
	running_device *device = static_cast<running_device *>(ptr);
	mc6852_t *s = get_token(device);
	// CTS going high freezes the shifter part-way and keeps the line level; once it falls, sending
	// resumes with the next bit.
	if ((s->cr1 & C1_TX_RESET) || s->cts)
		return;
	if (s->shift_bits == 0)
	{
		if (s->fifo_count > 0)
		{
			load_shift(s, s->fifo[0]);
			std::memmove(s->fifo, s->fifo + 1, FIFO_SIZE - 1);
			s->fifo_count--;
		}
		else
		{
			// underflow: the sync code or a character of marks
			s->status |= S_TUF;
			load_shift(s, (s->cr2 & C2_TX_SYNC) ? s->sync : 0xff);
			// For marks, the call above matters for its bit count; the shifter is then filled with
			// ones so that the parity place is a mark too. For 0xff in 8 bits with even parity it
			// would be 0.
			if (!(s->cr2 & C2_TX_SYNC))
				s->shift = 0xffffffff;
		}
		update_irq(s);
	}
	set_tx(s, int(s->shift & 1));
	s->shift >>= 1;
	s->shift_bits--;
}

void transmitter_reset(mc6852_t *s)
{
	s->fifo_count = 0;
	s->shift_bits = 0;
	s->status &= uint8_t(~S_TUF);
	set_tx(s, 1);
}

void mc6852_start(running_device *device)
{
	mc6852_t *s = get_token(device);
	const mc6852_interface *intf = static_cast<const mc6852_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&s->out_tx_data, &intf->out_tx_data_func, device);
		devcb_resolve_write_line(&s->out_irq, &intf->out_irq_func, device);
	}
	s->timer = timer_alloc(device->machine, tx_tick, device, __FILE__, __LINE__, "mc6852_tx");
	if (device->clock != 0)
	{
		const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / device->clock);
		timer_arm(s->timer, period, 0, period);
	}
	s->tx_level = 1;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "cr1", &s->cr1, 1, 1 }, { "cr2", &s->cr2, 1, 1 }, { "cr3", &s->cr3, 1, 1 }, { "sync", &s->sync, 1, 1 },
		{ "status", &s->status, 1, 1 }, { "fifo", s->fifo, 1, FIFO_SIZE }, { "fifo_count", &s->fifo_count, 4, 1 },
		{ "shift", &s->shift, 4, 1 }, { "shift_bits", &s->shift_bits, 4, 1 }, { "dcd", &s->dcd, 4, 1 },
		{ "cts", &s->cts, 4, 1 }, { "tx_level", &s->tx_level, 4, 1 }, { "irq_level", &s->irq_level, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the FIFO fills at its count; the shifter counts a character's bits (at most 8 and parity)
	state_require_range(device->machine, s->fifo_count, 0, FIFO_SIZE, "the mc6852's FIFO count");
	state_require_range(device->machine, s->shift_bits, 0, 9, "the mc6852's shift bits");
}

// Both sections held in reset, as after power-on.
void mc6852_reset(running_device *device)
{
	mc6852_t *s = get_token(device);
	s->cr1 = C1_RX_RESET | C1_TX_RESET;
	s->cr2 = s->cr3 = s->sync = 0;
	// DCD and CTS mirror outside inputs, which a reset does not change, so their bits survive
	// while the underflow is dropped.
	s->status &= uint8_t(S_DCD | S_CTS);
	transmitter_reset(s);
	update_irq(s);
}

} // anonymous namespace

uint8_t mc6852_r(running_device *device, uint32_t offset)
{
	mc6852_t *s = get_token(device);
	if (offset & 1)
		return 0;
	return status_of(s);
}

void mc6852_w(running_device *device, uint32_t offset, uint8_t data)
{
	mc6852_t *s = get_token(device);
	if (!(offset & 1))
	{
		s->cr1 = data;
		if (data & C1_TX_RESET)
			transmitter_reset(s);
	}
	else
	{
		// The top two bits of the last control 1 write choose the target, so order matters: after
		// 0xC0 to register 0, bytes written to register 1 go into the FIFO until control 1
		// changes.
		switch (s->cr1 >> 6)
		{
			case 0: s->cr2 = data; break;
			case 1:
				s->cr3 = data & 0x03;
				// The clear bits act once and are not kept in cr3. Clearing CTS falls back to the
				// input level, so the bit stays set while the line is high.
				if (data & C3_CLEAR_CTS)
					s->status = uint8_t((s->status & ~S_CTS) | (s->cts ? S_CTS : 0));
				if (data & C3_CLEAR_TUF)
					s->status &= uint8_t(~S_TUF);
				break;
			case 2: s->sync = data; break;
			default:
				// A byte written during reset or with 3 already queued is dropped without a status
				// flag.
				if (!(s->cr1 & C1_TX_RESET) && s->fifo_count < FIFO_SIZE)
					s->fifo[s->fifo_count++] = data;
				break;
		}
	}
	update_irq(s);
}

void mc6852_modem_input_w(running_device *device, int line, int state)
{
	mc6852_t *s = get_token(device);
	state = state ? 1 : 0;
	if (line == MC6852_DCD)
	{
		if (state && !s->dcd)
			s->status |= S_DCD;
		else if (!state)
			s->status &= uint8_t(~S_DCD);
		s->dcd = state;
	}
	else
	{
		s->cts = state;
		s->status = uint8_t((s->status & ~S_CTS) | (state ? S_CTS : 0));
	}
	update_irq(s);
}

int mc6852_tx_data_r(running_device *device)
{
	return get_token(device)->tx_level;
}

int mc6852_irq_r(running_device *device)
{
	return get_token(device)->irq_level;
}

void mc6852_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc6852_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mc6852_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mc6852_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Motorola MC6852 SSDA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6852"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/mc6852.cpp"); break;
	}
}
