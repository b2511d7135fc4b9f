// runmachine.h - a test system started, run and ended the way the run loop
// does it, with the video core and the watchdog, for the tests of screens,
// the frame update and the emulated watchdog.
//
// The core options are the real table with "throttle" off (tests never wait
// on the host clock) and the snapshot and state directories in a scratch
// directory;
// further options are given as name/value pairs. The output channels and
// the error log are collected while the machine lives.
#pragma once

#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/fileio.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/watchdog.h"
#include "lib/util/options.h"
#include "outputcapture.h"
#include "tempdir.h"
#include "testmachine.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class run_machine
{
public:
	typedef std::vector<std::pair<const char *, const char *>> option_list;

	// Without video the video core is not started: no frame update runs.
	// With streams the stream system runs (for systems with sound chips),
	// without the sound core.
	explicit run_machine(const machine_config_token *config, const option_list &options = {}, bool video = true,
	                     bool streams = false)
		: m_video(video), m_streams(streams)
	{
		m_driver = game_driver{ __FILE__, "0", "runsys", "Run test system", "2024", "Test", config, nullptr, nullptr,
		                        nullptr, nullptr, 0 };
		m_opts = options_create(nullptr);
		options_add_entries(m_opts, core_option_table);
		options_set_string(m_opts, "throttle", "0", OPTION_PRIORITY_CMDLINE);
		options_set_string(m_opts, "snapshot_directory", m_dir.path().c_str(), OPTION_PRIORITY_CMDLINE);
		options_set_string(m_opts, "state_directory", m_dir.path().c_str(), OPTION_PRIORITY_CMDLINE);
		for (const auto &option : options)
			options_set_string(m_opts, option.first, option.second, OPTION_PRIORITY_CMDLINE);
		set_core_options(m_opts);
		s_log.clear();

		m_capture.start({ { OUTPUT_CHANNEL_ERROR, &m_output[OUTPUT_CHANNEL_ERROR] },
		                  { OUTPUT_CHANNEL_INFO, &m_output[OUTPUT_CHANNEL_INFO] },
		                  { OUTPUT_CHANNEL_VERBOSE, &m_output[OUTPUT_CHANNEL_VERBOSE] } });

		try
		{
			start();
		}
		catch (...)
		{
			// as the run loop does: the exit callbacks run, the machine goes
			end();
			restore();
			throw;
		}
	}

	~run_machine()
	{
		end();
		restore();
	}

	run_machine(const run_machine &) = delete;
	run_machine &operator=(const run_machine &) = delete;

	// The exit phase, the exit callbacks and the machine's end, once.
	void end()
	{
		if (machine == nullptr)
			return;
		machine->voxa_data->phase = MACHINE_PHASE_EXIT;
		for (callback_item *cb = machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
			(*cb->func.cb)(machine);
		global_pool_free_object(machine);
		global_machine = nullptr;
		machine = nullptr;
	}

	attotime now() const { return timer_get_exec_state(machine)->basetime; }

	// Timeslices until the time base reaches when.
	void run_until(attotime when)
	{
		timer_arm_once(m_stop, attotime_subtract(when, now()), 0);
		while (attotime_compare(now(), when) < 0)
			scheduler_run_timeslice(machine);
	}

	// Timeslices until an exit is scheduled or the limit is reached; true on exit.
	bool run_to_exit(attotime limit)
	{
		timer_arm_once(m_stop, attotime_subtract(limit, now()), 0);
		while (!machine->voxa_data->exit_pending && attotime_compare(now(), limit) < 0)
			scheduler_run_timeslice(machine);
		return machine->voxa_data->exit_pending != 0;
	}

	const std::string &info() const { return m_output[OUTPUT_CHANNEL_INFO]; }
	const std::string &errors() const { return m_output[OUTPUT_CHANNEL_ERROR]; }
	const std::string &verbose() const { return m_output[OUTPUT_CHANNEL_VERBOSE]; }
	const std::string &log() const { return s_log; }
	const temp_dir &dir() const { return m_dir; }

	running_machine *machine = nullptr;

private:
	// The run loop's start steps, for the parts these tests use.
	void start()
	{
		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &m_driver);
		global_machine = machine;
		voxa_private *core = machine->voxa_data;
		core->phase = MACHINE_PHASE_INIT;
		add_logerror_callback(machine, collect_log);
		std::vector<const char *> early = { "files", "input", "state", "timers", "soft_reset_timer" };
		std::vector<const char *> late = { "scheduler", "watchdog", "devices", "machine_start", "video_start",
			                               "registration_end" };
		if (m_video)
		{
			early.insert(early.end(), { "palette", "render" });
			late.push_back("video");
		}
		if (m_streams)
			early.insert(early.end(), { "generic_audio", "streams" });
		start_machine_steps(machine, early);
		m_stop = timer_alloc(machine, stop_callback, nullptr, __FILE__, __LINE__, "stop_callback");
		start_machine_steps(machine, late);
		soft_reset(machine, nullptr, 0);
	}

	void restore()
	{
		m_capture.restore();
		set_core_options(nullptr);
		options_free(m_opts);
		m_opts = nullptr;
	}

	static void collect_log(running_machine *, const char *text) { s_log += text; }
	static void stop_callback(running_machine *, void *, int32_t) {}

	bool             m_video;
	bool             m_streams;
	temp_dir         m_dir;
	game_driver      m_driver;
	options_set *    m_opts = nullptr;
	emu_timer *      m_stop = nullptr;
	std::string      m_output[OUTPUT_CHANNEL_COUNT];
	output_capture   m_capture;
	static inline std::string s_log;
};

