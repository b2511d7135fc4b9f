// cbmgcr.h - the read head of the 1551: the track under the head is the
// image's GCR byte stream, shifted
// into a 16-bit register one bit per bit cell at the density zone's rate;
// the motor, the four stepper phases and the zone come from one control
// byte. A drive's state holds the fields these routines name: stp, mtr,
// track_buffer (CBM_GCR_TRACK_BUFFER bytes), track_len, buffer_pos,
// bit_pos, bit_count, data, ds, image and bit_timer (null for a head that
// is only read: see cbm_gcr_catch_up).
#pragma once

#include "drux/devices/flopdrv.h"
#include "emu/attotime.h"
#include "emu/timer.h"

#include <cstdint>

constexpr int CBM_GCR_TRACK_BUFFER = 16384;

// 16 MHz divided by 16, 15, 14 and 13: four bit cells each
constexpr uint32_t cbm_gcr_zone_clock[4] = { 1000000, 1066666, 1142857, 1230769 };

// The track under the head into the buffer, the head at its start; a track
// longer than the buffer is cut to it, no disk gives none.
template <class Drive> void cbm_gcr_load_track(Drive *d)
{
	d->buffer_pos = 0;
	d->bit_pos = 7;
	d->bit_count = 0;
	int length = CBM_GCR_TRACK_BUFFER;
	floppy_drive_read_track_data(d->image, 0, d->track_buffer, &length);
	const int size = floppy_drive_get_track_size(d->image, 0);
	d->track_len = size < 0 ? 0 : size > CBM_GCR_TRACK_BUFFER ? CBM_GCR_TRACK_BUFFER : size;
}

// One bit cell: the bit under the head shifted into data, the head moved on
// (without a track it re-reads the first byte).
template <class Drive> void cbm_gcr_shift(Drive *d)
{
	d->data = uint16_t(d->data << 1 | ((d->track_buffer[d->buffer_pos] >> d->bit_pos) & 1));
	d->bit_count++;
	if (--d->bit_pos < 0)
	{
		d->bit_pos = 7;
		if (++d->buffer_pos >= d->track_len)
			d->buffer_pos = 0;
	}
}

// The control byte: motor on bit 2 (the track loaded as it starts), the
// stepper phases on bits 0-1 (0-1-2-3 steps in, only while the motor
// runs), the density zone on bits 5-6.
template <class Drive> void cbm_gcr_control_w(Drive *d, uint8_t v)
{
	const int mtr = (v >> 2) & 1;
	if (mtr != d->mtr)
	{
		if (mtr)
			cbm_gcr_load_track(d);
		floppy_drive_set_motor_line(d->image, !mtr);
		if (d->bit_timer != nullptr)
			timer_set_enabled(d->bit_timer, mtr);
		d->mtr = mtr;
	}
	const int p = v & 3;
	if (p != d->stp && d->mtr)
	{
		if (p == ((d->stp + 1) & 3))
		{
			floppy_drive_seek(d->image, 1);
			cbm_gcr_load_track(d);
		}
		else if (p == ((d->stp + 3) & 3))
		{
			floppy_drive_seek(d->image, -1);
			cbm_gcr_load_track(d);
		}
		d->stp = p;
	}
	const int ds = (v >> 5) & 3;
	if (ds != d->ds)
	{
		const attoseconds_t period = ATTOSECONDS_PER_SECOND / (cbm_gcr_zone_clock[ds] / 4);
		if (d->bit_timer != nullptr)
			timer_arm(d->bit_timer, attotime_zero, 0, attotime_make(0, period));
		d->ds = ds;
	}
}

// After a state load: the head inside the buffer.
template <class Drive> void cbm_gcr_bound(Drive *d)
{
	if (d->track_len < 0 || d->track_len > CBM_GCR_TRACK_BUFFER)
		d->track_len = CBM_GCR_TRACK_BUFFER;
	if (d->buffer_pos < 0 || d->buffer_pos >= CBM_GCR_TRACK_BUFFER || (d->track_len > 0 && d->buffer_pos >= d->track_len))
		d->buffer_pos = 0;
	if (d->bit_pos < 0 || d->bit_pos > 7)
		d->bit_pos = 7;
	d->ds &= 3;
	d->stp &= 3;
}

// A head that catches up when read: the whole bit cells of `cell`
// attoseconds from `from` to `now`, and the time `cells` of them after
// `from`.
inline uint64_t cbm_gcr_cells_between(attotime from, attotime now, attoseconds_t cell)
{
	if (attotime_compare(now, from) <= 0 || cell <= 0)
		return 0;
	const attotime span = attotime_subtract(now, from);
	const unsigned __int128 atto = (unsigned __int128)span.seconds * ATTOSECONDS_PER_SECOND + span.attoseconds;
	return uint64_t(atto / cell);
}

inline attotime cbm_gcr_cells_after(attotime from, uint64_t cells, attoseconds_t cell)
{
	const unsigned __int128 atto = (unsigned __int128)cells * cell;
	return attotime_add(from, attotime_make(seconds_t(atto / ATTOSECONDS_PER_SECOND),
	                                        attoseconds_t(atto % ATTOSECONDS_PER_SECOND)));
}

// A head read only by polling catches up when read: every bit cell from
// head_time to now shifted in, `cell` called after each (the drive's sync
// and byte logic); with the motor off the head stays and head_time follows.
template <class Drive, class Cell> void cbm_gcr_catch_up(Drive *d, attotime now, Cell cell)
{
	if (!d->mtr)
	{
		d->head_time = now;
		return;
	}
	const attoseconds_t period = ATTOSECONDS_PER_SECOND / (cbm_gcr_zone_clock[d->ds & 3] / 4);
	uint64_t n = cbm_gcr_cells_between(d->head_time, now, period);
	d->head_time = cbm_gcr_cells_after(d->head_time, n, period);
	while (n-- > 0)
	{
		cbm_gcr_shift(d);
		cell(d);
	}
}
