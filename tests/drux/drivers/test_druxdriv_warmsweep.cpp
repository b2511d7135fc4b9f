// The warm sweep of the driver list: every record that boots (its ROM set
// as zeros, else as seeded random bytes; the free ROMs or the program of
// our own where the tests have one, so that its CPU runs real code) gets
// new blank images in its creatable floppy and cassette slots, then runs
// with seeded input on its controls (the keys, pad buttons and axes its
// input ports read, held through the host's input devices as a user's
// keys arrive) and saves as Shift+F7 does, through the run loop's save,
// at several seeded points: after a seeded number of frames and a seeded
// part of a frame, so mid-line and mid-frame, while its sound plays and
// its transfers and counters run. Each state goes straight back into the
// same machine through the run loop's load, and the run goes on from it.
// A state the machine saved itself must load: a refusal fails the row with
// its line, which names the field.
//
// CI runs a seeded sample of the records and the ones with a program;
// DRUX_WARM_SWEEP=all runs every record, DRUX_WARM_SWEEP=<a,b,...> the
// records named.
#include "atbios.h"
#include "c128rom.h"
#include "c64test.h"
#include "catrom.h"
#include "channelfrom.h"
#include "cosmacrom.h"
#include "crvisionrom.h"
#include "dairom.h"
#include "dectalkrom.h"
#include "dgbrom.h"
#include "eprom.h"
#include "esq1rom.h"
#include "i4004code.h"
#include "logwindow.h"
#include "msxcart.h"
#include "n64rom.h"
#include "palmrom.h"
#include "pcsystest.h"
#include "sweep.h"

#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Host seconds for the start and its first second; and for each stretch
// of run with its save and load (as many more as the longer run is longer).
const double boot_bound = 120 * sweep_host_scale;
const double point_bound = 120 * sweep_host_scale;

// The saves per record, and the whole frames run before each at most; the
// last comes after a longer run, of up to this many seconds (for a run by
// hand, DRUX_WARM_SWEEP_SECONDS=<n> sets them).
const int save_points = 6;
const int max_frames = 60;
const int long_seconds = 5;

int max_long_seconds()
{
	const char *wanted = std::getenv("DRUX_WARM_SWEEP_SECONDS");
	const int seconds = wanted != nullptr ? std::atoi(wanted) : long_seconds;
	return seconds > 0 ? seconds : long_seconds;
}

// One record in this many is in CI's sample (besides those with a program).
const uint64_t sample_share = 10;

/* ----- the programs ----- */

// The ROM files of a record that runs real code: the free ROMs of Debian's
// packages, or a BIOS of ours that the tests assemble; empty when the
// package or assembler is missing.
struct warm_program
{
	const char *record;
	std::function<std::map<std::string, std::vector<uint8_t>>()> roms;
};

const std::vector<warm_program> &warm_programs()
{
	static const std::vector<warm_program> list = {
		{ "spectrum",
		  [] {
			  const std::vector<uint8_t> rom = c64_read_file("/usr/share/spectrum-roms/opense.rom");
			  return rom.empty() ? std::map<std::string, std::vector<uint8_t>>{}
			                     : std::map<std::string, std::vector<uint8_t>>{ { "spectrum.rom", rom } };
		  } },
		{ "c64", [] { return c64_open_roms(); } },
		{ "msx", [] { return msx_cbios_roms("msx"); } },
		{ "msx2", [] { return msx_cbios_roms("msx2"); } },
		{ "msx2p", [] { return msx_cbios_roms("msx2p"); } },
		// the BIOS of ours that programs the timers and reads the floppy at every tick
		{ "ibm5160",
		  [] {
			  const std::vector<uint8_t> bios = pc_bios(pc_busy_body(false));
			  return bios.empty() ? std::map<std::string, std::vector<uint8_t>>{} : pc_rom_files("ibm5160", bios);
		  } },
		{ "ibm5170",
		  [] {
			  const std::vector<uint8_t> bios = pc_bios(pc_busy_body(false));
			  return bios.empty() ? std::map<std::string, std::vector<uint8_t>>{} : at_rom_files("ibm5170", bios);
		  } },
		// the boot programs of ours that the systems' own tests run
		{ "c128", [] { return c128_roms(false); } },
		{ "cat", [] { return cat_rom_files(); } },
		{ "channelf", [] { return channelf_roms(); } },
		{ "crvision", [] { return crvision_rom_files("crvision"); } },
		{ "dai", [] { return dai_rom_set(); } },
		{ "dectalk", [] { return dectalk_rom_files(); } },
		{ "dgnbeta", [] { return dgbrom::beta_roms(); } },
		{ "ep128", [] { return ep_rom_set("ep128"); } },
		{ "esq1", [] { return esq1_rom_files(); } },
		{ "busicom", [] { return i4004code::busicom_roms(); } },
		{ "n64", [] { return n64_rom_set(); } },
		{ "palmiii", [] { return palm_rom_files("palmiii"); } },
		{ "studio2", [] { return cosmacrom::studio2_roms("studio2"); } },
		{ "vip", [] { return cosmacrom::vip_roms(); } },
	};
	return list;
}

const warm_program *warm_program_of(const std::string &record)
{
	for (const warm_program &p : warm_programs())
		if (record == p.record)
			return &p;
	return nullptr;
}

/* ----- the controls ----- */

// The host's keys that the machine's input fields read (in any of their
// sequences), and whether any field reads the pad.
struct warm_controls
{
	std::vector<input_item_id> keys;
	bool                       pad = false;
};

warm_controls warm_controls_of(running_machine *machine)
{
	std::set<int> keys;
	warm_controls controls;
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
				input_seq_any_plain_code(input_field_seq(field, seqtype), [&](input_code code) {
					if (INPUT_CODE_DEVCLASS(code) == DEVICE_CLASS_KEYBOARD && INPUT_CODE_DEVINDEX(code) == 0)
						keys.insert(int(INPUT_CODE_ITEMID(code)));
					else if (INPUT_CODE_DEVCLASS(code) == DEVICE_CLASS_JOYSTICK && INPUT_CODE_DEVINDEX(code) == 0)
						controls.pad = true;
					return false;
				});
	for (int id : keys)
		controls.keys.push_back(input_item_id(id));
	return controls;
}

// Whether the keys held press an interface control outside the menus (an
// exit, a reset, a pause, a save of the interface's own).
bool warm_presses_interface(running_machine *machine, const std::set<input_code> &held)
{
	for (uint32_t type = IPT_UI_FIRST; type <= IPT_UI_LAST; type++)
	{
		if ((type >= IPT_UI_UP && type <= IPT_UI_SELECT) || (type >= IPT_UI_DISPLAY_COMMENT && type <= IPT_UI_ROTATE))
			continue;
		const input_seq *seq = input_type_seq(machine, type, 0, SEQ_TYPE_STANDARD);
		if (seq != nullptr && input_seq_pressed_by(seq, [&](input_code code) { return held.count(code) != 0; }))
			return true;
	}
	return false;
}

// A splitmix64 stream.
struct warm_random
{
	uint64_t state;
	uint64_t next()
	{
		uint64_t z = (state += 0x9e3779b97f4a7c15ull);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
		return z ^ (z >> 31);
	}
	uint32_t below(uint32_t n) { return uint32_t(next() % n); }
};

// New seeded input for the next frame, now and then: up to three of the
// machine's keys held (none that the interface takes), the pad's axes at
// their ends, centred or anywhere between, its button up or down.
void warm_input(sys_machine &m, const warm_controls &controls, warm_random &random)
{
	if (random.below(3) != 0)
		return;
	m.release_all();
	if (!controls.keys.empty())
	{
		std::set<input_code> held;
		for (uint32_t n = random.below(4); n > 0; n--)
		{
			const input_item_id key = controls.keys[random.below(uint32_t(controls.keys.size()))];
			held.insert(KEYCODE(key));
			if (warm_presses_interface(m, held))
				held.erase(KEYCODE(key));
			else
				m.press(key);
		}
	}
	if (controls.pad)
	{
		auto axis = [&]() -> int32_t {
			switch (random.below(4))
			{
			case 0: return -65536;
			case 1: return 65536;
			case 2: return 0;
			default: return int32_t(random.below(131073)) - 65536;
			}
		};
		m.joystick(ITEM_ID_XAXIS, axis());
		m.joystick(ITEM_ID_YAXIS, axis());
		m.joystick(ITEM_ID_BUTTON1, int32_t(random.below(2)));
	}
}

/* ----- the media ----- */

// A new image created in each creatable floppy and cassette slot that is
// empty, as the file manager creates one; the slots created.
std::string warm_create_media(sys_machine &m, const std::vector<sweep_slot> &slots, const temp_dir &media)
{
	std::string created;
	for (const sweep_slot &slot : slots)
	{
		if (!slot.creatable || (slot.type != IO_FLOPPY && slot.type != IO_CASSETTE))
			continue;
		running_device *image = machine_find_device(m, slot.tag.c_str());
		if (image == nullptr || image_is_mounted(image))
			continue;
		const std::string path = media.path() + "/new_" + slot.instance + "." +
		                         (slot.create_extension.empty() ? slot.extension : slot.create_extension);
		std::remove(path.c_str());
		if (image_create(image, path.c_str(), nullptr, nullptr) == 0)
			created += " " + slot.instance;
		else
			ADD_FAILURE() << slot.instance << ": the new image is not created (" << image_error(image) << ")";
	}
	return created;
}

/* ----- the run loop's save and load ----- */

// The save or load scheduled as the interface schedules it, then its turn
// after the timeslice and after each further one while it waits on
// anonymous timers, as the run loop gives it; the popup it ends with.
std::string warm_run_loop(sys_machine &m, bool save, const char *slot)
{
	popup_message("%s", "");
	if (save)
		machine_schedule_save(m, slot);
	else
		machine_schedule_load(m, slot);
	for (bool first = true; machine_save_or_load_pending(m); first = false)
	{
		if (!first)
			scheduler_run_timeslice(m);
		if (m->voxa_data->saveload_schedule_callback != nullptr)
			(*m->voxa_data->saveload_schedule_callback)(m);
	}
	return ui_popup_text();
}

bool starts_with(const std::string &text, const char *start)
{
	return text.compare(0, std::strlen(start), start) == 0;
}

/* ----- the sample ----- */

// "all", a list of records, or "" for CI's sample.
bool warm_in_sample(const std::string &record)
{
	const char *wanted = std::getenv("DRUX_WARM_SWEEP");
	if (wanted != nullptr && wanted[0] != 0)
	{
		if (std::string(wanted) == "all")
			return true;
		std::istringstream words(wanted);
		for (std::string word; std::getline(words, word, ',');)
			if (word == record)
				return true;
		return false;
	}
	return warm_program_of(record) != nullptr || sweep_seed(record, "warm sample") % sample_share == 0;
}

/* ----- the row ----- */

// The frames run with new seeded input before each, then the part of a
// frame; "" or what ended it.
std::string warm_stretch(sys_machine &m, const warm_controls &controls, warm_random &random, attotime frame,
                         int frames, attoseconds_t part)
{
	try
	{
		for (int f = 0; f < frames && !m->voxa_data->exit_pending; f++)
		{
			warm_input(m, controls, random);
			m.clear_log();
			m.run_for(frame);
		}
		if (part != 0 && !m->voxa_data->exit_pending)
			m.run_for(attotime_make(0, part));
	}
	catch (const emu_fatalerror &err)
	{
		return "fatal stop in the run (exit code " + std::to_string(err.exit_code()) + "): " + err.text();
	}
	catch (const std::exception &err)
	{
		return std::string("exception in the run: ") + err.what();
	}
	return "";
}

void warm_record(const std::string &name)
{
	const game_driver *driver = driver_find_by_name(name.c_str());
	ASSERT_NE(driver, nullptr);
	const std::string record = driver->name;
	if (!warm_in_sample(record))
	{
		std::printf("%s: not in CI's sample (DRUX_WARM_SWEEP=all runs it)\n", record.c_str());
		return;
	}
	if (!sweep_announce(record, sweep_pending("warm", record, "", "*")))
		return;
	struct window_kept
	{
		window_kept() { test_machine_set_log_window(test_machine_log_window); }
		~window_kept() { test_machine_set_log_window(0); }
	} window;
	const std::vector<sweep_slot> slots = sweep_slots(driver);
	temp_dir media("warm");

	// sound on, so that its streams run as a user's do
	sys_setup base;
	base.record = true;
	const warm_program *program = warm_program_of(record);
	if (program != nullptr)
		base.roms = program->roms();
	sweep_running booted;
	{
		sweep_bound bound(record + " start", boot_bound);
		if (!base.roms.empty())
		{
			sweep_start start = sweep_boot(driver, base, slots, media);
			int code = 0;
			booted.ended = start.machine == nullptr ? start.ended : sweep_run(*start.machine, 10, &code);
			if (booted.ended.empty())
				booted.machine = std::move(start.machine);
			ASSERT_NE(booted.machine, nullptr) << "the program does not start: " << booted.ended;
		}
		else
			booted = sweep_boot_running(driver, slots, media, 10, base);
	}
	if (booted.machine == nullptr)
	{
		std::printf("%s: does not boot (%s), no state to save\n", record.c_str(), booted.ended.c_str());
		return;
	}
	std::unique_ptr<sys_machine> m = std::move(booted.machine);
	const std::string created = warm_create_media(*m, slots, media);
	const warm_controls controls = warm_controls_of(*m);
	running_device *screen = (*m)->primary_screen;
	const attotime frame = screen != nullptr ? video_screen_get_frame_period(screen)
	                                         : attotime_make(0, ATTOSECONDS_PER_SECOND / 50);
	std::printf("%s: %s%s, %zu keys%s\n", record.c_str(), program != nullptr ? "its program" : "seeded ROMs",
	            created.empty() ? "" : (", created" + created).c_str(), controls.keys.size(),
	            controls.pad ? ", the pad" : "");

	warm_random random{ sweep_seed(record, "warm") };
	int saved = 0, loaded = 0;
	for (int point = 0; point < save_points; point++)
	{
		const int frames = point + 1 < save_points
		                       ? 1 + int(random.below(max_frames))
		                       : int(attotime_to_double(attotime_make(1 + random.below(max_long_seconds()), 0)) /
		                             attotime_to_double(frame));
		const uint32_t permille = random.below(1000);
		const std::string label =
			record + " save " + std::to_string(point) + " after " + std::to_string(frames) + " frames and " +
			std::to_string(permille) + "/1000";
		std::printf("%s\n", label.c_str());
		std::fflush(stdout);
		sweep_bound bound(label, point_bound * std::max(1, max_long_seconds() / long_seconds));
		const attoseconds_t part = (frame.seconds != 0 ? ATTOSECONDS_PER_SECOND : frame.attoseconds) / 1000 * permille;
		const std::string ended = warm_stretch(*m, controls, random, frame, frames, part);
		if ((*m)->voxa_data->exit_pending)
		{
			std::printf("%s: the machine asked to exit\n", label.c_str());
			break;
		}
		ASSERT_EQ(ended, "") << label << "\n" << sweep_log_tail(*m);
		// the user's hands leave the machine's controls for Shift+F7 and the slot's key
		m->release_all();
		const std::string slot = "warm" + std::to_string(point);
		const std::string save = warm_run_loop(*m, true, slot.c_str());
		ASSERT_TRUE(starts_with(save, "State successfully saved.")) << label << ": the save: " << save << "\n"
		                                                          << sweep_log_tail(*m);
		saved++;
		std::string load;
		try
		{
			load = warm_run_loop(*m, false, slot.c_str());
		}
		catch (const emu_fatalerror &err)
		{
			load = "fatal stop in the load (exit code " + std::to_string(err.exit_code()) + "): " + err.text();
		}
		ASSERT_TRUE(starts_with(load, "State successfully loaded.")) << label << ": the load: " << load;
		loaded++;
	}
	std::printf("%s: %d states saved, %d loaded, at %.3f s, %llu cycles\n", record.c_str(), saved, loaded,
	            attotime_to_double(m->now()), (unsigned long long)cpu_cycles_total(m->cpu()));
}

class WarmSweep : public testing::TestWithParam<std::string>
{
};

TEST_P(WarmSweep, LoadsEveryStateItSaves)
{
	warm_record(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Records, WarmSweep, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
