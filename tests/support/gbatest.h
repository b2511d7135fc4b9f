// gbatest.h - booting the Game Boy Advance on the stand-in BIOS with a C
// cartridge of the test's own, and reading what the program left behind.
//
// The programs write their findings to the words at GBA_OUT (OUT[i] in C)
// and end with status(0).
#pragma once

#include "gbacart.h"
#include "systest.h"

#include "drux/drivers/gba.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t GBA_OUT = 0x02000100;

// Prepended to every body: the result words, the I/O addresses the tests
// use most, and on_irq(h), which has h(flags) called on each interrupt
// (after IF is acknowledged); the hook's pointer lives at 0x3007FF0.
inline std::string gba_test_body(const std::string &body)
{
	return "#define OUT ((volatile u32 *)0x2000100)\n"
	       "#define IE HREG(0x4000200)\n"
	       "#define IF HREG(0x4000202)\n"
	       "#define IME HREG(0x4000208)\n"
	       "#define DISPSTAT HREG(0x4000004)\n"
	       "#define VCOUNT HREG(0x4000006)\n"
	       "static void wait_line(u32 v) { while (VCOUNT != v) {} }\n"
	       "#define IRQ_HOOK (*(void (*volatile *)(u32))0x3007ff0)\n"
	       "static void test_irq_entry(void) { u32 f = IE & IF; IF = f; HREG(0x3007ff8) |= f; IRQ_HOOK(f); }\n"
	       "static void on_irq(void (*h)(u32)) { IRQ_HOOK = h; REG(0x3007ffc) = (u32)test_irq_entry; }\n" +
	       body;
}

// The stand-in BIOS and the body's cartridge, built once per body.
struct gba_build
{
	std::vector<uint8_t> bios, cart;
	std::string error;

	explicit gba_build(const std::string &body)
	{
		asm_outcome b = gba_bios();
		asm_outcome c = gba_c_cart(gba_test_body(body));
		if (b.status != asm_status::ok)
			error = "BIOS: " + b.message;
		else if (c.status != asm_status::ok)
			error = "cartridge: " + c.message;
		bios = std::move(b.program.bytes);
		cart = std::move(c.program.bytes);
	}
};

inline sys_setup gba_setup(const std::vector<uint8_t> &bios, const std::vector<uint8_t> &cart,
                           const std::string &file = "test.gba")
{
	sys_setup how;
	how.roms = gba_roms(bios);
	how.media.push_back({ "cart", file, std::string(cart.begin(), cart.end()) });
	return how;
}

inline uint32_t gba_word(sys_machine &m, offs_t address) { return memory_read_dword_32le(m.program(), address); }
inline uint32_t gba_out(sys_machine &m, int i) { return gba_word(m, GBA_OUT + 4 * offs_t(i)); }
// OUT[0], OUT[1] ... checked against want.
inline void gba_expect_out(sys_machine &m, const std::vector<uint32_t> &want)
{
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(gba_out(m, int(i)), want[i]) << "OUT[" << i << "]";
}

inline gba_state *gba_of(sys_machine &m) { return gba_get_state(m.get()); }

// Places text in the image at offset (growing it as needed).
inline void gba_put(std::vector<uint8_t> &image, size_t offset, const std::string &text)
{
	if (image.size() < offset + text.size())
		image.resize(offset + text.size(), 0);
	std::memcpy(&image[offset], text.data(), text.size());
}

// A machine booted on the body's cartridge.
struct gba_boot
{
	gba_build built;
	std::unique_ptr<sys_machine> m;

	// Builds the body, lets adjust change the image, boots and (unless
	// told not to) runs to the status.
	explicit gba_boot(const std::string &body, const std::function<void(std::vector<uint8_t> &)> &adjust = {},
	                  bool record = false, bool to_status = true)
		: built(body)
	{
		if (!built.error.empty())
			return;
		if (adjust)
			adjust(built.cart);
		sys_setup how = gba_setup(built.bios, built.cart);
		how.record = record;
		m.reset(new sys_machine("gba", how));
		if (to_status && !sys_run_to_status(*m, GBA_STATUS))
			m.reset();
	}
};

// In a test body: m, the booted machine, or the test fails.
#define GBA_BOOTED(b)                                    \
	ASSERT_EQ((b).built.error, "");                      \
	ASSERT_TRUE((b).m != nullptr) << "no status";        \
	sys_machine &m = *(b).m
