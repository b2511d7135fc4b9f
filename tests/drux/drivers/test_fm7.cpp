// test_fm7.cpp - the FM-7 and FM-77AV main side on their records, through
// ROM sets of our own (fm7rom.h): the handshake with the sub CPU, the BASIC
// switch, the MMR and its window, the interrupt causes, the keyboard and key
// encoder, the beeper, AY-3-8910 and YM2203 pitches, a t77 tape read by a
// routine of ours, the printer-port joystick, a sector read through the
// MB8877, the kanji ROM, and media the system refuses.
#include "fm7rom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/fm7.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

address_space *space_of(sys_machine &m, const char *cpu)
{
	return device_get_space(machine_find_device(m, cpu), ADDRESS_SPACE_PROGRAM);
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }
void poke(sys_machine &m, offs_t address, uint8_t data) { memory_write_byte_8le(m.program(), address, data); }
uint8_t *region(sys_machine &m, const char *name) { return memory_region_base(m, name); }

sys_setup fm7_setup(const std::string &system, const fm7_programs &p)
{
	sys_setup how;
	how.roms = fm7_roms(system, p);
	return how;
}

fm7_programs status_program(const std::string &body)
{
	fm7_programs p;
	p.main = fm7_status_program(body);
	return p;
}

/* ----- the handshake ----- */

// The main CPU halts the sub, fills the shared RAM, releases it and waits for
// the sub's ready and attention; the sub waits for the byte, then reads 0xD40A
// and 0xD404.
const char *const HANDSHAKE_MAIN = R"(	LDA #$80
	STA $FD05
	LDA $FD05
	CMPA #$FE
	LBNE failed
	LDA #$5A
	STA $FC80
	LDA $FC80
	CMPA #$5A
	LBNE failed
	CLR $FD05
	LDA $FD05
	CMPA #$FE
	LBNE failed
	LDA $FC80
	CMPA #$FF
	LBNE failed
	LDX #0
ready	LEAX 1,X
	LBEQ failed
	LDA $FD05
	CMPA #$7E
	BNE ready
	LDX #0
attn	LEAX 1,X
	LBEQ failed
	LDA $FD04
	CMPA #$FE
	BNE attn
	LDA $FD04
	CMPA #$FF
	LBNE failed
)";

const char *const HANDSHAKE_SUB = R"(start	LDS #$D000
wait	LDA $D380
	CMPA #$5A
	BNE wait
	LDA $D40A
	LDA $D404
idle	BRA idle
)";

TEST(Fm7System, HandshakeWithTheSubCpu)
{
	for (const char *system : { "fm7", "fm77av" })
	{
		SCOPED_TRACE(system);
		fm7_programs p = status_program(HANDSHAKE_MAIN);
		p.sub = HANDSHAKE_SUB;
		sys_machine m(system, fm7_setup(system, p));
		m.run_frames(5);
		EXPECT_EQ(peek(m, FM7_STATUS), 0);
		EXPECT_EQ(fm7_state_of(m)->shared_ram[0], 0x5a);
	}
	// and through the runner, on its status byte
	temp_dir dir;
	fm7_programs p = status_program(HANDSHAKE_MAIN);
	p.sub = HANDSHAKE_SUB;
	sys_write_rom_set(dir, "fm7", fm7_roms("fm7", p));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "fm7 -rompath . -status 100"));
}

/* ----- banking ----- */

TEST(Fm7System, BasicRomSwitch)
{
	// BASIC on: 8000 reads the ROM and ignores writes; off: RAM that never saw them
	fm7_programs p = status_program(R"(	LDA $FD0F
	LDA $8000
	CMPA #$A5
	LBNE failed
	LDA #$11
	STA $8000
	LDA $8000
	CMPA #$A5
	LBNE failed
	STA $FD0F
	LDA $8000
	CMPA #$11
	LBEQ failed
	LDA #$22
	STA $8000
	LDA $8000
	CMPA #$22
	LBNE failed
	LDA $FD0F
	LDA $8000
	CMPA #$A5
	LBNE failed
)");
	p.basic = "\tFCB $A5\n";
	sys_machine m("fm7", fm7_setup("fm7", p));
	m.run_frames(2);
	EXPECT_EQ(peek(m, FM7_STATUS), 0);
	EXPECT_EQ(region(m, "maincpu")[0x8000], 0x22);
}

TEST(Fm7System, Fm77avMmrWindowAndRomPages)
{
	fm7_programs p = status_program("");
	p.basic = "\tFCB $B1\n";
	sys_machine m("fm77av", fm7_setup("fm77av", p));
	m.run_frames(2);
	ASSERT_EQ(peek(m, FM7_STATUS), 0);
	uint8_t *phys = region(m, "maincpu");
	const uint8_t *basic = region(m, "fbasic");
	phys[0x30200] = 0x11;
	phys[0x00200] = 0x22;
	phys[0x05200] = 0x55;
	phys[0x36000] = 0x66;

	// MMR off: the logical space is physical 0x30000-0x3FFFF; BASIC at 8000
	EXPECT_EQ(peek(m, 0x0200), 0x11);
	EXPECT_EQ(peek(m, 0x8000), 0xb1);
	poke(m, 0x8000, 0x99);
	EXPECT_EQ(peek(m, 0x8000), 0xb1) << "a ROM page takes no writes";

	// on, every segment register zero: page 0 everywhere
	poke(m, 0xfd93, 0x80);
	EXPECT_EQ(peek(m, 0xfd93), 0x80);
	EXPECT_EQ(peek(m, 0x0200), 0x22);
	EXPECT_EQ(peek(m, 0x9200), 0x22);
	poke(m, 0xa201, 0x33);
	EXPECT_EQ(phys[0x00201], 0x33);

	// page numbers past 0x3F stay inside the 256 KB
	const struct { uint8_t reg; uint8_t want; } pages[] = { { 0x45, 0x55 }, { 0x05, 0x55 }, { 0xc0, 0x22 } };
	for (const auto &c : pages)
	{
		poke(m, 0xfd81, c.reg);
		EXPECT_EQ(peek(m, 0xfd81), c.reg);
		EXPECT_EQ(peek(m, 0x1200), c.want) << int(c.reg);
	}
	// page 0x3F with BASIC on: its last kilobyte lies past the ROM and reads 0xFF
	poke(m, 0xfd82, 0x3f);
	EXPECT_EQ(peek(m, 0x2bff), basic[0x7bff]);
	EXPECT_EQ(peek(m, 0x2c00), 0xff);
	EXPECT_EQ(peek(m, 0x2fff), 0xff);
	// the initiate ROM pages while it is on, RAM once 0xFD10 bit 1 switches it off
	poke(m, 0xfd83, 0x36);
	EXPECT_EQ(peek(m, 0x3000), region(m, "init")[0]);
	poke(m, 0xfd10, 0x02);
	EXPECT_EQ(peek(m, 0x3000), 0x66);

	// the window: offset 0x84 maps 7C00-7FFF onto physical 0x0000-0x03FF
	poke(m, 0xfd93, 0x00);
	poke(m, 0xfd92, 0x84);
	poke(m, 0xfd93, 0x40);
	EXPECT_EQ(peek(m, 0x7e00), 0x22);
	poke(m, 0x7c05, 0x44);
	EXPECT_EQ(phys[0x00005], 0x44);
	EXPECT_EQ(peek(m, 0x7bff), phys[0x37bff]) << "below the window the segment stays";
	// rebinding segment 7 with the MMR on keeps the window over its last kilobyte
	poke(m, 0xfd93, 0xc0);
	poke(m, 0xfd87, 0x05);
	EXPECT_EQ(peek(m, 0x7200), 0x55);
	EXPECT_EQ(peek(m, 0x7e00), 0x22);
	// the other registers read 0xFF
	EXPECT_EQ(peek(m, 0xfd90), 0xff);
	EXPECT_EQ(peek(m, 0xfd92), 0xff);
}

/* ----- interrupts ----- */

// An IRQ handler that counts its entries, keeps the cause register and, at
// the third entry, reads the key code that clears the keyboard cause.
const char *const KEY_IRQ_MAIN = R"(	LDX #handler
	STX $FFF8
	CLR $0200
	LDA #$01
	STA $FD02
	ANDCC #$EF
loop	LDA $0200
	CMPA #3
	BCS loop
	BRA done
handler	INC $0200
	LDA $FD03
	STA $0201
	LDA $0200
	CMPA #3
	BCS out
	LDA $FD00
	STA $0202
	LDA $FD01
	STA $0203
out	RTI
done	NOP
)";

TEST(Fm7System, KeyboardIrqStaysUntilTheCodeIsRead)
{
	sys_machine m("fm7", fm7_setup("fm7", status_program(KEY_IRQ_MAIN)));
	m.run_frames(2);
	EXPECT_EQ(peek(m, FM7_STATUS), 0x80);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	EXPECT_EQ(peek(m, FM7_STATUS), 0);
	EXPECT_EQ(peek(m, 0x0201), 0xfe) << "only the keyboard cause pending";
	EXPECT_EQ(peek(m, 0x0202), 0x01);
	EXPECT_EQ(peek(m, 0x0203), 0x61);
	m.run_frames(3);
	EXPECT_EQ(peek(m, 0x0200), 3) << "the IRQ ends with the code read";
	// the timer cause: the handler reads 0xFB, which clears it, every 2.0345 ms
	poke(m, 0xfd02, 0x04);
	m.run_frames(1);
	poke(m, 0xfd02, 0x00);
	EXPECT_EQ(peek(m, 0x0201), 0xfb);
	EXPECT_NEAR(peek(m, 0x0200), 3 + 8, 1);
}

/* ----- keyboard and key encoder ----- */

struct key_step
{
	std::vector<input_item_id> keys;   // held for the step; the others released
	int code;                          // the code sent, or -1 for none
};

// The steps' codes as the poll sends them, from the log.
void expect_codes(sys_machine &m, const std::vector<key_step> &steps)
{
	for (size_t i = 0; i < steps.size(); i++)
	{
		SCOPED_TRACE(i);
		m.clear_log();
		m.release_all();
		for (input_item_id k : steps[i].keys)
			m.press(k);
		m.run_frames(2);
		const std::string log = m.log();
		if (steps[i].code < 0)
			EXPECT_EQ(log.find("KEY: sent scancode"), std::string::npos) << log;
		else
		{
			char want[40];
			std::snprintf(want, sizeof(want), "KEY: sent scancode 0x%03x\n", unsigned(steps[i].code));
			EXPECT_NE(log.find(want), std::string::npos) << want << log;
		}
	}
	m.release_all();
	m.run_frames(2);
}

TEST(Fm7Keyboard, CodeModeColumns)
{
	sys_machine m("fm7", fm7_setup("fm7", status_program("")));
	m.run_frames(2);
	expect_codes(m, {
		{ { ITEM_ID_1 }, 0x31 },
		{ {}, -1 },                                 // releases send nothing
		{ { ITEM_ID_LSHIFT, ITEM_ID_1 }, 0x21 },
		{ { ITEM_ID_LCONTROL, ITEM_ID_Q }, 0x11 },
		{ {}, -1 },
		{ { ITEM_ID_RALT, ITEM_ID_Q }, 0xfd },
		{ { ITEM_ID_RCONTROL }, -1 },               // Kana on
		{ { ITEM_ID_1 }, 0xc7 },
		{ { ITEM_ID_RSHIFT, ITEM_ID_1 }, -1 },      // kana with shift: no code
		{ { ITEM_ID_RSHIFT, ITEM_ID_3 }, 0xa7 },
		{ { ITEM_ID_RCONTROL }, -1 },               // Kana off
		{ { ITEM_ID_F1 }, 0x101 },
	});
	// PF1: bit 8 at 0xFD00 (bit 0 reads 1 on the main side), the low byte at 0xFD01
	EXPECT_EQ(peek(m, 0xfd00), 0x81);
	EXPECT_EQ(peek(m, 0xfd01), 0x01);
	EXPECT_EQ(memory_read_byte_8le(space_of(m, "sub"), 0xd400), 0x80);
}

TEST(Fm7Keyboard, EncoderScanModeAndReplies)
{
	sys_machine m("fm77av", fm7_setup("fm77av", status_program("")));
	m.run_frames(2);
	address_space *sub = space_of(m, "sub");
	// command 0x01 reports the mode: one byte, the ready bit shows it
	memory_write_byte_8le(sub, 0xd431, 0x01);
	EXPECT_EQ(memory_read_byte_8le(sub, 0xd432) & 0x81, 0x00) << "ready, not yet acknowledged";
	m.run_frames(1);
	EXPECT_EQ(memory_read_byte_8le(sub, 0xd432), 0x7f);
	EXPECT_EQ(memory_read_byte_8le(sub, 0xd431), 0x00);
	EXPECT_EQ(memory_read_byte_8le(sub, 0xd432), 0xff) << "nothing more to read";
	EXPECT_EQ(memory_read_byte_8le(sub, 0xd431), 0xff);
	// an unknown command is dropped; then scan mode
	memory_write_byte_8le(sub, 0xd431, 0x77);
	memory_write_byte_8le(sub, 0xd431, 0x00);
	memory_write_byte_8le(sub, 0xd431, 0x02);
	EXPECT_EQ(fm7_state_of(m)->keyboard_mode, 2);
	expect_codes(m, {
		{ { ITEM_ID_A }, 0x1e },
		{ {}, 0x9e },
		{ { ITEM_ID_LCONTROL }, 0x52 },
		{ {}, 0xd2 },
	});
}

/* ----- sound ----- */

// The samples of channel 0 from the given frame on.
std::vector<int16_t> heard(sys_machine &m, int skip_frames)
{
	std::vector<int16_t> s = sys_channel(m.samples(), 0);
	const size_t skip = size_t(m.sample_rate() / 60 * skip_frames);
	return std::vector<int16_t>(s.begin() + long(std::min(skip, s.size())), s.end());
}


TEST(Fm7Sound, TimedBeep)
{
	// after some 65 ms, 0xC1 (or 0x40, bit 0 clear) to 0xFD03
	const std::string delay = "\tLDX #$4000\nwait\tLEAX -1,X\n\tBNE wait\n";
	for (const bool on : { true, false })
	{
		SCOPED_TRACE(on);
		sys_setup how = fm7_setup("fm7", status_program(delay + (on ? "\tLDA #$C1\n" : "\tLDA #$40\n") + "\tSTA $FD03\n"));
		how.record = true;
		sys_machine m("fm7", how);
		m.run_frames(30);
		// from the second frame on, against the level at rest
		const std::vector<int16_t> s = heard(m, 2);
		size_t first = s.size(), last = 0;
		for (size_t i = 0; i < s.size(); i++)
			if (std::abs(int(s[i]) - int(s.back())) > 1000)
			{
				first = std::min(first, i);
				last = i;
			}
		if (!on)
		{
			EXPECT_EQ(first, s.size()) << "0x40 leaves the beeper off";
			continue;
		}
		ASSERT_LT(first, last);
		const double ms = 1000.0 * double(last - first) / m.sample_rate();
		EXPECT_NEAR(ms, 205.0, 2.0);
		const std::vector<int16_t> tone(s.begin() + long(first), s.begin() + long(last));
		EXPECT_NEAR(sys_tone_frequency(tone, m.sample_rate()), 1200.0, 12.0);
	}
}

// The main CPU's PSG command: latch, then select 3 (address) or 2 (data).
std::string psg_write(int reg, int value, const char *select = "$FD0D", const char *data = "$FD0E")
{
	char text[160];
	std::snprintf(text, sizeof(text), "\tLDA #%d\n\tSTA %s\n\tLDA #3\n\tSTA %s\n\tLDA #%d\n\tSTA %s\n\tLDA #2\n\tSTA %s\n",
	              reg, data, select, value, data, select);
	return text;
}

TEST(Fm7Sound, AyTonePitch)
{
	// period 0x100: 1,228,800 / (16 x 256) = 300 Hz
	const int period = 0x100;
	const std::string body = psg_write(0, period & 0xff) + psg_write(1, period >> 8) + psg_write(7, 0x3e) +
	                         psg_write(8, 15) + "\tLDA #1\n\tSTA $FD0D\n\tLDA $FD0E\n\tSTA $0200\n";
	sys_setup how = fm7_setup("fm7", status_program(psg_write(2, 0x77) + psg_write(2, 0x77) + body));
	how.record = true;
	sys_machine m("fm7", how);
	m.run_frames(40);
	ASSERT_EQ(peek(m, FM7_STATUS), 0);
	EXPECT_EQ(peek(m, 0x0200), 0x0f) << "register 8 read back through command 1";
	const double want = 1228800.0 / (16.0 * period);
	EXPECT_NEAR(sys_tone_frequency(heard(m, 4), m.sample_rate()), want, want * 0.01);

	// the same through the runner's -wav, the program passing some 0.5 s later
	const std::string delay = "\tLDY #2\nouter\tLDX #0\ninner\tLEAX -1,X\n\tBNE inner\n\tLEAY -1,Y\n\tBNE outer\n";
	temp_dir dir;
	sys_write_rom_set(dir, "fm7", fm7_roms("fm7", status_program(body + delay)));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "fm7 -rompath . -status 100 -wav t.wav"));
	const std::vector<int16_t> wav = sys_channel(sys_wav_samples(dir.read("t.wav")), 0);
	ASSERT_GT(wav.size(), 20000u);
	EXPECT_NEAR(sys_tone_frequency(wav, 48000, 4800), want, want * 0.01);
}

TEST(Fm7Sound, Fm77avYm2203Note)
{
	// channel 1, algorithm 7, only operator 4 sounding, multiplier 1: the
	// note is fnum x 2^block x (clock / 72) / 2^21 Hz
	const int block = 5, fnum = 0x400;
	std::string body;
	for (int slot : { 0x00, 0x04, 0x08, 0x0c })
	{
		body += psg_write(0x30 + slot, 0x01, "$FD15", "$FD16");
		body += psg_write(0x40 + slot, slot == 0x0c ? 0x00 : 0x7f, "$FD15", "$FD16");
		body += psg_write(0x50 + slot, 0x1f, "$FD15", "$FD16");
		body += psg_write(0x80 + slot, 0x0f, "$FD15", "$FD16");
	}
	body += psg_write(0xb0, 0x07, "$FD15", "$FD16");
	body += psg_write(0xa4, (block << 3) | (fnum >> 8), "$FD15", "$FD16");
	body += psg_write(0xa0, fnum & 0xff, "$FD15", "$FD16");
	body += psg_write(0x28, 0xf0, "$FD15", "$FD16");
	sys_setup how = fm7_setup("fm77av", status_program(body));
	how.record = true;
	sys_machine m("fm77av", how);
	m.run_frames(40);
	ASSERT_EQ(peek(m, FM7_STATUS), 0);
	const double want = fnum * double(1 << block) * (1228800.0 / 72.0) / double(1 << 21);
	EXPECT_NEAR(sys_tone_frequency(heard(m, 4), m.sample_rate()), want, want * 0.01);
	// the SSG part's port A reads "joy1" through command 9
	poke(m, 0xfd15, 0x09);
	EXPECT_EQ(peek(m, 0xfd16), 0xff);
}

/* ----- cassette, printer port, floppy, kanji ----- */

// Bits of runs: a 0 is 250 samples high (2 ms), a 1 750 (6 ms), each then
// 250 low; the routine times each high run and shifts the bit in.
const char *const TAPE_ROUTINE = R"(	LDA #$02
	STA $FD00
	CLR $0200
	LDB #8
lead	LDA $FD02
	BMI lead
high	LDA $FD02
	BPL high
	LDX #0
count	LEAX 1,X
	LDA $FD02
	BMI count
	CMPX #600
	BCS zero
	ORCC #$01
	BRA shift
zero	ANDCC #$FE
shift	ROL $0200
	DECB
	BNE high
)";

std::string t77_tape(uint8_t byte)
{
	std::string file = "XM7 TAPE IMAGE 0";
	auto run = [&file](bool high, int length) {
		file += char((high ? 0x80 : 0) | (length >> 8));
		file += char(length & 0xff);
	};
	run(false, 12500);
	for (int bit = 7; bit >= 0; bit--)
	{
		run(true, (byte >> bit) & 1 ? 750 : 250);
		run(false, 250);
	}
	run(false, 12500);
	return file;
}

TEST(Fm7Peripherals, OurRoutineReadsAT77Tape)
{
	sys_setup how = fm7_setup("fm7", status_program(TAPE_ROUTINE));
	how.media.push_back({ "cassette", "t.t77", t77_tape(0xa5) });
	sys_machine m("fm7", how);
	running_device *cassette = machine_find_device(m, "cass");
	ASSERT_NE(cassette, nullptr);
	EXPECT_EQ(peek(m, 0xfd02) & 0x80, 0x80) << "the motor is off";
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_frames(20);
	ASSERT_EQ(peek(m, FM7_STATUS), 0);
	EXPECT_EQ(peek(m, 0x0200), 0xa5);
}

TEST(Fm7Peripherals, PrinterPortJoystick)
{
	sys_machine m("fm7", fm7_setup("fm7", status_program("")));
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xfd02), 0xff) << "no printer: bits 0-6 read 1";
	ASSERT_TRUE(sys_set_field(m, "config", 0x01, 0x01));
	m.press(ITEM_ID_UP);   // "LPT Joystick Up", bit 2
	m.run_frames(1);
	const struct { uint8_t latched; uint8_t want; } cases[] = {
		{ 0xff, 0xff },   // no data bit low: nothing selected
		{ 0xfb, 0xf7 },   // bit 2 low: Up pressed clears bit 3
		{ 0xfd, 0xff },   // bit 1 low: Left not pressed
	};
	for (const auto &c : cases)
	{
		poke(m, 0xfd01, c.latched);
		EXPECT_EQ(peek(m, 0xfd02), c.want) << int(c.latched);
	}
}

// A D77 image of one track of one 256-byte sector: byte i is i ^ 0x5A.
std::string d77_disk()
{
	std::string image(688, '\0');
	image.replace(0, 7, "FM7TEST");
	image[32] = char(688 & 0xff);
	image[33] = char(688 >> 8);
	std::string sector(16, '\0');
	sector[2] = 1;    // R
	sector[3] = 1;    // N: 256 bytes
	sector[4] = 1;    // sectors in the track
	sector[15] = 1;   // data length 0x100
	image += sector;
	for (int i = 0; i < 256; i++)
		image += char(i ^ 0x5a);
	const uint32_t size = uint32_t(image.size());
	for (int i = 0; i < 4; i++)
		image[size_t(28 + i)] = char(size >> (8 * i));
	return image;
}

const char *const SECTOR_READ = R"(	LDA #$02
	STA $FD1D
	LDA $FD1D
	LBNE failed
	LDA #$80
	STA $FD1D
	LDA #$0B
	STA $FD18
restore	LDA $FD1F
	ANDA #$40
	BEQ restore
	LDA $FD18
	LDA #$01
	STA $FD1A
	LDA #$80
	STA $FD18
	LDX #$0200
rd	LDA $FD1F
	BMI data
	ANDA #$40
	BEQ rd
	BRA done
data	LDA $FD1B
	STA ,X+
	BRA rd
done	LDA $FD18
	STA $0300
	CMPX #$0300
	LBNE failed
)";

TEST(Fm7Peripherals, OurRomReadsASectorThroughTheMb8877)
{
	sys_setup how = fm7_setup("fm7", status_program(SECTOR_READ));
	how.media.push_back({ "floppydisk1", "d.d77", d77_disk() });
	sys_machine m("fm7", how);
	m.run_frames(30);
	ASSERT_EQ(peek(m, FM7_STATUS), 0) << "drive 2, or the read";
	EXPECT_EQ(peek(m, 0x0300) & 0x1c, 0) << "no error in the status";
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(peek(m, offs_t(0x0200 + i)), uint8_t(i ^ 0x5a)) << i;
	EXPECT_EQ(peek(m, 0xfd1d), 0x80);
	EXPECT_EQ(peek(m, 0xfd1c), 0xfe);
}

TEST(Fm7Peripherals, KanjiRom)
{
	fm7_programs p = status_program("");
	sys_setup how = fm7_setup("fm7", p);
	std::vector<uint8_t> kanji(0x20000);
	for (size_t i = 0; i < kanji.size(); i++)
		kanji[i] = uint8_t(i * 7 + (i >> 8));
	how.roms["kanji.rom"] = kanji;
	sys_machine m("fm7", how);
	m.run_frames(1);
	const struct { uint8_t high, low; } addresses[] = { { 0x12, 0x34 }, { 0x00, 0x00 }, { 0xff, 0xff } };
	for (const auto &a : addresses)
	{
		poke(m, 0xfd20, a.high);
		poke(m, 0xfd21, a.low);
		const size_t at = size_t((a.high << 8) | a.low) * 2;
		EXPECT_EQ(peek(m, 0xfd22), kanji[at]);
		EXPECT_EQ(peek(m, 0xfd23), kanji[at + 1]);
	}
	EXPECT_EQ(peek(m, 0xfd20), 0xff);
}

// Truncated, oversized and wrong-header media: the program says why and
// fails; under AddressSanitizer nothing is read outside the files.
TEST(Fm7Peripherals, BadMediaAreRefused)
{
	const std::string d77 = d77_disk(), tape = t77_tape(0x5a);
	std::string wrong_tape = tape;
	wrong_tape[15] = '1';
	// clang-format off
	const struct { const char *slot, *file; std::string image; const char *message; } cases[] = {
		{ "-flop1", "cut.d77",   d77.substr(0, d77.size() - 1),    "failed: Invalid image" },
		{ "-flop1", "long.d77",  d77 + std::string(256, '\0'),     "failed: Invalid image" },
		{ "-flop1", "short.d77", d77.substr(0, 20),                "failed: Invalid image" },
		{ "-cass",  "cut.t77",   tape.substr(0, 9),                "failed" },
		{ "-cass",  "other.t77", wrong_tape,                       "failed" },
	};
	// clang-format on
	temp_dir dir;
	sys_write_rom_set(dir, "fm7", fm7_roms("fm7", status_program("")));
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(dir.write(c.file, c.image));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("fm7 -rompath . ") + c.slot + " " + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 1",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
	}
	ASSERT_TRUE(dir.write("good.t77", tape));
	ASSERT_TRUE(dir.write("good.d77", d77));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "fm7 -rompath . -cass good.t77 -flop1 good.d77 -video none -nosound "
	                                             "-nothrottle -seconds_to_run 1",
	                                 &status);
	EXPECT_EQ(status, 0) << out;
}

} // namespace
