// gamecomrom.h - stand-ins for the Game.com's ROMs and cartridges, built at
// test time: a small SM8500 encoder (the forms the tests and the bench use),
// "internal.bin" with its vector table and a start-up that sets SP and the
// register window, "external.bin" whose 8 KB banks are marked with their
// numbers, cartridges of any size, and the bench's busy program.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// SM8500 code at an origin. Registers: r0-r7 of the window, pair k of
// movw_rr is rr(0, 8, 2, 10, 4, 12, 6, 14)[k]; store and load use r0 and
// rr14.
class sm8500_code
{
public:
	explicit sm8500_code(uint32_t org) : m_org(org) {}

	uint32_t org() const { return m_org; }
	uint32_t here() const { return m_org + uint32_t(m_bytes.size()); }
	const std::vector<uint8_t> &bytes() const { return m_bytes; }

	sm8500_code &raw(const std::vector<uint8_t> &b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); return *this; }
	sm8500_code &mov_R(uint8_t R, uint8_t n) { return raw({ 0x58, n, R }); }              // mov R,#n
	sm8500_code &mov_r(int r, uint8_t n) { return raw({ uint8_t(0xc0 + r), n }); }         // mov r,#n
	sm8500_code &movw_rr(int k, uint16_t n) { return raw({ uint8_t(0x78 + k), uint8_t(n >> 8), uint8_t(n) }); }
	sm8500_code &inc_R(uint8_t R) { return raw({ 0x08, R }); }
	sm8500_code &add_r_r(int d, int s) { return raw({ 0x11, uint8_t(d << 3 | s) }); }
	sm8500_code &xor_r_r(int d, int s) { return raw({ 0x17, uint8_t(d << 3 | s) }); }
	sm8500_code &ei() { return raw({ 0xfd }); }
	sm8500_code &di() { return raw({ 0xfe }); }
	sm8500_code &halt() { return raw({ 0xf1 }); }
	sm8500_code &iret() { return raw({ 0xf9 }); }
	sm8500_code &nop() { return raw({ 0xff }); }
	sm8500_code &jmp(uint16_t a) { return raw({ 0x98, uint8_t(a >> 8), uint8_t(a) }); }   // jmp T,a
	sm8500_code &call(uint16_t a) { return raw({ 0x49, uint8_t(a >> 8), uint8_t(a) }); }
	sm8500_code &ret() { return raw({ 0xf8 }); }
	// dbnz r,target (within a relative byte)
	sm8500_code &dbnz(int r, uint32_t target) { return raw({ uint8_t(0x70 + r), uint8_t(target - (here() + 2)) }); }
	// bbc R,#bit,target: loops while the bit is clear
	sm8500_code &bbc(uint8_t R, int bit, uint32_t target)
	{
		return raw({ uint8_t(0x80 + bit), R, uint8_t(target - (here() + 3)) });
	}
	sm8500_code &forever() { return raw({ 0xd8, 0xfe }); }   // br T,here
	// Any address: through r0 and rr14.
	sm8500_code &store(uint16_t a, uint8_t v)
	{
		if (a < 0x100)
			return mov_R(uint8_t(a), v);
		mov_r(0, v);
		movw_rr(7, a);
		return raw({ 0x39, 0x07 });   // mov @rr14,r0
	}
	// The bytes placed into an image that starts at base.
	void place(std::vector<uint8_t> &image, uint32_t base) const
	{
		for (size_t i = 0; i < m_bytes.size(); i++)
			if (m_org - base + i < image.size())
				image[m_org - base + i] = m_bytes[i];
	}

private:
	uint32_t m_org;
	std::vector<uint8_t> m_bytes;
};

constexpr uint16_t GAMECOM_RESET = 0x1020;    // where the SM8500 starts
constexpr uint16_t GAMECOM_MAIN = 0x1040;     // where the stand-in's start-up jumps
constexpr uint16_t GAMECOM_IRET = 0x1ff0;     // the vectors not given lead here
constexpr uint8_t GAMECOM_WINDOW = 0x80;      // PS0 of the start-up: r0-r15 at 80h-8Fh

// "internal.bin" (1000h bytes, at 1000h): the vector table at 1000h (line n
// through the word at 1000h + 2n), the start-up at 1020h (SP = 03FFh, PS0 =
// 80h, then jmp 1040h) and the main code, which starts at GAMECOM_MAIN.
inline std::vector<uint8_t> gamecom_internal_rom(const sm8500_code &main, const std::map<int, uint16_t> &vectors = {},
                                                 const std::vector<sm8500_code> &more = {})
{
	std::vector<uint8_t> rom(0x1000, 0xff);
	for (int line = 0; line < 16; line++)
	{
		const auto v = vectors.find(line);
		const uint16_t to = v != vectors.end() ? v->second : GAMECOM_IRET;
		rom[size_t(2 * line)] = uint8_t(to >> 8);
		rom[size_t(2 * line + 1)] = uint8_t(to);
	}
	sm8500_code boot(GAMECOM_RESET);
	boot.mov_R(0x1c, 0x03).mov_R(0x1d, 0xff).raw({ 0x2e, GAMECOM_WINDOW }).jmp(GAMECOM_MAIN);
	boot.place(rom, 0x1000);
	sm8500_code stub(GAMECOM_IRET);
	stub.iret();
	stub.place(rom, 0x1000);
	main.place(rom, 0x1000);
	for (const sm8500_code &c : more)
		c.place(rom, 0x1000);
	return rom;
}

// A main program that only waits.
inline std::vector<uint8_t> gamecom_idle_rom()
{
	sm8500_code main(GAMECOM_MAIN);
	main.forever();
	return gamecom_internal_rom(main);
}

// "external.bin" (40000h bytes): byte 0 of 8 KB bank b is b, byte 1 is
// 5Ah; the rest of each bank a pattern of 2-bit pixels (byte i of the ROM
// is i + i / 256).
inline std::vector<uint8_t> gamecom_external_rom()
{
	std::vector<uint8_t> rom(0x40000);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i + i / 256);
	for (size_t b = 0; b < rom.size() / 0x2000; b++)
	{
		rom[b * 0x2000] = uint8_t(b);
		rom[b * 0x2000 + 1] = 0x5a;
	}
	return rom;
}

// A cartridge of size bytes: byte i is (i / 2000h) XOR (i AND FFh), so
// that each 8 KB bank of it differs and the copies of a mirror equal.
inline std::vector<uint8_t> gamecom_cart(size_t size)
{
	std::vector<uint8_t> cart(size);
	for (size_t i = 0; i < size; i++)
		cart[i] = uint8_t((i / 0x2000) ^ (i & 0xff));
	return cart;
}

// The bench's program, as "internal.bin": each 45 ticks of timer 0
// (prescale 1024, limit 2: about 2,700 ticks a second, so about 60 times a
// second) it copies a 160 x 200 rectangle of ROM bank 0-15 (mode 2,
// overwrite) into the shown half of video RAM; the timer's handler counts
// and the CPU runs an ALU loop in between.
inline std::vector<uint8_t> gamecom_bench_rom()
{
	const uint16_t dma_handler = 0x1800, timer_handler = 0x1820;
	sm8500_code main(GAMECOM_MAIN);
	main.mov_R(0x30, 0x80);                     // display on, half 0
	main.mov_R(0x51, 2).mov_R(0x50, 0x81);      // timer 0: limit 2, prescale 1024, on
	main.mov_R(0x10, 0x06);                     // IE0: DMA and timer 0
	main.mov_R(0x35, 0).mov_R(0x36, 0).mov_R(0x37, 159).mov_R(0x38, 199);
	main.mov_R(0x39, 0).mov_R(0x3a, 0).mov_R(0x3b, 0xe4).mov_R(0x3d, 0);
	main.mov_R(0x90, 0).mov_R(0x92, 0);
	main.ei();
	const uint32_t frame = main.here();
	main.mov_R(0x91, 0);                        // the DMA handler sets it
	main.raw({ 0x48, 0x90, 0x3c });             // mov R3Ch,R90h: the ROM bank
	main.mov_R(0x34, 0x83);                     // start: mode 2, overwrite
	const uint32_t wait = main.here();
	main.mov_r(1, 0);
	const uint32_t inner = main.here();
	main.add_r_r(2, 1).xor_r_r(3, 2).dbnz(1, inner);
	main.bbc(0x91, 0, wait);
	main.raw({ 0x50, 45, 0x92 });                                      // cmp R92h,#45
	main.raw({ 0xd7, uint8_t(wait - (main.here() + 2)) });           // br C,wait
	main.mov_R(0x92, 0).inc_R(0x90).raw({ 0x55, 0x0f, 0x90 });        // next bank: and R90h,#0Fh
	main.jmp(uint16_t(frame));
	sm8500_code dma(dma_handler);
	dma.mov_R(0x91, 1).iret();
	sm8500_code timer(timer_handler);
	timer.inc_R(0x92).iret();
	return gamecom_internal_rom(main, { { 1, dma_handler }, { 2, timer_handler } }, { dma, timer });
}
