// Formatted Disk Image files: the header report, and no sector access.
#include "formats/disktest.h"
#include "testmachine.h"

#include "drux/formats/fdi_dsk.h"

#include <cstring>

namespace {

// Fills in a header field by field, opens the image and looks for each field in the machine's log,
// since reporting is all this format does; sector reads and writes must answer unsupported. A
// header with an exaggerated track count then goes through the malformed-image checks.
const floppy_format fdi_formats[] = {
	{ "fdi", "fdi", "Formatted Disk Image", fdi_dsk_identify, fdi_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

MCONFIG_START(empty_tokens)
MCONFIG_END

TEST(FdiDsk, TheHeaderIsReported)
{
	// The machine is there to capture the log, so it has to be running before the image is opened.
	test_machine machine(empty_tokens);
	machine.capture_log().boot();
	std::vector<uint8_t> disk(512, 0);
	std::memcpy(disk.data(), "Formatted Disk Image file\r\n", 27);
	std::memcpy(&disk[27], "maker", 5);
	std::memcpy(&disk[59], "note", 4);
	disk[140] = 2;
	disk[143] = 1;        // tracks 2
	disk[144] = 0;        // heads 1
	disk[145] = 1;
	disk[146] = 172;      // 300 rpm
	disk[147] = 3;
	disk[148] = 2;
	disk[149] = 0;
	// Two bytes per track, type and then size in units of 256: 2 is 512 bytes and 1 is 256. Data
	// starts at 512, so track 1 is at 512 + 512 = 1024.
	disk[152] = 0x80;
	disk[153] = 2;
	disk[154] = 0x81;
	disk[155] = 1;
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, fdi_formats);
	ASSERT_TRUE(floppy);
	EXPECT_NE(machine.log_text().find("FDI creator: maker\n"), std::string::npos) << machine.log_text();
	for (const char *line : { "FDI comment: note\n", "FDI version: 2\n", "FDI tracks: 2\n", "FDI heads: 1\n",
	                          "FDI media type: 5.25\"\n", "FDI rotation speed: 300\n", "FDI is write protected\n",
	                          "FDI is index synchronized\n", "FDI media TPI: 96\n", "FDI head TPI: 48\n",
	                          "FDI track 0 type 80 size 512 offset 512\n", "FDI track 1 type 81 size 256 offset 1024\n" })
		EXPECT_NE(machine.log_text().find(line), std::string::npos) << line;
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 2);
	read_sector(floppy.get(), 0, 0, 1, 256, FLOPPY_ERROR_UNSUPPORTED);
	std::vector<uint8_t> data(256);
	EXPECT_EQ(floppy_write_sector(floppy.get(), 0, 0, 1, 0, data.data(), 256, 0), FLOPPY_ERROR_UNSUPPORTED);

	// 65,536 tracks claimed: only 180 are described
	disk[142] = 0xff;
	// 180 two-byte entries from 152 on end exactly at byte 512.
	disk[143] = 0xff;
	exercise_malformed(fdi_formats, disk, { 30, 200, disk.size() });
}

} // namespace
