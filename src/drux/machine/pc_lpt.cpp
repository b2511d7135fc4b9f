// pc_lpt.cpp - the PC parallel port.
#include "pc_lpt.h"

#include "ctronics.h"
#include "emu/mconfig.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Presents a Centronics port as data, status and control registers, converting between register
// bits and line levels on the way. Control writes drive the strobe and prime lines, and reads
// sample the printer's lines directly. The interrupt level depends on the enable bit and the ACK
// line, so both control writes and ACK changes end in update_irq, which reports a level when it
// differs from the last one sent.
enum : uint8_t { CTRL_STROBE = 0x01, CTRL_INIT = 0x04, CTRL_IRQ_ENABLE = 0x10 };

// The irq field is the level last sent, kept so that repeated evaluations do not call the output
// again.
struct pc_lpt_state
{
	running_device *          centronics;
	devcb_resolved_write_line out_irq_func;
	uint8_t                   control;
	int32_t                   irq;
};

pc_lpt_state *get_token(running_device *device)
{
	return static_cast<pc_lpt_state *>(device->token);
}

// The level is 1 while interrupts are enabled and ACK is low. With control 0x14, ACK falling sends
// 1 and ACK rising sends 0. The Centronics device must already be known.
void update_irq(running_device *device)
{
	pc_lpt_state *lpt = get_token(device);
	const int irq = (lpt->control & CTRL_IRQ_ENABLE) && !centronics_ack_r(lpt->centronics) ? 1 : 0;
	if (irq == lpt->irq)
		return;
	lpt->irq = irq;
	devcb_call_write_line(&lpt->out_irq_func, irq);
}

// the Centronics port's ACK line, seen from the port inside this device
void ack_w(running_device *centronics, int)
{
	// The ACK line can be reported before pc_lpt_start has found the subdevice; update_irq would
	// then have nothing to read.
	if (centronics->owner != nullptr && get_token(centronics->owner)->centronics != nullptr)
		update_irq(centronics->owner);
}

const centronics_interface lpt_centronics_intf = { 1, DEVCB_LINE(ack_w), DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(pc_lpt_config)
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", lpt_centronics_intf)
MCONFIG_END

void pc_lpt_start(running_device *device)
{
	pc_lpt_state *lpt = get_token(device);
	const pc_lpt_interface *intf = static_cast<const pc_lpt_interface *>(device->baseconfig->static_config);
	// Without a configuration no interrupt output is resolved.
	if (intf != nullptr)
		devcb_resolve_write_line(&lpt->out_irq_func, &intf->out_irq_func, device);
	lpt->centronics = device_find_subdevice(device, "centronics");
	// Starts with prime inactive and interrupts disabled, which agrees with the interrupt level of
	// 0 below.
	lpt->control = CTRL_INIT;
	lpt->irq = 0;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "lpt->control", &lpt->control, 1, 1, __FILE__, __LINE__);
	// Saved along with the control byte so that after a load update_irq compares against the level
	// that was in force.
	state_register_entry(device->machine, module, tag, 0, "lpt->irq", &lpt->irq, 4, 1, __FILE__, __LINE__);
}

} // anonymous namespace

uint8_t pc_lpt_r(running_device *device, uint32_t offset)
{
	pc_lpt_state *lpt = get_token(device);
	running_device *c = lpt->centronics;
	switch (offset)
	{
		case 0: return centronics_data_r(c, 0);
		case 1:
			// BUSY is inverted, the other lines are taken as they are, and the low three bits read
			// 1. A selected, idle printer with ACK and FAULT high and no paper-end signal gives
			// 0xdf.
			return uint8_t((centronics_busy_r(c) ? 0 : 0x80) | (centronics_ack_r(c) ? 0x40 : 0) |
			               (centronics_pe_r(c) ? 0x20 : 0) | (centronics_select_r(c) ? 0x10 : 0) |
			               (centronics_fault_r(c) ? 0x08 : 0) | 0x07);
		// The three unstored bits read 1, so the register reads 0xe4 after start.
		case 2: return uint8_t(lpt->control | 0xe0);
		default: return 0xff;
	}
}

void pc_lpt_w(running_device *device, uint32_t offset, uint8_t data)
{
	pc_lpt_state *lpt = get_token(device);
	switch (offset)
	{
		case 0: centronics_data_w(lpt->centronics, 0, data); break;
		case 2:
			// Stored before the lines move, so an ACK change caused by the strobe is judged with
			// the new enable bit.
			lpt->control = data & 0x1f;
			// The strobe bit is inverted on its line and the prime bit is not: writing 0x15 pulls
			// strobe low and leaves prime high.
			centronics_strobe_w(lpt->centronics, !(data & CTRL_STROBE));
			centronics_prime_w(lpt->centronics, (data & CTRL_INIT) ? 1 : 0);
			// Changing the enable bit alone moves no printer line, so the interrupt has to be
			// evaluated here as well.
			update_irq(device);
			break;
		default: break;
	}
}

// Each answer goes into the member of info that suits its kind; for other requests info is left
// untouched.
void pc_lpt_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pc_lpt_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(pc_lpt_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pc_lpt_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "PC Parallel Port"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "PC Parallel Port"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/pc_lpt.cpp"); break;
	}
}
