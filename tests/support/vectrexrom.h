// vectrexrom.h - Vectrex code of the tests' own, written with the 6809 test
// emitter: a stand-in "system.img" and cartridges starting "g GCE".
//
// The stand-in system ROM sets the stack and jumps to the cartridge's code
// at VECTREX_ENTRY; its interrupt vectors lead to RAM (IRQ CBF8, FIRQ CBF5,
// SWI and NMI CBFB), where a program stores a JMP of its own. A probe
// writes DE B0 61 and an empty text after its status byte VECTREX_STATUS,
// sets it to 0x80, runs its body and sets it to 0 (passed); a failed check
// branches to "fail", which sets it to 1 (sysrun -status c880).
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint16_t VECTREX_ENTRY = 0x0030;
constexpr uint16_t VECTREX_STATUS = 0xc880;

// The VIA's registers.
enum : uint16_t
{
	VIA_ORB = 0xd000, VIA_ORA = 0xd001, VIA_DDRB = 0xd002, VIA_DDRA = 0xd003, VIA_T1L = 0xd004, VIA_T1H = 0xd005,
	VIA_T2L = 0xd008, VIA_T2H = 0xd009, VIA_SR = 0xd00a, VIA_ACR = 0xd00b, VIA_PCR = 0xd00c, VIA_IFR = 0xd00d,
	VIA_IER = 0xd00e
};

inline std::string vectrex_hex(unsigned v, int digits)
{
	char text[8];
	std::snprintf(text, sizeof(text), "$%0*X", digits, v);
	return text;
}

inline std::vector<uint8_t> vectrex_system_rom()
{
	m6809_asm a(0xe000);
	a.line("", "LDS  #$CBEA");
	a.line("", "JMP  " + vectrex_hex(VECTREX_ENTRY, 4));
	a.finish();
	std::vector<uint8_t> rom(0x2000, 0xff);
	std::copy(a.code().begin(), a.code().end(), rom.begin());
	const uint16_t vectors[8] = { 0xcbfb, 0xcbfb, 0xcbfb, 0xcbf5, 0xcbf8, 0xcbfb, 0xcbfb, 0xe000 };
	for (int i = 0; i < 8; i++)
	{
		rom[0x1ff0 + 2 * i] = uint8_t(vectors[i] >> 8);
		rom[0x1ff1 + 2 * i] = uint8_t(vectors[i]);
	}
	return rom;
}

// A cartridge program at VECTREX_ENTRY with the probe's frame around it.
class vectrex_probe
{
public:
	vectrex_probe() : m_asm(VECTREX_ENTRY)
	{
		poke(VECTREX_STATUS + 1, 0xde);
		poke(VECTREX_STATUS + 2, 0xb0);
		poke(VECTREX_STATUS + 3, 0x61);
		poke(VECTREX_STATUS + 4, 0x00);
		poke(VECTREX_STATUS, 0x80);
	}

	void line(const std::string &text) { m_asm.line("", text); }
	void label(const std::string &name, const std::string &text) { m_asm.line(name, text); }
	void poke(uint16_t address, uint8_t value)
	{
		line("LDA  #" + vectrex_hex(value, 2));
		line("STA  " + vectrex_hex(address, 4));
	}
	// Fails unless the byte at the address is the value.
	void expect(uint16_t address, uint8_t value)
	{
		line("LDA  " + vectrex_hex(address, 4));
		line("CMPA #" + vectrex_hex(value, 2));
		line("LBNE fail");
	}
	// About 5 x count cycles (count 1-255).
	void delay(uint8_t count)
	{
		const std::string here = "d" + std::to_string(m_labels++);
		line("LDB  #" + vectrex_hex(count, 2));
		label(here, "DECB");
		line("BNE  " + here);
	}
	// An AY register through port A and port B's BC1/BDIR, the multiplexer off.
	void ay(uint8_t reg, uint8_t value)
	{
		poke(VIA_ORA, reg);
		poke(VIA_ORB, 0x99);
		poke(VIA_ORB, 0x81);
		poke(VIA_ORA, value);
		poke(VIA_ORB, 0x91);
		poke(VIA_ORB, 0x81);
	}
	// Ports A and B as outputs (but B5-B6), the multiplexer off, the ramp
	// held, CA2 (zero) and CB2 (beam) high and low.
	void ports()
	{
		poke(VIA_DDRA, 0xff);
		poke(VIA_DDRB, 0x9f);
		poke(VIA_ORB, 0x81);
		poke(VIA_PCR, 0xce);
	}
	// Through multiplexer channel 0-3 (X rate, zero reference, brightness, sound).
	void analog(int channel, uint8_t value)
	{
		poke(VIA_ORA, value);
		poke(VIA_ORB, uint8_t(0x80 | (channel << 1)));
		poke(VIA_ORB, 0x81);
	}
	// The beam zeroed at the centre.
	void zero()
	{
		poke(VIA_PCR, 0xcc);
		delay(4);
		poke(VIA_PCR, 0xce);
	}
	// The ramp for about 5 x count cycles with the beam on, at the rates (dx, dy).
	void segment(uint8_t dx, uint8_t dy, uint8_t count)
	{
		analog(0, dx);
		poke(VIA_ORA, dy);
		poke(VIA_PCR, 0xee);
		poke(VIA_ORB, 0x01);
		delay(count);
		poke(VIA_ORB, 0x81);
		delay(4);   // the held ramp lands before the beam goes off
		poke(VIA_PCR, 0xce);
	}
	// Timer 2 started for the count (the refresh period), and its end awaited.
	void start_refresh(uint16_t count)
	{
		poke(VIA_T2L, uint8_t(count));
		poke(VIA_T2H, uint8_t(count >> 8));
	}
	void wait_refresh()
	{
		const std::string here = "w" + std::to_string(m_labels++);
		label(here, "LDA  $D00D");
		line("BITA #$20");
		line("BEQ  " + here);
	}
	void pass()
	{
		poke(VECTREX_STATUS, 0x00);
		label("done", "BRA  done");
	}

	// The image: "g GCE", the title at 0x11, the program at VECTREX_ENTRY.
	std::vector<uint8_t> cart(const std::string &title = "DRUX TEST PROBE", size_t size = 0x1000)
	{
		label("fail", "LDA  #$01");
		line("STA  " + vectrex_hex(VECTREX_STATUS, 4));
		label("failed", "BRA  failed");
		m_asm.finish();
		std::vector<uint8_t> image(size, 0);
		const std::string head = "g GCE 2026\x80";
		std::copy(head.begin(), head.end(), image.begin());
		std::copy(title.begin(), title.end(), image.begin() + 0x11);
		std::copy(m_asm.code().begin(), m_asm.code().end(), image.begin() + VECTREX_ENTRY);
		return image;
	}

private:
	m6809_asm m_asm;
	int       m_labels = 0;
};
