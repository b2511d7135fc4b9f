// ip22.cpp - the IP22 board's own hardware: main RAM writes through the
// memory configuration, the HPC3 with its SCSI DMA, PBUS DMA, PBUS4 and
// PBUS6 registers, HAL2, the RTC with its NVRAM, and the start-up.
#include "drux/drivers/ip22.h"

#include "drux/machine/pckeybrd.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/scsibus.h"
#include "drux/machine/sgi.h"
#include "drux/machine/wd33c93.h"
#include "drux/drivers/pc.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/machine/kbdc8042.h"
#include "emu/machine/pit8253.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>

// `get_state` casts the machine's `driver_data` back to this type without a check, so the handlers
// below work only on a machine whose state was made here.
void *ip22_state::alloc(running_machine *machine)
{
	return driver_state_alloc<ip22_state>(machine, __FILE__, __LINE__);
}

namespace {

// Messages above this level are not written.
constexpr int ip22_verbose_level = 0;

// Physical address of the first RAM byte. The PBUS descriptor check and the start-up mapping both
// count from it.
constexpr uint32_t RAM_BASE = 0x08000000;

ip22_state *get_state(running_machine *machine) { return static_cast<ip22_state *>(machine->driver_data); }
ip22_state *get_state(address_space *space) { return get_state(space->machine); }

// The memory controller's levelled log, with this module's threshold.
template <typename... Args>
void verboselog(running_machine *machine, int level, const char *format, Args... args)
{
	// With the threshold at 0, calls at level 2 or 3 print nothing. Those that pass are handed on
	// at level 0.
	if (level <= ip22_verbose_level)
		sgi_verboselog(machine, 0, format, args...);
}

uint32_t pc_of(ip22_state *state)
{
	return uint32_t(device_get_info_int(state->maincpu, CPUINFO_REGISTER + REG_GENPC));
}

} // anonymous namespace

/* ----- main RAM ----- */

namespace {

// The running machine's main RAM, for the write handler.
uint32_t *ip22_ram;

} // anonymous namespace

// The word is inverted when Memory Configuration Register 1 has bit 12 or
// 28 set, and again when Register 0 has bit 14 or 30 set.
void ip22_write_ram(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// Either bit of the pair is enough to invert. When both registers ask for it the two
	// inversions cancel, and the word is stored as written.
	if (sgi_mc.nMemCfg1 & 0x10001000)
		data = ~data;
	if (sgi_mc.nMemCfg0 & 0x40004000)
		data = ~data;
	// The AND wraps an offset past the end of RAM back to its start, which works as a modulo only
	// while the RAM size in words is a power of two.
	uint32_t &word = ip22_ram[offset & (IP22_RAM_BYTES / 4 - 1)];
	// After any inversion, only the bits in `mem_mask` are replaced.
	word = (word & ~mem_mask) | (data & mem_mask);
}

/* ----- HPC3 HD/ENET and the SCSI DMA ----- */

uint32_t hpc3_hd_enet_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	ip22_state *state = get_state(space);
	const uint32_t address = 0x1fb90000 + offset * 4;
	// `offset` counts 32-bit words, so it is multiplied by 4 to match the byte offsets in the case
	// labels.
	switch (offset * 4)
	{
		case 0x0004:
			verboselog(space->machine, 0, "HPC3 SCSI0DESC Read: %08x (%08x): %08x\n", address, mem_mask, state->scsi0_desc);
			return state->scsi0_desc;
		case 0x1004:
			verboselog(space->machine, 0, "HPC3 SCSI0DMACTRL Read: %08x (%08x): %08x\n", address, mem_mask,
			           state->scsi0_dma_ctrl);
			return state->scsi0_dma_ctrl;
		case 0x4000:
			verboselog(space->machine, 2, "HPC3 ENETR CBP Read: %08x (%08x): %08x\n", address, mem_mask, state->enetr_cbp);
			return state->enetr_cbp;
		case 0x4004:
			verboselog(space->machine, 2, "HPC3 ENETR NBDP Read: %08x (%08x): %08x\n", address, mem_mask, state->enetr_nbdp);
			return state->enetr_nbdp;
		default:
			verboselog(space->machine, 0, "Unknown HPC3 ENET/HDx Read: %08x (%08x)\n", address, mem_mask);
			return 0;
	}
}

void hpc3_hd_enet_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	ip22_state *state = get_state(space);
	const uint32_t address = 0x1fb90000 + offset * 4;
	uint32_t *reg;
	const char *name;
	// The switch only picks the register and its name, so the log line and the store below serve
	// all four. An unknown offset has to return here, before `reg` is used unset.
	switch (offset * 4)
	{
		case 0x0004: reg = &state->scsi0_desc; name = "SCSI0DESC"; break;
		case 0x1004: reg = &state->scsi0_dma_ctrl; name = "SCSI0DMACTRL"; break;
		case 0x4000: reg = &state->enetr_cbp; name = "ENETR CBP"; break;
		case 0x4004: reg = &state->enetr_nbdp; name = "ENETR NBDP"; break;
		default:
			verboselog(space->machine, 0, "Unknown HPC3 ENET/HDx write: %08x (%08x): %08x\n", address, mem_mask, data);
			return;
	}
	verboselog(space->machine, 2, "HPC3 %s Write: %08x (%08x): %08x\n", name, address, mem_mask, data);
	*reg = data;
}

namespace {

// Chains longer than this are taken as a loop in the descriptors.
constexpr int DESCRIPTOR_CHAIN_LIMIT = 4096;

// The descriptors from d on: buffer, byte count (bit 31 the last), next.
void print_descriptor_chain(address_space *space, uint32_t d)
{
	for (int node = 0;; node++)
	{
		// A chain that links back to itself would otherwise print forever.
		if (node == DESCRIPTOR_CHAIN_LIMIT)
		{
			logerror("IP22: SCSI descriptor chain longer than %d nodes, not followed further\n", DESCRIPTOR_CHAIN_LIMIT);
			return;
		}
		const uint32_t buffer = memory_read_dword_32be(space, d);
		const uint32_t count = memory_read_dword_32be(space, d + 4);
		const uint32_t next = memory_read_dword_32be(space, d + 8);
		// The low 14 bits of the count are the length: a count of 0x80000200 prints len = 200, and
		// its bit 31 ends the chain below.
		std::printf("node: %08x %08x %08x (len = %x)\n", unsigned(buffer), unsigned(count), unsigned(next),
		            unsigned(count & 0x3fff));
		if (next == 0 || (count & 0x80000000) != 0)
			return;
		d = next;
	}
}

// The inverse of `bytes_of`. Bytes 12 34 56 78 give 0x12345678 in big-endian order and 0x78563412
// in little-endian order.
uint32_t word_of(const uint8_t *b, bool little)
{
	return little ? uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]
	              : uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

void bytes_of(uint32_t w, uint8_t *b, bool little)
{
	// Pass i takes bits 8i to 8i+7, so the lowest byte goes to b[0] in little-endian order and to
	// b[3] in big-endian order.
	for (int i = 0; i < 4; i++)
		b[little ? i : 3 - i] = uint8_t(w >> (8 * i));
}

// Main RAM at the descriptor's buffer address to the controller, n bytes
// in blocks of the transfer buffer.
void dma_to_device(ip22_state *state, address_space *space, int n, bool little)
{
	const int words = n / 4;
	// The buffer address is read through `scsi0_desc`, so it has to be fetched before the next
	// line moves that pointer.
	uint32_t a = memory_read_dword_32be(space, state->scsi0_desc);
	state->scsi0_desc += uint32_t(words) * 4;
	std::printf("DMA to device: %d words @ %x\n", words, unsigned(a));
	print_descriptor_chain(space, state->scsi0_desc);
	for (int left = n; left > 0;)
	{
		const int bytes = left < int(sizeof(state->dma_buffer)) ? left : int(sizeof(state->dma_buffer));
		// RAM is read in whole words. For a last block of 6 bytes two words are converted, though
		// only 6 bytes go to the controller.
		for (int i = 0; i < bytes; i += 4)
			bytes_of(memory_read_dword_32be(space, a + uint32_t(i)), state->dma_buffer + i, little);
		if (words > 128)
			state->scsi0_desc += uint32_t(bytes);
		wd33c93_write_data(bytes, state->dma_buffer);
		a += uint32_t(bytes);
		left -= bytes;
	}
}

// n / 4 words from the controller to main RAM at the descriptor's buffer
// address, in blocks of the transfer buffer; a last part word stays behind.
void dma_from_device(ip22_state *state, address_space *space, int n, bool little)
{
	uint32_t a = memory_read_dword_32be(space, state->scsi0_desc);
	print_descriptor_chain(space, state->scsi0_desc);
	// Rounding down to whole words keeps the loop from storing a half-filled word: a count of 10
	// moves 8 bytes.
	for (int left = (n / 4) * 4; left > 0;)
	{
		const int bytes = left < int(sizeof(state->dma_buffer)) ? left : int(sizeof(state->dma_buffer));
		// The controller fills the buffer first; the loop below then joins each four bytes into a
		// word for memory.
		wd33c93_read_data(bytes, state->dma_buffer);
		for (int i = 0; i < bytes; i += 4)
			memory_write_dword_32be(space, a + uint32_t(i), word_of(state->dma_buffer + i, little));
		a += uint32_t(bytes);
		left -= bytes;
	}
}

void update_irq_lines(ip22_state *state)
{
	cpu_queue_input_line(state->maincpu, 0, (state->int_regs[0] & state->int_regs[1]) ? ASSERT_LINE : CLEAR_LINE);
	cpu_queue_input_line(state->maincpu, 1, (state->int_regs[2] & state->int_regs[3]) ? ASSERT_LINE : CLEAR_LINE);
}

} // anonymous namespace

// The WD33C93 calls this through `ip22_scsi_intf`. When the interrupt is raised, any waiting DMA
// is carried out here in one go, before the request bit is set, so the guest finds the data
// already moved when it takes the interrupt.
void scsi_irq(running_machine *machine, int state_in)
{
	ip22_state *state = get_state(machine);
	if (!state_in)
	{
		state->int_regs[0] &= ~2u;
		return;
	}
	const int n = wd33c93_get_dma_count();
	if (n != 0)
	{
		std::printf("wd33c93_get_dma_count() is %d\n", n);
		if ((state->scsi0_dma_ctrl & 0x11) == 0x11)
			logerror("IP22: Unhandled SCSI DMA IRQ\n");
		address_space *space = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
		// Bit 1 of the control register selects the byte order and bit 2 the direction, where set
		// means from RAM to the controller.
		const bool little = (state->scsi0_dma_ctrl & 0x02) != 0;
		// without the DMA enable bit the data stays for polled transfers
		if ((state->scsi0_dma_ctrl & 0x10) != 0)
		{
			if (state->scsi0_dma_ctrl & 0x04)
				dma_to_device(state, space, n, little);
			else
				dma_from_device(state, space, n, little);
			wd33c93_clear_dma();
		}
	}
	// The enable bit is dropped at each raised interrupt, even if nothing was moved, so the guest
	// has to set it again for its next transfer.
	state->scsi0_dma_ctrl &= ~0x10u;
	state->int_regs[0] |= 2;
	// With the mask bit clear the request just stays in register 0. A later write to the mask
	// raises the line through `update_irq_lines`.
	if (state->int_regs[1] & 2)
		cpu_queue_input_line(state->maincpu, 0, ASSERT_LINE);
}

/* ----- HPC3 HD0: the WD33C93 ----- */

uint32_t hpc3_hd0_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset * 4)
	{
		case 0x0000: case 0x4000:
		case 0x0004: case 0x4004:
			// The chip sits on the lowest byte lane, and an access that does not cover it returns
			// 0 without touching the chip. Both address pairs reach the same two ports: byte
			// offset 0x4004 is word 0x1001, whose low bit selects port 1.
			return (mem_mask & 0xff) == 0xff ? wd33c93_r(space, (offset & 1)) : 0;
		default:
			verboselog(space->machine, 0, "Unknown HPC3 HD0 Read: %08x (%08x) [%x] PC=%x\n", 0x1fbc0000 + offset * 4,
			           mem_mask, unsigned(offset), pc_of(get_state(space)));
			return 0;
	}
}

void hpc3_hd0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	switch (offset * 4)
	{
		case 0x0000: case 0x4000:
		case 0x0004: case 0x4004:
			// As for reads, a write that misses the low byte lane never reaches the chip.
			if ((mem_mask & 0xff) == 0xff)
				wd33c93_w(space, (offset & 1), uint8_t(data));
			return;
		default:
			verboselog(space->machine, 0, "Unknown HPC3 HD0 Write: %08x (%08x): %08x\n", 0x1fbc0000 + offset * 4, mem_mask,
			           data);
			return;
	}
}

uint32_t hpc3_unkpbus0_r(address_space *, offs_t, uint32_t) { return 0; }
void hpc3_unkpbus0_w(address_space *, offs_t, uint32_t, uint32_t) {}

/* ----- HPC3 PBUS DMA ----- */

namespace {

TIMER_CALLBACK(ip22_pbus_dma_end)
{
	// the audio DMA moves no data
}

} // anonymous namespace

uint32_t hpc3_pbusdma_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	verboselog(space->machine, 0, "PBUS DMA Channel %d Read: 0x%08x (%08x)\n", int((offset * 4) >> 13),
	           0x1fb80000 + offset * 4, mem_mask);
	return 0;
}

void hpc3_pbusdma_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	ip22_state *state = get_state(space);
	running_machine *machine = space->machine;
	// Each channel owns a window of 0x2000 bytes. Byte offset 0x3000 is therefore channel 1,
	// register 0x1000.
	const int channel = int((offset * 4) >> 13);
	switch ((offset * 4) & 0x1fff)
	{
		case 0x0000:
			verboselog(machine, 0, "PBUS DMA Channel %d Buffer Pointer Write: 0x%08x\n", channel, data);
			return;
		case 0x0004:
			verboselog(machine, 0, "PBUS DMA Channel %d Descriptor Pointer Write: 0x%08x\n", channel, data);
			// Only channel 1 has descriptor state; for the others the pointer is just logged.
			if (channel != 1)
				return;
			// The pointer is kept even if the range check below fails; the three fields taken from
			// the descriptor then hold their earlier values. The last address accepted is 12 bytes
			// before the end of RAM, where three words still fit.
			state->pbus_dma_desc_ptr = data;
			// the three words of the descriptor, when they lie in main RAM
			if (data < RAM_BASE || data > RAM_BASE + IP22_RAM_BYTES - 12)
			{
				verboselog(machine, 0, "PBUS DMA Channel 1 descriptor at 0x%08x is outside main RAM, not fetched\n", data);
				return;
			}
			{
				// The shift turns a byte distance into a word index, so 0x08000010 reads from word
				// 4. The descriptor comes straight from the RAM array, not through the address
				// space.
				const uint32_t *d = state->mainram + ((data - RAM_BASE) >> 2);
				state->pbus_dma_cur_ptr = d[0];
				state->pbus_dma_words_left = d[1];
				state->pbus_dma_next_ptr = d[2];
			}
			verboselog(machine, 0, "    Current Pointer: 0x%08x, Words Left: 0x%08x, Next Pointer: 0x%08x\n",
			           state->pbus_dma_cur_ptr, state->pbus_dma_words_left, state->pbus_dma_next_ptr);
			return;
		case 0x1000:
			verboselog(machine, 0, "PBUS DMA Channel %d Control Register Write: 0x%08x\n", channel, data);
			verboselog(machine, 0, (data & 0x02) ? "    Little Endian\n" : "    Big Endian\n");
			verboselog(machine, 0, (data & 0x04) ? "    RX DMA\n" : "    TX DMA\n");
			if (data & 0x08)
				verboselog(machine, 0, "    Flush for RX\n");
			if (data & 0x10)
				verboselog(machine, 0, "    Start DMA\n");
			if (data & 0x20)
				verboselog(machine, 0, "    Load Enable\n");
			verboselog(machine, 0, "    High Water Mark: %d bytes\n", int((data >> 8) & 0xff));
			verboselog(machine, 0, "    FIFO Begin: Row %d\n", int((data >> 16) & 0x3f));
			verboselog(machine, 0, "    FIFO End: Row %d\n", int((data >> 24) & 0x3f));
			// Either the start bit or the load-enable bit marks the DMA active and arms the timer
			// for one period of 44,100 Hz, about 22.7 microseconds. Channels share this one flag
			// and timer.
			if (data & 0x30)
			{
				state->pbus_dma_active = 1;
				timer_arm_once(state->pbus_dma_timer, attotime_in_hz(44100), 0);
			}
			return;
		default:
			verboselog(machine, 0, "Unknown PBUS DMA Channel %d Write: 0x%08x: 0x%08x (%08x)\n", channel,
			           0x1fb80000 + offset * 4, data, mem_mask);
			return;
	}
}

/* ----- HAL2 ----- */

uint32_t hal2_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset * 4)
	{
		case 0x10:
			verboselog(space->machine, 0, "HAL2 Status read: 0x0004\n");
			return 0x0004;
		case 0x20:
			verboselog(space->machine, 0, "HAL2 Revision read: 0x4011\n");
			return 0x4011;
		default:
			verboselog(space->machine, 0, "Unknown HAL2 read: 0x%08x (%08x)\n", 0x1fbd8000 + offset * 4, mem_mask);
			return 0;
	}
}

void hal2_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	ip22_state *state = get_state(space);
	running_machine *machine = space->machine;
	switch (offset * 4)
	{
		case 0x10:
			verboselog(machine, 0, "HAL2 Status Write: 0x%08x (%08x)\n", data, mem_mask);
			if (data & 0x08)
				verboselog(machine, 0, "    HAL2 Global Reset\n");
			if (data & 0x10)
				verboselog(machine, 0, "    HAL2 Codec Reset\n");
			return;
		case 0x30:
		{
			// The address is only stored and explained in the log; writing it moves no data to or
			// from the data registers.
			state->hal2_iar = data;
			// Entries without a name, including those past the last initialiser, are null and take
			// the "Unknown group" branch. A write of 0x9104 is logged as Global DMA Control,
			// register 1, write, parameter 1.
			static const char *const groups[16] = { nullptr, "DMA Port", "Bresenham", "Unix Timer", nullptr, nullptr,
				                                    nullptr, nullptr, nullptr, "Global DMA Control" };
			const char *group = groups[(data >> 12) & 0xf];
			verboselog(machine, 0, "HAL2 Indirect Address Register Write: 0x%08x (%08x)\n", data, mem_mask);
			if (group != nullptr)
				verboselog(machine, 0, "    %s\n", group);
			else
				verboselog(machine, 0, "    Unknown group %d\n", int((data >> 12) & 0xf));
			verboselog(machine, 0, "    Register %d, %s, Parameter %d\n", int((data >> 8) & 0xf),
			           (data & 0x80) ? "Read" : "Write", int((data >> 2) & 3));
			return;
		}
		case 0x40: case 0x50: case 0x60: case 0x70:
		{
			// The data registers are 0x10 bytes apart, so offset 0x60 gives index 2.
			const int n = int((offset * 4 - 0x40) >> 4);
			verboselog(machine, 0, "HAL2 Indirect Data Register %d Write: 0x%08x (%08x)\n", n, data, mem_mask);
			state->hal2_idr[n] = data;
			return;
		}
		default:
			verboselog(machine, 0, "Unknown HAL2 write: 0x%08x: 0x%08x (%08x)\n", 0x1fbd8000 + offset * 4, data, mem_mask);
			return;
	}
}

/* ----- HPC3 PBUS4 ----- */

namespace {

// One lookup serves both the read and the write handler, so the two accept the same offsets. It
// returns a pointer into the state, or null for an unknown offset, in which case `*name` is left
// untouched.
uint32_t *pbus4_reg(ip22_state *state, offs_t offset, const char **name)
{
	switch (offset * 4)
	{
		case 0x04: *name = "HPC3 PBUS4 Unknown 0"; return &state->pbus4_unknown0;
		case 0x0c: *name = "Interrupt Controller(?)"; return &state->pbus4_int_ctrl;
		case 0x14: *name = "HPC3 PBUS4 Unknown 1"; return &state->pbus4_unknown1;
		default: return nullptr;
	}
}

} // anonymous namespace

uint32_t hpc3_pbus4_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const char *name = nullptr;
	const uint32_t *reg = pbus4_reg(get_state(space), offset, &name);
	if (reg == nullptr)
	{
		verboselog(space->machine, 0, "Unknown HPC3 PBUS4 Read: %08x (%08x)\n", 0x1fbd9000 + offset * 4, mem_mask);
		return 0;
	}
	verboselog(space->machine, 2, "%s Read: %08x (%08x)\n", name, *reg, mem_mask);
	return *reg;
}

void hpc3_pbus4_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const char *name = nullptr;
	uint32_t *reg = pbus4_reg(get_state(space), offset, &name);
	if (reg == nullptr)
	{
		verboselog(space->machine, 0, "Unknown HPC3 PBUS4 Write: %08x (%08x): %08x\n", 0x1fbd9000 + offset * 4, mem_mask,
		           data);
		return;
	}
	verboselog(space->machine, 2, "%s Write: %08x (%08x)\n", name, data, mem_mask);
	*reg = data;
}

/* ----- HPC3 PBUS6 ----- */

namespace {

// The boot PROM's serial-port probes that expect the transmitter ready.
bool serial1_ready_pc(uint32_t pc)
{
	// These are cached kseg0 addresses: 0x9FC1D9E0 is physical 0x1FC1D9E0, inside the PROM mapped
	// at start-up. The list fits one PROM image, and another build would need its own addresses.
	return pc == 0x9fc1d9e0 || pc == 0x9fc1d9e4 || pc == 0x9fc1f8dc || pc == 0x9fc1f8e0 || pc == 0x9fc204c4 ||
	       pc == 0x9fc204c8;
}

} // anonymous namespace

uint32_t hpc3_pbus6_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	ip22_state *state = get_state(space);
	running_machine *machine = space->machine;
	const uint32_t reg = offset * 4;
	switch (reg)
	{
		case 0x04:
		{
			// The XOR flips bits 0, 2 and 3. The write handler applies the same mask, so the guest
			// sees one consistent polarity in both directions.
			const uint8_t value = uint8_t(pc_lpt_r(state->lpt, 2) ^ 0x0d);
			verboselog(machine, 2, "Parallel Control Read: %02x\n", value);
			return value;
		}
		case 0x08:
		{
			// In eight bits, subtracting 0x80 just flips bit 7: 0x80 reads as 0x00 and 0x00 as
			// 0x80.
			const uint8_t value = uint8_t(pc_lpt_r(state->lpt, 1) - 0x80);
			verboselog(machine, 2, "Parallel Status Read: %02x\n", value);
			return value;
		}
		case 0x30:
		{
			// The two answers differ only in bit 0, which is set just while the CPU is at one of
			// the listed probes.
			const uint32_t value = serial1_ready_pc(pc_of(state)) ? 5 : 4;
			verboselog(machine, 2, "HPC PBUS6 Serial 1 Command Transfer Read: 0x%08x (%08x)\n", value, mem_mask);
			return value;
		}
		case 0x38:
			verboselog(machine, 2, "HPC PBUS6 Serial 2 Command Transfer Read: 0x%08x (%08x)\n", 4u, mem_mask);
			return 4;
		case 0x40: case 0x44:
			// The controller is given offsets 0 and 4, matching the PC's ports 60h and 64h.
			return kbdc8042_8_r(space, reg - 0x40);
		case 0x58:
			return 0x20;
		case 0xb0: case 0xb4: case 0xb8: case 0xbc:
		{
			// The four words map to PIT ports 0 to 3: 0xB8 is counter 2, and 0xBC is the control
			// port.
			const uint8_t value = pit8253_r(state->pit, (reg - 0xb0) / 4);
			verboselog(machine, 2, "HPC PBUS6 IOC4 Timer Counter %d Register Read: 0x%02x (%08x)\n", int((reg - 0xb0) / 4),
			           value, mem_mask);
			return value;
		}
		default:
			// Offsets 0x80 to 0xAC read interrupt registers 0 to 11. Writes stop at 0xA4, so the
			// guest can read registers 10 and 11 but not change them.
			if (reg >= 0x80 && reg <= 0xac)
				return state->int_regs[(reg - 0x80) / 4];
			verboselog(machine, 0, "Unknown HPC PBUS6 Read: 0x%08x (%08x)\n", 0x1fbd9800 + reg, mem_mask);
			return 0;
	}
}

void hpc3_pbus6_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	ip22_state *state = get_state(space);
	running_machine *machine = space->machine;
	const uint32_t reg = offset * 4;
	switch (reg)
	{
		case 0x04:
			verboselog(machine, 2, "Parallel Control Write: %08x\n", data);
			// Undoes the inversion made by the read case, so the port receives its own polarity.
			pc_lpt_w(state->lpt, 2, uint8_t((data & 0xff) ^ 0x0d));
			return;
		case 0x30:
			verboselog(machine, 2, "HPC PBUS6 Serial 1 Command Transfer Write: 0x%08x: 0x%08x (%08x)\n", 0x1fbd9800 + reg,
			           data, mem_mask);
			return;
		case 0x34:
			verboselog(machine, 2, "HPC PBUS6 Serial 1 Data Transfer Write: 0x%08x: 0x%08x (%08x)\n", 0x1fbd9800 + reg,
			           data, mem_mask);
			return;
		case 0x40: case 0x44:
			kbdc8042_8_w(space, reg - 0x40, uint8_t(data));
			return;
		case 0xb0: case 0xb4: case 0xb8: case 0xbc:
			verboselog(machine, 2, "HPC PBUS6 IOC4 Timer Counter %d Register Write: 0x%02x (%08x)\n", int((reg - 0xb0) / 4),
			           unsigned(data & 0xff), mem_mask);
			pit8253_w(state->pit, (reg - 0xb0) / 4, uint8_t(data));
			return;
		default:
			if (reg >= 0x80 && reg <= 0xa4)
			{
				state->int_regs[(reg - 0x80) / 4] = data;
				update_irq_lines(state);
				return;
			}
			verboselog(machine, 0, "Unknown HPC PBUS6 Write: 0x%08x: 0x%08x (%08x)\n", 0x1fbd9800 + reg, data, mem_mask);
			return;
	}
}

/* ----- RTC ----- */

namespace {

// Extended RAM byte through 53h: its address, or -1 (logged) past the RAM.
int ext_ram_index(running_machine *machine, const ip22_rtc_state &rtc, const char *what)
{
	// The extended registers are stored from index 0 although they are numbered from 40h, hence
	// the subtraction. MSB 0x01 and LSB 0x20 address byte 0x0120, and the address does not advance
	// after an access.
	const int address = rtc.ext[RTC_EXT_RAM_MSB - 0x40] << 8 | rtc.ext[RTC_EXT_RAM_LSB - 0x40];
	if (address < int(sizeof(rtc.ext_ram)))
		return address;
	verboselog(machine, 0, "RTC extended RAM address %04x out of range, %s\n", address, what);
	return -1;
}

// Expects a register number from 40h to 7Fh, the range `rtc_r` passes on while the extended bank
// is selected.
uint8_t rtc_ext_r(running_machine *machine, ip22_rtc_state &rtc, int reg)
{
	switch (reg)
	{
		case RTC_EXT_MODEL: case RTC_EXT_CRC: case RTC_EXT_CENTURY: case RTC_EXT_DATE_ALARM:
		case RTC_EXT_CONTROL0: case RTC_EXT_CONTROL1: case RTC_EXT_SMI2: case RTC_EXT_SMI3:
		case RTC_EXT_RAM_LSB: case RTC_EXT_RAM_MSB: case RTC_EXT_WRITE_COUNT:
			return rtc.ext[reg - 0x40];
		case RTC_EXT_RAM_DATA:
		{
			const int address = ext_ram_index(machine, rtc, "read 0");
			// A rejected address reads as 0, as the text passed to `ext_ram_index` says in the
			// log.
			return address >= 0 ? rtc.ext_ram[address] : 0;
		}
		default:
			if (reg >= RTC_EXT_SERIAL0 && reg <= RTC_EXT_SERIAL5)
				return rtc.ext[reg - 0x40];
			verboselog(machine, 0, "Unknown RTC Ext. Reg. Read: %02x\n", unsigned(reg));
			return 0;
	}
}

// The serial number and the write counter can be read but not set from here. The counter moves
// only through `rtc_w`.
void rtc_ext_w(running_machine *machine, ip22_rtc_state &rtc, int reg, uint8_t data)
{
	switch (reg)
	{
		case RTC_EXT_MODEL: case RTC_EXT_CRC: case RTC_EXT_CENTURY: case RTC_EXT_DATE_ALARM:
		case RTC_EXT_CONTROL0: case RTC_EXT_CONTROL1: case RTC_EXT_SMI2: case RTC_EXT_SMI3:
		case RTC_EXT_RAM_LSB: case RTC_EXT_RAM_MSB:
			rtc.ext[reg - 0x40] = data;
			return;
		case RTC_EXT_RAM_DATA:
		{
			const int address = ext_ram_index(machine, rtc, "write dropped");
			if (address >= 0)
				rtc.ext_ram[address] = data;
			return;
		}
		default:
			if (reg >= RTC_EXT_SERIAL0 && reg <= RTC_EXT_SERIAL5)
				verboselog(machine, 0, "Invalid write to RTC serial number byte %d: %02x\n", reg - RTC_EXT_SERIAL0,
				           unsigned(data));
			else
				verboselog(machine, 0, "Unknown RTC Ext. Reg. Write: %02x: %02x\n", unsigned(reg), unsigned(data));
			return;
	}
}

} // anonymous namespace

uint32_t rtc_r(address_space *space, offs_t offset, uint32_t)
{
	ip22_rtc_state &rtc = get_state(space)->rtc;
	if (offset < 64)
		return rtc.clock[offset];
	// Bit 4 of Register A selects what offsets 64 to 127 reach: the extended registers when set,
	// the user RAM when clear. The guest has to switch the bank before using either.
	if (offset < 128)
		return (rtc.clock[RTC_REGISTER_A] & 0x10) ? rtc_ext_r(space->machine, rtc, int(offset)) : rtc.user_ram[offset - 64];
	// The modulo keeps the index within 0 to 191 for any larger offset.
	return rtc.user_ram[(offset - 128) % 192];
}

void rtc_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	ip22_rtc_state &rtc = get_state(space)->rtc;
	const uint8_t byte = uint8_t(data);
	// Counted before the write is decoded, so writes that are dropped further down count too. The
	// byte wraps from 255 to 0.
	rtc.ext[RTC_EXT_WRITE_COUNT - 0x40]++;
	verboselog(space->machine, 3, "RTC Register %d Write: %02x \n", int(offset), unsigned(byte));
	if (offset < 64)
	{
		// Bit 7 of Register A is the clock's update-in-progress flag. Storing it as 0 means a
		// guest waiting for an update to finish is never held up.
		if (offset == RTC_REGISTER_A)
			rtc.clock[offset] = byte & 0x7f;
		else if (offset != RTC_REGISTER_C && offset != RTC_REGISTER_D)
			rtc.clock[offset] = byte;
	}
	else if (offset < 128)
	{
		if (rtc.clock[RTC_REGISTER_A] & 0x10)
			rtc_ext_w(space->machine, rtc, int(offset), byte);
		else
			rtc.user_ram[offset - 64] = byte;
	}
	else
		rtc.user_ram[(offset - 128) % 192] = byte;
}

namespace {

// One BCD count: a low nibble of Ah becomes the next ten.
uint8_t bcd_step(uint8_t v)
{
	// 0x08 becomes 0x09, but 0x09 becomes 0x0A and then 0x10. In the same way 0x59 becomes 0x60,
	// the value the caller tests for.
	v++;
	return (v & 0x0f) == 0x0a ? uint8_t(v + 6) : v;
}

} // anonymous namespace

// One second a frame, in binary or (Register B bit 2) BCD; the alarms
// receive the new time. The month and year never advance.
void ip22_vbl(running_device *device)
{
	// The time is changed in the register array itself, not through `rtc_w`, so the clock's own
	// ticking does not add to the write counter.
	uint8_t *c = get_state(device->machine)->rtc.clock;
	if ((c[RTC_REGISTER_B] & 0x04) == 0)
	{
		// Each carry is nested in the one before it: 23:59:59 becomes 00:00:00 and the day goes up
		// by one, while 10:20:30 changes only the seconds.
		if (++c[RTC_SECONDS] == 60)
		{
			c[RTC_SECONDS] = 0;
			if (++c[RTC_MINUTES] == 60)
			{
				c[RTC_MINUTES] = 0;
				if (++c[RTC_HOURS] == 24)
				{
					c[RTC_HOURS] = 0;
					c[RTC_DAY_OF_MONTH]++;
				}
			}
		}
	}
	else
	{
		c[RTC_SECONDS] = bcd_step(c[RTC_SECONDS]);
		// The limits here are the BCD forms, 0x60 for 60 and 0x24 for 24, since the counts are
		// compared as stored.
		if (c[RTC_SECONDS] == 0x60)
		{
			c[RTC_SECONDS] = 0;
			c[RTC_MINUTES] = bcd_step(c[RTC_MINUTES]);
			if (c[RTC_MINUTES] == 0x60)
			{
				c[RTC_MINUTES] = 0;
				c[RTC_HOURS] = bcd_step(c[RTC_HOURS]);
				if (c[RTC_HOURS] == 0x24)
				{
					c[RTC_HOURS] = 0;
					c[RTC_DAY_OF_MONTH]++;
				}
			}
		}
	}
	c[RTC_SECONDS_ALARM] = c[RTC_SECONDS];
	c[RTC_MINUTES_ALARM] = c[RTC_MINUTES];
	c[RTC_HOURS_ALARM] = c[RTC_HOURS];
}

/* ----- NVRAM: the user RAM, then the extended RAM ----- */

void ip22_nvram(running_machine *machine, _voxa_file *file, int read_or_write)
{
	ip22_rtc_state &rtc = get_state(machine)->rtc;
	// The two RAMs are copied back to back, so a change in either size would shift the file's
	// layout. This stops the build in that case.
	static_assert(sizeof(rtc.user_ram) + sizeof(rtc.ext_ram) == IP22_NVRAM_BYTES, "the NVRAM file's layout");
	uint8_t bytes[IP22_NVRAM_BYTES];
	if (read_or_write)
	{
		std::memcpy(bytes, rtc.user_ram, sizeof(rtc.user_ram));
		std::memcpy(bytes + sizeof(rtc.user_ram), rtc.ext_ram, sizeof(rtc.ext_ram));
		// Saving uses `file` without a null test; only loading accepts a null file.
		voxa_file_write(file, bytes, sizeof(bytes));
		return;
	}
	// With no saved file the clock's RAM is left as it is.
	if (file == nullptr)
		return;
	// what the file holds loads; the rest stays as it was
	std::memcpy(bytes, rtc.user_ram, sizeof(rtc.user_ram));
	// The buffer is first filled with the present contents, so that after a short read the copies
	// below put the unread tail back unchanged. A file of 100 bytes replaces only the first 100.
	std::memcpy(bytes + sizeof(rtc.user_ram), rtc.ext_ram, sizeof(rtc.ext_ram));
	const uint32_t got = voxa_file_read(file, bytes, sizeof(bytes));
	std::memcpy(rtc.user_ram, bytes, sizeof(rtc.user_ram));
	std::memcpy(rtc.ext_ram, bytes + sizeof(rtc.user_ram), sizeof(rtc.ext_ram));
	if (got < sizeof(bytes))
		logerror("ip22: short NVRAM file of %u bytes, the rest of the clock RAM kept\n", unsigned(got));
	else if (voxa_file_size(file) > sizeof(bytes))
		logerror("ip22: NVRAM file longer than %u bytes, the rest ignored\n", unsigned(sizeof(bytes)));
}

/* ----- start-up ----- */

namespace {

// Two devices on the bus: the hard disk at SCSI ID 1 and the CD-ROM at ID 4.
const scsiconfig_table ip22_scsi_devices = { 2, { { 1, "harddisk1", SCSI_DEVICE_HARDDISK },
	                                              { 4, "cdrom", SCSI_DEVICE_CDROM } } };
// Joins the device table to `scsi_irq`. The same structure is passed at start-up and again at
// exit.
const WD33C93interface ip22_scsi_intf = { &ip22_scsi_devices, scsi_irq };

// Lets the keyboard controller ask for the level of PIT counter 2. It uses the device found in
// `ip22_machine_start`, so it must not be called before that has run.
int ip22_get_out2(running_machine *machine)
{
	return pit8253_get_output(get_state(machine)->pit, 2);
}

const kbdc8042_interface ip22_8042_intf = { KBDC8042_STANDARD, nullptr, nullptr, ip22_get_out2 };

TIMER_CALLBACK(ip22_timer)
{
	sgi_mc_update();
	// The timer is one-shot, so the callback arms it again for the next millisecond. Without this,
	// `sgi_mc_update` would run once after a reset and then stop.
	timer_arm_once(get_state(machine)->timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), 0);
}

// The AT keyboard's scan codes reach the 8042 as they come.
TIMER_CALLBACK(ip22_keyboard_poll)
{
	// The poll comes first so that fresh keys are queued, then the loop empties the queue. `data`
	// is an int because -1 means empty, while 0xFF would be a scan code.
	pc_keyboard_polling(machine);
	for (int data; (data = pc_keyboard_read()) != -1;)
		kbdc8042_key(machine, uint8_t(data));
}

void ip22_exit(running_machine *)
{
	wd33c93_exit(&ip22_scsi_intf);
}

} // anonymous namespace

// Has to run before the reset and before the handlers, which use the devices, the timers and the
// RAM pointer set here without testing them.
void ip22_machine_start(running_machine *machine)
{
	ip22_state *state = get_state(machine);
	state->maincpu = machine_find_device(machine, "maincpu");
	state->pit = machine_find_device(machine, "pit8254");
	state->lpt = machine_find_device(machine, "lpt_0");
	// `ip22_write_ram` does not look up the state and works through this pointer, so it must be
	// set before the first RAM write.
	ip22_ram = state->mainram;
	state->timer = timer_alloc(machine, ip22_timer, nullptr, __FILE__, __LINE__, "ip22_timer");
	state->pbus_dma_timer = timer_alloc(machine, ip22_pbus_dma_end, nullptr, __FILE__, __LINE__, "ip22_pbus_dma_end");
	wd33c93_init(machine, &ip22_scsi_intf);
	add_exit_callback(machine, ip22_exit);
	// reads of RAM and PROM straight from memory; RAM writes keep their handler
	mips3drc_add_fastram(state->maincpu, 0x00000000, 0x0007ffff, 0, state->mainram);
	// The 1 marks the range as read-only for direct access. A store that went straight to memory
	// would skip the inversion in `ip22_write_ram`.
	mips3drc_add_fastram(state->maincpu, RAM_BASE, RAM_BASE + IP22_RAM_BYTES - 1, 1, state->mainram);
	// Maps 512 KB of boot PROM, from the "user1" region, at the physical address the MIPS starts
	// from.
	mips3drc_add_fastram(state->maincpu, 0x1fc00000, 0x1fc7ffff, 1, memory_region_base(machine, "user1"));
}

// Relies on `ip22_machine_start` for the CPU and the timer. The clock's time and its RAM are not
// cleared here, only Registers B and D are set.
void ip22_machine_reset(running_machine *machine)
{
	ip22_state *state = get_state(machine);
	sgi_mc_init(machine);
	state->enetr_cbp = 0x80000000;
	state->enetr_nbdp = 0x80000000;
	// Bit 2 is clear in this value, so after a reset `ip22_vbl` counts in binary until the guest
	// selects BCD.
	state->rtc.clock[RTC_REGISTER_B] = 0x08;
	// Bit 7 of Register D tells the guest that the clock's RAM and time are valid.
	state->rtc.clock[RTC_REGISTER_D] = 0x80;
	// Starts the one-millisecond chain that `ip22_timer` then keeps going.
	timer_arm_once(state->timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), 0);
	memory_set_bankptr(machine, "bank1", state->mainram);
	state->pbus_dma_active = 0;
	mips3drc_set_options(state->maincpu, 0x1f);
}

void init_ip225015(running_machine *machine)
{
	pc_common_init(machine, 1, nullptr, nullptr);
	pc_keyboard_init(machine, 1);
	// The keyboard is polled on a 10 ms timer. Unlike `ip22_timer`, its callback does not arm the
	// timer again.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100), nullptr, 0, ip22_keyboard_poll, __FILE__,
	                  __LINE__, "ip22_keyboard_poll");
	// The interface includes `ip22_get_out2`, which needs the PIT device that `ip22_machine_start`
	// finds.
	kbdc8042_init(machine, &ip22_8042_intf);
}
