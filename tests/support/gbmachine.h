// gbmachine.h - a system of the Game Boy family from the real driver list,
// started the way the run loop starts it (boot ROM, cartridge, video, sound)
// with the core options in force while it lives; the runner gbrun and the
// Game Boy tests use it.
#pragma once

#include "drux/druxopts.h"
#include "emu/config.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/runloop.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class gb_machine
{
public:
	typedef std::vector<std::pair<std::string, std::string>> option_list;

	// Starts the system up to its reset; before() runs with registration
	// still open (for timers and handlers of the caller's), then the reset.
	template<typename Before>
	gb_machine(const game_driver *driver, const option_list &options, Before before)
	{
		m_opts = options_create(nullptr);
		options_add_entries(m_opts, core_option_table);
		druxopts_add_options(m_opts);
		druxopts_add_device_options(m_opts, driver);
		options_set_string(m_opts, "throttle", "0", OPTION_PRIORITY_CMDLINE);
		options_set_string(m_opts, "video", "none", OPTION_PRIORITY_CMDLINE);
		for (const auto &option : options)
			options_set_string(m_opts, option.first.c_str(), option.second.c_str(), OPTION_PRIORITY_CMDLINE);
		set_core_options(m_opts);
		try
		{
			m_harness.reset(new test_machine(driver));
			m_harness->capture_log().start_steps(
			    { "files", "config", "input", "output", "state", "palette", "render", "ui", "generic_machine",
			      "generic_video", "generic_audio", "timers", "soft_reset_timer", "ports", "ui_input", "streams",
			      "roms", "memory", "scheduler", "watchdog", "gfx", "inputx", "images", "devices", "driver_init",
			      "images_loaded", "video", "tilemaps", "crosshairs", "sound", "machine_start", "video_start" });
			m_stop = timer_alloc(*m_harness, nullptr, nullptr, __FILE__, __LINE__, "gb_machine_stop");
			before(*m_harness);
			// the input ports become readable with the settings
			config_load_settings(*m_harness);
			m_harness->reset();
		}
		catch (...)
		{
			m_harness.reset();
			options_free(m_opts);
			throw;
		}
	}
	~gb_machine()
	{
		m_harness.reset();
		options_free(m_opts);
	}
	gb_machine(const gb_machine &) = delete;
	gb_machine &operator=(const gb_machine &) = delete;

	test_machine &harness() { return *m_harness; }
	running_machine *get() const { return *m_harness; }
	// Runs for the CPU cycles given.
	void run_cycles(uint64_t cycles)
	{
		running_machine *machine = *m_harness;
		m_harness->run_until(attotime_add(m_harness->now(), cpu_cycles_to_attotime(machine->firstcpu, cycles)), m_stop);
	}
	// The exit callbacks run now (battery files are written).
	void exit() { m_harness->exit(); }

private:
	options_set *                 m_opts = nullptr;
	std::unique_ptr<test_machine> m_harness;
	emu_timer *                   m_stop = nullptr;
};
