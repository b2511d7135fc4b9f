// bebox.cpp - the BeBox's interrupt controller, processor control and PC
// peripheral glue.
#include "drux/machine/bebox.h"

#include "drux/devices/druxram.h"
#include "drux/machine/idectrl.h"
#include "drux/machine/lsi53c810.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pckeybrd.h"
#include "drux/machine/upd765.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/machine/i8237.h"
#include "emu/machine/intelflash.h"
#include "emu/machine/kbdc8042.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/mpc105.h"
#include "emu/machine/pcibus.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/timer.h"
#include "emu/video/cirrus.h"
#include "emu/video/pc_vga.h"

// Connects two PowerPC CPUs to their interrupt sources, PC-style DMA, disks, flash and graphics
// card, keeping the shared state in one global object. Device callbacks set or clear bits in one
// source word, which is combined with a mask for each CPU to drive that CPU's IRQ0 line. Bus
// handlers work on 64-bit big-endian units: the 32-bit interrupt registers use the upper half,
// while byte-wide devices are split into lanes. Driver init wipes the shared state, so it has to
// come before anything that fills it. Reset drops the cached controller pointers and a zero-delay
// timer looks them up again.
bebox_glue bebox;

namespace {

// li r0,0x700 / mtctr r0 / bctr / 0, where a stray jump of CPU 2 lands; the
// bank holds 64-bit bus units in host order
const uint64_t bebox_slave_trap[2] = { 0x380007007c0903a6ull, 0x4e80042000000000ull };

// Indexed by bit number in the source word. A nullptr also marks the bit as invalid:
// bebox_set_irq_bit() throws for bits 0, 1, 28 and 31.
const char *const irq_names[32] = {
	nullptr, nullptr, "GEEKPORT", "ADC", "IR", "PIC8259", "PCIRQ 15", "IDE",
	"MOUSE", "PCIRQ 11", "PCIRQ 10", "PCIRQ 9", "PARALLEL", "FLOPPY", "PCIRQ 5", "RTC",
	"KEYBOARD", "SOUND", "PCI3", "PCI2", "PCI1", "SCSI", "MIDI2", "MIDI1",
	"COM4", "COM3", "COM2", "COM1", nullptr, "SMI1", "SMI0", nullptr,
};

// n counts from 0, so the CPU 2 of the comments is n = 1, "ppc2".
running_device *cpu_of(running_machine *machine, int n)
{
	return machine_find_device(machine, n == 0 ? "ppc1" : "ppc2");
}

uint32_t pc_of(running_device *cpu)
{
	return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC));
}

bool is_cpu2(address_space *space)
{
	return space->device == cpu_of(space->machine, 1);
}

// Sets (bit 31 of the upper word set) or clears bits 0-30 of reg.
uint32_t set_clear(uint32_t reg, uint64_t data)
{
	// Only the upper word of the bus unit counts. With reg 0x60, an upper word of 0x80000001 gives
	// 0x61, and 0x00000020 gives 0x40. Bits written as 0 keep their value, so one CPU can change
	// its bits without a read-modify-write.
	const uint32_t w = uint32_t(data >> 32);
	return (w & 0x80000000) ? reg | (w & 0x7fffffff) : reg & ~(w & 0x7fffffff);
}

// The lines are traced at every change of a source or a mask: once for each
// CPU's line on and off (SAID_LINE + 2 x CPU + on), once for each CPU's mask.
enum { SAID_LINE = 0, SAID_IMASK = 4 };

// Recomputes both CPU lines from scratch, so it has to run after each change to the source word or
// to a mask. The lines follow levels: with source bit 16 set, a mask of 0x00010000 turns that
// CPU's line on, and a mask of 0 keeps the other's off.
void update_interrupts(running_machine *machine)
{
	for (int i = 0; i < 2; i++)
	{
		const bool on = (bebox.interrupts & bebox.cpu_imask[i]) != 0;
		// The index packs CPU and state: CPU 1 switching on is 0 + 2 x 1 + 1 = 3, just below
		// SAID_IMASK.
		logerror_once(bebox.line_said, SAID_LINE + 2 * i + (on ? 1 : 0),
		              "\tbebox_update_interrupts(): CPU #%d [%08X|%08X] IRQ %s\n", i, bebox.interrupts,
		              bebox.cpu_imask[i], on ? "on" : "off");
		cpu_queue_input_line(cpu_of(machine, i), INPUT_LINE_IRQ0, on ? ASSERT_LINE : CLEAR_LINE);
	}
}

void imask_w(address_space *space, int n, uint64_t data)
{
	const uint32_t old = bebox.cpu_imask[n];
	bebox.cpu_imask[n] = set_clear(old, data);
	// A write that leaves the mask as it was cannot alter either line, so it is neither logged nor
	// passed on.
	if (bebox.cpu_imask[n] == old)
		return;
	logerror_once(bebox.line_said, SAID_IMASK + n, "BeBox CPU #%d pc=0x%08X imask=0x%08x\n", n, pc_of(space->device),
	              bebox.cpu_imask[n]);
	update_interrupts(space->machine);
}

// Lane splitting: lane n of unit offset is register 8 x offset + n.
template <typename R>
uint64_t lanes_read(offs_t offset, uint64_t mem_mask, R read)
{
	// Lane 0 is the most significant byte, as on a big-endian bus. Offset 1, lane 2 is register 10
	// and sits at shift 40. Lanes outside mem_mask are never read, which matters for device
	// registers whose reads have side effects; they come back as 0.
	uint64_t result = 0;
	for (int lane = 0; lane < 8; lane++)
		if (mem_mask & (0xffull << (56 - 8 * lane)))
			result |= uint64_t(read(offset * 8 + lane)) << (56 - 8 * lane);
	return result;
}

template <typename W>
void lanes_write(offs_t offset, uint64_t data, uint64_t mem_mask, W write)
{
	// Selected lanes are written in ascending register order, lane 0 first, so a wide write
	// reaches a device as a run of byte writes.
	for (int lane = 0; lane < 8; lane++)
		if (mem_mask & (0xffull << (56 - 8 * lane)))
			write(offset * 8 + lane, uint8_t(data >> (56 - 8 * lane)));
}

// The DMA channel of a page-register slot, or -1.
int page_channel(offs_t reg)
{
	// Slots 1, 2, 3 and 7 belong to channels 2, 3, 1 and 0. Bit 3 of the register, which is masked
	// off here, is used by the callers to pick the controller: register 0x0A is controller 1,
	// channel 3.
	static const int channels[8] = { -1, 2, 3, 1, -1, -1, -1, 0 };
	return channels[reg & 7];
}

void master_input(void (*input)(running_device *, int), int state)
{
	// The pointer is null between a machine reset and the timer callback that looks the devices
	// up. A change in that gap does not reach the 8259, though the callers have already recorded
	// it in the source word.
	if (bebox.pic8259_master != nullptr)
		input(bebox.pic8259_master, state);
}

void bebox_keyboard_interrupt(running_machine *machine, int state)
{
	// The keyboard reaches the CPUs by two routes: directly as source bit 16, and through input 1
	// of the master 8259, whose output is source bit 5. Each CPU's mask decides which of them it
	// sees.
	bebox_set_irq_bit(machine, 16, state);
	master_input(pic8259_ir1_w, state);
}

int bebox_get_out2(running_machine *machine)
{
	return pit8253_get_output(machine_find_device(machine, "pit8254"), 2);
}

void bebox_fdc_interrupt(running_machine *machine, int state)
{
	bebox_set_irq_bit(machine, 13, state);
	master_input(pic8259_ir6_w, state);
}

void bebox_fdc_dma_drq(running_machine *, int state, int)
{
	// Floppy requests are wired to channel 2 of the first controller, so the transfer uses the
	// page held in dma_offset[0][2].
	if (bebox.dma8237_1 != nullptr)
		i8237_dreq2_w(bebox.dma8237_1, state);
}

running_device *bebox_fdc_get_upd765(running_machine *machine)
{
	return machine_find_device(machine, "smc37c78");
}

const pc_fdc_interface bebox_fdc_interface = { bebox_fdc_interrupt, bebox_fdc_dma_drq, nullptr, bebox_fdc_get_upd765 };

void bebox_map_vga_memory(running_machine *machine, offs_t begin, offs_t end, space_read8_handler, space_write8_handler)
{
	address_space *space = device_get_space(cpu_of(machine, 0), ADDRESS_SPACE_PROGRAM);
	// The old window is removed first because the card can move or shrink it; otherwise stale
	// parts would stay mapped. The card's addresses are ISA-style, so a begin of 0xB8000 appears
	// at 0xC00B8000.
	memory_unmap_range(space, 0xc00a0000, 0xc00bffff, 0, 0, 1, 1, 1);
	memory_install_bank(space, begin + 0xc0000000u, end + 0xc0000000u, 0, 0, "bank4", "bank4");
}

const pc_vga_interface bebox_vga_interface = { "bank4", bebox_map_vga_memory, nullptr, ADDRESS_SPACE_PROGRAM, 0x80000000 };
const pc_svga_interface bebox_svga_interface = { 0x200000, 8, 10, 25, cirrus_choose_video_mode };
const kbdc8042_interface bebox_8042_interface = { KBDC8042_STANDARD, nullptr, bebox_keyboard_interrupt, bebox_get_out2 };

void bebox_scsi_interrupt(running_machine *machine, int state)
{
	bebox_set_irq_bit(machine, 21, state);
}

void bebox_scsi_dma(running_machine *, uint32_t, uint32_t, int, int)
{
}

// The SCRIPTS word at the address, as the little-endian controller sees it.
uint32_t bebox_scsi_fetch(running_machine *machine, uint32_t dsp)
{
	address_space *space = device_get_space(cpu_of(machine, 0), ADDRESS_SPACE_PROGRAM);
	// Clearing bit 31 turns the controller's view of memory into a CPU address: 0x80001000 is
	// fetched from 0x00001000. The swap below then turns a word read as 0x11223344 into
	// 0x44332211.
	const uint32_t word = memory_read_dword_64be(space, dsp & 0x7fffffff);
	return (word >> 24) | ((word >> 8) & 0xff00) | ((word << 8) & 0xff0000) | (word << 24);
}

// Hard disk at ID 0, CD-ROM at ID 3.
const scsiconfig_table bebox_scsi_devices = { 2, { { 0, "harddisk1", SCSI_DEVICE_HARDDISK },
	                                                { 3, "cdrom", SCSI_DEVICE_CDROM } } };
const lsi53c810_interface bebox_scsi_interface = { &bebox_scsi_devices, bebox_scsi_interrupt, bebox_scsi_dma,
	                                               bebox_scsi_fetch, nullptr, nullptr };

void bebox_machine_stop(running_machine *)
{
	lsi53c810_exit(&bebox_scsi_interface);
}

// The keyboard's scan codes reach the 8042 as they come.
void bebox_keyboard_poll(running_machine *machine, void *, int32_t)
{
	pc_keyboard_polling(machine);
	// Drains the whole queue on each tick; -1 marks it empty. Taking one code a tick would let
	// fast typing fall behind.
	for (int data; (data = pc_keyboard_read()) != -1;)
		kbdc8042_key(machine, uint8_t(data));
}

void bebox_get_devices(running_machine *machine, void *, int32_t)
{
	// Runs from the zero-delay timer that bebox_machine_reset() sets. The cached pointers spare
	// the interrupt and DRQ paths a lookup by tag on every change.
	bebox.pic8259_master = machine_find_device(machine, "pic8259_master");
	bebox.pic8259_slave = machine_find_device(machine, "pic8259_slave");
	bebox.dma8237_1 = machine_find_device(machine, "dma8237_1");
	bebox.dma8237_2 = machine_find_device(machine, "dma8237_2");
}

} // namespace

/* ----- interrupts and processor control ----- */

void bebox_set_irq_bit(running_machine *machine, int bit, int state)
{
	if (bit < 0 || bit > 31 || irq_names[bit] == nullptr)
		throw emu_fatalerror("Fatal error: %s (%s:%d)", "Raising invalid interrupt", "src/drux/machine/bebox", 324);
	// Two log slots for each bit, clear then set: bit 5 uses slots 10 and 11.
	logerror_once(bebox.irq_said, 2 * unsigned(bit) + (state ? 1 : 0),
	              "bebox_set_irq_bit(): pc[0]=0x%08x pc[1]=0x%08x %s interrupt #%u (%s)\n", pc_of(cpu_of(machine, 0)),
	              pc_of(cpu_of(machine, 1)), state ? "Asserting" : "Clearing", unsigned(bit), irq_names[bit]);
	const uint32_t old = bebox.interrupts;
	if (state)
		bebox.interrupts |= 1u << bit;
	else
		bebox.interrupts &= ~(1u << bit);
	// Repeating the present state changes nothing, so the CPU lines are queued only on a real
	// transition.
	if (bebox.interrupts != old)
		update_interrupts(machine);
}

uint64_t bebox_cpu0_imask_r(address_space *, offs_t, uint64_t) { return uint64_t(bebox.cpu_imask[0]) << 32; }
uint64_t bebox_cpu1_imask_r(address_space *, offs_t, uint64_t) { return uint64_t(bebox.cpu_imask[1]) << 32; }
// The handler chosen by the address picks the mask, not the CPU making the access, so either CPU
// can change the other's mask if it can reach the register.
void bebox_cpu0_imask_w(address_space *space, offs_t, uint64_t data, uint64_t) { imask_w(space, 0, data); }
void bebox_cpu1_imask_w(address_space *space, offs_t, uint64_t data, uint64_t) { imask_w(space, 1, data); }
uint64_t bebox_interrupt_sources_r(address_space *, offs_t, uint64_t) { return uint64_t(bebox.interrupts) << 32; }

uint64_t bebox_crossproc_interrupts_r(address_space *space, offs_t, uint64_t)
{
	// Bit 0x02000000 is not stored state but tells the reader which CPU it is: 1 for CPU 2, 0 for
	// CPU 1. Any value written there is hidden on reading.
	uint32_t value = bebox.crossproc_interrupts & ~0x02000000u;
	if (is_cpu2(space))
		value |= 0x02000000;
	return uint64_t(value) << 32;
}

void bebox_crossproc_interrupts_w(address_space *space, offs_t, uint64_t data, uint64_t)
{
	// Bits 30 and 29 interrupt CPU 0 and 1 when set; bits 27 and 26 do so when cleared. An upper
	// word of 0x88000000 sets bit 27 and releases CPU 0's line, and 0x08000000 clears it and
	// asserts the line.
	static const struct { uint32_t mask; int cpu; bool active_high; } routes[4] = {
		{ 0x40000000, 0, true }, { 0x20000000, 1, true }, { 0x08000000, 0, false }, { 0x04000000, 1, false },
	};
	const uint32_t old = bebox.crossproc_interrupts;
	bebox.crossproc_interrupts = set_clear(old, data);
	for (const auto &route : routes)
	{
		// Only bits that changed touch a line; writing a bit its present value queues nothing.
		if (((old ^ bebox.crossproc_interrupts) & route.mask) == 0)
			continue;
		const bool set = (bebox.crossproc_interrupts & route.mask) != 0;
		cpu_queue_input_line(cpu_of(space->machine, route.cpu), INPUT_LINE_IRQ0,
		                     set == route.active_high ? ASSERT_LINE : CLEAR_LINE);
	}
}

void bebox_processor_resets_w(address_space *space, offs_t, uint64_t data, uint64_t)
{
	// Only the top byte counts, and 0x20 must be set for it to act. 0xA0 releases CPU 2 from
	// reset, 0x20 holds it there, and 0x80 alone is ignored. CPU 1 cannot be reset from here.
	const uint8_t b = uint8_t(data >> 56);
	if (b & 0x20)
		cpu_queue_input_line(cpu_of(space->machine, 1), RESET_LINE, (b & 0x80) ? CLEAR_LINE : ASSERT_LINE);
}

uint64_t bebox_interrupt_ack_r(address_space *space, offs_t, uint64_t)
{
	// A result of 2 from the master means the cascade input, so the slave supplies the vector
	// instead. The vector is returned in the top byte lane. Before the controllers are looked up
	// after a reset, it is 0.
	int v = bebox.pic8259_master != nullptr ? pic8259_acknowledge(bebox.pic8259_master) : 0;
	if (v == 2 && bebox.pic8259_slave != nullptr)
		v = pic8259_acknowledge(bebox.pic8259_slave);
	bebox_set_irq_bit(space->machine, 5, 0);
	return uint64_t(uint8_t(v)) << 56;
}

void bebox_pic8259_master_set_int_line(running_device *device, int state)
{
	bebox_set_irq_bit(device->machine, 5, state);
}

void bebox_ide_interrupt(running_device *device, int state)
{
	bebox_set_irq_bit(device->machine, 7, state);
	master_input(pic8259_ir6_w, state);
}

/* ----- DMA ----- */

uint64_t bebox_page_r(address_space *, offs_t offset, uint64_t mem_mask)
{
	return lanes_read(offset, mem_mask, [](offs_t r) -> uint8_t {
		const int channel = page_channel(r);
		// Slots with no channel read back the byte last written. The others give the low half of
		// the 16-bit page, since the high half is set through a separate register block.
		return channel >= 0 ? uint8_t(bebox.dma_offset[(r >> 3) & 1][channel]) : bebox.at_pages[r & 0x0f];
	});
}

void bebox_page_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	lanes_write(offset, data, mem_mask, [](offs_t r, uint8_t v) {
		bebox.at_pages[r & 0x0f] = v;
		const int channel = page_channel(r);
		if (channel >= 0)
		{
			// Replaces only the low byte, leaving the high byte from bebox_80000480_w() alone, so
			// the two halves can be written in either order.
			uint16_t &page = bebox.dma_offset[(r >> 3) & 1][channel];
			page = uint16_t((page & 0xff00) | v);
		}
	});
}

// The high page registers are write-only; a read is logged once and gives 0.
uint64_t bebox_80000480_r(address_space *, offs_t, uint64_t)
{
	if (!bebox.high_page_read_logged)
		logerror("bebox_80000480_r(): the high page registers read as 0\n");
	bebox.high_page_read_logged = true;
	return 0;
}

void bebox_80000480_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	lanes_write(offset, data, mem_mask, [](offs_t r, uint8_t v) {
		const int channel = page_channel(r);
		if (channel >= 0)
		{
			// The counterpart of bebox_page_w(): writing 0x01 here with a low byte of 0x23 makes
			// the page 0x0123, which places transfers at 0x01230000.
			uint16_t &page = bebox.dma_offset[(r >> 3) & 1][channel];
			page = uint16_t((page & 0x00ff) | (v << 8));
		}
	});
}

// dma8237_2's registers at byte pairs: register (byte offset >> 1) & 0x0F.
uint64_t bebox_dma8237_1_r(running_device *device, offs_t offset, uint64_t mem_mask)
{
	return lanes_read(offset, mem_mask, [device](offs_t r) { return i8237_r(device, (r >> 1) & 0x0f); });
}

void bebox_dma8237_1_w(running_device *device, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	lanes_write(offset, data, mem_mask, [device](offs_t r, uint8_t v) { i8237_w(device, (r >> 1) & 0x0f, v); });
}

void bebox_dma_hrq_changed(running_device *device, int state)
{
	// The bus request is granted at once: CPU 1 is halted while the controller holds the bus, and
	// the same level goes back as the acknowledge. CPU 2 is not halted.
	cpu_queue_input_line(cpu_of(device->machine, 0), HALT_LINE, state ? ASSERT_LINE : CLEAR_LINE);
	i8237_hlda_w(device, state);
}

void bebox_dma8237_out_eop(running_device *device, int state)
{
	// The end-of-process output serves as the floppy controller's terminal count, which tells it
	// that the transfer is complete.
	pc_fdc_tc_w(device->machine, state);
}

uint8_t bebox_dma_read_byte(const address_space *space, offs_t offset)
{
	// The page comes from the channel whose acknowledge was last active, so the dack handlers must
	// run before the byte moves. Bit 31 is dropped: page 0x8012 with offset 0x34 reads address
	// 0x00120034.
	const offs_t page = (offs_t(bebox.dma_offset[0][bebox.dma_channel]) << 16) & 0x7fff0000;
	return memory_read_byte_64be(const_cast<address_space *>(space), page + offset);
}

void bebox_dma_write_byte(const address_space *space, offs_t offset, uint8_t data)
{
	const offs_t page = (offs_t(bebox.dma_offset[0][bebox.dma_channel]) << 16) & 0x7fff0000;
	memory_write_byte_64be(const_cast<address_space *>(space), page + offset, data);
}

uint8_t bebox_dma8237_fdc_dack_r(running_device *device, offs_t)
{
	return upd765_dack_r(machine_find_device(device->machine, "smc37c78"), 0);
}

void bebox_dma8237_fdc_dack_w(running_device *device, offs_t, uint8_t data)
{
	upd765_dack_w(machine_find_device(device->machine, "smc37c78"), 0, data);
}

// The acknowledge is active low, so state 0 selects the channel. Its release is ignored and the
// last channel stays selected until another is acknowledged.
void bebox_dack0_w(running_device *, int state) { if (!state) bebox.dma_channel = 0; }
void bebox_dack1_w(running_device *, int state) { if (!state) bebox.dma_channel = 1; }
void bebox_dack2_w(running_device *, int state) { if (!state) bebox.dma_channel = 2; }
void bebox_dack3_w(running_device *, int state) { if (!state) bebox.dma_channel = 3; }

/* ----- IDE and floppy ----- */

uint64_t bebox_800001F0_r(address_space *space, offs_t, uint64_t mem_mask)
{
	running_device *ide = machine_find_device(space->machine, "ide");
	// The lane number alone picks one of the ports 0x1F0 to 0x1F7. Each lane is a separate
	// one-byte access, so a wide read touches several ports.
	return lanes_read(0, mem_mask, [ide](offs_t r) { return uint8_t(ide_controller_read(ide, 0x1f0 + r, 1)); });
}

void bebox_800001F0_w(address_space *space, offs_t, uint64_t data, uint64_t mem_mask)
{
	running_device *ide = machine_find_device(space->machine, "ide");
	lanes_write(0, data, mem_mask, [ide](offs_t r, uint8_t v) { ide_controller_write(ide, 0x1f0 + r, 1, v); });
}

uint64_t bebox_800003F0_r(address_space *space, offs_t, uint64_t mem_mask)
{
	running_device *ide = machine_find_device(space->machine, "ide");
	return lanes_read(0, mem_mask, [space, ide](offs_t r) {
		// One bus unit is shared by two devices: ports 0x3F0 to 0x3F5 go to the floppy controller,
		// 0x3F6 and 0x3F7 to the IDE controller.
		return r < 6 ? pc_fdc_r(space, r) : uint8_t(ide_controller_read(ide, 0x3f0 + r, 1));
	});
}

void bebox_800003F0_w(address_space *space, offs_t, uint64_t data, uint64_t mem_mask)
{
	running_device *ide = machine_find_device(space->machine, "ide");
	lanes_write(0, data, mem_mask, [space, ide](offs_t r, uint8_t v) {
		if (r < 6)
			pc_fdc_w(space, r, v);
		else
			ide_controller_write(ide, 0x3f0 + r, 1, v);
	});
}

/* ----- flash, frame buffer, graphics card, PCI ----- */

// Bus address A is flash offset (A - 0xFFF04000) XOR 7.
uint64_t bebox_flash_r(address_space *, offs_t offset, uint64_t mem_mask)
{
	// XOR 7 reverses the bytes within each 8-byte unit: register 0 is flash byte 7, and register 9
	// is byte 14. Reads and writes must use the same mapping, or commands and data would land on
	// the wrong bytes.
	return lanes_read(offset, mem_mask, [](offs_t r) { return uint8_t(intelflash_read(0, r ^ 7)); });
}

void bebox_flash_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	lanes_write(offset, data, mem_mask, [](offs_t r, uint8_t v) { intelflash_write(0, r ^ 7, v); });
}

// Bus address 0xC1000000 + n is video-memory byte n.
uint64_t bebox_video_r(address_space *space, offs_t offset, uint64_t)
{
	// All eight bytes are returned whatever the mask, which does no harm because reading plain
	// memory has no side effects. Byte 0 ends up in the top lane, matching bebox_video_w().
	const uint8_t *vram = pc_vga_memory(space->machine) + offset * 8;
	uint64_t result = 0;
	for (int lane = 0; lane < 8; lane++)
		result = (result << 8) | vram[lane];
	return result;
}

void bebox_video_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	uint8_t *vram = pc_vga_memory(space->machine) + offset * 8;
	for (int lane = 0; lane < 8; lane++)
		if (mem_mask & (0xffull << (56 - 8 * lane)))
			vram[lane] = uint8_t(data >> (56 - 8 * lane));
}

void cirrus_64be_42E8_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	running_machine *machine = space->machine;
	// The register number is not looked at: bit 7 in any selected lane resets the card, and other
	// values do nothing.
	lanes_write(offset, data, mem_mask, [machine](offs_t, uint8_t v) {
		if (v & 0x80)
			pc_vga_reset(machine);
	});
}

// CPU 2 in its start-up loop reads a fixed value instead of the bus.
uint64_t bb_slave_64be_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	const uint32_t pc = pc_of(space->device);
	// The test is on the exact program counter, so the value is tied to two instructions of one
	// boot ROM. Offset and mask play no part here; other reads go on to the PCI bus.
	if (pc == 0xfff02e94 || pc == 0xfff02e84)
		return 0x00000000108000ffull;
	return pci_64be_r(machine_find_device(space->machine, "pcibus"), offset, mem_mask);
}

void bb_slave_64be_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	pci_64be_w(machine_find_device(space->machine, "pcibus"), offset, data, mem_mask);
}

/* ----- UART 3 ----- */

void bebox_uart_transmit(running_device *, int data) { logerror("bebox_uart_transmit(): data=0x%02X\n", data); }
void bebox_uart_handshake(running_device *, int data) { logerror("bebox_uart_handshake(): data=0x%02X\n", data); }

/* ----- start and reset ----- */

void bebox_driver_init(running_machine *machine)
{
	// one machine a run: each starts from the power-on state
	bebox = bebox_glue();
	mpc105_init(machine, 0);
	memory_set_bankptr(machine, "bank2", memory_region_base(machine, "user2"));
	intelflash_init(machine, 0, 2, memory_region_base(machine, "user1"));

	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	const offs_t ram_size = druxram_get_size(ram);
	for (int n = 0; n < 2; n++)
	{
		address_space *space = device_get_space(cpu_of(machine, n), ADDRESS_SPACE_PROGRAM);
		// Both CPUs map the same bank, so they share one RAM. The 0x02000000 argument is a mirror
		// bit: 0x02001000 reaches the same byte as 0x00001000.
		memory_install_bank(space, 0, ram_size - 1, 0, 0x02000000, "bank3", "bank3");
	}
	memory_set_bankptr(machine, "bank3", druxram_get_ptr(ram));

	mc146818_init(machine, 0);
	pc_vga_init(machine, &bebox_vga_interface, &bebox_svga_interface);
	kbdc8042_init(machine, &bebox_8042_interface);
	pc_keyboard_init(machine, 0);
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100), nullptr, 0, bebox_keyboard_poll, __FILE__,
	                  __LINE__, "bebox_keyboard_poll");

	// The end address is inclusive, hence the -1: 0x200000 bytes end at 0xC11FFFFF. The size is
	// asked of the card, so pc_vga_init() has to come first.
	const offs_t vram_end = offs_t(0xc1000000 + pc_vga_memory_size(machine) - 1);
	for (int n = 0; n < 2; n++)
		memory_install_handler64(device_get_space(cpu_of(machine, n), ADDRESS_SPACE_PROGRAM), 0xc1000000, vram_end, 0, 0,
		                         bebox_video_r, "bebox_video_r", bebox_video_w, "bebox_video_w", 0);

	address_space *slave = device_get_space(cpu_of(machine, 1), ADDRESS_SPACE_PROGRAM);
	// The 16 bytes match the two 64-bit words of bebox_slave_trap. Only CPU 2 gets this bank, and
	// with no write bank the constant table is not written through it, despite the cast below.
	memory_install_bank(slave, 0x9421fff0, 0x9421ffff, 0, 0, "bank1", nullptr);
	memory_set_bankptr(machine, "bank1", const_cast<uint64_t *>(bebox_slave_trap));
}

void bebox_machine_start(running_machine *machine)
{
	pc_fdc_init(machine, &bebox_fdc_interface);
	lsi53c810_init(machine, &bebox_scsi_interface);
	// The exit callback pairs lsi53c810_exit() with the init above when the machine shuts down.
	add_exit_callback(machine, bebox_machine_stop);
}

void bebox_machine_reset(running_machine *machine)
{
	bebox.pic8259_master = bebox.pic8259_slave = bebox.dma8237_1 = bebox.dma8237_2 = nullptr;
	// The lookup waits for a zero-delay timer instead of running inside the reset. Until it fires,
	// the null pointers make the interrupt and DMA callbacks skip the controllers.
	timer_call_once(machine, attotime_zero, nullptr, 0, bebox_get_devices, __FILE__, __LINE__, "bebox_get_devices");
	cpu_queue_input_line(cpu_of(machine, 0), RESET_LINE, CLEAR_LINE);
	// CPU 2 stays in reset until CPU 1 releases it through bebox_processor_resets_w().
	cpu_queue_input_line(cpu_of(machine, 1), RESET_LINE, ASSERT_LINE);
}

void bebox_nvram_handler(running_machine *, _voxa_file *file, int read_or_write)
{
	// The size is checked only on loading, when read_or_write is 0. A mismatch is just logged; the
	// file is still handed to the flash.
	if (file != nullptr && !read_or_write && voxa_file_size(file) != 0x200000)
		logerror("bebox: the flash NVRAM file is %llu bytes, not %u\n", (unsigned long long)voxa_file_size(file),
		         0x200000u);
	intelflash_nvram(0, file, read_or_write);
}
