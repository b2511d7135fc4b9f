// warmrun.h - a record running as a user runs it, for the sweeps that
// start from a working machine: the free ROMs or the program of our own
// where the tests have one (else its ROM set as zeros, else as seeded
// random bytes), sound on, new blank images in its creatable floppy and
// cassette slots, and seeded input on its controls frame by frame.
#pragma once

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
#include "msxcart.h"
#include "n64rom.h"
#include "palmrom.h"
#include "pcsystest.h"
#include "sweep.h"

#include "emu/inptport.h"
#include "emu/inputseq.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

/* ----- the programs ----- */

// The ROM files of a record that runs real code: the free ROMs of Debian's
// packages, or a BIOS of ours that the tests assemble; empty when the
// package or assembler is missing.
struct warm_program
{
	const char *record;
	std::function<std::map<std::string, std::vector<uint8_t>>()> roms;
};

inline const std::vector<warm_program> &warm_programs()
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

inline const warm_program *warm_program_of(const std::string &record)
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

inline warm_controls warm_controls_of(running_machine *machine)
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
inline bool warm_presses_interface(running_machine *machine, const std::set<input_code> &held)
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
inline void warm_input(sys_machine &m, const warm_controls &controls, warm_random &random)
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
inline std::string warm_create_media(sys_machine &m, const std::vector<sweep_slot> &slots, const temp_dir &media)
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

/* ----- the sample ----- */

// Whether the record is in a warm sweep's sample: the variable "all", a
// list of records, or unset for CI's sample (the records with a program
// and a seeded one in share of the others).
inline bool warm_in_sample(const std::string &record, const char *variable, uint64_t share)
{
	const char *wanted = std::getenv(variable);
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
	return warm_program_of(record) != nullptr || sweep_seed(record, "warm sample") % share == 0;
}

/* ----- the start ----- */

// The record started with its program (or as sweep_boot_running starts
// it), sound on, and run for a second; no machine and why where it does
// not start (a record with a program of ours that does not start fails
// the test).
inline sweep_running warm_boot(const game_driver *driver, const std::vector<sweep_slot> &slots, const temp_dir &media)
{
	sys_setup base;
	base.record = true;
	const warm_program *program = warm_program_of(driver->name);
	if (program != nullptr)
		base.roms = program->roms();
	if (base.roms.empty())
		return sweep_boot_running(driver, slots, media, 10, base);
	sweep_running booted;
	sweep_start start = sweep_boot(driver, base, slots, media);
	int code = 0;
	booted.ended = start.machine == nullptr ? start.ended : sweep_run(*start.machine, 10, &code);
	if (booted.ended.empty())
		booted.machine = std::move(start.machine);
	EXPECT_NE(booted.machine, nullptr) << "the program does not start: " << booted.ended;
	return booted;
}

/* ----- the run ----- */

// The frames run with new seeded input before each, then the part of a
// frame; "" or what ended it.
inline std::string warm_stretch(sys_machine &m, const warm_controls &controls, warm_random &random, attotime frame,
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
