// cputest.cpp - the CPU fixture: machines built from a core description,
// the bus recorder, registers by symbol, cases and the PC-advance check.
#include "cputest.h"
#include "debughook.h"

#include "emu/cpu/dasm.h"
#include "emu/mconfig.h"
#include "emu/state.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Boots a one-CPU machine, drives its core directly, and records bus traffic and interrupt
// acknowledges with the cycles charged so far. Each boot ends in start, which drops the old
// machine, starts the new one and looks up the CPU's registers and cycle counter. The static bus
// and acknowledge handlers get no fixture argument, so they find their recorder through this
// pointer, set by start and cleared by shutdown. Case inputs and vectors must be set after the
// boot, because shutdown clears them. run_case and check_pc_advance build on these steps.
cpu_test *active;   // the fixture whose machine runs

} // namespace

ADDRESS_MAP_START(cputest_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(cpu_test::port_r, cpu_test::port_w)
ADDRESS_MAP_END

std::ostream &operator<<(std::ostream &out, const bus_access &a)
{
	char text[48];
	std::snprintf(text, sizeof(text), "%s %04X=%02X", a.write ? "write" : "read", a.address, a.value);
	out << text;
	// A cycle of -1 stands for "any" in an expectation, so it is left out of the text.
	if (a.cycle >= 0)
		out << " at " << a.cycle;
	return out;
}

std::ostream &operator<<(std::ostream &out, const irq_acknowledge &a)
{
	return out << "line " << a.line << " at " << a.cycle;
}

cpu_test::~cpu_test()
{
	shutdown();
}

/* ----- the machine ----- */

void cpu_test::boot(const cpu_test_core &c, bool logging)
{
	m_core = &c;
	// The shift is done in 64 bits so that a 32-bit space works: 1 << 32 less 1 gives 0xffffffff,
	// and 16 bits give 0xffff.
	const uint32_t top = uint32_t((uint64_t(1) << c.program_address_bits) - 1);
	// clang-format off
	m_program_map = {
		TOKEN_UINT32(ADDRMAP_TOKEN_START | token_field(ADDRESS_SPACE_PROGRAM, 8, 8) | token_field(c.program_data_bits, 16, 8)),
		AM_RANGE(0, top) AM_RAM
		TOKEN_UINT32(ADDRMAP_TOKEN_END)
	};
	// clang-format on
	m_config = { MCONFIG_CPU_ADD("maincpu", c.get_info, c.clock)
	             MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, m_program_map.data()) };
	// The map is filled completely before its data() goes into the configuration, since growing
	// the vector afterwards could move the tokens.
	if (c.io_address_bits != 0)
	{
		const uint32_t io_top = uint32_t((uint64_t(1) << c.io_address_bits) - 1);
		// clang-format off
		m_io_map = {
			TOKEN_UINT32(ADDRMAP_TOKEN_START | token_field(ADDRESS_SPACE_IO, 8, 8) | token_field(8, 16, 8)),
			AM_RANGE(0, io_top) AM_READWRITE(port_r, port_w)
			TOKEN_UINT32(ADDRMAP_TOKEN_END)
		};
		// clang-format on
		m_config.insert(m_config.end(), { MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, m_io_map.data()) });
	}
	if (c.data_address_bits != 0)
	{
		const uint32_t data_top = uint32_t((uint64_t(1) << c.data_address_bits) - 1);
		// clang-format off
		m_data_map = {
			TOKEN_UINT32(ADDRMAP_TOKEN_START | token_field(ADDRESS_SPACE_DATA, 8, 8) | token_field(8, 16, 8)),
			AM_RANGE(0, data_top) AM_RAM
			TOKEN_UINT32(ADDRMAP_TOKEN_END)
		};
		// clang-format on
		m_config.insert(m_config.end(), { MCONFIG_DEVICE_MAP(ADDRESS_SPACE_DATA, m_data_map.data()) });
	}
	if (c.config != nullptr)
		m_config.insert(m_config.end(), { TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CONFIG), TOKEN_PTR(c.config) });
	// The end token must come last, after the optional I/O, data and configuration tokens have
	// been appended.
	m_config.push_back(TOKEN_UINT32(MACHINE_TOKEN_END));
	start(std::make_unique<test_machine>(m_config.data()), logging);
}

void cpu_test::boot(const game_driver *driver, bool logging)
{
	// An earlier boot may have selected another core description; a system record runs with the
	// fixture's own.
	m_core = m_default;
	start(std::make_unique<test_machine>(driver), logging);
}

void cpu_test::boot_with_screens(const game_driver *driver, bool logging)
{
	m_core = m_default;
	start(std::make_unique<test_machine>(driver), logging, true);
}

void cpu_test::start(std::unique_ptr<test_machine> harness, bool logging, bool screens)
{
	// This has to come before active is set, since shutdown clears active when it points at this
	// fixture. Setting active before the machine starts lets port accesses during start and reset
	// reach the recorder.
	shutdown();
	active = this;
	m_harness = std::move(harness);
	if (logging)
		m_harness->capture_log();
	if (screens)
		m_harness->start_steps({ "input", "state", "palette", "render", "timers", "memory", "scheduler", "devices" }).reset();
	else
		m_harness->start_core().reset();
	machine = m_harness->get();
	cpu = m_harness->device("maincpu");
	program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	m_icount = static_cast<int32_t *>(device_get_info_ptr(cpu, CPUINFO_PTR_INSTRUCTION_COUNTER));
	cpu_set_irq_ack_callback(cpu, irq_ack);

	// the state table's symbols, else the names the register texts start with
	m_symbols.clear();
	const auto *table = static_cast<const cpu_state_table *>(device_get_info_ptr(cpu, CPUINFO_PTR_STATE_TABLE));
	if (table != nullptr)
		for (uint32_t i = 0; i < table->entrycount; i++)
			m_symbols[table->entrylist[i].symbol] = int(table->entrylist[i].index);
	else
		for (int i = 0; i < 0x100; i++)
		{
			std::string text = device_get_info_string(cpu, CPUINFO_STR_REGISTER + uint32_t(i));
			const size_t colon = text.find(':');
			if (colon == std::string::npos || colon == 0)
				continue;
			// For "~W  :3F" the colon is at index 4: the cut leaves "~W  ", then the tilde and the
			// trailing spaces go, and "W" remains. Texts with no colon, or with nothing before it,
			// were skipped above.
			text.resize(colon);
			if (text[0] == '~')
				text.erase(0, 1);
			// "W  :%02X" names W
			while (text.size() > 1 && text.back() == ' ')
				text.pop_back();
			// emplace keeps the first index when two texts give the same name; the table branch
			// above keeps the last.
			m_symbols.emplace(text, i);
		}
	// Clearing comes before booted(), so lines logged by a fixture's hook do count. The hook runs
	// last because it may use the machine, CPU and symbol members set above.
	m_harness->clear_log();   // the start's own lines
	booted();
}

void cpu_test::shutdown()
{
	// The machine goes first, while active still names this fixture. Calling shutdown again with
	// no machine is harmless, which matters because TearDown and the destructor both do it.
	m_harness.reset();
	machine = nullptr;
	cpu = nullptr;
	program = nullptr;
	m_icount = nullptr;
	m_watched.clear();
	clear_recorder();
	m_inputs.clear();
	m_input_next = 0;
	m_vector = 0xff;
	if (active == this)
		active = nullptr;
}

void cpu_test::clear_recorder()
{
	m_ports.clear();
	m_memory.clear();
	m_acks.clear();
	// Watched bytes and unread port inputs are kept; only the records and the cycle base are
	// reset.
	m_elapsed = 0;
}

/* ----- running ----- */

int32_t cpu_test::execute(int32_t cycles)
{
	// Budget and running flag are set before entering the core so that handlers called from inside
	// it can work out the current cycle. m_elapsed grows only after the call returns.
	m_budget = cycles;
	m_running = true;
	const int32_t ran = (*cpu_get_class_data(cpu)->execute)(cpu, cycles);
	m_running = false;
	m_elapsed += ran;
	return ran;
}

int32_t cpu_test::step()
{
	// A core's own step routine must run the CPU through execute, or m_elapsed stays put and
	// recorded cycles do not advance.
	return m_core->step != nullptr ? m_core->step(*this) : execute(1);
}

int64_t cpu_test::cycle_now() const
{
	// Takes the core's counter as counting down from the budget: with 10 cycles elapsed, a budget
	// of 100 and 93 left, the answer is 10 + 100 - 93 = 17. Without a counter, accesses within one
	// call all get the cycle at which it began.
	return m_elapsed + (m_running && m_icount != nullptr ? int64_t(m_budget) - *m_icount : 0);
}

/* ----- registers ----- */

const cpu_test_register *cpu_test::extra(const std::string &symbol) const
{
	for (const cpu_test_register &r : m_core->extra_registers)
		if (symbol == r.name)
			return &r;
	return nullptr;
}

int cpu_test::index_of(const std::string &symbol) const
{
	auto it = m_symbols.find(symbol);
	if (it == m_symbols.end())
	{
		// The failure is non-fatal: the test goes on, reg() then yields 0 and set_reg() writes
		// nothing.
		ADD_FAILURE() << "the core has no register " << symbol;
		return -1;
	}
	return it->second;
}

bool cpu_test::has_reg(const std::string &symbol) const
{
	return m_symbols.count(symbol) != 0 || extra(symbol) != nullptr;
}

uint64_t cpu_test::reg(int index)
{
	return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + uint32_t(index)));
}

void cpu_test::set_reg(int index, uint64_t value)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + uint32_t(index), value);
}

uint64_t cpu_test::reg(const std::string &symbol)
{
	// Extra registers are looked up before the core's symbols and so hide one of the same name.
	// The parent is read by symbol too, so it may itself be an extra register, as long as the
	// chain ends.
	if (const cpu_test_register *r = extra(symbol))
		return r->of != nullptr ? (reg(r->of) >> r->shift) & r->mask : r->get(*this);
	const int index = index_of(symbol);
	return index < 0 ? 0 : reg(index);
}

void cpu_test::set_reg(const std::string &symbol, uint64_t value)
{
	if (const cpu_test_register *r = extra(symbol))
	{
		// A bit field is written by replacing only its bits in the parent. With shift 4 and mask
		// 3, writing 2 to a parent of 0x94 clears 0x30 to give 0x84, then sets 0x20 to give 0xA4.
		// Excess bits of value are dropped.
		if (r->of == nullptr)
			r->set(*this, value);
		else
			set_reg(r->of, (reg(r->of) & ~(r->mask << r->shift)) | ((value & r->mask) << r->shift));
		return;
	}
	const int index = index_of(symbol);
	if (index >= 0)
		set_reg(index, value);
}

void cpu_test::set_line(int line, int state)
{
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + uint32_t(line), uint64_t(state));
}

/* ----- memory ----- */

uint8_t cpu_test::peek(uint32_t address)
{
	// Keeps the test's own read out of the record when the address lies in a watched window; the
	// handler still supplies the byte.
	m_quiet = true;
	const uint8_t value = (*program->accessors.read_byte)(program, address & program->bytemask);
	m_quiet = false;
	return value;
}

void cpu_test::poke(uint32_t address, uint8_t value)
{
	m_quiet = true;
	(*program->accessors.write_byte)(program, address & program->bytemask, value);
	m_quiet = false;
}

void cpu_test::load(uint32_t address, const std::vector<uint8_t> &bytes)
{
	// Going through poke wraps each address to the space, updates watched windows and leaves no
	// trace in the recorder.
	for (size_t i = 0; i < bytes.size(); i++)
		poke(uint32_t(address + i), bytes[i]);
}

std::vector<std::string> cputest_state_keys(running_machine *machine)
{
	std::vector<std::string> keys;
	for (int i = 0;; i++)
	{
		uint32_t size = 0, count = 0;
		const char *key = state_get_indexed_entry(machine, i, nullptr, &size, &count);
		if (key == nullptr)
			break;
		keys.push_back(std::string(key) + ":" + std::to_string(size) + "x" + std::to_string(count));
	}
	return keys;
}

bool cputest_has_state_key(running_machine *machine, const std::string &name_size_count)
{
	// The leading slash makes the whole item name match: "a:1x1" does not match a key ending in
	// "/ba:1x1". The size test in the loop keeps the subtraction from wrapping.
	const std::string tail = "/" + name_size_count;
	for (const std::string &k : cputest_state_keys(machine))
		if (k.size() >= tail.size() && k.compare(k.size() - tail.size(), tail.size(), tail) == 0)
			return true;
	return false;
}

bool cputest_assemble(asm_target target, const std::string &source, uint32_t org, asm_program &out)
{
	asm_outcome outcome = asm_assemble(target, source, org);
	if (outcome.status == asm_status::missing_tool)
	{
		if (std::getenv("CI") != nullptr)
			ADD_FAILURE() << outcome.message << " and CI is set";
		else
			std::printf("%s: skipped\n", outcome.message.c_str());
		return false;
	}
	if (outcome.status != asm_status::ok)
	{
		ADD_FAILURE() << outcome.message << "\nsource:\n" << source;
		return false;
	}
	// out is written only on success; both failure paths leave it as it was.
	out = std::move(outcome.program);
	return true;
}

bool cpu_test::load_asm(const std::string &source, uint32_t org, asm_program *out)
{
	asm_program program;
	if (!cputest_assemble(m_core->assembler, source, org, program))
		return false;
	load(org, program.bytes);
	set_reg("PC", org);
	if (out != nullptr)
		*out = std::move(program);
	return true;
}

/* ----- the bus recorder ----- */

uint8_t cpu_test::port_r(address_space *, offs_t offset)
{
	cpu_test *t = active;
	if (t == nullptr)
		return 0xff;
	// Each read uses up one input, whichever port it addresses.
	const uint8_t value = t->m_input_next < t->m_inputs.size() ? t->m_inputs[t->m_input_next++] : 0xff;
	t->m_ports.push_back({ false, offset, value, t->cycle_now() });
	return value;
}

void cpu_test::port_w(address_space *, offs_t offset, uint8_t data)
{
	if (cpu_test *t = active)
		t->m_ports.push_back({ true, offset, data, t->cycle_now() });
}

void cpu_test::watch_memory(uint32_t start, uint32_t end)
{
	// The bytes are copied before the handlers go in, because from then on reads of the window are
	// answered from m_watched instead of RAM. Both ends are included, and the handlers' offsets
	// count from start, hence m_watch_start.
	m_watched.clear();
	for (uint32_t a = start; a <= end; a++)
		m_watched.push_back(peek(a));
	m_watch_start = start;
	memory_install_handler8(program, start, end, 0, 0, watch_r, "watch_r", watch_w, "watch_w", 0);
}

uint8_t cpu_test::watch_r(address_space *, offs_t offset)
{
	cpu_test *t = active;
	const uint8_t value = t->m_watched[offset];
	if (!t->m_quiet)
		t->m_memory.push_back({ false, t->m_watch_start + offset, value, t->cycle_now() });
	return value;
}

void cpu_test::watch_w(address_space *, offs_t offset, uint8_t data)
{
	cpu_test *t = active;
	// The byte is stored even for a quiet poke; only the recording is suppressed.
	t->m_watched[offset] = data;
	if (!t->m_quiet)
		t->m_memory.push_back({ true, t->m_watch_start + offset, data, t->cycle_now() });
}

int32_t cpu_test::irq_ack(running_device *, int32_t line)
{
	cpu_test *t = active;
	// The line is recorded, but the same vector answers whichever line is acknowledged.
	t->m_acks.push_back({ line, t->cycle_now() });
	return t->m_vector;
}

/* ----- cases ----- */

void cpu_test::run_case(const cpu_case &c)
{
	SCOPED_TRACE(c.m_name);
	boot();
	// Later settings win: the core's defaults first, then PC and code, then the case's memory and
	// registers, so a case can patch its program or start PC elsewhere.
	for (const auto &r : m_core->case_registers)
		set_reg(r.first, r.second);
	set_reg("PC", m_core->code);
	load(m_core->code, c.m_code);
	// load_asm has already reported an error or a skipped tool, so the case just ends without
	// checking anything.
	if (!c.m_source.empty() && !load_asm(c.m_source, m_core->code))
	{
		shutdown();
		return;
	}
	for (const auto &m : c.m_mem)
		load(m.first, m.second);
	for (const auto &r : c.m_regs)
		set_reg(r.first, r.second);
	set_port_input(c.m_inputs);
	if (c.m_irq_line >= 0)
	{
		// The vector is in place before the line is raised, so an acknowledge finds it.
		m_vector = c.m_vector;
		set_line(c.m_irq_line, ASSERT_LINE);
	}
	if (c.m_nmi)
		assert_nmi();

	int64_t total = 0;
	// A budget of 0 still makes one execute call; only a negative one selects stepping.
	if (c.m_budget >= 0)
		total = execute(c.m_budget);
	else
		for (int i = 0; i < c.m_steps; i++)
			total += step();

	if (c.m_cycles >= 0)
	{
		EXPECT_EQ(total, c.m_cycles) << "cycles";
	}
	for (const auto &r : c.m_after)
	{
		const uint64_t value = reg(r.first);
		EXPECT_EQ(value, r.second) << r.first << std::hex << " is " << value << ", expected " << r.second;
	}
	for (const auto &m : c.m_mem_after)
		for (size_t i = 0; i < m.second.size(); i++)
			EXPECT_EQ(peek(uint32_t(m.first + i)), m.second[i]) << std::hex << "memory at " << (m.first + i);
	// Whole lists are compared, so traffic a case did not name fails it, as does a different
	// order.
	EXPECT_EQ(m_ports, c.m_ports) << "port traffic";
	EXPECT_EQ(m_acks, c.m_acks) << "interrupt acknowledges";
	EXPECT_EQ(int(logged().size()), c.m_messages) << "log lines";
	shutdown();
}

std::string cpu_test::run_to_pass_or_fail(const std::string &source, int32_t budget, int32_t slice)
{
	boot();
	for (const auto &r : m_core->case_registers)
		set_reg(r.first, r.second);
	asm_program program;
	if (!load_asm(source, m_core->code, &program))
		return "not assembled";
	const std::string result = run_to_pass_or_fail(program, budget, slice);
	// On failure the core needs a register named X, which the test program can use to say which
	// check failed.
	return result == "fail" ? "fail at X=" + std::to_string(reg("X")) : result;
}

void cpu_test::run_cases(const std::vector<cpu_case> &cases)
{
	for (const cpu_case &c : cases)
		run_case(c);
}

std::string cpu_test::run_to_pass_or_fail(const asm_program &program, int32_t budget, int32_t slice)
{
	const uint64_t pass = program.labels.at("pass"), fail = program.labels.at("fail");
	// PC is looked at only between slices, so the program must stay at its label, as with a jump
	// to itself; passing a label mid-slice goes unseen. The last slice can overrun: budget 2500
	// with slices of 1000 takes three calls if each runs exactly 1000.
	for (int32_t ran = 0; ran < budget;)
	{
		ran += execute(slice);
		if (reg("PC") == pass)
			return "pass";
		if (reg("PC") == fail)
			return "fail";
	}
	return "no result";
}

/* ----- the PC advance ----- */

void cpu_test::debug_every_instruction(int (*callback)(running_device *device, offs_t pc))
{
	::debug_every_instruction(cpu, callback);
}

void cpu_test::check_pc_advance(const pc_advance_plan &plan)
{
	boot(false);
	cpuinfo info;
	info.f = nullptr;
	(*m_core->get_info)(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
	const auto dasm = reinterpret_cast<cpu_disassemble_func>(info.f);
	ASSERT_NE(dasm, nullptr) << "the core has no disassembler";
	const size_t longest = size_t(device_get_info_int(cpu, CPUINFO_MAX_INSTRUCTION_BYTES));

	int checked = 0;
	for (const std::vector<uint8_t> &op : plan.opcodes)
	{
		if (plan.branches != nullptr && plan.branches(op))
			continue;
		std::vector<uint8_t> bytes = op;
		// Padding gives the disassembler and the core full-length operands: with a longest
		// instruction of 3 and filler {01}, the opcode C3 becomes C3 01 00.
		for (size_t i = 0; bytes.size() < longest; i++)
			bytes.push_back(i < plan.filler.size() ? plan.filler[i] : 0);
		char text[DASM_BUFFER_SIZE];
		const uint32_t result = dasm(cpu, text, plan.address, bytes.data(), bytes.data(), 0);
		bool data = false;
		// rfind from position 0 tests whether the text begins with the word.
		for (const std::string &word : plan.data_words)
			data = data || std::string(text).rfind(word, 0) == 0;
		if (data)
			continue;
		// Code and registers are set afresh for each opcode, as the previous instruction may have
		// changed them. PC comes last so that the plan's registers cannot displace it.
		load(plan.address, bytes);
		for (const auto &r : plan.registers)
			set_reg(r.first, r.second);
		set_reg("PC", plan.address);
		step();
		std::string hex;
		for (uint8_t b : bytes)
		{
			char two[4];
			std::snprintf(two, sizeof(two), "%02X ", b);
			hex += two;
		}
		// The mask strips the flags the disassembler returns along with the length. A PC that
		// moved backwards wraps to a huge unsigned difference and fails.
		EXPECT_EQ(reg("PC") - plan.address, result & DASM_LENGTH_MASK) << hex << ": " << text;
		checked++;
	}
	// Guards against a plan whose filters skip so many opcodes that the check would pass with
	// little tested.
	EXPECT_GE(checked, plan.minimum);
}

bool cputest_run_on_stack(size_t stack_bytes, const std::function<void()> &body)
{
	pthread_attr_t attr;
	if (pthread_attr_init(&attr) != 0)
		return false;
	pthread_t thread;
	// The thread gets only the address of body, which stays valid because the join below waits
	// before returning. The const_cast is there for the void * argument; the thread casts it back
	// to const.
	const bool made = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
	                  pthread_create(&thread, &attr,
	                                 [](void *f) -> void * {
		                                 (*static_cast<const std::function<void()> *>(f))();
		                                 return nullptr;
	                                 },
	                                 const_cast<std::function<void()> *>(&body)) == 0;
	// Join only a thread that was created; the attributes are destroyed either way.
	if (made)
		pthread_join(thread, nullptr);
	pthread_attr_destroy(&attr);
	return made;
}
