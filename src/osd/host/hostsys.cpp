// hostsys.cpp - clock, sleeping, clipboard, debugger and program services on
// POSIX and SDL2.
#include "osd/host/hostsys.h"
#include "osd/host/hosttext.h"
#include "osd/osdcore.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

// Supplies time, sleep, clipboard, debugger, path and message box services, mostly as thin calls
// into POSIX, /proc and SDL. The clock functions share one monotonic nanosecond source, and text
// crosses between UTF-16 at the interface and UTF-8 inside. Termination signals take a longer
// path: the signal handler writes to a pipe, and a detached thread reads it and calls the
// registered function.
uint64_t monotonic_ns()
{
	struct timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

bool sdl_video_running()
{
	return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // anonymous namespace

uint64_t host_performance_frequency()
{
	return 1000000000u;
}

uint64_t host_performance_counter()
{
	return monotonic_ns();
}

uint32_t host_milliseconds()
{
	// Wraps after 2^32 ms, about 49.7 days, so compare times by unsigned difference.
	return uint32_t(monotonic_ns() / 1000000u);
}

void host_sleep_ms(uint64_t milliseconds)
{
	struct timespec ts;
	ts.tv_sec = time_t(milliseconds / 1000);
	ts.tv_nsec = long(milliseconds % 1000) * 1000000L;
	// When a signal interrupts the sleep, nanosleep stores the remaining time in ts, and the loop
	// sleeps just that.
	while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
		;
}

char16_t *host_clipboard_unicode_text()
{
	if (!sdl_video_running() || !SDL_HasClipboardText())
		return nullptr;
	char *text = SDL_GetClipboardText();
	if (text == nullptr)
		return nullptr;
	char16_t *result = nullptr;
	// Measures first, then converts into a block of that size. Empty text counts as no text and
	// returns null.
	int units = (text[0] != 0) ? host_multibyte_to_wide(HOST_CP_UTF8, text, -1, nullptr, 0) : 0;
	if (units != 0)
	{
		result = static_cast<char16_t *>(osd_heap_alloc(size_t(units) * sizeof(char16_t)));
		// A second pass that yields another count is treated as a failure, and the block is freed.
		if (result != nullptr && host_multibyte_to_wide(HOST_CP_UTF8, text, -1, result, units) != units)
		{
			osd_heap_free(result);
			result = nullptr;
		}
	}
	SDL_free(text);
	return result;
}

int host_debugger_present()
{
	FILE *status = std::fopen("/proc/self/status", "r");
	if (status == nullptr)
		return 0;
	char line[256];
	long tracer = 0;
	while (std::fgets(line, sizeof(line), status) != nullptr)
		if (std::strncmp(line, "TracerPid:", 10) == 0)
		{
			// The kernel reports the process id of the tracer here, 0 when there is none.
			tracer = std::strtol(line + 10, nullptr, 10);
			break;
		}
	std::fclose(status);
	return tracer != 0;
}

void host_debug_break()
{
	std::raise(SIGTRAP);
}

void host_output_debug_string(const char16_t *text)
{
	std::string utf8;
	if (!host_debugger_present() || !host_wide_to_utf8_string(text, utf8))
		return;
	std::fprintf(stderr, "%s\n", utf8.c_str());
}

uint32_t host_module_file_name(char16_t *buffer, uint32_t size)
{
	if (size == 0)
		return 0;
	char path[4096];
	// readlink adds no terminator, so one byte is kept back for it.
	ssize_t len = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (len <= 0)
		return 0;
	path[len] = 0;
	int units = host_multibyte_to_wide(HOST_CP_UTF8, path, -1, nullptr, 0);
	if (units == 0)
		return 0;
	// A cut path returns size, while a complete one returns at most size - 1, so the caller can
	// tell them apart.
	if (uint32_t(units) > size)
	{
		// Cut to fit, as the platform does.
		int got = 0;
		for (ssize_t n = len; n > 0 && got == 0; n--)
			got = host_multibyte_to_wide(HOST_CP_UTF8, path, int(n), buffer, int(size - 1));
		buffer[got] = 0;
		return size;
	}
	host_multibyte_to_wide(HOST_CP_UTF8, path, -1, buffer, units);
	return uint32_t(units - 1);
}

bool host_stderr_is_terminal()
{
	return isatty(STDERR_FILENO) == 1;
}

int host_message_box(const char16_t *text, const char16_t *caption, uint32_t type)
{
	std::string utf8_text, utf8_caption;
	if (text != nullptr)
		host_wide_to_utf8_string(text, utf8_text);
	if (caption != nullptr)
		host_wide_to_utf8_string(caption, utf8_caption);
	else
		utf8_caption = "Error";

	if (sdl_video_running())
	{
		// The icon bits of the box type: 0x10 stop, 0x30 exclamation, 0x40 information.
		uint32_t icon = type & 0xf0;
		Uint32 flags = (icon == 0x10) ? SDL_MESSAGEBOX_ERROR : (icon == 0x30) ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
		// If SDL cannot show the box, the message still reaches standard error below. The answer
		// is 1 either way.
		if (SDL_ShowSimpleMessageBox(flags, utf8_caption.c_str(), utf8_text.c_str(), nullptr) == 0)
			return 1;
	}
	std::fprintf(stderr, "%s: %s\n", utf8_caption.c_str(), utf8_text.c_str());
	return 1;
}

/* ----- termination signals ----- */

namespace {

// The signal handler only counts and writes a byte to a pipe; a thread of
// its own reads the pipe and calls the handler outside signal context.
std::mutex termination_lock;
void (*termination_func)(void *);
void *termination_param;
int termination_pipe[2] = { -1, -1 };
std::atomic<int> termination_count{ 0 };

void termination_signal(int sig)
{
	// Only the first signal goes to the thread. A second one, of either kind, restores the default
	// action and raises itself again, so the program can still be ended when its handler hangs.
	if (termination_count.fetch_add(1) != 0)
	{
		signal(sig, SIG_DFL);
		raise(sig);
		return;
	}
	// write may change errno, which the interrupted code could be about to read.
	const int saved = errno;
	const char byte = 1;
	ssize_t written = write(termination_pipe[1], &byte, 1);
	(void)written;
	errno = saved;
}

void termination_thread(int fd)
{
	for (;;)
	{
		char byte;
		const ssize_t got = read(fd, &byte, 1);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			return;
		// The function runs with this lock held, so replacing the handler waits for a running
		// call, and the function itself must not call host_set_termination_handler.
		std::lock_guard<std::mutex> guard(termination_lock);
		if (termination_func != nullptr)
			termination_func(termination_param);
	}
}

} // anonymous namespace

bool host_set_termination_handler(void (*func)(void *param), void *param)
{
	std::lock_guard<std::mutex> guard(termination_lock);
	// The pipe and its thread are made once and serve later handlers too.
	if (func != nullptr && termination_pipe[0] < 0)
	{
		int fds[2];
		if (pipe2(fds, O_CLOEXEC) != 0)
			return false;
		try
		{
			std::thread(termination_thread, fds[0]).detach();
		}
		catch (const std::system_error &)
		{
			close(fds[0]);
			close(fds[1]);
			return false;
		}
		// Stored only after the thread has started, so a failed attempt can be repeated.
		termination_pipe[0] = fds[0];
		termination_pipe[1] = fds[1];
	}
	termination_func = func;
	termination_param = param;
	// Lets the next signal count as a first one for the new handler.
	termination_count = 0;

	struct sigaction action;
	std::memset(&action, 0, sizeof(action));
	sigemptyset(&action.sa_mask);
	action.sa_handler = (func != nullptr) ? termination_signal : SIG_DFL;
	action.sa_flags = SA_RESTART;
	for (int sig : { SIGINT, SIGTERM })
	{
		// a signal the program was started to ignore stays ignored
		struct sigaction old;
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
			continue;
		sigaction(sig, &action, nullptr);
	}
	return true;
}

void host_ignore_file_size_signal()
{
	// A write past the file size limit then fails with EFBIG instead of ending the process.
	signal(SIGXFSZ, SIG_IGN);
}
