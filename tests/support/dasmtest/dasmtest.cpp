// dasmtest.cpp - running a disassembler in a test.
#include "dasmtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include <sys/mman.h>
#include <unistd.h>

// Runs a disassembler callback on prepared bytes and turns what it returns and prints into gtest
// failures. The byte builders and sweeps make inputs, and the checks pass them through dasm_run or
// dasm_guard::run, which lay opcodes and operands in two separate zero-padded buffers, call the
// callback and pack its word and text into a dasm_result. The random checks share one template
// that takes the runner as a parameter, so heap buffers and guarded pages meet the same
// assertions.
std::string dasm_hex(const std::vector<uint8_t> &bytes, size_t count)
{
	std::string out;
	char part[4];
	for (size_t i = 0; i < count && i < bytes.size(); i++)
	{
		// The longest part, a blank and two digits, fills the four chars exactly with its
		// terminator.
		snprintf(part, sizeof(part), i == 0 ? "%02x" : " %02x", bytes[i]);
		out += part;
	}
	return out;
}

std::vector<uint8_t> dasm_be16(std::initializer_list<uint32_t> words)
{
	std::vector<uint8_t> bytes;
	// Bits above the low 16 are dropped: 0x12345 gives 23 45.
	for (uint32_t word : words)
		bytes.insert(bytes.end(), { uint8_t(word >> 8), uint8_t(word) });
	return bytes;
}

std::vector<uint8_t> dasm_le16(std::initializer_list<uint32_t> words)
{
	std::vector<uint8_t> bytes;
	for (uint32_t word : words)
		bytes.insert(bytes.end(), { uint8_t(word), uint8_t(word >> 8) });
	return bytes;
}

std::vector<uint8_t> dasm_be32(std::initializer_list<uint32_t> words)
{
	std::vector<uint8_t> bytes;
	for (uint32_t word : words)
		bytes.insert(bytes.end(), { uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word) });
	return bytes;
}

std::vector<uint8_t> dasm_le32(std::initializer_list<uint32_t> words)
{
	std::vector<uint8_t> bytes;
	for (uint32_t word : words)
		bytes.insert(bytes.end(), { uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24) });
	return bytes;
}

std::vector<std::vector<uint8_t>> dasm_sweep16(dasm_order order, const std::vector<uint16_t> &operands)
{
	std::vector<std::vector<uint8_t>> cases(0x10000);
	// The counter is wider than 16 bits because a uint16_t would wrap to 0 and never reach the
	// bound.
	for (uint32_t first = 0; first < 0x10000; first++)
	{
		std::vector<uint8_t> &bytes = cases[first];
		bytes.reserve(2 * (1 + operands.size()));
		auto put = [&](uint32_t word) {
			if (order == DASM_BIG_ENDIAN)
				bytes.insert(bytes.end(), { uint8_t(word >> 8), uint8_t(word) });
			else
				bytes.insert(bytes.end(), { uint8_t(word), uint8_t(word >> 8) });
		};
		put(first);
		for (uint16_t word : operands)
			put(word);
	}
	return cases;
}

dasm_result dasm_run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &bytes, size_t maxbytes)
{
	return dasm_run(dasm, pc, bytes, bytes, maxbytes);
}

dasm_result dasm_run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &opcodes,
                     const std::vector<uint8_t> &operands, size_t maxbytes)
{
	std::unique_ptr<uint8_t[]> oprom(new uint8_t[maxbytes]());
	std::unique_ptr<uint8_t[]> opram(new uint8_t[maxbytes]());
	// Input longer than maxbytes is cut off, and shorter input keeps the zeros behind it.
	memcpy(oprom.get(), opcodes.data(), std::min(opcodes.size(), maxbytes));
	memcpy(opram.get(), operands.data(), std::min(operands.size(), maxbytes));
	char buffer[DASM_BUFFER_SIZE];
	// The nonzero fill keeps a missing terminator visible: strnlen then runs to the end and the
	// text comes out DASM_BUFFER_SIZE long, which expect_well_formed rejects.
	memset(buffer, 0x55, sizeof(buffer));
	uint32_t word = dasm(nullptr, buffer, pc, oprom.get(), opram.get(), 0);
	return { word, std::string(buffer, strnlen(buffer, sizeof(buffer))) };
}

void dasm_expect_cases(cpu_disassemble_func dasm, size_t maxbytes, const std::vector<dasm_case> &cases)
{
	for (const dasm_case &c : cases)
	{
		dasm_result result = dasm_run(dasm, c.pc, c.bytes, c.operands.empty() ? c.bytes : c.operands, maxbytes);
		char word[16];
		snprintf(word, sizeof(word), "%08x", result.word);
		EXPECT_EQ(result.text, c.text) << dasm_hex(c.bytes, c.bytes.size());
		EXPECT_EQ(result.word, c.word) << dasm_hex(c.bytes, c.bytes.size()) << " gave " << word;
	}
}

namespace {

template <typename runner>
void expect_well_formed(runner run, size_t maxbytes, int count, bool supported, size_t maxlength,
                        uint32_t max_over_extra)
{
	if (maxlength == 0)
		maxlength = maxbytes;
	// The fixed seed gives the same cases on every run, so a failure can be repeated.
	std::mt19937 random(12345);
	std::vector<uint8_t> opcodes(maxbytes), operands(maxbytes);
	for (int i = 0; i < count; i++)
	{
		for (size_t b = 0; b < maxbytes; b++)
		{
			// The two views are drawn separately, so a disassembler sees different bytes in each.
			opcodes[b] = uint8_t(random());
			operands[b] = uint8_t(random());
		}
		uint32_t pc = uint32_t(random());
		dasm_result result = run(pc, opcodes, operands);
		// Names the bytes of this round in any assertion that fails below; the first such failure
		// ends the whole loop.
		SCOPED_TRACE(dasm_hex(opcodes, maxbytes) + " / " + dasm_hex(operands, maxbytes));
		ASSERT_LT(result.text.size(), size_t(DASM_BUFFER_SIZE)) << "not terminated";
		ASSERT_FALSE(result.text.empty());
		ASSERT_GE(result.length(), 1u);
		ASSERT_LE(result.length(), maxlength);
		ASSERT_EQ(result.word & 0x07ff0000u, 0u);
		const uint32_t extra = (result.word & DASM_OVER_EXTRA) >> DASM_OVER_EXTRA_SHIFT;
		ASSERT_LE(extra, max_over_extra);
		// A count of further instructions has meaning only for a step over, so it may not appear
		// without that flag.
		if (extra != 0)
		{
			ASSERT_NE(result.word & DASM_FLAG_STEP_OVER, 0u) << "extra instructions without a step over";
		}
		// Without support the word must be a bare length, so the flag checks below do not apply.
		if (!supported)
		{
			ASSERT_EQ(result.word & ~DASM_LENGTH_MASK, 0u);
			continue;
		}
		ASSERT_NE(result.word & DASM_FLAG_SUPPORTED, 0u);
		// Fails only when both step flags are set; one or neither passes.
		ASSERT_NE(result.word & (DASM_FLAG_STEP_OVER | DASM_FLAG_STEP_OUT), DASM_FLAG_STEP_OVER | DASM_FLAG_STEP_OUT);
	}
}

}

void dasm_expect_well_formed(cpu_disassemble_func dasm, size_t maxbytes, int count, bool supported,
                             size_t maxlength, uint32_t max_over_extra)
{
	expect_well_formed(
	    [&](uint32_t pc, const std::vector<uint8_t> &opcodes, const std::vector<uint8_t> &operands) {
		    return dasm_run(dasm, pc, opcodes, operands, maxbytes);
	    },
	    maxbytes, count, supported, maxlength, max_over_extra);
}

dasm_guard::dasm_guard(size_t maxbytes) : m_page(size_t(sysconf(_SC_PAGESIZE))), m_maxbytes(maxbytes)
{
	// two views, each a page of bytes and a guard page
	void *base = mmap(nullptr, 4 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	// MAP_FAILED is not null, so it is turned into null, the one value run and the destructor test
	// for.
	m_base = base == MAP_FAILED ? nullptr : static_cast<uint8_t *>(base);
	// ADD_FAILURE does not stop the test, so the object is still built and run must cope with a
	// missing mapping or a maxbytes larger than a page.
	if (m_base == nullptr || mprotect(m_base + m_page, m_page, PROT_NONE) != 0 ||
	    mprotect(m_base + 3 * m_page, m_page, PROT_NONE) != 0 || maxbytes > m_page)
		ADD_FAILURE() << "no guarded pages for the disassembler's bytes";
}

dasm_guard::~dasm_guard()
{
	if (m_base != nullptr)
		munmap(m_base, 4 * m_page);
}

dasm_result dasm_guard::run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &opcodes,
                            const std::vector<uint8_t> &operands)
{
	// A maxbytes above the page size would put the start of the opcodes before the mapping, so
	// plain heap buffers serve instead.
	if (m_base == nullptr || m_maxbytes > m_page)
		return dasm_run(dasm, pc, opcodes, operands, m_maxbytes);
	// With 4096-byte pages and maxbytes 8, the opcodes start at offset 4088 and the operands at
	// 12280, so index 8 of either is the first byte of a guard page.
	uint8_t *oprom = m_base + m_page - m_maxbytes;
	uint8_t *opram = m_base + 3 * m_page - m_maxbytes;
	// The pages are reused from run to run, so bytes of the previous instruction must be cleared
	// before a shorter one is copied in.
	memset(oprom, 0, m_maxbytes);
	memset(opram, 0, m_maxbytes);
	memcpy(oprom, opcodes.data(), std::min(opcodes.size(), m_maxbytes));
	memcpy(opram, operands.data(), std::min(operands.size(), m_maxbytes));
	char buffer[DASM_BUFFER_SIZE];
	memset(buffer, 0x55, sizeof(buffer));
	uint32_t word = dasm(nullptr, buffer, pc, oprom, opram, 0);
	return { word, std::string(buffer, strnlen(buffer, sizeof(buffer))) };
}

void dasm_expect_well_formed_guarded(cpu_disassemble_func dasm, size_t maxbytes, int count, bool supported,
                                     size_t maxlength, uint32_t max_over_extra)
{
	dasm_guard guard(maxbytes);
	expect_well_formed(
	    [&](uint32_t pc, const std::vector<uint8_t> &opcodes, const std::vector<uint8_t> &operands) {
		    return guard.run(dasm, pc, opcodes, operands);
	    },
	    maxbytes, count, supported, maxlength, max_over_extra);
}

std::vector<std::vector<uint8_t>> dasm_sweep_two_bytes(const std::vector<uint8_t> &tail)
{
	std::vector<std::vector<uint8_t>> cases(0x10000);
	for (uint32_t w = 0; w < 0x10000; w++)
	{
		cases[w] = { uint8_t(w >> 8), uint8_t(w) };
		cases[w].insert(cases[w].end(), tail.begin(), tail.end());
	}
	return cases;
}

void dasm_expect_text_within_length(cpu_disassemble_func dasm, uint32_t pc, size_t maxbytes,
                                    const std::vector<std::vector<uint8_t>> &cases)
{
	for (const std::vector<uint8_t> &bytes : cases)
	{
		dasm_result result = dasm_run(dasm, pc, bytes, maxbytes);
		std::vector<uint8_t> behind = bytes;
		// Pads with the zeros dasm_run would supply, so both runs agree on every byte within the
		// length.
		behind.resize(maxbytes, 0);
		// XOR with a nonzero value changes every byte behind the instruction. With length 2 and
		// maxbytes 4, 12 34 56 becomes 12 34 03 55. A length of maxbytes leaves nothing to change.
		for (size_t i = result.length(); i < behind.size(); i++)
			behind[i] ^= 0x55;
		ASSERT_EQ(dasm_run(dasm, pc, behind, maxbytes).text, result.text) << dasm_hex(bytes, bytes.size());
	}
}
