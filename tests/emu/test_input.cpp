// Input devices and codes: registration, tokens and names, reading values,
// joystick maps, steadykey and polling.
#include "emu/input.h"

#include "emu/emucore.h"
#include "inputmachine.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using inputmachine::fake_value;

// Checks the input layer end to end, with fake_value objects standing behind the device items so
// that a test can move a control by writing a number. A test sets its options first, calls
// start(), which is where the input code takes them up, and then registers devices and items while
// the machine is still initialising. After that it changes the fake values and reads them back
// through input codes, as plain values, presses, tokens, names or polls. Several of the functions
// under test remember earlier calls, so the order of the expectations inside a test is part of
// what it checks.
class input_registry : public inputmachine::input_machine_test
{
};

/* ----- registration ----- */

TEST_F(input_registry, ClassFlagsComeFromTheOptions)
{
	// The mouse is left at its default on purpose: the zeros expected for it below show both the
	// disabled class and the unset multi flag, next to classes that were set by option.
	set_option("lightgun", "1");
	set_option("joystick", "0");
	set_option("multikeyboard", "1");
	start();
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_KEYBOARD), 1);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_MOUSE), 0);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_LIGHTGUN), 1);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_JOYSTICK), 0);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_KEYBOARD].multi, 1);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_MOUSE].multi, 0);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].multi, 1);
	// The class flag can also change after start(), so the options give just its initial state.
	input_device_class_enable(machine, DEVICE_CLASS_MOUSE, 1);
	EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_MOUSE), 1);
	// the defaults 0.1 and 0.95 of full deflection
	EXPECT_EQ(machine->input_data->joystick_deadzone, 6553);
	// Full deflection is 65536 and fractions are cut, not rounded: 0.1 gives 6553.6 and so 6553,
	// 0.95 gives 62259.2 and so 62259.
	EXPECT_EQ(machine->input_data->joystick_saturation, 62259);
}

TEST_F(input_registry, DevicesAreIndexedPerClassAndLogged)
{
	set_option("verbose", "1");
	start();
	input_device *joy1 = input_device_add(machine, DEVICE_CLASS_JOYSTICK, "Pad A", nullptr);
	input_device *kbd = input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Keys", nullptr);
	// The address of the log string serves here as an arbitrary internal pointer; the device must
	// hand back the same pointer, whatever it points to.
	input_device *joy2 = input_device_add(machine, DEVICE_CLASS_JOYSTICK, "Pad B", &verbose);
	EXPECT_EQ(joy1->devindex, 0);
	// The keyboard is added between the two joysticks, yet each class counts for itself, so it
	// gets index 0 and the second pad gets 1.
	EXPECT_EQ(kbd->devindex, 0);
	EXPECT_EQ(joy2->devindex, 1);
	EXPECT_EQ(joy2->internal, &verbose);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].count, 2);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].list[0], joy1);
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].list[1], joy2);
	// Log lines count devices from 1 while devindex counts from 0, so "Joy #2" is the device with
	// index 1.
	EXPECT_EQ(verbose, "Input: Adding Joy #1: Pad A\nInput: Adding Kbd #1: Keys\nInput: Adding Joy #2: Pad B\n");
}

TEST_F(input_registry, DevicesPastTheSixteenthAreNotListed)
{
	start();
	fake_value released, pressed{ 1 };
	for (int i = 0; i < 17; i++)
	{
		input_device *joy = add_device(DEVICE_CLASS_JOYSTICK);
		// The seventeenth device still has to be a usable object that accepts items, although no
		// code can reach it. Its button is the one held down, so a wrapped index would show up as
		// a press in the last check.
		add_item(joy, i == 16 ? &pressed : &released, ITEM_ID_BUTTON1);
	}
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_JOYSTICK].count, 16);
	// code index 0 names the first joystick, not the seventeenth
	EXPECT_FALSE(input_code_pressed(machine, input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_BUTTON1)));
}

TEST_F(input_registry, ItemClassesAndOtherIds)
{
	start();
	input_device *mouse = add_device(DEVICE_CLASS_MOUSE, "Mouse");
	input_device *joy = add_device(DEVICE_CLASS_JOYSTICK, "Pad");
	// clang-format off
	const struct { input_device *dev; input_item_id id; int itemclass; } cases[] = {
		{ joy, ITEM_ID_CANCEL, ITEM_CLASS_SWITCH },        { joy, ITEM_ID_XAXIS, ITEM_CLASS_ABSOLUTE },
		{ mouse, ITEM_ID_XAXIS, ITEM_CLASS_RELATIVE },     { joy, ITEM_ID_SLIDER2, ITEM_CLASS_ABSOLUTE },
		{ joy, ITEM_ID_BUTTON1, ITEM_CLASS_SWITCH },       { joy, ITEM_ID_ADD_SWITCH16, ITEM_CLASS_SWITCH },
		{ joy, ITEM_ID_ADD_ABSOLUTE1, ITEM_CLASS_ABSOLUTE }, { mouse, ITEM_ID_ADD_ABSOLUTE1, ITEM_CLASS_RELATIVE },
		{ joy, ITEM_ID_ADD_RELATIVE1, ITEM_CLASS_RELATIVE }, { mouse, ITEM_ID_BUTTON1, ITEM_CLASS_SWITCH },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		add_item(c.dev, nullptr, c.id);
		ASSERT_NE(c.dev->item[c.id], nullptr) << c.id;
		// The item class follows from the id and the device class together. Mouse axes come out
		// relative even for an id with "absolute" in its name, while the same id on a joystick
		// stays absolute.
		EXPECT_EQ(c.dev->item[c.id]->itemclass, c.itemclass) << c.id;
		EXPECT_EQ(c.dev->item[c.id]->itemid, c.id);
		// Standard ids store an empty token, because their text comes from the id; a stored token
		// is what the "other" items below need.
		EXPECT_STREQ(dynstr_text(&c.dev->item[c.id]->token), "");
	}

	// "other" ids take the lowest free id from 204 and a token made from the name
	fake_value five{ 5 };
	add_item(joy, &five, ITEM_ID_OTHER_SWITCH, "Button 17");
	// The token keeps letters and digits in upper case and drops the rest, so "hat_left x" becomes
	// HATLEFTX. An underscore left in would be read as a separator when the token is parsed.
	add_item(joy, nullptr, ITEM_ID_OTHER_SWITCH, "hat_left x");
	add_item(joy, nullptr, ITEM_ID_OTHER_AXIS_RELATIVE, "Dial");
	// Free ids are searched per device: this item gets 204 on the mouse although the joystick
	// already uses 204 to 206. As a mouse axis it is relative too, despite the id it was added
	// with.
	add_item(mouse, nullptr, ITEM_ID_OTHER_AXIS_ABSOLUTE, "Tilt");
	ASSERT_NE(joy->item[204], nullptr);
	ASSERT_NE(joy->item[205], nullptr);
	ASSERT_NE(joy->item[206], nullptr);
	EXPECT_STREQ(dynstr_text(&joy->item[204]->token), "BUTTON17");
	EXPECT_STREQ(dynstr_text(&joy->item[205]->token), "HATLEFTX");
	EXPECT_EQ(joy->item[204]->itemclass, ITEM_CLASS_SWITCH);
	EXPECT_EQ(joy->item[206]->itemclass, ITEM_CLASS_RELATIVE);
	EXPECT_EQ(mouse->item[204]->itemclass, ITEM_CLASS_RELATIVE);
	// maxitem is the highest id in use on the device, here the third "other" item, not the number
	// of items.
	EXPECT_EQ(joy->maxitem, 206);
	EXPECT_EQ(joy->item[204]->devclass, DEVICE_CLASS_JOYSTICK);
	EXPECT_EQ(joy->item[204]->getstate(joy->internal, joy->item[204]->internal), 5);
}

TEST_F(input_registry, RegistrationOnlyWhileInitialising)
{
	start();
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD, "Keys");
	// Moving the phase on by hand is enough to close registration for both devices and items.
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	EXPECT_NE(fatal_text([&] { input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Late", nullptr); })
	              .find("Can only call input_device_add at init time!"),
	          std::string::npos);
	EXPECT_NE(fatal_text([&] { add_item(kbd, nullptr, ITEM_ID_A); }).find("Can only call input_device_item_add at init time!"),
	          std::string::npos);
	// The refusal has to come before anything is stored, so the count and the item slot are
	// unchanged after the fatal errors.
	EXPECT_EQ(machine->input_data->device_list[DEVICE_CLASS_KEYBOARD].count, 1);
	EXPECT_EQ(kbd->item[ITEM_ID_A], nullptr);
}

/* ----- tokens and names ----- */

// A standard item token that starts with a digit reads as a device number
// on the first keyboard when more parts follow it: such codes print a token
// that names another code, or none.
bool starts_with_digit(const std::string &token, size_t from)
{
	// The size test comes first so that a token of exactly that length is not read past its end.
	return token.size() > from && token[from] >= '0' && token[from] <= '9';
}

// Turns codes into text and back for the whole range of standard ids. The keyboard's first device
// prints no number, so KEYCODE_1PAD_SWITCH is ambiguous, while KEYCODE_2_1PAD_SWITCH on the second
// keyboard is not. The exception is asserted as a mismatch, so a parser that starts to accept such
// tokens fails this test as well.
TEST_F(input_registry, EveryCodeOfEveryClassRoundTrips)
{
	start();   // no devices: every code prints its item class
	int checked = 0;
	for (int devclass = DEVICE_CLASS_KEYBOARD; devclass < DEVICE_CLASS_MAXIMUM; devclass++)
		for (int devindex : { 0, 1, 15 })
			for (int id = ITEM_ID_A; id < ITEM_ID_OTHER_SWITCH; id++)
				for (int modifier = ITEM_MODIFIER_NONE; modifier < ITEM_MODIFIER_MAXIMUM; modifier++)
					for (int itemclass = ITEM_CLASS_SWITCH; itemclass < ITEM_CLASS_MAXIMUM; itemclass++)
					{
						const input_code code = INPUT_CODE(devclass, devindex, itemclass, modifier, id);
						const std::string text = token(code);
						const input_code parsed = input_code_from_token(machine, text.c_str());
						// 8 is the length of "KEYCODE_", so the character tested is the first one
						// of the item token.
						if (devclass == DEVICE_CLASS_KEYBOARD && devindex == 0 && starts_with_digit(text, 8))
							ASSERT_NE(parsed, code) << text;
						else
							ASSERT_EQ(parsed, code) << text;
						checked++;
					}
	// Guards against loops that silently run short: 4 classes, 3 device indexes, 199 ids, 7
	// modifiers and 3 item classes make 50148 codes.
	EXPECT_EQ(checked, 4 * 3 * 199 * 7 * 3);
}

// Once an item is registered, the item class is left out of its token if the code asks for the
// item's own class. The parser then has to find the same class again from the device class and the
// id.
TEST_F(input_registry, StandardCodesOfPresentItemsPrintWithoutTheirClass)
{
	start();
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
	input_device *mouse = add_device(DEVICE_CLASS_MOUSE);
	input_device *joy = add_device(DEVICE_CLASS_JOYSTICK);
	for (int id = ITEM_ID_A; id < ITEM_ID_OTHER_SWITCH; id++)
		for (input_device *dev : { kbd, mouse, joy })
			add_item(dev, nullptr, input_item_id(id));
	for (int id = ITEM_ID_A; id < ITEM_ID_OTHER_SWITCH; id++)
		for (input_device *dev : { kbd, mouse, joy })
		{
			// input_code_standard gets no machine, so it works out the item class from its
			// arguments alone. That class must agree with the one registration chose, or the token
			// would carry a class suffix.
			const input_code code = input_code_standard(dev->devclass, 0, id);
			const std::string text = token(code);
			EXPECT_EQ(text.find("_SWITCH"), std::string::npos) << text;
			EXPECT_EQ(text.find("_ABSOLUTE"), std::string::npos) << text;
			EXPECT_EQ(text.find("_RELATIVE"), std::string::npos) << text;
			EXPECT_EQ(input_code_from_token(machine, text.c_str()), code) << text;
		}
}

// The hexadecimal codes show the packing: device class, device index, item class and modifier,
// then the item id in the low twelve bits. 0x0401306E is class 4 (joystick), index 0, item class 1
// (switch), modifier 3 (left) and id 0x06E (the X axis).
TEST_F(input_registry, TokenExamples)
{
	start();
	// clang-format off
	const struct { const char *text; input_code code; } cases[] = {
		{ "KEYCODE_A", 0x01010001 },
		{ "KEYCODE_2_A", 0x01110001 },
		{ "MOUSECODE_1_XAXIS", 0x0203006E },   // relative: the class is the mouse
		{ "JOYCODE_1_XAXIS", 0x0402006E },
		{ "JOYCODE_1_XAXIS_LEFT_SWITCH", 0x0401306E },
		{ "JOYCODE_1_BUTTON1", 0x04010076 },
		{ "KEYCODE_1PAD", INPUT_CODE(DEVICE_CLASS_KEYBOARD, 0, ITEM_CLASS_SWITCH, 0, ITEM_ID_1_PAD) },
		{ "KEYCODE_LEFT_LEFT", INPUT_CODE(DEVICE_CLASS_KEYBOARD, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_LEFT, ITEM_ID_LEFT) },
		{ "GUNCODE_1_YAXIS_NEG_ABSOLUTE", INPUT_CODE(DEVICE_CLASS_LIGHTGUN, 0, ITEM_CLASS_ABSOLUTE, ITEM_MODIFIER_NEG, ITEM_ID_YAXIS) },
		// refused: case, unknown prefixes and parts, parts after the item class
		{ "keycode_a", 0 },
		{ "KEYCODE_a", 0 },
		{ "KEYCODE", 0 },
		{ "", 0 },
		{ "UNKCODE_1_UNKNOWN", 0 },
		{ "KEYCODE_1PAD_SWITCH", 0 },   // "1PAD" is taken as a device number
		{ "KEYCODE_A_BOGUS", 0 },
		{ "KEYCODE_A_SWITCH_POS", 0 },
		{ "KEYCODE_A_POS_SWITCH_SWITCH", 0 },
		{ "KEYCODE_A_", 0 },
		{ "JOYCODE_1_NOSUCHITEM", 0 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(input_code_from_token(machine, c.text), c.code) << c.text;

	// The token of code 0 is ordinary-looking text, but the table above shows that it parses to 0
	// again, so an invalid code survives the round trip.
	EXPECT_EQ(token(0), "UNKCODE_1_UNKNOWN");
	// No joystick is registered in this test, so the class is printed; index 1 appears as the
	// number 2.
	EXPECT_EQ(token(0x0412006E), "JOYCODE_2_XAXIS_ABSOLUTE");
	EXPECT_EQ(input_code_from_token(machine, "JOYCODE_2_XAXIS_ABSOLUTE"), 0x0412006Eu);
	// Standard tokens can be parsed without a machine, since nothing has to be looked up among the
	// devices.
	EXPECT_EQ(input_code_from_token(nullptr, "JOYCODE_1_XAXIS_LEFT_SWITCH"), 0x0401306Eu);
}

TEST_F(input_registry, OtherItemsKeepTheirTokensWhileRegistered)
{
	start();
	// The first joystick stays empty so that the lookups below must tell the two devices apart.
	add_device(DEVICE_CLASS_JOYSTICK);
	input_device *joy = add_device(DEVICE_CLASS_JOYSTICK);
	add_item(joy, nullptr, ITEM_ID_OTHER_SWITCH, "Button 17");
	add_item(joy, nullptr, ITEM_ID_OTHER_SWITCH, "Button 18");
	const input_code b17 = INPUT_CODE(DEVICE_CLASS_JOYSTICK, 1, ITEM_CLASS_SWITCH, 0, 204);
	const input_code b18 = INPUT_CODE(DEVICE_CLASS_JOYSTICK, 1, ITEM_CLASS_SWITCH, 0, 205);
	EXPECT_EQ(token(b17), "JOYCODE_2_BUTTON17");
	EXPECT_EQ(token(b18), "JOYCODE_2_BUTTON18");
	EXPECT_EQ(input_code_from_token(machine, "JOYCODE_2_BUTTON18"), b18);
	EXPECT_EQ(input_code_from_token(machine, "JOYCODE_1_BUTTON18"), 0u);   // not on the first joystick
	// Without a machine there are no items to search, so a token made from an item's name cannot
	// be resolved.
	EXPECT_EQ(input_code_from_token(nullptr, "JOYCODE_2_BUTTON18"), 0u);
	// an unregistered non-standard id has no token of its own
	EXPECT_EQ(token(input_code_standard(DEVICE_CLASS_JOYSTICK, 1, 300)), "JOYCODE_2_UNKNOWN_ABSOLUTE");
	// the id only the second joystick has
	EXPECT_EQ(input_code_from_item_id(machine, input_item_id(205)), b18);
	EXPECT_EQ(input_code_from_item_id(machine, ITEM_ID_A), 0u);
}

// Names depend on what is registered: the device prefix and number appear where they are needed to
// tell devices apart, and a code whose item is absent has an empty name. That is why the second
// keyboard is added halfway through and the same code is named again.
TEST_F(input_registry, FriendlyNames)
{
	start();
	input_device *kbd1 = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd1, nullptr, ITEM_ID_A, "A key");
	input_device *mouse = add_device(DEVICE_CLASS_MOUSE);
	add_item(mouse, nullptr, ITEM_ID_XAXIS, "X");
	input_device *joy = add_device(DEVICE_CLASS_JOYSTICK);
	add_item(joy, nullptr, ITEM_ID_XAXIS, "Stick X");

	EXPECT_EQ(name(KEYCODE(ITEM_ID_A)), "A key");   // one keyboard: the key alone
	// A direction takes the place of the item name, so this is not "Joy 1 Stick X Left"; POS, in
	// the next check, is appended to the name instead.
	EXPECT_EQ(name(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_LEFT, ITEM_ID_XAXIS)), "Joy 1 Left");
	EXPECT_EQ(name(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_ABSOLUTE, ITEM_MODIFIER_POS, ITEM_ID_XAXIS)),
	          "Joy 1 Stick X +");
	EXPECT_EQ(name(input_code_standard(DEVICE_CLASS_MOUSE, 0, ITEM_ID_XAXIS)), "Mouse X");   // mice not told apart
	EXPECT_EQ(name(KEYCODE(ITEM_ID_B)), "");   // not registered
	EXPECT_EQ(name(input_code_standard(DEVICE_CLASS_JOYSTICK, 1, ITEM_ID_XAXIS)), "");

	input_device *kbd2 = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd2, nullptr, ITEM_ID_A, "A key");
	// A second keyboard brings in the class prefix, but no number, because without the multi flag
	// the keyboards are read as one.
	EXPECT_EQ(name(KEYCODE(ITEM_ID_A)), "Kbd A key");
	// The flag is set directly because the option has already been taken up by start(); with it
	// the number, index plus 1, joins the name.
	machine->input_data->device_list[DEVICE_CLASS_KEYBOARD].multi = 1;
	EXPECT_EQ(name(INPUT_CODE(DEVICE_CLASS_KEYBOARD, 1, ITEM_CLASS_SWITCH, 0, ITEM_ID_A)), "Kbd 2 A key");
}

/* ----- reading codes ----- */

TEST_F(input_registry, JoystickAxesReadThroughDeadzoneAndSaturation)
{
	start();
	fake_value x, y;
	add_joystick(&x, &y);
	const input_code xaxis = input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_XAXIS);
	// clang-format off
	const struct { int32_t raw, expect; } cases[] = {
		{ 0, 0 },          { 6000, 0 },         { -6000, 0 },        { 6553, 0 },
		{ 34406, 32768 },  { -34406, -32768 },  { 62259, 65536 },    { 62260, 65536 },
		{ 65536, 65536 },  { -65536, -65536 },  { 20000, 15819 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		x.value = c.raw;
		// Between the two limits the value is stretched to the full range and cut towards zero.
		// For 20000 that is (20000 - 6553) * 65536 / (62259 - 6553) = 15819.9, so 15819; 34406
		// lies exactly halfway and gives 32768. Up to 6553 the result is 0, from 62259 on it is
		// 65536.
		EXPECT_EQ(input_code_value(machine, xaxis), c.expect) << c.raw;
	}

	// POS and NEG make each half a full-range axis
	const input_code pos = INPUT_CODE_SET_MODIFIER(xaxis, ITEM_MODIFIER_POS);
	const input_code neg = INPUT_CODE_SET_MODIFIER(xaxis, ITEM_MODIFIER_NEG);
	x.value = 0;
	// An axis at rest is the bottom end of either half, -65536, not 0. Code that treats 0 as "not
	// moved" must allow for this.
	EXPECT_EQ(input_code_value(machine, pos), -65536);
	EXPECT_EQ(input_code_value(machine, neg), -65536);
	x.value = 65536;
	EXPECT_EQ(input_code_value(machine, pos), 65536);
	x.value = -65536;
	EXPECT_EQ(input_code_value(machine, neg), 65536);
	// Movement into the opposite half does not go below the bottom end.
	EXPECT_EQ(input_code_value(machine, pos), -65536);
	// read as relative, an absolute axis gives nothing
	EXPECT_EQ(input_code_value(machine, INPUT_CODE_SET_ITEMCLASS(xaxis, ITEM_CLASS_RELATIVE)), 0);
}

// The deadzone has to lie strictly below the saturation, since scaling divides by their
// difference; equal values are refused like reversed ones. Both settings then go back to their
// defaults together. The last case shows that numbers outside 0 to 1 are clamped without a
// message: -1 becomes 0 and 7 becomes 65536.
TEST_F(input_registry, ADeadzoneReachingTheSaturationIsRefused)
{
	const struct
	{
		const char *deadzone, *saturation, *message;
		int32_t     dead, full;
	// clang-format off
	} cases[] = {
		{ "0.5", "0.5", "joystick_deadzone 0.5 is not below joystick_saturation 0.5; using 0.1 and 0.95\n", 6553, 62259 },
		{ "0.9", "0.2", "joystick_deadzone 0.9 is not below joystick_saturation 0.2; using 0.1 and 0.95\n", 6553, 62259 },
		{ "-1", "7", "", 0, 65536 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Options count at start(), so each case needs a fresh machine, and the fixture is taken
		// down and set up again by hand inside the one test.
		TearDown();
		SetUp();
		// The message is compared whole, so text from an earlier case must not be left in front of
		// it.
		errors.clear();
		set_option("joystick_deadzone", c.deadzone);
		set_option("joystick_saturation", c.saturation);
		start();
		EXPECT_EQ(errors, c.message);
		EXPECT_EQ(machine->input_data->joystick_deadzone, c.dead);
		EXPECT_EQ(machine->input_data->joystick_saturation, c.full);
	}
}

// The map cells of a joystick as map characters, row by row.
std::string map_text(const input_device *joy)
{
	// The index is a set of direction bits: 1 left, 2 right, 4 up, 8 down. The characters are laid
	// out like a numeric keypad, so 5 (up and left) prints as '7' and 10 (down and right) as '3'.
	// All four bits together mean a sticky cell; the other sets with opposite directions print as
	// '?'.
	static const char chars[16] = { '5', '4', '6', '?', '8', '7', '9', '?', '2', '1', '3', '?', '?', '?', '?', 's' };
	std::string text;
	for (int row = 0; row < 9; row++)
	{
		if (row != 0)
			text += '.';
		for (int col = 0; col < 9; col++)
			text += chars[joy->joymap[row][col] & 15];
	}
	return text;
}

TEST_F(input_registry, JoystickMapsParseAndMirror)
{
	set_option("verbose", "1");
	start();
	fake_value x, y;
	input_device *joy1 = add_joystick(&x, &y);
	input_device *joy2 = add_joystick(&x, &y);
	// This is the built-in map 7778...4445 written out. A short row repeats its last cell up to
	// the middle column and is then mirrored with left and right swapped: 7778 becomes 777888999.
	// Empty rows repeat the row above, and the rows below the middle mirror the upper ones with up
	// and down swapped, which turns the sevens into ones.
	EXPECT_EQ(map_text(joy1),
	          "777888999.777888999.777888999.444555666.444555666.444555666.111222333.111222333.111222333");

	verbose.clear();
	// Device -1 stands for all joysticks. In row 1, "4s8" grows to 4s888 and is mirrored to
	// 4s88888s6; a sticky cell stays sticky under mirroring. The missing fifth row repeats "4445".
	ASSERT_TRUE(input_device_set_joystick_map(machine, -1, "s8.4s8.44s8.4445"));
	const char *fourway = "s8888888s.4s88888s6.44s888s66.444555666.444555666.444555666.44s222s66.4s22222s6.s2222222s";
	EXPECT_EQ(map_text(joy1), fourway);
	EXPECT_EQ(map_text(joy2), fourway);
	// One call for two joysticks logs the map once.
	EXPECT_EQ(verbose, "Input: Changing default joystick map = s8.4s8.44s8.4445\n"
	                   "  s8888888s\n  4s88888s6\n  44s888s66\n  444555666\n  444555666\n"
	                   "  444555666\n  44s222s66\n  4s22222s6\n  s2222222s\n");

	// one joystick; rows of nine without separators
	ASSERT_TRUE(input_device_set_joystick_map(machine, 1, "777777777888888888"));
	// The index counts from 0, so device 1 above is the second joystick and the first keeps its
	// map.
	EXPECT_EQ(map_text(joy1), fourway);
	EXPECT_EQ(map_text(joy2).substr(0, 20), "777777777.888888888.");
	EXPECT_TRUE(input_device_set_joystick_map(machine, 5, "5"));   // past the last joystick: nothing

	// bad maps change nothing
	for (const char *bad : { "", ".8", "7x8", "8.8.8.8.8.8.8.8.?" })
		EXPECT_FALSE(input_device_set_joystick_map(machine, -1, bad)) << bad;
	// A map must parse completely before it replaces an old one, unlike the start option in the
	// next test, where the cells read before the error stay.
	EXPECT_EQ(map_text(joy1), fourway);
}

TEST_F(input_registry, DefaultMapOptionIsCheckedAtStart)
{
	set_option("verbose", "1");
	set_option("joystick_map", "7x");
	start();
	EXPECT_EQ(errors, "Invalid joystick map: 7x\n");
	// joysticks added later get the cells parsed before the error
	fake_value x, y;
	input_device *joy = add_joystick(&x, &y);
	EXPECT_EQ(joy->joymap[0][0], JOYSTICK_MAP_UP | JOYSTICK_MAP_LEFT);
	// Parsing stopped at the 'x', so the rest of the row stays neutral.
	EXPECT_EQ(joy->joymap[0][1], JOYSTICK_MAP_NEUTRAL);
	// The mirroring did not happen either: a mirrored 7 would have put down and right into this
	// corner.
	EXPECT_EQ(joy->joymap[8][8], JOYSTICK_MAP_NEUTRAL);
}

TEST_F(input_registry, DefaultMapOptionOtherThanAutoIsLogged)
{
	set_option("verbose", "1");
	set_option("joystick_map", "7778...4445");   // the built-in text, given as the option
	start();
	// The log depends on the option being given, not on the map being different. rfind with
	// position 0 can match at the start only, so this compares just the beginning of the log.
	EXPECT_EQ(verbose.rfind("Input: Default joystick map = 7778...4445\n  777888999\n", 0), 0u) << verbose;
	EXPECT_EQ(errors, "");
}

TEST_F(input_registry, JoystickDirectionsComeFromTheMap)
{
	start();
	fake_value x, y, z;
	input_device *joy = add_joystick(&x, &y);
	add_item(joy, &z, ITEM_ID_ZAXIS, "Z");
	// The code asks for a switch although the item is an axis; the modifier then decides how the
	// position is turned into on or off.
	auto dir = [](int modifier, int id = ITEM_ID_XAXIS) {
		return INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, modifier, id);
	};

	// built-in map: 40000 is column 7 (right); 21845 column 5, neutral where POS would say 1
	x.value = 40000;
	EXPECT_TRUE(input_code_pressed(machine, dir(ITEM_MODIFIER_RIGHT)));
	EXPECT_FALSE(input_code_pressed(machine, dir(ITEM_MODIFIER_UP)));
	x.value = 21845;
	EXPECT_FALSE(input_code_pressed(machine, dir(ITEM_MODIFIER_RIGHT)));
	EXPECT_TRUE(input_code_pressed(machine, dir(ITEM_MODIFIER_POS)));
	// x at -40000 is column 1 and y at -65536 is row 0, a '7' in the built-in map, so up and left
	// are pressed at once. Both can be asked for through the Y axis alone, since the map looks at
	// the two axes together.
	x.value = -40000, y.value = -65536;
	EXPECT_TRUE(input_code_pressed(machine, dir(ITEM_MODIFIER_UP, ITEM_ID_YAXIS)));
	EXPECT_TRUE(input_code_pressed(machine, dir(ITEM_MODIFIER_LEFT, ITEM_ID_YAXIS)));
	// another axis of the stick read as a direction uses the main axes
	EXPECT_TRUE(input_code_pressed(machine, dir(ITEM_MODIFIER_UP, ITEM_ID_ZAXIS)));
	// without a map modifier an axis's own sign counts, after the deadzone
	z.value = 40000;
	EXPECT_TRUE(input_code_pressed(machine, dir(ITEM_MODIFIER_POS, ITEM_ID_ZAXIS)));
	EXPECT_FALSE(input_code_pressed(machine, dir(ITEM_MODIFIER_NEG, ITEM_ID_ZAXIS)));
	z.value = 6000;
	EXPECT_FALSE(input_code_pressed(machine, dir(ITEM_MODIFIER_POS, ITEM_ID_ZAXIS)));
	EXPECT_FALSE(input_code_pressed(machine, dir(ITEM_MODIFIER_NONE, ITEM_ID_ZAXIS)));

	// band edges: columns 0, 4 and 8 of nine
	// clang-format off
	const struct { const char *map; int32_t x; int modifier; bool pressed; } edges[] = {
		{ "455555555", -50973, ITEM_MODIFIER_LEFT, true },  { "455555555", -50972, ITEM_MODIFIER_LEFT, false },
		{ "555565555", -7281, ITEM_MODIFIER_RIGHT, true },  { "555565555", -7282, ITEM_MODIFIER_RIGHT, false },
		{ "555565555", 7282, ITEM_MODIFIER_RIGHT, true },   { "555565555", 7283, ITEM_MODIFIER_RIGHT, false },
		{ "555555556", 50974, ITEM_MODIFIER_RIGHT, true },  { "555555556", 50973, ITEM_MODIFIER_RIGHT, false },
		{ "455555555", -200000, ITEM_MODIFIER_LEFT, true }, { "555555556", 200000, ITEM_MODIFIER_RIGHT, true },
	};
	// clang-format on
	y.value = 0;
	for (const auto &e : edges)
	{
		// Nine cells are given, so nothing is mirrored sideways, and the row repeats down to row
		// 4, where y at 0 puts the stick. The column fits (x + 65536) * 9 / 131073, cut to an
		// integer: 7282 gives 4 and 7283 gives 5. Raw positions are used here, before the
		// deadzone, and positions outside the range count as the outermost column.
		ASSERT_TRUE(input_device_set_joystick_map(machine, 0, e.map));
		x.value = e.x;
		EXPECT_EQ(input_code_pressed(machine, dir(e.modifier)), e.pressed) << e.map << " at " << e.x;
	}

	// a sticky cell keeps the last direction read from that joystick
	ASSERT_TRUE(input_device_set_joystick_map(machine, 0, "888888888.sssssssss"));
	x.value = 0;
	// clang-format off
	const struct { int32_t y; bool up, down; } moves[] = {
		{ -65536, true, false }, { -40000, true, false }, { 0, true, false },
		{ 65536, false, true },  { 0, false, true },
	};
	// clang-format on
	for (const auto &m : moves)
	{
		y.value = m.y;
		// The order of the moves matters, because y at 0 is expected as up the first time and as
		// down the second. The difference is the direction last read, so reading a direction
		// changes state.
		EXPECT_EQ(input_code_pressed(machine, dir(ITEM_MODIFIER_UP, ITEM_ID_YAXIS)), m.up) << m.y;
		EXPECT_EQ(input_code_pressed(machine, dir(ITEM_MODIFIER_DOWN, ITEM_ID_YAXIS)), m.down) << m.y;
	}
}

TEST_F(input_registry, ClassesAndDevicesThatAreNotRead)
{
	set_option("mouse", "0");
	start();
	fake_value mx{ 5000 }, mb{ 1 }, a1, a2{ 1 }, rel1{ 3 }, rel2{ 4 };
	input_device *mouse = add_device(DEVICE_CLASS_MOUSE);
	add_item(mouse, &mx, ITEM_ID_XAXIS);
	add_item(mouse, &mb, ITEM_ID_BUTTON1);
	EXPECT_EQ(input_code_value(machine, input_code_standard(DEVICE_CLASS_MOUSE, 0, ITEM_ID_XAXIS)), 0);
	EXPECT_FALSE(input_code_pressed(machine, input_code_standard(DEVICE_CLASS_MOUSE, 0, ITEM_ID_BUTTON1)));
	// A disabled class is refused before its items are asked, so the device callback has not run
	// at all.
	EXPECT_EQ(mx.reads, 0);

	// keyboards not told apart read as one
	input_device *kbd1 = add_device(DEVICE_CLASS_KEYBOARD);
	input_device *kbd2 = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd1, &a1, ITEM_ID_A);
	add_item(kbd2, &a2, ITEM_ID_A);
	add_item(kbd1, &rel1, ITEM_ID_ADD_RELATIVE1);
	add_item(kbd2, &rel2, ITEM_ID_ADD_RELATIVE1);
	// The A key is down on the second keyboard only, yet the code for the first one reports it,
	// because the switches of all keyboards are combined.
	EXPECT_TRUE(input_code_pressed(machine, KEYCODE(ITEM_ID_A)));
	// With the keyboards merged into index 0, index 1 has nothing of its own to report, even
	// though that keyboard's key is down.
	EXPECT_FALSE(input_code_pressed(machine, INPUT_CODE(DEVICE_CLASS_KEYBOARD, 1, ITEM_CLASS_SWITCH, 0, ITEM_ID_A)));
	// Relative values of merged devices add up: 3 + 4 = 7.
	EXPECT_EQ(input_code_value(machine, input_code_standard(DEVICE_CLASS_KEYBOARD, 0, ITEM_ID_ADD_RELATIVE1)), 7);
	// a code for a missing item or device, or an id of no item, reads 0
	EXPECT_EQ(input_code_value(machine, KEYCODE(ITEM_ID_B)), 0);
	EXPECT_EQ(input_code_value(machine, input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_BUTTON1)), 0);
	EXPECT_EQ(input_code_value(machine, KEYCODE(ITEM_ID_ABSOLUTE_MAXIMUM)), 0);
	EXPECT_EQ(input_code_value(machine, 0x80000003u), 0);   // a sequence marker
}

TEST_F(input_registry, PressedOnceNeedsAReleaseInBetween)
{
	start();
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
	// The items keep pointers to these elements, so the vector gets its full size at once and must
	// not grow afterwards.
	std::vector<fake_value> keys(70);
	for (int i = 0; i < 70; i++)
		add_item(kbd, &keys[size_t(i)], ITEM_ID_OTHER_SWITCH);
	// "Other" items are numbered upwards from ITEM_ID_MAXIMUM + 1 in the order they were added, so
	// key i has id 204 + i.
	auto code = [](int i) { return KEYCODE(ITEM_ID_MAXIMUM + 1 + i); };

	keys[0].value = 1;
	EXPECT_TRUE(input_code_pressed_once(machine, code(0)));
	EXPECT_FALSE(input_code_pressed_once(machine, code(0)));
	EXPECT_FALSE(input_code_pressed_once(machine, code(0)));
	keys[0].value = 0;
	// The release is noticed by this call. Without a call while the key is up, the code would
	// still count as remembered and the next press would be missed.
	EXPECT_FALSE(input_code_pressed_once(machine, code(0)));
	keys[0].value = 1;
	EXPECT_TRUE(input_code_pressed_once(machine, code(0)));

	// with all 64 slots taken a further code is true on every call
	for (int i = 1; i < 64; i++)
	{
		keys[size_t(i)].value = 1;
		// Code 0 still holds its slot from above, so these 63 codes fill the table of 64.
		EXPECT_TRUE(input_code_pressed_once(machine, code(i)));
	}
	keys[64].value = 1;
	EXPECT_TRUE(input_code_pressed_once(machine, code(64)));
	EXPECT_TRUE(input_code_pressed_once(machine, code(64)));
	// freeing a slot lets it be remembered again
	keys[5].value = 0;
	// Asking about the released key empties its slot; code 64 then takes it on the next call and
	// from there on behaves like any other remembered code.
	EXPECT_FALSE(input_code_pressed_once(machine, code(5)));
	EXPECT_TRUE(input_code_pressed_once(machine, code(64)));
	EXPECT_FALSE(input_code_pressed_once(machine, code(64)));
}

TEST_F(input_registry, SteadykeyReportsKeysOnceTheKeyboardHoldsStill)
{
	set_option("steadykey", "1");
	start();
	fake_value a, b;
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd, &a, ITEM_ID_A);
	add_item(kbd, &b, ITEM_ID_B);
	auto pressed = [&](input_item_id id) { return input_code_pressed(machine, KEYCODE(id)); };

	a.value = 1;
	// Frame 1 sees A change and frame 2 sees B change, so neither is reported. Frame 3 sees no
	// change and passes both keys on together, which keeps keys pressed almost at the same moment
	// from arriving one by one.
	run_frame();
	EXPECT_FALSE(pressed(ITEM_ID_A));
	b.value = 1;
	run_frame();
	EXPECT_FALSE(pressed(ITEM_ID_A));
	EXPECT_FALSE(pressed(ITEM_ID_B));
	run_frame();
	EXPECT_TRUE(pressed(ITEM_ID_A));
	EXPECT_TRUE(pressed(ITEM_ID_B));

	// a key that comes and goes while the keyboard changes shows for one frame
	a.value = 0, b.value = 0;
	run_frame();
	EXPECT_TRUE(pressed(ITEM_ID_A));   // the release, too, waits for a still frame
	run_frame();
	EXPECT_FALSE(pressed(ITEM_ID_A));
	a.value = 1;
	run_frame();
	a.value = 0, b.value = 1;
	// A went down in the previous frame, which was itself a change, and is up again in this one.
	// Had the press simply been dropped, a quick tap would be lost; instead A shows now, and B
	// waits for the still frame that follows.
	run_frame();
	EXPECT_TRUE(pressed(ITEM_ID_A));
	EXPECT_FALSE(pressed(ITEM_ID_B));
	run_frame();
	EXPECT_FALSE(pressed(ITEM_ID_A));
	EXPECT_TRUE(pressed(ITEM_ID_B));
}

TEST_F(input_registry, OffscreenReloadMovesTheGunOffTheScreen)
{
	set_option("lightgun", "1");
	set_option("offscreen_reload", "1");
	start();
	fake_value x{ 1000 }, y{ -2000 }, b1, b2;
	input_device *gun = add_device(DEVICE_CLASS_LIGHTGUN);
	add_item(gun, &x, ITEM_ID_XAXIS);
	add_item(gun, &y, ITEM_ID_YAXIS);
	add_item(gun, &b1, ITEM_ID_BUTTON1);
	add_item(gun, &b2, ITEM_ID_BUTTON2);
	auto code = [](int id) { return input_code_standard(DEVICE_CLASS_LIGHTGUN, 0, id); };

	EXPECT_EQ(input_code_value(machine, code(ITEM_ID_XAXIS)), 1000);   // no deadzone for guns
	EXPECT_EQ(input_code_value(machine, code(ITEM_ID_YAXIS)), -2000);
	EXPECT_FALSE(input_code_pressed(machine, code(ITEM_ID_BUTTON1)));
	b2.value = 1;
	// Button 2 stands for a shot off the screen: the position jumps to the corner (-65536, 65536)
	// and button 1 reads as pressed although b1 is still 0. Button 2 itself is hidden, so a game
	// does not see both.
	EXPECT_EQ(input_code_value(machine, code(ITEM_ID_XAXIS)), -65536);
	EXPECT_EQ(input_code_value(machine, code(ITEM_ID_YAXIS)), 65536);
	EXPECT_TRUE(input_code_pressed(machine, code(ITEM_ID_BUTTON1)));
	EXPECT_FALSE(input_code_pressed(machine, code(ITEM_ID_BUTTON2)));
}

/* ----- polling ----- */

TEST_F(input_registry, PollingSwitchesFindsNewPressesAndAxisDirections)
{
	// Both classes are enabled so that their axes really take part in the poll; a gun that is
	// missing from the results below is then left out by the poll itself.
	set_option("mouse", "1");
	set_option("lightgun", "1");
	start();
	fake_value held{ 1 }, b, x, y, mx, gx, jb;
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd, &held, ITEM_ID_A);
	add_item(kbd, &b, ITEM_ID_B);
	input_device *mouse = add_device(DEVICE_CLASS_MOUSE);
	add_item(mouse, &mx, ITEM_ID_XAXIS);
	input_device *gun = add_device(DEVICE_CLASS_LIGHTGUN);
	add_item(gun, &gx, ITEM_ID_XAXIS);
	add_joystick(&x, &y, &jb);

	// after the reset a held key is new again, once
	EXPECT_EQ(input_code_poll_switches(machine, true), KEYCODE(ITEM_ID_A));
	// The poll remembers what it has reported, so the key that is still held gives nothing the
	// second time.
	EXPECT_EQ(input_code_poll_switches(machine, false), 0u);
	b.value = 1;
	EXPECT_EQ(input_code_poll_switches(machine, false), KEYCODE(ITEM_ID_B));
	EXPECT_EQ(input_code_poll_switches(machine, false), 0u);

	// an axis is reported as a direction switch, and only once until the next reset
	x.value = 32768;
	EXPECT_EQ(input_code_poll_switches(machine, false), 0u);   // not beyond half the range
	x.value = -60000;
	const input_code left = INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_LEFT, ITEM_ID_XAXIS);
	EXPECT_EQ(input_code_poll_switches(machine, false), left);
	x.value = 60000;
	// The stick is now at the other side, but the axis as a whole counts as reported, so no RIGHT
	// follows the LEFT.
	EXPECT_EQ(input_code_poll_switches(machine, false), 0u);

	// a gun at the end of its range is never reported
	gx.value = 65536;
	EXPECT_EQ(input_code_poll_switches(machine, false), 0u);
	// a mouse beyond 10240 units reports POS or NEG
	mx.value = -10241;
	EXPECT_EQ(input_code_poll_switches(machine, false),
	          INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NEG, ITEM_ID_XAXIS));

	// the keyboard-only poll ignores the joystick's button
	held.value = 0, b.value = 0, jb.value = 1;
	// The reset clears what was remembered while both keys are up, so the next press of B counts
	// as new, although B has been reported before.
	EXPECT_EQ(input_code_poll_keyboard_switches(machine, true), 0u);
	b.value = 1;
	EXPECT_EQ(input_code_poll_keyboard_switches(machine, false), KEYCODE(ITEM_ID_B));
}

TEST_F(input_registry, PollingAxesFindsMovedAxes)
{
	set_option("mouse", "1");
	set_option("lightgun", "1");
	start();
	fake_value key{ 1 }, x{ 10000 }, y, mx, gx{ -65536 };
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd, &key, ITEM_ID_A);
	input_device *mouse = add_device(DEVICE_CLASS_MOUSE);
	add_item(mouse, &mx, ITEM_ID_XAXIS);
	input_device *gun = add_device(DEVICE_CLASS_LIGHTGUN);
	add_item(gun, &gx, ITEM_ID_XAXIS);
	add_joystick(&x, &y);

	// The reset records the present position of each axis and reports nothing, even with the gun
	// at the end of its range and the joystick off centre. The held key does not appear, since
	// this poll looks for axes.
	EXPECT_EQ(input_code_poll_axes(machine, true), 0u);
	mx.value = 10240;
	EXPECT_EQ(input_code_poll_axes(machine, false), 0u);
	mx.value = 10241;
	// The movement has to exceed 10240 units from the recorded position; exactly that much, one
	// step earlier, was not enough.
	EXPECT_EQ(input_code_poll_axes(machine, false), input_code_standard(DEVICE_CLASS_MOUSE, 0, ITEM_ID_XAXIS));
	EXPECT_EQ(input_code_poll_axes(machine, false), 0u);
	gx.value = 0;   // from the end of the range to the middle
	// What counts is the distance from the reference, so a gun moving to the middle is found. This
	// differs from the switch poll, which ignores guns at the end of their range.
	EXPECT_EQ(input_code_poll_axes(machine, false), input_code_standard(DEVICE_CLASS_LIGHTGUN, 0, ITEM_ID_XAXIS));
	y.value = -65536;
	EXPECT_EQ(input_code_poll_axes(machine, false), input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_YAXIS));
	// the reference is taken at the reset: the joystick X started at 10000 (4055 after the deadzone)
	x.value = 50000;
	EXPECT_EQ(input_code_poll_axes(machine, false), input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_XAXIS));
	// A second reset takes the present positions as new references. The axes are still far from
	// centre, but none has moved since, so the following poll finds nothing.
	EXPECT_EQ(input_code_poll_axes(machine, true), 0u);
	EXPECT_EQ(input_code_poll_axes(machine, false), 0u);
}

TEST_F(input_registry, PressedGlobalAnswersForTheRunningMachineOnly)
{
	start();
	fake_value a{ 1 };
	add_item(add_device(DEVICE_CLASS_KEYBOARD), &a, ITEM_ID_A);
	EXPECT_TRUE(input_code_pressed_global(KEYCODE(ITEM_ID_A)));
	// The global variant takes no machine argument and must cope with there being none, answering
	// false while the key is still held.
	global_machine = nullptr;
	EXPECT_FALSE(input_code_pressed_global(KEYCODE(ITEM_ID_A)));
	// The global outlives this test body, so it is pointed at the fixture's machine again.
	global_machine = machine;
}

} // namespace
