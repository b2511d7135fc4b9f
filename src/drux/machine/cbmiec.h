// cbmiec.h - the Commodore serial bus: five open-collector lines (SRQ, ATN,
// CLK, DATA, RESET) shared by a daisy chain of members. Each member drives
// its own output on each line; a line reads as the AND of them. Members may
// bind a callback per line; every write tells each bound member the bus
// level, changed or not, so members act on edges themselves.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// One member; a list ends at the entry with a null tag.
struct cbm_iec_daisy_config
{
	const char *     tag;
	devcb_write_line out_srq_func;
	devcb_write_line out_atn_func;
	devcb_write_line out_clk_func;
	devcb_write_line out_data_func;
	devcb_write_line out_reset_func;
};

// A member of the running chain.
struct _cbm_iec_daisy_state
{
	_cbm_iec_daisy_state *    next;
	running_device *          device;
	int32_t                   srq, atn, clk, data, reset;   // own outputs: 1 released, 0 low
	devcb_resolved_write_line out_srq_func;
	devcb_resolved_write_line out_atn_func;
	devcb_resolved_write_line out_clk_func;
	devcb_resolved_write_line out_data_func;
	devcb_resolved_write_line out_reset_func;
};

void cbm_iec_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CBM_IEC cbm_iec_get_info

// The bus with its chain (a cbm_iec_daisy_config list, or null: no member).
#define MCONFIG_CBM_IEC_BUS_ADD(tag, daisy_chain) \
	MCONFIG_DEVICE_ADD(tag, CBM_IEC, 0) \
	MCONFIG_DEVICE_CONFIG(daisy_chain)

// Bus levels: 1 when no member holds the line low, else 0.
int cbm_iec_srq_r(running_device *bus);
int cbm_iec_atn_r(running_device *bus);
int cbm_iec_clk_r(running_device *bus);
int cbm_iec_data_r(running_device *bus);
int cbm_iec_reset_r(running_device *bus);

// The writer's own output (0 low, else released); a writer outside the chain
// changes nothing, but the callbacks still run.
void cbm_iec_srq_w(running_device *bus, running_device *writer, int level);
void cbm_iec_atn_w(running_device *bus, running_device *writer, int level);
void cbm_iec_clk_w(running_device *bus, running_device *writer, int level);
void cbm_iec_data_w(running_device *bus, running_device *writer, int level);
void cbm_iec_reset_w(running_device *bus, running_device *writer, int level);
