// A machine in its init phase with the core options and the input device
// registry started, and host devices whose items read plain values.
#pragma once

#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/options.h"
#include "inputoptions.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace inputmachine {

// An empty configuration is enough here, because start() builds the machine and starts input by
// hand instead of running it. A test sets its options, calls start(), adds devices and items
// backed by fake_value, then changes those values and reads the results through the input code.
// Text sent to the verbose and error channels meanwhile collects in the fixture's strings.
MCONFIG_START(input_machine_config)
MCONFIG_END

const game_driver driver_input_machine = { __FILE__, "0", "inmach", "Input machine", "2024", "Test",
	                                       input_machine_config, nullptr, nullptr, nullptr, nullptr, 0 };

// An item's value, and how often its callback ran.
struct fake_value
{
	int32_t value = 0;
	int     reads = 0;
};

// The item pointer is the fake_value that add_item registered, so a test changes what the device
// reports by writing to value.
inline int32_t fake_state(void *, void *item)
{
	fake_value *v = static_cast<fake_value *>(item);
	v->reads++;
	return v->value;
}

// The text a routine leaves in a dynstr.
template<class F>
std::string text_of(F fill)
{
	dynstr str;
	dynstr_init(&str);
	fill(&str);
	// Copied out before the dynstr is destroyed, so the result stays valid.
	std::string text = dynstr_text(&str);
	dynstr_destroy(&str);
	return text;
}

inline void capture_text(void *param, const char *format, va_list args)
{
	// One call adds at most 1023 characters; vsnprintf cuts off the rest.
	char buffer[1024];
	vsnprintf(buffer, sizeof(buffer), format, args);
	*static_cast<std::string *>(param) += buffer;
}

class input_machine_test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		opts = options_create(nullptr);
		options_add_entries(opts, input_test_options);
		set_core_options(opts);
		machine_set_output_channel(OUTPUT_CHANNEL_VERBOSE, capture_text, &verbose, &prev_verbose, &prev_verbose_param);
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, capture_text, &errors, &prev_error, &prev_error_param);
	}
	void TearDown() override
	{
		// Still null when a test never called start().
		if (machine != nullptr)
		{
			// The machine goes first, while its options and the capturing channels are still in
			// place.
			global_pool_free_object(machine);
			global_machine = nullptr;
		}
		machine_set_output_channel(OUTPUT_CHANNEL_VERBOSE, prev_verbose, prev_verbose_param, nullptr, nullptr);
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, prev_error, prev_error_param, nullptr, nullptr);
		// Detached before being freed, so the core is not left with a dangling options pointer.
		set_core_options(nullptr);
		options_free(opts);
	}

	// An option that input_init reads has to be set before start().
	void set_option(const char *name, const char *value) { options_set_string(opts, name, value, 150); }

	// The machine, initialising, with the device registry started.
	void start()
	{
		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &driver_input_machine);
		global_machine = machine;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		input_init(machine);
	}

	input_device *add_device(input_device_class devclass, const char *name = "device")
	{
		// Needs start() first, since machine is null until then.
		return input_device_add(machine, devclass, name, nullptr);
	}

	void add_item(input_device *device, fake_value *value, input_item_id id, const char *name = "item")
	{
		// Passes the address of value, which must therefore outlive any reading of the item.
		input_device_item_add(device, name, value, id, fake_state);
	}

	// A joystick with X and Y axes and two buttons.
	input_device *add_joystick(fake_value *x, fake_value *y, fake_value *b1 = nullptr, fake_value *b2 = nullptr)
	{
		input_device *joy = add_device(DEVICE_CLASS_JOYSTICK, "Pad");
		add_item(joy, x, ITEM_ID_XAXIS, "X");
		add_item(joy, y, ITEM_ID_YAXIS, "Y");
		// A null button is left out: add_joystick(&x, &y) registers two items, the axes alone.
		if (b1 != nullptr)
			add_item(joy, b1, ITEM_ID_BUTTON1, "B1");
		if (b2 != nullptr)
			add_item(joy, b2, ITEM_ID_BUTTON2, "B2");
		return joy;
	}

	// Calls the frame callbacks by hand, as start() sets up no video to do it.
	void run_frame() { machine_call_frame_callbacks(machine); }

	std::string token(input_code code)
	{
		return text_of([&](dynstr *str) { input_code_to_token(machine, str, code); });
	}
	std::string name(input_code code)
	{
		return text_of([&](dynstr *str) { input_code_name(machine, str, code); });
	}

	options_set *opts = nullptr;
	running_machine *machine = nullptr;
	// Text accumulates over the whole test; clear a string to look at one step alone.
	std::string verbose, errors;
	output_callback prev_verbose = nullptr, prev_error = nullptr;
	void *prev_verbose_param = nullptr, *prev_error_param = nullptr;
};

} // namespace inputmachine
