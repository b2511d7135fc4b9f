// logwindow.h - the test harness's error log as a window: with a size set,
// each harness keeps only the last lines of its log, after a first line that
// counts the ones dropped. A runner sets one: a guest that logs in a loop
// would otherwise grow the log without end over a long run.
#pragma once

#include <cstddef>

// Lines kept at least (at most twice as many are held); 0, the default,
// keeps the whole log. A line kept is cut to its first 4 KB.
void test_machine_set_log_window(size_t lines);

// The window of the long runners: their verdict and the last messages.
constexpr size_t test_machine_log_window = 32768;
