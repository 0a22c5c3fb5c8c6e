// The list table's bulk append, and what counts as a change of it: what was
// made from a table stands only while its revision does.
#include <gtest/gtest.h>

#include <utility>

#include "hair/state/list_table.h"

namespace sl::hair {
namespace {

TEST(ListTable, EqualListsAppendInOneStep) {
  ListTable<int> table{{7}};
  const auto items = table.appendLists(3, 2);
  ASSERT_EQ(items.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(items[static_cast<std::size_t>(i)], 0);
    items[static_cast<std::size_t>(i)] = i;
  }
  EXPECT_EQ(table, (ListTable<int>{{7}, {0, 1}, {2, 3}, {4, 5}}));
  EXPECT_TRUE(table.appendLists(0, 4).empty());
  EXPECT_EQ(table.size(), 4u);
}

TEST(ListTable, OnlyAChangeMovesTheRevision) {
  ListTable<int> table{{1, 2}, {3}};
  const std::uint64_t start = table.revision();
  const auto sizes = [](std::size_t i) { return i == 0 ? std::size_t{2} : std::size_t{1}; };
  table.resizeLists(2, sizes, 0);  // every size fits: read, not changed
  EXPECT_EQ(std::as_const(table)[1][0], 3);
  EXPECT_EQ(table.revision(), start);

  table.resizeLists(1, [](std::size_t) { return std::size_t{1}; }, 0);
  EXPECT_EQ(table, (ListTable<int>{{1}, {3}}));
  EXPECT_GT(table.revision(), start);

  // A table moved from is emptied, which is a change, whichever way it moves.
  for (const bool assign : {false, true}) {
    SCOPED_TRACE(assign);
    ListTable<int> source{{4, 5}};
    const std::uint64_t before = source.revision();
    ListTable<int> target;
    if (assign) {
      target = std::move(source);
    } else {
      ListTable<int> constructed(std::move(source));
      target = constructed;
    }
    EXPECT_TRUE(source.empty());
    EXPECT_GT(source.revision(), before);
    EXPECT_EQ(target, (ListTable<int>{{4, 5}}));
  }
}

}  // namespace
}  // namespace sl::hair
