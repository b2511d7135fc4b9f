// The CoCo and Dragon loaders: "bin" quickloads through the CPU's program
// space, "pak" snapshots into RAM with their trailers, and files that are
// cut short, too long or of a wrong shape.
#include "systest.h"
#include "testmachine.h"

#include "drux/devices/druxram.h"
#include "drux/machine/coco_snap.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuintrf.h"
#include "emu/emuopts.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

/* ----- "bin" ----- */

bytes bin_block(uint8_t type, uint16_t address, const bytes &data, int length = -1)
{
	// A length of zero or more goes into the header in place of the real size, so a block can
	// claim more than it carries: bin_block(0, 0x0400, { 7, 8 }, 0x100) declares 256 bytes and
	// holds two.
	const uint16_t n = uint16_t(length < 0 ? data.size() : size_t(length));
	// The five header bytes are the type, then length and address, each high byte first. Type 0 at
	// 0x3000 with two bytes of data starts 00 00 02 30 00.
	bytes b = { type, uint8_t(n >> 8), uint8_t(n), uint8_t(address >> 8), uint8_t(address) };
	b.insert(b.end(), data.begin(), data.end());
	return b;
}

bytes cat(std::initializer_list<bytes> parts)
{
	bytes out;
	for (const bytes &p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

// Runs the walk with a callback that notes each write in a map, so no machine is needed. The map
// keeps the last value written to an address and says nothing of the order.
std::map<uint16_t, uint8_t> walk(const bytes &file, coco_bin_result *r)
{
	std::map<uint16_t, uint8_t> written;
	*r = coco_bin_walk(file.data(), file.size(), [&](uint16_t a, uint8_t d) { written[a] = d; });
	return written;
}

TEST(CocoBin, BlocksAndTheirEnds)
{
	struct row
	{
		const char *                 what;
		bytes                        file;
		std::map<uint16_t, uint8_t>  written;
		// Set when the walk met an end block. Only then is exec compared; the other rows carry 0
		// there as a filler.
		bool                         jumped;
		uint16_t                     exec;
	};
	// A header needs five bytes, so FF 00 00 30 at the tail of a file is dropped and gives no
	// jump. Addresses are 16 bits wide: two bytes from 0xFFFF land at 0xFFFF and 0x0000.
	const row rows[] = {
		{ "data and an end block", cat({ bin_block(0, 0x3000, { 0x12, 0x34 }), bin_block(0xff, 0x3000, {}) }),
		  { { 0x3000, 0x12 }, { 0x3001, 0x34 } }, true, 0x3000 },
		{ "data blocks only", cat({ bin_block(0, 0x1000, { 1 }), bin_block(0, 0x2000, { 2 }) }),
		  { { 0x1000, 1 }, { 0x2000, 2 } }, false, 0 },
		{ "a block past the file is cut", bin_block(0, 0x0400, { 7, 8 }, 0x100), { { 0x0400, 7 }, { 0x0401, 8 } }, false, 0 },
		{ "four bytes left end it", cat({ bin_block(0, 0x0500, { 9 }), bytes{ 0xff, 0, 0, 0x30 } }), { { 0x0500, 9 } }, false, 0 },
		{ "an address wraps", bin_block(0, 0xffff, { 1, 2 }), { { 0xffff, 1 }, { 0x0000, 2 } }, false, 0 },
		{ "empty", {}, {}, false, 0 },
		{ "the end block stops the file", cat({ bin_block(1, 0x4000, {}), bin_block(0, 0x0600, { 5 }) }), {}, true, 0x4000 },
	};
	for (const row &r : rows)
	{
		coco_bin_result result;
		EXPECT_EQ(walk(r.file, &result), r.written) << r.what;
		EXPECT_EQ(result.jumped, r.jumped) << r.what;
		if (r.jumped)
		{
			EXPECT_EQ(result.exec, r.exec) << r.what;
		}
	}
}

// The check before a load: every block whole, data or the end, and nothing
// after the last data block but whole blocks; the end block ends the file.
TEST(CocoBin, CheckRefusesWhatDoesNotParse)
{
	const char *const empty = "The file is empty";
	const char *const header = "the file ends inside a block header";
	const char *const longer = "a data block is longer than the rest of the file";
	const char *const type = "a block is neither data (type 0) nor the end (type 0xFF)";
	// The check is stricter than the walk. The walk cuts a block of declared length 0x100 to the
	// two bytes present, ignores a four-byte remainder and takes type 1 as an end block; each of
	// these is refused here. A null reason means the file is accepted.
	const struct { const char *what; bytes file; const char *why; } rows[] = {
		{ "data and an end block", cat({ bin_block(0, 0x3000, { 1, 2 }), bin_block(0xff, 0x3000, {}) }), nullptr },
		{ "data blocks only", cat({ bin_block(0, 0x1000, { 1 }), bin_block(0, 0x2000, {}) }), nullptr },
		{ "an end block alone", bin_block(0xff, 0x3000, {}), nullptr },
		{ "bytes after the end block", cat({ bin_block(0xff, 0x3000, {}), bytes{ 1, 2, 3 } }), nullptr },
		{ "empty", {}, empty },
		{ "three bytes", { 0, 0, 1 }, header },
		{ "four bytes after a block", cat({ bin_block(0, 0x0500, { 9 }), bytes{ 0xff, 0, 0, 0x30 } }), header },
		{ "a block past the file", bin_block(0, 0x0400, { 7, 8 }, 0x100), longer },
		{ "a good block, then one past the file", cat({ bin_block(0, 0x0400, { 7 }), bin_block(0, 0x0500, { 8 }, 2) }), longer },
		{ "another block type", bin_block(1, 0x4000, {}), type },
		{ "another type after data", cat({ bin_block(0, 0x0400, { 7 }), bin_block(0x80, 0x4000, {}) }), type },
	};
	for (const auto &r : rows)
	{
		const char *why = coco_bin_check(r.file.data(), r.file.size());
		// Compares the texts, not the pointers, and counts two nulls as equal, so accepted and
		// refused files share this one line.
		EXPECT_STREQ(why, r.why) << r.what;
	}
}

/* ----- "pak" ----- */

bytes pak(uint16_t length, uint16_t start, const bytes &image, const bytes &trailer = {})
{
	// Unlike the "bin" header, both words are stored low byte first: length 0x20 at 0xC010 gives
	// 20 00 10 C0. The length is passed apart from the image so that a row can make the two
	// disagree.
	bytes b = { uint8_t(length), uint8_t(length >> 8), uint8_t(start), uint8_t(start >> 8) };
	b.insert(b.end(), image.begin(), image.end());
	b.insert(b.end(), trailer.begin(), trailer.end());
	return b;
}

// Each byte is its index times seed plus 3, modulo 256. Seed 7 gives 3, 10, 17 and so on, so
// neighbouring bytes differ and a copy that is off by one shows.
bytes pattern(size_t n, int seed)
{
	bytes b(n);
	for (size_t i = 0; i < n; i++)
		b[i] = uint8_t(i * seed + 3);
	return b;
}

// Stores v low byte first. The caller must leave room for both bytes: offset 0x21 of a 35-byte
// trailer is the last place that fits.
void put16(bytes &b, size_t at, uint16_t v)
{
	b[at] = uint8_t(v);
	b[at + 1] = uint8_t(v >> 8);
}

TEST(CocoPak, TrailerLengthsAndTruncation)
{
	struct row
	{
		const char *what;
		bytes       file;
		int         result;
		// The bytes meant for memory, which can be fewer than the header's length, and the size of
		// the trailer found. Rows that expect a failure leave both at 0 and they are not compared.
		uint32_t    load_count, trailer;
	};
	// Loading stops below 0xFF00. An image of 0x200 bytes at 0xFE00 therefore counts 0xFF00 -
	// 0xFE00 = 0x100, and one that starts at 0xFF00 counts none. Length 0 at address 0 stands for
	// the full 0xFF00 bytes, so 0xFEFF bytes are one too few.
	const row rows[] = {
		{ "no trailer", pak(16, 0x0600, pattern(16, 1)), 0, 16, 0 },
		{ "length 0 at 0 loads 0xFF00 bytes", pak(0, 0, pattern(0xff00, 1)), 0, 0xff00, 0 },
		{ "length 0 at 0, one byte short", pak(0, 0, pattern(0xfeff, 1)), 1, 0, 0 },
		{ "a 35-byte trailer", pak(4, 0x0600, pattern(4, 1), bytes(35)), 0, 4, 35 },
		{ "a 36-byte trailer", pak(4, 0x0600, pattern(4, 1), bytes(36)), 1, 0, 0 },
		{ "a 354-byte trailer", pak(4, 0x0600, pattern(4, 1), bytes(354)), 0, 4, 354 },
		{ "a 360-byte trailer", pak(4, 0x0600, pattern(4, 1), bytes(360)), 0, 4, 360 },
		{ "a 457-byte trailer", pak(4, 0x0600, pattern(4, 1), bytes(457)), 0, 4, 457 },
		{ "a 1-byte trailer", pak(4, 0x0600, pattern(4, 1), bytes(1)), 1, 0, 0 },
		{ "a trailer past 500 bytes", pak(4, 0x0600, pattern(4, 1), bytes(600)), 1, 0, 0 },
		{ "three bytes: no header", bytes{ 1, 0, 0 }, 1, 0, 0 },
		{ "data short of its length", pak(16, 0x0600, pattern(15, 1)), 1, 0, 0 },
		{ "an image up to 0xFF00 only", pak(0x200, 0xfe00, pattern(0x200, 1)), 0, 0x100, 0 },
		{ "an image from 0xFF00 loads nothing", pak(2, 0xff00, bytes{}), 0, 0, 0 },
	};
	for (const row &r : rows)
	{
		coco_pak_file f;
		ASSERT_EQ(coco_pak_parse(r.file.data(), r.file.size(), &f), r.result) << r.what;
		if (r.result == 0)
		{
			EXPECT_EQ(f.load_count, r.load_count) << r.what;
			EXPECT_EQ(f.trailer_size, r.trailer) << r.what;
		}
	}
}

TEST(CocoPak, TrailerFields)
{
	// the 35-byte trailer gives the PC alone, S 0x03D7 whatever the file says
	bytes t35(35, 0x55);
	put16(t35, 0x21, 0x1234);
	coco_pak_file f;
	bytes file = pak(1, 0x0600, { 0 }, t35);
	ASSERT_EQ(coco_pak_parse(file.data(), file.size(), &f), 0);
	EXPECT_EQ(f.state.pc, 0x1234);
	EXPECT_EQ(f.state.s, 0x03d7);
	EXPECT_EQ(f.state.x, 0);
	EXPECT_EQ(f.state.sam, 0x6008);
	EXPECT_EQ(f.state.pia0_pb, 0xff);
	EXPECT_EQ(f.state.pia0_cb, 0x34);
	EXPECT_EQ(f.state.pia1_pb, 0);
	EXPECT_EQ(f.state.pia1_cb, 0x3c);

	// the longer ones by their own layouts; the SAM from the video window
	struct row
	{
		// Offsets within the trailer, which differ between the sizes. The end of the video window
		// follows its start by two bytes.
		size_t   size, pc, s, cc, map, vstart, pia0_pb;
		uint16_t map_value, video_start, video_end, sam;
	};
	// The SAM value is built in three parts. The window's start divided by 0x200 goes in from bit
	// 3: 0x0E00 gives 7, hence 0x38. The window's length picks the low three bits: 0x200 gives 0,
	// 0x800 gives 2, 0xC00 gives 4 and 0x100 gives 6. The map field decides bit 15, with opposite
	// senses: 0 sets it in the 354-byte trailer, while in the 457-byte one 0xDF sets it and 0
	// clears it.
	const row rows[] = {
		{ 354, 0x21, 0x29, 0x31, 0x36, 0x3a, 0x15f, 0, 0x0400, 0x0600, 0xe000 + 0x10 + 0 },
		{ 360, 0x25, 0x2d, 0x37, 0x3c, 0x40, 0x165, 1, 0x0e00, 0x1a00, 0x6000 + 0x38 + 4 },
		{ 457, 0x21, 0x29, 0x37, 0x39, 0x3d, 0x3a, 0xdf, 0x0400, 0x0c00, 0xe000 + 0x10 + 2 },
		{ 457, 0x21, 0x29, 0x37, 0x39, 0x3d, 0x3a, 0x00, 0x0400, 0x0500, 0x6000 + 0x10 + 6 },
	};
	for (const row &r : rows)
	{
		bytes t(r.size, 0);
		put16(t, r.pc, 0xbeef);
		put16(t, r.s, 0x7f00);
		t[r.cc] = 0x50;
		// The map field is a single byte in this layout; the next offset, 0x3A, already belongs to
		// port B of PIA 0.
		if (r.size == 457)
			t[r.map] = uint8_t(r.map_value);
		else
			put16(t, r.map, r.map_value);
		put16(t, r.vstart, r.video_start);
		put16(t, r.vstart + 2, r.video_end);
		t[r.pia0_pb] = 0xa5;
		file = pak(1, 0x0600, { 0 }, t);
		ASSERT_EQ(coco_pak_parse(file.data(), file.size(), &f), 0) << r.size;
		EXPECT_EQ(f.state.pc, 0xbeef) << r.size;
		EXPECT_EQ(f.state.s, 0x7f00) << r.size;
		EXPECT_EQ(f.state.cc, 0x50) << r.size;
		EXPECT_EQ(f.state.pia0_pb, 0xa5) << r.size;
		EXPECT_EQ(f.state.sam, r.sam) << r.size;
	}
}

/* ----- on a machine ----- */

ADDRESS_MAP_START(snap_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(snap_config)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 894886)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, snap_map)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64k")
	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
MCONFIG_END

MCONFIG_START(snap3_config)
	MCONFIG_INCLUDE(snap_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128k")
MCONFIG_END

ROM_START(snap)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASE00)
ROM_END

const game_driver snap_driver = { "src/drux/drivers/testsys", "0", "cocosnap", "cocosnap", "2024", "Test",
	                              snap_config, nullptr, nullptr, rom_snap, nullptr, 0 };
// Uses the same ROM region as snap_driver; only the RAM size differs, which lets a test place the
// CPU's 64 KB away from the start of RAM.
const game_driver snap3_driver = { "src/drux/drivers/testsys", "0", "coco3snap", "coco3snap", "2024", "Test",
	                               snap3_config, nullptr, nullptr, rom_snap, nullptr, 0 };

// What the last call of record_sam was given. They outlive a test, so clear sam_seen before a load
// whose call is to be proved.
uint16_t sam_seen, sam_mask_seen;
void record_sam(running_machine *, uint16_t state, uint16_t mask)
{
	sam_seen = state;
	sam_mask_seen = mask;
}

// The core options in force while a test machine lives.
struct core_options_in_force
{
	// Owns the options it creates. A copy would free them a second time, so keep one object for
	// each machine.
	core_options_in_force() : opts(core_options_create(nullptr)) { set_core_options(opts); }
	~core_options_in_force()
	{
		// Taken out of force before they are freed, so that the options in force are never ones
		// already released.
		set_core_options(nullptr);
		options_free(opts);
	}
	options_set *opts;
};

struct snap_machine
{
	explicit snap_machine(const game_driver *drv) : tm(drv)
	{
		tm.start_steps({ "state", "timers", "roms", "memory", "scheduler", "devices" });
		tm.reset();
		ram = druxram_get_ptr(tm.device(RAM_DEFAULT_TAG));
		ramsize = druxram_get_size(tm.device(RAM_DEFAULT_TAG));
		rom = memory_region_base(tm, "maincpu");
		// The page number is XORed with the low byte of the address, so the two 16 KB halves
		// differ: offset 0x0010 holds 0x10 and offset 0x4010 holds 0x50. A copy from the wrong
		// half would show.
		for (uint32_t i = 0; i < 0x8000; i++)
			rom[i] = uint8_t(i >> 8 ^ i);
	}
	uint64_t reg(int r) { return device_get_info_int(tm.device("maincpu"), CPUINFO_REGISTER + r); }

	// Must stay declared before tm: members are built in this order and destroyed in reverse, so
	// the options are in force before the machine exists and until it is gone.
	core_options_in_force options;
	test_machine tm;
	// This pointer and rom point into memory of the machine and are not freed here.
	uint8_t *    ram;
	uint32_t     ramsize;
	uint8_t *    rom;
};

TEST(CocoPak, LoadsIntoRamWithTheRomPieces)
{
	snap_machine m(&snap_driver);
	ASSERT_EQ(m.ramsize, 0x10000u);
	sam_seen = 0;
	const bytes image = pattern(0x20, 7);
	bytes t35(35, 0);
	put16(t35, 0x21, 0x0600);
	const bytes file = pak(0x20, 0xc010, image, t35);
	// The CPU's 64 KB begin at offset 0 of RAM, the ROM for 0xC000 lies at 0x4000 in the region,
	// and record_sam receives the SAM state.
	const coco_snap_target target = { 0, 0x4000, record_sam };
	ASSERT_EQ(coco_snapshot_load_data(m.tm, file.data(), file.size(), target), 0);

	// 0x8000: the region's first 16 KB; 0xC000: the ROM of 0x4000, with the image on it
	EXPECT_EQ(std::memcmp(m.ram + 0x8000, m.rom, 0x4000), 0);
	// The image starts 0x10 bytes further on, so this byte can come only from the ROM copy. It
	// also shows that the copy is made before the image goes on top.
	EXPECT_EQ(m.ram[0xc000], m.rom[0x4000]);
	EXPECT_EQ(bytes(m.ram + 0xc010, m.ram + 0xc030), image);
	// the image reaches the region too
	EXPECT_EQ(bytes(m.rom + 0x4010, m.rom + 0x4030), image);
	EXPECT_EQ(m.reg(M6809_PC), 0x0600u);
	EXPECT_EQ(m.reg(M6809_S), 0x03d7u);
	EXPECT_EQ(sam_seen, 0x6008);
	// The mask covers bits 0 to 14 and leaves out bit 15, the map type.
	EXPECT_EQ(sam_mask_seen, 0x7fff);
	// PIA 1 port B with its directions 0xF8, control 0x3C
	EXPECT_EQ(pia6821_r(m.tm.device("pia_1"), 3), 0x3c);
	// Offsets 1 and 3 are the control registers of sides A and B. Bit 2 is set in both values, so
	// the load ends with the ports selected and not their direction registers.
	EXPECT_EQ(pia6821_r(m.tm.device("pia_0"), 1), 0x34);
}

TEST(CocoPak, AFailedLoadChangesNothing)
{
	snap_machine m(&snap_driver);
	// A known fill makes a stray write visible. The region is saved as well, because a good load
	// changes it too.
	std::memset(m.ram, 0xaa, m.ramsize);
	const bytes rom_before(m.rom, m.rom + 0x8000);
	// The second file has a whole image and fails only at its trailer, so the loader has to judge
	// the entire file before it writes a byte.
	const bytes bad[] = {
		pak(0, 0, pattern(0x8000, 1)),                         // far short of 0xFF00 bytes
		pak(0x100, 0xc000, pattern(0x100, 1), bytes(36)),      // a trailer of a wrong length
		bytes{ 0, 1 },                                         // no header
	};
	for (const bytes &file : bad)
	{
		const coco_snap_target target = { 0, 0x4000, record_sam };
		EXPECT_EQ(coco_snapshot_load_data(m.tm, file.data(), file.size(), target), 1);
		EXPECT_EQ(bytes(m.ram, m.ram + m.ramsize), bytes(m.ramsize, 0xaa));
		EXPECT_EQ(bytes(m.rom, m.rom + 0x8000), rom_before);
	}
	// a target outside RAM or the region fails too
	const bytes good = pak(1, 0x0600, { 1 });
	// The file is good, so only the target can fail. 64 KB from 0x10000 run past a RAM of 0x10000
	// bytes; in the next call, ROM from 0x4200 has just 0x3E00 bytes left in the region of 0x8000.
	EXPECT_EQ(coco_snapshot_load_data(m.tm, good.data(), good.size(), { 0x10000, 0x4000, nullptr }), 1);
	EXPECT_EQ(coco_snapshot_load_data(m.tm, good.data(), good.size(), { 0, 0x4200, nullptr }), 1);
	EXPECT_EQ(bytes(m.ram, m.ram + m.ramsize), bytes(m.ramsize, 0xaa));
}

TEST(CocoPak, Coco3TopOfRamAndTheRomInsideItsRegion)
{
	snap_machine m(&snap3_driver);
	ASSERT_EQ(m.ramsize, 0x20000u);
	std::memset(m.ram, 0, m.ramsize);
	const bytes image = pattern(0x10, 3);
	const bytes file = pak(0x10, 0xfe00, image);
	// 0x70000 modulo 128 KB: the CPU's 64 KB are the top half
	ASSERT_EQ(coco_snapshot_load_data(m.tm, file.data(), file.size(), { 0x70000 % m.ramsize, 0x4000, nullptr }), 0);
	// 0x70000 modulo 0x20000 is 0x10000, which puts CPU address 0xFE00 at 0x1FE00.
	EXPECT_EQ(bytes(m.ram + 0x1fe00, m.ram + 0x1fe10), image);
	EXPECT_EQ(std::memcmp(m.ram + 0x18000, m.rom, 0x4000), 0);
	// This range takes in the image at 0xFE00 and still matches, because the load puts the image
	// into the region as well. It ends at 0xFEFF, the last address a load fills.
	EXPECT_EQ(std::memcmp(m.ram + 0x1c000, m.rom + 0x4000, 0x3f00), 0);
	// The same address in the lower 64 KB keeps its zeros; the image has no zero byte, so a load
	// into the wrong half would be seen.
	EXPECT_EQ(bytes(m.ram + 0xfe00, m.ram + 0xfe10), bytes(0x10, 0));
}

} // namespace

/* ----- on the coco2 record ----- */

namespace {

// BASIC stand-ins: at the reset vector, 64 KB for the SAM and a loop
std::map<std::string, std::vector<uint8_t>> coco2_roms()
{
	std::vector<uint8_t> basic(0x2000, 0);
	const uint8_t code[] = { 0xb7, 0xff, 0xdd,   // A000 STA $FFDD
		                     0x20, 0xfe };       // A003 BRA *
	std::copy(std::begin(code), std::end(code), basic.begin());
	// The last two bytes of the 8 KB, at 0xBFFE, are the reset vector, high byte first: the CPU
	// starts at 0xA000 and then stays at 0xA003.
	basic[0x1ffe] = 0xa0;
	basic[0x1fff] = 0x00;
	return { { "bas12.rom", basic }, { "extbas11.rom", std::vector<uint8_t>(0x2000, 0) } };
}

// at 0x3000: LDA #$42, STA $0400, BRA *
const bytes program = { 0x86, 0x42, 0xb7, 0x04, 0x00, 0x20, 0xfe };

TEST(CocoLoaders, QuickloadRunsOnTheRecord)
{
	sys_setup how;
	how.roms = coco2_roms();
	const bytes file = cat({ bin_block(0, 0x3000, program), bin_block(0xff, 0x3000, {}) });
	how.media.push_back({ "quickload", "p.bin", std::string(file.begin(), file.end()) });
	sys_machine m("coco2", how);
	m.run_for(attotime_make(1, 0));
	EXPECT_EQ(sys_peek(m, 0x3000), 0x86) << m.log();
	EXPECT_EQ(sys_peek(m, 0x0400), 0x42);
	// The branch to itself sits at 0x3005, after a two-byte LDA and a three-byte STA. Without the
	// end block's jump the CPU would still be at 0xA003 and 0x0400 would not hold the program's
	// 0x42.
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + M6809_PC), 0x3005);
}

// Short files load as their blocks give: an end block alone jumps, and a
// data block alone is written with the program counter left.
TEST(CocoLoaders, ShortQuickloadsLoad)
{
	const struct { const char *what; bytes file; bool writes; uint16_t pc; } rows[] = {
		{ "a lone end block", bin_block(0xff, 0xa005, {}), false, 0xa005 },
		{ "a lone data block of a byte", bin_block(0, 0x3000, { 0x5a }), true, 0xa003 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.what);
		sys_setup how;
		how.roms = coco2_roms();
		// A second loop right behind the first gives the lone end block somewhere to stay. A PC of
		// 0xA005 then proves the jump, since the start-up code by itself stops at 0xA003.
		how.roms["bas12.rom"][5] = 0x20;   // A005 BRA *
		how.roms["bas12.rom"][6] = 0xfe;
		how.media.push_back({ "quickload", "p.bin", std::string(r.file.begin(), r.file.end()) });
		std::unique_ptr<sys_machine> m;
		// The pointer lets the machine outlive the macro's statement, and an exception while it
		// starts is reported as a failure of this row.
		ASSERT_NO_THROW(m.reset(new sys_machine("coco2", how)));
		m->run_for(attotime_make(1, 0));
		EXPECT_EQ(sys_peek(*m, 0x3000) == 0x5a, r.writes);
		EXPECT_EQ(device_get_info_int(m->cpu(), CPUINFO_REGISTER + M6809_PC), r.pc);
	}
}

TEST(CocoLoaders, SnapshotRunsOnTheRecord)
{
	sys_setup how;
	how.roms = coco2_roms();
	bytes t35(35, 0);
	put16(t35, 0x21, 0x3000);
	const bytes file = pak(uint16_t(program.size()), 0x3000, program, t35);
	how.media.push_back({ "snapshot", "p.pak", std::string(file.begin(), file.end()) });
	sys_machine m("coco2", how);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(sys_peek(m, 0x0400), 0x42);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + M6809_PC), 0x3005);
	// The 35-byte trailer carries no stack pointer, so this is the parser's fixed value; the
	// program never touches S.
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + M6809_S), 0x03d7);
}

} // namespace
