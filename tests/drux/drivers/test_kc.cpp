// The KC 85/2 to 85/5: records and BIOS choices, the bank windows by PIO
// and port writes, the keyboard's pulse trains measured by the CTC, the
// frame trigger, a CTC interrupt with the PIO idle, the tape strobe, the
// speaker bits, KCC quickloads (and bad ones), and the screens of both
// memory layouts with blinking. No CAOS is free: the machines boot our
// stand-in (tests/support/kc85caos.h), assembled here with pasmo.
#include "systest.h"
#include "kc85caos.h"

#include "drux/drivers/kc.h"
#include "drux/eventlst.h"
#include "emu/driver.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::string> isr_list;

// The machine booted on our CAOS with the body and routines; fills the
// other ROMs with a signature byte each.
sys_setup kc_setup(const std::string &system, const std::string &body, const isr_list &isr = {})
{
	sys_setup how;
	std::string error;
	std::vector<uint8_t> caos = kc85caos::rom(body, isr, &error);
	if (caos.empty())
	{
		ADD_FAILURE() << "pasmo: " << error;
		return how;
	}
	caos[0] = 0xee;   // E000
	how.roms[kc85caos::caos_e_file(system)] = caos;
	if (system == "kc85_3")
		how.roms["basic_c0.853"] = { 0xba };
	if (system == "kc85_4")
	{
		how.roms["basic_c0.854"] = { 0xba };
		how.roms["caos__c0.854"] = { 0xcc };
	}
	if (system == "kc85_5")
	{
		how.roms["basic_c0.855"] = { 0xba };
		how.roms["caos__c0.855"] = { 0xcc };
	}
	return how;
}

#define BOOT_KC(m, system, body, ...)                                    \
	sys_setup how_ = kc_setup(system, body, ##__VA_ARGS__);              \
	if (how_.roms.empty())                                               \
		FAIL() << "our Z80 program did not assemble";                    \
	sys_machine m(system, how_)

#define BOOT_KC_WITH(m, system, body, isr, media_)                       \
	sys_setup how_ = kc_setup(system, body, isr);                        \
	if (how_.roms.empty())                                               \
		FAIL() << "our Z80 program did not assemble";                    \
	how_.media = media_;                                                 \
	sys_machine m(system, how_)

uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }
uint16_t ram_word(sys_machine &m, uint16_t a) { return uint16_t(ram(m)[a] | ram(m)[a + 1] << 8); }

const char *const idle = "\tdi\nidle:\tjr idle\n";

/* ----- records ----- */

TEST(KcRecords, BiosChoicesAndRamSize)
{
	// clang-format off
	const struct { const char *name, *parent; std::vector<std::string> words; } records[] = {
		{ "kc85_2",  "0",      { "HC900 / KC 85/2", "\"hc900\"", "\"caos22\"", "<ramoption default=\"1\">65536</ramoption>" } },
		{ "kc85_3",  "kc85_2", { "\"caos31\"", "\"caos33\"", "\"caos34\"", "\"pi88ge\"", "\"pi88sw\"", "\"pi88ws\"" } },
		{ "kc85_4",  "kc85_2", { "\"caos42\"", "\"caos41\"", "basic_c0.854" } },
		{ "kc85_4d", "kc85_2", { "\"caos42\"", "Disk Interface Module (D004)", "tag=\"disc\"", "briefname=\"flop4\"" } },
		{ "kc85_5",  "kc85_2", { "\"caos44\"", "\"caos43\"", "basic_c0.855" } },
	};
	// clang-format on
	for (const auto &r : records)
		sys_expect_record(r.name, r.parent, 0, r.words);
}

/* ----- bank windows ----- */

struct bank_row
{
	offs_t port;     // 0: no write, only the checks
	uint8_t data;
	offs_t address;
	uint8_t want;
	const char *log; // a line the write logs, or null
};

void run_bank_rows(sys_machine &m, const bank_row *rows, size_t count)
{
	for (size_t i = 0; i < count; i++)
	{
		const bank_row &r = rows[i];
		SCOPED_TRACE(testing::Message() << "row " << i << ": port " << std::hex << r.port << " data " << int(r.data)
		                                << " at " << r.address);
		m.clear_log();
		if (r.port != 0)
			sys_out(m, r.port, r.data);
		EXPECT_EQ(sys_peek(m, r.address), r.want);
		if (r.log != nullptr)
		{
			EXPECT_NE(m.log().find(r.log), std::string::npos) << m.log();
		}
	}
}

const uint8_t kUnmapped = 0x00;   // the program space's unmapped value

TEST(KcBanks, Kc85_3WindowsFollowThePio)
{
	BOOT_KC(m, "kc85_3", idle);
	m.run_frames(1);
	uint8_t *r = ram(m);
	r[0x0000] = 0x10, r[0x4000] = 0x48, r[0x8000] = 0x80, r[0xc000] = 0xc0;
	// clang-format off
	const bank_row rows[] = {
		{ 0,    0,    0x0000, 0x10, nullptr }, { 0, 0, 0x4000, 0xc0, nullptr }, { 0, 0, 0x8000, 0x80, nullptr },
		{ 0,    0,    0xc000, kUnmapped, nullptr }, { 0, 0, 0xe000, 0xee, nullptr },
		{ 0x89, 0x00, 0x8000, 0x80, nullptr },                       // IRM whatever PIO B says
		{ 0x88, 0x0b, 0x8000, kUnmapped, "no memory at ram8!\n" },  // and nothing without it
		{ 0x89, 0x20, 0x8000, 0x48, "RAM8 write protected\n" },
		{ 0x88, 0x8b, 0xc000, 0xba, "BASIC rom 0x0c000\n" },
		{ 0x88, 0x09, 0x0000, kUnmapped, "no memory at ram0!\n" },
		{ 0x88, 0x03, 0x0000, 0x10, "ram0 write protected\n" },
		{ 0x88, 0x02, 0xe000, kUnmapped, "no rom 0x0e000\n" },
	};
	// clang-format on
	run_bank_rows(m, rows, sizeof(rows) / sizeof(rows[0]));

	// write protection keeps the RAM; enabling writes reaches it
	sys_poke(m, 0x0000, 0x11);
	sys_poke(m, 0x8000, 0x49);
	EXPECT_EQ(r[0x0000], 0x10);
	EXPECT_EQ(r[0x4000], 0x48);
	sys_out(m, 0x88, 0x0b);
	sys_out(m, 0x89, 0x60);
	sys_poke(m, 0x0000, 0x11);
	sys_poke(m, 0x8000, 0x49);
	EXPECT_EQ(r[0x0000], 0x11);
	EXPECT_EQ(r[0x4000], 0x49);

	m.clear_log();
	EXPECT_EQ(sys_in(m, 0x80), 0xff);
	EXPECT_NE(m.log().find("unhandled port r: 0080\n"), std::string::npos) << m.log();
	sys_out(m, 0x84, 0x01);
	EXPECT_NE(m.log().find("unhandled port w: 0084\n"), std::string::npos) << "no 84h on the 85/3";
}

TEST(KcBanks, Kc85_4PlanesPortsAndRoms)
{
	for (const char *system : { "kc85_4", "kc85_5" })
	{
		SCOPED_TRACE(system);
		BOOT_KC(m, system, idle);
		m.run_frames(1);
		uint8_t *r = ram(m), *v = kc85.video_ram;
		ASSERT_NE(v, nullptr);
		r[0x4000] = 0x44, r[0x8000] = 0x81, r[0xa800] = 0x8a, r[0xc000] = 0x8c;
		v[0x0000] = 0xa0, v[0x4000] = 0xa4, v[0x8000] = 0xa8, v[0xc000] = 0xac, v[0x2800] = 0xb2;
		// clang-format off
		const bank_row rows[] = {
			{ 0,    0,    0x4000, 0x44, nullptr }, { 0, 0, 0x8000, 0xa0, nullptr }, { 0, 0, 0xa800, 0xb2, nullptr },
			{ 0,    0,    0xc000, kUnmapped, nullptr }, { 0, 0, 0xe000, 0xee, nullptr },
			{ 0x84, 0x02, 0x8000, 0xa4, "0x084 W: 02\n" }, { 0, 0, 0xa800, 0xb2, nullptr },
			{ 0x84, 0x04, 0x8000, 0xa8, nullptr },         { 0, 0, 0xa800, 0xb2, nullptr },
			{ 0x85, 0x06, 0x8000, 0xac, nullptr },         { 0, 0, 0xa800, 0xb2, nullptr },
			{ 0x88, 0x0b, 0x8000, 0x81, nullptr },         { 0, 0, 0xa800, 0x8a, nullptr },   // RAM8 block 0
			{ 0x84, 0x10, 0x8000, 0x8c, nullptr },                                          // block 1
			{ 0x89, 0x00, 0x8000, kUnmapped, "no memory at ram8\n" },
			{ 0x88, 0x8f, 0xc000, 0xba, "BASIC rom 0x0c000\n" },
			{ 0x86, 0x81, 0xc000, 0xcc, "CAOS rom 0x0c000\n" },                             // over BASIC
			{ 0x87, 0x01, 0xc000, 0xba, "0x086 W: 01\n" },
			{ 0x86, 0x00, 0x4000, kUnmapped, "no memory at ram4!\n" },
		};
		// clang-format on
		run_bank_rows(m, rows, sizeof(rows) / sizeof(rows[0]));
		for (const auto &p : { std::pair<offs_t, offs_t>{ 0x84, 0x85 }, { 0x86, 0x87 } })
		{
			sys_out(m, p.first, 0x5a);
			EXPECT_EQ(sys_in(m, p.first), 0x5a);
			EXPECT_EQ(sys_in(m, p.second), 0x5a);
			sys_out(m, p.second, 0x3c);
			EXPECT_EQ(sys_in(m, p.first), 0x3c);
		}
		m.clear_log();
		EXPECT_EQ(sys_in(m, 0x80), 0xff);
		EXPECT_NE(m.log().find("unhandled port r: 0080\n"), std::string::npos) << m.log();
	}
}

// The CPU's own view on every record: IRM and RAM8 hold different bytes at
// 8000, and sysrun stops on the status block.
TEST(KcBanks, SysrunPassesOnTheStandInsBankCheck)
{
	const std::string body = R"(
	ld a, 5Ah
	ld (8000h), a
	ld a, 0Bh
	out (88h), a     ; IRM off
	ld a, 60h
	out (89h), a     ; RAM8 read and write
	ld a, 0A5h
	ld (8000h), a
	ld a, 0Fh
	out (88h), a     ; IRM on again
	ld a, (8000h)
	cp 5Ah
	jr nz, fail
)" + std::string(kc85caos::passed) + "fail:\tjr fail\n";
	for (const char *system : { "kc85_2", "kc85_3", "kc85_4", "kc85_4d", "kc85_5" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		const sys_setup how = kc_setup(system, body);
		ASSERT_FALSE(how.roms.empty());
		sys_write_rom_set(dir, system, how.roms);
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status 40"));
	}
}

/* ----- keyboard, frame trigger, CTC interrupt, tape, speaker ----- */

// PIO B interrupts on each pulse; the routine keeps the steps of CTC
// channel 3 (prescaler 256, 185.6 us a step) since the last pulse.
const char *const keyboard_body = R"(
	ld a, 0Fh
	out (8Bh), a     ; port B output: BSTB interrupts
	ld a, 83h
	out (8Bh), a
	ld a, 27h
	out (8Fh), a     ; channel 3: timer, prescaler 256
	xor a
	out (8Fh), a
	ld hl, DATA + 4
	ld (DATA), hl
	in a, (8Fh)
	ld (DATA + 2), a
	ld a, 60h
	out (89h), a     ; BRDY up
	ei
wait:	jr wait
)";

const char *const keyboard_isr = R"(
	push af
	push bc
	push hl
	in a, (8Fh)
	ld b, a
	ld a, (DATA + 2)
	sub b
	ld hl, (DATA)
	ld (hl), a
	inc hl
	ld (DATA), hl
	ld a, b
	ld (DATA + 2), a
	ld a, 60h
	out (89h), a
	pop hl
	pop bc
	pop af
)";

TEST(KcKeyboard, PulseTrainsMeasuredByTheCtc)
{
	// steps between pulses: the shift bit, code bits 0-5, the 14 empty steps and the closing pulse
	const struct { const char *what; input_item_id key; bool shift; std::vector<int> steps; } cases[] = {
		{ "a", ITEM_ID_A, false, { 8, 8, 6, 6, 6, 6, 6, 15 } },
		{ "A", ITEM_ID_A, true, { 6, 8, 6, 6, 6, 6, 6, 15 } },
		{ "Enter (code 63)", ITEM_ID_ENTER, false, { 8, 8, 8, 8, 8, 8, 8, 15 } },
		{ "r (code 48)", ITEM_ID_R, false, { 8, 6, 6, 6, 6, 8, 8, 15 } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		BOOT_KC(m, "kc85_3", keyboard_body, isr_list{ { "PIO_B", keyboard_isr } });
		m.run_frames(5);
		m.press(c.key);
		if (c.shift)
			m.press(ITEM_ID_LSHIFT);
		m.run_frames(25);   // held for half a second: one code
		m.release_all();
		m.run_frames(10);
		const int pulses = ram_word(m, kc85caos::kData) - (kc85caos::kData + 4);
		ASSERT_EQ(pulses, 9) << "a leading pulse, seven bits and a closing pulse";
		const size_t said = m.log().find("PIO B Ready\n");
		EXPECT_NE(said, std::string::npos) << "BRDY, raised at each pulse, is said once";
		EXPECT_EQ(m.log().find("PIO B Ready", said + 1), std::string::npos);
		for (size_t i = 0; i < c.steps.size(); i++)
		{
			const double want = c.steps[i] * 1.024e-3 * 1379310.0 / 256.0;
			EXPECT_NEAR(ram(m)[kc85caos::kData + 5 + i], want, 1.5) << "interval " << i;
		}
	}
}

TEST(KcKeyboard, TrainIsSixtyThreeStepsAndLostWithoutBrdy)
{
	// the routine leaves port B alone: the first pulse lowers BRDY and the rest are lost
	std::string isr = keyboard_isr;
	isr.replace(isr.find("\tld a, 60h\n\tout (89h), a"), std::strlen("\tld a, 60h\n\tout (89h), a"), "");
	BOOT_KC(m, "kc85_3", keyboard_body, isr_list{ { "PIO_B", isr } });
	m.run_frames(2);
	m.press(ITEM_ID_A);
	m.run_for(attotime_make(0, 45 * (ATTOSECONDS_PER_SECOND / 1000)));
	ASSERT_EQ(kc85.transmit_state, 2);
	EXPECT_EQ(kc85.pulses_pending + kc85.pulse_index, 63);
	m.run_frames(10);
	EXPECT_EQ(kc85.transmit_state, 1) << "the train went on to its end";
	EXPECT_EQ(kc85.brdy, 0);
	EXPECT_EQ(ram_word(m, kc85caos::kData), kc85caos::kData + 5) << "the leading pulse only";
}

// Channels 2 and 3 count rising edges of TRG2 and TRG3.
TEST(KcTriggers, FrameFlipFlopGivesSquareWaveOf39936Microseconds)
{
	const std::string body = R"(
	ld a, 0D7h
	out (8Eh), a     ; channel 2: counter, rising edge, interrupts
	ld a, 1
	out (8Eh), a
	ld a, 0D7h
	out (8Fh), a
	ld a, 1
	out (8Fh), a
	ei
wait:	jr wait
)";
	const std::string count2 = "\tpush hl\n\tld hl, (DATA)\n\tinc hl\n\tld (DATA), hl\n\tpop hl\n";
	const std::string count3 = "\tpush hl\n\tld hl, (DATA + 2)\n\tinc hl\n\tld (DATA + 2), hl\n\tpop hl\n";
	BOOT_KC(m, "kc85_3", body, isr_list{ { "CTC2", count2 }, { "CTC3", count3 } });
	ram(m)[kc85caos::kData] = ram(m)[kc85caos::kData + 1] = 0;
	ram(m)[kc85caos::kData + 2] = ram(m)[kc85caos::kData + 3] = 0;
	m.run_for(attotime_make(4, 3600 * (ATTOSECONDS_PER_SECOND / 1000000)));   // 100 periods and 10 ms
	EXPECT_EQ(ram_word(m, kc85caos::kData), 100);
	EXPECT_EQ(ram_word(m, kc85caos::kData + 2), 100);
}

// Channel 0 times 100 x 16 clocks while the CPU counts in HL: the interrupt
// comes when the count runs out, with the PIO idle.
TEST(KcTriggers, CtcInterruptTakenAtOnceWithThePioIdle)
{
	const std::string body = R"(
	ld a, 87h
	out (8Ch), a     ; channel 0: timer, prescaler 16, interrupts
	ld a, 100
	out (8Ch), a
	ld hl, 0
	ei
count:	inc hl           ; 6 + 12 cycles a round
	jr count
)";
	const std::string isr = "\tld (DATA), hl\n\tdi\nstop:\tjr stop\n";
	BOOT_KC(m, "kc85_3", body, isr_list{ { "CTC0", isr } });
	ram(m)[kc85caos::kData] = ram(m)[kc85caos::kData + 1] = 0;
	m.run_frames(5);
	const double cycles = 100 * 16 * 1750000.0 / 1379310.0;   // 2030
	EXPECT_NEAR(ram_word(m, kc85caos::kData), (cycles - 14) / 18, 3);
}

std::string square_wave(int amplitude, int frequency, int seconds)
{
	const int rate = 48000;
	std::vector<int16_t> samples(size_t(rate * seconds));
	for (size_t i = 0; i < samples.size(); i++)
		samples[i] = int16_t((i * 2 * size_t(frequency) / size_t(rate)) % 2 ? -amplitude : amplitude);
	return sys_wav_file(samples, uint32_t(rate));
}

// PIO A interrupts on each strobe of the 4800 Hz sampler; the routine counts.
const char *const tape_body = R"(
	ld hl, 0
	ld (DATA), hl
	ld a, 0Fh
	out (8Ah), a
	ld a, 83h
	out (8Ah), a
	ld a, 4Fh
	out (88h), a     ; motor on, ARDY up
	ei
wait:	jr wait
)";
const char *const tape_isr = R"(
	push af
	push hl
	ld hl, (DATA)
	inc hl
	ld (DATA), hl
	ld a, 4Fh
	out (88h), a
	pop hl
	pop af
)";

TEST(KcTape, LevelsAboveTheThresholdStrobe)
{
	// 0.0038 of full scale is 124.5
	const struct { int amplitude; int strobes; } cases[] = { { 124, 0 }, { 126, 600 }, { 16000, 600 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.amplitude);
		BOOT_KC_WITH(m, "kc85_3", tape_body, (isr_list{ { "PIO_A", tape_isr } }),
		             (std::vector<sys_setup::medium>{ { "cassette", "tape.wav", square_wave(c.amplitude, 600, 2) } }));
		m.run_frames(5);
		const int before = ram_word(m, kc85caos::kData);
		m.run_frames(50);
		EXPECT_NEAR(ram_word(m, kc85caos::kData) - before, c.strobes, 3);
		// ARDY rises at every strobe and is said once
		const size_t at = m.log().find("PIO A Ready\n");
		EXPECT_NE(at, std::string::npos);
		EXPECT_EQ(m.log().find("PIO A Ready", at + 1), std::string::npos);
	}
}

TEST(KcTape, MotorOnTwiceArmsTheSamplerOnce)
{
	BOOT_KC(m, "kc85_3", idle);
	m.run_frames(1);
	EXPECT_FALSE(timer_is_enabled(kc85.cassette_timer));
	sys_out(m, 0x88, 0x4f);
	EXPECT_TRUE(timer_is_enabled(kc85.cassette_timer));
	m.run_cycles(1000);
	const attotime next = timer_get_expire_time(kc85.cassette_timer);
	sys_out(m, 0x88, 0x4f);
	EXPECT_EQ(attotime_compare(timer_get_expire_time(kc85.cassette_timer), next), 0) << "not armed again";
	sys_out(m, 0x88, 0x0f);
	EXPECT_FALSE(timer_is_enabled(kc85.cassette_timer));
}

// The stand-in toggles port B bits at about 1 kHz.
TEST(KcSpeaker, PortBBitsOneToFourSoundAtFullLevel)
{
	auto level = [](int mask) {
		char body[400];
		std::snprintf(body, sizeof(body), R"(
	ld c, 0
tone:	ld a, c
	xor %d
	ld c, a
	out (89h), a
	ld b, 60
delay:	djnz delay
	jr tone
)",
		              mask);
		sys_setup how = kc_setup("kc85_3", body);
		if (how.roms.empty())
			return -1.0;
		how.record = true;
		sys_machine m("kc85_3", how);
		m.run_frames(20);
		return sys_tone_level(sys_channel(m.samples(), 0), m.samples().size() / 4);
	};
	const double loud = level(0x02);
	EXPECT_GT(loud, 1000.0);
	for (int mask : { 0x04, 0x08, 0x10, 0x1e })
		EXPECT_NEAR(level(mask), loud, loud * 0.05) << mask;
	for (int mask : { 0x01, 0x20, 0x80 })
		EXPECT_LT(level(mask), 10.0) << mask;
}

/* ----- KCC quickload ----- */

std::string kcc(uint16_t load, uint16_t end, const std::string &data)
{
	std::string file(128, '\0');
	file[17] = char(load & 0xff), file[18] = char(load >> 8);
	file[19] = char(end & 0xff), file[20] = char(end >> 8);
	return file + data;
}

TEST(KcQuickload, DataLandsInTheRamPastRomAndWraps)
{
	// clang-format off
	const struct { const char *what; std::string file; std::vector<std::pair<uint16_t, uint8_t>> ram; const char *log; } cases[] = {
		{ "under the CAOS ROM",      kcc(0xe000, 128 + 4, "\x01\x02\x03\x04"),
		  { { 0xe000, 1 }, { 0xe003, 4 }, { 0xe004, 0xcd } }, nullptr },
		{ "wrapping past FFFF",      kcc(0xfffe, 128 + 4, "\x01\x02\x03\x04"),
		  { { 0xfffe, 1 }, { 0xffff, 2 }, { 0x0000, 3 }, { 0x0001, 4 } }, nullptr },
		{ "end address 128",         kcc(0x3000, 128, "\x01\x02"),          { { 0x3000, 0xcd } }, nullptr },
		{ "end address 100",         kcc(0x3000, 100, "\x01\x02"),          { { 0x3000, 0xcd } }, nullptr },
		{ "fewer bytes than asked",  kcc(0x3000, 128 + 16, "\x01\x02\x03\x04"),
		  { { 0x3003, 4 }, { 0x3004, 0xcd } }, "kcc: the file holds 4 of the 16 bytes its header gives\n" },
		{ "the header alone",        kcc(0x3000, 128 + 16, ""),
		  { { 0x3000, 0xcd } }, "kcc: the file holds 0 of the 16 bytes" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		BOOT_KC_WITH(m, "kc85_3", idle, isr_list{}, (std::vector<sys_setup::medium>{ { "quickload", "prog.kcc", c.file } }));
		m.run_frames(2);
		for (const auto &b : c.ram)
			EXPECT_EQ(ram(m)[b.first], b.second) << std::hex << b.first;
		if (c.log != nullptr)
		{
			EXPECT_NE(m.log().find(c.log), std::string::npos) << m.log();
		}
		EXPECT_NE(m.log().find("File loaded!\r\n"), std::string::npos);
		if (std::strcmp(c.what, "under the CAOS ROM") == 0)
		{
			EXPECT_EQ(sys_peek(m, 0xe000), 0xee) << "the CPU still sees the ROM";
		}
	}
}

// Bad files: a KCC shorter than its header block fails; tapes cut inside a
// sample or a chunk load what they hold or fail with a message, reading
// nothing past their ends (AddressSanitizer).
TEST(KcQuickload, BadFilesFailOrLoadWhatTheyHold)
{
	const std::string tape = square_wave(16000, 600, 1);
	std::string short_chunk = tape.substr(0, 44 + 1001);   // the data chunk says more, ends mid-sample
	std::string odd = tape.substr(0, 44 + 1001);
	const uint32_t odd_size = 1001;
	std::memcpy(&odd[40], &odd_size, 4);                  // an odd data chunk
	// clang-format off
	const struct { const char *what, *option, *file; std::string bytes; bool fails; const char *message; } cases[] = {
		{ "an empty kcc",               "-quik", "empty.kcc", "",                    true,  "load (empty.kcc) failed: The file is empty" },
		{ "a kcc of 100 bytes",         "-quik", "short.kcc", std::string(100, '\1'), true,
		  "load (short.kcc) failed: The file is 100 bytes long; the smallest image is 128 bytes" },
		{ "a wav cut in its data",      "-cass", "cut.wav",   short_chunk,           false, nullptr },
		{ "a wav of an odd data chunk", "-cass", "odd.wav",   odd,                   false, nullptr },
		{ "a wav cut in its header",    "-cass", "head.wav",  tape.substr(0, 30),    true,  "head.wav" },
	};
	// clang-format on
	const sys_setup how = kc_setup("kc85_3", tape_body, isr_list{ { "PIO_A", tape_isr } });
	ASSERT_FALSE(how.roms.empty());
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		sys_write_rom_set(dir, "kc85_3", how.roms);
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("kc85_3 -rompath . ") + c.option + " " + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 2",
		                                 &status);
		ASSERT_TRUE(WIFEXITED(status)) << out;
		if (c.fails)
		{
			EXPECT_NE(WEXITSTATUS(status), 0) << out;
			EXPECT_NE(out.find(c.message), std::string::npos) << out;
		}
		else
			EXPECT_EQ(WEXITSTATUS(status), 0) << out;
	}
}

/* ----- screens ----- */

const uint32_t kPalette[24] = {
	0x000000, 0x0000d0, 0xd00000, 0xd000d0, 0x00d000, 0x00d0d0, 0xd0d000, 0xd0d0d0,
	0x000000, 0x6000a0, 0xa06000, 0xa00060, 0x00a060, 0x0060a0, 0xa0a060, 0xd0d0d0,
	0x000000, 0x0000a0, 0xa00000, 0xa000a0, 0x00a000, 0x00a0a0, 0xa0a000, 0xa0a0a0,
};

// The pixel of a cell's bytes: bit 7 leftmost; colour bit 7 blinks.
uint32_t cell_pixel(uint8_t pixels, uint8_t colour, int bit, bool blink)
{
	const uint32_t background = kPalette[16 + (colour & 7)];
	const bool on = (pixels >> (7 - bit)) & 1;
	if (!on || (blink && (colour & 0x80)))
		return background;
	return kPalette[(colour >> 3) & 15];
}

// The 85/3 IRM offsets of a cell (pixel byte from 8000, colour from A800).
void kc85_3_cell(int column, int line, uint16_t *pixel, uint16_t *colour)
{
	const int y = line;
	if (column < 32)
	{
		*pixel = uint16_t(((y & 3) << 7) | (((y >> 2) & 3) << 5) | ((y >> 4) << 9) | column);
		*colour = uint16_t(((y >> 2) << 5) | column);
	}
	else
	{
		*pixel = uint16_t(0x2000 | ((y >> 6) << 9) | ((y & 3) << 7) | (((y >> 4) & 3) << 3) | (((y >> 2) & 3) << 5) |
		                  (column & 7));
		*colour = uint16_t(0x800 | ((y >> 6) << 7) | (((y >> 2) & 3) << 5) | (((y >> 4) & 3) << 3) | (column & 7));
	}
}

// The IRM fill of the stand-in: byte at address a is (low XOR high) rotated left.
uint8_t irm_byte(uint16_t a)
{
	const uint8_t x = uint8_t((a & 0xff) ^ (a >> 8));
	return uint8_t((x << 1) | (x >> 7));
}

TEST(KcScreen, Kc85_3IrmInFinalPng)
{
	const std::string body = R"(
	ld hl, 8000h
fill:	ld a, l
	xor h
	rlca
	ld (hl), a
	inc hl
	ld a, h
	cp 0B2h
	jr nz, fill
)" + std::string(kc85caos::passed) + "done:\tjr done\n";
	const sys_setup how = kc_setup("kc85_3", body);
	ASSERT_FALSE(how.roms.empty());
	temp_dir dir;
	sys_write_rom_set(dir, "kc85_3", how.roms);
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "kc85_3 -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(320, 256, [](int x, int y) {
		uint16_t p, c;
		kc85_3_cell(x / 8, y, &p, &c);
		return cell_pixel(irm_byte(uint16_t(0x8000 + p)), irm_byte(uint16_t(0xa800 + c)), x % 8, false);
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/kc85_3/final.png"), want), "");
	// line 0, column 32: pixel byte at A000, colour at B000
	uint16_t p, c;
	kc85_3_cell(32, 0, &p, &c);
	EXPECT_EQ(0x8000 + p, 0xa000);
	EXPECT_EQ(0xa800 + c, 0xb000);
}

// Which cells the video circuit draws at each cycle of a frame with no
// event before cycle 1008: the drawing lines start at 1008, 112 cycles
// each, and the 110-cycle horizontal cycle draws one cell a cycle in its
// states 1 (phases 1-70).
std::vector<int> cell_cycles()
{
	std::vector<int> cycle(40 * 256, -1);
	for (int line = 0; line < 256; line++)
	{
		int column = 0;
		for (int j = 0; j < 112; j++)
		{
			const int phase = (line * 112 + j) % 110;
			if (phase >= 1 && phase <= 70 && column < 40)
				cycle[size_t(line * 40 + column++)] = 1008 + line * 112 + j;
		}
	}
	return cycle;
}

TEST(KcScreen, BlinkEventsTakeEffectFromTheirCycle)
{
	BOOT_KC(m, "kc85_3", idle);
	uint8_t *r = ram(m);
	// every cell: pixels AA, white on blue; odd columns blink
	for (int line = 0; line < 256; line++)
		for (int column = 0; column < 40; column++)
		{
			uint16_t p, c;
			kc85_3_cell(column, line, &p, &c);
			r[0x8000 + p] = 0xaa;
			r[0xa800 + c] = uint8_t(0x39 | ((column & 1) << 7));
		}
	m.run_frames(3);
	const std::vector<int> cycle = cell_cycles();
	auto picture = [&](int blink_from) {
		return sys_computed_picture(320, 256, [&](int x, int y) {
			const int column = x / 8;
			return cell_pixel(0xaa, uint8_t(0x39 | ((column & 1) << 7)), x % 8,
			                  cycle[size_t(y * 40 + column)] >= blink_from);
		});
	};
	EXPECT_EQ(sys_picture_difference(sys_frame(m), picture(1 << 30)), "") << "blink value 0 from video start";

	for (int at : { 15000, 15037, 1100 })
	{
		SCOPED_TRACE(at);
		event_list_reset();
		event_list_add(0, 0x00, 0);
		event_list_add(0, 0x80, at);
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), picture(at)), "");
	}
	// no events: the whole frame with the last value
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), picture(0)), "");
}

// CTC channel 2 counts the frame trigger; each ZC/TO2 pulse flips the
// blink phase while PIO B bit 7 is set, and the frames show both phases.
TEST(KcScreen, CtcChannelTwoBlinksWhilePioBBitSevenIsSet)
{
	for (const uint8_t port_b : { 0xe0, 0x60 })
	{
		SCOPED_TRACE(int(port_b));
		char body[300];
		std::snprintf(body, sizeof(body), R"(
	ld a, 57h
	out (8Eh), a     ; channel 2: counter, rising edge, no interrupt
	ld a, 1
	out (8Eh), a
	ld a, %d
	out (89h), a
idle:	jr idle
)",
		              port_b);
		BOOT_KC(m, "kc85_3", body);
		uint8_t *r = ram(m);
		for (int a = 0x8000; a < 0xa800; a++)
			r[a] = 0xff;
		for (int a = 0xa800; a < 0xb200; a++)
			r[a] = 0xb9;   // blinking white on blue
		m.run_frames(1);
		const uint8_t phase = kc85.blink_ff;
		m.run_seconds(1);
		EXPECT_EQ(kc85.blink_ff, port_b & 0x80 ? phase ^ 1 : phase) << "25 pulses flip it";
		int foreground = 0, background = 0;
		for (int frame = 0; frame < 6; frame++)
		{
			m.run_frames(1);
			const sys_picture picture = sys_frame(m);
			ASSERT_EQ(picture.width, 320);
			(picture.at(0, 128) == (0xff000000u | kPalette[7]) ? foreground : background)++;
		}
		EXPECT_GT(foreground, 0);
		EXPECT_EQ(background > 0, (port_b & 0x80) != 0);
	}
}

TEST(KcScreen, Kc85_4ScreenOneFromTheNextFrame)
{
	BOOT_KC(m, "kc85_4", idle);
	m.run_frames(1);
	uint8_t *v = kc85.video_ram;
	for (uint32_t o = 0; o < 0x10000; o++)
		v[o] = uint8_t((o * 7) ^ (o >> 8) ^ (o >> 14));
	auto screen = [&](uint32_t base) {
		return sys_computed_picture(320, 256, [&, base](int x, int y) {
			const uint32_t o = uint32_t(x / 8) * 256 + uint32_t(y);
			return cell_pixel(v[base + o], v[base + 0x4000 + o], x % 8, false);
		});
	};
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen(0)), "");
	sys_out(m, 0x84, 0x29);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen(0x8000)), "") << "screen 1";
	sys_out(m, 0x84, 0x28);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen(0)), "");
}

} // anonymous namespace
