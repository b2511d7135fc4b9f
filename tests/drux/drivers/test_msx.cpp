// The MSX machines: the records and ROM sets, C-BIOS starting a cartridge of
// ours on msx, msx2 and msx2p (the picture it leaves, from the program and
// through the runner), the slot and subslot model with its 0xFFFF register
// and mapped RAM, the layouts' built-in slots, and the keyboard, game port,
// printer, kanji and clock ports.
#include "systest.h"
#include "msxcart.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "drux/drivers/msx.h"
#include "emu/emupal.h"
#include "emu/machine/generic.h"
#include "emu/output.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/cpu/z80/z80.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace {

typedef std::vector<uint8_t> bytes;

// FAIL returns from the enclosing function, so this works only directly in a test body. A missing
// C-BIOS counts as a failure, not as a skipped test.
#define REQUIRE_CBIOS()                                                         \
	if (!msx_cbios_present())                                                   \
		FAIL() << "C-BIOS (Debian cbios, which make test installs) is not in " << kCbiosDir

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t d) { memory_write_byte_8le(io(m), port, d); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
// There is one current driver state, not one per sys_machine. Tests that need two machines
// therefore destroy the first before they boot the second.
msx_driver_state *st() { return msx_get_state(); }
// The 8255 set up as the BIOS does (A and C out, B in), then the primary
// slot register.
void slots(sys_machine &m, uint8_t primary)
{
	// The mode byte goes first, since port A has to be an output before the slot number can take
	// effect. The number has two bits per page, page 0 lowest: 0xCC puts pages 1 and 3 in slot 3
	// and pages 0 and 2 in slot 0.
	out(m, 0xab, 0x82);
	out(m, 0xa8, primary);
}

// A machine of the list with a ROM set of zeros except the files given.
std::unique_ptr<sys_machine> boot(const char *system, std::map<std::string, bytes> roms = {},
                                  const sys_machine::option_list &options = {})
{
	sys_setup how;
	// The map handed to the setup is never empty: without files from the caller it holds one entry
	// of no bytes.
	if (roms.empty())
		roms["none"] = bytes();
	how.roms = roms;
	how.options = options;
	std::unique_ptr<sys_machine> m(new sys_machine(system, how));
	return m;
}

const game_driver *driver(const char *name) { return driver_find_by_name(name); }

// Takes the first region tagged maincpu and gives 0 when the record has none. A 0 in the table of
// the records test means something else: the length is not checked there.
uint32_t region_length(const game_driver *d)
{
	for (const rom_entry *r = d->rom; r != nullptr && !ROMENTRY_ISEND(r); r++)
		if (ROMENTRY_ISREGION(r) && std::strcmp(ROMREGION_GETTAG(r), "maincpu") == 0)
			return ROMREGION_GETLENGTH(r);
	return 0;
}
// The index is one of the Z80_ constants, counted from CPUINFO_REGISTER; set_reg uses the same
// numbering.
uint32_t reg(sys_machine &m, int index) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + index)); }
void set_reg(sys_machine &m, int index, uint32_t v) { cpu_write_register(m.cpu(), CPUINFO_REGISTER + index, v); }

/* ----- records ----- */

TEST(MsxRecords, TellingRowsAndTheLayoutList)
{
	// clang-format off
	const struct { const char *name, *parent, *compat, *maker, *year; uint32_t flags, region; } cases[] = {
		{ "msx",      "0",     nullptr, "ASCII & Microsoft",      "1983", 0,                0x8000 },
		{ "msx2",     "0",     "msx",   "ASCII & Microsoft",      "1985", 0,                0x20000 },
		{ "msx2p",    "0",     "msx",   "ASCII & Microsoft",      "1988", 0,                0x48000 },
		{ "vg8010",   "msx",   nullptr, "Philips",                "1984", GAME_NOT_WORKING, 0x8000 },
		{ "cx5m128",  "msx",   nullptr, "Yamaha",                 "1984", GAME_NOT_WORKING, 0 },
		{ "hbf12",    "msx2",  nullptr, "Sony",                   "1987", GAME_NOT_WORKING, 0 },
		{ "fs4600",   "msx2",  nullptr, "National / Matsushita",  "1986", 0,                0x170000 },
		{ "hbf1xv",   "msx2p", nullptr, "Sony",                   "1989", 0,                0 },
		{ "fsa1wsx",  "msx2p", nullptr, "Panasonic / Matsushita", "1988", 0,                0 },
		{ "hotbi13p", "msx",   nullptr, "Sharp / Epcom",          "1984", 0,                0 },
		{ "cpc400s",  "msx2",  nullptr, "Daewoo",                 "1986", 0,                0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *d = driver(c.name);
		ASSERT_NE(d, nullptr);
		EXPECT_STREQ(d->parent, c.parent);
		if (c.compat)
		{
			EXPECT_STREQ(d->compatible_with, c.compat);
		}
		else
		{
			// A record with nothing to be compatible with may say so with a null pointer or with
			// the string "0"; both are accepted.
			EXPECT_TRUE(d->compatible_with == nullptr || std::strcmp(d->compatible_with, "0") == 0);
		}
		EXPECT_STREQ(d->manufacturer, c.maker);
		EXPECT_STREQ(d->year, c.year);
		EXPECT_EQ(d->flags, c.flags);
		EXPECT_EQ(d->driver_init, msx_driver_init);
		if (c.region != 0)
		{
			EXPECT_EQ(region_length(d), c.region);
		}
	}

	int records = 0, listed = 0;
	for (const game_driver *const *d = driver_list; *d != nullptr; d++)
		if (std::strcmp((*d)->source_file, "src/drux/drivers/msx.cpp") == 0)
		{
			records++;
			bool found = false;
			// The layout list ends at an entry with an empty name. A record that is missing from
			// it boots with no slots at all, which is what NoLayoutReadsFF looks at.
			for (const msx_driver_entry *e = msx_driver_list; e->name[0]; e++)
				found |= std::strcmp(e->name, (*d)->name) == 0;
			listed += found;
			const bool without = !std::strcmp((*d)->name, "vg8000") || !std::strcmp((*d)->name, "vg8010") ||
			                     !std::strcmp((*d)->name, "vg8010f");
			EXPECT_EQ(found, !without) << (*d)->name;
		}
	// Three records have no layout, so 126 less 3 leaves 123. A new record changes the first
	// total, and the second too if it has a layout.
	EXPECT_EQ(records, 126);
	EXPECT_EQ(listed, 123);
}

TEST(MsxRecords, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	// Only messages that name msx.cpp fail this test; the exit status of the validation is not
	// looked at, so complaints about other drivers pass.
	EXPECT_EQ(out.find("msx.cpp"), std::string::npos) << out;
	for (const char *system : { "msx", "msx2", "msx2p", "fs4600", "vg8000", "hx20" })
	{
		SCOPED_TRACE(system);
		const std::string xml =
			outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + system + " 2>/dev/null", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
	}
}

// A record without a layout logs the line and shows the empty page.
TEST(MsxRecords, NoLayoutReadsFF)
{
	auto m = boot("vg8000");
	m->run_frames(2);
	EXPECT_NE(m->log().find("msx_memory_init: error: missing layout definition in msx_driver_list\n"), std::string::npos);
	for (offs_t a : { 0x0000u, 0x4000u, 0x8000u, 0xc000u, 0xfffeu })
		EXPECT_EQ(peek(*m, a), 0xff) << a;
	// With no layout there is nothing behind page 3 to take the byte, so the address goes on
	// reading FF.
	poke(*m, 0xc000, 0x12);
	EXPECT_EQ(peek(*m, 0xc000), 0xff);
}

/* ----- C-BIOS and a cartridge of ours ----- */

// Blanks the display over backdrop colour 6, made pure red on the V9938.
const char kBackdropBody[] = R"(
        ld a, 6
        out (99h), a
        ld a, 90h
        out (99h), a
        ld a, 70h
        out (9ah), a
        xor a
        out (9ah), a
        xor a
        out (99h), a
        ld a, 80h
        out (99h), a
        xor a
        out (99h), a
        ld a, 81h
        out (99h), a
        ld a, 06h
        out (99h), a
        ld a, 87h
        out (99h), a
        xor a
)";

// The parameter is the system's name. The fixture holds no state of its own, so each run builds
// its machine from nothing.
class MsxCbios : public ::testing::TestWithParam<const char *>
{
};

TEST_P(MsxCbios, StartsOurCartridgeAndShowsItsBackdrop)
{
	REQUIRE_CBIOS();
	const std::string system = GetParam();
	// The body writes the video registers as a value followed by 80h plus the register number.
	// 06h, 90h points the palette at entry 6, and 70h, 00h makes it full red. Registers 0 and 1
	// are then cleared, which blanks the display, and 06h, 87h makes colour 6 the backdrop.
	const bytes cart = sys_assemble(ASM_Z80, msx_cart_source(kBackdropBody), 0x4000);
	ASSERT_EQ(cart.size(), 0x4000u);
	sys_setup how;
	how.roms = msx_cbios_roms(system);
	how.media.push_back({ "cart1", "game.rom", std::string(cart.begin(), cart.end()) });
	sys_machine m(system.c_str(), how);
	m.run_for(attotime_make(4, 0));
	ASSERT_EQ(peek(m, kMsxStatus), 0) << m.output() << m.log();

	const bool v9938 = system != "msx";
	// The palette writes count only on the V9938. On msx colour 6 keeps its fixed value, so the
	// expected colour is read from the machine's own palette.
	const uint32_t colour = v9938 ? 0xff0000u : (uint32_t(palette_get_entry_color(m->palette, 6)) & 0xffffff);
	const sys_picture got = sys_frame(m);
	ASSERT_GT(got.width, 0);
	EXPECT_EQ(got.width, v9938 ? 544 : 272);
	// With the display blanked the whole frame, border included, has to be one colour, so the
	// model ignores the position.
	EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(got.width, got.height, [&](int, int) { return colour; })), "");

	// the program run from outside leaves the same final picture
	temp_dir dir("msxrun");
	ASSERT_TRUE(msx_write_cbios(dir, system));
	// The program looks for the whole ROM set on disk. Files that C-BIOS did not supply are made
	// of zeros at their proper length, and those already written are left alone.
	for (const sys_rom_file &f : sys_rom_set(driver(system.c_str())))
		if (!std::ifstream(dir.path() + "/" + system + "/" + f.name).good())
		{
			ASSERT_TRUE(dir.write(system + "/" + f.name, std::string(f.length, '\0')));
		}
	ASSERT_TRUE(dir.write("game.rom", std::string(cart.begin(), cart.end())));
	int status = 0;
	// The run lasts 4 emulated seconds, the same as m.run_for above. If the two differed, the
	// pictures might be taken at different points of the program.
	const std::string out = sys_drux(dir.path(), system + " -rompath . -cart1 game.rom -video none -nosound -seconds_to_run 4", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture final = sys_png_picture(dir.path() + "/snap/" + system + "/final.png");
	EXPECT_EQ(sys_picture_difference(final, got), "");
}

INSTANTIATE_TEST_SUITE_P(Systems, MsxCbios, ::testing::Values("msx", "msx2", "msx2p"));

TEST(MsxCbiosRun, SysrunPassesOnTheStatusByte)
{
	REQUIRE_CBIOS();
	const bytes cart = sys_assemble(ASM_Z80, msx_cart_source("        xor a\n"), 0x4000);
	temp_dir dir("msxsysrun");
	ASSERT_TRUE(msx_write_cbios(dir, "msx2"));
	ASSERT_TRUE(dir.write("game.rom", std::string(cart.begin(), cart.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "msx2 -rompath . -cart1 game.rom -status e000"));
}

/* ----- slots ----- */

// Page 3 of msx is RAM in 3-0 (unexpanded); hx20 expands slot 3.
TEST(MsxSlots, SecondaryRegisterAtFFFF)
{
	auto m = boot("msx");
	m->run_frames(1);
	slots(*m, 0xc0);   // page 3: slot 3, unexpanded RAM
	poke(*m, 0xfffe, 0x11);
	poke(*m, 0xffff, 0x5a);   // an ordinary RAM write
	EXPECT_EQ(peek(*m, 0xffff), 0x5a);
	// Slot 3 of msx is not expanded, so the write to 0xFFFF must leave the secondary register
	// alone as well as reach the RAM.
	EXPECT_EQ(st()->secondary_slot[3], 0);
	EXPECT_EQ(peek(*m, 0xfffe), 0x11);

	m.reset();   // one machine at a time
	auto x = boot("hx20");
	x->run_frames(1);
	slots(*x, 0xcc);
	// 0x3C is 00 11 11 00, so pages 1 and 2 go to subslot 3 while pages 0 and 3 stay in subslot 0.
	// An expanded slot reads the register back inverted, hence 0xC3.
	poke(*x, 0xffff, 0x3c);   // secondary register of slot 3: page 1 subslot 3
	EXPECT_EQ(st()->secondary_slot[3], 0x3c);
	EXPECT_EQ(peek(*x, 0xffff), 0xc3);
	// state[page] points at the entry of all_state for the selected slot, subslot and page.
	// Comparing pointers shows that the selection was followed, not just that the contents look
	// alike.
	EXPECT_EQ(st()->state[1], st()->all_state[3][3][1]);
	ASSERT_NE(st()->state[1], nullptr);
	EXPECT_EQ(st()->state[1]->type, SLOT_ROM);
}

// The extent-0 RAM entry of hx20 is made but fills no page.
TEST(MsxSlots, ExtentZeroFillsNothing)
{
	auto m = boot("hx20");
	for (int page = 0; page < 4; page++)
		EXPECT_EQ(st()->all_state[3][0][page], nullptr) << page;
	ASSERT_NE(st()->all_state[3][3][1], nullptr);
	// One ROM covers both pages: they share a single slot_state.
	EXPECT_EQ(st()->all_state[3][3][1], st()->all_state[3][3][2]);
}

TEST(MsxSlots, MappedRamSharesFourRegisters)
{
	auto m = boot("msx2");
	m->run_frames(1);
	slots(*m, 0xff);   // every page: slot 3
	out(*m, 0xff, 0x00);   // page 3 stays on bank 0 while subslot 3 is selected
	poke(*m, 0xffff, 0xff); // all pages subslot 3: the 128 KB mapper
	ASSERT_EQ(st()->slot[0]->slot_type, SLOT_RAM_MM);
	// Ports FC to FF hold the bank numbers of pages 0 to 3, and each page shows its 16 KB bank. A
	// byte written at 0x0010 through bank 5 therefore appears at offset 0x10 of whichever page is
	// set to bank 5.
	out(*m, 0xfc, 5);
	out(*m, 0xfd, 5);
	poke(*m, 0x0010, 0xa5);
	EXPECT_EQ(peek(*m, 0x4010), 0xa5) << "pages 0 and 1 on one bank";
	out(*m, 0xfd, 6);
	EXPECT_NE(peek(*m, 0x4010), 0xa5);
	out(*m, 0xfe, 5);
	EXPECT_EQ(peek(*m, 0x8010), 0xa5);
	// 128 KB is 8 banks, so only the low three bits choose: 13 & 7 is 5.
	out(*m, 0xfc, 5 + 8);   // 8 banks: the number wraps
	EXPECT_EQ(peek(*m, 0x0010), 0xa5);
	// The register reads back with its top five bits set, so 0x0D comes back as 0xFD.
	EXPECT_EQ(in(*m, 0xfc), 0x0d | 0xf8) << "msx2's read bits";

	m.reset();   // one machine at a time
	auto f = boot("fs4500");   // no mapper read bits in its layout
	out(*f, 0xfd, 0x05);
	EXPECT_EQ(in(*f, 0xfd), 0x05);
}

TEST(MsxSlots, EmptyCartridgeSlotsAndBuiltInMappers)
{
	// A 64 KB image with the AB mark of an MSX cartridge at its start and the FM-PAC's own text at
	// 0x18.
	bytes fmpac(0x10000, 0xff);
	fmpac[0] = 'A';
	fmpac[1] = 'B';
	std::memcpy(&fmpac[0x18], "PAC2OPLL", 8);
	auto m = boot("msx2", { { "fmpac.rom", fmpac } });
	ASSERT_NE(st()->all_state[1][0][1], nullptr);
	EXPECT_EQ(st()->all_state[1][0][1]->type, SLOT_SOUNDCARTRIDGE);
	ASSERT_NE(st()->all_state[2][0][1], nullptr);
	EXPECT_EQ(st()->all_state[2][0][1]->type, SLOT_FMPAC);

	m.reset();   // one machine at a time
	auto e = boot("msx2");   // no FM-PAC ROM: an empty second slot
	// An empty slot may be a null pointer or a state of type SLOT_EMPTY; either will do.
	EXPECT_TRUE(st()->all_state[2][0][1] == nullptr || st()->all_state[2][0][1]->type == SLOT_EMPTY);

	bytes firmware(0x100000);
	// Each byte holds the number of its 16 KB bank, 0 to 63 in the 1 MB image, so a read tells
	// which bank is mapped.
	for (size_t i = 0; i < firmware.size(); i++)
		firmware[i] = uint8_t(i >> 14);
	e.reset();   // one machine at a time
	auto fs = boot("fs4600", { { "fs4600_70000.rom", firmware } });
	slot_state *s = st()->all_state[3][1][1];
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->type, SLOT_ASCII16);
	EXPECT_EQ(s->bank_mask, 63);
	slots(*fs, 0xcc);    // pages 1 and 3: slot 3
	// Register 0xFFFF answers for the slot that page 3 is in, so page 3 had to be moved to slot 3
	// before this write.
	poke(*fs, 0xffff, 0x04); // page 1: subslot 1
	// A write to 0x6000 picks the bank seen at 0x4000. The read then returns 42, the bank's own
	// number.
	poke(*fs, 0x6000, 42);
	EXPECT_EQ(peek(*fs, 0x4000), 42);
}

// A cartridge taken out while the machine runs leaves the empty slot.
TEST(MsxSlots, CartridgeRemovalLeavesTheEmptySlot)
{
	auto m = boot("msx");
	slot_state dummy{};
	dummy.type = SLOT_EMPTY;
	msx_slot_cart_insert(*m, 0, &dummy);
	// The slot table keeps the address of the state it was given, not a copy. The dummy is a
	// local, so it has to be removed before it goes out of scope.
	EXPECT_EQ(st()->all_state[1][0][2], &dummy);
	msx_slot_cart_remove(*m, 0);
	for (int page = 0; page < 4; page++)
		EXPECT_EQ(st()->all_state[1][0][page], nullptr);
	// 0x55 puts all four pages in slot 1, the one just emptied.
	slots(*m, 0x55);
	EXPECT_EQ(peek(*m, 0x4000), 0xff);
}

// 4,000 cycles of NOPs from RAM (page 3 of msx): 5 cycles each.
TEST(MsxSlots, InstructionTimingHasTheM1WaitState)
{
	auto m = boot("msx");
	m->run_frames(1);
	slots(*m, 0xff);
	for (offs_t a = 0; a < 0x2000; a++)
		poke(*m, 0xc000 + a, 0x00);
	// Interrupts are off, so PC moves only through the NOPs. The 0x2000 of them leave plenty of
	// room for the 800 or so that will run.
	set_reg(*m, Z80_IFF1, 0);
	set_reg(*m, Z80_PC, 0xc000);
	m->run_cycles(4000);
	const uint32_t done = reg(*m, Z80_PC) - 0xc000;
	// 4,000 cycles at 5 each make 800 NOPs. Without the wait state a NOP takes 4, and the count
	// would be near 1,000, outside the range.
	EXPECT_GE(done, 790u);
	EXPECT_LE(done, 830u);
}

/* ----- ports ----- */

TEST(MsxPorts, KeyboardRows)
{
	auto m = boot("msx2");
	m->run_frames(1);
	out(*m, 0xab, 0x82);   // 8255: A out, B in, C out
	out(*m, 0xaa, 0x0b);
	EXPECT_EQ(in(*m, 0xa9), 0xff) << "row 11";
	// Keys are active low: A is row 2 bit 6, so that row reads 0xBF while it is held.
	const struct { input_item_id key; int row; uint8_t bit; } cases[] = {
		{ ITEM_ID_9, 1, 0x02 }, { ITEM_ID_A, 2, 0x40 }, { ITEM_ID_Z, 5, 0x80 }, { ITEM_ID_SPACE, 8, 0x01 },
		{ ITEM_ID_ENTER, 7, 0x80 }, { ITEM_ID_5_PAD, 10, 0x01 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.row);
		m->press(c.key);
		m->run_frames(2);
		// All twelve rows are read for each key, so a key that also showed up in another row would
		// be caught.
		for (int row = 0; row < 12; row++)
		{
			out(*m, 0xaa, uint8_t(row));
			EXPECT_EQ(in(*m, 0xa9), row == c.row ? uint8_t(~c.bit) : 0xff) << "row " << row;
		}
		// The key is released and a frame run before the next case, as its loop expects FF in
		// every other row.
		m->press(c.key, false);
		m->run_frames(1);
	}
}

TEST(MsxPorts, FirstPortCWriteComparesWithFF)
{
	auto m = boot("msx");
	m->run_frames(1);
	// Port C writes are compared with the last value. Set to FF here, the first write of 0x00
	// counts as a change in every bit, and the lamp follows bit 6.
	st()->port_c_old = 0xff;   // as at program start
	out(*m, 0xab, 0x82);
	out(*m, 0xaa, 0x00);
	EXPECT_EQ(output_read_value("led1"), 1) << "caps lamp";
	EXPECT_EQ(st()->port_c_old, 0x00);
	// 0x50 has bit 6 set, and the caps lamp is active low, so it goes out.
	out(*m, 0xaa, 0x50);
	EXPECT_EQ(output_read_value("led1"), 0);
}

TEST(MsxPorts, GamePortsAndTheirSwap)
{
	auto m = boot("msx");
	m->run_frames(1);
	ASSERT_TRUE(sys_set_field(*m, "JOY1", 0x80, 0x80));
	m->run_frames(1);
	// PSG register 15 (port B) bit 6 clear: port 1, i.e. JOY0
	out(*m, 0xa0, 7);
	out(*m, 0xa1, 0x80);
	out(*m, 0xa0, 15);
	out(*m, 0xa1, 0x00);
	m->press(ITEM_ID_UP);   // player 1 up
	m->run_frames(2);
	out(*m, 0xa0, 14);
	// Directions and buttons are active low, with up in bit 0. Bit 7 is not a joystick line and is
	// masked off.
	EXPECT_EQ(in(*m, 0xa2) & 0x7f, 0x7e) << "JOY0 with up held";
	ASSERT_TRUE(sys_set_field(*m, "DSW", 0x40, 0x40));
	m->run_frames(1);
	out(*m, 0xa0, 14);
	EXPECT_EQ(in(*m, 0xa2) & 0x7f, 0x7f) << "swapped: JOY1";
	out(*m, 0xa0, 15);
	// With the swap switch on, port B bit 6 set selects JOY0 again, so the held key is back.
	out(*m, 0xa1, 0x40);
	out(*m, 0xa0, 14);
	EXPECT_EQ(in(*m, 0xa2) & 0x7f, 0x7e) << "swapped back by port B bit 6";
}

TEST(MsxPorts, PrinterAndSimpl)
{
	auto m = boot("msx");
	m->run_frames(1);
	// Bit 1, the busy line, may be either, so it is forced to 1 before the comparison; all other
	// bits must read 1.
	EXPECT_EQ(in(*m, 0x90) | 0x02, 0xff) << "printer: only the busy bit";
	ASSERT_TRUE(sys_set_field(*m, "DSW", 0x80, 0x80));
	m->run_frames(1);
	EXPECT_EQ(in(*m, 0x90), 0xff);
	EXPECT_EQ(in(*m, 0x91), 0xff) << "write-only port";
	EXPECT_EQ(in(*m, 0xb5), 0xff) << "no clock on an MSX1";
}

// With SIMPL a square wave written to 0x91 sounds through the DAC; without
// it the byte goes to the printer and nothing sounds.
TEST(MsxPorts, SimplPlaysThroughTheDac)
{
	for (bool simpl : { false, true })
	{
		SCOPED_TRACE(simpl);
		sys_setup how;
		how.roms = { { "none", bytes() } };
		how.record = true;
		sys_machine m("msx", how);
		ASSERT_TRUE(sys_set_field(m, "DSW", 0x80, simpl ? 0x80 : 0));
		m.run_frames(2);
		// samples() holds both channels interleaved. Half its size is therefore the place in one
		// channel where the writes to the port begin.
		const size_t first = m.samples().size();
		// The level changes every millisecond, so a full wave takes 2 ms and sounds at 500 Hz for
		// 0.4 s.
		for (int i = 0; i < 400; i++)
		{
			out(m, 0x91, (i & 1) ? 0xff : 0x00);
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
		}
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		const double level = sys_tone_level(left, first / 2);
		if (simpl)
		{
			EXPECT_GT(level, 500.0);
			EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), first / 2), 500.0, 10.0);
		}
		else
		{
			EXPECT_LT(level, 50.0);
		}
	}
}

TEST(MsxPorts, PsgReadsAtEvenAndOddPortsAndUnmappedPorts)
{
	auto m = boot("msx");
	// PSG register 2 keeps all eight bits, so the value comes back whole. The address port and the
	// mirrors at A2 and A6 must all read the selected register.
	out(*m, 0xa0, 2);
	out(*m, 0xa1, 0x5a);
	EXPECT_EQ(in(*m, 0xa0), 0x5a);
	EXPECT_EQ(in(*m, 0xa2), 0x5a);
	EXPECT_EQ(in(*m, 0xa6), 0x5a);
	for (offs_t port : { 0x00u, 0x9au, 0xb4u, 0xfcu, 0x1ffu })
		EXPECT_EQ(in(*m, port), 0xff) << port;
}

TEST(MsxRecords, FiftyHertzRecordsDifferOnlyInTheFrame)
{
	// Frame periods in attoseconds: 20 ms is 50 Hz, and 10^18 / 60 rounded down is 60 Hz.
	const struct { const char *name; attoseconds_t frame; } cases[] = {
		{ "msx", 20000000000000000LL }, { "vg802000", 16666666666666666LL }, { "hb75d", 20000000000000000LL },
		{ "msx2", 20000000000000000LL }, { "fsa1", 16666666666666666LL }, { "msx2p", 16666666666666666LL },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		auto m = boot(c.name);
		const attotime frame = video_screen_get_frame_period((*m)->primary_screen);
		EXPECT_EQ(frame.attoseconds, c.frame);
	}
}

TEST(MsxPorts, KanjiRomReadsItsCharacterAndWraps)
{
	bytes font(0x20000);
	// Mixing the higher address bytes in makes neighbouring characters differ: offset 0x840 holds
	// 0x48 and 0x860 holds 0x68. A read that ran on instead of wrapping would show.
	for (size_t i = 0; i < font.size(); i++)
		font[i] = uint8_t(i ^ (i >> 8) ^ (i >> 16));
	auto m = boot("msx2p", { { "msx2pkfn.rom", font } });
	// D9 counts in steps of 64 characters and D8 in single ones, at 32 bytes each: 1 x 0x800 + 2 x
	// 0x20 is 0x840. Each read of D9 moves on one byte, and the 33rd returns to the first.
	out(*m, 0xd9, 0x01);
	out(*m, 0xd8, 0x02);
	for (int i = 0; i < 32; i++)
		EXPECT_EQ(in(*m, 0xd9), font[0x840 + i]) << i;
	EXPECT_EQ(in(*m, 0xd9), font[0x840]);
	EXPECT_EQ(in(*m, 0xd8), 0xff);

	m.reset();   // one machine at a time
	auto none = boot("msx2");   // no kanji ROM in its layout
	out(*none, 0xd9, 0x01);
	EXPECT_EQ(in(*none, 0xd9), 0xff);
}

TEST(MsxPorts, Msx2pRunsOnTheV9938With128KbOfVram)
{
	auto m = boot("msx2p");
	m->run_frames(1);
	auto reg = [&](int r, uint8_t v) {
		out(*m, 0x99, v);
		out(*m, 0x99, uint8_t(0x80 | r));
	};
	// Register 14 supplies address bits 14 to 16, and the two bytes at port 99 the lower fourteen:
	// 7 x 0x4000 + 0x3FFF is 0x1FFFF. Bit 6 of the second byte chooses writing.
	reg(14, 7);   // VRAM 0x1C000-0x1FFFF
	out(*m, 0x99, 0xff);
	out(*m, 0x99, 0x7f);   // write at 0x1FFFF
	out(*m, 0x98, 0x6b);
	reg(14, 3);
	out(*m, 0x99, 0xff);
	out(*m, 0x99, 0x7f);
	// With only 64 KB both addresses would be the same cell, and the read below would return 0x21
	// instead of 0x6B.
	out(*m, 0x98, 0x21);   // 0x0FFFF differs
	reg(14, 7);
	out(*m, 0x99, 0xff);
	out(*m, 0x99, 0x3f);   // read from 0x1FFFF
	EXPECT_EQ(in(*m, 0x98), 0x6b);
	EXPECT_EQ(video_screen_get_width((*m)->primary_screen), 544);
}

TEST(MsxPorts, ClockSurvivesAnExitThroughItsNvramFile)
{
	temp_dir nv("msxnv");
	// Keeps the saved clock in the temporary directory, away from any real one. The file is named
	// after the system.
	const sys_machine::option_list options = { { "nvram_directory", nv.path() } };
	{
		auto m = boot("msx2", {}, options);
		// Register 13 selects the clock's page, so it has to be written before register 5 means a
		// cell of the RAM block.
		out(*m, 0xb4, 13);
		out(*m, 0xb5, 0x02);   // page 2: the RAM block
		out(*m, 0xb4, 5);
		out(*m, 0xb5, 0x09);
		out(*m, 0xb4, 13);
		out(*m, 0xb5, 0x00);
		// Saved while the machine still exists. The closing brace then destroys it, and the value
		// can reach the next machine only through the file.
		nvram_save(*m);   // as the run loop does at exit
	}
	const std::string file = read_file(nv.path() + "/msx2.nv");
	EXPECT_EQ(file.size(), 72u);
	{
		auto m = boot("msx2", {}, options);
		nvram_load(*m);   // and at start
		out(*m, 0xb4, 13);
		out(*m, 0xb5, 0x02);
		out(*m, 0xb4, 5);
		// The clock's cells are four bits wide, so the upper half of the byte is ignored.
		EXPECT_EQ(in(*m, 0xb5) & 0x0f, 0x09);
	}
	// Five bytes in place of 72: the load must notice the size and say so in the log.
	ASSERT_TRUE(nv.write("msx2.nv", "short"));
	auto m = boot("msx2", {}, options);
	nvram_load(*m);
	EXPECT_NE(m->log().find("clock file of the wrong size"), std::string::npos);
}

} // namespace
