// abcbus.cpp - the ABC bus.
#include "abcbus.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <cstring>

namespace {

// The bus's state in its device token: just the first card of a singly linked chain. abcbus_start
// builds the chain; the port handlers only walk it.
struct abcbus_t
{
	_abcbus_daisy_state *head;
};

_abcbus_daisy_state *head_of(running_device *bus)
{
	return static_cast<abcbus_t *>(bus->token)->head;
}

// The member pointer picks which of a card's write callbacks to run, so one loop serves cs, utp
// and c1 to c4.
void write_all(running_device *bus, devcb_resolved_write8 _abcbus_daisy_state::*line, uint8_t data)
{
	for (_abcbus_daisy_state *card = head_of(bus); card != nullptr; card = card->next)
		devcb_call_write8(&(card->*line), 0, data);
}

uint8_t read_all(running_device *bus, devcb_resolved_read8 _abcbus_daisy_state::*line)
{
	// Starting at 0xFF, the neutral value for AND, makes a bus without cards read 0xFF. Two cards
	// answering 0xFF and 0x7F give 0x7F.
	uint8_t data = 0xff;
	// There is no early exit, so a card's read callback runs even when the result is already 0.
	for (_abcbus_daisy_state *card = head_of(bus); card != nullptr; card = card->next)
		data &= devcb_call_read8(&(card->*line), 0);
	return data;
}

void abcbus_start(running_device *bus)
{
	abcbus_t *b = static_cast<abcbus_t *>(bus->token);
	b->head = nullptr;
	// tail is the link to fill next: first head, then the last card's next. This appends in
	// configuration order with no special case for the first card.
	_abcbus_daisy_state **tail = &b->head;
	const abcbus_daisy_config *cfg = static_cast<const abcbus_daisy_config *>(bus->baseconfig->static_config);
	for (; cfg != nullptr && cfg->tag != nullptr; cfg++)
	{
		// The zeroed allocation leaves next null, so the chain is properly ended after each
		// append.
		_abcbus_daisy_state *card = resource_pool_alloc_clear<_abcbus_daisy_state>(bus->machine, __FILE__, __LINE__);
		*tail = card;
		tail = &card->next;
		card->device = machine_find_device(bus->machine, cfg->tag);
		// A tag that names no device stops start-up here, before the card's callbacks are
		// resolved.
		if (card->device == nullptr)
			throw emu_fatalerror("Unable to locate device '%s'", cfg->tag);
		devcb_resolve_write8(&card->cs, &cfg->cs, bus);
		devcb_resolve_read8(&card->stat, &cfg->stat, bus);
		devcb_resolve_read8(&card->inp, &cfg->inp, bus);
		devcb_resolve_write8(&card->utp, &cfg->utp, bus);
		devcb_resolve_write8(&card->c1, &cfg->c1, bus);
		devcb_resolve_write8(&card->c2, &cfg->c2, bus);
		devcb_resolve_write8(&card->c3, &cfg->c3, bus);
		devcb_resolve_write8(&card->c4, &cfg->c4, bus);
		devcb_resolve_write_line(&card->rst, &cfg->rst, bus);
	}
}

} // anonymous namespace

void abcbus_cs_w(running_device *device, uint32_t, uint8_t data) { write_all(device, &_abcbus_daisy_state::cs, data); }
uint8_t abcbus_stat_r(running_device *device, uint32_t) { return read_all(device, &_abcbus_daisy_state::stat); }
uint8_t abcbus_inp_r(running_device *device, uint32_t) { return read_all(device, &_abcbus_daisy_state::inp); }
void abcbus_utp_w(running_device *device, uint32_t, uint8_t data) { write_all(device, &_abcbus_daisy_state::utp, data); }
void abcbus_c1_w(running_device *device, uint32_t, uint8_t data) { write_all(device, &_abcbus_daisy_state::c1, data); }
void abcbus_c2_w(running_device *device, uint32_t, uint8_t data) { write_all(device, &_abcbus_daisy_state::c2, data); }
void abcbus_c3_w(running_device *device, uint32_t, uint8_t data) { write_all(device, &_abcbus_daisy_state::c3, data); }
void abcbus_c4_w(running_device *device, uint32_t, uint8_t data) { write_all(device, &_abcbus_daisy_state::c4, data); }

uint8_t abcbus_rst_r(running_device *device, uint32_t)
{
	// Each card gets its full low-high pulse before the next card is touched; cards with no rst
	// handler are skipped.
	for (_abcbus_daisy_state *card = head_of(device); card != nullptr; card = card->next)
		if (card->rst.write != nullptr)
		{
			devcb_call_write_line(&card->rst, 0);
			devcb_call_write_line(&card->rst, 1);
		}
	return 0xff;
}

void abcbus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(abcbus_t); break;
		// No inline configuration: the card list arrives through static_config, which abcbus_start
		// reads.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(abcbus_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "ABC bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "ABC-80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/abcbus.cpp"); break;
	}
}
