// The BeBox: a boot block of ours (binutils) on both 603s programs the
// interrupt masks, the page registers and the PCI bus, reads the flash,
// releases CPU 2 and watches it run; the tables of the bus follow from the
// test's side.
#include "beboxrom.h"
#include "../machine/scsidisk.h"
#include "cdimage.h"
#include "systest.h"

#include "drux/machine/bebox.h"
#include "drux/machine/lsi53c810.h"
#include "drux/machine/scsidev.h"
#include "emu/cpuexec.h"
#include "emu/machine/i8237.h"
#include "emu/machine/intelflash.h"
#include "emu/machine/pic8259.h"
#include "outside_tool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// CPU 2 (bit 25 of the cross-processor register set) reads 80000CFC at
// FFF02E84, stores it at 3004, sets 3000 and jumps into the trap at
// 9421FFF0, which goes on at 0x700 (code CPU 1 put there: 0x77 to 3008).
// CPU 1: 1-2 its mask bit 5 set and cleared; 3 its cross-processor bit 25
// clear; 4 page register 83 reads back 0x12; 5 the bridge's identity at PCI
// device 0; 6 an absent device reads all ones (the word at FFF04000 goes to
// 300C); 8 the high page registers read 0; 9 CPU 2 runs once released and
// reads the fixed 108000FF at FFF02E84; 10 CPU 1 reads the bridge's
// identity there (little-endian); 11 CPU 2 reached 0x700.
const char bebox_program[] = R"(
	lis r1, 0x8000
	lwz r3, -0x0c10(r1)
	andis. r3, r3, 0x0200
	bne cpu2
	lis r3, 0x8000
	ori r3, r3, 0x0020
	stw r3, -0x0f10(r1)
	lwz r4, -0x0f10(r1)
	cmpwi r4, 0x20
	bne fail1
	li r3, 0x20
	stw r3, -0x0f10(r1)
	lwz r4, -0x0f10(r1)
	cmpwi r4, 0
	bne fail2
	lwz r3, -0x0c10(r1)
	andis. r3, r3, 0x0200
	bne fail3
	lis r2, 0x8000
	li r3, 0x12
	stb r3, 0x83(r2)
	lbz r4, 0x83(r2)
	cmpwi r4, 0x12
	bne fail4
	lis r3, 0x8000
	addi r6, r2, 0xcf8
	stwbrx r3, 0, r6
	addi r6, r2, 0xcfc
	lwbrx r4, 0, r6
	lis r5, 0x0001
	ori r5, r5, 0x1057
	cmpw r4, r5
	bne fail5
	lis r3, 0x8000
	ori r3, r3, 0x2800
	addi r6, r2, 0xcf8
	stwbrx r3, 0, r6
	addi r6, r2, 0xcfc
	lwbrx r4, 0, r6
	cmpwi r4, -1
	bne fail6
	lis r3, 0x8000
	addi r6, r2, 0xcf8
	stwbrx r3, 0, r6
	lis r6, 0xfff0
	lwz r4, 0x4000(r6)
	stw r4, 0x300c(0)
	lbz r4, 0x480(r2)
	cmpwi r4, 0
	bne fail8
	lis r3, 0x3900
	ori r3, r3, 0x0077
	stw r3, 0x700(0)
	lis r3, 0x9100
	ori r3, r3, 0x3008
	stw r3, 0x704(0)
	lis r3, 0x4800
	stw r3, 0x708(0)
	li r3, 0
	stw r3, 0x3000(0)
	stw r3, 0x3008(0)
	lis r3, 0xa000
	stw r3, -0x0b10(r1)
	lis r9, 0x0100
	mtctr r9
wait:	lwz r3, 0x3000(0)
	cmpwi r3, 1
	beq woke
	bdnz wait
	b fail9
woke:	lwz r4, 0x3004(0)
	lis r5, 0x1080
	ori r5, r5, 0x00ff
	cmpw r4, r5
	bne fail9
	addi r4, r2, 0xcfc
	lis r7, 0xfff0
	ori r7, r7, 0x2e84
	mtctr r7
	bctrl
	lis r6, 0x5710
	ori r6, r6, 0x0100
	cmpw r5, r6
	bne fail10
	lis r9, 0x0100
	mtctr r9
wait2:	lwz r3, 0x3008(0)
	cmpwi r3, 0x77
	beq done
	bdnz wait2
	b fail11
cpu2:	lis r4, 0x8000
	ori r4, r4, 0x0cfc
	lis r7, 0xfff0
	ori r7, r7, 0x2e84
	mtctr r7
	bctrl
	stw r5, 0x3004(0)
	stw r6, 0x3014(0)
	li r3, 1
	stw r3, 0x3000(0)
	lis r7, 0x9422
	addi r7, r7, -16
	mtctr r7
	bctr
done:
)";

// The boot block: the program at 0x100, two PCI reads at 0x2E84.
std::map<std::string, std::vector<uint8_t>> bebox_roms()
{
	std::vector<uint8_t> top = ppc_boot_megabyte(bebox_program, 11);
	if (top.empty())
		return {};
	const std::vector<uint8_t> sub = sys_assemble(ASM_POWERPC, "\tlwz r5, 0(r4)\n\tlwz r6, 0(r4)\n\tblr\n", 0);
	std::copy(sub.begin(), sub.end(), top.begin() + 0x2e84);
	top.resize(0x4000);
	std::vector<uint8_t> flash(0x20000, 0xff);
	for (int i = 0; i < 8; i++)
		flash[i] = uint8_t(0x10 + i);
	return { { "bootnub.rom", top }, { "bootmain.rom", flash } };
}

int run_to_status(sys_machine &m, int frames = 60)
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

std::unique_ptr<sys_machine> boot(std::vector<std::pair<std::string, std::string>> options = {},
                                  const char *system = "bebox")
{
	sys_setup how;
	how.roms = bebox_roms();
	EXPECT_FALSE(how.roms.empty());
	how.options = options;
	return std::make_unique<sys_machine>(system, how);
}

address_space *space_of(sys_machine &m, const char *tag)
{
	return device_get_space(machine_find_device(m.get(), tag), ADDRESS_SPACE_PROGRAM);
}

TEST(Bebox, OurBootBlockRunsBothProcessors)
{
	auto m = boot();
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	// CPU 2's next read, at FFF02E88 in the same block, reaches the bus
	EXPECT_EQ(memory_read_dword_64be(m->program(), 0x3014), 0x57100100u);
}

TEST(Bebox, TheSameOnThe603e)
{
	auto m = boot({}, "bebox2");
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	EXPECT_EQ(cpu_clock_rate(machine_find_device(m->get(), "ppc2")), 133000000u);
}

TEST(Bebox, InterruptMasksAndLines)
{
	auto m = boot();
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	address_space *s = space_of(*m, "ppc1");
	const uint32_t before = bebox.cpu_imask[0];
	memory_write_qword_64be(s, 0x7ffff0f0, 0x8000000000000000ull);
	EXPECT_EQ(bebox.cpu_imask[0], before);
	// a source with both masks clear asserts nothing until a mask bit is set
	bebox_set_irq_bit(m->get(), 13, 1);
	EXPECT_EQ(bebox.interrupts & 0x2000, 0x2000u);
	EXPECT_EQ(memory_read_qword_64be(s, 0x7ffff2f0) >> 32, bebox.interrupts);
	bebox_set_irq_bit(m->get(), 13, 0);
	// each source's raising and dropping is traced once, however often
	m->clear_log();
	bebox_set_irq_bit(m->get(), 13, 1);
	bebox_set_irq_bit(m->get(), 13, 0);
	bebox_set_irq_bit(m->get(), 14, 1);
	bebox_set_irq_bit(m->get(), 14, 1);
	bebox_set_irq_bit(m->get(), 14, 0);
	const std::string log = m->log();
	EXPECT_EQ(log.find("interrupt #13"), std::string::npos) << log;
	const size_t raised = log.find("Asserting interrupt #14 (");
	EXPECT_NE(raised, std::string::npos) << log;
	EXPECT_EQ(log.find("Asserting interrupt #14", raised + 1), std::string::npos) << log;
	EXPECT_NE(log.find("Clearing interrupt #14 ("), std::string::npos) << log;
	// an unnamed source stops the run
	EXPECT_THROW(bebox_set_irq_bit(m->get(), 0, 1), emu_fatalerror);
	// bit 25 tells the processors apart
	EXPECT_EQ(memory_read_qword_64be(s, 0x7ffff3f0) & (0x02000000ull << 32), 0u);
	EXPECT_NE(memory_read_qword_64be(space_of(*m, "ppc2"), 0x7ffff3f0) & (0x02000000ull << 32), 0u);
	memory_write_qword_64be(s, 0x7ffff3f0, 0xc000000000000000ull);
	EXPECT_EQ(bebox.crossproc_interrupts & 0x40000000u, 0x40000000u);
	memory_write_qword_64be(s, 0x7ffff3f0, 0x4000000000000000ull);
	EXPECT_EQ(bebox.crossproc_interrupts & 0x40000000u, 0u);
}

TEST(Bebox, PageRegistersAndHighPages)
{
	auto m = boot();
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	address_space *s = space_of(*m, "ppc1");
	memory_write_byte_64be(s, 0x80000083, 0x12);
	EXPECT_EQ(bebox.dma_offset[0][1] & 0xff, 0x12);
	memory_write_byte_64be(s, 0x80000483, 0x05);
	EXPECT_EQ(bebox.dma_offset[0][1], 0x0512);
	EXPECT_EQ(memory_read_byte_64be(s, 0x80000083), 0x12);
	// slot 0 has no channel; the window repeats every 16 bytes
	memory_write_byte_64be(s, 0x80000080, 0x44);
	EXPECT_EQ(memory_read_byte_64be(s, 0x80000090), 0x44);
	// the high page registers read 0, logged once
	// (the boot block read them too)
	EXPECT_EQ(memory_read_qword_64be(s, 0x80000480), 0u);
	EXPECT_EQ(memory_read_qword_64be(s, 0x80000488), 0u);
	const std::string log = m->log();
	const size_t first = log.find("high page registers");
	EXPECT_NE(first, std::string::npos) << log;
	EXPECT_EQ(log.find("high page registers", first + 1), std::string::npos) << "logged once";
	// lane splitting: only the accessed lane is read
	EXPECT_EQ(memory_read_qword_masked_64be(s, 0x80000080, 0x000000ff00000000ull), 0x12ull << 32);
	// the bridge logs a change of its bank enable
	m->clear_log();
	memory_write_dword_64be(s, 0x80000cf8, 0xa0000080);
	memory_write_dword_64be(s, 0x80000cfc, 0x01000000);
	EXPECT_NE(m->log().find("mpc105_update_memory(machine): Updating memory (bank enable=0x01)"), std::string::npos)
	    << m->log();
}

TEST(Bebox, SlaveTrapAndPciReads)
{
	auto m = boot();
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	EXPECT_EQ(memory_read_qword_64be(space_of(*m, "ppc2"), 0x9421fff0), 0x380007007c0903a6ull);
	EXPECT_EQ(memory_read_qword_64be(space_of(*m, "ppc2"), 0x9421fff8), 0x4e80042000000000ull);
	EXPECT_NE(memory_read_qword_64be(space_of(*m, "ppc1"), 0x9421fff0), 0x380007007c0903a6ull) << "CPU 1 has no trap";
	EXPECT_EQ(memory_read_dword_64be(space_of(*m, "ppc2"), 0x00003008), 0x77u) << "CPU 2 ran the code at 0x700";
	// the flash's byte order within each unit is reversed
	uint64_t flash = 0;
	for (int n = 0; n < 8; n++)
		flash = flash << 8 | intelflash_read(0, 7 - n);
	EXPECT_EQ(memory_read_qword_64be(space_of(*m, "ppc1"), 0xfff04000), flash);
	EXPECT_EQ(memory_read_dword_64be(space_of(*m, "ppc1"), 0x300c), uint32_t(flash >> 32)) << "the program's read";
}

TEST(Bebox, EightMegabytesLeaveAGap)
{
	auto m = boot({ { "ramsize", "8M" } });
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	address_space *s = space_of(*m, "ppc1");
	memory_write_dword_64be(s, 0x00100000, 0x12345678);
	EXPECT_EQ(memory_read_dword_64be(s, 0x02100000), 0x12345678u);
	EXPECT_EQ(memory_read_dword_64be(s, 0x007ffffc), memory_read_dword_64be(s, 0x027ffffc));
	memory_write_dword_64be(s, 0x01000000, 0xabcdef01);
	EXPECT_NE(memory_read_dword_64be(s, 0x01000000), 0xabcdef01u);
}

TEST(Bebox, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	const auto roms = bebox_roms();
	ASSERT_FALSE(roms.empty());
	for (const auto &file : roms)
		dir.write("bebox/" + file.first, std::string(file.second.begin(), file.second.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "bebox -rompath . -status 2000"));
}


/* ----- the devices: timer, interrupt controller, IDE, VGA ----- */

// The PIT's counter 0 (mode 2) through the master 8259 (vector base 8, IR0
// only) to CPU 1's mask bit 5: the handler at FFF00500 acknowledges at
// BFFFFFF0, keeps the vector at 3024, counts at 3020 and ends the interrupt.
// 1: no three interrupts in time. 2: the vector is not 8. Then sector 5 of
// the hard disk to 4000 through the IDE command block (3: the status never
// shows DRQ; 4: the status shows ERR). Then the VGA: sequencer 6 = 12h,
// 7 = 01h, the display on (CR17 = 80h), DAC entries 0-7 the eight corner
// colours (63: 252 on the screen), and the frame buffer
// at C1000000 pixel (x, y) = (x / 80 + y / 60) AND 7.
const char bebox_devices_program[] = R"(
	b main
	.org 0x500
	lis r31, 0xc000
	lbz r30, -16(r31)
	stw r30, 0x3024(0)
	lwz r29, 0x3020(0)
	addi r29, r29, 1
	stw r29, 0x3020(0)
	li r28, 0x20
	lis r31, 0x8000
	stb r28, 0x20(r31)
	rfi
main:	lis r2, 0x8000
	li r3, 0
	stw r3, 0x3020(0)
	li r3, 0x11
	stb r3, 0x20(r2)
	li r3, 0x08
	stb r3, 0x21(r2)
	li r3, 0x04
	stb r3, 0x21(r2)
	li r3, 0x01
	stb r3, 0x21(r2)
	li r3, 0xfe
	stb r3, 0x21(r2)
	li r3, 0x34
	stb r3, 0x43(r2)
	li r3, 0x00
	stb r3, 0x40(r2)
	li r3, 0x10
	stb r3, 0x40(r2)
	lis r3, 0x8000
	ori r3, r3, 0x0020
	stw r3, -0x0f10(r2)
	mfmsr r3
	ori r3, r3, 0x8000
	mtmsr r3
	lis r9, 0x0100
	mtctr r9
wait:	lwz r3, 0x3020(0)
	cmpwi r3, 3
	bge ticks
	bdnz wait
	b fail1
ticks:	mfmsr r3
	rlwinm r3, r3, 0, 17, 15
	mtmsr r3
	lwz r3, 0x3024(0)
	cmpwi r3, 8
	bne fail2
	li r3, 0xe0
	stb r3, 0x1f6(r2)
	li r3, 1
	stb r3, 0x1f2(r2)
	li r3, 5
	stb r3, 0x1f3(r2)
	li r3, 0
	stb r3, 0x1f4(r2)
	stb r3, 0x1f5(r2)
	li r3, 0x20
	stb r3, 0x1f7(r2)
	lis r9, 0x0010
	mtctr r9
drq:	lbz r3, 0x1f7(r2)
	andi. r4, r3, 0x01
	bne fail4
	andi. r4, r3, 0x88
	cmpwi r4, 0x08
	beq sector
	bdnz drq
	b fail3
sector:	li r9, 512
	mtctr r9
	li r5, 0x4000
byte:	lbz r3, 0x1f0(r2)
	stb r3, 0(r5)
	addi r5, r5, 1
	bdnz byte
	li r3, 6
	stb r3, 0x3c4(r2)
	li r3, 0x12
	stb r3, 0x3c5(r2)
	li r3, 7
	stb r3, 0x3c4(r2)
	li r3, 0x01
	stb r3, 0x3c5(r2)
	li r3, 0x17
	stb r3, 0x3b4(r2)
	li r3, 0x80
	stb r3, 0x3b5(r2)
	li r3, 0
	stb r3, 0x3c8(r2)
	li r6, 0
dac:	andi. r3, r6, 1
	neg r3, r3
	andi. r3, r3, 63
	stb r3, 0x3c9(r2)
	rlwinm r3, r6, 31, 31, 31
	neg r3, r3
	andi. r3, r3, 63
	stb r3, 0x3c9(r2)
	rlwinm r3, r6, 30, 31, 31
	neg r3, r3
	andi. r3, r3, 63
	stb r3, 0x3c9(r2)
	addi r6, r6, 1
	cmpwi r6, 8
	blt dac
	lis r5, 0xc100
	li r7, 0
row:	li r8, 0
	li r10, 60
	divwu r11, r7, r10
col:	li r10, 80
	divwu r12, r8, r10
	add r12, r12, r11
	andi. r12, r12, 7
	stb r12, 0(r5)
	addi r5, r5, 1
	addi r8, r8, 1
	cmpwi r8, 640
	blt col
	addi r7, r7, 1
	cmpwi r7, 480
	blt row
)";

const uint32_t kCornerColours[8] = { 0xff000000, 0xfffc0000, 0xff00fc00, 0xfffcfc00,
	                                 0xff0000fc, 0xfffc00fc, 0xff00fcfc, 0xfffcfcfc };

std::map<std::string, std::vector<uint8_t>> bebox_device_roms()
{
	std::vector<uint8_t> top = ppc_boot_megabyte(bebox_devices_program, 4);
	if (top.empty())
		return {};
	top.resize(0x4000);
	return { { "bootnub.rom", top }, { "bootmain.rom", std::vector<uint8_t>(0x20000, 0xff) } };
}

TEST(BeboxDevices, TimerInterruptsIdeSectorAndTheCirrusPicture)
{
	temp_dir dir;
	make_scsidisk(dir / "disk.chd");
	sys_setup how;
	how.roms = bebox_device_roms();
	ASSERT_FALSE(how.roms.empty());
	how.media = { { "harddisk", "disk.chd", dir.read("disk.chd") } };
	sys_machine m("bebox", how);
	address_space *s = m.program();
	ASSERT_EQ(run_to_status(m, 120), 0) << "IDE status " << std::hex << int(memory_read_byte_64be(s, 0x800001f7));
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(memory_read_byte_64be(s, 0x4000 + i), scsidisk_pattern(5, i)) << "byte " << i;
	m.run_frames(2);
	const sys_picture want = sys_computed_picture(640, 480, [](int x, int y) { return kCornerColours[(x / 80 + y / 60) & 7]; });
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// The CD-ROM drive is the SCSI target at ID 3 beside the hard disk at 0,
// reading the disc of the "cdrom" image.
TEST(BeboxDevices, CdRomIsTheScsiTargetAtIdThree)
{
	temp_dir dir;
	ASSERT_TRUE(write_cd_image(dir / "disc.chd", { { "MODE1", 4, false } },
	                           [](uint32_t, uint8_t *frame) { std::fill(frame, frame + 2048, uint8_t(0x5a)); }));
	sys_setup how;
	how.roms = bebox_device_roms();
	ASSERT_FALSE(how.roms.empty());
	how.media = { { "cdrom", "disc.chd", dir.read("disc.chd") } };
	sys_machine m("bebox", how);
	ASSERT_NE(lsi53c810_get_device(0), nullptr);
	scsi_instance *cd = lsi53c810_get_device(3);
	ASSERT_NE(cd, nullptr);
	EXPECT_NE(scsi_get_device(cd), nullptr) << "the disc";
}

TEST(BeboxDevices, FinalPictureFromTheCommandLine)
{
	temp_dir dir;
	for (const auto &file : bebox_device_roms())
		dir.write("bebox/" + file.first, std::string(file.second.begin(), file.second.end()));
	make_scsidisk(dir / "disk.chd");
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bebox -rompath . -harddisk disk.chd -video none -seconds_to_run 2", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(640, 480, [](int x, int y) { return kCornerColours[(x / 80 + y / 60) & 7]; });
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/bebox/final.png"), want), "");
}

// A 40 x 25 text mode of 8 x 8 cells: every cell the character 41h in
// white (attribute 15) on blue (1), its glyph a diagonal (scan line s has
// dot s set), the cells (character, attribute) and the font (32 bytes a
// character) written through the VGA window at C00A0000 (map 0: the whole
// memory), the display on through CR17.
const char bebox_text_program[] = R"(
	lis r2, 0x8000
	li r3, 0x01
	stb r3, 0x3c2(r2)
	li r3, 1
	stb r3, 0x3c4(r2)
	stb r3, 0x3c5(r2)
	bl regs
	.byte 0x01, 39, 0x12, 199, 0x07, 0, 0x09, 7, 0x0a, 0x20, 0x0c, 0, 0x0d, 0, 0x13, 20, 0x17, 0x80, 0xff, 0xff
	.align 2
regs:	mflr r7
next:	lbz r3, 0(r7)
	cmpwi r3, 0xff
	beq regs_done
	lbz r4, 1(r7)
	stb r3, 0x3d4(r2)
	stb r4, 0x3d5(r2)
	addi r7, r7, 2
	b next
regs_done:
	lbz r3, 0x3da(r2)
	li r6, 0
attr:	stb r6, 0x3c0(r2)
	stb r6, 0x3c0(r2)
	addi r6, r6, 1
	cmpwi r6, 16
	blt attr
	li r3, 0x10
	stb r3, 0x3c0(r2)
	li r3, 0x00
	stb r3, 0x3c0(r2)
	li r3, 0x12
	stb r3, 0x3c0(r2)
	li r3, 0x0f
	stb r3, 0x3c0(r2)
	li r3, 0x14
	stb r3, 0x3c0(r2)
	li r3, 0x00
	stb r3, 0x3c0(r2)
	li r3, 0x20
	stb r3, 0x3c0(r2)
	li r3, 6
	stb r3, 0x3ce(r2)
	li r3, 0
	stb r3, 0x3cf(r2)
	li r3, 1
	stb r3, 0x3c8(r2)
	li r3, 0
	stb r3, 0x3c9(r2)
	stb r3, 0x3c9(r2)
	li r3, 63
	stb r3, 0x3c9(r2)
	li r3, 15
	stb r3, 0x3c8(r2)
	li r3, 63
	stb r3, 0x3c9(r2)
	stb r3, 0x3c9(r2)
	stb r3, 0x3c9(r2)
	lis r5, 0xc00a
	li r6, 0
glyph:	li r3, 0x80
	srw r3, r3, r6
	addi r8, r6, 0x41 * 32
	stbx r3, r5, r8
	addi r6, r6, 1
	cmpwi r6, 8
	blt glyph
	li r6, 0
	li r3, 0x41
	li r4, 0x1f
cells:	rlwinm r8, r6, 1, 0, 30
	stbx r3, r5, r8
	addi r8, r8, 1
	stbx r4, r5, r8
	addi r6, r6, 1
	cmpwi r6, 1000
	blt cells
)";

// The floppy: the glue reset (DOR 00 then 1C), the uPD765's sense, specify
// and recalibrate, then sector 1 of track 0 read through DMA channel 2
// (page 0, address 5000, 512 bytes) with its seven result bytes at 3040.
// 1: no interrupt in time; 2: the command was invalid (ST0 bit 7).
const char bebox_floppy_program[] = R"(
	lis r2, 0x8000
	li r3, 0x00
	stb r3, 0x3f2(r2)
	li r3, 0x1c
	stb r3, 0x3f2(r2)
	li r3, 0
	stb r3, 0x3f7(r2)
	bl wait_int
	li r3, 0x08
	bl fdc_out
	bl fdc_in
	bl fdc_in
	li r3, 0x03
	bl fdc_out
	li r3, 0xdf
	bl fdc_out
	li r3, 0x02
	bl fdc_out
	li r3, 0x07
	bl fdc_out
	li r3, 0x00
	bl fdc_out
	bl wait_int
	li r3, 0x08
	bl fdc_out
	bl fdc_in
	bl fdc_in
	li r3, 0x06
	stb r3, 0x0a(r2)
	stb r3, 0x0c(r2)
	li r3, 0x46
	stb r3, 0x0b(r2)
	li r3, 0x00
	stb r3, 0x04(r2)
	li r3, 0x50
	stb r3, 0x04(r2)
	li r3, 0xff
	stb r3, 0x05(r2)
	li r3, 0x01
	stb r3, 0x05(r2)
	li r3, 0
	stb r3, 0x81(r2)
	stb r3, 0x481(r2)
	stb r3, 0x08(r2)
	li r3, 0x02
	stb r3, 0x0a(r2)
	li r3, 0x46
	bl fdc_out
	li r3, 0x00
	bl fdc_out
	li r3, 0x00
	bl fdc_out
	li r3, 0x00
	bl fdc_out
	li r3, 0x01
	bl fdc_out
	li r3, 0x02
	bl fdc_out
	li r3, 0x01
	bl fdc_out
	li r3, 0x1b
	bl fdc_out
	li r3, 0xff
	bl fdc_out
	bl wait_int
	li r9, 7
	mtctr r9
	li r5, 0x3040
result:	mfctr r10
	bl fdc_in
	mtctr r10
	stb r3, 0(r5)
	addi r5, r5, 1
	bdnz result
	lbz r3, 0x3040(0)
	andi. r3, r3, 0x80
	bne fail2
	b floppy_done
wait_int:
	lis r11, 0x0100
	lis r12, 0x8000
wi:	lwz r13, -0x0d10(r12)
	andi. r13, r13, 0x2000
	bnelr
	addic. r11, r11, -1
	bne wi
	b fail1
fdc_out:
	lbz r13, 0x3f4(r2)
	andi. r13, r13, 0xc0
	cmpwi r13, 0x80
	bne fdc_out
	stb r3, 0x3f5(r2)
	blr
fdc_in:
	lbz r13, 0x3f4(r2)
	andi. r13, r13, 0xc0
	cmpwi r13, 0xc0
	bne fdc_in
	lbz r3, 0x3f5(r2)
	blr
floppy_done:
)";

TEST(BeboxDevices, FloppySectorThroughDma)
{
	std::vector<uint8_t> top = ppc_boot_megabyte(bebox_floppy_program, 2);
	ASSERT_FALSE(top.empty());
	top.resize(0x4000);
	std::string image(737280, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(i * 7 + 3);
	sys_setup how;
	how.roms = { { "bootnub.rom", top }, { "bootmain.rom", std::vector<uint8_t>(0x20000, 0xff) } };
	how.media = { { "floppydisk", "disk.dsk", image } };
	sys_machine m("bebox", how);
	address_space *s = m.program();
	ASSERT_EQ(run_to_status(m, 300), 0) << "ST0 " << std::hex << int(memory_read_byte_64be(s, 0x3040)) << " "
	                                    << int(memory_read_byte_64be(s, 0x3041));
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(memory_read_byte_64be(s, 0x5000 + i), uint8_t(i * 7 + 3)) << "byte " << i;
}

TEST(BeboxDevices, TextModeFinalPicture)
{
	std::vector<uint8_t> top = ppc_boot_megabyte(bebox_text_program, 0);
	ASSERT_FALSE(top.empty());
	top.resize(0x4000);
	temp_dir dir;
	dir.write("bebox/bootnub.rom", std::string(top.begin(), top.end()));
	dir.write("bebox/bootmain.rom", std::string(0x20000, '\xff'));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bebox -rompath . -video none -seconds_to_run 2", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(320, 200, [](int x, int y) {
		return (x & 7) == (y & 7) ? 0xfffcfcfcu : 0xff0000fcu;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/bebox/final.png"), want), "");
}


/* ----- the glue, from the test's side ----- */

int line_state(sys_machine &m, const char *cpu)
{
	return cpu_get_class_data(machine_find_device(m.get(), cpu))->input[INPUT_LINE_IRQ0].curstate;
}

// The booted machine with CPU 1's mask and the lines settled.
std::unique_ptr<sys_machine> booted()
{
	auto m = boot();
	EXPECT_EQ(run_to_status(*m), 0) << m->log();
	return m;
}

TEST(BeboxGlue, ProcessorLines)
{
	auto m = booted();
	address_space *s = space_of(*m, "ppc1");
	auto settle = [&] { m->run_cycles(100); };
	// a source with both masks clear asserts no line; a mask bit set asserts it at once
	bebox.cpu_imask[0] = bebox.cpu_imask[1] = 0;
	bebox_set_irq_bit(m->get(), 13, 1);
	settle();
	EXPECT_EQ(line_state(*m, "ppc1"), CLEAR_LINE);
	EXPECT_EQ(line_state(*m, "ppc2"), CLEAR_LINE);
	memory_write_qword_64be(s, 0x7ffff1f0, 0x8000200000000000ull);
	settle();
	EXPECT_EQ(line_state(*m, "ppc2"), ASSERT_LINE);
	EXPECT_EQ(line_state(*m, "ppc1"), CLEAR_LINE);
	memory_write_qword_64be(s, 0x7ffff1f0, 0x0000200000000000ull);
	bebox_set_irq_bit(m->get(), 13, 0);
	settle();
	EXPECT_EQ(line_state(*m, "ppc2"), CLEAR_LINE);
	// the cross-processor rows: bit 30 active high on CPU 1, bit 27 active low
	const struct { uint64_t write; int cpu1; } rows[] = {
		{ 0xc000000000000000ull, ASSERT_LINE }, { 0x4000000000000000ull, CLEAR_LINE },
		{ 0x8800000000000000ull, CLEAR_LINE }, { 0x0800000000000000ull, ASSERT_LINE },
	};
	for (const auto &row : rows)
	{
		memory_write_qword_64be(s, 0x7ffff3f0, row.write);
		settle();
		EXPECT_EQ(line_state(*m, "ppc1"), row.cpu1) << std::hex << row.write;
	}
	// writes with bit 31 only, and the mask unchanged, log nothing
	m->clear_log();
	memory_write_qword_64be(s, 0x7ffff0f0, 0x8000000000000000ull);
	EXPECT_EQ(m->log().find("imask"), std::string::npos) << m->log();
}

// With the master's vector base 0, its input 2 acknowledges as 2: the
// read then gives the slave's vector, and source 5 clears either way.
TEST(BeboxGlue, AcknowledgeThroughTheCascade)
{
	auto m = booted();
	address_space *s = space_of(*m, "ppc1");
	auto pic = [&](offs_t port, std::initializer_list<uint8_t> bytes) {
		for (uint8_t b : bytes)
			memory_write_byte_64be(s, port, b);
	};
	pic(0x80000020, { 0x11 });
	pic(0x80000021, { 0x00, 0x04, 0x01, 0xfb });
	pic(0x800000a0, { 0x11 });
	pic(0x800000a1, { 0x70, 0x02, 0x01, 0x00 });
	pic8259_ir3_w(machine_find_device(m->get(), "pic8259_slave"), 1);
	EXPECT_NE(bebox.interrupts & 0x20, 0u) << "the master's output is source 5";
	EXPECT_EQ(memory_read_qword_64be(s, 0xbffffff0), 0x73ull << 56);
	EXPECT_EQ(bebox.interrupts & 0x20, 0u);
}

TEST(BeboxGlue, DmaPagesReachMemoryOnlyThroughTheFirstController)
{
	auto m = booted();
	address_space *s = space_of(*m, "ppc1");
	// channel 1, write transfers (I/O to memory), single, 3 bytes from 0100
	auto program = [&](offs_t base, int stride) {
		auto reg = [&](int r, uint8_t v) { memory_write_byte_64be(s, base + offs_t(r * stride), v); };
		reg(0x0d, 0);
		reg(0x08, 0x00);
		reg(0x0b, 0x45);
		reg(0x0c, 0);
		reg(0x02, 0x00);
		reg(0x02, 0x01);
		reg(0x03, 0x02);
		reg(0x03, 0x00);
		reg(0x0a, 0x01);
	};
	memory_write_byte_64be(s, 0x80000083, 0x12);
	memory_write_byte_64be(s, 0x80000483, 0x01);
	for (offs_t a = 0x01120100; a < 0x01120104; a++)
		memory_write_byte_64be(s, a, 0x5a);
	program(0x800000c0, 2);
	i8237_dreq1_w(machine_find_device(m->get(), "dma8237_2"), 1);
	m->run_cycles(2000);
	for (offs_t a = 0x01120100; a < 0x01120103; a++)
		EXPECT_EQ(memory_read_byte_64be(s, a), 0x5a) << "dma8237_2 reached " << std::hex << a;
	program(0x80000000, 1);
	i8237_dreq1_w(machine_find_device(m->get(), "dma8237_1"), 1);
	m->run_cycles(2000);
	for (offs_t a = 0x01120100; a < 0x01120103; a++)
		EXPECT_NE(memory_read_byte_64be(s, a), 0x5a) << "no transfer to " << std::hex << a;
	EXPECT_EQ(memory_read_byte_64be(s, 0x01120103), 0x5a) << "three bytes only";
	EXPECT_EQ(bebox.dma_channel, 1);
}

TEST(BeboxGlue, FloppyAndIdeShareTheirWindow)
{
	auto m = booted();
	address_space *s = space_of(*m, "ppc1");
	// the floppy glue's reset with interrupts on raises source 13; at 3F6 it does not
	bebox_set_irq_bit(m->get(), 13, 0);
	memory_write_byte_64be(s, 0x800003f6, 0x00);
	memory_write_byte_64be(s, 0x800003f6, 0x0c);
	m->run_cycles(20000);
	EXPECT_EQ(bebox.interrupts & 0x2000, 0u) << "3F6 reached the floppy glue";
	memory_write_byte_64be(s, 0x800003f2, 0x00);
	memory_write_byte_64be(s, 0x800003f2, 0x0c);
	m->run_cycles(20000);
	EXPECT_NE(bebox.interrupts & 0x2000, 0u) << "3F2 did not reach the floppy glue";
	// the IDE control register at 3F6: interrupts off, then on
	memory_write_byte_64be(s, 0x800003f6, 0x02);
	memory_write_byte_64be(s, 0x800001f6, 0xe0);
	memory_write_byte_64be(s, 0x800001f7, 0xec);
	m->run_cycles(20000);
	EXPECT_EQ(bebox.interrupts & 0x80, 0u) << "the IDE interrupt while disabled";
}

TEST(BeboxGlue, GraphicsCardResetAndPciFunction)
{
	auto m = booted();
	address_space *s = space_of(*m, "ppc1");
	auto seq6 = [&] {
		memory_write_byte_64be(s, 0x800003c4, 6);
		return memory_read_byte_64be(s, 0x800003c5);
	};
	memory_write_byte_64be(s, 0x800003c4, 6);
	memory_write_byte_64be(s, 0x800003c5, 0x12);
	ASSERT_EQ(seq6(), 0x12);
	memory_write_byte_64be(s, 0x800042ed, 0x7f);
	EXPECT_EQ(seq6(), 0x12) << "0x7F reset the VGA";
	memory_write_byte_64be(s, 0x800042ed, 0x80);
	EXPECT_NE(seq6(), 0x12) << "0x80 did not reset the VGA";
	// PCI device 1: the card's identity
	memory_write_dword_64be(s, 0x80000cf8, 0x00080080);
	EXPECT_EQ(memory_read_dword_64be(s, 0x80000cfc), 0x1310a000u);
}

TEST(BeboxGlue, FlashNvramOfTheWrongSize)
{
	for (size_t size : { size_t(0), size_t(0x300000) })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		for (const auto &file : bebox_roms())
			dir.write("bebox/" + file.first, std::string(file.second.begin(), file.second.end()));
		ASSERT_TRUE(dir.write("nvram/bebox.nv", std::string(size, 'P')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "bebox -rompath . -video none -nothrottle -seconds_to_run 1 -log", &status);
		EXPECT_EQ(status, 0) << out;
		const std::string log = dir.read("error.log");
		EXPECT_NE(log.find("bebox: the flash NVRAM file is " + std::to_string(size) + " bytes"), std::string::npos) << log;
		EXPECT_EQ(dir.read("nvram/bebox.nv").size(), 0x200000u) << "saved whole at exit";
	}
}

TEST(BeboxGlue, RecordsValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(out.find("bebox.cpp"), std::string::npos) << out;
	EXPECT_EQ(out.find("pippin.cpp"), std::string::npos) << out;
	for (const char *system : { "bebox", "bebox2", "pippin" })
	{
		SCOPED_TRACE(system);
		const std::string xml = sys_listxml(system);
		EXPECT_EQ(xml.find("savestate=\"supported\""), std::string::npos);
	}
}


TEST(BeboxGlue, UnsupportedCirrusDepthDrawsBlackAndTheFmChipIsSilent)
{
	temp_dir dir;
	make_scsidisk(dir / "disk.chd");
	sys_setup how;
	how.roms = bebox_device_roms();
	ASSERT_FALSE(how.roms.empty());
	how.media = { { "harddisk", "disk.chd", dir.read("disk.chd") } };
	how.record = true;
	sys_machine m("bebox", how);
	ASSERT_EQ(run_to_status(m, 120), 0) << m.log();
	address_space *s = m.program();
	memory_write_byte_64be(s, 0x800003c4, 7);
	memory_write_byte_64be(s, 0x800003c5, 0x03);
	m.clear_log();
	m.run_frames(3);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(640, 480, [](int, int) { return 0xff000000u; })), "");
	const std::string log = m.log();
	const size_t first = log.find("is not drawn");
	EXPECT_NE(first, std::string::npos) << log;
	EXPECT_EQ(log.find("is not drawn", first + 1), std::string::npos) << "logged once";
	// no address reaches the YM3812: nothing but silence
	for (int16_t sample : m.samples())
		ASSERT_EQ(sample, 0);
	EXPECT_FALSE(m.samples().empty());
}

TEST(BeboxGlue, EmptyAndTruncatedImagesDoNotMount)
{
	temp_dir dir;
	for (const auto &file : bebox_roms())
		dir.write("bebox/" + file.first, std::string(file.second.begin(), file.second.end()));
	make_scsidisk(dir / "disk.chd");
	const std::string whole = dir.read("disk.chd");
	ASSERT_TRUE(dir.write("empty.chd", ""));
	ASSERT_TRUE(dir.write("cut.chd", whole.substr(0, 200)));
	for (const char *args : { "-harddisk empty.chd", "-harddisk cut.chd", "-cdrom empty.chd", "-cdrom cut.chd" })
	{
		SCOPED_TRACE(args);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("bebox -rompath . ") + args +
		                                                 " -video none -nothrottle -seconds_to_run 1", &status);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
	}
}

TEST(BeboxGlue, KeysReachTheKeyboardController)
{
	auto m = booted();
	address_space *s = space_of(*m, "ppc1");
	m->press(ITEM_ID_A);
	m->run_frames(3);
	ASSERT_NE(memory_read_byte_64be(s, 0x80000064) & 0x01, 0) << "no byte in the output buffer";
	EXPECT_EQ(memory_read_byte_64be(s, 0x80000060), 0x1e) << "the make code of A";
}

} // namespace
