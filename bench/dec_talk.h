// dec_talk.h - the rows of bench_dec for the DECtalk and the ESQ-1: each
// boots the tests' firmware of ours (dectalkrom.h, esq1rom.h), whose last
// loop runs on, beside a bare loop of its main CPU at the same clock.
//
//   dectalk  goal 5x: the 10 MHz 68000 idling beside the 20 MHz TMS32010
//            writing its square wave, the output FIFO's 10,000 reads a
//            second into the DAC, a 1/100 s quantum and the terminal screen.
//   esq1     goal 10x: the 6809E (1 MHz) idling and the ES5503 with all 32
//            oscillators enabled at 7 MHz, one of them playing.
#pragma once

#include "assembler.h"
#include "bare68xx.h"
#include "dectalkrom.h"
#include "esq1rom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace dec_talk {

inline bool write_set(const std::string &dir, const std::map<std::string, std::vector<uint8_t>> &files, uint32_t length)
{
	if (files.empty() || std::system(("mkdir -p '" + dir + "'").c_str()) != 0)
		return false;
	for (const auto &file : files)
	{
		std::vector<uint8_t> bytes = file.second;
		bytes.resize(length, 0);
		bench_write_file(dir + "/" + file.first, bytes);
	}
	return true;
}

} // namespace dec_talk

// Writes the ROM sets and the bare loops under base and adds the rows; a
// row whose firmware does not assemble is left out with a message.
inline void dec_talk_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	using namespace dec_talk;
	std::string error;
	const asm_outcome bare68k = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, 10.0), 0);
	const auto dectalk = dectalk_rom_files(&error);
	if (bare68k.status == asm_status::ok && write_set(base + "/dectalk", dectalk, 0x4000))
	{
		// the DSP's two files are 0x800 bytes
		for (const char *name : { "lm8506205f4.e70", "lm8504204f4.e69" })
		{
			std::vector<uint8_t> bytes = dectalk.at(name);
			bytes.resize(0x800);
			bench_write_file(base + "/dectalk/" + name, bytes);
		}
		bench_write_file(base + "/bare68k.bin", bare68k.program.bytes);
		char address[16];
		std::snprintf(address, sizeof(address), "0x%x", unsigned(bare68k.program.labels.at("pass")));
		const std::string runner =
		    "'" M68KRUN_PROGRAM "' '" + base + "/bare68k.bin' -cpu 68000 -pass " + address + " -baseline";
		rows.push_back({ "dectalk", base, "dectalk", "-rompath .", "bare 68000 loop (m68krun)",
		                 [runner](int) { return systembench_runner_percent(runner, 10.0); }, 500.0 });
	}
	else
		std::fprintf(stderr, "bench_dec: no dectalk row: %s%s\n", error.c_str(), bare68k.message.c_str());

	if (write_set(base + "/esq1", esq1_rom_files(), 0x8000))
	{
		bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
		const std::string runner = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin' -cpu m6809e";
		rows.push_back({ "esq1", base, "esq1", "-rompath .", "bare 6809E loop (m6809run)",
		                 [runner](int) { return systembench_runner_percent(runner, 1.0); }, 1000.0 });
	}
}
