// atarifdc.cpp - up to four disk drives on the Atari serial bus as the
// computer sees them: the PIA's CB2 is the command line, POKEY's serial
// output carries command and data frames, its serial input the answers.
// Images (XFD/raw, ATR, DSK) are held whole in memory; every sector's span
// is checked against the image before it is read or written.
#include "drux/drivers/atari.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/image.h"
#include "emu/machine/pia6821.h"
#include "emu/mconfig.h"
#include "emu/sound/pokey.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Answers the computer's serial bus for four drives out of one shared state. When the command line
// falls, a five-byte frame opens; atari_serout_w collects and sums it, and the rising line hands
// it to command_frame, which queues the answer. atari_serin_r gives that out byte by byte, arming
// POKEY for the next one. For a put or write the buffer stays open for a data frame, which
// complete_write stores in memory and in the file. Loading an image sets the geometry that
// sector_span checks requests against.
atari_fdc_state atari_fdc;

/* ----- the floppy format: the drives read the file themselves ----- */

// An empty file is a blank disk; one shorter than a sector is no disk
static floppy_error atari_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	if (size > 0 && size < 128)
		return floppy_refuse("Invalid Atari disk image: shorter than one sector of 128 bytes");
	*vote = 100;
	return FLOPPY_ERROR_SUCCESS;
}

// Nothing to do here: atari_floppy_load writes the blank contents itself when the image is newly
// created.
static floppy_error atari_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_SUCCESS;
}

// clang-format off
FLOPPY_OPTIONS_START(atari_dsk)
	{ "atari_dsk", "atr,dsk,xfd", "Atari floppy disk image", atari_dsk_identify, atari_dsk_construct, nullptr },
FLOPPY_OPTIONS_END0
// clang-format on

/* ----- geometry ----- */

struct raw_geometry
{
	uint32_t bytes;
	int density, tracks, heads, spt, seclen;
};

// A raw image has no header, so its exact size picks the row. In the 256-byte rows the first three
// sectors count 128 bytes each: 3 * 128 + 717 * 256 = 183,936 for 720 sectors.
static const raw_geometry raw_sizes[] = {
	{ 80640, 0, 35, 1, 18, 128 },  { 116480, 1, 35, 1, 26, 128 }, { 160896, 2, 35, 1, 18, 256 },
	{ 92160, 0, 40, 1, 18, 128 },  { 133120, 1, 40, 1, 26, 128 }, { 183936, 2, 40, 1, 18, 256 },
	{ 184320, 0, 40, 2, 18, 128 }, { 266240, 1, 40, 2, 26, 128 }, { 368256, 2, 40, 2, 18, 256 },
	{ 177408, 0, 77, 1, 18, 128 }, { 256256, 1, 77, 1, 26, 128 }, { 354432, 2, 77, 1, 18, 256 },
	{ 354816, 0, 77, 2, 18, 128 }, { 512512, 1, 77, 2, 26, 128 }, { 709248, 2, 77, 2, 18, 256 },
	{ 368640, 0, 80, 2, 18, 128 }, { 532480, 1, 80, 2, 26, 128 }, { 736896, 2, 80, 2, 18, 256 },
};

static void status(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void status(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	std::vsnprintf(atari_fdc.status_text, sizeof(atari_fdc.status_text), format, args);
	va_end(args);
	atari_fdc.status_frames = 30;
}

static void empty_drive(atari_drive &d)
{
	d.image = nullptr;
	d.bytes = 0;
}

void atari_floppy_load(running_device *image)
{
	const int n = floppy_drive_index_from_tag(image) & 3;
	atari_drive &d = atari_fdc.drv_state[n];
	// Emptied first because the failure paths below just return. d.image is set only near the end,
	// so a refused file leaves a drive without an image, which sector_span turns down.
	empty_drive(d);
	d.device = image;
	const char *name = image_filename(image);
	if (image_is_created(image))
	{
		static const uint8_t zeros[256] = {};
		// Writes 720 * 256 = 184,320 zero bytes. Taken as a raw image, that size matches the row
		// with 40 tracks, two heads and 18 sectors of 128 bytes.
		for (int i = 0; i < 720; i++)
			image_file_write(image, zeros, sizeof(zeros));
		image_file_seek(image, 0, SEEK_SET);
	}
	const uint64_t length = image_file_length(image);
	if (length == 0)
	{
		logerror("atari floppy '%s' is empty\n", name);
		return;
	}
	if (length > ATARI_FLOPPY_MAX)
	{
		logerror("atari floppy '%s' is larger than %d bytes\n", name, ATARI_FLOPPY_MAX);
		return;
	}
	uint8_t *data = static_cast<uint8_t *>(image_malloc(image, size_t(length)));
	image_file_seek(image, 0, SEEK_SET);
	// The code below goes by the count really read, so a short read cannot expose the unfilled end
	// of the buffer.
	const uint32_t bytes = image_file_read(image, data, uint32_t(length));
	if (bytes == 0)
		return;
	d.writable = image_is_writable(image) ? 1 : 0;

	const char *ext = image_filetype(image);
	int type = 0, header = 0;
	if (ext != nullptr && strcasecmp(ext, "atr") == 0)
		type = 1, header = 16;
	else if (ext != nullptr && strcasecmp(ext, "dsk") == 0)
		type = 2, header = 80;
	// The extension alone is not enough: without the two signature bytes the file is treated as
	// raw, with no header.
	if (type == 1 && (bytes < 2 || data[0] != 0x96 || data[1] != 0x02))
		type = 0, header = 0;
	if (type == 1)
	{
		if (bytes < 16)
		{
			logerror("atari floppy '%s': ATR header too short\n", name);
			return;
		}
		const int count = int((bytes - 16) / 128);
		d.bseclen = 128;
		d.heads = 1;
		d.spt = 18;
		if (data[4] == 128)
		{
			d.density = 0, d.seclen = 128, d.sectors = count;
			d.tracks = count / 18 + (count % 18 ? 1 : 0);
		}
		else if (count % 18 == 0)
		{
			d.density = 0, d.seclen = 128, d.sectors = count;
			d.tracks = count / 18;
		}
		else if (count % 26 == 0)
		{
			d.density = 0, d.seclen = 128, d.sectors = count;
			d.tracks = count / 18 + 1;
		}
		else
		{
			// The first three sectors take one 128-byte unit, the others two. A file of 183,952
			// bytes has 1437 units after its header, so (1437 - 3) / 2 + 3 = 720 sectors on 40
			// tracks.
			d.density = 2, d.seclen = 256;
			d.sectors = (count - 3) / 2 + 3;
			d.tracks = d.sectors / 18 + (d.sectors % 18 ? 1 : 0);
		}
		// An even count above 80 is taken as two sides, so 160 tracks become 80 with two heads.
		if (d.tracks % 2 == 0 && d.tracks > 80)
		{
			d.heads = 2;
			d.tracks /= 2;
		}
	}
	else if (type == 2)
	{
		if (bytes < 80)
		{
			logerror("atari floppy '%s': DSK header too short\n", name);
			return;
		}
		// High byte first: 0 and 128 give 128, 1 and 0 give 256. Frames and spans handle just
		// these two sizes.
		const int seclen = data[7] * 256 + data[8];
		if (seclen != 128 && seclen != 256)
		{
			logerror("atari floppy '%s': DSK sector size %d is not 128 or 256\n", name, seclen);
			return;
		}
		d.tracks = data[1];
		d.spt = data[4];
		d.heads = data[5] ? 2 : 1;
		d.seclen = d.bseclen = seclen;
		// A header may claim more than the file holds; sector_span still compares with d.bytes and
		// refuses the excess.
		d.sectors = d.heads * d.tracks * d.spt;
	}
	else
	{
		for (const raw_geometry &g : raw_sizes)
			if (g.bytes == bytes)
			{
				d.density = g.density, d.tracks = g.tracks, d.heads = g.heads;
				d.spt = g.spt, d.seclen = g.seclen, d.bseclen = 128;
				d.sectors = g.tracks * g.heads * g.spt;
			}
	}
	d.type = type;
	d.header = header;
	d.image = data;
	d.bytes = bytes;
	static const char *const densities[3] = { "SD", "MD", "DD" };
	logerror("atari opened floppy '%s', %d sectors (%d %s%s) %d bytes/sector\n", name, d.sectors, d.tracks,
	         d.heads == 1 ? "SS" : "DS", densities[d.density], d.seclen);
}

void atari_floppy_unload(running_device *image)
{
	empty_drive(atari_fdc.drv_state[floppy_drive_index_from_tag(image) & 3]);
}

/* ----- sectors ----- */

// Offset and length of a sector in the image; false when it lies outside.
static bool sector_span(const atari_drive &d, int sector, uint32_t *offset, uint32_t *length)
{
	if (d.image == nullptr || sector < 1 || sector > d.sectors)
		return false;
	if (sector <= 3)
	{
		*offset = uint32_t(d.header) + uint32_t(sector - 1) * uint32_t(d.bseclen);
		*length = 128;
	}
	else
	{
		*offset = uint32_t(d.header) + uint32_t(sector - 1) * uint32_t(d.seclen);
		*length = uint32_t(d.seclen);
	}
	// The offset is tested before the subtraction, which is unsigned and would wrap to a huge
	// value for an offset past the end.
	return *length <= 256 && *offset <= d.bytes && *length <= d.bytes - *offset;
}

// Must agree with the length from sector_span, since complete_write copies that many bytes out of
// the received frame.
static int frame_size(const atari_drive &d, int sector) { return sector <= 3 ? 128 : (d.seclen == 256 ? 256 : 128); }

static char density_letter(const atari_drive &d) { return d.seclen == 128 ? 'S' : 'D'; }

/* ----- answers ----- */

static void answer_clear(int delay)
{
	// Drops unread bytes and arms POKEY before the caller has queued the new ones; the delay
	// covers that gap. The machine is reached through atari.maincpu, so atari_common_start must
	// have run.
	atari_fdc.serin_count = atari_fdc.serin_offs = 0;
	atari_fdc.serin_chksum = 0;
	running_device *pokey = machine_find_device(atari.maincpu->machine, "pokey");
	if (pokey != nullptr)
		pokey_arm_serial_in(pokey, delay);
}

// The carry is added back into the low byte: 0xff + 0x02 = 0x101, which becomes 0x02.
static void add_sum(uint8_t &sum, uint8_t b)
{
	const int s = sum + b;
	sum = uint8_t(s + (s >> 8));
}

static void answer(uint8_t b, bool summed = false)
{
	if (atari_fdc.serin_count < int(sizeof(atari_fdc.serin_buf)))
		atari_fdc.serin_buf[atari_fdc.serin_count++] = b;
	if (summed)
		add_sum(atari_fdc.serin_chksum, b);
}

static void answer_checksum() { answer(atari_fdc.serin_chksum); }

uint8_t atari_serin_r(running_device *device, offs_t)
{
	atari_fdc_state &f = atari_fdc;
	if (f.serin_offs >= f.serin_count)
		return 0;
	const uint8_t data = f.serin_buf[f.serin_offs++];
	running_device *pokey = machine_find_device(device->machine, "pokey");
	// serin_offs has already moved on, so the second and third bytes wait 8000, the fourth 160 and
	// later ones 80. After the last byte both counters go back to 0.
	if (f.serin_offs < f.serin_count && pokey != nullptr)
		pokey_arm_serial_in(pokey, f.serin_offs <= 2 ? 8000 : f.serin_offs == 3 ? 160 : 80);
	else
		f.serin_offs = f.serin_count = 0;
	return data;
}

static void complete_write()
{
	atari_fdc_state &f = atari_fdc;
	answer_clear(3200);
	if (f.chksum_error)
	{
		answer('E');
		return;
	}
	answer('C');
	atari_drive &d = f.drv_state[f.drv];
	// The data frame was stored from index 5 on, so the command bytes are still there. The sector
	// comes low byte first: 0x68, 0x01 is 360.
	const int sector = f.serout_buf[2] | f.serout_buf[3] << 8;
	uint32_t offset = 0, length = 0;
	if (!d.writable || d.image == nullptr || !sector_span(d, sector, &offset, &length))
	{
		answer('E');
		return;
	}
	std::memcpy(d.image + offset, f.serout_buf + 5, length);
	if (d.device != nullptr)
	{
		// The file is updated at once along with the memory copy, because unloading writes nothing
		// back.
		image_file_seek(d.device, offset, SEEK_SET);
		image_file_write(d.device, d.image + offset, length);
	}
	if (sector <= 3)
		status("DRIVE #%d WROTE SECTOR #%3d - SD", f.drv + 1, sector);
	else
		status("DRIVE #%d WROTE SECTOR #%3d - %cD", f.drv + 1, sector, density_letter(d));
	answer('C');
}

void atari_serout_w(running_device *device, offs_t, uint8_t data)
{
	atari_fdc_state &f = atari_fdc;
	if (f.drv_state[0].image == nullptr || f.serout_offs >= f.serout_count)
		return;
	f.serout_buf[f.serout_offs++] = data;
	if (f.serout_offs < f.serout_count)
	{
		add_sum(f.serout_chksum, data);
		return;
	}
	// The last byte is the sender's checksum; XOR with the running sum leaves 0 when they agree.
	f.serout_chksum ^= data;
	f.chksum_error = f.serout_chksum != 0;
	running_device *pia = machine_find_device(device->machine, "pia");
	// A count above 5 means a data frame, which is finished here. A command frame waits for the
	// line to rise.
	if (f.serout_count > 5 && pia != nullptr && pia6821_get_irq_b(pia))
	{
		complete_write();
		f.serout_count = 0;
	}
}

static void command_frame()
{
	atari_fdc_state &f = atari_fdc;
	// Cleared so that an early return leaves no old 'P' or 'W', which would make
	// atari_sio_command_w keep the buffer open.
	f.cmd = 0;
	answer_clear(400);
	if (f.chksum_error)
	{
		status("serial cmd chksum error");
		answer('E');
		return;
	}
	const int drive = f.serout_buf[0];
	if (drive < 0x31 || drive > 0x34)
	{
		logerror("atari unsupported drive #%d\n", drive - 0x30);
		status("DRIVE #%d not supported", drive - 0x30);
		return;
	}
	f.drv = drive - 0x31;
	f.cmd = f.serout_buf[1];
	const int sector = f.serout_buf[2] | f.serout_buf[3] << 8;
	const int number = f.drv + 1;
	atari_drive &d = f.drv_state[f.drv];
	switch (f.cmd)
	{
	case 0x21:
	case 0x22:
	{
		const int size = f.cmd == 0x21 ? 128 : 256;
		status(f.cmd == 0x21 ? "DRIVE #%d FORMAT SD" : "DRIVE #%d FORMAT DD", number);
		answer('A');
		answer('C');
		for (int i = 0; i < size; i++)
			answer(0, true);
		answer_checksum();
		break;
	}
	case 'P':
	case 'W':
	{
		answer('A');
		f.serout_chksum = 0;
		// The data follows the command bytes in the same buffer. For 128 bytes the count is 5 +
		// 128 + 1 = 134, with data at 5-132 and the checksum at 133.
		f.serout_count = 5 + frame_size(d, sector) + 1;
		f.serout_offs = 5;
		const char *what = f.cmd == 'P' ? "PUT" : "WRITE";
		if (sector <= 3)
			status("DRIVE #%d %s SECTOR #%3d - SD", number, what, sector);
		else
			status("DRIVE #%d %s SECTOR #%3d - %cD", number, what, sector, density_letter(d));
		break;
	}
	case 'R':
	{
		uint32_t offset = 0, length = 0;
		// Settled before 'A' is queued, so a sector outside the image yields just 'E'.
		if (!sector_span(d, sector, &offset, &length))
		{
			status("DRIVE #%d READ SECTOR #%3d - ERR", number, sector);
			answer('E');
			break;
		}
		answer('A');
		answer('C');
		for (uint32_t i = 0; i < length; i++)
			answer(d.image[offset + i], true);
		answer_checksum();
		if (sector <= 3)
			status("DRIVE #%d READ SECTOR #%3d - SD", number, sector);
		else
			status("DRIVE #%d READ SECTOR #%3d - %cD", number, sector, density_letter(d));
		break;
	}
	case 'S':
	{
		status("DRIVE #%d STATUS", number);
		answer('A');
		answer('C');
		// 26 sectors per track takes precedence over the sector size. A writable disk with 18
		// sectors of 256 bytes gives 0x20 | 0x04 = 0x24.
		uint8_t drive_status = d.spt == 26 ? 0x80 : d.seclen == 128 ? 0x00 : 0x20;
		if (d.image != nullptr && d.writable)
			drive_status |= 0x04;
		answer(drive_status, true);
		answer(d.image != nullptr ? 0xff : 0x7f, true);
		answer(0xe0, true);
		answer(0x00, true);
		answer_checksum();
		break;
	}
	default:
		status("DRIVE #%d UNKNOWN CMD '%c'", number, f.cmd);
		answer('N');
		break;
	}
}

void atari_sio_command_w(running_device *, int level)
{
	atari_fdc_state &f = atari_fdc;
	if (level == 0)
	{
		f.serout_chksum = 0;
		f.serout_offs = 0;
		f.serout_count = 5;
		return;
	}
	// Does nothing if no byte was taken since the line fell, or if the count is not that of a
	// command frame.
	if (f.serout_offs == 0 || f.serout_count != 5)
		return;
	command_frame();
	// Put and write keep the count set for their data frame. After other commands 0 makes
	// atari_serout_w ignore bytes until the next command.
	if (f.cmd != 'P' && f.cmd != 'W')
		f.serout_count = 0;
}

/* ----- the device ----- */

static const floppy_config atari_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_atari_dsk, 0 };

// clang-format off
MCONFIG_START(atari_fdc_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", atari_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", atari_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", atari_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", atari_floppy_config)
MCONFIG_END
// clang-format on

static const char *const drive_tags[4] = { "floppy0", "floppy1", "floppy2", "floppy3" };

// The drives start after their controller: it waits for them, then takes
// their loads (an image given at start-up is already mounted).
static void atari_fdc_device_start(running_device *device)
{
	running_device *drives[4];
	for (int n = 0; n < 4; n++)
	{
		drives[n] = device_find_subdevice(device, drive_tags[n]);
		// Thrown before the shared state is touched, so the start can be repeated later.
		if (drives[n] == nullptr || !drives[n]->started)
			throw device_missing_dependencies();
	}
	// Has to come before the loads below, which fill in this structure.
	std::memset(&atari_fdc, 0, sizeof(atari_fdc));
	*static_cast<atari_fdc_state **>(device->token) = &atari_fdc;
	for (int n = 0; n < 4; n++)
	{
		atari_fdc.drv_state[n].device = drives[n];
		floppy_drive_set_load_callback(drives[n], atari_floppy_load);
		floppy_drive_set_unload_callback(drives[n], atari_floppy_unload);
		if (image_is_mounted(drives[n]))
			atari_floppy_load(drives[n]);
	}
}

void atari_fdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token is just a pointer to the one global state, so a second controller would share
		// it.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(atari_fdc_state *); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(atari_fdc_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(atari_fdc_device_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Atari FDC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/atarifdc"); break;
	}
}
