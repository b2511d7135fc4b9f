// os9dasm.cpp - the OS-9 system calls in 6809 disassemblies.
#include "os9dasm.h"

#include <cstdio>

namespace {

// clang-format off
constexpr const char *kOs9Calls[0x91] = {
	/* 00 */ "F$Link", "F$Load", "F$UnLink", "F$Fork", "F$Wait", "F$Chain", "F$Exit", "F$Mem",
	/* 08 */ "F$Send", "F$Icpt", "F$Sleep", "F$SSpd", "F$ID", "F$SPrior", "F$SSWI", "F$PErr",
	/* 10 */ "F$PrsNam", "F$CmpNam", "F$SchBit", "F$AllBit", "F$DelBit", "F$Time", "F$STime", "F$CRC",
	/* 18 */ "F$GPrDsc", "F$GBlkMp", "F$GModDr", "F$CpyMem", "F$SUser", "F$UnLoad", "F$Alarm", nullptr,
	/* 20 */ nullptr, "F$NMLink", "F$NMLoad", nullptr, nullptr, "F$TPS", "F$TimAlm", "F$VIRQ",
	/* 28 */ "F$SRqMem", "F$SRtMem", "F$IRQ", "F$IOQu", "F$AProc", "F$NProc", "F$VModul", "F$Find64",
	/* 30 */ "F$All64", "F$Ret64", "F$SSvc", "F$IODel", "F$SLink", "F$Boot", "F$BtMem", "F$GProcP",
	/* 38 */ "F$Move", "F$AllRAM", "F$AllImg", "F$DelImg", "F$SetImg", "F$FreeLB", "F$FreeHB", "F$AllTsk",
	/* 40 */ "F$DelTsk", "F$SetTsk", "F$ResTsk", "F$RelTsk", "F$DATLog", "F$DATTmp", "F$LDAXY", "F$LDAXYP",
	/* 48 */ "F$LDDDXY", "F$LDABX", "F$STABX", "F$AllPrc", "F$DelPrc", "F$ELink", "F$FModul", "F$MapBlk",
	/* 50 */ "F$ClrBlk", "F$DelRAM", "F$GCMDir", "F$AlHRam", nullptr, nullptr, nullptr, nullptr,
	/* 58 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 60 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 68 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 70 */ "F$RegDmp", "F$NVRAM", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 78 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 80 */ "I$Attach", "I$Detach", "I$Dup", "I$Create", "I$Open", "I$MakDir", "I$ChgDir", "I$Delete",
	/* 88 */ "I$Seek", "I$Read", "I$Write", "I$ReadLn", "I$WritLn", "I$GetStt", "I$SetStt", "I$Close",
	/* 90 */ "I$DeletX",
};
// clang-format on

} // anonymous namespace

// The result depends only on the three bytes at oprom; the address, the options and the device
// play no part. When it returns 0 it has not written to buffer.
DASM_ENTRY(os9_dasm)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	// The tests run left to right, so the range check guards the table lookup: the table has 0x91
	// entries and 0x90 is the last index. A null entry marks a number without a name, so 10 3F 06
	// gives F$Exit while 10 3F 1F is in range but still refused.
	if (oprom[0] != 0x10 || oprom[1] != 0x3f || oprom[2] > 0x90 || kOs9Calls[oprom[2]] == nullptr)
		return 0;
	std::snprintf(buffer, DASM_BUFFER_SIZE, "OS9   %s", kOs9Calls[oprom[2]]);
	// Counts the two opcode bytes and the call number, so the disassembly resumes after the number
	// instead of decoding it as an instruction.
	return 3;
}
