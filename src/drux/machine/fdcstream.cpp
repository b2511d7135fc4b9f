// fdcstream.cpp - sectors from a formatting byte stream.
#include "fdcstream.h"

#include "drux/devices/flopdrv.h"

// Walks the stream once with one pending sector: an ID mark sets its number and size, a data mark
// writes it and clears it. Data bytes are jumped over, so none passes for a mark, and a field
// running past the end is not written.
int floppy_drive_write_sector_stream(running_device *img, int side, const uint8_t *stream, size_t length)
{
	floppy_image *floppy = img != nullptr ? floppy_drive_get_flopimg(img) : nullptr;
	if (floppy == nullptr)
		return 0;
	const int track = floppy_drive_get_current_track(img);
	int written = 0;
	int sector = -1;
	size_t size = 0;
	for (size_t i = 0; i < length; i++)
	{
		const uint8_t b = stream[i];
		if (b == 0xfe && i + 4 < length)
		{
			sector = stream[i + 3];
			size = size_t(128) << (stream[i + 4] & 3);
			i += 4;
		}
		else if ((b == 0xfb || b == 0xf8) && sector >= 0 && i + size < length)
		{
			if (floppy_write_sector(floppy, side, track, sector, 0, &stream[i + 1], size, b == 0xf8) == FLOPPY_ERROR_SUCCESS)
				written++;
			i += size;
			sector = -1;
		}
	}
	return written;
}
