// nakajies.cpp - the Nakajima portable word processors (skeleton): a V20
// with 128 or 256 KB of RAM from 0, a 512 KB window onto the firmware ROM at
// 0x80000, and an interrupt unit of an enable and an active register that
// presents the highest-priority pending source as a vector. The LCD, the
// keyboard and the speaker are not built: eight debug keys raise sources.
//
//   0x60  enable mask (read/write)
//   0x90  write: clear the active sources set in the data; reads 0
//   0xa0  reads 0xff
//
// Its files:
//   tests  tests/drux/drivers/test_nakajies.cpp
#include "emu/cpu/nec/nec.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

namespace {

struct nakajies_state
{
	DRIVER_STATE_ALLOC(nakajies_state)

	running_device *cpu;
	uint8_t         irq_enabled;   // one bit per source 0-7
	uint8_t         irq_active;
};

nakajies_state *get_state(running_machine *machine)
{
	return static_cast<nakajies_state *>(machine->driver_data);
}

// Source 0 is the highest priority and gives vector 0xff, source 7 0xf8.
void nakajies_update_irqs(running_machine *machine)
{
	nakajies_state *s = get_state(machine);
	logerror("nakajies_update_irqs: irq_enabled = %02x, irq_active = %02x\n", s->irq_enabled, s->irq_active);
	const uint8_t pending = s->irq_enabled & s->irq_active;
	if (pending == 0)
	{
		cpu_queue_input_line(s->cpu, 0, CLEAR_LINE);
		return;
	}
	int n = 0;
	while (!(pending & (1 << n)))
		n++;
	cpu_queue_input_line_vector(s->cpu, 0, ASSERT_LINE, 0xff - n);
}

uint8_t irq_enable_r(address_space *space, offs_t) { return get_state(space->machine)->irq_enabled; }

void irq_enable_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->irq_enabled = data;
	nakajies_update_irqs(space->machine);
}

uint8_t irq_clear_r(address_space *, offs_t) { return 0; }

void irq_clear_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->irq_active &= uint8_t(~data);
	nakajies_update_irqs(space->machine);
}

uint8_t unk_a0_r(address_space *, offs_t) { return 0xff; }

// A key raises every source held in the port; releasing it clears nothing.
void trigger_irq(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	get_state(machine)->irq_active |= uint8_t(input_port_read(machine, "debug"));
	nakajies_update_irqs(machine);
}

void nakajies_machine_reset(running_machine *machine)
{
	nakajies_state *s = get_state(machine);
	s->cpu = machine_find_device(machine, "v20hl");
	s->irq_enabled = 0;
	s->irq_active = 0;
}

const gfx_layout nakajies_charlayout = {
	8, 8, 2331, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

#define NAKAJIES_GFX(name, offset) \
	const gfx_decode_entry name[] = { { "bios", offset, &nakajies_charlayout, 0, 1, 0, 0 }, \
		                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };
NAKAJIES_GFX(wales210_gfx, 0x55043)
NAKAJIES_GFX(dator3k_gfx, 0x54fb1)
NAKAJIES_GFX(drwrt400_gfx, 0x580b6)
NAKAJIES_GFX(drwrt200_gfx, 0xdbbeb)
#undef NAKAJIES_GFX

} // namespace

// clang-format off
static ADDRESS_MAP_START(nakajies210_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x1ffff) AM_RAM
	AM_RANGE(0x80000, 0xfffff) AM_ROM AM_REGION("bios", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(nakajies220_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x3ffff) AM_RAM
	AM_RANGE(0x80000, 0xfffff) AM_ROM AM_REGION("bios", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(nakajies_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0060, 0x0060) AM_READWRITE(irq_enable_r, irq_enable_w)
	AM_RANGE(0x0090, 0x0090) AM_READWRITE(irq_clear_r, irq_clear_w)
	AM_RANGE(0x00a0, 0x00a0) AM_READ(unk_a0_r)
ADDRESS_MAP_END
// clang-format on

#define IRQ_KEY(mask, name, item) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHANGED(trigger_irq, nullptr)

// clang-format off
INPUT_PORTS_START(nakajies)
	PORT_START("debug")
	IRQ_KEY(0x01, "irq 0xff", 1) IRQ_KEY(0x02, "irq 0xfe", 2) IRQ_KEY(0x04, "irq 0xfd", 3)
	IRQ_KEY(0x08, "irq 0xfc", 4) IRQ_KEY(0x10, "irq 0xfb", 5) IRQ_KEY(0x20, "irq 0xfa", 6)
	IRQ_KEY(0x40, "irq 0xf9", 7) IRQ_KEY(0x80, "irq 0xf8", 8)
INPUT_PORTS_END
// clang-format on

#undef IRQ_KEY

#define NAKAJIES_CONFIG(name, program, gfx) \
	MCONFIG_START(name) \
		MCONFIG_DRIVER_DATA(nakajies_state::alloc) \
		MCONFIG_CPU_ADD("v20hl", v20_get_info, 9830000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nakajies_io_map) \
		MCONFIG_MACHINE_RESET(nakajies_machine_reset) \
		MCONFIG_SCREEN_ADD("screen", LCD) \
		MCONFIG_SCREEN_REFRESH_RATE(50) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(480, 64) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 63) \
		MCONFIG_GFXDECODE(gfx) \
		MCONFIG_PALETTE_LENGTH(2) \
		MCONFIG_SPEAKER_STANDARD_MONO("mono") \
		MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0) \
		MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_END

NAKAJIES_CONFIG(wales210_machine_config, nakajies210_map, wales210_gfx)
NAKAJIES_CONFIG(dator3k_machine_config, nakajies210_map, dator3k_gfx)
NAKAJIES_CONFIG(drwrt400_machine_config, nakajies220_map, drwrt400_gfx)
NAKAJIES_CONFIG(drwrt200_machine_config, nakajies220_map, drwrt200_gfx)

#undef NAKAJIES_CONFIG

ROM_START(wales210)
	ROM_REGION(0x80000, "bios", 0)
	ROM_DEFAULT_BIOS("wales210")
	ROM_SYSTEM_BIOS(0, "wales210", "Walther ES-210")
	ROMX_LOAD("wales210.ic303", 0x00000, 0x80000, CRC(a8e8d991), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "drwrtr325", "NTS DreamWriter 325")
	ROMX_LOAD("dr3_1_02uk.ic303", 0x00000, 0x80000, CRC(027db9fe), ROM_BIOS(2))
ROM_END

ROM_START(dator3k)
	ROM_REGION(0x80000, "bios", 0)
	ROM_LOAD("dator3000.ic303", 0x00000, 0x80000, CRC(b67fffeb))
ROM_END

ROM_START(drwrt400)
	ROM_REGION(0x80000, "bios", 0)
	ROM_DEFAULT_BIOS("drwrt400")
	ROM_SYSTEM_BIOS(0, "drwrt400", "DreamWriter T400")
	ROMX_LOAD("t4_ir_2.1.ic303", 0x00000, 0x80000, CRC(f0f45fd2), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "drwrt100", "DreamWriter T100")
	ROMX_LOAD("t100_2.3.ic303", 0x00000, 0x80000, CRC(8a16f12f), ROM_BIOS(2))
ROM_END

ROM_START(drwrt200)
	ROM_REGION(0x100000, "bios", 0)
	ROM_LOAD("drwrt200.bin", 0x00000, 0x100000, CRC(3c39483c))
ROM_END

#define NAKAJIES_DRIVER(name, parent, description, year, maker) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/nakajies.cpp", parent, #name, description, year, maker, \
		                                name##_machine_config, INPUT_PORTS_NAME(nakajies), nullptr, ROM_NAME(name), \
		                                nullptr, GAME_NOT_WORKING };

NAKAJIES_DRIVER(wales210, "0", "ES-210", "199?", "Walther")
NAKAJIES_DRIVER(dator3k, "wales210", "Dator 3000", "199?", "Dator")
NAKAJIES_DRIVER(drwrt400, "wales210", "DreamWriter T400", "1996", "NTS")
NAKAJIES_DRIVER(drwrt200, "wales210", "DreamWriter T200", "199?", "NTS")
