// Address spaces, lookup tables, subtables and the accessors.
#include "emu/memory.h"
#include "emu/memdebug.h"
#include "emu/memdirect.h"

#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/config.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/state.h"
#include "lib/util/options.h"
#include "statepatch.h"
#include "tempdir.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

/* ----- a configurable bus device ----- */

struct bus_setup
{
	// Each array is indexed by space number. A data width left at zero declares no bus, so
	// device_get_space answers null for that space. The callback reads these fields when asked, so
	// they have to be filled in before the machine is built.
	int dbits[4];
	int abits[4];
	// A negative shift means that one address unit spans several bytes: -1 doubles an address to
	// get its byte address, -3 multiplies it by eight. A positive shift goes the other way, so
	// 0xffffff with a shift of 3 reaches only byte 0x1fffff.
	int ashift[4];
	int endianness;
	// Null where a space has no such map. An internal map takes precedence over the driver's map
	// for the same addresses.
	const addrmap_token *internal[4];
	const addrmap_token *defaults[4];
};

// Global because bus_get_info receives no test object to read from. The fixture zeroes it in
// SetUp, so set_bus and any direct assignments belong after SetUp and before start().
bus_setup setup;

// Answers the core's questions about the device from the global setup. Bus properties come as four
// consecutive state values, one per space, so the difference from the base value is the space
// number and also the array index. A state not listed here leaves info as the caller prepared it.
void bus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 16;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_PERIPHERAL;
	else if (state == DEVICE_INFO_ENDIANNESS)
		info->i = setup.endianness;
	else if (state >= DEVICE_INFO_DATABUS_WIDTH && state < DEVICE_INFO_DATABUS_WIDTH + 4)
		info->i = setup.dbits[state - DEVICE_INFO_DATABUS_WIDTH];
	else if (state >= DEVICE_INFO_ADDRBUS_WIDTH && state < DEVICE_INFO_ADDRBUS_WIDTH + 4)
		info->i = setup.abits[state - DEVICE_INFO_ADDRBUS_WIDTH];
	else if (state >= DEVICE_INFO_ADDRBUS_SHIFT && state < DEVICE_INFO_ADDRBUS_SHIFT + 4)
		info->i = setup.ashift[state - DEVICE_INFO_ADDRBUS_SHIFT];
	else if (state >= DEVICE_INFO_INTERNAL_MAP && state < DEVICE_INFO_INTERNAL_MAP + 4)
		info->p = const_cast<addrmap_token *>(setup.internal[state - DEVICE_INFO_INTERNAL_MAP]);
	else if (state >= DEVICE_INFO_DEFAULT_MAP && state < DEVICE_INFO_DEFAULT_MAP + 4)
		info->p = const_cast<addrmap_token *>(setup.defaults[state - DEVICE_INFO_DEFAULT_MAP]);
	else if (state == DEVICE_INFO_NAME)
		std::strcpy(info->s, "Bus device");
}

// Answers nothing but its token size, so the device has no buses. The tests use it as the target
// of device handlers and as proof that undeclared spaces stay null.
void plain_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 8;
}

// The order counts: the tests reach the bus device as devicelist.head and the plain one as
// head->next.
MCONFIG_START(bus_config)
	MCONFIG_DEVICE_ADD("maincpu", bus_get_info, 1000)
	MCONFIG_DEVICE_ADD("plain", plain_get_info, 0)
MCONFIG_END

const game_driver bus_driver = { "src/drux/drivers/testbus", "0", "testbus", "Test bus", "2024", "Test",
                                 bus_config, nullptr, nullptr, nullptr, nullptr, 0 };

// Builds one machine around the bus device. The normal sequence is SetUp, set_bus, start,
// accesses, TearDown. Tests that need several machines run that sequence by hand, so both SetUp
// and TearDown must tolerate being called more often than the framework calls them.
struct memory_fixture : ::testing::Test
{
	std::unique_ptr<test_machine> tm;
	// Borrowed from tm, which owns the machine. It dangles once tm is reset, so TearDown clears it
	// too.
	running_machine *machine = nullptr;

	void SetUp() override
	{
		// Leaves a device without buses or maps, and little-endian, since zero is the
		// little-endian setting. Without this the widths and maps of the previous machine would
		// leak into the next one.
		std::memset(&setup, 0, sizeof(setup));
	}

	// Builds the machine; the driver map of space 0 is attached when given.
	void start(const addrmap_token *drivermap = nullptr, bool init = true)
	{
		tm = std::make_unique<test_machine>(&bus_driver);
		machine = *tm;
		tm->capture_log().start_state();
		// The map is looked up through the device's configuration, so it has to be attached before
		// memory is initialised. Only space 0 can be given a map this way; other spaces get theirs
		// through setup.internal.
		machine->config->devicelist.head->address_map[0] = drivermap;
		// With init false the test calls memory_init itself, which leaves room to allocate
		// regions, set the driver state or load ports first, and lets a fatal error from it be
		// caught.
		if (init)
			tm->start_memory();
	}

	// Answers null for a space whose bus was not declared. The pointer is good only until
	// TearDown.
	address_space *space(int spacenum = 0) { return device_get_space(machine->devicelist.head, spacenum); }

	const std::vector<std::string> &logged() const { return tm->log(); }

	void TearDown() override
	{
		tm.reset();
		machine = nullptr;
	}
};

void set_bus(int spacenum, int dbits, int abits, int ashift = 0)
{
	setup.dbits[spacenum] = dbits;
	setup.abits[spacenum] = abits;
	setup.ashift[spacenum] = ashift;
}

/* ----- handlers that count their calls ----- */

struct call_record
{
	// The space or device pointer the handler was called with, so a test can check which object an
	// entry is bound to.
	void *object;
	offs_t offset;
	uint64_t data;
	uint64_t mask;
};
// SetUp does not empty this list, so a test clears it just before the access it wants to count.
std::vector<call_record> calls;

// The result carries the offset: offset 0x11 gives 0xb1. A wrong offset therefore shows in the
// value read as well as in the record.
uint8_t rec_read8(address_space *s, offs_t offset)
{
	calls.push_back({ s, offset, 0, 0xff });
	return uint8_t(0xa0 + offset);
}
void rec_write8(address_space *s, offs_t offset, uint8_t data) { calls.push_back({ s, offset, data, 0xff }); }
uint8_t dev_read8(running_device *d, offs_t offset)
{
	calls.push_back({ d, offset, 0, 0xff });
	return uint8_t(0x50 + offset);
}
// Returns the full bus word whatever the mask says and leaves it to the accessor to pick out the
// part asked for. Byte k of the word in little-endian order is 0x11 times k + 1, so the lane
// chosen is visible in the result.
uint64_t rec_read64(address_space *s, offs_t offset, uint64_t mask)
{
	calls.push_back({ s, offset, 0, mask });
	return 0x8877665544332211ull;
}

} // namespace

/* ----- spaces ----- */

TEST_F(memory_fixture, SpacesFollowTheDeclaredBuses)
{
	// Space 1 is skipped on purpose, to show that the list of spaces links 0 directly to 2 across
	// the gap.
	set_bus(0, 8, 16);
	set_bus(2, 8, 8);
	start();
	ASSERT_NE(space(0), nullptr);
	EXPECT_EQ(space(1), nullptr);
	ASSERT_NE(space(2), nullptr);
	EXPECT_STREQ(space(0)->name, "program");
	EXPECT_STREQ(space(2)->name, "I/O");
	EXPECT_EQ(space(0)->next, space(2));
	EXPECT_EQ(machine->memory_data->spacelist, space(0));
	// Two hex digits are enough to print an address of the 8-bit bus.
	EXPECT_EQ(space(2)->addrchars, 2);
	EXPECT_EQ(space(0)->log_unmap, 1);
	// the plain device declares no bus
	for (int s = 0; s < ADDRESS_SPACES; s++)
		EXPECT_EQ(machine->devicelist.head->next->space[s], nullptr);
	// nothing installed: every address of both tables is unmapped
	for (offs_t slot = 0; slot < LEVEL1_SIZE; slot += 997)
	{
		EXPECT_EQ(space(0)->read.table[slot], LOOKUP_UNMAP);
		EXPECT_EQ(space(0)->write.table[slot], LOOKUP_UNMAP);
	}
	EXPECT_EQ(space(0)->accessors.read_byte(space(0), 0x1234), 0);
	EXPECT_EQ(machine->memory_data->wptable[12345], LOOKUP_WATCHPOINT);
}

TEST_F(memory_fixture, MasksAndAccessorSets)
{
	// The last column is the index into memory_accessors: twice the base-2 logarithm of the bus
	// width in bytes, plus one for big-endian. A 16-bit big-endian bus gives 2 * 1 + 1 = 3. The
	// byte mask follows from the address mask and shift: 0xffff with shift -1 becomes 0x1ffff, the
	// low bit being filled in.
	struct bus_case { int dbits, abits, ashift, endianness; offs_t addrmask, bytemask; int set; };
	const bus_case cases[] = {
		{ 8, 16, 0, ENDIANNESS_LITTLE, 0xffff, 0xffff, 0 },
		{ 16, 16, -1, ENDIANNESS_BIG, 0xffff, 0x1ffff, 3 },
		{ 32, 32, 0, ENDIANNESS_LITTLE, 0xffffffff, 0xffffffff, 4 },
		{ 64, 24, -3, ENDIANNESS_BIG, 0xffffff, 0x7ffffff, 7 },
		{ 16, 24, 3, ENDIANNESS_LITTLE, 0xffffff, 0x1fffff, 2 },
	};
	for (const bus_case &c : cases)
	{
		SetUp();
		set_bus(0, c.dbits, c.abits, c.ashift);
		setup.endianness = c.endianness;
		start();
		SCOPED_TRACE(c.dbits);
		EXPECT_EQ(space()->addrmask, c.addrmask);
		EXPECT_EQ(space()->bytemask, c.bytemask);
		// Function pointers are compared to identify the set. This alone only compares the table
		// with itself, which is why the check after the loop ties index 5 to a function by name.
		EXPECT_EQ(space()->accessors.read_dword_masked, memory_accessors[c.set].read_dword_masked);
		EXPECT_EQ(space()->accessors.write_qword, memory_accessors[c.set].write_qword);
		TearDown();
	}
	EXPECT_EQ(memory_accessors[5].read_byte, &memory_read_byte_32be);
}

/* ----- accessors against a byte model ----- */

namespace {

// Bus words live in host order; the model keeps bytes in bus address order.
struct byte_model
{
	// The bus width, which must divide the number of bytes, since word() and encode() work in
	// whole bus words.
	int bus;         // bytes
	bool big;
	std::vector<uint8_t> bytes;

	// Assembles one bus word from bytes in address order. On a 4-byte bus the bytes 12 34 56 78
	// give 0x12345678 when big-endian, as the first byte takes the top lane, and 0x78563412 when
	// little-endian.
	uint64_t word(offs_t index) const
	{
		uint64_t value = 0;
		for (int k = 0; k < bus; k++)
			value |= uint64_t(bytes[index * bus + k]) << (8 * (big ? bus - 1 - k : k));
		return value;
	}
	// Writes the model in the layout that real backing memory uses, one host integer for each bus
	// word. A big-endian 16-bit bus holding 12 34 thus becomes 34 12 in host memory. The
	// destination needs room for as many bytes as the model has.
	void encode(uint8_t *host) const
	{
		for (offs_t w = 0; w < bytes.size() / bus; w++)
		{
			const uint64_t value = word(w);
			std::memcpy(host + w * bus, &value, bus);   // little-endian host
		}
	}
};

// Handler-backed bus words, behaving like RAM.
std::vector<uint64_t> handler_words;
// Ignores the mask and returns the complete word, so extracting the requested lanes is left to the
// accessor.
template<class T> T word_read(address_space *, offs_t offset, T) { return T(handler_words[offset]); }
// Changes only the bits set in the mask. A word of 0x1234 written with 0xabcd under mask 0xff00
// becomes 0xab34.
template<class T> void word_write(address_space *, offs_t offset, T data, T mask)
{
	handler_words[offset] = T((T(handler_words[offset]) & ~mask) | (data & mask));
}
uint8_t byte_read(address_space *, offs_t offset) { return uint8_t(handler_words[offset]); }
void byte_write(address_space *, offs_t offset, uint8_t data) { handler_words[offset] = data; }

} // namespace

// Filled in by AM_BASE while memory is initialised. It has to be a global because the map tables
// below hold its address.
uint8_t *model_ram;

// The data width is part of a map, so each bus width needs its own copy. The mirror ignores
// address bits 12 and 13: 0x2345 reaches the same byte as 0x0345.
#define MODEL_MAP(name, bits) \
	ADDRESS_MAP_START(name, 0, bits) \
		AM_RANGE(0x0000, 0x0fff) AM_MIRROR(0x3000) AM_RAM AM_BASE(&model_ram) \
		AM_RANGE(0x8000, 0x8fff) AM_READWRITE_BANK("model") \
	ADDRESS_MAP_END

MODEL_MAP(model_map8, 8)
MODEL_MAP(model_map16, 16)
MODEL_MAP(model_map32, 32)
MODEL_MAP(model_map64, 64)

// RAM at 0x0000-0x0FFF mirrored over 0x0000-0x3FFF and a bank at
// 0x8000-0x8FFF from the map, a handler at 0x4000-0x7FFF, unmapped elsewhere;
// random accesses of every kind against the byte model.
TEST_F(memory_fixture, AccessorsMatchAByteModel)
{
	struct bus_case { int dbits; int endianness; const addrmap_token *map; };
	// clang-format off
	const bus_case cases[] = {
		{ 8, 0, model_map8 }, { 8, 1, model_map8 }, { 16, 0, model_map16 }, { 16, 1, model_map16 },
		{ 32, 0, model_map32 }, { 32, 1, model_map32 }, { 64, 0, model_map64 }, { 64, 1, model_map64 },
	};
	// clang-format on
	std::mt19937 rng(1234);
	for (const bus_case &c : cases)
	{
		// The trace names the bus, such as 32be, since a failure deep in the random loop would
		// otherwise not say which case it belongs to.
		SCOPED_TRACE(testing::Message() << c.dbits << (c.endianness ? "be" : "le"));
		SetUp();
		set_bus(0, c.dbits, 16);
		setup.endianness = c.endianness;
		// Cleared for each bus, so that a pointer left over from the previous machine cannot pass
		// the null check below.
		model_ram = nullptr;
		start(c.map);
		address_space *sp = space();
		const int bus = c.dbits / 8;
		ASSERT_NE(model_ram, nullptr);
		EXPECT_TRUE(std::all_of(model_ram, model_ram + 0x1000, [](uint8_t b) { return b == 0; }));

		// One model for each kind of store, sized without its mirrors. Each model is filled with
		// random bytes and then copied to the real store before any access, so both sides start
		// out equal.
		byte_model ram{ bus, c.endianness != 0, std::vector<uint8_t>(0x1000) };
		byte_model dev{ bus, c.endianness != 0, std::vector<uint8_t>(0x4000) };
		byte_model bank{ bus, c.endianness != 0, std::vector<uint8_t>(0x1000) };
		for (auto &b : ram.bytes) b = uint8_t(rng());
		for (auto &b : dev.bytes) b = uint8_t(rng());
		for (auto &b : bank.bytes) b = uint8_t(rng());
		ram.encode(model_ram);
		std::vector<uint8_t> bankhost(0x1000);
		bank.encode(bankhost.data());
		// A single entry over bankhost, so the stride of 0 plays no part. The bank needs its
		// memory before the loop runs, or reads from it would not show these bytes.
		memory_configure_bank(machine, "model", 0, 1, bankhost.data(), 0);
		memory_set_bank(machine, "model", 0);
		handler_words.assign(0x4000 / bus, 0);
		for (offs_t w = 0; w < handler_words.size(); w++)
			handler_words[w] = dev.word(w);

		// The casts to genf drop the handler's type, so the function chosen here has to agree with
		// the width passed to space_map_range. 8-bit handlers stand apart because they take no
		// mask argument.
		genf rd = c.dbits == 8 ? reinterpret_cast<genf>(byte_read) : c.dbits == 16 ? reinterpret_cast<genf>(word_read<uint16_t>)
		        : c.dbits == 32 ? reinterpret_cast<genf>(word_read<uint32_t>) : reinterpret_cast<genf>(word_read<uint64_t>);
		genf wr = c.dbits == 8 ? reinterpret_cast<genf>(byte_write) : c.dbits == 16 ? reinterpret_cast<genf>(word_write<uint16_t>)
		        : c.dbits == 32 ? reinterpret_cast<genf>(word_write<uint32_t>) : reinterpret_cast<genf>(word_write<uint64_t>);
		// The range is given in byte addresses, while the handler gets an offset in bus words from
		// its start. On a 32-bit bus, address 0x4008 arrives as offset 2, which is why
		// handler_words is indexed by word.
		space_map_range(sp, MEMORY_READ, c.dbits, 0, 0x4000, 0x7fff, 0, 0, rd, sp, "dev");
		space_map_range(sp, MEMORY_WRITE, c.dbits, 0, 0x4000, 0x7fff, 0, 0, wr, sp, "dev");

		// The model's own address decoding: it wraps at 64 KB, folds the RAM mirror and answers
		// null for unmapped addresses. 0x12345 wraps to 0x2345 and lands on RAM byte 0x345.
		auto byte_at = [&](offs_t a) -> uint8_t * {
			a &= 0xffff;
			if (a < 0x4000) return &ram.bytes[a & 0x0fff];
			if (a < 0x8000) return &dev.bytes[a - 0x4000];
			if (a < 0x9000) return &bank.bytes[a - 0x8000];
			return nullptr;
		};
		// Compares the complete contents of the three stores with the models, so a write that also
		// hit a wrong place is found even if that place is never read. One buffer serves RAM and
		// bank because both are 0x1000 bytes.
		auto sync = [&]() {
			// the model's bytes after a write, re-read through the stores
			std::vector<uint8_t> expect(0x1000);
			ram.encode(expect.data());
			EXPECT_EQ(0, std::memcmp(expect.data(), model_ram, expect.size()));
			bank.encode(expect.data());
			EXPECT_EQ(0, std::memcmp(expect.data(), bankhost.data(), expect.size()));
			for (offs_t w = 0; w < handler_words.size(); w++)
				ASSERT_EQ(handler_words[w], dev.word(w)) << w;
		};

		for (int iter = 0; iter < 3000; iter++)
		{
			// The generator is seeded with a constant and shared by the cases, so a run can be
			// repeated exactly while each bus sees a different sequence.
			const int width = 1 << (rng() % 4);            // bytes
			// Bytes have no masked accessor, so a width of 1 is always unmasked.
			const bool masked = width > 1 && (rng() & 1);
			const bool write = rng() & 1;
			const offs_t address = rng() % 0x20000;         // beyond the bus wraps
			uint64_t mask = ~uint64_t(0);
			if (masked)
			{
				// Each byte lane is named about half of the time, and a third of those lanes get
				// only their low four bits. This covers masks with holes, masks that cut through a
				// byte, and a mask of zero.
				mask = 0;
				for (int i = 0; i < width; i++)
					if (rng() & 1) mask |= uint64_t(rng() % 3 == 0 ? 0x0f : 0xff) << (8 * i);
			}
			// A width of 8 is handled apart because shifting a 64-bit value by 64 is undefined in
			// C++.
			const uint64_t widthmask = width == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * width)) - 1;
			mask &= widthmask;
			// Accessors drop the low address bits up to the access width or the bus width,
			// whichever is smaller. A dword at 0x1003 on a 16-bit bus starts at 0x1002 and
			// continues at 0x1004, while on a 64-bit bus it starts at 0x1000.
			const offs_t start = address & ~offs_t(std::min(width, bus) - 1);
			const int partbytes = std::min(width, bus);

			if (!write)
			{
				uint64_t expect = 0;
				for (int i = 0; i < width; i++)
				{
					// Turns the byte's distance from the start into its place in the value: the
					// first byte is the most significant on a big-endian bus and the least
					// significant otherwise.
					const int sig = c.endianness ? width - 1 - i : i;
					// a part whose mask is all zero is not read
					const int part = i / partbytes;
					// Gathers the mask bits for the bus-sized part that holds this byte. A
					// little-endian dword read on a 16-bit bus with mask 0x0000ffff reads just the
					// first word, so the upper half is expected to be zero.
					uint64_t partmask = 0;
					for (int j = part * partbytes; j < (part + 1) * partbytes; j++)
						partmask |= (mask >> (8 * (c.endianness ? width - 1 - j : j))) & 0xff;
					const uint8_t *b = byte_at(start + i);
					// An access no wider than the bus is made even when its mask is zero. Where a
					// part is read, all its bytes count, including those outside the mask, because
					// reads do not clear unselected lanes. Unmapped bytes add nothing, as this
					// space's unmapped value is zero.
					if ((width <= bus || partmask != 0) && b != nullptr)
						expect |= uint64_t(*b) << (8 * sig);
				}
				uint64_t got = 0;
				switch (width)
				{
					case 1: got = sp->accessors.read_byte(sp, address); break;
					case 2: got = masked ? sp->accessors.read_word_masked(sp, address, uint16_t(mask)) : sp->accessors.read_word(sp, address); break;
					case 4: got = masked ? sp->accessors.read_dword_masked(sp, address, uint32_t(mask)) : sp->accessors.read_dword(sp, address); break;
					case 8: got = masked ? sp->accessors.read_qword_masked(sp, address, mask) : sp->accessors.read_qword(sp, address); break;
				}
				ASSERT_EQ(got, expect) << "read width " << width << " at " << std::hex << address << " mask " << mask;
			}
			else
			{
				uint64_t data = (uint64_t(rng()) << 32 | rng()) & widthmask;
				for (int i = 0; i < width; i++)
				{
					const int sig = c.endianness ? width - 1 - i : i;
					uint8_t bmask = uint8_t(mask >> (8 * sig));
					// An 8-bit part is either written whole or skipped, so a lane mask of 0x0f
					// changes all eight bits here, though on wider buses it would change only
					// four.
					if (bus == 1 && bmask != 0)
						bmask = 0xff;   // no mask on an 8-bit bus
					uint8_t *b = byte_at(start + i);
					if (b != nullptr)
						*b = uint8_t((*b & ~bmask) | (uint8_t(data >> (8 * sig)) & bmask));
				}
				switch (width)
				{
					case 1: sp->accessors.write_byte(sp, address, uint8_t(data)); break;
					case 2: masked ? sp->accessors.write_word_masked(sp, address, uint16_t(data), uint16_t(mask)) : sp->accessors.write_word(sp, address, uint16_t(data)); break;
					case 4: masked ? sp->accessors.write_dword_masked(sp, address, uint32_t(data), uint32_t(mask)) : sp->accessors.write_dword(sp, address, uint32_t(data)); break;
					case 8: masked ? sp->accessors.write_qword_masked(sp, address, data, mask) : sp->accessors.write_qword(sp, address, data); break;
				}
				// The comparison walks all the stores, so it is made only for writes on iterations
				// divisible by 97. The call after the loop covers whatever was written since the
				// last one.
				if (iter % 97 == 0)
					sync();
			}
		}
		sync();
		TearDown();
	}
}

TEST_F(memory_fixture, HandlersSeeBusOffsetsAndMasks)
{
	set_bus(0, 64, 16);
	start();
	address_space *sp = space();
	// The handler covers 0x0100 to 0x01ff, so address 0x0114 lies 0x14 bytes in, which is bus word
	// 2 with 4 bytes left over. Those 4 bytes select the upper half of the mask.
	memory_install_handler64(sp, 0x0100, 0x01ff, 0, 0, rec_read64, "r64", nullptr, nullptr, 0);
	calls.clear();
	// a dword at +4 of a little-endian 64-bit bus is the upper half
	EXPECT_EQ(sp->accessors.read_dword(sp, 0x0114), 0x88776655u);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].offset, 2u);
	EXPECT_EQ(calls[0].mask, 0xffffffff00000000ull);
	EXPECT_EQ(calls[0].object, sp);

	// a masked dword on an 8-bit bus reads only the bytes it names
	TearDown();
	SetUp();
	set_bus(0, 8, 16);
	start();
	sp = space();
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, rec_read8, "r8", nullptr, nullptr, 0);
	calls.clear();
	// Mask 0xff00 names only byte 1 of the dword, at address 0x11. The handler is called once and
	// returns 0xb1, which is shifted to its lane and gives 0xb100. The three unnamed bytes cause
	// no calls.
	EXPECT_EQ(sp->accessors.read_dword_masked(sp, 0x10, 0xff00), uint32_t(0xa0 + 0x11) << 8);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].offset, 0x11u);
}

TEST_F(memory_fixture, LaneStubsServeNarrowHandlers)
{
	// 8-bit device handler on a 16-bit little-endian bus, lane 0 only
	set_bus(0, 16, 16);
	start();
	address_space *sp = space();
	running_device *dev = machine->devicelist.head->next;
	// The last argument picks the lanes the handler is wired to, one bit for each byte of the bus
	// word. With 0x01 only even addresses reach the device.
	memory_install_device_handler8(sp, dev, 0x0000, 0x00ff, 0, 0, dev_read8, "dev", nullptr, nullptr, 0x01);
	calls.clear();
	// The odd byte has no handler behind it: it reads as zero and the device is not called.
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x21), 0);
	EXPECT_TRUE(calls.empty());
	// With one lane for each bus word, the device's offset counts words: byte address 0x20 is word
	// 0x10, and the device answers 0x60.
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x20), 0x50 + 0x10);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].object, dev);
	EXPECT_EQ(calls[0].offset, 0x10u);
	TearDown();

	// 8-bit handler on a 32-bit big-endian bus, all four lanes
	SetUp();
	set_bus(0, 32, 16);
	setup.endianness = ENDIANNESS_BIG;
	start();
	sp = space();
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, rec_read8, "r8", rec_write8, "w8", 0x0f);
	// The first dynamic entry of the read table is the handler just installed. Its shifts say
	// where each unit's byte goes in the bus word, unit 0 at the top on a big-endian bus.
	const handler_data *h = sp->read.handlers[LOOKUP_HANDLER_FIRST];
	EXPECT_EQ(h->subunits, 4);
	EXPECT_EQ(h->subshift[0], 24);
	EXPECT_EQ(h->subshift[1], 16);
	EXPECT_EQ(h->subshift[2], 8);
	EXPECT_EQ(h->subshift[3], 0);
	// The dword read calls the handler four times, with offsets 0x10 to 0x13. The answers 0xb0 to
	// 0xb3 are joined with the lowest address on top, giving 0xb0b1b2b3.
	calls.clear();
	// unit 0 (byte address 0x10 of bus word 4) is the most significant lane
	EXPECT_EQ(sp->accessors.read_dword(sp, 0x10), 0xa0a1a2a3u + 0x10101010u);
	EXPECT_EQ(calls.size(), 4u);
	calls.clear();
	// A write to one lane must not call the handler for the other three, and the data must arrive
	// shifted down to the handler's own width.
	sp->accessors.write_byte(sp, 0x12, 0x5a);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].offset, 0x12u);
	EXPECT_EQ(calls[0].data, 0x5au);
}

/* ----- unmapped and no-op accesses ----- */

TEST_F(memory_fixture, UnmappedAccessesLogWhenEnabled)
{
	set_bus(0, 8, 16);
	// Space 1 is addressed in words, so the log has to divide byte addresses by two: byte 0x0203
	// is reported as word 0101, with mask FF00 for the upper lane.
	set_bus(1, 16, 16, -1);
	start();
	address_space *prog = space(0), *data = space(1);
	EXPECT_EQ(prog->accessors.read_byte(prog, 0x12), 0);
	ASSERT_EQ(logged().size(), 1u);
	// A copy, because the log is cleared before the text would otherwise be done with. The text
	// ahead of the first colon is not compared.
	const std::string line = logged()[0];
	EXPECT_EQ(line.substr(line.find(':')), ": unmapped program memory byte read from 0012\n");
	tm->clear_log();

	// a byte on a 16-bit bus logs the bus word, in space units, with its lane
	data->accessors.read_byte(data, 0x0203);
	data->accessors.write_word(data, 0x0010, 0xbeef);
	// With a mask of zero each part of the access is skipped, so nothing is logged and the count
	// below stays at two.
	data->accessors.write_qword_masked(data, 0, 0, 0);
	ASSERT_EQ(logged().size(), 2u);
	EXPECT_NE(logged()[0].find(": unmapped data memory word read from 0101 & FF00\n"), std::string::npos) << logged()[0];
	EXPECT_NE(logged()[1].find(": unmapped data memory word write to 0008 = BEEF & FFFF\n"), std::string::npos) << logged()[1];

	tm->clear_log();
	prog->log_unmap = 0;
	prog->accessors.read_byte(prog, 0x12);
	prog->log_unmap = 1;
	prog->debugger_access = 1;
	prog->accessors.write_byte(prog, 0x12, 1);
	EXPECT_TRUE(logged().empty());

	// no-op entries are silent and answer the unmapped value
	prog->debugger_access = 0;
	// The last three arguments select reads, writes and quiet, in that order. Quiet installs no-op
	// entries in place of unmapped ones.
	memory_unmap_range(prog, 0x100, 0x1ff, 0, 0, 1, 1, 1);
	prog->accessors.read_byte(prog, 0x180);
	EXPECT_TRUE(logged().empty());
}


// A guest that reads unmapped space in a loop logs one line for its cause:
// once for each range and direction (a byte address of a 16-bit space, a
// 4 KB range of a 32-bit one), again after logging is turned on anew.
TEST_F(memory_fixture, UnmappedAccessesLogOncePerRangeAndDirection)
{
	set_bus(0, 8, 16);
	set_bus(1, 32, 32);
	start();
	address_space *prog = space(0), *wide = space(1);
	for (int i = 0; i < 1000; i++)
	{
		prog->accessors.read_byte(prog, 0x12);
		// The addresses run from 0x12345678 to 0x123456b4, within one 4 KB range, so sixteen
		// different addresses still make a single line.
		wide->accessors.read_dword(wide, 0x12345678 + 4 * (i % 16));
	}
	EXPECT_EQ(logged().size(), 2u);
	tm->clear_log();
	prog->accessors.read_byte(prog, 0x13);              // the next byte address
	prog->accessors.write_byte(prog, 0x12, 1);          // the other direction
	wide->accessors.read_dword(wide, 0x12346000);       // the next 4 KB
	wide->accessors.read_dword(wide, 0x12345ffc);       // the first range again
	ASSERT_EQ(logged().size(), 3u);
	EXPECT_NE(logged()[0].find("read from 0013"), std::string::npos) << logged()[0];
	EXPECT_NE(logged()[1].find("write to 0012"), std::string::npos) << logged()[1];
	EXPECT_NE(logged()[2].find("read from 12346000"), std::string::npos) << logged()[2];
	tm->clear_log();
	// Turning logging off and on again forgets which ranges were reported, so address 0x12,
	// already logged in the loop, makes a new line.
	memory_set_log_unmap(prog, 0);
	memory_set_log_unmap(prog, 1);
	prog->accessors.read_byte(prog, 0x12);
	EXPECT_EQ(logged().size(), 1u);
}
TEST_F(memory_fixture, UnmapHighAnswersAllOnes)
{
	// clang-format off
	static ADDRESS_MAP_START(high_map, 0, 32)
		AM_UNMAP_HIGH
		AM_RANGE(0x0000, 0x00ff) AM_NOP
	ADDRESS_MAP_END
	// clang-format on
	set_bus(0, 32, 16);
	start(high_map);
	address_space *sp = space();
	// The unmapped value is held 64 bits wide and cut to the width of each access. The qword below
	// is put together from two 32-bit parts, both of them all ones.
	EXPECT_EQ(sp->unmap, ~uint64_t(0));
	EXPECT_EQ(sp->accessors.read_qword(sp, 0x80), ~uint64_t(0));   // no-op entry
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x8000), 0xff);            // unmapped
	EXPECT_EQ(sp->accessors.read_word(sp, 0x8002), 0xffff);
}

/* ----- filling the tables ----- */

TEST_F(memory_fixture, WholeSlotsNeedNoSubtable)
{
	set_bus(0, 8, 16);
	start();
	address_space *sp = space();
	// A slot of the first-level table spans 16 KB, so this range fills slot 0 exactly and the
	// handler's number can be stored there directly.
	memory_install_handler8(sp, 0x0000, 0x3fff, 0, 0, rec_read8, "r", nullptr, nullptr, 0);
	EXPECT_EQ(sp->read.table[0], LOOKUP_HANDLER_FIRST);
	EXPECT_EQ(sp->read.subtable_capacity, 0);

	// This range fills only a quarter of slot 1, so the slot has to point to a subtable. The
	// handler function is the same, but the different range gives it an entry of its own.
	memory_install_handler8(sp, 0x4000, 0x4fff, 0, 0, rec_read8, "r", nullptr, nullptr, 0);
	ASSERT_EQ(sp->read.table[1], LOOKUP_SUBTABLE_FIRST);
	EXPECT_EQ(sp->read.subtable[0].usecount, 1u);
	// Subtables live behind the first-level table in the same allocation. Index 0x0fff is address
	// 0x4fff, the last one mapped, and index 0x1000 is the first that stays unmapped.
	const uint8_t *sub = sp->read.table + LEVEL1_SIZE;
	EXPECT_EQ(sub[0x0fff], LOOKUP_HANDLER_FIRST + 1);
	EXPECT_EQ(sub[0x1000], LOOKUP_UNMAP);
	EXPECT_EQ(sp->readlookup, sp->read.table);   // follows the grown storage

	offs_t first, last;
	// Answers the entry at an address and widens the bounds to the run of addresses that share it.
	EXPECT_EQ(table_find_range(&sp->read, 0x4800, &first, &last), LOOKUP_HANDLER_FIRST + 1);
	EXPECT_EQ(first, 0x4000u);
	EXPECT_EQ(last, 0x4fffu);
	EXPECT_EQ(table_find_range(&sp->read, 0x6000, &first, &last), LOOKUP_UNMAP);
	EXPECT_EQ(first, 0x5000u);
	EXPECT_EQ(last, 0x7fffu);   // the unmapped record covers no range: runs stop at block ends
}

TEST_F(memory_fixture, MirrorCopiesShareOneSubtable)
{
	set_bus(0, 8, 16);
	start();
	address_space *sp = space();
	// The mirror bits 14 and 15 give four copies, one in each of slots 0 to 3. The copies look
	// alike, so the slots can point to one subtable with a use count of four.
	memory_install_handler8(sp, 0x1000, 0x1fff, 0, 0xc000, rec_read8, "r", nullptr, nullptr, 0);
	for (int slot = 0; slot < 4; slot++)
		EXPECT_EQ(sp->read.table[slot], LOOKUP_SUBTABLE_FIRST);
	EXPECT_EQ(sp->read.subtable[0].usecount, 4u);
	calls.clear();
	sp->accessors.read_byte(sp, 0xd234);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].offset, 0x234u);   // offset within the mirror copy

	// changing one copy makes its slot private
	memory_unmap_range(sp, 0x5000, 0x5000, 0, 0, 1, 0, 1);
	// Slot 1 got a subtable of its own before the change, which lowers the shared count from four
	// to three. The other copies keep their handler, as the read at 0x1000 shows.
	EXPECT_EQ(sp->read.subtable[0].usecount, 3u);
	EXPECT_EQ(sp->read.table[1], LOOKUP_SUBTABLE_FIRST + 1);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x1000), 0xa0);
}

TEST_F(memory_fixture, HandlerEntriesAreReusedOnlyWhenIdentical)
{
	set_bus(0, 8, 16);
	start();
	address_space *sp = space();
	running_device *dev = machine->devicelist.head->next;
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, rec_read8, "r", nullptr, nullptr, 0);
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, rec_read8, "r", nullptr, nullptr, 0);
	// The second, identical install found the first entry and took no new one, so the next entry
	// is still empty.
	EXPECT_EQ(sp->read.handlers[LOOKUP_HANDLER_FIRST + 1]->handler, nullptr);
	// The same function bound to a different object needs a different entry. The cast only serves
	// the comparison: this test makes no access that would call the function through the wrong
	// type.
	memory_install_device_handler8(sp, dev, 0x0000, 0x00ff, 0, 0, reinterpret_cast<device_read8_handler>(rec_read8),
	                               "r", nullptr, nullptr, 0);
	EXPECT_EQ(sp->read.handlers[LOOKUP_HANDLER_FIRST + 1]->object, dev);

	// write-only install leaves reads alone
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, nullptr, nullptr, rec_write8, "w", 0);
	EXPECT_EQ(sp->read.table[0], LOOKUP_SUBTABLE_FIRST);
	EXPECT_EQ(sp->read.table[LEVEL1_SIZE], LOOKUP_HANDLER_FIRST + 1);

	// the 64 handler entries run out with a clear error
	for (offs_t i = 2; i < 64; i++)
		memory_install_handler8(sp, 0x100 + i, 0x100 + i, 0, 0, rec_read8, "r", nullptr, nullptr, 0);
	// Two entries were taken above and the loop took 62 more, which makes 64. The first handler
	// counts although its range has since been covered: an entry is not given back when it is
	// overwritten.
	expect_fatal([&] { memory_install_handler8(sp, 0x200, 0x200, 0, 0, rec_read8, "r", nullptr, nullptr, 0); },
	             "space_map_range called with no handler entries left");
}

TEST_F(memory_fixture, MapRangeChecks)
{
	set_bus(0, 16, 16);
	set_bus(1, 32, 16);
	start();
	address_space *sp = space(0);
	struct check { offs_t start, end; int bits; uint32_t entry; const char *text; };
	// Each row is made to trip one check. On the 16-bit bus a range has to start on an even
	// address and end on an odd one, so 1-2 fails on its start and 0-2 on its end.
	const check checks[] = {
		{ 0, 1, 16, LOOKUP_ROM, "space_map_range called with ROM after initialization" },
		{ 0, 1, 16, LOOKUP_RAM, "space_map_range called with RAM after initialization" },
		{ 4, 1, 16, LOOKUP_NOP, "space_map_range called with start greater than end" },
		{ 0, 1, 32, LOOKUP_NOP, "space_map_range called with handlers larger than the address space" },
		{ 1, 2, 16, LOOKUP_NOP, "space_map_range called with misaligned start address" },
		{ 0, 2, 16, LOOKUP_NOP, "space_map_range called with misaligned end address" },
		{ 0, 1, 8, LOOKUP_NOP, "table_compute_subhandler called with static handlers and mismatched data bus widths" },
	};
	// memory_static_handler wraps a fixed table entry as a handler pointer, which lets the special
	// entries pass through the same function as real handlers.
	for (const check &c : checks)
		expect_fatal([&] { space_map_range(sp, MEMORY_READ, c.bits, 0, c.start, c.end, 0, 0, memory_static_handler(c.entry), sp, nullptr); },
		             c.text);
	// An 8-bit handler on a 16-bit bus needs at least one lane; a mask of 0 names none.
	expect_fatal([&] { memory_install_handler8(sp, 0, 1, 0, 0, rec_read8, "r", nullptr, nullptr, 0); },
	             "table_compute_subhandler called with no bytes specified in mask");
	expect_fatal([&] { memory_install_handler64(space(1), 0, 7, 0, 0, rec_read64, "r", nullptr, nullptr, 0); },
	             "space_map_range called with handlers larger than the address space");
	expect_fatal([&] { memory_install_handler16(sp, 0, 1, 0, 0, reinterpret_cast<space_read16_handler>(uintptr_t(126)), "r",
	                                            nullptr, nullptr, 0); },
	             "Attempted to install invalid read handler in space program of device 'maincpu'\n");
}

TEST_F(memory_fixture, SubtablesMergeOrRunOut)
{
	set_bus(0, 8, 32);
	start();
	address_space *sp = space();
	// 64 identical partial slots, then more: identical ones are merged
	for (offs_t slot = 0; slot < 80; slot++)
		memory_unmap_range(sp, slot << 14, (slot << 14) + 0xff, 0, 0, 1, 0, 1);
	// These slots went through merging, and reading a sample of them shows that they still lead to
	// their no-op bytes.
	for (offs_t slot = 0; slot < 80; slot += 13)
		EXPECT_EQ(sp->accessors.read_byte(sp, (slot << 14) + 0x10), 0);
	// Eighty slots are partly filled while the storage holds at most 64 subtables, which works
	// only because equal subtables were folded together.
	EXPECT_EQ(sp->read.subtable_capacity, 64);
	TearDown();
	machine = nullptr;

	// 64 different subtables leave nothing to merge
	SetUp();
	set_bus(0, 8, 32);
	start();
	sp = space();
	// Slot n gets n + 1 no-op bytes, so no two subtables are equal. The install after the loop, of
	// 65 bytes, is different again and finds no room.
	for (offs_t slot = 0; slot < 64; slot++)
		memory_unmap_range(sp, slot << 14, (slot << 14) + slot, 0, 0, 1, 0, 1);
	expect_fatal([&] { memory_unmap_range(sp, 64 << 14, (64 << 14) + 64, 0, 0, 1, 0, 1); }, "Ran out of subtables!");
}

// A register at 0 whose first access remaps: enough partial slots to grow
// (and so move) the subtable storage once, and a new handler at 1, the next
// byte of a word.
namespace {

// Makes the remapping happen once; each half of the test sets it back to false before its access.
bool remapped;
uint8_t written_at_1;

uint8_t after_remap_r(address_space *, offs_t) { return 0x5a; }
void after_remap_w(address_space *, offs_t, uint8_t data) { written_at_1 = data; }

void remap(address_space *space)
{
	if (remapped)
		return;
	remapped = true;
	// Slot 0 already uses a subtable, so this many more exceed the first allocation by one. The
	// lengths differ so that merging cannot make room and the storage really has to grow. The
	// handler at 1 is installed afterwards, into the moved tables.
	for (offs_t slot = 1; slot <= SUBTABLE_ALLOC; slot++)
		memory_unmap_range(space, slot << 14, (slot << 14) + slot, 0, 0, 1, 1, 1);
	memory_install_handler8(space, 1, 1, 0, 0, after_remap_r, "after_remap_r", after_remap_w, "after_remap_w", 0);
}

uint8_t remap_r(address_space *space, offs_t) { remap(space); return 0x11; }
void remap_w(address_space *space, offs_t, uint8_t) { remap(space); }

} // namespace

TEST_F(memory_fixture, WideAccessPartsSeeMappingsTheirFirstPartInstalled)
{
	set_bus(0, 8, 32);
	start();
	address_space *sp = space();
	memory_install_handler8(sp, 0, 0, 0, 0, remap_r, "remap_r", remap_w, "remap_w", 0);
	// Kept only for comparison. Once the storage has moved, this address must not be read through.
	const uint8_t *before = sp->read.table;
	ASSERT_EQ(sp->read.subtable_capacity, SUBTABLE_ALLOC);
	remapped = false;
	// The low byte 0x11 comes from the handler at 0, which remaps while the word read is under
	// way. The high byte 0x5a comes from the handler it installed at 1, so the accessor must fetch
	// the table pointer again for its second part.
	EXPECT_EQ(sp->accessors.read_word(sp, 0), 0x5a11);
	EXPECT_EQ(sp->read.subtable_capacity, 2 * SUBTABLE_ALLOC);
	EXPECT_NE(sp->read.table, before);   // the storage did move

	TearDown();
	// A fresh machine is needed, as the remapping grew the write tables of the first one too.
	SetUp();
	set_bus(0, 8, 32);
	start();
	sp = space();
	memory_install_handler8(sp, 0, 0, 0, 0, remap_r, "remap_r", remap_w, "remap_w", 0);
	before = sp->write.table;
	ASSERT_EQ(sp->write.subtable_capacity, SUBTABLE_ALLOC);
	remapped = false;
	written_at_1 = 0;
	// The low byte 0xa5 goes to remap_w, which drops it and remaps. The high byte 0xc3 has to
	// reach the new handler at address 1.
	sp->accessors.write_word(sp, 0, 0xc3a5);
	EXPECT_EQ(sp->write.subtable_capacity, 2 * SUBTABLE_ALLOC);
	EXPECT_NE(sp->write.table, before);
	EXPECT_EQ(written_at_1, 0xc3);
}

/* ----- maps at machine start ----- */

namespace {

// The three readers return different constants, so the value read tells which map entry won.
uint8_t first_r(address_space *, offs_t) { return 1; }
uint8_t second_r(address_space *, offs_t) { return 2; }
uint8_t third_r(address_space *, offs_t) { return 3; }

ADDRESS_MAP_START(internal_map, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_READ(first_r)
ADDRESS_MAP_END

// clang-format off
ADDRESS_MAP_START(driver_map, 0, 8)
	AM_RANGE(0x0000, 0x01ff) AM_READ(second_r)
	AM_RANGE(0x0100, 0x02ff) AM_READ(third_r)
ADDRESS_MAP_END
// clang-format on

// clang-format off
ADDRESS_MAP_START(default_map, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READ(third_r)
	AM_RANGE(0x8000, 0x8fff) AM_DEVREAD("nosuch", dev_read8)
ADDRESS_MAP_END
// clang-format on

ADDRESS_MAP_START(device_map, 0, 8)
	AM_RANGE(0x0000, 0x000f) AM_DEVREAD("plain", dev_read8)
ADDRESS_MAP_END

ADDRESS_MAP_START(region_map, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM AM_REGION("gfx", 0x80)
ADDRESS_MAP_END

// clang-format off
ADDRESS_MAP_START(rom_map, 0, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
ADDRESS_MAP_END
// clang-format on

} // namespace

TEST_F(memory_fixture, EarlierEntriesWin)
{
	set_bus(0, 8, 16);
	setup.internal[0] = internal_map;
	start(driver_map);
	address_space *sp = space();
	ASSERT_NE(sp->map, nullptr);
	// Address 0x0080 is claimed by the internal map and by the first driver entry, 0x0180 by both
	// driver entries, 0x0280 by the second only and 0x0380 by none.
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0080), 1);   // internal over driver
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0180), 2);   // earlier driver entry
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0280), 3);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0380), 0);
}

TEST_F(memory_fixture, DefaultMapsComeLastAndDevicesMustExist)
{
	set_bus(0, 8, 16);
	setup.defaults[0] = default_map;
	// Device tags are resolved in memory_init, so initialisation is held back until the call can
	// be wrapped in the fatal check.
	start(driver_map, false);
	expect_fatal([&] { memory_init(machine); },
	             "Attempted to map a non-existent device 'nosuch' in space program of device 'maincpu'\n");
	TearDown();

	SetUp();
	set_bus(0, 8, 16);
	start(device_map);
	address_space *sp = space();
	calls.clear();
	EXPECT_EQ(sp->accessors.read_byte(sp, 3), 0x53);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].object, machine->devicelist.head->next);
}

TEST_F(memory_fixture, RegionChecks)
{
	set_bus(0, 8, 16);
	start(region_map, false);
	expect_fatal([&] { memory_init(machine); },
	             "Error: device 'maincpu' program space memory map entry 0-FF references non-existant region \"gfx\"");
	TearDown();

	SetUp();
	set_bus(0, 8, 16);
	start(region_map, false);
	// The entry needs 0x100 bytes from offset 0x80, up to 0x17f, but the region ends at 0xff.
	memory_region_alloc(machine, "gfx", 0x100, 0);
	expect_fatal([&] { memory_init(machine); },
	             "Error: device 'maincpu' program space memory map entry 0-FF extends beyond region \"gfx\" size (100)");
	TearDown();

	// ROM takes the device's region where the region reaches; the entry
	// starting beyond it gets none, one that ends beyond it is fatal
	SetUp();
	set_bus(0, 8, 16);
	start(rom_map, false);
	// The region ends exactly where the second ROM entry begins, so the first entry fits and the
	// second lies wholly outside.
	region_info *region = memory_region_alloc(machine, "maincpu", 0x800, 0);
	memory_init(machine);
	const address_map_entry *first = space()->map->entrylist;
	EXPECT_EQ(first->memory, region->base);
	EXPECT_STREQ(first->region, "maincpu");
	EXPECT_EQ(first->next->region, nullptr);
	TearDown();

	SetUp();
	set_bus(0, 8, 16);
	start(rom_map, false);
	// Now the second entry starts inside the region, at 0x800, but runs to 0xfff and so past its
	// end at 0x8ff. A partial fit is an error, unlike an entry that starts outside.
	memory_region_alloc(machine, "maincpu", 0x900, 0);
	expect_fatal([&] { memory_init(machine); },
	             "Error: device 'maincpu' program space memory map entry 800-FFF extends beyond region \"maincpu\" size (900)");
}

namespace {

uint8_t *region_base_ptr;
uint32_t region_size;

// the RAM sharing the region is in the space that gets memory first
// clang-format off
ADDRESS_MAP_START(region_pointer_map, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM AM_REGION("user", 0x000) AM_BASE(&region_base_ptr)
	AM_RANGE(0x0100, 0x01ff) AM_RAM AM_SHARE("rshare")
	AM_RANGE(0x0200, 0x02ff) AM_ROM AM_REGION("user", 0x200) AM_SIZE(&region_size)
ADDRESS_MAP_END
// clang-format on

ADDRESS_MAP_START(region_share_data_map, 1, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM AM_REGION("user", 0x100) AM_SHARE("rshare")
ADDRESS_MAP_END

ADDRESS_MAP_START(missing_region_base_map, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM AM_REGION("gfx", 0) AM_BASE(&region_base_ptr)
ADDRESS_MAP_END

ADDRESS_MAP_START(missing_region_share_map, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM AM_REGION("gfx", 0) AM_SHARE("rshare")
ADDRESS_MAP_END

} // namespace

// A region is the memory of its entry also when the entry has a base
// pointer, a share or a size: they all see the region's bytes.
TEST_F(memory_fixture, RegionsBackEntriesWithPointersAndShares)
{
	set_bus(0, 8, 16);
	set_bus(1, 8, 16);
	// start() attaches a map to space 0 alone, so the data space gets its map as the device's
	// internal one.
	setup.internal[1] = region_share_data_map;
	region_base_ptr = nullptr;
	region_size = 0;
	start(region_pointer_map, false);
	// The region has to exist before memory_init, which connects the entries to it.
	region_info *user = memory_region_alloc(machine, "user", 0x400, 0);
	for (uint32_t i = 0; i < 0x400; i++)
		user->base[i] = uint8_t(i * 3 + 1);
	memory_init(machine);
	address_space *prog = space(0), *data = space(1);

	EXPECT_EQ(region_base_ptr, user->base);
	EXPECT_EQ(region_size, 0x100u);
	// The share itself points into the region, at the offset of the entry that named it. The RAM
	// entry with the same share therefore shows region bytes 0x100 to 0x1ff.
	EXPECT_EQ(tagmap_find(machine->memory_data->sharemap, "rshare"), user->base + 0x100);
	for (offs_t address : { 0x0005u, 0x0105u, 0x0205u })
		EXPECT_EQ(prog->accessors.read_byte(prog, address), user->base[address]) << address;
	EXPECT_EQ(data->accessors.read_byte(data, 0x0005), user->base[0x105]);
	TearDown();

	for (const addrmap_token *map : { missing_region_base_map, missing_region_share_map })
	{
		SetUp();
		set_bus(0, 8, 16);
		start(map, false);
		expect_fatal([&] { memory_init(machine); },
		             "Error: device 'maincpu' program space memory map entry 0-FF references non-existant region \"gfx\"");
		TearDown();
	}
}

/* ----- backing memory ----- */

namespace {

// clang-format off
ADDRESS_MAP_START(adjacent_ram_map, 0, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x0800, 0x0fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

// clang-format off
ADDRESS_MAP_START(neighbour_units_map, 0, 8)
	AM_RANGE(0x10000, 0x17fff) AM_RAM
	AM_RANGE(0x20000, 0x2ffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

// clang-format off
ADDRESS_MAP_START(unit_zero_map, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0x10000, 0x10fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

ADDRESS_MAP_START(word_ram_map, 0, 16)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
ADDRESS_MAP_END

struct saved_item
{
	bool found;
	void *data;
	uint32_t valsize, valcount;
};

// Walks the registered items by index until the name comes back null. An unknown key gives an item
// with found false; the text is compared, not the pointer.
saved_item find_saved(running_machine *machine, const std::string &key)
{
	for (int i = 0;; i++)
	{
		saved_item item{ false, nullptr, 0, 0 };
		const char *name = state_get_indexed_entry(machine, i, &item.data, &item.valsize, &item.valcount);
		if (name == nullptr)
			return item;
		if (key == name)
		{
			item.found = true;
			return item;
		}
	}
}

std::vector<std::pair<offs_t, offs_t>> block_ranges(running_machine *machine)
{
	std::vector<std::pair<offs_t, offs_t>> ranges;
	// The list holds the newest block first, and inserting at the front turns it round, so cases
	// can list their blocks oldest first.
	for (const memory_block *block = machine->memory_data->memory_block_list; block != nullptr; block = block->next)
		ranges.insert(ranges.begin(), { block->bytestart, block->byteend });
	return ranges;
}

} // namespace

TEST_F(memory_fixture, BackingMemoryComesIn64KUnits)
{
	struct block_case
	{
		const addrmap_token *map;
		int dbits, abits;
		std::vector<std::pair<offs_t, offs_t>> blocks;   // oldest first
		// The bytes in one saved item, equal to the bus width. The 16-bit map saves its 64 KB
		// block as 0x8000 items of 2 bytes.
		uint32_t itemsize;
	};
	const block_case cases[] = {
		{ adjacent_ram_map, 8, 16, { { 0x0000, 0xffff } }, 1 },
		{ neighbour_units_map, 8, 24, { { 0x10000, 0x2ffff } }, 1 },
		// a unit range starting at unit 0 takes no neighbour
		{ unit_zero_map, 8, 24, { { 0x0000, 0xffff }, { 0x10000, 0x1ffff } }, 1 },
		{ word_ram_map, 16, 16, { { 0x0000, 0xffff } }, 2 },
	};
	for (const block_case &c : cases)
	{
		SCOPED_TRACE(&c - cases);
		SetUp();
		set_bus(0, c.dbits, c.abits);
		start(c.map);
		// Entries are rounded out to 64 KB units before they get memory. In the second case
		// 0x10000-0x17fff grows to 0x1ffff, touches the next entry's unit and merges with it into
		// a single block.
		EXPECT_EQ(block_ranges(machine), c.blocks);

		for (const memory_block *block = machine->memory_data->memory_block_list; block != nullptr; block = block->next)
		{
			char key[64];
			// Rebuilds the name under which the block was registered, from device, space number
			// and bounds, so it has to keep exactly this format.
			std::snprintf(key, sizeof(key), "memory/maincpu/0/%08x-%08x", block->bytestart, block->byteend);
			const saved_item item = find_saved(machine, key);
			ASSERT_TRUE(item.found) << key;
			EXPECT_EQ(item.data, block->data);
			EXPECT_EQ(item.valsize, c.itemsize);
			EXPECT_EQ(item.valcount, (block->byteend - block->bytestart + 1) / c.itemsize);
			EXPECT_TRUE(block->isallocated);
			EXPECT_TRUE(std::all_of(block->data, block->data + (block->byteend - block->bytestart + 1),
			                        [](uint8_t b) { return b == 0; }));
		}

		// every entry sits at its offset in the block that covers it, read
		// and write sharing one base
		address_space *sp = space();
		for (const address_map_entry *entry = sp->map->entrylist; entry != nullptr; entry = entry->next)
		{
			const memory_block *block = machine->memory_data->memory_block_list;
			// Looks for the block that contains the whole entry; running off the list is caught by
			// the assertion that follows.
			while (block != nullptr && !(block->bytestart <= entry->bytestart && entry->byteend <= block->byteend))
				block = block->next;
			ASSERT_NE(block, nullptr);
			EXPECT_EQ(entry->memory, block->data + (entry->bytestart - block->bytestart));
			// The byte is written through the accessor and then read both through the entry's
			// pointer and through the accessor, which shows that the three reach the same memory.
			sp->accessors.write_byte(sp, entry->bytestart + 1, 0x5a);
			EXPECT_EQ(static_cast<uint8_t *>(entry->memory)[1], 0x5a);
			EXPECT_EQ(sp->accessors.read_byte(sp, entry->bytestart + 1), 0x5a);
		}
		TearDown();
	}
}

namespace {

struct pointer_state
{
	// Puts ram at an offset other than zero, so the member macros have to apply the offset they
	// carry.
	uint32_t pad;
	uint8_t *ram;
	uint32_t ramsize;
};

uint8_t *shared_base;
uint32_t handler_size;

// clang-format off
ADDRESS_MAP_START(pointer_map, 0, 8)
	AM_RANGE(0x1000, 0x10ff) AM_RAM AM_SHARE("shared") AM_BASE(&shared_base)
	AM_RANGE(0x80000, 0x800ff) AM_READ(first_r) AM_SIZE(&handler_size)
	AM_RANGE(0x3000, 0x30ff) AM_RAM AM_BASE_MEMBER(pointer_state, ram) AM_SIZE_MEMBER(pointer_state, ramsize)
	AM_RANGE(0x4000, 0x43ff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
ADDRESS_MAP_END
// clang-format on

ADDRESS_MAP_START(shared_data_map, 1, 8)
	AM_RANGE(0x0000, 0x00ff) AM_RAM AM_SHARE("shared")
ADDRESS_MAP_END

ADDRESS_MAP_START(member_map, 0, 8)
	AM_RANGE(0x3000, 0x30ff) AM_RAM AM_BASE_MEMBER(pointer_state, ram)
ADDRESS_MAP_END

} // namespace

TEST_F(memory_fixture, SharesAndBasePointersAreFilled)
{
	set_bus(0, 8, 20);
	set_bus(1, 8, 16);
	setup.internal[1] = shared_data_map;
	pointer_state state{};
	shared_base = nullptr;
	handler_size = 0;
	start(pointer_map, false);
	// The member entries store offsets into the driver state, so it has to be attached before
	// memory_init turns them into addresses.
	machine->driver_data = &state;
	memory_init(machine);

	// one memory behind both spaces' shared entries
	address_space *prog = space(0), *data = space(1);
	// The pointer is shared across spaces: byte 0x1005 of the program space and byte 0x0005 of the
	// data space are the same byte.
	ASSERT_NE(shared_base, nullptr);
	EXPECT_EQ(data->map->entrylist->memory, shared_base);
	EXPECT_EQ(tagmap_find(machine->memory_data->sharemap, "shared"), shared_base);
	prog->accessors.write_byte(prog, 0x1005, 0x77);
	EXPECT_EQ(data->accessors.read_byte(data, 0x0005), 0x77);

	// a size alone gives no memory (away from the RAM's 64 KB unit)
	const address_map_entry *handler_entry = prog->map->entrylist->next;
	EXPECT_EQ(handler_entry->memory, nullptr);
	EXPECT_EQ(handler_size, 0x100u);

	// The entry list keeps the order of the map, so the third entry is the one with the member
	// pointers and the fourth the video RAM.
	EXPECT_EQ(state.ram, prog->map->entrylist->next->next->memory);
	EXPECT_NE(state.ram, nullptr);
	EXPECT_EQ(state.ramsize, 0x100u);
	EXPECT_EQ(machine->generic.videoram, prog->map->entrylist->next->next->next->memory);
	EXPECT_EQ(machine->generic.videoram_size, 0x400u);
	TearDown();

	// driver-state offsets need a driver state
	SetUp();
	set_bus(0, 8, 16);
	start(member_map, false);
	// This machine has no driver state, so the offset cannot be resolved and initialisation stops.
	expect_fatal([&] { memory_init(machine); }, "memory map entry 3000-30FF refers to the driver state");
}

namespace {

// clang-format off
ADDRESS_MAP_START(rom_save_map, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x2000, 0x2fff) AM_ROM
	AM_RANGE(0x8000, 0x80ff) AM_ROM AM_REGION("user", 0x10)
ADDRESS_MAP_END
// clang-format on

} // namespace

TEST_F(memory_fixture, RomMemoryAndItsSaveRegistration)
{
	set_bus(0, 8, 16);
	start(rom_save_map, false);
	// The region covers the first ROM entry exactly and ends before the second, at 0x2000.
	region_info *cpuregion = memory_region_alloc(machine, "maincpu", 0x1000, 0);
	region_info *user = memory_region_alloc(machine, "user", 0x200, 0);
	for (uint32_t i = 0; i < 0x200; i++)
		user->base[i] = uint8_t(i);
	memory_init(machine);
	address_space *sp = space();

	// the whole device region is saved (it ends at the region's end); the
	// part of "user" is not
	EXPECT_EQ(find_saved(machine, "memory/maincpu/0/00000000-00000fff").data, cpuregion->base);
	EXPECT_FALSE(find_saved(machine, "memory/maincpu/0/00008000-000080ff").found);
	// ROM beyond the device region gets allocated memory
	const address_map_entry *beyond = sp->map->entrylist->next;
	EXPECT_EQ(beyond->region, nullptr);
	ASSERT_NE(beyond->memory, nullptr);
	EXPECT_TRUE(find_saved(machine, "memory/maincpu/0/00000000-0000ffff").found);

	// ROM reads the region; writes do not reach it
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x8003), 0x13);
	// The entry starts at offset 0x10 of "user", so address 0x8003 is region byte 0x13. The write
	// finds an unmapped entry and is dropped.
	sp->accessors.write_byte(sp, 0x8003, 0xee);
	EXPECT_EQ(user->base[0x13], 0x13);
	EXPECT_EQ(sp->write.table[0x8000 >> LEVEL2_BITS], LOOKUP_UNMAP);
}

/* ----- banks ----- */

namespace {

ADDRESS_MAP_START(bank_prog_map, 0, 8)
	AM_RANGE(0x8000, 0x8fff) AM_READ_BANK("rombank")
ADDRESS_MAP_END

ADDRESS_MAP_START(bank_data_map, 1, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READ_BANK("rombank")
ADDRESS_MAP_END

std::vector<uint8_t> paged_rom()
{
	// Four pages of 4 KB whose bytes name their place: the high digit is the page and the low
	// digit the last digit of the offset. Page 2 at offset 5 holds 0x25, so a wrong page or offset
	// shows in the value.
	std::vector<uint8_t> rom(0x4000);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t((i >> 12) * 0x10 + (i & 0xf));
	return rom;
}

// Changes nothing about the address; the test only needs a hook to be present.
offs_t keep_address(address_space *, offs_t address, direct_access_data *) { return address; }

} // namespace

TEST_F(memory_fixture, BanksSwitchInEverySpaceThatMapsThem)
{
	set_bus(0, 8, 16);
	set_bus(1, 8, 16);
	set_bus(2, 8, 16);
	setup.internal[1] = bank_data_map;
	start(bank_prog_map);
	address_space *prog = space(0), *data = space(1);
	memory_private *memdata = machine->memory_data;

	// one bank, one entry, two references
	ASSERT_NE(memdata->banklist, nullptr);
	const memory_bank *bank = memdata->banklist;
	EXPECT_EQ(bank->next, nullptr);
	EXPECT_STREQ(bank->tag, "rombank");
	EXPECT_STREQ(bank->name, "Bank 'rombank'");
	EXPECT_EQ(bank->index, 1);
	ASSERT_NE(bank->references, nullptr);
	EXPECT_EQ(bank->references->space, prog);
	ASSERT_NE(bank->references->next, nullptr);
	EXPECT_EQ(bank->references->next->space, data);
	// The selected entry is saved in place as a 2-byte value, which is how a loaded state can
	// restore it.
	const saved_item curentry = find_saved(machine, "memory/rombank/0/bank->curentry");
	EXPECT_EQ(curentry.data, &bank->curentry);
	EXPECT_EQ(curentry.valsize, 2u);
	EXPECT_EQ(memory_get_bank(machine, "rombank"), BANK_ENTRY_NONE);

	std::vector<uint8_t> rom = paged_rom();
	memory_configure_bank(machine, "rombank", 0, 4, rom.data(), 0x1000);
	EXPECT_EQ(prog->accessors.read_byte(prog, 0x8003), 0x03);   // entry 0 until switched

	// the program space fetches from the bank, the data space from
	// elsewhere: both direct ranges are emptied, and the next fetch reads
	// the new memory
	const auto set_ranges = [&] {
		EXPECT_EQ(direct_read_raw_byte(prog, 0x8005), prog->accessors.read_byte(prog, 0x8005));
		ASSERT_LE(prog->direct.bytestart, 0x8005u);
		ASSERT_GE(prog->direct.byteend, 0x8005u);
		data->direct.bytestart = 0;
		data->direct.byteend = 0xffff;
		data->direct.entry = 0;
	};
	// A start of 1 with an end of 0 contains no address, so the next fetch has to look its memory
	// up again.
	const auto expect_emptied = [&](const char *what) {
		for (address_space *sp : { prog, data })
		{
			EXPECT_EQ(sp->direct.bytestart, 1u) << what;
			EXPECT_EQ(sp->direct.byteend, 0u) << what;
		}
	};
	set_ranges();
	memory_set_bank(machine, "rombank", 2);
	EXPECT_EQ(memory_get_bank(machine, "rombank"), 2);
	expect_emptied("memory_set_bank");
	EXPECT_EQ(direct_read_raw_byte(prog, 0x8005), 0x25);
	EXPECT_EQ(prog->accessors.read_byte(prog, 0x8005), 0x25);
	EXPECT_EQ(data->accessors.read_byte(data, 0x0005), 0x25);

	// a raw pointer leaves the entry alone
	uint8_t other[0x1000] = { 0x99 };
	set_ranges();
	memory_set_bankptr(machine, "rombank", other);
	expect_emptied("memory_set_bankptr");
	EXPECT_EQ(data->accessors.read_byte(data, 0), 0x99);
	EXPECT_EQ(direct_read_raw_byte(prog, 0x8000), 0x99);
	EXPECT_EQ(memory_get_bank(machine, "rombank"), 2);

	// a bank of one space empties its range though the range shows other memory
	memory_install_bank(prog, 0x9000, 0x9fff, 0, 0, "other", nullptr);
	memory_configure_bank(machine, "other", 0, 4, rom.data(), 0x1000);
	// Entry 0 is what the bank shows already after being configured, yet selecting it must empty
	// the range too. The fetch at the top of each round fills the range again first.
	for (int entry : { 0, 1 })
	{
		EXPECT_EQ(direct_read_raw_byte(prog, 0x8000), 0x99);
		ASSERT_LE(prog->direct.bytestart, prog->direct.byteend);
		memory_set_bank(machine, "other", entry);
		EXPECT_GT(prog->direct.bytestart, prog->direct.byteend) << entry;
	}

	// a tag in a buffer that later holds another tag finds that one
	char tag[16] = "rombank";
	// The buffer keeps its address while its text changes, so a lookup that remembered the pointer
	// would switch the wrong bank.
	memory_set_bank(machine, tag, 1);
	std::strcpy(tag, "other");
	memory_set_bank(machine, tag, 3);
	EXPECT_EQ(memory_get_bank(machine, "rombank"), 1);
	EXPECT_EQ(memory_get_bank(machine, "other"), 3);
	EXPECT_EQ(prog->accessors.read_byte(prog, 0x9001), 0x31);

	// decrypted bases follow the selected entry
	std::vector<uint8_t> opcodes(0x4000);
	memory_configure_bank_decrypted(machine, "rombank", 0, 4, opcodes.data(), 0x1000);
	memory_set_bank(machine, "rombank", 3);
	// Index 1 is the bank's own number. Both pointers move together, each to entry 3 of its own
	// memory.
	EXPECT_EQ(memdata->bankd_ptr[1], opcodes.data() + 0x3000);
	EXPECT_EQ(memdata->bank_ptr[1], rom.data() + 0x3000);

	// a direct-update hook set after earlier switches is honoured by the
	// next, though no direct range shows the bank
	prog->direct.bytestart = 0;
	prog->direct.byteend = 0x0fff;
	prog->direct.entry = 0;
	memory_set_direct_update_handler(prog, keep_address);
	memory_set_bank(machine, "other", 2);
	EXPECT_GT(prog->direct.bytestart, prog->direct.byteend);
	memory_set_direct_update_handler(prog, nullptr);

	// mapped in a third space
	memory_install_bank(space(2), 0x2000, 0x2fff, 0, 0, "rombank", "rombank");
	// By now the bank appears at three addresses in three spaces, and one switch has to reach them
	// all. Entry 3 at offset 6 reads 0x36.
	for (int entry : { 1, 3 })
	{
		memory_set_bank(machine, "rombank", entry);
		const uint8_t expect = uint8_t(entry << 4 | 6);
		EXPECT_EQ(prog->accessors.read_byte(prog, 0x8006), expect);
		EXPECT_EQ(data->accessors.read_byte(data, 0x0006), expect);
		EXPECT_EQ(space(2)->accessors.read_byte(space(2), 0x2006), expect);
	}
}

// Saving and loading a state through the file layer restores the selected
// entry, and with it what the bank shows.
TEST_F(memory_fixture, StateLoadReattachesBanks)
{
	// clang-format off
	static const option_entry state_options[] = {
		{ "state_directory", "", 0, "" },
		{ nullptr }
	};
	// clang-format on
	temp_dir dir("drux_memory");
	ASSERT_TRUE(dir.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", dir.path());

	set_bus(0, 8, 16);
	start(bank_prog_map);
	address_space *sp = space();
	std::vector<uint8_t> rom = paged_rom();
	memory_configure_bank(machine, "rombank", 0, 4, rom.data(), 0x1000);
	memory_set_bank(machine, "rombank", 1);
	// Registration is closed before saving, once the bank's entry has been registered.
	state_set_registration_allowed(machine, 0);
	file_error err;
	EXPECT_EQ(state_save_file(machine, "state_directory", "bank.sta", &err), STATERR_NONE);

	// Moves away from the saved entry, and the range set next covers the whole space, so the load
	// has to undo both.
	memory_set_bank(machine, "rombank", 3);
	sp->direct.bytestart = 0;
	sp->direct.byteend = 0xffff;
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "bank.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);

	EXPECT_EQ(memory_get_bank(machine, "rombank"), 1);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x8002), 0x12);
	// the next fetch must not use the range cached for entry 3
	EXPECT_EQ(sp->direct.bytestart, 1u);
	EXPECT_EQ(sp->direct.byteend, 0u);
}

// A saved entry past the bank's table, or one never configured, is
// refused: the bank goes on showing the entry it had.
TEST_F(memory_fixture, StateWithAnUnusableBankEntryIsRefused)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());

	set_bus(0, 8, 16);
	start(bank_prog_map);
	address_space *sp = space();
	std::vector<uint8_t> rom = paged_rom();
	memory_configure_bank(machine, "rombank", 0, 4, rom.data(), 0x1000);
	memory_set_bank(machine, "rombank", 1);
	state_set_registration_allowed(machine, 0);
	const std::string good = state_file_bytes(machine, "bank.sta");
	memory_set_bank(machine, "rombank", 2);
	const uint8_t shown = sp->accessors.read_byte(sp, 0x8002);
	// The bank has four entries, so 4 is the first one not configured. 4095 is the highest number
	// a bank can have but is not configured either, and the last two lie beyond that.
	for (uint16_t bad : { 4, 4095, 4097, 65535 })
	{
		expect_refused_load(machine, state_patched_value(machine, good, "rombank/0/bank->curentry", bad),
		                    "State not loaded: the rombank memory bank's entry is out of range");
		EXPECT_EQ(memory_get_bank(machine, "rombank"), 2);
		EXPECT_EQ(sp->accessors.read_byte(sp, 0x8002), shown);
	}
	// The same patching with a usable entry loads, so the refusals above come from the value and
	// not from the patched file. The value is 16 bits wide to match the saved item.
	ASSERT_EQ(state_load_bytes(machine, "three.sta", state_patched_value(machine, good, "rombank/0/bank->curentry", uint16_t(3))),
	          STATERR_NONE);
	EXPECT_EQ(memory_get_bank(machine, "rombank"), 3);
}

// Every change of what a bank shows reaches the next access, read and
// write, at every bus width.
TEST_F(memory_fixture, AccessesFollowEveryBankChange)
{
	for (int dbits : { 8, 32 })
	{
		SCOPED_TRACE(dbits);
		SetUp();
		set_bus(0, dbits, 16);
		start();
		address_space *sp = space();
		std::vector<uint8_t> pages = paged_rom(), other(0x1000, 0x77), ram(0x1000, 0x66);
		memory_install_bank(sp, 0x8000, 0x8fff, 0, 0, "rombank", "rombank");
		memory_configure_bank(machine, "rombank", 0, 4, pages.data(), 0x1000);
		// The steps run in order and build on each other: each changes the bank or the map, then
		// names an address and the byte expected there.
		const struct step
		{
			std::function<void()> change;
			offs_t address;
			uint8_t expect;
		} steps[] = {
			{ [] {}, 0x8003, 0x03 },
			{ [&] { memory_set_bank(machine, "rombank", 2); }, 0x8004, 0x24 },
			{ [&] { memory_set_bankptr(machine, "rombank", other.data()); }, 0x8004, 0x77 },
			// the same bank mapped again elsewhere serves from its start there
			{ [&] { memory_install_bank(sp, 0xa000, 0xafff, 0, 0, "rombank", "rombank"); }, 0xa004, 0x77 },
			// a switch after the bank is mapped again uses the new mapping
			{ [&] { memory_set_bank(machine, "rombank", 1); }, 0xa004, 0x14 },
			{ [&] {
				 // The mirror repeats 256 bytes across 0xc000 to 0xcfff, so 0xc504 is offset 4 of
				 // the bank and reads 0x34 on page 3.
				 memory_install_bank(sp, 0xc000, 0xc0ff, 0, 0x0f00, "rombank", "rombank");
				 memory_set_bank(machine, "rombank", 3);
			 },
			  0xc504, 0x34 },
			{ [&] { memory_install_ram(sp, 0x4000, 0x4fff, 0, 0, 1, 1, ram.data()); }, 0x4004, 0x66 },
		};
		for (const step &st : steps)
		{
			st.change();
			EXPECT_EQ(sp->accessors.read_byte(sp, st.address), st.expect) << std::hex << st.address;
			// Written one byte further on, so the byte a later step expects stays intact: other[4]
			// is read in two steps, while the writes go to other[5].
			sp->accessors.write_byte(sp, st.address + 1, 0x5a);
			EXPECT_EQ(sp->accessors.read_byte(sp, st.address + 1), 0x5a) << std::hex << st.address;
		}
		EXPECT_EQ(other[5], 0x5a);
		EXPECT_EQ(ram[5], 0x5a);
		TearDown();
	}
}

TEST_F(memory_fixture, BankMisuseIsFatal)
{
	set_bus(0, 8, 16);
	start();
	address_space *sp = space();
	memory_install_bank(sp, 0x0000, 0x00ff, 0, 0, "rombank", nullptr);
	std::vector<uint8_t> rom = paged_rom();
	// An entry number can be wrong in two ways: outside 0 to 4095, like 4096 or -1, or inside it
	// but never configured, like 5. The ranges are checked to their last entry, so 7 entries from
	// 4090 fail.
	struct misuse { std::function<void()> action; const char *text; };
	// clang-format off
	const misuse cases[] = {
		{ [&] { memory_configure_bank(machine, "nope", 0, 1, rom.data(), 0); }, "memory_configure_bank called for unknown bank 'nope'" },
		{ [&] { memory_configure_bank_decrypted(machine, "nope", 0, 1, rom.data(), 0); }, "memory_configure_bank_decrypted called for unknown bank 'nope'" },
		{ [&] { memory_set_bank(machine, "nope", 0); }, "memory_set_bank called for unknown bank 'nope'" },
		{ [&] { memory_get_bank(machine, "nope"); }, "memory_get_bank called for unknown bank 'nope'" },
		{ [&] { memory_set_bankptr(machine, "nope", rom.data()); }, "memory_set_bankptr called for unknown bank 'nope'" },
		{ [&] { memory_configure_bank(machine, "rombank", 4090, 7, rom.data(), 0); }, "memory_configure_bank called with out-of-range entries 4090-4096" },
		{ [&] { memory_configure_bank_decrypted(machine, "rombank", -1, 2, rom.data(), 0); }, "memory_configure_bank_decrypted called with out-of-range entries -1-0" },
		{ [&] { memory_set_bank(machine, "rombank", 4096); }, "memory_set_bank called with out-of-range entry 4096" },
		{ [&] { memory_set_bank(machine, "rombank", 5); }, "memory_set_bank called for bank 'rombank' with invalid bank entry 5" },
	};
	// clang-format on
	for (const misuse &c : cases)
		expect_fatal(c.action, c.text);
	// Six entries from 4090 just fit. With a stride of 1, entry 4095 starts at rom[5].
	memory_configure_bank(machine, "rombank", 4090, 6, rom.data(), 1);
	memory_set_bank(machine, "rombank", 4095);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0), rom[5]);

	// 122 banks, named and anonymous together
	for (int i = 1; i < LOOKUP_BANK_LAST; i++)
		memory_install_bank(sp, 0x100 * offs_t(i), 0x100 * offs_t(i) + 0xff, 0, 0, ("b" + std::to_string(i)).c_str(), nullptr);
	expect_fatal([&] { memory_install_bank(sp, 0x8000, 0x80ff, 0, 0, "extra", nullptr); },
	             "Unable to allocate new bank 'extra'");
	// RAM installed without a pointer takes an anonymous bank, so it runs out together with the
	// named ones.
	expect_fatal([&] { memory_install_ram(sp, 0x8000, 0x80ff, 0, 0, 1, 1, nullptr); },
	             "Unable to allocate bank for RAM/ROM area 8000-80FF\n");
}

TEST_F(memory_fixture, BanksWithoutMemoryAnswerUnmappedAndLogOnce)
{
	set_bus(0, 8, 16);
	start(bank_prog_map);
	address_space *sp = space();
	memory_install_bank(sp, 0x9000, 0x9fff, 0, 0, nullptr, "wbank");
	// reads answer the unmapped value and writes vanish, each said once a
	// bank and direction however often it comes
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(sp->accessors.read_byte(sp, 0x8003), uint8_t(sp->unmap));
		// Calls the accessor function by name instead of through the space, and must give the same
		// answer without adding a line.
		EXPECT_EQ(memory_read_byte_8le(sp, 0x8004), uint8_t(sp->unmap));
		// A word on the 8-bit bus makes two byte writes, so three rounds drop six bytes and still
		// give one line.
		sp->accessors.write_word(sp, 0x9000, 0x1234);
	}
	ASSERT_EQ(logged().size(), 2u);
	EXPECT_NE(logged()[0].find(": Read of bank 'rombank' in space program of device 'maincpu' before it was configured\n"),
	          std::string::npos) << logged()[0];
	EXPECT_NE(logged()[1].find(": Write of bank 'wbank' in space program of device 'maincpu' before it was configured\n"),
	          std::string::npos) << logged()[1];

	// configured, the same reads answer
	std::vector<uint8_t> rom = paged_rom();
	memory_configure_bank(machine, "rombank", 0, 4, rom.data(), 0x1000);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x8003), 0x03);
}

// Guest code that reads and writes a bank before it has memory runs on: the
// read gives the unmapped value, the write is dropped.
MCONFIG_START(guest_bank_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
MCONFIG_END

TEST(MemoryGuest, ABankWithoutMemoryNeverEndsTheRun)
{
	test_machine tm(guest_bank_config);
	tm.start();   // the log is captured
	tm.reset();
	running_device *cpu = tm.device("maincpu");
	// LD A,[90]; ST [C1],A; ST [40],A; JP 0 (the loop comes back to the banks)
	const uint8_t program[] = { 0x03, 0x90, 0x04, 0xc1, 0x04, 0x40, 0x06, 0x00 };
	testcpu_load(cpu, program, sizeof(program));
	address_space *sp = testcpu_get_state(cpu)->program;
	// banks a driver installs at run time, not given memory yet
	memory_install_bank(sp, 0x80, 0xbf, 0, 0, "late", nullptr);
	memory_install_bank(sp, 0xc0, 0xff, 0, 0, nullptr, "wlate");
	// Puts a known value at 0x40. The guest then stores what it read from the bank there, so
	// finding the unmapped value shows that the program ran on past both bank accesses.
	memory_write_byte_8le(sp, 0x40, 0x5a);
	tm.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_GT(cpu_cycles_total(cpu), 100u);
	EXPECT_EQ(memory_read_byte_8le(sp, 0x40), uint8_t(sp->unmap));
	std::vector<std::string> lines;
	// Other lines may be in the log, so only those that mention a bank are counted.
	for (const std::string &line : tm.log())
		if (line.find(" bank ") != std::string::npos)
			lines.push_back(line);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_NE(lines[0].find("maincpu"), std::string::npos) << lines[0];
	EXPECT_NE(lines[0].find(": Read of bank 'late' in space program of device 'maincpu' before it was configured\n"),
	          std::string::npos) << lines[0];
	EXPECT_NE(lines[1].find(": Write of bank 'wlate' in space program of device 'maincpu' before it was configured\n"),
	          std::string::npos) << lines[1];
}

TEST_F(memory_fixture, RamInstalledLaterSharesOneBankAndBase)
{
	set_bus(0, 16, 16);
	start();
	address_space *sp = space();
	memory_private *memdata = machine->memory_data;

	// still initialising: zero-filled memory, registered, one entry for both sides
	uint8_t *ram = static_cast<uint8_t *>(memory_install_ram(sp, 0x100, 0x1ff, 0, 0, 1, 1, nullptr));
	ASSERT_NE(ram, nullptr);
	// The range fills part of slot 0, so its entries are in the first subtable, at offset 0x100
	// behind the first-level table.
	const uint8_t entry = sp->read.table[LEVEL1_SIZE + 0x100];
	EXPECT_EQ(entry, LOOKUP_BANK_FIRST);
	EXPECT_EQ(sp->write.table[LEVEL1_SIZE + 0x100], entry);
	EXPECT_EQ(memdata->bank_ptr[entry], ram);
	EXPECT_STREQ(memdata->banklist->name, "Internal bank #1");
	EXPECT_STREQ(memdata->banklist->tag, "~1~");
	EXPECT_TRUE(find_saved(machine, "memory/maincpu/0/00000100-000001ff").found);
	sp->accessors.write_word(sp, 0x102, 0xbeef);
	EXPECT_EQ(sp->accessors.read_word(sp, 0x102), 0xbeef);

	// Asking again for the same range returns the same memory, takes no further bank number and
	// leaves the contents alone.
	EXPECT_EQ(memory_install_ram(sp, 0x100, 0x1ff, 0, 0, 1, 1, nullptr), ram);
	EXPECT_EQ(memdata->banknext, LOOKUP_BANK_FIRST + 1);
	EXPECT_EQ(sp->accessors.read_word(sp, 0x102), 0xbeef);

	// a base pointer is taken as it is
	uint16_t buffer[0x80] = { 0x1234 };
	memory_install_ram(sp, 0x400, 0x4ff, 0, 0, 1, 0, buffer);
	EXPECT_EQ(sp->accessors.read_word(sp, 0x400), 0x1234);

	// once running, RAM without memory behind it is refused
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	expect_fatal([&] { memory_install_ram(sp, 0x800, 0x8ff, 0, 0, 1, 1, nullptr); },
	             "Attempted to call memory_install_ram() after initialization time without a baseptr!");
	// Put back so that the machine is torn down in the phase it was built in.
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
}

/* ----- ports ----- */

namespace {

ADDRESS_MAP_START(port_map, 0, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0010, 0x001f) AM_READWRITE_PORT("IN0")
ADDRESS_MAP_END

ADDRESS_MAP_START(missing_port_map, 0, 16)
	AM_RANGE(0x0010, 0x001f) AM_WRITE_PORT("NOPE")
ADDRESS_MAP_END

INPUT_PORTS_START(memory_ports)
	PORT_START("IN0")
	PORT_BIT(0x00ff, 0x0034, UNKNOWN)
	PORT_BIT(0xff00, 0x1200, UNKNOWN)
INPUT_PORTS_END

} // namespace

TEST_F(memory_fixture, PortsAnswerAcrossTheirRange)
{
	set_bus(0, 16, 16, -1);
	start(port_map, false);
	// The ports are looked up by tag in memory_init, so the port list has to be set up before it.
	input_port_init(machine, INPUT_PORTS_NAME(memory_ports));
	input_port_load_config(machine, CONFIG_PASS_FINAL, nullptr);
	const input_port_config *port = machine->portlist.head;
	memory_init(machine);
	address_space *sp = space();

	for (int direction = 0; direction < 2; direction++)
	{
		const address_table &table = direction == 0 ? sp->read : sp->write;
		// The table is looked up by byte address. The map gives 0x10 to 0x1f in 16-bit words,
		// which is 0x20 to 0x3f in bytes.
		const uint8_t entry = memory_detail::lookup(table.table, 0x20);
		ASSERT_GE(entry, LOOKUP_HANDLER_FIRST);
		EXPECT_EQ(table.handlers[entry]->object, port);
		EXPECT_STREQ(table.handlers[entry]->name, "IN0");
		// the whole range (byte addresses 0x20-0x3f) is the one port
		EXPECT_EQ(memory_detail::lookup(table.table, 0x3e), entry);
	}
	// the port's value across its range, unmapped words all ones on either side
	EXPECT_EQ(sp->accessors.read_word(sp, 0x1e), 0xffff);
	for (offs_t address = 0x20; address < 0x40; address += 2)
		EXPECT_EQ(sp->accessors.read_word(sp, address), 0x1234) << address;
	// The upper byte of the port's 0x1234 on this little-endian bus.
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x21), 0x12);
	EXPECT_EQ(sp->accessors.read_word(sp, 0x40), 0xffff);
	// writes reach the port's output value, not its input bits
	sp->accessors.write_word(sp, 0x24, 0xabcd);
	EXPECT_EQ(port->state->outputvalue, 0xabcdu);
	EXPECT_EQ(sp->accessors.read_word(sp, 0x24), 0x1234);

	expect_fatal([&] { memory_install_port(sp, 0x40, 0x4f, 0, 0, "NOPE", nullptr); },
	             "Attempted to map non-existent port 'NOPE' for read in space program of device 'maincpu'\n");
	TearDown();

	SetUp();
	set_bus(0, 16, 16, -1);
	start(missing_port_map, false);
	expect_fatal([&] { memory_init(machine); },
	             "Attempted to map non-existent port 'NOPE' for write in space program of device 'maincpu'\n");
}
