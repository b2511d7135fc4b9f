// The image device core: names, mounting plans, ZIP paths, deferred loads,
// errors, hashes and hash-file texts, battery data; and the start-up steps.
#include "mediatest.h"
#include "zipwriter.h"

#include "drux/druxopts.h"
#include "drux/image.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/runloop.h"
#include "lib/util/corefile.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

MCONFIG_START(image_config)
	MCONFIG_DEVICE_ADD("rw", testimg_get_info<TESTIMG_READ | TESTIMG_WRITE | TESTIMG_CREATE>, 0)
	MCONFIG_DEVICE_ADD("ro", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("named", testimg_named_get_info, 0)
	MCONFIG_DEVICE_ADD("plain", test_plain_get_info, 0)
MCONFIG_END

class ImageTest : public ::testing::Test
{
protected:
	void SetUp() override { image_init(machine); }
	void TearDown() override { image_unload_all(machine); }

	running_device *rw() const { return machine.device("rw"); }
	running_device *ro() const { return machine.device("ro"); }

	media_env    env;
	test_machine machine{ image_config };
};

MCONFIG_START(twin_drives_config)
	MCONFIG_DEVICE_ADD("drive_a", testimg_named_get_info, 0)
	MCONFIG_DEVICE_ADD("drive_b", testimg_named_get_info, 0)
	MCONFIG_DEVICE_ADD("cart", testimg_get_info<TESTIMG_READ>, 0)
MCONFIG_END

// a slot named by its type and one whose own names are the same
MCONFIG_START(clashing_names_config)
	MCONFIG_DEVICE_ADD("first", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("second", testimg_cartname_get_info, 0)
MCONFIG_END

const game_driver names_driver = { "tests/drux/test_image.cpp", "0", "names", "Names", "2027", "Test",
	                               twin_drives_config, nullptr, nullptr, nullptr, nullptr, 0 };

// Two drives of one fixed name are numbered apart, so each option reaches
// its own; -validate refuses two media that still share a name.
TEST(ImageNames, SharedNamesAreNumberedApartOrRefused)
{
	media_env env;
	{
		test_machine machine{ twin_drives_config };
		static const struct { const char *tag, *instance, *brief; } cases[] = {
			{ "drive_a", "ownname1", "own1" }, { "drive_b", "ownname2", "own2" }, { "cart", "cartridge", "cart" },
		};
		for (const auto &c : cases)
		{
			const image_device_info info = image_device_getinfo(machine.device(c.tag));
			EXPECT_STREQ(info.instance_name, c.instance) << c.tag;
			EXPECT_STREQ(info.brief_instance_name, c.brief) << c.tag;
		}
		channel_capture errors(OUTPUT_CHANNEL_ERROR);
		EXPECT_EQ(image_validity_check(&names_driver, machine->config), 0) << errors.text();
	}
	test_machine machine{ clashing_names_config };
	channel_capture errors(OUTPUT_CHANNEL_ERROR);
	EXPECT_EQ(image_validity_check(&names_driver, machine->config), 1);
	EXPECT_NE(errors.text().find("tests/drux/test_image.cpp: names has two media named 'cartridge' (devices 'first' "
	                             "and 'second')"),
	          std::string::npos)
	    << errors.text();
	EXPECT_NE(errors.text().find("two media named 'cart' "), std::string::npos) << errors.text();
}

TEST_F(ImageTest, NamesAndDescriptions)
{
	// two devices of one type are numbered; a device's own names win
	static const struct { const char *tag, *instance, *brief; } cases[] =
	{
		{ "rw", "cartridge1", "cart1" },
		{ "ro", "cartridge2", "cart2" },
		{ "named", "ownname", "own" },
	};
	for (const auto &c : cases)
	{
		const image_device_info info = image_device_getinfo(machine.device(c.tag));
		EXPECT_STREQ(info.instance_name, c.instance) << c.tag;
		EXPECT_STREQ(info.brief_instance_name, c.brief) << c.tag;
	}
	EXPECT_FALSE(is_image_device(machine.device("plain")));
	EXPECT_EQ(image_device_count(machine->config), 3);
	EXPECT_EQ(image_absolute_index(ro()), 1);
	EXPECT_EQ(image_from_absolute_index(machine, 2), machine.device("named"));

	const image_device_info info = image_device_getinfo(rw());
	EXPECT_STREQ(info.file_extensions, "bin");
	EXPECT_STREQ(info.file_extensions + 4, "rom");
	EXPECT_EQ(info.file_extensions[8], 0);
	EXPECT_TRUE(image_device_uses_file_extension(rw(), ".BIN"));
	EXPECT_TRUE(image_device_uses_file_extension(rw(), "rom"));
	EXPECT_FALSE(image_device_uses_file_extension(rw(), "bi"));

	EXPECT_STREQ(device_typename(IO_SNAPSHOT), "snapshot");
	EXPECT_STREQ(device_brieftypename(IO_SNAPSHOT), "dump");
	EXPECT_EQ(device_typename(0), nullptr);
	EXPECT_EQ(device_typename(IO_COUNT), nullptr);
}

TEST_F(ImageTest, MissingPathIsCreatedOnACreatableDevice)
{
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	ASSERT_EQ(image_load_existing(rw(), "new.bin"), 0);
	EXPECT_TRUE(file_exists(env.path("new.bin")));
	EXPECT_TRUE(image_is_created(rw()));
	EXPECT_TRUE(image_is_writable(rw()));
	// the create routine runs, with format 0 and no option resolution
	EXPECT_EQ(recorded.log, std::vector<std::string>{ "create 0 none" });
	EXPECT_EQ(out.text(), "Image 'new.bin' was successfully loaded.\n");
	EXPECT_STREQ(image_filename(rw()), env.path("new.bin").c_str());
	EXPECT_EQ(image_crc(rw()), 0u);   // no hash for an image opened for writing

	image_unload(rw());
	EXPECT_FALSE(image_is_mounted(rw()));
	EXPECT_EQ(recorded.log.back(), "unload");
}

TEST_F(ImageTest, PlansOfReadOnlyAndUncreatableDevices)
{
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	EXPECT_EQ(image_load_existing(ro(), "absent.bin"), 1);
	EXPECT_STREQ(image_error(ro()), "File not found");
	EXPECT_EQ(out.text(), "Error: Unable to load image 'absent.bin': File not found\n");
	EXPECT_FALSE(file_exists(env.path("absent.bin")));

	// a device that cannot create has an empty create plan
	out.clear();
	EXPECT_EQ(image_create(ro(), "made.bin", nullptr, nullptr), 1);
	EXPECT_STREQ(image_error(ro()), "File not found");
	EXPECT_EQ(out.text(), "Error: Unable to create image 'made.bin': File not found\n");
	EXPECT_TRUE(recorded.log.empty());

	// an existing file opens read-only on a read-only device and is hashed
	const std::vector<uint8_t> data = { 't', 'e', 's', 't' };
	env.write("rom.bin", data);
	ASSERT_EQ(image_load_existing(ro(), "rom.bin"), 0);
	EXPECT_FALSE(image_is_writable(ro()));
	EXPECT_EQ(image_crc(ro()), 0xd87f7e0cu);
	EXPECT_STREQ(image_filetype(ro()), "bin");
	EXPECT_STREQ(image_basename_noext(ro()), "rom");
	char buffer[8] = {};
	EXPECT_EQ(image_file_read(ro(), buffer, sizeof(buffer)), 4u);
	EXPECT_STREQ(buffer, "test");
	EXPECT_EQ(image_file_length(ro()), 4u);
	EXPECT_NE(image_file_eof(ro()), 0);
}

// A path that names something that is not a readable file says what it is.
TEST_F(ImageTest, DirectoriesAndUnreadableFilesSayWhatTheyAre)
{
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	ASSERT_EQ(mkdir(env.path("adir").c_str(), 0777), 0);
	EXPECT_EQ(image_load_existing(ro(), "adir"), 1);
	EXPECT_STREQ(image_error(ro()), "Is a directory");
	EXPECT_EQ(out.text(), "Error: Unable to load image 'adir': Is a directory\n");
	EXPECT_EQ(image_load_existing(rw(), "adir"), 1) << "a creatable device does not create over it";
	EXPECT_STREQ(image_error(rw()), "Is a directory");

	// root reads every file: the check runs in a child that is not root
	env.write("locked.bin", std::vector<uint8_t>{ 1, 2, 3 });
	ASSERT_EQ(chmod(env.path("locked.bin").c_str(), 0), 0);
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
			_exit(2);
		const bool refused = image_load_existing(ro(), "locked.bin") == 1;
		if (!refused || std::strcmp(image_error(ro()), "Permission denied") != 0)
			std::fprintf(stderr, "child: %s\n", refused ? image_error(ro()) : "loaded");
		_exit(refused && std::strcmp(image_error(ro()), "Permission denied") == 0 ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST_F(ImageTest, ZipMembersOpenReadOnly)
{
	ASSERT_TRUE(write_zip_of_texts(env.path("pack.zip"), { { "first.bin", "one" }, { "dir/file.bin", "two" } }));
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });

	// read+write fails on the archive, read-only opens its first member
	ASSERT_EQ(image_load_existing(rw(), "pack.zip"), 0);
	EXPECT_FALSE(image_is_writable(rw()));
	EXPECT_FALSE(image_is_created(rw()));
	EXPECT_EQ(std::string(image_filename(rw())), env.path("pack.zip") + "/first.bin");
	EXPECT_STREQ(image_basename(rw()), "first.bin");

	// a path inside the archive, letters and separators as the user wrote them
	ASSERT_EQ(image_load_existing(ro(), "pack.zip\\DIR\\File.BIN"), 0);
	char buffer[4] = {};
	image_file_read(ro(), buffer, 3);
	EXPECT_STREQ(buffer, "two");
	EXPECT_EQ(std::string(image_filename(ro())), env.path("pack.zip") + "/DIR/File.BIN");

	// creating through an archive is refused
	EXPECT_EQ(image_create(rw(), "pack.zip\\new.bin", nullptr, nullptr), 1);
	EXPECT_STREQ(image_error(rw()), "File not found");
}

TEST_F(ImageTest, DeferredLoadRunsItsRoutineLater)
{
	env.write("game.bin", "data");
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	image_defer_finish(ro());
	ASSERT_EQ(image_load_existing(ro(), "game.bin"), 0);
	EXPECT_TRUE(recorded.log.empty());
	EXPECT_EQ(out.text(), "");
	EXPECT_TRUE(image_is_mounted(ro()));
	EXPECT_EQ(image_finish_load(ro()), 0);
	EXPECT_EQ(recorded.log, std::vector<std::string>{ "load game.bin" });
	// nothing is pending any more
	EXPECT_EQ(image_finish_load(ro()), 0);
	EXPECT_EQ(recorded.log.size(), 1u);
}

TEST_F(ImageTest, FailedRoutinesLeaveTheirErrorAndAnEmptySlot)
{
	env.write("bad.bin", "data");
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	static const struct { const char *message, *expected; } cases[] =
	{
		{ "Header is damaged", "Header is damaged" },   // the routine's own error
		{ nullptr, "Unspecified error" },                // a bare failure
	};
	for (const auto &c : cases)
	{
		recorded.load_result = 1;
		recorded.load_error = c.message;
		EXPECT_EQ(image_load_existing(ro(), "bad.bin"), 1);
		EXPECT_STREQ(image_error(ro()), c.expected);
		EXPECT_FALSE(image_is_mounted(ro()));
		EXPECT_EQ(image_pcb(ro()), nullptr);
		EXPECT_EQ(image_longname(ro()), nullptr);
	}
	// the failed load's unload routine does not run
	EXPECT_EQ(recorded.log, (std::vector<std::string>{ "load bad.bin", "load bad.bin" }));
}

// A load that fails leaves the slot with the image it held: a file that
// does not open never reaches the device, one the device refuses costs an
// unload and a second load of the old image. The error is the failed load's;
// an old image that will not load again leaves the slot empty.
TEST_F(ImageTest, AFailedLoadKeepsTheMountedImage)
{
	env.write("hash/testsys.hsi", "<hashfile>\n <hash name=\"Kept Game\" crc32=\"d87f7e0c\"/>\n</hashfile>\n");
	env.write("old.bin", "test");
	env.write("bad.bin", "data");
	env.write("a/same.bin", "test");
	env.write("b/same.bin", "data");
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	typedef std::vector<std::string> log;
	// clang-format off
	const struct { const char *old, *path; bool create; const char *refuse, *error; log calls; bool kept; } cases[] = {
		{ "old.bin",    "none.bin",   false, "",         "File not found",    {},                                          true },
		{ "old.bin",    "new.bin",    true,  "",         "File not found",    {},                                          true },
		{ "old.bin",    "bad.bin",    false, "bad.bin",  "Header is damaged", { "unload", "load bad.bin", "load old.bin" }, true },
		{ "a/same.bin", "b/same.bin", false, "same.bin", "Header is damaged", { "unload", "load same.bin", "load same.bin" }, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.path);
		recorded.clear();
		ASSERT_EQ(image_load_existing(ro(), c.old), 0);
		EXPECT_STREQ(image_longname(ro()), "Kept Game");
		recorded.log.clear();
		recorded.refuse = c.refuse;
		recorded.load_error = "Header is damaged";
		EXPECT_EQ(c.create ? image_create(ro(), c.path, nullptr, nullptr) : image_load_existing(ro(), c.path), 1);
		EXPECT_STREQ(image_error(ro()), c.error);
		EXPECT_EQ(recorded.log, c.calls);
		ASSERT_EQ(image_is_mounted(ro()), c.kept);
		if (!c.kept)
			continue;
		EXPECT_EQ(std::string(image_filename(ro())), env.path(c.old));
		EXPECT_STREQ(image_longname(ro()), "Kept Game");
		char bytes[5] = {};
		ASSERT_EQ(image_file_seek(ro(), 0, SEEK_SET), 0);
		EXPECT_EQ(image_file_read(ro(), bytes, 4), 4u);
		EXPECT_STREQ(bytes, "test");
	}
	// a load that succeeds replaces the kept image as before
	recorded.clear();
	ASSERT_EQ(image_load_existing(ro(), "old.bin"), 0);
	ASSERT_EQ(image_load_existing(ro(), "bad.bin"), 0);
	EXPECT_EQ(recorded.log, (log{ "load old.bin", "unload", "load bad.bin" }));
	EXPECT_EQ(image_longname(ro()), nullptr);
}

TEST_F(ImageTest, HashFileTextsFromTheSystemsHashFile)
{
	// the test machine's system is "testsys"; the last matching entry wins
	env.write("hash/testsys.hsi",
		"<hashfile>\n"
		" <hash name=\"Other\" crc32=\"00000000\"/>\n"
		" <hash name=\"First\" crc32=\"D87F7E0C\"><pcb>early</pcb></hash>\n"
		" <hash name=\"Test Game\" crc32=\"d87f7e0c\" type=\"cart\">\n"
		"  <year>1999</year><manufacturer>Maker</manufacturer><status>good</status>\n"
		"  <pcb> MAPPER </pcb><extrainfo>x</extrainfo>\n"
		" </hash>\n"
		"</hashfile>\n");
	env.write("rom.bin", "test");
	ASSERT_EQ(image_load_existing(ro(), "rom.bin"), 0);
	EXPECT_STREQ(image_longname(ro()), "Test Game");
	EXPECT_STREQ(image_year(ro()), "1999");
	EXPECT_STREQ(image_manufacturer(ro()), "Maker");
	EXPECT_STREQ(image_playable(ro()), "good");
	EXPECT_STREQ(image_pcb(ro()), " MAPPER ");
	EXPECT_STREQ(image_extrainfo(ro()), "x");
	image_unload(ro());
	EXPECT_EQ(image_pcb(ro()), nullptr);
}

// A hash file's problems are silent: what was read before them still names
// the image, and nothing is shown.
TEST_F(ImageTest, AMalformedHashFileIsReadSilently)
{
	env.write("hash/testsys.hsi", "<hashfile>\n <hash name=\"Test Game\" crc32=\"d87f7e0c\"/>\n <bogus/>\n <hash name=");
	env.write("rom.bin", "test");
	channel_capture warnings(OUTPUT_CHANNEL_WARNING), errors(OUTPUT_CHANNEL_ERROR);
	ASSERT_EQ(image_load_existing(ro(), "rom.bin"), 0);
	EXPECT_STREQ(image_longname(ro()), "Test Game");
	EXPECT_EQ(warnings.text(), "");
	EXPECT_EQ(errors.text(), "");
	image_unload(ro());
}

TEST_F(ImageTest, UnmountedFileAccessIsFatal)
{
	char buffer[4];
	expect_fatal([&] { image_file_read(ro(), buffer, 4); }, "Illegal operation on unmounted image");
	expect_fatal([&] { image_file_length(ro()); }, "Illegal operation on unmounted image");
	expect_fatal([&] { image_load(ro(), nullptr, 0, 0, nullptr); }, "image_load(): path is NULL");
}

TEST_F(ImageTest, BatteryFilesBesideTheImage)
{
	env.write("dir/save.game.bin", "x");
	ASSERT_EQ(image_load_existing(ro(), "dir/save.game.bin"), 0);
	uint8_t data[4] = { 1, 2, 3, 4 };
	image_battery_save(ro(), data, 4);
	EXPECT_EQ(env.read("nvram/testsys/save.game.nv"), std::string("\x01\x02\x03\x04", 4));

	uint8_t back[6];
	image_battery_load(ro(), back, 6, 0xee);
	EXPECT_EQ(std::vector<uint8_t>(back, back + 6), (std::vector<uint8_t>{ 1, 2, 3, 4, 0xee, 0xee }));
	expect_fatal([&] { image_battery_save(ro(), data, 0); }, "Must specify sensical buffer/length");
}

TEST_F(ImageTest, WorkingDirectoryFollowsTheSoftwareTree)
{
	// "software" then the system's own directory, without regard to case
	ASSERT_EQ(mkdir(env.path("Software").c_str(), 0777), 0);
	ASSERT_EQ(mkdir(env.path("Software/TESTSYS").c_str(), 0777), 0);
	EXPECT_EQ(std::string(image_working_directory(ro())), env.dir().path() + "/Software/TESTSYS");
	env.write("sub/x.bin", "x");
	ASSERT_EQ(image_load_existing(ro(), "sub/x.bin"), 0);
	EXPECT_EQ(std::string(image_working_directory(ro())), env.path("sub/"));
}

MCONFIG_START(running_config)
	MCONFIG_DEVICE_ADD("reset", testimg_get_info<TESTIMG_READ | TESTIMG_RESET>, 0)
	MCONFIG_DEVICE_ADD("plainimg", testimg_get_info<TESTIMG_READ>, 0)
MCONFIG_END

TEST(ImageRunning, MessagesBecomePopupsAndResetOnLoadResets)
{
	media_env env;
	env.write("game.bin", "data");
	test_machine machine(running_config);
	machine.boot();
	image_init(machine);
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;

	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	ASSERT_EQ(image_load_existing(machine.device("plainimg"), "game.bin"), 0);
	EXPECT_STREQ(ui_popup_text(), "Image 'game.bin' was successfully loaded.");
	EXPECT_EQ(image_load_existing(machine.device("plainimg"), "none.bin"), 1);
	EXPECT_STREQ(ui_popup_text(), "Error: Unable to load image 'none.bin': File not found\n");
	EXPECT_EQ(out.text(), "");

	// loading while the machine runs into a reset-on-load device resets it
	ui_popup_time(0, "%s", "");
	ASSERT_EQ(image_load_existing(machine.device("reset"), "game.bin"), 0);
	EXPECT_TRUE(machine->voxa_data->hard_reset_pending);
	EXPECT_STREQ(ui_popup_text(), "");
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	image_unload_all(machine);
}

/* ----- start-up ----- */

MCONFIG_START(startup_config)
	MCONFIG_DEVICE_ADD("first", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("second", testimg_get_info<TESTIMG_READ | TESTIMG_MUST>, 0)
MCONFIG_END

class StartupTest : public ::testing::Test
{
protected:
	void SetUp() override { druxopts_add_device_options(env.options(), machine->gamedrv); }

	media_env    env;
	test_machine machine{ startup_config };
};

TEST_F(StartupTest, MustBeLoadedDeviceWithoutImageEndsTheRun)
{
	env.set("cartridge1", "");   // an empty value is no image
	const fatal_result failed = fatal_result_of([&] { image_device_init(machine); });
	EXPECT_EQ(failed.text, "Driver requires that device \"cartridge2\" must have an image to load");
	EXPECT_EQ(failed.exit_code, 4);
	// the devices before it had their start-up routine
	EXPECT_EQ(recorded.log, std::vector<std::string>{ "postload first empty" });
}

TEST_F(StartupTest, LoadsWaitForThePostDeviceStep)
{
	env.write("a.bin", "a");
	env.write("dir/b.bin", "b");
	env.set("cart1", "a.bin");
	env.set("cartridge2", "dir/b.bin");
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	image_device_init(machine);
	// each start-up routine right after its own device's load; no routine yet
	EXPECT_EQ(recorded.log, (std::vector<std::string>{ "postload first mounted", "postload second mounted" }));
	image_postdevice_init(machine);
	EXPECT_EQ(recorded.log.size(), 4u);
	EXPECT_EQ(recorded.log[2], "load a.bin");
	EXPECT_EQ(recorded.log[3], "load b.bin");
	EXPECT_EQ(out.text(), "");

	// at exit the mounted names go back into the options
	machine.exit();
	EXPECT_EQ(std::string(options_get_string(env.options(), "cartridge1")), env.path("a.bin"));
	EXPECT_EQ(machine->images_data, nullptr);
}

TEST_F(StartupTest, FailuresNameTheFileWithoutItsDirectories)
{
	env.write("dir/b.bin", "b");
	env.set("cartridge2", "dir/b.bin");
	recorded.load_result = 1;
	image_device_init(machine);
	const fatal_result failed = fatal_result_of([&] { image_postdevice_init(machine); });
	EXPECT_EQ(failed.text, "Device Test Image load (b.bin) failed: Unspecified error");
	EXPECT_EQ(failed.exit_code, 4);
	EXPECT_EQ(machine->images_data, nullptr);   // everything was unloaded first

	// a start-up load that does not open stops the pre-device step
	test_machine other(startup_config);
	env.set("cartridge1", "missing/c.bin");
	const fatal_result missing = fatal_result_of([&] { image_device_init(other); });
	EXPECT_EQ(missing.text, "Device Test Image load (c.bin) failed: File not found");
	EXPECT_EQ(missing.exit_code, 4);
}

TEST_F(StartupTest, WriteConfigStoresTheMountedNames)
{
	env.write("a.bin", "a");
	env.set("cartridge1", "a.bin");
	env.set("cartridge2", "a.bin");
	env.set("writeconfig", "1");
	env.set("inipath", ".");
	image_device_init(machine);
	image_postdevice_init(machine);
	image_unload(machine.device("second"));
	machine.exit();
	const std::string ini = env.read("testsys.ini");
	EXPECT_NE(ini.find("DRUX DEVICES"), std::string::npos) << ini;
	EXPECT_NE(ini.find("cartridge1                " + env.path("a.bin") + "\r\n"), std::string::npos) << ini;
	EXPECT_NE(ini.find("cartridge2                \r\n"), std::string::npos) << ini;
}

} // namespace
