// m68kref.h - objdump's 680x0 text brought to the form of ours.
//
// objdump prints MIT syntax ("movew %a0@(16),%d0", sizes glued to the
// mnemonic, decimal immediates); ours prints Motorola syntax ("move.w
// ($10,A0), D0"). Both are turned into one canonical form: lower case, one
// blank after the mnemonic and none elsewhere, numbers in decimal,
// immediates as unsigned values of the instruction's size, absolute words
// sign-extended, PC-relative displacements as their targets.
#pragma once

#include <string>
#include <vector>

// Our text (already through dasmref_canonical) in canonical form.
std::string m68k_canonical_ours(const std::string &text);

// objdump's text (already through dasmref_canonical) in canonical form. A
// displacement that objdump prints alike for two encodings reads both ways:
// the form holds "<first|second>" there.
std::string m68k_canonical_mit(const std::string &text);

// The mnemonic and the operands of a canonical text.
std::vector<std::string> m68k_canonical_split(const std::string &text);

// Whether ours equals the reference in one of its readings.
bool m68k_canonical_matches(const std::string &ours, const std::string &reference);
