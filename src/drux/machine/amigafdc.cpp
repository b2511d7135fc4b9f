// amigafdc.cpp - the two floppy drives and disk DMA. A drive holds the raw
// MFM of the track under its head, made from the ADF image when the head or
// side changes: sector data is encoded (clock bits always 1), an extended
// image's raw tracks are copied behind their sync word. A revolution is a
// 0.2 s timer; the head's byte position is the time since the revolution
// began over the byte time, so DMA, DSKBYTR and sync detection all read the
// track at the same place. Writing to disk is not supported.
#include "drux/drivers/amiga.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/adf_dsk.h"
#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/machine/mos6526.h"
#include "emu/output.h"
#include "emu/respool.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t TRACK_BUFFER = 0x4000;
constexpr uint32_t STANDARD_TRACK = 12500;   // 532 gap + 11 x 1,088
constexpr uint32_t TRACK_GAP = 532;
// The first sector starts at 532 and its two sync words lie at 536 and 538. At position 538 the
// first has just passed, which is what fdc_sync_proc looks for.
constexpr uint32_t FIRST_SYNC = 538;          // bytes from the index to the first sector's sync
constexpr uint32_t SECTOR_MFM = 1088;
constexpr uint32_t RAW_TRACK_MAX = 0x3ffe;   // leaves room for the sync word
constexpr int      CYLINDERS = 80;
constexpr attotime REVOLUTION = attotime_make(0, ATTOSECONDS_PER_SECOND / 5);

// One drive's head, motor, cached track and DMA progress. The mfm buffer is valid for the cylinder
// and side in cached, and only its first tracklen bytes count as track.
struct fdc_drive
{
	running_device *device;   // "floppy0", "floppy1"
	running_device *image;    // the mounted image, or null
	uint8_t  motor;
	uint8_t  wprot;
	// Nonzero from a load or unload until the head is stepped with an image in the drive; DMA and
	// DSKBYTR give no track data while it is set.
	int32_t  dskchange;
	adf_layout layout;
	int32_t  cyl;
	uint32_t tracklen;
	int32_t  cached;          // cylinder x 2 + side, -1 for none
	emu_timer *rev_timer, *dma_timer, *sync_timer;
	// Follows the revolution timer, because position can measure nothing when that timer is
	// stopped.
	uint8_t  rev_running;
	uint32_t last_pos;        // the byte DSKBYTR last reported
	uint32_t dma_pos;
	uint32_t dma_words;
	uint32_t dma_addr;
	uint8_t  mfm[TRACK_BUFFER];
};

} // anonymous namespace

struct amiga_fdc_state
{
	running_machine *machine;
	fdc_drive drive[2];
	// Active low, so 14 selects drive 0, 13 drive 1 and 15 neither.
	uint8_t sel;      // bit 0 drive 0, bit 1 drive 1; 0 selects
	uint8_t dir;
	uint8_t side;
	uint8_t step;
	uint8_t rdy;      // the status was read since the selection changed
	uint8_t sectors[ADF_TRACK_BYTES];   // a track's sector data, to encode
};

namespace {

amiga_fdc_state *fdc_of(running_machine *machine)
{
	return amiga_get_state(machine)->fdc;
}

void write_intreq(running_machine *machine, uint16_t data)
{
	amiga_custom_write(machine, REG_INTREQ, data);
}

// microseconds a byte takes under the head
attoseconds_t byte_time(const amiga_state *state)
{
	// The result is in attoseconds: 16 microseconds a byte with bit 0x0100 of ADKCON set, else 32.
	// At 16, the 12,500 bytes of a standard track fill the 0.2 s revolution exactly.
	return attoseconds_t((CUSTOM_REG(REG_ADKCON) & 0x0100) ? 16 : 32) * (ATTOSECONDS_PER_SECOND / 1000000);
}

attotime bytes_time(const amiga_state *state, uint32_t bytes)
{
	// The product stays well inside 64 bits for a track: 12,500 bytes at 16 microseconds are 2 x
	// 10^17, against a limit near 9 x 10^18.
	const attoseconds_t total = byte_time(state) * attoseconds_t(bytes);
	return attotime_make(seconds_t(total / ATTOSECONDS_PER_SECOND), total % ATTOSECONDS_PER_SECOND);
}

void put32(uint8_t *p, uint32_t value)
{
	p[0] = uint8_t(value >> 24);
	p[1] = uint8_t(value >> 16);
	p[2] = uint8_t(value >> 8);
	p[3] = uint8_t(value);
}

uint32_t checksum(const uint8_t *p, int longs)
{
	uint32_t x = 0;
	for (int i = 0; i < longs; i++, p += 4)
		x ^= uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
	return x;
}

// A standard track from the first length bytes of its sector data: the
// sectors held whole are encoded, the rest of the track has no sync word.
void encode_track(fdc_drive &d, const uint8_t *sectors, int track, uint32_t length)
{
	// 0xaa is a zero nibble with its clock bits set, so the gap and the sector labels decode as
	// zeros and hold no sync word.
	std::memset(d.mfm, 0xaa, STANDARD_TRACK);
	d.tracklen = STANDARD_TRACK;
	// Only whole sectors are encoded: 1,300 bytes of data give two, and the remaining 276 are left
	// out.
	for (uint32_t s = 0; s < 11 && (s + 1) * 512 <= length; s++)
	{
		uint8_t *p = d.mfm + TRACK_GAP + SECTOR_MFM * s;
		const uint8_t *data = sectors + s * 512;
		p[4] = 0x44; p[5] = 0x89; p[6] = 0x44; p[7] = 0x89;
		// The header is a fixed 0xff, the track, the sector and the sectors left before the gap:
		// track 3, sector 2 gives 0xff030209.
		const uint32_t info = 0xffu << 24 | uint32_t(track) << 16 | s << 8 | (11 - s);
		// MFM data is split into its odd bits, shifted down, and then its even bits, with the
		// clock bits set by the OR. A byte 0x80 becomes 0xea in the first half and 0xaa in the
		// second.
		put32(p + 8, (info >> 1) | 0xaaaaaaaa);
		put32(p + 12, info | 0xaaaaaaaa);
		for (int i = 0; i < 512; i++)
		{
			// All 512 odd halves come first, from 64, and the even halves from 576, which ends the
			// sector at 1,088.
			p[64 + i] = uint8_t((data[i] >> 1) | 0xaa);
			p[576 + i] = uint8_t(data[i] | 0xaa);
		}
		// Ten longs cover the header and the label, bytes 8 to 47; the checksums at 48 to 63 are
		// outside both sums. An even count of longs cancels the clock bits, so only data bits
		// remain in the result.
		const uint32_t header = checksum(p + 8, 10);
		put32(p + 48, (header >> 1) | 0xaaaaaaaa);
		put32(p + 52, header | 0xaaaaaaaa);
		// The 256 longs are the 1,024 encoded data bytes, so this has to follow the loop that
		// writes them.
		const uint32_t sum = checksum(p + 64, 256);
		put32(p + 56, (sum >> 1) | 0xaaaaaaaa);
		put32(p + 60, sum | 0xaaaaaaaa);
	}
}

// Drops only the drive's reference to the image. Setting dskchange makes later DMA and DSKBYTR
// calls turn away.
void drop_image(fdc_drive &d)
{
	logerror("FDC: image_fseek failed!\n");
	d.image = nullptr;
	d.dskchange = 1;
}

// Reads up to length bytes at offset of the image; the count read, or -1
// when the seek fails (the image is then dropped).
int64_t read_image(fdc_drive &d, uint64_t offset, void *buffer, uint32_t length)
{
	if (image_file_seek(d.image, int64_t(offset), SEEK_SET) != 0)
	{
		drop_image(d);
		return -1;
	}
	// A zero length still seeks but reads nothing, which is how a track beyond the end of a short
	// file gets no sectors.
	return length == 0 ? 0 : image_file_read(d.image, buffer, length);
}

// Fills d.mfm for the current cylinder and side, and is cheap to call before each use because a
// track already cached returns at once. Any failure leaves cached unchanged, so the new track is
// not taken for a good one.
void load_track(amiga_fdc_state *fdc, fdc_drive &d)
{
	if (d.image == nullptr)
	{
		std::memset(d.mfm, 0xaa, 32);
		d.dskchange = 1;
		return;
	}
	const int track = d.cyl * 2 + fdc->side;
	if (track == d.cached)
		return;

	int64_t got;
	if (!d.layout.extended)
	{
		// a track past the end of a short file has no sectors
		const uint64_t offset = uint64_t(track) * ADF_TRACK_BYTES;
		const uint64_t held = d.layout.size > offset ? d.layout.size - offset : 0;
		// Both the offset and the length are limited to what the file holds, so the seek never
		// goes beyond its end.
		got = read_image(d, std::min<uint64_t>(offset, d.layout.size), fdc->sectors,
		                 uint32_t(std::min<uint64_t>(held, ADF_TRACK_BYTES)));
		if (got < 0)
			return;
		encode_track(d, fdc->sectors, track, uint32_t(got));
	}
	else
	{
		const uint32_t descriptor = d.layout.descriptor[track];
		// The high half is the sync word and the low half the length in bytes: 0x44893000 means
		// sync 0x4489 and 0x3000 bytes. A sync of zero marks plain sector data, which has to be
		// encoded.
		const uint16_t sync = uint16_t(descriptor >> 16);
		const uint32_t length = descriptor & 0xffff;
		if (sync != 0)
		{
			// The data goes in behind two bytes kept for the sync word, and RAW_TRACK_MAX plus
			// those two just fills the buffer.
			got = read_image(d, d.layout.offset[track], d.mfm + 2, std::min(length, RAW_TRACK_MAX));
			if (got < 0)
				return;
			d.mfm[0] = uint8_t(sync >> 8);
			d.mfm[1] = uint8_t(sync);
			// The length is at least 2 even when nothing was read, so the divisions by tracklen
			// elsewhere cannot divide by zero.
			d.tracklen = uint32_t(got) + 2;
		}
		else
		{
			// sector data: one track's worth at most, the rest unformatted
			got = read_image(d, d.layout.offset[track], fdc->sectors, std::min(length, ADF_TRACK_BYTES));
			if (got < 0)
				return;
			encode_track(d, fdc->sectors, track, uint32_t(got));
		}
	}
	d.cached = track;
}

uint32_t position(amiga_state *state, fdc_drive &d, int drive)
{
	if (!d.rev_running)
	{
		logerror("Rev timer not started on drive %d, cant get position!\n", drive);
		return 0;
	}
	const attotime elapsed = timer_elapsed(d.rev_timer);
	const attoseconds_t since = attoseconds_t(elapsed.seconds) * ATTOSECONDS_PER_SECOND + elapsed.attoseconds;
	// The whole bytes passed since the revolution began, wrapped to the track: 1 ms at 16
	// microseconds a byte is position 62.
	return uint32_t((since / byte_time(state)) % d.tracklen);
}

// The drive DMA and DSKBYTR serve: drive 1 when selected, else drive 0; -1
// for none.
int dma_drive(const amiga_fdc_state *fdc)
{
	if (!(fdc->sel & 2))
		return 1;
	if (!(fdc->sel & 1))
		return 0;
	return -1;
}

bool dma_enabled(const amiga_state *state)
{
	return (CUSTOM_REG(REG_DSKLEN) & 0x8000) && (CUSTOM_REG(REG_DMACON) & (DMACON_DMAEN | DMACON_DSKEN));
}

// The three timers and rev_running change together, so position does not measure a stopped timer.
void disarm(fdc_drive &d)
{
	timer_set_enabled(d.rev_timer, 0);
	timer_set_enabled(d.sync_timer, 0);
	timer_set_enabled(d.dma_timer, 0);
	d.rev_running = 0;
}

TIMER_CALLBACK(fdc_sync_proc)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_fdc_state *fdc = state->fdc;
	fdc_drive &d = fdc->drive[param];
	if (d.image == nullptr || !d.motor)
	{
		timer_set_enabled(d.sync_timer, 0);
		return;
	}
	const uint32_t p = position(state, d, param);
	load_track(fdc, d);
	// the word that has just passed under the head
	const uint32_t c = p < 2 ? 0 : p - 2;
	// The sector whose sync is passing: position 538 gives 0 and 1,626 gives 1. From sector 10,
	// the last, no further check is armed until the next revolution.
	const int sector = p <= FIRST_SYNC ? 0 : int((p - FIRST_SYNC) / SECTOR_MFM);
	const uint16_t sync = CUSTOM_REG(REG_DSKSYNC);
	// A program may set DSKSYNC to another value, in which case no interrupt is raised but the
	// checks go on.
	if (d.mfm[c % d.tracklen] == (sync >> 8) && d.mfm[(c + 1) % d.tracklen] == (sync & 0xff))
		write_intreq(machine, INTENA_SETCLR | INTENA_DSKSYN);
	if (sector <= 9)
		timer_arm_once(d.sync_timer, bytes_time(state, SECTOR_MFM), param);
	else
		timer_set_enabled(d.sync_timer, 0);
}

TIMER_CALLBACK(fdc_rev_proc)
{
	amiga_state *state = amiga_get_state(machine);
	fdc_drive &d = state->fdc->drive[param];
	// the index pulse
	if (state->cia_1 != nullptr)
	{
		// The CIA's FLAG input reacts to a falling edge, so the line is pulled low and then
		// released, ready for the next revolution.
		mos6526_flag_w(state->cia_1, 0);
		mos6526_flag_w(state->cia_1, 1);
	}
	// Arming the timer again also restarts its elapsed time, which puts the head back at position
	// 0.
	timer_arm_once(d.rev_timer, REVOLUTION, param);
	// Only an encoded track has its sectors at the fixed spacing that fdc_sync_proc steps by; an
	// extended image is not timed this way.
	if (d.image != nullptr && !d.layout.extended)
		timer_arm_once(d.sync_timer, bytes_time(state, FIRST_SYNC), param);
}

// Moves up to 32 words a call and then waits as long as the next batch takes to pass under the
// head. A count that reaches zero raises DSKBLK. If DMA is off, the motor stopped or the disk
// changed, the transfer stops without an interrupt.
TIMER_CALLBACK(fdc_dma_proc)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_fdc_state *fdc = state->fdc;
	fdc_drive &d = fdc->drive[param];
	if (dma_enabled(state) && d.dskchange == 0 && d.motor)
	{
		load_track(fdc, d);
		d.dma_pos %= d.tracklen;   // the head may have moved to a shorter track
		// Bit 0x4000 of DSKLEN asks for a write to disk; clear, it is a read.
		if (!(CUSTOM_REG(REG_DSKLEN) & 0x4000))
		{
			const uint32_t words = std::min<uint32_t>(d.dma_words, 32);
			for (uint32_t i = 0; i < words; i++)
			{
				// The first byte is the high half, and the second may wrap round to the track's
				// start.
				const uint16_t w = uint16_t(d.mfm[d.dma_pos] << 8 | d.mfm[(d.dma_pos + 1) % d.tracklen]);
				d.dma_pos = (d.dma_pos + 2) % d.tracklen;
				state->chip_ram_w(state, d.dma_addr, w);
				d.dma_addr += 2;
			}
			d.dma_words -= words;
			// A full batch of 64 bytes takes 1.024 ms at 16 microseconds a byte.
			if (d.dma_words != 0)
				timer_arm_once(d.dma_timer, bytes_time(state, 2 * std::min<uint32_t>(d.dma_words, 32)), param);
			else
				write_intreq(machine, INTENA_SETCLR | INTENA_DSKBLK);
			return;
		}
		if (d.dma_words != 0)
		{
			logerror("Write to disk unsupported yet\n");
			// The block is reported finished though nothing was written, so a program waiting on
			// DSKBLK goes on.
			write_intreq(machine, INTENA_SETCLR | INTENA_DSKBLK);
			return;
		}
	}
	timer_set_enabled(d.dma_timer, 0);
}

// Puts the drive in the state of a fresh disk change, with the motor off and the timers stopped;
// amiga_fdc_control_w has to switch the motor on again before the track can turn.
void reset_drive(amiga_fdc_state *fdc, fdc_drive &d, running_device *image)
{
	d.image = image;
	d.dskchange = 1;
	d.cached = -1;
	d.motor = 0;
	disarm(d);
	fdc->rdy = 0;
	std::memset(&d.layout, 0, sizeof(d.layout));
}

void fdc_image_loaded(running_device *img)
{
	amiga_fdc_state *fdc = fdc_of(img->machine);
	fdc_drive &d = fdc->drive[floppy_drive_index_from_tag(img) & 1];
	// read_image works on d.image, so the drive must take the new image before the header is read.
	reset_drive(fdc, d, img);

	uint8_t head[ADF_EXTENDED_HEADER];
	const uint64_t size = image_file_length(img);
	// A file shorter than the header is read only as far as it goes, and adf_read_layout gets the
	// count that was read.
	const int64_t got = read_image(d, 0, head, uint32_t(std::min<uint64_t>(size, sizeof(head))));
	if (got < 0)
		return;
	// A returned string is the reason for a refusal, null means the layout was filled in. A
	// refused image leaves the drive empty, with dskchange still set by reset_drive.
	if (const char *reason = adf_read_layout(head, size_t(got), size, &d.layout))
	{
		// the format refuses these; a file changed since is not read either
		logerror("FDC: %s\n", reason);
		d.image = nullptr;
		return;
	}
	if (!d.layout.extended && size != ADF_STANDARD_BYTES)
	{
		if (size < ADF_STANDARD_BYTES)
			logerror("FDC: ADF image of %llu bytes is short of %llu: the sectors past its end read as unformatted\n",
			         (unsigned long long)size, (unsigned long long)ADF_STANDARD_BYTES);
		else
			logerror("FDC: ADF image of %llu bytes: the bytes past %llu are ignored\n", (unsigned long long)size,
			         (unsigned long long)ADF_STANDARD_BYTES);
	}
}

void fdc_image_unloaded(running_device *img)
{
	amiga_fdc_state *fdc = fdc_of(img->machine);
	reset_drive(fdc, fdc->drive[floppy_drive_index_from_tag(img) & 1], nullptr);
}

FLOPPY_OPTIONS_START(amiga)
	FLOPPY_OPTION_ADF
FLOPPY_OPTIONS_END0

} // anonymous namespace

const floppy_config amiga_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_amiga, 0 };

namespace {

// Shared by the device's start, which passes its token, and by amiga_fdc_init, which passes pool
// memory. The load callbacks find the drives through the pointer stored in the machine's state, so
// that is set first.
void fdc_setup(running_machine *machine, amiga_fdc_state *fdc)
{
	amiga_get_state(machine)->fdc = fdc;
	fdc->machine = machine;
	for (int i = 0; i < 2; i++)
	{
		fdc_drive &d = fdc->drive[i];
		d.wprot = 1;
		d.dskchange = 1;
		d.tracklen = STANDARD_TRACK;
		d.cached = -1;
		std::memset(d.mfm, 0xaa, sizeof(d.mfm));
		d.rev_timer = timer_alloc(machine, fdc_rev_proc, nullptr, __FILE__, __LINE__, "fdc_rev_proc");
		d.dma_timer = timer_alloc(machine, fdc_dma_proc, nullptr, __FILE__, __LINE__, "fdc_dma_proc");
		d.sync_timer = timer_alloc(machine, fdc_sync_proc, nullptr, __FILE__, __LINE__, "fdc_sync_proc");
		// the drive timers' parameter is the drive
		for (emu_timer *timer : { d.rev_timer, d.dma_timer, d.sync_timer })
			timer_state_require_param(timer, 0, 1, "the amiga floppy timer's drive");
		char tag[16];
		std::snprintf(tag, sizeof(tag), "floppy%d", i);
		d.device = machine_find_device(machine, tag);
		if (d.device != nullptr)
		{
			floppy_drive_set_load_callback(d.device, fdc_image_loaded);
			floppy_drive_set_unload_callback(d.device, fdc_image_unloaded);
		}
	}
	fdc->sel = 15;
	fdc->side = 1;
	// The step line idles high, so a first write with step low counts as an edge and moves the
	// head.
	fdc->step = 1;
}

void amiga_fdc_start(running_device *device)
{
	fdc_setup(device->machine, static_cast<amiga_fdc_state *>(device->token));
}

} // anonymous namespace

void amiga_fdc_init(running_machine *machine)
{
	fdc_setup(machine, resource_pool_alloc_clear<amiga_fdc_state>(machine, __FILE__, __LINE__));
}

void amiga_fdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token must hold the whole state, since amiga_fdc_start uses that memory directly.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(amiga_fdc_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(amiga_fdc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Amiga FDC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Amiga FDC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/amigafdc"); break;
	}
}

// Decodes one write of the drive control lines. With 0x75, bit 7 clear turns the motor on, the
// select bits give 14 for drive 0, bit 2 set gives side 0, and the step line is high.
void amiga_fdc_control_w(running_machine *machine, uint8_t data)
{
	amiga_fdc_state *fdc = fdc_of(machine);
	const uint8_t sel = (data >> 3) & 15;
	if (sel != fdc->sel)
		fdc->rdy = 0;
	fdc->sel = sel;
	fdc->side = (data & 0x04) ? 0 : 1;
	fdc->dir = (data >> 1) & 1;
	const uint8_t step = data & 1;
	const uint8_t motor = (data & 0x80) ? 0 : 1;

	for (int i = 0; i < 2; i++)
	{
		// A drive that is not selected keeps its motor and head as they were, so one can go on
		// turning while the other is addressed.
		if (sel & (1 << i))
			continue;
		fdc_drive &d = fdc->drive[i];
		// The head moves on the falling edge only. fdc->step still holds the previous level here
		// and is updated after the loop, so both drives, if selected, see the same edge.
		if (fdc->step && !step)
		{
			// Direction 1 goes toward cylinder 0, and the head stops at 0 and 79.
			d.cyl = fdc->dir ? std::max(d.cyl - 1, 0) : std::min(d.cyl + 1, CYLINDERS - 1);
			// The step counts even when the head is already at its limit, so a step against
			// cylinder 0 also clears the change flag.
			if (d.image != nullptr && d.dskchange > 0)
				d.dskchange--;
		}
		if (motor && !d.motor)
		{
			d.last_pos = 0;
			if (d.rev_running)
				logerror("Revolution timer started twice?!\n");
			// The revolution starts when the motor does, so position counts from the index at that
			// moment.
			timer_arm_once(d.rev_timer, REVOLUTION, i);
			d.rev_running = 1;
		}
		else if (!motor && d.motor)
		{
			if (!d.rev_running)
				logerror("Revolution timer never started?!\n");
			disarm(d);
		}
		d.motor = motor;
	}
	fdc->step = step;

	for (int i = 0; i < 2; i++)
	{
		char name[16];
		std::snprintf(name, sizeof(name), "drive_%d_led", i);
		output_store_value(name, fdc->drive[i].motor);
		set_led_status(machine, i + 1, fdc->drive[i].motor);
	}
}

uint8_t amiga_fdc_status_bits(running_machine *machine)
{
	amiga_fdc_state *fdc = fdc_of(machine);
	if ((fdc->sel & 3) == 3)
		return 0x3c;
	const fdc_drive &d = fdc->drive[(fdc->sel & 1) ? 1 : 0];
	// Apart from 0x20, these lines are active low: the bits start high and are cleared where a
	// condition holds.
	uint8_t ret = 0x1c;
	if (d.motor)
	{
		// With the motor on, 0x20 is set in the first read after the selection changes and clear
		// in the later ones, until rdy is reset.
		if (!fdc->rdy)
			ret |= 0x20;
		fdc->rdy = 1;
	}
	if (d.cyl == 0)
		ret &= ~0x10;
	ret &= ~0x08;   // always write protected
	if (d.dskchange != 0)
		ret &= ~0x04;
	return ret;
}

// Finds the place on the track where the transfer starts and arms fdc_dma_proc for when the first
// batch has passed the head; no data moves here.
void amiga_fdc_setup_dma(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_fdc_state *fdc = state->fdc;
	const int drive = dma_drive(fdc);
	if (drive < 0)
	{
		logerror("Disk DMA started with no drive selected!\n");
		// The block is reported finished, so a program waiting on DSKBLK is not left hanging.
		write_intreq(machine, INTENA_SETCLR | INTENA_DSKBLK);
		return;
	}
	fdc_drive &d = fdc->drive[drive];
	if (!dma_enabled(state) || d.dskchange != 0)
	{
		timer_set_enabled(d.dma_timer, 0);
		return;
	}

	// The track must be loaded before position is asked, because the position is wrapped to its
	// length.
	load_track(fdc, d);
	d.dma_words = CUSTOM_REG(REG_DSKLEN) & 0x3fff;
	d.dma_addr = amiga_reg_long(state, REG_DSKPTH);
	uint32_t p = position(state, d, drive);
	uint32_t skipped = 0;
	// Bit 0x0400 of ADKCON makes the transfer wait for the sync word. The search tries each byte
	// position once round the track.
	if (CUSTOM_REG(REG_ADKCON) & 0x0400)
	{
		const uint16_t sync = CUSTOM_REG(REG_DSKSYNC);
		if (sync != 0x4489)
			logerror("Attempting to read a non-standard SYNC\n");
		uint32_t i = p;
		bool found = false;
		do
		{
			if (d.mfm[i] == (sync >> 8) && d.mfm[(i + 1) % d.tracklen] == (sync & 0xff))
			{
				found = true;
				break;
			}
			i = (i + 1) % d.tracklen;
			skipped++;
		} while (i != p);
		if (!found)
		{
			logerror("SYNC not found on track!\n");
			return;
		}
		// The data starts behind the sync word, and the bytes passed over count toward the delay.
		// From 530 with a sync at 536, skipped becomes 8 and p 538; with 32 words or more the
		// first batch is due after 72 bytes.
		p = (i + 2) % d.tracklen;
		skipped += 2;
	}
	d.dma_pos = p;
	// 8 bits a byte, two bytes a word: a byte time each
	timer_arm_once(d.dma_timer, bytes_time(state, skipped + 2 * std::min<uint32_t>(d.dma_words, 32)), drive);
}

uint16_t amiga_fdc_dskbytr(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_fdc_state *fdc = state->fdc;
	// The write bit 0x4000 of DSKLEN shows up as 0x2000 here.
	uint16_t ret = uint16_t((CUSTOM_REG(REG_DSKLEN) & 0x4000) >> 1);
	if ((CUSTOM_REG(REG_DSKLEN) & 0x8000) && (CUSTOM_REG(REG_DMACON) & DMACON_DSKEN))
		ret |= 0x4000;
	const int drive = dma_drive(fdc);
	if (drive < 0)
		return ret;
	fdc_drive &d = fdc->drive[drive];
	if (d.dskchange != 0)
		return ret;
	load_track(fdc, d);
	const uint32_t p = position(state, d, drive);
	const uint16_t sync = CUSTOM_REG(REG_DSKSYNC);
	if (d.mfm[p] == (sync >> 8) && d.mfm[(p + 1) % d.tracklen] == (sync & 0xff))
		ret |= 0x1000;
	// The byte-ready bit is given once for each new position. A second read within the same byte
	// time returns the same data with the bit clear, so a polling loop does not count a byte
	// twice.
	if (p != d.last_pos)
	{
		d.last_pos = p;
		ret |= 0x8000;
	}
	return uint16_t(ret | d.mfm[p]);
}
