#pragma once
// Text-form readers shared by the stored window classes: the class's import
// reads the parameters and the window is written with putObject. `Expected`
// says what the parameters are, for the failure message.

#include "screenlib/base/base.h"
#include "screenlib/base/storedclass.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"

#include <memory>
#include <type_traits>

template <class W, const char* Expected> std::optional<TTextFormFailure> windowTextForm(TTextForm& t) {
    int pos = 0;
    std::unique_ptr<W> w(W::import(t.name.c_str(), t.params.c_str(), pos, nullptr));
    if (!w)
        return TTextFormFailure{pos, std::string("expected ") + Expected};
    if (auto e = textFormEnd(t.params, pos))
        return e;
    if (!t.base.putObject(w.get(), t.name.c_str()))
        return TTextFormFailure{0, "the window could not be written"};
    return std::nullopt;
}

// A menu's "GR" list takes the buttons it names from the button statements
// read before it.
template <class M, const char* Expected> std::optional<TTextFormFailure> menuTextForm(TTextForm& t) {
    // The buttons the statement may name, as children of a holder the menu
    // takes them from.
    TWindow holder(static_cast<TWindow*>(nullptr));
    if (auto buttons = t.earlier.find(TMyButton::kClassName); buttons != t.earlier.end())
        for (const auto& [name, params] : buttons->second) {
            if (t.params.find(name) == std::string::npos)
                continue;
            int at = 0;
            if (TMyButton* b = TMyButton::import(name.c_str(), params.c_str(), at, nullptr))
                b->SetParent(&holder);
        }
    int pos = 0;
    std::unique_ptr<M> w(M::import(t.name.c_str(), t.params.c_str(), pos, &holder));
    if (!w)
        return TTextFormFailure{pos, std::string("expected ") + Expected};
    if (auto e = textFormEnd(t.params, pos))
        return e;
    if (!t.base.putObject(w.get(), t.name.c_str()))
        return TTextFormFailure{0, "the menu could not be written"};
    return std::nullopt;
}

// Makes each window of class W stated before whose name `params` holds a
// child of `holder`, built from its own statement; a menu takes the buttons
// its statement names in the same way.
template <class W> void holdStated(TWindow& holder, const TTextForm& t, const std::string& params) {
    auto stated = t.earlier.find(W::kClassName);
    if (stated == t.earlier.end())
        return;
    for (const auto& [name, statement] : stated->second) {
        if (params.find(name) == std::string::npos)
            continue;
        int at = 0;
        W* w = nullptr;
        if constexpr (std::is_base_of_v<TMyMenu, W>) {
            TWindow buttons(static_cast<TWindow*>(nullptr));
            holdStated<TMyButton>(buttons, t, statement);
            w = W::import(name.c_str(), statement.c_str(), at, &buttons);
        } else {
            w = W::import(name.c_str(), statement.c_str(), at, nullptr);
        }
        if (w)
            w->SetParent(&holder);
    }
}

// A window whose parameters name windows stated before (of the classes
// Members): its GR list, or names of its own, take them from a holder.
template <class W, const char* Expected, class... Members>
std::optional<TTextFormFailure> groupTextForm(TTextForm& t) {
    TWindow holder(static_cast<TWindow*>(nullptr));
    (holdStated<Members>(holder, t, t.params), ...);
    int pos = 0;
    std::unique_ptr<W> w(W::import(t.name.c_str(), t.params.c_str(), pos, &holder));
    if (!w)
        return TTextFormFailure{pos, std::string("expected ") + Expected};
    if (auto e = textFormEnd(t.params, pos))
        return e;
    if (!t.base.putObject(w.get(), t.name.c_str()))
        return TTextFormFailure{0, "the window could not be written"};
    return std::nullopt;
}
