// nomedia.h - a test scope in which the program has no media core: the
// core's hooks record is empty but for the driver list, and is restored at
// the end of the scope.
#pragma once

#include "emu/corehooks.h"

struct scoped_no_media
{
	core_hooks saved = corehooks;

	scoped_no_media()
	{
		corehooks = core_hooks();
		corehooks.driver_list = saved.driver_list;
	}
	~scoped_no_media() { corehooks = saved; }
	scoped_no_media(const scoped_no_media &) = delete;
	scoped_no_media &operator=(const scoped_no_media &) = delete;
};
