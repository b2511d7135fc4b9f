// sysmachine.h - a system of the real driver list started the way the run
// loop starts it (ROMs, input ports, images, video, sound) with the core
// options in force while it lives: the one way the tests, the benches and
// the system runners boot a system.
//
// A test's machine (the setup form) keeps its ROM path and file directories
// in a scratch directory of its own, where it can write a ROM set of its
// own first, collects what the core prints and may record the mixed sound.
// The runner's form keeps the core's directories and prints as the program
// does.
#pragma once

#include "drux/druxopts.h"
#include "drux/image.h"
#include "emu/config.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/hash.h"
#include "emu/input.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "osd/windows/winsound.h"
#include "tempdir.h"
#include "testmachine.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The ROM files of a system's ROM set, every BIOS and source: its region's
// tag, file name and length.
struct sys_rom_file
{
	std::string region, name;
	uint32_t    length;
	bool        nodump;   // no good dump known
	bool        optional; // the machine runs without it (optional, or a peripheral's)
};

inline std::vector<sys_rom_file> sys_rom_set(const game_driver *driver)
{
	std::vector<sys_rom_file> files;
	_machine_config *config = driver->machine_config != nullptr ? machine_config_build(driver->machine_config) : nullptr;
	for (const rom_source *source = romsrc_first(driver, config); source != nullptr;
	     source = romsrc_next(driver, config, source))
	{
		bool peripheral = false;
		for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
			peripheral = peripheral || (ROMREGION_GETFLAGS(region) & ROMREGION_PERIPHERAL) != 0;
		for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
				files.push_back({ ROMREGION_GETTAG(region), ROM_GETNAME(rom), romfile_total_length(rom),
				                  hash_data_has_flag(ROM_GETHASHDATA(rom), HASHFLAG_NO_DUMP) != 0,
				                  peripheral || ROM_ISOPTIONAL(rom) });
	}
	if (config != nullptr)
		global_pool_free_object(config);
	return files;
}

// Every file of the system's ROM set in dir/<system>, in its length: the
// bytes given by file name, zeros past them and for a file not given.
inline bool sys_write_rom_set(temp_dir &dir, const game_driver *driver,
                              const std::map<std::string, std::vector<uint8_t>> &roms)
{
	bool written = true;
	for (const sys_rom_file &file : sys_rom_set(driver))
	{
		const auto own = roms.find(file.name);
		std::string bytes(file.length, '\0');
		if (own != roms.end())
			bytes.replace(0, std::min<size_t>(own->second.size(), file.length),
			              reinterpret_cast<const char *>(own->second.data()),
			              std::min<size_t>(own->second.size(), file.length));
		written = dir.write(std::string(driver->name) + "/" + file.name, bytes) && written;
	}
	return written;
}

// How a test boots its machine.
struct sys_setup
{
	// Core and media options, after the scratch directories.
	std::vector<std::pair<std::string, std::string>> options;
	// Runs with registration open, before the reset.
	std::function<void(test_machine &)> before;
	// ROM files of the test's own by file name: with any, every file of
	// the ROM set is written under the system's name, in its length
	// (zero-filled past the bytes given, zeros for a file not given).
	std::map<std::string, std::vector<uint8_t>> roms;
	// Files written in the scratch directory first, by relative path.
	std::map<std::string, std::string> files;
	// Media: a file of these bytes in the scratch directory, mounted in the slot.
	struct medium
	{
		std::string slot, file, bytes;
	};
	std::vector<medium> media;
	bool record = false;    // sound on at 48 kHz, the mixed samples kept
	// With no roms given: zero-filled stand-ins under the system's name for
	// the set's files without a known dump that files does not give (by file
	// name), so that the set is whole; false leaves them absent.
	bool stand_ins = true;
};

class sys_machine
{
public:
	typedef std::vector<std::pair<std::string, std::string>> option_list;
	typedef std::function<void(test_machine &)> before_reset;
	typedef sys_setup setup;

	explicit sys_machine(const char *system, const setup &how = setup()) : sys_machine(find(system), how) {}
	sys_machine(const game_driver *driver, const setup &how)
	{
		if (driver == nullptr)
			throw std::invalid_argument("no system given");
		option_list options = { { "rompath", m_dir.path() },
			                    { "snapshot_directory", m_dir.path() },
			                    { "state_directory", m_dir.path() },
			                    { "cfg_directory", m_dir.path() },
			                    { "nvram_directory", m_dir.path() } };
		if (how.record)
			options.insert(options.end(), { { "sound", "1" }, { "samplerate", "48000" } });
		for (const sys_setup::medium &medium : how.media)
		{
			m_dir.write(medium.file, medium.bytes);
			options.push_back({ medium.slot, path(medium.file) });
		}
		options.insert(options.end(), how.options.begin(), how.options.end());
		if (!how.roms.empty())
			write_roms(driver, how.roms);
		else if (how.stand_ins)
			write_stand_ins(driver, how.files);
		for (const auto &file : how.files)
			m_dir.write(file.first, file.second);
		m_capture.reset(new channel_capture({ OUTPUT_CHANNEL_ERROR, OUTPUT_CHANNEL_WARNING, OUTPUT_CHANNEL_INFO }));
		if (how.record)
		{
			m_pushed_before = win_sound_push_samples_hook;
			win_sound_push_samples_hook = record_push;
			s_recorder = this;
			m_recording = true;
		}
		try
		{
			boot(driver, options, how.before);
		}
		catch (emu_fatalerror &err)
		{
			// the message is what a failing test needs to show
			std::fprintf(stderr, "%s%s\n", m_capture->text().c_str(), err.text());
			release();
			throw;
		}
		catch (...)
		{
			release();
			throw;
		}
	}
	// The runner's form: the core's directories, video off, the output printed.
	sys_machine(const game_driver *driver, const option_list &options, const before_reset &before)
	{
		option_list all = { { "video", "none" } };
		all.insert(all.end(), options.begin(), options.end());
		try
		{
			boot(driver, all, before);
		}
		catch (...)
		{
			release();
			throw;
		}
	}
	~sys_machine()
	{
		exit();
		release();
	}
	sys_machine(const sys_machine &) = delete;
	sys_machine &operator=(const sys_machine &) = delete;

	test_machine &harness() { return *m_harness; }
	running_machine *get() const { return *m_harness; }
	running_machine *operator->() const { return *m_harness; }
	operator running_machine *() const { return *m_harness; }
	running_device *cpu() const { return get()->firstcpu; }
	address_space *program() const { return device_get_space(cpu(), ADDRESS_SPACE_PROGRAM); }

	// The scratch directory (ROM path, snapshots, states, settings, NVRAM).
	const std::string &dir() const { return m_dir.path(); }
	std::string path(const std::string &name) const { return m_dir.path() + "/" + name; }
	const temp_dir &scratch() const { return m_dir; }
	// What the core printed (errors, warnings, information) since the start.
	const std::string &output() const
	{
		static const std::string none;
		return m_capture ? m_capture->text() : none;
	}
	std::string log() const { return m_harness->log_text(); }
	void clear_log() { m_harness->clear_log(); }

	attotime now() const { return m_harness->now(); }
	// Runs for the emulated time given, or until the machine asks to exit.
	void run_for(attotime duration)
	{
		running_machine *machine = get();
		const attotime until = attotime_add(now(), duration);
		timer_arm_once(m_stop, duration, 0);
		while (attotime_compare(now(), until) < 0 && !machine->voxa_data->exit_pending)
			scheduler_run_timeslice(machine);
	}
	// Runs for the CPU cycles given.
	void run_cycles(uint64_t cycles) { run_for(cpu_cycles_to_attotime(cpu(), cycles)); }
	// Runs for frames of the first screen.
	void run_frames(int frames)
	{
		run_for(attotime_multiply(video_screen_get_frame_period(get()->primary_screen), uint32_t(frames)));
	}
	void run_seconds(int seconds) { run_for(attotime_make(seconds, 0)); }

	// Host keys held (or released) from the next frame on; joystick axes -65536..65536.
	void press(input_item_id key, bool down = true) { m_item[KEYCODE(key)] = down ? 1 : 0; }
	void joystick(input_item_id item, int32_t value) { m_item[input_code_standard(DEVICE_CLASS_JOYSTICK, 0, item)] = value; }
	void release_all()
	{
		for (auto &entry : m_item)
			entry.second = 0;
	}

	// The mixed sound recorded so far, left and right interleaved, at sample_rate().
	const std::vector<int16_t> &samples() const { return m_samples; }
	// Where each update's block of samples ends in samples(), in order.
	const std::vector<size_t> &sample_blocks() const { return m_blocks; }
	int sample_rate() const { return get()->sample_rate; }

	// The machine's exit: the exit callbacks run (images are unloaded,
	// recordings and battery files written); the machine stays readable.
	void exit()
	{
		if (m_harness == nullptr || m_exited)
			return;
		m_exited = true;
		sound_mute(get(), 1);
		m_harness->exit();
	}

private:
	static const game_driver *find(const char *system)
	{
		const game_driver *driver = driver_find_by_name(system);
		if (driver == nullptr)
			throw std::invalid_argument(std::string("no system ") + system);
		return driver;
	}

	void write_roms(const game_driver *driver, const std::map<std::string, std::vector<uint8_t>> &roms)
	{
		sys_write_rom_set(m_dir, driver, roms);
	}

	void write_stand_ins(const game_driver *driver, const std::map<std::string, std::string> &files)
	{
		for (const sys_rom_file &file : sys_rom_set(driver))
		{
			if (!file.nodump)
				continue;
			bool given = false;
			for (const auto &f : files)
				given |= f.first == file.name ||
				         (f.first.size() > file.name.size() &&
				          f.first.compare(f.first.size() - file.name.size() - 1, std::string::npos, "/" + file.name) == 0);
			if (!given)
				m_dir.write(std::string(driver->name) + "/" + file.name, std::string(file.length, '\0'));
		}
	}

	void boot(const game_driver *driver, const option_list &options, const before_reset &before)
	{
		if (driver == nullptr)
			throw std::invalid_argument("no system given");
		m_opts = options_create(nullptr);
		options_add_entries(m_opts, core_option_table);
		druxopts_add_options(m_opts);
		druxopts_add_device_options(m_opts, driver);
		options_set_string(m_opts, "throttle", "0", OPTION_PRIORITY_CMDLINE);
		for (const auto &option : options)
			options_set_string(m_opts, option.first.c_str(), option.second.c_str(), OPTION_PRIORITY_CMDLINE);
		set_core_options(m_opts);
		m_harness.reset(new test_machine(driver));
		test_machine &harness = *m_harness;
		harness.capture_log().start_steps({ "files", "config", "input" });
		// host devices whose items read the values the test sets
		input_device *keyboard = input_device_add(harness, DEVICE_CLASS_KEYBOARD, "Keyboard", nullptr);
		for (int id = ITEM_ID_A; id <= ITEM_ID_MENU; id++)
			input_device_item_add(keyboard, "key", &m_item[KEYCODE(input_item_id(id))], input_item_id(id), item_state);
		input_device *joystick = input_device_add(harness, DEVICE_CLASS_JOYSTICK, "Pad", nullptr);
		for (input_item_id id : { ITEM_ID_XAXIS, ITEM_ID_YAXIS, ITEM_ID_BUTTON1 })
			input_device_item_add(joystick, "joy", &m_item[input_code_standard(DEVICE_CLASS_JOYSTICK, 0, id)], id,
			                      item_state);
		harness.start_steps({ "output", "state", "palette", "render", "ui", "generic_machine", "generic_video",
		                      "generic_audio", "timers", "soft_reset_timer", "ports", "ui_input", "streams", "roms",
		                      "memory", "scheduler", "watchdog", "gfx", "inputx", "images", "devices", "driver_init",
		                      "images_loaded", "video", "tilemaps", "crosshairs", "sound", "machine_start",
		                      "video_start" });
		m_stop = timer_alloc(harness, nullptr, nullptr, __FILE__, __LINE__, "sys_machine_stop");
		if (before)
			before(harness);
		// the input ports become readable with the settings
		config_load_settings(harness);
		harness.reset();
	}

	// Everything but the machine's exit, once.
	void release()
	{
		if (m_harness != nullptr)
		{
			m_exited = true;
			m_harness.reset();
		}
		if (m_recording)
		{
			win_sound_push_samples_hook = m_pushed_before;
			s_recorder = nullptr;
			m_recording = false;
		}
		m_capture.reset();
		if (m_opts != nullptr)
		{
			if (get_core_options() == m_opts)
				set_core_options(nullptr);
			options_free(m_opts);
			m_opts = nullptr;
		}
	}

	static int32_t item_state(void *, void *value) { return *static_cast<int32_t *>(value); }
	static void record_push(running_machine *, const int16_t *samples, int frames)
	{
		if (s_recorder != nullptr)
		{
			s_recorder->m_samples.insert(s_recorder->m_samples.end(), samples, samples + 2 * frames);
			s_recorder->m_blocks.push_back(s_recorder->m_samples.size());
		}
	}

	temp_dir                         m_dir{ "sys" };
	options_set *                    m_opts = nullptr;
	std::unique_ptr<channel_capture> m_capture;
	std::unique_ptr<test_machine>    m_harness;
	emu_timer *                      m_stop = nullptr;
	bool                             m_exited = false;
	std::map<input_code, int32_t>    m_item;
	std::vector<int16_t>             m_samples;
	std::vector<size_t>              m_blocks;
	bool                             m_recording = false;
	void (*m_pushed_before)(running_machine *, const int16_t *, int) = nullptr;
	static inline sys_machine *      s_recorder = nullptr;
};
