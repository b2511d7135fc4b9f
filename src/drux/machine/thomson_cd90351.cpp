// thomson_cd90351.cpp - the CD 90-351 floppy controller, also the TO8
// family's built-in one. The software moves every byte of a field through
// the data register; three smart operations (write sector, read ID, read
// sector) find the sector through the drive and present its fields, a raw
// track read builds the track's bytes from its sectors, and formatting
// recognises the ID fields written. A quick disk in the drive switches the
// data register to the quick-disk stream.
#include "thomson_cd90351.h"
#include "thomson_floppy.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/thomson.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

// The controller's registers and its one track buffer, data, which serves sector fields, raw
// tracks, ID fields being formatted and the quick-disk stream. op is 0 when idle, 1 for write
// sector, 2 for read ID and 3 for read sector.
thmfc_state thmfc1;
uint8_t thmfc_motor;

namespace {

// Ends a smart operation whose bytes the software has not all moved in time; moving the last byte
// ends it earlier.
emu_timer *thmfc_timer;

const int max_revolutions = 4;

running_device *selected_drive(running_machine *machine) { return floppy_get_device(machine, thmfc1.drive); }

// N = 1 gives 256 bytes. The mask keeps the shift at 7 or less, so an odd N cannot exceed 16384.
int id_length(const chrn_id &id) { return 128 << (id.N & 7); }

// Takes IDs from the drive until one matches the track, sector and size
// registers; four revolutions without one fail with stat0 0x0C.
bool find_sector(running_device *img, chrn_id *found)
{
	thmfc_state &f = thmfc1;
	if (img != nullptr)
	{
		int revolutions = 0;
		for (;;)
		{
			chrn_id id;
			const bool have = floppy_drive_get_next_id(img, f.side, &id) != 0;
			// The ID's head number is not compared; the side is chosen by the side register passed
			// to the drive.
			if (have && id.C == f.track && id.R == f.sector && id_length(id) == f.sector_size)
			{
				*found = id;
				// Replaces the whole status, which drops the finished bit 0x08 of the previous
				// operation. The caller then adds 0x02.
				f.stat0 = 0x80;
				return true;
			}
			if (floppy_drive_get_flag_state(img, FLOPPY_DRIVE_INDEX) && ++revolutions >= max_revolutions)
				break;
		}
	}
	f.stat0 = 0x0c;
	return false;
}

// The address field of the ID at out; returns its length. The FM field's
// byte 6 is a sync zero and bytes 26-35 gap bytes.
uint32_t address_field(const chrn_id &id, uint8_t *out)
{
	// The ID's own size picks the layout: 128-byte sectors get the FM form, all others the MFM
	// form with three A1 bytes. The two zeros after N stand where the checksum goes.
	if (id_length(id) != 128)
	{
		const uint8_t head[10] = { 0xa1, 0xa1, 0xa1, 0xfe, id.C, id.H, id.R, id.N, 0, 0 };
		std::memcpy(out, head, sizeof(head));
		std::memset(out + 10, 0xf7, 22);
		return 32;
	}
	std::memset(out, 0, 7);
	out[7] = 0xfe;
	out[8] = id.C;
	out[9] = id.H;
	out[10] = id.R;
	out[11] = id.N;
	out[12] = out[13] = 0;
	std::memset(out + 14, 0xff, 22);
	return 36;
}

// The data field of the ID at out (the sector read from the drive).
uint32_t data_field(running_device *img, const chrn_id &id, uint8_t *out)
{
	const uint32_t length = uint32_t(id_length(id));
	if (length != 128)
	{
		out[0] = out[1] = out[2] = 0xa1;
		out[3] = 0xfb;
		// Cleared first, so bytes that the drive does not deliver read as 0 instead of leftovers
		// from the buffer's last use.
		std::memset(out + 4, 0, length);
		floppy_drive_read_sector_data(img, id.H, id.data_id, out + 4, int(length));
		out[4 + length] = out[5 + length] = 0;
		std::memset(out + 6 + length, 0xf7, 74);
		return length + 80;
	}
	std::memset(out, 0, 6);
	out[6] = 0xfb;
	std::memset(out + 7, 0, 128);
	floppy_drive_read_sector_data(img, id.H, id.data_id, out + 7, 128);
	out[135] = out[136] = 0;
	std::memset(out + 137, 0xff, 22);
	return 159;
}

// Upper bound for data_field: exact for MFM (4 + length + 2 + 74) and generous for FM, which takes
// 159 of the 208 bytes allowed.
uint32_t field_room(const chrn_id &id) { return uint32_t(id_length(id)) + 80; }

// The raw track: from the first ID after the index, at most 16 sectors of
// 12 fill bytes, address field, 12 fill bytes and data field.
uint32_t build_raw_track(running_device *img, uint8_t *data)
{
	thmfc_state &f = thmfc1;
	if (img == nullptr)
		return 0;
	const uint8_t fill = f.sector_size == 128 ? 0xff : 0x00;
	chrn_id id;
	// Skip to the end of the track (bounded by a revolution's worth of IDs).
	for (int n = 0;; n++)
	{
		if (floppy_drive_get_next_id(img, f.side, &id) == 0)
			return 0;
		// The index flag marks the last ID of the revolution, so the next ID taken is the track's
		// first.
		if (floppy_drive_get_flag_state(img, FLOPPY_DRIVE_INDEX) || n > 1024)
			break;
	}
	uint32_t size = 0;
	for (int k = 0; k < 16; k++)
	{
		if (floppy_drive_get_next_id(img, f.side, &id) == 0)
			break;
		// Checked with the longer address field, 36 bytes, before anything is written, so a track
		// of large sectors stops early instead of running past the buffer. A 256-byte sector
		// really takes 12 + 32 + 12 + 336 = 392 bytes.
		if (size + 12 + 36 + 12 + field_room(id) > THOM_FD_BUFFER_SIZE)
			break;
		std::memset(data + size, fill, 12);
		size += 12;
		size += address_field(id, data + size);
		std::memset(data + size, fill, 12);
		size += 12;
		size += data_field(img, id, data + size);
		// Tested after the sector is stored, so the last one before the index is included.
		if (floppy_drive_get_flag_state(img, FLOPPY_DRIVE_INDEX))
			break;
	}
	return size;
}

// Common end of the smart operations, reached from the timer or from the last byte moved. It stops
// the timer, so an operation cannot end twice.
void complete(running_machine *machine)
{
	thmfc_state &f = thmfc1;
	// The first three bytes written are the lead-in before the data and are not stored on the
	// disk: of 259 bytes, 256 go to the sector.
	if (f.op == 1 && f.data_size > 3)
	{
		if (running_device *img = selected_drive(machine))
			floppy_drive_write_sector_data(img, f.side, int(f.sector_id), f.data + 3, int(f.data_size - 3), 0);
		thom_floppy_active(machine, 1);
	}
	f.op = 0;
	f.stat0 |= 0x08;
	f.data_idx = f.data_size = 0;
	timer_set_enabled(thmfc_timer, 0);
}

void complete_cb(running_machine *machine, void *, int32_t) { complete(machine); }

// The division comes first because a second is 10^18 attoseconds: multiplied by 10 that would
// overflow a signed 64-bit value, whereas 10^15 * 10 fits.
void arm(int milliseconds) { timer_arm_once(thmfc_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * milliseconds), 0); }

// Bits 0-1 choose the operation, bit 2 turns formatting on and bit 4 synchronises a quick disk.
// Any write first abandons the operation in progress, without storing its bytes.
void command0(running_machine *machine, uint8_t d)
{
	thmfc_state &f = thmfc1;
	f.formatting = (d >> 2) & 1;
	f.op = 0;
	timer_set_enabled(thmfc_timer, 0);
	running_device *img = selected_drive(machine);
	const int op = d & 3;
	if (thom_holds_quick_disk(img))
	{
		if (op == 0)
			f.stat0 = 0x08;
		else
			logerror("thmfc_floppy_w: smart operation %i not supported for QDD\n", op);
		if (d & 0x10)
		{
			if (f.data_raw_size == 0)
				f.data_raw_size = thom_qdd_make_raw_track(img, f.data);
			// Synchronising moves forward to the next byte equal to the last one written to the
			// data register. If there is none, the position stops at the end of the stream.
			while (f.data_raw_idx < f.data_raw_size && f.data[f.data_raw_idx] != f.wsync)
				f.data_raw_idx++;
		}
		return;
	}
	chrn_id id;
	switch (op)
	{
		case 0:
			f.stat0 = 0x08;
			break;
		// The buffer is filled by the software and reaches the disk in complete. If the sector is
		// not found, op stays 0 and stat0 holds the failure.
		case 1:
			if (find_sector(img, &id))
			{
				f.sector_id = uint32_t(id.data_id);
				f.data_idx = 0;
				f.data_size = f.data_finish = f.sector_size + 3u;
				f.stat0 |= 0x02;
				f.op = 1;
				arm(10);
			}
			break;
		case 2:
			if (find_sector(img, &id))
			{
				f.data_size = address_field(id, f.data);
				// Finished is reported at index 10, just after the two checksum bytes; the gap
				// bytes behind them can still be read.
				f.data_finish = 10;
				// Reading starts at the second byte of the field, so an MFM field shows two A1
				// bytes before its mark.
				f.data_idx = 1;
				f.stat0 |= 0x02;
				f.op = 2;
				arm(1);
			}
			break;
		case 3:
			if (find_sector(img, &id))
			{
				f.data_size = data_field(img, id, f.data);
				// For a 256-byte sector this is 260: the data fills bytes 4 to 259, so finished is
				// reported once the last data byte has been read.
				f.data_finish = f.sector_size + 4u;
				f.data_idx = 1;
				f.stat0 |= 0x02;
				f.op = 3;
				arm(10);
			}
			break;
	}
}

// Bit 1 picks the drive pair, a clear bit 6 its odd drive, bit 4 asks for a step and bit 5 gives
// the direction. 0x30 steps drive 1 up a track; 0x52 steps drive 2 down.
void command2(running_machine *machine, uint8_t d)
{
	thmfc_state &f = thmfc1;
	f.drive = d & 2;
	running_device *img = selected_drive(machine);
	// The quick-disk test looks at the even drive of the pair, before bit 6 is applied; with a
	// quick disk the step and bit 6 are ignored.
	if (!thom_holds_quick_disk(img))
	{
		const int step = !(d & 0x10) ? 0 : (d & 0x20) ? 1 : -1;
		if (!(d & 0x40))
			f.drive |= 1;
		thom_floppy_active(machine, 0);
		// Fetched again because bit 6 may have changed the drive.
		img = selected_drive(machine);
		if (step != 0)
		{
			// The head moves to another track, so the raw track in the buffer no longer applies
			// and the next raw read builds a new one.
			f.data_raw_size = 0;
			if (img != nullptr)
				floppy_drive_seek(img, step);
		}
	}
	else
		thom_floppy_active(machine, 0);
	thmfc_motor = 0;
	if (img != nullptr)
		floppy_drive_set_motor_line(img, 0);
}

// Formatting: an ID field written (A1 A1 A1 FE C H R N and four more) formats
// the sector the registers name with 0xE5 bytes.
void format_byte(running_machine *machine, uint8_t d)
{
	thmfc_state &f = thmfc1;
	f.data_raw_size = 0;
	// a quick disk's block position (up to the buffer's end) is no ID field
	if (f.data_idx >= 12)
		f.data_idx = 0;
	// Between fields only an A1 can begin a new one, so gap and data bytes are skipped here.
	if (f.data_idx == 0 && d != 0xa1)
		return;
	f.data[f.data_idx++] = d;
	if (f.data_idx < 12)
		return;
	static const uint8_t mark[4] = { 0xa1, 0xa1, 0xa1, 0xfe };
	running_device *img = selected_drive(machine);
	chrn_id id;
	if (std::memcmp(f.data, mark, 4) == 0 && find_sector(img, &id))
	{
		f.sector_id = uint32_t(id.data_id);
		uint8_t blank[256];
		std::memset(blank, 0xe5, sizeof(blank));
		// At most the 256 bytes of the blank are written, and fewer for a 128-byte sector.
		floppy_drive_write_sector_data(img, f.side, id.data_id, blank, std::min(id_length(id), 256), 0);
		thom_floppy_active(machine, 1);
	}
	f.data_idx = 0;
}

void data_write(running_machine *machine, uint8_t d)
{
	thmfc_state &f = thmfc1;
	running_device *img = selected_drive(machine);
	if (thom_holds_quick_disk(img))
	{
		// Outside formatting, a write to a quick disk changes nothing and only moves the position
		// on one byte.
		if (!f.formatting || f.data_raw_idx >= THOM_FD_BUFFER_SIZE)
		{
			if (f.data_raw_idx < THOM_FD_BUFFER_SIZE)
				f.data_raw_idx++;
			return;
		}
		if (f.data_raw_size == 0)
			f.data_raw_size = thom_qdd_make_raw_track(img, f.data);
		// data_idx holds the open block's mark plus one, so that 0 can mean no open block: a mark
		// at 5 is kept as 6, and -1 goes back to 0.
		const int64_t open = f.data_idx == 0 ? -1 : int64_t(f.data_idx) - 1;
		const int64_t mark = thom_qdd_write_byte(machine, img, f.data, THOM_FD_BUFFER_SIZE, &f.data_raw_idx, open,
		                                         &f.data_crc, d);
		f.data_idx = mark < 0 ? 0 : uint32_t(mark + 1);
		return;
	}
	if (f.op == 1)
	{
		// The sector's bytes overwrite the shared buffer, so a raw track held there must be built
		// again.
		f.data_raw_size = 0;
		if (f.data_idx < THOM_FD_BUFFER_SIZE)
			f.data[f.data_idx] = d;
		// With 256-byte sectors data_size is 259, so the 259th write, at index 258, completes the
		// operation.
		if (f.data_idx + 1 < f.data_size)
			f.data_idx++;
		else
			complete(machine);
	}
	else if (f.formatting)
		format_byte(machine, d);
}

uint8_t data_read(running_machine *machine)
{
	thmfc_state &f = thmfc1;
	if (f.op == 2 || f.op == 3)
	{
		const uint8_t d = f.data_idx < THOM_FD_BUFFER_SIZE ? f.data[f.data_idx] : 0;
		if (f.data_idx + 1 < f.data_size)
			f.data_idx++;
		else
			complete(machine);
		// After complete the index is 0 and this does not apply, but complete has already set the
		// same bit.
		if (f.data_idx >= f.data_finish)
			f.stat0 |= 0x08;
		return d;
	}
	// The raw track is built on the first read that needs it and kept until something sets its
	// size to 0.
	if (f.data_raw_size == 0)
	{
		running_device *img = selected_drive(machine);
		f.data_raw_size = thom_holds_quick_disk(img) ? thom_qdd_make_raw_track(img, f.data) : build_raw_track(img, f.data);
	}
	// Past the end of the track the register reads 0 while the position goes on to the buffer's
	// end; the index pulse takes it back to the start.
	const uint8_t d = f.data_raw_idx < f.data_raw_size ? f.data[f.data_raw_idx] : 0;
	if (f.data_raw_idx < THOM_FD_BUFFER_SIZE)
		f.data_raw_idx++;
	return d;
}

// Bit 3 is set when the track 0 signal reads 0, and bit 2 likewise for write protect. With a quick
// disk, bit 3 is constantly set and bit 1 shows that the index pulse is low.
uint8_t status1(running_machine *machine)
{
	const thmfc_state &f = thmfc1;
	running_device *img = selected_drive(machine);
	uint8_t d = thmfc_motor ? 0 : 0x10;
	if (img == nullptr)
		return d;
	if (thom_holds_quick_disk(img))
		d |= 0x08 | (f.ipl ? 0 : 0x02);
	else
	{
		d |= f.ipl ? 0x40 : 0;
		d |= floppy_drive_image_present(img) ? 0x20 : 0;
		d |= floppy_tk00_r(img) == 0 ? 0x08 : 0;
		d |= floppy_drive_get_flag_state(img, FLOPPY_DRIVE_READY) ? 0x02 : 0;
	}
	if (floppy_wpt_r(img) == 0)
		d |= 0x04;
	return d;
}

unsigned program_counter(running_machine *machine)
{
	running_device *cpu = machine_find_device(machine, "maincpu");
	return cpu != nullptr ? unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPCBASE)) : 0;
}

} // anonymous namespace

void thmfc_floppy_index_pulse_cb(running_device *, running_device *img, int state)
{
	thmfc_state &f = thmfc1;
	// Other drives send pulses too; they must not move the position of the selected one.
	if (img != selected_drive(img->machine))
		return;
	const bool quick = thom_holds_quick_disk(img);
	// One turn takes 0.2 seconds at 300 rpm and about 3.5 seconds at the quick disk's 16.92.
	floppy_drive_set_rpm(img, quick ? 16.92f : 300.0f);
	f.ipl = uint8_t(state);
	if (state)
	{
		f.data_raw_idx = 0;
		// A quick disk's stream is rebuilt every turn, and a block left open at the index is
		// forgotten.
		if (quick)
			f.data_raw_size = f.data_idx = 0;
	}
}

void thmfc_floppy_init(running_machine *machine)
{
	std::memset(&thmfc1, 0, sizeof(thmfc1));
	// Not left at 0, because find_sector compares it with the ID's length, which is at least 128.
	thmfc1.sector_size = 256;
	thmfc_motor = 0;
	thmfc_timer = timer_alloc(machine, complete_cb, nullptr, __FILE__, __LINE__, "thmfc_floppy_cmd_complete_cb");
	thom_save_global(machine, "thmfc1->op", &thmfc1.op);
	thom_save_global(machine, "thmfc1->sector", &thmfc1.sector);
	thom_save_global(machine, "thmfc1->sector_id", &thmfc1.sector_id);
	thom_save_global(machine, "thmfc1->track", &thmfc1.track);
	thom_save_global(machine, "thmfc1->side", &thmfc1.side);
	thom_save_global(machine, "thmfc1->drive", &thmfc1.drive);
	thom_save_global(machine, "thmfc1->sector_size", &thmfc1.sector_size);
	thom_save_global(machine, "thmfc1->formatting", &thmfc1.formatting);
	thom_save_global(machine, "thmfc1->ipl", &thmfc1.ipl);
	thom_save_global(machine, "thmfc1->wsync", &thmfc1.wsync);
	thom_save_global(machine, "thmfc1->data_idx", &thmfc1.data_idx);
	thom_save_global(machine, "thmfc1->data_size", &thmfc1.data_size);
	thom_save_global(machine, "thmfc1->data_finish", &thmfc1.data_finish);
	thom_save_global(machine, "thmfc1->stat0", &thmfc1.stat0);
	thom_save_global(machine, "thmfc1->data_raw_idx", &thmfc1.data_raw_idx);
	thom_save_global(machine, "thmfc1->data_raw_size", &thmfc1.data_raw_size);
	thom_save_global(machine, "thmfc1->data_crc", &thmfc1.data_crc);
	thom_save_global(machine, "thmfc1->data", thmfc1.data, THOM_FD_BUFFER_SIZE);
	// the positions and sizes are the track buffer's; a quick disk's block
	// marked at the stream's last byte leaves the position at its end
	state_require_range(machine, thmfc1.data_idx, 0, THOM_FD_BUFFER_SIZE, "the cd90351's data index");
	state_require_range(machine, thmfc1.data_size, 0, THOM_FD_BUFFER_SIZE, "the cd90351's data size");
	state_require_range(machine, thmfc1.data_raw_idx, 0, THOM_FD_BUFFER_SIZE, "the cd90351's raw track position");
	state_require_range(machine, thmfc1.data_raw_size, 0, THOM_FD_BUFFER_SIZE, "the cd90351's raw track size");
}

void thmfc_floppy_reset(running_machine *machine)
{
	for (int i = 0; i < 4; i++)
	{
		running_device *img = floppy_get_device(machine, i);
		if (img == nullptr)
			continue;
		floppy_drive_set_index_pulse_callback(img, thmfc_floppy_index_pulse_cb);
		floppy_drive_set_ready_state(img, 1, 0);
		// Seeking by minus the current track brings each drive back to track 0, matching the track
		// register cleared below.
		floppy_drive_seek(img, -floppy_drive_get_current_track(img));
	}
	thmfc_state &f = thmfc1;
	f.op = f.track = f.sector = f.side = f.drive = f.formatting = f.stat0 = 0;
	f.data_idx = f.data_size = f.data_raw_idx = f.data_raw_size = 0;
	f.data_crc = f.wsync = 0;
	f.sector_size = 256;
	timer_set_enabled(thmfc_timer, 0);
}

uint8_t thmfc_floppy_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0:
			// Bits 0 and 7 flip at each read, so a loop waiting for either level of them gets on:
			// 0x08 reads as 0x89, then as 0x08 again.
			thmfc1.stat0 ^= 0x81;
			return thmfc1.stat0;
		case 1: return status1(machine);
		case 3: return data_read(machine);
		case 6: return 0;
		case 8: return uint8_t(thmfc1.ipl << 7);
		default:
			thom_ext_log(machine, "thmfc_floppy_r: invalid read offset %i\n", int(offset));
			return 0;
	}
}

void thmfc_floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	thmfc_state &f = thmfc1;
	switch (offset)
	{
		case 0: command0(machine, data); break;
		case 1:
		{
			f.data_raw_size = 0;
			// Bits 5-6 give 128, 256, 512 or 1024 bytes and bit 4 the side: 0x30 means 256 bytes
			// on side 1. The two larger sizes are logged and held to 256, which keeps sector
			// fields and transfers small.
			const int size = 128 << ((data >> 5) & 3);
			f.side = (data >> 4) & 1;
			f.sector_size = uint16_t(size);
			if (size > 256)
			{
				logerror("$%04x thmfc_floppy_w: sector size %i > 256 not handled\n", program_counter(machine), size);
				f.sector_size = 256;
			}
			break;
		}
		case 2: command2(machine, data); break;
		case 3:
			// Every byte written also becomes the sync byte that a later command with bit 4
			// searches for on a quick disk.
			f.wsync = data;
			data_write(machine, data);
			break;
		case 4:
		case 7: break;
		case 5: f.sector = data; break;
		case 6: f.track = data; break;
		default:
			thom_ext_log(machine, "thmfc_floppy_w: invalid write offset %i (data=$%02X)\n", int(offset), data);
			break;
	}
}
