// The TI-99 hard-disk drives: status, seeking, sector IDs, sectors and the
// MFM track images they build and take apart.
#include "mediatest.h"

#include "drux/devices/harddriv.h"
#include "drux/devices/ti99_hd.h"
#include "drux/utils.h"
#include "emu/mconfig.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Checks the TI-99 hard-disk devices against disks whose contents can be computed from the sector
// number. The fixture boots a machine with an MFM and an IDE drive, and mount() builds a CHD
// image, fills it and loads it into a drive's child device. The tests then seek, read and write
// through the parent device and compare the bytes with the same formula. The parent keeps its
// cylinder between calls, so the order of the seeks in a test decides which sectors can be read.
MCONFIG_START(hd_tokens)
	MCONFIG_TI99_MFMHD_ADD("mfmhd0")
	MCONFIG_TI99_IDEHD_ADD("idehd0")
MCONFIG_END

// Byte i of sector lba of a generated disk.
uint8_t disk_byte(uint32_t lba, int i)
{
	// 13 is odd, so up to 256 consecutive sectors all start with a different byte. Sector 35
	// starts with 35 * 13 = 455, which is 199 as a byte.
	return uint8_t(lba * 13 + i);
}

// Owns the buffer that ti99_hd_read_track allocates, so that a failed ASSERT, which returns from
// the test early, still frees it. Pass it by reference, as a copy would free the same block again.
struct track_buffer
{
	uint8_t *data = nullptr;
	int      length = 0;
	~track_buffer() { std::free(data); }
};

class Ti99HdTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The log is captured from the start because the track tests compare the error text of
		// ti99_hd_write_track.
		machine.capture_log().boot();
		image_init(machine);
		drive = machine.device("mfmhd0");
	}
	void TearDown() override { image_unload_all(machine); }

	// Builds a disk of 256-byte sectors and loads it into the child device with this tag. The
	// ASSERTs need a void function and leave only this helper when they fail; the calling test
	// goes on.
	void mount(int cylinders, int heads, int sectors, const char *tag = "mfmhd0:drive")
	{
		// The sector count is part of the name, so a test that mounts two geometries gets a file
		// for each.
		const std::string name = std::string("hd") + std::to_string(sectors) + ".chd";
		const std::string path = env.path(name);
		const uint32_t total = uint32_t(cylinders * heads * sectors);
		ASSERT_EQ(chd_create(path.c_str(), uint64_t(total) * 256, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
		chd_file *chd = nullptr;
		ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
		char text[64];
		std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, cylinders, heads, sectors, 256);
		// The stored length includes the terminating zero of the geometry text.
		ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
		harddisk_file *hd = harddisk_open(chd);
		uint8_t sector[256];
		for (uint32_t lba = 0; lba < total; lba++)
		{
			for (int i = 0; i < 256; i++)
				sector[i] = disk_byte(lba, i);
			ASSERT_EQ(harddisk_write_sector(hd, lba, sector), 1u);
		}
		// The hard-disk handle works on the CHD handle, so it goes first. Both are closed before
		// the image device opens the same file.
		harddisk_close(hd);
		chd_close(chd);
		running_device *child = machine.device(tag);
		ASSERT_EQ(image_load_existing(child, name.c_str()), 0) << image_error(child);
	}
	// Reads through the current drive, which must already be on cylinder c to find the sector. The
	// 256 bytes are copied whether or not the sector was found, so the device has to hand over a
	// buffer in both cases.
	std::vector<uint8_t> read_sector(int c, int h, int s)
	{
		uint8_t *buf = nullptr;
		int length = 0;
		ti99_hd_read_sector(drive, c, h, s, &buf, &length);
		EXPECT_EQ(length, 256);
		std::vector<uint8_t> out(buf, buf + 256);
		std::free(buf);
		return out;
	}
	static std::vector<uint8_t> expected(uint32_t lba)
	{
		std::vector<uint8_t> out(256);
		for (int i = 0; i < 256; i++)
			out[i] = disk_byte(lba, i);
		return out;
	}
	// Gives the masked bit and not 0 or 1, so callers compare it with 0.
	int ready() { return ti99_hd_get_status(drive) & TI99_HD_STATUS_READY; }

	// Members are destroyed in reverse order, so the machine goes before the environment that
	// holds its image files.
	media_env       env;
	test_machine    machine{ hd_tokens };
	running_device *drive = nullptr;
};

TEST_F(Ti99HdTest, DevicesAndTheirDrives)
{
	EXPECT_STREQ(device_config_get_info_string(drive->baseconfig, DEVICE_INFO_NAME), "TI99 MFM Hard disk");
	EXPECT_STREQ(device_config_get_info_string(drive->baseconfig, DEVICE_INFO_FAMILY), "Hard disks");
	EXPECT_STREQ(device_config_get_info_string(drive->baseconfig, DEVICE_INFO_VERSION), "1.0");
	running_device *ide = machine.device("idehd0");
	EXPECT_STREQ(device_config_get_info_string(ide->baseconfig, DEVICE_INFO_NAME), "TI99 IDE Hard disk");
	EXPECT_EQ(machine.device("mfmhd0:drive")->type, HARDDISK);
	EXPECT_EQ(machine.device("idehd0:drive")->type, IDE_HARDDISK);

	// nothing mounted: the ready bit is clear and nothing happens
	EXPECT_EQ(ti99_hd_get_status(drive) & TI99_HD_STATUS_READY, 0);
	chrn_id_hd id = {};
	EXPECT_EQ(ti99_hd_read_sector_id(drive, 0, &id), 0);
	track_buffer track;
	ti99_hd_read_track(drive, 0, &track.data, &track.length);
	EXPECT_EQ(track.data, nullptr);
	ti99_hd_seek(drive, 1);
	ti99_hd_write_track(drive, 0, nullptr, 0);

	// the IDE drive works the same on its own child
	mount(2, 1, 8, "idehd0:drive");
	// read_sector() uses the fixture's drive, so pointing it at the IDE device is enough to reuse
	// the helper.
	drive = ide;
	EXPECT_EQ(read_sector(0, 0, 5), expected(5));
}

TEST_F(Ti99HdTest, StatusSeekingIdsAndSectors)
{
	mount(4, 2, 32);
	EXPECT_EQ(ti99_hd_get_status(drive), 0xd8);
	chrn_id_hd id = {};
	EXPECT_EQ(ti99_hd_read_sector_id(drive, 1, &id), 3);
	// The first ID read gives sector 3, not 0: each call moves three sectors on, the same
	// interleave as in the track images.
	EXPECT_EQ((std::vector<int>{ id.C, id.H, id.R, id.N, id.data_id, int(id.flags) }), (std::vector<int>{ 0, 1, 3, 1, 3, 0 }));
	EXPECT_EQ(ti99_hd_get_status(drive), 0xd0);
	for (int i = 0; i < 10; i++)
		ti99_hd_read_sector_id(drive, 0, &id);
	// Ten more calls add 30 to the 3 of head 1, which shows that the position carries over from
	// one head to the other.
	EXPECT_EQ(id.R, 33 % 32);

	// sector (c, h, s) is s + 32 (h + 2 c)
	ti99_hd_seek(drive, 1);
	// Bit 0x80 is set on cylinder 0 only: one step inwards clears it, and the steps back at the
	// end of the test set it again.
	EXPECT_EQ(ti99_hd_get_status(drive) & 0x80, 0);
	EXPECT_EQ(read_sector(1, 1, 7), expected(7 + 32 * (1 + 2 * 1)));
	EXPECT_NE(ready(), 0);

	// another cylinder than the drive's: no read, the ready bit as it was
	std::vector<uint8_t> other = read_sector(2, 0, 0);
	EXPECT_NE(other, expected(2 * 64));
	EXPECT_NE(ready(), 0);

	// writing needs no seek
	std::vector<uint8_t> data(256, 0x5a);
	ti99_hd_write_sector(drive, 3, 0, 31, data.data());
	// The drive is still on cylinder 1 after the write, and reading does need the right cylinder:
	// two steps bring it to 3.
	ti99_hd_seek(drive, 1);
	ti99_hd_seek(drive, 1);
	EXPECT_EQ(read_sector(3, 0, 31), data);

	// one step beyond the last cylinder, where nothing is found
	ti99_hd_seek(drive, 1);
	ti99_hd_seek(drive, 1);
	uint8_t *buf = nullptr;
	int length = 0;
	ti99_hd_read_sector(drive, 4, 0, 0, &buf, &length);
	std::free(buf);
	track_buffer track;
	ti99_hd_read_track(drive, 0, &track.data, &track.length);
	EXPECT_EQ(track.data, nullptr);
	// More steps than there are cylinders, so the head has to stop at cylinder 0.
	for (int i = 0; i < 10; i++)
		ti99_hd_seek(drive, -1);
	EXPECT_EQ(ti99_hd_get_status(drive) & 0x80, 0x80);
}

TEST_F(Ti99HdTest, TrackImagesAndTheirInterleave)
{
	// With an interleave of 3, slot n holds sector 3n modulo the sector count. 32 shares no factor
	// with 3, so every sector turns up once: slot 11 holds 33 % 32 = 1. 18 is a multiple of 3, so
	// only sectors 0, 3, 6, 9, 12 and 15 appear, three times each.
	static const struct { int sectors; bool complete; } cases[] = { { 18, false }, { 32, true } };
	for (const auto &c : cases)
	{
		image_unload(machine.device("mfmhd0:drive"));
		mount(2, 2, c.sectors);
		track_buffer track;
		ti99_hd_read_track(drive, 1, &track.data, &track.length);
		ASSERT_NE(track.data, nullptr);
		// A track is 16 bytes of lead-in, 317 bytes a sector and 340 bytes at the end: 10500 bytes
		// for 32 sectors.
		ASSERT_EQ(track.length, 16 + c.sectors * (256 + 61) + 340);
		std::vector<int> seen(size_t(c.sectors), 0);
		for (int slot = 0; slot < c.sectors; slot++)
		{
			const uint8_t *s = track.data + 16 + slot * (256 + 61);
			EXPECT_EQ(s[10], 0xa1);
			EXPECT_EQ(s[11], 0xfe);
			EXPECT_EQ(s[12], 0);      // cylinder
			EXPECT_EQ(s[13], 1);      // head
			EXPECT_EQ(s[14], (3 * slot) % c.sectors);
			EXPECT_EQ(s[15], 2);      // size code of 256-byte sectors
			// The CRC starts at the 0xfe mark, after the 0xa1, and covers the mark and the four ID
			// bytes. It is stored high byte first.
			const uint16_t id_crc = ccitt_crc16(0xffff, s + 11, 5);
			EXPECT_EQ(s[16], id_crc >> 8);
			EXPECT_EQ(s[17], id_crc & 0xff);
			EXPECT_EQ(s[39], 0xa1);
			EXPECT_EQ(s[40], 0xfb);
			// Head 1 of cylinder 0 follows the sectors of head 0, so its sector s is s plus one
			// track's sectors on the disk.
			EXPECT_EQ(std::vector<uint8_t>(s + 41, s + 297), expected(uint32_t(s[14] + c.sectors)));
			const uint16_t data_crc = ccitt_crc16(0xffff, s + 40, 257);
			EXPECT_EQ(s[297], data_crc >> 8);
			EXPECT_EQ(s[298], data_crc & 0xff);
			seen[s[14]]++;
		}
		const bool complete = std::find(seen.begin(), seen.end(), 0) == seen.end();
		EXPECT_EQ(complete, c.complete) << c.sectors;
	}

	// a read track is accepted back: the formatted sectors come from the image
	track_buffer track;
	ti99_hd_read_track(drive, 1, &track.data, &track.length);
	std::vector<uint8_t> image(track.data, track.data + track.length);
	// The data CRC is left as it was, so the write has to take the changed field without a
	// matching CRC.
	image[16 + 41] = 0x77;   // sector 0 of head 1 gets a new first byte
	machine.clear_log();
	ti99_hd_write_track(drive, 1, image.data(), int(image.size()));
	EXPECT_EQ(machine.log_text(), "");
	std::vector<uint8_t> sector0 = expected(32);
	sector0[0] = 0x77;
	EXPECT_EQ(read_sector(0, 1, 0), sector0);
	EXPECT_EQ(read_sector(0, 1, 3), expected(35));
}

TEST_F(Ti99HdTest, MalformedTrackImages)
{
	mount(2, 2, 8);
	track_buffer track;
	ti99_hd_read_track(drive, 0, &track.data, &track.length);
	const std::vector<uint8_t> good(track.data, track.data + track.length);
	const std::string prefix = "ti99_hd error: write track: ";

	std::vector<uint8_t> other_head = good;
	// Changes the head byte in the ID field of each slot; the ID CRCs stay as they were.
	for (int slot = 0; slot < 8; slot++)
		other_head[16 + slot * 317 + 13] = 1;
	std::vector<uint8_t> no_dam = good;
	no_dam[16 + 39] = 0xa0;
	std::vector<uint8_t> no_idam = good;
	no_idam[16 + 10] = 0xa0;
	std::vector<uint8_t> cut = good;
	// Keeps the first sector's data mark, at offset 55, but only 59 of its 256 data bytes. This is
	// reported like a missing mark.
	cut.resize(16 + 100);
	// clang-format off
	static const struct { const std::vector<uint8_t> *image; int length; const char *log; } cases[] = {
		{ &good, 99, "Cannot find gap1 for cylinder 0, head 0.\n" },
		{ &good, 24, "Cannot find sync for track 0, head 0.\n" },
		{ &no_idam, -1, "Invalid track image for cyl=0, head=0. Cannot find any IDAM in track data.\n" },
		{ &other_head, 16 + 317, "Cylinder/head mismatch. Drive is on cyl=0, head=0, track data say cyl=0, head=1\n" },
		{ &no_dam, -1, "Cannot find DAM for cylinder 0, head 0, sector 0.\n" },
		{ &cut, -1, "Cannot find DAM for cylinder 0, head 0, sector 0.\n" },
	};
	// clang-format on
	std::vector<uint8_t> no_gap(good.size(), 0);
	// A length of -1 passes the whole image, and 99 stands for the all-zero image in full. Other
	// lengths cut the image short: 24 ends it 8 bytes into the first slot, and 16 + 317 just after
	// that slot.
	for (const auto &c : cases)
	{
		machine.clear_log();
		const std::vector<uint8_t> *image = c.image;
		if (c.length == 99)
			image = &no_gap;
		const int length = (c.length < 0 || c.length == 99) ? int(image->size()) : c.length;
		ti99_hd_write_track(drive, 0, image->data(), length);
		EXPECT_NE(machine.log_text().find(prefix + c.log), std::string::npos) << c.log << "\n" << machine.log_text();
	}
	// none of them wrote anything
	EXPECT_EQ(read_sector(0, 0, 0), expected(0));
}

} // namespace
