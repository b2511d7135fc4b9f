// shref.h - objdump's SH text and ours in one form.
//
// Both sides go through dasmref_canonical; then SP is R15 and an 8-bit
// immediate reads as its unsigned byte (objdump prints "#-1", ours "#$FF").
// PC-relative loads print the displacement on our side and the address on
// objdump's; the SH-4 prints both, the address in brackets.
#pragma once

#include "dasmtest/dasmref.h"

#include <string>

std::string sh_canonical(const std::string &text);

// The reasons the SH-2 and SH-4 decoders share for differing from objdump;
// null for none. le: the word's bytes are little-endian.
const char *sh_allowed(const dasmref_pair &pair, bool le);

// Every word in a slot of its own from origin on, against "objdump -m
// machine" with the byte order's option; fails with every difference that
// allowed does not explain and prints how many each reason let by.
void sh_expect_matches_objdump(const std::string &objdump, const char *machine, cpu_disassemble_func dasm,
                               bool le, uint32_t origin, const char *(*allowed)(const dasmref_pair &pair),
                               const char *what);
