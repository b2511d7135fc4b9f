// zilogtest.h - what the tests of the Zilog-family cores share: an I/O space
// whose handlers record every access, daisy-chain test devices, assembling
// with pasmo, and a fixture that boots a one-CPU machine and runs cases of
// registers, memory, ports and cycles before and after.
//
// A core's tests describe it with a traits struct:
//
//   using state = ...;                     the core's state record
//   static constexpr int pc, sp, af, bc, hl, ix, iy, halt;   state-table indexes
//   static constexpr uint32_t address_mask;
//   static const game_driver *driver();    the default test system
//   static uint32_t &ea(state *);  static uint8_t &r(state *);
//   static std::string reg_name(int index);
#pragma once

#include "emu/cpu/dasm.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zilogtest {

/* ----- the recording I/O space ----- */

struct port_access
{
	bool     write;
	uint16_t port;
	uint8_t  value;
	bool operator==(const port_access &other) const
	{
		return write == other.write && port == other.port && value == other.value;
	}
};

inline std::ostream &operator<<(std::ostream &out, const port_access &p)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%s %04X=%02X", p.write ? "out" : "in", p.port, p.value);
	return out << text;
}

inline std::vector<port_access> ports;
inline std::vector<uint8_t> port_input;   // values IN returns, in turn; 0xff once used up
inline size_t port_input_next;
inline int32_t irq_vector;
inline int irq_acks;

inline uint8_t port_r(address_space *, offs_t offset)
{
	const uint8_t value = (port_input_next < port_input.size()) ? port_input[port_input_next++] : 0xff;
	ports.push_back({ false, uint16_t(offset), value });
	return value;
}

inline void port_w(address_space *, offs_t offset, uint8_t data) { ports.push_back({ true, uint16_t(offset), data }); }

inline int32_t irq_ack(running_device *, int32_t) { irq_acks++; return irq_vector; }

ADDRESS_MAP_START(recording_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

/* ----- daisy-chain test devices: state bits, vector and counters in the token ----- */

struct daisy_device
{
	int state;
	int vector;
	int acks;
	int retis;
	int resets;
	int order;   // position in the global call order of the last reti or reset
};
inline int call_order;

inline daisy_device *daisy_token(running_device *device) { return static_cast<daisy_device *>(device->token); }

inline int daisy_state_cb(running_device *device) { return daisy_token(device)->state; }
inline int daisy_ack_cb(running_device *device)
{
	daisy_device *d = daisy_token(device);
	d->acks++;
	d->state = (d->state & ~DAISY_PENDING) | DAISY_IN_SERVICE;
	return d->vector;
}
inline void daisy_reti_cb(running_device *device)
{
	daisy_device *d = daisy_token(device);
	d->retis++;
	d->state &= ~DAISY_IN_SERVICE;
	d->order = ++call_order;
}
inline void daisy_start_cb(running_device *) {}
inline void daisy_reset_cb(running_device *device)
{
	daisy_token(device)->resets++;
	daisy_token(device)->order = ++call_order;
}

inline void daisy_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(daisy_device); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(daisy_start_cb); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(daisy_reset_cb); break;
		case DEVICE_INFO_IRQ_STATE:   info->f = reinterpret_cast<genf>(daisy_state_cb); break;
		case DEVICE_INFO_IRQ_ACK:     info->f = reinterpret_cast<genf>(daisy_ack_cb); break;
		case DEVICE_INFO_IRQ_RETI:    info->f = reinterpret_cast<genf>(daisy_reti_cb); break;
		case DEVICE_INFO_NAME:        std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Daisy test device"); break;
	}
}

inline const z80_daisy_config daisy_chain[] = { "dev_a", "dev_b", "dev_c", nullptr };

/* ----- assembling with pasmo ----- */

struct assembled
{
	std::vector<uint8_t> bytes;
	std::map<std::string, uint16_t> labels;
};

// Assembles source at org; an assembler error fails the test. Without pasmo
// the test is skipped, or failed where CI is set.
inline bool assemble(const std::string &source, uint16_t org, assembled &out)
{
	if (std::system("command -v pasmo >/dev/null 2>&1") != 0)
	{
		if (std::getenv("CI") != nullptr)
			ADD_FAILURE() << "pasmo is not installed";
		else
			std::printf("pasmo is not installed (apt-get install pasmo): skipped\n");
		return false;
	}
	char dir[] = "/tmp/zilogtest.XXXXXX";
	if (mkdtemp(dir) == nullptr)
	{
		ADD_FAILURE() << "no temporary directory";
		return false;
	}
	const std::string base = std::string(dir) + "/prog";
	{
		std::ofstream asmfile(base + ".asm");
		asmfile << "\torg " << org << "\n" << source << "\n";
	}
	const std::string command =
		"pasmo --bin " + base + ".asm " + base + ".bin " + base + ".sym > " + base + ".log 2>&1";
	const bool ok = std::system(command.c_str()) == 0;
	if (!ok)
	{
		std::ifstream logfile(base + ".log");
		std::stringstream text;
		text << logfile.rdbuf();
		ADD_FAILURE() << "pasmo failed:\n" << text.str() << "\nsource:\n" << source;
	}
	else
	{
		std::ifstream binfile(base + ".bin", std::ios::binary);
		out.bytes.assign(std::istreambuf_iterator<char>(binfile), std::istreambuf_iterator<char>());
		std::ifstream symfile(base + ".sym");
		std::string name, equ, value;
		while (symfile >> name >> equ >> value)
			out.labels[name] = uint16_t(std::strtoul(value.c_str(), nullptr, 16));   // "01234H"
	}
	std::system(("rm -rf " + std::string(dir)).c_str());
	return ok;
}

/* ----- the instruction exerciser ----- */

// What each run of zexdoc gives, pinned: the T-states to the warm boot (a
// timing change in any instruction moves them) and a hash of the text it
// prints. Under the sanitizers the whole program is too slow; there it runs
// its first ZEXDOC_SHORT_GROUPS groups only.
constexpr int ZEXDOC_SHORT_GROUPS = 4;

struct zexdoc_expectation
{
	const char *options;        // the runner's options
	uint64_t    cycles;         // the whole program
	uint64_t    short_cycles;   // the first groups
};

inline const zexdoc_expectation zexdoc_expectations[] = {
	{ "", 46735371009ull, 5636799101ull },
	{ "-cpu z180 ", 40403845420ull, 4901458135ull },
	{ "-cpu z180 -base 0x5a000", 40403845420ull, 4901458135ull },
};
// The text every run prints before the runner's final line, all groups "OK".
constexpr uint64_t ZEXDOC_OUTPUT_HASH = 0x15dbedb1d335f0dcull;

// FNV-1a, 64 bits.
inline uint64_t text_hash(const std::string &text)
{
	uint64_t hash = 0xcbf29ce484222325ull;
	for (unsigned char c : text)
		hash = (hash ^ c) * 0x100000001b3ull;
	return hash;
}

// zexdoc with its list of tests cut after groups: the word behind the last
// one kept is zeroed, where "ld hl,tests" points (21 lo hi, then the loop's
// 7E 23 B6 CA).
inline bool shorten_zexdoc(std::vector<uint8_t> &image, int groups)
{
	for (size_t i = 0; i + 7 <= image.size(); i++)
		if (image[i] == 0x21 && image[i + 3] == 0x7e && image[i + 4] == 0x23 && image[i + 5] == 0xb6 &&
		    image[i + 6] == 0xca)
		{
			const size_t table = size_t(image[i + 1] | (image[i + 2] << 8)) - 0x100 + size_t(groups) * 2;
			if (table + 1 >= image.size())
				return false;
			image[table] = image[table + 1] = 0;
			return true;
		}
	return false;
}

// Runs zexdoc.com through the CP/M runner with the given options: every group
// passes, and the run ends in the pinned T-states with the pinned output.
inline void check_zexdoc(const std::string &runner, const std::string &options)
{
	std::string program = std::string(DRUX_TESTDATA) + "/z80/zexdoc.com";
	if (access(program.c_str(), R_OK) != 0)
	{
		if (std::getenv("CI") != nullptr)
			FAIL() << program << " is absent and CI is set";
		GTEST_SKIP() << program << " is absent";
	}
	const zexdoc_expectation *expected = nullptr;
	for (const zexdoc_expectation &e : zexdoc_expectations)
		if (options == e.options)
			expected = &e;
	ASSERT_NE(expected, nullptr) << "no pinned result for the options \"" << options << "\"";

#if defined(DRUX_SANITIZED)
	const bool whole = false;
#else
	const bool whole = true;
#endif
	std::unique_ptr<temp_dir> dir;
	if (!whole)
	{
		std::ifstream in(program, std::ios::binary);
		std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		ASSERT_TRUE(shorten_zexdoc(image, ZEXDOC_SHORT_GROUPS)) << "zexdoc's list of tests is not where it was";
		dir = std::make_unique<temp_dir>();
		program = dir->path() + "/zexshort.com";
		std::ofstream(program, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), long(image.size()));
	}

	// zexdoc runs some 47 billion cycles; a run that goes on past 50 billion has lost its way
	const std::string command = runner + " " + options + " -limit 50000000000 " + program + " 2>&1";
	FILE *pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::string output;
	char buffer[4096];
	size_t count;
	while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.append(buffer, count);
	const int status = pclose(pipe);
	EXPECT_EQ(status, 0) << output;

	int ok = 0;
	std::istringstream lines(output);
	for (std::string line; std::getline(lines, line);)
	{
		if (line.size() >= 4 && line.compare(line.size() - 4, 4, "  OK") == 0)
			ok++;
		EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
	}
	EXPECT_EQ(ok, whole ? 67 : ZEXDOC_SHORT_GROUPS) << output;
	EXPECT_NE(output.find("Tests complete"), std::string::npos) << output;

	const size_t final_line = output.rfind("z80cpm: passed after ");
	ASSERT_NE(final_line, std::string::npos) << output;
	EXPECT_NE(output.find("emulated MHz", final_line), std::string::npos) << output;
	const uint64_t cycles = std::strtoull(output.c_str() + final_line + 21, nullptr, 10);
	EXPECT_EQ(cycles, whole ? expected->cycles : expected->short_cycles) << output.substr(final_line);
	if (whole)
	{
		EXPECT_EQ(text_hash(output.substr(0, final_line)), ZEXDOC_OUTPUT_HASH) << output.substr(0, final_line);
	}
}

/* ----- cases ----- */

// Values a case sets or checks beside the state-table registers.
enum : int
{
	T_F = 0x100,   // F alone
	T_EA,          // the effective address
	T_RRAW         // all eight bits of the refresh counter
};

struct reg_value
{
	int      index;
	uint32_t value;
};

struct mem_bytes
{
	uint32_t             addr;
	std::vector<uint8_t> bytes;
};

// Register values of base, then those of more.
inline std::vector<reg_value> with(std::vector<reg_value> base, const std::vector<reg_value> &more)
{
	base.insert(base.end(), more.begin(), more.end());
	return base;
}

struct cpu_case
{
	const char *            name;
	const char *            source;         // assembled at the code address, where PC starts; may be empty
	std::vector<reg_value>  before;
	std::vector<mem_bytes>  memory;
	std::vector<reg_value>  after;
	std::vector<mem_bytes>  memory_after;
	int                     cycles;         // what the execute calls return, summed
	int                     steps = 1;      // execute calls with a budget of 1; 0: one call with budget
	int                     budget = 0;
	int32_t                 irq = -1;       // vector of an asserted IRQ line
	bool                    nmi = false;
	std::vector<port_access> ports = {};    // all port traffic, in order
	int                     messages = 0;   // log lines
};

// The opcodes that may leave PC elsewhere than behind themselves: jumps,
// calls, returns, restarts, HALT and the repeating block instructions.
inline bool branches(const std::vector<uint8_t> &op)
{
	const uint8_t b = op[0];
	if (b == 0xed)
		return (op[1] >= 0x40 && op[1] < 0x80 && (op[1] & 7) == 5) || (op[1] >= 0xb0 && (op[1] & 4) == 0);
	const uint8_t base = (b == 0xdd || b == 0xfd) ? op[1] : b;
	if (b == 0xcb || ((b == 0xdd || b == 0xfd) && base == 0xcb))
		return false;
	static const uint8_t fixed[] = { 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x76, 0xc3, 0xc9, 0xcd, 0xe9 };
	const int c = base & 0xc7;
	for (uint8_t f : fixed)
		if (base == f)
			return true;
	return c == 0xc0 || c == 0xc2 || c == 0xc4 || c == 0xc7;
}

/* ----- the fixture ----- */

template<class Core>
class cpu_fixture : public ::testing::Test
{
protected:
	using state = typename Core::state;
	static constexpr uint16_t CODE = 0x8000;   // where the cases' programs go

	void SetUp() override
	{
		ports.clear();
		port_input.clear();
		port_input_next = 0;
		irq_vector = 0xff;
		irq_acks = 0;
		call_order = 0;
	}

	void TearDown() override
	{
		harness.reset();
		machine = nullptr;
	}

	// Ends the machine and starts afresh, as between two tests.
	void shutdown()
	{
		TearDown();
		SetUp();
	}

	// Starts the machine as the run loop does and resets it; the CPU then
	// runs through execute() outside the scheduler. Without logging the
	// machine has no log callback at all.
	void boot(const game_driver *driver = Core::driver(), bool logging = true)
	{
		harness = std::make_unique<test_machine>(driver);
		if (logging)
			harness->capture_log();
		harness->start_core().reset();
		machine = harness->get();
		cpu = harness->device("maincpu");
		z = static_cast<state *>(cpu_get_context(cpu));
		program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		cpu_set_irq_ack_callback(cpu, irq_ack);
		harness->clear_log();   // the start's own lines
	}

	// The error log since the boot.
	const std::vector<std::string> &logged() const { return harness->log(); }

	int32_t execute(int32_t cycles) { return (*cpu_get_class_data(cpu)->execute)(cpu, cycles); }

	uint64_t reg(int index) { return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); }
	void set_reg(int index, uint64_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); }
	void set_line(int line, int state) { cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, uint64_t(state)); }

	uint8_t peek(uint32_t addr) { return memory_read_byte_8le(program, addr & Core::address_mask); }
	void poke(uint32_t addr, uint8_t value) { memory_write_byte_8le(program, addr & Core::address_mask, value); }
	void load(uint32_t addr, const std::vector<uint8_t> &bytes)
	{
		for (size_t i = 0; i < bytes.size(); i++)
			poke(uint32_t(addr + i), bytes[i]);
	}
	// Assembles at org, loads the bytes there and points PC at them.
	bool load_asm(const std::string &source, uint16_t org, assembled *out = nullptr)
	{
		assembled result;
		if (!assemble(source, org, result))
			return false;
		load(org, result.bytes);
		set_reg(Core::pc, org);
		if (out != nullptr)
			*out = result;
		return true;
	}

	void set_value(const reg_value &rv)
	{
		if (rv.index == T_F)
			set_reg(Core::af, (reg(Core::af) & 0xff00) | rv.value);
		else if (rv.index == T_EA)
			Core::ea(z) = rv.value;
		else if (rv.index == T_RRAW)
			Core::r(z) = uint8_t(rv.value);
		else
			set_reg(rv.index, rv.value);
	}

	uint32_t get_value(int index)
	{
		if (index == T_F)
			return uint32_t(reg(Core::af) & 0xff);
		if (index == T_EA)
			return Core::ea(z);
		if (index == T_RRAW)
			return Core::r(z);
		return uint32_t(reg(index));
	}

	// Boots, sets the case up with AF = 0, SP = F000h and PC at the code,
	// runs it and checks everything it names.
	void run_case(const cpu_case &c)
	{
		SCOPED_TRACE(c.name);
		boot();
		port_input = inputs;
		set_reg(Core::af, 0);
		set_reg(Core::sp, 0xf000);
		set_reg(Core::pc, CODE);
		if (c.source[0] != 0 && !load_asm(c.source, CODE))
		{
			shutdown();
			return;
		}
		for (const mem_bytes &m : c.memory)
			load(m.addr, m.bytes);
		for (const reg_value &rv : c.before)
			set_value(rv);
		if (c.irq >= 0)
		{
			irq_vector = c.irq;
			set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
		}
		if (c.nmi)
			set_line(NMI_LINE, ASSERT_LINE);

		int total = 0;
		if (c.steps > 0)
			for (int i = 0; i < c.steps; i++)
				total += execute(1);
		else
			total = execute(c.budget);

		EXPECT_EQ(total, c.cycles) << "cycles";
		for (const reg_value &rv : c.after)
			EXPECT_EQ(get_value(rv.index), rv.value) << Core::reg_name(rv.index) << std::hex << " is "
			                                         << get_value(rv.index) << ", expected " << rv.value;
		for (const mem_bytes &m : c.memory_after)
			for (size_t i = 0; i < m.bytes.size(); i++)
				EXPECT_EQ(peek(uint32_t(m.addr + i)), m.bytes[i]) << std::hex << "memory at " << (m.addr + i);
		EXPECT_EQ(ports, c.ports) << "port traffic";
		EXPECT_EQ(int(logged().size()), c.messages) << "log lines";
		shutdown();
	}

	void run_cases(const std::vector<cpu_case> &cases)
	{
		for (const cpu_case &c : cases)
			run_case(c);
	}

	// For every opcode that does not branch, the core's PC advance equals
	// the disassembled length: the two agree on the shape of every page.
	void check_pc_advance(cpu_disassemble_func dasm)
	{
		boot(Core::driver(), false);
		std::vector<std::vector<uint8_t>> ops;
		for (int a = 0; a < 256; a++)
			if (a != 0xcb && a != 0xdd && a != 0xed && a != 0xfd)
				ops.push_back({ uint8_t(a) });
		for (int pre : { 0xcb, 0xed, 0xdd, 0xfd })
			for (int a = 0; a < 256; a++)
				if (!((pre == 0xdd || pre == 0xfd) && (a == 0xcb || a == 0xdd || a == 0xed || a == 0xfd)))
					ops.push_back({ uint8_t(pre), uint8_t(a) });
		for (int pre : { 0xdd, 0xfd })
			for (int a = 0; a < 256; a++)
				ops.push_back({ uint8_t(pre), 0xcb, 0x05, uint8_t(a) });

		int checked = 0;
		for (const std::vector<uint8_t> &op : ops)
		{
			if (branches(op))
				continue;
			std::vector<uint8_t> bytes = op;
			if (bytes.size() < 4)
				bytes.insert(bytes.end(), { 0x12, 0x34, 0x56 });
			bytes.resize(4);
			char text[DASM_BUFFER_SIZE];
			const uint32_t result = dasm(cpu, text, 0x9000, bytes.data(), bytes.data(), 0);
			if (std::string(text).rfind("db", 0) == 0 || std::string(text).rfind("defb", 0) == 0)
				continue;   // a prefix with no index meaning: the core runs on with the next opcode
			load(0x9000, bytes);
			set_reg(Core::pc, 0x9000);
			set_reg(Core::bc, 0x0101);
			set_reg(Core::hl, 0x2000);
			set_reg(Core::ix, 0x2000);
			set_reg(Core::iy, 0x2000);
			set_reg(Core::sp, 0xf000);
			set_reg(Core::halt, 0);
			execute(1);
			char hex[16];
			std::snprintf(hex, sizeof(hex), "%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2], bytes[3]);
			EXPECT_EQ(reg(Core::pc) - 0x9000, result & DASM_LENGTH_MASK) << hex << ": " << text;
			checked++;
		}
		EXPECT_GT(checked, 1000);
	}

	std::unique_ptr<test_machine> harness;
	running_machine *machine = nullptr;
	running_device *cpu = nullptr;
	state *z = nullptr;
	address_space *program = nullptr;
	std::vector<uint8_t> inputs;   // what IN returns in each case, in turn
};

} // namespace zilogtest
