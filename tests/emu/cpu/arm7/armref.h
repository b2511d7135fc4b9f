// armref.h - capstone's ARM and Thumb text brought to the form of ours.
//
// cstool prints unified syntax: condition behind the flag letters
// ("addseq"), shifts of MOV as their own mnemonics ("lsl r1, r2, #2"),
// "push" and "pop", "svc", named registers. Ours prints the older syntax of
// the ARM7 tools ("ADDEQS", "MOV R1, R2 ,LSL #2", "LDMUW [R13], {...}",
// "SWI") and, in Thumb state, fixed formats with hex numbers. Both sides are
// turned into one canonical form: lower case, one blank after the mnemonic
// and none elsewhere, decimal numbers, registers r0-r15.
#pragma once

#include "dasmtest/dasmref.h"

#include <cstdint>
#include <string>
#include <vector>

enum arm_decoder
{
	ARM_DECODER_ARM7, // arm7_disassemble_arm
	ARM_DECODER_EARLY // arm_disassemble
};

// Our ARM-state text (through dasmref_canonical) in canonical form.
std::string arm_canonical_ours(const std::string &text);

// capstone's ARM-state text (through dasmref_canonical) of word in the form
// the decoder would print it.
std::string arm_canonical_capstone(arm_decoder decoder, uint32_t word, const std::string &text);

// The mnemonic of capstone's text without condition and flag letters
// ("ldr" of "ldrbteq"), or empty when it is none that ours prints.
std::string arm_capstone_base(const std::string &text);

// The instruction word of four bytes in memory order.
uint32_t arm_word(const std::vector<uint8_t> &bytes);

// The reasons both ARM-state decoders share for differing from capstone: the
// condition NV, encodings that capstone rejects, instructions of later
// architectures. Null for none of these.
const char *arm_later_architecture(uint32_t word, const std::string &reference);

// The same for Thumb state.
std::string thumb_canonical_ours(uint32_t op, const std::string &text);
std::string thumb_canonical_capstone(uint32_t op, const std::string &text);

// Every combination of bits 20-27 and 4-7 with three sets of register and
// operand fields and two conditions.
std::vector<std::vector<uint8_t>> arm_sweep_cases();

// The comparison rules of an ARM-state decoder with its allowed differences.
dasmref_rules arm_rules(arm_decoder decoder, const char *(*allowed)(const dasmref_pair &pair));

// Lays the cases out in slots (the rest filled with filler), disassembles
// them with dasm and with "cstool mode" and fails the test with every
// difference the rules do not allow; prints how many each reason let by.
void arm_expect_matches_capstone(const std::string &cstool, const char *mode, cpu_disassemble_func dasm, size_t length,
                                 const std::vector<std::vector<uint8_t>> &cases, size_t slot,
                                 const std::vector<uint8_t> &filler, const dasmref_rules &rules, const char *what);
