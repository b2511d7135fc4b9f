// c1571.cpp - the 1570, 1571 and 1571CR drives.
#include "c1571.h"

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
#include "emu/timer.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/machine/mos6526.h"
#include "emu/machine/via6522.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Joins a 6502, two VIAs, a CIA, a disk controller and a floppy drive to the serial bus through
// one shared token. The bit timer shifts the head one cell at a time; a finished byte goes into
// yb, and set_byte_ready signals it to the CPU's overflow input and the disk-side VIA. Port and
// CIA outputs are stored as levels, from which write_data and write_srq work out the bus lines, so
// a field must be updated before its helper runs. Interrupt levels from the three chips meet in
// update_irq. The 1570, 1571 and 1571CR share this code and differ in name, ROM set and machine
// configuration.
struct c1571_state
{
	int32_t address;
	int32_t data_out;
	int32_t atn_ack;
	int32_t ser_dir;
	int32_t sp_out, cnt_out;
	c1541_head head;
	uint8_t yb;
	int32_t soe;
	int32_t byte;
	int32_t mode;
	int32_t side;
	int32_t clock_2mhz;
	int32_t via0_irq, via1_irq, cia_irq;
	running_device *cpu, *via0, *via1, *cia, *wd1770;
	running_device *bus;
};

c1571_state *get_token(running_device *device)
{
	return static_cast<c1571_state *>(device->token);
}

// A sub-device's owner: the drive.
c1571_state *drive_state(running_device *sub)
{
	return get_token(sub->owner);
}

// The chips share one IRQ input, so each level is kept separately and the line drops only when all
// three are 0. If the CIA lets go while via0_irq is still 1, the CPU keeps seeing the interrupt.
void update_irq(c1571_state *d)
{
	cpu_queue_input_line(d->cpu, M6502_IRQ_LINE, (d->via0_irq || d->via1_irq || d->cia_irq) ? ASSERT_LINE : CLEAR_LINE);
}

// Active low: 0 means a byte is ready and soe lets it through. Port A, CA1 and set_byte_ready all
// take the level from here, so they cannot disagree.
int byte_ready_level(const c1571_state *d)
{
	return (d->byte && d->soe) ? 0 : 1;
}

// Must be called after a change to byte or soe, the two inputs of the level; the CPU and the VIA
// are told of it nowhere else.
void set_byte_ready(c1571_state *d)
{
	const int level = byte_ready_level(d);
	cpu_queue_input_line(d->cpu, M6502_SET_OVERFLOW, level);
	via_ca1_w(d->via1, level);
}

// DATA is released only when the ROM releases it, ATN ACK matches the
// inverted ATN and, in fast-serial output, the CIA's data bit is 1.
void write_data(running_device *drive, c1571_state *d)
{
	const int atn = cbm_iec_atn_r(d->bus);
	// The ATN comparison answers the host without waiting for the ROM: when ATN goes to 0 while
	// atn_ack is 0, the two differ and DATA is pulled to 0. It is released once the ROM sets
	// atn_ack to 1, provided data_out is 0 and the serial output does not hold it.
	const bool release = d->atn_ack == !atn && d->data_out == 0 && (!d->ser_dir || d->sp_out);
	cbm_iec_data_w(d->bus, drive, release ? 1 : 0);
}

// In fast-serial output the CIA's CNT drives SRQ.
void write_srq(running_device *drive, c1571_state *d)
{
	// Outside output the drive writes 1, which leaves SRQ to the other bus members.
	cbm_iec_srq_w(d->bus, drive, d->ser_dir ? (d->cnt_out & 1) : 1);
}

TIMER_CALLBACK(bit_tick)
{
	c1571_state *d = get_token(static_cast<running_device *>(ptr));
	// The result is 1 for the single cell that completes a byte and 0 for the next, so byte is a
	// pulse one cell long and not a latch.
	const int boundary = c1541_head_shift(&d->head);
	if (boundary)
	{
		// the byte latch holds each byte until the next; no flux change reads as noise
		const uint8_t b = uint8_t(d->head.data);
		// Stored before byte-ready is signalled, so whoever reacts to the line finds the new byte
		// and not the one before it.
		d->yb = b != 0 ? b : uint8_t(random_next(machine));
	}
	// Signals changes only. Each byte gives one falling and one rising edge, and the cells in
	// between make no calls to the CPU or the VIA.
	if (boundary != d->byte)
	{
		d->byte = boundary;
		set_byte_ready(d);
	}
}

/* ----- the serial-side VIA ----- */

uint8_t via0_pa_r(running_device *via, uint32_t)
{
	const c1571_state *d = drive_state(via);
	// Bit 7 is low when a byte is ready. With floppy_tk00_r nonzero the port reads 0x81 while
	// waiting and 0x01 once the byte is there.
	return uint8_t((floppy_tk00_r(d->head.image) ? 0x01 : 0) | (byte_ready_level(d) << 7));
}

uint8_t via0_pb_r(running_device *via, uint32_t)
{
	const c1571_state *d = drive_state(via);
	return c1541_iec_port_r(d->bus, d->address);
}

int via0_ca1_r(running_device *via)
{
	// Inverted in the same way as the level c1571_iec_atn_w pushes, so polling CA1 and being
	// notified give the same answer.
	return cbm_iec_atn_r(drive_state(via)->bus) ? 0 : 1;
}

int via0_ca2_r(running_device *via)
{
	// Matches the polarity that floppy_wpt_w pushes into CA2.
	return floppy_wpt_r(drive_state(via)->head.image) == 0 ? 1 : 0;
}

void via0_pa_w(running_device *via, uint32_t, uint8_t v)
{
	running_device *drive = via->owner;
	c1571_state *d = get_token(drive);
	// 2 MHz: the CPU, the CIA and the VIAs; the controller and the head keep theirs
	const int fast = (v >> 5) & 1;
	// The ROM writes this port for other bits too, so the clocks are touched only when bit 5
	// really changes. A write of 0x22 selects 2 MHz and fast-serial output, with side 0 and ATN
	// released.
	if (fast != d->clock_2mhz)
	{
		const uint32_t clock = fast ? 2000000 : 1000000;
		cpu_change_clock(d->cpu, int32_t(clock));
		device_change_clock(d->cpu, clock);
		mos6526_set_clock(d->cia, clock);
		via_set_clock(d->via0, clock);
		via_set_clock(d->via1, clock);
		d->clock_2mhz = fast;
	}
	// Set before the two calls below, because both lines depend on the direction. Turning it round
	// also brings in the CIA levels stored while the drive was listening.
	d->ser_dir = (v >> 1) & 1;
	write_data(drive, d);
	write_srq(drive, d);
	const int side = (v >> 2) & 1;
	if (side != d->side)
	{
		d->side = side;
		// The controller gets the side as well, so that it and the GCR head work on the same
		// surface.
		wd17xx_set_side(d->wd1770, uint8_t(side));
		// With the motor off the buffer keeps its old contents. The new side is already stored,
		// and via1_pb_w and disk_change pass it on to their own loads.
		if (d->head.mtr)
			c1541_head_load_track(&d->head, side);
	}
	// Bit 6 is inverted on its way out: a 1 written by the ROM pulls ATN to 0.
	cbm_iec_atn_w(d->bus, drive, 1 - ((v >> 6) & 1));
}

void via0_pb_w(running_device *via, uint32_t, uint8_t v)
{
	running_device *drive = via->owner;
	c1571_state *d = get_token(drive);
	// Both fields are stored before the one write_data call, so the bus never sees a mix of old
	// and new bits. A write of 0x0a, for example, pulls both DATA and CLK to 0.
	d->atn_ack = (v >> 4) & 1;
	d->data_out = (v >> 1) & 1;
	write_data(drive, d);
	cbm_iec_clk_w(d->bus, drive, 1 - ((v >> 3) & 1));
}

void via0_irq_w(running_device *via, int level)
{
	c1571_state *d = drive_state(via);
	d->via0_irq = level;
	update_irq(d);
}

/* ----- the disk-side VIA ----- */

uint8_t via1_pa_r(running_device *via, uint32_t)
{
	return drive_state(via)->yb;
}

void via1_pa_w(running_device *via, uint32_t, uint8_t data)
{
	// Shares yb with the read path, so the next byte from bit_tick replaces what was written.
	drive_state(via)->yb = data;
}

uint8_t via1_pb_r(running_device *via, uint32_t)
{
	const c1571_state *d = drive_state(via);
	// SYNC is active low and does not depend on mode here. With floppy_wpt_r returning 0, the port
	// reads 0x10 during SYNC and 0x90 otherwise.
	const int sync = (d->head.data & 0x3ff) == 0x3ff ? 0 : 1;
	return uint8_t(sync << 7 | (floppy_wpt_r(d->head.image) == 0 ? 0x10 : 0));
}

int via1_ca1_r(running_device *via)
{
	return byte_ready_level(drive_state(via));
}

void via1_pb_w(running_device *via, uint32_t, uint8_t v)
{
	c1571_state *d = drive_state(via);
	// The selected side goes along so that a track loaded by this write comes from the surface the
	// ROM chose on the other VIA.
	c1541_head_pb_w(&d->head, v, d->side);
}

void via1_ca2_w(running_device *via, int level)
{
	c1571_state *d = drive_state(via);
	d->soe = level;
	// Applied at once: if a byte is flagged at this moment, the line moves now and does not wait
	// for the next bit cell.
	set_byte_ready(d);
}

void via1_cb2_w(running_device *via, int level)
{
	drive_state(via)->mode = level;
}

void via1_irq_w(running_device *via, int level)
{
	c1571_state *d = drive_state(via);
	d->via1_irq = level;
	update_irq(d);
}

/* ----- the CIA, the controller and the drive ----- */

void cia_irq_w(running_device *cia, int level)
{
	c1571_state *d = drive_state(cia);
	d->cia_irq = level;
	update_irq(d);
}

void cia_cnt_w(running_device *cia, int level)
{
	c1571_state *d = drive_state(cia);
	// Kept even when the drive is listening and SRQ does not follow it, so that a later switch to
	// output starts from the CIA's present level.
	d->cnt_out = level;
	write_srq(cia->owner, d);
}

void cia_sp_w(running_device *cia, int level)
{
	c1571_state *d = drive_state(cia);
	// Stored in either direction for the same reason as cnt_out; write_data looks at it only in
	// fast-serial output.
	d->sp_out = level;
	write_data(cia->owner, d);
}

// A constant 0 holds the controller's active-low double-density input asserted.
int wd1770_dden_r(running_device *)
{
	return 0;
}

void floppy_wpt_w(running_device *floppy, int level)
{
	// Passes on the inverted level as it changes, while via0_ca2_r answers when the VIA asks.
	via_ca2_w(drive_state(floppy)->via0, 1 - level);
}

void disk_change(running_device *image)
{
	c1571_state *d = get_token(image->owner);
	// Reloads whether or not the motor is on, unlike the side change in via0_pa_w, so no data of
	// the previous disk stays in the buffer.
	c1541_head_load_track(&d->head, d->side);
}

const via6522_interface via0_intf = {
	DEVCB_HANDLER(via0_pa_r), DEVCB_HANDLER(via0_pb_r), DEVCB_LINE(via0_ca1_r), DEVCB_NULL, DEVCB_LINE(via0_ca2_r),
	DEVCB_NULL, DEVCB_HANDLER(via0_pa_w), DEVCB_HANDLER(via0_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(via0_irq_w)
};

// CA2 and CB2 are outputs on this VIA, for soe and mode, whereas the serial-side VIA has CA2 as an
// input for write protect.
const via6522_interface via1_intf = {
	DEVCB_HANDLER(via1_pa_r), DEVCB_HANDLER(via1_pb_r), DEVCB_LINE(via1_ca1_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(via1_pa_w), DEVCB_HANDLER(via1_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via1_ca2_w),
	DEVCB_LINE(via1_cb2_w), DEVCB_LINE(via1_irq_w)
};

const mos6526_interface cia_intf = { 0, DEVCB_LINE(cia_irq_w), DEVCB_NULL, DEVCB_LINE(cia_cnt_w), DEVCB_LINE(cia_sp_w),
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Only the first of the four drive slots is filled; it names the same "floppy0" whose track the
// GCR head reads.
const wd17xx_interface wd1770_intf = { DEVCB_LINE(wd1770_dden_r), DEVCB_NULL, DEVCB_NULL, { "floppy0", nullptr, nullptr, nullptr } };

const floppy_config c1570_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(floppy_wpt_w), DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD80,
	floppyoptions_c1571, 1
};

// Double-sided, which is the one difference from the 1570's floppy configuration; both accept the
// same image formats.
const floppy_config c1571_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(floppy_wpt_w), DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80,
	floppyoptions_c1571, 1
};

// Each chip answers at a single place in this map. The 1571 map repeats them with mirrors: 0x03f0
// makes the VIA at 0x1800 answer every 16 bytes up to 0x1bff, so 0x1810 reaches the same register
// as 0x1800.
ADDRESS_MAP_START(c1570_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x1800, 0x180f) AM_DEVREADWRITE("u9", via_r, via_w)
	AM_RANGE(0x1c00, 0x1c0f) AM_DEVREADWRITE("u4", via_r, via_w)
	AM_RANGE(0x2000, 0x2003) AM_DEVREADWRITE("u11", wd17xx_r, wd17xx_w)
	AM_RANGE(0x4000, 0x400f) AM_DEVREADWRITE("u20", mos6526_r, mos6526_w)
	AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION("c1570", 0)
ADDRESS_MAP_END

ADDRESS_MAP_START(c1571_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x1800, 0x180f) AM_MIRROR(0x03f0) AM_DEVREADWRITE("u9", via_r, via_w)
	AM_RANGE(0x1c00, 0x1c0f) AM_MIRROR(0x03f0) AM_DEVREADWRITE("u4", via_r, via_w)
	AM_RANGE(0x2000, 0x2003) AM_MIRROR(0x1ffc) AM_DEVREADWRITE("u11", wd17xx_r, wd17xx_w)
	AM_RANGE(0x4000, 0x400f) AM_MIRROR(0x3ff0) AM_DEVREADWRITE("u20", mos6526_r, mos6526_w)
	AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION("c1571", 0)
ADDRESS_MAP_END

ADDRESS_MAP_START(c1571cr_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x1800, 0x180f) AM_DEVREADWRITE("u9", via_r, via_w)
	AM_RANGE(0x1c00, 0x1c0f) AM_DEVREADWRITE("u4", via_r, via_w)
	AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION("c1571cr", 0)
ADDRESS_MAP_END

#define C1571_CONFIG(name, map, floppy) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("u1", m6502_get_info, 1000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
		MCONFIG_DEVICE_ADD("u9", VIA6522, 1000000) \
		MCONFIG_DEVICE_CONFIG(via0_intf) \
		MCONFIG_DEVICE_ADD("u4", VIA6522, 1000000) \
		MCONFIG_DEVICE_CONFIG(via1_intf) \
		MCONFIG_DEVICE_ADD("u20", MOS6526, 1000000) \
		MCONFIG_DEVICE_CONFIG(cia_intf) \
		MCONFIG_WD17XX_ADD("u11", WD1770, wd1770_intf) \
		MCONFIG_FLOPPY_DRIVE_ADD("floppy0", floppy) \
	MCONFIG_END

C1571_CONFIG(c1570_config, c1570_map, c1570_floppy_config)
C1571_CONFIG(c1571_config_tokens, c1571_map, c1571_floppy_config)
C1571_CONFIG(c1571cr_config, c1571cr_map, c1571_floppy_config)

ROM_START(c1570)
	ROM_REGION(0x8000, "c1570", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("315090-01.u2", 0x0000, 0x8000, CRC(5a0c7937))
ROM_END

ROM_START(c1571)
	ROM_REGION(0x10000, "c1571", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("310654-03.u2", 0x0000, 0x8000, CRC(3889b8b8))
	ROM_LOAD("310654-05.u2", 0x0000, 0x8000, CRC(5755bae3))
	ROM_LOAD("jiffydos 1571.u2", 0x8000, 0x8000, CRC(fe6cac6d))
ROM_END

ROM_START(c1571cr)
	ROM_REGION(0x10000, "c1571cr", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("318047-01.u102", 0x0000, 0x8000, CRC(f24efcc4))
	ROM_LOAD("jiffydos 1571d.u102", 0x8000, 0x8000, CRC(9cba146d))
ROM_END

void bound_head(running_machine *, void *param)
{
	c1571_state *d = static_cast<c1571_state *>(param);
	c1541_head_bound(&d->head);
	// A loaded side is cut to its lowest bit, since only 0 and 1 exist; a 3 would become 1.
	d->side &= 1;
}

void c1571_start(running_device *device)
{
	c1571_state *d = get_token(device);
	const c1571_config *config = static_cast<const c1571_config *>(device->baseconfig->inline_config);
	// Held less 8 because c1541_iec_port_r puts it straight into bits 5-6: device 10 is kept as 2
	// and reads as 0x40.
	d->address = config->address - 8;
	// the VIA's CA2 and CB2 outputs come out of reset high and say so only
	// on a change: byte-ready enabled, head reading
	d->soe = 1;
	d->mode = 1;
	d->cpu = device_find_subdevice(device, "u1");
	d->via0 = device_find_subdevice(device, "u9");
	d->via1 = device_find_subdevice(device, "u4");
	d->cia = device_find_subdevice(device, "u20");
	d->wd1770 = device_find_subdevice(device, "u11");
	// Looked up in the whole machine, not among the sub-devices, because the bus belongs to the
	// host system.
	d->bus = machine_find_device(device->machine, config->bus_tag);
	c1541_head *h = &d->head;
	// Fills in head.image, which the write-protect and track-zero handlers read, and hands over
	// the two callbacks that work on this token.
	c1541_head_start(h, device, disk_change, bit_tick);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Sizes are given by hand and must match the fields: 1 for yb, 2 for the shift register, 4 for
	// the rest. The head's fields are listed one by one, as its struct also holds pointers.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "c1571->address", &d->address, 4 },   { "c1571->data_out", &d->data_out, 4 },
		{ "c1571->atn_ack", &d->atn_ack, 4 },   { "c1571->ser_dir", &d->ser_dir, 4 },
		{ "c1571->sp_out", &d->sp_out, 4 },     { "c1571->cnt_out", &d->cnt_out, 4 },
		{ "c1571->stp", &h->stp, 4 },           { "c1571->mtr", &h->mtr, 4 },
		{ "c1571->track_len", &h->track_len, 4 }, { "c1571->buffer_pos", &h->buffer_pos, 4 },
		{ "c1571->bit_pos", &h->bit_pos, 4 },   { "c1571->bit_count", &h->bit_count, 4 },
		{ "c1571->data", &h->data, 2 },         { "c1571->yb", &d->yb, 1 },
		{ "c1571->ds", &h->ds, 4 },             { "c1571->soe", &d->soe, 4 },
		{ "c1571->byte", &d->byte, 4 },         { "c1571->mode", &d->mode, 4 },
		{ "c1571->side", &d->side, 4 },         { "c1571->via0_irq", &d->via0_irq, 4 },
		{ "c1571->via1_irq", &d->via1_irq, 4 }, { "c1571->cia_irq", &d->cia_irq, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the address is shifted into the serial port's bits; the bit count steps up to a byte
	state_require_match(device->machine, d->address, "the c1571's drive address");
	state_require_range(device->machine, h->bit_count, 0, 7, "the c1571's bit count");
	state_register_postload_callback(device->machine, bound_head, d);
}

void c1571_reset(running_device *device)
{
	c1571_state *d = get_token(device);
	device_call_reset(d->cpu);
	device_call_reset(d->via0);
	device_call_reset(d->via1);
	device_call_reset(d->cia);
	device_call_reset(d->wd1770);
	// Set after the chips are reset, so these idle levels stand whatever the CIA reported
	// meanwhile. A 1 in each leaves DATA and SRQ released if the ROM turns to output before
	// sending.
	d->sp_out = 1;
	d->cnt_out = 1;
}

} // anonymous namespace

void c1571_iec_srq_w(running_device *device, int level)
{
	c1571_state *d = get_token(device);
	// In output the CIA's own CNT drives SRQ, so passing the line back would feed the drive its
	// own clock.
	if (!d->ser_dir)
		mos6526_cnt_w(d->cia, level);
}

void c1571_iec_atn_w(running_device *device, int level)
{
	c1571_state *d = get_token(device);
	// The VIA is told first, then DATA is worked out again, because its release depends on ATN
	// even when the ROM writes nothing.
	via_ca1_w(d->via0, !level);
	write_data(device, d);
}

void c1571_iec_data_w(running_device *device, int level)
{
	c1571_state *d = get_token(device);
	// Guarded like SRQ: while sending, the drive must not shift its own data back in.
	if (!d->ser_dir)
		mos6526_sp_w(d->cia, level);
}

void c1571_iec_reset_w(running_device *device, int level)
{
	// RESET acts on level 0; its return to 1 does nothing.
	if (!level)
		device_call_reset(device);
}

// Also the base for the 1571 and 1571CR, which come here for what they do not answer themselves.
// Token size, start and reset must therefore suit all three.
void c1570_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(c1571_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(c1571_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(c1570)); break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(c1570_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(c1571_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(c1571_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Commodore 1570"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Commodore 1571"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/c1571"); break;
	}
}

void c1571_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// Name, ROM set and machine configuration are this drive's own. A question such as
	// DEVICE_INFO_START gets false and falls through to the 1570's answer, c1571_start.
	if (!c1541_variant_info(state, info, "Commodore 1571", ROM_NAME(c1571), c1571_config_tokens))
		c1570_get_info(device, state, info);
}

void c1571cr_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// Same fallback as the 1571, with this model's own ROM set and address map.
	if (!c1541_variant_info(state, info, "Commodore 1571CR", ROM_NAME(c1571cr), c1571cr_config))
		c1570_get_info(device, state, info);
}
