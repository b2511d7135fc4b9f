// mc68328.cpp - the MC68328 "DragonBall": register file, ports, interrupt
// controller, timers, PWM, real-time clock and SPI master.
#include "drux/machine/mc68328.h"

#include "emu/attotime.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "lib/util/dynstr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Models the on-chip peripherals as a memory window and turns register accesses into timer, port
// and interrupt activity. The two handlers decode an address to a pointer into one register
// record, as a byte, half of a 32-bit register or a plain word, and then apply that register's
// side effects. Emulator timers drive the two counters, the PWM and a one-second clock tick. Their
// events, like the port pins and the pen, go through irq_raise and irq_clear, which keep the ISR
// and the CPU lines. Start must run first, since it allocates the timers that register writes arm.
constexpr uint32_t SYSCLK = 16580608;

// Interrupt sources
constexpr uint32_t INT_SPIM = 1u << 0;
constexpr uint32_t INT_TIMER2 = 1u << 1;
constexpr uint32_t INT_RTC = 1u << 4;
constexpr uint32_t INT_PWM = 1u << 7;
constexpr uint32_t INT_PORTD = 0xff00;
constexpr uint32_t INT_PEN = 1u << 20;
constexpr uint32_t INT_TIMER1 = 1u << 22;
// Indexed by timer number, 0 or 1. Source 22 falls in the level 6 group and source 1 in the level
// 4 group.
constexpr uint32_t timer_source[2] = { INT_TIMER1, INT_TIMER2 };

// Level groups in priority order.
struct level_group { uint32_t mask; int level; };
// irq_raise stops at the first group with a bit in the ISR, so the order must run from level 7
// down.
constexpr level_group groups[7] = {
	{ 0x800000, 7 }, { 0x680000, 6 }, { 0x100000, 5 }, { 0x00ffdf, 4 },
	{ 0x040000, 3 }, { 0x020000, 2 }, { 0x010000, 1 },
};

// The value is also the number of the port's 8-byte register block from 0x400, and the index into
// the config callbacks and the save-state letters, so the order cannot change alone.
enum { PORT_A, PORT_B, PORT_C, PORT_D, PORT_E, PORT_F, PORT_G, PORT_J, PORT_K, PORT_M };
constexpr bool port_has_puen[MC68328_PORTS] = { false, false, false, true, true, true, true, false, true, true };

struct mc68328_state
{
	const mc68328_config *config;
	mc68328_regs regs;
	emu_timer *gptimer[2];
	emu_timer *rtc;
	emu_timer *pwm;
	running_device *cpu;
	uint8_t tclear[2];   // the TSTAT bits seen by a read: what a TSTAT write clears
};

mc68328_state *get_token(running_device *device) { return static_cast<mc68328_state *>(device->token); }

void verbose_log(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));
void verbose_log(running_machine *machine, int level, const char *format, ...)
{
	if (level > 0)
		return;
	char text[256];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	logerror("%s: %s", describe_executing_cpu(machine), text);
}

/* ----- interrupt controller ----- */

void set_line(mc68328_state *s, int level, bool asserted)
{
	if (s->cpu == nullptr)
		return;
	// The vector is formed from the IVR at the moment of assertion: an IVR of 0x40 and level 6
	// give 0x46. A later IVR write does not touch a line already asserted.
	if (asserted)
		cpu_queue_input_line_vector(s->cpu, level, ASSERT_LINE, int32_t(s->regs.ivr | level));
	else
		cpu_queue_input_line(s->cpu, level, CLEAR_LINE);
}

// Records the sources in the IPR even when masked, then latches them in the ISR and asserts the
// line of the highest group now pending. A masked source, or one already in the ISR, goes no
// further than the IPR, so a repeated event does not assert the line again.
void irq_raise(mc68328_state *s, uint32_t sources)
{
	mc68328_regs &r = s->regs;
	r.ipr |= sources;
	if ((r.imr & sources) || (r.isr & sources))
		return;
	r.isr |= sources;
	for (const level_group &g : groups)
		if (r.isr & g.mask)
		{
			set_line(s, g.level, true);
			return;
		}
}

// Takes the sources out of the ISR but leaves the IPR as it is. A line is shared by its group and
// drops only with the last source: clearing timer 2 while the RTC bit 0x10 is set keeps level 4
// asserted.
void irq_clear(mc68328_state *s, uint32_t sources)
{
	mc68328_regs &r = s->regs;
	r.isr &= ~sources;
	for (const level_group &g : groups)
		if ((sources & g.mask) && !(r.isr & g.mask))
			set_line(s, g.level, false);
}

void irq_update(mc68328_state *s, uint32_t sources, int active)
{
	if (active)
		irq_raise(s, sources);
	else
		irq_clear(s, sources);
}

// Each pin is edge- or level-triggered by its PDIRQEDGE bit: an edge pin counts through its latch,
// a level pin through its current data bit, and both only if enabled in PDIRQEN. With edge 0x01,
// latch 0x01, data 0x02 and enable 0x03, lines is 0x03 and sources 8 and 9 are raised.
void port_d_update(mc68328_state *s)
{
	const mc68328_regs &r = s->regs;
	const uint8_t lines = uint8_t(((r.pdirqedge & r.pddataedge) | (~r.pdirqedge & r.data[PORT_D])) & r.pdirqen);
	if (lines)
		irq_raise(s, uint32_t(lines) << 8);
	else
		irq_clear(s, INT_PORTD);
}

/* ----- tick arithmetic ----- */

attotime ticks(uint32_t rate, uint32_t count)
{
	// The rate must not be 0, as it divides. One tick is rounded down to whole attoseconds and
	// then multiplied: at 32768 Hz it is 30517578125000 attoseconds, and 65536 ticks make 2
	// seconds.
	return attotime_multiply(attotime_make(0, attoseconds_t(ATTOSECONDS_PER_SECOND / rate)), count);
}

// The tick rate of a general-purpose timer, 0 when it has none.
uint32_t timer_rate(const mc68328_regs &r, int t)
{
	uint32_t source;
	switch ((r.tctl[t] >> 1) & 7)
	{
		case 0: case 3: return 0;
		case 1: source = SYSCLK; break;
		case 2: source = SYSCLK / 16; break;
		default: source = 32768; break;
	}
	// The prescaler divides by its value plus one, in integers: 32768 Hz with TPRER 7 gives 4096,
	// while TPRER 0x8000 or more gives 0, which the callers treat as no clock.
	return source / (uint32_t(r.tprer[t]) + 1);
}

// Arms the compare event after a write to TCTL, TPRER or TCMP, for a full compare period from now,
// whatever TCN holds. TCN is not stepped between events: it changes here and in timer_compare, and
// a device reset clears it.
void timer_restart(mc68328_state *s, int t, bool reset_counter)
{
	mc68328_regs &r = s->regs;
	const uint32_t clock = (r.tctl[t] >> 1) & 7;
	const uint32_t rate = timer_rate(r, t);
	if (!(r.tctl[t] & 1) || clock == 0 || clock == 3 || r.tcmp[t] == 0 || rate == 0)
	{
		timer_set_enabled(s->gptimer[t], 0);
		return;
	}
	if (reset_counter)
		r.tcn[t] = 0;
	timer_arm_once(s->gptimer[t], ticks(rate, r.tcmp[t]), t);
}

// Runs when the armed time is over: flags the compare in TSTAT bit 0, arms the next one and raises
// the interrupt if TCTL bit 4 is set. After a device reset the clock selection is 0, so a leftover
// expiry stops the timer here.
void timer_compare(mc68328_state *s, int t)
{
	mc68328_regs &r = s->regs;
	r.tstat[t] |= 1;
	r.tcn[t] = r.tcmp[t];
	const uint32_t rate = timer_rate(r, t);
	if (rate == 0)
		timer_set_enabled(s->gptimer[t], 0);
	else if (r.tctl[t] & 0x100)
		timer_arm_once(s->gptimer[t], ticks(rate, 65536), t);
	else
	{
		// With TCTL bit 8 clear the count begins again at 0, so the next match is TCMP ticks away.
		// With it set, the 16-bit count runs on past the match and meets it again after a full
		// 65536 ticks, with TCN left at TCMP.
		timer_arm_once(s->gptimer[t], ticks(rate, r.tcmp[t]), t);
		r.tcn[t] = 0;
	}
	if (r.tctl[t] & 0x10)
		irq_raise(s, timer_source[t]);
}

void tctl_w(mc68328_state *s, int t, uint16_t data)
{
	// The old value is needed to spot the enable bit going from 0 to 1, which alone resets TCN.
	const uint16_t old = s->regs.tctl[t];
	s->regs.tctl[t] = data;
	timer_restart(s, t, (data & 1) && !(old & 1));
}

/* ----- PWM ----- */

uint32_t pwm_rate(const mc68328_regs &r) { return SYSCLK / (4u << (r.pwmc & 7)); }

// With bit 4 set and both width and period nonzero, arms PWMW ticks and flips bit 7, the output
// level; otherwise the timer is stopped. Bit 8 is never kept in the register.
void pwmc_w(mc68328_state *s, uint16_t data)
{
	mc68328_regs &r = s->regs;
	r.pwmc = data;
	if (data & 0x8000)
		irq_raise(s, INT_PWM);
	r.pwmc &= uint16_t(~0x0100);
	if ((r.pwmc & 0x0010) && r.pwmw != 0 && r.pwmp != 0)
	{
		timer_arm_once(s->pwm, ticks(pwm_rate(r), r.pwmw), 0);
		if (r.pwmc & 0x4000)
			irq_raise(s, INT_PWM);
		r.pwmc ^= 0x0080;
	}
	else
		timer_set_enabled(s->pwm, 0);
}

// Ends one phase and arms the other, then flips bit 7 and passes the new level to the callback.
// With PWMP 100, PWMW 30 and bit 6 clear, the level is high for 30 ticks and low for the next 70.
void pwm_transition(running_device *device, mc68328_state *s)
{
	mc68328_regs &r = s->regs;
	// The second phase lasts PWMP - PWMW ticks, so the width must be below the period. The test
	// also stops a timer still armed after a device reset, when both are 0.
	if (r.pwmw >= r.pwmp || r.pwmw == 0 || r.pwmp == 0)
	{
		timer_set_enabled(s->pwm, 0);
		return;
	}
	// When bits 7 and 6 differ, the width phase is ending and the rest of the period comes next;
	// bit 6 thus inverts the output.
	if (((r.pwmc >> 7) ^ (r.pwmc >> 6)) & 1)
	{
		timer_arm_once(s->pwm, ticks(pwm_rate(r), uint32_t(r.pwmp - r.pwmw)), 0);
		if (r.pwmc & 0x4000)
			irq_raise(s, INT_PWM);
	}
	else
		timer_arm_once(s->pwm, ticks(pwm_rate(r), r.pwmw), 0);
	r.pwmc ^= 0x0080;
	if (s->config->out_pwm != nullptr)
		s->config->out_pwm(device, 0, uint8_t((r.pwmc >> 7) & 1));
}

/* ----- real-time clock ----- */

void rtc_tick(mc68328_state *s)
{
	mc68328_regs &r = s->regs;
	if (!(r.rtcctl & 0x80))
		return;
	bool event = false;
	// HMSR holds seconds in bits 0-5, minutes in 16-21 and hours in 24-28, and each carry clears
	// its field and adds one to the next. From 23:59:59, 0x173b003b, the carries give 0x173c0000,
	// 0x18000000 and 0.
	r.hmsr++;
	if (r.rtcienr & 0x10)
	{
		r.rtcisr |= 0x10;
		event = true;
	}
	if ((r.hmsr & 0x3f) == 60)
	{
		r.hmsr = (r.hmsr & ~0x3fu) + 0x10000;
		if (r.rtcienr & 0x02)
		{
			r.rtcisr |= 0x02;
			event = true;
		}
		if (((r.hmsr >> 16) & 0x3f) == 60)
		{
			r.hmsr = (r.hmsr & ~0x003f0000u) + 0x01000000;
			if (((r.hmsr >> 24) & 0x1f) == 24)
			{
				r.hmsr &= ~0x1f000000u;
				if (r.rtcienr & 0x08)
				{
					r.rtcisr |= 0x08;
					event = true;
				}
			}
		}
		// The stopwatch counts minutes down, and 0x3f marks it as stopped. It fires when it wraps
		// from 0 to 0x3f, so a value of 2 fires at the third minute carry.
		if (r.stpwtch != 0x3f)
		{
			r.stpwtch = (r.stpwtch - 1) & 0x3f;
			if (r.stpwtch == 0x3f && (r.rtcienr & 0x01))
			{
				r.rtcisr |= 0x01;
				event = true;
			}
		}
	}
	// The compare comes after the carries, so an alarm on a full minute can match. The return
	// keeps the irq_update below from clearing the source again when the tick had no other event.
	if (r.hmsr == r.alarm && (r.rtcienr & 0x04))
	{
		r.rtcisr |= 0x04;
		irq_raise(s, INT_RTC);
		return;
	}
	irq_update(s, INT_RTC, event);
}

/* ----- SPI master ----- */

void spimcont_w(running_device *device, mc68328_state *s, uint16_t data)
{
	mc68328_regs &r = s->regs;
	r.spimcont = data;
	// An exchange is finished within the write: bit 8 is dropped at once, and the trigger callback
	// runs before bit 7 and the interrupt are set. Bit 6 enables that interrupt; without it the
	// source is cleared.
	if (data & 0x0100)
	{
		r.spimcont &= uint16_t(~0x0100);
		if (s->config->spim_xch_trigger != nullptr)
			s->config->spim_xch_trigger(device);
		if (data & 0x0040)
		{
			r.spimcont |= 0x0080;
			irq_raise(s, INT_SPIM);
		}
		else
			irq_clear(s, INT_SPIM);
	}
	else if (!(data & 0x0040))
		irq_clear(s, INT_SPIM);
}

uint16_t spimcont_r(mc68328_state *s)
{
	const uint16_t v = s->regs.spimcont;
	if (v & 0x0100)
	{
		s->regs.spimcont = uint16_t((v & ~0x0100) | 0x0080);
		return uint16_t(v & ~0x0080);
	}
	return v;
}

/* ----- timer callbacks ----- */

running_device *find_self(running_machine *machine) { return machine_find_device(machine, "dragonball"); }

// The callback works from the machine, so find_self looks the device up by its fixed tag; without
// such a device the expiry is dropped.
TIMER_CALLBACK(mc68328_timer1_hit)
{
	if (running_device *device = find_self(machine))
		timer_compare(get_token(device), 0);
}

TIMER_CALLBACK(mc68328_timer2_hit)
{
	if (running_device *device = find_self(machine))
		timer_compare(get_token(device), 1);
}

TIMER_CALLBACK(mc68328_rtc_tick)
{
	if (running_device *device = find_self(machine))
		rtc_tick(get_token(device));
}

TIMER_CALLBACK(mc68328_pwm_transition)
{
	if (running_device *device = find_self(machine))
		pwm_transition(device, get_token(device));
}

/* ----- the byte registers ----- */

// The 8-bit register at a byte offset: known false where no register or
// reserved byte lies, null for a reserved byte.
uint8_t *byte_register(mc68328_state *s, uint32_t offset, bool *known)
{
	mc68328_regs &r = s->regs;
	*known = true;
	// Each port has 8 bytes from 0x400: offset 0x41d is block 3, port D, and byte 5, its interrupt
	// enable.
	if (offset >= 0x400 && offset < 0x450)
	{
		const int port = int((offset - 0x400) >> 3);
		const uint32_t at = offset & 7;
		if (port == PORT_D)
			switch (at)
			{
				case 0: return &r.dir[PORT_D];
				case 1: return &r.data[PORT_D];
				case 2: return &r.puen[PORT_D];
				case 4: return &r.pdpol;
				case 5: return &r.pdirqen;
				case 7: return &r.pdirqedge;
				default: return nullptr;   // 41B, 41E
			}
		switch (at)
		{
			case 0: return &r.dir[port];
			case 1: return &r.data[port];
			case 2: return port_has_puen[port] ? &r.puen[port] : nullptr;
			case 3: return &r.sel[port];
			default: *known = false; return nullptr;
		}
	}
	switch (offset)
	{
		case 0x000: return &r.scr;
		case 0x207: return &r.pctlr;
		case 0x300: return &r.ivr;
		case 0xa05: return &r.lvpw;
		case 0xa1f: return &r.lblkc;
		case 0xa20: return &r.lpicf;
		case 0xa21: return &r.lpolcf;
		case 0xa23: return &r.lacdrc;
		case 0xa25: return &r.lpxcd;
		case 0xa27: return &r.lckcon;
		case 0xa29: return &r.llbar;
		case 0xa2b: return &r.lotcr;
		case 0xa2d: return &r.lposr;
		case 0xa31: return &r.lfrcm;
		case 0x001: case 0x206: case 0x301: case 0xa04: case 0xa1e: case 0xa22: case 0xa24: case 0xa26:
		case 0xa28: case 0xa2a: case 0xa2c: case 0xa30:
			return nullptr;
		default: *known = false; return nullptr;
	}
}

// Tells the handlers which even addresses go to byte_register and not to the 32-bit and word
// lookups. A byte register added there without its word listed here would never be reached.
bool is_byte_word(uint32_t offset)
{
	switch (offset)
	{
		case 0x000: case 0x206: case 0x300: case 0xa04: case 0xa1e: case 0xa20: case 0xa22: case 0xa24:
		case 0xa26: case 0xa28: case 0xa2a: case 0xa2c: case 0xa30:
			return true;
		default: return offset >= 0x400 && offset < 0x450;
	}
}

// The byte of a word holding 8-bit registers that the lane mask picks: the
// even byte for an access to it alone, else the odd one.
struct lane
{
	uint32_t at;
	bool even, known;
	uint8_t *reg;
};

// The mask has ones for the bits accessed: at 0x41c, 0xff00 picks PDPOL in the even byte, and
// 0x00ff picks PDIRQEN at 0x41d.
lane select_lane(mc68328_state *s, uint32_t address, uint16_t mem_mask)
{
	lane l;
	l.even = (mem_mask & 0x00ff) == 0;
	l.at = l.even ? address : address + 1;
	l.reg = byte_register(s, l.at, &l.known);
	return l;
}

uint8_t byte_r(running_device *device, mc68328_state *s, uint32_t offset, uint8_t *reg)
{
	mc68328_regs &r = s->regs;
	if (offset >= 0x400 && offset < 0x450 && (offset & 7) == 1)
	{
		const int port = int((offset - 0x400) >> 3);
		if (s->config->in_port[port] != nullptr)
			return s->config->in_port[port](device, 0);
		return r.data[port];
	}
	return *reg;
}

void byte_w(running_device *device, mc68328_state *s, uint32_t offset, uint8_t *reg, uint8_t data)
{
	mc68328_regs &r = s->regs;
	if (offset == 0x000 || offset == 0xa2b)
		return;   // SCR, LOTCR
	if (offset >= 0x400 && offset < 0x450)
	{
		const int port = int((offset - 0x400) >> 3);
		const uint32_t at = offset & 7;
		if (port == PORT_D)
		{
			// Writing port D data does not set the pins: ones clear latched edges, so a latch of
			// 0x05 written with 0x01 becomes 0x04. The update then clears the interrupt if no line
			// remains.
			if (at == 1)
			{
				r.pddataedge &= uint8_t(~data);
				port_d_update(s);
				return;
			}
			*reg = data;
			if (at == 5)
				port_d_update(s);
			return;
		}
		*reg = data;
		if (at == 1 && s->config->out_port[port] != nullptr)
			s->config->out_port[port](device, 0, data);
		// Pull-ups switched on for port E also set its data bits; switching them off leaves the
		// data as it was.
		if (at == 2 && port == PORT_E)
			r.data[PORT_E] |= data;
		return;
	}
	*reg = data;
}

/* ----- the word registers ----- */

// 32-bit registers: their field and whether offset is the upper half.
uint32_t *long_register(mc68328_regs &r, uint32_t offset, bool *upper)
{
	*upper = !(offset & 2);
	if (offset >= 0x110 && offset < 0x150)
	{
		*upper = (offset & 2) != 0;   // chip selects: the lower address holds bits 15-0
		return &r.cs[(offset - 0x110) >> 2];
	}
	switch (offset & ~2u)
	{
		case 0x304: return &r.imr;
		case 0x308: return &r.iwr;
		case 0x30c: return &r.isr;
		case 0x310: return &r.ipr;
		case 0xa00: return &r.lssa;
		case 0xb00: return &r.hmsr;
		case 0xb04: return &r.alarm;
		default: return nullptr;
	}
}

// Replaces only the masked bits of one half: 0x00ffffff with data 0x1234 and mask 0x00ff in the
// lower half becomes 0x00ffff34.
uint32_t merged(uint32_t old, bool upper, uint16_t data, uint16_t mask)
{
	const uint32_t shift = upper ? 16 : 0;
	const uint32_t m = uint32_t(mask) << shift;
	return (old & ~m) | ((uint32_t(data) << shift) & m);
}

// The plain 16-bit registers.
uint16_t *word_register(mc68328_regs &r, uint32_t offset)
{
	if (offset >= 0x100 && offset < 0x108)
		return &r.grpbase[(offset - 0x100) >> 1];
	if (offset >= 0x108 && offset < 0x110)
		return &r.grpmask[(offset - 0x108) >> 1];
	if (offset >= 0x600 && offset < 0x618)
	{
		// Timer 2 repeats the six registers of timer 1 at 12 bytes higher: 0x616 gives (0x16 - 12)
		// >> 1 = 5, its TSTAT.
		const int t = offset >= 0x60c ? 1 : 0;
		switch ((offset - 0x600 - 12 * t) >> 1)
		{
			case 0: return &r.tctl[t];
			case 1: return &r.tprer[t];
			case 2: return &r.tcmp[t];
			case 3: return &r.tcr[t];
			case 4: return &r.tcn[t];
			default: return &r.tstat[t];
		}
	}
	switch (offset)
	{
		case 0x200: return &r.pllcr;
		case 0x202: return &r.pllfsr;
		case 0x302: return &r.icr;
		case 0x500: return &r.pwmc;
		case 0x502: return &r.pwmp;
		case 0x504: return &r.pwmw;
		case 0x506: return &r.pwmcnt;
		case 0x618: return &r.wctlr;
		case 0x61a: return &r.wcmpr;
		case 0x61c: return &r.wcn;
		case 0x700: return &r.spisr;
		case 0x800: return &r.spimdata;
		case 0x802: return &r.spimcont;
		case 0x900: return &r.ustcnt;
		case 0x902: return &r.ubaud;
		case 0x904: return &r.urx;
		case 0x906: return &r.utx;
		case 0x908: return &r.umisc;
		case 0xa08: return &r.lxmax;
		case 0xa0a: return &r.lymax;
		case 0xa18: return &r.lcxp;
		case 0xa1a: return &r.lcyp;
		case 0xa1c: return &r.lcwch;
		case 0xa32: return &r.lgpmr;
		case 0xb0c: return &r.rtcctl;
		case 0xb0e: return &r.rtcisr;
		case 0xb10: return &r.rtcienr;
		case 0xb12: return &r.stpwtch;
		default: return nullptr;
	}
}

/* ----- reset values and save state ----- */

void reset_registers(mc68328_regs &r)
{
	// Whatever is not set below comes out as 0, among it TCTL, PWMC and RTCCTL, which leaves the
	// timers, the PWM and the clock off.
	std::memset(&r, 0, sizeof(r));
	r.scr = 0x0c;
	for (uint32_t &cs : r.cs)
		cs = 0x00010006;
	r.pllcr = 0x2400;
	r.pllfsr = 0x0123;
	r.pctlr = 0x1f;
	r.imr = r.iwr = 0x00ffffff;
	r.puen[PORT_D] = 0xff;
	r.puen[PORT_E] = r.sel[PORT_E] = 0x80;
	for (int p : { PORT_F, PORT_G, PORT_K, PORT_M })
		r.puen[p] = r.sel[p] = 0xff;
	r.tcmp[0] = r.tcmp[1] = 0xffff;
	r.wcmpr = 0xffff;
	r.ubaud = 0x003f;
	r.lvpw = 0xff;
	r.lxmax = 0x03ff;
	r.lymax = 0x01ff;
	r.lcwch = 0x0101;
	r.lblkc = 0x7f;
	r.lckcon = 0x40;
	r.llbar = 0x3e;
	r.lotcr = 0x3f;
	r.lfrcm = 0xb9;
	r.lgpmr = 0x1073;
}

void save_entry(running_device *device, const char *name, void *field, uint32_t size)
{
	char full[64];
	std::snprintf(full, sizeof(full), "mc68328->%s", name);
	state_register_entry(device->machine, "globals", nullptr, 0, full, field, size, 1, __FILE__, __LINE__);
}

// Fields are registered one by one, so a register added to mc68328_regs must be added here too,
// with its exact size in bytes.
void register_state(running_device *device, mc68328_state *s)
{
	mc68328_regs &r = s->regs;
	static const char letters[MC68328_PORTS] = { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'j', 'k', 'm' };
	static const char *const cs_names[16] = {
		"csa0", "csa1", "csa2", "csa3", "csb0", "csb1", "csb2", "csb3",
		"csc0", "csc1", "csc2", "csc3", "csd0", "csd1", "csd2", "csd3",
	};
	char name[48];
	save_entry(device, "regs.scr", &r.scr, 1);
	for (int i = 0; i < 4; i++)
	{
		std::snprintf(name, sizeof(name), "regs.grpbase%c", 'a' + i);
		save_entry(device, name, &r.grpbase[i], 2);
		std::snprintf(name, sizeof(name), "regs.grpmask%c", 'a' + i);
		save_entry(device, name, &r.grpmask[i], 2);
	}
	for (int i = 0; i < 16; i++)
	{
		std::snprintf(name, sizeof(name), "regs.%s", cs_names[i]);
		save_entry(device, name, &r.cs[i], 4);
	}
	const struct { const char *name; void *field; uint32_t size; } plain[] = {
		{ "regs.pllcr", &r.pllcr, 2 }, { "regs.pllfsr", &r.pllfsr, 2 }, { "regs.pctlr", &r.pctlr, 1 },
		{ "regs.ivr", &r.ivr, 1 }, { "regs.icr", &r.icr, 2 }, { "regs.imr", &r.imr, 4 }, { "regs.iwr", &r.iwr, 4 },
		{ "regs.isr", &r.isr, 4 }, { "regs.ipr", &r.ipr, 4 },
		{ "regs.pdpol", &r.pdpol, 1 }, { "regs.pdirqen", &r.pdirqen, 1 }, { "regs.pdirqedge", &r.pdirqedge, 1 },
		{ "regs.pddataedge", &r.pddataedge, 1 },
		{ "regs.pwmc", &r.pwmc, 2 }, { "regs.pwmp", &r.pwmp, 2 }, { "regs.pwmw", &r.pwmw, 2 },
		{ "regs.pwmcnt", &r.pwmcnt, 2 },
		{ "regs.wctlr", &r.wctlr, 2 }, { "regs.wcmpr", &r.wcmpr, 2 }, { "regs.wcn", &r.wcn, 2 },
		{ "regs.spisr", &r.spisr, 2 }, { "regs.spimdata", &r.spimdata, 2 }, { "regs.spimcont", &r.spimcont, 2 },
		{ "regs.ustcnt", &r.ustcnt, 2 }, { "regs.ubaud", &r.ubaud, 2 }, { "regs.urx", &r.urx, 2 },
		{ "regs.utx", &r.utx, 2 }, { "regs.umisc", &r.umisc, 2 },
		{ "regs.lssa", &r.lssa, 4 }, { "regs.lvpw", &r.lvpw, 1 }, { "regs.lxmax", &r.lxmax, 2 },
		{ "regs.lymax", &r.lymax, 2 }, { "regs.lcxp", &r.lcxp, 2 }, { "regs.lcyp", &r.lcyp, 2 },
		{ "regs.lcwch", &r.lcwch, 2 }, { "regs.lblkc", &r.lblkc, 1 }, { "regs.lpicf", &r.lpicf, 1 },
		{ "regs.lpolcf", &r.lpolcf, 1 }, { "regs.lacdrc", &r.lacdrc, 1 }, { "regs.lpxcd", &r.lpxcd, 1 },
		{ "regs.lckcon", &r.lckcon, 1 }, { "regs.llbar", &r.llbar, 1 }, { "regs.lotcr", &r.lotcr, 1 },
		{ "regs.lposr", &r.lposr, 1 }, { "regs.lfrcm", &r.lfrcm, 1 }, { "regs.lgpmr", &r.lgpmr, 2 },
		{ "regs.hmsr", &r.hmsr, 4 }, { "regs.alarm", &r.alarm, 4 }, { "regs.rtcctl", &r.rtcctl, 2 },
		{ "regs.rtcisr", &r.rtcisr, 2 }, { "regs.rtcienr", &r.rtcienr, 2 }, { "regs.stpwtch", &r.stpwtch, 2 },
		// the TSTAT bits a pending clearing write acts on
		{ "tclear[0]", &s->tclear[0], 1 }, { "tclear[1]", &s->tclear[1], 1 },
	};
	for (const auto &e : plain)
		save_entry(device, e.name, e.field, e.size);
	for (int p = 0; p < MC68328_PORTS; p++)
	{
		std::snprintf(name, sizeof(name), "regs.p%cdir", letters[p]);
		save_entry(device, name, &r.dir[p], 1);
		std::snprintf(name, sizeof(name), "regs.p%cdata", letters[p]);
		save_entry(device, name, &r.data[p], 1);
		if (port_has_puen[p])
		{
			std::snprintf(name, sizeof(name), "regs.p%cpuen", letters[p]);
			save_entry(device, name, &r.puen[p], 1);
		}
		if (p != PORT_D)
		{
			std::snprintf(name, sizeof(name), "regs.p%csel", letters[p]);
			save_entry(device, name, &r.sel[p], 1);
		}
	}
	const char *const timer_fields[6] = { "tctl", "tprer", "tcmp", "tcr", "tcn", "tstat" };
	uint16_t *const timer_arrays[6] = { r.tctl, r.tprer, r.tcmp, r.tcr, r.tcn, r.tstat };
	for (int f = 0; f < 6; f++)
		for (int t = 0; t < 2; t++)
		{
			std::snprintf(name, sizeof(name), "regs.%s[%d]", timer_fields[f], t);
			save_entry(device, name, &timer_arrays[f][t], 2);
		}
}

void mc68328_device_start(running_device *device)
{
	mc68328_state *s = get_token(device);
	s->config = static_cast<const mc68328_config *>(device->baseconfig->static_config);
	if (s->config == nullptr)
		throw emu_fatalerror("mc68328: device '%s' has no configuration", dynstr_text(&device->tag));
	s->cpu = s->config->cpu_tag != nullptr ? machine_find_device(device->machine, s->config->cpu_tag) : nullptr;
	// The timers are only created here; the RTC is armed by the device reset and the others by
	// register writes.
	s->gptimer[0] = timer_alloc(device->machine, mc68328_timer1_hit, nullptr, __FILE__, __LINE__, "mc68328_timer1_hit");
	s->gptimer[1] = timer_alloc(device->machine, mc68328_timer2_hit, nullptr, __FILE__, __LINE__, "mc68328_timer2_hit");
	s->rtc = timer_alloc(device->machine, mc68328_rtc_tick, nullptr, __FILE__, __LINE__, "mc68328_rtc_tick");
	s->pwm = timer_alloc(device->machine, mc68328_pwm_transition, nullptr, __FILE__, __LINE__, "mc68328_pwm_transition");
	register_state(device, s);
}

// The timers of timer 1, timer 2 and the PWM run on: they expire once more
// and stop themselves, as the reset registers select no clock.
void mc68328_device_reset(running_device *device)
{
	mc68328_state *s = get_token(device);
	reset_registers(s->regs);
	const attotime second = attotime_make(1, 0);
	timer_arm(s->rtc, second, 0, second);
}

} // anonymous namespace

/* ----- handlers ----- */

uint16_t mc68328_r(running_device *device, offs_t offset, uint16_t mem_mask)
{
	mc68328_state *s = get_token(device);
	mc68328_regs &r = s->regs;
	// The offset counts words: 0x180 becomes 0x300, the IVR. The mask keeps the address even and
	// within the 4 KB window.
	const uint32_t address = (offset << 1) & 0xffe;

	if (is_byte_word(address))
	{
		const lane l = select_lane(s, address, mem_mask);
		if (l.known)
		{
			if (l.reg == nullptr)
				return 0;
			const uint8_t value = byte_r(device, s, l.at, l.reg);
			return l.even ? uint16_t(value << 8) : value;
		}
	}
	else
	{
		bool upper;
		if (uint32_t *field = long_register(r, address, &upper))
			return uint16_t(upper ? *field >> 16 : *field);
		if (uint16_t *field = word_register(r, address))
		{
			// Fetched first, so the side effects below show only from the next read on.
			const uint16_t value = *field;
			switch (address)
			{
				case 0x202: r.pllfsr ^= 0x8000; break;
				case 0x500:
					if (value & 0x8000)
					{
						r.pwmc &= 0x7fff;
						irq_clear(s, INT_PWM);
					}
					break;
				case 0x60a: s->tclear[0] |= uint8_t(value); break;
				case 0x616: s->tclear[1] |= uint8_t(value); break;
				case 0x800:
					if (s->config->in_spim != nullptr)
						return s->config->in_spim(device, 0, 0xffff);
					break;
				case 0x802: return spimcont_r(s);
				case 0x906: return uint16_t(value | 0xe000);
			}
			return value;
		}
	}
	verbose_log(device->machine, 0, "mc68328_r (%04x): Unknown address (0x%06x)\n", mem_mask, 0xfff000 + address);
	return 0;
}

void mc68328_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	mc68328_state *s = get_token(device);
	mc68328_regs &r = s->regs;
	const uint32_t address = (offset << 1) & 0xffe;

	if (is_byte_word(address))
	{
		const lane l = select_lane(s, address, mem_mask);
		if (l.known)
		{
			if (l.reg != nullptr)
				byte_w(device, s, l.at, l.reg, uint8_t(l.even ? data >> 8 : data));
			return;
		}
	}
	else
	{
		bool upper;
		if (uint32_t *field = long_register(r, address, &upper))
		{
			switch (address & ~2u)
			{
				case 0x30c:
					if (upper)
					{
						// the ISR acknowledge: edge-triggered levels 1-4 and level 7
						const uint32_t d = data & mem_mask;
						// Data bit n, 0 to 3, clears ISR bit 16 + n if ICR bit 15 - n is set: with
						// ICR 0x8000, writing 0x0001 clears 0x010000. Data bit 7 needs no ICR bit.
						if ((r.icr & 0x8000) && (d & 1)) r.isr &= ~0x010000u;
						if ((r.icr & 0x4000) && (d & 2)) r.isr &= ~0x020000u;
						if ((r.icr & 0x2000) && (d & 4)) r.isr &= ~0x040000u;
						if ((r.icr & 0x1000) && (d & 8)) r.isr &= ~0x080000u;
						if (d & 0x80) r.isr &= ~0x800000u;
					}
					return;
				case 0x310: return;
				case 0x304:
				{
					const uint32_t old = r.imr;
					r.imr = merged(old, upper, data, mem_mask);
					// Masked sources must leave the ISR; irq_clear then runs over the changed mask
					// bits to release the lines of groups left empty.
					r.isr &= ~(uint32_t(data & mem_mask) << (upper ? 16 : 0));
					irq_clear(s, old ^ r.imr);
					return;
				}
				default:
					*field = merged(*field, upper, data, mem_mask);
					// The unused bits are forced to 0 in both registers, or the alarm's comparison
					// with the whole of HMSR could fail on bits outside the time fields.
					if (field == &r.hmsr || field == &r.alarm)
						*field &= 0x1f3f003f;
					return;
			}
		}
		if (uint16_t *field = word_register(r, address))
		{
			switch (address)
			{
				case 0x500: pwmc_w(s, data); return;
				case 0x506: r.pwmcnt = 0; return;
				case 0x600: tctl_w(s, 0, data); return;
				case 0x60c: tctl_w(s, 1, data); return;
				case 0x602: case 0x604: case 0x60e: case 0x610:
				{
					const int t = address >= 0x60c ? 1 : 0;
					*field = data;
					timer_restart(s, t, false);
					return;
				}
				case 0x606: case 0x608: case 0x612: case 0x614: case 0x61c: case 0x904: case 0x906:
					return;   // TCR, TCN, WCN, URX, UTX
				case 0x60a: case 0x616:
				{
					const int t = address == 0x616 ? 1 : 0;
					// The data written plays no part: only bits that a read has collected in
					// tclear are cleared. The interrupt is withdrawn once the compare bit is
					// clear.
					r.tstat[t] &= uint16_t(~s->tclear[t]);
					if (!(r.tstat[t] & 1))
						irq_clear(s, timer_source[t]);
					return;
				}
				case 0x800:
					if (s->config->out_spim != nullptr)
						s->config->out_spim(device, 0, data, 0xffff);
					else
						r.spimdata = data;
					return;
				case 0x802: spimcont_w(device, s, data); return;
				case 0xb0c: r.rtcctl = data & 0x00a0; return;
				case 0xb0e:
					// Ones clear: from 0x14, writing 0x10 leaves 0x04, and the interrupt is
					// withdrawn here only when no bit remains.
					r.rtcisr &= uint16_t(~data);
					if (r.rtcisr == 0)
						irq_clear(s, INT_RTC);
					return;
				case 0xb10: r.rtcienr = data & 0x001f; return;
				case 0xb12: r.stpwtch = data & 0x003f; return;
				default: *field = data; return;
			}
		}
	}
	verbose_log(device->machine, 0, "mc68328_w: Unknown address (0x%06x) = %04x (%04x)\n", 0xfff000 + address, data,
	            mem_mask);
}

/* ----- inputs ----- */

void mc68328_pen_irq_w(running_device *device, int state)
{
	mc68328_state *s = get_token(device);
	if (state)
		irq_raise(s, INT_PEN);
	else
	{
		// irq_clear does not touch the IPR, so the pending bit needs its own clear.
		s->regs.ipr &= ~INT_PEN;
		irq_clear(s, INT_PEN);
	}
}

void mc68328_port_d_input_w(running_device *device, int pins, int bit)
{
	mc68328_state *s = get_token(device);
	mc68328_regs &r = s->regs;
	const int b = bit & 31;
	const uint8_t old = r.data[PORT_D];
	if (b < 8)
	{
		const uint8_t pin = uint8_t((uint32_t(pins) >> b) & 1);
		r.data[PORT_D] = uint8_t((old & ~(1u << b)) | (pin << b));
	}
	// Only a change from 0 to 1 latches: pin 3 going high from data 0x00 sets 0x08, which stays
	// after the pin falls until software writes a one to it.
	r.pddataedge |= uint8_t(~old & r.data[PORT_D]);
	port_d_update(s);
}

void mc68328_irq_update(running_device *device, uint32_t sources, int active)
{
	irq_update(get_token(device), sources, active);
}

const mc68328_regs *mc68328_get_regs(running_device *device)
{
	return &get_token(device)->regs;
}

// Answers the device core's queries; a state not listed leaves info untouched.
void mc68328_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc68328_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mc68328_device_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mc68328_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Motorola MC68328 (DragonBall) Integrated Processor"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC68328"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.00"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/mc68328.cpp"); break;
	}
}
