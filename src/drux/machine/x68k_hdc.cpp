// x68k_hdc.cpp - the X68000's SASI hard-disk controller.
#include "x68k_hdc.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates a disk target as a state machine that the host steps by reading and writing single
// bytes. Selection leads to the command phase, whose last byte runs the command; that moves on to
// a data phase or straight to status, then to the message byte and back to a free bus. Each byte
// drops REQ, and a timer raises it again to ask for the next one. Data moves to and from the image
// in sequence from the position set when the command started, so nothing else may move the file
// position during a transfer.
enum
{
	PHASE_FREE = 0, PHASE_SELECTION = 2, PHASE_COMMAND = 4, PHASE_STATUS = 6, PHASE_MESSAGE = 7,
	PHASE_DATA_IN = 8, PHASE_DATA_OUT = 9
};

enum : uint8_t { SR_REQ = 0x01, SR_BSY = 0x02, SR_IO = 0x04, SR_CD = 0x08, SR_MSG = 0x10 };

enum : uint8_t
{
	CMD_REZERO = 0x01, CMD_REQUEST_SENSE = 0x03, CMD_FORMAT = 0x04, CMD_FORMAT_ALT = 0x06, CMD_READ = 0x08,
	CMD_WRITE = 0x0a, CMD_SEEK = 0x0b, CMD_SPECIFY = 0xc2
};

constexpr uint32_t BLOCK = 256;
// Size of a newly created image: 81048 blocks of 256 bytes, or 20,748,288 bytes.
constexpr uint32_t CREATED_BLOCKS = 81048;

// Per-device state, kept in the device's token. The bus lines exist twice, as bits in status_reg
// for the host and as separate flags, so code that changes one has to change the other.
struct hdc_t
{
	int phase;
	uint8_t status_reg;
	uint8_t status;
	// Ten bytes fit the longest command that command_byte accepts.
	uint8_t command[10];
	uint8_t sense[4];
	int command_index, command_length;
	// The length is set when the first data byte moves, so execute only has to zero both values.
	int transfer_index, transfer_length;
	int msg, cd, bsy, io, req;
	uint32_t blocks;            // whole blocks of the mounted image
	emu_timer *req_timer;
	running_device *device;
};

hdc_t *get_token(running_device *device) { return static_cast<hdc_t *>(device->token); }

// Timer callback that raises REQ, telling the host that the next byte may be transferred.
void req_delay(running_machine *, void *ptr, int32_t)
{
	hdc_t *h = static_cast<hdc_t *>(ptr);
	h->status_reg |= SR_REQ;
	h->req = 1;
}

// Drops REQ for this byte; it rises again after delay_ns.
void handshake(hdc_t *h, int delay_ns)
{
	h->status_reg &= uint8_t(~SR_REQ);
	h->req = 0;
	// One nanosecond is 1,000,000,000 attoseconds, so 450 becomes 450 ns. There is a single REQ
	// timer, so arming it again replaces the earlier deadline.
	timer_arm_once(h->req_timer, attotime_make(0, attoseconds_t(delay_ns) * 1000000000LL), 0);
}

void set_lines(hdc_t *h, int cd, int io)
{
	h->cd = cd;
	h->io = io;
	// Rewrites only C/D and I/O, so REQ, BSY and MSG pass through a phase change unaltered.
	h->status_reg = uint8_t((h->status_reg & ~(SR_CD | SR_IO)) | (cd ? SR_CD : 0) | (io ? SR_IO : 0));
}

// A data byte with no image behind it: I/O set, the status phase with a
// check condition; the byte's handshake goes on.
void no_image(hdc_t *h)
{
	logerror("SASI: No HD connected.\n");
	set_lines(h, h->cd, 1);
	h->phase = PHASE_STATUS;
	h->status = 2;
}

void to_status(hdc_t *h, uint8_t status)
{
	set_lines(h, 1, 1);
	h->phase = PHASE_STATUS;
	// A status of 0 does not overwrite the stored one, so a check condition set earlier in a
	// transfer survives the normal end. The message phase and a reset clear it.
	if (status != 0)
		h->status = status;
}

uint32_t command_lba(const hdc_t *h)
{
	// The block address has 21 bits, with the upper three bits of byte 1 masked off. Bytes 0x01,
	// 0x02, 0x03 give block 0x010203.
	return (uint32_t(h->command[1] & 0x1f) << 16) | (uint32_t(h->command[2]) << 8) | h->command[3];
}

bool mounted(const hdc_t *h) { return image_is_mounted(h->device); }

// Whole blocks of the image (a tail shorter than a block is not used).
void image_size_changed(hdc_t *h)
{
	const uint64_t blocks = image_file_length(h->device) / BLOCK;
	// The limit of 0x200000 is the number of blocks a 21-bit address can reach.
	h->blocks = blocks > 0x200000 ? 0x200000 : uint32_t(blocks);
}

// Whether blocks starting at lba lie within the image (a count of 0 still
// moves one byte).
bool within_image(const hdc_t *h, uint32_t lba, uint32_t count)
{
	// The sum is 64 bits wide so that it cannot wrap. With 100 blocks, block 98 and a count of 2
	// end at 100 and pass, while a count of 3 gives 101 and fails.
	const uint64_t end = uint64_t(lba) + (count == 0 ? 1 : count);
	return end <= h->blocks;
}

// Runs once the last command byte is in and only prepares the next phase; data bytes move later
// through the data register. REQ is not handled here, because command_byte has already armed its
// timer.
void execute(hdc_t *h)
{
	const uint32_t lba = command_lba(h);
	const int count = h->command[4];
	switch (h->command[0])
	{
		case CMD_REZERO:
			logerror("SASI: REZERO UNIT\n");
			// C/D is still set from the command phase, so only I/O has to change to show the
			// status phase.
			set_lines(h, h->cd, 1);
			h->phase = PHASE_STATUS;
			break;
		case CMD_REQUEST_SENSE:
			logerror("SASI: REQUEST SENSE\n");
			set_lines(h, 0, 1);
			h->phase = PHASE_DATA_IN;
			h->transfer_index = h->transfer_length = 0;
			break;
		case CMD_FORMAT:
		case CMD_FORMAT_ALT:
			logerror("SASI: FORMAT UNIT (LBA 0x%06x)\n", lba);
			if (mounted(h))
			{
				// Writes 0x2100 zero bytes, which is 33 blocks, from the given address on. The
				// size is measured again because the write may lengthen the image.
				static const uint8_t zeros[0x2100] = {};
				image_file_seek(h->device, int64_t(lba) * BLOCK, SEEK_SET);
				image_file_write(h->device, zeros, sizeof(zeros));
				image_size_changed(h);
			}
			to_status(h, 0);
			break;
		case CMD_READ:
		case CMD_WRITE:
		{
			const bool read = h->command[0] == CMD_READ;
			logerror(read ? "SASI: READ (LBA 0x%06x, blocks = %i)\n" : "SASI: WRITE (LBA 0x%06x, blocks = %i)\n", lba,
			         count);
			if (!mounted(h))
			{
				logerror("SASI: No HD connected\n");
				to_status(h, 2);
				break;
			}
			// Checking the whole range before the data phase means a refused transfer moves no
			// bytes and goes straight to a check condition.
			if (!within_image(h, lba, uint32_t(count)))
			{
				logerror("SASI: LBA 0x%06x, %i blocks is past the end of the image (%u blocks)\n", lba, count,
				         h->blocks);
				to_status(h, 2);
				break;
			}
			// Sets the file position for the entire transfer; the byte handlers read or write on
			// from here without seeking.
			image_file_seek(h->device, int64_t(lba) * BLOCK, SEEK_SET);
			set_lines(h, 0, read ? 1 : 0);
			h->phase = read ? PHASE_DATA_IN : PHASE_DATA_OUT;
			h->transfer_index = h->transfer_length = 0;
			break;
		}
		case CMD_SEEK:
			logerror("SASI: SEEK (LBA 0x%06x)\n", lba);
			to_status(h, 0);
			break;
		case CMD_SPECIFY:
			logerror("SASI: SPECIFY\n");
			set_lines(h, 0, 0);
			h->phase = PHASE_DATA_OUT;
			h->transfer_index = h->transfer_length = 0;
			break;
		default:
			logerror("SASI: Invalid or unimplemented SASI command (0x%02x) recieved.\n", h->command[0]);
			set_lines(h, h->cd, 1);
			h->phase = PHASE_STATUS;
			// An unknown command ends with a check condition instead of leaving the host waiting
			// in the command phase.
			h->status = 2;
			break;
	}
}

void command_byte(hdc_t *h, uint8_t data)
{
	if (h->command_index == 0)
	{
		const int group = data >> 5;
		// The top three bits of the first byte give the length: 0x08 is group 0 with 6 bytes, 0x28
		// is group 1 with 10, and 0xc2 is group 6, again with 6.
		h->command_length = group == 1 ? 10 : group == 2 ? 8 : 6;
	}
	h->command[h->command_index++] = data;
	// Comes before execute so that REQ is low while the phase changes and rises again in the new
	// phase.
	handshake(h, 450);
	if (h->command_index >= h->command_length)
		execute(h);
}

void data_out_byte(hdc_t *h, uint8_t data)
{
	// Fixed on the first byte: a WRITE of 2 blocks expects 512 bytes and SPECIFY expects 10.
	if (h->transfer_index == 0)
		h->transfer_length = h->command[0] == CMD_WRITE ? h->command[4] * int(BLOCK)
		                   : h->command[0] == CMD_SPECIFY ? 10 : int(BLOCK);
	if (h->command[0] == CMD_SPECIFY)
		logerror("SPECIFY: wrote 0x%02x\n", data);
	else if (h->command[0] == CMD_WRITE)
	{
		if (!mounted(h))
			no_image(h);
		else
			image_file_write(h->device, &data, 1);
	}
	handshake(h, 450);
	// The byte is counted after it has been handled, so a length of 0 still ends after a single
	// byte, the case within_image allows for.
	if (++h->transfer_index >= h->transfer_length)
	{
		to_status(h, 0);
		logerror("SASI: Write transfer complete\n");
	}
}

// Fetches one byte for the host and moves on to the status phase after the last one. The value is
// taken before the phase changes, so the final byte is still delivered.
uint8_t data_in_byte(hdc_t *h)
{
	const bool sense = h->command[0] == CMD_REQUEST_SENSE;
	if (h->transfer_index == 0)
	{
		if (sense)
		{
			static const uint8_t fixed[4] = { 0x01, 0x00, 0x00, 0x00 };
			std::memcpy(h->sense, fixed, sizeof(fixed));
			// An allocation of 0 means the four standard sense bytes.
			h->transfer_length = h->command[3] == 0 ? 4 : h->command[3];
		}
		else if (h->command[0] == CMD_READ)
			h->transfer_length = h->command[4] * int(BLOCK);
	}
	uint8_t value = 0;
	if (sense)
	{
		// Only four sense bytes exist: a longer allocation reads zeros after them.
		value = h->transfer_index < 4 ? h->sense[h->transfer_index] : 0;
		logerror("REQUEST SENSE: read value 0x%02x\n", value);
	}
	else if (h->command[0] == CMD_READ)
	{
		if (!mounted(h))
		{
			no_image(h);
			value = 0xff;
		}
		else if (image_file_read(h->device, &value, 1) != 1)
			value = 0;
	}
	handshake(h, 450);
	if (++h->transfer_index >= h->transfer_length)
	{
		to_status(h, 0);
		logerror("SASI: Read transfer complete\n");
	}
	return value;
}

uint8_t status_or_message(hdc_t *h)
{
	// The first read returns the status and the second the message, so a host has to read the data
	// register twice to free the bus.
	if (h->phase == PHASE_STATUS)
	{
		const uint8_t status = h->status;
		h->phase = PHASE_MESSAGE;
		// Mask 0xee clears REQ and MSG before MSG is set: a status phase value of 0x0f becomes
		// 0x1e.
		h->status_reg = uint8_t((h->status_reg & 0xee) | SR_MSG);
		h->req = 0;
		h->msg = 1;
		timer_arm_once(h->req_timer, attotime_make(0, 450 * 1000000000LL), 0);
		return status;
	}
	h->phase = PHASE_FREE;
	h->msg = h->cd = h->bsy = h->io = h->req = 0;
	// Cleared only after the status has been delivered, so that the next command starts with a
	// good status.
	h->status = 0;
	h->status_reg = 0;
	return 0;
}

void x68k_hdc_start(running_device *device)
{
	hdc_t *h = get_token(device);
	std::memset(h, 0, sizeof(*h));
	h->device = device;
	// The timer carries the state pointer, which is how req_delay finds its controller.
	h->req_timer = timer_alloc(device->machine, req_delay, h, __FILE__, __LINE__, "req_delay");
}

// Returns 0 to accept the image and 1 to refuse it. An image without one whole block is refused;
// an odd tail is only logged and left out of the block count.
int x68k_hdc_load(running_device *image)
{
	hdc_t *h = get_token(image);
	h->device = image;
	const uint64_t length = image_file_length(image);
	if (length < BLOCK)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "SASI image holds no whole 256-byte block");
		logerror("SASI: image of %u bytes holds no whole block\n", unsigned(length));
		return 1;
	}
	image_size_changed(h);
	if (length % BLOCK != 0)
		logerror("SASI: image of %u bytes is not a whole number of blocks; the last %u bytes are not used\n",
		         unsigned(length), unsigned(length % BLOCK));
	return 0;
}

void x68k_hdc_unload(running_device *image)
{
	// With no blocks, within_image fails for every request, as even a count of 0 needs one block.
	get_token(image)->blocks = 0;
}

int x68k_hdc_create(running_device *image, int, option_resolution *)
{
	// Writes the new image block by block with zeros and gives up with 1 on the first short write.
	// The block count is set only after all of them have succeeded.
	static const uint8_t zeros[BLOCK] = {};
	for (uint32_t n = 0; n < CREATED_BLOCKS; n++)
		if (image_file_write(image, zeros, BLOCK) < BLOCK)
			return 1;
	get_token(image)->device = image;
	get_token(image)->blocks = CREATED_BLOCKS;
	return 0;
}

// Returns to a free bus but keeps the block count, since a mounted image stays in place over a
// reset.
void x68k_hdc_reset(running_device *device)
{
	hdc_t *h = get_token(device);
	h->phase = PHASE_FREE;
	h->status_reg = 0;
	h->status = 0;
}

} // anonymous namespace

uint8_t x68k_hdc_r(running_device *device, uint32_t offset)
{
	hdc_t *h = get_token(device);
	switch (offset)
	{
		case 0x00:
			switch (h->phase)
			{
				// Reading the data register is not passive: each read consumes a byte and may
				// change the phase. The status register can be read freely.
				case PHASE_DATA_IN: return data_in_byte(h);
				case PHASE_STATUS:
				case PHASE_MESSAGE: return status_or_message(h);
				default:            return 0;
			}
		case 0x01: return h->status_reg;
		default:   return 0xff;
	}
}

void x68k_hdc_w(running_device *device, uint32_t offset, uint8_t byte)
{
	hdc_t *h = get_token(device);
	switch (offset)
	{
		case 0x00:
			if (h->phase == PHASE_COMMAND)
				command_byte(h, byte);
			else if (h->phase == PHASE_DATA_OUT)
				data_out_byte(h, byte);
			break;
		case 0x01:
			// Second step of selection, accepted only after a non-zero write to register 3. It
			// opens the command phase with an empty command, and REQ follows after 45 ns.
			if (byte == 0 && h->phase == PHASE_SELECTION)
			{
				h->status_reg |= SR_CD;
				h->cd = 1;
				h->phase = PHASE_COMMAND;
				h->command_index = h->command_length = 0;
				timer_arm_once(h->req_timer, attotime_make(0, 45 * 1000000000LL), 0);
			}
			break;
		case 0x03:
			// First step of selection: the target answers with BSY. The write is ignored unless
			// the bus is free, so a command in progress cannot be cut off.
			if (byte != 0 && h->phase == PHASE_FREE)
			{
				h->phase = PHASE_SELECTION;
				h->status_reg |= SR_BSY;
				h->bsy = 1;
			}
			break;
		default:
			break;
	}
}

// Answers the framework's queries about the device, its image type and its callbacks; a query
// without a case leaves info as it was.
void x68k_hdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:          info->i = sizeof(hdc_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES:  info->i = 0; break;
		case DEVICE_INFO_CLASS:                info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                  info->i = IO_HARDDISK; break;
		case IMAGE_INFO_READABLE:              info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:             info->i = 1; break;
		case IMAGE_INFO_CREATABLE:             info->i = 1; break;
		// Callbacks are stored under one generic function type, so the caller has to cast each
		// back to its real signature before calling it.
		case DEVICE_INFO_START:                info->f = reinterpret_cast<genf>(x68k_hdc_start); break;
		case DEVICE_INFO_RESET:                info->f = reinterpret_cast<genf>(x68k_hdc_reset); break;
		case IMAGE_INFO_LOAD:                  info->f = reinterpret_cast<genf>(x68k_hdc_load); break;
		case IMAGE_INFO_UNLOAD:                info->f = reinterpret_cast<genf>(x68k_hdc_unload); break;
		case IMAGE_INFO_CREATE:                info->f = reinterpret_cast<genf>(x68k_hdc_create); break;
		case DEVICE_INFO_NAME:                 std::strcpy(info->s, "SASI Hard Disk"); break;
		case DEVICE_INFO_FAMILY:               std::strcpy(info->s, "SASI Hard Disk Controller"); break;
		case DEVICE_INFO_VERSION:              std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:          std::strcpy(info->s, "src/drux/machine/x68k_hdc.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:       std::strcpy(info->s, "hdf"); break;
		case IMAGE_INFO_INSTANCE_NAME:         std::strcpy(info->s, "sasihd"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME:   std::strcpy(info->s, "sasi"); break;
	}
}
