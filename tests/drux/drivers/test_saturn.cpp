// The Saturn, booted from the BIOS stand-in of saturnrom.h on both SH-2s and
// the 68000: the SCU, SMPC and machine glue as programs see them through the
// bus, sound, save states, the records and bad media.
#include "cdimage.h"
#include "saturncd.h"
#include "saturndots.h"
#include "guestrun.h"
#include "saturnrom.h"
#include "systest.h"

#include "drux/drivers/saturn.h"
#include "drux/machine/saturn_scu.h"
#include "drux/machine/saturn_smpc.h"
#include "drux/video/saturn_vdp1.h"
#include "drux/video/saturn_vdp2.h"

#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/sound/scsp.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/byteord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <ctime>
#include <functional>
#include <memory>
#include <set>

namespace {

// A machine running our BIOS built from parts; null (with a failure) when
// the code does not assemble.
std::unique_ptr<sys_machine> boot(const saturn_bios_parts &parts, sys_setup how = sys_setup(),
                                  const char *system = "saturn", const char *file = "sega_101a.bin")
{
	std::string error;
	how.roms = saturn_bios_roms(parts, &error, file);
	// the backup RAM as the run loop loads it before the reset
	how.before = [before = how.before](test_machine &t) {
		nvram_load(t);
		if (before)
			before(t);
	};
	EXPECT_EQ(error, "");
	if (how.roms.empty())
		return nullptr;
	return std::unique_ptr<sys_machine>(new sys_machine(system, how));
}

std::unique_ptr<sys_machine> boot(const std::string &master) { return boot(saturn_bios_parts{ master, "", "", "" }); }

uint32_t read32(sys_machine &m, offs_t a) { return memory_read_dword_32be(m.program(), a); }
uint8_t read8(sys_machine &m, offs_t a) { return memory_read_byte_32be(m.program(), a); }
uint32_t result(sys_machine &m, int n) { return read32(m, SATURN_BIOS_RESULTS + 4 * n); }

// Each 32-bit word of work RAM-L holds its own address.
const char *const fill_ram_l = R"(
	li r1,0x00200000
	li r3,0x40000
.Lfill:	mov.l r1,@r1
	add #4,r1
	dt r3
	bf .Lfill
)";

// Colour entries 0-127: 0x123 x e.
const char *const palette_0x123 = R"(
	li r1,0x05F00000
	mov #0,r4
	li r5,128
	li r7,0x7FFF
.Lcr:	mov r4,r0
	li r2,0x123
	mulu.w r2,r0
	sts macl,r0
	and r7,r0
	mov.w r0,@r1
	add #2,r1
	add #1,r4
	dt r5
	bf .Lcr
)";

// The rotation plane (set A) over 16 map planes at byte 0x4000, characters
// 0x2000 + from byte 0x40000, its table at byte 0x10000, at priority 3.
const char *const rotation_plane = R"(
	li r1,0x05E40000
	li r4,0x9E3779B1
	li r6,0x85EBCA77
	li r5,512
.Lrc:	mov.l r4,@r1
	add r6,r4
	add #4,r1
	dt r5
	bf .Lrc
	li r1,0x05E04000
	mov #0,r4
	li r5,4096
.Lrn:	mov r4,r0
	and #7,r0
	shll16 r0
	mov r0,r6
	mov r4,r0
	shll2 r0
	add r4,r0
	and #63,r0
	li r2,0x2000
	or r2,r0
	or r0,r6
	mov.l r6,@r1
	add #4,r1
	add #1,r4
	dt r5
	bf .Lrn
	st32x4 0x05F80050,0x01010101
	st16 0x05F800BC,0
	st16 0x05F800BE,0x8000
	st16 0x05F800FC,3
	st16 0x05F80020,0x0010
	st16 0x05F80000,0x8100
)";

#define EXPECT_PASSES(m) ASSERT_TRUE(sys_run_to_status(m, SATURN_BIOS_STATUS, 2)) << (m).log()

/* ----- start-up ----- */

TEST(Saturn, OurBiosRunsTheMasterToItsVerdictAndHoldsTheOthers)
{
	{
		std::unique_ptr<sys_machine> m = boot("");
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
	}
	// a failing body reports 1
	std::unique_ptr<sys_machine> f = boot("\tli r0,fail\n\tjmp @r0\n\tnop\n");
	ASSERT_TRUE(f);
	EXPECT_FALSE(sys_run_to_status(*f, SATURN_BIOS_STATUS, 1));
	EXPECT_EQ(read8(*f, SATURN_BIOS_STATUS), 1);
	EXPECT_EQ(saturn_smpc_get_state()->stv_enable_slave_sh2, 0);
	EXPECT_EQ(saturn_smpc_get_state()->en_68k, 0);
}

TEST(Saturn, SysrunPassesOnTheStatusByte)
{
	temp_dir dir;
	std::string error;
	sys_write_rom_set(dir, "saturn", saturn_bios_roms(saturn_bios_parts(), &error));
	ASSERT_EQ(error, "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "saturn -rompath . -status 6000F00 -limit 2"));
}


/* ----- SCU ----- */

// Level registers at 0x25FE0000 + 0x20 x level.
std::string level_setup(int level, const char *src, const char *dst, const char *count, const char *add,
                        const char *mode)
{
	const int base = 0x05FE0000 + 0x20 * level;
	auto hex = [](int a) { char t[16]; std::snprintf(t, sizeof(t), "0x%08X", a); return std::string(t); };
	return "\tst32 " + hex(base + 0x00) + "," + src + "\n\tst32 " + hex(base + 0x04) + "," + dst + "\n\tst32 " +
	       hex(base + 0x08) + "," + count + "\n\tst32 " + hex(base + 0x0C) + "," + add + "\n\tst32 " +
	       hex(base + 0x14) + "," + mode + "\n";
}

TEST(Saturn, ScuDirectTransfersByFactorCountAndUpdateBits)
{
	std::string body = fill_ram_l;
	// factor 6 with enable and start: nothing
	body += level_setup(0, "0x00200000", "0x06010000", "0x100", "0x101", "6");
	body += "\tst32 0x05FE0010,0x101\n\tld32 r4,0x06010000\n\tresult 0,r4\n";
	// factor 7: copied before the write returns, busy until the end
	body += level_setup(0, "0x00200000", "0x06010000", "0x100", "0x101", "7");
	body += "\tst32 0x05FE0010,0x101\n\tld32 r4,0x060100FC\n\tresult 1,r4\n\tld32 r4,0x05FE007C\n\tresult 2,r4\n";
	body += "\tld32 r4,0x06010100\n\tresult 3,r4\n";
	// level 1 with count 0: 0x2000 bytes
	body += level_setup(1, "0x00200000", "0x06020000", "0", "0x101", "7");
	body += "\tst32 0x05FE0030,0x101\n\tld32 r4,0x06021FFC\n\tresult 4,r4\n\tld32 r4,0x06022000\n\tresult 5,r4\n";
	// level 0 with count 0: 0x100000 bytes, work RAM-L into VDP2 VRAM, on
	// the bus's time: busy until it has passed
	body += level_setup(0, "0x00200000", "0x05E00000", "0", "0x101", "7");
	body += "\tst32 0x05FE0010,0x101\n.Lbusy0:\n\tld32 r4,0x05FE007C\n\tmov r4,r0\n\ttst #0x10,r0\n\tbf .Lbusy0\n";
	// read update: the second start continues the source
	body += level_setup(1, "0x00200000", "0x06030000", "0x10", "0x101", "0x10007");
	body += "\tst32 0x05FE0030,0x101\n\tst32 0x05FE0030,0x101\n\tld32 r4,0x06030000\n\tresult 6,r4\n";
	// work RAM-H destination with add 2 steps 4
	body += level_setup(0, "0x00200000", "0x06040000", "8", "0x100", "7");
	body += "\tst32 0x05FE0010,0x101\n\tld32 r4,0x06040004\n\tresult 7,r4\n";
	// an indirect table of two entries stops at source bit 31
	body += R"(
	st32 0x06050000,8
	st32 0x06050004,0x06051000
	st32 0x06050008,0x00200000
	st32 0x0605000C,4
	st32 0x06050010,0x06051100
	st32 0x06050014,0x80200010
	st32 0x06050018,4
	st32 0x0605001C,0x06051200
	st32 0x06050020,0x80200020
	st32 0x05FE0024,0x06050000
	st32 0x05FE002C,0x101
	st32 0x05FE0034,0x01000007
	st32 0x05FE0030,0x101
	ld32 r4,0x06051004
	result 8,r4
	ld32 r4,0x06051100
	result 9,r4
	ld32 r4,0x06051200
	result 10,r4
	st32 0x05FE00A0,0xFFFFFFFF
	ld32 r4,0x05FE00A4
	result 11,r4
	st32 0x05FE00A0,0xFFFFFBFF
	ld32 r4,0x05FE00A4
	result 12,r4
	ld32 r4,0x05FE0080
	result 13,r4
)";
	std::unique_ptr<sys_machine> m = boot(body);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_EQ(result(*m, 0), 0u) << "factor 6";
	EXPECT_EQ(result(*m, 1), 0x002000FCu) << "factor 7";
	EXPECT_EQ(result(*m, 2) & 0x10, 0x10u) << "busy";
	EXPECT_EQ(result(*m, 3), 0u) << "count";
	EXPECT_EQ(result(*m, 4), 0x00201FFCu) << "level 1, count 0";
	EXPECT_EQ(result(*m, 5), 0u) << "level 1, count 0";
	EXPECT_EQ(stv_vdp2.vram[0x3FFFF], 0x002FFFFCu) << "level 0, count 0";
	EXPECT_EQ(result(*m, 6), 0x00200010u) << "read update";
	EXPECT_EQ(result(*m, 7), 0x00200004u) << "work RAM-H add";
	EXPECT_EQ(result(*m, 8), 0x00200004u) << "indirect";
	EXPECT_EQ(result(*m, 9), 0x00200010u) << "indirect";
	EXPECT_EQ(result(*m, 10), 0u) << "indirect, past bit 31";
	EXPECT_EQ(result(*m, 11), 0xFFFFFF7Fu);
	EXPECT_EQ(result(*m, 12), 0xFFFFFB7Fu);
	EXPECT_EQ(result(*m, 13), 0x00100000u);
}

// A DSP program our BIOS loads and starts on the master (MVI #0x1234 to
// data RAM 0, then ENDI) with only the DSP end unmasked: its interrupt is
// taken once through vector 0x45, and the word is in data RAM 0.
TEST(Saturn, ADspProgramStartedByOurBiosEndsThroughVector0x45)
{
	const std::string master = R"(
	li r0,dsp_end
	li r1,0x06000000 + 4 * 0x45
	mov.l r0,@r1
	st32 0x05FE00A0,0xFFFFFFDF
	sei
	st32 0x05FE0080,0x00008000
	st32 0x05FE0084,0x80001234
	st32 0x05FE0084,0xF8000000
	st32 0x05FE0080,0x00018000
	delay 100000
)";
	const std::string extra = R"(
dsp_end:
	mov.l r0,@-r15
	mov.l r1,@-r15
	mov.l r2,@-r15
	li r1,RESULTS + 4
	mov.l @r1,r0
	add #1,r0
	mov.l r0,@r1
	mov.l @r15+,r2
	mov.l @r15+,r1
	mov.l @r15+,r0
	rte
	nop
)";
	std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ master, "", extra, "" });
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_EQ(result(*m, 1), 1u) << "the end interrupt, once";
	memory_write_dword_32be(m->program(), 0x05FE0088, 0);
	EXPECT_EQ(read32(*m, 0x05FE008C), 0x1234u);
	EXPECT_EQ(read32(*m, 0x05FE0080), 0x00100000u);
}

// The CD block's registers as our BIOS reads them first thing after the
// reset (each register in the upper half of its 32-bit slot): the
// signature, no disc in the drive.
TEST(Saturn, OurBiosReadsTheCdBlockSignature)
{
	std::unique_ptr<sys_machine> m = boot("\tld16 r4,0x05890018\n\tresult 0,r4\n\tld16 r4,0x0589001C\n\tresult 1,r4\n"
	                                      "\tld16 r4,0x05890020\n\tresult 2,r4\n\tld16 r4,0x05890024\n\tresult 3,r4\n");
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_EQ(result(*m, 0), 0x0043u);
	EXPECT_EQ(result(*m, 1), 0x4442u);
	EXPECT_EQ(result(*m, 2), 0x4C4Fu);
	EXPECT_EQ(result(*m, 3), 0x434Bu);
}

// Our BIOS with the master body and dir/disc.chd on the record's CD-ROM drive.
std::unique_ptr<sys_machine> boot_with_disc(const std::string &master, const temp_dir &dir)
{
	sys_setup how;
	how.media.push_back({ "cdrom", "disc.chd", dir.read("disc.chd") });
	return boot(saturn_bios_parts{ master, "", "", "" }, how);
}

// On a one-track data disc of 16 raw frames (byte i of LBA l's user data
// l x 7 + i) mounted on the record's CD-ROM drive, our BIOS asks for the
// TOC (204 words through the data port, to 0x06003000), then routes
// filter 0 to partition 0, plays FAD 150 for one frame and reads the
// 2,048-byte sector through the data port (to 0x06002000).
TEST(Saturn, OurBiosReadsTheTocAndASectorFromTheCdBlock)
{
	auto user = [](uint32_t lba, uint32_t i) { return uint8_t(lba * 7 + i); };
	temp_dir dir;
	ASSERT_TRUE(write_cd_image(dir / "disc.chd", { { "MODE1_RAW", 16, false } }, [&](uint32_t lba, uint8_t *frame) {
		std::memset(frame, 0xFF, 12);
		frame[0] = frame[11] = 0;
		const uint32_t fad = lba + 150;
		auto bcd = [](uint32_t v) { return uint8_t((v / 10) << 4 | v % 10); };
		frame[12] = bcd(fad / 4500), frame[13] = bcd(fad / 75 % 60), frame[14] = bcd(fad % 75), frame[15] = 1;
		for (uint32_t i = 0; i < 2048; i++)
			frame[16 + i] = user(lba, i);
	}));
	const std::string master = R"(
	cdcmd 0x0200,0,0,0
	port_to 0x06003000,204,w
	cdcmd 0x3000,0,0,0
	cdcmd 0x4601,0,0,0
	cdcmd 0x4602,0x00FF,0,0
	cdcmd 0x6000,0,0,0
	cdcmd 0x1080,0x0096,0,1
	delay 400000
	cdcmd 0x6100,0,0,0xFFFF
	port_to 0x06002000,512,l
	cdcmd 0x0600,0,0,0
)";
	std::unique_ptr<sys_machine> m = boot_with_disc(master, dir);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	// TOC words stored one a 32-bit slot, in its upper half
	auto toc = [&](int entry) {
		auto word = [&](int w) { return read32(*m, 0x06003000 + 4 * uint32_t(w)) >> 16; };
		return word(2 * entry) << 16 | word(2 * entry + 1);
	};
	EXPECT_EQ(toc(0), 0x41000096u);
	EXPECT_EQ(toc(1), 0xFFFFFFFFu);
	EXPECT_EQ(toc(98), 0xFFFFFFFFu);
	EXPECT_EQ(toc(99), 0x41010000u);
	EXPECT_EQ(toc(100), 0x41010000u);
	EXPECT_EQ(toc(101), 0x41000000u | (150 + 16));
	for (uint32_t i = 0; i < 2048; i++)
		ASSERT_EQ(read8(*m, 0x06002000 + i), user(0, i)) << "byte " << i;
}

// Our ISO volume as dir/disc.chd, a raw data track of at least `frames`
// frames (empty sectors past the volume).
bool write_iso_disc(const temp_dir &dir, uint32_t frames = 0)
{
	const volume &v = our_iso();
	const uint8_t empty[2048] = {};
	return write_cd_image(dir / "disc.chd", { { "MODE1_RAW", std::max(frames, v.sectors()), false } },
	                      [&](uint32_t lba, uint8_t *frame) { raw_sector(lba < v.sectors() ? v.sector(lba) : empty, lba, frame); });
}

// Filter 0 connected to the drive and storing into partition 0.
const char *const route_filter0 = R"(
	cdcmd 0x3000,0,0,0
	cdcmd 0x4601,0,0,0
	cdcmd 0x4602,0x00FF,0,0
)";

// Our BIOS plays 300 frames from FAD 150 and counts the sectors buffered
// at the second vertical blank and 48 blanks later: 150 a second of the
// frame rate, within one.
TEST(Saturn, OurBiosSeesSectorsArriveAtOneHundredFiftyASecond)
{
	constexpr int FRAMES = 48;
	const std::string master = std::string(route_filter0) + R"(
	.macro vblanks n
	li r3,\n
.Lvb\@:	li r1,0x05F80004
.Lvo\@:	mov.w @r1,r0
	tst #8,r0
	bf .Lvo\@
.Lvi\@:	mov.w @r1,r0
	tst #8,r0
	bt .Lvi\@
	dt r3
	bf .Lvb\@
	.endm
	cdcmd 0x1080,0x0096,0,300
	vblanks 2
	part_count r4,0
	result 0,r4
	vblanks )" + std::to_string(FRAMES) + R"(
	part_count r4,0
	result 1,r4
)";
	temp_dir dir;
	ASSERT_TRUE(write_iso_disc(dir, 300));
	std::unique_ptr<sys_machine> m = boot_with_disc(master, dir);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	const double seconds = FRAMES * attotime_to_double(video_screen_get_frame_period((*m)->primary_screen));
	const double sectors = double(result(*m, 1)) - double(result(*m, 0));
	EXPECT_NEAR(sectors, 150 * seconds, 1.0) << result(*m, 0) << " then " << result(*m, 1);
}

// On a mode-2 disc of 8 frames, filter 0 stores FADs 152-154 into
// partition 0; its false connection hands the rest to filter 1 (reversed:
// it takes what it is handed, into partition 1) or to nothing (0xFF).
// Every frame counts as played either way.
TEST(Saturn, OurBiosSplitsTheSectorsByAFilterRangeAndItsFalseConnection)
{
	auto fill = [](uint32_t lba, uint8_t *frame) { mode2_sector(lba, 1, 0x08, frame); };
	temp_dir dir;
	ASSERT_TRUE(write_cd_image(dir / "disc.chd", { { "MODE2_RAW", 8, false } }, fill));
	uint8_t fad152[2352];
	fill(2, fad152);
	struct row { const char *next; uint32_t in0, in1; };
	for (const row &c : { row{ "0x01", 3, 5 }, row{ "0xFF", 3, 0 } })
	{
		SCOPED_TRACE(c.next);
		const std::string master = std::string(R"(
	cdcmd 0x3000,0,0,0
	cdcmd 0x4601,0,0,0
	cdcmd 0x4602,)") + c.next + R"(,0,0
	cdcmd 0x4601,0x0100,0x0100,0
	cdcmd 0x4602,0x00FF,0x0100,0
	cdcmd 0x4000,0x0098,0x0000,2
	cdcmd 0x4440,0,0x0000,0
	cdcmd 0x4410,0,0x0100,0
	st16 0x05890008,0
	cdcmd 0x1080,0x0096,0,8
	wait_hirq 0x10
	part_count r4,0
	result 0,r4
	part_count r4,1
	result 1,r4
	cdcmd 0x0000,0,0,0
	ld16 r4,0x05890024
	result 2,r4
	cdcmd 0x6100,0,0,1
	ld32 r4,0x05818000
	result 3,r4
)";
		std::unique_ptr<sys_machine> m = boot_with_disc(master, dir);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		EXPECT_EQ(result(*m, 0), c.in0);
		EXPECT_EQ(result(*m, 1), c.in1);
		EXPECT_EQ(result(*m, 2), 158u) << "the FAD after the eight frames";
		EXPECT_EQ(result(*m, 3), get_be32(fad152 + 24)) << "partition 0 starts with FAD 152";
	}
}

// Our BIOS changes into SUB and reads INNER.TXT (one frame), goes back to
// the root and reads F2048.BIN (two frames), each sector through the data
// port: the files' bytes, zeros after them.
TEST(Saturn, OurBiosChangesDirectoryAndReadsFilesThroughTheDataPort)
{
	// root: ".", "..", F100.BIN, F2048.BIN, SUB; SUB: ".", "..", INNER.TXT
	const std::string master = std::string(route_filter0) + R"(
	.macro read_file id, to, n
	st16 0x05890008,0
	cdcmd 0x7400,0,0,\id
	wait_hirq 0x10
	part_count r4,0
	result \n,r4
	cdcmd 0x6300,0,0,1
	port_to \to,512,l
	cdcmd 0x0600,0,0,0
	.endm
	cdcmd 0x7000,0,0,4
	read_file 2,0x06002000,0
	cdcmd 0x7000,0,0x00FF,0xFFFF
	read_file 3,0x06004000,1
)";
	temp_dir dir;
	ASSERT_TRUE(write_iso_disc(dir));
	std::unique_ptr<sys_machine> m = boot_with_disc(master, dir);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_EQ(result(*m, 0), 1u);
	EXPECT_EQ(result(*m, 1), 2u);
	struct row { offs_t at; std::string bytes; };
	for (const row &c : { row{ 0x06002000, INNER_TXT }, row{ 0x06004000, f2048_bytes() } })
		for (uint32_t i = 0; i < 2048; i++)
			ASSERT_EQ(read8(*m, c.at + i), i < c.bytes.size() ? uint8_t(c.bytes[i]) : 0) << std::hex << c.at << " + " << std::dec << i;
}

TEST(Saturn, ScuTransferEndInterruptComes300MicrosecondsLaterOnLevel5)
{
	const std::string body = std::string(fill_ram_l) + R"(
	li r1,RESULTS + 4 * 0x20
	li r0,dma_end
	li r2,0x06000000 + 4 * 0x4B
	mov.l r0,@r2
	st32 0x05FE00A0,0xFFFFF7FF
	sei
)" + level_setup(0, "0x00200000", "0x06010000", "0x100", "0x101", "7") + R"(
	st32 0x05FE0010,0x101
	li r0,1
	result 0,r0
	li r0,idle
	jmp @r0
	nop
)";
	saturn_bios_parts parts{ body, "", R"(
dma_end:
	mov.l r0,@-r15
	mov.l r1,@-r15
	stc sr,r0
	li r1,RESULTS + 4
	mov.l r0,@r1
	ld32 r0,0x05FE007C
	li r1,RESULTS + 8
	mov.l r0,@r1
	mov.l @r15+,r1
	mov.l @r15+,r0
	rte
	nop
)", "" };
	std::unique_ptr<sys_machine> m = boot(parts);
	ASSERT_TRUE(m);
	const attotime step = attotime_make(0, ATTOSECONDS_PER_SECOND / 100000);  // 10 us
	int i = 0;
	for (; i < 100000 && result(*m, 0) == 0; i++)
		m->run_for(step);
	ASSERT_EQ(result(*m, 0), 1u);
	m->run_for(attotime_make(0, 280 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(result(*m, 1), 0u) << "before 300 us";
	m->run_for(attotime_make(0, 40 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ((result(*m, 1) >> 4) & 15, 5u) << "the level in SR";
	EXPECT_EQ(result(*m, 2) & 0x10, 0u) << "busy cleared";
}

// Each source's handler keeps the level it was taken at (SR bits 7-4) and
// the VDP2's H and V counters of its first call.
TEST(Saturn, ScuBeamInterruptsArriveAtTheirLevelsAndLines)
{
	struct source { int vector; int level; };
	const source sources[] = { { 0x40, 15 }, { 0x41, 14 }, { 0x42, 13 }, { 0x43, 12 }, { 0x44, 11 } };
	std::string body = "\tst16 0x05F80000,0x8000\n\tdelay 400000\n\tst32 0x05FE0090,100\n\tst32 0x05FE0094,50\n\tst32 0x05FE0098,0x81\n";
	std::string handlers;
	for (int k = 0; k < 5; k++)
	{
		const std::string n = std::to_string(k);
		body += "\tli r0,beam" + n + "\n\tli r1,0x06000000 + 4 * " + std::to_string(sources[k].vector) + "\n\tmov.l r0,@r1\n";
		handlers += "beam" + n + ":\n\tmov.l r0,@-r15\n\tmov.l r1,@-r15\n\tmov.l r2,@-r15\n\tli r2,RESULTS + 12 * " + n +
		            "\n\tmov.l @r2,r0\n\ttst r0,r0\n\tbf beam_out" + n + "\n\tstc sr,r0\n\tmov.l r0,@r2\n\tli r1,0x05F80008\n\tmov.l @r1,r0\n"
		            "\tmov.l r0,@(4,r2)\n\tmov #1,r0\n\tmov.l r0,@(8,r2)\nbeam_out" + n +
		            ":\n\tmov.l @r15+,r2\n\tmov.l @r15+,r1\n\tmov.l @r15+,r0\n\trte\n\tnop\n\t.align 2\n";
	}
	body += "\tst32 0x05FE00A0,0xFFFFFFE0\n\tsei\n\tdelay 2000000\n";
	std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ body, "", handlers, "" });
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	const rectangle *vis = video_screen_get_visible_area((*m)->primary_screen);
	const int height = vis->max_y + 1;
	struct want { int line; int dot; int slack; };
	const int width = vis->max_x + 1;
	ASSERT_EQ(width, 320);
	// timer 1 with mode bit 7 starts on the timer-0 compare line
	const want wants[] = { { height, 0, 8 }, { 0, 0, 8 }, { -1, width, 8 }, { 100, width, 8 }, { 100, 0, 8 } };
	for (int k = 0; k < 5; k++)
	{
		SCOPED_TRACE(k);
		EXPECT_EQ(result(*m, 3 * k + 2), 1u) << "never taken";
		EXPECT_EQ((result(*m, 3 * k) >> 4) & 15, uint32_t(sources[k].level));
		const uint32_t hv = result(*m, 3 * k + 1);
		const int h = int(hv >> 16) & 0x3FF, v = int(hv) & 0x3FF;
		if (wants[k].line >= 0)
		{
			EXPECT_EQ(v, wants[k].line) << "h " << h;
		}
		if (wants[k].dot >= 0)
		{
			EXPECT_NEAR(h, wants[k].dot, wants[k].slack) << "v " << v;
		}
	}
}

/* ----- SMPC ----- */

// Output register k at 0x00100021 + 2k.
std::string copy_oregs(int first, int count, int slot)
{
	std::string out;
	for (int k = 0; k < count; k++)
	{
		char t[96];
		std::snprintf(t, sizeof(t), "\tld8 r4,0x%08X\n\tresult %d,r4\n", 0x00100021 + 2 * (first + k), slot + k);
		out += t;
	}
	return out;
}

TEST(Saturn, SmpcIntBackGivesTheDateThenThePadsOnEachContinue)
{
	std::string body = "\tdelay 1000000\n\tst8 0x00100001,0x21\n\tst8 0x00100003,0x08\n\tst8 0x00100005,0xF0\n\tsmpc 0x10\n";
	body += copy_oregs(1, 7, 0) + copy_oregs(31, 1, 7) + "\tld8 r4,0x00100061\n\tresult 8,r4\n";
	// bit 7 toggled: JOY1; the same bit again: nothing; toggled again: JOY2
	body += "\tst8 0x00100001,0xA1\n" + copy_oregs(0, 4, 9) + "\tld8 r4,0x00100061\n\tresult 13,r4\n";
	body += "\tst8 0x00100001,0xA1\n\tld8 r4,0x00100061\n\tresult 14,r4\n";
	body += "\tst8 0x00100001,0x21\n" + copy_oregs(0, 4, 15) + "\tld8 r4,0x00100061\n\tresult 19,r4\n";
	// bit 6 stops: a later toggle gives nothing
	body += "\tst8 0x00100001,0x61\n\tst8 0x00100001,0xA1\n\tld8 r4,0x00100061\n\tresult 20,r4\n";
	// IOSEL1 with PDR1 0x60 (DDR1 0x60) reads the direct-mode byte; 0x33 the area code
	body += "\tst8 0x00100079,0x60\n\tst8 0x0010007D,1\n\tst8 0x00100075,0x60\n\tld8 r4,0x00100075\n\tresult 21,r4\n";
	body += "\tld8 r4,0x00100033\n\tresult 22,r4\n";
	sys_setup how;
	how.before = [](test_machine &t) {
		std::tm when{};
		when.tm_year = 2010 - 1900;
		when.tm_mon = 5;
		when.tm_mday = 27;
		when.tm_hour = 14;
		when.tm_min = 5;
		when.tm_sec = 9;
		when.tm_isdst = -1;
		t.get()->voxa_data->base_time = int32_t(std::mktime(&when));
	};
	std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ body, "", "", "" }, how);
	ASSERT_TRUE(m);
	m->press(ITEM_ID_LCONTROL);  // P1 A
	EXPECT_PASSES(*m);
	const uint32_t date[] = { 0x20, 0x10, 0x06, 0x27, 0x14, 0x05, 0x09 };
	for (int k = 0; k < 7; k++)
		EXPECT_EQ(result(*m, k), date[k]) << "output " << k + 1;
	EXPECT_EQ(result(*m, 7), 0x10u);
	EXPECT_EQ(result(*m, 8), 0x60u);
	EXPECT_EQ((std::vector<uint32_t>{ result(*m, 9), result(*m, 10), result(*m, 11), result(*m, 12), result(*m, 13) }),
	          (std::vector<uint32_t>{ 0xF1, 0x02, 0xFB, 0xFF, 0xE2 }));
	EXPECT_EQ(result(*m, 14), 0xE2u) << "the same bit 7 again";
	EXPECT_EQ((std::vector<uint32_t>{ result(*m, 15), result(*m, 16), result(*m, 17), result(*m, 18), result(*m, 19) }),
	          (std::vector<uint32_t>{ 0xF1, 0x02, 0xFF, 0xFF, 0x82 }));
	EXPECT_EQ(result(*m, 20), 0x82u) << "after the break";
	EXPECT_EQ(result(*m, 21), 0x94u);
	EXPECT_EQ(result(*m, 22), 4u);
}

TEST(Saturn, SmpcClockChangesSetBothClocksWithOneNmiEach)
{
	struct row { int code; uint32_t sh2, m68k; };
	const row rows[] = { { 0x0E, 28636400, 11454560 }, { 0x0F, 26874100, 10749640 } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.code);
		const std::string body = "\tli r0,nmi\n\tli r1,0x06000000 + 4 * 11\n\tmov.l r0,@r1\n\tsmpc " +
		                         std::to_string(c.code) + "\n\tdelay 100000\n";
		std::unique_ptr<sys_machine> m =
		    boot(saturn_bios_parts{ body, "", "nmi:\n\tmov.l r0,@-r15\n\tmov.l r1,@-r15\n\tli r1,RESULTS\n\tmov.l @r1,r0\n"
		                                      "\tadd #1,r0\n\tmov.l r0,@r1\n\tmov.l @r15+,r1\n\tmov.l @r15+,r0\n\trte\n\tnop\n", "" });
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		EXPECT_EQ(result(*m, 0), 1u) << "NMIs";
		for (const char *tag : { "maincpu", "slave" })
			EXPECT_EQ(cpu_get_class_data(machine_find_device(*m, tag))->clock, c.sh2) << tag;
		EXPECT_EQ(cpu_get_class_data(machine_find_device(*m, "audiocpu"))->clock, c.m68k);
	}
}

TEST(Saturn, SmpcLogsAnUndocumentedCommandWithItsCpu)
{
	std::unique_ptr<sys_machine> m = boot("\tsmpc 0x04\n");
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	const std::string log = m->log();
	const size_t at = log.find(") SMPC: undocumented Command 04\n");
	ASSERT_NE(at, std::string::npos) << log;
	EXPECT_EQ(log.rfind("cpu maincpu (PC=", at), at - 24);
}

// The slave counts in result 32, the 68000 in sound RAM word 0x800; each is
// sampled twice while on and twice after off.
TEST(Saturn, SlaveAndSoundOnRunTheirCpusAndOffStopsThem)
{
	// the CPUs share the scheduler's default slice of a frame: samples
	// frames apart
	const std::string sample = "\tdelay 600000\n";
	std::string body = "\tsmpc 2\n" + sample + "\tld32 r4,RESULTS + 128\n\tresult 0,r4\n" + sample +
	                   "\tld32 r4,RESULTS + 128\n\tresult 1,r4\n\tsmpc 3\n" + sample +
	                   "\tld32 r4,RESULTS + 128\n\tresult 2,r4\n" + sample + "\tld32 r4,RESULTS + 128\n\tresult 3,r4\n";
	body += "\tli r3,load_sound\n\tjsr @r3\n\tnop\n\tsmpc 6\n" + sample + "\tld32 r4,0x05A01000\n\tresult 4,r4\n" + sample +
	        "\tld32 r4,0x05A01000\n\tresult 5,r4\n\tsmpc 7\n" + sample + "\tld32 r4,0x05A01000\n\tresult 6,r4\n" + sample +
	        "\tld32 r4,0x05A01000\n\tresult 7,r4\n";
	const std::string slave = "\tli r1,RESULTS + 128\n.Lcount:\n\tmov.l @r1,r0\n\tadd #1,r0\n\tmov.l r0,@r1\n\tbra .Lcount\n\tnop\n";
	const std::string sound = "\t.org 0\n\t.long 0x0007FFF0\n\t.long start68\n\t.org 0x400\nstart68:\n\taddq.l #1,0x1000\n\tbra.s start68\n";
	std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ body, slave, "", sound });
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_GT(result(*m, 0), 0u);
	EXPECT_GT(result(*m, 1), result(*m, 0)) << "slave on";
	EXPECT_EQ(result(*m, 3), result(*m, 2)) << "slave off";
	EXPECT_GT(result(*m, 4), 0u);
	EXPECT_GT(result(*m, 5), result(*m, 4)) << "sound on";
	EXPECT_EQ(result(*m, 7), result(*m, 6)) << "sound off";
}

/* ----- machine glue ----- */

TEST(Saturn, SoundRamBackupRamAndTheInitLines)
{
	std::string body;
	// backup RAM: the first start's text on the odd bytes, then a byte write
	for (int k = 0; k < 16; k++)
		body += "\tld8 r4," + std::to_string(0x00180001 + 2 * k) + "\n\tresult " + std::to_string(k) + ",r4\n";
	body += "\tst8 0x00180001,0xAB\n\tld32 r4,0x00180000\n\tresult 16,r4\n";
	// MINIT pulses the slave's input capture, SINIT the master's (FTCSR bit 7)
	body += "\tsmpc 2\n\tdelay 20000\n\tld8 r4,0xFFFFFE11\n\tresult 17,r4\n\tst32 0x01000000,0x1234\n\tdelay 20000\n";
	body += "\tld8 r4,0xFFFFFE11\n\tresult 18,r4\n\tst32 0x01800000,0x5678\n\tld8 r4,0xFFFFFE11\n\tresult 19,r4\n";
	const std::string slave = ".Lwait:\n\tld8 r4,0xFFFFFE11\n\tmov r4,r0\n\ttst #0x80,r0\n\tbt .Lwait\n\tresult 20,r4\n";
	std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ body, slave, "", "" });
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	std::string text;
	for (int k = 0; k < 16; k++)
		text += char(result(*m, k));
	EXPECT_EQ(text, "BackUpRam Format");
	EXPECT_EQ(result(*m, 16), 0x00AB0061u);
	EXPECT_EQ(saturn_machine.backup_ram[0], 0x00AB0061u);
	EXPECT_EQ(saturn_machine.backup_ram[8], 0x00420061u) << "the second copy";
	EXPECT_EQ(result(*m, 17) & 0x80, 0u);
	EXPECT_EQ(result(*m, 18) & 0x80, 0u) << "MINIT is not the master's";
	EXPECT_EQ(result(*m, 19) & 0x80, 0x80u) << "SINIT";
	EXPECT_EQ(result(*m, 20) & 0x80, 0x80u) << "MINIT on the slave";
	EXPECT_NE(m->log().find("cpu maincpu (PC="), std::string::npos);
	EXPECT_NE(m->log().find(") MINIT write = 00001234\n"), std::string::npos) << m->log();
	EXPECT_NE(m->log().find(") SINIT write = 00005678\n"), std::string::npos);

	// a masked 32-bit write to the sound RAM changes its half only
	memory_write_word_32be(m->program(), 0x05A00000, 0x1111);
	memory_write_dword_masked_32be(m->program(), 0x05A00000, 0x12345678, 0x0000FFFF);
	EXPECT_EQ(saturn_machine.sound_ram[0], 0x1111);
	EXPECT_EQ(saturn_machine.sound_ram[1], 0x5678);
	address_space *sound = device_get_space(machine_find_device(*m, "audiocpu"), ADDRESS_SPACE_PROGRAM);
	EXPECT_EQ(memory_read_word_16be(sound, 2), 0x5678);
}

/* ----- VDP2 and VDP1 through the bus ----- */

TEST(Saturn, VideoMemoryWritesAndTheTvModeThroughTheBus)
{
	std::string body = "\tst32 0x05E00000,0x11223344\n\tst8 0x05E00001,0xAA\n\tst16 0x05E00006,0xBEEF\n";
	// VDP1: TVMR 1 and FBCR 0 in one write; two dots read as one word
	body += "\tst32 0x05D00000,0x00010000\n\tst16 0x05C80000,0x1234\n\tst16 0x05C80002,0x5678\n";
	body += "\tld32 r4,0x05C80000\n\tresult 0,r4\n";
	body += "\tst16 0x05F80000,0x8006\n\tdelay 600000\n\tst16 0x05F80000,0x8006\n";
	std::unique_ptr<sys_machine> m = boot(body);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_EQ(stv_vdp2.vram[0], 0x11AA3344u);
	EXPECT_EQ(stv_vdp2.vram[1], 0x0000BEEFu);
	EXPECT_EQ((std::vector<uint8_t>(stv_vdp2.vram_bytes.begin(), stv_vdp2.vram_bytes.begin() + 8)),
	          (std::vector<uint8_t>{ 0x11, 0xAA, 0x33, 0x44, 0, 0, 0xBE, 0xEF }));
	EXPECT_EQ(result(*m, 0), 0x12345678u);
	EXPECT_EQ(stv_vdp1.width, 1024);
	EXPECT_EQ(stv_vdp1.height, 256);
	running_device *screen = (*m)->primary_screen;
	EXPECT_EQ(video_screen_get_width(screen), 800);
	EXPECT_EQ(video_screen_get_height(screen), 525);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 639);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 479);
	EXPECT_EQ(stv_vdp2.res_change_requests, 1u) << "the same value again";
}

TEST(Saturn, DoubleDensityInterlaceGivesTheTallerFrame)
{
	std::unique_ptr<sys_machine> m = boot("\tst16 0x05F80000,0x80D2\n\tdelay 600000\n");
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	running_device *screen = (*m)->primary_screen;
	EXPECT_EQ(video_screen_get_width(screen), 800);
	EXPECT_EQ(video_screen_get_height(screen), 504);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 639);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 479);
	EXPECT_EQ(memory_read_word_32be(m->program(), 0x05F8000A), uint16_t(video_screen_get_vpos(screen) & 0x7FF))
	    << "0x00A: the line";
}

// FBCR mode 0 swaps the framebuffers each frame; mode 3 holds them.
TEST(Saturn, Vdp1FramebuffersSwapEachFrameOrHold)
{
	struct row { const char *fbcr; bool swaps; };
	const row rows[] = { { "0", true }, { "3", false } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.fbcr);
		std::unique_ptr<sys_machine> m = boot(std::string("\tst16 0x05F80000,0x8000\n\tst32 0x05D00000,") + c.fbcr + "\n");
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		m->run_frames(1);
		const uint32_t draw = stv_vdp1.current_draw_framebuffer;
		int changes = 0;
		for (int f = 0; f < 4; f++)
		{
			const uint32_t before = stv_vdp1.current_draw_framebuffer;
			m->run_frames(1);
			changes += stv_vdp1.current_draw_framebuffer != before;
		}
		EXPECT_EQ(changes, c.swaps ? 4 : 0) << "from " << draw;
		EXPECT_NE(stv_vdp1.current_draw_framebuffer, stv_vdp1.current_display_framebuffer);
	}
}

/* ----- sound ----- */

// A square wave of 100 samples looped on slot 0 at the output rate: 441 Hz,
// panned to the middle.
const char *const tone_program = R"(
	.org 0
	.long 0x0007FFF0
	.long start68
	.org 0x400
start68:
	lea 0x2000,%a0
	move.w #49,%d0
1:	move.w #0x4000,(%a0)+
	dbra %d0,1b
	move.w #49,%d0
2:	move.w #0xC000,(%a0)+
	dbra %d0,2b
	move.w #0x000F,0x100400
	lea 0x100000,%a1
	move.w #0x2000,2(%a1)
	move.w #0,4(%a1)
	move.w #100,6(%a1)
	move.w #0x001F,8(%a1)
	move.w #0x3C1F,10(%a1)
	move.w #0,12(%a1)
	move.w #0,14(%a1)
	move.w #0,16(%a1)
	move.w #0,18(%a1)
	move.w #0,20(%a1)
	move.w #0xE000,22(%a1)
	move.w #0x1820,(%a1)
3:	bra.s 3b
)";

TEST(Saturn, SoundOnPlaysTheSoundProgramsToneOnBothSpeakers)
{
	temp_dir dir;
	std::string error;
	sys_write_rom_set(dir, "saturn",
	                  saturn_bios_roms(saturn_bios_parts{ "\tli r3,load_sound\n\tjsr @r3\n\tnop\n\tsmpc 6\n", "", "", tone_program },
	                                   &error));
	ASSERT_EQ(error, "");
	int status = 0;
	const std::string out = sys_drux(dir.path(), "saturn -rompath . -video none -nothrottle -seconds_to_run 2 "
	                                             "-samplerate 48000 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const std::vector<int16_t> wav = sys_wav_samples(dir.read("tone.wav"));
	ASSERT_GT(wav.size(), 2 * 48000u);
	for (int channel = 0; channel < 2; channel++)
	{
		SCOPED_TRACE(channel);
		const std::vector<int16_t> samples = sys_channel(wav, channel);
		EXPECT_GT(sys_tone_level(samples, 24000), 1000.0);
		EXPECT_NEAR(sys_tone_frequency(samples, 48000, 24000), 441.0, 4.41);
	}
}

// A disc of a 16-frame data track and a 150-frame audio track (left
// sample i of frame f: f x 600 + i, right its negation); our BIOS plays the
// audio track from its FAD 166 and -wavwrite at the CD's own rate records
// the track's samples unchanged.
TEST(Saturn, TheCdAudioTrackPlaysIntoTheRecording)
{
	auto left = [](uint32_t frame, uint32_t i) { return int16_t(frame * 600 + i); };
	temp_dir dir;
	ASSERT_TRUE(write_cd_image(dir / "disc.chd", { { "MODE1_RAW", 16, false }, { "AUDIO", 150, false } },
	                           [&](uint32_t lba, uint8_t *frame) {
		                           std::memset(frame, 0, 2352);
		                           if (lba < 16)
			                           return;
		                           for (uint32_t i = 0; i < 588; i++)
		                           {
			                           const uint16_t l = uint16_t(left(lba - 16, i)), r = uint16_t(-left(lba - 16, i));
			                           frame[4 * i] = uint8_t(l >> 8), frame[4 * i + 1] = uint8_t(l);
			                           frame[4 * i + 2] = uint8_t(r >> 8), frame[4 * i + 3] = uint8_t(r);
		                           }
	                           }));
	std::string error;
	sys_write_rom_set(dir, "saturn", saturn_bios_roms(saturn_bios_parts{ "\tst16 0x05890018,0x1080\n\tst16 0x0589001C,0x00A6\n"
	                                                                     "\tst16 0x05890020,0\n\tst16 0x05890024,150\n", "", "", "" },
	                                                  &error));
	ASSERT_EQ(error, "");
	int status = 0;
	const std::string out = sys_drux(dir.path(), "saturn -rompath . -cdrom disc.chd -video none -nothrottle -seconds_to_run 3 "
	                                             "-samplerate 44100 -wavwrite cd.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const std::vector<int16_t> wav = sys_wav_samples(dir.read("cd.wav"));
	const std::vector<int16_t> l = sys_channel(wav, 0), r = sys_channel(wav, 1);
	size_t start = 0;
	while (start + 1 < l.size() && !(l[start] == 0 && l[start + 1] == 1))
		start++;
	ASSERT_LT(start + 150 * 588, l.size()) << "the track's first samples";
	for (uint32_t n = 0; n < 150 * 588; n++)
	{
		ASSERT_EQ(l[start + n], left(n / 588, n % 588)) << "left sample " << n;
		ASSERT_EQ(r[start + n], int16_t(-left(n / 588, n % 588))) << "right sample " << n;
	}
}

// Timer A of the SCSP raises level 1 (SCILV0 bit 6) for the 68000; the SH-2
// waits until it is pending.
TEST(Saturn, AnScspInterruptBeforeSoundOnLeavesThe68000Alone)
{
	const std::string raise = "\tst16 0x05B00424,0x0040\n\tst16 0x05B0041E,0x0040\n\tst16 0x05B00418,0x00F0\n"
	                          ".Lpend:\n\tld16 r4,0x05B00420\n\tmov r4,r0\n\ttst #0x40,r0\n\tbt .Lpend\n\tresult 0,r4\n";
	const std::string sound_on = "\tli r3,load_sound\n\tjsr @r3\n\tnop\n\tsmpc 6\n\tdelay 100000\n";
	struct row { const char *name; std::string body; uint8_t level1; };
	const row rows[] = { { "before", raise, 0 }, { "after", sound_on + raise, 1 } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ c.body, "", "", "" });
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		const cpu_class_data *sound = cpu_get_class_data(machine_find_device(*m, "audiocpu"));
		for (int line = 1; line <= 7; line++)
			EXPECT_EQ(sound->input[line].curstate, line == 1 ? c.level1 : 0) << "line " << line;
		EXPECT_EQ(saturn_machine.scsp_last_line, c.level1);
	}
}

/* ----- save states ----- */

TEST(Saturn, ASaveStateBringsBackBothVideoChipsMemoriesAndWhatIsBuiltFromThem)
{
	// a rotation plane drawn from its cache (a sheared table: A = E = 1,
	// B = 1/8); every pass changes VDP2 registers, VRAM (a name of the
	// plane too) and colour RAM and VDP1 VRAM
	std::string body;
	const uint32_t table[24] = { 0, 0, 0, 0, 0x10000, 0x10000, 0, 0x10000, 0x2000, 0, 0, 0x10000, 0, 0, 0, 0, 0, 0, 0,
		                         0x10000, 0x10000, 0, 0, 0 };
	for (int k = 0; k < 24; k++)
		body += "\tst32 " + std::to_string(0x05E10000 + 4 * k) + "," + std::to_string(table[k]) + "\n";
	body += std::string(palette_0x123) + rotation_plane + R"(
	st16 0x05F80000,0x8000
	st16 0x05F8000E,0x1000
	li r5,0
.Lloop:
	add #1,r5
	li r1,0x05E00400
	mov.l r5,@r1
	li r1,0x05E04010
	mov.l r5,@r1
	li r1,0x05F00010
	mov.l r5,@r1
	li r1,0x05F800E0
	mov.w r5,@r1
	li r1,0x05C00040
	mov.l r5,@r1
	delay 20000
	bra .Lloop
	nop
)";
	std::unique_ptr<sys_machine> m = boot(body);
	ASSERT_TRUE(m);
	m->run_frames(10);
	const stv_vdp2_state vdp2 = stv_vdp2;
	const std::vector<uint32_t> vdp1_vram = stv_vdp1.vram, vdp1_regs = stv_vdp1.regs;
	const std::vector<uint8_t> vdp1_bytes = stv_vdp1.vram_bytes;
	ASSERT_NE(vdp2.vram[0x100], 0u);
	ASSERT_TRUE(save_state(*m, "saturn.sta"));
	m->run_frames(1);
	const sys_picture next = sys_frame(*m);
	ASSERT_GT(std::set<uint32_t>(next.pixels.begin(), next.pixels.end()).size(), 50u) << "the rotation plane shows";
	m->run_frames(99);
	ASSERT_NE(stv_vdp2.vram[0x100], vdp2.vram[0x100]);
	ASSERT_TRUE(load_state(*m, "saturn.sta"));
	EXPECT_TRUE(stv_vdp2.regs == vdp2.regs);
	EXPECT_TRUE(stv_vdp2.vram == vdp2.vram);
	EXPECT_TRUE(stv_vdp2.cram == vdp2.cram);
	EXPECT_TRUE(stv_vdp2.vram_bytes == vdp2.vram_bytes) << "the byte copy";
	// the base bank; the offset banks are built by each screen update
	EXPECT_TRUE(std::equal(vdp2.palette.begin(), vdp2.palette.begin() + 2048, stv_vdp2.palette.begin())) << "the palette";
	EXPECT_TRUE(stv_vdp1.vram == vdp1_vram);
	EXPECT_TRUE(stv_vdp1.regs == vdp1_regs);
	EXPECT_TRUE(stv_vdp1.vram_bytes == vdp1_bytes) << "the byte copy";
	m->run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(*m), next), "") << "the frame after the save, cache rebuilt";
	expect_state_round_trip(*m, 20, [&]() {
		std::vector<uint8_t> ram;
		for (offs_t a = 0x06000000; a < 0x06001000; a++)
			ram.push_back(read8(*m, a));
		return ram;
	});
}

/* ----- bad media ----- */

TEST(Saturn, CartridgeImagesLoadUpToTheSlotsSizeOnly)
{
	struct row { const char *name; size_t size; bool loads; const char *line; };
	const row rows[] = {
		{ "over 4 MB", 0x400001, false, "cart: the image is 4194305 bytes, more than the slot's 4194304: not loaded\n" },
		{ "empty", 0, false, nullptr },
		{ "1 MB", 0x100000, true, nullptr },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		std::string bytes(c.size, '\0');
		for (size_t i = 0; i < bytes.size(); i++)
			bytes[i] = char(i * 7 + 1);
		sys_setup how;
		how.media.push_back({ "cart", "game.bin", bytes });
		std::unique_ptr<sys_machine> m;
		try
		{
			m = boot(saturn_bios_parts(), how);
		}
		catch (...)
		{
			EXPECT_FALSE(c.loads) << "the machine did not start";
			continue;
		}
		ASSERT_TRUE(m);
		EXPECT_TRUE(c.loads) << "started";
		if (c.line)
		{
			EXPECT_NE(m->log().find(c.line), std::string::npos) << m->log();
		}
		const uint8_t first = c.size ? uint8_t(1) : uint8_t(0xFF);
		EXPECT_EQ(read8(*m, 0x02000000), first);
		EXPECT_EQ(read8(*m, 0x02000005), c.size ? uint8_t(5 * 7 + 1) : uint8_t(0xFF));
		EXPECT_EQ(read8(*m, 0x023FFFFF), 0xFF);
		EXPECT_EQ(read8(*m, 0x22400000), first) << "the mirror";
	}
}

TEST(Saturn, BackupRamFilesOfEverySizeLoadAsStatedAndTheWholeArrayIsSaved)
{
	struct row { const char *name; size_t size; const char *line; uint32_t word0, word4095, word4096; };
	const row rows[] = {
		{ "none", SIZE_MAX, nullptr, 0x00420061, 0, 0 },
		{ "empty", 0, "saturn: the backup RAM file is empty: formatted as at a first start\n", 0x00420061, 0, 0 },
		{ "short", 0x3FFF, "saturn: the backup RAM file holds 16383 bytes, not 65536 or 16384: the rest reads 0\n",
		  0x03020100, 0x00FEFDFC, 0 },
		{ "old size", 0x4000, nullptr, 0x03020100, 0xFFFEFDFC, 0 },
		{ "whole", 0x10000, nullptr, 0x03020100, 0xFFFEFDFC, 0x03020100 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		sys_setup how;
		if (c.size != SIZE_MAX)
		{
			std::string bytes(c.size, '\0');
			for (size_t i = 0; i < bytes.size(); i++)
				bytes[i] = char(i);
			how.files["saturn.nv"] = bytes;
		}
		std::unique_ptr<sys_machine> m = boot(saturn_bios_parts(), how);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		EXPECT_EQ(saturn_machine.backup_ram[0], c.word0);
		EXPECT_EQ(saturn_machine.backup_ram[4095], c.word4095);
		EXPECT_EQ(saturn_machine.backup_ram[4096], c.word4096);
		EXPECT_EQ(saturn_machine.backup_ram[0x3FFF], c.size == 0x10000 ? 0xFFFEFDFCu : 0u);
		if (c.line)
		{
			EXPECT_NE(m->log().find(c.line), std::string::npos) << m->log();
		}
		// the whole array goes back, least significant byte first
		memory_write_byte_32be(m->program(), 0x0018FFFF, 0x5A);
		nvram_save(*m);  // as the run loop does at exit
		const std::string saved = m->scratch().read("saturn.nv");
		ASSERT_EQ(saved.size(), 0x10000u);
		EXPECT_EQ(uint8_t(saved[0xFFFC]), 0x5A);
		EXPECT_EQ(uint8_t(saved[2]), uint8_t(c.word0 >> 16));
	}
}

/* ----- the records ----- */

TEST(Saturn, TheFiveRecordsWithTheirBiosChoicesAndAreaCodes)
{
	struct row { const char *name, *parent, *file; uint32_t area; std::vector<std::string> words; };
	const row rows[] = {
		{ "saturn", "0", "sega_101a.bin", 4,
		  { "<description>Saturn (USA)</description>", "<biosset name=\"101a\" description=\"Overseas v1.01a (941115)\" default=\"yes\"/>",
		    "<biosset name=\"100a\" description=\"Overseas v1.00a (941115)\"/>", "name=\"sega_100a.bin\"" } },
		{ "saturnjp", "saturn", "sega_101.bin", 1,
		  { "<biosset name=\"101\" description=\"Japan v1.01 (941228)\" default=\"yes\"/>",
		    "<biosset name=\"1003\" description=\"Japan v1.003 (941012)\"/>", "<biosset name=\"100\" description=\"Japan v1.00 (940921)\"/>",
		    "name=\"sega1003.bin\"", "name=\"sega_100.bin\"" } },
		{ "saturneu", "saturn", "sega_101a.bin", 12,
		  { "<description>Saturn (PAL)</description>", "<biosset name=\"101a\"", "<biosset name=\"100a\"" } },
		{ "vsaturn", "saturn", "vsaturn.bin", 1, { "<manufacturer>JVC</manufacturer>", "name=\"vsaturn.bin\"" } },
		{ "hisaturn", "saturn", "hisaturn.bin", 1, { "<manufacturer>Hitachi</manufacturer>", "name=\"hisaturn.bin\"" } },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		sys_expect_record(c.name, c.parent, GAME_NOT_WORKING, c.words);
		std::unique_ptr<sys_machine> m = boot(saturn_bios_parts{ "\tld8 r4,0x00100033\n\tresult 0,r4\n", "", "", "" },
		                                      sys_setup(), c.name, c.file);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		EXPECT_EQ(result(*m, 0), c.area);
	}
}

/* ----- pictures ----- */

// A Saturn colour (red in bits 4-0) as the frame's ARGB.
uint32_t argb(uint32_t r5, uint32_t g5, uint32_t b5)
{
	auto c8 = [](uint32_t c) { return c << 3; };
	return c8(r5) << 16 | c8(g5) << 8 | c8(b5);
}
uint32_t argb555(uint16_t c) { return argb(c & 0x1F, (c >> 5) & 0x1F, (c >> 10) & 0x1F); }

// The picture our BIOS draws, as the machine's last frame and as
// snap/saturn/final.png of a run of the program with the same BIOS,
// against the one the test computes.
void expect_pictures(sys_machine &m, const saturn_bios_parts &parts, const sys_picture &want)
{
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "") << "the last frame";
	temp_dir dir;
	std::string error;
	sys_write_rom_set(dir, "saturn", saturn_bios_roms(parts, &error));
	ASSERT_EQ(error, "");
	int status = -1;
	const std::string out = sys_drux(dir.path(), "saturn -rompath . -video none -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/saturn/final.png"), want), "") << "final.png";
}
void expect_pictures(sys_machine &m, const std::string &master, const sys_picture &want)
{
	expect_pictures(m, saturn_bios_parts{ master, "", "", "" }, want);
}

// The display set-up our BIOS writes for scroll plane 0 as a 512 x 256
// bitmap at VRAM 0: cycle patterns, the plane on at priority 5, zoom 1 and
// the back screen's colour at byte 0x70000.
const char *const bitmap_setup = R"(
	st32x4 0x05F80010,0x44444444
	st16 0x05F80020,0x0001
	st16 0x05F80078,1
	st16 0x05F8007C,1
	st16 0x05F800F8,5
	st16 0x05F800AC,0x0003
	st16 0x05F800AE,0x8000
	st16 0x05E70000,0x2C63
)";

// The 32,768-colour dots: 0x8000 | 37 x i; the 16M-colour ones 0x80000000
// | 0x010305 x i, and dot 0 0x800000F8 (bytes 80 00 00 F8).
const char *const fill_rgb15 = R"(
	li r1,0x05E00000
	li r3,512 * 256
	li r4,0
.Lf15:	mov r4,r0
	li r2,0x7FFF
	and r2,r0
	li r2,0x8000
	or r2,r0
	mov.w r0,@r1
	add #2,r1
	add #37,r4
	dt r3
	bf .Lf15
)";
const char *const fill_rgb24 = R"(
	li r1,0x05E00000
	li r3,512 * 256
	li r4,0
.Lf24:	mov r4,r0
	li r2,0x00FFFFFF
	and r2,r0
	li r2,0x80000000
	or r2,r0
	mov.l r0,@r1
	add #4,r1
	li r2,0x010305
	add r2,r4
	dt r3
	bf .Lf24
	st32 0x05E00000,0x800000F8
)";

TEST(Saturn, OurBiosDrawsBitmapPlanesAndTheBackScreen)
{
	const uint32_t back = argb555(0x2C63);
	auto word_at = [](int x, int y) {
		const size_t a = size_t(y * 512 + x) * 2;
		return uint16_t(stv_vdp2.vram_bytes[a] << 8 | stv_vdp2.vram_bytes[a + 1]);
	};
	struct row
	{
		const char *name;
		std::string fill;
		const char *chctla, *tvmode;
		std::function<uint32_t(int, int)> want;
	};
	const row rows[] = {
		{ "32,768 colours", fill_rgb15, "0x0032", "0x8000", [&](int x, int y) { return argb555(word_at(x, y)); } },
		{ "16M colours", fill_rgb24, "0x0042", "0x8000",
		  [](int x, int y) {
			  const uint8_t *d = &stv_vdp2.vram_bytes[size_t(y * 512 + x) * 4];
			  return argb(d[3] >> 3, d[2] >> 3, d[1] >> 3);
		  } },
		{ "display off", fill_rgb15, "0x0032", "0x0100", [&](int, int) { return back; } },
		// colour offset A on plane 0: red + 8 in eight-bit steps, clamped
		{ "colour offset", std::string(fill_rgb15) + "\tst16 0x05F80110,1\n\tst16 0x05F80114,8\n", "0x0032", "0x8000",
		  [&](int x, int y) {
			  const uint16_t c = word_at(x, y);
			  return argb(std::min(((c & 0x1Fu) << 3) + 8, 255u) >> 3, (c >> 5) & 0x1F, (c >> 10) & 0x1F);
		  } },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		const std::string body = bitmap_setup + c.fill + "\tst16 0x05F80028," + c.chctla +
		                         "\n\tst16 0x05F80000," + c.tvmode + "\n";
		std::unique_ptr<sys_machine> m = boot(body);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		m->run_frames(3);
		const sys_picture frame = sys_frame(*m);
		ASSERT_EQ(frame.width, 320);
		ASSERT_EQ(frame.height, 224);
		expect_pictures(*m, body, sys_computed_picture(320, 224, c.want));
		if (std::string(c.chctla) == "0x0042")
		{
			EXPECT_EQ(frame.at(0, 0) & 0xFFFFFF, argb555(0x001F)) << "bytes 80 00 00 F8";
		}
	}
}

// Window 0 at (10, 10)-(20, 20) in the 640-dot mode, where X registers are
// dots, over a 16-colour bitmap (words 0x12345678, colour n = 0x0421 x n)
// with the back screen filled (TV-mode bit 8): inside (0x02) hides the
// rectangle but its left edge, outside (0x03) hides the rest.
TEST(Saturn, WindowZeroHidesInsideOrOutsideItsRectangle)
{
	std::string palette;
	for (int n = 1; n < 16; n++)
		palette += "\tst16 " + std::to_string(0x05F00000 + 2 * n) + "," + std::to_string(0x0421 * n) + "\n";
	const std::string fill = R"(
	li r1,0x05E00000
	li r3,0x10000
	li r0,0x12345678
.Lf4:	mov.l r0,@r1
	add #4,r1
	dt r3
	bf .Lf4
)";
	struct row { const char *control; int shown_x, hidden_x; };
	const row rows[] = { { "0x02", 10, 11 }, { "0x03", 10, 9 } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.control);
		const std::string body = std::string(bitmap_setup) + fill + palette +
		                         "\tst16 0x05F80028,0x0002\n\tst16 0x05F800C0,10\n\tst16 0x05F800C2,10\n"
		                         "\tst16 0x05F800C4,20\n\tst16 0x05F800C6,20\n\tst16 0x05F800D0," + c.control +
		                         "\n\tst16 0x05F80000,0x8102\n";
		std::unique_ptr<sys_machine> m = boot(body);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		m->run_frames(3);
		const sys_picture frame = sys_frame(*m);
		ASSERT_EQ(frame.width, 640);
		auto plane = [](int x, int) { return argb555(uint16_t(0x0421 * (1 + (x & 7)))); };
		EXPECT_EQ(frame.at(c.shown_x, 15) & 0xFFFFFF, plane(c.shown_x, 15));
		EXPECT_EQ(frame.at(c.hidden_x, 15) & 0xFFFFFF, argb555(0x2C63));
		EXPECT_EQ(frame.at(100, 100) & 0xFFFFFF, c.hidden_x > c.shown_x ? plane(100, 100) : argb555(0x2C63));
	}
}

// Sprite dots of type 0 over the 32,768-colour bitmap plane, which our BIOS
// writes through 0x05C80000 into the draw framebuffer between two FBCR
// writes of mode 3 (swap at the next frame, then hold): sprite priority
// register 1 (0x0F0 bits 10-8) for priority number 1, colour 0x050 at
// 0x7C1F. At equal priority 5 the sprite is in front, at 4 behind; colour
// 0x7FE is the shadow, halving the plane when 0x0E2 is set; with colour
// calculation (0x0EC bit 6, condition L <= 7) ratio number 1 takes ratio
// register 1 (0x100 bits 12-8) = 15, a blend of alpha 16 x 255 / 31.
TEST(Saturn, SpritesFromTheVdp1FramebufferMixByPriority)
{
	auto plane = [](int x, int y) {
		const size_t a = size_t(y * 512 + x) * 2;
		return uint16_t(stv_vdp2.vram_bytes[a] << 8 | stv_vdp2.vram_bytes[a + 1]);
	};
	auto blend = [](uint16_t src, uint16_t dst, uint32_t a) {
		uint16_t out = 0;
		for (int f = 0; f < 15; f += 5)
			out |= uint16_t(((((src >> f) & 31u) * a + ((dst >> f) & 31u) * (256 - a)) >> 8) << f);
		return out;
	};
	struct row
	{
		const char *name;
		uint16_t dot;
		const char *registers;
		std::function<uint16_t(uint16_t)> over;   // the plane's colour under a sprite dot
	};
	const row rows[] = {
		{ "priority 5 over the plane's 5", 0x4050, "", [](uint16_t) { return uint16_t(0x7C1F); } },
		{ "priority 4 under it", 0x4050, "\tst16 0x05F800F0,0x0400\n", [](uint16_t c) { return c; } },
		{ "shadow", 0x47FE, "\tst16 0x05F800E2,0x0001\n", [](uint16_t c) { return uint16_t((c >> 1) & 0x3DEF); } },
		{ "shadow off", 0x47FE, "", [](uint16_t c) { return c; } },
		{ "colour calculation", 0x4850, "\tst16 0x05F800EC,0x0040\n\tst16 0x05F800E0,0x0700\n\tst16 0x05F80100,0x0F00\n",
		  [&](uint16_t c) { return blend(0x7C1F, c, 16 * 255 / 31); } },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		char fill[1024];
		std::snprintf(fill, sizeof(fill), R"(
	st32 0x05D00000,0x00000003
	delay 600000
	li r1,0x05C80000
	li r5,256
	mov #0,r6
.Lsy:	li r4,512
	mov #0,r7
.Lsx:	mov #0,r0
	li r2,160
	cmp/hs r2,r7
	bt .Lsw
	li r2,100
	cmp/hs r2,r6
	bt .Lsw
	li r0,0x%04X
.Lsw:	mov.w r0,@r1
	add #2,r1
	add #1,r7
	dt r4
	bf .Lsx
	add #1,r6
	dt r5
	bf .Lsy
	st16 0x05D00002,3
	delay 600000
)", c.dot);
		const std::string body = std::string(bitmap_setup) + fill_rgb15 +
		                         "\tst16 0x05F80028,0x0032\n\tst16 0x05F000A0,0x7C1F\n\tst16 0x05F800F0,0x0500\n" +
		                         c.registers + fill + "\tst16 0x05F80000,0x8000\n";
		std::unique_ptr<sys_machine> m = boot(body);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		m->run_frames(2);
		expect_pictures(*m, body, sys_computed_picture(320, 224, [&](int x, int y) {
			return argb555(x < 160 && y < 100 ? c.over(plane(x, y)) : plane(x, y));
		}));
	}
}

// Where a screen dot falls along one axis of a cell plane drawn cell by
// cell at zoom z (16.16 source dots a screen dot) and scroll s: the map
// cell, and the cell's dot as read from its near or its far end (flipped).
// Each cell starts at its own dot 0, so at a zoom above 1 the scroll moves
// the cells, not the dots within them.
struct cell_axis
{
	int cell, dot, flipped_dot;
};
cell_axis axis(int x, int scroll, uint32_t zoom = 0x10000)
{
	const int64_t size = ((int64_t(1) << 32) / zoom) * 8, origin = -int64_t(scroll) * (size / 8);
	auto edge = [&](int64_t c) { return (origin + c * size) >> 16; };
	int64_t c = ((int64_t(x) << 16) - origin) / size;
	while (edge(c + 1) <= x)
		c++;
	while (edge(c) > x)
		c--;
	const int64_t k = x - edge(c), width = edge(c + 1) - edge(c);
	return { int(c), int(((k * zoom) >> 16) & 7), int((((width - 1 - k) * zoom) >> 16) & 7) };
}

// Dot (h, v) of a 16-colour cell plane with two-word names at name_byte
// (64 x 64 per page, every map plane the same) as VRAM and palette_0x123
// give it; back where pen 0.
// With big, characters are 16 x 16 (32 x 32 names a page): cells n to
// n + 3 in rows, flips swapping them as they flip each cell.
uint32_t cell_dot(uint32_t name_byte, cell_axis h, cell_axis v, uint32_t back, bool big = false)
{
	auto byte = [](uint32_t a) { return uint32_t(stv_vdp2.vram_bytes[a & 0xFFFFF]); };
	const int k = big ? 2 : 1, side = 64 / k;
	const uint32_t a = name_byte + 4 * uint32_t((v.cell / k % side) * side + h.cell / k % side);
	const uint32_t name = byte(a) << 24 | byte(a + 1) << 16 | byte(a + 2) << 8 | byte(a + 3);
	const bool fx = name & 0x40000000, fy = name & 0x80000000;
	const int dx = fx ? h.flipped_dot : h.dot, dy = fy ? v.flipped_dot : v.dot;
	const uint32_t i = uint32_t(h.cell % k) ^ (big && fx), j = uint32_t(v.cell % k) ^ (big && fy);
	const uint32_t b = byte(((name & 0x7FFF) + i + 2 * j) * 32 + uint32_t(dy) * 4 + uint32_t(dx) / 2);
	const uint32_t nibble = (dx & 1) ? b & 15 : b >> 4;
	return nibble ? argb555(uint16_t((((name >> 16) & 0x7F) * 16 + nibble) * 0x123 & 0x7FFF)) : back;
}
uint32_t cell_dot(uint32_t name_byte, int u, int v, uint32_t back)
{
	return cell_dot(name_byte, axis(u, 0), axis(v, 0), back);
}

// Scroll plane 0 of 8 x 8 cells in 16 colours with two-word names at
// VRAM 0x40000, scrolled by (3, 5), at zoom 1, 2 (step 0x8000) and 1/2
// (step 0x20000): name n
// takes character n & 0xFF, palette n & 7, a horizontal flip on odd
// columns and a vertical flip on odd rows; colour entry e is 0x123 x e. The
// expected picture reads the names and characters from VRAM dot by dot.
// Line scroll X: table at VRAM 0x60000 (0x0A0), line y scrolled by a further
// 7y & 63 dots. 16 x 16 characters take map planes 0x40 (map offset 1,
// plane 0) x 4 KB.
const char *const line_scroll_x = R"(
	li r1,0x05E60000
	mov #0,r4
	li r5,256
.Lls:	mov r4,r0
	shll2 r0
	shll r0
	sub r4,r0
	and #63,r0
	shll16 r0
	mov.l r0,@r1
	add #4,r1
	add #1,r4
	dt r5
	bf .Lls
	st32 0x05F800A0,0x00030000
	st16 0x05F8009A,0x0002
)";
TEST(Saturn, OurBiosDrawsACellPlaneWithFlipsScrollAndZoom)
{
	struct row
	{
		const char *name;
		uint32_t step;
		const char *registers;   // after the plane's set-up
		bool line_scroll, big;
	};
	const row rows[] = {
		{ "zoom 1", 0x10000, "", false, false },
		{ "step 0x8000", 0x8000, "", false, false },
		{ "step 0x20000", 0x20000, "", false, false },
		{ "line scroll", 0x10000, line_scroll_x, true, false },
		{ "16 x 16", 0x10000, "\tst16 0x05F80028,0x0001\n\tst16 0x05F8003C,0x0001\n\tst16 0x05F80040,0\n\tst16 0x05F80042,0\n", false, true },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		const uint32_t step = c.step;
		char zoom[96];
		std::snprintf(zoom, sizeof(zoom), "\tst32 0x05F80078,0x%08X\n\tst32 0x05F8007C,0x%08X\n", step, step);
		const std::string body = std::string(bitmap_setup) + zoom + R"(
	st32x4 0x05F80010,0x04440444
	li r1,0x05E00000
	li r4,0x11111111
	li r6,0x01030507
	li r5,2048
.Lch:	mov.l r4,@r1
	add r6,r4
	add #4,r1
	dt r5
	bf .Lch
	li r1,0x05E40000
	mov #0,r4
	li r5,4096
.Lnm:	mov r4,r0
	and #0xFF,r0
	mov r0,r6
	mov r4,r0
	and #7,r0
	shll16 r0
	or r0,r6
	mov r4,r0
	and #1,r0
	shll16 r0
	shll8 r0
	shll2 r0
	shll2 r0
	shll2 r0
	or r0,r6
	mov r4,r0
	and #0x40,r0
	shll16 r0
	shll8 r0
	shll r0
	or r0,r6
	mov.l r6,@r1
	add #4,r1
	add #1,r4
	dt r5
	bf .Lnm
)" + std::string(palette_0x123) + R"(
	st16 0x05F80028,0x0000
	st16 0x05F80030,0x0000
	st16 0x05F8003A,0x0000
	st16 0x05F8003C,0x0000
	st16 0x05F80040,0x1010
	st16 0x05F80042,0x1010
	st16 0x05F80070,3
	st16 0x05F80074,5
)" + c.registers + "\tst16 0x05F80000,0x8100\n";
		std::unique_ptr<sys_machine> m = boot(body);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		m->run_frames(3);
		const sys_picture want = sys_computed_picture(320, 224, [&](int x, int y) {
			const int scroll_x = 3 + (c.line_scroll ? (7 * y) & 63 : 0);
			return cell_dot(0x40000, axis(x, scroll_x, step), axis(y, 5, step), argb555(0x2C63), c.big);
		});
		EXPECT_GT(std::set<uint32_t>(want.pixels.begin(), want.pixels.end()).size(), 100u) << "a plain picture";
		expect_pictures(*m, body, want);
	}
}

/* ----- VDP1 command lists ----- */

// The sixteen words of a VDP1 command.
struct vdp1_cmd
{
	uint16_t ctrl = 0, link = 0, pmod = 0, colr = 0, srca = 0, size = 0;
	int16_t xa = 0, ya = 0, xb = 0, yb = 0, xc = 0, yc = 0, xd = 0, yd = 0;
	uint16_t grda = 0;
};
enum : uint16_t { SPRITE = 0, SCALED = 1, DISTORTED = 2, POLYGON = 4, SYSTEM_CLIP = 9, LOCAL = 10, HFLIP = 0x10, VFLIP = 0x20 };

// An 8 x 4 sprite of 8-bit texels 1 + index at VDP1 byte 0x10000, end
// codes and transparency off (the dot is the texel).
vdp1_cmd sprite8x4(int16_t x, int16_t y, uint16_t ctrl = SPRITE)
{
	vdp1_cmd c;
	c.ctrl = ctrl, c.pmod = 0x00E0, c.srca = 0x10000 / 8, c.size = 0x0104, c.xa = x, c.ya = y;
	return c;
}
uint16_t texel8x4(int u, int v) { return uint16_t(1 + v * 8 + u); }

// Its bytes, row by row.
std::vector<uint8_t> texture8x4()
{
	std::vector<uint8_t> t;
	for (int i = 0; i < 32; i++)
		t.push_back(uint8_t(texel8x4(i % 8, i / 8)));
	return t;
}

// Our BIOS writes the VRAM bytes from 0x10000 (the texture of texel8x4
// unless given) and the list (a system clip of 512 x 256 first and an end
// last unless raw), plots every frame (PTMR 2, FBCR mode 0) and shows the
// sprite layer at priority 5 over the back screen, RGB dots as they are:
// a code d is colour entry d (0x123 x d).
std::string vdp1_list_body(const std::vector<vdp1_cmd> &cmds, bool raw = false,
                           const std::vector<uint8_t> &vram = texture8x4())
{
	std::vector<vdp1_cmd> list;
	if (!raw)
	{
		vdp1_cmd clip;
		clip.ctrl = SYSTEM_CLIP, clip.xc = 511, clip.yc = 255;
		list.push_back(clip);
	}
	list.insert(list.end(), cmds.begin(), cmds.end());
	if (!raw)
	{
		vdp1_cmd end;
		end.ctrl = 0x8000;
		list.push_back(end);
	}
	std::string body = palette_0x123;
	char line[64];
	for (size_t i = 0; i < vram.size(); i += 2)
	{
		const uint16_t w = uint16_t(vram[i] << 8 | (i + 1 < vram.size() ? vram[i + 1] : 0));
		std::snprintf(line, sizeof(line), "\tst16 0x%08X,0x%04X\n", 0x05C10000 + uint32_t(i), w);
		body += line;
	}
	for (size_t n = 0; n < list.size(); n++)
	{
		const vdp1_cmd &c = list[n];
		const uint16_t w[15] = { c.ctrl, c.link, c.pmod, c.colr, c.srca, c.size, uint16_t(c.xa), uint16_t(c.ya),
			                     uint16_t(c.xb), uint16_t(c.yb), uint16_t(c.xc), uint16_t(c.yc), uint16_t(c.xd),
			                     uint16_t(c.yd), c.grda };
		for (int i = 0; i < 15; i++)
			if (w[i])
			{
				std::snprintf(line, sizeof(line), "\tst16 0x%08X,0x%04X\n", 0x05C00000 + uint32_t(n * 32 + 2 * i), w[i]);
				body += line;
			}
	}
	return body + R"(
	st16 0x05F800AC,0x0003
	st16 0x05F800AE,0x8000
	st16 0x05E70000,0x2C63
	st16 0x05F800E0,0x0020
	st16 0x05F800F0,0x0005
	st32 0x05D00000,0
	st16 0x05D00004,2
	st16 0x05F80000,0x8100
	delay 600000
)";
}

// A list's dots, read back from the draw framebuffer through 0x05C80000
// (512 dots a row, 0 outside the picture), EDSR bit 1, and the frame
// unless the list is raw.
void expect_vdp1_dots(const std::vector<vdp1_cmd> &cmds, bool raw, const std::function<uint16_t(int, int)> &want,
                      const std::vector<uint8_t> &vram = texture8x4())
{
	const std::string body = vdp1_list_body(cmds, raw, vram);
	std::unique_ptr<sys_machine> m = boot(body);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	m->run_frames(2);
	EXPECT_EQ(memory_read_word_32be(m->program(), 0x05D00010) & 2, 2) << "EDSR: the list ended";
	int differ = 0;
	for (int y = 0; y < 256; y++)
		for (int x = 0; x < 512; x++)
		{
			const uint32_t a = 0x05C80000 + uint32_t(y * 512 + x) * 2;
			const uint16_t got = memory_read_word_32be(m->program(), a);
			if (got != want(x, y) && differ++ < 4)
				ADD_FAILURE() << "dot (" << x << "," << y << ") " << std::hex << got << " not " << want(x, y);
		}
	if (raw)
		return;
	expect_pictures(*m, body, sys_computed_picture(320, 224, [&](int x, int y) {
		const uint16_t d = want(x, y);
		if (d & 0x8000)
			return argb555(d & 0x7FFF);
		return d ? argb555(uint16_t(d * 0x123 & 0x7FFF)) : argb555(0x2C63);
	}));
}

// PTMR 1 from our BIOS: an ordinary list (a clip, an 8 x 6 polygon, the
// end) is drawn and ended at the write, as before; then a list of
// full-screen polygons jumping to themselves is plotted by a write of PTMR
// in a loop for ever. The run reaches its two seconds with exit 0 within
// 60 s of host time, the walks on the VDP1's clock.
TEST(Saturn, PlotOnWriteInALoopRunsOnTheVdp1sClock)
{
	const std::string body = R"(
	st32 0x05D00000,0x00000001
	st16 0x05C00000,0x0009
	st16 0x05C00014,511
	st16 0x05C00016,255
	st16 0x05C00020,0x0004
	st16 0x05C00024,0x00C0
	st16 0x05C00026,0x1234
	st16 0x05C0002C,2
	st16 0x05C0002E,3
	st16 0x05C00030,9
	st16 0x05C00032,3
	st16 0x05C00034,9
	st16 0x05C00036,8
	st16 0x05C00038,2
	st16 0x05C0003A,8
	st16 0x05C00040,0x8000
	st16 0x05D00004,1
	ld16 r4,0x05D00010
	result 0,r4
	ld16 r4,0x05C80C04
	result 1,r4
	st16 0x05C00020,0x1004
	st16 0x05C00022,4
	st16 0x05C00026,0x4321
	st16 0x05C0002C,0
	st16 0x05C0002E,0
	st16 0x05C00030,511
	st16 0x05C00032,0
	st16 0x05C00034,511
	st16 0x05C00036,255
	st16 0x05C00038,0
	st16 0x05C0003A,255
	st8 STATUS,0
	li r4,0x05D00004
	mov #1,r5
.Lplot:
	mov.w r5,@r4
	bra .Lplot
	nop
)";
	temp_dir dir;
	std::string error;
	sys_write_rom_set(dir, "saturn", saturn_bios_roms(saturn_bios_parts{ body, "", "", "" }, &error));
	ASSERT_EQ(error, "");
	ASSERT_TRUE(sys_guest_run_ok(
	    sys_drux_guest_run(dir.path(), "saturn -rompath . -video none -nosound -nothrottle -seconds_to_run 2", 90), 60));
	std::unique_ptr<sys_machine> m = boot(body);
	ASSERT_TRUE(m);
	EXPECT_PASSES(*m);
	EXPECT_EQ(read32(*m, SATURN_BIOS_RESULTS) & 2, 2u) << "EDSR: the ordinary list ended at the write";
	EXPECT_EQ(read32(*m, SATURN_BIOS_RESULTS + 4), 0x1234u) << "its dot (2, 3)";
}

// Work the SCU takes on in a loop for ever: a level-0 transfer of 1 MB
// restarted at once, and a DSP program without END started again and
// again. The run reaches its two seconds with exit 0 within 60 s of host
// time, the transfers on the bus's time and the DSP on its clock.
TEST(Saturn, ScuTransfersAndDspRunsStartedInALoopRunOnTheirTime)
{
	struct row
	{
		const char *what, *body;
	};
	const row rows[] = {
		{ "a 1 MB transfer", R"(
	st32 0x05FE0000,0x06000000
	st32 0x05FE0004,0x00200000
	st32 0x05FE0008,0
	st32 0x05FE000C,0x101
	st32 0x05FE0014,7
	st8 STATUS,0
	li r4,0x05FE0010
	li r5,0x101
.Lkick:
	mov.l r5,@r4
	bra .Lkick
	nop
)" },
		{ "a DSP program without END", R"(
	st32 0x05FE0080,0x00008000
	st32 0x05FE0084,0xD0000000
	st32 0x05FE0084,0
	st8 STATUS,0
	li r4,0x05FE0080
	li r5,0x00018000
.Lstart:
	mov.l r5,@r4
	bra .Lstart
	nop
)" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		temp_dir dir;
		std::string error;
		sys_write_rom_set(dir, "saturn", saturn_bios_roms(saturn_bios_parts{ r.body, "", "", "" }, &error));
		ASSERT_EQ(error, "");
		EXPECT_TRUE(sys_guest_run_ok(
		    sys_drux_guest_run(dir.path(), "saturn -rompath . -video none -nosound -nothrottle -seconds_to_run 2", 90),
		    60));
	}
}

// Each list's dots and the frame.
TEST(Saturn, OurBiosPlotsVdp1CommandListsEachFrame)
{
	auto inside = [](int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
	vdp1_cmd scaled = sprite8x4(5, 1, SCALED);
	scaled.xc = 12, scaled.yc = 4;
	// zoom point 10 is the centre; the negative width flips the preset flip back
	vdp1_cmd centred = sprite8x4(20, 20, SCALED | 0x0A00 | HFLIP);
	centred.xb = -7, centred.yb = 3;
	// turned a quarter: A top right, B bottom right, C bottom left, D top left
	vdp1_cmd turned = sprite8x4(13, 0, DISTORTED);
	turned.xb = 13, turned.yb = 7, turned.xc = 10, turned.yc = 7, turned.xd = 10, turned.yd = 0;
	vdp1_cmd one_dot = sprite8x4(9, 9, DISTORTED);
	one_dot.xb = one_dot.xc = one_dot.xd = 9, one_dot.yb = one_dot.yc = one_dot.yd = 9;
	vdp1_cmd polygon;
	polygon.ctrl = POLYGON, polygon.pmod = 0x00C0, polygon.colr = 0x0021;
	polygon.xa = 40, polygon.ya = 30, polygon.xb = 59, polygon.yb = 30, polygon.xc = 59, polygon.yc = 39, polygon.xd = 40,
	polygon.yd = 39;
	vdp1_cmd outline = polygon, line = polygon;
	outline.ctrl = 5;   // polyline (2,2)-(12,6)
	outline.xa = 2, outline.ya = 2, outline.xb = 12, outline.yb = 2, outline.xc = 12, outline.yc = 6, outline.xd = 2,
	outline.yd = 6;
	line.ctrl = 6;   // line (7,0)-(0,7)
	line.xa = 7, line.ya = 0, line.xb = 0, line.yb = 7;
	vdp1_cmd loop;   // a local-coordinate command that jumps to itself
	loop.ctrl = LOCAL | 0x1000;
	vdp1_cmd end;
	end.ctrl = 0x8000;
	struct row
	{
		const char *name;
		std::vector<vdp1_cmd> cmds;
		bool raw;
		std::function<uint16_t(int, int)> want;
	};
	const row rows[] = {
		{ "normal", { sprite8x4(3, 2) }, false,
		  [&](int x, int y) { return inside(x, y, 3, 2, 10, 5) ? texel8x4(x - 3, y - 2) : 0; } },
		{ "scaled, two points", { scaled }, false,
		  [&](int x, int y) { return inside(x, y, 5, 1, 12, 4) ? texel8x4(x - 5, y - 1) : 0; } },
		{ "scaled about its centre", { centred }, false,
		  [&](int x, int y) { return inside(x, y, 17, 19, 24, 22) ? texel8x4(24 - x, y - 19) : 0; } },
		{ "distorted, turned", { turned }, false,
		  [&](int x, int y) { return inside(x, y, 10, 0, 13, 7) ? texel8x4(y, 3 - (x - 10)) : 0; } },
		{ "distorted, four equal corners", { one_dot }, false,
		  [&](int x, int y) { return x == 9 && y == 9 ? texel8x4(0, 0) : 0; } },
		{ "polygon", { polygon }, false, [&](int x, int y) { return inside(x, y, 40, 30, 59, 39) ? 0x21 : 0; } },
		{ "polyline", { outline }, false,
		  [&](int x, int y) {
			  return inside(x, y, 2, 2, 12, 6) && (y == 2 || y == 6 || x == 2 || x == 12) ? 0x21 : 0;
		  } },
		{ "line", { line }, false, [&](int x, int y) { return x + y == 7 && inside(x, y, 0, 0, 7, 7) ? 0x21 : 0; } },
		{ "beyond the clip's right", { sprite8x4(600, 2) }, false, [](int, int) { return uint16_t(0); } },
		{ "cut at the clip's left", { sprite8x4(-3, 2) }, false,
		  [&](int x, int y) { return inside(x, y, 0, 2, 4, 5) ? texel8x4(x + 3, y - 2) : 0; } },
		// rows 3 and 2 fall above the clip: row 0 shows texture row 1, row 1 row 0
		{ "flipped vertically, cut at the clip's top", { sprite8x4(3, -2, SPRITE | VFLIP) }, false,
		  [&](int x, int y) { return inside(x, y, 3, 0, 10, 1) ? texel8x4(x - 3, 1 - y) : 0; } },
		{ "first command the end", { end, sprite8x4(3, 2) }, true, [](int, int) { return uint16_t(0); } },
		{ "a chain on itself", { loop, sprite8x4(3, 2) }, true, [](int, int) { return uint16_t(0); } },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		expect_vdp1_dots(c.cmds, c.raw, c.want);
	}
}

// An 8 x 1 sprite at (0, 0) of the row's texels over an 8 x 1 polygon of
// the colour `under` (none when 0), the Gouraud table at 0x10010 all
// `gouraud`: the eight dots it leaves.
TEST(Saturn, OurBiosFormsAndMixesVdp1DotsInThePixelRoutines)
{
	constexpr uint16_t U = 0x0045;                            // a colour code
	constexpr uint16_t R = 0x8000 | 8 << 10 | 16 << 5 | 30;   // an RGB dot
	auto rgb = [](int r, int g, int b) { return uint16_t(0x8000 | b << 10 | g << 5 | r); };
	const uint16_t T = rgb(20, 10, 25);
	struct row
	{
		const char *name;
		uint16_t pmod, colr;
		std::vector<uint8_t> tex;
		uint16_t under, gouraud;
		std::array<uint16_t, 8> want;
		uint16_t ctrl = SPRITE;   // or DISTORTED, its four corners on the row
	};
	const row rows[] = {
		{ "256 colours, end codes skip 0xFF", 0x0020, 0x0000, { 1, 2, 0xFF, 3, 0, 4, 5, 6 }, U, 0,
		  { 1, 2, U, 3, U, 4, 5, 6 } },
		{ "16 colours, end code 0xF", 0x0000, 0x0010, { 0x12, 0x0F, 0x34, 0x50 }, U, 0,
		  { 0x11, 0x12, U, U, 0x13, 0x14, 0x15, U } },
		{ "RGB with MSB on", 0x8028, 0, word_bytes({ 0x801F, 0x0000, 0x03E0, 0xFFFF, 0x7C00, 0, 0, 0x8001 }), U, 0,
		  { 0x801F, 0x8000, 0x83E0, U, 0xFC00, 0x8000, 0x8000, 0x8001 } },
		{ "half-transparency over a code", 0x002B, 0, word_bytes({ 0x801F, 0xFC00, 0, 0, 0, 0, 0, 0 }), U, 0,
		  { 0x801F, 0xFC00, U, U, U, U, U, U } },
		{ "half-transparency over RGB", 0x002B, 0, word_bytes({ 0x801F, 0xFC00, 0x83E0, 0, 0, 0, 0, 0x8001 }), R, 0,
		  { dot_average(0x801F, R), dot_average(0xFC00, R), dot_average(0x83E0, R), R, R, R, R, dot_average(0x8001, R) } },
		{ "half-luminance", 0x002A, 0, word_bytes({ 0x801F, 0xFFFE, 0x83E0, 0, 0, 0, 0, 0 }), U, 0,
		  { dot_half(0x801F), dot_half(0xFFFE), dot_half(0x83E0), U, U, U, U, U } },
		{ "shadow over RGB", 0x0029, 0, word_bytes({ 0x801F, 0x801F, 0, 0, 0, 0, 0, 0x8001 }), R, 0,
		  { dot_half(R), dot_half(R), R, R, R, R, R, dot_half(R) } },
		{ "shadow over a code", 0x0029, 0, word_bytes({ 0x801F, 0x801F, 0, 0, 0, 0, 0, 0 }), U, 0, { U, U, U, U, U, U, U, U } },
		{ "mesh", 0x0128, 0, word_bytes({ T, T, T, T, T, T, T, T }), U, 0, { U, T, U, T, U, T, U, T } },
		{ "Gouraud 16", 0x002C, 0, word_bytes({ T, T, T, T, T, T, T, T }), 0, rgb(16, 16, 16), { T, T, T, T, T, T, T, T } },
		{ "Gouraud 0, clamped", 0x002C, 0, word_bytes({ T, T, T, T, T, T, T, T }), 0, 0,
		  { rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9),
		    rgb(4, 0, 9) } },
		{ "Gouraud 0, distorted", 0x002C, 0, word_bytes({ T, T, T, T, T, T, T, T }), 0, 0,
		  { rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9), rgb(4, 0, 9),
		    rgb(4, 0, 9) }, DISTORTED },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		std::vector<vdp1_cmd> cmds;
		if (c.under)
		{
			vdp1_cmd p;
			p.ctrl = POLYGON, p.pmod = 0x00C0, p.colr = c.under, p.xb = p.xc = 7;
			cmds.push_back(p);
		}
		vdp1_cmd s;
		s.ctrl = c.ctrl, s.pmod = c.pmod, s.colr = c.colr, s.srca = 0x10000 / 8, s.size = 0x0101, s.grda = 0x10010 / 8;
		s.xb = s.xc = 7;
		cmds.push_back(s);
		std::vector<uint8_t> vram = c.tex;
		vram.resize(16);
		for (int i = 0; i < 4; i++)
			vram.push_back(uint8_t(c.gouraud >> 8)), vram.push_back(uint8_t(c.gouraud));
		expect_vdp1_dots(cmds, false, [&](int x, int y) { return y == 0 && x < 8 ? c.want[size_t(x)] : uint16_t(0); }, vram);
	}
}

// What one machine leaves in the SCU register file, the SMPC's RAM and
// the SCSP register copy, the next one built in the process does not see.
TEST(Saturn, AMachineStartsWithTheRegisterFilesOfTheLastOneCleared)
{
	{
		std::unique_ptr<sys_machine> first = boot("");
		ASSERT_TRUE(first);
		std::fill(std::begin(saturn_scu_get_state()->stv_scu), std::end(saturn_scu_get_state()->stv_scu), 0xA5A5A5A5u);
		std::fill(std::begin(saturn_smpc_get_state()->smpc_ram), std::end(saturn_smpc_get_state()->smpc_ram), 0xA5);
		std::fill(std::begin(saturn_machine.scsp_regs), std::end(saturn_machine.scsp_regs), 0xA5A5);
	}
	std::unique_ptr<sys_machine> m = boot("");
	ASSERT_TRUE(m);
	for (int w = 32; w < 64; w++)
		EXPECT_EQ(saturn_scu_get_state()->stv_scu[w], 0u) << "SCU word " << w;
	for (uint32_t a = SMPC_IREG0; a < SMPC_COMREG; a += 2)
		EXPECT_EQ(saturn_smpc_get_state()->smpc_ram[a], 0) << "SMPC input " << a;
	for (uint16_t r : saturn_machine.scsp_regs)
		ASSERT_EQ(r, 0);
}

// The rotation plane (set A) over the 16 map planes all plane 1 (names at
// byte 0x4000, characters 0x2000 + from byte 0x40000) with an identity
// parameter table at byte 0x10000: Mx = 100 gives the plane scrolled by
// 100; Mx = -100 with screen-over mode 3 shows only the 512 x 512 square.
TEST(Saturn, TheRotationPlaneWithAnIdentityTableIsThePlaneScrolled)
{
	struct row { uint32_t mx; const char *plsz; int shift; bool square; };
	const row rows[] = { { 0x00640000, "0x0000", 100, false }, { 0xFF9C0000 & 0x3FFFFFC0, "0x0C00", -100, true } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.shift);
		// Xst .. dKAx; A = E = kx = ky = 1, dYst = dX = 1
		const uint32_t table[24] = { 0, 0, 0, 0, 0x10000, 0x10000, 0, 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0,
			                         c.mx, 0, 0x10000, 0x10000, 0, 0, 0 };
		std::string body = std::string(bitmap_setup) + palette_0x123 + "\tst16 0x05F8003A," + c.plsz + "\n";
		for (int k = 0; k < 24; k++)
			body += "\tst32 " + std::to_string(0x05E10000 + 4 * k) + "," + std::to_string(table[k]) + "\n";
		body += rotation_plane;
		std::unique_ptr<sys_machine> m = boot(body);
		ASSERT_TRUE(m);
		EXPECT_PASSES(*m);
		m->run_frames(3);
		const sys_picture want = sys_computed_picture(320, 224, [&](int x, int y) {
			if (c.square && x + c.shift < 0)
				return argb555(0x2C63);
			return cell_dot(0x4000, (x + c.shift) & 511, y & 511, argb555(0x2C63));
		});
		EXPECT_GT(std::set<uint32_t>(want.pixels.begin(), want.pixels.end()).size(), 50u) << "a plain picture";
		expect_pictures(*m, body, want);
	}
}

} // namespace
