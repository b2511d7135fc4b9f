// Image file procedures: reads past the end give the filler, writes past the
// end fill the gap first; the same over a C file and over memory.
#include "formats/memio.h"

#include "drux/formats/ioprocs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::vector<uint8_t> bytes(size_t n, uint8_t first = 0)
{
	std::vector<uint8_t> v(n);
	for (size_t i = 0; i < n; i++)
		v[i] = uint8_t(first + i);
	return v;
}

TEST(IoProcs, ReadsPastTheEndGiveTheFiller)
{
	mem_file f(bytes(100, 1));
	image_io io = { &mem_file_procs, &f, 0xe5 };
	f.pos = 7;

	uint8_t buffer[16];
	io_generic_read(&io, buffer, 100, sizeof(buffer));
	EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 16), std::vector<uint8_t>(16, 0xe5));
	EXPECT_EQ(f.pos, 7u);   // nothing was sought or read
	EXPECT_EQ(f.reads, 0u);

	io_generic_read(&io, buffer, 96, sizeof(buffer));
	std::vector<uint8_t> expected = { 97, 98, 99, 100 };
	expected.resize(16, 0xe5);
	EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 16), expected);
}

TEST(IoProcs, WritesPastTheEndFillTheGap)
{
	mem_file f(bytes(50));
	image_io io = { &mem_file_procs, &f, 0x00 };
	const std::vector<uint8_t> data = bytes(10, 0xa0);

	io.filler = 0x5a;
	io_generic_write(&io, data.data(), 50 + 3000, data.size());
	ASSERT_EQ(f.data.size(), 50u + 3010u);
	EXPECT_EQ(std::vector<uint8_t>(f.data.begin() + 50, f.data.begin() + 3050), std::vector<uint8_t>(3000, 0x5a));
	EXPECT_EQ(std::vector<uint8_t>(f.data.begin() + 3050, f.data.end()), data);

	// a write of nothing still extends the file up to its offset
	io_generic_write(&io, nullptr, 4000, 0);
	EXPECT_EQ(f.data.size(), 4000u);

	// inside the file: overwritten in place
	io_generic_write(&io, data.data(), 10, 4);
	EXPECT_EQ(f.data.size(), 4000u);
	EXPECT_EQ(f.data[9], 9);
	EXPECT_EQ(f.data[10], 0xa0);
	EXPECT_EQ(f.data[13], 0xa3);
	EXPECT_EQ(f.data[14], 14);

	io_generic_write_filler(&io, 0x77, 3990, 1300);
	EXPECT_EQ(f.data.size(), 5290u);
	EXPECT_EQ(std::vector<uint8_t>(f.data.begin() + 3990, f.data.end()), std::vector<uint8_t>(1300, 0x77));
}

TEST(IoProcs, StdioFilesWorkTheSame)
{
	FILE *file = std::tmpfile();
	ASSERT_NE(file, nullptr);
	image_io io = { &stdio_ioprocs, file, 0xff };
	const std::vector<uint8_t> data = bytes(8, 1);
	io_generic_write(&io, data.data(), 4, data.size());
	EXPECT_EQ(io_generic_size(&io), 12u);
	uint8_t buffer[16];
	io_generic_read(&io, buffer, 0, sizeof(buffer));
	const std::vector<uint8_t> expected = { 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4, 5, 6, 7, 8, 0xff, 0xff, 0xff, 0xff };
	EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 16), expected);
	io_generic_close(&io);   // closes the file
}

} // namespace
