// tpi6525.cpp - the 6525 TPI.
#include "tpi6525.h"

#include "chipsave.h"

#include <cstring>

namespace {

// Models three 8-bit ports whose third port can turn into a five-input interrupt controller. Port
// writes combine data and direction and go out through callbacks. In interrupt mode the port C
// direction register serves as the interrupt mask: input edges are noted in latch, enabled ones
// also enter air, and the IRQ line follows whether air is empty. Reading register 7 takes requests
// out again. The output levels are remembered, so IRQ, CA and CB callbacks run only on a change.
enum : uint8_t { CR_INTERRUPT_MODE = 0x01, CR_PRIORITY = 0x02, CR_I3_RISING = 0x04, CR_I4_RISING = 0x08,
                 CR_CA = 0x10, CR_CA_DRIVEN = 0x20, CR_CB = 0x40, CR_CB_DRIVEN = 0x80 };

struct tpi_t
{
	devcb_resolved_write_line irq, ca_out, cb_out;
	devcb_resolved_read8      in[3];
	devcb_resolved_write8     out[3];

	// saved
	uint8_t port[3], ddr[3];
	uint8_t cr, air, latch;
	uint8_t inputs;    // the last levels of I0-I4
	uint8_t irq_out;
	uint8_t ca, cb;
};

tpi_t *get_token(running_device *device) { return chip_token<tpi_t>(device); }

bool interrupt_mode(const tpi_t *t) { return (t->cr & CR_INTERRUPT_MODE) != 0; }

void update_irq(tpi_t *t)
{
	// The line stays active while at least one request remains, so taking one of several causes no
	// new callback.
	const uint8_t level = t->air != 0;
	if (level != t->irq_out)
	{
		t->irq_out = level;
		devcb_call_write_line(&t->irq, level);
	}
}

void set_line(devcb_resolved_write_line *line, uint8_t *level, int value)
{
	if (*level != value)
	{
		*level = uint8_t(value);
		devcb_call_write_line(line, value);
	}
}

void send(tpi_t *t, int n)
{
	// Input pins are sent as 1: port 0x5A with direction 0x0F goes out as 0xFA.
	devcb_call_write8(&t->out[n], 0, uint8_t((t->port[n] & t->ddr[n]) | ~t->ddr[n]));
}

uint8_t read_port(tpi_t *t, int n)
{
	// Output bits come from the port register and the others from the callback: port 0x5A,
	// direction 0x0F and input 0x3C read as 0x3A.
	return uint8_t((t->port[n] & t->ddr[n]) | (devcb_call_read8(&t->in[n], 0) & ~t->ddr[n]));
}

void input_w(running_device *device, int line, int level)
{
	tpi_t *t = get_token(device);
	const uint8_t bit = uint8_t(1 << line);
	const int old = (t->inputs & bit) != 0;
	// Reduced to 0 or 1 so that the comparisons with the old level and the wanted edge work for
	// any non-zero value.
	level = level != 0;
	if (level)
		t->inputs |= bit;
	else
		t->inputs &= uint8_t(~bit);
	if (old == level)
		return;
	bool rising = false;
	if (line == 3)
		rising = (t->cr & CR_I3_RISING) != 0;
	else if (line == 4)
		rising = (t->cr & CR_I4_RISING) != 0;
	if (level != (rising ? 1 : 0))
		return;
	// The latch records the edge even when it is masked or interrupt mode is off. Requests enter
	// air only here, at the edge, so setting the mask afterwards does not raise an older one.
	t->latch |= bit;
	if (interrupt_mode(t) && (t->ddr[2] & bit))
	{
		t->air |= bit;
		update_irq(t);
	}
}

void tpi_start(running_device *device)
{
	tpi_t *t = get_token(device);
	if (const tpi6525_interface *intf = chip_config<tpi6525_interface>(device))
	{
		devcb_resolve_write_line(&t->irq, &intf->irq_func, device);
		devcb_resolve_write_line(&t->ca_out, &intf->ca_func, device);
		devcb_resolve_write_line(&t->cb_out, &intf->cb_func, device);
		devcb_resolve_read8(&t->in[0], &intf->in_a_func, device);
		devcb_resolve_read8(&t->in[1], &intf->in_b_func, device);
		devcb_resolve_read8(&t->in[2], &intf->in_c_func, device);
		devcb_resolve_write8(&t->out[0], &intf->out_a_func, device);
		devcb_resolve_write8(&t->out[1], &intf->out_b_func, device);
		devcb_resolve_write8(&t->out[2], &intf->out_c_func, device);
	}
	// The inputs start high, so a line first driven low counts as a falling edge, while one first
	// driven high does nothing.
	t->inputs = 0x1f;
	const char *module = "tpi6525";
	// Only register and line state is registered for saving; the callbacks are resolved again at
	// each start.
	CHIP_SAVE(device, module, 0, t->port);
	CHIP_SAVE(device, module, 0, t->ddr);
	CHIP_SAVE(device, module, 0, t->cr);
	CHIP_SAVE(device, module, 0, t->air);
	CHIP_SAVE(device, module, 0, t->latch);
	CHIP_SAVE(device, module, 0, t->inputs);
	CHIP_SAVE(device, module, 0, t->irq_out);
	CHIP_SAVE(device, module, 0, t->ca);
	CHIP_SAVE(device, module, 0, t->cb);
}

void tpi_reset(running_device *device)
{
	tpi_t *t = get_token(device);
	std::memset(t->port, 0, sizeof t->port);
	std::memset(t->ddr, 0, sizeof t->ddr);
	// inputs is not cleared, since it holds outside levels; zeroing it would turn the next high
	// level into a false rising edge.
	t->cr = t->latch = 0;
	t->air = 0;
	update_irq(t);
	set_line(&t->ca_out, &t->ca, 0);
	set_line(&t->cb_out, &t->cb, 0);
}

} // anonymous namespace

uint8_t tpi6525_r(running_device *device, uint32_t offset)
{
	tpi_t *t = get_token(device);
	switch (offset & 7)
	{
		case 0: return read_port(t, 0);
		case 1: return read_port(t, 1);
		case 2:
			// Latch 0x04 with IRQ active and CA high reads as 0x44; bit 5 is the IRQ level
			// inverted.
			if (interrupt_mode(t))
				return uint8_t((t->latch & 0x1f) | (t->irq_out ? 0 : 0x20) | (t->ca << 6) | (t->cb << 7));
			return read_port(t, 2);
		case 3: return t->ddr[0];
		case 4: return t->ddr[1];
		case 5: return t->ddr[2];
		case 6: return t->cr;
		default:
		{
			// Reading acknowledges. Without priority every request is taken at once; with it only
			// the highest line is, so air 0x0A reads 0x08 first and 0x02 next. With nothing
			// pending the result is 0.
			uint8_t taken = t->air;
			if (t->cr & CR_PRIORITY)
				for (uint8_t bit = 0x10; bit; bit >>= 1)
					if (taken & bit)
					{
						taken = bit;
						break;
					}
			t->air &= uint8_t(~taken);
			// Only the bits taken leave the latch, so masked edges stay visible in port C.
			t->latch &= uint8_t(~taken);
			update_irq(t);
			return taken;
		}
	}
}

void tpi6525_w(running_device *device, uint32_t offset, uint8_t data)
{
	tpi_t *t = get_token(device);
	const uint32_t reg = offset & 7;
	switch (reg)
	{
		case 0: case 1:
			t->port[reg] = data;
			send(t, int(reg));
			break;
		case 2:
			t->port[2] = data;
			// In interrupt mode the value is stored but not sent, since the pins then carry
			// interrupt and control signals.
			if (!interrupt_mode(t))
				send(t, 2);
			break;
		case 3: case 4:
			t->ddr[reg - 3] = data;
			send(t, int(reg - 3));
			break;
		case 5:
			t->ddr[2] = data;
			if (!interrupt_mode(t))
				send(t, 2);
			break;
		case 6:
			t->cr = data;
			if (interrupt_mode(t))
			{
				// CA and CB follow their level bit only when the matching driven bit is set: 0x31
				// sets CA, 0x21 clears it, and 0x11 leaves it as it was.
				if (data & CR_CA_DRIVEN)
					set_line(&t->ca_out, &t->ca, (data & CR_CA) ? 1 : 0);
				if (data & CR_CB_DRIVEN)
					set_line(&t->cb_out, &t->cb, (data & CR_CB) ? 1 : 0);
			}
			break;
		default:
			// A write clears every request and latched edge, whatever the data.
			t->air = 0;
			t->latch = 0;
			update_irq(t);
			break;
	}
}

void tpi6525_i0_w(running_device *device, int level) { input_w(device, 0, level); }
void tpi6525_i1_w(running_device *device, int level) { input_w(device, 1, level); }
void tpi6525_i2_w(running_device *device, int level) { input_w(device, 2, level); }
void tpi6525_i3_w(running_device *device, int level) { input_w(device, 3, level); }
void tpi6525_i4_w(running_device *device, int level) { input_w(device, 4, level); }

// A port number outside 0-2 gives the direction of port A instead of reading past the array.
uint8_t tpi6525_get_ddr(running_device *device, int port) { return get_token(device)->ddr[port >= 0 && port < 3 ? port : 0]; }
int tpi6525_get_irq(running_device *device) { return get_token(device)->irq_out; }

void tpi6525_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(tpi_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(tpi_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(tpi_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "tpi6525"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TPI"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/tpi6525.cpp"); break;
	}
}
