// x86dasm_table.h - how the x86 and NEC disassemblers write their opcode
// tables: a record is a mnemonic, a type, up to three operand kinds and
// step flags. For their .cpp files only, after every other include: the
// including file defines the types PLAIN, MODRM and GROUP and the kind NONE.
#pragma once

#define E(mnemonic, type, a, b, c, step) { mnemonic, type, { a, b, c }, step }
#define P0(mnemonic) E(mnemonic, PLAIN, NONE, NONE, NONE, 0)
#define P1(mnemonic, a) E(mnemonic, PLAIN, a, NONE, NONE, 0)
#define P2(mnemonic, a, b) E(mnemonic, PLAIN, a, b, NONE, 0)
#define M1(mnemonic, a) E(mnemonic, MODRM, a, NONE, NONE, 0)
#define M2(mnemonic, a, b) E(mnemonic, MODRM, a, b, NONE, 0)
#define M3(mnemonic, a, b, c) E(mnemonic, MODRM, a, b, c, 0)
#define G(name) E(name, GROUP, NONE, NONE, NONE, 0)
#define UNDEF P0("???")
