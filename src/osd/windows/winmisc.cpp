// winmisc.cpp - ticks, sleeping, clipboard, debugger break and system-code-
// page characters.
#include "osd/windows/winmisc.h"
#include "osd/windows/strconv.h"
#include "osd/windows/winutf8.h"
#include "osd/host/hostsys.h"
#include "osd/host/hosttext.h"
#include "osd/osdcore.h"

#include <atomic>

int osd_num_processors = 0;

namespace {

// 0 until the first osd_ticks_now or osd_sleep; a race between the first
// callers stores the same values.
std::atomic<osd_ticks_t> ticks_per_second{0};
std::atomic<bool> use_counter{false};

osd_ticks_t init_ticks()
{
	osd_ticks_t rate = host_performance_frequency();
	use_counter.store(rate != 0, std::memory_order_relaxed);
	if (rate == 0)
		rate = 1000;
	ticks_per_second.store(rate, std::memory_order_release);
	return rate;
}

} // anonymous namespace

std::atomic<const osd_clock *> osd_clock_hook{ nullptr };

osd_ticks_t osd_ticks_now()
{
	if (const osd_clock *clock = osd_clock_hook.load(std::memory_order_relaxed))
		return clock->now();
	if (ticks_per_second.load(std::memory_order_acquire) == 0)
		init_ticks();
	return use_counter.load(std::memory_order_relaxed) ? host_performance_counter() : host_milliseconds();
}

osd_ticks_t osd_ticks_rate()
{
	if (const osd_clock *clock = osd_clock_hook.load(std::memory_order_relaxed))
		return clock->rate();
	return ticks_per_second.load(std::memory_order_acquire);
}

void osd_sleep(osd_ticks_t duration)
{
	if (const osd_clock *clock = osd_clock_hook.load(std::memory_order_relaxed))
		return clock->sleep(duration);
	osd_ticks_t rate = ticks_per_second.load(std::memory_order_acquire);
	if (rate == 0)
		rate = init_ticks();

	// duration * 1000 / rate without overflowing
	uint64_t msec = (duration / rate) * 1000 + (duration % rate) * 1000 / rate;

	// Sleep 2 ms short so that the caller can spin to the exact moment;
	// thread priorities are not raised on this host.
	if (msec >= 2)
		host_sleep_ms(msec - 2);
}

char *osd_get_clipboard_text()
{
	char16_t *wide = host_clipboard_unicode_text();
	if (wide == nullptr)
		return nullptr;
	char *result = utf8_from_wstring(wide);
	osd_heap_free(wide);
	return result;
}

void osd_debugger_break(const char *message)
{
	if (!host_debugger_present())
		return;
	win_output_debug_string_utf8(message);
	host_debug_break();
}

int osd_char_to_codepoint(uint32_t *codepoint, const char *src, size_t srclen)
{
	// The system code page has no lead bytes: every character is one byte.
	int count = (srclen < 1) ? int(srclen) : 1;
	char16_t unit = 0;
	*codepoint = (count > 0 && host_multibyte_to_wide(HOST_CP_ACP, src, count, &unit, 1) == 1) ? unit : 0;
	return count;
}

int win_is_gui_application()
{
	return 0;
}
