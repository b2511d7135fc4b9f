// idectrl.cpp - the IDE controller.
#include "idectrl.h"

#include "drux/devices/harddriv.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "lib/util/harddisk.h"

#include <algorithm>
#include <cstring>

namespace {

// Emulates the registers and the programmed data path of an ATA controller on top of a hard-disk
// image. Port accesses arrive at register_read and register_write, and a write to 0x1F7 runs its
// command inside that call, so no status built here has BSY set. Sector data passes through one
// 512-byte buffer: the data port moves it byte by byte, and data_moved, run after each byte, loads
// or stores a sector when the buffer's end is reached. finish and fail return the drive to idle,
// and set_irq alone drives the interrupt callback.
enum : uint8_t { ST_ERR = 0x01, ST_DRQ = 0x08, ST_DSC = 0x10, ST_DRDY = 0x40, ST_BSY = 0x80 };
enum : uint8_t { ER_ABRT = 0x04, ER_IDNF = 0x10, ER_UNC = 0x40 };
enum : uint8_t { CTL_NIEN = 0x02, CTL_SRST = 0x04 };

constexpr int SECTOR_BYTES = 512;

// The two pointers are set again by ide_start and are not saved; every field below them is
// registered there, so a new field needs its own CHIP_SAVE line.
struct ide_state
{
	const ide_config *config;
	running_device *  disk;
	// saved
	uint8_t  error, features, count, sector, cyl_lo, cyl_hi, drive_head, status, control;
	uint8_t  command;
	uint8_t  irq;
	uint8_t  multiple;            // sectors a block of READ/WRITE MULTIPLE
	uint8_t  heads, sectors;      // the translation INITIALIZE DEVICE PARAMETERS set (0: the image's)
	uint16_t buffer_pos;          // bytes moved of the buffer
	uint16_t buffer_end;          // bytes in the buffer
	uint16_t block_left;          // sectors left of the current block
	uint32_t sectors_left;        // sectors left of the command
	uint32_t lba;                 // the next sector
	uint8_t  buffer[SECTOR_BYTES];
};

ide_state *get_token(running_device *device)
{
	return chip_token<ide_state>(device);
}

// Null when no disk device was found at start, so callers test the result before asking for the
// geometry or a sector.
harddisk_file *disk_file(ide_state *ide)
{
	return ide->disk != nullptr ? hd_get_hard_disk_file(ide->disk) : nullptr;
}

// state must be 0 or 1, since it is compared with the stored level and the callback runs only on a
// change. A second raise before the status is read therefore makes no new call.
void set_irq(running_device *device, int state)
{
	ide_state *ide = get_token(device);
	// A request made while interrupts are disabled is dropped, not held: irq stays 0, and enabling
	// them later does not raise it. Lowering the line always gets through.
	if (state && (ide->control & CTL_NIEN))
		return;
	if (ide->irq == state)
		return;
	ide->irq = uint8_t(state);
	if (ide->config != nullptr && ide->config->interrupt != nullptr)
		ide->config->interrupt(device, state);
}

bool slave_selected(const ide_state *ide)
{
	return (ide->drive_head & 0x10) != 0;
}

// The geometry the registers are translated by.
void geometry(ide_state *ide, harddisk_file *file, uint32_t *heads, uint32_t *sectors)
{
	// A zero left by reset selects the image's own value, for heads and sectors separately.
	const harddisk_info *info = harddisk_get_info(file);
	*heads = ide->heads != 0 ? ide->heads : info->heads;
	*sectors = ide->sectors != 0 ? ide->sectors : info->sectors;
}

// The limit for both addressing modes. It comes from the image and not from the translation, so
// INITIALIZE DEVICE PARAMETERS cannot enlarge the disk.
uint32_t total_sectors(harddisk_file *file)
{
	const harddisk_info *info = harddisk_get_info(file);
	return info->cylinders * info->heads * info->sectors;
}

// The sector the registers name; false when CHS is out of the translation.
bool register_lba(ide_state *ide, harddisk_file *file, uint32_t *lba)
{
	// In LBA mode the four registers are joined into 28 bits with no check here; start_transfer
	// compares the result with the disk's size.
	if (ide->drive_head & 0x40)
	{
		*lba = (uint32_t(ide->drive_head & 0x0f) << 24) | (uint32_t(ide->cyl_hi) << 16) | (uint32_t(ide->cyl_lo) << 8) | ide->sector;
		return true;
	}
	uint32_t heads, sectors;
	geometry(ide, file, &heads, &sectors);
	const uint32_t head = ide->drive_head & 0x0f;
	const uint32_t cylinder = (uint32_t(ide->cyl_hi) << 8) | ide->cyl_lo;
	// Sectors count from 1, heads from 0. With 4 heads and 17 sectors, cylinder 2, head 1, sector
	// 5 gives (2 * 4 + 1) * 17 + 5 - 1 = 157.
	if (ide->sector == 0 || ide->sector > sectors || head >= heads)
		return false;
	*lba = (cylinder * heads + head) * sectors + ide->sector - 1;
	return true;
}

// The registers after a transfer, pointing at lba.
void set_register_lba(ide_state *ide, harddisk_file *file, uint32_t lba)
{
	// The inverse of register_lba, in the same mode, so that a guest reading the registers back
	// sees the position in the form it used. The upper four bits of drive_head hold the mode and
	// drive select and must survive.
	if (ide->drive_head & 0x40)
	{
		ide->sector = uint8_t(lba);
		ide->cyl_lo = uint8_t(lba >> 8);
		ide->cyl_hi = uint8_t(lba >> 16);
		ide->drive_head = uint8_t((ide->drive_head & 0xf0) | ((lba >> 24) & 0x0f));
		return;
	}
	uint32_t heads, sectors;
	geometry(ide, file, &heads, &sectors);
	// For 157 with 4 heads and 17 sectors: cylinder 157 / 68 = 2, sector 157 % 17 + 1 = 5, head
	// 157 / 17 % 4 = 1.
	const uint32_t cylinder = lba / (heads * sectors);
	ide->sector = uint8_t(lba % sectors + 1);
	ide->drive_head = uint8_t((ide->drive_head & 0xf0) | ((lba / sectors) % heads));
	ide->cyl_lo = uint8_t(cylinder);
	ide->cyl_hi = uint8_t(cylinder >> 8);
}

// Ends a command without touching the error register or the interrupt; the callers raise that
// themselves where it is due. Clearing DRQ and emptying the buffer makes the data port ignore
// further accesses.
void finish(ide_state *ide)
{
	ide->status = ST_DRDY | ST_DSC;
	ide->buffer_pos = ide->buffer_end = 0;
	ide->sectors_left = 0;
}

void fail(running_device *device, uint8_t error)
{
	ide_state *ide = get_token(device);
	// finish comes first because it writes a status without ERR, which the line after next
	// replaces.
	finish(ide);
	ide->error = error;
	ide->status = ST_DRDY | ST_DSC | ST_ERR;
	set_irq(device, 1);
}

// The count register's sectors (0 = 256).
uint32_t count_sectors(const ide_state *ide)
{
	return ide->count != 0 ? ide->count : 256;
}

// Reads the next sector into the buffer; false after an error.
bool read_next(running_device *device)
{
	ide_state *ide = get_token(device);
	harddisk_file *file = disk_file(ide);
	// The buffer holds exactly 512 bytes, so an image with another sector size is refused before
	// the read could overrun it.
	if (file == nullptr || harddisk_get_info(file)->sectorbytes != SECTOR_BYTES ||
	    harddisk_read_sector(file, ide->lba, ide->buffer) != 1)
	{
		fail(device, ER_UNC | ER_ABRT);
		return false;
	}
	// The position and both counters advance as soon as the sector is in the buffer, so
	// sectors_left is already 0 while the guest is still taking the last one. data_moved relies on
	// that to end the command.
	ide->lba++;
	ide->sectors_left--;
	// A count of 0 stands for 256: the first decrement wraps the byte to 255, and it is back at 0
	// after the 256th sector.
	ide->count--;
	set_register_lba(ide, file, ide->lba);
	ide->buffer_pos = 0;
	ide->buffer_end = SECTOR_BYTES;
	ide->status = ST_DRDY | ST_DSC | ST_DRQ;
	return true;
}

// Starts a sector transfer at the registers' sector; false after an error.
bool start_transfer(running_device *device)
{
	ide_state *ide = get_token(device);
	harddisk_file *file = disk_file(ide);
	if (file == nullptr)
	{
		fail(device, ER_ABRT);
		return false;
	}
	uint32_t lba;
	const uint32_t count = count_sectors(ide);
	// The order of the tests matters: lba < total is known before the subtraction, which therefore
	// cannot wrap. Writing it as lba + count > total is avoided in favour of the remaining room:
	// with 1000 sectors and lba 998, a count of 2 passes and 3 fails.
	if (!register_lba(ide, file, &lba) || lba >= total_sectors(file) || count > total_sectors(file) - lba)
	{
		fail(device, ER_IDNF);
		return false;
	}
	ide->lba = lba;
	ide->sectors_left = count;
	return true;
}

// Identify strings are padded with spaces and hold the first character of each pair in the high
// byte: "1.0" becomes 0x312E, 0x3020 and then 0x2020. count may be at most 32 words, the size of
// padded.
void put_string(uint16_t *words, int first, int count, const char *text)
{
	char padded[64];
	std::memset(padded, ' ', sizeof(padded));
	std::memcpy(padded, text, std::min(std::strlen(text), size_t(count * 2)));
	for (int i = 0; i < count; i++)
		words[first + i] = uint16_t((uint8_t(padded[2 * i]) << 8) | uint8_t(padded[2 * i + 1]));
}

// Builds the 256 words, then stores them low byte first in the sector buffer for the data port.
// The first six geometry words come from the image, words 54-58 from the current translation.
void identify(running_device *device)
{
	ide_state *ide = get_token(device);
	harddisk_file *file = disk_file(ide);
	if (file == nullptr)
	{
		fail(device, ER_ABRT);
		return;
	}
	const harddisk_info *info = harddisk_get_info(file);
	uint32_t heads, sectors;
	geometry(ide, file, &heads, &sectors);
	const uint32_t total = total_sectors(file);
	uint16_t words[256] = {};
	words[0] = 0x0040;   // fixed disk
	words[1] = uint16_t(info->cylinders);
	words[3] = uint16_t(info->heads);
	words[4] = uint16_t(info->sectorbytes * info->sectors);
	words[5] = uint16_t(info->sectorbytes);
	words[6] = uint16_t(info->sectors);
	put_string(words, 10, 10, "00000001");
	put_string(words, 23, 4, "1.0");
	put_string(words, 27, 20, "DRUX HARD DISK");
	words[47] = 0x8010;   // up to 16 sectors a block
	words[49] = 0x0200;   // LBA
	words[51] = 0x0200;
	words[53] = 0x0001;   // words 54-58 valid
	words[54] = uint16_t(total / (heads * sectors));
	words[55] = uint16_t(heads);
	words[56] = uint16_t(sectors);
	words[57] = uint16_t(total);
	words[58] = uint16_t(total >> 16);
	// Bit 8 marks the block size in the low byte as valid; the word is 0 until SET MULTIPLE MODE
	// has chosen one.
	words[59] = ide->multiple != 0 ? uint16_t(0x100 | ide->multiple) : 0;
	words[60] = uint16_t(total);
	words[61] = uint16_t(total >> 16);
	for (int i = 0; i < 256; i++)
	{
		ide->buffer[2 * i] = uint8_t(words[i]);
		ide->buffer[2 * i + 1] = uint8_t(words[i] >> 8);
	}
	ide->buffer_pos = 0;
	ide->buffer_end = SECTOR_BYTES;
	// No sectors follow the block, and data_moved finishes the command once its 512 bytes are
	// read.
	ide->sectors_left = 0;
	ide->status = ST_DRDY | ST_DSC | ST_DRQ;
	set_irq(device, 1);
}

// The number of sectors that share one interrupt: the set block size for 0xC4 and 0xC5, otherwise
// 1. It looks at ide->command, so that must be stored before the call.
uint16_t block_sectors(const ide_state *ide)
{
	const bool multiple = ide->command == 0xc4 || ide->command == 0xc5;
	return multiple && ide->multiple != 0 ? ide->multiple : 1;
}

void command(running_device *device, uint8_t cmd)
{
	ide_state *ide = get_token(device);
	// A new command withdraws the interrupt of the previous one, so that its own request is seen
	// as a change of level.
	set_irq(device, 0);
	ide->command = cmd;
	ide->error = 0;
	if (slave_selected(ide))
		return;   // no slave drive answers
	harddisk_file *file = disk_file(ide);
	switch (cmd)
	{
		case 0xec: identify(device); return;
		case 0x20: case 0x21: case 0xc4:
			if ((cmd == 0xc4 && ide->multiple == 0) || !start_transfer(device))
			{
				// Tells the two failures apart: with no block size set, start_transfer was not run
				// and the abort is still to be reported; otherwise start_transfer has reported its
				// own error.
				if (cmd == 0xc4 && ide->multiple == 0)
					fail(device, ER_ABRT);
				return;
			}
			// Must precede the first read_next, which does not count down block_left. With blocks
			// of 4, sector 1 raises the interrupt, sectors 2 to 4 bring the counter from 4 to 1,
			// and sector 5 brings it to 0 and raises the next.
			ide->block_left = block_sectors(ide);
			if (read_next(device))
				set_irq(device, 1);
			return;
		case 0x30: case 0x31: case 0xc5:
			if ((cmd == 0xc5 && ide->multiple == 0) || !start_transfer(device))
			{
				if (cmd == 0xc5 && ide->multiple == 0)
					fail(device, ER_ABRT);
				return;
			}
			ide->block_left = block_sectors(ide);
			// The buffer is opened for the guest to fill; nothing reaches the image until
			// data_moved sees 512 bytes.
			ide->buffer_pos = 0;
			ide->buffer_end = SECTOR_BYTES;
			ide->status = ST_DRDY | ST_DSC | ST_DRQ;   // the first block goes without an interrupt
			return;
		case 0x40: case 0x41:
			if (start_transfer(device))
			{
				// Only the range is checked, no sector is read. The registers must be set before
				// finish, which clears sectors_left.
				set_register_lba(ide, file, ide->lba + ide->sectors_left);
				ide->count = 0;
				finish(ide);
				set_irq(device, 1);
			}
			return;
		case 0x91:
			// The head field holds the highest head number, so 15 means 16 heads. Later CHS
			// commands are translated with these values until a reset clears them.
			ide->heads = uint8_t((ide->drive_head & 0x0f) + 1);
			ide->sectors = ide->count;
			finish(ide);
			set_irq(device, 1);
			return;
		case 0xc6:
			// Accepts powers of two up to 16: 8 & 7 is 0 and passes, 6 & 5 is 4 and aborts. A
			// count of 0 also passes and switches the multiple commands off again.
			if (ide->count > 16 || (ide->count & (ide->count - 1)) != 0)
			{
				fail(device, ER_ABRT);
				return;
			}
			ide->multiple = ide->count;
			finish(ide);
			set_irq(device, 1);
			return;
		case 0xe0: case 0xe1: case 0xe2: case 0xe3: case 0xe5: case 0xe6: case 0xe7: case 0xef:
			if (cmd == 0xe5)
				ide->count = 0xff;   // active
			finish(ide);
			set_irq(device, 1);
			return;
	}
	// These two command groups ignore the low four bits of the code. They need a drive but do not
	// check the target position.
	if ((cmd & 0xf0) == 0x10 || (cmd & 0xf0) == 0x70)
	{
		if (file == nullptr)
		{
			fail(device, ER_ABRT);
			return;
		}
		if ((cmd & 0xf0) == 0x10)
			ide->cyl_lo = ide->cyl_hi = 0;
		finish(ide);
		set_irq(device, 1);
		return;
	}
	logerror("ide_controller: unknown command 0x%02X\n", cmd);
	fail(device, ER_ABRT);
}

// One data byte moved; the buffer refilled or written out at its end.
void data_moved(running_device *device)
{
	ide_state *ide = get_token(device);
	if (ide->buffer_pos < ide->buffer_end)
		return;
	const bool writing = ide->command == 0x30 || ide->command == 0x31 || ide->command == 0xc5;
	// Reached when a buffer has been emptied: the identify block has no successor, and a read has
	// none once sectors_left is 0. The command ends here without another interrupt.
	if (ide->command == 0xec || (!writing && ide->sectors_left == 0))
	{
		finish(ide);
		return;
	}
	if (writing)
	{
		harddisk_file *file = disk_file(ide);
		if (file == nullptr || harddisk_get_info(file)->sectorbytes != SECTOR_BYTES ||
		    harddisk_write_sector(file, ide->lba, ide->buffer) != 1)
		{
			fail(device, ER_ABRT);
			return;
		}
		// The counters move only after the sector is stored, so a failed write leaves the
		// registers at the sector that failed.
		ide->lba++;
		ide->sectors_left--;
		ide->count--;
		set_register_lba(ide, file, ide->lba);
		ide->buffer_pos = 0;
		// One interrupt for each full block, and one for a shorter last block: 6 sectors in blocks
		// of 4 interrupt after the 4th and the 6th. In between, DRQ stays set and the guest simply
		// goes on writing.
		if (--ide->block_left == 0 || ide->sectors_left == 0)
		{
			ide->block_left = block_sectors(ide);
			// finish comes before the interrupt, so a handler reading the status already sees DRQ
			// clear.
			if (ide->sectors_left == 0)
				finish(ide);
			set_irq(device, 1);
		}
		return;
	}
	if (!read_next(device))
		return;
	// Sectors within a block follow each other silently; the interrupt marks the first sector of
	// the next block.
	if (--ide->block_left == 0)
	{
		ide->block_left = block_sectors(ide);
		set_irq(device, 1);
	}
}

uint8_t data_read_byte(running_device *device)
{
	ide_state *ide = get_token(device);
	// Outside a data phase the port reads 0xFF and nothing advances. The same test keeps the index
	// inside the buffer.
	if (!(ide->status & ST_DRQ) || ide->buffer_pos >= ide->buffer_end)
		return 0xff;
	const bool writing = ide->command == 0x30 || ide->command == 0x31 || ide->command == 0xc5;
	if (writing)
		return 0xff;
	// The byte is taken before data_moved runs, because that may load the next sector over the
	// buffer.
	const uint8_t value = ide->buffer[ide->buffer_pos++];
	data_moved(device);
	return value;
}

void data_write_byte(running_device *device, uint8_t data)
{
	ide_state *ide = get_token(device);
	const bool writing = ide->command == 0x30 || ide->command == 0x31 || ide->command == 0xc5;
	if (!writing || !(ide->status & ST_DRQ) || ide->buffer_pos >= ide->buffer_end)
		return;
	ide->buffer[ide->buffer_pos++] = data;
	data_moved(device);
}

// Abandons a transfer in progress and puts the fixed values in the registers that a guest looks
// for after a reset. The multiple block size and the control register are kept; ide_reset clears
// those as well.
void soft_reset(ide_state *ide)
{
	finish(ide);
	ide->error = 0x01;   // diagnostics passed
	ide->count = 1;
	ide->sector = 1;
	ide->cyl_lo = ide->cyl_hi = 0;
	ide->drive_head = 0;
	ide->command = 0;
	ide->heads = ide->sectors = 0;
}

uint8_t register_read(running_device *device, int port)
{
	ide_state *ide = get_token(device);
	switch (port)
	{
		case 0x1f0: return data_read_byte(device);
		case 0x1f1: return ide->error;
		case 0x1f2: return ide->count;
		case 0x1f3: return ide->sector;
		case 0x1f4: return ide->cyl_lo;
		case 0x1f5: return ide->cyl_hi;
		case 0x1f6: return ide->drive_head;
		case 0x1f7:
			// Reading 0x1F7 acknowledges the interrupt, whichever drive is selected; 0x3F6 gives
			// the same status without that effect.
			set_irq(device, 0);
			return slave_selected(ide) ? 0 : ide->status;
		case 0x3f6: return slave_selected(ide) ? 0 : ide->status;
		case 0x3f7: return 0xff;
	}
	return 0xff;
}

void register_write(running_device *device, int port, uint8_t data)
{
	ide_state *ide = get_token(device);
	switch (port)
	{
		case 0x1f0: data_write_byte(device, data); break;
		case 0x1f1: ide->features = data; break;
		case 0x1f2: ide->count = data; break;
		case 0x1f3: ide->sector = data; break;
		case 0x1f4: ide->cyl_lo = data; break;
		case 0x1f5: ide->cyl_hi = data; break;
		case 0x1f6: ide->drive_head = data; break;
		case 0x1f7: command(device, data); break;
		case 0x3f6:
			// The reset happens when the bit falls: writing 0x04 does nothing yet, and the
			// following 0x00 resets. The old control value is needed for this, so it is replaced
			// only afterwards.
			if ((ide->control & CTL_SRST) && !(data & CTL_SRST))
				soft_reset(ide);
			ide->control = data;
			if (data & CTL_NIEN)
				set_irq(device, 0);
			break;
	}
}

void ide_start(running_device *device)
{
	ide_state *ide = get_token(device);
	ide->config = chip_config<ide_config>(device);
	const char *tag = ide->config != nullptr && ide->config->disk_tag != nullptr ? ide->config->disk_tag : "harddisk1";
	// Without such a device the controller still runs, and commands that need the disk abort.
	ide->disk = machine_find_device(device->machine, tag);
	const char *m = "ide_controller";
	CHIP_SAVE(device, m, 0, ide->error);
	CHIP_SAVE(device, m, 0, ide->features);
	CHIP_SAVE(device, m, 0, ide->count);
	CHIP_SAVE(device, m, 0, ide->sector);
	CHIP_SAVE(device, m, 0, ide->cyl_lo);
	CHIP_SAVE(device, m, 0, ide->cyl_hi);
	CHIP_SAVE(device, m, 0, ide->drive_head);
	CHIP_SAVE(device, m, 0, ide->status);
	CHIP_SAVE(device, m, 0, ide->control);
	CHIP_SAVE(device, m, 0, ide->command);
	CHIP_SAVE(device, m, 0, ide->irq);
	CHIP_SAVE(device, m, 0, ide->multiple);
	CHIP_SAVE(device, m, 0, ide->heads);
	CHIP_SAVE(device, m, 0, ide->sectors);
	CHIP_SAVE(device, m, 0, ide->buffer_pos);
	CHIP_SAVE(device, m, 0, ide->buffer_end);
	CHIP_SAVE(device, m, 0, ide->block_left);
	CHIP_SAVE(device, m, 0, ide->sectors_left);
	CHIP_SAVE(device, m, 0, ide->lba);
	CHIP_SAVE(device, m, 0, ide->buffer);
	// the data port moves the buffer's bytes up to its end
	state_require_range(device->machine, ide->buffer_end, 0, SECTOR_BYTES, "the ide controller's buffer end");
}

// The device reset: beyond the software reset it enables interrupts again, drops the block size
// and lowers the line.
void ide_reset(running_device *device)
{
	ide_state *ide = get_token(device);
	soft_reset(ide);
	ide->control = 0;
	ide->multiple = 0;
	set_irq(device, 0);
}

} // anonymous namespace

uint32_t ide_controller_read(running_device *device, int port, int size)
{
	if (port == 0x1f0 && size >= 2)
	{
		uint32_t value = 0;
		// Bytes are gathered low first, each through the full data path, so 0x34 then 0x12 gives
		// 0x1234. Past the end of the data the remaining bytes read as 0xFF.
		for (int i = 0; i < size && i < 4; i++)
			value |= uint32_t(data_read_byte(device)) << (8 * i);
		return value;
	}
	// Any other port is a single 8-bit access whatever the size, as is a one-byte access to the
	// data port.
	return register_read(device, port);
}

void ide_controller_write(running_device *device, int port, int size, uint32_t data)
{
	if (port == 0x1f0 && size >= 2)
	{
		for (int i = 0; i < size && i < 4; i++)
			data_write_byte(device, uint8_t(data >> (8 * i)));
		return;
	}
	register_write(device, port, uint8_t(data));
}

uint16_t ide_bus_read(running_device *device, int bank, int reg)
{
	// Only the low three bits of reg count, so bank 1 register 6 reaches 0x3F6.
	const int port = (bank ? 0x3f0 : 0x1f0) + (reg & 7);
	return uint16_t(ide_controller_read(device, port, port == 0x1f0 ? 2 : 1));
}

void ide_bus_write(running_device *device, int bank, int reg, uint16_t data)
{
	const int port = (bank ? 0x3f0 : 0x1f0) + (reg & 7);
	ide_controller_write(device, port, port == 0x1f0 ? 2 : 1, port == 0x1f0 ? data : uint8_t(data));
}

// Answers the device system's queries. The start and reset functions travel as a generic function
// pointer; queries not listed leave info unchanged.
void ide_controller_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ide_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ide_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(ide_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "IDE Controller"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Disk Controller"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/idectrl.cpp"); break;
	}
}
