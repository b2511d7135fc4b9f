// adc0808.cpp - the National Semiconductor ADC0809 converter.
#include "emu/machine/adc0808.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cmath>
#include <cstring>

namespace {

// Models a converter that turns one of several analog channels into an 8-bit code after a delay. A
// rising ALE copies the driven address into the channel, the end of a START pulse arms a one-shot
// timer, and conversion_tick then asks the interface for the voltages, stores the code and raises
// EOC. The pin functions and the timer work together through the device's state block alone. ALE
// and START act on edges, so callers have to report both levels of each line.
constexpr int CONVERSION_CLOCKS = 64;

struct adc0809_state
{
	devcb_resolved_write_line  out_eoc;
	const adc0809_interface *  intf;
	emu_timer *                conversion_timer;
	attotime                   conversion_time;
	int32_t                    address;    // ADD A-C as driven
	int32_t                    channel;    // as latched by ALE
	int32_t                    ale;
	int32_t                    start;
	int32_t                    eoc;
	uint8_t                    data;
};

adc0809_state *get_safe_token(running_device *device)
{
	return static_cast<adc0809_state *>(device->token);
}

void set_eoc(adc0809_state *s, int level)
{
	// Only changes reach the callback. adc0809_start sets eoc to 1 directly, so the first reset
	// sends nothing.
	if (s->eoc != level)
	{
		s->eoc = level;
		devcb_call_write_line(&s->out_eoc, level);
	}
}

void conversion_tick(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	adc0809_state *s = get_safe_token(device);
	const adc0809_interface *intf = s->intf;
	const double pos = intf && intf->vref_pos ? intf->vref_pos(device) : 5.0;
	const double neg = intf && intf->vref_neg ? intf->vref_neg(device) : 0.0;
	const double vin = intf && intf->input ? intf->input(device, s->channel) : 0.0;
	// The code is stored before EOC rises, so a callback that reads the data at once gets the new
	// result.
	s->data = adc0809_code(vin, neg, pos);
	set_eoc(s, 1);
}

void adc0809_start(running_device *device)
{
	adc0809_state *s = get_safe_token(device);
	s->intf = static_cast<const adc0809_interface *>(device->baseconfig->static_config);
	if (s->intf != nullptr)
		devcb_resolve_write_line(&s->out_eoc, &s->intf->out_eoc_func, device);
	const uint32_t clock = device->clock != 0 ? device->clock : 640000;
	// At 640000 Hz a clock lasts 1.5625 us, and 64 of them make 100 us. The seconds part is fixed
	// at 0, so the product has to stay below one second, which takes a clock above 64 Hz.
	s->conversion_time = attotime_make(0, attoseconds_t(ATTOSECONDS_PER_SECOND / clock) * CONVERSION_CLOCKS);
	s->conversion_timer = timer_alloc(device->machine, conversion_tick, device, __FILE__, __LINE__,
	                                  "adc0809_conversion_tick");
	s->eoc = 1;

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "adc0809->address", &s->address, 4 }, { "adc0809->channel", &s->channel, 4 },
		{ "adc0809->ale", &s->ale, 4 },         { "adc0809->start", &s->start, 4 },
		{ "adc0809->eoc", &s->eoc, 4 },         { "adc0809->data", &s->data, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
}

void adc0809_reset(running_device *device)
{
	adc0809_state *s = get_safe_token(device);
	// Drops a conversion under way; address, channel and ale keep their values.
	timer_set_enabled(s->conversion_timer, 0);
	s->data = 0;
	s->start = 0;
	set_eoc(s, 1);
}

} // anonymous namespace

uint8_t adc0809_code(double vin, double vref_neg, double vref_pos)
{
	const double span = vref_pos - vref_neg;
	// The negated test also catches NaN, besides equal or swapped references.
	if (!(span > 0.0))
		return 0;
	// Adding 0.5 before floor rounds to the nearest code: 2.5 V between 0 and 5 V gives 127.5 +
	// 0.5, so 128.
	const double code = std::floor(255.0 * (vin - vref_neg) / span + 0.5);
	if (!(code > 0.0))
		return 0;
	// The clamp comes before the cast, as converting a double that does not fit the integer type
	// is undefined.
	return code >= 255.0 ? 255 : uint8_t(code);
}

void adc0809_address_w(running_device *device, uint32_t, uint8_t data)
{
	get_safe_token(device)->address = data & 7;
}

void adc0809_ale_w(running_device *device, int state)
{
	adc0809_state *s = get_safe_token(device);
	state = state ? 1 : 0;
	// Only the step from 0 to 1 latches, so address changes while ALE stays high do not move the
	// channel.
	if (state && !s->ale)
		s->channel = s->address;
	s->ale = state;
}

void adc0809_start_w(running_device *device, int state)
{
	adc0809_state *s = get_safe_token(device);
	state = state ? 1 : 0;
	if (state && !s->start)
	{
		// Without this, the timer of an earlier conversion could raise EOC while START is still
		// high.
		timer_set_enabled(s->conversion_timer, 0);
		set_eoc(s, 0);
	}
	else if (!state && s->start)
		timer_arm_once(s->conversion_timer, s->conversion_time, 0);
	s->start = state;
}

int adc0809_eoc_r(running_device *device)
{
	return get_safe_token(device)->eoc;
}

uint8_t adc0809_data_r(running_device *device, uint32_t)
{
	return get_safe_token(device)->data;
}

void adc0809_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(adc0809_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(adc0809_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(adc0809_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "ADC0809"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "National Semiconductor A/D converters"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/machine/adc0808"); break;
	}
}
