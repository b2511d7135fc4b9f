// smartmed.cpp - the SmartMedia card.
#include "smartmed.h"

#include "drux/image.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "lib/util/byteord.h"

#include <cstring>

namespace {

// Emulates the card as a small state machine behind three ports. The command port picks a mode,
// the address port then builds a column and a page number byte by byte, and the data port reads
// the card array or fills the page register. Nothing reaches the array until a confirm command
// merges the register into it or erases a block. Loading an image sets the geometry and allocates
// the arrays. A page count of zero means no card, and the ports test that before they touch a
// pointer.
enum sm_mode_t
{
	SM_M_INIT,
	SM_M_READ,
	SM_M_PROGRAM,
	SM_M_ERASE,
	SM_M_READSTATUS,
	SM_M_READID,
	SM_M_30
};

// Where the first address byte counts from: the start of the page, byte 256, or the spare area.
// The read commands set it, and a later program command uses whatever was set last, so 50 followed
// by 80 programs the spare area.
enum pointer_sm_mode_t
{
	SM_PM_A,
	SM_PM_B,
	SM_PM_C
};

// Eight 32-byte groups followed by 16 more bytes, as the legacy loader lays them out.
constexpr int UNIQUE_ID_BYTES = 256 + 16;

struct smartmedia_t
{
	// Also the column where the spare area starts.
	int         page_data_size;
	int         page_total_size;
	// Zero means no card, which is what no_card and smartmedia_present test.
	int         num_pages;
	int         log2_pages_per_block;
	// Pages lie one after another, each with its data bytes followed by its spare bytes, so a page
	// starts at its number times page_total_size.
	uint8_t *   data_ptr;
	uint8_t *   data_uid_ptr;
	sm_mode_t   mode;
	pointer_sm_mode_t pointer_mode;
	int         page_addr;
	int         byte_addr;
	// Counts the address bytes since the last command that takes an address, and so decides which
	// part of the address the next byte fills.
	int         addr_load_ptr;
	uint8_t     status;
	// The low status bits a cache program confirm carries into the next confirm.
	uint8_t     accumulated_status;
	// Holds one page, spare included, between the 80 command and its confirm.
	uint8_t *   pagereg;
	uint8_t     id[3];
	uint8_t     mp_opcode;
	// Set by 30 followed by 65. Reads then come from data_uid_ptr, through later read commands
	// too, until an FF command or a change of card.
	int         mode_3065;
	log_once    said;   // LOG_*: once a machine, whatever card is in
};

// The causes the card logs once.
enum
{
	LOG_PROGRAM_CONFIRM,
	LOG_UPPER_FIELD,
	LOG_ERASE_CONFIRM,
	LOG_UNSUPPORTED_COMMAND,
	LOG_ADDRESS_WRITE,
	LOG_DATA_READ,
	LOG_DATA_WRITE
};

smartmedia_t *get_token(running_device *device)
{
	return static_cast<smartmedia_t *>(device->token);
}

// What a legacy image leaves to its device code, the second header byte. The spare size is not
// listed because the loader derives it from the page size.
struct legacy_geometry
{
	uint8_t device_code;
	int     page_data_size;
	int     num_pages;
};

const legacy_geometry legacy_geometries[] =
{
	{ 0xa4, 256, 2048 },
	{ 0x6e, 256, 4096 },
	{ 0xea, 256, 8192 },
	{ 0xe3, 512, 8192 },
	{ 0xe6, 512, 16384 },
	{ 0x73, 512, 32768 },
	{ 0x75, 512, 65536 },
	{ 0x76, 512, 131072 },
	{ 0x79, 512, 262144 },
};

// Puts the token in the no-card state. The pointers are only dropped, since the arrays belong to
// the machine's resource pool. The log-once record is left alone so that changing cards does not
// repeat messages.
void clear_card(smartmedia_t *sm)
{
	sm->page_data_size = 0;
	sm->page_total_size = 0;
	sm->num_pages = 0;
	sm->log2_pages_per_block = 0;
	sm->data_ptr = nullptr;
	sm->data_uid_ptr = nullptr;
	sm->mode = SM_M_INIT;
	sm->pointer_mode = SM_PM_A;
	sm->page_addr = 0;
	sm->byte_addr = 0;
	sm->addr_load_ptr = 0;
	sm->status = 0x40;
	sm->accumulated_status = 0;
	sm->pagereg = nullptr;
	std::memset(sm->id, 0, sizeof(sm->id));
	sm->mp_opcode = 0;
	sm->mode_3065 = 0;
}

void smartmedia_start(running_device *device)
{
	clear_card(get_token(device));
}

// Returns the protocol to idle but keeps the mounted card, its contents and its write-protect bit.
// A status of 0x81 becomes 0xc0.
void smartmedia_reset(running_device *device)
{
	smartmedia_t *sm = get_token(device);
	sm->mode = SM_M_INIT;
	sm->pointer_mode = SM_PM_A;
	sm->status = (sm->status & 0x80) | 0x40;
	sm->accumulated_status = 0;
}

// The geometry is taken as it is; the contents start erased (0xFF).
void setup_card(running_device *image, smartmedia_t *sm, int page_data_size, int page_total_size, int num_pages,
                int log2_pages_per_block)
{
	running_machine *machine = image->machine;
	sm->page_data_size = page_data_size;
	sm->page_total_size = page_total_size;
	sm->num_pages = num_pages;
	sm->log2_pages_per_block = log2_pages_per_block;
	// The product is formed in 64 bits before it is narrowed. Both loaders keep it within 32 bits,
	// the newer one through geometry_usable.
	sm->data_ptr = resource_pool_alloc_array<uint8_t>(machine, uint32_t(uint64_t(page_total_size) * uint32_t(num_pages)),
	                                                  __FILE__, __LINE__);
	std::memset(sm->data_ptr, 0xff, size_t(page_total_size) * size_t(num_pages));
	// Cleared rather than left raw, because a version 0 header brings no unique ID to fill it.
	sm->data_uid_ptr = resource_pool_alloc_array_clear<uint8_t>(machine, UNIQUE_ID_BYTES, __FILE__, __LINE__);
	sm->mode = SM_M_INIT;
	sm->pointer_mode = SM_PM_A;
	sm->page_addr = 0;
	sm->byte_addr = 0;
	sm->addr_load_ptr = 0;
	// Ready, with bit 7 added when the image cannot be written.
	sm->status = 0x40;
	if (!image_is_writable(image))
		sm->status |= 0x80;
	sm->accumulated_status = 0;
	sm->pagereg = resource_pool_alloc_array<uint8_t>(machine, uint32_t(page_total_size), __FILE__, __LINE__);
	std::memset(sm->pagereg, 0xff, size_t(page_total_size));
	sm->mode_3065 = 0;
}

// Header values must describe a card that fits the image core's 32-bit
// reads; what the header says beyond that is taken as it is.
bool geometry_usable(uint32_t page_data_size, uint32_t page_total_size, uint32_t num_pages, uint32_t log2_pages_per_block)
{
	// Refuses zero sizes and a page smaller than its own data area, which would leave the spare
	// area at a negative size.
	if (page_data_size == 0 || page_total_size < page_data_size || page_total_size > 0x10000 || num_pages == 0)
		return false;
	// Keeps 1 << log2_pages_per_block a positive int in the erase command.
	if (log2_pages_per_block > 30)
		return false;
	// The 1 GiB limit also lets read_contents multiply the two sizes as ints without overflow. A
	// card of 131072 pages of 528 bytes needs 69,206,016 bytes and passes.
	return uint64_t(page_total_size) * num_pages <= 0x40000000u;
}

// Clears the card first, so that a load that fails after setup_card does not leave a half-filled
// card mounted. The loaders return its non-zero result as their own.
int refuse(running_device *image, const char *message)
{
	clear_card(get_token(image));
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

// The card's bytes after its header: all of them, or the load is refused.
int read_contents(running_device *image, smartmedia_t *sm)
{
	const uint32_t length = uint32_t(sm->page_total_size * sm->num_pages);
	if (image_file_read(image, sm->data_ptr, length) != length)
		return refuse(image, "the card image is shorter than the card its header describes");
	return 0;
}

// Loads an image with a 1024-byte header and no geometry fields. Only the three ID bytes at the
// start and the 32 bytes at offset 256 are used; the card contents follow the header.
int smartmedia_load_legacy(running_device *image)
{
	smartmedia_t *sm = get_token(image);
	uint8_t header[1024];
	if (image_file_read(image, header, sizeof(header)) < sizeof(header))
		return refuse(image, "not a SmartMedia card image: the header is cut short");
	if (header[0] != 0xec)
		return refuse(image, "not a SmartMedia card image: no maker code ECh");
	const legacy_geometry *geometry = nullptr;
	for (const legacy_geometry &g : legacy_geometries)
		if (g.device_code == header[1])
			geometry = &g;
	if (geometry == nullptr)
		return refuse(image, "unknown SmartMedia device code");

	// The spare area is 1/32 of the data: 512 gives 528 bytes a page, 256 gives 264.
	setup_card(image, sm, geometry->page_data_size, geometry->page_data_size + geometry->page_data_size / 32,
	           geometry->num_pages, 0);
	std::memcpy(sm->id, header, 3);
	sm->mp_opcode = 0;
	// Each group is the same 16 header bytes followed by their complement, so a byte 0x5a at
	// position 0 has 0xa5 at position 16.
	for (int i = 0; i < 8; i++)
	{
		std::memcpy(sm->data_uid_ptr + i * 32, header + 256, 16);
		for (int j = 0; j < 16; j++)
			sm->data_uid_ptr[i * 32 + 16 + j] = uint8_t(header[256 + j] ^ 0xff);
	}
	std::memcpy(sm->data_uid_ptr + 256, header + 256 + 16, 16);
	return read_contents(image, sm);
}

// Tries the newer header first: a version byte of 0 or 1, then four big-endian 32-bit sizes. A
// short read or a higher first byte, such as the legacy maker code 0xec, passes the image to the
// legacy loader.
int smartmedia_load(running_device *image)
{
	smartmedia_t *sm = get_token(image);
	const uint64_t start = image_file_tell(image);
	uint8_t header[17];
	if (image_file_read(image, header, sizeof(header)) != sizeof(header) || header[0] > 1)
	{
		// The legacy loader reads its header from the first byte, so the 17 bytes already taken
		// must be given back.
		image_file_seek(image, int64_t(start), SEEK_SET);
		return smartmedia_load_legacy(image);
	}
	const uint32_t page_data_size = get_be32(&header[1]);
	const uint32_t page_total_size = get_be32(&header[5]);
	const uint32_t num_pages = get_be32(&header[9]);
	const uint32_t log2_pages_per_block = get_be32(&header[13]);
	if (!geometry_usable(page_data_size, page_total_size, num_pages, log2_pages_per_block))
		return refuse(image, "the card geometry in the header is not usable");
	// Must come before the reads below, because it allocates the array the unique ID goes into.
	setup_card(image, sm, int(page_data_size), int(page_total_size), int(num_pages), int(log2_pages_per_block));
	if (header[0] == 0)
	{
		image_file_read(image, sm->id, 2);
		// Version 0 stores two ID bytes, so the third is set here and cannot keep an older value.
		sm->id[2] = 0;
		image_file_read(image, &sm->mp_opcode, 1);
	}
	else
	{
		image_file_read(image, sm->id, 3);
		image_file_read(image, &sm->mp_opcode, 1);
		image_file_read(image, sm->data_uid_ptr, UNIQUE_ID_BYTES);
	}
	// Also catches an image that ends inside the ID fields, since nothing is then left for the
	// contents.
	return read_contents(image, sm);
}

void smartmedia_unload(running_device *image)
{
	clear_card(get_token(image));
}

bool no_card(const smartmedia_t *sm)
{
	return sm->num_pages == 0;
}

// Program or cache program confirm.
void program_confirm(smartmedia_t *sm, bool cache)
{
	// The confirm counts only while the 80 command is still the current mode. A status read in
	// between, for example, cancels the program.
	if (sm->mode != SM_M_PROGRAM)
	{
		logerror_once(sm->said, LOG_PROGRAM_CONFIRM, "smartmedia: illegal page program confirm command\n");
		sm->mode = SM_M_INIT;
		return;
	}
	// Drops ready and the old result bits, keeps write protection, and adds what earlier cache
	// programs left.
	sm->status = uint8_t((sm->status & 0x80) | sm->accumulated_status);
	// a page address beyond the card programs nothing
	if (uint32_t(sm->page_addr) < uint32_t(sm->num_pages))
	{
		// The unsigned test above also turns away a page address whose top byte made the int
		// negative.
		uint8_t *page = sm->data_ptr + size_t(sm->page_addr) * size_t(sm->page_total_size);
		// Programming can clear bits but not set them: 0xf0 in the array and 0x3c in the register
		// leave 0x30. Register bytes that were not written are 0xff and change nothing.
		for (int i = 0; i < sm->page_total_size; i++)
			page[i] &= sm->pagereg[i];
	}
	sm->status |= 0x40;
	sm->accumulated_status = cache ? uint8_t(sm->status & 0x1f) : 0;
	sm->mode = SM_M_INIT;
}

} // anonymous namespace

int smartmedia_present(running_device *device)
{
	return get_token(device)->num_pages != 0;
}

int smartmedia_protected(running_device *device)
{
	return (get_token(device)->status & 0x80) != 0;
}

// Commands that take an address restart the byte count, and those that take a page number zero it
// first, so a host that sends fewer address bytes gets zeros in the upper ones.
void smartmedia_command_w(running_device *device, uint8_t data)
{
	smartmedia_t *sm = get_token(device);
	if (no_card(sm))
		return;

	switch (data)
	{
		case 0xff:
			sm->mode = SM_M_INIT;
			sm->pointer_mode = SM_PM_A;
			sm->status = (sm->status & 0x80) | 0x40;
			sm->accumulated_status = 0;
			sm->mode_3065 = 0;
			break;
		case 0x00:
		case 0x01:
		case 0x50:
			// With 256-byte pages, column 256 is already the spare area, so there is no second
			// half to select.
			if (data == 0x01 && sm->page_data_size != 512)
			{
				logerror_once(sm->said, LOG_UPPER_FIELD,
				              "smartmedia: unsupported upper data field select (256-byte pages)\n");
				sm->mode = SM_M_INIT;
				break;
			}
			sm->mode = SM_M_READ;
			sm->pointer_mode = (data == 0x00) ? SM_PM_A : (data == 0x01) ? SM_PM_B : SM_PM_C;
			sm->page_addr = 0;
			sm->addr_load_ptr = 0;
			break;
		case 0x80:
			sm->mode = SM_M_PROGRAM;
			sm->page_addr = 0;
			sm->addr_load_ptr = 0;
			// Columns the host does not write must stay 0xff, or the confirm would clear their
			// bits in the array.
			std::memset(sm->pagereg, 0xff, size_t(sm->page_total_size));
			break;
		case 0x10:
		case 0x15:
			program_confirm(sm, data == 0x15);
			break;
		case 0x60:
			sm->mode = SM_M_ERASE;
			sm->page_addr = 0;
			sm->addr_load_ptr = 0;
			break;
		case 0xd0:
			if (sm->mode != SM_M_ERASE)
			{
				logerror_once(sm->said, LOG_ERASE_CONFIRM, "smartmedia: illegal block erase confirm command\n");
				sm->mode = SM_M_INIT;
				break;
			}
			{
				sm->status &= 0x80;
				// the block that holds the page, within the card
				const int pages_per_block = 1 << sm->log2_pages_per_block;
				// Rounds down to the first page of the block: with 32 pages per block, page 70
				// gives 64.
				const int first = sm->page_addr & ~(pages_per_block - 1);
				if (first >= 0 && first < sm->num_pages)
				{
					// A last block that runs past the card is cut short: with 100 pages and a
					// first page of 96, four pages are erased.
					const int pages = (pages_per_block < sm->num_pages - first) ? pages_per_block : sm->num_pages - first;
					std::memset(sm->data_ptr + size_t(first) * size_t(sm->page_total_size), 0xff,
					            size_t(pages) * size_t(sm->page_total_size));
				}
				sm->status |= 0x40;
				sm->mode = SM_M_INIT;
				if (sm->pointer_mode == SM_PM_B)
					sm->pointer_mode = SM_PM_A;
			}
			break;
		case 0x70:
			// Replaces a read in progress, so the host needs a new read command before it can
			// fetch data again.
			sm->mode = SM_M_READSTATUS;
			break;
		case 0x90:
			sm->mode = SM_M_READID;
			sm->addr_load_ptr = 0;
			break;
		case 0x30:
			sm->mode = SM_M_30;
			break;
		case 0x65:
			// Accepted only straight after 30. The mode stays SM_M_30, so a read command must
			// still follow before data can be read.
			if (sm->mode != SM_M_30)
			{
				logerror_once(sm->said, LOG_UNSUPPORTED_COMMAND, "smartmedia: unsupported command 0x%02x\n", data);
				sm->mode = SM_M_INIT;
			}
			else
				sm->mode_3065 = 1;
			break;
		default:
			logerror_once(sm->said, LOG_UNSUPPORTED_COMMAND, "smartmedia: unsupported command 0x%02x\n", data);
			sm->mode = SM_M_INIT;
			break;
	}
}

void smartmedia_address_w(running_device *device, uint8_t data)
{
	smartmedia_t *sm = get_token(device);
	if (no_card(sm))
		return;

	switch (sm->mode)
	{
		case SM_M_INIT:
		case SM_M_30:
		case SM_M_READSTATUS:
			logerror_once(sm->said, LOG_ADDRESS_WRITE, "smartmedia: unexpected address port write\n");
			break;
		case SM_M_READ:
		case SM_M_PROGRAM:
			// The first byte is the column, and later ones build the page number.
			if (sm->addr_load_ptr == 0)
			{
				switch (sm->pointer_mode)
				{
					case SM_PM_A:
						sm->byte_addr = data;
						break;
					case SM_PM_B:
						// The second half lasts for one address only: 0x10 gives column 272, and
						// the next address counts from the page start again.
						sm->byte_addr = data + 256;
						sm->pointer_mode = SM_PM_A;
						break;
					case SM_PM_C:
						// Only the low four bits count: 0x05 gives column 517 on a 512-byte page,
						// or 261 in unique-ID mode, inside its last 16 bytes.
						sm->byte_addr = sm->mode_3065 ? (data & 0x0f) + 256 : (data & 0x0f) + sm->page_data_size;
						break;
				}
			}
			else if (sm->addr_load_ptr <= 4)
			{
				// Bytes one to four go in low byte first, so 0x34 then 0x12 gives page 0x1234.
				// Further bytes are counted but ignored.
				const int shift = (sm->addr_load_ptr - 1) * 8;
				sm->page_addr = int((uint32_t(sm->page_addr) & ~(0xffu << shift)) | (uint32_t(data) << shift));
			}
			sm->addr_load_ptr++;
			break;
		case SM_M_ERASE:
			if (sm->addr_load_ptr < 4)
			{
				// An erase address has no column, so its first byte is already the low byte of the
				// page number.
				const int shift = sm->addr_load_ptr * 8;
				sm->page_addr = int((uint32_t(sm->page_addr) & ~(0xffu << shift)) | (uint32_t(data) << shift));
			}
			sm->addr_load_ptr++;
			break;
		case SM_M_READID:
			if (sm->addr_load_ptr == 0)
				sm->byte_addr = data;
			sm->addr_load_ptr++;
			break;
	}
}

uint8_t smartmedia_data_r(running_device *device)
{
	smartmedia_t *sm = get_token(device);
	if (no_card(sm))
		return 0;

	uint8_t reply = 0;
	switch (sm->mode)
	{
		case SM_M_READ:
		{
			// a page address beyond the card (or, in the unique-ID mode,
			// beyond its area) reads as erased flash
			const uint64_t at = uint64_t(uint32_t(sm->byte_addr)) + uint64_t(uint32_t(sm->page_total_size)) * uint32_t(sm->page_addr);
			if (sm->mode_3065)
				reply = (at < uint64_t(UNIQUE_ID_BYTES)) ? sm->data_uid_ptr[at] : 0xff;
			else
				reply = (at < uint64_t(sm->page_total_size) * uint32_t(sm->num_pages)) ? sm->data_ptr[at] : 0xff;
			sm->byte_addr++;
			// Sequential reads run on into the next page, and from the last page to page 0. With
			// the spare area selected they skip the data and continue at the next page's spare
			// bytes.
			if (sm->byte_addr == sm->page_total_size)
			{
				sm->byte_addr = (sm->pointer_mode != SM_PM_C) ? 0 : sm->page_data_size;
				sm->page_addr++;
				if (sm->page_addr == sm->num_pages)
					sm->page_addr = 0;
			}
			break;
		}
		case SM_M_READSTATUS:
			reply = sm->status & 0xc1;
			break;
		case SM_M_READID:
			// Columns past the third ID byte read as 0.
			if (sm->byte_addr < 3)
				reply = sm->id[sm->byte_addr];
			sm->byte_addr++;
			break;
		default:
			logerror_once(sm->said, LOG_DATA_READ, "smartmedia: unexpected data port read\n");
			break;
	}
	return reply;
}

void smartmedia_data_w(running_device *device, uint8_t data)
{
	smartmedia_t *sm = get_token(device);
	if (no_card(sm))
		return;

	if (sm->mode != SM_M_PROGRAM)
	{
		logerror_once(sm->said, LOG_DATA_WRITE, "smartmedia: unexpected data port write\n");
		return;
	}
	if (sm->byte_addr >= 0 && sm->byte_addr < sm->page_total_size)
		sm->pagereg[sm->byte_addr] = data;
	sm->byte_addr++;
	// The register holds a single page, so writing past its end wraps within it and replaces
	// earlier bytes. With the spare area selected, the wrap stays inside the spare bytes.
	if (sm->byte_addr >= sm->page_total_size)
		sm->byte_addr = (sm->pointer_mode != SM_PM_C) ? 0 : sm->page_data_size;
}

void smartmedia_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(smartmedia_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_MEMCARD; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;

		// Functions of different signatures share one field through genf, so a caller has to cast
		// each back to its real type.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(smartmedia_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(smartmedia_reset); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(smartmedia_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(smartmedia_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SmartMedia Flash ROM"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SmartMedia Flash ROM"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/smartmed.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "smc"); break;
	}
}
