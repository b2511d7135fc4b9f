// c64cart.cpp - C64 cartridges.
#include "drux/machine/c64cart.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"

#include <cctype>
#include <cstring>

// Reads a cartridge image into the "cart" region, then serves it to the machine by copying 8 KB
// blocks into the ROML and ROMH buffers. The load picks the CRT or raw reader by file type, takes
// over the header's EXROM and GAME lines and puts the first blocks in place. Handler installation
// then uses the chip count and type left by the load, so it has to run afterwards. From there on
// the running program switches banks by touching the handler's addresses, and each switch is a
// copy, not a remapping.
c64_cart_chip c64_cart[C64_CART_CHIPS];
uint8_t c64_cart_chip_count = 0;
uint8_t c64_cart_type = 0;

namespace {

// The header's EXROM and GAME lines; 0xFF when the header gave none.
uint8_t header_exrom = 0xff, header_game = 0xff;

// Compares without regard to case. The loop stops at the first end of string, so the final
// comparison is true only if both ended together: "80" against "80x" is false. A null a matches
// nothing, which sends an image without a file type to load_raw.
bool same_text(const char *a, const char *b)
{
	if (a == nullptr)
		return false;
	for (; *a != 0 && *b != 0; a++, b++)
		if (std::tolower(uint8_t(*a)) != std::tolower(uint8_t(*b)))
			return false;
	return *a == *b;
}

uint16_t be16(const uint8_t *p) { return uint16_t((p[0] << 8) | p[1]); }

// Returns 1 so that a loader can report the error and leave in one statement.
int refuse(running_device *image, const char *message)
{
	logerror("c64 cart: %s: %s\n", image_filename(image) ? image_filename(image) : "", message);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

// Fills dst with 8 KB block n of the region, or with 0xFF where the block
// lies past the region.
void copy_block(running_machine *machine, uint8_t *dst, uint32_t offset)
{
	const uint8_t *region = memory_region_base(machine, "cart");
	const uint32_t size = region != nullptr ? memory_region_size(machine, "cart") : 0;
	// The sum is formed in 64 bits so that a large offset can't wrap and pass the test. Without a
	// region, size is 0 and the block becomes 0xFF. A block that lies only partly inside the
	// region is filled with 0xFF as a whole.
	if (uint64_t(offset) + 0x2000 <= size)
		std::memcpy(dst, region + offset, 0x2000);
	else
		std::memset(dst, 0xff, 0x2000);
}

void bank8(running_machine *machine, uint32_t n) { copy_block(machine, c64_roml, n * 0x2000); }

// A 16 KB bank lies in the region as its ROML half followed by its ROMH half: bank 2 takes ROML
// from 0x8000 and ROMH from 0xA000.
void bank16(running_machine *machine, uint32_t n)
{
	copy_block(machine, c64_roml, n * 0x4000);
	copy_block(machine, c64_romh, n * 0x4000 + 0x2000);
}

int load_crt(running_device *image, uint8_t *region, uint32_t region_size, uint64_t length)
{
	// A record with size 0 is free, so the new chips go behind those already in the table.
	int first = 0;
	while (first < C64_CART_CHIPS && c64_cart[first].size != 0)
		first++;
	if (first == C64_CART_CHIPS)
		return refuse(image, "every chip record is in use");

	uint8_t header[0x40];
	if (length < sizeof(header) || image_file_read(image, header, sizeof(header)) != sizeof(header))
		return refuse(image, "the CRT header is cut off");
	if (std::memcmp(header, "C64 CARTRIDGE", 13) != 0)
		return refuse(image, "no \"C64 CARTRIDGE\" signature: not a CRT file");
	// CRT numbers are big-endian: the bytes 00 12 at 0x16 give type 18. The test below changes
	// only the message; an unsupported type is still loaded.
	const uint16_t type = be16(header + 0x16);
	if (type == 16 || type > 21)
		channel_printf_info("Currently unsupported cart type (Type %d)\n", type);
	else
		channel_printf_info("Currently supported cart type (Type %d)\n", type);
	c64_cart_type = uint8_t(type);
	header_exrom = header[0x18];
	header_game = header[0x19];
	logerror("Loading cart %s size:%.4x\n", image_filename(image), unsigned(length));
	logerror("Header info: EXROM %d, GAME %d, Cart Type %d \n", header_exrom, header_game, type);

	int packets = 0;
	// A file of exactly 64 bytes is a header without chips. The do loop reads before it tests, so
	// it must not be entered then.
	if (length > 64)
	{
		// p counts through the file by the packet lengths, and o is the next offset in the region.
		// The data is read sequentially, so p serves only to end the loop: with one packet of
		// 0x2010 bytes in a file of 0x2050, p goes from 0x40 to 0x2050 and the loop stops.
		uint64_t p = 64;
		uint32_t o = 0;
		int record = first;
		do
		{
			// This also bounds the loop when a packet length of 0 keeps p from advancing.
			if (record == C64_CART_CHIPS)
				return refuse(image, "more CHIP packets than chip records");
			uint8_t chip[16];
			if (image_file_read(image, chip, sizeof(chip)) != sizeof(chip))
				return refuse(image, "a CHIP packet header is cut off");
			const uint16_t packet = be16(chip + 6), bank = be16(chip + 10), addr = be16(chip + 12),
			               size = be16(chip + 14);
			logerror("%.4s %.2x %.2x %.4x %.2x %.2x %.4x %.4x:%.4x\n", reinterpret_cast<const char *>(chip), chip[4],
			         chip[5], packet, chip[8], chip[9], bank, addr, size);
			logerror("Loading CHIP data at %.4x size:%.4x\n", addr, size);
			if (uint64_t(o) + size > region_size)
				return refuse(image, "the chips overflow the 512 KB cart region");
			// A chip of size 0 still asks for one byte, so a null result can be taken as a failed
			// allocation.
			uint8_t *buffer = static_cast<uint8_t *>(image_malloc(image, size != 0 ? size : 1));
			if (buffer == nullptr)
				return refuse(image, "out of memory");
			c64_cart[record] = c64_cart_chip{ addr, size, bank, o, buffer };
			if (image_file_read(image, buffer, size) != size)
				return refuse(image, "the CHIP data is cut off");
			std::memcpy(region + o, buffer, size);
			o += size;
			p += packet;
			record++;
			packets++;
		} while (p < length);
	}
	// Records that were in use before this image count as well.
	c64_cart_chip_count = uint8_t(first + packets);
	return 0;
}

int load_raw(running_device *image, const char *filetype, uint8_t *region, uint32_t region_size, uint64_t length)
{
	// The load address goes into the record and the log; the data itself is placed at the start of
	// the region whatever the type.
	uint32_t addr = 0;
	if (same_text(filetype, "80"))
		addr = 0x8000;
	else if (same_text(filetype, "e0"))
		addr = 0xe000;
	else if (same_text(filetype, "f0"))
		addr = 0xf000;
	logerror("loading %s rom at %.4x size:%.4x\n", image_filename(image), addr, unsigned(length));
	if (length > region_size)
		return refuse(image, "the image is larger than the 512 KB cart region");
	const uint32_t size = uint32_t(length);
	uint8_t *buffer = static_cast<uint8_t *>(image_malloc(image, size != 0 ? size : 1));
	if (buffer == nullptr)
		return refuse(image, "out of memory");
	c64_cart[0] = c64_cart_chip{ addr, size, 0, 0, buffer };
	if (image_file_read(image, buffer, size) != size)
		return refuse(image, "short read of the image");
	std::memcpy(region, buffer, size);
	// With a count of 0, c64_cart_install_handlers installs no bank handler for a raw image.
	c64_cart_chip_count = 0;
	return 0;
}

} // anonymous namespace

void c64_cart_start(running_device *image)
{
	// Starting "cart2" leaves the lines alone, so that values from a header read through the other
	// slot survive.
	if (std::strcmp(dynstr_text(&image->tag), "cart2") != 0)
		header_exrom = header_game = 0xff;
}

int c64_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	uint8_t *region = memory_region_base(machine, "cart");
	if (region == nullptr)
		return refuse(image, "this system has no cart region");
	const uint32_t region_size = memory_region_size(machine, "cart");
	const uint64_t length = image_file_length(image);
	const char *filetype = image_filetype(image);

	const int err = same_text(filetype, "crt") ? load_crt(image, region, region_size, length)
	                                           : load_raw(image, filetype, region, region_size, length);
	if (err != 0)
		return err;

	// 0xFF stands for "no header value", so without a header the machine's current lines stay as
	// they are.
	if (header_exrom != 0xff && header_game != 0xff)
	{
		c64_exrom = header_exrom;
		c64_game = header_game;
	}
	std::memset(c64_roml, 0, 0x2000);
	std::memset(c64_romh, 0, 0x2000);
	// Type 18 gets its ROML reads from zaxxon_bank_r, so just ROMH is filled here, with the first
	// of its two banks.
	if (c64_cart_type == 18)
		copy_block(machine, c64_romh, 0x1000);
	else if (c64_game == 0 && c64_exrom != 0 && c64_cart_chip_count == 1)
		copy_block(machine, c64_romh, 0);
	else
	{
		copy_block(machine, c64_roml, 0);
		copy_block(machine, c64_romh, 0x2000);
	}
	return 0;
}

void c64_cart_unload(running_device *)
{
	for (c64_cart_chip &chip : c64_cart)
	{
		// Clearing the size is what frees a record for load_crt.
		chip.addr = 0;
		chip.size = 0;
		chip.chip = nullptr;
	}
}

void c64_cart_install_handlers(running_machine *machine)
{
	if (c64_cart_chip_count == 0)
		return;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	struct write_handler
	{
		uint8_t              type;
		offs_t               start, end;
		space_write8_handler handler;
		const char *         name;
	};
	// These types switch on a write. Types 17 and 18 switch on a read and are installed separately
	// below.
	static const write_handler writes[] = {
		{ 3, 0xdfff, 0xdfff, fc3_bank_w, "fc3_bank_w" },
		{ 5, 0xde00, 0xde00, ocean1_bank_w, "ocean1_bank_w" },
		{ 7, 0xde00, 0xde00, funplay_bank_w, "funplay_bank_w" },
		{ 8, 0xdf00, 0xdf00, supergames_bank_w, "supergames_bank_w" },
		{ 15, 0xde00, 0xdeff, c64gs_bank_w, "c64gs_bank_w" },
		{ 19, 0xde00, 0xde00, domark_bank_w, "domark_bank_w" },
		{ 21, 0xde00, 0xde00, comal80_bank_w, "comal80_bank_w" },
	};
	for (const write_handler &w : writes)
		if (w.type == c64_cart_type)
			memory_install_handler8(space, w.start, w.end, 0, 0, nullptr, nullptr, w.handler, w.name, 0);
	if (c64_cart_type == 17)
		memory_install_handler8(space, 0xde00, 0xdeff, 0, 0, dinamic_bank_r, "dinamic_bank_r", nullptr, nullptr, 0);
	else if (c64_cart_type == 18)
		memory_install_handler8(space, 0x8000, 0x9fff, 0, 0, zaxxon_bank_r, "zaxxon_bank_r", nullptr, nullptr, 0);
}

void fc3_bank_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 6 has to be set for a bank change: 0x42 selects bank 2, while 0x02 is ignored.
	if ((data & 0x40) == 0)
		return;
	const int n = data & 0x3f;
	if (n > 3)
	{
		logerror("Warning: This cart type should have at most 4 banks and the cart looked for bank %d... Something "
		         "strange is going on!\n",
		         n);
		return;
	}
	bank16(space->machine, n);
}

void ocean1_bank_w(address_space *space, offs_t, uint8_t data)
{
	const int n = data & 0x3f;
	// With 64 chips all banks go to ROML. Otherwise 0x90 gives n = 16, which goes to ROMH from
	// offset 0x20000.
	if (c64_cart_chip_count == 64 || n <= 15)
		bank8(space->machine, n);
	else
		copy_block(space->machine, c64_romh, n * 0x2000);   // the upper banks of a 256 KB cartridge answer at 0xA000
}

void funplay_bank_w(address_space *space, offs_t, uint8_t data)
{
	if (data == 0x86)
	{
		logerror("Reserved value written\n");
		return;
	}
	// Bits 3 to 5 give the low three bits of the bank and bit 0 gives its bit 3: 0x09 selects 1 |
	// 8 = bank 9.
	bank8(space->machine, ((data >> 3) & 7) | ((data & 1) << 3));
}

void supergames_bank_w(address_space *space, offs_t, uint8_t data)
{
	// 0x0C raises both lines, which takes the cartridge out of the map; other values pull both low
	// for a 16 KB cartridge.
	c64_game = c64_exrom = data == 0x0c ? 1 : 0;
	bank16(space->machine, data & 3);
}

void c64gs_bank_w(address_space *space, offs_t offset, uint8_t)
{
	// The bank is the low byte of the address and the data is ignored: a write to 0xDE05 selects
	// bank 5. A number above 63 is logged but still copied.
	const int n = offset & 0xff;
	if (n > 63)
		logerror("Warning: This cart type should have at most 64 banks and the cart looked for bank %d... Something "
		         "strange is going on!\n",
		         n);
	bank8(space->machine, n);
}

uint8_t dinamic_bank_r(address_space *space, offs_t offset)
{
	const int n = offset & 0xff;
	if (n > 15)
		logerror("Warning: This cart type should have 16 banks and the cart looked for bank %d... Something strange is "
		         "going on!\n",
		         n);
	// The read is the switch; the program gets 0 as its value.
	bank8(space->machine, n);
	return 0;
}

uint8_t zaxxon_bank_r(address_space *space, offs_t offset)
{
	// The half of ROML being read selects the ROMH bank. A read at 0x8123 copies from 0x1000 and
	// one at 0x9123 from 0x3000, and both return region byte 0x123, as the first 4 KB appear
	// twice.
	copy_block(space->machine, c64_romh, offset < 0x1000 ? 0x1000 : 0x3000);
	const uint8_t *region = memory_region_base(space->machine, "cart");
	return region != nullptr ? region[offset & 0xfff] : 0xff;
}

void domark_bank_w(address_space *space, offs_t, uint8_t data)
{
	c64_game = 1;
	// Bit 7 raises EXROM as well and so switches the cartridge off; ROML keeps its last bank.
	if (data & 0x80)
	{
		c64_exrom = 1;
		return;
	}
	c64_exrom = 0;
	bank8(space->machine, data & 0x7f);
}

void comal80_bank_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 7 must be set and bits 0 and 1 give the 16 KB bank, so 0x82 selects bank 2. Without bit
	// 7 both buffers stay unchanged.
	const int b = data & 0x83;
	if (b & 0x80)
		bank16(space->machine, b & 3);
	else
		logerror("Warning: we are writing an invalid bank value %d\n", b);
}
