// The Grundy NewBrain and its expansion interface, booted from the stand-in
// ROMs of newbrainrom.h: power-up banking, the Z80 ports and the command
// link, the COP420's ports and our COP program reading a tape, the picture,
// and the expansion's paging and floppy ports.
#include "newbrainrom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/newbrain.h"
#include "emu/cpu/cop400/cop400.h"
#include "emu/cpu/cop400/cop400dasm.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace newbrainrom;

// Builds NewBrain machines from ROM images made in memory and checks their memory, ports, driver
// state, log text and frames against values worked out here. newbrain_setup supplies the images,
// sys_machine boots them, and the small helpers reach in from outside: peek through the main CPU's
// program space, io through the port space of the CPU with the given tag. Such accesses take no
// emulated time, so whatever depends on the clock needs run_ms or run_frames first. Tests that
// want the normal memory map run 6 ms before anything else, which takes them past the power-up
// phase.
std::vector<uint8_t> z80_rom()
{
	return sys_assemble(ASM_Z80, z80_source, 0xa000);
}

// cd20tci.rom: a marker at E000
std::vector<uint8_t> top_rom()
{
	std::vector<uint8_t> rom(0x4000, 0);
	// The image is 0x4000 bytes long and starts at C000, so offset 0x2000 is what the CPU sees at
	// E000.
	rom[0x2000] = 0x5a;
	return rom;
}

sys_setup newbrain_setup(std::vector<uint8_t> cop = cop_program())
{
	sys_setup how;
	how.roms = { { "aben20.rom", z80_rom() }, { "cd20tci.rom", top_rom() }, { "cop420.419", cop },
	             { "char eprom iss 1.ic453", charset() } };
	return how;
}

newbrain_state *state(sys_machine &m)
{
	return newbrain_get_state(m);
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

address_space *io(sys_machine &m, const char *cpu = "409")
{
	return device_get_space(machine_find_device(m, cpu), ADDRESS_SPACE_IO);
}

void run_ms(sys_machine &m, int ms)
{
	// The whole time goes into the fraction of a second, so ms has to stay below 1000; 400 is the
	// longest used here.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms));
}

// The picture for tvctl c, walked from the text at 4000.
sys_picture expected_picture(sys_machine &m, uint8_t c)
{
	std::vector<uint8_t> chars = charset();
	// Zero padding to 0x1000 keeps each index masked with 0xfff inside the vector.
	chars.resize(0x1000, 0);
	const int columns = (c & 0x40) ? 80 : 40, width = 640 / columns;
	// Each text line is followed by bytes that are not shown. For c = 0x40 the stride is 80 + 4 =
	// 84, for c = 0x0f it is 40 + 24 = 64.
	const int lines = (c & 0x08) ? 8 : 10, stride = columns + ((c & 0x04) ? 24 : 4);
	return sys_computed_picture(640, 250, [&](int x, int y) {
		// For c = 0x40, the pixel x = 17, y = 25 lies in text row 2, column 2, so its code is read
		// from kText + 2 * 84 + 2.
		const uint8_t f = peek(m, offs_t(kText + (y / lines) * stride + x / width));
		const bool graphic = (f & 0x80) && (c & 0x02);
		uint8_t glyph = chars[((((f & 0x7f) | ((y % lines) << 8)) & 0xfff) + (graphic ? 0x80 : 0)) & 0xfff];
		// Bit 7 of a code has two meanings: it picks an upper glyph when c bit 1 is set and
		// inverts the glyph otherwise.
		if ((f & 0x80) && !graphic)
			glyph = uint8_t(~glyph);
		// In the 10-line modes, codes with bit 5 or 6 set lose their rightmost dot. This comes
		// after the inversion, so the dot is dark in inverted characters too, until c bit 0 flips
		// the whole picture.
		if ((f & 0x60) && !(c & 0x08))
			glyph &= 0xfe;
		// Bit 7 is the leftmost dot. At 40 columns a dot is two pixels wide, so x % width = 5
		// gives 5 / 2 = 2 and picks bit 5.
		const int bit = ((glyph >> (7 - (x % width) / (width / 8))) & 1) ^ (c & 1);
		return bit ? 0xffffffu : 0u;
	});
}

TEST(NewBrain, RecordsAndRomSets)
{
	struct row
	{
		const char *name, *parent, *description;
		size_t files;
	};
	const row rows[] = {
		{ "newbrain", "0", "NewBrain AD", 16 },
		{ "newbraie", "newbrain", "NewBrain AD with Expansion Interface", 23 },
		{ "newbraia", "newbrain", "NewBrain A", 16 },
		{ "newbraim", "newbrain", "NewBrain MD", 4 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, "1981");
		EXPECT_STREQ(driver->manufacturer, "Grundy Business Systems Ltd.");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND)) << "no save states declared";
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		EXPECT_EQ(files.size(), r.files);
		// Gathered over the whole set, so the order of the files does not matter.
		bool cop = false, chargen = false;
		for (const sys_rom_file &f : files)
		{
			cop |= f.region == "419" && f.name == "cop420.419" && f.length == 0x400;
			chargen |= f.region == "chargen" && f.name == "char eprom iss 1.ic453" && f.length == 0xa01;
		}
		EXPECT_TRUE(cop && chargen);
	}
	const std::string xml = sys_listxml("newbrain");
	for (const char *bios : { "issue1", "issue2", "issue3", "series2", "rom20" })
		EXPECT_NE(xml.find(std::string("biosset name=\"") + bios + "\""), std::string::npos) << bios;
	EXPECT_NE(sys_listxml("newbraie").find("e417-2.rom"), std::string::npos);
}

// All of memory shows the top ROM for 5.6 ms; then banks 1-4 are RAM,
// 7-8 ROM that drops writes, and 5-6 ROM only when A001 is non-zero.
TEST(NewBrain, PowerUpAndBanking)
{
	{
		sys_machine m("newbrain", newbrain_setup());
		// Nothing has run yet, so these reads fall inside the power-up phase.
		EXPECT_EQ(peek(m, 0x0000), 0x5a) << "0000 reads E000 during power-up";
		EXPECT_EQ(peek(m, 0x8000), 0x5a);
		EXPECT_EQ(memory_read_byte_8le(io(m), 0x14) & 0x02, 0x02) << "pwrup in the status";
		run_ms(m, 6);
		EXPECT_EQ(peek(m, 0x0000), 0x00) << "RAM after 5.6 ms";
		memory_write_byte_8le(m.program(), 0x1234, 0x77);
		EXPECT_EQ(peek(m, 0x1234), 0x77);
		EXPECT_EQ(peek(m, 0xe000), 0x5a);
		memory_write_byte_8le(m.program(), 0xe000, 0x11);
		EXPECT_EQ(peek(m, 0xe000), 0x5a) << "ROM drops writes";
		EXPECT_EQ(peek(m, 0xa000), z80_rom()[0]);
		EXPECT_EQ(peek(m, 0x8000), z80_rom()[0]) << "bank 5 shows A000 without an expansion ROM";
		EXPECT_EQ(memory_read_byte_8le(io(m), 0x14) & 0x02, 0x00);
	}
	// one machine at a time
	sys_setup bare;
	// One byte is enough for E000. With no ROM supplied for A000, A001 reads zero, which is the
	// case that leaves banks 5 and 6 unmapped; unmapped reads give 0xff.
	bare.roms = { { "efmd.rom", { 0x33 } } };
	sys_machine md("newbraim", bare);
	run_ms(md, 6);
	EXPECT_EQ(peek(md, 0x8000), 0xff) << "A001 zero: bank 5 unmapped";
	EXPECT_EQ(peek(md, 0xa000), 0xff) << "bank 6 unmapped";
	EXPECT_EQ(peek(md, 0xe000), 0x33);
}

// The stand-in's run: the status port, the command link's 18-byte data
// phase and its register interrupt, five clock interrupts, and the
// 80-column picture with lines 84 bytes apart.
TEST(NewBrain, Z80RomRunsLinkInterruptsAndScreen)
{
	sys_machine m("newbrain", newbrain_setup());
	ASSERT_TRUE(sys_run_to_status(m, kStatus, 3)) << "the stand-in never finished";
	// The interrupt bits are active low: bit 7 is the COP, bit 5 the clock. In 0x81 bit 7 is set
	// (COP idle), bit 5 clear (clock pending) and bit 1 clear (power-up over).
	EXPECT_EQ(peek(m, kResults + 0), 0x81) << "COP idle, a clock interrupt pending, power-up over";
	EXPECT_EQ(peek(m, kResults + 1), 0x01) << "link byte after A0";
	EXPECT_EQ(peek(m, kResults + 2), 0x01) << "link byte after the 18th data byte";
	EXPECT_EQ(peek(m, kResults + 3), 5);
	EXPECT_NE(peek(m, kResults + 4) & 0xa0, 0xa0) << "an interrupt sees the COP or the clock low";
	const std::string log = m.log();
	EXPECT_NE(log.find("COP command a0\n"), std::string::npos);
	EXPECT_NE(log.find("COP data 01\n"), std::string::npos);
	EXPECT_EQ(log.find("COP data 00\n"), std::string::npos);
	run_ms(m, 30);
	EXPECT_NE(m.log().find("COP REGINT\n"), std::string::npos) << "the data phase enabled the register interrupt";
	memory_write_byte_8le(io(m), 0x06, 0xb8);
	// Cleared after B8 is written, so that the search below cannot find a register interrupt from
	// the earlier run.
	m.clear_log();
	run_ms(m, 30);
	EXPECT_EQ(m.log().find("COP REGINT\n"), std::string::npos) << "B8 turns it off";

	// 80 columns as the ROM left it, then 40 columns of 8 lines with the
	// upper glyphs, a 24-byte gap and the picture inverted
	for (uint8_t c : { 0x40, 0x0f })
	{
		SCOPED_TRACE(int(c));
		memory_write_byte_8le(io(m), 0x0c, c);
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, c)), "");
	}

	memory_write_byte_8le(io(m), 0x07, 0x00);
	m.run_frames(1);
	const sys_picture black = sys_computed_picture(640, 250, [](int, int) { return 0u; });
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black), "") << "video off";
}

TEST(NewBrain, InterruptAcknowledges)
{
	sys_machine m("newbrain", newbrain_setup());
	run_ms(m, 6);
	newbrain_state *s = state(m);
	// Put in the state by hand, since 0 means pending. With the A0 command below, both interrupts
	// are then active, and each acknowledge can be seen to release just its own.
	s->clkint = 0;
	memory_write_byte_8le(io(m), 0x06, 0xa0);
	EXPECT_EQ(s->copint, 0);
	memory_read_byte_8le(io(m), 0x04);
	EXPECT_EQ(s->clkint, 1) << "port 4 acknowledges the clock while the COP still interrupts";
	EXPECT_EQ(s->copint, 0);
	// 0x21 has bit 5 set, as the clock is acknowledged, and bit 7 still clear for the COP. Reading
	// the link byte from port 06 is what then releases copint.
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x14), 0x21);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x06), 0x01);
	EXPECT_EQ(s->copint, 1);
	memory_write_byte_8le(io(m), 0x49, 0x03);   // tvl through its mirror
	// The byte lands seven bits up: 0x03 << 7 is 0x0180.
	EXPECT_EQ(s->tvram, 0x0180);
	memory_read_byte_8le(io(m), 0x08);
	// Reading port 08 changes the address as well; 0x7f80 is 0xff << 7.
	EXPECT_EQ(s->tvram, 0x7f80);
}

// The COP's D, G, IN, SK and SO ports as the driver wires them.
TEST(NewBrain, CopKeyboardAndDisplayPorts)
{
	sys_machine m("newbrain", newbrain_setup());
	run_ms(m, 6);
	newbrain_state *s = state(m);
	address_space *cop = io(m, "419");
	m.press(ITEM_ID_A);   // D13 bit 0
	m.run_frames(1);
	memory_write_byte_8le(cop, COP400_PORT_D, 0x00);   // column 0, then advanced to 1
	EXPECT_EQ(s->keylatch, 1);
	for (int i = 0; i < 12; i++)
		memory_write_byte_8le(cop, COP400_PORT_D, 0x03);   // bit 2 clear: advance; tape out high
	// 1 + 12 steps. The same 0x03 advances the column at each write, so what counts is the level
	// of bit 2 at the write, not a change of it.
	EXPECT_EQ(s->keylatch, 13);
	EXPECT_EQ(s->cop_tdo, 1);
	EXPECT_EQ(s->keydata, 0x0e);
	EXPECT_EQ(memory_read_byte_8le(cop, COP400_PORT_G), 0x0a) << "A held: bit 0 low";
	EXPECT_EQ(memory_read_byte_8le(cop, COP400_PORT_IN) & 1, 1);
	memory_write_byte_8le(cop, COP400_PORT_D, 0x05);   // bit 2 held at 1: no advance
	EXPECT_EQ(s->keylatch, 13);

	// SIO sets the serial level and each write of 1 to SK shifts it once into the segments of the
	// current column, so sixteen clocks fill all 16 bits of column 13.
	memory_write_byte_8le(cop, COP400_PORT_SIO, 1);
	for (int i = 0; i < 16; i++)
		memory_write_byte_8le(cop, COP400_PORT_SK, 1);
	EXPECT_EQ(s->segment_data[13], 0xffff);
	memory_write_byte_8le(cop, COP400_PORT_SIO, 0);
	memory_write_byte_8le(cop, COP400_PORT_SK, 1);
	// New bits enter at the top and push the others down: a 0 shifted into 0xffff gives 0x7fff.
	EXPECT_EQ(s->segment_data[13], 0x7fff);
	memory_write_byte_8le(cop, COP400_PORT_D, 0x01);   // to column 0 first, then 1
	memory_write_byte_8le(cop, COP400_PORT_D, 0x00);
	EXPECT_EQ(s->keylatch, 1);
	memory_write_byte_8le(cop, COP400_PORT_SIO, 1);
	memory_write_byte_8le(cop, COP400_PORT_SK, 1);
	// Twelve steps lead from column 1 back to 13. The digit output must then show the 0x7fff left
	// there on the first pass, untouched by the bit just clocked into column 1.
	for (int i = 2; i <= 13; i++)
		memory_write_byte_8le(cop, COP400_PORT_D, 0x03);
	EXPECT_EQ(output_read_indexed_value("digit", 13), 0x7fff);

	// The motor lines are active low: with bits 1 and 3 set both motors are off, and with them
	// clear cassette1's runs. Bit 0 is the COP's interrupt line, again 0 for active.
	memory_write_byte_8le(cop, COP400_PORT_G, 0x0a);
	EXPECT_EQ(cassette_get_state(s->cassette1) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_DISABLED);
	EXPECT_EQ(cassette_get_state(s->cassette2) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_DISABLED);
	EXPECT_EQ(s->copint, 0);
	memory_write_byte_8le(cop, COP400_PORT_G, 0x01);
	EXPECT_EQ(cassette_get_state(s->cassette1) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED);
	EXPECT_EQ(s->copint, 1);
}

TEST(NewBrain, CopProgramMatchesOurDisassembler)
{
	const std::vector<uint8_t> &program = cop_program();
	std::vector<uint8_t> rom(program);
	// Two spare bytes let the disassembler look past the last instruction's opcode without leaving
	// the vector.
	rom.resize(program.size() + 2, 0);
	size_t pc = 0;
	for (const cop_line &line : cop_listing())
	{
		// A wrong length shifts all later addresses, so the test stops here instead of reporting
		// each following line.
		ASSERT_EQ(pc, line.address);
		char text[64];
		const uint32_t result = cop420_dasm(nullptr, text, uint32_t(pc), &rom[pc], &rom[pc], 0);
		EXPECT_STREQ(text, line.text) << "at " << pc;
		pc += result & DASM_LENGTH_MASK;
	}
	// Catches a listing that ends before the program does.
	EXPECT_EQ(pc, program.size());
}

// A tape of pulses our test writes: the COP program counts SI's falling
// edges. The tape input takes the level's sign; compared with +1.0, as
// before, SI would only echo the tape output and the count stay 0.
TEST(NewBrain, CopProgramReadsATape)
{
	// The count comes back in four bits, so pulses must stay below 16. A pulse is 88 samples,
	// about 2 ms at this rate.
	const int rate = 44100, pulses = 11;
	std::vector<int16_t> samples(rate / 10, 0);
	for (int p = 0; p < pulses; p++)
	{
		for (int i = 0; i < 44; i++)
			samples.push_back(12000);
		for (int i = 0; i < 44; i++)
			samples.push_back(-12000);
	}
	samples.insert(samples.end(), size_t(rate / 10), 0);
	sys_setup how = newbrain_setup();
	how.media.push_back({ "cassette1", "t.wav", sys_wav_file(samples, uint32_t(rate)) });
	sys_machine m("newbrain", how);
	newbrain_state *s = state(m);
	// The tape lasts about 222 ms, silence included, so a deck that started by itself would have
	// played it through by now.
	run_ms(m, 250);
	EXPECT_EQ(s->cop_bus, 0x00) << "no edges before the tape plays";
	// The mask limits the change to the play state and leaves the motor bits as the COP's G port
	// set them.
	cassette_change_state(s->cassette1, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	run_ms(m, 400);
	// The program counts down from 0 modulo 16. Eleven edges leave 5 in the low nibble, and 16 - 5
	// = 11; the final mask turns 16 into 0 when there were no edges. The high nibble repeats the
	// low one, so the bus shows 0x55.
	const int counted = (16 - (s->cop_bus & 0x0f)) & 15;
	EXPECT_EQ(counted, pulses);
	EXPECT_EQ(s->cop_bus >> 4, s->cop_bus & 0x0f);
}

TEST(NewBrain, SysrunReadsTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "newbrain", newbrain_setup().roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "newbrain -rompath . -status 0x7000 -limit 3"));
}

/* ----- the expansion interface ----- */

TEST(NewBrainExpansion, PagingRegistersAndChannels)
{
	sys_setup how = newbrain_setup();
	std::vector<uint8_t> eim(0x2000, 0);
	eim[0] = 0x42;
	how.roms["e417-2.rom"] = eim;
	sys_machine m("newbraie", how);
	run_ms(m, 6);
	newbrain_state *s = state(m);
	m.clear_log();
	memory_write_byte_8le(io(m), 0x01ff, 0x01);   // paging on, every register 0
	EXPECT_EQ(s->paging, 1);
	memory_write_byte_8le(io(m), 0x3402, 0xff);
	// A register keeps seven bits, so 0xff is stored as 0x7f.
	EXPECT_EQ(s->pr[0], 0x7f) << "any port xx02 lands in register 0";
	size_t logged = 0;
	const std::string log = m.log();
	for (size_t at = log.find("Invalid memory channel 3!\n"); at != std::string::npos;
	     at = log.find("Invalid memory channel 3!\n", at + 1))
		logged++;
	// A register of 0 stands for the complement 0x7f, whose channel bits 3 and 4 are both set:
	// channel 3. Each of the eight registers reports it once.
	EXPECT_EQ(logged, 8u);

	// a register holds the complement of channel << 3 | page
	s->pr[1] = uint8_t(~(0x10 | 3) & 0x7f);    // channel 2, RAM page 3
	// Register 1 serves 0000-1FFF and register 2 serves 2000-3FFF. The values stored are 0x6c,
	// from 0x13, and 0x7b, from 0x04.
	s->pr[2] = uint8_t(~(0x00 | 4) & 0x7f);    // channel 0, ROM page 4
	// The registers were set in the state and not through a port, so the memory map has to be
	// rebuilt by hand.
	newbrain_bank_update(m);
	memory_write_byte_8le(m.program(), 0x0010, 0x99);
	EXPECT_EQ(s->eim_ram[3 * 0x2000 + 0x10], 0x99);
	EXPECT_EQ(peek(m, 0x2000), 0x42) << "channel 0 page 4: e417-2 at 8000";
	memory_write_byte_8le(m.program(), 0x2000, 0x11);
	EXPECT_EQ(peek(m, 0x2000), 0x42);
}

// The floppy CPU's ROM counts in HL.
int64_t floppy_hl(sys_machine &m)
{
	return device_get_info_int(machine_find_device(m, "416"), CPUINFO_REGISTER + Z80_HL);
}

bool floppy_cpu_runs(sys_machine &m)
{
	// Moves the whole machine on by 1 ms, and needs the counting ROM loaded. HL may wrap, but in 1
	// ms a Z80 cannot go round all 65536 values and end where it began.
	const int64_t before = floppy_hl(m);
	run_ms(m, 1);
	return floppy_hl(m) != before;
}

TEST(NewBrainExpansion, StatusAndFloppyPorts)
{
	sys_setup how = newbrain_setup();
	// The jump's 0xfd is -3, counted from address 3, so it returns to the inc hl at 0 and HL
	// changes for as long as the CPU runs.
	how.roms["d417-2.rom"] = { 0x23, 0x18, 0xfd };   // inc hl; jr $-1
	sys_machine m("newbraie", how);
	run_ms(m, 6);
	EXPECT_TRUE(floppy_cpu_runs(m)) << "the floppy CPU runs from the start";
	newbrain_state *s = state(m);
	// 0x79 has bit 7 clear for the COP's interrupt, bit 5 set as no clock interrupt is pending,
	// and bit 1 clear as power-up is over.
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x14), 0x79) << "the COP's reset drives G (its interrupt) low";
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x15), 0x5c);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x16), 0x00);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x10), 0x00);
	address_space *fdc = io(m, "416");
	// 0xa1 sets bits 7, 5 and 0, but through 01FF just bit 0, paging, takes effect. Bits 7 and 5
	// are set to show that this port ignores them.
	memory_write_byte_8le(io(m), 0x01ff, 0xa1);
	EXPECT_EQ(s->fdc_att, 0) << "01FF leaves the floppy side alone";
	EXPECT_EQ(memory_read_byte_8le(fdc, 0x40) & 0xc0, 0x40) << "bit 6 paging";
	EXPECT_TRUE(floppy_cpu_runs(m)) << "01FF with bit 5 set leaves the floppy CPU running";
	// Through 02FF the same bits count: bit 7 sets fdc_att, bit 5 holds the floppy CPU in reset
	// and the clear bit 0 turns paging off.
	memory_write_byte_8le(io(m), 0x02ff, 0xa0);
	EXPECT_EQ(s->paging, 0);
	EXPECT_EQ(s->fdc_att, 1);
	EXPECT_FALSE(floppy_cpu_runs(m)) << "02FF with bit 5 set holds it in reset";
	EXPECT_EQ(memory_read_byte_8le(fdc, 0x40) & 0xc0, 0x80);
	for (int level : { 0, 1 })
	{
		// Set directly in the state. The port is read by the test itself, so it answers although
		// the floppy CPU is still held in reset.
		s->fdc_int = level;
		EXPECT_EQ(memory_read_byte_8le(fdc, 0x40) & 0x20, level << 5) << "bit 5 the FDC interrupt";
	}
	memory_write_byte_8le(io(m), 0x02ff, 0x00);
	EXPECT_TRUE(floppy_cpu_runs(m)) << "and bit 5 clear lets it go";
}

} // namespace
