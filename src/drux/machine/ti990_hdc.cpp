// ti990_hdc.cpp - the TI-990/10 hard-disk controller.
#include "ti990_hdc.h"

#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "emu/machine.h"
#include "lib/util/harddisk.h"

#include <cstring>

namespace {

// Runs disk commands out of eight shared registers: a write that clears the idle bit of w7 enters
// execute_command, which picks the drive from w6, checks it, moves data between the image and CPU
// memory and leaves the result in w0 and w7. All state sits in the static hdc, shared by the
// register handlers, the image load and unload, and the machine hooks. A command has to set
// W7_IDLE again before it returns, since register writes are dropped while that bit is clear. A
// freshly loaded drive refuses data commands until a restore or store-registers command clears
// FLAG_UNSAFE.
enum
{
	W0_ATTN_MASK = 0x000f,
	W0_CYL_ERR = 0x0400, W0_HEAD_ERR = 0x0800, W0_UNSAFE = 0x1100, W0_WRITE_PROT = 0x2000, W0_OFFLINE = 0xc000,
	W1_NO_TRANSFER = 0x0800,
	W7_IDLE = 0x8000, W7_COMPLETE = 0x4000, W7_ERROR = 0x2000, W7_INT_ENABLE = 0x1000,
	W7_NO_DRIVE = 0x0100, W7_DRIVE_ERR = 0x0001, W7_DATA_ERR = 0x0004,
	FLAG_WRITE_PROT = 0x01, FLAG_UNSAFE = 0x02,
	MAX_SECTOR_BYTES = 512,
	FORMAT_HD = 0, FORMAT_RAW = 1,
	RAW_HEADER = 16,
};

// Bits the CPU may change in each register. In w0 only the attention mask is writable, so
// attention flags and error bits survive a CPU write; in w7 bit 11 keeps its value.
constexpr uint16_t write_masks[8] = { 0x000f, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xf7ff };

// FORMAT_HD with a null hd stands for an empty drive. A raw drive also has a null hd and is
// reached through image, so format must be tested before hd is used. The geometry means nothing
// while the drive is empty.
struct hd_drive
{
	running_device *image;
	int             format;
	harddisk_file * hd;
	uint8_t         flags;
	uint32_t        cylinders, heads, sectors_per_track, bytes_per_sector;
};

struct hdc_state
{
	uint16_t               w[8];
	ti990_hdc_int_callback int_callback;
	hd_drive               drives[4];
	running_machine *      machine;
};

hdc_state hdc;

const char *const drive_tags[4] = { "harddisk1", "harddisk2", "harddisk3", "harddisk4" };

// The line is worked out afresh from w0 and w7 and is low while a command runs. Attention flag
// bits 4-7 are matched with mask bits 0-3: loading drive 2 sets 0x20, which raises the line if
// mask bit 0x02 is set.
void update_interrupt()
{
	int state = 0;
	if (hdc.w[7] & W7_IDLE)
	{
		if ((hdc.w[7] & W7_INT_ENABLE) && (hdc.w[7] & (W7_ERROR | W7_COMPLETE)))
			state = 1;
		else if ((hdc.w[0] & 0x0f) & ((hdc.w[0] >> 4) & 0x0f))
			state = 1;
	}
	if (hdc.int_callback != nullptr)
		hdc.int_callback(hdc.machine, state);
}

int drive_of_image(running_device *image)
{
	// The search uses the image's own machine, because hdc.machine is not set yet when an image is
	// loaded ahead of ti990_hdc_init.
	for (int i = 0; i < 4; i++)
		if (machine_find_device(image->machine, drive_tags[i]) == image)
			return i;
	return -1;
}

// The geometry is left stale, which does no harm because is_ready refuses the drive before
// check_address looks at it.
void mark_empty(hd_drive &d)
{
	d.format = FORMAT_HD;
	d.hd = nullptr;
	d.flags = FLAG_WRITE_PROT | FLAG_UNSAFE;
}

uint32_t be32(const uint8_t *p)
{
	return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The geometry of a raw file's header, checked against what the registers
// can address and what the file holds; null when good, else why not.
const char *check_raw_geometry(const hd_drive &d, uint64_t file_length)
{
	if (d.cylinders == 0 || d.heads == 0 || d.sectors_per_track == 0 || d.bytes_per_sector == 0)
		return "zero cylinders, heads, sectors or bytes per sector";
	if (d.bytes_per_sector > MAX_SECTOR_BYTES)
		return "more than 512 bytes per sector";
	if (d.cylinders > 0x10000 || d.heads > 64 || d.sectors_per_track > 256)
		return "geometry out of range";
	// The limits above keep this product within 2 to the 39th, so 64 bits hold it; 32 bits would
	// not. A file longer than its geometry is accepted.
	const uint64_t bytes = uint64_t(d.cylinders) * d.heads * d.sectors_per_track * d.bytes_per_sector + RAW_HEADER;
	if (bytes > 0xffffffffull)
		return "disk larger than 4 GiB";
	if (bytes > file_length)
		return "geometry runs past the end of the file";
	return nullptr;
}

// The drive selected by w6 bits 8-11, or -1 after flagging none.
int select_drive()
{
	// When several select bits are set, the lowest drive number wins: 0x0c00 in bits 8-11 selects
	// drive 0, not drive 1.
	for (int i = 0; i < 4; i++)
		if (hdc.w[6] & (0x0800 >> i))
			return i;
	hdc.w[7] |= 0xa000 | W7_NO_DRIVE;
	return -1;
}

// Returns false so that a check can report and refuse in one expression. Callers pass 0xa000, idle
// plus error, which ends the command and lets the registers be written again.
bool fail(uint16_t w0_bits, uint16_t w7_bits)
{
	hdc.w[0] |= w0_bits;
	hdc.w[7] |= w7_bits;
	return false;
}

bool is_ready(int unit)
{
	const hd_drive &d = hdc.drives[unit];
	if ((d.format == FORMAT_RAW && !image_is_mounted(d.image)) || (d.format == FORMAT_HD && d.hd == nullptr))
		return fail(W0_OFFLINE, 0xa000 | W7_DRIVE_ERR);
	return true;
}

bool is_restored(int unit)
{
	return (hdc.drives[unit].flags & FLAG_UNSAFE) ? fail(W0_UNSAFE, 0xa000 | W7_DRIVE_ERR) : true;
}

bool is_writable(int unit)
{
	return (hdc.drives[unit].flags & FLAG_WRITE_PROT) ? fail(W0_WRITE_PROT, 0xa000 | W7_DRIVE_ERR) : true;
}

// A negative sector means a whole-track command and skips the sector test. A bad sector sets no w0
// bit, only the data error in w7.
bool check_address(int unit, unsigned cylinder, unsigned head, int sector)
{
	const hd_drive &d = hdc.drives[unit];
	if (cylinder >= d.cylinders)
		return fail(W0_CYL_ERR, 0xa000 | W7_DRIVE_ERR);
	if (head >= d.heads)
		return fail(W0_HEAD_ERR, 0xa000 | W7_DRIVE_ERR);
	if (sector >= 0 && unsigned(sector) >= d.sectors_per_track)
		return fail(0, 0xa000 | W7_DATA_ERR);
	return true;
}

void complete() { hdc.w[7] |= 0xc000; }

// With 4 heads and 32 sectors per track, cylinder 2, head 1, sector 5 gives 32 * (4 * 2 + 1) + 5 =
// 293.
uint32_t linear(const hd_drive &d, unsigned cylinder, unsigned head, unsigned sector)
{
	return d.sectors_per_track * (d.heads * cylinder + head) + sector;
}

// Sector L into buf (sector size bytes); the bytes read.
uint32_t read_sector(const hd_drive &d, uint32_t lba, uint8_t *buf, uint32_t count)
{
	// The hard-disk layer takes no count, so buf must have room for a full sector even when fewer
	// bytes are wanted.
	if (d.format == FORMAT_HD)
		return harddisk_read_sector(d.hd, lba, buf) ? count : 0;
	// Sectors follow the 16-byte header: with 256-byte sectors, sector 3 starts at 16 + 768 = 784.
	if (image_file_seek(d.image, int64_t(RAW_HEADER) + int64_t(lba) * d.bytes_per_sector, SEEK_SET) != 0)
		return 0;
	return image_file_read(d.image, buf, count);
}

// The whole sector; its bytes written.
uint32_t write_sector(const hd_drive &d, uint32_t lba, const uint8_t *buf)
{
	if (d.format == FORMAT_HD)
		return harddisk_write_sector(d.hd, lba, buf) ? d.bytes_per_sector : 0;
	if (image_file_seek(d.image, int64_t(RAW_HEADER) + int64_t(lba) * d.bytes_per_sector, SEEK_SET) != 0)
		return 0;
	return image_file_write(d.image, buf, d.bytes_per_sector);
}

address_space *program_space()
{
	return device_get_space(machine_find_device(hdc.machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
}

// Up to three words of a reply at the DMA address.
void store_words(const uint16_t (&words)[3])
{
	// Skipping the memory write is not an error; the caller still completes.
	if (hdc.w[1] & W1_NO_TRANSFER)
		return;
	address_space *space = program_space();
	// The mask drops the drive-select bits of w6 and makes the address even: w6 = 0x0803 and w5 =
	// 0x1235 give 0x031234.
	uint32_t address = ((uint32_t(hdc.w[6]) << 16) | hdc.w[5]) & 0x1ffffe;
	// w4 counts bytes, so a count of 4 stores two of the three words and a count of 0 or 1 stores
	// none.
	int count = hdc.w[4] >> 1;
	for (int i = 0; i < count && i < 3; i++)
	{
		memory_write_word_16be(space, address, words[i]);
		address = (address + 2) & 0x1ffffe;
	}
}

void store_registers()
{
	logerror("store registers\n");
	const int unit = select_drive();
	if (unit < 0 || !is_ready(unit))
		return;
	hd_drive &d = hdc.drives[unit];
	const uint16_t words[3] = { uint16_t(d.sectors_per_track * d.bytes_per_sector / 2), uint16_t(d.sectors_per_track << 8),
		                        uint16_t((d.heads << 11) | d.cylinders) };
	store_words(words);
	// Reading the geometry makes the drive usable just as a restore does.
	d.flags &= ~FLAG_UNSAFE;
	complete();
}

void write_format()
{
	logerror("write format\n");
	const int unit = select_drive();
	if (unit < 0 || !is_ready(unit) || !is_restored(unit) || !is_writable(unit))
		return;
	// The track comes from w3 and w1 alone; w2 is not consulted, hence the -1 passed as sector.
	const unsigned cylinder = hdc.w[3], head = hdc.w[1] & 0x3f;
	if (!check_address(unit, cylinder, head, -1))
		return;
	const hd_drive &d = hdc.drives[unit];
	uint8_t zeros[MAX_SECTOR_BYTES] = {};
	const uint32_t first = linear(d, cylinder, head, 0);
	// Formatting fills the track with zero sectors. On a failed write the sectors already zeroed
	// stay so.
	for (uint32_t i = 0; i < d.sectors_per_track; i++)
		if (write_sector(d, first + i, zeros) != d.bytes_per_sector)
		{
			fail(W0_OFFLINE, 0xa000 | W7_DRIVE_ERR);
			return;
		}
	complete();
}

// Works on local copies of the address, count and disk position, so w1 to w6 still hold the values
// the CPU gave when the command ends, whether it succeeded or not.
void transfer(bool write)
{
	logerror(write ? "write data\n" : "read data\n");
	const int unit = select_drive();
	if (unit < 0 || !is_ready(unit) || !is_restored(unit) || (write && !is_writable(unit)))
		return;
	unsigned cylinder = hdc.w[3], head = hdc.w[1] & 0x3f, sector = hdc.w[2] & 0xff;
	if (!check_address(unit, cylinder, head, int(sector)))
		return;
	const hd_drive &d = hdc.drives[unit];
	address_space *space = program_space();
	uint32_t address = ((uint32_t(hdc.w[6]) << 16) | hdc.w[5]) & 0x1ffffe;
	int remaining = hdc.w[4] & 0xfffe;
	uint32_t lba = linear(d, cylinder, head, sector);
	uint8_t buf[MAX_SECTOR_BYTES];
	while (remaining > 0)
	{
		// The last sector may be partial: a count of 600 with 256-byte sectors goes as 256, 256
		// and 88.
		const uint32_t n = uint32_t(remaining) < d.bytes_per_sector ? uint32_t(remaining) : d.bytes_per_sector;
		if (!write)
		{
			if (read_sector(d, lba, buf, n) < n)
			{
				hdc.w[7] |= 0xa000 | W7_DATA_ERR;
				return;
			}
			if (!(hdc.w[1] & W1_NO_TRANSFER))
				for (uint32_t i = 0; i < n; i += 2)
				{
					// Memory is written in words, so if n is odd the missing low byte becomes 0.
					const uint16_t word = uint16_t((buf[i] << 8) | (i + 1 < n ? buf[i + 1] : 0));
					memory_write_word_16be(space, address, word);
					address = (address + 2) & 0x1ffffe;
				}
			remaining -= int(n);
		}
		else
		{
			// Sectors are written whole, so the part beyond the count must be zero rather than
			// data left from the sector before.
			std::memset(buf, 0, sizeof(buf));
			for (uint32_t i = 0; i < n; i += 2)
			{
				const uint16_t word = memory_read_word_16be(space, address);
				address = (address + 2) & 0x1ffffe;
				buf[i] = uint8_t(word >> 8);
				if (i + 1 < n)
					buf[i + 1] = uint8_t(word);
			}
			if (write_sector(d, lba, buf) != d.bytes_per_sector)
			{
				fail(W0_OFFLINE, 0xa000 | W7_DRIVE_ERR);
				return;
			}
			// A partial last sector takes this below zero, which is why remaining is signed: 600
			// runs 344, 88, -168 and the loop ends.
			remaining -= int(d.bytes_per_sector);
		}
		// The data is addressed by lba, which simply counts up. Sector, head and cylinder are
		// carried along only to notice the end of the disk.
		if (++sector == d.sectors_per_track)
		{
			sector = 0;
			if (++head == d.heads)
			{
				head = 0;
				cylinder++;
			}
		}
		lba++;
		// Tested only while bytes remain, so a transfer ending exactly on the last sector of the
		// disk completes normally.
		if (remaining > 0 && cylinder >= d.cylinders)
		{
			fail(W0_CYL_ERR, 0xa000 | W7_DRIVE_ERR);
			return;
		}
	}
	complete();
}

void unformatted_read()
{
	logerror("unformatted read\n");
	const int unit = select_drive();
	if (unit < 0 || !is_ready(unit) || !is_restored(unit))
		return;
	const unsigned cylinder = hdc.w[3], head = hdc.w[1] & 0x3f, sector = hdc.w[2] & 0xff;
	if (!check_address(unit, cylinder, head, int(sector)))
		return;
	// The reply is built from the registers and the geometry without reading the disk. Cylinder 5,
	// head 2, sector 3 with 256-byte sectors gives 0x1005, 0x0103 and 128.
	const uint16_t words[3] = { uint16_t(cylinder | (head << 11)), uint16_t(sector | 0x0100),
		                        uint16_t(hdc.drives[unit].bytes_per_sector / 2) };
	store_words(words);
	complete();
}

void restore()
{
	logerror("restore\n");
	const int unit = select_drive();
	if (unit < 0 || !is_ready(unit))
		return;
	hdc.drives[unit].flags &= ~FLAG_UNSAFE;
	complete();
}

// Runs with W7_IDLE clear. Each command has set it again by the time update_interrupt is called,
// so the completion or error can raise the line.
void execute_command()
{
	if (hdc.w[1] & 0xc000)
		logerror("extended commands not supported\n");
	switch ((hdc.w[1] >> 8) & 7)
	{
		case 0: store_registers(); break;
		case 1: write_format(); break;
		case 2: transfer(false); break;
		case 3: transfer(true); break;
		case 4: unformatted_read(); break;
		case 5: logerror("unformatted write\n"); hdc.w[7] |= 0xa100; break;
		case 6: logerror("seek\n"); complete(); break;
		case 7: restore(); break;
	}
	update_interrupt();
}

// Load of a drive: a hunk-data image through the hard-disk layer, else a
// raw file with its header.
int ti990_hd_load(running_device *image)
{
	const int unit = drive_of_image(image);
	if (unit < 0)
		return 1;
	hd_drive &d = hdc.drives[unit];
	d.image = image;

	deviceinfo info{};
	harddisk_device_get_info(image->baseconfig, IMAGE_INFO_LOAD, &info);
	// A result of 0 is success. Anything else is taken to mean that the file may be raw.
	if (reinterpret_cast<device_image_load_func>(info.f)(image) == 0)
	{
		d.format = FORMAT_HD;
		d.hd = hd_get_hard_disk_file(image);
		const harddisk_info *g = harddisk_get_info(d.hd);
		d.cylinders = g->cylinders;
		d.heads = g->heads;
		d.sectors_per_track = g->sectors;
		d.bytes_per_sector = g->sectorbytes;
		// transfer reads and writes through a buffer of MAX_SECTOR_BYTES, so a larger sector would
		// overrun it. The layer has already opened the image here and must be told to unload it.
		if (d.bytes_per_sector > MAX_SECTOR_BYTES)
		{
			logerror("ti990_hdc: %s: more than 512 bytes per sector\n", drive_tags[unit]);
			image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "more than 512 bytes per sector");
			harddisk_device_get_info(image->baseconfig, IMAGE_INFO_UNLOAD, &info);
			reinterpret_cast<device_image_unload_func>(info.f)(image);
			mark_empty(d);
			return 1;
		}
	}
	else
	{
		// Clears the error of the first attempt, which would otherwise remain on an image that
		// mounts as raw.
		image_set_error(image, IMAGE_ERROR_SUCCESS, nullptr);
		d.format = FORMAT_RAW;
		d.hd = nullptr;
		uint8_t header[RAW_HEADER];
		const char *why = nullptr;
		if (image_file_seek(image, 0, SEEK_SET) != 0 || image_file_read(image, header, RAW_HEADER) != RAW_HEADER)
			why = "header too short";
		else
		{
			d.cylinders = be32(header);
			d.heads = be32(header + 4);
			d.sectors_per_track = be32(header + 8);
			d.bytes_per_sector = be32(header + 12);
			why = check_raw_geometry(d, image_file_length(image));
		}
		if (why != nullptr)
		{
			logerror("ti990_hdc: %s: raw image refused: %s\n", drive_tags[unit], why);
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
			mark_empty(d);
			return 1;
		}
	}
	// A new disk must be restored before use, even if the drive was restored with the previous
	// one.
	d.flags = uint8_t((image_is_writable(image) ? 0 : FLAG_WRITE_PROT) | FLAG_UNSAFE);
	// Raises the drive's attention flag: unit 0 sets 0x80 and unit 3 sets 0x10.
	hdc.w[0] |= uint16_t(0x80 >> unit);
	update_interrupt();
	return 0;
}

void ti990_hd_unload(running_device *image)
{
	const int unit = drive_of_image(image);
	if (unit >= 0)
	{
		// The drive is emptied first, so that no command can reach hd once the layer has released
		// it.
		mark_empty(hdc.drives[unit]);
		hdc.w[0] &= uint16_t(~(0x80 >> unit));
		update_interrupt();
	}
	deviceinfo info{};
	harddisk_device_get_info(image->baseconfig, IMAGE_INFO_UNLOAD, &info);
	reinterpret_cast<device_image_unload_func>(info.f)(image);
}

// Nothing of a machine outlives it: the images of the next one load
// before it starts, and must not raise the interrupt of this one.
void hdc_exit(running_machine *) { hdc = hdc_state(); }

} // anonymous namespace

void ti990_hdc_init(running_machine *machine)
{
	// images named at start-up are loaded before the machine starts: their
	// drives keep what the load found
	add_exit_callback(machine, hdc_exit);
	hdc.machine = machine;
	// No interrupt can be delivered until ti990_hdc_reset supplies the callback.
	hdc.int_callback = nullptr;
	for (int i = 0; i < 4; i++)
	{
		hd_drive &d = hdc.drives[i];
		d.image = machine_find_device(machine, drive_tags[i]);
		if (d.image == nullptr || !image_is_mounted(d.image))
			mark_empty(d);
	}
	for (int i = 0; i < 7; i++)
		hdc.w[i] = 0;
	hdc.w[7] = W7_IDLE;
}

void ti990_hdc_reset(running_machine *machine, ti990_hdc_int_callback callback)
{
	hdc.machine = machine;
	for (int i = 0; i < 7; i++)
		hdc.w[i] = 0;
	hdc.w[7] = W7_IDLE;
	// Drive flags are left alone, so a drive restored before a reset needs no new restore after
	// it.
	for (int i = 0; i < 4; i++)
		hdc.drives[i].image = machine_find_device(machine, drive_tags[i]);
	hdc.int_callback = callback;
	update_interrupt();
}

uint16_t ti990_hdc_r(address_space *, offs_t offset, uint16_t)
{
	return offset < 8 ? hdc.w[offset] : 0;
}

void ti990_hdc_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// A busy controller ignores writes, including any that its own DMA might send to these
	// registers during a command.
	if (offset >= 8 || !(hdc.w[7] & W7_IDLE))
		return;
	const uint16_t mask = write_masks[offset] & mem_mask;
	const uint16_t old = hdc.w[offset];
	hdc.w[offset] = uint16_t((old & ~mask) | (data & mask));
	// Clearing idle drops the line here, before the command runs; execute_command sets it again
	// from the result.
	if (offset == 0 || offset == 7)
		update_interrupt();
	if (offset == 7 && (old & W7_IDLE) && !(hdc.w[7] & W7_IDLE))
	{
		// Removes the error bits of the previous command but keeps the attention flags and mask.
		hdc.w[0] &= 0x00ff;
		execute_command();
	}
}

// Answers only what differs from the plain hard-disk device and passes other queries on. Load and
// unload call back into that device's own handlers.
void ti990_hd_device_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(ti990_hd_load); break;
		case IMAGE_INFO_UNLOAD:          info->f = reinterpret_cast<genf>(ti990_hd_unload); break;
		case IMAGE_INFO_CREATABLE:       info->i = 0; break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "TI990 Hard disk"); break;
		case DEVICE_INFO_SOURCE_FILE:    std::strcpy(info->s, "src/drux/machine/ti990_hdc.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "chd,hd,raw"); break;
		default:                         harddisk_device_get_info(device, state, info); break;
	}
}
