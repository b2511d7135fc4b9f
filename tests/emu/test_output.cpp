// Named outputs: creation, notification order, identifiers, composed names
// and the pause output.
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/output.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds nothing but the end marker, so the driver built on it adds no configuration entries of its
// own.
const machine_config_token bare_config[] = {
	TOKEN_UINT32(MACHINE_TOKEN_END)
};

const game_driver bare_driver = { __FILE__, "0", "bare", "Test", "2024", "Test", bare_config, nullptr, nullptr, nullptr, nullptr, 0 };

struct notice
{
	std::string who;
	std::string name;
	int32_t     value;
	bool operator==(const notice &other) const { return who == other.who && name == other.name && value == other.value; }
};
// Shared at file level because the notifier is a plain function that cannot see the fixture. Calls
// are kept in arrival order, so comparing the whole vector checks order as well as content.
std::vector<notice> notices;

// The param given at registration is a string label, which tells apart several registrations of
// this one function.
void record(const char *name, int32_t value, void *param)
{
	notices.push_back({ static_cast<const char *>(param), name, value });
}

struct output_fixture : ::testing::Test
{
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;

	// Clearing comes last, so a test begins with no notices from an earlier test or from the setup
	// itself.
	void start()
	{
		tm = std::make_unique<test_machine>(&bare_driver);
		machine = *tm;
		output_init(machine);
		notices.clear();
	}
	// The raw pointer is borrowed from tm, so it is nulled once the owner is gone.
	void stop()
	{
		tm.reset();
		machine = nullptr;
	}
	void SetUp() override { start(); }
	void TearDown() override { stop(); }
};

TEST_F(output_fixture, NewOutputCountsAsChangedAndUnchangedStoresAreSilent)
{
	output_add_notifier(nullptr, record, (void *)"global1");
	output_add_notifier(nullptr, record, (void *)"global2");

	// Zero is also what an unknown output reads as, yet this first store must notify: creation
	// itself counts as a change.
	output_store_value("lamp", 0);
	EXPECT_EQ(notices, (std::vector<notice>{ { "global1", "lamp", 0 }, { "global2", "lamp", 0 } }));

	notices.clear();
	output_store_value("lamp", 0);
	EXPECT_TRUE(notices.empty());

	// the output's own notifiers first, each list in the order added
	output_add_notifier("lamp", record, (void *)"own1");
	output_add_notifier("lamp", record, (void *)"own2");
	output_store_value("lamp", -7);
	EXPECT_EQ(notices, (std::vector<notice>{ { "own1", "lamp", -7 }, { "own2", "lamp", -7 },
	                                         { "global1", "lamp", -7 }, { "global2", "lamp", -7 } }));
	EXPECT_EQ(output_read_value("lamp"), -7);
}

TEST_F(output_fixture, NotifierOnUnknownOutputCreatesItSilently)
{
	output_add_notifier(nullptr, record, (void *)"global");
	// Registration creates the output with value 0, so the later store of 0 is no change, unlike a
	// first store to an unseen name.
	output_add_notifier("led", record, (void *)"own");
	EXPECT_TRUE(notices.empty());
	EXPECT_NE(output_name_to_id("led"), 0u);
	EXPECT_EQ(output_read_value("led"), 0);

	output_store_value("led", 0);
	EXPECT_TRUE(notices.empty());
	output_store_value("led", 1);
	EXPECT_EQ(notices, (std::vector<notice>{ { "own", "led", 1 }, { "global", "led", 1 } }));
}

TEST_F(output_fixture, ReadingUnknownOutputsCreatesNothing)
{
	EXPECT_EQ(output_read_value("nothing"), 0);
	EXPECT_EQ(output_read_indexed_value("nothing", 3), 0);
	// Identifier 0 means "no such output". The composed name "nothing3" is checked too, since the
	// indexed read could have created it.
	EXPECT_EQ(output_name_to_id("nothing"), 0u);
	EXPECT_EQ(output_name_to_id("nothing3"), 0u);
	EXPECT_EQ(output_id_to_name(0), nullptr);

	int calls = 0;
	output_notify_all([](const char *, int32_t, void *param) { ++*static_cast<int *>(param); }, &calls);
	EXPECT_EQ(calls, 0);
}

TEST_F(output_fixture, IdentifiersAreUniqueForTheProcess)
{
	output_store_value("first", 1);
	output_store_value("second", 1);
	const uint32_t first = output_name_to_id("first");
	const uint32_t second = output_name_to_id("second");
	// Only a lower bound is checked, because other tests in the same process may already have used
	// up identifiers.
	EXPECT_GE(first, 12345u);
	EXPECT_EQ(second, first + 1);
	EXPECT_STREQ(output_id_to_name(first), "first");
	EXPECT_STREQ(output_id_to_name(second), "second");
	// storing again keeps the identifier
	output_store_value("first", 2);
	EXPECT_EQ(output_name_to_id("first"), first);

	// the next machine starts with an empty table; numbering goes on
	stop();
	start();
	EXPECT_EQ(output_read_value("first"), 0);
	EXPECT_EQ(output_id_to_name(first), nullptr);
	output_store_value("first", 1);
	// If the first two identifiers were 12345 and 12346, the recreated "first" gets 12347, not its
	// old number.
	EXPECT_EQ(output_name_to_id("first"), second + 1);
}

TEST_F(output_fixture, IndexedNames)
{
	const std::string longbase(400, 'x');
	// Expected names show the composing limits: an index above four digits keeps its last four
	// (12345 gives 2345), a negative one keeps its sign, and a 400-character base is cut to 250
	// before the index is appended.
	const struct
	{
		const char *base;
		int         index;
		std::string name;
	// clang-format off
	} cases[] = {
		{ "digit", 0, "digit0" },
		{ "digit", 7, "digit7" },
		{ "digit", 12, "digit12" },
		{ "digit", 999, "digit999" },
		{ "digit", 1000, "digit1000" },
		{ "digit", 12345, "digit2345" },
		{ "digit", -3, "digit-3" },
		{ longbase.c_str(), 5, std::string(250, 'x') + "5" },
	};
	// clang-format on
	int32_t value = 100;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name.substr(0, 20));
		// A fresh value per case, 101 upwards, keeps a leftover from an earlier case from passing.
		// It is read back by literal name and by base plus index, which must agree.
		output_store_indexed_value(c.base, c.index, ++value);
		EXPECT_EQ(output_read_value(c.name.c_str()), value);
		EXPECT_EQ(output_read_indexed_value(c.base, c.index), value);
	}
}

TEST_F(output_fixture, NotifyAllReportsEachOutputOnceWithItsValue)
{
	std::map<std::string, int32_t> expected;
	for (int i = 0; i < 200; i++)
	{
		output_store_indexed_value("lamp", i, i * 3);
		expected["lamp" + std::to_string(i)] = i * 3;
	}
	std::map<std::string, int32_t> seen;
	int calls = 0;
	// Static, so the lambda can reach it without a capture; a capturing lambda would not convert
	// to a function pointer, and param already carries the counter.
	static std::map<std::string, int32_t> *target;
	target = &seen;
	output_notify_all([](const char *name, int32_t value, void *param) {
		(*target)[name] = value;
		++*static_cast<int *>(param);
	}, &calls);
	// The map alone would hide an output reported twice, since the second report overwrites the
	// first; the count exposes it.
	EXPECT_EQ(calls, 200);
	EXPECT_EQ(seen, expected);
}

TEST_F(output_fixture, PauseIsPublished)
{
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	machine_set_pause(machine, 1);
	EXPECT_EQ(output_read_value("pause"), 1);
	machine_set_pause(machine, 0);
	// An unknown output also reads 0, but the 1 seen above proves this one exists and was set
	// back.
	EXPECT_EQ(output_read_value("pause"), 0);
}

} // namespace
