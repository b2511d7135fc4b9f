// The Mac II class screens: the slot E card's modes, colour table and frame
// interrupt, the RBV's picture and status, the V8's byte lanes and the LC
// III's identification, on a small machine of their own.
#include "../macparts.h"

#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

namespace {

struct video_machine
{
	video_machine() : m(macparts::boot(MODEL_MAC_IIX))
	{
		mac = mac_get_state(m->get());
		space = m->program();
		vram.assign(2 * 1024 * 1024, 0);
		mac->video_ram = vram.data();
		bitmap = bitmap_create(1024, 768, BITMAP_FORMAT_RGB32);
	}
	~video_machine() { bitmap_destroy(bitmap); }

	// The card's colour table: index, then red, green, blue, each in bits 24-31.
	void card_color(int index, uint32_t rgb)
	{
		mac_cb264_ramdac_w(space, 0, uint32_t(index) << 24, 0xffffffff);
		for (int shift : { 16, 8, 0 })
			mac_cb264_ramdac_w(space, 1, ((rgb >> shift) & 0xff) << 24, 0xffffffff);
	}
	void poke(uint32_t a, uint8_t v) { vram[a ^ 3] = v; }   // a 32-bit big-endian bus
	uint32_t pixel(int x, int y) const { return *bitmap_addr32(bitmap, y, x); }
	uint32_t draw()
	{
		cb264_video_update(m->get()->primary_screen, bitmap, nullptr);
		return pixel(0, 0);
	}

	std::unique_ptr<sys_machine> m;
	mac_state *mac;
	address_space *space;
	std::vector<uint8_t> vram;
	bitmap_t *bitmap;
};

TEST(MacIIVideo, CardModesReadTheirColours)
{
	video_machine v;
	cb264_video_start(v.m->get());
	for (int i = 0; i < 256; i++)
		v.card_color(i, 0x010203u * uint32_t(i));
	// 1 bit a pixel: entries 0x00 and 0x80
	v.poke(0, 0x80);
	v.draw();
	EXPECT_EQ(v.pixel(0, 0), 0xff000000u | 0x010203u * 0x80);
	EXPECT_EQ(v.pixel(1, 0), 0xff000000u);
	// 2, 4, 8 bits: the field scaled to the table; lines 1024 bytes apart
	const struct { int mode; uint8_t byte; int index; } cases[] = {
		{ 1, 0xc0, 0xc0 }, { 1, 0x40, 0x40 }, { 2, 0x30, 0x30 }, { 2, 0xf0, 0xf0 }, { 3, 0x17, 0x17 },
	};
	for (const auto &c : cases)
	{
		mac_cb264_w(v.space, 1, uint32_t(c.mode), 0xffffffff);
		v.poke(1024, c.byte);
		v.draw();
		EXPECT_EQ(v.pixel(0, 1), 0xff000000u | 0x010203u * uint32_t(c.index)) << c.mode << " " << int(c.byte);
	}
	// direct colour: a long word a pixel, lines 4096 bytes apart
	mac_cb264_w(v.space, 1, 4, 0xffffffff);
	for (int i = 0; i < 4; i++)
		v.poke(uint32_t(4096 + 4 + i), uint8_t(0x12 + i * 0x22));
	v.draw();
	EXPECT_EQ(v.pixel(1, 1), 0x12345678u);
}

TEST(MacIIVideo, UnknownModesShowBlackAndLogOnce)
{
	video_machine v;
	cb264_video_start(v.m->get());
	v.card_color(0, 0xffffff);
	v.m->clear_log();
	for (int mode : { 5, 6, 8, 5 })
	{
		mac_cb264_w(v.space, 1, uint32_t(mode), 0xffffffff);
		EXPECT_EQ(v.draw(), 0u) << mode;
		EXPECT_EQ(v.draw(), 0u) << mode;
	}
	const std::string log = v.m->log();
	EXPECT_NE(log.find("cb264: unknown video mode 6\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("cb264: unknown video mode 8\n"), log.rfind("cb264: unknown video mode 8\n")) << "once a mode";
	mac_cb264_w(v.space, 1, 0, 0xffffffff);
	EXPECT_EQ(v.draw(), 0xffffffffu) << "a known mode draws again";
}

TEST(MacIIVideo, CardColourTableWrapsAndFrameInterrupt)
{
	video_machine v;
	cb264_video_start(v.m->get());
	for (int i = 0; i < 257; i++)
		v.card_color(i & 0xff, i == 256 ? 0x0a0b0cu : 0x111111u);
	EXPECT_EQ(palette_get_entry_color(v.m->get()->palette, 0) & 0xffffff, 0x0a0b0cu) << "the 257th write is entry 0";
	EXPECT_EQ(palette_get_entry_color(v.m->get()->palette, 1) & 0xffffff, 0x111111u);
	// the frame interrupt is off until offset 15 is written 0
	v.mac->slot_irqs = 0xff;
	cb264_vblank(v.m->cpu());
	EXPECT_EQ(v.mac->slot_irqs, 0xff);
	mac_cb264_w(v.space, 15, 0, 0xffffffff);
	cb264_vblank(v.m->cpu());
	EXPECT_EQ(v.mac->slot_irqs & 0x20, 0) << "slot 14 requests";
	mac_cb264_w(v.space, 5, 0, 0xffffffff);
	EXPECT_EQ(v.mac->slot_irqs & 0x20, 0x20);
	// offset 13 toggles
	EXPECT_EQ(mac_cb264_r(v.space, 13, 0xffffffff), 1u);
	EXPECT_EQ(mac_cb264_r(v.space, 13, 0xffffffff), 0u);
}

TEST(MacIIVideo, RbvV8AndSonoraRegisters)
{
	video_machine v;
	EXPECT_EQ(mac_rbv_r(v.space, 1, 0xffff), 0x4040);
	EXPECT_EQ(mac_rbv_r(v.space, 1, 0xffff), 0x0000);
	EXPECT_EQ(mac_rbv_r(v.space, 0x10, 0xffff), 0x3333);
	// the RBV draws 1 bit a pixel through entries 1 (clear) and 0 (set)
	rbv_ramdac_w(v.space, 0, 0, 0xffffffff);
	for (uint32_t c : { 0xffu, 0xffu, 0xffu, 0x00u, 0x00u, 0x00u })
		rbv_ramdac_w(v.space, 1, c << 24, 0xffffffff);
	v.poke(0, 0x80);
	rbv_video_update(v.m->get()->primary_screen, v.bitmap, nullptr);
	EXPECT_EQ(v.pixel(0, 0), 0xffffffffu);
	EXPECT_EQ(v.pixel(1, 0), 0xff000000u);
	// VIA 2 through the RBV: register 2 (data direction B) at offset 0x200
	mac_rbv_w(v.space, 0x200, 0x5a00, 0xff00);
	EXPECT_EQ(mac_rbv_r(v.space, 0x200, 0xffff), 0x5a5a);
	// the V8's offset 0: the low lane alone writes its byte, the high lane VIA 2
	mac_v8_video_start(v.m->get());
	mac_v8_w(v.space, 0, 0x00ff, 0x00ff);
	EXPECT_EQ(mac_v8_r(v.space, 0, 0xffff) & 0xff, 0xe7);
	mac_v8_w(v.space, 0, 0x1200, 0xffff);
	EXPECT_EQ(mac_v8_r(v.space, 0, 0xffff) & 0xff, 0xe7) << "both lanes: VIA 2 only";
	via_w(v.mac->via2, 2, 0xff);
	mac_v8_w(v.space, 0, 0x3400, 0xff00);
	EXPECT_EQ(mac_v8_r(v.space, 0, 0xffff), 0x34e7);
	EXPECT_EQ(mac_lc3_id(v.space, 0, 0xffffffff), 0xa55a0001u);
	// the V8's colour table takes its components in bits 16-23
	mac_v8_ramdac_w(v.space, 0, 0x05000000, 0xff000000);
	for (uint32_t c : { 0x10u, 0x20u, 0x30u })
		mac_v8_ramdac_w(v.space, 0, c << 16, 0x00ff0000);
	EXPECT_EQ(palette_get_entry_color(v.m->get()->palette, 5) & 0xffffff, 0x102030u);
}

} // namespace
