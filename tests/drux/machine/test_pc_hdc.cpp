// The XT fixed-disk adapter on hard-disk images made in the test: command
// blocks through the data port, reads by the image's own geometry, sense
// after errors, reset, interrupt, DMA request, the 16- and 32-bit forms,
// and the refusals of transfers that do not fit the buffer or the image.
#include "mediatest.h"

#include "drux/devices/harddriv.h"
#include "drux/machine/pc_hdc.h"
#include "emu/machine/i8237.h"
#include "emu/mconfig.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<int, int>> irq_calls;   // line, state
void hdc_irq(running_machine *, int irq, int state) { irq_calls.push_back({ irq, state }); }

const i8237_interface dma_intf = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }, { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

MCONFIG_START(hdc_tokens)
	MCONFIG_DEVICE_ADD("dma8237", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(dma_intf)
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_HARDDISK_ADD("harddisk2")
	MCONFIG_HARDDISK_ADD("harddisk3")
	MCONFIG_HARDDISK_ADD("harddisk4")
MCONFIG_END

// The bytes of image sector n.
uint8_t pattern(uint32_t lba, int i)
{
	return i == 0 ? uint8_t(lba) : i == 1 ? uint8_t(lba >> 8) : uint8_t(lba * 7 + i);
}

std::vector<uint8_t> sectors(std::initializer_list<uint32_t> lbas)
{
	std::vector<uint8_t> v;
	for (uint32_t lba : lbas)
		for (int i = 0; i < 512; i++)
			v.push_back(pattern(lba, i));
	return v;
}

struct disk_shape
{
	int cylinders, heads, sectors, sectorbytes;
	uint64_t logical_sectors;   // 0: the geometry's
};

class PcHdc : public ::testing::Test
{
protected:
	void SetUp() override
	{
		irq_calls.clear();
		m.start();
		image_init(m);
		pc_hdc_init(m, hdc_irq);
		m.reset();
		pc_hdc_set_dma8237(m.device("dma8237"));
		space.machine = m;
	}
	void TearDown() override { image_unload_all(m); }

	// An image of the shape with the given sectors written in their pattern.
	void make_disk(const char *name, const disk_shape &shape, std::initializer_list<uint32_t> written)
	{
		const std::string path = env.path(name);
		const uint64_t count = shape.logical_sectors != 0
		                           ? shape.logical_sectors
		                           : uint64_t(shape.cylinders) * shape.heads * shape.sectors;
		ASSERT_EQ(chd_create(path.c_str(), count * shape.sectorbytes, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
		chd_file *chd = nullptr;
		ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
		char text[64];
		std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, shape.cylinders, shape.heads, shape.sectors,
		              shape.sectorbytes);
		ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
		harddisk_file *hd = harddisk_open(chd);
		ASSERT_NE(hd, nullptr);
		std::vector<uint8_t> sector(size_t(shape.sectorbytes));
		for (uint32_t lba : written)
		{
			for (int i = 0; i < shape.sectorbytes; i++)
				sector[size_t(i)] = pattern(lba, i);
			ASSERT_EQ(harddisk_write_sector(hd, lba, sector.data()), 1u);
		}
		harddisk_close(hd);
		chd_close(chd);
	}
	void mount(const char *tag, const char *file)
	{
		ASSERT_EQ(image_load_existing(m.device(tag), file), 0) << image_error(m.device(tag));
	}

	uint8_t in(int ctrl, offs_t offset) { return ctrl ? pc_HDC2_r(&space, offset) : pc_HDC1_r(&space, offset); }
	void out(int ctrl, offs_t offset, uint8_t data)
	{
		if (ctrl)
			pc_HDC2_w(&space, offset, data);
		else
			pc_HDC1_w(&space, offset, data);
	}
	void run_ms(int n) { m.run_until(attotime_add(m.now(), attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000)))); }
	// Every byte the controller offers.
	std::vector<uint8_t> results(int ctrl)
	{
		std::vector<uint8_t> got;
		while ((in(ctrl, 1) & 0x02) && got.size() < 0x9000)
			got.push_back(in(ctrl, 0));
		return got;
	}
	// The command's bytes, 2 ms, then every byte it answers with.
	std::vector<uint8_t> command(int ctrl, std::vector<uint8_t> bytes)
	{
		for (uint8_t b : bytes)
			out(ctrl, 0, b);
		run_ms(2);
		return results(ctrl);
	}
	static std::vector<uint8_t> block(uint8_t code, uint8_t b1, uint8_t b2 = 0, uint8_t b3 = 0, uint8_t b4 = 0)
	{
		return { code, b1, b2, b3, b4, 0 };
	}
	bool dreq3() { return (i8237_r(m.device("dma8237"), 8) & 0x80) != 0; }

	media_env     env;
	test_machine  m{ hdc_tokens };
	address_space space{};
};

// 274 cylinders, 6 heads, 4 sectors: track (c, h) starts at (c x 6 + h) x 4.
const disk_shape xt_shape = { 274, 6, 4, 512, 0 };

TEST_F(PcHdc, ReadsByTheImageGeometryOnAcrossTrackAndCylinderEnds)
{
	make_disk("d.chd", xt_shape, { 6551, 6552, 14, 15, 16, 17 });
	mount("harddisk2", "d.chd");
	mount("harddisk3", "d.chd");
	static const struct
	{
		int ctrl;
		uint8_t b1, b2, b3, count;
		std::initializer_list<uint32_t> lbas;
		uint8_t completion;
	} cases[] = {
		// drive 1 of controller 0 ("harddisk2"): head 5, sector 3, cylinder 0x110, then cylinder 0x111 head 0
		{ 0, 0x25, 0x43, 0x10, 2, { 6551, 6552 }, 0x20 },
		// head 3 of cylinder 0, its last sector, then head 4 sector 0
		{ 0, 0x23, 0x03, 0x00, 2, { 15, 16 }, 0x20 },
		{ 0, 0x23, 0x02, 0x00, 3, { 14, 15, 16 }, 0x20 },
		// drive 0 of controller 1 ("harddisk3")
		{ 1, 0x04, 0x00, 0x00, 2, { 16, 17 }, 0x00 },
	};
	for (const auto &c : cases)
	{
		std::vector<uint8_t> want = sectors(c.lbas);
		want.push_back(c.completion);
		EXPECT_EQ(command(c.ctrl, block(0x08, c.b1, c.b2, c.b3, c.count)), want) << int(c.b1) << " " << int(c.b2);
		EXPECT_EQ(in(c.ctrl, 1) & 0x06, 0x04) << "all read";
	}
	// the position moved on: request sense shows where the last read ended
	EXPECT_EQ(command(1, block(0x03, 0x00)), (std::vector<uint8_t>{ 0x80, 0x04, 0x02, 0x00, 0x00 }));
}

TEST_F(PcHdc, RequestSenseAfterAFailedTestReady)
{
	for (int ctrl = 0; ctrl < 2; ctrl++)
		for (int d = 0; d < 2; d++)
		{
			const uint8_t drive = uint8_t(d << 5);
			EXPECT_EQ(command(ctrl, block(0x00, drive)), std::vector<uint8_t>{ uint8_t(drive | 0x02) });
			EXPECT_EQ(command(ctrl, block(0x03, drive)),
			          (std::vector<uint8_t>{ 0x04, drive, 0x00, 0x00, drive }))
			    << ctrl << d;
		}
	// a format command on an empty slot appends its sense and position
	EXPECT_EQ(command(0, block(0x04, 0x22, 0x41, 0x07)),
	          (std::vector<uint8_t>{ 0x22, 0x84, 0x22, 0x41, 0x07 }));
	// an unsupported code answers at once
	out(0, 0, 0x55);
	EXPECT_EQ(results(0), std::vector<uint8_t>{ 0x22 });
}

TEST_F(PcHdc, ResetSelectSwitchesAndControl)
{
	make_disk("d.chd", xt_shape, { 6551 });
	mount("harddisk1", "d.chd");
	command(0, block(0x01, 0x05, 0x43, 0x10));   // recalibrate to a position
	out(0, 1, 0);
	EXPECT_EQ(in(0, 1), 5);
	EXPECT_EQ(command(0, block(0x03, 0x00)), (std::vector<uint8_t>{ 0x80, 0x00, 0x00, 0x00, 0x00 }))
	    << "the reset cleared the first slot's position";
	out(0, 2, 0);
	EXPECT_EQ(in(0, 1) & 0x28, 0x08);
	EXPECT_EQ(in(0, 2), 0xff);
	EXPECT_EQ(in(0, 3), 0xff);
	EXPECT_EQ(in(0, 4), 0xff);
	EXPECT_EQ(in(0, 0), 0xff) << "nothing to read";

	// the interrupt (line 5 with the switches at FF) only while enabled
	irq_calls.clear();
	command(0, block(0x00, 0x00));
	EXPECT_TRUE(irq_calls.empty());
	out(0, 3, 0x02);
	command(0, block(0x00, 0x00));
	EXPECT_EQ(irq_calls, (std::vector<std::pair<int, int>>{ { 5, 1 } }));
	out(0, 3, 0x00);
	EXPECT_EQ(irq_calls.back(), std::make_pair(5, 0));

	// drive characteristics and the ECC length they set
	EXPECT_EQ(command(0, { 0x0c, 0, 0, 0, 0, 0, 0x01, 0x32, 0x04, 0x01, 0x33, 0x01, 0x33, 0x05 }),
	          std::vector<uint8_t>{ 0x00 });
	EXPECT_EQ(command(0, block(0x0d, 0x00)), (std::vector<uint8_t>{ 0x05, 0x00 }));
}

TEST_F(PcHdc, DmaReadRequestsChannel3UntilTheLastByte)
{
	make_disk("d.chd", xt_shape, { 6551, 6552 });
	mount("harddisk2", "d.chd");
	out(0, 3, 0x01);
	EXPECT_EQ(command(0, block(0x08, 0x25, 0x43, 0x10, 2)), std::vector<uint8_t>{ 0x20 }) << "complete at once";
	EXPECT_TRUE(dreq3());
	std::vector<uint8_t> got;
	while (dreq3() && got.size() < 2000)
		got.push_back(pc_hdc_dma_r(m));
	EXPECT_EQ(got, sectors({ 6551, 6552 }));

	// a write by DMA lands in the image
	EXPECT_EQ(command(0, block(0x0a, 0x20, 0x00, 0x00, 1)), std::vector<uint8_t>{ 0x20 });
	for (int i = 0; i < 512; i++)
		pc_hdc_dma_w(m, uint8_t(i ^ 0xa5));
	std::vector<uint8_t> sector(512);
	ASSERT_EQ(harddisk_read_sector(pc_hdc_file(m, 1), 0, sector.data()), 1u);
	EXPECT_EQ(sector[0], 0xa5);
	EXPECT_EQ(sector[511], uint8_t(511 ^ 0xa5));
	EXPECT_EQ(pc_hdc_file(m, 0), nullptr);
}

TEST_F(PcHdc, WideFormsSplitIntoByteLanes)
{
	make_disk("d.chd", xt_shape, { 6551 });
	mount("harddisk2", "d.chd");
	for (uint8_t b : block(0x08, 0x25, 0x43, 0x10, 1))
		pc16le_HDC1_w(&space, 0, b, 0x00ff);
	run_ms(2);
	EXPECT_EQ(pc16le_HDC1_r(&space, 0, 0xff00), uint16_t(in(0, 1) << 8)) << "the data lane is not read";
	const uint16_t word = pc16le_HDC1_r(&space, 0, 0xffff);
	EXPECT_EQ(word & 0xff, pattern(6551, 0));
	EXPECT_EQ(word >> 8, in(0, 1));
	EXPECT_EQ(pc16le_HDC1_r(&space, 1, 0xffff), 0xffff) << "switches and offset 3";
	const uint32_t dword = pc32le_HDC1_r(&space, 0, 0xffffffff);
	EXPECT_EQ(dword & 0xff, pattern(6551, 1));
	EXPECT_EQ(dword >> 16, 0xffffu);
	pc32le_HDC1_w(&space, 0, 0x0000, 0x0000ff00);   // offset 1: reset
	EXPECT_EQ(in(0, 1), 5);
}

// Transfers the buffer or the image cannot hold end with the error
// completion and never touch memory outside either.
TEST_F(PcHdc, RefusesTransfersBeyondTheBufferOrTheImage)
{
	make_disk("d.chd", xt_shape, {});
	make_disk("beyond.chd", { 100, 4, 17, 512, 40 }, {});     // geometry past the image's 40 sectors
	make_disk("small.chd", { 10, 2, 8, 256, 0 }, {});
	make_disk("large.chd", { 10, 2, 8, 1024, 0 }, {});
	mount("harddisk1", "d.chd");
	static const struct
	{
		const char *image;   // for "harddisk2"; null: empty
		uint8_t control, code, b1, b2, b3, count;
		std::vector<uint8_t> answer, sense;
	} cases[] = {
		// port-mode reads and writes larger than the buffer
		{ nullptr, 0, 0x08, 0x00, 0x00, 0x00, 68, { 0x02 }, { 0x80, 0x00, 0x00, 0x00 } },
		{ nullptr, 0, 0x0a, 0x00, 0x00, 0x00, 69, { 0x02, 0x80, 0x00, 0x00, 0x00 }, { 0x80, 0x00, 0x00, 0x00 } },
		// geometry past the end of the image, by port and by DMA
		{ "beyond.chd", 0, 0x08, 0x20, 0x00, 50, 1, { 0x22 }, { 0x84, 0x20, 0x00, 50 } },
		{ "beyond.chd", 1, 0x08, 0x20, 0x02, 50, 1, { 0x22 }, { 0x84, 0x20, 0x02, 50 } },
		{ "beyond.chd", 0, 0x08, 0x20, 0x00, 0, 41, { 0x22 }, { 0x84, 0x20, 0x00, 0 } },
		{ "beyond.chd", 1, 0x0a, 0x23, 0x00, 0, 1, { 0x22, 0x84, 0x23, 0x00, 0x00 }, { 0x84, 0x23, 0x00, 0x00 } },
		// sectors that are not 512 bytes
		{ "small.chd", 0, 0x08, 0x20, 0x00, 0, 1, { 0x22 }, { 0x84, 0x20, 0x00, 0x00 } },
		{ "large.chd", 1, 0x08, 0x20, 0x00, 0, 1, { 0x22 }, { 0x84, 0x20, 0x00, 0x00 } },
		{ "large.chd", 0, 0x0a, 0x20, 0x00, 0, 1, { 0x22, 0x84, 0x20, 0x00, 0x00 }, { 0x84, 0x20, 0x00, 0x00 } },
	};
	for (const auto &c : cases)
	{
		image_unload(m.device("harddisk2"));
		if (c.image != nullptr)
			mount("harddisk2", c.image);
		out(0, 3, c.control);
		EXPECT_EQ(command(0, block(c.code, c.b1, c.b2, c.b3, c.count)), c.answer) << c.image << " " << int(c.count);
		EXPECT_FALSE(dreq3());
		std::vector<uint8_t> sense = c.sense;
		sense.push_back(c.b1 & 0x20);
		EXPECT_EQ(command(0, block(0x03, c.b1 & 0x20)), sense) << c.image << " " << int(c.count);
	}
	// the largest port read that fits
	out(0, 3, 0);
	EXPECT_EQ(command(0, block(0x08, 0x00, 0x00, 0x00, 67)).size(), 67u * 512 + 1);

	// bytes after an unsupported code start no transfer and stay in the buffer
	out(0, 0, 0xff);
	for (int i = 0; i < 0x10000; i++)
		out(0, 0, 0xfe);
	EXPECT_EQ(results(0), std::vector<uint8_t>{ 0x22 });
}

} // namespace
