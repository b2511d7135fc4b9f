// chipmachine.h - a machine of peripheral chips for their tests: the
// configuration started and reset, a record of what the chips' callbacks
// saw, and a save state taken and loaded again.
#pragma once

#include "emu/cpu/z80/z80daisy.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "lib/util/options.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// clang-format off
inline const option_entry chip_test_options[] = {
	{ "state_directory", ".", 0, "" },
	{ "nvram_directory", ".", 0, "" },
	{ nullptr }
};
// clang-format on

// What a callback was given: its name and value, in order.
struct chip_event
{
	std::string name;
	int         value;
	bool operator==(const chip_event &o) const { return name == o.name && value == o.value; }
};
inline std::ostream &operator<<(std::ostream &out, const chip_event &e) { return out << e.name << "=" << e.value; }

inline std::vector<chip_event> chip_events;

// The events of one name, their values in order.
inline std::vector<int> chip_values(const std::string &name)
{
	std::vector<int> values;
	for (const chip_event &e : chip_events)
		if (e.name == name)
			values.push_back(e.value);
	return values;
}

class chip_machine
{
public:
	// prepare runs while save-state registration is still open; screens
	// starts the palette and render system too, for devices paced by a screen.
	explicit chip_machine(const machine_config_token *config,
	                      const std::function<void(running_machine *)> &prepare = nullptr, bool screens = false)
		: tm(config)
	{
		chip_events.clear();
		opts.set("state_directory", scratch.path());
		opts.set("nvram_directory", scratch.path());
		if (screens)
			tm.start_with_streams_and_screens();
		else
			tm.start();
		if (prepare)
			prepare(tm);
		tm.reset();
	}

	running_device *device(const char *tag) const { return tm.device(tag); }
	attotime now() const { return tm.now(); }
	void run_until(attotime when) { tm.run_until(when); }
	void run_for(attotime span) { tm.run_until(attotime_add(tm.now(), span)); }

	void save()
	{
		file_error err;
		ASSERT_EQ(state_save_file(tm, "state_directory", "chip.sta", &err), STATERR_NONE);
	}
	void load()
	{
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "chip.sta", FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(state_read_file(tm, file), STATERR_NONE);
		voxa_file_close(file);
	}

	temp_dir       scratch;
	scoped_options opts{ chip_test_options };
	test_machine   tm;
};

inline attotime usec(int64_t n) { return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * 1000000000000LL); }
inline attotime nsec(int64_t n) { return attotime_make(seconds_t(n / 1000000000), attoseconds_t(n % 1000000000) * 1000000000LL); }

// A daisy-chain device's three answers, through its get-info routine.
inline int daisy_state(running_device *d)
{
	return reinterpret_cast<z80_daisy_irq_state>(device_config_get_info_fct(d->baseconfig, DEVICE_INFO_IRQ_STATE))(d);
}
inline int daisy_ack(running_device *d)
{
	return reinterpret_cast<z80_daisy_irq_ack>(device_config_get_info_fct(d->baseconfig, DEVICE_INFO_IRQ_ACK))(d);
}
inline void daisy_reti(running_device *d)
{
	reinterpret_cast<z80_daisy_irq_reti>(device_config_get_info_fct(d->baseconfig, DEVICE_INFO_IRQ_RETI))(d);
}
