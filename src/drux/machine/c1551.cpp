// c1551.cpp - the 1551 disk drive.
#include "drux/machine/c1551.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/cbm_dsk.h"
#include "drux/machine/cbmgcr.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/machine/tpi6525.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Runs the drive from one token that its CPU port, two TPIs and floppy callbacks share. No timer
// moves the head: the handlers that use or change head fields first go through caught_up, which
// shifts in the bits due since head_time, fills yb and raises the byte flag. Reading port B of the
// disk-side TPI takes the byte and clears the flag. The two TPIs never call each other; data,
// status, DAV and ACK pass between them as plain token fields. Setup must find the sub-devices
// before anything can call back, since the handlers use those pointers.
struct c1551_state
{
	int32_t address;
	uint8_t tcbm_data;
	int32_t status, dav, ack;
	int32_t stp, mtr;
	uint8_t track_buffer[CBM_GCR_TRACK_BUFFER];
	int32_t track_len, buffer_pos, bit_pos, bit_count;
	uint16_t data;
	uint8_t yb;
	int32_t ds, soe, byte, mode;
	attotime head_time;   // the head's fields stand for this time
	running_device *cpu, *tpi0, *tpi1, *image;
	emu_timer *bit_timer;   // none: the head catches up when read
};

c1551_state *get_token(running_device *device)
{
	return static_cast<c1551_state *>(device->token);
}

// Handlers are given the sub-device that was accessed, so its owner leads back to the drive.
// Passing the drive itself here would reach the wrong token; use get_token for that.
c1551_state *drive_of(running_device *sub)
{
	return get_token(sub->owner);
}

// Tests only the newest ten bits, so 0x03ff and 0xffff both count as SYNC while 0x03fe does not.
// With mode 0 it is false whatever the register holds.
bool sync(const c1551_state *d)
{
	return d->mode == 1 && (d->data & 0x3ff) == 0x3ff;
}

// The head moved on to the current CPU's local time.
c1551_state *caught_up(c1551_state *d)
{
	running_machine *machine = d->cpu->machine;
	// SYNC holds the bit count at zero, so byte framing starts from the first bit that breaks the
	// run of ones. Without that, bytes would keep whatever alignment the head had before the mark.
	cbm_gcr_catch_up(d, timer_current_time(machine), [machine](c1551_state *h) {
		if (sync(h))
			h->bit_count = 0;
		else if (h->bit_count > 7)
		{
			h->bit_count = 0;
			// Keeps the low eight bits: a register of 0x0155 gives 0x55. A byte the ROM has not
			// read yet is overwritten.
			h->yb = uint8_t(h->data);
			// no flux change reads as noise
			if (h->yb == 0)
				h->yb = uint8_t(random_next(machine));
			// Stays 1 over later bits until tpi0_pb_r clears it, so a slow polling loop still sees
			// it.
			h->byte = 1;
		}
	});
	return d;
}

/* ----- the drive CPU's port ----- */

uint8_t port_r(running_device *cpu, uint8_t)
{
	// A ROM loop that polls this port depends on the catch-up: without it the byte flag would not
	// change between reads. With a byte latched, soe set and floppy_wpt_r returning 0, the result
	// is 0x90.
	const c1551_state *d = caught_up(drive_of(cpu));
	return uint8_t((floppy_wpt_r(d->image) == 0 ? 0x10 : 0) | (d->byte && d->soe ? 0x80 : 0));
}

void port_w(running_device *cpu, uint8_t, uint8_t v)
{
	// The arguments' order matters: cells that passed before this write are shifted under the old
	// control value, and only then does the new one apply.
	cbm_gcr_control_w(caught_up(drive_of(cpu)), v);
}

/* ----- the TPIs ----- */

uint8_t tpi0_pa_r(running_device *tpi, uint32_t) { return drive_of(tpi)->tcbm_data; }
// One byte serves both directions. tpi1_pa_w stores into the same field, so the last writer wins,
// and the DAV and ACK fields are what tell the two sides whose byte it is.
void tpi0_pa_w(running_device *tpi, uint32_t, uint8_t data) { drive_of(tpi)->tcbm_data = data; }

uint8_t tpi0_pb_r(running_device *tpi, uint32_t)
{
	// Catching up before clearing keeps byte and flag together: a byte completed just before the
	// read is returned and its flag dropped. Clearing first would leave the flag raised for a byte
	// already taken.
	c1551_state *d = caught_up(drive_of(tpi));
	d->byte = 0;
	return d->yb;
}

// Catches up first so that a byte already due cannot later replace the written value. The byte
// flag is not touched.
void tpi0_pb_w(running_device *tpi, uint32_t, uint8_t data) { caught_up(drive_of(tpi))->yb = data; }

uint8_t tpi0_pc_r(running_device *tpi, uint32_t)
{
	// SYNC is active low in bit 6. Device 9 with DAV set reads 0xe0 between marks and 0xa0 during
	// SYNC.
	const c1551_state *d = caught_up(drive_of(tpi));
	return uint8_t(d->address << 5 | (sync(d) ? 0 : 0x40) | (d->dav ? 0x80 : 0));
}

void tpi0_pc_w(running_device *tpi, uint32_t, uint8_t v)
{
	// Bits already passed are judged under the old mode, because sync depends on it. Writing 0x19,
	// for example, gives status 1, ACK 1 and mode 1.
	c1551_state *d = caught_up(drive_of(tpi));
	d->status = v & 3;
	d->ack = (v >> 3) & 1;
	d->mode = (v >> 4) & 1;
}

// The host-side handlers touch only handshake fields, so they need no catch-up. The bits cross
// over: the host's DAV leaves on bit 6 and the drive reads it on bit 7, while the drive's ACK
// leaves on bit 3 and the host reads it on bit 7.
uint8_t tpi1_pa_r(running_device *tpi, uint32_t) { return drive_of(tpi)->tcbm_data; }
void tpi1_pa_w(running_device *tpi, uint32_t, uint8_t data) { drive_of(tpi)->tcbm_data = data; }
uint8_t tpi1_pb_r(running_device *tpi, uint32_t) { return uint8_t(drive_of(tpi)->status); }
uint8_t tpi1_pc_r(running_device *tpi, uint32_t) { return uint8_t(drive_of(tpi)->ack ? 0x80 : 0); }
void tpi1_pc_w(running_device *tpi, uint32_t, uint8_t v) { drive_of(tpi)->dav = (v >> 6) & 1; }

void irq_tick(running_device *timer, void *, int32_t)
{
	// a pulse: held until the CPU takes it
	cpu_queue_input_line(drive_of(timer)->cpu, M6502_IRQ_LINE, HOLD_LINE);
}

void disk_change(running_device *image)
{
	// The old track is played up to the present before it is replaced; otherwise the elapsed cells
	// would be taken from the new one.
	cbm_gcr_load_track(caught_up(get_token(image->owner)));
}

/* ----- configuration ----- */

const m6502_interface c1551_cpu_intf = { nullptr, nullptr, port_r, port_w };

const tpi6525_interface tpi0_intf = { DEVCB_HANDLER(tpi0_pa_r), DEVCB_HANDLER(tpi0_pb_r), DEVCB_HANDLER(tpi0_pc_r),
	                                  DEVCB_HANDLER(tpi0_pa_w), DEVCB_HANDLER(tpi0_pb_w), DEVCB_HANDLER(tpi0_pc_w),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
// Port B has no output handler, since status runs only from drive to host.
const tpi6525_interface tpi1_intf = { DEVCB_HANDLER(tpi1_pa_r), DEVCB_HANDLER(tpi1_pb_r), DEVCB_HANDLER(tpi1_pc_r),
	                                  DEVCB_HANDLER(tpi1_pa_w), DEVCB_NULL, DEVCB_HANDLER(tpi1_pc_w),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const floppy_config c1551_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD80, floppyoptions_c1551, 1
};

// clang-format off
ADDRESS_MAP_START(c1551_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_MIRROR(0x0800) AM_RAM
	AM_RANGE(0x4000, 0x4007) AM_MIRROR(0x3ff8) AM_DEVREADWRITE("u3", tpi6525_r, tpi6525_w)
	AM_RANGE(0xc000, 0xffff) AM_ROM AM_REGION("c1551", 0)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(c1551_machine_config)
	MCONFIG_CPU_ADD("u2", m6510t_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c1551_map)
	MCONFIG_DEVICE_CONFIG(c1551_cpu_intf)
	MCONFIG_DEVICE_ADD("u3", TPI6525, 0)
	MCONFIG_DEVICE_CONFIG(tpi0_intf)
	MCONFIG_DEVICE_ADD("ci_u2", TPI6525, 0)
	MCONFIG_DEVICE_CONFIG(tpi1_intf)
	MCONFIG_TIMER_ADD_PERIODIC("irq", irq_tick, 8333333333333LL)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c1551_floppy_config)
MCONFIG_END

ROM_START(c1551)
	ROM_REGION(0x4000, "c1551", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("318001-01.u4", 0x0000, 0x4000, CRC(6d16d024))
ROM_END

// A loaded state keeps the head inside the buffer.
void bound_head(running_machine *, void *param)
{
	c1551_state *d = static_cast<c1551_state *>(param);
	cbm_gcr_bound(d);
	// a head time from outside the last second restarts the head now
	const attotime now = timer_current_time(d->cpu->machine);
	// Testing for a future time first keeps the subtraction from going negative. At 5.0 s a head
	// time of 4.2 s is kept, while 3.5 s is reset to now, which limits how many cells the next
	// catch-up must shift.
	if (attotime_compare(d->head_time, now) > 0 || attotime_subtract(now, d->head_time).seconds > 0)
		d->head_time = now;
}

void c1551_start(running_device *device)
{
	c1551_state *d = get_token(device);
	const c1551_config *config = static_cast<const c1551_config *>(device->baseconfig->inline_config);
	// Stored less 8, so device 8 is 0 and device 9 is 1, the value that tpi0_pc_r shifts into bit
	// 5.
	d->address = config->address - 8;
	d->cpu = device_find_subdevice(device, "u2");
	d->tpi0 = device_find_subdevice(device, "u3");
	d->tpi1 = device_find_subdevice(device, "ci_u2");
	d->image = device_find_subdevice(device, "floppy0");
	floppy_drive_set_load_callback(d->image, disk_change);
	floppy_drive_set_unload_callback(d->image, disk_change);
	d->bit_timer = nullptr;

	running_device *host = machine_find_device(device->machine, config->cpu_tag);
	// Without the host CPU there is no address space to map the TPI into, so the start stops here.
	if (host == nullptr)
		throw_fatalerror("%s: no host CPU '%s'", dynstr_text(&device->tag), config->cpu_tag);
	const offs_t base = d->address == 0 ? 0xfef0 : 0xfec0;
	// Covers eight addresses, 0xfef0 to 0xfef7 for device 8. The handler is bound to tpi1, whose
	// owner is the drive, so host accesses end in the tpi1 handlers above.
	memory_install_device_handler8(device_get_space(host, ADDRESS_SPACE_PROGRAM), d->tpi1, base, base + 7, 0, 0,
	                               tpi6525_r, "tpi6525_r", tpi6525_w, "tpi6525_w", 0);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Each size must equal its field's own, as the pointers are untyped. The address is left out
	// because it comes from the configuration at every start.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "c1551->tcbm_data", &d->tcbm_data, 1 }, { "c1551->status", &d->status, 4 },
		{ "c1551->dav", &d->dav, 4 },             { "c1551->ack", &d->ack, 4 },
		{ "c1551->stp", &d->stp, 4 },             { "c1551->mtr", &d->mtr, 4 },
		{ "c1551->track_len", &d->track_len, 4 }, { "c1551->buffer_pos", &d->buffer_pos, 4 },
		{ "c1551->bit_pos", &d->bit_pos, 4 },     { "c1551->bit_count", &d->bit_count, 4 },
		{ "c1551->data", &d->data, 2 },           { "c1551->yb", &d->yb, 1 },
		{ "c1551->ds", &d->ds, 4 },               { "c1551->soe", &d->soe, 4 },
		{ "c1551->byte", &d->byte, 4 },           { "c1551->mode", &d->mode, 4 },
		{ "c1551->head_time.seconds", &d->head_time.seconds, 4 },
		{ "c1551->head_time.attoseconds", &d->head_time.attoseconds, 8 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// subtracted from now after the load
	timer_state_require_time(device->machine, d->head_time, "the c1551's head time");
	// the byte's cells so far: a byte is taken at the eighth
	state_require_range(device->machine, d->bit_count, 0, 7, "the c1551's bit count");
	state_register_postload_callback(device->machine, bound_head, d);
}

void c1551_reset(running_device *device)
{
	c1551_state *d = get_token(device);
	device_call_reset(d->cpu);
	device_call_reset(d->tpi0);
	// Lets port_r show a latched byte on bit 7; with soe at 0 the flag would stay hidden.
	d->soe = 1;
}

} // anonymous namespace

void c1551_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// A question with no case leaves info as the caller passed it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(c1551_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(c1551_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(c1551)); break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(c1551_machine_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(c1551_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(c1551_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Commodore 1551"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Commodore Plus/4"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/c1551"); break;
	}
}
