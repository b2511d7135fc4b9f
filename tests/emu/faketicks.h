// A clock the tests drive. The test program is linked with --wrap for the
// OS tick routines: while a fake_ticks lives, they answer its values.
#pragma once

#include "osd/osdcore.h"

class fake_ticks
{
public:
	explicit fake_ticks(osd_ticks_t rate, osd_ticks_t start = 1000);
	~fake_ticks();
	fake_ticks(const fake_ticks &) = delete;
	fake_ticks &operator=(const fake_ticks &) = delete;

	void advance(osd_ticks_t ticks);
	void set(osd_ticks_t now);
};
