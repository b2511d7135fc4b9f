// The A500's Action Replay cartridges: recognition and the Kickstart check,
// an MK II frozen by the freeze key running its own code from the ROM at 0,
// the mode register that hands chip RAM back, and images the slot refuses
// or cuts to the 512 KB of the cartridge space.
#include "systest.h"
#include "amigarom.h"

#include "drux/drivers/amiga.h"
#include "emu/cpuexec.h"
#include "emu/input.h"

#include <gtest/gtest.h>

namespace {

uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(m.program(), a); }

// An MK II image ("Mk" at byte 24) whose level-7 vector (read at 0x7C
// while its ROM is at 0) counts the freezes in its RAM at 440000, writes
// the count to chip RAM at 0x500 (reads there give the ROM), ends the
// freeze through the mode register's offset 3 and returns.
std::string mk2_image()
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_M68000, R"(
	.long 0, 0x00400000, 0, 0, 0, 0
	.ascii "Mk"
	.org 0x7c
	.long freeze
	.org 0x100
freeze:
	addq.w #1,0x440000
	move.w 0x440000,0x500
	tst.w 0x400006
	rte
)", 0x400000);
	EXPECT_FALSE(rom.empty());
std::string image(rom.begin(), rom.end());
	image.resize(0x40000, '\xee');
	return image;
}

// The a500p booted with a program that sets its status byte to running and
// idles, and the cartridge image in the slot.
sys_setup cart_setup(const std::string &image, const std::vector<uint8_t> &kickstart, const char *bios = nullptr)
{
	sys_setup how;
	how.roms = { { bios ? "390979-01.u6" : kKickstartFile, kickstart } };
	if (bios)
		how.options = { { "bios", bios } };
	how.media = { { "cartridge", "ar.rom", image } };
	return how;
}

const char *const idle = "1:\tbra.s 1b\n";

TEST(AmigaActionReplay, MkIIFreezesIntoItsRomAndHandsChipRamBack)
{
	const std::string image = mk2_image();
	// the start's write of the bus-error vector at 8 is the first freeze
	const std::vector<uint8_t> kick = amiga_kickstart(idle);
	ASSERT_FALSE(kick.empty());
	sys_machine m("a500p", cart_setup(image, kick));
	m.run_frames(2);
	ASSERT_EQ(peek(m, kAmigaStatus), 0x80) << m.log();
	EXPECT_EQ(peekw(m, 0x500), 1) << "frozen by the chip-RAM watch";
	// the ROM at 400000 and its mirror at 420000; the RAM at 440000
	EXPECT_EQ(peekw(m, 0x400018), 0x4d6b);
	EXPECT_EQ(peekw(m, 0x420018), 0x4d6b);
	EXPECT_EQ(peekw(m, 0x400002) & 3, 3) << "the mode ORed into the ROM word";
	memory_write_word_16be(m.program(), 0x440010, 0xbeef);   // past the count
	EXPECT_EQ(peekw(m, 0x440010), 0xbeef);

	amiga_state *state = amiga_get_state(m);
	uint16_t regs[256];
	std::copy(state->custom_regs, state->custom_regs + 256, regs);
	const uint16_t chip0 = state->chip_ram[0x100 / 2];
	state->intf->nmi_callback(m);   // the freeze key
	EXPECT_EQ(peekw(m, 0x100), uint16_t(uint8_t(image[0x100]) << 8 | uint8_t(image[0x101]))) << "the ROM at 0";
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(peekw(m, 0x44f000 + 2 * i), regs[i]) << "register " << i;

	// level 7 takes the CPU into the cartridge, which ends the freeze
	m.run_frames(1);
	EXPECT_EQ(peekw(m, 0x500), 2);
	EXPECT_EQ(peekw(m, 0x100), chip0) << "chip RAM at 0 again";
	memory_write_word_16be(m.program(), 0x100, 0x5555);
	EXPECT_EQ(state->chip_ram[0x100 / 2], 0x5555) << "and written there";
	EXPECT_EQ(peek(m, kAmigaStatus), 0x80) << "the program runs on";

	// the keyboard's freeze key does the same
	m.press(ITEM_ID_PGUP);
	m.run_frames(2);
	m.press(ITEM_ID_PGUP, false);
	m.run_frames(1);
	EXPECT_EQ(peekw(m, 0x500), 3);
}

TEST(AmigaActionReplay, MkIMapsItsRomAndRamAndFreezesThroughLevel7)
{
	std::string image(0x8000, '\x5a');
	image[0] = image[1] = 0x11;
	const std::vector<uint8_t> kick = amiga_kickstart(idle);
	ASSERT_FALSE(kick.empty());
	sys_machine m("a500p", cart_setup(image, kick));
	m.run_frames(2);
	// the start's write of the level-7 vector at 0x7C froze the machine: level
	// 7 as a spurious interrupt, which the start's trap reports
	ASSERT_EQ(peek(m, kAmigaStatus), 0x7f) << m.log();
	const uint32_t trap_pc = uint32_t(peekw(m, kAmigaTrapPc) << 16 | peekw(m, kAmigaTrapPc + 2));
	EXPECT_EQ(trap_pc >> 16, 0xfcu) << "in the start's vector loop";
	EXPECT_EQ(peekw(m, 0xf00000), 0x1111);
	EXPECT_EQ(peekw(m, 0xf00002), 0x5a5a);
	memory_write_word_16be(m.program(), 0xf00002, 0);   // ROM: the write vanishes
	EXPECT_EQ(peekw(m, 0xf00002), 0x5a5a);
	memory_write_word_16be(m.program(), 0x9fc000, 0x4321);
	EXPECT_EQ(peekw(m, 0x9fc000), 0x4321);

	amiga_state *state = amiga_get_state(m);
	uint16_t regs[256];
	std::copy(state->custom_regs, state->custom_regs + 256, regs);
	memory_write_byte_16be(m.program(), kAmigaStatus, 0x80);
	state->intf->nmi_callback(m);   // the freeze key
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(peekw(m, 0x9ff000 + 2 * i), regs[i]) << "register " << i;
	// 28 cycles later level 7 arrives, even at the trap's mask of 7
	m.run_frames(1);
	EXPECT_EQ(peek(m, kAmigaStatus), 0x7f);
}

TEST(AmigaActionReplay, KickstartTwoIsRefused)
{
	std::string image(0x1000, '\0');
	image[0] = image[1] = 0x11;   // MK I
	const std::vector<uint8_t> kick = amiga_rom_image(idle, 0xf80000, 0x80000);
	ASSERT_FALSE(kick.empty());
	sys_machine m("a500p", cart_setup(image, kick, "kick204"));
	m.run_frames(2);
	EXPECT_EQ(peek(m, kAmigaStatus), 0x80) << m.log();
	EXPECT_NE(m.log().find("Amiga Action Replay requires Kickstart version 1.2 or 1.3 - Cart not installed"),
	          std::string::npos) << m.log();
	EXPECT_EQ(peekw(m, 0xf00000), 0xffff) << "no ROM mapped at F00000";
	EXPECT_EQ(peekw(m, 0x9fc000), 0xffff) << "no RAM at 9FC000";
}

TEST(AmigaActionReplay, ImagesTheSlotCannotUse)
{
	const std::vector<uint8_t> kick = amiga_kickstart(idle);
	ASSERT_FALSE(kick.empty());
	std::string big(600 * 1024, '\0');
	for (size_t i = 0; i < big.size(); i++)
		big[i] = char(i >> 10);
	big[24] = 'M';
	big[25] = 'K';   // an MK III
	// an empty file is refused when it is mounted: the start ends
	EXPECT_ANY_THROW(sys_machine("a500p", cart_setup("", kick)));
	struct { const char *name; std::string image; bool installed; } rows[] = {
		{ "30 bytes", std::string(30, '\0'), false },   // no signature in it
		{ "600 KB", big, true },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_machine m("a500p", cart_setup(row.image, kick));
		m.run_frames(1);
		if (row.installed)
		{
			EXPECT_EQ(peek(m, 0x43fffe), uint8_t(0x3fffe >> 10));
			EXPECT_EQ(memory_region_size(m, "user2"), 0x80000u);
		}
		else
		{
			EXPECT_EQ(peek(m, kAmigaStatus), 0x80) << m.log();
			EXPECT_EQ(peekw(m, 0xf00000), 0xffff);
			EXPECT_EQ(peekw(m, 0x400000), 0xffff);
			EXPECT_NE(m.log().find("not a cartridge"), std::string::npos) << m.log();
		}
	}
}

} // namespace
