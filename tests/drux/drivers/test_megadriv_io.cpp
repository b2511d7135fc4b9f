// test_megadriv_io.cpp - the Mega Drive I/O area and cartridges by
// cartridges of ours: the three- and six-button pads by a sequence of TH
// writes, the Pico's page and pen registers, the SRAM's enable at reset and
// through 0xA130F1, its battery file, the Realtec registers, and the pad
// time-out timers of the Sega CD configuration.
#include "drux/machine/md_cart.h"
#include "drux/machine/megadriv_io.h"
#include "mdrom.h"
#include "systest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> md_bytes(sys_machine &m, uint32_t address, size_t n)
{
	std::vector<uint8_t> b(n);
	for (size_t i = 0; i < n; i++)
		b[i] = md_peek(m, address + uint32_t(i));
	return b;
}

// Waits about three frames, so the inputs the test set are sampled.
const char *const settle = R"(
	move.l #60000,%d7
0:	subq.l #1,%d7
	bne.s 0b
)";

// Port 0 with TH an output: TH low, then rising edges with a read after
// each write, a pause past the time-out, four more writes; then the
// expansion port and the byte lanes of the control register.
const char *const th_sequence = R"(
	move.b #0x40,0xa10009
	lea 0xff0000,%a0
	moveq #8,%d1
	moveq #0,%d0
1:	move.b %d0,0xa10003
	move.b 0xa10003,(%a0)+
	eori.b #0x40,%d0
	dbra %d1,1b
	move.l #4000,%d7
2:	subq.l #1,%d7
	bne.s 2b
	moveq #3,%d1
	moveq #0x40,%d0
3:	move.b %d0,0xa10003
	move.b 0xa10003,(%a0)+
	eori.b #0x40,%d0
	dbra %d1,3b
	move.b 0xa10007,(%a0)+
	move.b #0x55,0xa1000a
	move.b 0xa1000b,(%a0)+
	move.b #0x55,0xa1000b
	move.b 0xa1000b,(%a0)+
	md_pass
)";

// Held: up, A, C and start; on the six-button pad also X and Mode.
TEST(MegadrivIo, PadProtocolsByThSequence)
{
	const std::vector<uint8_t> cart = md_cart(std::string("start:\n\tmd_running\n") + settle + th_sequence);
	ASSERT_FALSE(cart.empty());
	const struct
	{
		const char *pad;
		uint32_t ctrlsel;
		std::vector<uint8_t> reads;
	} rows[] = {
		// TH:     low   high  low   high  low   high  low   high  low | pause | high low  high  low | exp | ctrl
		{ "three buttons", 0x00, { 0x02, 0x5E, 0x02, 0x5E, 0x02, 0x5E, 0x02, 0x5E, 0x02, 0x5E, 0x02, 0x5E, 0x02,
		                           0x40, 0x00, 0x55 } },
		{ "six buttons", 0x01, { 0x02, 0x5E, 0x02, 0x5E, 0x00, 0x53, 0x0F, 0x5E, 0x02, 0x5E, 0x02, 0x5E, 0x00,
		                         0x40, 0x00, 0x55 } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.pad);
		sys_machine m("genesis", md_setup(cart));
		ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x0F, row.ctrlsel));
		for (input_item_id key : { ITEM_ID_UP, ITEM_ID_LCONTROL, ITEM_ID_SPACE, ITEM_ID_1, ITEM_ID_LSHIFT, ITEM_ID_5 })
			m.press(key);
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(md_bytes(m, 0xff0000, row.reads.size()), row.reads);
	}
}

// The version register: a read is logged, a write only noted on the debug
// channel (the error log stays free of it) and the byte keeps its value.
TEST(MegadrivIo, VersionRegisterWriteGoesToTheDebugChannel)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b #0x5a,0xa10001
	move.b 0xa10001,0xff0000
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	channel_capture debug(OUTPUT_CHANNEL_DEBUG);
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(0xA1, md_peek(m, 0xff0000));
	EXPECT_NE(std::string::npos, m.log().find("read version register\n")) << m.log();
	EXPECT_EQ(std::string::npos, m.log().find("Write to Version Register?!")) << m.log();
	EXPECT_NE(std::string::npos, debug.text().find("Write to Version Register?!\n"));
}

TEST(MegadrivIo, PicoPageAndPen)
{
	const std::vector<uint8_t> cart = md_cart(std::string(R"(
start:
	md_running
)") + settle + R"(
	lea 0xff0000,%a0
	moveq #6,%d1
1:	move.b 0x80000d,(%a0)+
	dbra %d1,1b
	move.b 0x800005,(%a0)+
	move.b 0x800007,(%a0)+
	move.b 0x800009,(%a0)+
	move.b 0x80000b,(%a0)+
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("pico", md_setup(cart));
	m.press(ITEM_ID_SPACE);   // "Increment Page"
	ASSERT_TRUE(md_run_to_status(m));
	// pen at its default 0x80: X = (0x86 x 320) / 255 + 0x3D, Y = (0x86 x 251) / 255 + 0x1FC
	EXPECT_EQ(md_bytes(m, 0xff0000, 11),
	          (std::vector<uint8_t>{ 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x3F, 0x00, 0xE5, 0x02, 0x7F }));
}

// The time-out timers exist on the Sega CD and 32X machines, which keep the
// console's machine start, and return the six-button phase to idle.
TEST(MegadrivIo, SegaCdAnd32xPadsHaveTheirTimeouts)
{
	const struct
	{
		const char *system, *rom;
		bool cart;   // the 32X slot must hold an image
	} rows[] = { { "segacd", "segacd_model1_bios_1_10_u.bin", false }, { "32x", "32x_g_bios.bin", true } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_setup how = row.cart ? md_setup(std::vector<uint8_t>(0x400)) : sys_setup();
		how.roms[row.rom] = {};
		sys_machine m(row.system, how);
		ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x0F, 0x01));
		megadriv_io_state *io = megadriv_io_get_state();
		for (emu_timer *timer : io->pad6_timeout)
			EXPECT_NE(timer, nullptr);
		memory_write_byte_16be(m.program(), 0xa10009, 0x40);
		memory_write_byte_16be(m.program(), 0xa10003, 0x00);
		memory_write_byte_16be(m.program(), 0xa10003, 0x40);
		EXPECT_EQ(io->pad6_phase[0], 0);
		m.run_cycles(9000);
		EXPECT_EQ(io->pad6_phase[0], -1);
	}
}

// The SRAM program: the word at 0x200000 while disabled, a write there,
// enable, write and read, disable, read-only; results from 0xFF0000.
const char *const sram_toggle = R"(
start:
	md_running
	lea 0xff0000,%a0
	move.w 0x200000,(%a0)+
	move.w #0x5a5a,0x200000
	move.w 0x200000,(%a0)+
	move.b #1,0xa130f1
	move.w #0x1234,0x200000
	move.w 0x200000,(%a0)+
	move.b #0,0xa130f1
	move.w 0x200000,(%a0)+
	move.b #3,0xa130f1
	move.w #0x9999,0x200000
	move.w 0x200000,(%a0)+
	md_pass
)";

std::vector<uint8_t> padded(std::vector<uint8_t> image, size_t length)
{
	image.resize(length, 0xFF);
	return image;
}

TEST(MegadrivIo, SramEnabledAtResetOnlyBelowTheRom)
{
	const std::vector<uint8_t> program = md_cart(sram_toggle);
	ASSERT_FALSE(program.empty());
	{
		SCOPED_TRACE("1 MB: enabled at reset");
		sys_machine m("genesis", md_setup(padded(program, 0x100000)));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(md_peek_word(m, 0xff0002), 0x5A5A);   // the write before the toggle reached SRAM
	}
	{
		SCOPED_TRACE("2 MB: waits for 0xA130F1");
		sys_machine m("genesis", md_setup(padded(program, 0x200000)));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(md_peek_word(m, 0xff0002), md_peek_word(m, 0xff0000));   // disabled: the write was dropped
		EXPECT_EQ(md_peek_word(m, 0xff0004), 0x1234);
		EXPECT_EQ(md_peek_word(m, 0xff0006), 0x0000);   // cartridge space: the SRAM as loaded
		EXPECT_EQ(md_peek_word(m, 0xff0008), 0x1234);   // read-only: the write was ignored
	}
}

TEST(MegadrivIo, SramReachesItsBatteryFileAndComesBack)
{
	const std::vector<uint8_t> writer = padded(md_cart(R"(
start:
	md_running
	move.w #0x1234,0x200000
	move.w #0xbeef,0x20fffe
	md_pass
)"), 0x100000);
	const std::vector<uint8_t> reader = padded(md_cart(R"(
start:
	md_running
	move.w 0x200000,0xff0000
	move.w 0x20fffe,0xff0002
	md_pass
)"), 0x100000);
	ASSERT_FALSE(writer.empty());
	ASSERT_FALSE(reader.empty());

	std::string battery;
	{
		sys_machine m("genesis", md_setup(writer));
		ASSERT_TRUE(md_run_to_status(m));
		m.exit();
		battery = m.scratch().read("genesis/test.nv");
	}
	ASSERT_EQ(battery.size(), 0x10000u);

	// the file as saved, one shorter (the rest reads 0) and one longer (cut)
	const struct
	{
		const char *name;
		std::string file;
		uint16_t first, last;
		const char *log; // the battery loader's line, or nothing
	} rows[] = {
		{ "as saved", battery, 0x1234, 0xBEEF, nullptr },
		{ "two bytes", battery.substr(0, 2), 0x1234, 0x0000, "2 bytes for 65536 bytes of battery RAM, the rest filled\n" },
		{ "longer than the SRAM", battery + std::string(0x10000, '\x55'), 0x1234, 0xBEEF,
		  "131072 bytes for 65536 bytes of battery RAM, the rest ignored\n" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_setup how = md_setup(reader);
		how.files["genesis/test.nv"] = row.file;
		sys_machine m("genesis", how);
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(md_peek_word(m, 0xff0000), row.first);
		EXPECT_EQ(md_peek_word(m, 0xff0002), row.last);
		if (row.log != nullptr)
			EXPECT_NE(m.log().find(row.log), std::string::npos) << m.log();
		else
			EXPECT_EQ(m.log().find("battery file"), std::string::npos) << m.log();
	}
}

// Header "RA" cartridges: a serial EEPROM maps no SRAM and no enable
// register; an end below the start gives 64 KB and the log line.
TEST(MegadrivIo, HeaderSramOnTheMachine)
{
	const std::vector<uint8_t> program = md_cart(R"(
start:
	md_running
	move.b #1,0xa130f1
	move.w #0x1234,0x200000
	move.w 0x200000,0xff0000
	md_pass
)");
	ASSERT_FALSE(program.empty());
	std::vector<uint8_t> eeprom = padded(program, 0x300000);
	std::memcpy(eeprom.data() + 0x1B0, "RA\xE8\x40\x00\x20\x00\x01\x00\x20\x00\x01", 12);
	std::vector<uint8_t> wide = padded(program, 0x300000);
	std::memcpy(wide.data() + 0x1B0, "RA\xF8\x20\x00\x20\x00\x00\x00\x1F\x00\x00", 12);
	{
		SCOPED_TRACE("serial EEPROM");
		sys_machine m("genesis", md_setup(eeprom));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(md_cart_get_state()->serial_eeprom, 1);
		EXPECT_EQ(md_peek_word(m, 0xff0000), 0xFF00);   // the cartridge word, erased
		EXPECT_EQ(m.log().find("SRAM detected"), std::string::npos);
	}
	{
		SCOPED_TRACE("end below start");
		sys_machine m("genesis", md_setup(wide));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(md_peek_word(m, 0xff0000), 0x1234);
		EXPECT_NE(m.log().find("SRAM detected from header: starting location 200000 - SRAM Length 10000\n"),
		          std::string::npos)
		    << m.log();
	}
}

// A Realtec cartridge boots from its last 8 KB, seen in every 8 KB of the
// cartridge space; its registers then copy a bank.
TEST(MegadrivIo, RealtecBootBlockAndBankCopy)
{
	const std::vector<uint8_t> boot = md_cart(R"(
start:
	md_running
	md_pass
)");
	ASSERT_FALSE(boot.empty());
	std::vector<uint8_t> image(0x80000);
	for (size_t i = 0; i < image.size(); i++)
		image[i] = uint8_t(i * 13 + (i >> 17) * 0x40);
	std::memcpy(image.data() + 0x7E000, boot.data(), 0x2000);
	sys_machine m("genesis", md_setup(image));
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(md_cart_get_state()->kind, MD_CART_REALTEC);
	EXPECT_EQ(md_bytes(m, 0x3FE000, 0x200), std::vector<uint8_t>(boot.begin(), boot.begin() + 0x200));

	memory_write_word_16be(m.program(), 0x402000, 0x0100);
	memory_write_word_16be(m.program(), 0x404000, 0x0300);
	const std::vector<uint8_t> bank3(image.begin() + 0x60000, image.end());
	EXPECT_EQ(md_bytes(m, 0x000000, 0x20000), bank3);
	EXPECT_EQ(md_bytes(m, 0x020000, 0x20000), bank3);
}

// A plain 4 MB image fills the cartridge space and has no bank register.
TEST(MegadrivIo, PlainFourMegabytes)
{
	std::vector<uint8_t> image = padded(md_cart(R"(
start:
	md_running
	md_pass
)"), 0x400000);
	for (size_t i = 0x10000; i < image.size(); i++)
		image[i] = uint8_t(i ^ (i >> 16));
	sys_machine m("genesis", md_setup(image));
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(md_cart_get_state()->kind, MD_CART_PLAIN);
	EXPECT_EQ(md_bytes(m, 0x3FFF00, 0x100), std::vector<uint8_t>(image.end() - 0x100, image.end()));
	// none of the bank registers answers
	for (uint32_t address : { 0xA130F2u, 0xA13000u, 0x700000u, 0x600000u, 0x402000u, 0x404000u })
		memory_write_word_16be(m.program(), address, 0x0102);
	(void)md_peek_word(m, 0xA13002);
	EXPECT_EQ(md_bytes(m, 0x000000, 0x100), std::vector<uint8_t>(image.begin(), image.begin() + 0x100));
}

} // anonymous namespace

// The 32X slot: the image as 16-bit words, as 32-bit words and in the
// 68000's space past its boot code; an image over the 4 MB regions is
// refused with a message and a failing result.
TEST(MegadrivIo, ThirtyTwoXCartridgeRegions)
{
	std::vector<uint8_t> image(0x20A);
	for (size_t i = 0; i < image.size(); i++)
		image[i] = uint8_t(i * 3 + 1);
	sys_setup how = md_setup(image);
	how.roms["32x_g_bios.bin"] = std::vector<uint8_t>(0x100, 0x4E);
	{
		sys_machine m("32x", how);
		const uint8_t *gamecart = memory_region_base(m, "gamecart");
		const uint8_t *sh2 = memory_region_base(m, "gamecart_sh2");
		const uint8_t *maincpu = memory_region_base(m, "maincpu");
		for (uint32_t i : { 0u, 1u, 0x1FEu, 0x209u })
		{
			SCOPED_TRACE(i);
			EXPECT_EQ(gamecart[i ^ 1], image[i]);
			EXPECT_EQ(sh2[i ^ 3], image[i]);
		}
		EXPECT_EQ(maincpu[0x100 ^ 1], image[0x100]);
		EXPECT_EQ(maincpu[0x209 ^ 1], image[0x209]);
		EXPECT_EQ(maincpu[0x20 ^ 1], 0x4E);   // the boot code stays
	}

	temp_dir dir;
	sys_write_rom_set(dir, "32x", {});
	dir.write("big.32x", std::string(0x400002, '\0'));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "32x -rompath . -cart big.32x -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Invalid 32X cartridge image size"), std::string::npos) << out;
}
