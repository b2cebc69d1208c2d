// The VARIANT that names a child of an IAccessible by its id (CHILDID_SELF for the object itself),
// for the screen-reader tests in this process and the end-to-end reader.
#pragma once

#include <windows.h>

#include <oleauto.h>

namespace kalvora {

inline VARIANT child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

}  // namespace kalvora
