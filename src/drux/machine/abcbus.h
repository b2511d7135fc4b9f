// abcbus.h - the ABC bus: the host's eight I/O ports to its expansion cards.
//
//   offset  read             write
//   0       abcbus_inp_r     abcbus_utp_w    data in / data out
//   1       abcbus_stat_r    abcbus_cs_w     status / card select
//   2-5                      abcbus_c1_w ... abcbus_c4_w   command strobes
//   7       abcbus_rst_r                     reset strobe, reads 0xFF
//
// Every access goes to every card of the chain, in configuration order. A
// card latches from the card-select byte whether it is addressed; reads are
// the AND of all cards' answers, so an unselected card must answer 0xFF. A
// card that leaves `inp` or `stat` empty reads 0 there and forces the bus
// read to 0. An 8-bit write bound to a line handler receives bit 0.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// One card; a list ends at the entry with a null tag. Callbacks are resolved
// as the bus's own (DEVCB_DEVICE_HANDLER with the card's tag).
struct abcbus_daisy_config
{
	const char *     tag;
	devcb_write8     cs;
	devcb_read8      stat;
	devcb_read8      inp;
	devcb_write8     utp;
	devcb_write8     c1;
	devcb_write8     c2;
	devcb_write8     c3;
	devcb_write8     c4;
	devcb_write_line rst;
};

// A card of the running chain.
struct _abcbus_daisy_state
{
	_abcbus_daisy_state *     next;
	running_device *          device;
	devcb_resolved_write8     cs;
	devcb_resolved_read8      stat;
	devcb_resolved_read8      inp;
	devcb_resolved_write8     utp;
	devcb_resolved_write8     c1;
	devcb_resolved_write8     c2;
	devcb_resolved_write8     c3;
	devcb_resolved_write8     c4;
	devcb_resolved_write_line rst;
};

void abcbus_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ABCBUS abcbus_get_info

// The bus with its card list (an abcbus_daisy_config list, or null: no card).
#define MCONFIG_ABCBUS_ADD(tag, daisy_chain) \
	MCONFIG_DEVICE_ADD(tag, ABCBUS, 0) \
	MCONFIG_DEVICE_CONFIG(daisy_chain)

// Host port handlers (device = the bus; the offset is ignored).
void abcbus_cs_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t abcbus_stat_r(running_device *device, uint32_t offset);
uint8_t abcbus_inp_r(running_device *device, uint32_t offset);
void abcbus_utp_w(running_device *device, uint32_t offset, uint8_t data);
void abcbus_c1_w(running_device *device, uint32_t offset, uint8_t data);
void abcbus_c2_w(running_device *device, uint32_t offset, uint8_t data);
void abcbus_c3_w(running_device *device, uint32_t offset, uint8_t data);
void abcbus_c4_w(running_device *device, uint32_t offset, uint8_t data);
// Drives every bound `rst` line to 0 and back to 1; reads 0xFF.
uint8_t abcbus_rst_r(running_device *device, uint32_t offset);
