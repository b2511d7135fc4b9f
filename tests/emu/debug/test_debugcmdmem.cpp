// test_debugcmdmem.cpp - the memory commands on the CPU fixture: dumps,
// saves, searches, the map of an address and disassembly listings, on byte-
// and word-addressed spaces, with addresses that do not translate, and with
// ranges that are empty, larger than 256 MB or end at the top of a 32-bit
// space.
#include "cmdsession.h"
#include "debugtest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The test CPU with a 32-bit program space (RAM over its first 64 KB).
void wide_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_ADDRBUS_WIDTH_0)
	{
		info->i = 32;
		return;
	}
	testcpu_get_info(device, running, state, info);
}
const cpu_test_core wide_core = { wide_get_info, 1000000, 16, 8, 0, nullptr, 0, {}, ASM_Z80 };

// Addresses from 8000h up do not translate.
int low_half_only(running_device *, int, int, offs_t *address)
{
	return *address < 0x8000;
}

class memory_command_test : public debugtest::debug_fixture
{
protected:
	void begin(const cpu_test_core &core = debugtest::z80_core)
	{
		start({}, core);
		session = std::make_unique<command_session>(machine);
	}
	void TearDown() override
	{
		session.reset();
		debug_fixture::TearDown();
	}
	std::string run(const std::string &line) { return session->run(line); }
	std::string file(const char *name) { return dir.read(name); }
	void load_text(uint32_t address, const std::string &text)
	{
		load(address, std::vector<uint8_t>(text.begin(), text.end()));
	}

	temp_dir                         dir;
	scoped_cwd                       cwd{ dir.path() };
	std::unique_ptr<command_session> session;
};

/* ----- dump ----- */

TEST_F(memory_command_test, DumpRowsCellsAndCharacters)
{
	begin();
	load_text(0, "ABCDEFGHIJKLMNOP");
	for (uint8_t i = 0; i < 16; i++)
		poke(0x10 + i, i == 15 ? 0x7e : i);

	EXPECT_EQ("Data dumped successfully\n", run("dump X.txt,0,20"));
	EXPECT_EQ("0000:  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
	          "0010:  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 7E  ...............~\n",
	          file("X.txt"));

	run("dump x.txt,0,18");
	EXPECT_EQ("0000:  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
	          "0010:  00 01 02 03 04 05 06 07                          ........\n",
	          file("x.txt"));

	run("dump x.txt,0,10,2,0");
	EXPECT_EQ("0000:  4241 4443 4645 4847 4A49 4C4B 4E4D 504F\n", file("x.txt"));

	EXPECT_EQ("Invalid width! (must be 1,2,4 or 8)\n", run("dump x.txt,0,10,3"));
	EXPECT_EQ("No data memory space found for CPU 'maincpu'\n", run("dumpd x.txt,0,10"));
	EXPECT_EQ("Error opening file 'no/such/x.txt'\n", run("dump no/such/x.txt,0,10"));
}

TEST_F(memory_command_test, DumpShowsMemoryThatDoesNotTranslate)
{
	begin();
	info->translate = low_half_only;
	load_text(0x7ff8, "ABCDEFGH");
	run("dump x.txt,7ff8,10");
	EXPECT_EQ("7FF8:  41 42 43 44 45 46 47 48 ** ** ** ** ** ** ** **  ABCDEFGH        \n", file("x.txt"));
}

TEST_F(memory_command_test, DumpOfAWordAddressedSpaceShowsWords)
{
	begin(debugtest::variant_core<ENDIANNESS_LITTLE, 16, -1>);
	load_text(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
	const std::string words = "0000:  4241 4443 4645 4847 4A49 4C4B 4E4D 504F  ABCDEFGHIJKLMNOP\n"
	                          "0008:  5251 5453 5655 5857 5A59 3130 3332 3534  QRSTUVWXYZ012345\n";
	run("dump x.txt,0,10");
	EXPECT_EQ(words, file("x.txt"));
	run("dump x.txt,0,10,1");
	EXPECT_EQ(words, file("x.txt"));
}

/* ----- ranges ----- */

TEST_F(memory_command_test, RangesThatAreEmptyOrClipped)
{
	begin();
	EXPECT_EQ("Nothing to do: the length is 0\n", run("save x.bin,0,0"));
	EXPECT_EQ("Nothing to do: the length is 0\n", run("dump x.txt,0,0"));
	EXPECT_EQ("Nothing to do: the length is 0\n", run("find 0,0,1"));
	EXPECT_FALSE(file_exists(dir / "x.bin"));

	load_text(0xfff0, "0123456789abcdef");
	run("save x.bin,fff0,100");   // clipped at the end of the space
	EXPECT_EQ("0123456789abcdef", file("x.bin"));
}

TEST_F(memory_command_test, RangesEndingAtTheTopOfAThirtyTwoBitSpaceEnd)
{
	begin(wide_core);
	EXPECT_EQ("Data saved successfully\n", run("save x.bin,fffffff8,8"));
	EXPECT_EQ(8u, file("x.bin").size());
	EXPECT_EQ("Data saved successfully\n", run("save y.bin,fffffffc,100"));
	EXPECT_EQ(4u, file("y.bin").size());
	EXPECT_EQ("Not found\n", run("find fffffff0,10,12345678"));
	EXPECT_EQ("Data dumped successfully\n", run("dump x.txt,fffffff0,10"));
	EXPECT_EQ("Data dumped successfully\n", run("dasm x.txt,fffffffe,2"));
}

// A range of more than 256 MB is written whole. The file is a FIFO whose
// reader counts the bytes, so nothing of that size reaches the disk.
TEST_F(memory_command_test, LargeRangesAreWrittenWhole)
{
	begin(wide_core);
	load_text(0, "head");
	load_text(0xfffc, "tail");
	const std::string name = dir / "big.bin";
	ASSERT_EQ(0, mkfifo(name.c_str(), 0600));
	// a write end of our own keeps the reader from an end of file until the
	// command is over, whether it opened the file or not
	const int in = open(name.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(in, 0);
	const int hold = open(name.c_str(), O_WRONLY | O_NONBLOCK);
	ASSERT_GE(hold, 0);
	fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
	uint64_t count = 0;
	std::string head(4, '\0'), tail(4, '\0');
	std::thread reader([&] {
		std::vector<char> buffer(1 << 16);
		ssize_t got;
		while ((got = read(in, buffer.data(), buffer.size())) > 0)
		{
			for (ssize_t i = 0; i < got && count < 0x10000; i++)
			{
				const uint64_t at = count + uint64_t(i);
				if (at < 4)
					head[size_t(at)] = buffer[size_t(i)];
				else if (at >= 0xfffc && at < 0x10000)
					tail[size_t(at - 0xfffc)] = buffer[size_t(i)];
			}
			count += uint64_t(got);
		}
	});
	const std::string said = run("save big.bin,0,10000004");
	close(hold);
	reader.join();
	close(in);
	EXPECT_EQ("Data saved successfully\n", said);
	EXPECT_EQ(uint64_t(0x10000004), count);
	EXPECT_EQ("head", head);
	EXPECT_EQ("tail", tail);
}

/* ----- save ----- */

TEST_F(memory_command_test, SaveWritesExactlyTheRange)
{
	begin();
	std::string bytes;
	for (int i = 0; i < 0x30; i++)
		bytes += char(i * 7);
	load_text(0x100, bytes);
	EXPECT_EQ("Data saved successfully\n", run("save Out.bin,108,20"));
	EXPECT_EQ(bytes.substr(8, 0x20), file("Out.bin"));

	// bytes that do not translate read as debug_peek8 reads them
	info->translate = low_half_only;
	load_text(0x7ffe, "AB");
	run("save edge.bin,7ffe,4");
	EXPECT_EQ("AB\xff\xff", file("edge.bin"));
}

/* ----- find ----- */

TEST_F(memory_command_test, FindTermsAndSteps)
{
	begin();
	load(0x201, { 'A', 'B', 0x34, 0x12, 0xee, 0xff });
	// "AB", then the word 1234, then any word; the step is the first term's size
	EXPECT_EQ("Found at 0201\n", run("find 0,1000,\"AB\",w.1234,?"));
	EXPECT_EQ("Found at 0201\n", run("f 0,1000,41,42,w.1234,d.?"));
	EXPECT_EQ("Not found\n", run("find 0,1000,\"AB\",w.1235"));

	// any word, then the word 1: candidates every 2 bytes, so 51h is never tried
	load(0x50, { 0xaa, 0xbb, 0x00, 0x01, 0x00 });
	EXPECT_EQ("Not found\n", run("find 0,100,w.?,1"));
	load(0x60, { 0xaa, 0xbb, 0x01, 0x00 });
	EXPECT_EQ("Found at 0060\n", run("find 0,100,w.?,1"));

	EXPECT_EQ("No data memory space found for CPU 'maincpu'\n", run("findd 0,10,1"));
}

TEST_F(memory_command_test, FindTakesMoreTermsThanTheOldTable)
{
	begin();
	const std::string text(300, 'q');
	load_text(0x1001, text);
	EXPECT_EQ("Found at 1001\n", run("find 1000,200,\"" + text + "\""));
	EXPECT_EQ("Nothing to find\n", run("find 0,10,\"\""));
}

TEST_F(memory_command_test, FindOnAWordAddressedSpaceUsesWordTerms)
{
	begin(debugtest::variant_core<ENDIANNESS_LITTLE, 16, -1>);
	load(0x40, { 0x34, 0x12 });   // word 20h
	EXPECT_EQ("Found at 0020\n", run("find 0,100,1234"));
	EXPECT_EQ("Found at 0020\n", run("find 0,100,b.34,12"));
}

TEST_F(memory_command_test, FindReadsTermsInTheSpacesByteOrder)
{
	begin(debugtest::variant_core<ENDIANNESS_BIG, 8, 0>);
	load(0x34, { 0x12, 0x34, 0x56, 0x78 });
	EXPECT_EQ("Found at 0034\n", run("find 0,100,w.1234"));
	EXPECT_EQ("Found at 0034\n", run("find 0,100,d.12345678"));
	EXPECT_EQ("Not found\n", run("find 0,100,w.3412"));
}

/* ----- map ----- */

TEST_F(memory_command_test, MapShowsHandlersOrUnmapped)
{
	begin();
	const std::string mapped = run("map 1234");
	EXPECT_EQ(0u, mapped.find("   Read: 1234 logical == 1234 physical -> ")) << mapped;
	EXPECT_NE(std::string::npos, mapped.find("\n  Write: 1234 logical == 1234 physical -> "));
	EXPECT_NE(std::string::npos, mapped.find("\n  Fetch: 1234 logical == 1234 physical -> "));

	info->translate = low_half_only;
	EXPECT_EQ("   Read: 9000 logical is unmapped\n"
	          "  Write: 9000 logical is unmapped\n"
	          "  Fetch: 9000 logical is unmapped\n",
	          run("map 9000"));
}

/* ----- dasm ----- */

TEST_F(memory_command_test, DasmWithAndWithoutOpcodes)
{
	begin();
	load(0x100, { 0x3e, 0x05, 0x00, 0xc3, 0x34, 0x12 });   // ld a,5; nop; jp 1234h

	EXPECT_EQ("Data dumped successfully\n", run("dasm Code.txt,100,6"));
	const std::string with = file("Code.txt");
	std::vector<std::string> lines;
	for (size_t p = 0, n; (n = with.find('\n', p)) != std::string::npos; p = n + 1)
		lines.push_back(with.substr(p, n - p));
	ASSERT_EQ(3u, lines.size()) << with;
	// four opcode bytes at most: a column of 12, then two spaces
	EXPECT_EQ("0100: 3E 05         ", lines[0].substr(0, 20));
	EXPECT_EQ("0102: 00            ", lines[1].substr(0, 20));
	EXPECT_EQ("0103: C3 34 12      ", lines[2].substr(0, 20));
	EXPECT_NE(' ', lines[0][20]);

	run("dasm code.txt,100,6,0");
	const std::string without = file("code.txt");
	EXPECT_EQ(0u, without.find("0100: " + lines[0].substr(20) + "\n0102: " + lines[1].substr(20) + "\n")) << without;
}

TEST_F(memory_command_test, DasmOverMemoryThatDoesNotTranslateAdvances)
{
	begin();
	info->translate = low_half_only;
	EXPECT_EQ("Data dumped successfully\n", run("dasm x.txt,fffe,2,0"));
	EXPECT_EQ("FFFE: <unmapped>\nFFFF: <unmapped>\n", file("x.txt"));
}

} // namespace
