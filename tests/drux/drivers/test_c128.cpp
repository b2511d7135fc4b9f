// The C128 family: the records and ROM sets, the boot from our Z80 BIOS to
// our 8502 KERNAL (its MMU checks through sysrun), the views the MMU gives
// both processors, C64 mode booting open-roms, a cartridge under C64 mode,
// the keyboard's extra rows, Restore, Caps Lock, the display switch, the
// fast serial port and the quickload's refusals.
#include "c128rom.h"
#include "c64crt.h"

#include "drux/drivers/c128.h"
#include "drux/drivers/c64.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "emu/machine.h"
#include "emu/machine/mos6526.h"
#include "emu/video/vic6567.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

#define NEED_C128_ROMS(roms, go64)                                                     \
	REQUIRE_OUTSIDE_TOOL("test -f /usr/share/open-roms/C64/kernal", "open-roms");     \
	const rom_files roms = c128_roms(go64);                                            \
	ASSERT_FALSE(roms.empty()) << "our C128 ROMs or open-roms' C64 files are missing"

sys_setup with_roms(const rom_files &roms)
{
	sys_setup how;
	how.roms = roms;
	return how;
}

address_space *space_of(sys_machine &m, const char *cpu, int space = ADDRESS_SPACE_PROGRAM)
{
	return device_get_space(machine_find_device(m, cpu), space);
}
uint8_t peek(sys_machine &m, const char *cpu, offs_t a) { return memory_read_byte_8le(space_of(m, cpu), a); }
void poke(sys_machine &m, const char *cpu, offs_t a, uint8_t d) { memory_write_byte_8le(space_of(m, cpu), a, d); }
uint8_t mmu(sys_machine &m, int n) { return c128_mmu8722_port_r(space_of(m, "maincpu", ADDRESS_SPACE_IO), offs_t(n)); }
void set_mmu(sys_machine &m, int n, uint8_t v) { c128_mmu8722_port_w(space_of(m, "maincpu", ADDRESS_SPACE_IO), offs_t(n), v); }
bool halted(sys_machine &m, const char *cpu)
{
	return cpu_has_suspend_reasons(machine_find_device(m, cpu), SUSPEND_BY_HALT) != 0;
}

int z80_nmi(sys_machine &m) { return static_cast<z80_state *>(machine_find_device(m, "maincpu")->token)->nmi_state; }

/* ----- records ----- */

TEST(C128Records, FourteenSystemsAndTheirSets)
{
	// clang-format off
	const struct { const char *name, *parent, *year; uint32_t flags; } cases[] = {
		{ "c128", "0", "1985", 0 },      { "c128cr", "c128", "1985", 0 },  { "c128sfi", "c128", "1985", 0 },
		{ "c128fino", "c128", "1985", 0 }, { "c128fra", "c128", "1985", 0 }, { "c128ger", "c128", "1985", 0 },
		{ "c128nor", "c128", "1985", 0 }, { "c128dpr", "c128", "1985", 8 }, { "c128d", "c128", "1985", 8 },
		{ "c128dcr", "c128", "1986", 8 }, { "c128drde", "c128", "1986", 8 }, { "c128drit", "c128", "1986", 8 },
		{ "c128drsw", "c128", "1986", 8 }, { "c128d81", "c128", "1986", 8 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_EQ(driver->flags, c.flags);
		EXPECT_STREQ(driver->manufacturer, "Commodore Business Machines");
	}
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	const std::string preliminary = "<driver status=\"preliminary\" emulation=\"preliminary\"";
	EXPECT_NE(sys_listxml("c128d81").find(preliminary), std::string::npos);
	const std::string xml = sys_listxml("c128");
	EXPECT_EQ(xml.find(preliminary), std::string::npos);
	EXPECT_NE(xml.find("palettesize=\"32\""), std::string::npos);
	for (const char *bios : { "name=\"r0\"", "name=\"r1\"", "name=\"jiffydos\"", "\"JiffyDOS v6.01\"" })
		EXPECT_NE(xml.find(bios), std::string::npos) << bios;
	EXPECT_NE(xml.find("Z80"), std::string::npos);
	EXPECT_NE(xml.find("M8502"), std::string::npos);

	temp_dir dir;
	int status = 0;
	const std::string roms = sys_drux(dir.path(), "-listroms c128dcr", &status) +
	                         sys_drux(dir.path(), "-listroms c128fino", &status);
	for (const char *file : { "318022-02.bin   32768 CRC(af1ae1e8)", "318023-02.bin   32768 CRC(eedc120a)",
	                          "editor.finnish2.bin", "kernalpart.finnish1.bin", "z80bios.bin" })
		EXPECT_NE(roms.find(file), std::string::npos) << file << "\n" << roms;
	// the drives: a 1571 (the DCR's 1571CR), the D/81's 1563
	EXPECT_NE(xml.find("tag=\"c1571:u1\""), std::string::npos);
	EXPECT_NE(sys_listxml("c128dcr").find("region=\"c1571cr\""), std::string::npos);
	const std::string d81 = sys_listxml("c128d81");
	EXPECT_NE(d81.find("tag=\"c1563:u1\""), std::string::npos);
	EXPECT_EQ(d81.find("c1571"), std::string::npos);
	EXPECT_NE(sys_listxml("c128ger").find("ASCII DIN (switch)"), std::string::npos);
	EXPECT_NE(sys_listxml("c128nor").find("ASCII Italian (switch)"), std::string::npos);
}

TEST(C128Records, NationalKeyboards)
{
	NEED_C128_ROMS(roms, false);
	// clang-format off
	const struct { const char *system, *port; uint32_t mask; const char *name; } cases[] = {
		{ "c128",     "ROW5", 0x40, "@" },
		{ "c128ger",  "ROW5", 0x40, "Paragraph  \xe2\x86\x91  { \xc3\xbc }" },
		{ "c128ger",  "ROW1", 0x10, "Z  { Y }" },
		{ "c128drsw", "ROW6", 0x04, "\xc2\xa3  { \xc3\xb6 }" },
		{ "c128fra",  "ROW7", 0x01, "1  !  { &  1 }" },
		{ "c128drit", "ROW7", 0x01, "1  !  { \xc2\xa3  1 }" },
		{ "c128nor",  "SPECIAL", 0x20, "ASCII Italian (switch)" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, with_roms(roms));
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, c.port, c.mask);
		ASSERT_NE(field, nullptr);
		EXPECT_STREQ(input_field_name(field), c.name);
	}
}

// The machine's switches and the game-port swap have no host key of their
// own: F10-F12 are the interface's, and Num Lock is nobody's to take.
TEST(C128Records, SwitchesHaveNoHostKeys)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	// clang-format off
	const struct { const char *port; uint32_t mask; } cases[] = {
		{ "SPECIAL", 0x20 }, { "SPECIAL", 0x10 }, { "SPECIAL", 0x08 }, { "CTRLSEL", 0x80 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.port) + " " + std::to_string(c.mask));
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, c.port, c.mask);
		ASSERT_NE(field, nullptr);
		EXPECT_FALSE(input_seq_any_plain_code(input_field_seq(field, SEQ_TYPE_STANDARD), [](input_code) { return true; }));
	}
}

/* ----- the boot and the MMU ----- */

TEST(C128Mmu, ResetStartsTheZ80OnItsRom)
{
	NEED_C128_ROMS(roms, false);
	sys_setup how = with_roms(roms);
	// hold the Z80 at its first instruction: MMU state is then the reset one
	sys_machine m("c128", how);
	EXPECT_EQ(mmu(m, 5), 0x3e & 0x7f);   // 80 columns by default: bit 7 reads 0
	c128_machine_reset(m);
	const std::vector<uint8_t> &system = roms.at("318020-05.bin");
	for (offs_t a : { 0x0000, 0x0005, 0x0fff })
		EXPECT_EQ(peek(m, "maincpu", a), system[0x1000 + a]) << a;
	c64_memory[0x1234] = 0x77;
	c64_memory[0xbfff] = 0x78;
	EXPECT_EQ(peek(m, "maincpu", 0x1234), 0x77);
	EXPECT_EQ(peek(m, "maincpu", 0xbfff), 0x78);
	EXPECT_EQ(mmu(m, 0) | mmu(m, 6) | mmu(m, 7), 0);
	EXPECT_EQ(mmu(m, 10), 1);
	c64_game = 0;
	EXPECT_EQ(mmu(m, 5), 0x2e);
	c64_game = 1;
	set_mmu(m, 5, 0xb8);
	EXPECT_EQ(mmu(m, 5), 0x3e);   // bit 7 held low at 80 columns
	ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x10, 0x00));
	EXPECT_EQ(mmu(m, 5), 0xbe);
	// register 11: the fitted RAM
	const struct { uint32_t setting; uint8_t reads; } sizes[] = { { 0, 0x2f }, { 2, 0x4f }, { 4, 0x0f } };
	for (const auto &s : sizes)
	{
		ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x06, s.setting));
		EXPECT_EQ(mmu(m, 11), s.reads) << s.setting;
	}
	EXPECT_EQ(mmu(m, 12), 0xff);
}

TEST(C128Mmu, Z80HandsOverToOurKernalWhoseChecksPassInSysrun)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	EXPECT_FALSE(halted(m, "maincpu"));
	EXPECT_TRUE(halted(m, "m8502"));
	m.run_frames(5);
	EXPECT_TRUE(halted(m, "maincpu"));
	EXPECT_FALSE(halted(m, "m8502"));
	EXPECT_EQ(c128_cpu, 1);
	EXPECT_EQ(c64_memory[0x1100], 0xa9) << "the Z80 did not copy the stub";
	EXPECT_EQ(c64_memory[kC128Status], 0) << "MMU check " << int(c64_memory[kC128Status]) << " failed";

	temp_dir dir;
	for (const auto &rom : roms)
		ASSERT_TRUE(dir.write("c128/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	const std::vector<uint8_t> dos = c128_idle_1571_dos();
	for (const char *file : c128_1571_dos_files())
		ASSERT_TRUE(dir.write(std::string("c1571/") + file, std::string(dos.begin(), dos.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "c128 -rompath . -frames 60 -status 3f00"));
}

TEST(C128Mmu, ViewsOfThe8502)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	m.run_frames(5);
	ASSERT_EQ(c128_cpu, 1);
	const char *cpu = "m8502";
	std::memset(c64_memory + 0x10000, 0, 0x10000);
	// RCR 0x0B: the top 16 KB are bank 0 whichever bank CR selects
	poke(m, cpu, 0xd506, 0x0b);
	poke(m, cpu, 0xff00, 0x7f);   // bank 1, RAM everywhere, no I/O
	poke(m, cpu, 0xc000, 0x3c);
	EXPECT_EQ(c64_memory[0xc000], 0x3c);
	EXPECT_EQ(c64_memory[0x1c000], 0x00);
	c64_memory[0xe123] = 0x4d;
	EXPECT_EQ(peek(m, cpu, 0xe123), 0x4d);
	poke(m, cpu, 0x8000, 0x81);   // below the common area: bank 1
	EXPECT_EQ(c64_memory[0x18000], 0x81);
	// the I/O off: 0xD000 is RAM; CR bits 4-5 = 0 bring the system ROMs
	set_mmu(m, 6, 0x00);   // 0xD506 is RAM now
	poke(m, cpu, 0xd800, 0x12);
	EXPECT_EQ(c64_memory[0x1d800], 0x12);
	poke(m, cpu, 0xff00, 0x01);
	const std::vector<uint8_t> &system = roms.at("318020-05.bin");
	EXPECT_EQ(peek(m, cpu, 0xe000), system[0x2000]);
	EXPECT_EQ(peek(m, cpu, 0xfffc), system[0x3ffc]);
	EXPECT_EQ(peek(m, cpu, 0xff00), 0x01);   // the MMU, not the KERNAL
	// with 256 KB bank 2 exists; with 128 KB its writes vanish
	poke(m, cpu, 0xff00, 0x8e);
	poke(m, cpu, 0x4000, 0x22);
	EXPECT_EQ(c64_memory[0x24000], 0x00);
	ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x06, 0x02));
	poke(m, cpu, 0xff00, 0x8e);
	poke(m, cpu, 0x4000, 0x22);
	EXPECT_EQ(c64_memory[0x24000], 0x22);
	poke(m, cpu, 0xff00, 0x0e);
}

TEST(C128Mmu, C64ModeMap)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	m.run_frames(5);
	const char *cpu = "m8502";
	poke(m, cpu, 0xd505, 0xf7);   // C64 mode
	ASSERT_EQ(c128_c64mode, 1);
	const std::vector<uint8_t> &c64 = roms.at("251913-01.bin"), &chars = roms.at("390059-01.bin");
	EXPECT_EQ(peek(m, cpu, 0xa000), c64[0]);
	EXPECT_EQ(peek(m, cpu, 0xe000), c64[0x2000]);
	poke(m, cpu, 0xd020, 0x03);   // the VIC-II
	EXPECT_EQ(vic2_port_r(machine_find_device(m, "vic2e"), 0x20) & 0x0f, 0x03);
	poke(m, cpu, 0xff02, 0x5b);                     // RAM in C64 mode
	EXPECT_EQ(c64_memory[0xff02], 0x5b);
	// the C64 KERNAL's code at 0xFF00-0xFF04, not the MMU
	for (offs_t a = 0xff00; a <= 0xff04; a++)
		EXPECT_EQ(peek(m, cpu, a), c64[0x2000 + (a & 0x1fff)]) << a;
	poke(m, cpu, 0x0000, 0x07);
	poke(m, cpu, 0x0001, 0x03);   // CHAREN 0
	EXPECT_EQ(peek(m, cpu, 0xd000), chars[0]);
	poke(m, cpu, 0x0001, 0x00);   // all RAM
	c64_memory[0xa000] = 0x9a;
	c64_memory[0xe000] = 0x9e;
	EXPECT_EQ(peek(m, cpu, 0xa000), 0x9a);
	EXPECT_EQ(peek(m, cpu, 0xe000), 0x9e);
	poke(m, cpu, 0x0001, 0x07);
	// an 8 KB cartridge's lines: ROMH at 0xA000
	c64_romh[0] = 0x6b;
	c64_game = 1;
	c64_exrom = 0;
	c128_bankswitch_64(m, 0);
	EXPECT_EQ(peek(m, cpu, 0xa000), 0x6b);
	c64_exrom = 1;
}

TEST(C128Mmu, CartridgeInCart1MapsUnderC64Mode)
{
	NEED_C128_ROMS(roms, true);
	// an 8 KB CRT at 0x8000: ROML (EXROM 0, GAME 1)
	static volatile int one_bank = 1;   // keeps g++'s bounds check from a false alarm in the inlined copy
	const std::vector<uint8_t> crt = c64crt_of(0, 0, 1, one_bank);
	const std::vector<uint8_t> chip = c64crt_chip_data(0);
	sys_setup how = with_roms(roms);
	how.media.push_back({ "cart1", "game.crt", std::string(crt.begin(), crt.end()) });
	sys_machine m("c128", how);
	m.run_frames(5);
	ASSERT_EQ(c128_c64mode, 1);
	EXPECT_EQ(c64_exrom, 0);
	EXPECT_EQ(peek(m, "m8502", 0x8000), chip[0]);
	EXPECT_EQ(peek(m, "m8502", 0x9fff), chip[0x1fff]);
	EXPECT_NE(chip[0x1fff], 0);
	EXPECT_EQ(mmu(m, 5) & 0x30, 0x10);   // EXROM reads back low
}

TEST(C128Boot, C64ModeBootsOpenRomsOnTheVicScreen)
{
	NEED_C128_ROMS(roms, true);
	sys_machine m("c128", with_roms(roms));
	m.run_frames(2);
	sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.width, 656);   // RGBI: the VDC's area
	EXPECT_EQ(frame.height, 216);
	ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x08, 0x00));
	m.run_frames(200);
	frame = sys_frame(m);
	ASSERT_EQ(frame.width, 418);
	ASSERT_EQ(frame.height, 235);
	std::vector<uint8_t> chargen = roms.at("390059-01.bin");
	chargen.resize(0x1000);
	const std::string text = c64_joined_text(c64_frame_text(frame, chargen));
	EXPECT_NE(text.find("BASIC BYTES FREE"), std::string::npos) << text;
	EXPECT_NE(text.find("READY."), std::string::npos) << text;
}

TEST(C128Boot, PalScreenIsTheVicsAtDinTv)
{
	NEED_C128_ROMS(roms, true);
	sys_machine m("c128d", with_roms(roms));
	ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x08, 0x00));
	m.run_frames(3);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.width, 403);
	EXPECT_EQ(frame.height, 284);
}

/* ----- keyboard, Restore, Caps Lock, fast serial ----- */

TEST(C128Wiring, ExtraKeyRowsRestoreAndCapsLock)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	m.run_frames(5);
	running_device *cia0 = machine_find_device(m, "cia_0"), *vic = machine_find_device(m, "vic2e");
	m.press(ITEM_ID_F7);   // Help: KP0 bit 0
	m.run_frames(2);
	vic2_port_w(vic, 0x2f, 0x07);
	EXPECT_EQ(c128_cia0_port_b_r(cia0, 0) & 0x01, 0x01);
	vic2_port_w(vic, 0x2f, 0x06);
	EXPECT_EQ(c128_cia0_port_b_r(cia0, 0) & 0x01, 0x00);
	vic2_port_w(vic, 0x2f, 0x05);   // only row KP1 selected
	EXPECT_EQ(c128_cia0_port_b_r(cia0, 0) & 0x01, 0x01);
	m.press(ITEM_ID_F7, false);

	running_device *m8502 = machine_find_device(m, "m8502");
	EXPECT_EQ(c128_m8502_port_read(m8502, 0) & 0x40, 0x40);
	ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x20, 0x20));
	EXPECT_EQ(c128_m8502_port_read(m8502, 0) & 0x40, 0x00);

	// Restore reaches the Z80's NMI although the 8502 runs
	m.press(ITEM_ID_PRTSCR);
	m.run_frames(2);
	EXPECT_EQ(z80_nmi(m), 1);
	m.press(ITEM_ID_PRTSCR, false);
	m.run_frames(2);
	EXPECT_EQ(z80_nmi(m), 0);
}

// After a port write, RAM bytes 0 and 1 (which the VIC-II sees) hold what
// the 8502 reads there: its inputs as they read (Caps Lock on pulls bit 6
// low, a stopped tape leaves bit 4 high), its outputs as written.
TEST(C128Wiring, RamUnderThePortHoldsWhatThe8502Reads)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	m.run_frames(2);
	address_space *space = space_of(m, "m8502");
	for (const uint8_t caps : { 0x00, 0x20 })
	{
		SCOPED_TRACE(caps ? "Caps Lock on" : "Caps Lock off");
		ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x20, caps));
		memory_write_byte_8le(space, 0, 0x2f);
		memory_write_byte_8le(space, 1, 0x2a);
		const uint8_t read = memory_read_byte_8le(space, 1);
		EXPECT_EQ(read & 0x50, caps ? 0x10 : 0x50);
		EXPECT_EQ(read & 0x2f, 0x2a);
		EXPECT_EQ(c64_memory[0], 0x2f);
		EXPECT_EQ(c64_memory[1], read);
	}
}

TEST(C128Wiring, FastSerialDirection)
{
	NEED_C128_ROMS(roms, false);
	sys_machine m("c128", with_roms(roms));
	m.run_frames(5);
	running_device *iec = machine_find_device(m, "iec"), *cia0 = machine_find_device(m, "cia_0");
	// FSDIR 1: CIA 1's CNT is the bus SRQ and its SP gates DATA
	set_mmu(m, 5, 0x39);
	c128_cia0_cnt_w(cia0, 0);
	EXPECT_EQ(cbm_iec_srq_r(iec), 0);
	c128_cia0_cnt_w(cia0, 1);
	EXPECT_EQ(cbm_iec_srq_r(iec), 1);
	c128_cia0_sp_w(cia0, 0);
	EXPECT_EQ(cbm_iec_data_r(iec), 0);
	c128_cia0_sp_w(cia0, 1);
	EXPECT_EQ(cbm_iec_data_r(iec), 1);
	// FSDIR 0: SRQ released, and a bus SRQ edge sets CIA 1's FLAG
	c128_cia0_cnt_w(cia0, 0);
	set_mmu(m, 5, 0x31);
	EXPECT_EQ(cbm_iec_srq_r(iec), 1);
	mos6526_r(cia0, 0x0d);   // clear the flags
	c128_iec_srq_cb(iec, 0);
	c128_iec_srq_cb(iec, 1);
	EXPECT_NE(mos6526_r(cia0, 0x0d) & 0x10, 0);
}

// CIA 1 shifting a byte out with FSDIR 1: its CNT pulses reach SRQ and its
// SP gates DATA on NTSC systems; PAL systems leave both lines alone.
TEST(C128Wiring, ShiftedByteReachesTheBusOnlyOnNtsc)
{
	NEED_C128_ROMS(roms, false);
	const struct { const char *system; bool wired; } cases[] = { { "c128", true }, { "c128d", false } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, with_roms(roms));
		m.run_frames(5);
		running_device *iec = machine_find_device(m, "iec"), *cia0 = machine_find_device(m, "cia_0");
		set_mmu(m, 5, 0x39);
		mos6526_w(cia0, 0x04, 0x08);
		mos6526_w(cia0, 0x05, 0x00);
		mos6526_w(cia0, 0x0e, 0x51);   // start, load, serial port out
		mos6526_w(cia0, 0x0c, 0x00);   // eight 0 bits
		bool srq_low = false, data_low = false;
		for (int i = 0; i < 400; i++)
		{
			m.run_cycles(2);
			srq_low |= cbm_iec_srq_r(iec) == 0;
			data_low |= cbm_iec_data_r(iec) == 0;
		}
		EXPECT_EQ(srq_low, c.wired);
		EXPECT_EQ(data_low, c.wired);
	}
}

/* ----- quickload ----- */

TEST(C128Quickload, LoadsAndRefusesBadFilesWithAReason)
{
	NEED_C128_ROMS(roms, false);
	{
		sys_setup how = with_roms(roms);
		how.media.push_back({ "quickload", "ok.prg", std::string("\x00\x50" "ABC", 5) });
		sys_machine m("c128", how);
		m.run_frames(4 * 60);
		EXPECT_EQ(c64_memory[0x5000], 'A');
		EXPECT_EQ(c64_memory[0x5002], 'C');
	}
	{
		// an empty file is refused when it is mounted: the start ends
		sys_setup how = with_roms(roms);
		how.media.push_back({ "quickload", "empty.prg", std::string() });
		EXPECT_ANY_THROW(sys_machine("c128", how));
	}
	// clang-format off
	const struct { const char *file; std::string bytes; const char *reason; } cases[] = {
		{ "short.prg", std::string("\x01", 1),                          "the smallest image is 2 bytes" },
		{ "long.prg",  std::string("\xf0\xff") + std::string(64, 'X'),  "runs past the end of memory" },
		{ "cut.p00",   std::string("C64Fi", 5),                         "the smallest image is 28 bytes" },
		{ "bare.p00",  std::string("C64File") + std::string(19, '\0'),  "the smallest image is 28 bytes" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_setup how = with_roms(roms);
		how.media.push_back({ "quickload", c.file, c.bytes });
		try
		{
			sys_machine m("c128", how);
			try
			{
				m.run_frames(4 * 60);
				ADD_FAILURE() << "the quickload was taken";
			}
			catch (emu_fatalerror &err)
			{
				EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
			}
			EXPECT_NE(m.log().find(c.reason), std::string::npos) << m.log();
			// nothing written (a refusal at mount starts no machine)
			EXPECT_NE(c64_memory[0xfff0], 'X');
		}
		catch (emu_fatalerror &err)
		{
			// shorter than the format's smallest image: refused at mount
			EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
		}
	}
}

} // namespace
