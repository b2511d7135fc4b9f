// The TI-99/8: a system ROM of ours (TMS9995 code from the test emitter)
// loads the mapper from a file in static RAM, saves it to file 3, reads a
// card's DSR and the ROM through mapped pages, writes and reads mapped
// dynamic RAM, plays a tone through the fixed-map sound port and writes
// an unmapped port; then the fixed map and the mapper on the bus.
#include "systest.h"
#include "ti99gfx.h"
#include "../machine/scsidisk.h"
#include "../../emu/cpu/tms9900/tms99listing.h"
#include "../../emu/cpu/tms9900/tms99emit.h"

#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/machine/tms9901.h"

#include <gtest/gtest.h>

namespace {

using namespace tms99emit;

constexpr uint16_t STATUS = 0x8370, RESULTS = 0x8380;
constexpr int TONE_PERIOD = 0x1c5;

// File 0: page i at physical i x 4 KiB, but page 2 (and 3) on the box's DSR
// space, page 4 on the ROM at physical FFA000 and page 6 on the cartridge
// port.
uint32_t file0(int page)
{
	switch (page)
	{
		case 2: return 0xff4000;
		case 3: return 0xff5000;
		case 4: return 0xffa000;
		case 6: return 0xff6000;
		default: return uint32_t(page) << 12;
	}
}

emitter program()
{
	emitter e(0);
	e.word(0x8300);
	e.word("start");
	e.org(0x0100);
	e.label("start");
	e("li", 0, 0x80de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(STATUS + 2));
	// file 0 into static RAM, the registers from it, then to file 3
	e("li", 1, "file");
	e("li", 2, 0x8000);
	e("li", 3, 32);
	e.label("fl");
	e("mov", INC(1), INC(2));
	e("dec", R(3));
	e("jne", "fl");
	e("li", 1, 0x0100);
	e("movb", R(1), SYM(0x8810));
	e("li", 1, 0x0600);
	e("movb", R(1), SYM(0x8810));
	// the card at 0x1100, seen at logical 0x2000; the ROM at 0x4000
	e("li", 12, 0x1100);
	e("sbo", 0);
	e("movb", SYM(0x2000), SYM(RESULTS));
	e("sbz", 0);
	e("movb", SYM(0x4000), SYM(RESULTS + 1));
	// mapped dynamic RAM
	e("li", 1, 0x5a00);
	e("movb", R(1), SYM(0xa000));
	e("movb", SYM(0xa000), SYM(RESULTS + 2));
	// tone 0, full volume
	e("li", 1, (0x80 | (TONE_PERIOD & 15)) << 8);
	e("movb", R(1), SYM(0x8400));
	e("li", 1, (TONE_PERIOD >> 4) << 8);
	e("movb", R(1), SYM(0x8400));
	e("li", 1, 0x9000);
	e("movb", R(1), SYM(0x8400));
	// no device writes at 0x9000
	e("li", 1, 0x7700);
	e("movb", R(1), SYM(0x9000));
	// some tenths of a second of the tone before the verdict
	e("li", 4, 3);
	e.label("outer");
	e("clr", R(0));
	e.label("inner");
	e("dec", R(0));
	e("jne", "inner");
	e("dec", R(4));
	e("jne", "outer");
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
	e.label("idle");
	e("jmp", "idle");
	e.label("file");
	for (int i = 0; i < 16; i++)
	{
		e.word(uint16_t(file0(i) >> 16));
		e.word(uint16_t(file0(i)));
	}
	return e;
}

// ROM 0, then the byte 0x3C at region offset 0x2000 (physical FFA000).
std::vector<uint8_t> system_rom()
{
	std::vector<uint8_t> rom = program().bytes();
	rom.resize(0x8000, 0);
	rom[0x2000] = 0x3c;
	return rom;
}

std::vector<uint8_t> disk_dsr()
{
	std::vector<uint8_t> d(0x2000);
	for (size_t a = 0; a < d.size(); a++)
		d[a] = uint8_t(0xaa ^ a);
	return d;
}

sys_setup ti99_8_setup()
{
	sys_setup how;
	how.roms = { { "998rom.bin", system_rom() }, { "disk.bin", disk_dsr() } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return m.program()->accessors.read_byte(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { m.program()->accessors.write_byte(m.program(), a, d); }

TEST(Ti99_8, GromCharacterDecodes)
{
	sys_machine m("ti99_8", ti99_8_setup());
	ti99_expect_grom_decodes(m, { { 0x50d, 8, 8, 64 }, { 0x70d, 8, 7, 96 }, { 0x9b4, 24, 24, 1 }, { 0x9fc, 8, 8, 1 } });
}

TEST(Ti99_8, ProgramEncodingsMatchTheDisassembler)
{
	emitter e = program();
	tms99_expect_listing_matches(e, e.bytes(), TMS99XX_MODEL_TMS9995);
}

// With the TI disk card at 0x1100 the ROM's mapped reads find its DSR.
TEST(Ti99_8, StandInRunsThroughTheMapper)
{
	for (const char *system : { "ti99_8", "ti99_8e" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, ti99_8_setup());
		ASSERT_TRUE(sys_set_field(m, "DISKCTRL", 0x07, 1));
		machine_schedule_soft_reset(m);
		ASSERT_TRUE(sys_run_to_status(m, STATUS));
		EXPECT_EQ(m.cpu()->clock, 10738635u);
		EXPECT_EQ(peek(m, RESULTS), disk_dsr()[0]);
		EXPECT_EQ(peek(m, RESULTS + 1), 0x3c);
		EXPECT_EQ(peek(m, RESULTS + 2), 0x5a);
		// file 3 holds the registers, most significant byte first
		for (int i = 0; i < 16; i++)
			for (int b = 0; b < 4; b++)
				EXPECT_EQ(peek(m, offs_t(0x80c0 + 4 * i + b)), uint8_t(file0(i) >> (24 - 8 * b))) << i << " " << b;
		EXPECT_NE(m.log().find("unmapped write offs=36864 data=119\n"), std::string::npos);
		// the card selected again from the bus
		address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
		io->accessors.write_byte(io, 0x1100 / 2, 1);
		EXPECT_EQ(peek(m, 0x2123), disk_dsr()[0x123]);
		EXPECT_EQ(peek(m, 0x3001), disk_dsr()[0x1001]);
	}
}

TEST(Ti99_8, FixedMapPorts)
{
	sys_machine m("ti99_8", ti99_8_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	// scratch RAM around the sound port, which reads 0
	poke(m, 0x8410, 0x42);
	EXPECT_EQ(peek(m, 0x8410), 0x42);
	EXPECT_EQ(peek(m, 0x8400), 0);
	EXPECT_EQ(peek(m, 0x8810), 0);
	// ROM 0 ignores writes
	const uint8_t first = peek(m, 0x0000);
	poke(m, 0x0000, uint8_t(~first));
	EXPECT_EQ(peek(m, 0x0000), first);
	// unmapped reads log and return 0
	EXPECT_EQ(peek(m, 0x8c00), 0);
	EXPECT_NE(m.log().find("unmapped read offs=35840\n"), std::string::npos);
	// GROM address port
	poke(m, 0x9c02, 0x12);
	poke(m, 0x9c02, 0x34);
	EXPECT_EQ(peek(m, 0x9802), 0x12);
	EXPECT_EQ(peek(m, 0x9802), 0x35);
}

// A "c" dump in the cartridge port, seen through page 6.
TEST(Ti99_8, CartridgeThroughTheMapper)
{
	std::string cart(0x2000, '\0');
	for (size_t a = 0; a < cart.size(); a++)
		cart[a] = char(a * 3 + 1);
	sys_setup how = ti99_8_setup();
	how.media = { { "cart1", "gamec.bin", cart } };
	sys_machine m("ti99_8", how);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	for (offs_t a : { 0x0000, 0x0123, 0x0fff })
		EXPECT_EQ(peek(m, 0x6000 + a), uint8_t(cart[a])) << a;
}

// File 0 with page 0 at 0x00F800; the CRUS line (TMS9901 P4) low.
TEST(Ti99_8, MapperPastDynamicRam)
{
	sys_machine m("ti99_8", ti99_8_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	poke(m, 0xafff, 0x66);   // page 10 maps physical 0xA000
	const uint32_t page0 = 0x00f800;
	poke(m, 0x8000, 0);
	poke(m, 0x8001, uint8_t(page0 >> 16));
	poke(m, 0x8002, uint8_t(page0 >> 8));
	poke(m, 0x8003, uint8_t(page0));
	for (int i = 1; i < 16; i++)
		for (int b = 0; b < 4; b++)
			poke(m, offs_t(0x8000 + 4 * i + b), uint8_t((uint32_t(i) << 12) >> (24 - 8 * b)));
	poke(m, 0x8810, 0x01);
	poke(m, 0xffff, 0x77);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	io->accessors.write_byte(io, 16 + 4, 0);
	EXPECT_EQ(peek(m, 0x07ff), 0x77);   // physical 0x00FFFF
	EXPECT_EQ(peek(m, 0x0800), 0);      // physical 0x010000
	poke(m, 0x0800, 0x55);
	EXPECT_NE(m.log().find("unmapped write page=0 offs=65536\n"), std::string::npos);
	// without the fixed map 0x8000 is mapped dynamic RAM
	poke(m, 0x8000, 0x99);
	EXPECT_EQ(peek(m, 0x8000), 0x99);
	EXPECT_EQ(peek(m, 0xafff), 0x66);
	io->accessors.write_byte(io, 16 + 4, 1);
	EXPECT_EQ(peek(m, 0x8000), 0x00);
}

// The front end runs the stand-in; the tone at 3,579,545 / 32 / n Hz.
TEST(Ti99_8, ToneFromTheSystemRunner)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = system_rom();
	ASSERT_TRUE(dir.write("ti99_8/998rom.bin", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("ti99_8/998grom.bin", std::string(0x6000, '\0')));
	int status = -1;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH
	                                            "' ti99_8 -rompath . -status 8370 -limit 3 -wav tone.wav 2>&1",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_FALSE(samples.empty());
	const double expected = 3579545.0 / 32.0 / TONE_PERIOD;
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), samples.size() / 4), expected, expected * 0.01);
}


// The card devices of the box on both records; the 99/8E alone has
// "ide_harddisk".
TEST(Ti99_8, BoxCardDevices)
{
	for (const char *system : { "ti99_8", "ti99_8e" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, ti99_8_setup());
		for (const char *tag : { "wd179x", "smc92x4", "mm58274c_floppy", "floppy0", "floppy3", "mfmhd0", "mfmhd2",
		                         "idehd0", "ide", "ide_rtc", "smartmedia", "ti99_multicart" })
			EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;
		EXPECT_EQ(machine_find_device(m, "ide_harddisk") != nullptr, std::string(system) == "ti99_8e");
	}
}

// The 99/8E's two IDE disks are named apart, so each takes its own image.
TEST(Ti99_8, EachIdeDiskOfThe8ETakesItsOwnImage)
{
	temp_dir dir;
	make_scsidisk(dir.path() + "/disk.chd");
	sys_setup how = ti99_8_setup();
	how.media = { { "ideharddrive1", "one.chd", dir.read("disk.chd") },
		          { "ideharddrive2", "two.chd", dir.read("disk.chd") } };
	sys_machine m("ti99_8e", how);
	const struct { const char *tag, *name, *brief, *file; } rows[] = {
		{ "idehd0", "ideharddrive1", "idehd1", "one.chd" },
		{ "ide_harddisk", "ideharddrive2", "idehd2", "two.chd" },
	};
	for (const auto &r : rows)
	{
		running_device *disk = machine_find_device(m, r.tag);
		ASSERT_NE(disk, nullptr) << r.tag;
		const image_device_info info = image_device_getinfo(disk);
		EXPECT_STREQ(info.instance_name, r.name);
		EXPECT_STREQ(info.brief_instance_name, r.brief);
		ASSERT_TRUE(image_is_mounted(disk)) << r.tag;
		EXPECT_STREQ(image_basename(disk), r.file);
		EXPECT_NE(hd_get_hard_disk_file(disk), nullptr) << r.tag;
	}
}

// The IDE card at CRU base 0x1000, seen through mapper page 2 (the box's
// DSR space): the clock's extended RAM and the card's RAM.
TEST(Ti99_8, IdeCardThroughTheMapper)
{
	sys_machine m("ti99_8", ti99_8_setup());
	ASSERT_TRUE(sys_set_field(m, "HDCTRL", 0x03, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	io->accessors.write_byte(io, 0x1000 / 2, 1);
	poke(m, 0x2005, 0x77);
	poke(m, 0x3010, 0x3c);
	EXPECT_EQ(peek(m, 0x2005), 0x77);
	EXPECT_EQ(peek(m, 0x3010), 0x3c);
	io->accessors.write_byte(io, 0x1000 / 2, 0);
	EXPECT_EQ(peek(m, 0x3010), 0);
}

// With the HSGPL switched in, its ports answer on the 99/8's GROM port:
// the GROM base picks the port.
TEST(Ti99_8, HsgplTakesTheGromPort)
{
	sys_machine m("ti99_8", ti99_8_setup());
	ASSERT_TRUE(sys_set_field(m, "EXTCARD", 1, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	uint8_t *hsgpl = memory_region_base(m, "hsgpl");
	hsgpl[0x080100] = 0x5a;   // port 0: flash chip 0
	hsgpl[0x113003] = 0xa5;   // port 9: flash chip 1
	const auto read_at = [&](int port, uint16_t a) {
		poke(m, offs_t(0x9c02 + 4 * port), uint8_t(a >> 8));
		poke(m, offs_t(0x9c02 + 4 * port), uint8_t(a));
		return peek(m, offs_t(0x9800 + 4 * port));
	};
	EXPECT_EQ(read_at(0, 0x0100), 0x5a);
	EXPECT_EQ(read_at(9, 0x3003), 0xa5);
	EXPECT_EQ(peek(m, 0x9802), 0x30);   // the address after the read, high byte first
	EXPECT_EQ(peek(m, 0x9802), 0x05);
}


// The 99/8's TMS9901: column on P0-P3, the column's port bits 0-1 on CRU
// bits 6-7 and bits 2-4 on CRU bits 8-10 (a pressed key 0); the VDP's frame
// interrupt on input 2 reaches the CPU's INT1.
TEST(Ti99_8, KeyboardColumnsAndFrameInterrupt)
{
	sys_machine m("ti99_8", ti99_8_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	running_device *chip = machine_find_device(m, "tms9901");
	const auto rows = [&](int column) {
		for (int b = 0; b < 4; b++)
			tms9901_cru_w(chip, offs_t(16 + b), uint8_t((column >> b) & 1));
		return ((tms9901_cru_r(chip, 0) >> 6) & 3) | (tms9901_cru_r(chip, 1) & 7) << 2;
	};
	tms9901_cru_w(chip, 16 + 4, 1);   // P4 keeps the fixed map
	for (int c = 0; c < 16; c++)
		EXPECT_EQ(rows(c), 0x1f) << c;
	// clang-format off
	const struct { input_item_id key; int column; int bits; } cases[] = {
		{ ITEM_ID_LSHIFT, 0, 0x1d }, { ITEM_ID_1, 1, 0x0f }, { ITEM_ID_E, 3, 0x17 }, { ITEM_ID_M, 7, 0x1d },
		{ ITEM_ID_COLON, 10, 0x1b }, { ITEM_ID_ENTER, 12, 0x1b }, { ITEM_ID_BACKSLASH, 13, 0x0f },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "key " << int(c.key));
		m.press(c.key);
		m.run_frames(1);
		for (int col = 0; col < 16; col++)
			EXPECT_EQ(rows(col), col == c.column ? c.bits : 0x1f) << col;
		m.press(c.key, false);
		m.run_frames(1);
	}
	// the frame interrupt: 9901 mask bit 2, then the VDP's R1 bit 5
	const auto int1 = [&] { return device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + 0); };
	tms9901_cru_w(chip, 0, 0);
	tms9901_cru_w(chip, 2, 1);
	m.run_frames(1);
	EXPECT_EQ(int1(), 0);
	poke(m, 0x8c02, 0x60);
	poke(m, 0x8c02, 0x81);
	m.run_frames(1);
	EXPECT_EQ(int1(), 1);
}

} // namespace
