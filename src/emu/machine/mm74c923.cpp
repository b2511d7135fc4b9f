// mm74c923.cpp - the MM74C923 keyboard encoder's scan, bounce mask and
// data-available output.
#include "mm74c923.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

constexpr double SECONDS_PER_FARAD = 1e4;
// scan_tick moves IDLE to BOUNCING and HELD back to IDLE; debounce_tick settles BOUNCING, to HELD
// or back to IDLE.
enum { IDLE = 0, BOUNCING, HELD };

// One encoder's state, shared by two timers: the periodic scan timer finds a key and later sees
// its release, the one-shot debounce timer decides whether the key counts. While phase is not
// IDLE, row and bit name the key being followed and scanning stands still.
struct mm74c923_t
{
	devcb_resolved_read8      in_x[5];
	devcb_resolved_write_line out_da;
	emu_timer *scan_timer, *debounce_timer;
	attotime   scan_period, debounce_time;
	int32_t    row;       // the row being scanned, 0-4
	int32_t    bit;       // the key's bit in that row while bouncing or held
	int32_t    phase;     // IDLE, BOUNCING, HELD
	int32_t    da;
	uint8_t    code;
};

mm74c923_t *get_token(running_device *device) { return chip_token<mm74c923_t>(device); }

attotime seconds(double s)
{
	const seconds_t whole = seconds_t(s);
	return attotime_make(whole, attoseconds_t((s - double(whole)) * double(ATTOSECONDS_PER_SECOND)));
}

// The lowest held key's bit in the row, or -1.
int held_bit(mm74c923_t *p, int row)
{
	// A row with no read routine counts as a row with no key held.
	if (p->in_x[row].read == nullptr)
		return -1;
	const uint8_t keys = devcb_call_read8(&p->in_x[row], 0);
	// Keys are active low and the lowest bit wins: 0xf5 has bits 1 and 3 clear, so the result is
	// 1.
	for (int b = 0; b < 4; b++)
		if (!(keys & (1 << b)))
			return b;
	return -1;
}

bool still_held(mm74c923_t *p)
{
	// Looks at the one key being followed; other keys pressed meanwhile have no effect.
	return p->in_x[p->row].read != nullptr && !(devcb_call_read8(&p->in_x[p->row], 0) & (1 << p->bit));
}

void set_da(mm74c923_t *p, int level)
{
	// The callback runs on changes alone, and da is stored first so that a callback reading it
	// back gets the new level.
	if (p->da != level)
	{
		p->da = level;
		devcb_call_write_line(&p->out_da, level);
	}
}

void scan_tick(running_machine *, void *ptr, int32_t)
{
	mm74c923_t *p = get_token(static_cast<running_device *>(ptr));
	switch (p->phase)
	{
		case IDLE:
		{
			// The step comes before the read, so the first tick after a reset scans row 1 and row
			// 0 comes last.
			p->row = (p->row + 1) % 5;
			const int b = held_bit(p, p->row);
			if (b >= 0)
			{
				p->bit = b;
				p->phase = BOUNCING;
				timer_arm_once(p->debounce_timer, p->debounce_time, 0);
			}
			break;
		}
		case HELD:
			// Release has no bounce time: one scan tick that finds the key up ends the hold. The
			// code stays readable.
			if (!still_held(p))
			{
				p->phase = IDLE;
				set_da(p, 0);
			}
			break;
		default: break;
	}
}

void debounce_tick(running_machine *, void *ptr, int32_t)
{
	mm74c923_t *p = get_token(static_cast<running_device *>(ptr));
	if (p->phase != BOUNCING)
		return;
	// The key is sampled at the two ends of the bounce time, not in between; if it is up now, the
	// press is dropped and no code is latched.
	if (!still_held(p))
	{
		p->phase = IDLE;
		return;
	}
	// Bit 2 in row 2 gives 4 x 2 + 2 = 10; bit 3 in row 4 gives 16 + 3 = 19.
	p->code = uint8_t(p->row < 4 ? 4 * p->bit + p->row : 16 + p->bit);
	p->phase = HELD;
	// Raised after the code is stored, so a callback that reads the code at once gets the new key.
	set_da(p, 1);
}

void mm74c923_start(running_device *device)
{
	mm74c923_t *p = get_token(device);
	const mm74c923_interface *intf = chip_config<mm74c923_interface>(device);
	// These defaults stand when there is no interface or its capacitor value is zero or negative.
	double cap_osc = 1.5e-7, cap_debounce = 1e-6;
	if (intf != nullptr)
	{
		for (int i = 0; i < 5; i++)
			devcb_resolve_read8(&p->in_x[i], &intf->in_x_func[i], device);
		devcb_resolve_write_line(&p->out_da, &intf->out_da_func, device);
		if (intf->cap_osc > 0)
			cap_osc = intf->cap_osc;
		if (intf->cap_debounce > 0)
			cap_debounce = intf->cap_debounce;
	}
	p->scan_period = seconds(SECONDS_PER_FARAD * cap_osc);
	p->debounce_time = seconds(SECONDS_PER_FARAD * cap_debounce);
	p->scan_timer = timer_alloc(device->machine, scan_tick, device, __FILE__, __LINE__, "mm74c923_scan");
	p->debounce_timer = timer_alloc(device->machine, debounce_tick, device, __FILE__, __LINE__, "mm74c923_debounce");
	const char *module = "mm74c923";
	CHIP_SAVE(device, module, 0, p->row);
	CHIP_SAVE(device, module, 0, p->bit);
	CHIP_SAVE(device, module, 0, p->phase);
	CHIP_SAVE(device, module, 0, p->da);
	CHIP_SAVE(device, module, 0, p->code);
	// the row scanned of the five, the held key's bit in it
	state_require_index(device->machine, p->row, 5, "the mm74c923's row");
	state_require_index(device->machine, p->bit, 8, "the mm74c923's bit");
}

void mm74c923_reset(running_device *device)
{
	mm74c923_t *p = get_token(device);
	p->row = 0;
	p->bit = 0;
	p->phase = IDLE;
	p->code = 0;
	set_da(p, 0);
	// Puts off a bounce time still running, which belongs to a key found before the reset.
	timer_arm_once(p->debounce_timer, attotime_never, 0);
	timer_arm(p->scan_timer, p->scan_period, 0, p->scan_period);
}

} // anonymous namespace

uint8_t mm74c923_r(running_device *device, uint32_t)
{
	return get_token(device)->code;
}

int mm74c923_da_r(running_device *device)
{
	return get_token(device)->da;
}

void mm74c923_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mm74c923_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mm74c923_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mm74c923_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MM74C923"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MM74C923"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mm74c923.cpp"); break;
	}
}
