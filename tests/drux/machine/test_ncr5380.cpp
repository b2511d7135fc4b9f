// The NCR 5380: a program's view of selection, handshakes on the initiator
// command register and pseudo-DMA on register 16, against hard disks made
// in the test; bad disk images.
#include "scsidisk.h"
#include "statefile.h"

#include "drux/devices/harddriv.h"
#include "drux/machine/ncr5380.h"
#include "drux/machine/scsidev.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

const scsiconfig_table disks = { 2, { { 6, "harddisk1", SCSI_DEVICE_HARDDISK }, { 5, "harddisk2", SCSI_DEVICE_HARDDISK } } };
int irq_level = -1;
void irq_cb(running_machine *, int state) { irq_level = state; }
const NCR5380interface intf = { &disks, irq_cb };

MCONFIG_START(ncr_tokens)
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_HARDDISK_ADD("harddisk2")
MCONFIG_END

uint8_t rd(int reg) { return ncr5380_r(nullptr, offs_t(reg)); }
void wr(int reg, uint8_t v) { ncr5380_w(nullptr, offs_t(reg), v); }

struct result
{
	bool selected = false;
	std::vector<uint8_t> data;
	int status = -1, message = -1;
};

// The way a ROM drives the chip: select, command bytes by ACK on register
// 1 (or by register 16), data by register 16, status and message by ACK.
result run(int id, const std::vector<uint8_t> &cmd, const std::vector<uint8_t> &out = {}, bool dma_command = false)
{
	result r;
	wr(0, uint8_t(0x80 | (1 << id)));
	wr(1, 0x05);   // assert data bus and SEL
	r.selected = (rd(4) & 0x40) != 0;
	wr(1, 0x01);
	if (!r.selected)
		return r;
	size_t sent = 0;
	for (int n = 0; n < 100000 && (rd(4) & 0x40); n++)
	{
		const uint8_t bus = rd(4);
		EXPECT_TRUE(bus & 0x20) << "REQ";
		const int phase = (bus >> 2) & 7;   // I/O, C/D, MSG
		switch (phase)
		{
			case 2:   // command
				if (dma_command)
					wr(16, cmd[sent++]);
				else
				{
					wr(0, cmd[sent++]);
					wr(1, 0x11);
					EXPECT_FALSE(rd(4) & 0x20) << "REQ stays with ACK";
					wr(1, 0x01);
				}
				break;
			case 0: wr(16, out.at(r.data.size())); r.data.push_back(0); break;
			case 1: r.data.push_back(rd(16)); break;
			case 3:
			case 7:
				(phase == 3 ? r.status : r.message) = rd(0);
				wr(1, 0x10);
				wr(1, 0x00);
				break;
			default: ADD_FAILURE() << "phase " << phase; return r;
		}
	}
	if (!out.empty())
		r.data.clear();
	return r;
}

class Ncr5380 : public ::testing::Test
{
protected:
	void SetUp() override
	{
		make_scsidisk(env.path("disk.chd"));
		if (HasFatalFailure())
			return;
		m.capture_log().start();
		ncr5380_init(m, &intf);
		m.reset();
		image_init(m);
		ASSERT_EQ(image_load_existing(m.device("harddisk1"), "disk.chd"), 0) << image_error(m.device("harddisk1"));
	}
	void TearDown() override
	{
		image_unload_all(m);
		ncr5380_exit(&intf);
	}

	media_env    env;
	test_machine m{ ncr_tokens };
};

TEST_F(Ncr5380, ReadsAndWritesBlocksAtIdSix)
{
	// READ(6) by ACK handshakes, READ(10) with its command by pseudo-DMA
	const result r6 = run(6, { 0x08, 0, 0, 3, 2, 0 });
	EXPECT_EQ(r6.data, scsidisk_blocks(3, 2));
	EXPECT_EQ(r6.status, 0);
	EXPECT_EQ(r6.message, 0);
	EXPECT_EQ(rd(4) & 0x7c, 0) << "bus free";
	EXPECT_EQ(run(6, { 0x28, 0, 0, 0, 0, 20, 0, 0, 3, 0 }, {}, true).data, scsidisk_blocks(20, 3));
	// WRITE(10), then read back; its neighbours keep their data
	std::vector<uint8_t> out(2 * SCSIDISK_BLOCK_BYTES);
	for (size_t i = 0; i < out.size(); i++)
		out[i] = uint8_t(i * 5 + 7);
	EXPECT_EQ(run(6, { 0x2a, 0, 0, 0, 0, 9, 0, 0, 2, 0 }, out).status, 0);
	EXPECT_EQ(run(6, { 0x08, 0, 0, 9, 2, 0 }).data, out);
	EXPECT_EQ(run(6, { 0x08, 0, 0, 8, 1, 0 }).data, scsidisk_blocks(8, 1));
	EXPECT_EQ(run(6, { 0x08, 0, 0, 11, 1, 0 }).data, scsidisk_blocks(11, 1));
	// READ CAPACITY and INQUIRY
	EXPECT_EQ(run(6, { 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0 }).data,
	          (std::vector<uint8_t>{ 0, 0, 0, SCSIDISK_BLOCKS - 1, 0, 0, 2, 0 }));
	EXPECT_EQ(run(6, { 0x12, 0, 0, 0, 5, 0 }).data, (std::vector<uint8_t>{ 0, 0, 2, 0, 31 }));
	EXPECT_EQ(run(6, { 0x00, 0, 0, 0, 0, 0 }).status, 0);
}

TEST_F(Ncr5380, PastTheEndIsIllegalAndTouchesNothing)
{
	struct { std::vector<uint8_t> cmd; bool write; } cases[] = {
		{ { 0x08, 0, 0, SCSIDISK_BLOCKS - 1, 2, 0 }, false },
		{ { 0x28, 0, 0, 0, 0, SCSIDISK_BLOCKS, 0, 0, 1, 0 }, false },
		{ { 0x28, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 2, 0 }, false },   // the sum wraps 32 bits
		{ { 0x0a, 0, 0, SCSIDISK_BLOCKS - 1, 2, 0 }, true },
		{ { 0x2a, 0, 0, 0, 0, SCSIDISK_BLOCKS, 0, 0, 1, 0 }, true },
	};
	for (const auto &c : cases)
	{
		const result r = run(6, c.cmd, c.write ? std::vector<uint8_t>(2 * SCSIDISK_BLOCK_BYTES, 0xee) : std::vector<uint8_t>{});
		EXPECT_EQ(r.status, SCSI_STATUS_CHECK_CONDITION) << int(c.cmd[0]);
		EXPECT_TRUE(r.data.empty());
		EXPECT_EQ(run(6, { 0x03, 0, 0, 0, 4, 0 }).data, (std::vector<uint8_t>{ 0x70, 0, uint8_t(SCSI_SENSE_ILLEGAL_REQUEST), 0 }));
	}
	EXPECT_EQ(run(6, { 0x08, 0, 0, SCSIDISK_BLOCKS - 1, 1, 0 }).data, scsidisk_blocks(SCSIDISK_BLOCKS - 1, 1));
}

TEST_F(Ncr5380, AbsentDevicesAndUnknownGroups)
{
	m.clear_log();
	EXPECT_FALSE(run(4, { 0x00, 0, 0, 0, 0, 0 }).selected);
	EXPECT_EQ(rd(16), 0);
	wr(16, 0x12);
	EXPECT_NE(m.log_text().find("ncr5380: read unknown device SCSI ID 4\n"), std::string::npos) << m.log_text();
	EXPECT_NE(m.log_text().find("ncr5380: write to unknown device SCSI ID 4\n"), std::string::npos);
	// ID 5 answers but has no image: not ready
	EXPECT_EQ(run(5, { 0x08, 0, 0, 0, 1, 0 }).status, SCSI_STATUS_CHECK_CONDITION);
	// group 6 is unknown: logged and taken as 6 bytes
	m.clear_log();
	EXPECT_EQ(run(6, { 0xc0, 0, 0, 0, 0, 0 }).status, SCSI_STATUS_CHECK_CONDITION);
	EXPECT_NE(m.log_text().find("NCR5380: Unknown SCSI command group 6"), std::string::npos);
}

TEST_F(Ncr5380, InterruptsAndTheStatusRegisters)
{
	irq_level = -1;
	wr(1, 0x80);   // bus reset
	EXPECT_EQ(irq_level, 1);
	EXPECT_TRUE(rd(4) & 0x80);
	EXPECT_TRUE(rd(5) & 0x10);
	wr(1, 0x00);
	rd(7);
	EXPECT_EQ(irq_level, 0);
	EXPECT_FALSE(rd(5) & 0x10);
	// arbitration in progress shows on a free bus
	wr(2, 0x01);
	EXPECT_TRUE(rd(1) & 0x40);
	wr(2, 0x00);
	// DMA mode expecting data in: the status phase is a mismatch and interrupts
	wr(3, 0x01);
	wr(2, 0x02);
	wr(0, 0x40);
	wr(1, 0x05);
	wr(1, 0x01);
	for (uint8_t b : { 0x08, 0, 0, 0, 1, 0 })
		wr(16, b);
	EXPECT_TRUE(rd(5) & 0x40) << "DMA request in the data phase";
	EXPECT_TRUE(rd(5) & 0x08);
	for (int i = 0; i < SCSIDISK_BLOCK_BYTES; i++)
		rd(16);
	EXPECT_EQ(irq_level, 1);
	EXPECT_FALSE(rd(5) & 0x08) << "phase mismatch";
}

TEST_F(Ncr5380, ATransferGoesOnFromASavedState)
{
	wr(0, 0x40);
	wr(1, 0x05);
	wr(1, 0x01);
	for (uint8_t b : { 0x08, 0, 0, 2, 2, 0 })
		wr(16, b);
	std::vector<uint8_t> got;
	for (int i = 0; i < 100; i++)
		got.push_back(rd(16));
	save_state_file(m, "ncr");
	for (int i = 0; i < 50; i++)
		rd(16);
	load_state_file(m, "ncr");
	for (int i = 100; i < 2 * SCSIDISK_BLOCK_BYTES; i++)
		got.push_back(rd(16));
	EXPECT_EQ(got, scsidisk_blocks(2, 2));
}

// Images that are no disks: the device refuses them with its error, and a
// refused image leaves the target not ready.
TEST_F(Ncr5380, BadImagesAreRefused)
{
	std::ifstream in(env.path("disk.chd"), std::ios::binary);
	const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GT(whole.size(), 200u);
	const struct { const char *name; size_t bytes; } cases[] = {
		{ "empty.chd", 0 }, { "header.chd", 40 }, { "cut.chd", whole.size() / 2 },
	};
	for (const auto &c : cases)
	{
		std::ofstream(env.path(c.name), std::ios::binary).write(whole.data(), std::streamsize(c.bytes));
		running_device *hd = m.device("harddisk2");
		EXPECT_NE(image_load_existing(hd, c.name), 0) << c.name;
		EXPECT_NE(std::string(image_error(hd) ? image_error(hd) : ""), "") << c.name;
		EXPECT_EQ(run(5, { 0x08, 0, 0, 0, 1, 0 }).status, SCSI_STATUS_CHECK_CONDITION) << c.name;
	}
}

} // namespace
