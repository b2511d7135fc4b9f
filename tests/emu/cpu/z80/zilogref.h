// zilogref.h - the Zilog family's disassemblers against binutils' objdump
// (binutils-z80: -m z80, z180, gbz80).
#pragma once

#include "dasmtest/dasmref.h"

#include <cstdint>
#include <string>
#include <vector>

// The opcodes of the Zilog pages with fixed operand bytes: the base page
// (prefixes left out), CB, then with index pages also ED, DD, FD, DD CB and
// FD CB. operands are the bytes after the opcode (after the displacement's
// place for DD CB and FD CB); one-byte instructions, so that the reference
// finds its way back after an instruction it reads shorter.
std::vector<std::vector<uint8_t>> zilogref_sweep(const uint8_t (&operands)[3], bool index_pages);

// The Zilog syntax rules, in canonical form. Ours: the register-copy form of
// DD CB and FD CB, "rlc b=(ix+5)", becomes "rlc (ix+5),b" ("bit" names no
// register there). The reference's: "sli" is "sll", "rrd" and "rld" name
// "(hl)", "in f,(c)" is "in 0,(c)", and a DD or FD that starts no instruction
// is data of one byte where ours takes the byte behind it too.
std::string zilogref_ours(const std::vector<uint8_t> &bytes, const std::string &text);
std::string zilogref_reference(const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length);

// The whole check: every opcode of the sweep (two sets of operands, the second
// with negative displacements) disassembled by dasm and by objdump -m machine
// agrees in text and length. Skips the test, or fails it where the CI
// variable is set, when objdump is missing. Call it last in a test.
void zilogref_expect_matches(cpu_disassemble_func dasm, size_t maxbytes, const char *machine, bool index_pages,
                             const dasmref_rules &rules);
