// The Vii, the V-Smile and The Batman: cartridges of ours (u'nSP code
// hand-encoded and checked against our disassembler) whose program writes a
// table of words to the video registers, palette, tile maps and sprites;
// the pictures the test computes against the frames; the I/O registers
// (GPIO ports and the Vii's banks, interrupts, I2C status, DMA), The
// Batman's port A and EEPROM, and the cartridge and NVRAM files that do not
// fit.
#include "systest.h"
#include "viicart.h"

#include "drux/drivers/vii.h"
#include "emu/cpu/unsp/unsp.h"
#include "emu/cpu/unsp/unspdasm.h"
#include "emu/machine/generic.h"
#include "emu/machine/i2cmem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace viicart;

sys_setup cart_setup(const std::string &bytes)
{
	sys_setup how;
	how.media = { { "cart", "cart.bin", bytes } };
	return how;
}

/* ----- the bus, as the CPU sees it ----- */

uint16_t rd(sys_machine &m, uint32_t word)
{
	return memory_read_word_16be(m.program(), offs_t(word) << 1);
}

void wr(sys_machine &m, uint32_t word, uint16_t value)
{
	memory_write_word_16be(m.program(), offs_t(word) << 1, value);
}

/* ----- tiles, palette and pictures ----- */

constexpr uint32_t TILES = 0x8000, SPRITES = 0x9000;   // graphics bases in the cartridge
constexpr uint16_t RED = 0x7c00, GREEN = 0x03e0, BLUE = 0x001f, WHITE = 0x7fff, CLEAR = 0x8000;

// Palette 0 and 5 transparent; 1 red, 2 green, 3 blue, 4 white; tiles 1-6
// and sprite tiles at the bases; graphics bases and sprites on.
void common_setup(vii_cart &c)
{
	const uint16_t palette[7] = { CLEAR, RED, GREEN, BLUE, WHITE, uint16_t(CLEAR | WHITE), 0 };
	for (int i = 0; i < 6; i++)
		c.write(uint16_t(0x2b00 + i), palette[i]);
	c.put(TILES + 16 * 1, tile4(8, 8, [](int, int) { return 1; }));
	c.put(TILES + 16 * 2, tile4(8, 8, [](int x, int y) { return x == 0 && y == 0 ? 2 : 0; }));
	c.put(TILES + 16 * 3, tile4(8, 8, [](int, int) { return 3; }));
	c.put(TILES + 16 * 4, tile4(8, 8, [](int x, int) { return x < 4 ? 5 : 1; }));
	c.put(TILES + 16 * 6, tile4(8, 8, [](int, int y) { return y == 0 ? 2 : 1; }));
	c.put(SPRITES + 16 * 1, tile4(8, 8, [](int, int) { return 4; }));
	c.put(SPRITES + 16 * 2, tile4(8, 8, [](int, int) { return 3; }));
	c.put(SPRITES + 64 * 1, tile4(16, 16, [](int, int) { return 4; }));
	c.write(0x2820, TILES / 64);
	c.write(0x2821, TILES / 64);
	c.write(0x2822, SPRITES / 64);
	c.write(0x2842, 1);
}

void page(vii_cart &c, int n, uint16_t attr, uint16_t ctrl, uint16_t map, uint16_t attr_map, uint16_t yscroll = 0)
{
	const uint16_t base = uint16_t(0x2810 + 6 * n);
	c.write(base + 0, 0);
	c.write(base + 1, yscroll);
	c.write(base + 2, attr);
	c.write(base + 3, ctrl);
	c.write(base + 4, map);
	c.write(base + 5, attr_map);
}

struct canvas
{
	std::vector<uint32_t> pixels = std::vector<uint32_t>(320 * 240, 0);
	void fill(int x0, int y0, int w, int h, uint32_t rgb)
	{
		for (int y = y0; y < y0 + h; y++)
			for (int x = x0; x < x0 + w; x++)
				pixels[size_t(y) * 320 + size_t(x)] = rgb;
	}
	sys_picture picture() const
	{
		return sys_computed_picture(320, 240, [this](int x, int y) { return pixels[size_t(y) * 320 + size_t(x)]; });
	}
};

sys_picture frame_of(const vii_cart &c, const char *system = "vii")
{
	sys_machine m(system, cart_setup(c.file()));
	m.run_frames(3);
	return sys_frame(m);
}

/* ----- the tests ----- */

TEST(Vii, WriterEncodingsMatchTheDisassembler)
{
	for (const code_line &l : writer)
	{
		uint8_t bytes[4] = {};
		for (size_t i = 0; i < l.w.size(); i++)
		{
			bytes[2 * i] = uint8_t(l.w[i] >> 8);
			bytes[2 * i + 1] = uint8_t(l.w[i]);
		}
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = unsp_disassemble(nullptr, text, l.at * 2, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_STREQ(text, l.text);
		EXPECT_EQ(length, 2 * l.w.size()) << l.text;
	}
}

TEST(Vii, Records)
{
	sys_expect_record("vii", "0", GAME_NO_SOUND, { "Vii" });
	sys_expect_record("vsmile", "0", GAME_NO_SOUND, { "V-Smile" });
	sys_expect_record("batman", "0", GAME_NO_SOUND, { "The Batman", "batman.bin" });
	const game_driver *d = driver_find_by_name("batman");
	ASSERT_NE(d, nullptr);
	EXPECT_STREQ(d->year, "2004");
	EXPECT_STREQ(d->manufacturer, "JAKKS Pacific, Inc. / HotGen, Ltd.");
	EXPECT_STREQ(driver_find_by_name("vii")->manufacturer, "Jungle Soft / KenSingTon / Chintendo / Siatronics");
	EXPECT_STREQ(driver_find_by_name("vsmile")->year, "2005");
}

// Page 1 (depth 2, attributes from its map) over page 2 (depth 1) though
// drawn first in each pass, under a depth-3 sprite: the red tile 1 covers
// the blue of page 2; tile 4's transparent left half shows the blue
// beneath; tile 2 flipped puts its one green pixel in its rightmost column.
vii_cart layers_cart()
{
	vii_cart c;
	common_setup(c);
	page(c, 0, 0x2001, 0x08, 0x0000, 0x1000);
	page(c, 1, 0x1001, 0x0a, 0x0800, 0x1800);
	c.write(0x0000 + 128 + 2, 1);
	c.write(0x0000 + 128 + 3, 4);
	c.write(0x0000 + 128 + 4, 2);
	c.write(0x1000 + 128 + 4, 0x0010);   // even column: low byte, bit 4 the flip
	c.write(0x0800 + 128 + 2, 3);
	c.write(0x0800 + 128 + 3, 3);
	c.write(0x0800 + 128 + 6, 3);
	// sprite 0: 8 x 8 white at (20, 20), depth 3
	c.write(0x2c00, 1);
	c.write(0x2c01, uint16_t(20 - 160 + 4));
	c.write(0x2c02, uint16_t(128 - 4 - 20));
	c.write(0x2c03, 0x3001);
	return c;
}

sys_picture layers_picture()
{
	canvas p;
	p.fill(16, 16, 16, 8, 0x0000ff);
	p.fill(48, 16, 8, 8, 0x0000ff);
	p.fill(16, 16, 8, 8, 0xff0000);
	p.fill(28, 16, 4, 8, 0xff0000);
	p.fill(39, 16, 1, 1, 0x00ff00);
	p.fill(20, 20, 8, 8, 0xffffff);
	return p.picture();
}

TEST(ViiVideo, DepthLayersFlipAndTransparency)
{
	EXPECT_EQ(sys_picture_difference(frame_of(layers_cart()), layers_picture()), "");
}

// Blending a blue depth-1 sprite over a red depth-0 tile by level L.
TEST(ViiVideo, Blending)
{
	struct row
	{
		uint16_t level;
		uint32_t rgb;
	};
	for (const row &r : { row{ 64, 0x0000ff }, row{ 0, 0xff0000 }, row{ 32, 0x7f007f } })
	{
		SCOPED_TRACE(r.level);
		vii_cart c;
		common_setup(c);
		page(c, 0, 0x0001, 0x0a, 0x0800, 0x1000);
		c.write(0x0800 + 128 + 2, 1);
		c.write(0x281c, r.level);
		c.write(0x2c00, 2);
		c.write(0x2c01, uint16_t(16 - 160 + 4));
		c.write(0x2c02, uint16_t(128 - 4 - 16));
		c.write(0x2c03, 0x5001);   // blended, depth 1
		canvas p;
		p.fill(16, 16, 8, 8, r.rgb);
		EXPECT_EQ(sys_picture_difference(frame_of(c), p.picture()), "");
	}
}

// Y scroll 1 lifts the page a line: tile row 0's first (green) line is
// cut, row 1's lands on line 7.
TEST(ViiVideo, YScrollCutsTheFirstLine)
{
	vii_cart c;
	common_setup(c);
	page(c, 1, 0x0001, 0x0a, 0x0800, 0x1000, 1);
	c.write(0x0800, 6);
	c.write(0x0800 + 64, 6);
	canvas p;
	p.fill(0, 0, 8, 15, 0xff0000);
	p.fill(0, 7, 8, 1, 0x00ff00);
	EXPECT_EQ(sys_picture_difference(frame_of(c), p.picture()), "");
}

// A video DMA of 4 words to destination 0 fills sprite 0: 16 x 16 at
// (0, 0) lands at (152, 120) centred; the Vii cartridge with the signature
// at 3CD808h draws it at (0, 0).
TEST(ViiVideo, DmaFilledSpriteCentredAndNot)
{
	for (bool signature : { false, true })
	{
		SCOPED_TRACE(signature);
		vii_cart c(signature ? 0x1e7000 : 0x10000);
		common_setup(c);
		c.put(0x6000, { 1, 0, 0, 0x0051 });
		c.write(0x2870, 0x6000);
		c.write(0x2871, 0);
		c.write(0x2872, 4);
		if (signature)
			c.put(0x3cd808 / 2, { 0x9999, 0x5e83, 0x6b52, 0x7f78 });
		sys_machine m("vii", cart_setup(c.file()));
		m.run_frames(3);
		canvas p;
		p.fill(signature ? 0 : 152, signature ? 0 : 120, 16, 16, 0xffffff);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), p.picture()), "");
		EXPECT_EQ(rd(m, 0x2c00), 1);
		EXPECT_EQ(rd(m, 0x2c03), 0x0051);
		EXPECT_EQ(rd(m, 0x2872), 0);
	}
}

// The command line's final.png is the picture of the layers cartridge.
TEST(ViiVideo, FinalPngOfARun)
{
	temp_dir dir;
	ASSERT_TRUE(dir.write("cart.bin", layers_cart().file()));
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "vii -cart cart.bin -video none -nothrottle -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/vii/final.png"), layers_picture()), "");
}

/* ----- I/O registers ----- */

vii_cart idle_cart()
{
	return vii_cart();
}

// Data port A writes its buffer; the data register reads the GPIO value of
// buffer, direction and attribute.
TEST(ViiIo, PortAWritesTheBufferAndReadsTheGpioValue)
{
	sys_machine m("vii", cart_setup(idle_cart().file()));
	m.run_frames(1);
	wr(m, 0x3d03, 0xff00);   // direction
	wr(m, 0x3d04, 0x0f0f);   // attribute
	wr(m, 0x3d01, 0x1234);
	EXPECT_EQ(rd(m, 0x3d02), 0x1234);
	EXPECT_EQ(rd(m, 0x3d01), 0xe230);
	wr(m, 0x3d05, 0x0030);   // latch bits clear their outputs
	EXPECT_EQ(rd(m, 0x3d01), 0xe200);
}

// Port B with bit 5 set and bit 7 clear selects bank 2: words from 4000h
// show cartridge byte 1008000h on; the same bank again copies nothing.
TEST(ViiIo, PortBSelectsTheCartridgeBank)
{
	vii_cart c(0x808000);
	c.put(0x804000, { 0xbeef, 0x1234 });
	sys_machine m("vii", cart_setup(c.file()));
	m.run_frames(1);
	EXPECT_EQ(rd(m, 0x4000), 0x9108);
	wr(m, 0x3d06, 0x0020);
	EXPECT_EQ(vii_get_state(m).current_bank, 2u);
	EXPECT_EQ(rd(m, 0x4000), 0xbeef);
	EXPECT_EQ(rd(m, 0x4001), 0x1234);
	uint16_t *window = reinterpret_cast<uint16_t *>(memory_region_base(m, "maincpu") + 0x8000);
	window[0] = 0x5555;
	wr(m, 0x3d06, 0x0020);
	EXPECT_EQ(rd(m, 0x4000), 0x5555);
	wr(m, 0x3d06, 0x0000);
	EXPECT_EQ(rd(m, 0x4000), 0x9108);
	EXPECT_EQ(rd(m, 0x3d06), 0x0000);
}

// 3D22h reads 3D21h; a write of 22h clears bits; 3D59h loses the bits
// written and keeps them through reads; the data segment is SR's top bits.
TEST(ViiIo, ControllerIrqI2cStatusAndDataSegment)
{
	sys_machine m("vii", cart_setup(idle_cart().file()));
	m.run_frames(1);
	wr(m, 0x3d21, 0x00a5);
	EXPECT_EQ(rd(m, 0x3d22), 0x00a5);
	vii_get_state(m).io_regs[0x59] = 0x00ff;
	wr(m, 0x3d59, 0x000f);
	EXPECT_EQ(rd(m, 0x3d59), 0x00f0);
	EXPECT_EQ(rd(m, 0x3d59), 0x00f0);
	wr(m, 0x3d2f, 0x0015);
	EXPECT_EQ(rd(m, 0x3d2f), 0x0015);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + UNSP_SR) >> 10, 0x15);
	wr(m, 0x3d5c, 0x1234);   // an I2C register stores
	EXPECT_EQ(rd(m, 0x3d5c), 0x1234);
}

// The DMA copies program-space words; a length of 0 copies nothing; 3E02h
// is 0 after either.
TEST(ViiIo, Dma)
{
	sys_machine m("vii", cart_setup(idle_cart().file()));
	m.run_frames(1);
	for (uint32_t i = 0; i < 4; i++)
		wr(m, 0x1000 + i, uint16_t(0x1110 * (i + 1)));
	wr(m, 0x3e00, 0x1000);
	wr(m, 0x3e01, 0x0000);
	wr(m, 0x3e03, 0x2000);
	wr(m, 0x3e02, 0);
	EXPECT_EQ(rd(m, 0x2000), 0);
	EXPECT_EQ(rd(m, 0x3e02), 0);
	wr(m, 0x3e02, 4);
	for (uint32_t i = 0; i < 4; i++)
		EXPECT_EQ(rd(m, 0x2000 + i), uint16_t(0x1110 * (i + 1)));
	EXPECT_EQ(rd(m, 0x2004), 0);
	EXPECT_EQ(rd(m, 0x3e02), 0);
}

// The frame interrupt: video IRQ status from its enable, line 0 held until
// 2863h is acknowledged; line 3 while 3D21h is set, released by 3D22h; the
// packet of 8 bytes with P1 first.
TEST(ViiIo, FrameInterruptsAndControllerPacket)
{
	sys_machine m("vii", cart_setup(idle_cart().file()));
	m.run_frames(1);
	wr(m, 0x2862, 1);
	wr(m, 0x3d21, 1);
	m.press(ITEM_ID_UP);
	m.press(ITEM_ID_LCONTROL);   // button 1
	m.run_frames(1);
	EXPECT_EQ(input_port_read(m, "P1"), 0x11u);
	EXPECT_EQ(rd(m, 0x2863), 1);
	unsp_cpustate *cs = static_cast<unsp_cpustate *>(cpu_get_context(m.cpu()));
	EXPECT_EQ(cs->lines, 0x09);
	wr(m, 0x2863, 1);
	wr(m, 0x3d22, 1);
	m.run_cycles(10);
	EXPECT_EQ(cs->lines, 0);
	EXPECT_EQ(rd(m, 0x3d36), 0x11);
	for (int i = 1; i < 6; i++)
		rd(m, 0x3d36);
	EXPECT_EQ(rd(m, 0x3d36), 0xff);
	EXPECT_EQ(rd(m, 0x3d36), 0x00);
	EXPECT_EQ(rd(m, 0x3d36), 0x11);   // round again

	// the interrupts of every frame and the registers polled are traced once
	// each: a register of its own is traced again
	m.run_frames(3);
	wr(m, 0x2863, 1);
	const std::string log = m.log();
	for (const char *said : { "Video IRQ\n", "Controller IRQ\n", "vii_video_w: Video IRQ Acknowledge = ",
	                          "vii_video_w: Video IRQ Enable = 0001" })
	{
		const size_t at = log.find(said);
		EXPECT_NE(at, std::string::npos) << said << log;
		EXPECT_EQ(log.find(said, at + 1), std::string::npos) << said << log;
	}
}

/* ----- The Batman ----- */

// The "batman.bin" stand-in: the idle cartridge's words, little-endian too.
std::vector<uint8_t> batman_rom()
{
	const std::string cart = vii_cart().file();
	return std::vector<uint8_t>(cart.begin(), cart.end());
}

sys_setup batman_setup()
{
	sys_setup how;
	how.roms = { { "batman.bin", batman_rom() } };
	how.before = [](test_machine &tm) { nvram_load(tm); };
	return how;
}

TEST(Batman, RunsItsRomAndReadsP1OnPortA)
{
	sys_machine m("batman", batman_setup());
	m.run_frames(2);
	EXPECT_EQ(rd(m, 0x4000), 0x9108);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + UNSP_PC), 0x400b);
	EXPECT_EQ(rd(m, 0x3d01), 0);
	m.press(ITEM_ID_UP);
	m.press(ITEM_ID_SPACE);   // button 3
	m.run_frames(1);
	ASSERT_EQ(input_port_read(m, "P1"), 0x41u);
	EXPECT_EQ(rd(m, 0x3d01), 0x8300);
	// no banks on port B
	wr(m, 0x3d06, 0x0020);
	EXPECT_EQ(vii_get_state(m).current_bank, 0u);
}

TEST(Batman, EepromSurvivesARestartThroughTheNvramFile)
{
	std::string nv;
	{
		sys_machine m("batman", batman_setup());
		i2cmem_chip *chip = i2cmem_find(m, 0);
		ASSERT_NE(chip, nullptr);
		ASSERT_EQ(chip->data.size(), 512u);
		EXPECT_EQ(chip->data[7], 0xff);
		chip->data[7] = 0x5a;
		chip->data[511] = 0xa5;
		nvram_save(m);
		std::ifstream in(m.path("batman.nv"), std::ios::binary);
		nv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	ASSERT_EQ(nv.size(), 512u);
	sys_setup how = batman_setup();
	how.files = { { "batman.nv", nv } };
	sys_machine m("batman", how);
	EXPECT_EQ(i2cmem_find(m, 0)->data[7], 0x5a);
	EXPECT_EQ(i2cmem_find(m, 0)->data[511], 0xa5);
}

/* ----- bad input ----- */

// The message a machine that fails to start prints.
std::string refusal(const char *system, const sys_setup &how)
{
	testing::internal::CaptureStderr();
	EXPECT_THROW(sys_machine(system, how), std::exception);
	return testing::internal::GetCapturedStderr();
}

// Empty cartridges and those over the 32 MB region are refused, on both
// systems that take one; NVRAM files of the wrong size load what fits.
TEST(ViiBadInput, CartridgesThatDoNotFit)
{
	struct row
	{
		size_t      size;
		const char *says;
	};
	// the two share the loader: one oversized file is enough
	for (const char *system : { "vii", "vsmile" })
		for (const row &r : { row{ 0, "The file is empty" }, row{ 0x2000001, "Unsupported cartridge size" } })
		{
			if (r.size != 0 && std::string(system) == "vsmile")
				continue;
			SCOPED_TRACE(std::string(system) + " " + std::to_string(r.size));
			const std::string printed = refusal(system, cart_setup(std::string(r.size, '\x11')));
			EXPECT_NE(printed.find(r.says), std::string::npos) << printed;
		}
	// a file that reads short of its length
	{
		temp_dir dir;
		const std::string link = dir.path() + "/short.bin";
		ASSERT_EQ(symlink(SHORT_READ_FILE, link.c_str()), 0);
		sys_setup how;
		how.options = { { "cart", link } };
		const std::string printed = refusal("vii", how);
		EXPECT_NE(printed.find("Unable to fully read from file"), std::string::npos) << printed;
	}
	// the largest that fits loads
	vii_cart c(0x1000000);
	sys_machine m("vsmile", cart_setup(c.file()));
	m.run_frames(1);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + UNSP_PC), 0x400b);
}

TEST(ViiBadInput, NvramFilesOfTheWrongSize)
{
	struct row
	{
		size_t  size;
		uint8_t first;   // the chip's byte 0 after the load
	};
	for (const row &r : { row{ 0, 0xff }, row{ 100, 0xff }, row{ 511, 0xff }, row{ 600, 0x42 } })
	{
		SCOPED_TRACE(r.size);
		sys_setup how = batman_setup();
		how.files = { { "batman.nv", std::string(r.size, '\x42') } };
		sys_machine m("batman", how);
		m.run_frames(1);
		i2cmem_chip *chip = i2cmem_find(m, 0);
		ASSERT_EQ(chip->data.size(), 512u);
		EXPECT_EQ(chip->data[0], r.first);
		EXPECT_EQ(chip->data[511], r.first);
	}
}

} // namespace
