// mcs51run.cpp - runs an MCS-51 program whose serial port is the console.
//
//   mcs51run [-cpu i8051|i8052|i80c52|ds5002fp] <file.hex> [-limit cycles] [-dump FILE]
//            [-debug [-debugscript FILE]]
//
// The machine: one CPU at 12 MHz (1 MHz of machine cycles), the program
// loaded from Intel HEX into a 64 KB program space (the internal ROM and
// RAM above it), 64 KB of external data memory plus the DS5002FP's 64 KB
// data partition, ports that read FFh. Every byte the serial port sends
// goes to stdout. The program ends at SJMP $ (80 FE); it fails when its
// output holds "FAIL", else passes. -dump writes the final internal RAM
// (256 bytes), the SFRs (128 bytes, 80-FF) and the PC (2 bytes, low first).
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 12000000;

class uart_console : public romrun_text_monitor
{
public:
	uart_console() : romrun_text_monitor({}, { "FAIL" }) {}
	romrun_verdict check(running_device *cpu, uint64_t pc) override
	{
		address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		const uint8_t *op = static_cast<const uint8_t *>(memory_get_read_ptr(program, offs_t(pc & 0xffff)));
		const uint8_t *rel = static_cast<const uint8_t *>(memory_get_read_ptr(program, offs_t((pc + 1) & 0xffff)));
		if (op == nullptr || rel == nullptr || op[0] != 0x80 || rel[0] != 0xfe)
			return ROMRUN_GOING;
		return m_text.find("FAIL") != std::string::npos ? ROMRUN_FAILED : ROMRUN_PASSED;
	}
};

uart_console *console;

void uart_send(running_device *, int data)
{
	console->put(char(data & 0xff));
	std::fflush(stdout);
}

uint8_t port_r(address_space *, offs_t) { return 0xff; }
void port_w(address_space *, offs_t, uint8_t) {}

ADDRESS_MAP_START(program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00000, 0x1ffff) AM_RAM
	AM_RANGE(0x20000, 0x20003) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

#define MCS51RUN_MACHINE(id) \
	TEST_CPU_SYSTEM(id, #id "run", id##_get_info, CLOCK, program_map, MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io_map))
MCS51RUN_MACHINE(i8051)
MCS51RUN_MACHINE(i8052)
MCS51RUN_MACHINE(i80c52)
MCS51RUN_MACHINE(ds5002fp)
#undef MCS51RUN_MACHINE

const romrun_cpu cpu_choices[] = {
	{ "i8051", &i8051_driver }, { "i8052", &i8052_driver }, { "i80c52", &i80c52_driver }, { "ds5002fp", &ds5002fp_driver },
};

// Data records (00) and the end (01); 02-05 are skipped. False with a
// message on a bad line.
bool load_hex(const std::vector<uint8_t> &file, std::vector<std::pair<uint32_t, uint8_t>> &bytes, std::string &error)
{
	const std::string text(file.begin(), file.end());
	size_t pos = 0;
	int number = 0;
	while (pos < text.size())
	{
		size_t end = text.find_first_of("\r\n", pos);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(pos, end - pos);
		pos = end + 1;
		number++;
		if (line.empty())
			continue;
		std::vector<uint8_t> raw;
		bool ok = line[0] == ':' && line.size() % 2 == 1 && line.size() >= 11;
		for (size_t i = 1; ok && i + 1 < line.size(); i += 2)
		{
			const int hi = romrun_hex_digit(line[i]), lo = romrun_hex_digit(line[i + 1]);
			ok = hi >= 0 && lo >= 0;
			raw.push_back(uint8_t(hi * 16 + lo));
		}
		uint32_t sum = 0;
		for (uint8_t b : raw)
			sum += b;
		if (!ok || raw.size() != size_t(raw[0]) + 5u || (sum & 0xff) != 0)
		{
			error = "bad Intel HEX record at line " + std::to_string(number);
			return false;
		}
		const uint32_t address = (uint32_t(raw[1]) << 8) | raw[2];
		if (raw[3] == 0x01)
			return true;
		if (raw[3] == 0x00)
		{
			if (address + raw[0] > 0x10000)
			{
				error = "record beyond 64 KB at line " + std::to_string(number);
				return false;
			}
			for (uint32_t i = 0; i < raw[0]; i++)
				bytes.emplace_back(address + i, raw[4 + i]);
		}
		else if (raw[3] > 0x05)
		{
			error = "unknown Intel HEX record type at line " + std::to_string(number);
			return false;
		}
	}
	error = "no end record";
	return false;
}

bool write_dump(const char *path, running_device *cpu)
{
	address_space *data = device_get_space(cpu, ADDRESS_SPACE_DATA);
	std::vector<uint8_t> out;
	for (uint32_t a = 0; a < 0x100; a++)
	{
		const uint8_t *p = static_cast<const uint8_t *>(memory_get_read_ptr(data, a));
		out.push_back(p != nullptr ? *p : 0);
	}
	for (uint32_t a = 0x180; a < 0x200; a++)
		out.push_back(*static_cast<const uint8_t *>(memory_get_read_ptr(data, a)));
	const uint32_t pc = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + MCS51_PC));
	out.push_back(uint8_t(pc));
	out.push_back(uint8_t(pc >> 8));
	FILE *f = std::fopen(path, "wb");
	if (f == nullptr)
		return false;
	const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
	return std::fclose(f) == 0 && ok;
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s [-cpu i8051|i8052|i80c52|ds5002fp] <file.hex> [-limit cycles] [-dump FILE] "
	                     "[-debug [-debugscript FILE]]\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const romrun_cpu *chosen = &cpu_choices[0];
	const char *path = nullptr, *dump = nullptr;
	uint64_t limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("mcs51run", cpu_choices, argv[++i], "i8051, i8052, i80c52 or ds5002fp");
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-limit") == 0 && has_value)
		{
			if (!romrun_number_option("mcs51run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (std::strcmp(argv[i], "-dump") == 0 && has_value)
			dump = argv[++i];
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> file;
	if (!romrun_read_image("mcs51run", path, 0x100000, file))
		return 2;
	std::vector<std::pair<uint32_t, uint8_t>> bytes;
	std::string error;
	if (!load_hex(file, bytes, error))
	{
		std::fprintf(stderr, "mcs51run: %s: %s\n", path, error.c_str());
		return 2;
	}

	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// the internal ROM is read-only to the bus: load through its memory
	for (const auto &b : bytes)
	{
		uint8_t *p = static_cast<uint8_t *>(memory_get_read_ptr(program, b.first));
		if (p != nullptr)
			*p = b.second;
	}

	uart_console uart;
	console = &uart;
	mcs51_install_serial_send(cpu, uart_send);
	romrun_setup setup = { "mcs51run", &harness, slice_end, cpu, MCS51_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &uart });
	if (dump != nullptr && !write_dump(dump, cpu))
	{
		std::fprintf(stderr, "mcs51run: cannot write %s\n", dump);
		return 2;
	}
	return romrun_report("mcs51run", outcome, uart.partial_line());
}
