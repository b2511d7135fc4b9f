// The MikroMikko 1: its records and ROM set, the boot ROM and the latch
// that maps RAM over it, the I/O mirrors, the floppy motors and the
// controller's READY, the keyboard scan through the keyboard ROM into the
// 8212, the 8275 text (fed by 8237 DMA) and the uPD7220 layer against a
// model of their drawing, and a sector read by DMA through the uPD765. No
// MikroMikko ROM is free: the machine boots ROMs of ours
// (tests/support/mikromikrom.h), assembled here with pasmo.
#include "systest.h"
#include "floppytest.h"
#include "mikromikrom.h"
#include "saveditem.h"

#include "drux/devices/flopdrv.h"
#include "drux/machine/upd7201.h"
#include "emu/machine/i8237.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

rom_files mm1_roms(const mikromikrom::options &o)
{
	const std::vector<uint8_t> boot = sys_assemble(ASM_8080, mikromikrom::boot_source(o), 0);
	if (boot.empty())
		return {};
	return { { "9081b.ic2", boot },
		     { "mmi6349-1j.bin", mikromikrom::keyboard_rom() },
		     { "6807b.ic61", mikromikrom::char_rom() } };
}

#define BOOT_MM1(m, opts, ...)                                     \
	rom_files roms_ = mm1_roms(opts);                              \
	if (roms_.empty())                                             \
		FAIL() << "our 8085 program did not assemble";             \
	sys_setup how_;                                                \
	__VA_ARGS__;                                                   \
	how_.roms = roms_;                                             \
	sys_machine m("mm1m6", how_)

bool run_until_done(sys_machine &m)
{
	for (int i = 0; i < 100 && sys_peek(m, mikromikrom::kDone) != 1; i++)
		m.run_frames(1);
	return sys_peek(m, mikromikrom::kDone) == 1;
}

// The controller's READY input.
int fdc_ready(sys_machine &m)
{
	const std::vector<uint8_t> lines = sys_saved_bytes(m, "upd765->lines");   // tc, reset, ready
	return lines.size() == 3 ? lines[2] : -1;
}

TEST(mikromik, RecordsAndRomSet)
{
	sys_expect_record("mm1m6", "0", 0x480,
	                  { "MikroMikko 1 M6", "Nokia Data", "9081b.ic2", "2955feb3", "720793a.ic24", "mmi6349-1j.bin",
	                    "6807b.ic61", "Floppy Drive Type", "160/320 KB" });
	sys_expect_record("mm1m7", "mm1m6", 0x08, { "MikroMikko 1 M7", "9081b.ic2" });
}

TEST(mikromik, BootRomLatchAndMirrors)
{
	mikromikrom::options o;
	BOOT_MM1(m, o);
	ASSERT_TRUE(run_until_done(m));
	const uint8_t first = roms_["9081b.ic2"][0];
	EXPECT_EQ(sys_peek(m, 0x0000), first) << "the boot ROM after reset";
	sys_poke(m, 0x0000, 0x55);
	EXPECT_EQ(sys_peek(m, 0x0000), first) << "writes to the ROM are dropped";
	// latch output 0 at each of its mirrors: 1 maps RAM, 0 the ROM again
	uint8_t ram = 0xcd;   // the RAM block's fill
	for (offs_t latch : { 0xff60, 0xff68, 0xffe0, 0xffe8 })
	{
		SCOPED_TRACE(latch);
		sys_poke(m, latch, 1);
		EXPECT_EQ(sys_peek(m, 0x0000), ram);
		ram = uint8_t(latch);
		sys_poke(m, 0x0000, ram);
		EXPECT_EQ(sys_peek(m, 0x0000), ram);
		sys_poke(m, latch, 0);
		EXPECT_EQ(sys_peek(m, 0x0000), first);
		sys_poke(m, 0x0000, 0x77);   // dropped: the RAM keeps its byte
	}
	// the 8212 at every address of FF40-FF4F and FFC0-FFCF
	sys_poke(m, 0xffc7, 0x3c);
	for (offs_t a = 0xff40; a <= 0xffcf; a++)
		if ((a & 0x70) == 0x40)
		{
			EXPECT_EQ(sys_peek(m, a), 0x3c) << std::hex << a;
		}
}

TEST(mikromik, MotorsAndReady)
{
	mikromikrom::options o;
	BOOT_MM1(m, o, how_.media = { { "flop1", "a.dsk", dsk_image() }, { "flop2", "b.dsk", dsk_image() } });
	ASSERT_TRUE(run_until_done(m));
	running_device *drives[2] = { machine_find_device(m, "floppy0"), machine_find_device(m, "floppy1") };
	// clang-format off
	const struct { int t5; uint8_t motor; int running, ready; } rows[] = {
		{ 0, 1, 1, 1 }, { 0, 0, 0, 1 },   // 640 KB drives: READY held at 1
		{ 1, 1, 1, 1 }, { 1, 0, 0, 0 },   // 160/320 KB: READY follows the motors
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.t5 * 10 + row.motor);
		ASSERT_TRUE(sys_set_field(m, "T5", 0x01, uint32_t(row.t5)));
		sys_poke(m, 0xff67, row.motor);
		for (running_device *drive : drives)
			EXPECT_EQ(floppy_drive_get_motor_line(drive), row.running ? 0 : 1);
		EXPECT_EQ(fdc_ready(m), row.ready);
	}
}

TEST(mikromik, HeldKeyStrobesTheLatchOnce)
{
	mikromikrom::options o;
	BOOT_MM1(m, o);
	ASSERT_TRUE(run_until_done(m));
	// key position: column | row x 8 | 0x80 with neither Shift | 0x100 without Ctrl
	// clang-format off
	const struct { std::vector<input_item_id> keys; int index; } rows[] = {
		{ { ITEM_ID_A }, 6 | 0x180 },                        // ROW0 bit 6
		{ { ITEM_ID_O }, 7 | 9 * 8 | 0x180 },                // ROW9 bit 7
		{ { ITEM_ID_LSHIFT, ITEM_ID_RSHIFT, ITEM_ID_S }, 3 | 0x100 },
		{ { ITEM_ID_LCONTROL, ITEM_ID_E }, 7 | 1 * 8 | 0x80 },
	};
	// clang-format on
	int count = 0;
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.index);
		for (input_item_id key : row.keys)
			m.press(key);
		m.run_frames(10);
		count++;
		EXPECT_EQ(sys_peek(m, mikromikrom::kKeyCount), count) << "one strobe while the key is held";
		EXPECT_EQ(sys_peek(m, offs_t(mikromikrom::kKeyCount + count)), mikromikrom::key_code(row.index));
		m.release_all();
		m.run_frames(3);
		EXPECT_EQ(sys_peek(m, mikromikrom::kKeyCount), count);
	}
}

// The text as the 8275 rows and the display routine draw it (80 x 25
// cells of 8 x 16 dots: the 8275 sizes the screen), and the graphics words
// over it.
sys_picture model_screen(const std::function<uint16_t(uint32_t)> &gdc_word)
{
	std::vector<uint16_t> pens(640 * 400, 0);
	int hlgt = 0, rvv = 0, gpa = 0;
	for (int row = 0; row < mikromikrom::kRows; row++)
		for (int line = 0; line < mikromikrom::kLines; line++)
			for (int column = 0; column < mikromikrom::kColumns; column++)
			{
				const uint8_t b = mikromikrom::text_byte(row * mikromikrom::kColumns + column);
				int vsp = 0;
				if (b & 0x80)
				{
					hlgt = b & 1;
					gpa = (b >> 2) & 3;
					rvv = (b >> 4) & 1;
					vsp = 1;
				}
				const unsigned d = mikromikrom::char_row(b & 0x7f, line);
				const unsigned p = ((d << 1) | (d & (d >> 7))) & 0xff;
				const unsigned en = (vsp == 0 ? 1u : 0u) & ~unsigned(gpa) & 1;
				for (int i = 0; i < 8; i++)
					pens[size_t((row * 16 + line) * 640 + column * 8 + i)] =
						uint16_t(hlgt ? 2 : ((((p >> i) & 1) & en) ^ unsigned(rvv)));
			}
	if (gdc_word)
		for (int y = 0; y < mikromikrom::kGdcLines; y++)
			for (int w = 0; w < mikromikrom::kGdcWords; w++)
			{
				const uint16_t data = gdc_word(mikromikrom::kGdcStart + uint32_t(y * mikromikrom::kGdcWords + w));
				for (int i = 0; i < 16; i++)
					if ((data >> i) & 1)
						pens[size_t(y * 640 + w * 16 + i)] = 1;
			}
	static const uint32_t colours[3] = { 0x000000, 0x00c000, 0x00ff00 };
	return sys_computed_picture(640, 400, [&](int x, int y) { return colours[pens[size_t(y * 640 + x)]]; });
}

// The uPD7201's channel-A DMA requests set the 8237's requests 2 (receive)
// and 1 (transmit), its DMA writes and reads clear them; its channel-B
// input reads 0.
TEST(mikromik, SerialDmaRequestsReachThe8237)
{
	mikromikrom::options o;
	BOOT_MM1(m, o);
	running_device *mpsc = machine_find_device(m, "ic11"), *dma = machine_find_device(m, "ic45");
	const auto *intf = static_cast<const upd7201_interface *>(mpsc->baseconfig->static_config);
	ASSERT_NE(intf, nullptr);
	ASSERT_NE(intf->out_drqrxa_func.writeline, nullptr);
	ASSERT_NE(intf->out_drqtxa_func.writeline, nullptr);
	ASSERT_NE(intf->in_ctsb_func.readline, nullptr);
	const auto requests = [&] { return i8237_r(dma, 8) >> 4 & 0x06; };
	EXPECT_EQ(requests(), 0);
	intf->out_drqrxa_func.writeline(mpsc, 1);
	EXPECT_EQ(requests(), 0x04);
	intf->out_drqtxa_func.writeline(mpsc, 1);
	EXPECT_EQ(requests(), 0x06);
	intf->out_drqtxa_func.writeline(mpsc, 0);
	EXPECT_EQ(requests(), 0x06) << "a low level leaves them";
	EXPECT_EQ(intf->in_ctsb_func.readline(mpsc), 0);
}

TEST(mikromik, TextByDmaWithHighlight)
{
	mikromikrom::options o;
	BOOT_MM1(m, o);
	ASSERT_TRUE(run_until_done(m));
	m.run_frames(3);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, model_screen({})), "");
	ASSERT_EQ(frame.width, 640);
	for (int x = 80; x < 96; x++)
		EXPECT_EQ(frame.at(x, 2 * 16 + 5), 0xff00ff00u) << "the highlighted cells are solid pen 2";
}

TEST(mikromik, GraphicsLayerOverTheText)
{
	mikromikrom::options o;
	o.gdc = true;
	BOOT_MM1(m, o);
	ASSERT_TRUE(run_until_done(m));
	auto word = [](uint32_t address) { return uint16_t(address * 0x9e37u ^ 0x5a5au); };
	address_space *vram = device_get_space(machine_find_device(m, "ic101"), 0);
	ASSERT_NE(vram, nullptr);
	for (uint32_t a = 0; a < 0x200; a++)
		memory_write_word_16le(vram, a << 1, word(a));
	m.run_frames(3);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), model_screen(word)), "");
}

TEST(mikromik, SectorReadByDma)
{
	auto fill = [](int sector, int i) { return uint8_t(sector * 17 + i * 3); };
	mikromikrom::options o;
	o.disk = true;
	o.sector = 0xc3;
	BOOT_MM1(m, o, how_.media = { { "flop1", "a.dsk", dsk_image(fill) } });
	ASSERT_TRUE(run_until_done(m));
	// the read runs past the sector EOT names: the controller ends it with
	// End of Cylinder, as a read without a terminal count does
	EXPECT_EQ(sys_peek(m, mikromikrom::kResult + 1) & 0x37, 0) << "ST1: no error but EN";
	EXPECT_EQ(sys_peek(m, mikromikrom::kResult + 2), 0) << "ST2";
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(sys_peek(m, offs_t(0x6000 + i)), fill(2, i)) << i;
}

TEST(mikromik, ShortImageGivesNotFound)
{
	// clang-format off
	const struct { size_t keep; int sector; } rows[] = {
		{ 0x100 + 0x100 + 4 * 512 + 100, 0xc5 },   // the image ends inside the sector's data
		{ 0x100 + 0x100 + 2 * 512, 0xc9 },         // and before it
		{ 0x120, 0xc1 },                           // inside the track header
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.keep);
		mikromikrom::options o;
		o.disk = true;
		o.sector = row.sector;
		BOOT_MM1(m, o, how_.media = { { "flop1", "a.dsk", dsk_image().substr(0, row.keep) } });
		ASSERT_TRUE(run_until_done(m));
		EXPECT_EQ(sys_peek(m, mikromikrom::kResult) & 0xc0, 0x40) << "ST0: abnormal termination";
		EXPECT_NE(sys_peek(m, mikromikrom::kResult + 1) & 0x05, 0) << "ST1: no data or missing address mark";
	}
}

TEST(mikromik, SaveStateRoundTrip)
{
	mikromikrom::options o;
	BOOT_MM1(m, o);
	ASSERT_TRUE(run_until_done(m));
	expect_state_round_trip(m, 5);
}

} // namespace
