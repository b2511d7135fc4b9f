// ioname.h - the name of the routine behind a port of the first CPU's I/O
// space, for reads (direction 0) or writes; "" for one without a name.
#pragma once

#include "systest.h"

#include <string>

inline std::string sys_io_handler_name(sys_machine &m, int direction, offs_t port)
{
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	const address_table &table = direction == 0 ? io->read : io->write;
	offs_t start = 0, end = 0;
	const char *name = table.handlers[table_find_range(&table, port, &start, &end)]->name;
	return name != nullptr ? name : "";
}
