// bench_smallsys.cpp - the emulation speed of the small 8080, CDP1802 and
// 6502 computers, each beside a bare loop of its CPU at the same clock.
//
//   bench_smallsys [seconds]
//
// Runs `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) for each row of the table on the
// tests' stand-in ROMs (files a row does not give are zeros), the fastest
// of three rounds that alternate with the baseline (systembench.h). The
// baselines: cpu6502run's plain loop for a 6502, the same plain loop on the
// CP/M runner z80cpm for a Z80, and the 8080 or CDP1802 core alone on 64 KB.
//
//   beta    goal 100x: the 1 MHz 6502 lighting six digits through the
//           RIOT's ports (a 70 us timer each) and reading four keypad lines
//   poly88  goal 50x: the 1.853 MHz 8080 idle between frame interrupts, the
//           64 x 16 screen, the 24 kHz keyboard scan and 600 Hz cassette timer
//   aim65   goal 100x: the 1 MHz 6502 scanning the keyboard through the RIOT
//           after writing twenty characters through the PIA
//   radio86 goal 50x: the 1.78 MHz 8080 halted while the 8257 feeds the
//           8275 its rows, the monitor's screen of 30 rows
//   partner goal 50x: the same with the Partner's pages and windows, after
//           two sectors read through the WD1793 and 8257 channel 0
//   vip     goal 50x: the 1.76 MHz CDP1802 idle between CDP1861 frames, its
//           DMA fetching the picture, the Q tone on (Run/Reset at Run)
//   studio2 goal 50x: the same program on the Studio II's CDP1861
//   samcoupe goal 20x: the 6 MHz Z80 switching modes 1-4 by line
//           interrupts, the SAA1099 playing, a video timer every 16 pixels
//   spc1000 goal 50x: the 4 MHz Z80 idle over the MC6847's text page, the
//           AY-3-8910 clocked
//   phc25   goal 50x: the same on the PHC-25
//   p2000t  goal 50x: the 2.5 MHz Z80 idle over the SAA5050's teletext page
//   z1013   goal 50x: the 1 MHz Z80 idle over the 32 x 32 character screen
//   z9001   goal 50x: the 2.46 MHz Z80 idle over the 40 x 24 character screen
//   bob85   goal 100x: the 2 MHz 8085A scanning the keypad and writing its
//           six digits, beside a bare 8085 loop
//   4004clk goal 100x: the 625 kHz 4004 counting TEST periods and writing the
//           nixie latches every second, beside the bare 4004 loop
//   busicom goal 100x: the 750 kHz 4004 after printing eleven lines at the
//           drum's sectors, the paper drawn every frame, beside the bare 4004
//
// Then the records flagged not working, on ROM sets of zeros, with no goal
// (smallsys_figures.h).
#include "aim65rom.h"
#include "assembler.h"
#include "bare6502.h"
#include "cosmacrom.h"
#include "radio86rom.h"
#include "robotronrom.h"
#include "samrom.h"
#include "spcroms.h"
#include "barecdp1802.h"
#include "barez80.h"
#include "bare4004.h"
#include "i4004code.h"
#include "betarom.h"
#include "emu/cpu/i8085/i8085.h"
#include "poly88rom.h"
#include "systembench.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_set;

enum class bare_cpu { m6502, i8080, cdp1802, z80, i8085, i4004 };

// One system: its record, its CPU and clock for the baseline, its goal in
// times real time, its stand-in ROM files (null: all zeros) and the
// settings file it starts with (null: none).
struct smallsys_row
{
	const char *record;
	bare_cpu cpu;
	uint32_t clock;
	double goal;
	rom_set (*roms)();
	std::string (*settings)();
};

std::vector<uint8_t> assembled(asm_target target, const std::string &source, uint32_t org)
{
	const asm_outcome out = asm_assemble(target, source, org);
	if (out.status != asm_status::ok)
		std::fprintf(stderr, "bench_smallsys: %s\n", out.message.c_str());
	return out.program.bytes;
}

rom_set beta_bench_roms()
{
	const uint8_t port_a[6] = { 0x86, 0xdb, 0xcf, 0xe6, 0xed, 0xfd };
	return { { "beta.rom", assembled(ASM_6502, beta_monitor_source(port_a), 0x8000) } };
}

rom_set poly88_bench_roms()
{
	std::vector<uint8_t> monitor = assembled(ASM_8080, poly88_monitor_source(), 0);
	if (!monitor.empty())
		monitor.resize(0x400, 0xff);
	return { { "polymon4.bin", monitor } };
}

rom_set aim65_bench_roms() { return aim65_rom_set(assembled(ASM_6502, aim65_monitor_source(), 0xe000)); }

rom_set radio86_bench_roms() { return { { "radio86.rom", r86_monitor(R86_RADIO86, false) }, { "radio86.fnt", r86_font(0x400) } }; }

rom_set partner_bench_roms()
{
	return { { "partner.rom", partner_monitor(false) },      { "partner_basic.rom", std::vector<uint8_t>(0x2000, 0xff) },
		     { "partner_graph.fnt", std::vector<uint8_t>(0x2000) }, { "partner.fnt", r86_font(0x2000) } };
}

rom_set vip_bench_roms() { return cosmacrom::vip_roms(); }
rom_set studio2_bench_roms() { return cosmacrom::studio2_roms("studio2"); }
std::string vip_bench_settings() { return cosmacrom::vip_settings(0); }

// The stand-ins' common program with an empty body: it passes and loops.
std::vector<uint8_t> spc_image(const spcroms::layout &l) { return assembled(ASM_Z80, spcroms::program(l, ""), 0); }
rom_set spc1000_bench_roms() { return spcroms::files(spc_image(spcroms::SPC1000), { { "spc1000.ipl", 0 } }, 0x8000); }

rom_set phc25_bench_roms()
{
	return spcroms::files(spc_image(spcroms::PHC25), { { "phc25.0", 0 }, { "phc25.1", 0x2000 }, { "phc25.2", 0x4000 } }, 0x6000);
}

rom_set p2000t_bench_roms() { return spcroms::files(spc_image(spcroms::P2000), { { "p2000.rom", 0 }, { "basic.rom", 0x1000 } }, 0x5000); }

rom_set z1013_bench_roms()
{
	return { { "mon_202.bin", assembled(ASM_Z80, robotronrom::z1013_monitor_source(), 0xf000) },
		     { "z1013font.bin", robotronrom::font(256) } };
}

rom_set z9001_bench_roms()
{
	return { { "os____f0.851", assembled(ASM_Z80, robotronrom::z9001_os_source(), 0xf000) },
		     { "chargen.851", robotronrom::font(256) } };
}

// The BOB85 stand-in: the keypad read and the six digits written, round and round.
rom_set bob85_bench_roms()
{
	return { { "bob85.rom", assembled(ASM_8080, R"(
loop:   in a,(0ah)
        out (0ah),a
        out (0bh),a
        out (0ch),a
        out (0dh),a
        out (0eh),a
        out (0fh),a
        jp loop
)", 0) } };
}

rom_set samcoupe_bench_roms() { return { { "samrom31.bin", assembled(ASM_Z80, samrom::source(), 0) } }; }

// clang-format off
const smallsys_row ROWS[] = {
	// record     bare CPU           clock     goal  stand-in ROMs         settings
	{ "beta",     bare_cpu::m6502,   1000000,  100,  beta_bench_roms,      nullptr },
	{ "poly88",   bare_cpu::i8080,   1853000,  50,   poly88_bench_roms,    nullptr },
	{ "aim65",    bare_cpu::m6502,   1000000,  100,  aim65_bench_roms,     nullptr },
	{ "radio86",  bare_cpu::i8080,   1777777,  50,   radio86_bench_roms,   nullptr },
	{ "partner",  bare_cpu::i8080,   1777777,  50,   partner_bench_roms,   nullptr },
	{ "vip",      bare_cpu::cdp1802, 1760640,  50,   vip_bench_roms,       vip_bench_settings },
	{ "studio2",  bare_cpu::cdp1802, 1760000,  50,   studio2_bench_roms,   nullptr },
	{ "samcoupe", bare_cpu::z80,     6000000,  20,   samcoupe_bench_roms,  nullptr },
	{ "spc1000",  bare_cpu::z80,     4000000,  50,   spc1000_bench_roms,   nullptr },
	{ "phc25",    bare_cpu::z80,     4000000,  50,   phc25_bench_roms,     nullptr },
	{ "p2000t",   bare_cpu::z80,     2500000,  50,   p2000t_bench_roms,    nullptr },
	{ "z1013",    bare_cpu::z80,     1000000,  50,   z1013_bench_roms,     nullptr },
	{ "z9001",    bare_cpu::z80,     2457600,  50,   z9001_bench_roms,     nullptr },
	{ "bob85",    bare_cpu::i8085,   2000000,  100,  bob85_bench_roms,     nullptr },
	{ "4004clk",  bare_cpu::i4004,   625000,   100,  i4004code::clock_roms, nullptr },
	{ "busicom",  bare_cpu::i4004,   750000,   100,  i4004code::busicom_roms, nullptr },
};

MCONFIG_START(bare_8080)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_8085)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_1802)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1760000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, barecdp1802::map)
MCONFIG_END
// clang-format on

std::vector<uint8_t> &bare8080_program()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

const char *bare_label(bare_cpu cpu)
{
	switch (cpu)
	{
	case bare_cpu::m6502: return "bare 6502 loop (cpu6502run)";
	case bare_cpu::i8080: return "bare 8080 loop";
	case bare_cpu::i8085: return "bare 8085 loop";
	case bare_cpu::z80:   return "bare Z80 loop (z80cpm)";
	case bare_cpu::i4004: return "bare 4004 loop";
	default:              return "bare CDP1802 loop";
	}
}

std::function<double(int)> bare_loop(const std::string &base, const smallsys_row &row)
{
	const uint32_t clock = row.clock;
	switch (row.cpu)
	{
	case bare_cpu::m6502:
		return [base, clock](int n) { return bench_bare6502_percent(base + "/bare6502.bin", "m6502", clock / 1e6, n); };
	case bare_cpu::i8080:
		return [clock](int n) { return barez80_program_percent(bare_8080, bare8080_program(), n, 0x4000, clock); };
	case bare_cpu::i8085:
		return [clock](int n) { return barez80_program_percent(bare_8085, bare8080_program(), n, 0x4000, clock); };
	case bare_cpu::z80:
		return [base, clock](int n) {
			const long long tstates = (long long)n * clock;
			return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + base +
			                                      "/barez80.com'",
			                                  clock / 1e6);
		};
	case bare_cpu::i4004:
		return [clock](int n) { return bare4004_percent(n, clock); };
	default:
		return [clock](int n) {
			const uint8_t branch[4] = { 0x30, 0x04, 0x30, 0x04 };   // BR 0004
			return barecdp1802_percent(bare_1802, branch, n, clock);
		};
	}
}

} // namespace

#include "smallsys_figures.h"

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_smallsys", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		std::vector<uint8_t> bare;
		if (!bench_assemble_6502("bench_smallsys", bare6502_source, 0x8000, bare))
			return;
		bench_write_bare6502(base + "/bare6502.bin", bare);
		bare8080_program() = assembled(ASM_8080, systembench_z80_loop(0), 0);
		// The same loop at 0100h for the CP/M runner.
		bench_write_file(base + "/barez80.com", assembled(ASM_8080, systembench_z80_loop(0x100), 0x100));
		for (const smallsys_row &row : ROWS)
		{
			const std::string dir = base + "/" + row.record;
			std::system(("mkdir -p '" + dir + "'").c_str());
			if (row.roms != nullptr)
				for (const auto &file : row.roms())
				{
					if (file.second.empty())
						return;
					bench_write_file(dir + "/" + file.first, file.second);
				}
			bench_fill_rom_set(base, row.record);
			std::string options = "-rompath .";
			if (row.settings != nullptr)
			{
				std::system(("mkdir -p '" + base + "/cfg'").c_str());
				const std::string text = row.settings();
				bench_write_file(base + "/cfg/" + row.record + ".cfg", std::vector<uint8_t>(text.begin(), text.end()));
				options += " -cfg_directory cfg";
			}
			rows.push_back({ row.record, base, row.record, options, bare_label(row.cpu), bare_loop(base, row),
			                 row.goal * 100.0 });
		}
		smallsys_add_not_working(base, rows);
	});
}
