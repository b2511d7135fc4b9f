// The self-checking program (tms99selfcheck.h) through tms99run on each
// chip, its encodings against the family disassembler, and the runner's
// handling of bad input.
#include "outside_tool.h"
#include "tempdir.h"
#include "tms99listing.h"
#include "tms99selfcheck.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/tms9900/9900dasm.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

// The iterator pair keeps zero bytes, which a C string would end at, so the file holds the whole
// image.
std::string as_text(const std::vector<uint8_t> &bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

// A run ended by a signal gives -1, which matches neither the 0 nor the 2 that the tests expect of
// a normal exit.
int exit_status(int status)
{
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(tms99program, EncodingsMatchTheDisassembler)
{
	tms99selfcheck::program p;
	const std::vector<uint8_t> image = p.build();
	const int checked = tms99_expect_listing_matches(p.e, image, TMS99XX_MODEL_TMS9900);
	// The lower bound keeps an empty or cut-off listing from passing with nothing compared.
	EXPECT_GT(checked, 400);
}

TEST(tms99program, EmitterEncodesTheExtraInstructions)
{
	using namespace tms99emit;
	emitter tms9995(0x0100), ti990_10(0x0100);
	tms9995("lst", 3);
	tms9995("lwp", 4);
	tms9995("divs", IND(2));
	tms9995("mpys", R(5));
	ti990_10("lmf", 6, 1);
	ti990_10("lds", SYM(0x1234));
	ti990_10("ldd", R(1));
	for (auto &[e, model] : { std::pair<emitter *, int>{ &tms9995, TMS99XX_MODEL_TMS9995 },
	                          std::pair<emitter *, int>{ &ti990_10, TMS99XX_MODEL_TI990_10 } })
	{
		const std::vector<uint8_t> image = e->bytes();
		for (const listing_entry &entry : e->listing())
		{
			// The image starts at the origin 0100h, so the origin is taken off the address to
			// index it: the second instruction, at 0102h, is at byte 2.
			const uint8_t *bytes = image.data() + (entry.address - 0x100);
			char text[DASM_BUFFER_SIZE];
			const uint32_t result = tms9900_disassemble(text, entry.address, model, bytes, bytes);
			EXPECT_EQ(std::string(text), entry.text);
			EXPECT_EQ(result & DASM_LENGTH_MASK, entry.length) << entry.text;
		}
	}
}

struct chip_run
{
	const char *cpu;
};

TEST(tms99program, SelfCheckPassesOnEveryChip)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	tms99selfcheck::program p;
	ASSERT_TRUE(dir.write("selfcheck.bin", as_text(p.build())));
	for (const chip_run &r : { chip_run{ "tms9900" }, chip_run{ "tms9980a" }, chip_run{ "tms9995" }, chip_run{ "ti990_10" } })
	{
		int status = 0;
		const std::string out =
			outside_tool_output(std::string(TMS99RUN_PATH) + " -cpu " + r.cpu + " " + (dir / "selfcheck.bin"), &status);
		EXPECT_EQ(exit_status(status), 0) << r.cpu << ": " << out;
		// rfind from position 0 is a prefix test, so PASS must be the first output and a FAIL
		// printed before it is caught.
		EXPECT_EQ(out.rfind("PASS\ntms99run: passed after ", 0), 0u) << r.cpu << ": " << out;
		EXPECT_NE(out.find("emulated MHz"), std::string::npos) << out;
	}
}

TEST(tms99program, FailureEndsWithTheCheckAddress)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	tms99selfcheck::program p;
	// build() comes first because it fills the listing searched below.
	std::vector<uint8_t> image = p.build();
	// the expected value of the first status check, changed
	for (const tms99emit::listing_entry &entry : p.e.listing())
		if (entry.text.rfind("ci   R14,", 0) == 0)
		{
			// The program's origin is 0, so addresses index the image directly. CI's immediate
			// follows its opcode word, high byte first, so this turns the expected C000h into
			// C100h. The ANDI before it keeps just the top three bits, so the check cannot match.
			image[entry.address + 2] ^= 0x01;
			break;
		}
	ASSERT_TRUE(dir.write("broken.bin", as_text(image)));
	int status = 0;
	const std::string out = outside_tool_output(std::string(TMS99RUN_PATH) + " " + (dir / "broken.bin"), &status);
	EXPECT_NE(out.find("FAIL "), std::string::npos) << out;
	EXPECT_NE(out.find("tms99run: failed"), std::string::npos) << out;
	EXPECT_NE(exit_status(status), 0);
}

TEST(tms99program, RunnerRejectsBadInput)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	ASSERT_TRUE(dir.write("p.bin", std::string(4, '\0')));
	// 4002h bytes are two more than the 16K that the TMS9980A's 14 address bits reach.
	ASSERT_TRUE(dir.write("big.bin", std::string(0x4002, '\0')));
	const struct { std::string args; const char *message; } cases[] = {
		{ " -cpu z80 " + (dir / "p.bin"), "unknown CPU z80" },
		{ " -org 3 " + (dir / "p.bin"), "is odd" },
		{ " -org zz " + (dir / "p.bin"), "bad -org zz" },
		{ " " + (dir / "missing.bin"), "missing.bin" },
		{ " -cpu tms9980a " + (dir / "big.bin"), "big.bin" },
		{ "", "usage" },
	};
	for (const auto &c : cases)
	{
		int status = 0;
		// Standard error is merged in, so a message on either stream is found.
		const std::string out = outside_tool_output(std::string(TMS99RUN_PATH) + c.args + " 2>&1", &status);
		EXPECT_EQ(exit_status(status), 2) << c.args << ": " << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
	}
}

} // namespace
