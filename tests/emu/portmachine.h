// portmachine.h - a test system with input ports: the core options, the
// input devices (a keyboard, a joystick and a mouse whose items read plain
// values), the input ports of the tokens given, and the output channels
// collected. start() runs the input-port start-up; ready() the final
// configuration pass that allows reads.
#pragma once

#include "emu/config.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace portmachine {

MCONFIG_START(port_machine_config)
MCONFIG_END

class port_machine_test : public ::testing::Test
{
protected:
	// Key items of the keyboard; other keys are not registered.
	static constexpr input_item_id keys[] = { ITEM_ID_A, ITEM_ID_B, ITEM_ID_E, ITEM_ID_H, ITEM_ID_I, ITEM_ID_S,
		                                      ITEM_ID_1, ITEM_ID_5, ITEM_ID_F2, ITEM_ID_UP, ITEM_ID_DOWN,
		                                      ITEM_ID_LEFT, ITEM_ID_RIGHT, ITEM_ID_LSHIFT, ITEM_ID_ENTER,
		                                      ITEM_ID_SPACE, ITEM_ID_LCONTROL };

	void SetUp() override
	{
		options = std::make_unique<scoped_options>(core_option_table);
		options->set("cfg_directory", dir.path() + "/cfg");
		options->set("input_directory", dir.path() + "/inp");
		options->set("ctrlrpath", dir.path() + "/ctrlr");
		// plain axis values: no deadzone, no saturation
		options->set("joystick_deadzone", "0");
		options->set("joystick_saturation", "1");
		capture = std::make_unique<channel_capture>(std::initializer_list<output_channel>{
		    OUTPUT_CHANNEL_ERROR, OUTPUT_CHANNEL_WARNING, OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_VERBOSE });
	}

	void TearDown() override
	{
		tm.reset();
		capture.reset();
		options.reset();
	}

	// The machine of a system with these ports; the input ports start too
	// unless ports is false (for tests that change options first).
	// The parent is a system of the test program's driver list.
	void start(const input_port_token *tokens, const char *name = "portsys", bool ports = true,
	           const char *parent = "0")
	{
		driver = game_driver{ "src/drux/drivers/portsys.cpp", parent, name, "Port test system", "2024", "Test",
			                  port_machine_config, tokens, nullptr, nullptr, nullptr, 0 };
		tm = std::make_unique<test_machine>(&driver);
		machine = *tm;
		tm->start_state().start_timers();
		config_init(machine);
		input_init(machine);
		input_device *kbd = input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Keyboard", nullptr);
		for (input_item_id id : keys)
			input_device_item_add(kbd, "key", &item[KEYCODE(id)], id, item_state);
		input_device *joy = input_device_add(machine, DEVICE_CLASS_JOYSTICK, "Pad", nullptr);
		for (input_item_id id : { ITEM_ID_XAXIS, ITEM_ID_YAXIS, ITEM_ID_BUTTON1 })
			input_device_item_add(joy, "joy", &item[input_code_standard(DEVICE_CLASS_JOYSTICK, 0, id)], id,
			                      item_state);
		input_device *mouse = input_device_add(machine, DEVICE_CLASS_MOUSE, "Mouse", nullptr);
		for (input_item_id id : { ITEM_ID_XAXIS, ITEM_ID_YAXIS })
			input_device_item_add(mouse, "mouse", &item[input_code_standard(DEVICE_CLASS_MOUSE, 0, id)], id,
			                      item_state);
		if (ports)
			start_ports();
	}

	void start_ports() { input_port_init(machine, driver.ipt); }

	// The configuration files as the run loop reads and writes them.
	int load_settings() { return config_load_settings(machine); }
	void save_settings() { config_save_settings(machine); }
	std::string cfg_path(const std::string &name) const { return dir.path() + "/cfg/" + name; }

	// The final configuration pass: reads are allowed and one frame update runs.
	void ready() { input_port_load_config(machine, CONFIG_PASS_FINAL, nullptr); }

	void frame(int count = 1)
	{
		for (int i = 0; i < count; i++)
			input_port_frame_update(machine);
	}

	uint32_t read(const char *tag) { return input_port_read_by_tag(machine, tag); }

	// The value a code's item reads: 0/1 for keys, -65536..65536 for the joystick, motion for the mouse.
	void set(input_code code, int32_t value) { item[code] = value; }
	void press(input_item_id key, bool down = true) { item[KEYCODE(key)] = down ? 1 : 0; }
	void release_all()
	{
		for (auto &entry : item)
			entry.second = 0;
	}

	const input_field_config *field(const char *tag, uint32_t mask) const
	{
		return input_field_by_tag_and_mask(machine->portlist, tag, mask);
	}
	const analog_field_state *analog(const char *tag, uint32_t mask) const { return field(tag, mask)->state->analog; }

	std::string output() const { return capture->text(); }

	static int32_t item_state(void *, void *value) { return *static_cast<int32_t *>(value); }

	temp_dir                         dir;
	std::unique_ptr<scoped_options>  options;
	std::unique_ptr<channel_capture> capture;
	game_driver                      driver{};
	std::unique_ptr<test_machine>    tm;
	running_machine *                machine = nullptr;
	std::map<input_code, int32_t>    item;
};

} // namespace portmachine
