// tms99run.cpp - runs a 9900-family program that prints and ends through
// the CRU.
//
//   tms99run [-cpu tms9900|tms9980a|tms9995|ti990_10] [-org A] [-limit cycles] <file>
//            [-debug [-debugscript FILE]]
//
// The machine: one CPU at 3 MHz under the scheduler, RAM over the whole
// program space (64 KB; 16 KB on the TMS9980A; 2 MB on the TI990/10). The
// image (raw big-endian words) is loaded at -org (default 0) and the CPU
// starts through the reset vector at 0.
//
// CRU bits (cut to the chip's CRU width, so 0800h is bit 0 on the TMS9980A):
//   0800h-0807h  console: LDCR of 8 bits there prints the byte
//   0900h        SBO ends the run; its exit code is R0 (0 passes)
//   0A00h+L      1 requests interrupt level L (0-15), 0 withdraws it (the
//                TMS9980A takes levels 1-4, the TMS9995 1 on INT1 and 4 on INT4)
//   0A10h        the LOAD input
//   0A11h        1 requests level 1 at the end of the current slice (a
//                wake-up for IDLE)
//   0400h-07FFh  loopback: reads return the bits last written
//   0B00h-0B07h  reads the chip: 0 TMS9900, 1 TMS9980A, 2 TMS9995, 3 TI990/10
//
// The run prints the output as it goes, then the final line with the cycles
// and the emulated MHz.
#include "emu/cpu/tms9900/tms9900.h"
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

constexpr uint32_t CLOCK = 3000000;

struct chip
{
	const char *       name;
	const game_driver *driver;
	uint32_t           cru_mask;    // bit addresses
	uint32_t           memory;      // bytes of RAM the image may use
	bool               wide;        // 16-bit data bus
	int                id;
};

// What the program asked of the machine, and the console.
class cru_console : public romrun_text_monitor
{
public:
	cru_console() : romrun_text_monitor({}, {}) {}
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_ended_at; }
	romrun_verdict check(running_device *cpu, uint64_t) override
	{
		if (wake_pending)
		{
			wake_pending = false;
			request(cpu, 1, true);
		}
		if (!m_ended)
			return ROMRUN_GOING;
		return exit_code == 0 ? ROMRUN_PASSED : ROMRUN_FAILED;
	}
	void end(running_device *cpu)
	{
		exit_code = int(device_get_info_int(cpu, CPUINFO_REGISTER + TMS9900_R0));
		m_ended = true;
		m_ended_at = cpu_cycles_total(cpu);
		cpu_abort_timeslice(cpu);
	}
	void request(running_device *cpu, int level, bool on)
	{
		if (chip_id == 2)
		{
			if (level == 1 || level == 4)
				cpu_write_register(cpu, CPUINFO_INPUT_STATE + (level == 1 ? TMS9995_INT1_LINE : TMS9995_INT4_LINE), on);
			return;
		}
		if (on)
			requested = level;
		cpu_write_register(cpu, CPUINFO_INPUT_STATE + 0, on ? ASSERT_LINE : CLEAR_LINE);
	}

	const chip *chosen = nullptr;
	int         chip_id = 0;
	int         requested = 16;
	bool        wake_pending = false;
	int         exit_code = 0;
	uint8_t     out_bits = 0;
	uint8_t     loopback[0x80] = {};
};

cru_console *console;

int32_t irq_ack(running_device *, int32_t)
{
	// the TMS9980A's code of level L is L + 2
	return console->chip_id == 1 ? console->requested + 2 : console->requested;
}

void cru_w(address_space *space, offs_t offset, uint8_t data)
{
	// the TMS9980A's external instructions write above its CRU
	if (offset > console->chosen->cru_mask)
		return;
	const uint32_t bit = offset & console->chosen->cru_mask;
	const uint32_t console_bit = 0x800 & console->chosen->cru_mask;
	if (bit >= console_bit && bit < console_bit + 8)
	{
		const uint8_t mask = uint8_t(1u << (bit - console_bit));
		console->out_bits = (data & 1) ? uint8_t(console->out_bits | mask) : uint8_t(console->out_bits & ~mask);
		if (bit == console_bit + 7)
		{
			console->put(char(console->out_bits));
			std::fflush(stdout);
		}
	}
	else if (bit == (0x900 & console->chosen->cru_mask))
	{
		if (data & 1)
			console->end(space->device);
	}
	else if (bit >= (0xa00 & console->chosen->cru_mask) && bit <= (0xa00 & console->chosen->cru_mask) + 0x11)
	{
		const uint32_t n = bit - (0xa00 & console->chosen->cru_mask);
		if (n < 16)
			console->request(space->device, int(n), data & 1);
		else if (n == 16)
			cpu_write_register(space->device, CPUINFO_INPUT_STATE + TMS9900_LOAD_LINE, data & 1);
		else
			console->wake_pending = (data & 1) != 0;
	}
	else if (bit >= 0x400 && bit < 0x800)
	{
		uint8_t &b = console->loopback[(bit - 0x400) >> 3];
		const uint8_t mask = uint8_t(1u << (bit & 7));
		b = (data & 1) ? uint8_t(b | mask) : uint8_t(b & ~mask);
	}
}

uint8_t cru_r(address_space *, offs_t offset)
{
	const uint32_t bit = (offset * 8) & console->chosen->cru_mask;
	if (bit >= 0x400 && bit < 0x800)
		return console->loopback[(bit - 0x400) >> 3];
	if (bit == (0xb00 & console->chosen->cru_mask))
		return uint8_t(console->chip_id);
	return 0;
}

ADDRESS_MAP_START(tms9900_program, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(tms9980_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(tms9995_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ti990_10_program, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x1fffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(tms9900_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE(cru_r, cru_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(tms9980_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE(cru_r, cru_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(tms9995_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00000, 0x3ffff) AM_READWRITE(cru_r, cru_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(ti990_10_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE(cru_r, cru_w)
ADDRESS_MAP_END

#define TMS99RUN_MACHINE(name, get_info, program, cru) \
	TEST_CPU_SYSTEM(name, #name, get_info, CLOCK, program, MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cru))

TMS99RUN_MACHINE(tms9900, tms9900_get_info, tms9900_program, tms9900_cru)
TMS99RUN_MACHINE(tms9980a, tms9980a_get_info, tms9980_program, tms9980_cru)
TMS99RUN_MACHINE(tms9995, tms9995_get_info, tms9995_program, tms9995_cru)
TMS99RUN_MACHINE(ti990_10, ti990_10_get_info, ti990_10_program, ti990_10_cru)

const chip chips[] = {
	{ "tms9900", &tms9900_driver, 0xfff, 0x10000, true, 0 },
	{ "tms9980a", &tms9980a_driver, 0x7ff, 0x4000, false, 1 },
	{ "tms9995", &tms9995_driver, 0x7fff, 0x10000, false, 2 },
	{ "ti990_10", &ti990_10_driver, 0x7fff, 0x10000, true, 3 },
};

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu tms9900|tms9980a|tms9995|ti990_10] [-org A] [-limit cycles] <file> "
	             "[-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const chip *chosen = &chips[0];
	const char *path = nullptr, *org_text = nullptr;
	uint64_t org = 0, limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("tms99run", chips, argv[++i], "tms9900, tms9980a, tms9995 or ti990_10");
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-org") == 0 && has_value)
			org_text = argv[++i];
		else if (std::strcmp(argv[i], "-limit") == 0 && has_value)
		{
			if (!romrun_number_option("tms99run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	if (org_text != nullptr && !romrun_number_option("tms99run", "-org", org_text, org, 0, chosen->memory - 2))
		return 2;
	if (org & 1)
	{
		std::fprintf(stderr, "tms99run: -org %s is odd: the image is of words\n", org_text);
		return 2;
	}
	std::vector<uint8_t> image;
	if (!romrun_read_image("tms99run", path, chosen->memory, image))
		return 2;
	if (!romrun_fits("tms99run", path, image.size(), org, chosen->memory))
		return 2;

	cru_console text;
	text.chosen = chosen;
	text.chip_id = chosen->id;
	console = &text;
	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	cpu_set_irq_ack_callback(cpu, irq_ack);
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
	{
		if (chosen->wide)
			memory_write_byte_16be(program, offs_t(org + i), image[i]);
		else
			memory_write_byte_8be(program, offs_t(org + i), image[i]);
	}
	harness.reset();

	romrun_setup setup = { "tms99run", &harness, slice_end, cpu, TMS9900_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &text });
	const int code = romrun_report("tms99run", outcome, text.partial_line());
	return text.ended() ? (text.exit_code & 0xff) : code;
}
