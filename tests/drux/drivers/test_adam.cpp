// The Adam on ROMs of ours (pasmo): the record, the memory map controller,
// the controllers, the keyboard codes and the control blocks through which
// our word-processor ROM reads the keyboard and a disk.
#include "colecorom.h"
#include "systest.h"

#include "drux/devices/flopdrv.h"

#include <gtest/gtest.h>

namespace {

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }

// The disk's byte i of the sector at position p of track t.
uint8_t disk_byte(int t, int p, int i) { return uint8_t(t * 16 + p * 2 + i); }

std::string adam_disk()
{
	std::string d(163840, '\0');
	for (int t = 0; t < 40; t++)
		for (int p = 0; p < 8; p++)
			for (int i = 0; i < 512; i++)
				d[size_t((t * 8 + p) * 512 + i)] = char(disk_byte(t, p, i));
	return d;
}

std::string cart_image()
{
	std::string c(0x8000, '\0');
	for (size_t i = 0; i < c.size(); i++)
		c[i] = char(i ^ 0xa5);
	return c;
}

// Our ROMs: the word processor runs the control-block program, OS7 is the
// ColecoVision BIOS, the EOS ROM counts down from FF.
sys_setup adam_setup(std::vector<sys_setup::medium> media = {})
{
	sys_setup how;
	std::vector<uint8_t> wp = sys_assemble(ASM_Z80, colecorom::adam_loader_source);
	const std::vector<uint8_t> program = sys_assemble(ASM_Z80, colecorom::adam_wp_source(), colecorom::kAdamProgram);
	wp.resize(0x100, 0xff);
	wp.insert(wp.end(), program.begin(), program.end());
	std::vector<uint8_t> os7 = sys_assemble(ASM_Z80, colecorom::bios_source(1, 254));
	os7.resize(0x2000, 0xff);
	std::vector<uint8_t> eos(0x2000);
	for (size_t i = 0; i < eos.size(); i++)
		eos[i] = uint8_t(0xff - i);
	how.roms = { { "wp.rom", wp }, { "os7.rom", os7 }, { "eos.rom", eos } };
	how.media = media;
	return how;
}

std::vector<uint8_t> key_log(sys_machine &m)
{
	std::vector<uint8_t> codes;
	for (int i = 0; i < peek(m, colecorom::kAdamKeyCount); i++)
		codes.push_back(peek(m, offs_t(colecorom::kAdamKeyLog + i)));
	return codes;
}

TEST(Adam, RecordAndRomSet)
{
	sys_machine m("adam", adam_setup());
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "Adam");
	EXPECT_STREQ(d->year, "1982");
	EXPECT_STREQ(d->manufacturer, "Coleco");
	EXPECT_STREQ(d->compatible_with, "coleco");
	EXPECT_EQ(d->flags, 0u);
	EXPECT_EQ(m.cpu()->clock, 3579545u);
	EXPECT_EQ(video_screen_get_frame_period(m->primary_screen).attoseconds, 20000000000000000LL);
	const std::vector<sys_rom_file> files = sys_rom_set(d);
	ASSERT_EQ(files.size(), 3u);
	EXPECT_EQ(files[0].name, "wp.rom");
	EXPECT_EQ(files[0].length, 0x8000u);
	EXPECT_EQ(files[1].name, "os7.rom");
	EXPECT_EQ(files[2].name, "eos.rom");
	for (int drive = 0; drive < 4; drive++)
	{
		EXPECT_NE(floppy_get_device(m, drive), nullptr) << drive;
	}
}

// The memory map controller: lower and upper settings, the write sink under
// ROM, upper setting 1 dropping writes, and the EOS ROM by AdamNet bit 1.
TEST(Adam, MemoryMap)
{
	sys_machine m("adam", adam_setup({ { "cart", "game.col", cart_image() } }));
	const std::string cart = cart_image();
	// with a cartridge: OS7 and internal RAM below, the cartridge above
	EXPECT_EQ(in(m, 0x60), 0x0f);
	EXPECT_EQ(peek(m, 0x0000), 0xf3);   // our BIOS opens with DI
	EXPECT_EQ(peek(m, 0x8000), uint8_t(cart[0]));
	EXPECT_EQ(peek(m, 0xfedc), uint8_t(cart[0x7edc]));
	poke(m, 0x0000, 0x12);               // into the sink
	EXPECT_EQ(peek(m, 0x0000), 0xf3);
	poke(m, 0x2000, 0x34);               // internal RAM
	EXPECT_EQ(peek(m, 0x2000), 0x34);
	poke(m, 0x8000, uint8_t(~cart[0]));  // the cartridge is ROM
	EXPECT_EQ(peek(m, 0x8000), uint8_t(cart[0]));

	// internal RAM throughout, then upper setting 1 keeps it for reads and drops writes
	out(m, 0x7f, 0x01);
	EXPECT_EQ(in(m, 0x60), 0x01);
	EXPECT_EQ(peek(m, 0x2000), 0x34);
	poke(m, 0x9000, 0x56);
	out(m, 0x7f, 0x05);
	EXPECT_EQ(in(m, 0x60), 0x05);
	EXPECT_EQ(peek(m, 0x9000), 0x56);
	poke(m, 0x9000, 0x78);
	EXPECT_EQ(peek(m, 0x9000), 0x56);
	// expansion RAM above and below
	out(m, 0x7f, 0x0a);
	poke(m, 0x9000, 0x9a);
	poke(m, 0x1000, 0xbc);
	EXPECT_EQ(peek(m, 0x9000), 0x9a);
	EXPECT_EQ(peek(m, 0x1000), 0xbc);
	out(m, 0x7f, 0x01);
	EXPECT_EQ(peek(m, 0x9000), 0x56);

	// lower setting 0: the word processor, or the EOS ROM at 6000 with AdamNet bit 1
	out(m, 0x7f, 0x00);
	EXPECT_EQ(peek(m, 0x0000), 0xf3);   // our word processor's loader opens with DI too
	out(m, 0x3f, 0x02);
	EXPECT_EQ(in(m, 0x3f), 0x02);
	EXPECT_EQ(peek(m, 0x6000), 0xff);
	EXPECT_EQ(peek(m, 0x7fff), 0x00);
	poke(m, 0x6000, 0x00);
	EXPECT_EQ(peek(m, 0x6000), 0xff);
	out(m, 0x3f, 0x00);
	EXPECT_NE(peek(m, 0x6000), 0xff);
}

TEST(Adam, Controllers)
{
	const struct
	{
		uint32_t                   setting;
		std::vector<input_item_id> keys;
		int                        keypad1, joystick1, keypad2;
	} rows[] = {
		{ 0x00, {}, 0xff, 0xff, 0xff },
		{ 0x08, {}, 0x7f, 0xcf, 0x7f },
		{ 0x08, { ITEM_ID_1 }, 0x7d, 0xcf, 0x7f },
		{ 0x08, { ITEM_ID_1_PAD, ITEM_ID_2_PAD }, 0x7f, 0xcf, 0x75 },
		{ 0x01, { ITEM_ID_1 }, 0x7f, 0xff, 0x7f },   // driving: no keypad, spinner at rest
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << "controllers " << row.setting);
		sys_machine m("adam", adam_setup());
		ASSERT_TRUE(sys_set_field(m, "controllers", 0x0f, row.setting));
		for (input_item_id key : row.keys)
			m.press(key);
		m.run_frames(2);
		out(m, 0x80, 0);
		EXPECT_EQ(in(m, 0xfc), row.keypad1);
		EXPECT_EQ(in(m, 0xff), row.keypad2);
		out(m, 0xc0, 0);
		EXPECT_EQ(in(m, 0xfc), row.joystick1);
	}
}

// Held keys and the codes our ROM reads through the keyboard DCB.
TEST(Adam, KeyboardCodes)
{
	const struct
	{
		const char *               what;
		bool                       lock;
		std::vector<input_item_id> keys;
		int                        frames;
		std::vector<uint8_t>       codes;
	} rows[] = {
		{ "a", false, { ITEM_ID_A }, 10, { 97 } },
		{ "a with Lock", true, { ITEM_ID_A }, 10, { 65 } },
		{ "a with Lock, held", true, { ITEM_ID_A }, 50, { 65, 65, 65 } },
		{ "Space with Lock", true, { ITEM_ID_SPACE }, 10, {} },
		{ "Shift and Tab", false, { ITEM_ID_LSHIFT, ITEM_ID_TAB }, 10, { 9, 185 } },
		{ "up and right", false, { ITEM_ID_8_PAD, ITEM_ID_6_PAD }, 10, { 160, 161, 168 } },
		{ "Control and Delete", false, { ITEM_ID_CAPSLOCK, ITEM_ID_PGDN }, 10, { 127, 151 } },
		{ "Control and 2 (code 0)", false, { ITEM_ID_CAPSLOCK, ITEM_ID_2 }, 10, {} },
		{ "Control, Shift and Return", false, { ITEM_ID_CAPSLOCK, ITEM_ID_RSHIFT, ITEM_ID_ENTER, ITEM_ID_A }, 10, { 13 } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		sys_machine m("adam", adam_setup());
		m.run_frames(3);
		if (row.lock)
		{
			m.press(ITEM_ID_LCONTROL);
			m.run_frames(2);
			m.press(ITEM_ID_LCONTROL, false);
			m.run_frames(2);
		}
		ASSERT_EQ(peek(m, colecorom::kAdamKeyCount), 0);
		EXPECT_EQ(peek(m, colecorom::kAdamResults), 0x8c);   // empty buffer
		for (input_item_id key : row.keys)
			m.press(key);
		m.run_frames(row.frames);
		EXPECT_EQ(key_log(m), row.codes);
		if (!row.codes.empty())
		{
			EXPECT_EQ(peek(m, colecorom::kAdamResults + 5), 0x80);
			EXPECT_EQ(peek(m, 0xf000), row.codes.back());
		}
	}
}

// The control blocks our ROM sets up: a DCB write with the count 0, the PCB
// relocation request, and block reads from drive 4.
TEST(Adam, ControlBlocks)
{
	for (bool disk : { true, false })
	{
		SCOPED_TRACE(disk ? "with a disk" : "without a disk");
		std::vector<sys_setup::medium> media;
		if (disk)
			media.push_back({ "flop1", "disk.dsk", adam_disk() });
		sys_machine m("adam", adam_setup(media));
		m.run_frames(3);
		ASSERT_EQ(peek(m, colecorom::kAdamStatus), 0);
		const offs_t r = colecorom::kAdamResults;
		EXPECT_EQ(peek(m, r + 3), 4);      // the count 0: the command stays
		EXPECT_EQ(peek(m, r + 4), 0x83);   // relocation acknowledged, not done
		EXPECT_NE(m.log().find("Request to relocate adam_pcb from FEC0h to 1234h... not implemented... but returns OK"),
		          std::string::npos)
			<< m.log();
		const uint8_t dcb1_status = peek(m, 0xfec0 + 4 + 21 + 20);
		if (!disk)
		{
			EXPECT_EQ(peek(m, r + 1), 4);   // no disk: the command stays
			EXPECT_EQ(peek(m, r + 2), 4);
			EXPECT_EQ(dcb1_status & 0x0f, 3);
			continue;
		}
		EXPECT_EQ(peek(m, r + 1), 0x80);
		EXPECT_EQ(peek(m, r + 2), 0x80);
		EXPECT_EQ(dcb1_status & 0x0f, 6);
		// block 1: track 0, positions 2 and 7; block 4: track 1, positions 0 and 5
		const struct
		{
			offs_t at;
			int    track, position;
		} sectors[] = { { 0xe000, 0, 2 }, { 0xe200, 0, 7 }, { 0xe400, 1, 0 }, { 0xe600, 1, 5 } };
		for (const auto &s : sectors)
			for (int i : { 0, 1, 511 })
			{
				EXPECT_EQ(peek(m, s.at + offs_t(i)), disk_byte(s.track, s.position, i)) << std::hex << s.at << "+" << i;
			}
		EXPECT_EQ(floppy_drive_get_current_track(floppy_get_device(m, 0)), 1);
	}
}

// DCB commands written from here through the same handler as the Z80's writes.
TEST(Adam, DcbCommandStatuses)
{
	sys_machine m("adam", adam_setup({ { "flop1", "disk.dsk", adam_disk() } }));
	m.run_frames(3);
	const offs_t dcb = 0xfec0 + 4 + 2 * 21;   // a third DCB, its device from each row
	poke(m, 0xfec3, 3);
	const struct
	{
		int     device;
		uint8_t command, status;
	} rows[] = {
		{ 2, 1, 0x80 }, { 2, 2, 0x80 }, { 2, 3, 0x80 }, { 2, 4, 0x9b }, { 2, 5, 0x9b },
		{ 4, 0, 0x80 }, { 4, 1, 0x80 }, { 4, 3, 0x85 }, { 5, 1, 0x83 }, { 5, 0, 0x80 },
		{ 9, 1, 0x9b }, { 9, 4, 0x9b }, { 9, 0, 0x00 }, { 1, 3, 0x85 }, { 0x13, 1, 0x9b },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << "device " << row.device << " command " << int(row.command));
		poke(m, dcb + 9, uint8_t(row.device >> 4));
		poke(m, dcb + 16, uint8_t(row.device & 0x0f));
		poke(m, dcb + 19, 0);
		poke(m, dcb, row.command);
		EXPECT_EQ(peek(m, dcb), row.status);
		if (row.command == 1 && row.status == 0x80 && row.device < 4)
		{
			EXPECT_EQ(peek(m, dcb + 19), 1);
		}
	}
}

} // namespace

namespace {

// A disk that is not 163,840 bytes is refused at start with the reason.
TEST(Adam, RefusesDisksOfOtherSizes)
{
	for (size_t size : { size_t(163839), size_t(163841), size_t(327680), size_t(1) })
	{
		SCOPED_TRACE(size);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("adam", adam_setup({ { "flop1", "bad.dsk", std::string(size, '\x5a') } })),
		             std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("load (bad.dsk) failed: Invalid image"), std::string::npos) << printed;
	}
}

} // namespace
