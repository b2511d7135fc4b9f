// m6502machine.h - the 6502 family on the CPU fixture: 64 KB of RAM, code
// at 0400h, the flag bits and the interrupt bookkeeping as registers, bus
// sequences checked access by access, and programs assembled with ca65 that
// end in a jump to itself at a pass or fail label.
#pragma once

#include "cputest.h"
#include "outside_tool.h"
#include "emu/cpu/m6502/m6502.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace m6502test {

constexpr uint32_t CODE = 0x0400;

template<uint8_t m6502_state::*Field>
cpu_test_register state_field(const char *name)
{
	return { name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<m6502_state>()->*Field; },
		     [](cpu_test &t, uint64_t v) { t.context<m6502_state>()->*Field = uint8_t(v); } };
}

inline std::vector<cpu_test_register> m6502_registers()
{
	return {
		{ "C", "P", 0, 1, nullptr, nullptr }, { "Z", "P", 1, 1, nullptr, nullptr },
		{ "I", "P", 2, 1, nullptr, nullptr }, { "D", "P", 3, 1, nullptr, nullptr },
		{ "V", "P", 6, 1, nullptr, nullptr }, { "N", "P", 7, 1, nullptr, nullptr },
		state_field<&m6502_state::pending_irq>("pending_irq"), state_field<&m6502_state::after_cli>("after_cli"),
		state_field<&m6502_state::irq_state>("irq_state"),
	};
}

// Cases start with P = 30h (I clear), S = FFh and PC at 0400h.
inline cpu_test_core make_core(cpu_get_info_func get_info, const void *config = nullptr)
{
	return { get_info, 1000000, 16, 8, 0, config, CODE, { { "P", 0x30 }, { "S", 0xff } }, ASM_6502, nullptr,
		     m6502_registers() };
}

// One instruction's bus traffic inside a window (one access a cycle, the
// cycle counted from its opcode fetch), its cycles and where it leaves PC.
struct bus_case
{
	const char *                                      name;
	uint32_t                                          at;
	std::vector<uint8_t>                              code;
	std::vector<std::pair<const char *, uint64_t>>    regs;
	std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mem;
	uint32_t                                          watch_start, watch_end;
	std::vector<bus_access>                           accesses;
	int                                               cycles;
	int64_t                                           pc = -1;
};

inline bus_access R(uint32_t address, uint32_t value, int64_t cycle) { return { false, address, value, cycle }; }
inline bus_access W(uint32_t address, uint32_t value, int64_t cycle) { return { true, address, value, cycle }; }

class m6502_fixture : public cpu_test
{
protected:
	explicit m6502_fixture(const cpu_test_core &core) : cpu_test(core) {}
	void booted() override { m = context<m6502_state>(); }

	void run_bus_cases(const std::vector<bus_case> &cases)
	{
		for (const bus_case &c : cases)
		{
			SCOPED_TRACE(c.name);
			boot();
			for (const auto &r : core().case_registers)
				set_reg(r.first, r.second);
			for (const auto &r : c.regs)
				set_reg(r.first, r.second);
			load(c.at, c.code);
			for (const auto &bytes : c.mem)
				load(bytes.first, bytes.second);
			set_reg("PC", c.at);
			watch_memory(c.watch_start, c.watch_end);
			clear_recorder();
			EXPECT_EQ(step(), c.cycles);
			EXPECT_EQ(memory_accesses(), c.accesses);
			if (c.pc >= 0)
			{
				EXPECT_EQ(reg("PC"), uint64_t(c.pc));
			}
			shutdown();
		}
	}

	// Assembles source (for ca65's cpu, 6502X mnemonics by default) at CODE,
	// runs it until it stands at its pass or fail label and says which; a
	// run that reaches neither within the budget fails.
	std::string run_program(const std::string &source, int32_t budget = 200000, const char *cpu = "6502X")
	{
		asm_program program;
		if (!load_asm(std::string(".setcpu \"") + cpu + "\"\n" + source, CODE, &program))
			return "not assembled";
		return run_to_pass_or_fail(program, budget);
	}

	// The same with a stand-in device's handlers at address and the IRQ
	// vector pointing at the program's label "handler".
	std::string run_device_program(offs_t address, space_read8_handler r, space_write8_handler w,
	                               const std::string &source)
	{
		memory_install_handler8(program, address, address, 0, 0, r, "device_r", w, "device_w", 0);
		return run_program("        lda #<handler\n        sta $fffe\n        lda #>handler\n        sta $ffff\n" + source);
	}

	// The core's own reset routine, outside a machine reset.
	void reset_cpu()
	{
		cpuinfo info;
		info.f = nullptr;
		core().get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	}

	m6502_state *m = nullptr;
};

// Every opcode but those that may leave PC elsewhere (jumps, calls,
// returns, BRK, KIL and the branches), from a state whose pointers aim at RAM.
inline pc_advance_plan nmos_pc_advance_plan()
{
	pc_advance_plan plan{ {}, { 0x80, 0x30 }, nullptr, 0x0400, { { "P", 0x30 }, { "S", 0xff }, { "X", 0 }, { "Y", 0 } }, {}, 200 };
	plan.branches = [](const std::vector<uint8_t> &op) {
		static const uint8_t moving[] = { 0x00, 0x20, 0x40, 0x4c, 0x60, 0x6c };
		for (uint8_t b : moving)
			if (op[0] == b)
				return true;
		if ((op[0] & 0x1f) == 0x10)
			return true;
		return (op[0] & 0x0f) == 0x02 && op[0] != 0x82 && op[0] != 0xa2 && op[0] != 0xc2 && op[0] != 0xe2;
	};
	for (int a = 0; a < 256; a++)
		plan.opcodes.push_back({ uint8_t(a) });
	return plan;
}

/* ----- the runner ----- */

inline std::string run_runner(const std::string &arguments, int &status)
{
	const std::string command = std::string(CPU6502RUN_PATH) + " " + arguments + " 2>&1";
	FILE *pipe = popen(command.c_str(), "r");
	std::string output;
	if (pipe == nullptr)
		return output;
	char buffer[4096];
	size_t count;
	while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.append(buffer, count);
	status = pclose(pipe);
	return output;
}

inline uint64_t passed_cycles(const std::string &output)
{
	const size_t at = output.find("cpu6502run: passed after ");
	return at == std::string::npos ? 0 : std::strtoull(output.c_str() + at + 25, nullptr, 10);
}

inline const std::string functional_bin = std::string(DRUX_TESTDATA) + "/6502/6502_functional_test.bin";

// The functional test is in the shared test data, which CI always has.
#define REQUIRE_FUNCTIONAL_TEST() REQUIRE_OUTSIDE_TOOL("test -r '" + functional_bin + "'", functional_bin)

} // namespace m6502test
