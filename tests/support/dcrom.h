// dcrom.h - the Dreamcast BIOS stand-in of ours: a C program for the SH-4
// (gcc-sh4-linux-gnu) at 0xA0000000, built at test time into a 2 MB image,
// with an optional C program for the ARM7 (gcc-arm-none-eabi) at 0x100000 of
// the image, and a flash file of ours.
//
// dc_bios_source wraps a body that defines main(), and irq() when it takes
// interrupts: the start code sets the stack, VBR = 0xA0000000, SR with the
// interrupts masked and FPSCR with PR set (as gcc's -m4 code expects at a
// call), then calls main(); the interrupt entry at VBR +
// 0x600 saves what the C code clobbers beyond the banked registers and calls
// irq(). Helpers: REG/HREG/BREG (32-, 16- and 8-bit registers), rd32(a) (a
// 32-bit read for polling: gcc 12 for the SH drops a volatile load whose
// only use is a test against zero), VAR(n) (a
// variable in main RAM at 0x0C00E000 + 4n), imask(n), dc_pass(),
// dc_fail(code, text) (the status block at 0x0C00F000: the code, DE B0 61,
// the text), start_arm() (copies the ARM7 program into the sound RAM and
// lets the ARM7 run).
//
// dc_arm_source wraps an ARM7 body that defines main(), and fiq() when it
// takes the AICA's interrupt: the vectors at 0 (FIQ at 0x1C), the FIQ and
// system stacks at the top of the sound RAM. AREG(a) is an AICA register
// (0x800000 + a).
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t DC_STATUS = 0x0C00F000;
constexpr uint32_t DC_BIOS_BYTES = 0x200000, DC_FLASH_BYTES = 0x20000;
constexpr uint32_t DC_ARM_IMAGE = 0x100000;   // the ARM7 program's place in the BIOS image

inline std::string dc_bios_source(const std::string &body, uint32_t arm_size = 0)
{
	char defines[128];
	std::snprintf(defines, sizeof defines, "#define ARM_IMAGE 0x%08x\n#define ARM_SIZE %u\n",
	              0xA0000000u + DC_ARM_IMAGE, unsigned(arm_size));
	return std::string(defines) +
	       "typedef unsigned int u32; typedef unsigned short u16; typedef unsigned char u8;\n"
	       "#define REG(a) (*(volatile u32 *)(a))\n"
	       "#define HREG(a) (*(volatile u16 *)(a))\n"
	       "#define BREG(a) (*(volatile u8 *)(a))\n"
	       "#define VAR(n) REG(0x0C00E000 + 4 * (n))\n"
	       "void main(void);\n"
	       "void irq(void) __attribute__((weak));\n"
	       "__asm__(\".section .text.start,\\\"ax\\\"\\n\"\n"
	       "        \"_start: mov.l 1f, r15\\n mov.l 2f, r0\\n ldc r0, vbr\\n mov.l 3f, r0\\n ldc r0, sr\\n\"\n"
	       "        \" mov.l 7f, r0\\n lds r0, fpscr\\n mov.l 4f, r0\\n jsr @r0\\n nop\\n0: bra 0b\\n nop\\n .align 2\\n\"\n"
	       "        \"1: .long 0x8CFFF000\\n2: .long 0xA0000000\\n3: .long 0x400000F0\\n4: .long main\\n7: .long 0x00080000\\n\"\n"
	       "        \" .org 0x600\\n\"\n"
	       "        \" sts.l pr, @-r15\\n sts.l mach, @-r15\\n sts.l macl, @-r15\\n stc.l gbr, @-r15\\n\"\n"
	       "        \" sts.l fpscr, @-r15\\n sts.l fpul, @-r15\\n mov.l 5f, r0\\n tst r0, r0\\n bt 6f\\n jsr @r0\\n nop\\n\"\n"
	       "        \"6: lds.l @r15+, fpul\\n lds.l @r15+, fpscr\\n ldc.l @r15+, gbr\\n lds.l @r15+, macl\\n\"\n"
	       "        \" lds.l @r15+, mach\\n lds.l @r15+, pr\\n rte\\n nop\\n .align 2\\n5: .long irq\\n\"\n"
	       "        \" .weak irq\\n .text\\n\");\n"
	       "void *memset(void *d, int c, unsigned n) { volatile u8 *p = d; while (n--) *p++ = (u8)c; return d; }\n"
	       "void *memcpy(void *d, const void *s, unsigned n)\n"
	       "{ volatile u8 *p = d; const volatile u8 *q = s; while (n--) *p++ = *q++; return d; }\n"
	       "static inline u32 rd32(u32 a) { u32 v; __asm__ volatile(\"mov.l @%1, %0\" : \"=r\"(v) : \"r\"(a) : \"memory\"); return v; }\n"
	       "static void imask(u32 level)\n"
	       "{ u32 sr; __asm__ volatile(\"stc sr, %0\" : \"=r\"(sr)); sr = (sr & ~0xF0u) | (level << 4);\n"
	       "  __asm__ volatile(\"ldc %0, sr\" :: \"r\"(sr) : \"memory\"); }\n"
	       "static void dc_status(u32 code, const char *text)\n"
	       "{ volatile u8 *p = (volatile u8 *)0x0C00F004; while (*text) *p++ = (u8)*text++; *p = 0;\n"
	       "  BREG(0x0C00F001) = 0xDE; BREG(0x0C00F002) = 0xB0; BREG(0x0C00F003) = 0x61; BREG(0x0C00F000) = (u8)code; }\n"
	       "static void dc_pass(void) { dc_status(0, \"passed\"); for (;;) ; }\n"
	       "static void dc_fail(u32 code, const char *text) { dc_status(code, text); for (;;) ; }\n"
	       "static void start_arm(void)\n"
	       "{ u32 i; for (i = 0; i < ARM_SIZE; i += 4) REG(0x00800000 + i) = REG(ARM_IMAGE + i);\n"
	       "  REG(0x00702C00) = 0; }\n" +
	       body;
}

inline std::string dc_arm_source(const std::string &body)
{
	return "typedef unsigned int u32; typedef unsigned short u16; typedef unsigned char u8;\n"
	       "#define REG(a) (*(volatile u32 *)(a))\n"
	       "#define HREG(a) (*(volatile u16 *)(a))\n"
	       "#define AREG(a) REG(0x800000 + (a))\n"
	       "void main(void);\nvoid fiq(void) __attribute__((weak));\n"
	       "__attribute__((naked, section(\".text.start\"))) void _start(void)\n"
	       "{ __asm__ volatile(\"b 1f\\n b .\\n b .\\n b .\\n b .\\n b .\\n b .\\n b 2f\\n"
	       "1: msr cpsr_c, #0xd1\\n ldr sp, =0x1ff000\\n msr cpsr_c, #0xdf\\n ldr sp, =0x1fe000\\n"
	       " bl main\\n3: b 3b\\n"
	       "2: push {r0-r3, r12, lr}\\n ldr r0, =fiq\\n cmp r0, #0\\n movne lr, pc\\n movne pc, r0\\n"
	       " pop {r0-r3, r12, lr}\\n subs pc, lr, #4\\n .ltorg\\n .weak fiq\\n\"); }\n"
	       "void *memset(void *d, int c, unsigned n) { volatile u8 *p = d; while (n--) *p++ = (u8)c; return d; }\n" +
	       body;
}

// An ARM7 body: a square wave of 100 16-bit samples in slot 0, looped, at
// the AICA's 44,100 Hz: a 441 Hz tone.
constexpr double DC_TONE_HZ = 441.0;
inline const char *dc_tone_arm()
{
	return "void main(void)\n"
	       "{ volatile u16 *w = (volatile u16 *)0x10000; u32 i;\n"
	       "  for (i = 0; i < 100; i++) w[i] = i < 50 ? 0x3000 : 0xD000;\n"
	       "  AREG(0x04) = 0; AREG(0x08) = 0; AREG(0x0C) = 100;\n"
	       "  AREG(0x10) = 0x001F; AREG(0x14) = 0; AREG(0x18) = 0;\n"
	       "  AREG(0x24) = 0x0F00; AREG(0x28) = 0;\n"
	       "  AREG(0x00) = 0xC000 | 0x0200 | 0x0001;\n"
	       "  for (;;) ; }\n";
}

// SH-4 routines for a body that draws: vertex() puts a textured vertex
// parameter (32 bytes: x, y, 1/z = 1, u, v) at p; ta_start() starts moving
// a list from main RAM into the tile accelerator through the channel-2 DMA;
// ta_send() does so and polls for its end; frame_setup() lists every tile of a 640 x 480 frame in
// the region array (0x05020000), puts the background colour at 0x05000418,
// renders into an RGB565 frame buffer at 0x05100000 and shows it.
inline const char *dc_ta_routines()
{
	return "static u32 fbits(float f) { union { float f; u32 u; } c; c.f = f; return c.u; }\n"
	       "static volatile u32 *vertex(volatile u32 *p, float x, float y, float u, float v, u32 end)\n"
	       "{ p[0] = 0xE0000000u | (end ? 0x10000000u : 0); p[1] = fbits(x); p[2] = fbits(y); p[3] = fbits(1.0f);\n"
	       "  p[4] = fbits(u); p[5] = fbits(v); p[6] = 0; p[7] = 0; return p + 8; }\n"
	       "static void ta_start(u32 from, u32 bytes)\n"
	       "{ REG(0xFFA00020) = from; REG(0xFFA00028) = bytes / 32; REG(0xFFA0002C) = 0x12C1; REG(0xFFA00040) = 0x8201;\n"
	       "  REG(0x005F6800) = 0x10000000; REG(0x005F6804) = bytes; REG(0x005F6808) = 1; }\n"
	       "static void ta_send(u32 from, u32 bytes)\n"
	       "{ ta_start(from, bytes);\n"
	       "  while (!(rd32(0x005F6900) & (1u << 19))) ;\n"
	       "  REG(0x005F6900) = 1u << 19; }\n"
	       "static void frame_setup(u32 background)\n"
	       "{ u32 x, y; REG(0x05000418) = background;\n"
	       "  for (y = 0; y < 15; y++) for (x = 0; x < 20; x++)\n"
	       "    REG(0x05020000 + 20 * (y * 20 + x)) = (y == 14 && x == 19 ? 0x80000000u : 0) | y << 8 | x << 2;\n"
	       "  REG(0x005F802C) = 0x20000; REG(0x005F807C) = 0; REG(0x005F808C) = 0x800;\n"
	       "  REG(0x005F8048) = 1; REG(0x005F804C) = 1280 / 8; REG(0x005F8060) = 0x100000;\n"
	       "  REG(0x005F8050) = 0x100000; REG(0x005F805C) = 319 | 239 << 10; REG(0x005F8044) = 5; REG(0x005F80E8) = 0; }\n";
}

// SH-4 routines for a body that sleeps until the system controller's
// interrupts instead of polling: irq() adds the normal status bits it finds
// to VAR(63) and acknowledges them; sleep_irqs(bits) enables those bits at
// level 6 and lets the CPU take level 6; sleep_until(bit) sleeps until the
// handler has seen the bit, then forgets it.
inline const char *dc_sleep_routines()
{
	return "void irq(void)\n"
	       "{ u32 st = REG(0x005F6900) & 0x3FFFFFFF; REG(0x005F6900) = st; VAR(63) |= st; }\n"
	       "static void sleep_irqs(u32 bits) { VAR(63) = 0; REG(0x005F6930) = bits; imask(5); }\n"
	       "static void sleep_until(u32 bit)\n"
	       "{ while (!(rd32(0x0C00E0FC) & bit)) __asm__ volatile(\"sleep\" ::: \"memory\");\n"
	       "  imask(15); VAR(63) &= ~bit; imask(5); }\n";
}

// The flash file of ours: a marker, then 0xFF.
inline std::vector<uint8_t> dc_flash()
{
	std::vector<uint8_t> flash(DC_FLASH_BYTES, 0xFF);
	const char marker[] = "DRUX FLASH";
	for (size_t i = 0; i < sizeof marker; i++)
		flash[i] = uint8_t(marker[i]);
	return flash;
}

// The 2 MB BIOS image: the SH-4 program at 0, the ARM7 program (if any) at
// DC_ARM_IMAGE; empty when either does not build (the message in *error).
inline std::vector<uint8_t> dc_bios(const std::string &sh4_body, const std::string &arm_body = "",
                                    std::string *error = nullptr)
{
	std::vector<uint8_t> arm;
	if (!arm_body.empty())
	{
		asm_outcome a = asm_assemble(ASM_ARM_C, dc_arm_source(arm_body), 0);
		if (a.status != asm_status::ok)
		{
			if (error != nullptr)
				*error = a.message;
			return {};
		}
		arm = a.program.bytes;
		arm.resize((arm.size() + 3) & ~size_t(3));
	}
	asm_outcome s = asm_assemble(ASM_SH4_C, dc_bios_source(sh4_body, uint32_t(arm.size())), 0xA0000000);
	if (s.status != asm_status::ok || s.program.bytes.size() > DC_ARM_IMAGE)
	{
		if (error != nullptr)
			*error = s.status != asm_status::ok ? s.message : "the SH-4 program is too large";
		return {};
	}
	std::vector<uint8_t> image(DC_BIOS_BYTES, 0);
	std::copy(s.program.bytes.begin(), s.program.bytes.end(), image.begin());
	std::copy(arm.begin(), arm.end(), image.begin() + DC_ARM_IMAGE);
	return image;
}

// The dc ROM set with this BIOS and our flash file.
inline std::map<std::string, std::vector<uint8_t>> dc_roms(const std::vector<uint8_t> &bios)
{
	return { { "dc101d_us.bin", bios }, { "dcus_ntsc.bin", dc_flash() } };
}
