// bench_vtech.cpp - the emulation speed of the VTech machines, each beside a
// bare loop of its CPU at the same clock.
//
//   bench_vtech [seconds]
//
// Runs `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) for each row on a stand-in ROM
// of ours (files a row does not give are zeros), the fastest of three
// rounds that alternate with the baseline (systembench.h): a bare Z80 loop
// on the CP/M runner z80cpm, or cpu6502run's plain loop, for the same
// emulated time at the row's clock.
//
//   laser310  goal 50x: the 3.55 MHz Z80 redrawing the MC6847's text page
//             in a loop, the field-sync interrupt scanning the keyboard once
//             a pass
//   laser500  goal 40x: the 3.69 MHz Z80 redrawing the video page in the
//             640 x 192 mode 3 in a loop, the frame interrupt scanning the
//             keyboard through the I/O page
//   crvision  goal 50x: the 2 MHz 6502 and the TMS9928A
//   socrates  goal 40x: the Z80 and the 256 x 228 bitmap
//
// A row whose record is not in the driver list, or whose stand-in is not
// written yet, is said so and left out.
#include "assembler.h"
#include "bare6502.h"
#include "systembench.h"
#include "vtechbench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> file_set;

// What a row's program runs on: the ROM files of its set, files beside
// them in the scratch directory, and the options that mount them.
struct stand_in
{
	file_set roms;
	file_set media;
	std::string options;
};

std::vector<uint8_t> assembled(const std::string &source, uint32_t org)
{
	const asm_outcome out = asm_assemble(ASM_Z80, source, org);
	if (out.status != asm_status::ok)
		std::fprintf(stderr, "bench_vtech: %s\n", out.message.c_str());
	return out.program.bytes;
}

// An interrupt routine's body: the eight keyboard rows one at a time from
// the first one's address on, then one more read; registers kept.
std::string keyboard_scan(const char *first_row, const char *last_read)
{
	return std::string("\tpush af\n\tpush bc\n\tpush hl\n\tld hl,") + first_row +
	       "\n\tld b,8\nscan\tld a,(hl)\n\trlc l\n\tdjnz scan\n\tld a,(" + last_read +
	       ")\n\tpop hl\n\tpop bc\n\tpop af\n";
}

// The text page at 7000h rewritten over and over, interrupts enabled at each
// pass; the interrupt (the field sync, low most of the field) reads the
// eight keyboard rows, the tape and sync bits and returns with interrupts
// off.
const std::string laser310_source = R"(
	org 0
	di
	ld sp,07dffh
	im 1
	ei
	ld c,0
frame	ei
	ld hl,07000h
fill	ld a,l
	xor c
	ld (hl),a
	inc hl
	ld a,h
	cp 078h
	jr nz,fill
	inc c
	jr frame
	org 038h
)" + keyboard_scan("068feh", "06fffh") + "\tret\n";

stand_in laser310_stand_in()
{
	std::vector<uint8_t> rom = assembled(laser310_source, 0);
	if (rom.empty())
		return {};
	rom.resize(0x4000, 0xff);
	return { { { "vtechv20.u12", rom } }, {}, "" };
}

// RAM page 4 in window 2, the video page 7 in window 3, the I/O page in
// window 1; mode 3 with a grey border; the page rewritten over and over.
const std::string laser500_source = R"(
	org 0
	di
	ld a,4
	out (42h),a
	ld a,7
	out (43h),a
	ld a,2
	out (41h),a
	ld sp,0c000h
	ld a,083h
	out (44h),a
	ld a,08h
	ld (04000h),a
	im 1
	ei
	ld c,0
frame	ld hl,0c000h
fill	ld a,l
	xor c
	ld (hl),a
	inc hl
	ld a,h
	or a
	jr nz,fill
	inc c
	jr frame
	org 038h
)" + keyboard_scan("040feh", "043ffh") + "\tei\n\treti\n";

stand_in laser500_stand_in()
{
	std::vector<uint8_t> rom = assembled(laser500_source, 0);
	if (rom.empty())
		return {};
	rom.resize(0x8000, 0xff);
	return { { { "27-0401-00-00.u6", rom }, { "27-393-00.u10", std::vector<uint8_t>(0x800, 0x55) } }, {}, "" };
}

// The CreatiVision and Socrates programs of the tests' support (vtechbench.h).
stand_in crvision_stand_in()
{
	const vtech_bench_files f = crvision_bench_files();
	return { f.roms, f.media, f.options };
}

stand_in socrates_stand_in()
{
	const vtech_bench_files f = socrates_bench_files();
	return { f.roms, f.media, f.options };
}

enum class bare_cpu { z80, m6502 };

struct vtech_row
{
	const char *record;
	bare_cpu cpu;
	double clock_mhz;
	double goal;   // times real time
	stand_in (*files)();
};

// clang-format off
const vtech_row ROWS[] = {
	// record     bare CPU         clock MHz  goal  stand-in
	{ "laser310", bare_cpu::z80,   3.546894,  50,   laser310_stand_in },
	{ "laser500", bare_cpu::z80,   3.6947,    40,   laser500_stand_in },
	{ "crvision", bare_cpu::m6502, 2.0,       50,   crvision_stand_in },
	{ "socrates", bare_cpu::z80,   1.610795,  40,   socrates_stand_in },   // 3,579,545 Hz at a scale of 0.45
};
// clang-format on

std::function<double(int)> bare_loop(const std::string &base, const vtech_row &row)
{
	const double clock = row.clock_mhz;
	if (row.cpu == bare_cpu::m6502)
		return [base, clock](int n) { return bench_bare6502_percent(base + "/bare6502.bin", "m6502", clock, n); };
	return [base, clock](int n) {
		const long long tstates = (long long)(n * clock * 1e6);
		return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + base +
		                                      "/bare.com'",
		                                  clock);
	};
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_vtech", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		std::vector<uint8_t> bare6502;
		const std::vector<uint8_t> bare_z80 = assembled(systembench_z80_loop(0x100), 0x100);   // on z80cpm
		if (bare_z80.empty() || !bench_assemble_6502("bench_vtech", bare6502_source, 0x8000, bare6502))
			return;
		bench_write_file(base + "/bare.com", bare_z80);
		bench_write_bare6502(base + "/bare6502.bin", bare6502);
		for (const vtech_row &row : ROWS)
		{
			if (!systembench_has_system(row.record))
			{
				std::printf("%s: not in the driver list yet\n", row.record);
				continue;
			}
			const stand_in files = row.files();
			if (files.roms.empty())
			{
				std::printf("%s: no stand-in ROM for the bench yet\n", row.record);
				continue;
			}
			const std::string dir = base + "/" + row.record;
			std::system(("mkdir -p '" + dir + "'").c_str());
			for (const auto &file : files.roms)
				bench_write_file(dir + "/" + file.first, file.second);
			for (const auto &file : files.media)
				bench_write_file(base + "/" + file.first, file.second);
			bench_fill_rom_set(base, row.record);
			const std::string options = "-rompath ." + (files.options.empty() ? std::string() : " " + files.options);
			rows.push_back({ row.record, base, row.record, options,
			                 row.cpu == bare_cpu::z80 ? "bare Z80 loop (z80cpm)" : "bare 6502 loop (cpu6502run)",
			                 bare_loop(base, row), row.goal * 100.0 });
		}
	});
}
