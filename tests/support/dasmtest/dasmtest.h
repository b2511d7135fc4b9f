// dasmtest.h - running a disassembler in a test: the bytes of words, one
// instruction run over a buffer of exactly its maximum size, tables of cases,
// random bytes and sweeps of a 16-bit opcode space.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// One disassembled instruction.
struct dasm_result
{
	uint32_t    word;
	std::string text;

	uint32_t length() const { return word & DASM_LENGTH_MASK; }
};

// The flag parts of result words, for tables of cases: supported alone, with
// step over, with step out.
namespace dasm_word
{
const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;
}

// The bytes of 16-bit words in big- or little-endian order, of 32-bit words
// in big-endian or little-endian order.
std::vector<uint8_t> dasm_be16(std::initializer_list<uint32_t> words);
std::vector<uint8_t> dasm_le16(std::initializer_list<uint32_t> words);
std::vector<uint8_t> dasm_be32(std::initializer_list<uint32_t> words);
std::vector<uint8_t> dasm_le32(std::initializer_list<uint32_t> words);

// Every 16-bit first word, 0 to 0xffff, each followed by the operand words,
// in big- or little-endian order: case w starts with word w.
enum dasm_order
{
	DASM_BIG_ENDIAN,
	DASM_LITTLE_ENDIAN
};
std::vector<std::vector<uint8_t>> dasm_sweep16(dasm_order order, const std::vector<uint16_t> &operands = {});

// The first count bytes, in hex, for failure messages.
std::string dasm_hex(const std::vector<uint8_t> &bytes, size_t count);

// Calls a disassembler with the bytes as opcodes and as operands (or with
// other operand bytes), each copied into an array of exactly maxbytes bytes,
// zero-filled, so that a read beyond them shows under the address sanitizer.
dasm_result dasm_run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &bytes, size_t maxbytes);
dasm_result dasm_run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &opcodes,
                     const std::vector<uint8_t> &operands, size_t maxbytes);

// One instruction and what it must give.
struct dasm_case
{
	uint32_t             pc;
	std::vector<uint8_t> bytes;
	const char *         text;
	uint32_t             word;       // length and flags
	std::vector<uint8_t> operands;   // the argument bytes where they differ from bytes
};

// Checks every case; failures name the case's bytes.
void dasm_expect_cases(cpu_disassemble_func dasm, size_t maxbytes, const std::vector<dasm_case> &cases);

// Random opcode and argument bytes at random addresses: the text is always
// terminated inside DASM_BUFFER_SIZE, the length is 1 to maxlength units
// (maxbytes when 0), the unused bits are clear, and the flags are supported
// with at most one step flag (with supported false: no flag bits at all);
// a step over may pass up to max_over_extra further instructions (delay
// slots).
void dasm_expect_well_formed(cpu_disassemble_func dasm, size_t maxbytes, int count, bool supported = true,
                             size_t maxlength = 0, uint32_t max_over_extra = 0);

// Both views at the very end of a page followed by an inaccessible one, so
// that a read past the maxbytes bytes faults even without the sanitizer.
class dasm_guard
{
public:
	explicit dasm_guard(size_t maxbytes);
	~dasm_guard();
	dasm_guard(const dasm_guard &) = delete;
	dasm_guard &operator=(const dasm_guard &) = delete;

	dasm_result run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &opcodes,
	                const std::vector<uint8_t> &operands);

private:
	uint8_t *m_base;
	size_t   m_page;
	size_t   m_maxbytes;
};

// dasm_expect_well_formed with the bytes in a dasm_guard.
void dasm_expect_well_formed_guarded(cpu_disassemble_func dasm, size_t maxbytes, int count, bool supported = true,
                                     size_t maxlength = 0, uint32_t max_over_extra = 0);

// Every pair of first two bytes, 0 to 0xffff, followed by the tail: case w
// starts with w >> 8, w & 0xff.
std::vector<std::vector<uint8_t>> dasm_sweep_two_bytes(const std::vector<uint8_t> &tail);

// For a disassembler that reads its operands from the opcode bytes: every
// case's text stays the same when the bytes behind its length change, so the
// length covers every byte the text names.
void dasm_expect_text_within_length(cpu_disassemble_func dasm, uint32_t pc, size_t maxbytes,
                                    const std::vector<std::vector<uint8_t>> &cases);
