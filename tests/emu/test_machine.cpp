// Running machine services: callbacks, phases, regions, channels, log,
// popups, driver state and teardown.
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "osd/osdcore.h"

#include "testmachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An end token alone is a complete configuration: it names no devices and no driver data
// allocator, so DriverState finds driver_data null on a machine built from it.
const machine_config_token bare_config[] = {
	TOKEN_UINT32(MACHINE_TOKEN_END)
};

// Its three bytes are not a multiple of a word, so DriverState would notice if the pool recorded a
// rounded-up size instead of sizeof.
struct small_state
{
	DRIVER_STATE_ALLOC(small_state)
	uint8_t bytes[3];
};

// 400,000 bytes of plain words without a constructor of its own, so any zeroes found in it come
// from the allocation.
struct large_state
{
	DRIVER_STATE_ALLOC(large_state)
	uint32_t words[100000];
};

// The constructor throws, so the exception starts inside the driver data allocation while the
// machine itself is still under construction.
struct failing_state
{
	DRIVER_STATE_ALLOC(failing_state)
	failing_state() { throw std::runtime_error("state"); }
	int x;
};

// clang-format off
const machine_config_token small_config[] = {
	MCONFIG_DRIVER_DATA(small_state::alloc)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on

// clang-format off
const machine_config_token large_config[] = {
	MCONFIG_DRIVER_DATA(large_state::alloc)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on

// clang-format off
const machine_config_token failing_config[] = {
	MCONFIG_DRIVER_DATA(failing_state::alloc)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on

game_driver make_driver(const char *name, const machine_config_token *config)
{
	return game_driver{ __FILE__, "0", name, "Test", "2024", "Test", config, nullptr, nullptr, nullptr, nullptr, 0 };
}

const game_driver bare_driver = make_driver("bare", bare_config);

// Owns at most one machine at a time. Tests call make() themselves, so code that has to run
// without a machine can come first, as the first logerror in LogerrorAndPopups does.
struct machine_fixture : ::testing::Test
{
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;

	void make(const game_driver *driver = &bare_driver)
	{
		// The old machine has to go first: assigning to tm alone would construct the new machine
		// while the old one still existed.
		free_machine();
		tm = std::make_unique<test_machine>(driver);
		machine = *tm;
	}
	void free_machine()
	{
		tm.reset();
		machine = nullptr;
	}
	void TearDown() override
	{
		free_machine();
		// Runs after every test of the fixture, so a machine that leaves the global pointer set
		// when it dies, or when its construction fails, is caught here.
		EXPECT_EQ(global_machine, nullptr);
	}
};

std::vector<std::string> events;
void cb_a(running_machine *) { events.push_back("a"); }
void cb_b(running_machine *) { events.push_back("b"); }
void cb_c(running_machine *) { events.push_back("c"); }
void pause_cb(running_machine *, int paused) { events.push_back(paused ? "pause" : "resume"); }
void log_cb(running_machine *, const char *text) { events.push_back(text); }

// Frame and reset callbacks run in the order they were added, exit callbacks in reverse, so that
// what was set up last is shut down first. The reset and exit lists are walked by hand, because
// running them through the machine would need a real reset or exit.
TEST_F(machine_fixture, CallbackOrderAndPhaseRule)
{
	make();
	events.clear();
	for (machine_callback_func f : { cb_a, cb_b, cb_c })
	{
		add_exit_callback(machine, f);
		add_reset_callback(machine, f);
		add_frame_callback(machine, f);
	}
	add_pause_callback(machine, pause_cb);

	machine_call_frame_callbacks(machine);
	for (callback_item *cb = machine->voxa_data->reset_callback_list; cb != nullptr; cb = cb->next)
		cb->func.cb(machine);
	for (callback_item *cb = machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
		cb->func.cb(machine);
	EXPECT_EQ(events, (std::vector<std::string>{ "a", "b", "c", "a", "b", "c", "c", "b", "a" }));

	// Outside the init phase every adder is fatal with its own text.
	// clang-format off
	struct { const char *name; void (*add)(running_machine *); } adders[] = {
		{ "add_frame_callback", [](running_machine *m) { add_frame_callback(m, cb_a); } },
		{ "add_reset_callback", [](running_machine *m) { add_reset_callback(m, cb_a); } },
		{ "add_pause_callback", [](running_machine *m) { add_pause_callback(m, pause_cb); } },
		{ "add_exit_callback", [](running_machine *m) { add_exit_callback(m, cb_a); } },
		{ "add_logerror_callback", [](running_machine *m) { add_logerror_callback(m, log_cb); } },
	};
	// clang-format on
	for (int phase : { MACHINE_PHASE_PREINIT, MACHINE_PHASE_RESET, MACHINE_PHASE_RUNNING, MACHINE_PHASE_EXIT })
	{
		// The phase is written directly, without running the machine. MACHINE_PHASE_INIT is absent
		// from the list because it is the one phase in which the adders work, as the calls above
		// show.
		machine->voxa_data->phase = phase;
		for (const auto &adder : adders)
		{
			try
			{
				adder.add(machine);
				// ADD_FAILURE records the failure without throwing, so the remaining adders and
				// phases are still tried.
				ADD_FAILURE() << adder.name << " accepted in phase " << phase;
			}
			catch (emu_fatalerror &err)
			{
				const std::string expect = std::string("Fatal error: Can only call ") + adder.name + " at init time! (src/emu/machine:";
				// Only the start of the message is compared, so whatever follows the colon may
				// change without breaking the test.
				EXPECT_EQ(std::string(err.text()).substr(0, expect.size()), expect);
			}
		}
	}
}

// The pause callback fires only when the flag changes: of the four machine_set_pause calls below,
// the first and third repeat the current state, leaving one "pause" and one "resume".
TEST_F(machine_fixture, PauseAndPhases)
{
	make();
	events.clear();
	add_pause_callback(machine, pause_cb);

	// Paused in every phase but running, whatever the flag says.
	for (int phase : { MACHINE_PHASE_INIT, MACHINE_PHASE_RESET, MACHINE_PHASE_EXIT })
	{
		machine->voxa_data->phase = phase;
		EXPECT_TRUE(machine_is_paused(machine));
	}
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	EXPECT_FALSE(machine_is_paused(machine));

	machine_set_pause(machine, 0);   // unchanged: no callback
	machine_set_pause(machine, 1);
	machine_set_pause(machine, 1);
	EXPECT_TRUE(machine_is_paused(machine));
	machine_set_pause(machine, 0);
	EXPECT_EQ(events, (std::vector<std::string>{ "pause", "resume" }));

	EXPECT_TRUE(machine_is_valid(machine));
	EXPECT_FALSE(machine_is_valid(nullptr));
	// The address of a live object that is not a machine: being non-null is not enough to be
	// valid.
	EXPECT_FALSE(machine_is_valid(&events));
	EXPECT_FALSE(machine_scheduled_event_pending(machine));
	machine->voxa_data->hard_reset_pending = 1;
	EXPECT_TRUE(machine_scheduled_event_pending(machine));
}

// A linear congruential step whose result is returned with its 16-bit halves swapped: the new seed
// 0x3af2574a comes back as 0x574a3af2. The second draw repeats the formula in uint32_t, where the
// product wraps at 32 bits.
TEST_F(machine_fixture, RandomGenerator)
{
	make();
	machine->voxa_data->rand_seed = 0x9d14abd7;
	EXPECT_EQ(random_next(machine), 0x574a3af2u);
	EXPECT_EQ(machine->voxa_data->rand_seed, 0x3af2574au);
	const uint32_t seed = machine->voxa_data->rand_seed * 1664525u + 1013904223u;
	EXPECT_EQ(random_next(machine), (seed >> 16) | (seed << 16));
}

TEST_F(machine_fixture, DateTime)
{
	make();
	machine->voxa_data->base_time = 86400 + 3600 + 61;   // 1970-01-02 01:01:01 UTC
	system_time t;
	machine_get_base_datetime(machine, &t);
	EXPECT_EQ(t.time, 86400 + 3600 + 61);
	EXPECT_EQ(t.utc_time.year, 1970);
	// Months and days of the year count from 0 while days of the month count from 1, so 2 January
	// is month 0, mday 2 and day 1.
	EXPECT_EQ(t.utc_time.month, 0);
	EXPECT_EQ(t.utc_time.mday, 2);
	EXPECT_EQ(t.utc_time.hour, 1);
	EXPECT_EQ(t.utc_time.minute, 1);
	EXPECT_EQ(t.utc_time.second, 1);
	EXPECT_EQ(t.utc_time.weekday, 5);   // a Friday
	EXPECT_EQ(t.utc_time.day, 1);
	machine_get_current_datetime(machine, &t);
	EXPECT_EQ(t.time, 86400 + 3600 + 61);   // no emulated time has passed
}

// Regions form a list in allocation order, looked up by name. Iteration starts with a null name
// and passes each returned name back in; a region of size 0, such as "gfx1", is still listed.
TEST_F(machine_fixture, Regions)
{
	make();
	EXPECT_EQ(memory_region_next(machine, nullptr), nullptr);

	region_info *a = memory_region_alloc(machine, "maincpu", 16, 0x20);
	memory_region_alloc(machine, "gfx1", 0, 0);
	memory_region_alloc(machine, "user1", 100, 1);
	EXPECT_EQ(memory_region_base(machine, "maincpu"), a->base);
	EXPECT_TRUE(resource_pool_contains(machine, a->base, a->base + 16));
	EXPECT_EQ(memory_region_size(machine, "user1"), 100u);
	EXPECT_EQ(memory_region_flags(machine, "maincpu"), 0x20u);

	try
	{
		memory_region_alloc(machine, "gfx1", 4, 0);
		ADD_FAILURE() << "duplicate accepted";
	}
	catch (emu_fatalerror &err)
	{
		EXPECT_STREQ(err.text(), "memory_region_alloc called with duplicate region name \"gfx1\"\n");
	}

	std::vector<std::string> names;
	for (const char *n = memory_region_next(machine, nullptr); n != nullptr; n = memory_region_next(machine, n))
		names.push_back(n);
	EXPECT_EQ(names, (std::vector<std::string>{ "maincpu", "gfx1", "user1" }));

	memory_region_release(machine, "user1");   // the tail
	// Releasing an unknown name does nothing, and the lookups below answer a missing region with
	// null or 0 instead of a fatal error.
	memory_region_release(machine, "nosuch");
	EXPECT_EQ(memory_region_base(machine, "user1"), nullptr);
	EXPECT_EQ(memory_region_size(machine, "user1"), 0u);
	EXPECT_EQ(memory_region_flags(machine, "user1"), 0u);
	EXPECT_EQ(memory_region_next(machine, "gfx1"), nullptr);
	EXPECT_EQ(memory_region_next(machine, "nosuch"), nullptr);
	// If releasing the tail had left the list's end pointing at the freed region, this append
	// would be lost or write to freed memory; finding "user2" after "gfx1" shows the end moved
	// back.
	memory_region_alloc(machine, "user2", 8, 0);   // appended after the released tail
	EXPECT_STREQ(memory_region_next(machine, "gfx1"), "user2");
}

std::string captured;
// The parameter is the channel's tag, written before each text, so one string shows both which
// channel a message took and the order. Text beyond 255 characters would be cut by vsnprintf.
void capture_writer(void *param, const char *format, va_list args)
{
	char buf[256];
	vsnprintf(buf, sizeof(buf), format, args);
	captured += static_cast<const char *>(param);
	captured += buf;
}

TEST(Channels, WritersAndVerbose)
{
	// The channels outlive the test, so the previous writers and their parameters are kept here
	// and put back at the end; otherwise later tests would go on writing into captured.
	output_callback prev[OUTPUT_CHANNEL_COUNT];
	void *prevparam[OUTPUT_CHANNEL_COUNT];
	const char *tags[] = { "E:", "W:", "I:", "D:", "V:" };
	for (int ch = 0; ch < OUTPUT_CHANNEL_COUNT; ch++)
		machine_set_output_channel(output_channel(ch), capture_writer, const_cast<char *>(tags[ch]), &prev[ch], &prevparam[ch]);

	captured.clear();
	channel_printf_error("%d", 1);
	channel_printf_warning("%d", 2);
	channel_printf_info("%d", 3);
	channel_printf_debug("%d", 4);
	channel_printf_verbose("%d", 5);   // no option set: nothing
	EXPECT_EQ(captured, "E:1W:2I:3D:4");

	// The file layer's warnings take the warning channel.
	captured.clear();
	// The byte 0xff can never occur in UTF-8, so the name is refused whatever the file system
	// holds. The warning prints it as an escape.
	EXPECT_EQ(osd_dir_open("bad\xff"), nullptr);
	EXPECT_EQ(captured, "W:Warning: the file name \"bad\\xff\" is not valid UTF-8\n");

	for (int ch = 0; ch < OUTPUT_CHANNEL_COUNT; ch++)
		machine_set_output_channel(output_channel(ch), prev[ch], prevparam[ch], nullptr, nullptr);
}

TEST_F(machine_fixture, LogerrorAndPopups)
{
	logerror("no machine %d", 1);   // silent
	make();
	events.clear();
	logerror("no callbacks");
	// The same function is registered twice and is called twice: duplicates are not merged.
	add_logerror_callback(machine, log_cb);
	add_logerror_callback(machine, log_cb);
	logerror("x=%d\n", 7);
	EXPECT_EQ(events, (std::vector<std::string>{ "x=7\n", "x=7\n" }));

	// A text longer than the shared buffer is cut, terminator kept.
	events.clear();
	std::string big(70000, 'q');
	logerror("%s", big.c_str());
	ASSERT_EQ(events.size(), 2u);
	// 65,535 characters and the terminator make a buffer of 65,536 bytes.
	EXPECT_EQ(events[0].size(), 65535u);

	// The times fit 2 seconds plus one for every full 40 characters: 39 gives 2 + 0, 40 and 75
	// give 2 + 1, 80 gives 2 + 2. The pairs 39/40 and 75/80 straddle the steps.
	struct { size_t length; int seconds; } cases[] = { { 1, 2 }, { 39, 2 }, { 40, 3 }, { 75, 3 }, { 80, 4 } };
	for (const auto &c : cases)
	{
		popup_message("%s", std::string(c.length, 'p').c_str());
		EXPECT_EQ(ui_popup_seconds(), c.seconds) << c.length;
		EXPECT_EQ(std::strlen(ui_popup_text()), c.length);
	}
	// A null format takes the popup away: the text becomes a single space and the time 0.
	popup_message(nullptr);
	EXPECT_STREQ(ui_popup_text(), " ");
	EXPECT_EQ(ui_popup_seconds(), 0);
}

TEST_F(machine_fixture, DriverState)
{
	make();
	EXPECT_EQ(machine->driver_data, nullptr);

	const game_driver small = make_driver("small", small_config);
	make(&small);
	ASSERT_NE(machine->driver_data, nullptr);
	resource_pool_item *item = resource_pool_find(machine, machine->driver_data);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->size, sizeof(small_state));
	EXPECT_EQ(std::memcmp(machine->driver_data, "\0\0\0", 3), 0);
	free_machine();

	// Zero-filled even where the heap hands back used memory.
	void *dirty = tracked_malloc(sizeof(large_state), __FILE__, __LINE__);
	// The pattern makes stale contents visible: if the allocator reuses this block without
	// clearing it, words such as 0xa5a5a5a5 turn up in the sum of bits below.
	std::memset(dirty, 0xa5, sizeof(large_state));
	tracked_free(dirty, __FILE__, __LINE__);
	const game_driver large = make_driver("large", large_config);
	make(&large);
	const large_state *state = static_cast<const large_state *>(machine->driver_data);
	ASSERT_NE(state, nullptr);
	uint32_t any = 0;
	for (uint32_t w : state->words)
		any |= w;
	EXPECT_EQ(any, 0u);
	EXPECT_EQ(resource_pool_find(machine, machine->driver_data)->size, sizeof(large_state));
	// The drivers are locals that end with the test body, before TearDown, so the machine using
	// one is freed while it still exists.
	free_machine();

	// A constructor's exception leaves the construction; nothing is kept.
	const game_driver failing = make_driver("failing", failing_config);
	// The machine is allocated straight from the global pool, since the exception itself is what
	// matters here; TearDown then checks that no global machine remains.
	EXPECT_THROW(resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &failing), std::runtime_error);
}

std::vector<int> destroyed;
// Reports its id on destruction. The list lives outside the machine, so it can still be read once
// the pool is gone.
struct tracked_object
{
	explicit tracked_object(int id) : id(id) {}
	~tracked_object() { destroyed.push_back(id); }
	int id;
};

TEST_F(machine_fixture, TeardownFreesPoolNewestFirst)
{
	make();
	destroyed.clear();
	for (int id = 1; id <= 3; id++)
		resource_pool_alloc<tracked_object>(machine, __FILE__, __LINE__, id);
	// A region shares the pool with the objects; freeing it among them must not disturb their
	// order.
	memory_region_alloc(machine, "maincpu", 64, 0);
	free_machine();
	EXPECT_EQ(destroyed, (std::vector<int>{ 3, 2, 1 }));
}

} // namespace
