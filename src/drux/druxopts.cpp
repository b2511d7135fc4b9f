// druxopts.cpp - media options, help text and the media listing commands.
//
// No image devices or software lists exist yet: systems have no device
// options, "listmedia" shows "(none)" for each, "listsoftware" writes an
// empty document and identification finds nothing in software lists.
#include "druxopts.h"

#include "emu/driver.h"
#include "emu/info.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"

static const option_entry drux_option_table[] =
{
	{ nullptr, nullptr, OPTION_HEADER, "DRUX SPECIFIC OPTIONS" },
	{ "ramsize;ram", nullptr, 0, "size of RAM (if supported by driver)" },
	{ "writeconfig;wc", "0", OPTION_BOOLEAN, "writes configuration to (driver).ini on exit" },
	{ "newui;nu", "0", OPTION_BOOLEAN, "use the new DRUX UI" },
	{ "added_device_options", "0", OPTION_BOOLEAN | OPTION_INTERNAL, "device-specific options have been added" },
	{ nullptr }
};

int druxopts_add_options(options_set *opts)
{
	if (!options_add_entries(opts, drux_option_table))
		return 0;
	return options_set_callback(opts, "<UNADORNED0>", druxopts_system_name_callback) != 0;
}

void druxopts_system_name_callback(options_set *opts, const char *value)
{
	if (options_get_bool(opts, "added_device_options"))
		return;
	const game_driver *driver = driver_find_by_name(value);
	if (driver != nullptr)
		druxopts_add_device_options(opts, driver);
}

void druxopts_add_device_options(options_set *opts, const game_driver *driver)
{
	// One option per image device; there are no image devices yet.
	(void)driver;
	options_set_bool(opts, "added_device_options", 1, 150);
}

void clidrux_display_help()
{
	channel_printf_info("DRUX v%s\n"
		"Multi-system emulator, by the DRUX developers\n\n", build_version);
	channel_printf_info(
		"DRUX is an emulator: it reproduces, more or less faithfully, the behaviour\n"
		"of several computer and console systems. But hardware is useless without\n"
		"software, so dumps of the ROMs, cartridges, discs and cassettes that run on\n"
		"those systems are needed. Such dumps are protected like any other\n"
		"commercial software and may only be used by the owners of the media they\n"
		"were taken from. They are not distributed with DRUX. Distributing them\n"
		"together with DRUX is against the law, and anyone who does so should be\n"
		"reported; the DRUX developers have no part in it and accept no\n"
		"responsibility for it.\n\n");
	channel_printf_info(
		"Usage:  DRUX <system> <device> <software> <options>\n"
		"\n"
		"        DRUX -showusage    for a brief list of options\n"
		"        DRUX -showconfig   for a list of configuration options\n"
		"        DRUX -listdevices  for a full list of supported devices\n"
		"        DRUX -createconfig to create a drux.ini\n"
		"\n"
		"See config.txt and windows.txt for usage instructions.\n");
}

int clidrux_listmedia(options_set *opts, const char *gamename)
{
	(void)opts;
	int count = 0;

	std::printf(" SYSTEM      DEVICE NAME (brief)   IMAGE FILE EXTENSIONS SUPPORTED    \n");
	std::printf("----------  --------------------  ------------------------------------\n");

	for (int drvindex = 0; driver_list[drvindex] != nullptr; drvindex++)
	{
		const game_driver *driver = driver_list[drvindex];
		if (str_wildcard_cmp(gamename, driver->name) != 0)
			continue;
		// No system has image devices, so none lists an extension.
		std::printf("%-13s(none)\n", driver->name);
		count++;
	}

	if (count == 0)
	{
		std::printf("There are no Computers or Consoles named %s\n", gamename);
		return 5;
	}
	return 0;
}

static const char *const softlist_dtd[] =
{
	"<!ELEMENT softwarelists (softwarelist*)>",
	"\t<!ELEMENT softwarelist (software+)>",
	"\t\t<!ATTLIST softwarelist name CDATA #REQUIRED>",
	"\t\t<!ATTLIST softwarelist description CDATA #IMPLIED>",
	"\t\t<!ELEMENT software (description, year?, publisher, part*)>",
	"\t\t\t<!ATTLIST software name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST software cloneof CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST software supported (yes|partial|no) \"yes\">",
	"\t\t\t<!ELEMENT description (#PCDATA)>",
	"\t\t\t<!ELEMENT year (#PCDATA)>",
	"\t\t\t<!ELEMENT publisher (#PCDATA)>",
	"\t\t\t<!ELEMENT part (dataarea*)>",
	"\t\t\t\t<!ATTLIST part name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST part interface CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST part feature CDATA #IMPLIED>",
	"\t\t\t\t<!ELEMENT dataarea (rom*)>",
	"\t\t\t\t\t<!ATTLIST dataarea name CDATA #REQUIRED>",
	"\t\t\t\t\t<!ATTLIST dataarea size CDATA #REQUIRED>",
	"\t\t\t\t\t<!ATTLIST dataarea databits (8|16|32|64) \"8\">",
	"\t\t\t\t\t<!ATTLIST dataarea endian (big|little) \"little\">",
	"\t\t\t\t\t<!ELEMENT rom EMPTY>",
	"\t\t\t\t\t\t<!ATTLIST rom name CDATA #IMPLIED>",
	"\t\t\t\t\t\t<!ATTLIST rom size CDATA #REQUIRED>",
	"\t\t\t\t\t\t<!ATTLIST rom crc CDATA #IMPLIED>",
	"\t\t\t\t\t\t<!ATTLIST rom md5 CDATA #IMPLIED>",
	"\t\t\t\t\t\t<!ATTLIST rom sha1 CDATA #IMPLIED>",
	"\t\t\t\t\t\t<!ATTLIST rom offset CDATA #IMPLIED>",
	"\t\t\t\t\t\t<!ATTLIST rom status (baddump|nodump|good) \"good\">",
	"\t\t\t\t\t\t<!ATTLIST rom loadflag (load16_byte|load16_word|load16_word_swap|load32_byte|load32_word|load32_word_swap|load32_dword|load64_word|load64_word_swap|reload) #IMPLIED>",
};

int clidrux_listsoftware(options_set *opts, const char *gamename)
{
	(void)opts;
	(void)gamename;

	std::printf("<?xml version=\"1.0\"?>\n");
	std::printf("<!DOCTYPE softwarelist [\n");
	for (const char *line : softlist_dtd)
		std::printf("%s\n", line);
	std::printf("]>\n\n");
	std::printf("<softwarelists>\n");
	// No system has a software-list device, so no list is written.
	std::printf("</softwarelists>\n");
	return 0;
}

void clidrux_identify_software(options_set *opts, const char *hash, int length, int *found)
{
	// Software lists come from software-list devices, which no system has.
	(void)opts;
	(void)hash;
	(void)length;
	(void)found;
}
