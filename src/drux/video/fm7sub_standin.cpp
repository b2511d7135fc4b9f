// fm7sub_standin.cpp - the least sub system the main side links against
// until video/fm7.cpp defines it: sub CPU maps with RAM, the shared RAM,
// the handshake, keyboard, beeper and encoder registers and the ROM, and
// video routines that draw nothing. Every definition is weak, so the real
// sub system's replace them.
#include "drux/drivers/fm7.h"

#include "lib/util/palette.h"

// The linker prefers a strong definition to a weak one of the same name and reports no duplicate.
// A function or map added here without the mark would clash as soon as a strong one is linked.
#define FM7_WEAK __attribute__((weak))

namespace {

// There is no bounds check: the map ranges that use this pair start at 0 and end at 0xbfff, so
// offset stays below 0xc000 and av_vram must hold at least that many bytes.
uint8_t standin_vram_r(address_space *space, offs_t offset) { return fm7_state_of(space->machine)->av_vram[offset]; }
void standin_vram_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state_of(space->machine)->av_vram[offset] = data;
}

} // namespace

// clang-format off
extern FM7_WEAK ADDRESS_MAP_START(fm7_sub_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xbfff) AM_READWRITE(standin_vram_r, standin_vram_w)
	AM_RANGE(0xc000, 0xd37f) AM_RAM
	AM_RANGE(0xd380, 0xd3ff) AM_RAM AM_BASE_MEMBER(fm7_state, shared_ram)
	AM_RANGE(0xd400, 0xd401) AM_READ(fm7_sub_keyboard_r)
	AM_RANGE(0xd402, 0xd402) AM_READ(fm7_cancel_ack)
	AM_RANGE(0xd403, 0xd403) AM_READ(fm7_sub_beeper_r)
	AM_RANGE(0xd404, 0xd404) AM_READ(fm7_attn_irq_r)
	AM_RANGE(0xd40a, 0xd40a) AM_READWRITE(fm7_sub_busyflag_r, fm7_sub_busyflag_w)
	AM_RANGE(0xd800, 0xffff) AM_ROM
ADDRESS_MAP_END

extern FM7_WEAK ADDRESS_MAP_START(fm77av_sub_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xbfff) AM_READWRITE(standin_vram_r, standin_vram_w)
	AM_RANGE(0xc000, 0xcfff) AM_RAM AM_REGION("maincpu", 0x1c000)
	AM_RANGE(0xd000, 0xd37f) AM_RAM AM_REGION("maincpu", 0x1d000)
	AM_RANGE(0xd380, 0xd3ff) AM_RAM AM_BASE_MEMBER(fm7_state, shared_ram)
	AM_RANGE(0xd400, 0xd401) AM_READ(fm7_sub_keyboard_r)
	AM_RANGE(0xd402, 0xd402) AM_READ(fm7_cancel_ack)
	AM_RANGE(0xd403, 0xd403) AM_READ(fm7_sub_beeper_r)
	AM_RANGE(0xd404, 0xd404) AM_READ(fm7_attn_irq_r)
	AM_RANGE(0xd40a, 0xd40a) AM_READWRITE(fm7_sub_busyflag_r, fm7_sub_busyflag_w)
	AM_RANGE(0xd431, 0xd432) AM_READWRITE(fm77av_key_encoder_r, fm77av_key_encoder_w)
	AM_RANGE(0xd500, 0xd7ff) AM_RAM AM_REGION("maincpu", 0x1d500)
	AM_RANGE(0xd800, 0xdfff) AM_READ_BANK("bank20")
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank21")
ADDRESS_MAP_END
// clang-format on

FM7_WEAK void fm7_palette_init(running_machine *machine, const uint8_t *)
{
	// Bit 1 of the pen drives red, bit 2 green and bit 0 blue, with alpha full. Pen 6 has bits 2
	// and 1 set and becomes 0xffffff00, yellow.
	for (int pen = 0; pen < 8; pen++)
		palette_set_entry_color(machine->palette, pen, 0xff000000u | ((pen & 2) ? 0xff0000u : 0) | ((pen & 4) ? 0xff00u : 0) | ((pen & 1) ? 0xffu : 0));
}

FM7_WEAK void fm7_video_start(running_machine *) {}
// The bitmap is left as it was; not even the clip rectangle is cleared.
FM7_WEAK uint32_t fm7_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

FM7_WEAK void fm7_multipage_w(address_space *, offs_t, uint8_t) {}
// The value matches what AM_UNMAP_HIGH gives for unmapped addresses in the maps above.
FM7_WEAK uint8_t fm7_palette_r(address_space *, offs_t) { return 0xff; }
FM7_WEAK void fm7_palette_w(address_space *, offs_t, uint8_t) {}
FM7_WEAK void fm77av_analog_palette_w(address_space *, offs_t, uint8_t) {}
// The status is constant, so code that polls it for a change sees none.
FM7_WEAK uint8_t fm77av_sub_modestatus_r(address_space *, offs_t) { return 0xbc; }
FM7_WEAK void fm77av_sub_modestatus_w(address_space *, offs_t, uint8_t) {}
FM7_WEAK void fm77av_sub_bank_w(address_space *, offs_t, uint8_t) {}

// The argument is pasted into the names as written: FM7_STANDIN_VIEW(A) defines fm7_vramA_r and
// fm7_vramA_w.
#define FM7_STANDIN_VIEW(k) \
	FM7_WEAK uint8_t fm7_vram##k##_r(address_space *, offs_t) { return 0xff; } \
	FM7_WEAK void fm7_vram##k##_w(address_space *, offs_t, uint8_t) {}
// The suffixes are hexadecimal digits, so the view after 9 is A; passing 10 would define
// fm7_vram10_r, a different symbol.
FM7_STANDIN_VIEW(0) FM7_STANDIN_VIEW(1) FM7_STANDIN_VIEW(2) FM7_STANDIN_VIEW(3)
FM7_STANDIN_VIEW(4) FM7_STANDIN_VIEW(5) FM7_STANDIN_VIEW(6) FM7_STANDIN_VIEW(7)
FM7_STANDIN_VIEW(8) FM7_STANDIN_VIEW(9) FM7_STANDIN_VIEW(A) FM7_STANDIN_VIEW(B)

FM7_WEAK uint8_t fm7_console_ram_banked_r(address_space *, offs_t) { return 0xff; }
FM7_WEAK void fm7_console_ram_banked_w(address_space *, offs_t, uint8_t) {}
FM7_WEAK uint8_t fm7_sub_ram_ports_banked_r(address_space *, offs_t) { return 0xff; }
FM7_WEAK void fm7_sub_ram_ports_banked_w(address_space *, offs_t, uint8_t) {}

// No timer is armed here, so a timer chain that relies on this callback to restart itself ends.
FM7_WEAK void fm77av_vsync_callback(running_machine *, void *, int32_t) {}
