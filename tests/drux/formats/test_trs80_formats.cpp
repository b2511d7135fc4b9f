// TRS-80 media: JV1 images by size (others fall to DMK), their sectors and
// the directory track's deleted-data mark, a created image's size; "cas"
// tapes cell by cell, and tapes refused when empty or too long.
#include "formats/disktest.h"
#include "tapeload.h"
#include "testmachine.h"

#include "drux/formats/trs80_cas.h"
#include "drux/formats/trs80_dsk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// No devices are configured: the tests below boot this machine with its log captured and use
// nothing else of it.
MCONFIG_START(empty_tokens)
MCONFIG_END

std::vector<uint8_t> jv1_image(size_t size)
{
	std::vector<uint8_t> d(size);
	// Byte k of sector n holds n * 7 + k modulo 256, so neighbouring sectors differ at the same
	// offset and a read from the wrong sector shows up.
	for (size_t i = 0; i < size; i++)
		d[i] = uint8_t(i / 256 * 7 + i % 256);
	return d;
}

TEST(Trs80Jv1, IdentifiesWholeTracksAndFallsToDmk)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	const floppy_format *jv1 = format_named(trs80_jv1_floppy_options, "trs80_jv1");
	ASSERT_EQ(jv1, &trs80_jv1_floppy_options[0]);
	EXPECT_STREQ(trs80_jv1_floppy_options[1].name, "trs80_dmk");
	// Ten sectors of 256 bytes make a track of 2560, so 89600 is 35 tracks. One byte either way,
	// no tracks at all, or 256 tracks must be refused, while 255 is the largest count accepted.
	const struct { size_t size; int vote; } rows[] = {
		{ 89600, 100 }, { 89601, 0 }, { 89599, 0 }, { 2560, 100 }, { 0, 0 }, { 255 * 2560, 100 }, { 256 * 2560, 0 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.size);
		mem_file file(jv1_image(r.size));
		floppy_error err;
		floppy_ptr floppy = open_disk(&file, jv1, nullptr, &err, true);
		EXPECT_EQ(floppy != nullptr, r.vote == 100);
		if (floppy)
		{
			EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), int(r.size / 2560));
		}
	}
}

TEST(Trs80Jv1, SectorsFromZeroAndTheDirectoryMark)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	mem_file file(jv1_image(89600));
	floppy_ptr floppy = open_disk(&file, trs80_jv1_floppy_options);
	ASSERT_NE(floppy, nullptr);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	// track 3, sector 4 is the file's sector 34
	EXPECT_EQ(read_sector(floppy.get(), 0, 3, 4, 256)[1], uint8_t(34 * 7 + 1));
	for (int track : { 16, 17, 18 })
	{
		// Index 0 asks for the first sector of the track; its number must come back as 0, not 1.
		// Tracks 16 and 18 are the plain neighbours that show the deleted mark is confined to 17.
		int c, h, s;
		uint32_t length;
		unsigned long flags = 0;
		ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, track, 0, &c, &h, &s, &length, &flags),
		          FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(s, 0);
		EXPECT_EQ(length, 256u);
		EXPECT_EQ((flags & ID_FLAG_DELETED_DATA) != 0, track == 17) << track;
	}
}

TEST(Trs80Jv1, CreatesTheTracksAsked)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	mem_file file(std::vector<uint8_t>{});
	floppy_ptr floppy = create_disk(&file, &trs80_jv1_floppy_options[0], { { "tracks", "40" } });
	ASSERT_NE(floppy, nullptr);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 40);
}

TEST(Trs80Jv1, OtherImagesFallToDmk)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	// The inner scope releases the created disk before made.data is read and copied into a second
	// file.
	mem_file made(std::vector<uint8_t>{});
	{
		floppy_ptr dmk = create_disk(&made, format_named(trs80_jv1_floppy_options, "trs80_dmk"), { { "heads", "2" } });
		ASSERT_NE(dmk, nullptr);
	}
	// A size that is no multiple of 2560 rules JV1 out, so the open below can succeed only through
	// the DMK entry.
	ASSERT_NE(made.data.size() % 2560, 0u);
	mem_file file(made.data);
	floppy_ptr floppy = open_disk(&file, trs80_jv1_floppy_options);
	ASSERT_NE(floppy, nullptr);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);   // JV1 has one side
}

TEST(Trs80Jv1, MalformedImagesAreReadSafely)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	// The lengths sit at the edges: nothing, one byte, a byte short of a sector, either side of
	// one track, and either side of the last byte.
	exercise_malformed(trs80_jv1_floppy_options, jv1_image(89600), { 0, 1, 255, 2559, 2561, 89599, 89600 });
}

class Trs80CasTest : public tape_log_test
{
};

std::vector<int16_t> cell(bool one)
{
	// A bit lasts 90 samples: silence up to 32, high for 33-38, low for 39-44, then silence again.
	// A 1 adds a second such pulse at 78-89; a 0 leaves that half silent.
	std::vector<int16_t> w(90, 0);
	for (int i = 33; i < 39; i++)
		w[size_t(i)] = 32767;
	for (int i = 39; i < 45; i++)
		w[size_t(i)] = -32768;
	if (one)
	{
		for (int i = 78; i < 84; i++)
			w[size_t(i)] = 32767;
		for (int i = 84; i < 90; i++)
			w[size_t(i)] = -32768;
	}
	return w;
}

TEST_F(Trs80CasTest, ByteCellsMostSignificantBitFirst)
{
	// 0x80 is what settles the bit order, since 0x5a reads the same from either end. Two bytes of
	// eight 90-sample cells give the 1440 samples expected.
	tape_load tape({ 0x80, 0x5a }, trs80_cassette_formats, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	cassette_info info;
	cassette_get_info(tape.cas, &info);
	EXPECT_EQ(info.sample_frequency, 44100u);
	const std::vector<int16_t> got = tape.samples();
	ASSERT_EQ(got.size(), 1440u);
	std::vector<int16_t> want;
	for (uint8_t byte : { 0x80, 0x5a })
		for (int bit = 7; bit >= 0; bit--)
		{
			const std::vector<int16_t> c = cell((byte >> bit) & 1);
			want.insert(want.end(), c.begin(), c.end());
		}
	EXPECT_EQ(got, want);
}

TEST_F(Trs80CasTest, EmptyAndOverlongTapesAreRefused)
{
	expect_refused("empty", {}, trs80_cassette_formats, "cas", "trs80_cas: the tape is empty");
	// one byte more than 720-sample cells can count
	const size_t too_many = size_t(INT32_MAX / TRS80_CAS_SAMPLES_PER_BYTE) + 1;
	// INT32_MAX / 720 is 2,982,616, so this tape has 2,982,617 bytes and would need 2,147,484,240
	// samples, just above INT32_MAX.
	expect_refused("overlong", std::vector<uint8_t>(too_many, 0x55), trs80_cassette_formats, "cas",
	               "do not fit a tape");
}

} // namespace
