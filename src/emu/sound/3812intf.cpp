// 3812intf.cpp - the YM3812 sound device.
#include "3812intf.h"

#include "emu/emucore.h"
#include "emu/sound/fmintf.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "fmopl.h"

#include <cstring>

namespace {

// Runs a YM3812 chip as a sound device with one output. Reads and writes go to the chip, which
// calls back with this block as param to bring the stream up to date, start or stop a timer, or
// change the interrupt line. When a core timer expires, its callback tells the chip which of its
// two timers ran out. Start creates the chip first and then attaches the handlers, and the port
// handlers need that chip.
struct ym3812_device_state
{
	sound_stream *          stream;
	emu_timer *             timer[2];
	opl_chip *              chip;
	const ym3812_interface *intf;
	running_device *        device;
};

// Stands in when the driver gives no configuration, so info->intf is non-null after start and only
// irq_handler needs a test.
const ym3812_interface no_interface = { nullptr };

ym3812_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym3812_device_state *>(device->token);
}

void ym3812_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ym3812_chip_update(static_cast<ym3812_device_state *>(param)->chip, outputs[0], samples);
}

// Lets the chip have pending samples made before its registers change. The second argument isn't
// needed, as the whole stream is updated.
void ym3812_stream_sync(void *param, int)
{
	stream_update(static_cast<ym3812_device_state *>(param)->stream);
}

void ym3812_irq_forward(void *param, int state)
{
	ym3812_device_state *info = static_cast<ym3812_device_state *>(param);
	// The driver gets exactly 0 or 1, whatever nonzero value the chip passes: 0x80 arrives as 1.
	if (info->intf->irq_handler != nullptr)
		info->intf->irq_handler(info->device, state ? 1 : 0);
}

// A zero period stops the timer; otherwise it fires once after period.
void ym3812_timer_start(void *param, int c, attotime period)
{
	ym3812_device_state *info = static_cast<ym3812_device_state *>(param);
	if (attotime_compare(period, attotime_zero) == 0)
		timer_set_enabled(info->timer[c], 0);
	else
		timer_arm_once(info->timer[c], period, 0);
}

void ym3812_device_start(running_device *device)
{
	ym3812_device_state *info = get_safe_token(device);
	// The fraction is dropped: a 3579545 Hz clock gives 49715 samples a second.
	const int rate = int(device->clock / 72);
	info->intf = device->baseconfig->static_config != nullptr
	                 ? static_cast<const ym3812_interface *>(device->baseconfig->static_config)
	                 : &no_interface;
	info->device = device;
	info->chip = ym3812_chip_init(device, int(device->clock), rate);
	fatal_check(info->chip != nullptr, "Error creating YM3812 chip");
	info->stream = stream_create(device, 0, 1, rate, info, ym3812_stream_generate);
	// The three handlers use info->stream, info->intf and info->timer. The timers are allocated
	// last, so nothing may make the chip start a timer before this function ends.
	ym3812_chip_set_timer_handler(info->chip, ym3812_timer_start, info);
	ym3812_chip_set_irq_handler(info->chip, ym3812_irq_forward, info);
	ym3812_chip_set_update_handler(info->chip, ym3812_stream_sync, info);
	// The index in the template arguments must match the array slot, since ym3812_timer_start
	// picks the timer by the chip's number c.
	info->timer[0] = timer_alloc(device->machine, ym_timer_callback<ym3812_device_state, ym3812_chip_timer_over, 0>,
	                             info, __FILE__, __LINE__, "timer_callback_0");
	info->timer[1] = timer_alloc(device->machine, ym_timer_callback<ym3812_device_state, ym3812_chip_timer_over, 1>,
	                             info, __FILE__, __LINE__, "timer_callback_1");
}

void ym3812_device_stop(running_device *device)
{
	ym3812_device_state *info = get_safe_token(device);
	// The test and the clearing below make a stop without a chip, or a second stop, skip the
	// shutdown.
	if (info->chip != nullptr)
		ym3812_chip_shutdown(info->chip);
	info->chip = nullptr;
}

void ym3812_device_reset(running_device *device)
{
	ym3812_chip_reset(get_safe_token(device)->chip);
}

} // anonymous namespace

uint8_t ym3812_r(running_device *device, offs_t offset)
{
	// Only bit 0 of the offset selects the port, so offset 3 reads port 1 just as offset 1 does.
	return ym3812_chip_read(get_safe_token(device)->chip, int(offset & 1));
}

void ym3812_w(running_device *device, offs_t offset, uint8_t data)
{
	ym3812_chip_write(get_safe_token(device)->chip, int(offset & 1), data);
}

uint8_t ym3812_status_port_r(running_device *device, offs_t)
{
	return ym3812_chip_read(get_safe_token(device)->chip, 0);
}

uint8_t ym3812_read_port_r(running_device *device, offs_t)
{
	return ym3812_chip_read(get_safe_token(device)->chip, 1);
}

void ym3812_control_port_w(running_device *device, offs_t, uint8_t data)
{
	ym3812_chip_write(get_safe_token(device)->chip, 0, data);
}

void ym3812_write_port_w(running_device *device, offs_t, uint8_t data)
{
	ym3812_chip_write(get_safe_token(device)->chip, 1, data);
}

// The chip still belongs to the device; the pointer is null once the device has stopped.
opl_chip *ym3812_get_chip(running_device *device)
{
	return get_safe_token(device)->chip;
}

// A query that isn't listed leaves info untouched.
void ym3812_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym3812_device_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ym3812_device_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(ym3812_device_stop); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ym3812_device_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "YM3812"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/3812intf"); break;
	}
}
