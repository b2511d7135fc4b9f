// mc68901.cpp - the MC68901 MFP.
#include "mc68901.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// The order matters. Each A register sits just before its B register, so reg16 can read them as a
// pair; each IPR lies two places after its IER; and TACR/TBCR and TADR to TDDR are consecutive, so
// a timer number is an offset from the first.
enum
{
	R_GPIP = 0, R_AER, R_DDR, R_IERA, R_IERB, R_IPRA, R_IPRB, R_ISRA, R_ISRB, R_IMRA, R_IMRB, R_VR,
	R_TACR, R_TBCR, R_TCDCR, R_TADR, R_TBDR, R_TCDR, R_TDDR, R_SCR, R_UCR, R_RSR, R_TSR, R_UDR
};

// A channel's number is its bit in the 16-bit register pairs, with the A register as the high
// byte. Timer A is 13, so it is bit 5 of IERA, IPRA, ISRA and IMRA.
enum
{
	CH_GPIP0 = 0, CH_GPIP1, CH_GPIP2, CH_GPIP3, CH_TIMER_D, CH_TIMER_C, CH_GPIP4, CH_GPIP5, CH_TIMER_B,
	CH_TX_ERROR, CH_TX_EMPTY, CH_RX_ERROR, CH_RX_FULL, CH_TIMER_A, CH_GPIP6, CH_GPIP7
};

const uint8_t gpip_channel[8] = { CH_GPIP0, CH_GPIP1, CH_GPIP2, CH_GPIP3, CH_GPIP4, CH_GPIP5, CH_GPIP6, CH_GPIP7 };
const uint8_t timer_channel[4] = { CH_TIMER_A, CH_TIMER_B, CH_TIMER_C, CH_TIMER_D };
// Indexed by the low three bits of a timer's mode. Entry 0 is no divisor, so tick_time needs a
// mode that timer_runs accepts.
const int prescale[8] = { 0, 4, 10, 16, 50, 64, 100, 200 };

constexpr uint8_t RSR_BUFFER_FULL = 0x80, RSR_OVERRUN = 0x40, RSR_ENABLE = 0x01;
constexpr uint8_t TSR_BUFFER_EMPTY = 0x80, TSR_ENABLE = 0x01;

struct mfp_t
{
	running_device *device;
	mc68901_interface intf;
	devcb_resolved_read8 in_gpio;
	devcb_resolved_write8 out_gpio;
	devcb_resolved_read_line in_si;
	devcb_resolved_write_line out_so, out_to[4], out_irq;
	emu_timer *timer[4];
	emu_timer *clock_timer;

	// saved
	uint8_t regs[24];
	uint8_t gpip_in;      // the input lines last read
	uint8_t counter[4];   // main counters (delay mode: as at the last arm)
	// What the CPU last wrote; it reaches the counter at the next timeout, or at once when the
	// timer is stopped.
	uint8_t reload[4];    // data registers
	uint8_t tout[4];      // timer output levels
	uint8_t tin[2];       // TAI, TBI levels
	// The level last given to out_irq, kept so that the callback runs on changes alone.
	uint8_t irq;
	uint8_t clock_level;
	// serial: the frame being sent or received, bit by bit
	uint16_t tx_shift;
	// tx_bits is what remains of the frame, tx_div the clocks spent in the current bit, tx_clk the
	// last clock level. tx_buffer holds a waiting byte while TSR's buffer-empty bit is clear.
	uint8_t tx_bits, tx_div, tx_clk, tx_buffer, tx_level;
	uint16_t rx_shift;
	// rx_bits counts the bits sampled so far, and rx_div the clocks left until the next sample.
	// rx_bits keeps its final value after a frame, until the next start bit clears it.
	uint8_t rx_bits, rx_div, rx_clk, rx_busy;
};

mfp_t *get_token(running_device *device) { return chip_token<mfp_t>(device); }

uint16_t reg16(const mfp_t *m, int a) { return uint16_t(m->regs[a] << 8 | m->regs[a + 1]); }
void set16(mfp_t *m, int a, uint16_t v)
{
	m->regs[a] = uint8_t(v >> 8);
	m->regs[a + 1] = uint8_t(v);
}

// The highest pending unmasked channel above those in service, or -1.
int active_channel(const mfp_t *m)
{
	// Scanning down from 15, a channel in service ends the search before its own pending bit is
	// looked at, so a channel cannot interrupt itself. With timer B (8) in service, a pending
	// timer A (13) is returned while a pending timer C (5) waits.
	const uint16_t ready = reg16(m, R_IPRA) & reg16(m, R_IMRA);
	const uint16_t service = reg16(m, R_ISRA);
	for (int ch = 15; ch >= 0; ch--)
	{
		if (service & (1 << ch))
			return -1;
		if (ready & (1 << ch))
			return ch;
	}
	return -1;
}

// Must follow each change to the pending, mask or in-service bits, since the output is derived
// from all three. The new level is stored before the callback, so a nested call compares against
// the current state.
void update_irq(mfp_t *m)
{
	const uint8_t irq = active_channel(m) >= 0;
	if (irq != m->irq)
	{
		m->irq = irq;
		devcb_call_write_line(&m->out_irq, irq);
	}
}

void raise(mfp_t *m, int ch)
{
	// An event on a disabled channel is lost, not remembered. A masked channel still becomes
	// pending here and interrupts once it is unmasked.
	if (reg16(m, R_IERA) & (1 << ch))
	{
		set16(m, R_IPRA, uint16_t(reg16(m, R_IPRA) | (1 << ch)));
		update_irq(m);
	}
}

/* ----- timers ----- */

int timer_mode(const mfp_t *m, int t)
{
	// Timers A and B have four mode bits each; bit 4, the output reset, is left out. C and D share
	// one register, C in bits 6-4 and D in bits 2-0.
	switch (t)
	{
		case 0: return m->regs[R_TACR] & 0x0f;
		case 1: return m->regs[R_TBCR] & 0x0f;
		case 2: return (m->regs[R_TCDCR] >> 4) & 7;
		default: return m->regs[R_TCDCR] & 7;
	}
}

attotime tick_time(const mfp_t *m, int t)
{
	// Modes 9 to 15 use the same divisors as 1 to 7: mode 9 divides by 4, as mode 1 does.
	const int p = prescale[timer_mode(m, t) & 7];
	return attotime_make(0, chip_cycle_attos(double(m->intf.timer_clock) / p));
}

bool timer_runs(const mfp_t *m, int t)
{
	const int mode = timer_mode(m, t);
	// Mode 8 counts input edges in timer_input, so it needs no emulator timer. A timer clock of 0
	// also keeps the timer off, which avoids a zero frequency in tick_time.
	return mode != 0 && mode != 8 && m->intf.timer_clock != 0;
}

// The eight-bit counters store a full count of 256 as 0.
int count_of(uint8_t v) { return v == 0 ? 256 : v; }

void timeout(mfp_t *m, int t)
{
	m->tout[t] ^= 1;
	devcb_call_write_line(&m->out_to[t], m->tout[t]);
	// In event mode this starts the next count; in delay mode the running count is held by the
	// emulator timer, and timer_callback arms that anew.
	m->counter[t] = m->reload[t];
	raise(m, timer_channel[t]);
}

void arm(mfp_t *m, int t)
{
	if (!timer_runs(m, t))
	{
		timer_set_enabled(m->timer[t], 0);
		return;
	}
	const attotime tick = tick_time(m, t);
	// The first period comes from the counter, later ones from the data register. With a 4 MHz
	// clock and mode 1 a tick is 1 microsecond, so a counter of 100 and a data register of 200
	// time out after 100, then 200 microseconds later.
	timer_arm(m->timer[t], attotime_multiply(tick, uint32_t(count_of(m->counter[t]))), t,
	          attotime_multiply(tick, uint32_t(count_of(m->reload[t]))));
}

// The main counter as it stands now.
uint8_t counter_now(mfp_t *m, int t)
{
	// In event mode, or when stopped, the stored counter is itself the count.
	if (!timer_runs(m, t) || !timer_is_enabled(m->timer[t]))
		return m->counter[t];
	const attotime tick = tick_time(m, t);
	const attotime left = timer_remaining(m->timer[t]);
	const double ticks = attotime_to_double(left) / attotime_to_double(tick);
	// Rounds a started tick up, so 2.3 ticks left read as 3. The constant is just under 1 so that
	// a tiny floating-point excess over 3.0 does not read as 4. A full 256 becomes 0 in the cast.
	int n = int(ticks + 0.999999);
	if (n < 1)
		n = 1;
	return uint8_t(n);
}

void timer_callback(running_machine *, void *ptr, int32_t param)
{
	mfp_t *m = get_token(static_cast<running_device *>(ptr));
	timeout(m, param);
	// delay mode reloads from the data register each time
	const attotime tick = tick_time(m, param);
	// Writing a data register does not touch a running timer, so the period is taken afresh here.
	// A value written mid-count therefore applies from this timeout on.
	timer_arm(m->timer[param], attotime_multiply(tick, uint32_t(count_of(m->reload[param]))), param,
	          attotime_multiply(tick, uint32_t(count_of(m->reload[param]))));
}

// A change of a control register: the running counters keep their count.
void set_control(mfp_t *m, int t, uint8_t old_mode)
{
	(void)old_mode;
	m->counter[t] = counter_now(m, t);
	arm(m, t);
}

void timer_input(mfp_t *m, int t, int state)
{
	state = state ? 1 : 0;
	if (state == m->tin[t])
		return;
	// The level is recorded in all modes, so a later switch to event counting does not mistake an
	// old level for a new edge.
	m->tin[t] = uint8_t(state);
	const int edge_bit = t == 0 ? 4 : 3;
	const int active = (m->regs[R_AER] >> edge_bit) & 1;
	if (timer_mode(m, t) == 8 && state == active)
	{
		// A counter of 0 wraps to 255 first and so takes 256 edges, matching count_of. A counter
		// of 3 times out on the third active edge.
		if (--m->counter[t] == 0)
			timeout(m, t);
	}
}

/* ----- serial ----- */

int data_bits(const mfp_t *m) { return 8 - ((m->regs[R_UCR] >> 5) & 3); }
int stop_bits(const mfp_t *m) { return ((m->regs[R_UCR] >> 3) & 3) == 3 ? 2 : 1; }
bool parity_on(const mfp_t *m) { return (m->regs[R_UCR] & 0x04) != 0; }
int divide(const mfp_t *m) { return (m->regs[R_UCR] & 0x80) ? 16 : 1; }

int parity_of(const mfp_t *m, uint8_t data)
{
	// The start value is the parity bit for data without ones, and each one flips it. Data 0x03
	// gives 0 for even parity and 1 for odd; bits above the word length are ignored.
	int p = (m->regs[R_UCR] & 0x02) ? 0 : 1;   // even parity: bit makes the ones even
	for (int i = 0; i < data_bits(m); i++)
		p ^= (data >> i) & 1;
	return p;
}

void set_so(mfp_t *m, int level)
{
	if (level != m->tx_level)
	{
		m->tx_level = uint8_t(level);
		devcb_call_write_line(&m->out_so, level);
	}
}

void tx_load(mfp_t *m)
{
	// start bit, data, parity, stops: shifted out from bit 0
	const uint8_t data = m->tx_buffer;
	uint16_t frame = 0;
	int n = 0;
	// The start bit is a 0, so this only moves n on to the first data bit.
	frame |= 0 << n++;
	for (int i = 0; i < data_bits(m); i++)
		frame |= uint16_t(((data >> i) & 1) << n++);
	if (parity_on(m))
		frame |= uint16_t(parity_of(m, data) << n++);
	for (int i = 0; i < stop_bits(m); i++)
		frame |= uint16_t(1 << n++);
	// Data 0x41 with 8 bits, no parity and one stop gives 0x282 and 10 bits. The longest frame, 12
	// bits, fits the 16-bit shifter.
	m->tx_shift = frame;
	m->tx_bits = uint8_t(n);
	// The byte now lives in the shifter, so the CPU may write the next one while this frame is
	// still going out.
	m->regs[R_TSR] |= TSR_BUFFER_EMPTY;
	raise(m, CH_TX_EMPTY);
}

void tx_step(mfp_t *m)
{
	// Disabling the transmitter freezes a frame where it stands; its remaining bits go out when it
	// is enabled again.
	if (!(m->regs[R_TSR] & TSR_ENABLE))
		return;
	if (++m->tx_div < divide(m))
		return;
	m->tx_div = 0;
	// This is reached one full bit time after the last stop bit was put out, so that bit keeps its
	// length. With no byte waiting the line rests high; otherwise the next start bit follows
	// directly.
	if (m->tx_bits == 0)
	{
		if (m->regs[R_TSR] & TSR_BUFFER_EMPTY)
		{
			set_so(m, 1);
			return;
		}
		tx_load(m);
	}
	set_so(m, m->tx_shift & 1);
	m->tx_shift >>= 1;
	m->tx_bits--;
}

void rx_step(mfp_t *m)
{
	if (!(m->regs[R_RSR] & RSR_ENABLE))
		return;
	const int level = devcb_call_read_line(&m->in_si) ? 1 : 0;
	const int div = divide(m);
	if (!m->rx_busy)
	{
		if (level != 0)
			return;
		// a start bit: sample each bit in its middle
		m->rx_busy = 1;
		m->rx_div = 0;
		m->rx_bits = 0;
		m->rx_shift = 0;
		if (div > 1)
		{
			// With 16 clocks a bit, the start bit is sampled on the ninth clock after the one that
			// saw the line low, and each later bit 16 clocks after the last. With one clock a bit,
			// the start bit is sampled at once.
			m->rx_div = uint8_t(div / 2 + 1);
			return;
		}
	}
	if (m->rx_div != 0 && --m->rx_div != 0)
		return;
	m->rx_div = uint8_t(div);
	// One stop bit is enough here even when two are selected: the second looks like an idle line.
	// The most is 1 + 8 + 1 + 1 = 11 bits.
	const int frame = 1 + data_bits(m) + (parity_on(m) ? 1 : 0) + 1;
	m->rx_shift |= uint16_t(level << m->rx_bits);
	if (++m->rx_bits < frame)
		return;
	m->rx_busy = 0;
	// The shift drops the start bit and the mask drops parity and stop: 0x282 with 8 data bits
	// gives 0x41.
	const uint8_t data = uint8_t((m->rx_shift >> 1) & ((1 << data_bits(m)) - 1));
	// If the last byte is still unread, it stays in UDR and the new one is dropped. Reading UDR
	// clears both flags.
	if (m->regs[R_RSR] & RSR_BUFFER_FULL)
	{
		m->regs[R_RSR] |= RSR_OVERRUN;
		raise(m, CH_RX_ERROR);
		return;
	}
	m->regs[R_UDR] = data;
	m->regs[R_RSR] |= RSR_BUFFER_FULL;
	raise(m, CH_RX_FULL);
}

void clock_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	mfp_t *m = get_token(device);
	// A tick is half a clock, and the edge tests in the two clock functions turn every second tick
	// into a step. A direction whose clock is 0 is left to outside calls.
	m->clock_level ^= 1;
	if (m->intf.tx_clock != 0)
		mc68901_tx_clock_w(device, m->clock_level);
	if (m->intf.rx_clock != 0)
		mc68901_rc_w(device, m->clock_level);
}

/* ----- the device ----- */

void mfp_start(running_device *device)
{
	mfp_t *m = get_token(device);
	// Without a configuration the interface stays all zero, which means no timer clock and no
	// serial clock.
	std::memset(m, 0, sizeof(*m));
	m->device = device;
	const mc68901_interface *intf = chip_config<mc68901_interface>(device);
	if (intf != nullptr)
		m->intf = *intf;
	devcb_resolve_read8(&m->in_gpio, &m->intf.in_gpio_func, device);
	devcb_resolve_write8(&m->out_gpio, &m->intf.out_gpio_func, device);
	devcb_resolve_read_line(&m->in_si, &m->intf.in_si_func, device);
	devcb_resolve_write_line(&m->out_so, &m->intf.out_so_func, device);
	devcb_resolve_write_line(&m->out_to[0], &m->intf.out_tao_func, device);
	devcb_resolve_write_line(&m->out_to[1], &m->intf.out_tbo_func, device);
	devcb_resolve_write_line(&m->out_to[2], &m->intf.out_tco_func, device);
	devcb_resolve_write_line(&m->out_to[3], &m->intf.out_tdo_func, device);
	devcb_resolve_write_line(&m->out_irq, &m->intf.out_irq_func, device);
	for (int t = 0; t < 4; t++)
	{
		m->timer[t] = timer_alloc(device->machine, timer_callback, device, __FILE__, __LINE__, "mc68901 timer");
		// The parameter indexes the four-entry timer arrays in the callback, so it has to stay
		// within 0 to 3.
		timer_state_require_param(m->timer[t], 0, 3, "the mc68901 timer's number");
	}
	m->clock_timer = timer_alloc(device->machine, clock_callback, device, __FILE__, __LINE__, "mc68901 clock");
	const uint32_t serial_clock = m->intf.tx_clock != 0 ? m->intf.tx_clock : m->intf.rx_clock;
	if (serial_clock != 0)
	{
		// Twice the frequency, because each tick only flips the level.
		const attotime half = attotime_make(0, chip_cycle_attos(2.0 * serial_clock));
		timer_arm(m->clock_timer, half, 0, half);
	}
	// The idle level is high, so the first start bit counts as a change and set_so reports it.
	m->tx_level = 1;

	const char *module = "MC68901 MFP";
	CHIP_SAVE(device, module, 0, m->regs);
	CHIP_SAVE(device, module, 0, m->gpip_in);
	CHIP_SAVE(device, module, 0, m->counter);
	CHIP_SAVE(device, module, 0, m->reload);
	CHIP_SAVE(device, module, 0, m->tout);
	CHIP_SAVE(device, module, 0, m->tin);
	CHIP_SAVE(device, module, 0, m->irq);
	CHIP_SAVE(device, module, 0, m->clock_level);
	CHIP_SAVE(device, module, 0, m->tx_shift);
	CHIP_SAVE(device, module, 0, m->tx_bits);
	CHIP_SAVE(device, module, 0, m->tx_div);
	CHIP_SAVE(device, module, 0, m->tx_clk);
	CHIP_SAVE(device, module, 0, m->tx_buffer);
	CHIP_SAVE(device, module, 0, m->tx_level);
	CHIP_SAVE(device, module, 0, m->rx_shift);
	CHIP_SAVE(device, module, 0, m->rx_bits);
	CHIP_SAVE(device, module, 0, m->rx_div);
	CHIP_SAVE(device, module, 0, m->rx_clk);
	CHIP_SAVE(device, module, 0, m->rx_busy);
	// the received bit count shifts the line into the frame: start, 8 data, parity, stop
	state_require_range(device->machine, m->rx_bits, 0, 11, "the mc68901's received bit count");
}

void mfp_reset(running_device *device)
{
	mfp_t *m = get_token(device);
	// everything but the timer data registers, the VR's vector bits and the GPIP output
	for (int r = R_AER; r <= R_UDR; r++)
		if (r != R_VR && r != R_TADR && r != R_TBDR && r != R_TCDR && r != R_TDDR && r != R_UDR)
			m->regs[r] = 0;
	// Clears the S bit along with the unused low bits, so acknowledges put no channel in service
	// until software sets it again.
	m->regs[R_VR] &= 0xf0;
	m->regs[R_TSR] = TSR_BUFFER_EMPTY;
	for (int t = 0; t < 4; t++)
	{
		timer_set_enabled(m->timer[t], 0);
		m->tout[t] = 0;
	}
	m->tx_bits = m->rx_bits = m->rx_busy = 0;
	// Takes the present levels as the base, so that the next update sees only changes made after
	// the reset.
	m->gpip_in = devcb_call_read8(&m->in_gpio, 0);
	if (m->irq)
	{
		m->irq = 0;
		devcb_call_write_line(&m->out_irq, 0);
	}
}

} // anonymous namespace

void mc68901_gpip_update(running_device *device)
{
	mfp_t *m = get_token(device);
	const uint8_t now = devcb_call_read8(&m->in_gpio, 0);
	// Lines set as outputs in DDR are left out. The new levels are stored before any interrupt is
	// raised, so a nested update does not find the same edge twice.
	const uint8_t changed = uint8_t((now ^ m->gpip_in) & ~m->regs[R_DDR]);
	m->gpip_in = now;
	if (changed == 0)
		return;
	for (int bit = 0; bit < 8; bit++)
		if ((changed >> bit) & 1)
			if (((now >> bit) & 1) == ((m->regs[R_AER] >> bit) & 1))
				raise(m, gpip_channel[bit]);
}

uint8_t mc68901_register_r(running_device *device, uint32_t offset)
{
	mfp_t *m = get_token(device);
	switch (offset)
	{
		case R_GPIP:
			mc68901_gpip_update(device);
			return uint8_t((m->gpip_in & ~m->regs[R_DDR]) | (m->regs[R_GPIP] & m->regs[R_DDR]));
		case R_TADR: case R_TBDR: case R_TCDR: case R_TDDR:
			return counter_now(m, int(offset - R_TADR));
		case R_UDR:
			m->regs[R_RSR] &= uint8_t(~(RSR_BUFFER_FULL | RSR_OVERRUN));
			return m->regs[R_UDR];
		case R_TSR:
			return m->regs[R_TSR];
		default:
			return offset < 24 ? m->regs[offset] : 0xff;
	}
}

void mc68901_register_w(running_device *device, uint32_t offset, uint8_t data)
{
	mfp_t *m = get_token(device);
	switch (offset)
	{
		case R_GPIP:
			m->regs[R_GPIP] = data;
			devcb_call_write8(&m->out_gpio, 0, data & m->regs[R_DDR]);
			break;
		case R_AER: case R_DDR:
			m->regs[offset] = data;
			break;
		case R_IERA: case R_IERB:
			m->regs[offset] = data;
			m->regs[offset + 2] &= data;   // disabling a channel drops its pending bit
			update_irq(m);
			break;
		case R_IPRA: case R_IPRB: case R_ISRA: case R_ISRB:
			// Writing 0xFE clears bit 0 and leaves the rest. Clearing an in-service bit can let a
			// lower pending channel through, hence the update.
			m->regs[offset] &= data;   // bits can only be cleared
			update_irq(m);
			break;
		case R_IMRA: case R_IMRB:
			m->regs[offset] = data;
			update_irq(m);
			break;
		case R_VR:
			m->regs[R_VR] = data & 0xf8;
			// With S clear no acknowledge sets in-service bits, so any left over are dropped; they
			// would go on blocking their own and lower channels.
			if (!(data & 0x08))
			{
				m->regs[R_ISRA] = m->regs[R_ISRB] = 0;
				update_irq(m);
			}
			break;
		case R_TACR: case R_TBCR:
		{
			const int t = int(offset - R_TACR);
			const uint8_t old = m->regs[offset];
			m->regs[offset] = data & 0x1f;
			if (data & 0x10)
			{
				m->tout[t] = 0;   // the reset bit lowers the output
				devcb_call_write_line(&m->out_to[t], 0);
			}
			set_control(m, t, old);
			break;
		}
		case R_TCDCR:
		{
			const uint8_t old = m->regs[R_TCDCR];
			m->regs[R_TCDCR] = data & 0x77;
			set_control(m, 2, old);
			set_control(m, 3, old);
			break;
		}
		case R_TADR: case R_TBDR: case R_TCDR: case R_TDDR:
		{
			const int t = int(offset - R_TADR);
			m->reload[t] = data;
			if (timer_mode(m, t) == 0)
				m->counter[t] = data;   // a stopped timer loads its counter too
			break;
		}
		case R_SCR: case R_UCR:
			m->regs[offset] = data;
			break;
		case R_RSR:
			// The two top status bits belong to the receiver and cannot be set by a write.
			// Clearing the enable bit wipes them and abandons a frame in progress.
			m->regs[R_RSR] = uint8_t((m->regs[R_RSR] & 0xc0) | (data & 0x3f));
			if (!(data & RSR_ENABLE))
			{
				m->regs[R_RSR] = 0;
				m->rx_busy = 0;
			}
			break;
		case R_TSR:
			m->regs[R_TSR] = uint8_t((m->regs[R_TSR] & 0x80) | (data & 0x0f));
			break;
		case R_UDR:
			m->tx_buffer = data;
			// Marks the byte as waiting; tx_step loads it when the shifter is empty. A second
			// write before then replaces it.
			m->regs[R_TSR] &= uint8_t(~TSR_BUFFER_EMPTY);
			break;
		default:
			break;
	}
}

int mc68901_get_vector(running_device *device)
{
	mfp_t *m = get_token(device);
	const int ch = active_channel(m);
	if (ch < 0)
		return 0x18;
	// The acknowledge uses up the request. With VR 0x48 and timer A pending the vector is 0x4D,
	// and as S is set, channel 13 then holds back itself and all lower channels.
	set16(m, R_IPRA, uint16_t(reg16(m, R_IPRA) & ~(1 << ch)));
	if (m->regs[R_VR] & 0x08)
		set16(m, R_ISRA, uint16_t(reg16(m, R_ISRA) | (1 << ch)));
	update_irq(m);
	return (m->regs[R_VR] & 0xf0) | ch;
}

void mc68901_tai_w(running_device *device, int state) { timer_input(get_token(device), 0, state); }
void mc68901_timer_b_in_w(running_device *device, int state) { timer_input(get_token(device), 1, state); }

void mc68901_tx_clock_w(running_device *device, int state)
{
	mfp_t *m = get_token(device);
	state = state ? 1 : 0;
	// Steps on a low-to-high change alone; repeating the same level does nothing.
	if (state && !m->tx_clk)
		tx_step(m);
	m->tx_clk = uint8_t(state);
}

void mc68901_rc_w(running_device *device, int state)
{
	mfp_t *m = get_token(device);
	state = state ? 1 : 0;
	if (state && !m->rx_clk)
		rx_step(m);
	m->rx_clk = uint8_t(state);
}

void mc68901_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mfp_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mfp_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mfp_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MC68901 MFP"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC68901 MFP"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mc68901.cpp"); break;
	}
}
