// c1581.cpp - the 1581 and 1563 drives.
#include "c1581.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/cbm_dsk.h"
#include "drux/machine/c1541.h"
#include "drux/machine/cbmiec.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/machine/mos6526.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Token data of one drive. The int32 fields are latches: data_out, atn_ack and ser_dir come from
// the CIA's port B, sp_out and cnt_out from its serial pins. write_data and write_srq combine them
// into bus levels, so a handler stores its latch first and then calls them. The device pointers
// are looked up in c1581_start and are not registered for save states.
struct c1581_state
{
	int32_t address;
	int32_t data_out;
	int32_t atn_ack;
	int32_t ser_dir;
	int32_t sp_out, cnt_out;
	running_device *cpu, *cia, *wd1770, *bus, *image;
};

// The cast relies on c1581_get_info reporting sizeof(c1581_state) as the token size.
c1581_state *get_token(running_device *device)
{
	return static_cast<c1581_state *>(device->token);
}

// Chip callbacks receive the chip, not the drive, so the state is reached through the chip's
// owner.
c1581_state *drive_state(running_device *sub)
{
	return get_token(sub->owner);
}

// DATA is released only when the ROM releases it, an asserted ATN is not
// being acknowledged and, in fast-serial output, the CIA's data bit is 1.
void write_data(running_device *drive, c1581_state *d)
{
	const int atn = cbm_iec_atn_r(d->bus);
	// With data_out 0, atn_ack 1 and ATN low, release is false and DATA is pulled low. With
	// ser_dir 0, sp_out has no say, so a stale CIA data bit cannot hold the line.
	const bool release = d->data_out == 0 && !(d->atn_ack && !atn) && (!d->ser_dir || d->sp_out);
	cbm_iec_data_w(d->bus, drive, release ? 1 : 0);
}

// While the drive listens (ser_dir 0), SRQ is released, so another bus member can clock it. Only
// in output does the CIA's CNT level reach the bus.
void write_srq(running_device *drive, c1581_state *d)
{
	cbm_iec_srq_w(d->bus, drive, d->ser_dir ? (d->cnt_out & 1) : 1);
}

void cia_irq_w(running_device *cia, int level)
{
	cpu_queue_input_line(drive_state(cia)->cpu, M6502_IRQ_LINE, level ? ASSERT_LINE : CLEAR_LINE);
}

// The level is stored even in input direction, so a later port B write that sets ser_dir puts the
// current CNT level on SRQ.
void cia_cnt_w(running_device *cia, int level)
{
	c1581_state *d = drive_state(cia);
	d->cnt_out = level;
	write_srq(cia->owner, d);
}

void cia_sp_w(running_device *cia, int level)
{
	c1581_state *d = drive_state(cia);
	d->sp_out = level;
	write_data(cia->owner, d);
}

uint8_t cia_pa_r(running_device *cia, uint32_t)
{
	const c1581_state *d = drive_state(cia);
	const int not_ready = floppy_drive_get_flag_state(d->image, FLOPPY_DRIVE_READY) ? 0 : 1;
	// Bit 1 is set when the drive is not ready, bits 3-4 carry the device number less 8, and bit 7
	// is the disk change line. Device 9, ready, with that line at 1, reads 0x08 | 0x80 = 0x88.
	return uint8_t(not_ready << 1 | (d->address & 3) << 3 | (floppy_dskchg_r(d->image) ? 0x80 : 0));
}

void cia_pa_w(running_device *cia, uint32_t, uint8_t v)
{
	const c1581_state *d = drive_state(cia);
	// Port bit 0 is the inverse of the side: 0 selects side 1 and 1 selects side 0.
	wd17xx_set_side(d->wd1770, uint8_t(1 - (v & 1)));
	const int motor = (v >> 2) & 1;   // 0 runs it
	floppy_drive_set_motor_line(d->image, motor);
	// Ready follows the motor: motor bit 0 gives ready 1, motor bit 1 gives ready 0. cia_pa_r
	// reports this flag back inverted.
	floppy_drive_set_ready_state(d->image, 1 - motor, 1);
}

uint8_t cia_pb_r(running_device *cia, uint32_t)
{
	const c1581_state *d = drive_state(cia);
	// The bus inputs are inverted: a low DATA, CLK or ATN line reads as 1 in bit 0, 2 or 7. Bit 6
	// is set when floppy_wpt_r gives 0.
	return uint8_t((cbm_iec_data_r(d->bus) ? 0 : 0x01) | (cbm_iec_clk_r(d->bus) ? 0 : 0x04) |
	               (floppy_wpt_r(d->image) ? 0 : 0x40) | (cbm_iec_atn_r(d->bus) ? 0 : 0x80));
}

void cia_pb_w(running_device *cia, uint32_t, uint8_t v)
{
	running_device *drive = cia->owner;
	c1581_state *d = get_token(drive);
	d->data_out = (v >> 1) & 1;
	// CLK depends on no other latch and goes out at once; bit 3 set pulls it low, so 0x08 gives
	// level 0.
	cbm_iec_clk_w(d->bus, drive, 1 - ((v >> 3) & 1));
	d->atn_ack = (v >> 4) & 1;
	d->ser_dir = (v >> 5) & 1;
	// Both lines are worked out again after all the latches are stored, because ser_dir decides
	// the source of DATA as well as of SRQ. Calling either earlier would put out a level for the
	// old direction.
	write_data(drive, d);
	write_srq(drive, d);
}

// DDEN is active low, so a constant 0 keeps the controller in double density (MFM).
int wd1770_dden_r(running_device *)
{
	return 0;
}

// The time of day counts at the chip's own 2 MHz.
const mos6526_interface cia_intf = { 2000000, DEVCB_LINE(cia_irq_w), DEVCB_NULL, DEVCB_LINE(cia_cnt_w), DEVCB_LINE(cia_sp_w),
	                                 DEVCB_HANDLER(cia_pa_r), DEVCB_HANDLER(cia_pa_w), DEVCB_HANDLER(cia_pb_r),
	                                 DEVCB_HANDLER(cia_pb_w) };

const wd17xx_interface wd1770_intf = { DEVCB_LINE(wd1770_dden_r), DEVCB_NULL, DEVCB_NULL, { "floppy0", nullptr, nullptr, nullptr } };

const floppy_config c1581_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_c1581, 1
};

// The mirrors repeat each chip through its 8 KB window: 0x5ff3 without the mirror bits 0x1ff0 is
// 0x4003, register 3 of the CIA.
#define C1581_MAP(name, region) \
	ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 8) \
		AM_RANGE(0x0000, 0x1fff) AM_MIRROR(0x2000) AM_RAM \
		AM_RANGE(0x4000, 0x400f) AM_MIRROR(0x1ff0) AM_DEVREADWRITE("u5", mos6526_r, mos6526_w) \
		AM_RANGE(0x6000, 0x6003) AM_MIRROR(0x1ffc) AM_DEVREADWRITE("u4", wd17xx_r, wd17xx_w) \
		AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION(region, 0) \
	ADDRESS_MAP_END

// The two maps differ only in the ROM region they read.
C1581_MAP(c1581_map, "c1581")
C1581_MAP(c1563_map, "c1563")

#define C1581_CONFIG(name, map) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("u1", m6502_get_info, 2000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
		MCONFIG_DEVICE_ADD("u5", MOS8520, 2000000) \
		MCONFIG_DEVICE_CONFIG(cia_intf) \
		MCONFIG_WD17XX_ADD("u4", WD1770, wd1770_intf) \
		MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c1581_floppy_config) \
	MCONFIG_END

C1581_CONFIG(c1581_config_tokens, c1581_map)
C1581_CONFIG(c1563_config, c1563_map)

ROM_START(c1581)
	ROM_REGION(0x10000, "c1581", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("beta.u2", 0x0000, 0x8000, CRC(ecc223cd))
	ROM_LOAD("318045-01.u2", 0x0000, 0x8000, CRC(113af078))
	ROM_LOAD("318045-02.u2", 0x0000, 0x8000, CRC(a9011b84))
	ROM_LOAD("jiffydos 1581.u2", 0x8000, 0x8000, CRC(98873d0f))
ROM_END

ROM_START(c1563)
	ROM_REGION(0x8000, "c1563", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("1563-rom.bin", 0x0000, 0x8000, CRC(1d184687))
ROM_END

void c1581_start(running_device *device)
{
	c1581_state *d = get_token(device);
	const c1581_config *config = static_cast<const c1581_config *>(device->baseconfig->inline_config);
	// Bus numbers 8-11 become 0-3, which fit the two address bits in cia_pa_r.
	d->address = config->address - 8;
	d->cpu = device_find_subdevice(device, "u1");
	d->cia = device_find_subdevice(device, "u5");
	d->wd1770 = device_find_subdevice(device, "u4");
	// The bus belongs to the machine, not to this drive, so it is looked up by tag there instead
	// of among the subdevices.
	d->bus = machine_find_device(device->machine, config->bus_tag);
	d->image = device_find_subdevice(device, "floppy0");

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; int32_t *field; } entries[] = {
		{ "c1581->address", &d->address }, { "c1581->data_out", &d->data_out }, { "c1581->atn_ack", &d->atn_ack },
		{ "c1581->ser_dir", &d->ser_dir }, { "c1581->sp_out", &d->sp_out },     { "c1581->cnt_out", &d->cnt_out },
	};
	// Each entry is a single 4-byte item, so a field added to the table must be 32 bits wide.
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, 4, 1, __FILE__, __LINE__);
}

void c1581_reset(running_device *device)
{
	c1581_state *d = get_token(device);
	device_call_reset(d->cpu);
	device_call_reset(d->cia);
	device_call_reset(d->wd1770);
	// Set after the CIA's reset, so both serial lines end up high whatever levels the chip reports
	// through the callbacks while it resets.
	d->sp_out = 1;
	d->cnt_out = 1;
}

} // anonymous namespace

void c1581_iec_srq_w(running_device *device, int level)
{
	c1581_state *d = get_token(device);
	// In output direction the drive itself clocks SRQ; passing the level on would feed the CIA's
	// own clock back into CNT.
	if (!d->ser_dir)
		mos6526_cnt_w(d->cia, level);
}

void c1581_iec_atn_w(running_device *device, int level)
{
	c1581_state *d = get_token(device);
	mos6526_flag_w(d->cia, level);
	// DATA depends on ATN, so it is recomputed here: with atn_ack set, a falling ATN pulls DATA
	// low without waiting for the 6502.
	write_data(device, d);
}

void c1581_iec_data_w(running_device *device, int level)
{
	c1581_state *d = get_token(device);
	if (!d->ser_dir)
		mos6526_sp_w(d->cia, level);
}

void c1581_iec_reset_w(running_device *device, int level)
{
	// Reset is active low; the return to high does nothing.
	if (!level)
		device_call_reset(device);
}

void c1581_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(c1581_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(c1581_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(c1581)); break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(c1581_config_tokens); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(c1581_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(c1581_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Commodore 1581"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Commodore 1581"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/c1581"); break;
	}
}

void c1563_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The variant's own answers come first. Whatever c1541_variant_info does not handle, such as
	// the start and reset routines, falls through to the 1581.
	if (!c1541_variant_info(state, info, "Commodore 1563", ROM_NAME(c1563), c1563_config))
		c1581_get_info(device, state, info);
}
