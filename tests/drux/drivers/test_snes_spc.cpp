// test_snes_spc.cpp - the SNES sound unit in the whole system: a cartridge
// of ours uploads a hand-encoded SPC700 program through the ports; the
// program checks registers itself and reports through ports 2 and 3, and
// the sound it makes is read back from sysrun's WAV.
#include "snescart.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// SPC700 code, written at $0200; the sample directory is at $0300 (DIR 3),
// BRR samples from $0400.
struct spc_code
{
	std::vector<uint8_t> b;
	spc_code &bytes(std::vector<uint8_t> v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
	// MOV $F2,#reg; MOV $F3,#value
	spc_code &dsp(uint8_t reg, uint8_t value) { return bytes({ 0x8f, reg, 0xf2, 0x8f, value, 0xf3 }); }
	// MOV !address,#value by A
	spc_code &poke(uint16_t address, uint8_t value)
	{
		return bytes({ 0xe8, value, 0xc5, uint8_t(address), uint8_t(address >> 8) });
	}
	// A byte of a BRR block or directory entry, stored by code.
	spc_code &pokes(uint16_t address, const std::vector<uint8_t> &values)
	{
		for (size_t i = 0; i < values.size(); i++)
			poke(uint16_t(address + i), values[i]);
		return *this;
	}
	// Timer 0 on with the target (1: a tick of $FD every 125 us), boot ROM kept.
	spc_code &timer0(uint8_t target) { return bytes({ 0x8f, target, 0xfa, 0x8f, 0x81, 0xf1 }); }
	// n ticks of timer 0 (1-256): MOV Y,#n; loop: MOV A,$FD; BEQ loop; DBNZ Y,loop
	spc_code &wait(int n) { return bytes({ 0x8d, uint8_t(n), 0xe4, 0xfd, 0xf0, 0xfc, 0xfe, 0xfa }); }
	// Key-on of voice 0 just after a tick of timer 0, which falls on a
	// sample boundary: MOV A,$FD; loop: MOV A,$FD; BEQ loop; then $4C = 1.
	spc_code &key_on_at_tick() { return bytes({ 0xe4, 0xfd, 0xe4, 0xfd, 0xf0, 0xfc }).dsp(0x4c, 0x01); }
	// Reports code on port 2, the end on port 3, and sleeps.
	spc_code &report(uint8_t code) { return bytes({ 0x8f, code, 0xf6, 0x8f, 0x5a, 0xf7, 0xef }); }
	// Fails with code unless A AND mask equals value.
	spc_code &expect_a(uint8_t mask, uint8_t value, uint8_t code)
	{
		bytes({ 0x28, mask, 0x68, value, 0xf0, 0x07 });
		return report(code);
	}
	// Fails with code when A equals value.
	spc_code &expect_a_not(uint8_t value, uint8_t code)
	{
		bytes({ 0x68, value, 0xd0, 0x07 });
		return report(code);
	}
	spc_code &expect_dsp(uint8_t reg, uint8_t mask, uint8_t value, uint8_t code)
	{
		bytes({ 0x8f, reg, 0xf2, 0xe4, 0xf3 });
		return expect_a(mask, value, code);
	}
	spc_code &expect_mem(uint16_t address, uint8_t value, uint8_t code)
	{
		bytes({ 0xe5, uint8_t(address), uint8_t(address >> 8) });
		return expect_a(0xff, value, code);
	}
};

// A square wave of period 16 samples (8 high, 8 low) in one block, the
// header given (0xB3 loops, 0xB1 ends), with directory entry 0 to it.
spc_code &square_source(spc_code &c, uint8_t header)
{
	c.pokes(0x0300, { 0x00, 0x04, 0x00, 0x04 });
	return c.pokes(0x0400, { header, 0x77, 0x77, 0x77, 0x77, 0x99, 0x99, 0x99, 0x99 });
}

// Voice 0 on source 0 at the pitch, GAIN 0x7F, out of soft reset with the
// flags given; main volume 0x40; keyed on at a tick of timer 0.
spc_code &voice0(spc_code &c, uint16_t pitch, uint8_t flags)
{
	c.dsp(0x6c, flags).dsp(0x0c, 0x40).dsp(0x1c, 0x40).dsp(0x5d, 0x03);
	c.dsp(0x00, 0x40).dsp(0x01, 0x40).dsp(0x02, uint8_t(pitch)).dsp(0x03, uint8_t(pitch >> 8));
	c.dsp(0x04, 0x00).dsp(0x05, 0x00).dsp(0x07, 0x7f).dsp(0x5c, 0x00);
	return c.key_on_at_tick();
}

// Timer 0 with the target, voice 0 on the square of the header at the
// pitch with the flags, keyed on at a tick.
spc_code square_voice(uint8_t target, uint8_t header, uint16_t pitch, uint8_t flags)
{
	spc_code c;
	c.timer0(target);
	square_source(c, header);
	voice0(c, pitch, flags);
	return c;
}

// The cartridge: uploads the code, waits for the end on port 3 and fails
// with the code of port 2 unless it is 0.
std::string cartridge(const spc_code &c)
{
	std::string bytes;
	for (size_t i = 0; i < c.b.size(); i++)
	{
		char hex[16];
		std::snprintf(hex, sizeof(hex), "%s$%02x", i % 16 == 0 ? "\n\t.byte " : ",", c.b[i]);
		bytes += hex;
	}
	const std::string body = R"(
	ldx #spc_code
	stx $00
	ldx #$0200
	stx $02
	ldx #spc_end - spc_code
	stx $04
	ldx #$0200
	stx $06
	jsr spc_upload
@wait:
	lda $2143
	cmp #$5a
	bne @wait
	lda $2142
	beq @passed
	sta $1000
@failed:
	bra @failed
@passed:
)";
	return snescart::program(body, "nmi:\nirq:\n\trti\n" + snescart::spc_upload_source() + "spc_code:" + bytes +
	                                   "\nspc_end:\n");
}

struct sound_run
{
	testing::AssertionResult passed = testing::AssertionFailure();
	uint32_t rate = 0;
	std::vector<int16_t> left;
};

sound_run run_sound(const spc_code &c)
{
	sound_run run;
	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	const asm_outcome outcome = asm_assemble(ASM_65816, cartridge(c), 0x8000);
	if (outcome.status != asm_status::ok)
	{
		run.passed = testing::AssertionFailure() << outcome.message;
		return run;
	}
	const std::vector<uint8_t> image = snescart::make_image(snescart::spec(), outcome.program);
	dir.write("c.sfc", std::string(image.begin(), image.end()));
	run.passed = sys_sysrun_passes(dir.path(), "snes -rompath . -cart c.sfc -status 7e1000 -frames 300 -wav s.wav -samplerate 32000");
	run.left = sys_wav_first_channel(dir.read("s.wav"), &run.rate);
	return run;
}

// The first and last samples that are not 0, -1 for none.
std::pair<int, int> sounding(const std::vector<int16_t> &v)
{
	int first = -1, last = -1;
	for (size_t i = 0; i < v.size(); i++)
		if (v[i] != 0)
		{
			if (first < 0)
				first = int(i);
			last = int(i);
		}
	return { first, last };
}

// Runs the code; it must pass with a 32 kHz WAV. The run, and in *span
// the first and last samples of the WAV that are not 0.
sound_run run_heard(const spc_code &c, std::pair<int, int> *span)
{
	sound_run r = run_sound(c);
	EXPECT_TRUE(r.passed);
	EXPECT_EQ(r.rate, 32000u);
	*span = sounding(r.left);
	return r;
}

// A looping square of 16 samples at pitch p plays at 32,000 x p / 0x1000 / 16 Hz;
// it starts 8 samples after the sample of its key-on (a tick of timer 0,
// every 4 samples), holds GAIN 0x7F's level and sets its end flag at each loop.
TEST(SnesSpc, TonesAtTheirPitch)
{
	struct tone_case { uint16_t pitch; double hz; };
	const tone_case cases[] = { { 0x1000, 2000 }, { 0x0800, 1000 }, { 0x2000, 4000 } };
	for (const tone_case &t : cases)
	{
		SCOPED_TRACE(t.pitch);
		spc_code c = square_voice(1, 0xb3, t.pitch, 0x20);
		for (int i = 0; i < 6; i++)
			c.wait(256);
		c.expect_dsp(0x08, 0xff, 0x7f, 1).expect_dsp(0x7c, 0x01, 0x01, 2);
		c.report(0);
		std::pair<int, int> s;
		const sound_run r = run_heard(c, &s);
		ASSERT_GE(s.first, 0);
		EXPECT_EQ(s.first % 4, 0) << "8 samples after a key-on on a tick";
		EXPECT_NEAR(sys_tone_frequency(r.left, 32000, size_t(s.first)), t.hz, t.hz / 100);
		EXPECT_GT(sys_tone_level(r.left, size_t(s.first)), 2000);
	}
}

// end = 1: the block plays once, the voice stops with its end flag set.
TEST(SnesSpc, EndOneStopsTheVoice)
{
	spc_code c = square_voice(1, 0xb1, 0x1000, 0x20);
	c.wait(256).wait(256);
	c.expect_dsp(0x7c, 0x01, 0x01, 1).expect_dsp(0x08, 0xff, 0x00, 2);
	c.report(0);
	std::pair<int, int> s;
	const sound_run r = run_heard(c, &s);
	ASSERT_GE(s.first, 0);
	EXPECT_LE(s.second - s.first, 16) << "one block of 16 samples";
	EXPECT_GT(int(r.left.size()), s.second + 1000);
}

// $6C bit 6 mutes both outputs; the voice and its envelope run on.
TEST(SnesSpc, MuteSilencesARunningVoice)
{
	spc_code c = square_voice(1, 0xb3, 0x1000, 0x60);
	c.wait(256).wait(256);
	c.expect_dsp(0x08, 0xff, 0x7f, 1);
	c.bytes({ 0x8f, 0x09, 0xf2, 0xe4, 0xf3 }).expect_a_not(0x00, 2);
	c.report(0);
	const sound_run r = run_sound(c);
	EXPECT_TRUE(r.passed);
	EXPECT_GT(r.left.size(), 1000u);
	EXPECT_EQ(sounding(r.left).first, -1);
}

// Timer 0 with target 2: 40 ticks of $FD from the key-on to the mute are
// 10 ms, 320 samples, less the 8 of the key-on; $FD reads 0 right after a read.
TEST(SnesSpc, TimerZeroWithTarget2TicksEvery250us)
{
	spc_code c = square_voice(2, 0xb3, 0x1000, 0x20);
	c.wait(40).dsp(0x6c, 0x60);
	c.wait(1).bytes({ 0xe4, 0xfd }).expect_a(0xff, 0x00, 1);
	c.wait(8);
	c.report(0);
	std::pair<int, int> s;
	const sound_run r = run_heard(c, &s);
	ASSERT_GE(s.first, 0);
	EXPECT_NEAR(s.second + 1 - s.first, 320 - 8, 2);
}

// $F1 bit 7: FFC0 reads the boot ROM, a write there reaches the RAM only,
// the RAM shows with the bit clear and the ROM again with it set.
TEST(SnesSpc, F1Bit7SwitchesTheBootRom)
{
	spc_code c;
	c.expect_mem(0xffc0, 0xcd, 1);
	c.poke(0xffc0, 0x5a).expect_mem(0xffc0, 0xcd, 2);
	c.bytes({ 0x8f, 0x00, 0xf1 }).expect_mem(0xffc0, 0x5a, 3);
	c.bytes({ 0x8f, 0x80, 0xf1 }).expect_mem(0xffc0, 0xcd, 4);
	c.report(0);
	EXPECT_TRUE(run_sound(c).passed);
}

// Echo delay 0: the echo unit reads and writes only the four bytes at its start.
TEST(SnesSpc, EchoDelayZeroUsesFourBytes)
{
	spc_code c;
	c.timer0(1);
	c.pokes(0x6000, { 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5 });
	square_source(c, 0xb3);
	c.dsp(0x6d, 0x60).dsp(0x7d, 0x00).dsp(0x4d, 0x01).dsp(0x2c, 0x20).dsp(0x3c, 0x20);
	voice0(c, 0x1000, 0x00);
	c.wait(100);
	c.bytes({ 0xe5, 0x00, 0x60 }).expect_a_not(0xa5, 1);
	c.expect_mem(0x6004, 0xa5, 2).expect_mem(0x6007, 0xa5, 3);
	c.report(0);
	const sound_run r = run_sound(c);
	EXPECT_TRUE(r.passed);
	EXPECT_GT(sys_tone_level(r.left), 1000);
}

} // namespace
