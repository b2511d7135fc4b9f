// The system tests' fixture on real systems: a 48K Spectrum booted with a
// ROM of our own, its frame against the picture its video memory makes, the
// beeper's tone and the save-state round trip; a NES cartridge of ours with
// a square wave, measured and carried through a save state.
#include "systest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Fills the bitmap with the low bytes of the addresses and the attributes
// with (address low ^ high) & 7Fh (no flash), sets a red border, then
// toggles the beeper every 902 T-states for ever, counting the toggles at
// 8000h; interrupts off.
const char tone_rom[] = R"(
        org 0
        di
        ld sp, 8000h
        ld hl, 4000h
bitmap: ld (hl), l
        inc hl
        ld a, h
        cp 58h
        jr nz, bitmap
attrs:  ld a, l
        xor h
        and 7fh
        ld (hl), a
        inc hl
        ld a, h
        cp 5bh
        jr nz, attrs
        ld a, 2
tone:   out (0feh), a       ; 11
        ld hl, (8000h)      ; 16
        inc hl              ; 6
        ld (8000h), hl      ; 16
        ld b, 64            ; 7
wait:   djnz wait           ; 63 x 13 + 8
        xor 10h             ; 7
        jr tone             ; 12
)";
const int tone_half_period = 11 + 16 + 6 + 16 + 7 + 63 * 13 + 8 + 7 + 12;

struct spectrum_fixture : ::testing::Test
{
	std::unique_ptr<sys_machine> boot(bool record = false)
	{
		sys_setup how;
		how.roms["spectrum.rom"] = sys_assemble(ASM_Z80, tone_rom);
		how.record = record;
		return std::unique_ptr<sys_machine>(new sys_machine("spectrum", how));
	}
};

// The Spectrum's picture from its video memory: 256x192 in a 48-pixel
// border, ink and paper of each cell's attribute, bright at level FFh.
sys_picture spectrum_picture(sys_machine &m, int width, int height, int border)
{
	address_space *space = m.program();
	auto colour = [](int index, bool bright) {
		const uint32_t level = bright ? 0xff : 0xbf;
		return ((index & 2) ? level << 16 : 0) | ((index & 4) ? level << 8 : 0) | ((index & 1) ? level : 0);
	};
	return sys_computed_picture(width, height, [&](int x, int y) {
		const int px = x - 48, py = y - 48;
		if (px < 0 || px >= 256 || py < 0 || py >= 192)
			return colour(border, false);
		const int offset = ((py & 0xc0) << 5) | ((py & 7) << 8) | ((py & 0x38) << 2) | (px >> 3);
		const uint8_t bits = memory_read_byte_8le(space, offs_t(0x4000 + offset));
		const uint8_t attr = memory_read_byte_8le(space, offs_t(0x5800 + (py >> 3) * 32 + (px >> 3)));
		const bool ink = (bits >> (7 - (px & 7))) & 1;
		return colour(ink ? attr & 7 : (attr >> 3) & 7, (attr & 0x40) != 0);
	});
}

TEST_F(spectrum_fixture, OwnRomBootsWithTheChecksumWarningAndDrawsItsVideoMemory)
{
	auto m = boot();
	EXPECT_NE(m->output().find("spectrum.rom WRONG CHECKSUMS"), std::string::npos) << m->output();
	EXPECT_NE(m->output().find("might not run correctly"), std::string::npos) << m->output();
	m->run_frames(10);
	// the program has filled the screen and sits in its tone loop
	EXPECT_EQ(memory_read_byte_8le(m->program(), 0x5aff), uint8_t((0xff ^ 0x5a) & 0x7f));
	const sys_picture frame = sys_frame(*m);
	ASSERT_EQ(frame.width, 352);
	ASSERT_EQ(frame.height, 296);
	EXPECT_EQ(sys_picture_difference(frame, spectrum_picture(*m, 352, 296, 2)), "");
}

TEST_F(spectrum_fixture, BeeperToneHasTheProgramsPitch)
{
	auto m = boot(true);
	m->run_frames(50);
	const std::vector<int16_t> left = sys_channel(m->samples(), 0);
	ASSERT_GT(left.size(), size_t(m->sample_rate() / 2));
	const double expected = double(m->cpu()->clock) / (2.0 * tone_half_period);
	// after the screen is filled; OUT to the ULA may wait a few T-states
	const double measured = sys_tone_frequency(left, m->sample_rate(), size_t(m->sample_rate() / 5));
	EXPECT_NEAR(measured, expected, expected * 0.01);
	EXPECT_GT(sys_tone_level(left, size_t(m->sample_rate() / 5)), 1000.0);
	// before the tone starts, silence
	EXPECT_LT(sys_tone_level(std::vector<int16_t>(left.begin(), left.begin() + m->sample_rate() / 50)), 1.0);
}

TEST_F(spectrum_fixture, SaveStateRoundTrip)
{
	auto m = boot(true);
	m->run_frames(8);
	ASSERT_EQ(sys_main_ram(*m).size(), size_t(0xc000));
	expect_state_round_trip(*m, 5);
	// the program went on counting and sounding over the runs
	EXPECT_GT(memory_read_byte_8le(m->program(), 0x8000) | memory_read_byte_8le(m->program(), 0x8001), 0);
	EXPECT_GT(sys_tone_level(sys_channel(m->samples(), 0)), 1000.0);
}

// Square 1 at timer period 253, constant volume 15 (1789773 / (16 x 254)
// Hz), while a counter at 10h-11h runs. The pads' strobe takes the
// crosshairs, which pulse apart from the machine, off the frames.
const char square_program[] = R"(
.org $f000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$01
	sta $4016
	lda #$00
	sta $4016
	lda #$01
	sta $4015
	lda #$bf
	sta $4000
	lda #$08
	sta $4001
	lda #253
	sta $4002
	lda #$00
	sta $4003
loop:
	inc $10
	bne loop
	inc $11
	jmp loop
nmi:
irq:
	rti
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";

// An NROM cartridge: 16 KB of program with the code at F000h, 8 KB of blank
// pattern memory.
std::string nrom_image(const std::vector<uint8_t> &code)
{
	std::string image = { 'N', 'E', 'S', 0x1a, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	std::string prg(0x4000, '\0');
	std::copy(code.begin(), code.end(), prg.begin() + 0x3000);
	return image + prg + std::string(0x2000, '\0');
}

TEST(nes_fixture, SquareWavePitchAndSaveStateRoundTrip)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, square_program, 0xf000);
	ASSERT_EQ(code.size(), size_t(0x1000));
	sys_setup how;
	how.media.push_back({ "cart", "square.nes", nrom_image(code) });
	how.record = true;
	sys_machine m("nes", how);
	m.run_frames(30);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	const double expected = double(m.cpu()->clock) / (16.0 * 254);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), size_t(m.sample_rate() / 10)), expected, expected * 0.01);
	EXPECT_GT(sys_tone_level(left, size_t(m.sample_rate() / 10)), 1000.0);
	auto ram = [&]() {
		std::vector<uint8_t> bytes;
		for (offs_t address = 0; address < 0x800; address++)
			bytes.push_back(memory_read_byte_8le(m.program(), address));
		return bytes;
	};
	const std::vector<uint8_t> before = ram();
	expect_state_round_trip(m, 5, ram);
	EXPECT_NE(ram(), before) << "the counter ran";
}

TEST(sys_machine_test, UnknownSystemIsNamed)
{
	try
	{
		sys_machine m("nosuchsystem");
		FAIL() << "booted";
	}
	catch (const std::invalid_argument &err)
	{
		EXPECT_STREQ(err.what(), "no system nosuchsystem");
	}
	EXPECT_THROW(sys_machine(static_cast<const game_driver *>(nullptr), sys_setup()), std::invalid_argument);
}

} // namespace
