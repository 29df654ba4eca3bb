// Page arithmetic as the paged level scenes rely on it, as one table of inputs and
// every derived field.
#include <gtest/gtest.h>

#include "catalogue/Page.h"

namespace {
struct PageCase {
    int current, records, perPage, scope;
    int pageCount, recordNo, next, prev, scopeStart, scopeLast;
};

void expectDerived(const Page& page, const PageCase& c) {
    EXPECT_EQ(page.getPageCount(), c.pageCount);
    EXPECT_EQ(page.getPageRecordNo(), c.recordNo);
    EXPECT_EQ(page.getNext(), c.next);
    EXPECT_EQ(page.getPrev(), c.prev);
    EXPECT_EQ(page.getScopeStart(), c.scopeStart);
    EXPECT_EQ(page.getScopeLast(), c.scopeLast);
    EXPECT_EQ(page.getFirst(), 1);
    EXPECT_EQ(page.getLast(), c.pageCount);
}
}  // namespace

TEST(PageArithmetic, DerivesEveryFieldFromTheFourInputs) {
    const PageCase cases[] = {
        {1, 25, 3, 10, 9, 0, 2, 1, 1, 9},
        {12, 200, 3, 10, 67, 33, 13, 11, 7, 17},
        {1, 0, 3, 10, 0, 0, 0, 1, 1, 0},      // no records: no pages
        {3, 20, 8, 5, 3, 16, 3, 2, 1, 3},
        {2, 20, 10, 10, 2, 10, 2, 1, 1, 2},   // an exact multiple adds no page
        {1, 21, 10, 10, 3, 0, 2, 1, 1, 3},    // one record more does
        {1, 5, 0, 10, 0, 0, 0, 1, 1, 0},      // no page size: no pages, not a division by zero
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.current << " of " << c.records << " by " << c.perPage);
        const Page page(c.current, c.records, c.perPage, c.scope);
        EXPECT_EQ(page.getCurentPageNo(), c.current);
        EXPECT_EQ(page.getRecordCount(), c.records);
        EXPECT_EQ(page.getPageRecordCount(), c.perPage) << "the page size, not what is left on the page";
        EXPECT_EQ(page.getScopeSize(), c.scope);
        expectDerived(page, c);
    }
}

TEST(PageArithmetic, TheShortConstructorPagesByThreeInAWindowOfTen) {
    const Page page(1, 25);
    EXPECT_EQ(page.getPageRecordCount(), 3);
    EXPECT_EQ(page.getScopeSize(), 10);
    expectDerived(page, {1, 25, 3, 10, 9, 0, 2, 1, 1, 9});
}

TEST(PageArithmetic, SettersOnlyStoreUntilCalcuateRuns) {
    Page page(1, 25, 3, 10);
    page.setCurentPageNo(12);
    page.setRecordCount(200);
    EXPECT_EQ(page.getCurentPageNo(), 12);
    EXPECT_EQ(page.getPageCount(), 9) << "nothing recalculated by a setter";
    EXPECT_EQ(page.getNext(), 2);
    page.setNext(40);
    EXPECT_EQ(page.getNext(), 40);
    page.calcuate();
    expectDerived(page, {12, 200, 3, 10, 67, 33, 13, 11, 7, 17});
}
