// The CQ 90-028 quick-disk extension on the MO5 ("fconfig" type 4, registers
// at A7D0): status and control registers, the byte stream, the blocks the
// software writes, our stand-in ROM reading and writing a disk, and the save
// state.
#include "systest.h"
#include "thomfdrom.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/thomson.h"
#include "drux/formats/thom_dsk.h"
#include "drux/machine/thomson_cd90351.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

constexpr uint16_t STATUS = 0x2100;

uint8_t pattern(int s, int i) { return uint8_t(s * 3 + i); }

// Sector s of our quick disks holds its pattern.
std::string quick_disk()
{
	std::string d(51200, '\0');
	for (int s = 1; s <= 400; s++)
		for (int i = 0; i < 128; i++)
			d[size_t(thom_qdd_place(s) * 128 + i)] = char(pattern(s, i));
	return d;
}

bytes sector_pattern(int s)
{
	bytes b(128);
	for (int i = 0; i < 128; i++)
		b[size_t(i)] = pattern(s, i);
	return b;
}

// An MO5 monitor of ours (F000): the status block at 2100, then the program.
std::vector<uint8_t> monitor(const std::vector<std::pair<std::string, std::string>> &program)
{
	m6809_asm a(0xf000);
	thomfdrom::lines(a, { { "reset", "LDS  #$9F00" }, { "", "LDA  #$80" }, { "", "STA  $2100" },
	                      { "", "LDD  #$DEB0" }, { "", "STD  $2101" }, { "", "LDA  #$61" }, { "", "STA  $2103" } });
	thomfdrom::lines(a, program);
	a.line("idle", "BRA  idle");
	a.finish();
	std::vector<uint8_t> rom(0x1000, 0x12);
	std::copy(a.code().begin(), a.code().end(), rom.begin());
	const uint32_t reset = a.label("reset");
	rom[0xffe] = uint8_t(reset >> 8);
	rom[0xfff] = uint8_t(reset);
	return rom;
}

sys_setup mo5_setup(const std::string &disk, const std::vector<uint8_t> &mon = monitor({}))
{
	sys_setup how;
	how.roms = { { "mo5.rom", mon }, { "cq90-028.rom", thomfdrom::cq028_rom(0xa000, 0xa7d0) } };
	if (!disk.empty())
		how.media = { { "flop1", "disk.qd", disk } };
	return how;
}

// The machine reset with the quick-disk extension chosen.
void choose_quick_disk(sys_machine &m)
{
	ASSERT_TRUE(sys_set_field(m, "fconfig", 0x07, 4));
	machine_schedule_soft_reset(m);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	ASSERT_EQ(to7_controller_type, 4);
}

uint8_t reg(sys_machine &m, int offset) { return sys_peek(m, offs_t(0xa7d0 + offset)); }
void set(sys_machine &m, int offset, uint8_t data) { sys_poke(m, offs_t(0xa7d0 + offset), data); }

std::string disk_file(sys_machine &m)
{
	std::ifstream in(m.path("disk.qd"), std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bytes disk_sector(sys_machine &m, int s)
{
	const std::string f = disk_file(m);
	const size_t at = size_t(thom_qdd_place(s) * 128);
	return f.size() == 51200 ? bytes(f.begin() + ptrdiff_t(at), f.begin() + ptrdiff_t(at) + 128) : bytes();
}

TEST(ThomsonQdd, StatusAndControlRegisters)
{
	sys_machine m("mo5", mo5_setup(quick_disk()));
	// The drive's write-protect line is low for a moment after the disk goes in.
	m.run_seconds(1);
	choose_quick_disk(m);
	EXPECT_EQ(to7_floppy_bank, 7);
	EXPECT_EQ(reg(m, 0), 0x00) << "reset bits set, no interrupt source";
	set(m, 0, 0x00);
	EXPECT_EQ(reg(m, 0), 0x43);
	set(m, 0, 0x03);
	EXPECT_EQ(to7qdd.ctrl1 & 3, 0) << "the reset bits are not set again";
	EXPECT_EQ(reg(m, 0), 0x43);

	// Interrupt: enabled source active sets bit 7, then inactive clears it.
	set(m, 0, 0x20);   // receive interrupt on; status bit 0 is set by the refresh
	EXPECT_EQ(reg(m, 0) & 0x80, 0x80);
	set(m, 8, 1);
	EXPECT_EQ(reg(m, 8) & 0x40, 0) << "a disk is mounted";

	m.clear_log();
	EXPECT_EQ(reg(m, 5), 0);
	set(m, 6, 0x12);
	EXPECT_NE(m.log().find("to7_qdd_r: invalid read offset 5\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("to7_qdd_w: invalid write offset 6 (data=$12)\n"), std::string::npos) << m.log();
}

TEST(ThomsonQdd, WriteProtectedAfterReset)
{
	// Reset while the drive still shows the disk going in as write-protected.
	sys_machine m("mo5", mo5_setup(quick_disk()));
	choose_quick_disk(m);
	ASSERT_EQ(floppy_wpt_r(floppy_get_device(m, 0)), 0);
	EXPECT_EQ(reg(m, 0), 0x08);
}

TEST(ThomsonQdd, StreamFromTheIndexPulse)
{
	sys_machine m("mo5", mo5_setup(quick_disk()));
	choose_quick_disk(m);
	to7_qdd_index_pulse_cb(nullptr, floppy_get_device(m, 0), 1);
	EXPECT_EQ(reg(m, 8) & 0x80, 0x80);
	bytes stream;
	for (int i = 0; i < 64600; i++)
		stream.push_back(reg(m, 1));
	EXPECT_EQ(reg(m, 1), 0) << "past the stream";

	bytes want(100, 0x16);
	for (int s = 1; s <= 400; s++)
	{
		want.insert(want.end(), 17, 0x16);
		const bytes id = { 0xa5, uint8_t(s >> 8), uint8_t(s), uint8_t(0xa5 + (s >> 8) + (s & 0xff)) };
		want.insert(want.end(), id.begin(), id.end());
		want.insert(want.end(), 10, 0x16);
		want.push_back(0x5a);
		uint8_t sum = 0x5a;
		for (uint8_t b : sector_pattern(s))
		{
			want.push_back(b);
			sum = uint8_t(sum + b);
		}
		want.push_back(sum);
	}
	want.insert(want.end(), 100, 0x16);
	EXPECT_EQ(stream, want);
}

TEST(ThomsonQdd, WrittenBlocksFormatAndWriteSectors)
{
	sys_machine m("mo5", mo5_setup(quick_disk()));
	choose_quick_disk(m);
	set(m, 0, 0x80);   // transmit
	auto send = [&](const bytes &b) {
		for (uint8_t d : b)
			set(m, 1, d);
	};
	// A bad checksum: nothing; the block stays open and sums what follows.
	send({ 0xa5, 0x00, 0x01, 0xa7 });
	EXPECT_EQ(disk_sector(m, 1), sector_pattern(1));
	EXPECT_NE(to7qdd.start_idx, to7qdd.data_idx);
	to7_qdd_index_pulse_cb(nullptr, floppy_get_device(m, 0), 1);

	send({ 0x16, 0x16, 0xa5, 0x00, 0x01, 0xa6 });
	EXPECT_EQ(disk_sector(m, 1), bytes(128, 0xff)) << "formatted";
	EXPECT_EQ(disk_sector(m, 2), sector_pattern(2));
	send(bytes(10, 0x16));
	bytes block = { 0x5a };
	uint8_t sum = 0x5a;
	for (int i = 0; i < 128; i++)
	{
		block.push_back(uint8_t(0x80 + i));
		sum = uint8_t(sum + 0x80 + i);
	}
	block.push_back(sum);
	send(block);
	EXPECT_EQ(disk_sector(m, 1), bytes(block.begin() + 1, block.end() - 1)) << "written";

	// IDs outside 1-400 are refused by the format: the disk is unchanged.
	const std::string before = disk_file(m);
	send({ 0xa5, 0x00, 0x00, 0xa5 });
	send({ 0xa5, 0x01, 0x91, uint8_t(0xa5 + 0x01 + 0x91) });   // 401
	EXPECT_TRUE(disk_file(m) == before);
}

TEST(ThomsonQdd, OurRomReadsAndWritesTheDisk)
{
	sys_machine m("mo5", mo5_setup(quick_disk(), monitor({
		{ "", "LDB  #3" }, { "", "LDX  #$3000" }, { "", "JSR  $A000" },
		{ "", "LDB  #9" }, { "", "JSR  $A006" },
		{ "", "LDX  #$3100" }, { "fill", "STX  ,X++" }, { "", "CMPX #$3180" }, { "", "BNE  fill" },
		{ "", "LDX  #$3100" }, { "", "JSR  $A003" },
		{ "", "CLR  $2100" },
	})));
	choose_quick_disk(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	EXPECT_EQ(sys_program_bytes(m, 0x3000, 0x307f), sector_pattern(3));
	EXPECT_EQ(disk_sector(m, 9), sys_program_bytes(m, 0x3100, 0x317f));
	EXPECT_EQ(disk_sector(m, 10), sector_pattern(10));
}

TEST(ThomsonQdd, Mo5SaveStateRoundTrip)
{
	// Forever: sector 2 bumped at 3000, written, the stream read on.
	sys_machine m("mo5", mo5_setup(quick_disk(), monitor({
		{ "", "CLR  $2100" },
		{ "loop", "INC  $3000" }, { "", "LDB  #2" }, { "", "JSR  $A006" }, { "", "LDX  #$3000" },
		{ "", "JSR  $A003" }, { "", "LDB  #200" }, { "", "LDX  #$3100" }, { "", "JSR  $A000" }, { "", "BRA  loop" },
	})));
	choose_quick_disk(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	auto controller = [&]() {
		const uint8_t *p = reinterpret_cast<const uint8_t *>(&to7qdd);
		return bytes(p, p + sizeof(to7qdd));
	};
	m.run_frames(3);
	ASSERT_TRUE(save_state(m, "qdd.sta"));
	m.run_frames(100);
	const bytes first = controller();
	const std::string first_disk = disk_file(m);
	ASSERT_TRUE(load_state(m, "qdd.sta"));
	m.run_frames(100);
	EXPECT_TRUE(controller() == first) << "the controller and its stream after the load";
	EXPECT_TRUE(disk_file(m) == first_disk) << "the disk after the load";
	EXPECT_NE(first_disk, quick_disk()) << "the program wrote the disk";
	expect_state_round_trip(m, 100);
}

} // anonymous namespace
