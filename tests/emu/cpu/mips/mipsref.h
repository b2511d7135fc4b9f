// mipsref.h - objdump's MIPS text and ours in one form.
//
// objdump runs with "-M no-aliases" and register names chosen to be
// brought to ours before both sides go through dasmref_canonical: for the
// R3000 numeric names ("$4" becomes "r4", "$0" "0"), for the MIPS III the
// software names, given the "$" ours prints ("a0" becomes "$a0", "zero"
// "$0"); floating-point registers "$f2" become "f2", coprocessor 0 names
// lose objdump's "c0_".
#pragma once

#include "dasmtest/dasmref.h"

#include <cstdint>
#include <string>
#include <vector>

enum mips_names
{
	MIPS_NAMES_NUMERIC,   // R3000: r1-r31 and 0
	MIPS_NAMES_SOFTWARE   // MIPS III: $at, $v0, ...
};

// Every major opcode with every function (or rt) field, the other fields
// from a seeded generator, and then random words; in memory order.
std::vector<std::vector<uint8_t>> mips_sweep_cases(bool big_endian);

// Runs "objdump -m machine" over the cases in 4-byte slots, brings its text
// to ours and fails with every difference allowed does not explain; prints
// how many each reason let by.
void mips_expect_matches_objdump(const std::string &objdump, const char *machine, mips_names names, bool big_endian,
                                 cpu_disassemble_func dasm, const std::vector<std::vector<uint8_t>> &cases,
                                 const char *(*allowed)(const dasmref_pair &pair), const char *what);

// The reasons the R3000 and MIPS III decoders share for differing from
// objdump; null for none.
const char *mips_allowed(const dasmref_pair &pair);

// The instruction word of a case.
uint32_t mips_word(const std::vector<uint8_t> &bytes, bool big_endian);
