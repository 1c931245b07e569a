#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/DropDown.h"
#include "data/EditSettings.h"
#include "data/EditValue.h"
#include "data/JsonObject.h"
#include "data/ModifiableMemberInternal.h"

namespace VLMEngine
{

// A reflected field of class C with value type V, read through a getter that returns G (V by value,
// or V by const reference) and written through a setter. The getter is a const member function of C
// or a free function taking const C&; the setter a member function of C or a free function taking C&,
// each taking the value by value or by const reference. Members are usually made as function-local
// statics of a class's member list, and their template arguments deduced:
//
//     static NeoMember speed("Speed", &Player::GetSpeed, &Player::SetSpeed, EditSettings{0.1f, 0, 0});
//
// Every value read through the getter passes toDisplay before it is shown, saved, copied or compared,
// and every value passes fromDisplay before it reaches the setter; both are the identity unless given.
template <typename C, typename V, typename G>
class NeoMember : public ModifiableMemberInternal
{
    static_assert(std::is_same_v<G, V> || std::is_same_v<G, const V&>, "a getter returns V or const V&");
    static_assert(std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, unsigned int> ||
                      std::is_same_v<V, bool> || std::is_same_v<V, std::string> ||
                      std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                      std::is_same_v<V, glm::vec4> || std::is_same_v<V, DropDown>,
                  "no JSON form or widget for this value type");

public:
    using Getter = std::function<G(const C&)>;
    using Setter = std::function<void(C&, const V&)>;
    using ToDisplay = std::function<V(G)>;
    using FromDisplay = std::function<V(const V&)>;

    static V DefaultToDisplay(G value) { return value; }
    static V DefaultFromDisplay(const V& value) { return value; }

    template <typename Get, typename Set>
    NeoMember(std::string memberName, Get get, Set set)
        : NeoMember(std::move(memberName), std::move(get), std::move(set), &DefaultToDisplay,
                    &DefaultFromDisplay, DefaultEditSettings)
    {
    }

    template <typename Get, typename Set>
    NeoMember(std::string memberName, Get get, Set set, const EditSettings& editSettings)
        : NeoMember(std::move(memberName), std::move(get), std::move(set), &DefaultToDisplay,
                    &DefaultFromDisplay, editSettings)
    {
    }

    template <typename Get, typename Set, typename To, typename From>
    NeoMember(std::string memberName, Get get, Set set, To to, From from, const EditSettings& editSettings)
        : ModifiableMemberInternal(std::move(memberName)), getter(std::move(get)), setter(std::move(set)),
          toDisplay(std::move(to)), fromDisplay(std::move(from)), settings(editSettings), cached(Empty())
    {
        // A getter returning a temporary must not be read through a reference: it would dangle.
        static_assert(!std::is_reference_v<G> ||
                          std::is_lvalue_reference_v<std::invoke_result_t<Get, const C&>>,
                      "a getter read by reference must return a reference");
    }

    bool Edit(void* object) override
    {
        C& target = *static_cast<C*>(object);
        V shown = toDisplay(getter(target));
        cached = shown;
        if (!EditValue(EditLabel(object), shown, settings))
            return false;
        setter(target, fromDisplay(shown));
        return true;
    }

    void Load(void* object, const JsonObject& json) override
    {
        if (!json.Has(name))
            return;
        C& target = *static_cast<C*>(object);
        if constexpr (std::is_same_v<V, DropDown>)
        {
            // The options come from the object, never from the file: only the chosen text is stored.
            const std::string text = json.GetDropDownText(name);
            V choice = toDisplay(getter(target));
            try
            {
                choice.SetChoice(text);
            }
            catch (const std::runtime_error& error)
            {
                // The reader wraps this with the file; the member and the bad text are known only here.
                throw std::runtime_error(name + " in object " + json.name + ": " + error.what() + " (\"" +
                                         text + "\" is not one of its choices)");
            }
            setter(target, fromDisplay(choice));
        }
        else
        {
            setter(target, fromDisplay(json.Get<V>(name)));
        }
    }

    void Save(const void* object, JsonObject& json) override
    {
        const V shown = toDisplay(getter(*static_cast<const C*>(object)));
        if (json.Has(name))
            json.Set<V>(name, shown);
        else if constexpr (std::is_same_v<V, DropDown>)
            json.Add<std::string>(name, shown.SelectedText());
        else
            json.Add<V>(name, shown);
    }

    void Copy(void* destination, const void* source) override
    {
        if (destination == source)
            return;
        setter(*static_cast<C*>(destination), fromDisplay(toDisplay(getter(*static_cast<const C*>(source)))));
    }

    bool Equals(const void* a, const void* b) override
    {
        if (!a || !b)
            return false;
        return Same(toDisplay(getter(*static_cast<const C*>(b))),
                    toDisplay(getter(*static_cast<const C*>(a))));
    }

    bool EqualsCached(const void* object) override
    {
        return Same(toDisplay(getter(*static_cast<const C*>(object))), cached);
    }

    ModifiableMemberInternal* Clone() const override { return new NeoMember(*this); }

    Getter getter;
    Setter setter;
    ToDisplay toDisplay;
    FromDisplay fromDisplay;
    EditSettings settings;
    V cached; // the value shown by the last Edit; empty until then

private:
    // A clone: everything but the serial number (the base takes a new one) and the cached value.
    NeoMember(const NeoMember& other)
        : ModifiableMemberInternal(other), getter(other.getter), setter(other.setter),
          toDisplay(other.toDisplay), fromDisplay(other.fromDisplay), settings(other.settings),
          cached(Empty())
    {
    }

    static V Empty()
    {
        if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                      std::is_same_v<V, glm::vec4>)
            return V(0.0f);
        else
            return V();
    }

    // The equality of each value form: floats as floats (a NaN equals nothing), vectors component by
    // component, a DropDown by its selected index alone (the options are not compared).
    static bool Same(const V& a, const V& b)
    {
        if constexpr (std::is_same_v<V, DropDown>)
            return a.selected == b.selected;
        else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                           std::is_same_v<V, glm::vec4>)
        {
            for (typename V::length_type i = 0; i < V::length(); ++i)
            {
                if (!(a[i] == b[i]))
                    return false;
            }
            return true;
        }
        else
            return a == b;
    }
};

// Deduction from the getter: a const member function or a free function, returning V or const V&.
template <typename C, typename R, typename S>
NeoMember(std::string, R (C::*)() const, S) -> NeoMember<C, std::remove_cvref_t<R>, R>;
template <typename C, typename R, typename S>
NeoMember(std::string, R (C::*)() const, S, const EditSettings&) -> NeoMember<C, std::remove_cvref_t<R>, R>;
template <typename C, typename R, typename S, typename T, typename F>
NeoMember(std::string, R (C::*)() const, S, T, F, const EditSettings&)
    -> NeoMember<C, std::remove_cvref_t<R>, R>;
template <typename C, typename R, typename S>
NeoMember(std::string, R (*)(const C&), S) -> NeoMember<C, std::remove_cvref_t<R>, R>;
template <typename C, typename R, typename S>
NeoMember(std::string, R (*)(const C&), S, const EditSettings&) -> NeoMember<C, std::remove_cvref_t<R>, R>;
template <typename C, typename R, typename S, typename T, typename F>
NeoMember(std::string, R (*)(const C&), S, T, F, const EditSettings&)
    -> NeoMember<C, std::remove_cvref_t<R>, R>;

} // namespace VLMEngine
