/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "RecordedAnnotations.h"

namespace trafocalc::testing_support {

RecordedAnnotations& RecordedAnnotations::Shared() {
    static RecordedAnnotations annotations;
    return annotations;
}

HRESULT WINAPI RecordedAnnotations::Give(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* object) {
    *object = static_cast<IAccPropServices*>(&Shared());
    return S_OK;
}

} // namespace trafocalc::testing_support
