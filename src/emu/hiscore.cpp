// hiscore.cpp - keeping the score tables of emulated systems between runs.
#include "emu/hiscore.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// Process-wide: the ranges of the running system, whether its scores were
// loaded, and the timer that waits for the table.
static std::vector<hiscore_range> ranges;
static bool scores_loaded;
static emu_timer *timer;

int hiscore_range_count()
{
	return int(ranges.size());
}

const hiscore_range *hiscore_range_at(int index)
{
	return (index >= 0 && size_t(index) < ranges.size()) ? &ranges[size_t(index)] : nullptr;
}

bool hiscore_scores_loaded()
{
	return scores_loaded;
}

/* ----- reading hiscore.dat ----- */

static bool is_hex(char c)
{
	return isxdigit(uint8_t(c)) != 0;
}

// Fields may be separated by commas as well as colons.
static bool is_data_line(const char *line)
{
	const char *separator = strpbrk(line, ":,");
	return separator != nullptr && is_hex(separator[1]);
}

static bool is_name_line(const char *line, const char *name)
{
	const size_t length = strlen(name);
	return strncmp(line, name, length) == 0 && line[length] == ':';
}

// Five hexadecimal fields, each ended by the first character that is no hex
// digit (normally ':'); fields missing at the end of the line are 0. False
// for a field of more than eight digits, which its 32 bits cannot hold.
static bool parse_data_line(const char *line, hiscore_range *range)
{
	uint32_t fields[5] = {};
	const char *p = line;
	for (uint32_t &field : fields)
	{
		int digits = 0;
		for ( ; is_hex(*p); p++)
		{
			if (++digits > 8)
				return false;
			field = field * 16 + uint32_t(isdigit(uint8_t(*p)) ? *p - '0' : (tolower(uint8_t(*p)) - 'a' + 10));
		}
		if (*p == 0)
			break;
		p++;
	}
	range->cpu = int32_t(fields[0]);
	range->address = int32_t(fields[1]);
	range->length = int32_t(fields[2]);
	range->start_byte = int32_t(fields[3]);
	range->end_byte = int32_t(fields[4]);
	return true;
}

static address_space *range_space(running_machine *machine, const hiscore_range &range)
{
	if (range.cpu < 0 || range.cpu >= MAX_CPU || machine->cpu[range.cpu] == nullptr)
		return nullptr;
	const bool data = strstr(machine->gamedrv->source_file, "cinemat.c") != nullptr;
	return device_get_space(machine->cpu[range.cpu], data ? ADDRESS_SPACE_DATA : ADDRESS_SPACE_PROGRAM);
}

// A range that lies within its CPU's space and holds at least one byte.
static bool range_fits(running_machine *machine, const hiscore_range &range)
{
	address_space *space = range_space(machine, range);
	if (space == nullptr || range.length <= 0 || range.address < 0)
		return false;
	const uint64_t last = uint64_t(uint32_t(range.address)) + uint64_t(uint32_t(range.length)) - 1;
	return last <= space->bytemask;
}

// The ranges of the system's block; any line that cannot be used drops the
// whole block, so that no range is ever restored at a wrong place. The
// ranges of one CPU hold at most as many bytes as its space, which bounds
// the ".hi" file (a table of repeated ranges would otherwise ask for
// gigabytes).
static void read_hiscore_dat(running_machine *machine, voxa_file *file)
{
	const char *name = machine->basename;
	enum { SEEKING, FOUND, IN_BLOCK } state = SEEKING;
	char line[48];
	int lineno = 0;
	uint64_t cpu_bytes[MAX_CPU] = {};
	while (voxa_file_gets(line, sizeof(line), file) != nullptr)
	{
		lineno++;
		const bool data = is_data_line(line);
		if (state == SEEKING)
		{
			if (is_name_line(line, name))
				state = FOUND;
			continue;
		}
		if (!data)
		{
			if (state == IN_BLOCK)
				break;
			continue;
		}
		state = IN_BLOCK;

		hiscore_range range = {};
		const char *problem = nullptr;
		if (!parse_data_line(line, &range))
			problem = "malformed data line";
		else if (range_space(machine, range) == nullptr)
			problem = "no such CPU";
		else if (!range_fits(machine, range))
			problem = "range outside the CPU's address space";
		else if ((cpu_bytes[range.cpu] += uint32_t(range.length)) > uint64_t(range_space(machine, range)->bytemask) + 1)
			problem = "ranges longer than the CPU's address space";
		if (problem != nullptr)
		{
			channel_printf_warning("hiscore.dat(%d): %s for %s; high scores are not kept\n", lineno, problem, name);
			ranges.clear();
			return;
		}
		ranges.push_back(range);
	}
}

/* ----- the interface ----- */

static uint8_t read_byte(running_machine *machine, const hiscore_range &range, uint32_t address)
{
	address_space *space = range_space(machine, range);
	return space->accessors.read_byte(space, address);
}

static void write_byte(running_machine *machine, const hiscore_range &range, uint32_t address, uint8_t value)
{
	address_space *space = range_space(machine, range);
	space->accessors.write_byte(space, address, value);
}

static std::string hi_file_name(running_machine *machine)
{
	return std::string(machine->basename) + ".hi";
}

static uint64_t total_length()
{
	uint64_t total = 0;
	for (const hiscore_range &range : ranges)
		total += uint32_t(range.length);
	return total;
}

void hiscore_init(running_machine *machine)
{
	scores_loaded = false;
	ranges.clear();

	voxa_file *file = nullptr;
	if (voxa_file_open(nullptr, "hiscore.dat", FOPEN_READ, &file) == FILERR_NONE)
	{
		read_hiscore_dat(machine, file);
		voxa_file_close(file);
	}

	const attotime period = (machine->primary_screen != nullptr)
	                            ? video_screen_get_frame_period(machine->primary_screen)
	                            : attotime_make(0, ATTOSECONDS_PER_SECOND / 60);
	timer = timer_alloc(machine, hiscore_periodic, nullptr, __FILE__, __LINE__, "hiscore_periodic");
	timer_arm(timer, period, 0, period);
	add_exit_callback(machine, hiscore_close);
}

void hiscore_periodic(running_machine *machine, void *, int32_t)
{
	if (ranges.empty() || scores_loaded)
		return;

	for (const hiscore_range &range : ranges)
	{
		const uint32_t first = uint32_t(range.address);
		const uint32_t last = first + uint32_t(range.length) - 1;
		if (read_byte(machine, range, first) != uint8_t(range.start_byte) ||
		    read_byte(machine, range, last) != uint8_t(range.end_byte))
			return;
	}

	scores_loaded = true;
	voxa_file *file = nullptr;
	if (voxa_file_open("hiscore_directory", hi_file_name(machine).c_str(), FOPEN_READ, &file) == FILERR_NONE)
	{
		// a file of another layout would put bytes where they do not belong:
		// it is left alone, neither restored nor replaced at exit
		std::vector<uint8_t> data(total_length());
		if (voxa_file_size(file) != data.size() ||
		    voxa_file_read(file, data.data(), uint32_t(data.size())) != data.size())
		{
			channel_printf_warning("%s: %llu bytes, %llu expected; high scores are not restored\n",
			                       voxa_file_shown_name(file).c_str(), (unsigned long long)voxa_file_size(file),
			                       (unsigned long long)data.size());
			scores_loaded = false;
			ranges.clear();
		}
		else
		{
			size_t pos = 0;
			for (const hiscore_range &range : ranges)
				for (int32_t i = 0; i < range.length; i++)
					write_byte(machine, range, uint32_t(range.address + i), data[pos++]);
		}
		voxa_file_close(file);
	}
	timer_set_enabled(timer, 0);
}

void hiscore_close(running_machine *machine)
{
	if (scores_loaded)
	{
		std::vector<uint8_t> data;
		data.reserve(total_length());
		for (const hiscore_range &range : ranges)
			for (int32_t i = 0; i < range.length; i++)
				data.push_back(read_byte(machine, range, uint32_t(range.address + i)));

		voxa_file *file = nullptr;
		const std::string name = hi_file_name(machine);
		file_error err = voxa_file_open("hiscore_directory", name.c_str(),
		                                FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, &file);
		if (err == FILERR_NONE)
		{
			if (voxa_file_write(file, data.data(), uint32_t(data.size())) != data.size())
			{
				voxa_file_close(file);   // the old file stays
				err = FILERR_FAILURE;
			}
			else
				err = voxa_file_commit(file);
		}
		if (err != FILERR_NONE)
			channel_printf_warning("Unable to save high scores to %s (error %d); the previous file is kept\n",
			                       name.c_str(), int(err));
	}
	ranges.clear();
	scores_loaded = false;
	timer = nullptr;
}
