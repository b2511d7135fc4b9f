// The media options: the system's device options, their values from the
// command line and INI files, and their order.
#include "mediatest.h"
#include "testdrivers.h"

#include "drux/druxopts.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "lib/util/corefile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct parsed_options
{
	options_set *opts = core_options_create(nullptr);
	~parsed_options() { options_free(opts); }

	int parse(std::vector<std::string> args)
	{
		args.insert(args.begin(), "drux");
		std::vector<char *> argv;
		for (std::string &arg : args)
			argv.push_back(&arg[0]);
		return options_parse_command_line(opts, int(argv.size()), argv.data(), OPTION_PRIORITY_CMDLINE);
	}

	int read_ini(const std::string &text, int priority)
	{
		corefile *file;
		if (corefile_open_ram(text.data(), uint32_t(text.size()), FOPEN_READ, &file) != FILERR_NONE)
			return -1;
		const int result = options_parse_ini_file(opts, file, priority);
		corefile_close(file);
		return result;
	}

	std::string value(const char *name) { const char *v = options_get_string(opts, name); return v != nullptr ? v : "(null)"; }
};

TEST(DruxOptions, DeviceOptionsComeWithTheSystemName)
{
	parsed_options p;
	ASSERT_EQ(p.parse({ "mediasys", "-cart1", "a.bin", "-cartridge2", "b.bin", "-quik", "q.bin" }), 0);
	EXPECT_EQ(p.value("cartridge1"), "a.bin");
	EXPECT_EQ(p.value("cart2"), "b.bin");
	EXPECT_EQ(p.value("quickload"), "q.bin");
	EXPECT_TRUE(options_get_bool(p.opts, "added_device_options"));

	// the options are added once, for the first system named
	druxopts_system_name_callback(p.opts, "parentsys");
	druxopts_add_device_options(p.opts, &driver_mediasys);
	EXPECT_EQ(p.value("cartridge1"), "a.bin");

	// a system without image devices has none; an unknown name adds nothing
	parsed_options q;
	ASSERT_EQ(q.parse({ "nosuchsys" }), 0);
	EXPECT_FALSE(options_get_bool(q.opts, "added_device_options"));
	EXPECT_NE(q.parse({ "-cart1", "x" }), 0);
}

TEST(DruxOptions, IniFilesFollowTheCommandLine)
{
	parsed_options p;
	ASSERT_EQ(p.parse({ "mediasys", "-cart2", "cmdline.bin" }), 0);
	// the INI files are read after the command line, in priority order;
	// the command line keeps its values
	EXPECT_EQ(p.read_ini("cartridge1 drux.bin\ncart2 drux2.bin\nramsize 32K\n", OPTION_PRIORITY_DRUX_INI), 0);
	EXPECT_EQ(p.read_ini("cart1 system.bin\n", OPTION_PRIORITY_DRIVER_INI), 0);
	EXPECT_EQ(p.value("cartridge1"), "system.bin");
	EXPECT_EQ(p.value("cartridge2"), "cmdline.bin");
	EXPECT_EQ(p.value("ramsize"), "32K");

	// written back as a section of its own, internal markers left out
	corefile *file;
	ASSERT_EQ(corefile_open("out.ini", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	options_output_ini_file(p.opts, file);
	corefile_close(file);
	const std::string ini = read_file("out.ini");
	std::remove("out.ini");
	const size_t header = ini.find("# DRUX DEVICES");
	ASSERT_NE(header, std::string::npos);
	EXPECT_LT(header, ini.find("cartridge1                system.bin"));
	EXPECT_EQ(ini.find("added_device_options"), std::string::npos);
}

TEST(DruxOptions, ExtractingWithoutDeviceOptionsIsFatal)
{
	media_env env;
	test_machine machine(&driver_mediasys);
	image_init(machine);
	expect_fatal([&] { extract_device_options_for_device(env.options(), &driver_mediasys, machine->config, 0,
	                                                     machine.device("cart1")); },
	             "extract_device_options_for_device() called without device options");
	image_device_info info = image_device_getinfo(machine.device("cart1"));
	EXPECT_EQ(druxopts_get_device_image(&info), nullptr);
	image_unload_all(machine);
}

MCONFIG_START(two_media_config)
	MCONFIG_DEVICE_ADD("first", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("second", testimg_get_info<TESTIMG_READ | TESTIMG_MUST>, 0)
	MCONFIG_DEVICE_ADD("third", testimg_get_info<TESTIMG_READ | TESTIMG_MUST>, 0)
MCONFIG_END

MCONFIG_START(optional_media_config)
	MCONFIG_DEVICE_ADD("first", testimg_get_info<TESTIMG_READ>, 0)
MCONFIG_END

const game_driver driver_twomedia = { __FILE__, "0", "twomedia", "Two media", "2026", "Test", two_media_config,
                                      nullptr, nullptr, nullptr, nullptr, 0 };
const game_driver driver_optmedia = { __FILE__, "0", "optmedia", "Optional medium", "2026", "Test",
                                      optional_media_config, nullptr, nullptr, nullptr, nullptr, 0 };

// The start menu's refusal names every slot whose start needs a file, and
// each one's option; a system whose slots may stay empty has none.
TEST(DruxOptions, MediaRefusalNamesTheSlotsThatMustHoldAFile)
{
	char text[256] = "untouched";
	ASSERT_TRUE(druxopts_media_refusal(&driver_twomedia, text, sizeof(text)));
	EXPECT_STREQ(text, "twomedia cannot start without files in its cartridge2 and cartridge3 slots: give them on the "
	                   "command line (drux twomedia -cart2 <file> -cart3 <file>)");
	std::strcpy(text, "untouched");
	EXPECT_FALSE(druxopts_media_refusal(&driver_optmedia, text, sizeof(text)));
	EXPECT_STREQ(text, "untouched");
}

// A hard reset while slots the system cannot start without are empty is
// refused: the popup and the warning channel name them, and the machine
// runs on; with them filled the reset is scheduled.
TEST(DruxOptions, AHardResetIsRefusedWhileASlotItNeedsIsEmpty)
{
	media_env env;
	env.write("a.bin", "rom");
	test_machine machine(&driver_twomedia);
	machine.start();
	image_init(machine);
	for (const char *slot : { "second", "third" })
		ASSERT_EQ(image_load_existing(machine.device(slot), "a.bin"), 0);
	image_unload(machine.device("third"));
	{
		channel_capture out({ OUTPUT_CHANNEL_WARNING });
		machine_schedule_hard_reset(machine);
		const std::string text = "Hard reset not done: twomedia cannot start without a file in its cartridge3 slot: "
		                         "mount one first";
		EXPECT_EQ(out.text(), text + "\n");
		EXPECT_EQ(std::string(ui_popup_text()), text);
		EXPECT_FALSE(machine->voxa_data->hard_reset_pending);
	}
	image_unload(machine.device("second"));
	char text[256];
	ASSERT_TRUE(druxopts_reset_refusal(machine, text, sizeof(text)));
	EXPECT_STREQ(text, "Hard reset not done: twomedia cannot start without files in its cartridge2 and cartridge3 "
	                   "slots: mount them first");
	for (const char *slot : { "second", "third" })
		ASSERT_EQ(image_load_existing(machine.device(slot), "a.bin"), 0);
	EXPECT_FALSE(druxopts_reset_refusal(machine, text, sizeof(text)));
	machine_schedule_hard_reset(machine);
	EXPECT_TRUE(machine->voxa_data->hard_reset_pending);
	image_unload_all(machine);
}

// Before the next system: the last one's media options go back to their
// defaults at the lowest priority, so that an INI file may set them again.
TEST(DruxOptions, ForgettingTheMediaRevertsTheirOptions)
{
	media_env env;
	druxopts_add_device_options(env.options(), &driver_mediasys);
	env.set("cart1", "a.bin");
	options_set_string(env.options(), "quickload", "q.bin", OPTION_PRIORITY_CMDLINE);
	options_set_string(env.options(), "ramsize", "32K", OPTION_PRIORITY_CMDLINE);
	test_machine machine(&driver_mediasys);
	druxopts_forget_media(machine);
	EXPECT_STREQ(options_get_string(env.options(), "cartridge1"), "");
	EXPECT_STREQ(options_get_string(env.options(), "quickload"), "");
	EXPECT_STREQ(options_get_string(env.options(), "ramsize"), "32K");
	options_set_string(env.options(), "cartridge1", "ini.bin", OPTION_PRIORITY_DRIVER_INI);
	EXPECT_STREQ(options_get_string(env.options(), "cartridge1"), "ini.bin");
}

MCONFIG_START(other_media_config)
	MCONFIG_DEVICE_ADD("first", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("own", testimg_named_get_info, 0)
MCONFIG_END

const game_driver driver_othermedia = { __FILE__, "0", "othermedia", "Other media", "2026", "Test",
                                        other_media_config, nullptr, nullptr, nullptr, nullptr, 0 };

// Select New System: the next system's device options are there before its
// INI files and its start read them, so the switch prints nothing; options
// both systems have stay as they were, under the one header.
TEST(DruxOptions, ASystemChosenFromTheMenuGetsItsDeviceOptions)
{
	media_env env;
	druxopts_add_device_options(env.options(), &driver_mediasys);
	test_machine machine(&driver_mediasys);
	image_init(machine);
	channel_capture out({ OUTPUT_CHANNEL_ERROR, OUTPUT_CHANNEL_WARNING, OUTPUT_CHANNEL_INFO });
	machine->voxa_data->new_driver_pending = &driver_othermedia;
	druxopts_forget_media(machine);
	options_set_string(env.options(), "own", "disk.bin", OPTION_PRIORITY_DRIVER_INI);

	env.write("disk.bin", "d");
	test_machine next(&driver_othermedia);
	image_device_init(next);
	EXPECT_TRUE(image_is_mounted(next.device("own")));
	image_unload_all(next);
	EXPECT_EQ(out.text(), "");
	EXPECT_STREQ(options_get_string(env.options(), "ownname"), env.path("disk.bin").c_str());

	corefile *file;
	ASSERT_EQ(corefile_open("out.ini", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	options_output_ini_file(env.options(), file);
	corefile_close(file);
	const std::string ini = read_file("out.ini");
	const size_t header = ini.find("# DRUX DEVICES");
	EXPECT_NE(header, std::string::npos);
	EXPECT_EQ(ini.find("# DRUX DEVICES", header + 1), std::string::npos);
	image_unload_all(machine);
}

} // namespace
