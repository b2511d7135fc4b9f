// gp32.cpp - the GP32's S3C2400 peripherals: the stored-only blocks, clock
// and power, the interrupt controller, PWM timers, DMA, GPIO with the
// SmartMedia bridge, the IIC EEPROM and IIS sound.
#include "drux/drivers/gp32.h"

#include "drux/machine/smartmed.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Register writes from the CPU are stored in regs, and the blocks with behaviour then act on them:
// they start or stop emulator timers, run DMA, move bytes to the SmartMedia card or raise
// interrupts. Timer callbacks carry on from there, either raising an interrupt source or asking a
// waiting DMA channel to move data, which is how samples reach the IIS FIFO and the two DACs.
// Interrupt sources meet in irq_recompute, which drives the CPU line. gp32_machine_start must run
// first, because the handlers use the devices and timers it sets up.
uint32_t *gp32_ram;

namespace {

constexpr int EEPROM_SIZE = 8192;

// Each array is indexed by 32-bit word number, not by byte address. A DMA channel takes eight
// words, and the array stops at index 30, the on/off word of channel 3.
struct gp32_regs
{
	uint32_t memcon[15], usb_host[23], irq[6], dma[31], clkpow[6], uart_0[11], uart_1[11], pwm[17];
	uint32_t usb_device[47], watchdog[3], iic[4], iis[5], gpio[23], rtc[19], adc[2], spi[6], mmc[16];
};

// The control lines are stored as 1 when asserted, so the GPIO handlers invert the active-low pins
// in both directions. datatx holds the byte for the card and datarx the last byte read from it.
struct gp32_card_bridge
{
	int     ale, ce, cle, re, we, read, wp, busy;
	uint8_t datarx, datatx;
};

gp32_regs regs;
gp32_card_bridge bridge;
int l3d, l3m, l3c;
uint8_t iic_buf[4];
int iic_count;
// Kept when a new transfer starts, so software can send the address in a transmit transfer and
// then read from it in a receive transfer.
uint16_t iic_address;
int16_t iis_fifo[2];
int iis_fill;
uint8_t *eeprom;

running_machine *gp32_machine;
running_device *maincpu, *smartmedia, *dac1, *dac2;
emu_timer *pwm_timer[5], *iic_timer, *iis_timer;

void merge(uint32_t &word, uint32_t data, uint32_t mem_mask)
{
	// Bits set in mem_mask come from data and the others stay, so byte and halfword writes leave
	// the rest of the register alone.
	word = (word & ~mem_mask) | (data & mem_mask);
}

// The period of a rate in Hz, as a count of attoseconds (whole seconds kept apart).
attotime period_of(double hz)
{
	const double seconds = 1.0 / hz;
	// The negated test also catches the infinity from a rate of 0, and a NaN, and gives a timer
	// that never fires.
	if (!(seconds < double(ATTOTIME_MAX_SECONDS)))
		return attotime_never;
	// Example: 0.4 Hz is 2.5 seconds, stored as 2 whole seconds and half a second in attoseconds.
	const double whole = std::floor(seconds);
	return attotime_make(seconds_t(whole), attoseconds_t((seconds - whole) * double(ATTOSECONDS_PER_SECOND)));
}

void timer_stop(emu_timer *timer)
{
	// The timer is rearmed for never with its own parameter, so a stopped PWM timer keeps its
	// number.
	timer_arm_once(timer, attotime_never, timer_get_param(timer));
}

/* ----- interrupt controller ----- */

enum { SRCPND = 0, INTPND = 4, INTOFFSET = 5 };

void irq_recompute()
{
	uint32_t &pending = regs.irq[SRCPND];
	if (pending != 0)
	{
		// The lowest pending source number wins: with sources 10 and 27 pending, INTOFFSET becomes
		// 10. The loop ends because pending is known to be nonzero.
		int m = 0;
		while (!(pending & (1u << m)))
			m++;
		// INTPND collects bits here and loses them only when software writes ones to it; an empty
		// SRCPND releases the CPU line but leaves INTPND as it is.
		regs.irq[INTPND] |= 1u << m;
		regs.irq[INTOFFSET] = uint32_t(m);
		cpu_queue_input_line(maincpu, 0, ASSERT_LINE);
	}
	else
		cpu_queue_input_line(maincpu, 0, CLEAR_LINE);
}

/* ----- DMA ----- */

constexpr uint32_t DMA_COUNT = 0xfffff, DMA_ADDR = 0x1fffffff;

void dma_load(int c)
{
	// Words 0, 1 and 2 hold the programmed source, destination and control with count; words 5, 4
	// and 3 are the running copies. Masking keeps the other bits of the running words.
	uint32_t *d = &regs.dma[8 * c];
	d[3] = (d[3] & ~DMA_COUNT) | (d[2] & DMA_COUNT);
	d[4] = (d[4] & ~DMA_ADDR) | (d[0] & DMA_ADDR);
	d[5] = (d[5] & ~DMA_ADDR) | (d[1] & DMA_ADDR);
}

void s3c240x_dma_run(int c)
{
	uint32_t *d = &regs.dma[8 * c];
	address_space *space = device_get_space(maincpu, ADDRESS_SPACE_PROGRAM);
	// The channel works on local copies, which are written back before the completion step,
	// because dma_load may then overwrite the same words.
	uint32_t count = d[3] & DMA_COUNT, src = d[4] & DMA_ADDR, dst = d[5] & DMA_ADDR;
	const uint32_t ctrl = d[2];
	const int size = (ctrl >> 20) & 3;
	// Bit 26 of the control word moves the whole count in one go; without it each request moves a
	// single unit. Bit 29 of an address word holds that address still, as needed for a FIFO
	// register.
	const bool whole = (ctrl >> 26) & 1, src_fixed = (d[0] >> 29) & 1, dst_fixed = (d[1] >> 29) & 1;
	while (count > 0)
	{
		count--;
		switch (size)
		{
			case 0: memory_write_byte_32le(space, dst, memory_read_byte_32le(space, src)); break;
			case 1: memory_write_word_32le(space, dst, memory_read_word_32le(space, src)); break;
			case 2: memory_write_dword_32le(space, dst, memory_read_dword_32le(space, src)); break;
			default: break;
		}
		// The step follows the unit size: 1, 2 or 4 bytes for sizes 0, 1 and 2.
		if (!src_fixed)
			src += 1u << size;
		if (!dst_fixed)
			dst += 1u << size;
		if (!whole)
			break;
	}
	d[3] = (d[3] & ~DMA_COUNT) | (count & DMA_COUNT);
	d[4] = (d[4] & ~DMA_ADDR) | (src & DMA_ADDR);
	d[5] = (d[5] & ~DMA_ADDR) | (dst & DMA_ADDR);
	// At zero the channel either reloads its programmed values and stays on, or, with bit 22 set,
	// turns itself off so that later requests are refused. A count of zero on entry moves nothing
	// but still comes through here.
	if (count == 0)
	{
		if (!(ctrl & (1u << 22)))
			dma_load(c);
		else
			d[6] &= ~2u;
		// Channel c reports as interrupt source 17 + c, so channel 2 raises source 19.
		if (ctrl & (1u << 28))
			s3c240x_irq_raise(gp32_machine, 17 + c);
	}
}

void s3c240x_dma_control(int c)
{
	uint32_t *d = &regs.dma[8 * c];
	if (!(d[6] & 2))
		return;
	// Turning a channel on loads the running copies first. With bit 23 clear the transfer starts
	// at once; with it set the channel waits for a timer or IIS request.
	dma_load(c);
	if (!(d[2] & (1u << 23)))
		s3c240x_dma_run(c);
}

bool dma_hardware_ready(int c, int source)
{
	// A request is served only if the channel is on, is set to hardware requests and has selected
	// this source in bits 24 and 25.
	const uint32_t *d = &regs.dma[8 * c];
	return (d[6] & 2) && (d[2] & (1u << 23)) && int((d[2] >> 24) & 3) == source;
}

void s3c240x_dma_request_pwm()
{
	for (int c : { 0, 2, 3 })
		if (dma_hardware_ready(c, 3))
			s3c240x_dma_run(c);
}

void s3c240x_dma_request_iis()
{
	if (dma_hardware_ready(2, 0))
		s3c240x_dma_run(2);
}

/* ----- PWM timers ----- */

constexpr uint32_t pwm_start_bit[5] = { 1u << 0, 1u << 8, 1u << 12, 1u << 16, 1u << 20 };
constexpr uint32_t pwm_reload_bit[5] = { 1u << 3, 1u << 11, 1u << 15, 1u << 19, 1u << 22 };

void s3c240x_pwm_begin(int t)
{
	// Timers 0 and 1 share one prescaler, timers 2 to 4 the other.
	const uint32_t prescaler = t < 2 ? (regs.pwm[0] & 0xff) : ((regs.pwm[0] >> 8) & 0xff);
	const uint32_t select = (regs.pwm[1] >> (4 * t)) & 0xf;
	// Selections 0 to 3 divide by 2, 4, 8 and 16; any other value leaves the prescaled clock as it
	// is.
	const uint32_t divider = select < 4 ? 2u << select : 1;
	const double frequency = double(s3c240x_clock_pclk() / (prescaler + 1) / divider);
	// Each timer below 4 has three words, with the count at 3 + 3 * t and the compare value right
	// after it. Timer 4 has its count in word 15 and uses no compare value.
	const uint32_t count = (t < 4 ? regs.pwm[3 + 3 * t] : regs.pwm[15]) & 0xffff;
	const uint32_t compare = t < 4 ? regs.pwm[4 + 3 * t] & 0xffff : 0;
	const uint32_t divisor = count - compare + 1;
	// a compare one above the count leaves nothing to count: the timer stays stopped
	if (divisor == 0 || frequency == 0)
	{
		timer_stop(pwm_timer[t]);
		return;
	}
	// Example: a 66 MHz PCLK with prescaler 65 and selection 1 gives 250,000 Hz; a count of 2499
	// with compare 0 makes the divisor 2500, so the timer fires 100 times a second.
	const attotime period = period_of(frequency / double(divisor));
	if (regs.pwm[2] & pwm_reload_bit[t])
		timer_arm(pwm_timer[t], period, t, period);
	else
		timer_arm_once(pwm_timer[t], period, t);
}

TIMER_CALLBACK(s3c240x_pwm_timer_exp)
{
	// Bits 20 to 23 name the timer that asks for DMA, counted from 1, with 0 for none. A value of
	// 3 turns the expiry of timer 2 into a DMA request in place of interrupt 12.
	if (int((regs.pwm[1] >> 20) & 0xf) == param + 1)
		s3c240x_dma_request_pwm();
	else
		s3c240x_irq_raise(machine, 10 + param);
}

/* ----- GPIO and the SmartMedia bridge ----- */

void gp32_card_reset()
{
	// The data latches outlive the reset, so a byte already read or waiting to be sent is not lost
	// when the chip enable goes away.
	const uint8_t rx = bridge.datarx, tx = bridge.datatx;
	bridge = gp32_card_bridge();
	bridge.datarx = rx;
	bridge.datatx = tx;
}

void gp32_card_update()
{
	// Called after each write to a control port. With the card not enabled, the other control
	// lines are cleared too and must be set again later.
	if (bridge.ce == 0)
		gp32_card_reset();
	else if (bridge.we == 1 && bridge.read == 0)
	{
		if (bridge.cle)
			smartmedia_command_w(smartmedia, bridge.datatx);
		else if (bridge.ale)
			smartmedia_address_w(smartmedia, bridge.datatx);
		else
			smartmedia_data_w(smartmedia, bridge.datatx);
	}
	else if (bridge.we == 0 && bridge.re == 1 && bridge.read == 1 && bridge.cle == 0 && bridge.ale == 0)
		bridge.datarx = smartmedia_data_r(smartmedia);
}

void sound_link_reset()
{
	l3d = l3m = l3c = 0;
}

/* ----- IIC and IIS ----- */

TIMER_CALLBACK(s3c240x_iic_timer_exp)
{
	switch ((regs.iic[1] >> 6) & 3)
	{
		// The first expiry after a start stands for the device address byte, so data is delivered
		// from the second one on.
		case 2:   // master receive; the address does not advance
			if (iic_count != 0)
				regs.iic[3] = (regs.iic[3] & ~0xffu) | eeprom[iic_address % EEPROM_SIZE];
			iic_count++;
			break;
		case 3:   // master transmit: device, address high, address low, data
			if (iic_count < 4)   // a fifth byte is ignored
			{
				// Example: bytes A0, 12, 34 set the address to 0x1234, and a fourth byte is stored
				// there. The address wraps at 8192, so 0x2010 reaches cell 0x10.
				iic_buf[iic_count++] = uint8_t(regs.iic[3]);
				if (iic_count == 3)
					iic_address = uint16_t(iic_buf[1] << 8 | iic_buf[2]);
				if (iic_count == 4 && iic_buf[0] == 0xa0)
					eeprom[iic_address % EEPROM_SIZE] = iic_buf[3];
			}
			break;
		default: break;
	}
	// The interrupt tells software that the byte is done; the next one waits until software clears
	// bit 4 of word 0 or starts again.
	if (regs.iic[0] & 0x20)
		s3c240x_irq_raise(machine, 27);
}

TIMER_CALLBACK(s3c240x_iis_timer_exp)
{
	s3c240x_dma_request_iis();
}

void iis_append(uint16_t sample)
{
	// a third sample has no room: it is dropped
	if (iis_fill < 2)
		iis_fifo[iis_fill++] = int16_t(sample);
}

void dac_signed_16(running_device *dac, int16_t sample)
{
	// Flipping the top bit turns signed samples into unsigned ones: -32768 becomes 0, 0 becomes
	// 0x8000 and 32767 becomes 0xFFFF.
	dac_data_16_w(dac, uint16_t(uint16_t(sample) ^ 0x8000));
}

} // anonymous namespace

/* ----- services of the other parts ----- */

void gp32_log(running_machine *machine, int level, const char *format, ...)
{
	// Messages above level 0 are discarded before formatting; longer texts are cut to fit the
	// buffer.
	if (level > 0)
		return;
	char text[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	logerror("%s: %s", describe_executing_cpu(machine), text);
}

void s3c240x_irq_raise(running_machine *, int n)
{
	regs.irq[SRCPND] |= 1u << n;
	irq_recompute();
}

uint32_t s3c240x_clock_fclk()
{
	const uint32_t r = regs.clkpow[1];
	const uint64_t m = (r >> 12) & 0xff, p = (r >> 4) & 0x3f, s = r & 3;
	// Example: m = 58, p = 2 and s = 1 give 66 * 12 MHz / 8 = 99 MHz. With the register still zero
	// the result is 48 MHz.
	return uint32_t(((m + 8) * 12000000ull) / ((p + 2) << s));
}

uint32_t s3c240x_clock_hclk()
{
	return (regs.clkpow[5] & 3) >= 2 ? s3c240x_clock_fclk() >> 1 : s3c240x_clock_fclk();
}

uint32_t s3c240x_clock_pclk()
{
	// The same two bits set both bus clocks. For values 0 to 3 HCLK is FCLK divided by 1, 1, 2 and
	// 2, and PCLK is FCLK divided by 1, 2, 2 and 4.
	switch (regs.clkpow[5] & 3)
	{
		case 0: return s3c240x_clock_fclk();
		case 3: return s3c240x_clock_fclk() >> 2;
		default: return s3c240x_clock_fclk() >> 1;
	}
}

/* ----- register blocks ----- */

#define GP32_STORED(name)                                                                   \
	uint32_t s3c240x_##name##_r(address_space *, offs_t offset, uint32_t)                   \
	{                                                                                       \
		return regs.name[offset];                                                           \
	}                                                                                       \
	void s3c240x_##name##_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask) \
	{                                                                                       \
		merge(regs.name[offset], data, mem_mask);                                           \
	}
// These blocks have no side effects. The offset indexes the array unchecked, so the address map
// must not cover more words than the array has.
GP32_STORED(memcon)
GP32_STORED(usb_host)
GP32_STORED(usb_device)
GP32_STORED(watchdog)
GP32_STORED(rtc)
GP32_STORED(adc)
GP32_STORED(spi)
GP32_STORED(mmc)
#undef GP32_STORED

// UART status reads with the transmitter ready and empty.
static uint32_t uart_read(const uint32_t *uart, offs_t offset)
{
	return offset == 4 ? uart[4] | 6 : uart[offset];
}

uint32_t s3c240x_uart_0_r(address_space *, offs_t offset, uint32_t)
{
	return uart_read(regs.uart_0, offset);
}

void s3c240x_uart_0_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	merge(regs.uart_0[offset], data, mem_mask);
}

uint32_t s3c240x_uart_1_r(address_space *, offs_t offset, uint32_t)
{
	return uart_read(regs.uart_1, offset);
}

void s3c240x_uart_1_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	merge(regs.uart_1[offset], data, mem_mask);
}

uint32_t s3c240x_irq_r(address_space *, offs_t offset, uint32_t)
{
	return regs.irq[offset];
}

void s3c240x_irq_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t old = regs.irq[offset];
	merge(regs.irq[offset], data, mem_mask);
	if (offset == SRCPND)
	{
		// Writing a one clears that pending bit, so the merged value is replaced here. With 0xC00
		// pending, writing 0x400 leaves 0x800, and the recompute then presents source 11.
		regs.irq[SRCPND] = old & ~data;
		irq_recompute();
	}
	else if (offset == INTPND)
		regs.irq[INTPND] = old & ~data;
}

uint32_t s3c240x_clkpow_r(address_space *, offs_t offset, uint32_t)
{
	return regs.clkpow[offset];
}

void s3c240x_clkpow_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	merge(regs.clkpow[offset], data, mem_mask);
	// Only the CPU clock follows at once. PWM and IIS timers that are already running keep their
	// period until they are started again.
	if (offset == 1)
		cpu_change_clock(maincpu, int32_t(s3c240x_clock_fclk()));
}

uint32_t s3c240x_pwm_r(address_space *, offs_t offset, uint32_t)
{
	return regs.pwm[offset];
}

void s3c240x_pwm_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t old = regs.pwm[offset];
	merge(regs.pwm[offset], data, mem_mask);
	if (offset != 2)
		return;
	for (int t = 0; t < 5; t++)
	{
		// Only a change of a start bit acts on a timer, so new counts or a new reload bit have no
		// effect on a running timer until it is stopped and started.
		if (!((old ^ regs.pwm[2]) & pwm_start_bit[t]))
			continue;
		if (regs.pwm[2] & pwm_start_bit[t])
			s3c240x_pwm_begin(t);
		else
			timer_stop(pwm_timer[t]);
	}
}

uint32_t s3c240x_dma_r(address_space *, offs_t offset, uint32_t)
{
	return regs.dma[offset];
}

void s3c240x_dma_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t old = regs.dma[offset];
	merge(regs.dma[offset], data, mem_mask);
	const int c = int(offset / 8);
	switch (offset & 7)
	{
		case 2:
			if (data & (1u << 22))
				regs.dma[8 * c + 6] &= ~2u;
			break;
		case 6:
			// Writing the on bit again while the channel is already on does not restart the
			// transfer.
			if ((old ^ regs.dma[offset]) & 2)
				s3c240x_dma_control(c);
			break;
		default: break;
	}
}

uint32_t s3c240x_gpio_r(address_space *space, offs_t offset, uint32_t)
{
	uint32_t v = regs.gpio[offset];
	switch (offset)
	{
		// Live signals replace the stored bits on reads: the direction bit here, the upper button
		// byte and the card's data byte in word 3, and the card's control and status lines in
		// words 9 and 12.
		case 2: return (v & ~1u) | (bridge.read == 0 ? 1 : 0);
		case 3: return (v & 0xffff0000u) | (input_port_read(space->machine, "IN0") & 0xff00) | bridge.datarx;
		case 9:
			v &= ~0x3c0u;
			v |= (bridge.busy == 0 ? 1u : 0) << 9 | (bridge.re == 0 ? 1u : 0) << 8 | (bridge.ce == 0 ? 1u : 0) << 7;
			v |= (smartmedia_protected(smartmedia) ? 0 : 1u) << 6;
			return v;
		case 12:
			v &= ~0xfcu;
			v |= uint32_t(bridge.cle) << 5 | uint32_t(bridge.ale) << 4 | (bridge.we == 0 ? 1u : 0) << 3;
			v |= (smartmedia_present(smartmedia) ? 0 : 1u) << 2;
			return v | (input_port_read(space->machine, "IN1") & 0xc0);
		default: return v;
	}
}

void s3c240x_gpio_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	merge(regs.gpio[offset], data, mem_mask);
	switch (offset)
	{
		case 2:
			bridge.read = (data & 1) ? 0 : 1;
			gp32_card_update();
			break;
		// This only latches the byte. The card receives it at the next control port write that
		// finds write enable asserted, so software must set the data first.
		case 3: bridge.datatx = uint8_t(data); break;
		case 9:
			bridge.re = !(data & 0x100);
			bridge.ce = !(data & 0x80);
			bridge.wp = !(data & 0x40);
			gp32_card_update();
			break;
		case 12:
			bridge.cle = (data >> 5) & 1;
			bridge.ale = (data >> 4) & 1;
			bridge.we = !(data & 0x08);
			gp32_card_update();
			// The three sound control lines share this port with the card and are only recorded.
			l3d = (data >> 11) & 1;
			l3m = (data >> 10) & 1;
			l3c = (data >> 9) & 1;
			break;
		default: break;
	}
}

uint32_t s3c240x_iic_r(address_space *, offs_t offset, uint32_t)
{
	return offset == 1 ? regs.iic[1] & ~0xfu : regs.iic[offset];
}

void s3c240x_iic_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	merge(regs.iic[offset], data, mem_mask);
	if (offset == 0)
	{
		// Clearing bit 4 while the bus is active asks for the next byte, which completes one
		// millisecond later. The callback reads the data register at that moment.
		if (!(regs.iic[0] & 0x10) && (regs.iic[1] & 0x20))
			timer_arm_once(iic_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), 0);
	}
	else if (offset == 1)
	{
		if (regs.iic[1] & 0x20)
		{
			// A start makes the next byte the first of a new transfer, while iic_address is left
			// alone.
			iic_count = 0;
			timer_arm_once(iic_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), 0);
		}
		else
			timer_stop(iic_timer);
	}
}

uint32_t s3c240x_iis_r(address_space *, offs_t offset, uint32_t)
{
	return regs.iis[offset];
}

void s3c240x_iis_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t old = regs.iis[offset];
	merge(regs.iis[offset], data, mem_mask);
	if (offset == 0 && ((old ^ regs.iis[0]) & 1))
	{
		if (regs.iis[0] & 1)
		{
			const uint32_t prescaler = (regs.iis[2] >> 5) & 0x1f, codec = (regs.iis[1] & 4) ? 384 : 256;
			// Two samples make one stereo frame, hence the doubling. A 48 MHz PCLK with prescaler
			// 3 and a 256 codec clock gives 46,875 frames and so 93,750 DMA requests a second.
			const uint32_t rate = 2 * (s3c240x_clock_pclk() / (prescaler + 1) / codec);
			const attotime period = rate != 0 ? period_of(double(rate)) : attotime_never;
			timer_arm(iis_timer, period, 0, period);
		}
		else
			timer_stop(iis_timer);
	}
	else if (offset == 4)
	{
		// A 32-bit write supplies both samples, the upper half first for dac1 and the lower for
		// dac2. With 16-bit writes the first sample waits in the FIFO for its partner.
		if (mem_mask & 0xffff0000u)
			iis_append(uint16_t(data >> 16));
		if (mem_mask & 0x0000ffffu)
			iis_append(uint16_t(data));
		if (iis_fill == 2)
		{
			dac_signed_16(dac1, iis_fifo[0]);
			dac_signed_16(dac2, iis_fifo[1]);
			iis_fill = 0;
		}
	}
}

/* ----- machine ----- */

void gp32_machine_start(running_machine *machine)
{
	gp32_machine = machine;
	maincpu = machine_find_device(machine, "maincpu");
	smartmedia = machine_find_device(machine, "smartmedia");
	dac1 = machine_find_device(machine, "dac1");
	dac2 = machine_find_device(machine, "dac2");
	// a new machine starts from cleared registers; resets keep them
	regs = gp32_regs();
	bridge = gp32_card_bridge();
	iic_address = 0;
	for (int t = 0; t < 5; t++)
	{
		// The parameter is the timer number, which the callback uses to choose the interrupt
		// source or match the DMA selection.
		pwm_timer[t] = timer_alloc(machine, s3c240x_pwm_timer_exp, nullptr, __FILE__, __LINE__, "s3c240x_pwm_timer_exp");
		timer_state_require_param(pwm_timer[t], 0, 4, "the s3c240x PWM timer's number");
	}
	iic_timer = timer_alloc(machine, s3c240x_iic_timer_exp, nullptr, __FILE__, __LINE__, "s3c240x_iic_timer_exp");
	iis_timer = timer_alloc(machine, s3c240x_iis_timer_exp, nullptr, __FILE__, __LINE__, "s3c240x_iis_timer_exp");
	s3c240x_lcd_start(machine);
	eeprom = resource_pool_alloc_array<uint8_t>(machine, EEPROM_SIZE, __FILE__, __LINE__);
	std::memset(eeprom, 0xff, EEPROM_SIZE);
	gp32_card_reset();
	sound_link_reset();
}

void gp32_machine_reset(running_machine *)
{
	gp32_card_reset();
	sound_link_reset();
	// A lone sample left in the FIFO would pair with the first new one and swap the two channels
	// from then on.
	iis_fill = 0;
	iic_count = 0;
}

// A missing or short file leaves the EEPROM erased (0xFF) past what it holds.
void gp32_nvram_handler(running_machine *, _voxa_file *file, int read_or_write)
{
	// Before gp32_machine_start has allocated the EEPROM there is nothing to load or save.
	if (eeprom == nullptr)
		return;
	if (read_or_write)
	{
		if (file != nullptr)
			voxa_file_write(file, eeprom, EEPROM_SIZE);
		return;
	}
	std::memset(eeprom, 0xff, EEPROM_SIZE);
	if (file != nullptr)
		voxa_file_read(file, eeprom, EEPROM_SIZE);
}
