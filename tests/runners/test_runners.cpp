// test_runners.cpp - what every runner does with a file it cannot load: an
// empty one, and one larger than any space it loads into, each refused with
// a message naming the file and exit code 2, never a crash or a run; and
// what it does with a program that loops for ever and no -limit: it stops at
// its default limit.
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The runner and its arguments, with @ for the file.
struct runner_case
{
	const char *runner;
	const char *arguments;
};

const runner_case runners[] = {
	{ "z80cpm", "@" },
	{ "lr35902run", "@" },
	{ "cpu6502run", "-load @@8000 -success 0" },
	{ "m6800run", "@" },
	{ "m6805run", "@" },
	{ "f8run", "@" },
	{ "m6809run", "@" },
	{ "m68krun", "@" },
	{ "mcs51run", "@" },
	{ "x86run", "@" },
	{ "nec86run", "@" },
	{ "arm7run", "@" },
	{ "h8run", "@" },
	{ "t11run", "@" },
	{ "tms99run", "@" },
	{ "unsprun", "@" },
	{ "tlcs900run", "@" },
	{ "sh4run", "@" },
	{ "ppcrun", "-cpu 603 @" },
	{ "mipsrun", "-cpu vr4300 @" },
	{ "sh2run", "-cpu sh2 @" },
	{ "psxrun", "@" },
	{ "gbrun", "-system gbpocket @" },
	{ "nesrun", "@" },
	{ "sysrun", "nes -cart @" },
	{ "sysrun", "gbpocket -cart @" },
};

std::string command(const runner_case &c, const std::string &file)
{
	std::string arguments = c.arguments;
	const size_t at = arguments.find('@');
	arguments.replace(at, 1, "'" + file + "'");
	return "'" DRUX_RUNNER_DIR "/" + std::string(c.runner) + "' " + arguments + " 2>&1";
}

TEST(Runners, RefuseEmptyAndOversizedFiles)
{
	temp_dir dir;
	const std::string empty = dir.path() + "/empty.bin", large = dir.path() + "/large.bin";
	std::ofstream(empty, std::ios::binary).flush();
	{
		std::ofstream out(large, std::ios::binary);
		out.seekp((64 << 20) - 1);
		out.put(0);
	}
	for (const runner_case &c : runners)
		for (const std::string &file : { empty, large })
		{
			SCOPED_TRACE(command(c, file));
			int status = -1;
			const std::string out = outside_tool_output(command(c, file), &status);
			EXPECT_EQ(WEXITSTATUS(status), 2) << out;
			const std::string name = file.substr(file.rfind('/') + 1);
			EXPECT_EQ(out.rfind(std::string(c.runner) + ": ", 0), 0u) << out;
			EXPECT_NE(out.find(name), std::string::npos) << out;
			EXPECT_EQ(out.find("passed"), std::string::npos) << out;
		}
}

/* ----- the default limit ----- */

using bytes = std::vector<uint8_t>;

bytes words_of(std::initializer_list<uint32_t> words, bool big)
{
	bytes out;
	for (uint32_t w : words)
		for (int i = 0; i < 4; i++)
			out.push_back(uint8_t(w >> (big ? 24 - 8 * i : 8 * i)));
	return out;
}

// A static ELF32 program of one PT_LOAD segment at address, its entry there.
bytes elf32(uint16_t machine, bool big, uint32_t address, const bytes &code)
{
	bytes out(84, 0);
	auto half = [&](size_t at, uint16_t v) {
		out[at + (big ? 0 : 1)] = uint8_t(v >> 8);
		out[at + (big ? 1 : 0)] = uint8_t(v);
	};
	auto word = [&](size_t at, uint32_t v) {
		for (int i = 0; i < 4; i++)
			out[at + size_t(i)] = uint8_t(v >> (big ? 24 - 8 * i : 8 * i));
	};
	out[0] = 0x7f, out[1] = 'E', out[2] = 'L', out[3] = 'F', out[4] = 1, out[5] = big ? 2 : 1, out[6] = 1;
	half(16, 2);   // executable
	half(18, machine);
	word(20, 1);
	word(24, address);
	word(28, 52);   // the program header
	half(40, 52);
	half(42, 32);
	half(44, 1);
	word(52, 1);    // PT_LOAD
	word(56, 84);
	word(60, address);
	word(64, address);
	word(68, uint32_t(code.size()));
	word(72, uint32_t(code.size()));
	word(76, 7);
	out.insert(out.end(), code.begin(), code.end());
	return out;
}

// size bytes of zeros with code at offset.
bytes image(size_t size, size_t offset, const bytes &code)
{
	bytes out(size, 0);
	std::copy(code.begin(), code.end(), out.begin() + long(offset));
	return out;
}

// A ROM that ends at the top of the space with its code at the start and the
// big-endian reset vector pointing there.
bytes top_rom(uint32_t top, const bytes &code)
{
	bytes out = image(16, 0, code);
	const uint32_t start = top + 1 - 16;
	out[14] = uint8_t(start >> 8);
	out[15] = uint8_t(start);
	return out;
}

// A TLCS-900/H image: the code at FF0000h, the reset vector pointing there.
bytes tlcs900_image(const bytes &code)
{
	bytes out = image(0x10000, 0, code);
	out[0xff02] = 0xff;
	return out;
}

// A Game Boy cartridge of 32 KB (no mapper) starting its code at 0100h.
bytes gb_cart(const bytes &code)
{
	bytes out = image(0x8000, 0x100, code);
	uint8_t sum = 0;
	for (size_t i = 0x134; i < 0x14d; i++)
		sum = uint8_t(sum - out[i] - 1);
	out[0x14d] = sum;
	return out;
}

// An NES cartridge (mapper 0, 16 KB of program at C000h, 8 KB of patterns)
// whose vectors all lead to the code.
bytes nes_cart(const bytes &code)
{
	bytes out = { 'N', 'E', 'S', 0x1a, 1, 1 };
	out.resize(16, 0);
	bytes program = image(0x4000, 0, code);
	for (size_t v = 0x3ffa; v < 0x4000; v += 2)
		program[v] = 0x00, program[v + 1] = 0xc0;
	out.insert(out.end(), program.begin(), program.end());
	out.resize(out.size() + 0x2000, 0);
	return out;
}

// An absolute-loader tape: one block of data at address, the end block
// starting there.
bytes t11_tape(uint16_t address, const bytes &data)
{
	bytes out;
	auto block = [&](const bytes &payload) {
		const size_t count = 6 + payload.size();
		bytes b = { 1, 0, uint8_t(count), uint8_t(count >> 8), uint8_t(address), uint8_t(address >> 8) };
		b.insert(b.end(), payload.begin(), payload.end());
		uint8_t sum = 0;
		for (uint8_t x : b)
			sum = uint8_t(sum + x);
		b.push_back(uint8_t(-sum));
		out.insert(out.end(), b.begin(), b.end());
	};
	block(data);
	block({});
	return out;
}

struct loop_case
{
	const char *runner;
	const char *arguments;   // @ for the file
	bytes       program;     // a NOP and a branch back to it, for ever
};

const loop_case loops[] = {
	{ "z80cpm", "@", { 0x00, 0x18, 0xfd } },
	{ "lr35902run", "@", image(0x150, 0x100, { 0x00, 0x18, 0xfd }) },
	{ "cpu6502run", "-load @@0x8000 -pc 0x8000 -success 0xfff0", { 0xea, 0x4c, 0x00, 0x80 } },
	{ "m6800run", "@", top_rom(0xffff, { 0x01, 0x20, 0xfd }) },
	{ "m6805run", "@", top_rom(0x0fff, { 0x9d, 0x20, 0xfd }) },
	{ "f8run", "@", { 0x2b, 0x90, 0xfe } },
	{ "m6809run", "@", { 0x12, 0x20, 0xfd } },
	{ "m68krun", "@", { 0, 0, 0x80, 0, 0, 0, 0, 8, 0x4e, 0x71, 0x60, 0xfc } },
	{ "mcs51run", "@", [] {
		 const std::string hex = ":030000000080FD80\n:00000001FF\n";
		 return bytes(hex.begin(), hex.end());
	 }() },
	{ "x86run", "-pass 0xff00 @", { 0x90, 0xeb, 0xfd } },
	{ "nec86run", "-pass 0xff00 @", { 0x90, 0xeb, 0xfd } },
	{ "arm7run", "@", words_of({ 0xe1a00000, 0xeafffffd }, false) },
	{ "h8run", "@", [] {
		 bytes b = image(0x104, 0x100, { 0x00, 0x00, 0x40, 0xfc });
		 b[2] = 1;   // the reset vector: 100h
		 return b;
	 }() },
	{ "t11run", "@", t11_tape(0x200, { 0xa0, 0x00, 0xfe, 0x01 }) },
	{ "tms99run", "@", { 0x83, 0x00, 0x00, 0x04, 0x10, 0x00, 0x10, 0xfe } },
	{ "unsprun", "@", { 0xf1, 0x65, 0xee, 0x42 } },   // blank reset vector: nop, jmp back
	{ "tlcs900run", "@", tlcs900_image({ 0x00, 0x68, 0xfd }) },   // nop, jr T back
	{ "sh4run", "@", elf32(42, false, 0x10000, { 0x09, 0x00, 0xfd, 0xaf, 0x09, 0x00 }) },
	{ "ppcrun", "-cpu 603 @", elf32(20, true, 0x10000, words_of({ 0x60000000, 0x4bfffffc }, true)) },
	{ "mipsrun", "-cpu vr4300 @", elf32(8, true, 0x400000, words_of({ 0, 0x1000fffe, 0 }, true)) },
	{ "sh2run", "-cpu sh2 @", elf32(42, true, 0x10000, { 0x00, 0x09, 0xaf, 0xfd, 0x00, 0x09 }) },
	{ "psxrun", "@", elf32(8, false, 0x80010000, words_of({ 0, 0x1000fffe, 0 }, false)) },
	{ "gbrun", "-system gbpocket @", gb_cart({ 0x00, 0x18, 0xfd }) },
	{ "nesrun", "@", nes_cart({ 0xea, 0x4c, 0x00, 0xc0 }) },
	{ "sysrun", "nes -cart @", nes_cart({ 0xea, 0x4c, 0x00, 0xc0 }) },
	{ "sysrun", "gbpocket -cart @", gb_cart({ 0x00, 0x18, 0xfd }) },
};

// Without -limit each runner stops at its default, given here through the
// environment (the real defaults are billions of cycles): "no result after
// N cycles" with N at the limit or the end of the slice that reached it, not
// stuck, exit code 2. A runner without a default would run into the
// timeout.
TEST(Runners, StopAtTheirDefaultLimit)
{
	constexpr uint64_t LIMIT = 300000;
	temp_dir dir;
	int n = 0;
	for (const loop_case &c : loops)
	{
		const bytes &program = c.program;
		const std::string file = dir.path() + "/loop" + std::to_string(n++);
		std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(program.data()), long(program.size()));
		const std::string run = "DRUX_RUNNER_DEFAULT_LIMIT=" + std::to_string(LIMIT) + " timeout 120 " + command({ c.runner, c.arguments }, file);
		SCOPED_TRACE(run);
		int status = -1;
		const std::string out = outside_tool_output(run, &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << out;
		const std::string line = std::string(c.runner) + ": no result after ";
		const size_t at = out.rfind(line);
		if (at == std::string::npos)
		{
			ADD_FAILURE() << "no limit line: " << out;
			continue;
		}
		const uint64_t cycles = std::strtoull(out.c_str() + at + line.size(), nullptr, 10);
		EXPECT_GE(cycles, LIMIT) << out;
		EXPECT_LT(cycles, 20 * LIMIT) << out;
		EXPECT_EQ(out.find("stuck"), std::string::npos) << out;
	}
}

// A guest that logs in a loop (an unmapped read, 255,000 a second) leaves
// the runner's memory bounded: it keeps a window of the log, not every line
// (20 emulated seconds of this were 5 million lines, some 700 MB).
TEST(Runners, SysrunKeepsItsMemoryBoundedWhenTheGuestLogsInALoop)
{
	temp_dir dir;
	const bytes program = nes_cart({ 0xad, 0x00, 0x50, 0x4c, 0x00, 0xc0 });   // LDA $5000, JMP $C000
	const std::string file = dir.path() + "/logs.nes";
	std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(program.data()), long(program.size()));
	const std::string run = "exec " + command({ "sysrun", "nes -cart @ -limit 20" }, file) + " >/dev/null";
	const pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0)
	{
		execl("/bin/sh", "sh", "-c", run.c_str(), static_cast<char *>(nullptr));
		_exit(127);
	}
	int status = 0;
	struct rusage usage = {};
	ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
	EXPECT_EQ(WEXITSTATUS(status), 2) << "no result after the limit";
#if defined(__SANITIZE_ADDRESS__)
	const long bound = 1024 * 1024;   // the sanitizers' shadow and their quarantine of freed blocks
#else
	const long bound = 128 * 1024;
#endif
	EXPECT_LT(usage.ru_maxrss, bound) << "KB at the peak";
}

// tlcs900run ends at a byte written to FFFFh, the byte its exit code.
TEST(Runners, Tlcs900runEndsWithTheByteWritten)
{
	temp_dir dir;
	for (uint8_t code : { 0, 1 })
	{
		// ld (0x00ffff),code / jr T,here
		const bytes program = tlcs900_image({ 0xf2, 0xff, 0xff, 0x00, 0x00, code, 0x68, 0xfe });
		const std::string file = dir.path() + "/end" + std::to_string(code);
		std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(program.data()), long(program.size()));
		int status = -1;
		const std::string out = outside_tool_output(command({ "tlcs900run", "@" }, file), &status);
		EXPECT_EQ(WEXITSTATUS(status), code) << out;
		EXPECT_NE(out.find(code == 0 ? "tlcs900run: passed" : "tlcs900run: failed"), std::string::npos) << out;
	}
}

} // namespace
