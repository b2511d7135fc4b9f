// g65816machine.h - the 65C816 on the CPU fixture: RAM over the 24-bit
// space, code at 00:8000, the execution set and the flag bits as registers,
// one instruction's bus traffic and cycles checked on both CPU types, and
// programs assembled with ca65 that end in a jump to themselves.
#pragma once

#include "cputest.h"
#include "emu/cpu/g65816/g65816.h"

#include <string>
#include <utility>
#include <vector>

namespace g65816test {

constexpr uint32_t CODE = 0x8000;

enum
{
	M0X0 = G65816_M0X0, M0X1 = G65816_M0X1, M1X0 = G65816_M1X0, M1X1 = G65816_M1X1, EMU = G65816_E
};

template<uint32_t g65816_cpu_state::*Field>
cpu_test_register state_field(const char *name)
{
	return { name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<g65816_cpu_state>()->*Field; },
		     [](cpu_test &t, uint64_t v) { t.context<g65816_cpu_state>()->*Field = uint32_t(v); } };
}

inline int mode_of(const g65816_cpu_state *s)
{
	for (int i = 0; i < 5; i++)
		if (s->opcodes == g65816_mode_table[i].opcodes)
			return i;
	return -1;
}

// "dec": the D flag (D is the direct register). "mode": the set whose routines are installed; written, it sets the
// flags of that set directly (no width adjustment) and installs it.
inline std::vector<cpu_test_register> g65816_registers()
{
	return {
		{ "C", "P", 0, 1, nullptr, nullptr }, { "Z", "P", 1, 1, nullptr, nullptr },
		{ "I", "P", 2, 1, nullptr, nullptr }, { "dec", "P", 3, 1, nullptr, nullptr },
		{ "V", "P", 6, 1, nullptr, nullptr }, { "N", "P", 7, 1, nullptr, nullptr },
		{ "mode", nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return uint64_t(mode_of(t.context<g65816_cpu_state>())); },
		  [](cpu_test &t, uint64_t v) {
			  g65816_cpu_state *s = t.context<g65816_cpu_state>();
			  s->flag_e = v == EMU ? 1 : 0;
			  s->flag_m = (v == M1X0 || v == M1X1 || v == EMU) ? 0x20 : 0;
			  s->flag_x = (v == M0X1 || v == M1X1 || v == EMU) ? 0x10 : 0;
			  if (s->flag_e)
				  s->s = 0x100 | (s->s & 0xff);
			  g65816_select_mode(s, int(v));
		  } },
		state_field<&g65816_cpu_state::a>("a"), state_field<&g65816_cpu_state::b>("b"),
		state_field<&g65816_cpu_state::flag_n>("flag_n"), state_field<&g65816_cpu_state::flag_v>("flag_v"),
		state_field<&g65816_cpu_state::flag_z>("flag_z"), state_field<&g65816_cpu_state::source>("source"),
		state_field<&g65816_cpu_state::stopped>("stopped"), state_field<&g65816_cpu_state::line_irq>("line_irq"),
	};
}

// Cases start in emulation mode with S = 01FF and PC at 00:8000.
inline cpu_test_core make_core(cpu_get_info_func get_info)
{
	return { get_info, 1000000, 24, 8, 0, nullptr, CODE, { { "mode", EMU }, { "S", 0x1ff } }, ASM_65816, nullptr,
		     g65816_registers() };
}

inline const cpu_test_core g65816_core = make_core(g65816_get_info);
inline const cpu_test_core g5a22_core = make_core(g5a22_get_info);

inline bus_access R(uint32_t address, uint32_t value = 0, int64_t cycle = -1) { return { false, address, value, cycle }; }
inline bus_access W(uint32_t address, uint32_t value, int64_t cycle = -1) { return { true, address, value, cycle }; }

typedef std::vector<std::pair<const char *, uint64_t>> reg_list;
typedef std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mem_list;

// One instruction at a 24-bit address in a set: the accesses inside a
// window (cycles counted from its opcode fetch, on the G65C816), its cost on
// the G65C816 and the 5A22, and the registers after it.
struct bus_case
{
	const char *            name;
	int                     mode;
	uint32_t                at;
	std::vector<uint8_t>    code;
	reg_list                regs;
	mem_list                mem;
	uint32_t                watch_start, watch_end;
	std::vector<bus_access> accesses;
	int                     g65c816, s5a22;
	reg_list                after = {};
};

class g65816_fixture : public cpu_test
{
protected:
	explicit g65816_fixture(const cpu_test_core &core = g65816_core) : cpu_test(core) {}
	void booted() override { s = context<g65816_cpu_state>(); }

	// Boots the core in a set with PC at address (PB its bank).
	void boot_at(const cpu_test_core &core, int mode, uint32_t address)
	{
		boot(core);
		set_reg("mode", uint64_t(mode));
		set_reg("S", 0x1ff);
		set_reg("PB", address >> 16);
		set_reg("PC", address & 0xffff);
	}

	void run_bus_cases(const std::vector<bus_case> &cases)
	{
		for (const bus_case &c : cases)
			for (const cpu_test_core *core : { &g65816_core, &g5a22_core })
			{
				SCOPED_TRACE(std::string(c.name) + (core == &g5a22_core ? " (5A22)" : ""));
				boot_at(*core, c.mode, c.at);
				for (const auto &r : c.regs)
					set_reg(r.first, r.second);
				load(c.at, c.code);
				for (const auto &bytes : c.mem)
					load(bytes.first, bytes.second);
				watch_memory(c.watch_start, c.watch_end);
				clear_recorder();
				EXPECT_EQ(step(), core == &g5a22_core ? c.s5a22 : c.g65c816);
				if (core == &g65816_core)
				{
					EXPECT_EQ(memory_accesses(), c.accesses);
				}
				for (const auto &r : c.after)
				{
					EXPECT_EQ(reg(r.first), r.second) << r.first;
				}
				shutdown();
			}
	}

	// Assembles source for ca65's 65816 at CODE, runs it until it stands at
	// its pass or fail label and says which; neither within the budget fails.
	std::string run_program(const std::string &source, int32_t budget = 2000000)
	{
		asm_program program;
		if (!load_asm(".p816\n.smart\ncheck = $f0\n" + source, CODE, &program))
			return "not assembled";
		const std::string result = run_to_pass_or_fail(program, budget);
		// the programs keep the number of the check they are at in 00:00F0
		return result == "fail" ? "fail at check " + std::to_string(peek(0xf0)) : result;
	}

	g65816_cpu_state *s = nullptr;
};

} // namespace g65816test
