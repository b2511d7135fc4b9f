// test_singlestep.cpp - the per-instruction suite runner, on cases written
// here for the Z80 and the LR35902: registers, RAM, cycle counts and the
// bus accesses, and the differences it reports.
#include "singlestep.h"

#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// 64 KB behind handlers that record every access: fetches included.
uint8_t ram[0x10000];
// The accesses of one instruction, in the order the CPU made them: bus_r and bus_w append, step
// clears the list before it runs, and accesses hands it to the runner. It lives at file scope
// because the map's handlers are plain functions that receive a space and an offset, with no
// pointer to a stepper.
std::vector<singlestep_access> bus;

uint8_t bus_r(address_space *, offs_t offset)
{
	// The recorded value is the byte about to be returned, so a fetch of 7Eh from 0100h is logged
	// as { 100h, 7Eh, false }; false marks a read.
	bus.push_back({ offset, ram[offset], false });
	return ram[offset];
}

void bus_w(address_space *, offs_t offset, uint8_t data)
{
	// Logged with the value being written, not the old contents of the cell; true marks a write.
	bus.push_back({ offset, data, true });
	ram[offset] = data;
}

// The whole 64 KB goes to the two handlers. A range mapped as plain RAM could be reached without a
// call and would leave gaps in the log.
ADDRESS_MAP_START(recorded_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(bus_r, bus_w)
ADDRESS_MAP_END

MCONFIG_START(z80_machine)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, recorded_map)
MCONFIG_END

MCONFIG_START(lr35902_machine)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, 4194304)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, recorded_map)
MCONFIG_END

constexpr game_driver z80_driver = make_test_driver("z80", z80_machine);
constexpr game_driver lr35902_driver = make_test_driver("lr35902", lr35902_machine);

// Suites spell registers in lower case ("pc"), while the pair tables use upper case ("PC"). The
// cast to unsigned char is needed because toupper is undefined for negative char values.
std::string upper(std::string text)
{
	for (char &c : text)
		c = char(std::toupper(static_cast<unsigned char>(c)));
	return text;
}

// A booted one-CPU machine and its adapter. Registers by name: a 16-bit pair
// or PC/SP directly, an 8-bit one as the high or low byte of its pair.
struct stepper
{
	// Owns the machine. The cpu pointer below comes from it, so it must not be used after the
	// machine is gone.
	std::unique_ptr<test_machine> machine;
	running_device *cpu = nullptr;
	singlestep_cpu adapter;
	std::map<std::string, int> pairs;   // "AF" -> register index

	// The adapter's lambdas capture this, so a copy would go on driving the original's CPU.
	// Declaring this also suppresses the move constructor; z80() and lr35902() can still return a
	// stepper because it is built directly in the caller's variable.
	stepper(const stepper &) = delete;
	stepper(const game_driver *driver, std::map<std::string, int> pair_indexes, bool split_passes = false)
	    : pairs(std::move(pair_indexes))
	{
		// The order matters: the machine is created, started and reset before its CPU is looked
		// up, and cpu must be set before a register call or a step uses it.
		machine = std::make_unique<test_machine>(driver);
		machine->capture_log();
		machine->start_core().reset();
		cpu = machine->device("maincpu");
		adapter.set_reg = [this](const std::string &name, uint64_t value) { return set(upper(name), value); };
		adapter.get_reg = [this](const std::string &name, uint64_t &value) { return get(upper(name), value); };
		// Writes the array directly instead of going through bus_w, so preparing a case's RAM adds
		// nothing to the access log. The mask keeps the index inside the 64 KB.
		adapter.poke = [](uint32_t address, uint8_t value) { ram[address & 0xffff] = value; };
		adapter.peek = [](uint32_t address) { return ram[address & 0xffff]; };
		// Runs one instruction and returns its cycles. The single call relies on a budget of 1
		// being used up by one instruction.
		adapter.step = [this, split_passes]() {
			bus.clear();
			if (!split_passes)
				return (*cpu_get_class_data(cpu)->execute)(cpu, 1);
			// a budget of 1 ends after the fetch pass (it charges the whole
			// instruction), one of 0 runs the execute pass alone
			const int fetched = (*cpu_get_class_data(cpu)->execute)(cpu, 1);
			// The fetch pass runs in its own statement above because C++ does not fix the order in
			// which the operands of + are evaluated.
			return fetched + (*cpu_get_class_data(cpu)->execute)(cpu, 0);
		};
		adapter.accesses = []() { return bus; };
	}

	// The pair holding an 8-bit register, and whether it is the high byte.
	bool half(const std::string &name, int &index, bool &high)
	{
		// Maps each 8-bit name to its pair: "H" gives the index of HL with high set, "L" the same
		// index with high clear. For other names the result is false and both outputs stay unset.
		// The at() call needs AF, BC, DE and HL in pairs, as both factories provide.
		static const char *const halves[][2] = { { "A", "AF" }, { "F", "AF" }, { "B", "BC" }, { "C", "BC" },
			                                     { "D", "DE" }, { "E", "DE" }, { "H", "HL" }, { "L", "HL" } };
		for (const auto &h : halves)
			if (name == h[0])
			{
				index = pairs.at(h[1]);
				high = name == "A" || name == "B" || name == "D" || name == "H";
				return true;
			}
		return false;
	}

	uint64_t read(int index) { return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); }
	void write(int index, uint64_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); }

	// Writing one half keeps the other: with AF=3456h, setting A to 12h writes 0056h | 1200h =
	// 1256h, and setting F to 12h writes 3412h. A value for a high half has to fit in 8 bits,
	// since it is shifted without a mask. False means the name is unknown, which the runner
	// reports as a missing register.
	bool set(const std::string &name, uint64_t value)
	{
		int index;
		bool high;
		if (pairs.count(name))
			write(pairs[name], value);
		else if (half(name, index, high))
			write(index, high ? (read(index) & 0x00ff) | (value << 8) : (read(index) & 0xff00) | (value & 0xff));
		else
			return false;
		return true;
	}

	// The reverse of set: AF=5A90h reads as A=5Ah and F=90h. An unknown name returns false and
	// leaves value untouched.
	bool get(const std::string &name, uint64_t &value)
	{
		int index;
		bool high;
		if (pairs.count(name))
			value = read(pairs[name]);
		else if (half(name, index, high))
			value = high ? read(index) >> 8 : read(index) & 0xff;
		else
			return false;
		return true;
	}
};

// IX and IY can be reached only as whole pairs, because half() has no names for their bytes.
stepper z80() { return stepper(&z80_driver, { { "PC", Z80_PC }, { "SP", Z80_SP }, { "AF", Z80_AF }, { "BC", Z80_BC },
	                                          { "DE", Z80_DE }, { "HL", Z80_HL }, { "IX", Z80_IX }, { "IY", Z80_IY } }); }

// The LR35902 fetches in one pass and executes in the next: its steps run
// passes until the instruction is done.
stepper lr35902()
{
	return stepper(&lr35902_driver, { { "PC", LR35902_PC }, { "SP", LR35902_SP }, { "AF", LR35902_AF },
	                                  { "BC", LR35902_BC }, { "DE", LR35902_DE }, { "HL", LR35902_HL } },
	               true);
}

// LD A,(HL) at 0100h with HL=8000h, then LD (HL),A after INC A; the cycles
// name each transfer and leave the others null.
const char *const z80_suite = R"J([
	{ "name": "7E ld a,(hl)",
	  "initial": { "pc": 256, "hl": 32768, "a": 0, "ram": [[256, 126], [32768, 90]] },
	  "final":   { "pc": 257, "hl": 32768, "a": 90, "ram": [[256, 126], [32768, 90]] },
	  "cycles":  [[256, 126, "r-m-"], [256, null, "----"], [256, null, "----"], [256, null, "----"],
	              [32768, 90, "r-m-"], [32768, null, "----"], [32768, null, "----"]] },
	{ "name": "77 ld (hl),a",
	  "initial": { "pc": 512, "hl": 36864, "a": 171, "ram": [[512, 119], [36864, 0]] },
	  "final":   { "pc": 513, "a": 171, "ram": [[36864, 171]] },
	  "cycles":  [[512, 119, "r-m-"], [512, null, "----"], [512, null, "----"], [512, null, "----"],
	              [36864, 171, "-wm-"], [36864, null, "----"], [36864, null, "----"]] },
	{ "name": "3C inc a",
	  "initial": { "pc": 768, "a": 127, "f": 0, "ram": [[768, 60]] },
	  "final":   { "pc": 769, "a": 128, "f": 148 },
	  "cycles":  [[768, 60, "r-m-"], [768, null, "----"], [768, null, "----"], [768, null, "----"]] }
])J";

// Both cases take 8 cycles: two groups of four entries, each opening with a transfer and padded
// with nulls. Transfers are spelled "read" and "write" here, against "r-m-" and "-wm-" in the Z80
// suite. In the second case A=66 goes to 49152 (C000h) and HL then moves on to 49153.
const char *const lr35902_suite = R"J([
	{ "name": "7E ld a,(hl)",
	  "initial": { "pc": 256, "hl": 49152, "a": 0, "ram": [[256, 126], [49152, 165]] },
	  "final":   { "pc": 257, "a": 165 },
	  "cycles":  [[256, 126, "read"], [256, null, "-"], [256, null, "-"], [256, null, "-"],
	              [49152, 165, "read"], [49152, null, "-"], [49152, null, "-"], [49152, null, "-"]] },
	{ "name": "22 ld (hl+),a",
	  "initial": { "pc": 256, "hl": 49152, "a": 66, "ram": [[256, 34]] },
	  "final":   { "pc": 257, "hl": 49153, "ram": [[49152, 66]] },
	  "cycles":  [[256, 34, "read"], [256, null, "-"], [256, null, "-"], [256, null, "-"],
	              [49152, 66, "write"], [49152, null, "-"], [49152, null, "-"], [49152, null, "-"]] }
])J";

TEST(singlestep, Z80CasesPass)
{
	// One machine serves all three cases, so each case has to set the registers its outcome
	// depends on.
	stepper s = z80();
	const singlestep_report report = singlestep_run(z80_suite, s.adapter);
	EXPECT_EQ(report.error, "");
	EXPECT_EQ(report.cases, 3);
	EXPECT_EQ(report.failed, 0) << testing::PrintToString(report.failures);
}

TEST(singlestep, LR35902CasesPass)
{
	// Also exercises the two-pass step: the cycles compared are the sum of both calls, and the log
	// has to span the fetch and the execute pass.
	stepper s = lr35902();
	const singlestep_report report = singlestep_run(lr35902_suite, s.adapter);
	EXPECT_EQ(report.error, "");
	EXPECT_EQ(report.cases, 2);
	EXPECT_EQ(report.failed, 0) << testing::PrintToString(report.failures);
}

// Each kind of difference is reported with the case's name.
TEST(singlestep, DifferencesAreNamed)
{
	struct wrong
	{
		const char *suite;
		const char *says;
	};
	// Opcode 0 is a NOP of 4 cycles, so each case goes wrong in one respect. Suites use decimal
	// and messages hexadecimal: final pc 258 is 102h, while the NOP at 256 ends at 101h. The "bus"
	// case lists four cycles so that the count agrees and the access alone differs. The last one
	// fails on its initial state.
	const wrong cases[] = {
		{ R"([{ "name": "reg", "initial": { "pc": 256, "ram": [[256, 0]] }, "final": { "pc": 258 } }])",
		  "reg: pc=101 (want 102)" },
		{ R"([{ "name": "ram", "initial": { "pc": 256, "ram": [[256, 0], [4096, 1]] }, "final": { "ram": [[4096, 2]] } }])",
		  "ram: ram[1000]=1 (want 2)" },
		{ R"([{ "name": "cycles", "initial": { "pc": 256, "ram": [[256, 0]] }, "final": {},
		       "cycles": [[256, 0, "r-m-"], [256, null, "----"]] }])",
		  "cycles: 4 cycles (want 2)" },
		{ R"([{ "name": "bus", "initial": { "pc": 256, "ram": [[256, 0]] }, "final": {},
		       "cycles": [[256, 0, "-wm-"], [256, null, "----"], [256, null, "----"], [256, null, "----"]] }])",
		  "bus: access 0: read 100=0 (want write 100=0)" },
		{ R"([{ "name": "unknown", "initial": { "qq": 1 }, "final": {} }])", "unknown: no register \"qq\"" },
	};
	stepper s = z80();
	for (const wrong &c : cases)
	{
		const singlestep_report report = singlestep_run(c.suite, s.adapter);
		EXPECT_EQ(report.failed, 1) << c.says;
		// An ASSERT, not an EXPECT, because the next line indexes the first failure and must not
		// run on an empty list.
		ASSERT_EQ(report.failures.size(), 1u) << c.says;
		EXPECT_EQ(report.failures[0], c.says);
	}
}

TEST(singlestep, UnreadableSuitesAreRefused)
{
	stepper s = z80();
	// Broken syntax, a wrong top-level type and an unreadable file end up in error, in contrast to
	// the incomplete case further down.
	EXPECT_NE(singlestep_run("[{", s.adapter).error.find("not a JSON suite"), std::string::npos);
	EXPECT_EQ(singlestep_run("{}", s.adapter).error, "not a JSON suite: the top level is not an array");
	EXPECT_EQ(singlestep_run_file("/nonexistent/suite.json", s.adapter).error, "cannot read /nonexistent/suite.json");
	// This is valid JSON whose case lacks "final", so it counts as a failed case under its own
	// name.
	const singlestep_report report = singlestep_run(R"([{ "name": "cut", "initial": { "pc": 1 } }])", s.adapter);
	EXPECT_EQ(report.failed, 1);
	EXPECT_NE(report.failures.at(0).find("cut: malformed case"), std::string::npos);
}

} // namespace
