// trainer_kim.h - the KIM-1 and Micro-Professor 1 rows of bench_trainer:
// each boots the tests' stand-in monitor (tests/support/kim1rom.h,
// mpf1rom.h), whose display pass runs on, beside a bare loop of its CPU at
// the same clock.
//
//   kim1  goal 100x: the 1 MHz 6502 writing six digits through the 6530's
//         ports and scanning three keypad lines, the 60 Hz digit fade and
//         the 44.1 kHz tape-input timer; against cpu6502run's plain loop.
//   mpf1  goal 100x: the 1.79 MHz Z80 writing six digits through the 8255
//         (each segment byte a 70 us timer) and scanning six columns;
//         against the bare Z80 on the same monitor with its RAM at 5800.
#pragma once

#include "assembler.h"
#include "bare6502.h"
#include "barez80.h"
#include "kim1rom.h"
#include "mpf1rom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace trainer_kim {

// clang-format off
MCONFIG_START(bare_mpf1)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &bare_mpf1_monitor() { static std::vector<uint8_t> bytes; return bytes; }

inline double bare_mpf1_percent(int seconds)
{
	return barez80_program_percent(bare_mpf1, bare_mpf1_monitor(), seconds, 0x1000);
}

} // namespace trainer_kim

// Writes the ROM sets under base and adds the two rows; none when an
// assembler fails.
inline void trainer_kim_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace trainer_kim;
	std::vector<uint8_t> kim, bare;
	if (!bench_assemble_6502("bench_trainer", kim1_monitor_source().c_str(), 0x1800, kim) ||
	    !bench_assemble_6502("bench_trainer", bare6502_source, 0x8000, bare))
		return;
	const asm_outcome mpf = asm_assemble(ASM_Z80, mpf1_monitor_source(0x1800), 0);
	const asm_outcome mpf_bare = asm_assemble(ASM_Z80, mpf1_monitor_source(0x5800), 0);
	if (mpf.status != asm_status::ok || mpf_bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_trainer: the Micro-Professor monitor needs pasmo: %s\n", mpf.message.c_str());
		return;
	}
	bare_mpf1_monitor() = mpf_bare.program.bytes;
	std::system(("mkdir -p '" + base + "/kim1' '" + base + "/mpf1'").c_str());
	kim.resize(0x800, 0xff);
	bench_write_file(base + "/kim1/6530-003.bin", std::vector<uint8_t>(kim.begin(), kim.begin() + 0x400));
	bench_write_file(base + "/kim1/6530-002.bin", std::vector<uint8_t>(kim.begin() + 0x400, kim.end()));
	bench_write_bare6502(base + "/bare6502.bin", bare);
	std::vector<uint8_t> monitor = mpf.program.bytes;
	monitor.resize(0x1000, 0xff);
	bench_write_file(base + "/mpf1/mpf.u6", monitor);
	rows.push_back({ "kim1", base, "kim1", "-rompath .", "bare 6502 loop at 1 MHz (cpu6502run)",
	                 [base](int n) { return bench_bare6502_percent(base + "/bare6502.bin", "m6502", 1.0, n); },
	                 10000.0 });
	rows.push_back({ "mpf1", base, "mpf1", "-rompath .", "bare Z80 at 1.789772 MHz on the same monitor",
	                 bare_mpf1_percent, 10000.0 });
}
