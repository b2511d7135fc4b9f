// ieee488.h - the IEEE-488 bus: eight data lines and the EOI, DAV, NRFD,
// NDAC, IFC, SRQ, ATN and REN lines, all open-collector. Each member of the
// daisy chain (and the bus's owner, named by a null caller or any device
// outside the chain) drives its own outputs; a line reads as the AND of
// them, so any member pulling it low holds it low. When a write changes a
// line's level, each member's callback of that line is told the new level.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// One member; a list ends at the entry with a null tag.
struct ieee488_daisy_chain
{
	const char *     tag;
	devcb_write_line out_eoi_func;
	devcb_write_line out_dav_func;
	devcb_write_line out_nrfd_func;
	devcb_write_line out_ndac_func;
	devcb_write_line out_ifc_func;
	devcb_write_line out_srq_func;
	devcb_write_line out_atn_func;
	devcb_write_line out_ren_func;
};

void ieee488_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define IEEE488 ieee488_get_info

// The bus with its chain of members (an ieee488_daisy_chain list, or null).
#define MCONFIG_IEEE488_BUS_ADD(tag, daisy_chain) \
	MCONFIG_DEVICE_ADD(tag, IEEE488, 0) \
	MCONFIG_DEVICE_CONFIG(daisy_chain)

enum { IEEE488_MAX_MEMBERS = 8 };

// Line levels: 0 low (asserted), 1 high.
int ieee488_eoi_r(running_device *bus);
int ieee488_dav_r(running_device *bus);
int ieee488_nrfd_r(running_device *bus);
int ieee488_ndac_r(running_device *bus);
int ieee488_ifc_r(running_device *bus);
int ieee488_srq_r(running_device *bus);
int ieee488_atn_r(running_device *bus);
int ieee488_ren_r(running_device *bus);
uint8_t ieee488_dio_r(running_device *bus);

void ieee488_eoi_w(running_device *bus, running_device *caller, int state);
void ieee488_dav_w(running_device *bus, running_device *caller, int state);
void ieee488_nrfd_w(running_device *bus, running_device *caller, int state);
void ieee488_ndac_w(running_device *bus, running_device *caller, int state);
void ieee488_ifc_w(running_device *bus, running_device *caller, int state);
void ieee488_srq_w(running_device *bus, running_device *caller, int state);
void ieee488_atn_w(running_device *bus, running_device *caller, int state);
void ieee488_ren_w(running_device *bus, running_device *caller, int state);
void ieee488_dio_w(running_device *bus, running_device *caller, uint8_t data);
