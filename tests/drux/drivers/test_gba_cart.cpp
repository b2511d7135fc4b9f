// The Game Boy Advance cartridge: the backup found from the strings in the
// image, mirroring, the Flash and EEPROM protocols run by C cartridges,
// battery files, bad images and the save state.
#include "gbatest.h"

#include "drux/image.h"
#include "emu/cpu/arm7/arm7.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A cartridge that reports status 0 and does nothing else, for tests that judge the machine from
// the host side.
const char *const idle_body = "void main(void) { status(0); }";

// Battery files are written when the machine exits, so call this after m.exit(). A file that was
// never written comes back as the text "<missing>", which has a length of its own, so a bare size
// check does not prove that the file is absent.
std::string battery(sys_machine &m, const std::string &name = "test") { return m.scratch().read("gba/" + name + ".nv"); }

// Reads through the program address space, so the cartridge's Flash handler answers rather than
// the backing array.
uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_32le(m.program(), address); }

// Takes the half-open range from first up to but not including last, in steps of 4, so both bounds
// should be word-aligned.
void append_words(std::vector<uint8_t> &out, sys_machine &m, offs_t first, offs_t last)
{
	for (offs_t a = first; a < last; a += 4)
	{
		const uint32_t v = gba_word(m, a);
		// The low byte goes first whatever the host's byte order: 0x11223344 is appended as 44 33
		// 22 11.
		out.insert(out.end(), { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) });
	}
}

// The first string that names a backup decides it; the scan never reads
// past the image's data.
TEST(GbaCart, BackupFromTheIdentificationStrings)
{
	gba_build built(idle_body);
	ASSERT_EQ(built.error, "");
	struct row
	{
		const char *name;
		// Offset in the image and the text placed there. Order matters where a row has two
		// strings, since the one at the lower offset has to win.
		std::vector<std::pair<size_t, std::string>> strings;
		// 0 keeps the built length. 0x2000 makes the seven characters of "FLASH1M" at 0x1ff9 end
		// on the image's last byte, and that row expects the 64 KB chip, not the 128 KB one.
		size_t size;
		uint8_t type;
		uint32_t bytes;
		// Compared for Flash rows only. The low byte is what a program reads at address 0 in
		// identifier mode and the high byte at address 1, so 0x1362 reads as 0x62, 0x13.
		uint16_t flash_id;
	} rows[] = {
		{ "128 KB Flash", { { 0x1000, "FLASH1M_V103" } }, 0, GBA_BACKUP_FLASH, 0x20000, 0x1362 },
		{ "64 KB Flash", { { 0x1000, "FLASH_V126" } }, 0, GBA_BACKUP_FLASH, 0x10000, 0x1b32 },
		{ "SRAM before Flash", { { 0x1000, "SRAM_V113" }, { 0x1100, "FLASH1M_V103" } }, 0, GBA_BACKUP_SRAM, 0x10000, 0 },
		{ "ADVANCEWARS", { { 0x1000, "ADVANCEWARS" }, { 0x1100, "EEPROM_V" } }, 0, GBA_BACKUP_SRAM, 0x10000, 0 },
		{ "EEPROM", { { 0x1000, "EEPROM_V124" } }, 0, GBA_BACKUP_EEPROM, 0x2000, 0 },
		{ "a clock, then SRAM", { { 0x1000, "SIIRTC_V001" }, { 0x1100, "SRAM_V" } }, 0, GBA_BACKUP_SRAM, 0x10000, 0 },
		{ "FLASH1M at the very end", { { 0x1ff9, "FLASH1M" } }, 0x2000, GBA_BACKUP_FLASH, 0x10000, 0x1b32 },
		{ "none", {}, 0, GBA_BACKUP_NONE, 0, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		// A fresh copy for each row, so that no row sees the strings of the one before.
		std::vector<uint8_t> image = built.cart;
		for (const auto &s : r.strings)
			gba_put(image, s.first, s.second);
		// Resizing comes after the strings are placed, so it sets the final end of the data,
		// cutting or zero-filling as needed.
		if (r.size != 0)
			image.resize(r.size, 0);
		sys_machine m("gba", gba_setup(built.bios, image));
		gba_state *state = gba_of(m);
		// The type and size are already settled when the machine has started, before a frame has
		// run.
		EXPECT_EQ(state->nvtype, r.type);
		EXPECT_EQ(state->nvsize, r.bytes);
		if (r.type == GBA_BACKUP_FLASH)
		{
			EXPECT_EQ(state->flash_id, r.flash_id);
		}
		m.run_frames(2);
		m.exit();
		if (r.bytes == 0)
		{
			EXPECT_EQ(battery(m), "<missing>") << "no battery file";
		}
		else
		{
			EXPECT_EQ(battery(m).size(), size_t(r.bytes)) << "the battery file at exit";
		}
	}
}

// A second, shorter image finds nothing in what the first left beyond its end.
TEST(GbaCart, ScanStopsAtTheEndOfTheData)
{
	gba_build built(idle_body);
	ASSERT_EQ(built.error, "");
	std::vector<uint8_t> first = built.cart;
	gba_put(first, 0x3000, "EEPROM_V124");
	std::vector<uint8_t> second = built.cart;
	// The end at 0x2000 lies below the first image's string at 0x3000, so only leftover bytes
	// could still name an EEPROM.
	second.resize(0x2000, 0);
	sys_machine m("gba", gba_setup(built.bios, first));
	// Without this check the final "none" would also pass if the first string had never been
	// found.
	ASSERT_EQ(gba_of(m)->nvtype, GBA_BACKUP_EEPROM);
	ASSERT_TRUE(m.scratch().write("second.gba", std::string(second.begin(), second.end())));
	running_device *cart = machine_find_device(m, "cart");
	// The load goes into the machine that is already running, so the result of the first scan has
	// to be replaced, not just left unset.
	ASSERT_EQ(image_load_existing(cart, m.path("second.gba").c_str()), 0) << image_error(cart);
	EXPECT_EQ(gba_of(m)->nvtype, GBA_BACKUP_NONE);
	EXPECT_EQ(gba_of(m)->nvsize, 0u);
}

// Images of 2, 4, 8 and 16 MB repeat over the 32 MB window, other sizes do
// not; the window shows at 0x8000000, 0xA000000 and (16 MB of it) 0xC000000.
TEST(GbaCart, SmallImagesMirror)
{
	gba_build built(idle_body);
	ASSERT_EQ(built.error, "");
	struct row
	{
		uint32_t size;
		// Base addresses, to which 0x1f00 is added. For the 2 MB image 0x9e00000 is 0x1e00000 into
		// the window, exactly 15 image lengths, so it shows offset 0 again. For the 3 MB image
		// 0x8600000 is where a third copy would begin if that size repeated.
		std::vector<offs_t> same, blank;
	} rows[] = {
		{ 0x200000, { 0x8200000, 0x9e00000, 0xa600000, 0xc200000 }, {} },
		{ 0x400000, { 0x8400000, 0x9c00000, 0xa000000, 0xcc00000 }, {} },
		{ 0x800000, { 0x8800000, 0x9800000, 0xb800000 }, {} },
		{ 0x300000, { 0xa000000, 0xc000000 }, { 0x8300000, 0x8600000, 0x9000000 } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.size);
		std::vector<uint8_t> image = built.cart;
		image.resize(r.size, 0);
		gba_put(image, 0x1f00, "MARK");
		sys_machine m("gba", gba_setup(built.bios, image));
		const uint32_t mark = gba_word(m, 0x8001f00);
		// "MARK" read as a little-endian word: 'M' is 0x4d in the lowest byte and 'K' is 0x4b in
		// the highest. Fixing the value here keeps the mirror checks from passing on two equally
		// wrong reads.
		EXPECT_EQ(mark, 0x4b52414du);
		for (offs_t a : r.same)
			EXPECT_EQ(gba_word(m, a + 0x1f00), mark) << std::hex << a;
		for (offs_t a : r.blank)
			EXPECT_EQ(gba_word(m, a + 0x1f00), 0xffffffffu) << std::hex << a;
	}
}

// An EEPROM cartridge over 16 MB answers at 0xDFFFF00-0xDFFFFFF only.
TEST(GbaCart, LargeEepromCartridgeWindow)
{
	gba_build built(idle_body);
	ASSERT_EQ(built.error, "");
	std::vector<uint8_t> image = built.cart;
	gba_put(image, 0x1000, "EEPROM_V124");
	std::vector<uint8_t> large = image;
	large.resize(0x2000000, 0);
	{
		sys_machine small("gba", gba_setup(built.bios, image));
		// An idle EEPROM gives 1 in each halfword, so a word read shows 0x00010001. The small
		// cartridge answers at both addresses.
		EXPECT_EQ(gba_word(small, 0xd000000), 0x00010001u);
		EXPECT_EQ(gba_word(small, 0xdffff00), 0x00010001u);
	}
	sys_machine big("gba", gba_setup(built.bios, large));
	EXPECT_EQ(gba_word(big, 0xdffff00), 0x00010001u);
	EXPECT_NE(gba_word(big, 0xd000000), 0x00010001u);
	// This address is 0x100 below the window's first byte, so it catches a window decoded too wide
	// at its lower end.
	EXPECT_NE(gba_word(big, 0xdfffe00), 0x00010001u);
}

// Flash: the identifier after AA/55/90, back to the data after any write,
// a programmed byte, a sector erase, and the battery file at exit.
TEST(GbaCart, FlashCommandsAndBatteryFile)
{
	// The program reads the identifier, leaves that mode with 0xf0, programs one byte in sector 0
	// and one in sector 1, then erases sector 1. Sectors are 0x1000 bytes, so 0x1234 is erased and
	// 0x10 is not. The write to F(0) after the erase is needed before the data is read again.
	gba_build built(R"(
#define F(a) BREG(0xe000000 + (a))
static void command(u8 c) { F(0x5555) = 0xaa; F(0x2aaa) = 0x55; F(0x5555) = c; }
void main(void)
{
	command(0x90);
	OUT[0] = F(0); OUT[1] = F(1);
	F(0x5555) = 0xf0;
	OUT[2] = F(0); OUT[3] = F(1);
	command(0xa0); F(0x10) = 0x5a;
	command(0xa0); F(0x1234) = 0x77;
	OUT[4] = F(0x10); OUT[5] = F(0x1234);
	command(0x80); F(0x5555) = 0xaa; F(0x2aaa) = 0x55; F(0x1000) = 0x30;   /* sector 1 */
	F(0) = 0;                                                              /* back to reads */
	OUT[6] = F(0x1234); OUT[7] = F(0x10);
	status(0);
}
)");
	ASSERT_EQ(built.error, "");
	std::vector<uint8_t> image = built.cart;
	gba_put(image, 0x1800, "FLASH1M_V103");
	sys_setup how = gba_setup(built.bios, image);
	// A file of zeros makes the outcomes distinct: untouched bytes stay 0x00 and erased ones
	// become 0xff. It also shows that programming stores the byte as given, since 0x5a has to
	// appear over 0x00.
	how.files = { { "gba/test.nv", std::string(0x20000, '\x00') } };
	std::string saved;
	{
		sys_machine m("gba", how);
		ASSERT_TRUE(sys_run_to_status(m, GBA_STATUS));
		gba_expect_out(m, { 0x62, 0x13, 0, 0, 0x5a, 0x77 });
		EXPECT_EQ(gba_out(m, 6), 0xffu) << "sector 1 erased";
		EXPECT_EQ(gba_out(m, 7), 0x5au) << "sector 0 kept";
		m.exit();
		saved = battery(m);
	}
	ASSERT_EQ(saved.size(), 0x20000u);
	EXPECT_EQ(uint8_t(saved[0x10]), 0x5a);
	EXPECT_EQ(uint8_t(saved[0x1234]), 0xff);
	// The first byte of sector 2, which shows that the erase stopped at its sector's end.
	EXPECT_EQ(uint8_t(saved[0x2000]), 0x00);
	// read back at the next start
	how.files = { { "gba/test.nv", saved } };
	// An idle program issues no Flash commands, so what is read below can only come from the
	// battery file.
	gba_build idle(idle_body);
	std::vector<uint8_t> again = idle.cart;
	gba_put(again, 0x1800, "FLASH1M_V103");
	// Only the media are replaced, which keeps the battery file just put in how. The new image
	// needs its own Flash string, or no Flash would be found.
	how.media = gba_setup(idle.bios, again).media;
	sys_machine m("gba", how);
	EXPECT_EQ(peek(m, 0xe000010), 0x5a);
	EXPECT_EQ(peek(m, 0xe001234), 0xff);
}

// EEPROM: block 2 written bit by bit lands at offsets 16-23 and reads back
// through the read command; the image is the battery file at exit.
TEST(GbaCart, EepromBlockWriteReadAndBatteryFile)
{
	// bits() sends the highest bit first, so bits(2, 2) sends 1 then 0. A write is 2 command bits,
	// 6 address bits, 64 data bits and a stop bit. A read request is 2 + 6 + 1 bits, answered by 4
	// dummy bits and then 64 data bits. Blocks are 8 bytes, so block 2 begins at byte 16.
	gba_build built(R"(
#define E HREG(0xd000000)
static void bits(u32 value, int n) { while (n--) E = (value >> n) & 1; }
void main(void)
{
	OUT[0] = E & 1;                          /* ready */
	bits(2, 2); bits(2, 6);                  /* write, block 2 */
	bits(0x11223344, 32); bits(0x55667788, 32);
	bits(0, 1);                              /* stop */
	bits(3, 2); bits(2, 6); bits(0, 1);      /* read block 2 */
	u32 v = 0;
	for (int i = 0; i < 4; i++) v |= E & 1;  /* dummy bits */
	OUT[1] = v;
	for (int w = 0; w < 2; w++)
	{
		v = 0;
		for (int i = 0; i < 32; i++) v = (v << 1) | (E & 1);
		OUT[2 + w] = v;
	}
	OUT[4] = E & 1;                          /* ready again */
	status(0);
}
)");
	ASSERT_EQ(built.error, "");
	std::vector<uint8_t> image = built.cart;
	gba_put(image, 0x1800, "EEPROM_V124");
	std::string saved;
	{
		sys_machine m("gba", gba_setup(built.bios, image));
		ASSERT_TRUE(sys_run_to_status(m, GBA_STATUS));
		gba_expect_out(m, { 1, 0, 0x11223344, 0x55667788, 1 });
		const uint8_t *eeprom = gba_of(m)->gba_eeprom;
		const uint8_t want[8] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88 };
		EXPECT_EQ(std::memcmp(eeprom + 16, want, 8), 0);
		// The bytes on either side of the block stay 0, so a write that is misplaced or too long
		// shows here.
		EXPECT_EQ(eeprom[15], 0);
		EXPECT_EQ(eeprom[24], 0);
		m.exit();
		saved = battery(m);
	}
	ASSERT_EQ(saved.size(), 0x2000u);
	EXPECT_EQ(uint8_t(saved[16]), 0x11);
	EXPECT_EQ(uint8_t(saved[23]), 0x88);
	sys_setup how = gba_setup(built.bios, image);
	how.files = { { "gba/test.nv", saved } };
	sys_machine m("gba", how);
	// This cartridge would write the same block again, so the check comes before the machine is
	// run. Byte 20 is the block's fifth, 0x55.
	EXPECT_EQ(gba_of(m)->gba_eeprom[20], 0x55);
}

// Bad input: an image over 32 MB is refused with a logged line, a short
// read with image error 7's message; a battery file shorter than the SRAM
// fills the rest with 0, a longer one is read no further.
TEST(GbaCart, BadInput)
{
	gba_build built(idle_body);
	ASSERT_EQ(built.error, "");
	std::vector<uint8_t> image = built.cart;
	gba_put(image, 0x1800, "SRAM_V113");
	struct row
	{
		const char *name;
		// Takes the machine because the file goes into that machine's own scratch directory.
		std::function<void(sys_machine &)> make; // writes "bad.gba"
		const char *error, *log;
	} images[] = {
		{ "over 32 MB",
		  [](sys_machine &m) {
			  std::ofstream(m.path("bad.gba"), std::ios::binary).put('F');
			  // One byte over the limit of 0x2000000. Extending the file avoids writing 32 MB from
			  // the test.
			  std::filesystem::resize_file(m.path("bad.gba"), 0x2000001);
		  },
		  "Invalid ROM image: ROM image is too big", "larger than the 32 MB" },
		{ "a short read",
		  [](sys_machine &m) {
			  // a file whose size is more than it holds
			  ASSERT_EQ(symlink(SHORT_READ_FILE, m.path("bad.gba").c_str()), 0);
		  },
		  "Error occured while reading ROM image", nullptr },
	};
	for (const row &r : images)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("gba", gba_setup(built.bios, image));
		// An ASSERT that fails inside make returns from the lambda only, and the load below is
		// still tried.
		r.make(m);
		running_device *cart = machine_find_device(m, "cart");
		EXPECT_EQ(image_load_existing(cart, m.path("bad.gba").c_str()), 1);
		EXPECT_STREQ(image_error(cart), r.error);
		if (r.log != nullptr)
		{
			EXPECT_NE(m.log().find(r.log), std::string::npos) << m.log();
		}
	}

	struct battery_row
	{
		const char *name;
		size_t length;
	} batteries[] = { { "shorter", 100 }, { "longer", 0x10000 + 300 } };
	for (const battery_row &r : batteries)
	{
		SCOPED_TRACE(r.name);
		std::string file(r.length, '\0');
		// The values run from 0x40 to 0x7c and are never 0, so file bytes cannot be mistaken for
		// the zero fill. In the shorter file byte 99 is 0x40 + 38 = 0x66 and byte 100 has to read
		// 0.
		for (size_t i = 0; i < r.length; i++)
			file[i] = char(0x40 + i % 61);
		sys_setup how = gba_setup(built.bios, image);
		how.files = { { "gba/test.nv", file } };
		sys_machine m("gba", how);
		const uint8_t *sram = gba_of(m)->gba_sram;
		for (size_t i = 0; i < 0x10000; i++)
			if (sram[i] != (i < r.length ? uint8_t(0x40 + i % 61) : 0))
			{
				ADD_FAILURE() << "SRAM byte " << i;
				// One report is enough; a shifted file would otherwise fail on thousands of bytes.
				break;
			}
		// The file had 0x45 at offset 5, so finding 0x99 there after exit proves that the live
		// SRAM was saved. The saved size is 0x10000 whatever the length of the file read.
		memory_write_byte_32le(m.program(), 0xe000005, 0x99);
		m.exit();
		const std::string saved = battery(m);
		ASSERT_EQ(saved.size(), 0x10000u);
		EXPECT_EQ(uint8_t(saved[5]), 0x99);
	}
}

// A state saved with Flash, DMA-fed direct sound, timers and interrupts at
// work comes back whole: 100 frames after the load as after the save.
TEST(GbaState, RoundTripWithFlash)
{
	// The loop goes on after status(0), programming one Flash byte per frame, so memory, Flash and
	// sound DMA all keep changing after the save. The DMA source is set back now and then to keep
	// it from running on indefinitely.
	gba_build built(R"(
#define F(a) BREG(0xe000000 + (a))
void tick(u32 flags) { if (flags & 0x20) OUT[2]++; }
void main(void)
{
	for (u32 i = 0; i < 0x8000; i += 4)
		REG(0x2010000 + i) = (i & 64) ? 0x50505050 : 0xb0b0b0b0;
	on_irq(tick);
	BREG(0x4000084) = 0x80; BREG(0x4000080) = 0x77; BREG(0x4000081) = 0x22;
	BREG(0x4000068) = 0x80; BREG(0x4000069) = 0xf0; BREG(0x400006c) = 0x40; BREG(0x400006d) = 0x87;
	HREG(0x4000082) = 0x0b00;
	REG(0x40000bc) = 0x2010000; REG(0x40000c0) = 0x40000a0; REG(0x40000c4) = 0xb6000004;
	REG(0x4000100) = 0x0080fe00;
	REG(0x4000104) = 0x0084fff0;             /* cascade */
	REG(0x4000108) = 0x00c3ff00;             /* 64 Hz interrupt */
	IE = 0x20; IME = 1;
	for (u32 n = 0;; n++)
	{
		vblank();
		F(0x5555) = 0xaa; F(0x2aaa) = 0x55; F(0x5555) = 0xa0;
		F(n & 0xffff) = (u8)n;
		OUT[3] = n;
		if ((n & 0x1fff) == 0x1000) REG(0x40000bc) = 0x2010000;
		if (n == 2) status(0);
	}
}
)");
	ASSERT_EQ(built.error, "");
	std::vector<uint8_t> image = built.cart;
	gba_put(image, 0x1800, "FLASH1M_V103");
	sys_setup how = gba_setup(built.bios, image);
	how.record = true;
	sys_machine m("gba", how);
	ASSERT_TRUE(sys_run_to_status(m, GBA_STATUS));
	m.run_frames(5);
	// The lambda gathers everything to be compared into one byte string, and reads the machine
	// afresh at each call.
	expect_state_round_trip(m, 100, [&m]() {
		std::vector<uint8_t> all;
		append_words(all, m, 0x2000000, 0x2040000);
		append_words(all, m, 0x3000000, 0x3008000);
		const gba_state *state = gba_of(m);
		all.insert(all.end(), state->gba_flash, state->gba_flash + GBA_FLASH_SIZE);
		const uint8_t *regs = reinterpret_cast<const uint8_t *>(state);
		// Takes the raw bytes of every field declared before gba_pram. A field moved behind it
		// drops out of the comparison unless it is added separately, as the Flash array is.
		all.insert(all.end(), regs, regs + offsetof(gba_state, gba_pram));
		// Relies on the register numbers from ARM7_R0 to ARM7_R15 being consecutive.
		for (int r = ARM7_R0; r <= ARM7_R15; r++)
		{
			const uint32_t v = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r));
			all.insert(all.end(), { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) });
		}
		return all;
	});
	// Timer 2 interrupts 64 times a second: 16777216 / 1024 / 256. 100 frames last about 1.67 s,
	// which gives about 107 interrupts.
	EXPECT_GT(gba_out(m, 2), 100u) << "the timer interrupts ran";
}

} // namespace
