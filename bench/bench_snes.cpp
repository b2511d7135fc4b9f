// bench_snes.cpp - the emulation speed of the SNES on a busy cartridge of
// ours, beside bare loops of its two CPUs.
//
//   bench_snes [seconds]
//
// Runs `drux snes -cart busy.sfc -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given; the sound unit still renders its
// 32 kHz stream) on the cartridge of tests/support/snesio.h: mode 0 with
// four layers of noise, 128 sprites, colour math on the sub screen, an HDMA
// wave on a scroll register and eight voices looping a sample. Two rows
// time the same run, one against a bare 5A22 loop (cpu6502run -cpu 5a22,
// master cycles at 21.477 MHz), one against a bare SPC700 loop at 1.024 MHz
// on a machine of that CPU alone. Goal: 10 times real time. Two more rows
// against the 5A22 loop: snessfx with a GSU program of ours drawing a
// 128 x 128 square every frame (goal 5 times real time) and a DSP-1
// cartridge running parameter, attitude, vector and 64 raster lines in a
// loop (goal 10 times), and an S-DD1 cartridge of ours
// (tests/support/snessdd1.h) that decompresses 4 KB by DMA every frame
// (goal 10 times); and the C4 cartridge of tests/support/snesc4.h drawing
// a wireframe and scaling a bitmap every frame (goal 10 times).
#include "bare6502.h"
#include "cpubench.h"
#include "snesc4.h"
#include "snesdsp1.h"
#include "snesio.h"
#include "snessuperfx.h"
#include "snessdd1.h"
#include "systembench.h"

#include "emu/cpu/spc700/spc700.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double CPU_MHZ = 21.477272;
constexpr uint32_t SPC700_CLOCK = 1024000;

ADDRESS_MAP_START(spc700_bench_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(spc700_bench, "spc700bench", spc700_get_info, SPC700_CLOCK, spc700_bench_map)

// The SPC700 alone on a plain loop for the emulated seconds, in percent of
// real time; negative when the run failed.
double bare_spc700_percent(int seconds)
{
	static const uint8_t loop[] = {
		0x3d,         // 0200 inc x
		0xfc,         // 0201 inc y
		0x7d,         // 0202 mov a,x
		0x84, 0x10,   // 0203 adc a,$10
		0xc4, 0x10,   // 0205 mov $10,a
		0x8b, 0x11,   // 0207 dec $11
		0x2f, 0xf5,   // 0209 bra 0200
	};
	test_machine harness(&spc700_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < sizeof(loop); i++)
		memory_write_byte_8le(space, offs_t(0x200 + i), loop[i]);
	cpu_write_register(cpu, CPUINFO_REGISTER + SPC700_PC, 0x200);
	const romrun_outcome out =
	    cpubench::timed_run("bench_snes", harness, slice_end, cpu, SPC700_PC, uint64_t(seconds) * SPC700_CLOCK, {});
	if (out.seconds <= 0 || out.cycles == 0)
		return -1;
	return 100.0 * (double(out.cycles) / SPC700_CLOCK) / out.seconds;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_snes", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		const asm_outcome busy = asm_assemble(ASM_65816, snesio::busy_program(), 0x8000);
		std::vector<uint8_t> bare;
		if (busy.status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_snes: %s\n", busy.message.c_str());
			return;
		}
		if (!bench_assemble_6502("bench_snes", bare6502_source, 0x8000, bare))
			return;
		snescart::spec spec;
		spec.map = snescart::layout::hirom;
		mkdir((base + "/snes").c_str(), 0755);
		bench_write_file(base + "/busy.sfc", snescart::make_image(spec, busy.program));
		bench_write_file(base + "/snes/spc700.rom", snescart::spc700_boot());
		bench_write_file(base + "/snes/dsp1data.bin", std::vector<uint8_t>(0x800));
		bench_write_file(base + "/snes/dsp3data.bin", std::vector<uint8_t>(0x800));
		bench_write_bare6502(base + "/bare.bin", bare);

		const systembench_row cpu_row = {
			"against the 5A22", base, "snes", "-rompath . -cart busy.sfc", "bare 5A22 loop (cpu6502run)",
			[base](int n) { return bench_bare6502_percent(base + "/bare.bin", "5a22", CPU_MHZ, n); }, 1000,
		};
		systembench_row spc_row = cpu_row;
		spc_row.name = "against the SPC700";
		spc_row.bare_label = "bare SPC700 loop (the core alone)";
		spc_row.bare = bare_spc700_percent;
		rows.push_back(cpu_row);
		rows.push_back(spc_row);

		// the Super FX drawing a 128 x 128 square every frame; a DSP-1 cart
		// running its commands every frame
		const asm_outcome sfx = asm_assemble(ASM_65816, snessuperfx::busy_program(), 0x8000);
		const asm_outcome dsp1 = asm_assemble(ASM_65816, snesdsp1::busy_program(), 0x8000);
		if (sfx.status != asm_status::ok || dsp1.status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_snes: %s%s\n", sfx.message.c_str(), dsp1.message.c_str());
			return;
		}
		std::vector<uint8_t> sfx_image = snescart::make_image(snessuperfx::cart(), sfx.program);
		snessuperfx::place(sfx_image, snessuperfx::draw_square());
		bench_write_file(base + "/sfx.sfc", sfx_image);
		bench_write_file(base + "/dsp1.sfc", snescart::make_image(snesdsp1::cart(), dsp1.program));
		bench_write_file(base + "/snes/dsp1data.bin", snesdsp1::data_rom(snesdsp1::model_words()));
		systembench_row sfx_row = cpu_row;
		sfx_row.name = "snessfx, the GSU drawing every frame, against the 5A22";
		sfx_row.system = "snessfx";
		sfx_row.options = "-rompath . -cart sfx.sfc";
		sfx_row.goal_percent = 500;
		systembench_row dsp1_row = cpu_row;
		dsp1_row.name = "DSP-1 commands every frame, against the 5A22";
		dsp1_row.options = "-rompath . -cart dsp1.sfc";
		rows.push_back(sfx_row);
		rows.push_back(dsp1_row);
		std::vector<uint8_t> sdd1;
		std::string sdd1_error;
		if (!sdd1enc::bench_image(sdd1, sdd1_error))
			std::fprintf(stderr, "bench_snes: %s\n", sdd1_error.c_str());
		else
		{
			bench_write_file(base + "/sdd1.sfc", sdd1);
			systembench_row sdd1_row = cpu_row;
			sdd1_row.name = "S-DD1 by DMA, against the 5A22";
			sdd1_row.options = "-rompath . -cart sdd1.sfc";
			rows.push_back(sdd1_row);
		}

		// the C4 drawing a wireframe and scaling a bitmap every frame
		const asm_outcome c4 = asm_assemble(ASM_65816, snesc4::busy_program(), 0x8000);
		if (c4.status == asm_status::ok)
		{
			bench_write_file(base + "/c4.sfc", snescart::make_image(snesc4::cart(), c4.program));
			systembench_row c4_row = cpu_row;
			c4_row.name = "C4 cartridge, against the 5A22";
			c4_row.options = "-rompath . -cart c4.sfc";
			rows.push_back(c4_row);
		}
		else
			std::fprintf(stderr, "bench_snes: %s\n", c4.message.c_str());
	});
}
