// seam.h - a test's hook in one of the code's seams.
//
// A seam is a hook pointer that the code calls in place of a routine while it
// is set. scoped_seam<slot, hook> puts the hook there for the guard's life,
// counts its calls and, at the end, fails the test unless the code called it:
// a seam that the code stops using shows as a failure, not as a test that
// quietly checks nothing. A test that shows the code leaves the routine
// alone says so (seam_use::never_called) and fails if it was called. The slot
// may be a plain or an atomic pointer.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

namespace seam_detail {

template<auto Hook, typename F = decltype(Hook)>
struct counted;

template<auto Hook, typename R, typename... A>
struct counted<Hook, R (*)(A...)>
{
	static inline std::atomic<int> calls{ 0 };
	static R call(A... args)
	{
		calls.fetch_add(1, std::memory_order_relaxed);
		return Hook(std::forward<A>(args)...);
	}
};

} // namespace seam_detail

enum class seam_use
{
	called,
	never_called
};

template<auto &Slot, auto Hook>
class scoped_seam
{
	using counted = seam_detail::counted<Hook>;

public:
	explicit scoped_seam(seam_use use = seam_use::called) : use(use)
	{
		counted::calls = 0;
		saved = Slot;
		Slot = &counted::call;
	}
	~scoped_seam()
	{
		Slot = saved;
		if (use == seam_use::called)
		{
			EXPECT_GT(counted::calls.load(), 0) << "the seam never called its hook: " << __PRETTY_FUNCTION__;
		}
		else
		{
			EXPECT_EQ(counted::calls.load(), 0) << "the seam called its hook: " << __PRETTY_FUNCTION__;
		}
	}
	scoped_seam(const scoped_seam &) = delete;
	scoped_seam &operator=(const scoped_seam &) = delete;

	int calls() const { return counted::calls.load(); }

private:
	seam_use use;
	decltype(&counted::call) saved;
};
