// test_debugcheat.cpp - the cheat search on a Z80 machine with RAM over its
// whole program space, and on a test CPU with a 32-bit program space: areas
// and RAM ranges, value forms, the comparisons, undo beyond its depth, the
// listing before the count, cheatrange, the bounds, and the cheat-file
// entries read back by the cheat engine.
#include "cmdsession.h"
#include "debugtest.h"
#include "emu/cheat.h"
#include "emu/debug/debugcheat.h"
#include "emu/debug/debugcon.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/options.h"
#include "tempdir.h"

#include <memory>
#include <string>
#include <vector>

using namespace debugtest;

namespace {

// The test CPU with a 32-bit program space, RAM at 0-FFFFh.
const cpu_test_core &wide_core = variant_core<ENDIANNESS_LITTLE, 8, 0, 32>;

// ROM, one RAM shared by name at two places, plain RAM, and RAM behind a
// write that is no RAM.
ADDRESS_MAP_START(mixed_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x10ff) AM_RAM AM_SHARE("shared")
	AM_RANGE(0x2000, 0x20ff) AM_RAM AM_SHARE("shared")
	AM_RANGE(0x3000, 0x303f) AM_RAM
	AM_RANGE(0x4000, 0x40ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITENOP
ADDRESS_MAP_END

MCONFIG_START(mixed_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mixed_map)
MCONFIG_END

const game_driver mixed_driver = make_test_driver("mixedsys", mixed_config);

// RAM entries listed out of address order.
ADDRESS_MAP_START(ordered_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x3000, 0x30ff) AM_RAM
	AM_RANGE(0x2000, 0x2fff) AM_ROM
	AM_RANGE(0x1000, 0x100f) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(ordered_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ordered_map)
MCONFIG_END

const game_driver ordered_driver = make_test_driver("orderedsys", ordered_config);

// 256 bytes of RAM at every 256-byte page of a 32-bit space.
ADDRESS_MAP_START(mirrored_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000000, 0x000000ff) AM_MIRROR(0xffffff00) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(mirrored_config)
	MCONFIG_CPU_ADD("maincpu", (variant_get_info<ENDIANNESS_LITTLE, 8, 0, 32>), 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mirrored_map)
MCONFIG_END

const game_driver mirrored_driver = make_test_driver("mirroredsys", mirrored_config);

// Drives the cheat search two ways: init() and next() call the search functions directly, while
// run() sends a typed line through the command parser. What is printed can be read two ways too,
// and the two keep separate positions in the console's ring, so a line already returned by run()
// is still returned by a later output().
class debugcheat_test : public debug_fixture
{
protected:
	// Sequence number of the first ring line output() has not returned yet. It is a sequence
	// number and not an index because indexes shift once the ring drops old lines.
	uint32_t mark = 0;

	// Null until start_console() or the test makes it. Tests that boot a driver of their own must
	// make it after setup_debugger() and before run() or output(), since neither checks for a
	// missing console.
	std::unique_ptr<command_session> session;

	// The debugger with its command set and console, on the Z80 or another core.
	void start_console(const cpu_test_core &c = z80_core)
	{
		// The empty program means nothing is loaded and PC is not set; the tests fill memory
		// themselves and never execute code.
		start({}, c);
		session = std::make_unique<command_session>(machine);
		// Throws away what start-up printed, so that a test's first output() holds its own lines
		// and nothing else.
		output();
	}
	std::string run(const std::string &line) { return session->run(line); }
	void TearDown() override
	{
		// The search is reached through the machine, so it is released before the base class shuts
		// the machine down. The test for null covers a body that has already shut its machine
		// down.
		if (machine != nullptr)
			debug_cheat_release(machine);
		debug_fixture::TearDown();
	}

	// The console lines finished since the last call.
	std::vector<std::string> output()
	{
		// Walks the whole ring by index and keeps the lines at or past the mark. The last line is
		// still being written, so it is left out, and its number becomes the new mark: once
		// finished it is the first line of the next call. Lines that have scrolled out of the ring
		// between two calls are lost without notice.
		std::vector<std::string> lines;
		const text_ring *ring = debug_console_text_ring();
		const int count = text_ring_line_count(ring);
		for (int i = 0; i < count - 1; i++)
		{
			const uint32_t seq = text_ring_seqnum_of_index(ring, i);
			if (seq >= mark)
				lines.push_back(text_ring_line_by_seqnum(ring, seq));
		}
		mark = text_ring_seqnum_of_index(ring, count - 1);
		return lines;
	}
	using lines = std::vector<std::string>;

	// An empty range is passed as null, which searches every RAM range of the CPU. Otherwise it
	// must hold two numbers, start and length in bytes; { 0x100, 0x10 } covers 100h-10Fh.
	void init(const char *spec, std::vector<uint64_t> range = {})
	{
		debug_cheat_init(machine, cpu, spec, range.empty() ? nullptr : range.data());
	}
	// Without a given value the comparison is against the previous values, or against the values
	// at init when first is set, as cheatnextf does.
	void next(const char *condition, const uint64_t *given = nullptr, bool first = false)
	{
		debug_cheat_next(machine, first, condition, given);
	}
	// Takes the value itself and passes the address of its own parameter, which lives as long as
	// the call. A literal 0 fits both overloads equally well and does not compile; pass
	// uint64_t(0) instead.
	void next(const char *condition, uint64_t given) { next(condition, &given); }
	// Counts the entries whose state has bit 0 set, which are those still in the search. Dropped
	// entries stay in the table, so length does not shrink; with no search the count is 0.
	uint64_t candidates()
	{
		const _cheat_system *search = debug_cheat_search(machine);
		uint64_t count = 0;
		for (uint64_t i = 0; search != nullptr && i < search->length; i++)
			count += search->cheatmap[i].state & 1;
		return count;
	}
};

/* ----- starting a search ----- */

TEST_F(debugcheat_test, InitOnAnAreaAndOnEveryRamRange)
{
	start_console();
	init("ub", { 0x100, 0x10 });
	EXPECT_EQ(output(), (lines{ "16 cheat initialized" }));
	const _cheat_system *search = debug_cheat_search(machine);
	ASSERT_NE(search, nullptr);
	EXPECT_EQ(search->width, 1);
	EXPECT_FALSE(search->signed_cheat);
	EXPECT_EQ(search->cheatmap[0].offset, 0x100u);
	EXPECT_EQ(search->cheatmap[15].offset, 0x10fu);
	EXPECT_EQ(search->cpu, dynstr_text(&cpu->tag));

	// With no range the whole 64 KB of RAM is searched as words: 65536 / 2 = 32768 entries, the
	// last one at FFFEh.
	init("sw");
	EXPECT_EQ(output(), (lines{ "32768 cheat initialized" }));
	search = debug_cheat_search(machine);
	EXPECT_EQ(search->width, 2);
	EXPECT_TRUE(search->signed_cheat);
	EXPECT_EQ(search->cheatmap[32767].offset, 0xfffeu);
}

TEST_F(debugcheat_test, EveryRamRangeSearchesSharedMemoryOnce)
{
	// The count is 256 bytes at 1000h plus 64 at 3000h, 320 in all. The window at 2000h shows the
	// same shared memory as 1000h and adds nothing, and 4000h is left out because its writes do
	// not reach RAM.
	boot(&mixed_driver);
	setup_debugger();
	session = std::make_unique<command_session>(machine);
	EXPECT_EQ(run("cheatinit ub"), "320 cheat initialized\n");
	const _cheat_system *search = debug_cheat_search(machine);
	EXPECT_EQ(search->cheatmap[0].offset, 0x1000u);
	EXPECT_EQ(search->cheatmap[0xff].offset, 0x10ffu);
	// Entries run on across ranges without a gap: index FFh is the last byte of the first range
	// and index 100h the first byte of the next.
	EXPECT_EQ(search->cheatmap[0x100].offset, 0x3000u);
	EXPECT_EQ(search->cheatmap[319].offset, 0x303fu);
}

// The regions are the map's RAM entries in map order; RAM and banks
// installed after the map are not searched.
TEST_F(debugcheat_test, EveryRamRangeIsARamEntryOfTheMapInMapOrder)
{
	// 256 bytes at 3000h and 16 at 1000h make 272 entries. Index 256 is therefore 1000h, which
	// shows that the table follows the map and is not sorted by address.
	boot(&ordered_driver);
	setup_debugger();
	session = std::make_unique<command_session>(machine);
	// Static, because the machine still has these buffers mapped when TearDown shuts it down,
	// after the locals of this body are gone.
	static uint8_t installed[0x100], paged[0x80];
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x5000, 0x50ff, 0, 0, 1, 1, installed);
	memory_install_bank(space, 0x6000, 0x607f, 0, 0, "paged", "paged");
	memory_set_bankptr(machine, "paged", paged);
	EXPECT_EQ(run("cheatinit ub"), "272 cheat initialized\n");
	const _cheat_system *search = debug_cheat_search(machine);
	EXPECT_EQ(search->cheatmap[0].offset, 0x3000u);
	EXPECT_EQ(search->cheatmap[255].offset, 0x30ffu);
	EXPECT_EQ(search->cheatmap[256].offset, 0x1000u);
	EXPECT_EQ(search->cheatmap[271].offset, 0x100fu);
}

TEST_F(debugcheat_test, RefusalsLeaveTheSearchAsItWas)
{
	start_console();
	// The search that has to survive. Every refused init below must print its one message and
	// leave these 16 entries in place.
	init("ub", { 0x100, 0x10 });
	output();
	const struct
	{
		const char *spec;
		std::vector<uint64_t> range;
		const char *message;
	} cases[] = {
		{ "xb", {}, "Invalid sign: expected s or u" },
		{ "u", {}, "Invalid width: expected b, w, d or q" },
		{ "uz", {}, "Invalid width: expected b, w, d or q" },
		{ "ub", { 0x100, 0 }, "Length is 0: no bytes to search" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.spec);
		init(c.spec, c.range);
		EXPECT_EQ(output(), (lines{ c.message }));
		EXPECT_EQ(debug_cheat_search(machine)->length, 16u);
	}
}

// Covers the arithmetic at the edges of the space. The area at FFFFFF00h ends at 100000000h, one
// more than 32 bits hold, so an end kept in 32 bits would wrap to 0. The area of 1000001h bytes
// shows that the table is sized by the RAM found and not by the length asked for.
TEST_F(debugcheat_test, BoundsOfAThirtyTwoBitSpace)
{
	start_console(wide_core);
	// the default length 0 would be the whole space: 4 G locations
	init("ub", { 0, 0 });
	EXPECT_EQ(output(), (lines{ "Length is 0: no bytes to search" }));
	// an area of any size: only its RAM (0-FFFFh) makes entries
	init("ub", { 0, 0x1000001 });
	EXPECT_EQ(output(), (lines{ "65536 cheat initialized" }));
	// an area at the top of the space ends (no RAM there)
	init("ub", { 0xffffff00, 0x100 });
	EXPECT_EQ(output(), (lines{ "No writable bytes found in this area" }));
	// The last 16 bytes of RAM make four 32-bit entries. The range added next brings four more,
	// and the message gives the new total, 8, not the number added.
	init("ud", { 0xfff0, 0x10 });
	EXPECT_EQ(output(), (lines{ "4 cheat initialized" }));
	debug_cheat_range(machine, 0x100, 0x10);
	EXPECT_EQ(output(), (lines{ "8 cheat initialized" }));
}

// A table the pool cannot hold (4 GB of entries) is refused, by cheatinit
// and by cheatrange, and the search stays as it was.
TEST_F(debugcheat_test, TableThatCannotBeHadIsRefused)
{
	// Here every address is RAM through the mirror, so the table is as long as the area asked for.
	// On wide_core the same request would stop at 65536 entries and never reach the limit.
	boot(&mirrored_driver);
	setup_debugger();
	session = std::make_unique<command_session>(machine);
	output();
	init("ub", { 0x100, 0x10 });
	EXPECT_EQ(output(), (lines{ "16 cheat initialized" }));
	init("ub", { 0, 0x8000000 });
	EXPECT_EQ(output(), (lines{ "Not enough memory for 134217728 cheat entries" }));
	// 7FFFFF0h is 134217712 bytes; with the 16 entries already there the total is 134217728 again,
	// so the message counts the whole table and not just the addition.
	debug_cheat_range(machine, 0, 0x7fffff0);
	EXPECT_EQ(output(), (lines{ "Not enough memory for 134217728 cheat entries" }));
	const _cheat_system *search = debug_cheat_search(machine);
	ASSERT_NE(search, nullptr);
	EXPECT_EQ(search->length, 16u);
	EXPECT_EQ(search->cheatmap[0].offset, 0x100u);
}

TEST_F(debugcheat_test, RangeNeedsASearchAndAppends)
{
	start_console();
	// No search exists yet. The first three calls name the command they stand for, while undo just
	// reports that there is nothing left to undo.
	debug_cheat_range(machine, 0x100, 0x10);
	debug_cheat_next(machine, false, "all", nullptr);
	debug_cheat_list(machine, nullptr);
	debug_cheat_undo(machine);
	EXPECT_EQ(output(), (lines{ "Use cheatinit before cheatrange", "Use cheatinit before cheatnext",
	                            "Use cheatinit before cheatlist", "Maximum undo reached" }));
	init("ub", { 0x100, 0x10 });
	debug_cheat_range(machine, 0x200, 0x8);
	EXPECT_EQ(output(), (lines{ "16 cheat initialized", "24 cheat initialized" }));
	// Entries 0-15 are the first area and 16-23 the appended one, so index 23 is 200h + 7.
	EXPECT_EQ(debug_cheat_search(machine)->cheatmap[23].offset, 0x207u);
}

/* ----- comparisons ----- */

struct comparison_case
{
	const char *            spec;        // init
	// Memory at 100h: before is loaded ahead of init and so becomes the first values, after is
	// loaded ahead of the comparison.
	std::vector<uint8_t>    before, after;
	const char *            condition;
	bool                    given;
	// Used if given is set; otherwise the comparison gets a null pointer, which is not the same as
	// a given 0.
	uint64_t                value;
	bool                    first;       // against the first values (cheatnextf)
	std::vector<uint16_t>   kept;        // offsets from 100h
};

// A given value means different things by condition. For decrease and increase it is the exact
// change: "de" with 1 keeps 5 to 4 but not 5 to 3. For equal, ne, lt and gt it is compared with
// the current value itself: "lt" with 5 keeps 4 and 3. In the word cases memory holds 01 00 00 01;
// read swapped, the first word is 100h, and read unswapped the second one is.
TEST_F(debugcheat_test, ConditionsKeepWhatTheySay)
{
	// clang-format off
	const comparison_case cases[] = {
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "decrease",  false, 0, false, { 0, 3 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "de",        true,  1, false, { 0 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "+",         false, 0, false, { 2 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "increase",  true,  1, false, { 2 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "eq",        false, 0, false, { 1 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "equal",     true,  3, false, { 3 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "ne",        true,  3, false, { 0, 1, 2 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "deeq",      true,  9, false, { 0, 1, 3 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "ineq",      false, 0, false, { 1, 2 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "lt",        true,  5, false, { 0, 3 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "gt",        true,  4, false, { 1, 2 } },
		{ "ub", { 5, 5, 5, 5 }, { 4, 5, 6, 3 }, "all",       false, 0, false, { 0, 1, 2, 3 } },
		// signed bytes: FFh is -1, below 0 and below 1; unsigned it is above
		{ "sb", { 1, 1, 1, 1 }, { 0xff, 0, 1, 2 }, "lt",     true,  1, false, { 0, 1 } },
		{ "sb", { 1, 1, 1, 1 }, { 0xff, 0, 1, 2 }, "<",      false, 0, false, { 0 } },
		{ "ub", { 1, 1, 1, 1 }, { 0xff, 0, 1, 2 }, "gt",     true,  1, false, { 0, 3 } },
		// a given value is sign-extended like the values: FF is -1
		{ "sb", { 1, 1, 1, 1 }, { 0xff, 0, 1, 2 }, "equal",  true,  0xff, false, { 0 } },
		// big-endian words (swapped): 01 00 is 100h
		{ "uws", { 0, 0, 0, 0 }, { 1, 0, 0, 1 }, "equal",    true,  0x100, false, { 0 } },
		{ "uw",  { 0, 0, 0, 0 }, { 1, 0, 0, 1 }, "equal",    true,  0x100, false, { 2 } },
	};
	// clang-format on
	for (const comparison_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.spec) + " " + c.condition + (c.given ? "," + std::to_string(c.value) : ""));
		// Each case gets a machine of its own, so neither memory nor undo history carries over
		// from the case before.
		start_console();
		load(0x100, c.before);
		init(c.spec, { 0x100, c.before.size() });
		load(0x100, c.after);
		next(c.condition, c.given ? &c.value : nullptr, c.first);
		std::vector<uint16_t> kept;
		const _cheat_system *search = debug_cheat_search(machine);
		for (uint64_t i = 0; i < search->length; i++)
			if (search->cheatmap[i].state & 1)
				kept.push_back(uint16_t(search->cheatmap[i].offset - 0x100));
		EXPECT_EQ(kept, c.kept);
		// The release needs the machine, so it comes first; the shutdown then clears the way for
		// the next case's boot.
		debug_cheat_release(machine);
		shutdown();
	}
}

TEST_F(debugcheat_test, NextAgainstFirstOrPreviousValues)
{
	start_console();
	load(0x100, { 5, 5 });
	init("ub", { 0x100, 2 });
	load(0x100, { 6, 6 });
	// "all" drops nothing but makes 6, 6 the previous values, so that they now differ from the
	// first values 5, 5.
	next("all");
	load(0x100, { 5, 6 });
	next("equal", nullptr, true);   // cheatnextf equal: back at its first value
	EXPECT_EQ(candidates(), 1u);
	// The count alone would not tell the two comparisons apart. Against the first values 5, 5 the
	// bytes 5, 6 keep entry 0; against the previous values 6, 6 they would keep entry 1, also one
	// candidate.
	EXPECT_EQ(debug_cheat_search(machine)->cheatmap[0].state, 1);
	output();
	next("bogus");
	EXPECT_EQ(output(), (lines{ "Invalid condition type" }));
	// "all" and "equal" make two comparisons to undo; the refused condition does not count as one.
	EXPECT_EQ(debug_cheat_search(machine)->undo, 2);
}

TEST_F(debugcheat_test, FewCandidatesAreListedBeforeTheCount)
{
	start_console();
	load(0x8000, { 0x10, 0x20, 0x30, 0x40, 0x50, 0x60 });
	init("ub", { 0x8000, 6 });
	// Six candidates give just the count, while the two left after the next comparison are also
	// listed, ahead of it.
	next("all");
	EXPECT_EQ(output(), (lines{ "6 cheat initialized", "6 cheats found" }));
	load(0x8000, { 0x0f, 0x20, 0x2f, 0x40, 0x50, 0x60 });
	next("decrease");
	EXPECT_EQ(output(), (lines{ "Address=8000 Start=10 Current=0F", "Address=8002 Start=30 Current=2F",
	                            "2 cheats found" }));
	// Memory holds 0F 20 2F 40, which a swapped search compares as 0F202F40. The listing below
	// shows the little-endian reading, 402F200F.
	init("uds", { 0x8000, 4 });
	output();
	debug_cheat_list(machine, nullptr);
	// swapped values are listed as memory holds them
	EXPECT_EQ(output(), (lines{ "Address=8000 Start=402F200F Current=402F200F" }));
}

TEST_F(debugcheat_test, UndoRestoresComparisonByComparison)
{
	start_console();
	load(0x100, { 1, 2, 3, 4 });
	init("ub", { 0x100, 4 });
	next("lt", 3);   // keeps 1 and 2
	next("lt", 2);   // keeps 1
	output();
	// Each undo brings back what one comparison dropped, latest first: the 2, then 3 and 4. The
	// third finds nothing left to undo.
	debug_cheat_undo(machine);
	EXPECT_EQ(candidates(), 2u);
	debug_cheat_undo(machine);
	EXPECT_EQ(candidates(), 4u);
	debug_cheat_undo(machine);
	EXPECT_EQ(output(), (lines{ "1 cheat reactivated", "2 cheat reactivated", "Maximum undo reached" }));
}

// Comparison n keeps the values below 199 - n and so drops exactly one. After 150 of them the
// values 50-199 are gone and 0-49 remain. Because each step drops a different value, the entries
// that come back show which comparisons were still remembered.
TEST_F(debugcheat_test, UndoBeyondItsDepthKeepsTheLatestComparisons)
{
	start_console();
	std::vector<uint8_t> values(200);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = uint8_t(i);
	load(0x100, values);
	init("ub", { 0x100, values.size() });
	// each comparison drops the highest value left: 199, 198, ...
	for (int n = 0; n < 150; n++)
		next("lt", uint64_t(199 - n));
	const _cheat_system *search = debug_cheat_search(machine);
	// The count stops at its limit instead of growing to 150; the oldest comparisons are forgotten
	// to make room.
	EXPECT_EQ(search->undo, CHEAT_MAX_UNDO);
	EXPECT_EQ(candidates(), 50u);
	for (int n = 0; n < CHEAT_MAX_UNDO; n++)
		debug_cheat_undo(machine);
	// the 127 latest drops come back; the 23 oldest stay
	EXPECT_EQ(candidates(), 50u + CHEAT_MAX_UNDO);
	// The 127 latest drops are the values 50-176. Value 177 fell in the 23rd comparison, the last
	// of the forgotten ones, and stays out of the search for good.
	EXPECT_EQ(search->cheatmap[176].state, 1);
	EXPECT_EQ(search->cheatmap[177].state, 0);
	output();
	debug_cheat_undo(machine);
	EXPECT_EQ(output(), (lines{ "Maximum undo reached" }));
}

/* ----- the cheat-file listing ----- */

TEST_F(debugcheat_test, ListingIsReadBackByTheCheatEngine)
{
	temp_dir dir("drux_cheatlist");
	ASSERT_TRUE(dir.ok());
	start_console();
	load(0x100, { 0x11, 0x22, 0x33, 0x44 });
	init("uw", { 0x100, 4 });
	// Given a file name, the list is written there as cheat entries; with null it goes to the
	// console.
	const std::string listing = dir / "list.txt";
	debug_cheat_list(machine, listing.c_str());
	const std::string text = read_file(listing);
	// The bytes 11 22 are the little-endian word 2211h, and the word at 102h is 4433h.
	EXPECT_NE(text.find("<cheat desc=\"Possibility 1 : 0100 (2211)\">"), std::string::npos) << text;
	EXPECT_NE(text.find("<action>" + std::string(dynstr_text(&cpu->tag)) + ".ppw@0102=4433</action>"),
	          std::string::npos)
		<< text;

	// a cheat file made of the entries, loaded as the engine loads the
	// system's cheats (no media: "00000000.xml")
	ASSERT_TRUE(dir.write("cheats/00000000.xml", "<voxacheat version=\"1\">\n" + text + "</voxacheat>\n"));
	const option_entry entries[] = { { "cheatpath", "cheat", 0, "" }, { nullptr, nullptr, 0, nullptr } };
	scoped_options options(entries);
	options.set("cheatpath", dir / "cheats");
	cheat_reload(machine);
	const char *descriptions[] = { "Possibility 1 : 0100 (2211)", "Possibility 2 : 0102 (4433)" };
	int n = 0;
	for (cheat_entry *c = machine->cheat_data->cheatlist; c != nullptr; c = c->next, n++)
	{
		// Stops the test before a third entry could read past the end of descriptions. The two
		// assertions on the script below likewise guard the pointers followed when the actions are
		// run.
		ASSERT_LT(n, 2);
		EXPECT_STREQ(dynstr_text(&c->description), descriptions[n]);
		ASSERT_NE(c->script[SCRIPT_STATE_RUN], nullptr);
		ASSERT_NE(c->script[SCRIPT_STATE_RUN]->entrylist, nullptr);
	}
	EXPECT_EQ(n, 2);

	// running a cheat's action writes its start value back
	load(0x100, { 0, 0, 0, 0 });
	// The result is not looked at; what counts is the write the expression makes. Memory was
	// cleared just before, so the bytes checked below can only come from the actions.
	uint64_t result;
	for (cheat_entry *c = machine->cheat_data->cheatlist; c != nullptr; c = c->next)
		ASSERT_EQ(expr_execute(c->script[SCRIPT_STATE_RUN]->entrylist->expression, &result), EXPRERR_NONE);
	// One byte from each cheat: the low byte of the first word and the high byte of the second.
	EXPECT_EQ(peek(0x100), 0x11);
	EXPECT_EQ(peek(0x103), 0x44);
	// This test loaded the cheats itself with cheat_reload(), so it also ends the cheat engine
	// here, while the machine still exists.
	cheat_exit(machine);
	cheatdx_free_crcs();

	debug_cheat_list(machine, (dir / "no/such/dir/list.txt").c_str());
	// Looks at the last line alone, because the lines printed since start_console() have not been
	// read and come back in the same call.
	EXPECT_EQ(output().back(), "Error opening file '" + (dir / "no/such/dir/list.txt") + "'");
}

} // namespace

/* ----- the commands ----- */

namespace {

// The steps share one search, so their order matters. The first decrease keeps 103h and 105h and
// drops 22 of 24. "cn decrease,1" compares with the previous values: 103h went from 8 to 7 and
// stays, 105h did not change and goes. "cnf equal,7" drops nothing. The undos therefore give 0, 1
// and 22, and the refused "cn sideways" takes no undo of its own.
TEST_F(debugcheat_test, CommandsOfASearch)
{
	start_console();
	load(0x100, std::vector<uint8_t>(16, 9));
	// each line after the pokes before it
	const struct
	{
		std::vector<std::pair<uint16_t, uint8_t>> pokes;
		const char *                              line;
		const char *                              printed;
	} steps[] = {
		{ {}, "cheatinit ub,100,10", "16 cheat initialized\n" },
		{ {}, "cheatinit ub,100", "Length is 0: no bytes to search\n" },
		{ {}, "cheatrange 200,8", "24 cheat initialized\n" },
		{ { { 0x103, 8 }, { 0x105, 7 } }, "cheatnext decrease",
		  "Address=0103 Start=09 Current=08\nAddress=0105 Start=09 Current=07\n2 cheats found\n" },
		{ { { 0x103, 7 } }, "cn decrease,1", "Address=0103 Start=09 Current=07\n1 cheats found\n" },
		{ {}, "cnf equal,7", "Address=0103 Start=09 Current=07\n1 cheats found\n" },
		{ {}, "cn sideways", "Invalid condition type\n" },
		{ {}, "cu", "0 cheat reactivated\n" },
		{ {}, "cheatundo", "1 cheat reactivated\n" },
		{ {}, "cheatundo", "22 cheat reactivated\n" },
		{ {}, "cheatundo", "Maximum undo reached\n" },
		{ {}, "cheatinit x", "Invalid sign: expected s or u\n" },
	};
	for (const auto &step : steps)
	{
		for (const auto &p : step.pokes)
			poke(p.first, p.second);
		EXPECT_EQ(run(step.line), step.printed) << step.line;
	}
	// The last step was a refused cheatinit, so the table still has its 16 + 8 entries.
	EXPECT_EQ(debug_cheat_search(machine)->length, 24u);
}

TEST_F(debugcheat_test, CommandsKeepTheWholeCpuTag)
{
	start_console();
	// The CPU can be named by its tag or by its index, and either way the search must hold the
	// complete tag. The comparison is of whole strings, so a shortened copy would fail.
	const std::string tag = dynstr_text(&cpu->tag);
	EXPECT_EQ(run("cheatinit ub,100,10," + tag), "16 cheat initialized\n");
	EXPECT_EQ(debug_cheat_search(machine)->cpu, tag);
	// Numbers in commands are hexadecimal: 10 is 16 bytes, which makes 8 words.
	EXPECT_EQ(run("cheatinit sw,100,10,0"), "8 cheat initialized\n");
	EXPECT_EQ(debug_cheat_search(machine)->cpu, tag);
	EXPECT_EQ(run("cheatnext all"), "8 cheats found\n");
	// This machine has one CPU, index 0, so index 1 is the first one refused.
	EXPECT_EQ(run("cheatinit ub,100,10,1"), "Invalid CPU index 1\n");
}

} // namespace
