// Device configurations, running devices and the start passes.
#include "emu/devintrf.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/* ----- get-info answers ----- */

// Answers nothing but its state size.
void silent_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// The other queries leave info untouched, so a test sees the defaults set up by the caller.
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 8;
}

// A CPU-like chip that describes two spaces and names itself both ways.
void chip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Only the addresses matter, as non-null answers for the pointer queries. They are static so
	// that the pointers stay valid after the function returns.
	static const int rom = 0, mconfig = 0, internal1 = 0, default3 = 0;
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:     info->i = 16; break;
		case DEVICE_INFO_CLASS:           info->i = DEVICE_CLASS_CPU; break;
		case DEVICE_INFO_ENDIANNESS:      info->i = ENDIANNESS_BIG; break;
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = 0x110; break;   // low 8 bits: 16
		case DEVICE_INFO_DATABUS_WIDTH_1: info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = 24; break;
		// A negative shift checks that the accessor keeps the sign.
		case DEVICE_INFO_ADDRBUS_SHIFT_0: info->i = -1; break;
		case DEVICE_INFO_ADDRBUS_SHIFT_1: info->i = 3; break;
		case DEVICE_INFO_ROM_REGION:      info->p = const_cast<int *>(&rom); break;
		case DEVICE_INFO_MACHINE_CONFIG:  info->p = nullptr; (void)mconfig; break;
		case DEVICE_INFO_INTERNAL_MAP_1:  info->p = const_cast<int *>(&internal1); break;
		case DEVICE_INFO_DEFAULT_MAP_3:   info->p = const_cast<int *>(&default3); break;
		case DEVICE_INFO_NAME:            std::strcpy(info->s, "Test CPU"); break;
		// A string answer may be copied into the buffer that info->s points to, as the name is, or
		// may replace the pointer, as here. Callers have to read the result through the returned
		// pointer.
		case DEVICE_INFO_FAMILY:          info->s = const_cast<char *>("Test family"); break;
		case DEVICE_INFO_VERSION:         std::strcpy(info->s, "2.5"); break;
	}
}

TEST(DeviceConfig, AccessorsAndDefaults)
{
	device_config chip(nullptr, chip_get_info, "maincpu", 1000);
	// The class is stored when the configuration is built, by asking the get-info function, so it
	// can be read as a plain field.
	EXPECT_EQ(chip.devclass, uint32_t(DEVICE_CLASS_CPU));
	EXPECT_EQ(chip.endianness(), uint32_t(ENDIANNESS_BIG));
	EXPECT_EQ(chip.data_width(0), 16);
	EXPECT_EQ(chip.data_width(1), 8);
	// Space 2 is not described by chip_get_info, so its width reads as 0 instead of failing.
	EXPECT_EQ(chip.data_width(2), 0);
	EXPECT_EQ(chip.address_width(0), 24);
	EXPECT_EQ(chip.address_shift(0), -1);
	EXPECT_EQ(chip.address_shift(1), 3);
	EXPECT_NE(chip.rom_entries(), nullptr);
	EXPECT_EQ(chip.machine_config_tokens(), nullptr);
	EXPECT_NE(chip.internal_address_map(1), nullptr);
	EXPECT_EQ(chip.internal_address_map(0), nullptr);
	EXPECT_NE(chip.default_address_map(3), nullptr);
	EXPECT_STREQ(chip.name(), "Test CPU");
	EXPECT_STREQ(chip.family(), "Test family");
	EXPECT_STREQ(chip.version(), "2.5");
	// Neither get-info function answers this query, so both configurations give the same default
	// text.
	EXPECT_STREQ(chip.source_file(), "src/emu/devintrf");
	EXPECT_EQ(chip.inline_config, nullptr);

	device_config silent(nullptr, silent_get_info, "silent", 0);
	EXPECT_EQ(silent.devclass, 0u);
	EXPECT_EQ(silent.endianness(), 0u);
	EXPECT_EQ(silent.address_shift(2), 0);
	EXPECT_STREQ(silent.name(), "Custom");
	EXPECT_STREQ(silent.family(), "Custom");
	EXPECT_STREQ(silent.version(), "1.0");
	EXPECT_STREQ(silent.source_file(), "src/emu/devintrf");
	EXPECT_STRNE(silent.credits(), "");
	// device-specific strings have no default
	EXPECT_STREQ(device_config_get_info_string(&silent, DEVICE_INFO_DEVICE_SPECIFIC_STR), "");
	// An unanswered function query gives null, which is how a device says that it has no such
	// routine.
	EXPECT_EQ(device_config_get_info_fct(&silent, DEVICE_INFO_START), nullptr);
}

// String answers are written to 16 buffers used in turn. A returned pointer therefore keeps its
// text for 15 further string queries, and the next one overwrites it. Copy the text if it must
// last longer.
TEST(DeviceConfig, SeventeenthStringReusesTheFirstBuffer)
{
	device_config chip(nullptr, chip_get_info, "maincpu", 0);
	const char *first = device_config_get_info_string(&chip, DEVICE_INFO_NAME);
	// These 15 calls use up the remaining buffers, so the first text must still be intact
	// afterwards.
	for (int i = 0; i < 15; i++)
		EXPECT_STREQ(device_config_get_info_string(&chip, DEVICE_INFO_NAME), "Test CPU");
	EXPECT_STREQ(first, "Test CPU");
	device_config_get_info_string(&chip, DEVICE_INFO_VERSION);
	// The version query was the seventeenth call and landed in the first buffer, so the old name
	// pointer now reads "2.5".
	EXPECT_STREQ(first, "2.5");
}

// A sibling tag puts the owner's tag in front, a child tag the device's own. With no device, or
// with no owner in the sibling case, the name is used as it stands. Each build replaces the
// previous text in the same string.
TEST(DeviceConfig, SiblingAndChildTags)
{
	device_config board(nullptr, silent_get_info, "board", 0);
	device_config chip(&board, silent_get_info, "board:chip", 0);
	dynstr str;
	dynstr_init(&str);
	EXPECT_STREQ(dynstr_text(device_config_build_sibling_tag(&chip, &str, "pia")), "board:pia");
	EXPECT_STREQ(dynstr_text(device_config_build_sibling_tag(&board, &str, "pia")), "pia");
	EXPECT_STREQ(dynstr_text(device_config_build_sibling_tag(nullptr, &str, "pia")), "pia");
	EXPECT_STREQ(dynstr_text(device_config_build_child_tag(&chip, &str, "irq")), "board:chip:irq");
	EXPECT_STREQ(dynstr_text(device_config_build_child_tag(nullptr, &str, "irq")), "irq");
	dynstr_destroy(&str);
}

/* ----- tagged lists ----- */

struct item
{
	explicit item(int id) : id(id) {}
	// The list links its objects through this member, so an element type has to provide it.
	item *next = nullptr;
	int id;
};

std::vector<int> ids(const tagged_list<item> &list)
{
	std::vector<int> out;
	for (item *cur = list.head; cur != nullptr; cur = cur->next)
		out.push_back(cur->id);
	return out;
}

TEST(TaggedListOps, AppendFindRemove)
{
	tagged_list<item> list;
	item *objs[4];
	const char *tags[4] = { "one", "two", "three", "four" };
	// Appending returns the object that was passed in, which lets the allocation and the stored
	// pointer share one statement.
	for (int i = 0; i < 4; i++)
		objs[i] = tagged_list_append(list, tags[i], resource_pool_alloc<item>(&global_resource_pool, __FILE__, __LINE__, i));
	EXPECT_EQ(tagged_list_find(list, "three"), objs[2]);
	EXPECT_EQ(tagged_list_find(list, "five"), nullptr);

	tagged_list_remove(list, objs[1]);   // middle
	tagged_list_remove(list, objs[3]);   // last: the tail moves back
	// Removing an item also frees it, so objs[1] and objs[3] are dangling from here on and serve
	// only as addresses to search for.
	EXPECT_EQ(resource_pool_find(&global_resource_pool, objs[3]), nullptr);
	EXPECT_EQ(tagged_list_find(list, "four"), nullptr);
	// This append shows that the tail was moved back. If it still pointed at the removed item, the
	// new one would be linked to freed memory and be missing from the list.
	tagged_list_append(list, "five", resource_pool_alloc<item>(&global_resource_pool, __FILE__, __LINE__, 5));
	EXPECT_EQ(ids(list), (std::vector<int>{ 0, 2, 5 }));

	// The pool gives out the object before the list rejects its tag. A failed append does not take
	// ownership, so the test has to free it itself.
	item *dup = resource_pool_alloc<item>(&global_resource_pool, __FILE__, __LINE__, 9);
	try
	{
		tagged_list_append(list, "one", dup);
		ADD_FAILURE() << "duplicate accepted";
	}
	catch (emu_fatalerror &err)
	{
		EXPECT_STREQ(err.text(), "Error adding object named 'one'");
	}
	global_pool_free_object(dup);
	// The failed append must leave the list as it was, with no half-linked item at the end.
	EXPECT_EQ(ids(list), (std::vector<int>{ 0, 2, 5 }));
}

/* ----- running devices ----- */

// Records which device started, reset and stopped, and lets a start routine
// wait for another device.
std::vector<std::string> events;
// Read by dev_start. A test fills it before starting the devices, and the fixture clears it
// between tests.
std::vector<std::pair<std::string, std::string>> waits;   // (device, the device it needs)

void log_event(const char *what, running_device *device)
{
	events.push_back(std::string(what) + " " + dynstr_text(&device->tag));
}

// Throws while a needed device is absent or not yet started, which tells the start pass to try
// this one again later. The event is logged only after the checks, so "start" entries show
// successful starts, not attempts.
void dev_start(running_device *device)
{
	for (const auto &w : waits)
		if (w.first == dynstr_text(&device->tag))
		{
			running_device *other = machine_find_device(device->machine, w.second.c_str());
			if (other == nullptr || !other->started)
				throw device_missing_dependencies();
		}
	log_event("start", device);
}

void dev_reset(running_device *device) { log_event("reset", device); }
void dev_stop(running_device *device) { log_event("stop", device); }

// Answers from the running device rather than from its configuration, so a changed clock is
// visible here. Other states are left unanswered and give the default.
void dev_runtime(running_device *device, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_DEVICE_SPECIFIC)
		info->i = device->clock;
	else if (state == DEVICE_INFO_DEVICE_SPECIFIC_STR)
		std::strcpy(info->s, "live");
}

void dev_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The zeros array in the import test has this size, so it must grow if a device here asks
		// for more.
		case DEVICE_INFO_TOKEN_BYTES:  info->i = 24; break;
		case DEVICE_INFO_START:        info->f = reinterpret_cast<genf>(dev_start); break;
		case DEVICE_INFO_RESET:        info->f = reinterpret_cast<genf>(dev_reset); break;
		case DEVICE_INFO_STOP:         info->f = reinterpret_cast<genf>(dev_stop); break;
		case DEVICE_INFO_RUNTIME_INFO: info->f = reinterpret_cast<genf>(dev_runtime); break;
		case DEVICE_INFO_NAME:         std::strcpy(info->s, "Test device"); break;
	}
}

// No reset or stop routine.
void quiet_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// With no reset or stop routine, such a device starts normally but is absent from the later
	// reset and stop events.
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_START)
		info->f = reinterpret_cast<genf>(dev_start);
}

// Gives a start routine but no token length, so the length stays 0 and building the machine fails.
void zero_token_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_START)
		info->f = reinterpret_cast<genf>(dev_start);
}

// The clock is a fraction of the owner's: under a 4000000 Hz owner, 1/4 gives 1000000.
MCONFIG_START(board_config)
	MCONFIG_DEVICE_ADD("irq", dev_get_info, DERIVED_CLOCK(1, 4))
MCONFIG_END

void board_get_info(const device_config *config, uint32_t state, deviceinfo *info)
{
	// Answers this one query itself and forwards the rest, so the board behaves like a test device
	// that also brings a child.
	if (state == DEVICE_INFO_MACHINE_CONFIG)
		info->p = const_cast<machine_config_token *>(board_config);
	else
		dev_get_info(config, state, info);
}

// The tests depend on this order, and on "maincpu" bringing the sixth device, "maincpu:irq".
MCONFIG_START(five_config)
	MCONFIG_DEVICE_ADD("a1", dev_get_info, 100)
	MCONFIG_DEVICE_ADD("b2", dev_get_info, 200)
	MCONFIG_DEVICE_ADD("maincpu", board_get_info, 4000000)
	MCONFIG_DEVICE_ADD("c3", quiet_get_info, 0)
	MCONFIG_DEVICE_ADD("d4", dev_get_info, 0)
MCONFIG_END

MCONFIG_START(zero_config)
	MCONFIG_DEVICE_ADD("ok", dev_get_info, 0)
	MCONFIG_DEVICE_ADD("broken", zero_token_get_info, 0)
MCONFIG_END

game_driver make_driver(const machine_config_token *tokens)
{
	// The machine is given the driver's address, so the tests keep the result in a local declared
	// before the machine, which then outlives it.
	return game_driver{ __FILE__, "0", "devtest", "Device test", "2024", "Test", tokens, nullptr, nullptr, nullptr, nullptr, 0 };
}

struct DeviceList : ::testing::Test
{
	// Both lists are globals shared by the start routines, so leftovers from one test would change
	// the start order or the events of the next.
	void SetUp() override
	{
		events.clear();
		waits.clear();
	}

	// Starts the devices of a machine in its init phase.
	static void start(running_machine &machine)
	{
		machine.voxa_data->phase = MACHINE_PHASE_INIT;
		device_list_start(&machine.devicelist);
	}

	// Returns the text of the fatal error, or "(started)" if there was none, so a test can compare
	// both outcomes as strings.
	static std::string start_error(running_machine &machine)
	{
		try
		{
			start(machine);
		}
		catch (emu_fatalerror &err)
		{
			return err.text();
		}
		return "(started)";
	}
};

TEST_F(DeviceList, ImportBuildsRunningDevicesInConfigOrder)
{
	const game_driver driver = make_driver(five_config);
	running_machine machine(&driver);
	std::vector<std::string> tags;
	for (running_device *device = machine.devicelist.head; device != nullptr; device = device->next)
	{
		tags.push_back(dynstr_text(&device->tag));
		EXPECT_EQ(device->machine, &machine);
		EXPECT_FALSE(device->started);
		ASSERT_NE(device->token, nullptr);
		EXPECT_NE(resource_pool_find(&machine, device->token), nullptr);
		const uint8_t zeros[24] = {};
		// Tokens are allocated when the machine is built, before a device starts, and must be
		// zero-filled up to their own length: 24 bytes, or 4 for "c3".
		EXPECT_EQ(std::memcmp(device->token, zeros, device->tokenbytes), 0);
	}
	// The child comes after the top-level devices, not right behind its owner "maincpu".
	EXPECT_EQ(tags, (std::vector<std::string>{ "a1", "b2", "maincpu", "c3", "d4", "maincpu:irq" }));
	EXPECT_EQ(machine.devicelist.machine, &machine);

	running_device *cpu = machine_find_device(&machine, "maincpu");
	running_device *irq = device_find_subdevice(cpu, "irq");
	ASSERT_NE(irq, nullptr);
	EXPECT_STREQ(dynstr_text(&irq->tag), "maincpu:irq");
	EXPECT_EQ(irq->owner, cpu);
	EXPECT_EQ(irq->clock, 1000000u);
	EXPECT_EQ(cpu->owner, nullptr);
	EXPECT_EQ(device_find_subdevice(nullptr, "irq"), nullptr);
	EXPECT_EQ(device_find_subdevice(cpu, "fiq"), nullptr);
	EXPECT_EQ(machine_find_device(&machine, "absent"), nullptr);
	// "a" is the beginning of "a1" but must not match, as a lookup needs the whole tag.
	EXPECT_EQ(machine_find_device(&machine, "a"), nullptr);
	// Devices are matched by their get-info function: a1, b2, d4 and the child make four. The
	// board is not counted, although its function forwards to dev_get_info.
	EXPECT_EQ(tagged_device_list_count(machine.devicelist, dev_get_info), 4);
	EXPECT_EQ(tagged_device_list_first(machine.devicelist, quiet_get_info), machine_find_device(&machine, "c3"));
	// The search starts after b2 and passes over maincpu and c3, which have other functions.
	EXPECT_EQ(tagged_device_list_next(machine_find_device(&machine, "b2"), dev_get_info), machine_find_device(&machine, "d4"));
	EXPECT_EQ(tagged_device_list_count(machine.config->devicelist, board_get_info), 1);

	EXPECT_STREQ(running_device_name(cpu), "Test device");
	// Changes the running device alone. The configuration keeps the original clock, as the check
	// on baseconfig shows.
	device_change_clock(cpu, 8000000);
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_DEVICE_SPECIFIC), 8000000);
	EXPECT_EQ(cpu->baseconfig->clock, 4000000u);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_DEVICE_SPECIFIC_STR), "live");
	EXPECT_EQ(device_get_info_ptr(cpu, DEVICE_INFO_DEVICE_SPECIFIC_PTR), nullptr);
	// Only the address is used, to see that the pointer is stored in slot 2.
	int spaceobj;
	running_device_set_address_space(cpu, 2, &spaceobj);
	EXPECT_EQ(cpu->space[2], &spaceobj);
}

TEST_F(DeviceList, StartsInPassesAndRegistersResetAndStop)
{
	waits = { { "a1", "c3" } };   // a1 needs c3, later in the list
	const game_driver driver = make_driver(five_config);
	running_machine machine(&driver);
	// The region has the same tag as the device and must exist before the start, which is when it
	// is attached. a1 has no such region and keeps a null pointer.
	ASSERT_NE(memory_region_alloc(&machine, "b2", 16, 0), nullptr);
	start(machine);
	// In the first pass a1 gives up because c3 has not started, while the other five start in list
	// order. The second pass then starts a1, so it comes last.
	EXPECT_EQ(events, (std::vector<std::string>{ "start b2", "start maincpu", "start c3", "start d4", "start maincpu:irq",
	                                             "start a1" }));
	for (running_device *device = machine.devicelist.head; device != nullptr; device = device->next)
		EXPECT_TRUE(device->started);
	EXPECT_NE(machine_find_device(&machine, "b2")->region, nullptr);
	EXPECT_EQ(machine_find_device(&machine, "a1")->region, nullptr);

	// the reset and exit callbacks were registered with the machine
	ASSERT_NE(machine.voxa_data->reset_callback_list, nullptr);
	EXPECT_EQ(machine.voxa_data->reset_callback_list->func.cb, &device_list_reset_callback);
	ASSERT_NE(machine.voxa_data->exit_callback_list, nullptr);
	EXPECT_EQ(machine.voxa_data->exit_callback_list->func.cb, &device_list_stop_callback);

	// Drops the start events so that the comparison below covers the reset and stop calls alone.
	events.clear();
	device_list_reset_callback(&machine);
	device_list_stop_callback(&machine);
	// Reset and stop follow the list order, not the start order: a1 comes first although it
	// started last.
	EXPECT_EQ(events, (std::vector<std::string>{ "reset a1", "reset b2", "reset maincpu", "reset d4", "reset maincpu:irq",
	                                             "stop a1", "stop b2", "stop maincpu", "stop d4", "stop maincpu:irq" }));
}

TEST_F(DeviceList, CircularDependencyIsFatal)
{
	// The two devices wait for each other. The first pass starts the other four, the next one
	// makes no progress, and that ends in the error with 2 of 6 left over.
	waits = { { "b2", "d4" }, { "d4", "b2" } };
	const game_driver driver = make_driver(five_config);
	running_machine machine(&driver);
	EXPECT_EQ(start_error(machine), "Circular dependency in device startup; unable to start 2/6 devices\n");
	EXPECT_EQ(events, (std::vector<std::string>{ "start a1", "start maincpu", "start c3", "start maincpu:irq" }));
}

TEST_F(DeviceList, AZeroTokenLengthIsFatal)
{
	const game_driver driver = make_driver(zero_config);
	try
	{
		// The error comes from building the machine, before a start is tried, so the constructor
		// has to be inside the try block.
		running_machine machine(&driver);
		ADD_FAILURE() << "machine built";
	}
	catch (emu_fatalerror &err)
	{
		EXPECT_STREQ(err.text(), "Device broken specifies a 0 token length!\n");
	}
}

} // anonymous namespace
