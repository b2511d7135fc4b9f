// The PK8000 family on the stand-in ROM of soviet2rom.h: segment switching,
// the keyboard rows and joystick ports, the three picture modes against
// pictures built from RAM, a cas tape read by our ROM's tape routine
// through port 8Ch, and the speaker's square through sysrun -wav.
#include "soviet2test.h"

#include "drux/formats/msx_cas.h"

#include <gtest/gtest.h>

// Declared by hand because the test sets the bank register by a direct call, not by a port write.
// The parameter types must match the driver's definition, or the link fails.
void pk8000_set_bank(running_machine *machine, uint8_t value);

namespace {

const offs_t STATUS = S2_STATUS_PK;

sys_setup pk8000_setup(unsigned tape_bytes = 0)
{
	sys_setup how;
	how.roms = { { "vesta.rom", s2_pk8000_rom(tape_bytes) } };
	return how;
}

// The raw bytes, past the segment mapping, so a test can see RAM that lies under a ROM view.
uint8_t *ram_of(sys_machine &m)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
}

// Four segments: RAM holds 11 at 0000 and 22, 33, 44 at x100; the ROM 0xF3 at 0000
// (the ROM views of segments 1-3 read FF).
TEST(Pk8000, SegmentsSwitchBetweenRomViewAndRam)
{
	// Each segment takes two bits of the value, segment 0 the lowest: 00 gives the ROM view and 11
	// RAM, while 01 and 10 keep what was there. So 3C, pairs 00 11 11 00, shows RAM in segments 1
	// and 2 only, and FD after FC leaves the ROM in segment 0.
	const struct { std::vector<uint8_t> values; uint8_t reads[4]; } cases[] = {
		{ { 0x00 }, { 0xf3, 0xff, 0xff, 0xff } },
		{ { 0xff }, { 0x11, 0x22, 0x33, 0x44 } },
		{ { 0xff, 0x55 }, { 0x11, 0x22, 0x33, 0x44 } },
		{ { 0xff, 0xaa }, { 0x11, 0x22, 0x33, 0x44 } },
		{ { 0xfc }, { 0xf3, 0x22, 0x33, 0x44 } },
		{ { 0xfc, 0xfd }, { 0xf3, 0x22, 0x33, 0x44 } },
		{ { 0x00, 0x3c }, { 0xf3, 0x22, 0x33, 0xff } },
	};
	sys_machine m("vesta", pk8000_setup());
	for (unsigned s = 0; s < 4; s++)
		memory_write_byte_8le(m.program(), 0x4000 * s + (s == 0 ? 0 : 0x100), uint8_t(0x11 * (s + 1)));
	for (const auto &c : cases)
	{
		for (uint8_t v : c.values)
			pk8000_set_bank(m, v);
		for (unsigned s = 0; s < 4; s++)
			EXPECT_EQ(s2_peek(m, 0x4000 * s + (s == 0 ? 0 : 0x100)), c.reads[s])
				<< "segment " << s << " after " << int(c.values.back());
		pk8000_set_bank(m, 0x00);
	}
	EXPECT_EQ(ram_of(m)[0x0000], 0x11) << "the write under the ROM view reached RAM";
	EXPECT_EQ(ram_of(m)[0x0001], 0xcd);
}

TEST(Pk8000, KeyboardRowsAndJoystickPorts)
{
	sys_machine m("vesta", pk8000_setup());
	m.press(ITEM_ID_1);
	m.press(ITEM_ID_ENTER);
	m.run_frames(2);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	// Makes port 81 an input and 82 an output. On the 8255 a control word also clears the output
	// latches, so it has to come before the row is written.
	memory_write_byte_8le(io, 0x83, 0x82);
	// A pressed key pulls its bit low: FD is bit 1 of row 0, 7F is bit 7 of row 7.
	const struct { uint8_t row, reads; } rows[] = { { 0, 0xfd }, { 7, 0x7f }, { 9, 0xff }, { 10, 0xff }, { 15, 0xff } };
	for (const auto &r : rows)
	{
		memory_write_byte_8le(io, 0x82, uint8_t(0x10 | r.row));
		EXPECT_EQ(memory_read_byte_8le(io, 0x81), r.reads) << "row " << int(r.row);
	}
	// no tape level: bits 6 and 7 clear, the joystick bits idle at 0
	EXPECT_EQ(memory_read_byte_8le(io, 0x8c), 0x00);
	EXPECT_EQ(memory_read_byte_8le(io, 0x8d), 0x00);
}

const uint32_t PK_PALETTE[16] = { 0x000000, 0x000000, 0x00c000, 0x00ff00, 0x0000c0, 0x0000ff, 0x00c0c0, 0x00ffff,
	                              0xc00000, 0xff0000, 0xc0c000, 0xffff00, 0xc000c0, 0xff00ff, 0xc0c0c0, 0xffffff };

// The fields go to ports 84, 88, 90, 91, 92 and 93 in this order. color and colour are separate
// registers: the first holds two pens, the second picks the base of a table.
struct pk_video
{
	uint8_t mode, color, text, chargen, video, colour;
};

// The picture the registers and RAM describe.
sys_picture pk8000_screen(const uint8_t *r, const pk_video &v, const uint8_t *table)
{
	const uint32_t b = uint32_t(v.mode & 0xc0) << 8;
	return sys_computed_picture(288, 224, [&](int x, int y) -> uint32_t {
		// The high nibble of color is the border, which pixels outside the active area keep.
		int pen = v.color >> 4;
		if (v.mode & 0x10)
		{
			if (x >= 16 && x < 272 && y >= 16 && y < 208)
			{
				const int c = (x - 16) / 8, row = (y - 16) / 8, k = (y - 16) % 8, bit = 7 - (x - 16) % 8;
				const uint32_t cb = b + (v.colour & 8 ? 0 : 0x2000), pb = b + (v.video & 8 ? 0 : 0x2000);
				// Each third of the screen, 8 rows of 32 cells, has its own 256 patterns: row 10
				// lies in the second third, so its patterns and colours start 0x800 further on.
				const uint32_t n = r[b + ((v.chargen & 0x0e) << 10) + 32 * row + c], t = uint32_t(row >> 3) * 0x800;
				const uint8_t o = r[cb + t + 8 * n + k], p = r[pb + t + 8 * n + k];
				pen = (p >> bit) & 1 ? o & 15 : o >> 4;
			}
		}
		else if (v.mode & 0x20)
		{
			if (x >= 24 && x < 276 && y >= 16 && y < 208)
			{
				// 42 cells of 6 pixels fill x = 24 to 275, though each row takes 64 bytes in RAM.
				// Font bits 7 to 2 are drawn, bits 1 and 0 are not.
				const int c = (x - 24) / 6, row = (y - 16) / 8, k = (y - 16) % 8, j = (x - 24) % 6;
				const uint32_t n = r[b + ((v.text & 0x0e) << 10) + 64 * row + c];
				const uint8_t f = r[((v.chargen & 0x0e) << 10) + b + 8 * n + k];
				pen = (f >> (7 - j)) & 1 ? v.color & 15 : v.color >> 4;
			}
		}
		else if (x >= 16 && x < 272 && y >= 16 && y < 208)
		{
			const int c = (x - 16) / 8, row = (y - 16) / 8, k = (y - 16) % 8, bit = 7 - (x - 16) % 8;
			const uint32_t n = r[b + ((v.text & 0x0f) << 10) + 32 * row + c];
			// Eight neighbouring codes share one colour entry, so codes 18 to 1F (hex) use
			// table[3].
			const uint8_t q = table[n >> 3], f = r[((v.chargen & 0x0e) << 10) + b + 8 * n + k];
			pen = (f >> bit) & 1 ? q & 15 : q >> 4;
		}
		return PK_PALETTE[pen];
	});
}

TEST(Pk8000, PictureModesFromTheVideoBank)
{
	const struct { const char *what; pk_video v; } cases[] = {
		{ "32 columns, bank 1", { 0x40, 0x1f, 0x03, 0x04, 0, 0 } },
		{ "42 columns, bank 2, low font bits hidden", { 0xa0, 0x5e, 0x02, 0x06, 0, 0 } },
		{ "graphics, tables at B + 2000", { 0x50, 0x31, 0, 0x02, 0x00, 0x00 } },
		{ "graphics, tables at B", { 0xd0, 0x31, 0, 0x02, 0x08, 0x08 } },
	};
	sys_machine m("vesta", pk8000_setup());
	m.run_frames(2);
	uint8_t *ram = ram_of(m);
	// i * 13 alone repeats every 256 bytes; the second term sets the pages apart. Bytes 0x2000
	// apart differ by 64, so a graphics table taken from the wrong one of its two bases changes
	// the picture.
	for (uint32_t i = 0; i < 0x10000; i++)
		ram[i] = uint8_t(i * 13 + (i >> 7) * 5);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	uint8_t table[32];
	for (int i = 0; i < 32; i++)
	{
		table[i] = uint8_t(i * 0x37 + 1);
		memory_write_byte_8le(io, 0xa0 + i, table[i]);
	}
	table[3] = 0x44;   // equal nibbles: solid blocks
	memory_write_byte_8le(io, 0xa3, 0x44);
	// The 8255 control word comes before the writes to 84 and 86, since it clears the output
	// latches.
	memory_write_byte_8le(io, 0x87, 0x80);
	memory_write_byte_8le(io, 0x86, 0x10);   // video on
	for (const auto &c : cases)
	{
		memory_write_byte_8le(io, 0x84, c.v.mode);
		memory_write_byte_8le(io, 0x88, c.v.color);
		memory_write_byte_8le(io, 0x90, c.v.text);
		memory_write_byte_8le(io, 0x91, c.v.chargen);
		memory_write_byte_8le(io, 0x92, c.v.video);
		memory_write_byte_8le(io, 0x93, c.v.colour);
		EXPECT_EQ(memory_read_byte_8le(io, 0x84), c.v.mode) << c.what;
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), pk8000_screen(ram, c.v, table)), "") << c.what;
	}
	// color still holds 31 from the last case, which would give a border of pen 3. An all-black
	// frame shows that switching video off blanks the border too.
	memory_write_byte_8le(io, 0x86, 0x00);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(288, 224, [](int, int) { return 0u; })), "")
		<< "video disabled: all pen 0";
}

TEST(Pk8000, CasTapeLoadsThroughOurTapeRoutine)
{
	std::string file(reinterpret_cast<const char *>(MSX_CAS_HEADER), 8);
	// The values wrap past FF: the last is 15 * 17 + 3 = 258, stored as 02, so the check below
	// casts its sum to a byte as well.
	for (int i = 0; i < 16; i++)
		file += char(i * 17 + 3);
	for (const char *name : { "prog.cas", "prog.tap" })
	{
		SCOPED_TRACE(name);
		sys_setup how = pk8000_setup(16);
		how.media = { { "cassette", name, file } };
		// A new machine for each name, so bytes loaded by the first run cannot satisfy the second.
		sys_machine m("vesta", how);
		ASSERT_TRUE(s2_run_to_status(m, STATUS, 6)) << "the tape routine never finished";
		for (int i = 0; i < 16; i++)
			ASSERT_EQ(s2_peek(m, offs_t(0x8100 + i)), uint8_t(i * 17 + 3)) << i;
	}
}

TEST(Pk8000, SpeakerPlaysTheRomSquare)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = s2_pk8000_rom(0);
	ASSERT_TRUE(dir.write("vesta/vesta.rom", std::string(rom.begin(), rom.end())));
	// One period of the square is two half periods, hence the factor 2 under the 1.78 MHz clock.
	const double want = 1780000.0 / (2 * s2_tone_half(S2_TONE_DELAY_PK));
	EXPECT_NEAR(s2_wav_frequency(dir, "vesta", 2), want, want / 100);
}

} // namespace
