// z80machine.h - a machine with one Z80 for the core's tests: 64 KB of RAM,
// an I/O space whose handlers record every access, and optionally a daisy
// chain of three test devices. Programs are assembled with pasmo at test
// time or written as bytes.
#pragma once

#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "emu/state.h"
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

namespace z80test {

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

ADDRESS_MAP_START(z80test_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(z80test_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

inline const z80_daisy_config daisy_chain[] = { "dev_a", "dev_b", "dev_c", nullptr };
inline const z80_daisy_config daisy_missing[] = { "dev_a", "nosuch", nullptr };
inline const z80_daisy_config daisy_empty[] = { nullptr };

#define Z80TEST_CPU(name, clock) \
	MCONFIG_CPU_ADD(name, z80_get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80test_program_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z80test_io_map)

inline MCONFIG_START(plain_config)
	Z80TEST_CPU("maincpu", 4000000)
MCONFIG_END

inline MCONFIG_START(daisy_config)
	MCONFIG_DEVICE_ADD("dev_a", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_b", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_c", daisy_get_info, 0)
	Z80TEST_CPU("maincpu", 4000000)
	MCONFIG_DEVICE_CONFIG(daisy_chain)
MCONFIG_END

inline MCONFIG_START(missing_config)
	MCONFIG_DEVICE_ADD("dev_a", daisy_get_info, 0)
	Z80TEST_CPU("maincpu", 4000000)
	MCONFIG_DEVICE_CONFIG(daisy_missing)
MCONFIG_END

inline MCONFIG_START(empty_chain_config)
	Z80TEST_CPU("maincpu", 4000000)
	MCONFIG_DEVICE_CONFIG(daisy_empty)
MCONFIG_END

inline MCONFIG_START(two_cpu_config)
	Z80TEST_CPU("maincpu", 4000000)
	Z80TEST_CPU("subcpu", 2000000)
MCONFIG_END

inline constexpr game_driver plain_driver = make_test_driver("plain", plain_config);
inline constexpr game_driver daisy_driver = make_test_driver("daisy", daisy_config);
inline constexpr game_driver missing_driver = make_test_driver("missing", missing_config);
inline constexpr game_driver empty_chain_driver = make_test_driver("emptychain", empty_chain_config);
inline constexpr game_driver two_cpu_driver = make_test_driver("twocpu", two_cpu_config);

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
	char dir[] = "/tmp/z80test.XXXXXX";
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

/* ----- the fixture ----- */

class z80_fixture : public ::testing::Test
{
protected:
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

	// Starts the machine as the run loop does and resets it; the CPU then
	// runs through execute() outside the scheduler. Without logging the
	// machine has no log callback at all.
	void boot(const game_driver *driver = &plain_driver, bool logging = true)
	{
		harness = std::make_unique<test_machine>(driver);
		if (logging)
			harness->capture_log();
		harness->start_state().start_timers().start_memory().start_scheduler().start_devices().reset();
		machine = harness->get();
		cpu = harness->device("maincpu");
		z = static_cast<z80_state *>(cpu_get_context(cpu));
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

	uint8_t peek(uint32_t addr) { return memory_read_byte_8le(program, addr & 0xffff); }
	void poke(uint32_t addr, uint8_t value) { memory_write_byte_8le(program, addr & 0xffff, value); }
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
		set_reg(Z80_PC, org);
		if (out != nullptr)
			*out = result;
		return true;
	}

	std::unique_ptr<test_machine> harness;
	running_machine *machine = nullptr;
	running_device *cpu = nullptr;
	z80_state *z = nullptr;
	address_space *program = nullptr;
};

} // namespace z80test
