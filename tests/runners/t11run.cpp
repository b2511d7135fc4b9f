// t11run.cpp - runs a T-11 program from an absolute-loader paper tape.
//
//   t11run <tape> [-sw N] [-passes N] [-limit cycles] [-debug [-debugscript FILE]]
//
// The machine: one T-11 at 2.5 MHz under the scheduler, through the memory
// system (addresses octal):
//   000000-157777  RAM, 56 KB, loaded from the tape
//   177560         receiver status: no character ever arrives (bit 7 clear)
//   177562         receiver data: reads 0
//   177564         transmitter status: always ready (bit 7 set)
//   177566         transmitter data: a byte written there is typed
//   177570         switch register: reads N (-sw, 0 by default); writes are
//                  the display register's, which shows nothing
// Both status registers keep the interrupt-enable bit (6) as written; no
// interrupt is raised. The tape's blocks are 001 000, a byte count (6 + the
// data), the load address, the data and a checksum byte that brings the
// block's sum to 0; the block of count 6 ends the tape and gives the start
// address, where the CPU starts (SP 000376, priority 7).
//
// Each BEL (007) typed is a completed pass: the run passes after N of them
// (-passes, 1 by default). A trap through 004 fails it: the T-11's HALT (and
// opcodes 000010-000017) traps there. Then the output, the cycles and the
// emulated MHz are printed.
#include "emu/cpu/t11/t11.h"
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

constexpr uint32_t CLOCK = 2500000;
constexpr uint32_t RAM_END = 0160000;   // 56 KB
constexpr size_t TAPE_MAX = 1 << 20;

// The console: text and passes; a trap through 004 ends the run as failed.
class t11_console : public romrun_text_monitor
{
public:
	explicit t11_console(uint64_t passes) : romrun_text_monitor({}, {}), m_wanted(passes) {}

	void type(uint8_t c, running_device *cpu)
	{
		if (m_ended)
			return;   // the rest of the scheduler's slice after the end
		c &= 0x7f;
		if (c != 007)
		{
			put(char(c));
			return;
		}
		if (++m_passes >= m_wanted)
			end(cpu);
	}
	void halted(running_device *cpu, uint32_t at)
	{
		if (m_ended)
			return;
		m_halt = true;
		m_halt_at = at;
		end(cpu);
	}

	romrun_verdict check(running_device *, uint64_t) override
	{
		if (m_halt)
			return ROMRUN_FAILED;
		return m_passes >= m_wanted ? ROMRUN_PASSED : ROMRUN_GOING;
	}
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_ended_at; }
	uint64_t output_count() const override { return m_text.size() + m_passes; }
	uint64_t passes() const { return m_passes; }
	bool halt() const { return m_halt; }
	uint32_t halt_at() const { return m_halt_at; }

private:
	void end(running_device *cpu)
	{
		if (m_ended)
			return;
		m_ended = true;
		m_ended_at = cpu_cycles_total(cpu);
		cpu_abort_timeslice(cpu);
	}

	uint64_t m_wanted, m_passes = 0;
	bool     m_halt = false;
	uint32_t m_halt_at = 0;
};

t11_console *console;
running_device *cpu;
uint16_t switches;
uint16_t status_ie[2];    // receiver, transmitter: bit 6 as written
uint16_t vectors[4];      // 000000-000007, watched for the trap through 004

// The word at a of RAM, the vectors' own included.
uint16_t ram_word(uint32_t a)
{
	a &= 0xfffe;
	if (a < 8)
		return vectors[a >> 1];
	return memory_read_word_16le(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), a);
}

// The trap entry reads the new PC at 004: a trap through 004 when the
// instruction being executed is HALT or one of 000010-000017.
uint16_t vectors_r(address_space *, offs_t offset, uint16_t)
{
	if (offset == 2 && cpu != nullptr)
	{
		const uint32_t at = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPCBASE));
		const uint16_t op = ram_word(at);
		if (op == 0 || (op >= 010 && op <= 017))
			console->halted(cpu, at);
	}
	return vectors[offset & 3];
}

void vectors_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint16_t &v = vectors[offset & 3];
	v = uint16_t((v & ~mem_mask) | (data & mem_mask));
}

uint16_t console_r(address_space *, offs_t offset, uint16_t)
{
	switch (offset & 3)
	{
		case 0: return status_ie[0];            // receiver: nothing arrives
		case 2: return uint16_t(0x80 | status_ie[1]);
		default: return 0;
	}
}

void console_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if ((mem_mask & 0x00ff) == 0)
		return;   // the high bytes hold nothing writable
	switch (offset & 3)
	{
		case 0: status_ie[0] = data & 0x40; break;
		case 2: status_ie[1] = data & 0x40; break;
		case 3: console->type(uint8_t(data), cpu); break;
		default: break;
	}
}

uint16_t switches_r(address_space *, offs_t, uint16_t)
{
	return switches;
}

void display_w(address_space *, offs_t, uint16_t, uint16_t) {}

ADDRESS_MAP_START(t11run_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0000000, 0000007) AM_READWRITE(vectors_r, vectors_w)
	AM_RANGE(0000010, RAM_END - 1) AM_RAM
	AM_RANGE(0177560, 0177567) AM_READWRITE(console_r, console_w)
	AM_RANGE(0177570, 0177571) AM_READWRITE(switches_r, display_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(t11run, "t11run", t11_get_info, CLOCK, t11run_map)

// One block of the tape.
struct tape_block
{
	uint32_t             address;
	std::vector<uint8_t> data;
};

// The tape's blocks up to the end block, whose address is the start;
// false after a message on stderr.
bool read_tape(const char *path, const std::vector<uint8_t> &tape, std::vector<tape_block> &blocks, uint32_t &start)
{
	size_t at = 0;
	for (;;)
	{
		while (at < tape.size() && tape[at] != 1)
			at++;   // leader, and anything before a block's first frame
		if (at + 6 > tape.size())
		{
			std::fprintf(stderr, "t11run: %s has no end block\n", path);
			return false;
		}
		if (tape[at + 1] != 0)
		{
			at++;
			continue;
		}
		const size_t count = tape[at + 2] | (size_t(tape[at + 3]) << 8);
		const uint32_t address = tape[at + 4] | (uint32_t(tape[at + 5]) << 8);
		if (count < 6)
		{
			std::fprintf(stderr, "t11run: %s: the block at byte %zu has a bad byte count %zu\n", path, at, count);
			return false;
		}
		if (at + count + 1 > tape.size())
		{
			std::fprintf(stderr, "t11run: %s ends inside the block at byte %zu\n", path, at);
			return false;
		}
		uint8_t sum = 0;
		for (size_t i = 0; i <= count; i++)
			sum = uint8_t(sum + tape[at + i]);
		if (sum != 0)
		{
			std::fprintf(stderr, "t11run: %s: the block at byte %zu fails its checksum\n", path, at);
			return false;
		}
		if (count == 6)
		{
			if (address & 1)
			{
				std::fprintf(stderr, "t11run: %s gives no start address (its end block holds %06o)\n", path, address);
				return false;
			}
			start = address;
			return true;
		}
		if (address + (count - 6) > RAM_END)
		{
			std::fprintf(stderr, "t11run: %s: the block at %06o runs past the 56 KB of RAM\n", path, address);
			return false;
		}
		blocks.push_back({ address, std::vector<uint8_t>(tape.begin() + long(at + 6), tape.begin() + long(at + count)) });
		at += count + 1;
	}
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s <tape> [-sw N] [-passes N] [-limit cycles] [-debug [-debugscript FILE]]\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const char *path = nullptr;
	uint64_t sw = 0, passes = 1, limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		const char *a = argv[i];
		if (std::strcmp(a, "-sw") == 0 && has_value)
		{
			if (!romrun_number_option("t11run", a, argv[++i], sw, 0, 0xffff))
				return 2;
		}
		else if (std::strcmp(a, "-passes") == 0 && has_value)
		{
			if (!romrun_number_option("t11run", a, argv[++i], passes, 1))
				return 2;
		}
		else if (std::strcmp(a, "-limit") == 0 && has_value)
		{
			if (!romrun_number_option("t11run", a, argv[++i], limit))
				return 2;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> tape;
	if (!romrun_read_image("t11run", path, TAPE_MAX, tape))
		return 2;
	std::vector<tape_block> blocks;
	uint32_t start = 0;
	if (!read_tape(path, tape, blocks, start))
		return 2;

	t11_console text(passes);
	console = &text;
	switches = uint16_t(sw);
	debugger.install();
	test_machine harness(&t11run_driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	harness.reset();
	cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (const tape_block &b : blocks)
		for (size_t i = 0; i < b.data.size(); i++)
			memory_write_byte_16le(program, offs_t(b.address + i), b.data[i]);
	cpu_write_register(cpu, CPUINFO_REGISTER + T11_PC, start);

	romrun_setup setup = { "t11run", &harness, slice_end, cpu, T11_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &text });
	if (text.halt())
		std::printf("%st11run: trap through 004 by the instruction at %06o\n", text.partial_line() ? "\n" : "",
		            unsigned(text.halt_at()));
	std::printf("%st11run: %llu passes\n", text.partial_line() && !text.halt() ? "\n" : "",
	            static_cast<unsigned long long>(text.passes()));
	return romrun_report("t11run", outcome, false);
}
