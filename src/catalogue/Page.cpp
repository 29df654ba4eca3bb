#include "catalogue/Page.h"

#include <cmath>

Page::Page(int curentPage, int records) : Page(curentPage, records, 3, 10) {}

Page::Page(int curentPage, int records, int perPage, int scope)
    : curentPageNo(curentPage), pageRecordCount(perPage), recordCount(records), scopeSize(scope) {
    calcuate();
}

void Page::calcuate() {
    // The count is a ceiling in double precision. A page size of zero or less has no
    // pages: the division would give infinity or NaN, which no int can hold.
    pageCount = pageRecordCount > 0 ? int(std::ceil(double(recordCount) / double(pageRecordCount))) : 0;
    pageRecordNo = pageRecordCount * (curentPageNo - 1);
    next = curentPageNo + 1 < pageCount ? curentPageNo + 1 : pageCount;
    prev = curentPageNo - 1 > 1 ? curentPageNo - 1 : 1;
    first = 1;
    last = pageCount;
    const int half = scopeSize / 2;
    scopeStart = curentPageNo - half > 1 ? curentPageNo - half : 1;
    scopeLast = scopeStart + scopeSize < pageCount ? scopeStart + scopeSize : pageCount;
    if (scopeLast - scopeStart < scopeSize) scopeStart = scopeLast - scopeSize > 1 ? scopeLast - scopeSize : 1;
}
