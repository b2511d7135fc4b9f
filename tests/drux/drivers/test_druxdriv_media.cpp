// The media sweep of the driver list: every media slot of every record given
// an empty file, 7 random bytes, 64 KB of random bytes and, where the slot
// makes one, a new image of its own format; each refused with a message
// that names the cause, or loaded and run for one emulated second with no
// crash, no fatal stop and no host time over the bound. A record and slot
// are a row by themselves.
#include "sweep.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Host seconds for a start, one emulated second and the exit.
const double media_bound = 60 * sweep_host_scale;

struct media_row
{
	const game_driver *driver;
	sweep_slot         slot;
};

// The row in the test's listing: its record and slot.
void PrintTo(const media_row &row, std::ostream *out) { *out << row.driver->name << " " << row.slot.instance; }

std::vector<media_row> media_rows()
{
	std::vector<media_row> rows;
	for (const game_driver *driver : sweep_records())
		for (const sweep_slot &slot : sweep_slots(driver))
			rows.push_back({ driver, slot });
	return rows;
}

// The cause of a media refusal: the text after "failed: ", or "" where the
// message is not a media refusal.
std::string refusal_cause(const std::string &text)
{
	const size_t load = text.find(" load (");
	const size_t failed = text.find(") failed: ", load == std::string::npos ? 0 : load);
	if (text.rfind("Device ", 0) != 0 || load == std::string::npos || failed == std::string::npos)
		return "";
	return text.substr(failed + 10);
}

// The slots that hold a file of any length, or an empty one, and why; every
// other slot refuses an empty file and one of seven bytes as shorter than
// its smallest image.
const char *takes_any_length(const sweep_slot &slot, const std::string &variant)
{
	switch (slot.type)
	{
		case IO_PRINTER: return "a printer's output: the system writes it";
		case IO_SERIAL:
		case IO_PARALLEL: return "a line's stream of bytes, of any length";
		case IO_PUNCHTAPE: return "a punched tape holds any number of rows";
		case IO_CASSETTE:
		case IO_MAGTAPE: return variant == "empty" ? "a blank tape to record on" : nullptr;
		case IO_FLOPPY: return variant == "empty" ? "a blank disk to format" : nullptr;
		case IO_MEMCARD: return variant == "empty" ? "a blank card for the system to write" : nullptr;
		case IO_CYLINDER: return variant == "empty" ? "a blank drum for the system to write" : nullptr;
		default: return nullptr;
	}
}

// The smallest image a slot takes where a file of fewer than eight bytes is
// a real one (a program of a few bytes where the system runs it as it is):
// sweep_small_images.txt beside this file, "SOURCE SLOT BYTES reason", the
// slot's instance name with or without its number ("cartridge" is also
// "cartridge1"). Every other slot takes no image shorter than eight bytes.
uint64_t smallest_image(const game_driver *driver, const sweep_slot &slot)
{
	struct entry
	{
		std::string source, slot;
		uint64_t    bytes;
	};
	static const std::vector<entry> entries = [] {
		std::vector<entry> all;
		for (const std::string &line : sweep_list_lines("sweep_small_images.txt"))
		{
			std::istringstream words(line);
			entry row;
			words >> row.source >> row.slot >> row.bytes;
			if (!words.fail())
				all.push_back(row);
		}
		return all;
	}();
	std::string source = driver->source_file;
	source = source.substr(source.find_last_of("/\\") + 1);
	std::string base = slot.instance;
	while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back())))
		base.pop_back();
	for (const entry &row : entries)
		if (row.source == source && (row.slot == slot.instance || row.slot == base))
			return row.bytes;
	return 8;
}

class MediaSweep : public testing::TestWithParam<media_row>
{
};

TEST_P(MediaSweep, RefusesWithItsCauseOrRuns)
{
	const game_driver *driver = GetParam().driver;
	const sweep_slot &slot = GetParam().slot;
	const std::vector<sweep_slot> slots = sweep_slots(driver);
	const uint64_t seed = sweep_seed(driver->name, slot.instance);
	struct medium
	{
		const char *variant;
		bool        make;   // write the bytes (else the slot creates the file)
		std::string bytes;
	};
	std::vector<medium> media = { { "empty", true, "" },
		                          { "7bytes", true, sweep_random_bytes(7, seed) },
		                          { "64k", true, sweep_random_bytes(0x10000, seed + 1) } };
	if (slot.creatable)
		media.push_back({ "new", false, "" });
	const std::map<std::string, std::string> roms = sweep_rom_files(driver, SWEEP_ZEROS);

	for (const medium &medium : media)
	{
		const std::string label = std::string(driver->name) + " " + slot.instance + " " + medium.variant;
		SCOPED_TRACE(label);
		if (!sweep_announce(label, sweep_pending("media", driver->name, slot.instance, medium.variant)))
			continue;
		temp_dir dir("sweep");
		sys_setup how;
		how.files = roms;
		const std::string extension =
			!medium.make && !slot.create_extension.empty() ? slot.create_extension : slot.extension;
		const std::string file = std::string(medium.variant) + "." + extension;
		if (medium.make)
			dir.write(file, medium.bytes);
		how.options.push_back({ slot.instance, dir.path() + "/" + file });

		sweep_bound bound(label, media_bound);
		sweep_start start = sweep_boot(driver, how, slots, dir, slot.instance);
		std::string ended = start.ended;
		int code = start.code;
		if (start.machine != nullptr)
		{
			// a load the device finishes later ends the run with the same refusal
			ended = sweep_run(*start.machine, 10, &code);
			if (code != 0 && code != 4)
				ended += "\n" + sweep_log_tail(*start.machine);
			start.machine.reset();
		}
		EXPECT_LE(bound.elapsed(), media_bound);
		const bool tiny = medium.make && medium.bytes.size() < smallest_image(driver, slot);
		if (code == 0 && tiny && takes_any_length(slot, medium.variant) == nullptr &&
		    sweep_pending("short", driver->name, slot.instance, medium.variant).empty())
			ADD_FAILURE() << "a file of " << medium.bytes.size() << " bytes ran: it is shorter than any image the slot takes";
		if (code == 0)
			continue;
		if (code == 2)
			continue;   // the ROM set refused before the start
		const std::string cause = refusal_cause(ended);
		EXPECT_TRUE(code == 4 && !cause.empty() && cause != "Unspecified error")
			<< "exit code " << code << ": " << ended << "\n" << start.printed;
	}
}

INSTANTIATE_TEST_SUITE_P(Slots, MediaSweep, testing::ValuesIn(media_rows()),
                         [](const testing::TestParamInfo<media_row> &info) {
	                         return std::string(info.param.driver->name) + "_" + info.param.slot.instance;
                         });

} // namespace
