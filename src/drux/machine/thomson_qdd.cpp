// thomson_qdd.cpp - the quick-disk byte stream and the CQ 90-028 quick-disk
// controller (a synchronous serial adapter on drive 0).
#include "thomson_cd90351.h"
#include "thomson_floppy.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/thomson.h"
#include "drux/formats/thom_dsk.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

// Presents a quick disk as one continuous byte stream and runs the controller that reads and
// writes it. The stream is built from the disk's sectors on first use, and the index pulse
// discards it so that the next access rebuilds it. Reads step through the buffer; written bytes go
// through thom_qdd_write_byte, which recognises whole ID and data blocks and stores them as
// sectors. The positions, size and registers live in the shared to7qdd state.
to7qdd_state to7qdd;

/* ----- the byte stream ----- */

bool thom_holds_quick_disk(running_device *img)
{
	// A quick disk is recognised by its image size alone, so an image must be present before its
	// size is asked for.
	if (img == nullptr || !floppy_drive_image_present(img))
		return false;
	floppy_image *floppy = floppy_drive_get_flopimg(img);
	return floppy != nullptr && floppy_image_size(floppy) == THOM_QDD_IMAGE_SIZE;
}

// Each sector takes 161 bytes: 17 of sync, 4 of ID, 10 of sync and 130 of data block. The caller's
// buffer must hold that for every sector plus 200 bytes of lead-in and lead-out.
uint32_t thom_qdd_make_raw_track(running_device *img, uint8_t *data)
{
	uint8_t *p = data;
	std::memset(p, 0x16, 100);
	p += 100;
	for (int s = 1; s <= THOM_QDD_SECTORS; s++)
	{
		std::memset(p, 0x16, 17);
		p += 17;
		p[0] = 0xa5;
		p[1] = uint8_t(s >> 8);
		p[2] = uint8_t(s);
		// The checksum is the byte sum including the mark: sector 300 gives A5 01 2C D2.
		p[3] = uint8_t(0xa5 + p[1] + p[2]);
		p += 4;
		std::memset(p, 0x16, 10);
		p += 10;
		*p++ = 0x5a;
		// Cleared first, so with no drive the stream still has well-formed sectors, filled with
		// zeros.
		std::memset(p, 0, 128);
		if (img != nullptr)
			floppy_drive_read_sector_data(img, 0, s, p, 128);
		uint8_t sum = 0x5a;
		for (int i = 0; i < 128; i++)
			sum = uint8_t(sum + p[i]);
		p += 128;
		*p++ = sum;
	}
	std::memset(p, 0x16, 100);
	p += 100;
	return uint32_t(p - data);
}

namespace {

// An ID block at i: its mark and checksum.
bool id_block_at(const uint8_t *data, int64_t i)
{
	return data[i] == 0xa5 && data[i + 3] == uint8_t(data[i + 1] + data[i + 2] + 0xa5);
}

void write_qdd_sector(running_machine *machine, running_device *img, int s, const uint8_t *bytes)
{
	// Sectors outside 1-400 have no place on the disk: the format refuses them.
	if (img != nullptr && thom_qdd_place(s) >= 0)
		floppy_drive_write_sector_data(img, 0, s, bytes, 128, 0);
	thom_floppy_active(machine, 1);
}

} // anonymous namespace

// Adds one byte to the stream and returns the start of the open block, or -1 when none is open.
// Outside a block, bytes other than the marks A5 and 5A are skipped without moving *pos. At the
// limit the byte is dropped and the block stays as it was. The caller must keep *pos, *sum and the
// returned mark between calls.
int64_t thom_qdd_write_byte(running_machine *machine, running_device *img, uint8_t *data, uint32_t limit,
                            uint32_t *pos, int64_t mark, uint8_t *sum, uint8_t d)
{
	if (mark < 0 && d != 0xa5 && d != 0x5a)
		return mark;
	if (*pos >= limit)
		return mark;
	if (mark < 0)
	{
		mark = *pos;
		*sum = 0;
	}
	data[(*pos)++] = d;
	// *sum does not yet include d, so the last byte of a block is compared with the sum of those
	// before it. On a mismatch the block stays open.
	if (*pos == mark + 4 && data[mark] == 0xa5 && data[mark + 3] == *sum)
	{
		// A formatted sector is blank until its data block comes.
		uint8_t blank[128];
		std::memset(blank, 0xff, sizeof(blank));
		write_qdd_sector(machine, img, data[mark + 1] * 256 + data[mark + 2], blank);
		return -1;
	}
	// A data block is the mark, 128 bytes and the checksum at offset 0x81. The nearest valid ID
	// block before it names the sector; if there is none, nothing is written and the block still
	// closes.
	if (*pos == mark + 0x82 && data[mark] == 0x5a && data[mark + 0x81] == *sum)
	{
		for (int64_t i = mark - 3; i >= 0; i--)
			if (id_block_at(data, i))
			{
				write_qdd_sector(machine, img, data[i + 1] * 256 + data[i + 2], data + mark + 1);
				break;
			}
		return -1;
	}
	*sum = uint8_t(*sum + d);
	return mark;
}

/* ----- CQ 90-028 ----- */

namespace {

running_device *drive0(running_machine *machine) { return floppy_get_device(machine, 0); }

void status_refresh(running_machine *machine)
{
	to7qdd_state &q = to7qdd;
	q.status |= 0x03;
	if (q.drive == 0)
		q.status |= 0x40;
	running_device *img = drive0(machine);
	if (img != nullptr && floppy_wpt_r(img) == 0)
		q.status |= 0x08;
	// While bit 0 of ctrl1 is set, status bits 0, 5 and 6 are held clear; bit 1 does the same for
	// status bits 1 and 4.
	if (q.ctrl1 & 0x01)
		q.status &= 0x9e;
	if (q.ctrl1 & 0x02)
		q.status &= 0xed;

	// Status bit 7 sums up the enabled sources, so it is worked out after the masks above. With no
	// source enabled it keeps its old value.
	const bool enabled[3] = { (q.ctrl1 & 0x20) != 0, (q.ctrl1 & 0x10) != 0, (q.ctrl2 & 0x80) != 0 };
	const bool active[3] = { (q.status & 0x01) != 0, (q.status & 0x02) != 0, (q.status & 0x7c) != 0 };
	bool any_enabled = false, any_active = false;
	for (int i = 0; i < 3; i++)
		if (enabled[i])
		{
			any_enabled = true;
			any_active = any_active || active[i];
		}
	if (any_active)
		q.status |= 0x80;
	else if (any_enabled)
		q.status &= 0x7f;
}

void build_stream(running_machine *machine)
{
	// A size of 0 means the stream has not been built since the last index pulse.
	if (to7qdd.data_size == 0)
		to7qdd.data_size = thom_qdd_make_raw_track(drive0(machine), to7qdd.data);
}

void transmit(running_machine *machine, uint8_t d)
{
	to7qdd_state &q = to7qdd;
	build_stream(machine);
	// Equal positions stand for "no open block". This is unambiguous, because opening a block also
	// stores its mark and moves data_idx on.
	const int64_t open = q.start_idx == q.data_idx ? -1 : int64_t(q.start_idx);
	const int64_t mark = thom_qdd_write_byte(machine, drive0(machine), q.data, q.data_size, &q.data_idx, open,
	                                         &q.data_crc, d);
	q.start_idx = mark < 0 ? q.data_idx : uint32_t(mark);
}

} // anonymous namespace

void to7_qdd_index_pulse_cb(running_device *, running_device *, int state)
{
	to7qdd.index_pulse = uint8_t(state);
	if (state)
		to7qdd.data_idx = to7qdd.start_idx = to7qdd.data_size = 0;
}

void to7_qdd_init(running_machine *machine)
{
	std::memset(&to7qdd, 0, sizeof(to7qdd));
	thom_save_global(machine, "to7qdd->status", &to7qdd.status);
	thom_save_global(machine, "to7qdd->ctrl1", &to7qdd.ctrl1);
	thom_save_global(machine, "to7qdd->ctrl2", &to7qdd.ctrl2);
	thom_save_global(machine, "to7qdd->ctrl3", &to7qdd.ctrl3);
	thom_save_global(machine, "to7qdd->drive", &to7qdd.drive);
	thom_save_global(machine, "to7qdd->data_idx", &to7qdd.data_idx);
	thom_save_global(machine, "to7qdd->start_idx", &to7qdd.start_idx);
	thom_save_global(machine, "to7qdd->data_size", &to7qdd.data_size);
	thom_save_global(machine, "to7qdd->data_crc", &to7qdd.data_crc);
	thom_save_global(machine, "to7qdd->index_pulse", &to7qdd.index_pulse);
	thom_save_global(machine, "to7qdd->data", to7qdd.data, THOM_FD_BUFFER_SIZE);
	// the stream's positions and size are the buffer's
	state_require_range(machine, to7qdd.data_idx, 0, THOM_FD_BUFFER_SIZE, "the qdd's data position");
	state_require_range(machine, to7qdd.start_idx, 0, THOM_FD_BUFFER_SIZE, "the qdd's block start");
	state_require_range(machine, to7qdd.data_size, 0, THOM_FD_BUFFER_SIZE, "the qdd's data size");
}

void to7_qdd_reset(running_machine *machine)
{
	for (int i = 0; i < 4; i++)
	{
		running_device *img = floppy_get_device(machine, i);
		if (img == nullptr)
			continue;
		floppy_drive_set_index_pulse_callback(img, to7_qdd_index_pulse_cb);
		floppy_drive_set_ready_state(img, 1, 0);
		floppy_drive_set_motor_line(img, 0);
		floppy_drive_set_rpm(img, 10.0f);
	}
	thmfc_motor = 0;
	// Holds both halves in reset: status_refresh below turns 0x43 into 0x02 and then 0x00.
	to7qdd.ctrl1 |= 3;
	to7qdd.ctrl2 &= 0x7c;
	to7qdd.ctrl3 &= 0xfe;
	to7qdd.status |= 0x43;
	to7qdd.drive = 0;
	status_refresh(machine);
}

uint8_t to7_qdd_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	to7qdd_state &q = to7qdd;
	switch (offset)
	{
		case 0:
			status_refresh(machine);
			return q.status;
		case 1:
		{
			q.status &= 0x9e;
			status_refresh(machine);
			build_stream(machine);
			const uint8_t d = q.data_idx < q.data_size ? q.data[q.data_idx] : 0;
			// The position stops at the buffer size, which keeps it in the range required of saved
			// states. Moving start_idx along with it abandons any block being written.
			if (q.data_idx < THOM_FD_BUFFER_SIZE)
				q.data_idx++;
			q.start_idx = q.data_idx;
			return d;
		}
		case 8:
		{
			running_device *img = drive0(machine);
			return uint8_t((q.index_pulse ? 0x80 : 0) | (img == nullptr || !floppy_drive_image_present(img) ? 0x40 : 0));
		}
		default:
			thom_ext_log(machine, "to7_qdd_r: invalid read offset %i\n", int(offset));
			return 0;
	}
}

void to7_qdd_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	to7qdd_state &q = to7qdd;
	switch (offset)
	{
		case 0:
			if (data & 1)
				q.status &= 0x9e;
			if (data & 2)
				q.status &= 0xed;
			// A write can clear the two low bits but not set them; the others are copied. From
			// 0x03, writing 0x22 leaves 0x22.
			q.ctrl1 = uint8_t((q.ctrl1 & data & 3) | (data & 0xfc));
			status_refresh(machine);
			break;
		case 1:
			// The top two bits of ctrl1 choose what offset 1 reaches: ctrl2, ctrl3, the
			// transmitter, or nothing.
			switch (q.ctrl1 >> 6)
			{
				case 0: q.ctrl2 = data; break;
				case 1:
					q.ctrl3 = data;
					if (data & 8)
						q.status &= uint8_t(~0x10);
					if (data & 4)
						q.status &= uint8_t(~0x08);
					status_refresh(machine);
					break;
				case 2: transmit(machine, data); break;
				default: break;
			}
			break;
		case 8:
			q.drive = data;
			break;
		case 12:
			thom_floppy_active(machine, 0);
			break;
		default:
			thom_ext_log(machine, "to7_qdd_w: invalid write offset %i (data=$%02X)\n", int(offset), data);
			break;
	}
}
