// The Indy and Indigo2: PROMs of ours (sgirom.h, ip22prog.h) draw through
// the REX3 and read a sector of a disk (ID 1) and a CD (ID 4) through the
// WD33C93's descriptor chain, on the command line against a computed
// picture and under sysrun; the board's registers (RAM inversion, RTC,
// SCSI DMA, PBUS6, PBUS DMA), bad media and the NVRAM file by tables.
#include "systest.h"
#include "sgirom.h"
#include "cdimage.h"
#include "newportprog.h"
#include "pchdimage.h"
#include "outside_tool.h"
#include "tempdir.h"
#include "../machine/scsidisk.h"

#include "drux/drivers/ip22.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/sgi.h"
#include "emu/cpuintrf.h"
#include "emu/machine/generic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char *const kIdle = "1:\tb 1b\n\tnop\n";

uint32_t rd32(sys_machine &m, uint32_t a) { return memory_read_dword_32be(m.program(), a); }
void wr32(sys_machine &m, uint32_t a, uint32_t d, uint32_t mask = 0xffffffff)
{
	memory_write_dword_masked_32be(m.program(), a, d, mask);
}
ip22_state *board(sys_machine &m) { return static_cast<ip22_state *>(m->driver_data); }

sys_setup ip22_setup(const std::string &body, const char *system = "ip225015")
{
	sys_setup how;
	how.roms = sgi_ip22_prom(system, body);
	return how;
}

// A CD image of 6 data blocks, each byte a pattern of its block.
uint8_t cd_pattern(uint32_t lba, int i) { return uint8_t(lba * 7 + i * 5 + 1); }
std::string cd_image(temp_dir &dir)
{
	EXPECT_TRUE(write_cd_image(dir / "cd.chd", { { "MODE1", 6, false } }, [](uint32_t lba, uint8_t *frame) {
		for (int i = 0; i < 2048; i++)
			frame[i] = cd_pattern(lba, i);
	}));
	return dir.read("cd.chd");
}

// The PROM of the picture and the two sectors: the drawing, disk block 5
// to 0x08010000, CD block 3 to 0x08020000, then the status block.
const std::string kDrawAndRead = std::string(newport_drawing_source) + R"(
	scsi_read 1, 5, 1, 512, 0x08001000, 0x08010000, 0xa8000200
	scsi_read 4, 3, 1, 2048, 0x08001000, 0x08020000, 0xa8000208
	lw    $14, 0x80($13)
	put   0xa8000210, $14           # interrupt register 80h afterwards
	pass
2:	b     2b
	nop
)";

// Every record: its configuration, ROM set and the memory controller's
// System ID as our PROM reads it.
TEST(Ip22Records, ConfigurationsRomSetsAndSystemId)
{
	const struct { const char *system, *description, *cpu; uint32_t clock, sysid; } records[] = {
		{ "ip225015", "Indy (R5000, 150MHz)", "R5000", 150000000, 0 },
		{ "ip224613", "Indy (R4600, 133MHz)", "R4600", 133333333, 0 },
		{ "ip244415", "Indigo2 (R4400, 150MHz)", "R4600", 150000000, 0x11 },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.system);
		sys_expect_record(r.system, "0", 0x8, { r.description, "Silicon Graphics, Inc", r.cpu,
		                                        std::to_string(r.clock), std::string(r.system) + ".bin" });
		const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name(r.system));
		ASSERT_EQ(files.size(), 1u);
		EXPECT_EQ(files[0].region, "user1");
		EXPECT_EQ(files[0].name, std::string(r.system) + ".bin");
		EXPECT_EQ(files[0].length, 0x80000u);

		sys_machine m(r.system, ip22_setup(R"(
	li    $8, 0xbfa0001c
	lw    $14, 0($8)
	put   0xa8000200, $14
	pass
1:	b     1b
	nop
)", r.system));
		ASSERT_TRUE(sys_run_to_status(m, kIp22Status, 1));
		EXPECT_EQ(rd32(m, kIp22Results), r.sysid);
	}
}

// Our PROM draws and reads the disk and the CD through the descriptor
// chain: the blocks land in RAM, each command ends with status 16h and
// GOOD, and reading the SCSI status takes back the interrupt bit.
TEST(Ip22Prom, DrawsAndReadsDiskAndCdThroughTheDescriptorChain)
{
	temp_dir dir;
	make_scsidisk(dir / "disk.chd");
	sys_setup how = ip22_setup(kDrawAndRead);
	how.media = { { "harddisk", "disk.chd", dir.read("disk.chd") }, { "cdrom", "cd.chd", cd_image(dir) } };
	sys_machine m("ip225015", how);
	ASSERT_TRUE(sys_run_to_status(m, kIp22Status, 2));
	const uint32_t want[] = { 0x16, 0x00, 0x16, 0x00, 0x00 };
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(rd32(m, kIp22Results + 4 * uint32_t(i)), want[i]) << "result word " << i;
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(memory_read_byte_32be(m.program(), 0x08010000 + uint32_t(i)), scsidisk_pattern(5, i)) << i;
	for (int i = 0; i < 2048; i++)
		ASSERT_EQ(memory_read_byte_32be(m.program(), 0x08020000 + uint32_t(i)), cd_pattern(3, i)) << i;
	EXPECT_EQ(board(m)->scsi0_dma_ctrl, 0u) << "the DMA enable bit is taken back";
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(1280, 1024, newport_drawing_pixel)), "");
}

// The same PROM from the command line: the final snapshot is the computed
// picture, and sysrun passes on the status byte.
TEST(Ip22Prom, FinalPictureAndSysrun)
{
	temp_dir dir;
	const auto prom = sgi_ip22_prom("ip225015", kDrawAndRead);
	ASSERT_FALSE(prom.empty());
	sys_write_rom_set(dir, "ip225015", prom);
	make_scsidisk(dir / "disk.chd");
	ASSERT_TRUE(dir.write("cd.chd", cd_image(dir)));
	const std::string media = "-rompath . -harddisk disk.chd -cdrom cd.chd";
	int status = 0;
	const std::string out = sys_drux(dir.path(), "ip225015 " + media + " -video none -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/ip225015/final.png"),
	                                 sys_computed_picture(1280, 1024, newport_drawing_pixel)),
	          "");
	EXPECT_NE(out.find("node: 08010000 80000200 00000000 (len = 200)"), std::string::npos) << out;
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ip225015 " + media + " -status 8000100"));
}

// Memory Configuration Register 1 bit 12 or 28 inverts a written word,
// Register 0 bit 14 or 30 inverts it again; both views of RAM and bank1
// are one memory.
TEST(Ip22Ram, MemoryConfigurationInvertsWrites)
{
	sys_machine m("ip225015", ip22_setup(kIdle));
	const struct { uint32_t cfg0, cfg1; bool inverted; } cases[] = {
		{ 0, 0, false }, { 0, 0x1000, true }, { 0, 0x10000000, true }, { 0x4000, 0, true },
		{ 0x40000000, 0, true }, { 0x4000, 0x1000, false }, { 0, 0x0800, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.cfg0) + " " + std::to_string(c.cfg1));
		wr32(m, 0x1fa000c0, c.cfg0);
		wr32(m, 0x1fa000c8, c.cfg1);
		wr32(m, 0x08000010, 0x12345678);
		EXPECT_EQ(rd32(m, 0x08000010), c.inverted ? ~0x12345678u : 0x12345678u);
		wr32(m, 0x08000010, 0);
		wr32(m, 0x20000010, 0x0000ab00, 0x0000ff00);   // one byte through the other view
		EXPECT_EQ(rd32(m, 0x08000010), c.inverted ? 0xffff54ffu : 0x0000ab00u) << "the byte merged under the mask";
	}
	wr32(m, 0x1fa000c0, 0);
	wr32(m, 0x1fa000c8, 0);
	wr32(m, 0x08000020, 0xcafef00d);
	EXPECT_EQ(rd32(m, 0x00000020), 0xcafef00du) << "bank1";
	EXPECT_EQ(rd32(m, 0x20000020), 0xcafef00du);
}

/* ----- the RTC ----- */

uint8_t rtc(sys_machine &m, uint32_t reg) { return uint8_t(rd32(m, 0x1fbe0000 + reg * 4)); }
void rtc(sys_machine &m, uint32_t reg, uint8_t v) { wr32(m, 0x1fbe0000 + reg * 4, v); }

TEST(Ip22Rtc, ClockTicksOneSecondAFrameInBinaryAndBcd)
{
	const struct { bool bcd; uint8_t day, h, m, s; int frames; uint8_t want_day, want_h, want_m, want_s; } cases[] = {
		{ false, 1, 0, 0, 58, 120, 1, 0, 2, 58 },
		{ false, 1, 23, 59, 59, 1, 2, 0, 0, 0 },
		{ true, 1, 0x00, 0x09, 0x59, 1, 1, 0x00, 0x10, 0x00 },
		{ true, 1, 0x12, 0x59, 0x59, 1, 1, 0x13, 0x00, 0x00 },
		{ true, 9, 0x23, 0x59, 0x59, 1, 10, 0x00, 0x00, 0x00 },   // the day is not corrected
		{ true, 1, 0x00, 0x00, 0x08, 3, 1, 0x00, 0x00, 0x11 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.frames) + (c.bcd ? " BCD" : " binary"));
		sys_machine m("ip225015", ip22_setup(kIdle));
		EXPECT_EQ(rtc(m, 11), 0x08) << "Register B after reset";
		EXPECT_EQ(rtc(m, 13), 0x80) << "Register D after reset";
		rtc(m, 11, c.bcd ? 0x0c : 0x08);
		rtc(m, 7, c.day);
		rtc(m, 4, c.h);
		rtc(m, 2, c.m);
		rtc(m, 0, c.s);
		rtc(m, 8, 12);
		m.run_frames(c.frames);
		EXPECT_EQ(rtc(m, 0), c.want_s);
		EXPECT_EQ(rtc(m, 2), c.want_m);
		EXPECT_EQ(rtc(m, 4), c.want_h);
		EXPECT_EQ(rtc(m, 7), c.want_day);
		EXPECT_EQ(rtc(m, 1), c.want_s) << "the alarms follow";
		EXPECT_EQ(rtc(m, 3), c.want_m);
		EXPECT_EQ(rtc(m, 5), c.want_h);
		EXPECT_EQ(rtc(m, 8), 12) << "the month stays";
	}
}

TEST(Ip22Rtc, RegistersExtendedBankAndRam)
{
	sys_machine m("ip225015", ip22_setup(kIdle));
	rtc(m, 10, 0x90);
	EXPECT_EQ(rtc(m, 10), 0x10);
	const uint8_t before = rtc(m, 0x5e);
	for (int i = 0; i < 5; i++)
		rtc(m, 0x48, uint8_t(0x19 + i));
	EXPECT_EQ(rtc(m, 0x5e), uint8_t(before + 5)) << "the write counter";
	EXPECT_EQ(rtc(m, 0x48), 0x1d) << "the century";
	rtc(m, 0x47, 0x5a);
	EXPECT_EQ(rtc(m, 0x47), 0x5a) << "the CRC byte";

	m.clear_log();
	rtc(m, 0x41, 0x77);
	EXPECT_EQ(rtc(m, 0x41), 0);
	EXPECT_NE(m.log().find("Invalid write to RTC serial number byte 0: 77\n"), std::string::npos) << m.log();
	EXPECT_EQ(rtc(m, 0x4c), 0);
	EXPECT_NE(m.log().find("Unknown RTC Ext. Reg. Read: 4c\n"), std::string::npos) << m.log();

	// extended RAM through the address registers; past 512 nothing is reached
	const struct { uint8_t msb, lsb, data, read; bool in_range; } ram[] = {
		{ 0x00, 0x00, 0x11, 0x11, true }, { 0x01, 0xff, 0x22, 0x22, true }, { 0x02, 0x00, 0x33, 0x00, false },
		{ 0xff, 0xff, 0x44, 0x00, false },
	};
	for (const auto &r : ram)
	{
		m.clear_log();
		rtc(m, 0x51, r.msb);
		rtc(m, 0x50, r.lsb);
		rtc(m, 0x53, r.data);
		EXPECT_EQ(rtc(m, 0x53), r.read) << int(r.msb) << ":" << int(r.lsb);
		EXPECT_EQ(m.log().find("out of range") != std::string::npos, !r.in_range) << m.log();
	}
	EXPECT_EQ(board(m)->rtc.ext_ram[0x1ff], 0x22);

	// with bit 4 clear, 48h is user RAM byte 8, the same byte as register 136
	rtc(m, 10, 0x00);
	rtc(m, 0x48, 0xab);
	EXPECT_EQ(rtc(m, 136), 0xab);
	rtc(m, 319, 0xcd);
	EXPECT_EQ(board(m)->rtc.user_ram[191], 0xcd);
	// C and D keep their values
	rtc(m, 12, 0xff);
	rtc(m, 13, 0x00);
	EXPECT_EQ(rtc(m, 12), 0x00);
	EXPECT_EQ(rtc(m, 13), 0x80);
}

// The NVRAM file: the user RAM then the extended RAM, round-tripped; a
// short or long file loads what fits.
TEST(Ip22Nvram, FileRoundTripsAndOddLengthsLoadWhatFits)
{
	std::string saved;
	{
		sys_machine m("ip225015", ip22_setup(kIdle));
		for (int i = 0; i < 512; i++)
		{
			board(m)->rtc.user_ram[i] = uint8_t(i * 3 + 1);
			board(m)->rtc.ext_ram[i] = uint8_t(i * 5 + 2);
		}
		nvram_save(m);
		saved = m.scratch().read("ip225015.nv");
	}
	ASSERT_EQ(saved.size(), 1024u);
	EXPECT_EQ(uint8_t(saved[1]), 4);
	EXPECT_EQ(uint8_t(saved[512 + 1]), 7);

	const struct { std::string file; uint8_t user_last, ext_first, ext_last; const char *message; } cases[] = {
		{ saved, uint8_t(511 * 3 + 1), 2, uint8_t(511 * 5 + 2), nullptr },
		{ std::string(100, '\x5a'), 0, 0, 0, "short NVRAM file of 100 bytes" },
		{ std::string(600, '\x5a'), 0x5a, 0x5a, 0, "short NVRAM file of 600 bytes" },
		{ std::string(3000, '\x5a'), 0x5a, 0x5a, 0x5a, "NVRAM file longer than 1024 bytes" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file.size());
		sys_setup how = ip22_setup(kIdle);
		how.files = { { "ip225015.nv", c.file } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("ip225015", how);
		EXPECT_EQ(board(m)->rtc.user_ram[511], c.user_last);
		EXPECT_EQ(board(m)->rtc.ext_ram[0], c.ext_first);
		EXPECT_EQ(board(m)->rtc.ext_ram[511], c.ext_last);
		if (c.message != nullptr)
			EXPECT_NE(m.log().find(c.message), std::string::npos) << m.log();
		else
			EXPECT_EQ(m.log().find("NVRAM file"), std::string::npos) << m.log();
	}
}

/* ----- SCSI DMA ----- */

void wd(sys_machine &m, uint8_t reg, uint8_t v)
{
	wr32(m, 0x1fbc0000, reg);
	wr32(m, 0x1fbc0004, v);
}
uint8_t wd(sys_machine &m, uint8_t reg)
{
	wr32(m, 0x1fbc0000, reg);
	return uint8_t(rd32(m, 0x1fbc0004));
}

// A command to the target with the descriptor at 0x08001000 pointing at
// 0x08010000 and SCSI0DMACTRL as given; the SCSI status afterwards.
// The descriptor's count word and next pointer may be given.
uint8_t scsi_command(sys_machine &m, int id, const std::vector<uint8_t> &cdb, uint32_t dmactrl,
                     uint32_t count = 0x80000000, uint32_t next = 0)
{
	wr32(m, 0x08001000, 0x08010000);
	wr32(m, 0x08001004, count);
	wr32(m, 0x08001008, next);
	wr32(m, 0x1fb90004, 0x08001000);
	wr32(m, 0x1fb91004, dmactrl);
	wd(m, 0x15, uint8_t(id));
	wr32(m, 0x1fbc0000, 0x03);
	for (uint8_t b : cdb)
		wr32(m, 0x1fbc0004, b);
	wd(m, 0x18, 0x09);
	return wd(m, 0x17);
}

std::vector<uint8_t> ram_bytes(sys_machine &m, uint32_t a, size_t n)
{
	std::vector<uint8_t> v;
	for (size_t i = 0; i < n; i++)
		v.push_back(memory_read_byte_32be(m.program(), a + uint32_t(i)));
	return v;
}

// A hard-disk image of eight blocks of the given size, in their pattern.
std::string odd_disk(temp_dir &dir, int sector_bytes)
{
	EXPECT_TRUE(pc_make_hd_image(dir / "odd.chd", { 1, 1, 8, sector_bytes, 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }));
	return dir.read("odd.chd");
}

// Reads by DMA of whole and odd word counts: one pass up to 256 words,
// blocks of 128 above, the remainder moved; SCSI0DMACTRL bit 1 reverses
// each word's bytes. Writes the same way, read back.
TEST(Ip22Scsi, DmaWordCountsAndByteOrder)
{
	const struct { int sector_bytes, blocks; uint32_t dmactrl; } cases[] = {
		{ 512, 2, 0x10 },    // 1,024 bytes: 256 words in one pass
		{ 512, 2, 0x12 },    // the same, each word's bytes reversed
		{ 512, 3, 0x10 },    // 384 words: three blocks
		{ 600, 2, 0x10 },    // 300 words: two blocks and 44 words
		{ 600, 2, 0x12 },
		{ 100, 3, 0x10 },    // 75 words
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.sector_bytes) + " x " + std::to_string(c.blocks) + " " + std::to_string(c.dmactrl));
		temp_dir dir;
		sys_setup how = ip22_setup(kIdle);
		how.media = { { "harddisk", "odd.chd", odd_disk(dir, c.sector_bytes) } };
		sys_machine m("ip225015", how);
		const size_t bytes = size_t(c.sector_bytes * c.blocks);
		wr32(m, 0x08010000 + uint32_t(bytes), 0xeeeeeeee);
		EXPECT_EQ(scsi_command(m, 1, { 0x28, 0, 0, 0, 0, 1, 0, 0, uint8_t(c.blocks), 0 }, c.dmactrl), 0x16);
		EXPECT_EQ(wd(m, 0x0f), 0x00) << "GOOD";
		std::vector<uint8_t> want;
		for (int b = 1; b <= c.blocks; b++)
			for (int i = 0; i < c.sector_bytes; i++)
				want.push_back(pc_hd_pattern(uint32_t(b), i));
		if (c.dmactrl & 2)
			for (size_t i = 0; i < want.size(); i += 4)
				std::swap(want[i], want[i + 3]), std::swap(want[i + 1], want[i + 2]);
		EXPECT_EQ(ram_bytes(m, 0x08010000, bytes), want);
		EXPECT_EQ(rd32(m, 0x08010000 + uint32_t(bytes)), 0xeeeeeeeeu) << "nothing past the transfer";
		EXPECT_EQ(board(m)->scsi0_dma_ctrl, c.dmactrl & ~0x10u);
		EXPECT_EQ(board(m)->int_regs[0], 0u) << "the status read took the interrupt back";

		// the same bytes written to blocks 4 on and read back in the disk's order
		EXPECT_EQ(scsi_command(m, 1, { 0x2a, 0, 0, 0, 0, 4, 0, 0, uint8_t(c.blocks), 0 }, c.dmactrl | 0x14), 0x16);
		EXPECT_EQ(wd(m, 0x0f), 0x00);
		EXPECT_EQ(scsi_command(m, 1, { 0x28, 0, 0, 0, 0, 4, 0, 0, uint8_t(c.blocks), 0 }, c.dmactrl), 0x16);
		EXPECT_EQ(ram_bytes(m, 0x08010000, bytes), want);
	}
}

// Without the DMA enable bit the interrupt moves nothing: the block stays
// for the host to read through the data register.
TEST(Ip22Scsi, WithoutTheDmaBitTheDataStaysForPolledReads)
{
	temp_dir dir;
	sys_setup how = ip22_setup(kIdle);
	how.media = { { "harddisk", "odd.chd", odd_disk(dir, 512) } };
	sys_machine m("ip225015", how);
	wr32(m, 0x08010000, 0xeeeeeeee);
	EXPECT_EQ(scsi_command(m, 1, { 0x28, 0, 0, 0, 0, 2, 0, 0, 1, 0 }, 0x00), 0x16);
	EXPECT_EQ(rd32(m, 0x08010000), 0xeeeeeeeeu);
	std::vector<uint8_t> got;
	wr32(m, 0x1fbc0000, 0x19);
	for (int i = 0; i < 512; i++)
		got.push_back(uint8_t(rd32(m, 0x1fbc0004)));
	std::vector<uint8_t> want;
	for (int i = 0; i < 512; i++)
		want.push_back(pc_hd_pattern(2, i));
	EXPECT_EQ(got, want);
}

// A descriptor that names itself as the next ends the chain's trace with a
// log line; the block still lands.
TEST(Ip22Scsi, ALoopInTheDescriptorChainEnds)
{
	temp_dir dir;
	sys_setup how = ip22_setup(kIdle);
	how.media = { { "harddisk", "odd.chd", odd_disk(dir, 512) } };
	sys_machine m("ip225015", how);
	// not the last descriptor, and the next is itself
	EXPECT_EQ(scsi_command(m, 1, { 0x28, 0, 0, 0, 0, 3, 0, 0, 1, 0 }, 0x10, 0x200, 0x08001000), 0x16);
	EXPECT_NE(m.log().find("IP22: SCSI descriptor chain longer than 4096 nodes"), std::string::npos) << m.log();
	EXPECT_EQ(memory_read_byte_32be(m.program(), 0x08010002), pc_hd_pattern(3, 2));
}

// With bit 1 of interrupt register 84h set, a SCSI interrupt asserts CPU
// line 0; a write to 80h without bit 1 clears it; without 84h it stays clear.
TEST(Ip22Scsi, InterruptMaskGatesLineZero)
{
	for (bool enabled : { true, false })
	{
		SCOPED_TRACE(enabled);
		sys_machine m("ip225015", ip22_setup(kIdle));
		wr32(m, 0x1fbd9884, enabled ? 2 : 0);
		wd(m, 0x18, 0x00);   // reset: an interrupt with no data
		m.run_cycles(100);
		EXPECT_EQ(board(m)->int_regs[0], 2u);
		EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + 0), enabled ? 1 : 0);
		wr32(m, 0x1fbd9880, 0);
		m.run_cycles(100);
		EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + 0), 0);
	}
}

// Bad media answer with SCSI errors, never a call into nothing.
TEST(Ip22Scsi, BadMediaAnswerScsiErrors)
{
	struct bad_case
	{
		const char *what;
		int sector_bytes;   // -1 no disk
		bool cd;
		int id;
		std::vector<uint8_t> cdb;
		uint8_t target_status;
	};
	const std::vector<bad_case> cases = {
		{ "no disk", -1, false, 1, { 0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0 }, 0x02 },
		{ "no disk, READ CAPACITY", -1, false, 1, { 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0x02 },
		{ "empty CD drive, READ", -1, false, 4, { 0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0 }, 0x02 },
		{ "empty CD drive, READ TOC", -1, false, 4, { 0x43, 0, 0, 0, 0, 0, 0, 0, 12, 0 }, 0x02 },
		{ "block beyond the disk", 512, false, 1, { 0x28, 0, 0, 0, 0, 8, 0, 0, 1, 0 }, 0x02 },
		{ "CD block beyond the disc", -1, true, 4, { 0x28, 0, 0, 0, 0, 10, 0, 0, 1, 0 }, 0x02 },
		{ "no target at ID 2", -1, false, 2, { 0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0 }, 0x00 },
	};
	for (const bad_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		sys_setup how = ip22_setup(kIdle);
		if (c.sector_bytes > 0)
			how.media.push_back({ "harddisk", "odd.chd", odd_disk(dir, c.sector_bytes) });
		if (c.cd)
			how.media.push_back({ "cdrom", "cd.chd", cd_image(dir) });
		sys_machine m("ip225015", how);
		wr32(m, 0x08010000, 0xeeeeeeee);
		EXPECT_EQ(scsi_command(m, c.id, c.cdb, 0x10), c.id == 2 ? 0x42 : 0x16);
		EXPECT_EQ(wd(m, 0x0f), c.target_status);
		EXPECT_EQ(rd32(m, 0x08010000), 0xeeeeeeeeu) << "no data moved";
		EXPECT_EQ(board(m)->scsi0_dma_ctrl, 0u);
	}
}

/* ----- PBUS6, PBUS4, HD/ENET, HAL2 and PBUS DMA ----- */

TEST(Ip22Hpc3, RegisterTable)
{
	sys_machine m("ip225015", ip22_setup(kIdle));
	EXPECT_EQ(rd32(m, 0x1fb94000), 0x80000000u) << "ENETR CBP after reset";
	EXPECT_EQ(rd32(m, 0x1fb94004), 0x80000000u) << "ENETR NBDP after reset";
	const struct { uint32_t address; uint32_t write; bool writes; uint32_t read; } cases[] = {
		{ 0x1fb90004, 0x08001234, true, 0x08001234 },   // SCSI0DESC
		{ 0x1fb94004, 0x12345678, true, 0x12345678 },   // ENETR NBDP
		{ 0x1fb90100, 0x12345678, true, 0 },            // unknown HD/ENET
		{ 0x1fbd9004, 0x11, true, 0x11 },               // PBUS4 unknown 0
		{ 0x1fbd900c, 0x22, true, 0x22 },               // interrupt controller(?)
		{ 0x1fbd9014, 0x33, true, 0x33 },
		{ 0x1fbd9008, 0x44, true, 0 },                  // unknown PBUS4
		{ 0x1fbd9830, 0, false, 4 },                    // serial 1 command, at another PC
		{ 0x1fbd9838, 0, false, 4 },                    // serial 2 command
		{ 0x1fbd9858, 0, false, 0x20 },
		{ 0x1fbd9804, 0x00, true, 0xe0 },               // parallel control: (0 ^ 0Dh) | E0h, ^ 0Dh
		{ 0x1fbd9804, 0x0d, true, 0xed },
		{ 0x1fbd9890, 0x5555, true, 0x5555 },           // interrupt register 90h
		{ 0x1fbd98a8, 0x5555, true, 0 },                // A8h takes no write
		{ 0x1fbd8010, 0, false, 0x0004 },               // HAL2 status
		{ 0x1fbd8020, 0, false, 0x4011 },               // HAL2 revision
		{ 0x1fbd8030, 0x1234, true, 0 },                // HAL2 indirect address: read 0
		{ 0x1fbc8000, 0x1234, true, 0 },                // PBUS 0
		{ 0x1fb80000, 0x1234, true, 0 },                // PBUS DMA reads 0
	};
	for (const auto &c : cases)
	{
		if (c.writes)
			wr32(m, c.address, c.write);
		EXPECT_EQ(rd32(m, c.address), c.read) << std::hex << c.address;
	}
	EXPECT_EQ(board(m)->hal2_iar, 0x1234u);
	EXPECT_EQ(rd32(m, 0x1fbd9808), uint32_t(uint8_t(pc_lpt_r(board(m)->lpt, 1) - 0x80))) << "parallel status";
	// the 8042's self test and the 8254's counter 0 latched
	wr32(m, 0x1fbd9844, 0xaa);
	EXPECT_EQ(rd32(m, 0x1fbd9840) & 0xff, 0x55u);
	wr32(m, 0x1fbd98bc, 0x34);   // counter 0, LSB then MSB, mode 2
	wr32(m, 0x1fbd98b0, 0x00);
	wr32(m, 0x1fbd98b0, 0x10);
	wr32(m, 0x1fbd98bc, 0x00);   // latch
	const uint32_t low = rd32(m, 0x1fbd98b0), high = rd32(m, 0x1fbd98b0);
	EXPECT_LE(high << 8 | low, 0x1000u);
	// the WD33C93 answers only accesses that cover bits 0-7
	wr32(m, 0x1fbc0000, 0x02, 0x0000ff00);
	wr32(m, 0x1fbc0000, 0x02);
	wr32(m, 0x1fbc0004, 0x99);
	EXPECT_EQ(wd(m, 0x02), 0x99);
	EXPECT_EQ(rd32(m, 0x1fbc0004) & 0xffu, 0u) << "the address moved on to register 3";
	m.clear_log();
	rd32(m, 0x1fbc0010);
	EXPECT_NE(m.log().find("Unknown HPC3 HD0 Read: 1fbc0010 (ffffffff) [4] PC="), std::string::npos) << m.log();
}

// Serial 1 answers 5 at the PROM's probe addresses and 4 elsewhere.
TEST(Ip22Hpc3, Serial1AnswersFiveAtTheProbeAddresses)
{
	sys_machine m("ip225015", ip22_setup(R"(
	li    $13, 0xbfbd9800
	lw    $14, 0x30($13)
	put   0xa8000200, $14
	li    $8, 0x9fc1d9e0
	jr    $8
	nop
	.org  0x1d9e0
	lw    $14, 0x30($13)            # the probe address
	put   0xa8000204, $14
	pass
1:	b     1b
	nop
)"));
	ASSERT_TRUE(sys_run_to_status(m, kIp22Status, 1));
	EXPECT_EQ(rd32(m, kIp22Results), 4u);
	EXPECT_EQ(rd32(m, kIp22Results + 4), 5u);
}

// Channel 1's descriptor is fetched from main RAM; one outside it is not,
// with a log line; start and load enable make the DMA active.
TEST(Ip22Hpc3, PbusDmaDescriptors)
{
	sys_machine m("ip225015", ip22_setup(kIdle));
	wr32(m, 0x08003000, 0x08004000);
	wr32(m, 0x08003004, 0x40);
	wr32(m, 0x08003008, 0x08003010);
	wr32(m, 0x1fb82004, 0x08003000);
	EXPECT_EQ(board(m)->pbus_dma_cur_ptr, 0x08004000u);
	EXPECT_EQ(board(m)->pbus_dma_words_left, 0x40u);
	EXPECT_EQ(board(m)->pbus_dma_next_ptr, 0x08003010u);
	for (uint32_t outside : { 0x00001000u, 0x0ffffffcu, 0x1fc00000u, 0xfffffff0u })
	{
		m.clear_log();
		wr32(m, 0x1fb82004, outside);
		EXPECT_NE(m.log().find("is outside main RAM, not fetched"), std::string::npos) << std::hex << outside;
		EXPECT_EQ(board(m)->pbus_dma_cur_ptr, 0x08004000u);
	}
	EXPECT_EQ(board(m)->pbus_dma_active, 0);
	m.clear_log();
	wr32(m, 0x1fb83000, 0x0000ff12);
	EXPECT_EQ(board(m)->pbus_dma_active, 1);
	EXPECT_NE(m.log().find("PBUS DMA Channel 1 Control Register Write: 0x0000ff12\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("    Little Endian\n"), std::string::npos);
	EXPECT_NE(m.log().find("    Start DMA\n"), std::string::npos);
}

// A key on the AT keyboard reaches the 8042's output buffer.
TEST(Ip22Keyboard, KeyReachesThe8042)
{
	sys_machine m("ip225015", ip22_setup(kIdle));
	m.press(ITEM_ID_A);
	m.run_frames(6);
	EXPECT_EQ(rd32(m, 0x1fbd9844) & 1, 1u) << "output buffer full";
	EXPECT_EQ(rd32(m, 0x1fbd9840), 0x1eu);
}

} // namespace
