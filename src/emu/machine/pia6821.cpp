// pia6821.cpp - the MC6821 PIA.
#include "pia6821.h"

#include "chipsave.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// One side: port, control register, C1 and C2.
struct side_t
{
	devcb_resolved_read8      in_port;
	devcb_resolved_read_line  in_c1, in_c2;
	devcb_resolved_write8     out_port;
	devcb_resolved_write_line out_c2, irq;

	// ctl holds only bits 0-5; the two interrupt flags are kept apart and merged in when the
	// control register is read.
	uint8_t out, ddr, ctl;
	uint8_t in;          // pushed input
	uint8_t in_pushed, warned;
	uint8_t irq1, irq2;  // flags
	uint8_t c1, c2;      // last input levels
	uint8_t c2_out;      // C2 output level
	uint8_t c2_changed;
	uint8_t irq_out;     // the last IRQ output level
};

// Index 0 is port A and index 1 port B; the few differences between them are tested by that index.
struct pia6821_t
{
	side_t side[2];
	running_device *device;
};

pia6821_t *get_token(running_device *device) { return chip_token<pia6821_t>(device); }

// Bit 5 decides what bits 4 and 3 mean: for an input they are the edge and the interrupt enable,
// for an output they choose its mode or level.
bool c2_output(const side_t *s) { return (s->ctl & 0x20) != 0; }
bool c1_rising(const side_t *s) { return (s->ctl & 0x02) != 0; }
bool c2_rising(const side_t *s) { return (s->ctl & 0x10) != 0; }
// C2 as a handshake (100) or pulse (101) output.
bool c2_strobe(const side_t *s) { return (s->ctl & 0x30) == 0x20; }

void update_irq(side_t *s)
{
	// Has to be called after every change of a flag or of ctl. The C2 flag counts only while C2 is
	// an input, as bit 3 is no enable otherwise.
	const uint8_t level = uint8_t((s->irq1 && (s->ctl & 0x01)) || (s->irq2 && !c2_output(s) && (s->ctl & 0x08)));
	// The callback runs only on a change, so repeated flags do not send repeated levels.
	if (level != s->irq_out)
	{
		s->irq_out = level;
		devcb_call_write_line(&s->irq, level);
	}
}

void set_c2_out(side_t *s, uint8_t level)
{
	if (level != s->c2_out)
	{
		s->c2_out = level;
		s->c2_changed = 1;
		devcb_call_write_line(&s->out_c2, level);
	}
}

// A handshake starts on a port A read or a port B write.
void c2_handshake(side_t *s)
{
	if (!c2_strobe(s))
		return;
	set_c2_out(s, 0);
	// Low and high are sent within the same call, with no emulated time between them, so the
	// receiver sees two callbacks in a row.
	if (s->ctl & 0x08)   // pulse: back high after the cycle
		set_c2_out(s, 1);
}

uint8_t port_input(pia6821_t *p, int n)
{
	side_t *s = &p->side[n];
	// A connected read routine comes first, then the last pushed value, then 0 with a single
	// warning.
	if (s->in_port.read != nullptr)
		return devcb_call_read8(&s->in_port, 0);
	if (s->in_pushed)
		return s->in;
	// No warning is given when every pin is an output, because the input then has no effect.
	if (!s->warned && s->ddr != 0xff)
	{
		s->warned = 1;
		logerror("PIA '%s': no port %c read handler, its inputs read 0\n", dynstr_text(&p->device->tag), 'A' + n);
	}
	return 0;
}

uint8_t output_value(const side_t *s, int n)
{
	// port A pins are pulled up, port B inputs are high impedance
	return n == 0 ? uint8_t((s->out & s->ddr) | ~s->ddr) : uint8_t(s->out & s->ddr);
}

void send_output(side_t *s, int n)
{
	devcb_call_write8(&s->out_port, 0, output_value(s, n));
}

uint8_t read_reg(pia6821_t *p, int reg)
{
	side_t *s = &p->side[reg >> 1];
	const int n = reg >> 1;
	// Reading the control register shows the flags without clearing them.
	if (reg & 1)
		return uint8_t((s->ctl & 0x3f) | (s->irq1 << 7) | (s->irq2 << 6));
	// Bit 2 of the control register chooses between the direction register and the port at the
	// same address.
	if (!(s->ctl & 0x04))
		return s->ddr;
	uint8_t data;
	if (n == 0)
		data = uint8_t((s->out & s->ddr) | (port_input(p, 0) & ~s->ddr));
	else
		data = uint8_t((s->out & s->ddr) | ((s->ddr == 0xff ? 0 : port_input(p, 1)) & ~s->ddr));
	// Cleared after the port has been read, so an edge raised from inside the read routine is
	// cleared as well.
	s->irq1 = s->irq2 = 0;
	update_irq(s);
	if (n == 0)
		c2_handshake(s);
	return data;
}

void write_reg(pia6821_t *p, int reg, uint8_t data)
{
	const int n = reg >> 1;
	side_t *s = &p->side[n];
	if (reg & 1)
	{
		// The top two bits are dropped, so software cannot set or clear the flags by writing here.
		s->ctl = data & 0x3f;
		if (c2_output(s))
		{
			// With bit 4 set, C2 follows bit 3: 0x30 drives it low and 0x38 high. The strobe modes
			// start from the idle high level.
			if (s->ctl & 0x10)
				set_c2_out(s, (s->ctl >> 3) & 1);
			else
				set_c2_out(s, 1);
		}
		// A flag that was already waiting raises the interrupt as soon as its enable bit is set.
		update_irq(s);
		return;
	}
	if (!(s->ctl & 0x04))
	{
		// Writing the same direction again sends nothing.
		if (s->ddr != data)
		{
			s->ddr = data;
			send_output(s, n);
		}
		return;
	}
	s->out = data;
	// With all pins as inputs the value is only latched; it goes out when the direction register
	// changes.
	if (s->ddr != 0)
		send_output(s, n);
	// The strobe follows the data, so a receiver acting on C2 already has the new value.
	if (n == 1)
		c2_handshake(s);
}

void c1_w(running_device *device, int n, int level)
{
	side_t *s = &get_token(device)->side[n];
	const uint8_t l = level != 0;
	if (l == s->c1)
		return;
	s->c1 = l;
	// After a change the new level itself tells the edge: 1 is a rising edge, 0 a falling one.
	if (l != uint8_t(c1_rising(s)))
		return;
	// The flag is set even with the interrupt disabled, so it can be polled.
	s->irq1 = 1;
	update_irq(s);
	// the active edge ends a handshake
	if (c2_strobe(s) && !(s->ctl & 0x08))
		set_c2_out(s, 1);
}

void c2_w(running_device *device, int n, int level)
{
	side_t *s = &get_token(device)->side[n];
	const uint8_t l = level != 0;
	if (l == s->c2)
		return;
	// The level is followed even while C2 is an output, so a later switch to input starts from the
	// real line state.
	s->c2 = l;
	if (c2_output(s) || l != uint8_t(c2_rising(s)))
		return;
	s->irq2 = 1;
	update_irq(s);
}

void push_input(running_device *device, int n, uint8_t data)
{
	side_t *s = &get_token(device)->side[n];
	// A read routine would always win over the pushed value, so using both is treated as a fatal
	// setup error.
	if (s->in_port.read != nullptr)
		fatal_error("pia_set_input_%c() called when in_%c_func implemented\n", 'a' + n, 'a' + n);
	s->in = data;
	s->in_pushed = 1;
}

void pia6821_start(running_device *device)
{
	pia6821_t *p = get_token(device);
	p->device = device;
	if (const pia6821_interface *intf = chip_config<pia6821_interface>(device))
	{
		devcb_resolve_read8(&p->side[0].in_port, &intf->in_a_func, device);
		devcb_resolve_read8(&p->side[1].in_port, &intf->in_b_func, device);
		devcb_resolve_read_line(&p->side[0].in_c1, &intf->in_ca1_func, device);
		devcb_resolve_read_line(&p->side[1].in_c1, &intf->in_cb1_func, device);
		devcb_resolve_read_line(&p->side[0].in_c2, &intf->in_ca2_func, device);
		devcb_resolve_read_line(&p->side[1].in_c2, &intf->in_cb2_func, device);
		devcb_resolve_write8(&p->side[0].out_port, &intf->out_a_func, device);
		devcb_resolve_write8(&p->side[1].out_port, &intf->out_b_func, device);
		devcb_resolve_write_line(&p->side[0].out_c2, &intf->out_ca2_func, device);
		devcb_resolve_write_line(&p->side[1].out_c2, &intf->out_cb2_func, device);
		devcb_resolve_write_line(&p->side[0].irq, &intf->irq_a_func, device);
		devcb_resolve_write_line(&p->side[1].irq, &intf->irq_b_func, device);
	}
	// Both sides save the same fields under their index. The warned mark is left out, as it only
	// limits logging.
	for (int n = 0; n < 2; n++)
	{
		side_t *s = &p->side[n];
		const char *module = "pia6821";
		CHIP_SAVE(device, module, n, s->out);
		CHIP_SAVE(device, module, n, s->ddr);
		CHIP_SAVE(device, module, n, s->ctl);
		CHIP_SAVE(device, module, n, s->in);
		CHIP_SAVE(device, module, n, s->in_pushed);
		CHIP_SAVE(device, module, n, s->irq1);
		CHIP_SAVE(device, module, n, s->irq2);
		CHIP_SAVE(device, module, n, s->c1);
		CHIP_SAVE(device, module, n, s->c2);
		CHIP_SAVE(device, module, n, s->c2_out);
		CHIP_SAVE(device, module, n, s->c2_changed);
		CHIP_SAVE(device, module, n, s->irq_out);
	}
}

void pia6821_reset(running_device *device)
{
	pia6821_t *p = get_token(device);
	for (side_t &s : p->side)
	{
		// The cleared registers are not sent to the output callbacks, and a pushed input value
		// survives the reset.
		s.out = s.ddr = s.ctl = 0;
		s.irq1 = s.irq2 = 0;
		s.c1 = s.c2 = 1;
		s.c2_out = 1;
		s.c2_changed = 0;
		// connected control-line inputs start at their current level
		if (s.in_c1.read != nullptr) s.c1 = uint8_t(devcb_call_read_line(&s.in_c1) != 0);
		if (s.in_c2.read != nullptr) s.c2 = uint8_t(devcb_call_read_line(&s.in_c2) != 0);
		// The IRQ callback hears of the reset only if the line was asserted.
		if (s.irq_out)
		{
			s.irq_out = 0;
			devcb_call_write_line(&s.irq, 0);
		}
	}
}

// Register of the alternate order: port A, port B, CRA, CRB.
const uint8_t alt_reg[4] = { 0, 2, 1, 3 };

} // anonymous namespace

uint8_t pia6821_r(running_device *device, uint32_t offset) { return read_reg(get_token(device), offset & 3); }
void pia6821_w(running_device *device, uint32_t offset, uint8_t data) { write_reg(get_token(device), offset & 3, data); }
// In this order offset 1 is port B and offset 2 is port A's control register.
uint8_t pia6821_alt_r(running_device *device, uint32_t offset) { return read_reg(get_token(device), alt_reg[offset & 3]); }
void pia6821_alt_w(running_device *device, uint32_t offset, uint8_t data)
{
	write_reg(get_token(device), alt_reg[offset & 3], data);
}

// The forms with an offset look only at bit 0, whereas the int forms take any non-zero level as
// high: a level of 2 is low here and high there.
void pia6821_ca1_w(running_device *device, uint32_t, uint8_t level) { c1_w(device, 0, level & 1); }
void pia6821_cb1_w(running_device *device, uint32_t, uint8_t level) { c1_w(device, 1, level & 1); }
void pia6821_ca2_w(running_device *device, uint32_t, uint8_t level) { c2_w(device, 0, level & 1); }
void pia6821_cb2_w(running_device *device, uint32_t, uint8_t level) { c2_w(device, 1, level & 1); }
void pia6821_ca1_w(running_device *device, int level) { c1_w(device, 0, level); }
void pia6821_cb1_w(running_device *device, int level) { c1_w(device, 1, level); }
void pia6821_ca2_w(running_device *device, int level) { c2_w(device, 0, level); }
void pia6821_cb2_w(running_device *device, int level) { c2_w(device, 1, level); }

void pia6821_porta_w(running_device *device, uint32_t, uint8_t data) { push_input(device, 0, data); }
void pia6821_porta_w(running_device *device, uint8_t data) { push_input(device, 0, data); }
// Undriven bits are given in z_mask and read as 1: data 0x0F with z_mask 0xF0 pushes 0xFF.
void pia6821_set_input_a(running_device *device, uint8_t data, uint8_t z_mask) { push_input(device, 0, data | z_mask); }
void pia6821_set_input_b(running_device *device, uint8_t data) { push_input(device, 1, data); }
void pia_set_input_b(running_device *device, uint8_t data, uint8_t z_mask) { push_input(device, 1, data | z_mask); }

uint8_t pia6821_get_output_b(running_device *device)
{
	const side_t *s = &get_token(device)->side[1];
	return s->out & s->ddr;
}

// Gives the value a port A read would see, but clears no flags and starts no handshake, so other
// devices can look without disturbing the CPU's side.
uint8_t pia6821_get_port_a_value(running_device *device)
{
	pia6821_t *p = get_token(device);
	const side_t *s = &p->side[0];
	return uint8_t((s->out & s->ddr) | (s->ddr == 0xff ? 0 : port_input(p, 0) & ~s->ddr));
}

uint8_t pia6821_get_port_b_z_mask(running_device *device) { return uint8_t(~get_token(device)->side[1].ddr); }

int pia6821_get_output_ca2(running_device *device)
{
	side_t *s = &get_token(device)->side[0];
	s->c2_changed = 0;
	// As an input CA2 reports 1, whatever level was last driven; the CB2 routine returns the last
	// driven level in either mode.
	return c2_output(s) ? s->c2_out : 1;
}

int pia6821_get_output_cb2(running_device *device)
{
	side_t *s = &get_token(device)->side[1];
	s->c2_changed = 0;
	return s->c2_out;
}

// Returns the level last sent to the callback, with the enables already applied, not the raw
// flags.
int pia6821_get_irq_a(running_device *device) { return get_token(device)->side[0].irq_out; }
int pia6821_get_irq_b(running_device *device) { return get_token(device)->side[1].irq_out; }

void pia6821_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pia6821_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pia6821_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(pia6821_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6821 PIA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6821 PIA"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/pia6821.cpp"); break;
	}
}
