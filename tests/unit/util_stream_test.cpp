#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "util/stream.h"

namespace {

TEST(UtilStream, MeasuresTheWholeStreamAndKeepsThePosition) {
  std::istringstream stream("0123456789");
  stream.seekg(4);
  EXPECT_EQ(StreamLength(stream), 10);
  EXPECT_EQ(stream.tellg(), 4);
  EXPECT_EQ(stream.get(), '4');
  EXPECT_TRUE(stream.good());

  std::istringstream empty("");
  EXPECT_EQ(StreamLength(empty), 0);
  EXPECT_EQ(empty.tellg(), 0);
}

TEST(UtilStream, StreamThatReachedItsEndIsStillMeasured) {
  std::istringstream stream("abc");
  std::string word;
  stream >> word;  // reads to the end and sets only the end-of-file flag
  ASSERT_TRUE(stream.eof());
  ASSERT_FALSE(stream.fail());
  EXPECT_EQ(StreamLength(stream), 3);
  EXPECT_TRUE(stream.eof()) << "the end-of-file flag is kept";
  EXPECT_FALSE(stream.fail());
  stream.clear();
  EXPECT_EQ(stream.tellg(), 3);
}

TEST(UtilStream, FailedStreamGivesMinusOneAndStaysAsItWas) {
  std::istringstream stream("12 x");
  int number = 0;
  stream >> number >> number;  // the second read fails on "x"
  ASSERT_TRUE(stream.fail());
  const std::ios_base::iostate state = stream.rdstate();
  EXPECT_EQ(StreamLength(stream), -1);
  EXPECT_EQ(stream.rdstate(), state);
  stream.clear();
  EXPECT_EQ(stream.tellg(), 3);

  std::string word;
  std::istringstream drained("x");
  drained >> word >> word;  // eof and fail together
  const std::ios_base::iostate drainedState = drained.rdstate();
  EXPECT_EQ(StreamLength(drained), -1);
  EXPECT_EQ(drained.rdstate(), drainedState);
}

class UtilStreamFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/util_stream_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    path = pattern;
  }
  void TearDown() override { unlink(path.c_str()); }
  std::string path;
};

TEST_F(UtilStreamFile, RealFile) {
  {
    std::ofstream out(path, std::ios::binary);
    out << "0123456789";
  }
  std::ifstream in(path, std::ios::binary);
  in.seekg(7);
  EXPECT_EQ(StreamLength(in), 10);
  EXPECT_EQ(in.get(), '7');
}

TEST_F(UtilStreamFile, SizeBeyondTheRangeGivesMinusOneAndKeepsThePosition) {
  // A sparse file of 3 GiB takes no space on disk. Made through the stream, whose offsets are
  // 64-bit everywhere: truncate's off_t is 32-bit on 32-bit ARM.
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp((3LL << 30) - 1);
    out.put('\0');
    ASSERT_TRUE(out.good());
  }
  std::ifstream in(path, std::ios::binary);
  const std::streamoff far = (5LL << 29) + 7;  // beyond 2 GiB itself
  in.seekg(far);
  EXPECT_EQ(StreamLength(in), -1);
  EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), far);
  EXPECT_TRUE(in.good());
}

}  // namespace
