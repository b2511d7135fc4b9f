// ieee488.cpp - the IEEE-488 bus.
#include "ieee488.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Models a shared bus on which every participant stores the levels it drives and a reader gets the
// AND of them all. Writes reach line_w, which finds the caller's slot, stores its level and
// notifies the chain members if the combined level changed; the data lines are stored in the same
// slots but notify nobody. Slot 0 belongs to the owner and the chain members follow from slot 1.
// The order of these names must match the callback table in ieee488_start, and LINES must stay
// last because it sizes the arrays.
enum { EOI, DAV, NRFD, NDAC, IFC, SRQ, ATN, REN, LINES };

// What one participant drives. Each line entry is exactly 0 or 1, which lets line_r combine them
// with a bitwise AND.
struct member_t
{
	running_device *          device;   // null: the bus's owner
	uint8_t                   line[LINES];
	uint8_t                   dio;
	devcb_resolved_write_line out[LINES];
};

// The array has one slot more than the chain's limit, for the owner.
struct ieee488_t
{
	int      count;                            // members, the owner's slot 0 included
	member_t member[IEEE488_MAX_MEMBERS + 1];
};

ieee488_t *get_token(running_device *bus)
{
	return static_cast<ieee488_t *>(bus->token);
}

// One participant at 0 is enough for 0; the line is high only when all have released it.
int line_r(running_device *bus, int line)
{
	const ieee488_t *b = get_token(bus);
	int level = 1;
	for (int i = 0; i < b->count; i++)
		level &= b->member[i].line[line];
	return level;
}

// The search starts at slot 1, so a null caller or a device outside the chain ends at slot 0. All
// such callers therefore share one set of outputs.
member_t *member_of(ieee488_t *b, running_device *caller)
{
	for (int i = 1; i < b->count; i++)
		if (b->member[i].device == caller)
			return &b->member[i];
	return &b->member[0];
}

void line_w(running_device *bus, running_device *caller, int line, int state)
{
	ieee488_t *b = get_token(bus);
	// The level is taken before and after the store, since the write may not alter it: if two
	// members hold a line low and one lets go, it stays 0 and no callback runs.
	const int before = line_r(bus, line);
	member_of(b, caller)->line[line] = state ? 1 : 0;
	const int after = line_r(bus, line);
	if (after == before)
		return;
	// Every chain member is told, the caller included. The owner's slot is skipped because it has
	// no callbacks; the owner reads the line instead.
	for (int i = 1; i < b->count; i++)
		devcb_call_write_line(&b->member[i].out[line], after);
}

void ieee488_start(running_device *bus)
{
	ieee488_t *b = get_token(bus);
	std::memset(b, 0, sizeof(*b));
	// Slot 0 is taken for the owner before the chain is read, so a bus with a null chain still
	// works for it.
	b->count = 1;
	const ieee488_daisy_chain *chain = static_cast<const ieee488_daisy_chain *>(bus->baseconfig->static_config);
	for (; chain != nullptr && chain->tag != nullptr; chain++)
	{
		// count includes the owner, so the eighth member goes into slot 8 and a ninth entry stops
		// here, before the array would be overrun.
		if (b->count > IEEE488_MAX_MEMBERS)
			throw emu_fatalerror("IEEE-488 bus '%s': more than %d members", dynstr_text(&bus->tag), IEEE488_MAX_MEMBERS);
		running_device *device = machine_find_device(bus->machine, chain->tag);
		if (device == nullptr)
			throw emu_fatalerror("IEEE-488 bus '%s': no device '%s'", dynstr_text(&bus->tag), chain->tag);
		member_t &m = b->member[b->count++];
		m.device = device;
		// Listed in the order of the line names, so that out[line] is the callback for that line.
		const devcb_write_line *out[LINES] = { &chain->out_eoi_func, &chain->out_dav_func, &chain->out_nrfd_func,
		                                       &chain->out_ndac_func, &chain->out_ifc_func, &chain->out_srq_func,
		                                       &chain->out_atn_func, &chain->out_ren_func };
		for (int line = 0; line < LINES; line++)
			devcb_resolve_write_line(&m.out[line], out[line], device);
	}
	// The memset above left every output at 0, which would pull the whole bus low. All
	// participants start released instead, and no callback is made for it.
	for (int i = 0; i < b->count; i++)
	{
		std::memset(b->member[i].line, 1, LINES);
		b->member[i].dio = 0xff;
	}
}

} // anonymous namespace

int ieee488_eoi_r(running_device *bus) { return line_r(bus, EOI); }
int ieee488_dav_r(running_device *bus) { return line_r(bus, DAV); }
int ieee488_nrfd_r(running_device *bus) { return line_r(bus, NRFD); }
int ieee488_ndac_r(running_device *bus) { return line_r(bus, NDAC); }
int ieee488_ifc_r(running_device *bus) { return line_r(bus, IFC); }
int ieee488_srq_r(running_device *bus) { return line_r(bus, SRQ); }
int ieee488_atn_r(running_device *bus) { return line_r(bus, ATN); }
int ieee488_ren_r(running_device *bus) { return line_r(bus, REN); }

// The data lines combine bit by bit: 0xF0 from one member and 0x3C from another read as 0x30. A
// participant with nothing to say must leave 0xFF.
uint8_t ieee488_dio_r(running_device *bus)
{
	const ieee488_t *b = get_token(bus);
	uint8_t data = 0xff;
	for (int i = 0; i < b->count; i++)
		data &= b->member[i].dio;
	return data;
}

void ieee488_eoi_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, EOI, state); }
void ieee488_dav_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, DAV, state); }
void ieee488_nrfd_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, NRFD, state); }
void ieee488_ndac_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, NDAC, state); }
void ieee488_ifc_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, IFC, state); }
void ieee488_srq_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, SRQ, state); }
void ieee488_atn_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, ATN, state); }
void ieee488_ren_w(running_device *bus, running_device *caller, int state) { line_w(bus, caller, REN, state); }

// Stores the byte without notifying anyone; members learn of new data through the handshake lines.
void ieee488_dio_w(running_device *bus, running_device *caller, uint8_t data)
{
	member_of(get_token(bus), caller)->dio = data;
}

void ieee488_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ieee488_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ieee488_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "IEEE-488 bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "IEEE-488"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ieee488.cpp"); break;
	}
}
