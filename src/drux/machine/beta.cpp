// beta.cpp - the Beta disk interface.
#include "drux/machine/beta.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/formats/trd_dsk.h"
#include "drux/machine/wd17xx.h"
#include "emu/devcb.h"
#include "lib/util/dynstr.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>

namespace {

struct beta_disk_state
{
	uint8_t         betadisk_status;   // 7 INTRQ, 6 DRQ, 0-5 system register bits
	uint8_t         betadisk_active;
	running_device *wd179x;
};

beta_disk_state *get_token(running_device *device)
{
	return static_cast<beta_disk_state *>(device->token);
}

// The controller calls back with itself; the interface is its owner.
beta_disk_state *owner_token(running_device *controller)
{
	return get_token(controller->owner);
}

bool active(running_device *device)
{
	return device != nullptr && device->started && get_token(device)->betadisk_active;
}

} // namespace

/* ----- control by the clones ----- */

int betadisk_is_active(running_device *device)
{
	return active(device) ? 1 : 0;
}

void betadisk_enable(running_device *device)
{
	get_token(device)->betadisk_active = 1;
}

void betadisk_disable(running_device *device)
{
	get_token(device)->betadisk_active = 0;
}

void betadisk_clear_status(running_device *device)
{
	get_token(device)->betadisk_status = 0;
}

/* ----- ports ----- */

#define BETA_READ(name, controller_read) \
	uint8_t name(running_device *device, offs_t) \
	{ \
		return active(device) ? controller_read(get_token(device)->wd179x, 0) : 0xff; \
	}
#define BETA_WRITE(name, controller_write) \
	void name(running_device *device, offs_t, uint8_t data) \
	{ \
		if (active(device)) \
			controller_write(get_token(device)->wd179x, 0, data); \
	}

BETA_READ(betadisk_status_r, wd17xx_status_r)
BETA_READ(betadisk_track_r, wd17xx_track_r)
BETA_READ(betadisk_sector_r, wd17xx_sector_r)
BETA_READ(betadisk_data_r, wd17xx_data_r)
BETA_WRITE(betadisk_command_w, wd17xx_command_w)
BETA_WRITE(betadisk_track_w, wd17xx_track_w)
BETA_WRITE(betadisk_sector_w, wd17xx_sector_w)
BETA_WRITE(betadisk_data_w, wd17xx_data_w)

#undef BETA_READ
#undef BETA_WRITE

uint8_t betadisk_state_r(running_device *device, offs_t)
{
	return active(device) ? get_token(device)->betadisk_status : 0xff;
}

void betadisk_param_w(running_device *device, offs_t, uint8_t data)
{
	if (!active(device))
		return;
	beta_disk_state *beta = get_token(device);
	running_device *fdc = beta->wd179x;
	wd17xx_set_drive(fdc, data & 3);
	wd17xx_set_side(fdc, (data & 0x10) ? 0 : 1);
	wd17xx_dden_w(fdc, (data & 0x20) ? 0 : 1);
	if ((data & 0x04) == 0)
		wd17xx_reset(fdc);
	beta->betadisk_status |= data & 0x3f;
}

void betadisk_intrq_w(running_device *device, int state)
{
	beta_disk_state *beta = owner_token(device);
	if (state)
		beta->betadisk_status |= 0x80;
	else
		beta->betadisk_status &= 0x7f;
}

void betadisk_drq_w(running_device *device, int state)
{
	beta_disk_state *beta = owner_token(device);
	if (state)
		beta->betadisk_status |= 0x40;
	else
		beta->betadisk_status &= uint8_t(~0x40);
}

/* ----- the device ----- */

static const wd17xx_interface beta_wd17xx_interface =
{
	DEVCB_NULL,
	DEVCB_LINE(betadisk_intrq_w),
	DEVCB_LINE(betadisk_drq_w),
	{ "floppy0", "floppy1", "floppy2", "floppy3" }
};

FLOPPY_OPTIONS_START(beta)
	FLOPPY_OPTION_TRD_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST
};

static const floppy_config beta_floppy_config =
{
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL,
	FLOPPY_STANDARD_5_25_DSDD80,
	floppyoptions_beta,
	0
};

MCONFIG_START(beta_disk_config)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, beta_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", beta_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", beta_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", beta_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", beta_floppy_config)
MCONFIG_END

// The TR-DOS versions, each a whole 16 KiB image at 0; whichever is found
// is the one used, and without any the interface's ROM reads 0xff. No hash
// of them is known for certain.
#define BETA_ROM(name) ROM_LOAD_OPTIONAL(name, 0x0000, 0x4000, NO_DUMP)

ROM_START(beta)
	ROM_REGION(0x60000, "beta", ROMREGION_LOADBYNAME | ROMREGION_ERASEFF)
	BETA_ROM("trd501.rom") BETA_ROM("trd503zxvgs.rom") BETA_ROM("trd503m.rom") BETA_ROM("trd503[a].rom")
	BETA_ROM("trd503[a2].rom") BETA_ROM("trd503[a3].rom") BETA_ROM("trd503beta3.rom") BETA_ROM("trd503beta4.rom")
	BETA_ROM("trd503all.rom") BETA_ROM("trd503aut.rom") BETA_ROM("trd503ext.rom") BETA_ROM("trd503kay.rom")
	BETA_ROM("trd503xbios.rom") BETA_ROM("trd503[a4].rom") BETA_ROM("trd504.rom") BETA_ROM("trd504s.rom")
	BETA_ROM("trd504s2.rom") BETA_ROM("trd504s3.rom") BETA_ROM("trd504tm.rom") BETA_ROM("trd504t.rom")
	BETA_ROM("trd504tb2.rom") BETA_ROM("trd504s4.rom") BETA_ROM("trd504f.rom") BETA_ROM("trd504em.rom")
	BETA_ROM("trd504-1.rom") BETA_ROM("trd504m.rom") BETA_ROM("trd504em[a].rom") BETA_ROM("trd5043.rom")
	BETA_ROM("trd505.rom") BETA_ROM("trd505[a].rom") BETA_ROM("trd505h.rom") BETA_ROM("trd505d.rom")
	BETA_ROM("trd505[a2].rom") BETA_ROM("trd56661.rom") BETA_ROM("trd5666hte.rom") BETA_ROM("trd5613.rom")
	BETA_ROM("trd512.rom") BETA_ROM("trd512f.rom") BETA_ROM("trd513f.rom") BETA_ROM("trd513fm.rom")
	BETA_ROM("trd513p.rom") BETA_ROM("trd604.rom") BETA_ROM("trd604m.rom") BETA_ROM("trd605r.rom")
	BETA_ROM("trd605e.rom") BETA_ROM("trd605h.rom") BETA_ROM("trd605e-2.rom") BETA_ROM("trd605e-3.rom")
	BETA_ROM("trd606h.rom") BETA_ROM("trd607m.rom") BETA_ROM("trd608.rom") BETA_ROM("trd608-2.rom")
	BETA_ROM("trd608-3.rom") BETA_ROM("trd609.rom") BETA_ROM("trd609e.rom") BETA_ROM("trd610e.rom")
	BETA_ROM("trd701.rom") BETA_ROM("trd503.rom")
ROM_END

#undef BETA_ROM

static void betadisk_start(running_device *device)
{
	beta_disk_state *beta = get_token(device);
	beta->betadisk_status = 0;
	beta->betadisk_active = 0;
	beta->wd179x = device_find_subdevice(device, "wd179x");
	if (beta->wd179x == nullptr)
		fatal_error("%s: no controller\n", dynstr_text(&device->tag));

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "betadisk_status", &beta->betadisk_status, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(device->machine, module, tag, 0, "betadisk_active", &beta->betadisk_active, 1, 1, __FILE__,
	                     __LINE__);
}

static void betadisk_reset(running_device *)
{
}

void betadisk_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(beta_disk_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(beta)); break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(beta_disk_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(betadisk_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(betadisk_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Beta Disk Interface"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Beta Disk Interface"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/beta.cpp"); break;
	}
}
