// The TI-99 expansion box's card selection and interrupt lines, and the
// memory expansions behind it on a TMS9900 program space.
#include "testmachine.h"

#include "drux/machine/ti99_mem.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ADDRESS_MAP_START(xmem_map, ADDRESS_SPACE_PROGRAM, 16)
ADDRESS_MAP_END
TEST_CPU_SYSTEM(xmem, "ti99xmem", tms9900_get_info, 3000000, xmem_map)

// A card that answers its own tag in the DSR window and in CRU byte 0.
template <uint8_t Tag>
uint8_t tag_mem_r(running_machine *, int offset)
{
	return uint8_t(Tag + (offset & 1));
}
template <uint8_t Tag>
uint8_t tag_cru_r(running_machine *, int)
{
	return Tag;
}
const ti99_peb_card_handlers card_a = { tag_cru_r<0x10>, nullptr, tag_mem_r<0x10>, nullptr };
const ti99_peb_card_handlers card_b = { tag_cru_r<0x20>, nullptr, tag_mem_r<0x20>, nullptr };

struct peb_bus
{
	test_machine m{ &xmem_driver };
	address_space *cpu;
	peb_bus()
	{
		m.capture_log().boot();
		cpu = device_get_space(m.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	}
	uint16_t dsr() { return ti99_4x_peb_r(cpu, 0, 0xffff); }
	// CRU bit 0 of the card at base (the console's bit offsets from 0x1000)
	void select(int base, int level) { ti99_4x_peb_cru_w(cpu, offs_t((base - 0x1000) >> 1), uint8_t(level)); }
};

TEST(Ti99Peb, CardSelectionAndBases)
{
	peb_bus b;
	ti99_peb_init();
	ti99_peb_reset(0, nullptr, nullptr);
	ti99_peb_set_card_handlers(0x1100, &card_a);
	ti99_peb_set_card_handlers(0x1200, &card_b);
	ti99_peb_set_card_handlers(0x1080, &card_b);   // low byte not 0: ignored

	EXPECT_EQ(b.dsr(), 0);   // no active card
	b.select(0x1100, 1);
	EXPECT_EQ(b.dsr(), 0x1011);
	b.select(0x1200, 1);
	EXPECT_EQ(b.dsr(), 0x2021);
	b.select(0x1100, 0);   // not the mapped card
	EXPECT_EQ(b.dsr(), 0x2021);
	b.select(0x1200, 0);
	EXPECT_EQ(b.dsr(), 0);

	// CRU reads: byte index 16 per card; 0x1000 and the ignored 0x1080 read 0
	EXPECT_EQ(ti99_4x_peb_cru_r(b.cpu, 0x10), 0x10);
	EXPECT_EQ(ti99_4x_peb_cru_r(b.cpu, 0x20), 0x20);
	EXPECT_EQ(ti99_4x_peb_cru_r(b.cpu, 0x00), 0);
	EXPECT_EQ(ti99_4x_peb_cru_r(b.cpu, 0x08), 0);
}

std::vector<int> inta;
void inta_w(running_machine *, int state) { inta.push_back(state); }

TEST(Ti99Peb, InterruptLinesAndSgcpuRecovery)
{
	peb_bus b;
	inta.clear();
	ti99_peb_init();
	ti99_peb_reset(0, inta_w, nullptr);
	ti99_peb_set_ila_bit(b.m, 7, 1);
	ti99_peb_set_ila_bit(b.m, 2, 1);
	ti99_peb_set_ila_bit(b.m, 7, 0);   // bit 2 still set
	ti99_peb_set_ila_bit(b.m, 2, 0);
	EXPECT_EQ(inta, (std::vector<int>{ 1, 1, 0 }));

	// SGCPU: deselecting the active card of two falls back to the other
	ti99_peb_reset(1, inta_w, nullptr);
	ti99_peb_set_card_handlers(0x1100, &card_a);
	ti99_peb_set_card_handlers(0x1200, &card_b);
	ti99_4p_peb_cru_w(b.cpu, (0x1100 - 0x0400) >> 1, 1);
	ti99_4p_peb_cru_w(b.cpu, (0x1200 - 0x0400) >> 1, 1);
	ti99_4p_peb_cru_w(b.cpu, (0x1200 - 0x0400) >> 1, 0);
	EXPECT_EQ(ti99_4p_peb_r(b.cpu, 0, 0xffff), 0x1011);
	EXPECT_NE(b.m.log_text().find("Extension card error, trying to recover\n"), std::string::npos);
	// interrupt mask reads with no card mapped
	ti99_4p_peb_cru_w(b.cpu, (0x1100 - 0x0400) >> 1, 0);
	ti99_peb_set_ila_bit(b.m, 3, 1);
	ti99_peb_set_ila_read(1);
	EXPECT_EQ(ti99_4p_peb_r(b.cpu, 0, 0xffff), 0x0808);
}

struct xmem_bus : peb_bus
{
	std::vector<uint16_t> xram = std::vector<uint16_t>(0x80000);
	explicit xmem_bus(int kind)
	{
		ti99_peb_init();
		ti99_peb_reset(0, nullptr, nullptr);
		ti99_mem_reset(cpu, kind, xram.data());
	}
	uint16_t rd(offs_t a) { return cpu->accessors.read_word(cpu, a); }
	void wr(offs_t a, uint16_t v, uint16_t mask = 0xffff) { cpu->accessors.write_word_masked(cpu, a, v, mask); }
	void cru(int base, int bit, int level) { ti99_4x_peb_cru_w(cpu, offs_t(((base - 0x1000) >> 1) + bit), uint8_t(level)); }
	void dsr_byte(offs_t o, uint8_t v) { ti99_4x_peb_w(cpu, o >> 1, (o & 1) ? v : uint16_t(v << 8), (o & 1) ? 0x00ff : 0xff00); }
};

TEST(Ti99Memory, ExpansionsMapTheirArea)
{
	{
		xmem_bus b(TI99_XRAM_NONE);
		b.wr(0x2000, 0x1234);
		b.wr(0xa000, 0x1234);
		EXPECT_EQ(b.rd(0x2000), 0);
		EXPECT_EQ(b.rd(0xa000), 0);
	}
	{
		xmem_bus b(TI99_XRAM_TI32K);
		b.wr(0x2002, 0x1234);
		b.wr(0x2002, 0xab00, 0xff00);   // one lane
		EXPECT_EQ(b.rd(0x2002), 0xab34);
		b.wr(0xfffe, 0x5678);
		EXPECT_EQ(b.xram[1], 0xab34);
		EXPECT_EQ(b.xram[0x3fff], 0x5678);
	}
	{
		xmem_bus b(TI99_XRAM_SUPERAMS);
		b.wr(0xa000, 0x1234);   // pass mode: area offset 0xA000
		EXPECT_EQ(b.xram[0x5000], 0x1234);
		b.cru(0x1e00, 0, 1);     // the register window
		b.dsr_byte(10 * 2, 0x0a);
		b.dsr_byte(3 * 2, 0xff);
		b.cru(0x1e00, 1, 1);     // mapping on
		EXPECT_EQ(b.rd(0xa000), 0x1234);
		b.wr(0x3000, 0x4321);
		EXPECT_EQ(b.xram[0xff000 / 2], 0x4321);
		EXPECT_EQ(ti99_4x_peb_r(b.cpu, (32 + 6) >> 1, 0xffff) >> 8, 0xff);   // registers repeat every 32 bytes
	}
	{
		xmem_bus b(TI99_XRAM_FOUNDATION128);
		b.cru(0x1e00, 1, 1);   // bank 32 KiB
		b.wr(0x2000, 0x1111);
		EXPECT_EQ(b.xram[0x4000], 0x1111);
		EXPECT_EQ(ti99_4x_peb_cru_r(b.cpu, 0x1e0) & 1, 1);
		b.cru(0x1e00, 3, 1);   // no 128 KiB bit on this card
		b.wr(0xa000, 0x2222);
		EXPECT_EQ(b.xram[0x4000 + 0x1000], 0x2222);
	}
	{
		xmem_bus b(TI99_XRAM_MYARC512);
		b.cru(0x1900, 4, 1);   // 256 KiB, through the second base
		b.wr(0x2000, 0x3333);
		EXPECT_EQ(b.xram[0x20000], 0x3333);
	}
}

} // namespace
