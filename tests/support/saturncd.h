// saturncd.h - data sectors and an ISO-9660 volume for the Saturn CD block
// tests: raw mode-1 and mode-2 frames, and files of 100 and 2,048 bytes and
// a subdirectory by genisoimage.
#pragma once

#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

// The raw frame of a mode-1 sector: sync, header, user data and a tail of
// our own where EDC and ECC would be, so that every length shows its bytes.
inline void raw_sector(const uint8_t *user, uint32_t lba, uint8_t *out)
{
	std::memset(out, 0, 2352);
	std::memset(out + 1, 0xFF, 10);
	const uint32_t fad = lba + 150;
	auto bcd = [](uint32_t v) { return uint8_t(((v / 10) << 4) | (v % 10)); };
	out[12] = bcd(fad / 4500);
	out[13] = bcd(fad / 75 % 60);
	out[14] = bcd(fad % 75);
	out[15] = 1;
	std::memcpy(out + 16, user, 2048);
	for (int i = 2064; i < 2352; i++)
		out[i] = uint8_t(lba * 3 + uint32_t(i));
}

// A raw mode-2 sector: its subheader (twice) and data bytes of its own.
inline void mode2_sector(uint32_t lba, uint8_t fnum, uint8_t submode, uint8_t *out)
{
	uint8_t user[2048] = {};
	raw_sector(user, lba, out);
	out[15] = 2;
	const uint8_t sub[4] = { fnum, 0, submode, 0 };
	std::memcpy(out + 16, sub, 4);
	std::memcpy(out + 20, sub, 4);
	for (int i = 24; i < 2352; i++)
		out[i] = uint8_t(lba * 5 + uint32_t(i));
}

// A volume: whole 2048-byte sectors.
struct volume
{
	std::string bytes;
	uint32_t sectors() const { return uint32_t(bytes.size() / 2048); }
	const uint8_t *sector(uint32_t lba) const { return reinterpret_cast<const uint8_t *>(bytes.data()) + size_t(lba) * 2048; }
};

// The bytes of our volume's files.
inline std::string f100_bytes()
{
	std::string f(100, '\0');
	for (size_t i = 0; i < f.size(); i++)
		f[i] = char('a' + i % 26);
	return f;
}
inline std::string f2048_bytes()
{
	std::string f(2048, '\0');
	for (size_t i = 0; i < f.size(); i++)
		f[i] = char(i * 7 + 1);
	return f;
}
constexpr const char *INNER_TXT = "inside the subdirectory\n";

// F100.BIN, F2048.BIN and SUB/INNER.TXT, by genisoimage.
inline const volume &our_iso()
{
	static volume v;
	if (!v.bytes.empty())
		return v;
	temp_dir dir;
	EXPECT_TRUE(dir.write("src/F100.BIN", f100_bytes()));
	EXPECT_TRUE(dir.write("src/F2048.BIN", f2048_bytes()));
	EXPECT_TRUE(dir.write("src/SUB/INNER.TXT", INNER_TXT));
	int status = 0;
	const std::string out = outside_tool_output("genisoimage -quiet -V SATCDB -o '" + (dir / "data.iso") + "' '" + (dir / "src") + "' 2>&1", &status);
	EXPECT_EQ(status, 0) << "genisoimage: " << out;
	v.bytes = dir.read("data.iso");
	EXPECT_EQ(v.bytes.size() % 2048, 0u);
	return v;
}
