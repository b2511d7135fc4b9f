// The PC family's machine glue, run by BIOS stand-ins of ours (pcbios.h):
// the DMA page registers and memory refresh, the 8255's switches and
// keyboard shift register, the NMI mask, the mouse routing, the YM3812
// ports and the speaker; and the keyboard latch on a test machine of ours
// that has the shared PC keyboard behind its 8255.
#include "pcsystest.h"

#include "drux/drivers/pc.h"
#include "drux/devices/druxram.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/pckeybrd.h"
#include "emu/machine/ppi8255.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(PcCore, EachRecordBootsOurBios)
{
	for (const char *system : { "ibm5150", "ibm5160", "pc" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_setup(system, ""));
		EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	}
}

TEST(PcCore, Records)
{
	sys_expect_record("ibm5150", "0", 0,
	                  { "IBM PC 5150", "International Business Machines", "\"rev3\"", "\"rev1\"", "\"rev2\"",
	                    "1501476.u33", "5700671.u33", "5000019.u29", "wdbios.rom", "5788005.u33", "cassette",
	                    "floppydisk1", "harddisk4", "Serial mouse", "RAM banks", "ym3812", "saa1099.2", ">655360<" });
	sys_expect_record("ibm5160", "ibm5150", 0,
	                  { "IBM XT 5160", "\"rev4\"", "IBM XT 5160 05/09/86", "68x4370.u19", "62x0890.u18",
	                    "1501512.u18", "62x0851.u18", "5000026.u18", ">655360<" });
	sys_expect_record("pc", "ibm5150", 0, { "PC (CGA)", "&lt;generic&gt;", "1987", "pcxt.rom", "wdbios.rom" });
	const std::string xml = sys_listxml("ibm5160");
	EXPECT_EQ(xml.find("cassette"), std::string::npos);
}

// The high switch nibble with two drives and the colour card.
TEST(PcCore, CgaSystemsShowSwitchNibbleSix)
{
	for (const char *system : { "ibm5160", "pc" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_setup(system, ""));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		sys_out(m, 0x61, 0x08);
		EXPECT_EQ(sys_in(m, 0x62) & 0x0f, 0x6);
	}
}

TEST(PcCore, StateRoundTrip)
{
	sys_setup how = pc_setup("ibm5160", pc_busy_body(false));
	how.media = { { "floppydisk1", "disk.img", pc_test_floppy() } };
	sys_machine m("ibm5160", how);
	m.run_frames(30);
	expect_state_round_trip(m, 20);
}

/* ----- DMA ----- */

// Channel 1 moves one byte from its (unconnected) I/O side to 0x3456 under
// page 0x12: 0x23456 changes, 0x03456 and 0x13456 do not.
TEST(PcCore, PageRegisterAddsTheChannelOnePage)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", R"(
	mov ax, 0x2000
	mov es, ax
	mov byte [es:0x3456], 0xaa
	mov ax, 0x1000
	mov es, ax
	mov byte [es:0x3456], 0xaa
	mov byte [0x3456], 0xaa
	mov al, 0x12
	out 0x83, al
	out 0x0c, al          ; byte flip-flop
	mov al, 0x56
	out 0x02, al
	mov al, 0x34
	out 0x02, al
	xor al, al
	out 0x03, al
	out 0x03, al          ; one byte
	mov al, 0x45          ; single, write transfer, channel 1
	out 0x0b, al
	mov al, 0x01
	out 0x0a, al          ; unmask channel 1
	mov al, 0x05
	out 0x09, al          ; request channel 1
	mov cx, 200
	loop $
	mov ax, 0x2000
	mov es, ax
	cmp byte [es:0x3456], 0xaa
	je fail
	mov ax, 0x1000
	mov es, ax
	cmp byte [es:0x3456], 0xaa
	jne fail
	cmp byte [0x3456], 0xaa
	jne fail
)"));
	EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 1));
}

TEST(PcCore, PageRegistersByPortAndMask)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	pc_state *st = pc_get_state(m);
	sys_poke(m, 0x23456, 0x5a);
	sys_poke(m, 0x73456, 0xa5);
	struct row
	{
		offs_t  port;
		uint8_t page;
		int     channel;
		offs_t  offset, address;
	};
	const row rows[] = {
		{ 0x83, 0x12, 1, 0x3456, 0x23456 }, { 0x83, 0x12, 0, 0x3456, 0x23456 },
		{ 0x81, 0x07, 2, 0x3456, 0x73456 }, { 0x82, 0x07, 3, 0x3456, 0x73456 },
		{ 0x87, 0x1f, 1, 0xe010, 0xfe010 }, { 0x85, 0x1f, 2, 0xe010, 0xfe010 },
		{ 0x86, 0x02, 3, 0x3456, 0x23456 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.port);
		sys_out(m, r.port, r.page);
		st->active_dma_channel = r.channel;
		EXPECT_EQ(pc_dma_mem_r(m.program(), r.offset), sys_peek(m, r.address));
	}
	// 0x80 and 0x84 set nothing; every page port reads FF
	sys_out(m, 0x83, 0x00);
	sys_out(m, 0x81, 0x02);
	sys_out(m, 0x82, 0x03);
	sys_out(m, 0x80, 0x05);
	sys_out(m, 0x84, 0x05);
	const uint8_t pages[4] = { 0x00, 0x00, 0x02, 0x03 };
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(st->dma_page[0][i], pages[i]) << i;
	EXPECT_EQ(sys_in(m, 0x80), 0xff);
	EXPECT_EQ(sys_in(m, 0x83), 0xff);
}

// The refresh as a BIOS sets it up: timer 1 in mode 2 every 18 clocks and
// channel 0 reading memory in single, auto-initialised mode.
TEST(PcCore, TimerOneDrivesTheRefreshChannel)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", R"(
	mov al, 0x54          ; counter 1, LSB, mode 2
	out 0x43, al
	mov al, 18
	out 0x41, al
	out 0x0c, al
	mov al, 0xff
	out 0x01, al
	out 0x01, al
	mov al, 0x58          ; single, read, auto-initialise, channel 0
	out 0x0b, al
	mov al, 0x00
	out 0x0a, al
	mov cx, 2000
	loop $
	out 0x0c, al
	in al, 0x00
	mov ah, al
	in al, 0x00
	xchg al, ah
	mov [0x510], ax
	jmp pass
)"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	// about 10 ms of loop at 66 kHz: several hundred refresh cycles
	const unsigned address = sys_peek(m, 0x510) | (sys_peek(m, 0x511) << 8);
	EXPECT_GT(address, 100u);
	EXPECT_LT(address, 0x4000u);
}

TEST(PcCore, RefreshRequestIsRaisedOnceUntilAcknowledged)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	running_device *pit = machine_find_device(m, "pit8253");
	running_device *dma = machine_find_device(m, "dma8237");
	pc_state *st = pc_get_state(m);
	auto request0 = [&]() { return (sys_in(m, 0x08) >> 4) & 1; };   // channel 0 stays masked
	pc_pit_out1_w(pit, 0);
	EXPECT_EQ(request0(), 0);
	pc_pit_out1_w(pit, 1);
	EXPECT_EQ(request0(), 1);
	EXPECT_EQ(st->refresh_request, 1);
	pc_pit_out1_w(pit, 0);
	pc_pit_out1_w(pit, 1);
	pc_dma_dack0_w(dma, 0, 0);
	EXPECT_EQ(request0(), 0);
	EXPECT_EQ(st->refresh_request, 0);
	pc_pit_out1_w(pit, 1);   // no edge
	EXPECT_EQ(request0(), 0);
	pc_pit_out1_w(pit, 0);
	pc_pit_out1_w(pit, 1);
	EXPECT_EQ(request0(), 1);
}

// The floppy's DMA request reaches channel 2, its bytes go through the
// page of channel 2 to memory and the terminal count ends the command;
// meanwhile timer 0 interrupts.
TEST(PcCore, BiosReadsAFloppySectorByDma)
{
	sys_setup how = pc_setup("ibm5160", pc_busy_body(true));
	how.media = { { "floppydisk1", "disk.img", pc_test_floppy() } };
	sys_machine m("ibm5160", how);
	const bool passed = sys_run_to_status(m, kPcStatus, 3);
	ASSERT_TRUE(passed) << "status " << int(sys_peek(m, 0x500)) << " ST0 " << int(sys_peek(m, 0x524)) << " ticks "
	                    << int(sys_peek(m, 0x520)) << " at " << std::hex
	                    << device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC) << "\n" << m.output();
	EXPECT_EQ(sys_peek(m, 0x524) & 0xc0, 0);
	for (int i = 0; i < 1024; i++)
		ASSERT_EQ(sys_peek(m, 0x1000 + i), uint8_t(i * 7 + 3)) << i;
	EXPECT_EQ(sys_peek(m, 0x1400), 0xcd) << "two sectors only";
	const unsigned ticks = sys_peek(m, 0x520);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
	EXPECT_GE(sys_peek(m, 0x520) - ticks, 3u);
}

/* ----- the 8255 ----- */

// The PC 5150 with a RAM size of the test's own: its expansion switches.
MCONFIG_START(ibm5150_256k_config)
	MCONFIG_INCLUDE(ibm5150_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
MCONFIG_END

const game_driver *ibm5150_256k()
{
	static game_driver driver = *driver_find_by_name("ibm5150");
	driver.name = "ibm5150";
	driver.machine_config = ibm5150_256k_config;
	return &driver;
}

TEST(PcCore, The5150ShowsItsRamSizeOnPortC)
{
	const std::string body = R"(
	mov al, 0x08          ; the high switch nibble
	out 0x61, al
	in al, 0x62
	mov [0x510], al
	mov al, 0x00
	out 0x61, al
	in al, 0x62
	mov [0x511], al
	mov al, 0x80          ; port A shows the planar switches
	out 0x61, al
	in al, 0x60
	mov [0x512], al
	jmp pass
)";
	struct row
	{
		const game_driver *driver;
		uint8_t            expansion;
	};
	for (const row &r : { row{ driver_find_by_name("ibm5150"), 0x1 }, row{ ibm5150_256k(), 0x4 } })
	{
		sys_machine m(r.driver, pc_setup("ibm5150", body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(sys_peek(m, 0x510) & 0x0f, r.expansion);
		EXPECT_EQ(sys_peek(m, 0x511) & 0x0f, 0x0d);   // DSW0 low: 4 banks, floppy
		EXPECT_EQ(sys_peek(m, 0x511) & 0xc0, 0);
		EXPECT_EQ(sys_peek(m, 0x512), 0x6d);          // 2 drives, colour 80, 4 banks, floppy
		if (r.expansion == 0x4)
		{
			EXPECT_EQ(sys_peek(m, 0x40000), 0xff) << "past the RAM reads as open bus";
		}
	}
}

// With the motor on (port B bit 3 clear) port C bit 4 is the tape's level.
TEST(PcCore, The5150ReadsTheTapeOnPortC)
{
	for (int16_t level : { int16_t(-20000), int16_t(20000) })
	{
		SCOPED_TRACE(level);
		sys_setup how = pc_setup("ibm5150", "");
		how.media = { { "cassette", "tape.wav", sys_wav_file(std::vector<int16_t>(44100, level), 44100) } };
		sys_machine m("ibm5150", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		sys_out(m, 0x61, 0x00);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, 0x62) & 0x10, level < 0 ? 0x00 : 0x10);
		sys_out(m, 0x61, 0x08);   // motor off: bit 4 is 1 without the timer gate
		EXPECT_EQ(sys_in(m, 0x62) & 0x10, 0x10);
	}
}

TEST(PcCore, XtPortCShowsTheSwitchNibblesAndTimerTwo)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	// counter 2 in mode 0 with a long count: OUT2 low until it ends
	sys_out(m, 0x43, 0xb0);
	sys_out(m, 0x42, 0xff);
	sys_out(m, 0x42, 0xff);
	sys_out(m, 0x61, 0x01);
	EXPECT_EQ(sys_in(m, 0x62), 0x0d);   // low switches; bit 4 = OUT2 = 0 with the gate on
	sys_out(m, 0x61, 0x08);
	EXPECT_EQ(sys_in(m, 0x62), 0x16);   // drives and adapter; bit 4 = 1 without the gate
	sys_out(m, 0x61, 0x09);
	EXPECT_EQ(sys_in(m, 0x62), 0x06);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(sys_in(m, 0x62), 0x36);   // OUT2 high after 55 ms
}

/* ----- the XT keyboard's shift register ----- */

TEST(PcCore, NineClockEdgesShiftAByteIn)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	address_space *io = sys_io(m);
	auto irr = [&]() {
		sys_out(m, 0x20, 0x0a);
		return sys_in(m, 0x20);
	};
	auto send = [&](int bits) {   // bit 0 first, after the start bit
		for (int i = 0; i < 9; i++)
		{
			pc_kbd_data_w(io, 0, i == 0 ? 1 : (bits >> (i - 1)) & 1);
			pc_kbd_clock_w(io, 0, 1);
			if (i == 8)
			{
				EXPECT_EQ(irr() & 0x02, 0) << "before the ninth edge";
			}
			pc_kbd_clock_w(io, 0, 0);
		}
	};
	sys_out(m, 0x61, 0xc0);   // clock enabled, clear pulsed
	sys_out(m, 0x61, 0x40);
	send(0x9e);
	EXPECT_EQ(irr() & 0x02, 0x02);
	EXPECT_EQ(sys_in(m, 0x60), 0x9e);
	// the register holds until the next clear; then a clock held off shifts nothing
	pc_kbd_clock_w(io, 0, 1);
	pc_kbd_clock_w(io, 0, 0);
	EXPECT_EQ(sys_in(m, 0x60), 0x9e);
	sys_out(m, 0x61, 0x80);   // clear, clock disabled
	EXPECT_EQ(irr() & 0x02, 0);
	sys_out(m, 0x61, 0x00);
	for (int i = 0; i < 9; i++)
	{
		pc_kbd_data_w(io, 0, 1);
		pc_kbd_clock_w(io, 0, 1);
		pc_kbd_clock_w(io, 0, 0);
	}
	EXPECT_EQ(sys_in(m, 0x60), 0x00);
	EXPECT_EQ(irr() & 0x02, 0);
}

/* ----- NMI mask, YM3812, mouse ----- */

TEST(PcCore, NmiMaskPortLogsItsState)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", R"(
	mov al, 0x80
	out 0xa0, al
	mov byte [0x510], 1
	mov cx, 1000
	loop $
	mov al, 0x7f
	out 0xa0, al
	jmp pass
)"));
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(sys_peek(m, 0x510), 1);
	EXPECT_EQ(pc_nmi_mask(m), 0x80);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	EXPECT_EQ(pc_nmi_mask(m), 0x00);
	const std::string log = m.log();
	EXPECT_TRUE(std::regex_search(log, std::regex("[0-9A-F]{8}: changing NMI state to enabled\n"))) << log;
	EXPECT_TRUE(std::regex_search(log, std::regex("[0-9A-F]{8}: changing NMI state to disabled\n"))) << log;
	EXPECT_LT(log.find("enabled"), log.find("disabled"));
}

// Timer 1 of the YM3812 started through the 16-bit forms: its flag shows
// in the low byte of a status read, the high byte reads FF.
TEST(PcCore, SixteenBitYm3812PortsSplitByLane)
{
	sys_machine m("ibm5160", pc_setup("ibm5160", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	address_space *io = sys_io(m);
	auto reg = [&](uint8_t r, uint8_t v) {
		pc16_388_w(io, 0, r, 0x00ff);
		pc16_388_w(io, 0, uint16_t(v << 8), 0xff00);
	};
	reg(0x04, 0x80);   // reset the flags
	EXPECT_EQ(pc16_388_r(io, 0, 0x00ff) & 0xe0, 0x00);
	EXPECT_EQ(pc16_388_r(io, 0, 0xff00), 0xff00);
	reg(0x02, 0xff);
	reg(0x04, 0x01);   // timer 1 on: expires after 80 us
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(pc16_388_r(io, 0, 0x00ff) & 0xe0, 0xc0);
	EXPECT_EQ(pc16_388_r(io, 0, 0xffff) & 0xff00, 0xff00);
	EXPECT_EQ(sys_in(m, 0x388) & 0xe0, 0xc0);   // the 8-bit port sees the same chip
}

// A Microsoft mouse on one UART answers M to DTR and RTS raised there, as
// far as the mouse switches of DSW2 let that UART's control lines through.
TEST(PcCore, MouseSwitchesRouteTheControlLines)
{
	struct row
	{
		uint32_t    dsw2;
		const char *attached;
		offs_t      base;
		bool        answers;
	};
	const row rows[] = {
		{ 0x80, "ins8250_0", 0x3f8, true },  { 0x00, "ins8250_0", 0x3f8, false },
		{ 0x20, "ins8250_0", 0x3f8, false }, { 0x20, "ins8250_2", 0x3e8, true },
		{ 0x80, "ins8250_2", 0x3e8, false }, { 0x40, "ins8250_1", 0x2f8, true },
		{ 0x10, "ins8250_3", 0x2e8, true },  { 0x20, "ins8250_3", 0x2e8, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::to_string(r.dsw2) + " " + r.attached);
		sys_machine m("ibm5160", pc_setup("ibm5160", ""));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		ASSERT_TRUE(sys_set_field(m, "DSW2", 0xf0, r.dsw2));
		ASSERT_TRUE(sys_set_field(m, "pc_mouse_misc", 0x80, 0x00));
		pc_mouse_set_serial_port(machine_find_device(m, r.attached));
		sys_out(m, r.base + 3, 0x03);   // 8 bits
		sys_out(m, r.base + 4, 0x03);   // DTR and RTS
		m.run_frames(3);
		const bool ready = sys_in(m, r.base + 5) & 1;
		EXPECT_EQ(ready, r.answers);
		if (ready)
		{
			EXPECT_EQ(sys_in(m, r.base), 'M');
		}
	}
}

/* ----- the speaker ----- */

TEST(PcCore, TimerTwoSoundsTheSpeakerInTheWav)
{
	temp_dir dir;
	sys_write_rom_set(dir, "ibm5160", pc_rom_files("ibm5160", pc_bios(R"(
	mov al, 0xb6          ; counter 2, LSB then MSB, square wave
	out 0x43, al
	mov ax, 1193          ; 1000.15 Hz
	out 0x42, al
	mov al, ah
	out 0x42, al
	in al, 0x61
	or al, 0x03
	out 0x61, al
	mov dx, 3             ; about 0.7 s of tone, then passed
hold:
	mov cx, 0xffff
	loop $
	dec dx
	jnz hold
)")));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "ibm5160 -rompath . -limit 2 -status 500 -wav tone.wav"));
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(rate, 0u);
	const double hz = sys_tone_frequency(samples, int(rate), samples.size() / 4);
	EXPECT_NEAR(hz, 1193181.0 / 1193, 1193181.0 / 1193 * 0.01);
	EXPECT_GT(sys_tone_level(samples, samples.size() / 4), 1000.0);
}

/* ----- the keyboard latch ----- */

int keyboard_interrupts;
int keyboard_interrupt_level;

void count_keyboard_interrupt(running_machine *machine, int state)
{
	if (state)
		keyboard_interrupts++;
	keyboard_interrupt_level = state;
	pc_keyb_irq1_w(machine, state);
}

void pckbd_driver_init(running_machine *machine)
{
	keyboard_interrupts = 0;
	keyboard_interrupt_level = 0;
	pc_common_init(machine, 0, count_keyboard_interrupt, pc_irq_line_w);
}

const ppi8255_interface pckbd_ppi = {
	DEVCB_HANDLER(pc_kbd_ppi_porta_r), DEVCB_HANDLER(pc_ppi_ff_r),        DEVCB_HANDLER(pc_xt_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w),       DEVCB_HANDLER(pc_kbd_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

// The 5150's configuration, which polls nothing by itself, with the
// shared keyboard's 8255 record.
MCONFIG_START(pckbd_config)
	MCONFIG_INCLUDE(ibm5150_machine_config)
	MCONFIG_DEVICE_MODIFY("ppi8255")
	MCONFIG_DEVICE_CONFIG(pckbd_ppi)
MCONFIG_END

INPUT_PORTS_START(pckbd)
	PORT_INCLUDE(pc_keyboard)
INPUT_PORTS_END

const game_driver *pckbd()
{
	static game_driver driver = *driver_find_by_name("ibm5150");
	driver.machine_config = pckbd_config;
	driver.ipt = INPUT_PORTS_NAME(pckbd);
	driver.driver_init = pckbd_driver_init;
	return &driver;
}

struct PcKeyboardLatch : testing::Test
{
	sys_machine m{ pckbd(), pc_setup("ibm5150", "") };

	void SetUp() override { ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1)); }
	void poll_frame()
	{
		m.run_frames(1);
		pc_frame_poll(m.cpu());
	}
	void run_ms(int ms) { m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms)); }
	uint8_t port_a() { return sys_in(m, 0x60); }
};

TEST_F(PcKeyboardLatch, KeysWaitForTheClock)
{
	m.press(ITEM_ID_A);
	poll_frame();
	poll_frame();
	EXPECT_EQ(port_a(), 0x00);
	EXPECT_EQ(keyboard_interrupts, 0);
	sys_out(m, 0x61, 0x40);   // clock running
	pc_frame_poll(m.cpu());
	EXPECT_EQ(port_a(), 0x1e);
	EXPECT_EQ(keyboard_interrupts, 1);
	sys_out(m, 0x61, 0xc0);   // clear: the latch and the interrupt drop
	EXPECT_EQ(keyboard_interrupt_level, 0);
	sys_out(m, 0x61, 0x40);
	EXPECT_EQ(port_a(), 0x00);
	m.release_all();
	poll_frame();
	EXPECT_EQ(port_a(), 0x9e);
	EXPECT_EQ(keyboard_interrupts, 2);
}

TEST_F(PcKeyboardLatch, ClockHeldLowResetsTheKeyboard)
{
	struct row
	{
		int  low_ms;
		bool resets;
	};
	for (const row &r : { row{ 3, false }, row{ 6, true } })
	{
		SCOPED_TRACE(r.low_ms);
		sys_out(m, 0x61, 0x40);
		run_ms(1);
		sys_out(m, 0x61, 0xc0);
		sys_out(m, 0x61, 0x40);
		keyboard_interrupts = 0;
		sys_out(m, 0x61, 0x00);   // clock held low
		run_ms(r.low_ms);
		sys_out(m, 0x61, 0x40);
		run_ms(1);
		EXPECT_EQ(keyboard_interrupts, 0);
		run_ms(2);                // 2 ms after the release
		EXPECT_EQ(keyboard_interrupts, r.resets ? 1 : 0);
		EXPECT_EQ(port_a(), r.resets ? 0xaa : 0x00);
	}
}

TEST_F(PcKeyboardLatch, SecondPollOverwritesTheLatch)
{
	sys_out(m, 0x61, 0x40);
	keyboard_interrupts = 0;
	pc_keyboard_write(0xff);   // answers FA AA
	pc_keyb_poll();
	EXPECT_EQ(pc_keyb_data_r(), 0xfa);
	pc_keyb_poll();
	EXPECT_EQ(pc_keyb_data_r(), 0xaa);
	EXPECT_EQ(keyboard_interrupts, 2);
	pc_keyb_poll();   // an empty queue leaves the latch alone
	EXPECT_EQ(pc_keyb_data_r(), 0xaa);
	EXPECT_EQ(keyboard_interrupts, 2);
}

} // namespace
