// tlcs900run.cpp - runs a bare TLCS-900/H program.
//
//   tlcs900run [-limit cycles] <file> [-debug [-debugscript FILE]]
//
// The machine: one TLCS-900/H at 6.144 MHz under the scheduler, its
// register area at 0-7Fh, RAM at 80h-FFFFEh and 10000h-FFFFFh, and the
// image (at most 64 KB) loaded at FF0000h, where the reset vector (FFFF00h)
// is its offset FF00h. A byte written to FFFFh ends the run with the byte
// as its exit code (0 passes); otherwise it runs to the limit. The final
// line gives the cycles and the emulated MHz.
#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 6144000;
constexpr uint32_t IMAGE_AT = 0xff0000;
constexpr size_t IMAGE_MAX = 0x10000;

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

void end_w(address_space *space, offs_t, uint8_t data)
{
	monitor->end(space->device, data);
}

ADDRESS_MAP_START(tlcs900_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000080, 0x00fffe) AM_RAM
	AM_RANGE(0x00ffff, 0x00ffff) AM_WRITE(end_w)
	AM_RANGE(0x010000, 0x0fffff) AM_RAM
	AM_RANGE(0xff0000, 0xffffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(tlcs900, "tlcs900", tlcs900h_get_info, CLOCK, tlcs900_program)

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
			if (!romrun_number_option("tlcs900run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> image;
	if (!romrun_read_image("tlcs900run", path, IMAGE_MAX, image))
		return 2;

	end_port ending;
	monitor = &ending;
	debugger.install();
	test_machine harness(&tlcs900_driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
		memory_write_byte_8le(program, offs_t(IMAGE_AT + i), image[i]);
	harness.reset();

	romrun_setup setup = { "tlcs900run", &harness, slice_end, cpu, TLCS900_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &ending });
	const int code = romrun_report("tlcs900run", outcome, ending.partial_line());
	return ending.ended() ? (ending.exit_code & 0xff) : code;
}
