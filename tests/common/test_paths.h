#pragma once
// Where the tests find their fixtures and the shipped data. The folders are compiled into one small generated file
// per test program rather than into every test file, so that the test files' compile lines are the same in every
// checkout of the sources and compiled objects can be shared between checkouts.
namespace tarvik_testing {
// The fixtures folder of the running test program's area (tests/<area>/data).
const char* TestDataDir();
// The shipped data folder (data/).
const char* SourceDataDir();
}  // namespace tarvik_testing

#define TARVIK_TEST_DATA_DIR (::tarvik_testing::TestDataDir())
#define TARVIK_SOURCE_DATA_DIR (::tarvik_testing::SourceDataDir())
