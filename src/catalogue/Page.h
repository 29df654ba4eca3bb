// Page arithmetic of the paged level scenes: which entries a page holds, how many pages
// there are, the neighbours of a page and a window of page numbers around it. The four
// inputs are stored by the constructors and setters; everything else is derived by
// calcuate(), which setters never call on their own.
#pragma once

class Page {
public:
    Page(int curentPageNo, int recordCount);  // 3 per page, scope size 10
    Page(int curentPageNo, int recordCount, int pageRecordCount, int scopeSize);

    // Re-derives page count, record number, first, last, next, prev and the scope.
    void calcuate();

    int getCurentPageNo() const { return curentPageNo; }
    int getPageRecordCount() const { return pageRecordCount; }
    int getRecordCount() const { return recordCount; }
    int getScopeSize() const { return scopeSize; }
    int getPageCount() const { return pageCount; }
    int getPageRecordNo() const { return pageRecordNo; }
    int getFirst() const { return first; }
    int getLast() const { return last; }
    int getNext() const { return next; }
    int getPrev() const { return prev; }
    int getScopeStart() const { return scopeStart; }
    int getScopeLast() const { return scopeLast; }

    void setCurentPageNo(int v) { curentPageNo = v; }
    void setPageRecordCount(int v) { pageRecordCount = v; }
    void setRecordCount(int v) { recordCount = v; }
    void setScopeSize(int v) { scopeSize = v; }
    void setPageCount(int v) { pageCount = v; }
    void setPageRecordNo(int v) { pageRecordNo = v; }
    void setFirst(int v) { first = v; }
    void setLast(int v) { last = v; }
    void setNext(int v) { next = v; }
    void setPrev(int v) { prev = v; }
    void setScopeStart(int v) { scopeStart = v; }
    void setScopeLast(int v) { scopeLast = v; }

private:
    int curentPageNo = 1;
    int pageRecordCount = 3;
    int recordCount = 0;
    int scopeSize = 10;
    int pageCount = 0;
    int pageRecordNo = 0;
    int first = 1;
    int last = 0;
    int next = 0;
    int prev = 1;
    int scopeStart = 1;
    int scopeLast = 0;
};
