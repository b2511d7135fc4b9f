// The per-frame event list.
#include "testcpu.h"
#include "testmachine.h"

#include "drux/eventlst.h"

#include <gtest/gtest.h>

namespace {

MCONFIG_START(event_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 600000)
MCONFIG_END

TEST(EventList, RecordsUntilFullThenDrops)
{
	test_machine machine(event_config);
	// the size is in bytes: whole entries of 12 bytes
	static const struct { int size, capacity; } sizes[] = { { 30000, 2500 }, { 35, 2 }, { 11, 0 }, { -12, 0 } };
	for (const auto &c : sizes)
	{
		event_list_init(machine, c.size);
		EXPECT_EQ(event_list_get_capacity(), c.capacity) << c.size;
	}
	// the drivers ask for 30,000 bytes: 2,500 events, never more
	event_list_init(machine, 30000);
	event_list_set_base_cycles(1000);
	for (int i = 0; i < 2505; i++)
		event_list_record(machine, 1, i, 1000 + i);
	EXPECT_EQ(event_list_get_count(), 2500);
	const EVENT_LIST_ITEM *list = event_list_get_list();
	EXPECT_EQ(list[0].Event_Time, 0);        // the first event at the base time
	EXPECT_EQ(list[2499].Event_Data, 2499);
	EXPECT_EQ(list[2499].Event_Time, 2499);

	event_list_reset();
	EXPECT_EQ(event_list_get_count(), 0);
	event_list_add(7, 8, 9);
	EXPECT_EQ(list[0].Event_ID, 7);
	EXPECT_EQ(list[0].Event_Time, 9);
}

TEST(EventList, TimesBeforeTheFrameWrapByAFrame)
{
	test_machine machine(event_config);
	event_list_init(machine, 120);
	event_list_set_base_cycles(500);
	// 600,000 cycles a second, 1/60 s a frame without a screen
	event_list_record(machine, 0, 0, 500);   // at the base, first: 0
	event_list_record(machine, 0, 1, 500);   // at the base again: a frame later
	event_list_record(machine, 0, 2, 400);   // before it: a frame later
	const EVENT_LIST_ITEM *list = event_list_get_list();
	EXPECT_EQ(list[0].Event_Time, 0);
	EXPECT_EQ(list[1].Event_Time, 10000);
	EXPECT_EQ(list[2].Event_Time, 10000 - 100);

	// the buffer goes with the machine
	machine.exit();
	EXPECT_EQ(event_list_get_list(), nullptr);
	EXPECT_EQ(event_list_get_count(), 0);
	event_list_add(1, 1, 1);
	EXPECT_EQ(event_list_get_count(), 0);
}

} // namespace
