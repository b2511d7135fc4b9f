// upd7810test.cpp - the uPD7810 family's test machines.
#include "upd7810test.h"

#include <gtest/gtest.h>

#include <map>

namespace upd7810test {

// Sets up test machines for five CPU models and turns hand-encoded programs into checked bytes. A
// model number indexes the parallel tables of info functions, disassemblers and names, so their
// order must match the header's enum. The two vectors here are shared by every machine whose
// config uses the callback, and they keep their contents from one test to the next.
std::vector<std::pair<int, int>> pin_calls;
std::vector<int> rxd_levels;

int record_line(running_device *, int line, int level)
{
	pin_calls.emplace_back(line, level);
	// Queued levels are used up in order: with { 1, 0 } queued, the first RXD call gets 1, the
	// second 0, and the third its own level back.
	if (line == UPD7810_RXD && !rxd_levels.empty())
	{
		const int v = rxd_levels.front();
		rxd_levels.erase(rxd_levels.begin());
		return v;
	}
	return level;
}

const upd7810_interface standard_config = { 3, record_line };
const upd7810_interface rules7801_config = { 0, record_line };
const upd7810_interface handheld_config = { 4, record_line };

namespace {

upd7810_state *st(cpu_test &t) { return t.context<upd7810_state>(); }

// The field argument is a member path, and the cast drops high bits: writing 0x12345 stores
// 0x2345.
#define UPD_REG16(name, field) \
	{ name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return st(t)->field; }, \
	  [](cpu_test &t, uint64_t v) { st(t)->field = uint16_t(v); } }
#define UPD_REG8(name, field) \
	{ name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return st(t)->field; }, \
	  [](cpu_test &t, uint64_t v) { st(t)->field = uint8_t(v); } }

// Some entries overlap: VA, V and A all view va, so setting V also changes VA. ETM0 and ETM1 are
// the two words of etm.
const std::vector<cpu_test_register> registers = {
	UPD_REG16("PC", pc.w.l), UPD_REG16("SP", sp.w.l), UPD_REG8("PSW", psw), UPD_REG16("EA", ea.w.l),
	UPD_REG16("VA", va.w.l), UPD_REG8("V", va.b.h), UPD_REG8("A", va.b.l), UPD_REG16("BC", bc.w.l),
	UPD_REG8("B", bc.b.h), UPD_REG8("C", bc.b.l), UPD_REG16("DE", de.w.l), UPD_REG8("D", de.b.h),
	UPD_REG8("E", de.b.l), UPD_REG16("HL", hl.w.l), UPD_REG8("H", hl.b.h), UPD_REG8("L", hl.b.l),
	UPD_REG16("IRR", irr), UPD_REG8("IFF", iff), UPD_REG8("MKL", mkl), UPD_REG8("MKH", mkh),
	UPD_REG8("MA", ma), UPD_REG8("MB", mb), UPD_REG8("MC", mc), UPD_REG8("MCC", mcc), UPD_REG8("MM", mm),
	UPD_REG8("MF", mf), UPD_REG8("TMM", tmm), UPD_REG8("ETMM", etmm), UPD_REG8("EOM", eom),
	UPD_REG8("SML", sml), UPD_REG8("SMH", smh), UPD_REG8("TM0", tm.b.l), UPD_REG8("TM1", tm.b.h),
	UPD_REG16("ECNT", ecnt.w.l), UPD_REG16("ETM0", etm.w.l), UPD_REG16("ETM1", etm.w.h),
	UPD_REG8("CO0", co0), UPD_REG8("CO1", co1), UPD_REG8("TO", to), UPD_REG8("TXD", txd),
};
#undef UPD_REG16
#undef UPD_REG8

const cpu_get_info_func get_infos[5] = { upd7810_get_info, upd7807_get_info, upd7801_get_info, upd78c05_get_info,
	                                     upd78c06_get_info };

} // anonymous namespace

// Builds each core on first request and keeps it; map nodes don't move, so earlier references stay
// valid. The key holds the config's address, not its contents. The model must be 0 to 4.
const cpu_test_core &model_core(int model, const upd7810_interface *config)
{
	static std::map<std::pair<int, const void *>, cpu_test_core> cores;
	const auto key = std::make_pair(model, static_cast<const void *>(config));
	auto it = cores.find(key);
	if (it == cores.end())
		it = cores.emplace(key, cpu_test_core{ get_infos[model], 12000000, 16, 8, 8, config, 0x1000,
		                                        { { "SP", 0xff00 } }, ASM_Z80, nullptr, registers })
		         .first;
	return it->second;
}

cpu_disassemble_func dasm_of(int model)
{
	static const cpu_disassemble_func d[5] = { upd7810_dasm, upd7807_dasm, upd7801_dasm, upd78c05_dasm, upd78c05_dasm };
	return d[model];
}

const char *model_name(int model)
{
	static const char *const names[5] = { "uPD7810", "uPD7807", "uPD7801", "uPD78C05", "uPD78C06" };
	return names[model];
}

std::vector<uint8_t> encode(int model, uint32_t org, const std::vector<insn> &program)
{
	std::vector<uint8_t> out;
	for (const insn &i : program)
	{
		std::vector<uint8_t> bytes = i.bytes;
		// Zero padding lets the disassembler read past a short instruction without leaving the
		// vector.
		bytes.resize(16, 0);
		char text[DASM_BUFFER_SIZE];
		// With org 0x1000 and a two-byte first instruction, the second is disassembled at 0x1002.
		const uint32_t r = dasm_of(model)(nullptr, text, org + uint32_t(out.size()), bytes.data(), bytes.data(), 0);
		std::string shown = text;
		while (!shown.empty() && shown.back() == ' ')
			shown.pop_back();
		EXPECT_EQ(shown, i.dasm.empty() ? i.text : i.dasm) << model_name(model) << " at " << std::hex << org + out.size();
		// Catches a missing operand byte that the padding would otherwise hide.
		EXPECT_EQ(r & DASM_LENGTH_MASK, i.bytes.size()) << i.text;
		out.insert(out.end(), i.bytes.begin(), i.bytes.end());
	}
	return out;
}

} // namespace upd7810test
