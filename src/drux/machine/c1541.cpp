// c1541.cpp - the 1540/1541 family of floppy drives and the 2031.
#include "c1541.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/cbm_dsk.h"
#include "drux/machine/cbmiec.h"
#include "drux/machine/ieee488.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/machine/via6522.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// 16 MHz divided by 16, 15, 14 and 13: four bit cells each
const uint32_t zone_clock[4] = { 1000000, 1066666, 1142857, 1230769 };

// One instance per drive, held in the device token. The VIA callbacks are handed a VIA, so they
// reach this through its owner; the timer, bus and reset entry points are handed the drive itself.
struct c1541_state
{
	// Bus address less 8, so device 8 is held as 0 and device 11 as 3.
	int32_t address;
	// Last ATN acknowledge bit the ROM wrote: port B bit 4 on the serial drives, bit 0 on the
	// 2031. The bus is left free when it equals the inverted ATN level.
	int32_t atna;
	// Holds the port bit, not the line level: 1 pulls DATA low.
	int32_t data_out;
	// Used by the 2031. Unlike data_out these hold line levels, so 0 pulls the line low.
	int32_t nrfd_out, ndac_out;
	c1541_head head;
	uint8_t yb;
	// Level of the disk VIA's CA2, which gates byte-ready: at 0 the line stays high however many
	// bytes pass.
	int32_t soe;
	// 1 during the bit cell in which a byte completed, otherwise 0.
	int32_t byte;
	// Level of the disk VIA's CB2: 1 while reading, which is when sync can be reported.
	int32_t mode;
	// Kept apart so that one VIA dropping its request does not cancel the other's.
	int32_t via0_irq, via1_irq;
	running_device *cpu, *via0, *via1;
	// The serial or the IEEE-488 bus, depending on the variant; it belongs to the machine, not to
	// the drive.
	running_device *bus;
};

// The device must be the drive itself. A VIA or floppy passed here would have its own token cast
// to the wrong type, hence drive_of() in the callbacks.
c1541_state *get_token(running_device *device)
{
	return static_cast<c1541_state *>(device->token);
}

const c1541_config *get_config(running_device *device)
{
	return static_cast<const c1541_config *>(device->baseconfig->inline_config);
}

// A sub-device's owner: the drive.
running_device *drive_of(running_device *sub)
{
	return sub->owner;
}

void set_byte_ready(c1541_state *d)
{
	// Active low: 0 needs both a finished byte and CA2 high. The same level goes to the CPU's
	// overflow input, which lets the ROM poll the V flag, and to the disk VIA's CA1. via1_ca1_r
	// must compute it the same way.
	const int level = (d->byte && d->soe) ? 0 : 1;
	cpu_queue_input_line(d->cpu, M6502_SET_OVERFLOW, level);
	via_ca1_w(d->via1, level);
}

void update_irq(c1541_state *d)
{
	// Both VIAs share the one IRQ input, so it is released when neither asks for it.
	cpu_queue_input_line(d->cpu, M6502_IRQ_LINE, (d->via0_irq || d->via1_irq) ? ASSERT_LINE : CLEAR_LINE);
}

// Runs once per bit cell. ptr is the drive, as passed to timer_alloc in c1541_head_start.
TIMER_CALLBACK(bit_tick)
{
	c1541_state *d = get_token(static_cast<running_device *>(ptr));
	c1541_head *h = &d->head;
	const int ready = c1541_head_shift(h);
	// no flux change reads as noise
	if (ready && (h->data & 0xff) == 0)
		h->data = uint16_t((h->data & 0xff00) | (random_next(machine) & 0xff));
	// The outputs are touched on edges alone. The shift returns 1 on a byte's eighth bit and 0 on
	// the next, so byte-ready goes low for one bit cell and then high again.
	if (ready != d->byte)
	{
		d->byte = ready;
		set_byte_ready(d);
	}
}

/* ----- the serial-side VIA ----- */

uint8_t via0_pa_r(running_device *, uint32_t)
{
	return 0;
}

// Port A bit 0 is the inverted track 0 line: it reads 1 when the floppy's line is 0.
uint8_t c1541c_via0_pa_r(running_device *via, uint32_t)
{
	return floppy_tk00_r(get_token(drive_of(via))->head.image) == 0 ? 1 : 0;
}

uint8_t via0_pb_r(running_device *via, uint32_t)
{
	const c1541_state *d = get_token(drive_of(via));
	return c1541_iec_port_r(d->bus, d->address);
}

int via0_ca1_r(running_device *via)
{
	// CA1 sees ATN inverted, matching the !level that c1541_iec_atn_w sends when the line changes.
	return cbm_iec_atn_r(get_token(drive_of(via))->bus) ? 0 : 1;
}

// DATA is released only when the ROM releases it and ATNA matches the
// inverted ATN: the hardware ATN acknowledge.
void write_data(running_device *drive, c1541_state *d, int atn)
{
	// With ATN low (0), atna must be 1 for DATA to be released; an atna still at 0 holds DATA low
	// even though data_out is 0.
	cbm_iec_data_w(d->bus, drive, (d->data_out == 0 && d->atna == !atn) ? 1 : 0);
}

void via0_pb_w(running_device *via, uint32_t, uint8_t v)
{
	running_device *drive = drive_of(via);
	c1541_state *d = get_token(drive);
	const int atn = cbm_iec_atn_r(d->bus);
	// The same rule as write_data, worked from v because the fields still hold the previous write.
	// With ATN low, v = 0x10 releases DATA, while v = 0x00 pulls it low as the acknowledge does
	// not match.
	cbm_iec_data_w(d->bus, drive, ((v & 0x02) == 0 && ((v >> 4) & 1) == !atn) ? 1 : 0);
	d->data_out = (v >> 1) & 1;
	// An inverting driver: bit 3 set pulls CLK low.
	cbm_iec_clk_w(d->bus, drive, 1 - ((v >> 3) & 1));
	d->atna = (v >> 4) & 1;
}

void via0_irq_w(running_device *via, int level)
{
	c1541_state *d = get_token(drive_of(via));
	d->via0_irq = level;
	update_irq(d);
}

/* ----- the 2031's IEEE-488 VIA ----- */

uint8_t c2031_via0_pa_r(running_device *via, uint32_t)
{
	return ieee488_dio_r(get_token(drive_of(via))->bus);
}

void c2031_via0_pa_w(running_device *via, uint32_t, uint8_t data)
{
	running_device *drive = drive_of(via);
	ieee488_dio_w(get_token(drive)->bus, drive, data);
}

uint8_t c2031_via0_pb_r(running_device *via, uint32_t)
{
	running_device *bus = get_token(drive_of(via))->bus;
	// Bits 1, 2, 3 and 6 carry the line levels as they are; ATN alone is inverted, into bit 7. All
	// lines high read 0x4e, and ATN going low makes that 0xce. The address is not in this port:
	// the ROM finds it through CA2.
	return uint8_t(ieee488_nrfd_r(bus) << 1 | ieee488_ndac_r(bus) << 2 | ieee488_eoi_r(bus) << 3 |
	               ieee488_dav_r(bus) << 6 | (ieee488_atn_r(bus) ? 0 : 0x80));
}

int c2031_via0_ca1_r(running_device *via)
{
	return ieee488_atn_r(get_token(drive_of(via))->bus) ? 0 : 1;
}

int c2031_via0_ca2_r(running_device *via)
{
	const c1541_state *d = get_token(drive_of(via));
	// Each address ties CA2 to a different mix of two port B outputs, so two probes tell them
	// apart. With NRFD 1 and ATNA 0, addresses 0 to 3 read 1, 0, 1, 0; with NRFD 0 and ATNA 1 they
	// read 1, 1, 0, 0.
	switch (d->address)
	{
		case 0:  return d->nrfd_out | d->atna;
		case 1:  return d->atna;
		case 2:  return d->nrfd_out;
		default: return 0;
	}
}

void c2031_handshake(running_device *drive, c1541_state *d, int atn)
{
	// The 2031's form of the ATN acknowledge. Until atna matches the inverted ATN, both NRFD and
	// NDAC are held low whatever the ROM asked for, which stalls the talker.
	const bool ok = d->atna == !atn;
	ieee488_nrfd_w(d->bus, drive, ok ? d->nrfd_out : 0);
	ieee488_ndac_w(d->bus, drive, ok ? d->ndac_out : 0);
}

void c2031_via0_pb_w(running_device *via, uint32_t, uint8_t v)
{
	running_device *drive = drive_of(via);
	c1541_state *d = get_token(drive);
	// All three fields must be stored before c2031_handshake, which works from them and not from
	// v.
	d->nrfd_out = (v >> 1) & 1;
	d->ndac_out = (v >> 2) & 1;
	ieee488_eoi_w(d->bus, drive, (v >> 3) & 1);
	ieee488_dav_w(d->bus, drive, (v >> 6) & 1);
	d->atna = v & 1;
	c2031_handshake(drive, d, ieee488_atn_r(d->bus));
}

/* ----- the disk-side VIA ----- */

uint8_t via1_pa_r(running_device *via, uint32_t)
{
	// The low eight bits of the shift register, the newest bit in bit 0. They move on with every
	// bit cell, so the ROM has to read the byte soon after byte-ready.
	return uint8_t(get_token(drive_of(via))->head.data);
}

uint8_t via1_pb_r(running_device *via, uint32_t)
{
	const c1541_state *d = get_token(drive_of(via));
	// Sync is active low: 0 when the last ten bits were all ones. Outside read mode it stays 1.
	const int sync = d->mode ? ((d->head.data & 0x3ff) == 0x3ff ? 0 : 1) : 1;
	return uint8_t(sync << 7 | (floppy_wpt_r(d->head.image) == 0 ? 0x10 : 0));
}

int via1_ca1_r(running_device *via)
{
	const c1541_state *d = get_token(drive_of(via));
	return (d->byte && d->soe) ? 0 : 1;
}

void via1_pa_w(running_device *via, uint32_t, uint8_t data)
{
	get_token(drive_of(via))->yb = data;
}

void via1_pb_w(running_device *via, uint32_t, uint8_t v)
{
	// This drive has one head, so the side is always 0.
	c1541_head_pb_w(&get_token(drive_of(via))->head, v, 0);
}

void via1_ca2_w(running_device *via, int level)
{
	c1541_state *d = get_token(drive_of(via));
	d->soe = level;
	// The gate acts at once: raising CA2 while a finished byte is pending pulls byte-ready low
	// without waiting for the next bit.
	set_byte_ready(d);
}

void via1_cb2_w(running_device *via, int level)
{
	get_token(drive_of(via))->mode = level;
}

void via1_irq_w(running_device *via, int level)
{
	c1541_state *d = get_token(drive_of(via));
	d->via1_irq = level;
	update_irq(d);
}

// Called on both load and unload, so the head does not go on reading the previous disk's buffered
// track.
void disk_change(running_device *image)
{
	c1541_head_load_track(&get_token(image->owner)->head, 0);
}

/* ----- configuration ----- */

const via6522_interface via0_intf = {
	DEVCB_HANDLER(via0_pa_r), DEVCB_HANDLER(via0_pb_r), DEVCB_LINE(via0_ca1_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(via0_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via0_irq_w)
};

// Differs from via0_intf in its first entry alone, which puts the track 0 sensor on port A.
const via6522_interface c1541c_via0_intf = {
	DEVCB_HANDLER(c1541c_via0_pa_r), DEVCB_HANDLER(via0_pb_r), DEVCB_LINE(via0_ca1_r), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(via0_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(via0_irq_w)
};

// Against the serial drives, port A is the data bus in both directions and CA2 is an input for the
// address. The interrupt handler is shared.
const via6522_interface c2031_via0_intf = {
	DEVCB_HANDLER(c2031_via0_pa_r), DEVCB_HANDLER(c2031_via0_pb_r), DEVCB_LINE(c2031_via0_ca1_r), DEVCB_NULL,
	DEVCB_LINE(c2031_via0_ca2_r), DEVCB_NULL, DEVCB_HANDLER(c2031_via0_pa_w), DEVCB_HANDLER(c2031_via0_pb_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via0_irq_w)
};

const via6522_interface via1_intf = {
	DEVCB_HANDLER(via1_pa_r), DEVCB_HANDLER(via1_pb_r), DEVCB_LINE(via1_ca1_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(via1_pa_w), DEVCB_HANDLER(via1_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via1_ca2_w),
	DEVCB_LINE(via1_cb2_w), DEVCB_LINE(via1_irq_w)
};

const floppy_config c1541_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD80, floppyoptions_c1541, 1
};

// The mirrors model partial address decoding. RAM repeats at 0x2000, 0x4000 and 0x6000, and each
// VIA's 16 registers repeat through its 1 KB block. The 16 KB ROM at 0x8000 repeats at 0xc000, so
// the 6502 fetches its vectors at 0xfffa-0xffff from region offset 0x3ffa on. The two device tags
// must match those in C1541_CONFIG.
#define C1541_MAP(name, region) \
	ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 8) \
		AM_RANGE(0x0000, 0x07ff) AM_MIRROR(0x6000) AM_RAM \
		AM_RANGE(0x1800, 0x180f) AM_MIRROR(0x63f0) AM_DEVREADWRITE("uab1", via_r, via_w) \
		AM_RANGE(0x1c00, 0x1c0f) AM_MIRROR(0x63f0) AM_DEVREADWRITE("ucd4", via_r, via_w) \
		AM_RANGE(0x8000, 0xbfff) AM_MIRROR(0x4000) AM_ROM AM_REGION(region, 0) \
	ADDRESS_MAP_END

C1541_MAP(c1540_map, "c1540")
C1541_MAP(c1541_map, "c1541")
C1541_MAP(sx1541_map, "sx1541")
C1541_MAP(c1541ii_map, "c1541ii")
C1541_MAP(oc118_map, "oc118")
C1541_MAP(c1541c_map, "c1541c")
C1541_MAP(c2031_map, "c2031")

#define C1541_CONFIG(name, map, via0) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("ucd5", m6502_get_info, 1000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
		MCONFIG_DEVICE_ADD("uab1", VIA6522, 1000000) \
		MCONFIG_DEVICE_CONFIG(via0) \
		MCONFIG_DEVICE_ADD("ucd4", VIA6522, 1000000) \
		MCONFIG_DEVICE_CONFIG(via1_intf) \
		MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c1541_floppy_config) \
	MCONFIG_END

C1541_CONFIG(c1540_config, c1540_map, via0_intf)
C1541_CONFIG(c1541_config_tokens, c1541_map, via0_intf)
C1541_CONFIG(sx1541_config, sx1541_map, via0_intf)
C1541_CONFIG(c1541ii_config, c1541ii_map, via0_intf)
C1541_CONFIG(oc118_config, oc118_map, via0_intf)
C1541_CONFIG(c1541c_config, c1541c_map, c1541c_via0_intf)
C1541_CONFIG(c2031_config, c2031_map, c2031_via0_intf)

ROM_START(c1540)
	ROM_REGION(0x4000, "c1540", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("325302-01.uab4", 0x0000, 0x2000, CRC(29ae9752))
	ROM_LOAD("325303-01.uab5", 0x2000, 0x2000, CRC(10b39158))
ROM_END

ROM_START(c1541)
	ROM_REGION(0x6000, "c1541", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("325302-01.uab4", 0x0000, 0x2000, CRC(29ae9752))
	ROM_DEFAULT_BIOS("r6")
	ROM_SYSTEM_BIOS(0, "r1", "Commodore 1541 DOS rev. 1")
	ROMX_LOAD("901229-01.uab5", 0x2000, 0x2000, CRC(9a48d3f0), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r2", "Commodore 1541 DOS rev. 2")
	ROMX_LOAD("901229-02.uab5", 0x2000, 0x2000, CRC(b29bab75), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "r3", "Commodore 1541 DOS rev. 3")
	ROMX_LOAD("901229-03.uab5", 0x2000, 0x2000, CRC(9126e74a), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "r4", "Commodore 1541 DOS rev. 4")
	ROMX_LOAD("901229-04.uab5", 0x2000, 0x2000, NO_DUMP, ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "r5", "Commodore 1541 DOS rev. 5")
	ROMX_LOAD("901229-05 ae.uab5", 0x2000, 0x2000, CRC(361c9f37), ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "r6", "Commodore 1541 DOS rev. 6")
	ROMX_LOAD("901229-06 aa.uab5", 0x2000, 0x2000, CRC(3a235039), ROM_BIOS(6))
	ROM_SYSTEM_BIOS(6, "jiffydos", "JiffyDOS v6.01")
	ROMX_LOAD("jiffydos 1541.uab5", 0x4000, 0x2000, CRC(bc7e4aeb), ROM_BIOS(7))
ROM_END

ROM_START(sx1541)
	ROM_REGION(0xa000, "sx1541", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("325302-01.uab4", 0x0000, 0x2000, CRC(29ae9752))
	ROM_LOAD("901229-05 ae.uab5", 0x2000, 0x2000, CRC(361c9f37))
	ROM_LOAD("jiffydos sx1541", 0x4000, 0x4000, CRC(783575f6))
	ROM_LOAD("1541 flash.uab5", 0x8000, 0x2000, CRC(22f7757e))
ROM_END

ROM_START(c1541ii)
	ROM_REGION(0x8000, "c1541ii", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_DEFAULT_BIOS("r2")
	ROM_SYSTEM_BIOS(0, "r1", "Commodore 1541-II DOS 251968-03")
	ROMX_LOAD("251968-03.u4", 0x0000, 0x4000, CRC(899fa3c5), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r2", "Commodore 1541-II DOS 355640-01")
	ROMX_LOAD("355640-01.u4", 0x0000, 0x4000, CRC(57224cde), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "jiffydos", "JiffyDOS v6.01")
	ROMX_LOAD("jiffydos 1541-ii.u4", 0x4000, 0x4000, CRC(dd409902), ROM_BIOS(3))
ROM_END

ROM_START(oc118)
	ROM_REGION(0x8000, "oc118", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("oc118.bin", 0x0000, 0x4000, NO_DUMP)
	ROM_LOAD("jiffydos oc118.bin", 0x4000, 0x4000, CRC(46c3302c))
ROM_END

ROM_START(c1541c)
	ROM_REGION(0x4000, "c1541c", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_DEFAULT_BIOS("r2")
	ROM_SYSTEM_BIOS(0, "r1", "Commodore 1541C DOS 251968-01")
	ROMX_LOAD("251968-01.ua2", 0x0000, 0x4000, CRC(1b3ca08d), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r2", "Commodore 1541C DOS 251968-02")
	ROMX_LOAD("251968-02.ua2", 0x0000, 0x4000, CRC(2d862d20), ROM_BIOS(2))
ROM_END

ROM_START(c2031)
	ROM_REGION(0x4000, "c2031", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("901484-03.u5f", 0x0000, 0x2000, CRC(ee4b893b))
	ROM_LOAD("901484-05.u5h", 0x2000, 0x2000, CRC(6a629054))
ROM_END

// A loaded state keeps the head inside the buffer.
void bound_head(running_machine *, void *param)
{
	c1541_head_bound(&static_cast<c1541_state *>(param)->head);
}

void c1541_start(running_device *device)
{
	c1541_state *d = get_token(device);
	const c1541_config *config = get_config(device);
	// Gives the value for port B bits 5 and 6: device 9 becomes 1 and reads as 0x20.
	d->address = config->address - 8;
	// the VIA's CA2 and CB2 outputs come out of reset high and say so only
	// on a change: byte-ready enabled, head reading
	d->soe = 1;
	d->mode = 1;
	d->cpu = device_find_subdevice(device, "ucd5");
	d->via0 = device_find_subdevice(device, "uab1");
	d->via1 = device_find_subdevice(device, "ucd4");
	// Looked up by tag in the whole machine, since the bus is shared and not a sub-device of the
	// drive.
	d->bus = machine_find_device(device->machine, config->bus_tag);
	c1541_head *h = &d->head;
	c1541_head_start(h, device, disk_change, bit_tick);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Each size must equal the width of its field, as the pointer carries no type. The tag keeps
	// the entries of several drives apart. Device pointers are left out because they are found
	// again at each start.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "c1541->address", &d->address, 4 },     { "c1541->track_len", &h->track_len, 4 },
		{ "c1541->buffer_pos", &h->buffer_pos, 4 }, { "c1541->bit_pos", &h->bit_pos, 4 },
		{ "c1541->bit_count", &h->bit_count, 4 }, { "c1541->data", &h->data, 2 },
		{ "c1541->yb", &d->yb, 1 },               { "c1541->byte", &d->byte, 4 },
		{ "c1541->atna", &d->atna, 4 },           { "c1541->ds", &h->ds, 4 },
		{ "c1541->stp", &h->stp, 4 },             { "c1541->soe", &d->soe, 4 },
		{ "c1541->mode", &d->mode, 4 },           { "c1541->via0_irq", &d->via0_irq, 4 },
		{ "c1541->via1_irq", &d->via1_irq, 4 },   { "c1541->data_out", &d->data_out, 4 },
		{ "c1541->nrfd_out", &d->nrfd_out, 4 },   { "c1541->ndac_out", &d->ndac_out, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the address is shifted into the serial port's bits; the bit count steps up to a byte
	state_require_match(device->machine, d->address, "the c1541's drive address");
	// Between ticks the count never exceeds 7, as c1541_head_shift clears it on reaching 8.
	state_require_range(device->machine, h->bit_count, 0, 7, "the c1541's bit count");
	state_register_postload_callback(device->machine, bound_head, d);
}

void c1541_reset(running_device *device)
{
	// The CPU and both VIAs are reset here; the head's position, track buffer and shift register
	// are not cleared.
	c1541_state *d = get_token(device);
	device_call_reset(d->cpu);
	device_call_reset(d->via0);
	device_call_reset(d->via1);
}

} // anonymous namespace

// Answers the three requests in which the variants differ and returns true. False means nothing
// was written to info, and the caller must ask c1540_get_info instead.
bool c1541_variant_info(uint32_t state, deviceinfo *info, const char *name, const rom_entry *roms,
                        const machine_config_token *config)
{
	switch (state)
	{
		case DEVICE_INFO_NAME:           std::strcpy(info->s, name); return true;
		case DEVICE_INFO_ROM_REGION:     info->p = const_cast<rom_entry *>(roms); return true;
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(config); return true;
	}
	return false;
}

/* ----- the GCR head ----- */

void c1541_head_load_track(c1541_head *h, int side)
{
	h->track_len = C1541_TRACK_BUFFER;
	h->buffer_pos = 0;
	// Bytes leave the buffer top bit first, so each track starts at bit 7 of byte 0. The shift
	// register is not cleared, so bits from before the load remain in it until shifted out.
	h->bit_pos = 7;
	h->bit_count = 0;
	// Passed by address with the buffer's capacity in it. The usable length is taken from the
	// track size below.
	int length = C1541_TRACK_BUFFER;
	floppy_drive_read_track_data(h->image, side, h->track_buffer, &length);
	const int size = floppy_drive_get_track_size(h->image, side);
	// a track longer than the buffer is cut to it
	h->track_len = size < 0 ? 0 : size > C1541_TRACK_BUFFER ? C1541_TRACK_BUFFER : size;
}

// Moves the head by one bit and returns 1 when that bit completes a byte. After a sync mark, the
// bits 01010010 raise bit_count from 0 to 8; the last one returns 1 with 0x52 in the low byte of
// data.
int c1541_head_shift(c1541_head *h)
{
	// without a track buffer_pos stays 0: the head re-reads the first byte
	h->data = uint16_t(h->data << 1 | ((h->track_buffer[h->buffer_pos] >> h->bit_pos) & 1));
	h->bit_pos--;
	h->bit_count++;
	if (h->bit_pos < 0)
	{
		h->bit_pos = 7;
		h->buffer_pos++;
		// The track is a loop, so the end runs on into the start. With a track_len of 0 this test
		// is true after every byte.
		if (h->buffer_pos >= h->track_len)
			h->buffer_pos = 0;
	}
	// Ten ones in a row are a sync mark. Holding the count at 0 for as long as it lasts makes the
	// first bit after it bit one of a byte, which is how bytes get aligned.
	if ((h->data & 0x3ff) == 0x3ff)
		h->bit_count = 0;
	else if (h->bit_count > 7)
	{
		h->bit_count = 0;
		return 1;
	}
	return 0;
}

// Decodes the disk VIA's port B: bits 0-1 are the stepper phase, bit 2 the motor, bits 5-6 the
// speed zone. Each part acts on a change alone, so rewriting the same value neither reloads the
// track nor disturbs the bit timing. The motor comes first because stepping tests its new state.
void c1541_head_pb_w(c1541_head *h, uint8_t v, int side)
{
	const int mtr = (v >> 2) & 1;
	if (mtr != h->mtr)
	{
		// Fills the buffer before the bit timer is let run, so the first bits come from the track
		// now under the head.
		if (mtr)
			c1541_head_load_track(h, side);
		// The motor line is active low, hence the inversion.
		floppy_drive_set_motor_line(h->image, !mtr);
		timer_set_enabled(h->bit_timer, mtr);
		h->mtr = mtr;
	}
	const int p = v & 3;
	// With the motor off, a phase change is not even recorded; the next write with the motor on is
	// compared with the old phase.
	if (p != h->stp && h->mtr)
	{
		// Phases count modulo 4: one up, including 3 to 0, steps inward by a track, and one down,
		// including 0 to 3, steps outward. A jump of two has no direction, so the head stays put,
		// but the new phase is still kept.
		if (p == ((h->stp + 1) & 3))
		{
			floppy_drive_seek(h->image, 1);
			c1541_head_load_track(h, side);
		}
		else if (p == ((h->stp + 3) & 3))
		{
			floppy_drive_seek(h->image, -1);
			c1541_head_load_track(h, side);
		}
		h->stp = p;
	}
	const int ds = (v >> 5) & 3;
	if (ds != h->ds)
	{
		// Time for one bit cell. Zone 0 gives 1000000 / 4 = 250000 bits per second, or 4
		// microseconds; zone 3 gives 307692, or about 3.25 microseconds.
		const attoseconds_t period = ATTOSECONDS_PER_SECOND / (zone_clock[ds] / 4);
		timer_arm(h->bit_timer, attotime_zero, 0, attotime_make(0, period));
		h->ds = ds;
	}
}

// The caller supplies both callbacks. The drive needs a sub-device tagged "floppy0", and is itself
// what tick receives as ptr.
void c1541_head_start(c1541_head *h, running_device *drive, void (*disk_change)(running_device *image),
                      void (*tick)(running_machine *machine, void *ptr, int32_t param))
{
	h->image = device_find_subdevice(drive, "floppy0");
	floppy_drive_set_load_callback(h->image, disk_change);
	floppy_drive_set_unload_callback(h->image, disk_change);
	h->bit_timer = timer_alloc(drive->machine, tick, drive, __FILE__, __LINE__, "bit_tick");
}

uint8_t c1541_iec_port_r(running_device *bus, int address)
{
	// DATA, CLK and ATN read inverted. Address 1 with all lines high gives 0x20, and ATN going low
	// makes it 0xa0. The address must be 0 to 3: a 4 would land in bit 7, on top of ATN.
	return uint8_t((cbm_iec_data_r(bus) ? 0 : 0x01) | (cbm_iec_clk_r(bus) ? 0 : 0x04) | (address << 5) |
	               (cbm_iec_atn_r(bus) ? 0 : 0x80));
}

void c1541_head_bound(c1541_head *h)
{
	// Restored values are used as an index and a shift count in c1541_head_shift, so each is
	// forced into range. track_len goes first because the buffer_pos test relies on it.
	if (h->track_len < 0 || h->track_len > C1541_TRACK_BUFFER)
		h->track_len = C1541_TRACK_BUFFER;
	// With a track_len of 0, a position inside the buffer is left alone; the shift returns it to 0
	// at the end of the byte.
	if (h->buffer_pos < 0 || h->buffer_pos >= C1541_TRACK_BUFFER || (h->track_len > 0 && h->buffer_pos >= h->track_len))
		h->buffer_pos = 0;
	if (h->bit_pos < 0 || h->bit_pos > 7)
		h->bit_pos = 7;
	h->ds &= 3;
	h->stp &= 3;
}

void c1541_iec_atn_w(running_device *device, int level)
{
	c1541_state *d = get_token(device);
	// CA1 takes the inverted level, so ATN going low is a rising edge there.
	via_ca1_w(d->via0, !level);
	// Reworks DATA with the new level at once, without waiting for the CPU. If ATN falls while
	// atna is 0, DATA goes low straight away, which tells the controller that a device is present.
	write_data(device, d, level);
}

void c1541_iec_reset_w(running_device *device, int level)
{
	// The line is active low: going low resets the drive, going high does nothing.
	if (!level)
		device_call_reset(device);
}

void c2031_ieee488_atn_w(running_device *device, int level)
{
	c1541_state *d = get_token(device);
	via_ca1_w(d->via0, !level);
	// As on the serial bus, the answer does not wait for the ROM: ATN falling while atna is 0
	// pulls NRFD and NDAC low immediately.
	c2031_handshake(device, d, level);
}

void c2031_ieee488_ifc_w(running_device *device, int level)
{
	// Interface clear is active low too and resets the whole drive, not just its bus side.
	if (!level)
		device_call_reset(device);
}

// Serves as the base for every variant. A request not listed here leaves info untouched.
void c1540_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The size of the block that get_token casts, so it must remain that of c1541_state.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(c1541_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(c1541_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(c1540)); break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(c1540_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(c1541_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(c1541_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Commodore VIC-1540"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Commodore VIC-1540"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/c1541"); break;
	}
}

// Asks c1541_variant_info first, then falls back to the 1540. For example, c2031_get_info gives
// its own name, ROMs and machine configuration, but the start, reset and family of the 1540.
#define C1541_VARIANT(fn, name, roms, config) \
	void fn(const device_config *device, uint32_t state, deviceinfo *info) \
	{ \
		if (!c1541_variant_info(state, info, name, ROM_NAME(roms), config)) \
			c1540_get_info(device, state, info); \
	}

C1541_VARIANT(c1541_get_info, "Commodore VIC-1541", c1541, c1541_config_tokens)
C1541_VARIANT(sx1541_get_info, "Commodore SX1541", sx1541, sx1541_config)
C1541_VARIANT(c1541ii_get_info, "Commodore 1541-II", c1541ii, c1541ii_config)
C1541_VARIANT(oc118_get_info, "Oceanic OC-118", oc118, oc118_config)
C1541_VARIANT(c1541c_get_info, "Commodore 1541C", c1541c, c1541c_config)
C1541_VARIANT(c2031_get_info, "Commodore 2031", c2031, c2031_config)
