// sweepdrive.h - the state sweep's driving step: what a guest program and
// the front end can do to a machine after a load. Every read and write
// handler installed in every address space is called at the first, a
// middle and the last address of each range it serves (at every address of
// a range of a few registers; a mirror of a range once), with 0x00, all
// ones and a seeded value, each write followed by a read; each screen is
// drawn through the software renderer; a frame runs; a soft reset is
// pressed and another frame runs, and the screens are drawn again. Only the
// emulated machine's own handlers are called.
#pragma once

#include "sweep.h"

#include "emu/memory.h"
#include "emu/render.h"
#include "emu/rendersw.h"
#include "emu/runloop.h"
#include "osd/osdsync.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

/* ----- the handlers ----- */

// Ranges of up to this many bus units are called at every address.
constexpr offs_t sweep_every_address = 16;

// A byte address of a space where a read handler, a write handler or both
// serve it.
struct sweep_handler_address
{
	address_space *space;
	offs_t         address;
	bool           read, write;
};

// The runs of a table served by one handler entry (the table read block by
// block, a run across mirror copies taken whole), a run that maps onto
// offsets already listed (a mirror) left out: its first, middle and last
// bus-aligned byte addresses (all of them for a short run), added to the
// list (each address once).
inline void sweep_table_addresses(address_space *space, const address_table &table, bool write,
                                  std::vector<sweep_handler_address> &list, std::map<offs_t, size_t> &listed)
{
	const offs_t align = offs_t(space->dbits / 8) - 1;
	std::set<std::tuple<uint8_t, offs_t, offs_t>> seen;
	auto run = [&](uint8_t entry, offs_t first, offs_t last) {
		if (entry < LOOKUP_HANDLER_FIRST || entry > LOOKUP_HANDLER_LAST)
			return;
		const handler_data *h = table.handlers[entry];
		if (!seen.insert({ entry, (first - h->bytestart) & h->bytemask, (last - h->bytestart) & h->bytemask }).second)
			return;
		// a range of a few registers at every address (the middle of a chip's
		// four ports is one of them), a larger one at its ends and middle
		std::vector<offs_t> at_list;
		if ((last - first) / (align + 1) < sweep_every_address)
			for (offs_t at = first & ~align; at <= last && at >= (first & ~align); at += align + 1)
				at_list.push_back(at);
		else
			at_list = { first & ~align, (first + (last - first) / 2) & ~align, last & ~align };
		for (offs_t at : at_list)
		{
			const auto known = listed.find(at);
			if (known == listed.end())
			{
				listed[at] = list.size();
				list.push_back({ space, at, !write, write });
			}
			else
				(write ? list[known->second].write : list[known->second].read) = true;
		}
	};
	const uint8_t *level1 = table.table;
	uint8_t entry = uint8_t(memory_detail::lookup(level1, 0));
	offs_t first = 0;
	auto step = [&](uint8_t next, offs_t from) {
		if (next == entry)
			return;
		run(entry, first, from - 1);
		entry = next;
		first = from;
	};
	for (uint64_t block = 0; block <= (space->bytemask >> LEVEL2_BITS); block++)
	{
		const offs_t base = offs_t(block << LEVEL2_BITS);
		const uint8_t l1 = level1[block];
		if (l1 < LOOKUP_SUBTABLE_FIRST)
		{
			step(l1, base);
			continue;
		}
		const uint8_t *sub = level1 + LEVEL1_SIZE + (size_t(l1 - LOOKUP_SUBTABLE_FIRST) << LEVEL2_BITS);
		const offs_t count = std::min<offs_t>(LEVEL2_MASK, space->bytemask - base) + 1;
		for (offs_t i = 0; i < count; i++)
			step(sub[i], base + i);
	}
	run(entry, first, space->bytemask);
}

// Every handler address of every space of the machine, in space order.
inline std::vector<sweep_handler_address> sweep_handler_addresses(running_machine *machine)
{
	std::vector<sweep_handler_address> list;
	for (address_space *space = machine->memory_data->spacelist; space != nullptr; space = space->next)
	{
		std::map<offs_t, size_t> listed;
		sweep_table_addresses(space, space->read, false, list, listed);
		sweep_table_addresses(space, space->write, true, list, listed);
	}
	return list;
}

// One access at the space's full bus width.
inline void sweep_bus_read(address_space *space, offs_t address)
{
	switch (space->dbits)
	{
	case 8: (*space->accessors.read_byte)(space, address); break;
	case 16: (*space->accessors.read_word)(space, address); break;
	case 32: (*space->accessors.read_dword)(space, address); break;
	default: (*space->accessors.read_qword)(space, address); break;
	}
}

inline void sweep_bus_write(address_space *space, offs_t address, uint64_t data)
{
	switch (space->dbits)
	{
	case 8: (*space->accessors.write_byte)(space, address, uint8_t(data)); break;
	case 16: (*space->accessors.write_word)(space, address, uint16_t(data)); break;
	case 32: (*space->accessors.write_dword)(space, address, uint32_t(data)); break;
	default: (*space->accessors.write_qword)(space, address, data); break;
	}
}

// Every handler address read, then written with 0x00, all ones and a value
// seeded by the record, space and address, each write followed by a read
// where a read handler serves the address too.
inline void sweep_poke_handlers(running_machine *machine, const std::string &record)
{
	for (const sweep_handler_address &a : sweep_handler_addresses(machine))
	{
		uint64_t seeded = 0;
		const std::string bytes = sweep_random_bytes(8, sweep_seed(record, std::string(a.space->name != nullptr ? a.space->name : "") +
		                                                                        std::to_string(a.address)));
		std::memcpy(&seeded, bytes.data(), sizeof(seeded));
		if (a.read)
			sweep_bus_read(a.space, a.address);
		if (!a.write)
			continue;
		for (uint64_t data : { uint64_t(0), ~uint64_t(0), seeded })
		{
			sweep_bus_write(a.space, a.address, data);
			if (a.read)
				sweep_bus_read(a.space, a.address);
		}
	}
}

/* ----- the screens ----- */

// Each screen drawn through the software renderer: the first view that
// shows a screen not drawn yet, in a 640 x 480 target cleared first (one
// buffer for every call: the sweep draws twice a load).
inline void sweep_render_screens(running_machine *machine)
{
	render_target *target = render_target_alloc(machine, nullptr, 0);
	if (target == nullptr)
		return;
	const int32_t width = 640, height = 480;
	static std::vector<uint32_t> pixels(size_t(width) * height);
	std::memset(pixels.data(), 0, pixels.size() * sizeof(pixels[0]));
	uint32_t drawn = 0;
	for (int view = 0; render_target_get_view_name(target, view) != nullptr; view++)
	{
		const uint32_t screens = render_target_get_view_screens(target, view);
		if ((screens & ~drawn) == 0 && !(view == 0 && screens == 0))
			continue;
		drawn |= screens;
		render_target_set_view(target, view);
		render_target_set_bounds(target, width, height, 1.0f);
		primitive_list *list = render_target_get_primitives(target);
		osd_lock_enter(list->lock);
		soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(list->head, pixels.data(), width, height, width);
		osd_lock_leave(list->lock);
	}
	render_target_free(target);
}

/* ----- the step ----- */

// The driving step after a load: the handlers, the screens, a frame, a soft
// reset and a frame, the screens again. "" or what ended it (a fatal stop
// or an exception, with where it happened).
inline std::string sweep_drive(sys_machine &m, const std::string &record, attotime frame)
{
	const char *step = "the handlers";
	try
	{
		m.clear_log();
		sweep_poke_handlers(m, record);
		step = "the screens";
		sweep_render_screens(m);
		step = "the frame after the handlers";
		m.clear_log();
		m.run_for(frame);
		step = "the soft reset";
		machine_schedule_soft_reset(m);
		m.clear_log();
		m.run_for(frame);
		step = "the screens after the soft reset";
		sweep_render_screens(m);
	}
	catch (const emu_fatalerror &err)
	{
		return std::string("fatal stop in ") + step + " (exit code " + std::to_string(err.exit_code()) + "): " + err.text();
	}
	catch (const std::exception &err)
	{
		return std::string("exception in ") + step + ": " + err.what();
	}
	return "";
}
