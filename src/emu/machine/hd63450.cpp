// hd63450.cpp - the Hitachi HD63450 DMA controller.
#include "hd63450.h"

#include "chipsave.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

namespace {

// Word indices within a channel's block.
enum
{
	R_CSR_CER = 0x00, R_DCR_OCR = 0x02, R_SCR_CCR = 0x03, R_MTC = 0x05, R_MAR = 0x06,
	R_DAR = 0x0a, R_BTC = 0x0d, R_BAR = 0x0e, R_NIV = 0x12, R_EIV = 0x13
};

enum : uint8_t { CSR_COC = 0x80, CSR_BTC = 0x40, CSR_ERR = 0x10, CSR_ACT = 0x08 };
enum : uint8_t { CCR_STR = 0x80, CCR_CNT = 0x40, CCR_HLT = 0x20, CCR_SAB = 0x10, CCR_INT = 0x08 };
enum : uint8_t { ERR_CONFIG = 0x01, ERR_TIMING = 0x02, ERR_COUNT = 0x0d, ERR_ABORT = 0x11 };

// Each channel is one row of 32 words in reg, and the accessors below cut the byte registers out
// of those words. A register write may start a channel, its timer then drives transfer_tick once a
// period, and stop or fail ends it. clock holds the normal periods, which can change at run time,
// while burst periods are read from intf.
struct hd63450_t
{
	uint16_t reg[4][32];
	attoseconds_t clock[4];
	emu_timer *timer[4];
	const hd63450_interface *intf;
	running_device *device;
	address_space *space;
};

hd63450_t *get_token(running_device *device) { return chip_token<hd63450_t>(device); }

uint8_t csr(const hd63450_t *d, int ch) { return uint8_t(d->reg[ch][R_CSR_CER] >> 8); }
uint8_t ocr(const hd63450_t *d, int ch) { return uint8_t(d->reg[ch][R_DCR_OCR]); }
uint8_t dcr(const hd63450_t *d, int ch) { return uint8_t(d->reg[ch][R_DCR_OCR] >> 8); }
uint8_t scr(const hd63450_t *d, int ch) { return uint8_t(d->reg[ch][R_SCR_CCR] >> 8); }
uint8_t ccr(const hd63450_t *d, int ch) { return uint8_t(d->reg[ch][R_SCR_CCR]); }
// CSR and CER share a word, so the low byte is carried over and a status change leaves the error
// code alone.
void set_csr(hd63450_t *d, int ch, uint8_t v) { d->reg[ch][R_CSR_CER] = uint16_t((v << 8) | (d->reg[ch][R_CSR_CER] & 0xff)); }
void set_ccr(hd63450_t *d, int ch, uint8_t v) { d->reg[ch][R_SCR_CCR] = uint16_t((d->reg[ch][R_SCR_CCR] & 0xff00) | v); }

uint32_t get_long(const hd63450_t *d, int ch, int word) { return (uint32_t(d->reg[ch][word]) << 16) | d->reg[ch][word + 1]; }
void set_long(hd63450_t *d, int ch, int word, uint32_t v)
{
	d->reg[ch][word] = uint16_t(v >> 16);
	d->reg[ch][word + 1] = uint16_t(v);
}

bool burst(const hd63450_t *d, int ch) { return (dcr(d, ch) & 0xc0) == 0x00; }

attotime period(const hd63450_t *d, int ch)
{
	const attoseconds_t a = burst(d, ch) ? d->intf->burst_clock[ch] : d->clock[ch];
	return attotime_make(seconds_t(a / ATTOSECONDS_PER_SECOND), a % ATTOSECONDS_PER_SECOND);
}

// INT and HLT survive in CCR, which matters because both callers test INT after this to decide on
// their callback.
void stop(hd63450_t *d, int ch, uint8_t flags)
{
	timer_set_enabled(d->timer[ch], 0);
	set_csr(d, ch, uint8_t((csr(d, ch) & ~CSR_ACT) | flags));
	set_ccr(d, ch, uint8_t(ccr(d, ch) & ~(CCR_STR | CCR_CNT | CCR_SAB)));
}

void fail(hd63450_t *d, int ch, uint8_t code)
{
	stop(d, ch, CSR_COC | CSR_ERR);
	// This comes after stop, so COC, ERR and the code are all in place before the callback runs
	// and a handler can read them.
	d->reg[ch][R_CSR_CER] = uint16_t((d->reg[ch][R_CSR_CER] & 0xff00) | code);
	logerror("DMA#%i: error %02x\n", ch, code);
	if ((ccr(d, ch) & CCR_INT) && d->intf->dma_error)
		d->intf->dma_error(d->device, ch, 1);
}

uint32_t step(uint8_t count_mode, int size)
{
	switch (count_mode & 3)
	{
		case 1:  return uint32_t(size);
		// The negated size wraps to unsigned, for example 0xFFFFFFFE for a word, so adding it to
		// an address subtracts 2.
		case 2:  return uint32_t(-size);
		default: return 0;
	}
}

void transfer_tick(running_machine *, void *ptr, int32_t param)
{
	hd63450_t *d = static_cast<hd63450_t *>(ptr);
	const int ch = param & 3;
	// A halted channel keeps its timer running and its counts untouched, so clearing HLT lets the
	// transfer go on at a later tick.
	if (ccr(d, ch) & CCR_HLT)
		return;
	address_space *s = d->space;
	const int sizes[4] = { 1, 2, 4, 1 };
	// OCR 0x20 gives (0x20 >> 4) & 3 = 2, a four-byte unit.
	const int size = sizes[(ocr(d, ch) >> 4) & 3];
	const uint32_t mar = get_long(d, ch, R_MAR);
	const uint32_t dar = get_long(d, ch, R_DAR);
	const bool to_memory = (ocr(d, ch) & 0x80) != 0;
	uint32_t value = 0;
	for (int i = 0; i < size; i++)
	{
		uint8_t b;
		if (to_memory)
			b = d->intf->dma_read[ch] ? d->intf->dma_read[ch](d->device, dar) : s->accessors.read_byte(s, dar + i);
		else
			b = s->accessors.read_byte(s, mar + i);
		// The unit is gathered most significant byte first and wholly read before the first write:
		// bytes 12 34 become 0x1234, and the loop below sends 0x12 and then 0x34. A device
		// callback gets the same address for each byte of the unit, while memory addresses advance
		// by i.
		value = (value << 8) | b;
	}
	for (int i = 0; i < size; i++)
	{
		const uint8_t b = uint8_t(value >> (8 * (size - 1 - i)));
		if (to_memory)
			s->accessors.write_byte(s, mar + i, b);
		else if (d->intf->dma_write[ch])
			d->intf->dma_write[ch](d->device, dar, b);
		else
			s->accessors.write_byte(s, dar + i, b);
	}
	// MAC sits two bits above DAC in SCR, hence the shift. With SCR 0x04 and word units, MAR rises
	// by 2 and DAR stays.
	set_long(d, ch, R_MAR, mar + step(scr(d, ch) >> 2, size));
	set_long(d, ch, R_DAR, dar + step(scr(d, ch), size));
	if (--d->reg[ch][R_MTC] != 0)
		return;

	// A continuation reloads address and count while the timer goes on, with no end callback. It
	// uses up CNT, so software must set the bit again for another block; CNT with a zero BTC ends
	// like a plain transfer.
	if ((ccr(d, ch) & CCR_CNT) && d->reg[ch][R_BTC] != 0)
	{
		set_long(d, ch, R_MAR, get_long(d, ch, R_BAR));
		d->reg[ch][R_MTC] = d->reg[ch][R_BTC];
		set_ccr(d, ch, uint8_t(ccr(d, ch) & ~CCR_CNT));
		set_csr(d, ch, uint8_t(csr(d, ch) | CSR_BTC));
		return;
	}
	stop(d, ch, CSR_COC);
	logerror("DMA#%i: transfer complete\n", ch);
	if ((ccr(d, ch) & CCR_INT) && d->intf->dma_end)
		d->intf->dma_end(d->device, ch, 1);
}

void start_channel(hd63450_t *d, int ch)
{
	// The first matching check gives the error code. Starting a running channel also ends the
	// transfer in progress, because fail stops the timer.
	if (csr(d, ch) & CSR_ACT)
	{
		fail(d, ch, ERR_TIMING);
		return;
	}
	// Chained transfers are not modelled.
	if (ocr(d, ch) & 0x0c)
	{
		fail(d, ch, ERR_CONFIG);
		return;
	}
	if (d->reg[ch][R_MTC] == 0)
	{
		fail(d, ch, ERR_COUNT);
		return;
	}
	set_csr(d, ch, uint8_t(csr(d, ch) | CSR_ACT));
	const attotime p = period(d, ch);
	// The first unit moves one full period after the start, not within the register write. The
	// channel number travels as the timer's parameter, since the four timers share one callback
	// and token.
	timer_arm(d->timer[ch], p, ch, p);
	logerror("DMA#%i: started (MAR %08x DAR %08x MTC %04x)\n", ch, get_long(d, ch, R_MAR), get_long(d, ch, R_DAR),
	         d->reg[ch][R_MTC]);
}

void hd63450_start(running_device *device)
{
	hd63450_t *d = get_token(device);
	static const hd63450_interface none = {};
	d->device = device;
	d->intf = chip_config<hd63450_interface>(device);
	// The empty interface lets the cputag test below run without a configuration; its null tag
	// then leads to the exception.
	if (d->intf == nullptr)
		d->intf = &none;
	running_device *cpu = d->intf->cputag ? machine_find_device(device->machine, d->intf->cputag) : nullptr;
	if (cpu == nullptr)
		throw emu_fatalerror("HD63450 '%s': CPU '%s' not found", dynstr_text(&device->tag),
		                     d->intf->cputag ? d->intf->cputag : "");
	d->space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (int ch = 0; ch < 4; ch++)
		d->timer[ch] = timer_alloc(device->machine, transfer_tick, d, __FILE__, __LINE__, "hd63450_transfer");
	for (int ch = 0; ch < 4; ch++)
		chip_save(device, "hd63450", uint32_t(ch), "reg", d->reg[ch]);
	CHIP_SAVE(device, "hd63450", 0, d->clock);
	// a channel's period re-arms its transfer timer: none shorter than the
	// machine's own clocks (0 moved one byte and stopped, a period below
	// them fired the timer millions of times a frame)
	attoseconds_t shortest = INT64_MAX;
	for (int ch = 0; ch < 4; ch++)
		shortest = std::min({ shortest, d->intf->clock[ch], d->intf->burst_clock[ch] });
	state_require_range(device->machine, d->clock, std::max<attoseconds_t>(shortest, 0), INT64_MAX,
	                    "the hd63450's channel period");
}

void hd63450_reset(running_device *device)
{
	hd63450_t *d = get_token(device);
	for (int ch = 0; ch < 4; ch++)
	{
		// The timer goes off before the registers are cleared, since a tick on a zero MTC would
		// wrap the count to 0xFFFF and carry on.
		timer_set_enabled(d->timer[ch], 0);
		std::memset(d->reg[ch], 0, sizeof(d->reg[ch]));
		d->reg[ch][R_NIV] = 0x0f;
		d->reg[ch][R_EIV] = 0x0f;
		// A period given through hd63450_set_timer lasts only until this reset.
		d->clock[ch] = d->intf->clock[ch];
	}
}

} // anonymous namespace

uint16_t hd63450_r(running_device *device, uint32_t offset, uint16_t)
{
	hd63450_t *d = get_token(device);
	// Bits 5-6 of the word offset pick the channel and bits 0-4 the register: 0x45 is channel 2,
	// word 0x05, its MTC.
	const int ch = (offset >> 5) & 3;
	return d->reg[ch][offset & 0x1f];
}

void hd63450_w(running_device *device, uint32_t offset, uint16_t data, uint16_t mem_mask)
{
	hd63450_t *d = get_token(device);
	const int ch = (offset >> 5) & 3;
	const int r = offset & 0x1f;
	uint16_t &reg = d->reg[ch][r];
	switch (r)
	{
		// A CSR of 0x90 written with 0x80 becomes 0x10, and CER keeps its code.
		case R_CSR_CER:
			// Writing 1 clears COC, BTC, NDT, ERR and PCT; ACT, PCS and CER are read only.
			if (mem_mask & 0xff00)
				reg = uint16_t(reg & ~((data & 0xf200) & mem_mask));
			break;
		case R_SCR_CCR:
		{
			// The new value goes in first because fail reads INT from the register. A write to SCR
			// alone stops short of the command checks, so it cannot start or abort anything.
			reg = uint16_t((reg & ~mem_mask) | (data & mem_mask));
			if (!(mem_mask & 0x00ff))
				break;
			const uint8_t now = uint8_t(data);
			if ((now & CCR_SAB) && (csr(d, ch) & CSR_ACT))
				fail(d, ch, ERR_ABORT);
			else if (now & CCR_STR)
				start_channel(d, ch);
			else if (csr(d, ch) & CSR_ACT)
				set_ccr(d, ch, uint8_t(ccr(d, ch) | CCR_STR));   // STR stays set while the channel runs
			break;
		}
		default:
			reg = uint16_t((reg & ~mem_mask) | (data & mem_mask));
			break;
	}
}

int hd63450_get_vector(running_device *device, int channel)
{
	return get_token(device)->reg[channel & 3][R_NIV] & 0xff;
}

int hd63450_get_error_vector(running_device *device, int channel)
{
	return get_token(device)->reg[channel & 3][R_EIV] & 0xff;
}

void hd63450_set_timer(running_device *device, int channel, attotime p)
{
	hd63450_t *d = get_token(device);
	const int ch = channel & 3;
	d->clock[ch] = attoseconds_t(p.seconds) * ATTOSECONDS_PER_SECOND + p.attoseconds;
	// A burst channel keeps its running period, as that comes from the interface and not from
	// clock.
	if ((csr(d, ch) & CSR_ACT) && !burst(d, ch))
		timer_arm(d->timer[ch], p, ch, p);
}

void hd63450_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(hd63450_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(hd63450_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(hd63450_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "HD63450"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "DMA Controller"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/hd63450.cpp"); break;
	}
}
