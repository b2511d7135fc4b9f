// The COMX 35 (comx35p, comx35n): our hand-encoded ROM (tests/support/
// comxrom.h) run on both records: EF2 before and after Q, the frame drawn
// from the page and character memory it wrote, its tone, and a sector it
// reads through the DOS card's WD1770; DMA-out pacing, the reset key, the
// BIOS options' maps, slot and RAM-card selection, the DOS card's control
// byte and ROM patch, the printer cards, the 80-column cursor, quickloads
// with their refusals, and the save state.
#include "systest.h"
#include "cdp1869frame.h"
#include "comxrom.h"

#include "drux/drivers/comx35.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/memdirect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keyed by the file name the ROM set uses, so a lookup by that name finds our contents.
typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// Byte i of the sector holds this plus i. The last of the 128 bytes is 0xd9, so the values never
// wrap and a shifted or repeated read shows up.
constexpr uint8_t SECTOR_FILL = 0x5a;

// Our BASIC ROM, an expansion-box ROM whose byte 0x800 marks the box, and
// a DOS ROM with its patch bytes at 0x0DD0.
rom_files comx_roms()
{
	// Byte 0 differs from the DOS ROM's 0x00, so a read at the start of a window tells which ROM
	// is mapped there.
	std::vector<uint8_t> expansion(0x1000, 0);
	expansion[0] = 0xe5;
	expansion[0x800] = 0x01;
	std::vector<uint8_t> dos(0x2000, 0);
	// Byte 0x0DD0 + i holds 0xd0 + i, so a patched opcode fetch shows both its source and its
	// offset.
	for (int i = 0; i < 16; i++)
		dos[0x0dd0 + i] = uint8_t(0xd0 + i);
	return { { "comx_10.u21", comxrom::image() }, { "expansion.e5", expansion }, { "d.o.s. v1.2.f4", dos } };
}

// A 70-track single-sided disk: each sector's bytes its index, sector 3 of
// track 0 a fill byte.
std::string comx_disk()
{
	// 70 tracks of 16 sectors of 128 bytes make 143,360 bytes. The refusal tests use images one
	// byte shorter and one byte longer.
	std::string disk(143360, '\0');
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = char(i / 128 + i % 7);
	disk[0x12] = 1;
	// This goes over the pattern above, in the sector the ROM reads, so the test can tell that
	// sector from its neighbours.
	for (int i = 0; i < 128; i++)
		disk[size_t(comxrom::SECTOR_READ) * 128 + size_t(i)] = char(SECTOR_FILL + i);
	return disk;
}

// An empty bios leaves the default, basic100e, which has the expansion box; basic100 runs without
// it. The disk is mounted either way. Tests that look at the sound samples ask for record.
sys_setup comx_setup(const std::string &bios = "", bool record = false)
{
	sys_setup how;
	how.roms = comx_roms();
	if (!bios.empty())
		how.options.push_back({ "bios", bios });
	how.media.push_back({ "flop1", "disk.img", comx_disk() });
	how.record = record;
	return how;
}

// Reads as a CPU data access, through whatever is mapped at that moment. Opcode fetches can
// differ, as the DOS card's patch shows.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8be(m.program(), a); }
comx35_state *state(sys_machine &m) { return comx35_get_state(m); }

/* ----- the ROM ----- */

TEST(Comx35Rom, EachLineIsWhatTheDisassemblerReads)
{
	// Address where the next line has to start. Starting from 0 and adding each length proves that
	// the listing has no gaps or overlaps.
	uint32_t next = 0;
	for (const comxrom::line &l : comxrom::program)
	{
		// Zero-filled to three bytes, since the disassembler gets a pointer without a length and a
		// line may be shorter.
		uint8_t bytes[3] = {};
		std::memcpy(bytes, l.bytes.data(), l.bytes.size());
		char text[DASM_BUFFER_SIZE];
		// The return value carries flags beside the length, so they are masked off before the
		// comparison.
		const uint32_t length = cdp1802_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_STREQ(text, l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.bytes.size()) << l.text;
		EXPECT_EQ(l.at, next) << "the lines follow each other";
		next = l.at + uint32_t(l.bytes.size());
	}
	// The code has to end before the character data, or one would overwrite the other in the
	// image.
	EXPECT_LT(next, uint32_t(comxrom::CHARACTERS_AT));
}

/* ----- our ROM on both records ----- */

struct standard
{
	// What differs between the two records: the EF2 level before Q, the clock the tone derives
	// from, and where the text area lies in the frame.
	const char *system;
	int         pal;
	uint32_t    dot_clock;
	int         first_x, first_y, text_height, width, height;
};
const standard kStandards[] = {
	{ "comx35p", 1, 5626000, 54, 44, 216, 294, 294 },
	{ "comx35n", 0, 5670000, 60, 36, 192, 294, 242 },
};

sys_picture expected_frame(comx35_state *s, const standard &t)
{
	// The frame is computed from the machine's own page and character memory, so it checks only
	// the drawing. That the ROM wrote the right bytes there has to be checked separately.
	return cdp1869_expected_frame(s->pageram, s->charram, { t.first_x, t.first_y, t.text_height, t.width, t.height });
}

TEST(Comx35System, OurRomDrawsPlaysAndReadsASector)
{
	for (const standard &t : kStandards)
	{
		SCOPED_TRACE(t.system);
		sys_machine m(t.system, comx_setup("", true));
		m.run_frames(60);
		comx35_state *s = state(m);
		// The same input line carries two signals in turn, so the ROM stores it once before
		// raising Q and once after.
		EXPECT_EQ(peek(m, comxrom::EF2_BEFORE_Q), t.pal) << "EF2 shows the standard until Q";
		EXPECT_EQ(peek(m, comxrom::EF2_AFTER_Q), 0) << "then the keyboard's RPT";
		EXPECT_EQ(s->iden, 0);
		for (int i = 0; i < 128; i++)
			ASSERT_EQ(peek(m, comxrom::SECTOR + offs_t(i)), uint8_t(SECTOR_FILL + i)) << i;
		EXPECT_EQ(s->pageram[0], 0x01);
		EXPECT_EQ(s->pageram[1], 0x82);
		EXPECT_EQ(s->charram[(1 << 4) | 1], 0x61);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_frame(s, t)), "");
		// The dot clock is halved, divided by 512 and then by the divisor plus one. For the PAL
		// record, 5,626,000 / 1,024 is about 5,494 Hz before that last division. The NTSC clock is
		// within 1% of it, so the tolerance below does not tell the two apart.
		const double want = double(t.dot_clock) / 2 / 512 / (comxrom::TONE_DIVISOR + 1);
		const double got = sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), m.samples().size() / 4);
		EXPECT_NEAR(got, want, want / 100);
	}
}

// The page, character and 80-column memories are cleared when they are
// made: the heap a machine before left holds its bytes.
TEST(Comx35System, VideoMemoriesStartCleared)
{
	auto memories = [](comx35_state *s) {
		return std::vector<std::pair<uint8_t *, size_t>>{ { s->pageram, 0x400 }, { s->charram, 0x800 },
			                                              { s->videoram, 0x800 } };
	};
	{
		// The inner scope destroys this machine before the next one is made, so the allocator can
		// hand the dirtied blocks out again.
		sys_machine m("comx35p", comx_setup());
		for (const auto &mem : memories(state(m)))
			std::memset(mem.first, 0x5a, mem.second);
	}
	sys_machine m("comx35p", comx_setup());
	for (const auto &mem : memories(state(m)))
		EXPECT_TRUE(std::all_of(mem.first, mem.first + mem.second, [](uint8_t b) { return b == 0; })) << mem.second;
}

// A mounted tape waits for play: stopped, the motor enabled, not moving.
TEST(Comx35System, TapeStartsStoppedWithTheMotorEnabled)
{
	sys_expect_tape_waits_for_play("comx35p", comx_setup());
}

// The keyboard: a key held reaches EF3 and the ROM reads its code.
TEST(Comx35System, KeyReachesTheRomThroughTheEncoder)
{
	sys_machine m("comx35p", comx_setup());
	// Gives the ROM time to start up and reach its keyboard code before the key goes down.
	m.run_frames(20);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	m.press(ITEM_ID_A, false);
	m.run_frames(2);
	// The A key without shift gives the lower-case code.
	EXPECT_EQ(peek(m, comxrom::KEY), 'a');
}

/* ----- DMA-out pacing ----- */

const cdp1802_config *real_config = nullptr;
// Filled by the spy with one entry per machine cycle: 1 is an execute cycle and 2 a DMA cycle.
std::vector<int> state_codes;
// Records the code and then passes the call on, so the driver's own handler goes on pacing the DMA
// as usual.
void spy_sc_w(running_device *device, int code, int sc0, int sc1)
{
	state_codes.push_back(code);
	real_config->sc_write(device, code, sc0, sc1);
}

TEST(Comx35System, DmaOutEverySecondExecuteCycleNeverTwiceInARow)
{
	sys_machine m("comx35p", comx_setup());
	cdp1802_cpustate *cpu = static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu()));
	// Static, because the CPU keeps a pointer to it. It is a copy of the real configuration with
	// only sc_write replaced, so everything else behaves as before.
	static cdp1802_config spy;
	real_config = cpu->config;
	spy = *real_config;
	spy.sc_write = spy_sc_w;
	cpu->config = &spy;
	state_codes.clear();
	m.run_frames(3);   // the reset's 27 ms: no DMA while iden is set
	// Marks where the checked part begins; all cycles before it must be free of DMA.
	const size_t before_q = state_codes.size();
	EXPECT_EQ(std::count(state_codes.begin(), state_codes.end(), 2), 0);
	m.run_frames(2);
	// The real configuration goes back before the cycles are examined, so a failed assertion
	// cannot leave the spy installed.
	cpu->config = real_config;
	ASSERT_GT(state_codes.size(), before_q + 1000);
	int executes = 0, dma = 0;
	for (size_t i = before_q; i < state_codes.size(); i++)
	{
		const int code = state_codes[i];
		if (code == 2)
		{
			EXPECT_EQ(state_codes[i - 1], 1) << "after an execute cycle, at " << i;
			// The first DMA is left out of the count check, because the execute cycles before it
			// may have begun ahead of the window.
			if (dma++ > 0)
			{
				// Typically DMA, fetch, execute, fetch, execute, DMA: two executes in between.
				// Back-to-back DMA would give 0 here and also fail the check on the previous
				// cycle.
				EXPECT_EQ(executes, 2) << "at " << i;
			}
			executes = 0;
		}
		else if (code == 1)
			executes++;
	}
	// Without this, a run with no DMA at all would pass the loop above.
	EXPECT_GT(dma, 100);
}

/* ----- reset ----- */

TEST(Comx35System, RtResetsOnlyWithSpace)
{
	sys_machine m("comx35p", comx_setup());
	m.run_frames(10);
	comx35_state *s = state(m);
	// The ROM must have cleared iden first, or the return to 1 on reset would prove nothing.
	ASSERT_EQ(s->iden, 0);
	m.press(ITEM_ID_F10);
	m.run_frames(1);
	EXPECT_EQ(s->cdp1802_mode, CDP1802_MODE_RUN);
	EXPECT_EQ(s->iden, 0) << "RT alone";
	m.press(ITEM_ID_F10, false);
	// Space goes down a frame ahead of F10, so it is already held when RT is seen.
	m.press(ITEM_ID_SPACE);
	m.run_frames(1);
	m.press(ITEM_ID_F10);
	m.run_frames(1);
	EXPECT_EQ(s->cdp1802_mode, CDP1802_MODE_RESET);
	EXPECT_EQ(s->iden, 1);
	m.release_all();
	// 30 ms is just longer than the 27 ms reset, so the CPU should be running again once the keys
	// are up.
	m.run_for(attotime_make(0, 30 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->cdp1802_mode, CDP1802_MODE_RUN);
}

/* ----- BIOS options and the expansion slot ----- */

TEST(Comx35Slot, BiosOptionsMapTheExpansionBoxRom)
{
	{
		sys_machine m("comx35p", comx_setup("basic100"));
		// With no box, the range at 0xE000 is open and reads 0xff at both ends.
		EXPECT_EQ(peek(m, 0xe000), 0xff);
		EXPECT_EQ(peek(m, 0xefff), 0xff);
		EXPECT_EQ(peek(m, 0x1000), comxrom::image()[0x1000]);
		EXPECT_FALSE(state(m)->expansion_box);
	}
	sys_machine m("comx35p", comx_setup());   // basic100e
	EXPECT_TRUE(state(m)->expansion_box);
	// 0xE000 and 0x1000 both show the box ROM's byte 0, and from 0x1800 the BASIC ROM is visible
	// again.
	EXPECT_EQ(peek(m, 0xe000), 0xe5);
	EXPECT_EQ(peek(m, 0x1000), 0xe5) << "0x1000-0x17FF reads the box ROM's first 2 KB";
	EXPECT_EQ(peek(m, 0x1800), comxrom::image()[0x1800]);
}

TEST(Comx35Slot, PortOneSelectsSlotsAndRamPages)
{
	sys_machine m("comx35p", comx_setup());
	m.run_frames(2);
	comx35_state *s = state(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	// Bits 1 to 4 stand for slots 1 to 4. 0x06 sets bits 1 and 2, and slot 1 wins.
	memory_write_byte_8be(io, 1, 0x06);
	EXPECT_EQ(s->slot, 1) << "the lowest bit of 1-4";
	EXPECT_EQ(s->bank, COMX35_CARD_DOS);
	EXPECT_EQ(peek(m, 0xc000), 0x00) << "the DOS ROM";
	memory_write_byte_8be(io, 1, 0x00);
	EXPECT_EQ(s->bank, COMX35_CARD_DOS) << "no bit: the current slot's card again";
	// slot 4 holds the RAM card: bits 5-6 its page
	uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
	// Pages are 8 KB, so page 3 starts at 0x6000 and page 1 at 0x2000. Marking the RAM directly
	// shows which page the window at 0xC000 reads.
	ram[0x6000] = 0x63;
	ram[0x2000] = 0x21;
	memory_write_byte_8be(io, 1, 0x10);
	EXPECT_EQ(s->slot, 4);
	EXPECT_EQ(s->rambank, 0);
	memory_write_byte_8be(io, 1, 0x60);   // no slot bit: the RAM card stays, page 3
	EXPECT_EQ(s->slot, 4);
	EXPECT_EQ(s->rambank, 3);
	EXPECT_EQ(peek(m, 0xc000), 0x63);
	memory_write_byte_8be(m.program(), 0xc001, 0x77);
	EXPECT_EQ(ram[0x6001], 0x77) << "the RAM card writes";
	// Slot bit and page bits can share one write: 0x30 is slot 4 with page 1.
	memory_write_byte_8be(io, 1, 0x10 | 0x20);
	EXPECT_EQ(peek(m, 0xc000), 0x21);
	// slot 3: the 80-column card's ROM, video memory and 6845
	memory_write_byte_8be(io, 1, 0x08);
	EXPECT_EQ(s->bank, COMX35_CARD_80COLUMN);
	// The card's video memory starts at 0xD000, so this write lands at index 5.
	memory_write_byte_8be(m.program(), 0xd005, 0x41);
	EXPECT_EQ(s->videoram[5], 0x41);
	EXPECT_EQ(peek(m, 0xc800), 0xff);
	EXPECT_EQ(peek(m, 0xd900), 0xff);
}

TEST(Comx35Slot, WithoutTheBoxTheExpansionSettingDecides)
{
	sys_machine m("comx35p", comx_setup("basic100"));
	m.run_frames(2);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	// The same write selects the DOS card when the box is fitted. Here the slot bit does not
	// matter, and the setting starts out as no card.
	memory_write_byte_8be(io, 1, 0x02);
	EXPECT_EQ(state(m)->bank, COMX35_CARD_NONE);
	EXPECT_EQ(peek(m, 0xc000), 0xff);
	EXPECT_EQ(peek(m, 0xdfff), 0xff);
	ASSERT_TRUE(sys_set_field(m, "EXPANSION", 0x0f, COMX35_CARD_JOYCARD));
	// A changed setting takes effect at the next write to port 1, whatever the byte.
	memory_write_byte_8be(io, 1, 0x00);
	EXPECT_EQ(state(m)->bank, COMX35_CARD_JOYCARD);
	EXPECT_EQ(peek(m, 0xc000), 0xff) << "the joystick card maps nothing";
	// Joysticks are numbered from 0, so this is the second one. The frame after it lets the input
	// be sampled before the port is read.
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(1);
	EXPECT_EQ(memory_read_byte_8be(io, 4) & 0x10, 0x10) << "JOY2 on port 4";
}

TEST(Comx35Slot, DosCardControlByteAndRomPatch)
{
	sys_machine m("comx35p", comx_setup());
	m.run_frames(20);   // the ROM has raised Q and selected slot 1
	comx35_state *s = state(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	ASSERT_EQ(s->bank, COMX35_CARD_DOS);
	// Q decides how the DOS card treats port 2, so it is forced high here to make the write a
	// control byte whatever the ROM left behind.
	s->cdp1802_q = 1;
	memory_write_byte_8be(io, 2, 0x14);
	EXPECT_EQ(s->fdc_addr, 0);
	EXPECT_EQ(s->fdc_drq_enable, 1);
	// The DRQ callback is called by hand, so the path to EF4 is tested without a disk transfer.
	comx35_fdc_drq_w(s->fdc, 0);
	EXPECT_EQ(s->cdp1802_ef4, 0) << "DRQ drives EF4";
	// Differs from 0x14 only in bit 4, the DRQ enable. EF4 goes to 1 at once, and the DRQ call
	// that follows no longer moves it.
	memory_write_byte_8be(io, 2, 0x04);
	EXPECT_EQ(s->cdp1802_ef4, 1) << "without bit 4 EF4 is 1";
	comx35_fdc_drq_w(s->fdc, 0);
	EXPECT_EQ(s->cdp1802_ef4, 1);
	EXPECT_EQ(memory_read_byte_8be(io, 4), 0xff);
	// opcodes at 0x0DD0-0x0DDF come from the DOS ROM, data from the BASIC ROM
	address_space *program = m.program();
	// This reads as an opcode fetch does. The neighbours at 0x0DCF and 0x0DE0 check that the patch
	// covers exactly 16 bytes, and the peek checks that data reads bypass it.
	EXPECT_EQ(direct_read_decrypted_byte(program, 0x0dd3), 0xd3);
	EXPECT_EQ(direct_read_decrypted_byte(program, 0x0dcf), comxrom::image()[0x0dcf]);
	EXPECT_EQ(direct_read_decrypted_byte(program, 0x0de0), comxrom::image()[0x0de0]);
	EXPECT_EQ(peek(m, 0x0dd3), comxrom::image()[0x0dd3]);
	memory_write_byte_8be(io, 1, 0x04);   // slot 2: a printer card
	// The patch goes away with the card: once another slot is selected, the fetch comes from the
	// BASIC ROM again.
	EXPECT_EQ(direct_read_decrypted_byte(program, 0x0dd3), comxrom::image()[0x0dd3]);
}

TEST(Comx35Slot, PrinterCardsByPrinterSetting)
{
	// clang-format off
	const struct { uint32_t printer; uint8_t port2; } cases[] = { { 0, 6 }, { 1, 0 }, { 2, 0 }, { 3, 6 } };
	// clang-format on
	sys_machine m("comx35p", comx_setup());
	m.run_frames(20);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	memory_write_byte_8be(io, 1, 0x04);   // slot 2: the parallel card
	ASSERT_EQ(state(m)->bank, COMX35_CARD_PRINTER);
	for (const auto &c : cases)
	{
		// The setting changes while the card stays selected, so the port has to follow it on the
		// next read without another slot write.
		ASSERT_TRUE(sys_set_field(m, "PRINTER", 0x07, c.printer));
		EXPECT_EQ(memory_read_byte_8be(io, 2), c.port2) << c.printer;
		memory_write_byte_8be(io, 2, 'x');   // no printer mounted: nothing happens
	}
}

/* ----- the 80-column card ----- */

TEST(Comx35Video, CursorOnlyOnRowsEightToFifteen)
{
	sys_machine m("comx35p", comx_setup());
	comx35_state *s = state(m);
	std::memset(s->videoram, 0, 0x800);
	uint8_t *chargen = memory_region_base(m, "chargen");
	std::memset(chargen, 0, 0x800);
	chargen[(0x41 << 3) | 2] = 0x81;
	// Column 3 is also where the cursor is placed in the call below.
	s->videoram[3] = 0x41;
	bitmap_t bitmap(640, 1, BITMAP_FORMAT_INDEXED16);
	running_device *crtc = machine_find_device(m, "mc6845");
	auto row = [&](uint8_t ra) {
		std::string pens;
		// Draws five columns of one character row with the cursor at column 3. Only x 16 to 39 is
		// collected, that is columns 2 to 4, so the blank columns on either side show that nothing
		// spills over.
		comx35_update_row(crtc, &bitmap, nullptr, 0, ra, 0, 5, 3, nullptr);
		for (int x = 16; x < 40; x++)
			pens += char('0' + *bitmap_addr16(&bitmap, 0, x));
		return pens;
	};
	EXPECT_EQ(row(2), "00000000" "70000007" "00000000");
	EXPECT_EQ(row(3), std::string(24, '0'));
	EXPECT_EQ(row(8 | 3), "00000000" "77777777" "00000000") << "the cursor in rows 8-15";
	// Row 10 has 2 in its low three bits, the line where the glyph has pixels. The bar is still
	// solid, so the cursor fills the cell and does not invert it.
	EXPECT_EQ(row(8 | 2), "00000000" "77777777" "00000000");
	EXPECT_EQ(row(15), "00000000" "77777777" "00000000");
}

/* ----- quickloads ----- */

std::string comx_header(int type) { return std::string(1, char(type)) + "COMX"; }
// Addresses in the files are stored high byte first.
std::string be16(uint16_t v) { return std::string{ char(v >> 8), char(v) }; }

TEST(Comx35Quickload, TypeOneLoadsUpToTheEndAddress)
{
	// Start, end and call address follow the header, so the data begins at offset 11. Of the 17
	// data bytes, 0x30 to 0x40, the 16 from 0x4400 to 0x440F are loaded and the last is left out.
	std::string file = comx_header(1) + be16(0x4400) + be16(0x4410) + be16(0x4405);
	for (int i = 0; i < 17; i++)
		file += char(0x30 + i);
	sys_setup how = comx_setup("basic100");
	how.media.push_back({ "quik", "prog.comx", file });
	sys_machine m("comx35p", how);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x4400), 0x30);
	EXPECT_EQ(peek(m, 0x440f), 0x3f);
	EXPECT_NE(peek(m, 0x4410), 0x40) << "the end address is not loaded";
	EXPECT_NE(m.log().find("Type CALL (@4405) to start program"), std::string::npos) << m.log();
}

TEST(Comx35Quickload, BasicAndArrayTypes)
{
	// After the five header bytes come ten bytes of BASIC variables in groups of 4, 4 and 2, so
	// the program starts at offset 15. Different letters show which group ended up where.
	std::string basic = comx_header(2) + "ABCD" + "EFGH" + "IJ" + "program";
	std::string with_data = comx_header(3) + "abcd" + "efgh" + "ij" + "data";
	for (const auto &c : { std::make_pair(basic, 0x4400), std::make_pair(with_data, 0x6700) })
	{
		sys_setup how = comx_setup("basic100");
		how.media.push_back({ "quik", "prog.comx", c.first });
		sys_machine m("comx35p", how);
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0x4281), uint8_t(c.first[5]));
		EXPECT_EQ(peek(m, 0x4295), uint8_t(c.first[12]));
		EXPECT_EQ(peek(m, 0x429a), uint8_t(c.first[14]));
		EXPECT_EQ(peek(m, offs_t(c.second)), uint8_t(c.first[15]));
		// The last byte is at offset size - 1, which is 15 past the load address's origin: for the
		// 22-byte BASIC file that gives 0x4400 + 6.
		EXPECT_EQ(peek(m, offs_t(c.second + c.first.size() - 16)), uint8_t(c.first.back()));
	}
	// type 5: the array at the address in 0x4295-0x4296
	sys_setup how = comx_setup("basic100");
	sys_machine m("comx35p", how);
	m.run_frames(1);
	// Set on a running machine, since a file mounted at start would load before the test could
	// place the address.
	memory_write_byte_8be(m.program(), 0x4295, 0x50);
	memory_write_byte_8be(m.program(), 0x4296, 0x00);
	running_device *quick = machine_find_device(m, "quickload");
	ASSERT_NE(quick, nullptr);
	const std::string array = comx_header(5) + be16(0x0020) + "12345";
	ASSERT_TRUE(m.scratch().write("array.comx", array));
	ASSERT_EQ(image_load_existing(quick, m.path("array.comx").c_str()), 0);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x5000), '1');
	EXPECT_EQ(peek(m, 0x5004), '5');
	// Seven bytes are header and length word, so the 12-byte file holds 5 array bytes and the end
	// address becomes 0x5005.
	EXPECT_EQ(peek(m, 0x4299) << 8 | peek(m, 0x429a), 0x5000 + int(array.size()) - 7);
	// The array's start plus the word from the file: 0x5000 + 0x0020.
	EXPECT_EQ(peek(m, 0x4292) << 8 | peek(m, 0x4293), 0x5020);
	// a refused load writes nothing, not even the part that fits
	const uint8_t before = peek(m, 0xbff0);
	// The block runs from 0xBFF0 to 0xC010 and RAM ends at 0xBFFF, so the first 16 bytes would
	// fit. Finding the old byte still there shows that the range is checked before anything is
	// copied.
	const std::string past = comx_header(1) + be16(0xbff0) + be16(0xc010) + be16(0) + std::string(0x20, '\x99');
	ASSERT_TRUE(m.scratch().write("past.comx", past));
	m.clear_log();
	image_load_existing(quick, m.path("past.comx").c_str());
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xbff0), before);
	EXPECT_NE(m.log().find("comx35 quickload: the program runs past the RAM"), std::string::npos) << m.log();
}

// Refused quickloads and disks: a non-zero exit and the reason in the log;
// nothing is written outside memory or read past the file (AddressSanitizer).
TEST(Comx35Quickload, BadFilesAreRefused)
{
	// Several cases sit one byte past a limit. Type 2 loads at 0x4400 and has 0x7C00 bytes up to
	// 0xC000, so 0x7C01 is refused; type 3 loads at 0x6700 and has 0x5900, so 0x5901 is refused.
	const std::string body(0x100, 'q');
	// clang-format off
	const struct { const char *what, *file; std::string bytes; const char *message; } cases[] = {
		{ "an empty file",           "empty.comx", "",                                      "The file is empty" },
		{ "a wrong signature",       "sig.comx",   "\x01" "CMOX" + body,                    "no COMX signature" },
		{ "a cut header",            "cut.comx",   comx_header(1) + "\x44",                 "the header is truncated" },
		{ "longer than the RAM",     "big.comx",   comx_header(2) + std::string(0x8001, 'b'), "the file is longer than the RAM" },
		{ "end below start",         "back.comx",  comx_header(1) + be16(0x4410) + be16(0x4400) + be16(0) + body, "the end address is below the start" },
		{ "type 1 cut short",        "short.comx", comx_header(1) + be16(0x4400) + be16(0x4410) + be16(0) + std::string(8, 'c'), "the program is shorter than its addresses" },
		{ "type 1 past the RAM",     "past.comx",  comx_header(1) + be16(0xbff0) + be16(0xc010) + be16(0) + body, "the program runs past the RAM" },
		{ "type 1 into the ROM",     "rom.comx",   comx_header(1) + be16(0x3ff0) + be16(0x4010) + be16(0) + body, "the program runs past the RAM" },
		{ "type 2 past the RAM",     "t2.comx",    comx_header(2) + std::string(10, 'v') + std::string(0x7c01, 'p'), "the program runs past the RAM" },
		{ "type 3 past the RAM",     "t3.comx",    comx_header(3) + std::string(10, 'v') + std::string(0x5901, 'p'), "the program runs past the RAM" },
		{ "type 5 past the RAM",     "t5.comx",    comx_header(5) + be16(0x10) + std::string(0x7000, 'a'), "the array runs past the RAM" },
		{ "a truncated disk",        "short.img",  std::string(143359, 'd'),                "load (short.img) failed" },
		{ "an oversized disk",       "long.img",   std::string(143361, 'd'),                "load (long.img) failed" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		const rom_files roms = comx_roms();
		// The emulator runs here as a program of its own and needs the ROM set on disk. Our ROMs
		// are written where we have them; the rest are zeros of the right length.
		for (const sys_rom_file &file : sys_rom_set(driver_find_by_name("comx35p")))
		{
			std::string bytes(file.length, '\0');
			const auto own = roms.find(file.name);
			if (own != roms.end())
				bytes.assign(own->second.begin(), own->second.end());
			ASSERT_TRUE(dir.write("comx35p/" + file.name, bytes));
		}
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		// The file extension decides whether the case is mounted as a floppy or as a quickload.
		const bool disk = std::strstr(c.file, ".img") != nullptr;
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("comx35p -rompath . -bios basic100 -log ") +
		                                                 (disk ? "-flop1 " : "-quik ") + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 1",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		// The reason may be printed or only logged, so both places are searched.
		EXPECT_NE((out + dir.read("error.log")).find(c.message), std::string::npos) << out << dir.read("error.log");
	}
}

/* ----- save state ----- */

TEST(Comx35State, RoundTripKeepsItemsAndRebuildsTheWindow)
{
	sys_machine m("comx35p", comx_setup("", true));
	m.run_frames(20);
	comx35_state *s = state(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
	// Page 2 of the RAM card starts at 0x4000, so 0x44 in the window proves both the card and the
	// page.
	ram[0x4000] = 0x44;
	memory_write_byte_8be(io, 1, 0x10 | 0x40);   // the RAM card, page 2
	ASSERT_EQ(peek(m, 0xc000), 0x44);
	// Gathers the video memories, the card selection and part of the work RAM. The byte at 0xC000
	// comes last because it depends on the mapping, which has to be rebuilt from the saved bank
	// and page.
	auto items = [&]() {
		std::vector<uint8_t> all(s->pageram, s->pageram + 0x400);
		all.insert(all.end(), s->charram, s->charram + 0x800);
		all.insert(all.end(), s->videoram, s->videoram + 0x800);
		for (int32_t v : { s->bank, s->slot, s->rambank, s->iden, s->cdp1802_q, s->fdc_drq_enable })
			all.push_back(uint8_t(v));
		all.push_back(peek(m, 0xc000));
		for (offs_t a = 0x4000; a < 0x4200; a++)
			all.push_back(peek(m, a));
		return all;
	};
	expect_state_round_trip(m, 100, items);
	// a load after another card was selected maps the saved card again
	ASSERT_TRUE(save_state(m, "card.sta"));
	// Switches the window to the DOS card, whose first byte is 0. If the load restored only the
	// variables and not the mapping, 0xC000 would still read 0 afterwards.
	memory_write_byte_8be(io, 1, 0x02);
	EXPECT_EQ(peek(m, 0xc000), 0x00);
	ASSERT_TRUE(load_state(m, "card.sta"));
	EXPECT_EQ(s->bank, COMX35_CARD_RAM);
	EXPECT_EQ(peek(m, 0xc000), 0x44);
}

TEST(Comx35Records, ListXmlNamesBiosOptionsAndParent)
{
	const std::string xml = sys_listxml("comx35n");
	EXPECT_NE(xml.find("cloneof=\"comx35p\""), std::string::npos);
	for (const char *bios : { "basic100", "basic100e", "fmbasic31", "basic101" })
		EXPECT_NE(xml.find(std::string("name=\"") + bios + "\""), std::string::npos) << bios;
	EXPECT_NE(xml.find("comx_11.u21"), std::string::npos);
	EXPECT_NE(xml.find("c.cl4"), std::string::npos);
}

} // anonymous namespace
