// Adam floppy images: 163,840 bytes are a plain dump of 40 tracks of eight
// 512-byte sectors; any other size is not one, with the reason logged.
#include "formats/disktest.h"
#include "testmachine.h"

#include "drux/formats/adam_dsk.h"

namespace {

MCONFIG_START(empty_tokens)
MCONFIG_END

std::vector<uint8_t> adam_image(size_t size)
{
	std::vector<uint8_t> d(size);
	for (size_t i = 0; i < size; i++)
		d[i] = uint8_t(i / 512 * 3 + i % 512);
	return d;
}

TEST(AdamDsk, IdentifiesBySize)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	const floppy_format *adam = format_named(adam_floppy_options, "adam_dsk");
	ASSERT_NE(adam, nullptr);
	EXPECT_EQ(adam, &adam_floppy_options[0]);
	const struct
	{
		size_t size;
		int    vote;
	} rows[] = { { 163840, 100 }, { 163839, 0 }, { 163841, 0 }, { 0, 0 }, { 512, 0 }, { 327680, 0 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		machine.clear_log();
		mem_file file(adam_image(row.size));
		floppy_error err;
		floppy_ptr floppy = open_disk(&file, adam, nullptr, &err, true);
		if (row.vote == 100)
		{
			ASSERT_NE(floppy, nullptr);
			EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 40);
			EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
			// track 5, position 3 is the file's sector 43; sector ids count from 0
			const std::vector<uint8_t> data = read_indexed(floppy.get(), 0, 5, 3, 512);
			EXPECT_EQ(data[0], uint8_t(43 * 3));
			EXPECT_EQ(data[511], uint8_t(43 * 3 + 511));
			EXPECT_EQ(read_sector(floppy.get(), 0, 5, 0, 512)[0], uint8_t(40 * 3));
		}
		else
		{
			EXPECT_EQ(floppy, nullptr);
			EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
			EXPECT_NE(machine.log_text().find("adam_dsk: the image is " + std::to_string(row.size) + " bytes"),
			          std::string::npos)
				<< machine.log_text();
		}
	}
}

} // namespace
