// unsprun.cpp - runs a bare u'nSP program.
//
//   unsprun [-limit cycles] <file>
//
// The machine: one u'nSP at 27 MHz under the scheduler, RAM over words
// 0000-FFFFh of the program space. The image (raw big-endian words) is
// loaded at word 0 and the CPU starts through the reset vector at word
// FFF7h. A write to word FFFFh ends the run with the value as its exit code
// (0 passes); otherwise it runs to the limit. The final line gives the
// cycles and the emulated MHz.
#include "emu/cpu/unsp/unsp.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 27000000;
constexpr size_t MEMORY = 0x20000;   // bytes

class end_port : public romrun_text_monitor
{
public:
	end_port() : romrun_text_monitor({}, {}) {}
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_ended_at; }
	romrun_verdict check(running_device *, uint64_t) override
	{
		if (!m_ended)
			return ROMRUN_GOING;
		return exit_code == 0 ? ROMRUN_PASSED : ROMRUN_FAILED;
	}
	void end(running_device *cpu, int code)
	{
		exit_code = code;
		m_ended = true;
		m_ended_at = cpu_cycles_total(cpu);
		cpu_abort_timeslice(cpu);
	}
	int exit_code = 0;
};

end_port *monitor;

void end_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	monitor->end(space->device, data);
}

ADDRESS_MAP_START(unsp_program, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xfffe) AM_RAM
	AM_RANGE(0xffff, 0xffff) AM_WRITE(end_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(unsp, "unsp", unsp_get_info, CLOCK, unsp_program)

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s [-limit cycles] <file> [-debug [-debugscript FILE]]\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const char *path = nullptr;
	uint64_t limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("unsprun", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> image;
	if (!romrun_read_image("unsprun", path, MEMORY, image))
		return 2;
	if (image.size() & 1)
	{
		std::fprintf(stderr, "unsprun: %s holds %u bytes: the image is of words\n", path, unsigned(image.size()));
		return 2;
	}

	end_port ending;
	monitor = &ending;
	debugger.install();
	test_machine harness(&unsp_driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
		memory_write_byte_16be(program, offs_t(i), image[i]);
	harness.reset();

	romrun_setup setup = { "unsprun", &harness, slice_end, cpu, UNSP_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &ending });
	const int code = romrun_report("unsprun", outcome, ending.partial_line());
	return ending.ended() ? (ending.exit_code & 0xff) : code;
}
