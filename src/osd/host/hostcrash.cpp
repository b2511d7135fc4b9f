// hostcrash.cpp - fatal signals on sigaction and an alternate signal stack,
// the stack walk on the unwinder, symbols from dladdr, thread priority.
#include "osd/host/hostcrash.h"

#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

namespace {

// Turns fatal signals into one crash record, hands it to the installed handler and then lets the
// signal end the process. host_crash_install stores the handler and registers
// fatal_signal_handler, which fills a host_crash_info from the signal details and the saved
// processor context. A handler can pass that context to host_crash_stack_walk, which drops the
// frames of the signal handling itself, then name the addresses with host_symbol_for_address and
// print with host_crash_write. The handler pointer and the alternate stack exist once per process,
// so installing again replaces the handler. Thread priority is separate and keeps its own state.
const int fatal_signals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT };

// A fault this close to the stack pointer hit the stack's guard.
constexpr uintptr_t STACK_GUARD_REACH = 0x10000;

host_crash_handler crash_handler;
alignas(16) unsigned char alternate_stack[64 * 1024];

// SIGABRT has no case and gives HOST_EXCEPTION_UNKNOWN, as does a SIGFPE with an unlisted si_code.
// Stack overflow is not decided here: fatal_signal_handler sets it later, because that needs the
// stack pointer.
uint32_t code_for_signal(const siginfo_t *info)
{
	switch (info->si_signo)
	{
		case SIGSEGV:
			return HOST_EXCEPTION_ACCESS_VIOLATION;
		case SIGBUS:
			return HOST_EXCEPTION_DATATYPE_MISALIGNMENT;
		case SIGILL:
			return (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG)
				? HOST_EXCEPTION_PRIV_INSTRUCTION : HOST_EXCEPTION_ILLEGAL_INSTRUCTION;
		case SIGTRAP:
			return (info->si_code == TRAP_TRACE) ? HOST_EXCEPTION_SINGLE_STEP : HOST_EXCEPTION_BREAKPOINT;
		case SIGFPE:
			switch (info->si_code)
			{
				case FPE_INTDIV: return HOST_EXCEPTION_INT_DIVIDE_BY_ZERO;
				case FPE_INTOVF: return HOST_EXCEPTION_INT_OVERFLOW;
				case FPE_FLTDIV: return HOST_EXCEPTION_FLT_DIVIDE_BY_ZERO;
				case FPE_FLTOVF: return HOST_EXCEPTION_FLT_OVERFLOW;
				case FPE_FLTUND: return HOST_EXCEPTION_FLT_UNDERFLOW;
				case FPE_FLTRES: return HOST_EXCEPTION_FLT_INEXACT_RESULT;
				case FPE_FLTINV: return HOST_EXCEPTION_FLT_INVALID_OPERATION;
				case FPE_FLTSUB: return HOST_EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
			}
			return HOST_EXCEPTION_UNKNOWN;
	}
	return HOST_EXCEPTION_UNKNOWN;
}

// Drops registers beyond the array. The AArch64 branch below adds 31 registers and SP, exactly the
// 32 slots. Only the name pointer is kept, so names must outlive the record.
void add_register(host_crash_info *info, const char *name, uintptr_t value)
{
	if (info->register_count < HOST_CRASH_MAX_REGISTERS)
	{
		info->registers[info->register_count].name = name;
		info->registers[info->register_count].value = value;
		info->register_count++;
	}
}

// Fills the program counter, the registers and the stack pointer from the
// context; returns the stack pointer (0 when unknown) and whether the
// faulting access was a write.
uintptr_t read_context(host_crash_info *info, const ucontext_t *uc, int *write)
{
	*write = 0;
#if defined(__x86_64__)
	const greg_t *r = uc->uc_mcontext.gregs;
	static const struct { const char *name; int index; } order[] =
	{
		{ "RAX", REG_RAX }, { "RBX", REG_RBX }, { "RCX", REG_RCX }, { "RDX", REG_RDX },
		{ "RSI", REG_RSI }, { "RDI", REG_RDI }, { "RBP", REG_RBP }, { "RSP", REG_RSP },
		{ "R8",  REG_R8  }, { "R9",  REG_R9  }, { "R10", REG_R10 }, { "R11", REG_R11 },
		{ "R12", REG_R12 }, { "R13", REG_R13 }, { "R14", REG_R14 }, { "R15", REG_R15 }
	};
	info->pc_name = "RIP";
	info->address = uintptr_t(r[REG_RIP]);
	for (const auto &reg : order)
		add_register(info, reg.name, uintptr_t(r[reg.index]));
	// page-fault error code: bit 1 set for a write
	*write = (r[REG_ERR] & 2) != 0;
	return uintptr_t(r[REG_RSP]);
#elif defined(__aarch64__)
	static const char *const names[] =
	{
		"X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10", "X11", "X12", "X13", "X14", "X15",
		"X16", "X17", "X18", "X19", "X20", "X21", "X22", "X23", "X24", "X25", "X26", "X27", "X28", "FP", "LR"
	};
	info->pc_name = "PC";
	info->address = uintptr_t(uc->uc_mcontext.pc);
	for (int i = 0; i < 31; i++)
		add_register(info, names[i], uintptr_t(uc->uc_mcontext.regs[i]));
	add_register(info, "SP", uintptr_t(uc->uc_mcontext.sp));
	return uintptr_t(uc->uc_mcontext.sp);
#else
	(void)uc;
	info->pc_name = "PC";
	return 0;
#endif
}

// Without the reset to SIG_DFL the raised signal would enter fatal_signal_handler again.
void restore_default_and_raise(int sig)
{
	struct sigaction action;
	memset(&action, 0, sizeof(action));
	action.sa_handler = SIG_DFL;
	sigemptyset(&action.sa_mask);
	sigaction(sig, &action, nullptr);
	// blocked while the handler runs: delivered, with the default action, on return
	raise(sig);
}

void fatal_signal_handler(int sig, siginfo_t *siginfo, void *context)
{
	host_crash_info info;
	// Zeroing leaves parameter_count and register_count at 0 on the paths that do not set them.
	memset(&info, 0, sizeof(info));
	info.signal = sig;
	info.code = code_for_signal(siginfo);
	info.context = context;

	int write = 0;
	uintptr_t sp = 0;
	if (context != nullptr)
		sp = read_context(&info, static_cast<const ucontext_t *>(context), &write);
	else
		info.pc_name = "PC";

	// These two codes come with the accessed address in si_addr. Other causes, such as a
	// non-canonical address on x86-64, do not, so they report no parameters.
	if (sig == SIGSEGV && (siginfo->si_code == SEGV_MAPERR || siginfo->si_code == SEGV_ACCERR))
	{
		const uintptr_t fault = uintptr_t(siginfo->si_addr);
		info.parameter_count = 2;
		info.parameters[0] = write;
		info.parameters[1] = fault;
		// The larger value comes first because the subtraction is unsigned. A fault 8 bytes below
		// sp gives 8 and becomes a stack overflow; a null access far from sp stays an access
		// violation.
		const uintptr_t distance = (fault > sp) ? fault - sp : sp - fault;
		if (sp != 0 && distance <= STACK_GUARD_REACH)
			info.code = HOST_EXCEPTION_STACK_OVERFLOW;
	}

	const int saved_errno = errno;
	if (crash_handler != nullptr)
		crash_handler(&info);
	errno = saved_errno;
	restore_default_and_raise(sig);
}

struct walk_state
{
	uintptr_t *frames;
	uintptr_t *pcs;
	int        count;
	int        max;
};

// _Unwind_Backtrace calls this for one frame after another, innermost first; a result other than
// _URC_NO_REASON ends the walk.
_Unwind_Reason_Code walk_one(struct _Unwind_Context *context, void *param)
{
	walk_state *state = static_cast<walk_state *>(param);
	if (state->count >= state->max)
		return _URC_END_OF_STACK;
	const uintptr_t pc = uintptr_t(_Unwind_GetIP(context));
	if (pc == 0)
		return _URC_END_OF_STACK;
	state->frames[state->count] = uintptr_t(_Unwind_GetCFA(context));
	state->pcs[state->count] = pc;
	state->count++;
	return _URC_NO_REASON;
}

} // anonymous namespace

int host_crash_install(host_crash_handler handler)
{
	// the first walk loads the unwinder, which must not happen inside a handler
	uintptr_t frames[4], pcs[4];
	host_crash_stack_walk(nullptr, frames, pcs, 4);

	// Set before the signals are hooked, so a fault right after sigaction already finds it.
	crash_handler = handler;

	stack_t altstack;
	memset(&altstack, 0, sizeof(altstack));
	altstack.ss_sp = alternate_stack;
	altstack.ss_size = sizeof(alternate_stack);
	int ok = (sigaltstack(&altstack, nullptr) == 0);

	struct sigaction action;
	memset(&action, 0, sizeof(action));
	action.sa_sigaction = fatal_signal_handler;
	// SA_ONSTACK lets the handler run when the normal stack is used up; otherwise a stack overflow
	// would end the process without a report.
	action.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&action.sa_mask);
	// One failure does not stop the loop: the remaining signals are still hooked, and the result
	// is 0.
	for (int sig : fatal_signals)
		if (sigaction(sig, &action, nullptr) != 0)
			ok = 0;
	return ok;
}

int host_crash_stack_walk(const void *context, uintptr_t *frames, uintptr_t *pcs, int maxframes)
{
	// Frames are collected before any are skipped, so maxframes counts only those kept. With
	// 64-bit addresses the two arrays take 4 KB of the stack in use, which during a crash is the
	// alternate one.
	constexpr int WALK_MAX = 256;
	uintptr_t allframes[WALK_MAX], allpcs[WALK_MAX];
	walk_state state = { allframes, allpcs, 0, WALK_MAX };
	_Unwind_Backtrace(walk_one, &state);

	// start at the interrupted instruction, or at our caller
	int first = (state.count > 1) ? 1 : state.count;
	if (context != nullptr)
	{
		uintptr_t pc = 0;
#if defined(__x86_64__)
		pc = uintptr_t(static_cast<const ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
		pc = uintptr_t(static_cast<const ucontext_t *>(context)->uc_mcontext.pc);
#endif
		// Frames before the match belong to the signal handling. Without a match the trace starts
		// at this function's caller.
		for (int i = 0; i < state.count; i++)
			if (allpcs[i] == pc)
			{
				first = i;
				break;
			}
	}

	int count = 0;
	for (int i = first; i < state.count && count < maxframes; i++, count++)
	{
		frames[count] = allframes[i];
		pcs[count] = allpcs[i];
	}
	return count;
}

int host_symbol_for_address(uintptr_t address, const char **name, uintptr_t *displacement)
{
	Dl_info info;
	// dladdr can find the loaded object but no symbol in it, hence the second test. The outputs
	// are untouched on failure.
	if (dladdr(reinterpret_cast<void *>(address), &info) == 0 || info.dli_sname == nullptr)
		return 0;
	*name = info.dli_sname;
	*displacement = address - uintptr_t(info.dli_saddr);
	return 1;
}

void host_crash_write(const char *text)
{
	size_t left = strlen(text);
	while (left > 0)
	{
		const ssize_t written = ::write(STDERR_FILENO, text, left);
		if (written < 0)
		{
			if (errno == EINTR)
				continue;
			return;
		}
		text += written;
		left -= size_t(written);
	}
}

int host_set_thread_priority(int priority)
{
	static int base_nice = 0;
	static bool base_known = false;
	if (!base_known)
	{
		// -1 is also a valid nice value, so only errno, cleared first, tells it from a failure.
		errno = 0;
		const int value = getpriority(PRIO_PROCESS, 0);
		if (value != -1 || errno == 0)
			base_nice = value;
		base_known = true;
	}
	// Nice runs the other way from priority and is counted from the value at the first call, so
	// requests do not add up. With a base of 10, priority 5 gives 5, and -15 gives 25, cut to 19.
	int nice = base_nice - priority;
	if (nice < -20)
		nice = -20;
	if (nice > 19)
		nice = 19;
	// Linux keeps nice values per thread, so passing the thread id changes this thread alone.
	const pid_t tid = pid_t(syscall(SYS_gettid));
	return setpriority(PRIO_PROCESS, id_t(tid), nice) == 0;
}
