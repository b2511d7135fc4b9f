// lmc1992.cpp - the LMC1992 tone, volume and fader control.
//
// A word reaches the chip most significant bit first, one bit a clock pulse
// between enable low and enable high (as the Atari STE's microwire sends
// its 16-bit word): each rising clock shifts the serial register left and
// takes the data line into bit 0. When enable rises, bits 14-15 are the
// chip address (2), bits 11-13 the function and bits 5-10 the value.
#include "drux/audio/lmc1992.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

struct lmc1992_state
{
	int32_t  enable;
	int32_t  data;
	int32_t  clock;
	uint16_t si;
	int32_t  input;
	int32_t  bass;
	int32_t  treble;
	int32_t  volume;
	int32_t  fader_rf;
	int32_t  fader_lf;
	int32_t  fader_rr;
	int32_t  fader_lr;
};

constexpr uint16_t CHIP_ADDRESS = 2;

lmc1992_state *get_safe_token(running_device *device)
{
	return static_cast<lmc1992_state *>(device->token);
}

int32_t *setting_field(lmc1992_state *chip, int function)
{
	int32_t *const fields[8] = { &chip->input,    &chip->bass,     &chip->treble,   &chip->volume,
	                             &chip->fader_rf, &chip->fader_lf, &chip->fader_rr, &chip->fader_lr };
	return fields[function & 7];
}

void lmc1992_start(running_device *device)
{
	lmc1992_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "lmc1992->enable", &chip->enable, 4 },     { "lmc1992->data", &chip->data, 4 },
		{ "lmc1992->clock", &chip->clock, 4 },       { "lmc1992->si", &chip->si, 2 },
		{ "lmc1992->input", &chip->input, 4 },       { "lmc1992->bass", &chip->bass, 4 },
		{ "lmc1992->treble", &chip->treble, 4 },     { "lmc1992->volume", &chip->volume, 4 },
		{ "lmc1992->fader_rf", &chip->fader_rf, 4 }, { "lmc1992->fader_lf", &chip->fader_lf, 4 },
		{ "lmc1992->fader_rr", &chip->fader_rr, 4 }, { "lmc1992->fader_lr", &chip->fader_lr, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "LMC1992", tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
}

} // anonymous namespace

void lmc1992_data_w(running_device *device, int state)
{
	get_safe_token(device)->data = state;
}

void lmc1992_clock_w(running_device *device, int state)
{
	lmc1992_state *chip = get_safe_token(device);
	if (chip->clock == 0 && state == 1 && chip->enable == 0)
		chip->si = uint16_t((chip->si << 1) | (chip->data ? 1 : 0));
	chip->clock = state;
}

void lmc1992_enable_w(running_device *device, int state)
{
	lmc1992_state *chip = get_safe_token(device);
	if (chip->enable == 0 && state == 1 && (chip->si >> 14) == CHIP_ADDRESS)
		*setting_field(chip, (chip->si >> 11) & 7) = (chip->si >> 5) & 0x3f;
	chip->enable = state;
}

int lmc1992_setting_value(running_device *device, lmc1992_setting setting)
{
	return *setting_field(get_safe_token(device), setting);
}

void lmc1992_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(lmc1992_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(lmc1992_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "LMC1992"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "LMC1992"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/audio/lmc1992"); break;
	}
}
