#pragma once

namespace vorta {

// What the connected user may not do, as the host established it on the server (1 = barred,
// no entry = allowed).
struct UserRestrictions {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;

    // One statement on Data_Base; its error passes on.
    static UserRestrictions read();
};

} // namespace vorta
