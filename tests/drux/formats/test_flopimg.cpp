// The floppy image container: voting, partial-sector transfers, the track
// cache and read-only protection, over a small recording format.
#include "formats/memio.h"

#include "drux/formats/flopimg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the container with a tiny made-up format whose callbacks write their name and position
// into this shared list. The tests then compare the list with the exact sequence of transfers or
// votes they expect, so order and repetition matter as much as the data. open_rec() empties it
// after opening; a test clears it again before each new sequence it wants to see alone.
std::vector<std::string> calls;

// The default n of -1 leaves the number out, as track calls have none: "read track 0/5" against
// "read 0/3 2".
std::string call(const char *what, int head, int track, int n = -1)
{
	return std::string(what) + " " + std::to_string(head) + "/" + std::to_string(track) +
	       (n >= 0 ? " " + std::to_string(n) : "");
}

// 256-byte sectors 1-9 whose bytes are sector * 16 + position; tracks of
// 64 bytes stored in a mem_file; "seek error" from index 9 on.
floppy_error rec_read_sector(floppy_image *, int head, int track, int sector, void *buffer, size_t length)
{
	calls.push_back(call("read", head, track, sector));
	for (size_t i = 0; i < length; i++)
		static_cast<uint8_t *>(buffer)[i] = uint8_t(sector * 16 + i);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error rec_write_sector(floppy_image *, int head, int track, int sector, const void *, size_t, int)
{
	calls.push_back(call("write", head, track, sector));
	return FLOPPY_ERROR_SUCCESS;
}

// The error outside 1-9 is what stops a transfer that runs on from sector 9. Lookups are not
// recorded, so the expected lists hold real transfers only.
floppy_error rec_sector_length(floppy_image *, int, int, int sector, uint32_t *length)
{
	if (sector < 1 || sector > 9)
		return FLOPPY_ERROR_SEEKERROR;
	*length = 256;
	return FLOPPY_ERROR_SUCCESS;
}

// Indexes 0-8 answer, which is where the count of 9 comes from. Track 99 fails at once, for the
// case of a track with no sectors to count. Callers may pass a null length, and the other outputs
// are left untouched.
floppy_error rec_sector_info(floppy_image *, int, int track, int index, int *, int *, int *, uint32_t *length,
                             unsigned long *)
{
	if (index >= 9 || track == 99)
		return FLOPPY_ERROR_SEEKERROR;
	if (length != nullptr)
		*length = 256;
	return FLOPPY_ERROR_SUCCESS;
}

uint32_t rec_track_size(floppy_image *, int, int)
{
	return 64;
}

// Tracks lie one after another, 64 bytes each, so track 5 starts at 320. The head plays no part
// because the format has only one.
floppy_error rec_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer, size_t length)
{
	calls.push_back(call("read track", head, track));
	floppy_image_read(floppy, buffer, offset + uint64_t(track) * 64, length);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error rec_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer, size_t length)
{
	calls.push_back(call("write track", head, track));
	floppy_image_write(floppy, buffer, offset + uint64_t(track) * 64, length);
	return FLOPPY_ERROR_SUCCESS;
}

int rec_heads(floppy_image *)
{
	return 1;
}

int rec_tracks(floppy_image *)
{
	return 10;
}

floppy_error rec_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	floppy_format_callbacks *cb = floppy_callbacks(floppy);
	cb->read_sector = rec_read_sector;
	cb->write_sector = rec_write_sector;
	cb->get_sector_length = rec_sector_length;
	cb->get_indexed_sector_info = rec_sector_info;
	cb->get_track_size = rec_track_size;
	cb->read_track = rec_read_track;
	cb->write_track = rec_write_track;
	cb->get_heads_per_disk = rec_heads;
	cb->get_tracks_per_disk = rec_tracks;
	return FLOPPY_ERROR_SUCCESS;
}

// Takes the full set of callbacks and removes raw track writing, leaving sector writes in place.
floppy_error readonly_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params)
{
	rec_construct(floppy, format, params);
	floppy_callbacks(floppy)->write_track = nullptr;
	return FLOPPY_ERROR_SUCCESS;
}

// Votes by the format's name: "v<vote>", "err" fails; each vote is recorded.
floppy_error named_identify(floppy_image *, const floppy_format *format, int *vote)
{
	// Recorded before the failure check, so a format that fails still shows up as having been
	// asked.
	calls.push_back(std::string("vote ") + format->name);
	// Returns without setting a vote. For the other names the digits after a leading v are the
	// vote, so "v100" votes 100; names that begin otherwise vote 0.
	if (std::strcmp(format->name, "err") == 0)
		return FLOPPY_ERROR_INTERNAL;
	*vote = format->name[0] == 'v' ? std::atoi(format->name + 1) : 0;
	return FLOPPY_ERROR_SUCCESS;
}

struct floppy_closer
{
	void operator()(floppy_image *floppy) const { floppy_close(floppy); }
};
typedef std::unique_ptr<floppy_image, floppy_closer> floppy_ptr;

floppy_ptr open_rec(mem_file *file, int flags = FLOPPY_FLAGS_READWRITE, bool writable_tracks = true)
{
	// formats are constant data: the image keeps pointing at its own
	static const floppy_format formats[2] = { { "rec", "", "Recording", nullptr, rec_construct, nullptr },
		                                      { "rec", "", "Recording", nullptr, readonly_construct, nullptr } };
	floppy_image *floppy = nullptr;
	EXPECT_EQ(floppy_open(file, &mem_file_procs, nullptr, &formats[writable_tracks ? 0 : 1], flags, &floppy),
	          FLOPPY_ERROR_SUCCESS);
	// Drops whatever opening recorded, so a test sees only its own calls.
	calls.clear();
	return floppy_ptr(floppy);
}

TEST(FlopImg, TheFirstHighestVoteWins)
{
	mem_file file(std::vector<uint8_t>(16));
	const floppy_format formats[] = {
		{ "v0", "", "", named_identify, rec_construct, nullptr },
		{ "v100", "", "", named_identify, rec_construct, nullptr },
		{ "v100", "", "", named_identify, readonly_construct, nullptr },
		{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
	};
	// A value that neither success nor failure produces, so the check below proves the index was
	// written.
	int index = -2;
	EXPECT_EQ(floppy_identify(&file, &mem_file_procs, nullptr, formats, &index), 0);
	EXPECT_EQ(index, 1);

	// without identify a format votes 1
	const floppy_format plain[] = {
		{ "v0", "", "", named_identify, rec_construct, nullptr },
		{ "plain", "", "", nullptr, rec_construct, nullptr },
		{ "v2", "", "", named_identify, rec_construct, nullptr },
		{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
	};
	// The 2 beats the 1 that a format without identify gets; remove it, as the next list does, and
	// that format wins with its 1.
	EXPECT_EQ(floppy_identify(&file, &mem_file_procs, nullptr, plain, &index), 0);
	EXPECT_EQ(index, 2);
	const floppy_format plain_wins[] = { plain[0], plain[1], { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };
	EXPECT_EQ(floppy_identify(&file, &mem_file_procs, nullptr, plain_wins, &index), 0);
	EXPECT_EQ(index, 1);
	// nothing above 0: an invalid image
	EXPECT_EQ(floppy_identify(&file, &mem_file_procs, nullptr, plain_wins + 1 + 1, &index), FLOPPY_ERROR_INVALIDIMAGE);
	// The only candidate votes 0, and the result pointer may be null in this refused open.
	EXPECT_EQ(floppy_open(&file, &mem_file_procs, nullptr, &plain[0], 0, nullptr), FLOPPY_ERROR_INVALIDIMAGE);

	// an identify error ends the vote, whatever came before
	const floppy_format failing[] = {
		{ "v100", "", "", named_identify, rec_construct, nullptr },
		{ "err", "", "", named_identify, rec_construct, nullptr },
		{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
	};
	// A non-null pointer that is never followed: finding null afterwards proves that a failed open
	// clears the result.
	floppy_image *floppy = reinterpret_cast<floppy_image *>(&file);
	EXPECT_EQ(floppy_open_choices(&file, &mem_file_procs, nullptr, failing, 0, &floppy), FLOPPY_ERROR_INTERNAL);
	EXPECT_EQ(floppy, nullptr);
	EXPECT_EQ(floppy_identify(&file, &mem_file_procs, nullptr, failing, &index), FLOPPY_ERROR_INTERNAL);
	// A failed vote resets the index, although v100 had already voted.
	EXPECT_EQ(index, -1);

	// floppy_open lets only its one format vote
	EXPECT_EQ(floppy_open(&file, &mem_file_procs, nullptr, &plain[0], 0, &floppy), FLOPPY_ERROR_INVALIDIMAGE);
}

TEST(FlopImg, TheExtensionChoosesWhichFormatsVote)
{
	// the default list's names and extensions, voting through the recorder
	floppy_format formats[FLOPPY_OPTIONS_DEFAULT_RECORDS + 1];
	// The bound is inclusive so that the closing record is copied too; it has no construct and so
	// gets no identify.
	for (int i = 0; i <= FLOPPY_OPTIONS_DEFAULT_RECORDS; i++)
	{
		formats[i] = floppy_options_default[i];
		if (formats[i].construct != nullptr)
			formats[i].identify = named_identify;
	}
	EXPECT_STREQ(formats[3].name, "cqm");
	mem_file file(std::vector<uint8_t>(16));
	// clang-format off
	const struct { const char *extension; std::vector<std::string> voters; } cases[] = {
		{ "dsk", { "vote cqm", "vote dsk" } },
		{ "D77", { "vote d88" } },
		{ nullptr, { "vote fdi", "vote td0", "vote imd", "vote cqm", "vote dsk", "vote d88" } },
		{ "zip", {} },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		calls.clear();
		int index;
		// None of these names starts with v, so every vote is 0 and the result is an invalid image
		// even where formats were asked.
		EXPECT_EQ(floppy_identify(&file, &mem_file_procs, c.extension, formats, &index), FLOPPY_ERROR_INVALIDIMAGE);
		EXPECT_EQ(calls, c.voters) << (c.extension ? c.extension : "(none)");
	}
}

TEST(FlopImg, PartialSectorsGoThroughATemporaryBuffer)
{
	mem_file file;
	floppy_ptr floppy = open_rec(&file);
	uint8_t buffer[512];
	// Offset 300 is past sector 1's 256 bytes, so only its length is needed and reading starts at
	// byte 44 of sector 2.
	ASSERT_EQ(floppy_read_sector(floppy.get(), 0, 3, 1, 300, buffer, 100), 0);
	EXPECT_EQ(calls, std::vector<std::string>{ "read 0/3 2" });
	EXPECT_EQ(buffer[0], uint8_t(2 * 16 + 44));
	EXPECT_EQ(buffer[99], uint8_t(2 * 16 + 143));

	calls.clear();
	ASSERT_EQ(floppy_read_sector(floppy.get(), 0, 3, 1, 0, buffer, 512), 0);
	EXPECT_EQ(calls, (std::vector<std::string>{ "read 0/3 1", "read 0/3 2" }));

	// a write that covers part of a sector reads it first and writes it whole
	calls.clear();
	// Covers bytes 128-255 of sector 1 and 0-127 of sector 2. Both are partial, so each is read
	// before it is written; otherwise the other halves would be lost.
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 3, 1, 128, buffer, 256, 0), 0);
	EXPECT_EQ(calls, (std::vector<std::string>{ "read 0/3 1", "write 0/3 1", "read 0/3 2", "write 0/3 2" }));

	// running off the end of the track
	EXPECT_EQ(floppy_read_sector(floppy.get(), 0, 3, 9, 0, buffer, 512), FLOPPY_ERROR_SEEKERROR);
	EXPECT_EQ(floppy_read_sector(floppy.get(), 0, 3, 1, 0, buffer, 0), 0);

	// by index: no indexed procedures in this format
	EXPECT_EQ(floppy_read_indexed_sector(floppy.get(), 0, 3, 0, 0, buffer, 16), FLOPPY_ERROR_UNSUPPORTED);

	int count = -1;
	ASSERT_EQ(floppy_get_sector_count(floppy.get(), 0, 3, &count), 0);
	EXPECT_EQ(count, 9);
	EXPECT_EQ(floppy_get_sector_count(floppy.get(), 0, 99, &count), FLOPPY_ERROR_SEEKERROR);
	// The failed count also overwrites the 9 left from the call before.
	EXPECT_EQ(count, 0);
}

TEST(FlopImg, DirtyTracksAreWrittenBack)
{
	mem_file file(std::vector<uint8_t>(640, 0x11));
	floppy_ptr floppy = open_rec(&file);
	void *data;
	size_t length;
	// The 1 asks for the track to be written back later; data points into the cache itself, so
	// changing it changes the cached track.
	ASSERT_EQ(floppy_load_track(floppy.get(), 0, 5, 1, &data, &length), 0);
	ASSERT_EQ(length, 64u);
	std::memset(data, 0x55, length);
	// Asking again without the write flag must not clear it: the track is still written back when
	// track 6 replaces it.
	ASSERT_EQ(floppy_load_track(floppy.get(), 0, 5, 0, &data, &length), 0);   // cached
	EXPECT_EQ(calls, std::vector<std::string>{ "read track 0/5" });
	ASSERT_EQ(floppy_load_track(floppy.get(), 0, 6, 0, &data, &length), 0);
	EXPECT_EQ(calls, (std::vector<std::string>{ "read track 0/5", "write track 0/5", "read track 0/6" }));
	EXPECT_EQ(file.data[5 * 64], 0x55);
	EXPECT_EQ(file.data[6 * 64], 0x11);

	// a clean track is not written; a dirty one is at close
	calls.clear();
	// Track 6 was loaded without the write flag, so replacing it here records no write.
	ASSERT_EQ(floppy_load_track(floppy.get(), 0, 7, 1, &data, &length), 0);
	std::memset(data, 0x77, length);
	// Closes the image while file still exists; the write-back at close needs it.
	floppy.reset();
	EXPECT_EQ(calls, (std::vector<std::string>{ "read track 0/7", "write track 0/7" }));
	EXPECT_EQ(file.data[7 * 64 + 63], 0x77);
}

TEST(FlopImg, ReadOnlyImagesRefuseRawTrackWritesBeforeTouchingTheCache)
{
	mem_file file(std::vector<uint8_t>(640, 0x11));
	floppy_ptr floppy = open_rec(&file, FLOPPY_FLAGS_READONLY);
	void *data;
	size_t length;
	// Loading for writing is accepted on a read-only image; it is the raw writes below that are
	// refused.
	ASSERT_EQ(floppy_load_track(floppy.get(), 0, 2, 1, &data, &length), 0);
	std::memset(data, 0x22, length);
	const uint8_t track[64] = {};
	calls.clear();
	EXPECT_EQ(floppy_write_track(floppy.get(), 0, 4, track, sizeof(track)), FLOPPY_ERROR_READONLY);
	EXPECT_EQ(floppy_write_track_data(floppy.get(), 0, 4, track, sizeof(track)), FLOPPY_ERROR_READONLY);
	EXPECT_TRUE(calls.empty());
	EXPECT_EQ(floppy->loaded_track_status, 3);   // still loaded and dirty
	// The changed track is still only in the cache.
	EXPECT_EQ(file.data[2 * 64], 0x11);

	// a raw read writes the dirty track back and drops the cache
	uint8_t buffer[64];
	ASSERT_EQ(floppy_read_track(floppy.get(), 0, 4, buffer, sizeof(buffer)), 0);
	EXPECT_EQ(calls, (std::vector<std::string>{ "write track 0/2", "read track 0/4" }));
	EXPECT_EQ(floppy->loaded_track_status, 0);

	// without write_track: unsupported comes first, read-only or not
	mem_file other(std::vector<uint8_t>(640));
	floppy_ptr noraw = open_rec(&other, FLOPPY_FLAGS_READONLY, false);
	EXPECT_EQ(floppy_write_track(noraw.get(), 0, 0, track, sizeof(track)), FLOPPY_ERROR_UNSUPPORTED);

	EXPECT_STREQ(floppy_error_text(FLOPPY_ERROR_READONLY), "Attempted to write to read only image");
	EXPECT_STREQ(floppy_error_text(FLOPPY_ERROR_PARAMNOTSPECIFIED), "Required parameter not specified");
	// A code without a text gives null, not a placeholder string.
	EXPECT_EQ(floppy_error_text(floppy_error(10)), nullptr);
}

} // namespace
