// amstrad_cpr.cpp - CPC Plus and GX4000 cartridge images.
#include "drux/formats/amstrad_cpr.h"

#include "drux/drivers/amstrad.h"
#include "drux/image.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Copies a cartridge image into the maincpu region in 16 KB pages. amstrad_plus_cart_load gets the
// bytes, from a software-list entry's rom region or by reading the whole file, and
// amstrad_cpr_load_data picks the path: a file starting with RIFF goes to load_riff, which places
// each page by its chunk's number, other data to load_raw, which takes the pages in order. A
// failure is logged and returned as 1, which amstrad_plus_cart_load turns into an image error.
uint32_t le32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

int load_riff(const uint8_t *data, size_t length, uint8_t *dest, size_t dest_size)
{
	if (length < 12)
	{
		logerror("CPR: the file ends inside the RIFF header (%u bytes)\n", unsigned(length));
		return 1;
	}
	if (std::memcmp(data + 8, "AMS!", 4) != 0)
	{
		logerror("CPR: not an Amstrad CPC cartridge image\n");
		return 1;
	}
	const uint32_t riff = le32(data + 4);
	// The form type counts towards the length; a value below 4 would make the subtraction further
	// down wrap around to a huge count.
	if (riff < 4)
	{
		logerror("CPR: RIFF length %u is shorter than the form type\n", unsigned(riff));
		return 1;
	}
	// Added in 64 bits, so a length near 0xFFFFFFFF cannot wrap and pass the test.
	if (uint64_t(riff) + 8 > length)
	{
		logerror("CPR: RIFF length %u runs past the end of the %u-byte file\n", unsigned(riff), unsigned(length));
		return 1;
	}
	uint32_t remaining = riff - 4;
	logerror("CPR: Data to read: %i bytes\n", int(remaining));
	size_t pos = 12;
	// pos + remaining stays equal to riff + 8, which is within length, so testing against
	// remaining is enough to keep reads inside data.
	while (remaining != 0)
	{
		if (remaining < 8)
		{
			logerror("CPR: chunk header at offset %u runs past the RIFF data\n", unsigned(pos));
			return 1;
		}
		const uint8_t *id = data + pos;
		const uint32_t n = le32(data + pos + 4);
		remaining -= 8;
		pos += 8;
		if (n > remaining)
		{
			logerror("CPR: chunk '%.4s' of %u bytes runs past the RIFF data\n", reinterpret_cast<const char *>(id),
			         unsigned(n));
			return 1;
		}
		if (id[0] == 'c' && id[1] == 'b')
		{
			const int block = (id[2] - '0') * 10 + (id[3] - '0');
			logerror("CPR: Loading chunk into RAM block %i ['%.4s']\n", block, reinterpret_cast<const char *>(id));
			const bool digits = id[2] >= '0' && id[2] <= '9' && id[3] >= '0' && id[3] <= '9';
			// Both characters must be digits, as others could still add up to a number in range:
			// "0:" would give 10. "cb12" goes to 12 x 0x4000 = 0x30000, and page 31 needs a dest
			// of 0x80000 bytes.
			if (digits && block < 32 && size_t(block + 1) * CPR_PAGE_SIZE <= dest_size)
			{
				uint8_t *page = dest + size_t(block) * CPR_PAGE_SIZE;
				const uint32_t copy = n < CPR_PAGE_SIZE ? n : CPR_PAGE_SIZE;
				// A chunk shorter than a page leaves the rest zero rather than what the region
				// held before; a longer one is cut to 16 KB.
				std::memset(page, 0, CPR_PAGE_SIZE);
				std::memcpy(page, data + pos, copy);
				logerror("CPR: Loaded %i-byte chunk into RAM block %i\n", int(copy), block);
			}
			else
				logerror("CPR: block %.2s is not a cartridge page, skipping %u bytes\n",
				         reinterpret_cast<const char *>(id + 2), unsigned(n));
		}
		else
			logerror("CPR: Unknown chunk '%.4s', skipping %i bytes\n", reinterpret_cast<const char *>(id), int(n));
		// Moves on by the chunk's full length, also when it was cut or skipped.
		remaining -= n;
		pos += n;
	}
	return 0;
}

int load_raw(const uint8_t *data, size_t length, uint8_t *dest, size_t dest_size)
{
	logerror("IMG: raw CPC+ cartridge file\n");
	if (length == 0)
	{
		logerror("BIN: the cartridge file is empty\n");
		return 1;
	}
	// Rounded down to whole pages, so a copy below never runs past dest.
	const size_t room = dest_size - dest_size % CPR_PAGE_SIZE;
	for (size_t offset = 0; offset < length; offset += CPR_PAGE_SIZE)
	{
		if (offset >= room)
		{
			logerror("BIN: the file's %u bytes from block %i on are more than the %u-byte cartridge space holds\n",
			         unsigned(length - offset), int(offset / CPR_PAGE_SIZE), unsigned(room));
			return 1;
		}
		if (length - offset < CPR_PAGE_SIZE)
		{
			logerror("BIN: block %i loaded is smaller than 16kB in size\n", int(offset / CPR_PAGE_SIZE));
			return 1;
		}
		std::memcpy(dest + offset, data + offset, CPR_PAGE_SIZE);
	}
	return 0;
}

} // namespace

int amstrad_cpr_load_data(const uint8_t *data, size_t length, bool from_list, uint8_t *dest, size_t dest_size)
{
	logerror("IMG: loading CPC+ cartridge file\n");
	if (length >= 4 && std::memcmp(data, "RIFF", 4) == 0)
	{
		if (from_list)
		{
			logerror("Gamelist cart in RIFF format\n");
			return 1;
		}
		return load_riff(data, length, dest, dest_size);
	}
	return load_raw(data, length, dest, dest_size);
}

int amstrad_plus_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	uint8_t *dest = memory_region_base(machine, "maincpu");
	const size_t dest_size = memory_region_size(machine, "maincpu");
	const auto refused = [image](const char *why) {
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
		return 1;
	};
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *rom = image_software_region_base(image, "rom");
		const uint32_t length = image_software_region_length(image, "rom");
		// A missing rom region is passed as length 0, which load_raw refuses as empty before it
		// touches the pointer.
		if (amstrad_cpr_load_data(rom, rom != nullptr ? length : 0, true, dest, dest_size) != 0)
			return refused("not a cartridge the system can load");
		return 0;
	}
	std::vector<uint8_t> file;
	const uint64_t length = image_file_length(image);
	try
	{
		file.resize(size_t(length));
	}
	catch (const std::bad_alloc &)
	{
		logerror("IMG: failed to read from cart image\n");
		return refused("out of memory");
	}
	image_file_seek(image, 0, SEEK_SET);
	// An empty file skips the read and is refused by load_raw instead.
	if (!file.empty() && image_file_read(image, file.data(), uint32_t(file.size())) != file.size())
	{
		logerror("IMG: failed to read from cart image\n");
		return refused("failed to read from cart image");
	}
	if (amstrad_cpr_load_data(file.data(), file.size(), false, dest, dest_size) != 0)
		return refused("not a cartridge the system can load");
	return 0;
}
