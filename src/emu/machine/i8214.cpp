// i8214.cpp - the Intel 8214 priority interrupt control unit.
#include "i8214.h"

#include "chipsave.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Latches the highest qualifying request as a level and holds it until the status register is
// loaded again. The input writers store their value and then run check, which refreshes ENLG and
// may take one request. Taking a request sets disabled, so later ones wait for i8214_b_w.
struct i8214_t
{
	devcb_resolved_write_line out_int;
	devcb_resolved_write_line out_enlg;
	uint8_t                   r;        // request inputs, active low
	uint8_t                   b;        // current status B0-B2
	uint8_t                   sgs;
	uint8_t                   etlg;
	uint8_t                   inte;
	uint8_t                   disabled; // the interrupt disable flip-flop
	uint8_t                   level;    // the A outputs
	uint8_t                   int_out;
	uint8_t                   enlg;
};

i8214_t *get_token(running_device *device) { return chip_token<i8214_t>(device); }

void set_int(i8214_t *t, int state)
{
	if (t->int_out == state)
		return;
	t->int_out = uint8_t(state);
	devcb_call_write_line(&t->out_int, state);
}

// One active request is enough to drop ENLG: r = 0xfe gives 0 even with ETLG high.
void set_enlg(i8214_t *t)
{
	const uint8_t enlg = (t->etlg && t->r == 0xff) ? 1 : 0;
	if (t->enlg == enlg)
		return;
	t->enlg = enlg;
	devcb_call_write_line(&t->out_enlg, enlg);
}

// ENLG is refreshed before the early return because it follows r and etlg even while no request
// can be taken.
void check(i8214_t *t)
{
	set_enlg(t);
	if (t->disabled || !t->inte || !t->etlg)
		return;
	const uint8_t active = uint8_t(~t->r);
	for (int n = 7; n >= 0; n--)
	{
		if (!(active & (1 << n)))
			continue;
		// Levels are scanned downward, so once one fails this test the lower ones would fail too.
		// With sgs = 1 and b = 5, request 6 is taken and request 5 is not.
		if (t->sgs && n <= t->b)
			return;
		// Level and flip-flop are stored before INT goes out, so a handler that reads i8214_a_r at
		// once gets the new level.
		t->level = uint8_t(n);
		t->disabled = 1;
		set_int(t, 1);
		return;
	}
}

void i8214_start(running_device *device)
{
	i8214_t *t = get_token(device);
	if (const i8214_interface *intf = chip_config<i8214_interface>(device))
	{
		devcb_resolve_write_line(&t->out_int, &intf->out_int_func, device);
		devcb_resolve_write_line(&t->out_enlg, &intf->out_enlg_func, device);
	}
	// The inputs are active low, so a 0 here would mean eight pending requests.
	t->r = 0xff;
	CHIP_SAVE(device, "i8214", 0, t->r);
	CHIP_SAVE(device, "i8214", 0, t->b);
	CHIP_SAVE(device, "i8214", 0, t->sgs);
	CHIP_SAVE(device, "i8214", 0, t->etlg);
	CHIP_SAVE(device, "i8214", 0, t->inte);
	CHIP_SAVE(device, "i8214", 0, t->disabled);
	CHIP_SAVE(device, "i8214", 0, t->level);
	CHIP_SAVE(device, "i8214", 0, t->int_out);
	CHIP_SAVE(device, "i8214", 0, t->enlg);
}

} // anonymous namespace

void i8214_r_w(running_device *device, uint8_t data)
{
	i8214_t *t = get_token(device);
	t->r = data;
	check(t);
}

void i8214_b_w(running_device *device, uint8_t data)
{
	i8214_t *t = get_token(device);
	t->b = data & 7;
	t->sgs = (data >> 3) & 1;
	t->disabled = 0;
	// INT drops before the requests are examined, so one that still qualifies gives a new 0 to 1
	// change; otherwise set_int would see no change and stay silent.
	set_int(t, 0);
	check(t);
}

uint8_t i8214_a_r(running_device *device) { return get_token(device)->level; }

void i8214_etlg_w(running_device *device, int state)
{
	i8214_t *t = get_token(device);
	t->etlg = state ? 1 : 0;
	check(t);
}

void i8214_inte_w(running_device *device, int state)
{
	i8214_t *t = get_token(device);
	t->inte = state ? 1 : 0;
	check(t);
}

// A state without a case leaves info untouched.
void i8214_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8214_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8214_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8214"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel 8214"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/i8214.cpp"); break;
	}
}
