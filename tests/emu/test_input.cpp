// The input-device registry: classes, item ids and registration rules.
#include "emu/input.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

MCONFIG_START(registry_config)
MCONFIG_END

const game_driver driver_registry = { __FILE__, "0", "inreg", "Input registry", "2024", "Test", registry_config, nullptr, nullptr, nullptr, nullptr, 0 };

const option_entry registry_options[] = {
	{ "mouse", "0", OPTION_BOOLEAN, "" },
	{ "lightgun", "1", OPTION_BOOLEAN, "" },
	{ "joystick", "0", OPTION_BOOLEAN, "" },
	{ "multikeyboard", "1", OPTION_BOOLEAN, "" },
	{ "multimouse", "0", OPTION_BOOLEAN, "" },
	{ "verbose", "1", OPTION_BOOLEAN, "" },
	{ nullptr }
};

int32_t fixed_state(void *, void *item) { return int32_t(reinterpret_cast<intptr_t>(item)); }

class input_registry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		tm = std::make_unique<test_machine>(&driver_registry);
		machine = *tm;
		input_init(machine);
	}
	void TearDown() override { tm.reset(); }

	scoped_options opts{ registry_options };
	channel_capture verbose{ OUTPUT_CHANNEL_VERBOSE };
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
};

TEST_F(input_registry, ClassFlagsComeFromTheOptions)
{
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_KEYBOARD), 1);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_MOUSE), 0);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_LIGHTGUN), 1);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_JOYSTICK), 0);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_KEYBOARD].multi, 1);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].multi, 1);
	input_device_class_enable(machine, DEVICE_CLASS_MOUSE, 1);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_MOUSE), 1);
}

TEST_F(input_registry, DevicesAreIndexedPerClassAndLogged)
{
	input_device *joy1 = input_device_add(machine, DEVICE_CLASS_JOYSTICK, "Pad A", nullptr);
	input_device *kbd = input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Keys", nullptr);
	input_device *joy2 = input_device_add(machine, DEVICE_CLASS_JOYSTICK, "Pad B", &verbose);
	EXPECT_EQ(joy1->devindex, 0);
	EXPECT_EQ(kbd->devindex, 0);
	EXPECT_EQ(joy2->devindex, 1);
	EXPECT_EQ(joy2->internal, &verbose);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].count, 2);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].list[0], joy1);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].list[1], joy2);
	EXPECT_EQ(verbose.text(), "Input: Adding Joy #1: Pad A\nInput: Adding Kbd #1: Keys\nInput: Adding Joy #2: Pad B\n");
}

TEST_F(input_registry, ItemClassesAndOtherIds)
{
	input_device *mouse = input_device_add(machine, DEVICE_CLASS_MOUSE, "Mouse", nullptr);
	input_device *joy = input_device_add(machine, DEVICE_CLASS_JOYSTICK, "Pad", nullptr);
	const struct { input_device *dev; input_item_id id; int itemclass; } cases[] = {
		{ joy, ITEM_ID_CANCEL, ITEM_CLASS_SWITCH },        { joy, ITEM_ID_XAXIS, ITEM_CLASS_ABSOLUTE },
		{ mouse, ITEM_ID_XAXIS, ITEM_CLASS_RELATIVE },     { joy, ITEM_ID_SLIDER2, ITEM_CLASS_ABSOLUTE },
		{ joy, ITEM_ID_BUTTON1, ITEM_CLASS_SWITCH },       { joy, ITEM_ID_ADD_SWITCH16, ITEM_CLASS_SWITCH },
		{ joy, ITEM_ID_ADD_ABSOLUTE1, ITEM_CLASS_ABSOLUTE }, { mouse, ITEM_ID_ADD_ABSOLUTE1, ITEM_CLASS_RELATIVE },
		{ joy, ITEM_ID_ADD_RELATIVE1, ITEM_CLASS_RELATIVE }, { mouse, ITEM_ID_BUTTON1, ITEM_CLASS_SWITCH },
	};
	for (const auto &c : cases)
	{
		input_device_item_add(c.dev, "item", nullptr, c.id, fixed_state);
		ASSERT_NE(c.dev->item[c.id], nullptr) << c.id;
		EXPECT_EQ(c.dev->item[c.id]->itemclass, c.itemclass) << c.id;
		EXPECT_EQ(c.dev->item[c.id]->itemid, c.id);
		EXPECT_STREQ(dynstr_text(&c.dev->item[c.id]->token), "");
	}

	// "other" ids take the lowest free id from 204 and a token made from the name
	input_device_item_add(joy, "Button 17", reinterpret_cast<void *>(intptr_t(5)), ITEM_ID_OTHER_SWITCH, fixed_state);
	input_device_item_add(joy, "hat_left x", nullptr, ITEM_ID_OTHER_SWITCH, fixed_state);
	input_device_item_add(joy, "Dial", nullptr, ITEM_ID_OTHER_AXIS_RELATIVE, fixed_state);
	input_device_item_add(mouse, "Tilt", nullptr, ITEM_ID_OTHER_AXIS_ABSOLUTE, fixed_state);
	ASSERT_NE(joy->item[204], nullptr);
	ASSERT_NE(joy->item[205], nullptr);
	ASSERT_NE(joy->item[206], nullptr);
	EXPECT_STREQ(dynstr_text(&joy->item[204]->token), "BUTTON17");
	EXPECT_STREQ(dynstr_text(&joy->item[205]->token), "HATLEFTX");
	EXPECT_EQ(joy->item[204]->itemclass, ITEM_CLASS_SWITCH);
	EXPECT_EQ(joy->item[206]->itemclass, ITEM_CLASS_RELATIVE);
	EXPECT_EQ(mouse->item[204]->itemclass, ITEM_CLASS_RELATIVE);
	EXPECT_EQ(joy->maxitem, 206);
	EXPECT_EQ(joy->item[204]->devclass, DEVICE_CLASS_JOYSTICK);
	EXPECT_EQ(joy->item[204]->getstate(joy->internal, joy->item[204]->internal), 5);
}

TEST_F(input_registry, RegistrationOnlyWhileInitialising)
{
	input_device *kbd = input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Keys", nullptr);
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	expect_fatal([&] { input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Late", nullptr); },
	             "Can only call input_device_add at init time!");
	expect_fatal([&] { input_device_item_add(kbd, "Late", nullptr, ITEM_ID_A, fixed_state); },
	             "Can only call input_device_item_add at init time!");
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_KEYBOARD].count, 1);
	EXPECT_EQ(kbd->item[ITEM_ID_A], nullptr);
}

} // namespace
