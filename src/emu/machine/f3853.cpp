// f3853.cpp - the 3853 SMI's interrupt vector, control and timer.
#include "f3853.h"

#include "chipsave.h"
#include "emu/timer.h"

#include <cstring>

namespace {

const int F3853_PRESCALE = 31;     // clocks per timer step
const uint8_t F3853_TERMINAL = 0xfe;
const uint8_t F3853_STOP = 0xff;

// The fields above the "saved" mark are set once by f3853_start; those below change through
// register writes, the timer and the external line, and evaluate turns them into a request. The
// running count is not stored anywhere: it exists only as the time at which timer will expire.
struct f3853_t
{
	const f3853_interface *intf;
	running_device *       device;
	emu_timer *            timer;
	attoseconds_t          step;   // one timer step
	// saved
	uint8_t vector_high, vector_low;
	uint8_t control;
	uint8_t timer_load;
	// timer_pending is set by timer_callback whatever control holds, and only a timer load or a
	// reset clears it. A timeout that falls while the timer interrupt is disabled is therefore
	// still requested once control selects the timer.
	uint8_t timer_pending, external_level;
	uint8_t request;
	uint16_t request_vector;
};

f3853_t *get_token(running_device *device) { return chip_token<f3853_t>(device); }

struct step_table
{
	uint8_t steps[256];
	step_table()
	{
		// walking back from the terminal state: k steps before it is k away
		uint8_t v = F3853_TERMINAL;
		uint8_t order[255];
		for (int k = 0; k < 255; k++)
		{
			order[k] = v;
			v = f3853_timer_next(v);
		}
		// order[k] is the state k steps after 0xFE, so 255 - k steps remain until 0xFE comes round
		// again: 0xFD (k = 1) gives 254, 0x7F (k = 254) gives 1, and 0xFE itself a full cycle of
		// 255.
		for (int k = 0; k < 255; k++)
			steps[order[k]] = uint8_t(k == 0 ? 255 : 255 - k);
		// The walk never reaches 0xFF, so its entry must be set apart; arm takes 0 as "stop the
		// timer".
		steps[F3853_STOP] = 0;
	}
};

bool external_enabled(const f3853_t *s) { return (s->control & 3) == 1; }
bool timer_enabled(const f3853_t *s) { return (s->control & 3) == 3; }

void evaluate(f3853_t *s)
{
	uint16_t vector = 0;
	int state = 0;
	// With vector_high 0x12 and vector_low 0x20 the timer's vector is 0x1220 and the external one
	// 0x12A0. The two enables are different values of the same two control bits, so at most one
	// branch can apply.
	if (timer_enabled(s) && s->timer_pending)
	{
		vector = uint16_t((s->vector_high << 8) | (s->vector_low & 0x7f));
		state = 1;
	}
	else if (external_enabled(s) && s->external_level)
	{
		vector = uint16_t((s->vector_high << 8) | s->vector_low | 0x80);
		state = 1;
	}
	s->request = uint8_t(state);
	s->request_vector = vector;
	// The callback runs on every evaluation, even when neither vector nor state has changed, so a
	// receiver must accept repeated calls.
	if (s->intf != nullptr && s->intf->interrupt_request != nullptr)
		s->intf->interrupt_request(s->device, vector, state);
}

void arm(f3853_t *s, int steps)
{
	if (steps == 0)
		timer_set_enabled(s->timer, 0);
	else
		timer_arm_once(s->timer, attotime_make(0, s->step * steps), 0);
}

void timer_callback(running_machine *, void *ptr, int32_t)
{
	f3853_t *s = static_cast<f3853_t *>(ptr);
	s->timer_pending = 1;
	// The counter is at 0xFE now and keeps running, so the next request is one whole cycle of 255
	// steps away.
	arm(s, 255);
	evaluate(s);
}

void f3853_start(running_device *device)
{
	f3853_t *s = get_token(device);
	s->device = device;
	s->intf = chip_config<f3853_interface>(device);
	// At 2 MHz, for example, a step lasts 15.5 microseconds and a full cycle of 255 steps about
	// 3.95 milliseconds.
	s->step = chip_cycle_attos(device->clock != 0 ? device->clock : 1) * F3853_PRESCALE;
	s->timer = timer_alloc(device->machine, timer_callback, s, __FILE__, __LINE__, "f3853_timer_callback");
	const char *module = "f3853";
	CHIP_SAVE(device, module, 0, s->vector_high);
	CHIP_SAVE(device, module, 0, s->vector_low);
	CHIP_SAVE(device, module, 0, s->control);
	CHIP_SAVE(device, module, 0, s->timer_load);
	CHIP_SAVE(device, module, 0, s->timer_pending);
	CHIP_SAVE(device, module, 0, s->external_level);
	CHIP_SAVE(device, module, 0, s->request);
	CHIP_SAVE(device, module, 0, s->request_vector);
}

void f3853_reset(running_device *device)
{
	f3853_t *s = get_token(device);
	// external_level is not touched here: it copies an input driven from outside the chip.
	s->vector_high = s->vector_low = 0;
	s->control = 0;
	s->timer_load = F3853_STOP;
	s->timer_pending = 0;
	s->request = 0;
	s->request_vector = 0;
	timer_set_enabled(s->timer, 0);
}

} // anonymous namespace

uint8_t f3853_timer_next(uint8_t v)
{
	// The new low bit is the inverted parity of bits 7, 5, 4 and 3. 0x7F has three of them set and
	// gives 0xFE; 0xFE has all four set and gives 0xFD; 0xFF shifts into itself, which is why it
	// counts as stopped.
	const uint8_t feedback = uint8_t(~((v >> 7) ^ (v >> 5) ^ (v >> 4) ^ (v >> 3)) & 1);
	return uint8_t((v << 1) | feedback);
}

int f3853_timer_steps(uint8_t value)
{
	static const step_table table;
	return table.steps[value];
}

uint8_t f3853_r(running_device *device, uint32_t offset)
{
	const f3853_t *s = get_token(device);
	// Only the low two bits of the offset are decoded, here and in f3853_w, so offset 5 acts as
	// offset 1.
	switch (offset & 3)
	{
		case 0: return s->vector_high;
		case 1: return s->vector_low;
		default: return 0;
	}
}

void f3853_w(running_device *device, uint32_t offset, uint8_t data)
{
	f3853_t *s = get_token(device);
	switch (offset & 3)
	{
		case 0: s->vector_high = data; break;
		case 1: s->vector_low = data; break;
		case 2: s->control = data; break;
		default:
			// A load both acknowledges the pending timer request and restarts the count, replacing
			// any expiry already armed.
			s->timer_load = data;
			s->timer_pending = 0;
			arm(s, f3853_timer_steps(data));
			break;
	}
	// Evaluating after a vector write too means that a request already active is passed on again
	// with the new vector.
	evaluate(s);
}

void f3853_set_external_interrupt_in_line(running_device *device, int level)
{
	f3853_t *s = get_token(device);
	s->external_level = level != 0;
	evaluate(s);
}

void f3853_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(f3853_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(f3853_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(f3853_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "F3853"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "F8"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/f3853.cpp"); break;
	}
}
