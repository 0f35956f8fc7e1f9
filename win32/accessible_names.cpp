/*
 * Puts a chosen name and role in front of the accessible object Windows makes for a window. The
 * two public functions store them in a Naming on the heap and subclass the window with it. When
 * WM_GETOBJECT arrives, answerScreenReaders lets answer() wrap the standard object in a
 * NamedAccessible and hand that to the asking program. The Naming belongs to the subclass and goes
 * with the window, while each wrapper is reference counted and has its own copy of the name, so it
 * may outlive both.
 */
#include "win32/accessible_names.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>
#include <utility>

namespace winui {
namespace {

// Windows' accessible object of a control with another name and role; every
// other question goes to that object.
class NamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to `inner` without adding one. The new object starts with
    // one reference of its own, which belongs to whoever made it.
    NamedAccessible(IAccessible* inner, const std::wstring& name, LONG role)
        : inner_(inner), name_(name), role_(role) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // These three must give this object: passed on to `inner_`, a query for IAccessible would
        // return Windows' object with its own name and role.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference, which the caller releases.
            AddRef();
            return S_OK;
        }
        // IEnumVARIANT, IOleWindow and the like come from Windows' object.
        return inner_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the members are gone after `delete this`.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return inner_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return inner_->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IAccessible: the name and the role of the control itself are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Parts of the control, with a child id other than 0, keep the names Windows gives them.
        if (!isSelf(child)) return inner_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
        // The caller frees the string. An empty name still gives a BSTR that is not null, so null
        // means that memory ran out.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child)) return inner_->get_accRole(child, role);
        if (!role) return E_POINTER;
        // VariantInit and not VariantClear: the caller's variant may be uninitialised, and
        // clearing would try to free what it seems to hold.
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }

    // From here on the calls go through with their arguments unchanged, child ids included;
    // nothing is kept here between two questions.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return inner_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return inner_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return inner_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return inner_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return inner_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return inner_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return inner_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return inner_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
    // Goes to Windows' object and leaves `name_` alone, so get_accName for the control itself
    // answers as before.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return inner_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    // Private, so the object can only live on the heap and end through Release(). It gives back
    // the reference taken over by the constructor.
    ~NamedAccessible() { inner_->Release(); }
    // CHILDID_SELF is 0 and counts only as a VT_I4; a variant of another type is left to Windows'
    // object.
    static bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    IAccessible* inner_;
    std::wstring name_;
    LONG role_;
    LONG references_ = 1;
};

// One per subclassed window, made by the two public functions and owned by the subclass from then
// on.
struct Naming {
    std::wstring name;
    LONG clientRole;
    LONG windowRole; // 0: the window object stays Windows' own
};

// A negative result means there is no answer. LresultFromObject reports its errors as negative
// values too, so the caller needs one test for all failures.
LRESULT answer(HWND control, LONG object, WPARAM wParam, const std::wstring& name, LONG role) {
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, object, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return -1;
    auto* named = new (std::nothrow) NamedAccessible(standard, name, role);
    // The wrapper owns `standard` once it exists; only without a wrapper must it be released by
    // hand.
    if (!named) {
        standard->Release();
        return -1;
    }
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
    named->Release(); // the result holds its own reference
    return result;
}

constexpr UINT_PTR kSubclassId = 0x5A4E; // this file's subclass of each control

LRESULT CALLBACK answerScreenReaders(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* naming = reinterpret_cast<Naming*>(data);
    if (message == WM_GETOBJECT) {
        // Object ids are negative 32-bit numbers. OBJID_CLIENT is -4 and may arrive in a 64-bit
        // lParam as 0x00000000FFFFFFFC, which equals it only after the cut to LONG.
        const auto object = static_cast<LONG>(lParam);
        LRESULT result = -1;
        if (object == OBJID_CLIENT) result = answer(control, object, wParam, naming->name, naming->clientRole);
        if (object == OBJID_WINDOW && naming->windowRole)
            result = answer(control, object, wParam, naming->name, naming->windowRole);
        // With no answer of ours the message goes on, and Windows' own object serves the request.
        if (result >= 0) return result;
    }
    // This is the last message the window gets, so nothing reads `naming` after the delete.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, answerScreenReaders, kSubclassId);
        delete naming;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// Takes ownership of `naming`: if subclassing fails it is freed at once and the control keeps
// Windows' own name. Call it on the thread that owns the window, as SetWindowSubclass does not
// work across threads.
void subclass(HWND control, Naming* naming) {
    if (!SetWindowSubclass(control, answerScreenReaders, kSubclassId, reinterpret_cast<DWORD_PTR>(naming)))
        delete naming;
}

} // namespace

void nameForScreenReaders(HWND control, std::wstring name, LONG role) {
    subclass(control, new Naming{std::move(name), role, 0});
}

void nameWindowForScreenReaders(HWND window, std::wstring name) {
    subclass(window, new Naming{std::move(name), ROLE_SYSTEM_CLIENT, ROLE_SYSTEM_WINDOW});
}

} // namespace winui
