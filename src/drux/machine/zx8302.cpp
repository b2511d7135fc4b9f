// zx8302.cpp - the Sinclair ZX8302 peripheral controller.
#include "drux/machine/zx8302.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

namespace {

// A track is a whole number of these (255 x 686 = 174930), so an offset wrapped at the track end
// keeps its place within the sector.
constexpr int SECTOR_BYTES = 686;

struct zx8302_state
{
	devcb_resolved_write_line out_ipl1l_func, out_baudx4_func, out_comdata_func;

	uint8_t  idr;        // the last command byte for the IPC
	uint8_t  tcr;        // transmit control
	uint8_t  tdr;        // transmit data, shifted out
	uint8_t  irq;        // interrupt register
	uint32_t ctr;        // clock
	uint8_t  status;     // status bits 0-3

	int32_t comdata, comctl;
	// Handshake with the IPC. ipc_state: 0 idle, 1 start bit sent, 2 command bit sent. ipc_rx is 1
	// between the two COMDATA writes of a reply.
	int32_t ipc_state, ipc_rx, ipc_busy;
	int32_t baudx4;
	int32_t tx_bits;
	int32_t ser1_rxd, ser1_cts, ser2_txd, ser2_dtr, netout, netin;
	int32_t mdrdw, mdselck, mdseld, erase;
	// Shift register of eight select bits: a new bit enters at bit 7 and moves down by one per
	// select clock.
	int32_t mdv_motor;
	// Byte positions in the tracks. zx8302_status_r moves them over preambles and gaps,
	// zx8302_mdv_track_r by one per byte read.
	int32_t mdv_offset[ZX8302_DRIVES];

	uint8_t *        mdv_image[ZX8302_DRIVES];   // the track buffers
	running_device * mdv_device[ZX8302_DRIVES];  // drives 0 and 1 have one
	// Compared with the mounted file to notice a change; null stands for an empty drive.
	const void *     mdv_loaded[ZX8302_DRIVES];  // the file last copied in

	emu_timer *txd_timer, *ipc_timer, *rtc_timer, *gap_timer, *command_timer;
};

// Read in zx8302_device_start, so it has to be set before the device starts.
zx8302_host_clock_func host_clock = nullptr;

zx8302_state *get_safe_token(running_device *device)
{
	return static_cast<zx8302_state *>(device->token);
}

// 7 minus the number of the lowest set bit; 0 without a selected drive.
int selected_drive(const zx8302_state *chip)
{
	// 0x80 gives drive 0, 0x40 drive 1, 0x01 drive 7. With m nonzero the loop ends at bit 7 at the
	// latest, so the result is a valid index for the drive arrays.
	const uint32_t m = uint32_t(chip->mdv_motor) & 0xff;
	if (m == 0)
		return 0;
	int bit = 0;
	while (((m >> bit) & 1) == 0)
		bit++;
	return 7 - bit;
}

// Latches the bits and raises the output, which stays up until zx8302_irq_acknowledge_w has
// cleared the last pending bit.
void trigger_interrupt(zx8302_state *chip, uint8_t bits)
{
	chip->irq |= bits;
	devcb_call_write_line(&chip->out_ipl1l_func, 1);
}

// The output is chosen anew for each bit, so a control write in mid-byte sends the remaining bits
// elsewhere. With value 2 the bit goes nowhere, but the byte still takes its time and raises its
// interrupt.
void transmit_bit(zx8302_state *chip, int level)
{
	switch ((chip->tcr >> 3) & 3)
	{
		case 0: chip->ser1_rxd = level; break;
		case 1: chip->ser2_txd = level; break;
		case 3: chip->netout = level; break;
		default: break;
	}
}

// A COMCTL pulse from the IPC, or the step that starts a command.
void comctl_step(zx8302_state *chip)
{
	switch (chip->ipc_state)
	{
		// Start bit: the line goes low and the link is busy. comdata is left alone, so status bit
		// 7 does not show this bit.
		case 0:
			devcb_call_write_line(&chip->out_comdata_func, 0);
			chip->ipc_busy = 1;
			chip->ipc_state = 1;
			break;
		case 1:
			// Bit 1 of the command byte is the one sent: 0x0e gives 1, 0x0c gives 0.
			chip->comdata = (chip->idr >> 1) & 1;
			devcb_call_write_line(&chip->out_comdata_func, chip->comdata);
			chip->ipc_state = 2;
			break;
		case 2:
			// With no reply begun, this pulse ends the exchange and lets the line go high. Once
			// zx8302_comdata_w has stored a reply bit, the pulse is ignored and the second call
			// there ends the exchange.
			if (!chip->ipc_rx)
			{
				devcb_call_write_line(&chip->out_comdata_func, 1);
				chip->ipc_busy = 0;
				chip->ipc_state = 0;
			}
			break;
		default:
			break;
	}
}

// Reloads a drive whose mounted file is not the one in its buffer.
void refresh_drive(running_device *device, zx8302_state *chip, int drive)
{
	running_device *image = chip->mdv_device[drive];
	// An empty drive gives null, so taking an image out also counts as a change and the reload
	// zeros the buffer. Drives 2-7 have no device: both sides are null and nothing is reloaded.
	const void *file = (image != nullptr && image_is_mounted(image)) ? image_core_file(image) : nullptr;
	if (file != chip->mdv_loaded[drive])
		zx8302_mdv_load(device, drive);
}

void zx8302_device_start(running_device *device)
{
	zx8302_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const zx8302_interface *intf = static_cast<const zx8302_interface *>(device->baseconfig->static_config);

	devcb_resolve_write_line(&chip->out_ipl1l_func, &intf->out_ipl1l_func, device);
	devcb_resolve_write_line(&chip->out_baudx4_func, &intf->out_baudx4_func, device);
	devcb_resolve_write_line(&chip->out_comdata_func, &intf->out_comdata_func, device);
	chip->comdata = 1;
	chip->idr = 1;

	const int64_t now = host_clock != nullptr ? host_clock(machine) : int64_t(machine->voxa_data->base_time);
	chip->ctr = uint32_t(now + ZX8302_EPOCH_OFFSET);

	chip->mdv_device[0] = intf->mdv1_tag != nullptr ? machine_find_device(machine, intf->mdv1_tag) : nullptr;
	chip->mdv_device[1] = intf->mdv2_tag != nullptr ? machine_find_device(machine, intf->mdv2_tag) : nullptr;
	for (int drive = 0; drive < ZX8302_DRIVES; drive++)
	{
		// Drives without an image device get a buffer too, since selected_drive can return 0-7 and
		// zx8302_mdv_track_r reads whichever it names. The memory comes from the machine's pool.
		chip->mdv_image[drive] = resource_pool_alloc_array_clear<uint8_t>(machine, ZX8302_TRACK_BYTES, __FILE__, __LINE__);
		zx8302_mdv_load(device, drive);
	}

	// Allocated but not yet armed: the transmit and BAUDX4 timers start with zx8302_control_w, the
	// command timer with zx8302_ipc_command_w.
	chip->txd_timer = timer_alloc(machine, zx8302_txd_tick, device, __FILE__, __LINE__, "zx8302_txd_tick");
	chip->ipc_timer = timer_alloc(machine, zx8302_ipc_tick, device, __FILE__, __LINE__, "zx8302_ipc_tick");
	chip->rtc_timer = timer_alloc(machine, zx8302_rtc_tick, device, __FILE__, __LINE__, "zx8302_rtc_tick");
	chip->gap_timer = timer_alloc(machine, zx8302_gap_tick, device, __FILE__, __LINE__, "zx8302_gap_tick");
	chip->command_timer = timer_alloc(machine, zx8302_delayed_ipc_command, device, __FILE__, __LINE__,
	                                  "zx8302_delayed_ipc_command");
	// Ticks per second: 32768 Hz gives 1, 65536 Hz gives 2. A slower crystal would divide to 0, so
	// max keeps the divisor at 1.
	const uint32_t scale = uint32_t(std::max(1, intf->rtc_clock / 32768));
	const attotime second = attotime_divide(attotime_make(1, 0), scale);
	timer_arm(chip->rtc_timer, second, 0, second);
	const attotime gap = attotime_make(0, 31 * (ATTOSECONDS_PER_SECOND / 1000));
	timer_arm(chip->gap_timer, gap, 0, gap);

	const char *module = "zx8302";
	const char *tag = dynstr_text(&device->tag);
	// The size is given by hand and has to match the field: 1 for uint8_t, 4 for the 32-bit ones.
	// The track buffers and mdv_loaded are not registered.
	auto reg = [&](const char *name, void *data, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, module, tag, 0, name, data, size, count, __FILE__, __LINE__);
	};
	reg("zx8302->idr", &chip->idr, 1);
	reg("zx8302->tcr", &chip->tcr, 1);
	reg("zx8302->tdr", &chip->tdr, 1);
	reg("zx8302->irq", &chip->irq, 1);
	reg("zx8302->ctr", &chip->ctr, 4);
	reg("zx8302->status", &chip->status, 1);
	reg("zx8302->comdata", &chip->comdata, 4);
	reg("zx8302->comctl", &chip->comctl, 4);
	reg("zx8302->ipc_state", &chip->ipc_state, 4);
	reg("zx8302->ipc_rx", &chip->ipc_rx, 4);
	reg("zx8302->ipc_busy", &chip->ipc_busy, 4);
	reg("zx8302->baudx4", &chip->baudx4, 4);
	reg("zx8302->tx_bits", &chip->tx_bits, 4);
	reg("zx8302->ser1_rxd", &chip->ser1_rxd, 4);
	reg("zx8302->ser1_cts", &chip->ser1_cts, 4);
	reg("zx8302->ser2_txd", &chip->ser2_txd, 4);
	reg("zx8302->ser2_dtr", &chip->ser2_dtr, 4);
	reg("zx8302->netout", &chip->netout, 4);
	reg("zx8302->netin", &chip->netin, 4);
	reg("zx8302->mdrdw", &chip->mdrdw, 4);
	reg("zx8302->mdselck", &chip->mdselck, 4);
	reg("zx8302->mdseld", &chip->mdseld, 4);
	reg("zx8302->erase", &chip->erase, 4);
	reg("zx8302->mdv_motor", &chip->mdv_motor, 4);
	reg("zx8302->mdv_offset", chip->mdv_offset, 4, ZX8302_DRIVES);

	// What a loaded state may hold: lines are 0 or 1, the sequencers'
	// steps their own, the drive bits a byte, the offsets inside a track.
	const struct
	{
		// A reference, so that the check is handed the chip's own field and not a copy of its
		// value at start.
		int32_t &   line;
		const char *what;
	} lines[] = {
		{ chip->comdata, "the zx8302's COMDATA line" },   { chip->comctl, "the zx8302's COMCTL line" },
		{ chip->ipc_rx, "the zx8302's IPC receive" },     { chip->ipc_busy, "the zx8302's IPC busy line" },
		{ chip->baudx4, "the zx8302's BAUDX4 line" },     { chip->ser1_rxd, "the zx8302's SER1 RXD line" },
		{ chip->ser1_cts, "the zx8302's SER1 CTS line" }, { chip->ser2_txd, "the zx8302's SER2 TXD line" },
		{ chip->ser2_dtr, "the zx8302's SER2 DTR line" }, { chip->netout, "the zx8302's NETOUT line" },
		{ chip->netin, "the zx8302's NETIN line" },       { chip->mdrdw, "the zx8302's MDRDW line" },
		{ chip->mdselck, "the zx8302's MDSELCK line" },   { chip->mdseld, "the zx8302's MDSELD line" },
		{ chip->erase, "the zx8302's ERASE line" },
	};
	// zx8302_status_r shifts some of these into place without a mask, so a value other than 0 or 1
	// would spill into neighbouring status bits.
	for (const auto &l : lines)
		state_require_bool(machine, l.line, l.what);
	state_require_range(machine, chip->ipc_state, 0, 2, "the zx8302's IPC step");
	state_require_range(machine, chip->tx_bits, 0, 10, "the zx8302's transmit bit");
	state_require_range(machine, chip->mdv_motor, 0, 0xff, "the zx8302's drive motor bits");
	state_require_index(machine, chip->mdv_offset, ZX8302_TRACK_BYTES, "the zx8302's track offset");
}

void zx8302_device_reset(running_device *)
{
}

} // anonymous namespace

void zx8302_set_host_clock(zx8302_host_clock_func func)
{
	host_clock = func;
}

uint32_t zx8302_mdv_load(running_device *device, int drive)
{
	zx8302_state *chip = get_safe_token(device);
	if (drive < 0 || drive >= ZX8302_DRIVES)
		return 0;
	uint8_t *track = chip->mdv_image[drive];
	running_device *image = chip->mdv_device[drive];
	uint32_t got = 0;
	// Cleared first, so that an empty drive is remembered as null and refresh_drive does not
	// reload it at each selection.
	chip->mdv_loaded[drive] = nullptr;
	if (image != nullptr && image_is_mounted(image))
	{
		const uint64_t length = image_file_length(image);
		// An image longer than a track is cut. The minimum is taken in 64 bits, so a huge length
		// cannot wrap to a small count.
		const uint32_t want = uint32_t(std::min<uint64_t>(length, ZX8302_TRACK_BYTES));
		image_file_seek(image, 0, SEEK_SET);
		got = image_file_read(image, track, want);
		// Keeps the length of the memset below from wrapping round if the read reports more than
		// was asked for.
		if (got > want)
			got = want;
		chip->mdv_loaded[drive] = image_core_file(image);
	}
	// Also wipes the tail of a longer image loaded before: with 100000 bytes read, the last 74930
	// become zero.
	std::memset(track + got, 0, ZX8302_TRACK_BYTES - got);
	return got;
}

// Null for a drive number outside 0-7. A reload refills the same buffer, so the pointer stays good
// across image changes.
const uint8_t *zx8302_mdv_track(running_device *device, int drive)
{
	return (drive >= 0 && drive < ZX8302_DRIVES) ? get_safe_token(device)->mdv_image[drive] : nullptr;
}

/* ----- the 68008's registers ----- */

uint8_t zx8302_rtc_r(running_device *device, offs_t offset)
{
	const zx8302_state *chip = get_safe_token(device);
	// With ctr = 0x12345678, offset 0 shifts by 24 and gives 0x12, offset 3 shifts by 0 and gives
	// 0x78.
	return uint8_t(chip->ctr >> (8 * (3 - (offset & 3))));
}

void zx8302_rtc_w(running_device *, offs_t, uint8_t)
{
}

void zx8302_control_w(running_device *device, offs_t, uint8_t data)
{
	zx8302_state *chip = get_safe_token(device);
	chip->tcr = data;
	const uint32_t baud = 19200u >> (data & 7);
	// Both timers restart at once with the new period. tx_bits is kept, so a byte under way goes
	// on from its current bit at the new rate.
	timer_arm(chip->txd_timer, attotime_zero, 0, attotime_in_hz(baud));
	timer_arm(chip->ipc_timer, attotime_zero, 0, attotime_in_hz(baud * 4));
}

void zx8302_ipc_command_w(running_device *device, offs_t, uint8_t data)
{
	zx8302_state *chip = get_safe_token(device);
	if (data == 0x01)
		return;
	// The byte travels as the timer's parameter; idr keeps the previous command until
	// zx8302_delayed_ipc_command runs.
	timer_arm_once(chip->command_timer, attotime_make(0, 480 * (ATTOSECONDS_PER_SECOND / 1000000000)), data);
}

uint8_t zx8302_status_r(running_device *device, offs_t)
{
	zx8302_state *chip = get_safe_token(device);
	if (chip->mdv_motor != 0)
	{
		// A reference, so the steps below move the stored offset. Polls and data reads walk a
		// sector together: 0 skips to 12, where byte ready is set; 16 header reads reach 28, which
		// skips to 40, ready again; 526 data reads reach 566, where the gap is flagged and the
		// offset moves to 686, the next sector. At other offsets the flags stay as they are.
		int32_t &p = chip->mdv_offset[selected_drive(chip)];
		switch (p % SECTOR_BYTES)
		{
			case 0:
				chip->status &= ~0x08;
				p += 12;
				break;
			case 12:
			case 40:
				chip->status |= 0x04;
				break;
			case 28:
				chip->status &= ~0x04;
				p += 12;
				break;
			case 566:
				chip->status = uint8_t((chip->status | 0x08) & ~0x04);
				p += 120;
				break;
			default:
				break;
		}
		// A step adds at most 120, so one subtraction is enough; the last gap ends exactly at
		// 174930 and wraps to 0.
		if (p >= ZX8302_TRACK_BYTES)
			p -= ZX8302_TRACK_BYTES;
	}
	return uint8_t((chip->comdata << 7) | (chip->ipc_busy << 6) | (chip->ser1_cts << 5) | (chip->ser2_dtr << 4) |
	               (chip->status & 0x0f));
}

void zx8302_mdv_control_w(running_device *device, offs_t, uint8_t data)
{
	zx8302_state *chip = get_safe_token(device);
	chip->mdseld = data & 1;
	chip->mdselck = (data >> 1) & 1;
	chip->mdrdw = ((data >> 2) & 1) ^ 1;
	chip->erase = (data >> 3) & 1;
	// A write with bit 1 set shifts the select bit in. From no selection, 0x03 gives 0x80 (drive
	// 0) and a following 0x02 gives 0x40 (drive 1); after eight writes of 0x02 the bit has left
	// and no drive is selected.
	if (chip->mdselck)
	{
		chip->mdv_motor = ((data & 1) << 7) | ((chip->mdv_motor & 0xff) >> 1);
		const int drive = selected_drive(chip);
		chip->mdv_offset[drive] = 0;
		chip->status &= ~0x04;
		// A changed image is picked up here, at selection, not while the drive is being read.
		if (chip->mdv_motor != 0)
			refresh_drive(device, chip, drive);
	}
}

uint8_t zx8302_irq_status_r(running_device *device, offs_t)
{
	return get_safe_token(device)->irq;
}

void zx8302_irq_acknowledge_w(running_device *device, offs_t, uint8_t data)
{
	zx8302_state *chip = get_safe_token(device);
	// With 0x0c pending, writing 0x08 leaves 0x04 and the line stays up. Clearing bit 2 also lets
	// zx8302_txd_tick begin the next frame.
	chip->irq &= uint8_t(~data);
	if (chip->irq == 0)
		devcb_call_write_line(&chip->out_ipl1l_func, 0);
}

uint8_t zx8302_mdv_track_r(running_device *device, offs_t)
{
	zx8302_state *chip = get_safe_token(device);
	// The status flags are not touched here, so the program has to poll zx8302_status_r to get
	// over preambles and gaps.
	int32_t &p = chip->mdv_offset[selected_drive(chip)];
	if (p < 0 || p >= ZX8302_TRACK_BYTES)
		p = 0;
	const uint8_t data = chip->mdv_image[selected_drive(chip)][p];
	if (++p == ZX8302_TRACK_BYTES)
		p = 0;
	return data;
}

void zx8302_data_w(running_device *device, offs_t, uint8_t data)
{
	zx8302_state *chip = get_safe_token(device);
	// Stays set until the second stop bit. tdr is also the shift register, so a byte written
	// before then replaces what is still unsent.
	chip->status |= 0x02;
	chip->tdr = data;
}

/* ----- lines ----- */

void zx8302_vsync_w(running_device *device, int state)
{
	if (state)
		trigger_interrupt(get_safe_token(device), 0x08);
}

void zx8302_comctl_w(running_device *device, int state)
{
	if (state == 1)
		comctl_step(get_safe_token(device));
}

void zx8302_comdata_w(running_device *device, int state)
{
	zx8302_state *chip = get_safe_token(device);
	if (chip->ipc_state != 1 && chip->ipc_state != 2)
		return;
	// The first write is the reply bit, shown in status bit 7. The second closes the exchange, and
	// its level is ignored.
	if (!chip->ipc_rx)
	{
		chip->ipc_rx = 1;
		chip->comdata = state ? 1 : 0;
	}
	else
	{
		chip->ipc_rx = 0;
		chip->ipc_busy = 0;
		chip->ipc_state = 0;
	}
}

/* ----- timers ----- */

void zx8302_txd_tick(running_machine *, void *ptr, int32_t)
{
	zx8302_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	// One step per tick, 11 ticks per byte: 0x41 goes out as 0, then 1 0 0 0 0 0 1 0 (low bit
	// first), then 1 1.
	switch (chip->tx_bits)
	{
		case 0:
			// No new frame starts while the last transmit interrupt is unacknowledged.
			if (chip->irq & 0x04)
				break;
			transmit_bit(chip, 0);
			chip->tx_bits = 1;
			break;
		case 9:
			transmit_bit(chip, 1);
			chip->tx_bits = 10;
			break;
		case 10:
			transmit_bit(chip, 1);
			chip->status &= ~0x02;
			chip->tx_bits = 0;
			trigger_interrupt(chip, 0x04);
			break;
		default:
			transmit_bit(chip, chip->tdr & 1);
			chip->tdr >>= 1;
			chip->tx_bits++;
			break;
	}
}

void zx8302_ipc_tick(running_machine *, void *ptr, int32_t)
{
	zx8302_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	chip->baudx4 = !chip->baudx4;
	devcb_call_write_line(&chip->out_baudx4_func, chip->baudx4);
}

void zx8302_rtc_tick(running_machine *, void *ptr, int32_t)
{
	get_safe_token(static_cast<running_device *>(ptr))->ctr++;
}

void zx8302_gap_tick(running_machine *, void *ptr, int32_t)
{
	zx8302_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	// The interrupt depends on time and a selected drive, not on where the track offset stands.
	if (chip->mdv_motor != 0)
		trigger_interrupt(chip, 0x01);
}

void zx8302_delayed_ipc_command(running_machine *, void *ptr, int32_t param)
{
	zx8302_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	chip->idr = uint8_t(param);
	// A new command drops an unfinished exchange, so comctl_step begins with the start bit.
	chip->ipc_state = 0;
	chip->ipc_rx = 0;
	comctl_step(chip);
}

/* ----- device information ----- */

void zx8302_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(zx8302_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// Stored under a common function type; it has to be cast back to its real type before the
		// call.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(zx8302_device_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(zx8302_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Sinclair ZX8302"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Sinclair QL"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/zx8302.cpp"); break;
	}
}
