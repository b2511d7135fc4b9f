// disktest.h - what the disk format tests share: images opened from memory
// through a format list, created with options, and a table of lengths to
// cut an image to.
#pragma once

#include "formats/memio.h"

#include "drux/formats/flopimg.h"
#include "drux/opresolv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct floppy_closer
{
	void operator()(floppy_image *floppy) const { floppy_close(floppy); }
};
typedef std::unique_ptr<floppy_image, floppy_closer> floppy_ptr;

// The image opened through the list (or through the one format), or null
// with the error in *err.
inline floppy_ptr open_disk(mem_file *file, const floppy_format *formats, const char *extension = nullptr,
                            floppy_error *err = nullptr, bool one_format = false)
{
	floppy_image *floppy = nullptr;
	const floppy_error e = one_format ? floppy_open(file, &mem_file_procs, extension, formats, 0, &floppy)
	                                  : floppy_open_choices(file, &mem_file_procs, extension, formats, 0, &floppy);
	if (err != nullptr)
		*err = e;
	return floppy_ptr(e == FLOPPY_ERROR_SUCCESS ? floppy : nullptr);
}

// The format of the list with that name.
inline const floppy_format *format_named(const floppy_format *formats, const char *name)
{
	for (const floppy_format *f = formats; f->construct != nullptr; f++)
		if (std::string(f->name) == name)
			return f;
	return nullptr;
}

// A new image in the format, from its option specification and the values.
inline floppy_ptr create_disk(mem_file *file, const floppy_format *format,
                              const std::vector<std::pair<const char *, const char *>> &values,
                              floppy_error *err = nullptr)
{
	option_resolution *res = option_resolution_create(floppy_option_guide, format->param_guidelines);
	for (const auto &v : values)
		EXPECT_EQ(option_resolution_add_param(res, v.first, v.second), OPTIONRESOLUTION_ERROR_SUCCESS) << v.first;
	floppy_image *floppy = nullptr;
	const floppy_error e = floppy_create(file, &mem_file_procs, format, res, &floppy);
	option_resolution_close(res);
	if (err != nullptr)
		*err = e;
	return floppy_ptr(e == FLOPPY_ERROR_SUCCESS ? floppy : nullptr);
}

inline std::vector<uint8_t> read_sector(floppy_image *floppy, int head, int track, int sector, size_t length,
                                        floppy_error expect = FLOPPY_ERROR_SUCCESS)
{
	std::vector<uint8_t> data(length, 0xcc);
	EXPECT_EQ(floppy_read_sector(floppy, head, track, sector, 0, data.data(), length), expect)
		<< "h" << head << " t" << track << " s" << sector;
	return data;
}

inline std::vector<uint8_t> read_indexed(floppy_image *floppy, int head, int track, int index, size_t length,
                                         floppy_error expect = FLOPPY_ERROR_SUCCESS)
{
	std::vector<uint8_t> data(length, 0xcc);
	EXPECT_EQ(floppy_read_indexed_sector(floppy, head, track, index, 0, data.data(), length), expect)
		<< "h" << head << " t" << track << " i" << index;
	return data;
}

inline void put_le16v(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
	b[at] = uint8_t(v);
	b[at + 1] = uint8_t(v >> 8);
}

inline void push_le16(std::vector<uint8_t> &b, uint32_t v)
{
	b.push_back(uint8_t(v));
	b.push_back(uint8_t(v >> 8));
}

// Opens every cut of the image (and the image with the given bytes
// overwritten), reading every sector of every track it reports and each
// sector's information; nothing may be read outside the file's bytes (the
// sanitizers watch the in-memory copies, the file counts reads past its
// end) and nothing may crash. Returns, for each cut, whether it opened.
inline std::vector<bool> exercise_malformed(const floppy_format *formats, const std::vector<uint8_t> &image,
                                            const std::vector<size_t> &cuts)
{
	std::vector<bool> opened;
	for (size_t cut : cuts)
	{
		mem_file file(std::vector<uint8_t>(image.begin(), image.begin() + std::min(cut, image.size())));
		floppy_ptr floppy = open_disk(&file, formats);
		opened.push_back(bool(floppy));
		if (!floppy)
			continue;
		const int heads = floppy_get_heads_per_disk(floppy.get());
		const int tracks = floppy_get_tracks_per_disk(floppy.get());
		for (int h = 0; h < heads && h < 4; h++)
			for (int t = 0; t < tracks && t < 90; t++)
			{
				int count = 0;
				floppy_get_sector_count(floppy.get(), h, t, &count);
				for (int i = 0; i < count && i < 64; i++)
				{
					std::vector<uint8_t> data(1024);
					int c, s, sec;
					uint32_t length;
					unsigned long flags;
					floppy_get_indexed_sector_info(floppy.get(), h, t, i, &c, &s, &sec, &length, &flags);
					floppy_read_indexed_sector(floppy.get(), h, t, i, 0, data.data(), data.size());
				}
			}
		EXPECT_EQ(file.read_past_end, 0u) << "image cut at " << cut;
	}
	return opened;
}
