// 2203intf.cpp - the YM2203 sound device.
#include "emu/sound/2203intf.h"

#include "emu/sound/fmintf.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Puts the YM2203 chip of the OPN engine behind the sound device interface. Start first lets
// start_common set up the parts shared by this chip family, then creates the chip and gives it the
// hooks for timers, interrupts and the SSG part. The state in the device token ties these
// together: it is the parameter of the stream, postload and chip callbacks, which turn it back
// into its type with of(). The bus functions reduce to a chip read or write at port 0 or 1.
typedef ym_opn_device_state<YM2203, ym2203_interface> ym2203_device_state;

// Used when there is no static_config: the SSG part keeps its three separate outputs, as
// AY8910_SINGLE_OUTPUT is not set, and there is no interrupt handler.
const ym2203_interface default_interface = { { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, {}, {}, {}, {} }, nullptr };

ym2203_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym2203_device_state *>(device->token);
}

void ym2203_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	// The FM stream has a single output, so the chip gets that one buffer and not the array.
	ym2203_chip_update(ym2203_device_state::of(param)->chip, outputs[0], samples);
}

// Runs after a saved state has been loaded; param is the state registered at the end of start.
void ym2203_after_load(running_machine *, void *param)
{
	ym2203_chip_postload(ym2203_device_state::of(param)->chip);
}

void ym2203_device_start(running_device *device)
{
	ym2203_device_state *state = get_safe_token(device);
	const void *config = device->baseconfig->static_config;
	const ym2203_interface *intf = config != nullptr ? static_cast<const ym2203_interface *>(config) : &default_interface;
	// Rounded down: 4000000 Hz / 72 gives 55555. The FM stream and the chip both take this value.
	const int rate = int(device->clock / 72);
	// Comes before the chip is created, because the hooks passed to the chip work on what is set
	// up here. The template arguments 0 and 1 are the timer numbers, and the 1 before the rate is
	// the count of FM outputs.
	state->start_common(device, intf, &intf->ay8910_intf, "Error creating YM2203/AY8910 chip",
	                    ym_timer_callback<ym2203_device_state, ym2203_chip_timer_over, 0>, "timer_callback_2203_0",
	                    ym_timer_callback<ym2203_device_state, ym2203_chip_timer_over, 1>, "timer_callback_2203_1", 1, rate,
	                    ym2203_stream_generate);
	state->chip = ym2203_chip_init(state, device, int(device->clock), rate, ym2203_device_state::timer_start,
	                               ym2203_device_state::irq_forward, &ym2203_device_state::ssg_table);
	// Checked before the postload callback is registered, so that callback is not left with a null
	// chip from a failed start.
	fatal_check(state->chip != nullptr, "Error creating YM2203 chip");
	state_register_postload_callback(device->machine, ym2203_after_load, state);
}

void ym2203_device_reset(running_device *device)
{
	ym2203_chip_reset(get_safe_token(device)->chip);
}

void ym2203_device_stop(running_device *device)
{
	ym2203_device_state *state = get_safe_token(device);
	// The chip goes before the SSG part, since it holds the hooks that lead there.
	ym2203_chip_shutdown(state->chip);
	state->chip = nullptr;
	ay8910_ssg_stop(state->psg);
}

} // anonymous namespace

// Gives code outside a way to sync the stream from the bare state pointer, as the state type is
// local to this source.
void ym2203_stream_sync(void *param)
{
	ym2203_device_state::stream_sync(param);
}

YM2203 *ym2203_chip_of(running_device *device)
{
	return get_safe_token(device)->chip;
}

uint8_t ym2203_r(running_device *device, offs_t offset)
{
	// Higher offset bits are ignored, so offset 2 reads the status like 0. The address latch is
	// left to the chip, which sees both ports.
	return ym2203_chip_read(get_safe_token(device)->chip, int(offset & 1));
}

void ym2203_w(running_device *device, offs_t offset, uint8_t data)
{
	ym2203_chip_write(get_safe_token(device)->chip, int(offset & 1), data);
}

uint8_t ym2203_status_r(running_device *device, offs_t)
{
	// The functions with a fixed port ignore the offset, so each can be mapped at an address of
	// its own.
	return ym2203_chip_read(get_safe_token(device)->chip, 0);
}

uint8_t ym2203_data_r(running_device *device, offs_t)
{
	return ym2203_chip_read(get_safe_token(device)->chip, 1);
}

void ym2203_address_w(running_device *device, offs_t, uint8_t data)
{
	ym2203_chip_write(get_safe_token(device)->chip, 0, data);
}

void ym2203_data_w(running_device *device, offs_t, uint8_t data)
{
	ym2203_chip_write(get_safe_token(device)->chip, 1, data);
}

void ym2203_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym2203_device_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ym2203_device_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(ym2203_device_stop); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ym2203_device_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "YM2203"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/2203intf"); break;
	}
}
