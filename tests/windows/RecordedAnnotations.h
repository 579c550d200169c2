/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

#include <oleacc.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace trafocalc::testing_support {

// A stand-in for oleacc's annotation service, handed to the window by
// swapping this program's import of CoCreateInstance (Wine's oleacc keeps
// annotations no screen reader here reads): each string property set, by
// control and property, and each cleared.
class RecordedAnnotations final : public IAccPropServices {
public:
    // The one the stand-in for CoCreateInstance hands out, and that stand-in.
    static RecordedAnnotations& Shared();
    static HRESULT WINAPI Give(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* object);

    std::map<std::pair<HWND, std::wstring>, std::wstring> set;
    std::wstring Set(HWND hwnd, const std::wstring& property) { return set[{hwnd, property}]; }
    std::set<std::pair<HWND, std::wstring>> cleared;
    // At the first name: whether the window was shown, and which window had
    // the focus.
    bool shownAtFirst = false;
    HWND focusAtFirst = nullptr;

    static std::wstring Name(const GUID& property) {
        wchar_t text[40] = {};
        StringFromGUID2(property, text, 40);
        return text;
    }
    HRESULT WINAPI QueryInterface(REFIID, void** object) override {
        *object = this;
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD, DWORD, MSAAPROPID property,
                                  LPCWSTR text) override {
        if (set.empty()) {
            shownAtFirst = IsWindowVisible(GetParent(hwnd)) != FALSE;
            focusAtFirst = GetFocus();
        }
        set[{hwnd, Name(property)}] = text;
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD, DWORD, const MSAAPROPID* properties,
                                  int count) override {
        for (int i = 0; i < count; ++i) {
            cleared.insert({hwnd, Name(properties[i])});
        }
        return S_OK;
    }
    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                 AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                     AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                      AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return E_NOTIMPL;
    }
};

} // namespace trafocalc::testing_support
