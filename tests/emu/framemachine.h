// framemachine.h - a test system with CPUs, memory and screens whose frames
// run as in a real run: the video core's frame update at each VBLANK calls
// the frame callbacks. The core options are the real table with "throttle"
// off, the given values on top; the error, warning and verbose channels are
// collected while it lives.
#pragma once

#include "emu/emuopts.h"
#include "emu/emupal.h"
#include "emu/fileio.h"
#include "emu/input.h"
#include "emu/render.h"
#include "emu/video.h"
#include "testcpu.h"
#include "testmachine.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The test CPU as "maincpu" (256 bytes of RAM) and a 64 x 64 screen at 50 Hz;
// FRAME_TEST_SYSTEM_WITH gives the CPU a get-info routine of its own.
#define FRAME_TEST_SYSTEM FRAME_TEST_SYSTEM_WITH(testcpu_get_info)
#define FRAME_TEST_SYSTEM_WITH(cpu_get_info) \
	MCONFIG_CPU_ADD("maincpu", cpu_get_info, 1000000) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(64, 64) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 47) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_PALETTE_LENGTH(2)

class frame_machine
{
public:
	typedef std::vector<std::pair<const char *, std::string>> option_list;

	// init runs in the init phase, after the devices and video have started.
	frame_machine(const game_driver *driver, const option_list &options,
	              const std::function<void(running_machine *)> &init)
		: m_options(core_option_table),
		  m_channels({ OUTPUT_CHANNEL_ERROR, OUTPUT_CHANNEL_WARNING, OUTPUT_CHANNEL_VERBOSE })
	{
		m_options.set("throttle", "0");
		for (const auto &option : options)
			m_options.set(option.first, option.second);
		m_machine.emplace(driver);
		test_machine &m = *m_machine;
		m.capture_log().start_steps(
			{ "files", "input", "state", "palette", "render", "timers", "memory", "scheduler", "devices", "video" });
		if (init)
			init(m);
		m.reset();
	}

	running_machine *get() const { return m_machine->get(); }
	test_machine &harness() { return *m_machine; }
	const std::string &output() const { return m_channels.text(); }
	void clear_output() { m_channels.clear(); }
	// The exit callbacks and the machine's end.
	void end() { m_machine.reset(); }

	// Runs for the given time.
	void run_for(attotime duration) { m_machine->run_until(attotime_add(m_machine->now(), duration)); }

private:
	scoped_options                m_options;
	channel_capture               m_channels;
	std::optional<test_machine>   m_machine;
};
