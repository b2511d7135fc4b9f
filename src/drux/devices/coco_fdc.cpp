// coco_fdc.cpp - the CoCo and Dragon floppy controller cartridges.
#include "drux/devices/coco_fdc.h"

#include "drux/machine/coco_cart.h"
#include "drux/machine/ds1315.h"
#include "drux/machine/wd17xx.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/machine/msm6242.h"
#include "emu/mconfig.h"

#include <cstring>

namespace {

// Turns slot accesses into floppy controller register accesses, and the controller's INTRQ and DRQ
// into slot lines, for two boards that share one state struct. Each board's get_info entry
// supplies a start routine that stores the board's hardware table; the controller callbacks then
// find the right line logic through it. The slot takes its read and write handlers from the same
// table. Both paths meet in the board state: a control write stores the latch, and the line logic
// combines it with the last INTRQ and DRQ levels.
struct fdc_board;
typedef void (*line_update_func)(running_device *pcb, fdc_board *b);

// Holds what differs between the boards: fdc_common_info hands out the name and the handlers,
// while update_lines is called through the board state.
struct fdc_hardware
{
	const char *         name;
	line_update_func     update_lines;
	coco_cart_read_func  read;
	coco_cart_write_func write;
	int                  initial_drq;
};

struct fdc_board
{
	const fdc_hardware *hw;
	// The last control byte, except that the CoCo line logic clears bit 7 itself: after 0xa0 is
	// written, 0x20 may be read back.
	uint8_t             latch;
	uint8_t             drq;
	uint8_t             intrq;
	uint8_t             rtc_address;   // Disto clock register, 0-15
	running_device *    cartslot;
	running_device *    wd17xx;
	running_device *    disto;
	running_device *    cloud9;
};

fdc_board *get_token(running_device *pcb) { return chip_token<fdc_board>(pcb); }

// The port is read on each call, so a changed setting takes effect at the next access. The default
// 0xff matches neither clock, so a machine without the port has none.
int rtc_type(running_device *pcb)
{
	return int(input_port_read_by_tag_or_default(pcb->machine, "real_time_clock", 0xff));
}

/* ----- lines ----- */

void coco_update_lines(running_device *, fdc_board *b)
{
	// Bit 5 lets INTRQ through as NMI. The same event drops bit 7, the HALT enable, before HALT is
	// worked out below: latch 0xa0 becomes 0x20. Otherwise, with DRQ low at the end of a command,
	// the CPU would stay halted and could not take the NMI.
	if (b->intrq && (b->latch & 0x20))
	{
		b->latch &= 0x7f;
		cartslot_set_line(b->cartslot, COCOCART_LINE_NMI, COCOCART_LINE_VALUE_ASSERT);
	}
	else
		cartslot_set_line(b->cartslot, COCOCART_LINE_NMI, COCOCART_LINE_VALUE_CLEAR);
	// While bit 7 is set, the CPU is held whenever DRQ is low and released when it rises, which
	// paces a transfer loop without polling.
	cartslot_set_line(b->cartslot, COCOCART_LINE_HALT,
	                  (!b->drq && (b->latch & 0x80)) ? COCOCART_LINE_VALUE_ASSERT : COCOCART_LINE_VALUE_CLEAR);
}

// Here the latch is only read, and DRQ goes to CART with no enable bit; this board does not use
// HALT.
void dragon_update_lines(running_device *, fdc_board *b)
{
	cartslot_set_line(b->cartslot, COCOCART_LINE_NMI,
	                  (b->intrq && (b->latch & 0x20)) ? COCOCART_LINE_VALUE_ASSERT : COCOCART_LINE_VALUE_CLEAR);
	cartslot_set_line(b->cartslot, COCOCART_LINE_CART, b->drq ? COCOCART_LINE_VALUE_ASSERT : COCOCART_LINE_VALUE_CLEAR);
}

void fdc_intrq_w(running_device *controller, int state)
{
	// The callback receives the controller, whose owner is the cartridge board holding the state.
	// The level is stored first because update_lines reads it from there.
	running_device *pcb = controller->owner;
	fdc_board *b = get_token(pcb);
	b->intrq = state ? 1 : 0;
	(*b->hw->update_lines)(pcb, b);
}

void fdc_drq_w(running_device *controller, int state)
{
	running_device *pcb = controller->owner;
	fdc_board *b = get_token(pcb);
	b->drq = state ? 1 : 0;
	(*b->hw->update_lines)(pcb, b);
}

/* ----- CoCo decoding ----- */

void coco_latch_w(running_device *pcb, fdc_board *b, uint8_t data)
{
	int drive, side = 0;
	// Bits 0 to 2 select drives 0 to 2, the highest set bit winning, and bit 6 is then the side.
	// With none of them set, bit 6 selects drive 3 instead: 0x41 is drive 0 side 1, 0x40 is drive
	// 3 side 0.
	if (data & 0x07)
	{
		drive = (data & 0x04) ? 2 : (data & 0x02) ? 1 : 0;
		side = (data & 0x40) ? 1 : 0;
	}
	else
		drive = (data & 0x40) ? 3 : 0;
	// Stored before the lines are updated, so that new enable bits act on the INTRQ and DRQ levels
	// already held.
	b->latch = data;
	(*b->hw->update_lines)(pcb, b);
	wd17xx_set_drive(b->wd17xx, uint8_t(drive));
	wd17xx_set_side(b->wd17xx, uint8_t(side));
	// The density input is active low, hence the inversion: bit 5 set gives double density. The
	// same bit also enables NMI.
	wd17xx_dden_w(b->wd17xx, (data & 0x20) ? 0 : 1);
}

uint8_t coco_fdc_r(running_device *pcb, uint32_t offset)
{
	fdc_board *b = get_token(pcb);
	uint8_t result = 0;
	// The mask drops bit 4, so 0x18 reads the same register as 8. Other offsets keep result at 0
	// unless a clock below fills it in.
	switch (offset & 0xef)
	{
		case 8:  result = wd17xx_status_r(b->wd17xx, 0); break;
		case 9:  result = wd17xx_track_r(b->wd17xx, 0); break;
		case 10: result = wd17xx_sector_r(b->wd17xx, 0); break;
		case 11: result = wd17xx_data_r(b->wd17xx, 0); break;
	}
	const int rtc = rtc_type(pcb);
	if (offset == 0x10 && rtc == COCO_RTC_DISTO && b->disto != nullptr)
		result = msm6242_r(b->disto, b->rtc_address);
	// The Cloud-9 clock is worked by reads alone: two addresses stand for a 0 and a 1 bit, and a
	// third returns data. The write handler therefore has no case for it.
	if (rtc == COCO_RTC_CLOUD9 && b->cloud9 != nullptr)
		switch (offset)
		{
			case 0x38: result = ds1315_read_0(b->cloud9, 0); break;
			case 0x39: result = ds1315_read_1(b->cloud9, 0); break;
			case 0x3c: result = ds1315_read_data(b->cloud9, 0); break;
		}
	return result;
}

void coco_fdc_w(running_device *pcb, uint32_t offset, uint8_t data)
{
	fdc_board *b = get_token(pcb);
	// Only the low five bits count, so 0x28 reaches the command register as 8 does. 0x10 and 0x11
	// match no case here and are left for the clock.
	switch (offset & 0x1f)
	{
		case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
			coco_latch_w(pcb, b, data);
			break;
		case 8:  wd17xx_command_w(b->wd17xx, 0, data); break;
		case 9:  wd17xx_track_w(b->wd17xx, 0, data); break;
		case 10: wd17xx_sector_w(b->wd17xx, 0, data); break;
		case 11: wd17xx_data_w(b->wd17xx, 0, data); break;
	}
	// The register number goes to 0x11 first and stays in rtc_address; accesses at 0x10 then use
	// it until it is changed.
	if ((offset == 0x10 || offset == 0x11) && b->disto != nullptr && rtc_type(pcb) == COCO_RTC_DISTO)
	{
		if (offset == 0x10)
			msm6242_w(b->disto, b->rtc_address, data);
		else
			b->rtc_address = data & 0x0f;
	}
}

/* ----- Dragon decoding ----- */

uint8_t dragon_fdc_r(running_device *pcb, uint32_t offset)
{
	fdc_board *b = get_token(pcb);
	switch (offset & 0xef)
	{
		case 0: return wd17xx_status_r(b->wd17xx, 0);
		case 1: return wd17xx_track_r(b->wd17xx, 0);
		case 2: return wd17xx_sector_r(b->wd17xx, 0);
		case 3: return wd17xx_data_r(b->wd17xx, 0);
	}
	return 0;
}

void dragon_fdc_w(running_device *pcb, uint32_t offset, uint8_t data)
{
	fdc_board *b = get_token(pcb);
	switch (offset & 0xef)
	{
		case 0:
			wd17xx_command_w(b->wd17xx, 0, data);
			// Commands with bit 7 set carry the side in bit 1: 0x82 selects side 1 and 0x80 side
			// 0. Other commands leave the side as it was.
			if (data & 0x80)
				wd17xx_set_side(b->wd17xx, (data >> 1) & 1);
			break;
		case 1: wd17xx_track_w(b->wd17xx, 0, data); break;
		case 2: wd17xx_sector_w(b->wd17xx, 0, data); break;
		case 3: wd17xx_data_w(b->wd17xx, 0, data); break;
		case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
			// Bit 2 must be set for the drive number to count: 0x06 selects drive 2, while 0x02
			// keeps the current drive.
			if (data & 0x04)
				wd17xx_set_drive(b->wd17xx, data & 0x03);
			// Bit 3 goes to the density input unchanged, so here a 0 means double density, the
			// reverse of the CoCo latch.
			wd17xx_dden_w(b->wd17xx, (data >> 3) & 1);
			b->latch = data;
			break;
	}
}

/* ----- the boards ----- */

const fdc_hardware coco_hardware = { "CoCo FDC", coco_update_lines, coco_fdc_r, coco_fdc_w, 1 };
// DRQ starts at 0 here and at 1 on the CoCo board, where a low DRQ would mean HALT as soon as bit
// 7 is set.
const fdc_hardware dragon_hardware = { "Dragon FDC", dragon_update_lines, dragon_fdc_r, dragon_fdc_w, 0 };

const wd17xx_interface fdc_wd17xx_interface = {
	DEVCB_NULL, DEVCB_LINE(fdc_intrq_w), DEVCB_LINE(fdc_drq_w), { "floppy0", "floppy1", "floppy2", "floppy3" }
};

MCONFIG_START(coco_fdc_tokens)
	MCONFIG_WD17XX_ADD("wd17xx", WD1773, fdc_wd17xx_interface)
	MCONFIG_DEVICE_ADD("disto", MSM6242, 0)
	MCONFIG_DEVICE_ADD("cloud9", DS1315, 0)
MCONFIG_END

MCONFIG_START(dragon_fdc_tokens)
	MCONFIG_WD17XX_ADD("wd17xx", WD179X, fdc_wd17xx_interface)
MCONFIG_END

void fdc_start(running_device *pcb, const fdc_hardware *hw)
{
	fdc_board *b = get_token(pcb);
	// Clearing comes first, since the fields set below would be wiped by it.
	std::memset(b, 0, sizeof(*b));
	b->hw = hw;
	b->drq = uint8_t(hw->initial_drq);
	b->cartslot = coco_cartslot_of_pcb(pcb);
	b->wd17xx = device_find_subdevice(pcb, "wd17xx");
	// The Dragon configuration adds neither clock, and the Dragon handlers do not use these two
	// fields.
	b->disto = device_find_subdevice(pcb, "disto");
	b->cloud9 = device_find_subdevice(pcb, "cloud9");
}

void coco_fdc_start(running_device *pcb) { fdc_start(pcb, &coco_hardware); }
void dragon_fdc_start(running_device *pcb) { fdc_start(pcb, &dragon_hardware); }

// Answers the queries both boards share; the configuration and start routine are handled by the
// callers before they fall back to this.
void fdc_common_info(const fdc_hardware *hw, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(fdc_board); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case COCOCART_INFO_FCT_READ:          info->f = reinterpret_cast<genf>(hw->read); break;
		case COCOCART_INFO_FCT_WRITE:         info->f = reinterpret_cast<genf>(hw->write); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, hw->name); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "CoCo FDC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/coco_fdc.cpp"); break;
	}
}

} // anonymous namespace

void coco_fdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(coco_fdc_tokens); break;
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(coco_fdc_start); break;
		default:                         fdc_common_info(&coco_hardware, state, info); break;
	}
}

void dragon_fdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(dragon_fdc_tokens); break;
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(dragon_fdc_start); break;
		default:                         fdc_common_info(&dragon_hardware, state, info); break;
	}
}

uint8_t coco_fdc_get_latch(running_device *pcb)
{
	return get_token(pcb)->latch;
}
