// Option resolution for image creation.
#include "drux/opresolv.h"

#include <gtest/gtest.h>

namespace {

// clang-format off
OPTION_GUIDE_START(floppy_guide)
	OPTION_INT('H', "heads", "Heads")
	OPTION_INT('T', "tracks", "Tracks")
	OPTION_INT('S', "sectors", "Sectors")
	OPTION_INT('L', "sectorlength", "Sector Bytes")
	OPTION_INT('I', "interleave", "Interleave")
	OPTION_INT('F', "firstsectorid", "First Sector")
	OPTION_STRING('N', "name", "Name")
	OPTION_ENUM_START('D', "density", "Density")
		OPTION_ENUM(1, "SD", "Single")
		OPTION_ENUM(2, "DD", "Double")
	OPTION_ENUM_END
// clang-format on
OPTION_GUIDE_END

const char spec[] = "H1-[2]T70/[80]S[9]/18L[512]F[1]ND1/[2]";

// Reading the specification: H1-[2] is the range 1 to 2 with default 2, T70/[80] is two single
// values with default 80, and N carries no range at all. The brackets mark the default.
TEST(OptionResolution, DefaultsRangesAndLookups)
{
	option_resolution *res = option_resolution_create(floppy_guide, spec);
	ASSERT_NE(res, nullptr);
	EXPECT_EQ(res->option_count, 7u);   // I is not in the specification
	// No value was added, so finishing fills in the defaults that the lookups below expect. An
	// option left out of the specification, such as I, looks up as -1.
	EXPECT_EQ(option_resolution_finish(res), OPTIONRESOLUTION_ERROR_SUCCESS);
	static const struct { char letter; int value; } defaults[] =
		{ { 'H', 2 }, { 'T', 80 }, { 'S', 9 }, { 'L', 512 }, { 'F', 1 }, { 'D', 2 }, { 'I', -1 } };
	for (const auto &c : defaults)
		EXPECT_EQ(option_resolution_lookup_int(res, c.letter), c.value) << c.letter;
	// N has no default, yet after the finish its lookup gives an empty string and not null.
	EXPECT_STREQ(option_resolution_lookup_string(res, 'N'), "");
	// One side has to be a std::string, since == on two char pointers would compare addresses.
	EXPECT_EQ(option_resolution_find_option(res, 'T')->identifier, std::string("tracks"));
	EXPECT_EQ(option_resolution_index_option(res, 0)->parameter, uint32_t('H'));
	// Indexes count from 0, so the seven options end at index 6.
	EXPECT_EQ(option_resolution_index_option(res, 7), nullptr);
	option_resolution_close(res);

	// The list is closed by an entry whose min is -1, which takes a slot too. T gives 70-70, 80-80
	// and the end mark, three of the four slots; H gives 1-2 and the end mark.
	option_range ranges[4];
	EXPECT_EQ(option_resolution_listranges(spec, 'T', ranges, 4), OPTIONRESOLUTION_ERROR_SUCCESS);
	EXPECT_EQ(ranges[0].min, 70); EXPECT_EQ(ranges[0].max, 70);
	EXPECT_EQ(ranges[1].min, 80); EXPECT_EQ(ranges[1].max, 80);
	EXPECT_EQ(ranges[2].min, -1);
	EXPECT_EQ(option_resolution_listranges(spec, 'H', ranges, 4), OPTIONRESOLUTION_ERROR_SUCCESS);
	EXPECT_EQ(ranges[0].min, 1); EXPECT_EQ(ranges[0].max, 2);
	EXPECT_EQ(ranges[1].min, -1);
	// with room for one range only the list stays empty
	EXPECT_EQ(option_resolution_listranges(spec, 'H', ranges, 1), OPTIONRESOLUTION_ERROR_SUCCESS);
	EXPECT_EQ(ranges[0].min, -1);

	// Starting from 0 shows that the call writes -1 even when it reports an error.
	int value = 0;
	EXPECT_EQ(option_resolution_getdefault(spec, 'X', &value), OPTIONRESOLUTION_ERROR_SYNTAX);
	EXPECT_EQ(value, -1);
	EXPECT_EQ(option_resolution_getdefault("H1-2", 'H', &value), OPTIONRESOLUTION_ERROR_SUCCESS);
	EXPECT_EQ(value, -1);   // no brackets, no default
	EXPECT_EQ(option_resolution_countoptions(floppy_guide, spec), 7u);
	EXPECT_TRUE(option_resolution_contains(spec, 'F'));
	EXPECT_FALSE(option_resolution_contains(spec, 'I'));
}

TEST(OptionResolution, AddingValues)
{
	static const struct { const char *param, *value; optreserr_t result; } cases[] =
	{
		{ "tracks", "75", OPTIONRESOLUTION_ERROR_PARAMOUTOFRANGE },   // strictly between 70 and 80
		{ "tracks", "90", OPTIONRESOLUTION_ERROR_SUCCESS },           // a refused value can be given again;
		                                                              // above the last number passes here
		{ "heads", "2", OPTIONRESOLUTION_ERROR_SUCCESS },
		{ "heads", "1", OPTIONRESOLUTION_ERROR_PARAMALREADYSPECIFIED },
		{ "interleave", "1", OPTIONRESOLUTION_ERROR_PARAMNOTFOUND },  // not in the specification
		{ "nosuch", "1", OPTIONRESOLUTION_ERROR_PARAMNOTFOUND },
		{ "Heads", "1", OPTIONRESOLUTION_ERROR_PARAMNOTFOUND },       // identifiers are case-sensitive
		{ "density", "sd", OPTIONRESOLUTION_ERROR_SUCCESS },          // choices are not
		{ "name", "Disk One", OPTIONRESOLUTION_ERROR_SUCCESS },
		{ "sectors", "-4", OPTIONRESOLUTION_ERROR_PARAMNOTSPECIFIED },
	};
	// The cases share one resolution and depend on their order: heads=1 is refused because heads=2
	// was accepted before it, while tracks=90 is accepted because tracks=75 was not.
	option_resolution *res = option_resolution_create(floppy_guide, spec);
	ASSERT_NE(res, nullptr);
	for (const auto &c : cases)
		EXPECT_EQ(option_resolution_add_param(res, c.param, c.value), c.result) << c.param << "=" << c.value;
	// A fresh resolution is needed because density already has a value in the first one, and a
	// second value for an option is refused for that reason alone.
	option_resolution *other = option_resolution_create(floppy_guide, spec);
	EXPECT_EQ(option_resolution_add_param(other, "density", "quad"), OPTIONRESOLUTION_ERROR_BADPARAM);
	option_resolution_close(other);

	// Finishing completes the options that were not given and keeps the given ones, so T stays 90
	// instead of going to its default 80.
	EXPECT_EQ(option_resolution_finish(res), OPTIONRESOLUTION_ERROR_SUCCESS);
	EXPECT_EQ(option_resolution_lookup_int(res, 'T'), 90);
	// isvalidvalue holds a number to the listed ranges, so it refuses the 90 that add_param took.
	// 18 passes because S[9]/18 lists it as a single value.
	EXPECT_EQ(option_resolution_isvalidvalue(spec, 'T', 90), OPTIONRESOLUTION_ERROR_PARAMOUTOFRANGE);
	EXPECT_EQ(option_resolution_isvalidvalue(spec, 'S', 18), OPTIONRESOLUTION_ERROR_SUCCESS);
	// "sd" matched the choice SD, whose value 1 replaces the default 2.
	EXPECT_EQ(option_resolution_lookup_int(res, 'D'), 1);
	// a given string survives the finish
	EXPECT_STREQ(option_resolution_lookup_string(res, 'N'), "Disk One");
	option_resolution_close(res);
}

TEST(OptionResolution, SyntaxErrors)
{
	static const char *const bad[] = { "H[1-2]", "T]80", "H1--2", "H1-/2", "H[1]2[3]", "H[[1]]", "H1x", "H" };
	for (const char *text : bad)
	{
		int value;
		EXPECT_EQ(option_resolution_getdefault(text, 'H', &value) == OPTIONRESOLUTION_ERROR_SYNTAX ||
		          option_resolution_getdefault(text, 'T', &value) == OPTIONRESOLUTION_ERROR_SYNTAX, true) << text;
	}
	EXPECT_STREQ(option_resolution_error_string(OPTIONRESOLUTION_ERROR_PARAMALREADYSPECIFIED), "Paramter specified multiple times");
	EXPECT_EQ(option_resolution_error_string(optreserr_t(9)), nullptr);

	// Type 9 is not one the resolver accepts, so creation gives null and counting gives 0. The
	// OPTIONTYPE_END row closes the guide.
	static const option_guide broken[] = { { 9, 'X', "x", "X" }, { OPTIONTYPE_END, 0, nullptr, nullptr } };
	EXPECT_EQ(option_resolution_create(broken, "X[1]"), nullptr);
	EXPECT_EQ(option_resolution_countoptions(broken, "X[1]"), 0u);
}

} // namespace
