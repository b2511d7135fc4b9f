// test_cybiko.cpp - the Cybiko handhelds on their records, through boot
// ROMs of our own assembled with binutils-h8300-hms: the keyboard matrix,
// the serial link's bit collector, the clock's two-wire bus through the
// port registers, the serial flash's pins, the RAM mirror, the LCD frame
// and the ".nv" files of the clock and both flash chips.
#include "cybikorom.h"
#include "inputfields.h"
#include "naturalkeys.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/cybiko.h"
#include "drux/video/hd66421.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/at45dbxx.h"
#include "emu/machine/sst39vfx.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const char *rom_name(const char *system)
{
	return std::strcmp(system, "cybikov1") == 0 ? "cyrom112.bin" : std::strcmp(system, "cybikov2") == 0 ? "cyrom117.bin" : "cyrom150.bin";
}

sys_setup rom_setup(const char *system, const std::string &body)
{
	sys_setup how;
	how.roms = { { rom_name(system), cybiko_rom_image(sys_assemble(ASM_H8300H, cybiko_rom_source(body), 0)) } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_16be(m.program(), address); }

TEST(CybikoKeyboard, RowsSelectedByAddressBits)
{
	// all rows, all rows with address bit 11, row A2 only, read over and over
	const std::string body = R"(
	sub.b r0l,r0l
	mov.b r0l,@0xfffd10:24
scan:
	mov.b @0xe00001:24,r0l
	mov.b r0l,@0xfffd20:24
	mov.b @0xe00801:24,r0l
	mov.b r0l,@0xfffd21:24
	mov.b @0xe003fb:24,r0l
	mov.b r0l,@0xfffd22:24
	bra scan
)";
	struct row { const char *name; std::vector<input_item_id> keys; uint8_t all, bit11, a2; };
	const row rows[] = {
		{ "no key", {}, 0xfe, 0xff, 0xfe },
		{ "Q (A1 bit 4)", { ITEM_ID_Q }, 0xee, 0xef, 0xfe },
		{ "W (A2 bit 4) and F7 (A1 bit 0)", { ITEM_ID_W, ITEM_ID_F7 }, 0xee, 0xee, 0xee },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("cybikov1", rom_setup("cybikov1", body));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(3);
		ASSERT_EQ(peek(m, CYBIKO_STATUS), 0);
		EXPECT_EQ(peek(m, CYBIKO_RESULT), r.all);
		EXPECT_EQ(peek(m, CYBIKO_RESULT + 1), r.bit11);
		EXPECT_EQ(peek(m, CYBIKO_RESULT + 2), r.a2);
	}
}

// Only the keys the keyboard rows name carry a name; the menu spells the
// others out from what they type.
TEST(CybikoKeyboard, KeysAreNamedOnlyWhereTheRowsNameThem)
{
	const named_keys named = {
		{ { "A1", 0x02 }, "Esc" },   { { "A1", 0x04 }, "Del" },    { { "A1", 0x08 }, "Left" },
		{ { "A1", 0x80 }, "Shift" }, { { "A2", 0x02 }, "Up" },     { { "A2", 0x04 }, "As" },
		{ { "A2", 0x80 }, "Fn" },    { { "A3", 0x80 }, "Help" },   { { "A5", 0x01 }, "Right" },
		{ { "A5", 0x02 }, "Down" },  { { "A5", 0x04 }, "Select" }, { { "A7", 0x04 }, "BkSp" },
	};
	for (const char *system : { "cybikov1", "cybikov2", "cybikoxt" })
		expect_key_names(system, named);
}

// The bytes sent are logged, the first one only.
TEST(CybikoLink, EightClockedBitsMakeAByteThatIsDropped)
{
	for (int pairs : { 7, 8, 16 })
	{
		SCOPED_TRACE(pairs);
		char body[600];
		std::snprintf(body, sizeof(body), R"(
	mov.b #%d,r3l
link:
	mov.b #4,r0l
	mov.b r0l,@0xffff64:24
	mov.b #1,r0l
	mov.b r0l,@0xffff64:24
	dec.b r3l
	bne link
	mov.b @0xffff54:24,r0l
	mov.b r0l,@0xfffd20:24
)", pairs);
		sys_machine m("cybikov1", rom_setup("cybikov1", body));
		m.run_frames(2);
		ASSERT_EQ(peek(m, CYBIKO_STATUS), 0);
		EXPECT_EQ(peek(m, CYBIKO_RESULT), 0);   // nothing is ever received
		EXPECT_EQ(cybiko_rs232().tx_byte, pairs == 7 ? 0x7f : 0x00);
		EXPECT_EQ(cybiko_rs232().tx_bit, pairs == 7 ? 7 : 0);
		const std::string said = "cybiko_rs232_write_byte (FF)\n";
		const size_t at = m.log().find(said);
		EXPECT_EQ(at != std::string::npos, pairs != 7) << m.log();
		EXPECT_EQ(at == std::string::npos ? at : m.log().find(said, at + 1), std::string::npos) << m.log();
	}
}

TEST(CybikoClock, RegisterWrittenAndReadBackOverThePortPins)
{
	// alarm register 8 <- 5A, then read back; the seconds register read too
	const std::string body = R"(
	jsr @i2c_start
	mov.b #0xa2,r0l
	jsr @i2c_send
	mov.b #8,r0l
	jsr @i2c_send
	mov.b #0x5a,r0l
	jsr @i2c_send
	jsr @i2c_stop
	jsr @i2c_start
	mov.b #0xa2,r0l
	jsr @i2c_send
	mov.b #8,r0l
	jsr @i2c_send
	jsr @i2c_start
	mov.b #0xa3,r0l
	jsr @i2c_send
	jsr @i2c_recv
	mov.b r0l,@0xfffd20:24
	jsr @i2c_stop
)";
	for (const char *system : { "cybikov1", "cybikoxt" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, rom_setup(system, body));
		m.run_frames(2);
		ASSERT_EQ(peek(m, CYBIKO_STATUS), 0);
		EXPECT_EQ(peek(m, CYBIKO_RESULT), 0x5a);
	}
}

TEST(CybikoFlash, SerialFlashStatusAndPageReadThroughThePins)
{
	// opcode D7 (status), then 52 page 1 byte 2: CS is bit 4, SI bit 0, SCK bit 5 of
	// FFFF62; SO (FFFF52 bit 3) is sampled before each rising edge
	const std::string body = R"(
	mov.l #0xd7000000,er4
	mov.b #1,r5l
	jsr @xfer
	mov.b r0l,@0xfffd20:24
	mov.l #0x52000202,er4
	mov.b #8,r5l
	jsr @xfer
	mov.b r0l,@0xfffd21:24
	bra done
xfer:
	mov.b #0x00,r6l
	mov.b r6l,@0xffff62:24
	mov.b #8,r5h
	cmp.b #1,r5l
	beq send_byte
	mov.b #32,r5h
send_byte:
	shll.l er4
	bcs one
	mov.b #0x00,r6l
	bra clock
one:
	mov.b #0x01,r6l
clock:
	mov.b r6l,@0xffff62:24
	bset #5,r6l
	mov.b r6l,@0xffff62:24
	bclr #5,r6l
	mov.b r6l,@0xffff62:24
	dec.b r5h
	bne send_byte
	cmp.b #1,r5l
	beq header_done
	mov.b #32,r5h
zero:
	mov.b #0x20,r6l
	mov.b r6l,@0xffff62:24
	mov.b #0x00,r6l
	mov.b r6l,@0xffff62:24
	dec.b r5h
	bne zero
header_done:
	sub.b r0l,r0l
	mov.b #8,r5h
read_bit:
	mov.b @0xffff52:24,r6l
	shll.b r0l
	btst #3,r6l
	beq read_zero
	bset #0,r0l
read_zero:
	mov.b #0x20,r6l
	mov.b r6l,@0xffff62:24
	mov.b #0x00,r6l
	mov.b r6l,@0xffff62:24
	dec.b r5h
	bne read_bit
	mov.b #0x10,r6l
	mov.b r6l,@0xffff62:24
	rts
done:
)";
	sys_setup how = rom_setup("cybikov1", body);
	std::string flash(AT45DB041_SIZE, '\xff');
	flash[AT45DB041_PAGE_SIZE + 2] = '\x3c';
	how.files["cybikov1/flash1.nv"] = flash;
	sys_machine m("cybikov1", how);
	m.run_frames(2);
	ASSERT_EQ(peek(m, CYBIKO_STATUS), 0);
	EXPECT_EQ(peek(m, CYBIKO_RESULT), 0x9c);
	EXPECT_EQ(peek(m, CYBIKO_RESULT + 1), 0x3c);
}

// The pins driven from here: a buffer write (84) then its program into a
// page (83), which takes effect at CS high; a transfer back (53) and a
// buffer read (D4) give the bytes again.
TEST(CybikoFlash, BufferWriteProgramAndTransferBack)
{
	sys_machine m("cybikov1", rom_setup("cybikov1", ""));
	m.run_frames(1);
	running_device *flash = machine_find_device(m, "flash1");
	ASSERT_NE(flash, nullptr);
	auto command = [&](std::vector<uint8_t> bytes, int read) {
		at45dbxx_pin_cs(flash, 0);
		for (uint8_t b : bytes)
			for (int bit = 7; bit >= 0; bit--)
			{
				at45dbxx_pin_si(flash, (b >> bit) & 1);
				at45dbxx_pin_sck(flash, 1);
				at45dbxx_pin_sck(flash, 0);
			}
		std::vector<uint8_t> got;
		for (int i = 0; i < read; i++)
		{
			uint8_t v = 0;
			for (int bit = 0; bit < 8; bit++)
			{
				v = uint8_t(v << 1 | at45dbxx_pin_so(flash));
				at45dbxx_pin_sck(flash, 1);
				at45dbxx_pin_sck(flash, 0);
			}
			got.push_back(v);
		}
		at45dbxx_pin_cs(flash, 1);
		return got;
	};
	// page 3, byte 0x105
	command({ 0x84, 0x00, 0x01, 0x05, 0xa1, 0xb2, 0xc3 }, 0);
	uint8_t *data = at45dbxx_get_base(flash);
	EXPECT_EQ(data[3 * AT45DB041_PAGE_SIZE + 0x105], 0xff);   // only the buffer so far
	command({ 0x83, 0x00, 0x06, 0x00 }, 0);
	EXPECT_EQ(data[3 * AT45DB041_PAGE_SIZE + 0x105], 0xa1);
	EXPECT_EQ(data[3 * AT45DB041_PAGE_SIZE + 0x107], 0xc3);
	command({ 0x84, 0x00, 0x01, 0x05, 0x00 }, 0);   // spoil the buffer
	command({ 0x53, 0x00, 0x06, 0x00 }, 0);          // page 3 back into it
	EXPECT_EQ(command({ 0xd4, 0x00, 0x01, 0x05, 0x00 }, 3), (std::vector<uint8_t>{ 0xa1, 0xb2, 0xc3 }));
	// a continuous read from the page's last byte goes on into the next page
	data[4 * AT45DB041_PAGE_SIZE] = 0x5e;
	EXPECT_EQ(command({ 0xe8, 0x00, 0x07, 0x07, 0, 0, 0, 0 }, 2), (std::vector<uint8_t>{ 0xc3, 0x5e }));
	// a page read stays in its page
	EXPECT_EQ(command({ 0xd2, 0x00, 0x07, 0x07, 0, 0, 0, 0 }, 2), (std::vector<uint8_t>{ 0xc3, 0xff }));
}

TEST(CybikoMemory, SmallRamRepeatsThroughTheWindow)
{
	sys_setup how = rom_setup("cybikov2", R"(
	mov.l #0x200010,er1
	mov.b #0xa5,r0l
	mov.b r0l,@er1
	mov.l #0x3c0010,er1
	mov.b @er1,r0l
	mov.b r0l,@0xfffd20:24
)");
	how.options.push_back({ "ramsize", "256K" });
	sys_machine m("cybikov2", how);
	m.run_frames(2);
	ASSERT_EQ(peek(m, CYBIKO_STATUS), 0);
	EXPECT_EQ(peek(m, CYBIKO_RESULT), 0xa5);
	for (offs_t base = 0x200000; base <= 0x3c0000; base += 0x40000)
		EXPECT_EQ(peek(m, base + 0x10), 0xa5) << std::hex << base;
	EXPECT_EQ(peek(m, 0x200011), 0xcd);
}

TEST(CybikoVideo, FrameIsTheLcdMemoryOurRomWrote)
{
	// display on, four distinct grey levels, then 4,000 bytes of pattern from row 0
	const std::string body = R"(
	mov.l #0x600000,er1
	mov.b #0,r0l
	mov.b r0l,@er1
	mov.b #0x40,r0l
	mov.b r0l,@(1,er1)
	mov.b #13,r0l
	mov.b r0l,@er1
	mov.b #9,r0l
	mov.b r0l,@(1,er1)
	mov.b #14,r0l
	mov.b r0l,@er1
	mov.b #18,r0l
	mov.b r0l,@(1,er1)
	mov.b #15,r0l
	mov.b r0l,@er1
	mov.b #27,r0l
	mov.b r0l,@(1,er1)
	mov.b #3,r0l
	mov.b r0l,@er1
	mov.b #0,r0l
	mov.b r0l,@(1,er1)
	mov.b #4,r0l
	mov.b r0l,@er1
	mov.w #4000,r3
	sub.w e4,e4
fill:
	mov.w e4,r0
	mov.b r0h,r2l
	xor.b r2l,r0l
	mov.b r0l,@(1,er1)
	inc.w #1,e4
	dec.w #1,r3
	bne fill
)";
	sys_machine m("cybikov1", rom_setup("cybikov1", body));
	m.run_frames(3);
	ASSERT_EQ(peek(m, CYBIKO_STATUS), 0);
	const uint8_t *ram = hd66421_get_ram();
	ASSERT_NE(ram, nullptr);
	EXPECT_EQ(ram[0x123], uint8_t(0x23 ^ 0x01));
	const sys_picture got = sys_frame(m);
	ASSERT_EQ(got.width, 160);
	ASSERT_EQ(got.height, 100);
	// each grey level shows as one colour of its own; memory is drawn from the bottom line up
	std::map<int, uint32_t> colour_of;
	int wrong = 0;
	for (int y = 0; y < 100; y++)
		for (int x = 0; x < 160; x++)
		{
			const int i = (99 - y) * 40 + x / 4;
			const int level = (ram[i] >> (6 - 2 * (x % 4))) & 3;
			const uint32_t pixel = got.pixels[size_t(y * 160 + x)];
			auto found = colour_of.emplace(level, pixel);
			if (found.first->second != pixel)
				wrong++;
		}
	EXPECT_EQ(wrong, 0);
	ASSERT_EQ(colour_of.size(), 4u);
	EXPECT_NE(colour_of[0], colour_of[1]);
	EXPECT_NE(colour_of[1], colour_of[2]);
	EXPECT_NE(colour_of[2], colour_of[3]);
}

/* ----- the ".nv" files ----- */

TEST(CybikoNvram, ClockAndFlashFilesWrittenAtExitAndReadAtStart)
{
	sys_setup how = rom_setup("cybikov2", "");
	std::map<std::string, std::string> saved;
	{
		sys_machine m("cybikov2", how);
		m.run_frames(1);
		at45dbxx_get_base(machine_find_device(m, "flash1"))[5] = 0x42;
		uint8_t *flash2 = sst39vfx_get_base(machine_find_device(m, "flash2"));
		const uint16_t word = 0x1234;
		std::memcpy(flash2, &word, 2);   // host order, as the bus sees it
		EXPECT_EQ(memory_read_word_16be(m.program(), 0x100000), 0x1234);
		EXPECT_EQ(memory_read_word_16be(m.program(), 0x1c0000), 0x1234);
		m.exit();
		for (const char *name : { "rtc", "flash1", "flash2" })
			saved[name] = read_file(m.path(std::string("cybikov2/") + name + ".nv"));
		EXPECT_NE(m.log().find("sst39vfx_save ("), std::string::npos);
	}
	ASSERT_EQ(saved["rtc"].size(), 16u);
	ASSERT_EQ(saved["flash1"].size(), AT45DB041_SIZE);
	ASSERT_EQ(saved["flash2"].size(), SST39VF020_SIZE);
	EXPECT_EQ(uint8_t(saved["flash1"][5]), 0x42);
	EXPECT_EQ(uint8_t(saved["flash2"][0]), 0x12);   // the chip's order: high byte first
	EXPECT_EQ(uint8_t(saved["flash2"][1]), 0x34);

	for (const auto &file : saved)
		how.files["cybikov2/" + file.first + ".nv"] = file.second;
	sys_machine m("cybikov2", how);
	m.run_frames(1);
	EXPECT_EQ(at45dbxx_get_base(machine_find_device(m, "flash1"))[5], 0x42);
	EXPECT_EQ(memory_read_word_16be(m.program(), 0x100000), 0x1234);
	EXPECT_NE(m.log().find("pcf8593_load ("), std::string::npos);
	EXPECT_NE(m.log().find("at45dbxx_load ("), std::string::npos);
	EXPECT_EQ(m.output().find("nvram load failed"), std::string::npos) << m.output();
}

TEST(CybikoNvram, FilesOfTheWrongLengthLoadNothing)
{
	struct row { const char *name; size_t size; };
	for (const row &r : { row{ "truncated", 100 }, row{ "oversized", AT45DB041_SIZE + 1 } })
	{
		SCOPED_TRACE(r.name);
		sys_setup how = rom_setup("cybikov1", "");
		how.files["cybikov1/flash1.nv"] = std::string(r.size, '\x11');
		how.files["cybikov1/rtc.nv"] = std::string(r.size, '\x11');
		sys_machine m("cybikov1", how);
		m.run_frames(1);
		const uint8_t *flash = at45dbxx_get_base(machine_find_device(m, "flash1"));
		EXPECT_EQ(flash[0], 0xff);
		EXPECT_EQ(flash[AT45DB041_SIZE - 1], 0xff);
		EXPECT_NE(m.log().find("nvram load failed (flash1)"), std::string::npos) << m.log();
		EXPECT_NE(m.log().find("nvram load failed (rtc)"), std::string::npos);
	}
}

TEST(CybikoNvram, MissingFlashFileIsReported)
{
	sys_machine m("cybikoxt", rom_setup("cybikoxt", ""));
	m.run_frames(1);
	EXPECT_NE(m.output().find("nvram load failed (flash2)"), std::string::npos) << m.output();
	EXPECT_EQ(m.output().find("(rtc)"), std::string::npos);
}

} // namespace

// The natural keyboard types through the rows: letters with Shift (A1 bit
// 7) for the capitals, the printed symbols with it too.
TEST(Cybiko, NaturalKeyboardTypesThroughTheRows)
{
	sys_machine m("cybikov1", rom_setup("cybikov1", ""));
	sys_expect_typed_keys(m, {
		{ 'q', { { "A1", 0x10 } } },
		{ 'Q', { { "A1", 0x90 } } },
		{ '@', { { "A2", 0x08 }, { "A1", 0x80 } } },
		{ '>', { { "A8", 0x02 }, { "A1", 0x80 } } },
		{ '|', { { "A6", 0x80 }, { "A1", 0x80 } } },
		{ 13, { { "A6", 0x04 } } },
		{ 8, { { "A7", 0x04 } } },
		{ '`', { { "A1", 0x40 } } },
	});
}
