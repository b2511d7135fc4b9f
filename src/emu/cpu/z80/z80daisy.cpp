// z80daisy.cpp - the Z80 interrupt daisy chain.
#include "emu/cpu/z80/z80daisy.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"

namespace {

int device_state(const z80_daisy_state *entry)
{
	return (entry->irq_state != nullptr) ? (*entry->irq_state)(entry->device) : 0;
}

// Frees the sibling tag on every way out, a fatal error included.
struct tag_text
{
	dynstr text;
	tag_text() { dynstr_init(&text); }
	~tag_text() { dynstr_destroy(&text); }
	tag_text(const tag_text &) = delete;
	tag_text &operator=(const tag_text &) = delete;
};

} // anonymous namespace

z80_daisy_state *z80daisy_build_chain(running_device *cpudevice, const z80_daisy_config *daisy)
{
	z80_daisy_state *head = nullptr;
	// Tail points at the link to fill next, so the first entry needs no special case and the chain
	// keeps the order of the config list; the cleared allocation leaves the last next pointer
	// null.
	z80_daisy_state **tail = &head;
	tag_text tag;

	for (; daisy != nullptr && *daisy != nullptr; daisy++)
	{
		z80_daisy_state *entry = resource_pool_alloc_clear<z80_daisy_state>(cpudevice->machine, __FILE__, __LINE__);
		*tail = entry;
		tail = &entry->next;

		device_config_build_sibling_tag(cpudevice->baseconfig, &tag.text, *daisy);
		entry->device = machine_find_device(cpudevice->machine, dynstr_text(&tag.text));
		if (entry->device == nullptr)
			fatal_error("Unable to locate device '%s'", *daisy);

		const device_config *config = entry->device->baseconfig;
		entry->irq_state = reinterpret_cast<z80_daisy_irq_state>(device_config_get_info_fct(config, DEVICE_INFO_IRQ_STATE));
		entry->irq_ack = reinterpret_cast<z80_daisy_irq_ack>(device_config_get_info_fct(config, DEVICE_INFO_IRQ_ACK));
		entry->irq_reti = reinterpret_cast<z80_daisy_irq_reti>(device_config_get_info_fct(config, DEVICE_INFO_IRQ_RETI));
	}
	return head;
}

void z80daisy_reset_chain(z80_daisy_state *daisy)
{
	for (; daisy != nullptr; daisy = daisy->next)
		device_call_reset(daisy->device);
}

int z80daisy_scan_irq_state(z80_daisy_state *daisy)
{
	for (; daisy != nullptr; daisy = daisy->next)
	{
		// Pending is tested before in service, so a device reporting both (3) still gives 1, while
		// one reporting only in service (2) gives 0 even if a device behind it is pending.
		const int state = device_state(daisy);
		if (state & DAISY_PENDING)
			return 1;
		if (state & DAISY_IN_SERVICE)
			return 0;
	}
	return 0;
}

// Devices in service do not stop this walk. After a scan that returned 1, both functions settle on
// the same device, as nothing ahead of it is in service. A pending device without an ack routine
// yields 0 and no log line.
int z80daisy_call_ack_device(z80_daisy_state *daisy)
{
	for (; daisy != nullptr; daisy = daisy->next)
		if (device_state(daisy) & DAISY_PENDING)
			return (daisy->irq_ack != nullptr) ? (*daisy->irq_ack)(daisy->device) : 0;
	logerror("z80daisy_call_ack_device: failed to find an device to ack!\n");
	return 0;
}

// Ends one service per RETI. When services are nested, the first in the chain is the inner one, as
// only a device at or ahead of the one in service can make the scan return 1.
void z80daisy_call_reti_device(z80_daisy_state *daisy)
{
	for (; daisy != nullptr; daisy = daisy->next)
		if (device_state(daisy) & DAISY_IN_SERVICE)
		{
			if (daisy->irq_reti != nullptr)
				(*daisy->irq_reti)(daisy->device);
			return;
		}
	logerror("z80daisy_call_reti_device: failed to find an device to reti!\n");
}
