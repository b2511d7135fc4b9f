// The CD-ROM, hard-disk and microdrive image devices: mounting hunk-data
// images, read-only fall-back, creation with the option defaults, the
// refusals and their texts.
#include "cdimage.h"
#include "mediatest.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/harddriv.h"
#include "drux/devices/microdrv.h"
#include "drux/opresolv.h"
#include "emu/mconfig.h"
#include "lib/util/cdrom.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Global because the callbacks below are plain functions that receive the device and nothing of
// the fixture. The log outlives each test, so SetUp empties it; what TearDown's unloading adds at
// the end of one test never reaches the next.
std::vector<std::string> hd_calls;
int hd_loaded(running_device *image)
{
	hd_calls.push_back(std::string("load ") + image->tag.text);
	return 0;
}
void hd_unloading(running_device *image)
{
	// Notes whether the disk can still be reached at the moment of the call. The mount test
	// expects "unload open", so the device has to call this before it closes the disk file.
	hd_calls.push_back(std::string("unload ") + (hd_get_hard_disk_file(image) != nullptr ? "open" : "closed"));
}
const harddisk_callback_config hd_callbacks = { hd_loaded, hd_unloading };

// A hard disk whose configuration allows creating a missing image.
void creatable_hd_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// Answers this one query itself and passes the rest on, so the device is the stock hard disk
	// in all but the creatable flag.
	if (state == IMAGE_INFO_CREATABLE)
		info->i = 1;
	else
		harddisk_device_get_info(device, state, info);
}

// The callback configuration belongs to the device added just before it, so "harddisk" reports to
// hd_calls and "ide" does not. Adding or removing a plain hard disk here changes the numbered
// instance names that DeviceInformation expects.
MCONFIG_START(disk_config)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_HARDDISK_ADD("harddisk")
	MCONFIG_DEVICE_CONFIG(hd_callbacks)
	MCONFIG_IDE_HARDDISK_ADD("ide")
	MCONFIG_DEVICE_ADD("newdisk", creatable_hd_get_info, 0)
	MCONFIG_MICRODRIVE_ADD("mdv")
MCONFIG_END

class DiskDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		hd_calls.clear();
		machine.boot();
		// The image layer is started on a machine that has already booted; the tests mount their
		// files after this.
		image_init(machine);
	}
	// Unloads whatever a test left mounted, while the environment and the machine still exist.
	// Tests such as the read-only one rely on this and do not unload for themselves.
	void TearDown() override { image_unload_all(machine); }

	// A hard-disk image of the geometry, sector n filled with n + 1.
	void make_hd(const char *name, int cylinders, int heads, int sectors, int sectorbytes, bool writeable = true)
	{
		const std::string path = env.path(name);
		// The cast comes first so that the whole product is worked out in 64 bits: 10 x 2 x 8 x
		// 256 gives 40960 bytes, ten hunks of 4096.
		const uint64_t size = uint64_t(cylinders) * heads * sectors * sectorbytes;
		ASSERT_EQ(chd_create(path.c_str(), size, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
		chd_file *chd = nullptr;
		ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
		char text[64];
		std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, cylinders, heads, sectors, sectorbytes);
		// The geometry has to be stored before harddisk_open, which takes the disk's shape from
		// it; an image without it is refused, as "bare.chd" shows further down. The length counts
		// the terminating zero, as it does in images the device creates itself.
		ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
		harddisk_file *hd = harddisk_open(chd);
		ASSERT_NE(hd, nullptr);
		std::vector<uint8_t> sector(sectorbytes);
		// Four sectors are written whatever the geometry, so a caller must ask for at least four.
		// Later sectors are left alone and are expected to read as zeros.
		for (int n = 0; n < 4; n++)
		{
			std::fill(sector.begin(), sector.end(), uint8_t(n + 1));
			ASSERT_EQ(harddisk_write_sector(hd, uint32_t(n), sector.data()), 1u);
		}
		harddisk_close(hd);
		// Copied by value, because the pointer refers to the open file's own header and is of no
		// use after chd_close.
		chd_header header = *chd_get_header(chd);
		chd_close(chd);
		if (!writeable)
		{
			// Protection comes last: the sector writes above need a writeable image, and the
			// header is replaced by path once the file is closed.
			header.flags &= ~CHDFLAGS_IS_WRITEABLE;
			ASSERT_EQ(chd_set_header(path.c_str(), &header), CHDERR_NONE);
		}
	}

	// Builds a finished set of creation options from the guide and option specification of
	// "newdisk". Options not named in params take their defaults when the resolution is finished.
	// The caller owns the result and must pass it to option_resolution_close. The checks are
	// EXPECT because gtest's ASSERT macros return without a value and cannot be used in a function
	// that returns one.
	option_resolution *hd_options(std::vector<std::pair<const char *, const char *>> params)
	{
		option_resolution *res = option_resolution_create(image_device_get_create_option_guide(machine.device("newdisk")),
		                                                  image_device_get_formats(machine.device("newdisk"))->optspec);
		for (const auto &p : params)
			EXPECT_EQ(option_resolution_add_param(res, p.first, p.second), OPTIONRESOLUTION_ERROR_SUCCESS) << p.first;
		EXPECT_EQ(option_resolution_finish(res), OPTIONRESOLUTION_ERROR_SUCCESS);
		return res;
	}

	// Declared before the machine, so it is constructed first and destroyed last.
	media_env    env;
	test_machine machine{ disk_config };
};

TEST_F(DiskDeviceTest, DeviceInformation)
{
	static const struct
	{
		// The instance and brief names are what the image layer hands out after numbering, while
		// the extensions are read straight from the device's configuration.
		const char *tag, *name, *extensions, *instance, *brief;
		int type, writeable;
	// clang-format off
	} cases[] = {
		{ "cdrom", "Cdrom", "chd", "cdrom", "cdrm", IO_CDROM, 0 },
		{ "harddisk", "Harddisk", "chd,hd", "harddisk1", "hard1", IO_HARDDISK, 1 },   // "newdisk" is the second
		{ "ide", "IDE harddisk", "chd,hd", "ideharddrive", "idehd", IO_HARDDISK, 1 },
		{ "mdv", "Microdrive", "mdv", "cassette", "cass", IO_CASSETTE, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		running_device *device = machine.device(c.tag);
		// Fatal, since the lines that follow use the device; the tag tells which row of the table
		// failed.
		ASSERT_NE(device, nullptr) << c.tag;
		const image_device_info info = image_device_getinfo(device);
		EXPECT_EQ(info.type, c.type) << c.tag;
		EXPECT_EQ(info.readable, 1) << c.tag;
		EXPECT_EQ(info.writeable, c.writeable) << c.tag;
		EXPECT_EQ(info.creatable, 0) << c.tag;
		EXPECT_STREQ(info.name, c.name);
		EXPECT_STREQ(device_config_get_info_string(device->baseconfig, IMAGE_INFO_FILE_EXTENSIONS), c.extensions);
		EXPECT_STREQ(info.instance_name, c.instance);
		EXPECT_STREQ(info.brief_instance_name, c.brief);
	}
	// The IDE variant has a name of its own, yet still reports the family of the plain hard disk.
	EXPECT_STREQ(device_config_get_info_string(machine.device("ide")->baseconfig, DEVICE_INFO_FAMILY), "Harddisk");

	const image_device_format *cd = image_device_get_formats(machine.device("cdrom"));
	ASSERT_NE(cd, nullptr);
	EXPECT_STREQ(cd->name, "chdcd");
	EXPECT_STREQ(cd->description, "VOXA/DRUX CHD CD-ROM drive");
	EXPECT_STREQ(cd->extensions, "chd");
	EXPECT_STREQ(cd->optspec, "K512/1024/2048/[4096]");
	EXPECT_EQ(cd->next, nullptr);
	const image_device_format *hd = image_device_get_formats(machine.device("ide"));
	ASSERT_NE(hd, nullptr);
	EXPECT_STREQ(hd->name, "chd");
	EXPECT_STREQ(hd->description, "VOXA/DRUX CHD Hard drive");
	EXPECT_STREQ(hd->extensions, "chd,hd");
	EXPECT_EQ(image_device_get_formats(machine.device("mdv")), nullptr);

	// the defaults of a new hard disk
	static const struct { char option; int value; } defaults[] = {
		{ 'C', 512 }, { 'H', 4 }, { 'S', 16 }, { 'L', 512 }, { 'K', 4096 } };
	for (const auto &d : defaults)
	{
		// Starts at zero, which is none of the expected defaults, so a lookup that succeeds
		// without storing a value still fails the comparison.
		int value = 0;
		ASSERT_EQ(option_resolution_getdefault(hd->optspec, d.option, &value), OPTIONRESOLUTION_ERROR_SUCCESS);
		EXPECT_EQ(value, d.value) << d.option;
	}
}

TEST_F(DiskDeviceTest, HardDiskMountsReadWriteAndCallsTheSystem)
{
	make_hd("disk.chd", 10, 2, 8, 256);
	running_device *hd = machine.device("harddisk");
	ASSERT_EQ(image_load_existing(hd, "disk.chd"), 0) << image_error(hd);
	EXPECT_TRUE(image_is_writable(hd));
	// Compares the whole log, so a second load call for one mount would fail as well.
	EXPECT_EQ(hd_calls, std::vector<std::string>{ "load harddisk" });
	harddisk_file *file = hd_get_hard_disk_file(hd);
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(harddisk_get_chd(file), hd_get_chd_file(hd));
	EXPECT_EQ(harddisk_get_info(file)->cylinders, 10u);
	EXPECT_EQ(harddisk_get_info(file)->sectorbytes, 256u);
	std::vector<uint8_t> sector(256, 0);
	ASSERT_EQ(harddisk_read_sector(file, 2, sector.data()), 1u);
	// Sector 2 was filled with 2 + 1 = 3. Looking at the last of its 256 bytes shows that the
	// sector was read to its end.
	EXPECT_EQ(sector[255], 3);
	std::fill(sector.begin(), sector.end(), 0x5a);
	ASSERT_EQ(harddisk_write_sector(file, 1, sector.data()), 1u);
	image_unload(hd);
	// The log is checked before the getters: the disk was open during the callback and both
	// handles are gone once image_unload returns.
	EXPECT_EQ(hd_calls.back(), "unload open");
	EXPECT_EQ(hd_get_hard_disk_file(hd), nullptr);
	EXPECT_EQ(hd_get_chd_file(hd), nullptr);
	EXPECT_EQ(hd_get_chd_file(nullptr), nullptr);

	// the write reached the file
	running_device *ide = machine.device("ide");
	// Mounted through a different device after the first has let go of the file, so the 0x5a read
	// back comes from the file and not from anything the first device kept.
	ASSERT_EQ(image_load_existing(ide, "disk.chd"), 0) << image_error(ide);
	ASSERT_EQ(harddisk_read_sector(hd_get_hard_disk_file(ide), 1, sector.data()), 1u);
	EXPECT_EQ(sector[0], 0x5a);
	image_unload(ide);
	EXPECT_EQ(hd_calls.size(), 2u);   // the IDE variant has no configuration
}

TEST_F(DiskDeviceTest, ProtectedHardDiskMountsReadOnly)
{
	make_hd("locked.chd", 4, 1, 4, 512, false);
	running_device *hd = machine.device("harddisk");
	// The load has to succeed although the header forbids writing: the device falls back to
	// read-only instead of refusing, and the data stays readable, sector 3 holding 3 + 1 = 4.
	ASSERT_EQ(image_load_existing(hd, "locked.chd"), 0) << image_error(hd);
	EXPECT_FALSE(image_is_writable(hd));
	ASSERT_NE(hd_get_hard_disk_file(hd), nullptr);
	std::vector<uint8_t> sector(512);
	ASSERT_EQ(harddisk_read_sector(hd_get_hard_disk_file(hd), 3, sector.data()), 1u);
	EXPECT_EQ(sector[0], 4);
}

TEST_F(DiskDeviceTest, FilesThatAreNoImagesAreRefusedWithTheImageLayersText)
{
	// The two files fail at different stages. 200 bytes are enough to be read but their contents
	// are not an image's, while 10 bytes run out during the read, hence the two texts.
	env.write("junk.chd", std::string(200, 'x'));
	env.write("short.chd", std::string(10, 'V'));
	static const struct { const char *file, *error; } files[] = {
		{ "junk.chd", "invalid data" }, { "short.chd", "read error" } };
	static const char *const tags[] = { "cdrom", "harddisk", "ide" };
	for (const auto &f : files)
		for (const char *tag : tags)
		{
			running_device *device = machine.device(tag);
			EXPECT_NE(image_load_existing(device, f.file), 0) << tag;
			EXPECT_STREQ(image_error(device), f.error) << tag;
			// A refused file must leave nothing mounted, and the same device is used again for the
			// next file.
			EXPECT_FALSE(image_is_mounted(device)) << tag;
		}
	// "harddisk" has the callbacks and was given both files, so an empty log shows that a refused
	// image never reaches the system's load function.
	EXPECT_TRUE(hd_calls.empty());

	// a hard-disk image without geometry opens as an image but not as a disk
	ASSERT_EQ(chd_create(env.path("bare.chd").c_str(), 4096, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	running_device *hd = machine.device("harddisk");
	EXPECT_NE(image_load_existing(hd, "bare.chd"), 0);
	// The container itself is sound, so this checks that the handle is not left behind when the
	// disk on top of it cannot be opened.
	EXPECT_EQ(hd_get_chd_file(hd), nullptr);
	// neither does it hold a table of contents
	running_device *cd = machine.device("cdrom");
	EXPECT_NE(image_load_existing(cd, "bare.chd"), 0);
	EXPECT_EQ(cdrom_image_get_cdrom(cd), nullptr);
}

// Empty files are refused; images cut short either are refused or mount
// with every sector read whole or refused, never read past the file.
TEST_F(DiskDeviceTest, EmptyAndCutShortImages)
{
	env.write("empty.chd", std::string());
	for (const char *tag : { "cdrom", "harddisk", "ide" })
	{
		running_device *device = machine.device(tag);
		EXPECT_NE(image_load_existing(device, "empty.chd"), 0) << tag;
		EXPECT_FALSE(image_is_mounted(device)) << tag;
	}

	// Eight frames, frame n filled with 0x20 + n, so a frame read from the wrong place shows up by
	// its value.
	ASSERT_TRUE(write_cd_image(env.path("disc.chd"), { { "MODE1", 8, false } },
	                           [](uint32_t lba, uint8_t *frame) { std::memset(frame, int(0x20 + lba), 2048); }));
	make_hd("disk.chd", 4, 2, 4, 512);
	static const struct { const char *tag, *image; } disks[] = { { "cdrom", "disc.chd" }, { "harddisk", "disk.chd" } };
	for (const auto &d : disks)
	{
		const std::string whole = env.read(d.image);
		running_device *device = machine.device(d.tag);
		// The cuts run from a 64-byte stub, through a third and a half of the file, to a file
		// lacking just its last byte. The test does not say which of them must mount, only how
		// each outcome has to look.
		for (size_t keep : { size_t(64), whole.size() / 3, whole.size() / 2, whole.size() - 1 })
		{
			const std::string name = std::string("cut-") + d.image;
			ASSERT_TRUE(env.write(name, whole.substr(0, keep)));
			if (image_load_existing(device, name.c_str()) != 0)
			{
				EXPECT_FALSE(image_is_mounted(device)) << d.tag << " " << keep;
				continue;
			}
			// Sized for the 2048 data bytes of a MODE1 frame, which is also room enough for the
			// 512-byte disk sectors.
			std::vector<uint8_t> data(2048);
			for (uint32_t n = 0; n < 8; n++)
			{
				if (std::strcmp(d.tag, "cdrom") == 0)
				{
					// A refused read is an accepted result here; the contents are compared only
					// when the call reports one whole frame.
					if (cdrom_read_data(cdrom_image_get_cdrom(device), n, data.data(), CD_TRACK_MODE1) == 1)
					{
						EXPECT_EQ(data[0], 0x20 + n) << keep << " frame " << n;
					}
				}
				else if (harddisk_read_sector(hd_get_hard_disk_file(device), n, data.data()) == 1)
				{
					// make_hd filled sectors 0 to 3 with 1 to 4 and left the others, so sector 3
					// must give 4 and sector 4 must give 0.
					EXPECT_EQ(data[0], n < 4 ? n + 1 : 0) << keep << " sector " << n;
				}
			}
			// The next pass writes a file of the same name, so the device has to release this one
			// first.
			image_unload(device);
		}
	}
}

TEST_F(DiskDeviceTest, CdromMountsAnImageWithATableOfContents)
{
	const std::string path = env.path("disc.chd");
	// With hunks of exactly one frame, a hunk number is a frame number, which lets the loop below
	// write frame f with chd_write directly.
	ASSERT_EQ(chd_create(path.c_str(), 4 * CD_FRAME_SIZE, CD_FRAME_SIZE, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	cdrom_toc toc = {};
	toc.numtrks = 1;
	cdrom_type_from_string("MODE1", &toc.tracks[0]);
	toc.tracks[0].subtype = CD_SUB_NONE;
	toc.tracks[0].frames = 4;
	// The table of contents is what makes this container a CD: "bare.chd", which has none, is
	// refused by the same device.
	ASSERT_EQ(cdrom_write_metadata(chd, &toc), CHDERR_NONE);
	std::vector<uint8_t> frame(CD_FRAME_SIZE, 0);
	for (uint32_t f = 0; f < 4; f++)
	{
		std::fill(frame.begin(), frame.end(), uint8_t(0x10 + f));
		ASSERT_EQ(chd_write(chd, f, frame.data()), CHDERR_NONE);
	}
	chd_close(chd);

	running_device *cd = machine.device("cdrom");
	ASSERT_EQ(image_load_existing(cd, "disc.chd"), 0) << image_error(cd);
	// The file was written through a read-write handle just before, so it is the drive and not the
	// file that makes the mount read-only.
	EXPECT_FALSE(image_is_writable(cd));
	cdrom_file *file = cdrom_image_get_cdrom(cd);
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(mess_cd_get_cdrom_file(cd), file);
	EXPECT_EQ(cdrom_track_count(file), 1u);
	std::vector<uint8_t> data(2048);
	ASSERT_EQ(cdrom_read_data(file, 2, data.data(), CD_TRACK_MODE1), 1u);
	// Frame 2 was filled with 0x10 + 2 = 0x12.
	EXPECT_EQ(data[0], 0x12);
	image_unload(cd);
	EXPECT_EQ(cdrom_image_get_cdrom(cd), nullptr);
}

TEST_F(DiskDeviceTest, CreatingAHardDisk)
{
	// the plain device declares no creation, so the core refuses it
	EXPECT_NE(image_create(machine.device("harddisk"), "made.chd", nullptr, nullptr), 0);
	EXPECT_EQ(image_device_getinfo(machine.device("harddisk")).creatable, 0);

	running_device *disk = machine.device("newdisk");
	// 20 x 2 x 17 sectors of 256 bytes are 174080 bytes, exactly 170 hunks of 1024. None of the
	// five values is a default, so an option that was ignored would show.
	option_resolution *res = hd_options({ { "cylinders", "20" }, { "heads", "2" }, { "sectors", "17" }, { "sectorlength", "256" }, { "hunksize", "1024" } });
	// Creating also mounts: the disk file and the image handle are available at once, with no
	// separate load.
	ASSERT_EQ(image_create(disk, "made.chd", image_device_get_formats(disk), res), 0) << image_error(disk);
	harddisk_file *file = hd_get_hard_disk_file(disk);
	ASSERT_NE(file, nullptr);
	const harddisk_info *info = harddisk_get_info(file);
	EXPECT_EQ(info->cylinders, 20u);
	EXPECT_EQ(info->heads, 2u);
	EXPECT_EQ(info->sectors, 17u);
	EXPECT_EQ(info->sectorbytes, 256u);
	const chd_header *header = chd_get_header(hd_get_chd_file(disk));
	EXPECT_EQ(header->logicalbytes, 20u * 2 * 17 * 256);
	EXPECT_EQ(header->hunkbytes, 1024u);
	EXPECT_EQ(header->compression, CHDCOMPRESSION_NONE);
	char text[64] = {};
	uint32_t length = 0;
	ASSERT_EQ(chd_get_metadata(hd_get_chd_file(disk), HARD_DISK_METADATA_TAG, 0, text, sizeof(text), &length, nullptr, nullptr),
	          CHDERR_NONE);
	EXPECT_STREQ(text, "CYLS:20,HEADS:2,SECS:17,BPS:256");
	// The stored length includes the terminating zero, the same layout make_hd writes.
	EXPECT_EQ(length, std::strlen(text) + 1);
	image_unload(disk);
	// The resolution is closed before res is reused, as each call of hd_options makes a new one.
	option_resolution_close(res);

	// the defaults make 512 x 4 x 16 sectors of 512 bytes in 4096-byte hunks
	res = hd_options({});
	ASSERT_EQ(image_create(disk, "default.chd", image_device_get_formats(disk), res), 0) << image_error(disk);
	header = chd_get_header(hd_get_chd_file(disk));
	// 512 x 4 x 16 x 512 is 16777216 bytes. The cast keeps the product in 64 bits, the way make_hd
	// works out its size.
	EXPECT_EQ(header->logicalbytes, uint64_t(512) * 4 * 16 * 512);
	EXPECT_EQ(header->hunkbytes, 4096u);
	image_unload(disk);
	option_resolution_close(res);
}

TEST_F(DiskDeviceTest, MicrodriveIsABareFile)
{
	// one sector: the smallest file the drive takes
	std::string tape(686, 'z');
	// Six distinct letters at the front make the file position visible in the checks below.
	tape.replace(0, 6, "abcdef");
	env.write("tape.mdv", tape);
	running_device *mdv = machine.device("mdv");
	ASSERT_EQ(image_load_existing(mdv, "tape.mdv"), 0);
	EXPECT_TRUE(image_is_writable(mdv));
	// Zeroed and one byte longer than the read, so the three bytes end up as a terminated string.
	char buffer[4] = {};
	EXPECT_EQ(image_file_read(mdv, buffer, 3), 3u);
	EXPECT_STREQ(buffer, "abc");
	// Follows the read without a seek, so it lands at offset 3 and turns "abcdef" into "abcXYf".
	EXPECT_EQ(image_file_write(mdv, "XY", 2), 2u);
	image_unload(mdv);
	// Read after the unload, when the device has finished with the file; the remaining 680 bytes
	// must be unchanged.
	EXPECT_EQ(env.read("tape.mdv"), "abcXYf" + tape.substr(6));
}

} // namespace
