// bench_avr8.cpp - the AVR8 core's speed on a C program.
//
//   bench_avr8 [passes] [rounds]
//
// avr-gcc builds a C program (avr-libc's start code, an ATmega168) that
// runs a CRC-16 over 256 bytes, a bubble sort and 16-bit multiplies,
// passes times (200 by default). The core runs it in slices of 100,000
// cycles until PC reaches avr-libc's stop loop, rounds times (5 by
// default); the fastest counts. A run one instruction at a time counts the
// instructions and cycles and must end with the same result. Printed: the
// instructions, cycles and ns per instruction.
#include "assembler.h"
#include "testmachine.h"

#include "emu/addrmap.h"
#include "emu/cpu/avr8/avr8.h"
#include "emu/cpuintrf.h"
#include "emu/mconfig.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(avr8_bench_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(avr8_bench_data, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(avr8_bench_config)
	MCONFIG_CPU_ADD("maincpu", avr8_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, avr8_bench_program)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, avr8_bench_data)
MCONFIG_END

constexpr game_driver avr8_bench_driver = make_test_driver("avr8bench", avr8_bench_config);

std::string program_source(int passes)
{
	return R"(
#include <stdint.h>
volatile uint16_t result;
static uint8_t buf[256];
int main(void)
{
	uint16_t crc = 0xffff, acc = 1;
	for (uint16_t i = 0; i < 256; i++)
		buf[i] = (uint8_t)(i * 37 + 11);
	for (uint8_t pass = 0; pass < )" + std::to_string(passes) + R"(; pass++)
	{
		for (uint16_t i = 0; i < 256; i++)
		{
			crc ^= buf[i];
			for (uint8_t b = 0; b < 8; b++)
				crc = (crc & 1) ? (crc >> 1) ^ 0xa001 : crc >> 1;
		}
		for (uint8_t i = 0; i < 40; i++)
			for (uint8_t j = 0; j + 1 < 40 - i; j++)
				if (buf[j] > buf[j + 1])
				{
					uint8_t t = buf[j];
					buf[j] = buf[j + 1];
					buf[j + 1] = t;
				}
		for (uint8_t i = 0; i < 64; i++)
			acc = acc * 31 + buf[i] * crc;
		buf[pass & 0xff] ^= (uint8_t)acc;
	}
	result = crc ^ acc;
	return 0;
}
)";
}

struct run_figures
{
	double   seconds = 0;
	uint64_t cycles = 0, instructions = 0;
	uint16_t result = 0;
};

// A machine with the image loaded and SP at the end of the ATmega168's RAM.
struct bench_machine
{
	test_machine harness{ &avr8_bench_driver };
	running_device *cpu = nullptr;
	address_space *data = nullptr;
	avr8_state *s = nullptr;
	cpu_execute_func execute = nullptr;

	explicit bench_machine(const std::vector<uint8_t> &image)
	{
		harness.start_core().reset();
		cpu = harness.device("maincpu");
		address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		data = device_get_space(cpu, ADDRESS_SPACE_IO);
		for (size_t i = 0; i < image.size(); i++)
			memory_write_byte_8le(program, offs_t(i), image[i]);
		memory_write_byte_8le(data, 0x5d, 0xff);
		memory_write_byte_8le(data, 0x5e, 0x04);
		s = static_cast<avr8_state *>(cpu_get_context(cpu));
		execute = cpu_get_class_data(cpu)->execute;
	}
};

run_figures run_core(const std::vector<uint8_t> &image, uint32_t stop, uint32_t result_at)
{
	bench_machine m(image);
	run_figures out;
	const auto start = std::chrono::steady_clock::now();
	// whole slices to the stop loop, which then runs to the end of its slice
	while (m.s->pc * 2 != stop && out.cycles < 100000000000ull)
		out.cycles += uint64_t((*m.execute)(m.cpu, 100000));
	out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	out.result = uint16_t(memory_read_byte_8le(m.data, result_at) | (memory_read_byte_8le(m.data, result_at + 1) << 8));
	return out;
}

// The instructions and cycles to the stop loop, one instruction per call.
run_figures count_core(const std::vector<uint8_t> &image, uint32_t stop, uint32_t result_at)
{
	bench_machine m(image);
	run_figures out;
	while (m.s->pc * 2 != stop)
	{
		out.cycles += uint64_t((*m.execute)(m.cpu, 1));
		out.instructions++;
	}
	out.result = uint16_t(memory_read_byte_8le(m.data, result_at) | (memory_read_byte_8le(m.data, result_at + 1) << 8));
	return out;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const int passes = argc > 1 ? std::atoi(argv[1]) : 200;
	const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
	if (passes < 1 || passes > 255 || rounds < 1)
	{
		std::fprintf(stderr, "usage: bench_avr8 [passes 1-255] [rounds]\n");
		return 1;
	}
	const asm_outcome built = asm_assemble(ASM_AVR_C, program_source(passes), 0);
	if (built.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_avr8: the program did not build: %s\n", built.message.c_str());
		return 1;
	}
	const std::vector<uint8_t> &image = built.program.bytes;
	const uint32_t stop = built.program.labels.at("__stop_program");
	const uint32_t result_at = built.program.labels.at("result");

	const run_figures counted = count_core(image, stop, result_at);
	double core_best = 1e30;
	uint16_t core_result = 0;
	for (int round = 0; round < rounds; round++)
	{
		const run_figures f = run_core(image, stop, result_at);
		core_best = std::min(core_best, f.seconds);
		core_result = f.result;
	}
	std::printf("program: %d passes, result %04x\n", passes, core_result);
	std::printf("core: %llu instructions, %llu cycles, %.2f ns/instruction\n", (unsigned long long)counted.instructions,
	            (unsigned long long)counted.cycles, core_best * 1e9 / double(counted.instructions));
	if (core_result != counted.result)
	{
		std::fprintf(stderr, "bench_avr8: the run in slices ended with %04x, the run by instructions with %04x\n",
		             core_result, counted.result);
		return 1;
	}
	return 0;
}
