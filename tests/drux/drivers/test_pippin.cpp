// The Pippin: a boot ROM of ours (binutils) on the 603 polls the start-up
// addresses and reports through the status block; the disc in the drive
// reads.
#include "beboxrom.h"
#include "cdimage.h"
#include "systest.h"

#include "drux/devices/chd_cd.h"
#include "lib/util/cdrom.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// 1-2: the toggle at F3008800 (low word) reads 04000000, then 0; 3-5: the
// port B latch reads back 0x10 as bit 59, 0x38 as bit 61, others as 0; 6-7:
// the low half of F00DFFF8 reads 0, its high half E1; 8: an unmapped word
// reads all ones; 9: the RAM window at 00C00000.
const char pippin_program[] = R"(
	lis r1, 0xf300
	ori r1, r1, 0x8800
	lwz r4, 4(r1)
	lwz r5, 4(r1)
	lis r3, 0x0400
	cmpw r4, r3
	bne fail1
	cmpwi r5, 0
	bne fail2
	lis r6, 0xf301
	ori r6, r6, 0x6000
	li r7, 0x10
	stb r7, 0(r6)
	lwz r8, 0(r6)
	lis r3, 0x0800
	cmpw r8, r3
	bne fail3
	li r7, 0x38
	stb r7, 0(r6)
	lwz r8, 0(r6)
	lis r3, 0x2000
	cmpw r8, r3
	bne fail4
	li r7, 0x11
	stb r7, 0(r6)
	lwz r8, 0(r6)
	cmpwi r8, 0
	bne fail5
	lis r11, 0xf00d
	ori r11, r11, 0xfff8
	lwz r12, 4(r11)
	cmpwi r12, 0
	bne fail6
	lwz r12, 0(r11)
	cmpwi r12, 0xe1
	bne fail7
	lis r11, 0x1000
	lwz r12, 0(r11)
	cmpwi r12, -1
	bne fail8
	lis r11, 0x00c0
	li r12, 0x1234
	stw r12, 0x1000(r11)
	lwz r13, 0x1000(r11)
	cmpw r12, r13
	bne fail9
)";

std::string pippin_disc(const temp_dir &dir)
{
	write_cd_image(dir / "disc.chd", { { "MODE1", 4, false } },
	               [](uint32_t lba, uint8_t *frame) { std::memset(frame, 0x40 + int(lba), 2048); });
	return dir.read("disc.chd");
}

int run_to_status(sys_machine &m, int frames = 30)
{
	for (int i = 0; i < frames; i++)
	{
		m.run_frames(1);
		address_space *space = m.program();
		if (memory_read_byte_64be(space, kPpcStatus + 1) == 0xde)
			return memory_read_byte_64be(space, kPpcStatus);
	}
	return -1;
}

struct pippin_run
{
	temp_dir dir;
	std::unique_ptr<sys_machine> m;
	pippin_run()
	{
		sys_setup how;
		how.roms = pippin_roms(pippin_program, 9);
		EXPECT_FALSE(how.roms.empty());
		how.media = { { "cdrom", "disc.chd", pippin_disc(dir) } };
		m = std::make_unique<sys_machine>("pippin", how);
	}
};

TEST(Pippin, OurRomPassesTheStartUpPollsAndTheDiscReads)
{
	pippin_run run;
	sys_machine &m = *run.m;
	ASSERT_EQ(run_to_status(m), 0) << m.log();

	running_device *cd = machine_find_device(m.get(), "cdrom");
	ASSERT_NE(cd, nullptr);
	cdrom_file *file = mess_cd_get_cdrom_file(cd);
	ASSERT_NE(file, nullptr);
	uint8_t sector[2048] = {};
	ASSERT_TRUE(cdrom_read_data(file, 0, sector, CD_TRACK_MODE1));
	EXPECT_EQ(sector[0], 0x40);
	EXPECT_EQ(sector[2047], 0x40);
}

// The 64-bit reads, as the bus gives them.
TEST(Pippin, SixtyFourBitReads)
{
	pippin_run run;
	sys_machine &m = *run.m;
	ASSERT_EQ(run_to_status(m), 0) << m.log();
	address_space *space = m.program();
	// the program left the toggle at 0: the next two reads give 04000000, 0
	EXPECT_EQ(memory_read_qword_64be(space, 0xf3008800), 0x04000000ull);
	EXPECT_EQ(memory_read_qword_64be(space, 0xf3008800), 0ull);
	const struct { uint8_t value; uint64_t read; } rows[] = {
		{ 0x10, 1ull << 59 }, { 0x38, 1ull << 61 }, { 0x00, 0 }, { 0xff, 0 },
	};
	for (const auto &row : rows)
	{
		memory_write_qword_64be(space, 0xf3016000, uint64_t(row.value) << 56);
		EXPECT_EQ(memory_read_qword_64be(space, 0xf3016000), row.read) << int(row.value);
		// without the top byte accessed, nothing
		EXPECT_EQ(memory_read_qword_masked_64be(space, 0xf3016000, 0x00ffffffffffffffull), 0ull);
	}
	EXPECT_EQ(memory_read_qword_64be(space, 0xf00dfff8), 0x000000e100000000ull);
	EXPECT_EQ(memory_read_qword_masked_64be(space, 0xf00dfff8, 0x00000000ffffffffull), 0ull);
}

TEST(Pippin, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	const auto roms = pippin_roms(pippin_program, 9);
	ASSERT_FALSE(roms.empty());
	for (const auto &file : roms)
		dir.write("pippin/" + file.first, std::string(file.second.begin(), file.second.end()));
	dir.write("pippin/504par4.0i.ic7", std::string(0x10000, '\0'));
	pippin_disc(dir);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pippin -rompath . -cdrom disc.chd -status 2000"));
}

} // namespace
