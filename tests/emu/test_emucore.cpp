// Core exceptions and the routines that raise them.
#include "emu/emucore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(EmuFatalError, MessageAndExitCode)
{
	// %X prints no prefix, hence 1234. Without a leading number the exit code is 0.
	emu_fatalerror plain("Unable to allocate bank '%s' at %X", "bank1", 0x1234);
	EXPECT_STREQ(plain.text(), "Unable to allocate bank 'bank1' at 1234");
	EXPECT_EQ(plain.exit_code(), 0);

	// A leading integer selects the constructor that takes an exit code before the format.
	emu_fatalerror coded(2, "ERROR: required files are missing, the system cannot be run.");
	EXPECT_STREQ(coded.text(), "ERROR: required files are missing, the system cannot be run.");
	EXPECT_EQ(coded.exit_code(), 2);

	// what() is the standard one, never the message.
	EXPECT_STRNE(plain.what(), plain.text());
	EXPECT_EQ(std::string(plain.what()), std::exception().what());
}

TEST(EmuFatalError, CopyKeepsTextAndCode)
{
	emu_fatalerror *original = new emu_fatalerror(4, "Device %s load (%s) failed: %s", "cart", "x.bin", "not found");
	emu_fatalerror copy(*original);
	// The original is gone before the copy is read, so the copy must hold its own text; a shared
	// pointer would dangle here.
	delete original;
	EXPECT_STREQ(copy.text(), "Device cart load (x.bin) failed: not found");
	EXPECT_EQ(copy.exit_code(), 4);

	try
	{
		try
		{
			throw_fatalerror("inner %d", 1);
		}
		catch (emu_fatalerror &error)
		{
			// This throws a new object from inside the handler. The inner exception is destroyed
			// when its handler is left, yet the outer handler must still read the message.
			throw emu_fatalerror(error);
		}
	}
	catch (emu_fatalerror &error)
	{
		EXPECT_STREQ(error.text(), "inner 1");
	}
}

TEST(EmuFatalError, LongMessagesAreCut)
{
	// At most 1023 characters are kept: a message of 1024 loses one, and one of 5000 loses 3977.
	// Length 0 gives an empty text, not null.
	struct { size_t length; size_t stored; } cases[] = { { 0, 0 }, { 1023, 1023 }, { 1024, 1023 }, { 5000, 1023 } };
	for (const auto &test : cases)
	{
		std::string message(test.length, 'x');
		// The 'a' marks the beginning, so the comparison shows that the head of the message is
		// kept and not its tail. An empty string has no character to replace.
		if (test.length > 0)
			message[0] = 'a';
		emu_fatalerror error("%s", message.c_str());
		EXPECT_EQ(std::strlen(error.text()), test.stored) << test.length;
		EXPECT_EQ(std::string(error.text()), message.substr(0, test.stored));
	}
}

TEST(EmuFatalError, ConstructionWritesNothingWithoutADebugger)
{
	::testing::internal::CaptureStdout();
	::testing::internal::CaptureStderr();
	emu_fatalerror error("silent %d", 1);
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(EmuFatalError, ThrowingRoutines)
{
	// clang-format off
	struct { void (*raise)(); int code; const char *text; } cases[] = {
		{ [] { throw_fatalerror("a %s", "b"); }, 0, "a b" },
		{ [] { throw_fatalerror_code(nullptr, 4, "c %d", 5); }, 4, "c 5" },
		{ [] { fatal_error("Error adding object named '%s'", "maincpu"); }, 0, "Error adding object named 'maincpu'" },
		{ [] { fatal_error_code(nullptr, 2, "missing"); }, 2, "missing" },
	};
	// clang-format on
	for (const auto &test : cases)
	{
		try
		{
			test.raise();
			// Reached only when the routine returns. ADD_FAILURE doesn't throw, so the loop goes
			// on to the next case.
			ADD_FAILURE() << "returned: " << test.text;
		}
		catch (const emu_exception &base)
		{
			// Casting a pointer yields null for another exception type, where a reference cast
			// would throw; the ASSERT below then stops before null is used.
			const auto *error = dynamic_cast<const emu_fatalerror *>(&base);
			ASSERT_NE(error, nullptr) << test.text;
			EXPECT_STREQ(error->text(), test.text);
			EXPECT_EQ(error->exit_code(), test.code);
		}
	}

	// The retry signal of device start is an emu_exception without a message.
	EXPECT_THROW(throw device_missing_dependencies(), emu_exception);
}

TEST(EmuFatalError, FailedCheck)
{
	// clang-format off
	struct { const char *file; const char *shown; } cases[] = {
		{ "src/emu/video", "src/emu/video" },
		{ "/work/main/src/emu/video.cpp", "src/emu/video" },
		{ "/home/src/build/src/drux/machine/bebox.cpp", "src/drux/machine/bebox" },
		{ "mysrc/emu/a.b/x", "mysrc/emu/a.b/x" },
	};
	// clang-format on
	for (const auto &test : cases)
	{
		try
		{
			// The shown path starts at the last directory named exactly src and loses its
			// extension. "/home/src/build/src/drux/..." therefore starts at the second src,
			// "mysrc" is no match, and the dot in the directory "a.b" cuts nothing.
			fatal_check_failed("Video buffers spriteram but spriteram size is 0", test.file, 324);
		}
		catch (const emu_fatalerror &error)
		{
			EXPECT_EQ(std::string(error.text()),
				std::string("Fatal error: Video buffers spriteram but spriteram size is 0 (") + test.shown + ":324)");
			EXPECT_EQ(error.exit_code(), 0);
		}
	}

	fatal_check(1 + 1 == 2, "not raised");
	// The failing check must stay on the very next line, since its message carries that line
	// number. Lines may be added elsewhere without harm.
	int line = __LINE__ + 1;
	try { fatal_check(1 + 1 == 3, "Out of scheduling quantum slots!"); ADD_FAILURE(); }
	catch (const emu_fatalerror &error)
	{
		std::string text = error.text();
		// rfind with position 0 can match only at the start, so this is a prefix test.
		EXPECT_EQ(text.rfind("Fatal error: Out of scheduling quantum slots! (", 0), 0u) << text;
		// Only the end of the path is compared, because what __FILE__ holds in front of it depends
		// on how the build names the source.
		EXPECT_NE(text.find("test_emucore:" + std::to_string(line) + ")"), std::string::npos) << text;
		EXPECT_EQ(text.find(".cpp"), std::string::npos) << text;
	}
}

} // anonymous namespace
