// The in-memory stream that messages are caught in.
#include "base/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Writes through the C stream of a MemoryStream and reads the text back between writes, whole or
// from a byte offset taken earlier with size(), without a flush of its own in between.
TEST(MemoryStream, GivesWhatWasWrittenFromAMarkOn) {
  MemoryStream memory;
  ASSERT_NE(memory.stream(), nullptr);
  EXPECT_EQ(memory.size(), 0u);
  EXPECT_EQ(memory.text(), "");

  std::fputs("first\n", memory.stream());
  const std::size_t mark = memory.size();
  EXPECT_EQ(mark, 6u);
  std::fprintf(memory.stream(), "%s %d\n", "second", 2);
  EXPECT_EQ(memory.text(mark), "second 2\n");
  EXPECT_EQ(memory.text(), "first\nsecond 2\n");
  // A mark at or past the end gives nothing.
  EXPECT_EQ(memory.text(memory.size()), "");
  EXPECT_EQ(memory.text(memory.size() + 5), "");
}

TEST(MemoryStream, KeepsNulBytesAndTextLongerThanABuffer) {
  MemoryStream memory;
  ASSERT_NE(memory.stream(), nullptr);
  const std::string line(10000, 'x');
  std::fwrite(line.data(), 1, line.size(), memory.stream());
  // The NUL counts as content, so the expected text adds it by length; a literal would end there.
  std::fputc('\0', memory.stream());
  std::fputs("end", memory.stream());
  EXPECT_EQ(memory.text(), line + std::string(1, '\0') + "end");
}

}  // namespace
