// m6809run.cpp - runs a 6809 program that talks to a FLEX-style console.
//
//   m6809run <file> [-org A] [-cpu m6809|m6809e|hd6309] [-limit cycles] [-debug [-debugscript FILE]]
//
// The machine: one CPU under the scheduler at 1 MHz, 64 KB of RAM through
// the memory system, the program loaded as Motorola S-records (a file that
// starts with "S0"/"S1"/"S9" lines; the S9 record gives the start) or as a
// raw binary at -org (default 0100h), where it starts. S starts at CD00h.
// Page CDxxh is the console: fetching the opcode at
//   CD18h prints A,
//   CD1Eh prints CR LF and the text at X up to an 04h,
//   CD24h prints CR LF,
// and each then returns (the page answers RTS there); a jump to CD03h ends
// the run (the page answers SYNC there, so the rest of the slice passes idle). The output is printed as it comes, then the runner's final line.
// A program that ends passes when its output holds the line "OK" and no
// "FAILED"; any other end fails. A run stops after -limit cycles (default
// 4,000,000,000) with no result.
#include "emu/cpu/hd6309/hd6309.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 1000000;
constexpr uint32_t CONSOLE = 0xcd00;
constexpr uint8_t RTS = 0x39;

// The console page; its verdict is the CP/M console's (ends on its own,
// fails on a failure text).
class flex_console : public romrun_cpm_console
{
public:
	flex_console() : romrun_cpm_console({ "\r\nOK" }, { "FAILED" }) {}

	uint8_t fetch(running_device *cpu, address_space *space, uint32_t offset)
	{
		const auto reg = [cpu](int index) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); };
		switch (offset)
		{
			case 0x03:   // the warm start: the run ends, the CPU waits in SYNC
				m_ended = true;
				m_ended_at = cpu_cycles_total(cpu);
				cpu_abort_timeslice(cpu);
				return 0x13;
			case 0x18: put(char(reg(M6809_A) & 0xff)); return RTS;
			case 0x1e:
				put('\r');
				put('\n');
				for (uint32_t a = reg(M6809_X) & 0xffff, n = 0; n < 0x10000; a = (a + 1) & 0xffff, n++)
				{
					const uint8_t c = memory_read_byte_8be(space, a);
					if (c == 0x04)
						break;
					put(char(c));
				}
				return RTS;
			case 0x24: put('\r'); put('\n'); return RTS;
			default: return RTS;
		}
	}
};

flex_console *console;
running_device *cpu;

uint8_t console_r(address_space *space, offs_t offset)
{
	if (space->debugger_access)
		return RTS;
	return console->fetch(cpu, space, offset & 0xff);
}

ADDRESS_MAP_START(flex_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xccff) AM_RAM
	AM_RANGE(0xcd00, 0xcdff) AM_READ(console_r)
	AM_RANGE(0xce00, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(m6809, "m6809run", m6809_get_info, CLOCK, flex_map)
TEST_CPU_SYSTEM(m6809e, "m6809erun", m6809e_get_info, CLOCK * 4, flex_map)
TEST_CPU_SYSTEM(hd6309, "hd6309run", hd6309_get_info, CLOCK * 4, flex_map)

const romrun_cpu cpu_choices[] = {
	{ "m6809", &m6809_driver }, { "m6809e", &m6809e_driver }, { "hd6309", &hd6309_driver },
};

int hex_value(const std::string &line, size_t at, size_t digits, uint32_t &value)
{
	if (at + digits > line.size())
		return 0;
	value = 0;
	for (size_t i = 0; i < digits; i++)
	{
		const int d = romrun_hex_digit(line[at + i]);
		if (d < 0)
			return 0;
		value = (value << 4) | uint32_t(d);
	}
	return 1;
}

// S1 data records and the S9 start; S0 and S5 are skipped. False on a bad line.
bool load_srecords(const std::vector<uint8_t> &file, std::vector<std::pair<uint32_t, uint8_t>> &bytes, int64_t &start)
{
	std::string text(file.begin(), file.end()), line;
	size_t pos = 0;
	while (pos < text.size())
	{
		size_t end = text.find_first_of("\r\n", pos);
		if (end == std::string::npos)
			end = text.size();
		line = text.substr(pos, end - pos);
		pos = end + 1;
		if (line.empty())
			continue;
		uint32_t count = 0, address = 0, sum = 0, v = 0;
		if (line.size() < 10 || line[0] != 'S' || !hex_value(line, 2, 2, count) || line.size() < 4 + 2 * count)
			return false;
		for (uint32_t i = 0; i < count + 1; i++)
		{
			if (!hex_value(line, 2 + 2 * i, 2, v))
				return false;
			sum += v;
		}
		if ((sum & 0xff) != 0xff || !hex_value(line, 4, 4, address))
			return false;
		if (line[1] == '1')
			for (uint32_t i = 0; i + 3 < count; i++)
			{
				hex_value(line, 8 + 2 * i, 2, v);
				bytes.emplace_back((address + i) & 0xffff, uint8_t(v));
			}
		else if (line[1] == '9')
			start = address;
		else if (line[1] != '0' && line[1] != '5')
			return false;
	}
	return true;
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s <file> [-org A] [-cpu m6809|m6809e|hd6309] [-limit cycles] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const romrun_cpu *chosen = &cpu_choices[0];
	const char *path = nullptr;
	uint64_t org = 0x0100, limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("m6809run", cpu_choices, argv[++i], "m6809, m6809e or hd6309");
			if (chosen == nullptr)
				return 2;
		}
		else if ((std::strcmp(argv[i], "-org") == 0 || std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			const bool is_org = argv[i][1] == 'o';
			if (!romrun_number_option("m6809run", argv[i], argv[i + 1], is_org ? org : limit, 0,
			                          is_org ? 0xffff : ~uint64_t(0)))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> file;
	if (!romrun_read_image("m6809run", path, 0x40000, file))
		return 2;
	std::vector<std::pair<uint32_t, uint8_t>> bytes;
	int64_t start = -1;
	if (file.size() >= 2 && file[0] == 'S' && file[1] >= '0' && file[1] <= '9')
	{
		if (!load_srecords(file, bytes, start))
		{
			std::fprintf(stderr, "m6809run: %s: bad S-record\n", path);
			return 2;
		}
		if (start < 0)
			start = bytes.empty() ? int64_t(org) : int64_t(bytes.front().first);
	}
	else
	{
		if (!romrun_fits("m6809run", path, file.size(), org, 0x10000))
			return 2;
		for (size_t i = 0; i < file.size(); i++)
			bytes.emplace_back(uint32_t(org + i), file[i]);
		start = int64_t(org);
	}

	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	harness.reset();
	cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (const auto &b : bytes)
		memory_write_byte_8be(program, b.first, b.second);
	cpu_write_register(cpu, CPUINFO_REGISTER + M6809_PC, uint64_t(start));
	cpu_write_register(cpu, CPUINFO_REGISTER + M6809_S, CONSOLE);

	flex_console flex;
	console = &flex;
	romrun_setup setup = { "m6809run", &harness, slice_end, cpu, M6809_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &flex });
	return romrun_report("m6809run", outcome, flex.partial_line());
}
