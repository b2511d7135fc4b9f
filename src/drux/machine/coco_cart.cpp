// coco_cart.cpp - the CoCo and Dragon cartridge slot.
#include "drux/machine/coco_cart.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/devices/coco_232.h"
#include "drux/devices/coco_fdc.h"
#include "drux/devices/coco_pak.h"
#include "drux/devices/orch90.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/machine/pia6821.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Carries line requests from a cartridge board to the machine, and bus accesses from the machine
// to the board. A request is not applied on the spot: cartslot_set_line packs line and value into
// a timer parameter, and line_timer_callback updates the state and tells the machine when the
// timer fires. That function also re-arms the timer while a Q sequence runs, and a PIA 1 write
// through coco_pia_1_w starts the sequence again. coco_cartslot_start has to run first, because it
// finds the board, fetches its routines and allocates the timers that the line functions arm.
struct cart_line
{
	emu_timer *         timer;
	uint32_t            delay;     // CPU cycles
	uint8_t             value;     // requested: 0, 1 or Q
	uint8_t             line;      // output level
	uint8_t             q_count;   // toggles since the line was set to Q
	coco_cart_line_func callback;
};

struct coco_cartslot_t
{
	running_device *     pcb;
	coco_cart_read_func  pcb_read;
	coco_cart_write_func pcb_write;
	cart_line            lines[3];
};

coco_cartslot_t *get_token(running_device *device) { return chip_token<coco_cartslot_t>(device); }

const coco_cartslot_config *get_config(running_device *device)
{
	return static_cast<const coco_cartslot_config *>(device->baseconfig->inline_config);
}

attotime line_delay(running_device *slot, const cart_line &l)
{
	// Without a first CPU there is no clock to count cycles on, so the change is then due with no
	// delay, as for a line whose delay is 0.
	if (l.delay == 0 || slot->machine->firstcpu == nullptr)
		return attotime_zero;
	return cpu_cycles_to_attotime(slot->machine->firstcpu, l.delay);
}

void line_timer_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *slot = static_cast<running_device *>(ptr);
	coco_cartslot_t *c = get_token(slot);
	const int index = param >> 8;
	const int v = param & 0xff;
	if (index < 0 || index > 2)
		return;
	cart_line &line = c->lines[index];
	// Q has to pass even when it is already the value, since each further toggle arrives here as
	// another Q.
	if (v != COCOCART_LINE_VALUE_Q && v == line.value)
		return;
	line.value = uint8_t(v);
	switch (v)
	{
		case COCOCART_LINE_VALUE_ASSERT:
			line.line = 1;
			line.q_count = 0;
			break;
		case COCOCART_LINE_VALUE_Q:
			line.line ^= 1;
			// The test uses the count before this toggle: 0 to 3 arm the timer again, 4 does not,
			// which makes the fifth toggle the last. Passing param on unchanged keeps line and
			// value for the next round.
			if (line.q_count++ < 4)
				timer_arm_once(line.timer, line_delay(slot, line), param);
			break;
		default:
			line.line = 0;
			line.q_count = 0;
			break;
	}
	// Reached on a change of value even if the level stays the same, as when a line left at 1 by Q
	// is then asserted.
	if (line.callback != nullptr)
		(*line.callback)(slot, line.line);
}

void coco_cartslot_start(running_device *device)
{
	coco_cartslot_t *c = get_token(device);
	const coco_cartslot_config *config = get_config(device);
	running_device *cart = device_find_subdevice(device, "cart");
	// an empty slot gets a board too (the first type): it is not on the bus
	const bool mounted = cart != nullptr && (image_core_file(cart) != nullptr || image_software_entry(cart) != nullptr);
	c->pcb = mounted ? cartslot_get_pcb(cart) : nullptr;
	// Thrown before any timer or save item is created, so a start that is tried again does not
	// create them twice.
	if (mounted && c->pcb == nullptr)
		throw device_missing_dependencies();
	// An empty slot fetches no routines, which is what the null tests in coco_cartridge_r and
	// coco_cartridge_w rely on.
	if (c->pcb != nullptr)
	{
		c->pcb_read = reinterpret_cast<coco_cart_read_func>(device_config_get_info_fct(c->pcb->baseconfig, COCOCART_INFO_FCT_READ));
		c->pcb_write = reinterpret_cast<coco_cart_write_func>(device_config_get_info_fct(c->pcb->baseconfig, COCOCART_INFO_FCT_WRITE));
	}

	static const char *const names[3] = { "cart_timer_callback", "nmi_timer_callback", "halt_timer_callback" };
	// Indexed by line number like names and callbacks, so the three arrays must keep the order
	// CART, NMI, HALT. Only HALT waits, for 7 cycles of the first CPU.
	static const uint32_t delays[3] = { 0, 0, 7 };
	const coco_cart_line_func callbacks[3] = { config->cart_line, config->nmi_line, config->halt_line };
	for (int i = 0; i < 3; i++)
	{
		cart_line &l = c->lines[i];
		// All three timers share one function and pass the slot as pointer; the parameter given
		// when arming tells the lines apart.
		l.timer = timer_alloc(device->machine, line_timer_callback, device, __FILE__, __LINE__, names[i]);
		l.delay = delays[i];
		l.callback = callbacks[i];
		// The index i keeps the saved items of the three lines apart, as the expressions are the
		// same for each.
		CHIP_SAVE(device, "coco_cartslot", i, l.value);
		CHIP_SAVE(device, "coco_cartslot", i, l.line);
		CHIP_SAVE(device, "coco_cartslot", i, l.q_count);
	}
}

MCONFIG_START(coco_cartslot_tokens)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("ccc,rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_PCBTYPE(0, "coco_fdc", COCO_FDC)
	MCONFIG_CARTSLOT_PCBTYPE(1, "banked_16k", COCO_CARTRIDGE_PCB_PAK_BANKED16K)
	MCONFIG_CARTSLOT_PCBTYPE(2, "orch90", COCO_CARTRIDGE_PCB_ORCH90)
	MCONFIG_CARTSLOT_PCBTYPE(3, "rs232", COCO_CARTRIDGE_PCB_RS232)
	MCONFIG_CARTSLOT_PCBTYPE(4, "", COCO_CARTRIDGE_PCB_PAK)
MCONFIG_END

MCONFIG_START(dragon_cartslot_tokens)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("ccc,rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_PCBTYPE(0, "dragon_fdc", DRAGON_FDC)
	MCONFIG_CARTSLOT_PCBTYPE(1, "", COCO_CARTRIDGE_PCB_PAK)
MCONFIG_END

void cartslot_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(coco_cartslot_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(coco_cartslot_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(coco_cartslot_start); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "CoCo Cartridge Slot"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/coco_cart.cpp"); break;
	}
}

} // anonymous namespace

void coco_cartslot_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(coco_cartslot_tokens); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "CoCo Cartridge Slot"); break;
		default:                         cartslot_common_info(state, info); break;
	}
}

void dragon_cartslot_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(dragon_cartslot_tokens); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Dragon Cartridge Slot"); break;
		default:                         cartslot_common_info(state, info); break;
	}
}

uint8_t coco_cartridge_r(running_device *device, uint32_t offset)
{
	coco_cartslot_t *c = get_token(device);
	// The mask folds larger offsets into the 64-byte window: 0x45 reaches the board as 0x05.
	return c->pcb_read != nullptr ? (*c->pcb_read)(c->pcb, offset & 0x3f) : 0;
}

void coco_cartridge_w(running_device *device, uint32_t offset, uint8_t data)
{
	coco_cartslot_t *c = get_token(device);
	if (c->pcb_write != nullptr)
		(*c->pcb_write)(c->pcb, offset & 0x3f, data);
}

void cartslot_set_line(running_device *device, int line, int value)
{
	// Keeps the index inside lines[3]; COCOCART_LINE_SOUND (3) is dropped here.
	if (line < COCOCART_LINE_CART || line > COCOCART_LINE_HALT)
		return;
	cart_line &l = get_token(device)->lines[line];
	// The stored value stays as it is until the timer fires, so cartslot_get_line still gives the
	// old level right after this call.
	timer_arm_once(l.timer, line_delay(device, l), (line << 8) | (value & 0xff));
}

void cartslot_restart_q_lines(running_device *device)
{
	coco_cartslot_t *c = get_token(device);
	for (int i = 0; i < 3; i++)
	{
		cart_line &l = c->lines[i];
		// Lines that are clear or asserted are left alone. The level is not reset either: a line
		// that ended its five toggles at 1 goes 0, 1, 0, 1, 0 the next time.
		if (l.value == COCOCART_LINE_VALUE_Q)
		{
			l.q_count = 0;
			timer_arm_once(l.timer, line_delay(device, l), (i << 8) | COCOCART_LINE_VALUE_Q);
		}
	}
}

int cartslot_get_line(running_device *device, int line)
{
	if (line < COCOCART_LINE_CART || line > COCOCART_LINE_HALT)
		return 0;
	return get_token(device)->lines[line].line;
}

running_device *coco_cartslot_get_pcb(running_device *device)
{
	return get_token(device)->pcb;
}

running_device *coco_cartslot_of_pcb(running_device *pcb)
{
	// the board belongs to the "cart" image, which belongs to the slot
	return pcb->owner != nullptr ? pcb->owner->owner : nullptr;
}

void coco_pia_1_w(running_device *pia, uint32_t offset, uint8_t data)
{
	// The PIA write comes first, so the Q lines restart with the new register contents already in
	// place. A machine without the slot device does just this write.
	pia6821_w(pia, offset, data);
	running_device *slot = machine_find_device(pia->machine, "coco_cartslot");
	if (slot != nullptr)
		cartslot_restart_q_lines(slot);
}
