// The Geneve 9640 and the Genmod: the records, our boot ROM (TMS9995 code)
// through the mapper, the clock and a disk DSR in the box, the mapper and
// device ports from the bus, the keyboard's XT bytes with their repeat, and
// the bus mouse through the V9938.
#include "systest.h"
#include "genevrom.h"
#include "ti99cart.h"
#include "ti99rom.h"
#include "../machine/scsidisk.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "drux/machine/geneve.h"
#include "emu/cpu/tms9900/tms9900.h"

#include <gtest/gtest.h>

namespace {

using namespace genevrom;

std::string text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

sys_setup geneve_setup(std::vector<sys_setup::medium> media = {}, std::vector<uint8_t> disk_rom = {})
{
	const std::vector<uint8_t> rom = geneve_boot_rom();
	sys_setup how;
	how.roms = { { "genbt100.bin", rom }, { "genbt090.bin", rom } };
	if (!disk_rom.empty())
		how.roms["disk.bin"] = disk_rom;
	how.media = std::move(media);
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8be(m.program(), a); }
uint16_t peek16(sys_machine &m, offs_t a) { return uint16_t(peek(m, a) << 8 | peek(m, a + 1)); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8be(m.program(), a, d); }
// A CRU bit (the CPU's bit address).
void cru(sys_machine &m, offs_t bit, int level)
{
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), bit, uint8_t(level));
}
void mode_bit(sys_machine &m, int n, int level) { cru(m, offs_t(0xf75 + n), level); }
uint8_t *dram(sys_machine &m) { return memory_region_base(m, "maincpu") + 0x18000; }

TEST(Geneve, BootRomEncodingsMatchTheDisassembler)
{
	for (mode md : { CHECKS, BENCH })
	{
		emitter e = geneve_program(md);
		const std::vector<uint8_t> image = e.bytes();
		tms99_expect_listing_matches(e, image, TMS99XX_MODEL_TMS9995);
	}
}

TEST(Geneve, Records)
{
	sys_expect_record("geneve", "0", 0, { "Geneve 9640", "Myarc", "1987", "genbt100.bin", "genbt090.bin", "disk.bin",
	                                      "hfdc.bin", "spchrom.bin", "Boot ROM", "Version 0.9" });
	sys_expect_record("genmod", "geneve", 0, { "Geneve 9640 (with Genmod modification)", "1990", "gnmbt100.bin" });
	EXPECT_EQ(sys_listxml("genmod").find("genbt090.bin"), std::string::npos);
}

// Our ROM in boot mode, then through the mapper: 0x0000 and 0x4000 read the
// same boot ROM byte, page 0xF5 shows page 0xF1, the clock keeps a written
// digit and its 24-hour setting.
TEST(Geneve, BootRomThroughTheMapperAndTheClock)
{
	sys_machine m("geneve", geneve_setup());
	EXPECT_EQ(m.cpu()->clock, 12000000u);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	EXPECT_EQ(peek16(m, BOOT_MIRROR), 1);
	EXPECT_EQ(peek16(m, PAGE_F5), 1);
	EXPECT_EQ(peek16(m, CLOCK_MINUTES), 7);
	EXPECT_EQ(peek16(m, CLOCK_SETTING) & 2, 2);
	EXPECT_EQ(peek16(m, DSR_CALLED), 0);   // no disk card chosen
	EXPECT_EQ(sys_frame(m).width, 544);
}

// "Version 1.0" boots the image at 0; the Genmod has only that one.
TEST(Geneve, BootRomSettingAndGenmod)
{
	const std::vector<uint8_t> blank(0x4000, 0x10);
	const struct { const char *system; std::map<std::string, std::vector<uint8_t>> roms; } cases[] = {
		{ "geneve", { { "genbt100.bin", geneve_boot_rom() }, { "genbt090.bin", blank } } },
		{ "genmod", { { "gnmbt100.bin", geneve_boot_rom() } } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_setup how;
		how.roms = c.roms;
		sys_machine m(c.system, how);
		ASSERT_TRUE(sys_set_field(m, "BOOTROM", 1, 1));
		machine_schedule_soft_reset(m);
		ASSERT_TRUE(sys_run_to_status(m, STATUS));
	}
}

// The mapper and the TI-mode ports from the bus, after our ROM has run.
TEST(Geneve, PagesCartridgeWindowAndGrom)
{
	sys_machine m("geneve", geneve_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	uint8_t *sram = memory_region_base(m, "maincpu") + 0x8000;
	// clang-format off
	const struct { uint8_t page; uint8_t *where; } pages[] = {
		{ 0x00, dram(m) }, { 0x20, dram(m) + 0x20 * 0x2000 }, { 0xb9, dram(m) + 0xb9 * 0x2000 },
		{ 0xe8, sram }, { 0xef, sram + 7 * 0x2000 },
	};
	// clang-format on
	for (const auto &p : pages)
	{
		SCOPED_TRACE(int(p.page));
		poke(m, 0x8006, p.page);
		EXPECT_EQ(peek(m, 0x8006), p.page);
		poke(m, 0xc123, 0x5c);
		EXPECT_EQ(p.where[0x123], 0x5c);
		EXPECT_EQ(peek(m, 0xc123), 0x5c);
	}
	// boot ROM pages ignore writes; 0xF5 and 0xFF fold onto 0xF1
	const std::vector<uint8_t> rom = geneve_boot_rom();
	for (uint8_t p : { 0xf1, 0xf5, 0xff })
	{
		poke(m, 0x8006, p);
		poke(m, 0xc000, 0x00);
		EXPECT_EQ(peek(m, 0xc000), rom[0x2000]) << int(p);
	}

	// TI mode window 3: a write selects the bank (54 or 55) until cartridge
	// RAM is on; then the halves obey their write enables
	dram(m)[54 * 0x2000 + 0x10] = 0x54;
	dram(m)[55 * 0x2000 + 0x10] = 0x55;
	poke(m, 0x6002, 0);
	EXPECT_EQ(peek(m, 0x6010), 0x55);
	poke(m, 0x6000, 0);
	EXPECT_EQ(peek(m, 0x6010), 0x54);
	mode_bit(m, 7, 1);
	poke(m, 0x6010, 0x99);
	poke(m, 0x7010, 0x99);
	EXPECT_EQ(dram(m)[54 * 0x2000 + 0x10], 0x54);
	mode_bit(m, 8, 1);
	poke(m, 0x6010, 0x99);
	poke(m, 0x7010, 0x98);
	EXPECT_EQ(dram(m)[54 * 0x2000 + 0x10], 0x99);
	EXPECT_EQ(dram(m)[54 * 0x2000 + 0x1010], 0x00);
	mode_bit(m, 9, 1);
	poke(m, 0x7010, 0x98);
	EXPECT_EQ(dram(m)[54 * 0x2000 + 0x1010], 0x98);

	// GROM emulation over dynamic RAM 0x70000: address 0x1234 then reads
	for (int i = 0; i < 3; i++)
		dram(m)[0x70000 + 0x1235 + i] = uint8_t(0xa0 + i);
	poke(m, 0x9c02, 0x12);
	poke(m, 0x9c02, 0x34);
	EXPECT_EQ(peek(m, 0x9800), 0xa0);
	EXPECT_EQ(peek(m, 0x9800), 0xa1);
	EXPECT_EQ(peek(m, 0x9802), 0x12);
	EXPECT_EQ(peek(m, 0x9802), 0x37);
	dram(m)[0x70000 + 0xffff] = 0x77;
	dram(m)[0x70000] = 0x78;
	poke(m, 0x9c02, 0xff);
	poke(m, 0x9c02, 0xfe);
	EXPECT_EQ(peek(m, 0x9800), 0x77);
	EXPECT_EQ(peek(m, 0x9800), 0x78);   // the address wraps in 16 bits

	// native mode: the page registers at 0xF110, the TI ports now paged
	mode_bit(m, 5, 1);
	poke(m, 0xf116, 0x21);
	EXPECT_EQ(peek(m, 0xf116), 0x21);
	dram(m)[0x21 * 0x2000 + 0x40] = 0x3c;
	EXPECT_EQ(peek(m, 0xc040), 0x3c);
	poke(m, 0xf114, 0x22);   // window 4 now paged dynamic RAM
	poke(m, 0x8000, 0x66);
	EXPECT_EQ(dram(m)[0x22 * 0x2000], 0x66);
}

// TI mode's devices leave 0x8020-0x83FF to the pages: the scratch pad at
// 0x8300 is the memory of window 4's page, while 0x8000-0x801F and
// 0x8400 on stay the devices'.
TEST(Geneve, TiModeScratchPadGoesThroughThePages)
{
	sys_machine m("geneve", geneve_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	poke(m, 0x8004, 0x23);
	uint8_t *page = dram(m) + 0x23 * 0x2000;
	for (offs_t a : { 0x8020u, 0x8300u, 0x83ffu })
	{
		poke(m, a, uint8_t(a));
		EXPECT_EQ(page[a & 0x1fff], uint8_t(a)) << std::hex << a;
		EXPECT_EQ(peek(m, a), uint8_t(a)) << std::hex << a;
	}
	EXPECT_EQ(peek(m, 0x8004), 0x23) << "the page registers";
	page[0x0400] = 0x77;
	EXPECT_EQ(peek(m, 0x8400), 0x00) << "the sound port reads nothing";
	page[0x001f] = 0x77;
	poke(m, 0x801f, 0x01);
	EXPECT_EQ(page[0x001f], 0x77) << "the clock's register, not the page";
}

// The keyboard buffer drained as the Geneve's software does: acknowledge
// up (the byte shows at 0x8008), read, acknowledge down (next byte).
std::vector<uint8_t> drain(sys_machine &m)
{
	std::vector<uint8_t> got;
	while (geneve_keyboard_pending() > 0 && got.size() < 64)
	{
		mode_bit(m, 4, 1);
		got.push_back(peek(m, 0x8008));
		mode_bit(m, 4, 0);
	}
	return got;
}

struct keyboard_machine
{
	keyboard_machine() : m("geneve", geneve_setup())
	{
		EXPECT_TRUE(sys_run_to_status(m, STATUS));
		mode_bit(m, 3, 1);
		m.run_frames(2);
		drain(m);
	}
	std::vector<uint8_t> key(input_item_id id, bool down)
	{
		m.press(id, down);
		m.run_frames(1);
		return drain(m);
	}
	sys_machine m;
};

TEST(Geneve, KeyboardScanCodes)
{
	keyboard_machine k;
	using bytes = std::vector<uint8_t>;
	// clang-format off
	const struct { input_item_id key; bytes make, brk; } cases[] = {
		{ ITEM_ID_ESC, { 0x01 }, { 0x81 } },
		{ ITEM_ID_A, { 0x1e }, { 0x9e } },
		{ ITEM_ID_UP, { 0xe0, 0x48 }, { 0xe0, 0xc8 } },
		{ ITEM_ID_RCONTROL, { 0xe0, 0x1d }, { 0xe0, 0x9d } },
		// a fake shift press first, undone before the next key's bytes
		{ ITEM_ID_PRTSCR, { 0xe0, 0x2a, 0xe0, 0x37 }, { 0xe0, 0xaa, 0xe0, 0xb7 } },
		// six bytes and no break
		{ ITEM_ID_PAUSE, { 0xe1, 0x1d, 0x45, 0xe1, 0x9d, 0xc5 }, {} },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.key));
		EXPECT_EQ(k.key(c.key, true), c.make);
		EXPECT_EQ(k.key(c.key, false), c.brk);
	}
	// num lock on: cursor keys come with a fake shift press
	EXPECT_EQ(k.key(ITEM_ID_NUMLOCK, true), bytes({ 0x45 }));
	EXPECT_EQ(k.key(ITEM_ID_NUMLOCK, false), bytes({ 0xc5 }));
	EXPECT_EQ(k.key(ITEM_ID_HOME, true), bytes({ 0xe0, 0x2a, 0xe0, 0x47 }));
	EXPECT_EQ(k.key(ITEM_ID_HOME, false), bytes({ 0xe0, 0xaa, 0xe0, 0xc7 }));
}

// A held key: its make code, again in the 31st scan counting the press's,
// then every 6 scans.
TEST(Geneve, HeldKeyRepeats)
{
	keyboard_machine k;
	k.m.press(ITEM_ID_A);
	std::vector<int> at;
	for (int frame = 0; frame < 50; frame++)
	{
		k.m.run_frames(1);
		for (uint8_t b : drain(k.m))
		{
			EXPECT_EQ(b, 0x1e);
			at.push_back(frame);
		}
	}
	ASSERT_GE(at.size(), 4u);
	EXPECT_EQ(at[1] - at[0], 30);
	EXPECT_EQ(at[2] - at[1], 6);
	EXPECT_EQ(at[3] - at[2], 6);
	EXPECT_EQ(k.key(ITEM_ID_A, false), std::vector<uint8_t>({ 0x9e }));
	k.m.run_frames(40);
	EXPECT_TRUE(drain(k.m).empty());
}

// Keyboard reset (TMS9901 P6 low) keeps nothing but a byte already shown;
// no bytes reach the buffer while it lasts.
TEST(Geneve, KeyboardResetLine)
{
	keyboard_machine k;
	k.m.press(ITEM_ID_A);
	k.m.press(ITEM_ID_B);
	k.m.run_frames(1);
	EXPECT_EQ(geneve_keyboard_pending(), 2);
	mode_bit(k.m, 4, 1);   // 0x1E shown
	cru(k.m, 22, 0);
	EXPECT_EQ(geneve_keyboard_pending(), 1);
	EXPECT_EQ(peek(k.m, 0x8008), 0x1e);
	mode_bit(k.m, 4, 0);
	EXPECT_EQ(geneve_keyboard_pending(), 0);
	k.m.run_frames(3);
	EXPECT_EQ(geneve_keyboard_pending(), 0);
	cru(k.m, 22, 1);
	k.m.run_frames(1);   // the held keys are new again
	EXPECT_EQ(drain(k.m), std::vector<uint8_t>({ 0x1e, 0x30 }));
}

void set_mouse_x(sys_machine &m, int32_t count)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, "MOUSEX", 0xff);
	ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr);
	field->state->analog->accum = field->state->analog->previous = count * 512;
}

// From X = 250 to X = 5 the V9938 takes +11 (our ROM selected status
// register 3 in mouse mode); a step the other way reads -11.
TEST(Geneve, MouseDeltaWrapsAround)
{
	sys_machine m("geneve", geneve_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	const struct { int from, to; uint8_t delta; } moves[] = { { 250, 5, 11 }, { 5, 250, uint8_t(-11) }, { 10, 20, 10 } };
	for (const auto &mv : moves)
	{
		SCOPED_TRACE(mv.from);
		set_mouse_x(m, mv.from);
		m.run_frames(2);
		peek(m, 0x8802);   // read and cleared
		set_mouse_x(m, mv.to);
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0x8802), mv.delta);
	}
}

// Our ROM calls the TI disk card's DSR (a stand-in of ours in "disk.bin")
// through page 0xBA; it reads sector 3 of track 2 into window 5.
TEST(Geneve, DiskCardThroughTheBox)
{
	std::string disk(92160, '\xe5');
	const size_t at = size_t(ti99cart::DSR_TRACK * 9 + ti99cart::DSR_SECTOR) * 256;
	for (int i = 0; i < 256; i++)
		disk[at + size_t(i)] = char(i * 5 + 1);
	sys_machine m("geneve", geneve_setup({ { "flop1", "disk.dsk", disk } }, ti99cart::disk_dsr()));
	ASSERT_TRUE(sys_set_field(m, "DISKCTRL", 0x07, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 5));
	EXPECT_EQ(peek16(m, DSR_CALLED), 1);
	int wrong = 0;
	for (int i = 0; i < 256; i++)
		wrong += dram(m)[0x10 * 0x2000 + i] != uint8_t(i * 5 + 1);
	EXPECT_EQ(wrong, 0);
}

// The IDE, USB-SmartMedia and RS232 cards from the bus, each through page
// 0xBA in window 3 once its setting is on: off, the box shows nothing there.
struct box_window
{
	sys_machine &m;
	void select(int base, int level) { cru(m, offs_t(base / 2), level); }
	uint8_t cru_byte(int base, int n) { return memory_read_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), offs_t(base / 16 + n)); }
	uint8_t rd(offs_t box) { return peek(m, 0xc000 + (box - 0x4000)); }
	void wr(offs_t box, uint8_t d) { poke(m, 0xc000 + (box - 0x4000), d); }
	// An IDE register: the even byte is the register, the odd write sends it.
	void ide_w(int reg, uint8_t d)
	{
		wr(offs_t(0x4040 + 2 * reg), d);
		wr(offs_t(0x4041 + 2 * reg), 0);
	}
	uint8_t ide_status() { return rd(0x404e); }
};

TEST(Geneve, IdeUsbSmAndRs232CardsThroughTheBox)
{
	temp_dir dir;
	make_scsidisk(dir.path() + "/disk.chd");
	std::vector<uint8_t> rs232_rom(0x1000, 0);
	rs232_rom[0] = 0xaa;
	rs232_rom[1] = 0x23;
	sys_setup how = geneve_setup({ { "ideharddrive", "disk.chd", dir.read("disk.chd") } });
	how.roms["rs232.bin"] = rs232_rom;
	sys_machine m("geneve", how);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	box_window box{ m };
	const auto map_box = [&] { poke(m, 0x8006, 0xba); };

	// settings off: no card answers at the three CRU bases
	map_box();
	for (int base : { 0x1000, 0x1300, 0x1600 })
	{
		SCOPED_TRACE(base);
		box.select(base, 1);
		EXPECT_EQ(box.cru_byte(base, 0), 0);
		EXPECT_EQ(box.rd(0x4000), 0);
		box.select(base, 0);
	}

	ASSERT_TRUE(sys_set_field(m, "HDCTRL", 0x03, 1));
	ASSERT_TRUE(sys_set_field(m, "HDCTRL", 0x08, 0x08));
	ASSERT_TRUE(sys_set_field(m, "SERIAL", 0x03, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	map_box();

	// IDE at 0x1000: the clock's extended RAM by page, then a sector read
	// whose bytes come in disk order (the even byte first on this card)
	box.select(0x1000, 1);
	EXPECT_EQ(box.cru_byte(0x1000, 0) & 0x08, 0x08);
	box.select(0x1000 + 14, 1);   // reset line high, then interrupts on: no reset
	box.select(0x1000 + 12, 1);
	for (int page : { 3, 4 })
	{
		box.wr(0x4080, uint8_t(page));
		box.wr(0x4000, uint8_t(0x40 + page));
	}
	box.wr(0x4080, 3);
	EXPECT_EQ(box.rd(0x4000), 0x43);
	box.wr(0x4080, 4);
	EXPECT_EQ(box.rd(0x4000), 0x44);
	const int block = 9;
	box.ide_w(2, 1);
	box.ide_w(3, uint8_t(block));
	box.ide_w(4, 0);
	box.ide_w(5, 0);
	box.ide_w(6, 0xe0);
	box.ide_w(7, 0x20);
	for (int i = 0; i < 4 && !(box.ide_status() & 0x08); i++)
		m.run_frames(1);
	ASSERT_EQ(box.ide_status() & 0x09, 0x08) << "DRQ, no error";
	int wrong = 0;
	for (int i = 0; i < SCSIDISK_BLOCK_BYTES; i += 2)
	{
		wrong += box.rd(0x4040) != scsidisk_pattern(block, i);
		wrong += box.rd(0x4041) != scsidisk_pattern(block, i + 1);
	}
	EXPECT_EQ(wrong, 0);
	box.select(0x1000, 0);

	// USB-SM at 0x1600 without a SmartMedia image
	EXPECT_EQ(box.cru_byte(0x1600, 0), 0xf3);
	EXPECT_EQ(box.cru_byte(0x1600, 1), 0);

	// RS232 at 0x1300: its DSR ROM, and the PIO's output latch read back
	box.select(0x1300, 1);
	EXPECT_EQ(box.rd(0x4000), 0xaa);
	EXPECT_EQ(box.rd(0x4001), 0x23);
	box.wr(0x5000, 0x5a);
	EXPECT_EQ(box.rd(0x5000), 0x5a);
	box.select(0x1300, 0);
}

// The box's interrupt routines outlive a machine: a card's device reset in
// the next one (the RS232's controllers raise INTA) must reach only its own
// chips, whichever system comes first (a fault AddressSanitizer shows).
TEST(Geneve, BoxCardsAfterAndBeforeAConsole)
{
	const auto serial_on = [](test_machine &tm) { ASSERT_TRUE(sys_preset_field(tm, "SERIAL", 0x03, 1)); };
	sys_setup console;
	console.roms = { { "994arom.bin", ti99rom::ti99_rom() }, { "994agrom.bin", ti99rom::ti99_grom() } };
	console.before = serial_on;
	sys_setup geneve = geneve_setup();
	geneve.before = serial_on;
	for (const char *system : { "ti99_4a", "geneve", "ti99_4a", "geneve" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, std::string(system) == "geneve" ? geneve : console);
		m.run_frames(1);
	}
}

// sysrun on the front end's ROM set: the verdict from static RAM.
TEST(Geneve, SysrunPasses)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = geneve_boot_rom();
	ASSERT_TRUE(dir.write("geneve/genbt100.bin", text(rom)));
	ASSERT_TRUE(dir.write("geneve/genbt090.bin", text(rom)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "geneve -rompath . -status E000 -limit 5"));
}

} // namespace
