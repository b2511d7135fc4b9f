// debugtest.h - the debugger core on the CPU fixture: a Z80 machine (or a
// test CPU with another bus) with the debugger's records, whose stops are
// answered by a test's script, whose console output and executed commands
// are collected, and whose redraws are counted with the steps left.
#pragma once

#include "cputest.h"
#include "emu/addrmap.h"
#include "emu/cpu/z80/z80.h"
#include "emu/debug/debugcpu.h"
#include "emu/debugger/debugger.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A Z80 on 64 KB of RAM, the start of a test system's configuration.
// clang-format off
ADDRESS_MAP_START(debugtest_ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
// clang-format on
#define DEBUGTEST_Z80_ON_RAM \
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, debugtest_ram_map)

namespace debugtest {

inline const cpu_test_core z80_core = { z80_get_info, 4000000, 16, 8, 16, nullptr, 0x8000,
	                                    { { "AF", 0 }, { "SP", 0xf000 } }, ASM_Z80 };

// The test CPU on another bus: endianness, data width, address shift and
// address width of its program space (RAM over its first 64 KB).
template<int Endian, int Width, int Shift, int AddressBits = 16>
void variant_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:      info->i = Endian; return;
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = Width; return;
		case DEVICE_INFO_ADDRBUS_SHIFT_0: info->i = Shift; return;
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = AddressBits; return;
	}
	testcpu_get_info(device, running, state, info);
}

template<int Endian, int Width, int Shift, int AddressBits = 16>
inline const cpu_test_core variant_core = { variant_get_info<Endian, Width, Shift, AddressBits>, 1000000, 16,
	                                        uint8_t(Width), 0, nullptr, 0, {}, ASM_Z80 };

class debug_fixture : public cpu_test
{
public:
	debug_fixture() : cpu_test(z80_core) {}

	// Boots the core with the debugger's records and the program at 8000h.
	void start(const std::vector<uint8_t> &program = {}, const cpu_test_core &c = z80_core)
	{
		boot(c);
		if (!program.empty())
		{
			load(c.code, program);
			set_reg("PC", c.code);
		}
		setup_debugger();
	}

	// The debugger's records on the booted machine, set up as in its init
	// phase (the run loop starts the debugger there).
	void setup_debugger()
	{
		machine->debug_flags = DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK;
		const int phase = machine->voxa_data->phase;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		debug_cpu_setup(machine);
		machine->voxa_data->phase = phase;
		info = debug_cpu_get_data(cpu);
	}

	// What the debugger windows do at each turn of a stop (turn counts from
	// 0 over the whole test); without a script the machine runs on freely.
	std::function<void(int turn)> on_stop;
	// A script of stops: the n-th turn runs turns[n], later turns run freely.
	void script(std::vector<std::function<void()>> turns)
	{
		on_stop = [this, turns](int n) {
			if (size_t(n) < turns.size())
				turns[size_t(n)]();
			else
				debug_cpu_run_to(machine, ~offs_t(0));
		};
	}
	// A slice of `cycles` with a write watchpoint over [address, address +
	// length), started without the instruction hook as a freely running
	// machine's slice is (this fixture calls the core's execute directly,
	// with no slice start to recompute the debug flags). Each stop runs on;
	// returns what `probe` read at each stop.
	std::vector<uint64_t> run_into_write_watchpoint(offs_t address, offs_t length,
	                                                const std::function<uint64_t()> &probe, int32_t cycles)
	{
		debug_cpu_wp_add(program, WATCHPOINT_WRITE, address, length, nullptr, nullptr);
		machine->debugcpu_data->state = EXEC_RUNNING;
		machine->debug_flags &= ~DEBUG_FLAG_CALL_HOOK;
		std::vector<uint64_t> at_stop;
		on_stop = [&](int) {
			at_stop.push_back(probe());
			debug_cpu_run_to(machine, ~offs_t(0));
		};
		execute(cycles);
		on_stop = nullptr;
		return at_stop;
	}
	std::vector<uint64_t> run_into_write_watchpoint(offs_t address, offs_t length, const std::string &watched,
	                                                int32_t cycles)
	{
		return run_into_write_watchpoint(address, length, [&]() { return reg(watched); }, cycles);
	}

	// A word-write watchpoint at 2000h hit with data 5: expects the one stop
	// at `next` with its message and returns what `probe` read there.
	uint64_t stop_at_watchpoint_hit(uint32_t next, const std::function<uint64_t()> &probe, int32_t cycles = 200)
	{
		const std::vector<uint64_t> seen = run_into_write_watchpoint(0x2000, 2, probe, cycles);
		char message[96];
		std::snprintf(message, sizeof(message), "Stopped at watchpoint 1 writing word to 00002000 (PC=%X) (data=5)\n", next);
		EXPECT_EQ(console_text(), message);
		EXPECT_EQ(stops, (std::vector<uint32_t>{ next }));
		return seen.size() == 1 ? seen[0] : ~uint64_t(0);
	}
	std::vector<uint32_t> stops;            // PC at each stop's first turn
	std::vector<std::string> console;       // console output, one entry per print
	std::vector<std::string> executed;      // commands run
	std::vector<int> redraws;               // steps left at each redraw
	_cpu_debug_data *info = nullptr;
	int turn = 0;

	std::string console_text() const
	{
		std::string all;
		for (const std::string &s : console)
			all += s;
		return all;
	}

protected:
	void SetUp() override
	{
		active() = this;
		debug_cpu_console_hook = [](running_machine *, const char *text) { active()->console.push_back(text); };
		debug_cpu_execute_hook = [](running_machine *, const char *command, int) {
			active()->executed.push_back(command);
			if (active()->on_command)
				active()->on_command(command);
		};
		debug_cpu_wait_hook = [](running_device *device, int firststop) {
			debug_fixture *t = active();
			if (firststop)
				t->stops.push_back(uint32_t(device_get_info_int(device, CPUINFO_REGISTER + REG_GENPC)));
			const int now = t->turn++;
			if (t->on_stop)
				t->on_stop(now);
			else
				debug_cpu_run_to(device->machine, ~offs_t(0));
		};
		debugger_redraw_hook = [](running_machine *) {
			debug_fixture *t = active();
			t->redraws.push_back(t->info != nullptr ? t->info->steps_left : -1);
		};
	}
	void TearDown() override
	{
		shutdown();
		debug_cpu_console_hook = nullptr;
		debug_cpu_execute_hook = nullptr;
		debug_cpu_wait_hook = nullptr;
		debugger_redraw_hook = nullptr;
		active() = nullptr;
	}

public:
	std::function<void(const std::string &command)> on_command;

	static debug_fixture *&active()
	{
		static debug_fixture *current;
		return current;
	}
};

} // namespace debugtest
