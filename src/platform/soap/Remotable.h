#pragma once

#include <QList>

namespace vorta::soap {

class ContractWriter;

// Base of every data contract. A contract owns the objects and array elements it holds and
// frees them when it is destroyed.
class TRemotable {
public:
    TRemotable() = default;
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    virtual ~TRemotable() = default;

    // Writes the contract's elements in wire order (a base's elements first).
    virtual void writeProperties(ContractWriter& writer) const { (void)writer; }
};

// Frees an owned object, clearing the field first so nothing points at freed memory.
template <typename T> void release(T*& field) {
    T* owned = field;
    field = nullptr;
    delete owned;
}

// Frees every element of an owned array, each slot emptied before its element is freed, then
// the array itself.
template <typename T> void releaseAll(QList<T*>& array) {
    for (T*& slot : array)
        release(slot);
    array.clear();
}

} // namespace vorta::soap
