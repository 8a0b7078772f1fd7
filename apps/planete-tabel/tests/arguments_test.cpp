// The command line: what it accepts and which argument a refusal names.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "apps/planete-tabel/arguments.hpp"

namespace {

struct ArgumentCase {
    std::vector<const char*> args; // after the program name
    bool ok;
    const char* named; // the argument a refusal names
};

const ArgumentCase cases[] = {
    {{}, true, ""},
    {{"2000-01-01T12:00", "JD2451545"}, true, ""},
    {{"--format", "text", "2000-01-01T12:00"}, true, ""},
    {{"--format=csv", "JD2451545"}, true, ""},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "6h"}, true, ""},
    {{"--from=JD2451545", "--to=JD2451546", "--step=1d"}, true, ""},
    {{"-0044-03-15T12:00"}, true, ""},
    {{"--", "-0044-03-15"}, true, ""},
    {{"--help", "--bogus"}, true, ""},
    {{"--bogus"}, false, "--bogus"},
    {{"-x"}, false, "-x"},
    {{"2000-13-01T00:00"}, false, "2000-13-01T00:00"},
    {{"2000-01-01", "tomorrow"}, false, "tomorrow"},
    {{"--format", "xml"}, false, "xml"},
    {{"--format"}, false, "--format"},
    {{"--format", "csv", "--format", "text"}, false, "--format"},
    {{"--from", "2000-01-01", "--to", "2000-01-02"}, false, "--step"},
    {{"--to", "2000-01-02", "--step", "1d"}, false, "--from"},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "0d"}, false, "0d"},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "1w"}, false, "1w"},
    {{"--from", "2000-02-30", "--to", "2000-03-02", "--step", "1d"}, false, "2000-02-30"},
    {{"--from", "2000-01-02", "--to", "2000-01-01", "--step", "1d"}, false, "--to"},
    {{"--from", "2000-01-01", "--to", "JD2451546", "--step", "1d"}, false, "--to"},
    {{"2000-01-01", "--from", "2000-01-01", "--to", "2000-01-02", "--step", "1d"}, false, "--from"},
};

TEST(TabelArguments, AcceptedAndRefusedCommandLines) {
    for (const ArgumentCase& c : cases) {
        std::vector<const char*> argv{"planete-tabel"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string joined;
        for (const char* a : c.args) {
            joined += std::string(a) + " ";
        }
        Options options;
        UsageError error;
        const bool ok = parse_arguments(static_cast<int>(argv.size()), argv.data(), options, error);
        EXPECT_EQ(ok, c.ok) << joined << "-> " << error.argument << ": " << error.reason;
        if (!c.ok && !ok) {
            EXPECT_EQ(error.argument, c.named) << joined;
            EXPECT_FALSE(error.reason.empty()) << joined;
        }
    }
}

TEST(TabelArguments, WhatAnAcceptedCommandLineAsksFor) {
    const char* argv[] = {"planete-tabel", "--format",   "text",   "--from", "2000-01-01",
                          "--to",          "2000-01-03", "--step", "12h"};
    Options options;
    UsageError error;
    ASSERT_TRUE(parse_arguments(9, argv, options, error));
    EXPECT_EQ(options.format, OutputFormat::text);
    EXPECT_TRUE(options.has_range);
    EXPECT_EQ(range_count(options.range), 5);

    const char* version[] = {"planete-tabel", "2000-01-01", "--version"};
    Options v;
    ASSERT_TRUE(parse_arguments(3, version, v, error));
    EXPECT_EQ(v.action, Options::Action::version);

    // After "--" even an argument that looks like an option is an instant.
    const char* instants[] = {"planete-tabel", "JD1", "--", "-0001-01-01", "--format"};
    Options i;
    EXPECT_FALSE(parse_arguments(5, instants, i, error));
    EXPECT_EQ(error.argument, "--format");
    Options j;
    ASSERT_TRUE(parse_arguments(4, instants, j, error)) << error.argument;
    ASSERT_EQ(j.instants.size(), 2u);
    EXPECT_EQ(j.instants[1].civil.date.year, -1);
}

} // namespace
