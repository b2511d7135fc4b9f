// pic8259.cpp - the 8259A PIC.
#include "pic8259.h"

#include "chipsave.h"

#include <cstring>

namespace {

// Bit n of irr, isr, imr and lines stands for input IRn. The input, register and acknowledge
// routines change these fields and then call update_int, which works INT out afresh from them. A
// new path that changes irr, isr, imr, lowest or init_step has to end the same way, or INT goes
// stale.
struct pic8259_t
{
	devcb_resolved_write_line out_int;

	uint8_t irr, isr, imr;
	uint8_t lines;          // input levels
	uint8_t icw1, icw2, icw3, icw4;
	// While this is not 0, update_int holds INT low, yet set_line still collects requests in irr.
	uint8_t init_step;      // 0 ready; 2, 3, 4: the ICW expected next
	uint8_t lowest;         // the level of lowest priority
	uint8_t read_isr, poll, special_mask, rotate_aeoi;
	// The level last sent to out_int, kept so that the callback runs on changes only.
	uint8_t int_out;
};

pic8259_t *get_token(running_device *device) { return chip_token<pic8259_t>(device); }

// Levels in priority order: the first after the lowest.
int level_at(const pic8259_t *p, int rank) { return (p->lowest + 1 + rank) & 7; }

// The request to serve: the highest unmasked one outranking every level in
// service (special mask: every level not in service); -1 when none.
int pending_level(const pic8259_t *p)
{
	// The mask hides requests without clearing them, and does not touch isr: a masked level in
	// service still blocks the lower ones below.
	const uint8_t requests = p->irr & uint8_t(~p->imr);
	// With lowest = 7 the ranks give levels 0 to 7; with lowest = 2 they give 3, 4, 5, 6, 7, 0, 1,
	// 2.
	for (int rank = 0; rank < 8; rank++)
	{
		const int level = level_at(p, rank);
		const uint8_t bit = uint8_t(1 << level);
		// Reaching a level in service ends the search, since what follows ranks lower. With lowest
		// = 7 and isr = 0x04, a request on IR1 is found at rank 1, but one on IR3 is not reached.
		if ((p->isr & bit) && !p->special_mask)
			return -1;
		if ((requests & bit) && !(p->isr & bit))
			return level;
	}
	return -1;
}

void update_int(pic8259_t *p)
{
	const uint8_t level = p->init_step == 0 && pending_level(p) >= 0;
	if (level != p->int_out)
	{
		// Stored before the call, so that a callback which leads back into this chip compares
		// against the new level.
		p->int_out = level;
		devcb_call_write_line(&p->out_int, level);
	}
}

// The highest-priority level in service, or -1.
int highest_in_service(const pic8259_t *p)
{
	for (int rank = 0; rank < 8; rank++)
		if (p->isr & (1 << level_at(p, rank)))
			return level_at(p, rank);
	return -1;
}

// Keeps the input level as well as the request, because edge triggering needs the previous level
// and ICW1 reloads irr from lines.
void set_line(running_device *device, int level, int state)
{
	pic8259_t *p = get_token(device);
	const uint8_t bit = uint8_t(1 << level);
	const bool was = (p->lines & bit) != 0;
	if (state)
	{
		p->lines |= bit;
		// Edge mode requests only on a low-to-high change; level mode (ICW1 bit 3) requests
		// whenever the line is driven high.
		if (!was || (p->icw1 & 0x08))
			p->irr |= bit;
	}
	else
	{
		p->lines &= uint8_t(~bit);
		p->irr &= uint8_t(~bit);
	}
	update_int(p);
}

// What the chip answers for a level: the vector byte (x86 mode) or the CALL.
int vector_of(const pic8259_t *p, int level)
{
	// The level replaces the low three bits of ICW2: a base of 0x08 and IR3 give 0x0b.
	if (p->icw4 & 0x01)
		return (p->icw2 & 0xf8) | level;
	// With ICW1 bits 7-5 = 101 and IR3, interval 4 gives 0xa0 | 0x0c = 0xac and interval 8 gives
	// 0x80 | 0x18 = 0x98. The wider interval needs bit 5 for the level.
	const uint32_t low = (p->icw1 & 0x04) ? ((p->icw1 & 0xe0) | (level << 2)) : ((p->icw1 & 0xc0) | (level << 3));
	return int(0xcd0000 | (uint32_t(p->icw2) << 8) | low);
}

// Takes a level in service; the vector of it.
int acknowledge_level(pic8259_t *p, int level)
{
	const uint8_t bit = uint8_t(1 << level);
	// In level mode the request stays for as long as the line is high; the isr bit set below keeps
	// it from being served again before its EOI.
	if (!(p->icw1 & 0x08))
		p->irr &= uint8_t(~bit);
	// With automatic EOI the level never enters isr, so the rotation that an EOI command would do
	// has to happen here.
	if (p->icw4 & 0x02)
	{
		if (p->rotate_aeoi)
			p->lowest = uint8_t(level);
	}
	else
		p->isr |= bit;
	update_int(p);
	return vector_of(p, level);
}

// Bits 7-5 pick the command. Bits 2-0 matter only to commands that name a level, and command 2
// falls to the default and changes nothing.
void write_ocw2(pic8259_t *p, uint8_t data)
{
	const int level = data & 7;
	switch (data >> 5)
	{
		case 0: p->rotate_aeoi = 0; break;
		case 4: p->rotate_aeoi = 1; break;
		case 1:
		case 5:
		{
			// The level is found by current priority, not by number. With nothing in service,
			// neither isr nor the rotation changes.
			const int served = highest_in_service(p);
			if (served >= 0)
			{
				p->isr &= uint8_t(~(1 << served));
				// Bit 7 separates command 5 from 1. If IR3 was served it becomes the lowest, which
				// makes IR4 the highest.
				if (data & 0x80)
					p->lowest = uint8_t(served);
			}
			break;
		}
		case 3:
		case 7:
			p->isr &= uint8_t(~(1 << level));
			if (data & 0x80)
				p->lowest = uint8_t(level);
			break;
		case 6: p->lowest = uint8_t(level); break;
		default: break;
	}
	update_int(p);
}

// Without an interface, out_int is left unresolved. The saved fields include init_step and poll,
// so a state taken in the middle of a command sequence resumes there.
void pic8259_start(running_device *device)
{
	pic8259_t *p = get_token(device);
	if (const pic8259_interface *intf = chip_config<pic8259_interface>(device))
		devcb_resolve_write_line(&p->out_int, &intf->out_int_func, device);
	const char *module = "pic8259";
	CHIP_SAVE(device, module, 0, p->irr);
	CHIP_SAVE(device, module, 0, p->isr);
	CHIP_SAVE(device, module, 0, p->imr);
	CHIP_SAVE(device, module, 0, p->lines);
	CHIP_SAVE(device, module, 0, p->icw1);
	CHIP_SAVE(device, module, 0, p->icw2);
	CHIP_SAVE(device, module, 0, p->icw3);
	CHIP_SAVE(device, module, 0, p->icw4);
	CHIP_SAVE(device, module, 0, p->init_step);
	CHIP_SAVE(device, module, 0, p->lowest);
	CHIP_SAVE(device, module, 0, p->read_isr);
	CHIP_SAVE(device, module, 0, p->poll);
	CHIP_SAVE(device, module, 0, p->special_mask);
	CHIP_SAVE(device, module, 0, p->rotate_aeoi);
	CHIP_SAVE(device, module, 0, p->int_out);
}

// Leaves lines alone, as the inputs are driven from outside. An INT that was high is lowered
// through the callback by update_int, because int_out is not cleared directly.
void pic8259_reset(running_device *device)
{
	pic8259_t *p = get_token(device);
	p->irr = p->isr = p->imr = 0;
	p->icw1 = p->icw2 = p->icw3 = p->icw4 = 0;
	p->init_step = 0;
	p->lowest = 7;
	p->read_isr = p->poll = p->special_mask = p->rotate_aeoi = 0;
	update_int(p);
}

} // anonymous namespace

uint8_t pic8259_r(running_device *device, uint32_t offset)
{
	pic8259_t *p = get_token(device);
	if (offset & 1)
		return p->imr;
	// A poll command is good for one read, even when nothing is pending. The read acts as an
	// acknowledge: IR5 comes back as 0x85 and goes in service, and its vector is dropped.
	if (p->poll)
	{
		p->poll = 0;
		const int level = pending_level(p);
		if (level < 0)
			return 0;
		acknowledge_level(p, level);
		return uint8_t(0x80 | level);
	}
	return p->read_isr ? p->isr : p->irr;
}

void pic8259_w(running_device *device, uint32_t offset, uint8_t data)
{
	pic8259_t *p = get_token(device);
	if (!(offset & 1))
	{
		// Bit 4 has to be tested before bit 3, which means level triggering in ICW1 but marks OCW3
		// otherwise.
		if (data & 0x10)
		{
			// ICW1: the initialisation sequence starts
			p->icw1 = data;
			// A sequence that skips ICW3 or ICW4 leaves them 0: no slaves, 8080 mode, no automatic
			// EOI.
			p->icw3 = 0;
			p->icw4 = 0;
			p->imr = p->isr = 0;
			// Lines already high request at once in level mode; in edge mode they have to fall and
			// rise again.
			p->irr = (data & 0x08) ? p->lines : 0;
			p->lowest = 7;
			p->read_isr = p->poll = p->special_mask = p->rotate_aeoi = 0;
			p->init_step = 2;
		}
		else if (data & 0x08)
		{
			// OCW3
			if (data & 0x02)
				p->read_isr = data & 1;
			if (data & 0x04)
				p->poll = 1;
			// Bit 6 enables the change and bit 5 is the new value; with bit 6 clear the special
			// mask stays as it was.
			if ((data & 0x60) == 0x60)
				p->special_mask = 1;
			else if ((data & 0x60) == 0x40)
				p->special_mask = 0;
		}
		else
			write_ocw2(p, data);
		update_int(p);
		return;
	}
	switch (p->init_step)
	{
		case 2:
			p->icw2 = data;
			// ICW1 = 0x11 steps through 2, 3, 4, 0; 0x13 skips ICW3 and 0x12 ends right after
			// ICW2.
			p->init_step = !(p->icw1 & 0x02) ? 3 : (p->icw1 & 0x01) ? 4 : 0;
			break;
		case 3:
			p->icw3 = data;
			p->init_step = (p->icw1 & 0x01) ? 4 : 0;
			break;
		case 4:
			p->icw4 = data;
			p->init_step = 0;
			break;
		default:
			p->imr = data;
			break;
	}
	// When the last ICW brings init_step to 0, this raises INT for requests that came in
	// meanwhile.
	update_int(p);
}

int pic8259_acknowledge(running_device *device)
{
	pic8259_t *p = get_token(device);
	const int level = pending_level(p);
	return level < 0 ? 0 : acknowledge_level(p, level);
}

int pic8259_acknowledge_cascade(running_device *master, running_device *slave)
{
	pic8259_t *p = get_token(master);
	const int level = pending_level(p);
	if (level < 0)
		return 0;
	// The master takes its level in service before the slave is asked, so without automatic EOI
	// both chips need an EOI afterwards.
	const int vector = acknowledge_level(p, level);
	// The master's ICW3 is a bit mask of levels, the slave's a number: a slave on IR2 needs 0x04
	// in the master and 2 in its own.
	if (slave == nullptr || (p->icw1 & 0x02) || !(p->icw3 & (1 << level)))
		return vector;
	pic8259_t *s = get_token(slave);
	if ((s->icw3 & 7) != level)
		return vector;
	const int slave_level = pending_level(s);
	// the request went away before the acknowledge: the slave's IR7, not in service
	return slave_level < 0 ? vector_of(s, 7) : acknowledge_level(s, slave_level);
}

void pic8259_ir0_w(running_device *device, int state) { set_line(device, 0, state); }
void pic8259_ir1_w(running_device *device, int state) { set_line(device, 1, state); }
void pic8259_ir2_w(running_device *device, int state) { set_line(device, 2, state); }
void pic8259_ir3_w(running_device *device, int state) { set_line(device, 3, state); }
void pic8259_ir4_w(running_device *device, int state) { set_line(device, 4, state); }
void pic8259_ir5_w(running_device *device, int state) { set_line(device, 5, state); }
void pic8259_ir6_w(running_device *device, int state) { set_line(device, 6, state); }
void pic8259_ir7_w(running_device *device, int state) { set_line(device, 7, state); }

void pic8259_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pic8259_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pic8259_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(pic8259_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "PIC8259"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel PIC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/pic8259.cpp"); break;
	}
}
