// The X68000's keyboard and mouse, floppy and DMA glue, sound glue and
// joystick ports on the x68000 record, driven through their handlers as the
// IPL drives them; the 68000 runs a ROM of ours that only loops.
#include "systest.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/x68k.h"
#include "drux/image.h"
#include "emu/machine/hd63450.h"
#include "emu/output.h"
#include "emu/sound/okim6258.h"

#include <string>
#include <vector>

namespace {

// An IPL whose reset vectors (the first 8 bytes of its last 64 KB) send the
// CPU to a branch to itself, with the interrupts masked.
std::vector<uint8_t> looping_ipl()
{
	std::vector<uint8_t> ipl(0x20000);
	const uint8_t vectors[8] = { 0x00, 0x00, 0x20, 0x00, 0x00, 0xff, 0x00, 0x10 };   // SP 0x2000, PC 0xFF0010
	std::copy(vectors, vectors + 8, ipl.begin() + 0x10000);
	ipl[0x10010] = 0x60;   // bra.s *
	ipl[0x10011] = 0xfe;
	return ipl;
}

// A double-sided XDF image whose sector (c, h, r) is filled with a byte of
// its own.
std::string xdf_image()
{
	std::string image(77 * 2 * 8 * 1024, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char((i / 1024) * 7 + (i % 1024));
	return image;
}

sys_setup machine_setup(bool record = false, std::vector<sys_setup::medium> media = {})
{
	sys_setup how;
	how.roms = { { "iplrom.dat", looping_ipl() } };
	how.record = record;
	how.media = std::move(media);
	return how;
}

constexpr attoseconds_t MS = ATTOSECONDS_PER_SECOND / 1000;

class X68kIo : public ::testing::Test
{
protected:
	// The 8255 in mode 0, ports A and B inputs, port C an output.
	explicit X68kIo(sys_setup how = machine_setup()) : m("x68000", how) { x68k_ppi_w(state->ppi, 3, 0x92); }

	void run_ms(int ms) { m.run_for(attotime_make(ms / 1000, attoseconds_t(ms % 1000) * MS)); }
	void mfp_w(int reg, uint8_t v) { x68k_mfp_w(space, offs_t(reg), v, 0x00ff); }
	uint8_t mfp_r(int reg) { return uint8_t(x68k_mfp_r(space, offs_t(reg), 0x00ff)); }
	void scc_w(int n, uint8_t v) { x68k_scc_w(space, offs_t(n), v, 0x00ff); }
	uint8_t scc_r(int n) { return uint8_t(x68k_scc_r(space, offs_t(n), 0x00ff)); }
	void fdc_w(int n, uint8_t v) { x68k_fdc_w(space, offs_t(n), v, 0x00ff); }
	uint8_t fdc_r(int n) { return uint8_t(x68k_fdc_r(space, offs_t(n), 0x00ff)); }
	void dmac_w(int ch, int word, uint16_t v, uint16_t mask = 0xffff)
	{
		x68k_dmac_w(space, offs_t(ch * 0x20 + word), v, mask);
	}
	uint16_t dmac_r(int ch, int word) { return x68k_dmac_r(space, offs_t(ch * 0x20 + word), 0xffff); }
	// A channel cleared and started: DCR/OCR, SCR, count, memory and device
	// addresses, CCR (0x88 with the end interrupt).
	void start_channel(int ch, uint16_t dcr_ocr, uint8_t scr, uint16_t count, uint32_t mar, uint32_t dar,
	                   uint8_t ccr = 0x80)
	{
		dmac_w(ch, 0x00, 0xff00, 0xff00);
		dmac_w(ch, 0x02, dcr_ocr);
		dmac_w(ch, 0x03, uint16_t(scr << 8), 0xff00);
		dmac_w(ch, 0x05, count);
		dmac_w(ch, 0x06, uint16_t(mar >> 16));
		dmac_w(ch, 0x07, uint16_t(mar));
		dmac_w(ch, 0x0a, uint16_t(dar >> 16));
		dmac_w(ch, 0x0b, uint16_t(dar));
		dmac_w(ch, 0x03, ccr, 0x00ff);
	}
	void port_c(uint8_t v) { x68k_ppi_w(state->ppi, 2, v); }
	uint8_t peek(offs_t a) { return space->accessors.read_byte(space, a); }
	void poke(offs_t a, uint8_t v) { space->accessors.write_byte(space, a, v); }
	bool logged(const std::string &text) const { return m.log().find(text) != std::string::npos; }
	size_t log_count(const std::string &text) const
	{
		const std::string log = m.log();
		size_t n = 0;
		for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
			n++;
		return n;
	}

	sys_machine m;
	x68k_state *state = x68k_get_state(m);
	address_space *space = m.program();
};

/* ----- keyboard and mouse ----- */

TEST_F(X68kIo, KeyboardMakeBreakAndRepeat)
{
	EXPECT_EQ(mfp_r(23), 0) << "an empty queue reads 0";
	EXPECT_FALSE(logged("MFP: Keyboard buffer pop"));
	m.press(ITEM_ID_A);
	run_ms(1000);
	EXPECT_EQ(state->kb_keynum, 1) << "held from reset: no repeat within 50 s";
	EXPECT_EQ(mfp_r(23), 0x1e);
	m.press(ITEM_ID_A, false);
	run_ms(50);
	EXPECT_EQ(mfp_r(23), 0x9e);
	EXPECT_EQ(mfp_r(22), 0x80);

	// Commands are taken only once register 22 bit 0 is set.
	mfp_w(23, 0x63);
	EXPECT_EQ(state->kb_delay, 500);
	mfp_w(22, 0x01);
	mfp_w(23, 0x63);
	mfp_w(23, 0x74);
	EXPECT_TRUE(logged("KB: Keypress delay time is now 500ms\n"));
	EXPECT_TRUE(logged("KB: Keypress repeat rate is now 60ms\n"));

	m.press(ITEM_ID_A);
	std::vector<int> at;   // the times (ms) a byte was queued
	for (int t = 0; t < 800; t += 5)
	{
		const int before = state->kb_keynum;
		run_ms(5);
		if (state->kb_keynum != before)
			at.push_back(t);
	}
	ASSERT_GE(at.size(), 4u);
	EXPECT_EQ(at[1] - at[0], 500);
	EXPECT_EQ(at[2] - at[1], 60);
	EXPECT_EQ(at[3] - at[2], 60);
	while (state->kb_keynum > 0)
		EXPECT_EQ(mfp_r(23), 0x1e);

	// Releasing another key while A is held stops all repeating.
	m.press(ITEM_ID_S);
	run_ms(100);
	m.press(ITEM_ID_S, false);
	run_ms(100);
	std::vector<int> queued;
	while (state->kb_keynum > 0)
		queued.push_back(mfp_r(23));
	ASSERT_GE(queued.size(), 2u);
	EXPECT_EQ(queued.back(), 0x9f) << "S's break code last";
	run_ms(1000);
	EXPECT_EQ(state->kb_keynum, 0) << "A held, but no longer the last key pressed";
}

TEST_F(X68kIo, KeyboardQueueVectorsAndLeds)
{
	mfp_w(22, 0x01);
	mfp_w(23, 0x49);   // enable
	EXPECT_EQ(state->kb_enabled, 1);
	for (int n = 0; n < 16; n++)
	{
		x68k_keyboard_push(m, uint8_t(n));
		EXPECT_EQ(state->current_vector[6], n == 15 ? 0x4b : 0x4c) << n;
	}
	EXPECT_EQ(state->mfp_rsr & 0x80, 0x80);
	EXPECT_EQ(mfp_r(21) & 0x80, 0x80);

	static const char *const leds[7] = { "key_led_kana", "key_led_romaji", "key_led_code", "key_led_caps",
		                                 "key_led_insert", "key_led_hiragana", "key_led_fullsize" };
	struct { uint8_t command; int kana, others; } cases[] = { { 0xff, 0, 0 }, { 0x80, 1, 1 }, { 0xfe, 1, 0 } };
	for (const auto &c : cases)
	{
		mfp_w(23, c.command);
		EXPECT_EQ(output_read_value(leds[0]), c.kana) << int(c.command);
		for (int i = 1; i < 7; i++)
			EXPECT_EQ(output_read_value(leds[i]), c.others) << int(c.command) << " " << leds[i];
	}
}

TEST_F(X68kIo, MousePacketThroughTheScc)
{
	EXPECT_EQ(scc_r(1), 0xff) << "WR5 bit 1 clear: no packet";
	EXPECT_EQ(state->mouse_byte, 0);
	scc_w(0, 9);
	scc_w(0, 0x08);   // master interrupt enable
	scc_w(0, 1);
	scc_w(0, 0x10);   // receive interrupts
	state->mouse_bufferempty = 1;
	scc_w(0, 5);
	scc_w(0, 0x02);   // request to send
	EXPECT_EQ(state->mouse_bufferempty, 0);
	EXPECT_EQ(scc_r(0) & 0x01, 0x01) << "a byte is available";
	run_ms(2);
	EXPECT_EQ(state->mouse_irqactive, 1);
	EXPECT_EQ(state->current_vector[5], 0x54);

	// "mouse2" 5 above and "mouse3" 3 below the last packet's.
	state->last_mouse_x = uint8_t(input_port_read(m, "mouse2") - 5);
	state->last_mouse_y = uint8_t(input_port_read(m, "mouse3") + 3);
	EXPECT_EQ(scc_r(1), 0x00) << "buttons";
	EXPECT_EQ(scc_r(1), 0x05);
	EXPECT_EQ(scc_r(1), 0xfd);
	EXPECT_EQ(state->mouse_bufferempty, 1);
	EXPECT_EQ(scc_r(0) & 0x01, 0x00);
	EXPECT_TRUE(logged("SCC: mouse buffer empty\n"));
}

/* ----- floppy drives and DMA glue ----- */

TEST_F(X68kIo, DriveSelectMotorsAndDiskCheck)
{
	// (A drive without a disk keeps its motor line off: the disk fixture below.)
	fdc_w(3, 0x82);
	EXPECT_EQ(state->motor[2], 0x80);
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(output_read_indexed_value("access_drv", n), n == 2 ? 0 : 1) << n;
	fdc_w(3, 0x02);
	EXPECT_EQ(state->motor[2], 0);
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(output_read_indexed_value("access_drv", n), 1) << n;

	// Signal control: drive 0's LED bits change on its release only.
	fdc_w(2, 0x01);
	EXPECT_EQ(state->control_drives, 1);
	fdc_w(2, 0xc1);
	EXPECT_EQ(state->led_ctrl[0], 0);
	fdc_w(2, 0x80);
	EXPECT_EQ(state->led_ctrl[0], 0x80);
	EXPECT_EQ(state->control_drives, 0);
	EXPECT_EQ(fdc_r(2), 0x00) << "no drive asked";

	state->disk_inserted[0] = 1;
	fdc_w(2, 0x03);
	m.clear_log();
	EXPECT_EQ(fdc_r(2), 0x00) << "drive 1 (empty) decides";
	EXPECT_TRUE(logged("FDC: Drive #0 Disk check - returning 80\n"));
	EXPECT_TRUE(logged("FDC: Drive #1 Disk check - returning 00\n"));
	EXPECT_EQ(fdc_r(3), 0xff);
	EXPECT_EQ(fdc_r(5), 0xff);
	EXPECT_TRUE(logged("FDC: Read from invalid FDC port 0005\n"));
}

TEST_F(X68kIo, FloppyInterruptsAndDmaWithoutARequest)
{
	x68k_ioc_w(space, 1, 0x60, 0x00ff);   // FDC vector 0x60
	state->irqstatus = 0x04;
	x68k_fdc_irq(state->fdc, 1);
	EXPECT_EQ(state->irqstatus & 0x80, 0x80);
	EXPECT_EQ(state->current_vector[1], 0x60);
	state->irqstatus = 0;
	state->current_vector[1] = 0;
	x68k_fdc_irq(state->fdc, 1);
	EXPECT_EQ(state->current_vector[1], 0) << "not enabled";

	state->drq_state = 0;
	EXPECT_EQ(x68k_fdc_dack_r(state->dmac, 0), 0xff);

	// Transfer end and error raise level 3 with the channel's vectors.
	dmac_w(1, 0x12, 0x70);
	dmac_w(1, 0x13, 0x71);
	x68k_dma_end(state->dmac, 1, 1);
	EXPECT_EQ(state->current_vector[3], 0x70);
	EXPECT_TRUE(logged("DMA#1: DMA End (vector 0x70)\n"));
	x68k_dma_error(state->dmac, 1, 1);
	EXPECT_EQ(state->current_vector[3], 0x71);
}

class X68kIoWithDisk : public X68kIo
{
protected:
	X68kIoWithDisk() : X68kIo(machine_setup(false, { { "flop1", "disk.xdf", xdf_image() } })) {}
};

TEST_F(X68kIoWithDisk, EjectInsertAndASectorByDma)
{
	running_device *drive0 = state->floppy[0];
	ASSERT_TRUE(image_is_mounted(drive0));
	EXPECT_EQ(state->disk_inserted[0], 1);

	// The FDC's READY input follows the YM2151's CT1 pin.
	x68k_fm_w(space, 0, 0x1b, 0x00ff);
	x68k_fm_w(space, 1, 0x40, 0x00ff);
	// Drive 0 on, READ DATA of sector (0, 0, 1), then channel 0 into RAM at 0x10000.
	fdc_w(3, 0x80);
	EXPECT_EQ(floppy_drive_get_motor_line(drive0), 0) << "motor running";
	for (uint8_t b : { 0x46, 0x00, 0x00, 0x00, 0x01, 0x03, 0x01, 0x1b, 0xff })
	{
		ASSERT_EQ(fdc_r(0) & 0xc0, 0x80) << "ready for a command byte";
		fdc_w(1, b);
	}
	start_channel(0, 0x8080, 0x04, 1024, 0x10000, 0, 0x88);   // cycle steal, device to memory, up
	run_ms(100);
	const std::string image = xdf_image();
	for (int i = 0; i < 1024; i++)
		ASSERT_EQ(peek(offs_t(0x10000 + i)), uint8_t(image[i])) << i;
	EXPECT_EQ(dmac_r(0, 0) & 0x8000, 0x8000) << "channel complete";
	EXPECT_EQ(state->current_vector[3], hd63450_get_vector(state->dmac, 0));

	// 0x21 then 0x60 ejects drive 0, with its insertion interrupt enabled.
	state->irqstatus = 0x02;
	fdc_w(2, 0x21);
	fdc_w(2, 0x60);
	EXPECT_FALSE(image_is_mounted(drive0));
	EXPECT_EQ(output_read_indexed_value("eject_drv", 0), 1);
	EXPECT_EQ(floppy_drive_get_motor_line(drive0), 1);
	EXPECT_EQ(state->disk_inserted[0], 0);
	EXPECT_EQ(state->irqstatus & 0x40, 0x40);
	EXPECT_EQ(state->current_vector[1], 0x61);

	// Inserted while the interrupt is off: marked, nothing raised.
	state->irqstatus = 0;
	state->current_vector[1] = 0;
	ASSERT_EQ(image_load_existing(drive0, m.path("disk.xdf").c_str()), 0) << image_error(drive0);
	EXPECT_EQ(state->disk_inserted[0], 1);
	EXPECT_EQ(state->current_vector[1], 0);
}

/* ----- sound glue ----- */

TEST_F(X68kIo, AdpcmRateClockAndDivider)
{
	// DMA channel 3 memory to the MSM6258's data register, counted over 100 ms.
	auto rate = [this]() {
		start_channel(3, 0x8000, 0x00, 0xffff, 0x10000, 0xe92003);
		run_ms(100);
		const int moved = 0xffff - dmac_r(3, 0x05);
		dmac_w(3, 0x03, 0x0010, 0x00ff);   // abort
		return moved * 10;
	};
	// The YM2151's reset wrote CT 0: the MSM6258 runs at 8 MHz.
	port_c(0x08);
	EXPECT_NEAR(rate(), 7812, 10);
	EXPECT_EQ(okim6258_get_vclk(state->okim6258), 8000000 / 512);
	x68k_ct_w(state->ym2151, 0, 0x02);
	EXPECT_NEAR(rate(), 3906, 10);
	EXPECT_EQ(okim6258_get_vclk(state->okim6258), 4000000 / 512);
	x68k_ct_w(state->ym2151, 0, 0x00);
	EXPECT_EQ(okim6258_get_vclk(state->okim6258), 8000000 / 512);
	EXPECT_NEAR(rate(), 7812, 10);
	port_c(0x00);
	EXPECT_NEAR(rate(), 3906, 10);
	EXPECT_EQ(okim6258_get_vclk(state->okim6258), 8000000 / 1024);

	// Rate 3 is refused as rate 2, divider 512; the same low nibble again does nothing.
	m.clear_log();
	port_c(0x0c);
	port_c(0x1c);
	EXPECT_EQ(log_count("PPI: Invalid ADPCM sample rate set.\n"), 1u);
	EXPECT_EQ(okim6258_get_vclk(state->okim6258), 8000000 / 512);
	EXPECT_NEAR(rate(), 7812, 10);
	EXPECT_EQ(state->adpcm_rate, 0x0c);

	EXPECT_EQ(x68k_fm_r(space, 0, 0xffff), 0xffff);
	EXPECT_EQ(x68k_fm_r(space, 2, 0xffff), 0xffff);
}

class X68kIoSound : public X68kIo
{
protected:
	X68kIoSound() : X68kIo(machine_setup(true)) {}

	std::vector<int16_t> left_from(size_t first)
	{
		std::vector<int16_t> left;
		for (size_t i = first & ~size_t(1); i < m.samples().size(); i += 2)
			left.push_back(m.samples()[i]);
		return left;
	}
};

TEST_F(X68kIoSound, FmNoteAndAdpcmToneKeepTheirPitch)
{
	// One carrier (algorithm 7) at key code 0x4A: A4 at the chip's 4 MHz.
	auto fm = [this](int reg, int value) {
		x68k_fm_w(space, 0, uint16_t(reg), 0x00ff);
		x68k_fm_w(space, 1, uint16_t(value), 0x00ff);
	};
	fm(0x20, 0xc7);
	fm(0x28, 0x4a);
	const int c2 = 3 * 8;
	fm(0x40 + c2, 0x01);
	fm(0x60 + c2, 0x00);
	fm(0x80 + c2, 0x1f);
	fm(0xa0 + c2, 0x00);
	fm(0xc0 + c2, 0x00);
	fm(0xe0 + c2, 0x0f);
	fm(0x08, 0x40);
	run_ms(50);
	size_t first = m.samples().size();
	run_ms(500);
	const double concert_a = 440.0 * 4000000.0 / 3579545.0;
	EXPECT_NEAR(sys_tone_frequency(left_from(first), m.sample_rate()), concert_a, concert_a * 0.01);
	fm(0x08, 0x00);   // key off
	run_ms(200);

	// ADPCM at 15,625 Hz fed by channel 3: 16 codes up, 16 down, a 488 Hz square.
	std::vector<uint8_t> codes(0x8000);
	for (size_t i = 0; i < codes.size(); i++)
		codes[i] = (i / 8) % 2 ? 0xff : 0x77;
	for (size_t i = 0; i < codes.size(); i++)
		poke(offs_t(0x20000 + i), codes[i]);
	x68k_ct_w(state->ym2151, 0, 0x00);   // 8 MHz
	port_c(0x08);                         // divider 512, DMA at 7,812 Hz
	start_channel(3, 0x8000, 0x04, 0x8000, 0x20000, 0xe92003);
	okim6258_ctrl_w(state->okim6258, 0, 0x02);   // play
	run_ms(100);
	first = m.samples().size();
	run_ms(1000);
	const double square = 15625.0 / 32;
	EXPECT_NEAR(sys_tone_frequency(left_from(first), m.sample_rate()), square, square * 0.01);
}

/* ----- joystick ports ----- */

TEST_F(X68kIo, JoystickTypesBySelectLine)
{
	auto port_a = [this]() { return x68k_ppi_port_a_r(state->ppi, 0); };
	port_c(0x00);
	EXPECT_EQ(port_a(), 0xff) << "standard stick, nothing pressed";
	m.joystick(ITEM_ID_BUTTON1, 1);
	run_ms(20);
	EXPECT_EQ(port_a(), 0xdf) << "button 1";
	port_c(0x10);
	EXPECT_EQ(port_a(), 0xff) << "disabled by port C bit 4";
	m.joystick(ITEM_ID_BUTTON1, 0);

	ASSERT_TRUE(sys_set_field(m, "ctrltype", 0x0f, 0x01));
	port_c(0x10);
	EXPECT_EQ(port_a(), 0xff);
	port_c(0x00);
	EXPECT_EQ(port_a(), 0xf3);

	// Six buttons: three rising edges reach step 3; 8,192 cycles later step 0.
	ASSERT_TRUE(sys_set_field(m, "ctrltype", 0x0f, 0x02));
	m.press(ITEM_ID_LSHIFT);   // Z
	run_ms(20);
	ASSERT_EQ(input_port_read(m, "md6b_extra") & 0x0f, 0x0e) << "Z held";
	port_c(0x00);
	EXPECT_EQ(port_a(), 0xf3);
	port_c(0x10);
	EXPECT_EQ(port_a(), 0xff);
	port_c(0x00);
	port_c(0x10);
	port_c(0x00);
	EXPECT_EQ(port_a(), 0xf0) << "step 2, select low";
	port_c(0x20);   // port 2's select leaves port 1 alone
	port_c(0x30);
	EXPECT_EQ(state->md_mux1, 3);
	EXPECT_EQ(port_a(), 0xfe) << "step 3: Z in bit 0";
	port_c(0x20);
	EXPECT_EQ(port_a(), 0xff) << "step 3, select low";
	m.run_cycles(8192 + 16);
	EXPECT_EQ(state->md_mux1, 0);
	EXPECT_EQ(port_a(), 0xf3);

	port_c(0xc5);
	EXPECT_EQ(x68k_ppi_port_c_r(state->ppi, 0), 0xc5);
}

} // namespace

namespace {

// Floppy images of the wrong size: each mounts or is refused with a message,
// and a mounted one reads its sectors (with filler where the file is short)
// without reading outside its buffers.
TEST_F(X68kIo, FloppyImagesOfWrongSizes)
{
	const std::string xdf = xdf_image();
	std::string dim(256 + 77 * 2 * 8 * 1024, '\x55');
	dim[0] = 0;   // 2HD: 8 sectors of 1024 bytes
	for (int t = 0; t < 86; t++)
	{
		dim[1 + 2 * t] = t < 77 ? 1 : 0;
		dim[2 + 2 * t] = t < 77 ? 1 : 0;
	}
	// data: the first byte of sector (0, 1, 8), or -1 where the track has no such sector.
	struct row { const char *what, *file; std::string bytes; bool mounts; const char *log; int data; };
	const row rows[] = {
		{ "XDF, empty", "e.xdf", "", false, "FDD: e.xdf not loaded", 0 },
		{ "XDF, a sector short", "s.xdf", xdf.substr(0, xdf.size() - 1024), false, "FDD: s.xdf not loaded", 0 },
		{ "XDF, a byte short", "b.xdf", xdf.substr(0, xdf.size() - 1), false, "FDD: b.xdf not loaded", 0 },
		{ "XDF, half a sector long", "l.xdf", xdf + std::string(512, '\x11'), false, "FDD: l.xdf not loaded", 0 },
		{ "XDF, whole", "w.xdf", xdf, true, "", uint8_t(xdf[15 * 1024]) },
		{ "DIM, whole", "w.dim", dim, true, "FDD: DIM image loaded - type 0, 77 tracks", 0x55 },
		{ "DIM, its header alone", "h.dim", dim.substr(0, 256), true, "77 tracks", 0xff },
		{ "DIM, part of its header", "p.dim", dim.substr(0, 100), false,
		  "FDD: p.dim not loaded: Invalid DIM disk image: shorter than its header of 256 bytes", 0 },
		{ "DIM, empty", "e.dim", "", true, "0 tracks", 0xff },
		{ "FDI, a few bytes", "f.fdi", xdf.substr(0, 12), false, "FDD: f.fdi not loaded", 0 },
		{ "TD0, a few bytes", "f.td0", "TD" + xdf.substr(0, 8), true, "TD0: image of 10 bytes ends before", -1 },
	};
	running_device *drive0 = state->floppy[0];
	x68k_fm_w(space, 0, 0x1b, 0x00ff);
	x68k_fm_w(space, 1, 0x40, 0x00ff);   // FDC READY
	for (const row &r : rows)
	{
		m.clear_log();
		ASSERT_TRUE(m.scratch().write(r.file, r.bytes));
		const int result = image_load_existing(drive0, m.path(r.file).c_str());
		EXPECT_EQ(result == 0, r.mounts) << r.what << ": " << image_error(drive0);
		EXPECT_TRUE(logged(r.log)) << r.what << ": " << m.log();
		EXPECT_EQ(state->disk_inserted[0], r.mounts ? 1 : 0) << r.what;
		if (result != 0)
			continue;
		// READ DATA of sector 8 of head 1, track 0, by channel 0.
		poke(0x10000, 0xa5);
		fdc_w(3, 0x80);
		for (uint8_t b : { 0x46, 0x04, 0x00, 0x01, 0x08, 0x03, 0x08, 0x1b, 0xff })
		{
			ASSERT_EQ(fdc_r(0) & 0xc0, 0x80) << r.what;
			fdc_w(1, b);
		}
		start_channel(0, 0x8080, 0x04, 1024, 0x10000, 0);
		run_ms(60);
		const uint8_t st0 = fdc_r(1), st1 = fdc_r(1);
		for (int i = 0; i < 5; i++)
			fdc_r(1);
		EXPECT_EQ(st0 & 0xc0, 0x40) << r.what;
		if (r.data < 0)
			EXPECT_EQ(st1 & 0x01, 0x01) << r.what << ": no address mark";
		else
		{
			EXPECT_EQ(st1, 0x80) << r.what << ": end of cylinder after the sector";
			EXPECT_EQ(peek(0x10000), r.data) << r.what;
		}
		image_unload(drive0);
	}
}

} // namespace
