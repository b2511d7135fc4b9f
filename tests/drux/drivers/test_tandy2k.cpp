// test_tandy2k.cpp - the Tandy 2000 on its records, through a BIOS of our
// own assembled with nasm: its ports and the 8255's status selector, the
// DMA-direction interrupt, the CRT9007's clock and character width, the
// timer's UART clock, the speaker in the WAV and a screen drawn from a font
// in video RAM.
#include "systest.h"
#include "tandy2krom.h"
#include "tempdir.h"

#include "drux/machine/msm8251.h"
#include "emu/machine.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> tandy2k_bios(const std::string &body)
{
	return sys_assemble(ASM_X86_16, tandy2k_bios_source(body), 0);
}

sys_setup bios_setup(const std::string &body)
{
	sys_setup how;
	how.roms = tandy2k_bios_files(tandy2k_bios(body));
	return how;
}

uint8_t ram_byte(sys_machine &m, offs_t a) { return memory_read_byte_16le(m.program(), a); }

TEST(Tandy2kRecords, ConfigurationsAndRomSets)
{
	for (const char *system : { "tandy2k", "tandy2khd" })
	{
		sys_expect_record(system, std::string(system) == "tandy2k" ? "0" : "tandy2k", GAME_NOT_WORKING,
		                  { "484a00.u48", "474600.u47", "keyboard.m1", "\"u76\"", "16000000", ">131072<",
		                    ">917504<", "\"flop1\"", "\"flop2\"" });
		sys_machine m(system, bios_setup(""));
		EXPECT_TRUE(sys_run_to_status(m, TANDY2K_STATUS, 1));
	}
}

// enable_r, the 8255's port B by the selector in port C bits 1-2, and PIC
// u43's IR6 (its IRR through OCW3) from the DMA-direction byte.
TEST(Tandy2kPorts, EnablePortBSelectAndDmaMuxInterrupt)
{
	const std::string body = R"(
	in al,0x00
	mov [0x7f10],al
	mov al,0x82
	out 0x56,al
	mov al,0x04
	out 0x54,al
	in al,0x52
	mov [0x7f11],al
	mov al,0x02
	out 0x54,al
	in al,0x52
	mov [0x7f12],al
	mov al,0x06
	out 0x54,al
	in al,0x52
	mov [0x7f13],al
	mov al,0x0a
	out 0x70,al
	in al,0x70
	mov [0x7f14],al
	mov al,0x77
	out 0x02,al
	in al,0x70
	mov [0x7f15],al
)";
	sys_machine m("tandy2k", bios_setup(body));
	ASSERT_TRUE(sys_run_to_status(m, TANDY2K_STATUS, 1));
	EXPECT_EQ(ram_byte(m, 0x7f10), 0x80);
	EXPECT_EQ(ram_byte(m, 0x7f11), 3);
	EXPECT_EQ(ram_byte(m, 0x7f12), 0);
	EXPECT_EQ(ram_byte(m, 0x7f13), 0);
	EXPECT_EQ(ram_byte(m, 0x7f14) & 0x40, 0);
	EXPECT_EQ(ram_byte(m, 0x7f15) & 0x40, 0x40);   // three channels enabled in one direction
}

// CRT9007 timing: 80 characters a line, 262 lines a frame.
const char *const vpac_setup = R"(
	mov si,vpac_regs
	mov dx,0x100
regs:	mov al,[cs:si]
	out dx,al
	inc si
	add dx,2
	cmp dx,0x114
	jne regs
	mov dx,0x118
	xor al,al
	out dx,al
	mov dx,0x11a
	mov al,0x10
	out dx,al
	jmp regs_done
vpac_regs:	db 80, 63, 10, 8, 3, 10, 0, 24, 0x29, 0x06
regs_done:
)";

TEST(Tandy2kVideo, AddressControlPicksVideoClockAndCharacterWidth)
{
	std::string body = R"(
	mov al,[0x7f20]
	mov dx,0x101
	out dx,al
)";
	body += vpac_setup;
	struct row { uint8_t control; int pixels; double clock; };
	for (const row &r : { row{ 0x20, 10, 28e6 }, row{ 0x00, 10, 22.4e6 }, row{ 0x60, 8, 28e6 }, row{ 0x40, 8, 22.4e6 } })
	{
		SCOPED_TRACE(int(r.control));
		sys_machine m("tandy2k", bios_setup(body));
		memory_write_byte_16le(m.program(), 0x7f20, r.control);
		ASSERT_TRUE(sys_run_to_status(m, TANDY2K_STATUS, 1));
		running_device *screen = machine_find_device(m, "screen");
		EXPECT_EQ(video_screen_get_width(screen), 80 * r.pixels);
		EXPECT_NEAR(attotime_to_double(video_screen_get_frame_period(screen)), 80.0 * r.pixels * 262 / r.clock, 1e-7);
	}
}

// The 8251 (mode and command set from outside: its control port is not
// mapped) sends a byte on timer 1's square wave unless port 0 bit 1 stops
// the clock. Timer 1: mode 3, count 20; gates 1 and 2 open (bit 4).
TEST(Tandy2kUart, Timer1ClocksTheUartOnlyWithTheClockOn)
{
	const std::string body = R"(
idle:	cmp byte [0x7f30],0
	je idle
	mov al,0x76
	out 0x46,al
	mov al,20
	out 0x42,al
	xor al,al
	out 0x42,al
	mov al,[0x7f31]
	out 0x00,al
	mov al,0x55
	out 0x10,al
)";
	for (const uint8_t enable : { uint8_t(0x10), uint8_t(0x12) })
	{
		SCOPED_TRACE(int(enable));
		sys_machine m("tandy2k", bios_setup(body));
		memory_write_byte_16le(m.program(), 0x7f30, 0);
		memory_write_byte_16le(m.program(), 0x7f31, enable);
		m.run_frames(1);
		running_device *uart = machine_find_device(m, "u41");
		msm8251_control_w(uart, 0, 0x4d);   // asynchronous x1, 8 bits, 1 stop bit
		msm8251_control_w(uart, 0, 0x01);   // transmitter on
		memory_write_byte_16le(m.program(), 0x7f30, 1);
		ASSERT_TRUE(sys_run_to_status(m, TANDY2K_STATUS, 1));
		m.run_frames(2);
		EXPECT_EQ(msm8251_status_r(uart, 0) & 0x04, enable & 0x02 ? 0 : 0x04);   // TxEMPTY
	}
}

// Timer 0 at 1 MHz / 1000; port 0 bit 2 opens its gate, bit 3 the speaker's.
TEST(Tandy2kSound, SpeakerIsNotGateAndTimer0)
{
	const std::string body = R"(
	mov al,0x36
	out 0x46,al
	mov al,0xe8
	out 0x40,al
	mov al,0x03
	out 0x40,al
	mov al,[0x7f20]
	out 0x00,al
	mov bx,8
hold:	xor cx,cx
spin:	loop spin
	dec bx
	jnz hold
)";
	for (const uint8_t enable : { uint8_t(0x0c), uint8_t(0x04) })
	{
		SCOPED_TRACE(int(enable));
		temp_dir dir;
		// the enable byte in the image itself: the body reads it from its own code
		std::string source = body;
		source.replace(source.find("mov al,[0x7f20]"), 15, "mov al," + std::to_string(enable));
		for (const auto &file : tandy2k_bios_files(tandy2k_bios(source)))
			dir.write("tandy2k/" + file.first, std::string(file.second.begin(), file.second.end()));
		dir.write("tandy2k/keyboard.m1", std::string(0x400, '\0'));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "tandy2k -rompath . -frames 100 -status 7f00 -wav t.wav"));
		const std::vector<int16_t> samples = sys_channel(sys_wav_samples(dir.read("t.wav")), 0);
		ASSERT_GT(samples.size(), 20000u);
		if (enable & 0x08)
			EXPECT_NEAR(sys_tone_frequency(samples, 48000, 4800), 1000.0, 10.0);
		else
			EXPECT_LT(sys_tone_level(samples, 4800), 100.0);
	}
}

/* ----- the screen from the RAM font ----- */

// Glyph row r of code c at video RAM byte (r | c * 16) * 2; row n's
// character codes at 0x2000 + n * 128 (the CRT9007's row addresses from
// 0x1000 by 64, doubled).
uint8_t glyph(int code, int r) { return uint8_t(r == 0 ? 0x80 | code : (code * 7) ^ (r * 0x35)); }
uint8_t code_at(int column, int row) { return uint8_t(column + row * 3); }

TEST(Tandy2kVideo, BiosDrawsThroughTheCrt9007FromItsRamFont)
{
	std::string body = R"(
	mov ax,0xf800
	mov es,ax
	xor di,di
	xor bx,bx
font:	mov ax,bx
	shr ax,4
	mov cx,bx
	and cx,15
	jnz other
	or al,0x80
	jmp store
other:	mov dl,7
	mul dl
	mov dl,cl
	mov dh,0x35
	xchg ax,dx
	mul ah
	xor al,dl
store:	mov [es:di],al
	add di,2
	inc bx
	cmp bx,4096
	jne font
	mov di,0x2000
	xor bx,bx
rows:	xor cx,cx
cols:	mov al,bl
	mov ah,3
	mul ah
	add al,cl
	mov [di],al
	inc di
	inc cx
	cmp cx,128
	jne cols
	inc bx
	cmp bx,32
	jne rows
	mov al,0x20
	mov dx,0x101
	out dx,al
)";
	body += vpac_setup;
	body += R"(
	mov dx,0x12a
	in al,dx
)";
	sys_machine m("tandy2k", bios_setup(body));
	ASSERT_TRUE(sys_run_to_status(m, TANDY2K_STATUS, 1));
	m.run_frames(3);
	ASSERT_EQ(memory_read_byte_16le(m.program(), 0xf8000 + ((1 * 16) + 0) * 2), 0x81);
	ASSERT_EQ(memory_read_byte_16le(m.program(), 0xf8000 + ((5 * 16) + 3) * 2), glyph(5, 3));
	const sys_picture got = sys_frame(m);
	ASSERT_FALSE(got.pixels.empty());
	// the first lit pixel is the top left of the first cell
	int x0 = -1, y0 = -1;
	for (int y = 0; y < got.height && y0 < 0; y++)
		for (int x = 0; x < got.width; x++)
			if (got.pixels[size_t(y * got.width + x)] != got.pixels[0])
			{
				x0 = x;
				y0 = y;
				break;
			}
	ASSERT_GE(x0, 0);
	const uint32_t dark = got.pixels[0];
	const uint32_t lit = got.pixels[size_t(y0 * got.width + x0)];
	const sys_picture want = sys_computed_picture(got.width, got.height, [&](int x, int y) {
		const int dx = x - x0, dy = y - y0;
		if (dx < 0 || dy < 0 || dx >= 64 * 10 || dy >= 25 * 10)
			return dark;
		const int column = dx / 10, b = dx % 10;
		if (b >= 8)
			return dark;
		return (glyph(code_at(column, dy / 10), dy % 10) >> (7 - b)) & 1 ? lit : dark;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

} // namespace
