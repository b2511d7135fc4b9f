// test_apf.cpp - the APF M-1000 and the Imagination Machine on their records,
// through "apf_4000.rom" programs of our own assembled with crasm: the
// keypads, the MC6847 mode lines, the disk glue, and "apt" tapes read back
// by a decoder in 6800 code.
#include "apfrom.h"
#include "floppytest.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "drux/formats/apf_apt.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> apf_rom(const std::string &body)
{
	return apf_rom_image(sys_assemble(ASM_6800, apf_rom_source(body), 0xf800));
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

sys_setup rom_setup(const std::string &body)
{
	sys_setup how;
	how.roms = { { "apf_4000.rom", apf_rom(body) } };
	return how;
}

// PIA 0: port A all inputs, port B all outputs, CA2 a manual output driven
// low and then to the level given.
std::string pia0_setup(bool ca2_high)
{
	return std::string("\tclr cra0\n\tclr pa0\n\tclr crb0\n\tldaa #$ff\n\tstaa pb0\n\tldaa #$04\n\tstaa crb0\n"
	                   "\tldaa #$34\n\tstaa cra0\n") +
	       (ca2_high ? "\tldaa #$3c\n\tstaa cra0\n" : "");
}

/* ----- keypads ----- */

TEST(ApfSystem, PadSelectChoosesTheKeypadPorts)
{
	// each select value written to port B, the keypad port read back into 0110-0113
	const std::string body = pia0_setup(false) + R"(
loop	ldaa #$0f
	staa pb0
	ldaa pa0
	staa $0110
	clr pb0
	ldaa pa0
	staa $0111
	ldaa #$0e
	staa pb0
	ldaa pa0
	staa $0112
	ldaa #$07
	staa pb0
	ldaa pa0
	staa $0113
	clr status
	bra loop
)";
	for (const char *system : { "apfm1000", "apfimag" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, rom_setup(body));
		m.press(ITEM_ID_1_PAD);      // joy0 bit 0
		m.press(ITEM_ID_3_PAD);      // joy2 bit 0
		m.press(ITEM_ID_ENTER_PAD);  // joy3 bit 1
		m.run_frames(3);
		ASSERT_EQ(peek(m, APF_STATUS), 0);
		EXPECT_EQ(peek(m, 0x0110), 0xff);   // nothing selected
		EXPECT_EQ(peek(m, 0x0111), 0xfc);   // all four ANDed
		EXPECT_EQ(peek(m, 0x0112), 0xfe);   // joy0 only
		EXPECT_EQ(peek(m, 0x0113), 0xfd);   // joy3 only
	}
}

TEST(ApfSystem, M1000CartridgeAt8000)
{
	std::string cart(0x2000, '\0');
	cart[0] = '\x5a';
	cart[0x1fff] = '\xa5';
	sys_setup how = rom_setup("\tldaa $8000\n\tcmpa #$5a\n\tbne failed\n\tldaa $9fff\n\tcmpa #$a5\n\tbne failed\n");
	how.media.push_back({ "cart", "c.bin", cart });
	sys_machine m("apfm1000", how);
	m.run_frames(2);
	EXPECT_EQ(peek(m, APF_STATUS), 0);
}

/* ----- the MC6847 ----- */

// A screen of one byte: bit 6 takes the MC6847 to its other colour set
// only while CA2 is high.
TEST(ApfVideo, BitSixSwitchesTheColourSetOnlyWithCA2High)
{
	auto screen = [](uint8_t byte, bool ca2) {
		char fill[200];
		std::snprintf(fill, sizeof(fill), "\tldx #$0200\n\tldaa #$%02x\nfill\tstaa 0,x\n\tinx\n\tcpx #$0400\n\tbne fill\n",
		              byte);
		sys_machine m("apfm1000", rom_setup(pia0_setup(ca2) + "\tclr pb0\n" + fill));
		m.run_frames(4);
		EXPECT_EQ(peek(m, APF_STATUS), 0);
		return sys_frame(m);
	};
	const sys_picture plain_low = screen(0x01, false), plain_high = screen(0x01, true);
	const sys_picture inverse_low = screen(0x41, false), inverse_high = screen(0x41, true);
	ASSERT_FALSE(plain_low.pixels.empty());
	EXPECT_EQ(sys_picture_difference(plain_high, plain_low), "");
	EXPECT_NE(sys_picture_difference(inverse_high, inverse_low), "");
	EXPECT_NE(sys_picture_difference(inverse_low, plain_low), "");   // bit 6 also inverts
}

TEST(ApfVideo, FinalPictureAndSysrun)
{
	temp_dir dir;
	const std::string body = pia0_setup(false) + "\tclr pb0\n\tldx #$0200\nfill\tclr 0,x\n\tinx\n\tcpx #$0400\n\tbne fill\n";
	dir.write("apfm1000/apf_4000.rom", std::string(reinterpret_cast<const char *>(apf_rom(body).data()), 0x800));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "apfm1000 -rompath . -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	const sys_picture got = sys_png_picture(dir / "snap/apfm1000/final.png");
	ASSERT_FALSE(got.pixels.empty()) << out;
	sys_machine m("apfm1000", rom_setup(body));
	m.run_frames(60);
	EXPECT_EQ(sys_picture_difference(got, sys_frame(m)), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "apfm1000 -rompath . -status 100"));
	dir.write("apfimag/apf_4000.rom", std::string(reinterpret_cast<const char *>(apf_rom(body).data()), 0x800));
	dir.write("t.apt", std::string("\x00\x01\x5a", 3));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "apfimag -rompath . -cass t.apt -status 100"));
}

/* ----- "apt" tapes ----- */

TEST(ApfTape, AptSamplesAndSilence)
{
	const uint8_t zero = 0x00, both[2] = { 0x80, 0xff };
	EXPECT_EQ(apf_apt_tape_samples(&zero, 1), 40u);
	std::vector<int16_t> wave(40, 123);
	EXPECT_EQ(apf_apt_fill(wave.data(), &zero, 1), 32u);
	for (int bit = 0; bit < 8; bit++)
		for (int k = 0; k < 4; k++)
			EXPECT_EQ(wave[size_t(bit * 4 + k)], k < 2 ? 32767 : -32768);
	for (size_t i = 32; i < 40; i++)
		EXPECT_EQ(wave[i], 0);
	// a 1 bit is 5 high and 5 low
	EXPECT_EQ(apf_apt_tape_samples(both, 2), 40u + 6 + 40 + 48);
	std::vector<int16_t> two(134);
	EXPECT_EQ(apf_apt_fill(two.data(), both, 2), 38u + 80);
	EXPECT_EQ(two[4], 32767);
	EXPECT_EQ(two[5], -32768);
	EXPECT_EQ(two[9], -32768);
	EXPECT_EQ(two[10], 32767);
}

// The decoder: motor on, then each pulse's high time counted; 15 zero
// bits and a 1 bit synchronise, then four bytes go to 0120-0123 (a bit
// below 30 polls is a 0: the carry of the compare, complemented).
const char *const TAPE_DECODER = R"(
	clr cra1
	clr pa1
	clr crb1
	ldaa #$7f
	staa pb1
	ldaa #$04
	staa crb1
	ldaa #$10
	staa pb1
sync	bsr pulse
	cmpb #30
	bcs sync
	ldx #$0120
byte	ldaa #8
	staa $0118
	clr $0119
bit	bsr pulse
	cmpb #30
	rol $0119
	dec $0118
	bne bit
	ldaa $0119
	coma
	staa 0,x
	inx
	cpx #$0124
	bne byte
	bra done
; B = the length of the next high time, in polls
pulse	ldaa pb1
	bmi pulse
wait	ldaa pb1
	bpl wait
	clrb
high	incb
	ldaa pb1
	bmi high
	rts
done	nop
)";

TEST(ApfTape, ImaginationMachineReadsAnAptTapeOfOurs)
{
	const std::string tape = std::string("\x00\x01\x5a\xc3\x01\xfe", 6);
	sys_setup how = rom_setup(TAPE_DECODER);
	how.media.push_back({ "cassette", "t.apt", tape });
	sys_machine m("apfimag", how);
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_frames(30);
	ASSERT_EQ(peek(m, APF_STATUS), 0);
	EXPECT_EQ(peek(m, 0x0120), 0x5a);
	EXPECT_EQ(peek(m, 0x0121), 0xc3);
	EXPECT_EQ(peek(m, 0x0122), 0x01);
	EXPECT_EQ(peek(m, 0x0123), 0xfe);
}

TEST(ApfTape, EmptyAndOverlongAptFilesAreRefused)
{
	// every byte 0xFF makes 88 samples: past the bound from this many on
	const size_t past = size_t(CASSETTE_MAX_SAMPLES / 88 + 1);
	for (size_t size : { size_t(0), past, size_t(CASSETTE_MAX_SAMPLES / 40 + 1) })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		dir.write("apfimag/apf_4000.rom", std::string(0x800, '\0'));
		dir.write("apfimag/basic_68.rom", std::string(0x1000, '\0'));
		dir.write("apfimag/basic_80.rom", std::string(0x2000, '\0'));
		dir.write("t.apt", std::string(size, '\xff'));
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "apfimag -rompath . -cass t.apt -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("t.apt"), std::string::npos) << out;
	}
}

} // namespace

namespace {

/* ----- the disk glue ----- */

// Drive 1 chosen through 6600; sector C1 read to A000; sector C2 written
// from a pattern at A400 (i XOR 0x5A) and read back to A200. Command, track
// and sector go out complemented and the status comes back complemented
// (DRQ and BUSY read as 0); each byte is served within its 32 us.
const char *const DISK_PROGRAM = R"(
	ldaa #$08
	staa $6600
	ldaa #$ff
	staa $6501
	ldx #$a400
	clrb
pat	tba
	eora #$5a
	staa 0,x
	inx
	incb
	cpx #$a600
	bne pat
	ldaa #~$c1
	staa $6502
	ldx #$a000
	ldaa #~$80
	bsr readsec
	ldaa #~$c2
	staa $6502
	ldx #$a400
	ldaa #~$a0
	staa $6500
wpoll	ldab 0,x
wwait	ldaa $6500
	bita #$02
	bne wchk
	stab $6503
	inx
	bra wpoll
wchk	bita #$01
	beq wwait
	ldaa #~$c2
	staa $6502
	ldx #$a200
	ldaa #~$80
	bsr readsec
	bra over
; command A, data to X until the controller is done
readsec	staa $6500
rpoll	ldaa $6500
	bita #$02
	bne rchk
	ldab $6503
	stab 0,x
	inx
	bra rpoll
rchk	bita #$01
	beq rpoll
	rts
over	nop
)";

TEST(ApfDisk, DriveSelectAndASectorWrittenReadsBackAsWritten)
{
	sys_setup how = rom_setup(DISK_PROGRAM);
	how.roms["basic_68.rom"] = {};
	how.media.push_back({ "flop2", "d.dsk", dsk_image([](int s, int i) { return uint8_t(s * 16 + i); }) });
	sys_machine m("apfimag", how);
	m.run_seconds(3);
	ASSERT_EQ(peek(m, APF_STATUS), 0);
	EXPECT_NE(m.log().find("disc w 0000 0008"), std::string::npos) << m.log();
	// the stored sector as it is in the image
	for (int i : { 0, 1, 100, 255, 256, 511 })
		EXPECT_EQ(peek(m, offs_t(0xa000 + i)), uint8_t(i)) << i;
	// the written one as the program wrote it
	for (int i : { 0, 1, 100, 255, 256, 511 })
		EXPECT_EQ(peek(m, offs_t(0xa200 + i)), uint8_t(i ^ 0x5a)) << i;
}

} // namespace
