// Stop Thief on a TMS0980 program of ours, hand-encoded (each word checked
// against the disassembler): every K read sees 0xFF, the O values past the
// 20 table entries and 0 output 0; the K, O and R lines are each logged the
// first time only, not at every instruction of the loop.
#include "systest.h"

#include "emu/cpu/tms0980/tms0980.h"
#include "emu/cpu/tms0980/tms0980d.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The successor of the chip's 7-bit counter: shifted left, the feedback the
// complement of the XOR of its two top bits, inverted when the bits below
// the top one are all set.
int advance(int pc)
{
	int fb = ((pc >> 6) ^ (pc >> 5) ^ 1) & 1;
	if ((pc & 0x3f) == 0x3f)
		fb ^= 1;
	return ((pc << 1) | fb) & 0x7f;
}

std::string disassembly(uint16_t word)
{
	char text[DASM_BUFFER_SIZE];
	const uint8_t bytes[2] = { uint8_t(word >> 8), uint8_t(word) };
	tms0980_disassemble(nullptr, text, 0, bytes, bytes, 0);
	std::istringstream in(text);
	std::string out, token;
	while (in >> token)
		out += (out.empty() ? "" : " ") + token;
	return out;
}

// The word that disassembles to the text.
uint16_t word_of(const std::string &text)
{
	for (uint16_t w = 0; w < 0x100; w++)
		if (disassembly(w) == text)
			return w;
	ADD_FAILURE() << "no word for " << text;
	return 0;
}

// The program, laid along the counter from 0 in page 15 (the page after
// reset) of the 4 KB ROM, 16-bit words high byte first.
std::vector<uint8_t> stopthie_program()
{
	const char *const lines[] = {
		"cla", "tdo",                     // value 0 with status latch 0: output 0
		"tka", "ldx #$0", "tcy #$0", "tam", // K into RAM 0
		"tdo",                            // 0x1F: no entry
		"tcy #$4", "tya", "tdo",          // 0x14: output 20
		"tcy #$5", "tya", "tdo",          // 0x15: no entry
		"tcy #$3", "setr",                // R3
	};
	std::vector<uint8_t> rom(0x1000, 0);
	int pc = 0;
	auto put = [&](uint16_t word) {
		const size_t at = size_t((15 << 7) | pc) * 2;
		rom[at] = uint8_t(word >> 8);
		rom[at + 1] = uint8_t(word);
		pc = advance(pc);
	};
	for (const char *line : lines)
		put(word_of(line));
	const int loop = pc;
	put(word_of("tka"));
	const uint16_t branch = uint16_t(0x100 | loop);
	EXPECT_EQ(disassembly(branch).substr(0, 6), "branch");
	put(branch);
	return rom;
}

std::vector<std::string> lines_with(const std::string &log, const std::string &prefix)
{
	std::vector<std::string> out;
	std::istringstream in(log);
	std::string line;
	while (std::getline(in, line))
		if (line.compare(0, prefix.size(), prefix) == 0)
			out.push_back(line);
	return out;
}

TEST(StopThief, Record)
{
	sys_expect_record("stopthie", "0", 0x208, { "Stop Thief", "Parker Brothers", "1979", "stopthie.bin",
	                                            "49ef83ad", "baddump", "TMS0980", "clock=\"5000000\"" });
}

// No instruction of the chip loads the status latch from status, so the
// program runs twice: with the latch as reset leaves it (0) and set (1),
// its values then 0x10-0x1F.
TEST(StopThief, PinsOfOurProgramInTheLog)
{
	struct latch_case
	{
		uint8_t latch;
		std::vector<std::string> o;   // the outputs for A = 0, 15, 4, 5, a repeated one said once
	};
	const latch_case cases[] = {
		{ 0, { "write 00", "write 0f", "write 04", "write 05" } },   // value 0: no entry
		{ 1, { "write 10", "write 00", "write 14" } },               // values 31 and 21: no entry
	};
	for (const latch_case &c : cases)
	{
		SCOPED_TRACE(int(c.latch));
		sys_setup how;
		how.roms = { { "stopthie.bin", stopthie_program() } };
		sys_machine m("stopthie", how);
		static_cast<tms0980_state *>(m.cpu()->token)->status_latch = c.latch;
		m.clear_log();
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
		const std::string log = m.log();
		std::vector<std::string> o;
		for (const std::string &line : lines_with(log, "stopthie_write_o: "))
			o.push_back(line.substr(std::string("stopthie_write_o: ").size()));
		EXPECT_EQ(o, c.o) << log.substr(0, 2000);
		EXPECT_EQ(lines_with(log, "stopthie_write_r"), std::vector<std::string>{ "stopthie_write_r: write 0008" });
		// the loop reads K again and again: one line
		EXPECT_EQ(lines_with(log, "stopthie_read_k"), std::vector<std::string>{ "stopthie_read_k" });
		address_space *data = device_get_space(m.cpu(), ADDRESS_SPACE_DATA);
		EXPECT_EQ(memory_read_byte_8be(data, 0x00) & 0x0f, 0x0f) << "K reads all ones";
	}
}

} // namespace
