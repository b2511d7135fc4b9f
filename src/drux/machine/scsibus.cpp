// scsibus.cpp - the SCSI bus device.
#include "scsibus.h"

#include "emu/state.h"

#include <cstring>

namespace {

struct scsibus_state
{
	scsibus_interface interface;
	uint8_t    linestate;
	uint8_t    bus_phase;
	uint8_t    data;
	emu_timer *req_timer;
};

// REQ reaches the bus 90 ns after the target drives it.
constexpr attotime REQ_DELAY = attotime_make(0, 90000000000LL);

scsibus_state *get_token(running_device *device)
{
	return static_cast<scsibus_state *>(device->token);
}

void update_phase(scsibus_state *bus)
{
	auto asserted = [bus](int line) { return ((bus->linestate >> line) & 1) == 0; };
	if (!asserted(SCSI_LINE_BSY))
		bus->bus_phase = SCSI_PHASE_BUS_FREE;
	else
		bus->bus_phase = uint8_t((asserted(SCSI_LINE_MSG) ? 4 : 0) | (asserted(SCSI_LINE_CD) ? 2 : 0) |
		                         (asserted(SCSI_LINE_IO) ? 1 : 0));
}

void set_level(scsibus_state *bus, uint8_t line, uint8_t state)
{
	if (state)
		bus->linestate |= uint8_t(1 << line);
	else
		bus->linestate &= uint8_t(~(1 << line));
	update_phase(bus);
}

void scsibus_start(running_device *device)
{
	scsibus_state *bus = get_token(device);
	const scsibus_interface *intf = static_cast<const scsibus_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
		bus->interface = *intf;
	bus->linestate = 0xff;
	bus->bus_phase = SCSI_PHASE_BUS_FREE;
	bus->req_timer = timer_alloc(device->machine, req_timer_callback, device, __FILE__, __LINE__, "req_timer_callback");

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "scsibus->linestate", &bus->linestate, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "scsibus->bus_phase", &bus->bus_phase, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "scsibus->data", &bus->data, 1, 1, __FILE__, __LINE__);
}

// A machine reset leaves the bus as it is.
void scsibus_device_reset(running_device *)
{
}

} // anonymous namespace

uint8_t scsibus_get_lines(running_device *device)
{
	return get_token(device)->linestate;
}

uint8_t scsibus_get_line(running_device *device, uint8_t line)
{
	if (line > 7)
		return 0;
	return uint8_t((get_token(device)->linestate >> line) & 1);
}

uint8_t scsibus_get_phase(running_device *device)
{
	return get_token(device)->bus_phase;
}

uint8_t scsibus_id_from_bit(uint8_t value)
{
	switch (value)
	{
		case 0x02: return 1;
		case 0x04: return 2;
		case 0x08: return 3;
		case 0x10: return 4;
		case 0x20: return 5;
		case 0x40: return 6;
		case 0x80: return 7;
		default:   return 0;
	}
}

void scsibus_set_line(running_device *device, uint8_t line, uint8_t state)
{
	if (line <= 7)
		set_level(get_token(device), line, state ? 1 : 0);
}

uint8_t scsibus_data_r(running_device *device)
{
	return get_token(device)->data;
}

void scsibus_data_w(running_device *device, uint8_t data)
{
	get_token(device)->data = data;
}

void scsibus_target_set_line(running_device *device, uint8_t line, uint8_t state)
{
	scsibus_state *bus = get_token(device);
	if (line > 7)
		return;
	state = state ? 1 : 0;
	if (line == SCSI_LINE_REQ)
	{
		timer_arm_once(bus->req_timer, REQ_DELAY, state);
		return;
	}
	set_level(bus, line, state);
	if (bus->interface.line_change_cb != nullptr)
		bus->interface.line_change_cb(device, line, state);
}

void req_timer_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	scsibus_state *bus = get_token(device);
	const uint8_t level = uint8_t(param & 0xff);
	if (level)
		bus->linestate |= 0x04;
	else
		bus->linestate &= uint8_t(~0x04);
	if (bus->interface.line_change_cb != nullptr)
		bus->interface.line_change_cb(device, SCSI_LINE_REQ, level);
}

void scsibus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(scsibus_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(scsibus_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(scsibus_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SCSI bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SCSI"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/scsibus.cpp"); break;
	}
}
