// thomto7rom.h - TO7 and TO7/70 monitor stand-ins for the tests and the
// bench: 6809 code of ours at E800-FFFF with its vectors.
//
//   thom_to7_rom r;                 // "reset" at E800: S at 7FF0, the status block running
//   r.line("", "LDA  $E7C3");  r.pass();
//   std::vector<uint8_t> image = r.image();   // 0x1800 bytes for "to7.rom"
//
// An "irq" or "firq" label, when the code has one, is the vector of that
// interrupt; otherwise the interrupt returns at once. The status block
// (status byte, then DE B0 61) is at THOM_STATUS.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t THOM_STATUS = 0x7f00;

struct thom_to7_rom
{
	m6809_asm a{ 0xe800 };

	thom_to7_rom()
	{
		a.line("reset", "LDS  #$7FF0");
		a.line("", "LDA  #$80");
		a.line("", "STA  $7F00");
		a.line("", "LDD  #$DEB0");
		a.line("", "STD  $7F01");
		a.line("", "LDA  #$61");
		a.line("", "STA  $7F03");
	}

	void line(const std::string &label, const std::string &text) { a.line(label, text); }
	void result(uint8_t status)
	{
		a.line("", "LDA  #" + std::to_string(status));
		a.line("", "STA  $7F00");
	}
	void pass() { result(0); }
	// The MC6846 timer: the latch, then the control register (releases the preset).
	void start_timer(unsigned latch, uint8_t tcr)
	{
		a.line("", "LDD  #" + std::to_string(latch));
		a.line("", "STA  $E7C6");
		a.line("", "STB  $E7C7");
		a.line("", "LDA  #" + std::to_string(tcr));
		a.line("", "STA  $E7C5");
	}
	// An interrupt handler's start: the CSR, then the counter, clear the timer flag.
	void timer_irq()
	{
		a.line("irq", "LDA  $E7C0");
		a.line("", "LDA  $E7C6");
	}
	void halt()
	{
		const std::string here = "here_" + std::to_string(++halts);
		a.line(here, "BRA  " + here);
	}

	std::vector<uint8_t> image()
	{
		halt();
		a.line("rti", "RTI");
		a.finish();
		std::vector<uint8_t> rom(0x1800, 0x12);    // NOP
		const std::vector<uint8_t> &code = a.code();
		std::copy(code.begin(), code.end(), rom.begin());
		const auto vector = [&](uint16_t at, uint32_t target) {
			rom[at - 0xe800] = uint8_t(target >> 8);
			rom[at - 0xe800 + 1] = uint8_t(target);
		};
		const uint32_t rti = a.label("rti");
		vector(0xfff6, has("firq") ? a.label("firq") : rti);
		vector(0xfff8, has("irq") ? a.label("irq") : rti);
		vector(0xfffa, rti);
		vector(0xfffc, rti);
		vector(0xfffe, a.label("reset"));
		return rom;
	}

private:
	int halts = 0;
	bool has(const char *label) const
	{
		try
		{
			a.label(label);
			return true;
		}
		catch (...)
		{
			return false;
		}
	}
};
