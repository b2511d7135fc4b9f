// systest.h - the system tests' fixture: a system of the driver list booted
// with media and a ROM set of the test's own (sysmachine.h), code assembled
// at test time, the screen's last frame as pixels, the pitch and level of a
// recorded tone, and the save-state round trip.
#pragma once

#include "assembler.h"
#include "outside_tool.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/fileio.h"
#include "emu/memdirect.h"
#include "emu/inptport.h"
#include "emu/output.h"
#include "emu/state.h"
#include "pngpixels.h"
#include "romrun.h"
#include "soundtest.h"
#include "sysmachine.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The bytes of the source assembled for the target at org; a failure of the
// assembler fails the test with its message and gives no bytes.
inline std::vector<uint8_t> sys_assemble(asm_target target, const std::string &source, uint32_t org = 0)
{
	const asm_outcome outcome = asm_assemble(target, source, org);
	if (outcome.status != asm_status::ok)
	{
		ADD_FAILURE() << asm_tool_name(target) << ": " << outcome.message;
		return {};
	}
	return outcome.program.bytes;
}

/* ----- the main CPU's buses ----- */

inline address_space *sys_io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
inline uint8_t sys_in(sys_machine &m, offs_t port) { return memory_read_byte_8le(sys_io(m), port); }
inline void sys_out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(sys_io(m), port, data); }
inline uint8_t sys_peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
inline void sys_poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

// The name of the routine behind a byte address of the program space, for
// reads (direction 0) or writes; "" for one without a name.
inline std::string sys_handler_name(sys_machine &m, int direction, offs_t address)
{
	const address_table &table = direction == 0 ? m.program()->read : m.program()->write;
	offs_t start = 0, end = 0;
	const uint8_t entry = table_find_range(&table, address, &start, &end);
	const char *name = table.handlers[entry]->name;
	return name != nullptr ? name : "";
}

/* ----- pictures ----- */

// A configuration field's setting, for a sys_setup's before (in force at
// the first reset); false when the port has no field of that mask.
inline bool sys_preset_field(running_machine *m, const char *tag, uint32_t mask, uint32_t value)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, mask);
	if (field == nullptr)
		return false;
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	settings.value = value;
	input_field_set_user_settings(field, &settings);
	return true;
}

// A configuration field's setting, read from the next frame on; false
// when the port has no field of that mask.
inline bool sys_set_field(sys_machine &m, const char *tag, uint32_t mask, uint32_t value)
{
	if (!sys_preset_field(m, tag, mask, value))
		return false;
	input_port_frame_update(m);
	return true;
}

// A picture, ARGB row by row.
struct sys_picture
{
	int width = 0, height = 0;
	std::vector<uint32_t> pixels;

	uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
	bool operator==(const sys_picture &o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

// A PNG file's picture; empty when it cannot be read.
inline sys_picture sys_png_picture(const std::string &path)
{
	sys_picture picture;
	picture.pixels = read_png_pixels(path, &picture.width);
	picture.height = picture.width != 0 ? int(picture.pixels.size() / size_t(picture.width)) : 0;
	return picture;
}

// The size in bytes of the machine's driver state as its pool holds it; 0
// when the machine has none.
inline size_t sys_driver_state_size(sys_machine &m)
{
	const resource_pool_item *item = m->driver_data != nullptr ? resource_pool_find(m.get(), m->driver_data) : nullptr;
	return item != nullptr ? item->size : 0;
}

// The first screen's last frame as its snapshot shows it; empty when the
// snapshot cannot be written or read.
inline sys_picture sys_frame(sys_machine &m)
{
	const std::string path = m.path("frame.png");
	if (!romrun_save_frame(m, path.c_str()))
		return sys_picture();
	sys_picture picture = sys_png_picture(path);
	std::remove(path.c_str());
	return picture;
}

// The picture of a size whose pixels the function gives.
inline sys_picture sys_computed_picture(int width, int height, const std::function<uint32_t(int x, int y)> &pixel)
{
	sys_picture picture;
	picture.width = width;
	picture.height = height;
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			picture.pixels.push_back(pixel(x, y) | 0xff000000u);
	return picture;
}

// "" when the pictures are the same, else the sizes or the first pixel that
// differs and how many do.
inline std::string sys_picture_difference(const sys_picture &got, const sys_picture &want)
{
	char text[160];
	if (got.width != want.width || got.height != want.height)
	{
		std::snprintf(text, sizeof(text), "the picture is %dx%d, not %dx%d", got.width, got.height, want.width,
		              want.height);
		return text;
	}
	size_t differ = 0, first = 0;
	for (size_t i = 0; i < got.pixels.size(); i++)
		if (got.pixels[i] != want.pixels[i] && differ++ == 0)
			first = i;
	if (differ == 0)
		return "";
	std::snprintf(text, sizeof(text), "%zu pixels differ, the first at (%d,%d): %08X, not %08X", differ,
	              int(first % size_t(got.width)), int(first / size_t(got.width)), got.pixels[first], want.pixels[first]);
	return text;
}

/* ----- the system runner ----- */

// Runs in tenths of a second until the status block at status in the
// program space reads passed (0, DE after it); false after the seconds.
// Bytes are read by the space's own width and byte order.
inline bool sys_run_to_status(sys_machine &m, offs_t status, int seconds = 3)
{
	address_space *space = m.program();
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (space->accessors.read_byte(space, status + 1) == 0xde && space->accessors.read_byte(space, status) == 0)
			return true;
	}
	return false;
}

// The files without a known dump of the system's ROM set that root holds under neither
// the system, a parent nor (for a region loaded by name) the region, written there as zero-filled stand-ins under the
// system's name: a test cannot give them, and the set is whole without them.
// Optional files and files with checksums stay as the test left them.
inline void sys_complete_rom_set(const std::string &root, const game_driver *driver)
{
	if (driver == nullptr)
		return;
	_machine_config *config = driver->machine_config != nullptr ? machine_config_build(driver->machine_config) : nullptr;
	for (const rom_source *source = romsrc_first(driver, config); source != nullptr;
	     source = romsrc_next(driver, config, source))
		for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
			{
				if (ROM_ISOPTIONAL(rom) || !hash_data_has_flag(ROM_GETHASHDATA(rom), HASHFLAG_NO_DUMP))
					continue;
				// where the loader looks: the system and its parents, then a
				// region loaded by name under its own
				bool present = ROMREGION_ISLOADBYNAME(region) &&
				               std::ifstream(root + "/" + ROMREGION_GETTAG(region) + "/" + ROM_GETNAME(rom)).good();
				for (const game_driver *d = driver; d != nullptr && !present; d = driver_get_parent(d))
					present = std::ifstream(root + "/" + d->name + "/" + ROM_GETNAME(rom)).good() ||
					          std::ifstream(root + "/" + d->name + ".zip").good();
				if (present)
					continue;
				std::filesystem::create_directories(root + "/" + driver->name);
				std::ofstream(root + "/" + driver->name + "/" + ROM_GETNAME(rom), std::ios::binary)
				    << std::string(romfile_total_length(rom), '\0');
			}
	if (config != nullptr)
		global_pool_free_object(config);
}

// The same for the system a command names (its first word), on the
// command's ROM path in dir (-rompath, "roms" without one): called before
// the program or a runner starts it.
inline void sys_complete_rom_path(const std::string &dir, const std::string &command)
{
	std::istringstream words(command);
	std::string system, word, rompath = "roms";
	words >> system;
	while (words >> word)
		if ((word == "-rompath" || word == "-rp") && (words >> word))
			rompath = word.substr(0, word.find(';'));
	const std::string root = rompath.empty() || rompath[0] != '/' ? dir + "/" + rompath : rompath;
	sys_complete_rom_set(root, driver_find_by_name(system.c_str()));
}

#ifdef DRUX_PROGRAM
// Runs the program as a user does, in dir, with the command line's
// arguments; its output and errors, its raw wait status in *status.
inline std::string sys_drux(const std::string &dir, const std::string &args, int *status)
{
	sys_complete_rom_path(dir, args);
	return outside_tool_output("cd '" + dir + "' && '" DRUX_PROGRAM "' " + args + " 2>&1", status);
}

// Each set of debugger commands on "system args" in dir: the script opens a
// trace (boot.log) at the first stop, runs the set, and stops at pass to
// print the byte at verdict and quit. Every run reaches its verdict, 0, and
// every trace equals the first set's.
inline void sys_expect_debugged_runs_alike(const temp_dir &dir, const std::string &args,
                                           const std::vector<std::string> &sets, unsigned pass, unsigned verdict)
{
	char stop[80];
	std::snprintf(stop, sizeof(stop), "bpset %x,1,{print b@%x; quit}\n", pass, verdict);
	std::string plain;
	for (const std::string &set : sets)
	{
		SCOPED_TRACE(set);
		std::string script = "trace boot.log\n" + set + stop;
		for (int i = 0; i < 12; i++)
			script += "go\n";
		ASSERT_TRUE(dir.write("boot.cmd", script));
		int status = 0;
		const std::string out = sys_drux(dir.path(), args + " -debug -debugscript boot.cmd -video none -nosound "
		                                                   "-seconds_to_run 2 </dev/null", &status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("\n0\nExited via the debugger"), std::string::npos) << out;
		const std::string trace = dir.read("boot.log");
		if (plain.empty())
			plain = trace;
		EXPECT_EQ(trace, plain);
	}
}

// The program's -listxml of one system, checked: exit 0 and well-formed
// for xmllint (the caller requires the tool).
inline std::string sys_listxml(const char *system)
{
	int status = 0;
	const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + system + " 2>/dev/null", &status);
	EXPECT_EQ(status, 0) << system;
	temp_dir dir;
	EXPECT_TRUE(dir.write("list.xml", xml));
	EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0) << system;
	return xml;
}

// A record's parent and flags checked, and its -listxml (as sys_listxml)
// holding each of the words.
inline void sys_expect_record(const char *system, const char *parent, uint32_t flags,
                              const std::vector<std::string> &words)
{
	SCOPED_TRACE(system);
	const game_driver *driver = driver_find_by_name(system);
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->parent, parent);
	EXPECT_EQ(driver->flags, flags);
	const std::string xml = sys_listxml(system);
	for (const std::string &word : words)
		EXPECT_NE(xml.find(word), std::string::npos) << word;
}
#endif

#ifdef SYSRUN_PATH
// sysrun run in dir with the command line given (the system, then its
// options): success when it passes on its status byte, else its output.
inline testing::AssertionResult sys_sysrun_passes(const std::string &dir, const std::string &command)
{
	int status = -1;
	sys_complete_rom_path(dir, command);
	const std::string out = outside_tool_output("cd '" + dir + "' && '" SYSRUN_PATH "' " + command + " 2>&1", &status);
	if (status == 0 && out.find("sysrun: passed after ") != std::string::npos)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "exit " << status << ": " << out;
}
#endif

/* ----- tapes ----- */

// The tape a machine records: the system booted as set up with a new file
// in the slot, the deck put in record mode, run as long as run says (false:
// the machine did not finish); the file's bytes, empty when it did not.
inline std::string sys_recorded_tape(const char *system, sys_setup how, const char *slot, const char *deck,
                                     const std::function<bool(sys_machine &)> &run)
{
	temp_dir dir;
	{
		how.options.push_back({ slot, dir.path() + "/tape.wav" });
		sys_machine m(system, how);
		cassette_change_state(machine_find_device(m, deck), CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
		if (!run(m))
			return "";
		m.exit();
	}
	return dir.read("tape.wav");
}

/* ----- sound ----- */

// Every file of the system's ROM set in dir/system, for the program and the
// runners: the test's own bytes where given, zeros past them and elsewhere.
inline void sys_write_rom_set(temp_dir &dir, const std::string &system,
                              const std::map<std::string, std::vector<uint8_t>> &roms)
{
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name(system.c_str()), roms));
}

// One channel of interleaved stereo samples.
inline std::vector<int16_t> sys_channel(const std::vector<int16_t> &stereo, int channel)
{
	std::vector<int16_t> out;
	for (size_t i = size_t(channel); i < stereo.size(); i += 2)
		out.push_back(stereo[i]);
	return out;
}

// The 16-bit samples of a WAV file's data chunk, as the file holds them
// (interleaved where it has two channels); none without a data chunk.
inline std::vector<int16_t> sys_wav_samples(const std::string &wav)
{
	const size_t data = wav.find("data");
	if (data == std::string::npos || wav.size() < data + 8)
		return {};
	std::vector<int16_t> samples((wav.size() - data - 8) / 2);
	if (!samples.empty())
		std::memcpy(samples.data(), wav.data() + data + 8, samples.size() * 2);
	return samples;
}

// The first channel of a 16-bit WAV file (mono or stereo) and its rate.
inline std::vector<int16_t> sys_wav_first_channel(const std::string &wav, uint32_t *rate)
{
	*rate = 0;
	if (wav.size() < 44)
		return {};
	uint16_t channels = 0;
	std::memcpy(rate, wav.data() + 24, 4);
	std::memcpy(&channels, wav.data() + 22, 2);
	const std::vector<int16_t> samples = sys_wav_samples(wav);
	return channels == 2 ? sys_channel(samples, 0) : samples;
}

// A mono 16-bit WAV file of these samples at rate Hz.
inline std::string sys_wav_file(const std::vector<int16_t> &samples, uint32_t rate)
{
	std::string out;
	auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) out += char(v >> (8 * i)); };
	auto u16 = [&](uint32_t v) { out += char(v); out += char(v >> 8); };
	out += "RIFF";
	u32(uint32_t(36 + samples.size() * 2));
	out += "WAVEfmt ";
	u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
	out += "data";
	u32(uint32_t(samples.size() * 2));
	for (int16_t v : samples)
		u16(uint16_t(v));
	return out;
}

// A system started with a WAV tape in "cassette": after ten frames the tape
// waits for play (stopped, its motor enabled, not moving).
inline void sys_expect_tape_waits_for_play(const char *system, sys_setup how)
{
	how.media.push_back({ "cassette", "tape.wav", sys_wav_file(std::vector<int16_t>(48000, 20000), 48000) });
	sys_machine m(system, how);
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	m.run_frames(10);
	EXPECT_EQ(cassette_get_state(cassette) & (CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR),
	          CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED);
	EXPECT_EQ(cassette_get_position(cassette), 0.0);
}

// The frequency of a periodic signal from rising crossings of its mean,
// from sample first on; 0 with fewer than 100 crossings.
inline double sys_tone_frequency(const std::vector<int16_t> &samples, int rate, size_t first = 0)
{
	if (samples.size() < first + 2)
		return 0;
	const size_t last = samples.size() - 1;
	double mean = 0;
	for (size_t i = first; i <= last; i++)
		mean += samples[i];
	mean /= double(last - first + 1);
	size_t crossings = 0, first_crossing = 0, last_crossing = 0;
	for (size_t i = first + 1; i <= last; i++)
		if (samples[i - 1] < mean && samples[i] >= mean)
		{
			if (crossings++ == 0)
				first_crossing = i;
			last_crossing = i;
		}
	if (crossings <= 100)
		return 0;
	return double(crossings - 1) * rate / double(last_crossing - first_crossing);
}

// The level of a signal from sample first on: the root mean square of its
// difference from the mean.
inline double sys_tone_level(const std::vector<int16_t> &samples, size_t first = 0)
{
	if (samples.size() <= first)
		return 0;
	double mean = 0, square = 0;
	for (size_t i = first; i < samples.size(); i++)
		mean += samples[i];
	mean /= double(samples.size() - first);
	for (size_t i = first; i < samples.size(); i++)
		square += (samples[i] - mean) * (samples[i] - mean);
	return std::sqrt(square / double(samples.size() - first));
}

/* ----- save states ----- */

// The program space's bytes from first to last.
inline std::vector<uint8_t> sys_program_bytes(sys_machine &m, offs_t first, offs_t last)
{
	std::vector<uint8_t> bytes;
	for (offs_t a = first; a <= last; a++)
		bytes.push_back(memory_read_byte_8le(m.program(), a));
	return bytes;
}

// A save state in the machine's state directory, and its load.
inline bool save_state(sys_machine &m, const char *name)
{
	file_error err;
	return state_save_file(m, "state_directory", name, &err) == STATERR_NONE;
}

inline bool load_state(sys_machine &m, const char *name)
{
	voxa_file *file = nullptr;
	if (voxa_file_open("state_directory", name, FOPEN_READ, &file) != FILERR_NONE)
		return false;
	const state_result result = state_read_file(m, file);
	voxa_file_close(file);
	// a refusal names the field that made it
	if (result == STATERR_REFUSED)
		std::fprintf(stderr, "%s\n", state_refusal(m));
	return result == STATERR_NONE;
}

// The machine's main RAM: the RAM device's, else none.
inline std::vector<uint8_t> sys_main_ram(sys_machine &m)
{
	running_device *ram = machine_find_device(m, RAM_DEFAULT_TAG);
	if (ram == nullptr)
		return {};
	const uint8_t *data = druxram_get_ptr(ram);
	return std::vector<uint8_t>(data, data + druxram_get_size(ram));
}

// Every named output (lamps, LEDs, digits) with its value.
inline std::map<std::string, int32_t> sys_outputs()
{
	std::map<std::string, int32_t> outputs;
	output_notify_all([](const char *name, int32_t value, void *param) {
		(*static_cast<std::map<std::string, int32_t> *>(param))[name] = value;
	}, &outputs);
	return outputs;
}

// The writable memory of the machine's CPUs that no save-state entry holds:
// each RAM or bank range of a space's map is sampled (every 256 bytes, at
// most 4096 places) and named "cpu space start-end" when a byte it writes
// lies outside every registered entry; empty when all are held.
inline std::string sys_ram_outside_state(sys_machine &m)
{
	std::vector<std::pair<uintptr_t, uintptr_t>> saved;
	void *data = nullptr;
	uint32_t size = 0, count = 0;
	for (int i = 0; state_get_indexed_entry(m, i, &data, &size, &count) != nullptr; i++)
		saved.push_back({ uintptr_t(data), uintptr_t(data) + uintptr_t(size) * count });
	auto held = [&saved](const void *p) {
		for (const auto &r : saved)
			if (uintptr_t(p) >= r.first && uintptr_t(p) < r.second)
				return true;
		return false;
	};
	std::string outside;
	for (running_device *cpu = m->firstcpu; cpu != nullptr; cpu = cpu->next)
	{
		if (cpu->devclass != DEVICE_CLASS_CPU)
			continue;
		for (int n = 0; n < ADDRESS_SPACES; n++)
		{
			address_space *space = device_get_space(cpu, n);
			if (space == nullptr || space->map == nullptr)
				continue;
			for (const address_map_entry *e = space->map->entrylist; e != nullptr; e = e->next)
			{
				if ((e->write.type != MAP_HANDLER_RAM && e->write.type != MAP_HANDLER_BANK) || e->byteend < e->bytestart)
					continue;
				const uint64_t first = e->bytestart, last = e->byteend;
				const uint64_t step = std::max<uint64_t>(256, (last - first) / 4096 + 1);
				auto outside_at = [&](uint64_t a) {
					const void *p = memory_get_write_ptr(space, offs_t(a));
					return p != nullptr && !held(p);
				};
				bool found = outside_at(last);
				for (uint64_t a = first; a <= last && !found; a += step)
					found = outside_at(a);
				if (found)
				{
					char line[128];
					std::snprintf(line, sizeof(line), "%s %s %x-%x\n", dynstr_text(&cpu->tag), space->name,
					              unsigned(first), unsigned(last));
					outside += line;
				}
			}
		}
	}
	return outside;
}

// Saves a state, runs the frames, loads the state and runs them again: the
// frame (of a machine with a screen), the main RAM (main_ram's, else the RAM
// device's), the named outputs and the samples recorded over the frames
// must come out the same both times. The first two
// blocks of samples after the save or load are left out: the first was mixed
// partly before the state's time, which the state does not hold, and the
// sound filters carry a sample of it into the second.
inline void expect_state_round_trip(sys_machine &m, int frames,
                                    const std::function<std::vector<uint8_t>()> &main_ram = {})
{
	struct outcome
	{
		sys_picture          frame;
		std::vector<uint8_t> ram;
		std::map<std::string, int32_t> outputs;
		std::vector<int16_t> samples;
	};
	auto run = [&]() {
		const size_t before = m.samples().size();
		m.run_frames(frames);
		outcome out;
		if (m->primary_screen != nullptr)
			out.frame = sys_frame(m);
		out.ram = main_ram ? main_ram() : sys_main_ram(m);
		out.outputs = sys_outputs();
		size_t from = m.samples().size();
		int skipped = 0;
		for (size_t end : m.sample_blocks())
			if (end > before && ++skipped == 2)
			{
				from = end;
				break;
			}
		out.samples.assign(m.samples().begin() + ptrdiff_t(from), m.samples().end());
		return out;
	};
	EXPECT_EQ(sys_ram_outside_state(m), "") << "RAM the state does not hold";
	ASSERT_TRUE(save_state(m, "round_trip.sta")) << "the state is not saved";
	const outcome first = run();
	ASSERT_TRUE(load_state(m, "round_trip.sta")) << "the state is not loaded";
	const outcome second = run();
	if (m->primary_screen != nullptr)
	{
		ASSERT_FALSE(first.frame.pixels.empty()) << "no frame";
		EXPECT_EQ(sys_picture_difference(second.frame, first.frame), "") << "the frame after the load";
	}
	EXPECT_TRUE(second.outputs == first.outputs) << "the outputs after the load";
	EXPECT_TRUE(second.ram == first.ram) << "the main RAM after the load";
	EXPECT_EQ(second.samples.size(), first.samples.size()) << "the samples after the load";
	EXPECT_TRUE(second.samples == first.samples) << "the samples after the load";
	if (!m.sample_blocks().empty())
	{
		EXPECT_FALSE(first.samples.empty()) << "too few frames to compare samples";
	}
}
