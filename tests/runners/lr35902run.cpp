// lr35902run.cpp - runs an LR35902 test ROM that reports over the serial
// port, and prints what it sends.
//
//   lr35902run [-limit cycles] <rom.gb>
//
// The machine: the LR35902 core at 4.194304 MHz under the scheduler, the ROM
// (up to 32 KB) at 0000h-7FFFh, RAM from 8000h to FEFFh and in the high
// page, the timer (DIV FF04, TIMA FF05, TMA FF06, TAC FF07: TIMA counts the
// divider's falling timer bit, so that clearing DIV restarts its count; an
// overflow requests interrupt line 2), IF at FF0F, the speed switch at FF4D
// and IE at FFFF. Writing 81h to the serial control FF02 sends the byte in
// FF01: it is printed, the transfer completes at once (FF01 reads FFh) and
// requests interrupt line 3. The CPU starts at 0100h with the registers a
// boot program leaves.
//
// The run ends when the ROM has sent "Passed" (exit code 0) or "Failed"
// (exit code 1), at the cycle limit or when it is stuck (exit code 2), with
// the runner's final line.
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 4194304;
constexpr size_t ROM_SIZE = 0x8000;

running_device *cpu;
uint8_t high_page[0x100];   // FF00-FFFF as stored
uint16_t div_counter;       // DIV is its high byte; TIMA counts its falling timer bit
romrun_serial_port *serial;

uint16_t cpu_reg16(int index) { return uint16_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); }
uint8_t cpu_reg(int index) { return uint8_t(cpu_reg16(index)); }
void set_cpu_reg(int index, uint32_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); }
void request(int line) { set_cpu_reg(LR35902_IF, cpu_reg(LR35902_IF) | (1u << line)); }

enum { SB = 0x01, SC = 0x02, DIV = 0x04, TIMA = 0x05, TMA = 0x06, TAC = 0x07, IF = 0x0f, KEY1 = 0x4d, IE = 0xff };

// TIMA steps on each falling edge of the divider bit TAC selects, while the
// timer is on: with the divider's count running, on clearing DIV, and on a
// TAC write that turns that bit's line low.
uint16_t timer_half_period()
{
	static const uint16_t halves[4] = { 512, 8, 32, 128 };
	return halves[high_page[TAC] & 3];
}

bool timer_line()
{
	return (high_page[TAC] & 0x04) && (div_counter & timer_half_period());
}

void tima_step()
{
	if (++high_page[TIMA] == 0)
	{
		high_page[TIMA] = high_page[TMA];
		request(2);
	}
}

// The cycles that passed, at the full count.
void timer_tick(running_device *, int cycles)
{
	const uint16_t old = div_counter;
	div_counter = uint16_t(old + cycles);
	if (!(high_page[TAC] & 0x04))
		return;
	const int shift = __builtin_ctz(timer_half_period()) + 1;
	for (uint16_t edges = uint16_t((div_counter >> shift) - (old >> shift)) & (0xffff >> shift); edges > 0; edges--)
		tima_step();
}

// The timer's registers and IF see the timer at the access's machine cycle.
void timer_sync(offs_t offset)
{
	if ((offset >= DIV && offset <= TAC) || offset == IF)
		lr35902_timer_sync(cpu);
}

uint8_t high_r(address_space *, offs_t offset)
{
	timer_sync(offset);
	switch (offset)
	{
		case SC:   return high_page[SC] | 0x7e;
		case DIV:  return uint8_t(div_counter >> 8);
		case TAC:  return high_page[TAC] | 0xf8;
		case IF:   return cpu_reg(LR35902_IF) | 0xe0;
		case KEY1: return cpu_reg(LR35902_SPEED);
		case IE:   return cpu_reg(LR35902_IE);
		default:   return high_page[offset];
	}
}

void high_w(address_space *, offs_t offset, uint8_t data)
{
	timer_sync(offset);
	switch (offset)
	{
		case SC:
			high_page[SC] = data;
			if ((data & 0x81) == 0x81)
			{
				serial->put(char(high_page[SB]));
				high_page[SB] = 0xff;
				high_page[SC] &= 0x7f;
				request(3);
			}
			break;
		case DIV:
			if (timer_line())
				tima_step();
			div_counter = 0;
			break;
		case TAC:
		{
			const bool was = timer_line();
			high_page[TAC] = data;
			if (was && !timer_line())
				tima_step();
			break;
		}
		case IF:   set_cpu_reg(LR35902_IF, data); break;
		case KEY1: set_cpu_reg(LR35902_SPEED, data); break;
		case IE:   set_cpu_reg(LR35902_IE, data); break;
		default:   high_page[offset] = data; break;
	}
}

// clang-format off
ADDRESS_MAP_START(gb_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xfeff) AM_RAM
	AM_RANGE(0xff00, 0xffff) AM_READWRITE(high_r, high_w)
ADDRESS_MAP_END
// clang-format on

// What a boot program leaves in the registers.
const uint16_t start_registers[6] = { 0x01b0, 0x0013, 0x00d8, 0x014d, 0xfffe, 0x0100 };
const lr35902_config gb_cpu_config = { start_registers, LR35902_FEATURE_HALT_BUG, timer_tick };

TEST_CPU_SYSTEM(gb, "lr35902run", lr35902_get_info, CLOCK, gb_map, MCONFIG_DEVICE_CONFIG(gb_cpu_config))

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s [-limit cycles] <rom.gb>\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	uint64_t limit = romrun_default_limit(2000000000);
	const char *path = nullptr;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("lr35902run", "limit", argv[++i], limit))
				return 2;
		}
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> rom;
	if (!romrun_read_image("lr35902run", path, ROM_SIZE, rom))
		return 2;
	rom.resize(ROM_SIZE, 0xff);

	test_machine harness(&gb_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	cpu = harness.device("maincpu");
	std::memcpy(memory_get_read_ptr(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), 0), rom.data(), rom.size());

	romrun_serial_port port({ "Passed" }, { "Failed" });
	serial = &port;
	romrun_setup setup = { "lr35902run", &harness, slice_end, cpu, LR35902_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &port });
	return romrun_report("lr35902run", outcome, true);
}
