/*
 * Runs three path helpers over one table of paths in which both slash and backslash separate, and
 * checks their texts, their null results and that the argument stays as it was. Each result is a
 * block the caller must release: free for StripTrailingSeparators, delete[] for FileExtension and
 * BaseName.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "util/paths.h"

namespace {

const char* const Null = nullptr;

struct PathCase {
  const char* path;
  const char* stripped;
  const char* extension;  // Null for no result
  const char* base;       // Null for no result
};

// For the extension, trailing separators and dots go first, so "x.tar.gz/./" gives "gz". The last
// dot is sought in the whole path, not just its last part: "a.b/c" gives "b/c". Without a dot the
// remaining text is the result, less one leading separator.
const PathCase PathCases[] = {
    {"a/b.c", "a/b.c", "c", "b.c"},
    {"a/b/", "a/b", "a/b", "b"},
    {"abc", "abc", "abc", "abc"},
    {"", "", Null, Null},
    {"/", "", Null, Null},
    {"a.b.c", "a.b.c", "c", "a.b.c"},
    {"dir\\file", "dir\\file", "dir\\file", "file"},
    {"/abc", "/abc", "abc", "abc"},
    {"//a", "//a", "/a", "a"},
    {"a//b", "a//b", "a//b", "b"},
    {"a/b//", "a/b", "a/b", "b"},
    {"\\dir\\", "\\dir", "dir", "dir"},
    {"file.", "file.", "file", "file."},
    {"a.b.", "a.b.", "b", "a.b."},
    {"dir/.hidden/", "dir/.hidden", "hidden", ".hidden"},
    {"a.b/c", "a.b/c", "b/c", "c"},
    {"..", "..", Null, ".."},
    {"./", ".", Null, "."},
    {"a/.", "a/.", "a", "."},
    {"x.tar.gz/./", "x.tar.gz/.", "gz", "."},
    {"C:\\x\\y.txt", "C:\\x\\y.txt", "txt", "y.txt"},
    // Beyond the usual paths: mixed separators and bytes of UTF-8 names.
    {"\\/\\", "", Null, Null},
    {"d\xC3\xA9j\xC3\xA0/v\xC3\xBC.t\xC3\xA9/", "d\xC3\xA9j\xC3\xA0/v\xC3\xBC.t\xC3\xA9", "t\xC3\xA9",
     "v\xC3\xBC.t\xC3\xA9"},
};

void ExpectText(const char* actual, const char* expected, const char* what, const char* path) {
  if (expected == nullptr) {
    EXPECT_EQ(actual, nullptr) << what << " of \"" << path << '"';
  } else {
    // A failed assertion leaves only this helper, so the caller still releases the block.
    ASSERT_NE(actual, nullptr) << what << " of \"" << path << '"';
    EXPECT_STREQ(actual, expected) << what << " of \"" << path << '"';
  }
}

TEST(UtilPaths, TableForAllThree) {
  for (const PathCase& c : PathCases) {
    // A private copy shows that no function writes to its argument.
    std::string path = c.path;
    const std::string before = path;

    char* stripped = StripTrailingSeparators(path.c_str());
    ExpectText(stripped, c.stripped, "StripTrailingSeparators", c.path);
    free(stripped);

    char* extension = FileExtension(path.c_str());
    ExpectText(extension, c.extension, "FileExtension", c.path);
    delete[] extension;

    char* base = BaseName(path.c_str());
    ExpectText(base, c.base, "BaseName", c.path);
    delete[] base;

    EXPECT_EQ(path, before) << "the argument is unchanged";
  }
}

TEST(UtilPaths, StripAlwaysGivesAFreshBlock) {
  const char path[] = "plain";
  char* stripped = StripTrailingSeparators(path);
  ASSERT_NE(stripped, nullptr);
  // Even with nothing to strip the result must not be the argument, because the caller passes it
  // to free.
  EXPECT_NE(stripped, path);
  EXPECT_STREQ(stripped, "plain");
  free(stripped);
}

}  // namespace
