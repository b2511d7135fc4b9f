// ppcdrc.cpp - the PowerPC recompiling core: the nine CPU devices, the
// recompiler frame, the static subroutines, the execute loop and the block
// compiler. The instruction translators are in ppcdrcgen.cpp.
#include "ppcdrc.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drccache.h"
#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrcint.h"
#include "emu/cpu/powerpc/ppcfe.h"
#include "emu/cpu/vtlb.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"

#include <cstdio>
#include <cstring>
#include <string>

// Every generated instruction passes through here. Condition and size are the optional arguments,
// so they come last, with the condition first; the back end's append call takes them in the
// opposite order.
void uml_emit(drcuml_block *block, uint32_t op, std::initializer_list<uml_param> params, uint8_t cond, uint8_t size)
{
	drcuml_block_append(block, op, size, cond, params);
}

// An instruction without a translation: logged once; the generated code
// goes on to the illegal-instruction program exception, as the chip does
// with an instruction it does not implement.
void cfunc_unimplemented(void *param)
{
	// Both pc and arg0 are filled by the code ppcdrc_compile_instruction emits just before the
	// call. They have to be stored there, because compiled code does not otherwise keep them
	// current.
	powerpc_state *ppc = static_cast<powerpc_state *>(param);
	logerror_once(ppc->logged, PPC_LOGGED_UNIMPLEMENTED, "PC=%08X: Unimplemented op %08X\n", unsigned(ppc->pc),
	              unsigned(ppcdrc_get(ppc)->arg0));
}

// Read once per device by ppcdrc_init, so a change affects only CPUs initialised afterwards.
size_t ppcdrc_cache_bytes = 32 * 1024 * 1024;

// Register contract: address in i0, store data in i1, mask in i2, loaded value back in i0. An
// address outside the region jumps to the label skip with i0 still unchanged, so the caller can
// try the next region; placing that label and ending the hit path are the caller's job. A masked
// store also destroys i1, i2 and i3.
void generate_fastram_access(drcuml_block *block, const ppc_fastram &f, int size, bool iswrite, bool ismasked,
                             bool bus64, uint32_t skip)
{
	const int sz = size == 1 ? DRCUML_SIZE_BYTE : size == 2 ? DRCUML_SIZE_WORD : size == 4 ? DRCUML_SIZE_DWORD
	                                                                                    : DRCUML_SIZE_QWORD;
	// Bytes and halfwords are handled in 4-byte registers; only doublewords need 8-byte
	// operations.
	const uint8_t opsize = size == 8 ? 8 : 4;
	// Guest addresses count bytes from the big end of a bus word, host memory from the other, so
	// the low address bits are flipped by access size. On a 64-bit bus a byte at offset 1 is found
	// at 1 ^ 7 = 6; on a 32-bit bus at 1 ^ 3 = 2.
	const uint32_t x1 = bus64 ? 7 : 3, x2 = bus64 ? 6 : 2, x4 = bus64 ? 4 : 0;
	const uint32_t lane = size == 1 ? x1 : size == 2 ? x2 : size == 4 ? x4 : 0;
	// A region that reaches the top of the address space, or starts at zero, cannot be missed on
	// that side, so its compare is left out. The compares are unsigned and both limits belong to
	// the region.
	if (f.end != 0xffffffff)
	{
		uml_emit(block, DRCUML_OP_CMP, { ureg(0), uimm(f.end) });
		uml_emit(block, DRCUML_OP_JMP, { uimm(skip) }, DRCUML_COND_A);
	}
	if (f.start != 0)
	{
		uml_emit(block, DRCUML_OP_CMP, { ureg(0), uimm(f.start) });
		uml_emit(block, DRCUML_OP_JMP, { uimm(skip) }, DRCUML_COND_B);
	}
	// The pointer is biased by the region start so the guest address can index it directly: with
	// start 0x10000, address 0x10004 reaches byte 4 of the buffer. The lane flip must stay after
	// the range compares, which need the true address.
	const uml_param base = umem(static_cast<uint8_t *>(f.base) - f.start);
	if (lane != 0)
		uml_emit(block, DRCUML_OP_XOR, { ureg(0), ureg(0), uimm(lane) });
	if (!iswrite)
		uml_emit(block, DRCUML_OP_LOAD, { ureg(0), base, ureg(0), uimm(uint32_t(sz)) }, 0, opsize);
	else if (!ismasked)
		uml_emit(block, DRCUML_OP_STORE, { base, ureg(0), ureg(1), uimm(uint32_t(sz)) }, 0, opsize);
	else
	{
		// Read, merge, write: i1 = (new & mask) | (old & ~mask). Old 0x11223344, new 0xAABBCCDD
		// and mask 0x0000FFFF store 0x1122CCDD. Since i2 ends up inverted and i1 merged, a caller
		// making two masked stores must reload both in between.
		uml_emit(block, DRCUML_OP_LOAD, { ureg(3), base, ureg(0), uimm(uint32_t(sz)) }, 0, opsize);
		uml_emit(block, DRCUML_OP_AND, { ureg(1), ureg(1), ureg(2) }, 0, opsize);
		uml_emit(block, DRCUML_OP_XOR, { ureg(2), ureg(2), uimm(~uint64_t(0)) }, 0, opsize);
		uml_emit(block, DRCUML_OP_AND, { ureg(3), ureg(3), ureg(2) }, 0, opsize);
		uml_emit(block, DRCUML_OP_OR, { ureg(1), ureg(1), ureg(3) }, 0, opsize);
		uml_emit(block, DRCUML_OP_STORE, { base, ureg(0), ureg(1), uimm(uint32_t(sz)) }, 0, opsize);
	}
}

// Looked at while code is generated, not while it runs. It turns off the direct RAM paths and adds
// a debugger hook to each compiled instruction.
bool ppcdrc_debugging(const powerpc_state *ppc)
{
	return (ppc->device->machine->debug_flags & DEBUG_FLAG_ENABLED) != 0;
}

// True when a mode's accesses of this direction go through the TLB.
static bool accessor_translates(const powerpc_state *ppc, int mode, bool iswrite)
{
	// Mode bit 1 selects data translation. With it set, the OEA models look up both directions,
	// while the 4XX models look up writes alone and let reads take the untranslated path.
	return (mode & 2) && ((ppc->caps & PPC_CAP_OEA) || (iswrite && (ppc->caps & PPC_CAP_4XX)));
}

// Gives instruction translators a region they may access inline, or null when they must call the
// accessor. Regions are tried in the order they were added, and a read-only one is passed over for
// writes, so reads and writes may get different answers.
const ppc_fastram *fastram_first_region(const powerpc_state *ppc, const ppcdrc_state *drc, int mode, bool iswrite)
{
	// Inline access works only where the effective address is the physical address as it stands.
	// Translation replaces the page, little-endian mode (bit 0) flips low bits, and the 4XX
	// accessors strip the top bit, so each of these rules it out, as does debugging.
	if (accessor_translates(ppc, mode, iswrite) || (mode & 1) || (ppc->caps & PPC_CAP_4XX) || ppcdrc_debugging(ppc))
		return nullptr;
	for (uint32_t r = 0; r < drc->fastram_select; r++)
	{
		const ppc_fastram &f = drc->fastram[r];
		if (f.base != nullptr && !(iswrite && f.readonly))
			return &f;
	}
	return nullptr;
}

namespace {

#define U uml_emit
constexpr uint8_t NZ = DRCUML_COND_NZ, Z = DRCUML_COND_Z;

// The handle pointer is read when the instruction is emitted, so its slot must have been filled by
// alloc_handle before any code refers to it.
uml_param H(drcuml_codehandle *h) { return umem(h); }

void cfunc_dump_registers(void *param)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(param);
	std::printf(" PC=%08X\n", unsigned(ppc->pc));
	for (int n = 0; n < 32; n += 4)
		std::printf("%3s=%08X %3s=%08X %3s=%08X %3s=%08X\n", ("r" + std::to_string(n)).c_str(), unsigned(ppc->r[n]),
		            ("r" + std::to_string(n + 1)).c_str(), unsigned(ppc->r[n + 1]),
		            ("r" + std::to_string(n + 2)).c_str(), unsigned(ppc->r[n + 2]),
		            ("r" + std::to_string(n + 3)).c_str(), unsigned(ppc->r[n + 3]));
}

// DSI: the architected DSISR status of the failed access in param0/param1
// (no translation, or protection when the page reads without the access),
// DAR the address. ISI keeps its status for SRR1.
void cfunc_fault_status(void *param)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(param);
	// Intention bits: 1 is a write, 2 a fetch, 4 user mode. The accessors and
	// static_generate_tlb_mismatch leave this value in param1 before they call the fill routine.
	const uint32_t intention = ppc->param1;
	uint32_t address = ppc->param0;
	// A fetch is judged by the data side only when both sides relocate.
	const bool fetch = (intention & 3) == 2;
	// Repeats the lookup without the write bit and on a local copy of the address, so param0 still
	// holds the original for DAR. A write to a page that can be read gives DSISR 0x08000000 |
	// 0x02000000 = 0x0A000000; a write to an unmapped page gives 0x42000000.
	const bool mapped = (!fetch || (ppc->msr & 0x30) == 0x30) &&
	                    ppccom_translate(ppc, ADDRESS_SPACE_PROGRAM, PPC_TRANSLATE_DEBUG | (intention & 4), &address);
	const uint32_t status = mapped ? 0x08000000 : 0x40000000;
	// The fetch status waits in isi_status until generate_exception_entry merges it into SRR1.
	if (fetch)
		ppcdrc_get(ppc)->isi_status = status;
	else
	{
		ppc->spr[SPROEA_DSISR] = status | ((intention & 1) ? 0x02000000 : 0);
		ppc->spr[SPROEA_DAR] = ppc->param0;
	}
}

// Allocates on first use and returns the same handle afterwards. This lets a generator claim a
// handle whose code comes later, and lets ppcdrc_flush_cache regenerate the static code under the
// handles it already has.
drcuml_codehandle *alloc_handle(ppcdrc_state *drc, drcuml_codehandle **slot, const char *name)
{
	if (*slot == nullptr)
		*slot = drcuml_handle_alloc(drc->drcuml, name);
	return *slot;
}

// Registers held in UML registers are lost on leaving generated code, so every EXIT must follow
// this. The entry point does the reverse load. Registers whose mapping is memory need no code.
void store_mapped_registers(ppcdrc_state *drc, powerpc_state *ppc, drcuml_block *block)
{
	for (int n = 0; n < 32; n++)
		if (drc->regmap[n].type == DRCUML_PTYPE_INT_REGISTER)
			U(block, DRCUML_OP_MOV, { umem(&ppc->r[n]), drc->regmap[n] });
}

// The table's address is built into generated code, so it must not move while that code is in use.
const vtlb_entry *tlb_table(powerpc_state *ppc) { return vtlb_table(ppc->vtlb); }

// Runs one static generator of a fresh cache, where a full cache is fatal.
template <class F> void static_block(ppcdrc_state *drc, uint32_t size, const char *name, F body)
{
	// Elsewhere an abort is answered by flushing and trying again. Here the cache has just been
	// flushed, so a retry would fail in the same way.
	try
	{
		drcuml_block *block = drcuml_block_begin(drc->drcuml, size);
		body(block);
		drcuml_block_end(block);
	}
	catch (const drcuml_block_abort_error &)
	{
		throw emu_fatalerror("Unrecoverable error in %s", name);
	}
}

// The way into generated code: restores the rounding mode and the mapped registers, takes a
// pending interrupt if the MSR allows it, then jumps to the block for the current mode and pc.
void static_generate_entry_point(powerpc_state *ppc, ppcdrc_state *drc)
{
	// The entry code refers to these two handles before their own code exists, so they are claimed
	// here.
	alloc_handle(drc, &drc->nocode, "nocode");
	alloc_handle(drc, &drc->exception_norecover[EXCEPTION_EI], "exception_ei_norecover");
	alloc_handle(drc, &drc->entry, "entry");
	static_block(drc, 20, "static_generate_entry_point", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(drc->entry) });
		// The low two FPSCR bits index the four-byte fpmode table: a value of 1 picks truncation,
		// 3 picks floor.
		U(block, DRCUML_OP_AND, { ureg(0), umem(&ppc->fpscr), uimm(3) });
		U(block, DRCUML_OP_LOAD, { ureg(0), umem(drc->fpmode), ureg(0), uimm(DRCUML_SIZE_BYTE) });
		U(block, DRCUML_OP_SETFMOD, { ureg(0) });
		for (int n = 0; n < 32; n++)
			if (drc->regmap[n].type == DRCUML_PTYPE_INT_REGISTER)
				U(block, DRCUML_OP_MOV, { drc->regmap[n], umem(&ppc->r[n]) });
		// Both tests must pass: something pending, and MSR bit 0x8000 (external interrupts
		// enabled) set. If either fails, control goes on at label 1.
		U(block, DRCUML_OP_TEST, { umem(&ppc->irq_pending), uimm(0xffffffff) });
		U(block, DRCUML_OP_JMP, { uimm(1) }, Z);
		U(block, DRCUML_OP_TEST, { umem(&ppc->msr), uimm(0x8000) });
		U(block, DRCUML_OP_JMP, { uimm(1) }, Z);
		// No compiled instruction is running yet, so there is nothing to recover a pc or cycle
		// count from. The norecover form takes them in i0 and i1 instead, with zero cycles to
		// charge. It leaves through its own hash jump and does not come back to label 1.
		U(block, DRCUML_OP_MOV, { ureg(0), umem(&ppc->pc) });
		U(block, DRCUML_OP_MOV, { ureg(1), uimm(0) });
		U(block, DRCUML_OP_CALLH, { H(drc->exception_norecover[EXCEPTION_EI]) });
		U(block, DRCUML_OP_LABEL, { uimm(1) });
		// If no block exists for this mode and pc, the jump lands in nocode, which makes
		// ppcdrc_execute compile one and enter again.
		U(block, DRCUML_OP_HASHJMP, { umem(&drc->mode), umem(&ppc->pc), H(drc->nocode) });
	});
}

// Builds the two ways out that leave a resumable state. Whoever jumps here passes the pc to resume
// at as the exception parameter.
void static_generate_exit(powerpc_state *ppc, ppcdrc_state *drc, drcuml_codehandle **slot, const char *name,
                          int result)
{
	alloc_handle(drc, slot, name);
	// The extra 32 leaves room for a store of each general register, the most
	// store_mapped_registers can emit.
	static_block(drc, 10 + 32, result ? "static_generate_nocode_handler" : "static_generate_out_of_cycles",
	             [&](drcuml_block *block) {
		             U(block, DRCUML_OP_HANDLE, { H(*slot) });
		             U(block, DRCUML_OP_GETEXP, { ureg(0) });
		             U(block, DRCUML_OP_MOV, { umem(&ppc->pc), ureg(0) });
		             store_mapped_registers(drc, ppc, block);
		             U(block, DRCUML_OP_EXIT, { uimm(uint32_t(result)) });
	             });
}

// Reached when a fetch page is not mapped or its translation differs from the one the block was
// compiled under. It fills the TLB for a fetch: if that succeeds the block is compiled again,
// otherwise the guest gets its ISI or, on the 603 MMU, its instruction miss exception.
void static_generate_tlb_mismatch(powerpc_state *ppc, ppcdrc_state *drc)
{
	const bool mmu603 = (ppc->caps & PPC_CAP_603_MMU) != 0;
	alloc_handle(drc, &drc->exception[EXCEPTION_ISI], "exception_isi");
	if (mmu603)
		alloc_handle(drc, &drc->exception[EXCEPTION_ITLBMISS], "exception_itlb_miss");
	alloc_handle(drc, &drc->tlb_mismatch, "tlb_mismatch");
	static_block(drc, 20 + 32, "static_generate_tlb_mismatch", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(drc->tlb_mismatch) });
		// The faulting pc comes from map variable 0, which ppcdrc_compile_instruction sets for
		// each instruction. That is why callers can pass a dummy parameter of 0.
		U(block, DRCUML_OP_RECOVER, { ureg(0), umvar(0) });
		U(block, DRCUML_OP_MOV, { umem(&ppc->param0), ureg(0) });
		U(block, DRCUML_OP_MOV, { umem(&ppc->param1), uimm(2) });
		U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(ppccom_tlb_fill)), umem(ppc) });
		// Looks at the table again after the fill, indexed by page: address 0x00403ABC uses entry
		// 0x403. The address in i0 must survive the call into C.
		U(block, DRCUML_OP_SHR, { ureg(1), ureg(0), uimm(12) });
		U(block, DRCUML_OP_LOAD, { ureg(1), umem(tlb_table(ppc)), ureg(1), uimm(DRCUML_SIZE_DWORD | 0x20) });
		U(block, DRCUML_OP_TEST, { ureg(1), uimm(VTLB_FETCH_ALLOWED) });
		U(block, DRCUML_OP_JMP, { uimm(1) }, Z);
		U(block, DRCUML_OP_MOV, { umem(&ppc->pc), ureg(0) });
		store_mapped_registers(drc, ppc, block);
		// Leaves as missing code rather than by a hash jump, since the existing block still
		// carries the old translation and would come straight back here. ppcdrc_compile_block
		// replaces it.
		U(block, DRCUML_OP_EXIT, { uimm(EXECUTE_MISSING_CODE) });
		U(block, DRCUML_OP_LABEL, { uimm(1) });
		if (mmu603)
		{
			// The 603 has the guest walk the page table in software, so its handler needs the
			// missed address, the compare value and both hash addresses in special registers
			// before it starts.
			U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_IMISS]), ureg(0) });
			U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_ICMP]), umem(&ppc->mmu603_cmp) });
			U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_HASH1]), umem(&ppc->mmu603_hash[0]) });
			U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_HASH2]), umem(&ppc->mmu603_hash[1]) });
			U(block, DRCUML_OP_EXH, { H(drc->exception[EXCEPTION_ITLBMISS]), ureg(0) });
		}
		else
		{
			// The status bits for SRR1; DSISR is left alone.
			U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(cfunc_fault_status)), umem(ppc) });
			U(block, DRCUML_OP_EXH, { H(drc->exception[EXCEPTION_ISI]), ureg(0) });
		}
	});
}

// Exchanges r0-r3 with the shadow set, so calling it twice restores the original state. It uses i1
// alone as scratch; generate_exception_entry depends on i2 and i3 surviving the call. Going
// through regmap makes it work for registers held in UML registers too.
void static_generate_swap_tgpr(powerpc_state *ppc, ppcdrc_state *drc)
{
	alloc_handle(drc, &drc->swap_tgpr, "swap_tgpr");
	static_block(drc, 30, "static_generate_swap_tgpr", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(drc->swap_tgpr) });
		for (int n = 0; n < 4; n++)
		{
			U(block, DRCUML_OP_MOV, { ureg(1), drc->regmap[n] });
			U(block, DRCUML_OP_MOV, { drc->regmap[n], umem(&ppc->mmu603_r[n]) });
			U(block, DRCUML_OP_MOV, { umem(&ppc->mmu603_r[n]), ureg(1) });
		}
		U(block, DRCUML_OP_RET, {});
	});
}

} // anonymous namespace

// SRR0 = pc, the MSR and mode of the handler, the cycles charged, then a
// jump to the vector.
void generate_exception_entry(powerpc_state *ppc, drcuml_block *block, int number, uml_param pc, uml_param cycles,
                              const uint32_t *status, uint32_t guess_label)
{
	// Used both in the static handlers and inside compiled blocks. A null status means the status
	// arrives as the exception parameter. Throughout, i3 holds a vector chosen at run time, i2 the
	// new MSR, and i0 finally the target address. Labels 1 and 2 are used here by the EXCEPTION_EI
	// case alone.
	ppcdrc_state *drc = ppcdrc_get(ppc);
	// Exception 7, for example, gives vector 0x700.
	const uint32_t vector = uint32_t(number) << 8;
	const bool mmu603 = (ppc->caps & PPC_CAP_603_MMU) != 0;
	const bool tlbmiss = number >= EXCEPTION_ITLBMISS && number <= EXCEPTION_DTLBMISSS;
	if (ppc->caps & PPC_CAP_OEA)
	{
		U(block, DRCUML_OP_MOV, { ureg(3), uimm(vector) });
		if (number == EXCEPTION_EI)
		{
			// One entry serves two sources. With pending bit 0 set the external vector stands;
			// otherwise it is the decrementer, whose vector is 0x900 and whose pending bit is
			// cleared here because it is now being taken. The external bit is left alone.
			U(block, DRCUML_OP_TEST, { umem(&ppc->irq_pending), uimm(1) });
			U(block, DRCUML_OP_JMP, { uimm(1) }, NZ);
			U(block, DRCUML_OP_MOV, { ureg(3), uimm(0x900) });
			U(block, DRCUML_OP_AND, { umem(&ppc->irq_pending), umem(&ppc->irq_pending), uimm(0xfffffffd) });
			U(block, DRCUML_OP_LABEL, { uimm(1) });
		}
		// The pc operand may itself be i0, so it must be saved before i0 is reused below. SRR1
		// likewise has to capture the MSR before the new one is stored.
		U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPROEA_SRR0]), pc });
		// The mask empties the SRR1 bits that carry status, so the ORs that follow add to zeros.
		// Program status 0x80000 and the ISI bits 0x40000000 and 0x08000000 all fall in that
		// cleared range.
		U(block, DRCUML_OP_AND, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->msr), uimm(0x87c0ffff) });
		if (number == EXCEPTION_PROGRAM)
		{
			if (status != nullptr)
				U(block, DRCUML_OP_OR, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->spr[SPROEA_SRR1]), uimm(*status) });
			else
			{
				U(block, DRCUML_OP_GETEXP, { ureg(1) });
				U(block, DRCUML_OP_OR, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->spr[SPROEA_SRR1]), ureg(1) });
			}
		}
		// Skipped on the 603 MMU, where a failed fetch goes to the miss handler and
		// cfunc_fault_status is not called for it.
		if (number == EXCEPTION_ISI && !mmu603)
		{
			U(block, DRCUML_OP_OR, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->spr[SPROEA_SRR1]),
			                         umem(&drc->isi_status) });
		}
		if (mmu603)
		{
			// Tells the guest's miss handler what kind of access failed: a fetch adds 0x40000, a
			// load 0x10000, a store neither.
			if (number == EXCEPTION_ITLBMISS)
				U(block, DRCUML_OP_OR, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->spr[SPROEA_SRR1]), uimm(0x40000) });
			if (number == EXCEPTION_DTLBMISSL)
				U(block, DRCUML_OP_OR, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->spr[SPROEA_SRR1]), uimm(0x10000) });
			// Saves condition field 0 in the top four bits of SRR1, so the miss handler can use it
			// freely: a cr0 value of 2 appears as 0x20000000.
			if (tlbmiss)
				U(block, DRCUML_OP_ROLINS, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->cr[0]), uimm(28),
				                             uimm(0xf0000000) });
			U(block, DRCUML_OP_MOV, { ureg(0), umem(&ppc->msr) });
		}
		// Bit 0x20000 selects the shadow r0-r3 on the 603 MMU. The two masks differ in that bit
		// alone: an ordinary exception clears it, and a TLB miss sets it with the OR below.
		const uint32_t m = (mmu603 && !tlbmiss) ? 0xfff910cc : 0xfffb10cc;
		U(block, DRCUML_OP_AND, { ureg(2), umem(&ppc->msr), uimm(m) });
		U(block, DRCUML_OP_OR, { ureg(2), ureg(2), uimm((mmu603 && tlbmiss) ? 0x20000 : 0) });
		// Copies bit 16, the endianness chosen for handlers, into bit 0, the current endianness.
		U(block, DRCUML_OP_ROLINS, { ureg(2), ureg(2), uimm(16), uimm(1) });
		U(block, DRCUML_OP_MOV, { umem(&ppc->msr), ureg(2) });
		if (mmu603)
		{
			// Compares the old MSR in i0 with the new one and swaps registers only if the shadow
			// bit changed. A miss from ordinary code swaps the shadow set in; a DSI raised inside
			// the miss handler swaps it back out.
			U(block, DRCUML_OP_XOR, { ureg(0), ureg(0), ureg(2) });
			U(block, DRCUML_OP_TEST, { ureg(0), uimm(0x20000) });
			U(block, DRCUML_OP_CALLH, { H(drc->swap_tgpr) }, NZ);
		}
		// Must follow the MSR store and precede the final hash jump, which reads the mode from
		// drc->mode.
		generate_exception_mode(ppc, block);
		// The handler base is SPR 986 on this model and zero on the others. MSR bit 0x40 overrides
		// either with 0xFFF00000, so vector 0x500 then becomes 0xFFF00500.
		if (ppc->model == 0x00050200)
			U(block, DRCUML_OP_MOV, { ureg(0), umem(&ppc->spr[986]) });
		else
			U(block, DRCUML_OP_MOV, { ureg(0), uimm(0) });
		U(block, DRCUML_OP_TEST, { umem(&ppc->msr), uimm(0x40) });
		U(block, DRCUML_OP_MOV, { ureg(0), uimm(0xfff00000) }, NZ);
		U(block, DRCUML_OP_OR, { ureg(0), ureg(0), ureg(3) });
	}
	else if (ppc->caps & PPC_CAP_4XX)
	{
		if (number == EXCEPTION_EI)
		{
			U(block, DRCUML_OP_MOV, { ureg(3), uimm(vector) });
			// Later tests overwrite earlier choices, so priority rises down the list. If the bits
			// for 0x1000 and 0x1010 are both set, 0x1010 is taken; an enabled external request
			// beats both, and the 0x1020 case beats everything.
			U(block, DRCUML_OP_TEST, { umem(&ppc->spr[SPR4XX_TSR]), uimm(0x08000000) });
			U(block, DRCUML_OP_MOV, { ureg(3), uimm(0x1000) }, NZ);
			U(block, DRCUML_OP_TEST, { umem(&ppc->spr[SPR4XX_TSR]), uimm(0x04000000) });
			U(block, DRCUML_OP_MOV, { ureg(3), uimm(0x1010) }, NZ);
			U(block, DRCUML_OP_TEST, { umem(&ppc->dcr[DCR4XX_EXISR]), umem(&ppc->dcr[DCR4XX_EXIER]) });
			U(block, DRCUML_OP_MOV, { ureg(3), uimm(0x500) }, NZ);
			U(block, DRCUML_OP_TEST, { umem(&ppc->spr[SPR4XX_TSR]), uimm(0x40000000) });
			U(block, DRCUML_OP_JMP, { uimm(1) }, Z);
			U(block, DRCUML_OP_MOV, { ureg(3), uimm(0x1020) });
			// The critical interrupt saves to SRR2 and SRR3, so it can arrive inside an ordinary
			// handler without destroying that handler's return state in SRR0 and SRR1. Its MSR
			// mask also clears more bits than the ordinary one. Label 2 joins the shared code that
			// stores i2 as the MSR.
			U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR4XX_SRR2]), pc });
			U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR4XX_SRR3]), umem(&ppc->msr) });
			U(block, DRCUML_OP_AND, { ureg(2), umem(&ppc->msr), uimm(0xfff93df7) });
			U(block, DRCUML_OP_JMP, { uimm(2) });
			U(block, DRCUML_OP_LABEL, { uimm(1) });
		}
		U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPROEA_SRR0]), pc });
		U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPROEA_SRR1]), umem(&ppc->msr) });
		if (number == EXCEPTION_PROGRAM)
		{
			// The 4XX keeps the program exception cause in ESR, with the same bits eight places
			// higher: illegal 0x80000 becomes 0x08000000, privileged 0x40000 becomes 0x04000000.
			if (status != nullptr)
				U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR4XX_ESR]), uimm(*status << 8) });
			else
			{
				U(block, DRCUML_OP_GETEXP, { ureg(1) });
				U(block, DRCUML_OP_SHL, { umem(&ppc->spr[SPR4XX_ESR]), ureg(1), uimm(8) });
			}
		}
		if (number != EXCEPTION_EI && guess_label != NO_GUESS && ppc->model != 0x00201400)
		{
			// EVPR and ILE as they are now give a constant vector and mode,
			// checked at run time; the mode is written where it changes.
			const uint32_t evpr = ppc->spr[SPR4XX_EVPR], mode = (ppc->msr >> 16) & 1;
			// With EVPR 0x00010000 and vector 0x700 the target is the constant 0x00010700, which
			// lets the hash jump below use constants. SRR0, SRR1 and ESR are already written, so a
			// failed guess can go on with the general path at guess_label without undoing
			// anything.
			const uint32_t target = (evpr & 0xffff0000) | vector;
			U(block, DRCUML_OP_CMP, { umem(&ppc->spr[SPR4XX_EVPR]), uimm(evpr) });
			U(block, DRCUML_OP_JMP, { uimm(guess_label) }, DRCUML_COND_NZ);
			U(block, DRCUML_OP_TEST, { umem(&ppc->msr), uimm(0x10000) });
			U(block, DRCUML_OP_JMP, { uimm(guess_label) }, mode ? DRCUML_COND_Z : DRCUML_COND_NZ);
			U(block, DRCUML_OP_AND, { umem(&ppc->msr), umem(&ppc->msr), uimm(0xfffb3ff6) });
			if (mode)
				U(block, DRCUML_OP_OR, { umem(&ppc->msr), umem(&ppc->msr), uimm(1) });
			// The block being compiled belongs to the current drc->mode, so the mode needs storing
			// only if the handler runs in another one.
			if (mode != drc->mode)
				U(block, DRCUML_OP_MOV, { umem(&drc->mode), uimm(mode) });
			// The subtraction sets the flags tested next. On a negative count the target travels
			// as the exception parameter, becoming the pc at which the next time slice resumes.
			U(block, DRCUML_OP_SUB, { umem(&ppc->icount), umem(&ppc->icount), cycles });
			U(block, DRCUML_OP_EXH, { H(drc->out_of_cycles), uimm(target) }, DRCUML_COND_S);
			U(block, DRCUML_OP_HASHJMP, { uimm(mode), uimm(target), H(drc->nocode) });
			U(block, DRCUML_OP_LABEL, { uimm(guess_label) });
		}
		if (number == EXCEPTION_EI)
		{
			// The ordinary case; the critical one arrives at label 2 with its own MSR already in
			// i2.
			U(block, DRCUML_OP_AND, { ureg(2), umem(&ppc->msr), uimm(0xfffb3ff7) });
			U(block, DRCUML_OP_LABEL, { uimm(2) });
			U(block, DRCUML_OP_ROLINS, { ureg(2), ureg(2), uimm(16), uimm(1) });
			U(block, DRCUML_OP_MOV, { umem(&ppc->msr), ureg(2) });
		}
		else if (ppc->model != 0x00201400)
		{
			// The handler's mode is its LE bit alone, the old ILE.
			U(block, DRCUML_OP_ROLAND, { umem(&drc->mode), umem(&ppc->msr), uimm(16), uimm(1) });
			U(block, DRCUML_OP_AND, { umem(&ppc->msr), umem(&ppc->msr), uimm(0xfffb3ff6) });
			U(block, DRCUML_OP_OR, { umem(&ppc->msr), umem(&ppc->msr), umem(&drc->mode) });
		}
		else
		{
			U(block, DRCUML_OP_AND, { umem(&ppc->msr), umem(&ppc->msr), uimm(0xfffb3ff7) });
			U(block, DRCUML_OP_ROLINS, { umem(&ppc->msr), umem(&ppc->msr), uimm(16), uimm(1) });
		}
		// These cases did not set drc->mode directly, so it is derived from the stored MSR here.
		// The other 4XX exceptions already wrote it above.
		if (number == EXCEPTION_EI || ppc->model == 0x00201400)
			generate_exception_mode(ppc, block);
		if (number == EXCEPTION_EI)
		{
			// Here the vector was chosen at run time, so EVPR's upper half is inserted over i3:
			// EVPR 0x00040000 with i3 = 0x1010 gives 0x00041010.
			U(block, DRCUML_OP_ROLINS, { ureg(3), umem(&ppc->spr[SPR4XX_EVPR]), uimm(0), uimm(0xffff0000) });
			U(block, DRCUML_OP_MOV, { ureg(0), ureg(3) });
		}
		else
		{
			U(block, DRCUML_OP_AND, { ureg(0), umem(&ppc->spr[SPR4XX_EVPR]), uimm(0xffff0000) });
			U(block, DRCUML_OP_OR, { ureg(0), ureg(0), uimm(vector) });
		}
	}
	// Common end: charge the cycles, stop if the count went negative with i0 as the pc to resume
	// at, otherwise enter the handler, which is compiled on demand through nocode.
	U(block, DRCUML_OP_SUB, { umem(&ppc->icount), umem(&ppc->icount), cycles });
	U(block, DRCUML_OP_EXH, { H(drc->out_of_cycles), ureg(0) }, DRCUML_COND_S);
	U(block, DRCUML_OP_HASHJMP, { umem(&drc->mode), ureg(0), H(drc->nocode) });
}

namespace {

// Wraps generate_exception_entry in a callable handler. The recovering form finds the pc and
// cycles of the interrupted instruction through map variables 0 and 1; the other form receives
// them in i0 and i1.
void static_generate_exception(powerpc_state *ppc, ppcdrc_state *drc, int number, bool recover, const char *name)
{
	drcuml_codehandle **slot = recover ? &drc->exception[number] : &drc->exception_norecover[number];
	alloc_handle(drc, slot, name);
	static_block(drc, 1024, "static_generate_exception", [&](drcuml_block *block) {
		U(block, DRCUML_OP_HANDLE, { H(*slot) });
		if (recover)
		{
			// The cycle count is parked in memory because the entry code uses i0 to i3 as scratch
			// before it charges the cycles.
			U(block, DRCUML_OP_RECOVER, { ureg(0), umvar(0) });
			U(block, DRCUML_OP_RECOVER, { umem(&drc->arg1), umvar(1) });
		}
		else
			U(block, DRCUML_OP_MOV, { umem(&drc->arg1), ureg(1) });
		generate_exception_entry(ppc, block, number, ureg(0), umem(&drc->arg1), nullptr, NO_GUESS);
	});
}

// The memory accessor of one mode, size and direction.
void static_generate_memory_accessor(powerpc_state *ppc, ppcdrc_state *drc, int mode, int size, bool iswrite,
                                     bool ismasked, bool isalign, const char *name, drcuml_codehandle **slot,
                                     drcuml_codehandle *masked)
{
	// Contract: address in i0, store data in i1, mask in i2, result in i0, with i3 as scratch. The
	// accessor tests alignment, translates, adjusts for endianness, tries the RAM regions and
	// finally falls back on the memory system. The rare paths sit after the main return.
	alloc_handle(drc, slot, name);
	// Serves both as the permission bit number in a TLB entry and as the intention passed to the
	// fill routine. A user write is 1 + 4 = 5, tested as mask 0x20.
	const int T = (iswrite ? 1 : 0) + ((mode & 4) ? 4 : 0);
	const bool le = (mode & 1) != 0;
	const bool translate = accessor_translates(ppc, mode, iswrite);
	const bool fastram = !ppcdrc_debugging(ppc);
	const int sz = size == 1 ? DRCUML_SIZE_BYTE : size == 2 ? DRCUML_SIZE_WORD : size == 4 ? DRCUML_SIZE_DWORD
	                                                                                    : DRCUML_SIZE_QWORD;
	const uint8_t opsize = size == 8 ? 8 : 4;
	const bool bus64 = ppc->program->dbits == 64;
	// ppcdrc_add_fastram accepts at most four regions, so the skip labels run from 10 to 13 and
	// stay clear of labels 20 to 22 used for word splitting.
	enum { L_SPLIT = 1, L_ALIGN, L_BACK, L_MISS, L_SKIP = 10 };
	static_block(drc, 1024, "static_generate_memory_accessor", [&](drcuml_block *block) {
		bool split = false, align = false;
		U(block, DRCUML_OP_HANDLE, { H(*slot) });
		// Bytes cannot be misaligned, and masked forms are called by the split code with aligned
		// addresses, so neither gets a test.
		if (!ismasked && size > 1)
		{
			if (!le && masked != nullptr && !isalign && (ppc->caps & PPC_CAP_MISALIGNED))
			{
				if (size < 8)
				{
					U(block, DRCUML_OP_TEST, { ureg(0), uimm(uint32_t(size - 1)) });
					U(block, DRCUML_OP_JMP, { uimm(L_SPLIT) }, NZ);
					split = true;
				}
				else
				{
					U(block, DRCUML_OP_TEST, { ureg(0), uimm(3) });
					U(block, DRCUML_OP_JMP, { uimm(L_ALIGN) }, NZ);
					align = true;
				}
			}
			else
			{
				// Little-endian modes, the align variants and models without misaligned support
				// raise an alignment exception on any address that is not a multiple of the size.
				U(block, DRCUML_OP_TEST, { ureg(0), uimm(uint32_t(size - 1)) });
				U(block, DRCUML_OP_JMP, { uimm(L_ALIGN) }, NZ);
				align = true;
			}
		}
		// The entry for the page is loaded into i3 and its permission bit tested; the miss path
		// returns to L_BACK with i3 reloaded. Without translation, the 4XX drops the top address
		// bit, so 0x80001000 is accessed as 0x00001000.
		if (translate)
		{
			U(block, DRCUML_OP_SHR, { ureg(3), ureg(0), uimm(12) });
			U(block, DRCUML_OP_LOAD, { ureg(3), umem(tlb_table(ppc)), ureg(3), uimm(DRCUML_SIZE_DWORD | 0x20) });
			U(block, DRCUML_OP_TEST, { ureg(3), uimm(1u << T) });
			U(block, DRCUML_OP_JMP, { uimm(L_MISS) }, Z);
			U(block, DRCUML_OP_LABEL, { uimm(L_BACK) });
			// Takes the page from the entry and keeps the offset within it: entry 0x01234021 and
			// address 0x00401ABC give 0x01234ABC. The entry's low twelve bits are flags and do not
			// reach the address.
			U(block, DRCUML_OP_ROLINS, { ureg(0), ureg(3), uimm(0), uimm(0xfffff000) });
		}
		else if (ppc->caps & PPC_CAP_4XX)
			U(block, DRCUML_OP_AND, { ureg(0), ureg(0), uimm(0x7fffffff) });
		// The PowerPC's little-endian mode works by flipping low address bits: 7 for a byte, 6 for
		// a halfword, 4 for a word, nothing for a doubleword. A word at 0x1000 is accessed at
		// 0x1004.
		if (le)
			U(block, DRCUML_OP_XOR, { ureg(0), ureg(0), uimm(uint32_t(8 - size)) });

		// The first region that contains the address wins, in the order they were added. Region
		// limits and pointers become constants in this code, so later changes to the list show
		// only after the next flush.
		if (fastram)
			for (uint32_t r = 0; r < drc->fastram_select; r++)
			{
				const ppc_fastram &f = drc->fastram[r];
				if (f.base == nullptr || (iswrite && f.readonly))
					continue;
				// A hit returns at once; a miss arrives at the skip label with the address intact
				// for the next region.
				generate_fastram_access(block, f, size, iswrite, ismasked, bus64, L_SKIP + r);
				U(block, DRCUML_OP_RET, {});
				U(block, DRCUML_OP_LABEL, { uimm(L_SKIP + r) });
			}

		const uint32_t spacesize = (DRCUML_SPACE_PROGRAM << 4) | uint32_t(sz);
		if (!iswrite)
		{
			if (ismasked)
				U(block, DRCUML_OP_READM, { ureg(0), ureg(0), ureg(2), uimm(spacesize) }, 0, opsize);
			else
				U(block, DRCUML_OP_READ, { ureg(0), ureg(0), uimm(spacesize) }, 0, opsize);
		}
		else if (ismasked)
			U(block, DRCUML_OP_WRITEM, { ureg(0), ureg(1), ureg(2), uimm(spacesize) }, 0, opsize);
		else
			U(block, DRCUML_OP_WRITE, { ureg(0), ureg(1), uimm(spacesize) }, 0, opsize);
		U(block, DRCUML_OP_RET, {});

		if (split)
		{
			// The original address and data are kept in memory because the two masked calls reuse
			// i0 to i3.
			const uml_param ta = umem(&drc->tempaddr), td = umem(&drc->tempdata);
			U(block, DRCUML_OP_LABEL, { uimm(L_SPLIT) });
			if (size == 2)
			{
				if (!iswrite)
				{
					// Halfword read at an odd address: the high byte is the low half of the
					// aligned halfword at address - 1, the low byte the high half of the one at
					// address + 1.
					U(block, DRCUML_OP_MOV, { ta, ureg(0) });
					U(block, DRCUML_OP_SUB, { ureg(0), ureg(0), uimm(1) });
					U(block, DRCUML_OP_MOV, { ureg(2), uimm(0xff) });
					U(block, DRCUML_OP_CALLH, { H(masked) });
					U(block, DRCUML_OP_SHL, { td, ureg(0), uimm(8) });
					U(block, DRCUML_OP_ADD, { ureg(0), ta, uimm(1) });
					U(block, DRCUML_OP_MOV, { ureg(2), uimm(0xff00) });
					U(block, DRCUML_OP_CALLH, { H(masked) });
					U(block, DRCUML_OP_SHR, { ureg(0), ureg(0), uimm(8) });
					U(block, DRCUML_OP_OR, { ureg(0), ureg(0), td });
				}
				else
				{
					// Writing 0x1234 at 0x1001 becomes 0x12 to halfword 0x1000 under mask 0xFF,
					// then 0x34 in the upper byte of halfword 0x1002 under mask 0xFF00. Data and
					// mask are reloaded because the first call may change them.
					U(block, DRCUML_OP_MOV, { ta, ureg(0) });
					U(block, DRCUML_OP_MOV, { td, ureg(1) });
					U(block, DRCUML_OP_SUB, { ureg(0), ureg(0), uimm(1) });
					U(block, DRCUML_OP_SHR, { ureg(1), ureg(1), uimm(8) });
					U(block, DRCUML_OP_MOV, { ureg(2), uimm(0xff) });
					U(block, DRCUML_OP_CALLH, { H(masked) });
					U(block, DRCUML_OP_ADD, { ureg(0), ta, uimm(1) });
					U(block, DRCUML_OP_SHL, { ureg(1), td, uimm(8) });
					U(block, DRCUML_OP_MOV, { ureg(2), uimm(0xff00) });
					U(block, DRCUML_OP_CALLH, { H(masked) });
				}
				U(block, DRCUML_OP_RET, {});
			}
			else
			{
				U(block, DRCUML_OP_MOV, { ta, ureg(0) });
				if (iswrite)
					U(block, DRCUML_OP_MOV, { td, ureg(1) });
				// low two bits 1, 2, 3: labels 20, 21, 22
				U(block, DRCUML_OP_TEST, { ureg(0), uimm(2) });
				// The low bits are known to be nonzero here. Bit 1 clear therefore means 1;
				// otherwise bit 0 clear means 2, and what remains is 3.
				U(block, DRCUML_OP_JMP, { uimm(20) }, Z);
				U(block, DRCUML_OP_TEST, { ureg(0), uimm(1) });
				U(block, DRCUML_OP_JMP, { uimm(21) }, Z);
				U(block, DRCUML_OP_JMP, { uimm(22) });
				for (uint32_t k = 1; k <= 3; k++)
				{
					// With k = 1 an address of 0x1001 reads word 0x1000 under mask 0x00FFFFFF and
					// word 0x1004 under 0xFF000000. Words 0x11223344 and 0x55667788 give
					// 0x22334400 | 0x55 = 0x22334455. Stores run the same shifts in the other
					// direction.
					const uint32_t s = 8 * k;   // bytes of the first word
					U(block, DRCUML_OP_LABEL, { uimm(19 + k) });
					U(block, DRCUML_OP_SUB, { ureg(0), ureg(0), uimm(k) });
					U(block, DRCUML_OP_MOV, { ureg(2), uimm(0xffffffffu >> s) });
					if (iswrite)
						U(block, DRCUML_OP_SHR, { ureg(1), ureg(1), uimm(s) });
					U(block, DRCUML_OP_CALLH, { H(masked) });
					if (!iswrite)
						U(block, DRCUML_OP_SHL, { td, ureg(0), uimm(s) });
					U(block, DRCUML_OP_ADD, { ureg(0), ta, uimm(4 - k) });
					U(block, DRCUML_OP_MOV, { ureg(2), uimm(~(0xffffffffu >> s)) });
					if (iswrite)
						U(block, DRCUML_OP_SHL, { ureg(1), td, uimm(32 - s) });
					U(block, DRCUML_OP_CALLH, { H(masked) });
					if (!iswrite)
					{
						U(block, DRCUML_OP_SHR, { ureg(0), ureg(0), uimm(32 - s) });
						U(block, DRCUML_OP_OR, { ureg(0), ureg(0), td });
					}
					U(block, DRCUML_OP_RET, {});
				}
			}
		}
		if (align)
		{
			U(block, DRCUML_OP_LABEL, { uimm(L_ALIGN) });
			// The DSISR value describes the instruction, which this shared routine cannot know, so
			// it is recovered from map variable 2 of the calling code.
			U(block, DRCUML_OP_RECOVER, { umem(&ppc->spr[SPROEA_DSISR]), umvar(2) });
			U(block, DRCUML_OP_EXH, { H(drc->exception[EXCEPTION_ALIGN]), ureg(0) });
		}
		if (translate)
		{
			U(block, DRCUML_OP_LABEL, { uimm(L_MISS) });
			// The TLB had no usable entry. The fill is attempted once and the entry tested again:
			// success rejoins the main path, failure raises the exception the model's MMU calls
			// for.
			U(block, DRCUML_OP_MOV, { umem(&ppc->param0), ureg(0) });
			U(block, DRCUML_OP_MOV, { umem(&ppc->param1), uimm(uint32_t(T)) });
			U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(ppccom_tlb_fill)), umem(ppc) });
			U(block, DRCUML_OP_SHR, { ureg(3), ureg(0), uimm(12) });
			U(block, DRCUML_OP_LOAD, { ureg(3), umem(tlb_table(ppc)), ureg(3), uimm(DRCUML_SIZE_DWORD | 0x20) });
			U(block, DRCUML_OP_TEST, { ureg(3), uimm(1u << T) });
			U(block, DRCUML_OP_JMP, { uimm(L_BACK) }, NZ);
			if (ppc->caps & PPC_CAP_4XX)
			{
				// On the 4XX only writes are translated, so only stores arrive here; the failing
				// address goes into SPR 981.
				U(block, DRCUML_OP_MOV, { umem(&ppc->spr[981]), ureg(0) });
				U(block, DRCUML_OP_EXH, { H(drc->exception[EXCEPTION_DSI]), ureg(0) });
			}
			else if (ppc->caps & PPC_CAP_603_MMU)
			{
				// As for fetches, the 603 miss handler runs in guest code and needs the address,
				// compare value and hashes; loads and stores have separate vectors.
				U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_DMISS]), ureg(0) });
				U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_DCMP]), umem(&ppc->mmu603_cmp) });
				U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_HASH1]), umem(&ppc->mmu603_hash[0]) });
				U(block, DRCUML_OP_MOV, { umem(&ppc->spr[SPR603_HASH2]), umem(&ppc->mmu603_hash[1]) });
				U(block, DRCUML_OP_EXH, { H(drc->exception[iswrite ? EXCEPTION_DTLBMISSS : EXCEPTION_DTLBMISSL]),
				                          ureg(0) });
			}
			else
			{
				// DSISR gets the status bits, DAR the address.
				U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(cfunc_fault_status)), umem(ppc) });
				U(block, DRCUML_OP_EXH, { H(drc->exception[EXCEPTION_DSI]), ureg(0) });
			}
		}
	});
}

// Generates one entry point per starting register for the string instructions. The caller sets
// updateaddr and swcount; swcount must not be zero, since it is decremented before it is tested
// and one byte is always moved first.
void static_generate_string_entries(powerpc_state *ppc, ppcdrc_state *drc, int mode, bool store)
{
	char name[16];
	for (int n = 0; n < 32; n++)
	{
		std::snprintf(name, sizeof(name), store ? "stsw%d" : "lsw%d", n);
		alloc_handle(drc, store ? &drc->stsw[mode][n] : &drc->lsw[mode][n], name);
	}
	// All 32 entries share one block because register n runs straight on into the code for n + 1.
	static_block(drc, 32 * 30, store ? "static_generate_stsw_entries" : "static_generate_lsw_entries",
	             [&](drcuml_block *block) {
		const uml_param ua = umem(&drc->updateaddr), sc = umem(&drc->swcount);
		for (int n = 0; n < 32; n++)
		{
			const uml_param r = drc->regmap[n];
			U(block, DRCUML_OP_HANDLE, { H(store ? drc->stsw[mode][n] : drc->lsw[mode][n]) });
			U(block, DRCUML_OP_LABEL, { uimm(uint32_t(n)) });
			for (int k = 0; k < 4; k++)
			{
				// Byte k of the register lies at updateaddr + k. On the last byte updateaddr moves
				// on by 4, ready for the next register, and this is done before the call because
				// the accessor overwrites i0.
				U(block, DRCUML_OP_ADD, { ureg(0), ua, uimm(uint32_t(k)) });
				if (k == 3)
					U(block, DRCUML_OP_ADD, { ua, ureg(0), uimm(1) });
				if (!store)
				{
					U(block, DRCUML_OP_CALLH, { H(drc->mem[MEM_READ8][mode]) });
					// The first byte clears the rest of the register, so a partly filled last
					// register ends in zeros: loading bytes 11 22 33 44 55 from r5 on gives r5 =
					// 0x11223344 and r6 = 0x55000000.
					if (k == 0)
						U(block, DRCUML_OP_ROLAND, { r, ureg(0), uimm(24), uimm(0xff000000) });
					else
					{
						U(block, DRCUML_OP_ROLAND, { ureg(0), ureg(0), uimm(uint32_t(24 - 8 * k)),
						                             uimm(0xffu << (24 - 8 * k)) });
						U(block, DRCUML_OP_OR, { r, r, ureg(0) });
					}
				}
				else
				{
					// Rotations of 8, 16, 24 and 0 bring the bytes down in turn from the most
					// significant to the least.
					U(block, DRCUML_OP_ROLAND, { ureg(1), r, uimm(uint32_t(k == 3 ? 0 : 8 * (k + 1))), uimm(0xff) });
					U(block, DRCUML_OP_CALLH, { H(drc->mem[MEM_WRITE8][mode]) });
				}
				// The return uses the zero flag of this subtraction, so no instruction may come
				// between them.
				U(block, DRCUML_OP_SUB, { sc, sc, uimm(1) });
				U(block, DRCUML_OP_RET, {}, Z);
			}
			// Register numbers wrap, so a transfer running past r31 continues at r0.
			if (n == 31)
				U(block, DRCUML_OP_JMP, { uimm(0) });
		}
	});
}

// The sixteen memory accessors of one mode, each masked form before the
// unmasked form that calls it.
void static_generate_memory_accessors(powerpc_state *ppc, ppcdrc_state *drc, int mode)
{
	static const struct { int slot; int size; bool write, masked, align; const char *name; int companion; } acc[] = {
		{ MEM_READ8, 1, false, false, false, "read8", -1 },
		{ MEM_WRITE8, 1, true, false, false, "write8", -1 },
		{ MEM_READ16MASK, 2, false, true, false, "read16mask", -1 },
		{ MEM_READ16, 2, false, false, false, "read16", MEM_READ16MASK },
		{ MEM_WRITE16MASK, 2, true, true, false, "write16mask", -1 },
		{ MEM_WRITE16, 2, true, false, false, "write16", MEM_WRITE16MASK },
		{ MEM_READ32MASK, 4, false, true, false, "read32mask", -1 },
		{ MEM_READ32ALIGN, 4, false, false, true, "read32align", -1 },
		{ MEM_READ32, 4, false, false, false, "read32", MEM_READ32MASK },
		{ MEM_WRITE32MASK, 4, true, true, false, "write32mask", -1 },
		{ MEM_WRITE32ALIGN, 4, true, false, true, "write32align", -1 },
		{ MEM_WRITE32, 4, true, false, false, "write32", MEM_WRITE32MASK },
		{ MEM_READ64MASK, 8, false, true, false, "read64mask", -1 },
		{ MEM_READ64, 8, false, false, false, "read64", MEM_READ64MASK },
		{ MEM_WRITE64MASK, 8, true, true, false, "write64mask", -1 },
		{ MEM_WRITE64, 8, true, false, false, "write64", MEM_WRITE64MASK },
	};
	// The companion's handle is passed by value, so it must already be allocated when its unmasked
	// partner is generated. Reordering the table would pass null, and the partner would then raise
	// exceptions instead of splitting accesses.
	for (const auto &a : acc)
		static_generate_memory_accessor(ppc, drc, mode, a.size, a.write, a.masked, a.align, a.name,
		                                &drc->mem[a.slot][mode],
		                                a.companion >= 0 ? drc->mem[a.companion][mode] : nullptr);
}

// Discards all compiled code and rebuilds the static routines every block relies on. It runs
// before first execution, after a reset or loaded state, on request from generated code, and when
// a block no longer fits.
void ppcdrc_flush_cache(powerpc_state *ppc)
{
	ppcdrc_state *drc = ppcdrc_get(ppc);
	drcuml_reset(drc->drcuml);
	const bool mmu603 = (ppc->caps & PPC_CAP_603_MMU) != 0;
	static_generate_entry_point(ppc, drc);
	static_generate_exit(ppc, drc, &drc->nocode, "nocode", EXECUTE_MISSING_CODE);
	static_generate_exit(ppc, drc, &drc->out_of_cycles, "out_of_cycles", EXECUTE_OUT_OF_CYCLES);
	if (mmu603)
		alloc_handle(drc, &drc->swap_tgpr, "swap_tgpr");
	static_generate_tlb_mismatch(ppc, drc);
	if (mmu603)
		static_generate_swap_tgpr(ppc, drc);
	// Numbers from EXCEPTION_ITLBMISS up belong to the 603 MMU and are skipped on other models in
	// both loops.
	static const struct { int number; const char *name; } exceptions[] = {
		{ EXCEPTION_RESET, "exception_reset" }, { EXCEPTION_MACHCHECK, "exception_machine_check" },
		{ EXCEPTION_DSI, "exception_dsi" }, { EXCEPTION_ISI, "exception_isi" }, { EXCEPTION_EI, "exception_ei" },
		{ -EXCEPTION_EI, "exception_ei_norecover" }, { EXCEPTION_ALIGN, "exception_align" },
		{ EXCEPTION_PROGRAM, "exception_program" }, { EXCEPTION_NOFPU, "exception_fpu_unavailable" },
		{ EXCEPTION_DECREMENT, "exception_decrementer" }, { EXCEPTION_SYSCALL, "exception_syscall" },
		{ EXCEPTION_TRACE, "exception_trace" }, { EXCEPTION_FPASSIST, "exception_floating_point_assist" },
		{ EXCEPTION_ITLBMISS, "exception_itlb_miss" }, { EXCEPTION_DTLBMISSL, "exception_dtlb_miss_load" },
		{ EXCEPTION_DTLBMISSS, "exception_dtlb_miss_store" },
	};
	// The handles first: entries refer to each other.
	// A negative number: the entry that takes its return pc and cycles in i0 and i1.
	for (const auto &e : exceptions)
		if (e.number > 0 && (e.number < EXCEPTION_ITLBMISS || mmu603))
			alloc_handle(drc, &drc->exception[e.number], e.name);
	for (const auto &e : exceptions)
	{
		if (e.number < 0)
			static_generate_exception(ppc, drc, -e.number, false, e.name);
		else if (e.number < EXCEPTION_ITLBMISS || mmu603)
			static_generate_exception(ppc, drc, e.number, true, e.name);
	}
	// The mode is three bits: 1 little-endian, 2 data translation, 4 user. Accessors come after
	// the exceptions they raise and before the string entries, which call the byte accessors of
	// the same mode.
	for (int mode = 0; mode < 8; mode++)
	{
		static_generate_memory_accessors(ppc, drc, mode);
		static_generate_string_entries(ppc, drc, mode, false);
		static_generate_string_entries(ppc, drc, mode, true);
	}
}

/* ----- block compiler ----- */

// Host address of the opcode word at a physical pc, or null outside RAM.
const uint32_t *opcode_pointer(powerpc_state *ppc, uint32_t physpc)
{
	// The XOR picks the right word within a wider bus unit, so the result points at the opcode as
	// the host stores it.
	offs_t address = physpc ^ ppc->fetch_xor;
	const direct_access_data &d = ppc->program->direct;
	// Tries the current direct region first and asks for another only when the address is outside.
	// Since d is a reference, the second range test sees the region the call has set up.
	if (address < d.bytestart || address > d.byteend)
		if (!memory_set_direct_region(ppc->program, &address))
			return nullptr;
	if (address < d.bytestart || address > d.byteend || d.raw == nullptr)
		return nullptr;
	return reinterpret_cast<const uint32_t *>(d.raw + (address & d.bytemask));
}

// Loads the opcode word of desc into register r: straight from host memory,
// or through the memory system where the code has no direct region.
void load_opcode(powerpc_state *ppc, drcuml_block *block, int r, const opcode_desc *desc)
{
	const uint32_t *p = opcode_pointer(ppc, desc->physpc);
	if (p != nullptr)
		U(block, DRCUML_OP_LOAD, { ureg(r), umem(p), uimm(0), uimm(DRCUML_SIZE_DWORD) });
	else
	{
		U(block, DRCUML_OP_READ, { ureg(r), uimm(desc->physpc), uimm((DRCUML_SPACE_PROGRAM << 4) | DRCUML_SIZE_DWORD) });
	}
}

// Emits a run-time check that the opcodes in guest memory are still those compiled. A difference
// leaves through nocode with the sequence's first pc, which has it compiled again.
void generate_sequence_check(powerpc_state *ppc, drcuml_block *block, const opcode_desc *first,
                             const opcode_desc *last)
{
	ppcdrc_state *drc = ppcdrc_get(ppc);
	// Without strict verification, or for a single instruction, comparing the first opcode is all
	// that is done; the strict path covers the whole sequence.
	if (!(drc->drcoptions & PPCDRC_STRICT_VERIFY) || first == last)
	{
		if (first->flags & DESCFLAG_VIRTUAL_NOOP)
			return;
		if (const uint32_t *p = opcode_pointer(ppc, first->physpc))
			U(block, DRCUML_OP_CMP, { umem(p), uimm(first->opptr.w[0]) });
		else
		{
			load_opcode(ppc, block, 0, first);
			U(block, DRCUML_OP_CMP, { ureg(0), uimm(first->opptr.w[0]) });
		}
		U(block, DRCUML_OP_EXH, { H(drc->nocode), uimm(first->pc) }, NZ);
		return;
	}
	// Compares one sum instead of every word. The compiler's total and the generated ADDs both
	// wrap at 32 bits, so they agree as long as the code is unchanged. Both must skip the same
	// virtual instructions.
	uint32_t sum = first->opptr.w[0];
	load_opcode(ppc, block, 0, first);
	for (const opcode_desc *d = first->next; d != nullptr; d = d->next)
	{
		if (!(d->flags & DESCFLAG_VIRTUAL_NOOP))
		{
			load_opcode(ppc, block, 1, d);
			U(block, DRCUML_OP_ADD, { ureg(0), ureg(0), ureg(1) });
			sum += d->opptr.w[0];
		}
		if (d == last)
			break;
	}
	U(block, DRCUML_OP_CMP, { ureg(0), uimm(sum) });
	U(block, DRCUML_OP_EXH, { H(drc->nocode), uimm(first->pc) }, NZ);
}

void ppcdrc_compile_instruction(powerpc_state *ppc, drcuml_block *block, compiler_state *compiler,
                                const opcode_desc *desc)
{
	ppcdrc_state *drc = ppcdrc_get(ppc);
	const uint32_t op = desc->opptr.w[0];
	// Map variables 0 and 1 record this instruction's pc and the cycles not yet charged. Exception
	// and TLB handlers recover them from here, so they must be set before any code that can fault.
	U(block, DRCUML_OP_MAPVAR, { umvar(0), uimm(desc->pc) });
	compiler->cycles += desc->cycles;
	// A hotspot adds extra cycles to one chosen instruction, so a loop there uses up its time
	// slice sooner. The opcode must match as well as the pc, which keeps the entry from applying
	// to other code loaded at that address. The first match wins, and a pc of zero is ignored.
	for (uint32_t h = 0; h < drc->hotspot_select; h++)
		if (drc->hotspot[h].pc != 0 && drc->hotspot[h].pc == desc->pc && drc->hotspot[h].opcode == op)
		{
			compiler->cycles += drc->hotspot[h].cycles;
			break;
		}
	U(block, DRCUML_OP_MAPVAR, { umvar(1), uimm(compiler->cycles) });
	if (desc->pc == 0xffffffff)
	{
		U(block, DRCUML_OP_MOV, { umem(&ppc->pc), uimm(0xffffffff) });
		U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(cfunc_dump_registers)), umem(ppc) });
	}
	// The debugger reads the state from memory, so the pc and mapped registers are written back
	// before the hook.
	if (ppcdrc_debugging(ppc))
	{
		U(block, DRCUML_OP_MOV, { umem(&ppc->pc), uimm(desc->pc) });
		store_mapped_registers(drc, ppc, block);
		U(block, DRCUML_OP_DEBUG, { uimm(desc->pc) });
	}
	// Leaving with this code makes ppcdrc_execute stop with a fatal error that names the pc stored
	// here.
	if (desc->flags & DESCFLAG_UNMAPPED)
	{
		U(block, DRCUML_OP_MOV, { umem(&ppc->pc), uimm(desc->pc) });
		store_mapped_registers(drc, ppc, block);
		U(block, DRCUML_OP_EXIT, { uimm(EXECUTE_UNMAPPED_CODE) });
	}
	if (desc->flags & DESCFLAG_PAGE_FAULT)
		U(block, DRCUML_OP_EXH, { H(drc->tlb_mismatch), uimm(0) });
	// Compares the page's TLB entry with its value at compile time. If the page has since been
	// mapped elsewhere the code may no longer be the right one, and tlb_mismatch sorts it out. An
	// entry that was empty at compile time always goes there.
	if ((desc->flags & DESCFLAG_VALIDATE_TRANSLATION) && (drc->mode & 2))
	{
		const vtlb_entry *entry = &tlb_table(ppc)[desc->pc >> 12];
		if (*entry != 0)
		{
			U(block, DRCUML_OP_LOAD, { ureg(0), umem(entry), uimm(0), uimm(DRCUML_SIZE_DWORD) });
			U(block, DRCUML_OP_CMP, { ureg(0), uimm(*entry) });
			U(block, DRCUML_OP_EXH, { H(drc->tlb_mismatch), uimm(0) }, NZ);
		}
		else
			U(block, DRCUML_OP_EXH, { H(drc->tlb_mismatch), uimm(0) });
	}
	// Blocks are kept per mode and mode bit 4 means user, so the privilege test is settled at
	// compile time. Status 0x80000 marks an illegal instruction, 0x40000 a privileged one.
	if (desc->flags & DESCFLAG_INVALID_OPCODE)
		generate_exception_here(ppc, block, compiler, EXCEPTION_PROGRAM, desc->pc, 0x80000);
	else if ((desc->flags & DESCFLAG_PRIVILEGED) && (drc->mode & 4))
		generate_exception_here(ppc, block, compiler, EXCEPTION_PROGRAM, desc->pc, 0x40000);
	else if (!(desc->flags & DESCFLAG_VIRTUAL_NOOP))
	{
		if (!generate_instruction(ppc, block, compiler, desc))
		{
			U(block, DRCUML_OP_MOV, { umem(&ppc->pc), uimm(desc->pc) });
			U(block, DRCUML_OP_MOV, { umem(&drc->arg0), uimm(op) });
			U(block, DRCUML_OP_CALLC, { umem(reinterpret_cast<void *>(cfunc_unimplemented)), umem(ppc) });
			generate_exception_here(ppc, block, compiler, EXCEPTION_PROGRAM, desc->pc, 0x80000);
		}
	}
}

// Compiles the code reachable from pc, as the front end describes it, one sequence at a time. Each
// sequence gets its own hash entry, so other blocks can jump into the middle of this one.
void ppcdrc_compile_block(powerpc_state *ppc, uint32_t mode, uint32_t pc)
{
	ppcdrc_state *drc = ppcdrc_get(ppc);
	const opcode_desc *desclist = drcfe_describe_code(drc->drcfe, pc);
	compiler_state compiler = {};
	bool flushed = false;
	for (;;)
	{
		drcuml_block *block = drcuml_block_begin(drc->drcuml, 8192);
		try
		{
			bool override = false;
			compiler.startpc = desclist->pc;
			compiler.stubs = !drcuml_hash_exists(drc->drcuml, mode, desclist->pc);
			for (const opcode_desc *seqhead = desclist; seqhead != nullptr;)
			{
				const opcode_desc *seqlast = seqhead;
				while (seqlast->next != nullptr && !(seqlast->flags & DESCFLAG_END_SEQUENCE))
					seqlast = seqlast->next;
				// Coming here for a start address that already has code means that code was
				// rejected, by the opcode check or a changed translation, so it is replaced.
				// Override then stays set, and the later sequences are compiled afresh too.
				if (!override && drcuml_hash_exists(drc->drcuml, mode, seqhead->pc))
				{
					if (seqhead == desclist)
					{
						U(block, DRCUML_OP_HASH, { uimm(mode), uimm(seqhead->pc) });
						override = true;
					}
					else
					{
						// This sequence already has code, so it is linked to instead of
						// duplicated. The label is still needed for branches within this block.
						U(block, DRCUML_OP_LABEL, { uimm(seqhead->pc | 0x80000000) });
						U(block, DRCUML_OP_HASHJMP, { uimm(mode), uimm(seqhead->pc), H(drc->nocode) });
						seqhead = seqlast->next;
						continue;
					}
				}
				else
					U(block, DRCUML_OP_HASH, { uimm(mode), uimm(seqhead->pc) });
				// Branches inside the block land before the validation too, so a
				// loop that rewrites its own code sees the new code.
				if (seqhead->flags & DESCFLAG_BRANCH_TARGET)
					U(block, DRCUML_OP_LABEL, { uimm(seqhead->pc | 0x80000000) });
				// Only code in writable memory can change under the compiled block; elsewhere the
				// check is left out.
				if (memory_get_write_ptr(ppc->program, seqhead->physpc ^ ppc->fetch_xor) != nullptr)
					generate_sequence_check(ppc, block, seqhead, seqlast);
				for (const opcode_desc *d = seqhead;; d = d->next)
				{
					ppcdrc_compile_instruction(ppc, block, &compiler, d);
					if (d == seqlast)
						break;
				}
				// Normally the next instruction, past any skipped slots: a last pc of 0x1000 gives
				// 0x1004, or 0x100C with two slots skipped.
				const uint32_t nextpc = (seqlast->flags & DESCFLAG_RETURN_TO_START)
				                            ? pc
				                            : seqlast->pc + 4 * (seqlast->skipslots + 1);
				generate_update_cycles(ppc, block, &compiler, uimm(nextpc));
				// After a possible mode change the mode must be read at run time. Otherwise a jump
				// is needed only when the following sequence in the list does not start at nextpc;
				// if it does, control simply falls into it.
				if (seqlast->flags & DESCFLAG_CAN_CHANGE_MODES)
					U(block, DRCUML_OP_HASHJMP, { umem(&drc->mode), uimm(nextpc), H(drc->nocode) });
				else if (seqlast->next == nullptr || seqlast->next->pc != nextpc)
					U(block, DRCUML_OP_HASHJMP, { uimm(mode), uimm(nextpc), H(drc->nocode) });
				seqhead = seqlast->next;
			}
			drcuml_block_end(block);
			return;
		}
		catch (const drcuml_block_abort_error &)
		{
			// A block that does not fit a fresh cache never will.
			if (flushed)
				throw emu_fatalerror("Out of cache space after a reset!");
			// The half-built block is dropped, everything is flushed, and the same description is
			// compiled once more.
			ppcdrc_flush_cache(ppc);
			flushed = true;
		}
	}
}

/* ----- devices ----- */

struct ppc_model
{
	// One entry per CPU model. The init callback receives no model argument, so each entry carries
	// its own small init function that supplies it.
	const char *name;
	uint32_t    model;
	uint8_t     caps;
	int         tb_divider;
	void (*init)(running_device *device, cpu_irq_callback irqcallback);
};

// A loaded state brings its own MSR: the hash mode follows it, and the code
// compiled before the load goes.
void ppcdrc_postload(running_machine *, void *param)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(param);
	ppcdrc_get(ppc)->mode = ppcdrc_mode_of(ppc);
	ppcdrc_get(ppc)->cache_dirty = 1;
}

// Places both state structures in the cache's near area, beside the generated code that addresses
// them constantly; the device context holds just a pointer. No code is generated yet.
void ppcdrc_init(const ppc_model &m, running_device *device, cpu_irq_callback irqcallback)
{
	const size_t cachesize = ppcdrc_cache_bytes + sizeof(powerpc_state);
	drc_cache *cache = drc_cache_alloc(cachesize);
	if (cache == nullptr)
		throw emu_fatalerror("Unable to allocate cache of size %d", int(cachesize));
	powerpc_state *ppc = static_cast<powerpc_state *>(drc_cache_alloc_near(cache, sizeof(powerpc_state)));
	std::memset(ppc, 0, sizeof(*ppc));
	*static_cast<powerpc_state **>(cpu_get_context(device)) = ppc;
	try
	{
		ppccom_init(ppc, m.model, m.caps, m.tb_divider, device, irqcallback);
	}
	catch (...)
	{
		// exit then finds no state
		*static_cast<powerpc_state **>(cpu_get_context(device)) = nullptr;
		drc_cache_release(cache);
		throw;
	}

	ppcdrc_state *drc = static_cast<ppcdrc_state *>(drc_cache_alloc_near(cache, sizeof(ppcdrc_state)));
	std::memset(drc, 0, sizeof(*drc));
	drc->cache = cache;
	ppc->drcdata = drc;
	// The 8 is the number of modes, matching the loop over modes in ppcdrc_flush_cache.
	drc->drcuml = drcuml_alloc(device, cache, 0, 8, 32, 2);
	if (drc->drcuml == nullptr)
		throw emu_fatalerror("Error initializing the UML");

	drcuml_state *u = drc->drcuml;
	drcuml_symbol_add(u, &ppc->pc, 4, "pc");
	drcuml_symbol_add(u, &ppc->icount, 4, "icount");
	char name[16];
	for (int n = 0; n < 32; n++)
	{
		std::snprintf(name, sizeof(name), "r%d", n);
		drcuml_symbol_add(u, &ppc->r[n], 4, name);
		std::snprintf(name, sizeof(name), "fpr%d", n);
		drcuml_symbol_add(u, &ppc->f[n], 4, name);
	}
	for (int n = 0; n < 8; n++)
	{
		std::snprintf(name, sizeof(name), "cr%d", n);
		drcuml_symbol_add(u, &ppc->cr[n], 4, name);
	}
	drcuml_symbol_add(u, &ppc->xerso, 4, "xerso");
	drcuml_symbol_add(u, &ppc->fpscr, 4, "fpscr");
	drcuml_symbol_add(u, &ppc->msr, 4, "msr");
	drcuml_symbol_add(u, ppc->sr, 64, "sr");
	drcuml_symbol_add(u, &ppc->spr[1], 4, "xer");
	drcuml_symbol_add(u, &ppc->spr[8], 4, "lr");
	drcuml_symbol_add(u, &ppc->spr[9], 4, "ctr");
	drcuml_symbol_add(u, ppc->spr, 4096, "spr");
	drcuml_symbol_add(u, ppc->dcr, 1024, "dcr");
	drcuml_symbol_add(u, &ppc->param0, 4, "param0");
	drcuml_symbol_add(u, &ppc->param1, 4, "param1");
	drcuml_symbol_add(u, &ppc->irq_pending, 4, "irq_pending");
	drcuml_symbol_add(u, &drc->mode, 4, "mode");
	drcuml_symbol_add(u, &drc->arg0, 4, "arg0");
	drcuml_symbol_add(u, &drc->arg1, 4, "arg1");
	drcuml_symbol_add(u, &drc->updateaddr, 4, "updateaddr");
	drcuml_symbol_add(u, &drc->swcount, 4, "swcount");
	drcuml_symbol_add(u, &drc->tempaddr, 4, "tempaddr");
	drcuml_symbol_add(u, &drc->tempdata, 8, "tempdata");
	drcuml_symbol_add(u, &drc->fp0, 8, "fp0");
	drcuml_symbol_add(u, drc->fpmode, 4, "fpmode");
	drcuml_symbol_add(u, drc->sz_cr_table, 32, "sz_cr_table");
	drcuml_symbol_add(u, drc->cmp_cr_table, 32, "cmp_cr_table");
	drcuml_symbol_add(u, drc->cmpl_cr_table, 32, "cmpl_cr_table");
	drcuml_symbol_add(u, drc->fcmp_cr_table, 32, "fcmp_cr_table");

	const drcfe_config feconfig = { 128, 512, 64, ppcdrc_describe };
	drc->drcfe = drcfe_init(device, &feconfig, ppc);

	const uint8_t fpmode[4] = { DRCUML_FMOD_ROUND, DRCUML_FMOD_TRUNC, DRCUML_FMOD_CEIL, DRCUML_FMOD_FLOOR };
	std::memcpy(drc->fpmode, fpmode, 4);
	// Tables from the flags of a UML compare to a condition field, where 8 is less, 4 greater, 2
	// equal and 1 unordered. Generated code can then look a result up without branching.
	for (int f = 0; f < 32; f++)
	{
		const bool c = f & DRCUML_FLAG_C, v = f & DRCUML_FLAG_V, z = f & DRCUML_FLAG_Z, s = f & DRCUML_FLAG_S,
		           un = f & DRCUML_FLAG_U;
		drc->sz_cr_table[f] = z ? 2 : s ? 8 : 4;
		// Signed less is sign != overflow. Comparing 0x7FFFFFFF with -1 gives 0x80000000 with both
		// flags set, so the result is 4, greater.
		drc->cmp_cr_table[f] = z ? 2 : (s != v) ? 8 : 4;
		// Unsigned less is the borrow: comparing 1 with 2 sets C and gives 8.
		drc->cmpl_cr_table[f] = z ? 2 : c ? 8 : 4;
		// Unordered is FU alone, whatever C and Z say.
		drc->fcmp_cr_table[f] = un ? 1 : uint8_t((c ? 8 : 0) | (z ? 2 : 0) | ((!c && !z) ? 4 : 0));
	}
	ppcdrc_init_mode_table(ppc);
	for (int n = 0; n < 32; n++)
		drc->regmap[n] = umem(&ppc->r[n]);
	// r0 needs at least six host-held UML registers, r1 seven and r2 eight. With seven, r0 and r1
	// are mapped and r2 stays in memory.
	drcbe_info info = {};
	drcuml_get_backend_info(drc->drcuml, &info);
	// r0-r2 live in UML registers i5-i7 where the back end holds those in
	// host registers.
	for (int n = 0; n < 3; n++)
		if (info.direct_iregs >= 6 + uint32_t(n))
			drc->regmap[n] = ureg(5 + n);
	// Static code is generated on the first execute, so RAM regions and options set after init but
	// before running are taken into account.
	drc->cache_dirty = 1;
	state_register_postload_callback(device->machine, ppcdrc_postload, ppc);
}

void ppcdrc_reset(running_device *device)
{
	powerpc_state *ppc = ppc_get_state(device);
	ppccom_reset(ppc);
	ppcdrc_get(ppc)->mode = 0;
	ppcdrc_get(ppc)->cache_dirty = 1;
}

void ppcdrc_exit(running_device *device)
{
	powerpc_state *ppc = ppc_get_state(device);
	// The context is null when ppccom_init failed and ppcdrc_init had already released the cache.
	if (ppc == nullptr)
		return;
	ppcdrc_state *drc = ppcdrc_get(ppc);
	// Both state structures live inside the cache, so it has to be released last.
	ppccom_exit(ppc);
	drcfe_exit(drc->drcfe);
	drcuml_free(drc->drcuml);
	drc_cache_release(drc->cache);
}

// Runs generated code until the cycles are gone, serving its requests in between. Each pass
// re-enters through the entry point, which checks interrupts and looks the pc up again.
int32_t ppcdrc_execute(running_device *device, int32_t cycles)
{
	powerpc_state *ppc = ppc_get_state(device);
	ppcdrc_state *drc = ppcdrc_get(ppc);
	if (drc->cache_dirty)
		ppcdrc_flush_cache(ppc);
	drc->cache_dirty = 0;
	ppc->icount = cycles;
	for (;;)
	{
		const int result = drcuml_execute(drc->drcuml, drc->entry);
		if (result == EXECUTE_OUT_OF_CYCLES)
			break;
		// The exit code has stored the pc and kept drc->mode up to date, so together they name
		// exactly the block to build.
		if (result == EXECUTE_MISSING_CODE)
			ppcdrc_compile_block(ppc, drc->mode, ppc->pc);
		else if (result == EXECUTE_UNMAPPED_CODE)
			throw emu_fatalerror("Attempted to execute unmapped code at PC=%08X\n", unsigned(ppc->pc));
		else if (result == EXECUTE_RESET_CACHE)
			ppcdrc_flush_cache(ppc);
	}
	// The count may end below zero because cycles are charged in batches: 100 requested and -3
	// left returns 103.
	return cycles - ppc->icount;
}

void ppcdrc_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	ppccom_set_info(ppc_get_state(device), state, info);
}

void ppcdrc_set_info_4xx(running_device *device, uint32_t state, cpuinfo *info)
{
	powerpc_state *ppc = ppc_get_state(device);
	ppccom_set_info(ppc, state, info);
	ppc4xx_set_info(ppc, state, info);
}

int ppcdrc_translate(running_device *device, int space, int intention, offs_t *address)
{
	return ppccom_translate(ppc_get_state(device), space, intention, address);
}

// The answers every model shares; false for the codes left to the common code.
bool drc_info(uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		// The context is a pointer only, since the state itself is allocated in the code cache.
		case CPUINFO_CONTEXT_SIZE:    info->i = sizeof(powerpc_state *); return true;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(ppcdrc_set_info); return true;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(ppcdrc_reset); return true;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(ppcdrc_exit); return true;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(ppcdrc_execute); return true;
		case CPUINFO_FCT_TRANSLATE:   info->f = reinterpret_cast<genf>(ppcdrc_translate); return true;
		case DEVICE_INFO_SOURCE_FILE: cpu_core_copy_text(info, "src/emu/cpu/powerpc/ppcdrc.cpp"); return true;
		case CPUINFO_REGISTER + REG_GENPCBASE: return true;   // no previous PC is kept
	}
	return false;
}

// Answers come from three layers: the model's own, those shared by all models in drc_info, then
// the common code.
void model_info(const ppc_model &m, running_device *running, uint32_t state, cpuinfo *info)
{
	const bool is4xx = (m.caps & PPC_CAP_4XX) != 0;
	switch (state)
	{
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(m.init); return;
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, m.name); return;
		// Must be handled before drc_info, which would answer with the plain setter and bypass the
		// 4XX registers.
		case CPUINFO_FCT_SET_INFO:
			if (is4xx)
			{
				info->f = reinterpret_cast<genf>(ppcdrc_set_info_4xx);
				return;
			}
			break;
	}
	if (drc_info(state, info))
		return;
	// Information may be asked for before a device is started; the common code is then given a
	// null state.
	powerpc_state *ppc = (running != nullptr && running->token != nullptr) ? ppc_get_state(running) : nullptr;
	if (is4xx)
		ppc4xx_get_info(ppc, state, info);
	else
		ppccom_get_info(ppc, state, info);
}

// The init function is declared ahead of the table because the two refer to each other: the table
// holds its address, and it passes the table on.
#define PPC_MODEL(suffix, name, model, caps, divider) \
	void ppcdrc_init_##suffix(running_device *device, cpu_irq_callback irqcallback); \
	const ppc_model model_##suffix = { name, model, caps, divider, ppcdrc_init_##suffix }; \
	void ppcdrc_init_##suffix(running_device *device, cpu_irq_callback irqcallback) \
	{ \
		ppcdrc_init(model_##suffix, device, irqcallback); \
	}

PPC_MODEL(403ga,   "PowerPC 403GA",   0x00200000, 0x10, 1)
PPC_MODEL(403gcx,  "PowerPC 403GCX",  0x00201400, 0x10, 1)
PPC_MODEL(601,     "PowerPC 601",     0x00010000, 0x0f, 0)
PPC_MODEL(602,     "PowerPC 602",     0x00050200, 0x2f, 4)
PPC_MODEL(603,     "PowerPC 603",     0x00030000, 0x2f, 4)
PPC_MODEL(603e,    "PowerPC 603e",    0x00060103, 0x2f, 4)
PPC_MODEL(603r,    "PowerPC 603R",    0x00071202, 0x2f, 4)
PPC_MODEL(604,     "PowerPC 604",     0x00040000, 0x0f, 4)
PPC_MODEL(mpc8240, "PowerPC MPC8240", 0x00810101, 0x0f, 4)
#undef PPC_MODEL

} // anonymous namespace

#define PPC_GET_INFO(suffix) \
	void ppcdrc_get_info_##suffix(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		model_info(model_##suffix, running, state, info); \
	}

PPC_GET_INFO(403ga)
PPC_GET_INFO(403gcx)
PPC_GET_INFO(601)
PPC_GET_INFO(602)
PPC_GET_INFO(603)
PPC_GET_INFO(603e)
PPC_GET_INFO(603r)
PPC_GET_INFO(604)
PPC_GET_INFO(mpc8240)
#undef PPC_GET_INFO

/* ----- configuration ----- */

void ppcdrc_set_options(running_device *device, uint32_t options)
{
	// Takes effect for blocks compiled from now on; existing code is not flushed.
	ppcdrc_get(ppc_get_state(device))->drcoptions = options;
}

// Registers host memory that generated code may access directly, with start and end both included.
// A fifth region is ignored. The buffer stays the caller's and must outlive the code that has its
// address built in. Accessors pick up a region at the next flush, so regions are best added before
// execution starts.
void ppcdrc_add_fastram(running_device *device, uint32_t start, uint32_t end, uint8_t readonly, void *base)
{
	ppcdrc_state *drc = ppcdrc_get(ppc_get_state(device));
	if (drc->fastram_select < 4)
		drc->fastram[drc->fastram_select++] = { start, end, readonly, base };
}

// Holds sixteen entries and ignores further ones. They are consulted while compiling, so one added
// later does not affect blocks that already exist.
void ppcdrc_add_hotspot(running_device *device, uint32_t pc, uint32_t opcode, uint32_t cycles)
{
	ppcdrc_state *drc = ppcdrc_get(ppc_get_state(device));
	if (drc->hotspot_select < 16)
		drc->hotspot[drc->hotspot_select++] = { pc, opcode, cycles };
}
