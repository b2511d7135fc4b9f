// e05a03.cpp - the Epson E05A03 printer gate array.
#include "drux/machine/e05a03.h"

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Keeps the gate array's latches in the device token and passes status changes out through
// callbacks. e05a03_start resolves those callbacks and registers the latches for save states.
// After that e05a03_w loads the shift register a byte at a time and e05a03_r drains it one bit per
// read. The motor phases, lamps and busy flags are just stored, while paper end is also sent out
// as a pair of opposite lines. One reset routine serves both the device reset and the reset input.
struct e05a03_state
{
	uint32_t shift;           // print data, 24 bits used
	uint32_t busy_leading;
	uint32_t busy_software;
	uint32_t nlqlp;
	uint32_t cndlp;
	uint16_t printhead;       // pins 1-8 in bits 0-7, pin 9 in bit 8
	uint8_t  pf_motor;
	uint8_t  cr_motor;
	devcb_resolved_read8      in_data;
	devcb_resolved_write_line out_nlq_lp;
	devcb_resolved_write_line out_pe_lp;
	devcb_resolved_write_line out_pe;
	devcb_resolved_write_line out_reso;
	log_once said;            // the accesses traced: register n read, 8 + n written
};

e05a03_state *get_safe_token(running_device *device)
{
	return static_cast<e05a03_state *>(device->token);
}

void e05a03_start(running_device *device)
{
	e05a03_state *s = get_safe_token(device);
	const e05a03_interface *intf = static_cast<const e05a03_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_read8(&s->in_data, &intf->in_data_func, device);
		devcb_resolve_write_line(&s->out_nlq_lp, &intf->out_nlq_lp_func, device);
		devcb_resolve_write_line(&s->out_pe_lp, &intf->out_pe_lp_func, device);
		devcb_resolve_write_line(&s->out_pe, &intf->out_pe_func, device);
		devcb_resolve_write_line(&s->out_reso, &intf->out_reso_func, device);
	}

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Each size is the byte width of its field and has to change with the field's type. The
	// callbacks are left out because start resolves them again.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "e05a03->shift", &s->shift, 4 },         { "e05a03->busy_leading", &s->busy_leading, 4 },
		{ "e05a03->busy_software", &s->busy_software, 4 }, { "e05a03->nlqlp", &s->nlqlp, 4 },
		{ "e05a03->cndlp", &s->cndlp, 4 },         { "e05a03->printhead", &s->printhead, 2 },
		{ "e05a03->pf_motor", &s->pf_motor, 1 },   { "e05a03->cr_motor", &s->cr_motor, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
}

void e05a03_reset(running_device *device)
{
	// The shift register and busy_leading are not touched, so print data already loaded survives a
	// reset.
	e05a03_state *s = get_safe_token(device);
	s->printhead = 0;
	s->pf_motor = 0;
	s->cr_motor = 0x0f;
	// The paper-end line and its lamp are set as opposites, as a write to offset 3 does.
	devcb_call_write_line(&s->out_pe, 0);
	devcb_call_write_line(&s->out_pe_lp, 1);
	s->busy_software = 1;
	s->nlqlp = 1;
	s->cndlp = 1;
}

} // anonymous namespace

uint8_t e05a03_r(running_device *device, uint32_t offset)
{
	e05a03_state *s = get_safe_token(device);
	if (log_once_first(s->said, offset & 7))
		logerror("%s: e05a03_r(%02x)\n", describe_executing_cpu(device->machine), offset);
	switch (offset & 7)
	{
		case 2: return s->in_data.read != nullptr ? devcb_call_read8(&s->in_data, 0) : 0;
		case 3:
		{
			// Bit 23 is taken before the shift, or it would be lost. With 0x800001 the read
			// returns 0x80 and leaves 0x000002; zeros enter from the right, so 24 reads empty the
			// register.
			const uint8_t result = uint8_t((s->shift >> 16) & 0x80);
			s->shift = (s->shift << 1) & 0xffffff;
			return result;
		}
		default: return 0;
	}
}

void e05a03_w(running_device *device, uint32_t offset, uint8_t data)
{
	e05a03_state *s = get_safe_token(device);
	if (log_once_first(s->said, 8 + (offset & 7)))
		logerror("%s: e05a03_w(%02x): %02x\n", describe_executing_cpu(device->machine), offset, data);
	switch (offset & 7)
	{
		// Each of the three writes replaces its own byte and keeps the other two, so their order
		// is free: 0x12, 0x34 and 0x56 at offsets 0, 1 and 2 give 0x123456.
		case 0: s->shift = (s->shift & 0x00ffff) | (uint32_t(data) << 16); break;
		case 1: s->shift = (s->shift & 0xff00ff) | (uint32_t(data) << 8); break;
		case 2: s->shift = (s->shift & 0xffff00) | data; break;
		case 3:
			s->busy_leading = (data >> 7) & 1;
			s->busy_software = (data >> 6) & 1;
			s->nlqlp = (data >> 4) & 1;
			s->cndlp = (data >> 3) & 1;
			// Both lines come from bit 2: 0x04 drives paper end to 1 and its lamp to 0.
			devcb_call_write_line(&s->out_pe, (data >> 2) & 1);
			devcb_call_write_line(&s->out_pe_lp, !((data >> 2) & 1));
			break;
		// the pins of one write share its single bit
		case 4: s->printhead = uint16_t((s->printhead & 0x0ff) | (data == 0 ? 0x100 : 0)); break;
		// Pin 9 is kept by the 0x100 mask. Bits 0-6 have no effect: 0x7f sets all eight pins and
		// 0x80 clears them.
		case 5: s->printhead = uint16_t((s->printhead & 0x100) | ((data & 0x80) ? 0 : 0x0ff)); break;
		case 6: s->pf_motor = uint8_t(data >> 4); break;
		case 7: s->cr_motor = uint8_t(data & 0x0f); break;
	}
}

void e05a03_resi_w(running_device *device, int state)
{
	// The input is active low; a 1 does nothing, and each call with 0 resets the chip again.
	if (state)
		return;
	e05a03_reset(device);
	// Sent after the reset, so whatever listens to this output finds the latches already at their
	// reset values.
	devcb_call_write_line(&get_safe_token(device)->out_reso, 1);
}

uint16_t e05a03_printhead(running_device *device)
{
	return get_safe_token(device)->printhead;
}

void e05a03_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(e05a03_state); break;
		case DEVICE_INFO_CLASS:       info->i = 7; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(e05a03_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(e05a03_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "E05A03"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Epson printer gate array"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/machine/e05a03"); break;
	}
}
