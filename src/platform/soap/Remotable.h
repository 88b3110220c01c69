#pragma once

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

} // namespace vorta::soap
