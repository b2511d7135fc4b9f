// emuopts.h - the core option table and the process's option set.
#pragma once

#include "lib/util/options.h"

// The core options: the system name ("<UNADORNED0>") first, then the groups.
extern const option_entry core_option_table[];

// A new option set: message routing, the core table, the OS table when
// given, then the media options. Throws std::bad_alloc when out of memory.
options_set *core_options_create(const option_entry *osd_options);
inline options_set *emu_options_create(const option_entry *osd_options) { return core_options_create(osd_options); }

// The set's fatal routine: raises emu_fatalerror with the text.
[[noreturn]] void core_options_fatal(const char *text);
// Message routines of kinds info, warning, error: the matching output channel.
void core_options_report_info(const char *text);
void core_options_report_warning(const char *text);
void core_options_report_error(const char *text);
