// upd765.cpp - the uPD765A floppy disk controller.
#include "upd765.h"

#include "chipvariant.h"
#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Runs a floppy disk controller as a state machine with command, execution and result phases.
// upd765_data_w collects command bytes until execute_command can dispatch them; a data command
// then loads a whole sector into the shared buffer, and the CPU or DMA handlers move it a byte at
// a time. When the sector is used up, the command either starts the next one or queues its result
// bytes for upd765_data_r, whose last read returns to the command phase. Seeks run beside this on
// a timer per drive and report through a queue that SENSE INTERRUPT STATUS empties.
enum { TYPE_UPD765A = 0, TYPE_UPD765B, TYPE_UPD72065, TYPE_SMC37C78 };
enum : uint8_t { PHASE_COMMAND = 0, PHASE_EXECUTION, PHASE_RESULT };

enum : uint8_t { MSR_RQM = 0x80, MSR_DIO = 0x40, MSR_EXM = 0x20, MSR_CB = 0x10 };

// ST0
enum : uint8_t { ST0_ABNORMAL = 0x40, ST0_INVALID = 0x80, ST0_READY_CHANGE = 0xc0, ST0_SE = 0x20, ST0_EC = 0x10, ST0_NR = 0x08 };
// ST1
enum : uint8_t { ST1_EN = 0x80, ST1_DE = 0x20, ST1_OR = 0x10, ST1_ND = 0x04, ST1_NW = 0x02, ST1_MA = 0x01 };
// ST2
enum : uint8_t { ST2_CM = 0x40, ST2_DD = 0x20, ST2_WC = 0x10, ST2_SH = 0x08, ST2_SN = 0x04 };

// These are the low five bits of the first command byte; the bits above them are options, which
// execute_command strips before it compares.
enum : uint8_t
{
	CMD_READ_TRACK = 0x02, CMD_SPECIFY = 0x03, CMD_SENSE_DRIVE = 0x04, CMD_WRITE_DATA = 0x05, CMD_READ_DATA = 0x06,
	CMD_RECALIBRATE = 0x07, CMD_SENSE_INT = 0x08, CMD_WRITE_DELETED = 0x09, CMD_READ_ID = 0x0a,
	CMD_READ_DELETED = 0x0c, CMD_FORMAT = 0x0d, CMD_SEEK = 0x0f, CMD_SCAN_EQUAL = 0x11, CMD_SCAN_LOW = 0x19,
	CMD_SCAN_HIGH = 0x1d
};

bool is_scan(uint8_t cmd) { return cmd == CMD_SCAN_EQUAL || cmd == CMD_SCAN_LOW || cmd == CMD_SCAN_HIGH; }

// what the execution phase moves (a scan takes the CPU's bytes to compare)
enum : uint8_t { XFER_NONE = 0, XFER_READ, XFER_WRITE, XFER_FORMAT, XFER_SCAN };

// The largest sector the controller can address: N = 7 gives 128 << 7 = 16384 bytes, exactly
// 0x4000.
constexpr int BUFFER_SIZE = 0x4000;

struct upd765_state
{
	devcb_resolved_write_line out_int_func;
	const upd765_interface *intf;
	int32_t type;
	uint8_t phase;
	// The bytes stay here after dispatch, because command[0] is looked at again when a sector
	// ends, to tell the scans apart and to pick the data mark of a write.
	uint8_t command[9];
	uint8_t command_count, command_length;
	uint8_t result[7];
	uint8_t result_count, result_pos;
	uint8_t int_state;
	uint8_t drq;
	uint8_t transfer;
	// The cylinder the controller believes each drive is on. Seeks count their steps from it, not
	// from the drive's own track.
	uint8_t pcn[4];
	uint8_t seeking;           // drives stepping, the low bits of the main status
	uint8_t pending[8];        // ST0 values waiting for SENSE INTERRUPT STATUS
	uint8_t pending_count;
	uint8_t srt, hut, hlt, nd;
	// st0 to st2 are saved as one three-byte entry that starts at st0, so they must stay adjacent
	// and in this order.
	uint8_t st0, st1, st2;
	// Saved as one nine-byte entry that starts at unit. Adding, removing or moving a member here
	// needs the matching change in upd765_start_common.
	uint8_t unit, head, c, h, r, n, eot, gpl, dtl;
	uint8_t mt, sk;
	// Another run saved as a single entry, three bytes from tc; mt with sk, the two format bytes
	// and the two scan bytes are saved in the same way.
	uint8_t tc, reset_line, ready_line;
	uint8_t format_sectors, format_filler;
	uint8_t scan_equal, scan_met;   // the sector's bytes so far: all equal, all meeting the condition
	int32_t data_pos, data_len, data_id;
	uint8_t buffer[BUFFER_SIZE];
	emu_timer *seek_timer[4];
};

upd765_state *get_token(running_device *device)
{
	return static_cast<upd765_state *>(device->token);
}

// Tells upd765_data_w how many bytes to collect, from the first byte alone. An unknown code counts
// as complete at once, so execute_command can answer it with ST0_INVALID without waiting for
// parameters.
int command_length(uint8_t cmd)
{
	switch (cmd & 0x1f)
	{
		case CMD_READ_TRACK: case CMD_WRITE_DATA: case CMD_READ_DATA: case CMD_WRITE_DELETED: case CMD_READ_DELETED:
		case CMD_SCAN_EQUAL: case CMD_SCAN_LOW: case CMD_SCAN_HIGH:
			return 9;
		case CMD_SPECIFY: case CMD_SEEK:
			return 3;
		case CMD_SENSE_DRIVE: case CMD_RECALIBRATE: case CMD_READ_ID:
			return 2;
		case CMD_FORMAT:
			return 6;
		default:
			return 1;   // SENSE INTERRUPT STATUS and the invalid commands
	}
}

// Finds the drive in one of three ways: the configured callback, the configured tag, or the
// default tags when there is no configuration. A configuration with a null tag for the unit means
// no drive, so callers must expect null.
running_device *get_drive(running_device *device, upd765_state *fdc, int unit)
{
	const upd765_interface *intf = fdc->intf;
	if (intf != nullptr && intf->get_image != nullptr)
		return intf->get_image(device, unit);
	const char *tag = intf != nullptr ? intf->floppy_drive_tags[unit & 3] : nullptr;
	if (intf == nullptr)
	{
		static const char *const defaults[4] = { "floppy0", "floppy1", "floppy2", "floppy3" };
		tag = defaults[unit & 3];
	}
	return tag != nullptr ? machine_find_device(device->machine, tag) : nullptr;
}

bool rdy_pin_connected(const upd765_state *fdc)
{
	return fdc->intf != nullptr && fdc->intf->rdy_pin == UPD765_RDY_PIN_CONNECTED;
}

bool drive_ready(running_device *device, upd765_state *fdc, int unit)
{
	running_device *drive = get_drive(device, fdc, unit);
	if (drive == nullptr || !floppy_drive_image_present(drive))
		return false;
	// An unconnected ready pin is ignored and a present image is enough; a connected one must also
	// be high. The single line stands for all four units.
	return !rdy_pin_connected(fdc) || fdc->ready_line;
}

void set_int(upd765_state *fdc, int state)
{
	// The callback hears changes of level only, so callers may set the same state repeatedly
	// without producing extra edges.
	if (fdc->int_state != state)
	{
		fdc->int_state = uint8_t(state);
		devcb_call_write_line(&fdc->out_int_func, state);
	}
}

void set_drq(running_device *device, upd765_state *fdc, int state)
{
	if (fdc->drq == state)
		return;
	fdc->drq = uint8_t(state);
	// The direction comes from transfer, so transfer has to be set before DRQ is raised. Writes,
	// formats and scans all take bytes from memory and count as UPD765_DMA_WRITE.
	if (fdc->intf != nullptr && fdc->intf->dma_drq != nullptr)
		fdc->intf->dma_drq(device, state, fdc->transfer == XFER_READ ? UPD765_DMA_READ : UPD765_DMA_WRITE);
}

// Stores an ST0 value for a later SENSE INTERRUPT STATUS and raises INT. With eight values already
// waiting the new one is dropped, though INT is still raised.
void queue_interrupt(upd765_state *fdc, uint8_t st0)
{
	if (fdc->pending_count < sizeof(fdc->pending))
		fdc->pending[fdc->pending_count++] = st0;
	set_int(fdc, 1);
}

bool dma_mode(const upd765_state *fdc)
{
	// ND is the non-DMA flag from SPECIFY, so 0 selects DMA.
	return fdc->nd == 0;
}

void enter_command_phase(running_device *device, upd765_state *fdc)
{
	fdc->phase = PHASE_COMMAND;
	fdc->command_count = 0;
	fdc->transfer = XFER_NONE;
	set_drq(device, fdc, 0);
}

// Makes the first count bytes of result readable; the caller must have filled them. Data commands
// ask for an interrupt here, while commands that answer at once, such as SENSE DRIVE STATUS, pass
// false.
void enter_result_phase(running_device *device, upd765_state *fdc, int count, bool interrupt)
{
	fdc->transfer = XFER_NONE;
	set_drq(device, fdc, 0);
	fdc->phase = PHASE_RESULT;
	fdc->result_count = uint8_t(count);
	fdc->result_pos = 0;
	if (interrupt)
		set_int(fdc, 1);
}

// The seven result bytes of the data commands.
void data_result(running_device *device, upd765_state *fdc)
{
	const uint8_t bytes[7] = { fdc->st0, fdc->st1, fdc->st2, fdc->c, fdc->h, fdc->r, fdc->n };
	std::memcpy(fdc->result, bytes, 7);
	enter_result_phase(device, fdc, 7, true);
}

// Ends a data command with an error. The ST1 and ST2 arguments are ORed in, so flags set earlier
// by find_sector or start_transfer survive; that is why some callers pass only zeros. For head 1,
// unit 2 and ST0_NR, ST0 is 0x40 | 0x08 | 0x04 | 0x02 = 0x4e.
void end_abnormal(running_device *device, upd765_state *fdc, uint8_t st0_extra, uint8_t st1, uint8_t st2)
{
	fdc->st0 = uint8_t(ST0_ABNORMAL | st0_extra | (fdc->head << 2) | fdc->unit);
	fdc->st1 |= st1;
	fdc->st2 |= st2;
	data_result(device, fdc);
}

void end_normal(running_device *device, upd765_state *fdc)
{
	fdc->st0 = uint8_t((fdc->head << 2) | fdc->unit);
	data_result(device, fdc);
}

// The sector of C, H, R, N on the track under the head of the unit.
bool find_sector(running_device *drive, upd765_state *fdc, chrn_id *found)
{
	bool wrong_cylinder = false;
	// The bound ends the search, since the next ID keeps coming round as the track turns. 64 IDs
	// pass a track of 9 sectors about seven times.
	for (int n = 0; n < 64; n++)
	{
		chrn_id id;
		if (!floppy_drive_get_next_id(drive, fdc->head, &id))
		{
			fdc->st1 |= ST1_MA;
			return false;
		}
		if (id.R == fdc->r && id.H == fdc->h && id.N == fdc->n)
		{
			// C is compared last so that a sector matching in everything but the cylinder can be
			// remembered and reported as ST2_WC along with ST1_ND.
			if (id.C == fdc->c)
			{
				*found = id;
				return true;
			}
			wrong_cylinder = true;
		}
	}
	fdc->st1 |= ST1_ND;
	if (wrong_cylinder)
		fdc->st2 |= ST2_WC;
	return false;
}

// A scan's last byte is its sector step, not a data length.
int sector_length(const upd765_state *fdc)
{
	// With N = 0 the length comes from DTL itself, so it may be anything from 0 to 255. A scan
	// uses 128, because its last command byte means something else.
	if (fdc->n == 0)
		return is_scan(fdc->command[0] & 0x1f) ? 128 : fdc->dtl;
	return 128 << (fdc->n & 7);
}

// Begins one sector for reads, writes and scans. sector_done and scan_sector_done call it again
// for each further sector, so the checks are repeated every time and may end the command midway.
// st1 and st2 are not cleared here; they build up over the whole command.
void start_transfer(running_device *device, upd765_state *fdc)
{
	running_device *drive = get_drive(device, fdc, fdc->unit);
	if (!drive_ready(device, fdc, fdc->unit))
	{
		end_abnormal(device, fdc, ST0_NR, 0, 0);
		return;
	}
	const uint8_t cmd = fdc->command[0] & 0x1f;
	const bool writing = cmd == CMD_WRITE_DATA || cmd == CMD_WRITE_DELETED;
	// Write protection is checked before the search, so a protected disk reports ST1_NW even if
	// the sector does not exist.
	if (writing && !image_is_writable(drive))
	{
		end_abnormal(device, fdc, 0, ST1_NW, 0);
		return;
	}
	chrn_id id;
	if (!find_sector(drive, fdc, &id))
	{
		end_abnormal(device, fdc, 0, 0, 0);
		return;
	}
	const int length = sector_length(fdc);
	if (length > BUFFER_SIZE)
	{
		end_abnormal(device, fdc, 0, ST1_ND, 0);
		return;
	}
	// The drive's own handle for the sector is kept because a write reaches the disk only after
	// its bytes have arrived.
	fdc->data_id = id.data_id;
	fdc->data_len = length;
	fdc->data_pos = 0;
	fdc->phase = PHASE_EXECUTION;
	if (writing)
		fdc->transfer = XFER_WRITE;
	else
	{
		const bool deleted = (id.flags & ID_FLAG_DELETED_DATA) != 0;
		// a deleted mark for READ DATA (or a normal one for READ DELETED) sets CM
		if (deleted != (cmd == CMD_READ_DELETED))
			fdc->st2 |= ST2_CM;
		// A data error does not stop the transfer here. The bytes are still delivered, and
		// sector_done ends the command afterwards when it sees ST1_DE.
		if (id.flags & ID_FLAG_CRC_ERROR_IN_DATA_FIELD)
		{
			fdc->st1 |= ST1_DE;
			fdc->st2 |= ST2_DD;
		}
		floppy_drive_read_sector_data(drive, fdc->head, id.data_id, fdc->buffer, length);
		fdc->transfer = is_scan(cmd) ? XFER_SCAN : XFER_READ;
		fdc->scan_equal = fdc->scan_met = 1;
	}
	// Asks for the first byte. This comes after transfer is set, since set_drq derives the DMA
	// direction from it.
	if (dma_mode(fdc))
		set_drq(device, fdc, 1);
	else
		set_int(fdc, 1);
}

// Moves C, H, R to the sector after the one transferred: at EOT to sector
// 1 of the other side (multi-track, from side 0) or of the next cylinder.
// True when the transfer goes on to the other side.
bool advance_id(upd765_state *fdc)
{
	// With R = 5 and EOT = 9, R just becomes 6. With R = 9 it wraps to 1: a multi-track command on
	// side 0 moves to head 1 and flips H, and any other command moves to C + 1.
	if (fdc->r != fdc->eot)
	{
		fdc->r++;
		return false;
	}
	fdc->r = 1;
	if (fdc->mt && fdc->head == 0)
	{
		fdc->head = 1;
		fdc->h = uint8_t(fdc->h ^ 1);
		return true;
	}
	fdc->c++;
	if (fdc->mt)
	{
		// A multi-track command that finishes side 1 points back to side 0 of the next cylinder,
		// so H is flipped back as well.
		fdc->head = 0;
		fdc->h = uint8_t(fdc->h ^ 1);
	}
	return false;
}

// After a whole sector: the next one, or the end of the command.
void sector_done(running_device *device, upd765_state *fdc)
{
	const uint8_t cmd = fdc->command[0] & 0x1f;
	// The buffer is written out before advance_id runs, because that may change head and the data
	// would then land on the other side.
	if (fdc->transfer == XFER_WRITE)
	{
		running_device *drive = get_drive(device, fdc, fdc->unit);
		if (drive != nullptr)
			floppy_drive_write_sector_data(drive, fdc->head, fdc->data_id, fdc->buffer, fdc->data_len,
			                               cmd == CMD_WRITE_DELETED);
	}
	// Taken before advance_id, which overwrites R with 1 at the end of the track.
	const bool at_eot = fdc->r == fdc->eot;
	const bool to_next_side = advance_id(fdc);
	const bool stop_on_mark = (fdc->st2 & ST2_CM) != 0 && !fdc->sk;
	if (fdc->st1 & ST1_DE)
	{
		end_abnormal(device, fdc, 0, 0, 0);
		return;
	}
	// A sector with the unexpected data mark has been moved in full by now; with SK clear the
	// command ends normally after it, with ST2_CM left set in the result.
	if (fdc->tc || stop_on_mark)
	{
		end_normal(device, fdc);
		return;
	}
	if (at_eot && !to_next_side)
	{
		// the end of the cylinder without terminal count
		end_abnormal(device, fdc, 0, ST1_EN, 0);
		return;
	}
	start_transfer(device, fdc);
}

// The end of a scanned sector: a sector whose bytes all met the condition
// ends the command (SH when all were equal); otherwise the scan goes on
// STP sectors later, and past EOT ends with SN.
void scan_sector_done(running_device *device, upd765_state *fdc)
{
	if (fdc->scan_met)
	{
		if (fdc->scan_equal)
			fdc->st2 |= ST2_SH;
		end_normal(device, fdc);
		return;
	}
	// Kept as an int so that the comparison with EOT sees the true sum: R = 255 plus 1 is 256
	// here, while a byte would wrap to 0. With STP = 2, R goes 1, 3, 5.
	const int next = fdc->r + (fdc->dtl == 2 ? 2 : 1);
	if (fdc->tc || next > fdc->eot)
	{
		fdc->st2 |= ST2_SN;
		end_normal(device, fdc);
		return;
	}
	fdc->r = uint8_t(next);
	start_transfer(device, fdc);
}

// One byte from the CPU against the disk's: 0xFF on either side matches
// anything.
void scan_byte(running_device *device, upd765_state *fdc, uint8_t cpu)
{
	const uint8_t disk = fdc->buffer[fdc->data_pos++];
	// An 0xff leaves both flags alone. Otherwise one failing byte settles the sector: in SCAN LOW
	// a disk byte of 0x30 against 0x20 clears scan_met, while 0x10 against 0x20 clears only
	// scan_equal.
	if (disk != 0xff && cpu != 0xff)
	{
		const uint8_t cmd = fdc->command[0] & 0x1f;
		if (disk != cpu)
			fdc->scan_equal = 0;
		if ((cmd == CMD_SCAN_EQUAL && disk != cpu) || (cmd == CMD_SCAN_LOW && disk > cpu) ||
		    (cmd == CMD_SCAN_HIGH && disk < cpu))
			fdc->scan_met = 0;
	}
	if (fdc->data_pos >= fdc->data_len)
		scan_sector_done(device, fdc);
}

// Builds ST3 from the drive as it is now. Unit 1, head 0, on track 0, ready, writable and
// two-sided gives 0x01 | 0x10 | 0x20 | 0x08 = 0x39. Without a drive only the head and unit bits
// are returned.
uint8_t st3_of(running_device *device, upd765_state *fdc, int unit, int head)
{
	running_device *drive = get_drive(device, fdc, unit);
	uint8_t st3 = uint8_t((head << 2) | unit);
	if (drive == nullptr)
		return st3;
	if (floppy_drive_get_current_track(drive) == 0)
		st3 |= 0x10;
	if (drive_ready(device, fdc, unit))
		st3 |= 0x20;
	if (floppy_drive_image_present(drive) && !image_is_writable(drive))
		st3 |= 0x40;
	floppy_image *image = floppy_drive_get_flopimg(drive);
	if (image != nullptr && floppy_get_heads_per_disk(image) > 1)
		st3 |= 0x08;   // two-sided
	return st3;
}

// Ends a seek. The parameter packs the unit in its low bits and the finished ST0 above bit 8:
// 0x2101 clears the seeking bit of unit 1 and queues 0x21.
void seek_complete_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	upd765_state *fdc = get_token(device);
	const int unit = param & 3;
	fdc->seeking &= uint8_t(~(1 << unit));
	queue_interrupt(fdc, uint8_t(param >> 8));
}

// Moves the head at once but delays the report: the seeking bit stays set until the timer has run
// for the time the steps would take. The outcome is already decided here and travels in the
// timer's parameter, so other commands can run in between without disturbing it.
void start_seek(running_device *device, upd765_state *fdc, int unit, int head, int target, bool recalibrate)
{
	running_device *drive = get_drive(device, fdc, unit);
	uint8_t st0 = uint8_t(ST0_SE | (head << 2) | unit);
	int steps = 0;
	// A missing drive also counts as not ready, so the branches below can use the drive pointer.
	// The failed seek still completes through the timer, with its error in ST0.
	if (!drive_ready(device, fdc, unit))
		st0 |= ST0_ABNORMAL | ST0_NR;
	else if (recalibrate)
	{
		const int track = floppy_drive_get_current_track(drive);
		// A head on track 80 stops at 3 after 77 steps and is reported with ST0_EC; from track 77
		// or below it reaches 0.
		steps = track > 77 ? 77 : track;
		floppy_drive_seek(drive, -steps);
		if (floppy_drive_get_current_track(drive) != 0)
			st0 |= ST0_ABNORMAL | ST0_EC;   // no track 0 within 77 steps
		fdc->pcn[unit] = 0;
	}
	else
	{
		// From PCN 12 to target 5 this is -7: the sign gives the drive its direction, and only the
		// count goes into the timing.
		steps = target - fdc->pcn[unit];
		floppy_drive_seek(drive, steps);
		fdc->pcn[unit] = uint8_t(target);
		if (steps < 0)
			steps = -steps;
	}
	fdc->seeking |= uint8_t(1 << unit);
	// (16 - SRT) ms a step at 8 MHz; at least one step's time
	const int step_ms = 16 - fdc->srt;
	// With SRT = 13 a step takes 3 ms, so ten steps take 30 ms. A seek of no steps still waits 3
	// ms and raises its interrupt like any other.
	const int64_t us = int64_t(steps > 0 ? steps : 1) * step_ms * 1000;
	timer_arm_once(fdc->seek_timer[unit], attotime_make(0, us * (ATTOSECONDS_PER_SECOND / 1000000)),
	               int32_t(unit | (st0 << 8)));
}

// Dispatches a complete command. Each case has to leave the controller in a definite phase: seeks
// and SPECIFY go back to the command phase, short answers and failures go to the result phase, and
// a transfer enters execution.
void execute_command(running_device *device, upd765_state *fdc)
{
	const uint8_t *b = fdc->command;
	const uint8_t cmd = b[0] & 0x1f;
	// For 0xe6 the command is 0x06, READ DATA, with both MT and SK set.
	fdc->mt = (b[0] >> 7) & 1;
	fdc->sk = (b[0] >> 5) & 1;
	fdc->unit = b[1] & 3;
	fdc->head = (b[1] >> 2) & 1;
	fdc->st0 = fdc->st1 = fdc->st2 = 0;
	fdc->tc = 0;
	switch (cmd)
	{
		case CMD_SCAN_EQUAL: case CMD_SCAN_LOW: case CMD_SCAN_HIGH:
			// Bit 7 of a scan command is ignored, so R does not carry on to the second side.
			fdc->mt = 0;
			// fall through
		case CMD_READ_DATA: case CMD_READ_DELETED: case CMD_WRITE_DATA: case CMD_WRITE_DELETED:
			fdc->c = b[2]; fdc->h = b[3]; fdc->r = b[4]; fdc->n = b[5];
			fdc->eot = b[6]; fdc->gpl = b[7]; fdc->dtl = b[8];
			start_transfer(device, fdc);
			break;
		case CMD_READ_TRACK:
		{
			// the track's sectors in the order they pass, from the index
			fdc->c = b[2]; fdc->h = b[3]; fdc->r = b[4]; fdc->n = b[5];
			fdc->eot = b[6]; fdc->gpl = b[7]; fdc->dtl = b[8];
			fdc->mt = 0;
			start_transfer(device, fdc);
			break;
		}
		case CMD_READ_ID:
		{
			running_device *drive = get_drive(device, fdc, fdc->unit);
			chrn_id id;
			if (!drive_ready(device, fdc, fdc->unit))
				end_abnormal(device, fdc, ST0_NR, 0, 0);
			else if (!floppy_drive_get_next_id(drive, fdc->head, &id))
				end_abnormal(device, fdc, 0, ST1_MA | ST1_ND, 0);
			else
			{
				// The ID just read replaces C, H, R and N, which is how it reaches the result
				// bytes.
				fdc->c = id.C; fdc->h = id.H; fdc->r = id.R; fdc->n = id.N;
				end_normal(device, fdc);
			}
			break;
		}
		case CMD_FORMAT:
		{
			running_device *drive = get_drive(device, fdc, fdc->unit);
			fdc->n = b[2];
			fdc->format_sectors = b[3];
			fdc->gpl = b[4];
			fdc->format_filler = b[5];
			if (!drive_ready(device, fdc, fdc->unit))
				end_abnormal(device, fdc, ST0_NR, 0, 0);
			else if (!image_is_writable(drive))
				end_abnormal(device, fdc, 0, ST1_NW, 0);
			else
			{
				fdc->phase = PHASE_EXECUTION;
				fdc->transfer = XFER_FORMAT;
				fdc->data_pos = 0;
				// The CPU sends four ID bytes per sector, so 9 sectors take 36 bytes.
				fdc->data_len = fdc->format_sectors * 4;
				if (dma_mode(fdc))
					set_drq(device, fdc, 1);
				else
					set_int(fdc, 1);
			}
			break;
		}
		case CMD_SPECIFY:
			fdc->srt = b[1] >> 4;
			fdc->hut = b[1] & 0x0f;
			fdc->hlt = b[2] >> 1;
			fdc->nd = b[2] & 1;
			enter_command_phase(device, fdc);
			break;
		case CMD_SENSE_DRIVE:
			fdc->result[0] = st3_of(device, fdc, fdc->unit, fdc->head);
			// No interrupt is raised for an immediate answer; the CPU finds it by polling the main
			// status.
			enter_result_phase(device, fdc, 1, false);
			break;
		case CMD_RECALIBRATE:
			start_seek(device, fdc, fdc->unit, fdc->head, 0, true);
			enter_command_phase(device, fdc);
			break;
		case CMD_SEEK:
			start_seek(device, fdc, fdc->unit, fdc->head, b[2], false);
			enter_command_phase(device, fdc);
			break;
		case CMD_SENSE_INT:
			if (fdc->pending_count == 0)
			{
				fdc->result[0] = ST0_INVALID;
				enter_result_phase(device, fdc, 1, false);
				break;
			}
			// Takes the oldest queued ST0 and adds the present cylinder of the drive named in its
			// low two bits.
			fdc->result[0] = fdc->pending[0];
			fdc->result[1] = fdc->pcn[fdc->pending[0] & 3];
			// The count is lowered first, so that the move covers just the remaining values: with
			// three queued, two slide down. INT drops only once the queue is empty.
			fdc->pending_count--;
			std::memmove(fdc->pending, fdc->pending + 1, fdc->pending_count);
			if (fdc->pending_count == 0)
				set_int(fdc, 0);
			enter_result_phase(device, fdc, 2, false);
			break;
		default:
			fdc->result[0] = ST0_INVALID;
			enter_result_phase(device, fdc, 1, false);
			break;
	}
}

// One byte of a format: C, H, R, N of each sector in turn; the sector of
// that R on the track is filled with the filler byte.
void format_byte(running_device *device, upd765_state *fdc, uint8_t data)
{
	// data_pos counts through the whole format, but only its low two bits index the buffer, so
	// every ID lands in bytes 0 to 3.
	fdc->buffer[fdc->data_pos++ & 3] = data;
	if ((fdc->data_pos & 3) == 0)
	{
		running_device *drive = get_drive(device, fdc, fdc->unit);
		const int length = 128 << (fdc->n & 7);
		uint8_t fill[BUFFER_SIZE];
		if (drive != nullptr && length <= BUFFER_SIZE)
		{
			std::memset(fill, fdc->format_filler, size_t(length));
			for (int n = 0; n < 64; n++)
			{
				chrn_id id;
				if (!floppy_drive_get_next_id(drive, fdc->head, &id))
					break;
				if (id.R == fdc->buffer[2])
				{
					floppy_drive_write_sector_data(drive, fdc->head, id.data_id, fill, length, 0);
					break;
				}
			}
		}
		fdc->c = fdc->buffer[0]; fdc->h = fdc->buffer[1]; fdc->r = fdc->buffer[2]; fdc->n = fdc->buffer[3];
	}
	if (fdc->data_pos >= fdc->data_len || fdc->tc)
		end_normal(device, fdc);
}

uint8_t execution_read(running_device *device, upd765_state *fdc)
{
	if (fdc->transfer != XFER_READ)
		return 0;
	const uint8_t data = fdc->buffer[fdc->data_pos++];
	// sector_done may refill the buffer and reset data_pos, so the byte has to be fetched before
	// the call.
	if (fdc->data_pos >= fdc->data_len)
		sector_done(device, fdc);
	return data;
}

void execution_write(running_device *device, upd765_state *fdc, uint8_t data)
{
	if (fdc->transfer == XFER_FORMAT)
	{
		format_byte(device, fdc, data);
		return;
	}
	if (fdc->transfer == XFER_SCAN)
	{
		scan_byte(device, fdc, data);
		return;
	}
	if (fdc->transfer != XFER_WRITE)
		return;
	fdc->buffer[fdc->data_pos++] = data;
	if (fdc->data_pos >= fdc->data_len)
		sector_done(device, fdc);
}

void reset_controller(running_device *device, upd765_state *fdc)
{
	// Stopping the timers keeps a seek begun before the reset from queueing its interrupt
	// afterwards. The SPECIFY settings and the cylinder numbers are kept.
	for (emu_timer *t : fdc->seek_timer)
		timer_set_enabled(t, 0);
	fdc->seeking = 0;
	fdc->pending_count = 0;
	fdc->tc = 0;
	enter_command_phase(device, fdc);
	// INT is dropped before the ready reports are queued, since queue_interrupt raises it again.
	set_int(fdc, 0);
	// with the ready line connected the controller reports each drive's
	// ready state after a reset
	if (rdy_pin_connected(fdc))
		for (int unit = 0; unit < 4; unit++)
			queue_interrupt(fdc, uint8_t(ST0_READY_CHANGE | unit));
}

// A sector transfer under way has its next byte inside the sector (a
// sector of no bytes takes its first); the result phase has a byte left.
void upd765_check(running_machine *machine, void *param)
{
	const upd765_state *fdc = static_cast<const upd765_state *>(param);
	// The range checks accept a position equal to the array size, which is fine between phases but
	// would make the next read go past the last valid byte.
	if (fdc->phase == PHASE_RESULT && fdc->result_pos >= fdc->result_count)
		state_refuse(machine, "the upd765's result position");
	const bool sector = fdc->transfer == XFER_READ || fdc->transfer == XFER_WRITE || fdc->transfer == XFER_SCAN;
	if (fdc->phase == PHASE_EXECUTION && sector && fdc->data_pos != 0 && fdc->data_pos >= fdc->data_len)
		state_refuse(machine, "the upd765's data position");
}

void upd765_start_common(running_device *device, int type)
{
	upd765_state *fdc = get_token(device);
	fdc->type = type;
	fdc->intf = static_cast<const upd765_interface *>(device->baseconfig->static_config);
	if (fdc->intf != nullptr)
		devcb_resolve_write_line(&fdc->out_int_func, &fdc->intf->out_int_func, device);
	// The line starts high, so a connected ready pin does not hold the drives unready until it is
	// first driven low.
	fdc->ready_line = 1;
	for (emu_timer *&t : fdc->seek_timer)
		t = timer_alloc(device->machine, seek_complete_callback, device, __FILE__, __LINE__, "seek_complete_callback");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "upd765->phase", &fdc->phase, 1, 1 },          { "upd765->command", fdc->command, 1, 9 },
		{ "upd765->command_count", &fdc->command_count, 1, 1 }, { "upd765->command_length", &fdc->command_length, 1, 1 },
		{ "upd765->result", fdc->result, 1, 7 },          { "upd765->result_count", &fdc->result_count, 1, 1 },
		{ "upd765->result_pos", &fdc->result_pos, 1, 1 }, { "upd765->int_state", &fdc->int_state, 1, 1 },
		{ "upd765->drq", &fdc->drq, 1, 1 },               { "upd765->transfer", &fdc->transfer, 1, 1 },
		{ "upd765->pcn", fdc->pcn, 1, 4 },                { "upd765->seeking", &fdc->seeking, 1, 1 },
		{ "upd765->pending", fdc->pending, 1, 8 },        { "upd765->pending_count", &fdc->pending_count, 1, 1 },
		{ "upd765->srt", &fdc->srt, 1, 1 },               { "upd765->hut", &fdc->hut, 1, 1 },
		{ "upd765->hlt", &fdc->hlt, 1, 1 },               { "upd765->nd", &fdc->nd, 1, 1 },
		{ "upd765->st", &fdc->st0, 1, 3 },                { "upd765->chrn", &fdc->unit, 1, 9 },
		{ "upd765->mt", &fdc->mt, 1, 2 },                 { "upd765->lines", &fdc->tc, 1, 3 },
		{ "upd765->format", &fdc->format_sectors, 1, 2 }, { "upd765->scan", &fdc->scan_equal, 1, 2 }, { "upd765->data_pos", &fdc->data_pos, 4, 1 },
		{ "upd765->data_len", &fdc->data_len, 4, 1 },     { "upd765->data_id", &fdc->data_id, 4, 1 },
		{ "upd765->buffer", fdc->buffer, 1, BUFFER_SIZE },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the positions index their arrays and the sector buffer; a unit picks
	// one of four drives and their timers, a head one of two sides; the step
	// rate is 4 bits
	running_machine *machine = device->machine;
	// The count goes back to 0 when a command is complete, so between writes it is at most 8 and
	// the next byte still fits the nine-byte array.
	state_require_range(machine, fdc->command_count, 0, sizeof(fdc->command) - 1, "the upd765's command byte count");
	state_require_range(machine, fdc->command_length, 0, sizeof(fdc->command), "the upd765's command length");
	state_require_range(machine, fdc->result_pos, 0, sizeof(fdc->result), "the upd765's result position");
	state_require_range(machine, fdc->result_count, 0, sizeof(fdc->result), "the upd765's result count");
	state_require_range(machine, fdc->pending_count, 0, sizeof(fdc->pending), "the upd765's interrupt queue count");
	state_require_index(machine, fdc->unit, 4, "the upd765's drive unit");
	state_require_index(machine, fdc->head, 2, "the upd765's head");
	state_require_range(machine, fdc->srt, 0, 15, "the upd765's step rate");
	state_require_range(machine, fdc->data_pos, 0, BUFFER_SIZE, "the upd765's data position");
	state_require_range(machine, fdc->data_len, 0, BUFFER_SIZE, "the upd765's data length");
	state_register_check_callback(machine, upd765_check, fdc);
}

void upd765_device_reset(running_device *device)
{
	reset_controller(device, get_token(device));
}

void get_info_common(uint32_t state, deviceinfo *info)
{
	// Answers what the variants have in common. The start function and the name are not here; they
	// are given per variant at the end of the file.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(upd765_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(upd765_device_reset); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "uPD765"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/upd765.cpp"); break;
	}
}

} // anonymous namespace

uint8_t upd765_status_r(running_device *device, uint32_t)
{
	upd765_state *fdc = get_token(device);
	// Each seeking drive shows as its own low bit in every phase, so a seek on unit 2 alone makes
	// an idle controller read 0x84.
	uint8_t msr = fdc->seeking & 0x0f;
	switch (fdc->phase)
	{
		case PHASE_COMMAND:
			msr |= MSR_RQM;
			if (fdc->command_count != 0)
				msr |= MSR_CB;
			break;
		case PHASE_EXECUTION:
			msr |= MSR_CB;
			// In DMA mode the CPU sees just 0x10, with no request for a byte. Without DMA a read
			// shows 0xf0, and a write, format or scan 0xb0.
			if (!dma_mode(fdc))
				msr |= MSR_RQM | MSR_EXM | (fdc->transfer == XFER_READ ? MSR_DIO : 0);
			break;
		default:
			msr |= MSR_RQM | MSR_DIO | MSR_CB;
			break;
	}
	return msr;
}

uint8_t upd765_data_r(running_device *device, uint32_t)
{
	upd765_state *fdc = get_token(device);
	if (fdc->phase == PHASE_EXECUTION)
	{
		if (dma_mode(fdc))
			return 0;
		// INT drops for each byte and comes back when another is due. If this byte ends the
		// command, enter_result_phase has already raised INT for the results, and it must stay up.
		set_int(fdc, 0);
		const uint8_t data = execution_read(device, fdc);
		if (fdc->phase == PHASE_EXECUTION)
			set_int(fdc, 1);   // the next byte is ready
		return data;
	}
	if (fdc->phase != PHASE_RESULT)
		return 0xff;
	// With seek or ready reports still queued, INT stays up for them.
	if (fdc->result_pos == 0 && fdc->pending_count == 0)
		set_int(fdc, 0);   // the first result byte ends the interrupt
	const uint8_t data = fdc->result[fdc->result_pos++];
	// Reading the last byte frees the controller for a new command; until then upd765_data_w
	// discards what is written.
	if (fdc->result_pos >= fdc->result_count)
		enter_command_phase(device, fdc);
	return data;
}

void upd765_data_w(running_device *device, uint32_t, uint8_t data)
{
	upd765_state *fdc = get_token(device);
	if (fdc->phase == PHASE_EXECUTION)
	{
		if (dma_mode(fdc))
			return;
		set_int(fdc, 0);
		execution_write(device, fdc, data);
		if (fdc->phase == PHASE_EXECUTION)
			set_int(fdc, 1);
		return;
	}
	if (fdc->phase != PHASE_COMMAND)
		return;   // written while results wait: ignored
	if (fdc->command_count == 0)
		fdc->command_length = uint8_t(command_length(data));
	fdc->command[fdc->command_count++] = data;
	if (fdc->command_count >= fdc->command_length)
	{
		// Cleared before the command runs, because the next command must start at byte 0 whichever
		// phase this one ends in.
		fdc->command_count = 0;
		execute_command(device, fdc);
	}
}

uint8_t upd765_dack_r(running_device *device, uint32_t)
{
	upd765_state *fdc = get_token(device);
	// DRQ falls on every acknowledge and rises again below if a byte remains, so the DMA side sees
	// a fresh request for each byte.
	set_drq(device, fdc, 0);
	if (fdc->phase != PHASE_EXECUTION || fdc->transfer != XFER_READ)
		return 0;
	const uint8_t data = execution_read(device, fdc);
	if (fdc->phase == PHASE_EXECUTION && fdc->transfer == XFER_READ)
		set_drq(device, fdc, 1);
	return data;
}

void upd765_dack_w(running_device *device, uint32_t, uint8_t data)
{
	upd765_state *fdc = get_token(device);
	set_drq(device, fdc, 0);
	if (fdc->phase != PHASE_EXECUTION)
		return;
	execution_write(device, fdc, data);
	if (fdc->phase == PHASE_EXECUTION)
		set_drq(device, fdc, 1);
}

// Handles terminal count. Only a rise during execution ends a transfer; at other times the level
// is just recorded, and execute_command clears it before a new command.
void upd765_tc_w(running_device *device, int state)
{
	upd765_state *fdc = get_token(device);
	set_drq(device, fdc, 0);
	const int level = state ? 1 : 0;
	if (level && !fdc->tc && fdc->phase == PHASE_EXECUTION)
	{
		fdc->tc = 1;
		// the transfer ends with the sector in hand; a write keeps what it has
		if (fdc->transfer == XFER_WRITE && fdc->data_pos > 0)
		{
			// This write also has to come before advance_id below, for the same reason as in
			// sector_done: head may change.
			running_device *drive = get_drive(device, fdc, fdc->unit);
			if (drive != nullptr)
				floppy_drive_write_sector_data(drive, fdc->head, fdc->data_id, fdc->buffer, fdc->data_len,
				                               (fdc->command[0] & 0x1f) == CMD_WRITE_DELETED);
		}
		// a scan ends with the sector in hand unmatched
		if (fdc->transfer == XFER_SCAN)
		{
			fdc->st2 |= ST2_SN;
			end_normal(device, fdc);
			return;
		}
		// TC on a sector's first byte ends before it; within one, after it
		if (fdc->transfer != XFER_FORMAT && fdc->data_pos > 0)
			advance_id(fdc);
		// Ends normally, so ST1_EN is not set. Stopping inside sector 5 with EOT = 9 reports R =
		// 6, the sector to continue from.
		end_normal(device, fdc);
		return;
	}
	fdc->tc = uint8_t(level);
}

void upd765_ready_w(running_device *device, int state)
{
	upd765_state *fdc = get_token(device);
	const uint8_t level = state ? 1 : 0;
	if (level == fdc->ready_line)
		return;
	// The new level is kept even when the pin is not connected; it then has no effect on
	// drive_ready and raises no interrupt.
	fdc->ready_line = level;
	if (!rdy_pin_connected(fdc))
		return;
	// The line is shared, so every unit reports the change: 0xc8 to 0xcb when it falls, 0xc0 to
	// 0xc3 when it rises. Two such rounds fill the queue of eight.
	for (int unit = 0; unit < 4; unit++)
		queue_interrupt(fdc, uint8_t(ST0_READY_CHANGE | (level ? 0 : ST0_NR) | unit));
}

// A high level just drops INT; the reset itself happens on the fall from high to low, so a
// repeated 0 does nothing.
void upd765_reset_w(running_device *device, int state)
{
	upd765_state *fdc = get_token(device);
	const uint8_t level = state ? 1 : 0;
	if (level)
		set_int(fdc, 0);
	else if (fdc->reset_line)
		reset_controller(device, fdc);
	fdc->reset_line = level;
}

void upd765_reset(running_device *device, int)
{
	upd765_state *fdc = get_token(device);
	// Unlike reset_controller, this leaves tc as it is and queues no ready reports, so INT stays
	// low afterwards.
	for (emu_timer *t : fdc->seek_timer)
		timer_set_enabled(t, 0);
	fdc->seeking = 0;
	fdc->pending_count = 0;
	enter_command_phase(device, fdc);
	set_int(fdc, 0);
}

void upd765_set_int(running_device *device, int state)
{
	// Drives the line directly and leaves the queue alone, so queued ST0 values can still be read
	// after INT has been forced low.
	set_int(get_token(device), state ? 1 : 0);
}

void upd765_update_state(running_device *device)
{
	upd765_status_r(device, 0);
}

// The variants share one start function and differ in the type and name passed in; the i8272A
// takes the uPD765A's type.
CHIP_VARIANT_GET_INFO(upd765a, upd765_start_common, TYPE_UPD765A, "uPD765A")
CHIP_VARIANT_GET_INFO(upd765b, upd765_start_common, TYPE_UPD765B, "uPD765B")
CHIP_VARIANT_GET_INFO(upd72065, upd765_start_common, TYPE_UPD72065, "uPD72065")
CHIP_VARIANT_GET_INFO(smc37c78, upd765_start_common, TYPE_SMC37C78, "SMC37C78")
CHIP_VARIANT_GET_INFO(i8272a, upd765_start_common, TYPE_UPD765A, "i8272A")
