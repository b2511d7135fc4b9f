// The OBC1 sprite-table chip, driven by 65816 code of ours from an OBC1
// cartridge (cart type 25): object selection, attribute and extra-bit
// writes, the table base, the reset, the save state; and the same
// cartridge without the chip.
#include "sneschipcart.h"
#include "statefile.h"
#include "systest.h"

#include "drux/drivers/snes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using snescart::layout;

// Results go to work RAM 7E0400 on.
const char *const table_body = R"(
	lda #$c1
	sta $7a01        ; chip RAM 1A01 directly
	lda #$01
	sta $7ff5        ; table at 1800
	lda #$05
	sta $7ff6        ; object 5
	lda #$ab
	sta $7ff2        ; its byte 2: 1816
	lda $7ff2
	sta $0400
	lda #$03
	sta $7ff4        ; its extra bits: bits 2-3 of 1A01
	lda $7ff4
	sta $0401
	lda $7ff5
	sta $0402
	stz $7ff5        ; table at 1C00
	lda #$cd
	sta $7ff0        ; object 5 byte 0: 1C14
	lda $7ff5
	sta $0403
	lda $7ff0
	sta $0404
)";

TEST(SnesObc1, ProgramFillsTheObjectTable)
{
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, 0x25, -1, table_body);
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image));
	ASSERT_EQ(snes_get_state(m)->cart_chip, CHIP_OBC1);
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS, 1));

	EXPECT_EQ(snes_ram[0x1816], 0xab);
	EXPECT_EQ(snes_ram[0x1ff2], 0x00) << "the port byte itself is not written";
	EXPECT_EQ(snes_ram[0x1a01], 0xcd) << "only bits 2-3 of the extra byte change";
	EXPECT_EQ(snes_ram[0x1c14], 0xcd);
	EXPECT_EQ(snes_ram[0x1814], 0x00);
	const std::vector<uint8_t> reads = sys_program_bytes(m, 0x7e0400, 0x7e0404);
	EXPECT_EQ(reads, (std::vector<uint8_t>{ 0xab, 0xcd, 0x01, 0x00, 0xcd }));
	EXPECT_EQ(obc1_state.offset, 0x1c00u);
	EXPECT_EQ(obc1_state.address, 5u);
	EXPECT_EQ(obc1_state.shift, 2u);

	// a reset takes the fields from the control bytes and keeps the RAM
	snes_ram[0x1ff5] = 0x01;
	snes_ram[0x1ff6] = 0x7e;
	m.harness().reset();
	EXPECT_EQ(obc1_state.offset, 0x1800u);
	EXPECT_EQ(obc1_state.address, 0x7eu);
	EXPECT_EQ(obc1_state.shift, 4u);
	EXPECT_EQ(snes_ram[0x1816], 0xab);
}

TEST(SnesObc1, WindowUnmappedWithoutTheChip)
{
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, 0x00, -1, "");
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image));
	ASSERT_EQ(snes_get_state(m)->cart_chip, CHIP_NONE);
	m.run_frames(1);
	obc1_state = { 0x1800, 5, 2 };
	m.clear_log();
	EXPECT_EQ(sys_peek(m, 0x007ff2), sneschip::open_bus(m));
	EXPECT_NE(m.log().find("snes_r_bank1: Unmapped external chip read: 7ff2"), std::string::npos) << m.log();
	sys_poke(m, 0x007ff2, 0xab);
	EXPECT_EQ(snes_ram[0x1816], 0x00);
	EXPECT_EQ(snes_ram[0x1ff2], 0x00);
}

// Work RAM, the chip RAM and the three fields.
std::vector<uint8_t> obc1_bytes(sys_machine &m)
{
	std::vector<uint8_t> bytes = sys_program_bytes(m, 0x7e0000, 0x7fffff);
	bytes.insert(bytes.end(), snes_ram, snes_ram + 0x2000);
	for (uint32_t v : { obc1_state.offset, obc1_state.address, obc1_state.shift })
		for (int i = 0; i < 4; i++)
			bytes.push_back(uint8_t(v >> (8 * i)));
	return bytes;
}

// The extra bits' shift is 0, 2, 4 or 6: one of 32 and more shifted their
// mask past its width.
TEST(SnesObc1, LoadedShiftPastTheByteIsRefused)
{
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, 0x25, -1, table_body);
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image));
	m.run_frames(3);
	const std::string own = state_saved(m, "own.sta");
	ASSERT_FALSE(own.empty());
	for (int64_t shift : { 7, 32, -1 })
		expect_refused_load(m, state_with_value(m, own, "obc1_state.shift", shift),
		                    "State not loaded: the OBC1's extra bits shift is out of range");
	EXPECT_EQ(state_loaded(m, state_with_value(m, own, "obc1_state.shift", 6)), STATERR_NONE) << state_refusal(m);
}

// Every frame the NMI counts in one of eight objects of a table that
// changes base.
TEST(SnesObc1, SaveStateRoundTrip)
{
	const std::string handlers = R"(
nmi:
	sep #$20
	inc $10
	lda $10
	and #$07
	sta $7ff6
	lda $10
	lsr a
	lsr a
	lsr a
	sta $7ff5
	lda $7ff0        ; counts in the table itself
	inc a
	sta $7ff0
	eor #$ff
	sta $7ff1
	lda $10
	sta $7ff4
	lda $10
	sta $7000
	lda $4210
	rti
irq:
	rti
)";
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, 0x25, -1, sneschip::nmi_loop_body(), handlers);
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image));
	m.run_frames(30);
	ASSERT_NE(snes_ram[0x1000], 0) << "the NMI did not run";
	expect_state_round_trip(m, 100, [&]() { return obc1_bytes(m); });
}

} // namespace
