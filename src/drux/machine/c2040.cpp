// c2040.cpp - the 2040 family of IEEE-488 floppy units.
#include "c2040.h"

#include "drux/devices/flopdrv.h"
#include "drux/machine/cbmdrive.h"
#include "drux/machine/cbmgcr.h"
#include "drux/formats/cbm_dsk.h"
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
#include "emu/machine/mos6530.h"
#include "emu/machine/riot6532.h"
#include "emu/machine/via6522.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Limit on the bytes held for one track; load_track and bound_heads keep track_len within it.
constexpr int TRACK_BUFFER = 16384;
// 2048 entries, one for each value of the 11-bit index built in decode.
constexpr uint32_t GCR_ROM_BYTES = 0x800;

// 2040/3040/4040: 16 MHz divided by 16, 15, 14 and 13, four cells each
const uint32_t zone_clock[4] = { 1000000, 1066666, 1142857, 1230769 };
// 8050/8250/SFD-1001: bits per second
const attoseconds_t rate_period[4] = { 2666666666666, 2500000000000, 2333335666669, 2166668833335 };

// The order counts: dual_rate and stepper compare with >= KIND_8050, so a new kind must go on the
// proper side of it.
enum c2040_kind { KIND_2040, KIND_4040, KIND_8050, KIND_8250, KIND_SFD1001 };

// One mechanism with its own track image and head position. The shift register and the bit count
// are not here: both units share one read channel in c2040_state.
struct c2040_unit
{
	// Last stepper phase, 0-3; a step is found by comparing the new phase with it.
	int32_t stp;
	// Motor line, active low: 0 runs.
	int32_t mtr;
	uint8_t track_buffer[TRACK_BUFFER];
	// buffer_pos must stay inside track_buffer and bit_pos within 0-7, counting down, since
	// shift_cell uses both before it checks them.
	int32_t track_len, buffer_pos, bit_pos;
	running_device *image;   // null where the unit has no mechanism
};

// State of one unit with one or two drives. Handlers that change what the head sees follow one
// pattern: catch_up with the old settings, change the field, then arm_next if the time of the next
// edge can differ.
struct c2040_state
{
	c2040_unit unit[2];
	int32_t drive, side, address;
	int32_t rfdo, daco, atna;
	// Density selection, 0-3, indexing the cell rate table in cell_of.
	int32_t ds;
	int32_t bit_count;
	uint16_t sr;
	uint8_t pi;
	// Points into the ROM region, at its last 2 KB; it is not owned.
	const uint8_t *gcr;
	uint16_t i;
	uint8_t e;
	// ready is active low: 0 for the one cell in which a byte is complete. rw is 1 for reading and
	// 0 for writing.
	int32_t ready, mode, rw, miot_irq;
	int kind;
	// the head is read lazily: its fields stand for head_time, and the
	// timer fires only at the next byte-ready edge while a motor runs
	attotime head_time;
	// Nonzero while the port's motor bits have at least one 0; otherwise head time just follows
	// the clock.
	int32_t moving;
	// Set while catch_up delivers edges, so that callbacks from the VIA do not enter it again.
	bool catching;
	running_machine *machine;
	running_device *cpu_dos, *cpu_fdc, *riot0, *riot1, *miot, *via;
	running_device *bus;
	emu_timer *bit_timer;
};

c2040_state *get_token(running_device *device) { return static_cast<c2040_state *>(device->token); }

const c2040_config *get_config(running_device *device)
{
	return static_cast<const c2040_config *>(device->baseconfig->inline_config);
}

c2040_state *drive_of(running_device *sub) { return get_token(sub->owner); }

bool dual_rate(const c2040_state *d) { return d->kind >= KIND_8050; }

// Fetches the track under the head and restarts at the top bit of its first byte. bit_count
// belongs to the shared read channel, so loading either unit restarts the byte count.
void load_track(c2040_state *d, int u)
{
	c2040_unit *unit = &d->unit[u];
	unit->track_len = TRACK_BUFFER;
	unit->buffer_pos = 0;
	unit->bit_pos = 7;
	d->bit_count = 0;
	if (unit->image == nullptr)
	{
		// No mechanism means an empty track; shift_cell then keeps returning to byte 0.
		unit->track_len = 0;
		return;
	}
	int length = TRACK_BUFFER;
	floppy_drive_read_track_data(unit->image, d->side, unit->track_buffer, &length);
	const int size = floppy_drive_get_track_size(unit->image, d->side);
	// a track longer than the buffer is cut to it
	unit->track_len = size < 0 ? 0 : size > TRACK_BUFFER ? TRACK_BUFFER : size;
}

// Ten 1 bits in a row while reading; in write mode there is no sync.
bool sync(const c2040_state *d) { return d->rw && (d->sr & 0x3ff) == 0x3ff; }

void decode(c2040_state *d)
{
	// Reading uses the upper half of the decoder ROM (bit 10 set) with the ten shifted bits.
	// Writing uses the lower half, with the data byte split around the mode bit: pi 0xa5 in mode 1
	// gives 0x005 | 0x010 | 0x140 = 0x155.
	d->i = d->rw ? uint16_t((d->sr & 0x3ff) | 0x400)
	             : uint16_t((d->pi & 0x0f) | (d->mode << 4) | ((d->pi & 0xf0) << 1));
	d->e = d->gcr[d->i];
}

// The error line is 1 only when decoder output bit 3 is 0 during the byte-ready cell. It needs an
// up-to-date e, so decode must have run.
int error_line(const c2040_state *d) { return (!(d->e & 0x08) && !d->ready) ? 1 : 0; }

void decoder_changed(c2040_state *d)
{
	decode(d);
	via_cb1_w(d->via, error_line(d));
}

attoseconds_t cell_of(const c2040_state *d)
{
	// The zone clock is divided by four per cell: 1000000 / 4 is 250000 cells a second, or 4
	// microseconds each. The later kinds take the period straight from their table.
	return dual_rate(d) ? rate_period[d->ds] : ATTOSECONDS_PER_SECOND / (zone_clock[d->ds] / 4);
}

// A copy of the head's position that can be moved without touching the drive: arm_next looks ahead
// with one, and catch_up works on one until its end.
struct head_pos
{
	uint16_t sr;
	int32_t bit_count, buffer_pos, bit_pos;
};

// One bit cell into the shift register (without a track buffer_pos stays
// 0: the head re-reads the first byte); gives the byte-ready level after it,
// low on the tenth bit after a sync or the last byte.
int shift_cell(const c2040_unit *u, int rw, head_pos &h)
{
	// Bits enter at the bottom, highest bit of each byte first.
	h.sr = uint16_t(h.sr << 1 | ((u->track_buffer[h.buffer_pos] >> h.bit_pos) & 1));
	if (--h.bit_pos < 0)
	{
		h.bit_pos = 7;
		if (++h.buffer_pos >= u->track_len)
			h.buffer_pos = 0;
	}
	h.bit_count++;
	// Each cell that still completes ten 1s restarts the count, so the first byte is counted from
	// the end of the sync, however long that is. Byte-ready stays high meanwhile.
	if (rw && (h.sr & 0x3ff) == 0x3ff)
	{
		h.bit_count = 0;
		return 1;
	}
	if (h.bit_count == 10)
	{
		h.bit_count = 0;
		return 0;
	}
	return 1;
}

// The position comes from the selected unit, so d->drive must not change between this call and
// set_head; the port handlers catch up before they switch drives.
head_pos head_of(const c2040_state *d)
{
	const c2040_unit *u = &d->unit[d->drive];
	return { d->sr, d->bit_count, u->buffer_pos, u->bit_pos };
}

void set_head(c2040_state *d, const head_pos &h)
{
	c2040_unit *u = &d->unit[d->drive];
	d->sr = h.sr;
	d->bit_count = h.bit_count;
	u->buffer_pos = h.buffer_pos;
	u->bit_pos = h.bit_pos;
}

void set_ready(c2040_state *d, int ready)
{
	// Stored first because error_line reads it. Callers decode before this, so CB1 gets the error
	// state of the byte that has just ended.
	d->ready = ready;
	via_ca1_w(d->via, ready);
	via_cb1_w(d->via, error_line(d));
	// SO straight into the floppy CPU: a queued change would cost a zero-delay
	// timer, ending every CPU's slice, on each byte (only this head drives it)
	if (dual_rate(d))
		cpu_write_register(d->cpu_fdc, CPUINFO_INPUT_STATE + M6502_SET_OVERFLOW, ready ? CLEAR_LINE : ASSERT_LINE);
}

// The head moved on to now, the current CPU's local time.
void catch_up(c2040_state *d)
{
	if (d->catching)
		return;   // a read from an edge being delivered: the head is there
	const attotime now = timer_current_time(d->machine);
	if (!d->moving)
	{
		// A stopped head still follows the clock; otherwise the idle time would count as cells
		// once a motor starts.
		d->head_time = now;
		return;
	}
	const attoseconds_t cell = cell_of(d);
	uint64_t n = cbm_gcr_cells_between(d->head_time, now, cell);
	if (n == 0)
		return;
	// Advances by whole cells only, so the fraction is kept: with 4 microsecond cells and 10
	// elapsed, two cells are run and 2 microseconds remain for the next call.
	d->head_time = cbm_gcr_cells_after(d->head_time, n, cell);
	const c2040_unit *u = &d->unit[d->drive];
	head_pos h = head_of(d);
	// set_ready calls into the VIA, which may read CA1, CB1 or a port back; those handlers call
	// catch_up and must return at once.
	d->catching = true;
	while (n-- > 0)
	{
		const int ready = shift_cell(u, d->rw, h);
		// Only changes are passed on. The shift register is stored and decoded first, so a handler
		// that reads the port from within the edge gets the byte at that edge and not a later one.
		if (ready != d->ready)
		{
			d->sr = h.sr;
			decode(d);
			set_ready(d, ready);
		}
	}
	d->catching = false;
	set_head(d, h);
	// The register may have moved on since the last edge, so the decoder output is brought up to
	// the final position.
	decode(d);
}

// The timer at the next byte-ready fall, the start of the low cell: CA1
// and SO see the falling edge on time. The rise a cell later comes with the
// next catch-up (a port read, or the next fall's timer, which delivers it
// before that fall). One wake-up at most 4096 cells on when no byte comes
// (a track of syncs).
void arm_next(c2040_state *d)
{
	// With no motor running no edge can come, so the timer is switched off.
	if (!d->moving)
	{
		timer_set_enabled(d->bit_timer, 0);
		return;
	}
	const c2040_unit *u = &d->unit[d->drive];
	head_pos h = head_of(d);
	uint64_t k = 1;
	// A dry run on a copy: k ends as the number of cells to the next byte-ready fall. With
	// bit_count 0 and no sync ahead, the tenth call returns 0 and k is 10.
	while (shift_cell(u, d->rw, h) != 0 && k < 4096)
		k++;
	// Counted from head_time, so callers must catch up first or the edge would be placed from an
	// old position.
	const attotime edge = cbm_gcr_cells_after(d->head_time, k, cell_of(d));
	timer_arm_once(d->bit_timer, attotime_subtract(edge, timer_current_time(d->machine)), 0);
}

TIMER_CALLBACK(bit_tick)
{
	c2040_state *d = get_token(static_cast<running_device *>(ptr));
	// Catching up delivers the edge this timer was set for; only then can the next one be searched
	// for.
	catch_up(d);
	arm_next(d);
}

/* ----- the IEEE-488 side ----- */

void handshake(running_device *drive, c2040_state *d)
{
	// The ATN logic acts without the CPU. If ATN falls (t 0) while atna is 0, both NRFD and NDAC
	// go low at once. When the DOS CPU then sets atna, NRFD follows rfdo and NDAC the inverse of
	// daco.
	const int a = d->atna, t = ieee488_atn_r(d->bus);
	ieee488_nrfd_w(d->bus, drive, (d->rfdo && (a ^ t)) ? 1 : 0);
	ieee488_ndac_w(d->bus, drive, (!d->daco && (a || t)) ? 1 : 0);
}

uint8_t riot0_pa_r(running_device *riot, uint32_t) { return ieee488_dio_r(drive_of(riot)->bus); }

void riot0_pb_w(running_device *riot, uint32_t, uint8_t data)
{
	ieee488_dio_w(drive_of(riot)->bus, riot->owner, data);
}

uint8_t riot1_pa_r(running_device *riot, uint32_t)
{
	running_device *bus = drive_of(riot)->bus;
	// EOI and DAV are passed as they are, but ATN is inverted: bit 7 is 1 while ATN is low.
	return uint8_t(ieee488_eoi_r(bus) << 5 | ieee488_dav_r(bus) << 6 | (ieee488_atn_r(bus) ? 0 : 0x80));
}

void riot1_pa_w(running_device *riot, uint32_t, uint8_t v)
{
	running_device *drive = riot->owner;
	c2040_state *d = get_token(drive);
	d->atna = v & 1;
	d->daco = (v >> 1) & 1;
	d->rfdo = (v >> 2) & 1;
	ieee488_eoi_w(d->bus, drive, (v >> 3) & 1);
	ieee488_dav_w(d->bus, drive, (v >> 4) & 1);
	// After all three latches are stored, since NRFD and NDAC depend on atna together with rfdo
	// and daco.
	handshake(drive, d);
}

uint8_t riot1_pb_r(running_device *riot, uint32_t)
{
	const c2040_state *d = drive_of(riot);
	// The low bits give the device number less 8; the two handshake lines are read from the bus,
	// so they include what other devices pull low.
	return uint8_t((d->address & 0x3f) | ieee488_ndac_r(d->bus) << 6 | ieee488_nrfd_r(d->bus) << 7);
}

void riot1_irq_w(running_device *riot, int level)
{
	cpu_queue_input_line(drive_of(riot)->cpu_dos, M6502_IRQ_LINE, level ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- the floppy side ----- */

uint8_t via_pa_r(running_device *via, uint32_t)
{
	c2040_state *d = drive_of(via);
	catch_up(d);
	// Needed because miot_pa_w changes pi without decoding.
	decode(d);
	const uint8_t e = d->e;
	const uint16_t i = d->i;
	// The port mixes decoder outputs with two bits of its input, bits 2 and 7 of i. With e 0x44
	// and i 0x84 the result is 0x04 | 0x08 | 0x40 | 0x80 = 0xcc. Bit 3 of e is left out; it goes
	// to the error line.
	return uint8_t((e & 0x03) | (i & 0x04) | ((e & 0x04) << 1) | (e & 0x30) | ((i & 0x80) >> 1) | ((e & 0x40) << 1));
}

uint8_t c8050_via_pb_r(running_device *via, uint32_t)
{
	c2040_state *d = drive_of(via);
	catch_up(d);
	// Sync is active low on bit 7.
	return sync(d) ? 0x00 : 0x80;
}

int via_ca1_r(running_device *via)
{
	c2040_state *d = drive_of(via);
	catch_up(d);
	return d->ready;
}

int via_cb1_r(running_device *via)
{
	c2040_state *d = drive_of(via);
	catch_up(d);
	decode(d);
	return error_line(d);
}

void via_ca2_w(running_device *via, int level)
{
	c2040_state *d = drive_of(via);
	// The cells up to now must pass under the old mode. The mode does not affect byte timing, so
	// the timer is left as it is.
	catch_up(d);
	d->mode = level ? 1 : 0;
	decoder_changed(d);
}

void via_cb2_w(running_device *via, int level)
{
	c2040_state *d = drive_of(via);
	catch_up(d);
	d->rw = level ? 1 : 0;
	decoder_changed(d);
	// Sync detection works only while reading, so a change of direction can move the next
	// byte-ready edge.
	arm_next(d);
}

void motor(c2040_state *d, int u, int bit)
{
	c2040_unit *unit = &d->unit[u];
	if (bit == unit->mtr)
		return;
	// The line is active low, so this is the motor starting: the track is fetched again and the
	// head begins at its first bit.
	if (bit == 0)
		load_track(d, u);
	if (unit->image != nullptr)
		floppy_drive_set_motor_line(unit->image, bit);
	unit->mtr = bit;
}

void stepper(c2040_state *d, int u, int p)
{
	c2040_unit *unit = &d->unit[u];
	// The head steps only with its motor running. With the motor off even the phase is not
	// recorded, so the next step is judged against the last phase seen while it ran.
	if (unit->mtr != 0 || p == unit->stp)
		return;
	const int q = unit->stp;
	int step = 0;
	if (d->kind >= KIND_8050)
	{
		// the order 0, 1, 3, 2 is inward
		static const int next[4] = { 1, 3, 0, 2 };
		// The reverse of next: from phase 3, next gives 2 and prev gives 1. The phase two steps
		// away matches neither and moves nothing.
		static const int prev[4] = { 2, 0, 3, 1 };
		step = p == next[q] ? 1 : p == prev[q] ? -1 : 0;
	}
	else
		step = p == ((q + 1) & 3) ? 1 : p == ((q + 3) & 3) ? -1 : 0;
	if (step != 0 && unit->image != nullptr)
	{
		floppy_drive_seek(unit->image, step);
		// The buffer holds only the track under the head, so every step replaces it.
		load_track(d, u);
	}
	// Recorded even when no step resulted, so the following phase is compared with this one.
	unit->stp = p;
}

void via_pb_w(running_device *via, uint32_t, uint8_t v)
{
	c2040_state *d = drive_of(via);
	catch_up(d);
	// Motors before steppers, as stepper tests the motor line: one write can start a motor and
	// step its head. Unit 1 uses bits 4 and 0-1, unit 0 bits 5 and 2-3.
	motor(d, 1, (v >> 4) & 1);
	motor(d, 0, (v >> 5) & 1);
	stepper(d, 1, v & 3);
	stepper(d, 0, (v >> 2) & 3);
	// Both bits set means both motors are off. A value of 0x10 runs unit 0 alone and keeps the
	// head moving.
	d->moving = (v & 0x30) != 0x30;
	arm_next(d);
}

uint8_t miot_pa_r(running_device *miot, uint32_t) { return drive_of(miot)->pi; }

void miot_pa_w(running_device *miot, uint32_t, uint8_t data)
{
	c2040_state *d = drive_of(miot);
	// The head is brought up to date before the new byte can reach the decoder.
	catch_up(d);
	d->pi = data;
}

int write_protect(const c2040_state *d)
{
	running_device *image = d->unit[d->drive].image;
	// A selected unit without a mechanism reports 1 on this line.
	return image != nullptr ? floppy_wpt_r(image) : 1;
}

uint8_t c2040_miot_pb_r(running_device *miot, uint32_t)
{
	c2040_state *d = drive_of(miot);
	catch_up(d);
	// Write protect is on bit 3 and sync, active low, on bit 6. The 8050 family reads sync through
	// the VIA instead.
	return uint8_t((write_protect(d) ? 0x08 : 0) | (sync(d) ? 0 : 0x40));
}

uint8_t c8050_miot_pb_r(running_device *miot, uint32_t)
{
	const c2040_state *d = drive_of(miot);
	// Bit 4 is fixed at 1; bit 6 tells the 8050 from the double-sided kinds.
	return uint8_t((write_protect(d) ? 0x08 : 0) | 0x10 | (d->kind == KIND_8050 ? 0x40 : 0));
}

void miot_irq(c2040_state *d, int bit)
{
	// Only changes reach the CPU. The bit is active low: 0 asserts the IRQ.
	if (bit == d->miot_irq)
		return;
	cpu_queue_input_line(d->cpu_fdc, M6502_IRQ_LINE, bit ? CLEAR_LINE : ASSERT_LINE);
	d->miot_irq = bit;
}

void c2040_miot_pb_w(running_device *miot, uint32_t, uint8_t v)
{
	c2040_state *d = drive_of(miot);
	// Drive and density choose the track and the cell length, so elapsed cells are run with the
	// old ones first; arm_next then finds the edge for the new ones.
	catch_up(d);
	d->drive = v & 1;
	d->ds = (v >> 1) & 3;
	miot_irq(d, (v >> 7) & 1);
	arm_next(d);
}

void c8050_miot_pb_w(running_device *miot, uint32_t, uint8_t v)
{
	c2040_state *d = drive_of(miot);
	catch_up(d);
	// The SFD-1001 has one mechanism, so the drive bit is ignored and unit 0 stays selected.
	if (d->kind != KIND_SFD1001)
		d->drive = v & 1;
	d->ds = (v >> 1) & 3;
	// Only the double-sided kinds have a side bit, and it is inverted: 0 selects side 1.
	if (d->kind != KIND_8050)
		d->side = 1 - ((v >> 4) & 1);
	miot_irq(d, (v >> 7) & 1);
	arm_next(d);
}

void disk_change(running_device *image, int u)
{
	c2040_state *d = get_token(image->owner);
	// Cells that passed before the change are read from the old track buffer before load_track
	// replaces it.
	catch_up(d);
	load_track(d, u);
	arm_next(d);
}

// The callback gets only the image, so each unit has a wrapper that supplies its number.
void unit0_disk_change(running_device *image) { disk_change(image, 0); }
void unit1_disk_change(running_device *image) { disk_change(image, 1); }

/* ----- configuration ----- */

const riot6532_interface riot0_intf = { DEVCB_HANDLER(riot0_pa_r), DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(riot0_pb_w),
	                                    DEVCB_NULL };
const riot6532_interface riot1_intf = { DEVCB_HANDLER(riot1_pa_r), DEVCB_HANDLER(riot1_pb_r),
	                                    DEVCB_HANDLER(riot1_pa_w), DEVCB_NULL, DEVCB_LINE(riot1_irq_w) };

const via6522_interface c2040_via_intf = {
	DEVCB_HANDLER(via_pa_r), DEVCB_NULL, DEVCB_LINE(via_ca1_r), DEVCB_LINE(via_cb1_r), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(via_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via_ca2_w), DEVCB_LINE(via_cb2_w),
	DEVCB_NULL
};
// Differs from the 2040's in having a port B read handler, which supplies the sync bit.
const via6522_interface c8050_via_intf = {
	DEVCB_HANDLER(via_pa_r), DEVCB_HANDLER(c8050_via_pb_r), DEVCB_LINE(via_ca1_r), DEVCB_LINE(via_cb1_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(via_pb_w), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via_ca2_w),
	DEVCB_LINE(via_cb2_w), DEVCB_NULL
};

const mos6530_interface c2040_miot_intf = { DEVCB_HANDLER(miot_pa_r), DEVCB_HANDLER(miot_pa_w),
	                                        DEVCB_HANDLER(c2040_miot_pb_r), DEVCB_HANDLER(c2040_miot_pb_w) };
const mos6530_interface c8050_miot_intf = { DEVCB_HANDLER(miot_pa_r), DEVCB_HANDLER(miot_pa_w),
	                                        DEVCB_HANDLER(c8050_miot_pb_r), DEVCB_HANDLER(c8050_miot_pb_w) };

const floppy_config c2040_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_SSDD80, floppyoptions_c2040, 1 };
const floppy_config c4040_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_SSDD80, floppyoptions_c4040, 1 };
const floppy_config c8050_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_SSDD80, floppyoptions_c8050, 1 };
// Double-sided, and used by both the 8250 and the SFD-1001.
const floppy_config c8250_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_c8250, 1 };

// The buffers are named for the unit: a host may have shares of its own.
#define C2040_DOS_MAP(name, region, rom_start, mask) \
	ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 8) \
		AM_GLOBALMASK(mask) \
		AM_RANGE(0x0000, 0x007f) AM_MIRROR(0x0100) AM_RAM \
		AM_RANGE(0x0080, 0x00ff) AM_MIRROR(0x0100) AM_RAM \
		AM_RANGE(0x0200, 0x021f) AM_MIRROR(0x0d60) AM_DEVREADWRITE("uc1", riot6532_r, riot6532_w) \
		AM_RANGE(0x0280, 0x029f) AM_MIRROR(0x0d60) AM_DEVREADWRITE("ue1", riot6532_r, riot6532_w) \
		AM_RANGE(0x1000, 0x13ff) AM_MIRROR(0x0c00) AM_RAM AM_SHARE("c2040_buffer1") \
		AM_RANGE(0x2000, 0x23ff) AM_MIRROR(0x0c00) AM_RAM AM_SHARE("c2040_buffer2") \
		AM_RANGE(0x3000, 0x33ff) AM_MIRROR(0x0c00) AM_RAM AM_SHARE("c2040_buffer3") \
		AM_RANGE(0x4000, 0x43ff) AM_MIRROR(0x0c00) AM_RAM AM_SHARE("c2040_buffer4") \
		AM_RANGE(rom_start, (mask == 0x7fff ? 0x7fff : 0xffff)) AM_ROM AM_REGION(region, 0) \
	ADDRESS_MAP_END

// The second CPU sees 8 KB, so its vectors at the top of memory fall at the end of the ROM. The
// four 1 KB buffers are shared with the DOS CPU at other addresses: 0x0400 here is 0x1000 there.
// rom_offset skips the DOS ROMs in the same region.
#define C2040_FDC_MAP(name, region, rom_start, rom_offset) \
	ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 8) \
		AM_GLOBALMASK(0x1fff) \
		AM_RANGE(0x0000, 0x003f) AM_MIRROR(0x0300) AM_RAM \
		AM_RANGE(0x0040, 0x004f) AM_MIRROR(0x0330) AM_DEVREADWRITE("um3", via_r, via_w) \
		AM_RANGE(0x0080, 0x008f) AM_MIRROR(0x0330) AM_DEVREADWRITE("uk3", mos6530_r, mos6530_w) \
		AM_RANGE(0x0400, 0x07ff) AM_RAM AM_SHARE("c2040_buffer1") \
		AM_RANGE(0x0800, 0x0bff) AM_RAM AM_SHARE("c2040_buffer2") \
		AM_RANGE(0x0c00, 0x0fff) AM_RAM AM_SHARE("c2040_buffer3") \
		AM_RANGE(0x1000, 0x13ff) AM_RAM AM_SHARE("c2040_buffer4") \
		AM_RANGE(rom_start, 0x1fff) AM_ROM AM_REGION(region, rom_offset) \
	ADDRESS_MAP_END

// clang-format off
C2040_DOS_MAP(c2040_dos_map, "c2040", 0x6000, 0x7fff)
C2040_DOS_MAP(c4040_dos_map, "c4040", 0x5000, 0x7fff)
C2040_DOS_MAP(c8050_dos_map, "c8050", 0xc000, 0xffff)
C2040_DOS_MAP(sfd1001_dos_map, "sfd1001", 0xc000, 0xffff)
C2040_FDC_MAP(c2040_fdc_map, "c2040", 0x1c00, 0x2000)
C2040_FDC_MAP(c4040_fdc_map, "c4040", 0x1c00, 0x3000)
C2040_FDC_MAP(c8050_fdc_map, "c8050", 0x1c00, 0x4000)
C2040_FDC_MAP(sfd1001_fdc_map, "sfd1001", 0x1800, 0x4000)
// clang-format on

#define C2040_CONFIG_START(name, dos_map, fdc_map, via_intf, miot_intf) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("un1", m6502_get_info, 1000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dos_map) \
		MCONFIG_CPU_ADD("uh3", m6502_get_info, 1000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fdc_map) \
		MCONFIG_DEVICE_ADD("uc1", RIOT6532, 1000000) \
		MCONFIG_DEVICE_CONFIG(riot0_intf) \
		MCONFIG_DEVICE_ADD("ue1", RIOT6532, 1000000) \
		MCONFIG_DEVICE_CONFIG(riot1_intf) \
		MCONFIG_DEVICE_ADD("um3", VIA6522, 1000000) \
		MCONFIG_DEVICE_CONFIG(via_intf) \
		MCONFIG_DEVICE_ADD("uk3", MIOT, 1000000) \
		MCONFIG_DEVICE_CONFIG(miot_intf)

// clang-format off
C2040_CONFIG_START(c2040_config_tokens, c2040_dos_map, c2040_fdc_map, c2040_via_intf, c2040_miot_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c2040_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", c2040_floppy)
MCONFIG_END
C2040_CONFIG_START(c4040_config_tokens, c4040_dos_map, c4040_fdc_map, c2040_via_intf, c2040_miot_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c4040_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", c4040_floppy)
MCONFIG_END
C2040_CONFIG_START(c8050_config_tokens, c8050_dos_map, c8050_fdc_map, c8050_via_intf, c8050_miot_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c8050_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", c8050_floppy)
MCONFIG_END
C2040_CONFIG_START(c8250_config_tokens, c8050_dos_map, c8050_fdc_map, c8050_via_intf, c8050_miot_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c8250_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", c8250_floppy)
MCONFIG_END
C2040_CONFIG_START(sfd1001_config_tokens, sfd1001_dos_map, sfd1001_fdc_map, c8050_via_intf, c8050_miot_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", c8250_floppy)
MCONFIG_END
// clang-format on

ROM_START(c2040)
	ROM_REGION(0x2c00, "c2040", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("901468-06.ul1", 0x0000, 0x1000, CRC(25b5eed5))
	ROM_LOAD("901468-07.uh1", 0x1000, 0x1000, CRC(9b09ae83))
	ROM_LOAD("901466-02.uk3", 0x2000, 0x0400, BAD_DUMP CRC(e1c86c43))
	ROM_LOAD("901467.uk6", 0x2400, 0x0800, CRC(a23337eb))
ROM_END

ROM_START(c4040)
	ROM_REGION(0x3c00, "c4040", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("901468-11.uj1", 0x0000, 0x1000, CRC(b7157458))
	ROM_LOAD("901468-12.ul1", 0x1000, 0x1000, CRC(02c44ff9))
	ROM_LOAD("901468-13.uh1", 0x2000, 0x1000, CRC(cbd785b3))
	ROM_LOAD("901468-14.uj1", 0x0000, 0x1000, CRC(bc4d4872))
	ROM_LOAD("901468-15.ul1", 0x1000, 0x1000, CRC(b6970533))
	ROM_LOAD("901468-16.uh1", 0x2000, 0x1000, CRC(1f5eefb7))
	ROM_LOAD("901466-04.uk3", 0x3000, 0x0400, CRC(0ab338dc))
	ROM_LOAD("901467.uk6", 0x3400, 0x0800, CRC(a23337eb))
ROM_END

ROM_START(c8050)
	ROM_REGION(0x4c00, "c8050", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("901482-03.ul1", 0x0000, 0x2000, CRC(09a609b9))
	ROM_LOAD("901482-04.uh1", 0x2000, 0x2000, CRC(1bcf9df9))
	ROM_LOAD("901482-06.ul1", 0x0000, 0x2000, CRC(3cbd2756))
	ROM_LOAD("901482-07.uh1", 0x2000, 0x2000, CRC(c7532d90))
	ROM_LOAD("901887-01.ul1", 0x0000, 0x2000, CRC(0073b8b2))
	ROM_LOAD("901888-01.uh1", 0x2000, 0x2000, CRC(de9b6132))
	ROM_LOAD("901483-03.uk3", 0x4000, 0x0400, CRC(9e83fa70))
	ROM_LOAD("901483-04.uk3", 0x4000, 0x0400, NO_DUMP)
	ROM_LOAD("901884-01.uk3", 0x4000, 0x0400, NO_DUMP)
	ROM_LOAD("901885-04.uk3", 0x4000, 0x0400, CRC(bab998c9))
	ROM_LOAD("901869-01.uk3", 0x4000, 0x0400, CRC(2915327a))
	ROM_LOAD("901467.uk6", 0x4400, 0x0800, CRC(a23337eb))
ROM_END

ROM_START(sfd1001)
	ROM_REGION(0x5000, "sfd1001", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("901887-01.1j", 0x0000, 0x2000, CRC(0073b8b2))
	ROM_LOAD("901888-01.3j", 0x2000, 0x2000, CRC(de9b6132))
	ROM_LOAD("251257-02a.u2", 0x4000, 0x0800, CRC(b51150de))
	ROM_LOAD("901467.5c", 0x4800, 0x0800, CRC(a23337eb))
ROM_END

// A loaded state keeps the heads inside their buffers.
void bound_heads(running_machine *, void *param)
{
	c2040_state *d = static_cast<c2040_state *>(param);
	for (c2040_unit &u : d->unit)
	{
		if (u.track_len < 0 || u.track_len > TRACK_BUFFER)
			u.track_len = TRACK_BUFFER;
		// shift_cell reads the byte before it tests for the end of the track, so the position must
		// be valid beforehand.
		if (u.buffer_pos < 0 || u.buffer_pos >= TRACK_BUFFER || (u.track_len > 0 && u.buffer_pos >= u.track_len))
			u.buffer_pos = 0;
		if (u.bit_pos < 0 || u.bit_pos > 7)
			u.bit_pos = 7;
		u.stp &= 3;
	}
	d->drive &= 1;
	// A state that selects a unit without a mechanism falls back to unit 0.
	if (d->unit[d->drive].image == nullptr)
		d->drive = 0;
	d->side &= 1;
	d->ds &= 3;
	// Eleven bits, the range of the decoder ROM.
	d->i &= 0x7ff;
	// a head time from outside the last second restarts the head now
	const attotime now = timer_current_time(d->machine);
	// catch_up runs one loop pass per cell, so an old head time would cost a long loop: one second
	// is already 250000 cells at the slowest rate.
	if (attotime_compare(d->head_time, now) > 0 || attotime_subtract(now, d->head_time).seconds > 0)
		d->head_time = now;
}

int kind_of(running_device *device)
{
	const device_type type = device->baseconfig->type;
	if (type == C4040)
		return KIND_4040;
	if (type == C8050)
		return KIND_8050;
	if (type == C8250)
		return KIND_8250;
	if (type == SFD1001)
		return KIND_SFD1001;
	// The 3040 has no case of its own and is treated as a 2040.
	return KIND_2040;
}

const char *region_of(int kind)
{
	switch (kind)
	{
		case KIND_4040: return "c4040";
		// These two use the same ROMs, so the kind and not the region must tell them apart.
		case KIND_8050: case KIND_8250: return "c8050";
		case KIND_SFD1001: return "sfd1001";
		default: return "c2040";
	}
}

void c2040_start(running_device *device)
{
	c2040_state *d = get_token(device);
	const c2040_config *config = get_config(device);
	d->kind = kind_of(device);
	d->machine = device->machine;
	// Stored less 8, the form in which riot1_pb_r presents it.
	d->address = config->address - 8;
	d->cpu_dos = device_find_subdevice(device, "un1");
	d->cpu_fdc = device_find_subdevice(device, "uh3");
	d->riot0 = device_find_subdevice(device, "uc1");
	d->riot1 = device_find_subdevice(device, "ue1");
	d->miot = device_find_subdevice(device, "uk3");
	d->via = device_find_subdevice(device, "um3");
	d->bus = machine_find_device(device->machine, config->bus_tag);
	if (d->bus == nullptr)
		throw emu_fatalerror("%s: no IEEE-488 bus \"%s\"", dynstr_text(&device->tag), config->bus_tag);
	d->unit[0].image = device_find_subdevice(device, "floppy0");
	d->unit[1].image = device_find_subdevice(device, "floppy1");
	floppy_drive_set_load_callback(d->unit[0].image, unit0_disk_change);
	floppy_drive_set_unload_callback(d->unit[0].image, unit0_disk_change);
	// The SFD-1001 configuration has no floppy1; its pointer stays null and the other functions
	// test for that.
	if (d->unit[1].image != nullptr)
	{
		floppy_drive_set_load_callback(d->unit[1].image, unit1_disk_change);
		floppy_drive_set_unload_callback(d->unit[1].image, unit1_disk_change);
	}
	const region_info *region = device_find_subregion(device, region_of(d->kind));
	// The length is checked before the unsigned subtraction below, which would otherwise wrap.
	if (region == nullptr || region->length < GCR_ROM_BYTES)
		throw emu_fatalerror("%s: no ROM region", dynstr_text(&device->tag));
	// The decoder is the last ROM in each region: 0x2c00 - 0x800 gives 0x2400 for the 2040.
	d->gcr = region->base + region->length - GCR_ROM_BYTES;
	// the VIA's CA2 and CB2 come out of reset high and say so only on a
	// change: write mode 1, head reading
	d->mode = 1;
	d->rw = 1;
	d->ready = 1;
	// Needs d->gcr, mode and rw, so it comes after all three are set.
	decode(d);
	d->bit_timer = timer_alloc(device->machine, bit_tick, device, __FILE__, __LINE__, "bit_tick");
	// Idle until a port write starts a motor and arm_next sets the time.
	timer_set_enabled(d->bit_timer, 0);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "c2040->drive", &d->drive, 4 },       { "c2040->side", &d->side, 4 },
		{ "c2040->address", &d->address, 4 },   { "c2040->rfdo", &d->rfdo, 4 },
		{ "c2040->daco", &d->daco, 4 },         { "c2040->atna", &d->atna, 4 },
		{ "c2040->ds", &d->ds, 4 },             { "c2040->bit_count", &d->bit_count, 4 },
		{ "c2040->sr", &d->sr, 2 },             { "c2040->pi", &d->pi, 1 },
		{ "c2040->i", &d->i, 2 },               { "c2040->e", &d->e, 1 },
		{ "c2040->ready", &d->ready, 4 },       { "c2040->mode", &d->mode, 4 },
		{ "c2040->rw", &d->rw, 4 },             { "c2040->miot_irq", &d->miot_irq, 4 },
		{ "c2040->moving", &d->moving, 4 },
		{ "c2040->head_time.seconds", &d->head_time.seconds, 4 },
		{ "c2040->head_time.attoseconds", &d->head_time.attoseconds, 8 },
		{ "c2040->unit[0].stp", &d->unit[0].stp, 4 },
		{ "c2040->unit[0].mtr", &d->unit[0].mtr, 4 },
		{ "c2040->unit[0].track_len", &d->unit[0].track_len, 4 },
		{ "c2040->unit[0].buffer_pos", &d->unit[0].buffer_pos, 4 },
		{ "c2040->unit[0].bit_pos", &d->unit[0].bit_pos, 4 },
		{ "c2040->unit[1].stp", &d->unit[1].stp, 4 },
		{ "c2040->unit[1].mtr", &d->unit[1].mtr, 4 },
		{ "c2040->unit[1].track_len", &d->unit[1].track_len, 4 },
		{ "c2040->unit[1].buffer_pos", &d->unit[1].buffer_pos, 4 },
		{ "c2040->unit[1].bit_pos", &d->unit[1].bit_pos, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// subtracted from now after the load
	timer_state_require_time(device->machine, d->head_time, "the c2040's head time");
	// the read/write mode is a bit of the decoder ROM's address
	state_require_bool(device->machine, d->mode, "the c2040's mode");
	// the cells since the last byte or sync: byte-ready falls at the tenth
	state_require_range(device->machine, d->bit_count, 0, 9, "the c2040's bit count");
	state_register_postload_callback(device->machine, bound_heads, d);
}

void c2040_reset(running_device *device)
{
	c2040_state *d = get_token(device);
	device_call_reset(d->cpu_dos);
	device_call_reset(d->cpu_fdc);
	device_call_reset(d->riot0);
	device_call_reset(d->riot1);
	device_call_reset(d->miot);
	device_call_reset(d->via);
	// Asserting and then clearing gives one pulse on the DOS CPU's overflow input and leaves it
	// inactive.
	cpu_queue_input_line(d->cpu_dos, M6502_SET_OVERFLOW, ASSERT_LINE);
	cpu_queue_input_line(d->cpu_dos, M6502_SET_OVERFLOW, CLEAR_LINE);
	// 1 is off, so the next port write with a motor bit at 0 counts as a start and loads the
	// track.
	d->unit[1].mtr = 1;
	d->unit[0].mtr = 1;
}

} // anonymous namespace

void c2040_ieee488_atn_w(running_device *device, int level)
{
	c2040_state *d = get_token(device);
	// The handshake lines answer ATN at once; the RIOT then gets the inverted level on bit 7,
	// matching riot1_pa_r.
	handshake(device, d);
	riot6532_port_a_in_set(d->riot1, level ? 0x00 : 0x80, 0x80);
}

void c2040_ieee488_ifc_w(running_device *device, int level)
{
	// IFC is active low; its release does nothing.
	if (!level)
		device_call_reset(device);
}

void c2040_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(c2040_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(c2040_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(c2040)); break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(c2040_config_tokens); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(c2040_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(c2040_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Commodore 2040"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Commodore PET"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/c2040"); break;
	}
}

// The 3040 uses the 2040's ROMs and configuration under another name; the 8250 below pairs the
// 8050's ROMs with its own double-sided drives.
CBM_DRIVE_VARIANT(c3040_get_info, c2040_get_info, "Commodore 3040", c2040, c2040_config_tokens)
CBM_DRIVE_VARIANT(c4040_get_info, c2040_get_info, "Commodore 4040", c4040, c4040_config_tokens)
CBM_DRIVE_VARIANT(c8050_get_info, c2040_get_info, "Commodore 8050", c8050, c8050_config_tokens)
CBM_DRIVE_VARIANT(c8250_get_info, c2040_get_info, "Commodore 8250", c8050, c8250_config_tokens)
CBM_DRIVE_VARIANT(sfd1001_get_info, c2040_get_info, "Commodore SFD-1001", sfd1001, sfd1001_config_tokens)
