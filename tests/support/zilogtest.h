// zilogtest.h - what the tests of the Zilog-family cores share beside the
// CPU fixture (cputest.h): the flag bits, daisy-chain test devices, the
// registers the state tables leave out (F, the effective address, all eight
// bits of R), assembling with pasmo, the opcode plan of the PC-advance check
// and the instruction exerciser with its pinned results.
#pragma once

#include "cputest.h"
#include "emu/cpu/z80/z80daisy.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zilogtest {

// The bits of F.
constexpr uint32_t CF = 0x01, NF = 0x02, PF = 0x04, XF = 0x08, HF = 0x10, YF = 0x20, ZF = 0x40, SF = 0x80;

/* ----- daisy-chain test devices: state bits, vector and counters in the token ----- */

struct daisy_device
{
	int state;
	int vector;
	int acks;
	int retis;
	int resets;
	int order;   // position in the global call order of the last reti or reset
};
inline int call_order;

inline daisy_device *daisy_token(running_device *device) { return static_cast<daisy_device *>(device->token); }

inline int daisy_state_cb(running_device *device) { return daisy_token(device)->state; }
inline int daisy_ack_cb(running_device *device)
{
	daisy_device *d = daisy_token(device);
	d->acks++;
	d->state = (d->state & ~DAISY_PENDING) | DAISY_IN_SERVICE;
	return d->vector;
}
inline void daisy_reti_cb(running_device *device)
{
	daisy_device *d = daisy_token(device);
	d->retis++;
	d->state &= ~DAISY_IN_SERVICE;
	d->order = ++call_order;
}
inline void daisy_start_cb(running_device *) {}
inline void daisy_reset_cb(running_device *device)
{
	daisy_token(device)->resets++;
	daisy_token(device)->order = ++call_order;
}

inline void daisy_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(daisy_device); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(daisy_start_cb); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(daisy_reset_cb); break;
		case DEVICE_INFO_IRQ_STATE:   info->f = reinterpret_cast<genf>(daisy_state_cb); break;
		case DEVICE_INFO_IRQ_ACK:     info->f = reinterpret_cast<genf>(daisy_ack_cb); break;
		case DEVICE_INFO_IRQ_RETI:    info->f = reinterpret_cast<genf>(daisy_reti_cb); break;
		case DEVICE_INFO_NAME:        std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Daisy test device"); break;
	}
}

inline const z80_daisy_config daisy_chain[] = { "dev_a", "dev_b", "dev_c", nullptr };

/* ----- assembling ----- */

using assembled = asm_program;

// Zilog source through pasmo, as cputest_assemble does it.
inline bool assemble(const std::string &source, uint16_t org, assembled &out)
{
	return cputest_assemble(ASM_Z80, source, org, out);
}

/* ----- the instruction exerciser ----- */

// What each run of zexdoc gives, pinned: the T-states to the warm boot (a
// timing change in any instruction moves them) and a hash of the text it
// prints. Under the sanitizers the whole program is too slow; there it runs
// its first ZEXDOC_SHORT_GROUPS groups only.
constexpr int ZEXDOC_SHORT_GROUPS = 4;

struct zexdoc_expectation
{
	const char *options;        // the runner's options
	uint64_t    cycles;         // the whole program
	uint64_t    short_cycles;   // the first groups
};

inline const zexdoc_expectation zexdoc_expectations[] = {
	{ "", 46735371009ull, 5636799101ull },
	{ "-cpu z180 ", 40403845420ull, 4901458135ull },
	{ "-cpu z180 -base 0x5a000", 40403845420ull, 4901458135ull },
};
// The text every run prints before the runner's final line, all groups "OK".
constexpr uint64_t ZEXDOC_OUTPUT_HASH = 0x15dbedb1d335f0dcull;

// FNV-1a, 64 bits.
inline uint64_t text_hash(const std::string &text)
{
	uint64_t hash = 0xcbf29ce484222325ull;
	for (unsigned char c : text)
		hash = (hash ^ c) * 0x100000001b3ull;
	return hash;
}

// zexdoc with its list of tests cut after groups: the word behind the last
// one kept is zeroed, where "ld hl,tests" points (21 lo hi, then the loop's
// 7E 23 B6 CA).
inline bool shorten_zexdoc(std::vector<uint8_t> &image, int groups)
{
	for (size_t i = 0; i + 7 <= image.size(); i++)
		if (image[i] == 0x21 && image[i + 3] == 0x7e && image[i + 4] == 0x23 && image[i + 5] == 0xb6 &&
		    image[i + 6] == 0xca)
		{
			const size_t table = size_t(image[i + 1] | (image[i + 2] << 8)) - 0x100 + size_t(groups) * 2;
			if (table + 1 >= image.size())
				return false;
			image[table] = image[table + 1] = 0;
			return true;
		}
	return false;
}

// Runs zexdoc.com through the CP/M runner with the given options: every group
// passes, and the run ends in the pinned T-states with the pinned output.
inline void check_zexdoc(const std::string &runner, const std::string &options)
{
	std::string program = std::string(DRUX_TESTDATA) + "/z80/zexdoc.com";
	if (access(program.c_str(), R_OK) != 0)
	{
		if (std::getenv("CI") != nullptr)
			FAIL() << program << " is absent and CI is set";
		GTEST_SKIP() << program << " is absent";
	}
	const zexdoc_expectation *expected = nullptr;
	for (const zexdoc_expectation &e : zexdoc_expectations)
		if (options == e.options)
			expected = &e;
	ASSERT_NE(expected, nullptr) << "no pinned result for the options \"" << options << "\"";

#if defined(DRUX_SANITIZED)
	const bool whole = false;
#else
	const bool whole = true;
#endif
	std::unique_ptr<temp_dir> dir;
	if (!whole)
	{
		std::ifstream in(program, std::ios::binary);
		std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		ASSERT_TRUE(shorten_zexdoc(image, ZEXDOC_SHORT_GROUPS)) << "zexdoc's list of tests is not where it was";
		dir = std::make_unique<temp_dir>();
		program = dir->path() + "/zexshort.com";
		std::ofstream(program, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), long(image.size()));
	}

	// zexdoc runs some 47 billion cycles; a run that goes on past 50 billion has lost its way
	const std::string command = runner + " " + options + " -limit 50000000000 " + program + " 2>&1";
	FILE *pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::string output;
	char buffer[4096];
	size_t count;
	while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.append(buffer, count);
	const int status = pclose(pipe);
	EXPECT_EQ(status, 0) << output;

	int ok = 0;
	std::istringstream lines(output);
	for (std::string line; std::getline(lines, line);)
	{
		if (line.size() >= 4 && line.compare(line.size() - 4, 4, "  OK") == 0)
			ok++;
		EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
	}
	EXPECT_EQ(ok, whole ? 67 : ZEXDOC_SHORT_GROUPS) << output;
	EXPECT_NE(output.find("Tests complete"), std::string::npos) << output;

	const size_t final_line = output.rfind("z80cpm: passed after ");
	ASSERT_NE(final_line, std::string::npos) << output;
	EXPECT_NE(output.find("emulated MHz", final_line), std::string::npos) << output;
	const uint64_t cycles = std::strtoull(output.c_str() + final_line + 21, nullptr, 10);
	EXPECT_EQ(cycles, whole ? expected->cycles : expected->short_cycles) << output.substr(final_line);
	if (whole)
	{
		EXPECT_EQ(text_hash(output.substr(0, final_line)), ZEXDOC_OUTPUT_HASH) << output.substr(0, final_line);
	}
}

/* ----- registers and the fixture ----- */

// F as the low byte of AF, the effective address as "ea" and the refresh
// counter's eight counting bits as "r", in a core's state record.
template <class State, uint32_t State::*Ea, uint8_t State::*R>
std::vector<cpu_test_register> zilog_registers()
{
	return {
		{ "F", "AF", 0, 0xff, nullptr, nullptr },
		{ "ea", nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<State>()->*Ea; },
		  [](cpu_test &t, uint64_t value) { t.context<State>()->*Ea = uint32_t(value); } },
		{ "r", nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<State>()->*R; },
		  [](cpu_test &t, uint64_t value) { t.context<State>()->*R = uint8_t(value); } },
	};
}

// The CPU fixture with the core's state record at hand.
template <class State>
class zilog_fixture : public cpu_test
{
protected:
	explicit zilog_fixture(const cpu_test_core &core) : cpu_test(core) {}
	void SetUp() override { call_order = 0; }
	void booted() override { z = context<State>(); }

	State *z = nullptr;
};

// The opcodes that may leave PC elsewhere than behind themselves: jumps,
// calls, returns, restarts, HALT and the repeating block instructions.
inline bool branches(const std::vector<uint8_t> &op)
{
	const uint8_t b = op[0];
	if (b == 0xed)
		return (op[1] >= 0x40 && op[1] < 0x80 && (op[1] & 7) == 5) || (op[1] >= 0xb0 && (op[1] & 4) == 0);
	const uint8_t base = (b == 0xdd || b == 0xfd) ? op[1] : b;
	if (b == 0xcb || ((b == 0xdd || b == 0xfd) && base == 0xcb))
		return false;
	static const uint8_t fixed[] = { 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x76, 0xc3, 0xc9, 0xcd, 0xe9 };
	const int c = base & 0xc7;
	for (uint8_t f : fixed)
		if (base == f)
			return true;
	return c == 0xc0 || c == 0xc2 || c == 0xc4 || c == 0xc7;
}

// Every page of the Zilog opcode map for check_pc_advance: the base page
// (prefixes left out), CB, ED, DD, FD, DD CB and FD CB, from a state where
// the block instructions run once and the pointers aim at RAM. A prefix with
// no index meaning disassembles as data: the core runs on with the next opcode.
inline pc_advance_plan zilog_pc_advance_plan()
{
	pc_advance_plan plan{ {}, { 0x12, 0x34, 0x56 }, branches, 0x9000,
		                  { { "BC", 0x0101 }, { "HL", 0x2000 }, { "IX", 0x2000 }, { "IY", 0x2000 }, { "SP", 0xf000 },
		                    { "HALT", 0 } },
		                  { "db", "defb" }, 1000 };
	for (int a = 0; a < 256; a++)
		if (a != 0xcb && a != 0xdd && a != 0xed && a != 0xfd)
			plan.opcodes.push_back({ uint8_t(a) });
	for (int pre : { 0xcb, 0xed, 0xdd, 0xfd })
		for (int a = 0; a < 256; a++)
			if (!((pre == 0xdd || pre == 0xfd) && (a == 0xcb || a == 0xdd || a == 0xed || a == 0xfd)))
				plan.opcodes.push_back({ uint8_t(pre), uint8_t(a) });
	for (int pre : { 0xdd, 0xfd })
		for (int a = 0; a < 256; a++)
			plan.opcodes.push_back({ uint8_t(pre), 0xcb, 0x05, uint8_t(a) });
	return plan;
}

} // namespace zilogtest
