// arm7run.cpp - runs an ARM program image on a handheld-style test machine.
//
//   arm7run <image> [-cpu arm7|arm9|pxa255|sa1110] [-limit cycles] [-debug [-debugscript FILE]]
//
// The machine: the CPU at 16.78 MHz under the scheduler, and as plain RAM
//   02000000-0203FFFF  work RAM (256 KB)     05000000-050003FF  palette
//   03000000-03007FFF  work RAM (32 KB)      06000000-06017FFF  video RAM
//   04000000-040003FF  the I/O page          07000000-070003FF  OAM
//   08000000-09FFFFFF  the image (raw binary, as objcopy -O binary writes it)
// The CPU starts in ARM state at 08000000h in supervisor mode, with SP
// (R13 of supervisor mode) at 03007F00h.
//
// The result word at 040003FCh decides: 1 passes, any other value but 0
// fails (a program writes the number of its failing check). The run also
// stops at a branch to itself (ARM "b ." or Thumb "b ."), then without a
// verdict when the word is still 0. At the end the registers R0-R15 and the
// CPSR are printed, the instructions a second, counted run executed in the
// same cycles (emulated MIPS), then the runner's final line.
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 16777216;
constexpr offs_t ROM_BASE = 0x08000000;
constexpr size_t ROM_SIZE = 0x02000000;
constexpr offs_t RESULT = 0x040003fc;

// clang-format off
ADDRESS_MAP_START(handheld_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x02000000, 0x0203ffff) AM_RAM
	AM_RANGE(0x03000000, 0x03007fff) AM_RAM
	AM_RANGE(0x04000000, 0x040003ff) AM_RAM
	AM_RANGE(0x05000000, 0x050003ff) AM_RAM
	AM_RANGE(0x06000000, 0x06017fff) AM_RAM
	AM_RANGE(0x07000000, 0x070003ff) AM_RAM
	AM_RANGE(0x08000000, 0x09ffffff) AM_RAM
ADDRESS_MAP_END

#define ARM7RUN_MACHINE(name, get_info) TEST_CPU_SYSTEM(name, #name, get_info, CLOCK, handheld_map)
ARM7RUN_MACHINE(arm7, arm7_get_info)
ARM7RUN_MACHINE(arm9, arm9_get_info)
ARM7RUN_MACHINE(pxa255, pxa255_get_info)
ARM7RUN_MACHINE(sa1110, sa1110_get_info)
#undef ARM7RUN_MACHINE
// clang-format on

const romrun_cpu choices[] = {
	{ "arm7", &arm7_driver }, { "arm9", &arm9_driver }, { "pxa255", &pxa255_driver }, { "sa1110", &sa1110_driver },
};

// The result word, and the end at a branch to itself.
class result_word : public romrun_monitor
{
public:
	romrun_verdict check(running_device *cpu, uint64_t pc) override
	{
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		const uint32_t value = memory_read_dword_32le(space, RESULT);
		if (value != 0)
			return value == 1 ? ROMRUN_PASSED : ROMRUN_FAILED;
		const bool thumb = (static_cast<const arm7_state *>(cpu_get_context(cpu))->sArmRegister[16] & ARM7_CPSR_T) != 0;
		const bool self = thumb ? memory_read_word_32le(space, offs_t(pc)) == 0xe7fe
		                        : (memory_read_dword_32le(space, offs_t(pc)) & 0x0fffffff) == 0x0afffffe;
		if (self && !m_ended)
		{
			m_ended = true;
			m_ended_at = cpu_cycles_total(cpu);
		}
		return ROMRUN_GOING;
	}
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_ended_at; }

private:
	bool     m_ended = false;
	uint64_t m_ended_at = 0;
};

struct run_options
{
	const romrun_cpu *variant;
	uint64_t              limit;
};

running_device *boot(test_machine &harness, const std::vector<uint8_t> &image)
{
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
		memory_write_byte_32le(program, offs_t(ROM_BASE + i), image[i]);
	cpu_write_register(cpu, CPUINFO_REGISTER + ARM7_PC, ROM_BASE);
	cpu_write_register(cpu, CPUINFO_REGISTER + ARM7_SR13, 0x03007f00);
	return cpu;
}

// R0-R15 of the current mode and the CPSR.
void print_registers(running_device *cpu)
{
	const arm7_state *m = static_cast<const arm7_state *>(cpu_get_context(cpu));
	const uint32_t cpsr = m->sArmRegister[16];
	for (int n = 0; n < 16; n++)
		std::printf("R%-2d=%08x%s", n, unsigned(m->sArmRegister[arm7_register_bank_map[cpsr & 15][n]]),
		            n % 4 == 3 ? "\n" : "  ");
	std::printf("CPSR=%08x  %s\n", unsigned(cpsr), device_get_info_string(cpu, CPUINFO_STR_FLAGS));
}

// The same run again, one instruction an execute call, up to the cycles.
uint64_t count_instructions(const std::vector<uint8_t> &image, const run_options &options, uint64_t cycles)
{
	test_machine harness(options.variant->driver);
	harness.start_core();
	harness.reset();
	running_device *cpu = boot(harness, image);
	const auto execute = cpu_get_class_data(cpu)->execute;
	uint64_t n = 0;
	for (uint64_t spent = 0; spent < cycles; n++)
		spent += uint64_t(execute(cpu, 1));
	return n;
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s <image> [-cpu arm7|arm9|pxa255|sa1110] [-limit cycles] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	run_options options{ &choices[0], romrun_default_limit() };
	const char *path = nullptr;
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			options.variant = romrun_cpu_option("arm7run", choices, argv[++i]);
			if (options.variant == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-limit") == 0 && has_value)
		{
			if (!romrun_number_option("arm7run", argv[i], argv[i + 1], options.limit))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> image;
	if (!romrun_read_image("arm7run", path, ROM_SIZE, image))
		return 2;

	debugger.install();
	romrun_outcome outcome;
	{
		test_machine harness(options.variant->driver);
		emu_timer *slice_end = romrun_start_machine(harness, &debugger);
		harness.reset();
		running_device *cpu = boot(harness, image);
		result_word result;
		romrun_setup setup = { "arm7run", &harness, slice_end, cpu, ARM7_PC, options.limit };
		outcome = romrun_run(setup, { &result });
		print_registers(cpu);
	}
	if (!debugger.enabled())
	{
		const uint64_t instructions = count_instructions(image, options, outcome.cycles);
		std::printf("arm7run: %llu instructions: %.1f emulated MIPS\n", static_cast<unsigned long long>(instructions),
		            outcome.seconds > 0 ? double(instructions) / outcome.seconds / 1e6 : 0.0);
	}
	return romrun_report("arm7run", outcome, false);
}
