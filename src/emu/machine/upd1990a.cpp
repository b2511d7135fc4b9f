// upd1990a.cpp - the uPD1990AC serial clock/calendar.
#include "upd1990a.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

enum { MODE_HOLD = 0, MODE_SHIFT, MODE_TIME_SET, MODE_TIME_READ, MODE_TP_64HZ, MODE_TP_256HZ, MODE_TP_2048HZ, MODE_TEST };
enum { T_SECOND = 0, T_MINUTE, T_HOUR, T_DAY, T_WEEKDAY_MONTH };

struct upd1990a_t
{
	devcb_resolved_write_line out_data;
	devcb_resolved_write_line out_tp;
	emu_timer *               clock_timer;   // half periods of the 1 Hz output
	emu_timer *               tp_timer;      // half periods of TP
	// saved
	uint8_t time[5];       // seconds, minutes, hours, day (BCD); weekday | month << 4
	uint8_t shift[5];      // the shift register, bit 0 of byte 0 first
	uint8_t cs, oe, c, data_in, clk, stb;
	uint8_t mode;
	uint8_t one_hz;        // the 1 Hz square wave
	uint8_t tp;
	uint8_t data_out;
};

upd1990a_t *get_token(running_device *device) { return chip_token<upd1990a_t>(device); }

uint8_t bcd_increment(uint8_t v) { return (v & 0x0f) == 9 ? uint8_t((v & 0xf0) + 0x10) : uint8_t(v + 1); }
uint8_t to_bcd(int v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

int days_in_month(int month)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

void advance_second(upd1990a_t *c)
{
	uint8_t *t = c->time;
	t[T_SECOND] = bcd_increment(t[T_SECOND]);
	if (t[T_SECOND] < 0x60)
		return;
	t[T_SECOND] = 0;
	t[T_MINUTE] = bcd_increment(t[T_MINUTE]);
	if (t[T_MINUTE] < 0x60)
		return;
	t[T_MINUTE] = 0;
	t[T_HOUR] = bcd_increment(t[T_HOUR]);
	if (t[T_HOUR] < 0x24)
		return;
	t[T_HOUR] = 0;
	const int weekday = ((t[T_WEEKDAY_MONTH] & 0x0f) + 1) % 7;
	int month = t[T_WEEKDAY_MONTH] >> 4;
	const int day = (t[T_DAY] >> 4) * 10 + (t[T_DAY] & 0x0f);
	if (day >= days_in_month(month))
	{
		t[T_DAY] = 0x01;
		month = month >= 12 ? 1 : month + 1;
	}
	else
		t[T_DAY] = bcd_increment(t[T_DAY]);
	t[T_WEEKDAY_MONTH] = uint8_t(weekday | (month << 4));
}

void update_data_out(upd1990a_t *c)
{
	uint8_t level;
	switch (c->mode)
	{
		case MODE_SHIFT:
		case MODE_TIME_SET: level = c->shift[0] & 1; break;
		default:            level = c->one_hz; break;
	}
	if (!c->oe)
		level = 0;
	if (level != c->data_out)
	{
		c->data_out = level;
		devcb_call_write_line(&c->out_data, level);
	}
}

void set_tp(upd1990a_t *c, uint8_t level)
{
	if (level != c->tp)
	{
		c->tp = level;
		devcb_call_write_line(&c->out_tp, level);
	}
}

void clock_tick(running_machine *, void *ptr, int32_t)
{
	upd1990a_t *c = static_cast<upd1990a_t *>(ptr);
	c->one_hz ^= 1;
	if (c->one_hz == 0)
		advance_second(c);
	update_data_out(c);
}

void tp_tick(running_machine *, void *ptr, int32_t)
{
	upd1990a_t *c = static_cast<upd1990a_t *>(ptr);
	set_tp(c, c->tp ^ 1);
}

void start_tp(upd1990a_t *c, int hz)
{
	const attotime half = attotime_make(0, ATTOSECONDS_PER_SECOND / (2 * hz));
	timer_arm(c->tp_timer, half, 0, half);
}

void run_command(upd1990a_t *c)
{
	c->mode = c->c;
	switch (c->mode)
	{
		case MODE_TIME_SET:
			std::memcpy(c->time, c->shift, sizeof(c->time));
			break;
		case MODE_TIME_READ:
			std::memcpy(c->shift, c->time, sizeof(c->shift));
			break;
		case MODE_TP_64HZ:   start_tp(c, 64); break;
		case MODE_TP_256HZ:  start_tp(c, 256); break;
		case MODE_TP_2048HZ: start_tp(c, 2048); break;
		default: break;
	}
	update_data_out(c);
}

void shift_register(upd1990a_t *c)
{
	for (int i = 0; i < 5; i++)
	{
		const uint8_t in = i < 4 ? (c->shift[i + 1] & 1) : c->data_in;
		c->shift[i] = uint8_t((c->shift[i] >> 1) | (in << 7));
	}
	update_data_out(c);
}

void upd1990a_start(running_device *device)
{
	upd1990a_t *c = get_token(device);
	if (const upd1990a_interface *intf = chip_config<upd1990a_interface>(device))
	{
		devcb_resolve_write_line(&c->out_data, &intf->out_data_func, device);
		devcb_resolve_write_line(&c->out_tp, &intf->out_tp_func, device);
	}

	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	c->time[T_SECOND] = to_bcd(t.second);
	c->time[T_MINUTE] = to_bcd(t.minute);
	c->time[T_HOUR] = to_bcd(t.hour);
	c->time[T_DAY] = to_bcd(t.mday);
	c->time[T_WEEKDAY_MONTH] = uint8_t((t.weekday % 7) | ((t.month + 1) << 4));

	c->clock_timer = timer_alloc(device->machine, clock_tick, c, __FILE__, __LINE__, "upd1990a_clock_tick");
	const attotime half = attotime_make(0, ATTOSECONDS_PER_SECOND / 2);
	timer_arm(c->clock_timer, half, 0, half);
	c->tp_timer = timer_alloc(device->machine, tp_tick, c, __FILE__, __LINE__, "upd1990a_tp_tick");

	const char *module = "upd1990a";
	CHIP_SAVE(device, module, 0, c->time);
	CHIP_SAVE(device, module, 0, c->shift);
	CHIP_SAVE(device, module, 0, c->cs);
	CHIP_SAVE(device, module, 0, c->oe);
	CHIP_SAVE(device, module, 0, c->c);
	CHIP_SAVE(device, module, 0, c->data_in);
	CHIP_SAVE(device, module, 0, c->clk);
	CHIP_SAVE(device, module, 0, c->stb);
	CHIP_SAVE(device, module, 0, c->mode);
	CHIP_SAVE(device, module, 0, c->one_hz);
	CHIP_SAVE(device, module, 0, c->tp);
	CHIP_SAVE(device, module, 0, c->data_out);
}

void set_command_bit(running_device *device, int bit, int level)
{
	upd1990a_t *c = get_token(device);
	c->c = uint8_t((c->c & ~(1 << bit)) | ((level ? 1 : 0) << bit));
}

} // anonymous namespace

void upd1990a_cs_w(running_device *device, int level) { get_token(device)->cs = level ? 1 : 0; }

void upd1990a_oe_w(running_device *device, int level)
{
	upd1990a_t *c = get_token(device);
	c->oe = level ? 1 : 0;
	update_data_out(c);
}

void upd1990a_c0_w(running_device *device, int level) { set_command_bit(device, 0, level); }
void upd1990a_c1_w(running_device *device, int level) { set_command_bit(device, 1, level); }
void upd1990a_c2_w(running_device *device, int level) { set_command_bit(device, 2, level); }
void upd1990a_data_in_w(running_device *device, int level) { get_token(device)->data_in = level ? 1 : 0; }

void upd1990a_clk_w(running_device *device, int level)
{
	upd1990a_t *c = get_token(device);
	const uint8_t l = level ? 1 : 0;
	if (l && !c->clk && c->cs && c->mode == MODE_SHIFT)
		shift_register(c);
	c->clk = l;
}

void upd1990a_stb_w(running_device *device, int level)
{
	upd1990a_t *c = get_token(device);
	const uint8_t l = level ? 1 : 0;
	if (l && !c->stb && c->cs)
		run_command(c);
	c->stb = l;
}

int upd1990a_data_out_r(running_device *device) { return get_token(device)->data_out; }
int upd1990a_tp_r(running_device *device) { return get_token(device)->tp; }

void upd1990a_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(upd1990a_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(upd1990a_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "NEC uPD1990AC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "NEC RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/upd1990a.cpp"); break;
	}
}
