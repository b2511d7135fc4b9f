// clidrux.cpp - the media core's front-end commands.
#include "clidrux.h"

#include "image.h"
#include "softlist.h"
#include "devices/druxram.h"

#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/hash.h"
#include "emu/info.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "lib/util/dynstr.h"
#include "lib/util/xmlfile.h"

#include <cstring>
#include <set>
#include <string>

namespace {

// Prints what the emulator knows about media, as text tables for the user and as XML. The commands
// walk the driver list and pick systems by a wildcard; for each they build a machine
// configuration, read its image devices or software lists, and free it. Nested loops then go from
// list to software, part, region and ROM. The XML extras work on a configuration that the caller
// owns and leave it alone. The two listing commands return 0, or 5 when no system matches.
_machine_config *config_build(const game_driver *drv)
{
	return drv->machine_config != nullptr ? machine_config_build(drv->machine_config) : nullptr;
}

void config_free(_machine_config *config)
{
	// Accepts the null that config_build gives for a driver without a machine configuration, so
	// callers need not test before freeing.
	if (config != nullptr)
		global_pool_free_object(config);
}

// Calls func(listname) for the software lists of a system.
template<typename Func>
void for_each_system_list(const game_driver *drv, Func func)
{
	_machine_config *config = config_build(drv);
	if (config == nullptr)
		return;
	try
	{
		// The configuration is a plain pointer, so an exception from func has to be caught, the
		// configuration freed and the exception passed on. It stays alive while func runs, and
		// func must not keep pointers into it.
		softlist_for_each_list(config->devicelist, func);
	}
	catch (...)
	{
		config_free(config);
		throw;
	}
	config_free(config);
}

// Printed line by line inside the DOCTYPE of the software listing. The tabs only show the nesting.
// An element or attribute added to print_software or print_rom has to be declared here too, or the
// output no longer fits its own DTD.
const char *const softlist_dtd[] =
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

void print_rom(const rom_entry *rom)
{
	const char *hash = ROM_GETHASHDATA(rom);
	std::printf("\t\t\t\t\t<rom name=\"%s\" size=\"%d\"", xml_escape_string(ROM_GETNAME(rom)), int(romfile_total_length(rom)));
	const bool nodump = hash_data_has_flag(hash, HASHFLAG_NO_DUMP) != 0;
	// A ROM marked as not dumped gets no checksums, only its status. A bad dump keeps them and is
	// marked as well.
	if (!nodump)
		for (unsigned function : { HASHFN_CRC32, HASHFN_SHA1, HASHFN_MD5 })
		{
			char digits[HASH_BUF_SIZE];
			// Only checksums present in the hash data are printed; the DTD declares all three as
			// optional.
			if (hash_data_get_digits(hash, function, digits) == 1)
				std::printf(" %s=\"%s\"", hash_function_text(function), digits);
		}
	// The offset is hexadecimal without a prefix while the size is decimal: 8192 bytes at 0x2000
	// come out as size="8192" offset="2000".
	std::printf(" offset=\"%x\"", ROM_GETOFFSET(rom));
	if (hash_data_has_flag(hash, HASHFLAG_BAD_DUMP))
		std::printf(" status=\"baddump\"");
	if (nodump)
		std::printf(" status=\"nodump\"");
	std::printf("/>\n");
}

void print_software(const software_info *entry)
{
	std::printf("\t\t<software name=\"%s\"", entry->name);
	if (entry->parent != nullptr)
		std::printf(" cloneof=\"%s\"", entry->parent);
	// Full support prints nothing, since the DTD gives "yes" as the default.
	if (entry->supported == SOFTWARE_SUPPORTED_PARTIAL)
		std::printf(" supported=\"partial\"");
	else if (entry->supported == SOFTWARE_SUPPORTED_NO)
		std::printf(" supported=\"no\"");
	std::printf(">\n");
	std::printf("\t\t\t<description>%s</description>\n", xml_escape_string(entry->description));
	std::printf("\t\t\t<year>%s</year>\n", xml_escape_string(entry->year));
	std::printf("\t\t\t<publisher>%s</publisher>\n", xml_escape_string(entry->publisher));

	// The two null arguments set no condition on the part, so the walk starts at the first one.
	// The cast is there because the lookup takes a non-const entry; nothing is changed through it.
	for (software_part *part = softlist_find_part(const_cast<software_info *>(entry), nullptr, nullptr); part != nullptr;
	     part = softlist_next_part(part))
	{
		std::printf("\t\t\t<part name=\"%s\"", part->name);
		if (part->interface_ != nullptr)
			std::printf(" interface=\"%s\"", part->interface_);
		if (part->feature != nullptr)
			std::printf(" feature=\"%s\"", part->feature);
		std::printf(">\n");

		const rom_entry *region = part->romdata;
		// Moves past entries that stand before the first region. The end marker stops the search,
		// and the loop after it then does not run.
		while (region != nullptr && !ROMENTRY_ISREGION(region) && !ROMENTRY_ISEND(region))
			region++;
		for ( ; region != nullptr && ROMENTRY_ISREGION(region); region = romrgn_next(region))
		{
			// The size of a data area is hexadecimal, unlike the decimal size of a ROM.
			std::printf("\t\t\t\t<dataarea name=\"%s\" size=\"%x\">\n", ROMREGION_GETTAG(region), ROMREGION_GETLENGTH(region));
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
			{
				print_rom(rom);
				// Looks at the entries between this file and the next one, or the end of the
				// region. Each reload found there becomes a rom element of its own, without a
				// name, right after the file it repeats.
				for (const rom_entry *extra = rom + 1; !ROMENTRY_ISREGIONEND(extra) && !ROMENTRY_ISFILE(extra); extra++)
					if (ROMENTRY_GETTYPE(extra) == ROMTYPE_RELOAD)
						std::printf("\t\t\t\t\t<rom size=\"%d\" offset=\"%x\" loadflag=\"reload\" />\n", int(ROM_GETLENGTH(extra)),
						            ROM_GETOFFSET(extra));
			}
			std::printf("\t\t\t\t</dataarea>\n");
		}
		std::printf("\t\t\t</part>\n");
	}
	std::printf("\t\t</software>\n");
}

// Text left-aligned in a column of the width; text that fills it is followed
// by a blank, so that the next column never runs into it.
void print_column(const char *text, int width)
{
	std::printf("%-*s", width, text);
	// With width 5, "bin" is padded to five characters, while "floppy" is printed whole and gets
	// one blank. Text of just five characters gets the blank too.
	if (std::strlen(text) >= size_t(width))
		std::printf(" ");
}

} // anonymous namespace

void clidrux_display_help()
{
	// The text goes through a printf-style function, so a percent sign added to any of these
	// passages must be doubled.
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
		"See README.md for the first steps, the ROM path and the keys.\n");
}

int clidrux_listmedia(options_set *, const char *gamename)
{
	int count = 0;
	std::printf(" SYSTEM      DEVICE NAME (brief)   IMAGE FILE EXTENSIONS SUPPORTED    \n");
	std::printf("----------  --------------------  ------------------------------------\n");

	const game_driver *const *drivers = corehooks_driver_list();
	for (int drvindex = 0; drivers[drvindex] != nullptr; drvindex++)
	{
		const game_driver *driver = drivers[drvindex];
		if (str_wildcard_cmp(gamename, driver->name) != 0)
			continue;
		count++;

		_machine_config *config = config_build(driver);
		// The system's name stands on its first row only; after a device has been printed the
		// label becomes a blank, which still fills the column.
		const char *label = driver->name;
		bool any_extension = false;
		// A system without a configuration has no devices to walk and falls through to the
		// "(none)" row.
		for (const device_config *device = config != nullptr ? config->devicelist.head : nullptr; device != nullptr; device = device->next)
		{
			if (!is_image_device_config(device))
				continue;
			const image_device_info info = image_device_getinfo_from_config(config, device);
			char brief[24];
			// Names too long for the buffer are cut off rather than written past its end.
			std::snprintf(brief, sizeof(brief), "(%s)", info.brief_instance_name);
			print_column(label, 13);
			print_column(info.instance_name, 12);
			print_column(brief, 8);
			std::printf("   ");
			// The extensions lie one after another, each ended by a zero byte, with an empty
			// string closing the list. "cas" and "wav" are stored as cas, 0, wav, 0, 0; stepping
			// by the length plus one goes from c to w and then to the final 0.
			for (const char *ext = info.file_extensions; *ext != 0; ext += std::strlen(ext) + 1)
			{
				std::printf(".");
				print_column(ext, 5);
				any_extension = true;
			}
			std::printf("\n");
			label = " ";
		}
		// Covers both a system without image devices and one whose devices list no extensions. In
		// the second case the label is already blank, so the name is not repeated.
		if (!any_extension)
		{
			print_column(label, 13);
			std::printf("(none)\n");
		}
		// Freed on each pass, as one configuration is built per matching system.
		config_free(config);
	}

	if (count == 0)
	{
		std::printf("There are no Computers or Consoles named %s\n", gamename);
		return 5;
	}
	return 0;
}

int clidrux_listsoftware(options_set *opts, const char *gamename)
{
	std::printf("<?xml version=\"1.0\"?>\n");
	std::printf("<!DOCTYPE softwarelists [\n");
	for (const char *line : softlist_dtd)
		std::printf("%s\n", line);
	std::printf("]>\n\n");
	std::printf("<softwarelists>\n");

	// Systems can share a list, and this set lets each be printed once. It holds copies of the
	// names, which outlast the configuration they came from.
	std::set<std::string> written;
	int matched = 0;
	const game_driver *const *drivers = corehooks_driver_list();
	for (int drvindex = 0; drivers[drvindex] != nullptr; drvindex++)
	{
		const game_driver *driver = drivers[drvindex];
		if (str_wildcard_cmp(gamename, driver->name) != 0)
			continue;
		matched++;
		for_each_system_list(driver, [&](const char *listname) {
			// Returning from the lambda only skips this list; the walk goes on with the next.
			if (written.count(listname) != 0)
				return;
			softlist_file *list = softlist_open_options(opts, listname, 0, nullptr);
			if (list == nullptr)
				return;
			// Entered only once the list has opened, so a list that failed to open is tried again
			// for the next system that names it.
			written.insert(listname);
			std::printf("\t<softwarelist name=\"%s\">\n", listname);
			for (const software_info *entry = softlist_first(list); entry != nullptr; entry = softlist_next(list))
				print_software(entry);
			std::printf("\t</softwarelist>\n");
			softlist_close(list);
		});
	}

	// The closing tag comes before the check for matches, so the output is a complete document
	// even when it is empty.
	std::printf("</softwarelists>\n");
	if (matched == 0)
	{
		// The message goes to stderr to keep it out of the XML on stdout. A null name is shown as
		// "*".
		std::fprintf(stderr, "There are no Computers or Consoles named %s\n", gamename != nullptr ? gamename : "*");
		return 5;
	}
	return 0;
}

void clidrux_identify_software(options_set *opts, const char *hash, int, int *found)
{
	const game_driver *const *drivers = corehooks_driver_list();
	for (int drvindex = 0; drivers[drvindex] != nullptr; drvindex++)
		for_each_system_list(drivers[drvindex], [&](const char *listname) {
			softlist_file *list = softlist_open_options(opts, listname, 0, nullptr);
			if (list == nullptr)
				return;
			for (software_info *entry = softlist_first(list); entry != nullptr; entry = softlist_next(list))
				for (software_part *part = softlist_find_part(entry, nullptr, nullptr); part != nullptr; part = softlist_next_part(part))
					for (const rom_entry *region = part->romdata; region != nullptr && ROMENTRY_ISREGION(region); region = romrgn_next(region))
						for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
						{
							// Results 1 and 2 both count as a match; anything else passes on to
							// the next ROM.
							const int match = hash_data_compare(ROM_GETHASHDATA(rom), hash, HASHFN_ALL);
							if (match != 1 && match != 2)
								continue;
							// The first match continues the line the caller has begun. Later ones
							// start a new line, and 20 blanks bring them under the first. The
							// count comes from the caller and is carried on, so matches found
							// earlier also lead to the indent.
							if (*found > 0)
								channel_printf_info("%20s", "");
							channel_printf_info("= %s%-20s  %s:%s %s\n",
								hash_data_has_flag(ROM_GETHASHDATA(rom), HASHFLAG_BAD_DUMP) ? "(BAD) " : "",
								ROM_GETNAME(rom), listname, entry->name, entry->description != nullptr ? entry->description : "");
							(*found)++;
						}
			// Reached after all entries have been compared, since a match does not end the search.
			softlist_close(list);
		});
}

void xml_print_image_devices(FILE *out, const _machine_config *config)
{
	// The configuration must not be null here; xml_print_drux_extras checks that before it calls.
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device_config(device))
			continue;
		const image_device_info info = image_device_getinfo_from_config(config, device);
		// A type without a name gives an empty attribute instead of a null string.
		const char *type = device_typename(info.type);
		std::fprintf(out, "\t\t<device type=\"%s\"", xml_escape_string(type != nullptr ? type : ""));
		if (dynstr_len(&device->tag) > 0)
			std::fprintf(out, " tag=\"%s\"", xml_escape_string(dynstr_text(&device->tag)));
		// Tag, mandatory and interface are written only when they apply, so a reader must take a
		// missing attribute as "none" or "no".
		if (info.must_be_loaded)
			std::fprintf(out, " mandatory=\"1\"");
		if (info.interface_name[0] != 0)
			std::fprintf(out, " interface=\"%s\"", xml_escape_string(info.interface_name));
		std::fprintf(out, ">\n");
		std::fprintf(out, "\t\t\t<instance");
		std::fprintf(out, " name=\"%s\"", xml_escape_string(info.instance_name));
		std::fprintf(out, " briefname=\"%s\"", xml_escape_string(info.brief_instance_name));
		std::fprintf(out, "/>\n");
		// The same zero-separated list as in clidrux_listmedia; a device without extensions prints
		// no extension element.
		for (const char *ext = info.file_extensions; *ext != 0; ext += std::strlen(ext) + 1)
		{
			std::fprintf(out, "\t\t\t<extension");
			std::fprintf(out, " name=\"%s\"", xml_escape_string(ext));
			std::fprintf(out, "/>\n");
		}
		std::fprintf(out, "\t\t</device>\n");
	}
}

void xml_print_drux_extras(FILE *out, const game_driver *, const _machine_config *config)
{
	if (config == nullptr)
		return;
	xml_print_image_devices(out, config);

	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		// Only a RAM device carries a ram_config, so the type must be tested before the cast
		// below.
		if (device->type != DRUX_RAM || device->inline_config == nullptr)
			continue;
		const ram_config *ram = static_cast<const ram_config *>(device->inline_config);
		// The sizes are written as the numbers the parser returns, not as the text in the
		// configuration.
		std::fprintf(out, "\t\t<ramoption default=\"1\">%u</ramoption>\n", druxram_parse_string(ram->default_size));
		if (ram->extra_options == nullptr)
			continue;
		const std::string options = ram->extra_options;
		// Cuts the options at the commas. For "64K,128K" the first piece is 0 to 3 and start
		// becomes 4; no further comma is found, so the second piece runs to 8, start becomes 9 and
		// the loop ends.
		for (size_t start = 0; start <= options.size(); )
		{
			size_t end = options.find(',', start);
			if (end == std::string::npos)
				end = options.size();
			std::fprintf(out, "\t\t<ramoption>%u</ramoption>\n", druxram_parse_string(options.substr(start, end - start).c_str()));
			start = end + 1;
		}
	}

	// Only the names are given here; the lists are not opened, so one that cannot be found is
	// still named.
	softlist_for_each_list(config->devicelist, [out](const char *listname) {
		std::fprintf(out, "\t\t<softwarelist name=\"%s\" />\n", listname);
	});
}
