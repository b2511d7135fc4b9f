// z80sti.cpp - the MK3801 serial timer/interrupt controller.
#include "z80sti.h"

#include "chipsave.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// The values are the register offsets that z80sti_r and z80sti_w get from the low four offset
// bits, so the order is fixed.
enum
{
	REG_IR = 0, REG_GPIP, REG_IPRB, REG_IPRA, REG_ISRB, REG_ISRA, REG_IMRB, REG_IMRA,
	REG_PVR, REG_TABCR, REG_TBDR, REG_TADR, REG_UCR, REG_RSR, REG_TSR, REG_UDR
};
// Same rule for the indirect registers: the position is the index held in the low three bits of
// pvr.
enum { IR_SCR = 0, IR_TDDR, IR_TCDR, IR_AER, IR_IERB, IR_IERA, IR_DDR, IR_TCDCR };
enum { TIMER_A = 0, TIMER_B, TIMER_C, TIMER_D };

// Interrupt source number of each timer, indexed by TIMER_A to TIMER_D.
const int timer_source[4] = { 13, 8, 5, 4 };
const int gpi_source[8] = { 0, 1, 2, 3, 6, 7, 14, 15 };
// Clock divider for each 3-bit timer mode. Entry 0 stands for a stopped timer and must not be used
// to compute a period or to divide.
const uint32_t prescale[8] = { 0, 4, 10, 16, 50, 64, 100, 200 };

enum : uint8_t { PVR_SOFTWARE_EOI = 0x08, TSR_BUFFER_EMPTY = 0x80 };

struct sti_t;

// Callback argument of one timer. It carries the way back to the chip and the timer's index, so
// one callback can serve all four.
struct sti_timer
{
	sti_t *    sti;
	emu_timer *timer;
	int        index;
};

struct sti_t
{
	devcb_resolved_write_line out_int;
	devcb_resolved_read8      in_gpio;
	devcb_resolved_write8     out_gpio;
	devcb_resolved_write_line out_to[4];
	attoseconds_t             cycle;
	sti_timer                 timers[4];
	// saved
	uint8_t  gpip, aer, ddr, gpi;   // output latch, edges, directions, input line levels
	// A request passes two gates: ier decides whether it is recorded in ipr at all, and imr
	// decides whether a recorded one may interrupt. isr holds acknowledged sources that still
	// block themselves and everything below them.
	uint16_t ier, ipr, isr, imr;    // bit n = source n
	uint8_t  pvr, tabcr, tcdcr;
	uint8_t  tdr[4];                // timer data (reload) registers
	uint8_t  to[4];                 // timer outputs
	uint8_t  scr, ucr, rsr, tsr, udr;
	// Level last sent to out_int, kept so that update_int reports changes only.
	uint8_t  int_out;
};

sti_t *get_token(running_device *device) { return chip_token<sti_t>(device); }

// Walks from the highest source down and stops at the first one in service, so only pending
// sources above it count. With 8 in service, a pending 13 gives both flags, while a pending 5
// gives DAISY_IN_SERVICE alone.
int daisy_state(const sti_t *s)
{
	int state = 0;
	const uint16_t pending = s->ipr & s->imr;
	for (int src = 15; src >= 0; src--)
	{
		if (s->isr & (1 << src))
			return state | DAISY_IN_SERVICE;
		if (pending & (1 << src))
			state |= DAISY_PENDING;
	}
	return state;
}

// Must follow every change to ipr, imr or isr, since the output level is derived from all three.
void update_int(sti_t *s)
{
	const uint8_t level = (daisy_state(s) & DAISY_PENDING) != 0;
	if (level != s->int_out)
	{
		s->int_out = level;
		devcb_call_write_line(&s->out_int, level);
	}
}

// A source disabled in ier loses its request for good. One that is only masked in imr stays in
// ipr, where it can be polled, and interrupts once the mask is opened.
void request(sti_t *s, int source)
{
	if (s->ier & (1 << source))
	{
		s->ipr |= uint16_t(1 << source);
		update_int(s);
	}
}

// Reads the live control registers, so anyone who needs the old mode must call this before storing
// a new value.
uint8_t timer_mode(const sti_t *s, int t)
{
	switch (t)
	{
		case TIMER_A: return (s->tabcr >> 4) & 7;
		case TIMER_B: return s->tabcr & 7;
		case TIMER_C: return (s->tcdcr >> 4) & 7;
		default:      return s->tcdcr & 7;
	}
}

uint32_t count_of(const sti_t *s, int t) { return s->tdr[t] == 0 ? 256 : s->tdr[t]; }

// Time between two reloads. Mode 3 with data 0 gives 16 * 256 = 4096 clocks. Call it only for a
// running timer, as mode 0 would give a zero period.
attotime period_of(const sti_t *s, int t)
{
	return chip_cycles_after(attotime_zero, uint64_t(prescale[timer_mode(s, t)]) * count_of(s, t), s->cycle);
}

void timer_callback(running_machine *, void *ptr, int32_t)
{
	sti_timer *tm = static_cast<sti_timer *>(ptr);
	sti_t *s = tm->sti;
	const int t = tm->index;
	// a new data register value takes effect at the reload
	const attotime period = period_of(s, t);
	// The timer repeats by itself, so it is re-armed only when the data register was rewritten
	// since the last reload.
	if (attotime_compare(period, tm->timer->period) != 0)
		timer_arm(tm->timer, period, 0, period);
	// One toggle per expiry, so a full output cycle lasts two timer periods.
	s->to[t] ^= 1;
	devcb_call_write_line(&s->out_to[t], s->to[t]);
	request(s, timer_source[t]);
}

// Called after the control register is stored, with the mode from before. An unchanged mode leaves
// the count undisturbed; a change from one running mode to another starts a full new count.
void set_timer_mode(sti_t *s, int t, uint8_t old_mode)
{
	const uint8_t mode = timer_mode(s, t);
	if (mode == old_mode)
		return;
	if (mode == 0)
		timer_set_enabled(s->timers[t].timer, 0);
	else
	{
		const attotime period = period_of(s, t);
		timer_arm(s->timers[t].timer, period, 0, period);
	}
}

// reg must be the register that holds the modes of the two timers passed: tabcr for A and B, tcdcr
// for C and D.
void write_control(sti_t *s, uint8_t *reg, uint8_t data, int high_timer, int low_timer)
{
	// Both modes are taken before the register is overwritten, otherwise set_timer_mode would see
	// no change and never start or stop a timer.
	const uint8_t high = timer_mode(s, high_timer), low = timer_mode(s, low_timer);
	*reg = data;
	// bits 7 and 3 reset the timers' outputs
	if (data & 0x80)
		s->to[high_timer] = 0, devcb_call_write_line(&s->out_to[high_timer], 0);
	if (data & 0x08)
		s->to[low_timer] = 0, devcb_call_write_line(&s->out_to[low_timer], 0);
	// Each timer compares its own field, so writing a new mode for one does not restart the other.
	set_timer_mode(s, high_timer, high);
	set_timer_mode(s, low_timer, low);
}

// The count is not stored but worked out from the time left. A stopped timer reads back its data
// register.
uint8_t read_timer(const sti_t *s, int t)
{
	const emu_timer *timer = s->timers[t].timer;
	if (timer_mode(s, t) == 0 || !timer_is_enabled(timer))
		return s->tdr[t];
	// prescaled clocks left, rounded up
	const attotime left = timer_remaining(timer);
	// Attoseconds per count. With prescaler 4 and 13 clocks left, the result is 13 / 4 rounded up,
	// so 4.
	const attoseconds_t unit = s->cycle * prescale[timer_mode(s, t)];
	// The 128-bit type is needed because ten seconds in attoseconds already exceed a signed 64-bit
	// value.
	const __int128 attos = __int128(left.seconds) * ATTOSECONDS_PER_SECOND + left.attoseconds;
	// A full count of 256 is cut to 0 by the cast, which matches the data register value that
	// selects it.
	return uint8_t((attos + unit - 1) / unit);
}

// A line reads high if either its level set through gpi or the read callback says so.
uint8_t gpio_inputs(sti_t *s)
{
	return uint8_t(s->gpi | devcb_call_read8(&s->in_gpio, 0));
}

uint8_t read_indirect(sti_t *s)
{
	switch (s->pvr & 7)
	{
		case IR_SCR:   return s->scr;
		case IR_TDDR:  return read_timer(s, TIMER_D);
		case IR_TCDR:  return read_timer(s, TIMER_C);
		case IR_AER:   return s->aer;
		case IR_IERB:  return uint8_t(s->ier);
		case IR_IERA:  return uint8_t(s->ier >> 8);
		case IR_DDR:   return s->ddr;
		default:       return s->tcdcr;
	}
}

// Both halves of the enable register come through here as a full 16-bit value, so that dropped
// requests can also lower the interrupt output.
void write_ier(sti_t *s, uint16_t ier)
{
	s->ier = ier;
	s->ipr &= ier;   // a disabled source drops its request
	update_int(s);
}

void write_indirect(sti_t *s, uint8_t data)
{
	switch (s->pvr & 7)
	{
		case IR_SCR:   s->scr = data; break;
		// Only the reload value changes here; a running count goes on and picks it up when it next
		// expires.
		case IR_TDDR:  s->tdr[TIMER_D] = data; break;
		case IR_TCDR:  s->tdr[TIMER_C] = data; break;
		case IR_AER:   s->aer = data; break;
		case IR_IERB:  write_ier(s, uint16_t((s->ier & 0xff00) | data)); break;
		case IR_IERA:  write_ier(s, uint16_t((s->ier & 0x00ff) | (data << 8))); break;
		case IR_DDR:   s->ddr = data; break;
		default:       write_control(s, &s->tcdcr, data, TIMER_C, TIMER_D); break;
	}
}

// Any nonzero level counts as high. Repeating the current level is no edge and does nothing.
void gpi(running_device *device, int line, int level)
{
	sti_t *s = get_token(device);
	const uint8_t bit = uint8_t(1 << (line & 7));
	const uint8_t old = s->gpi & bit;
	const uint8_t now = level ? bit : 0;
	if (old == now)
		return;
	// The level is recorded even if the line is an output or the edge is not the selected one, so
	// the next change is still compared with the true level.
	s->gpi = uint8_t((s->gpi & ~bit) | now);
	const bool rising = now != 0;
	// With the aer bit set a rising edge requests the interrupt, with it clear a falling edge
	// does.
	if (!(s->ddr & bit) && rising == ((s->aer & bit) != 0))
		request(s, gpi_source[line & 7]);
}

void sti_start(running_device *device)
{
	sti_t *s = get_token(device);
	// A clock of 0 is replaced by 1 so that the cycle length is computed from a nonzero value.
	s->cycle = chip_cycle_attos(device->clock != 0 ? device->clock : 1);
	if (const z80sti_interface *intf = chip_config<z80sti_interface>(device))
	{
		devcb_resolve_write_line(&s->out_int, &intf->out_int_func, device);
		devcb_resolve_read8(&s->in_gpio, &intf->in_gpio_func, device);
		devcb_resolve_write8(&s->out_gpio, &intf->out_gpio_func, device);
		devcb_resolve_write_line(&s->out_to[TIMER_A], &intf->out_tao_func, device);
		devcb_resolve_write_line(&s->out_to[TIMER_B], &intf->out_tbo_func, device);
		devcb_resolve_write_line(&s->out_to[TIMER_C], &intf->out_tco_func, device);
		devcb_resolve_write_line(&s->out_to[TIMER_D], &intf->out_tdo_func, device);
	}
	// The timers keep pointers into this sti_t, so it must stay at the same address while they
	// exist.
	for (int t = 0; t < 4; t++)
	{
		s->timers[t].sti = s;
		s->timers[t].index = t;
		s->timers[t].timer = timer_alloc(device->machine, timer_callback, &s->timers[t], __FILE__, __LINE__,
		                                 "z80sti_timer_callback");
	}
	// Everything that changes at run time is registered here; callbacks, cycle length and timer
	// links are rebuilt by this function instead. A new state field in sti_t needs its own line.
	const char *module = "z80sti";
	CHIP_SAVE(device, module, 0, s->gpip);
	CHIP_SAVE(device, module, 0, s->aer);
	CHIP_SAVE(device, module, 0, s->ddr);
	CHIP_SAVE(device, module, 0, s->gpi);
	CHIP_SAVE(device, module, 0, s->ier);
	CHIP_SAVE(device, module, 0, s->ipr);
	CHIP_SAVE(device, module, 0, s->isr);
	CHIP_SAVE(device, module, 0, s->imr);
	CHIP_SAVE(device, module, 0, s->pvr);
	CHIP_SAVE(device, module, 0, s->tabcr);
	CHIP_SAVE(device, module, 0, s->tcdcr);
	CHIP_SAVE(device, module, 0, s->tdr);
	CHIP_SAVE(device, module, 0, s->to);
	CHIP_SAVE(device, module, 0, s->scr);
	CHIP_SAVE(device, module, 0, s->ucr);
	CHIP_SAVE(device, module, 0, s->rsr);
	CHIP_SAVE(device, module, 0, s->tsr);
	CHIP_SAVE(device, module, 0, s->udr);
	CHIP_SAVE(device, module, 0, s->int_out);
}

// Input levels, the timer data registers and udr keep their values. The timer outputs are zeroed
// without calling their callbacks, while update_int does report the interrupt line if it was high.
void sti_reset(running_device *device)
{
	sti_t *s = get_token(device);
	s->gpip = s->aer = s->ddr = 0;
	s->ier = s->ipr = s->isr = s->imr = 0;
	s->pvr = s->tabcr = s->tcdcr = 0;
	s->scr = s->ucr = s->rsr = 0;
	s->tsr = TSR_BUFFER_EMPTY;
	for (int t = 0; t < 4; t++)
	{
		timer_set_enabled(s->timers[t].timer, 0);
		s->to[t] = 0;
	}
	update_int(s);
}

int sti_irq_state(running_device *device) { return daisy_state(get_token(device)); }

// Takes the same source that daisy_state reports as pending, and returns its vector. With pvr 0x48
// and source 13 the result is 0x40 | 0x1a = 0x5a, and source 13 goes in service.
int sti_irq_ack(running_device *device)
{
	sti_t *s = get_token(device);
	const uint16_t pending = s->ipr & s->imr;
	for (int src = 15; src >= 0; src--)
	{
		if (s->isr & (1 << src))
			break;
		if (pending & (1 << src))
		{
			s->ipr &= uint16_t(~(1 << src));
			// Without this bit nothing is marked in service, so lower sources may interrupt right
			// after the acknowledge.
			if (s->pvr & PVR_SOFTWARE_EOI)
				s->isr |= uint16_t(1 << src);
			update_int(s);
			return (s->pvr & 0xe0) | (src << 1);
		}
	}
	// Reached when nothing is pending above the source in service; the caller still gets the bare
	// vector base.
	logerror("z80sti_irq_ack: failed to find an interrupt to ack!\n");
	return s->pvr & 0xe0;
}

// Ends the highest source in service only, as that is the innermost handler: with 13 and 5 in
// service, 13 is cleared and 5 goes on blocking. Pending sources held back until now may then
// raise the output.
void sti_irq_reti(running_device *device)
{
	sti_t *s = get_token(device);
	for (int src = 15; src >= 0; src--)
		if (s->isr & (1 << src))
		{
			s->isr &= uint16_t(~(1 << src));
			break;
		}
	update_int(s);
}

} // anonymous namespace

uint8_t z80sti_r(running_device *device, uint32_t offset)
{
	sti_t *s = get_token(device);
	switch (offset & 0x0f)
	{
		case REG_IR:    return read_indirect(s);
		// Output bits come from the latch and input bits from the pins. With ddr 0xf0, latch 0xa5
		// and pins 0x3c the result is 0xa0 | 0x0c = 0xac.
		case REG_GPIP:  return uint8_t((s->gpip & s->ddr) | (gpio_inputs(s) & ~s->ddr));
		case REG_IPRB:  return uint8_t(s->ipr);
		case REG_IPRA:  return uint8_t(s->ipr >> 8);
		case REG_ISRB:  return uint8_t(s->isr);
		case REG_ISRA:  return uint8_t(s->isr >> 8);
		case REG_IMRB:  return uint8_t(s->imr);
		case REG_IMRA:  return uint8_t(s->imr >> 8);
		case REG_PVR:   return s->pvr;
		case REG_TABCR: return s->tabcr;
		case REG_TBDR:  return read_timer(s, TIMER_B);
		case REG_TADR:  return read_timer(s, TIMER_A);
		case REG_UCR:   return s->ucr;
		case REG_RSR:   return s->rsr;
		case REG_TSR:   return s->tsr;
		default:        return s->udr;
	}
}

void z80sti_w(running_device *device, uint32_t offset, uint8_t data)
{
	sti_t *s = get_token(device);
	switch (offset & 0x0f)
	{
		case REG_IR:    write_indirect(s, data); break;
		case REG_GPIP:
			s->gpip = data;
			// Bits set up as inputs are passed to the callback as 0.
			devcb_call_write8(&s->out_gpio, 0, uint8_t(data & s->ddr));
			break;
		// The AND lets a write clear bits but never set them, and 0xff00 protects the other half.
		// Writing 0xdf to a pending 0x30 leaves 0x10.
		case REG_IPRB:  s->ipr &= uint16_t(0xff00 | data); update_int(s); break;
		case REG_IPRA:  s->ipr &= uint16_t(0x00ff | (data << 8)); update_int(s); break;
		case REG_ISRB:  s->isr &= uint16_t(0xff00 | data); update_int(s); break;
		case REG_ISRA:  s->isr &= uint16_t(0x00ff | (data << 8)); update_int(s); break;
		// Opening a mask bit can raise the interrupt at once for a request that was already
		// waiting.
		case REG_IMRB:  s->imr = uint16_t((s->imr & 0xff00) | data); update_int(s); break;
		case REG_IMRA:  s->imr = uint16_t((s->imr & 0x00ff) | (data << 8)); update_int(s); break;
		case REG_PVR:   s->pvr = data; break;
		case REG_TABCR: write_control(s, &s->tabcr, data, TIMER_A, TIMER_B); break;
		case REG_TBDR:  s->tdr[TIMER_B] = data; break;
		case REG_TADR:  s->tdr[TIMER_A] = data; break;
		case REG_UCR:   s->ucr = data; break;
		case REG_RSR:   s->rsr = data; break;
		// Bit 7 is not writable and keeps the value given at reset.
		case REG_TSR:   s->tsr = uint8_t((s->tsr & TSR_BUFFER_EMPTY) | (data & 0x7f)); break;
		default:        s->udr = data; break;
	}
}

void z80sti_gpi_w(running_device *device, int line, int level) { gpi(device, line, level); }
void z80sti_i0_w(running_device *device, int level) { gpi(device, 0, level); }
void z80sti_i1_w(running_device *device, int level) { gpi(device, 1, level); }
void z80sti_i2_w(running_device *device, int level) { gpi(device, 2, level); }
void z80sti_i3_w(running_device *device, int level) { gpi(device, 3, level); }
void z80sti_i4_w(running_device *device, int level) { gpi(device, 4, level); }
void z80sti_i5_w(running_device *device, int level) { gpi(device, 5, level); }
void z80sti_i6_w(running_device *device, int level) { gpi(device, 6, level); }
void z80sti_i7_w(running_device *device, int level) { gpi(device, 7, level); }
void z80sti_tc_w(running_device *, int) {}
void z80sti_rc_w(running_device *, int) {}

// Answers one query per call and leaves info untouched for a state it does not list.
void z80sti_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(sti_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// The functions travel as the generic type genf and must be cast back to their real
		// signatures before a call.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(sti_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(sti_reset); break;
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(sti_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(sti_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(sti_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Mostek MK3801"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/z80sti.cpp"); break;
	}
}
