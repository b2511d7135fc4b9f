// The input options of the core option set with their defaults, for test
// programs that start the input devices without linking the core option
// table (it needs the media library).
#pragma once

#include "lib/util/options.h"

// clang-format off
const option_entry input_test_options[] = {
	{ "verbose", "0", OPTION_BOOLEAN, "" },
	{ "mouse", "0", OPTION_BOOLEAN, "" },
	{ "joystick", "1", OPTION_BOOLEAN, "" },
	{ "lightgun", "0", OPTION_BOOLEAN, "" },
	{ "multikeyboard", "0", OPTION_BOOLEAN, "" },
	{ "multimouse", "0", OPTION_BOOLEAN, "" },
	{ "steadykey", "0", OPTION_BOOLEAN, "" },
	{ "offscreen_reload", "0", OPTION_BOOLEAN, "" },
	{ "joystick_map", "auto", 0, "" },
	{ "joystick_deadzone", "0.1", 0, "" },
	{ "joystick_saturation", "0.95", 0, "" },
	{ nullptr }
};
// clang-format on
