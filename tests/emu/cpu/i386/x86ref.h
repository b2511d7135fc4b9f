// x86ref.h - objdump's and ndisasm's x86 text brought to the form of ours.
//
// objdump -M intel prints "mov    eax,DWORD PTR [ebp+0x8]", string
// instructions with their operands, the sizes of all memory operands,
// "0x" numbers and sign-extended immediates; ours prints MASM style
// "mov     eax,[ebp+8h]", sizes only where the form asks for them. Both sides
// are turned into one canonical form: lower case, one blank after each
// prefix and the mnemonic and none elsewhere, decimal numbers, immediates as
// unsigned values of the operation's size, memory operands as
// "seg:[base+index*scale+disp]".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Our text (through dasmref_canonical) in canonical form, for mode 16, 32
// or 64.
std::string x86_canonical_ours(const std::string &text, int mode);

// objdump's text (through dasmref_canonical) of the instruction bytes in
// canonical form.
std::string x86_canonical_objdump(const std::vector<uint8_t> &bytes, const std::string &text, int mode);

// ndisasm's text (through dasmref_canonical) in canonical form;
// RIP-relative operands show as "[rel]".
std::string x86_canonical_ndisasm(const std::string &text, int mode);

// Whether ours equals the reference, a size that ours leaves out of a
// memory operand aside ("[eax]" for "dword ptr [eax]").
bool x86_canonical_matches(const std::string &ours, const std::string &reference);

// The mnemonic and operands of a canonical text (prefixes included in the
// mnemonic part).
std::vector<std::string> x86_canonical_split(const std::string &text);

// xchg's operands, which the two sides may give in either order, in one
// order: a memory operand second, two registers in the order of their names.
void x86_order_exchange(std::vector<std::string> &ops);
