// cputest.h - the CPU fixture every core's tests share.
//
// A core is described once (cpu_test_core: its get-info routine, clock, bus
// widths, where cases put their code, how one instruction is stepped) and the
// fixture boots a one-CPU test machine for it: RAM over the whole program
// space and, where the core has one, an I/O space whose handlers record every
// access (and RAM over a data space where the description asks for one). A test then steps instructions or runs cycles, reads and writes
// registers by their symbol (state table, else the core's register texts),
// loads and peeks memory, drives input lines, and reads back what the bus
// recorder saw (port accesses always, memory accesses in windows it was asked
// to watch), each with the cycles charged by then, and the interrupt
// acknowledges the core made.
//
// Cases are built with named setters and run in a fresh machine each:
//
//   run_case(cpu_case("ADD A,1 overflows").source("add a,1").reg("A", 0x7f)
//                .expect_reg("A", 0x80).expect_reg("F", 0x94).cycles(7));
//
// check_pc_advance holds for any core with a disassembler: after each opcode
// of a plan the core's PC has moved by the length its disassembler gives.
#pragma once

#include "assembler.h"
#include "emu/addrmap.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class cpu_test;

// A register the state table does not name: a bit field of a named one, or
// a field the test reaches in the core's state record.
struct cpu_test_register
{
	const char *name;
	const char *of;      // the named register it is part of, or null
	int         shift;   // of that register's value
	uint64_t    mask;    // after the shift
	uint64_t (*get)(cpu_test &t);               // where of is null
	void (*set)(cpu_test &t, uint64_t value);   // where of is null
};

struct cpu_test_core
{
	cpu_get_info_func get_info;
	uint32_t          clock;
	uint8_t           program_address_bits;   // RAM over all of it
	uint8_t           program_data_bits;      // 8, 16, 32 or 64
	uint8_t           io_address_bits;        // 0: no I/O space; else the recording one, 8 bits wide
	const void *      config;                 // the device's static configuration, or null
	uint32_t          code;                   // where cases put their program and start PC
	std::vector<std::pair<const char *, uint64_t>> case_registers;   // set before each case's own
	asm_target        assembler;              // for cases written as source
	// One instruction; null: an execute call with a budget of 1.
	int32_t (*step)(cpu_test &t) = nullptr;
	std::vector<cpu_test_register> extra_registers = {};
	uint8_t           data_address_bits = 0;  // 0: no data space; else RAM over it, 8 bits wide
};

// A memory or port access as the bus recorder saw it. cycle is what the core
// had charged by then since the boot or clear_recorder; an expectation with
// cycle -1 matches any.
struct bus_access
{
	bool     write;
	uint32_t address;
	uint32_t value;
	int64_t  cycle = -1;
	bool operator==(const bus_access &other) const
	{
		return write == other.write && address == other.address && value == other.value &&
		       (cycle < 0 || other.cycle < 0 || cycle == other.cycle);
	}
};
std::ostream &operator<<(std::ostream &out, const bus_access &a);

// An interrupt acknowledge: the input line the core asked the vector of.
struct irq_acknowledge
{
	int     line;
	int64_t cycle;
	bool operator==(const irq_acknowledge &other) const
	{
		return line == other.line && (cycle < 0 || other.cycle < 0 || cycle == other.cycle);
	}
};
std::ostream &operator<<(std::ostream &out, const irq_acknowledge &a);

// Assembles source at org for target. A missing tool skips quietly outside
// CI (false) and fails the test in CI; an assembler error fails it.
bool cputest_assemble(asm_target target, const std::string &source, uint32_t org, asm_program &out);

// Runs body on a thread of its own with a stack of stack_bytes (a core whose
// long slice nests a call an instruction overflows it); false when no such
// thread could be made.
bool cputest_run_on_stack(size_t stack_bytes, const std::function<void()> &body);

// The machine's save-state items as "module/tag/index/name:SIZExCOUNT".
std::vector<std::string> cputest_state_keys(running_machine *machine);
// Whether the machine has an item whose key ends in "/NAME:SIZExCOUNT".
bool cputest_has_state_key(running_machine *machine, const std::string &name_size_count);

// The recording I/O space of 16 address bits, for machines a test configures
// itself; the recorder is that of the running fixture.
extern const addrmap_token cputest_io_map[];

// One case: what is set before it runs, how it runs, what must hold after.
class cpu_case
{
public:
	explicit cpu_case(std::string name) : m_name(std::move(name)) {}

	cpu_case &code(std::vector<uint8_t> bytes) { m_code = std::move(bytes); return *this; }
	cpu_case &source(std::string text) { m_source = std::move(text); return *this; }
	cpu_case &reg(const char *symbol, uint64_t value) { m_regs.emplace_back(symbol, value); return *this; }
	cpu_case &regs(const std::vector<std::pair<const char *, uint64_t>> &values)
	{
		m_regs.insert(m_regs.end(), values.begin(), values.end());
		return *this;
	}
	cpu_case &mem(uint32_t address, std::vector<uint8_t> bytes) { m_mem.emplace_back(address, std::move(bytes)); return *this; }
	cpu_case &port_input(std::vector<uint8_t> values) { m_inputs = std::move(values); return *this; }
	// An input line asserted before the run, the vector its acknowledge answers.
	cpu_case &irq(int32_t vector, int line = 0) { m_irq_line = line; m_vector = vector; return *this; }
	cpu_case &nmi() { m_nmi = true; return *this; }
	// step() calls (1 unless set); budget: one execute call instead.
	cpu_case &steps(int count) { m_steps = count; return *this; }
	cpu_case &budget(int32_t cycles) { m_budget = cycles; return *this; }

	cpu_case &cycles(int total) { m_cycles = total; return *this; }
	cpu_case &expect_reg(const char *symbol, uint64_t value) { m_after.emplace_back(symbol, value); return *this; }
	cpu_case &expect_mem(uint32_t address, std::vector<uint8_t> bytes)
	{
		m_mem_after.emplace_back(address, std::move(bytes));
		return *this;
	}
	// All port traffic, in order; none unless given.
	cpu_case &expect_port(bool write, uint32_t port, uint32_t value, int64_t cycle = -1)
	{
		m_ports.push_back({ write, port, value, cycle });
		return *this;
	}
	// The interrupt acknowledges, in order; none unless given.
	cpu_case &expect_ack(int line, int64_t cycle = -1)
	{
		m_acks.push_back({ line, cycle });
		return *this;
	}
	// Lines of the error log; none unless given.
	cpu_case &messages(int count) { m_messages = count; return *this; }

private:
	friend class cpu_test;
	std::string                                     m_name;
	std::vector<uint8_t>                            m_code;
	std::string                                     m_source;
	std::vector<std::pair<const char *, uint64_t>>  m_regs, m_after;
	std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_mem, m_mem_after;
	std::vector<uint8_t>                            m_inputs;
	int                                             m_irq_line = -1;
	int32_t                                         m_vector = 0;
	bool                                            m_nmi = false;
	int                                             m_steps = 1;
	int32_t                                         m_budget = -1;
	int                                             m_cycles = -1;
	std::vector<bus_access>                         m_ports;
	std::vector<irq_acknowledge>                    m_acks;
	int                                             m_messages = 0;
};

// Which opcodes check_pc_advance runs, and from what state.
struct pc_advance_plan
{
	std::vector<std::vector<uint8_t>> opcodes;   // each padded with filler to the longest instruction
	std::vector<uint8_t>              filler;
	bool (*branches)(const std::vector<uint8_t> &op);   // may leave PC elsewhere: not checked
	uint32_t                          address;
	std::vector<std::pair<const char *, uint64_t>> registers;   // before each opcode
	std::vector<std::string>          data_words;   // texts that start so are no instruction: not checked
	int                               minimum;      // opcodes that must have been checked
};

class cpu_test : public ::testing::Test
{
public:
	explicit cpu_test(const cpu_test_core &core) : m_default(&core), m_core(&core) {}
	~cpu_test() override;

	// The machine of the fixture's core description, of another, or of a
	// system record (which names its CPU "maincpu"); started as the run loop
	// does and reset. The CPU then runs through execute() outside the
	// scheduler. Without logging the machine has no log callback at all.
	void boot(bool logging = true) { boot(*m_default, logging); }
	void boot(const cpu_test_core &core, bool logging = true);
	void boot(const game_driver *driver, bool logging = true);
	// A system record with screens: the input, palette and render steps start
	// too (a screen ends its frames with the input frame update).
	void boot_with_screens(const game_driver *driver, bool logging = true);
	// Ends the machine and clears the recorder, as between two tests.
	void shutdown();

	int32_t execute(int32_t cycles);
	int32_t step();

	// Registers by symbol (also an extra register's name) or by index.
	uint64_t reg(const std::string &symbol);
	void set_reg(const std::string &symbol, uint64_t value);
	uint64_t reg(int index);
	void set_reg(int index, uint64_t value);
	bool has_reg(const std::string &symbol) const;

	// Input lines.
	void set_line(int line, int state);
	void assert_irq(int line = 0) { set_line(line, ASSERT_LINE); }
	void clear_irq(int line = 0) { set_line(line, CLEAR_LINE); }
	void assert_nmi() { set_line(NMI_LINE, ASSERT_LINE); }
	void clear_nmi() { set_line(NMI_LINE, CLEAR_LINE); }
	// What the acknowledge answers.
	void set_irq_vector(int32_t vector) { m_vector = vector; }

	// Program-space bytes, at addresses cut to the space.
	uint8_t peek(uint32_t address);
	void poke(uint32_t address, uint8_t value);
	void load(uint32_t address, const std::vector<uint8_t> &bytes);
	// Assembles at org with the core's assembler (cputest_assemble), loads it
	// there and points PC at it.
	bool load_asm(const std::string &source, uint32_t org, asm_program *out = nullptr);
	// Runs in calls of slice cycles until PC stands at the program's label
	// "pass" or "fail" and says which; "no result" after the budget.
	std::string run_to_pass_or_fail(const asm_program &program, int32_t budget, int32_t slice = 1000);

	// The bus recorder. IN returns the port inputs in turn, then 0xff.
	// watch_memory records the program-space accesses in [start, end] from
	// then on (on a byte-wide space; the bytes stay in place).
	void watch_memory(uint32_t start, uint32_t end);
	void set_port_input(std::vector<uint8_t> values) { m_inputs = std::move(values); m_input_next = 0; }
	const std::vector<bus_access> &ports() const { return m_ports; }
	const std::vector<bus_access> &memory_accesses() const { return m_memory; }
	const std::vector<irq_acknowledge> &acks() const { return m_acks; }
	// Forgets what was recorded; cycles count from 0 again.
	void clear_recorder();

	// The error log since the boot.
	const std::vector<std::string> &logged() const { return m_harness->log(); }

	// Boots, sets the core's case registers and PC at the code, runs the case
	// and checks what it names.
	void run_case(const cpu_case &c);
	// Boots, sets the case registers, assembles source at the core's code
	// address and runs slices until PC stands at its label "pass" or "fail":
	// "pass", "fail at X=<x>", "no result" or "not assembled".
	std::string run_to_pass_or_fail(const std::string &source, int32_t budget, int32_t slice);
	void run_cases(const std::vector<cpu_case> &cases);

	// For every opcode of the plan that does not branch, the PC advance
	// equals the length the core's own disassembler gives.
	void check_pc_advance(const pc_advance_plan &plan);

	template <class T> T *context() { return static_cast<T *>(cpu_get_context(cpu)); }

	// The debugger set up as in the run loop's init phase, running, with
	// callback(device, pc) on every instruction of the CPU.
	void debug_every_instruction(int (*callback)(running_device *device, offs_t pc));

protected:
	void TearDown() override { shutdown(); }
	// Called at the end of each boot, for a fixture's own pointers.
	virtual void booted() {}

public:
	running_machine *machine = nullptr;
	running_device * cpu = nullptr;
	address_space *  program = nullptr;
	const cpu_test_core &core() const { return *m_core; }
	test_machine &harness() { return *m_harness; }

	// The recorder's handlers.
	static uint8_t port_r(address_space *space, offs_t offset);
	static void port_w(address_space *space, offs_t offset, uint8_t data);

private:
	static uint8_t watch_r(address_space *space, offs_t offset);
	static void watch_w(address_space *space, offs_t offset, uint8_t data);
	static int32_t irq_ack(running_device *device, int32_t line);
	int64_t cycle_now() const;
	void start(std::unique_ptr<test_machine> harness, bool logging, bool screens = false);
	const cpu_test_register *extra(const std::string &symbol) const;
	int index_of(const std::string &symbol) const;

	const cpu_test_core *         m_default;
	const cpu_test_core *         m_core;   // of the machine that runs
	std::vector<addrmap_token>    m_program_map, m_io_map, m_data_map;
	std::vector<machine_config_token> m_config;
	std::unique_ptr<test_machine> m_harness;
	std::map<std::string, int>    m_symbols;
	int32_t *                     m_icount = nullptr;
	int64_t                       m_elapsed = 0;
	int32_t                       m_budget = 0;
	bool                          m_running = false;
	bool                          m_quiet = false;   // peek and poke go unrecorded
	int32_t                       m_vector = 0xff;
	std::vector<uint8_t>          m_inputs;
	size_t                        m_input_next = 0;
	std::vector<bus_access>       m_ports, m_memory;
	std::vector<irq_acknowledge>  m_acks;
	uint32_t                      m_watch_start = 0;
	std::vector<uint8_t>          m_watched;
};
