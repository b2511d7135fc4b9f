// The TI-990/10 hard-disk controller on a TI990/10 test system: raw and
// hunk-data images, the checks of a raw header at load, the register and
// interrupt rules, and a program of ours that stores registers, formats a
// track, writes and reads sectors through the controller's DMA.
#include "outside_tool.h"
#include "tempdir.h"
#include "testmachine.h"
#include "ti990rom.h"
#include "zipwriter.h"

#include "drux/image.h"
#include "drux/machine/ti990_hdc.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "../emu/cpu/tms9900/tms99emit.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int hdc_line = -1;
void hdc_int(running_machine *, int state) { hdc_line = state; }

void hdc_machine_reset(running_machine *machine) { ti990_hdc_reset(machine, hdc_int); }

const ti990_10_config no_callbacks = { nullptr, nullptr, nullptr, nullptr, nullptr };

ADDRESS_MAP_START(hdc_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x1ff800, 0x1ff81f) AM_READWRITE(ti990_hdc_r, ti990_hdc_w)
	AM_RANGE(0x1ffc00, 0x1fffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(hdc_config)
	MCONFIG_CPU_ADD("maincpu", ti990_10_get_info, 4000000)
	MCONFIG_DEVICE_CONFIG(no_callbacks)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, hdc_map)
	MCONFIG_MACHINE_RESET(hdc_machine_reset)
	MCONFIG_TI990_HARDDISK_ADD("harddisk1")
	MCONFIG_TI990_HARDDISK_ADD("harddisk2")
	MCONFIG_TI990_HARDDISK_ADD("harddisk3")
	MCONFIG_TI990_HARDDISK_ADD("harddisk4")
MCONFIG_END

const game_driver ti990hdc = make_test_driver("ti990hdc", hdc_config);

struct geometry
{
	uint32_t cylinders, heads, sectors, bytes;
};

void put32(std::string &s, uint32_t v)
{
	for (int shift = 24; shift >= 0; shift -= 8)
		s.push_back(char(v >> shift));
}

// A raw image: the header, then the sectors filled with fill.
std::string raw_image(const geometry &g, char fill = '\0', size_t data_bytes = size_t(-1))
{
	std::string s;
	put32(s, g.cylinders);
	put32(s, g.heads);
	put32(s, g.sectors);
	put32(s, g.bytes);
	if (data_bytes == size_t(-1))
		data_bytes = size_t(g.cylinders) * g.heads * g.sectors * g.bytes;
	s.append(data_bytes, fill);
	return s;
}

// A hunk-data image of the geometry, zero-filled.
bool write_hunk_image(const std::string &path, const geometry &g)
{
	if (chd_create(path.c_str(), uint64_t(g.cylinders) * g.heads * g.sectors * g.bytes, 4096, CHDCOMPRESSION_NONE,
	               nullptr) != CHDERR_NONE)
		return false;
	chd_file *chd = nullptr;
	if (chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd) != CHDERR_NONE)
		return false;
	char text[128];
	std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, g.cylinders, g.heads, g.sectors, g.bytes);
	const bool good =
		chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0) == CHDERR_NONE;
	chd_close(chd);
	return good;
}

enum : offs_t { W0 = 0, W1, W2, W3, W4, W5, W6, W7 };

class Ti990Hdc : public ::testing::Test
{
protected:
	Ti990Hdc() : machine(&ti990hdc) {}
	void SetUp() override
	{
		machine.capture_log().start_steps({ "state", "timers", "memory", "scheduler", "devices" });
		image_init(machine);
		ti990_hdc_init(machine);
		space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
		hdc_line = -1;
		machine.reset();
	}
	void TearDown() override { image_unload_all(machine); }
	int mount(int unit, const std::string &contents, const char *name = "disk.raw")
	{
		dir.write(name, contents);
		return image_load_existing(drive(unit), (dir / name).c_str());
	}
	running_device *drive(int unit) { return machine.device(("harddisk" + std::to_string(unit + 1)).c_str()); }
	void w(offs_t reg, uint16_t v) { ti990_hdc_w(space, reg, v, 0xffff); }
	uint16_t r(offs_t reg) { return ti990_hdc_r(space, reg, 0xffff); }
	// One command on drive 0 with the DMA address a, from the registers.
	void command(uint16_t w1, uint16_t w2, uint16_t w3, uint16_t w4, uint32_t a, uint16_t select = 0x0800)
	{
		w(W1, w1);
		w(W2, w2);
		w(W3, w3);
		w(W4, w4);
		w(W5, uint16_t(a));
		w(W6, uint16_t(select | (a >> 16)));
		w(W7, 0);
	}
	uint16_t peekw(uint32_t a) { return memory_read_word_16be(space, a); }
	void pokew(uint32_t a, uint16_t v) { memory_write_word_16be(space, a, v); }
	void fill(uint32_t a, int words, uint16_t v)
	{
		for (int i = 0; i < words; i++)
			pokew(a + 2 * uint32_t(i), v);
	}

	temp_dir       dir;
	test_machine   machine;
	address_space *space = nullptr;
};

// Raw headers: the geometry must be whole, within what the registers
// address, no larger than 4 GiB and inside the file.
TEST_F(Ti990Hdc, RawHeadersAreCheckedAtLoad)
{
	struct row
	{
		const char *what;
		geometry    g;
		size_t      data;   // bytes after the header; -1: the whole geometry
		bool        loads;
	};
	const row rows[] = {
		{ "good", { 4, 2, 8, 256 }, size_t(-1), true },
		{ "1024 bytes per sector", { 4, 2, 8, 1024 }, size_t(-1), false },
		{ "no cylinders", { 0, 2, 8, 256 }, 0, false },
		{ "no heads", { 4, 0, 8, 256 }, 0, false },
		{ "no sectors", { 4, 2, 0, 256 }, 0, false },
		{ "no bytes per sector", { 4, 2, 8, 0 }, 0, false },
		{ "65 heads", { 1, 65, 1, 256 }, size_t(-1), false },
		{ "257 sectors", { 1, 1, 257, 256 }, size_t(-1), false },
		{ "65537 cylinders", { 65537, 1, 1, 2 }, size_t(-1), false },
		{ "past 32 bits", { 0xffff, 64, 256, 512 }, 4096, false },
		{ "wraps to a small product", { 0x8000, 32, 256, 512 }, 4096, false },
		{ "past the file", { 4, 2, 8, 256 }, 4 * 2 * 8 * 256 - 1, false },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		machine.clear_log();
		const int result = mount(0, raw_image(c.g, 0, c.data));
		if (c.loads)
		{
			EXPECT_EQ(result, 0);
			EXPECT_EQ(r(W0) & 0x0080, 0x0080) << "attention for drive 0";
			image_unload(drive(0));
			EXPECT_EQ(r(W0) & 0x0080, 0);
		}
		else
		{
			EXPECT_NE(result, 0);
			EXPECT_FALSE(image_is_mounted(drive(0)));
			EXPECT_NE(machine.log_text().find("raw image refused"), std::string::npos) << machine.log_text();
			EXPECT_EQ(r(W0) & 0x0080, 0);
		}
	}
	// a header cut short
	EXPECT_NE(mount(0, std::string(12, '\0')), 0);
	EXPECT_NE(machine.log_text().find("header too short"), std::string::npos);
	// a hunk-data image of 1024-byte sectors
	ASSERT_TRUE(write_hunk_image(dir / "big.chd", { 4, 2, 8, 1024 }));
	EXPECT_NE(image_load_existing(drive(0), (dir / "big.chd").c_str()), 0);
	EXPECT_FALSE(image_is_mounted(drive(0)));
	EXPECT_EQ(r(W0) & 0x0080, 0);
	ASSERT_TRUE(write_hunk_image(dir / "good.chd", { 4, 2, 8, 512 }));
	EXPECT_EQ(image_load_existing(drive(0), (dir / "good.chd").c_str()), 0);
	EXPECT_EQ(r(W0) & 0x0080, 0x0080);
}

TEST_F(Ti990Hdc, CommandsStartOnlyFromIdleWithBit15Clear)
{
	ASSERT_EQ(mount(0, raw_image({ 4, 2, 8, 256 })), 0);
	fill(0x2000, 3, 0x5555);
	w(W1, 0x0000);   // store registers
	w(W4, 6);
	w(W5, 0x2000);
	w(W6, 0x0800);
	w(W7, 0x8000);
	EXPECT_EQ(peekw(0x2000), 0x5555) << "bit 15 set starts nothing";
	EXPECT_EQ(machine.log_text().find("store registers"), std::string::npos);
	w(W7, 0x0000);
	EXPECT_EQ(r(W7), 0xc000);
	EXPECT_EQ(peekw(0x2000), 8 * 256 / 2);
	EXPECT_EQ(peekw(0x2002), 8 << 8);
	EXPECT_EQ(peekw(0x2004), (2 << 11) | 4);
	// a second one runs too: the command left the controller idle
	fill(0x2000, 3, 0x5555);
	w(W4, 2);
	w(W7, 0x0000);
	EXPECT_EQ(peekw(0x2000), 8 * 256 / 2);
	EXPECT_EQ(peekw(0x2002), 0x5555) << "w4 = 2: one word";
	// bit 11 is not writable
	w(W7, 0x8800);
	EXPECT_EQ(r(W7) & 0x0800, 0);
}

TEST_F(Ti990Hdc, ErrorsOfTheCommonChecks)
{
	struct row
	{
		const char *what;
		uint16_t    w1, w2, w3, select;
		uint16_t    w0_bits, w7;
	};
	ASSERT_EQ(mount(0, raw_image({ 4, 2, 8, 256 })), 0);
	// not restored since loading
	command(0x0200, 0, 0, 256, 0x2000);
	EXPECT_EQ(r(W0) & 0xff00, 0x1100);
	EXPECT_EQ(r(W7), 0xa001);
	command(0x0700, 0, 0, 0, 0);   // restore
	EXPECT_EQ(r(W7), 0xc000);
	const row rows[] = {
		{ "no drive", 0x0200, 0, 0, 0x0000, 0x0000, 0xa100 },
		{ "drive 1 not ready", 0x0200, 0, 0, 0x0400, 0xc000, 0xa001 },
		{ "cylinder 4", 0x0200, 0, 4, 0x0800, 0x0400, 0xa001 },
		{ "head 2", 0x0202, 0, 0, 0x0800, 0x0800, 0xa001 },
		{ "sector 8", 0x0200, 8, 0, 0x0800, 0x0000, 0xa004 },
		{ "unformatted write", 0x0500, 0, 0, 0x0800, 0x0000, 0xa100 },
		{ "seek", 0x0600, 0, 0, 0x0800, 0x0000, 0xc000 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		command(c.w1, c.w2, c.w3, 256, 0x2000, c.select);
		EXPECT_EQ(r(W0) & 0xff00, c.w0_bits);
		EXPECT_EQ(r(W7), c.w7);
	}
	// a read-only image refuses writes
	image_unload(drive(0));
	ASSERT_TRUE(write_zip_of_texts(dir / "ro.zip", { { "ro.raw", raw_image({ 4, 2, 8, 256 }) } }));
	ASSERT_EQ(image_load_existing(drive(0), (dir / "ro.zip").c_str()), 0);
	ASSERT_FALSE(image_is_writable(drive(0)));
	command(0x0700, 0, 0, 0, 0);
	command(0x0300, 0, 0, 256, 0x2000);
	EXPECT_EQ(r(W0) & 0xff00, 0x2000);
	EXPECT_EQ(r(W7), 0xa001);
}

TEST_F(Ti990Hdc, TransfersAndTheirLimits)
{
	std::string image = raw_image({ 2, 1, 2, 256 });
	for (size_t i = 16; i < image.size(); i++)
		image[i] = char(i - 16);   // byte i of the disk is i mod 256
	image[16 + 3 * 256] = char(0xee);
	ASSERT_EQ(mount(0, image), 0);
	command(0x0700, 0, 0, 0, 0);

	// w4 = 1 moves nothing and completes
	fill(0x2000, 4, 0x5555);
	command(0x0200, 0, 0, 1, 0x2000);
	EXPECT_EQ(r(W7), 0xc000);
	EXPECT_EQ(peekw(0x2000), 0x5555);

	// a short read: 6 bytes of sector 1 as big-endian words
	command(0x0200, 1, 0, 6, 0x2000);
	EXPECT_EQ(r(W7), 0xc000);
	EXPECT_EQ(peekw(0x2000), 0x0001);
	EXPECT_EQ(peekw(0x2004), 0x0405);
	EXPECT_EQ(peekw(0x2006), 0x5555);

	// from cylinder 1, sector 1 (the last) for three sectors: one fits, then
	// the cylinder runs out
	fill(0x3000, 300, 0x5555);
	command(0x0200, 1, 1, 3 * 256, 0x3000);
	EXPECT_EQ(r(W0) & 0xff00, 0x0400);
	EXPECT_EQ(r(W7), 0xa001);
	EXPECT_EQ(peekw(0x3000), 0xee01);
	EXPECT_EQ(peekw(0x30fe), 0xfeff);
	EXPECT_EQ(peekw(0x3100), 0x5555) << "nothing after the last sector";
	// exactly to the end of the disk completes
	command(0x0200, 1, 1, 256, 0x3000);
	EXPECT_EQ(r(W7), 0xc000);

	// bit 11: read without moving data
	fill(0x2000, 4, 0x5555);
	command(0x0a00, 0, 0, 8, 0x2000);
	EXPECT_EQ(r(W7), 0xc000);
	EXPECT_EQ(peekw(0x2000), 0x5555);

	// a short write pads its sector with zeros
	pokew(0x2000, 0xabcd);
	command(0x0300, 0, 0, 2, 0x2000);
	EXPECT_EQ(r(W7), 0xc000);
	image_unload(drive(0));
	const std::string after = dir.read("disk.raw");
	EXPECT_EQ(uint8_t(after[16]), 0xab);
	EXPECT_EQ(uint8_t(after[17]), 0xcd);
	EXPECT_EQ(after.substr(18, 254), std::string(254, '\0'));
	EXPECT_EQ(uint8_t(after[16 + 256]), 0x00) << "sector 1 untouched";
	EXPECT_EQ(uint8_t(after[16 + 257]), 0x01);
}

TEST_F(Ti990Hdc, AttentionInterrupt)
{
	w(W0, 0x0008);
	EXPECT_EQ(hdc_line, 0);
	ASSERT_EQ(mount(0, raw_image({ 4, 2, 8, 256 })), 0);
	EXPECT_EQ(r(W0), 0x0088);
	EXPECT_EQ(hdc_line, 1);
	// completion interrupt: w7 bit 12 with a completed command
	w(W0, 0);
	EXPECT_EQ(hdc_line, 0);
	command(0x0700, 0, 0, 0, 0);
	EXPECT_EQ(hdc_line, 0) << "no bit 12";
	w(W7, 0x9000);
	EXPECT_EQ(hdc_line, 0);
	command(0x0600, 0, 0, 0, 0);
	w(W7, 0xd000);
	EXPECT_EQ(hdc_line, 1);
	// a reset clears the attention flags and the line
	machine.reset();
	EXPECT_EQ(r(W0), 0);
	EXPECT_EQ(r(W7), 0x8000);
	EXPECT_EQ(hdc_line, 0);
}

// Our disk program, a boot ROM for the ti990_10 record: on drive 0 it
// restores, stores the registers at 2000h, formats cylinder 1 head 1,
// writes two sectors of a pattern at cylinder 1 head 0 sector 1, reads
// them back to 4000h and a formatted sector to 5000h, checking each
// command's w7, then compares; the status protocol's block at 1000h says
// 0 (passed) or the step that failed.
tms99emit::emitter disk_boot_rom(uint16_t bps)
{
	using namespace tms99emit;
	emitter e(0xfc00);
	e.label("boot");
	int step = 0, labels = 0;
	// on to fail unless the last comparison was equal
	const auto fail_unless_equal = [&] {
		const std::string next = "eq" + std::to_string(++labels);
		e("jeq", next.c_str());
		e("b", SYM("fail"));
		e.label(next);
	};
	const auto cmd = [&](uint16_t w1, uint16_t w2, uint16_t w3, uint16_t w4, uint16_t w5) {
		const uint16_t v[6] = { w1, w2, w3, w4, w5, 0x0800 };
		for (int i = 0; i < 6; i++)
		{
			e("li", 1, v[i]);
			e("mov", R(1), SYM(uint16_t(0xf802 + 2 * i)));
		}
		e("clr", SYM(0xf80e));
		e("li", 6, ++step);
		e("mov", SYM(0xf80e), R(1));
		e("ci", 1, 0xc000);
		fail_unless_equal();
	};
	// the pattern to write, at 3000h
	e("li", 2, 0x3000);
	e("li", 3, int(bps));
	e("li", 4, 0x0107);
	e.label("fill");
	e("mov", R(4), INC(2));
	e("ai", 4, 0x0101);
	e("dec", R(3));
	e("jne", "fill");
	cmd(0x0700, 0, 0, 0, 0);                          // restore
	cmd(0x0000, 0, 0, 6, 0x2000);                     // store registers
	e("li", 6, ++step);
	e("c", SYM(0x2004), SYM("geometry"));
	fail_unless_equal();
	cmd(0x0101, 0, 1, 0, 0);                          // format cylinder 1 head 1
	cmd(0x0300, 1, 1, uint16_t(2 * bps), 0x3000);     // write two sectors
	cmd(0x0200, 1, 1, uint16_t(2 * bps), 0x4000);     // read them back
	cmd(0x0201, 0, 1, bps, 0x5000);                   // a formatted sector
	e("li", 6, ++step);
	e("li", 2, 0x3000);
	e("li", 3, 0x4000);
	e("li", 5, int(bps));
	e.label("compare");
	e("c", INC(2), INC(3));
	fail_unless_equal();
	e("dec", R(5));
	e("jne", "compare");
	e("li", 6, ++step);
	e("li", 2, 0x5000);
	e("li", 5, int(bps / 2));
	e.label("zeros");
	e("mov", INC(2), R(1));
	fail_unless_equal();
	e("dec", R(5));
	e("jne", "zeros");
	e("clr", R(6));
	e.label("fail");
	e("mov", R(6), R(7));   // the step as text: "step N"
	e("ai", 7, 0x2030);
	e("mov", R(7), SYM(0x1008));
	e("clr", SYM(0x100a));
	e("li", 1, 0x7374);
	e("mov", R(1), SYM(0x1004));
	e("li", 1, 0x6570);
	e("mov", R(1), SYM(0x1006));
	e("swpb", R(6));
	e("ori", 6, 0x00de);
	e("mov", R(6), SYM(0x1000));
	e("li", 1, 0xb061);
	e("mov", R(1), SYM(0x1002));
	e.label("stop");
	e("jmp", "stop");
	e.label("geometry");
	e.word(uint16_t((2 << 11) | 4));
	e.org(0xfffc);   // LOAD vector
	e.word(0x0100);
	e.word("boot");
	return e;
}

TEST_F(Ti990Hdc, ProgramFormatsWritesAndReadsRawAndHunkImages)
{
	constexpr uint16_t bps = 256;
	const geometry g = { 4, 2, 8, bps };
	for (bool hunk : { false, true })
	{
		SCOPED_TRACE(hunk ? "hunk-data image" : "raw image");
		if (hunk)
		{
			const std::string path = dir / "disk.chd";
			ASSERT_TRUE(write_hunk_image(path, g));
			ASSERT_EQ(image_load_existing(drive(0), path.c_str()), 0) << image_error(drive(0));
		}
		else
			ASSERT_EQ(mount(0, raw_image(g, char(0xaa))), 0);
		// the boot ROM's code in RAM where the ROM would be, entered by reset
		tms99emit::emitter program = disk_boot_rom(bps);
		const std::vector<uint8_t> code = program.bytes();
		for (size_t i = 0; i < code.size(); i++)
			memory_write_byte_16be(space, offs_t(0x1ffc00 + i), code[i]);
		pokew(0x0000, 0x0100);
		pokew(0x0002, 0xfc00);
		fill(0x4000, bps, 0x5555);
		fill(0x5000, bps / 2, 0x5555);
		machine.reset();
		machine.run_until(attotime_add(machine.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 100)));

		EXPECT_EQ(peekw(0x1000), 0x00de) << "status: step " << (peekw(0x1000) >> 8);
		EXPECT_EQ(peekw(0x2000), 8 * bps / 2);
		EXPECT_EQ(peekw(0x2002), 0x0800);
		EXPECT_EQ(peekw(0x2004), (2 << 11) | 4);
		int wrong = 0;
		for (int i = 0; i < bps; i++)
			wrong += peekw(0x4000 + 2 * uint32_t(i)) != uint16_t(0x0107 + i * 0x0101);
		EXPECT_EQ(wrong, 0) << "sectors read back";
		int nonzero = 0;
		for (int i = 0; i < bps / 2; i++)
			nonzero += peekw(0x5000 + 2 * uint32_t(i)) != 0;
		EXPECT_EQ(nonzero, 0) << "the formatted track reads zeros";
		image_unload(drive(0));

		if (!hunk)
		{
			const std::string after = dir.read("disk.raw");
			const size_t track = 16 + size_t(8 * (2 * 1 + 1)) * bps, written = 16 + size_t(8 * 2 + 1) * bps;
			EXPECT_EQ(after.substr(track, 8 * bps), std::string(8 * bps, '\0'));
			EXPECT_EQ(uint8_t(after[track - 1]), 0xaa);
			EXPECT_EQ(uint8_t(after[written]), 0x01);
			EXPECT_EQ(uint8_t(after[written + 1]), 0x07);
			EXPECT_EQ(uint8_t(after[written + 2 * bps]), 0xaa) << "two sectors only";
		}
	}
}

#ifdef SYSRUN_PATH
// The next machine's disks load before it starts: the load and a refused
// load's unload raise no interrupt of the machine before, which is gone.
TEST(Ti990HdcMachines, ALaterMachinesStartUpLoadsReachNothingOfTheOneBefore)
{
	temp_dir dir;
	dir.write("disk.raw", raw_image({ 2, 2, 4, 256 }));
	dir.write("bad.raw", raw_image({ 2, 2, 4, 256 }, '\0', 100));
	{
		test_machine before(&ti990hdc);
		before.start_steps({ "state", "timers", "memory", "scheduler", "devices" });
		image_init(before);
		ti990_hdc_init(before);
		before.reset();
	}
	hdc_line = -1;
	test_machine next(&ti990hdc);
	next.start_steps({ "state", "timers", "memory", "scheduler", "devices" });
	image_init(next);
	EXPECT_EQ(image_load_existing(next.device("harddisk1"), (dir / "disk.raw").c_str()), 0);
	EXPECT_NE(image_load_existing(next.device("harddisk2"), (dir / "bad.raw").c_str()), 0);
	image_unload(next.device("harddisk1"));
	EXPECT_EQ(hdc_line, -1) << "the callback of the machine before was called";
	ti990_hdc_init(next);
	next.reset();
	EXPECT_EQ(hdc_line, 0);
	image_unload_all(next);
}

TEST(Ti990HdcSystem, OurProgramOnTheTi990_10ThroughSysrun)
{
	constexpr uint16_t bps = 256;
	const geometry g = { 4, 2, 8, bps };
	tms99emit::emitter program = disk_boot_rom(bps);
	temp_dir dir;
	for (const auto &rom : ti990rom::ti990_10_roms(program))
		ASSERT_TRUE(dir.write("ti990_10/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(dir.write("disk.raw", raw_image(g)));
	ASSERT_TRUE(write_hunk_image(dir / "disk.chd", g));
	for (const char *disk : { "disk.raw", "disk.chd" })
	{
		SCOPED_TRACE(disk);
		int status = 0;
		const std::string out = outside_tool_output(
			"cd '" + dir.path() + "' && '" SYSRUN_PATH "' ti990_10 -rompath . -hard1 " + disk + " -status 1000 2>&1",
			&status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	}
	const std::string after = dir.read("disk.raw");
	EXPECT_EQ(uint8_t(after[16 + size_t(8 * 2 + 1) * bps + 1]), 0x07) << "the raw image holds the sectors written";
}
#endif

} // namespace
