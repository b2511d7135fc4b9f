// sweep.h - what the start-up and media sweeps of the driver list share: a
// record's ROM set of zeros, of seeded random bytes or cut to half length,
// its media slots, a blank medium for a slot that must hold one, a run in
// slices that keeps only the last lines of the error log, the host-time
// bound of each run and the rows still pending on other branches.
#pragma once

#include "neogeorom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/image.h"
#include "emu/crsshair.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Under the sanitizers a run takes several times the host time.
#ifdef DRUX_SANITIZED
constexpr double sweep_host_scale = 6.0;
#else
constexpr double sweep_host_scale = 1.0;
#endif

/* ----- the records ----- */

inline std::vector<const game_driver *> sweep_records()
{
	std::vector<const game_driver *> records;
	for (int i = 0; driver_list[i] != nullptr; i++)
		if (driver_list[i]->machine_config != nullptr)
			records.push_back(driver_list[i]);
	return records;
}

// The names of the records, the rows of the sweeps.
inline std::vector<std::string> sweep_record_names()
{
	std::vector<std::string> names;
	for (const game_driver *driver : sweep_records())
		names.push_back(driver->name);
	return names;
}

/* ----- ROM sets ----- */

enum sweep_fill
{
	SWEEP_ZEROS,
	SWEEP_RANDOM,   // seeded by the record's and the file's names
	SWEEP_HALF,     // the random bytes, every file cut to half its length
	SWEEP_REQUIRED  // the random bytes, the files the machine runs without left out
};

inline const char *sweep_fill_name(sweep_fill fill)
{
	return fill == SWEEP_ZEROS ? "zeros" : fill == SWEEP_RANDOM ? "random" : fill == SWEEP_HALF ? "half" : "required";
}

// FNV-1a of the words, the seed of their random bytes.
inline uint64_t sweep_seed(const std::string &a, const std::string &b = "")
{
	uint64_t hash = 0xcbf29ce484222325ull;
	for (const std::string *text : { &a, &b })
	{
		for (char c : *text)
			hash = (hash ^ uint8_t(c)) * 0x100000001b3ull;
		hash = (hash ^ 0xff) * 0x100000001b3ull;
	}
	return hash;
}

// Bytes of a splitmix64 stream.
inline std::string sweep_random_bytes(size_t length, uint64_t seed)
{
	std::string bytes(length, '\0');
	for (size_t i = 0; i < length; i += 8)
	{
		uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
		z ^= z >> 31;
		for (size_t j = 0; j < 8 && i + j < length; j++)
			bytes[i + j] = char(z >> (8 * j));
	}
	return bytes;
}

// Every file of the record's ROM set as a scratch file "<record>/<file>".
inline std::map<std::string, std::string> sweep_rom_files(const game_driver *driver, sweep_fill fill)
{
	std::map<std::string, std::string> files;
	for (const sys_rom_file &rom : sys_rom_set(driver))
	{
		if (fill == SWEEP_REQUIRED && rom.optional)
			continue;
		std::string bytes;
		if (fill == SWEEP_ZEROS)
			bytes.assign(rom.length, '\0');
		else
			bytes = sweep_random_bytes(fill == SWEEP_HALF ? rom.length / 2 : rom.length, sweep_seed(driver->name, rom.name));
		files[std::string(driver->name) + "/" + rom.name] = bytes;
	}
	return files;
}

/* ----- media slots ----- */

struct sweep_slot
{
	std::string tag, instance, extension;   // the first of the slot's extensions
	std::string create_extension;           // of its first creation format
	int         type = 0;
	bool        must_be_loaded = false, creatable = false;
};

inline std::vector<sweep_slot> sweep_slots(const game_driver *driver)
{
	std::vector<sweep_slot> slots;
	machine_config *config = machine_config_build(driver->machine_config);
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device_config(device))
			continue;
		const image_device_info info = image_device_getinfo_from_config(config, device);
		sweep_slot slot;
		slot.tag = dynstr_text(&device->tag);
		slot.instance = info.instance_name;
		slot.extension = info.file_extensions[0] != 0 ? info.file_extensions : "bin";
		const char *create = device_config_get_info_string(device, IMAGE_INFO_CREATE_OPTEXTS);
		if (create != nullptr && create[0] != 0)
			slot.create_extension = std::string(create, std::strcspn(create, ","));
		slot.type = info.type;
		slot.must_be_loaded = info.must_be_loaded;
		slot.creatable = info.creatable && device_config_get_info_fct(device, IMAGE_INFO_CREATE) != nullptr;
		slots.push_back(slot);
	}
	global_pool_free_object(config);
	return slots;
}

// Media of the slot's kind with nothing on it, the likeliest first: a new
// image of the slot's own creation format where it makes one (the file does
// not exist yet, so the slot creates it), the smallest image of a format
// with a header, a multicart package of one blank ROM, and zero-filled
// files of the common cartridge sizes.
struct sweep_blank
{
	bool        create;
	std::string bytes;
};

inline std::vector<sweep_blank> sweep_blanks(const sweep_slot &slot)
{
	std::vector<sweep_blank> blanks;
	if (slot.creatable)
		blanks.push_back({ true, "" });
	if (slot.extension == "nes")
	{
		// iNES: one 16 KB PRG bank, one 8 KB CHR bank, mapper 0
		std::string image("NES\x1a\x01\x01", 6);
		image.resize(16 + 0x4000 + 0x2000, '\0');
		blanks.push_back({ false, image });
	}
	if (slot.extension == "crt")
	{
		// a C64 CRT of type 0 with one 8 KB CHIP packet at 0x8000
		std::string image = "C64 CARTRIDGE   ";
		image += std::string("\0\0\0\x40\x01\x00\x00\x00\x00\x01", 10);
		image.resize(0x40, '\0');
		image += std::string("CHIP\0\0\x20\x10\0\0\0\0\x80\x00\x20\x00", 16);
		image.resize(0x40 + 0x10 + 0x2000, '\0');
		blanks.push_back({ false, image });
	}
	if (slot.extension == "rpk")
	{
		// a multicart package of one blank program ROM on the standard board
		const std::vector<uint8_t> package = neogeo_multicart({ { "p1", std::vector<uint8_t>(0x100000, 0) } });
		blanks.push_back({ false, std::string(package.begin(), package.end()) });
	}
	for (size_t size : { 0x8000, 0x10000, 0x4000, 0x2000, 0x1000, 0x800, 0x20000, 0x40000, 0x100000, 0x400000 })
		blanks.push_back({ false, std::string(size, '\0') });
	return blanks;
}

// The file of a slot's blank medium: written in dir unless the slot makes it.
inline std::string sweep_blank_file(const temp_dir &dir, const sweep_slot &slot, const sweep_blank &blank)
{
	const std::string extension =
		blank.create && !slot.create_extension.empty() ? slot.create_extension : slot.extension;
	const std::string name = "blank_" + slot.instance + "." + extension;
	if (!blank.create)
		dir.write(name, blank.bytes);
	else
		std::remove((dir.path() + "/" + name).c_str());
	return dir.path() + "/" + name;
}

// What a start ended with: the machine, or the text and exit code of the
// fatal stop (-1: another exception) and what the start printed.
struct sweep_start
{
	std::unique_ptr<sys_machine> machine;
	std::string                  ended, printed;
	int                          code = 0;
};

// Starts the record as set up, every slot that must hold a medium (but
// the one given, which the setup fills) given a blank one of its kind: the
// next blank where the slot refuses one, until one loads.
inline sweep_start sweep_boot(const game_driver *driver, const sys_setup &base, const std::vector<sweep_slot> &slots,
                              const temp_dir &dir, const std::string &given = "")
{
	std::map<std::string, std::vector<sweep_blank>> blanks;
	std::map<std::string, size_t> next;
	for (const sweep_slot &slot : slots)
		if (slot.must_be_loaded && slot.instance != given)
			blanks[slot.instance] = sweep_blanks(slot);
	for (;;)
	{
		sys_setup how = base;
		for (const sweep_slot &slot : slots)
			if (blanks.count(slot.instance) != 0)
				how.options.push_back({ slot.instance, sweep_blank_file(dir, slot, blanks[slot.instance][next[slot.instance]]) });
		sweep_start start;
		testing::internal::CaptureStderr();
		try
		{
			start.machine.reset(new sys_machine(driver, how));
		}
		catch (const emu_fatalerror &err)
		{
			start.ended = err.text();
			start.code = err.exit_code();
		}
		catch (const std::exception &err)
		{
			start.ended = std::string("exception: ") + err.what();
			start.code = -1;
		}
		start.printed = testing::internal::GetCapturedStderr();
		// a blank refused: the slot's next one
		bool again = false;
		if (start.code == 4)
			for (auto &slot : blanks)
				if (start.ended.find("load (blank_" + slot.first + ".") != std::string::npos &&
				    next[slot.first] + 1 < slot.second.size())
				{
					next[slot.first]++;
					again = true;
				}
		if (!again)
			return start;
	}
}

// A record started as sweep_boot starts it (its ROM set as zeros, else as
// seeded random bytes, over the setup given) and run for the tenths of an
// emulated second; or no machine, and why.
struct sweep_running
{
	std::unique_ptr<sys_machine> machine;
	std::string                  ended;
};

inline std::string sweep_run(sys_machine &m, int tenths, int *code);

inline sweep_running sweep_boot_running(const game_driver *driver, const std::vector<sweep_slot> &slots,
                                        const temp_dir &media, int tenths = 10, const sys_setup &base = {})
{
	sweep_running out;
	for (sweep_fill fill : { SWEEP_ZEROS, SWEEP_RANDOM })
	{
		sys_setup how = base;
		how.files = sweep_rom_files(driver, fill);
		sweep_start start = sweep_boot(driver, how, slots, media);
		if (start.machine == nullptr)
		{
			out.ended = start.ended;
			continue;
		}
		int code = 0;
		const std::string ended = sweep_run(*start.machine, tenths, &code);
		if (!ended.empty())
		{
			out.ended = ended;
			continue;
		}
		out.machine = std::move(start.machine);
		return out;
	}
	return out;
}

/* ----- rows pending elsewhere ----- */

// The lines of a list beside this file that are neither empty nor comments.
inline std::vector<std::string> sweep_list_lines(const std::string &name)
{
	std::vector<std::string> lines;
	std::ifstream in(DRUX_SOURCE_ROOT "/tests/drux/drivers/" + name);
	std::string line;
	while (std::getline(in, line))
		if (!line.empty() && line[0] != '#')
			lines.push_back(line);
	return lines;
}

// sweep_pending.txt beside this file: "startup RECORD VARIANT reason",
// "media RECORD SLOT VARIANT reason", "short RECORD SLOT VARIANT reason"
// (a slot that still runs a file too short for it), "state RECORD * *
// reason" and "warm RECORD * * reason"; "*" for any. The reason, or "".
inline std::string sweep_pending(const std::string &kind, const std::string &record, const std::string &slot,
                                 const std::string &variant)
{
	static const std::vector<std::vector<std::string>> rows = [] {
		std::vector<std::vector<std::string>> all;
		for (const std::string &line : sweep_list_lines("sweep_pending.txt"))
		{
			std::istringstream words(line);
			std::vector<std::string> row(1);
			words >> row[0];
			const int keys = row[0] == "startup" ? 2 : 3;
			for (int i = 0; i < keys; i++)
			{
				row.emplace_back();
				words >> row.back();
			}
			std::string reason;
			std::getline(words, reason);
			row.push_back(reason.empty() ? "pending" : reason.substr(reason.find_first_not_of(' ')));
			all.push_back(row);
		}
		return all;
	}();
	const std::vector<std::string> keys = kind != "startup" ? std::vector<std::string>{ record, slot, variant }
	                                                        : std::vector<std::string>{ record, variant };
	for (const auto &row : rows)
	{
		if (row[0] != kind || row.size() != keys.size() + 2)
			continue;
		bool match = true;
		for (size_t i = 0; i < keys.size() && match; i++)
			match = row[i + 1] == "*" || row[i + 1] == keys[i];
		if (match)
			return row.back();
	}
	return "";
}

// Prints the run's label (so that a row's output names the run a crash
// ends), or its reason when it is pending; false for a pending run.
inline bool sweep_announce(const std::string &label, const std::string &pending)
{
	if (!pending.empty())
		std::printf("%s: pending (%s)\n", label.c_str(), pending.c_str());
	else
		std::printf("%s\n", label.c_str());
	std::fflush(stdout);
	return pending.empty();
}

/* ----- the host-time bound ----- */

// Ends the process with a message when the scope lasts longer than the
// bound (a run that stalls inside one device call never returns to be
// measured); elapsed() is the host time so far. The message goes to the
// standard error of the bound's start, also while a test captures it.
class sweep_bound
{
public:
	sweep_bound(const std::string &what, double seconds)
	    : m_what(what), m_seconds(seconds), m_start(std::chrono::steady_clock::now()), m_stderr(dup(2))
	{
		m_thread = std::thread([this] {
			std::unique_lock<std::mutex> lock(m_mutex);
			if (!m_done.wait_for(lock, std::chrono::duration<double>(m_seconds), [this] { return m_finished; }))
			{
				dprintf(m_stderr, "%s: still running after %.0f s of host time, the bound\n", m_what.c_str(), m_seconds);
				std::_Exit(1);
			}
		});
	}
	~sweep_bound()
	{
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_finished = true;
		}
		m_done.notify_all();
		m_thread.join();
		if (m_stderr >= 0)
			close(m_stderr);
	}
	sweep_bound(const sweep_bound &) = delete;
	sweep_bound &operator=(const sweep_bound &) = delete;

	double elapsed() const
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
	}

private:
	std::string                           m_what;
	double                                m_seconds;
	std::chrono::steady_clock::time_point m_start;
	int                                   m_stderr;
	std::mutex                            m_mutex;
	std::condition_variable               m_done;
	bool                                  m_finished = false;
	std::thread                           m_thread;
};

/* ----- the run ----- */

// The last lines of the error log, for a failure's message.
inline std::string sweep_log_tail(sys_machine &m, size_t lines = 8)
{
	const std::string log = m.log();
	size_t at = log.size();
	for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; n++)
		at = log.rfind('\n', at - 1);
	return at == std::string::npos || at >= log.size() ? log : log.substr(at + 1);
}

// Runs for the emulated seconds in tenths, the error log cleared between
// them (a guest that logs in a loop keeps no more than a tenth's lines).
// "" when the run reached its time (or the machine asked to exit), else
// the text of what ended it, with its exit code in *code (-1: no fatal
// stop but an exception).
inline std::string sweep_run(sys_machine &m, int tenths, int *code)
{
	*code = 0;
	try
	{
		for (int i = 0; i < tenths && !m->voxa_data->exit_pending; i++)
		{
			m.clear_log();
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		}
	}
	catch (const emu_fatalerror &err)
	{
		*code = err.exit_code();
		return err.text();
	}
	catch (const std::exception &err)
	{
		*code = -1;
		return std::string("exception: ") + err.what();
	}
	return "";
}

// A state saved, then a fifth of a second run twice, once from the save and
// once from its load: the frame (of a record with a screen) and the main
// RAM come out the same. "" when they do or the record keeps no states,
// else what differs.
inline std::string sweep_state_round_trip(sys_machine &m, const game_driver *driver)
{
	file_error err;
	const state_result saved = state_save_file(m, "state_directory", "sweep.sta", &err);
	if (saved == STATERR_ILLEGAL_REGISTRATIONS && (driver->flags & GAME_SUPPORTS_SAVE) == 0)
		return "";
	if (saved != STATERR_NONE)
		return "the state is not saved (" + std::to_string(int(saved)) + ")";
	// the crosshairs' pulse runs on a counter of the front end, not of the
	// machine: off for the comparison
	for (int player = 0; player < MAX_PLAYERS; player++)
	{
		crosshair_settings settings;
		crosshair_get_settings(m, player, &settings);
		settings.mode = CROSSHAIR_VISIBILITY_OFF;
		crosshair_set_settings(m, player, &settings);
	}
	struct outcome
	{
		std::string          ended;
		sys_picture          frame;
		std::vector<uint8_t> ram;
	};
	auto run = [&]() {
		outcome out;
		int code = 0;
		out.ended = sweep_run(m, 2, &code);
		if (m->primary_screen != nullptr)
			out.frame = sys_frame(m);
		out.ram = sys_main_ram(m);
		return out;
	};
	const outcome first = run();
	if (!first.ended.empty())
		return "the run after the save ended: " + first.ended;
	try
	{
		if (!load_state(m, "sweep.sta"))
			return "the state is not loaded";
	}
	catch (const emu_fatalerror &err)
	{
		return std::string("fatal stop in the load (exit code ") + std::to_string(err.exit_code()) + "): " + err.text();
	}
	const outcome second = run();
	if (!second.ended.empty())
		return "the run after the load ended: " + second.ended;
	const std::string frame = sys_picture_difference(second.frame, first.frame);
	if (!frame.empty())
		return "the frame after the load: " + frame;
	if (second.ram != first.ram)
	{
		size_t differ = 0, at = second.ram.size();
		for (size_t i = 0; i < std::min(first.ram.size(), second.ram.size()); i++)
			if (first.ram[i] != second.ram[i] && differ++ == 0)
				at = i;
		char text[96];
		std::snprintf(text, sizeof(text), "the main RAM after the load: %zu bytes differ, the first at %zx", differ, at);
		return text;
	}
	return "";
}
