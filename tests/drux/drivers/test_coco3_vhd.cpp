// The CoCo 3 virtual hard disk: its registers at FF80-FF85 driven over the
// bus with the stand-in ROM idling, reads and writes through the MMU, the
// file growing with zeros, and the bad inputs (no image, an unknown
// command, a short last sector, a buffer on ROM).
#include "coco3rom.h"
#include "systest.h"

#include "drux/devices/druxram.h"
#include "drux/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct vhd_machine
{
	explicit vhd_machine(const std::string *image)
	{
		how.roms = { { "coco3.rom", coco3rom::rom() } };
		if (image != nullptr)
			how.media.push_back({ "harddisk", "disk.vhd", *image });
		m.reset(new sys_machine("coco3", how));
		for (int i = 0; i < 10 && sys_peek(*m, coco3rom::kPhase) != 1; i++)
			m->run_frames(1);
		ram = druxram_get_ptr(machine_find_device(*m, RAM_DEFAULT_TAG));
	}
	// a command on sector lsn with the buffer at CPU address buffer; the status
	uint8_t command(uint8_t cmd, uint32_t lsn, uint16_t buffer)
	{
		sys_poke(*m, 0xff80, uint8_t(lsn >> 16));
		sys_poke(*m, 0xff81, uint8_t(lsn >> 8));
		sys_poke(*m, 0xff82, uint8_t(lsn));
		sys_poke(*m, 0xff84, uint8_t(buffer >> 8));
		sys_poke(*m, 0xff85, uint8_t(buffer));
		sys_poke(*m, 0xff83, cmd);
		return sys_peek(*m, 0xff83);
	}
	std::string file() { return m->scratch().read("disk.vhd"); }

	sys_setup how;
	std::unique_ptr<sys_machine> m;
	uint8_t *ram = nullptr;
};

std::string sectors(size_t length)
{
	std::string s(length, '\0');
	for (size_t i = 0; i < length; i++)
		s[i] = char((i / 256 * 16 + i) ^ 0x3c);
	return s;
}

TEST(Coco3Vhd, NoImage)
{
	vhd_machine v(nullptr);
	EXPECT_EQ(sys_peek(*v.m, 0xff83), 2);
	EXPECT_EQ(v.command(0, 0, 0x4000), 2);
	EXPECT_EQ(v.command(1, 0, 0x4000), 2);
	EXPECT_EQ(v.command(3, 0, 0x4000), 2);
}

TEST(Coco3Vhd, ReadsThroughTheMmu)
{
	const std::string image = sectors(3 * 256);
	vhd_machine v(&image);
	EXPECT_EQ(sys_peek(*v.m, 0xff83), 0xff);
	for (offs_t r : { 0xff80, 0xff81, 0xff82, 0xff84, 0xff85 })
		EXPECT_EQ(sys_peek(*v.m, r), 0) << r;
	// MMU off: 0x4000 is block 0x3A, RAM 0x74000 on 512 KB
	EXPECT_EQ(v.command(0, 2, 0x4000), 0);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(v.ram) + 0x74000, 256), image.substr(512, 256));
	// with the MMU on, page 2 on block 5
	sys_poke(*v.m, 0xffa2, 0x05);
	sys_poke(*v.m, 0xff90, 0x40);
	EXPECT_EQ(v.command(0, 1, 0x4080), 0);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(v.ram) + 0xa080, 256), image.substr(256, 256));
	EXPECT_EQ(sys_peek(*v.m, 0x4080), uint8_t(image[256]));
}

TEST(Coco3Vhd, ShortAndMissingSectorsReadAsZeros)
{
	const struct
	{
		size_t length;
		uint32_t lsn;
		size_t present;   // bytes of the sector in the file
	} rows[] = { { 512, 5, 0 }, { 512, 2, 0 }, { 300, 1, 44 }, { 0, 0, 0 }, { 256, 0x10000, 0 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.length);
		const std::string image = sectors(row.length);
		vhd_machine v(&image);
		std::memset(v.ram + 0x74000, 0xee, 256);
		EXPECT_EQ(v.command(0, row.lsn, 0x4000), 0);
		std::string want = row.present ? image.substr(size_t(row.lsn) * 256, row.present) : "";
		want.resize(256, '\0');
		EXPECT_EQ(std::string(reinterpret_cast<char *>(v.ram) + 0x74000, 256), want);
		EXPECT_EQ(v.file(), image);
	}
}

TEST(Coco3Vhd, WritesGrowTheFileWithZeros)
{
	const std::string empty;
	vhd_machine v(&empty);
	for (int i = 0; i < 256; i++)
		v.ram[0x74000 + i] = uint8_t(i ^ 0xa5);
	EXPECT_EQ(v.command(1, 10, 0x4000), 0);
	const std::string file = v.file();
	ASSERT_EQ(file.size(), 2816u);
	EXPECT_EQ(file.substr(0, 2560), std::string(2560, '\0'));
	EXPECT_EQ(file.substr(2560), std::string(reinterpret_cast<char *>(v.ram) + 0x74000, 256));
	// a sector inside the file is rewritten in place
	v.ram[0x74000] = 0x11;
	EXPECT_EQ(v.command(1, 3, 0x4000), 0);
	EXPECT_EQ(v.file().size(), 2816u);
	EXPECT_EQ(v.file()[768], '\x11');
	// command 2 moves nothing, others are unknown
	EXPECT_EQ(v.command(2, 0, 0x4000), 0);
	EXPECT_EQ(v.command(3, 0, 0x4000), 0xfe);
	EXPECT_EQ(v.command(0x80, 0, 0x4000), 0xfe);
	EXPECT_EQ(v.file().size(), 2816u);
}

TEST(Coco3Vhd, BufferOnRomIsRefused)
{
	const std::string image = sectors(512);
	vhd_machine v(&image);
	const std::vector<uint8_t> ram_before(v.ram, v.ram + 0x80000);
	const uint8_t *rom = memory_region_base(*v.m, "maincpu");
	const std::vector<uint8_t> rom_before(rom, rom + 0x8000);
	// after reset 0x8000 and 0xC000 show ROM pieces
	EXPECT_EQ(v.command(0, 1, 0x8000), 0xfe);
	EXPECT_EQ(v.command(0, 1, 0xc010), 0xfe);
	EXPECT_EQ(v.command(1, 4, 0x9f80), 0xfe);
	EXPECT_EQ(std::vector<uint8_t>(v.ram, v.ram + 0x80000), ram_before);
	EXPECT_EQ(std::vector<uint8_t>(rom, rom + 0x8000), rom_before);
	EXPECT_EQ(v.file(), image);
	// with the ROM off the same address is RAM (block 0x3C)
	sys_poke(*v.m, 0xffdf, 0);
	EXPECT_EQ(v.command(0, 1, 0x8000), 0);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(v.ram) + 0x78000, 256), image.substr(256, 256));
}

} // namespace
