// The IDE controller: IDENTIFY DEVICE and sector reads and writes on a disk
// image made in the test, in LBA and CHS form, the interrupt and device
// control, and the error status for sectors outside the image, commands
// without a disk and images that are empty or cut short.
#include "scsidisk.h"

#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "drux/machine/idectrl.h"
#include "emu/mconfig.h"
#include "mediatest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Levels passed to the interrupt callback, in call order: 1 when the line is raised, 0 when it is
// dropped. Tests compare the whole sequence, so an extra status read changes what they see.
std::vector<int> ide_irqs;
void ide_irq(running_device *, int state) { ide_irqs.push_back(state); }
const ide_config ide_intf = { ide_irq, nullptr };

MCONFIG_START(ide_tokens)
	MCONFIG_IDE_CONTROLLER_ADD("ide", ide_intf)
	MCONFIG_HARDDISK_ADD("harddisk1")
MCONFIG_END

enum : uint8_t { ST_ERR = 0x01, ST_DRQ = 0x08, ST_READY = 0x50 };

class IdeController : public ::testing::Test
{
protected:
	// The interrupt list is a global that outlives the fixture, so it is emptied before the
	// machine boots. No disk is loaded here: tests that need one call mount(), and BadImages
	// depends on starting without one.
	void SetUp() override
	{
		ide_irqs.clear();
		m.boot();
		image_init(m);
		ide = m.device("ide");
	}
	void TearDown() override { image_unload_all(m); }

	// An ASSERT in a helper returns from the helper alone, so after a failed load the test is
	// marked failed but its body still runs on.
	void mount()
	{
		make_scsidisk(env.path("disk.chd"));
		ASSERT_EQ(image_load_existing(m.device("harddisk1"), "disk.chd"), 0) << image_error(m.device("harddisk1"));
	}
	// A read can have side effects: port 0x1F7 gives the status and drops a raised interrupt,
	// while 0x3F6 gives the same status and leaves the line as it is.
	uint8_t reg(int port) { return uint8_t(ide_controller_read(ide, port, 1)); }
	void set(int port, uint8_t v) { ide_controller_write(ide, port, 1, v); }
	// Spreads a 28-bit sector number over four registers, with the top four bits sharing the last
	// one with the LBA and drive select bits. lba(5, 3) writes 3, 5, 0, 0 and 0xE0. The command
	// must be written afterwards, since that write starts the transfer.
	void lba(uint32_t sector, uint8_t count)
	{
		set(0x1F2, count);
		set(0x1F3, uint8_t(sector));
		set(0x1F4, uint8_t(sector >> 8));
		set(0x1F5, uint8_t(sector >> 16));
		set(0x1F6, uint8_t(0xE0 | ((sector >> 24) & 0x0F)));
	}
	// The count is in 16-bit words, low byte first, so 256 words make one 512-byte sector.
	std::vector<uint8_t> read_words(int count)
	{
		std::vector<uint8_t> v;
		for (int i = 0; i < count; i++)
		{
			const uint32_t w = ide_controller_read(ide, 0x1F0, 2);
			v.push_back(uint8_t(w));
			v.push_back(uint8_t(w >> 8));
		}
		return v;
	}

	// Declared before the machine so that it is destroyed after it, members going in reverse
	// order.
	media_env       env;
	test_machine    m{ ide_tokens };
	running_device *ide = nullptr;
};

TEST_F(IdeController, IdentifyDescribesTheImage)
{
	mount();
	set(0x1F6, 0xA0);
	set(0x1F7, 0xEC);
	EXPECT_EQ(ide_irqs, std::vector<int>{ 1 });
	// The alternate status has to be read before 0x1F7; the other way round the interrupt would
	// already be down and the check would prove nothing.
	EXPECT_EQ(reg(0x3F6), ST_READY | ST_DRQ);
	EXPECT_EQ(ide_irqs, std::vector<int>{ 1 }) << "the alternate status leaves the interrupt";
	EXPECT_EQ(reg(0x1F7), ST_READY | ST_DRQ);
	EXPECT_EQ(ide_irqs, (std::vector<int>{ 1, 0 }));
	const std::vector<uint8_t> id = read_words(256);
	auto word = [&](int n) { return id[size_t(2 * n)] | (id[size_t(2 * n + 1)] << 8); };
	EXPECT_EQ(word(1), 4);    // cylinders
	EXPECT_EQ(word(3), 2);    // heads
	EXPECT_EQ(word(6), 8);    // sectors a track
	EXPECT_EQ(word(49) & 0x0200, 0x0200) << "LBA";
	EXPECT_EQ(word(60) | (word(61) << 16), SCSIDISK_BLOCKS);
	// The model text is stored high byte first in each word, the reverse of the data order
	// read_words() unpacks, so each word gives its high character first.
	std::string model;
	for (int n = 27; n < 47; n++)
		model += char(word(n) >> 8), model += char(word(n) & 0xff);
	EXPECT_EQ(model.substr(0, 14), "DRUX HARD DISK");
	EXPECT_EQ(reg(0x1F7), ST_READY) << "the block read, no data left";
}

TEST_F(IdeController, ReadsSectorsInLbaAndChsForm)
{
	mount();
	lba(5, 3);
	set(0x1F7, 0x20);
	std::vector<uint8_t> data;
	for (int s = 0; s < 3; s++)
	{
		// This read also acknowledges the sector's interrupt. Without it the 1, 0 pairs expected
		// below would not appear.
		EXPECT_EQ(reg(0x1F7), ST_READY | ST_DRQ) << s;
		const std::vector<uint8_t> piece = read_words(256);
		data.insert(data.end(), piece.begin(), piece.end());
	}
	EXPECT_EQ(data, scsidisk_blocks(5, 3));
	EXPECT_EQ(ide_irqs, (std::vector<int>{ 1, 0, 1, 0, 1, 0 })) << "one interrupt a sector";
	EXPECT_EQ(reg(0x1F7), ST_READY);
	// The start sector 5 plus the three sectors read gives 8, and the count has run down from 3 to
	// 0.
	EXPECT_EQ(reg(0x1F3), 8) << "the registers name the next sector";
	EXPECT_EQ(reg(0x1F2), 0);

	// cylinder 1, head 1, sector 3 of 4 x 2 x 8: sector (1 x 2 + 1) x 8 + 2 = 26,
	// read a byte and a doubleword at a time
	set(0x1F2, 1);
	set(0x1F3, 3);
	set(0x1F4, 1);
	set(0x1F5, 0);
	set(0x1F6, 0xA1);
	set(0x1F7, 0x20);
	// Mixed access widths must advance through one buffer: 256 single bytes, then 64 doublewords
	// of 4 bytes, make up the 512 bytes.
	std::vector<uint8_t> sector;
	for (int i = 0; i < 256; i++)
		sector.push_back(uint8_t(ide_controller_read(ide, 0x1F0, 1)));
	for (int i = 0; i < 64; i++)
	{
		const uint32_t d = ide_controller_read(ide, 0x1F0, 4);
		for (int b = 0; b < 4; b++)
			sector.push_back(uint8_t(d >> (8 * b)));
	}
	EXPECT_EQ(sector, scsidisk_blocks(26, 1));
}

TEST_F(IdeController, WritesSectors)
{
	mount();
	lba(2, 2);
	set(0x1F7, 0x30);
	EXPECT_EQ(reg(0x1F7), ST_READY | ST_DRQ);
	EXPECT_TRUE(ide_irqs.empty()) << "the first block goes without an interrupt";
	// 512 words fill both sectors in one run. Sector 3 starts at word 256, whose value 768 is
	// 0x0300, so its first two bytes are 0x00 and 0x03.
	for (int i = 0; i < 512; i++)
		ide_controller_write(ide, 0x1F0, 2, uint32_t(i * 3));
	EXPECT_EQ(reg(0x1F7), ST_READY);
	// Reading through the disk file goes round the controller, so the check does not rest on the
	// controller's own read path.
	harddisk_file *file = hd_get_hard_disk_file(m.device("harddisk1"));
	std::vector<uint8_t> sector(512);
	ASSERT_EQ(harddisk_read_sector(file, 3, sector.data()), 1u);
	EXPECT_EQ(sector[0], uint8_t(256 * 3));
	EXPECT_EQ(sector[1], uint8_t((256 * 3) >> 8));
	ASSERT_EQ(harddisk_read_sector(file, 4, sector.data()), 1u);
	EXPECT_EQ(sector, scsidisk_blocks(4, 1)) << "the next sector untouched";
}

TEST_F(IdeController, ErrorsMoveNoData)
{
	mount();
	// Error 0x10 goes with an address outside the disk or a run that leaves it, 0x04 with a
	// command the controller does not know. The run of two sectors starts on the last valid one,
	// so the whole length must be checked before data moves.
	static const struct
	{
		const char *what;
		uint8_t     count, sector, cyl_lo, drive_head, command, error;
	} cases[] = {
		{ "LBA past the end", 1, SCSIDISK_BLOCKS, 0, 0xE0, 0x20, 0x10 },
		{ "LBA run past the end", 2, SCSIDISK_BLOCKS - 1, 0, 0xE0, 0x20, 0x10 },
		{ "count 0 is 256 sectors", 0, 0, 0, 0xE0, 0x20, 0x10 },
		{ "CHS sector 0", 1, 0, 0, 0xA0, 0x20, 0x10 },
		{ "CHS head beyond the disk", 1, 1, 0, 0xA2, 0x20, 0x10 },
		{ "CHS cylinder beyond the disk", 1, 1, 4, 0xA0, 0x20, 0x10 },
		{ "write past the end", 1, SCSIDISK_BLOCKS, 0, 0xE0, 0x30, 0x10 },
		{ "unknown command", 1, 0, 0, 0xE0, 0x55, 0x04 },
	};
	for (const auto &c : cases)
	{
		ide_irqs.clear();
		set(0x1F2, c.count);
		set(0x1F3, c.sector);
		set(0x1F4, c.cyl_lo);
		set(0x1F5, 0);
		set(0x1F6, c.drive_head);
		set(0x1F7, c.command);
		// Reading the status gives the 0 in the interrupt pair checked below, so it has to come
		// first.
		EXPECT_EQ(reg(0x1F7), ST_READY | ST_ERR) << c.what;
		EXPECT_EQ(reg(0x1F1), c.error) << c.what;
		EXPECT_EQ(ide_irqs, (std::vector<int>{ 1, 0 })) << c.what;
		// With no block waiting, the data port reads as all ones.
		EXPECT_EQ(ide_controller_read(ide, 0x1F0, 2), 0xFFFFu) << c.what;
	}
}

TEST_F(IdeController, DeviceControlAndTheAbsentSlave)
{
	mount();
	set(0x3F6, 0x02);   // interrupts off
	set(0x1F6, 0xA0);
	set(0x1F7, 0xEC);
	// The command still runs with interrupts off; the status below shows its data ready.
	EXPECT_TRUE(ide_irqs.empty());
	EXPECT_EQ(reg(0x1F7), ST_READY | ST_DRQ);
	// software reset: the signature registers, no data
	set(0x3F6, 0x06);
	set(0x3F6, 0x00);
	EXPECT_EQ(reg(0x1F7), ST_READY);
	EXPECT_EQ(reg(0x1F1), 0x01);
	EXPECT_EQ(reg(0x1F2), 0x01);
	EXPECT_EQ(reg(0x1F3), 0x01);
	EXPECT_EQ(reg(0x3F7), 0xFF);
	// the slave is absent: status 0 and its commands do nothing
	set(0x1F6, 0xB0);
	set(0x1F7, 0xEC);
	EXPECT_EQ(reg(0x1F7), 0);
	// Writing 0x00 to 0x3F6 turned interrupts back on, so an empty list here shows that neither
	// the reset nor the slave's command raised one.
	EXPECT_TRUE(ide_irqs.empty());
}

TEST_F(IdeController, BadImages)
{
	// no image: commands that need the disk abort
	set(0x1F6, 0xA0);
	set(0x1F7, 0xEC);
	EXPECT_EQ(reg(0x1F7), ST_READY | ST_ERR);
	EXPECT_EQ(reg(0x1F1), 0x04);

	running_device *hd = m.device("harddisk1");
	ASSERT_TRUE(env.write("empty.chd", std::string()));
	EXPECT_NE(image_load_existing(hd, "empty.chd"), 0) << "an empty image does not mount";
	EXPECT_EQ(hd_get_hard_disk_file(hd), nullptr);

	make_scsidisk(env.path("whole.chd"));
	const std::string whole = env.read("whole.chd");
	// The cuts leave 100 bytes, half the file, and all but the last byte. Refusing the image and
	// mounting it are both accepted, but a mounted one must not return wrong data as good.
	for (size_t keep : { size_t(100), whole.size() / 2, whole.size() - 1 })
	{
		const std::string name = "cut" + std::to_string(keep) + ".chd";
		ASSERT_TRUE(env.write(name, whole.substr(0, keep)));
		if (image_load_existing(hd, name.c_str()) != 0)
		{
			EXPECT_EQ(hd_get_hard_disk_file(hd), nullptr) << name;
			continue;
		}
		// mounted: each sector either reads whole or ends with the error status
		for (int s = 0; s < SCSIDISK_BLOCKS; s++)
		{
			lba(uint32_t(s), 1);
			set(0x1F7, 0x20);
			// Read once and kept, because both the error and the data request bits are judged from
			// the same status.
			const uint8_t status = reg(0x1F7);
			if (status & ST_ERR)
			{
				EXPECT_EQ(status & ST_DRQ, 0) << name << " sector " << s;
				continue;
			}
			EXPECT_EQ(read_words(256), scsidisk_blocks(s, 1)) << name << " sector " << s;
		}
		// Frees the drive for the next cut image.
		image_unload(hd);
	}
}

TEST_F(IdeController, MultipleModeInterruptsEachBlock)
{
	mount();
	set(0x1F2, 4);
	set(0x1F6, 0xE0);
	set(0x1F7, 0xC6);   // SET MULTIPLE MODE: 4 sectors a block
	EXPECT_EQ(reg(0x1F7), ST_READY);
	// Drops the events of the mode command, leaving those of the read.
	ide_irqs.clear();
	lba(0, 8);
	set(0x1F7, 0xC4);
	std::vector<uint8_t> data;
	// Eight sectors at four a block make two passes, each taking 4 x 256 words after one status
	// read.
	for (int block = 0; block < 2; block++)
	{
		EXPECT_EQ(reg(0x1F7), ST_READY | ST_DRQ);
		const std::vector<uint8_t> piece = read_words(4 * 256);
		data.insert(data.end(), piece.begin(), piece.end());
	}
	EXPECT_EQ(data, scsidisk_blocks(0, 8));
	EXPECT_EQ(ide_irqs, (std::vector<int>{ 1, 0, 1, 0 })) << "one interrupt a block";
}

// The two-bank bus: bank 0 register 0 a 16-bit word, the others bytes;
// bank 1 the control block; device_call_reset clears a command in flight.
TEST_F(IdeController, BankedBusAndReset)
{
	mount();
	ide_bus_write(ide, 0, 2, 0x0101);   // count 1 (the high byte dropped)
	ide_bus_write(ide, 0, 3, 7);
	ide_bus_write(ide, 0, 4, 0);
	ide_bus_write(ide, 0, 5, 0);
	ide_bus_write(ide, 0, 6, 0xE0);
	EXPECT_EQ(ide_bus_read(ide, 0, 2), 1);
	ide_bus_write(ide, 0, 7, 0x20);
	EXPECT_EQ(ide_bus_read(ide, 1, 6), ST_READY | ST_DRQ) << "the alternate status";
	const std::vector<uint8_t> want = scsidisk_blocks(7, 1);
	EXPECT_EQ(ide_bus_read(ide, 0, 0), want[0] | (want[1] << 8));
	EXPECT_EQ(ide_bus_read(ide, 0, 0), want[2] | (want[3] << 8));
	// Two of the sector's 256 words have been taken, so the reset comes with data still waiting.
	device_call_reset(ide);
	EXPECT_EQ(ide_bus_read(ide, 0, 7), ST_READY) << "no data left after reset";
	EXPECT_EQ(ide_bus_read(ide, 0, 0), 0xFFFF);
	EXPECT_EQ(ide_bus_read(ide, 1, 7), 0xFF);

	// Registers 4 and 5 are not written again; the check on sector 9 needs them to hold 0 here.
	ide_bus_write(ide, 0, 2, 1);
	ide_bus_write(ide, 0, 3, 9);
	ide_bus_write(ide, 0, 6, 0xE0);
	ide_bus_write(ide, 0, 7, 0x30);
	for (int i = 0; i < 256; i++)
		ide_bus_write(ide, 0, 0, uint16_t(0xA500 + i));
	harddisk_file *file = hd_get_hard_disk_file(m.device("harddisk1"));
	std::vector<uint8_t> sector(512);
	ASSERT_EQ(harddisk_read_sector(file, 9, sector.data()), 1u);
	// Word 1 was 0xA501, stored low byte first as 0x01 and 0xA5.
	EXPECT_EQ(sector[2], 1);
	EXPECT_EQ(sector[3], 0xA5);
}

} // anonymous namespace
