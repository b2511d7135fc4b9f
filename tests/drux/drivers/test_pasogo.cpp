// test_pasogo.cpp - the PasoGo: a cartridge of our own assembled with nasm
// for the 80188 that sets the controller's clock, reads its timer and
// joypad registers and maps a cartridge page through the EMS mapper,
// reporting in RAM; the screen and the cartridge sizes.
#include "assembler.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/pasogo.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Status at 0500 (DE B0 61 after it); the cartridge's 0x40000 holds "MA".
const char *const PROBE = R"(
	bits 16
	org 0
start:	cli
	xor ax,ax
	mov ds,ax
	mov byte [0x501],0xde
	mov byte [0x502],0xb0
	mov byte [0x503],0x61
	mov byte [0x504],0
	mov byte [0x500],0x80
	; the seconds keep six bits and read back unlogged
	mov al,0x70
	out 0x26,al
	mov al,0x7f
	out 0x27,al
	in al,0x27
	cmp al,0x3f
	jne fail
	; days from two registers
	mov al,0x73
	out 0x26,al
	mov al,0xab
	out 0x27,al
	mov al,0x74
	out 0x26,al
	mov al,0x1c
	out 0x27,al
	in al,0x27
	cmp al,0x0c
	jne fail
	; the timer's high byte steps once a read
	mov al,0x31
	out 0x26,al
	in al,0x27
	mov bl,al
	in al,0x27
	sub al,bl
	cmp al,1
	jne fail
	; the joypad reads FF until register 9 bit 0 is set
	mov al,0x0a
	out 0x26,al
	in al,0x27
	cmp al,0xff
	jne fail
	; the power flag: once
	mov al,0xc1
	out 0x26,al
	in al,0x27
	test al,1
	jz fail
	in al,0x27
	test al,1
	jnz fail
	; EMS page 1 (84000) onto the cartridge's 40000
	mov al,0x84
	out 0x6c,al
	mov al,0x10
	out 0x6e,al
	mov al,0x20
	out 0x6f,al
	mov ax,0x8400
	mov es,ax
	cmp word [es:0],0x414d
	jne fail
	; a line of the screen: video memory at B8000
	mov ax,0xb800
	mov es,ax
	mov byte [es:0],0xf0
	mov byte [es:0x2001],0x81
	mov byte [0x500],0
done:	jmp done
fail:	mov byte [0x500],1
	jmp fail
	times 0xfff0-($-$$) db 0
	jmp 0xf000:start
	times 0x40000-($-$$) db 0
	db 'M', 'A'
)";

std::vector<uint8_t> probe_cart()
{
	const asm_outcome out = asm_assemble(ASM_X86_16, PROBE, 0);
	EXPECT_EQ(out.status, asm_status::ok) << out.message;
	return out.program.bytes;
}

sys_setup cart_setup(const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	return how;
}

TEST(PasogoSystem, ControllerClockTimerAndEms)
{
	const std::vector<uint8_t> cart = probe_cart();
	ASSERT_EQ(cart.size(), 0x40002u);
	sys_machine m("pasogo", cart_setup(cart));
	m.run_frames(3);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x500), 0);
	const pasogo_state *s = static_cast<const pasogo_state *>(m->driver_data);
	EXPECT_EQ(s->days, 0xcab);
	EXPECT_EQ(s->seconds, 0x3f);
	EXPECT_EQ(s->ems_index, 1);
	EXPECT_NE(m.log().find("ems mapper 1(84000)on:0 type:2 address:0040000"), std::string::npos) << m.log();
	EXPECT_EQ(m.log().find("vg230 70 read"), std::string::npos);
	// line 0 from B8000, line 1 from BA000 + 0: set bits dark (pen 0)
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 640);
	const auto pixel = [&](int x, int y) { return frame.pixels[size_t(y) * 640 + size_t(x)] & 0xffffff; };
	EXPECT_EQ(pixel(0, 0), 0x000000u);
	EXPECT_EQ(pixel(4, 0), 0xffffffu);
	EXPECT_EQ(pixel(8, 1), 0x000000u);
	EXPECT_EQ(pixel(15, 1), 0x000000u);
	EXPECT_EQ(pixel(9, 1), 0xffffffu);
	temp_dir dir;
	dir.write("c.bin", std::string(cart.begin(), cart.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pasogo -cart c.bin -status 500"));
}

TEST(PasogoCartridge, UpTo1MBAndNoMore)
{
	struct size_case
	{
		size_t      size;
		const char *refused;   // the cause, or null where it loads
	};
	// the smallest reaches the reset entry at the end of the first 64 KB
	for (const size_case &c : { size_case{ 0, "The file is empty" }, size_case{ 0x10000, nullptr },
	                            size_case{ 0x100000, nullptr },
	                            size_case{ 0x100001, "Unsupported cartridge size" },
	                            size_case{ 0x300000, "Unsupported cartridge size" } })
	{
		SCOPED_TRACE(c.size);
		std::vector<uint8_t> cart(c.size, 0x90);
		if (c.refused == nullptr)
		{
			sys_machine m("pasogo", cart_setup(cart));
			m.run_frames(1);
			EXPECT_EQ(memory_region_base(m, "user1")[0], 0x90);
			EXPECT_EQ(memory_region_base(m, "user1")[0xffff], 0x90);
			EXPECT_EQ(memory_region_base(m, "user1")[0xfffff], c.size == 0x100000 ? 0x90 : 0xff);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("pasogo", cart_setup(cart)), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(c.refused), std::string::npos) << printed;
	}
}

} // namespace
