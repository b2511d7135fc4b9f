// The TI-990 tape controller on a TI990/10 test system: reading records
// into memory by DMA, skipping, rewinding, status, the commands it refuses,
// and "tap" files that are broken.
#include "tempdir.h"
#include "systest.h"
#include "testmachine.h"
#include "ti990rom.h"
#include "zipwriter.h"

#include "drux/image.h"
#include "drux/machine/ti990_tape.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int tpc_line = -1;
void tpc_int(running_machine *, int state) { tpc_line = state; }
const ti990_tpc_interface tpc_intf = { tpc_int };

const ti990_10_config no_callbacks = { nullptr, nullptr, nullptr, nullptr, nullptr };

ADDRESS_MAP_START(tape_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x1ff880, 0x1ff89f) AM_DEVREADWRITE("tpc", ti990_tpc_r, ti990_tpc_w)
ADDRESS_MAP_END

MCONFIG_START(tape_config)
	MCONFIG_CPU_ADD("maincpu", ti990_10_get_info, 4000000)
	MCONFIG_DEVICE_CONFIG(no_callbacks)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tape_map)
	MCONFIG_TI990_TAPE_CTRL_ADD("tpc", tpc_intf)
MCONFIG_END

const game_driver ti990tape = make_test_driver("ti990tape", tape_config);

// A "tap" file: records of the given bytes; an empty one is a tape mark.
std::string tap(const std::vector<std::string> &records)
{
	const auto len = [](std::string &s, uint32_t n) {
		for (int i = 0; i < 4; i++)
			s.push_back(char(n >> (8 * i)));
	};
	std::string s;
	for (const std::string &r : records)
	{
		len(s, uint32_t(r.size()));
		if (r.empty())
			continue;
		s += r;
		len(s, uint32_t(r.size()));
	}
	return s;
}

enum : offs_t { W0 = 0, W1, W2, W3, W4, W5, W6, W7 };
enum : uint16_t { READ = 0x0400, SKIP_REV = 0x0300, SKIP_FWD = 0x0500, STATUS = 0x0800, REWIND = 0x0a00 };

class Ti990Tape : public ::testing::Test
{
protected:
	Ti990Tape() : machine(&ti990tape) {}
	void SetUp() override
	{
		machine.capture_log().start_steps({ "state", "timers", "memory", "scheduler", "devices" });
		image_init(machine);
		tpc = machine.device("tpc");
		space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	}
	void TearDown() override { image_unload_all(machine); }
	running_device *tape() { return machine.device("tpc:tape0"); }
	int mount(const std::string &contents, bool read_only = false)
	{
		// a member of a zip file opens read-only
		if (read_only)
			return write_zip_of_texts(dir / "t.zip", { { "t.tap", contents } }) ?
			           image_load_existing(tape(), (dir / "t.zip").c_str()) : -1;
		dir.write("t.tap", contents);
		return image_load_existing(tape(), (dir / "t.tap").c_str());
	}
	void w(offs_t reg, uint16_t v) { ti990_tpc_w(tpc, reg, v, 0xffff); }
	uint16_t r(offs_t reg) { return ti990_tpc_r(tpc, reg, 0xffff); }
	// w7 without bit 11, which keeps the 1 of the start value
	uint16_t w7() { return r(W7) & 0xf7ff; }
	// A command on drive 0 with skip, count and byte address a.
	void command(uint16_t code, uint16_t skip = 0, uint16_t count = 0, uint32_t a = 0x2000)
	{
		w(W3, skip);
		w(W4, count);
		w(W5, uint16_t(a));
		w(W6, uint16_t(0x8000 | code | ((a >> 16) & 0x1f)));
		w(W7, 0);
	}
	uint16_t peekw(uint32_t a) { return memory_read_word_16be(space, a); }
	void fill(uint32_t a, int words, uint16_t v)
	{
		for (int i = 0; i < words; i++)
			memory_write_word_16be(space, a + 2 * uint32_t(i), v);
	}

	temp_dir        dir;
	test_machine    machine;
	running_device *tpc = nullptr;
	address_space * space = nullptr;
};

TEST_F(Ti990Tape, StartsIdle)
{
	EXPECT_EQ(r(W7), 0x8800);
	EXPECT_EQ(r(W0), 0);
	EXPECT_EQ(r(8), 0);
	// the attention mask against clear drive flags raises the line
	w(W0, 0x0001);
	EXPECT_EQ(tpc_line, 1);
	w(W0, 0);
	EXPECT_EQ(tpc_line, 0);
}

TEST_F(Ti990Tape, ReadBinaryForward)
{
	ASSERT_EQ(mount(tap({ "ABCDE", "", "0123456789", "xy" })), 0);
	fill(0x2000, 8, 0x5555);
	// a 5-byte record into 6: three words, the last padded with FF
	command(READ, 0, 6);
	EXPECT_EQ(peekw(0x2000), 0x4142);
	EXPECT_EQ(peekw(0x2002), 0x4344);
	EXPECT_EQ(peekw(0x2004), 0x45ff);
	EXPECT_EQ(peekw(0x2006), 0x5555);
	EXPECT_EQ(r(W0) & 0xff00, 0x2000) << "fewer bytes than asked";
	EXPECT_EQ(w7(), 0xa001);
	EXPECT_EQ(r(W4), 1);
	// the tape mark: reported, nothing moved
	fill(0x2000, 8, 0x5555);
	command(READ, 0, 6);
	EXPECT_EQ(r(W0) & 0xff00, 0x1000);
	EXPECT_EQ(w7(), 0xa001);
	EXPECT_EQ(peekw(0x2000), 0x5555);
	// skip 2, take 4 of 10: the rest of the record is passed over
	command(READ, 2, 4);
	EXPECT_EQ(w7(), 0xc000);
	EXPECT_EQ(peekw(0x2000), 0x3233);
	EXPECT_EQ(peekw(0x2002), 0x3435);
	EXPECT_EQ(r(W1), 4) << "record bytes not moved";
	EXPECT_EQ(r(W3), 0);
	EXPECT_EQ(r(W4), 0);
	// a record shorter than the skip count moves nothing
	fill(0x2000, 8, 0x5555);
	command(READ, 3, 2);
	EXPECT_EQ(r(W0) & 0xff00, 0x2000);
	EXPECT_EQ(w7(), 0xa001);
	EXPECT_EQ(peekw(0x2000), 0x5555);
	// then the end of the tape
	command(READ, 0, 2);
	EXPECT_EQ(r(W0) & 0xff00, 0x0800);
	EXPECT_EQ(w7(), 0xa001);
	command(STATUS);
	EXPECT_EQ(r(W0) & 0xff00, 0x0800);
}

// Reads that continue where the last one ended: the registers hold the
// byte address after it.
TEST_F(Ti990Tape, ChainedReadsContinueAtTheNextByteAddress)
{
	ASSERT_EQ(mount(tap({ "ABCD", "EFGHIJ" })), 0);
	fill(0x12000, 8, 0x5555);
	command(READ, 0, 4, 0x12000);
	EXPECT_EQ(w7(), 0xc000);
	EXPECT_EQ(r(W5), 0x2004);
	EXPECT_EQ(r(W6) & 0x1f, 0x01);
	// the second read keeps w5/w6 and asks for 6 more
	w(W4, 6);
	w(W6, uint16_t((r(W6) & 0xf0ff) | READ));
	w(W7, 0);
	EXPECT_EQ(w7(), 0xc000);
	const uint16_t expect[5] = { 0x4142, 0x4344, 0x4546, 0x4748, 0x494a };
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(peekw(0x12000 + 2 * uint32_t(i)), expect[i]) << i;
	EXPECT_EQ(peekw(0x1200a), 0x5555);
	EXPECT_EQ(r(W5), 0x200a);
}

TEST_F(Ti990Tape, SkipRewindAndStatus)
{
	ASSERT_EQ(mount(tap({ "abc", "defg", "", "hi" })), 0);
	command(STATUS);
	EXPECT_EQ(r(W0) & 0xff00, 0x4000) << "a writable tape at its load point";
	command(SKIP_FWD, 0, 2);
	EXPECT_EQ(w7(), 0xc000);
	EXPECT_EQ(r(W4), 0);
	command(SKIP_FWD, 0, 3);
	EXPECT_EQ(r(W0) & 0xff00, 0x1000) << "stops at the tape mark";
	EXPECT_EQ(r(W4), 3);
	command(READ, 0, 2);
	EXPECT_EQ(peekw(0x2000), 0x6869);
	command(SKIP_REV, 0, 1);
	EXPECT_EQ(w7(), 0xc000);
	command(SKIP_REV, 0, 1);
	EXPECT_EQ(r(W0) & 0xff00, 0x1000) << "the tape mark going back";
	command(SKIP_REV, 0, 5);
	EXPECT_EQ(r(W0) & 0xff00, 0x4000);
	EXPECT_EQ(r(W4), 3) << "two records passed, then the load point";
	command(READ, 0, 4);
	EXPECT_EQ(peekw(0x2000), 0x6162);
	command(REWIND);
	EXPECT_EQ(w7(), 0xc000);
	command(STATUS);
	EXPECT_EQ(r(W0) & 0xff00, 0x4000);
	command(READ, 0, 2);
	EXPECT_EQ(peekw(0x2000), 0x6162);
	// rewind and offline unloads
	command(0x0b00);
	EXPECT_EQ(w7(), 0xc000);
	EXPECT_FALSE(image_is_mounted(tape()));
	command(STATUS);
	EXPECT_EQ(r(W0) & 0xff00, 0x8000);
	EXPECT_EQ(w7(), 0xa001);
}

TEST_F(Ti990Tape, FreshReadOnlyTapeStatus)
{
	ASSERT_EQ(mount(tap({ "abc" }), true), 0);
	ASSERT_FALSE(image_is_writable(tape()));
	command(STATUS);
	EXPECT_EQ(r(W0) & 0xff00, 0x4400);
	EXPECT_EQ(w7(), 0xc000);
}

TEST_F(Ti990Tape, CommandCodes)
{
	ASSERT_EQ(mount(tap({ "abc" })), 0);
	struct row
	{
		uint16_t code, w7;
	};
	// writes are not supported; 13 completes like its neighbours 12 and 14
	const row rows[] = { { 0x0000, 0xc000 }, { 0x0100, 0xc000 }, { 0x0200, 0xa020 }, { 0x0600, 0xa020 },
		                 { 0x0700, 0xa020 }, { 0x0c00, 0xc000 }, { 0x0d00, 0xc000 }, { 0x0e00, 0xc000 },
		                 { 0x0f00, 0xa020 } };
	for (const row &c : rows)
	{
		command(c.code);
		EXPECT_EQ(w7(), c.w7) << std::hex << c.code;
	}
	// after 13 the registers still take writes
	command(0x0d00);
	w(W3, 0x1234);
	EXPECT_EQ(r(W3), 0x1234);
	// no drive selected
	w(W6, READ);
	w(W7, 0);
	EXPECT_EQ(w7(), 0xa020);
	// completion interrupt with bit 12
	tpc_line = -1;
	w(W6, 0x8000);
	w(W7, 0x1000);
	EXPECT_EQ(tpc_line, 1);
	// bits 10 and 11 of w7 do not take writes
	w(W7, 0x8c00);
	EXPECT_EQ(r(W7) & 0x0c00, 0x0800) << "still the start value's";
}

// Broken tapes are tape errors that unload the image, never reads past it.
TEST_F(Ti990Tape, BrokenTapes)
{
	struct row
	{
		const char *what;
		std::string tape;
		bool        gooofy;
		bool        moves = false;   // the data come before the fault
	};
	const std::string good = tap({ "abcd" });
	const row rows[] = {
		{ "record past the file", good.substr(0, 4) + "ab", false },
		{ "trailing length missing", good.substr(0, 8), false },
		{ "1 trailing byte", good + "\x01", false },
		{ "3 trailing bytes", good + std::string("\x01\x02\x03", 3), false },
		{ "length above 0xFFFF", std::string("\x00\x00\x01\x00", 4) + "abcd", true },
		{ "trailer differs", good.substr(0, 8) + std::string("\x05\x00\x00\x00", 4), false, true },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		for (uint16_t code : { READ, SKIP_FWD })
		{
			ASSERT_EQ(mount(c.tape), 0);
			machine.clear_log();
			// a good first record, then the broken one
			const bool first_good = c.tape.compare(0, good.size(), good) == 0 && c.tape.size() > good.size();
			if (first_good)
			{
				command(code, 0, code == READ ? 4 : 1);
				EXPECT_EQ(w7(), 0xc000);
			}
			fill(0x2000, 4, 0x5555);
			command(code, 0, code == READ ? 4 : 1);
			EXPECT_EQ(r(W0) & 0xff00, 0x8000);
			EXPECT_EQ(w7(), 0xa020);
			EXPECT_FALSE(image_is_mounted(tape()));
			EXPECT_NE(machine.log_text().find("Tape error\n"), std::string::npos);
			EXPECT_EQ(machine.log_text().find("Tape format looks gooofy\n") != std::string::npos, c.gooofy);
			if (code == SKIP_FWD || !c.moves)
			{
				EXPECT_EQ(peekw(0x2000), 0x5555) << "nothing read outside the file";
			}
			else
			{
				// the counts left and the next address are written back after the error too
				EXPECT_EQ(peekw(0x2000), 0x6162);
				EXPECT_EQ(r(W1), 0);
				EXPECT_EQ(r(W4), 0);
				EXPECT_EQ(r(W5), 0x2004);
			}
		}
	}
}

#ifdef SYSRUN_PATH
// Our boot ROM on the ti990_10 reads the first record in two chained
// transfers from the tape named on the command line and checks the words.
TEST(Ti990TapeSystem, ChainedReadsOnTheTi990_10ThroughSysrun)
{
	using namespace ti990rom;
	emitter e = ti990_program({}, [](emitter &e) {
		const auto start = [&](uint16_t w4) {
			e("li", 1, w4);
			e("mov", R(1), SYM(0xf888));
			e("clr", SYM(0xf88e));
			e("mov", SYM(0xf88e), R(1));
			e("andi", 1, 0xf7ff);
			e("ci", 1, 0xc000);
			e("jne", "fail");
		};
		e("clr", SYM(0xf886));
		e("li", 1, ti990rom::BUFFER);
		e("mov", R(1), SYM(0xf88a));
		e("li", 1, 0x8400);   // drive 0, read binary forward
		e("mov", R(1), SYM(0xf88c));
		start(4);
		start(6);
		e("li", 2, ti990rom::BUFFER);
		e("li", 3, "expected");
		e("li", 4, 5);
		e.label("compare");
		e("c", INC(2), INC(3));
		e("jne", "fail");
		e("dec", R(4));
		e("jne", "compare");
		e("li", 10, 0x00de);
		e("jmp", "done");
		e.label("fail");
		e("li", 10, 0x01de);
		e.label("done");
		e("mov", R(10), SYM(ti990rom::STATUS));
		e.label("stop");
		e("jmp", "stop");
		e.label("expected");
		for (uint16_t w : { 0x4142, 0x4344, 0x4546, 0x4748, 0x494a })
			e.word(w);
	});
	temp_dir dir;
	sys_write_rom_set(dir, "ti990_10", ti990_10_roms(e));
	ASSERT_TRUE(dir.write("t.tap", tap({ "ABCD", "EFGHIJ" })));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti990_10 -rompath . -magt1 t.tap -status 7ff0 -limit 2"));
	ASSERT_TRUE(dir.write("bad.tap", tap({ "ABCD" }).substr(0, 6)));
	EXPECT_FALSE(sys_sysrun_passes(dir.path(), "ti990_10 -rompath . -magt1 bad.tap -status 7ff0 -limit 2"));
}
#endif

} // namespace
