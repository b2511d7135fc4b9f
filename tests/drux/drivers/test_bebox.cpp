// The BeBox: a boot block of ours (binutils) on both 603s programs the
// interrupt masks, the page registers and the PCI bus, reads the flash,
// releases CPU 2 and watches it run; the tables of the bus follow from the
// test's side.
#include "beboxrom.h"
#include "systest.h"

#include "drux/machine/bebox.h"
#include "emu/cpuexec.h"
#include "emu/machine/intelflash.h"

#include <gtest/gtest.h>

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
	li r3, 1
	stw r3, 0x3000(0)
	lis r7, 0x9422
	addi r7, r7, -16
	mtctr r7
	bctr
done:
)";

// The boot block: the program at 0x100, the PCI read at 0x2E84.
std::map<std::string, std::vector<uint8_t>> bebox_roms()
{
	std::vector<uint8_t> top = ppc_boot_megabyte(bebox_program, 11);
	if (top.empty())
		return {};
	const std::vector<uint8_t> sub = sys_assemble(ASM_POWERPC, "\tlwz r5, 0(r4)\n\tblr\n", 0);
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

std::unique_ptr<sys_machine> boot(std::vector<std::pair<std::string, std::string>> options = {})
{
	sys_setup how;
	how.roms = bebox_roms();
	EXPECT_FALSE(how.roms.empty());
	how.options = options;
	return std::make_unique<sys_machine>("bebox", how);
}

address_space *space_of(sys_machine &m, const char *tag)
{
	return device_get_space(machine_find_device(m.get(), tag), ADDRESS_SPACE_PROGRAM);
}

TEST(Bebox, OurBootBlockRunsBothProcessors)
{
	auto m = boot();
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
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
	m->clear_log();
	EXPECT_EQ(memory_read_qword_64be(s, 0x80000480), 0u);
	EXPECT_EQ(memory_read_qword_64be(s, 0x80000488), 0u);
}

TEST(Bebox, SlaveTrapAndPciReads)
{
	auto m = boot();
	ASSERT_EQ(run_to_status(*m), 0) << m->log();
	EXPECT_EQ(memory_read_qword_64be(space_of(*m, "ppc2"), 0x9421fff0), 0x380007007c0903a6ull);
	EXPECT_EQ(memory_read_qword_64be(space_of(*m, "ppc2"), 0x9421fff8), 0x4e80042000000000ull);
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

} // namespace
