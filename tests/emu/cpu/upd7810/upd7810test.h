// upd7810test.h - the uPD7810 family on the CPU fixture: one test machine
// per model (64 KB of RAM, the recording port map, a recording pin
// callback), registers by name, and hand-encoded programs whose every
// instruction is checked against the disassembler's text.
#pragma once

#include "cputest.h"
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/upd7810/upd7810dasm.h"

#include <string>
#include <utility>
#include <vector>

namespace upd7810test {

enum { M7810, M7807, M7801, M78C05, M78C06 };

// What the pin callback heard: (line, level); rxd_level is what it answers for RXD.
extern std::vector<std::pair<int, int>> pin_calls;
extern std::vector<int> rxd_levels;
int record_line(running_device *device, int line, int level);

extern const upd7810_interface standard_config;   // variant 3
extern const upd7810_interface rules7801_config;  // variant 0
extern const upd7810_interface handheld_config;   // variant 4

const cpu_test_core &model_core(int model, const upd7810_interface *config);
cpu_disassemble_func dasm_of(int model);
const char *model_name(int model);

// One instruction of a hand-encoded program and the text it must disassemble
// to; dasm, where set, is what the disassembler shows instead because its map
// of the model differs from the core's at that opcode.
struct insn
{
	std::vector<uint8_t> bytes;
	std::string text;
	std::string dasm = {};
};

// The program's bytes, each instruction checked against the model's disassembler at its address.
std::vector<uint8_t> encode(int model, uint32_t org, const std::vector<insn> &program);

inline upd7810_state *state(cpu_test &t) { return t.context<upd7810_state>(); }

} // namespace upd7810test
