/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32ScreenReaderNames.h"

#include "Win32Controls.h"

#include <initguid.h> // defines the accessibility GUIDs here, not in a library
#include <oleacc.h>

#include <cstddef>
#include <string>

namespace trafocalc {
namespace {

// UI Automation's Name and HelpText, which Narrator and other UI Automation
// clients read: Dynamic Annotation takes a UI Automation property's GUID in
// place of an MSAA one ("Using Direct Annotation"). Spelled out here, since
// the headers that declare them are Windows 8's.
constexpr GUID UiaNameProperty{
    0xc3a6921b, 0x4a99, 0x44f1, {0xbc, 0xa6, 0x61, 0x18, 0x70, 0x52, 0xc4, 0x31}};
constexpr GUID UiaHelpTextProperty{
    0x08555685, 0x0977, 0x45c7, {0xa7, 0xa6, 0xab, 0xaf, 0x56, 0x84, 0x12, 0x1a}};

// Each text a control is given, for MSAA and for UI Automation alike: set
// while this lives, and cleared by the same pairs.
struct Annotation {
    const char* ControlLayout::*text;
    const GUID& msaa;
    const GUID& uia;
};
const Annotation Annotations[] = {
    {&ControlLayout::accessibleName, PROPID_ACC_NAME, UiaNameProperty},
    {&ControlLayout::unit, PROPID_ACC_DESCRIPTION, UiaHelpTextProperty},
};

// `act(control, hwnd)` for each control that takes the focus: only they are
// named.
template <typename Act>
void EachFocusable(const std::array<HWND, Form1Layout::ControlCount>& controls, Act act) {
    const auto all = Form1Layout::Controls();
    for (std::size_t row = 0; row < all.size(); ++row) {
        if (Form1Layout::TakesFocus(all[row].kind)) {
            act(all[row], controls[row]);
        }
    }
}

} // namespace

Win32ScreenReaderNames::Win32ScreenReaderNames(
    const std::array<HWND, Form1Layout::ControlCount>& controls)
    : controls_(controls) {
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&annotations_)))) {
        annotations_ = nullptr;
        return;
    }
    EachFocusable(controls_, [this](const ControlLayout& control, HWND child) {
        for (const Annotation& annotation : Annotations) {
            const char* text = control.*annotation.text;
            if (!*text) {
                continue; // a list without a unit
            }
            // Each for MSAA and for UI Automation: a Windows that takes no
            // UI Automation property here (the documentation of Windows 7's
            // time lists MSAA's alone) refuses that call, and its clients
            // read the MSAA one through their proxy.
            const std::wstring wide = Win32Controls::Wide(text);
            for (const GUID& property : {annotation.msaa, annotation.uia}) {
                annotations_->SetHwndPropStr(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                             property, wide.c_str());
            }
        }
    });
}

Win32ScreenReaderNames::~Win32ScreenReaderNames() {
    if (!annotations_) {
        return;
    }
    EachFocusable(controls_, [this](const ControlLayout&, HWND child) {
        for (const Annotation& annotation : Annotations) {
            MSAAPROPID properties[] = {annotation.msaa, annotation.uia};
            annotations_->ClearHwndProps(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                         properties, 2);
        }
    });
    annotations_->Release();
}

} // namespace trafocalc
