/* dsi.c - storage interrupts with translation on (ppcrun only: it needs
   supervisor state). DBAT0 and IBAT0 map the first 16 MB; a load and a
   store at 0x20000000 find no translation, and so does a call there. The
   DSI handler at 0x300 keeps DSISR, DAR and SRR0 and returns past the
   access; the ISI handler at 0x400 keeps SRR1 and DSISR and returns to LR. */
#include "ppcsys.h"

extern u32 dsi_handler[], dsi_handler_end[];
__asm__(".globl dsi_handler\n"
        "dsi_handler:\n"
        "\tmfspr 20,18\n"
        "\tmfspr 21,19\n"
        "\tmfsrr0 22\n"
        "\taddi 23,22,4\n"
        "\tmtsrr0 23\n"
        "\trfi\n"
        ".globl dsi_handler_end\n"
        "dsi_handler_end:\n");

extern u32 isi_handler[], isi_handler_end[];
__asm__(".globl isi_handler\n"
        "isi_handler:\n"
        "\tmfsrr1 20\n"
        "\tmfspr 21,18\n"
        "\tmflr 22\n"
        "\tmtsrr0 22\n"
        "\trfi\n"
        ".globl isi_handler_end\n"
        "isi_handler_end:\n");

static void fetch(u32 address)
{
	u32 srr1, dsisr;
	__asm__ volatile("lis 3,0x1234\n\tmtspr 18,3\n\tli 20,0\n\tli 21,0\n\t"
	                 "mfmsr 3\n\tori 3,3,0x20\n\tmtmsr 3\n\tisync\n\t"
	                 "mtctr %2\n\tbctrl\n\t"
	                 "mfmsr 3\n\trlwinm 3,3,0,27,25\n\tmtmsr 3\n\tisync\n\t"
	                 "mr %0,20\n\tmr %1,21"
	                 : "=r"(srr1), "=r"(dsisr)
	                 : "r"(address)
	                 : "r3", "r20", "r21", "r22", "lr", "ctr", "memory");
	put_hex("isi_status", srr1 & 0x58000000);
	put_hex("isi_dsisr", dsisr);
}

static void access(int store, u32 address)
{
	u32 dsisr, dar, srr0, at;
	__asm__ volatile("li 20,0\n\tli 21,0\n\tli 22,0\n\t"
	                 "mfmsr 3\n\tori 3,3,0x10\n\tmtmsr 3\n\tisync\n\t"
	                 "bl 1f\n1:\tmflr %3\n\t"
	                 "cmpwi %5,0\n\tbeq 2f\n\tstw 3,0(%4)\n\tb 3f\n2:\tlwz 3,0(%4)\n3:\t"
	                 "mfmsr 3\n\trlwinm 3,3,0,28,26\n\tmtmsr 3\n\tisync\n\t"
	                 "mr %0,20\n\tmr %1,21\n\tmr %2,22"
	                 : "=r"(dsisr), "=r"(dar), "=r"(srr0), "=&r"(at)
	                 : "b"(address), "r"(store)
	                 : "r3", "r20", "r21", "r22", "r23", "lr", "cr0", "memory");
	put_hex("dsisr", dsisr);
	put_hex("dar", dar);
	put_hex("srr0_offset", srr0 - at);
}

int main(void)
{
	u32 *vector = (u32 *)0x300;
	for (u32 *p = dsi_handler; p < dsi_handler_end; p++)
		*vector++ = *p;
	vector = (u32 *)0x400;
	for (u32 *p = isi_handler; p < isi_handler_end; p++)
		*vector++ = *p;
	__asm__ volatile("lis 3,0x0080\n\tmtsdr1 3\n\t"       /* an empty page table at 8 MB */
	                 "li 3,0x1ff\n\tmtspr 536,3\n\t"         /* DBAT0U: 16 MB, Vs, Vp */
	                 "li 3,2\n\tmtspr 537,3\n\t"         /* DBAT0L: read/write */
	                 "li 3,0x1ff\n\tmtspr 528,3\n\t"         /* IBAT0U */
	                 "li 3,2\n\tmtspr 529,3\n\tisync"       /* IBAT0L */
	                 : : : "r3");
	access(0, 0x20000000);
	access(1, 0x20000010);
	fetch(0x20000000);
	return 0;
}
