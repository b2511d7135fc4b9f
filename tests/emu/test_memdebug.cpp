// Debugger support: watchpoints, silent accesses, handler names, dumps.
#include "emu/memdebug.h"

#include "membus.h"
#include "seam.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One call of a watchpoint hook, kept in call order so that tests can compare what the debugger
// would have been told.
struct check_record
{
	// 0 for a read, 1 for a write, the same coding that memory_get_handler_string takes below.
	int direction;
	address_space *space;
	offs_t address;
	// Stays 0 for reads, because the read hook is called without a value.
	uint64_t data;
	uint64_t mask;
};
// Shared by both recording hooks and by every test of the fixture. It is a global, so SetUp
// empties it or records would carry over between tests.
std::vector<check_record> checks;

// The debugger's checks, recorded through the watchpoint routines' hooks.
void record_read_check(address_space *space, offs_t byteaddress, uint64_t mem_mask)
{
	checks.push_back({ 0, space, byteaddress, 0, mem_mask });
}
void record_write_check(address_space *space, offs_t byteaddress, uint64_t data, uint64_t mem_mask)
{
	checks.push_back({ 1, space, byteaddress, data, mem_mask });
}

using read_checks = scoped_seam<memory_watchpoint_read_hook, record_read_check>;
using write_checks = scoped_seam<memory_watchpoint_write_hook, record_write_check>;

struct debug_test : membus::fixture
{
	void SetUp() override
	{
		membus::fixture::SetUp();
		checks.clear();
	}
};

// Not emptied by SetUp, so a test that compares it has to clear it first.
std::vector<offs_t> io_offsets;
uint8_t io_r(address_space *, offs_t offset)
{
	io_offsets.push_back(offset);
	return uint8_t(0xc0 + offset);
}
uint8_t late_r(address_space *, offs_t) { return 0x99; }
// reads the space it serves, as a handler of a watched access may
uint8_t nested_r(address_space *space, offs_t) { return uint8_t(space->accessors.read_byte(space, 0x0001) + 1); }

// clang-format off
ADDRESS_MAP_START(ram_io_map, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0x4000, 0x4fff) AM_ROM AM_WRITENOP
	AM_RANGE(0x6000, 0x6fff) AM_READWRITE_BANK("paged")
	AM_RANGE(0x8000, 0x80ff) AM_READ(io_r)
	AM_RANGE(0x9000, 0x9000) AM_READ(nested_r)
ADDRESS_MAP_END
// clang-format on

} // namespace

TEST_F(debug_test, ReadWatchpointsReportThenReachMemory)
{
	read_checks watch;
	start(ram_io_map);
	address_space *sp = space();
	sp->accessors.write_byte(sp, 0x0010, 0x5e);

	memory_enable_read_watchpoints(sp, 1);
	EXPECT_EQ(sp->readlookup, machine->memory_data->wptable);
	EXPECT_EQ(sp->writelookup, sp->write.table);
	// The read goes through the watch table, so the hook records it first, and the value must
	// still be the 0x5e stored in RAM.
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0010), 0x5e);
	ASSERT_EQ(checks.size(), 1u);
	EXPECT_EQ(checks[0].direction, 0);
	EXPECT_EQ(checks[0].space, sp);
	EXPECT_EQ(checks[0].address, 0x0010u);
	EXPECT_EQ(checks[0].mask, 0xffu);

	// handlers get their own offset; a handler's access of the same space
	// bypasses the watch
	io_offsets.clear();
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x8004), 0xc4);
	EXPECT_EQ(io_offsets, std::vector<offs_t>{ 4 });
	checks.clear();
	// nested_r itself reads 0x0001, which holds 0, and adds 1. A single record, for 0x9000, shows
	// that the inner read was not reported.
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x9000), 1);
	ASSERT_EQ(checks.size(), 1u);
	EXPECT_EQ(checks[0].address, 0x9000u);
	// The bypass must last only as long as the handler runs, so the watch table has to be back in
	// place here.
	EXPECT_EQ(sp->readlookup, machine->memory_data->wptable);

	// writes are not watched; reads stop being watched when disabled
	checks.clear();
	sp->accessors.write_byte(sp, 0x0010, 0x11);
	memory_enable_read_watchpoints(sp, 0);
	EXPECT_EQ(sp->readlookup, sp->read.table);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0010), 0x11);
	// Covers both accesses since the clear: the write made under a read watch and the read made
	// after disabling it.
	EXPECT_TRUE(checks.empty());
}

TEST_F(debug_test, InstallationsWhileWatchedReachTheOwnTable)
{
	read_checks watch;
	start(ram_io_map);
	address_space *sp = space();
	memory_enable_read_watchpoints(sp, 1);
	// readlookup points at the watch table now. The installation has to go into the space's own
	// read table, or the watched read below would not find late_r behind the check.
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, late_r, "late_r", nullptr, nullptr, 0);
	EXPECT_EQ(sp->readlookup, machine->memory_data->wptable);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0020), 0x99);
	EXPECT_EQ(checks.size(), 1u);
}

namespace {

// The offset counts 16-bit words, not bytes: byte address 0x8004 is offset 2, giving 0x1102, and a
// mask of 0x00ff leaves 0x0002.
uint16_t word_r(address_space *, offs_t offset, uint16_t mem_mask)
{
	return uint16_t((0x1100 + offset) & mem_mask);
}

// clang-format off
ADDRESS_MAP_START(bus16_map, 0, 16)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0x8000, 0x80ff) AM_READ(word_r)
ADDRESS_MAP_END
// clang-format on

uint32_t wide_r(address_space *, offs_t, uint32_t) { return 0; }
// Does nothing, as its test only needs the entry and its name in the write table's dump.
void wide_w(address_space *, offs_t, uint32_t, uint32_t) {}

ADDRESS_MAP_START(bus32_map, 0, 32)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
ADDRESS_MAP_END

} // namespace

TEST_F(debug_test, WatchpointsSeeTheBusWordAndLaneMask)
{
	read_checks reads;
	write_checks writes;
	struct
	{
		// Bus width in bits, whereas the access width two fields down is in bytes.
		int dbits, endianness;
		const addrmap_token *map;
		int direction, width;
		offs_t address;
		// The access address rounded down to a whole bus word, so 0x0013 on a 32-bit bus is
		// checked as 0x0010.
		offs_t checkaddress;
		// Both are given as they sit on the bus. Byte 0xab at 0x0011 of a little-endian 16-bit bus
		// is data 0xab00 under mask 0xff00; a big-endian bus has that byte in the low lane, mask
		// 0x00ff.
		uint64_t data, mask;
	} const cases[] = {
		// a byte on a 16-bit bus is a lane of its word
		{ 16, ENDIANNESS_LITTLE, bus16_map, 0, 1, 0x0011, 0x0010, 0, 0xff00 },
		{ 16, ENDIANNESS_BIG, bus16_map, 0, 1, 0x0011, 0x0010, 0, 0x00ff },
		{ 16, ENDIANNESS_LITTLE, bus16_map, 1, 1, 0x0011, 0x0010, 0xab00, 0xff00 },
		// a dword on a 16-bit bus is two words, each checked
		{ 16, ENDIANNESS_LITTLE, bus16_map, 1, 4, 0x0020, 0x0020, 0x5678, 0xffff },
		{ 32, ENDIANNESS_LITTLE, bus32_map, 0, 1, 0x0013, 0x0010, 0, 0xff000000 },
		{ 32, ENDIANNESS_BIG, bus32_map, 1, 2, 0x0012, 0x0010, 0x0000abcd, 0x0000ffff },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.dbits << "-bit, access " << c.direction << "/" << c.width << " at "
		                                << c.address);
		start(c.map, c.dbits, 16, c.endianness);
		address_space *sp = space();
		memory_enable_read_watchpoints(sp, 1);
		memory_enable_write_watchpoints(sp, 1);
		checks.clear();
		// Reads are issued as bytes whatever the row says, so a read row must have width 1.
		if (c.direction == 0)
			sp->accessors.read_byte(sp, c.address);
		else if (c.width == 1)
			sp->accessors.write_byte(sp, c.address, 0xab);
		else if (c.width == 2)
			sp->accessors.write_word(sp, c.address, 0xabcd);
		else
			sp->accessors.write_dword(sp, c.address, 0x12345678);
		ASSERT_FALSE(checks.empty());
		// Only the first record is compared in full. For the dword that is the low word 0x5678 at
		// 0x0020.
		EXPECT_EQ(checks[0].direction, c.direction);
		EXPECT_EQ(checks[0].address, c.checkaddress);
		EXPECT_EQ(checks[0].data, c.data);
		EXPECT_EQ(checks[0].mask, c.mask);
		// An access wider than the bus is checked once per bus word, here 4 / (16 / 8) = 2.
		// Anything that fits in the bus gives one check.
		EXPECT_EQ(checks.size(), size_t(c.width > c.dbits / 8 ? c.width / (c.dbits / 8) : 1));
		// Each row needs a fresh machine, so the fixture is rebuilt by hand. The last round leaves
		// it set up for the code after the loop and for the framework's own TearDown.
		TearDown();
		SetUp();
	}

	// the watched write still lands, under its mask
	start(bus16_map, 16, 16);
	address_space *sp = space();
	sp->accessors.write_word(sp, 0x0010, 0x1234);
	memory_enable_write_watchpoints(sp, 1);
	sp->accessors.write_byte(sp, 0x0011, 0xab);
	memory_enable_write_watchpoints(sp, 0);
	// The byte went to the high lane only: 0x1234 under mask 0xff00 becomes 0xab34.
	EXPECT_EQ(sp->accessors.read_word(sp, 0x0010), 0xab34);
	memory_enable_read_watchpoints(sp, 1);
	EXPECT_EQ(sp->accessors.read_word_masked(sp, 0x8004, 0x00ff), 0x0002);
	// The last record is taken because the watched write above left one as well.
	EXPECT_EQ(checks.back().mask, 0x00ffu);
}

TEST_F(debug_test, UnmappedWatchedWriteLogsUnlessTheDebuggerAccesses)
{
	write_checks watch;
	start(bus16_map, 16, 16);
	address_space *sp = space();
	memory_enable_write_watchpoints(sp, 1);
	sp->accessors.write_word(sp, 0x2000, 0x1234);
	ASSERT_EQ(checks.size(), 1u);
	EXPECT_EQ(checks[0].data, 0x1234u);
	EXPECT_EQ(checks[0].mask, 0xffffu);
	ASSERT_EQ(logged().size(), 1u);
	// The text in front of the colon is left unchecked; address, data and mask are what matter
	// here.
	EXPECT_NE(logged()[0].find(": unmapped program memory word write to 2000 = 1234 & FFFF\n"),
	          std::string::npos)
		<< logged()[0];

	memory_set_debugger_access(sp, 1);
	sp->accessors.write_word(sp, 0x2000, 0x1234);
	EXPECT_EQ(sp->accessors.read_word(sp, 0x2000), 0);
	memory_set_debugger_access(sp, 0);
	// Debugger access silences the log but not the watchpoint, so the second write is still
	// recorded. The read adds nothing, as only writes are watched.
	EXPECT_EQ(checks.size(), 2u);
	EXPECT_EQ(logged().size(), 1u);

	// Still 1, so switching debugger access on and off has not disturbed the log setting.
	EXPECT_EQ(memory_get_log_unmap(sp), 1);
	memory_set_log_unmap(sp, 0);
	EXPECT_EQ(memory_get_log_unmap(sp), 0);
	sp->accessors.write_word(sp, 0x2000, 0x1234);
	EXPECT_EQ(logged().size(), 1u);
	memory_set_log_unmap(sp, 1);
	sp->accessors.write_word(sp, 0x2000, 0x1234);
	EXPECT_EQ(logged().size(), 2u);
}

TEST_F(debug_test, HandlerStrings)
{
	start(ram_io_map);
	address_space *sp = space();
	memory_install_handler8(sp, 0xa000, 0xa0ff, 0, 0, late_r, nullptr, nullptr, nullptr, 0);
	memory_enable_read_watchpoints(sp, 1);   // names come from the own tables

	struct
	{
		int direction;
		offs_t address;
		const char *name;
	// clang-format off
	} const cases[] = {
		{ 0, 0x0010, "Internal bank #3" }, { 1, 0x0010, "Internal bank #3" },
		{ 0, 0x4010, "Internal bank #2" }, { 1, 0x4010, "nop" },
		{ 0, 0x6000, "Bank 'paged'" },     { 1, 0x6fff, "Bank 'paged'" },
		{ 0, 0x8000, "io_r" },             { 1, 0x8000, "unmapped" },
		{ 0, 0xa000, "???" },              { 0, 0xc000, "unmapped" },
		{ 0, 0x10010, "Internal bank #3" },   // masked
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_STREQ(memory_get_handler_string(sp, c.direction, c.address), c.name)
			<< c.direction << " " << std::hex << c.address;
}

namespace {

std::string dump_text(running_machine *machine)
{
	// The dump only writes to a FILE, so it goes through a temporary one and is read back as a
	// string.
	FILE *file = std::tmpfile();
	if (file == nullptr)
		return "(no temporary file)";
	memory_dump(machine, file);
	// The position after the dump is its length, which holds only while nothing has moved the file
	// position.
	std::string text(size_t(std::ftell(file)), '\0');
	std::rewind(file);
	// Cut to the bytes really read, so that a short read leaves no trailing zeros.
	text.resize(std::fread(&text[0], 1, text.size(), file));
	std::fclose(file);
	return text;
}

struct dump_line
{
	offs_t first, last;
	// Everything after the 17 characters of "XXXXXXXX-XXXXXXXX", that is the entry number, the
	// name and the offset.
	std::string rest;
};

// The range lines of one table's dump, starting at the given position.
std::vector<dump_line> range_lines(const std::string &text, size_t pos)
{
	std::vector<dump_line> lines;
	for (;;)
	{
		const size_t end = text.find('\n', pos);
		// A blank line ends a table, as does text without a final newline. A line that is no range
		// ends it too.
		if (end == std::string::npos || end == pos)
			break;
		const std::string line = text.substr(pos, end - pos);
		unsigned first, last;
		if (std::sscanf(line.c_str(), "%8X-%8X", &first, &last) != 2)
			break;
		lines.push_back({ first, last, line.substr(17) });
		pos = end + 1;
	}
	return lines;
}

} // namespace

TEST_F(debug_test, DumpListsEveryRangeOfBothTables)
{
	start(ram_io_map);
	memory_dump(machine, nullptr);   // nothing happens
	const std::string text = dump_text(machine);

	const std::string rule = "====================================================";
	const std::string readhead = "\n\n" + rule + "\nDevice 'maincpu' program address space read handler dump\n" + rule +
	                             "\n  Address bits = 16\n     Data bits = 8\n       L1 bits = 18\n       L2 bits = 14\n"
	                             "  Address mask = FFFF\n\n";
	// Has to stop the test on a mismatch, since the length of this header is used below as the
	// position of the first range.
	ASSERT_EQ(text.compare(0, readhead.size(), readhead), 0) << text.substr(0, 400);
	const size_t writepos = text.find("address space write handler dump\n");
	ASSERT_NE(writepos, std::string::npos);

	const auto reads = range_lines(text, readhead.size());
	// The write header also ends in a blank line, so its first range starts two characters after
	// the newline pair.
	const auto writes = range_lines(text, text.find("\n\n", writepos) + 2);
	for (const auto *lines : { &reads, &writes })
	{
		ASSERT_FALSE(lines->empty());
		EXPECT_EQ(lines->front().first, 0u);
		EXPECT_EQ(lines->back().last, 0xffffu);
		// Each range must begin right after the previous one. With the two ends checked above,
		// this leaves neither gap nor overlap in 0000-FFFF.
		for (size_t i = 1; i < lines->size(); i++)
			EXPECT_EQ((*lines)[i].first, (*lines)[i - 1].last + 1);
	}
	EXPECT_EQ(reads.front().last, 0x0fffu);
	EXPECT_EQ(reads.front().rest, "    = 03: Internal bank #3 [offset=00000000]");
	bool found = false;
	for (const auto &line : reads)
		if (line.first == 0x8000)
		{
			found = true;
			EXPECT_EQ(line.last, 0x80ffu);
			// Skips the ten characters "    = NN: ", so the test does not depend on which entry
			// number the handler got.
			EXPECT_EQ(line.rest.substr(10), "io_r [offset=00008000]");
		}
	EXPECT_TRUE(found);
	// The text must end with a newline; without one the right side would be npos + 1, which is 0.
	EXPECT_EQ(text.size(), text.find_last_of('\n') + 1);
}

TEST_F(debug_test, DumpOfAFullSpaceEndsAtTheTop)
{
	start(bus32_map, 32, 32);
	address_space *sp = space();
	// With a full 32-bit space, the address after the last one wraps to 0, so the dump has to
	// recognise the top instead of stepping past it.
	ASSERT_EQ(sp->bytemask, 0xffffffffu);
	// Covers all but the top 0x4000 bytes, the RAM of the map included, which leaves two ranges
	// per table.
	memory_install_handler32(sp, 0x00000000, 0xffffbfff, 0, 0, wide_r, "wide", wide_w, "wide", 0);
	const std::string text = dump_text(machine);
	const std::string last = "FFFFC000-FFFFFFFF    = 7E: unmapped [offset=00000000]\n";
	// Keeps the subtraction in the next line from going below zero.
	ASSERT_GT(text.size(), last.size());
	EXPECT_EQ(text.substr(text.size() - last.size()), last);
	// The leading newline ties the match to the start of a line.
	const std::string first = "\n00000000-FFFFBFFF    = 80: wide [offset=00000000]\n";
	const size_t readpos = text.find(first);
	ASSERT_NE(readpos, std::string::npos);
	EXPECT_NE(text.find(first, readpos + 1), std::string::npos);   // and the write table
}
