// The WD33C93 as a host program drives it: its registers through the
// address and data ports, select-and-transfer of blocks from a hard disk
// (ID 1) and a CD-ROM (ID 4) made in the test, by DMA and polled; and bad
// media: odd sector sizes, a disk file that is no image, an empty drive.
#include "cdimage.h"
#include "mediatest.h"
#include "scsidisk.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/harddriv.h"
#include "drux/machine/wd33c93.h"
#include "emu/mconfig.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds disk and CD images with known contents, attaches them to a machine and checks what the
// chip's registers, interrupt line and DMA calls give back. boot() must come first in a test: it
// replaces any earlier machine, loads the media and then starts the chip with this bus table.
// transfer() sends a command and returns the chip's own status; the target's status byte is read
// separately from register 0x0f. Data then moves through dma_in(), wd33c93_write_data() or the
// data register. Interrupt edges collect in the global irqs, which boot() clears.
const scsiconfig_table bus_table = { 2, { { 1, "harddisk1", SCSI_DEVICE_HARDDISK }, { 4, "cdrom", SCSI_DEVICE_CDROM } } };
std::vector<int> irqs;
void irq_cb(running_machine *, int state) { irqs.push_back(state); }
const WD33C93interface intf = { &bus_table, irq_cb };

MCONFIG_START(wd_config)
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_CDROM_ADD("cdrom")
MCONFIG_END

constexpr int CD_BLOCKS = 6;
uint8_t cd_pattern(uint32_t lba, int i) { return uint8_t(lba * 7 + i * 5 + 1); }

// Two port accesses: port 0 picks the register, port 1 reads it. Both have side effects, as the
// address may move on and reading 0x17 drops the interrupt.
uint8_t rd(uint8_t reg)
{
	wd33c93_w(nullptr, 0, reg);
	return wd33c93_r(nullptr, 1);
}
void wr(uint8_t reg, uint8_t v)
{
	wd33c93_w(nullptr, 0, reg);
	wd33c93_w(nullptr, 1, v);
}
// Reading port 0 leaves the selected register alone, so a loop can poll this between data reads
// without setting the address again.
uint8_t aux() { return wd33c93_r(nullptr, 0); }

// Select-and-transfer: the CDB by auto-increment from register 3; the
// SCSI status register read (which clears the interrupt).
uint8_t transfer(int id, const std::vector<uint8_t> &cdb)
{
	wr(0x15, uint8_t(id));
	wd33c93_w(nullptr, 0, 0x03);
	for (uint8_t b : cdb)
		wd33c93_w(nullptr, 1, b);
	// Writing the command register starts the transfer, so the ID and CDB must be in place before
	// it. No machine time is run before the status read: the command has finished by the time the
	// write returns.
	wr(0x18, 0x09);
	// 0x16 means the chip completed the sequence, even if the target answered CHECK CONDITION. An
	// ID with no target gives 0x42 instead.
	return rd(0x17);
}

// The buffer starts as 0xee so that bytes the chip fails to fill don't pass for the zeros expected
// past the end of the data.
std::vector<uint8_t> dma_in(int bytes)
{
	std::vector<uint8_t> v(size_t(bytes), 0xee);
	wd33c93_read_data(bytes, v.data());
	return v;
}

// A hard-disk image of the given sector size, each block its pattern.
void make_disk(const std::string &path, int blocks, int sector_bytes)
{
	// A hunk must hold at least one whole sector: 100-byte sectors get 4096-byte hunks,
	// 131072-byte sectors get hunks of one sector each.
	const uint32_t hunk = uint32_t(sector_bytes > 4096 ? sector_bytes : 4096);
	ASSERT_EQ(chd_create(path.c_str(), uint64_t(blocks) * uint32_t(sector_bytes), hunk, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	char text[64];
	// The geometry is one cylinder and one head, so sectors per track equals the block count.
	// harddisk_open() takes the sector size from this metadata, which is why it is written first.
	std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, 1, 1, blocks, sector_bytes);
	ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
	harddisk_file *hd = harddisk_open(chd);
	ASSERT_NE(hd, nullptr);
	std::vector<uint8_t> sector(static_cast<size_t>(sector_bytes), 0);
	for (int b = 0; b < blocks; b++)
	{
		for (int i = 0; i < sector_bytes; i++)
			sector[size_t(i)] = scsidisk_pattern(b, i);
		harddisk_write_sector(hd, uint32_t(b), sector.data());
	}
	// The hard disk works on top of the open CHD, so it is closed before the CHD is.
	harddisk_close(hd);
	chd_close(chd);
}

class Wd33c93 : public ::testing::Test
{
protected:
	// disk: "" none, else the image file to load; cd likewise.
	void boot(const std::string &disk, bool cd)
	{
		if (cd)
		{
			// Data blocks are 0 to 5 and audio blocks 6 to 9, ten in all. The capacity, TOC and
			// bad-media expectations depend on this layout.
			ASSERT_TRUE(write_cd_image(env.path("disc.chd"), { { "MODE1", CD_BLOCKS, false }, { "AUDIO", 4, false } },
			                           [](uint32_t lba, uint8_t *frame) {
				                           for (int i = 0; i < 2048; i++)
					                           frame[i] = cd_pattern(lba, i);
			                           }));
		}
		// Takes down the machine of an earlier boot() so one test can boot many times; on the
		// first call there is none and it does nothing.
		TearDown();
		machine = std::make_unique<test_machine>(wd_config);
		test_machine &m = *machine;
		m.capture_log().boot();
		image_init(m);
		// A failed load is recorded, not reported, because the case with a junk file has to carry
		// on without a disk. Tests that need the disk check disk_loaded themselves.
		disk_loaded = !disk.empty() && image_load_existing(m.device("harddisk1"), disk.c_str()) == 0;
		if (cd)
		{
			ASSERT_EQ(image_load_existing(m.device("cdrom"), "disc.chd"), 0);
		}
		wd33c93_init(m, &intf);
		irqs.clear();
	}
	void TearDown() override
	{
		// This runs both from boot() and from the test framework, and machine is null if the test
		// stopped before booting.
		if (machine == nullptr)
			return;
		// The chip is shut down while its machine and images still exist; then the images go, then
		// the machine.
		wd33c93_exit(&intf);
		image_unload_all(*machine);
		machine.reset();
	}
	media_env                     env;
	std::unique_ptr<test_machine> machine;
	bool                          disk_loaded = false;
};

TEST_F(Wd33c93, RegistersAndCommands)
{
	boot("", false);
	// the address moves on after each data access, but not at the command,
	// data and auxiliary status registers
	wd33c93_w(nullptr, 0, 0x03);
	// Twelve writes fill registers 0x03 to 0x0e. Reading them back the same way leaves the address
	// at 0x0f, which the extra read below checks.
	for (int i = 0; i < 12; i++)
		wd33c93_w(nullptr, 1, uint8_t(0x10 + i));
	wd33c93_w(nullptr, 0, 0x03);
	for (int i = 0; i < 12; i++)
		EXPECT_EQ(wd33c93_r(nullptr, 1), 0x10 + i) << "CDB byte " << i + 1;
	EXPECT_EQ(wd33c93_r(nullptr, 1), 0x00) << "Target LUN";
	// The transfer count is 24 bits, high byte first. One address write is enough, as the next two
	// bytes fall into 0x13 and 0x14.
	wr(0x12, 0x01);
	wd33c93_w(nullptr, 1, 0x02);
	wd33c93_w(nullptr, 1, 0x03);
	EXPECT_EQ(rd(0x12) << 16 | rd(0x13) << 8 | rd(0x14), 0x010203);
	wd33c93_w(nullptr, 0, 0x19);
	wd33c93_r(nullptr, 1);
	wd33c93_r(nullptr, 1);
	wd33c93_w(nullptr, 1, 0);

	// No media are loaded here, so selecting IDs 1 and 4 succeeds because they are in the bus
	// table, not because a disk is present. Own ID 0x0f is ID 7 plus the advanced-features bit
	// 0x08, which turns the reset status from 0x00 into 0x01.
	const struct { const char *what; uint8_t own_id, dest, command, status, aux_after; } cases[] = {
		{ "reset", 0x07, 0, 0x00, 0x00, 0x80 },
		{ "reset, advanced features", 0x0f, 0, 0x00, 0x01, 0x80 },
		{ "select, no target", 0x07, 3, 0x07, 0x42, 0x80 },
		{ "select the disk", 0x07, 1, 0x07, 0x11, 0x80 },
		{ "select the CD with ATN", 0x07, 4, 0x06, 0x11, 0x80 },
		{ "disconnect", 0x07, 1, 0x04, 0x85, 0x80 },
		{ "select-and-transfer, no target", 0x07, 5, 0x09, 0x42, 0x80 },
		{ "not a command", 0x07, 0, 0x7f, 0x40, 0xc0 },
	};
	for (const auto &c : cases)
	{
		irqs.clear();
		wr(0x00, c.own_id);
		wr(0x15, c.dest);
		wr(0x18, c.command);
		// The auxiliary status is checked before register 0x17 is read, since that read clears its
		// 0x80 bit and adds the falling edge to irqs.
		EXPECT_EQ(aux(), c.aux_after) << c.what;
		EXPECT_EQ(irqs, std::vector<int>{ 1 }) << c.what;
		EXPECT_EQ(rd(0x17), c.status) << c.what;
		EXPECT_EQ(irqs, (std::vector<int>{ 1, 0 })) << c.what;
		EXPECT_EQ(aux() & 0x80, 0) << c.what;
		EXPECT_EQ(wd33c93_get_dma_count(), 0) << c.what;
	}
	// reset keeps the own ID and clears the rest
	wr(0x02, 0x99);
	wr(0x00, 0x0f);
	wr(0x18, 0x00);
	EXPECT_EQ(rd(0x00), 0x0f);
	EXPECT_EQ(rd(0x02), 0x00);
}

TEST_F(Wd33c93, ReadsDiskAndCdBlocksByDma)
{
	make_scsidisk(env.path("disk.chd"));
	boot("disk.chd", true);
	ASSERT_TRUE(disk_loaded);

	EXPECT_EQ(transfer(1, { 0x28, 0, 0, 0, 0, 5, 0, 0, 1, 0 }), 0x16);   // READ(10) block 5
	EXPECT_EQ(rd(0x0f), 0x00) << "GOOD";
	EXPECT_EQ(rd(0x10), 0x60);
	ASSERT_EQ(wd33c93_get_dma_count(), 512);
	EXPECT_EQ(rd(0x12) << 16 | rd(0x13) << 8 | rd(0x14), 512);
	EXPECT_EQ(dma_in(512), scsidisk_blocks(5, 1));
	EXPECT_EQ(wd33c93_get_dma_count(), 0);

	// three blocks in pieces of 100 bytes, the last short
	EXPECT_EQ(transfer(1, { 0x08, 0, 0, 10, 3, 0 }), 0x16);             // READ(6)
	std::vector<uint8_t> got;
	// 1536 bytes take fifteen full pieces and a sixteenth with 36 bytes left. That piece still
	// asks for 100, so 64 zeros follow and got ends at 1600.
	while (wd33c93_get_dma_count() > 0)
	{
		const std::vector<uint8_t> piece = dma_in(100);
		got.insert(got.end(), piece.begin(), piece.end());
	}
	ASSERT_EQ(got.size(), 1600u);
	EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 1536), scsidisk_blocks(10, 3));
	EXPECT_EQ(std::vector<uint8_t>(got.begin() + 1536, got.end()), std::vector<uint8_t>(64, 0)) << "beyond: zeros";

	EXPECT_EQ(transfer(4, { 0x28, 0, 0, 0, 0, 3, 0, 0, 1, 0 }), 0x16);   // the CD's block 3
	EXPECT_EQ(rd(0x0f), 0x00);
	ASSERT_EQ(wd33c93_get_dma_count(), 2048);
	const std::vector<uint8_t> block = dma_in(2048);
	for (int i = 0; i < 2048; i++)
		ASSERT_EQ(block[size_t(i)], cd_pattern(3, i)) << i;

	EXPECT_EQ(transfer(4, { 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), 0x16);   // READ CAPACITY
	// The first four bytes are the last block number, 6 + 4 - 1 = 9, and the last four the block
	// length, 0x0800 = 2048.
	EXPECT_EQ(dma_in(8), (std::vector<uint8_t>{ 0, 0, 0, CD_BLOCKS + 4 - 1, 0, 0, 0x08, 0 }));
	EXPECT_EQ(transfer(4, { 0x43, 0, 0, 0, 0, 0, 0, 0, 100, 0 }), 0x16);   // READ TOC
	// The host allows 100 bytes but the count is what the target has: a 4-byte header and three
	// 8-byte entries. The header's length field reads 26 because it leaves out its own two bytes.
	ASSERT_EQ(wd33c93_get_dma_count(), 28);
	const std::vector<uint8_t> toc = dma_in(28);
	EXPECT_EQ(std::vector<uint8_t>(toc.begin(), toc.begin() + 4), (std::vector<uint8_t>{ 0, 26, 1, 2 }));
	const struct { int number; uint8_t lba; } entries[] = { { 1, 0 }, { 2, CD_BLOCKS }, { 0xaa, CD_BLOCKS + 4 } };
	for (int e = 0; e < 3; e++)
	{
		// Within an entry, byte 2 is the track number and byte 7 the low byte of its start block.
		// For entry 1 these are toc[14] and toc[19]; 0xaa is the lead-out.
		EXPECT_EQ(toc[size_t(4 + 8 * e + 2)], entries[e].number) << e;
		EXPECT_EQ(toc[size_t(4 + 8 * e + 7)], entries[e].lba) << e;
	}
	EXPECT_EQ(transfer(4, { 0x12, 0, 0, 0, 36, 0 }), 0x16);             // INQUIRY
	const std::vector<uint8_t> inquiry = dma_in(36);
	EXPECT_EQ(inquiry[0], 0x05);
	EXPECT_EQ(inquiry[1], 0x80);

	// clear DMA drops what is left
	EXPECT_EQ(transfer(1, { 0x08, 0, 0, 0, 2, 0 }), 0x16);
	// Two blocks are 1024 bytes, so 1014 are still pending when the DMA is cleared.
	dma_in(10);
	wd33c93_clear_dma();
	EXPECT_EQ(wd33c93_get_dma_count(), 0);
	EXPECT_EQ(aux() & 0x01, 0);
}

TEST_F(Wd33c93, PolledReadAndDmaWrite)
{
	make_scsidisk(env.path("disk.chd"));
	boot("disk.chd", false);
	ASSERT_TRUE(disk_loaded);
	EXPECT_EQ(transfer(1, { 0x08, 0, 0, 2, 1, 0 }), 0x16);
	std::vector<uint8_t> got;
	wd33c93_w(nullptr, 0, 0x19);
	// Neither the status poll nor the data read moves the address off 0x19. The loop ends when the
	// chip has no byte left, so the comparison also checks the length.
	while (aux() & 0x01)   // DBR
		got.push_back(wd33c93_r(nullptr, 1));
	EXPECT_EQ(got, scsidisk_blocks(2, 1));

	std::vector<uint8_t> out(1024);
	for (size_t i = 0; i < out.size(); i++)
		out[i] = uint8_t(i ^ 0x5a);
	EXPECT_EQ(transfer(1, { 0x2a, 0, 0, 0, 0, 7, 0, 0, 2, 0 }), 0x16);   // WRITE(10) blocks 7-8
	ASSERT_EQ(wd33c93_get_dma_count(), 1024);
	// A write command completes before its data is supplied. The split at 300 falls inside block
	// 7, so the second piece must continue there and run on into block 8.
	wd33c93_write_data(300, out.data());
	wd33c93_write_data(724, out.data() + 300);
	EXPECT_EQ(wd33c93_get_dma_count(), 0);
	EXPECT_EQ(transfer(1, { 0x28, 0, 0, 0, 0, 7, 0, 0, 2, 0 }), 0x16);
	EXPECT_EQ(dma_in(1024), out);
}

// Bad media answer with CHECK CONDITION (or short data), never a crash.
TEST_F(Wd33c93, BadMediaAnswerScsiErrors)
{
	struct bad_case
	{
		const char *what;
		// A positive value makes an eight-block disk with sectors of that size; -1 leaves the
		// drive empty.
		int sector_bytes;          // 0: a file of random bytes as the disk
		bool cd;
		int id;
		std::vector<uint8_t> cdb;
		uint8_t status;            // the target's status byte
		int data_bytes;
		uint8_t sense_key;         // REQUEST SENSE after it
	};
	// Valid blocks are 0 to 7 on the disk and 0 to 9 on the CD, so 8 and 10 are the first ones out
	// of range, and CD block 7 is audio. Sense key 2 is not ready and 5 is illegal request.
	const std::vector<bad_case> cases = {
		{ "odd sector size", 100, false, 1, { 0x08, 0, 0, 3, 2, 0 }, 0x00, 200, 0 },
		{ "sectors beyond the buffer", 131072, false, 1, { 0x08, 0, 0, 0, 1, 0 }, 0x02, 0, 0 },
		{ "block beyond the disk", 512, false, 1, { 0x28, 0, 0, 0, 0, 8, 0, 0, 1, 0 }, 0x02, 0, 5 },
		{ "not an image", 0, false, 1, { 0x08, 0, 0, 0, 1, 0 }, 0x02, 0, 2 },
		{ "no disk, READ CAPACITY", -1, false, 1, { 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0x02, 0, 2 },
		{ "empty CD drive, READ", -1, false, 4, { 0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0 }, 0x02, 0, 2 },
		{ "empty CD drive, READ TOC", -1, false, 4, { 0x43, 0, 0, 0, 0, 0, 0, 0, 12, 0 }, 0x02, 0, 2 },
		{ "empty CD drive, TEST UNIT READY", -1, false, 4, { 0x00, 0, 0, 0, 0, 0 }, 0x02, 0, 2 },
		{ "CD block beyond the disc", -1, true, 4, { 0x28, 0, 0, 0, 0, 10, 0, 0, 1, 0 }, 0x02, 0, 5 },
		{ "CD audio track", -1, true, 4, { 0x28, 0, 0, 0, 0, 7, 0, 0, 1, 0 }, 0x02, 0, 5 },
		{ "CD write", -1, true, 4, { 0x2a, 0, 0, 0, 0, 0, 0, 0, 1, 0 }, 0x02, 0, 5 },
	};
	for (const bad_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::string disk;
		if (c.sector_bytes > 0)
		{
			make_disk(env.path("odd.chd"), 8, c.sector_bytes);
			disk = "odd.chd";
		}
		else if (c.sector_bytes == 0)
		{
			std::string junk(777, '\0');
			for (size_t i = 0; i < junk.size(); i++)
				junk[i] = char(i * 37 + 11);
			ASSERT_TRUE(env.write("junk.chd", junk));
			disk = "junk.chd";
		}
		boot(disk, c.cd);
		if (c.sector_bytes > 0)
		{
			// Even the 131072-byte sector disk loads; its error appears at the read.
			EXPECT_TRUE(disk_loaded);
		}
		EXPECT_EQ(transfer(c.id, c.cdb), 0x16);
		EXPECT_EQ(rd(0x0f), c.status);
		EXPECT_EQ(wd33c93_get_dma_count(), c.data_bytes);
		if (c.data_bytes > 0)
		{
			const std::vector<uint8_t> data = dma_in(c.data_bytes);
			// The read covers blocks 3 and 4 packed without padding, so block 4 starts at byte
			// 100.
			EXPECT_EQ(data[0], scsidisk_pattern(3, 0));
			EXPECT_EQ(data[100], scsidisk_pattern(4, 0));
		}
		dma_in(16);   // nothing pending: zeros, no call
		// Sense describes the command before it, so no other command may come between. The key is
		// in byte 2.
		EXPECT_EQ(transfer(c.id, { 0x03, 0, 0, 0, 18, 0 }), 0x16);
		EXPECT_EQ(rd(0x0f), 0x00);
		const std::vector<uint8_t> sense = dma_in(18);
		EXPECT_EQ(sense[2], c.sense_key);
	}
}

} // namespace
