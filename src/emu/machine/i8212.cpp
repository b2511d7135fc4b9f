// i8212.cpp - the Intel 8212 eight-bit input/output latch.
#include "i8212.h"

#include "chipsave.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// data is the latch between the two sides. In input mode a falling strobe fills it from in_di and
// raises INT, and i8212_r lowers INT again as it hands the byte over. i8212_w fills it from the
// bus side and passes the byte straight to out_do.
struct i8212_t
{
	devcb_resolved_write_line out_int;
	devcb_resolved_read8      in_di;
	devcb_resolved_write8     out_do;
	int                       mode;
	uint8_t                   data;
	uint8_t                   stb;
	uint8_t                   irq;
};

i8212_t *get_token(running_device *device) { return chip_token<i8212_t>(device); }

void set_int(running_device *device, i8212_t *t, int state)
{
	logerror("I8212 '%s' INT: %u\n", dynstr_text(&device->tag), unsigned(state));
	t->irq = uint8_t(state);
	devcb_call_write_line(&t->out_int, state);
}

void i8212_start(running_device *device)
{
	i8212_t *t = get_token(device);
	if (const i8212_interface *intf = chip_config<i8212_interface>(device))
	{
		devcb_resolve_write_line(&t->out_int, &intf->out_int_func, device);
		devcb_resolve_read8(&t->in_di, &intf->in_di_func, device);
		devcb_resolve_write8(&t->out_do, &intf->out_do_func, device);
		t->mode = intf->mode;
	}
	CHIP_SAVE(device, "i8212", 0, t->data);
	CHIP_SAVE(device, "i8212", 0, t->stb);
	CHIP_SAVE(device, "i8212", 0, t->irq);
}

void i8212_reset(running_device *device)
{
	i8212_t *t = get_token(device);
	t->data = 0;
	// The strobe history is cleared too: if the line is high across a reset, its next fall is not
	// seen as an edge until it has been raised again.
	t->stb = 0;
	t->irq = 0;
}

} // anonymous namespace

uint8_t i8212_r(running_device *device, uint32_t)
{
	i8212_t *t = get_token(device);
	// Reading is the acknowledge, so INT is driven to 0 on each read, even when it was not raised.
	set_int(device, t, 0);
	return t->data;
}

void i8212_w(running_device *device, uint32_t, uint8_t data)
{
	i8212_t *t = get_token(device);
	t->data = data;
	devcb_call_write8(&t->out_do, 0, data);
}

void i8212_stb_w(running_device *device, int state)
{
	i8212_t *t = get_token(device);
	logerror("I8212 '%s' STB: %u\n", dynstr_text(&device->tag), unsigned(state));
	// Worked out before stb is overwritten. Calls with 1, 1, 0, 0 latch once, at the third.
	const bool falling = t->stb && !state;
	t->stb = state ? 1 : 0;
	if (t->mode == I8212_MODE_INPUT && falling)
	{
		// The byte is latched before INT goes up, so a handler that reads at once gets the new
		// one. Outside input mode the strobe level is only recorded.
		t->data = devcb_call_read8(&t->in_di, 0);
		set_int(device, t, 1);
	}
}

void i8212_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8212_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8212_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i8212_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8212"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel 8212"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/i8212.cpp"); break;
	}
}
