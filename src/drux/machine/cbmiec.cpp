// cbmiec.cpp - the Commodore serial bus.
#include "cbmiec.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Models each bus line as a wired AND over a linked chain of members. cbm_iec_start builds the
// chain from the static config with the outputs released. After that a write goes through line_w,
// which stores the writer's own output, asks line_r for the resulting bus level and passes that
// level to the members' callbacks. The exported read and write functions pick a line_t and forward
// to these two, so the line rules live in one place.
enum line_t { SRQ, ATN, CLK, DATA, RESET };

struct cbm_iec_t
{
	_cbm_iec_daisy_state *head;
};

cbm_iec_t *get_token(running_device *bus)
{
	return static_cast<cbm_iec_t *>(bus->token);
}

// An unlisted value falls to reset, so a new line_t needs its own case here and in callback, or it
// would share the RESET output.
int32_t *output(_cbm_iec_daisy_state *m, line_t line)
{
	switch (line)
	{
		case SRQ:  return &m->srq;
		case ATN:  return &m->atn;
		case CLK:  return &m->clk;
		case DATA: return &m->data;
		default:   return &m->reset;
	}
}

const devcb_resolved_write_line *callback(const _cbm_iec_daisy_state *m, line_t line)
{
	switch (line)
	{
		case SRQ:  return &m->out_srq_func;
		case ATN:  return &m->out_atn_func;
		case CLK:  return &m->out_clk_func;
		case DATA: return &m->out_data_func;
		default:   return &m->out_reset_func;
	}
}

// One member at 0 pulls the line low, whatever the others drive; an empty chain reads 1.
int line_r(running_device *bus, line_t line)
{
	for (_cbm_iec_daisy_state *m = get_token(bus)->head; m != nullptr; m = m->next)
		if (*output(m, line) == 0)
			return 0;
	return 1;
}

void line_w(running_device *bus, running_device *writer, line_t line, int level)
{
	_cbm_iec_daisy_state *head = get_token(bus)->head;
	if (head == nullptr)
		return;
	const char *tag = dynstr_text(&writer->tag);
	// Members are matched to the writer by tag text, and the walk stops at the first match.
	for (_cbm_iec_daisy_state *m = head; m != nullptr; m = m->next)
		if (std::strcmp(dynstr_text(&m->device->tag), tag) == 0)
		{
			*output(m, line) = level;
			break;
		}
	// Read after the store, since the level depends on the whole chain: if one member releases CLK
	// while another still holds it at 0, the callbacks get 0.
	const int bus_level = line_r(bus, line);
	// a callback may write the bus again; the walk goes on from where it was
	for (_cbm_iec_daisy_state *m = head; m != nullptr; m = m->next)
		devcb_call_write_line(callback(m, line), bus_level);
}

void cbm_iec_start(running_device *bus)
{
	cbm_iec_t *b = get_token(bus);
	b->head = nullptr;
	// tail points at the link to fill next, so members are appended in config order, and line_w
	// runs their callbacks in that order.
	_cbm_iec_daisy_state **tail = &b->head;
	const cbm_iec_daisy_config *cfg = static_cast<const cbm_iec_daisy_config *>(bus->baseconfig->static_config);
	for (; cfg != nullptr && cfg->tag != nullptr; cfg++)
	{
		_cbm_iec_daisy_state *m = resource_pool_alloc_clear<_cbm_iec_daisy_state>(bus->machine, __FILE__, __LINE__);
		// A tag that names no device ends in a fatal error, so line_w can use m->device without a
		// null test.
		m->device = machine_find_device(bus->machine, cfg->tag);
		if (m->device == nullptr)
			throw emu_fatalerror("Unable to locate device '%s'", cfg->tag);
		// Released to start with; the cleared memory alone would hold each line low.
		m->srq = m->atn = m->clk = m->data = m->reset = 1;
		devcb_resolve_write_line(&m->out_srq_func, &cfg->out_srq_func, bus);
		devcb_resolve_write_line(&m->out_atn_func, &cfg->out_atn_func, bus);
		devcb_resolve_write_line(&m->out_clk_func, &cfg->out_clk_func, bus);
		devcb_resolve_write_line(&m->out_data_func, &cfg->out_data_func, bus);
		devcb_resolve_write_line(&m->out_reset_func, &cfg->out_reset_func, bus);
		*tail = m;
		tail = &m->next;
	}
}

} // anonymous namespace

int cbm_iec_srq_r(running_device *bus) { return line_r(bus, SRQ); }
int cbm_iec_atn_r(running_device *bus) { return line_r(bus, ATN); }
int cbm_iec_clk_r(running_device *bus) { return line_r(bus, CLK); }
int cbm_iec_data_r(running_device *bus) { return line_r(bus, DATA); }
int cbm_iec_reset_r(running_device *bus) { return line_r(bus, RESET); }

void cbm_iec_srq_w(running_device *bus, running_device *writer, int level) { line_w(bus, writer, SRQ, level); }
void cbm_iec_atn_w(running_device *bus, running_device *writer, int level) { line_w(bus, writer, ATN, level); }
void cbm_iec_clk_w(running_device *bus, running_device *writer, int level) { line_w(bus, writer, CLK, level); }
void cbm_iec_data_w(running_device *bus, running_device *writer, int level) { line_w(bus, writer, DATA, level); }
void cbm_iec_reset_w(running_device *bus, running_device *writer, int level) { line_w(bus, writer, RESET, level); }

void cbm_iec_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// Must stay the size of cbm_iec_t, the type get_token casts the token to.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cbm_iec_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cbm_iec_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Commodore Serial Bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "IEEE-488"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/cbmiec"); break;
	}
}
