// superfxhost.h - a recording stand-in for the SNES side of a SuperFX
// cartridge: it holds the cartridge ROM (2 MB at 000000h) and RAM (128 KB at
// 700000h) that the core's program space maps as banks, talks to the core
// through the 3000h-32FFh window only, keeps off the arrays while the core
// owns them, and records every window access and interrupt-line change.
#pragma once

#include "emu/addrmap.h"
#include "emu/cpu/superfx/superfx.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace superfxhost {

constexpr uint32_t CLOCK = 21477270;
constexpr uint32_t ROM_SIZE = 0x200000, RAM_SIZE = 0x20000, RAM_START = 0x700000;

ADDRESS_MAP_START(program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, ROM_SIZE - 1) AM_READ_BANK("rom")
	AM_RANGE(RAM_START, RAM_START + RAM_SIZE - 1) AM_READWRITE_BANK("ram")
ADDRESS_MAP_END

enum event_kind { WINDOW_READ, WINDOW_WRITE, IRQ_LINE };

struct event
{
	event_kind kind;
	uint32_t   offset;   // window offset; 0 for the line
	uint8_t    value;    // data, or the line state
	bool operator==(const event &o) const { return kind == o.kind && offset == o.offset && value == o.value; }
};

class host
{
public:
	std::vector<uint8_t> rom = std::vector<uint8_t>(ROM_SIZE, 0x00);   // STOPs
	std::vector<uint8_t> ram = std::vector<uint8_t>(RAM_SIZE, 0);
	std::vector<event>   events;
	running_device *     gsu = nullptr;
	int                  line = 0;

	static host *&active()
	{
		static host *h = nullptr;
		return h;
	}

	// Clears the arrays and the record and maps the arrays into the core's
	// space; from then on the core's line reports here.
	void attach(running_machine *machine, running_device *device)
	{
		std::fill(rom.begin(), rom.end(), 0);
		std::fill(ram.begin(), ram.end(), 0);
		events.clear();
		line = 0;
		gsu = device;
		active() = this;
		memory_set_bankptr(machine, "rom", rom.data());
		memory_set_bankptr(machine, "ram", ram.data());
	}
	~host()
	{
		if (active() == this)
			active() = nullptr;
	}

	uint8_t read(uint32_t offset)
	{
		const size_t at = events.size();
		events.push_back({ WINDOW_READ, offset, 0 });
		const uint8_t v = superfx_register_r(gsu, offset);
		events[at].value = v;
		return v;
	}
	void write(uint32_t offset, uint8_t data)
	{
		events.push_back({ WINDOW_WRITE, offset, data });
		superfx_register_w(gsu, offset, data);
	}
	// R15 through the window: the high byte starts the core.
	void go(uint16_t pc)
	{
		write(0x301e, uint8_t(pc));
		write(0x301f, uint8_t(pc >> 8));
	}
	uint16_t reg(int n) { return uint16_t(read(0x3000 + 2 * n) | (read(0x3001 + 2 * n) << 8)); }

	// The main CPU's own accesses to the arrays: refused (false) while the
	// core owns that bus.
	bool rom_r(uint32_t a, uint8_t &v) const
	{
		if (!superfx_access_rom(gsu))
			return false;
		v = rom[a % ROM_SIZE];
		return true;
	}
	bool ram_r(uint32_t a, uint8_t &v) const
	{
		if (!superfx_access_ram(gsu))
			return false;
		v = ram[a % RAM_SIZE];
		return true;
	}
	bool ram_w(uint32_t a, uint8_t v)
	{
		if (!superfx_access_ram(gsu))
			return false;
		ram[a % RAM_SIZE] = v;
		return true;
	}

	static void irq_w(running_device *, int state)
	{
		host *h = active();
		if (h == nullptr)
			return;
		h->line = state;
		h->events.push_back({ IRQ_LINE, 0, uint8_t(state) });
	}
};

const superfx_interface interface = { DEVCB_LINE(host::irq_w) };

MCONFIG_START(machine_config)
	MCONFIG_CPU_ADD("maincpu", superfx_get_info, CLOCK)
	MCONFIG_DEVICE_CONFIG(interface)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program_map)
MCONFIG_END

constexpr game_driver driver = make_test_driver("superfx", machine_config);

} // namespace superfxhost
