// The state sweep of the driver list: every record that boots (its ROM set
// as zeros, else as seeded random bytes) and saves a state loads mutated
// copies of its own state through the loader the run loop calls: each
// registered field in turn set to zeros, to all ones and to seeded random
// bytes (the fields sampled, deterministically, where a record has more
// than its share) and, for a share of them, to an edge value (below); and
// whole-file damage (bytes flipped, the file or its payload cut short or
// made longer, the byte order flag set). Each load is
// refused (then the machine saves the state it had before) or taken; then
// the machine runs one more frame and saves again: no crash, no fatal stop,
// no host time over the bound. The state as saved is taken. A record is a
// row by itself; a second row per record edits two fields at once (a
// timer's period with its expiry, neighbouring fields of a module such as
// a bank and its count), to zeros, all ones, seeded bytes, seeded small
// numbers and edge values.
//
// The warm rows do the same from the state of a working machine: the
// record runs its program (warmrun.h) with seeded input and new media for a
// seeded number of frames and part of a frame, so that motors turn,
// transfers and sounds are under way and phases stand mid-step, and the
// edits start from the state saved there. CI runs a seeded sample of them
// and the records with a program; DRUX_STATE_SWEEP_WARM=all runs every
// record, DRUX_STATE_SWEEP_WARM=<a,b,...> the records named.
//
// A field's edge values, each written to every element: 0, 1, -1, the
// signed minimum, maximum and minimum + 1, 2^k and 2^k +- 1, the element
// counts of the arrays of its module and +- 1, the 32-bit edges in a 64-bit
// field, a time's seconds and attoseconds at and past their limits, and in
// 4- and 8-byte fields (the registry does not say which hold floats) NaN,
// the infinities and huge and tiny finite values. A load takes one of them,
// a seeded choice per field; a share of the fields gets an edge load.
//
// Some loads are driven (sweepdrive.h): after the load every handler of
// every address space is called, the screens are drawn, a frame runs, a
// soft reset is pressed and another frame runs, so that a loaded value
// reaches the uses a guest program, the renderer or a reset make of it.
// The state as saved is always driven (a guest poking every register),
// and a seeded choice of the other loads of a row.
//
// For a run by hand: DRUX_STATE_SWEEP_FIELDS=<n> sets the share of fields
// per record (all of them with a large n, past the byte budget);
// DRUX_STATE_SWEEP_PAIRS=<n> the share of pairs; DRUX_STATE_SWEEP_SKIP=
// <a,b,...> leaves out the whole-file damage and the fields whose keys hold
// one of the words (to look past faults already known), and
// DRUX_STATE_SWEEP_ONLY=<a,b,...> keeps only the fields whose keys hold one
// of them (to look at a few devices of a large state);
// DRUX_STATE_SWEEP_DRIVE=<n> sets the loads per row driven besides the
// state as saved (all of them with a large n); DRUX_STATE_SWEEP_EDGES=<n>
// gives every field (every pair) n edge loads, each a value of its list
// not taken before (the whole list with an n past its length);
// DRUX_STATE_SWEEP_PART=<k>/<n> makes only the loads whose number leaves k
// divided by n (a large row run as n processes).
#include "logwindow.h"
#include "statefile.h"
#include "sweep.h"
#include "sweepdrive.h"
#include "warmrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Host seconds for the start and the first second of the run; and for
// each load with its frame and save.
const double boot_bound = 120 * sweep_host_scale;
const double load_bound = 60 * sweep_host_scale;
// The fields mutated per record at most, and the payload bytes the sweep
// inflates and deflates per record at most (a record with a large state
// gets fewer loads, at least min_loads).
const size_t max_fields = 80;
// The pairs of fields mutated per record at most.
const size_t max_pairs = 24;
const double byte_budget = 1.5e9;
const size_t min_loads = 24;
// Failures reported per record before the rest of its loads are skipped.
const int max_failures = 12;
// The loads per row driven besides the state as saved.
const size_t drive_share = 24;
// Without DRUX_STATE_SWEEP_EDGES: one field in this many (one pair in this
// many) gets an edge load.
const size_t edge_spacing = 4;
// The warm rows: the frames run before the base at most, and one record in
// this many in CI's sample besides those with a program.
const int warm_base_frames = 60;
const uint64_t warm_sample_share = 10;

/* ----- the mutations ----- */

enum field_value
{
	VALUE_ZEROS,
	VALUE_ONES,
	VALUE_SEEDED,
	VALUE_SMALL,  // each value a seeded number below 256
	VALUE_EDGE    // each field's edge value in every element
};

const char *const value_names[] = { "zeros", "ones", "seeded", "small", "edge" };

// A mutated state: the whole file damaged, or fields given a value (its
// file made only when it is loaded).
struct mutation
{
	std::string      label;
	std::string      file;
	bool             must_refuse = false;
	bool             must_take = false;
	std::vector<int> fields;
	field_value      value = VALUE_ZEROS;
	std::vector<uint64_t> edges;   // VALUE_EDGE: one a field
};

/* ----- edge values ----- */

template<class T>
void seeded_shuffle(std::vector<T> &list, uint64_t &seed)
{
	for (size_t i = list.size(); i > 1; i--)
	{
		seed = seed * 6364136223846793005ull + 1442695040888963407ull;
		std::swap(list[i - 1], list[(seed >> 33) % i]);
	}
}

bool key_ends(const std::string &key, const char *end)
{
	const size_t n = std::strlen(end);
	return key.size() >= n && key.compare(key.size() - n, n, end) == 0;
}

std::string key_module(const std::string &key) { return key.substr(0, key.rfind('/') + 1); }

// The field's edge values in a seeded order, each truncated to the element
// and given once.
std::vector<uint64_t> edge_values(const std::vector<state_field> &fields, size_t at, const std::string &record)
{
	const state_field &field = fields[at];
	const unsigned bits = field.size >= 1 && field.size < 8 ? field.size * 8 : 64;
	const uint64_t mask = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
	const uint64_t sign = uint64_t(1) << (bits - 1);
	std::vector<uint64_t> list = { 0, 1, mask, sign - 1, sign, sign + 1 };
	for (unsigned k = 1; k < bits; k++)
		for (uint64_t v : { uint64_t(1) << k, (uint64_t(1) << k) - 1, (uint64_t(1) << k) + 1 })
			list.push_back(v);
	// the arrays of its module, itself included (a module's keys are neighbours)
	const std::string module = key_module(field.key);
	size_t first = at, last = at;
	while (first > 0 && key_module(fields[first - 1].key) == module)
		first--;
	while (last + 1 < fields.size() && key_module(fields[last + 1].key) == module)
		last++;
	for (size_t i = first; i <= last; i++)
		if (fields[i].count > 1)
			for (uint64_t d : { 0, 1, 2 })
				list.push_back(uint64_t(fields[i].count) + d - 1);
	if (bits == 64)
		for (uint64_t v : { 0x7fffffffull, 0x80000000ull, 0xffffffffull, 0x100000000ull, 0xffffffff80000000ull,
		                    0xffffffff7fffffffull, 0xffffffff00000000ull })
			list.push_back(v);
	if (key_ends(field.key, ".seconds"))
		for (int64_t v : { int64_t(ATTOTIME_MAX_SECONDS) - 1, int64_t(ATTOTIME_MAX_SECONDS),
		                   int64_t(ATTOTIME_MAX_SECONDS) + 1, int64_t(-1), -int64_t(ATTOTIME_MAX_SECONDS) })
			list.push_back(uint64_t(v));
	if (key_ends(field.key, ".attoseconds"))
		for (int64_t v : { int64_t(ATTOSECONDS_PER_SECOND) - 1, int64_t(ATTOSECONDS_PER_SECOND),
		                   int64_t(ATTOSECONDS_PER_SECOND) + 1, 2 * int64_t(ATTOSECONDS_PER_SECOND), int64_t(-1),
		                   -int64_t(ATTOSECONDS_PER_SECOND) })
			list.push_back(uint64_t(v));
	if (field.size == 4)
		// NaN both signs, a signalling NaN, the infinities, the largest finite, 1e30, 1e-30
		for (uint64_t v : { 0x7fc00000ull, 0xffc00000ull, 0x7f800001ull, 0x7f800000ull, 0xff800000ull, 0x7f7fffffull,
		                    0xff7fffffull, 0x7149f2caull, 0x0da24260ull })
			list.push_back(v);
	if (field.size == 8)
		// the same as doubles, 1e300 and 1e-300 for 1e30 and 1e-30
		for (uint64_t v : { 0x7ff8000000000000ull, 0xfff8000000000000ull, 0x7ff0000000000001ull,
		                    0x7ff0000000000000ull, 0xfff0000000000000ull, 0x7fefffffffffffffull,
		                    0xffefffffffffffffull, 0x7e37e43c8800759cull, 0x01a56e1fc2f8f359ull })
			list.push_back(v);
	std::vector<uint64_t> edges;
	for (uint64_t v : list)
		if (std::find(edges.begin(), edges.end(), v & mask) == edges.end())
			edges.push_back(v & mask);
	uint64_t seed = sweep_seed(record, field.key + " edges");
	seeded_shuffle(edges, seed);
	return edges;
}

// The edge value in each element of the field, little-endian (an element
// wider than 8 bytes: sign-filled above them).
std::string edge_bytes(const state_field &field, uint64_t value)
{
	std::string element(field.size, '\0');
	for (uint32_t b = 0; b < field.size; b++)
		element[b] = char(b < 8 ? value >> (8 * b) : (value >> 63 ? 0xff : 0));
	std::string bytes;
	bytes.reserve(field.bytes());
	for (uint32_t i = 0; i < field.count; i++)
		bytes += element;
	return bytes;
}

std::string field_bytes(const state_field &field, field_value value, const std::string &record)
{
	std::string bytes;
	if (value == VALUE_SEEDED || value == VALUE_SMALL)
		bytes = sweep_random_bytes(field.bytes(), sweep_seed(record, field.key));
	else
		bytes.assign(field.bytes(), value == VALUE_ZEROS ? '\0' : '\xff');
	if (value == VALUE_SMALL)
		for (size_t i = 0; i < bytes.size(); i++)
			if (field.size == 0 || i % field.size != 0)
				bytes[i] = '\0';
	return bytes;
}

std::string fields_mutated(const std::string &header, const std::string &payload,
                           const std::vector<state_field> &fields, const mutation &mu, const std::string &record)
{
	std::string changed = payload;
	for (size_t n = 0; n < mu.fields.size(); n++)
	{
		const state_field &field = fields[mu.fields[n]];
		changed.replace(field.offset, field.bytes(), mu.value == VALUE_EDGE ? edge_bytes(field, mu.edges[n])
		                                                                    : field_bytes(field, mu.value, record));
	}
	return state_with_payload(header, changed);
}

// The fields a record mutates: all of them when they fit in its share, else
// a seeded choice with the small fields (counters, indexes, flags) first;
// in key order.
std::vector<size_t> field_choice(const std::vector<state_field> &fields, size_t share, const std::string &record)
{
	std::vector<size_t> small, large;
	for (size_t i = 0; i < fields.size(); i++)
		if (fields[i].bytes() != 0)
			(fields[i].bytes() <= 64 ? small : large).push_back(i);
	uint64_t seed = sweep_seed(record, "fields");
	seeded_shuffle(small, seed);
	seeded_shuffle(large, seed);
	// a quarter of the share for the large ones when both are more than it
	const size_t large_share = std::min(large.size(), std::max(share / 4, share - std::min(share, small.size())));
	std::vector<size_t> chosen(large.begin(), large.begin() + large_share);
	chosen.insert(chosen.end(), small.begin(), small.begin() + std::min(small.size(), share - large_share));
	std::sort(chosen.begin(), chosen.end());
	return chosen;
}

// The pairs a record mutates together: each timer's period with its expiry,
// then neighbouring small fields of one module (a bank and its count), a
// seeded choice of them where they are more than the share; in key order.
std::vector<std::pair<size_t, size_t>> pair_choice(const std::vector<state_field> &fields, size_t share,
                                                   const std::string &record)
{
	std::vector<std::pair<size_t, size_t>> timers, neighbours;
	for (size_t i = 0; i < fields.size(); i++)
	{
		if (fields[i].bytes() == 0 || fields[i].bytes() > 64)
			continue;
		if (key_ends(fields[i].key, "period.attoseconds"))
		{
			for (size_t j = 0; j < fields.size(); j++)
				if (key_ends(fields[j].key, "expire.attoseconds") &&
				    key_module(fields[j].key) == key_module(fields[i].key))
					timers.push_back({ i, j });
			continue;
		}
		if (i + 1 < fields.size() && fields[i + 1].bytes() != 0 && fields[i + 1].bytes() <= 64 &&
		    key_module(fields[i].key) == key_module(fields[i + 1].key))
			neighbours.push_back({ i, i + 1 });
	}
	uint64_t seed = sweep_seed(record, "pairs");
	seeded_shuffle(timers, seed);
	seeded_shuffle(neighbours, seed);
	// half of the share for the timers when both are more than it
	const size_t timer_share = std::min(timers.size(), std::max(share / 2, share - std::min(share, neighbours.size())));
	std::vector<std::pair<size_t, size_t>> chosen(timers.begin(), timers.begin() + timer_share);
	chosen.insert(chosen.end(), neighbours.begin(),
	              neighbours.begin() + std::min(neighbours.size(), share - timer_share));
	std::sort(chosen.begin(), chosen.end());
	return chosen;
}

std::vector<mutation> file_mutations(const std::string &file, const std::string &header, const std::string &payload,
                                     const std::string &record)
{
	std::vector<mutation> list;
	mutation own{ "file: as saved", file };
	own.must_take = true;
	list.push_back(own);
	auto flipped = [&](const char *label, std::vector<size_t> at, uint8_t mask) {
		std::string bytes = file;
		for (size_t i : at)
			if (i < bytes.size())
				bytes[i] = char(bytes[i] ^ mask);
		list.push_back({ label, bytes, true });
	};
	flipped("file: magic flipped", { 0 }, 0xff);
	flipped("file: version flipped", { 8 }, 0xff);
	flipped("file: system name flipped", { 10 }, 0x20);
	flipped("file: signature flipped", { 28 }, 0xff);
	const std::string random = sweep_random_bytes(24, sweep_seed(record, "flips"));
	const size_t stream = file.size() - STATE_HEADER_SIZE;
	std::vector<size_t> at;
	for (int i = 0; i < 3; i++)
		at.push_back(STATE_HEADER_SIZE + size_t(uint64_t(uint8_t(random[i]) * 65536 + uint8_t(random[i + 3]) * 256 +
		                                                  uint8_t(random[i + 6])) % stream));
	flipped("file: stream bytes flipped", at, 0x5a);
	// flipped bits of a long run's codes can copy the same bytes (a match at
	// distance 2 in place of 1 in a run of zeros): a stream that inflates to
	// the state saved is that state
	if (state_payload(list.back().file) == payload)
	{
		list.back().must_refuse = false;
		list.back().must_take = true;
	}
	list.push_back({ "file: cut to half", file.substr(0, file.size() / 2), true });
	list.push_back({ "file: cut to the header", file.substr(0, STATE_HEADER_SIZE), true });
	list.push_back({ "file: cut inside the header", file.substr(0, STATE_HEADER_SIZE - 5), true });
	list.push_back({ "file: payload a byte short", state_with_payload(header, payload.substr(0, payload.size() - 1)), true });
	list.push_back({ "file: payload a byte long", state_with_payload(header, payload + '\0'), true });
	list.push_back({ "file: bytes after the stream", file + "drux", false });
	// a well-formed state whose wider values all read byte-swapped
	std::string swapped = file;
	swapped[9] = char(swapped[9] | STATE_FLAG_BIGENDIAN);
	list.push_back({ "file: byte order swapped", swapped, false });
	return list;
}

std::string hex_text(uint64_t value)
{
	char text[24];
	std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
	return text;
}

/* ----- the machine ----- */

// Runs the emulated time; "" or what ended it.
std::string state_run(sys_machine &m, attotime duration)
{
	try
	{
		m.clear_log();
		m.run_for(duration);
	}
	catch (const emu_fatalerror &err)
	{
		return "fatal stop (exit code " + std::to_string(err.exit_code()) + "): " + err.text();
	}
	catch (const std::exception &err)
	{
		return std::string("exception: ") + err.what();
	}
	return "";
}

enum sweep_kind
{
	SWEEP_FIELDS,   // the whole-file damage and one field at a time
	SWEEP_PAIRS     // two fields at a time
};

size_t share_from(const char *variable, size_t share)
{
	if (const char *wanted = std::getenv(variable))
		return std::strtoul(wanted, nullptr, 10);
	return share;
}

enum sweep_base
{
	BASE_START,   // the state after the first second, from the ROM set as zeros (else as random bytes)
	BASE_WARM     // the state of a working machine (warmrun.h), saved mid-frame
};

// The record booted and, for a warm base, run from its program with seeded
// input for a seeded number of frames and part of a frame, its new media
// in; no machine and why where it does not boot.
sweep_running sweep_base_boot(const game_driver *driver, sweep_base from, const std::vector<sweep_slot> &slots,
                              const temp_dir &media)
{
	if (from == BASE_START)
		return sweep_boot_running(driver, slots, media);
	sweep_running booted = warm_boot(driver, slots, media);
	if (booted.machine == nullptr)
		return booted;
	sys_machine &m = *booted.machine;
	warm_create_media(m, slots, media);
	const warm_controls controls = warm_controls_of(m);
	running_device *screen = m->primary_screen;
	const attotime frame = screen != nullptr ? video_screen_get_frame_period(screen)
	                                         : attotime_make(0, ATTOSECONDS_PER_SECOND / 50);
	warm_random random{ sweep_seed(driver->name, "state sweep warm") };
	const int frames = 1 + int(random.below(warm_base_frames));
	const attoseconds_t part =
		(frame.seconds != 0 ? ATTOSECONDS_PER_SECOND : frame.attoseconds) / 1000 * random.below(1000);
	booted.ended = warm_stretch(m, controls, random, frame, frames, part);
	if (booted.ended.empty() && m->voxa_data->exit_pending)
		booted.ended = "the machine asked to exit";
	if (!booted.ended.empty())
		booted.machine.reset();
	else
		m.release_all();
	return booted;
}

// Boots the record, loads each mutation of its state in turn and runs a
// frame after it.
void sweep_record(const std::string &name, sweep_kind kind, sweep_base from = BASE_START)
{
	const game_driver *driver = driver_find_by_name(name.c_str());
	ASSERT_NE(driver, nullptr);
	const std::string record = driver->name;
	if (from == BASE_WARM && !warm_in_sample(record, "DRUX_STATE_SWEEP_WARM", warm_sample_share))
	{
		std::printf("%s: not in CI's sample (DRUX_STATE_SWEEP_WARM=all runs it)\n", record.c_str());
		return;
	}
	if (!sweep_announce(record, sweep_pending(from == BASE_WARM ? "warmstate" : "state", record, "", "*")))
		return;
	// the seeds of the choices and values: a warm row edits other fields than the start's
	const std::string seeds = from == BASE_WARM ? record + " warm" : record;
	// a guest left logging in a loop by one load stays in it through the
	// loads after: the whole log grew past the host's memory
	struct window_kept
	{
		window_kept() { test_machine_set_log_window(test_machine_log_window); }
		~window_kept() { test_machine_set_log_window(0); }
	} window;
	const std::vector<sweep_slot> slots = sweep_slots(driver);
	temp_dir media("sweep");

	sweep_running booted;
	{
		sweep_bound bound(record + " start", boot_bound);
		booted = sweep_base_boot(driver, from, slots, media);
	}
	if (booted.machine == nullptr)
	{
		std::printf("%s: does not boot (%s), no state to sweep\n", record.c_str(), booted.ended.c_str());
		return;
	}
	std::unique_ptr<sys_machine> m = std::move(booted.machine);
	// the state is saved after every load: the fastest deflate (at the
	// default level the save was most of a row's time)
	state_set_compress_level(*m, 1);
	std::string before = state_saved(*m, "base.sta");
	if (before.empty())
	{
		std::printf("%s: saves no state\n", record.c_str());
		return;
	}
	const std::string base = before;
	const std::string header = base.substr(0, STATE_HEADER_SIZE);
	const std::string payload = state_payload(base);
	ASSERT_FALSE(payload.empty()) << "the saved state does not inflate";
	const std::vector<state_field> fields = state_fields(*m);
	ASSERT_FALSE(fields.empty());
	ASSERT_EQ(payload.size(), fields.back().offset + fields.back().bytes())
		<< "the payload is not the registered fields";
	running_device *screen = (*m)->primary_screen;
	const attotime frame = screen != nullptr ? video_screen_get_frame_period(screen)
	                                         : attotime_make(0, ATTOSECONDS_PER_SECOND / 50);

	// an explicit share of fields is taken whole; the sampled one within the byte budget
	const size_t affordable = std::max(min_loads, size_t(byte_budget / double(payload.size() + 65536))) / 3;
	const size_t share = std::getenv("DRUX_STATE_SWEEP_FIELDS") != nullptr
	                         ? share_from("DRUX_STATE_SWEEP_FIELDS", max_fields)
	                         : std::min(max_fields, affordable);
	const size_t pair_share = std::getenv("DRUX_STATE_SWEEP_PAIRS") != nullptr
	                              ? share_from("DRUX_STATE_SWEEP_PAIRS", max_pairs)
	                              : std::min(max_pairs, std::max<size_t>(affordable * 3 / 4, 1));

	// edge loads: n for every field (pair) when asked, else one for a seeded share of them
	const char *const edges_wanted = std::getenv("DRUX_STATE_SWEEP_EDGES");
	const size_t edge_loads = edges_wanted != nullptr ? share_from("DRUX_STATE_SWEEP_EDGES", 1) : 1;
	auto edge_choice = [&](size_t n, const std::string &what) {
		std::vector<bool> chosen(n, edges_wanted != nullptr);
		if (edges_wanted == nullptr)
		{
			std::vector<size_t> order(n);
			for (size_t i = 0; i < n; i++)
				order[i] = i;
			uint64_t seed = sweep_seed(what, "edges");
			seeded_shuffle(order, seed);
			for (size_t i = 0; i < (n + edge_spacing - 1) / edge_spacing; i++)
				chosen[order[i]] = true;
		}
		return chosen;
	};

	std::vector<mutation> mutations;
	if (kind == SWEEP_FIELDS)
		mutations = file_mutations(base, header, payload, seeds);
	auto words_of = [&](const char *variable) {
		std::vector<std::string> list;
		if (const char *text = std::getenv(variable))
		{
			std::istringstream words(text);
			for (std::string word; std::getline(words, word, ',');)
				list.push_back(word);
			mutations.clear();
		}
		return list;
	};
	auto holds = [](const std::string &key, const std::vector<std::string> &words) {
		for (const std::string &w : words)
			if (key.find(w) != std::string::npos)
				return true;
		return false;
	};
	const std::vector<std::string> skips = words_of("DRUX_STATE_SWEEP_SKIP");
	const std::vector<std::string> only = words_of("DRUX_STATE_SWEEP_ONLY");
	std::vector<state_field> kept;
	for (const state_field &f : fields)
		if (!holds(f.key, skips) && (only.empty() || holds(f.key, only)))
			kept.push_back(f);
	if (kind == SWEEP_FIELDS)
	{
		const std::vector<size_t> chosen = field_choice(kept, share, seeds);
		const std::vector<bool> edged = edge_choice(chosen.size(), seeds + " fields");
		for (size_t c = 0; c < chosen.size(); c++)
		{
			const size_t i = chosen[c];
			for (field_value value : { VALUE_ZEROS, VALUE_ONES, VALUE_SEEDED })
			{
				mutation mu{ kept[i].key + " " + value_names[value] };
				mu.fields = { int(i) };
				mu.value = value;
				mutations.push_back(mu);
			}
			if (!edged[c])
				continue;
			const std::vector<uint64_t> edges = edge_values(kept, i, seeds);
			for (size_t e = 0; e < std::min(edges.size(), edge_loads); e++)
			{
				mutation mu{ kept[i].key + " edge " + hex_text(edges[e]) };
				mu.fields = { int(i) };
				mu.value = VALUE_EDGE;
				mu.edges = { edges[e] };
				mutations.push_back(mu);
			}
		}
	}
	else
	{
		const std::vector<std::pair<size_t, size_t>> pairs = pair_choice(kept, pair_share, seeds);
		const std::vector<bool> edged = edge_choice(pairs.size(), seeds + " pairs");
		for (size_t c = 0; c < pairs.size(); c++)
		{
			const auto &pair = pairs[c];
			const std::string both = kept[pair.first].key + " with " + kept[pair.second].key;
			for (field_value value : { VALUE_ZEROS, VALUE_ONES, VALUE_SEEDED, VALUE_SMALL })
			{
				mutation mu{ both + " " + value_names[value] };
				mu.fields = { int(pair.first), int(pair.second) };
				mu.value = value;
				mutations.push_back(mu);
			}
			if (!edged[c])
				continue;
			// the n-th load takes the n-th value of each list (the shorter one's again from its start)
			const std::vector<uint64_t> first = edge_values(kept, pair.first, seeds);
			const std::vector<uint64_t> second = edge_values(kept, pair.second, seeds);
			for (size_t e = 0; e < std::min(std::max(first.size(), second.size()), edge_loads); e++)
			{
				const uint64_t a = first[e % first.size()], b = second[e % second.size()];
				mutation mu{ both + " edges " + hex_text(a) + ", " + hex_text(b) };
				mu.fields = { int(pair.first), int(pair.second) };
				mu.value = VALUE_EDGE;
				mu.edges = { a, b };
				mutations.push_back(mu);
			}
		}
	}
	// the loads driven: the state as saved and a seeded choice of the field edits
	std::vector<size_t> edits;
	for (size_t i = 0; i < mutations.size(); i++)
		if (!mutations[i].fields.empty())
			edits.push_back(i);
	uint64_t drive_seed = sweep_seed(seeds, kind == SWEEP_FIELDS ? "drive" : "drive pairs");
	seeded_shuffle(edits, drive_seed);
	edits.resize(std::min(edits.size(), share_from("DRUX_STATE_SWEEP_DRIVE", drive_share)));
	std::vector<bool> driven(mutations.size(), false);
	for (size_t i : edits)
		driven[i] = true;
	for (size_t i = 0; i < mutations.size(); i++)
		driven[i] = driven[i] || mutations[i].must_take;
	const size_t edge_count = size_t(std::count_if(mutations.begin(), mutations.end(),
	                                               [](const mutation &mu) { return mu.value == VALUE_EDGE; }));
	// the files the row covers, for the hand run's list of rows to run again
	std::set<std::string> files = { driver->source_file };
	for (const device_config *device = (*m)->config->devicelist.head; device != nullptr; device = device->next)
		files.insert(device->source_file());
	std::string listed;
	for (const std::string &file : files)
		listed += " " + file;
	std::printf("%s: files%s\n", record.c_str(), listed.c_str());
	std::printf("%s: %zu fields, %zu bytes, %zu loads (%zu of edge values), %zu driven (%zu handler addresses)\n",
	            record.c_str(), fields.size(), payload.size(), mutations.size(), edge_count,
	            size_t(std::count(driven.begin(), driven.end(), true)), sweep_handler_addresses(*m).size());

	size_t part = 0, parts = 1;
	if (const char *wanted = std::getenv("DRUX_STATE_SWEEP_PART"))
	{
		unsigned long k = 0, count = 0;
		ASSERT_TRUE(std::sscanf(wanted, "%lu/%lu", &k, &count) == 2 && k < count)
		    << "DRUX_STATE_SWEEP_PART is k/n with k below n: " << wanted;
		part = k;
		parts = count;
		std::printf("%s: part %zu of %zu, %zu loads\n", record.c_str(), part, parts,
		            (mutations.size() + parts - 1 - part) / parts);
	}
	int failures = 0;
	for (size_t n = 0; n < mutations.size(); n++)
	{
		if (n % parts != part)
			continue;
		mutation &mu = mutations[n];
		if (failures >= max_failures)
		{
			ADD_FAILURE() << record << ": the rest of the loads skipped after " << failures << " failures";
			break;
		}
		const std::string label = record + " " + mu.label + (driven[n] ? " (driven)" : "");
		std::printf("%s\n", label.c_str());
		std::fflush(stdout);
		sweep_bound bound(label, load_bound);
		std::string fault;
		state_result result = STATERR_NONE;
		try
		{
			if (!mu.fields.empty())
				mu.file = fields_mutated(header, payload, kept, mu, seeds);
			result = state_loaded(*m, mu.file);
		}
		catch (const emu_fatalerror &err)
		{
			fault = "fatal stop in the load (exit code " + std::to_string(err.exit_code()) + "): " + err.text();
		}
		catch (const std::exception &err)
		{
			fault = std::string("exception in the load: ") + err.what();
		}
		std::string().swap(mu.file);   // frees the file (an empty string assigned keeps its buffer)
		if (fault.empty() && result == STATERR_NONE && mu.must_refuse)
			fault = "taken, not refused";
		if (fault.empty() && result != STATERR_NONE && mu.must_take)
			fault = "refused (" + std::to_string(int(result)) + "): \"" + state_refusal(*m) + "\"";
		if (fault.empty() && result == STATERR_REFUSED)
		{
			const std::string line = state_refusal(*m);
			if (line.rfind("State not loaded: ", 0) != 0 || line.find('\n') != std::string::npos)
				fault = "refused without its line: \"" + line + "\"";
		}
		if (fault.empty() && result != STATERR_NONE)
		{
			// refused: the machine as it was
			const std::string after = state_saved(*m, "refused.sta");
			if (after != before)
				fault = "refused (" + std::to_string(int(result)) + ") but the machine changed";
		}
		if (fault.empty())
			fault = driven[n] && result == STATERR_NONE ? sweep_drive(*m, seeds, frame) : state_run(*m, frame);
		if (fault.empty())
		{
			before = state_saved(*m, "after.sta");
			if (before.empty())
				fault = "no state saved after the frame";
		}
		if (fault.empty())
			continue;
		ADD_FAILURE() << label << ": " << fault << "\n" << sweep_log_tail(*m);
		failures++;
		// a new machine for the next load
		m.reset();
		booted = sweep_base_boot(driver, from, slots, media);
		ASSERT_NE(booted.machine, nullptr) << "no second boot: " << booted.ended;
		m = std::move(booted.machine);
		state_set_compress_level(*m, 1);
		before = state_saved(*m, "base.sta");
		ASSERT_FALSE(before.empty()) << "no state saved after the second boot";
	}
}

class StateSweep : public testing::TestWithParam<std::string>
{
};

TEST_P(StateSweep, LoadsOrRefusesEveryMutatedState)
{
	sweep_record(GetParam(), SWEEP_FIELDS);
}

class StateSweepPairs : public testing::TestWithParam<std::string>
{
};

TEST_P(StateSweepPairs, LoadsOrRefusesTwoFieldsMutatedAtOnce)
{
	sweep_record(GetParam(), SWEEP_PAIRS);
}

class WarmStateSweep : public testing::TestWithParam<std::string>
{
};

TEST_P(WarmStateSweep, LoadsOrRefusesEveryMutatedState)
{
	sweep_record(GetParam(), SWEEP_FIELDS, BASE_WARM);
}

class WarmStateSweepPairs : public testing::TestWithParam<std::string>
{
};

TEST_P(WarmStateSweepPairs, LoadsOrRefusesTwoFieldsMutatedAtOnce)
{
	sweep_record(GetParam(), SWEEP_PAIRS, BASE_WARM);
}

INSTANTIATE_TEST_SUITE_P(Records, StateSweep, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Records, StateSweepPairs, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Records, WarmStateSweep, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Records, WarmStateSweepPairs, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
