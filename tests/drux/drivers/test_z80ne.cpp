// The Z80NE family: records and ROM sets, the boot overlay, the keypad scan
// and display, the single-step NMI, the LX.385 cassette interface (motors,
// clocks, tones decoded, a byte through a recorded tape), the LX.388
// keyboard, field sync and video bytes, and the LX.390 boot release and
// drive control. No Z80NE EPROM is free: the machines boot EPROMs of ours
// (tests/support/z80nerom.h), assembled here with pasmo.
#include "systest.h"
#include "z80nerom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/z80ne.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/machine/ay31015.h"
#include "emu/machine/kr2376.h"
#include "emu/memdirect.h"
#include "emu/timer.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// Assembles our monitor with its origin at 8000h. A failed assembly gives an empty byte vector
// rather than an exception, and setup() checks for that.
rom_files monitor_roms(z80nerom::rom_mode mode, uint8_t byte = 0)
{
	return { { "ep382.ic5", sys_assemble(ASM_Z80, z80nerom::monitor_source(mode, byte), 0x8000) } };
}

// Shared starting point of most machines here; the mode and byte become part of the assembled
// EPROM, so another byte needs another machine. A program that did not assemble is reported with
// EXPECT, since ASSERT cannot be used in a function returning a value, and the caller carries on
// after the failure.
sys_setup setup(z80nerom::rom_mode mode = z80nerom::MODE_IDLE, uint8_t byte = 0)
{
	sys_setup how;
	how.roms = monitor_roms(mode, byte);
	EXPECT_FALSE(how.roms.begin()->second.empty()) << "our Z80 program did not assemble";
	return how;
}

// Keep n below 1000: the attoseconds part of an attotime must stay under one second. Dividing
// before multiplying keeps the product inside 64 bits; 10^18 times 10 would already overflow.
attotime msec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); }

// Polls in steps of 10 ms of emulated time, so 2 seconds allow 200 polls. Both bytes must match:
// the DEh beside the status keeps a lone zero from passing as a finished program.
bool run_to_status(sys_machine &m, double seconds)
{
	for (int i = 0; i < int(seconds * 100); i++)
	{
		if (sys_peek(m, z80nerom::kStatus) == 0 && sys_peek(m, z80nerom::kStatus + 1) == 0xde)
			return true;
		m.run_for(msec(10));
	}
	return false;
}

running_device *uart(sys_machine &m) { return machine_find_device(m, "ay_3_1015"); }

/* ----- records ----- */

bool has_device(const char *system, const char *tag)
{
	// Only the configuration is built, no machine is started. It belongs to this function and is
	// freed after the list walk, because the tags compared there live inside it.
	machine_config *config = machine_config_build(driver_find_by_name(system)->machine_config);
	bool found = false;
	for (const device_config *d = config->devicelist.head; d != nullptr; d = d->next)
		found = found || std::string(dynstr_text(&d->tag)) == tag;
	global_pool_free_object(config);
	return found;
}

// The two flags say which boards a model carries: lx388 stands for both the keyboard encoder and
// the video chip, lx390 for the disk controller. Each flag is compared for equality, so a device
// that appears on the wrong model fails as well as one that is absent.
TEST(Z80neRecords, FourModelsWithTheirSets)
{
	// clang-format off
	const struct { const char *name, *parent; std::vector<std::string> words; bool lx388, lx390; } cases[] = {
		{ "z80ne",   "0",     { ">Z80NE<", "ep382.ic5", "default=\"1\">32768<" }, false, false },
		{ "z80net",  "z80ne", { ">Z80NE + LX.388<", "ep382.ic5", "default=\"1\">32768<", ">1024<" }, true, false },
		{ "z80netb", "z80ne", { ">Z80NE + LX.388 + Basic 16k<", "548-1.ic1", "548-8.ic8", ">1024<" }, true, false },
		{ "z80netf", "z80ne", { ">Z80NE + LX.388 + LX.390<", "ep382.ic5", "548-5.ic5", "ep390.ic6", "ep1390.ic6",
		                        "ep2390.ic6", "default=\"1\">57344<", "EP390  Boot Loader for 5.5k floppy BASIC",
		                        "tag=\"floppy3\"" }, true, true },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The table is const, so each row's words are copied before those common to the four
		// models are added.
		std::vector<std::string> words = c.words;
		words.insert(words.end(), { ">1980<", ">Nuova Elettronica<", "A-D: 1200 bps", "Parity Check Disabled",
		                            "tag=\"cassetteb\"" });
		sys_expect_record(c.name, c.parent, GAME_NO_SOUND, words);
		EXPECT_TRUE(has_device(c.name, "ay_3_1015")) << c.name;
		EXPECT_EQ(has_device(c.name, "lx388_kr2376"), c.lx388) << c.name;
		EXPECT_EQ(has_device(c.name, "mc6847"), c.lx388) << c.name;
		EXPECT_EQ(has_device(c.name, "wd1771"), c.lx390) << c.name;
	}
	EXPECT_EQ(sys_listxml("z80netf").find(">1024<"), std::string::npos) << "no 1K option on the floppy model";
}

/* ----- boot overlay, keypad, display, NMI ----- */

TEST(Z80neOverlay, MonitorAtZeroUntilTwoRegionChanges)
{
	// The checks up to the first run_for see the machine before its CPU has executed anything,
	// which is the only time the EPROM can be seen at both addresses.
	sys_machine m("z80ne", setup());
	EXPECT_EQ(sys_peek(m, 0x0000), 0xc3) << "EP382 after reset";
	EXPECT_EQ(sys_peek(m, 0x8000), 0xc3);

	// the debugger's fetches do not count
	address_space *space = m.program();
	// Four region changes would be enough to run the counter down from 2, so finding it still at 2
	// proves they were not counted. The flag must return to 0 before the CPU runs, or its own
	// fetches would be passed over too.
	space->debugger_access = 1;
	for (offs_t a : { 0x0000u, 0x8000u, 0x0000u, 0x4000u })
		memory_set_direct_region(space, &a);
	space->debugger_access = 0;
	EXPECT_EQ(z80ne_state.reset_delay_counter, 2u);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xc3);

	// Now the CPU's own fetches move the program from 0000 to 8000h and use up the counter.
	m.run_for(msec(1));
	EXPECT_EQ(z80ne_state.reset_delay_counter, 0u);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x00) << "RAM once the monitor runs at 8000h";
	EXPECT_EQ(sys_peek(m, 0x8000), 0xc3) << "EP382 at 8000h throughout";
	sys_poke(m, 0x8000, 0x55);
	EXPECT_EQ(sys_peek(m, 0x8000), 0xc3) << "writes there are ignored";
	EXPECT_EQ(sys_peek(m, z80nerom::kStatus), 0x80) << "our monitor ran";
}

TEST(Z80neKeypad, ScanPositionsAndSampling)
{
	sys_machine m("z80ne", setup());
	EXPECT_EQ(sys_in(m, 0xf5), sys_in(m, 0xff));
	// Read before any time has passed, so that the scan still stands at its starting position.
	const uint8_t first = sys_in(m, 0xf0);
	EXPECT_EQ(first, 0xf0 | 15) << "all released, no Control, position 15";
	m.run_for(msec(1));
	EXPECT_EQ(sys_in(m, 0xf0), 0xf0 | 14) << "one millisecond later: the next position down";
	EXPECT_EQ(sys_in(m, 0xf5), sys_in(m, 0xff));

	// At one position per millisecond, 16 positions take 16 ms, so 20 ms covers a whole scan. The
	// reads above gave F0h plus the position, while sampled entries hold 80h plus the position; an
	// entry the scan never stored would therefore fail.
	m.run_for(msec(20));
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(z80ne_state.lx383_key[i], 0x80 | i) << "sampled, idle: " << i;
	EXPECT_EQ(sys_in(m, 0xf7), 0x80 | z80ne_state.lx383_scan_counter);

	m.press(ITEM_ID_5);
	m.press(ITEM_ID_LCONTROL);
	// Long enough for two full scans with the keys held.
	m.run_for(msec(40));
	// Bit 7 is 0 for the pressed key only, while Control sets bit 4 in all 16 entries: entry 5
	// reads 15h and entry 6 reads 96h.
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(z80ne_state.lx383_key[i], (i == 5 ? 0x00 : 0x80) | 0x10 | i) << "5 and Control held: " << i;
}

TEST(Z80neDisplay, DigitsAreTheComplement)
{
	sys_machine m("z80ne", setup());
	const struct { uint8_t data; int32_t digit; } cases[] = { { 0x00, 0xff }, { 0xff, 0x00 }, { 0x3f, 0xc0 } };
	for (const auto &c : cases)
	{
		sys_out(m, 0xf3, c.data);
		EXPECT_EQ(sys_outputs()["digit3"], c.digit) << int(c.data);
	}
}

TEST(Z80neNmi, OneNmiAfterTheNextRegionChange)
{
	sys_machine m("z80ne", setup(z80nerom::MODE_NMI));
	m.run_for(msec(20));
	// Exactly one after 20 ms: an NMI raised at every region change would count higher.
	EXPECT_EQ(sys_peek(m, z80nerom::kNmiCount), 1);
	EXPECT_EQ(uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC)), 0x4100u);
}

/* ----- LX.385 ----- */

// What port EF's status byte gives of EOC, DAV and TBMT.
int eoc(sys_machine &m) { return (sys_in(m, 0xef) >> 5) & 1; }

TEST(Z80neCassette, FirstResetMotorsOnTransmitterStopped)
{
	sys_machine m("z80ne", setup());
	// No port has been written yet, so the motors run from the reset alone. This agrees with the
	// control byte of 0 below, as a 1 in bit 3 or 4 is what stops a motor.
	for (const char *deck : { "cassettea", "cassetteb" })
		EXPECT_EQ(cassette_get_state(machine_find_device(m, deck)) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED) << deck;
	EXPECT_TRUE(timer_is_enabled(z80ne_state.cassette_timer)) << "the sampler runs";
	EXPECT_EQ(z80ne_state.lx385_ctrl, 0);

	// a byte waits while the transmitter clock is stopped
	sys_out(m, 0xee, 0x55);
	// Longer than a whole frame at 300 bit/s, so a running transmitter would have sent the byte by
	// now.
	m.run_for(msec(50));
	EXPECT_EQ(sys_in(m, 0xef) & 0x28, 0x20) << "EOC 1, TBMT 0";
	EXPECT_EQ(sys_in(m, 0xef) & 0xc0, 0xc0);
	// The port has just reported EOC as 1, yet pin 24 read directly gives 0: the status outputs
	// are enabled only during the port read.
	EXPECT_EQ(ay31015_get_output_pin(uart(m), 24), 0) << "SWE is 1 again after the status read";

	// 4,800 Hz: a 12-bit frame lasts 40 ms at 300 bit/s (a write of 04h
	// also resets the UART, which drops the waiting byte)
	sys_out(m, 0xef, 0x04);
	EXPECT_EQ(eoc(m), 1);
	sys_out(m, 0xee, 0x55);
	EXPECT_EQ(eoc(m), 0);
	// The two checks at 38 and 42 ms bracket the 40 ms frame. The UART divides its clock by 16,
	// and 4,800 / 16 = 300 bit/s.
	m.run_for(msec(38));
	EXPECT_EQ(eoc(m), 0);
	m.run_for(msec(4));
	EXPECT_EQ(eoc(m), 1);
}

TEST(Z80neCassette, ParityJumperChangesTheFrame)
{
	// with the parity check disabled the frame has 11 bits: 36.7 ms
	sys_machine m("z80ne", setup());
	ASSERT_TRUE(sys_set_field(m, "LX.385", 0x08, 0x08));
	m.harness().reset();
	sys_out(m, 0xef, 0x04);
	sys_out(m, 0xee, 0x00);
	m.run_for(msec(36));
	EXPECT_EQ(eoc(m), 0);
	// 38 ms in total: an 11-bit frame is over, while the 12-bit frame of the test above would
	// still be going out.
	m.run_for(msec(2));
	EXPECT_EQ(eoc(m), 1);
}

TEST(Z80neCassette, MotorBitsAndTheSampler)
{
	sys_machine m("z80ne", setup());
	running_device *a = machine_find_device(m, "cassettea");
	running_device *b = machine_find_device(m, "cassetteb");
	// Bit 3 stops recorder A and bit 4 recorder B; the sampler must go on as long as one of them
	// turns.
	sys_out(m, 0xef, 0x08);
	EXPECT_EQ(cassette_get_state(a) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_DISABLED);
	EXPECT_EQ(cassette_get_state(b) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED);
	m.run_for(msec(5));
	EXPECT_TRUE(timer_is_enabled(z80ne_state.cassette_timer));

	// recorder B takes the tones while bit 3 is 1
	cassette_change_state(b, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	int changes = 0;
	double level = cassette_input(b);
	for (int i = 0; i < 100; i++)
	{
		// One sampler tick, 1/38,400 s. 100 ticks at a change every 8 give about 12 changes, so
		// the limit of 10 leaves room for the phase at the start.
		m.run_for(attotime_make(0, 26041666666666LL));
		changes += cassette_input(b) != level;
		level = cassette_input(b);
	}
	EXPECT_GE(changes, 10) << "2,400 Hz: a change every 8 ticks";

	sys_out(m, 0xef, 0x18);
	EXPECT_EQ(cassette_get_state(b) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_DISABLED);
	// With both motors off, 5 ms would still hold 192 ticks if the sampler ran on. The count may
	// rise by one only, because the sampler stops itself in the tick that finds no motor on.
	const int32_t ticks = z80ne_state.lx385_edge_ticks;
	m.run_for(msec(5));
	EXPECT_EQ(z80ne_state.lx385_edge_ticks, ticks + 1) << "one last tick";
	EXPECT_FALSE(timer_is_enabled(z80ne_state.cassette_timer));
}

// A square wave of the given period in sampler ticks, two samples a tick.
std::string square_tape(int ticks, double seconds)
{
	std::vector<int16_t> samples;
	// The level flips every `ticks` samples, which is half a period because two samples make a
	// tick. For 16 this gives 76,800 / 32 = 2,400 Hz.
	for (int j = 0; j < int(seconds * 76800); j++)
		samples.push_back(int16_t((j / ticks) % 2 ? 20000 : -20000));
	return sys_wav_file(samples, 76800);
}

TEST(Z80neCassette, TonesDecodeToBits)
{
	// 2,400 Hz holds SI at 1 (no character); 1,200 Hz at 0: a character of
	// zeros with a framing error; edges 64 ticks apart decode as 1
	const struct { int period; bool zeros; } cases[] = { { 16, false }, { 32, true }, { 64, false } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.period);
		sys_setup how = setup();
		how.media = { { "cass1", "tone.wav", square_tape(c.period, 0.3) } };
		sys_machine m("z80ne", how);
		cassette_change_state(machine_find_device(m, "cassettea"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		// Time for several 40 ms characters, and still short of the end of the 300 ms tape.
		m.run_for(msec(200));
		const uint8_t status = sys_in(m, 0xef);
		EXPECT_EQ((status >> 4) & 1, c.zeros ? 1 : 0) << "data available";
		if (c.zeros)
		{
			// The line stays at 0 where the stop bit should be, which sets status bit 1.
			EXPECT_EQ(status & 0x02, 0x02) << "framing error";
			EXPECT_EQ(sys_in(m, 0xee), 0x00);
			sys_out(m, 0xef, 0x01);
			EXPECT_EQ(sys_in(m, 0xef) & 0x10, 0) << "RDAV pulsed";
		}
	}
}

TEST(Z80neCassette, ByteThroughARecordedTape)
{
	for (uint8_t byte : { uint8_t(0xa5), uint8_t(0x3c) })
	{
		SCOPED_TRACE(int(byte));
		// The first machine sends the byte and records it; a second one, built afresh below, gets
		// nothing from it but the tape.
		const std::string tape = sys_recorded_tape("z80ne", setup(z80nerom::MODE_SEND, byte), "cass1", "cassettea",
		                                            [](sys_machine &m) { return run_to_status(m, 2); });
		// A WAV header alone is far smaller than this, so the size shows that sound was recorded.
		ASSERT_GT(tape.size(), 1000u) << "the sending monitor never finished";
		sys_setup how = setup(z80nerom::MODE_RECEIVE);
		how.media = { { "cass1", "sent.wav", tape } };
		sys_machine m("z80ne", how);
		cassette_change_state(machine_find_device(m, "cassettea"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		ASSERT_TRUE(run_to_status(m, 2)) << "the receiving monitor never got a byte";
		EXPECT_EQ(sys_peek(m, z80nerom::kResult), byte);
		// The mask takes the error bits 0 to 2 together with bit 4, data available.
		EXPECT_EQ(sys_peek(m, z80nerom::kStatusAfter) & 0x17, 0x00) << "no error, data available cleared";
	}
}

/* ----- LX.388 ----- */

TEST(Z80neLx388, KeyboardCodesAndStrobe)
{
	sys_machine m("z80net", setup());
	m.run_for(msec(20));
	EXPECT_EQ(sys_in(m, 0xea) & 0x80, 0) << "no key";
	const struct { input_item_id key; bool shift; uint8_t code; } cases[] = {
		{ ITEM_ID_A, false, 'a' }, { ITEM_ID_A, true, 'A' }, { ITEM_ID_2, true, '"' }, { ITEM_ID_ENTER, false, 0x0d },
	};
	// Enter must stay the last row: the pin checks after the loop work on the code it leaves
	// latched.
	for (const auto &c : cases)
	{
		m.press(ITEM_ID_LSHIFT, c.shift);
		m.press(c.key);
		m.run_for(msec(40));
		EXPECT_EQ(sys_in(m, 0xea), 0x80 | c.code) << int(c.code);
		m.release_all();
		m.run_for(msec(40));
		EXPECT_EQ(sys_in(m, 0xea), c.code) << "released: the code stays, the strobe drops";
	}

	// pin 20 inverts the data and the strobe, pin 6 the parity; the reset
	// sets both back to 0
	running_device *kr = machine_find_device(m, "lx388_kr2376");
	const int parity = kr2376_get_output_pin(kr, 7);
	EXPECT_EQ(parity, 1) << "0x0D has three ones";
	kr2376_set_input_pin(kr, 20, 1);
	kr2376_set_input_pin(kr, 6, 1);
	// The complement of 0Dh in seven bits is 72h, and the read gives F2h: bit 7 is 1 with no key
	// down because the strobe is inverted too.
	EXPECT_EQ(sys_in(m, 0xea), 0x80 | (~0x0d & 0x7f));
	EXPECT_EQ(kr2376_get_output_pin(kr, 7), 0);
	m.harness().reset();
	EXPECT_EQ(kr2376_get_output_pin(kr, 16), 0);
	// A code of 0 has parity 0. Were pin 6 still at 1, this would read 1.
	EXPECT_EQ(kr2376_get_output_pin(kr, 7), 0) << "the reset clears the code and PII";
}

TEST(Z80neLx388, FieldSyncReadsBitSevenOnly)
{
	sys_machine m("z80net", setup());
	std::map<int, int> seen;
	// 400 reads 0.1 ms apart span 40 ms, two fields at 50 Hz, so both levels are met.
	for (int i = 0; i < 400; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
		seen[sys_in(m, 0xeb)]++;
	}
	// The size must be checked first, since operator[] adds a missing key to the map. Two distinct
	// values, 80h and 00h, mean that the other seven bits stay 0.
	EXPECT_EQ(seen.size(), 2u);
	EXPECT_GT(seen[0x80], 0);
	EXPECT_GT(seen[0x00], 0);
}

TEST(Z80neLx388, VideoBytesPickTheirMode)
{
	// text, inverse text (bits 7 and 6) and six-block graphics (bit 7 alone)
	const struct { uint8_t byte; uint32_t centre; } cases[] = {
		{ 0x20, 0x002000 }, { 0xe0, 0x00ff00 }, { 0xbf, 0x0000ff },
	};
	// Each byte fills its cell with a single colour, so it does not matter where in a cell the
	// centre pixel falls: 20h is a space, E0h the same space inverted, and BFh has all six blocks
	// lit.
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.byte));
		// The byte is assembled into the EPROM, hence a new machine for each case.
		sys_machine m("z80net", setup(z80nerom::MODE_VIDEO, c.byte));
		ASSERT_TRUE(run_to_status(m, 1));
		// Lets whole frames be drawn after the program has finished, before the picture is taken.
		m.run_frames(3);
		const sys_picture frame = sys_frame(m);
		ASSERT_GT(frame.width, 0);
		EXPECT_EQ(frame.at(frame.width / 2, frame.height / 2) & 0xffffff, c.centre);
		EXPECT_EQ(frame.at(2, 2) & 0xffffff, 0x002000u) << "the border";
	}
}

/* ----- LX.390 ----- */

TEST(Z80neLx390, BootLoaderReleasesTheOverlayFromF000Only)
{
	sys_setup how;
	how.roms = { { "ep390.ic6", sys_assemble(ASM_Z80, z80nerom::boot_loader_source(), 0xf000) } };
	sys_machine m("z80netf", how);
	// The jumper is changed on a machine that has already started, so the reset makes it boot
	// again with the new setting.
	ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x07, 0x03));
	m.harness().reset();
	ASSERT_TRUE(run_to_status(m, 1));
	// DBh is also the byte at F000h, checked below, so the EPROM still answered at 0000 for this
	// first read.
	EXPECT_EQ(sys_peek(m, 0x4011), 0xdb) << "the read from 0000 left the EPROM there";
	EXPECT_EQ(sys_peek(m, 0x4013), 0x00) << "the read from F000 put RAM there";
	EXPECT_EQ(sys_peek(m, 0x4012), 0xff);
	EXPECT_EQ(sys_peek(m, 0x4014), 0xff);
	EXPECT_EQ(sys_peek(m, 0xf000), 0xdb) << "EP390 at F000";
}

TEST(Z80neLx390, DriveControlAndLamps)
{
	sys_machine m("z80netf", setup());
	// The low bits select the drive and bit 5 the side: 21h is drive 0, side 1.
	sys_out(m, 0xd6, 0x21);
	EXPECT_EQ(z80ne_state.lx390_drive_select, 0x01);
	EXPECT_EQ(z80ne_state.lx390_side, 1);
	sys_out(m, 0xd0, 0xd0);   // force interrupt: the lamp of drive 0
	EXPECT_EQ(sys_outputs()["drv0"], 2);
	sys_out(m, 0xd6, 0x02);
	sys_out(m, 0xd0, 0xd0);
	EXPECT_EQ(sys_outputs()["drv1"], 2);
	// Deselecting all drives must put out both lamps and return the side to 0.
	sys_out(m, 0xd6, 0x00);
	EXPECT_EQ(sys_outputs()["drv0"], 0);
	EXPECT_EQ(sys_outputs()["drv1"], 0);
	EXPECT_EQ(z80ne_state.lx390_side, 0);
	EXPECT_EQ(sys_in(m, 0xd4), 0x00);
}

/* ----- runner and state ----- */

TEST(Z80neSysrun, StopsOnOurStatusByte)
{
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("z80net"), monitor_roms(z80nerom::MODE_VIDEO, 0x41)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "z80net -rompath . -status 4000 -limit 5"));
}

TEST(Z80neState, RoundTrip)
{
	sys_machine m("z80net", setup());
	// Runs first so that the saved state differs from the one just after reset.
	m.run_frames(2);
	expect_state_round_trip(m, 5, [&]() { return sys_program_bytes(m, 0x4000, 0x40ff); });
}

} // namespace
