// chdread - sequential read speed of a zlib-compressed hunk-data disk image,
// next to plain zlib inflate of the same compressed hunks in the same run.
//
// usage: bench_chdread [megabytes] [image path]

#include "lib/util/chd.h"
#include "lib/util/corefile.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Must divide 1 MB evenly, since main turns megabytes into hunks by integer division: 256 hunks
// per megabyte, so the default 64 gives 16384.
constexpr uint32_t HUNKBYTES = 4096;

double seconds_since(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Disk-like data: runs of text, zero sectors and some noise.
void fill_hunk(std::vector<uint8_t> &hunk, uint32_t index, std::mt19937 &rng)
{
	static const char words[] = "the quick brown fox jumps over the lazy dog 0123456789 ";
	// The index picks the kind of data, so each group of four hunks has one of zeros with at most
	// 64 random bytes, two of jittered text, and one of text with every fourth byte random. The
	// mix makes some hunks shrink far more than others.
	switch (index % 4)
	{
		case 0:
			std::memset(hunk.data(), 0, hunk.size());
			for (size_t i = 0; i < 64; i++)
				hunk[rng() % hunk.size()] = uint8_t(rng());
			break;
		// The modulus is sizeof(words) - 1, which is 55, so the terminating NUL never gets into
		// the data.
		case 3:
			for (size_t i = 0; i < hunk.size(); i++)
				hunk[i] = (i % 4 == 0) ? uint8_t(rng()) : uint8_t(words[(i + index) % (sizeof(words) - 1)]);
			break;
		default:
			for (size_t i = 0; i < hunk.size(); i++)
				hunk[i] = uint8_t(words[(i * 7 + index + rng() % 2) % (sizeof(words) - 1)]);
			break;
	}
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const uint32_t megabytes = (argc > 1) ? uint32_t(std::atoi(argv[1])) : 64;
	const std::string path = (argc > 2) ? argv[2] : "/tmp/drux_bench_chdread.chd";
	const uint32_t hunks = megabytes * (1024 * 1024 / HUNKBYTES);
	// A non-numeric argument also ends here, because atoi returns 0 for it.
	if (hunks == 0)
	{
		std::fprintf(stderr, "usage: %s [megabytes] [image path]\n", argv[0]);
		return 1;
	}

	// build the image
	chd_error err = chd_create(path.c_str(), uint64_t(hunks) * HUNKBYTES, HUNKBYTES, CHDCOMPRESSION_ZLIB, nullptr);
	chd_file *chd = nullptr;
	if (err == CHDERR_NONE)
		err = chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd);
	if (err == CHDERR_NONE)
		err = chd_compress_begin(chd);
	std::vector<uint8_t> hunk(HUNKBYTES);
	// The fixed seed gives the same hunks on every run, so runs of equal size compress the same
	// data.
	std::mt19937 rng(1);
	for (uint32_t i = 0; i < hunks && err == CHDERR_NONE; i++)
	{
		fill_hunk(hunk, i, rng);
		err = chd_compress_hunk(chd, hunk.data(), nullptr);
	}
	if (err == CHDERR_NONE)
		err = chd_compress_finish(chd, 1);
	chd_close(chd);
	chd = nullptr;
	if (err != CHDERR_NONE)
	{
		std::fprintf(stderr, "creating %s: %s\n", path.c_str(), chd_error_string(err));
		std::remove(path.c_str());
		return 1;
	}

	// sequential read through the image layer
	err = chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &chd);
	if (err != CHDERR_NONE)
	{
		std::fprintf(stderr, "opening %s: %s\n", path.c_str(), chd_error_string(err));
		std::remove(path.c_str());
		return 1;
	}
	// Both timed passes add one byte per hunk to this sum, and it is printed at the end, so the
	// decoded data has a visible use.
	uint32_t checksum = 0;
	auto start = std::chrono::steady_clock::now();
	for (uint32_t i = 0; i < hunks && err == CHDERR_NONE; i++)
	{
		err = chd_read(chd, i, hunk.data());
		checksum += hunk[i % HUNKBYTES];
	}
	const double chdtime = seconds_since(start);

	// the same compressed hunks, inflated straight from memory
	std::vector<uint8_t> file;
	{
		// The whole file goes into memory before the second clock starts, which keeps file reads
		// out of the inflate time. If the open fails, the vector stays empty and the size test
		// below catches it.
		FILE *f = std::fopen(path.c_str(), "rb");
		if (f != nullptr)
		{
			uint8_t buf[65536];
			size_t n;
			while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
				file.insert(file.end(), buf, buf + n);
			std::fclose(f);
		}
	}
	chd_close(chd);
	std::remove(path.c_str());
	// The hunk map starts at byte 108 with 16 bytes per hunk, so 16384 hunks need at least 262252
	// bytes before the entries can be indexed.
	if (err != CHDERR_NONE || file.size() < 108 + uint64_t(hunks) * 16)
	{
		std::fprintf(stderr, "reading: %s\n", chd_error_string(err));
		return 1;
	}

	z_stream z = {};
	// Negative window bits select raw deflate, with no zlib header or trailing checksum around
	// each hunk.
	inflateInit2(&z, -MAX_WBITS);
	uint64_t compressed = 0;
	uint32_t inflated = 0;
	start = std::chrono::steady_clock::now();
	for (uint32_t i = 0; i < hunks; i++)
	{
		const uint8_t *entry = &file[108 + 16 * size_t(i)];
		uint64_t offset = 0;
		// The offset is big-endian in bytes 0 to 7 of the entry.
		for (int b = 0; b < 8; b++)
			offset = (offset << 8) | entry[b];
		// The length has 24 bits: bytes 12 and 13 are the low 16, high byte first, and byte 14 is
		// the top 8. For example 0x0a, 0xbc, 0x00 gives 2748.
		const uint32_t length = (uint32_t(entry[12]) << 8) | entry[13] | (uint32_t(entry[14]) << 16);
		// Entries of this type are copied as they are and do not count as inflated.
		if ((entry[15] & 0x0f) == 2)
		{
			std::memcpy(hunk.data(), &file[offset], HUNKBYTES);
		}
		else
		{
			// Each hunk is a deflate stream of its own, so the state is reset but its memory is
			// reused.
			inflateReset(&z);
			z.next_in = &file[offset];
			z.avail_in = length;
			z.next_out = hunk.data();
			z.avail_out = HUNKBYTES;
			inflate(&z, Z_FINISH);
			inflated++;
		}
		compressed += length;
		checksum += hunk[i % HUNKBYTES];
	}
	const double zlibtime = seconds_since(start);
	inflateEnd(&z);

	// Both rates divide the uncompressed size by their time, so the two figures compare directly.
	const double mb = double(hunks) * HUNKBYTES / (1024.0 * 1024.0);
	std::printf("image: %u hunks of %u bytes, %.1f MB logical, %.1f MB stored (%u inflated)\n",
			hunks, HUNKBYTES, mb, double(compressed) / (1024.0 * 1024.0), inflated);
	std::printf("chd_read sequential: %8.1f MB/s\n", mb / chdtime);
	std::printf("zlib inflate only:   %8.1f MB/s\n", mb / zlibtime);
	std::printf("(checksum %08x)\n", checksum);
	return 0;
}
