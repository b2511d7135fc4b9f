// clifront.cpp - the command-line front end and the information commands.
#include "clifront.h"

#include "emu/audit.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/hash.h"
#include "emu/info.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/sound/samples.h"
#include "emu/validity.h"
#include "lib/util/corefile.h"
#include "lib/util/dynstr.h"
#include "lib/util/jedparse.h"
#include "lib/util/options.h"
#include "lib/util/unicode.h"
#include "lib/util/unzip.h"
#include "osd/osdcore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

// Handed with __LINE__ to the pool allocator, so that each byte block taken through
// cli_alloc_bytes carries the place that asked for it.
#define CLI_SOURCE_FILE "src/emu/clifront"

// One set of counters covers a whole romident run, be it a file, a directory or an archive;
// info_romident picks its exit code from their relation. A file that cannot be opened, is empty or
// fails to unpack is in none of them.
struct romident_status
{
	int32_t total;      // files examined
	int32_t matches;    // files that matched something
	int32_t nonroms;    // unmatched files whose length is not a power of two
};

// A handler that returns CLI_EXIT_NOT_HANDLED makes execute_commands go on as if no command had
// been given; another value ends the start with that exit code.
typedef int (*cli_info_func)(options_set *opts, const char *gamename);

// The option must be one of the names in cli_options, because execute_commands looks it up in the
// option set by this string.
struct cli_info_command
{
	const char *  option;
	cli_info_func function;
};

// Semicolons separate the names one option answers to. Rows with a null name and OPTION_HEADER are
// section titles, and the bare null row closes the table. A new listing needs a row here to be
// accepted and one in info_commands to be run.
static const option_entry cli_options[] =
{
	{ nullptr, nullptr, OPTION_HEADER, "CORE COMMANDS" },
	{ "help;h;?", "0", OPTION_COMMAND, "show help message" },
	{ "validate;valid", "0", OPTION_COMMAND, "perform driver validation on all game drivers" },

	{ nullptr, nullptr, OPTION_HEADER, "CONFIGURATION COMMANDS" },
	{ "createconfig;cc", "0", OPTION_COMMAND, "create the default configuration file" },
	{ "showconfig;sc", "0", OPTION_COMMAND, "display running parameters" },
	{ "showusage;su", "0", OPTION_COMMAND, "show this help" },

	{ nullptr, nullptr, OPTION_HEADER, "FRONTEND COMMANDS" },
	{ "listxml;lx", "0", OPTION_COMMAND, "all available info on driver in XML format" },
	{ "listfull;ll", "0", OPTION_COMMAND, "short name, full name" },
	{ "listsource;ls", "0", OPTION_COMMAND, "driver sourcefile" },
	{ "listclones;lc", "0", OPTION_COMMAND, "show clones" },
	{ "listbrothers;lb", "0", OPTION_COMMAND, "show \"brothers\", or other drivers from same sourcefile" },
	{ "listcrc", "0", OPTION_COMMAND, "CRC-32s" },
	{ "listroms", "0", OPTION_COMMAND, "list required roms for a driver" },
	{ "listsamples", "0", OPTION_COMMAND, "list optional samples for a driver" },
	{ "verifyroms", "0", OPTION_COMMAND, "report romsets that have problems" },
	{ "verifysamples", "0", OPTION_COMMAND, "report samplesets that have problems" },
	{ "romident", "0", OPTION_COMMAND, "compare files with known VOXA roms" },
	{ "listdevices;ld", "0", OPTION_COMMAND, "list available devices" },
	{ "listmedia;lm", "0", OPTION_COMMAND, "list available media for the system" },
	{ "listsoftware", "0", OPTION_COMMAND, "list known software for the system" },
	{ nullptr }
};

// The media core's listings; without one they fail with a message.
static int media_listing(int (*listing)(options_set *, const char *), const char *command, options_set *opts,
                         const char *gamename)
{
	// The hook stays null in a program built without a media core, so it is tested on each call.
	if (listing != nullptr)
		return listing(opts, gamename);
	std::fprintf(stderr, "-%s: this program has no media core\n", command);
	return CLI_EXIT_ERROR;
}

static int cli_listmedia(options_set *opts, const char *gamename)
{
	// The hook is read when the command runs. The constant command table could not hold the hook
	// itself, whose value may be set after the table is built.
	return media_listing(corehooks.clidrux_listmedia, "listmedia", opts, gamename);
}

static int cli_listsoftware(options_set *opts, const char *gamename)
{
	return media_listing(corehooks.clidrux_listsoftware, "listsoftware", opts, gamename);
}

// Searched from the top: when several of these options are set, the first row wins and the rest
// are ignored for that start.
static const cli_info_command info_commands[] =
{
	{ "listxml",       info_listxml },
	{ "listfull",      info_listfull },
	{ "listsource",    info_listsource },
	{ "listclones",    info_listclones },
	{ "listbrothers",  info_listbrothers },
	{ "listcrc",       info_listcrc },
	{ "listdevices",   info_listdevices },
	{ "listroms",      info_listroms },
	{ "listsamples",   info_listsamples },
	{ "verifyroms",    info_verifyroms },
	{ "verifysamples", info_verifysamples },
	{ "listmedia",     cli_listmedia },
	{ "listsoftware",  cli_listsoftware },
	{ "romident",      info_romident }
};

/* ----- helpers ----- */

void print_option_line(const char *text)
{
	// The text goes through "%s" so that a percent sign in an option's help is printed and not
	// taken as a conversion.
	channel_printf_info("%s", text);
}

// Zero-filled bytes from the tracked allocator, held by the global pool.
static uint8_t *cli_alloc_bytes(uint32_t size, int line)
{
	// A size of 0 is raised to 1, so an empty request still gets a block that can be freed like
	// the others. The zero fill matters to info_listbrothers, whose flags must start out clear.
	return resource_pool_alloc_array_common<uint8_t>(&global_resource_pool, size > 0 ? size : 1, true, CLI_SOURCE_FILE, line);
}

// The machine configuration of a system, or null when it has none.
static _machine_config *cli_config_build(const game_driver *drv)
{
	// Callers must expect null: they treat it as an empty device list, and cli_config_free accepts
	// it.
	return drv->machine_config != nullptr ? machine_config_build(drv->machine_config) : nullptr;
}

static void cli_config_free(_machine_config *config)
{
	if (config != nullptr)
		global_pool_free_object(config);
}

static inline bool driver_matches(const char *gamename, const game_driver *drv)
{
	// The comparison gives 0 for a match. execute_commands passes "*" when no name was typed,
	// which takes in the whole list.
	return str_wildcard_cmp(gamename, drv->name) == 0;
}

// Calls func for every system of the driver list that pred accepts, in list
// order, with the system and, when func takes it, its list index. Returns
// how many systems pred accepted.
template <typename Pred, typename Func>
static int for_each_driver_where(Pred pred, Func func)
{
	int count = 0;
	const game_driver *const *list = corehooks_driver_list();
	for (int drvindex = 0; list[drvindex] != nullptr; drvindex++)
	{
		const game_driver *drv = list[drvindex];
		if (!pred(drv))
			continue;
		// Counted before func runs, so a system that func itself passes over is still in the
		// result. info_listfull keeps its own count for that reason.
		count++;
		// Decided at compile time: a callback that accepts two arguments gets the position in the
		// full driver list, not its rank among the accepted systems. The untaken call is never
		// compiled, so one-argument callbacks work too.
		if constexpr (std::is_invocable_v<Func, const game_driver *, int>)
			func(drv, drvindex);
		else
			func(drv);
	}
	return count;
}

// The same for every system whose short name matches the pattern.
template <typename Func>
static int for_each_matching_driver(const char *gamename, Func func)
{
	return for_each_driver_where([gamename](const game_driver *drv) { return driver_matches(gamename, drv); }, func);
}

static int matched_result(int count)
{
	return count > 0 ? CLI_EXIT_OK : CLI_EXIT_NO_SUCH_SYSTEM;
}

// The same for a listing of the systems the pattern names: when it named
// none, it is said on the error stream.
static int listed_result(int count, const char *gamename)
{
	// The message goes to the error stream, which keeps it out of a listing that is redirected to
	// a file. A null pattern is shown as "*".
	if (count == 0)
		std::fprintf(stderr, "There are no Computers or Consoles named %s\n", gamename != nullptr ? gamename : "*");
	return matched_result(count);
}

// Calls func(region, rom) for every ROM file of a system, over all its ROM
// sources, with the system's configuration built for the walk.
template <typename Func>
static void for_each_rom(const game_driver *drv, Func func)
{
	// The destructor frees the configuration on every way out of the walk, also when func throws.
	// The ROM sources are found through it, so it has to outlive the loops.
	struct config_holder
	{
		_machine_config *config;
		~config_holder() { cli_config_free(config); }
	} holder = { cli_config_build(drv) };
	// Sources hold regions and regions hold files. A system without a configuration passes null to
	// the source walk.
	for (const rom_source *source = romsrc_first(drv, holder.config); source != nullptr; source = romsrc_next(drv, holder.config, source))
		for (const rom_entry *region = romrgn_first(drv, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
				func(region, rom);
}

// Parent for the listings: none when it is absent or a BIOS root.
static const game_driver *listed_parent(const game_driver *drv)
{
	const game_driver *parent = driver_get_parent(drv);
	// A BIOS root groups unrelated systems, so a system under one is listed as if it had no
	// parent.
	return (parent != nullptr && (parent->flags & GAME_IS_BIOS_ROOT) == 0) ? parent : nullptr;
}

static std::string file_part(const char *path, bool stripext)
{
	dynstr name;
	dynstr_init(&name);
	dynstr_path_basename(&name, path, stripext ? 1 : 0);
	// The text is copied before the dynstr that owns it is destroyed, so the result stands on its
	// own.
	std::string result(dynstr_text(&name));
	dynstr_destroy(&name);
	return result;
}

/* ----- listings ----- */

int info_listxml(options_set *opts, const char *gamename)
{
	(void)opts;
	listxml_write(stdout, corehooks_driver_list(), gamename);
	// listxml_write reports no count, so the list is walked again with a callback that does
	// nothing, just to choose the exit code and the message.
	return listed_result(for_each_matching_driver(gamename, [](const game_driver *) {}), gamename);
}

int info_listfull(options_set *opts, const char *gamename)
{
	(void)opts;
	int count = 0;
	for_each_matching_driver(gamename, [&](const game_driver *drv) {
		// Systems that cannot run alone are left out before the count. A pattern that matches
		// nothing but such systems therefore ends as if it had named none.
		if (drv->flags & GAME_NO_STANDALONE)
			return;
		// The heading is printed with the first row, so an empty listing prints no heading.
		if (count++ == 0)
			channel_printf_info("Name:             Description:\n");
		channel_printf_info("%-18s\"%s\"\n", drv->name, drv->description);
	});
	return listed_result(count, gamename);
}

int info_listsource(options_set *opts, const char *gamename)
{
	(void)opts;
	return listed_result(for_each_matching_driver(gamename, [](const game_driver *drv) {
		channel_printf_info("%-16s %s\n", drv->name, file_part(drv->source_file, false).c_str());
	}), gamename);
}

int info_listclones(options_set *opts, const char *gamename)
{
	(void)opts;
	int count = 0;
	// A clone is listed when the pattern fits its own name or its parent's. With "abcj" a clone of
	// "abc", both "abcj" and "abc" list it, so naming a parent lists its clones.
	auto is_listed_clone = [gamename](const game_driver *drv) {
		const game_driver *parent = listed_parent(drv);
		return parent != nullptr && (driver_matches(gamename, drv) || driver_matches(gamename, parent));
	};
	for_each_driver_where(is_listed_clone, [&](const game_driver *drv) {
		if (count++ == 0)
			channel_printf_info("Name:            Clone of:\n");
		// The parent cannot be null here, since is_listed_clone has already turned away systems
		// without one.
		channel_printf_info("%-16s %-8s\n", drv->name, listed_parent(drv)->name);
	});
	// a pattern that names no system is said; a system without clones is not
	if (count == 0 && for_each_matching_driver(gamename, [](const game_driver *) {}) == 0)
		return listed_result(0, gamename);
	// A count of 0 at this point means the pattern named systems but none has a clone to list: the
	// exit code is still CLI_EXIT_NO_SUCH_SYSTEM, without a message.
	return matched_result(count);
}

int info_listbrothers(options_set *opts, const char *gamename)
{
	(void)opts;
	const int total = driver_list_get_count(corehooks_driver_list());
	// One flag for each position in the driver list, set once a system has been printed in any
	// group.
	uint8_t *shown = cli_alloc_bytes(uint32_t(total), __LINE__);
	int groups = 0;

	for_each_matching_driver(gamename, [&](const game_driver *drv, int drvindex) {
		// A system already shown as a brother does not head a group of its own. With a1, a2 and b1
		// in one source file, "a*" gives one group headed by a1, with a2 marked by an arrow and b1
		// unmarked.
		if (shown[drvindex])
			return;
		shown[drvindex] = 1;
		if (groups++ > 0)
			channel_printf_info("\n");
		channel_printf_info("%s ... other drivers in %s:\n", drv->name, file_part(drv->source_file, false).c_str());

		// Brothers share the exact source path; the system that heads the group is kept out of its
		// own list.
		auto is_brother = [drv](const game_driver *other) {
			return other != drv && std::strcmp(drv->source_file, other->source_file) == 0;
		};
		for_each_driver_where(is_brother, [&](const game_driver *other, int otherindex) {
			const char *prefix = driver_matches(gamename, other) ? "-> " : "   ";
			const game_driver *parent = listed_parent(other);
			if (parent == nullptr)
				channel_printf_info("%s%s\n", prefix, other->name);
			else
				channel_printf_info("%s%-16s [%s]\n", prefix, other->name, parent->name);
			// The index is the system's place in the whole list, the same numbering the outer walk
			// uses. Numbering the brothers alone would mark the wrong systems.
			shown[otherindex] = 1;
		});
	});

	global_pool_free_object(shown);
	return listed_result(groups, gamename);
}

int info_listcrc(options_set *opts, const char *gamename)
{
	(void)opts;
	return listed_result(for_each_matching_driver(gamename, [](const game_driver *drv) {
		for_each_rom(drv, [drv](const rom_entry *, const rom_entry *rom) {
			char digits[HASH_BUF_SIZE];
			// A file whose hash data holds no CRC gets no line.
			if (hash_data_get_digits(ROM_GETHASHDATA(rom), HASHFN_CRC32, digits) != 0)
				channel_printf_info("%s %-12s %s\n", digits, ROM_GETNAME(rom), drv->description);
		});
	}), gamename);
}

static void print_rom_line(const rom_entry *region, const rom_entry *rom)
{
	const char *hash = ROM_GETHASHDATA(rom);
	channel_printf_info("%-12s ", ROM_GETNAME(rom));
	int length = int(romfile_total_length(rom));
	// Disk images, and files whose length comes out negative, get seven blanks, the width of
	// "%7d", so the checksum column stays in line.
	if (ROMREGION_ISDISKDATA(region) || length < 0)
		channel_printf_info("       ");
	else
		channel_printf_info("%7d", length);

	// A file without a known dump has no checksum worth printing; a bad dump does have one, shown
	// after the word BAD.
	if (hash_data_has_flag(hash, HASHFLAG_NO_DUMP))
		channel_printf_info(" NO GOOD DUMP KNOWN");
	else
	{
		char described[HASH_BUF_SIZE * 2];
		if (hash_data_has_flag(hash, HASHFLAG_BAD_DUMP))
			channel_printf_info(" BAD");
		hash_data_describe(hash, HASHFN_ALL, described);
		channel_printf_info(" %s", described);
	}
	channel_printf_info("\n");
}

int info_listroms(options_set *opts, const char *gamename)
{
	(void)opts;
	int count = 0;
	for_each_matching_driver(gamename, [&](const game_driver *drv) {
		if (count++ > 0)
			channel_printf_info("\n");
		channel_printf_info("This is the list of the ROMs required for driver \"%s\".\n"
		                    "Name            Size Checksum\n", drv->name);
		// print_rom_line takes the region and the file in the order for_each_rom supplies them, so
		// it serves as the callback directly.
		for_each_rom(drv, print_rom_line);
	});
	return listed_result(count, gamename);
}

int info_listsamples(options_set *opts, const char *gamename)
{
	(void)opts;
	return listed_result(for_each_matching_driver(gamename, [](const game_driver *drv) {
		_machine_config *config = cli_config_build(drv);
		// Without a configuration the walk starts at null and does nothing. Devices that give no
		// name list are passed over, and a name list ends at its null entry. A matched system
		// without samples prints nothing yet counts as found.
		for (const device_config *device = config != nullptr ? config->devicelist.head : nullptr; device != nullptr; device = device->next)
			if (const char *const *names = samples_config_names(device))
				for (int i = 0; names[i] != nullptr; i++)
					channel_printf_info("%s\n", names[i]);
		cli_config_free(config);
	}), gamename);
}

static const char *device_class_label(uint32_t devclass)
{
	// The labels are all nine characters wide, so the device names after them line up.
	switch (devclass)
	{
		case DEVICE_CLASS_SPEAKER:    return "  Audio: ";
		case DEVICE_CLASS_SCREEN:     return "  Video: ";
		case DEVICE_CLASS_CPU:        return "  CPU:   ";
		case DEVICE_CLASS_SOUND_CHIP: return "  Sound: ";
		case DEVICE_CLASS_TIMER:      return "  Timer: ";
		default:                      return "  Other: ";
	}
}

static void print_device_line(const device_config *device)
{
	std::printf("%s%s ('%s')", device_class_label(device->devclass), device->name(), dynstr_text(&device->tag));
	const uint32_t clock = device->clock;
	// The unit is the largest that leaves at least 1 before the point. The two decimals come from
	// integer division and are cut, not rounded: 3579545 gives 3 and 357 % 100 = 57, printed as
	// 3.57 MHz. A clock of 0 prints no rate.
	if (clock > 999999999)
		std::printf(" @ %d.%02d GHz\n", int(clock / 1000000000), int((clock / 10000000) % 100));
	else if (clock > 999999)
		std::printf(" @ %d.%02d MHz\n", int(clock / 1000000), int((clock / 10000) % 100));
	else if (clock >= 1000)
		std::printf(" @ %d.%02d kHz\n", int(clock / 1000), int((clock / 10) % 100));
	else if (clock > 0)
		std::printf(" @ %d Hz\n", int(clock));
	else
		std::printf("\n");
}

int info_listdevices(options_set *opts, const char *gamename)
{
	(void)opts;
	int count = 0;
	for_each_matching_driver(gamename, [&](const game_driver *drv) {
		if (count++ > 0)
			std::printf("\n");
		std::printf("Driver %s (%s):\n", drv->name, drv->description);

		_machine_config *config = cli_config_build(drv);
		for (const device_config *device = config != nullptr ? config->devicelist.head : nullptr; device != nullptr; device = device->next)
			print_device_line(device);
		cli_config_free(config);
	});
	return listed_result(count, gamename);
}

/* ----- verification ----- */

// The verdict text of a verified set, counted as correct or incorrect.
static void print_verdict(int verdict, int *correct, int *incorrect)
{
	// A best available set counts as correct, since no better dump is known. Callers handle
	// AUDIT_VERDICT_NOT_FOUND first; it would print nothing here and leave their line without an
	// end.
	switch (verdict)
	{
		case AUDIT_VERDICT_CORRECT:        channel_printf_info("is good\n"); (*correct)++; break;
		case AUDIT_VERDICT_BEST_AVAILABLE: channel_printf_info("is best available\n"); (*correct)++; break;
		case AUDIT_VERDICT_INCORRECT:      channel_printf_info("is bad\n"); (*incorrect)++; break;
		default: break;
	}
}

int info_verifyroms(options_set *opts, const char *gamename)
{
	// Each matched system raises at most one of these. The last two matter only when no set was
	// verified, good or bad.
	int correct = 0, incorrect = 0, notfound = 0, needsnone = 0;

	for_each_matching_driver(gamename, [&](const game_driver *drv) {
		audit_record *records;
		int count = audit_rom_set(opts, drv, HASHFN_CRC32, &records);
		// The summary reads the records, so it must come before they are freed. There is a block
		// to free only when the count is above 0.
		int verdict = audit_summary(drv, count, records, 1);
		if (count > 0)
			global_pool_free_object(records);

		if (verdict == AUDIT_VERDICT_NOT_FOUND)
		{
			// nothing on the ROM path: said for a system that runs without
			if (audit_needs_no_files(drv))
			{
				channel_printf_info("romset %s needs no ROM files\n", drv->name);
				needsnone++;
			}
			else
				notfound++;
			// Leaves the callback for this one system; the walk goes on with the next.
			return;
		}
		channel_printf_info("romset %s ", drv->name);
		// This is the plain parent, not listed_parent, so a BIOS root appears in the brackets too.
		const game_driver *parent = driver_get_parent(drv);
		if (parent != nullptr)
			channel_printf_info("[%s] ", parent->name);
		print_verdict(verdict, &correct, &incorrect);
	});

	// Done once after the last system, so that cached archives can serve several sets during the
	// walk.
	zip_file_purge_cache();

	// One bad set decides the exit code: with 3 sets found and 2 of them good, the line reads "3
	// romsets found, 2 were OK." and CLI_EXIT_BAD_SETS is returned. Sets that were not found are
	// left out of both numbers.
	if (correct + incorrect > 0)
	{
		channel_printf_info("%d romsets found, %d were OK.\n", correct + incorrect, correct);
		return incorrect > 0 ? CLI_EXIT_BAD_SETS : CLI_EXIT_OK;
	}
	// No set was verified. A missing set outweighs systems that need no files, so success is
	// returned only when none was missing; the last message is for a pattern that matched no
	// system.
	if (notfound > 0)
		channel_printf_info("romset \"%s\" not found!\n", gamename);
	else if (needsnone > 0)
		return CLI_EXIT_OK;
	else
		channel_printf_info("romset \"%s\" not supported!\n", gamename);
	return CLI_EXIT_NO_SUCH_SYSTEM;
}

int info_verifysamples(options_set *opts, const char *gamename)
{
	int correct = 0, incorrect = 0, notfound = 0;

	for_each_matching_driver(gamename, [&](const game_driver *drv) {
		audit_record *records;
		int count = audit_sample_set(opts, drv, &records);
		// A count of 0 means the system uses no samples, so it is neither reported nor counted.
		if (count == 0)
			return;
		int verdict = audit_summary(drv, count, records, 1);
		if (count > 0)
			global_pool_free_object(records);

		if (verdict == AUDIT_VERDICT_NOT_FOUND)
		{
			// Unlike info_verifyroms, this names each missing set as it is met, which is why the
			// closing message is held back once notfound is above 0.
			channel_printf_error("sampleset \"%s\" not found!\n", drv->name);
			notfound++;
			return;
		}
		channel_printf_info("sampleset %s ", drv->name);
		print_verdict(verdict, &correct, &incorrect);
	});

	zip_file_purge_cache();

	if (correct + incorrect > 0)
	{
		channel_printf_info("%d samplesets found, %d were OK.\n", correct + incorrect, correct);
		return incorrect > 0 ? CLI_EXIT_BAD_SETS : CLI_EXIT_OK;
	}
	if (notfound == 0)
		channel_printf_error("sampleset \"%s\" not supported!\n", gamename);
	return CLI_EXIT_NO_SUCH_SYSTEM;
}

/* ----- romident ----- */

static void identify_data(options_set *opts, const char *name, const uint8_t *data, uint32_t length, romident_status *status)
{
	// A JEDEC fuse file is identified by its packed binary form.
	uint8_t *packed = nullptr;
	if (str_ends_with_nocase(name, ".jed"))
	{
		jed_data *jed = new (std::nothrow) jed_data;
		if (jed == nullptr)
			throw std::bad_alloc();
		// When the text does not parse, data and length stay as they were and the raw file is
		// hashed instead.
		if (jedec_text_read(data, length, jed) == JEDERR_NONE)
		{
			// The first call has no buffer and just returns the size needed; the second writes
			// into a block of that size.
			uint32_t size = uint32_t(jedec_binary_write(jed, nullptr, 0));
			packed = cli_alloc_bytes(size, __LINE__);
			jedec_binary_write(jed, packed, size);
			// From here the packed form stands in for the file, both for the hash and for the
			// power of two test below. The caller still owns the original buffer; packed is freed
			// at the end.
			data = packed;
			length = size;
		}
		delete jed;
	}

	hash_data_string hash;
	hash_data_compute(hash, data, length, HASHFN_CRC32 | HASHFN_SHA1);
	status->total++;

	channel_printf_info("%-20s", file_part(name, false).c_str());

	int found = 0;
	// The whole driver list is searched, so one file can match in several systems. Found counts
	// printed matches, while status gains at most one per file.
	for_each_driver_where([](const game_driver *) { return true; }, [&](const game_driver *drv) {
		for_each_rom(drv, [&](const rom_entry *, const rom_entry *rom) {
			if (hash_data_compare(ROM_GETHASHDATA(rom), hash, HASHFN_ALL) == 0)
				return;
			// The first match shares the line with the file name; later ones are indented by the
			// same 20 columns so that the "=" signs line up.
			if (found > 0)
				channel_printf_info("%20s", "");
			channel_printf_info("= %s%-20s  %-10s %s\n",
				hash_data_has_flag(ROM_GETHASHDATA(rom), HASHFLAG_BAD_DUMP) ? "(BAD) " : "",
				ROM_GETNAME(rom), drv->name, drv->description);
			found++;
		});
	});

	// The hook gets the address of found, so that matches in software lists can count as well. It
	// has to run before the verdict below.
	if (corehooks.clidrux_identify_software != nullptr)
		corehooks.clidrux_identify_software(opts, hash, int(length), &found);

	// A power of two has no bit in common with the number below it: 4096 & 4095 is 0, so the file
	// is a ROM without a match. 5000 & 4999 is 4992, so the file is taken for something other than
	// a ROM.
	if (found > 0)
		status->matches++;
	else if ((length & (length - 1)) != 0)
	{
		channel_printf_info("NOT A ROM\n");
		status->nonroms++;
	}
	else
		channel_printf_info("NO MATCH\n");

	if (packed != nullptr)
		global_pool_free_object(packed);
}

static void identify_file(options_set *opts, const char *name, romident_status *status)
{
	osd_file *file;
	uint64_t length;
	if (osd_file_open(name, FOPEN_READ, &file, &length) != FILERR_NONE)
		return;
	// The buffer size and the hash length are 32-bit, so files of 4 GB and more are passed over,
	// as are empty ones.
	if (length > 0 && length < (uint64_t(1) << 32))
	{
		uint8_t *data = cli_alloc_bytes(uint32_t(length), __LINE__);
		uint32_t actual = 0;
		// The number of bytes actually read is passed on, not the length reported at opening, so
		// nothing beyond the data read is hashed.
		if (osd_file_read(file, data, 0, uint32_t(length), &actual) == FILERR_NONE)
			identify_data(opts, name, data, actual, status);
		global_pool_free_object(data);
	}
	osd_file_close(file);
}

int info_romident(options_set *opts, const char *gamename)
{
	if (gamename == nullptr)
		return CLI_EXIT_ERROR;

	romident_status status = { 0, 0, 0 };
	// A name that is not UTF-8 opens as nothing; the file layer's last try
	// reports it, once.
	osd_directory *directory = utf8_is_valid_string(gamename) ? osd_dir_open(gamename) : nullptr;
	if (directory == nullptr && utf8_is_valid_string(gamename))
	{
		// Asked only when the name did not open as a directory, to tell a missing path from a
		// plain file. The entry belongs to this function and is released with free.
		osd_directory_entry *entry = osd_stat(gamename);
		if (entry == nullptr)
		{
			std::fprintf(stderr, "%s: no such file or directory\n", gamename);
			return CLI_EXIT_IDENT_NONE;
		}
		std::free(entry);
	}
	if (directory != nullptr)
	{
		// Subdirectories are not entered. An archive found here is hashed as one plain file,
		// because identify_file does not look inside it; archives are unpacked only when named
		// directly.
		for (const osd_directory_entry *entry = osd_dir_read(directory); entry != nullptr; entry = osd_dir_read(directory))
			if (entry->type == ENTTYPE_FILE)
				identify_file(opts, (std::string(gamename) + "/" + entry->name).c_str(), &status);
		osd_dir_close(directory);
	}
	else if (str_ends_with_nocase(gamename, ".zip"))
	{
		zip_file *zip;
		if (zip_file_open(gamename, &zip) == ZIPERR_NONE)
		{
			for (const zip_file_header *entry = zip_file_first_entry(zip); entry != nullptr; entry = zip_file_next_entry(zip))
			{
				// Empty entries, and those the archive check rejects, are skipped before a buffer
				// is taken and do not enter the totals.
				if (entry->uncompressed_length == 0 || zip_file_check_entry(zip) != ZIPERR_NONE)
					continue;
				uint8_t *data = cli_alloc_bytes(entry->uncompressed_length, __LINE__);
				if (zip_file_decompress(zip, data, entry->uncompressed_length) == ZIPERR_NONE)
					identify_data(opts, entry->filename, data, entry->uncompressed_length, &status);
				global_pool_free_object(data);
			}
			zip_file_close(zip);
		}
	}
	else
		identify_file(opts, gamename, &status);

	zip_file_purge_cache();

	// The order of these tests matters. Of 5 files, 5 matches give CLI_EXIT_OK; 3 matches with 2
	// non-ROMs give CLI_EXIT_IDENT_NOT_ROMS; 2 matches with 1 non-ROM give CLI_EXIT_IDENT_PARTIAL.
	// Five non-ROMs satisfy 0 == 5 - 5, so they end as not ROMs and not as unmatched.
	if (status.matches == status.total)
		return CLI_EXIT_OK;
	if (status.matches == status.total - status.nonroms)
		return CLI_EXIT_IDENT_NOT_ROMS;
	if (status.matches <= 0)
		return CLI_EXIT_IDENT_NONE;
	return CLI_EXIT_IDENT_PARTIAL;
}

/* ----- the front end ----- */

// Writes the option set to drux.ini through a temporary beside it, so that
// a failed write never leaves a half-written file in its place.
static int write_config_file(options_set *opts)
{
	static const char filename[] = "drux.ini";

	// A failed write leaves any earlier file as it was.
	corefile *file;
	if (corefile_open(filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, &file) != FILERR_NONE)
	{
		std::fprintf(stderr, "Unable to create file %s\n", filename);
		return 3;
	}
	options_output_ini_file(opts, file);
	// The new file takes the place of the old one at the commit, so its result decides whether the
	// command succeeded.
	if (corefile_commit(file) != FILERR_NONE)
	{
		std::fprintf(stderr, "Unable to create file %s\n", filename);
		return 3;
	}
	return 0;
}

// The return value is the exit code of a normal end. The result reference exists for the
// exceptional one: cli_main still holds it when an exception passes through.
static int execute_commands(options_set *opts, const char *exename, int &result)
{
	// Commands that need no system.
	if (options_get_bool(opts, "help"))
	{
		if (corehooks.clidrux_display_help != nullptr)
			corehooks.clidrux_display_help();
		else
			channel_printf_info("Usage: %s [%s] [options]\n", exename, "system");
		return CLI_EXIT_OK;
	}
	if (options_get_bool(opts, "showusage"))
	{
		channel_printf_info("Usage: %s [%s] [options]\n\nOptions:\n", exename, "system");
		options_output_help(opts, print_option_line);
		return CLI_EXIT_OK;
	}
	if (options_get_bool(opts, "validate"))
	{
		// CLI_EXIT_NOT_HANDLED lets the start go on below as though validation had not been asked
		// for.
		int valid = validity_check_drivers(nullptr);
		if (valid != CLI_EXIT_NOT_HANDLED)
			return valid;
	}

	// From here on an exception gives -1 unless a step sets a result.
	result = CLI_EXIT_EXCEPTION;

	// A copy: the INI files read below may set the option too, and only the
	// command line names the system or the pattern.
	const char *rawvalue = options_get_string(opts, "<UNADORNED0>");
	const std::string rawname = rawvalue != nullptr ? rawvalue : "";
	// The system is looked up without directory and extension, so "roms/abc.zip" finds "abc". It
	// may be null, as for a pattern. The commands get rawname unchanged, since romident needs the
	// path and the listings need the wildcards.
	const game_driver *driver = driver_find_by_name(file_part(rawname.c_str(), true).c_str());

	if (options_get_bool(opts, "createconfig"))
	{
		// The INI files are read first so that their settings are part of what is written.
		machine_parse_ini_files(opts, driver);
		return write_config_file(opts);
	}
	if (options_get_bool(opts, "showconfig"))
	{
		machine_parse_ini_files(opts, driver);
		options_output_ini_stdio(opts, stdout);
		return CLI_EXIT_OK;
	}

	for (const cli_info_command &command : info_commands)
		if (options_get_bool(opts, command.option))
		{
			// Read before the handler runs, because handlers such as the audits take their
			// settings from the option set.
			machine_parse_ini_files(opts, driver);
			int commandresult = command.function(opts, rawname.empty() ? "*" : rawname.c_str());
			if (commandresult != CLI_EXIT_NOT_HANDLED)
				return commandresult;
			break;
		}

	// No name at all still starts the machine; a name that fits no system falls through to the
	// suggestions.
	if (driver != nullptr || rawname.empty())
		return machine_run(opts);

	const game_driver *matches[10];
	driver_list_get_approx_matches(corehooks_driver_list(), rawname.c_str(), 10, matches);
	std::fprintf(stderr, "\n\"%s\" approximately matches the following\n"
	                     "supported systems (best match first):\n\n", rawname.c_str());
	// Null slots are passed over, so fewer than ten suggestions may be printed.
	for (const game_driver *match : matches)
		if (match != nullptr)
			std::fprintf(stderr, "%-18s%s\n", match->name, match->description);
	return CLI_EXIT_NO_SUCH_SYSTEM;
}

// The parse reports problems through a callback that receives just a text. These variables carry
// its findings back to cli_main, and cli_main sets them anew before each parse.
static bool cmdline_value_refused;
static std::string cmdline_unknown;   // the argument the parse stopped at
static int cmdline_argc;
// Borrowed from cli_main's arguments, not copied; used to find the word that stands before a stray
// one.
static char **cmdline_argv;

// The position of the first argument equal to arg, or -1.
static int command_line_index(const std::string &arg)
{
	// Starts at 1 to leave out the program name. When a word occurs twice, the first place is
	// returned.
	for (int i = 1; i < cmdline_argc; i++)
		if (cmdline_argv[i] != nullptr && arg == cmdline_argv[i])
			return i;
	return -1;
}

// A value that the command line gives and its option refuses ends the start,
// so the option does not keep its value: the text says only what was wrong.
// A word that no option takes is said to be one.
static void report_command_line_error(const char *text)
{
	// Messages are told apart by how they begin: this prefix, then any other "Error: ", and
	// whatever is left is a refused value. The wording has to stay in step with the option
	// parser's, or a message lands in the wrong group.
	static const char unknown[] = "Error: unknown option: ";
	if (std::strncmp(text, unknown, sizeof(unknown) - 1) == 0)
	{
		cmdline_unknown = text + sizeof(unknown) - 1;
		if (!cmdline_unknown.empty() && cmdline_unknown.back() == '\n')
			cmdline_unknown.pop_back();
		if (cmdline_unknown.empty() || cmdline_unknown[0] != '-')
		{
			// An index above 1 ensures that the word before is an argument and not the program
			// name. For "prog -help extra" the word "extra" has index 2 and "-help" stands before
			// it; had that option taken a value, the word would have been used up.
			const int index = command_line_index(cmdline_unknown);
			const char *before = index > 1 ? cmdline_argv[index - 1] : nullptr;
			if (before != nullptr && before[0] == '-')
				channel_printf_error("Error: %s is a stray word: no option takes it (%s takes no value)\n",
				                     cmdline_unknown.c_str(), before);
			else
				channel_printf_error("Error: %s is a stray word: no option takes it\n", cmdline_unknown.c_str());
			return;
		}
		core_options_report_error(text);
		return;
	}
	// Other errors leave the flag alone; cli_main learns of them from the parse result.
	if (std::strncmp(text, "Error: ", 7) == 0)
	{
		core_options_report_error(text);
		return;
	}
	cmdline_value_refused = true;
	std::string line(text);
	// The text from this phrase on is replaced by a line end: "bad number; keeping value of 5"
	// becomes "bad number".
	const size_t kept = line.find("; keeping value of ");
	if (kept != std::string::npos)
		line.replace(kept, std::string::npos, "\n");
	core_options_report_error(line.c_str());
}

// Why a command line that names an unknown option started nothing; for a
// system with media slots, the slots it has.
static void report_unknown_option(options_set *opts)
{
	if (cmdline_unknown.empty() || cmdline_unknown[0] != '-')
	{
		channel_printf_error("Nothing was started: the command line has a word that no option takes.\n");
		return;
	}
	// The parse stopped at the unknown option, so a system named after it may not be known yet.
	// The message then leaves the slots out.
	const char *rawvalue = options_get_string(opts, "<UNADORNED0>");
	const game_driver *driver =
		rawvalue != nullptr && rawvalue[0] != 0 ? driver_find_by_name(file_part(rawvalue, true).c_str()) : nullptr;
	char slots[1024];
	if (driver != nullptr && corehooks.image_slot_options != nullptr &&
	    corehooks.image_slot_options(driver, slots, sizeof(slots)))
		channel_printf_error("Nothing was started: %s is not an option of %s, whose media slots are %s.\n",
		                     cmdline_unknown.c_str(), driver->name, slots);
	else
		channel_printf_error("Nothing was started: %s is not an option.\n", cmdline_unknown.c_str());
}

int cli_main(int argc, char **argv, const option_entry *osd_options)
{
	// Stays in force when an exception comes before execute_commands has set a result of its own.
	int result = CLI_EXIT_ERROR;
	options_set *opts = nullptr;

	// The option set stays private to the front end: the run loop publishes
	// it when a machine runs, so that the verbose channel (which reads it)
	// stays silent for the commands, whose output may be a document.
	try
	{
		opts = core_options_create(osd_options);
		if (!options_add_entries(opts, cli_options))
			throw std::bad_alloc();

		// a value the command line gives that its option refuses (a number
		// that does not parse or lies outside its range) ends the start
		options_set_output_callback(opts, OPTMSG_ERROR, report_command_line_error);
		cmdline_value_refused = false;
		cmdline_unknown.clear();
		cmdline_argc = argc;
		cmdline_argv = argv;
		const int parsed = options_parse_command_line(opts, argc, argv, OPTION_PRIORITY_CMDLINE);
		// The usual reporter is put back before any INI file is read, so that a bad value there is
		// reported without being taken for one from the command line.
		options_set_output_callback(opts, OPTMSG_ERROR, core_options_report_error);
		if (cmdline_value_refused)
			channel_printf_error("Nothing was started: the command line gives a value that its option refuses.\n");
		else if (parsed != 0 && !cmdline_unknown.empty())
			report_unknown_option(opts);
		else if (parsed != 0)
			channel_printf_error("Nothing was started: an option of the command line lacks its value.\n");
		// Both are tested because a refused value need not make the parse itself fail.
		if (parsed != 0 || cmdline_value_refused)
			result = CLI_EXIT_BAD_COMMAND_LINE;
		else
		{
			std::string exename = file_part(argc > 0 && argv[0] != nullptr ? argv[0] : "", true);
			result = execute_commands(opts, exename.c_str(), result);
		}
	}
	catch (emu_fatalerror &fatal)
	{
		std::fprintf(stderr, "%s\n", fatal.text());
		// A fatal error with exit code 0 leaves the result as it was, so it does not pass for
		// success.
		if (fatal.exit_code() != 0)
			result = fatal.exit_code();
	}
	catch (emu_exception &)
	{
		std::fprintf(stderr, "Caught unhandled emulator exception\n");
	}
	catch (std::bad_alloc &)
	{
		std::fprintf(stderr, "Out of memory!\n");
	}
	catch (...)
	{
		std::fprintf(stderr, "Caught unhandled exception\n");
	}

	// Pushes out buffered listing text before the teardown and the leak check that follow.
	std::fflush(stdout);
	if (opts != nullptr)
	{
		// a run that ended early may leave it published
		set_core_options(nullptr);
		// Freed after the published pointer has been cleared, so that no reader is left with a
		// pointer to a dead option set.
		options_free(opts);
	}
	// Comes after the option set is gone; earlier, blocks still in use would be counted as leaks.
	memory_leak_check();
	return result;
}
