// MOS 6560 character drawing: normal and multicolour cells, row ranges and
// the 16 KB wrap of character addresses.
#include "emu/sound/mos6560.h"

#include "emu/mconfig.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

uint8_t video[0x4000];
std::vector<int> addresses;
std::unique_ptr<bitmap_t> screen;

int video_read(running_machine *, int address)
{
	addresses.push_back(address);
	return video[address];
}

void vic_start(running_device *device)
{
	mos6560_state *chip = static_cast<mos6560_state *>(device->token);
	chip->charheight = 8;
	chip->chargenaddr = 0x1000;
	chip->dma_read = video_read;
	screen = std::make_unique<bitmap_t>(32, 16, BITMAP_FORMAT_INDEXED16);
	chip->bitmap = screen.get();
}
void vic_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(mos6560_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(vic_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "6560 cells"); break;
	}
}

MCONFIG_START(mos6560_config)
	MCONFIG_DEVICE_ADD("vic", vic_get_info, 0)
MCONFIG_END

struct mos6560_fixture : chip_test
{
	running_device *vic = nullptr;
	void SetUp() override
	{
		std::memset(video, 0, sizeof(video));
		addresses.clear();
		start(mos6560_config);
		vic = device("vic");
	}
	std::vector<int> row(int y, int x0) const
	{
		std::vector<int> pixels;
		for (int x = x0; x < x0 + 8; x++)
			pixels.push_back(*bitmap_addr16(screen.get(), y, x));
		return pixels;
	}
};

TEST_F(mos6560_fixture, NormalAndMulticolourCells)
{
	const uint16_t two[2] = { 10, 11 };
	video[0x1000 + 3 * 8 + 2] = 0x80;
	video[0x1000 + 3 * 8 + 3] = 0x5a;
	mos6560_draw_character(vic, 2, 3, 3, 4, 8, two);
	EXPECT_EQ(addresses, (std::vector<int>{ 0x101a, 0x101b }));
	EXPECT_EQ(row(6, 8), (std::vector<int>{ 11, 10, 10, 10, 10, 10, 10, 10 }));
	EXPECT_EQ(row(7, 8), (std::vector<int>{ 10, 11, 10, 11, 11, 10, 11, 10 }));
	EXPECT_EQ(row(5, 8), std::vector<int>(8, 0));   // row 1 was not drawn

	const uint16_t four[4] = { 20, 21, 22, 23 };
	video[0x1000 + 5 * 8] = 0x1b;
	mos6560_draw_character_multi(vic, 0, 0, 5, 0, 16, four);
	EXPECT_EQ(row(0, 16), (std::vector<int>{ 20, 20, 21, 21, 22, 22, 23, 23 }));

	// a first row after the last draws nothing
	addresses.clear();
	mos6560_draw_character(vic, 4, 3, 3, 0, 0, two);
	EXPECT_TRUE(addresses.empty());
}

// Character-generator addresses wrap at 16 KB.
TEST_F(mos6560_fixture, AddressesWrap)
{
	mos6560_state *chip = static_cast<mos6560_state *>(vic->token);
	chip->chargenaddr = 0x3ffe;
	const uint16_t two[2] = { 0, 1 };
	video[0x0001] = 0xff;
	mos6560_draw_character(vic, 0, 3, 0, 0, 0, two);
	EXPECT_EQ(addresses, (std::vector<int>{ 0x3ffe, 0x3fff, 0x0000, 0x0001 }));
	EXPECT_EQ(row(3, 0), std::vector<int>(8, 1));
}

} // namespace
