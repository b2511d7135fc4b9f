// nc.cpp - the NC's memory cards: the image held in memory while mounted,
// written back to its file at unload.
#include "drux/drivers/nc.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "lib/util/corefile.h"

#include <new>

// Keeps a memory card image in a buffer of the machine's state from mount to unload. A load checks
// the length, derives a block mask from it, pads the buffer with FF and reads the image in, then
// refreshes the memory windows. The unload writes back the image's own bytes without the padding,
// empties the state and refreshes the windows again.
uint8_t nc_card_mask_for_size(uint64_t size)
{
	// 0x8000 bytes fail the first two tests and give 7, so nc_card_load makes room for eight 16 KB
	// blocks, 0x20000 bytes.
	if (size <= 0x3fff) return 1;
	if (size <= 0x7fff) return 3;
	if (size <= 0xffff) return 7;
	if (size <= 0x1ffff) return 15;
	if (size <= 0x3ffff) return 31;
	return 63;
}

void nc_card_start(running_device *)
{
	nc_state *s = nc_get_state();
	s->card_present = false;
	// Swapping with a temporary gives the storage back, where clear() would keep the capacity.
	std::vector<uint8_t>().swap(s->card);
	s->card_size = 0;
}

int nc_card_load(running_device *image)
{
	nc_state *s = nc_get_state();
	const uint64_t length = image_file_length(image);
	if (length > 0 && image_check_length(image, NC_CARD_SMALLEST, UINT64_MAX) != 0)
		return 1;
	if (length == 0 || length > 0x7fffffff)
	{
		logerror("nc card: %s image\n", length == 0 ? "empty" : "oversized");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, length == 0 ? "The file is empty" : "The card image is over 2 GB");
		return 1;
	}
	const uint8_t mask = nc_card_mask_for_size(length);
	// the windows reach (mask + 1) blocks: what the image does not fill reads FF
	const uint64_t span = std::max<uint64_t>(length, uint64_t(mask + 1) * 0x4000);
	try
	{
		s->card.assign(span, 0xff);
	}
	catch (const std::bad_alloc &)
	{
		logerror("nc card: no memory for the image\n");
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	if (image_file_read(image, s->card.data(), uint32_t(length)) != length)
	{
		logerror("nc card: short read of the image\n");
		std::vector<uint8_t>().swap(s->card);
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	// The true length, not the padded span, so that the unload writes a file of the size that was
	// read.
	s->card_size = uint32_t(length);
	logerror("File loaded!\r\n");
	s->card_mask = mask;
	logerror("Mask: %02x\n", s->card_mask);
	s->card_present = true;
	// Last, because assign may have moved the buffer that earlier windows pointed into.
	nc_refresh_memory_windows(image->machine);
	return 0;
}

void nc_card_unload(running_device *image)
{
	nc_state *s = nc_get_state();
	if (!s->card.empty() && s->card_size != 0)
	{
		logerror("attempting card save\n");
		// the old file stays when any write fails
		corefile *file = nullptr;
		file_error err = corefile_open(image_filename(image), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file);
		if (err == FILERR_NONE)
		{
			corefile_write(file, s->card.data(), s->card_size);
			err = corefile_commit(file);
		}
		if (err == FILERR_NONE)
			logerror("write succeeded!\r\n");
		else
		{
			logerror("card save failed: %s unchanged\n", image_filename(image));
			image_message(image, "card not saved");
		}
	}
	std::vector<uint8_t>().swap(s->card);
	s->card_size = 0;
	s->card_present = false;
	nc_refresh_memory_windows(image->machine);
}
