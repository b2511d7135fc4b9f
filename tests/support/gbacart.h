// gbacart.h - the stand-in BIOS "gba.bin" and C cartridges of ours for the
// Game Boy Advance, built at test time with the ARM cross tools.
//
// The BIOS (16 KB, ARM code) sets the IRQ, supervisor and system stacks and
// jumps to the cartridge at 0x08000000 in system mode with IRQs enabled. Its
// IRQ vector saves r0-r3, r12 and lr and calls the handler whose address is
// at 0x03007FFC. Its SWIs, numbered as in Thumb (swi 5) or ARM state
// (swi 0x050000):
//   0x02 Halt            halts until the next interrupt
//   0x04 IntrWait        r0 = 1 discards old flags first; waits until a bit of
//                        r1 is in the flags at 0x03007FF8, then clears it
//   0x05 VBlankIntrWait  IntrWait with r0 = r1 = 1
//   0x06 Div             r0 / r1: r0 quotient, r1 remainder, r3 |quotient|
// Others return at once.
//
// gba_c_cart wraps a C body that defines main() (and, if it wants one,
// irq(flags)) into a cartridge: the entry branch, the header area that
// gba_cart_header fills (logo area left zero, title, game code, maker, the
// fixed 0x96 and the complement check), start code that installs an IRQ
// handler (it acknowledges IE & IF, ORs the bits into the flags at 0x03007FF8
// and calls irq) and then main(); after main a branch to itself. REG, HREG and
// BREG are the 32-, 16- and 8-bit registers at an address; vblank() waits for
// the next VBlank through the BIOS, with its interrupt enabled first;
// status(v) writes a result for `sysrun -status 0x2000000` (the byte, then
// DE B0 61 behind it). Programs keep their variables in RAM through pointers:
// the image holds only code and constants.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Where status() writes its result.
constexpr uint32_t GBA_STATUS = 0x02000000;

inline const char *gba_bios_source()
{
	return R"(
	b reset                     @ 0x00 reset
	b .                         @ 0x04 undefined instruction
	b swi                       @ 0x08 software interrupt
	b .                         @ 0x0c prefetch abort
	b .                         @ 0x10 data abort
	b .                         @ 0x14 reserved
	b irq                       @ 0x18 IRQ
	b .                         @ 0x1c FIQ
reset:
	msr cpsr_c, #0xd2
	ldr sp, =0x03007fa0
	msr cpsr_c, #0xd3
	ldr sp, =0x03007fe0
	msr cpsr_c, #0x1f
	ldr sp, =0x03007f00
	mov r0, #0x08000000
	bx r0

irq:
	stmfd sp!, {r0-r3, r12, lr}
	ldr r0, =0x03007ffc
	ldr r0, [r0]
	mov lr, pc
	bx r0
	ldmfd sp!, {r0-r3, r12, lr}
	subs pc, lr, #4

swi:
	stmfd sp!, {r2, r4, r11, r12, lr}
	mrs r12, spsr
	tst r12, #0x20
	ldrneh r12, [lr, #-2]
	ldreq r12, [lr, #-4]
	moveq r12, r12, lsr #16
	and r12, r12, #0xff
	cmp r12, #2
	beq halt
	cmp r12, #4
	beq intrwait
	cmp r12, #5
	beq vblankintrwait
	cmp r12, #6
	beq div
swi_done:
	ldmfd sp!, {r2, r4, r11, r12, lr}
	movs pc, lr

halt:
	mov r12, #0x04000000
	mov r11, #0
	msr cpsr_c, #0x13           @ the waking interrupt is taken here
	strb r11, [r12, #0x301]
	msr cpsr_c, #0x93
	b swi_done

vblankintrwait:
	mov r0, #1
	mov r1, #1
intrwait:
	mov r12, #0x04000000
	add r12, r12, #0x200
	mov r4, #1
	strh r4, [r12, #8]          @ IME on
	ldr r11, =0x03007ff8
	cmp r0, #0
	ldrneh r2, [r11]
	bicne r2, r2, r1
	strneh r2, [r11]
	msr cpsr_c, #0x13           @ IRQs taken while waiting
1:	ldrh r2, [r11]
	tst r2, r1
	bne 2f
	mov r4, #0
	strb r4, [r12, #0x101]      @ 0x4000301: halt
	b 1b
2:	msr cpsr_c, #0x93
	ldrh r2, [r11]
	bic r2, r2, r1
	strh r2, [r11]
	b swi_done

div:
	mov r2, r0                  @ numerator, for the remainder's sign
	eor r4, r0, r1              @ quotient's sign
	cmp r0, #0
	rsblt r0, r0, #0
	cmp r1, #0
	rsblt r1, r1, #0
	mov r3, #0
	beq 3f                      @ divide by zero: quotient 0
	mov r12, #1
1:	cmp r1, #0x80000000
	cmpcc r1, r0
	movcc r1, r1, lsl #1
	movcc r12, r12, lsl #1
	bcc 1b
2:	cmp r0, r1
	subcs r0, r0, r1
	addcs r3, r3, r12
	movs r12, r12, lsr #1
	movne r1, r1, lsr #1
	bne 2b
3:	cmp r2, #0
	rsblt r0, r0, #0
	mov r1, r0
	mov r0, r3
	cmp r4, #0
	rsblt r0, r0, #0
	b swi_done
	.ltorg
)";
}

// The BIOS assembled and padded to 16 KB; empty (with a test failure
// reported by the caller's check) when the tools fail.
inline asm_outcome gba_bios()
{
	asm_outcome outcome = asm_assemble(ASM_ARM, gba_bios_source(), 0);
	if (outcome.status == asm_status::ok)
		outcome.program.bytes.resize(0x4000, 0);
	return outcome;
}

// The C source of a cartridge around the body.
inline std::string gba_c_source(const std::string &body)
{
	return "typedef unsigned int u32; typedef unsigned short u16; typedef unsigned char u8;\n"
	       "typedef signed int s32; typedef signed short s16;\n"
	       "#define REG(a) (*(volatile u32 *)(a))\n"
	       "#define HREG(a) (*(volatile u16 *)(a))\n"
	       "#define BREG(a) (*(volatile u8 *)(a))\n"
	       "void main(void);\n"
	       "__attribute__((weak)) void irq(u32 flags) { (void)flags; }\n"
	       "void gba_irq_entry(void);\n"
	       "__attribute__((naked, section(\".text.start\"))) void _start(void)\n"
	       "{ __asm__ volatile(\"b 1f\\n .space 0xbc\\n"
	       "1: ldr sp, =0x03007f00\\n ldr r0, =0x03007ffc\\n ldr r1, =gba_irq_entry\\n str r1, [r0]\\n"
	       " bl main\\n2: b 2b\\n .ltorg\\n\"); }\n"
	       "void gba_irq_entry(void)\n"
	       "{ u32 f = HREG(0x4000200) & HREG(0x4000202); HREG(0x4000202) = f; HREG(0x3007ff8) |= f; irq(f); }\n"
	       "void *memset(void *d, int c, unsigned n) { volatile u8 *p = d; while (n--) *p++ = (u8)c; return d; }\n"
	       "void *memcpy(void *d, const void *s, unsigned n)\n"
	       "{ volatile u8 *p = d; const volatile u8 *q = s; while (n--) *p++ = *q++; return d; }\n"
	       "static inline void vblank(void)\n"
	       "{ HREG(0x4000004) |= 8; HREG(0x4000200) |= 1;\n"
	       "  __asm__ volatile(\"swi 0x050000\" ::: \"r0\", \"r1\", \"r2\", \"r3\", \"memory\"); }\n"
	       "static inline void status(u8 v)\n"
	       "{ BREG(0x2000001) = 0xde; BREG(0x2000002) = 0xb0; BREG(0x2000003) = 0x61; BREG(0x2000000) = v; }\n" +
	       body;
}

// Fills the header of an image of at least 0xC0 bytes: title (up to 12
// characters), game code (4), maker "01", the fixed 0x96 and the complement
// check over 0xA0-0xBC.
inline void gba_cart_header(std::vector<uint8_t> &image, const std::string &title = "DRUXTEST",
                            const std::string &code = "DRUX")
{
	if (image.size() < 0xc0)
		image.resize(0xc0, 0);
	std::memset(&image[0xa0], 0, 0x1e);
	std::memcpy(&image[0xa0], title.data(), std::min<size_t>(title.size(), 12));
	std::memcpy(&image[0xac], code.data(), std::min<size_t>(code.size(), 4));
	image[0xb0] = '0';
	image[0xb1] = '1';
	image[0xb2] = 0x96;
	uint8_t sum = 0;
	for (size_t i = 0xa0; i <= 0xbc; i++)
		sum = uint8_t(sum - image[i]);
	image[0xbd] = uint8_t(sum - 0x19);
}

// The body compiled into a cartridge with its header; the outcome's
// program holds the image and the labels.
inline asm_outcome gba_c_cart(const std::string &body, const std::string &title = "DRUXTEST",
                              const std::string &code = "DRUX")
{
	asm_outcome outcome = asm_assemble(ASM_ARM_C, gba_c_source(body), 0x08000000);
	if (outcome.status == asm_status::ok)
		gba_cart_header(outcome.program.bytes, title, code);
	return outcome;
}

// The ROM set with the stand-in BIOS.
inline std::map<std::string, std::vector<uint8_t>> gba_roms(const std::vector<uint8_t> &bios)
{
	return { { "gba.bin", bios } };
}

// In a test body: the BIOS and the body's cartridge built into bios and
// cart (std::vector<uint8_t>), skipping or failing as ASSEMBLE_OR_SKIP does.
#define GBA_BUILD_OR_SKIP(body, bios, cart)                                                               \
	do                                                                                                    \
	{                                                                                                     \
		asm_outcome bios_ = gba_bios();                                                                   \
		ASM_REQUIRE_TOOL(bios_);                                                                          \
		ASSERT_EQ(bios_.status, asm_status::ok) << bios_.message;                                         \
		asm_outcome cart_ = gba_c_cart(body);                                                             \
		ASM_REQUIRE_TOOL(cart_);                                                                          \
		ASSERT_EQ(cart_.status, asm_status::ok) << cart_.message;                                         \
		(bios) = std::move(bios_.program.bytes);                                                          \
		(cart) = std::move(cart_.program.bytes);                                                          \
	} while (0)
