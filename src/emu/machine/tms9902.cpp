// tms9902.cpp - the TMS9902's registers, transmitter, receiver and interval
// timer.
#include "tms9902.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Runs a character-level UART and interval timer from single-bit CRU writes. Setup bits go through
// load_register, where the load flags choose the target and fall away as each register is
// completed, until bits reach the transmit buffer. A full buffer is sent by initiate_transmit once
// RTS and CTS are on, no break is active and the shift register is empty; the buffer write, RTSON,
// the end of a break and a rise of CTS each test for this. Status changes go through
// field_interrupts, which reports INT only when it changes. Callbacks can re-enter the chip, so
// flags are updated before they are called.
enum
{
	LXDR = 1,
	LRDR = 2,
	LDIR = 4,
	LDCTRL = 8,
};

struct tms9902_state
{
	double clock_rate;
	int load_flags;

	// line and transmitter
	unsigned CTS : 1;
	unsigned DSR : 1;
	unsigned RTSON : 1;
	unsigned RTS : 1;
	unsigned BRKON : 1;
	unsigned BRK : 1;
	unsigned XBR : 8;
	unsigned XSR : 8;
	unsigned XBRE : 1;
	unsigned XSRE : 1;
	unsigned RBR : 8;

	// status, enables and control
	unsigned RBRL : 1;
	unsigned ROVER : 1;
	unsigned DSCH : 1;
	unsigned TIMELP : 1;
	unsigned TIMERR : 1;
	unsigned DSCENB : 1;
	unsigned RIENB : 1;
	unsigned XBIENB : 1;
	unsigned TIENB : 1;
	unsigned INT : 1;
	unsigned CLK4M : 1;
	unsigned RCL : 2;
	unsigned RDV8 : 1;
	unsigned RDR : 10;
	unsigned XDV8 : 1;

	unsigned XDR : 10;
	unsigned TMR : 8;

	emu_timer *decrementer;
	const tms9902_interface *intf;
	running_device *device;
};

tms9902_state *get_token(running_device *device) { return chip_token<tms9902_state>(device); }

unsigned set_bit(unsigned word, int b, int v) { return v ? (word | (1u << b)) : (word & ~(1u << b)); }

void field_interrupts(tms9902_state *t)
{
	// Each term is a status flag gated by its enable, all one bit wide, so the OR is exactly the
	// new INT level.
	const unsigned state = (t->DSCH & t->DSCENB) | (t->RBRL & t->RIENB) | (t->XBRE & t->XBIENB) | (t->TIMELP & t->TIENB);
	if (state != t->INT)
	{
		t->INT = state;
		if (t->intf != nullptr && t->intf->int_callback != nullptr)
			t->intf->int_callback(t->device, int(state));
	}
}

void set_rts(tms9902_state *t, int state)
{
	// Reports without comparing; callers other than reset check for a change first.
	t->RTS = unsigned(state);
	if (t->intf != nullptr && t->intf->rts_callback != nullptr)
		t->intf->rts_callback(t->device, state);
}

void set_brk(tms9902_state *t, int state)
{
	if (unsigned(state) == t->BRK)
		return;
	t->BRK = unsigned(state);
	if (t->intf != nullptr && t->intf->brk_callback != nullptr)
		t->intf->brk_callback(t->device, state);
}

void initiate_transmit(tms9902_state *t)
{
	do
	{
		t->XSR = t->XBR;
		// The buffer is marked empty and the shift register busy before any callback. A handler
		// that writes the next character from inside one then finds XSRE 0, so load_register only
		// stores it and the loop below sends it, with no recursion.
		t->XBRE = 1;
		t->XSRE = 0;
		field_interrupts(t);
		if (t->intf != nullptr && t->intf->xmit_callback != nullptr)
			t->intf->xmit_callback(t->device, int(t->XSR & (0xffu >> (3 - t->RCL))));
		t->XSRE = 1;
	} while (t->CTS && !t->XBRE);

	// A break requested during sending starts only now, after the last character. Otherwise, an
	// RTS whose RTSON was withdrawn earlier is dropped here, once nothing is left to send or CTS
	// has gone.
	if (t->CTS && t->BRKON)
		set_brk(t, 1);
	else if (!t->RTSON && (!t->CTS || (t->XBRE && !t->BRK)) && t->RTS)
		set_rts(t, 0);
}

void decrementer_callback(running_machine *, void *ptr, int32_t)
{
	tms9902_state *t = get_token(static_cast<running_device *>(ptr));
	// A second expiry before the first is acknowledged through bit 20 is recorded as an error.
	if (t->TIMELP)
		t->TIMERR = 1;
	else
		t->TIMELP = 1;
	field_interrupts(t);
}

// TMR counts of 64 clock phases, the clock divided by 3 or by 4.
void timer_reload(tms9902_state *t)
{
	if (t->TMR == 0 || t->clock_rate <= 0)
	{
		timer_set_enabled(t->decrementer, 0);
		return;
	}
	// TMR 100 with CLK4M clear is 100 * 64 * 3 = 19200 clocks, or 6.4 ms at 3 MHz.
	const uint64_t phases = uint64_t(t->TMR) * 64 * (t->CLK4M ? 4 : 3);
	const attotime period = chip_cycles_after(attotime_zero, phases, chip_cycle_attos(t->clock_rate));
	timer_arm(t->decrementer, period, 0, period);
}

void tms9902_reset(running_device *device)
{
	tms9902_state *t = get_token(device);
	// The enables go first, so the closing field_interrupts computes 0 whatever flags remain. CTS,
	// DSR and the interval timer are left as they were.
	t->TIENB = t->DSCENB = t->RIENB = t->XBIENB = 0;
	if (t->intf != nullptr && t->intf->int_callback != nullptr)
		t->intf->int_callback(device, 0);
	t->INT = 0;
	t->RBRL = 0;
	t->XBRE = t->XSRE = 1;
	t->RTSON = 0;
	set_rts(t, 0);
	t->BRKON = t->BRK = 0;
	// With every flag set, the next writes fill control, then the interval, then both data rates
	// together, and only then the transmit buffer.
	t->load_flags = LXDR | LRDR | LDIR | LDCTRL;
	if (t->intf != nullptr && t->intf->brk_callback != nullptr)
		t->intf->brk_callback(device, 0);
	field_interrupts(t);
}

void tms9902_start(running_device *device)
{
	tms9902_state *t = get_token(device);
	std::memset(static_cast<void *>(t), 0, sizeof(*t));
	t->device = device;
	t->intf = chip_config<tms9902_interface>(device);
	if (t->intf != nullptr)
		t->clock_rate = t->intf->clock_rate;
	t->decrementer = timer_alloc(device->machine, decrementer_callback, device, __FILE__, __LINE__,
	                             "decrementer_callback");
}

void tms9902_stop(running_device *device)
{
	tms9902_state *t = get_token(device);
	if (t->decrementer != nullptr)
		timer_set_enabled(t->decrementer, 0);
	t->decrementer = nullptr;
}

// Data bits 0-10: the register the load flags select, first match wins.
void load_register(tms9902_state *t, int b, int v)
{
	// Writing a register's top bit clears its flag and so moves on to the next register; software
	// must therefore send that bit last. Control bits other than 0, 1, 3 and 7 are ignored.
	if (t->load_flags & LDCTRL)
	{
		if (b <= 1)
			t->RCL = set_bit(t->RCL, b, v);
		else if (b == 3)
			t->CLK4M = unsigned(v);
		else if (b == 7)
			t->load_flags &= ~LDCTRL;
	}
	else if (t->load_flags & LDIR)
	{
		if (b <= 7)
		{
			t->TMR = set_bit(t->TMR, b, v);
			if (b == 7)
			{
				// The timer starts only when the interval is complete, so partial values never
				// run.
				timer_reload(t);
				t->load_flags &= ~LDIR;
			}
		}
	}
	else if (t->load_flags & (LRDR | LXDR))
	{
		if (b == 10)
		{
			// With both flags set one write serves receiver and transmitter alike; bit 10 ends
			// both loads.
			if (t->load_flags & LRDR)
				t->RDV8 = unsigned(v);
			if (t->load_flags & LXDR)
				t->XDV8 = unsigned(v);
			t->load_flags &= ~(LRDR | LXDR);
		}
		else
		{
			if (t->load_flags & LRDR)
				t->RDR = set_bit(t->RDR, b, v);
			if (t->load_flags & LXDR)
				t->XDR = set_bit(t->XDR, b, v);
		}
	}
	else if (b <= 7)
	{
		t->XBR = set_bit(t->XBR, b, v);
		if (b == 7)
		{
			// Only bit 7 marks the buffer full, so even a 5-bit character needs it written. If
			// sending is not possible yet, the character waits in XBR.
			t->XBRE = 0;
			if (t->XSRE && !t->BRK && t->RTS && t->CTS)
				initiate_transmit(t);
		}
	}
}

} // anonymous namespace

uint8_t tms9902_cru_r(running_device *device, offs_t offset)
{
	const tms9902_state *t = get_token(device);
	switch (offset & 3)
	{
		case 0:
			return uint8_t(t->RBR);
		case 1:
			return t->ROVER ? 0x0a : 0x00;
		case 2:
			// The low bits are the gated interrupt sources and bits 5-7 the raw flags, so software
			// can poll with interrupts disabled.
			return uint8_t((t->RBRL & t->RIENB) | ((t->XBRE & t->XBIENB) << 1) | ((t->TIMELP & t->TIENB) << 3) |
			               ((t->DSCH & t->DSCENB) << 4) | (t->RBRL << 5) | (t->XBRE << 6) | (t->XSRE << 7));
		default:
			return uint8_t(t->TIMERR | (t->TIMELP << 1) | (t->RTS << 2) | (t->DSR << 3) | (t->CTS << 4) |
			               (t->DSCH << 5) | ((t->load_flags != 0) << 6) | (t->INT << 7));
	}
}

void tms9902_cru_w(running_device *device, offs_t offset, uint8_t data)
{
	tms9902_state *t = get_token(device);
	const int b = int(offset & 0x1f);
	const int v = data & 1;
	if (b <= 10)
	{
		load_register(t, b, v);
		return;
	}
	switch (b)
	{
		case 11: case 12: case 13: case 14:
		{
			// Bits 11-14 map onto flag values 1, 2, 4 and 8, so the enum values must keep this
			// order.
			const int flag = 1 << (b - 11);
			// Tested before the flag is cleared: skipping the interval load still restarts the
			// timer with the TMR already held.
			if (flag == LDIR && !v && (t->load_flags & LDIR))
				timer_reload(t);
			t->load_flags = v ? (t->load_flags | flag) : (t->load_flags & ~flag);
			break;
		}
		case 16:
			t->RTSON = unsigned(v);
			// RTS stays on while a character or break is in progress; the code that finishes it
			// drops RTS later.
			if (!v && !(t->XBRE && t->XSRE && !t->BRK))
				break;
			if (unsigned(v) != t->RTS)
				set_rts(t, v);
			// CTS is looked at after set_rts, because the RTS callback may itself change CTS; a
			// character already sent that way leaves XBRE set and is not sent twice.
			if (v && t->CTS)
			{
				if (t->XSRE && !t->XBRE && !t->BRK)
					initiate_transmit(t);
				else if (t->BRKON)
					set_brk(t, 1);
			}
			break;
		case 17:
			t->BRKON = unsigned(v);
			if (v)
			{
				// If the transmitter is still busy or the line is not ready, only BRKON is kept,
				// and the break starts later.
				if (t->XSRE && t->XBRE && t->RTS && t->CTS)
					set_brk(t, 1);
			}
			else if (t->BRK)
			{
				t->BRK = 0;
				if (t->CTS && !t->XBRE)
					initiate_transmit(t);
				else if (!t->RTSON && t->RTS)
					set_rts(t, 0);
			}
			break;
		case 18:
			t->RIENB = unsigned(v);
			// Writing either level acknowledges the character, so re-enabling also discards a
			// pending one.
			t->RBRL = 0;
			field_interrupts(t);
			break;
		case 19:
			t->XBIENB = unsigned(v);
			field_interrupts(t);
			break;
		case 20:
			t->TIENB = unsigned(v);
			t->TIMELP = t->TIMERR = 0;
			field_interrupts(t);
			break;
		case 21:
			t->DSCENB = unsigned(v);
			t->DSCH = 0;
			field_interrupts(t);
			break;
		case 31:
			tms9902_reset(device);
			break;
		default:
			break;   // 15 test mode, 22-30 unused
	}
}

void tms9902_receive_byte(running_device *device, int data)
{
	tms9902_state *t = get_token(device);
	// The new character replaces an unread one; RBRL is then already set, so only the overrun is
	// noted and INT is not evaluated again.
	t->RBR = unsigned(data) & 0xff;
	if (t->RBRL)
	{
		t->ROVER = 1;
		return;
	}
	t->RBRL = 1;
	field_interrupts(t);
}

void tms9902_set_cts(running_device *device, int state)
{
	tms9902_state *t = get_token(device);
	const unsigned level = state != 0;
	if (level == t->CTS)
		return;
	t->CTS = level;
	// Both edges count as a change of the modem lines.
	t->DSCH = 1;
	field_interrupts(t);
	// A rise of CTS releases whatever was held back: a waiting character first, otherwise a
	// requested break.
	if (t->CTS && t->XSRE && t->RTS)
	{
		if (!t->XBRE && !t->BRK)
			initiate_transmit(t);
		else if (t->BRKON)
			set_brk(t, 1);
	}
}

void tms9902_set_dsr(running_device *device, int state)
{
	tms9902_state *t = get_token(device);
	const unsigned level = state != 0;
	if (level == t->DSR)
		return;
	t->DSR = level;
	t->DSCH = 1;
	field_interrupts(t);
}

void tms9902_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(tms9902_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(tms9902_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(tms9902_reset); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(tms9902_stop); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TMS9902"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TMS9902"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/tms9902.cpp"); break;
	}
}
